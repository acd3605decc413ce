/*
 * Cuts incoming text into lines that keep their own ends, carrying an unfinished line in m_held
 * across calls; takeHeldLine releases it early and makes the next call swallow an LF that
 * completes its CR.
 */
#include "worldDocument/connection/LineCutter.h"

#include <utility>

void LineCutter::cut(const QString& text, Cut& cut)
{
    cut.lineEndRest = false;
    cut.lines.clear();
    const qsizetype size = text.size();
    if (size == 0)
        return;
    const char16_t* const characters = QStringView(text).utf16();
    qsizetype start = 0;
    // The flag is consumed by the first text after takeHeldLine: a handed-over "> \r" followed by
    // "\nhi" sets lineEndRest and cutting starts at 1.
    if (std::exchange(m_restMayFollow, false) && characters[0] == u'\n') {
        cut.lineEndRest = true;
        start = 1;
    }

    // A held line that ends in a CR is complete now: with the LF when one follows.
    if (start < size && !m_held.isEmpty() && m_held.back() == u'\r') {
        // A held "a\r" followed by "\nb" completes "a\r\n" and cutting goes on at 1; followed by
        // "b" it completes "a\r" and goes on at 0.
        const qsizetype end = characters[start] == u'\n' ? start + 1 : start;
        m_held += QStringView(text).sliced(start, end - start);
        cut.lines.push_back(std::exchange(m_held, QString()));
        start = end;
    }

    for (qsizetype position = start; position < size; ++position) {
        const char16_t character = characters[position];
        if (character != u'\r' && character != u'\n')
            continue;
        if (character == u'\r') {
            if (position + 1 == size)
                break; // an LF may still follow: the line is held
            if (characters[position + 1] == u'\n')
                ++position;
        }
        const QStringView line = QStringView(text).sliced(start, position + 1 - start);
        if (m_held.isEmpty()) {
            cut.lines.push_back(line.toString());
        } else {
            m_held += line;
            cut.lines.push_back(std::exchange(m_held, QString()));
        }
        start = position + 1;
    }
    if (start < size)
        m_held += QStringView(text).sliced(start);
}

std::vector<QString> LineCutter::cut(const QString& text)
{
    Cut result;
    cut(text, result);
    return std::move(result.lines);
}

QString LineCutter::takeHeldLine()
{
    // Remembered so that a next text beginning with LF reports lineEndRest rather than an empty
    // line.
    m_restMayFollow = m_held.endsWith(u'\r');
    return std::exchange(m_held, QString());
}
