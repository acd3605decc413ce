#include "worldDocument/connection/EscapeCarry.h"

#include <utility>

namespace {

constexpr char16_t esc = u'\x1b';

bool isAsciiLetter(char16_t unit)
{
    return static_cast<unsigned>((unit | 0x20u) - u'a') < 26u;
}

qsizetype firstLetterAt(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isAsciiLetter(text[i].unicode()))
            return i;
    }
    return -1;
}

} // namespace

qsizetype EscapeCarry::unfinishedSequenceAt(QStringView text)
{
    // Every sequence that starts before the last letter ends at or before it, so the converter
    // reads what follows that letter as text: the search starts there. Text nearly always has a
    // letter close to its end.
    qsizetype from = text.size();
    while (from > 0 && !isAsciiLetter(text[from - 1].unicode()))
        --from;
    for (qsizetype at = from; at < text.size(); ++at) {
        if (text[at].unicode() != esc)
            continue;
        // No letter follows: ESC "[" runs to the end, and so does a lone ESC.
        if (at + 1 == text.size() || text[at + 1] == u'[')
            return at;
        // ESC and one character (both halves of a pair): complete.
        at += (text[at + 1].isHighSurrogate() && at + 2 < text.size()) ? 2 : 1;
    }
    return -1;
}

QString EscapeCarry::pass(QString text)
{
    if (m_dropping) {
        const qsizetype finalAt = firstLetterAt(text);
        if (finalAt < 0)
            return {};
        m_dropping = false;
        text.remove(0, finalAt + 1);
    }
    if (!m_carried.isEmpty())
        text.prepend(std::exchange(m_carried, QString()));
    const qsizetype at = unfinishedSequenceAt(text);
    if (at < 0)
        return text;
    if (text.size() - at > longestSequence)
        m_dropping = true;
    else
        m_carried = text.sliced(at);
    text.truncate(at);
    return text;
}

void EscapeCarry::clear()
{
    m_carried.clear();
    m_dropping = false;
}
