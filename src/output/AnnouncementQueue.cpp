/*
 * Gathers text with add and trims it after each add; take turns every line end into "\n" and drops
 * blank lines at both ends. keepNewest cuts at the first line start at or after the excess,
 * keeping whole lines, or at exactly the excess when no such start exists.
 */
#include "output/AnnouncementQueue.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Where the first line that starts at `from` or later begins, if one begins before the end.
std::optional<qsizetype> firstLineStartFrom(const QString& text, qsizetype from)
{
    // Starting one character before from lets a line end just before the cut count: with from 5
    // and "\n" at 4, 5 is returned.
    for (qsizetype at = std::max<qsizetype>(from - 1, 0); at < text.size(); ++at) {
        if (text[at] != u'\n' && text[at] != u'\r')
            continue;
        qsizetype next = at + 1;
        if (text[at] == u'\r' && next < text.size() && text[next] == u'\n')
            ++next;
        if (next >= from && next < text.size())
            return next;
        at = next - 1;
    }
    return std::nullopt;
}

} // namespace

AnnouncementQueue::AnnouncementQueue(qsizetype maxLength)
    : m_maxLength(maxLength)
{}

void AnnouncementQueue::add(const QString& plainText)
{
    m_pending += plainText;
    keepNewest();
}

bool AnnouncementQueue::isEmpty() const
{
    return m_pending.trimmed().isEmpty();
}

QString AnnouncementQueue::take()
{
    QString text = std::exchange(m_pending, QString());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.trimmed().isEmpty())
        return {};
    // Something else than white space is there, so both ends stop before it.
    qsizetype start = 0;
    // Only the blank lines before the text go: leading spaces on its first line stay.
    for (qsizetype at = 0; text[at].isSpace(); ++at) {
        if (text[at] == u'\n')
            start = at + 1;
    }
    qsizetype end = text.size();
    for (qsizetype at = text.size() - 1; text[at].isSpace(); --at) {
        if (text[at] == u'\n')
            end = at;
    }
    return text.mid(start, end - start);
}

void AnnouncementQueue::keepNewest()
{
    if (m_pending.size() <= m_maxLength)
        return;
    const qsizetype cut = m_pending.size() - m_maxLength;
    m_pending.remove(0, firstLineStartFrom(m_pending, cut).value_or(cut));
}
