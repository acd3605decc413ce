/*
 * Exposes an OutputAnnouncer to screen readers as a read-only notification, with both its
 * description and its text interface reading the announcer's current text, so every query sees the
 * newest announcement. Selection, cursor moves and geometry are given no effect.
 */
#include "views/OutputAnnouncerAccessible.h"

#include "views/OutputAnnouncer.h"

#include <algorithm>

OutputAnnouncerAccessible::OutputAnnouncerAccessible(OutputAnnouncer* announcer)
    : QAccessibleWidget(announcer, QAccessible::Notification)
{}

void* OutputAnnouncerAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Answering for the text interface lets a reader query the announcement's characters, not just
    // its name and description.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State OutputAnnouncerAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The text can't be edited or focused, so nothing invites the reader to move into it.
    state.readOnly = true;
    state.focusable = false;
    return state;
}

// A reader speaks a notification that shows by its role, name and description: the description
// says the new lines.
QString OutputAnnouncerAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Description)
        return announced();
    return QAccessibleWidget::text(kind);
}

QString OutputAnnouncerAccessible::text(int startOffset, int endOffset) const
{
    const QString& all = announced();
    // Offsets are clamped to the text. For "abc", text(1, -1) gives "bc", and text(2, 1) clamps
    // the end up to the start and gives "".
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
    const qsizetype end =
        endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, start, all.size());
    return all.mid(start, end - start);
}

int OutputAnnouncerAccessible::characterCount() const
{
    return static_cast<int>(announced().size());
}

int OutputAnnouncerAccessible::cursorPosition() const
{
    // The cursor is reported at the end of the text, after the last character.
    return characterCount();
}

void OutputAnnouncerAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString OutputAnnouncerAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = std::max(offset, characterCount());
    return {};
}

const QString& OutputAnnouncerAccessible::announced() const
{
    // widget() is the announcer given to the constructor, which is why the cast holds.
    return static_cast<const OutputAnnouncer*>(widget())->text();
}
