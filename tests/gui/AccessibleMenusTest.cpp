#include "MenuItems.h"
#include "SessionWindows.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "state/MenuShortcuts.h"
#include "views/ApplicationWindow.h"
#include "views/KeyboardHelpView.h"
#include "views/OutputView.h"
#include "views/WindowController.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Only there to stop a hang on a loaded machine.
constexpr int patienceMs = 60000;

QMenu* menuTitled(QMainWindow& window, const QString& title)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu() && menu->text().remove(u'&') == title)
            return menu->menu();
    return nullptr;
}

// The accessible item of `menu` a screen reader meets for the item whose name starts with
// `prefix`, found through the menu's own interface as a screen reader walks it.
QAccessibleInterface* accessibleItem(QMenu& menu, const QString& prefix)
{
    QAccessibleInterface* menuInterface = QAccessible::queryAccessibleInterface(&menu);
    if (!menuInterface)
        return nullptr;
    for (int index = 0; index < menuInterface->childCount(); ++index) {
        QAccessibleInterface* item = menuInterface->child(index);
        if (item && item->text(QAccessible::Name).startsWith(prefix))
            return item;
    }
    return nullptr;
}

// A session window, whose menus hold every item.
class AccessibleMenusTest : public SessionWindows {};

struct ToggleCase {
    QString menu;
    QString item;
};

} // namespace

// A switch that is off must not read like a command: each toggle reaches a screen reader as a
// check box that says whether it is on, and follows the switch.
TEST_F(AccessibleMenusTest, TogglesReadAsCheckBoxesWithTheirState)
{
    WindowController& window = openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, patienceMs));
    const ToggleCase cases[] = {
        {u"Speech"_s, u"Mute Sound"_s},
        {u"Speech"_s, u"Mute Speaking"_s},
        {u"Window"_s, u"1 Castle"_s},
    };
    for (const ToggleCase& toggle : cases) {
        SCOPED_TRACE((toggle.menu + u" > "_s + toggle.item).toStdString());
        QMenu* menu = menuTitled(window, toggle.menu);
        ASSERT_TRUE(menu);
        emit menu->aboutToShow();
        QAccessibleInterface* item = accessibleItem(*menu, toggle.item);
        ASSERT_TRUE(item) << "no accessible item";
        EXPECT_EQ(item->role(), QAccessible::CheckBox);
        EXPECT_EQ(item->text(QAccessible::Name), toggle.item);
        EXPECT_TRUE(item->state().checkable);
        auto* action = qobject_cast<QAction*>(item->object());
        ASSERT_TRUE(action);
        for (const bool on : {true, false}) {
            action->setChecked(on);
            EXPECT_EQ(item->state().checked, on);
        }
        EXPECT_EQ(item->parent() ? item->parent()->object() : nullptr, menu);
    }
    // A command stays a menu item.
    QAccessibleInterface* flush = accessibleItem(*menuTitled(window, u"Speech"_s), u"Flush"_s);
    ASSERT_TRUE(flush);
    EXPECT_EQ(flush->role(), QAccessible::MenuItem);
    EXPECT_FALSE(flush->state().checkable);
    window.closeForGood();
}

// The output renders through a scene window that is never shown; a screen reader listing the
// application's windows must not meet it as an empty frame.
TEST_F(AccessibleMenusTest, TheApplicationListsOnlyWindowsThatCanBeSeen)
{
    WindowController& window = openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    auto* output = window.findChild<OutputView*>();
    ASSERT_TRUE(output);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->documentLoaded(); }, patienceMs));
    QStringList hiddenTitles;
    for (QWindow* topLevel : QGuiApplication::topLevelWindows())
        if (!topLevel->isVisible())
            hiddenTitles << topLevel->title();
    // Otherwise there is nothing here to leave out.
    ASSERT_TRUE(hiddenTitles.contains(u"Offscreen"_s)) << hiddenTitles.join(u", "_s).toStdString();

    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_TRUE(application);
    EXPECT_EQ(application->role(), QAccessible::Application);
    QStringList listed;
    for (int index = 0; index < application->childCount(); ++index) {
        QAccessibleInterface* child = application->child(index);
        ASSERT_TRUE(child);
        listed << child->text(QAccessible::Name);
        EXPECT_EQ(application->indexOfChild(child), index);
    }
    EXPECT_FALSE(listed.contains(u"Offscreen"_s)) << listed.join(u", "_s).toStdString();
    EXPECT_TRUE(listed.contains(window.windowTitle().remove(u"[*]"_s)))
        << listed.join(u", "_s).toStdString();
    window.closeForGood();
}

// Help > Keyboard lists the keys in a window a screen reader reads row by row, the menu
// shortcuts taken from the table the menus use; Escape closes it.
TEST_F(AccessibleMenusTest, HelpKeyboardListsTheKeysAndClosesOnEscape)
{
    WindowController& window = openWindow();
    QAction* item = menuItem(window, u"Help"_s, u"Keyboard"_s);
    ASSERT_TRUE(item);
    EXPECT_FALSE(QKeySequence::mnemonic(item->text()).isEmpty());
    item->trigger();
    QWidget* help = QApplication::activeWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            help = QApplication::activeWindow();
            return help && help->windowTitle() == u"Keyboard"_s;
        },
        patienceMs));
    auto* table = help->findChild<QTableWidget*>(u"keysTable"_s);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->accessibleName().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), table);
    QStringList keys;
    for (int row = 0; row < table->rowCount(); ++row) {
        keys << table->item(row, 0)->text();
        EXPECT_FALSE(table->item(row, 1)->text().isEmpty()) << keys.last().toStdString();
    }
    for (const QString& key : {u"Tab, Shift+Tab"_s, u"Escape"_s, u"Shift+Return, Alt+Return"_s,
                               u"Up, Down"_s, u"Page Up, Page Down"_s})
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    for (const MenuShortcuts::Shortcut& shortcut : MenuShortcuts::all()) {
        const QString key = QKeySequence(QKeyCombination(shortcut.modifiers, shortcut.key))
                                .toString(QKeySequence::NativeText);
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    }
    QPointer<QWidget> shown(help);
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, patienceMs));
    window.closeForGood();
}
