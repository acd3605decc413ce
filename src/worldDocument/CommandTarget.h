#pragma once

#include <QString>
#include <QtGlobal>

// What the command input asks of the session it types into.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Offers the key to the universal macros, then to the world's; true when one fired.
    virtual bool handleMacroKey(quint16 keyCode, quint64 modifierFlags) = 0;
    // Sends the text exactly as it is.
    virtual void sendRaw(const QString& text) = 0;
    // Runs the input triggers on a typed command: the command is sent when none matched, their
    // effects are performed instead when any did.
    virtual void sendTypedCommand(const QString& command) = 0;
    // Typing is not an edit of the world document.
    virtual void suppressNextChangeCount() = 0;
};
