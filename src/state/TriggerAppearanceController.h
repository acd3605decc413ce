#pragma once

#include "model/Color.h"
#include "model/TrigFace.h"
#include "state/TriggerBinding.h"

#include <QString>

// The appearance sub-pane: gag, leave alone or restyle, and the style's faces and colours.
class TriggerAppearanceController : public TriggerBinding {
public:
    using TriggerBinding::TriggerBinding;

    // For the radio group; the new-trigger value without a trigger.
    TrigAppearance appearance() const;
    void chooseAppearance(TrigAppearance appearance) const;

    // Commands are never shown, so an input trigger has nothing to restyle.
    bool appearanceIsApplicable() const;
    bool styleEnabled() const;

    // The wells show a colour even while the style has none: the usual text on its background.
    Color foreColorColor() const;
    Color backColorColor() const;
    void setForeColor(const Color& color) const;
    void setBackColor(const Color& color) const;

    // A colour applies only while its face word is on.
    bool foreColorWellEnabled() const;
    bool backColorWellEnabled() const;

    // The style's face words joined by "+"; empty without a style or face.
    QString faceDescription() const;

    // The face check boxes, by face word ("bold", "foreColor"…).
    bool faceKeyIsOn(const QString& key) const;
    // A click flips the word whatever state the box thinks it has; on a trigger without a face
    // the new face is the word alone.
    void flipFaceKey(const QString& key) const;

private:
    std::optional<TrigFace> face() const;
    bool wellEnabled(TrigFace::Flag colorFlag) const;
};
