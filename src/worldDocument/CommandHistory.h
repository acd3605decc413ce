#pragma once

#include "model/HotKey.h"
#include "output/OutputScripts.h"
#include "worldDocument/Command.h"
#include "worldDocument/CommandTarget.h"
#include "worldDocument/CommandTextArea.h"

#include <QList>
#include <QtGlobal>

#include <variant>

// The command input's keys and its history of the last 100 typed commands, without the widget:
// the desktop input pane hands each key press of its text area here and carries out the outcome.
// The last entry is the line being edited; `cmdIndex` (from 1) is the entry the text area shows.
class CommandHistory {
public:
    static constexpr int MAX_CMD_COUNT = 100;

    static constexpr quint16 returnKeyCode = 36;
    static constexpr quint16 keypadEnterKeyCode = 76;
    static constexpr quint16 upArrowKeyCode = 126;
    static constexpr quint16 downArrowKeyCode = 125;
    static constexpr quint16 pageUpKeyCode = 116;
    static constexpr quint16 pageDownKeyCode = 121;
    static constexpr quint16 homeKeyCode = 115;
    static constexpr quint16 endKeyCode = 119;

    // What the text area does with a key press once the history has had it.
    struct PassOn {};    // edits the text as usual
    struct Taken {};     // nothing: the key has been dealt with
    struct LineBreak {}; // puts a line break into the command
    // The output scrolls instead: the input is a line or two high, so its page keys are the
    // output's.
    using KeyOutcome = std::variant<PassOn, Taken, LineBreak, OutputScripts::Scroll>;

    // Starts with one empty entry. Neither is owned; both outlive the history.
    CommandHistory(CommandTextArea& textArea, CommandTarget& target);

    // `pressed` as KeyPressMapping gives it. The macros have it first, once; then Return (or the
    // keypad's Enter) sends the command, or breaks the line with option or shift; Up and Down walk
    // the history.
    KeyOutcome handleKey(const HotKey& pressed);

    const QList<Command>& cmdBuf() const { return m_cmdBuf; }
    int cmdIndex() const { return m_cmdIndex; }

    void appendEmptyEntry();
    void showEntry(int index);
    // Stores the area's text in the shown entry, unless it equals the entry it would repeat;
    // tells whether it stored it.
    bool saveCurrentText();

private:
    KeyOutcome handleReturn(quint64 modifierFlags);
    void sendText();
    void showPrevious();
    void showNext();

    CommandTextArea& m_textArea;
    CommandTarget& m_target;
    QList<Command> m_cmdBuf;
    int m_cmdIndex = 0;
};
