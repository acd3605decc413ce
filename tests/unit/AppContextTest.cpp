/*
 * Exercises AppContext against preferences files in a per-test temporary folder. Each test builds
 * a context from files(), drives it through loadPreferences, the events-window and mute calls, or
 * actions dispatched to its three stores. It then checks startupWindows, the bytes on disk and the
 * shared undo history. currentFile lets a test watch saves as they happen. The save-timing tests
 * pump the Qt event loop with QTest::qWait and qWaitFor so that delayed writes can land.
 */
#include "state/AppContext.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "model/PrefsFlags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class AppContextTest : public testing::Test {
protected:
    // Sets up the shared Qt test application before each test body, since the tests rely on timers
    // and the event loop.
    AppContextTest() { qtTestApplication(); }

    // Rebuilt from the temporary folder's path on every call, so every context in a test reads and
    // writes the same files, including one created after another was destroyed.
    PreferencesFiles files() const { return PreferencesFiles::inFolder(m_folder.path()); }

    // Returns empty bytes when the current file is missing or cannot be opened, so a contains()
    // check simply fails.
    QByteArray currentFile() const
    {
        QFile file(files().currentPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A fresh World with only its name set, for seeding the list or inserting into it.
    static std::shared_ptr<World> worldNamed(const QString& name)
    {
        auto world = std::make_shared<World>();
        world->setName(name);
        return world;
    }

    // Deleted with its contents when the fixture is destroyed, so no test sees another's files.
    QTemporaryDir m_folder;
};

TEST_F(AppContextTest, StartsFromTheShippedDefaultsWithAnEmptyHistory)
{
    AppContext context(files());

    // With an empty folder neither preferences file exists, so loading falls back to the default
    // resource, which opens only the picker and holds one world.
    EXPECT_EQ(context.loadPreferences(), AppPreferences::Source::defaultResource);

    EXPECT_EQ(context.startupWindows(), (AppContext::StartupWindows{true, false}));
    ASSERT_EQ(context.worlds()->size(), 1u);
    EXPECT_EQ(context.worlds()->front()->telnetString(), u"telnet://127.0.0.1:4000"_s);
    // Loading is not an edit, so nothing is undoable afterwards.
    EXPECT_FALSE(context.undoManager().canUndo());
}

TEST_F(AppContextTest, TheEventsWindowComesBackExactlyWhenItWasOpenAtQuit)
{
    {
        AppContext context(files());
        context.loadPreferences();
        // Showing the window sets the startupEventsWindow flag without adding an undo step.
        context.universalEventsWindowShown();
        EXPECT_TRUE(currentFile().contains("startupEventsWindow")); // written at once
        EXPECT_FALSE(context.undoManager().canUndo());

        // A close while the application is still running clears the flag and saves again.
        context.universalEventsWindowClosed();
        EXPECT_FALSE(currentFile().contains("startupEventsWindow"));

        context.universalEventsWindowShown();
        // Termination comes before the close here, so the close counts as part of quitting and the
        // flag that was set survives into the file.
        context.applicationWillTerminate();
        context.universalEventsWindowClosed(); // closed by the quit: the flag stays
    }
    // A second context over the same folder now finds the current file and reopens both windows.
    AppContext next(files());
    EXPECT_EQ(next.loadPreferences(), AppPreferences::Source::currentFile);
    EXPECT_EQ(next.startupWindows(), (AppContext::StartupWindows{true, true}));
}

TEST_F(AppContextTest, ThePickerOpensAtStartUpWhenNothingElseWould)
{
    struct Case {
        bool pickerFlag;
        bool eventsFlag;
        AppContext::StartupWindows opened;
    };
    // Each row gives the picker flag, the events flag, then the expected windows; with both flags
    // off the picker opens anyway, so something appears at startup.
    const std::vector<Case> cases{
        {true, false, {true, false}},
        {true, true, {true, true}},
        {false, true, {false, true}},
        {false, false, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "picker " << c.pickerFlag << ", events " << c.eventsFlag);
        // No loadPreferences call, so startupWindows sees only the two bits set directly on the
        // in-memory preferences.
        AppContext context(files());
        PrefsFlags flags = context.prefs().flags();
        flags.setBits(PrefsFlags::startupPicker, c.pickerFlag);
        flags.setBits(PrefsFlags::startupEventsWindow, c.eventsFlag);
        context.prefs().setFlags(flags);
        EXPECT_EQ(context.startupWindows(), c.opened);
    }
}

TEST_F(AppContextTest, MuteSwitchesAreSavedButNotUndoable)
{
    AppContext context(files());
    // The mute switch changes the flag without a store action, so it stays out of the undo history
    // and leaves muteSpeaking untouched.
    context.setMuteSound(true);
    EXPECT_TRUE(context.prefs().flags().contains(PrefsFlags::muteSound));
    EXPECT_FALSE(context.muteSpeaking());
    EXPECT_FALSE(context.undoManager().canUndo());

    // Termination writes the preferences, so the flag name appears in the file.
    context.applicationWillTerminate();
    EXPECT_TRUE(currentFile().contains("muteSound"));
}

// A crash or a power cut after an edit keeps it: the file is written a moment after each change
// of any of the three stores, per-record edits made in place included, without waiting for quit.
TEST_F(AppContextTest, EachChangeIsSavedAMomentLaterWithoutWaitingForQuit)
{
    struct Case {
        const char* name;
        // Receives the context and the trigger seeded before the change, so a rename can target an
        // existing record by objectID.
        std::function<void(AppContext&, const std::shared_ptr<Trigger>&)> change;
        // A fragment that the saved file must contain once the change has been written.
        QByteArray written;
    };
    const std::vector<Case> cases{
        {"universal trigger added",
         [](AppContext& context, const auto&) {
             auto trigger = std::make_shared<Trigger>();
             trigger->setName(u"added"_s);
             context.universalReactionsStore().dispatch(
                 InsertTriggerAction{trigger, 0, u"New Trigger"_s});
         },
         R"(NAME="added")"},
        {"universal trigger renamed in place",
         [](AppContext& context, const std::shared_ptr<Trigger>& existing) {
             context.universalReactionsStore().dispatch(
                 TriggerAction::rename(existing->objectID(), u"renamed"_s));
         },
         R"(NAME="renamed")"},
        {"world added",
         [](AppContext& context, const auto&) {
             context.worldPickerStore().dispatch(
                 InsertWorldAction{worldNamed(u"Castle"_s), 0, u"New World"_s});
         },
         "Castle"},
        {"speech rate",
         [](AppContext& context, const auto&) {
             context.appPrefsStore().dispatch(
                 SetContinuousSpeechRateAction{14, u"Change Speech Rate"_s});
         },
         R"(CONTINUOUS_SPEECH_RATE="14")"},
        {"mute switch", [](AppContext& context, const auto&) { context.setMuteSound(true); },
         "muteSound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file so the existence check below means something.
        QFile::remove(files().currentPath);
        AppContext context(files());
        auto existing = std::make_shared<Trigger>();
        existing->setName(u"existing"_s);
        // The seeding comes before saving is scheduled; the 50 ms wait, longer than the 10 ms
        // delay, shows that neither step writes a file by itself.
        context.setTriggers({existing});
        context.savePreferencesAfterChanges(10ms);
        QTest::qWait(50);
        EXPECT_FALSE(QFile::exists(files().currentPath)) << "nothing changed yet";

        c.change(context, existing);
        // qWaitFor spins the event loop until the fragment appears or its timeout elapses, so the
        // delayed write has to land without a quit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return currentFile().contains(c.written); }));
        // The write came from the change, not from termination.
        EXPECT_FALSE(context.isTerminating());
    }
}

TEST_F(AppContextTest, AFailedSaveIsToldOnceNotAtEveryChange)
{
    QFile plain(m_folder.filePath(u"plain file"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The preferences folder would be below a file, so it cannot be made.
    AppContext context(PreferencesFiles::inFolder(plain.fileName()));
    // Collects every failure message passed to the handler.
    QStringList told;
    context.setPreferencesSaveFailureHandler([&](const QString& reason) { told << reason; });
    context.savePreferencesAfterChanges(10ms);

    // Three changes, each followed by a wait longer than the 10 ms delay, so the delayed save
    // after each one has time to run and fail; the handler must still be called only once.
    for (const bool muted : {true, false, true}) {
        context.setMuteSound(muted);
        QTest::qWait(50);
    }

    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told.front().isEmpty());
    // Termination also tries to save, and that failure is not reported again.
    context.applicationWillTerminate();
    EXPECT_EQ(told.size(), 1) << "quitting tells no one";
}

TEST_F(AppContextTest, DeletingAWorldUndoesAndRedoesWithTheSameObject)
{
    AppContext context(files());
    const auto kept = worldNamed(u"kept"_s);
    const auto deleted = worldNamed(u"deleted"_s);
    context.setWorlds({kept, deleted});
    EXPECT_FALSE(context.undoManager().canUndo()); // loading is not an edit

    // Removal by objectID; the action's label becomes the undo menu title.
    context.worldPickerStore().dispatch(RemoveWorldAction{deleted->objectID(), u"Delete World"_s});
    EXPECT_EQ(context.undoManager().undoMenuItemTitle(), u"Undo Delete World"_s);

    // Two rounds show that undo and redo repeat cleanly. Vector equality of shared_ptr compares
    // pointers, so undo must bring back the very same World objects, not copies.
    for (int round = 0; round < 2; ++round) {
        context.undoManager().undo();
        EXPECT_EQ(*context.worlds(), (std::vector{kept, deleted}));
        EXPECT_FALSE(context.undoManager().canUndo());
        EXPECT_EQ(context.undoManager().redoMenuItemTitle(), u"Redo Delete World"_s);

        context.undoManager().redo();
        EXPECT_EQ(*context.worlds(), (std::vector{kept}));
        EXPECT_FALSE(context.undoManager().canRedo());
        EXPECT_EQ(context.undoManager().undoMenuItemTitle(), u"Undo Delete World"_s);
    }
}

TEST_F(AppContextTest, PreferenceEditsAndListEditsShareOneHistory)
{
    AppContext context(files());
    context.appPrefsStore().dispatch(SetContinuousSpeechRateAction{14, u"Change Speech Rate"_s});
    // Ends the event loop turn between the preference edits, which are then undone one at a time
    // below.
    endEventLoopTurn();
    context.appPrefsStore().dispatch(
        SetShowStartupPickerAction{false, u"Toggle Show World Picker at Startup"_s});
    endEventLoopTurn();
    auto trigger = std::make_shared<Trigger>();
    context.universalReactionsStore().dispatch(InsertTriggerAction{trigger, 0, u"New Trigger"_s});

    EXPECT_EQ(context.prefs().continuousSpeechRate(), 14);
    // No preferences were loaded, so the initial flags apply; turning the picker off leaves only
    // useKeypad.
    EXPECT_EQ(context.prefs().flags(), PrefsFlags{PrefsFlags::useKeypad});
    EXPECT_EQ(context.undoManager().undoMenuItemTitle(), u"Undo New Trigger"_s);

    // One history: undo runs newest first, across the trigger store and the preferences store
    // alike.
    context.undoManager().undo();
    EXPECT_TRUE(context.triggers()->empty());
    EXPECT_EQ(context.undoManager().undoMenuItemTitle(),
              u"Undo Toggle Show World Picker at Startup"_s);
    context.undoManager().undo();
    EXPECT_EQ(context.prefs().flags(),
              (PrefsFlags{PrefsFlags::startupPicker, PrefsFlags::useKeypad}));
    context.undoManager().undo();
    // The initial rate, 10, is back.
    EXPECT_EQ(context.prefs().continuousSpeechRate(), 10);

    context.undoManager().redo();
    EXPECT_EQ(context.prefs().continuousSpeechRate(), 14);
}

TEST_F(AppContextTest, UndoingAVoiceChangeRestoresTheEmptyVoice)
{
    AppContext context(files());
    context.appPrefsStore().dispatch(
        SetContinuousSpeechVoiceAction{u"english-us"_s, u"Change Speech Voice"_s});
    // The initial voice is empty, and undoing the change returns to it.
    context.undoManager().undo();
    EXPECT_TRUE(context.prefs().continuousSpeechVoice().isEmpty());
}

} // namespace
