/*
 * Drives CommandHistory through a fake text area and a fake command target, then checks the
 * outcome each key reports and the text that reaches the target. The tests also check how entries
 * are stored, deduplicated, edited, recalled and capped. The history always ends in an empty
 * entry, and cmdIndex is compared against entry positions. The fakes only record calls, so every
 * expectation reads their counters and lists.
 */
#include "worldDocument/CommandHistory.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

class FakeTextArea : public CommandTextArea {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; }
    // Each sent command is expected to trigger one discard, so the count is compared with the
    // number of sends.
    void discardUndoActions() override { ++undoDiscards; }

    QString m_text;
    int undoDiscards = 0;
};

class FakeTarget : public CommandTarget {
public:
    // Counts every offer so the tests can check that each key is offered to macros once, and
    // claims only macroKey.
    bool handleMacroKey(const HotKey& pressed) override
    {
        ++macroOffers;
        return pressed.keyCode() == macroKey;
    }
    // The "raw:" prefix keeps raw sends apart from typed commands in the one list.
    void sendRaw(const QString& text) override { sent.append(u"raw:"_s + text); }
    void sendTypedCommand(const QString& command) override { sent.append(command); }

    static constexpr quint16 macroKey = 122; // F1
    QStringList sent;
    int macroOffers = 0;
};

constexpr quint16 returnKey = CommandHistory::returnKeyCode;
constexpr quint16 up = CommandHistory::upArrowKeyCode;
constexpr quint16 down = CommandHistory::downArrowKeyCode;

using KeyOutcome = CommandHistory::KeyOutcome;
using Scroll = OutputScripts::Scroll;

// What the text area is told to do, as text.
std::string outcomeName(const KeyOutcome& outcome)
{
    if (std::holds_alternative<CommandHistory::PassOn>(outcome))
        return "pass on";
    if (std::holds_alternative<CommandHistory::Taken>(outcome))
        return "taken";
    if (std::holds_alternative<CommandHistory::LineBreak>(outcome))
        return "line break";
    // Only Scroll is left once the other alternatives are ruled out.
    switch (std::get<Scroll>(outcome)) {
    case Scroll::pageUp:
        return "scroll page up";
    case Scroll::pageDown:
        return "scroll page down";
    case Scroll::top:
        return "scroll to top";
    case Scroll::end:
        return "scroll to end";
    }
    return {};
}

class CommandHistoryTest : public testing::Test {
protected:
    void type(const QString& text) { area.m_text = text; }
    // Any outcome other than PassOn counts as the key being handled.
    bool press(quint16 key, quint64 modifiers = 0)
    {
        return !std::holds_alternative<CommandHistory::PassOn>(
            history.handleKey(HotKey(key, modifiers, QString())));
    }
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
    // Declared after area and target so that both exist before history is given references to
    // them.
    CommandHistory history{area, target};
};

// With only the empty entry there is nothing older to recall, so the index stays at 1 and the text
// is unchanged.
TEST_F(CommandHistoryTest, StartsWithOneEmptyEntryAndUpDoesNothing)
{
    EXPECT_EQ(entries(), QStringList{QString()});
    EXPECT_TRUE(press(up));
    EXPECT_EQ(history.cmdIndex(), 1);
    EXPECT_EQ(area.m_text, QString());
}

// Text is sent exactly as typed, spaces included. A command equal to the previous entry is sent
// again but stored once, giving two commands plus the trailing empty entry at index 3.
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

// An empty line sends a bare carriage return through the raw path and adds no entry.
TEST_F(CommandHistoryTest, EmptyReturnSendsACarriageReturnOnly)
{
    EXPECT_TRUE(press(returnKey));
    EXPECT_EQ(target.sent, QStringList{u"raw:\r"_s});
    EXPECT_EQ(entries(), QStringList{QString()});
}

TEST_F(CommandHistoryTest, EachKeyTellsTheTextAreaWhatToDo)
{
    struct Case {
        const char* label;
        quint16 keyCode;
        quint64 modifiers;
        const char* outcome;
        const char* sent; // what reached the session, "" for nothing
    };
    constexpr quint16 keypadEnter = CommandHistory::keypadEnterKeyCode;
    constexpr quint64 keypad = HotKey::numericPad;
    const Case cases[] = {
        {"Return sends", returnKey, 0, "taken", "say"},
        {"the keypad's Enter sends", keypadEnter, keypad, "taken", "say"},
        {"Return with control sends", returnKey, HotKey::control, "taken", "say"},
        {"option-Return breaks the line", returnKey, HotKey::option, "line break", ""},
        {"shift-Return breaks the line", returnKey, HotKey::shift, "line break", ""},
        {"shift-Enter breaks the line", keypadEnter, keypad | HotKey::shift, "line break", ""},
        {"a macro's key fires its macro", FakeTarget::macroKey, 0, "taken", ""},
        {"a letter types", 0, 0, "pass on", ""},
        {"Page Up scrolls the output", CommandHistory::pageUpKeyCode, 0, "scroll page up", ""},
        {"Page Down scrolls the output", CommandHistory::pageDownKeyCode, 0, "scroll page down",
         ""},
        {"shift-Page Up selects", CommandHistory::pageUpKeyCode, HotKey::shift, "pass on", ""},
        {"control-Home scrolls to the top", CommandHistory::homeKeyCode, HotKey::control,
         "scroll to top", ""},
        {"control-End scrolls to the end", CommandHistory::endKeyCode, HotKey::control,
         "scroll to end", ""},
        {"Home moves in the text", CommandHistory::homeKeyCode, 0, "pass on", ""},
        {"control-shift-End selects", CommandHistory::endKeyCode, HotKey::control | HotKey::shift,
         "pass on", ""},
    };
    // A fresh area, target and history for each case keeps counters and entries from leaking
    // between cases.
    for (const Case& testCase : cases) {
        FakeTextArea area;
        FakeTarget target;
        CommandHistory history(area, target);
        area.m_text = u"say"_s;

        const KeyOutcome outcome =
            history.handleKey(HotKey(testCase.keyCode, testCase.modifiers, QString()));

        EXPECT_EQ(outcomeName(outcome), testCase.outcome) << testCase.label;
        EXPECT_EQ(target.sent.join(u'|'), QString::fromUtf8(testCase.sent)) << testCase.label;
        // Even keys that end up sending, scrolling or passing on are offered to macros first,
        // exactly once.
        EXPECT_EQ(target.macroOffers, 1) << testCase.label;
        // The text stays unless it was sent.
        EXPECT_EQ(area.m_text.isEmpty(), *testCase.sent != '\0') << testCase.label;
    }
}

// Typing over a recalled entry and moving away stores the edit in that entry's place.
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

// Down on the newest entry saves the draft as an entry before the empty one without sending it, so
// up brings it back.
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

// With a cap of one hundred, the front being "51" means the trailing empty entry counts toward the
// cap: 99 commands, 51 to 149, plus the empty one.
TEST_F(CommandHistoryTest, KeepsTheLastHundredCommands)
{
    for (int index = 0; index < 150; ++index)
        send(QString::number(index));
    EXPECT_EQ(history.cmdBuf().size(), CommandHistory::MAX_CMD_COUNT);
    EXPECT_EQ(entries().front(), u"51"_s);
    EXPECT_EQ(entries().back(), QString());
}

} // namespace
