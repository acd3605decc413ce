/*
 * Exercises the events windows through their real widgets. The universal window belongs to an
 * AppDelegate over preferences in a temporary folder; a world's own window opens from a session
 * window over a Document. Tests drive each window with menu actions, key clicks and store
 * dispatches, then check the ReactionsStore lists, the undo title and the detail pane. Several
 * tests type a trigger name without pressing Return and then close the window, quit or kill the
 * process, and check that the name reaches the store or survives a restart over the same files.
 */
#include "AccessibleNames.h"
#include "MenuItems.h"
#include "Mnemonics.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "model/Trigger.h"
#include "model/World.h"
#include "state/AppContext.h"
#include "state/UndoManager.h"
#include "views/ApplicationWindow.h"
#include "views/WindowController.h"
#include "views/eventsWindow/CommittedLineEdit.h"
#include "views/eventsWindow/DetailsTabViewController.h"
#include "views/eventsWindow/EventsSplitViewController.h"
#include "views/eventsWindow/EventsViewController.h"
#include "views/eventsWindow/TriggerViewController.h"
#include "worldDocument/Document.h"
#include "worldDocument/DocumentFile.h"
#include "worldDocument/OpenWorld.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Upper bound in milliseconds for waiting on a window to be exposed or activated; the QTest waits
// return as soon as the window is, so the bound only costs time when a test is about to fail.
constexpr int patienceMs = 10000;

// Throws instead of returning null, so a test that got some other kind of window fails with a
// message rather than dereferencing null.
EventsSplitViewController& contentOf(ApplicationWindow& window)
{
    auto* content = qobject_cast<EventsSplitViewController*>(window.centralWidget());
    if (!content)
        throw std::logic_error("not an events window");
    return *content;
}

// Found by its object name among the trigger pane's children; a missing field throws for the same
// reason as contentOf.
CommittedLineEdit& triggerNameField(EventsSplitViewController& content)
{
    auto* field =
        content.detailViewController().triggerViewController().findChild<CommittedLineEdit*>(
            u"name"_s);
    if (!field)
        throw std::logic_error("the trigger pane has no name field");
    return *field;
}

// Names in list order, so comparing against a vector checks both the names and their order.
std::vector<QString> triggerNames(ReactionsStore& store)
{
    std::vector<QString> names;
    for (const auto& trigger : store.state()->triggerList.items)
        names.push_back(trigger->name());
    return names;
}

// The universal events window, as the application shows it, over empty preferences (under the test
// harness, so nothing is written).
class UniversalEventsWindowTest : public testing::Test {
protected:
    // Member order matters: folder is declared before delegate, so the temporary folder exists and
    // has a path when the delegate is built over it.
    UniversalEventsWindowTest()
        : delegate(PreferencesFiles::inFolder(folder.path()))
    {}

    // Closing every window and then flushing DeferredDelete destroys anything scheduled with
    // deleteLater now, before the next test starts.
    void TearDown() override
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ReactionsStore& store() { return delegate.context().universalReactionsStore(); }

    QTemporaryDir folder;
    AppDelegate delegate;
};

// Ctrl+N belongs only to New Trigger and adds "<new trigger>" at the top, selected. With the
// list's tab 1 shown, the same QAction appears as New Macro and adds a macro instead.
TEST_F(UniversalEventsWindowTest, NewTakesTheNewKeyAndFollowsTheShownList)
{
    ApplicationWindow& window = delegate.showUniversalEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    EXPECT_EQ(window.windowTitle(), u"Universal Events"_s);
    EXPECT_EQ(window.frameName(), u"EventsWindowFrame"_s);
    EventsSplitViewController& content = contentOf(window);

    QAction* newTrigger = fileMenuAction(window, u"New Trigger"_s);
    ASSERT_NE(newTrigger, nullptr);
    EXPECT_EQ(newTrigger->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* newWorld = fileMenuAction(window, u"New World…"_s);
    ASSERT_NE(newWorld, nullptr);
    EXPECT_TRUE(newWorld->shortcut().isEmpty()) << "one key, one command";

    store().dispatch(SelectTriggerAction{0});
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    // ASSERT rather than EXPECT, because the next line calls front() and must not run on an empty
    // list.
    ASSERT_FALSE(store().state()->triggerList.items.empty());
    EXPECT_EQ(store().state()->triggerList.items.front()->name(), u"<new trigger>"_s);
    EXPECT_EQ(store().state()->triggerList.selection, 0);
    EXPECT_EQ(delegate.context().undoManager().undoMenuItemTitle(), u"Undo New Trigger"_s);
    EXPECT_EQ(content.detailViewController().currentIndex(), 0);

    // Switching the list to tab 1 must switch the detail pane to page 1 as well.
    content.eventsViewController().setCurrentTab(1);
    EXPECT_EQ(content.detailViewController().currentIndex(), 1) << "the pane follows the list";
    EXPECT_EQ(fileMenuAction(window, u"New Macro"_s), newTrigger);
    // The count is taken first, so the check is "one more than before" whatever the list held.
    const auto macros = store().state()->macroList.items.size();
    newTrigger->trigger();
    EXPECT_EQ(store().state()->macroList.items.size(), macros + 1);
    EXPECT_EQ(delegate.context().undoManager().undoMenuItemTitle(), u"Undo New Macro"_s);
}

// Edit > Delete removes selected text while a text field has focus and leaves the trigger alone.
// Only once the list has focus does it delete the selected trigger as an undoable step.
TEST_F(UniversalEventsWindowTest, EditDeleteRemovesTheSelectedRecordOnlyOutsideTextFields)
{
    ApplicationWindow& window = delegate.showUniversalEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    EventsSplitViewController& content = contentOf(window);
    QAction* remove = menuItem(window, u"Edit"_s, u"Delete"_s);
    ASSERT_NE(remove, nullptr);

    // Puts a trigger at position 0 and selects it, so the trigger pane shows its name field.
    store().dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});
    store().dispatch(SelectTriggerAction{0});
    CommittedLineEdit& name = triggerNameField(content);
    name.setFocus();
    name.selectAll();
    remove->trigger();
    EXPECT_EQ(name.text(), QString()) << "the text goes";
    EXPECT_EQ(store().state()->triggerList.items.size(), 1u) << "the trigger stays";
    QTest::keyClick(&name, Qt::Key_Escape);

    // Moving focus to the list is what makes the same action delete the record instead of text.
    content.eventsViewController().listFocusWidget()->setFocus();
    remove->trigger();
    EXPECT_TRUE(store().state()->triggerList.items.empty());
    EXPECT_EQ(delegate.context().undoManager().undoMenuItemTitle(), u"Undo Delete Trigger"_s);
}

// The name is typed but never committed with Return; closing the window must still write it to the
// store.
TEST_F(UniversalEventsWindowTest, ANameStillBeingTypedWhenTheWindowClosesIsKept)
{
    ApplicationWindow& window = delegate.showUniversalEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    store().dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});
    store().dispatch(SelectTriggerAction{0});
    CommittedLineEdit& name = triggerNameField(contentOf(window));
    name.setFocus();
    name.selectAll();
    QTest::keyClicks(&name, u"The orc attacks"_s);

    window.close();
    EXPECT_EQ(triggerNames(store()), std::vector{u"The orc attacks"_s});
}

// Checked once for the triggers tab and once for the macros tab, since each shows different
// controls.
TEST_F(UniversalEventsWindowTest, EveryControlTheKeyboardReachesHasAnAccessibleName)
{
    ApplicationWindow& window = delegate.showUniversalEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    store().dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});
    store().dispatch(SelectTriggerAction{0});
    EventsSplitViewController& content = contentOf(window);
    EXPECT_EQ(focusableWithoutAccessibleName(window), QStringList());
    content.eventsViewController().setCurrentTab(1);
    EXPECT_EQ(focusableWithoutAccessibleName(window), QStringList());
}

// Outside the test harness, so the application saves as a player's does.
class HarnessOff {
public:
    // Saves the variable's current value and unsets it for the object's lifetime; the destructor
    // puts the saved value back.
    HarnessOff()
        : m_harness(qgetenv(AppDelegate::testHarnessVariable))
    {
        qunsetenv(AppDelegate::testHarnessVariable);
    }
    ~HarnessOff() { qputenv(AppDelegate::testHarnessVariable, m_harness); }

private:
    QByteArray m_harness;
};

// The first delegate quits while the name is still uncommitted and is destroyed at the end of the
// inner scope. A second delegate over the same files must then load the typed name.
TEST(UniversalEventsPersistence, QuitKeepsANameStillBeingTyped)
{
    QTemporaryDir folder;
    const auto files = PreferencesFiles::inFolder(folder.path());
    // Made before either delegate and destroyed after both, so both run with the variable unset.
    HarnessOff harnessOff;
    {
        AppDelegate delegate(files);
        ApplicationWindow& window = delegate.showUniversalEvents();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, patienceMs));
        // On a fresh preferences folder this makes the only trigger, and selecting index 0 shows
        // it in the pane.
        contentOf(window).newItemAction()->trigger();
        delegate.context().universalReactionsStore().dispatch(SelectTriggerAction{0});
        CommittedLineEdit& name = triggerNameField(contentOf(window));
        name.setFocus();
        name.selectAll();
        QTest::keyClicks(&name, u"The orc attacks"_s);
        delegate.quit();
    }
    // Destroys the first delegate's windows waiting on deleteLater before the restarted delegate
    // is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppDelegate restarted(files);
    EXPECT_EQ(triggerNames(restarted.context().universalReactionsStore()),
              std::vector{u"The orc attacks"_s});
}

// No two controls may share an access key, checked on every tab page of the trigger pane and then
// on the macros tab.
TEST_F(UniversalEventsWindowTest, EachAccessKeyAnswersOneThingOnEveryPage)
{
    ApplicationWindow& window = delegate.showUniversalEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    store().dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});
    store().dispatch(SelectTriggerAction{0});
    EventsSplitViewController& content = contentOf(window);
    auto* pages = content.detailViewController().triggerViewController().findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    // Each page is made current in turn and checked, with its tab text added to any failure
    // message.
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        EXPECT_EQ(mnemonicClashes(window), QStringList()) << pages->tabText(page).toStdString();
    }
    content.eventsViewController().setCurrentTab(1);
    EXPECT_EQ(mnemonicClashes(window), QStringList()) << "macros";
}

// A crash or a power cut seconds after a universal edit keeps it: the edit reaches the preferences
// file on its own. The child is the application, killed as the system would kill it.
TEST(UniversalEventsPersistence, AnEditSurvivesTheAppBeingKilledTwoSecondsLater)
{
    // Carries the folder's path from the parent process to the child.
    constexpr const char* folderVariable = "QUORLAN_KILLED_APP_FOLDER";
    // With the threadsafe style the child re-runs the test binary and this test from its first
    // line. That is why the folder is passed through the environment rather than made afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the process that creates the folder owns it; that is the parent, which keeps it until
    // after its restart check.
    std::optional<QTemporaryDir> folder;
    // The child runs this test again from the start and must use the parent's folder.
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        folder.emplace();
        qputenv(folderVariable, folder->path().toUtf8());
    }
    const auto files = PreferencesFiles::inFolder(qEnvironmentVariable(folderVariable));
    HarnessOff harnessOff;

    // The child makes a trigger, types its name, commits it with Return and keeps the event loop
    // running for 2000 ms. It then kills itself with SIGKILL, so no quit or destructor runs. The
    // parent only accepts death by that signal, with any output.
    EXPECT_EXIT(
        {
            AppDelegate delegate(files);
            ApplicationWindow& window = delegate.showUniversalEvents();
            ReactionsStore& store = delegate.context().universalReactionsStore();
            contentOf(window).newItemAction()->trigger();
            store.dispatch(SelectTriggerAction{0});
            CommittedLineEdit& name = triggerNameField(contentOf(window));
            name.setFocus();
            name.selectAll();
            QTest::keyClicks(&name, u"The orc attacks"_s);
            QTest::keyClick(&name, Qt::Key_Return);
            QTest::qWait(2000);
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");

    // Cleared so that a later test in the same parent process starts without this folder.
    qunsetenv(folderVariable);
    {
        // Kept in its own scope so the delegate is gone before the deferred deletes are flushed
        // below.
        AppDelegate restarted(files);
        EXPECT_EQ(triggerNames(restarted.context().universalReactionsStore()),
                  std::vector{u"The orc attacks"_s});
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A world's own events window, opened from its session window.
class WorldEventsWindowTest : public testing::Test {
protected:
    // The Document gets a world holding the triggers orc and troll. OpenWorld and DesktopDocument
    // are optionals so they can be built in the body, in order, once the document is ready.
    // Destruction runs in reverse: desktop, then openWorld, then document.
    WorldEventsWindowTest()
        : document(std::make_shared<Document>())
    {
        document->setWorld(worldWithTriggers({u"orc"_s, u"troll"_s}));
        document->setVersion(2);
        openWorld.emplace(document, DocumentFile::at(u"/worlds/Castle.world"_s));
        desktop.emplace(*openWorld);
    }
    ~WorldEventsWindowTest() override
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each trigger has only its name set, and the triggers keep the order of names.
    static std::shared_ptr<World> worldWithTriggers(const QStringList& names)
    {
        auto world = std::make_shared<World>();
        world->setHost(u"127.0.0.1"_s);
        world->setPort(1);
        std::vector<std::shared_ptr<Trigger>> triggers;
        for (const QString& name : names) {
            auto trigger = std::make_shared<Trigger>();
            trigger->setName(name);
            triggers.push_back(trigger);
        }
        world->triggerMan().objects = std::move(triggers);
        return world;
    }

    WindowController& window() { return desktop->window(); }

    std::shared_ptr<Document> document;
    std::optional<OpenWorld> openWorld;
    std::optional<DesktopDocument> desktop;
};

// Triggering World Events twice must leave a single events window for this session window. Its
// title and frame name are built from the session window's title. A trigger added there must reach
// both the document's store and the world's trigger list.
TEST_F(WorldEventsWindowTest, OneWindowPerSessionWindowOnTheDocumentsListsAndHistory)
{
    window().show();
    QAction* worldEvents = menuItem(window(), u"World"_s, u"World Events"_s);
    ASSERT_NE(worldEvents, nullptr);
    ASSERT_TRUE(worldEvents->isEnabled());
    worldEvents->trigger();
    worldEvents->trigger();
    ApplicationWindow* events = window().eventsWindowController();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->windowTitle(), window().windowTitleText() + u" - Events"_s);
    EXPECT_EQ(events->frameName(), u"EventsWindowFrame - "_s + window().windowTitleText());
    EXPECT_EQ(triggerNames(document->store()), (std::vector{u"orc"_s, u"troll"_s}));

    contentOf(*events).newItemAction()->trigger();
    EXPECT_EQ(document->store().state()->triggerList.items.size(), 3u);
    EXPECT_EQ(document->undoManager().undoMenuItemTitle(), u"Undo New Trigger"_s);
    EXPECT_EQ(document->world()->triggerMan().objects.size(), 3u)
        << "the session matches the new list";
}

// Replacing the world must rebuild the list from the new world, with one row, "dragon". The pane
// must drop the removed "troll" it was showing.
TEST_F(WorldEventsWindowTest, AReplacedWorldShowsItsListsAndNoRemovedRecord)
{
    window().show();
    ApplicationWindow& events = window().showWorldEvents();
    document->store().dispatch(SelectTriggerAction{1});
    CommittedLineEdit& name = triggerNameField(contentOf(events));
    EXPECT_EQ(name.text(), u"troll"_s);

    document->setWorld(worldWithTriggers({u"dragon"_s})); // what Revert does
    auto* list = qobject_cast<QAbstractItemView*>(
        contentOf(events).eventsViewController().listFocusWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), u"dragon"_s);
    EXPECT_NE(name.text(), u"troll"_s);
}

// Closing the session window must take its events window with it, deleted once deferred deletes
// run. The uncommitted "goblin" must replace "orc" at position 0.
TEST_F(WorldEventsWindowTest, ClosesBeforeItsSessionWindowKeepingWhatIsBeingTyped)
{
    window().show();
    ApplicationWindow& events = window().showWorldEvents();
    QPointer<ApplicationWindow> watched(&events);
    document->store().dispatch(SelectTriggerAction{0});
    CommittedLineEdit& name = triggerNameField(contentOf(events));
    name.setFocus();
    name.selectAll();
    QTest::keyClicks(&name, u"goblin"_s);

    window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(triggerNames(document->store()), (std::vector{u"goblin"_s, u"troll"_s}));
}

} // namespace
