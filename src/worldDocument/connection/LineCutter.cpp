#include "worldDocument/connection/LineCutter.h"

std::vector<QString> LineCutter::cut(const QString& text)
{
    std::vector<QString> pieces;
    const qsizetype size = text.size();
    qsizetype start = (m_endedWithCR && size > 0 && text.front() == u'\n') ? 1 : 0;
    if (size > 0)
        m_endedWithCR = text.back() == u'\r';

    for (qsizetype position = start; position < size; ++position) {
        const QChar character = text[position];
        if (character != u'\r' && character != u'\n')
            continue;
        if (character == u'\r' && position + 1 < size && text[position + 1] == u'\n')
            ++position;
        pieces.push_back(text.sliced(start, position + 1 - start));
        start = position + 1;
    }
    if (start < size)
        pieces.push_back(text.sliced(start));
    return pieces;
}
