#include "model/Color.h"

#include <algorithm>
#include <cmath>

namespace {

long toByte(double component)
{
    const float scaled = static_cast<float>(component) * 255.0f;
    return std::clamp(std::lround(scaled), 0L, 255L);
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The longest run of hexadecimal digits at the start (after an optional "0x"); none without one.
std::optional<quint64> leadingHexNumber(QStringView text)
{
    if (text.startsWith(u"0x") || text.startsWith(u"0X"))
        text = text.mid(2);
    qsizetype digits = 0;
    while (digits < text.size() && isHexDigit(text[digits]))
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return text.first(digits).toULongLong(nullptr, 16);
}

double byteAt(quint64 number, int shift)
{
    return static_cast<double>((number >> shift) & 0xFF) / 255.0;
}

} // namespace

Color Color::rgb(double red, double green, double blue, double alpha)
{
    Color color;
    color.m_components = {red, green, blue, alpha};
    return color;
}

Color Color::grey(double white, double alpha)
{
    Color color;
    color.m_model = Model::grey;
    color.m_components = {white, white, white, alpha};
    return color;
}

Color Color::withoutComponents()
{
    Color color;
    color.m_model = Model::withoutComponents;
    return color;
}

std::optional<Color> Color::fromHexText(QStringView text)
{
    QString digits = text.trimmed().toString();
    digits.remove(u'#');
    const qsizetype length = digits.size();
    if (length != 6 && length != 8)
        return std::nullopt;
    const auto number = leadingHexNumber(digits);
    if (!number)
        return std::nullopt;
    if (length == 8)
        return rgb(byteAt(*number, 24), byteAt(*number, 16), byteAt(*number, 8),
                   byteAt(*number, 0));
    return rgb(byteAt(*number, 16), byteAt(*number, 8), byteAt(*number, 0));
}

std::optional<Color::Rgba> Color::rgba() const
{
    if (m_model == Model::withoutComponents)
        return std::nullopt;
    return m_components;
}

std::optional<QString> Color::hexText() const
{
    const auto components = rgba();
    if (!components)
        return std::nullopt;
    return QStringLiteral("%1%2%3")
        .arg(toByte(components->red), 2, 16, QChar(u'0'))
        .arg(toByte(components->green), 2, 16, QChar(u'0'))
        .arg(toByte(components->blue), 2, 16, QChar(u'0'))
        .toUpper();
}

std::optional<QString> Color::attributeText() const
{
    const auto hex = hexText();
    if (!hex)
        return std::nullopt;
    return u'#' + *hex;
}

std::optional<QString> Color::attributeText(const std::optional<Color>& color)
{
    return color ? color->attributeText() : std::nullopt;
}

Color Color::darkened(double amount) const
{
    const auto components = rgba();
    if (!components)
        return *this;
    double r = components->red - amount;
    double g = components->green - amount;
    double b = components->blue - amount;
    if (r < 0) {
        g += r / 2;
        b += r / 2;
    }
    if (g < 0) {
        r += g / 2;
        b += g / 2;
    }
    if (b < 0) {
        g += b / 2;
        r += b / 2;
    }
    return rgb(std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(b, 0.0, 1.0),
               components->alpha);
}
