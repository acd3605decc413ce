#include "state/MenuShortcuts.h"
#include "ScriptedServer.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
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

// A session window, whose menus hold every item.
class MenuShortcutsTest : public testing::Test {
protected:
    WindowController& openWindow()
    {
        const QString path = folder.filePath(u"Castle.world"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the world");
        file.write(
            u"<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\"><WORLD "
            u"URL=\"telnet://127.0.0.1:%1\" NAME=\"Castle\"/></DOCUMENT>"_s.arg(server.port())
                .toUtf8());
        file.close();
        if (!delegate.openFile(path))
            throw std::runtime_error("the world did not open");
        return delegate.documents().front()->window();
    }

    ScriptedServer server;
    QTemporaryDir folder;
    AppDelegate delegate;
};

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
