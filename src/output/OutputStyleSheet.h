#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class World;

// The style sheet of the output document, built from a world's colours and fonts. It defines
// every class the ANSI converter writes. It is the text of the style element, never parsed as
// HTML (OutputScripts::installStyleSheet).
class OutputStyleSheet {
public:
    // None when one of the world's colours has no hexadecimal form.
    static std::optional<QString> forWorld(const World& world);

    // The font-family list of a world's font: its family, then the generic monospace family,
    // which the view takes for a font this desktop lacks (a generic family needs no fallback).
    // Sizes are in points, as the world file and the command input have them.
    static QString fontFamilies(QStringView name);

    // A font name from the world file as a CSS font family: a quoted CSS string whose quotes,
    // backslashes, "<" and control characters are hexadecimal escapes ("\3C "), so no name can
    // end the string, the rule or the style element; a generic family ("monospace") stays a
    // keyword.
    static QString fontFamily(QStringView name);

    // Shortest decimal form with at least one fractional digit: 12 is "12.0", 10.5 is "10.5".
    static QString fontSizeText(double size);
};
