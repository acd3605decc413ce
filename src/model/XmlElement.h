#pragma once

#include "model/Result.h"
#include "model/XmlSelection.h"

#include <QByteArray>
#include <QList>
#include <QString>

// An element under construction for writing: a name (or none), attributes in the order they were
// added, child elements and an optional text. Values are plain text; escaping is the writer's job.
class XmlElement {
public:
    XmlElement() = default; // an element without a name: "nothing to write"
    explicit XmlElement(QString name);
    XmlElement(QString name, QString text);

    const QString& name() const { return m_name; }
    bool hasName() const { return !m_name.isEmpty(); }

    void addAttribute(QString name, QString value);

    // How the files write a boolean attribute; readers take exactly "TRUE" as true.
    static QString booleanText(bool value)
    {
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    const QList<XmlAttribute>& attributes() const { return m_attributes; }

    void addChild(XmlElement child);
    const QList<XmlElement>& children() const { return m_children; }
    qsizetype childCount() const { return m_children.size(); }

    const QString& text() const { return m_text; }

    // The element as the root of a UTF-8 document, one element per line with children indented.
    // Fails when the element has no name or the written text does not read back as XML.
    Result<QByteArray> toDocumentBytes() const;
    // The element alone, without a declaration, as it travels in a drag between windows. Fails
    // as toDocumentBytes does.
    Result<QString> toElementText() const;

private:
    QString m_name;
    QList<XmlAttribute> m_attributes;
    QList<XmlElement> m_children;
    QString m_text;
};
