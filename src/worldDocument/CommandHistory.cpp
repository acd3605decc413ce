#include "worldDocument/CommandHistory.h"

CommandHistory::CommandHistory(CommandTextArea& textArea, CommandTarget& target)
    : m_textArea(textArea)
    , m_target(target)
{
    appendEmptyEntry();
}

bool CommandHistory::handleKey(quint16 keyCode, quint64 modifierFlags)
{
    if (m_target.handleMacroKey(keyCode, modifierFlags))
        return true;
    m_target.suppressNextChangeCount();
    switch (keyCode) {
    case returnKeyCode:
        // Option-Return puts a line break into the command instead of sending it.
        if (modifierFlags & optionModifier)
            return false;
        return sendText();
    case upArrowKeyCode:
        showPrevious();
        return true;
    case downArrowKeyCode:
        showNext();
        return true;
    default:
        return false;
    }
}

bool CommandHistory::sendText()
{
    const QString text = m_textArea.text();
    if (text.isEmpty()) {
        m_target.sendRaw(QStringLiteral("\r"));
        return true;
    }
    m_cmdIndex = static_cast<int>(m_cmdBuf.size());
    const bool saved = saveCurrentText();
    m_target.sendTypedCommand(text);
    m_textArea.setText(QString());
    m_textArea.discardUndoActions();
    if (saved)
        appendEmptyEntry();
    return true;
}

void CommandHistory::showPrevious()
{
    if (m_cmdIndex < 2)
        return;
    if (!m_textArea.text().isEmpty())
        saveCurrentText();
    showEntry(--m_cmdIndex);
}

void CommandHistory::showNext()
{
    if (m_cmdIndex < m_cmdBuf.size()) {
        if (!m_textArea.text().isEmpty())
            saveCurrentText();
        showEntry(++m_cmdIndex);
        return;
    }
    // Down on the line being edited puts it away for later, unsent.
    if (!m_textArea.text().isEmpty()) {
        saveCurrentText();
        m_textArea.setText(QString());
        appendEmptyEntry();
    }
}

void CommandHistory::appendEmptyEntry()
{
    if (m_cmdBuf.size() == MAX_CMD_COUNT)
        m_cmdBuf.removeFirst();
    m_cmdBuf.append(Command());
    m_cmdIndex = static_cast<int>(m_cmdBuf.size());
}

void CommandHistory::showEntry(int index)
{
    m_textArea.setText(QString());
    m_textArea.setText(m_cmdBuf.at(index - 1).cmdStr);
}

bool CommandHistory::saveCurrentText()
{
    const Command current{m_textArea.text(), CmdFlags()};
    // On an older entry the text is compared with that entry; on the line being edited, with the
    // one before it, so sending a command twice in a row stores it once.
    const int shown = m_cmdIndex >= m_cmdBuf.size() ? m_cmdIndex - 1 : m_cmdIndex;
    const int compared = shown == 0 ? 0 : shown - 1;
    if (m_cmdBuf.at(compared) == current)
        return false;
    m_cmdBuf[m_cmdIndex - 1] = current;
    return true;
}
