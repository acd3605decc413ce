#include "reactions/CanonicalText.h"
#include "QtPrinters.h"
#include "reactions/HighestCodeUnit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CanonicalText, LeavesTextInNfcAlone)
{
    for (const QString& line : {u""_s, u"plain ASCII\r\n"_s, u"caf\u00e9 \u1ec7 \U0001F600"_s,
                                // might not be NFC (a mark), but nothing composes
                                u"q\u0301"_s, u"\u0301 leading mark"_s}) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(CanonicalText::ofNonNfc(line));
        EXPECT_EQ(CanonicalText::nfc(line), line);
    }
}

TEST(CanonicalText, MapsRangesBackOntoTheLine)
{
    // "a" "e+U+0302+U+0323" "b" "e+U+0301": NFC composes both segments to one unit each.
    const QString line = u"ae\u0302\u0323be\u0301"_s;
    const auto canonical = CanonicalText::ofNonNfc(line);
    ASSERT_TRUE(canonical);
    EXPECT_EQ(canonical->text(), u"a\u1ec7b\u00e9"_s);
    EXPECT_EQ(canonical->text(), CanonicalText::nfc(line));

    EXPECT_EQ(canonical->originalRange({0, 1}), (TextRange{0, 1}));
    EXPECT_EQ(canonical->originalRange({1, 2}), (TextRange{1, 4}));
    EXPECT_EQ(canonical->originalRange({2, 4}), (TextRange{4, 7}));
    EXPECT_EQ(canonical->originalRange({4, 4}), (TextRange{7, 7}));
}

TEST(CanonicalText, WidensARangeThatStartsOrEndsInsideAChangedSegment)
{
    // e with U+0301 and U+0323 in the wrong order: NFC reorders and composes to U+1EB9 U+0301.
    const QString line = u"xe\u0301\u0323y"_s;
    const auto canonical = CanonicalText::ofNonNfc(line);
    ASSERT_TRUE(canonical);
    EXPECT_EQ(canonical->text(), u"x\u1eb9\u0301y"_s);

    EXPECT_EQ(canonical->originalRange({1, 2}), (TextRange{1, 4}));
    EXPECT_EQ(canonical->originalRange({2, 3}), (TextRange{1, 4}));
    EXPECT_EQ(canonical->originalRange({2, 4}), (TextRange{1, 5}));
}

// Every length around the blocks the scan works in, with the highest unit at every position.
TEST(HighestCodeUnit, FindsTheHighestUnitWhereverItIs)
{
    for (qsizetype length = 0; length <= 100; ++length) {
        const QString plain(length, u'a');
        EXPECT_EQ(highestCodeUnit(plain), length ? u'a' : 0) << length;
        for (qsizetype position = 0; position < length; ++position) {
            QString text = plain;
            text[position] = QChar(0x301);
            ASSERT_EQ(highestCodeUnit(text), 0x301) << length << " at " << position;
            ASSERT_GE(highestCodeUnit(text, 0x80), 0x80) << length << " at " << position;
        }
    }
}

} // namespace
