/*
 * The base record's defaults: setName announces only a real change, and the XML hooks read nothing
 * and write an empty element.
 */
#include "model/QuorlanObject.h"

QuorlanObject::QuorlanObject() = default;

QuorlanObject::~QuorlanObject() = default;

void QuorlanObject::setName(const QString& name)
{
    changeProperty(m_name, name, "name");
}

void QuorlanObject::parseXML(const XmlSelection&) {}

XmlElement QuorlanObject::toXMLElement() const
{
    return {};
}
