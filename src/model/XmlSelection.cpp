/*
 * Reads a parsed pugixml document through selections that all share the document and one Account.
 * fromBytes parses and selects the document node; select and selectOne narrow to child elements
 * and add them to the Account's selected set, and noteSkippedAttribute records attributes a reader
 * leaves out. unreadParts then walks the document from the top and reports what the set and the
 * skipped list show was never read.
 */
#include "model/XmlSelection.h"

#include "model/Diagnostics.h"

#include <QByteArray>

#include <unordered_set>
#include <utility>

namespace {

QString fromPugi(const char* text)
{
    return QString::fromUtf8(text);
}

// "PREFERENCES/WORLDS/WORLD", from the root down.
QString pathOf(pugi::xml_node node)
{
    // Walks up the element parents, prepending each name, and stops at the document node, whose
    // type is not node_element.
    QString path;
    for (; node && node.type() == pugi::node_element; node = node.parent())
        path = path.isEmpty() ? fromPugi(node.name()) : fromPugi(node.name()) + u'/' + path;
    return path;
}

QString placeOf(pugi::xml_node parent)
{
    // The document node has no element path, so its children are placed at the root.
    return parent.type() == pugi::node_element ? QStringLiteral("in ") + pathOf(parent)
                                               : QStringLiteral("at the root");
}

} // namespace

struct XmlSelection::Account {
    // internal_object is the same pointer for every handle to one node, so the set matches nodes
    // across selections.
    std::unordered_set<pugi::xml_node_struct*> selected;
    QStringList repeated;
    QStringList skipped;

    // Descends only into selected children; an unselected element is reported by its own path, not
    // by those of its descendants.
    void addUnselected(pugi::xml_node parent, QStringList& paths) const
    {
        for (pugi::xml_node child : parent.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (selected.contains(child.internal_object()))
                addUnselected(child, paths);
            else
                paths.append(pathOf(child));
        }
    }
};

XmlSelection::XmlSelection(std::shared_ptr<const pugi::xml_document> document,
                           std::shared_ptr<Account> account, std::vector<pugi::xml_node> nodes)
    : m_document(std::move(document))
    , m_account(std::move(account))
    , m_nodes(std::move(nodes))
{}

XmlSelection XmlSelection::fromBytes(const QByteArray& bytes)
{
    // Shared so the document outlives every selection whose node handles point into it.
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        document->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                              pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        // The error selection has no document, account or nodes, so every read on it gives
        // nothing.
        XmlSelection nothing;
        nothing.m_parseError = QStringLiteral("%1 at offset %2")
                                   .arg(QString::fromUtf8(parsed.description()))
                                   .arg(static_cast<qint64>(parsed.offset));
        return nothing;
    }
    // The document node is selected, not the root element, so readers begin with select or
    // selectOne on the root's name.
    pugi::xml_node root = *document;
    return XmlSelection(std::move(document), std::make_shared<Account>(), {root});
}

XmlSelection XmlSelection::fromText(const QString& text)
{
    return fromBytes(text.toUtf8());
}

const pugi::xml_node* XmlSelection::singleNode() const
{
    // Null for both an empty selection and one of several nodes, so single-node readers treat
    // either as nothing.
    return m_nodes.size() == 1 ? &m_nodes.front() : nullptr;
}

void XmlSelection::markSelected(const std::vector<pugi::xml_node>& nodes) const
{
    for (const pugi::xml_node& node : nodes)
        m_account->selected.insert(node.internal_object());
}

std::vector<pugi::xml_node> XmlSelection::childrenNamed(const QString& name) const
{
    std::vector<pugi::xml_node> children;
    const pugi::xml_node* node = singleNode();
    if (!node)
        return children;
    const QByteArray wanted = name.toUtf8();
    for (pugi::xml_node child = node->child(wanted.constData()); child;
         child = child.next_sibling(wanted.constData())) {
        children.push_back(child);
    }
    return children;
}

XmlSelection XmlSelection::select(const QString& name) const
{
    std::vector<pugi::xml_node> children = childrenNamed(name);
    if (children.empty())
        return {};
    markSelected(children);
    return XmlSelection(m_document, m_account, std::move(children));
}

XmlSelection XmlSelection::selectOne(const QString& name) const
{
    std::vector<pugi::xml_node> children = childrenNamed(name);
    if (children.empty())
        return {};
    // Three WORLD children of DOCUMENT give "3 WORLD elements in DOCUMENT"; only the first is kept
    // and marked, so the other two stay unselected and show up in unreadParts.
    if (children.size() > 1) {
        const QString repeated = QStringLiteral("%1 %2 elements %3")
                                     .arg(children.size())
                                     .arg(name, placeOf(m_nodes.front()));
        m_account->repeated.append(repeated);
        Diagnostics::print(u"reading only the first of ", repeated);
        children.resize(1);
    }
    markSelected(children);
    return XmlSelection(m_document, m_account, std::move(children));
}

std::vector<XmlSelection> XmlSelection::elements() const
{
    std::vector<XmlSelection> result;
    result.reserve(m_nodes.size());
    for (const pugi::xml_node& node : m_nodes)
        result.push_back(XmlSelection(m_document, m_account, {node}));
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
        // Text and CDATA children are joined in order; the result stays empty only when there is
        // no such child.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text = text.value_or(QString()) + fromPugi(child.value());
    }
    return text;
}

void XmlSelection::noteSkippedAttribute(const QString& name) const
{
    if (const pugi::xml_node* node = singleNode())
        m_account->skipped.append(pathOf(*node) + u'@' + name);
}

QStringList XmlSelection::repeatedElements() const
{
    return m_account ? m_account->repeated : QStringList();
}

QStringList XmlSelection::unreadParts() const
{
    if (!m_account)
        return {};
    QStringList parts = m_account->skipped;
    // Skipped attributes come before unselected elements; removeDuplicates keeps the first of
    // each, so sibling elements sharing one path are listed once.
    m_account->addUnselected(*m_document, parts);
    parts.removeDuplicates();
    return parts;
}
