/*
 * Holds the one table of menu shortcuts. forCommand gives a menu item its key from it, and takes
 * compares a hot key with every entry through KeyPressMapping, so menus and the hot-key checks
 * read the same keys.
 */
#include "state/MenuShortcuts.h"

#include "reactions/KeyPressMapping.h"

#include <algorithm>
#include <optional>

const std::vector<MenuShortcuts::Shortcut>& MenuShortcuts::all()
{
    // The table is built once on first use. Save and Save As share S, and Undo and Redo share Z;
    // Shift tells each pair apart.
    static const std::vector<Shortcut> shortcuts{
        {Command::newItem, Qt::Key_N, Qt::ControlModifier},
        {Command::open, Qt::Key_O, Qt::ControlModifier},
        {Command::close, Qt::Key_W, Qt::ControlModifier},
        {Command::save, Qt::Key_S, Qt::ControlModifier},
        {Command::saveAs, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
        {Command::quit, Qt::Key_Q, Qt::ControlModifier},
        {Command::undo, Qt::Key_Z, Qt::ControlModifier},
        {Command::redo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {Command::cut, Qt::Key_X, Qt::ControlModifier},
        {Command::copy, Qt::Key_C, Qt::ControlModifier},
        {Command::paste, Qt::Key_V, Qt::ControlModifier},
        {Command::selectAll, Qt::Key_A, Qt::ControlModifier},
        {Command::preferences, Qt::Key_Comma, Qt::ControlModifier},
    };
    return shortcuts;
}

QKeyCombination MenuShortcuts::forCommand(Command command)
{
    const auto& shortcuts = all();
    const auto found =
        std::find_if(shortcuts.begin(), shortcuts.end(),
                     [command](const Shortcut& shortcut) { return shortcut.command == command; });
    // Every command has its entry; the table above is the whole enumeration.
    return QKeyCombination(found->modifiers, found->key);
}

bool MenuShortcuts::takes(const HotKey& hotKey)
{
    // A hot key that KeyPressMapping cannot turn into a press is never taken.
    const std::optional<HotKey> press = KeyPressMapping::pressOf(hotKey);
    if (!press)
        return false;
    return std::any_of(all().begin(), all().end(), [&](const Shortcut& shortcut) {
        // Each shortcut is turned into a hot key the same way, so both sides are compared in one
        // form.
        return KeyPressMapping::hotKeyFor(shortcut.key, shortcut.modifiers) == *press;
    });
}
