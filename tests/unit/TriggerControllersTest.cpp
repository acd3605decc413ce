/*
 * Tests the five binding objects of the trigger pane, which read one shared trigger and turn
 * writes into actions dispatched to a reactions store. RecordingStore's middleware keeps the undo
 * name of each trigger action. Each write case compares those names, in order, and compares the
 * stored trigger with a second one edited directly through its setters. Read cases check what the
 * bindings show for given fields. The disabled cases check that without a store or a trigger the
 * enabling queries are false and the writes change nothing.
 */
#include "QtPrinters.h"
#include "TriggerFixtures.h"
#include "state/TriggerAppearanceController.h"
#include "state/TriggerAudioCueController.h"
#include "state/TriggerController.h"
#include "state/TriggerMatchingController.h"
#include "state/TriggerReplyController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;
using triggerFixtures::makeTrigger;

namespace {

// A reactions store that keeps the undo name of every trigger edit that reaches it.
class RecordingStore {
public:
    // The one middleware sees each action before the reducer. It appends the undo name of a
    // TriggerAction and then always calls next, so recording never holds an edit back.
    RecordingStore()
        : store(reactionsReducer, {[this](auto, auto, ReactionsStore::Dispatch next) {
                    return [this, next](const ReactionsAction& action) {
                        // SetTriggersAction passes through unrecorded, which is why putting the
                        // trigger in the store adds nothing to undoNames in the write tests.
                        if (const auto* edit = std::get_if<TriggerAction>(&action))
                            undoNames.append(edit->undoName());
                        next(action);
                    };
                }})
    {
        store.initialDispatch();
    }

    ReactionsStore store;
    QStringList undoNames;
};

// The lists the audio binding shows, and the indexes in the cases count into them: sound index 2
// is Pop and voice index 1 is Fred. A choice that needs a default takes Click or Alex.
const QStringList soundNames{u"Click"_s, u"Glass"_s, u"Pop"_s};
const QStringList voiceNames{u"Alex"_s, u"Fred"_s};

// One binding object of each kind on the same trigger and store, as the trigger pane makes them.
struct Bindings {
    // voices defaults to voiceNames; one test passes an empty list to speak with no voice
    // available.
    Bindings(const std::shared_ptr<Trigger>& trigger, ReactionsStore* store,
             const QStringList& voices = voiceNames)
        : main(trigger, store)
        , reply(trigger, store)
        , audio(trigger, store, soundNames, voices)
        , appearance(trigger, store)
        , matching(trigger, store)
    {}

    // All five are built on the same trigger pointer and store, so a write case can use any of
    // them on one trigger.
    TriggerController main;
    TriggerReplyController reply;
    TriggerAudioCueController audio;
    TriggerAppearanceController appearance;
    TriggerMatchingController matching;
};

// Sums up name, flag names, sound, voice and face, with '-' for any that is absent, so a failing
// write case prints both triggers in readable form.
QString describe(const Trigger& trigger)
{
    return trigger.name() + u" ["_s + trigger.flags().flagString() + u"] sound="_s +
           trigger.sound().value_or(u"-"_s) + u" voice="_s + trigger.voice().value_or(u"-"_s) +
           u" face="_s +
           (trigger.style() && trigger.style()->face() ? trigger.style()->face()->flagString()
                                                       : u"-"_s);
}

struct WriteCase {
    const char* label;
    // The fields that both the stored trigger and the expected one start from; a null expected
    // means the write must leave them unchanged.
    Trigger::Fields before;
    std::function<void(const Bindings&)> write;
    QStringList undoNames;                  // of the dispatched actions, in order
    std::function<void(Trigger&)> expected; // the edit the trigger should have had
};

void PrintTo(const WriteCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TriggerBindingWrite : public testing::TestWithParam<WriteCase> {};

// The trigger is placed in the store first. A second trigger with the same fields stays outside
// the store and gets the expected edit through its own setters, and the two must then agree field
// by field and in name.
TEST_P(TriggerBindingWrite, DispatchesTheEditUnderItsUndoName)
{
    const WriteCase& testCase = GetParam();
    RecordingStore recording;
    const auto trigger = makeTrigger(u"orc"_s, testCase.before);
    const auto expected = makeTrigger(u"orc"_s, testCase.before);
    recording.store.dispatch(SetTriggersAction{{trigger}});

    // The Bindings temporary lasts until the end of this statement, so every dispatch of the write
    // happens before the checks.
    testCase.write(Bindings(trigger, &recording.store));
    if (testCase.expected)
        testCase.expected(*expected);

    EXPECT_EQ(recording.undoNames, testCase.undoNames);
    EXPECT_EQ(trigger->fields(), expected->fields())
        << describe(*trigger).toStdString() << " instead of " << describe(*expected).toStdString();
    EXPECT_EQ(trigger->name(), expected->name());
}

// Starts from default Fields, so each constant below differs from newTrigger only in what its
// lambda sets.
Trigger::Fields withFlags(std::function<void(Trigger::Fields&)> change)
{
    Trigger::Fields fields;
    change(fields);
    return fields;
}

// newTrigger is the default Fields: the first read case shows it as activated, not case sensitive,
// at specifier index 1 and type index 0.
const Trigger::Fields newTrigger;
const Trigger::Fields disabled = withFlags([](auto& f) { f.enabled = false; });
const Trigger::Fields caseSensitive = withFlags([](auto& f) { f.caseSensitive = true; });
const Trigger::Fields echoing = withFlags([](auto& f) { f.echoReply = true; });
const Trigger::Fields substituting = withFlags([](auto& f) { f.useSubstitution = true; });
const Trigger::Fields withGlass = withFlags([](auto& f) { f.sound = u"Glass"_s; });
const Trigger::Fields withFred = withFlags([](auto& f) { f.voice = u"Fred"_s; });
const Trigger::Fields bold = withFlags([](auto& f) { f.style = triggerFixtures::boldStyle(); });

// Setting activated or the name dispatches even without a change, while case sensitivity, echo and
// use of substitution dispatch only when the value changes. Specifier indexes 0 and 2 give
// startsWith and useRegex, and an unknown index such as 5 falls back to startsWith. Sound index 3
// lies past the three sounds and dispatches nothing, as does a face key that is no face name.
// Flipping bold off leaves an empty face rather than no style.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerBindingWrite,
    testing::Values(
        // The trigger pane.
        WriteCase{"activated on an enabled trigger still dispatches",
                  newTrigger,
                  [](const Bindings& b) { b.main.setActivated(true); },
                  {u"Enable Trigger"_s},
                  nullptr},
        WriteCase{"activated off",
                  newTrigger,
                  [](const Bindings& b) { b.main.setActivated(false); },
                  {u"Disable Trigger"_s},
                  [](Trigger& t) { t.setEnabled(false); }},
        WriteCase{"activated on",
                  disabled,
                  [](const Bindings& b) { b.main.setActivated(true); },
                  {u"Enable Trigger"_s},
                  [](Trigger& t) { t.setEnabled(true); }},
        WriteCase{"the same case sensitivity dispatches nothing",
                  caseSensitive,
                  [](const Bindings& b) { b.main.setCaseSensitive(true); },
                  {},
                  nullptr},
        WriteCase{"another case sensitivity",
                  newTrigger,
                  [](const Bindings& b) { b.main.setCaseSensitive(true); },
                  {u"Change Trigger Case Sensitive"_s},
                  [](Trigger& t) { t.setCaseSensitive(true); }},
        WriteCase{"the same name still dispatches",
                  newTrigger,
                  [](const Bindings& b) { b.main.setName(u"orc"_s); },
                  {u"Rename Trigger"_s},
                  nullptr},
        WriteCase{"a new name",
                  newTrigger,
                  [](const Bindings& b) { b.main.setName(u"elf"_s); },
                  {u"Rename Trigger"_s},
                  [](Trigger& t) { t.setName(u"elf"_s); }},
        WriteCase{"specifier 0 starts with",
                  newTrigger,
                  [](const Bindings& b) { b.main.setSpecifierIndex(0); },
                  {u"Change Trigger Specifier"_s},
                  [](Trigger& t) { t.setSpecifier(TrigSpecifier::startsWith); }},
        WriteCase{"specifier 2 is a regular expression",
                  newTrigger,
                  [](const Bindings& b) { b.main.setSpecifierIndex(2); },
                  {u"Change Trigger Specifier"_s},
                  [](Trigger& t) { t.setSpecifier(TrigSpecifier::useRegex); }},
        WriteCase{"an unknown specifier index starts with",
                  newTrigger,
                  [](const Bindings& b) { b.main.setSpecifierIndex(5); },
                  {u"Change Trigger Specifier"_s},
                  [](Trigger& t) { t.setSpecifier(TrigSpecifier::startsWith); }},
        WriteCase{"type 1 is input, which gags",
                  newTrigger,
                  [](const Bindings& b) { b.main.setTypeIndex(1); },
                  {u"Change Trigger Type"_s},
                  [](Trigger& t) {
                      // Type index 1 changes two fields under one undo name: the type becomes
                      // input and the appearance gag.
                      t.setType(TrigType::input);
                      t.setAppearance(TrigAppearance::gag);
                  }},
        // The reply sub-pane.
        WriteCase{"the same echo dispatches nothing",
                  echoing,
                  [](const Bindings& b) { b.reply.setEchoOutput(true); },
                  {},
                  nullptr},
        WriteCase{"another echo",
                  echoing,
                  [](const Bindings& b) { b.reply.setEchoOutput(false); },
                  {u"Change Trigger Echo to Output"_s},
                  [](Trigger& t) { t.setEchoReply(false); }},
        WriteCase{"a reply",
                  newTrigger,
                  [](const Bindings& b) { b.reply.setReplyText(u"kill"_s); },
                  {u"Change Trigger Reply"_s},
                  [](Trigger& t) { t.setReply(u"kill"_s); }},
        // The matching sub-pane.
        WriteCase{"the same use of substitution dispatches nothing",
                  substituting,
                  [](const Bindings& b) { b.matching.setUseSubstitution(true); },
                  {},
                  nullptr},
        WriteCase{"another use of substitution",
                  newTrigger,
                  [](const Bindings& b) { b.matching.setUseSubstitution(true); },
                  {u"Change Trigger Use Substitution"_s},
                  [](Trigger& t) { t.setUseSubstitution(true); }},
        WriteCase{"a substitution",
                  newTrigger,
                  [](const Bindings& b) { b.matching.setSubstitution(u"goblin"_s); },
                  {u"Change Trigger Substitution"_s},
                  [](Trigger& t) { t.setSubstitution(u"goblin"_s); }},
        WriteCase{"a word ending",
                  newTrigger,
                  [](const Bindings& b) { b.matching.setWordEnding(u".,"_s); },
                  {u"Change Trigger Word Ending"_s},
                  [](Trigger& t) { t.setWordEnding(u".,"_s); }},
        WriteCase{"whole-word matching",
                  newTrigger,
                  [](const Bindings& b) { b.matching.chooseMatching(TrigMatching::wholeWord); },
                  {u"Change Trigger Matching"_s},
                  [](Trigger& t) { t.setMatching(TrigMatching::wholeWord); }},
        // The audio cue sub-pane.
        WriteCase{"sound without a sound takes the first of the list",
                  newTrigger,
                  [](const Bindings& b) { b.audio.chooseAudioType(TrigAudioType::sound); },
                  {u"Change Trigger Audio Type"_s, u"Change Trigger Sound"_s},
                  [](Trigger& t) {
                      // The new trigger has no sound, so choosing sound adds a second action
                      // setting Click, the first listed; a trigger that already has Glass keeps
                      // it, with no second action.
                      t.setAudioType(TrigAudioType::sound);
                      t.setSound(u"Click"_s);
                  }},
        WriteCase{"sound keeps the trigger's sound",
                  withGlass,
                  [](const Bindings& b) { b.audio.chooseAudioType(TrigAudioType::sound); },
                  {u"Change Trigger Audio Type"_s},
                  [](Trigger& t) { t.setAudioType(TrigAudioType::sound); }},
        WriteCase{"speaking the match without a voice takes the first voice",
                  newTrigger,
                  [](const Bindings& b) { b.audio.chooseAudioType(TrigAudioType::speakEvent); },
                  {u"Change Trigger Audio Type"_s, u"Change Trigger Voice"_s},
                  [](Trigger& t) {
                      // Likewise speakEvent with no voice adds a second action for Alex, the first
                      // voice, while sayText on a trigger with Fred keeps Fred; silent adds
                      // nothing.
                      t.setAudioType(TrigAudioType::speakEvent);
                      t.setVoice(u"Alex"_s);
                  }},
        WriteCase{"saying a text keeps the trigger's voice",
                  withFred,
                  [](const Bindings& b) { b.audio.chooseAudioType(TrigAudioType::sayText); },
                  {u"Change Trigger Audio Type"_s},
                  [](Trigger& t) { t.setAudioType(TrigAudioType::sayText); }},
        WriteCase{"silent chooses nothing else",
                  newTrigger,
                  [](const Bindings& b) { b.audio.chooseAudioType(TrigAudioType::silent); },
                  {u"Change Trigger Audio Type"_s},
                  nullptr},
        WriteCase{"a sound from the pop-up",
                  newTrigger,
                  [](const Bindings& b) { b.audio.setSoundIndex(2); },
                  {u"Change Trigger Sound"_s},
                  [](Trigger& t) { t.setSound(u"Pop"_s); }},
        WriteCase{"a sound index outside the list dispatches nothing",
                  newTrigger,
                  [](const Bindings& b) { b.audio.setSoundIndex(3); },
                  {},
                  nullptr},
        WriteCase{"a voice from the pop-up",
                  newTrigger,
                  [](const Bindings& b) { b.audio.setVoiceIndex(1); },
                  {u"Change Trigger Voice"_s},
                  [](Trigger& t) { t.setVoice(u"Fred"_s); }},
        WriteCase{"a text to say",
                  newTrigger,
                  [](const Bindings& b) { b.audio.setSayText(u"orc!"_s); },
                  {u"Change Trigger Spoken Text"_s},
                  [](Trigger& t) { t.setSay(u"orc!"_s); }},
        // The appearance sub-pane.
        WriteCase{"bold on a trigger without style is exactly bold",
                  newTrigger,
                  [](const Bindings& b) { b.appearance.flipFaceKey(u"bold"_s); },
                  {u"Change Trigger Face"_s},
                  [](Trigger& t) { t.setStyle(triggerFixtures::boldStyle()); }},
        WriteCase{"bold again takes bold away",
                  bold,
                  [](const Bindings& b) { b.appearance.flipFaceKey(u"bold"_s); },
                  {u"Change Trigger Face"_s},
                  [](Trigger& t) { t.setStyle(TrigTextStyle(TrigFace{}, {}, {})); }},
        WriteCase{"italic is added to bold",
                  bold,
                  [](const Bindings& b) { b.appearance.flipFaceKey(u"italic"_s); },
                  {u"Change Trigger Face"_s},
                  [](Trigger& t) {
                      // Flipping italic keeps the bold already in the face and adds italic; the
                      // colours stay absent.
                      t.setStyle(TrigTextStyle(TrigFace{TrigFace::bold, TrigFace::italic}, {}, {}));
                  }},
        WriteCase{"a key that is no face word dispatches nothing",
                  bold,
                  [](const Bindings& b) { b.appearance.flipFaceKey(u"shadow"_s); },
                  {},
                  nullptr},
        WriteCase{"a fore colour",
                  newTrigger,
                  [](const Bindings& b) { b.appearance.setForeColor(Color::rgb(1, 0, 0)); },
                  {u"Change Trigger Fore Color"_s},
                  [](Trigger& t) { t.setStyle(TrigTextStyle({}, Color::rgb(1, 0, 0), {})); }},
        WriteCase{"a back colour",
                  bold,
                  [](const Bindings& b) { b.appearance.setBackColor(Color::rgb(0, 0, 1)); },
                  {u"Change Trigger Back Color"_s},
                  [](Trigger& t) {
                      // A back colour is stored beside the bold face without setting the backColor
                      // face bit.
                      t.setStyle(TrigTextStyle(TrigFace{TrigFace::bold}, {}, Color::rgb(0, 0, 1)));
                  }},
        WriteCase{"gag",
                  newTrigger,
                  [](const Bindings& b) { b.appearance.chooseAppearance(TrigAppearance::gag); },
                  {u"Change Trigger Appearance Type"_s},
                  [](Trigger& t) { t.setAppearance(TrigAppearance::gag); }}));

// With no voices there is nothing to pick, so speakEvent dispatches only the audio type change,
// and the trigger still has no voice.
TEST(TriggerBindingWrite, WithoutVoicesSpeakingChangesOnlyTheAudioType)
{
    RecordingStore recording;
    const auto trigger = makeTrigger(u"orc"_s);
    recording.store.dispatch(SetTriggersAction{{trigger}});

    Bindings(trigger, &recording.store, {}).audio.chooseAudioType(TrigAudioType::speakEvent);

    EXPECT_EQ(recording.undoNames, QStringList{u"Change Trigger Audio Type"_s});
    EXPECT_FALSE(trigger->voice());
}

// Every write of every binding, for the cases where none may reach a store.
void writeEverything(const Bindings& b)
{
    // Calls the setters of all five bindings in turn; the disabled tests require that none of
    // these calls changes the trigger or reaches a store.
    b.main.setActivated(false);
    b.main.setCaseSensitive(true);
    b.main.setName(u"elf"_s);
    b.main.setSpecifierIndex(2);
    b.main.setTypeIndex(1);
    b.reply.setEchoOutput(true);
    b.reply.setReplyText(u"kill"_s);
    b.audio.chooseAudioType(TrigAudioType::sound);
    b.audio.setSoundIndex(1);
    b.audio.setVoiceIndex(1);
    b.audio.setSayText(u"orc!"_s);
    b.appearance.chooseAppearance(TrigAppearance::gag);
    b.appearance.flipFaceKey(u"bold"_s);
    b.appearance.setForeColor(Color::rgb(1, 0, 0));
    b.appearance.setBackColor(Color::rgb(1, 0, 0));
    b.matching.chooseMatching(TrigMatching::wholeLine);
    b.matching.setSubstitution(u"goblin"_s);
    b.matching.setUseSubstitution(true);
    b.matching.setWordEnding(u"."_s);
}

// These enabling queries must all read false when a binding lacks its store or its trigger,
// whatever the trigger's fields.
void expectAllDisabled(const Bindings& b)
{
    EXPECT_FALSE(b.main.storeIsPresent());
    EXPECT_FALSE(b.reply.storeIsPresent());
    EXPECT_FALSE(b.matching.storeIsPresent());
    // The trigger used without a store has whole-word matching, yet this reads false; with a
    // store, the read case with whole-word matching reads true.
    EXPECT_FALSE(b.matching.useWordEnding());
    EXPECT_FALSE(b.audio.radioIsEnabled());
    EXPECT_FALSE(b.audio.speakerIsEnabled());
    EXPECT_FALSE(b.audio.textIsEnabled());
    EXPECT_FALSE(b.audio.voicePopUpIsEnabled());
    EXPECT_FALSE(b.appearance.appearanceIsApplicable());
    EXPECT_FALSE(b.appearance.styleEnabled());
    EXPECT_FALSE(b.appearance.foreColorWellEnabled());
    EXPECT_FALSE(b.appearance.backColorWellEnabled());
}

TEST(TriggerBindingDisabled, WithoutAStoreTheTriggerIsShownButNotChanged)
{
    // With a store, the read cases show fields like these turning on the speaker, text field,
    // voice pop-up and colour wells, so the false readings here come from the missing store.
    const auto trigger =
        makeTrigger(u"orc"_s, withFlags([](auto& f) {
                        f.audioType = TrigAudioType::sayText;
                        f.matching = TrigMatching::wholeWord;
                        f.style = TrigTextStyle(TrigFace{TrigFace::foreColor, TrigFace::backColor},
                                                Color::rgb(1, 0, 0), Color::rgb(0, 0, 1));
                    }));
    // The fields are copied before the writes so that the final check shows none of the writes
    // changed the trigger.
    const Trigger::Fields before = trigger->fields();
    const Bindings bindings(trigger, nullptr);

    expectAllDisabled(bindings);
    // Reads still come from the trigger when there is no store.
    EXPECT_EQ(bindings.main.name(), u"orc"_s);
    writeEverything(bindings);
    EXPECT_EQ(trigger->fields(), before);
    EXPECT_EQ(trigger->name(), u"orc"_s);
}

TEST(TriggerBindingDisabled, WithoutATriggerEverythingIsEmptyAndNothingIsDispatched)
{
    RecordingStore recording;
    // A null trigger with a working store: reads give empty or false values, and no write reaches
    // the store.
    const Bindings bindings(nullptr, &recording.store);

    expectAllDisabled(bindings);
    EXPECT_FALSE(bindings.main.activated());
    EXPECT_EQ(bindings.main.name(), QString());
    EXPECT_EQ(bindings.reply.replyText(), QString());
    EXPECT_EQ(bindings.audio.sayText(), QString());
    EXPECT_EQ(bindings.matching.substitution(), QString());
    EXPECT_EQ(bindings.appearance.faceDescription(), QString());
    writeEverything(bindings);
    EXPECT_EQ(recording.undoNames, QStringList());
}

TEST(TriggerBindingDisabled, ASelectionOutsideTheListSelectsNoTrigger)
{
    ItemListState<Trigger> list;
    list.items = {makeTrigger(u"a"_s), makeTrigger(u"b"_s)};
    // No selection, -1, 2 and 9 all select nothing; with two items, 2 is already one past the last
    // index.
    for (const std::optional<int> selection : {std::optional<int>(), std::optional<int>(-1),
                                               std::optional<int>(2), std::optional<int>(9)}) {
        list.selection = selection;
        // The streamed number labels a failure, with -99 standing for the empty selection.
        EXPECT_FALSE(list.selectedRecord()) << selection.value_or(-99);
    }
    list.selection = 1;
    EXPECT_EQ(list.selectedRecord(), list.items[1]);
}

struct ReadCase {
    const char* label;
    Trigger::Fields fields;
    std::function<void(const Bindings&)> check;
};

void PrintTo(const ReadCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TriggerBindingRead : public testing::TestWithParam<ReadCase> {};

// The trigger is never put in the store here, so the bindings read it through the pointer they
// hold, and nothing is dispatched.
TEST_P(TriggerBindingRead, ReadsTheSharedTrigger)
{
    RecordingStore recording;
    const auto trigger = makeTrigger(u"orc"_s, GetParam().fields);
    GetParam().check(Bindings(trigger, &recording.store));
}

// Index queries map the trigger's values back to pop-up positions. The enabling queries depend on
// type, appearance, face bits and audio type, as the cases below contrast.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerBindingRead,
    testing::Values(
        ReadCase{"a new trigger", newTrigger,
                 [](const Bindings& b) {
                     EXPECT_TRUE(b.main.storeIsPresent());
                     EXPECT_TRUE(b.main.activated());
                     EXPECT_FALSE(b.main.caseSensitive());
                     EXPECT_EQ(b.main.name(), u"orc"_s);
                     // A new trigger shows specifier index 1 and type index 0; the write cases map
                     // index 0 to startsWith and index 2 to useRegex.
                     EXPECT_EQ(b.main.specifierIndex(), 1);
                     EXPECT_EQ(b.main.typeIndex(), 0);
                     EXPECT_FALSE(b.reply.echoOutput());
                     EXPECT_EQ(b.reply.replyText(), QString());
                     // With no sound or voice stored, both indexes read 0, the same as for an
                     // unlisted name in a later case.
                     EXPECT_EQ(b.audio.soundIndex(), 0);
                     EXPECT_EQ(b.audio.voiceIndex(), 0);
                     EXPECT_TRUE(b.audio.radioIsEnabled());
                     EXPECT_FALSE(b.audio.speakerIsEnabled());
                     EXPECT_TRUE(b.appearance.appearanceIsApplicable());
                     EXPECT_TRUE(b.appearance.styleEnabled());
                     // Without a style the wells show grey 1.0 for the fore colour and grey 0.0
                     // for the back, and the fore well stays off.
                     EXPECT_EQ(b.appearance.foreColorColor(), Color::grey(1.0));
                     EXPECT_EQ(b.appearance.backColorColor(), Color::grey(0.0));
                     EXPECT_FALSE(b.appearance.foreColorWellEnabled());
                     EXPECT_FALSE(b.appearance.faceKeyIsOn(u"bold"_s));
                     EXPECT_FALSE(b.matching.useWordEnding());
                 }},
        ReadCase{"an input trigger cannot restyle", withFlags([](auto& f) {
                     f.type = TrigType::input;
                     f.specifier = TrigSpecifier::useRegex;
                 }),
                 [](const Bindings& b) {
                     EXPECT_EQ(b.main.typeIndex(), 1);
                     EXPECT_EQ(b.main.specifierIndex(), 2);
                     // An input trigger reports its appearance as not applicable and its style as
                     // off, whatever its specifier.
                     EXPECT_FALSE(b.appearance.appearanceIsApplicable());
                     EXPECT_FALSE(b.appearance.styleEnabled());
                 }},
        ReadCase{"a style with colours", withFlags([](auto& f) {
                     f.style = TrigTextStyle(TrigFace{TrigFace::bold, TrigFace::foreColor},
                                             Color::rgb(1, 0, 0), Color::rgb(0, 0, 1));
                 }),
                 [](const Bindings& b) {
                     // The description is the face's flag string: names in table order joined by
                     // '+'.
                     EXPECT_EQ(b.appearance.faceDescription(), u"bold+foreColor"_s);
                     EXPECT_TRUE(b.appearance.faceKeyIsOn(u"bold"_s));
                     EXPECT_TRUE(b.appearance.faceKeyIsOn(u"foreColor"_s));
                     EXPECT_FALSE(b.appearance.faceKeyIsOn(u"backColor"_s));
                     EXPECT_EQ(b.appearance.foreColorColor(), Color::rgb(1, 0, 0));
                     EXPECT_EQ(b.appearance.backColorColor(), Color::rgb(0, 0, 1));
                     // Each well follows its own face bit: foreColor is set, so the fore well is
                     // on; backColor is not, so the back well is off though blue is stored.
                     EXPECT_TRUE(b.appearance.foreColorWellEnabled());
                     EXPECT_FALSE(b.appearance.backColorWellEnabled());
                 }},
        ReadCase{"a style that is not applied disables the wells", withFlags([](auto& f) {
                     // dontUseStyle keeps the appearance changeable but turns the style and the
                     // fore well off, even with the foreColor bit set.
                     f.appearance = TrigAppearance::dontUseStyle;
                     f.style = TrigTextStyle(TrigFace{TrigFace::foreColor}, {}, {});
                 }),
                 [](const Bindings& b) {
                     EXPECT_TRUE(b.appearance.appearanceIsApplicable());
                     EXPECT_FALSE(b.appearance.styleEnabled());
                     EXPECT_FALSE(b.appearance.foreColorWellEnabled());
                 }},
        ReadCase{"a listed sound and voice, spoken text", withFlags([](auto& f) {
                     f.audioType = TrigAudioType::sayText;
                     f.sound = u"Pop"_s;
                     f.voice = u"Fred"_s;
                     f.say = u"run"_s;
                 }),
                 [](const Bindings& b) {
                     // Pop is third in soundNames and Fred second in voiceNames.
                     EXPECT_EQ(b.audio.soundIndex(), 2);
                     EXPECT_EQ(b.audio.voiceIndex(), 1);
                     EXPECT_EQ(b.audio.sayText(), u"run"_s);
                     EXPECT_TRUE(b.audio.speakerIsEnabled());
                     EXPECT_TRUE(b.audio.textIsEnabled());
                     EXPECT_TRUE(b.audio.voicePopUpIsEnabled());
                 }},
        ReadCase{"an unlisted sound and voice show the first entry; the match is spoken",
                 withFlags([](auto& f) {
                     // speakEvent turns the speaker on but, unlike sayText, leaves the text field
                     // and the voice pop-up off.
                     f.audioType = TrigAudioType::speakEvent;
                     f.sound = u"Gone"_s;
                     f.voice = u"Nobody"_s;
                 }),
                 [](const Bindings& b) {
                     // Gone and Nobody are in neither list, so both indexes fall back to 0.
                     EXPECT_EQ(b.audio.soundIndex(), 0);
                     EXPECT_EQ(b.audio.voiceIndex(), 0);
                     EXPECT_TRUE(b.audio.speakerIsEnabled());
                     EXPECT_FALSE(b.audio.textIsEnabled());
                     EXPECT_FALSE(b.audio.voicePopUpIsEnabled());
                 }},
        ReadCase{"reply, substitution and word ending", withFlags([](auto& f) {
                     // A disabled trigger reads as not activated.
                     f.enabled = false;
                     f.caseSensitive = true;
                     f.echoReply = true;
                     f.reply = u"kill"_s;
                     f.useSubstitution = true;
                     f.substitution = u"goblin"_s;
                     f.matching = TrigMatching::wholeWord;
                     f.wordEnding = u".,"_s;
                 }),
                 [](const Bindings& b) {
                     EXPECT_FALSE(b.main.activated());
                     EXPECT_TRUE(b.main.caseSensitive());
                     EXPECT_TRUE(b.reply.echoOutput());
                     EXPECT_EQ(b.reply.replyText(), u"kill"_s);
                     EXPECT_TRUE(b.matching.useSubstitution());
                     EXPECT_EQ(b.matching.substitution(), u"goblin"_s);
                     // Unlike the new trigger, this one has whole-word matching and reads
                     // useWordEnding as true.
                     EXPECT_TRUE(b.matching.useWordEnding());
                     EXPECT_EQ(b.matching.wordEnding(), u".,"_s);
                 }}));

} // namespace
