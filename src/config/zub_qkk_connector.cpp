#include "config/zub_qkk_connector.h"

#include "config/zub_config_values.h"
#include "foundation/core/zub_exception.h"

#include <QBuffer>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

QString RootName()
{
    return u"VANDREL"_s;
}

// Final form of an element's text once the element ends: trailing LFs that do
// not follow a CR go, leading LFs go, and when an LF is left every line break
// becomes CR LF.
void NormalizeText(TQKKNodeElement &node)
{
    QString text = node.Text();
    if (text.isEmpty())
        return;
    while (zubconfig::ChopLoneTrailingLf(text)) { }
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading) == u'\n')
        ++leading;
    text.remove(0, leading);
    if (text.contains(u'\n')) {
        text.remove(u'\r');
        text.replace(u'\n', u"\r\n"_s);
    }
    node.SetText(text);
}

void WriteNode(const TQKKNodeElement &node, QByteArray &out)
{
    out += "\r\n<";
    out += QKKEscape(node.Name());
    for (const TQKKNodeElement::Attribute &attribute : node.Attributes()) {
        out += ' ';
        out += attribute.first.toUtf8();
        out += "=\"";
        out += QKKEscape(attribute.second);
        out += '"';
    }
    out += '>';
    out += QKKEscape(node.Text());
    for (const auto &child : node.Children())
        WriteNode(*child, out);
    if (!node.Children().empty())
        out += "\r\n";
    out += "</";
    out += QKKEscape(node.Name());
    out += '>';
}

// Splits off the next name of a key path; false when nothing is left.
bool NextName(QStringView &rest, QStringView &name)
{
    if (rest.isEmpty())
        return false;
    const qsizetype pos = rest.indexOf(u'\\');
    if (pos < 0) {
        name = rest;
        rest = {};
    } else {
        name = rest.left(pos);
        rest = rest.mid(pos + 1);
    }
    return true;
}

} // namespace

// --- TQKKNodeElement --------------------------------------------------------

TQKKNodeElement::TQKKNodeElement(const QString &name, TQKKNodeElement *parent)
    : m_name(name)
    , m_parent(parent)
{
}

TQKKNodeElement::~TQKKNodeElement() = default;

const QString *TQKKNodeElement::FindAttribute(QStringView name) const
{
    for (const Attribute &attribute : m_attributes) {
        if (attribute.first == name)
            return &attribute.second;
    }
    return nullptr;
}

bool TQKKNodeElement::SetAttribute(const QString &name, const QString &value)
{
    for (Attribute &attribute : m_attributes) {
        if (attribute.first == name) {
            if (attribute.second == value)
                return false;
            attribute.second = value;
            return true;
        }
    }
    m_attributes.append({ name, value });
    return true;
}

bool TQKKNodeElement::RemoveAttribute(QStringView name)
{
    for (qsizetype i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes.at(i).first == name) {
            m_attributes.removeAt(i);
            return true;
        }
    }
    return false;
}

TQKKNodeElement *TQKKNodeElement::FindChild(QStringView name) const
{
    for (const auto &child : m_children) {
        if (child->Name() == name)
            return child.get();
    }
    return nullptr;
}

TQKKNodeElement *TQKKNodeElement::AddChild(const QString &name)
{
    m_children.push_back(std::make_unique<TQKKNodeElement>(name, this));
    return m_children.back().get();
}

void TQKKNodeElement::RemoveChild(const TQKKNodeElement *child)
{
    const auto it = std::find_if(
        m_children.begin(), m_children.end(), [child](const auto &c) { return c.get() == child; });
    if (it != m_children.end())
        m_children.erase(it);
}

void TQKKNodeElement::RemoveChildren()
{
    m_children.clear();
}

void TQKKNodeElement::Clear()
{
    m_attributes.clear();
    m_text.clear();
    m_children.clear();
}

// --- TQKKConnector ----------------------------------------------------------

TQKKConnector::TQKKConnector()
    : m_root(std::make_unique<TQKKNodeElement>(RootName()))
{
}

TQKKConnector::~TQKKConnector() = default;

void TQKKConnector::Reset()
{
    m_root->Clear();
    m_root->SetName(RootName());
}

bool TQKKConnector::Parse(QIODevice *stream, QStringList &errors, const QString &fileName)
{
    std::unique_ptr<TQKKNodeElement> root;
    TQKKNodeElement *current = nullptr;

    QXmlStreamReader reader(stream);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = reader.qualifiedName().toString();
            if (!current) {
                root = std::make_unique<TQKKNodeElement>(name);
                current = root.get();
            } else {
                current = current->AddChild(name);
            }
            // Attribute values come decoded from the parser and are kept as
            // they are.
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                current->SetAttribute(
                    attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        }
        case QXmlStreamReader::Characters:
            // Character data and the predefined entities; white space alone is
            // skipped while the element has no text yet.
            if (current && !(reader.isWhitespace() && current->Text().isEmpty()))
                current->AppendText(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            if (current) {
                NormalizeText(*current);
                current = current->Parent();
            }
            break;
        default:
            // Comments, processing instructions, the document type and
            // unresolved entity references are not kept.
            break;
        }
    }
    if (!QKKParseSucceeded(reader, root != nullptr, fileName, errors))
        return false;
    m_root = std::move(root);
    return true;
}

QByteArray TQKKConnector::SaveToBytes() const
{
    QByteArray out;
    out.reserve(0x40000);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    WriteNode(*m_root, out);
    return out;
}

void TQKKConnector::SaveToStream(QIODevice *stream) const
{
    const QByteArray data = SaveToBytes();
    if (stream->write(data) != data.size())
        throw QKException(stream->errorString());
}

TQKKNodeElement *TQKKConnector::FindNode(const QString &key) const
{
    TQKKNodeElement *node = m_root.get();
    QStringView rest(key);
    QStringView name;
    while (NextName(rest, name)) {
        node = node->FindChild(name);
        if (!node)
            return nullptr;
    }
    return node;
}

TQKKNodeElement *TQKKConnector::FindOrCreateNode(const QString &key, bool *created)
{
    if (created)
        *created = false;
    TQKKNodeElement *node = m_root.get();
    QStringView rest(key);
    QStringView name;
    while (NextName(rest, name)) {
        TQKKNodeElement *child = node->FindChild(name);
        if (!child) {
            if (name.isEmpty())
                throw QKException(u"Leere Tagnamen sind nicht zulässig"_s);
            child = node->AddChild(name.toString());
            if (created)
                *created = true;
        }
        node = child;
    }
    return node;
}

QString TQKKConnector::GetText(const QString &key, const QString &defaultText) const
{
    const TQKKNodeElement *node = FindNode(key);
    return node ? node->Text() : defaultText;
}

bool TQKKConnector::SetText(const QString &key, const QString &text)
{
    bool created = false;
    TQKKNodeElement *node = FindOrCreateNode(key, &created);
    if (node->Text() == text)
        return created;
    node->SetText(text);
    return true;
}

bool TQKKConnector::GetAttribute(const QString &key, const QString &name, QString &value) const
{
    const TQKKNodeElement *node = FindNode(key);
    const QString *found = node ? node->FindAttribute(name) : nullptr;
    if (!found)
        return false;
    value = *found;
    return true;
}

bool TQKKConnector::SetAttribute(const QString &key, const QString &name, const QString &value)
{
    bool created = false;
    TQKKNodeElement *node = FindOrCreateNode(key, &created);
    return node->SetAttribute(name, value) || created;
}

bool TQKKConnector::DeleteNode(const QString &key)
{
    TQKKNodeElement *node = FindNode(key);
    if (!node)
        return false;
    if (TQKKNodeElement *parent = node->Parent()) {
        parent->RemoveChild(node);
        return true;
    }
    const bool hadContent
        = !node->Attributes().isEmpty() || !node->Text().isEmpty() || !node->Children().empty();
    node->Clear();
    return hadContent;
}

bool TQKKConnector::DeleteAttribute(const QString &key, const QString &name)
{
    TQKKNodeElement *node = FindNode(key);
    return node && node->RemoveAttribute(name);
}

bool TQKKConnector::ClearText(const QString &key)
{
    TQKKNodeElement *node = FindNode(key);
    if (!node || node->Text().isEmpty())
        return false;
    node->SetText(QString());
    return true;
}

QStringList TQKKConnector::GetChildNames(const QString &key) const
{
    QStringList names;
    if (const TQKKNodeElement *node = FindNode(key)) {
        for (const auto &child : node->Children())
            names.append(child->Name());
    }
    return names;
}

QList<TQKKNodeElement::Attribute> TQKKConnector::GetAttributes(const QString &key) const
{
    const TQKKNodeElement *node = FindNode(key);
    return node ? node->Attributes() : QList<TQKKNodeElement::Attribute>();
}

bool TQKKConnector::HasAttributeOnPath(
    const QString &key, const QString &name, const QString &value) const
{
    const TQKKNodeElement *node = m_root.get();
    QStringView rest(key);
    QStringView next;
    while (node) {
        const QString *found = node->FindAttribute(name);
        if (found && *found == value)
            return true;
        if (!NextName(rest, next))
            break;
        node = node->FindChild(next);
    }
    return false;
}

// --- escaping ---------------------------------------------------------------

QByteArray QKKEscape(const QString &text)
{
    bool markup = false; // above 127 or one of ' " & < >
    bool lineBreaks = false; // TAB, LF, CR
    bool controls = false; // any other character below 32
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c > 127 || c == u'\'' || c == u'"' || c == u'&' || c == u'<' || c == u'>')
            markup = true;
        else if (c == u'\t' || c == u'\n' || c == u'\r')
            lineBreaks = true;
        else if (c < 32)
            controls = true;
    }
    QByteArray out;
    if (markup) {
        QString escaped = text;
        escaped.replace(u'&', u"&amp;"_s);
        escaped.replace(u'"', u"&quot;"_s);
        escaped.replace(u'\'', u"&apos;"_s);
        escaped.replace(u'<', u"&lt;"_s);
        escaped.replace(u'>', u"&gt;"_s);
        out = escaped.toUtf8();
    } else {
        out = text.toLatin1();
    }
    if (lineBreaks) {
        out.replace("\n", "&#x0A;");
        out.replace("\r", "&#x0D;");
    }
    if (controls) {
        for (char &byte : out) {
            if (static_cast<unsigned char>(byte) < 32)
                byte = ' ';
        }
    }
    return out;
}

bool QKKParseSucceeded(
    const QXmlStreamReader &reader, bool hasRoot, const QString &fileName, QStringList &errors)
{
    if (reader.hasError()) {
        errors.append(u"%1 (%2, %3:%4)"_s.arg(reader.errorString(), fileName)
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber()));
        return false;
    }
    if (!hasRoot) {
        errors.append(u"%1: kein Wurzelelement"_s.arg(fileName));
        return false;
    }
    return true;
}

QString QKKSubKeyPath(const QString &key, const QString &name)
{
    return key.isEmpty() ? name : key + u'\\' + name;
}
