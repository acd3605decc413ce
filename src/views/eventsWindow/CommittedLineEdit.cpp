/*
 * Keeps the text last shown for a record and the function that sends an edit of it, and treats the
 * field as pending when its text differs. Switching record, clearing, editingFinished and hiding
 * all pass through commitPending, so a typed change is sent once before the field moves on.
 */
#include "views/eventsWindow/CommittedLineEdit.h"

#include <QKeyEvent>

CommittedLineEdit::CommittedLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &CommittedLineEdit::commitPending);
}

void CommittedLineEdit::showValue(const void* record, const QString& text, Commit commit)
{
    // Worked out before commitPending runs, because a commit may change what is pending.
    const bool typingForThisRecord = record == m_record && isPending();
    if (record != m_record)
        commitPending();
    m_record = record;
    m_shown = text;
    m_commit = std::move(commit);
    if (!typingForThisRecord && this->text() != text)
        setText(text);
}

void CommittedLineEdit::clearValue()
{
    commitPending();
    m_record = nullptr;
    m_shown.clear();
    m_commit = nullptr;
    clear();
}

void CommittedLineEdit::commitPending()
{
    if (!isPending())
        return;
    // Updated before the commit, so a state that the commit delivers back through showValue finds
    // nothing pending and sends nothing again.
    m_shown = text();
    // The commit may bring a new state, and with it a new commit function, at once.
    const Commit commit = m_commit;
    commit(m_shown);
}

void CommittedLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isPending()) {
        setText(m_shown);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CommittedLineEdit::hideEvent(QHideEvent* event)
{
    commitPending();
    QLineEdit::hideEvent(event);
}
