/*
 * Parameterised tests that build a trigger from a pattern and a set of fields, run
 * TriggerTester::test on one line, and compare the text that TriggerTester::describe gives back.
 * An expected outcome opens with "Matched" or "No match". It then gives what becomes of the line,
 * or of the typed command for an input trigger, followed by the reply and the audio cue. A last
 * test checks that trying a line leaves the trigger's enabled flag and its matched text as they
 * were.
 */
#include "reactions/TriggerTester.h"
#include "TriggerFixtures.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace triggerFixtures;
using namespace Qt::StringLiterals;

namespace {

using A = TrigAppearance;
using Audio = TrigAudioType;
using M = TrigMatching;

// One row of the table; outcome is compared whole, so every statement and each "\n" between them
// must match exactly.
struct TesterCase {
    const char* label;
    const char* pattern;
    Trigger::Fields fields;
    const char* line;
    const char* outcome; // the description, one statement a line
};

// gtest calls this to name a parameter in its output, so a failing row shows its label instead of
// a dump of the struct's bytes.
void PrintTo(const TesterCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TriggerTesterCase : public testing::TestWithParam<TesterCase> {};

TEST_P(TriggerTesterCase, TellsWhatASessionWouldDoWithTheLine)
{
    const TesterCase& testCase = GetParam();
    // Pattern, line and outcome go through fromUtf8 because some rows hold non-ASCII text such as
    // the « » brackets around restyled text.
    const auto trigger = makeTrigger(QString::fromUtf8(testCase.pattern), testCase.fields);

    // describe is handed the trigger as well as the result; the reply, audio cue and on/off line
    // in the expected text all come from trigger fields.
    const TriggerTester::Result result =
        TriggerTester::test(*trigger, QString::fromUtf8(testCase.line));

    EXPECT_EQ(TriggerTester::describe(result, *trigger), QString::fromUtf8(testCase.outcome));
}

// The rows show the shapes describe produces: "No match" rows carry one line; output matches carry
// Line, Reply and Audio cue; an input trigger reports whether the command is sent; a disabled
// trigger adds its own line right after "Matched".
INSTANTIATE_TEST_SUITE_P(
    Lines, TriggerTesterCase,
    testing::Values(
        TesterCase{"a line without the pattern is shown as it came",
                   "orc",
                   {.style = boldStyle()},
                   "A troll waits",
                   "No match\nLine: A troll waits"},
        TesterCase{"restyled text is bracketed",
                   "orc",
                   {.style = boldStyle()},
                   "An orc attacks",
                   "Matched\nLine: An «orc» attacks\nReply: none\nAudio cue: silent"},
        TesterCase{"a match that changes nothing still matched",
                   "orc",
                   {.appearance = A::dontUseStyle},
                   "An orc attacks",
                   "Matched\nLine: An orc attacks\nReply: none\nAudio cue: silent"},
        TesterCase{"a whole-line gag hides the line",
                   "orc",
                   {.appearance = A::gag, .matching = M::wholeLine},
                   "An orc attacks",
                   "Matched\nLine: gagged\nReply: none\nAudio cue: silent"},
        TesterCase{
            "a substitution replaces the match",
            "orc",
            {.appearance = A::dontUseStyle, .useSubstitution = true, .substitution = u"goblin"_s},
            "An orc attacks",
            "Matched\nLine: An goblin attacks\nReply: none\nAudio cue: silent"},
        TesterCase{"the reply and a sound",
                   "orc",
                   {.audioType = Audio::sound,
                    .appearance = A::dontUseStyle,
                    .reply = u"flee"_s,
                    .sound = u"Click"_s},
                   "An orc attacks",
                   "Matched\nLine: An orc attacks\nReply: flee\nAudio cue: sound Click"},
        TesterCase{"speaking the event says the text its match collected",
                   "orc",
                   {.audioType = Audio::speakEvent, .appearance = A::dontUseStyle},
                   "An orc attacks",
                   "Matched\nLine: An orc attacks\nReply: none\nAudio cue: speaks \"An orc\""},
        TesterCase{"saying a text says the trigger's text",
                   "orc",
                   {.audioType = Audio::sayText, .appearance = A::dontUseStyle, .say = u"run"_s},
                   "An orc attacks",
                   "Matched\nLine: An orc attacks\nReply: none\nAudio cue: speaks \"run\""},
        TesterCase{"an input trigger takes the typed command",
                   "kill",
                   {.type = TrigType::input, .reply = u"kill orc"_s},
                   "kill",
                   "Matched\nNot sent: the trigger takes the command\nReply: kill orc\n"
                   "Audio cue: silent"},
        TesterCase{"a command an input trigger does not match goes out as typed",
                   "kill",
                   {.type = TrigType::input},
                   "look",
                   "No match\nSent as typed: look"},
        TesterCase{"a trigger that is off is tried as if on, and says so",
                   "orc",
                   {.appearance = A::dontUseStyle, .enabled = false},
                   "An orc attacks",
                   "Matched\nThe trigger is off: a session skips it\nLine: An orc attacks\n"
                   "Reply: none\nAudio cue: silent"}));

// The player edits the trigger while trying lines; the tester must leave it as it is.
TEST(TriggerTester, LeavesTheTriggerItTriesAlone)
{
    // Built disabled so that the test, which tries an off trigger as if on, would show any
    // leftover change to the flag.
    const auto trigger = makeTrigger(u"orc"_s, {.enabled = false});
    const QString matchedBefore = trigger->matchedText();

    TriggerTester::test(*trigger, u"An orc attacks"_s);

    // Both checks run after test returns, so a flag flipped on for the try and not set back, or a
    // match left recorded on the trigger, fails here.
    EXPECT_FALSE(trigger->enabled());
    EXPECT_EQ(trigger->matchedText(), matchedBefore);
}

} // namespace
