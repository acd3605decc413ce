// Arbitrary server HTML through the cleaner. Whatever the input, the cleaned fragment, parsed
// again by an HTML5 parser both where a continuation puts it (inside a line's `pre`) and where a
// new line puts it (after "<pre id=N>" in a `div`, followed by "</pre>"), holds only allowed
// elements in the HTML namespace, only allowed attributes, links only to http, https and mailto,
// no style that can load or hide anything or that sets a property other than those that change how
// text looks (so nothing can be placed over the output), and no comment; the new line's `pre` holds
// all of it; and cleaning it again changes nothing.
//
// The allow-list is written here again on its own, by element name, so a slip in the cleaner's
// tables is caught rather than repeated.
#include "output/HtmlCleaner.h"

#include <gumbo.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr auto allowedElements = std::to_array<std::string_view>(
    {"b",       "i",   "u",     "s",     "em",    "strong", "font", "span",       "div",
     "p",       "pre", "code",  "br",    "hr",    "ul",     "ol",   "li",         "dl",
     "dt",      "dd",  "table", "thead", "tbody", "tfoot",  "tr",   "td",         "th",
     "caption", "h1",  "h2",    "h3",    "h4",    "h5",     "h6",   "blockquote", "a"});

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

bool hasControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool isAllowedLink(std::string_view value)
{
    while (!value.empty() && (value.front() == ' ' || hasControl(value.substr(0, 1))))
        value.remove_prefix(1);
    const std::string lower = lowered(value);
    return !hasControl(lower) && (lower.starts_with("http:") || lower.starts_with("https:") ||
                                  lower.starts_with("mailto:"));
}

constexpr auto colourFunctions = std::to_array<std::string_view>({"rgb", "rgba", "hsl", "hsla"});

// No backslash or comment that could spell or split a name, and no function but a colour.
bool isHarmlessStyle(std::string_view value)
{
    const std::string lower = lowered(value);
    for (const std::string_view banned : {"\\", "/*", "<", "url(", "expression("}) {
        if (lower.find(banned) != std::string::npos)
            return false;
    }
    for (std::size_t call = lower.find('('); call != std::string::npos;
         call = lower.find('(', call + 1)) {
        const std::string_view before = std::string_view(lower).substr(0, call);
        const bool colour =
            std::any_of(colourFunctions.begin(), colourFunctions.end(),
                        [&](std::string_view name) { return before.ends_with(name); });
        if (!colour)
            return false;
    }
    return true;
}

std::string_view trimmedSpaces(std::string_view text)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr auto textProperties = std::to_array<std::string_view>(
    {"color", "background-color", "font-weight", "font-style", "font-variant", "font-size",
     "text-decoration", "text-decoration-line", "text-decoration-color", "text-decoration-style"});

// Every declaration sets a property that changes how text looks, to a value without quotes,
// colons, braces or "!" that could start another.
bool setsOnlyTextProperties(std::string_view value)
{
    const std::string lower = lowered(value);
    std::string_view rest(lower);
    for (;;) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view declaration = trimmedSpaces(rest.substr(0, end));
        if (!declaration.empty()) {
            const std::size_t colon = declaration.find(':');
            if (colon == std::string_view::npos)
                return false;
            const std::string_view property = trimmedSpaces(declaration.substr(0, colon));
            const std::string_view propertyValue = declaration.substr(colon + 1);
            if (std::find(textProperties.begin(), textProperties.end(), property) ==
                    textProperties.end() ||
                propertyValue.find_first_of("'\":{}!@") != std::string_view::npos)
                return false;
        }
        if (end == rest.size())
            return true;
        rest.remove_prefix(end + 1);
    }
}

bool isAllowedAttribute(std::string_view element, const GumboAttribute& attribute)
{
    const std::string_view name(attribute.name);
    if (attribute.attr_namespace != GUMBO_ATTR_NAMESPACE_NONE)
        return false;
    if (name == "class")
        return true;
    if (name == "style")
        return isHarmlessStyle(attribute.value) && setsOnlyTextProperties(attribute.value);
    if (element == "a" && name == "href")
        return isAllowedLink(attribute.value);
    return element == "font" && (name == "color" || name == "size" || name == "face");
}

void checkNode(const GumboNode& node, int depth)
{
    switch (node.type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
        return;
    case GUMBO_NODE_ELEMENT:
        break;
    default:
        check(false); // comments, CDATA, templates
    }
    const GumboElement& element = node.v.element;
    const std::string_view name = gumbo_normalized_tagname(element.tag);
    // The root, the html element that stands for the context, is the one exception.
    if (depth > 0) {
        check(element.tag_namespace == GUMBO_NAMESPACE_HTML);
        check(std::find(allowedElements.begin(), allowedElements.end(), name) !=
              allowedElements.end());
        for (unsigned int index = 0; index < element.attributes.length; ++index)
            check(isAllowedAttribute(
                name, *static_cast<const GumboAttribute*>(element.attributes.data[index])));
    }
    for (unsigned int index = 0; index < element.children.length; ++index)
        checkNode(*static_cast<const GumboNode*>(element.children.data[index]), depth + 1);
}

GumboOutput* parse(const GumboOptions& options, const QByteArray& html)
{
    return gumbo_parse_with_options(&options, html.constData(),
                                    static_cast<std::size_t>(html.size()));
}

GumboOptions fragmentIn(GumboTag context)
{
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = context;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 0;
    return options;
}

// A continuation: the fragment alone, inside the line's `pre`.
void checkContinuation(const QByteArray& html)
{
    const GumboOptions options = fragmentIn(GUMBO_TAG_PRE);
    GumboOutput* output = parse(options, html);
    checkNode(*output->root, 0);
    gumbo_destroy_output(&options, output);
}

// A new line: "<pre id=N>", the fragment and "</pre>" as a `div`'s content. Everything stays in
// the one `pre`.
void checkNewLine(const QByteArray& html)
{
    const GumboOptions options = fragmentIn(GUMBO_TAG_DIV);
    GumboOutput* output = parse(options, "<pre id=7>" + html + "</pre>");
    const GumboElement& root = output->root->v.element;
    check(root.children.length == 1);
    const auto* line = static_cast<const GumboNode*>(root.children.data[0]);
    check(line->type == GUMBO_NODE_ELEMENT && line->v.element.tag == GUMBO_TAG_PRE);
    check(line->v.element.attributes.length == 1);
    for (unsigned int index = 0; index < line->v.element.children.length; ++index)
        checkNode(*static_cast<const GumboNode*>(line->v.element.children.data[index]), 1);
    gumbo_destroy_output(&options, output);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QString> cleaned = HtmlCleaner::clean(input);
    if (!cleaned) {
        check(input.count(u'<') > HtmlCleaner::maxTags);
        return 0;
    }
    const QByteArray html = cleaned->toUtf8();
    checkContinuation(html);
    checkNewLine(html);
    check(HtmlCleaner::clean(*cleaned) == cleaned);
    return 0;
}
