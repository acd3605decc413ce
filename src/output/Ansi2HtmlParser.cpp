#include "output/Ansi2HtmlParser.h"

#include "model/Diagnostics.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

using ColorKind = Ansi2HtmlParser::ColorKind;
using SgrState = Ansi2HtmlParser::SgrState;

constexpr char16_t verticalTab = u'\x0b';
constexpr qsizetype longestReplay = 100;
constexpr std::int64_t largestValue = std::numeric_limits<std::int64_t>::max();

bool isAsciiLetter(char16_t unit)
{
    return static_cast<unsigned>((unit | 0x20u) - u'a') < 26u;
}

qsizetype finalLetterAt(QStringView input, qsizetype from)
{
    for (qsizetype i = from; i < input.size(); ++i) {
        if (isAsciiLetter(input[i].unicode()))
            return i;
    }
    return -1;
}

bool isSurrogatePairAt(QStringView input, qsizetype at)
{
    return at + 1 < input.size() && input[at].isHighSurrogate() && input[at + 1].isLowSurrogate();
}

// The limit on a replayed sequence is in characters, so a pair counts once.
qsizetype characterCount(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (isSurrogatePairAt(text, i))
            --count;
    }
    return count;
}

bool containsControl(QStringView text)
{
    return text.contains(QChar(Ansi2HtmlParser::esc)) || text.contains(QChar(verticalTab));
}

std::int64_t appendDigit(std::int64_t value, int digit)
{
    if (value > (largestValue - digit) / 10)
        return largestValue;
    return value * 10 + digit;
}

std::int64_t byteOf(std::int64_t component)
{
    return component % 256; // components are never negative: no sign is ever read
}

// Levels of the xterm 6x6x6 cube and its grey ramp; other indices have no colour here.
std::optional<std::uint32_t> indexedRgb(std::int64_t index)
{
    if (index >= 16 && index <= 231) {
        const auto level = [](std::int64_t step) {
            return static_cast<std::uint32_t>(step == 0 ? 0 : 55 + 40 * step);
        };
        const std::int64_t cube = index - 16;
        return level(cube / 36) << 16 | level(cube % 36 / 6) << 8 | level(cube % 6);
    }
    if (index >= 232 && index <= 255) {
        const auto grey = static_cast<std::uint32_t>((index - 232) * 256 / 24);
        return grey << 16 | grey << 8 | grey;
    }
    return std::nullopt;
}

// Tags are written into a buffer on the stack and appended in one go: one append per sequence
// instead of one per class name.
char16_t* put(char16_t* to, QStringView text)
{
    return std::copy(text.utf16(), text.utf16() + text.size(), to);
}

char16_t* putHex6(char16_t* to, std::uint32_t rgb)
{
    for (int shift = 20; shift >= 0; shift -= 4)
        *to++ = u"0123456789abcdef"[(rgb >> shift) & 0xfu];
    return to;
}

bool isClassForm(ColorKind kind, std::int64_t value)
{
    return (kind == ColorKind::palette && value >= 0 && value <= 9) ||
           (kind == ColorKind::indexed && value >= 0 && value <= 7);
}

bool isStyleForm(ColorKind kind, std::int64_t value)
{
    return kind == ColorKind::rgb || (kind == ColorKind::indexed && value >= 16);
}

constexpr QStringView closingTag = u"</span>";
constexpr QStringView tagStart = u"<span class='";
constexpr QStringView styleStart = u"' style='";
constexpr QStringView fgProperty = u"color:#";
constexpr QStringView bgProperty = u"background-color:#";
constexpr QStringView tagEnd = u"'>";
constexpr std::array<QStringView, 7> attributeClasses = {
    u"underline ", u"bold ", u"lighter ", u"italic ", u"blink ", u"crossed-out ", u"highlighted "};

constexpr qsizetype longest(const std::array<QStringView, 10>& table)
{
    qsizetype length = 0;
    for (const QStringView entry : table)
        length = std::max(length, entry.size());
    return length;
}

// A closing tag and the fullest opening tag, with both colours as six-digit declarations.
constexpr qsizetype longestTags = [] {
    qsizetype length = closingTag.size() + tagStart.size() + longest(Ansi2HtmlParser::fcstyle) +
                       longest(Ansi2HtmlParser::bcstyle) + styleStart.size() + fgProperty.size() +
                       bgProperty.size() + 2 * (6 + 1) + tagEnd.size();
    for (const QStringView name : attributeClasses)
        length += name.size();
    return length;
}();

char16_t* putDeclaration(char16_t* to, QStringView property, ColorKind kind, std::int64_t value)
{
    to = put(to, property);
    if (kind == ColorKind::rgb) {
        to = putHex6(to, static_cast<std::uint32_t>(value) & 0xffffffu); // never wider
    } else if (const auto rgb = indexedRgb(value)) {
        to = putHex6(to, *rgb);
    }
    *to++ = u';';
    return to;
}

char16_t* putOpeningTag(char16_t* to, const SgrState& state)
{
    to = put(to, tagStart);
    const bool attributes[] = {state.underline, state.bold,       state.lighter,    state.italic,
                               state.blink,     state.crossedOut, state.highlighted};
    for (std::size_t i = 0; i < attributeClasses.size(); ++i) {
        if (attributes[i])
            to = put(to, attributeClasses[i]);
    }
    if (isClassForm(state.fgKind, state.fg))
        to = put(to, Ansi2HtmlParser::fcstyle[static_cast<std::size_t>(state.fg)]);
    if (isClassForm(state.bgKind, state.bg))
        to = put(to, Ansi2HtmlParser::bcstyle[static_cast<std::size_t>(state.bg)]);
    const bool fgStyled = isStyleForm(state.fgKind, state.fg);
    const bool bgStyled = isStyleForm(state.bgKind, state.bg);
    if (fgStyled || bgStyled) {
        to = put(to, styleStart);
        if (fgStyled)
            to = putDeclaration(to, fgProperty, state.fgKind, state.fg);
        if (bgStyled)
            to = putDeclaration(to, bgProperty, state.bgKind, state.bg);
    }
    return put(to, tagEnd);
}

} // namespace

// The output of one call, with the rendition and the last sequence seen so far.
struct Ansi2HtmlParser::Conversion {
    explicit Conversion(Output output)
        : output(output)
    {}

    // Whether the output so far is nothing at all, not even a pending closing tag.
    bool isUntouched() const
    {
        return out.isEmpty() && (output == Output::plainText || state.isPlain());
    }

    void scan(QStringView input);
    void appendText(QStringView input, qsizetype from, qsizetype to, qsizetype& nextTab);
    void handleSequence(QStringView sequence);
    QString finish();

    Output output;
    QString out;
    SgrState state;
    QStringView lastSequence;
    QString sequenceOwner; // holds a replayed sequence that lastSequence may point into
};

void Ansi2HtmlParser::Conversion::scan(QStringView input)
{
    // Coloured server text comes out of here about twice as long as it went in. Reserving that
    // much costs only address space, and spares the copies of a growing string.
    out.reserve(out.size() + (output == Output::html ? 2 : 1) * input.size());
    qsizetype nextTab = input.indexOf(QChar(verticalTab));
    qsizetype pos = 0;
    while (pos < input.size()) {
        const qsizetype escAt = input.indexOf(QChar(esc), pos);
        if (escAt < 0) {
            appendText(input, pos, input.size(), nextTab);
            return;
        }
        appendText(input, pos, escAt, nextTab);
        if (escAt + 1 == input.size())
            return; // a lone ESC at the end is lost, as any other unfinished escape
        if (input[escAt + 1] != u'[') {
            // Only CSI is understood; other escapes lose their ESC and the one character after.
            pos = escAt + (isSurrogatePairAt(input, escAt + 1) ? 3 : 2);
            continue;
        }
        const qsizetype finalAt = finalLetterAt(input, escAt + 2);
        if (finalAt < 0) {
            lastSequence = input.sliced(escAt + 1);
            return;
        }
        handleSequence(input.sliced(escAt + 1, finalAt - escAt));
        pos = finalAt + 1;
    }
}

// Appends the text from `from` to `to` without its vertical tabs. `nextTab` is where the input
// has its next tab (-1 for none), kept so that the input is searched for tabs only once.
void Ansi2HtmlParser::Conversion::appendText(QStringView input, qsizetype from, qsizetype to,
                                             qsizetype& nextTab)
{
    while (nextTab >= 0 && nextTab < to) {
        if (nextTab >= from) {
            out.append(input.sliced(from, nextTab - from));
            from = nextTab + 1;
        }
        // A tab inside a control sequence is a parameter character, not text: look past it.
        nextTab = input.indexOf(QChar(verticalTab), from);
    }
    out.append(input.sliced(from, to - from));
}

void Ansi2HtmlParser::Conversion::handleSequence(QStringView sequence)
{
    lastSequence = sequence;
    const QChar final = sequence.back();
    if (final != u'm') {
        Diagnostics::print(QStringLiteral("Ansi2HtmlParse is skipping ") + final);
        return;
    }
    const SgrState before = state;
    state.apply(parameters(sequence));
    if (output == Output::plainText || state.looksLike(before))
        return;
    std::array<char16_t, longestTags> tags;
    char16_t* end = tags.data();
    if (!before.isPlain())
        end = put(end, closingTag);
    if (!state.isPlain())
        end = putOpeningTag(end, state);
    out.append(QStringView(tags.data(), end));
}

QString Ansi2HtmlParser::Conversion::finish()
{
    if (output == Output::html && !state.isPlain())
        out.append(closingTag);
    return std::move(out);
}

QString Ansi2HtmlParser::parse(const QString& text, Output output)
{
    Conversion conversion(output);
    qsizetype resume = 0;
    if (QString replayed = takeReplayableBuffer(); !replayed.isEmpty())
        resume = replay(conversion, std::move(replayed), text);
    if (resume >= 0) {
        const QStringView rest = QStringView(text).sliced(resume);
        // Text without any escape or vertical tab comes out as it went in: share it.
        if (resume == 0 && conversion.isUntouched() && !containsControl(rest))
            conversion.out = text;
        else
            conversion.scan(rest);
    }
    const QStringView last = conversion.lastSequence;
    if (last.data() == conversion.sequenceOwner.constData() &&
        last.size() == conversion.sequenceOwner.size())
        m_buffer = conversion.sequenceOwner;
    else if (!last.isEmpty())
        m_buffer = last.toString();
    return conversion.finish();
}

QString Ansi2HtmlParser::takeReplayableBuffer()
{
    QString taken = std::exchange(m_buffer, {});
    if (taken.isEmpty() || characterCount(taken) > longestReplay)
        return {};
    return taken;
}

// Replays the kept sequence as if ESC and it stood in front of the text. A complete one is
// handled alone; a cut-off one is finished from the start of the text. Returns where scanning
// of the text resumes, or -1 when the text ended before the sequence did.
qsizetype Ansi2HtmlParser::replay(Conversion& conversion, QString replayed, const QString& text)
{
    if (isAsciiLetter(replayed.back().unicode())) {
        conversion.sequenceOwner = std::move(replayed);
        conversion.handleSequence(conversion.sequenceOwner);
        return 0;
    }
    const qsizetype finalAt = finalLetterAt(text, 0);
    const qsizetype taken = finalAt < 0 ? text.size() : finalAt + 1;
    conversion.sequenceOwner = std::move(replayed).append(QStringView(text).first(taken));
    if (finalAt < 0) {
        conversion.lastSequence = conversion.sequenceOwner;
        return -1;
    }
    conversion.handleSequence(conversion.sequenceOwner);
    return taken;
}

Ansi2HtmlParser::Selems Ansi2HtmlParser::parameters(QStringView sequence)
{
    Selems list;
    Selem current;
    qsizetype start = 0;
    const qsizetype finalAt = sequence.size() - 1;
    for (qsizetype i = 0; i < finalAt; ++i) {
        const char16_t unit = sequence[i].unicode();
        if (unit == u'[') {
            if (i == start)
                ++start; // the introducer is no part of the first parameter's text
            continue;
        }
        if (unit == u';' || unit == u':') {
            current.digit = sequence.sliced(start, i - start);
            list.append(std::exchange(current, Selem{}));
            start = i + 1;
            continue;
        }
        // Anything else is a digit; what is not a decimal digit counts as 0.
        const bool isDecimal = unit >= u'0' && unit <= u'9';
        current.value = appendDigit(current.value, isDecimal ? unit - u'0' : 0);
        if (isSurrogatePairAt(sequence, i))
            ++i;
    }
    current.digit = sequence.sliced(start, finalAt - start);
    list.append(current);
    return list;
}

bool Ansi2HtmlParser::SgrState::isPlain() const
{
    return looksLike(SgrState{});
}

bool Ansi2HtmlParser::SgrState::looksLike(const SgrState& other) const
{
    return fg == other.fg && bg == other.bg && fgKind == other.fgKind && bgKind == other.bgKind &&
           bold == other.bold && lighter == other.lighter && italic == other.italic &&
           underline == other.underline && blink == other.blink && crossedOut == other.crossedOut &&
           highlighted == other.highlighted;
}

void Ansi2HtmlParser::SgrState::apply(const Selems& parameters)
{
    for (qsizetype cursor = 0; cursor < parameters.size(); ++cursor)
        cursor = applyCode(parameters, cursor);
}

// Returns the index of the last parameter the code consumed.
qsizetype Ansi2HtmlParser::SgrState::applyCode(const Selems& parameters, qsizetype cursor)
{
    const std::int64_t code = parameters[cursor].value;
    switch (code) {
    case 0:
        *this = SgrState{};
        break;
    case 1:
        bold = true;
        break;
    case 2:
        lighter = true;
        break;
    case 3:
        italic = true;
        break;
    case 4:
        underline = true;
        break;
    case 5:
        blink = true;
        break;
    case 7:
        toggleInverse();
        break;
    case 9:
        crossedOut = true;
        break;
    case 21:
    case 22:
        bold = false;
        lighter = false;
        break;
    case 23:
        italic = false;
        break;
    case 24:
        underline = false;
        break;
    case 25:
        blink = false;
        break;
    case 27:
        turnOffInverse();
        break;
    case 29:
        crossedOut = false;
        break;
    case 38:
        return applyExtendedColor(parameters, cursor, Layer::foreground);
    case 48:
        return applyExtendedColor(parameters, cursor, Layer::background);
    default:
        if ((code >= 30 && code <= 37) || code == 39) {
            setColor(Layer::foreground, ColorKind::palette, code - 30);
            highlighted = false;
        } else if ((code >= 40 && code <= 47) || code == 49) {
            setColor(Layer::background, ColorKind::palette, code - 40);
            highlighted = false;
        } else if (code >= 90 && code <= 97) {
            setColor(Layer::foreground, ColorKind::palette, code - 90);
            highlighted = true;
        } else if (code >= 100 && code <= 107) {
            setColor(Layer::background, ColorKind::palette, code - 100);
            highlighted = true;
        } else {
            Diagnostics::print(QStringLiteral("ignoring SGR code ") + QString::number(code));
        }
    }
    return cursor;
}

// 38 and 48: "5;n" picks an xterm index, "2;r;g;b" a true colour, anything else stands for the
// inverted default. A form cut short by the end of the list changes nothing and takes the rest
// of the list with it, since what follows is only its own remains.
qsizetype Ansi2HtmlParser::SgrState::applyExtendedColor(const Selems& parameters, qsizetype cursor,
                                                        Layer layer)
{
    const qsizetype remaining = parameters.size() - cursor - 1;
    const std::int64_t form = remaining > 0 ? parameters[cursor + 1].value : -1;
    if (form == 5 && remaining >= 2) {
        const std::int64_t index = parameters[cursor + 2].value;
        highlighted = index >= 8 && index <= 15;
        setColor(layer, ColorKind::indexed, highlighted ? index - 8 : index);
        return cursor + 2;
    }
    if (form == 2 && remaining >= 4) {
        const std::int64_t rgb = byteOf(parameters[cursor + 2].value) << 16 |
                                 byteOf(parameters[cursor + 3].value) << 8 |
                                 byteOf(parameters[cursor + 4].value);
        setColor(layer, ColorKind::rgb, rgb);
        highlighted = false;
        return cursor + 4;
    }
    if (form == 5 || form == 2)
        return parameters.size() - 1;
    setColor(layer, ColorKind::palette, 8);
    highlighted = false;
    return cursor;
}

void Ansi2HtmlParser::SgrState::setColor(Layer layer, ColorKind kind, std::int64_t value)
{
    // Inverse video swapped the slots, so every colour code lands in the other one.
    const bool isForeground = (layer == Layer::foreground) != inverse;
    (isForeground ? fg : bg) = value;
    (isForeground ? fgKind : bgKind) = kind;
}

void Ansi2HtmlParser::SgrState::toggleInverse()
{
    // A missing colour becomes the "inverted" one, so swapping shows the defaults swapped.
    if (fgKind == ColorKind::palette && fg == -1)
        fg = 8;
    if (bgKind == ColorKind::palette && bg == -1)
        bg = 8;
    std::swap(fg, bg);
    std::swap(fgKind, bgKind);
    inverse = !inverse;
}

void Ansi2HtmlParser::SgrState::turnOffInverse()
{
    if (!inverse)
        return;
    // Both slots return to the default colour rather than swapping back.
    fg = 9;
    bg = 9;
    inverse = false;
}
