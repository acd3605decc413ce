/*
 * A named colour record, written as a COLOR element inside a COLORS container. Its colour is
 * optional and may be absent, and it reads and writes its own element through the base record's
 * XML hooks.
 */
#pragma once

#include "model/Color.h"
#include "model/QuorlanObject.h"

#include <optional>

// A named colour of the preferences' colour table ("COLOR" element).
class QuorColor : public QuorlanObject {
    Q_OBJECT

public:
    static QString xmlContainerName() { return QStringLiteral("COLORS"); }
    static QString xmlElementName() { return QStringLiteral("COLOR"); }

    QuorColor() = default;

    const std::optional<Color>& color() const { return m_color; }
    void setColor(std::optional<Color> color);

    void parseXML(const XmlSelection& element) override;
    XmlElement toXMLElement() const override;

private:
    // Holds no value in a default-constructed record.
    std::optional<Color> m_color;
};
