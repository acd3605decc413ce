#pragma once

#include "model/Color.h"
#include "model/TrigFace.h"

#include <QString>

#include <optional>

// The face and colours a trigger gives the text it matches, with the two ANSI sequences that
// carry them through the output converter: `on` goes before the match, `off` after it. The
// sequences are derived values, rebuilt by every setter, so a style never holds stale ones.
class TrigTextStyle {
public:
    TrigTextStyle() = default; // no face, no colours: a style without effect
    TrigTextStyle(std::optional<TrigFace> face, std::optional<Color> foreColor,
                  std::optional<Color> backColor);

    // Without a face the style has no effect, whatever its colours.
    const std::optional<TrigFace>& face() const { return m_face; }
    void setFace(std::optional<TrigFace> face);

    // Used only while the face holds foreColor (or backColor).
    const std::optional<Color>& foreColor() const { return m_foreColor; }
    void setForeColor(std::optional<Color> color);
    const std::optional<Color>& backColor() const { return m_backColor; }
    void setBackColor(std::optional<Color> color);

    // Both start with an empty parameter, so each first resets the rendition: inside the match
    // the style replaces the server's attributes, and after it the line goes on without them.
    const QString& on() const { return m_on; }
    const QString& off() const { return m_off; }

    void updateOnOff();

    friend bool operator==(const TrigTextStyle&, const TrigTextStyle&) = default;

private:
    std::optional<TrigFace> m_face;
    std::optional<Color> m_foreColor;
    std::optional<Color> m_backColor;
    QString m_on;
    QString m_off;
};
