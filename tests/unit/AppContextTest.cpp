#include "state/AppContext.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AppContextTest : public testing::Test {
protected:
    PreferencesFiles files() const { return PreferencesFiles::inFolder(m_folder.path()); }

    QByteArray currentFile() const
    {
        QFile file(files().currentPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::shared_ptr<World> worldNamed(const QString& name)
    {
        auto world = std::make_shared<World>();
        world->setName(name);
        return world;
    }

    QTemporaryDir m_folder;
};

TEST_F(AppContextTest, StartsFromTheShippedDefaultsWithAnEmptyHistory)
{
    AppContext context(files());

    EXPECT_EQ(context.loadPreferences(), AppPreferences::Source::defaultResource);

    EXPECT_EQ(context.startupWindows(), (AppContext::StartupWindows{true, false}));
    ASSERT_EQ(context.worlds()->size(), 1u);
    EXPECT_EQ(context.worlds()->front()->telnetString(), u"telnet://127.0.0.1:4000"_s);
    EXPECT_FALSE(context.undoManager().canUndo());
}

TEST_F(AppContextTest, TheEventsWindowComesBackExactlyWhenItWasOpenAtQuit)
{
    {
        AppContext context(files());
        context.loadPreferences();
        context.universalEventsWindowShown();
        EXPECT_TRUE(currentFile().contains("startupEventsWindow")); // written at once
        EXPECT_FALSE(context.undoManager().canUndo());

        context.universalEventsWindowClosed();
        EXPECT_FALSE(currentFile().contains("startupEventsWindow"));

        context.universalEventsWindowShown();
        context.applicationWillTerminate();
        context.universalEventsWindowClosed(); // closed by the quit: the flag stays
    }
    AppContext next(files());
    EXPECT_EQ(next.loadPreferences(), AppPreferences::Source::currentFile);
    EXPECT_EQ(next.startupWindows(), (AppContext::StartupWindows{true, true}));
}

TEST_F(AppContextTest, MuteSwitchesAreSavedButNotUndoable)
{
    AppContext context(files());
    context.setMuteSound(true);
    EXPECT_TRUE(context.prefs().flags().contains(PrefsFlags::muteSound));
    EXPECT_FALSE(context.muteSpeaking());
    EXPECT_FALSE(context.undoManager().canUndo());

    context.applicationWillTerminate();
    EXPECT_TRUE(currentFile().contains("muteSound"));
}

TEST_F(AppContextTest, DeletingAWorldUndoesAndRedoesWithTheSameObject)
{
    AppContext context(files());
    const auto kept = worldNamed(u"kept"_s);
    const auto deleted = worldNamed(u"deleted"_s);
    context.setWorlds({kept, deleted});
    EXPECT_FALSE(context.undoManager().canUndo()); // loading is not an edit

    context.worldPickerStore().dispatch(RemoveWorldAction{deleted->objectID(), u"Delete World"_s});
    EXPECT_EQ(context.undoManager().undoMenuItemTitle(), u"Undo Delete World"_s);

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
    endEventLoopTurn();
    context.appPrefsStore().dispatch(
        SetShowStartupPickerAction{false, u"Toggle Show World Picker at Startup"_s});
    endEventLoopTurn();
    auto trigger = std::make_shared<Trigger>();
    context.universalReactionsStore().dispatch(InsertTriggerAction{trigger, 0, u"New Trigger"_s});

    EXPECT_EQ(context.prefs().continuousSpeechRate(), 14);
    EXPECT_EQ(context.prefs().flags(), PrefsFlags{PrefsFlags::useKeypad});
    EXPECT_EQ(context.undoManager().undoMenuItemTitle(), u"Undo New Trigger"_s);

    context.undoManager().undo();
    EXPECT_TRUE(context.triggers()->empty());
    EXPECT_EQ(context.undoManager().undoMenuItemTitle(),
              u"Undo Toggle Show World Picker at Startup"_s);
    context.undoManager().undo();
    EXPECT_EQ(context.prefs().flags(),
              (PrefsFlags{PrefsFlags::startupPicker, PrefsFlags::useKeypad}));
    context.undoManager().undo();
    EXPECT_EQ(context.prefs().continuousSpeechRate(), 10);

    context.undoManager().redo();
    EXPECT_EQ(context.prefs().continuousSpeechRate(), 14);
}

TEST_F(AppContextTest, UndoingAVoiceChangeRestoresTheEmptyVoice)
{
    AppContext context(files());
    context.appPrefsStore().dispatch(
        SetContinuousSpeechVoiceAction{u"english-us"_s, u"Change Speech Voice"_s});
    context.undoManager().undo();
    EXPECT_TRUE(context.prefs().continuousSpeechVoice().isEmpty());
}

} // namespace
