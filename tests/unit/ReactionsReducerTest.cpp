/*
 * Tests reactionsReducer and the inverse actions used to undo reactions edits. Each test builds a
 * ReactionsState holding shared trigger or macro objects, dispatches an action and checks the
 * lists; every inverse is taken from an UndoableReactionsStateAdapter over the state before the
 * action, then dispatched to show that the edit is undone. List actions give a new item order,
 * while edit actions change the held Trigger or Macro in place, so those tests inspect the objects
 * themselves and compare item vectors by pointer.
 */
#include "QtPrinters.h"
#include "state/ReactionsAction.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Each call makes three new triggers named a, b and c, so vectors from two calls never compare
// equal by pointer.
std::vector<std::shared_ptr<Trigger>> threeTriggers()
{
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s}) {
        triggers.push_back(std::make_shared<Trigger>());
        triggers.back()->setName(name);
    }
    return triggers;
}

QStringList namesOf(const ItemListState<Trigger>& list)
{
    QStringList names;
    for (const auto& trigger : list.items)
        names.append(trigger->name());
    return names;
}

ReactionsState stateWith(const std::vector<std::shared_ptr<Trigger>>& triggers)
{
    ReactionsState state;
    state.triggerList.items = triggers;
    // A selection of 1 lets tests see whether an action leaves the selection alone.
    state.triggerList.selection = 1;
    return state;
}

TEST(ReactionsReducer, FirstDispatchBuildsEmptyListsWhateverTheAction)
{
    const auto triggers = threeTriggers();
    for (const ReactionsAction& action :
         {ReactionsAction(StoreInit{}), ReactionsAction(SetTriggersAction{triggers}),
          ReactionsAction(SelectMacroAction{2})}) {
        // With no prior state the reducer returns the default state whatever the action, so
        // SetTriggersAction's triggers and the macro selection are both dropped on a first
        // dispatch.
        const ReactionsState state = reactionsReducer(action, std::nullopt);
        EXPECT_EQ(state, ReactionsState());
        EXPECT_FALSE(state.triggerList.selection);
    }
}

struct InsertCase {
    int index;
    QStringList names;
};

TEST(ReactionsReducer, InsertsAtTheFrontInsideOrAtTheEnd)
{
    // Indices are clamped to the list: -1 inserts at the front and 7, past the end of three items,
    // appends.
    const std::vector<InsertCase> cases{
        {-1, {u"new"_s, u"a"_s, u"b"_s, u"c"_s}}, {0, {u"new"_s, u"a"_s, u"b"_s, u"c"_s}},
        {1, {u"a"_s, u"new"_s, u"b"_s, u"c"_s}},  {3, {u"a"_s, u"b"_s, u"c"_s, u"new"_s}},
        {7, {u"a"_s, u"b"_s, u"c"_s, u"new"_s}},
    };
    for (const InsertCase& testCase : cases) {
        auto inserted = std::make_shared<Trigger>();
        inserted->setName(u"new"_s);
        const ReactionsState state =
            reactionsReducer(InsertTriggerAction{inserted, testCase.index, u"New Trigger"_s},
                             stateWith(threeTriggers()));
        EXPECT_EQ(namesOf(state.triggerList), testCase.names) << "index " << testCase.index;
        // The selection stays 1 even when the new trigger lands before the selected one.
        EXPECT_EQ(state.triggerList.selection, 1);
    }
}

struct MoveCase {
    int from;
    int to;
    QStringList names;
    std::optional<std::pair<int, int>> inverse; // none: the move changes nothing
};

TEST(ReactionsReducer, MovesToADropPositionAndItsInverseMovesBack)
{
    // "to" is a drop position in the list before the move, from 0 to its size: moving a from 0 to
    // 3 takes it out and appends it, giving b, c, a, with the inverse moving index 2 back to 0;
    // moving 0 to 2 drops a before c, giving b, a, c. A "from" outside the list, a "to" past its
    // size, or equal from and to leave the order as it was.
    const std::vector<MoveCase> cases{
        {0, 3, {u"b"_s, u"c"_s, u"a"_s}, std::pair{2, 0}},
        {2, 0, {u"c"_s, u"a"_s, u"b"_s}, std::pair{0, 3}},
        {0, 2, {u"b"_s, u"a"_s, u"c"_s}, std::pair{1, 0}},
        {1, 1, {u"a"_s, u"b"_s, u"c"_s}, std::nullopt},
        {5, 0, {u"a"_s, u"b"_s, u"c"_s}, std::nullopt},
        {0, 4, {u"a"_s, u"b"_s, u"c"_s}, std::nullopt},
        {-1, 0, {u"a"_s, u"b"_s, u"c"_s}, std::nullopt},
    };
    for (const MoveCase& testCase : cases) {
        const ReactionsState before = stateWith(threeTriggers());
        const MoveTriggerAction move{testCase.from, testCase.to, u"Move Trigger"_s};
        const ReactionsState after = reactionsReducer(move, before);
        EXPECT_EQ(namesOf(after.triggerList), testCase.names)
            << testCase.from << " to " << testCase.to;
        if (!testCase.inverse)
            continue;
        const auto inverse = move.inverse(UndoableReactionsStateAdapter{before});
        ASSERT_TRUE(inverse);
        const auto& back = std::get<MoveTriggerAction>(*inverse);
        EXPECT_EQ(std::pair(back.from, back.to), *testCase.inverse);
        EXPECT_EQ(back.name, u"Move Trigger"_s);
        // The inverse must bring back the very same objects in the same order, not equal copies.
        EXPECT_EQ(reactionsReducer(*inverse, after).triggerList.items, before.triggerList.items);
    }
}

TEST(ReactionsReducer, RemovesByIdentityAndItsInverseInsertsTheSameObjectBack)
{
    const auto triggers = threeTriggers();
    const ReactionsState before = stateWith(triggers);
    // Removal finds the trigger by objectID, not by position.
    const RemoveTriggerAction remove{triggers[1]->objectID(), u"Delete Trigger"_s};

    const ReactionsState after = reactionsReducer(remove, before);
    EXPECT_EQ(namesOf(after.triggerList), (QStringList{u"a"_s, u"c"_s}));
    EXPECT_EQ(after.triggerList.selection, 1);

    const auto inverse = remove.inverse(UndoableReactionsStateAdapter{before});
    ASSERT_TRUE(inverse);
    // The inverse reinserts that very object at its old index 1 and carries the insert's own name,
    // New Trigger, rather than the removal's name.
    const auto& insert = std::get<InsertTriggerAction>(*inverse);
    EXPECT_EQ(insert.trigger, triggers[1]);
    EXPECT_EQ(insert.index, 1);
    EXPECT_EQ(insert.name, u"New Trigger"_s);

    // An id the list does not hold changes nothing and gives no inverse.
    const RemoveTriggerAction unknown{Trigger().objectID(), u"Delete Trigger"_s};
    EXPECT_EQ(reactionsReducer(unknown, before), before);
    EXPECT_FALSE(unknown.inverse(UndoableReactionsStateAdapter{before}));
}

TEST(ReactionsReducer, SetAndSelectChangeOnlyTheirPart)
{
    const ReactionsState before = stateWith(threeTriggers());

    // Each action touches one part: an empty SetTriggersAction clears the items but keeps
    // selection 1, selecting nothing keeps the items, and selecting a macro leaves the whole
    // trigger list equal.
    const ReactionsState emptied = reactionsReducer(SetTriggersAction{}, before);
    EXPECT_TRUE(emptied.triggerList.items.empty());
    EXPECT_EQ(emptied.triggerList.selection, 1);

    const ReactionsState selected = reactionsReducer(SelectTriggerAction{std::nullopt}, before);
    EXPECT_EQ(selected.triggerList.items, before.triggerList.items);
    EXPECT_FALSE(selected.triggerList.selection);

    const ReactionsState macrosSelected = reactionsReducer(SelectMacroAction{0}, before);
    EXPECT_EQ(macrosSelected.macroList.selection, 0);
    EXPECT_EQ(macrosSelected.triggerList, before.triggerList);
}

// Each edit of a trigger: what it changes, its undo name, and what its inverse sets back, both
// for a trigger in the list and for an identity the list does not hold.
struct TriggerEditCase {
    const char* label;
    // Builds the action for a given id; the test calls it both for the edited trigger and for an
    // id the list does not hold.
    TriggerAction (*make)(const QuorlanObjectID&);
    std::function<bool(const Trigger&)> changed;
    const char* undoName;
    std::function<bool(const Trigger&)> restored; // after the inverse
    // Only the alternative it holds is compared with the inverse for an unknown id, not its value.
    TriggerAction::Change inverseForUnknown;
    std::function<void(Trigger&)> prepare = nullptr; // before the action, when not as made
};

void PrintTo(const TriggerEditCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TriggerEdit : public testing::TestWithParam<TriggerEditCase> {};

std::shared_ptr<Trigger> editedTrigger()
{
    // Every call gives the same fields (name orc, reply wave, bold face on red, case sensitive),
    // so a fresh trigger is the reference for fields that must stay unchanged.
    Trigger::Fields fields;
    fields.reply = u"wave"_s;
    fields.style = TrigTextStyle(TrigFace{TrigFace::bold}, Color::rgb(1, 0, 0), std::nullopt);
    fields.caseSensitive = true;
    return std::make_shared<Trigger>(u"orc"_s, std::nullopt, fields);
}

TEST_P(TriggerEdit, ChangesTheTriggerInPlaceAndUndoesToTheValueBefore)
{
    const TriggerEditCase& testCase = GetParam();
    const auto trigger = editedTrigger();
    const auto other = editedTrigger();
    if (testCase.prepare)
        testCase.prepare(*trigger);
    ReactionsState before;
    before.triggerList.items = {other, trigger};
    const TriggerAction action = testCase.make(trigger->objectID());

    // The inverse is taken before dispatching, because the reducer changes the trigger object that
    // before also holds; taken afterwards it would record the new value.
    const auto inverse = action.inverse(UndoableReactionsStateAdapter{before});
    const ReactionsState after = reactionsReducer(action, before);

    // The list keeps the same objects, showing the edit happens in place rather than by replacing
    // the trigger.
    EXPECT_EQ(after.triggerList.items, before.triggerList.items);
    EXPECT_TRUE(testCase.changed(*trigger));
    EXPECT_EQ(other->fields(), editedTrigger()->fields()); // only the named trigger changes
    EXPECT_EQ(action.undoName(), QString::fromUtf8(testCase.undoName));
    ASSERT_TRUE(inverse);
    // The returned state is discarded because the inverse also acts on the trigger object itself.
    reactionsReducer(*inverse, after);
    EXPECT_TRUE(testCase.restored(*trigger));

    // For an id the list does not hold an inverse still exists, of the kind the case names, e.g.
    // Enable for disable.
    const auto unknownInverse =
        testCase.make(Trigger().objectID()).inverse(UndoableReactionsStateAdapter{before});
    ASSERT_TRUE(unknownInverse);
    EXPECT_EQ(std::get<TriggerAction>(*unknownInverse).change.index(),
              testCase.inverseForUnknown.index());
}

using T = TriggerAction;
// True when every field equals that of a freshly made editedTrigger.
const auto original = [](const Trigger& t) { return t.fields() == editedTrigger()->fields(); };

// Setting the type to input also sets the appearance to gag, and undoing brings the type back to
// output but leaves the gag, as that case's restored check expects; clearing the face keeps a
// style with no face and an empty on().
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEdit,
    testing::Values(
        TriggerEditCase{"disable", &T::disable, [](const Trigger& t) { return !t.enabled(); },
                        "Disable Trigger", original, T::Enable{}},
        TriggerEditCase{"rename",
                        [](const QuorlanObjectID& id) { return T::rename(id, u"troll"_s); },
                        [](const Trigger& t) { return t.name() == u"troll"_s; }, "Rename Trigger",
                        [](const Trigger& t) { return t.name() == u"orc"_s; }, T::Rename{}},
        TriggerEditCase{
            "set appearance",
            [](const QuorlanObjectID& id) { return T::setAppearance(id, TrigAppearance::gag); },
            [](const Trigger& t) { return t.appearance() == TrigAppearance::gag; },
            "Change Trigger Appearance Type", original,
            T::SetAppearance{TrigAppearance::dontUseStyle}},
        TriggerEditCase{"set reply",
                        [](const QuorlanObjectID& id) { return T::setReplyText(id, u"bow"_s); },
                        [](const Trigger& t) { return t.reply() == u"bow"_s; },
                        "Change Trigger Reply", original, T::SetReplyText{}},
        TriggerEditCase{"set type to input also gags",
                        [](const QuorlanObjectID& id) { return T::setType(id, TrigType::input); },
                        [](const Trigger& t) {
                            return t.type() == TrigType::input &&
                                   t.appearance() == TrigAppearance::gag;
                        },
                        "Change Trigger Type",
                        [](const Trigger& t) {
                            return t.type() == TrigType::output &&
                                   t.appearance() == TrigAppearance::gag;
                        },
                        T::SetType{TrigType::output}},
        TriggerEditCase{
            "set back colour keeps face and fore colour",
            [](const QuorlanObjectID& id) { return T::setBackColor(id, Color::rgb(0, 0, 1)); },
            [](const Trigger& t) {
                return t.style()->backColor() == Color::rgb(0, 0, 1) &&
                       t.style()->foreColor() == Color::rgb(1, 0, 0) &&
                       t.style()->face() == TrigFace{TrigFace::bold};
            },
            "Change Trigger Back Color", original, T::SetBackColor{}},
        TriggerEditCase{"clear face",
                        [](const QuorlanObjectID& id) { return T::setFace(id, std::nullopt); },
                        [](const Trigger& t) {
                            return t.style() && !t.style()->face() && t.style()->on().isEmpty();
                        },
                        "Change Trigger Face", original, T::SetFace{}},
        TriggerEditCase{"toggle case sensitive", &T::toggleCaseSensitive,
                        [](const Trigger& t) { return !t.caseSensitive(); },
                        "Change Trigger Case Sensitive", original, T::ToggleCaseSensitive{}},
        TriggerEditCase{"toggle echo", &T::toggleEchoOutput,
                        [](const Trigger& t) { return t.echoReply(); },
                        "Change Trigger Echo to Output", original, T::ToggleEchoOutput{}}));

// The edits the cases above leave out, in one table.
INSTANTIATE_TEST_SUITE_P(
    MoreCases, TriggerEdit,
    testing::Values(
        TriggerEditCase{"enable", &T::enable, [](const Trigger& t) { return t.enabled(); },
                        "Enable Trigger", [](const Trigger& t) { return !t.enabled(); },
                        T::Disable{}, [](Trigger& t) { t.setEnabled(false); }},
        TriggerEditCase{
            "set audio type",
            [](const QuorlanObjectID& id) { return T::setAudioType(id, TrigAudioType::sound); },
            [](const Trigger& t) { return t.audioType() == TrigAudioType::sound; },
            "Change Trigger Audio Type", original, T::SetAudioType{TrigAudioType::silent}},
        TriggerEditCase{
            "set fore colour keeps face and back colour",
            [](const QuorlanObjectID& id) { return T::setForeColor(id, Color::rgb(0, 1, 0)); },
            [](const Trigger& t) {
                // The back colour stays absent, as editedTrigger made it, and the bold face is
                // kept.
                return t.style()->foreColor() == Color::rgb(0, 1, 0) && !t.style()->backColor() &&
                       t.style()->face() == TrigFace{TrigFace::bold};
            },
            "Change Trigger Fore Color", original, T::SetForeColor{}},
        TriggerEditCase{
            "set matching",
            [](const QuorlanObjectID& id) { return T::setMatching(id, TrigMatching::wholeLine); },
            [](const Trigger& t) { return t.matching() == TrigMatching::wholeLine; },
            "Change Trigger Matching", original, T::SetMatching{TrigMatching::exact}},
        TriggerEditCase{"set spoken text",
                        [](const QuorlanObjectID& id) { return T::setSayText(id, u"hello"_s); },
                        [](const Trigger& t) { return t.say() == u"hello"_s; },
                        "Change Trigger Spoken Text", original, T::SetSayText{}},
        TriggerEditCase{"set sound",
                        [](const QuorlanObjectID& id) { return T::setSound(id, u"Ping"_s); },
                        [](const Trigger& t) { return t.sound() == u"Ping"_s; },
                        "Change Trigger Sound", original, T::SetSound{}},
        TriggerEditCase{
            "set specifier",
            [](const QuorlanObjectID& id) { return T::setSpecifier(id, TrigSpecifier::useRegex); },
            [](const Trigger& t) { return t.specifier() == TrigSpecifier::useRegex; },
            "Change Trigger Specifier", original, T::SetSpecifier{TrigSpecifier::lineContains}},
        TriggerEditCase{
            "set substitution",
            [](const QuorlanObjectID& id) { return T::setSubstitution(id, u"an ogre"_s); },
            [](const Trigger& t) { return t.substitution() == u"an ogre"_s; },
            "Change Trigger Substitution", original, T::SetSubstitution{}},
        TriggerEditCase{"set voice",
                        [](const QuorlanObjectID& id) { return T::setVoice(id, u"Alex"_s); },
                        [](const Trigger& t) { return t.voice() == u"Alex"_s; },
                        "Change Trigger Voice", original, T::SetVoice{}},
        TriggerEditCase{"set word ending",
                        [](const QuorlanObjectID& id) { return T::setWordEnding(id, u".,"_s); },
                        [](const Trigger& t) { return t.wordEnding() == u".,"_s; },
                        "Change Trigger Word Ending", original, T::SetWordEnding{}},
        TriggerEditCase{"toggle use substitution", &T::toggleUseSubstitution,
                        [](const Trigger& t) { return t.useSubstitution(); },
                        "Change Trigger Use Substitution", original, T::ToggleUseSubstitution{}}));

TEST(TriggerEdit, StyleColourOnATriggerWithoutStyle)
{
    const auto trigger = std::make_shared<Trigger>();
    ReactionsState state;
    state.triggerList.items = {trigger};

    // Clearing the fore colour of a trigger without a style leaves it without one, while setting a
    // colour creates a style holding only that colour and no face.
    reactionsReducer(TriggerAction::setForeColor(trigger->objectID(), std::nullopt), state);
    EXPECT_FALSE(trigger->style());

    reactionsReducer(TriggerAction::setForeColor(trigger->objectID(), Color::rgb(0, 1, 0)), state);
    ASSERT_TRUE(trigger->style());
    EXPECT_FALSE(trigger->style()->face());
    EXPECT_EQ(trigger->style()->foreColor(), Color::rgb(0, 1, 0));
}

TEST(MacroEdit, ChangesTheMacroInPlaceAndUndoesOnlyWhatItKnows)
{
    const auto macro = std::make_shared<Macro>();
    macro->setValue(u"look"_s);
    macro->setHotKey(HotKey::fromDescription(u"F1"_s));
    ReactionsState before;
    before.macroList.items = {macro};
    // The adapter holds before, whose macro list shares the macro object, so each inverse reads
    // the key and value the macro has at that moment.
    const UndoableReactionsStateAdapter context{before};
    const QuorlanObjectID unknown = Macro().objectID();

    const MacroAction changeKey =
        MacroAction::changeKey(macro->objectID(), HotKey::fromDescription(u"F2"_s));
    const auto undoKey = changeKey.inverse(context);
    // before is passed each time and the macro still changes, because the reducer edits the shared
    // object in place.
    reactionsReducer(changeKey, before);
    EXPECT_EQ(macro->hotKey(), HotKey::fromDescription(u"F2"_s));
    EXPECT_EQ(changeKey.undoName(), u"Change Macro Key"_s);
    ASSERT_TRUE(undoKey);
    reactionsReducer(*undoKey, before);
    EXPECT_EQ(macro->hotKey(), HotKey::fromDescription(u"F1"_s));

    const MacroAction changeValue = MacroAction::changeValue(macro->objectID(), u"north"_s);
    const auto undoValue = changeValue.inverse(context);
    reactionsReducer(changeValue, before);
    EXPECT_EQ(macro->value(), u"north"_s);
    reactionsReducer(*undoValue, before);
    EXPECT_EQ(macro->value(), u"look"_s);

    // For an id the list does not hold, the value, name and key changes give no inverse, while
    // disable still gives an Enable inverse.
    EXPECT_FALSE(MacroAction::changeValue(unknown, u"x"_s).inverse(context));
    EXPECT_FALSE(MacroAction::rename(unknown, u"x"_s).inverse(context));
    EXPECT_FALSE(MacroAction::changeKey(unknown, HotKey()).inverse(context));
    const auto undoDisable = MacroAction::disable(unknown).inverse(context);
    ASSERT_TRUE(undoDisable);
    EXPECT_TRUE(
        std::holds_alternative<MacroAction::Enable>(std::get<MacroAction>(*undoDisable).change));
}

} // namespace
