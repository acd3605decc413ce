/*
 * Drives the trigger pane through a store with undo middleware and checks what a player's gestures
 * do to the shown trigger, how many undo steps they leave and what the controls show. PaneFixture
 * builds the undo manager, the store, a recording audio player and the pane, then shows the pane.
 * Tests load triggers and a selection with showTriggers, pick a page, find controls by object name
 * and act on them with QTest. undoSteps counts steps by undoing everything and then redoing
 * everything. Tables of cases build a fresh fixture for each case, so no case sees another's undo
 * history.
 */
#include "AccessibleNames.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "TriggerFixtures.h"
#include "reactions/speech/AudioCuePlayer.h"
#include "state/ReactionsAction.h"
#include "state/UndoManager.h"
#include "state/UndoMiddleware.h"
#include "views/eventsWindow/ColorWell.h"
#include "views/eventsWindow/TriggerAppearanceViewController.h"
#include "views/eventsWindow/TriggerAudioCueViewController.h"
#include "views/eventsWindow/TriggerMatchingViewController.h"
#include "views/eventsWindow/TriggerReplyViewController.h"
#include "views/eventsWindow/TriggerViewController.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using triggerFixtures::makeTrigger;

namespace {

// Takes the audio player's place so that the speaker button's request can be compared without
// making a sound; each call is appended in order.
class RecordingPlayer : public AudioCuePlayer {
public:
    // One recorded request; the defaulted equality lets a whole vector of calls be compared in one
    // EXPECT_EQ.
    struct Call {
        AudioCue cue;
        bool muteSound;
        bool muteSpeaking;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // Records instead of playing; both flags are kept as passed, so a test can check that a cue
    // was played unmuted.
    void playAudioCue(const AudioCue& cue, bool muteSound, bool muteSpeaking) override
    {
        calls.push_back({cue, muteSound, muteSpeaking});
    }

    std::vector<Call> calls;
};

// The sound names given to every pane here; choosing the sound radio is expected to pick the
// first, "Click".
const QStringList soundNames{u"Click"_s, u"Glass"_s, u"Pop"_s};

// A trigger pane on a store with undo, as an events window has it, shown on screen.
class PaneFixture {
public:
    // Members are built in declaration order, so undoManager exists before the middleware's lambda
    // can return its address, and player exists before the pane gets &player; the voices list is
    // copied into its lambda, so each call returns the list given here.
    explicit PaneFixture(QStringList voices = {u"Alex"_s, u"Fred"_s})
        : store(reactionsReducer,
                {undoMiddleware<ReactionsState, ReactionsAction, UndoableReactionsStateAdapter>(
                    [this] { return &undoManager; })})
        , pane(EventsAudio{soundNames, [voices] { return voices; }, &player})
    {
        // The pane is given a fixed size and shown because editingControls skips hidden widgets
        // and several tests send real key events to its controls.
        store.initialDispatch();
        pane.setStore(&store);
        pane.resize(600, 500);
        pane.show();
    }

    // The list and its selection, as the list beside the pane sets them; no undo step.
    void showTriggers(std::vector<std::shared_ptr<Trigger>> triggers,
                      std::optional<int> selection = 0)
    {
        // Plain dispatches, not gestures; the first test expects showing a record this way to
        // leave no undo step.
        store.dispatch(SetTriggersAction{std::move(triggers)});
        store.dispatch(SelectTriggerAction{selection});
    }

    // Choosing the page through the tab widget named "subPanes" makes only that page's controls
    // visible.
    void showPage(QWidget& page) { control<QTabWidget>("subPanes").setCurrentWidget(&page); }

    template <typename Control>
    Control& control(const char* objectName)
    {
        // Searches every descendant of the pane; a missing name throws with the name instead of
        // handing back a null reference.
        auto* found = pane.findChild<Control*>(QString::fromLatin1(objectName));
        if (!found)
            throw std::runtime_error(std::string("no control ") + objectName);
        return *found;
    }

    // What the player can take back, one entry per step, after the gesture's turn has ended.
    int undoSteps()
    {
        // The turn is ended first, so edits made during the gesture's turn are counted as the
        // steps they end up as.
        endEventLoopTurn();
        int steps = 0;
        // Undoing to the start and redoing to the end leaves the store as it was, so a test can
        // still check the record after counting; steps made before the gesture count too, which is
        // why each case starts from a fresh fixture.
        while (undoManager.canUndo()) {
            undoManager.undo();
            ++steps;
        }
        while (undoManager.canRedo())
            undoManager.redo();
        return steps;
    }

    UndoManager undoManager;
    ReactionsStore store;
    RecordingPlayer player;
    TriggerViewController pane;
};

// The four pages of the pane, for tests that repeat a check on each.
std::vector<QWidget*> pages(TriggerViewController& pane)
{
    return {&pane.appearanceViewController(), &pane.audioCueViewController(),
            &pane.matchingViewController(), &pane.replyViewController()};
}

// The controls that edit the trigger (the page tabs only choose a page), by object name, with
// " (on)" after an enabled one and " 'text'" after a field that shows text.
QStringList editingControls(QWidget& pane)
{
    QStringList found;
    for (QWidget* widget : pane.findChildren<QWidget*>()) {
        // Hidden widgets are skipped, so only the shown page's controls are listed; children of a
        // QTabBar, such as its scroll buttons, are skipped as well.
        if (!widget->isVisible() || qobject_cast<QTabBar*>(widget->parentWidget()))
            continue;
        // Only buttons, pop-ups and line edits are listed; an enabled name field showing "orc"
        // gives "name (on) 'orc'".
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QComboBox*>(widget) &&
            !qobject_cast<QLineEdit*>(widget))
            continue;
        QString entry = widget->objectName();
        if (widget->isEnabled())
            entry += u" (on)"_s;
        // An empty field adds no quote, so a quote character anywhere in an entry means some field
        // still shows text.
        if (auto* field = qobject_cast<QLineEdit*>(widget); field && !field->text().isEmpty())
            entry += u" '"_s + field->text() + u"'"_s;
        found << entry;
    }
    return found;
}

TEST(TriggerPane, ShowsNoRecordAndDisablesEverythingWithoutAValidSelection)
{
    // Each case takes away a valid record in a different way while a full record is shown; with
    // one trigger in the list, selection 1 is past its end.
    struct Case {
        const char* name;
        bool store;
        std::optional<int> selection;
    };
    const Case cases[] = {
        {"no store", false, 0},
        {"no selection", true, std::nullopt},
        {"a selection beyond the list", true, 1},
        {"a negative selection", true, -1},
    };
    for (const Case& testCase : cases) {
        PaneFixture fixture;
        fixture.showTriggers({makeTrigger(u"orc"_s, {.reply = u"flee"_s,
                                                     .say = u"run"_s,
                                                     .substitution = u"monster"_s,
                                                     .wordEnding = u"s"_s})},
                             0);
        for (QWidget* page : pages(fixture.pane)) {
            fixture.showPage(*page);
            // The record was on show, text and all: the pane must let go of it.
            if (!testCase.store)
                fixture.pane.setStore(nullptr);
            else
                fixture.store.dispatch(SelectTriggerAction{testCase.selection});
            // On whichever page is shown, any control still enabled or still showing text fails
            // the case.
            for (const QString& control : editingControls(fixture.pane))
                EXPECT_FALSE(control.contains(u" (on)"_s) || control.contains(u'\''))
                    << testCase.name << ": " << control.toStdString();
            // The store is given back so that the next page starts with the record shown again.
            if (!testCase.store)
                fixture.pane.setStore(&fixture.store);
            // Selecting the trigger again must bring the record back, with the name field enabled.
            fixture.store.dispatch(SelectTriggerAction{0});
            EXPECT_TRUE(editingControls(fixture.pane).contains(u"name (on) 'orc'"_s))
                << testCase.name;
        }
        EXPECT_EQ(fixture.undoSteps(), 0) << testCase.name << ": showing is not editing";
    }
}

TEST(TriggerPane, ShowsTheTypeAndRestylesOnlyOutput)
{
    struct Case {
        TrigType type;
        int typeIndex;
        bool appearanceEnabled;
    };
    // The type pop-up shows output at index 0 and input at index 1; the appearance controls are
    // enabled only for output triggers.
    for (const Case& testCase :
         {Case{TrigType::output, 0, true}, Case{TrigType::input, 1, false}}) {
        PaneFixture fixture;
        fixture.showPage(fixture.pane.appearanceViewController());
        fixture.showTriggers({makeTrigger(u"orc"_s, {.type = testCase.type})});
        EXPECT_EQ(fixture.control<QComboBox>("typeIndex").currentIndex(), testCase.typeIndex);
        for (const char* control : {"gagRadio", "dontAlterRadio", "changeRadio", "bold"})
            EXPECT_EQ(fixture.control<QAbstractButton>(control).isEnabled(),
                      testCase.appearanceEnabled)
                << control;
    }
}

TEST(TriggerPane, ChoosingSoundOrSpeechAlsoChoosesTheFirstSoundOrVoice)
{
    struct Case {
        const char* radio;
        QStringList voices;
        TrigAudioType audioType;
        std::optional<QString> sound;
        std::optional<QString> voice;
    };
    // The last case has no voices at all, so choosing speech leaves the voice unset rather than
    // choosing one.
    const Case cases[] = {
        {"soundRadio", {u"Alex"_s}, TrigAudioType::sound, u"Click"_s, std::nullopt},
        {"speakEventRadio",
         {u"Alex"_s, u"Fred"_s},
         TrigAudioType::speakEvent,
         std::nullopt,
         u"Alex"_s},
        {"sayTextRadio", {u"Fred"_s}, TrigAudioType::sayText, std::nullopt, u"Fred"_s},
        {"sayTextRadio", {}, TrigAudioType::sayText, std::nullopt, std::nullopt},
    };
    for (const Case& testCase : cases) {
        PaneFixture fixture(testCase.voices);
        fixture.showPage(fixture.pane.audioCueViewController());
        const auto trigger = makeTrigger(u"orc"_s);
        fixture.showTriggers({trigger});
        // A click both checks the radio and edits the record; the test expects that edit, with its
        // sound or voice, to make exactly one undo step.
        fixture.control<QRadioButton>(testCase.radio).click();
        EXPECT_EQ(trigger->audioType(), testCase.audioType) << testCase.radio;
        EXPECT_EQ(trigger->sound(), testCase.sound) << testCase.radio;
        EXPECT_EQ(trigger->voice(), testCase.voice) << testCase.radio;
        EXPECT_EQ(fixture.undoSteps(), 1) << testCase.radio;
    }
}

TEST(TriggerPane, TheVoicesAreAskedForAgainForEveryTriggerShown)
{
    // The page is built on its own, on a store without undo and with no player, and its voices
    // provider reads this shared list each time it is called.
    auto voices = std::make_shared<QStringList>(QStringList{u"Alex"_s});
    ReactionsStore store(reactionsReducer);
    store.initialDispatch();
    TriggerAudioCueViewController page(
        EventsAudio{soundNames, [voices] { return *voices; }, nullptr});
    page.setStore(&store);
    page.show();
    store.dispatch(SetTriggersAction{
        {makeTrigger(u"orc"_s, {.audioType = TrigAudioType::sayText, .voice = u"Alex"_s})}});
    store.dispatch(SelectTriggerAction{0});

    *voices = {u"Fred"_s, u"Alex"_s};
    store.dispatch(SelectTriggerAction{0});
    const auto& popUp = *page.findChild<QComboBox*>(u"voiceIndex"_s);
    EXPECT_EQ(popUp.count(), 2);
    EXPECT_EQ(popUp.currentText(), u"Alex"_s);
}

TEST(TriggerPane, AChoiceInAPopUpIsOneEditAndTheSameChoiceNone)
{
    struct Case {
        const char* popUp;
        Qt::Key key;
        std::function<bool(const Trigger&)> changed;
        int undoSteps;
    };
    // From the first two cases, the default specifier sits in the pop-up between startsWith
    // (above) and useRegex (below).
    const Case cases[] = {
        {"specifierIndex", Qt::Key_Down,
         [](const Trigger& trigger) { return trigger.specifier() == TrigSpecifier::useRegex; }, 1},
        {"specifierIndex", Qt::Key_Up,
         [](const Trigger& trigger) { return trigger.specifier() == TrigSpecifier::startsWith; },
         1},
        {"typeIndex", Qt::Key_Down,
         [](const Trigger& trigger) { return trigger.type() == TrigType::input; }, 1},
        // Already the first entry: the pop-up stays, and nothing is sent.
        {"typeIndex", Qt::Key_Up,
         [](const Trigger& trigger) { return trigger.type() == TrigType::output; }, 0},
    };
    for (const Case& testCase : cases) {
        PaneFixture fixture;
        const auto trigger = makeTrigger(u"orc"_s);
        fixture.showTriggers({trigger});
        // An arrow key on a pop-up that has focus moves its current entry by one, with no list
        // opened.
        QTest::keyClick(&fixture.control<QComboBox>(testCase.popUp), testCase.key);
        EXPECT_TRUE(testCase.changed(*trigger)) << testCase.popUp;
        EXPECT_EQ(fixture.undoSteps(), testCase.undoSteps) << testCase.popUp;
    }
}

TEST(TriggerPane, TheSpeakerButtonPlaysTheTriggersCueUnmuted)
{
    PaneFixture fixture;
    fixture.showPage(fixture.pane.audioCueViewController());
    fixture.showTriggers({makeTrigger(
        u"orc"_s, {.audioType = TrigAudioType::sayText, .say = u"run"_s, .voice = u"Fred"_s})});
    fixture.control<QPushButton>("speakerButton").click();
    // The expected cue holds the trigger's audio type, its name, its say text and its voice; both
    // mute flags are expected false.
    const AudioCue expected{TrigAudioType::sayText, u"orc"_s, QString(),
                            std::nullopt,           u"run"_s, u"Fred"_s};
    EXPECT_EQ(fixture.player.calls, (std::vector<RecordingPlayer::Call>{{expected, false, false}}));
}

TEST(TriggerPane, AFaceBoxFlipsItsWord)
{
    PaneFixture fixture;
    fixture.showPage(fixture.pane.appearanceViewController());
    const auto trigger = makeTrigger(u"orc"_s);
    fixture.showTriggers({trigger});
    auto& bold = fixture.control<QCheckBox>("bold");

    // A trigger with no style gets one holding only the bold face.
    bold.click();
    ASSERT_TRUE(trigger->style());
    EXPECT_EQ(trigger->style()->face(), TrigFace{TrigFace::bold});
    EXPECT_TRUE(bold.isChecked());
    // Ending the turn between clicks keeps each click a separate undo step, so the undo below
    // reverts only the second click.
    endEventLoopTurn();
    bold.click();
    // After bold is taken away the face may be absent, so absent and empty are treated alike.
    EXPECT_EQ(trigger->style()->face().value_or(TrigFace{}), TrigFace{});
    EXPECT_FALSE(bold.isChecked());

    // The box follows the record, not its own clicks.
    endEventLoopTurn();
    fixture.undoManager.undo();
    EXPECT_TRUE(bold.isChecked());
}

TEST(TriggerPane, TheColourWellsShowTheUsualColoursWhileTheStyleHasNone)
{
    struct Case {
        const char* name;
        std::optional<TrigTextStyle> style;
        QColor fore;
        QColor back;
    };
    // Faces that turn the colour wells on, with no colours of their own.
    const TrigFace colours{TrigFace::foreColor, TrigFace::backColor};
    const Case cases[] = {
        {"no style", std::nullopt, Qt::white, Qt::black},
        {"a face alone", TrigTextStyle(colours, std::nullopt, std::nullopt), Qt::white, Qt::black},
        {"colours", TrigTextStyle(colours, Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)), Qt::red,
         Qt::blue},
    };
    for (const Case& testCase : cases) {
        PaneFixture fixture;
        fixture.showPage(fixture.pane.appearanceViewController());
        fixture.showTriggers({makeTrigger(u"orc"_s, {.style = testCase.style})});
        EXPECT_EQ(fixture.control<ColorWell>("foreColorWell").color(), testCase.fore)
            << testCase.name;
        EXPECT_EQ(fixture.control<ColorWell>("backColorWell").color(), testCase.back)
            << testCase.name;
    }
}

TEST(TriggerPane, AVisitToTheColourDialogIsOneEditWhenAccepted)
{
    struct Case {
        const char* name;
        bool accept;
        std::optional<Color> foreColor;
        int undoSteps;
    };
    const Case cases[] = {
        {"accepted", true, Color::rgb(0, 1, 0), 1},
        {"cancelled", false, std::nullopt, 0},
    };
    for (const Case& testCase : cases) {
        PaneFixture fixture;
        fixture.showPage(fixture.pane.appearanceViewController());
        const auto trigger = makeTrigger(
            u"orc"_s,
            {.style = TrigTextStyle(TrigFace{TrigFace::foreColor}, std::nullopt, std::nullopt)});
        fixture.showTriggers({trigger});
        auto& well = fixture.control<ColorWell>("foreColorWell");
        // The well is enabled only because the style's face holds foreColor; a disabled well would
        // ignore the click.
        ASSERT_TRUE(well.isEnabled()) << testCase.name;

        well.click();
        // The dialog opened by the click is a child of the well named "colorDialog".
        QColorDialog* dialog = well.findChild<QColorDialog*>(u"colorDialog"_s);
        ASSERT_NE(dialog, nullptr) << testCase.name;
        // The player browses for a while before deciding.
        for (const QColor browsed : {QColor(Qt::red), QColor(Qt::yellow), QColor(Qt::green)}) {
            dialog->setCurrentColor(browsed);
            endEventLoopTurn();
        }
        // Accepting keeps the last colour browsed, green, as a single step; cancelling leaves
        // foreColor unset, as it was before the visit, with no step.
        if (testCase.accept)
            dialog->accept();
        else
            dialog->reject();

        EXPECT_EQ(trigger->style()->foreColor(), testCase.foreColor) << testCase.name;
        EXPECT_EQ(fixture.undoSteps(), testCase.undoSteps) << testCase.name;
    }
}

TEST(TriggerPane, ATypedPatternIsOneEditOfTheTriggerItWasTypedFor)
{
    struct Case {
        const char* name;
        std::function<void(PaneFixture&, QLineEdit&)> gesture;
        QString firstName;
        QString shown;
        int undoSteps;
    };
    const Case cases[] = {
        {"typed and Return",
         [](PaneFixture&, QLineEdit& field) {
             QTest::keyClicks(&field, u"s"_s);
             QTest::keyClick(&field, Qt::Key_Return);
         },
         u"orcs"_s, u"orcs"_s, 1},
        {"Escape",
         [](PaneFixture&, QLineEdit& field) {
             QTest::keyClicks(&field, u"s"_s);
             QTest::keyClick(&field, Qt::Key_Escape);
             QTest::keyClick(&field, Qt::Key_Return);
         },
         u"orc"_s, u"orc"_s, 0},
        {"Return on an unchanged pattern",
         [](PaneFixture&, QLineEdit& field) { QTest::keyClick(&field, Qt::Key_Return); }, u"orc"_s,
         u"orc"_s, 0},
        {"the selection moves while typing",
         [](PaneFixture& fixture, QLineEdit& field) {
             QTest::keyClicks(&field, u"s"_s);
             // The typed text goes to the trigger it was typed for, "orc", while the field now
             // shows "troll".
             fixture.store.dispatch(SelectTriggerAction{1});
         },
         u"orcs"_s, u"troll"_s, 1},
        {"the pane closes while typing",
         [](PaneFixture& fixture, QLineEdit& field) {
             QTest::keyClicks(&field, u"s"_s);
             // Hiding the pane must commit the typing, just as Return does.
             fixture.pane.hide();
         },
         u"orcs"_s, u"orcs"_s, 1},
    };
    for (const Case& testCase : cases) {
        PaneFixture fixture;
        const auto first = makeTrigger(u"orc"_s);
        fixture.showTriggers({first, makeTrigger(u"troll"_s)});
        auto& field = fixture.control<QLineEdit>("name");
        // The cursor moves to the end, so the typed "s" turns "orc" into "orcs".
        field.end(false);

        testCase.gesture(fixture, field);
        EXPECT_EQ(first->name(), testCase.firstName) << testCase.name;
        EXPECT_EQ(field.text(), testCase.shown) << testCase.name;
        EXPECT_EQ(fixture.undoSteps(), testCase.undoSteps) << testCase.name;
    }
}

TEST(TriggerPane, ArrowKeysChooseInARadioGroup)
{
    PaneFixture fixture;
    fixture.showPage(fixture.pane.matchingViewController());
    const auto trigger = makeTrigger(u"orc"_s);
    fixture.showTriggers({trigger});
    // Key events only reach the focused radio button once the window is active.
    fixture.pane.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fixture.pane));
    auto& exactly = fixture.control<QRadioButton>("matchExactlyRadio");
    exactly.setFocus();

    // Right arrow moves from "match exactly" to "match whole line", checks it and makes one edit.
    QTest::keyClick(&exactly, Qt::Key_Right);
    EXPECT_EQ(trigger->matching(), TrigMatching::wholeLine);
    EXPECT_TRUE(fixture.control<QRadioButton>("matchWholeLineRadio").isChecked());
    EXPECT_EQ(fixture.undoSteps(), 1);
}

TEST(TriggerPane, EveryControlHasAnAccessibleName)
{
    PaneFixture fixture;
    // Audio, matching and colour settings are set away from their defaults, so the controls those
    // settings bring into use are checked as well.
    fixture.showTriggers({makeTrigger(
        u"orc"_s, {.audioType = TrigAudioType::sayText,
                   .matching = TrigMatching::wholeWord,
                   .style = TrigTextStyle(TrigFace{TrigFace::foreColor, TrigFace::backColor},
                                          std::nullopt, std::nullopt)})});
    for (QWidget* page : pages(fixture.pane)) {
        fixture.showPage(*page);
        EXPECT_EQ(focusableWithoutAccessibleName(fixture.pane), QStringList())
            << page->metaObject()->className();
    }
}

} // namespace
