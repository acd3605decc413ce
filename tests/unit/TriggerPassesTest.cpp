/*
 * Tests the trigger passes run on server lines and typed commands. A snapshot compiled from
 * trigger records applies three passes to an output line: a gag pass, then a substitution pass,
 * then a final pass, filling a matched list. TriggerPasses runs a universal snapshot before a
 * world snapshot, turns the matched list into reply and audio effects, and decides whether a typed
 * command is sent. The last tests compare the snapshot's prefiltered passes with a reference that
 * tries every trigger in full, on seeded random triggers and lines.
 */
#include "reactions/TriggerPasses.h"
#include "QtPrinters.h"
#include "TriggerFixtures.h"
#include "reactions/ApplyTriggers.h"
#include "reactions/TriggerSnapshot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

// Lets gtest show a mismatched effect by its text in failure output. The two overloads cover the
// two kinds of effect that the expectations below build.
static void PrintTo(const SendReply& reply, std::ostream* out)
{
    *out << "SendReply{" << reply.text.toStdString() << "}";
}

// The audio type is printed as its number, and only these three members are printed, so two cues
// that differ only in their other members print alike.
static void PrintTo(const AudioCue& cue, std::ostream* out)
{
    *out << "AudioCue{" << static_cast<int>(cue.audioType) << ", " << cue.name.toStdString() << ", "
         << cue.matchedText.toStdString() << "}";
}

using namespace triggerFixtures;
using namespace Qt::StringLiterals;

namespace {

using A = TrigAppearance;
using M = TrigMatching;
using S = TrigSpecifier;

// Built once at namespace scope, so every case and withStyleMarkers compare against the same
// sequences.
const auto bold = boldStyle();

// One trigger record as a case table writes it: its pattern text as the name, the fields set by
// designated initialisers and every other field left at its default.
struct TriggerDefinition {
    const char* name;
    Trigger::Fields fields;
};

// Keeps table order, which matters because each pass tries triggers in list order, as the
// substitution rows show.
std::vector<std::shared_ptr<Trigger>>
makeTriggers(const std::vector<TriggerDefinition>& definitions)
{
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (const TriggerDefinition& definition : definitions)
        triggers.push_back(makeTrigger(QString::fromUtf8(definition.name), definition.fields));
    return triggers;
}

// Gives the trigger names of a matched list in match order, so expectations can compare them with
// a plain list.
QStringList namesOf(const MatchedList& matched)
{
    QStringList names;
    for (const TriggerMatch& match : matched)
        names.append(match.trigger->name());
    return names;
}

// One row of the pass table: the triggers compiled into a snapshot, the line given to apply, the
// line expected afterwards and the trigger names expected in the matched list, in order.
struct PassCase {
    const char* label;
    std::vector<TriggerDefinition> triggers;
    const char* line;
    const char* rebuiltLine; // "<on>", "<off>": the bold style's sequences
    QStringList matchedNames;
};

void PrintTo(const PassCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TriggerPass : public testing::TestWithParam<PassCase> {};

// Checks both the edited line and the match order. In the first row the gag pass removes secret
// from "orc secret\r", leaving "orc \r". The substitution pass turns that into "goblin \r". In the
// final pass the regex o.c finds no c, so the names read secret, orc.
TEST_P(TriggerPass, RunsGagThenSubstitutionThenFinalPass)
{
    const PassCase& testCase = GetParam();
    const auto snapshot = TriggerSnapshot::compile(makeTriggers(testCase.triggers));
    QString line = QString::fromUtf8(testCase.line);
    MatchedList matched;

    snapshot->apply(line, TrigType::output, matched);

    EXPECT_EQ(line, withStyleMarkers(testCase.rebuiltLine));
    EXPECT_EQ(namesOf(matched), testCase.matchedNames);
}

// In the third row, gagging orc out of "oorcrc" joins the rest into "orc", which stays because the
// gag trigger is not tried again. In the fourth row, dog misses "a cat\n" in the substitution pass
// and cat makes "a dog\n". The final pass then tries dog again, giving "a wolf\n". In the fifth
// row, list order lets both substitutions act within one pass.
INSTANTIATE_TEST_SUITE_P(
    Passes, TriggerPass,
    testing::Values(
        PassCase{"gag first, then substitution, then the rest on what is left",
                 {{"o.c", {.specifier = S::useRegex, .style = bold}},
                  {"orc", {.useSubstitution = true, .substitution = u"goblin"_s}},
                  {"secret", {.appearance = A::gag}}},
                 "orc secret\r",
                 "goblin \r",
                 {u"secret"_s, u"orc"_s}},
        PassCase{"a whole-line gag empties the line and no later pass runs",
                 {{"an", {.style = bold}},
                  {"orc", {.appearance = A::gag, .matching = M::wholeLine}},
                  {"x*", {.specifier = S::useRegex, .style = bold}}},
                 "an orc\r\n",
                 "",
                 {u"orc"_s}},
        PassCase{"a trigger that matched in the gag pass is not tried again",
                 {{"orc", {.appearance = A::gag}}},
                 "oorcrc",
                 "orc",
                 {u"orc"_s}},
        PassCase{"a substitution that missed is tried again in the final pass",
                 {{"dog", {.useSubstitution = true, .substitution = u"wolf"_s}},
                  {"cat", {.useSubstitution = true, .substitution = u"dog"_s}}},
                 "a cat\n",
                 "a wolf\n",
                 {u"cat"_s, u"dog"_s}},
        PassCase{"a substitution makes text that a later trigger of the same pass matches",
                 {{"cat", {.useSubstitution = true, .substitution = u"dog"_s}},
                  {"dog", {.useSubstitution = true, .substitution = u"wolf"_s}}},
                 "a cat",
                 "a wolf",
                 {u"cat"_s, u"dog"_s}},
        PassCase{"a gag that joins the text around it makes a new match",
                 {{"xyz", {.appearance = A::gag}}, {"foo", {.style = bold}}},
                 "foxyzo\r",
                 "<on>foo<off>\r",
                 {u"xyz"_s, u"foo"_s}},
        PassCase{"disabled and input triggers are not tried on server lines",
                 {{"orc", {.enabled = false, .style = bold}},
                  {"or.", {.specifier = S::useRegex, .type = TrigType::input, .style = bold}}},
                 "an orc",
                 "an orc",
                 {}},
        PassCase{"whole-line restyle of a line ending in CR LF",
                 {{"orc", {.matching = M::wholeLine, .style = bold}}},
                 "an orc\r\n",
                 "<on>an orc<off>\r\n",
                 {u"orc"_s}},
        PassCase{"a line without a line end",
                 {{"orc", {.style = bold}}},
                 "orc",
                 "<on>orc<off>",
                 {u"orc"_s}},
        PassCase{"every matching trigger restyles in list order",
                 {{"orc", {.style = bold}}, {"an", {.appearance = A::dontUseStyle}}},
                 "an orc\r",
                 "an <on>orc<off>\r",
                 {u"orc"_s, u"an"_s}}));

// The universal snapshot's trigger matches first, so its effects come first, and each matched
// trigger gives its reply before its audio cue. The universal cue carries "Bob arrives". The world
// cue carries "Bob is here", the line after the world trigger's own substitution, without the line
// end. The nobody trigger matches nothing and adds no effect.
TEST(TriggerPasses, UniversalTriggersComeFirstAndEffectsFollowTheMatchedOrder)
{
    const auto universal =
        TriggerSnapshot::compile(makeTriggers({{"(\\w+) arrives",
                                                {.audioType = TrigAudioType::speakEvent,
                                                 .specifier = S::useRegex,
                                                 .reply = u"wave"_s,
                                                 .voice = u"Alex"_s}}}));
    const auto world = TriggerSnapshot::compile(makeTriggers({{"arrives",
                                                               {.audioType = TrigAudioType::sound,
                                                                .useSubstitution = true,
                                                                .reply = u"bow"_s,
                                                                .sound = u"Click"_s,
                                                                .substitution = u"is here"_s}},
                                                              {"nobody", {.reply = u"never"_s}}}));
    // processServerLine is called on a const object, so one passes object serves any number of
    // lines.
    const TriggerPasses passes(universal, world);

    const TriggerPasses::ServerLine result = passes.processServerLine(u"Bob arrives\r"_s);

    EXPECT_EQ(result.text, u"Bob is here\r"_s);
    const std::vector<TriggerEffect> expected{
        SendReply{u"wave"_s},
        AudioCue{TrigAudioType::speakEvent, u"(\\w+) arrives"_s, u"Bob arrives"_s, std::nullopt,
                 std::nullopt, u"Alex"_s},
        SendReply{u"bow"_s},
        AudioCue{TrigAudioType::sound, u"arrives"_s, u"Bob is here"_s, u"Click"_s, std::nullopt,
                 std::nullopt},
    };
    EXPECT_EQ(result.effects, expected);
}

// The prefilter must not rule out a plain trigger whose text the line holds in another form.
TEST(TriggerPasses, PlainTriggersFindCanonicallyEquivalentText)
{
    // The universal pattern is written precomposed and must find the decomposed line. The world
    // pattern is written decomposed and must find the precomposed line, so both directions are
    // checked.
    const TriggerPasses passes(
        TriggerSnapshot::compile(makeTriggers({{"caf\u00e9", {.reply = u"composed"_s}}})),
        TriggerSnapshot::compile(makeTriggers({{"cre\u0300me", {.reply = u"decomposed"_s}}})));

    EXPECT_EQ(passes.processServerLine(u"cafe\u0301 au lait\r\n"_s).effects,
              std::vector<TriggerEffect>{SendReply{u"composed"_s}});
    EXPECT_EQ(passes.processServerLine(u"cr\u00e8me br\u00fbl\u00e9e\r\n"_s).effects,
              std::vector<TriggerEffect>{SendReply{u"decomposed"_s}});
    EXPECT_EQ(passes.processCommand(u"say CAFE\u0301"_s).isSent, true); // output triggers
}

// The whole-line gag in the universal snapshot leaves an empty line, so the world trigger, which
// would otherwise reply to spam, is never run. The gag has no reply of its own, so there are no
// effects at all.
TEST(TriggerPasses, WorldTriggersAreNotTriedOnAGaggedLine)
{
    const TriggerPasses passes(
        TriggerSnapshot::compile(
            makeTriggers({{"spam", {.appearance = A::gag, .matching = M::wholeLine}}})),
        TriggerSnapshot::compile(makeTriggers({{"spam", {.reply = u"report"_s}}})));

    const TriggerPasses::ServerLine result = passes.processServerLine(u"spam spam\r\n"_s);

    EXPECT_TRUE(result.text.isEmpty());
    EXPECT_TRUE(result.effects.empty());
}

// A close must not wait for the passes: they ask before each trigger whether to go on.
TEST(TriggerPasses, AStopCheckEndsTheLineBetweenTriggers)
{
    TriggerPasses passes(TriggerSnapshot::compile(makeTriggers({{"a", {.reply = u"one"_s}}})),
                         TriggerSnapshot::compile(makeTriggers(
                             {{"b", {.reply = u"two"_s}}, {"c", {.reply = u"three"_s}}})));
    int asked = 0;
    // The check counts its calls and asks to stop on the third. Calls one and two let a and b be
    // tried, and call three stops before c. A count of 3 shows the same check governs both
    // snapshots, universal first.
    passes.setStopCheck([&] { return ++asked > 2; });

    const TriggerPasses::ServerLine result = passes.processServerLine(u"a b c\r\n"_s);

    // "a" and "b" were tried; "c" never was.
    EXPECT_EQ(result.effects,
              (std::vector<TriggerEffect>{SendReply{u"one"_s}, SendReply{u"two"_s}}));
    EXPECT_EQ(asked, 3);

    // An empty function turns the check off, so all three replies come back.
    passes.setStopCheck({});
    EXPECT_EQ(passes.processServerLine(u"a b c\r\n"_s).effects.size(), 3u);
}

// One row for a typed command: universal and world triggers, the command text, whether it should
// be sent and the effects expected, in order.
struct CommandCase {
    const char* label;
    std::vector<TriggerDefinition> universal;
    std::vector<TriggerDefinition> world;
    const char* command;
    bool isSent;
    std::vector<TriggerEffect> effects;
};

void PrintTo(const CommandCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TypedCommand : public testing::TestWithParam<CommandCase> {};

// A command is swallowed as soon as an input trigger of either snapshot matches it. Output
// triggers never look at it, as the second row shows with a pattern that would match.
TEST_P(TypedCommand, IsSentOnlyWhenNoInputTriggerMatches)
{
    const CommandCase& testCase = GetParam();
    const TriggerPasses passes(TriggerSnapshot::compile(makeTriggers(testCase.universal)),
                               TriggerSnapshot::compile(makeTriggers(testCase.world)));

    const TriggerPasses::TypedCommand result =
        passes.processCommand(QString::fromUtf8(testCase.command));

    EXPECT_EQ(result.isSent, testCase.isSent);
    EXPECT_EQ(result.effects, testCase.effects);
}

// In the row with an empty reply the command is swallowed yet gives no effect, so an empty reply
// sends nothing. In the last row both snapshots match, and their replies follow in
// universal-then-world order.
INSTANTIATE_TEST_SUITE_P(
    Commands, TypedCommand,
    testing::Values(CommandCase{"no trigger: sent", {}, {}, "look", true, {}},
                    CommandCase{"an output trigger does not look at commands",
                                {{"look", {.reply = u"glance"_s}}},
                                {},
                                "look",
                                true,
                                {}},
                    CommandCase{
                        "an input trigger swallows the command and sends its reply",
                        {},
                        {{"^k (\\w+)",
                          {.specifier = S::useRegex, .type = TrigType::input, .reply = u"kill"_s}}},
                        "k orc",
                        false,
                        {SendReply{u"kill"_s}}},
                    CommandCase{"an input trigger without reply or sound swallows it silently",
                                {{"secret", {.type = TrigType::input, .reply = u""_s}}},
                                {},
                                "say secret",
                                false,
                                {}},
                    CommandCase{"universal and world input triggers share one matched list",
                                {{"hi", {.type = TrigType::input, .reply = u"wave"_s}}},
                                {{"hi", {.type = TrigType::input, .reply = u"smile"_s}}},
                                "hi",
                                false,
                                {SendReply{u"wave"_s}, SendReply{u"smile"_s}}}));

// applyTriggers runs one pass over its list. It edits the line in place and also returns it. It
// skips records already in matched (here an, placed there as if by an earlier pass) and appends
// the ones that match, in list order. It clears the matched text of records that do not match, as
// the stale text on troll shows. The orc record records "an orc".
TEST(ApplyTriggers, AppendsTheMatchedRecordsAndLeavesTheirMatchedText)
{
    const auto triggers = makeTriggers(
        {{"orc", {.style = bold}}, {"troll", {}}, {"an", {.appearance = A::dontUseStyle}}});
    triggers[1]->setMatchedText(u"stale"_s);
    std::vector<std::shared_ptr<Trigger>> matched{triggers[2]}; // matched in an earlier pass
    QString line = u"an orc\r"_s;

    const QString result = applyTriggers(line, triggers, TrigType::output, matched);

    EXPECT_EQ(result, withStyleMarkers("an <on>orc<off>\r"));
    EXPECT_EQ(line, result);
    EXPECT_EQ(matched, (std::vector{triggers[2], triggers[0]}));
    EXPECT_EQ(triggers[0]->matchedText(), u"an orc"_s);
    EXPECT_TRUE(triggers[1]->matchedText().isEmpty());
}

// The prefilter must never change what the passes do: the snapshot's passes are compared with
// passes that try every trigger in full, on random triggers and lines built from a small
// vocabulary, so that substitutions and gags often make or break other triggers' matches.
QString referencePasses(const std::vector<std::shared_ptr<const CompiledTrigger>>& triggers,
                        QString line, MatchedList& matched)
{
    // Like the snapshot's passes, only enabled output triggers take part.
    std::vector<std::shared_ptr<const CompiledTrigger>> active;
    for (const auto& trigger : triggers)
        if (trigger->fields().enabled && trigger->fields().type == TrigType::output)
            active.push_back(trigger);
    // A trigger counts as matched by its objectID, so a record matched in an earlier pass is not
    // tried again.
    const auto isMatched = [&](const CompiledTrigger& trigger) {
        for (const TriggerMatch& match : matched)
            if (match.trigger->objectID() == trigger.objectID())
                return true;
        return false;
    };
    // Each pass tries every active trigger in list order. match receives the live line and is the
    // only thing that changes it, so each gag or substitution is seen by every later trigger and
    // pass.
    const auto pass = [&](auto tries) {
        for (const auto& trigger : active) {
            QString matchedText;
            if (tries(*trigger) && trigger->match(line, matchedText))
                matched.push_back({trigger, matchedText});
        }
    };
    pass([](const CompiledTrigger& t) { return t.fields().appearance == A::gag; });
    // An empty line, as a whole-line gag leaves it, ends the passes.
    if (!line.isEmpty())
        pass([&](const CompiledTrigger& t) { return t.fields().useSubstitution && !isMatched(t); });
    if (!line.isEmpty())
        pass([&](const CompiledTrigger& t) { return !isMatched(t); });
    return line;
}

void expectThePrefilterFindsWhatTryingEveryTriggerFinds(const QStringList& words,
                                                        const QStringList& patterns,
                                                        std::uint32_t seed)
{
    // A fixed seed makes every round repeat exactly, so a failing line can be reproduced.
    std::mt19937 random(seed);
    const auto pick = [&](const QStringList& list) {
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random)];
    };
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };

    for (int round = 0; round < 300; ++round) {
        std::vector<std::shared_ptr<Trigger>> triggers;
        const int count = std::uniform_int_distribution<int>(1, 12)(random);
        for (int index = 0; index < count; ++index) {
            Trigger::Fields fields;
            fields.specifier = chance(40)   ? S::useRegex
                               : chance(20) ? S::startsWith
                                            : S::lineContains;
            fields.matching = chance(20) ? M::wholeLine : chance(25) ? M::wholeWord : M::exact;
            fields.appearance = chance(20)   ? A::gag
                                : chance(20) ? A::dontUseStyle
                                             : A::changeAppearance;
            fields.caseSensitive = chance(30);
            fields.enabled = chance(90);
            fields.type = chance(90) ? TrigType::output : TrigType::input;
            fields.style = bold;
            if (chance(30)) {
                fields.useSubstitution = true;
                // Most substitutions are two vocabulary words joined by a space, which a later
                // pattern such as "hits you" may match. The rest are an empty string.
                fields.substitution = chance(80) ? pick(words) + u' ' + pick(words) : QString();
            }
            if (chance(15))
                fields.wordEnding = u"!?"_s;
            triggers.push_back(makeTrigger(pick(patterns), fields));
        }
        const auto snapshot = TriggerSnapshot::compile(triggers);

        for (int lineIndex = 0; lineIndex < 10; ++lineIndex) {
            QString line;
            // Up to 8 words, each followed by a space only 70% of the time, so words often run
            // together and form matches that no single word holds. A length of 0 gives an empty
            // line.
            const int length = std::uniform_int_distribution<int>(0, 8)(random);
            for (int word = 0; word < length; ++word)
                line += pick(words) + (chance(70) ? u" "_s : QString());

            MatchedList expected;
            // The reference gets the snapshot's own compiled records, so matched entries can be
            // compared by pointer.
            const QString expectedLine = referencePasses(snapshot->triggers(), line, expected);
            MatchedList actual;
            QString actualLine = line;
            snapshot->apply(actualLine, TrigType::output, actual);

            // ASSERT leaves this helper at the first differing line, printing that line. The
            // per-record checks below use EXPECT, so every difference on that line is shown.
            ASSERT_EQ(actualLine, expectedLine) << "line: " << line.toStdString();
            ASSERT_EQ(actual.size(), expected.size()) << "line: " << line.toStdString();
            for (std::size_t index = 0; index < actual.size(); ++index) {
                EXPECT_EQ(actual[index].trigger, expected[index].trigger);
                EXPECT_EQ(actual[index].matchedText, expected[index].matchedText);
            }
        }
    }
}

TEST(TriggerSnapshotPrefilter, FindsWhatTryingEveryTriggerFinds)
{
    // The words include case pairs whose full case mapping changes length: straße and STRASSE, and
    // the single ligature ﬆ against the pattern st. They also include both line ends, so
    // case-insensitive and line-end handling pass through the prefilter.
    const QStringList words{u"orc"_s,    u"Orcs"_s,   u"troll"_s, u"hits"_s,   u"you"_s,
                            u"YOU"_s,    u"gold"_s,   u"coins"_s, u"straße"_s, u"STRASSE"_s,
                            u"the"_s,    u"a"_s,      u"12"_s,    u"!"_s,      u"?"_s,
                            u"dragon"_s, u"breath"_s, u"\r"_s,    u"\r\n"_s,   u"ﬆ"_s};
    // The patterns mix plain text with regex features the prefilter has to handle: alternation,
    // including an empty branch; anchors; word boundaries; a pattern that matches empty text (a*);
    // and an explicit \r.
    const QStringList patterns{u"orc"_s,           u"hits you"_s,  u"the (\\w+) hits"_s,
                               u"\\d+ gold"_s,     u"tr[o0]ll"_s,  u"dragon|troll"_s,
                               u"you!"_s,          u"^the"_s,      u"coins?"_s,
                               u"strasse"_s,       u"st"_s,        u"o"_s,
                               u"(gold|coins)+"_s, u"\\bthe\\b"_s, u"a*"_s,
                               u"breath\\r"_s,     u"[!?]"_s,      u"you|"_s};
    expectThePrefilterFindsWhatTryingEveryTriggerFinds(words, patterns, 20261215);
}

// Lines and patterns with text in both forms, and marks in either order.
TEST(TriggerSnapshotPrefilter, FindsWhatTryingEveryTriggerFindsInEitherNormalForm)
{
    // The lone combining acute, when it follows a word with no space, combines with that word's
    // last letter. For example, cafe directly followed by it is canonically café, so lines hold
    // equivalent text that no single word holds.
    const QStringList words{u"caf\u00e9"_s,
                            u"cafe\u0301"_s,
                            u"CAF\u00c9"_s,
                            u"cafe"_s,
                            u"\u1ec7"_s,
                            u"e\u0323\u0302"_s,
                            u"e\u0302\u0323"_s,
                            u"\u0301"_s,
                            u"\u00e9t\u00e9"_s,
                            u"e\u0301te\u0301"_s,
                            u"x"_s,
                            u"\r\n"_s};
    // The patterns come in both forms as well, so each pairing of pattern form and line form
    // occurs.
    const QStringList patterns{u"caf\u00e9"_s,       u"cafe\u0301"_s, u"\u1ec7"_s,
                               u"e\u0323\u0302"_s,   u"cafe"_s,       u"\u0301"_s,
                               u"\u00e9t\u00e9 x"_s, u"caf.\\b"_s,    u"e"_s};
    expectThePrefilterFindsWhatTryingEveryTriggerFinds(words, patterns, 20261216);
}

} // namespace
