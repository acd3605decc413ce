/*
 * Cuts incoming text into lines at CR LF, LF or a lone CR, keeping each line end on its line. Text
 * after the last line end is held in the cutter until more text arrives or takeHeldLine hands it
 * out. A CR at the very end of the text is held too, since the next text may start with its LF.
 * The overload that fills a LineCutter::Cut also reports, in lineEndRest, whether an LF just
 * completed the CR of a line that was already handed over.
 */
#include "worldDocument/connection/LineCutter.h"
#include "QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(LineCutterTest, CutsAtEveryLineEndAndKeepsIt)
{
    struct Case {
        const char* text;
        std::vector<QString> lines;
        QString held;
    };
    // "a\n\rb" gives "a\n", then "\r" as a line of its own, because LF then CR is two line ends,
    // not one. An empty text gives no lines and holds nothing.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a\r\n", "b\r\n"}, ""},
        {"a\nb\n", {"a\n", "b\n"}, ""},
        {"a\rb", {"a\r"}, "b"},
        {"a\n\rb", {"a\n", "\r"}, "b"},
        {"\n\n", {"\n", "\n"}, ""},
        {"no line end", {}, "no line end"},
        // A CR at the very end may be the first half of a CR LF.
        {"a\r", {}, "a\r"},
        {"a\n\r", {"a\n"}, "\r"},
        {"", {}, ""},
    };
    for (const Case& testCase : cases) {
        // A fresh cutter for each case, so no held text carries over between rows.
        LineCutter cutter;
        EXPECT_EQ(cutter.cut(QString::fromLatin1(testCase.text)), testCase.lines) << testCase.text;
        EXPECT_EQ(cutter.takeHeldLine(), testCase.held) << testCase.text;
    }
}

// However the text is cut into pieces, the lines come out as from the whole text.
TEST(LineCutterTest, LinesAreTheSameWhereverTheTextIsCut)
{
    // The text mixes every kind of line end, including LF CR and an empty CR LF line, and ends
    // without a line end so "six" stays held.
    const QString text = QStringLiteral("one\r\ntwo\nthree\rfour\n\rfive\r\n\r\nsix");
    LineCutter whole;
    const std::vector<QString> expected = whole.cut(text);
    // Every pair of cut points, including empty pieces at either end, splits the text into three
    // pieces. This covers a CR LF split at every point.
    for (qsizetype first = 0; first <= text.size(); ++first) {
        for (qsizetype second = first; second <= text.size(); ++second) {
            LineCutter cutter;
            std::vector<QString> lines;
            for (const QString& piece :
                 {text.first(first), text.sliced(first, second - first), text.sliced(second)}) {
                for (QString& line : cutter.cut(piece))
                    lines.push_back(std::move(line));
            }
            EXPECT_EQ(lines, expected) << first << " " << second;
            // The held tail must also be the same, however the text was cut.
            EXPECT_EQ(cutter.takeHeldLine(), "six");
        }
    }
}

TEST(LineCutterTest, ACRLFSplitBetweenTextsEndsOneLine)
{
    LineCutter cutter;
    // The trailing CR is held, and an empty text neither flushes it nor ends the line.
    EXPECT_THAT(cutter.cut("one\r"), IsEmpty());
    EXPECT_THAT(cutter.cut(""), IsEmpty());
    // The LF that opens the next text joins the held CR, so "one\r\n" comes out as one line. The
    // new trailing CR is held again.
    EXPECT_THAT(cutter.cut("\ntwo\r"), ElementsAre("one\r\n"));
    // Text after a held CR shows the CR was a line end of its own.
    EXPECT_THAT(cutter.cut("three"), ElementsAre("two\r"));
    EXPECT_EQ(cutter.takeHeldLine(), "three");
}

TEST(LineCutterTest, AnLFAfterAHandedOverCRIsTheRestOfItsLineEnd)
{
    LineCutter cutter;
    LineCutter::Cut cut;
    // Reuses one Cut across calls. Each call refills lines and resets lineEndRest.
    cutter.cut("prompt\r", cut);
    EXPECT_THAT(cut.lines, IsEmpty());
    EXPECT_EQ(cutter.takeHeldLine(), "prompt\r");
    cutter.cut("", cut);
    EXPECT_FALSE(cut.lineEndRest);
    // The held "prompt\r" was already taken, so this LF only completes its line end. It is flagged
    // in lineEndRest and not given as an empty line.
    cutter.cut("\nnext\n", cut);
    EXPECT_TRUE(cut.lineEndRest);
    EXPECT_THAT(cut.lines, ElementsAre("next\n"));

    // Only straight after the CR.
    cutter.cut("\n", cut);
    EXPECT_FALSE(cut.lineEndRest);
    EXPECT_THAT(cut.lines, ElementsAre("\n"));
}

TEST(LineCutterTest, AnLFAfterAHandedOverPromptEndsAnEmptyLine)
{
    LineCutter cutter;
    LineCutter::Cut cut;
    // A prompt with no line end at all is held whole.
    cutter.cut("Name: ", cut);
    EXPECT_EQ(cutter.takeHeldLine(), "Name: ");
    // Taking the held line leaves the cutter holding nothing.
    EXPECT_FALSE(cutter.holdsLine());
    cutter.cut("\n", cut);
    // Nothing before this LF was a CR, so it ends a new, empty line.
    EXPECT_FALSE(cut.lineEndRest);
    EXPECT_THAT(cut.lines, ElementsAre("\n"));
}

} // namespace
