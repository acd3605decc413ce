/*
 * Tests of AnnouncementQueue, which takes text in chunks as it arrives and gives it back from
 * take() as one announcement. Whole lines are joined by "\n", and any line end (CR, LF or CRLF,
 * even one split between chunks) counts as one. Blank lines at the edges are dropped, and under a
 * length cap only the newest text is kept. Each table case feeds its chunks to a fresh queue and
 * makes one take.
 */
#include "output/AnnouncementQueue.h"
#include "QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One table row: the chunks added in order and the single announcement they must give.
struct QueueCase {
    const char* label;
    qsizetype maxLength;
    std::vector<const char*> added;
    QString announcement;
};

void PrintTo(const QueueCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class AnnouncementQueueJoining : public testing::TestWithParam<QueueCase> {};

TEST_P(AnnouncementQueueJoining, AnnouncesTheNewestWholeLinesOnce)
{
    // The cap of 100 is more than any case outside the flood cases adds.
    AnnouncementQueue queue(GetParam().maxLength);
    for (const char* text : GetParam().added)
        queue.add(QString::fromUtf8(text));

    // isEmpty agrees with whether anything would be announced, so input that is all blank leaves
    // the queue empty.
    EXPECT_EQ(queue.isEmpty(), GetParam().announcement.isEmpty());
    EXPECT_EQ(queue.take(), GetParam().announcement);
    // take() drains the queue, so a second take gives an empty string.
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.take(), QString());
}

// The flood cases fit keeping the last maxLength characters as added, line ends counted. With 13,
// "second\n" plus "third\n" are exactly the last 13 of 24. With 6, "ab\r\nxyz\r\n" keeps
// "\nxyz\r\n", whose LF is the tail of a cut CRLF and says nothing. With 5, "abcdefghij\n" keeps
// "ghij\n".
INSTANTIATE_TEST_SUITE_P(
    Texts, AnnouncementQueueJoining,
    testing::Values(
        QueueCase{"oneLine", 100, {"You see a door.\r\n"}, QStringLiteral("You see a door.")},
        QueueCase{"chunksJoinInOrder",
                  100,
                  {"one\r\ntw", "o\r\n", "three\n"},
                  QStringLiteral("one\ntwo\nthree")},
        QueueCase{"promptWithoutLineEnd", 100, {"> "}, QStringLiteral("> ")},
        QueueCase{"lineEndSplitBetweenChunksIsOne",
                  100,
                  {"one\r", "\ntwo\r\n"},
                  QStringLiteral("one\ntwo")},
        QueueCase{
            "leadingLineEndsSayNothing", 100, {"\r\n\r\nA room.\r\n"}, QStringLiteral("A room.")},
        QueueCase{"loneCarriageReturnEndsALine", 100, {"one\rtwo"}, QStringLiteral("one\ntwo")},
        QueueCase{"blankLinesSayNothing", 100, {"\r\n", "   \n", "\r"}, QString()},
        QueueCase{"blankLinesAroundSayNothing",
                  100,
                  {" \r\n\t\r\n", "  Name: \r\n  \r\n"},
                  QStringLiteral("  Name: ")},
        QueueCase{"blankLinesInsideAreKept", 100, {"a\n\nb\n"}, QStringLiteral("a\n\nb")},
        QueueCase{"floodKeepsTheNewestWholeLines",
                  13,
                  {"first line\n", "second\n", "third\n"},
                  QStringLiteral("second\nthird")},
        QueueCase{"floodCutAtALineStart", 4, {"ab\nxyz\n"}, QStringLiteral("xyz")},
        QueueCase{
            "floodCutInsideACarriageReturnLineFeed", 6, {"ab\r\nxyz\r\n"}, QStringLiteral("xyz")},
        QueueCase{"newestLineLongerThanAllKeepsItsEnd",
                  5,
                  {"old\n", "abcdefghij\n"},
                  QStringLiteral("ghij")}));

// The line end of a line already announced is not a line of the next announcement.
TEST(AnnouncementQueue, LineEndSplitFromItsLineStartsNoAnnouncement)
{
    AnnouncementQueue queue;
    queue.add(QStringLiteral("one\r"));
    EXPECT_EQ(queue.take(), QStringLiteral("one"));
    // The LF completes the CR already announced, so it must not come back as an empty line.
    queue.add(QStringLiteral("\n"));
    EXPECT_TRUE(queue.isEmpty());
    queue.add(QStringLiteral("two\r\n"));
    EXPECT_EQ(queue.take(), QStringLiteral("two"));
}

} // namespace
