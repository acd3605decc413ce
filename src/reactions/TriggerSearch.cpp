#include "reactions/TriggerSearch.h"

#include "model/Logger.h"
#include "reactions/CanonicalText.h"
#include "reactions/RequiredLiterals.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>

namespace {

struct PatternSetUp {
    QString pattern;
    bool isRegex = false;
};

// The name is the pattern; whole-word and word-ending searches extend it into a regular
// expression that runs on over the word. The name keeps its regular-expression meaning there.
PatternSetUp patternSetUp(const QString& name, const Trigger::Fields& fields)
{
    if (fields.specifier == TrigSpecifier::useRegex)
        return {name, true};
    if (fields.matching == TrigMatching::wholeWord)
        return {name + QStringLiteral("\\w*"), true};
    if (fields.wordEnding && !fields.wordEnding->isEmpty())
        return {name + QStringLiteral("\\w*[") + *fields.wordEnding + u']', true};
    return {name, false};
}

icu::UnicodeString aliasOf(const QString& text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.constData()),
                              static_cast<int32_t>(text.size()));
}

// Line starts: the start of the text, and every position right after a line end (CR LF, CR or
// LF) that is still inside the text. Returns the first one at or after `from`, or -1.
qsizetype lineStartFrom(const QString& line, qsizetype from)
{
    if (from == 0)
        return 0;
    for (qsizetype pos = from; pos < line.size(); ++pos) {
        const QChar before = line.at(pos - 1);
        if (before == u'\n' || (before == u'\r' && line.at(pos) != u'\n'))
            return pos;
    }
    return -1;
}

qsizetype afterOneCharacter(const QString& line, qsizetype pos)
{
    if (pos + 1 < line.size() && line.at(pos).isHighSurrogate() &&
        line.at(pos + 1).isLowSurrogate())
        return pos + 2;
    return pos + 1;
}

} // namespace

TriggerSearch::TriggerSearch(const QString& name, const Trigger::Fields& fields)
    : m_onlyAtLineStart(fields.specifier == TrigSpecifier::startsWith)
{
    PatternSetUp setUp = patternSetUp(name, fields);
    // The platform's plain search finds nothing for an empty text.
    if (!setUp.isRegex && setUp.pattern.isEmpty())
        return;
    // ICU does not implement UREGEX_CANON_EQ: the pattern is brought to NFC here, once, and the
    // lines that are not in NFC when they are searched. Regular expressions stay as written.
    m_isPlainText = !setUp.isRegex;
    if (m_isPlainText)
        setUp.pattern = CanonicalText::nfc(setUp.pattern);

    uint32_t flags = fields.caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE;
    if (!setUp.isRegex)
        flags |= UREGEX_LITERAL;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(aliasOf(setUp.pattern), flags, parseError, status));
    if (U_FAILURE(status) || !pattern) {
        Logger(QStringLiteral("Trigger"))
            .info(QStringLiteral("'%1' is not a valid regular expression (%2 at offset %3); the "
                                 "trigger never matches")
                      .arg(setUp.pattern, QString::fromLatin1(u_errorName(status)))
                      .arg(parseError.offset));
        return;
    }
    m_pattern = std::move(pattern);
    m_requiredLiterals = setUp.isRegex ? RequiredLiterals::ofRegex(setUp.pattern)
                                       : RequiredLiterals::ofPlainText(setUp.pattern);
}

TriggerSearch::Outcome TriggerSearch::findRanges(const QString& line) const
{
    if (!m_isPlainText || !m_pattern)
        return searchIn(line);
    const std::optional<CanonicalText> canonical = CanonicalText::ofNonNfc(line);
    return findRanges(line, canonical ? &*canonical : nullptr);
}

TriggerSearch::Outcome TriggerSearch::findRanges(const QString& line,
                                                 const CanonicalText* nfcForm) const
{
    if (!m_isPlainText || !nfcForm)
        return searchIn(line);

    // The matches are made on the NFC text and applied to the line as it came (its log, display
    // and the other triggers see the server's text), so each range is mapped back. A range that
    // starts or ends inside a changed segment takes the whole segment, so two ranges may meet in
    // one: they become one range.
    Outcome found = searchIn(nfcForm->text());
    std::vector<TextRange> ranges;
    ranges.reserve(found.ranges.size());
    for (const TextRange& range : found.ranges) {
        const TextRange original = nfcForm->originalRange(range);
        if (!ranges.empty() && original.start < ranges.back().end)
            ranges.back().end = std::max(ranges.back().end, original.end);
        else
            ranges.push_back(original);
    }
    found.ranges = std::move(ranges);
    return found;
}

TriggerSearch::Outcome TriggerSearch::searchIn(const QString& line) const
{
    Outcome outcome;
    if (!m_pattern)
        return outcome;

    const icu::UnicodeString text = aliasOf(line);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(text, status));
    if (U_SUCCESS(status))
        matcher->setTimeLimit(matchTimeLimit, status);
    if (U_SUCCESS(status) && m_onlyAtLineStart)
        matcher->useTransparentBounds(true);

    const qsizetype length = line.size();
    qsizetype from = 0;
    while (U_SUCCESS(status) && from <= length) {
        bool found = false;
        if (m_onlyAtLineStart) {
            from = lineStartFrom(line, from);
            if (from < 0)
                break;
            matcher->region(from, length, status);
            found = U_SUCCESS(status) && matcher->lookingAt(status);
            if (U_SUCCESS(status) && !found) {
                from = afterOneCharacter(line, from);
                continue;
            }
        } else {
            found = matcher->find(from, status);
        }
        if (U_FAILURE(status) || !found)
            break;
        const auto start = static_cast<qsizetype>(matcher->start64(status));
        const auto end = static_cast<qsizetype>(matcher->end64(status));
        outcome.ranges.push_back({start, end});
        from = end > start ? end : afterOneCharacter(line, end);
    }

    if (U_FAILURE(status)) {
        outcome.ranges.clear();
        outcome.exceededBound = status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW;
    }
    return outcome;
}
