/*
 * Checks how OutputAnnouncer turns text given to announce() into its announced signal. A recorder
 * collects each signal's text in order, and parameterised cases mix text with wait steps; after
 * the last step a further quiet double interval passes before the whole list is compared. The
 * expectations: CRLF becomes LF, the final line end is dropped, blank text is never told, and text
 * arriving during a wait joins the next announcement. A flood comes out as one announcement of its
 * newest lines, within AnnouncementQueue's default length. The announcer's accessible interface
 * shows the newest announcement as a non-focusable notification.
 */
#include "views/OutputAnnouncer.h"
#include "QtPrinters.h"
#include "output/AnnouncementQueue.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <variant>
#include <vector>

namespace {

// Upper bound only: qWaitFor returns as soon as its condition holds, so this matters only on
// failure or a slow machine.
constexpr int patienceMs = 20000;

// What the announcer tells a screen reader's bridge, in order.
class Announcements {
public:
    explicit Announcements(OutputAnnouncer& announcer)
    {
        // Appends each emitted text in emission order; the lambda holds this, so the recorder is
        // used in place and never copied.
        QObject::connect(&announcer, &OutputAnnouncer::announced,
                         [this](const QString& text) { told.append(text); });
    }

    QStringList told;

    // The count is cumulative since construction, not a delta: awaitCount(2) waits for the second
    // announcement overall. Returns false on timeout so callers can assert on it.
    bool awaitCount(qsizetype count)
    {
        return QTest::qWaitFor([&] { return told.size() >= count; }, patienceMs);
    }
};

// Waits for the announcements made so far before the next step.
struct AwaitAnnouncement {};
using Step = std::variant<const char*, AwaitAnnouncement>;

// Steps run in order; expected is the complete list of announcements, so an extra or missing one
// fails the case.
struct AnnouncerCase {
    const char* label;
    std::vector<Step> steps;
    QStringList expected;
};

// gtest uses this to print the parameter, so a failing case shows its label instead of raw bytes.
void PrintTo(const AnnouncerCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputAnnouncerTelling : public testing::TestWithParam<AnnouncerCase> {};

TEST_P(OutputAnnouncerTelling, TellsTheNewTextJoined)
{
    OutputAnnouncer announcer;
    Announcements recorded(announcer);
    // Each AwaitAnnouncement waits for one more announcement in total: the second wait step in a
    // case needs two announcements so far.
    qsizetype awaited = 0;
    for (const Step& step : GetParam().steps) {
        if (std::holds_alternative<AwaitAnnouncement>(step))
            ASSERT_TRUE(recorded.awaitCount(++awaited));
        else
            announcer.announce(QString::fromUtf8(std::get<const char*>(step)));
    }
    // Anything still to come would come within the interval.
    QTest::qWait(OutputAnnouncer::minimumIntervalMs * 2);

    EXPECT_EQ(recorded.told, GetParam().expected);
}

// Worked case: "one\n" is told alone, then "two\n" and "three\n" are given without a wait between
// them, land within one interval and are told together as "two\nthree".
INSTANTIATE_TEST_SUITE_P(
    Texts, OutputAnnouncerTelling,
    testing::Values(AnnouncerCase{"lines", {"one\r\ntwo\r\n", AwaitAnnouncement{}}, {"one\ntwo"}},
                    AnnouncerCase{
                        "textDuringTheWaitJoinsTheNextAnnouncement",
                        {"one\n", AwaitAnnouncement{}, "two\n", "three\n", AwaitAnnouncement{}},
                        {"one", "two\nthree"}},
                    AnnouncerCase{"openLineAndItsRest",
                                  {"Name: ", AwaitAnnouncement{}, "Ann\r\n", AwaitAnnouncement{}},
                                  {"Name: ", "Ann"}},
                    AnnouncerCase{"blankTextIsNotTold", {"\r\n", "  \r\n"}, {}},
                    AnnouncerCase{"blankLinesBeforeTextAreNotTold",
                                  {"\r\n", "  \r\n", "\n", "a\n", AwaitAnnouncement{}},
                                  {"a"}}));

TEST(OutputAnnouncer, FloodIsToldAsItsNewestLines)
{
    OutputAnnouncer announcer;
    Announcements recorded(announcer);
    // All 1000 lines are given before the event loop runs, so the announcer sees them as one
    // burst.
    for (int line = 0; line < 1000; ++line)
        announcer.announce(QStringLiteral("line %1\r\n").arg(line));
    ASSERT_TRUE(recorded.awaitCount(1));
    QTest::qWait(OutputAnnouncer::minimumIntervalMs * 2);

    // The burst must come out as exactly one announcement.
    ASSERT_EQ(recorded.told.size(), 1);
    const QString told = recorded.told.front();
    // Trimmed from the front: the newest line survives whole and the text starts at a line
    // boundary, not mid-line.
    EXPECT_TRUE(told.endsWith(QStringLiteral("\nline 999"))) << told.right(40).toStdString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("line "))) << told.left(40).toStdString();
    EXPECT_LE(told.size(), AnnouncementQueue::defaultMaxLength);
}

// A reader is told by a notification that shows again with each announcement; what it reads
// there is the newest one.
TEST(OutputAnnouncer, ReaderReadsTheNewestAnnouncement)
{
    OutputAnnouncer announcer;
    Announcements recorded(announcer);
    announcer.announce(QStringLiteral("older\r\n"));
    ASSERT_TRUE(recorded.awaitCount(1));
    announcer.announce(QStringLiteral("newer\r\nnewest\r\n"));
    ASSERT_TRUE(recorded.awaitCount(2));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&announcer);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Notification);
    EXPECT_FALSE(accessible->state().focusable);
    // Only the second announcement's text; the older one is not kept alongside it.
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("newer\nnewest"));
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("newer\nnewest"));
}

} // namespace
