// A trigger pattern and a line. Whenever ICU finds the pattern in the line (as a regular
// expression or as plain text, with or without case), the line, folded, holds one of the texts
// RequiredLiterals names for the pattern, and a prefilter built from those texts reports
// exactly the ones a plain search of the folded line finds.
//
// The input is UTF-8 (readable seeds): the pattern, then the byte 0xFF, which UTF-8 never uses,
// then the line. Without 0xFF the pattern is its own line.
#include "reactions/LiteralPrefilter.h"
#include "reactions/RequiredLiterals.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

icu::UnicodeString aliasOf(const QString& text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.constData()),
                              static_cast<int32_t>(text.size()));
}

bool icuFinds(const QString& pattern, const QString& line, uint32_t flags)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(aliasOf(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled)
        return false;
    const icu::UnicodeString input = aliasOf(line);
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_SUCCESS(status))
        matcher->setTimeLimit(10, status);
    const bool found = U_SUCCESS(status) && matcher->find(status);
    // A search that runs out of time found nothing to check.
    return U_SUCCESS(status) && found;
}

std::vector<std::uint32_t> idsIn(const LiteralPrefilter& prefilter, const QString& foldedLine)
{
    std::vector<std::uint32_t> ids;
    prefilter.findIds(foldedLine, ids);
    return ids;
}

// Checks the texts and returns whether the folded line holds any of them.
bool holdsOne(const QStringList& texts, const QString& foldedLine)
{
    check(!texts.isEmpty());
    std::vector<std::pair<QString, std::uint32_t>> literals;
    std::vector<std::uint32_t> expected;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        check(!text.isEmpty() && LiteralPrefilter::foldCase(text) == text);
        literals.emplace_back(text, static_cast<std::uint32_t>(i));
        if (foldedLine.contains(text))
            expected.push_back(static_cast<std::uint32_t>(i));
    }
    check(idsIn(LiteralPrefilter(literals), foldedLine) == expected);
    check(idsIn(LiteralPrefilter(literals, 1), foldedLine) == expected);
    return !expected.empty();
}

void checkSearch(const QString& pattern, const std::optional<QStringList>& texts,
                 const QString& line, const QString& foldedLine, uint32_t flags)
{
    if (!texts)
        return;
    const bool holds = holdsOne(*texts, foldedLine);
    for (const uint32_t caseFlag : {0u, uint32_t{UREGEX_CASE_INSENSITIVE}}) {
        if (icuFinds(pattern, line, flags | caseFlag))
            check(holds);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const qsizetype separator = input.indexOf('\xff');
    const QString pattern = QString::fromUtf8(separator < 0 ? input : input.first(separator));
    const QString line = separator < 0 ? pattern : QString::fromUtf8(input.sliced(separator + 1));
    const QString foldedLine = LiteralPrefilter::foldCase(line);

    checkSearch(pattern, RequiredLiterals::ofRegex(pattern), line, foldedLine, 0);
    checkSearch(pattern, RequiredLiterals::ofPlainText(pattern), line, foldedLine, UREGEX_LITERAL);
    return 0;
}
