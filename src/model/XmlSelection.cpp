#include "model/XmlSelection.h"

#include <QByteArray>

#include <utility>

namespace {

QString fromPugi(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

XmlSelection::XmlSelection(std::shared_ptr<const pugi::xml_document> document,
                           std::vector<pugi::xml_node> nodes)
    : m_document(std::move(document))
    , m_nodes(std::move(nodes))
{}

XmlSelection XmlSelection::fromBytes(const QByteArray& bytes)
{
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        document->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                              pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        XmlSelection nothing;
        nothing.m_parseError = QStringLiteral("%1 at offset %2")
                                   .arg(QString::fromUtf8(parsed.description()))
                                   .arg(static_cast<qint64>(parsed.offset));
        return nothing;
    }
    pugi::xml_node root = *document;
    return XmlSelection(std::move(document), {root});
}

XmlSelection XmlSelection::fromText(const QString& text)
{
    return fromBytes(text.toUtf8());
}

const pugi::xml_node* XmlSelection::singleNode() const
{
    return m_nodes.size() == 1 ? &m_nodes.front() : nullptr;
}

XmlSelection XmlSelection::select(const QString& name) const
{
    const pugi::xml_node* node = singleNode();
    if (!node)
        return {};
    const QByteArray wanted = name.toUtf8();
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = node->child(wanted.constData()); child;
         child = child.next_sibling(wanted.constData())) {
        children.push_back(child);
    }
    if (children.empty())
        return {};
    return XmlSelection(m_document, std::move(children));
}

std::vector<XmlSelection> XmlSelection::elements() const
{
    std::vector<XmlSelection> result;
    result.reserve(m_nodes.size());
    for (const pugi::xml_node& node : m_nodes)
        result.push_back(XmlSelection(m_document, {node}));
    return result;
}

QList<XmlAttribute> XmlSelection::attributes() const
{
    QList<XmlAttribute> result;
    const pugi::xml_node* node = singleNode();
    if (!node)
        return result;
    for (const pugi::xml_attribute& attribute : node->attributes())
        result.append({fromPugi(attribute.name()), fromPugi(attribute.value())});
    return result;
}

std::optional<QString> XmlSelection::text() const
{
    const pugi::xml_node* node = singleNode();
    if (!node)
        return std::nullopt;
    std::optional<QString> text;
    for (const pugi::xml_node& child : node->children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text = text.value_or(QString()) + fromPugi(child.value());
    }
    return text;
}
