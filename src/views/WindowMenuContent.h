#pragma once

#include "views/MainMenu.h"

// A window's content that brings commands of its own to the window's menus, such as an editor's
// New and Delete.
class WindowMenuContent {
public:
    virtual ~WindowMenuContent() = default;

    virtual void addMenuItems(MainMenu::WindowItems& items) = 0;
};
