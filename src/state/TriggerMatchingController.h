#pragma once

#include "state/TriggerBinding.h"

#include <QString>

// The matching sub-pane: how far a match extends and what replaces the matched text.
class TriggerMatchingController : public TriggerBinding {
public:
    using TriggerBinding::TriggerBinding;

    // For the radio group; exact without a trigger.
    TrigMatching matching() const;
    void chooseMatching(TrigMatching matching) const;

    QString substitution() const;
    void setSubstitution(const QString& text) const;

    bool useSubstitution() const;
    void setUseSubstitution(bool useSubstitution) const;

    // The word-ending field means something only when a match runs on to the end of the word.
    bool useWordEnding() const;

    QString wordEnding() const;
    void setWordEnding(const QString& text) const;
};
