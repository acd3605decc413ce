#pragma once

#include <QString>

#include <optional>

class World;

// The style element of the output document, built from a world's colours and fonts. It defines
// every class the ANSI converter writes.
class OutputStyleSheet {
public:
    // None when one of the world's colours has no hexadecimal form.
    static std::optional<QString> forWorld(const World& world);

    // Shortest decimal form with at least one fractional digit: 12 is "12.0", 10.5 is "10.5".
    static QString fontSizeText(double size);
};
