#include "state/MenuShortcuts.h"

#include "reactions/KeyPressMapping.h"

#include <algorithm>
#include <optional>

const std::vector<MenuShortcuts::Shortcut>& MenuShortcuts::all()
{
    static const std::vector<Shortcut> shortcuts{
        {Qt::Key_N, Qt::ControlModifier},                     // New World… / New Trigger
        {Qt::Key_O, Qt::ControlModifier},                     // Open…
        {Qt::Key_W, Qt::ControlModifier},                     // Close
        {Qt::Key_S, Qt::ControlModifier},                     // Save
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier}, // Save As…
        {Qt::Key_Q, Qt::ControlModifier},                     // Quit
        {Qt::Key_Z, Qt::ControlModifier},                     // Undo
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, // Redo
        {Qt::Key_X, Qt::ControlModifier},                     // Cut
        {Qt::Key_C, Qt::ControlModifier},                     // Copy
        {Qt::Key_V, Qt::ControlModifier},                     // Paste
        {Qt::Key_A, Qt::ControlModifier},                     // Select All
        {Qt::Key_Comma, Qt::ControlModifier},                 // Preferences…
    };
    return shortcuts;
}

bool MenuShortcuts::takes(const HotKey& hotKey)
{
    const std::optional<HotKey> press = KeyPressMapping::pressOf(hotKey);
    if (!press)
        return false;
    return std::any_of(all().begin(), all().end(), [&](const Shortcut& shortcut) {
        return KeyPressMapping::hotKeyFor(shortcut.key, shortcut.modifiers) == *press;
    });
}
