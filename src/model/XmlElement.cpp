#include "model/XmlElement.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <utility>

namespace {

// toStdString gives UTF-8, the encoding every document here is saved in.
std::string toPugi(const QString& text)
{
    return text.toStdString();
}

void appendTo(pugi::xml_node parent, const XmlElement& element)
{
    pugi::xml_node node = parent.append_child(toPugi(element.name()).c_str());
    for (const XmlAttribute& attribute : element.attributes())
        node.append_attribute(toPugi(attribute.name).c_str()) = toPugi(attribute.value).c_str();
    if (!element.text().isEmpty())
        node.append_child(pugi::node_pcdata).set_value(toPugi(element.text()).c_str());
    // Nameless children are left out with everything under them, so a default XmlElement added as
    // a child writes nothing.
    for (const XmlElement& child : element.children()) {
        if (child.hasName())
            appendTo(node, child);
    }
}

} // namespace

XmlElement::XmlElement(QString name)
    : m_name(std::move(name))
{}

XmlElement::XmlElement(QString name, QString text)
    : m_name(std::move(name))
    , m_text(std::move(text))
{}

void XmlElement::addAttribute(QString name, QString value)
{
    m_attributes.append({std::move(name), std::move(value)});
}

void XmlElement::addChild(XmlElement child)
{
    m_children.append(std::move(child));
}

namespace {

// The written text must read back as the same document; names are ours, but a check is cheap
// next to a world file that no longer opens.
Result<QByteArray> written(const pugi::xml_document& document)
{
    std::ostringstream stream;
    // format_no_declaration keeps pugixml from writing a declaration of its own, so only a
    // declaration node the caller appended appears.
    document.save(stream, "    ", pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
    const std::string bytes = std::move(stream).str();
    pugi::xml_document reread;
    // With default options load_buffer detects the encoding; a failure here means the saved text
    // is not well-formed, and pugixml's description of it is reported.
    const pugi::xml_parse_result parsed = reread.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        return Error{QStringLiteral("The document could not be written as XML: %1.")
                         .arg(QString::fromUtf8(parsed.description()))};
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

Result<QByteArray> XmlElement::toDocumentBytes() const
{
    if (!hasName())
        return Error{QStringLiteral("There is nothing to write.")};

    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    appendTo(document, *this);
    return written(document);
}

Result<QString> XmlElement::toElementText() const
{
    if (!hasName())
        return Error{QStringLiteral("There is nothing to write.")};

    pugi::xml_document document;
    appendTo(document, *this);
    Result<QByteArray> bytes = written(document);
    if (!bytes)
        return bytes.error();
    return QString::fromUtf8(*bytes);
}
