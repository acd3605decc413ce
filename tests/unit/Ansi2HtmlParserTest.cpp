/*
 * Tests of Ansi2HtmlParser, which turns server text carrying ANSI escape sequences into HTML spans
 * of CSS classes and inline colours, or into plain text with the sequences removed. One parser
 * carries state from call to call: it keeps the last control sequence, whole or cut off at a
 * chunk's end, and replays it before the next chunk, so colours and cut sequences span calls. Most
 * cases are tables of calls made in order on one parser, each with the diagnostic lines the calls
 * must print. The rest check the parameter splitter, the kept buffer and its hundred-character
 * limit, and the sequences that trigger styles write.
 */
#include "output/Ansi2HtmlParser.h"
#include "DiagnosticsRecorder.h"
#include "QtPrinters.h"
#include "model/TrigTextStyle.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace {

using Output = Ansi2HtmlParser::Output;

// Cases write the escape character as "ESC", the way the protocol documents do.
QString withEsc(const char* text)
{
    // Every "ESC" in the case text is replaced, so no case can hold those three letters as plain
    // text.
    return QString::fromUtf8(text).replace(QStringLiteral("ESC"), QString(Ansi2HtmlParser::esc));
}

struct Call {
    const char* text;
    const char* expected;
    // Plain-text calls share the parser state with HTML calls, which the Replay cases rely on.
    Output output = Output::html;
};

struct ConversionCase {
    const char* label;
    std::vector<Call> calls; // made in order on one converter
    // Empty by default, so a case without a list asserts that nothing is printed at all.
    QStringList diagnostics = {};
};

// Lets GoogleTest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const ConversionCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

void expectConversions(const ConversionCase& testCase)
{
    // The recorder is made before the parser and outlives every call, so each diagnostic line of
    // the case is caught and none reaches standard output.
    DiagnosticsRecorder diagnostics;
    // One parser for all calls: a later call's expected output includes what the earlier calls
    // left buffered.
    Ansi2HtmlParser parser;
    for (std::size_t i = 0; i < testCase.calls.size(); ++i) {
        const Call& call = testCase.calls[i];
        EXPECT_EQ(parser.parse(withEsc(call.text), call.output), QString::fromUtf8(call.expected))
            << "call " << i << ": " << call.text;
    }
    // Compared as a whole list, so extra, missing or reordered lines all fail.
    EXPECT_EQ(diagnostics.lines(), testCase.diagnostics);
}

class Ansi2HtmlParserConverts : public testing::TestWithParam<ConversionCase> {};

TEST_P(Ansi2HtmlParserConverts, OneChunkAfterAnother)
{
    expectConversions(GetParam());
}

// One span at a time, closed and reopened at every change of rendition.
INSTANTIATE_TEST_SUITE_P(
    Rendition, Ansi2HtmlParserConverts,
    testing::Values(
        ConversionCase{"empty", {{"", ""}}},
        ConversionCase{
            "reset closes",
            {{"ESC[1;31mHello ESC[0mworld", "<span class='bold red '>Hello </span>world"}}},
        ConversionCase{
            "each change reopens",
            {{"ESC[1mESC[31mX", "<span class='bold '></span><span class='bold red '>X</span>"}}},
        ConversionCase{"reset of plain text", {{"ESC[0mplain", "plain"}}},
        ConversionCase{"same colour again", {{"ESC[31mAESC[31mB", "<span class='red '>AB</span>"}}},
        ConversionCase{"attribute order",
                       {{"ESC[9;5;3;2;1;4;95mX", "<span class='underline bold lighter italic blink "
                                                 "crossed-out highlighted magenta '>X</span>"}}},
        ConversionCase{
            "attributes off",
            {{"ESC[1;2;3;4;5;9mAESC[22;23;24;25;29mB",
              "<span class='underline bold lighter italic blink crossed-out '>A</span>B"}}},
        ConversionCase{"21 ends bold and faint",
                       {{"ESC[1;2;4mAESC[21mB", "<span class='underline bold lighter '>A</span>"
                                                "<span class='underline '>B</span>"}}},
        ConversionCase{"magenta background has no space",
                       {{"ESC[35;45mX", "<span class='magenta bg-magenta'>X</span>"}}},
        ConversionCase{"default colours",
                       {{"ESC[31;39mAESC[49mB",
                         "<span class='reset '>A</span><span class='reset bg-reset '>B</span>"}}},
        ConversionCase{"empty parameters read as 0",
                       {{"ESC[1;;4mX", "<span class='underline '>X</span>"}}},
        ConversionCase{"other escapes drop one character", {{"ESC(Babc", "Babc"}}},
        ConversionCase{"vertical tab removed, other controls kept",
                       {{"a\vb\r\n\t\ac\v", "ab\r\n\t\ac"}}},
        ConversionCase{"vertical tab inside a sequence is dropped, the sequence goes on",
                       {{"\va\vESC[3\v1mb\v\v", "a<span class='red '>b</span>"}}},
        ConversionCase{"markup is copied as it is", {{"<b>&amp;\"'</b>", "<b>&amp;\"'</b>"}}},
        ConversionCase{"characters outside the BMP",
                       {{"😀ESC[31m😀ESC😀x", "😀<span class='red '>😀x</span>"}}}));

// Basic colour codes become class names, and 90–97 or 100–107 add "highlighted". Indexes below 16
// of 38;5 and 48;5 reuse those classes. Indexes 16–231 form a 6×6×6 cube written as an inline
// style: 208−16=192=5·36+2·6+0, so levels 5,2,0 give ff,87,00 and #ff8700. Indexes past 255 leave
// the hex empty. True-colour components keep only their low byte, so 256, 257 and 511 give 00, 01
// and ff.
INSTANTIATE_TEST_SUITE_P(
    Colours, Ansi2HtmlParserConverts,
    testing::Values(
        ConversionCase{"bright foreground",
                       {{"ESC[91mX", "<span class='highlighted red '>X</span>"}}},
        ConversionCase{"bright background",
                       {{"ESC[104mX", "<span class='highlighted bg-blue '>X</span>"}}},
        ConversionCase{"basic colour ends bright",
                       {{"ESC[91;32mX", "<span class='green '>X</span>"}}},
        ConversionCase{"256 colours 0-7 as classes",
                       {{"ESC[38;5;3mX", "<span class='yellow '>X</span>"}}},
        ConversionCase{"256 colours 8-15 as bright classes",
                       {{"ESC[38;5;9mX", "<span class='highlighted red '>X</span>"}}},
        ConversionCase{"256 colours 8-15 as bright background",
                       {{"ESC[48;5;15mX", "<span class='highlighted bg-white '>X</span>"}}},
        ConversionCase{"cube",
                       {{"ESC[4;38;5;208;44mX",
                         "<span class='underline bg-blue ' style='color:#ff8700;'>X</span>"}}},
        ConversionCase{
            "cube corners",
            {{"ESC[38;5;16;48;5;231mX",
              "<span class='' style='color:#000000;background-color:#ffffff;'>X</span>"}}},
        ConversionCase{"cube red",
                       {{"ESC[38;5;196mX", "<span class='' style='color:#ff0000;'>X</span>"}}},
        ConversionCase{"grey ramp start",
                       {{"ESC[38;5;232mX", "<span class='' style='color:#000000;'>X</span>"}}},
        ConversionCase{
            "grey ramp middle",
            {{"ESC[48;5;244mX", "<span class='' style='background-color:#808080;'>X</span>"}}},
        ConversionCase{"grey ramp end",
                       {{"ESC[38;5;255mX", "<span class='' style='color:#f5f5f5;'>X</span>"}}},
        ConversionCase{"index out of range",
                       {{"ESC[38;5;256mX", "<span class='' style='color:#;'>X</span>"}}},
        ConversionCase{
            "true colour",
            {{"ESC[38;2;255;0;0;48;2;0;0;128mX",
              "<span class='' style='color:#ff0000;background-color:#000080;'>X</span>"}}},
        ConversionCase{
            "true colour components wrap",
            {{"ESC[38;2;256;257;511mX", "<span class='' style='color:#0001ff;'>X</span>"}}},
        ConversionCase{"colon separators",
                       {{"ESC[38:5:208mX", "<span class='' style='color:#ff8700;'>X</span>"}}},
        ConversionCase{"bare 38 is the inverted colour",
                       {{"ESC[38mX", "<span class='inverted '>X</span>"}}},
        ConversionCase{"48 followed by another code",
                       {{"ESC[48;1mX", "<span class='bold bg-inverted '>X</span>"}}},
        ConversionCase{
            "extended colour ends bright",
            {{"ESC[91;38;2;1;2;3mX", "<span class='' style='color:#010203;'>X</span>"}}}));

// Hostile or broken servers: a sequence that never ends must not take the line end or the text
// after it, and a colour form the converter does not show must not leak its arguments as codes.
// Each case is given in both forms.
INSTANTIATE_TEST_SUITE_P(
    UnfinishedSequences, Ansi2HtmlParserConverts,
    testing::Values(
        ConversionCase{"stray introducer before a line end",
                       {{"fooESC[\r\nbar>\r\n", "foo\r\nbar>\r\n"},
                        {"fooESC[\r\nbar>\r\n", "foo\r\nbar>\r\n", Output::plainText}}},
        ConversionCase{
            "stray introducer before lines of other letters",
            {{"ESC[\nжжж\nok", "\nжжж\nok"}, {"ESC[\nжжж\nok", "\nжжж\nok", Output::plainText}}},
        ConversionCase{"carriage return ends a sequence",
                       {{"aESC[31\rb", "a\rb"}, {"aESC[31\rb", "a\rb", Output::plainText}}},
        ConversionCase{
            "other characters end a sequence",
            {{"ESC[3жx ESC[3😀y", "жx 😀y"}, {"ESC[3жx ESC[3😀y", "жx 😀y", Output::plainText}}},
        ConversionCase{"escape inside a sequence starts another",
                       {{"ESC[3ESC[32mX", "<span class='green '>X</span>"},
                        {"ESC[3ESC[32mX", "X", Output::plainText}}},
        ConversionCase{"other controls inside are kept and the sequence goes on",
                       {{"ESC[3\t1\amX", "\t\a<span class='red '>X</span>"},
                        {"ESC[3\t1\amX", "\t\aX", Output::plainText}}},
        ConversionCase{
            "escape before a line end",
            {{"fooESC\r\nbar", "foo\r\nbar"}, {"fooESC\r\nbar", "foo\r\nbar", Output::plainText}}},
        ConversionCase{"final bytes besides letters",
                       {{"ESC[3@XESC[2~Y", "XY"}},
                       {"Ansi2HtmlParse is skipping @", "Ansi2HtmlParse is skipping ~"}},
        ConversionCase{"cut sequence ended by the next chunk's line end",
                       {{"xESC[3", "x"}, {"\r\nred", "\r\nred"}}},
        ConversionCase{"colour carries over a stray introducer",
                       {{"ESC[31mAESC[\r\n", "<span class='red '>A\r\n</span>"},
                        {"B", "<span class='red '>B</span>"}}},
        ConversionCase{"cut sequence with a control inside",
                       {{"ESC[3\t", "\t"}, {"1mX", "<span class='red '>X</span>"}}}));

// A colon group such as 38:2::255:128:0 is read as one unit. After 2 there may be a colour-space
// slot, empty or numbered, before the three components. A group the parser cannot show is reported
// once with its whole text and skipped, so 4:3 is not read as underline then italic. Underline
// colours 58 and 59 are reported and their arguments eaten in either form. 38;3 takes three
// arguments and 48;4 takes four, so the final 1 is bold.
INSTANTIATE_TEST_SUITE_P(
    ExtendedColourForms, Ansi2HtmlParserConverts,
    testing::Values(
        ConversionCase{"colon true colour with an empty colour space",
                       {{"ESC[38:2::255:128:0mX", "<span class='' style='color:#ff8000;'>X</span>"},
                        {"ESC[38:2::255:128:0mX", "X", Output::plainText}}},
        ConversionCase{"colon true colour with a colour space",
                       {{"ESC[48:2:1:0:0:128mX",
                         "<span class='' style='background-color:#000080;'>X</span>"}}},
        ConversionCase{"colon true colour without a colour space",
                       {{"ESC[38:2:255:0:0mX", "<span class='' style='color:#ff0000;'>X</span>"}}},
        ConversionCase{"colon bright index",
                       {{"ESC[38:5:9mX", "<span class='highlighted red '>X</span>"}}},
        ConversionCase{
            "codes after a colon group",
            {{"ESC[38:2::1:2:3;1mX", "<span class='bold ' style='color:#010203;'>X</span>"}}},
        ConversionCase{"short colon colour changes nothing",
                       {{"ESC[38:2:1:2;4mX", "<span class='underline '>X</span>"}},
                       {"ignoring SGR code 38:2:1:2"}},
        ConversionCase{"unknown colon group skipped whole",
                       {{"ESC[4:3;31mX", "<span class='red '>X</span>"}},
                       {"ignoring SGR code 4:3"}},
        ConversionCase{"unsupported colon colour form",
                       {{"ESC[38:3:0:1:2:3;32mX", "<span class='green '>X</span>"}},
                       {"ignoring SGR code 38:3:0:1:2:3"}},
        ConversionCase{"underline colour index", {{"ESC[58;5;1mX", "X"}}, {"ignoring SGR code 58"}},
        ConversionCase{"underline colour true colour",
                       {{"ESC[58;2;1;2;3;31mX", "<span class='red '>X</span>"}},
                       {"ignoring SGR code 58"}},
        ConversionCase{"underline colour colon form",
                       {{"ESC[58:2::1:2:3;32mX", "<span class='green '>X</span>"}},
                       {"ignoring SGR code 58:2::1:2:3"}},
        ConversionCase{"default underline colour",
                       {{"ESC[4;59mX", "<span class='underline '>X</span>"}},
                       {"ignoring SGR code 59"}},
        ConversionCase{"form joined, arguments with semicolons",
                       {{"ESC[;38:2;255;0;0;48:5;4mX",
                         "<span class='bg-blue ' style='color:#ff0000;'>X</span>"}}},
        ConversionCase{"underline colour with its form joined",
                       {{"ESC[58:5;1mX", "X"}},
                       {"ignoring SGR code 58"}},
        ConversionCase{"semicolon forms without a colour here",
                       {{"ESC[38;3;1;2;3;48;4;1;2;3;4;1mX", "<span class='bold '>X</span>"}}}));

// Inverse swaps the colours as shown, and a default colour shows as "inverted" or "bg-inverted",
// so 7;31 gives a red background. Repeating 7 opens no new span, 27 without 7 changes nothing, and
// 27 or 0 end inverse.
INSTANTIATE_TEST_SUITE_P(
    InverseVideo, Ansi2HtmlParserConverts,
    testing::Values(
        ConversionCase{"defaults swapped",
                       {{"ESC[7mX", "<span class='inverted bg-inverted '>X</span>"}}},
        ConversionCase{"foreground code while inverse",
                       {{"ESC[7;31mX", "<span class='inverted bg-red '>X</span>"}}},
        ConversionCase{"both codes while inverse",
                       {{"ESC[7;32;41mX", "<span class='red bg-green '>X</span>"}}},
        ConversionCase{"colours swapped",
                       {{"ESC[31;44;7mX", "<span class='blue bg-red '>X</span>"}}},
        ConversionCase{"extended colour while inverse",
                       {{"ESC[7;38;5;208mX",
                         "<span class='inverted ' style='background-color:#ff8700;'>X</span>"}}},
        ConversionCase{"27 gives the default colours",
                       {{"ESC[7mAESC[27mB", "<span class='inverted bg-inverted '>A</span>"
                                            "<span class='reset bg-reset '>B</span>"}}},
        ConversionCase{"27 keeps the kinds",
                       {{"ESC[38;2;1;2;3;7mAESC[27mB",
                         "<span class='inverted ' style='background-color:#010203;'>A</span>"
                         "<span class='reset ' style='background-color:#000009;'>B</span>"}}},
        ConversionCase{"27 without inverse", {{"ESC[27mX", "X"}}},
        ConversionCase{"twice keeps the inverted colours",
                       {{"ESC[7;7mX", "<span class='inverted bg-inverted '>X</span>"}}},
        ConversionCase{"inverse alone is no change",
                       {{"ESC[7;7mAESC[7mB", "<span class='inverted bg-inverted '>AB</span>"}}},
        ConversionCase{"0 ends inverse",
                       {{"ESC[7mAESC[0;31mB", "<span class='inverted bg-inverted '>A</span>"
                                              "<span class='red '>B</span>"}}}));

// Only the last control sequence reaches the next call, whole or cut off.
INSTANTIATE_TEST_SUITE_P(
    Replay, Ansi2HtmlParserConverts,
    testing::Values(
        ConversionCase{
            "colour carries on",
            {{"ESC[31m", "<span class='red '></span>"}, {"abc", "<span class='red '>abc</span>"}}},
        ConversionCase{
            "only the last sequence",
            {{"ESC[1mESC[31mA", "<span class='bold '></span><span class='bold red '>A</span>"},
             {"B", "<span class='red '>B</span>"}}},
        ConversionCase{"replayed before the next sequence",
                       {{"ESC[31mA", "<span class='red '>A</span>"},
                        {"ESC[0mB", "<span class='red '></span>B"}}},
        ConversionCase{"cut in the parameters",
                       {{"x ESC[3", "x "}, {"1mred", "<span class='red '>red</span>"}}},
        ConversionCase{
            "cut after the introducer",
            {{"xESC[", "x"}, {"38;5;208mX", "<span class='' style='color:#ff8700;'>X</span>"}}},
        ConversionCase{"cut over three chunks",
                       {{"ESC[38;2", ""},
                        {";255;0", ""},
                        {";0mX", "<span class='' style='color:#ff0000;'>X</span>"}}},
        ConversionCase{"cut sequence then text",
                       {{"ESC[4", ""},
                        {"m", "<span class='underline '></span>"},
                        {"X", "<span class='underline '>X</span>"}}},
        ConversionCase{"lone ESC at the end is lost",
                       {{"ESC[31mAESC", "<span class='red '>A</span>"},
                        {"[0mB", "<span class='red '>[0mB</span>"}}},
        ConversionCase{"ESC cut from its character", {{"AESC", "A"}, {"(B", "(B"}}},
        ConversionCase{"other final letters are kept and replayed",
                       {{"ESC[31mAESC[2J", "<span class='red '>A</span>"}, {"B", "B"}},
                       {"Ansi2HtmlParse is skipping J", "Ansi2HtmlParse is skipping J"}},
        ConversionCase{"shared by both forms",
                       {{"ESC[3", "", Output::plainText},
                        {"1mA", "A", Output::plainText},
                        {"B", "<span class='red '>B</span>"},
                        {"ESC[1mC", "C", Output::plainText},
                        {"D", "<span class='bold '>D</span>"}}}));

// Plain text drops every sequence and escape, but still reports the codes and final letters it
// skips.
INSTANTIATE_TEST_SUITE_P(
    PlainText, Ansi2HtmlParserConverts,
    testing::Values(ConversionCase{"no markup", {{"ESC[1;31mHi", "Hi", Output::plainText}}},
                    ConversionCase{"other sequences and escapes",
                                   {{"aESC[2Jb\vcESC(Bd", "abcBd", Output::plainText}},
                                   {"Ansi2HtmlParse is skipping J"}},
                    ConversionCase{"unknown codes still reported",
                                   {{"ESC[6mX", "X", Output::plainText}},
                                   {"ignoring SGR code 6"}}));

// Each unknown code gets its own line, in the order met, and numbers eaten as arguments of 38,
// here 5;66, are never reported. As a cube index, 66−16=50=1·36+2·6+2 gives levels 1,2,2 and so
// #5f8787.
INSTANTIATE_TEST_SUITE_P(
    Diagnostics, Ansi2HtmlParserConverts,
    testing::Values(
        ConversionCase{
            "other final letter", {{"ESC[2Jtext", "text"}}, {"Ansi2HtmlParse is skipping J"}},
        ConversionCase{"unknown code", {{"ESC[6m", ""}}, {"ignoring SGR code 6"}},
        ConversionCase{"one line per unknown code, in order",
                       {{"ESC[6;31;66mX", "<span class='red '>X</span>"}},
                       {"ignoring SGR code 6", "ignoring SGR code 66"}},
        ConversionCase{"parameters of 38 are not codes",
                       {{"ESC[38;5;66mX", "<span class='' style='color:#5f8787;'>X</span>"}}}));

// Incomplete extended colours change nothing and take the rest of the list with them; numbers
// past 64 bits saturate.
INSTANTIATE_TEST_SUITE_P(
    LeftOpen, Ansi2HtmlParserConverts,
    testing::Values(ConversionCase{"38;2 alone", {{"ESC[38;2mX", "X"}}},
                    ConversionCase{"48;5 alone", {{"ESC[48;5mX", "X"}}},
                    ConversionCase{"true colour short of blue", {{"ESC[38;2;1;2mX", "X"}}},
                    ConversionCase{"earlier codes still apply",
                                   {{"ESC[31;38;5mX", "<span class='red '>X</span>"}}},
                    ConversionCase{"short after a complete one",
                                   {{"ESC[38;5;1;48;2;9mX", "<span class='red '>X</span>"}}},
                    ConversionCase{"huge code",
                                   {{"ESC[99999999999999999999999mX", "X"}},
                                   {"ignoring SGR code 9223372036854775807"}},
                    ConversionCase{"huge index",
                                   {{"ESC[38;5;99999999999999999999999mX",
                                     "<span class='' style='color:#;'>X</span>"}}},
                    ConversionCase{"huge component",
                                   {{"ESC[38;2;99999999999999999999999;0;0mX",
                                     "<span class='' style='color:#ff0000;'>X</span>"}}},
                    ConversionCase{
                        "leading zeros are no overflow",
                        {{"ESC[00000000000000000000000000031mX", "<span class='red '>X</span>"}}}));

// A sequence without its ESC, and the values parameters() reads from it, in order.
struct ParameterCase {
    const char* sequence;
    std::vector<std::int64_t> values;
};

class Ansi2HtmlParserParameters : public testing::TestWithParam<ParameterCase> {};

TEST_P(Ansi2HtmlParserParameters, SplitAtSemicolonsAndColons)
{
    // Goes through withEsc so the "[1ESC2m" case gets a real escape character.
    const QString sequence = withEsc(GetParam().sequence);
    std::vector<std::int64_t> values;
    for (const auto& parameter : Ansi2HtmlParser::parameters(sequence))
        values.push_back(parameter.value);
    EXPECT_EQ(values, GetParam().values) << GetParam().sequence;
}

// An empty list or an empty field reads as 0. Characters other than digits, semicolons and colons
// split nothing: "[3[1m" reads as 31. A space, ESC, é or emoji between digits reads as one 0
// digit, so "[1😀2m" gives 102 although the emoji is two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ansi2HtmlParserParameters,
    testing::Values(ParameterCase{"[m", {0}}, ParameterCase{"[1;31m", {1, 31}},
                    ParameterCase{"[;5m", {0, 5}}, ParameterCase{"[38:5:208m", {38, 5, 208}},
                    ParameterCase{"[1;m", {1, 0}}, ParameterCase{"[3[1m", {31}},
                    ParameterCase{"[3 m", {30}}, ParameterCase{"[1ESC2m", {102}},
                    ParameterCase{"[1😀2m", {102}}, ParameterCase{"[1é2m", {102}}));

TEST(Ansi2HtmlParser, ParameterKeepsTheTextItWasReadFrom)
{
    // The static splitter works on the sequence text alone, with no escape character before it.
    const auto parameters = Ansi2HtmlParser::parameters(u"[;38:99999999999999999999m");
    ASSERT_EQ(parameters.size(), 3);
    // An empty field keeps empty text even though its value reads as 0.
    EXPECT_EQ(parameters[0].digit.toString(), "");
    EXPECT_EQ(parameters[1].digit.toString(), "38");
    EXPECT_EQ(parameters[2].digit.toString(), "99999999999999999999");
    // Twenty nines overflow 64 bits, so the value saturates at the maximum while the text keeps
    // every digit.
    EXPECT_EQ(parameters[2].value, std::numeric_limits<std::int64_t>::max());
}

TEST(Ansi2HtmlParser, BufferKeepsTheLastSequence)
{
    const DiagnosticsRecorder diagnostics;
    Ansi2HtmlParser parser;
    // A new parser has nothing to replay.
    EXPECT_EQ(parser.buffer(), "");
    parser.parse(withEsc("ESC[1;31mHi"), Output::plainText);
    // The buffer holds the sequence without its ESC, and plain-text calls fill it too.
    EXPECT_EQ(parser.buffer(), "[1;31m");
    parser.parse(withEsc("x ESC[3"), Output::html);
    // A sequence cut at a chunk's end replaces the whole one kept before it.
    EXPECT_EQ(parser.buffer(), "[3");
    parser.parse(withEsc("8;5"), Output::html);
    // The next chunk's characters extend the cut sequence rather than starting text.
    EXPECT_EQ(parser.buffer(), "[38;5");
    parser.parse(withEsc("mtext"), Output::html);
    EXPECT_EQ(parser.buffer(), "[38;5m");
    parser.parse(withEsc("ESC[2JtextESC"), Output::html);
    // A lone ESC at the very end does not displace the last whole sequence, here 2J, which is kept
    // although it is skipped.
    EXPECT_EQ(parser.buffer(), "[2J");
}

// Gives length + 1 characters: ESC plus a sequence of exactly `length`, made of "[", length − 3
// zeros and "1m". At 100 that is "[", 97 zeros and "1m".
QString sequenceOfLength(qsizetype length)
{
    // "[", zeros, "1m": bold, whatever the length.
    return QString(Ansi2HtmlParser::esc) + u'[' + QString(length - 3, u'0') + QStringLiteral("1m");
}

TEST(Ansi2HtmlParser, ReplaysSequencesOfAtMostAHundredCharacters)
{
    struct Case {
        qsizetype length;
        const char* next;
    };
    // 100 is the longest sequence replayed; at 101 the sequence is kept but not replayed, so the
    // next X is plain.
    for (const auto& [length, next] : {Case{100, "<span class='bold '>X</span>"}, Case{101, "X"}}) {
        Ansi2HtmlParser parser;
        parser.parse(sequenceOfLength(length), Output::html);
        // The buffer holds the whole sequence either way; only its replay depends on the length.
        ASSERT_EQ(parser.buffer().size(), length);
        EXPECT_EQ(parser.parse(QStringLiteral("X"), Output::html), next) << length;
    }
}

TEST(Ansi2HtmlParser, DropsACutSequenceThatGrewPastAHundredCharacters)
{
    Ansi2HtmlParser parser;
    // "[" plus 60 zeros is kept as a cut sequence of 61 characters, and nothing is shown.
    EXPECT_EQ(parser.parse(withEsc("ESC[") + QString(60, u'0'), Output::html), "");
    EXPECT_EQ(parser.parse(QString(40, u'0'), Output::html), "");
    // 61 + 40 = 101, one past the limit.
    EXPECT_EQ(parser.buffer().size(), 101);
    // The grown sequence is dropped rather than finished, so its closing "1m" comes out as text
    // and the buffer empties.
    EXPECT_EQ(parser.parse(QStringLiteral("1mX"), Output::html), "1mX");
    EXPECT_EQ(parser.buffer(), "");
}

// A character beyond ASCII ends a sequence, so a kept one is ASCII and its limit counts each of
// its characters once.
TEST(Ansi2HtmlParser, NeverKeepsACharacterBeyondAsciiInASequence)
{
    Ansi2HtmlParser parser;
    // 96 zeros bring the second sequence, "[1" plus zeros, to 98 characters; counting the emoji's
    // two UTF-16 units would have made 100.
    const QString zeros(96, u'0');
    // An emoji right after the introducer ends the sequence at once, so the zeros and "1m" are
    // text and no bold applies.
    EXPECT_EQ(parser.parse(withEsc("ESC[😀") + zeros + QStringLiteral("1m"), Output::html),
              QStringLiteral("😀") + zeros + QStringLiteral("1m"));
    EXPECT_EQ(parser.buffer(), "");
    // Here the emoji ends a long sequence before it is finished: only the emoji shows, and nothing
    // is kept.
    EXPECT_EQ(parser.parse(withEsc("ESC[1") + zeros + QStringLiteral("😀"), Output::html),
              QStringLiteral("😀"));
    EXPECT_EQ(parser.buffer(), "");
}

// Trigger styles reach the screen as sequences in the text; the converter must render what the
// style writes.
struct TriggerStyleCase {
    const char* label;
    // The style's on() and off() sequences are spliced into the line around "match".
    TrigTextStyle style;
    const char* expected; // for "[on]match[off] rest"
};

void PrintTo(const TriggerStyleCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class Ansi2HtmlParserTriggerStyles : public testing::TestWithParam<TriggerStyleCase> {};

TEST_P(Ansi2HtmlParserTriggerStyles, RenderTheStyleAroundTheMatch)
{
    const TrigTextStyle& style = GetParam().style;
    Ansi2HtmlParser parser;
    // "old " before the style shows that the style opens a span only at the match and leaves the
    // text before it plain.
    const QString line = QStringLiteral("old ") + style.on() + QStringLiteral("match") +
                         style.off() + QStringLiteral(" rest");
    EXPECT_EQ(parser.parse(line, Output::html), GetParam().expected);
    // The same line in plain text loses both sequences.
    EXPECT_EQ(parser.parse(line, Output::plainText), "old match rest");
}

// Color::rgb(1, 0, 0) shows as #ff0000 and rgb(0, 0, 1) as #0000ff. A style with colours ends in
// "reset" classes, the ones the default-colour codes give. A style of faces alone ends in plain
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ansi2HtmlParserTriggerStyles,
    testing::Values(
        TriggerStyleCase{"bold and underline",
                         TrigTextStyle(TrigFace{TrigFace::bold, TrigFace::underline}, {}, {}),
                         "old <span class='underline bold '>match</span> rest"},
        TriggerStyleCase{"inverse", TrigTextStyle(TrigFace{TrigFace::inverse}, {}, {}),
                         "old <span class='inverted bg-inverted '>match</span> rest"},
        TriggerStyleCase{"foreground",
                         TrigTextStyle(TrigFace{TrigFace::foreColor}, Color::rgb(1, 0, 0), {}),
                         "old <span class='' style='color:#ff0000;'>match</span>"
                         "<span class='reset '> rest</span>"},
        TriggerStyleCase{
            "bold with both colours",
            TrigTextStyle(TrigFace{TrigFace::bold, TrigFace::foreColor, TrigFace::backColor},
                          Color::rgb(1, 1, 1), Color::rgb(0, 0, 1)),
            "old <span class='bold ' style='color:#ffffff;background-color:#0000ff;'>"
            "match</span><span class='reset bg-reset '> rest</span>"}));

TEST(Ansi2HtmlParser, TriggerStyleReplacesTheServerColours)
{
    const TrigTextStyle style(TrigFace{TrigFace::italic}, {}, {});
    Ansi2HtmlParser parser;
    const QString line = withEsc("ESC[1;32mold ") + style.on() + QStringLiteral("match") +
                         style.off() + QStringLiteral(" rest");
    // The style's on sequence replaces the server's bold green for the match, and its off sequence
    // does not bring them back, so " rest" is plain.
    EXPECT_EQ(parser.parse(line, Output::html),
              "<span class='bold green '>old </span><span class='italic '>match</span> rest");
}

} // namespace
