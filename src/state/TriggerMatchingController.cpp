/*
 * Reads and edits the bound trigger's matching, substitution and word ending. Missing text shows
 * as empty.
 */
#include "state/TriggerMatchingController.h"

TrigMatching TriggerMatchingController::matching() const
{
    return trigger() ? trigger()->matching() : TrigMatching::exact;
}

void TriggerMatchingController::chooseMatching(TrigMatching matching) const
{
    dispatch(TriggerAction::SetMatching{matching});
}

QString TriggerMatchingController::substitution() const
{
    return trigger() ? trigger()->substitution().value_or(QString()) : QString();
}

void TriggerMatchingController::setSubstitution(const QString& text) const
{
    dispatch(TriggerAction::SetSubstitution{text});
}

bool TriggerMatchingController::useSubstitution() const
{
    return trigger() && trigger()->useSubstitution();
}

void TriggerMatchingController::setUseSubstitution(bool useSubstitution) const
{
    // Sent only on a real change, because the toggle would otherwise flip the flag against the
    // caller's wish.
    if (useSubstitution != this->useSubstitution())
        dispatch(TriggerAction::ToggleUseSubstitution{});
}

bool TriggerMatchingController::useWordEnding() const
{
    // The store check guarantees a trigger before it is dereferenced.
    return storeIsPresent() && trigger()->matching() == TrigMatching::wholeWord;
}

QString TriggerMatchingController::wordEnding() const
{
    return trigger() ? trigger()->wordEnding().value_or(QString()) : QString();
}

void TriggerMatchingController::setWordEnding(const QString& text) const
{
    dispatch(TriggerAction::SetWordEnding{text});
}
