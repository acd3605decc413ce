/*
 * Finds which ids' literals occur in a text, building once from (literal, id) pairs and then
 * reporting ids in ascending order without repeats. Empty literals never match. foldCase applies
 * full Unicode case folding, and matching is exact on UTF-16 units, so case-insensitive use folds
 * both the literals and the text. Results are checked against hand-made cases and against
 * naiveIds, a plain substring search, with and without the limit argument that changes how states
 * store their edges.
 */
#include "reactions/LiteralPrefilter.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

using Literals = std::vector<std::pair<QString, std::uint32_t>>;
using Ids = std::vector<std::uint32_t>;

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// findIds must clear its output first. The seeded 12345 would otherwise show up in the result.
Ids idsIn(const LiteralPrefilter& prefilter, const QString& foldedText)
{
    Ids ids = {12345}; // must be cleared
    prefilter.findIds(foldedText, ids);
    return ids;
}

// What a plain search for every literal finds.
Ids naiveIds(const Literals& literals, const QString& text)
{
    // The reference answer: every non-empty literal that occurs as a substring gives its id,
    // sorted and deduplicated to match findIds' order.
    Ids ids;
    for (const auto& [literal, id] : literals) {
        if (!literal.isEmpty() && text.contains(literal))
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

struct FindCase {
    const char* label;
    Literals literals;
    QString text;
    Ids expected;
};

TEST(LiteralPrefilter, FindsTheLiteralsInAText)
{
    // Cases cover Aho-Corasick-style traps: a literal found through a suffix link ("she" inside
    // "ushers" also gives "he"), a match found after a longer one fails ("abcdf" gives "bcd" and
    // "cdf" but not "abcde"), ids shared or repeated, and surrogate pairs. In "a-b", the "-" that
    // no literal holds must restart matching, so "ab" is not found. Code units above every
    // literal's, such as 日, must do the same.
    const std::vector<FindCase> cases = {
        {"overlapping",
         {{u8("he"), 1}, {u8("she"), 2}, {u8("his"), 3}, {u8("hers"), 4}},
         u8("ushers"),
         {1, 2, 4}},
        {"suffix of another", {{u8("abcd"), 1}, {u8("cd"), 2}}, u8("xabcdx"), {1, 2}},
        {"suffix alone", {{u8("abcd"), 1}, {u8("cd"), 2}}, u8("xbcdx"), {2}},
        {"prefix only", {{u8("abcd"), 1}, {u8("cd"), 2}}, u8("abc"), {}},
        {"found after a failed longer one",
         {{u8("abcde"), 1}, {u8("bcd"), 2}, {u8("cdf"), 3}},
         u8("abcdf"),
         {2, 3}},
        {"shared id", {{u8("foo"), 7}, {u8("bar"), 7}}, u8("foobar"), {7}},
        {"several ids for one literal",
         {{u8("x"), 3}, {u8("x"), 1}, {u8("x"), 3}},
         u8("axb"),
         {1, 3}},
        {"ascending ids", {{u8("z"), 9}, {u8("a"), 2}}, u8("za"), {2, 9}},
        {"repeated occurrences", {{u8("a"), 1}}, u8("aaaa"), {1}},
        {"whole text", {{u8("abc"), 1}}, u8("abc"), {1}},
        {"non-ASCII", {{u8("é"), 1}, {u8("日本"), 2}, {u8("本日"), 3}}, u8("café 日本語"), {1, 2}},
        {"pair", {{u8("😀"), 1}, {u8("😁"), 2}}, u8("a😀b"), {1}},
        {"units absent from every literal reset", {{u8("ab"), 1}}, u8("a-b"), {}},
        {"units above every literal's", {{u8("ab"), 1}}, u8("日ab a日b"), {1}},
        {"empty text", {{u8("a"), 1}}, u8(""), {}},
        {"empty literal ignored", {{u8(""), 1}, {u8("a"), 2}}, u8("b"), {}},
        {"only empty literals", {{u8(""), 1}}, u8("abc"), {}},
    };
    for (const FindCase& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(idsIn(LiteralPrefilter(testCase.literals), testCase.text), testCase.expected);
        // Only the root keeps a full row: every other state takes the sorted-edge path.
        EXPECT_EQ(idsIn(LiteralPrefilter(testCase.literals, 1), testCase.text), testCase.expected);
    }
}

TEST(LiteralPrefilter, EmptyPrefilterFindsNothing)
{
    EXPECT_EQ(idsIn(LiteralPrefilter(), u8("anything")), Ids{});
    EXPECT_EQ(idsIn(LiteralPrefilter(), u8("")), Ids{});
}

TEST(LiteralPrefilter, FoldsCase)
{
    // Each pair is text and its expected fold. ß and ẞ fold to "ss", final sigma to σ, İ to i with
    // a combining dot, ligatures expand, and the fullwidth and surrogate-pair letters fold as
    // well. The lone high surrogate stays as it is while the letter after it still folds.
    const std::vector<std::pair<QString, QString>> cases = {
        {u8(""), u8("")},
        {u8("ABC xyz 123 [@]"), u8("abc xyz 123 [@]")},
        {u8("STRASSE"), u8("strasse")},
        {u8("Straße"), u8("strasse")},
        {u8("\u1E9E"), u8("ss")},
        {u8("\u212A"), u8("k")},
        {u8("ſ"), u8("s")},
        {u8("ﬃ"), u8("ffi")},
        {u8("ΣΑΣ ς"), u8("σασ σ")},
        {u8("İ"), u8("i\u0307")},
        {u8("\u0390"), u8("\u03B9\u0308\u0301")},
        {u8("𐐀"), u8("𐐨")},
        {u8("Ａ"), u8("ａ")},
        {QString(QChar(0xd801)) + u8("A"), QString(QChar(0xd801)) + u8("a")},
    };
    for (const auto& [text, folded] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(LiteralPrefilter::foldCase(text), folded);
        // Folding is idempotent: a folded text folds to itself.
        EXPECT_EQ(LiteralPrefilter::foldCase(folded), folded);
    }
}

TEST(LiteralPrefilter, FoldedLiteralsMeetFoldedTextsEitherWay)
{
    // Each literal must be found in a text that differs only in case form, once both sides are
    // folded, such as "ﬀ" folding to the "ff" inside "OFF".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"STRASSE", "Die Straße"},
        {"Straße", "DIE STRASSE"},
        {"kelvin", "5 \u212AELVIN"},
        {"ﬀ", "OFF"},
    };
    for (const auto& [literal, text] : cases) {
        SCOPED_TRACE(literal);
        const LiteralPrefilter prefilter({{LiteralPrefilter::foldCase(u8(literal)), 1}});
        EXPECT_EQ(idsIn(prefilter, LiteralPrefilter::foldCase(u8(text))), Ids{1});
    }
}

// Small alphabets make overlaps, shared prefixes and suffix chains common.
TEST(LiteralPrefilter, AgreesWithAPlainSearch)
{
    // Pieces include two surrogate pairs that share a high surrogate, and a "-" that is no letter,
    // so literals and texts mix multi-unit characters.
    constexpr std::array pieces = {"a", "b", "c", "ab", "é", "😀", "😁", "-"};
    // Fixed seeds keep the random cases the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    const auto randomText = [&](int most) {
        QString text;
        for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n)
            text += u8(pieces[piece(random)]);
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        Literals literals;
        const int count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int n = 0; n < count; ++n) {
            // Up to 40 literals of up to four pieces each, some empty, with ids drawn from 0 to 30
            // so that ids repeat across literals.
            literals.emplace_back(randomText(4),
                                  std::uniform_int_distribution<std::uint32_t>(0, 30)(random));
        }
        const LiteralPrefilter full(literals);
        // A second build with the limit argument set to 64 must agree with both the plain search
        // and the unlimited build.
        const LiteralPrefilter shallow(literals, 64);
        for (int line = 0; line < 10; ++line) {
            const QString text = randomText(30);
            const Ids expected = naiveIds(literals, text);
            // ASSERT stops the test at the first mismatch and prints the text that caused it.
            ASSERT_EQ(idsIn(full, text), expected) << text.toStdString();
            ASSERT_EQ(idsIn(shallow, text), expected) << text.toStdString();
        }
    }
}

TEST(LiteralPrefilter, ManyLiterals)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(u'a', u'z');
    const auto randomWord = [&](int length) {
        QString word;
        for (int i = 0; i < length; ++i)
            word += QChar(letter(random));
        return word;
    };
    Literals literals;
    // 7000 lowercase words of 3 to 15 letters, each with its own id, build a large automaton.
    for (std::uint32_t id = 0; id < 7000; ++id)
        literals.emplace_back(randomWord(std::uniform_int_distribution<int>(3, 15)(random)), id);
    const LiteralPrefilter prefilter(literals);
    for (int line = 0; line < 50; ++line) {
        // A line of random letters rarely holds a whole word of three or more letters, so three
        // literals are inserted at random positions.
        QString text = randomWord(100);
        // Plant a few literals so the lines hold some.
        for (int n = 0; n < 3; ++n)
            text.insert(
                std::uniform_int_distribution<qsizetype>(0, text.size())(random),
                literals[std::uniform_int_distribution<std::size_t>(0, 6999)(random)].first);
        EXPECT_EQ(idsIn(prefilter, text), naiveIds(literals, text));
    }
}

} // namespace
