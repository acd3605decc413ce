#pragma once

#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <vector>

struct XmlAttribute {
    QString name;
    QString value;
};

// A read-only selection of elements of a parsed XML document, in document order. Reading never
// fails: malformed input, a missing element or a selection of the wrong size simply selects
// nothing, and every reader then keeps its defaults.
class XmlSelection {
public:
    XmlSelection() = default;

    // The document itself, from UTF-8 bytes (or any encoding the bytes declare).
    static XmlSelection fromBytes(const QByteArray& bytes);
    static XmlSelection fromText(const QString& text);

    bool isEmpty() const { return m_nodes.empty(); }
    qsizetype size() const { return static_cast<qsizetype>(m_nodes.size()); }

    // The child elements called `name` of the one selected node; nothing when the selection does
    // not hold exactly one node.
    XmlSelection select(const QString& name) const;

    // One selection per selected element, in document order.
    std::vector<XmlSelection> elements() const;

    // The attributes of the one selected element, in document order; empty otherwise.
    QList<XmlAttribute> attributes() const;

    // The character data of the one selected element; none when it has none.
    std::optional<QString> text() const;

    // For the selection that fromBytes or fromText made of input that is not well-formed XML:
    // the parser's reason and where it stopped ("Start-end tags mismatch at offset 57", the
    // offset counted in bytes). None for every other selection.
    const std::optional<QString>& parseError() const { return m_parseError; }

private:
    XmlSelection(std::shared_ptr<const pugi::xml_document> document,
                 std::vector<pugi::xml_node> nodes);

    const pugi::xml_node* singleNode() const;

    std::shared_ptr<const pugi::xml_document> m_document;
    std::vector<pugi::xml_node> m_nodes;
    std::optional<QString> m_parseError;
};
