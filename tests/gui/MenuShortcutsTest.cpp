#include "state/MenuShortcuts.h"
#include "MenuItems.h"
#include "SessionWindows.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Every key a menu item of the window answers, with the items that answer it.
std::map<int, QStringList> menuKeys(QMainWindow& window)
{
    std::map<int, QStringList> keys;
    for (QAction* menu : window.menuBar()->actions()) {
        if (!menu->menu())
            continue;
        for (QAction* item : menu->menu()->actions())
            for (const QKeySequence& shortcut : item->shortcuts())
                for (int index = 0; index < shortcut.count(); ++index)
                    keys[shortcut[index].toCombined()].append(item->text().remove(u'&'));
    }
    return keys;
}

// Each menu item's access key (Alt+letter, then the letter while its menu is open), with the
// items that answer it; Qt gives a letter two items share to each in turn, doing neither.
std::map<QString, QStringList> accessKeys(QMenu& menu)
{
    std::map<QString, QStringList> keys;
    for (QAction* item : menu.actions())
        if (const QKeySequence key = QKeySequence::mnemonic(item->text()); !key.isEmpty())
            keys[key.toString()].append(item->text().remove(u'&'));
    return keys;
}

// The items of `menu` and of its submenus, each filled as it would be on opening, that have
// neither an access key nor a shortcut, as "Open Recent > Castle.world".
QStringList itemsWithoutKeys(QMenu& menu, const QString& path)
{
    emit menu.aboutToShow();
    QStringList missing;
    for (QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        const QString where = path + u" > "_s + item->text().remove(u'&');
        if (QKeySequence::mnemonic(item->text()).isEmpty() && item->shortcut().isEmpty())
            missing << where;
        if (item->menu())
            missing << itemsWithoutKeys(*item->menu(), where);
    }
    return missing;
}

// A session window, whose menus hold every item.
class MenuShortcutsTest : public SessionWindows {};

} // namespace

// A hot key is refused because a menu takes it; that only holds while the menus take exactly the
// keys the refusal knows of.
TEST_F(MenuShortcutsTest, ASessionWindowsMenusTakeExactlyTheKeysTheHotKeyEditorRefuses)
{
    WindowController& window = openWindow();
    const std::map<int, QStringList> keys = menuKeys(window);
    for (const auto& [key, items] : keys) {
        const QString shown = QKeySequence(QKeyCombination::fromCombined(key)).toString();
        EXPECT_EQ(items.size(), 1) << shown.toStdString() << " is on " << items.size() << " items";
        const bool listed = std::any_of(
            MenuShortcuts::all().begin(), MenuShortcuts::all().end(), [key](const auto& shortcut) {
                return QKeyCombination(shortcut.modifiers, shortcut.key).toCombined() == key;
            });
        EXPECT_TRUE(listed) << shown.toStdString() << " (" << items.join(u", "_s).toStdString()
                            << ") is not among the menu shortcuts";
    }
    for (const MenuShortcuts::Shortcut& shortcut : MenuShortcuts::all()) {
        const QKeyCombination key(shortcut.modifiers, shortcut.key);
        EXPECT_TRUE(keys.contains(key.toCombined()))
            << QKeySequence(key).toString().toStdString() << " is on no menu item";
    }
    window.closeForGood();
}

TEST_F(MenuShortcutsTest, NoTwoItemsOfAMenuShareAnAccessKey)
{
    WindowController& window = openWindow();
    for (QAction* menu : window.menuBar()->actions()) {
        if (!menu->menu())
            continue;
        for (const auto& [key, items] : accessKeys(*menu->menu()))
            EXPECT_EQ(items.size(), 1)
                << menu->text().remove(u'&').toStdString() << " menu, " << key.toStdString() << ": "
                << items.join(u", "_s).toStdString();
    }
    window.closeForGood();
}

// Every command can be reached from the keyboard: Alt and the menu's letter, then the item's
// letter or number, or the item's shortcut. The lists made as a menu opens (the Window menu's
// session windows, Open Recent's files) count too, and so do the items a window adds.
TEST_F(MenuShortcutsTest, EveryMenuItemOfEveryWindowHasAnAccessKeyOrAShortcut)
{
    WindowController& session = openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&session, 60000));
    const struct {
        const char* window;
        std::function<QMainWindow&()> open;
    } cases[] = {
        {"session window", [&]() -> QMainWindow& { return session; }},
        {"world picker", [&]() -> QMainWindow& { return delegate.showWorldPicker(); }},
        {"universal events", [&]() -> QMainWindow& { return delegate.showUniversalEvents(); }},
        {"preferences", [&]() -> QMainWindow& { return delegate.showAppPreferences(); }},
        {"speech preferences", [&]() -> QMainWindow& { return delegate.showSpeechPreferences(); }},
        {"keyboard", [&]() -> QMainWindow& { return delegate.showKeyboardHelp(); }},
    };
    for (const auto& shown : cases) {
        SCOPED_TRACE(shown.window);
        QMainWindow& window = shown.open();
        QStringList missing;
        for (QAction* menu : window.menuBar()->actions()) {
            if (!menu->menu())
                continue;
            if (QKeySequence::mnemonic(menu->text()).isEmpty())
                missing << menu->text();
            missing << itemsWithoutKeys(*menu->menu(), menu->text().remove(u'&'));
            for (const auto& [key, items] : accessKeys(*menu->menu()))
                EXPECT_EQ(items.size(), 1)
                    << menu->text().remove(u'&').toStdString() << " menu, " << key.toStdString()
                    << ": " << items.join(u", "_s).toStdString();
        }
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u"; "_s).toStdString();
        // The Window menu's list was not empty: its items were looked at.
        EXPECT_TRUE(menuItem(window, u"Window"_s, u"1 Castle"_s));
    }
    session.closeForGood();
}

// A session window is listed under its title as the player reads it, ampersands and all, with
// its number as its access key.
TEST_F(MenuShortcutsTest, TheWindowMenuShowsEachTitleWithItsNumberAsAccessKey)
{
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {u"Castle"_s, u"1 Castle"_s},
        {u"Rock & Roll"_s, u"2 Rock & Roll"_s},
        {u"R&&D"_s, u"3 R&&D"_s},
    };
    std::vector<WindowController*> windows;
    for (const auto& listed : cases) {
        windows.push_back(&openWindow(listed.name));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.back(), 60000));
    }
    auto* windowMenu = windows.front()->findChild<QMenu*>(u"windowMenu"_s);
    ASSERT_TRUE(windowMenu);
    emit windowMenu->aboutToShow();
    QAccessibleInterface* menuInterface = QAccessible::queryAccessibleInterface(windowMenu);
    ASSERT_TRUE(menuInterface);
    for (std::size_t position = 0; position < std::size(cases); ++position) {
        SCOPED_TRACE(cases[position].name.toStdString());
        QAction* item = nullptr;
        for (QAction* action : windowMenu->actions())
            if (QKeySequence::mnemonic(action->text()) ==
                QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + position)))
                item = action;
        ASSERT_TRUE(item) << "nothing answers Alt+" << position + 1;
        QAccessibleInterface* read = nullptr;
        for (int index = 0; index < menuInterface->childCount(); ++index)
            if (menuInterface->child(index)->object() == item)
                read = menuInterface->child(index);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text(QAccessible::Name), cases[position].shown);
    }
    for (WindowController* window : windows)
        window->closeForGood();
}
