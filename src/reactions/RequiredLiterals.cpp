#include "reactions/RequiredLiterals.h"

#include "reactions/LiteralPrefilter.h"

#include <QStringView>

#include <algorithm>
#include <vector>

namespace {

using Requirement = std::optional<QStringList>;

// ICU keeps its parse stack on the heap; this reader recurses, so it stops looking past this.
constexpr int maxNesting = 200;

// Larger alternations only lose their duplicates: dropping the texts that contain a shorter one
// compares every pair.
constexpr qsizetype maxSimplified = 512;

bool isAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool isAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c.unicode()) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isSurrogate(char32_t c)
{
    return c >= 0xd800 && c <= 0xdfff;
}

// One step of the pattern as ICU's scanner reads it.
struct Token {
    enum class Kind {
        end,
        character,        // a pattern character; syntax unless quoted
        escapedCharacter, // a backslash before a character that is neither letter nor digit
        escape,           // any other backslash sequence, with all it consumes
        malformed,
    };
    Kind kind = Kind::end;
    bool quoted = false; // inside \Q...\E
    char32_t codePoint = 0;
    QStringView text; // the character's code units, for the character kinds

    static Token of(Kind kind)
    {
        Token token;
        token.kind = kind;
        return token;
    }

    bool is(char16_t syntax) const
    {
        return kind == Kind::character && !quoted && codePoint == syntax;
    }
    bool isPlainDigit() const
    {
        return kind == Kind::character && !quoted && isAsciiDigit(codePoint);
    }
    // A lone surrogate stands for itself in a pattern, but its folding need not be a piece of
    // the folded line, so it never joins a literal.
    bool isLiteral() const
    {
        return (kind == Kind::character || kind == Kind::escapedCharacter) &&
               !isSurrogate(codePoint);
    }
};

// Splits a pattern into tokens with ICU's rules for \Q...\E and for how far each backslash
// sequence reaches. Getting a reach wrong would let a "|" or ")" be read as text or the other
// way round, so sequences that ICU reads in ways not followed here are malformed.
class Lexer {
public:
    // Inside a [set] some escapes mean something else (\k, \1).
    enum class Context { expression, set };

    explicit Lexer(QStringView pattern)
        : m_pattern(pattern)
    {}

    Token next(Context context)
    {
        for (;;) {
            if (m_pos >= m_pattern.size())
                return {};
            if (m_quoting) {
                if (startsWith(m_pos, u"\\E")) {
                    m_pos += 2;
                    m_quoting = false;
                    continue;
                }
                return character(true);
            }
            if (m_pattern[m_pos] != u'\\')
                return character(false);
            if (startsWith(m_pos, u"\\Q")) {
                m_pos += 2;
                m_quoting = true;
                continue;
            }
            return escape(context);
        }
    }

    QStringView pattern() const { return m_pattern; }
    qsizetype position() const { return m_pos; }
    void moveTo(qsizetype position) { m_pos = position; }

private:
    bool startsWith(qsizetype pos, QStringView text) const
    {
        return m_pattern.sliced(pos).startsWith(text);
    }

    qsizetype codePointEnd(qsizetype pos) const
    {
        if (m_pattern[pos].isHighSurrogate() && pos + 1 < m_pattern.size() &&
            m_pattern[pos + 1].isLowSurrogate())
            return pos + 2;
        return pos + 1;
    }

    Token characterAt(Token::Kind kind, bool quoted, qsizetype pos)
    {
        const qsizetype end = codePointEnd(pos);
        const QStringView text = m_pattern.sliced(pos, end - pos);
        const char32_t codePoint =
            text.size() == 2 ? QChar::surrogateToUcs4(text[0], text[1]) : text[0].unicode();
        m_pos = end;
        return {kind, quoted, codePoint, text};
    }

    Token character(bool quoted) { return characterAt(Token::Kind::character, quoted, m_pos); }

    qsizetype skipHexDigits(qsizetype pos, int most) const
    {
        for (int i = 0; i < most && pos < m_pattern.size() && isHexDigit(m_pattern[pos]); ++i)
            ++pos;
        return pos;
    }

    // The position after the "}" that closes the brace at `open`, or -1. ICU unescapes
    // inside the braces, and it may unescape a "}" too: a backslash there is not followed.
    qsizetype afterBraces(qsizetype open, bool hexOnly) const
    {
        for (qsizetype pos = open + 1; pos < m_pattern.size(); ++pos) {
            const QChar c = m_pattern[pos];
            if (c == u'}')
                return pos + 1;
            if (c == u'\\' || (hexOnly && !isHexDigit(c)))
                return -1;
        }
        return -1;
    }

    Token escape(Context context)
    {
        const qsizetype size = m_pattern.size();
        const qsizetype start = m_pos;
        if (start + 1 >= size)
            return Token::of(Token::Kind::malformed);
        const char16_t c = m_pattern[start + 1].unicode();
        qsizetype end = start + 2;
        switch (c) {
        case u'a':
        case u'e':
        case u'f':
        case u'n':
        case u'r':
        case u't':
            break;
        case u'c': // \cX takes the next code point whatever it is, even "]" or "\"
            if (end < size)
                end = codePointEnd(end);
            break;
        case u'x':
        case u'u':
            if (end < size && m_pattern[end] == u'{')
                end = afterBraces(end, true);
            else
                end = skipHexDigits(end, c == u'x' ? 2 : 4);
            break;
        case u'U':
            end = skipHexDigits(end, 8);
            break;
        case u'0': {
            // Up to three octal digits, as long as the value stays within 0377.
            int value = 0;
            for (int digits = 0; digits < 3 && end < size; ++digits) {
                const char16_t digit = m_pattern[end].unicode();
                if (digit < u'0' || digit > u'7' || value * 8 + (digit - u'0') > 0377)
                    break;
                value = value * 8 + (digit - u'0');
                ++end;
            }
            break;
        }
        case u'N':
        case u'p':
        case u'P':
            end = end < size && m_pattern[end] == u'{' ? afterBraces(end, false) : -1;
            break;
        default:
            if (context == Context::expression && c == u'k') {
                // \k<name>, the name ASCII letters then digits too
                if (end >= size || m_pattern[end] != u'<')
                    return Token::of(Token::Kind::malformed);
                ++end;
                if (end >= size || !isAsciiLetter(m_pattern[end].unicode()))
                    return Token::of(Token::Kind::malformed);
                while (end < size && (isAsciiLetter(m_pattern[end].unicode()) ||
                                      isAsciiDigit(m_pattern[end].unicode())))
                    ++end;
                if (end >= size || m_pattern[end] != u'>')
                    return Token::of(Token::Kind::malformed);
                ++end;
            } else if (context == Context::expression && c >= u'1' && c <= u'9') {
                // ICU takes as many digits as name an existing group; the rest are text,
                // which is only lost here.
                while (end < size && isAsciiDigit(m_pattern[end].unicode()))
                    ++end;
            } else if (!isAsciiLetter(c) && !isAsciiDigit(c)) {
                return characterAt(Token::Kind::escapedCharacter, false, start + 1);
            }
        }
        if (end < 0)
            return Token::of(Token::Kind::malformed);
        m_pos = end;
        return Token::of(Token::Kind::escape);
    }

    QStringView m_pattern;
    qsizetype m_pos = 0;
    bool m_quoting = false;
};

// Drops repeats, and every text that holds a shorter one: where it occurs, so does the shorter.
QStringList simplified(QStringList texts)
{
    std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    if (texts.size() > maxSimplified)
        return texts;
    QStringList kept;
    for (const QString& text : texts) {
        if (std::none_of(kept.cbegin(), kept.cend(),
                         [&text](const QString& shorter) { return text.contains(shorter); }))
            kept.append(text);
    }
    return kept;
}

// Whether one requirement filters better than another: its shortest text is longer, or as long
// with fewer texts.
bool filtersBetter(const QStringList& a, const QStringList& b)
{
    const auto shortest = [](const QStringList& texts) {
        qsizetype length = texts.isEmpty() ? 0 : texts.front().size();
        for (const QString& text : texts)
            length = std::min(length, text.size());
        return length;
    };
    const qsizetype aShortest = shortest(a);
    const qsizetype bShortest = shortest(b);
    return aShortest != bShortest ? aShortest > bShortest : a.size() < b.size();
}

enum class Repeat { once, optional, repeated };

struct Atom {
    enum class Kind { literal, group, other };
    Kind kind = Kind::other;
    QStringView text;     // literal
    Requirement required; // group
};

// One alternative: the texts it needs, gathered as runs of literal characters and groups.
class Sequence {
public:
    void add(const Atom& atom, Repeat repeat)
    {
        switch (atom.kind) {
        case Atom::Kind::literal:
            if (repeat == Repeat::optional) {
                endRun();
                return;
            }
            m_run.append(atom.text);
            // Further copies follow, not the next character.
            if (repeat == Repeat::repeated)
                endRun();
            return;
        case Atom::Kind::group:
            endRun();
            if (repeat != Repeat::optional && atom.required)
                m_candidates.push_back(*atom.required);
            return;
        case Atom::Kind::other:
            endRun();
            return;
        }
    }

    Requirement best()
    {
        endRun();
        if (m_candidates.empty())
            return std::nullopt;
        return *std::min_element(m_candidates.cbegin(), m_candidates.cend(), filtersBetter);
    }

private:
    void endRun()
    {
        if (m_run.isEmpty())
            return;
        m_candidates.push_back({LiteralPrefilter::foldCase(m_run)});
        m_run.clear();
    }

    QString m_run;
    std::vector<QStringList> m_candidates;
};

// A recursive-descent reading of ICU's pattern grammar that keeps only what is sure to be
// matched literally. Any doubt ends the whole reading with nothing known.
class Parser {
public:
    explicit Parser(QStringView pattern)
        : m_lexer(pattern)
    {}

    Requirement parse()
    {
        Requirement required = alternation(0);
        return m_gaveUp ? std::nullopt : required;
    }

private:
    Token next() { return m_lexer.next(Lexer::Context::expression); }

    void giveUp() { m_gaveUp = true; }

    // Alternatives up to the end of the pattern (depth 0) or the ")" closing a group, which it
    // consumes. Every alternative must need a text.
    Requirement alternation(int depth)
    {
        QStringList texts;
        bool known = true;
        for (;;) {
            const Requirement required = sequence(depth);
            if (m_gaveUp)
                return std::nullopt;
            if (required)
                texts.append(*required);
            else
                known = false;
            const Token token = next();
            if (token.is(u'|'))
                continue;
            if (depth > 0 ? token.is(u')') : token.kind == Token::Kind::end)
                break;
            giveUp();
            return std::nullopt;
        }
        if (!known)
            return std::nullopt;
        return simplified(texts);
    }

    Requirement sequence(int depth)
    {
        Sequence sequence;
        for (;;) {
            const Lexer before = m_lexer;
            const Token token = next();
            if (token.kind == Token::Kind::end || token.is(u'|') || token.is(u')')) {
                m_lexer = before;
                break;
            }
            const Atom item = atom(token, depth);
            if (m_gaveUp)
                return std::nullopt;
            const Repeat repeat = quantifier();
            if (m_gaveUp)
                return std::nullopt;
            sequence.add(item, repeat);
        }
        return sequence.best();
    }

    Atom atom(const Token& token, int depth)
    {
        switch (token.kind) {
        case Token::Kind::end:
        case Token::Kind::malformed:
            giveUp();
            return {};
        case Token::Kind::escape:
            return {};
        case Token::Kind::escapedCharacter:
        case Token::Kind::character:
            break;
        }
        if (token.kind == Token::Kind::character && !token.quoted) {
            switch (token.codePoint) {
            case U'(':
                return group(depth + 1);
            case U'[':
                set(depth + 1);
                return {};
            case U'.':
            case U'^':
            case U'$':
                return {};
            case U'*':
            case U'+':
            case U'?':
            case U'{':
            case U'}':
                giveUp(); // nothing to repeat, or an error to ICU
                return {};
            default:
                break;
            }
        }
        if (!token.isLiteral())
            return {};
        return {Atom::Kind::literal, token.text, std::nullopt};
    }

    // After "(".
    Atom group(int depth)
    {
        if (depth > maxNesting) {
            giveUp();
            return {};
        }
        const Lexer before = m_lexer;
        Token token = next();
        if (!token.is(u'?')) {
            m_lexer = before;
            return capturing(depth);
        }
        token = next();
        if (token.is(u':') || token.is(u'>'))
            return capturing(depth);
        if (token.is(u'=') || token.is(u'!'))
            return lookaround(depth);
        if (token.is(u'<')) {
            token = next();
            if (token.is(u'=') || token.is(u'!'))
                return lookaround(depth);
            const auto isNameCharacter = [](const Token& t, bool first) {
                return t.kind == Token::Kind::character && !t.quoted &&
                       (isAsciiLetter(t.codePoint) || (!first && isAsciiDigit(t.codePoint)));
            };
            if (!isNameCharacter(token, true)) {
                giveUp();
                return {};
            }
            do {
                token = next();
            } while (isNameCharacter(token, false));
            if (!token.is(u'>')) {
                giveUp();
                return {};
            }
            return capturing(depth);
        }
        // Mode flags. Free spacing ("x") changes what every later character means; comments
        // ("(?#") and any other form are not followed either.
        const auto isFlag = [](const Token& t) {
            return t.kind == Token::Kind::character && !t.quoted && t.codePoint < 0x80 &&
                   QStringView(u"idmsuw-").contains(QChar(static_cast<char16_t>(t.codePoint)));
        };
        if (!isFlag(token)) {
            giveUp();
            return {};
        }
        while (isFlag(token))
            token = next();
        if (token.is(u')'))
            return {};
        if (token.is(u':'))
            return capturing(depth);
        giveUp();
        return {};
    }

    Atom capturing(int depth)
    {
        Requirement required = alternation(depth);
        return {Atom::Kind::group, {}, std::move(required)};
    }

    // What a look-around needs may lie outside the match; it is read only to find its end.
    Atom lookaround(int depth)
    {
        alternation(depth);
        return {};
    }

    // After "[": reads to the matching "]", through nested sets, escapes and [:name:].
    void set(int depth)
    {
        if (depth > maxNesting) {
            giveUp();
            return;
        }
        Token token = m_lexer.next(Lexer::Context::set);
        bool leadingBracketIsMember = true;
        if (token.is(u'^')) {
            token = m_lexer.next(Lexer::Context::set);
        } else if (token.is(u':')) {
            if (skipPosixProperty() || m_gaveUp)
                return;
            // Not a [:name:]: the colon is a member, and a "]" after it closes the set.
            token = m_lexer.next(Lexer::Context::set);
            leadingBracketIsMember = false;
        }
        if (leadingBracketIsMember && token.is(u']'))
            token = m_lexer.next(Lexer::Context::set);
        for (;;) {
            if (token.kind == Token::Kind::end || token.kind == Token::Kind::malformed) {
                giveUp();
                return;
            }
            if (token.is(u']'))
                return;
            if (token.is(u'[')) {
                set(depth + 1);
                if (m_gaveUp)
                    return;
            }
            // After "x-", ICU takes the "p" of "\p{...}" as the end of a range, and the braces
            // as members: a "]" between them closes the set.
            if (token.is(u'-')) {
                const QStringView rest = m_lexer.pattern().sliced(m_lexer.position());
                if (rest.startsWith(u"\\p") || rest.startsWith(u"\\P")) {
                    giveUp();
                    return;
                }
            }
            token = m_lexer.next(Lexer::Context::set);
        }
    }

    // After "[:". ICU takes everything up to the next ":" as a property name, and if "]" comes
    // right after, the set ends there, whatever the name.
    bool skipPosixProperty()
    {
        const QStringView pattern = m_lexer.pattern();
        qsizetype pos = m_lexer.position();
        if (pos < pattern.size() && pattern[pos] == u'^')
            ++pos;
        // The first character belongs to the name even when it is a colon.
        for (;;) {
            if (pos >= pattern.size())
                return false;
            if (pattern[pos] == u'\\') {
                giveUp();
                return false;
            }
            ++pos;
            if (pos >= pattern.size())
                return false;
            if (pattern[pos] == u'\\') {
                giveUp();
                return false;
            }
            if (pattern[pos] == u':') {
                ++pos;
                if (pos < pattern.size() && pattern[pos] == u']') {
                    m_lexer.moveTo(pos + 1);
                    return true;
                }
                return false;
            }
        }
    }

    // After an atom: whether, and how, it repeats.
    Repeat quantifier()
    {
        const Lexer before = m_lexer;
        Token token = next();
        Repeat repeat = Repeat::once;
        if (token.is(u'*') || token.is(u'?')) {
            repeat = Repeat::optional;
        } else if (token.is(u'+')) {
            repeat = Repeat::repeated;
        } else if (token.is(u'{')) {
            // {n}, {n,} or {n,m}: only whether n is zero matters.
            token = next();
            if (!token.isPlainDigit()) {
                giveUp();
                return repeat;
            }
            bool atLeastOne = false;
            for (; token.isPlainDigit(); token = next())
                atLeastOne = atLeastOne || token.codePoint != U'0';
            if (token.is(u',')) {
                token = next();
                while (token.isPlainDigit())
                    token = next();
            }
            if (!token.is(u'}')) {
                giveUp();
                return repeat;
            }
            repeat = atLeastOne ? Repeat::repeated : Repeat::optional;
        } else {
            m_lexer = before;
            return repeat;
        }
        // Lazy and possessive forms change which match is found, not what a match holds.
        const Lexer beforeSuffix = m_lexer;
        token = next();
        if (!token.is(u'?') && !token.is(u'+'))
            m_lexer = beforeSuffix;
        return repeat;
    }

    Lexer m_lexer;
    bool m_gaveUp = false;
};

} // namespace

std::optional<QStringList> RequiredLiterals::ofRegex(const QString& pattern)
{
    return Parser(pattern).parse();
}

std::optional<QStringList> RequiredLiterals::ofPlainText(const QString& text)
{
    // A lone surrogate may match half of a pair in the line, which folding can change; the
    // longest stretch without one is matched as it stands.
    QStringView longest;
    qsizetype start = 0;
    const auto endStretch = [&](qsizetype end) {
        if (end - start > longest.size())
            longest = QStringView(text).sliced(start, end - start);
    };
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
            ++pos;
        } else if (c.isSurrogate()) {
            endStretch(pos);
            start = pos + 1;
        }
    }
    endStretch(text.size());
    if (longest.isEmpty())
        return std::nullopt;
    return QStringList{LiteralPrefilter::foldCase(longest)};
}
