#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

// GUI tests find menu items by the text a user reads, mnemonic ampersands left out.

// The first item of the menu titled `menuTitle` whose text starts with `prefix` ("Undo" finds
// "Undo Delete World"); null when there is none.
inline QAction* menuItem(QMainWindow& window, const QString& menuTitle, const QString& prefix)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu() && menu->text().remove(u'&') == menuTitle)
            for (QAction* action : menu->menu()->actions())
                if (action->text().remove(u'&').startsWith(prefix))
                    return action;
    return nullptr;
}

// The first item whose text is exactly `text`, looking through the window's menus in menu bar
// order; null when there is none.
inline QAction* fileMenuAction(QMainWindow& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text().remove(u'&') == text)
                    return action;
    return nullptr;
}
