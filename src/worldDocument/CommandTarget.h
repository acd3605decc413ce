#pragma once

#include "model/HotKey.h"

#include <QString>

// What the command input asks of the session it types into.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Offers the key press to the universal macros, then to the world's; true when one fired.
    virtual bool handleMacroKey(const HotKey& pressed) = 0;
    // Sends the text exactly as it is.
    virtual void sendRaw(const QString& text) = 0;
    // Runs the input triggers on a typed command: the command is sent when none matched, their
    // effects are performed instead when any did.
    virtual void sendTypedCommand(const QString& command) = 0;
};
