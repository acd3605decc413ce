/*
 * Starts AppDelegate over a temporary preferences folder and checks which application windows open
 * at launch, and how preferences one delegate writes are read by the next. It also checks that
 * menu item state, undo and the Window menu are shared across windows. Windows are counted among
 * top-level widgets by frame name and visibility, so a closed or hidden one does not count. Each
 * test ends by closing all windows and flushing deferred deletes.
 */
#include "MenuItems.h"
#include "ScriptedServer.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "model/PrefsFlags.h"
#include "state/AppContext.h"
#include "state/UndoCommand.h"
#include "views/ApplicationWindow.h"
#include "views/MainMenu.h"
#include "views/WindowController.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Collects the visible ApplicationWindow top-levels with this frame name. A count of one is how
// the tests assert that a window is unique.
QList<ApplicationWindow*> openApplicationWindows(const QString& frameName)
{
    QList<ApplicationWindow*> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ApplicationWindow*>(widget))
            if (window->frameName() == frameName && window->isVisible())
                open << window;
    return open;
}

// Each test starts the application over a preferences folder of its own, as many times as it
// likes, so a second start reads what the first one left; outside the test harness, which the
// other tests keep.
class ApplicationLifecycleTest : public testing::Test {
protected:
    // Saves and clears the harness variable, since under it launch opens nothing and quit saves
    // nothing. A null value means it was unset.
    void SetUp() override
    {
        m_harness = qgetenv(AppDelegate::testHarnessVariable);
        qunsetenv(AppDelegate::testHarnessVariable);
    }
    void TearDown() override
    {
        // Restores the variable as it was found, unset when it was null, so the tests after this
        // class run under the harness again.
        if (m_harness.isNull())
            qunsetenv(AppDelegate::testHarnessVariable);
        else
            qputenv(AppDelegate::testHarnessVariable, m_harness);
        // Closing first and then flushing DeferredDelete removes windows that delete themselves on
        // close before the next test starts.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each call builds paths in this test's folder, so several delegates in one test read and
    // write the same file.
    PreferencesFiles files() const { return PreferencesFiles::inFolder(folder.path()); }
    QString currentFile() const
    {
        QFile file(files().currentPath);
        // Returns an empty string while the file does not exist, so a wait on its contents keeps
        // polling instead of failing.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    QByteArray m_harness;
};

TEST_F(ApplicationLifecycleTest, TheDefaultPreferencesOpenTheWorldPickerAlone)
{
    AppDelegate delegate(files());
    // The raw flags a fresh folder starts with. The mute test compares its result against this
    // value.
    ASSERT_EQ(delegate.context().prefs().flags().rawValue(), 0x82u);
    delegate.applicationDidFinishLaunching();

    EXPECT_EQ(openApplicationWindows(u"WorldPickerFrame"_s).size(), 1);
    EXPECT_TRUE(openApplicationWindows(u"EventsWindowFrame"_s).isEmpty());
    EXPECT_TRUE(delegate.documents().empty());
}

// Otherwise the launch would end at once, without a window or a word.
TEST_F(ApplicationLifecycleTest, WithThePickerTurnedOffAndNoEventsWindowThePickerOpensAnyway)
{
    AppDelegate delegate(files());
    // The action carries the undo name along with the new value.
    delegate.context().appPrefsStore().dispatch(
        SetShowStartupPickerAction{false, u"Toggle Show World Picker at Startup"_s});
    ASSERT_FALSE(delegate.context().prefs().flags().contains(PrefsFlags::startupPicker));
    delegate.applicationDidFinishLaunching();

    EXPECT_EQ(openApplicationWindows(u"WorldPickerFrame"_s).size(), 1);
    EXPECT_TRUE(openApplicationWindows(u"EventsWindowFrame"_s).isEmpty());
}

TEST_F(ApplicationLifecycleTest, TheEventsWindowOpenAtQuitOpensAgainAtTheNextStart)
{
    {
        // The first delegate lives in its own scope, so it is destroyed before the second one
        // reads the same folder.
        AppDelegate first(files());
        first.showUniversalEvents();
        first.quit();
        EXPECT_TRUE(first.context().isTerminating());
        // quit writes the open events window into the startup flags.
        EXPECT_TRUE(first.context().prefs().flags().contains(PrefsFlags::startupEventsWindow));
    }
    // Flushes deferred deletes so the first delegate's windows are gone. Otherwise the empty check
    // below would still see them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openApplicationWindows(u"EventsWindowFrame"_s).isEmpty());
    {
        AppDelegate second(files());
        second.applicationDidFinishLaunching();
        ASSERT_EQ(openApplicationWindows(u"EventsWindowFrame"_s).size(), 1);
        // Closed by hand, it stays closed at the start after.
        openApplicationWindows(u"EventsWindowFrame"_s).front()->close();
        second.quit();
    }
    AppDelegate third(files());
    // The third delegate only reads the preferences. universalEvents being false shows that the
    // hand close was saved by the second quit.
    EXPECT_FALSE(third.context().startupWindows().universalEvents);
}

TEST_F(ApplicationLifecycleTest, UnderTheTestHarnessNothingOpensAndQuitSavesNothing)
{
    // Set after SetUp cleared it; TearDown puts back the outer value.
    qputenv(AppDelegate::testHarnessVariable, "1");
    AppDelegate delegate(files());
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(openApplicationWindows(u"WorldPickerFrame"_s).isEmpty());
    delegate.mainMenu().muteSpeaking()->trigger();
    QTest::qWait(1500); // longer than an edit waits before it is saved
    EXPECT_FALSE(QFile::exists(files().currentPath));
    delegate.quit();
    // Under the harness, quit does not mark the context as terminating.
    EXPECT_FALSE(delegate.context().isTerminating());
    EXPECT_FALSE(QFile::exists(files().currentPath));
}

// A crash or a power cut after an edit keeps it.
TEST_F(ApplicationLifecycleTest, AnEditReachesThePreferencesFileWithoutWaitingForQuit)
{
    AppDelegate delegate(files());
    delegate.mainMenu().muteSpeaking()->trigger();
    // Polls the file for up to 30 seconds while the delegate is still running, so the save must
    // come from the edit itself and not from quit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentFile().contains(u"muteSpeaking"_s); }, 30000));
    EXPECT_FALSE(delegate.context().isTerminating());
}

TEST_F(ApplicationLifecycleTest, MutingFromTheMenuChangesTheFlagsSavedAtQuitWithoutAnUndo)
{
    AppDelegate delegate(files());
    ApplicationWindow& picker = delegate.showWorldPicker();
    QAction* muteSound = menuItem(picker, u"Speech"_s, u"Mute Sound"_s);
    ASSERT_TRUE(muteSound);
    EXPECT_FALSE(muteSound->isChecked());

    muteSound->trigger();
    // The raw flags go from the launch value 0x82 to 0x86, and the change adds no undo step.
    EXPECT_EQ(delegate.context().prefs().flags().rawValue(), 0x86u);
    EXPECT_FALSE(delegate.context().undoManager().canUndo());
    // The same item in another window shows the same state.
    ApplicationWindow& events = delegate.showUniversalEvents();
    // The events window opens after the mute, yet its menu item shows the mute as on.
    EXPECT_TRUE(menuItem(events, u"Speech"_s, u"Mute Sound"_s)->isChecked());
    EXPECT_FALSE(menuItem(events, u"Speech"_s, u"Mute Speaking"_s)->isChecked());

    delegate.quit();
    // A new delegate over the same folder reads the saved mute into both the context and the menu
    // item.
    AppDelegate next(files());
    EXPECT_TRUE(next.context().muteSound());
    EXPECT_TRUE(next.mainMenu().muteSound()->isChecked());
}

TEST_F(ApplicationLifecycleTest, EachApplicationWindowIsOneWindowUntilItCloses)
{
    AppDelegate delegate(files());
    using Show = ApplicationWindow& (AppDelegate::*)();
    const struct {
        Show show;
        QString title;
        QString frameName;
    } windows[] = {
        {&AppDelegate::showAppPreferences, u"Preferences"_s, u"AppPrefsWindowFrame"_s},
        {&AppDelegate::showSpeechPreferences, u"Speech Preferences"_s, u"SpeechPrefsWindowFrame"_s},
        {&AppDelegate::showUniversalEvents, u"Universal Events"_s, u"EventsWindowFrame"_s},
        {&AppDelegate::showWorldPicker, u"World Picker"_s, u"WorldPickerFrame"_s},
    };
    for (const auto& kind : windows) {
        SCOPED_TRACE(kind.frameName.toStdString());
        ApplicationWindow& first = (delegate.*kind.show)();
        // A second call returns the same window, not a new one.
        EXPECT_EQ(&(delegate.*kind.show)(), &first);
        EXPECT_EQ(first.windowTitle(), kind.title);
        EXPECT_EQ(openApplicationWindows(kind.frameName).size(), 1);

        first.resize(711, 533); // above every content's minimum
        QPointer<ApplicationWindow> closed(&first);
        first.close();
        // The window deletes itself on close. The flush runs that deletion now, so the QPointer
        // becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed.isNull());
        ApplicationWindow& again = (delegate.*kind.show)();
        EXPECT_TRUE(openApplicationWindows(kind.frameName).size() == 1);
        // The new window comes back at the size the closed one had, so the size outlives the
        // window.
        EXPECT_EQ(again.size(), QSize(711, 533));
    }
}

TEST_F(ApplicationLifecycleTest, AnApplicationWindowShowsTheContentItIsGivenUntilItCloses)
{
    AppDelegate delegate(files());
    auto content = std::make_unique<QLabel>(u"the lists"_s);
    const QPointer<QLabel> shown(content.get());
    // The content is moved into the window. The QPointer checked below shows that it is deleted
    // together with the window.
    QPointer<ApplicationWindow> window =
        new ApplicationWindow({u"Universal Events"_s, u"EventsWindowFrame"_s}, std::move(content),
                              delegate.mainMenu(), delegate.context().undoManager());
    bool closed = false;
    // The lambda records the closed signal; the flag is checked after the deferred delete.
    QObject::connect(window, &ApplicationWindow::closed, [&closed] { closed = true; });
    window->show();

    EXPECT_EQ(window->centralWidget(), shown.data());
    EXPECT_EQ(window->windowTitle(), u"Universal Events"_s);
    EXPECT_EQ(window->frameName(), u"EventsWindowFrame"_s);
    EXPECT_TRUE(menuItem(*window, u"Edit"_s, u"Undo"_s));

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(shown.isNull());
}

TEST_F(ApplicationLifecycleTest, TheUndoItemOfAnApplicationWindowNamesTheSharedStep)
{
    AppDelegate delegate(files());
    ApplicationWindow& picker = delegate.showWorldPicker();
    QAction* undo = menuItem(picker, u"Edit"_s, u"Undo"_s);
    ASSERT_TRUE(undo);
    // With the shared undo manager empty, Undo is off. Save and Connect, which are document items,
    // are also off in a window without a document.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(menuItem(picker, u"File"_s, u"Save"_s)->isEnabled());
    EXPECT_FALSE(menuItem(picker, u"World"_s, u"Connect"_s)->isEnabled());

    bool undone = false;
    // The step is registered on the delegate's undo manager, not through the window. The window's
    // Undo item still takes its name and enabled state from it.
    UndoCommand::registerCommand(
        std::make_shared<UndoCommand>([&undone] { undone = true; }, u"Delete World"_s, [] {}),
        delegate.context().undoManager());
    EXPECT_EQ(undo->text(), u"Undo Delete World"_s);
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_TRUE(undone);
    // After the undo the step moves to redo, so Undo turns off and Redo turns on.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(menuItem(picker, u"Edit"_s, u"Redo"_s)->isEnabled());
}

TEST_F(ApplicationLifecycleTest, TheWindowMenuListsTheSessionWindowsAndChecksTheActiveOne)
{
    ScriptedServer server;
    QStringList paths;
    for (const QString& name : {u"Castle"_s, u"Keep"_s}) {
        const QString path = folder.filePath(name + u".world"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Both files point at the same server under their own names. Those names become the window
        // titles listed in the Window menu.
        file.write(u"<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\"><WORLD "
                   u"URL=\"telnet://127.0.0.1:%1\" NAME=\"%2\"/></DOCUMENT>"_s.arg(server.port())
                       .arg(name)
                       .toUtf8());
        paths << path;
    }
    AppDelegate delegate(files());
    // 2 is the number of files that opened.
    ASSERT_EQ(delegate.openFiles(paths), 2);
    delegate.showWorldPicker();
    WindowController& keep = delegate.documents().back()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keep, 60000));
    keep.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&keep, 60000));

    auto* windowMenu = keep.findChild<QMenu*>(u"windowMenu"_s);
    ASSERT_TRUE(windowMenu);
    // Emitting aboutToShow makes the menu rebuild its items, as it does just before opening.
    emit windowMenu->aboutToShow();
    QStringList listed;
    QStringList checked;
    for (QAction* item : windowMenu->actions()) {
        listed << item->text().remove(u'&');
        if (item->isChecked())
            checked << item->text();
    }
    // The application windows come first, then a separator with empty text, then the session
    // windows numbered in order. Ampersands were stripped from these texts.
    EXPECT_EQ(listed, (QStringList{u"World Picker"_s, u"Universal Events"_s, QString(),
                                   u"1 Castle"_s, u"2 Keep"_s}));
    // Checked texts are collected before any stripping, so they keep the ampersand. Only the
    // active window, Keep, is checked.
    EXPECT_EQ(checked, QStringList{u"&2 Keep"_s});
    // The session window's menu has the same items, the document ones enabled there.
    EXPECT_TRUE(menuItem(keep, u"File"_s, u"Save As"_s)->isEnabled());
    // The session window's item is the very same QAction as the main menu's, so its state is
    // shared by identity.
    EXPECT_EQ(menuItem(keep, u"Window"_s, u"World Picker"_s), delegate.mainMenu().worldPicker());

    // The world picker's Open Recent offers the documents opened in any window.
    ApplicationWindow& picker = delegate.showWorldPicker();
    auto* recent = picker.findChild<QMenu*>(u"openRecentMenu"_s);
    ASSERT_TRUE(recent);
    emit recent->aboutToShow();
    QStringList offered;
    // Each recent item's tooltip carries the document's full path, which is compared with the
    // written paths.
    for (QAction* item : recent->actions())
        offered << item->toolTip();
    EXPECT_TRUE(offered.contains(paths.front()));
    EXPECT_TRUE(offered.contains(paths.back()));
}

} // namespace
