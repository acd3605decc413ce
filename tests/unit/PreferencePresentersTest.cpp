/*
 * Tests the preferences presenters and the scrollback setting against a real AppContext whose
 * preference files live in a temporary folder. Presenters are built fresh around the context's
 * preferences store, and results are read back through the store, the preferences and the undo
 * manager, so a write counts only if it reaches the store as a named, undoable step. The
 * scrollback setting is tested on its own INI file in the same folder.
 */
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "model/PrefsFlags.h"
#include "state/AppContext.h"
#include "state/AppPrefsPresenter.h"
#include "state/ScrollbackSetting.h"
#include "state/SpeechPrefsPresenter.h"

#include "output/OutputBatch.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class PreferencePresentersTest : public testing::Test {
protected:
    PreferencePresentersTest()
        : context((qtTestApplication(), PreferencesFiles::inFolder(folder.path())))
    {}

    AppPreferences& prefs() { return context.prefs(); }
    AppPreferencesStore& store() { return context.appPrefsStore(); }
    UndoManager& undo() { return context.undoManager(); }

    QTemporaryDir folder;
    AppContext context;
};

TEST_F(PreferencePresentersTest, StartupPickerReadsItsFlagAndTogglesItUndoably)
{
    const PrefsFlags before = prefs().flags();
    ASSERT_TRUE(before.contains(PrefsFlags::startupPicker));
    // A new presenter for each read shows that the value comes from the store, not from one
    // presenter's state.
    EXPECT_TRUE(AppPrefsPresenter(&store()).showStartupPicker());

    AppPrefsPresenter(&store()).setShowStartupPicker(false);

    EXPECT_FALSE(AppPrefsPresenter(&store()).showStartupPicker());
    // Only the startup-picker bit may change; every other flag must keep the value it had.
    PrefsFlags othersKept = before;
    othersKept.setBits(PrefsFlags::startupPicker, false);
    EXPECT_EQ(prefs().flags(), othersKept);
    EXPECT_EQ(undo().undoActionName(), u"Toggle Show World Picker at Startup"_s);
    undo().undo();
    EXPECT_TRUE(AppPrefsPresenter(&store()).showStartupPicker());
    EXPECT_EQ(prefs().flags(), before);
}

TEST_F(PreferencePresentersTest, WithoutAStoreNothingIsShownOrSent)
{
    // With no store, reads fall back to false and index 0, writes are dropped, and nothing reaches
    // the undo stack.
    const AppPrefsPresenter app;
    const SpeechPrefsPresenter speech(nullptr, {u"alan"_s});
    EXPECT_FALSE(app.storeIsPresent());
    EXPECT_FALSE(app.showStartupPicker());
    app.setShowStartupPicker(false);
    speech.setEnabled(true);
    speech.setRate(20);
    speech.setVoiceIndex(0);
    EXPECT_FALSE(speech.enabled());
    EXPECT_EQ(speech.voiceIndex(), 0);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PreferencePresentersTest, EachSpeechWriteIsOneUndoStepWithItsName)
{
    struct Case {
        const char* what;
        std::function<void(const SpeechPrefsPresenter&)> write;
        QString undoName;
        std::function<bool(const AppPreferences&)> changed;
    };
    const QStringList voices{u"alan"_s, u"bdl"_s};
    const std::vector<Case> cases{
        {"enabled", [](const SpeechPrefsPresenter& p) { p.setEnabled(true); },
         u"Toggle Continuous Speech"_s,
         [](const AppPreferences& r) { return r.continuousSpeechEnabled(); }},
        {"rate", [](const SpeechPrefsPresenter& p) { p.setRate(14); }, u"Change Speech Rate"_s,
         [](const AppPreferences& r) { return r.continuousSpeechRate() == 14; }},
        {"voice", [](const SpeechPrefsPresenter& p) { p.setVoiceIndex(1); },
         u"Change Speech Voice"_s,
         [](const AppPreferences& r) { return r.continuousSpeechVoice() == u"bdl"_s; }},
    };
    // Each case ends with one more undo, so the preferences are back at their starting values
    // before the next case writes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(SpeechPrefsPresenter(&store(), voices));
        EXPECT_TRUE(c.changed(prefs()));
        EXPECT_EQ(undo().undoActionName(), c.undoName);
        undo().undo();
        EXPECT_FALSE(c.changed(prefs()));
        undo().redo();
        EXPECT_TRUE(c.changed(prefs()));
        undo().undo();
    }
}

TEST_F(PreferencePresentersTest, VoicePopUpShowsTheFirstVoiceForAnEmptyOrUnknownVoice)
{
    struct Case {
        QString stored;
        QStringList offered;
        int shownIndex;
        QString shownVoice;
    };
    const QStringList voices{u"alan"_s, u"bdl"_s, u"slt"_s};
    // An empty or unknown stored voice shows the first voice offered; with no voices offered the
    // index is -1, the shown voice is empty and continuous speech is unavailable.
    const std::vector<Case> cases{
        {u"slt"_s, voices, 2, u"slt"_s},
        {QString(), voices, 0, u"alan"_s},
        {u"gone"_s, voices, 0, u"alan"_s},
        {u"slt"_s, {}, -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        prefs().setContinuousSpeechVoice(c.stored);
        const SpeechPrefsPresenter presenter(&store(), c.offered);
        EXPECT_EQ(presenter.voiceIndex(), c.shownIndex);
        EXPECT_EQ(presenter.shownVoice(), c.shownVoice);
        EXPECT_EQ(presenter.hasContinuousSpeech(), !c.offered.isEmpty());
    }
}

TEST_F(PreferencePresentersTest, RateControlCoversTheRatesThatDifferAndShowsAnOutsideRateAsItIs)
{
    struct Case {
        int stored;
        int minimum;
        int maximum;
    };
    // The control spans 10 to 25 and widens to reach a stored rate outside that range: 5 lowers
    // the minimum to 5, 40 raises the maximum to 40, and the rate itself is shown unchanged.
    for (const Case& c : {Case{10, 10, 25}, Case{17, 10, 25}, Case{5, 5, 25}, Case{40, 10, 40}}) {
        SCOPED_TRACE(c.stored);
        prefs().setContinuousSpeechRate(c.stored);
        const SpeechPrefsPresenter presenter(&store(), {});
        EXPECT_EQ(presenter.rate(), c.stored);
        EXPECT_EQ(presenter.rateMinimum(), c.minimum);
        EXPECT_EQ(presenter.rateMaximum(), c.maximum);
    }
}

TEST_F(PreferencePresentersTest, ScrollbackLengthDefaultsAndStaysWithinBounds)
{
    QSettings settings(folder.filePath(u"settings.ini"_s), QSettings::IniFormat);
    ScrollbackSetting scrollback(settings);
    EXPECT_EQ(scrollback.lines(), OutputBatch::defaultScrollbackLines);

    struct Case {
        QVariant stored;
        int read;
    };
    // The value is read from output/scrollbackLines on each call, since setValue after
    // construction changes what lines() gives; a non-number falls back to the default, and numbers
    // outside the range are clamped to minimumLines or maximumLines.
    const std::vector<Case> cases{
        {5000, 5000},
        {u"lots"_s, OutputBatch::defaultScrollbackLines},
        {0, ScrollbackSetting::minimumLines},
        {2000000000, ScrollbackSetting::maximumLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        settings.setValue(u"output/scrollbackLines"_s, c.stored);
        EXPECT_EQ(scrollback.lines(), c.read);
    }
    // Writing a length goes through the same bound: 7 reads back as minimumLines.
    scrollback.setLines(7);
    EXPECT_EQ(scrollback.lines(), ScrollbackSetting::minimumLines);
}

} // namespace
