#include "worldDocument/CommandHistory.h"

CommandHistory::CommandHistory(CommandTextArea& textArea, CommandTarget& target)
    : m_textArea(textArea)
    , m_target(target)
{
    appendEmptyEntry();
}

CommandHistory::KeyOutcome CommandHistory::handleKey(const HotKey& pressed)
{
    if (m_target.handleMacroKey(pressed))
        return Taken{};
    const quint64 modifiers = pressed.modifierFlags();
    const bool control = (modifiers & HotKey::control) != 0;
    const bool shift = (modifiers & HotKey::shift) != 0;
    switch (pressed.keyCode()) {
    case returnKeyCode:
    case keypadEnterKeyCode:
        return handleReturn(modifiers);
    case upArrowKeyCode:
        showPrevious();
        return Taken{};
    case downArrowKeyCode:
        showNext();
        return Taken{};
    // With shift, these keys select text in the input as usual.
    case pageUpKeyCode:
        return shift ? KeyOutcome{PassOn{}} : OutputScripts::Scroll::pageUp;
    case pageDownKeyCode:
        return shift ? KeyOutcome{PassOn{}} : OutputScripts::Scroll::pageDown;
    case homeKeyCode:
        return control && !shift ? KeyOutcome{OutputScripts::Scroll::top} : PassOn{};
    case endKeyCode:
        return control && !shift ? KeyOutcome{OutputScripts::Scroll::end} : PassOn{};
    default:
        return PassOn{};
    }
}

// Option-Return puts a line break into the command instead of sending it, as Shift+Return does
// on this desktop.
CommandHistory::KeyOutcome CommandHistory::handleReturn(quint64 modifierFlags)
{
    if (modifierFlags & (HotKey::option | HotKey::shift))
        return LineBreak{};
    sendText();
    return Taken{};
}

void CommandHistory::sendText()
{
    const QString text = m_textArea.text();
    if (text.isEmpty()) {
        m_target.sendRaw(QStringLiteral("\r"));
        return;
    }
    m_cmdIndex = static_cast<int>(m_cmdBuf.size());
    const bool saved = saveCurrentText();
    m_target.sendTypedCommand(text);
    m_textArea.setText(QString());
    m_textArea.discardUndoActions();
    if (saved)
        appendEmptyEntry();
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
