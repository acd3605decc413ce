/*
 * Checks the escape sequences a trigger text style builds from its optional face and two optional
 * colours. on lists codes after ESC[; in a fixed order, off lists the codes that undo them, and
 * either is empty when it has no codes. A colour counts only while its face bit is set and is
 * written with its components scaled to 0..255. Further tests check that setters rebuild the
 * sequences and that equality looks at the stored fields.
 */
#include "model/TrigTextStyle.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// ESC is spelled out so that a failing expectation stays readable.
QString readable(QString sequence)
{
    return sequence.replace(u'\x1b', QStringLiteral("ESC"));
}

struct OnOffCase {
    const char* label;
    std::optional<TrigFace> face;
    std::optional<Color> foreColor;
    std::optional<Color> backColor;
    const char* on;
    const char* off;
};

void PrintTo(const OnOffCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TrigTextStyleOnOff : public testing::TestWithParam<OnOffCase> {};

TEST_P(TrigTextStyleOnOff, BuildsSequencesFromFaceAndColours)
{
    const OnOffCase& testCase = GetParam();
    const TrigTextStyle style(testCase.face, testCase.foreColor, testCase.backColor);
    EXPECT_EQ(readable(style.on()), QString::fromUtf8(testCase.on));
    EXPECT_EQ(readable(style.off()), QString::fromUtf8(testCase.off));
}

// Components run from 0 to 1, and 1 is written as 255.
const Color red = Color::rgb(1, 0, 0);
const Color white = Color::rgb(1, 1, 1);
const Color blue = Color::rgb(0, 0, 1);

// Face codes come out as 1, 3, 4, 5, 7 whatever the given order, each undone by the code plus 20,
// and colours as 38:2 or 48:2, undone by 39 or 49. Traced: grey 0.5 gives 127.5, written 127;
// 0.999 gives 254.745, written 254; 1.5 and 1e300 are pinned to 255 and -0.2 to 0. An unreadable
// colour leaves out its 38 code but keeps 39 in off; an absent colour leaves out both.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrigTextStyleOnOff,
    testing::Values(
        OnOffCase{"no face ignores colours", std::nullopt, red, blue, "", ""},
        OnOffCase{"normal alone has no code", TrigFace{TrigFace::normal}, std::nullopt,
                  std::nullopt, "", ""},
        OnOffCase{"bold and underline",
                  TrigFace{TrigFace::underline, TrigFace::bold, TrigFace::normal}, std::nullopt,
                  std::nullopt, "ESC[;1;4m", "ESC[;21;24m"},
        OnOffCase{"every face in code order",
                  TrigFace{TrigFace::inverse, TrigFace::blink, TrigFace::underline,
                           TrigFace::italic, TrigFace::bold},
                  std::nullopt, std::nullopt, "ESC[;1;3;4;5;7m", "ESC[;21;23;24;25;27m"},
        OnOffCase{"fore colour", TrigFace{TrigFace::foreColor}, red, std::nullopt,
                  "ESC[;38:2;255;0;0m", "ESC[;39m"},
        OnOffCase{"bold with both colours",
                  TrigFace{TrigFace::bold, TrigFace::foreColor, TrigFace::backColor}, white, blue,
                  "ESC[;1;38:2;255;255;255;48:2;0;0;255m", "ESC[;21;39;49m"},
        OnOffCase{"colour bit without colour", TrigFace{TrigFace::bold, TrigFace::foreColor},
                  std::nullopt, std::nullopt, "ESC[;1m", "ESC[;21m"},
        OnOffCase{"colour without its bit", TrigFace{TrigFace::bold}, red, blue, "ESC[;1m",
                  "ESC[;21m"},
        OnOffCase{"grey truncates", TrigFace{TrigFace::backColor}, std::nullopt, Color::grey(0.5),
                  "ESC[;48:2;127;127;127m", "ESC[;49m"},
        OnOffCase{"truncates, never rounds up", TrigFace{TrigFace::foreColor},
                  Color::rgb(0.999, 128 / 255.0, 0.5 / 255), std::nullopt, "ESC[;38:2;254;128;0m",
                  "ESC[;39m"},
        OnOffCase{"out of range components are pinned", TrigFace{TrigFace::foreColor},
                  Color::rgb(1.5, -0.2, 1e300), std::nullopt, "ESC[;38:2;255;0;255m", "ESC[;39m"},
        OnOffCase{"unreadable colour still resets", TrigFace{TrigFace::bold, TrigFace::foreColor},
                  Color::withoutComponents(), std::nullopt, "ESC[;1m", "ESC[;21;39m"},
        OnOffCase{"unreadable colour alone", TrigFace{TrigFace::foreColor},
                  Color::withoutComponents(), std::nullopt, "", "ESC[;39m"}));

// A default style has no face, and with no face there is no sequence at all, as the first case
// above shows.
TEST(TrigTextStyle, EmptyStyleHasNoSequences)
{
    const TrigTextStyle style;
    EXPECT_EQ(style.face(), std::nullopt);
    EXPECT_TRUE(style.on().isEmpty());
    EXPECT_TRUE(style.off().isEmpty());
}

TEST(TrigTextStyle, EverySetterRebuildsTheSequences)
{
    TrigTextStyle style(TrigFace{TrigFace::backColor}, std::nullopt, blue);
    const TrigTextStyle before = style;

    // A colour setter rebuilds on by itself; the style then differs from its copy and equals one
    // built directly with red.
    style.setBackColor(red);
    EXPECT_EQ(readable(style.on()), "ESC[;48:2;255;0;0m");
    EXPECT_NE(style, before);
    EXPECT_EQ(style, TrigTextStyle(TrigFace{TrigFace::backColor}, std::nullopt, red));

    // The foreColor bit is set but no fore colour is stored yet, so on gets only italic's 3;
    // setForeColor then adds the 38 code, and off gains 39.
    style.setFace(TrigFace{TrigFace::italic, TrigFace::foreColor});
    EXPECT_EQ(readable(style.on()), "ESC[;3m");
    style.setForeColor(white);
    EXPECT_EQ(readable(style.on()), "ESC[;3;38:2;255;255;255m");
    EXPECT_EQ(readable(style.off()), "ESC[;23;39m");

    // Both colours stay stored, yet both sequences are emptied.
    style.setFace(std::nullopt);
    EXPECT_TRUE(style.on().isEmpty());
    EXPECT_TRUE(style.off().isEmpty());
}

TEST(TrigTextStyle, EqualityComparesUnusedColoursToo)
{
    // The colours are kept while their bit is off, so a later face with the bit shows them.
    const TrigTextStyle plain(TrigFace{TrigFace::bold}, std::nullopt, std::nullopt);
    const TrigTextStyle withColour(TrigFace{TrigFace::bold}, red, std::nullopt);
    // on matches because red is ignored while the foreColor bit is off.
    EXPECT_EQ(plain.on(), withColour.on());
    // Equality reads the stored fields, so the ignored colour still makes the two unequal.
    EXPECT_NE(plain, withColour);
}

} // namespace
