#include "output/HtmlCleaner.h"

#include <gumbo.h>

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// What becomes of an element and what it holds.
enum class Verdict {
    unwrap, // the element goes, its content stays (cleaned in turn): unknown elements
    keep,   // the element stays with its allowed attributes
    drop,   // the element goes with all it holds: it runs code, loads something or takes input
};

constexpr std::array keptTags = {
    GUMBO_TAG_B,      GUMBO_TAG_I,     GUMBO_TAG_U,       GUMBO_TAG_S,     GUMBO_TAG_EM,
    GUMBO_TAG_STRONG, GUMBO_TAG_FONT,  GUMBO_TAG_SPAN,    GUMBO_TAG_DIV,   GUMBO_TAG_P,
    GUMBO_TAG_PRE,    GUMBO_TAG_CODE,  GUMBO_TAG_BR,      GUMBO_TAG_HR,    GUMBO_TAG_UL,
    GUMBO_TAG_OL,     GUMBO_TAG_LI,    GUMBO_TAG_DL,      GUMBO_TAG_DT,    GUMBO_TAG_DD,
    GUMBO_TAG_TABLE,  GUMBO_TAG_THEAD, GUMBO_TAG_TBODY,   GUMBO_TAG_TFOOT, GUMBO_TAG_TR,
    GUMBO_TAG_TD,     GUMBO_TAG_TH,    GUMBO_TAG_CAPTION, GUMBO_TAG_H1,    GUMBO_TAG_H2,
    GUMBO_TAG_H3,     GUMBO_TAG_H4,    GUMBO_TAG_H5,      GUMBO_TAG_H6,    GUMBO_TAG_BLOCKQUOTE,
    GUMBO_TAG_A};

// Elements that carry code, load something, take input or hold a document's head. Their text
// would be script, style sheets or form contents, so it goes too.
constexpr std::array droppedTags = {
    GUMBO_TAG_SCRIPT,   GUMBO_TAG_STYLE,    GUMBO_TAG_IFRAME,   GUMBO_TAG_OBJECT,
    GUMBO_TAG_EMBED,    GUMBO_TAG_TEMPLATE, GUMBO_TAG_SVG,      GUMBO_TAG_MATH,
    GUMBO_TAG_FORM,     GUMBO_TAG_LINK,     GUMBO_TAG_META,     GUMBO_TAG_BASE,
    GUMBO_TAG_IMG,      GUMBO_TAG_IMAGE,    GUMBO_TAG_NOSCRIPT, GUMBO_TAG_NOEMBED,
    GUMBO_TAG_NOFRAMES, GUMBO_TAG_FRAME,    GUMBO_TAG_FRAMESET, GUMBO_TAG_AUDIO,
    GUMBO_TAG_VIDEO,    GUMBO_TAG_SOURCE,   GUMBO_TAG_TRACK,    GUMBO_TAG_INPUT,
    GUMBO_TAG_BUTTON,   GUMBO_TAG_TEXTAREA, GUMBO_TAG_SELECT,   GUMBO_TAG_OPTION,
    GUMBO_TAG_OPTGROUP, GUMBO_TAG_DATALIST, GUMBO_TAG_KEYGEN,   GUMBO_TAG_ISINDEX,
    GUMBO_TAG_APPLET,   GUMBO_TAG_PARAM,    GUMBO_TAG_CANVAS,   GUMBO_TAG_MAP,
    GUMBO_TAG_AREA,     GUMBO_TAG_BGSOUND,  GUMBO_TAG_MENUITEM, GUMBO_TAG_HEAD,
    GUMBO_TAG_TITLE};

constexpr std::array<Verdict, GUMBO_TAG_LAST + 1> verdicts = [] {
    std::array<Verdict, GUMBO_TAG_LAST + 1> table{};
    table.fill(Verdict::unwrap);
    for (const GumboTag tag : keptTags)
        table[tag] = Verdict::keep;
    for (const GumboTag tag : droppedTags)
        table[tag] = Verdict::drop;
    return table;
}();

Verdict verdictFor(const GumboElement& element)
{
    // SVG and MathML only live inside svg and math, which go whole; anything else foreign goes
    // the same way.
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return Verdict::drop;
    return verdicts[element.tag];
}

bool isVoid(GumboTag tag)
{
    return tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (asciiLower(text[at]) != lowerCase[at])
            return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    return text.size() >= lowerCase.size() &&
           equalsIgnoringCase(text.substr(0, lowerCase.size()), lowerCase);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A character that can be part of a CSS identifier (escapes are refused before this matters).
bool isCssNameCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || byte >= 0x80;
}

// The functions a style may call: colours, nothing that can load.
bool isAllowedCssFunction(std::string_view name)
{
    for (const std::string_view allowed : {"rgb", "rgba", "hsl", "hsla"}) {
        if (equalsIgnoringCase(name, allowed))
            return true;
    }
    return false;
}

// Letters, digits, spaces and what colours, sizes and colour functions are written with: no
// quote, escape, comment, colon, brace or "!" that could hide or smuggle anything.
bool isPlainCssValue(std::string_view value)
{
    return std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == ' ' || c == '\t' || c == '#' || c == '%' || c == '.' || c == ',' || c == '+' ||
               c == '-' || c == '(' || c == ')';
    });
}

bool callsOnlyColourFunctions(std::string_view value)
{
    for (std::size_t call = value.find('('); call != std::string_view::npos;
         call = value.find('(', call + 1)) {
        std::size_t nameStart = call;
        while (nameStart > 0 && isCssNameCharacter(value[nameStart - 1]))
            --nameStart;
        if (!isAllowedCssFunction(value.substr(nameStart, call - nameStart)))
            return false;
    }
    return true;
}

// A font size a line can hold: a keyword, or a length within bounds. Larger text would let one
// element, a link say, spread over the output.
bool isBoundedFontSize(std::string_view value)
{
    for (const std::string_view keyword : {"xx-small", "x-small", "small", "medium", "large",
                                           "x-large", "xx-large", "smaller", "larger"}) {
        if (equalsIgnoringCase(value, keyword))
            return true;
    }
    struct Bounds {
        std::string_view unit;
        double least;
        double most;
    };
    constexpr std::array bounds = {Bounds{"px", 8, 48}, Bounds{"pt", 6, 36}, Bounds{"em", 0.5, 3},
                                   Bounds{"rem", 0.5, 3}, Bounds{"%", 50, 300}};
    std::size_t numberEnd = 0;
    while (numberEnd < value.size() &&
           ((value[numberEnd] >= '0' && value[numberEnd] <= '9') || value[numberEnd] == '.'))
        ++numberEnd;
    const std::string_view number = value.substr(0, numberEnd);
    if (number.empty() || number.size() > 8 || number.find('.') != number.rfind('.') ||
        number == ".")
        return false;
    double size = 0;
    std::from_chars(number.data(), number.data() + number.size(), size);
    const std::string_view unit = value.substr(numberEnd);
    return std::any_of(bounds.begin(), bounds.end(), [&](const Bounds& allowed) {
        return equalsIgnoringCase(unit, allowed.unit) && size >= allowed.least &&
               size <= allowed.most;
    });
}

// A declaration that changes only how text looks, never where or how large a box is.
bool isTextStyleDeclaration(std::string_view declaration)
{
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view property = trimmed(declaration.substr(0, colon));
    const std::string_view value = trimmed(declaration.substr(colon + 1));
    if (value.empty() || !isPlainCssValue(value) || !callsOnlyColourFunctions(value))
        return false;
    if (equalsIgnoringCase(property, "font-size"))
        return isBoundedFontSize(value);
    for (const std::string_view allowed :
         {"color", "background-color", "font-weight", "font-style", "font-variant",
          "text-decoration", "text-decoration-line", "text-decoration-color",
          "text-decoration-style"}) {
        if (equalsIgnoringCase(property, allowed))
            return true;
    }
    return false;
}

// The value an allowed attribute is written with; none when the attribute goes.
std::optional<std::string> allowedValue(GumboTag tag, const GumboAttribute& attribute)
{
    if (attribute.attr_namespace != GUMBO_ATTR_NAMESPACE_NONE)
        return std::nullopt;
    const std::string_view name(attribute.name);
    const std::string_view value(attribute.value);
    if (name == "class")
        return std::string(value);
    if (name == "style")
        return HtmlCleaner::allowedStyle(value);
    if (tag == GUMBO_TAG_A && name == "href") {
        if (!HtmlCleaner::isAllowedHref(value))
            return std::nullopt;
        return std::string(trimmed(value));
    }
    if (tag == GUMBO_TAG_FONT && (name == "color" || name == "size" || name == "face"))
        return std::string(value);
    return std::nullopt;
}

// Appends the hexadecimal character reference for `c`.
void appendReference(std::string& out, char32_t c)
{
    std::array<char, 16> reference{};
    std::snprintf(reference.data(), reference.size(), "&#x%X;", static_cast<unsigned int>(c));
    out.append(reference.data());
}

// Appends `text` with the characters that could start markup written as character references
// (and carriage returns, which would read back as line feeds); in an attribute value the quotes
// too, so a value can never end early.
enum class Place { text, attribute };

void appendEscaped(std::string& out, std::string_view text, Place place)
{
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A C1 control reaches the tree only from a reference (in the input it reads as U+FFFD,
        // see isReplacedInInput), and only one that windows-1252 leaves alone: as a reference it
        // reads back as itself.
        if (text[at] == '\xC2' && at + 1 < text.size() &&
            static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            out.append(text.substr(runStart, at - runStart));
            appendReference(out, static_cast<unsigned char>(text[at + 1]));
            runStart = at + 2;
            ++at;
            continue;
        }
        std::string_view reference;
        switch (text[at]) {
        case '&':
            reference = "&amp;";
            break;
        case '<':
            reference = "&lt;";
            break;
        case '>':
            reference = "&gt;";
            break;
        case '\r': // a parser reads a carriage return as a line feed
            reference = "&#xD;";
            break;
        case '\'':
            reference = place == Place::attribute ? "&#39;" : "";
            break;
        case '"':
            reference = place == Place::attribute ? "&quot;" : "";
            break;
        default:
            break;
        }
        if (reference.empty())
            continue;
        out.append(text.substr(runStart, at - runStart));
        out.append(reference);
        runStart = at + 1;
    }
    out.append(text.substr(runStart));
}

const GumboNode* firstChild(const GumboElement& element)
{
    return element.children.length > 0 ? static_cast<const GumboNode*>(element.children.data[0])
                                       : nullptr;
}

void appendStartTag(std::string& out, const GumboElement& element)
{
    out += '<';
    out += gumbo_normalized_tagname(element.tag);
    for (unsigned int index = 0; index < element.attributes.length; ++index) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[index]);
        const std::optional<std::string> value = allowedValue(element.tag, *attribute);
        if (!value)
            continue;
        out += ' ';
        out += attribute->name;
        // Single quotes, as the ANSI converter writes its spans, so those come out unchanged.
        out += "='";
        appendEscaped(out, *value, Place::attribute);
        out += '\'';
    }
    out += '>';
    // A parser drops a line feed right after "<pre>", so one that belongs to the text is
    // written behind another, as browsers write it.
    const GumboNode* first = firstChild(element);
    if (element.tag == GUMBO_TAG_PRE && first &&
        (first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
        first->v.text.text[0] == '\n')
        out += '\n';
}

// Elements that a parser nests exactly as their tags are nested, wherever they are, as long as
// no `a` is inside another `a`: formatting elements, `span` and `br`.
bool isPhrasing(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_B:
    case GUMBO_TAG_I:
    case GUMBO_TAG_U:
    case GUMBO_TAG_S:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_BR:
        return true;
    default:
        return false;
    }
}

struct Serialization {
    std::string html;
    // Known to parse back to the tree it was written from: it holds only phrasing elements and
    // no `a` inside an `a`. Other markup may or may not.
    bool parsesBack = true;
};

// Writes the allowed part of the fragment under `root`. Iterative, since a fragment can nest as
// deep as it has tags.
Serialization serialized(const GumboNode& root)
{
    struct Frame {
        const GumboElement* element;
        unsigned int nextChild;
        bool written;
    };
    Serialization result;
    std::string& out = result.html;
    int openLinks = 0;
    std::vector<Frame> open{{&root.v.element, 0, false}};
    while (!open.empty()) {
        const Frame frame = open.back();
        if (frame.nextChild == frame.element->children.length) {
            if (frame.written && !isVoid(frame.element->tag)) {
                out += "</";
                out += gumbo_normalized_tagname(frame.element->tag);
                out += '>';
            }
            if (frame.written && frame.element->tag == GUMBO_TAG_A)
                --openLinks;
            open.pop_back();
            continue;
        }
        ++open.back().nextChild;
        const auto* child =
            static_cast<const GumboNode*>(frame.element->children.data[frame.nextChild]);
        switch (child->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            appendEscaped(out, child->v.text.text, Place::text);
            break;
        case GUMBO_NODE_ELEMENT: {
            const Verdict verdict = verdictFor(child->v.element);
            if (verdict == Verdict::drop)
                break;
            if (verdict == Verdict::keep) {
                const GumboTag tag = child->v.element.tag;
                if (!isPhrasing(tag) || (tag == GUMBO_TAG_A && openLinks > 0))
                    result.parsesBack = false;
                if (tag == GUMBO_TAG_A)
                    ++openLinks;
                appendStartTag(out, child->v.element);
            }
            open.push_back({&child->v.element, 0, verdict == Verdict::keep});
            break;
        }
        default: // comments, and templates, whose content is script's to use
            break;
        }
    }
    return result;
}

// A code point that an HTML5 parser reads from its input as U+FFFD in gumbo, though browsers
// keep it: control characters (a bell in a line would show as a replacement character) and
// noncharacters. Written as a character reference it reaches the tree as it is. C1 controls are
// left alone, since a reference would read most of them as windows-1252.
bool isReplacedInInput(char32_t c)
{
    return (c >= 0x1 && c <= 0x8) || c == 0xB || (c >= 0xE && c <= 0x1F) || c == 0x7F ||
           (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The code point of the UTF-8 sequence at `at` and its length in bytes.
std::pair<char32_t, std::size_t> decodedAt(std::string_view utf8, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 1 || at + length > utf8.size())
        return {lead, 1};
    char32_t c = lead & (0xFFu >> (length + 1));
    for (std::size_t next = 1; next < length; ++next)
        c = (c << 6) | (static_cast<unsigned char>(utf8[at + next]) & 0x3Fu);
    return {c, length};
}

// `utf8` with those code points as references; none when it holds none.
std::optional<std::string> withReplacedCodePointsAsReferences(std::string_view utf8)
{
    std::optional<std::string> out;
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, length] = decodedAt(utf8, at);
        if (isReplacedInInput(c)) {
            if (!out)
                out.emplace().reserve(utf8.size() + 16);
            out->append(utf8.substr(runStart, at - runStart));
            appendReference(*out, c);
            runStart = at + length;
        }
        at += length;
    }
    if (out)
        out->append(utf8.substr(runStart));
    return out;
}

Serialization cleanedOnce(const std::string& markup)
{
    const std::optional<std::string> referenced = withReplacedCodePointsAsReferences(markup);
    const std::string& html = referenced ? *referenced : markup;
    GumboOptions options = kGumboDefaultOptions;
    // Parsed as the output document parses it: inside the `pre` of a line.
    options.fragment_context = GUMBO_TAG_PRE;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 0; // the errors are not wanted, so not recorded
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    // The fragment's nodes are the children of the html element that stands for the context.
    Serialization cleaned = serialized(*output->root);
    gumbo_destroy_output(&options, output);
    return cleaned;
}

// The parser mends misnested markup into trees whose markup, written out, can parse into yet
// another tree (an `a` it left inside an `a`, a `p` moved out of a table into a `p`; unwrapping
// an element can do the same), so such markup is cleaned again until it parses back to itself.
// That makes cleaning idempotent; the bound only keeps the time bounded.
constexpr int maxRounds = 4;

} // namespace

std::optional<QString> HtmlCleaner::clean(QStringView html)
{
    if (html.count(u'<') > maxTags)
        return std::nullopt;
    std::string cleaned = html.toUtf8().toStdString();
    for (int round = 0; round < maxRounds; ++round) {
        Serialization again = cleanedOnce(cleaned);
        const bool settled = again.parsesBack || again.html == cleaned;
        cleaned = std::move(again.html);
        if (settled)
            break;
    }
    return QString::fromUtf8(cleaned.data(), static_cast<qsizetype>(cleaned.size()));
}

bool HtmlCleaner::isAllowedHref(std::string_view value)
{
    value = trimmed(value);
    for (const char c : value) {
        if (isControl(c))
            return false;
    }
    return startsWithIgnoringCase(value, "http:") || startsWithIgnoringCase(value, "https:") ||
           startsWithIgnoringCase(value, "mailto:");
}

std::optional<std::string> HtmlCleaner::allowedStyle(std::string_view value)
{
    std::string kept;
    bool anyKept = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(value.find(';', start), value.size());
        const std::string_view declaration = value.substr(start, end - start);
        // An empty declaration keeps its place, so a value written as it may stay comes out
        // exactly as it went in.
        const bool empty = trimmed(declaration).empty();
        if (empty || isTextStyleDeclaration(declaration)) {
            if (!kept.empty())
                kept += ';';
            kept.append(declaration);
            anyKept = anyKept || !empty;
        }
        if (end == value.size())
            break;
        start = end + 1;
    }
    if (!anyKept)
        return std::nullopt;
    return kept;
}
