/*
 * Checks the style sheet built from a world's colours and fonts, and the two helpers that write a
 * font family and a font size into it. The default world's sheet is spelled out line by line in
 * defaultSheet. Each parameterised world case copies that list and replaces only the lines at
 * given indices, so a change to any other line fails the comparison. A colour without a hex form
 * makes forWorld return no sheet at all rather than a partial one.
 */
#include "output/OutputStyleSheet.h"
#include "QtPrinters.h"
#include "model/World.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The sheet of a world with the default colours (back 666699, fore FFFFFF, link 0000FF) and
// fonts; the white background class is darkened because white is the foreground. It is the style
// element's text, without the element's tags; the font names are quoted and followed by the
// generic monospace family, for a desktop without them, and their sizes are points, as the input's.
const QStringList defaultSheet = {
    QStringLiteral("body { background-color: #666699; }"),
    QStringLiteral("body * {font: 9.0pt \"Monaco\", monospace}"),
    QStringLiteral("code {font: 9.0pt \"Monaco\", monospace;}"),
    QStringLiteral("a { color: #0000FF; }"),
    QStringLiteral("pre {"),
    QStringLiteral("    overflow-x: auto;"),
    QStringLiteral("    white-space: pre-wrap;"),
    QStringLiteral("    white-space: -moz-pre-wrap;"),
    QStringLiteral("    white-space: -pre-wrap;"),
    QStringLiteral("    white-space: -o-pre-wrap;"),
    QStringLiteral("    word-wrap: break-word;"),
    QStringLiteral("    display: inline;"),
    QStringLiteral("    margin: 0;"),
    QStringLiteral("}"),
    QStringLiteral(".reset       {color: #FFFFFF;}"),
    QStringLiteral(".bg-reset    {background-color: #666699;}"),
    QStringLiteral(".inverted    {color: #666699;}"),
    QStringLiteral(".bg-inverted {background-color: #FFFFFF;}"),
    QStringLiteral(".black       {color: #000000;}"),
    QStringLiteral(".red         {color: #FF0000;}"),
    QStringLiteral(".green       {color: #00FF00;}"),
    QStringLiteral(".yellow      {color: #FFFF00;}"),
    QStringLiteral(".blue        {color: #0000FF;}"),
    QStringLiteral(".magenta     {color: #FF00FF;}"),
    QStringLiteral(".cyan        {color: #00FFFF;}"),
    QStringLiteral(".white       {color: #FFFFFF;}"),
    QStringLiteral(".bg-black    {background-color: #000000;}"),
    QStringLiteral(".bg-red      {background-color: #FF0000;}"),
    QStringLiteral(".bg-green    {background-color: #00FF00;}"),
    QStringLiteral(".bg-yellow   {background-color: #FFFF00;}"),
    QStringLiteral(".bg-blue     {background-color: #0000FF;}"),
    QStringLiteral(".bg-magenta  {background-color: #FF00FF;}"),
    QStringLiteral(".bg-cyan     {background-color: #00FFFF;}"),
    QStringLiteral(".bg-white    {background-color: #999999;}"),
    QStringLiteral(".underline   {text-decoration: underline;}"),
    QStringLiteral(".bold        {font-weight: bold;}"),
    QStringLiteral(".lighter     {font-weight: lighter;}"),
    QStringLiteral(".italic      {font-style: italic;}"),
    QStringLiteral(".blink       {animation: blink 2s ease infinite;}"),
    QStringLiteral("@keyframes blink{"),
    QStringLiteral("    0%{opacity:0;}"),
    QStringLiteral("    50%{opacity:1;}"),
    QStringLiteral("    100%{opacity:0;}"),
    QStringLiteral("}"),
    QStringLiteral(".crossed-out {text-decoration: line-through;}"),
    QStringLiteral(".highlighted {filter: contrast(70%) brightness(190%);}"),
    QString(),
    QStringLiteral("::-webkit-scrollbar {"),
    QStringLiteral("    -webkit-appearance: none;"),
    QStringLiteral("    width: 16px;"),
    QStringLiteral("}"),
    QStringLiteral("::-webkit-scrollbar-thumb {"),
    QStringLiteral("    border-radius: 4px;"),
    QStringLiteral("    background-color: rgba(255,255,255,1);"),
    QStringLiteral("    box-shadow: 0 0 1px rgba(0,0,0,.5);"),
    QStringLiteral("}"),
};

TEST(OutputStyleSheet, DefaultWorldGivesEveryLine)
{
    const World world;
    const std::optional<QString> sheet = OutputStyleSheet::forWorld(world);
    ASSERT_TRUE(sheet.has_value());
    // The split list gives a per-line diff on failure, while the join checks the exact string, so
    // a trailing newline or another separator would also fail; the empty QString in defaultSheet
    // gives a blank line between the highlight and scrollbar rules.
    EXPECT_EQ(sheet->split(u'\n'), defaultSheet);
    EXPECT_EQ(*sheet, defaultSheet.join(u'\n'));
}

// Each case changes some lines of the default sheet, by their index (0 is line 1).
struct SheetCase {
    const char* label;
    // Changes a default-constructed world before the sheet is built from it.
    void (*setUp)(World&);
    // Pairs of zero-based index into defaultSheet and the full line expected there, e.g. index 19
    // is the .red rule and 33 the .bg-white rule.
    std::vector<std::pair<int, const char*>> changedLines;
};

// Lets gtest name a failing case by its label instead of printing the struct's bytes.
void PrintTo(const SheetCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputStyleSheetWorlds : public testing::TestWithParam<SheetCase> {};

TEST_P(OutputStyleSheetWorlds, ChangesOnlyTheLinesTheWorldAffects)
{
    World world;
    GetParam().setUp(world);
    QStringList expected = defaultSheet;
    // Each index must already exist in defaultSheet, since the loop only replaces lines and never
    // adds one.
    for (const auto& [index, line] : GetParam().changedLines)
        expected[index] = QString::fromUtf8(line);
    const std::optional<QString> sheet = OutputStyleSheet::forWorld(world);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->split(u'\n'), expected);
}

// In these expectations the colour class equal to the colour it would be drawn against is
// darkened. A red background turns .red into #1A0000 (0x1A is 26 of 255), while a red foreground
// darkens .bg-red instead and lets .bg-white go back to #FFFFFF, since white is no longer the
// foreground.
INSTANTIATE_TEST_SUITE_P(
    Worlds, OutputStyleSheetWorlds,
    testing::Values(
        // Red darkened by 0.4: green and blue go below 0 and take the red down with them.
        SheetCase{"redBackgroundDarkensTheRedForeground",
                  [](World& world) { world.setBackColor(Color::rgb(1, 0, 0)); },
                  {{0, "body { background-color: #FF0000; }"},
                   {15, ".bg-reset    {background-color: #FF0000;}"},
                   {16, ".inverted    {color: #FF0000;}"},
                   {19, ".red         {color: #1A0000;}"}}},
        SheetCase{"redForegroundDarkensTheRedBackground",
                  [](World& world) { world.setForeColor(Color::rgb(1, 0, 0)); },
                  {{14, ".reset       {color: #FF0000;}"},
                   {17, ".bg-inverted {background-color: #FF0000;}"},
                   {27, ".bg-red      {background-color: #1A0000;}"},
                   {33, ".bg-white    {background-color: #FFFFFF;}"}}},
        SheetCase{"fontsAndLink",
                  [](World& world) {
                      // Sizes are doubles written with at least one decimal, so 12 appears as
                      // 12.0pt; the link's 0.5 green shows as 80, that is 128 of 255.
                      world.setFontName(QStringLiteral("DejaVu Sans"));
                      world.setFontSize(10.5);
                      world.setMonoFontName(QStringLiteral("DejaVu Sans Mono"));
                      world.setMonoFontSize(12);
                      world.setLinkColor(Color::rgb(0, 0.5, 1));
                  },
                  {{1, "body * {font: 10.5pt \"DejaVu Sans\", monospace}"},
                   {2, "code {font: 12.0pt \"DejaVu Sans Mono\", monospace;}"},
                   {3, "a { color: #0080FF; }"}}},
        // A font name cannot end the string, the rule or the style element: the sheet is the
        // element's text, and "<" is escaped in it all the same.
        SheetCase{
            "fontNamesThatTryToBreakOut",
            [](World& world) {
                // Copied raw, this name would close the style element; the expected text writes
                // each < as \3C and a space, so the HTML parser never sees </style> while CSS
                // still reads a < inside the quoted name.
                world.setFontName(QStringLiteral("</style><img src=x onerror=alert(1)>"));
                // This name holds a double quote, a closing brace and a trailing backslash: the
                // quote becomes \22 so the string is not ended early, and the backslash becomes
                // \5C so it cannot escape the closing quote the family adds.
                world.setMonoFontName(QStringLiteral("x\"} body{background:url(//e)} \\"));
            },
            {{1, "body * {font: 9.0pt \"\\3C /style>\\3C img src=x onerror=alert(1)>\", "
                 "monospace}"},
             {2, "code {font: 9.0pt \"x\\22 } body{background:url(//e)} \\5C \", monospace;}"}}},
        // A generic family is its own fallback.
        SheetCase{"genericFamilies",
                  [](World& world) {
                      // A generic keyword is written bare and lower-cased, with no monospace
                      // fallback after it: Serif becomes serif.
                      world.setFontName(QStringLiteral("monospace"));
                      world.setMonoFontName(QStringLiteral("Serif"));
                  },
                  {{1, "body * {font: 9.0pt monospace}"}, {2, "code {font: 9.0pt serif;}"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(OutputStyleSheet, ColourWithoutHexFormGivesNoSheet)
{
    World world;
    // A link colour with no components has no hex form, and forWorld then gives an empty optional,
    // which callers must handle.
    world.setLinkColor(Color::withoutComponents());
    EXPECT_FALSE(OutputStyleSheet::forWorld(world).has_value());
}

struct FontFamilyCase {
    const char* label;
    // A view with its own length, so a name holding U+0000 (built with the sv suffix) is not cut
    // short at the NUL.
    std::u16string_view name;
    std::u16string_view family;
};

void PrintTo(const FontFamilyCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputStyleSheetFontFamily : public testing::TestWithParam<FontFamilyCase> {};

TEST_P(OutputStyleSheetFontFamily, IsAQuotedStringOrAGenericKeyword)
{
    // The expectation is wrapped in a QStringView so the result is compared with it by content.
    EXPECT_EQ(OutputStyleSheet::fontFamily(GetParam().name), QStringView(GetParam().family));
}

// Each escape is a backslash, the hex code and one space; the space ends the hex digits, which
// matters when a hex digit follows: "<a" must be "\3C a", since "\3Ca" would be read as code
// 0x3CA. NUL is written as \FFFD, the controls U+0001 and U+007F are escaped, while apostrophes,
// semicolons and braces stay raw inside the double-quoted string. A generic keyword matches in any
// case but only as the whole name, so "monospace, x" is quoted.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputStyleSheetFontFamily,
    testing::Values(
        FontFamilyCase{"plain", u"Monaco", u"\"Monaco\""},
        FontFamilyCase{"spaces", u"DejaVu Sans Mono", u"\"DejaVu Sans Mono\""},
        FontFamilyCase{"empty", u"", u"\"\""},
        FontFamilyCase{"quoteAndBackslash", u"a\"b\\c", u"\"a\\22 b\\5C c\""},
        FontFamilyCase{"styleEnd", u"</style>", u"\"\\3C /style>\""},
        FontFamilyCase{"lineEnds", u"a\nb\rc\fd", u"\"a\\A b\\D c\\C d\""},
        FontFamilyCase{"controlsAndNul", u"a\u0001b\u007f\u0000"sv, u"\"a\\1 b\\7F \\FFFD \""},
        FontFamilyCase{"hexDigitAfterAnEscape", u"<a", u"\"\\3C a\""},
        FontFamilyCase{"otherCharactersAsTheyAre", u"Caf\u00e9 'x' ;{}", u"\"Caf\u00e9 'x' ;{}\""},
        FontFamilyCase{"genericKeyword", u"monospace", u"monospace"},
        FontFamilyCase{"genericKeywordInAnyCase", u"Sans-Serif", u"sans-serif"},
        FontFamilyCase{"genericKeywordWithMore", u"monospace, x", u"\"monospace, x\""}),
    [](const auto& info) { return std::string(info.param.label); });

struct FontSizeCase {
    double size;
    const char* text;
};

class OutputStyleSheetFontSize : public testing::TestWithParam<FontSizeCase> {};

TEST_P(OutputStyleSheetFontSize, HasAtLeastOneFractionalDigit)
{
    // The shortest text that still has a fractional digit: 12 gives "12.0", 13.25 keeps both
    // digits, and 0.1 keeps its leading zero.
    EXPECT_EQ(OutputStyleSheet::fontSizeText(GetParam().size), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OutputStyleSheetFontSize,
                         testing::Values(FontSizeCase{12, "12.0"}, FontSizeCase{9, "9.0"},
                                         FontSizeCase{10.5, "10.5"}, FontSizeCase{0.1, "0.1"},
                                         FontSizeCase{13.25, "13.25"}));

} // namespace
