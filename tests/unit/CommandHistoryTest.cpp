#include "worldDocument/CommandHistory.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FakeTextArea : public CommandTextArea {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; }
    void discardUndoActions() override { ++undoDiscards; }

    QString m_text;
    int undoDiscards = 0;
};

class FakeTarget : public CommandTarget {
public:
    bool handleMacroKey(quint16 keyCode, quint64) override { return keyCode == macroKey; }
    void sendRaw(const QString& text) override { sent.append(u"raw:"_s + text); }
    void sendTypedCommand(const QString& command) override { sent.append(command); }
    void suppressNextChangeCount() override { ++suppressions; }

    static constexpr quint16 macroKey = 122; // F1
    QStringList sent;
    int suppressions = 0;
};

constexpr quint16 returnKey = CommandHistory::returnKeyCode;
constexpr quint16 up = CommandHistory::upArrowKeyCode;
constexpr quint16 down = CommandHistory::downArrowKeyCode;

class CommandHistoryTest : public testing::Test {
protected:
    void type(const QString& text) { area.m_text = text; }
    bool press(quint16 key, quint64 modifiers = 0) { return history.handleKey(key, modifiers); }
    void send(const QString& text)
    {
        type(text);
        press(returnKey);
    }
    QStringList entries() const
    {
        QStringList texts;
        for (const Command& command : history.cmdBuf())
            texts.append(command.cmdStr);
        return texts;
    }

    FakeTextArea area;
    FakeTarget target;
    CommandHistory history{area, target};
};

TEST_F(CommandHistoryTest, StartsWithOneEmptyEntryAndUpDoesNothing)
{
    EXPECT_EQ(entries(), QStringList{QString()});
    EXPECT_TRUE(press(up));
    EXPECT_EQ(history.cmdIndex(), 1);
    EXPECT_EQ(area.m_text, QString());
}

TEST_F(CommandHistoryTest, ReturnSendsAsTypedAndRemembersOnce)
{
    send(u"  look  "_s);
    send(u"  look  "_s);
    send(u"say hi\nsay bye"_s); // Option-Return made a two-line command

    EXPECT_EQ(target.sent, (QStringList{u"  look  "_s, u"  look  "_s, u"say hi\nsay bye"_s}));
    EXPECT_EQ(entries(), (QStringList{u"  look  "_s, u"say hi\nsay bye"_s, QString()}));
    EXPECT_EQ(history.cmdIndex(), 3);
    EXPECT_TRUE(area.m_text.isEmpty());
    EXPECT_EQ(area.undoDiscards, 3);

    press(up);
    EXPECT_EQ(area.m_text, u"say hi\nsay bye"_s);
    press(up);
    EXPECT_EQ(area.m_text, u"  look  "_s);
}

TEST_F(CommandHistoryTest, EmptyReturnSendsACarriageReturnOnly)
{
    EXPECT_TRUE(press(returnKey));
    EXPECT_EQ(target.sent, QStringList{u"raw:\r"_s});
    EXPECT_EQ(entries(), QStringList{QString()});
}

TEST_F(CommandHistoryTest, OptionReturnAndOtherKeysGoToTheTextArea)
{
    type(u"say"_s);
    EXPECT_FALSE(press(returnKey, CommandHistory::optionModifier));
    EXPECT_FALSE(press(0)); // the "a" key
    EXPECT_TRUE(target.sent.isEmpty());
    EXPECT_EQ(target.suppressions, 2);
}

TEST_F(CommandHistoryTest, AMacroKeyIsSwallowedAndLeavesTheText)
{
    type(u"half typed"_s);
    EXPECT_TRUE(press(FakeTarget::macroKey));
    EXPECT_EQ(area.m_text, u"half typed"_s);
    EXPECT_EQ(target.suppressions, 0);
}

TEST_F(CommandHistoryTest, AnEditedOlderEntryKeepsItsEdit)
{
    send(u"north"_s);
    send(u"south"_s);
    press(up);
    press(up);
    type(u"northeast"_s);
    press(down);
    EXPECT_EQ(area.m_text, u"south"_s);
    EXPECT_EQ(entries(), (QStringList{u"northeast"_s, u"south"_s, QString()}));
}

TEST_F(CommandHistoryTest, DownOnTheLastEntryPutsTheTextAwayUnsent)
{
    send(u"look"_s);
    type(u"draft"_s);
    EXPECT_TRUE(press(down));
    EXPECT_TRUE(area.m_text.isEmpty());
    EXPECT_EQ(entries(), (QStringList{u"look"_s, u"draft"_s, QString()}));
    EXPECT_EQ(target.sent, QStringList{u"look"_s});
    press(up);
    EXPECT_EQ(area.m_text, u"draft"_s);
}

TEST_F(CommandHistoryTest, KeepsTheLastHundredCommands)
{
    for (int index = 0; index < 150; ++index)
        send(QString::number(index));
    EXPECT_EQ(history.cmdBuf().size(), CommandHistory::MAX_CMD_COUNT);
    EXPECT_EQ(entries().front(), u"51"_s);
    EXPECT_EQ(entries().back(), QString());
}

} // namespace
