#pragma once

#include <QString>

// The editable text area the user types commands into, as the command history sees it.
class CommandTextArea {
public:
    virtual ~CommandTextArea() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // A sent command is not undone back into the area.
    virtual void discardUndoActions() = 0;
};
