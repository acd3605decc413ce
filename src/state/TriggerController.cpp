/*
 * Maps the trigger pane's own controls to the bound trigger's fields and pop-up indexes, sending
 * each edit through dispatch.
 */
#include "state/TriggerController.h"

bool TriggerController::activated() const
{
    return trigger() && trigger()->enabled();
}

void TriggerController::setActivated(bool activated) const
{
    if (activated)
        dispatch(TriggerAction::Enable{});
    else
        dispatch(TriggerAction::Disable{});
}

bool TriggerController::caseSensitive() const
{
    return trigger() && trigger()->caseSensitive();
}

void TriggerController::setCaseSensitive(bool caseSensitive) const
{
    // ToggleCaseSensitive flips the flag, so it is sent only when the wanted value differs; this
    // also means no undo step when nothing changes.
    if (caseSensitive != this->caseSensitive())
        dispatch(TriggerAction::ToggleCaseSensitive{});
}

QString TriggerController::name() const
{
    return trigger() ? trigger()->name() : QString();
}

void TriggerController::setName(const QString& name) const
{
    dispatch(TriggerAction::Rename{name});
}

int TriggerController::specifierIndex() const
{
    if (!trigger())
        return 0;
    // Must stay in step with setSpecifierIndex: startsWith is 0, lineContains is 1, useRegex is 2.
    switch (trigger()->specifier()) {
    case TrigSpecifier::startsWith:
        return 0;
    case TrigSpecifier::lineContains:
        return 1;
    case TrigSpecifier::useRegex:
        return 2;
    }
    // Reached for a specifier value outside the three cases and shows it as the first entry.
    return 0;
}

void TriggerController::setSpecifierIndex(int index) const
{
    // Any index other than 1 or 2, such as -1, maps to startsWith.
    const TrigSpecifier specifier = index == 1   ? TrigSpecifier::lineContains
                                    : index == 2 ? TrigSpecifier::useRegex
                                                 : TrigSpecifier::startsWith;
    dispatch(TriggerAction::SetSpecifier{specifier});
}

int TriggerController::typeIndex() const
{
    // Every type other than input shows as 0, and missing triggers show as 0 too.
    return trigger() && trigger()->type() == TrigType::input ? 1 : 0;
}

void TriggerController::setTypeIndex(int index) const
{
    dispatch(TriggerAction::SetType{index == 1 ? TrigType::input : TrigType::output});
}
