/*
 * Drives the application's preference windows through their real widgets and checks that each
 * change lands both in the preferences and in the shared undo history. A fixture builds an
 * AppDelegate over preference files in a temporary folder. It finds controls by object name and
 * triggers Undo and Redo from the Edit menu, as a user would. Speech tests use either the
 * delegate's own speech window or one built by speechWindow, whose voice list and speaker belong
 * to the fixture, so a test can count voice reads and record what is said. Teardown closes every
 * window and flushes deferred deletes before the next test.
 */
#include "AccessibleNames.h"
#include "MenuItems.h"
#include "Mnemonics.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "model/PrefsFlags.h"
#include "model/World.h"
#include "output/OutputBatch.h"
#include "reactions/speech/TextSpeaker.h"
#include "state/AppContext.h"
#include "state/UndoManager.h"
#include "views/ApplicationWindow.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WindowController.h"
#include "views/preferences/SpeechPrefsViewController.h"
#include "worldDocument/DocumentController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Upper bound in milliseconds on waits for a window to appear; a passing test returns as soon as
// the window is exposed.
constexpr int patienceMs = 10000;

// Finds a descendant widget of the given type by object name. A missing name throws
// std::logic_error instead of returning null, so a renamed control fails the test with its name in
// the message rather than crashing on a null pointer.
template <typename Control>
Control& control(QWidget& window, const QString& name)
{
    auto* found = window.findChild<Control*>(name);
    if (!found)
        throw std::logic_error("no control named " + name.toStdString());
    return *found;
}

// A TextSpeaker that says nothing aloud and keeps every (text, voice) pair it is asked to speak,
// in order, so a test can check what the sample button sent.
class RecordingSpeaker : public TextSpeaker {
public:
    void speak(const QString& text, const QString& voice) override
    {
        spoken.emplace_back(text, voice);
    }

    std::vector<std::pair<QString, QString>> spoken;
};

// The preference windows as the application shows them, over empty preferences (under the test
// harness, so nothing is written).
class PreferenceWindowsTest : public testing::Test {
protected:
    // folder is declared before delegate, so the temporary directory exists when its path is
    // handed to the delegate; reordering the members would pass the path of a QTemporaryDir not
    // yet constructed.
    PreferenceWindowsTest()
        : delegate(PreferencesFiles::inFolder(folder.path()))
    {
        // The scrollback length lives in QSettings, which persists between tests, so it is cleared
        // both before and after each test; otherwise one test's choice would become the next
        // test's starting value.
        forgetScrollbackLength();
    }

    void TearDown() override
    {
        // Closing every window makes WA_DeleteOnClose windows, such as those from speechWindow,
        // schedule their deletion; sending the posted DeferredDelete events then destroys them
        // while the delegate and speaker they point at still exist.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forgetScrollbackLength();
    }

    // The desktop settings outlive a test (in the test location, not the user's).
    static void forgetScrollbackLength() { QSettings().remove(u"output/scrollbackLines"_s); }

    // The preferences held by the delegate's context, which the windows read and edit.
    AppPreferences& prefs() { return delegate.context().prefs(); }

    // A speech window on voices of the test's choosing, with the application's menus and history.
    ApplicationWindow& speechWindow(QStringList voices)
    {
        // The voice lister counts each call in voiceReads and returns the test's list; it captures
        // this, so the window must be gone before the fixture is, which TearDown's close and
        // deferred delete bring about.
        auto content =
            std::make_unique<SpeechPrefsViewController>(SpeechPrefsAudio{[this, voices] {
                                                                             ++voiceReads;
                                                                             return voices;
                                                                         },
                                                                         &speaker});
        // The controller edits the same application preferences store as the delegate's own
        // windows, so prefs() sees its changes.
        content->setStore(&delegate.context().appPrefsStore());
        // The window is given the delegate's main menu and undo manager, so the Edit menu's Undo
        // in this window undoes the speech changes made in it.
        auto* window = new ApplicationWindow({u"Speech Preferences"_s, u"SpeechTestFrame"_s},
                                             std::move(content), delegate.mainMenu(),
                                             delegate.context().undoManager());
        // The window deletes itself when TearDown closes it, so the returned reference is valid
        // only until then.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // Throws rather than asserting, because gtest's ASSERT macros can only be used in
        // functions that return void.
        if (!QTest::qWaitForWindowExposed(window, patienceMs))
            throw std::runtime_error("the speech window did not show");
        return *window;
    }

    // Fails the test if the Edit menu has no such item or the item is disabled, so an empty undo
    // history shows up as a failure instead of a silent no-op. A failed ASSERT here leaves only
    // this helper; the calling test goes on, and its later checks report the consequence.
    void chooseFromMenu(QMainWindow& window, const QString& prefix)
    {
        QAction* item = menuItem(window, u"Edit"_s, prefix);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }

    QTemporaryDir folder;
    AppDelegate delegate;
    RecordingSpeaker speaker;
    // Number of times the voice lister of a window from speechWindow has been called.
    int voiceReads = 0;
};

// Clicking the box clears the flag. Undo then restores both the flag and the check mark, so the
// box follows the preferences rather than only its own state.
TEST_F(PreferenceWindowsTest, StartupPickerBoxUndoesAndRedoesInTheSharedHistory)
{
    ApplicationWindow& window = delegate.showAppPreferences();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    EXPECT_EQ(window.windowTitle(), u"Preferences"_s);
    auto& box = control<QCheckBox>(window, u"showStartupPicker"_s);
    // Fresh preferences have the picker on, and the click below depends on that.
    ASSERT_TRUE(box.isChecked());

    box.click();
    EXPECT_FALSE(prefs().flags().contains(PrefsFlags::startupPicker));
    EXPECT_EQ(delegate.context().undoManager().undoMenuItemTitle(),
              u"Undo Toggle Show World Picker at Startup"_s);

    chooseFromMenu(window, u"Undo"_s);
    EXPECT_TRUE(prefs().flags().contains(PrefsFlags::startupPicker));
    EXPECT_TRUE(box.isChecked());

    chooseFromMenu(window, u"Redo"_s);
    EXPECT_FALSE(prefs().flags().contains(PrefsFlags::startupPicker));
    EXPECT_FALSE(box.isChecked());
}

// The slider covers 10 to 25, and each Right press moves it one step.
TEST_F(PreferenceWindowsTest, SpeechRateUndoesAndRedoesOneStepPerKeyPress)
{
    prefs().setContinuousSpeechRate(10);
    ApplicationWindow& window = delegate.showSpeechPreferences();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    EXPECT_EQ(window.windowTitle(), u"Speech Preferences"_s);
    auto& rate = control<QSlider>(window, u"rate"_s);
    EXPECT_EQ(rate.minimum(), 10);
    EXPECT_EQ(rate.maximum(), 25);

    rate.setFocus();
    // A player's key presses come in turns of the event loop apart, each an undo step of its own.
    QTest::keyClick(&rate, Qt::Key_Right);
    QCoreApplication::processEvents();
    QTest::keyClick(&rate, Qt::Key_Right);
    QCoreApplication::processEvents();
    // Two single steps from 10 give 12. The undos that follow go 12 to 11 to 10, and the redo goes
    // back to 11, one undo step per key press.
    EXPECT_EQ(prefs().continuousSpeechRate(), 12);
    EXPECT_EQ(delegate.context().undoManager().undoMenuItemTitle(), u"Undo Change Speech Rate"_s);

    chooseFromMenu(window, u"Undo"_s);
    EXPECT_EQ(prefs().continuousSpeechRate(), 11);
    EXPECT_EQ(rate.value(), 11);
    chooseFromMenu(window, u"Undo"_s);
    EXPECT_EQ(rate.value(), 10);
    chooseFromMenu(window, u"Redo"_s);
    EXPECT_EQ(prefs().continuousSpeechRate(), 11);
    EXPECT_EQ(rate.value(), 11);
}

// While the slider is held down, the positions 12, 15 and 18 never reach the preferences. Only the
// release commits 18, so a single undo returns to 10 and leaves nothing more to undo.
TEST_F(PreferenceWindowsTest, ADragOfTheRateIsOneUndoStep)
{
    prefs().setContinuousSpeechRate(10);
    ApplicationWindow& window = delegate.showSpeechPreferences();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    auto& rate = control<QSlider>(window, u"rate"_s);

    rate.setSliderDown(true);
    for (const int position : {12, 15, 18}) {
        rate.setSliderPosition(position);
        QCoreApplication::processEvents();
        EXPECT_EQ(prefs().continuousSpeechRate(), 10) << "moved to " << position;
    }
    rate.setSliderDown(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs().continuousSpeechRate(), 18);
    // The value label shows the committed rate.
    EXPECT_EQ(control<QLabel>(window, u"rateValue"_s).text(), u"18"_s);

    chooseFromMenu(window, u"Undo"_s);
    EXPECT_EQ(prefs().continuousSpeechRate(), 10);
    EXPECT_FALSE(delegate.context().undoManager().canUndo());
}

// 40 is outside the 10 to 25 range the slider has when the rate is 10. The test expects the slider
// to report 40, the stored rate to stay unclamped, and opening the window to record nothing for
// undo.
TEST_F(PreferenceWindowsTest, AnOutsideRateIsShownAsItIs)
{
    prefs().setContinuousSpeechRate(40);
    ApplicationWindow& window = delegate.showSpeechPreferences();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    EXPECT_EQ(control<QSlider>(window, u"rate"_s).value(), 40);
    EXPECT_EQ(prefs().continuousSpeechRate(), 40);
    EXPECT_FALSE(delegate.context().undoManager().canUndo());
}

// A stored voice that is not in the list shows the first listed voice, and the sample button
// speaks with the voice shown, not the stored name.
TEST_F(PreferenceWindowsTest, AnUnknownVoiceShowsTheFirstAndTheSampleIsSaidWithIt)
{
    prefs().setContinuousSpeechVoice(u"gone"_s);
    ApplicationWindow& window = speechWindow({u"alan"_s, u"bdl"_s});
    auto& voices = control<QComboBox>(window, u"voiceIndex"_s);
    EXPECT_EQ(voices.currentText(), u"alan"_s);
    EXPECT_TRUE(voices.isEnabled());
    EXPECT_FALSE(control<QLabel>(window, u"noVoiceLine"_s).isVisible());

    control<QPushButton>(window, u"speakerButton"_s).click();
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken.front(),
              std::pair(u"The rain falls mainly in the plain."_s, u"alan"_s));

    // Choosing one: the voices are asked again for the new state.
    const int readsBefore = voiceReads;
    // setCurrentIndex alone does not emit activated, which QComboBox sends only for a user's
    // choice, so the test emits it by hand to stand for the pick.
    voices.setCurrentIndex(1);
    emit voices.activated(1);
    EXPECT_EQ(prefs().continuousSpeechVoice(), u"bdl"_s);
    EXPECT_GT(voiceReads, readsBefore);
    EXPECT_EQ(delegate.context().undoManager().undoMenuItemTitle(), u"Undo Change Speech Voice"_s);
    chooseFromMenu(window, u"Undo"_s);
    EXPECT_EQ(prefs().continuousSpeechVoice(), u"gone"_s);
    // Undo restores the stored name "gone", and the popup falls back to the first voice again, as
    // it did on opening.
    EXPECT_EQ(voices.currentText(), u"alan"_s);
}

// An empty voice list turns off the popup and the sample button and shows the explanatory line,
// while the continuous speech box stays usable.
TEST_F(PreferenceWindowsTest, WithoutAnEnglishVoiceThePopUpAndSpeakerAreOffWithALineSayingWhy)
{
    ApplicationWindow& window = speechWindow({});
    EXPECT_FALSE(control<QComboBox>(window, u"voiceIndex"_s).isEnabled());
    EXPECT_FALSE(control<QPushButton>(window, u"speakerButton"_s).isEnabled());
    EXPECT_TRUE(control<QLabel>(window, u"noVoiceLine"_s).isVisible());
    EXPECT_TRUE(control<QCheckBox>(window, u"enabled"_s).isEnabled());
}

// The box starts unchecked in fresh preferences; one click turns continuous speech on, and undo
// turns it off and clears the mark.
TEST_F(PreferenceWindowsTest, ContinuousSpeechBoxTogglesUndoably)
{
    ApplicationWindow& window = speechWindow({u"alan"_s});
    auto& enabled = control<QCheckBox>(window, u"enabled"_s);
    enabled.click();
    EXPECT_TRUE(prefs().continuousSpeechEnabled());
    EXPECT_EQ(delegate.context().undoManager().undoMenuItemTitle(),
              u"Undo Toggle Continuous Speech"_s);
    chooseFromMenu(window, u"Undo"_s);
    EXPECT_FALSE(prefs().continuousSpeechEnabled());
    EXPECT_FALSE(enabled.isChecked());
}

// Each helper returns the offending controls, so a failure lists them: controls the keyboard can
// reach that have no accessible name, and access keys claimed by more than one control.
TEST_F(PreferenceWindowsTest, EveryControlIsNamedAndEachAccessKeyAnswersOneThing)
{
    ApplicationWindow& app = delegate.showAppPreferences();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app, patienceMs));
    EXPECT_EQ(focusableWithoutAccessibleName(app), QStringList());
    EXPECT_EQ(mnemonicClashes(app), QStringList());

    ApplicationWindow& speech = speechWindow({u"alan"_s, u"bdl"_s});
    EXPECT_EQ(focusableWithoutAccessibleName(speech), QStringList());
    EXPECT_EQ(mnemonicClashes(speech), QStringList());
}

TEST_F(PreferenceWindowsTest, TheScrollbackLengthChosenGoesToSessionWindowsOpenedAfter)
{
    ApplicationWindow& window = delegate.showAppPreferences();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patienceMs));
    auto& lines = control<QSpinBox>(window, u"scrollbackLines"_s);
    EXPECT_EQ(lines.value(), OutputBatch::defaultScrollbackLines);

    // setValue changes the value as a program would, with no key press; the new length is still
    // expected to reach later windows.
    lines.setValue(500);

    auto world = std::make_shared<World>();
    // Port 1 on the loopback address gives the document something to open; only the new window's
    // scrollback length is checked, not its connection.
    world->setHost(u"127.0.0.1"_s);
    world->setPort(1);
    delegate.documentController().openUntitled(world);
    ASSERT_EQ(delegate.documents().size(), 1u);
    EXPECT_EQ(delegate.documents()
                  .front()
                  ->window()
                  .sessionViewController()
                  .outputViewController()
                  .scrollbackLines(),
              500);
    // Nothing of the preferences file's: the length is not undoable there.
    EXPECT_FALSE(delegate.context().undoManager().canUndo());
}

} // namespace
