#include "output/LineBudget.h"

#include "output/ControlSequenceSyntax.h"

#include <optional>

LineBudget::LineBudget()
    : m_limits(Limits{})
{}

LineBudget::LineBudget(Limits limits)
    : m_limits(limits)
{}

void LineBudget::startLine()
{
    m_characters = 0;
    m_styleChanges = 0;
}

qsizetype LineBudget::take(QStringView text, Markup markup)
{
    const bool lineWasEmpty = m_characters == 0 && m_styleChanges == 0;
    // Where the tag being read began, while its ">" has not come.
    std::optional<qsizetype> tagStart;
    qsizetype at = 0;
    while (at < text.size()) {
        const char16_t c = text[at].unicode();
        const bool escape = c == ControlSequenceSyntax::esc;
        const bool tagOpens = markup == Markup::html && c == u'<';
        if (escape || tagOpens) {
            if (m_styleChanges == m_limits.styleChanges)
                return at;
            ++m_styleChanges;
            if (escape) {
                at += escapeSequenceLength(text, at);
                continue;
            }
            tagStart = at;
        }
        if (m_characters == m_limits.characters) {
            // The line end that closes the line goes with it, rather than alone into a blank
            // line of its own.
            if (isLineEnd(text.sliced(at)))
                return text.size();
            // A tag cut in two would lose its start and show the rest as text.
            if (tagStart && (*tagStart > 0 || !lineWasEmpty))
                return *tagStart;
            return safeCut(text, at);
        }
        if (c == u'>')
            tagStart.reset();
        ++m_characters;
        ++at;
    }
    return text.size();
}

bool LineBudget::isLineEnd(QStringView text)
{
    return text == u"\n" || text == u"\r" || text == u"\r\n";
}

qsizetype LineBudget::escapeSequenceLength(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size())
        return text.size() - at;
    if (text[at + 1] != u'[')
        return ControlSequenceSyntax::isControlAfterEscape(text[at + 1].unicode()) ? 1 : 2;
    // As the converter reads it: up to and with its final byte, or up to what stops it unfinished.
    for (qsizetype end = at + 2; end < text.size(); ++end) {
        switch (ControlSequenceSyntax::roleOf(text[end].unicode())) {
        case ControlSequenceSyntax::Role::final:
            return end + 1 - at;
        case ControlSequenceSyntax::Role::stop:
            return end - at;
        case ControlSequenceSyntax::Role::parameter:
        case ControlSequenceSyntax::Role::control:
            break;
        }
    }
    return text.size() - at;
}

qsizetype LineBudget::safeCut(QStringView text, qsizetype at)
{
    if (at == 0 || at >= text.size())
        return at;
    const bool splitsPair = text[at].isLowSurrogate() && text[at - 1].isHighSurrogate();
    const bool splitsLineEnd = text[at] == u'\n' && text[at - 1] == u'\r';
    return splitsPair || splitsLineEnd ? at - 1 : at;
}
