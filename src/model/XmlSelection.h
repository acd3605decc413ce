#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
//
// A document keeps account of how it was read, so that a file is not written over with less than
// it held: which elements the readers selected, which parts they skipped, and which elements the
// format allows once but the file repeats.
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

    // The child element called `name` that the format allows only once. Of several, the first is
    // selected; the others count as repeated and unread, with a diagnostic line.
    XmlSelection selectOne(const QString& name) const;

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

    // Records that the reader of the one selected element left out its attribute `name`.
    void noteSkippedAttribute(const QString& name) const;

    // Of the whole document this selection belongs to: the elements the format allows once that
    // it repeats ("2 WORLD elements in DOCUMENT"), in the order met.
    QStringList repeatedElements() const;
    // Of the whole document: what was not read, so would be lost by writing the file again, as
    // paths: the attributes noted as skipped ("PREFERENCES/WORLDS/WORLD@BELLSOUND") and every
    // element no reader selected ("PREFERENCES/HIGHLIGHTS"), repeated ones included. Empty for a
    // document read whole.
    QStringList unreadParts() const;

private:
    struct Account;

    XmlSelection(std::shared_ptr<const pugi::xml_document> document,
                 std::shared_ptr<Account> account, std::vector<pugi::xml_node> nodes);

    const pugi::xml_node* singleNode() const;
    void markSelected(const std::vector<pugi::xml_node>& nodes) const;
    std::vector<pugi::xml_node> childrenNamed(const QString& name) const;

    std::shared_ptr<const pugi::xml_document> m_document;
    // Shared by every selection of the document; none for a selection of nothing.
    std::shared_ptr<Account> m_account;
    std::vector<pugi::xml_node> m_nodes;
    std::optional<QString> m_parseError;
};
