/*
 * Parameterized gtest cases check how a trigger, built by makeTrigger from a name and a
 * Trigger::Fields set, rewrites an incoming line and records its matched text when passed through
 * matchTrigger. Each MatchCase row gives the input line, the expected return value, the expected
 * rebuilt line and the expected matched text. The rows are grouped into four instantiations of one
 * test body: rebuilding rules, line ends, search setup, and canonical equivalence. Two standalone
 * tests cover regular expressions that fail: one that does not compile and one that backtracks
 * without end. Both expect no match, an untouched line and exactly one log message, captured by
 * LogRecorder.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TriggerFixtures.h"
#include "model/Trigger.h"
#include "reactions/ApplyTriggers.h"
#include "reactions/CompiledTrigger.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace triggerFixtures;
using namespace Qt::StringLiterals;

namespace {

// Shared by every styled row as .style. Built once at namespace scope, so all rows compare against
// the same style value that the "<on>" and "<off>" markers in the expected lines stand for.
const auto bold = boldStyle();

// One table row. All text is stored as UTF-8 char literals and converted with QString::fromUtf8,
// so rows can hold combining marks and characters outside the BMP. Fields left out of the
// designated initialiser keep Trigger::Fields' defaults.
struct MatchCase {
    // Printed by PrintTo in place of the whole struct, so it must tell rows apart in failure
    // output.
    const char* label;
    // Search text handed to makeTrigger. Whether it is read as plain text or as a pattern depends
    // on fields.specifier and fields.matching.
    const char* name;
    // Holds only the settings a row changes. For example, {.style = bold} leaves appearance,
    // matching and specifier at their defaults, which the rows treat as restyling with a plain,
    // case-insensitive search.
    Trigger::Fields fields;
    const char* line;
    // Expected return value of matchTrigger. In every row where this is false, the expected
    // rebuilt line equals the input and the expected matched text is empty.
    bool matches;
    const char* rebuiltLine; // with "<on>" and "<off>" for the bold style's sequences
    // In the rows, this runs from the start of the rebuilt text to the end of the last match. The
    // text after the last match is left out, and the line end is left out when a whole-line
    // substitution replaces the line. For example, "an orc and an orc here" gives "an orc and an
    // orc".
    const char* matchedText;
};

// gtest finds this overload through argument-dependent lookup in the anonymous namespace. It uses
// it to name the failing parameter instead of dumping the struct's bytes.
void PrintTo(const MatchCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

// Empty fixture. TestWithParam supplies GetParam, and each INSTANTIATE_TEST_SUITE_P below feeds it
// a list of rows.
class TriggerMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(TriggerMatching, RebuildsTheLineAndCollectsTheMatchedText)
{
    const MatchCase& testCase = GetParam();
    const auto trigger = makeTrigger(QString::fromUtf8(testCase.name), testCase.fields);
    // Seeds stale matched text so that every row proves matchTrigger overwrites it. The
    // non-matching rows expect "", so the stale text must be cleared even when nothing is found.
    trigger->setMatchedText(QStringLiteral("left over from an earlier line"));
    // Kept mutable because matchTrigger rewrites the line in place. The check below compares this
    // same variable after the call.
    QString line = QString::fromUtf8(testCase.line);

    EXPECT_EQ(matchTrigger(*trigger, line), testCase.matches);
    // withStyleMarkers turns the "<on>" and "<off>" placeholders into the style's real sequences,
    // so the expected lines stay readable.
    EXPECT_EQ(line, withStyleMarkers(testCase.rebuiltLine));
    EXPECT_EQ(trigger->matchedText(), QString::fromUtf8(testCase.matchedText));
}

using A = TrigAppearance;
using M = TrigMatching;
using S = TrigSpecifier;

// Rows for how a match rebuilds the line. Gag deletes each occurrence: "an orc and an orc here"
// becomes "an  and an  here", and the matched text stops after the second gap, "an  and an ". A
// substitution replaces the match inside the style markers. useSubstitution without a substitution
// text, or a text without useSubstitution, only restyles. A regex match ending in CR keeps the CR
// outside the style when restyling, but a substitution drops it.
INSTANTIATE_TEST_SUITE_P(
    RebuildingRules, TriggerMatching,
    testing::Values(MatchCase{"nothing found leaves line and matched text empty",
                              "troll",
                              {.style = bold},
                              "an orc here",
                              false,
                              "an orc here",
                              ""},
                    MatchCase{"gag removes every occurrence, keeps the rest",
                              "orc",
                              {.appearance = A::gag},
                              "an orc and an orc here",
                              true,
                              "an  and an  here",
                              "an  and an "},
                    MatchCase{"gag of the whole line removes its line end too",
                              "orc",
                              {.appearance = A::gag, .matching = M::wholeLine},
                              "an orc\r\n",
                              true,
                              "",
                              ""},
                    MatchCase{"style wraps each match",
                              "orc",
                              {.style = bold},
                              "an orc and an orc here",
                              true,
                              "an <on>orc<off> and an <on>orc<off> here",
                              "an orc and an orc"},
                    MatchCase{"no style leaves the line, collects up to the last match",
                              "orc",
                              {.appearance = A::dontUseStyle, .style = bold},
                              "an orc and an orc here",
                              true,
                              "an orc and an orc here",
                              "an orc and an orc"},
                    MatchCase{"restyle without a style changes nothing",
                              "orc",
                              {},
                              "an orc here",
                              true,
                              "an orc here",
                              "an orc"},
                    MatchCase{"styled substitution",
                              "orc",
                              {.useSubstitution = true, .style = bold, .substitution = u"goblin"_s},
                              "an orc here",
                              true,
                              "an <on>goblin<off> here",
                              "an goblin"},
                    MatchCase{"plain substitution when the trigger keeps the text as it is",
                              "orc",
                              {.appearance = A::dontUseStyle,
                               .useSubstitution = true,
                               .style = bold,
                               .substitution = u"goblin"_s},
                              "an orc here",
                              true,
                              "an goblin here",
                              "an goblin"},
                    MatchCase{"substitution switched on without a text restyles",
                              "orc",
                              {.useSubstitution = true, .style = bold},
                              "an orc here",
                              true,
                              "an <on>orc<off> here",
                              "an orc"},
                    MatchCase{"substitution switched off keeps the match",
                              "orc",
                              {.style = bold, .substitution = u"goblin"_s},
                              "an orc here",
                              true,
                              "an <on>orc<off> here",
                              "an orc"},
                    MatchCase{"styled match ending in CR closes the style before it",
                              "orc\\r",
                              {.specifier = S::useRegex, .style = bold},
                              "an orc\r",
                              true,
                              "an <on>orc<off>\r",
                              "an orc\r"},
                    MatchCase{"substitution of a match ending in CR drops the CR",
                              "orc\\r",
                              {.specifier = S::useRegex,
                               .useSubstitution = true,
                               .style = bold,
                               .substitution = u"goblin"_s},
                              "an orc\r",
                              true,
                              "an <on>goblin<off>",
                              "an goblin"},
                    MatchCase{"empty substitution removes the match",
                              "orc",
                              {.useSubstitution = true, .substitution = u""_s},
                              "an orc here",
                              true,
                              "an  here",
                              "an "}));

// Rows for whole-line matching across each kind of line end. The style wraps everything before CR,
// CR LF or LF, and the line end stays after "<off>". A whole-line substitution keeps the line end
// in the rebuilt line but leaves it out of the matched text: "an orc\r\n" gives
// "<on>goblin<off>\r\n" and "goblin". A whole-line gag removes the line end as well, leaving "".
INSTANTIATE_TEST_SUITE_P(LineEnds, TriggerMatching,
                         testing::Values(MatchCase{"whole line, CR",
                                                   "orc",
                                                   {.matching = M::wholeLine, .style = bold},
                                                   "an orc\r",
                                                   true,
                                                   "<on>an orc<off>\r",
                                                   "an orc\r"},
                                         MatchCase{"whole line, CR LF",
                                                   "orc",
                                                   {.matching = M::wholeLine, .style = bold},
                                                   "an orc\r\n",
                                                   true,
                                                   "<on>an orc<off>\r\n",
                                                   "an orc\r\n"},
                                         MatchCase{"whole line, LF",
                                                   "orc",
                                                   {.matching = M::wholeLine, .style = bold},
                                                   "an orc\n",
                                                   true,
                                                   "<on>an orc<off>\n",
                                                   "an orc\n"},
                                         MatchCase{"whole line, no line end",
                                                   "orc",
                                                   {.matching = M::wholeLine, .style = bold},
                                                   "an orc",
                                                   true,
                                                   "<on>an orc<off>",
                                                   "an orc"},
                                         MatchCase{"whole-line substitution keeps CR LF",
                                                   "orc",
                                                   {.matching = M::wholeLine,
                                                    .useSubstitution = true,
                                                    .style = bold,
                                                    .substitution = u"goblin"_s},
                                                   "an orc\r\n",
                                                   true,
                                                   "<on>goblin<off>\r\n",
                                                   "goblin"},
                                         MatchCase{"whole-line plain substitution keeps CR",
                                                   "orc",
                                                   {.matching = M::wholeLine,
                                                    .useSubstitution = true,
                                                    .substitution = u"goblin"_s},
                                                   "an orc\r",
                                                   true,
                                                   "goblin\r",
                                                   "goblin"},
                                         MatchCase{"whole-line gag, LF",
                                                   "orc",
                                                   {.appearance = A::gag, .matching = M::wholeLine},
                                                   "an orc\n",
                                                   true,
                                                   "",
                                                   ""}));

// Rows for how the search is set up. A plain search ignores case unless caseSensitive is set, and
// it takes regex metacharacters literally. Whole word extends the match to the end of the word but
// not back to its start: "rc" in "orcish" styles "rcish". A word ending needs letters after the
// name followed by one of the ending characters, so "hel" matches "hello!" but not "hel there".
// Starts-with also matches just after a line end inside the text.
INSTANTIATE_TEST_SUITE_P(
    SearchSetUp, TriggerMatching,
    testing::Values(
        MatchCase{"plain search ignores case",
                  "ORC",
                  {.style = bold},
                  "an Orc",
                  true,
                  "an <on>Orc<off>",
                  "an Orc"},
        MatchCase{"plain search with case",
                  "ORC",
                  {.caseSensitive = true, .style = bold},
                  "an Orc",
                  false,
                  "an Orc",
                  ""},
        MatchCase{"regular expression ignores case",
                  "o.C",
                  {.specifier = S::useRegex, .style = bold},
                  "an Orc",
                  true,
                  "an <on>Orc<off>",
                  "an Orc"},
        MatchCase{"regular expression with case",
                  "o.C",
                  {.specifier = S::useRegex, .caseSensitive = true, .style = bold},
                  "an Orc",
                  false,
                  "an Orc",
                  ""},
        MatchCase{"plain search takes metacharacters literally",
                  "a.c",
                  {.style = bold},
                  "abc a.c",
                  true,
                  "abc <on>a.c<off>",
                  "abc a.c"},
        MatchCase{"whole word runs on to the end of the word",
                  "rc",
                  {.matching = M::wholeWord, .style = bold},
                  "the orcish horde",
                  true,
                  "the o<on>rcish<off> horde",
                  "the orcish"},
        MatchCase{"whole word keeps the name's regex meaning",
                  "or.",
                  {.matching = M::wholeWord, .style = bold},
                  "an orcs",
                  true,
                  "an <on>orcs<off>",
                  "an orcs"},
        MatchCase{"word ending: letters then one of the endings",
                  "hel",
                  {.style = bold, .wordEnding = u"!?"_s},
                  "hello! hel there",
                  true,
                  "<on>hello!<off> hel there",
                  "hello!"},
        MatchCase{"word ending: the name before a space does not match",
                  "hel",
                  {.style = bold, .wordEnding = u"!?"_s},
                  "hel there",
                  false,
                  "hel there",
                  ""},
        MatchCase{"an empty word ending is a plain search",
                  "hel",
                  {.style = bold, .wordEnding = u""_s},
                  "hello",
                  true,
                  "<on>hel<off>lo",
                  "hel"},
        MatchCase{"starts-with matches at the start",
                  "you",
                  {.specifier = S::startsWith, .style = bold},
                  "You see you",
                  true,
                  "<on>You<off> see you",
                  "You"},
        MatchCase{"starts-with does not match inside the line",
                  "you",
                  {.specifier = S::startsWith, .style = bold},
                  "and you",
                  false,
                  "and you",
                  ""},
        MatchCase{"starts-with matches after a line end inside the text",
                  "you",
                  {.specifier = S::startsWith, .style = bold},
                  "hi\r\nyou and you",
                  true,
                  "hi\r\n<on>you<off> and you",
                  "hi\r\nyou"},
        MatchCase{"starts-with whole word",
                  "yo",
                  {.matching = M::wholeWord, .specifier = S::startsWith, .style = bold},
                  "your yoke",
                  true,
                  "<on>your<off> yoke",
                  "your"},
        MatchCase{"line-contains finds it anywhere",
                  "you",
                  {.specifier = S::lineContains, .style = bold},
                  "and you",
                  true,
                  "and <on>you<off>",
                  "and you"},
        MatchCase{
            "an empty plain name finds nothing", "", {.style = bold}, "text", false, "text", ""},
        MatchCase{"empty matches step past each character",
                  "x*",
                  {.specifier = S::useRegex, .style = bold},
                  "ab",
                  true,
                  "<on><off>a<on><off>b<on><off>",
                  "ab"},
        MatchCase{"empty matches never split a surrogate pair",
                  "x*",
                  {.specifier = S::useRegex, .style = bold},
                  "\xF0\x9F\x98\x80",
                  true,
                  "<on><off>\xF0\x9F\x98\x80<on><off>",
                  "\xF0\x9F\x98\x80"},
        MatchCase{"an empty name with whole word matches every word",
                  "",
                  {.matching = M::wholeWord, .style = bold},
                  "ab c",
                  true,
                  "<on>ab<off><on><off> <on>c<off><on><off>",
                  "ab c"}));

// Plain-text searches treat canonically equivalent text as equal. In the cases, "é" is
// U+00E9 and "e\u0301" the same letter decomposed; the rebuilt line keeps the line's own text.
INSTANTIATE_TEST_SUITE_P(
    CanonicalEquivalence, TriggerMatching,
    testing::Values(
        MatchCase{"a composed name finds the decomposed text",
                  "caf\u00e9",
                  {.style = bold},
                  "a cafe\u0301 here",
                  true,
                  "a <on>cafe\u0301<off> here",
                  "a cafe\u0301"},
        MatchCase{"a decomposed name finds the composed text",
                  "cafe\u0301",
                  {.style = bold},
                  "a caf\u00e9 here",
                  true,
                  "a <on>caf\u00e9<off> here",
                  "a caf\u00e9"},
        MatchCase{"without case, across forms",
                  "CAF\u00c9",
                  {.style = bold},
                  "cafe\u0301",
                  true,
                  "<on>cafe\u0301<off>",
                  "cafe\u0301"},
        MatchCase{"every match in a decomposed line, the text between kept as it came",
                  "\u00e9t\u00e9",
                  {.appearance = A::gag},
                  "e\u0301te\u0301 x\u0300 e\u0301te\u0301!",
                  true,
                  " x\u0300 !",
                  " x\u0300 "},
        MatchCase{"marks in another order are the same text",
                  "\u1ec7",
                  {.style = bold},
                  "a e\u0302\u0323 b",
                  true,
                  "a <on>e\u0302\u0323<off> b",
                  "a e\u0302\u0323"},
        MatchCase{"a match inside a composed character takes the whole character",
                  "\u1eb9",
                  {.style = bold},
                  "xe\u0301\u0323y",
                  true,
                  "x<on>e\u0301\u0323<off>y",
                  "xe\u0301\u0323"},
        MatchCase{"a letter does not match the start of an accented one",
                  "cafe",
                  {.style = bold},
                  "cafe\u0301",
                  false,
                  "cafe\u0301",
                  ""},
        MatchCase{"whole-line substitution of a decomposed line keeps its line end",
                  "caf\u00e9",
                  {.matching = M::wholeLine, .useSubstitution = true, .substitution = u"tea"_s},
                  "the cafe\u0301 is open\r\n",
                  true,
                  "tea\r\n",
                  "tea"},
        MatchCase{"starts-with, across forms",
                  "\u00e9t\u00e9",
                  {.specifier = S::startsWith, .style = bold},
                  "e\u0301te\u0301 and e\u0301te\u0301",
                  true,
                  "<on>e\u0301te\u0301<off> and e\u0301te\u0301",
                  "e\u0301te\u0301"},
        MatchCase{"a regular expression stays as written",
                  "caf\u00e9",
                  {.specifier = S::useRegex, .style = bold},
                  "cafe\u0301",
                  false,
                  "cafe\u0301",
                  ""}));

// "([a" has unbalanced brackets, so the compiled search is invalid. The test expects every line,
// including the pattern's own text and an empty line, to give no match and stay unchanged. It
// expects only one log message across compiling and the three match calls, so the failure is not
// reported again on each line.
TEST(TriggerMatchFailure, InvalidRegularExpressionNeverMatchesAndIsLoggedOnce)
{
    // Declared before the trigger, so anything logged while compiling or matching is captured.
    LogRecorder log;
    // Uses CompiledTrigger directly instead of matchTrigger, so the test can inspect the compiled
    // search and call match with its own line and matched-text variables.
    const CompiledTrigger trigger(
        *makeTrigger(QStringLiteral("([a"), {.specifier = TrigSpecifier::useRegex}));
    EXPECT_FALSE(trigger.search().isValid());
    // The three inputs are the pattern's own characters, a character the pattern starts with, and
    // an empty line. None of them may match or be rewritten.
    for (const QString& text : {u"([a"_s, u"a"_s, u""_s}) {
        QString line = text;
        // Declared fresh on each pass, so one iteration's result cannot leak into the next.
        QString matchedText;
        EXPECT_FALSE(trigger.match(line, matchedText));
        EXPECT_EQ(line, text);
    }
    // ASSERT rather than EXPECT, because the next line calls front() and must not run on an empty
    // list.
    ASSERT_EQ(log.messages().size(), 1);
    // The streamed message appears only when the check fails, to show what was actually logged.
    EXPECT_TRUE(log.messages().front().contains(u"([a"_s)) << log.messages().front().toStdString();
}

// "(a+)+b" on 40 'a's with no 'b' forces a backtracking engine to try the many ways of splitting
// the run between the inner and outer repetition. The test expects the search to be stopped and
// treated as no match, with one log message naming the pattern, rather than hanging.
TEST(TriggerMatchFailure, PathologicalRegularExpressionIsCutOffAsNoMatch)
{
    LogRecorder log;
    // Bold style is set so that any match, even a partial one, would visibly change the line and
    // fail the comparison below.
    const auto trigger = makeTrigger(QStringLiteral("(a+)+b"),
                                     {.specifier = TrigSpecifier::useRegex, .style = bold});
    // 41 characters: 40 'a's and then '!', so the trailing 'b' the pattern needs can never be
    // found.
    QString line = QString(40, u'a') + u'!';
    // A copy taken before the call, because matchTrigger may modify line in place.
    const QString original = line;

    EXPECT_FALSE(matchTrigger(*trigger, line));
    EXPECT_EQ(line, original);
    // The trigger was not seeded with stale text here, so this checks that a stopped search
    // records nothing as matched.
    EXPECT_TRUE(trigger->matchedText().isEmpty());
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().front().contains(u"(a+)+b"_s))
        << log.messages().front().toStdString();
}

} // namespace
