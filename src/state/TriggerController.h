#pragma once

#include "state/TriggerBinding.h"

#include <QString>

// The trigger pane's own controls: the enabled box, the pattern and how it is taken.
class TriggerController : public TriggerBinding {
public:
    using TriggerBinding::TriggerBinding;

    bool activated() const;
    // Sent even when unchanged, so that a click always leaves one undo step.
    void setActivated(bool activated) const;

    bool caseSensitive() const;
    void setCaseSensitive(bool caseSensitive) const;

    QString name() const;
    void setName(const QString& name) const;

    // The specifier pop-up: 0 starts with, 1 contains, 2 regular expression.
    int specifierIndex() const;
    void setSpecifierIndex(int index) const;

    // The type pop-up: 0 output, 1 input.
    int typeIndex() const;
    void setTypeIndex(int index) const;
};
