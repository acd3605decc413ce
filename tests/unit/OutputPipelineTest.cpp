/*
 * Checks OutputPipeline, which turns chunks of server text into HTML fragments and scripts for an
 * OutputSink. It also hands their plain text to a session log, a speaker, a listening screen
 * reader or a sink with no document. RecordingSink reads each script back into a short event such
 * as "new 0: H", so the intake and budget cases list the lines made, continued or cut. The
 * preparation cases compare only the fragment for each ANSI and HTML setting, and later tests
 * check exact scripts, cleaning across chunks, style installation, dumps and the side outputs. A
 * pipeline takes a World's switches only through setStyle.
 */
#include "output/OutputPipeline.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "model/World.h"
#include "output/HtmlCleaner.h"
#include "output/OutputScripts.h"
#include "output/OutputSink.h"
#include "output/SessionLog.h"
#include "reactions/speech/TextSpeaker.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <variant>
#include <vector>

namespace {

// Describes each script by what it does to the document, so cases read as a list of lines:
// "new 0: H" makes an open line with id 0, "new: H" a whole line, "continue 0: H" adds to line 0;
// "rest" instead of "new" makes a continuation line of a line cut at the budget.
class RecordingSink : public OutputSink {
public:
    // Each script is kept both verbatim and as a described event, so tests can compare either.
    void runScript(const QString& script) override
    {
        m_scripts.append(script);
        m_events.append(describe(script));
    }
    void appendFragment(const QString& html) override { m_fragments.append(html); }
    void dumpDocument(const QString& expression) override { m_dumps.append(expression); }

    const QStringList& events() const { return m_events; }
    const QStringList& scripts() const { return m_scripts; }
    const QStringList& fragments() const { return m_fragments; }
    const QStringList& dumps() const { return m_dumps; }

private:
    // The checks run from most specific to least. A clear must equal the wrapped clear script
    // exactly, a style script is known by the head-style id, and a continuation is known by its
    // getElementById call. Anything else is a new line, marked "rest" when its element carries the
    // continuation class.
    QString describe(const QString& script) const
    {
        if (script == OutputScripts::wrapped(OutputScripts::clear()))
            return QStringLiteral("clear");
        if (script.contains(u"head-style"))
            return QStringLiteral("style");
        // Uses the most recent fragment, so a line script is described correctly only when the
        // pipeline hands over its fragment before running the script, as the expected events here
        // show it does.
        const QString fragment = m_fragments.isEmpty() ? QString() : m_fragments.constLast();
        static const QRegularExpression openLine(QStringLiteral("\"<pre id=(\\d+)>\""));
        static const QRegularExpression continuation(
            QStringLiteral("getElementById\\(\"(\\d+)\"\\)"));
        if (const auto match = continuation.match(script); match.hasMatch())
            return QStringLiteral("continue ") + match.captured(1) + QStringLiteral(": ") +
                   fragment;
        const QString made = script.contains(u"bg-reset continuation") ? QStringLiteral("rest")
                                                                       : QStringLiteral("new");
        // Only an open line's pre has an id; a whole line's pre has none, which gives "new: H".
        if (const auto match = openLine.match(script); match.hasMatch())
            return made + u' ' + match.captured(1) + QStringLiteral(": ") + fragment;
        return made + QStringLiteral(": ") + fragment;
    }

    QStringList m_events;
    QStringList m_scripts;
    QStringList m_fragments;
    QStringList m_dumps;
};

// A step that calls pipeline.clear() instead of giving text.
struct Clear {};
using Step = std::variant<const char*, Clear>;

struct IntakeCase {
    const char* label;
    std::vector<Step> steps;
    QStringList expectedEvents;
    // Whether the last step left a line open, so that the next chunk continues it.
    bool makeAppend;
    // While a line is open, this is its id; once the line ends, it is the id the next line will
    // take. For example, "x\n" then "a", "b", "c\r\n" uses ids 0 and 1 and ends at 2.
    std::int64_t lastAppendID;
};

void PrintTo(const IntakeCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputPipelineIntake : public testing::TestWithParam<IntakeCase> {};

TEST_P(OutputPipelineIntake, AddsLinesAndContinuesOpenOnes)
{
    RecordingSink sink;
    OutputPipeline pipeline(sink);
    // Steps run in order on one pipeline, so a clear falls between the chunks on either side of
    // it.
    for (const Step& step : GetParam().steps) {
        if (std::holds_alternative<Clear>(step))
            pipeline.clear();
        else
            pipeline.output(QString::fromUtf8(std::get<const char*>(step)));
    }
    EXPECT_EQ(sink.events(), GetParam().expectedEvents);
    EXPECT_EQ(pipeline.makeAppend(), GetParam().makeAppend);
    EXPECT_EQ(pipeline.lastAppendID(), GetParam().lastAppendID);
}

// Several lines in one chunk make one element. An empty chunk, or one holding only an escape
// sequence, makes no element and takes no id. A lone CR ends the open line without showing
// anything, yet it still moves the id on: "\r" alone leaves lastAppendID at 1. After a clear, the
// open line keeps its id, and its next text makes a new element under that id, because the old
// element went with the body.
INSTANTIATE_TEST_SUITE_P(
    Chunks, OutputPipelineIntake,
    testing::Values(
        IntakeCase{"wholeLine", {"abc\n"}, {"new: abc<br>"}, false, 1},
        IntakeCase{"lineInTwoChunks", {"ab", "c\n"}, {"new 0: ab", "continue 0: c<br>"}, false, 1},
        IntakeCase{"openLineKeepsItsNumber", {"ab"}, {"new 0: ab"}, true, 0},
        IntakeCase{"lineInThreeChunks",
                   {"x\n", "a", "b", "c\r\n"},
                   {"new: x<br>", "new 1: a", "continue 1: b", "continue 1: c<br>"},
                   false,
                   2},
        IntakeCase{"severalLinesInOneChunk", {"a\r\nb\nc"}, {"new 0: a<br>b<br>c"}, true, 0},
        IntakeCase{"emptyChunkChangesNothing",
                   {"ab", "", "c\n"},
                   {"new 0: ab", "continue 0: c<br>"},
                   false,
                   1},
        IntakeCase{"emptyChunkAfterWholeLine", {"a\n", ""}, {"new: a<br>"}, false, 1},
        IntakeCase{"emptyFirstChunk", {""}, {}, false, 0},
        IntakeCase{"loneCarriageReturnEndsTheOpenLine",
                   {"ab", "\r", "c\n"},
                   {"new 0: ab", "new: c<br>"},
                   false,
                   2},
        IntakeCase{"blankLineIsALine", {"\r\n"}, {"new: <br>"}, false, 1},
        IntakeCase{"loneCarriageReturnMakesNoLine", {"\r"}, {}, false, 1},
        IntakeCase{"escapeSequenceOnlyMakesNoElementToContinue",
                   {"\x1b[0m", "c\n"},
                   {"new: c<br>"},
                   false,
                   1},
        IntakeCase{"escapeSequenceOnlyThenOpenText",
                   {"\x1b[0m", "ab", "c\n"},
                   {"new 0: ab", "continue 0: c<br>"},
                   false,
                   1},
        IntakeCase{"escapeSequenceOnlyInsideAnOpenLine",
                   {"ab", "\x1b[0m", "c\n"},
                   {"new 0: ab", "continue 0: c<br>"},
                   false,
                   1},
        IntakeCase{"clearWithNoOpenLine",
                   {"a\n", Clear{}, "b\n"},
                   {"new: a<br>", "clear", "new: b<br>"},
                   false,
                   2},
        IntakeCase{
            "clearWhileALineIsOpenKeepsItOpen", {"ab", Clear{}}, {"new 0: ab", "clear"}, true, 0},
        IntakeCase{"restOfAClearedLineMakesItsElementAgain",
                   {"ab", Clear{}, "c", "d\n"},
                   {"new 0: ab", "clear", "new 0: c", "continue 0: d<br>"},
                   false,
                   1},
        IntakeCase{"endOfAClearedLine",
                   {"ab", Clear{}, "c\n", "e\n"},
                   {"new 0: ab", "clear", "new: c<br>", "new: e<br>"},
                   false,
                   2}),
    [](const auto& info) { return std::string(info.param.label); });

// A line that grows past what one line element may cost goes on in continuation lines, however
// it arrives; a cut never splits an escape sequence, a character, a CR LF or a tag.
struct BudgetCase {
    const char* label;
    // As the cases read them, the first limit is how many characters a line element may take and
    // the second is how many style changes it may take. For example, {4, 4} cuts "abcdefghij" into
    // abcd, efgh and ij, and {100, 2} cuts after the second colour.
    LineBudget::Limits limits;
    // Whether server markup is taken as tags; without it, tags are text and count only as
    // characters.
    bool html;
    std::vector<const char*> chunks;
    QStringList expectedEvents;
    std::int64_t lastAppendID;
};

void PrintTo(const BudgetCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputPipelineLineBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(OutputPipelineLineBudget, CutsALineThatGrowsTooCostly)
{
    World world;
    // The html switch reaches the pipeline only through setStyle below.
    world.setHtmlEnabled(GetParam().html);
    RecordingSink sink;
    OutputPipeline pipeline(sink, GetParam().limits);
    ASSERT_TRUE(pipeline.setStyle(world));
    for (const char* chunk : GetParam().chunks)
        pipeline.output(QString::fromUtf8(chunk));
    QStringList events = sink.events();
    // setStyle installs a sheet, which the recorder reports as "style"; that event is removed so
    // only line events are compared.
    events.removeAll(QStringLiteral("style"));
    EXPECT_EQ(events, GetParam().expectedEvents);
    EXPECT_EQ(pipeline.lastAppendID(), GetParam().lastAppendID);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OutputPipelineLineBudget,
    testing::Values(
        BudgetCase{"withinTheBudget", {4, 4}, false, {"abc\n"}, {"new: abc<br>"}, 1},
        BudgetCase{"longLineInOneChunk",
                   {4, 4},
                   false,
                   {"abcdefghij\n"},
                   {"new: abcd", "rest: efgh", "rest: ij<br>"},
                   3},
        BudgetCase{"longOpenLineInOneChunk",
                   {4, 4},
                   false,
                   {"abcdef", "g\n"},
                   {"new: abcd", "rest 1: ef", "continue 1: g<br>"},
                   2},
        BudgetCase{"countedAcrossChunks",
                   {4, 4},
                   false,
                   {"abc", "def", "gh\n"},
                   {"new 0: abc", "continue 0: d", "rest 1: ef", "continue 1: gh<br>"},
                   2},
        BudgetCase{"fullLineCutBeforeTheNextChunk",
                   {2, 4},
                   false,
                   {"ab", "cd\n"},
                   {"new 0: ab", "rest: cd<br>"},
                   2},
        BudgetCase{"nextLineStartsAfresh",
                   {4, 4},
                   false,
                   {"abcdef\n", "ghij\n"},
                   {"new: abcd", "rest: ef<br>", "new: ghij<br>"},
                   3},
        BudgetCase{"styleChanges",
                   {100, 2},
                   false,
                   {"\x1b[31ma\x1b[32mb\x1b[33mc\n"},
                   {"new: <span class='red '>a</span><span class='green '>b</span>",
                    // The converter replays the last sequence at a cut as at any chunk's start.
                    "rest: <span class='green '></span><span class='yellow '>c<br></span>"},
                   2},
        BudgetCase{"colourGoesOnAfterACut",
                   {3, 4},
                   false,
                   {"ab\x1b[31mcd\n"},
                   {"new: ab<span class='red '>c</span>", "rest: <span class='red '>d<br></span>"},
                   2},
        BudgetCase{"characterKeptWhole",
                   {2, 4},
                   false,
                   {"a\xF0\x9F\x98\x80"
                    "b"},
                   {"new: a", "rest: \xF0\x9F\x98\x80", "rest 2: b"},
                   2},
        BudgetCase{"lineEndKeptWhole",
                   {2, 4},
                   false,
                   {"a\r\nb"},
                   {"new: a", "rest: <br>", "rest 2: b"},
                   2},
        BudgetCase{"tagKeptWhole",
                   {10, 8},
                   true,
                   {"abcdefgh<b>ij</b>\n"},
                   {"new: abcdefgh", "rest: <b>ij</b><br>"},
                   2},
        BudgetCase{"tagsCountAsStyleChanges",
                   {100, 2},
                   true,
                   {"<b>a</b><i>b</i>\n"},
                   {"new: <b>a</b>", "rest: <i>b</i><br>"},
                   2},
        BudgetCase{"tagsAreTextWithoutHtml",
                   {100, 1},
                   false,
                   {"<b>a</b>\n"},
                   {"new: &lt;b&gt;a&lt;/b&gt;<br>"},
                   1}),
    [](const auto& info) { return std::string(info.param.label); });

// ansi and html are set on the World before setStyle, which copies them into the pipeline.
struct PreparationCase {
    const char* label;
    const char* text;
    bool ansi;
    bool html;
    const char* expectedFragment; // empty: the chunk adds nothing
};

void PrintTo(const PreparationCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputPipelinePreparation : public testing::TestWithParam<PreparationCase> {};

TEST_P(OutputPipelinePreparation, MakesTheFragmentTheDocumentReceives)
{
    World world;
    world.setAnsiEnabled(GetParam().ansi);
    world.setHtmlEnabled(GetParam().html);
    RecordingSink sink;
    OutputPipeline pipeline(sink);
    ASSERT_TRUE(pipeline.setStyle(world));

    pipeline.output(QString::fromUtf8(GetParam().text));

    const QString expected = QString::fromUtf8(GetParam().expectedFragment);
    // A single chunk gives at most one fragment, so the expected list holds that fragment or
    // nothing.
    EXPECT_EQ(sink.fragments(), expected.isEmpty() ? QStringList() : QStringList{expected});
}

// Without HTML, every <, > and & is escaped, entities included, so they show as sent. With HTML,
// entities take effect, and markup passes through HtmlCleaner. The cleaner drops event handlers,
// script elements and the javascript: link, and escapes converter spans that land inside a tag's
// attribute. An unfinished escape sequence before a line end is dropped without taking the line
// end, and lone CRs vanish from the fragment.
INSTANTIATE_TEST_SUITE_P(
    Chunks, OutputPipelinePreparation,
    testing::Values(
        PreparationCase{"tagShownAsText", "<b>bold</b> & co\n", true, false,
                        "&lt;b&gt;bold&lt;/b&gt; &amp; co<br>"},
        // Without HTML, server text is text: an entity in it is shown as it was sent.
        PreparationCase{"entityShownAsText", "Tom &amp; Jerry &lt;3 &#39;\n", true, false,
                        "Tom &amp;amp; Jerry &amp;lt;3 &amp;#39;<br>"},
        PreparationCase{"entityShownAsTextWithoutAnsi", "\x1b[1m&amp;\n", false, false,
                        "&amp;amp;<br>"},
        PreparationCase{"entityTakesEffectWithHtml", "Tom &amp; Jerry\n", true, true,
                        "Tom &amp; Jerry<br>"},
        // A sequence the server never finished must not take the line end or what follows it.
        PreparationCase{"strayIntroducerBeforeALineEnd", "foo \x1b[\r\nbar>\r\n", true, false,
                        "foo <br>bar&gt;<br>"},
        PreparationCase{"strayIntroducerBeforeALineEndWithHtml", "<b>foo</b>\x1b[\nbar\n", true,
                        true, "<b>foo</b><br>bar<br>"},
        PreparationCase{"tagTakesEffect", "<b>bold</b> & co\n", true, true,
                        "<b>bold</b> &amp; co<br>"},
        // With HTML allowed, server markup is cleaned to the allowed markup before any sink sees
        // it (HtmlCleaner); the converter's spans stay as they are.
        PreparationCase{"hostileMarkupCleaned",
                        "<b onclick=\"alert(1)\">Hi</b><img src=x onerror=alert(1)>"
                        "<script>alert(2)</script>\n",
                        true, true, "<b>Hi</b><br>"},
        PreparationCase{"colouredHostileLink",
                        "\x1b[31m<a href=\"javascript:alert(1)\">x</a> "
                        "<a href=\"https://example.org/\">ok</a>\x1b[0m\n",
                        true, true,
                        "<span class='red '><a>x</a> <a href='https://example.org/'>ok</a></span>"
                        "<br>"},
        PreparationCase{"onlyMarkupThatRunsGivesNothing", "<script>alert(1)</script>", true, true,
                        ""},
        PreparationCase{"escapeSequenceInsideAServerTag",
                        "<b class=\"a\x1b[31mb\" onclick=x>t</b>\n", true, true,
                        "<b class='a&lt;span class=&#39;red &#39;&gt;b'>t</b><br>"},
        // Text that brings no "<" brings no markup, so it is not cleaned.
        PreparationCase{"colouredTextWithoutMarkupUntouched", "\x1b[31m\"a\" & b > c\x1b[0m\n",
                        true, true, "<span class='red '>\"a\" & b > c</span><br>"},
        PreparationCase{"hostileMarkupShownAsTextWithoutHtml", "<img src=x onerror=alert(1)>\n",
                        true, false, "&lt;img src=x onerror=alert(1)&gt;<br>"},
        PreparationCase{"crLfAndLf", "a\r\nb\nc\r\n", true, false, "a<br>b<br>c<br>"},
        PreparationCase{"loneCarriageReturnsDropped", "a\rb\r", true, false, "ab"},
        PreparationCase{"quotesAndBackslashesAsSent", "say \"hi\" 'there' \\o/\n", true, false,
                        "say \"hi\" 'there' \\o/<br>"},
        PreparationCase{"colourBecomesASpan", "\x1b[31mred\x1b[0m\n", true, false,
                        "<span class='red '>red</span><br>"},
        PreparationCase{"colourRemovedWithoutAnsi", "\x1b[31mred\x1b[0m\n", false, false,
                        "red<br>"},
        PreparationCase{"colouredTagShownAsText", "\x1b[1m<x>\n", true, false,
                        "<span class='bold '>&lt;x&gt;<br></span>"},
        PreparationCase{"sequencesOnlyWithoutAnsi", "\x1b[31m\x1b[0m", false, false, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(OutputPipeline, HandsOverTheScriptForTheFragment)
{
    RecordingSink sink;
    OutputPipeline pipeline(sink);
    // HTML is off before setStyle, so "</script>" in the text reaches the fragment escaped as
    // text.
    pipeline.output(QStringLiteral("say \"</script>\"\n"));
    pipeline.output(QStringLiteral("open"));
    pipeline.output(QStringLiteral(" rest\n"));

    const QString first = QStringLiteral("say \"&lt;/script&gt;\"<br>");
    EXPECT_EQ(sink.fragments(),
              (QStringList{first, QStringLiteral("open"), QStringLiteral(" rest<br>")}));
    // The whole line takes id 0 without showing it, the open line takes id 1, and its continuation
    // addresses 1; every script passes through wrapped.
    EXPECT_EQ(sink.scripts(),
              (QStringList{OutputScripts::wrapped(
                               OutputScripts::newLine(first, 0, OutputScripts::LineEnd::closed)),
                           OutputScripts::wrapped(
                               OutputScripts::newLine(u"open", 1, OutputScripts::LineEnd::open)),
                           OutputScripts::wrapped(OutputScripts::continuedLine(u" rest<br>", 1))}));
}

// Each chunk's script parses its fragment alone, so each chunk is cleaned alone: a tag cut off
// at the end of one chunk goes, and what would have been its attributes is text of the next.
TEST(OutputPipeline, ElementOpenedInOneChunkGetsNoAttributesInTheNext)
{
    World world;
    RecordingSink sink;
    OutputPipeline pipeline(sink);
    ASSERT_TRUE(pipeline.setStyle(world));
    // A default World turns HTML on once setStyle applies it.
    ASSERT_TRUE(pipeline.useHTML());

    // The img tag cut off at this chunk's end is dropped, and its would-be attributes in the next
    // chunk become text with ">" escaped. The cleaner closes <b> within the second chunk, so the
    // stray </b> in the third chunk is dropped.
    pipeline.output(QStringLiteral("look <img src=x "));
    pipeline.output(QStringLiteral("onerror=alert(1)> <b>bold"));
    pipeline.output(QStringLiteral(" still</b>\r\n"));

    EXPECT_EQ(sink.events(), (QStringList{QStringLiteral("style"), QStringLiteral("new 0: look "),
                                          QStringLiteral("continue 0: onerror=alert(1)&gt; "
                                                         "<b>bold</b>"),
                                          QStringLiteral("continue 0:  still<br>")}));
}

// A fragment with more tags than the cleaner takes in good time is shown as text, as a world
// without HTML shows it, and its colours still apply.
TEST(OutputPipeline, ChunkWithTooManyTagsIsShownAsText)
{
    World world;
    RecordingSink sink;
    OutputPipeline pipeline(sink);
    ASSERT_TRUE(pipeline.setStyle(world));
    QString text = QStringLiteral("\x1b[31m");
    QString expected = QStringLiteral("<span class='red '>");
    // One tag more than HtmlCleaner::maxTags makes the whole chunk show as escaped text.
    for (qsizetype tag = 0; tag <= HtmlCleaner::maxTags; ++tag) {
        text += u"<li>";
        expected += u"&lt;li&gt;";
    }
    pipeline.output(text + u'\n');
    EXPECT_EQ(sink.fragments(), QStringList{expected + QStringLiteral("<br></span>")});

    // The converter goes on from where the shown text left it.
    pipeline.output(QStringLiteral("<b>x</b>\n"));
    // The red from the first chunk still wraps this chunk, and this chunk's few tags are kept as
    // markup.
    EXPECT_EQ(sink.fragments().constLast(),
              QStringLiteral("<span class='red '><b>x</b><br></span>"));
}

TEST(OutputPipeline, StyleTakesTheWorldsSwitchesAndInstallsItsSheet)
{
    World world;
    world.setAnsiEnabled(false);
    world.setHtmlEnabled(true);
    RecordingSink sink;
    OutputPipeline pipeline(sink);
    // Before setStyle, the pipeline shows ANSI colours and no HTML, whatever the World says.
    EXPECT_TRUE(pipeline.useANSI());
    EXPECT_FALSE(pipeline.useHTML());

    EXPECT_TRUE(pipeline.setStyle(world));
    EXPECT_FALSE(pipeline.useANSI());
    EXPECT_TRUE(pipeline.useHTML());
    ASSERT_EQ(sink.events(), QStringList{QStringLiteral("style")});

    // A back colour without components makes setStyle return false and install no sheet.
    world.setBackColor(Color::withoutComponents());
    EXPECT_FALSE(pipeline.setStyle(world));
    EXPECT_EQ(sink.events().size(), 1) << "no sheet without a colour";
}

TEST(OutputPipeline, DumpAsksForTheWholeDocument)
{
    RecordingSink sink;
    OutputPipeline pipeline(sink);
    // The dump expression goes to dumpDocument, and no script is run for it.
    pipeline.requestDump();
    EXPECT_EQ(sink.dumps(),
              QStringList{QStringLiteral("document.documentElement.outerHTML.toString()")});
    EXPECT_TRUE(sink.scripts().isEmpty());
}

class RecordingSpeaker : public TextSpeaker {
public:
    // Records each utterance with its voice, so the test checks both.
    void speak(const QString& text, const QString& voice) override
    {
        spoken.append(voice + QStringLiteral(": ") + text);
    }
    QStringList spoken;
};

TEST(OutputPipeline, SpeaksThePlainTextWhileContinuousSpeechIsOn)
{
    RecordingSink sink;
    RecordingSpeaker speaker;
    bool speechOn = true;
    OutputPipeline pipeline(sink);
    // The three parts are the speaker, a check read for each chunk, and the voice name.
    pipeline.setContinuousSpeech(
        {&speaker, [&speechOn] { return speechOn; }, [] { return QStringLiteral("alba"); }});

    // Speech gets the plain text: escape sequences are removed, while markup and line ends stay as
    // sent.
    pipeline.output(QStringLiteral("\x1b[31m<red>\x1b[0m\r\n"));
    // A control sequence cut off at the end of a chunk takes none of the next chunk's text.
    pipeline.output(QStringLiteral("x \x1b[3"));
    pipeline.output(QStringLiteral("1mred\n"));
    // Once the check returns false, the next chunk is not spoken, though it is still shown.
    speechOn = false;
    pipeline.output(QStringLiteral("quiet\n"));

    EXPECT_EQ(speaker.spoken,
              (QStringList{QStringLiteral("alba: <red>\r\n"), QStringLiteral("alba: x "),
                           QStringLiteral("alba: red\n")}));
    // The colour sequence split across chunks still reaches the document as one red span.
    EXPECT_EQ(sink.fragments().at(2), QStringLiteral("<span class='red '>red<br></span>"));
}

// The window's output while a screen reader listens: the document as ever, and each chunk's plain
// text for the reader, whether or not the log and speech want it.
class AnnouncingSink : public RecordingSink {
public:
    // Read for each chunk, so clearing listening stops announcements from the next chunk on.
    bool announcesText() const override { return listening; }
    void announceText(const QString& text) override { announced.append(text); }

    bool listening = true;
    QStringList announced;
};

TEST(OutputPipeline, AnnouncesThePlainTextWhileAReaderListens)
{
    AnnouncingSink sink;
    OutputPipeline pipeline(sink);

    pipeline.output(QStringLiteral("\x1b[31m<red>\x1b[0m\r\n"));
    pipeline.output(QStringLiteral("x \x1b[3"));
    pipeline.output(QStringLiteral("1mred\n"));
    sink.listening = false;
    pipeline.output(QStringLiteral("unheard\n"));

    EXPECT_EQ(sink.announced, (QStringList{QStringLiteral("<red>\r\n"), QStringLiteral("x "),
                                           QStringLiteral("red\n")}));
    // The unheard chunk is still shown: four chunks give four fragments.
    EXPECT_EQ(sink.fragments().size(), 4);
}

// Opens `log` on a new file at `path` that already holds `contents`; it is appended to.
void openLog(SessionLog& log, const QString& path, const QByteArray& contents)
{
    // An ASSERT here returns only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    ASSERT_TRUE(writeTestFile(path, contents));
    World world;
    world.setLogfilePath(path);
    world.setLoggingEnabled(true);
    // setLogging opens the file the World names; the tests expect it to append to what the file
    // already holds.
    log.setLogging(world);
    ASSERT_TRUE(log.isOpen());
}

TEST(OutputPipeline, WritesThePlainTextAsReceivedToAnOpenLog)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.txt"));
    SessionLog log;
    ASSERT_NO_FATAL_FAILURE(openLog(log, path, "before\n"));

    RecordingSink sink;
    OutputPipeline pipeline(sink);
    pipeline.setLog(&log);
    // The log gets the text as received: entities and "<" are left unescaped, CR LF is kept,
    // escape sequences are stripped, and a lone CR is written too, although it shows nothing.
    pipeline.output(QStringLiteral("hello <you> &amp; &\r\n"));
    pipeline.output(QStringLiteral("\x1b[31mred\n"));
    pipeline.output(QStringLiteral("\r"));
    log.close();

    EXPECT_EQ(readTestFile(path), QByteArray("before\nhello <you> &amp; &\r\nred\n\r"));
}

// A line cut for the document reaches the log whole.
TEST(OutputPipeline, WritesALineCutForTheDocumentWholeToTheLog)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.txt"));
    SessionLog log;
    ASSERT_NO_FATAL_FAILURE(openLog(log, path, ""));

    RecordingSink sink;
    // {4, 2} cuts this line into several elements, yet the log gets it in one piece without its
    // colour sequences.
    OutputPipeline pipeline(sink, {4, 2});
    pipeline.setLog(&log);
    pipeline.output(QStringLiteral("\x1b[31mabc\x1b[32mdefg\x1b[33mhi"));
    pipeline.output(QStringLiteral("jklmn\r\n"));
    log.close();

    EXPECT_GT(sink.fragments().size(), 2);
    EXPECT_EQ(readTestFile(path), QByteArray("abcdefghijklmn\r\n"));
}

// The headless client's plain form: no document, so only plain text, with the line kept as
// for a document and the log written the same.
class PlainTextSink : public OutputSink {
public:
    // With showsDocument false, the pipeline uses appendPlainText instead. Fragments go into
    // scripts too, so any document output would show there.
    bool showsDocument() const override { return false; }
    void appendPlainText(const QString& text) override { plainTexts.append(text); }
    void runScript(const QString& script) override { scripts.append(script); }
    void appendFragment(const QString& html) override { scripts.append(html); }
    void dumpDocument(const QString&) override {}

    QStringList plainTexts;
    QStringList scripts;
};

TEST(OutputPipeline, SinkWithoutDocumentGetsThePlainTextAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.log"));
    SessionLog log;
    ASSERT_NO_FATAL_FAILURE(openLog(log, path, ""));

    PlainTextSink sink;
    OutputPipeline pipeline(sink);
    pipeline.setLog(&log);
    // The cut escape sequence is held back and joined with the next chunk, so neither the plain
    // text nor the log sees it. The line stays open until the CR LF, and the empty chunk changes
    // nothing.
    pipeline.output(QStringLiteral("a <b> \x1b[3"));
    EXPECT_TRUE(pipeline.makeAppend());
    pipeline.output(QStringLiteral("1mred\r\n"));
    pipeline.output(QString());
    log.close();

    EXPECT_EQ(sink.plainTexts, (QStringList{QStringLiteral("a <b> "), QStringLiteral("red\r\n")}));
    EXPECT_TRUE(sink.scripts.isEmpty());
    EXPECT_FALSE(pipeline.makeAppend());
    // The open line took id 0 as a document line would, and the id ended at 1.
    EXPECT_EQ(pipeline.lastAppendID(), 1);
    EXPECT_EQ(readTestFile(path), QByteArray("a <b> red\r\n"));
}

// The LF of a CR LF that came after its line was shown: the document closed the line at the CR,
// so it gets nothing more; the log and a plain-text sink get the LF as it came.
TEST(OutputPipeline, TheRestOfALineEndGoesToTheLogAndThePlainTextOnly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.log"));
    SessionLog log;
    ASSERT_NO_FATAL_FAILURE(openLog(log, path, ""));

    RecordingSink sink;
    OutputPipeline pipeline(sink);
    pipeline.setLog(&log);
    // The CR closes the document line at once. The LF given afterwards goes only to the log, which
    // keeps the file's CR LF, and to a plain-text sink.
    pipeline.output(QStringLiteral("prompt\r"));
    pipeline.outputLineEndRest(QStringLiteral("\n"));
    pipeline.output(QStringLiteral("next\r\n"));
    log.close();

    EXPECT_EQ(sink.events(),
              (QStringList{QStringLiteral("new: prompt"), QStringLiteral("new: next<br>")}));
    EXPECT_FALSE(pipeline.makeAppend());
    // The LF makes no element and takes no id, so two lines end at id 2.
    EXPECT_EQ(pipeline.lastAppendID(), 2);
    EXPECT_EQ(readTestFile(path), QByteArray("prompt\r\nnext\r\n"));

    PlainTextSink plain;
    OutputPipeline plainPipeline(plain);
    plainPipeline.output(QStringLiteral("prompt\r"));
    plainPipeline.outputLineEndRest(QStringLiteral("\n"));
    EXPECT_EQ(plain.plainTexts, (QStringList{QStringLiteral("prompt\r"), QStringLiteral("\n")}));
}

} // namespace
