/*
 * Reads the appearance, style faces and colours of the bound trigger for its sub-pane, and turns
 * each edit into a TriggerAction change sent through the inherited dispatch. Getters fall back to
 * fixed values when there is no trigger or no style. The enable rules build on one another: a
 * colour well needs its face bit, an enabled style, and an output trigger with a store.
 */
#include "state/TriggerAppearanceController.h"

std::optional<TrigFace> TriggerAppearanceController::face() const
{
    // A missing trigger or style both give no face, so faceDescription is empty and both wells are
    // disabled.
    if (!trigger() || !trigger()->style())
        return std::nullopt;
    return trigger()->style()->face();
}

TrigAppearance TriggerAppearanceController::appearance() const
{
    return trigger() ? trigger()->appearance() : TrigAppearance::changeAppearance;
}

void TriggerAppearanceController::chooseAppearance(TrigAppearance appearance) const
{
    dispatch(TriggerAction::SetAppearance{appearance});
}

bool TriggerAppearanceController::appearanceIsApplicable() const
{
    // storeIsPresent is tested first because it guarantees a trigger before trigger() is
    // dereferenced.
    return storeIsPresent() && trigger()->type() == TrigType::output;
}

bool TriggerAppearanceController::styleEnabled() const
{
    return appearanceIsApplicable() && trigger()->appearance() == TrigAppearance::changeAppearance;
}

Color TriggerAppearanceController::foreColorColor() const
{
    const auto style = trigger() ? trigger()->style() : std::nullopt;
    return style && style->foreColor() ? *style->foreColor() : Color::grey(1.0);
}

Color TriggerAppearanceController::backColorColor() const
{
    const auto style = trigger() ? trigger()->style() : std::nullopt;
    return style && style->backColor() ? *style->backColor() : Color::grey(0.0);
}

void TriggerAppearanceController::setForeColor(const Color& color) const
{
    dispatch(TriggerAction::SetForeColor{color});
}

void TriggerAppearanceController::setBackColor(const Color& color) const
{
    dispatch(TriggerAction::SetBackColor{color});
}

bool TriggerAppearanceController::wellEnabled(TrigFace::Flag colorFlag) const
{
    const auto face = this->face();
    // The face is tested first; styleEnabled then also implies that a store is present.
    return face && styleEnabled() && face->contains(colorFlag);
}

bool TriggerAppearanceController::foreColorWellEnabled() const
{
    return wellEnabled(TrigFace::foreColor);
}

bool TriggerAppearanceController::backColorWellEnabled() const
{
    return wellEnabled(TrigFace::backColor);
}

QString TriggerAppearanceController::faceDescription() const
{
    const auto face = this->face();
    return face ? face->flagString() : QString();
}

bool TriggerAppearanceController::faceKeyIsOn(const QString& key) const
{
    const TrigFace bits = TrigFace::fromFlagString(key);
    const auto face = this->face();
    // A word that is not recognised yields no bits and always reads as off.
    return !bits.isEmpty() && face && face->contains(bits.rawValue());
}

void TriggerAppearanceController::flipFaceKey(const QString& key) const
{
    const TrigFace bits = TrigFace::fromFlagString(key);
    if (bits.isEmpty())
        return;
    std::optional<TrigFace> face = this->face();
    // Example: with no face, the key "bold" makes a face of bold alone. If bold is already on it
    // is removed, otherwise it is added. Removing the last word leaves an empty face rather than
    // none.
    if (!face)
        face = bits;
    else if (face->contains(bits.rawValue()))
        face->remove(bits.rawValue());
    else
        face->insert(bits.rawValue());
    // The whole new face is sent as one change, so one undo step restores the previous face.
    dispatch(TriggerAction::SetFace{face});
}
