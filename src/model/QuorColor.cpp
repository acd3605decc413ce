#include "QuorColor.h"

#include "Diagnostics.h"

void QuorColor::setColor(std::optional<Color> color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit propertyChanged(QStringLiteral("color"));
}

void QuorColor::parseXML(const XmlSelection& element)
{
    for (const XmlAttribute& attribute : element.attributes()) {
        if (attribute.name == u"NAME")
            setName(attribute.value);
        else if (attribute.name == u"RGB")
            setColor(Color::fromHexText(attribute.value));
        else
            Diagnostics::print(QStringLiteral("skipping color attribute ") + attribute.name);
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
