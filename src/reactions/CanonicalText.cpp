#include "reactions/CanonicalText.h"

#include "reactions/HighestCodeUnit.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <iterator>

namespace {

const icu::Normalizer2* nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

const UChar* unitsOf(const QString& text)
{
    return reinterpret_cast<const UChar*>(text.constData());
}

// A read-only ICU view of part of a QString, without copying.
icu::UnicodeString aliasOf(const QString& text, qsizetype from, qsizetype to)
{
    return icu::UnicodeString(false, unitsOf(text) + from, static_cast<int32_t>(to - from));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The first position after `from` (which holds at least one code point) before which the text can
// be cut without changing its normalisation: the end of the segment that starts at `from`.
qsizetype segmentEnd(const icu::Normalizer2& normalizer, const QString& text, qsizetype from)
{
    const UChar* const units = unitsOf(text);
    const auto length = static_cast<int32_t>(text.size());
    auto position = static_cast<int32_t>(from);
    UChar32 codePoint = 0;
    U16_NEXT(units, position, length, codePoint);
    while (position < length) {
        const int32_t next = position;
        U16_NEXT(units, position, length, codePoint);
        if (normalizer.hasBoundaryBefore(codePoint))
            return next;
    }
    return length;
}

// No code point below U+0300 (the first combining mark) changes under NFC or combines with what
// comes before it, so a text made of them alone is in NFC: ASCII and Latin-1 lines, nearly all
// that servers send, are settled by one vectorised scan, without ICU.
constexpr char16_t firstMark = 0x300;

} // namespace

QString CanonicalText::nfc(const QString& text)
{
    const icu::Normalizer2* const normalizer = nfcNormalizer();
    if (!normalizer)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString normalized =
        normalizer->normalize(aliasOf(text, 0, text.size()), status);
    return U_SUCCESS(status) ? fromIcu(normalized) : text;
}

std::optional<CanonicalText> CanonicalText::ofNonNfc(const QString& line)
{
    if (highestCodeUnit(line, firstMark) < firstMark)
        return std::nullopt;
    const icu::Normalizer2* const normalizer = nfcNormalizer();
    if (!normalizer)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const qsizetype length = line.size();
    // The quick check settles most other lines in one pass: the whole line is NFC.
    qsizetype from = normalizer->spanQuickCheckYes(aliasOf(line, 0, length), status);
    if (U_FAILURE(status) || from == length)
        return std::nullopt;

    CanonicalText canonical;
    canonical.m_text.reserve(length + 8);
    canonical.m_text += QStringView(line).first(from);
    while (from < length) {
        // The span ends at a segment boundary, before a segment that may change.
        const qsizetype end = segmentEnd(*normalizer, line, from);
        const icu::UnicodeString normalized =
            normalizer->normalize(aliasOf(line, from, end), status);
        if (U_FAILURE(status))
            return std::nullopt;
        const QStringView segment(reinterpret_cast<const QChar*>(normalized.getBuffer()),
                                  normalized.length());
        if (segment != QStringView(line).sliced(from, end - from)) {
            const qsizetype start = canonical.m_text.size();
            canonical.m_changed.push_back({start, start + segment.size(), from, end});
        }
        canonical.m_text += segment;
        from = end;
        const qsizetype span = normalizer->spanQuickCheckYes(aliasOf(line, from, length), status);
        if (U_FAILURE(status))
            return std::nullopt;
        canonical.m_text += QStringView(line).sliced(from, span);
        from += span;
    }

    // A line that only might not have been NFC (a mark after a letter that takes none) may come
    // out as it was.
    if (canonical.m_changed.empty())
        return std::nullopt;
    return canonical;
}

qsizetype CanonicalText::originalPosition(qsizetype position, Rounding rounding) const
{
    // The last changed segment that starts at or before the position.
    const auto after = std::upper_bound(
        m_changed.begin(), m_changed.end(), position,
        [](qsizetype value, const ChangedSegment& segment) { return value < segment.start; });
    if (after == m_changed.begin())
        return position;
    const ChangedSegment& segment = *std::prev(after);
    if (position == segment.start)
        return segment.originalStart;
    if (position < segment.end)
        return rounding == Rounding::down ? segment.originalStart : segment.originalEnd;
    return segment.originalEnd + (position - segment.end);
}

TextRange CanonicalText::originalRange(TextRange range) const
{
    return {originalPosition(range.start, Rounding::down),
            originalPosition(range.end, Rounding::up)};
}
