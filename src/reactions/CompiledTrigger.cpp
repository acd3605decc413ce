/*
 * Rebuilds a line from the ranges that a trigger's search found. Text between ranges is copied,
 * and each range is gagged, substituted, styled or kept according to the trigger's fields.
 * matchedText collects the gaps and the matched text, or the substitution, but not the text after
 * the last range.
 */
#include "reactions/CompiledTrigger.h"

#include "model/Logger.h"

namespace {

// The line end that closes a match (CR LF, CR or LF), or an empty view.
QStringView lineEndOf(QStringView match)
{
    // CR LF is tested first, so "\r\n" yields both units rather than the "\n" alone.
    if (match.endsWith(u"\r\n"))
        return match.last(2);
    if (match.endsWith(u'\r') || match.endsWith(u'\n'))
        return match.last(1);
    return {};
}

} // namespace

CompiledTrigger::CompiledTrigger(const Trigger& trigger)
    : m_objectID(trigger.objectID())
    , m_name(trigger.name())
    , m_fields(trigger.fields())
    , m_search(trigger.name(), trigger.fields())
{}

bool CompiledTrigger::match(QString& line, QString& matchedText) const
{
    return rebuild(line, matchedText, m_search.findRanges(line));
}

bool CompiledTrigger::match(QString& line, QString& matchedText, const CanonicalText* nfcForm) const
{
    return rebuild(line, matchedText, m_search.findRanges(line, nfcForm));
}

bool CompiledTrigger::rebuild(QString& line, QString& matchedText,
                              TriggerSearch::Outcome found) const
{
    matchedText.clear();
    // The overrun is only logged; whether the line changes still follows from the ranges found.
    if (found.exceededBound)
        Logger(QStringLiteral("Trigger"))
            .info(QStringLiteral("'%1' ran over its time bound on a line; taken as no match")
                      .arg(m_name));
    if (found.ranges.empty())
        return false;

    const bool isWholeLine = m_fields.matching == TrigMatching::wholeLine;
    // A whole-line trigger rebuilds the entire line as one match, wherever its search matched.
    if (isWholeLine)
        found.ranges = {{0, line.size()}};

    const QStringView text(line);
    QString result;
    qsizetype previousEnd = 0;
    for (const TextRange& range : found.ranges) {
        // Ranges must be in order and must not overlap. For "a foo b" with one range {2, 5}, this
        // gives gap "a " and match "foo", then " b" after the loop, leaving matchedText "a foo".
        const QStringView gap = text.sliced(previousEnd, range.start - previousEnd);
        result += gap;
        matchedText += gap;
        appendMatch(text.sliced(range.start, range.length()), isWholeLine, result, matchedText);
        previousEnd = range.end;
    }
    result += text.sliced(previousEnd);
    line = std::move(result);
    return true;
}

void CompiledTrigger::appendMatch(QStringView match, bool isWholeLine, QString& result,
                                  QString& matchedText) const
{
    // A gagged match adds nothing to either string, though the gaps around it stay.
    if (m_fields.appearance == TrigAppearance::gag)
        return;

    const bool isStyled = m_fields.style && m_fields.appearance == TrigAppearance::changeAppearance;
    const QString noSequence;
    const QString& on = isStyled ? m_fields.style->on() : noSequence;
    const QString& off = isStyled ? m_fields.style->off() : noSequence;

    if (m_fields.useSubstitution && m_fields.substitution) {
        // Replacing a whole line keeps its line end, so the next line stays a line of its own.
        const QStringView lineEnd = isWholeLine ? lineEndOf(match) : QStringView();
        result += on;
        result += *m_fields.substitution;
        result += off;
        result += lineEnd;
        // The substitution, not the original text, is what this match collects.
        matchedText += *m_fields.substitution;
        return;
    }

    // The style closes before a line end, so it never runs on into the next line.
    const QStringView lineEnd = isStyled ? lineEndOf(match) : QStringView();
    result += on;
    // A styled "foo\r\n" gives on, "foo", off, "\r\n"; unstyled, lineEnd is empty and the match
    // goes in whole.
    result += match.chopped(lineEnd.size());
    result += off;
    result += lineEnd;
    matchedText += match;
}
