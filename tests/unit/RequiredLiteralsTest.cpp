/*
 * Tests RequiredLiterals, which derives from a regex or a plain search text a set of case-folded
 * texts, at least one of which any match must contain, or nullopt when it promises nothing. Two
 * table tests pin exact answers, compared after sorting so the order of texts does not matter. A
 * randomised test compiles random patterns with ICU and checks that every line ICU matches holds
 * one of the texts once the line is folded with LiteralPrefilter::foldCase.
 */
#include "reactions/RequiredLiterals.h"
#include "QtPrinters.h"
#include "reactions/LiteralPrefilter.h"

#include <gtest/gtest.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A pattern with its label and the texts expected from it.
struct Case {
    const char* label;
    QString pattern;
    // Empty for std::nullopt.
    std::vector<const char*> expected;
};

// An empty expected list stands for nullopt, so no case can expect an empty set of texts.
std::optional<QStringList> expectedOf(const Case& testCase)
{
    if (testCase.expected.empty())
        return std::nullopt;
    QStringList texts;
    for (const char* text : testCase.expected)
        texts.append(QString::fromUtf8(text));
    return texts;
}

// Sorting makes the comparison ignore order, so two alternatives such as foo and bar match in
// either order.
std::optional<QStringList> sorted(std::optional<QStringList> texts)
{
    if (texts)
        texts->sort();
    return texts;
}

// Formats texts as "[a] [b]", or "nothing" for nullopt, for failure messages.
std::string describe(const std::optional<QStringList>& texts)
{
    return texts ? '[' + texts->join(QStringLiteral("] [")).toStdString() + ']' : "nothing";
}

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A high surrogate with no low one after it. It is built from a QChar because valid UTF-8 cannot
// hold a lone surrogate.
const QString loneHigh(QChar(0xd800));

TEST(RequiredLiterals, OfRegex)
{
    // Expected texts are case-folded, not lowered; ß becomes ss. Where several runs are required,
    // the longest is kept: in "colou?r" the u is optional, so the run "colo" beats "r". Each
    // alternative contributes its own text, and an alternative with none, as in "abc|.*", makes
    // the answer nullopt. Syntax the reader cannot follow safely, such as free spacing, comments
    // or unclosed groups, also gives nullopt.
    const std::vector<Case> cases = {
        // Plain text and folding
        {"word", u8("hello"), {"hello"}},
        {"spaces are text", u8("Hello World"), {"hello world"}},
        {"empty pattern matches anything", u8(""), {}},
        {"sharp s folds", u8("Straße"), {"strasse"}},
        {"Kelvin sign folds", u8("\u212Aelvin"), {"kelvin"}},
        {"ligature folds", u8("\uFB00"), {"ff"}},
        {"final sigma folds", u8("ΟΔΟΣ"), {"οδοσ"}},
        {"inline case flag", u8("(?i)Hello"), {"hello"}},
        {"several flags", u8("(?imsw-d)Hello"), {"hello"}},
        {"longest run wins", u8("^You say '(.*)'$"), {"you say '"}},
        {"anchors", u8("^abc$"), {"abc"}},
        {"only classes", u8("\\d+"), {}},
        {"dot", u8("."), {}},
        {"closing bracket is text", u8("a]b"), {"a]b"}},
        {"closing brace is an error", u8("a}b"), {}},
        {"lone surrogate never joins", u8("abc") + loneHigh + u8("d"), {"abc"}},
        {"supplementary character", u8("x😀y"), {"x😀y"}},

        // Escapes
        {"escaped dot", u8("a\\.b"), {"a.b"}},
        {"escaped parentheses", u8("\\(x\\)"), {"(x)"}},
        {"escaped backslash", u8("a\\\\b"), {"a\\b"}},
        {"escaped non-ASCII letter", u8("\\é"), {"é"}},
        {"word boundaries", u8("\\bword\\b"), {"word"}},
        {"class escape ends a run", u8("\\w+ tells you"), {" tells you"}},
        {"hex escape takes two digits", u8("\\x41bc"), {"bc"}},
        {"braced hex escape", u8("\\x{41}bc"), {"bc"}},
        {"braced hex escape with a bar", u8("abc\\x{4|1}"), {}},
        {"four digit escape", u8("\\u0041bcd"), {"bcd"}},
        {"eight digit escape", u8("\\U0001F600bcd"), {"bcd"}},
        {"octal escape stops at 0377", u8("\\0777x"), {"7x"}},
        {"octal escape takes three digits", u8("\\0101bc"), {"bc"}},
        {"control escape", u8("\\cAbc"), {"bc"}},
        {"control escape takes a backslash", u8("\\c\\xyz"), {"xyz"}},
        {"named character", u8("\\N{LATIN SMALL LETTER A}bc"), {"bc"}},
        {"property", u8("\\p{L}+xyz"), {"xyz"}},
        {"property without braces", u8("\\pLxyz"), {}},
        {"back reference takes its digits", u8("(a)\\123cd"), {"cd"}},
        {"named back reference", u8("(?<n>a)\\k<n>bcd"), {"bcd"}},
        {"escaped letter is not text", u8("x\\yza"), {"za"}},
        {"trailing backslash", u8("abc\\"), {}},

        // Quoting
        {"quoted syntax", u8("\\Qa.b|c\\E"), {"a.b|c"}},
        {"quote to the end", u8("\\Qabc"), {"abc"}},
        {"quantifier after a quote", u8("x\\Qab\\E?"), {"xa"}},
        {"quantifier after an empty quote", u8("xya\\Q\\E*"), {"xy"}},
        {"quoted question mark after a parenthesis", u8("(\\Q?\\E:a)"), {"?:a"}},

        // Quantifiers
        {"optional", u8("colou?r"), {"colo"}},
        {"star", u8("abcd*ef"), {"abc"}},
        {"plus keeps one", u8("abc+de"), {"abc"}},
        {"interval from zero", u8("abcd{0,2}e"), {"abc"}},
        {"exact interval", u8("abcd{2}e"), {"abcd"}},
        {"zero interval", u8("abcd{0}e"), {"abc"}},
        {"zero written twice", u8("xa{00}bc"), {"bc"}},
        {"leading zero", u8("xya{01}b"), {"xya"}},
        {"open interval", u8("xya{1,}b"), {"xya"}},
        {"lazy optional", u8("xabc??"), {"xab"}},
        {"possessive star", u8("xabc*+"), {"xab"}},
        {"lazy plus", u8("xabc+?"), {"xabc"}},
        {"quantified pair", u8("ab😀?"), {"ab"}},
        {"repeated pair", u8("x😀+y"), {"x😀"}},
        {"interval without a lower bound", u8("a{,2}"), {}},
        {"interval with a space", u8("a{ 2}"), {}},
        {"brace without digits", u8("a{x}"), {}},
        {"nothing to repeat", u8("*abc"), {}},
        {"repeated quantifier", u8("abc**"), {}},

        // Alternation
        {"two words", u8("abc|def"), {"abc", "def"}},
        {"empty alternative", u8("abc|"), {}},
        {"alternative without text", u8("abc|.*"), {}},
        {"repeats dropped", u8("a|b|a"), {"a", "b"}},
        {"longer forms dropped", u8("hit|hits|hitting"), {"hit"}},

        // Groups
        {"optional group", u8("(abc)?def"), {"def"}},
        {"repeated group", u8("(abcd)+x"), {"abcd"}},
        {"group of words", u8("(abc|xyz)"), {"abc", "xyz"}},
        {"group beats a shorter run", u8("(?:foo|bar)baz?"), {"bar", "foo"}},
        {"group simplified", u8("(?:abc|abcd)x"), {"abc"}},
        {"named group", u8("(?<name>abc)"), {"abc"}},
        {"atomic group", u8("(?>abc)"), {"abc"}},
        {"flag group", u8("(?i:abc)d"), {"abc"}},
        {"look-ahead", u8("(?=abc)x"), {"x"}},
        {"negative look-ahead", u8("(?!abc)x"), {"x"}},
        {"look-behind", u8("(?<=abc)x"), {"x"}},
        {"negative look-behind", u8("(?<!abc)x"), {"x"}},
        {"bar inside a look-ahead", u8("abc(?=x|y)"), {"abc"}},
        {"optional nested group", u8("x(a(bcd)e)?"), {"x"}},
        {"empty group", u8("()"), {}},
        {"free spacing", u8("(?x)hello world"), {}},
        {"free spacing group", u8("(?x:a b)c"), {}},
        {"free spacing turned off", u8("(?-x)ab"), {}},
        {"comment", u8("(?#c)abc"), {}},
        {"comment before a quantifier", u8("abc(?#c)*"), {}},
        {"unknown group", u8("(?P<n>a)"), {}},
        {"branch reset", u8("(?|a)"), {}},
        {"unclosed group", u8("((abc)"), {}},
        {"unopened group", u8("abc)"), {}},
        {"deep nesting", QString(1000, u'(') + u8("abc") + QString(1000, u')'), {}},

        // Classes
        {"class", u8("[abc]def"), {"def"}},
        {"bar in a class", u8("[|]abc"), {"abc"}},
        {"leading bracket is a member", u8("[]|]abc"), {"abc"}},
        {"leading bracket of a negated class", u8("[^]|]abc"), {"abc"}},
        {"escaped bracket", u8("[a\\]|]abc"), {"abc"}},
        {"posix class inside", u8("[[:alpha:]|]abc"), {"abc"}},
        {"posix class alone", u8("[:alpha:]abc"), {"abc"}},
        {"colon that is no posix class", u8("[:|]abc"), {"abc"}},
        {"property in a class", u8("[\\p{L}|]abc"), {"abc"}},
        {"quote in a class", u8("[\\Q]|\\E]abc"), {"abc"}},
        {"control escape in a class", u8("[\\c]]abc"), {"abc"}},
        {"set operations", u8("[a-z&&[^x]]yz"), {"yz"}},
        {"backslash k in a class is a member", u8("[\\k<]|x>]abc"), {}},
        {"property after a dash is a range end", u8("[a-\\p{]|x[}]]"), {}},
        {"unclosed class", u8("[abc"), {}},
    };
    // SCOPED_TRACE labels any failure with the case it came from.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const std::optional<QStringList> found = RequiredLiterals::ofRegex(testCase.pattern);
        EXPECT_EQ(sorted(found), sorted(expectedOf(testCase)))
            << testCase.pattern.toStdString() << " gave " << describe(found);
    }
}

TEST(RequiredLiterals, OfPlainText)
{
    // The whole text is taken literally and folded, so regex syntax stays text. Lone surrogates
    // split it, and the longest stretch between them is kept.
    const std::vector<Case> cases = {
        {"word", u8("Hello"), {"hello"}},
        {"empty", u8(""), {}},
        {"syntax is text", u8("a.b*(c|"), {"a.b*(c|"}},
        {"sharp s", u8("Straße"), {"strasse"}},
        {"pair", u8("😀"), {"😀"}},
        {"longest stretch between lone surrogates", u8("ab") + loneHigh + u8("cde"), {"cde"}},
        {"only a lone surrogate", QString(QChar(0xdc00)), {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(RequiredLiterals::ofPlainText(testCase.pattern), expectedOf(testCase));
    }
}

// Wraps the QString's UTF-16 buffer in a read-only ICU string without copying; both sides use
// 16-bit units. The QString must outlive the returned alias.
icu::UnicodeString aliasOf(const QString& text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.constData()),
                              static_cast<int32_t>(text.size()));
}

// Whether ICU compiles the pattern with these flags and finds a match somewhere in the text.
bool icuFinds(const QString& pattern, const QString& text, uint32_t flags)
{
    // A pattern ICU refuses to compile counts as no match, so invalid random patterns are skipped
    // rather than failing the test.
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(aliasOf(pattern), flags, parseError, status));
    if (U_FAILURE(status))
        return false;
    const icu::UnicodeString input = aliasOf(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    // A search that runs past the time limit ends with a failing status and counts as no match, so
    // heavy backtracking cannot stall the loop.
    if (U_SUCCESS(status))
        matcher->setTimeLimit(10, status);
    const bool found = U_SUCCESS(status) && matcher->find(status);
    // Status is checked again because find() can fail after the matcher was built.
    return U_SUCCESS(status) && found;
}

// Folds the line with the same function that folds the texts, so a match is a plain substring test
// on folded text.
bool anyOccurs(const QStringList& texts, const QString& line)
{
    const QString folded = LiteralPrefilter::foldCase(line);
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&folded](const QString& text) { return folded.contains(text); });
}

// Pieces chosen to meet the reader's hard cases: characters whose folding differs from their
// lower case or grows, pairs, every kind of escape and group, and class syntax.
const std::vector<const char*> letterPieces = {
    "a", "b", "A", "B", "s",      "S", "ß", "ẞ", "k", "K", "\u212A", "ſ", "ﬀ", "f",
    "F", "i", "I", "İ", "\u0307", "σ", "ς", "Σ", "😀", "𐐀", "𐐨",      " ", "x"};
const std::vector<const char*> escapePieces = {
    "\\.", "\\\\", "\\x41",          "\\x{df}", "\\u0130", "\\Q",  "\\E",    "\\b",    "\\w",
    "\\s", "\\1",  "\\N{DIGIT ONE}", "\\p{Ll}", "\\cA",    "\\c]", "\\0101", "\\0777", "\\k<g>"};
// Quantifiers, including lazy and possessive forms and stray braces that ICU may reject.
const std::vector<const char*> operatorPieces = {
    ".", "*", "+", "?", "??", "*+", "{0}", "{1}", "{0,2}", "{2,}", "{", "}", "|", "^", "$"};
const std::vector<const char*> groupPieces = {"(",   ")",   "(?:",  "(?i)", "(?i:", "(?-i)",
                                              "(?=", "(?!", "(?<=", "(?<!", "(?>",  "(?<g>"};
const std::vector<const char*> classPieces = {
    "[", "]", "[^", "[]", "[a-", "[:alpha:]", "[:^alpha:]", "[[:alpha:]]", "-", "&&", ":"};
// Line fragments include ss and ff, which the letters ß and ﬀ fold to, plus syntax characters that
// only match when escaped or quoted.
const std::vector<const char*> linePieces = {"ss", "ff", ".", "\\", "(", ")", "|",
                                             "[",  "]",  "*", "{",  "}", ":", "?"};

// The distribution's bounds are inclusive, so any piece can be drawn.
QString randomPiece(std::mt19937& random, const std::vector<const char*>& pieces)
{
    return QString::fromUtf8(
        pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)]);
}

// Half letters, half the other pieces.
QString randomText(std::mt19937& random, const std::vector<const char*>& other, int most)
{
    // Draws between 0 and most pieces, and each piece is a letter or one of the other pieces with
    // even odds.
    QString text;
    for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n) {
        text += std::bernoulli_distribution(0.5)(random) ? randomPiece(random, letterPieces)
                                                         : randomPiece(random, other);
    }
    return text;
}

// The one promise that matters: a line that ICU matches holds one of the texts, folded.
TEST(RequiredLiterals, EveryMatchHoldsARequiredText)
{
    // Merges all syntax pieces into one list, so a pattern mixes escapes, operators, groups and
    // classes.
    std::vector<const char*> syntaxPieces;
    for (const auto* pieces : {&escapePieces, &operatorPieces, &groupPieces, &classPieces})
        syntaxPieces.insert(syntaxPieces.end(), pieces->begin(), pieces->end());
    // A fixed seed makes every run draw the same patterns, so any failure can be reproduced.
    std::mt19937 random(20240611);
    int checked = 0;
    for (int round = 0; round < 4000; ++round) {
        const QString pattern = randomText(random, syntaxPieces, 6);
        QString line = randomText(random, linePieces, 12);
        // Lines built from the pattern's own text match far more often.
        if (round % 2 == 0)
            line.insert(line.size() / 2, pattern);
        const std::optional<QStringList> required = RequiredLiterals::ofRegex(pattern);
        // The texts are folded, so the promise must hold both with and without ICU's
        // case-insensitive flag.
        for (const uint32_t flags : {0u, uint32_t{UREGEX_CASE_INSENSITIVE}}) {
            // nullopt promises nothing, and a line ICU does not match has nothing to check.
            if (!required || !icuFinds(pattern, line, flags))
                continue;
            ++checked;
            EXPECT_TRUE(anyOccurs(*required, line))
                << "pattern " << pattern.toStdString() << " flags " << flags << " line "
                << line.toStdString() << " texts " << describe(required);
        }
        // Plain texts are checked with UREGEX_LITERAL, so ICU takes the pattern verbatim just as
        // ofPlainText does.
        const std::optional<QStringList> plain = RequiredLiterals::ofPlainText(pattern);
        for (const uint32_t flags :
             {uint32_t{UREGEX_LITERAL}, uint32_t{UREGEX_LITERAL | UREGEX_CASE_INSENSITIVE}}) {
            if (plain && icuFinds(pattern, line, flags)) {
                EXPECT_TRUE(anyOccurs(*plain, line))
                    << "text " << pattern.toStdString() << " line " << line.toStdString();
            }
        }
    }
    // Guards against a generator that stops producing matches the texts are checked on.
    EXPECT_GT(checked, 500);
}

} // namespace
