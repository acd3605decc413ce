#pragma once

#include "model/HotKey.h"
#include "model/QuorlanObject.h"

#include <memory>

// A hot key bound to a text that is sent to the server when the key is pressed ("MACRO" element).
class Macro : public QuorlanObject {
    Q_OBJECT

public:
    static QString xmlContainerName() { return QStringLiteral("VARIABLES"); }
    static QString xmlElementName() { return QStringLiteral("MACRO"); }
    static QString valueElemIdentifier() { return QStringLiteral("VALUE"); }

    Macro();

    // The same fields under a new identity, for pasting and duplicating.
    std::shared_ptr<Macro> copy() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    const HotKey& hotKey() const { return m_hotKey; }
    void setHotKey(const HotKey& hotKey);

    // Kept with the macro in its files; nothing else looks at it.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    const QString& value() const { return m_value; }
    void setValue(const QString& value);

    void parseXML(const XmlSelection& element) override;
    XmlElement toXMLElement() const override;

private:
    // False for an attribute that is not a macro's.
    bool readAttribute(const XmlAttribute& attribute);
    QString flagsText() const;

    bool m_enabled = true;
    HotKey m_hotKey;
    bool m_readOnly = false;
    QString m_value;
};
