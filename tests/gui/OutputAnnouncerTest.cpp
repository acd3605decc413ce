#include "views/OutputAnnouncer.h"
#include "QtPrinters.h"
#include "output/AnnouncementQueue.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <variant>
#include <vector>

namespace {

constexpr int patienceMs = 20000;

// The text changes the announcer tells a screen reader's bridge.
class TextEvents {
public:
    struct Event {
        bool inserted;
        int position;
        QString text;
        bool operator==(const Event&) const = default;
    };

    explicit TextEvents(OutputAnnouncer& announcer)
    {
        QObject::connect(&announcer, &OutputAnnouncer::textInserted,
                         [this](int position, const QString& text) {
                             events.push_back({true, position, text});
                         });
        QObject::connect(&announcer, &OutputAnnouncer::textRemoved,
                         [this](int position, const QString& text) {
                             events.push_back({false, position, text});
                         });
    }

    std::vector<Event> events;

    bool awaitCount(std::size_t count)
    {
        return QTest::qWaitFor([&] { return events.size() >= count; }, patienceMs);
    }
};

void PrintTo(const TextEvents::Event& event, std::ostream* out)
{
    *out << (event.inserted ? "insert " : "remove ") << event.position << ": "
         << event.text.toStdString();
}

// Waits for the announcements made so far before the next step.
struct AwaitAnnouncement {};
using Step = std::variant<const char*, AwaitAnnouncement>;

struct AnnouncerCase {
    const char* label;
    std::vector<Step> steps;
    std::vector<TextEvents::Event> expected;
};

void PrintTo(const AnnouncerCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputAnnouncerTelling : public testing::TestWithParam<AnnouncerCase> {};

TEST_P(OutputAnnouncerTelling, InsertsTheNewTextAtTheEnd)
{
    OutputAnnouncer announcer;
    TextEvents recorded(announcer);
    std::size_t awaited = 0;
    for (const Step& step : GetParam().steps) {
        if (std::holds_alternative<AwaitAnnouncement>(step))
            ASSERT_TRUE(recorded.awaitCount(++awaited));
        else
            announcer.announce(QString::fromUtf8(std::get<const char*>(step)));
    }
    // Anything still to come would come within the interval.
    QTest::qWait(OutputAnnouncer::minimumIntervalMs * 2);

    EXPECT_EQ(recorded.events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OutputAnnouncerTelling,
    testing::Values(
        AnnouncerCase{"lines", {"one\r\ntwo\r\n", AwaitAnnouncement{}}, {{true, 0, "one\ntwo\n"}}},
        AnnouncerCase{"textDuringTheWaitJoinsTheNextAnnouncement",
                      {"one\n", AwaitAnnouncement{}, "two\n", "three\n", AwaitAnnouncement{}},
                      {{true, 0, "one\n"}, {true, 4, "two\nthree\n"}}},
        AnnouncerCase{"openLineAndItsRest",
                      {"Name: ", AwaitAnnouncement{}, "Ann\r\n", AwaitAnnouncement{}},
                      {{true, 0, "Name: \n"}, {true, 7, "Ann\n"}}},
        AnnouncerCase{"blankTextIsNotTold", {"\r\n", "  \r\n"}, {}},
        AnnouncerCase{"blankLinesBeforeTextAreNotTold",
                      {"\r\n", "  \r\n", "\n", "a\n", AwaitAnnouncement{}},
                      {{true, 0, "a\n"}}}));

TEST(OutputAnnouncer, FloodIsToldAsItsNewestLines)
{
    OutputAnnouncer announcer;
    TextEvents recorded(announcer);
    for (int line = 0; line < 1000; ++line)
        announcer.announce(QStringLiteral("line %1\r\n").arg(line));
    ASSERT_TRUE(recorded.awaitCount(1));
    QTest::qWait(OutputAnnouncer::minimumIntervalMs * 2);

    ASSERT_EQ(recorded.events.size(), 1U);
    const QString told = recorded.events.front().text;
    EXPECT_TRUE(told.endsWith(QStringLiteral("\nline 999\n"))) << told.right(40).toStdString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("line "))) << told.left(40).toStdString();
    EXPECT_LE(told.size(), AnnouncementQueue::defaultMaxLength + 1);
}

// A reader reading the announcer back gets what was told, the oldest text going first once there
// is much of it.
TEST(OutputAnnouncer, ReaderReadsTheNewestTextBack)
{
    OutputAnnouncer announcer;
    TextEvents recorded(announcer);
    const QString line = QString(99, u'x') + u'\n';
    std::size_t announcements = 0;
    while (announcer.text().size() + 1000 <= OutputAnnouncer::textKept) {
        announcer.announce(line.repeated(10));
        ASSERT_TRUE(recorded.awaitCount(++announcements));
    }
    announcer.announce(QStringLiteral("newest\n").repeated(200));
    ASSERT_TRUE(recorded.awaitCount(announcements + 2));

    const TextEvents::Event removed = recorded.events.at(announcements);
    EXPECT_FALSE(removed.inserted);
    EXPECT_EQ(removed.position, 0);
    EXPECT_TRUE(removed.text.endsWith(u'\n'));
    EXPECT_LE(announcer.text().size(), OutputAnnouncer::textKept);
    EXPECT_TRUE(announcer.text().endsWith(QStringLiteral("newest\n").repeated(200)));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&announcer);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), announcer.text());
    EXPECT_FALSE(accessible->state().focusable);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("New output"));
}

} // namespace
