#pragma once

// Reading a configuration-format file into a DOM document and writing a DOM
// document back in the file layout of the fast writer.
//
// The reader keeps every text node, the line breaks between elements
// included, merges adjacent character data into one text node and resolves
// entity references. The writer puts CR LF before every start tag, leaves out
// text nodes that hold white space only, trims the texts of elements that have
// element children, and escapes names and texts with the one rule of the
// format (QKKEscape). Attribute values pass EscapeAttributeValue; attributes
// are written in the order in which they were first set or read, which the
// DOM itself does not keep.

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zubconfig
{

// Remembers, for each element, the order of its attributes.
class TDomAttributeOrder
{
public:
    void Clear() { m_entries.clear(); }
    // The order of an element's attributes as they were read.
    void Record(const QDomElement &element, const QStringList &names);
    // Call before an attribute is set on the element: a new name goes last.
    void Note(const QDomElement &element, const QString &name);
    // The element's attribute names: known ones in their order, then any
    // others (set on the document directly) by name.
    QStringList Names(const QDomElement &element) const;

private:
    struct Entry {
        QDomElement element; // keeps the node alive, so its key stays unique
        QStringList names;
    };
    QHash<quintptr, Entry> m_entries;
};

// Builds the document from the bytes. On success the document (and the
// document-type declaration, as text) are replaced and true returned; on a
// parse error one line with the parser's message and position is added to the
// errors and nothing is replaced.
bool ParseDomDocument(const QByteArray &data, const QString &fileName, QDomDocument &document,
    QString &doctype, TDomAttributeOrder &order, QStringList &errors);

// The declaration and the document in the file layout, UTF-8 without
// byte-order mark.
QByteArray SerializeDomDocument(
    const QDomDocument &document, const QString &doctype, const TDomAttributeOrder &order);

// Attribute values: characters that XML cannot hold are dropped (1 to 8, 11,
// 12, 14 to 31 and unpaired surrogates), 65534 and 65535 become "¿".
QString SanitizeAttributeValue(const QString &text);
// The sanitised value with TAB, LF and CR as "&#x09;", "&#x0A;", "&#x0D;" and
// the double quotation mark, ampersand, apostrophe, less-than and
// greater-than signs as entities.
QString EscapeAttributeValue(const QString &text);

// A text without "&" stays as it is; otherwise the entities of the format and
// the character references of TAB, LF and CR are replaced, "&amp;" last.
QString DecodeEntities(const QString &text);

// The value text of an element (or attribute) from its child nodes: each text
// node is decoded and appended to the text gathered so far, trimmed; the
// entity references amp, lt and gt add their character. One trailing LF that
// does not follow a CR is removed and the result trimmed.
QString DomNodeText(const QDomNode &node);

} // namespace zubconfig
