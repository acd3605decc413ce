/*
 * A plain-text editor made into the command area. It offers each key to an optional owner handler
 * before normal editing, takes its preferred height from a line count, and serves the
 * CommandTextArea calls through the editor's plain text and undo stacks.
 */
#include "views/InputTextView.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextDocument>

InputTextView::InputTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Tab moves between the output and the input, as in every other window.
    setTabChangesFocus(true);
    // Until a world names a font this desktop has, commands are typed in its fixed-width font.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setAccessibleName(tr("Command input"));
    setAccessibleDescription(tr("Return sends the command; Up and Down walk the history"));
}

void InputTextView::setRows(int rows)
{
    // A count below one becomes one; updateGeometry makes the layout ask for sizeHint again.
    m_rows = qMax(1, rows);
    updateGeometry();
}

int InputTextView::heightForRows(int rows) const
{
    // Frame and document margin count once above and once below the text. With frame 1, margin 4
    // and line spacing 17, two rows give 2*17 + 2*(1+4) = 44 pixels.
    const int margins = 2 * (frameWidth() + qRound(document()->documentMargin()));
    return rows * fontMetrics().lineSpacing() + margins;
}

QSize InputTextView::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), heightForRows(m_rows)};
}

QSize InputTextView::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), heightForRows(1)};
}

QString InputTextView::text() const
{
    return toPlainText();
}

void InputTextView::setText(const QString& text)
{
    setPlainText(text);
    // Leaves the caret after the last character, so a recalled command is typed onward.
    moveCursor(QTextCursor::End);
}

void InputTextView::discardUndoActions()
{
    document()->clearUndoRedoStacks();
}

void InputTextView::keyPressEvent(QKeyEvent* event)
{
    if (m_keyHandler && m_keyHandler(event))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void InputTextView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event without showing a menu suppresses the editor's own context menu and
    // keeps the event from going on to the parent.
    event->accept();
}
