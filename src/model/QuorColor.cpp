#include "model/QuorColor.h"

#include "model/Diagnostics.h"

#include <utility>

void QuorColor::setColor(std::optional<Color> color)
{
    changeProperty(m_color, std::move(color), "color");
}

void QuorColor::parseXML(const XmlSelection& element)
{
    for (const XmlAttribute& attribute : element.attributes()) {
        if (attribute.name == u"NAME") {
            setName(attribute.value);
        } else if (attribute.name == u"RGB") {
            setColor(Color::fromHexText(attribute.value));
        } else {
            Diagnostics::print(u"skipping color attribute ", attribute.name);
            element.noteSkippedAttribute(attribute.name);
        }
    }
}

XmlElement QuorColor::toXMLElement() const
{
    XmlElement element(xmlElementName());
    // The name is kept even when the colour has no text form, so nothing the user named is lost.
    element.addAttribute(QStringLiteral("NAME"), name());
    if (const auto text = Color::attributeText(m_color))
        element.addAttribute(QStringLiteral("RGB"), *text);
    return element;
}
