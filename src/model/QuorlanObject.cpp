#include "QuorlanObject.h"

QuorlanObject::QuorlanObject() = default;

QuorlanObject::~QuorlanObject() = default;

void QuorlanObject::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit propertyChanged(QStringLiteral("name"));
}

void QuorlanObject::parseXML(const XmlSelection&) {}

XmlElement QuorlanObject::toXMLElement() const
{
    return {};
}
