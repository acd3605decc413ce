#pragma once

#include "model/HotKey.h"

#include <QStringView>

// Keys typed in a session window away from the command input. The output only shows text, so
// whoever types there (after selecting text to copy, say) means the command input.
class TypingKeys {
public:
    // Whether a key pressed while the output has the keyboard belongs to the command input:
    // Return and the keypad's Enter, Up and Down, and any key that types printable `text` without
    // control or command (those are the window's commands: Copy stays the output's). `pressed` is
    // the press as KeyPressMapping gives it; `text` what the key types.
    static bool belongsToInput(const HotKey& pressed, QStringView text);
};
