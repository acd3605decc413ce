#include "Document.h"

#include "Diagnostics.h"
#include "NumberText.h"

#include <QFile>
#include <QSaveFile>

namespace {

Error wrongTypeError(const QString& foundType)
{
    return Error{QStringLiteral("This is not a Quorlan world document (its type is \"%1\").")
                     .arg(foundType)};
}

} // namespace

Result<void> Document::readFromData(const QByteArray& bytes)
{
    return parseXML(XmlSelection::fromBytes(bytes));
}

Result<void> Document::parseXML(const XmlSelection& document)
{
    const XmlSelection root = document.select(QStringLiteral("DOCUMENT"));
    int version = m_version;
    for (const XmlAttribute& attribute : root.attributes()) {
        if (attribute.name == u"TYPE") {
            if (attribute.value != type)
                return wrongTypeError(attribute.value);
        } else if (attribute.name == u"VERSION") {
            if (const auto number = NumberText::toInteger<int>(attribute.value))
                version = *number;
        } else {
            Diagnostics::print(QStringLiteral("skipping document attribute ") + attribute.name);
        }
    }

    auto world = std::make_shared<World>();
    world->parseXML(root.select(World::xmlElementName()));
    m_world = std::move(world);
    m_version = version;
    return {};
}

XmlElement Document::toXMLElement()
{
    m_version = currentVersion;
    if (!m_world)
        return {};
    XmlElement root(QStringLiteral("DOCUMENT"));
    root.addAttribute(QStringLiteral("TYPE"), type.toString());
    root.addAttribute(QStringLiteral("VERSION"), QString::number(m_version));
    root.addChild(m_world->toXMLElement());
    return root;
}

Result<QByteArray> Document::data()
{
    if (!m_world)
        return Error{QStringLiteral("The document has no world to save.")};
    return toXMLElement().toDocumentBytes();
}

Result<void> Document::readFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Error{file.errorString()};
    return readFromData(bytes);
}

Result<void> Document::writeToFile(const QString& path)
{
    const Result<QByteArray> bytes = data();
    if (!bytes)
        return bytes.error();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{file.errorString()};
    if (file.write(*bytes) != bytes->size() || !file.commit())
        return Error{file.errorString()};
    return {};
}
