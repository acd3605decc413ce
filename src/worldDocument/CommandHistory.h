#pragma once

#include "worldDocument/Command.h"
#include "worldDocument/CommandTarget.h"
#include "worldDocument/CommandTextArea.h"

#include <QList>
#include <QtGlobal>

// The command input's keys and its history of the last 100 typed commands, without the widget:
// the desktop input pane forwards each key press of its window here and lets through the ones
// this does not take. The last entry is the line being edited; `cmdIndex` (from 1) is the entry
// the text area shows.
class CommandHistory {
public:
    static constexpr int MAX_CMD_COUNT = 100;

    static constexpr quint16 returnKeyCode = 36;
    static constexpr quint16 upArrowKeyCode = 126;
    static constexpr quint16 downArrowKeyCode = 125;
    static constexpr quint64 optionModifier = 0x80000;

    // Starts with one empty entry. Neither is owned; both outlive the history.
    CommandHistory(CommandTextArea& textArea, CommandTarget& target);

    // True when the key was dealt with and must not reach the text area.
    bool handleKey(quint16 keyCode, quint64 modifierFlags);

    const QList<Command>& cmdBuf() const { return m_cmdBuf; }
    int cmdIndex() const { return m_cmdIndex; }

    void appendEmptyEntry();
    void showEntry(int index);
    // Stores the area's text in the shown entry, unless it equals the entry it would repeat;
    // tells whether it stored it.
    bool saveCurrentText();

private:
    bool sendText();
    void showPrevious();
    void showNext();

    CommandTextArea& m_textArea;
    CommandTarget& m_target;
    QList<Command> m_cmdBuf;
    int m_cmdIndex = 0;
};
