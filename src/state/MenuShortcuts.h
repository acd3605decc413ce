#pragma once

#include "model/HotKey.h"

#include <Qt>

#include <vector>

// The key presses the application menus take. A session window's menus see these keys before
// the command input does, so a macro bound to one would never fire; the hot-key editor refuses
// them and the macro list can mark a file's macro that has one. The menus build their shortcuts
// from the same list.
class MenuShortcuts {
public:
    struct Shortcut {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };

    static const std::vector<Shortcut>& all();

    // Whether pressing the hot key's key would reach a menu item instead of the macro. A key read
    // from a file by its character alone counts as the key that types it.
    static bool takes(const HotKey& hotKey);
};
