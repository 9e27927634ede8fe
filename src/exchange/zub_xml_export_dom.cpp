/*
 * Builds an XML tree in memory and turns it into text in one recursive pass. A nameless document
 * node holds the top-level elements; each node owns its children and points back to its parent,
 * and the writer works out the depth from those back pointers. ToBytes runs a new writer over the
 * tree, and both SaveToFile and GetXMLText start from its bytes, so they agree on the content. The
 * formatting fields are read at that moment, so a change takes effect with the next call.
 */
#include "exchange/zub_xml_export_dom.h"

#include "config/zub_config_dom.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_file_save.h"

using namespace Qt::StringLiterals;

namespace
{

// Character data: "&", "<", ">" and CR escaped.
void AppendCharacterData(QString &out, const QString &text)
{
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'\r':
            out += u"&#xD;"_s;
            break;
        default:
            out += ch;
        }
    }
}

class TPrettyWriter
{
public:
    // A NewLine of 1 gives CR, 2 gives LF, and 0 or another value CR LF.
    explicit TPrettyWriter(const TXmlExportDom &dom)
        : m_dom(dom)
        , m_newLine(dom.NewLine == 1 ? u"\r"_s : dom.NewLine == 2 ? u"\n"_s : u"\r\n"_s)
    {
    }

    QString Write(const TXmlExportNode &document)
    {
        // This line ends in LF whatever NewLine and Formatted say, which is why a top-level
        // element starts without a line break of its own.
        m_out = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"_s;
        for (const auto &child : document.Children())
            WriteNode(*child);
        return m_out;
    }

private:
    void WriteLineStart(const TXmlExportNode &node, bool suppressNewLine)
    {
        if (!m_dom.Formatted)
            return;
        if (node.Parent() && !suppressNewLine)
            m_out += m_newLine;
        // One step per ancestor below the document node: with an Indent of 2 the root element gets
        // no blanks, its child 2 and a grandchild 4. A negative Indent counts as 0.
        for (const TXmlExportNode *up = node.Parent(); up && up->Parent(); up = up->Parent())
            m_out += QString(std::max(m_dom.Indent, 0), u' ');
    }

    void WriteNode(const TXmlExportNode &node)
    {
        if (node.IsText()) {
            // An empty text writes nothing but still counts as a child, so its element gets a
            // start and an end tag instead of the short empty form.
            if (node.Text().isEmpty())
                return;
            if (node.Parent()->Children().size() != 1)
                WriteLineStart(node, false);
            AppendCharacterData(m_out, node.Text());
            return;
        }
        const bool topLevel = !node.Parent()->Parent();
        WriteLineStart(node, topLevel);
        m_out += u'<' + node.Name();
        for (const auto &[name, value] : node.Attributes()) {
            // The line start repeats the element's own indentation; with the blank written below,
            // the attribute stands one column further in. With Formatted off this adds nothing.
            if (m_dom.AttributesInNewLine)
                WriteLineStart(node, false);
            // the one escape of an attribute value
            m_out += u' ' + name + u"=\""_s + zubconfig::EscapeAttributeValue(value) + u'"';
        }
        if (node.Children().empty()) {
            m_out += u"/>"_s;
            return;
        }
        m_out += u'>';
        for (const auto &child : node.Children())
            WriteNode(*child);
        // A line break between a sole text and the end tag would become part of the value when the
        // file is read.
        const bool onlyText = node.Children().size() == 1 && node.Children().front()->IsText();
        if (!onlyText)
            WriteLineStart(node, false);
        m_out += u"</"_s + node.Name() + u'>';
    }

    const TXmlExportDom &m_dom;
    const QString m_newLine;
    QString m_out;
};

} // namespace

QString XmlEncodeEntities(const QString &text)
{
    return zubconfig::EscapeAttributeValue(text);
}

// --- TXmlExportNode ---------------------------------------------------------------------

void TXmlExportNode::SetAttribute(const QString &name, const QString &value)
{
    // A list, not a map, keeps the attributes in the order in which they were first set, and that
    // is the order in the file.
    for (auto &attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    m_attributes.append({ name, value });
}

QString TXmlExportNode::Attribute(const QString &name) const
{
    for (const auto &attribute : m_attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    // A null string stands for a missing attribute.
    return QString();
}

// The parent owns the new node. The returned pointer stays valid while further children are added,
// because the list moves the owning pointers and not the nodes.
TXmlExportNode *TXmlExportNode::AppendElement(const QString &name)
{
    auto node = std::make_unique<TXmlExportNode>();
    node->m_name = name;
    node->m_parent = this;
    m_children.push_back(std::move(node));
    return m_children.back().get();
}

TXmlExportNode *TXmlExportNode::AppendText(const QString &text)
{
    auto node = std::make_unique<TXmlExportNode>();
    node->m_isText = true;
    node->m_text = text;
    node->m_parent = this;
    m_children.push_back(std::move(node));
    return m_children.back().get();
}

// --- TXmlExportDom ----------------------------------------------------------------------

TXmlExportDom::TXmlExportDom()
    : m_document(std::make_unique<TXmlExportNode>())
{
}

TXmlExportDom::~TXmlExportDom() = default;

TXmlExportNode *TXmlExportDom::CreateRootElement(const QString &name)
{
    return m_document->AppendElement(name);
}

TXmlExportNode *TXmlExportDom::AddAttributesElement(const QString &name,
    const QStringList &attributeNames, const QStringList &attributeValues, TXmlExportNode *parent)
{
    TXmlExportNode *element
        = parent ? parent->AppendElement(name) : m_document->AppendElement(name);
    // The names lead: a missing value becomes an empty one, surplus values are ignored, and of a
    // repeated name the last value stays.
    for (qsizetype i = 0; i < attributeNames.size(); ++i)
        element->SetAttribute(
            attributeNames.at(i), i < attributeValues.size() ? attributeValues.at(i) : QString());
    return element;
}

TXmlExportNode *TXmlExportDom::AddChildrenElement(const QString &name,
    const QStringList &childNames, const QStringList &childValues, TXmlExportNode *parent)
{
    TXmlExportNode *element
        = parent ? parent->AppendElement(name) : m_document->AppendElement(name);
    // A name without a value still gets an empty text node, so the child is written with a start
    // and an end tag.
    for (qsizetype i = 0; i < childNames.size(); ++i)
        element->AppendElement(childNames.at(i))
            ->AppendText(XmlEncodeEntities(i < childValues.size() ? childValues.at(i) : QString()));
    return element;
}

TXmlExportNode *TXmlExportDom::AddTextElement(
    const QString &name, const QString &value, TXmlExportNode *parent)
{
    TXmlExportNode *element
        = parent ? parent->AppendElement(name) : m_document->AppendElement(name);
    // The first of the two escapes: "a&b" is stored as "a&amp;b", and the writer turns that into
    // "a&amp;amp;b".
    element->AppendText(XmlEncodeEntities(value));
    return element;
}

QByteArray TXmlExportDom::ToBytes() const
{
    return TPrettyWriter(*this).Write(*m_document).toUtf8();
}

void TXmlExportDom::SaveToFile(const QString &fileName) const
{
    // The bytes are complete before the saving starts, so an error while building them cannot
    // touch the file.
    SaveFileOrRaise(fileName, ToBytes());
}

QString TXmlExportDom::GetXMLText() const
{
    const QByteArray bytes = ToBytes();
    QString text(bytes.size(), Qt::Uninitialized);
    // One character per byte, not per code point: an "ä" is the bytes C3 A4 and comes out as the
    // two characters "Ã¤".
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(Cp1252ByteToWide(static_cast<unsigned char>(bytes.at(i))));
    return text;
}
