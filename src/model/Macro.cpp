#include "model/Macro.h"

#include "model/Diagnostics.h"

#include <QStringList>

namespace {

// HotKey equality ignores `chars` and some modifier bits; a captured key that differs only there
// must still replace the stored one, or its text form would go stale.
bool sameFields(const HotKey& a, const HotKey& b)
{
    return a.keyCode() == b.keyCode() && a.modifierFlags() == b.modifierFlags() &&
           a.chars() == b.chars();
}

} // namespace

Macro::Macro()
    : m_hotKey(HotKey::fromDescription(QString()))
    , m_value(QStringLiteral("<new value>"))
{
    setName(QStringLiteral("<new macro>"));
}

std::shared_ptr<Macro> Macro::copy() const
{
    auto macro = std::make_shared<Macro>();
    macro->setName(name());
    macro->m_enabled = m_enabled;
    macro->m_hotKey = m_hotKey;
    macro->m_readOnly = m_readOnly;
    macro->m_value = m_value;
    return macro;
}

void Macro::setEnabled(bool enabled)
{
    changeProperty(m_enabled, enabled, "enabled");
}

void Macro::setHotKey(const HotKey& hotKey)
{
    if (sameFields(m_hotKey, hotKey))
        return;
    m_hotKey = hotKey;
    emit propertyChanged(QStringLiteral("hotKey"));
}

void Macro::setReadOnly(bool readOnly)
{
    changeProperty(m_readOnly, readOnly, "readOnly");
}

void Macro::setValue(const QString& value)
{
    changeProperty(m_value, value, "value");
}

void Macro::parseXML(const XmlSelection& element)
{
    for (const XmlAttribute& attribute : element.attributes()) {
        if (!readAttribute(attribute)) {
            Diagnostics::print(u"skipping macro attribute ", attribute.name);
            element.noteSkippedAttribute(attribute.name);
        }
    }
    // A VALUE that is there is the value, an empty one included (it reads as the empty text, never
    // as the default, which the hot key would then send); only a missing VALUE keeps the default.
    // Of several, the first counts, and the file is known to be read only in part. Pretty-printed
    // and hand-edited files may wrap the text in line ends: layout, not content.
    if (const XmlSelection value = element.selectOne(valueElemIdentifier()); !value.isEmpty())
        setValue(value.text().value_or(QString()).trimmed());
}

bool Macro::readAttribute(const XmlAttribute& attribute)
{
    if (attribute.name == u"NAME") {
        setName(attribute.value);
    } else if (attribute.name == u"FLAGS") {
        setEnabled(!attribute.value.contains(u"disabled"));
        setReadOnly(attribute.value.contains(u"readOnly"));
    } else if (attribute.name == u"KEY") {
        setHotKey(HotKey::fromDescription(attribute.value));
    } else {
        return false;
    }
    return true;
}

XmlElement Macro::toXMLElement() const
{
    XmlElement element(xmlElementName());
    element.addAttribute(QStringLiteral("NAME"), name());
    element.addAttribute(QStringLiteral("KEY"), m_hotKey.description());
    if (const QString flags = flagsText(); !flags.isEmpty())
        element.addAttribute(QStringLiteral("FLAGS"), flags);
    element.addChild(XmlElement(valueElemIdentifier(), m_value));
    return element;
}

QString Macro::flagsText() const
{
    QStringList flags;
    if (!m_enabled)
        flags.append(QStringLiteral("disabled"));
    if (m_readOnly)
        flags.append(QStringLiteral("readOnly"));
    return flags.join(u'+');
}
