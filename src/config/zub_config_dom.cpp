/*
 * Reads XML bytes into a QDomDocument and writes one back in a fixed layout, and converts texts
 * between their plain and escaped forms. QDom does not keep the order of attributes, so
 * ParseDomDocument records it per element in a TDomAttributeOrder, which SerializeDomDocument
 * consults when writing. Code that adds an attribute in between must call Note first to give it a
 * place. The document type declaration travels beside the document as plain text.
 */
#include "config/zub_config_dom.h"

#include "config/zub_config_values.h"
#include "config/zub_qkk_connector.h"

#include <QDomComment>
#include <QDomNamedNodeMap>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The identity of a DOM node: the address of the node the handle refers to.
class NodeKey : public QDomNode
{
public:
    // QDomNode keeps its node pointer in the protected member impl, which a derived class can
    // read. Two handles to one node give the same value.
    explicit NodeKey(const QDomNode &node)
        : QDomNode(node)
    {
    }
    quintptr Value() const { return reinterpret_cast<quintptr>(impl); }
};

quintptr KeyOf(const QDomNode &node)
{
    return NodeKey(node).Value();
}

// The map's order is not defined, so callers must sort these names or match them against a
// recorded order.
QStringList AttributeNamesOf(const QDomElement &element)
{
    QStringList names;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    return names;
}

bool IsStructure(const QDomNode &node)
{
    return node.isElement() || node.isComment() || node.isProcessingInstruction();
}

// A comment must not hold "--" nor end with "-".
QByteArray CommentBytes(const QString &data)
{
    QString text = data;
    // One pass is not enough: "---" becomes "- --", which still holds a pair, and then "- - -".
    // The blank added below keeps the last hyphen apart from the closing mark.
    while (text.contains(u"--"_s))
        text.replace(u"--"_s, u"- -"_s);
    if (text.endsWith(u'-'))
        text += u' ';
    return text.toUtf8();
}

void WriteOther(const QDomNode &node, QByteArray &out)
{
    if (node.isComment()) {
        out += "\r\n<!--";
        out += CommentBytes(node.nodeValue());
        out += "-->";
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        // SerializeDomDocument writes its own XML declaration, and a second one further down would
        // make the file malformed.
        if (pi.target().compare(u"xml"_s, Qt::CaseInsensitive) == 0)
            return;
        out += "\r\n<?";
        out += pi.target().toUtf8();
        if (!pi.data().isEmpty()) {
            out += ' ';
            // A "?>" within the data would end the instruction early, so "a?>b" is written as "a?
            // >b".
            out += QString(pi.data()).replace(u"?>"_s, u"? >"_s).toUtf8();
        }
        out += "?>";
    }
}

void WriteElement(
    const QDomElement &element, const zubconfig::TDomAttributeOrder &order, QByteArray &out)
{
    const QByteArray name = QKKEscape(element.tagName());
    out += "\r\n<";
    out += name;
    for (const QString &attribute : order.Names(element)) {
        out += ' ';
        out += attribute.toUtf8();
        out += "=\"";
        out += zubconfig::EscapeAttributeValue(element.attribute(attribute)).toUtf8();
        out += '"';
    }
    out += '>';
    // Settled before any child is written, because a text's treatment also depends on the siblings
    // that follow it.
    bool structured = false;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (IsStructure(child)) {
            structured = true;
            break;
        }
    }
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection()) {
            const QString text = child.nodeValue();
            const QString trimmed = zubconfig::TrimControlsAndBlanks(text);
            // Beside child elements, blanks around a text are layout and are trimmed. In an
            // element with text alone they belong to the value and stay, unless nothing else is
            // there. CDATA content comes out as ordinary escaped text.
            if (!trimmed.isEmpty())
                out += QKKEscape(structured ? trimmed : text);
        } else if (child.isEntityReference()) {
            const QString entity = child.nodeName();
            // Just the five entities that XML predefines are written, as they need no declaration.
            if (entity == u"amp" || entity == u"lt" || entity == u"gt" || entity == u"apos"
                || entity == u"quot")
                out += '&' + entity.toLatin1() + ';';
        } else if (child.isElement()) {
            WriteElement(child.toElement(), order, out);
        } else {
            WriteOther(child, out);
        }
    }
    // Children begin on their own lines, so the end tag does too. In a text-only element this line
    // break would become part of the value: <b>1</b> stays on one line.
    if (structured)
        out += "\r\n";
    out += "</";
    out += name;
    out += '>';
}

// Adds character data to the node: to its last child when that is a text node.
void AppendCharacters(QDomDocument &document, QDomElement &parent, const QString &text)
{
    if (text.isEmpty())
        return;
    // The reader may deliver one text in several pieces. They must end up in one node, because
    // DomNodeText trims at node borders: "a " and "b" in two nodes would read as "ab" instead of
    // "a b".
    QDomNode last = parent.lastChild();
    if (last.isText()) {
        last.setNodeValue(last.nodeValue() + text);
        return;
    }
    parent.appendChild(document.createTextNode(text));
}

} // namespace

namespace zubconfig
{

// --- attribute order ----------------------------------------------------------

void TDomAttributeOrder::Record(const QDomElement &element, const QStringList &names)
{
    // A single attribute has no order worth keeping.
    if (names.size() < 2)
        return;
    // The stored handle keeps the node alive, so its address cannot pass to another node while the
    // entry exists.
    m_entries.insert(KeyOf(element), Entry { element, names });
}

// Call this before setting the attribute. Once the element has it, a missing entry is no longer
// created and the name is sorted in among the others.
void TDomAttributeOrder::Note(const QDomElement &element, const QString &name)
{
    const quintptr key = KeyOf(element);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (element.hasAttribute(name))
            return;
        QStringList existing = AttributeNamesOf(element);
        if (existing.isEmpty())
            return;
        // Sorted order is what Names gives an element without an entry, so the existing attributes
        // keep their places and the new one goes last: a and c plus b give a, c, b.
        existing.sort();
        existing.append(name);
        m_entries.insert(key, Entry { element, existing });
        return;
    }
    // A name stays in the entry after its attribute is removed, so an attribute set again returns
    // to its old place.
    if (!it->names.contains(name))
        it->names.append(name);
}

QStringList TDomAttributeOrder::Names(const QDomElement &element) const
{
    QStringList present = AttributeNamesOf(element);
    if (present.size() < 2)
        return present;
    QStringList names;
    const auto it = m_entries.constFind(KeyOf(element));
    if (it != m_entries.cend()) {
        for (const QString &name : it->names) {
            // Tests and consumes in one step: recorded names that are gone are skipped, and those
            // left over in present are the unrecorded ones. Recorded c, a with present a, b, c
            // gives c, a, b.
            if (present.removeOne(name))
                names.append(name);
        }
    }
    present.sort();
    names += present;
    return names;
}

// --- reading --------------------------------------------------------------------

bool ParseDomDocument(const QByteArray &data, const QString &fileName, QDomDocument &document,
    QString &doctype, TDomAttributeOrder &order, QStringList &errors)
{
    // Everything is built in locals and handed over at the end, so a failed parse leaves the
    // caller's document, doctype and order as they were.
    QDomDocument built;
    TDomAttributeOrder builtOrder;
    QString builtDoctype;
    // The element being read; null at the document level. A new document gets
    // its storage with the first node created, so nodes are created first and
    // appended afterwards.
    QDomElement current;
    const auto append = [&](const QDomNode &node) {
        if (current.isNull())
            built.appendChild(node);
        else
            current.appendChild(node);
    };

    QXmlStreamReader reader(data);
    // Prefixed names and xmlns declarations are then ordinary names and attributes, which come
    // back unchanged on writing.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            builtDoctype = TrimControlsAndBlanks(reader.text().toString());
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            QStringList names;
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                const QString name = attribute.qualifiedName().toString();
                element.setAttribute(name, attribute.value().toString());
                names.append(name);
            }
            // Recording before appending works because appendChild inserts this very node, and its
            // address remains the key.
            builtOrder.Record(element, names);
            append(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            // The root's parent is the document, which toElement turns into a null element; that
            // brings append back to the document level.
            current = current.parentNode().toElement();
            break;
        // CDATA sections arrive as Characters too and merge into the surrounding text.
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            // White space outside the root element is not kept.
            if (!current.isNull())
                AppendCharacters(built, current, reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            append(built.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append(
                built.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                    reader.processingInstructionData().toString()));
            break;
        default:
            break;
        }
    }
    // The loop also ends on a malformed input, so success is judged here, together with the
    // presence of a root element.
    if (!QKKParseSucceeded(reader, !built.documentElement().isNull(), fileName, errors))
        return false;
    // The assignment shares the nodes instead of copying them; a deep copy would have new
    // addresses, and no recorded order would match.
    document = built;
    doctype = builtDoctype;
    order = std::move(builtOrder);
    return true;
}

// --- writing --------------------------------------------------------------------

QByteArray SerializeDomDocument(
    const QDomDocument &document, const QString &doctype, const TDomAttributeOrder &order)
{
    QByteArray out;
    out.reserve(0x40000);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The declaration precedes all nodes, so a comment that stood before it in the source comes
    // after it here.
    if (!doctype.isEmpty()) {
        out += "\r\n";
        out += doctype.toUtf8();
    }
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            WriteElement(node.toElement(), order, out);
        else
            WriteOther(node, out);
    }
    return out;
}

// --- texts --------------------------------------------------------------------------

namespace
{

// The characters that an escaped attribute value holds as a character
// reference or entity.
struct AttributeEscape {
    char16_t character;
    QStringView entity;
};
// Tab, line feed and carriage return are listed because a parser turns raw ones in an attribute
// value into blanks; as character references they survive.
constexpr AttributeEscape AttributeEscapes[] = {
    { u'\t', u"&#x09;" },
    { u'\n', u"&#x0A;" },
    { u'\r', u"&#x0D;" },
    { u'"', u"&quot;" },
    { u'&', u"&amp;" },
    { u'\'', u"&apos;" },
    { u'<', u"&lt;" },
    { u'>', u"&gt;" },
};

const AttributeEscape *FindAttributeEscape(char16_t c)
{
    for (const AttributeEscape &escape : AttributeEscapes) {
        if (escape.character == c)
            return &escape;
    }
    return nullptr;
}

QString AttributeText(const QString &text, bool escape)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A valid pair is copied whole before the test below, which drops lone halves because they
        // have no UTF-8 form.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += text.at(i);
            out += text.at(i + 1);
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c))
            continue;
        // The table is asked before the range test, so tab, line feed and carriage return are kept
        // while other characters below 32 vanish. For "a<", character 1 and "b", the result is
        // "a&lt;b" escaped and "a<b" otherwise.
        if (const AttributeEscape *found = FindAttributeEscape(c)) {
            if (escape)
                out += found->entity;
            else
                out += QChar(c);
        } else if (c == 0xFFFE || c == 0xFFFF) {
            // XML does not allow these two code points, so a visible substitute takes their place.
            out += u'\u00BF';
        } else if (c >= 32) {
            out += QChar(c);
        }
    }
    return out;
}

} // namespace

// Gives the text that is read back after EscapeAttributeValue and a parse, since both share the
// same filter.
QString SanitizeAttributeValue(const QString &text)
{
    return AttributeText(text, false);
}

QString EscapeAttributeValue(const QString &text)
{
    return AttributeText(text, true);
}

QString DecodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out = text;
    out.replace(u"&lt;"_s, u"<"_s);
    out.replace(u"&gt;"_s, u">"_s);
    out.replace(u"&apos;"_s, u"'"_s);
    out.replace(u"&quot;"_s, u"\""_s);
    out.replace(u"&#x0D;"_s, u"\r"_s);
    out.replace(u"&#x0A;"_s, u"\n"_s);
    out.replace(u"&#xD;"_s, u"\r"_s);
    out.replace(u"&#xA;"_s, u"\n"_s);
    out.replace(u"&#x09;"_s, u"\t"_s);
    // The ampersand must come last: "&amp;lt;" stands for the text "&lt;", and decoding it earlier
    // would turn that into "<".
    out.replace(u"&amp;"_s, u"&"_s);
    return out;
}

QString DomNodeText(const QDomNode &node)
{
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection()) {
            // Trims what has been gathered so far, not the new piece, so blanks before a further
            // text node are lost while its leading ones stay. Child elements contribute nothing.
            text = TrimControlsAndBlanks(text) + DecodeEntities(child.nodeValue());
        } else if (child.isEntityReference()) {
            const QString name = child.nodeName();
            if (name == u"amp")
                text += u'&';
            else if (name == u"lt")
                text += u'<';
            else if (name == u"gt")
                text += u'>';
        }
    }
    ChopLoneTrailingLf(text);
    return TrimControlsAndBlanks(text);
}

} // namespace zubconfig
