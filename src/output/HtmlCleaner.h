#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// Server HTML reduced to markup. A fragment is parsed as an HTML5 parser would parse it in a
// line's `pre` (gumbo) and written again with nothing but an allow-list:
// - kept elements: b, i, u, s, em, strong, font, span, div, p, pre, code, br, hr, ul, ol, li,
//   dl, dt, dd, table, thead, tbody, tfoot, tr, td, th, caption, h1-h6, blockquote, a;
// - kept attributes: `class` and `style` on all of them, `color`, `size` and `face` on font, and
//   `href` on a when it is an http, https or mailto address; of a style only the declarations
//   that change how text looks stay (allowedStyle), never one that places or sizes a box, so no
//   element, a link least of all, can be laid over the rest of the output;
// - elements that run code or load things (script, style, iframe, object, embed, template, svg,
//   math, form, link, meta, base, img, media, form controls and the like) go with their content;
//   any other element, comments and the rest go, but their text stays.
// Text and attribute values are escaped again, attribute values quoted, so what comes out holds
// no other elements or attributes in whatever context it is parsed, and cannot leave an element
// or a tag open for whatever follows it. Cleaning is idempotent: what comes out parses back to
// the tree it was written from.
class HtmlCleaner {
public:
    // More "<" than this and the fragment is not cleaned (an HTML5 parser takes time that grows
    // much faster than the nesting such a fragment can build); the caller shows it as text.
    static constexpr qsizetype maxTags = 1024;

    // The allowed markup of `html`; none when it holds more than `maxTags` "<".
    static std::optional<QString> clean(QStringView html);

    // An `href` value that may stay: an absolute http, https or mailto address (leading and
    // trailing spaces aside) without control characters, which browsers would drop and so let
    // hide another scheme.
    static bool isAllowedHref(std::string_view value);
    // The declarations of a `style` value that may stay, in their order and as written; none when
    // none may. A declaration stays when its property is one of colour, background colour, font
    // weight, style, variant and size, or text decoration, and its value is made only of letters,
    // digits, spaces and "#%.,+-()" and calls no function but rgb, rgba, hsl and hsla: so no
    // url(), expression(), escape, comment or quote that could hide one. A font size stays only
    // as a keyword or within bounds (8-48px, 6-36pt, 0.5-3em or rem, 50-300%).
    static std::optional<std::string> allowedStyle(std::string_view value);
};
