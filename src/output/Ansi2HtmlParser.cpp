#include "output/Ansi2HtmlParser.h"

#include "model/Diagnostics.h"
#include "output/ControlSequenceSyntax.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

using ColorKind = Ansi2HtmlParser::ColorKind;
using SgrState = Ansi2HtmlParser::SgrState;
using Selems = Ansi2HtmlParser::Selems;
using Role = ControlSequenceSyntax::Role;

constexpr char16_t verticalTab = u'\x0b';
constexpr qsizetype longestReplay = 100;
constexpr std::int64_t largestValue = std::numeric_limits<std::int64_t>::max();

Role roleOf(QChar character)
{
    return ControlSequenceSyntax::roleOf(character.unicode());
}

// A kept sequence that has its final byte; "[" alone is only the introducer.
bool isComplete(QStringView sequence)
{
    return sequence.size() > 1 && roleOf(sequence.back()) == Role::final;
}

bool isSurrogatePairAt(QStringView input, qsizetype at)
{
    return at + 1 < input.size() && input[at].isHighSurrogate() && input[at + 1].isLowSurrogate();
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

std::int64_t rgbFrom(const Selems& parameters, qsizetype red)
{
    return byteOf(parameters[red].value) << 16 | byteOf(parameters[red + 1].value) << 8 |
           byteOf(parameters[red + 2].value);
}

// How many arguments follow the form of an extended colour written with semicolons (38;2;r;g;b):
// 2 true colour, 3 CMY, 4 CMYK, 5 an index. None for a form that has no arguments.
std::optional<qsizetype> argumentCount(std::int64_t form)
{
    switch (form) {
    case 2:
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 1;
    default:
        return std::nullopt;
    }
}

// The last parameter taken by the extended colour at `cursor`, the code itself when no known
// form follows. A form cut short by the end of the list takes the rest of the list, since what
// follows is only its own remains.
qsizetype endOfExtendedColor(const Selems& parameters, qsizetype cursor)
{
    if (cursor + 1 >= parameters.size())
        return cursor;
    const std::optional<qsizetype> arguments = argumentCount(parameters[cursor + 1].value);
    if (!arguments)
        return cursor;
    return std::min(cursor + 1 + *arguments, parameters.size() - 1);
}

void reportIgnored(const Selems& parameters, qsizetype first, qsizetype last)
{
    QString code;
    if (first == last) {
        code = QString::number(parameters[first].value);
    } else {
        for (qsizetype i = first; i <= last; ++i) {
            if (i > first)
                code.append(u':');
            code.append(parameters[i].digit);
        }
    }
    Diagnostics::print(u"ignoring SGR code ", code);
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
    qsizetype readSequence(QStringView input, qsizetype introducerAt);
    qsizetype continueSequence(QStringView input, qsizetype from, QString sequence);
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
        const char16_t next = input[escAt + 1].unicode();
        if (next == u'[') {
            pos = readSequence(input, escAt + 1);
            if (pos < 0)
                return;
        } else if (ControlSequenceSyntax::isControlAfterEscape(next)) {
            pos = escAt + 1; // a line end after a stray ESC still ends the line
        } else {
            // Only CSI is understood; other escapes lose their ESC and the one character after.
            pos = escAt + (isSurrogatePairAt(input, escAt + 1) ? 3 : 2);
        }
    }
}

// Reads the sequence whose "[" is at `introducerAt` and returns where the text goes on, or -1
// when the input ended first. Nearly every sequence is one run of parameter bytes and its final
// byte, handled where it stands; one with a control inside is gathered apart from the control.
qsizetype Ansi2HtmlParser::Conversion::readSequence(QStringView input, qsizetype introducerAt)
{
    qsizetype at = introducerAt + 1;
    while (at < input.size() && roleOf(input[at]) == Role::parameter)
        ++at;
    if (at == input.size()) {
        lastSequence = input.sliced(introducerAt);
        return -1;
    }
    switch (roleOf(input[at])) {
    case Role::final:
        handleSequence(input.sliced(introducerAt, at + 1 - introducerAt));
        return at + 1;
    case Role::stop:
        return at;
    default:
        return continueSequence(input, at,
                                input.sliced(introducerAt, at - introducerAt).toString());
    }
}

// Goes on with a sequence begun in `sequence`: controls inside it are done where they stand, and
// one that stops it leaves it unfinished and unkept, so the colour before it carries on.
qsizetype Ansi2HtmlParser::Conversion::continueSequence(QStringView input, qsizetype from,
                                                        QString sequence)
{
    for (qsizetype at = from; at < input.size(); ++at) {
        const QChar character = input[at];
        switch (roleOf(character)) {
        case Role::parameter:
            sequence.append(character);
            break;
        case Role::control:
            if (character != verticalTab)
                out.append(character);
            break;
        case Role::final:
            sequenceOwner = std::move(sequence).append(character);
            handleSequence(sequenceOwner);
            return at + 1;
        case Role::stop:
            return at;
        }
    }
    sequenceOwner = std::move(sequence);
    lastSequence = sequenceOwner;
    return -1;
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
        Diagnostics::print(u"Ansi2HtmlParse is skipping ", QString(final));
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
    // A kept sequence is all ASCII: its length in code units is its length in characters.
    if (taken.isEmpty() || taken.size() > longestReplay)
        return {};
    return taken;
}

// Replays the kept sequence as if ESC and it stood in front of the text. A complete one is
// handled alone; a cut-off one is finished from the start of the text. Returns where scanning
// of the text resumes, or -1 when the text ended before the sequence did.
qsizetype Ansi2HtmlParser::replay(Conversion& conversion, QString replayed, const QString& text)
{
    if (isComplete(replayed)) {
        conversion.sequenceOwner = std::move(replayed);
        conversion.handleSequence(conversion.sequenceOwner);
        return 0;
    }
    return conversion.continueSequence(text, 0, std::move(replayed));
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
            current.joinedByColon = unit == u':';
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
    qsizetype groupEnd = cursor;
    while (groupEnd + 1 < parameters.size() && parameters[groupEnd + 1].joinedByColon)
        ++groupEnd;
    // "38:2;r;g;b", the form trigger styles write, has only its form joined: its arguments follow
    // with semicolons, as in "38;2;r;g;b".
    const bool isFormOnly = groupEnd == cursor + 1 && (code == 38 || code == 48 || code == 58);
    if (groupEnd > cursor && !isFormOnly) {
        applyColonGroup(parameters, cursor, groupEnd);
        return groupEnd;
    }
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
    case 58: // the underline's colour, with the arguments of its form
        reportIgnored(parameters, cursor, cursor);
        return endOfExtendedColor(parameters, cursor);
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
            reportIgnored(parameters, cursor, cursor);
        }
    }
    return cursor;
}

// A code with colon sub-parameters is one parameter: only the colour forms of 38 and 48 are
// shown; any other group goes whole, so none of its parts is read as a code of its own.
void Ansi2HtmlParser::SgrState::applyColonGroup(const Selems& parameters, qsizetype first,
                                                qsizetype last)
{
    const std::int64_t code = parameters[first].value;
    const bool isColor = code == 38 || code == 48;
    if (isColor && applyColonColor(parameters, first, last,
                                   code == 38 ? Layer::foreground : Layer::background))
        return;
    reportIgnored(parameters, first, last);
}

// "38:5:n", and "38:2:CS:R:G:B" with a colour-space id that may be empty; xterm also takes
// "38:2:R:G:B", so five parts mean no id. Returns false for a form not shown here.
bool Ansi2HtmlParser::SgrState::applyColonColor(const Selems& parameters, qsizetype first,
                                                qsizetype last, Layer layer)
{
    const qsizetype count = last - first + 1;
    const std::int64_t form = parameters[first + 1].value;
    if (form == 5 && count >= 3) {
        setIndexedColor(layer, parameters[first + 2].value);
        return true;
    }
    if (form == 2 && count >= 5) {
        setColor(layer, ColorKind::rgb, rgbFrom(parameters, count == 5 ? first + 2 : first + 3));
        highlighted = false;
        return true;
    }
    return false;
}

// 38 and 48 with semicolons: "5;n" picks an xterm index, "2;r;g;b" a true colour, and the CMY
// and CMYK forms take their arguments and show nothing; anything else stands for the inverted
// default. A form cut short by the end of the list changes nothing.
qsizetype Ansi2HtmlParser::SgrState::applyExtendedColor(const Selems& parameters, qsizetype cursor,
                                                        Layer layer)
{
    const qsizetype end = endOfExtendedColor(parameters, cursor);
    if (end == cursor) {
        setColor(layer, ColorKind::palette, 8);
        highlighted = false;
        return cursor;
    }
    const std::int64_t form = parameters[cursor + 1].value;
    const bool isWhole = end - cursor - 1 == argumentCount(form);
    if (isWhole && form == 5) {
        setIndexedColor(layer, parameters[cursor + 2].value);
    } else if (isWhole && form == 2) {
        setColor(layer, ColorKind::rgb, rgbFrom(parameters, cursor + 2));
        highlighted = false;
    }
    return end;
}

// Indices 8-15 are the bright palette colours: the basic class plus "highlighted".
void Ansi2HtmlParser::SgrState::setIndexedColor(Layer layer, std::int64_t index)
{
    highlighted = index >= 8 && index <= 15;
    setColor(layer, ColorKind::indexed, highlighted ? index - 8 : index);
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
