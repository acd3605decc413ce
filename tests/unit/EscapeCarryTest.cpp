#include "worldDocument/connection/EscapeCarry.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString passAll(EscapeCarry& carry, std::initializer_list<QString> texts)
{
    QString all;
    for (const QString& text : texts)
        all += carry.pass(text);
    return all;
}

TEST(EscapeCarryTest, FindsTheUnfinishedSequenceAtTheEnd)
{
    struct Case {
        const char* text;
        qsizetype at;
    };
    const Case cases[] = {
        {"plain", -1},
        {"red: \x1b", 5},
        {"red: \x1b[", 5},
        {"red: \x1b[1;3", 5},
        {"\x1b[31mred\x1b[0m", -1},
        {"done\x1b[31m\r\n", -1},
        // ESC and one character make a complete sequence, as the converter reads them.
        {"a\x1b(", -1},
        {"a\x1b\x1b", -1},
        {"a\x1b\x1b\x1b", 3},
        {"a\x1b\x1b[", -1},
        // Inside ESC "[": parameter bytes and most controls go on, a final byte ends the
        // sequence, and a line end, another ESC or any other character cuts it short.
        {"a\x1b[3;4 \t", 1},
        {"a\x1b[3@", -1},
        {"a\x1b[3\x1b[4", 4},
        {"a\x1b[3\r\n", -1},
        {"a\x1b[3\n", -1},
        {"a\x1b[3\xe9", -1},
        {"a\x1b\r", -1},
        {"", -1},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(EscapeCarry::unfinishedSequenceAt(QString::fromLatin1(testCase.text)),
                  testCase.at)
            << QByteArray(testCase.text).toHex(' ').toStdString();
}

TEST(EscapeCarryTest, CarriesASplitSequenceToTheNextText)
{
    EscapeCarry carry;
    EXPECT_EQ(carry.pass("red: \x1b"), "red: ");
    EXPECT_TRUE(carry.isCarrying());
    EXPECT_EQ(carry.pass("[3"), "");
    EXPECT_EQ(carry.pass("1mRED\x1b[0m\r\n"), "\x1b[31mRED\x1b[0m\r\n");
    EXPECT_FALSE(carry.isCarrying());
}

// However the text is cut, what comes out is the text itself.
TEST(EscapeCarryTest, TheTextIsTheSameWhereverItIsCut)
{
    const QString text = QString::fromUtf8("\x1b[1;31mWelcome\x1b[0m \x1b(B\x1b[38;2;1;2;3m🐉 "
                                           "\x1b\x1b[0m\r\n\x1b[34mblue\x1b[0m");
    for (qsizetype first = 0; first <= text.size(); ++first) {
        for (qsizetype second = first; second <= text.size(); ++second) {
            EscapeCarry carry;
            const QString out =
                passAll(carry, {text.first(first), text.sliced(first, second - first),
                                text.sliced(second)});
            EXPECT_EQ(out, text) << first << " " << second;
            EXPECT_FALSE(carry.isCarrying()) << first << " " << second;
        }
    }
}

TEST(EscapeCarryTest, ASequenceRunningOnTooLongIsDroppedWholeAndNeverShown)
{
    const QString parameters(EscapeCarry::longestSequence, u'1');
    EscapeCarry carry;
    EXPECT_EQ(carry.pass("A\x1b[" + parameters.first(100)), "A");
    EXPECT_EQ(carry.pass(parameters), "");
    EXPECT_TRUE(carry.isCarrying());
    EXPECT_EQ(carry.pass(parameters + ";2;3"), "");
    EXPECT_EQ(carry.pass("4mB\r\n"), "B\r\n");
    EXPECT_FALSE(carry.isCarrying());

    // A long one that ends in time is carried whole.
    const QString almost(EscapeCarry::longestSequence - 3, u'2');
    EXPECT_EQ(carry.pass("\x1b[" + almost), "");
    EXPECT_EQ(carry.pass("mC"), "\x1b[" + almost + "mC");
}

// A stray introducer must not hold back the line end after it, nor the lines after that.
TEST(EscapeCarryTest, ALineEndEndsAnUnfinishedSequence)
{
    EscapeCarry carry;
    EXPECT_EQ(carry.pass("foo\x1b[\r\n"), "foo\x1b[\r\n");
    EXPECT_FALSE(carry.isCarrying());

    const QString parameters(EscapeCarry::longestSequence, u'1');
    EXPECT_EQ(carry.pass("A\x1b[" + parameters), "A");
    EXPECT_TRUE(carry.isCarrying());
    EXPECT_EQ(carry.pass(QString::fromUtf8("22\r\nжжж\r\n")), QString::fromUtf8("\r\nжжж\r\n"));
    EXPECT_FALSE(carry.isCarrying());
}

TEST(EscapeCarryTest, ClearingForgetsTheSequence)
{
    EscapeCarry carry;
    EXPECT_EQ(carry.pass("x\x1b[3"), "x");
    carry.clear();
    EXPECT_FALSE(carry.isCarrying());
    EXPECT_EQ(carry.pass("1mred"), "1mred");
}

} // namespace
