#pragma once

#include "model/HotKey.h"

#include <Qt>

#include <vector>

// The key presses the application menus take. A session window's menus see these keys before
// the command input does, so a macro bound to one would never fire; the hot-key editor refuses
// them and the macro list can mark a file's macro that has one. The menus take each item's
// shortcut from here, so the two can never disagree.
class MenuShortcuts {
public:
    // The menu items that have a shortcut.
    enum class Command {
        newItem, // New World…, or New Trigger / New Macro in an events window
        open,
        close,
        save,
        saveAs,
        quit,
        undo,
        redo,
        cut,
        copy,
        paste,
        selectAll,
        preferences,
    };

    struct Shortcut {
        Command command;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };

    static const std::vector<Shortcut>& all();

    // The key a menu item is given.
    static QKeyCombination forCommand(Command command);

    // Whether pressing the hot key's key would reach a menu item instead of the macro. A key read
    // from a file by its character alone counts as the key that types it.
    static bool takes(const HotKey& hotKey);
};
