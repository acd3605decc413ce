/*
 * Checks that Color reads hex colour text, writes it back rounded per component and darkens, and
 * that ColorMan turns a PREFERENCES element's named colours into objects and writes them back. The
 * hex tests pair a parameterised reader suite with a round trip over every byte value. The
 * ColorMan tests parse XML through a shared helper, and DiagnosticsRecorder captures the warning a
 * skipped attribute produces.
 */
#include "model/Color.h"
#include "DiagnosticsRecorder.h"
#include "QtPrinters.h"
#include "model/ColorMan.h"

#include <gtest/gtest.h>

namespace {

// An expected value of nullopt means the text must be rejected rather than read as some colour.
struct HexCase {
    const char* text;
    std::optional<Color> expected;
};

class ColorFromHexText : public testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHexText, ReadsSixOrEightCharacters)
{
    EXPECT_EQ(Color::fromHexText(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

// Surrounding whitespace and a leading '#' are ignored, and eight characters add alpha. Some odd
// inputs are still expected to parse: "12ZZZZ" gives blue 0x12 = 18 and "0x1234" gives green 0x12
// and blue 0x34. Three or seven characters, or no hex digits at all, give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorFromHexText,
    testing::Values(HexCase{"#FF8000", Color::rgb(1, 128 / 255.0, 0)},
                    HexCase{" ff8000 \n", Color::rgb(1, 128 / 255.0, 0)},
                    HexCase{"9CA6FF", Color::rgb(0x9C / 255.0, 0xA6 / 255.0, 1)},
                    HexCase{"FF800080", Color::rgb(1, 128 / 255.0, 0, 128 / 255.0)},
                    HexCase{"#FF#8000", Color::rgb(1, 128 / 255.0, 0)},
                    HexCase{"12ZZZZ", Color::rgb(0, 0, 18 / 255.0)},
                    HexCase{"0x1234", Color::rgb(0, 0x12 / 255.0, 0x34 / 255.0)},
                    HexCase{"#FFF", std::nullopt}, HexCase{"ZZZZZZ", std::nullopt},
                    HexCase{"", std::nullopt}, HexCase{"#FF80001", std::nullopt}));

// 0.5 * 255 = 127.5 is expected to round up to 0x80, and 0.2 * 255 = 51 gives 0x33. Alpha is never
// written, so half-transparent orange is still "FF8000".
TEST(Color, HexTextRoundsEachComponent)
{
    EXPECT_EQ(Color::rgb(1, 0, 0).hexText(), "FF0000");
    EXPECT_EQ(Color::grey(0.5).hexText(), "808080");
    EXPECT_EQ(Color::grey(1).hexText(), "FFFFFF");
    EXPECT_EQ(Color::rgb(0.2, 0.4, 0.6).hexText(), "336699");
    EXPECT_EQ(Color::rgb(1, 128 / 255.0, 0, 0.5).hexText(), "FF8000");
    EXPECT_EQ(Color::withoutComponents().hexText(), std::nullopt);
}

TEST(Color, EveryByteSurvivesTextAndBack)
{
    for (int value = 0; value < 256; ++value) {
        // Red runs up while blue runs down, so each byte is tested in two channels.
        const Color color = Color::rgb(value / 255.0, 0, (255 - value) / 255.0);
        EXPECT_EQ(Color::fromHexText(*color.hexText()), color) << value;
    }
}

TEST(Color, DarkeningSpreadsNegativeRemaindersInOrder)
{
    EXPECT_EQ(Color::rgb(1, 1, 1).darkened(0.4).rgba(), (Color::Rgba{0.6, 0.6, 0.6, 1}));
    EXPECT_EQ(Color::grey(1, 0.5).darkened(0.4).rgba(), (Color::Rgba{0.6, 0.6, 0.6, 0.5}));
    // Green and blue cannot go below zero, and red is compared with a tolerance because it comes
    // out of floating arithmetic.
    const auto red = *Color::rgb(1, 0, 0).darkened(0.4).rgba();
    EXPECT_NEAR(red.red, 0.1, 1e-12);
    EXPECT_EQ(red.green, 0.0);
    EXPECT_EQ(red.blue, 0.0);
    EXPECT_EQ(Color::withoutComponents().darkened(0.4), Color::withoutComponents());
}

// Returns the PREFERENCES element so that parseXML sees the same selection a preferences file
// would give it.
XmlSelection parsePreferences(const char* xml)
{
    return XmlSelection::fromBytes(QByteArray(xml)).select(QStringLiteral("PREFERENCES"));
}

// Attribute 0 of each written colour is its name and attribute 1 its value. Values are written
// uppercase with a '#', and alpha is dropped ("#FF800080" becomes "#FF8000").
TEST(ColorMan, ReadsNamedColoursAndWritesThemBack)
{
    DiagnosticsRecorder diagnostics;
    ColorMan colors;
    colors.parseXML(parsePreferences(R"(<PREFERENCES><COLORS>
        <COLOR NAME="orange" RGB="#ff8000"/>
        <COLOR NAME="faded" RGB="#FF800080" SHADE="x"/>
        <COLOR NAME="unnamed-value"/>
        </COLORS></PREFERENCES>)"));

    ASSERT_EQ(colors.objects.size(), 3u);
    EXPECT_EQ(colors.objects[0]->name(), "orange");
    EXPECT_EQ(colors.objects[1]->color()->rgba()->alpha, 128 / 255.0);
    EXPECT_EQ(colors.objects[2]->color(), std::nullopt);
    EXPECT_EQ(diagnostics.lines(), QStringList{"skipping color attribute SHADE"});

    const XmlElement written = colors.toXMLElement();
    ASSERT_EQ(written.childCount(), 3);
    EXPECT_EQ(written.children()[0].attributes()[1].value, "#FF8000");
    EXPECT_EQ(written.children()[1].attributes()[1].value, "#FF8000");
    // A colour without a value keeps its name, so the next save does not lose it.
    ASSERT_EQ(written.children()[2].attributes().size(), 1);
    EXPECT_EQ(written.children()[2].attributes()[0].value, "unnamed-value");
}

// A table with no colours gives an element without a name, meaning no COLORS container is written
// at all.
TEST(ColorMan, EmptyTableWritesNoContainer)
{
    ColorMan colors;
    colors.parseXML(parsePreferences("<PREFERENCES><COLORS/></PREFERENCES>"));
    EXPECT_TRUE(colors.objects.empty());
    EXPECT_FALSE(colors.toXMLElement().hasName());
}

} // namespace
