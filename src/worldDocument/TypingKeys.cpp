/*
 * Decides which key presses made while the output has the keyboard go to the command input
 * instead.
 */
#include "worldDocument/TypingKeys.h"

#include "worldDocument/CommandHistory.h"

#include <algorithm>

namespace {

// Empty text is never typing, so a bare Shift press stays with the output. Surrogates count, so
// characters outside the Basic Multilingual Plane pass.
bool typesPrintableText(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                          [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

} // namespace

bool TypingKeys::belongsToInput(const HotKey& pressed, QStringView text)
{
    switch (pressed.keyCode()) {
    // These keys are matched before the modifier test, so they go to the input whatever modifiers
    // are held.
    case CommandHistory::returnKeyCode:
    case CommandHistory::keypadEnterKeyCode:
    case CommandHistory::upArrowKeyCode:
    case CommandHistory::downArrowKeyCode:
        return true;
    default:
        break;
    }
    if (pressed.modifierFlags() & (HotKey::control | HotKey::command))
        return false;
    return typesPrintableText(text);
}
