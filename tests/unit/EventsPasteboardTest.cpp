/*
 * Checks the drag-and-drop data for triggers and macros. dragData puts a record under the given
 * type as a single XML element, together with the row it was dragged from. droppedTrigger and
 * droppedMacro read that element back as a copy with a new objectID. A record of the other kind is
 * refused, as is one under plain text, one that is not XML, an empty one, a list or an oversized
 * one. draggedRow accepts only a number under the row-index type.
 */
#include "state/EventsPasteboard.h"
#include "QtPrinters.h"
#include "TriggerFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Wraps the bytes in a QMimeData under the given type, so one case can pair any bytes with any
// type.
std::unique_ptr<QMimeData> dataOf(const QString& type, const QByteArray& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, text);
    return data;
}

TEST(EventsPasteboard, ADraggedTriggerDropsAsACopyWithANewIdentity)
{
    const auto dragged = triggerFixtures::makeTrigger(
        u"You are hungry"_s, {.reply = u"eat bread"_s, .style = triggerFixtures::boldStyle()});
    // The row 4 passed here is what draggedRow must give back.
    const auto data = EventsPasteboard::dragData(*dragged, EventsPasteboard::triggerType(), 4);

    EXPECT_EQ(EventsPasteboard::draggedRow(*data), 4);
    EXPECT_TRUE(data->data(EventsPasteboard::triggerType()).startsWith("<TRIGGER"))
        << "one element, without a declaration";
    const auto dropped = EventsPasteboard::droppedTrigger(*data);
    ASSERT_TRUE(dropped);
    // The copy gets a new objectID, but its name, fields and style must match the dragged
    // trigger's.
    EXPECT_NE(dropped->objectID(), dragged->objectID());
    EXPECT_EQ(dropped->name(), dragged->name());
    EXPECT_EQ(dropped->fields(), dragged->fields());
    ASSERT_TRUE(dropped->style());
    EXPECT_EQ(dropped->style()->on(), triggerFixtures::boldStyle().on());
}

TEST(EventsPasteboard, ADraggedMacroDropsAsACopyWithANewIdentity)
{
    Macro dragged;
    dragged.setName(u"peek"_s);
    dragged.setValue(u"look"_s);
    dragged.setHotKey(HotKey::fromDescription(u"F3"_s));
    const auto data = EventsPasteboard::dragData(dragged, EventsPasteboard::macroType(), 0);

    EXPECT_EQ(EventsPasteboard::draggedRow(*data), 0);
    const auto dropped = EventsPasteboard::droppedMacro(*data);
    ASSERT_TRUE(dropped);
    EXPECT_NE(dropped->objectID(), dragged.objectID());
    EXPECT_EQ(dropped->name(), u"peek"_s);
    EXPECT_EQ(dropped->value(), u"look"_s);
    EXPECT_EQ(dropped->hotKey(), dragged.hotKey());
}

TEST(EventsPasteboard, RefusesADropWithoutARecordOfTheListsKind)
{
    const QByteArray trigger = R"(<TRIGGER NAME="hp"/>)";
    const QByteArray macro = R"(<MACRO NAME="peek" KEY="F1"><VALUE>look</VALUE></MACRO>)";
    struct Case {
        const char* label;
        std::unique_ptr<QMimeData> data;
        bool triggerDropped;
        bool macroDropped;
    };
    // The last case has more than maximumRecordText bytes once the tags are added, so it is
    // refused even though it is a well-formed trigger.
    Case cases[] = {
        {"a trigger", dataOf(EventsPasteboard::triggerType(), trigger), true, false},
        {"a macro", dataOf(EventsPasteboard::macroType(), macro), false, true},
        {"a macro as a trigger", dataOf(EventsPasteboard::triggerType(), macro), false, false},
        {"a trigger as a macro", dataOf(EventsPasteboard::macroType(), trigger), false, false},
        {"text that is not XML", dataOf(EventsPasteboard::triggerType(), "hp <"), false, false},
        {"empty text", dataOf(EventsPasteboard::triggerType(), {}), false, false},
        {"a list of triggers",
         dataOf(EventsPasteboard::triggerType(), "<TRIGGERS>" + trigger + "</TRIGGERS>"), false,
         false},
        {"a trigger as plain text", dataOf(u"text/plain"_s, trigger), false, false},
        {"over a mebibyte",
         dataOf(EventsPasteboard::triggerType(),
                R"(<TRIGGER NAME="hp">)" + QByteArray(EventsPasteboard::maximumRecordText, ' ') +
                    "</TRIGGER>"),
         false, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(EventsPasteboard::droppedTrigger(*testCase.data) != nullptr,
                  testCase.triggerDropped);
        EXPECT_EQ(EventsPasteboard::droppedMacro(*testCase.data) != nullptr, testCase.macroDropped);
    }
}

TEST(EventsPasteboard, ReadsTheDraggedRowOnlyAsANumber)
{
    // Digits under the row-index type read as the row.
    EXPECT_EQ(EventsPasteboard::draggedRow(*dataOf(EventsPasteboard::rowIndexType(), "12")), 12);
    EXPECT_EQ(EventsPasteboard::draggedRow(*dataOf(EventsPasteboard::rowIndexType(), "row")),
              std::nullopt);
    // The same digits under the trigger type are not taken as a row.
    EXPECT_EQ(EventsPasteboard::draggedRow(*dataOf(EventsPasteboard::triggerType(), "12")),
              std::nullopt);
}

} // namespace
