#include "worldDocument/connection/LineCutter.h"
#include "QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LineCutterTest, CutsAtEveryLineEndAndKeepsIt)
{
    struct Case {
        const char* text;
        std::vector<QString> pieces;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a\r\n", "b\r\n"}},
        {"a\nb\n", {"a\n", "b\n"}},
        {"a\rb", {"a\r", "b"}},
        {"a\n\rb", {"a\n", "\r", "b"}},
        {"\n\n", {"\n", "\n"}},
        {"no line end", {"no line end"}},
        {"", {}},
    };
    for (const Case& testCase : cases) {
        LineCutter cutter;
        EXPECT_EQ(cutter.cut(QString::fromLatin1(testCase.text)), testCase.pieces) << testCase.text;
    }
}

TEST(LineCutterTest, ACRLFSplitBetweenTextsEndsOneLine)
{
    LineCutter cutter;
    EXPECT_THAT(cutter.cut("one\r"), ::testing::ElementsAre("one\r"));
    EXPECT_THAT(cutter.cut("\ntwo\r"), ::testing::ElementsAre("two\r"));
    EXPECT_THAT(cutter.cut(""), ::testing::ElementsAre());
    // Still straight after the CR: an empty text in between changes nothing.
    EXPECT_THAT(cutter.cut("\n"), ::testing::ElementsAre());
    EXPECT_THAT(cutter.cut("\n"), ::testing::ElementsAre("\n"));
}

} // namespace
