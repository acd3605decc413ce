/*
 * Builds the output document's style sheet from a world: its background, text and link colours,
 * its two fonts with their sizes, two eight-colour palettes for the foreground and background
 * classes, and rules shared by every world. forWorld turns each world colour into hexadecimal text
 * first and returns no sheet when any of them has none. Each palette is checked against the colour
 * it will be shown on. Font names go through fontFamily, which quotes and escapes them unless they
 * name a generic CSS family.
 */
#include "output/OutputStyleSheet.h"

#include "model/World.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// The eight system colours in the order the class names list them.
const std::array<Color, 8> systemColors = {
    Color::rgb(0, 0, 0), Color::rgb(1, 0, 0), Color::rgb(0, 1, 0), Color::rgb(1, 1, 0),
    Color::rgb(0, 0, 1), Color::rgb(1, 0, 1), Color::rgb(0, 1, 1), Color::rgb(1, 1, 1)};

// The factor handed to Color::darkened for a palette entry whose hexadecimal text equals the
// colour it is shown on.
constexpr double contrastDarkening = 0.4;

// A palette colour that equals the colour it is shown on would be invisible, so it is darkened.
std::optional<std::array<QString, 8>> paletteAgainst(const QString& underlyingHex)
{
    std::array<QString, 8> palette;
    for (std::size_t index = 0; index < systemColors.size(); ++index) {
        std::optional<QString> hex = systemColors[index].hexText();
        // The match is on exact hexadecimal text, so only an identical colour is darkened. For
        // example, when the underlying colour's text equals the first system colour's, only index
        // 0 is replaced and the other seven keep their plain form.
        if (hex == underlyingHex)
            hex = systemColors[index].darkened(contrastDarkening).hexText();
        // A colour with no hexadecimal form, plain or darkened, spoils the whole palette, and
        // forWorld then returns no sheet.
        if (!hex)
            return std::nullopt;
        palette[index] = *hex;
    }
    return palette;
}

// Each selector ends at "#", so appending a palette entry and ";}" completes the rule. The order
// must match systemColors, index for index.
const std::array<QStringView, 8> foregroundSelectors = {
    u".black       {color: #", u".red         {color: #", u".green       {color: #",
    u".yellow      {color: #", u".blue        {color: #", u".magenta     {color: #",
    u".cyan        {color: #", u".white       {color: #"};

const std::array<QStringView, 8> backgroundSelectors = {
    u".bg-black    {background-color: #", u".bg-red      {background-color: #",
    u".bg-green    {background-color: #", u".bg-yellow   {background-color: #",
    u".bg-blue     {background-color: #", u".bg-magenta  {background-color: #",
    u".bg-cyan     {background-color: #", u".bg-white    {background-color: #"};

void appendPaletteClasses(QStringList& lines, const std::array<QStringView, 8>& selectors,
                          const std::array<QString, 8>& palette)
{
    // Selector i gets palette entry i. For example, ".red {color: #" is joined with the second
    // palette entry.
    for (std::size_t index = 0; index < selectors.size(); ++index)
        lines << selectors[index].toString() + palette[index] + QStringLiteral(";}");
}

// The rules that are the same for every world, from the text styles to the end of the element.
constexpr QStringView fixedRules = uR"(.underline   {text-decoration: underline;}
.bold        {font-weight: bold;}
.lighter     {font-weight: lighter;}
.italic      {font-style: italic;}
.blink       {animation: blink 2s ease infinite;}
@keyframes blink{
    0%{opacity:0;}
    50%{opacity:1;}
    100%{opacity:0;}
}
.crossed-out {text-decoration: line-through;}
.highlighted {filter: contrast(70%) brightness(190%);}

::-webkit-scrollbar {
    -webkit-appearance: none;
    width: 16px;
}
::-webkit-scrollbar-thumb {
    border-radius: 4px;
    background-color: rgba(255,255,255,1);
    box-shadow: 0 0 1px rgba(0,0,0,.5);
})";

// The generic font families of CSS, which are keywords rather than names.
constexpr std::array<QStringView, 13> genericFamilies = {
    u"serif",     u"sans-serif", u"monospace",     u"cursive",      u"fantasy",
    u"system-ui", u"ui-serif",   u"ui-sans-serif", u"ui-monospace", u"ui-rounded",
    u"emoji",     u"math",       u"fangsong"};

// Case-insensitive, so "Monospace" matches; the keyword comes back in the form the list holds.
std::optional<QStringView> genericFamily(QStringView name)
{
    for (const QStringView generic : genericFamilies) {
        if (name.compare(generic, Qt::CaseInsensitive) == 0)
            return generic;
    }
    return std::nullopt;
}

// The pre of each line shows inline with no margin, and pre-wrap keeps the server's spacing while
// long lines still wrap.
constexpr QStringView preRules = uR"(pre {
    overflow-x: auto;
    white-space: pre-wrap;
    white-space: -moz-pre-wrap;
    white-space: -pre-wrap;
    white-space: -o-pre-wrap;
    word-wrap: break-word;
    display: inline;
    margin: 0;
})";

} // namespace

std::optional<QString> OutputStyleSheet::forWorld(const World& world)
{
    // All three world colours must have hexadecimal text before any rule is built.
    const std::optional<QString> back = world.backColor().hexText();
    const std::optional<QString> fore = world.foreColor().hexText();
    const std::optional<QString> link = world.linkColor().hexText();
    if (!back || !fore || !link)
        return std::nullopt;
    // Foreground classes appear on the world's background, and background classes appear under its
    // text colour. That is why each palette is checked against the other world colour.
    const auto foregroundPalette = paletteAgainst(*back);
    const auto backgroundPalette = paletteAgainst(*fore);
    if (!foregroundPalette || !backgroundPalette)
        return std::nullopt;

    QStringList lines;
    lines << QStringLiteral("body { background-color: #") + *back + QStringLiteral("; }")
          << QStringLiteral("body * {font: ") + fontSizeText(world.fontSize()) +
                 QStringLiteral("pt ") + fontFamilies(world.fontName()) + u'}'
          << QStringLiteral("code {font: ") + fontSizeText(world.monoFontSize()) +
                 QStringLiteral("pt ") + fontFamilies(world.monoFontName()) + QStringLiteral(";}")
          << QStringLiteral("a { color: #") + *link + QStringLiteral("; }");
    lines << preRules.toString();
    // The inverted classes swap the world's two colours: text in the background colour, on a
    // background of the text colour.
    lines << QStringLiteral(".reset       {color: #") + *fore + QStringLiteral(";}")
          << QStringLiteral(".bg-reset    {background-color: #") + *back + QStringLiteral(";}")
          << QStringLiteral(".inverted    {color: #") + *back + QStringLiteral(";}")
          << QStringLiteral(".bg-inverted {background-color: #") + *fore + QStringLiteral(";}");
    appendPaletteClasses(lines, foregroundSelectors, *foregroundPalette);
    appendPaletteClasses(lines, backgroundSelectors, *backgroundPalette);
    lines << fixedRules.toString();
    return lines.join(u'\n');
}

QString OutputStyleSheet::fontFamilies(QStringView name)
{
    const QString family = fontFamily(name);
    // A generic family already is a fallback, so only a named font gets ", monospace" after it.
    // For example, Courier becomes the quoted name "Courier" followed by ", monospace".
    if (genericFamily(name))
        return family;
    return family + QStringLiteral(", monospace");
}

QString OutputStyleSheet::fontFamily(QStringView name)
{
    // A generic family is a keyword: quoted, it would name a font that does not exist.
    if (const std::optional<QStringView> generic = genericFamily(name))
        return generic->toString();
    QString family;
    family.reserve(name.size() + 2);
    family += u'"';
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        // Hexadecimal escapes end in a space, so a hexadecimal digit after them stays itself.
        if (unit == u'"' || unit == u'\\' || unit == u'<' || unit < 0x20 || unit == 0x7f) {
            family += u'\\';
            // The code unit in upper-case hexadecimal, so "<" becomes "\3C" with its ending space.
            // A NUL is written as FFFD rather than 0.
            family += QString::number(unit == 0 ? 0xfffd : unit, 16).toUpper();
            family += u' ';
        } else {
            family += c;
        }
    }
    family += u'"';
    return family;
}

QString OutputStyleSheet::fontSizeText(double size)
{
    // The shortest text that reads back as the same double. ".0" is then added only when that text
    // holds nothing but digits and "-": 12 gives "12" and then "12.0", -3 gives "-3.0", while 10.5
    // and any form with an exponent stay as they are.
    QString text = QString::number(size, 'g', QLocale::FloatingPointShortest);
    const bool wholeNumber =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || c == u'-'; });
    if (wholeNumber)
        text += u".0";
    return text;
}
