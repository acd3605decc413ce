#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A colour value as the files and styles use it: RGB or grey with alpha, each component from 0 to
// 1. A colour can also have no readable components (the platform's pattern colours, for example);
// such a colour has no text form.
class Color {
public:
    struct Rgba {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 1;
        friend bool operator==(const Rgba&, const Rgba&) = default;
    };

    enum class Model { rgb, grey, withoutComponents };

    Color() = default; // opaque black
    static Color rgb(double red, double green, double blue, double alpha = 1.0);
    static Color grey(double white, double alpha = 1.0);
    static Color withoutComponents();

    // "#FF8000", " ff8000 ", "FF800080" (with alpha); none when the text is not a colour.
    static std::optional<Color> fromHexText(QStringView text);

    Model model() const { return m_model; }

    // Red, green, blue and alpha (a grey gives its white three times); none without components.
    std::optional<Rgba> rgba() const;

    // Six upper-case hexadecimal digits without "#"; alpha does not enter. None without
    // components.
    std::optional<QString> hexText() const;

    // The form the files store: "#" followed by the hex text; none without components or colour.
    std::optional<QString> attributeText() const;
    static std::optional<QString> attributeText(const std::optional<Color>& color);

    // The colour with `amount` taken from each of red, green and blue, a negative remainder
    // spread over the other two; the output style sheet uses it for its darker palette.
    Color darkened(double amount) const;

    friend bool operator==(const Color&, const Color&) = default;

private:
    Model m_model = Model::rgb;
    Rgba m_components;
};
