#include "config/zub_qkk_connector.h"

#include "config/zub_config_values.h"
#include "foundation/core/zub_exception.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cstring>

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
void NormalizeText(QString &text)
{
    if (text.isEmpty() || !text.contains(u'\n'))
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
}

void AppendUtf8(QByteArray &out, QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype at = out.size();
    out.resize(at + encoder.requiredSpace(text.size()));
    char *end = encoder.appendToBuffer(out.data() + at, text);
    out.truncate(end - out.constData());
}

void WriteNode(const TQKKNodeElement &node, QByteArray &out)
{
    out += "\r\n<";
    const qsizetype nameAt = out.size();
    AppendQKKEscaped(out, node.Name());
    const qsizetype nameSize = out.size() - nameAt;
    for (const TQKKNodeElement::Attribute &attribute : node.Attributes()) {
        out += ' ';
        AppendUtf8(out, attribute.first);
        out += "=\"";
        AppendQKKEscaped(out, attribute.second);
        out += '"';
    }
    out += '>';
    AppendQKKEscaped(out, node.Text());
    for (const auto &child : node.Children())
        WriteNode(*child, out);
    if (!node.Children().empty())
        out += "\r\n";
    out += "</";
    // The name as escaped for the start tag.
    const qsizetype at = out.size();
    out.resize(at + nameSize);
    std::memcpy(out.data() + at, out.constData() + nameAt, size_t(nameSize));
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

// The first child of each name, in an open table: a slot holds the hash of the
// name and the child, and a name is looked for from the slot of its hash on.
// The children themselves hold the names.
class TQKKNodeElement::ChildIndex
{
public:
    explicit ChildIndex(const std::vector<std::unique_ptr<TQKKNodeElement>> &children)
    {
        Resize(children.size());
        for (const auto &child : children)
            Add(child.get());
    }

    TQKKNodeElement *Find(QStringView name) const
    {
        const size_t hash = Hash(name);
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot &slot = m_slots[i];
            if (!slot.node)
                return nullptr;
            if (slot.hash == hash && slot.node->Name() == name)
                return slot.node;
        }
    }

    // Adds the child unless a child of its name is in the index already.
    void Add(TQKKNodeElement *child)
    {
        if (2 * (m_count + 1) > m_slots.size())
            Grow();
        const size_t hash = Hash(child->Name());
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot &slot = m_slots[i];
            if (!slot.node) {
                slot = Slot { hash, child };
                ++m_count;
                return;
            }
            if (slot.hash == hash && slot.node->Name() == child->Name())
                return;
        }
    }

    // The child leaves; `next` (another child of its name, or none) takes its
    // place when the child was the one in the index.
    void Remove(const TQKKNodeElement *child, TQKKNodeElement *next)
    {
        const size_t hash = Hash(child->Name());
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot &slot = m_slots[i];
            if (!slot.node)
                return;
            if (slot.node != child)
                continue;
            if (next)
                slot.node = next;
            else
                Erase(i);
            return;
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        TQKKNodeElement *node = nullptr;
    };

    // Four code units at a time, mixed by multiplication: names are short.
    static size_t Hash(QStringView name)
    {
        constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15ULL;
        const char16_t *p = name.utf16();
        qsizetype left = name.size();
        quint64 hash = quint64(left) * kMultiplier;
        while (left >= 4) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 29;
            p += 4;
            left -= 4;
        }
        if (left > 0) {
            quint64 word = 0;
            std::memcpy(&word, p, size_t(left) * sizeof(char16_t));
            hash = (hash ^ word) * kMultiplier;
        }
        return size_t(hash ^ (hash >> 32));
    }

    void Resize(size_t count)
    {
        size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        m_slots.assign(size, Slot());
        m_mask = size - 1;
        m_count = 0;
    }

    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        Resize(old.size());
        for (const Slot &slot : old) {
            if (slot.node)
                Place(slot);
        }
    }

    void Place(const Slot &entry)
    {
        size_t i = entry.hash & m_mask;
        while (m_slots[i].node)
            i = (i + 1) & m_mask;
        m_slots[i] = entry;
        ++m_count;
    }

    // Empties slot i and moves later entries of its run back, so that every
    // entry stays reachable from the slot of its hash.
    void Erase(size_t i)
    {
        for (size_t j = (i + 1) & m_mask; m_slots[j].node; j = (j + 1) & m_mask) {
            const size_t home = m_slots[j].hash & m_mask;
            // The entry may move to i when its home is not within (i, j].
            const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (!stays) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = Slot();
        --m_count;
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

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

namespace
{
std::atomic<quint64> g_structureChanges { 0 };
std::atomic<quint64> g_contentChanges { 0 };
} // namespace

quint64 TQKKNodeElement::StructureChanges()
{
    return g_structureChanges.load(std::memory_order_relaxed);
}

quint64 TQKKNodeElement::ContentChanges()
{
    return g_contentChanges.load(std::memory_order_relaxed);
}

void TQKKNodeElement::NoteStructureChange()
{
    g_structureChanges.fetch_add(1, std::memory_order_relaxed);
    g_contentChanges.fetch_add(1, std::memory_order_relaxed);
}

void TQKKNodeElement::NoteTextChange()
{
    g_contentChanges.fetch_add(1, std::memory_order_relaxed);
}

void TQKKNodeElement::SetText(const QString &text)
{
    m_text = text;
    NoteTextChange();
}

void TQKKNodeElement::AppendText(QStringView text)
{
    m_text += text;
    NoteTextChange();
}

void TQKKNodeElement::SetName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    NoteStructureChange();
    // Which sibling comes first under either name is found again when asked.
    if (m_parent)
        m_parent->m_index.reset();
}

TQKKNodeElement *TQKKNodeElement::FindChild(QStringView name) const
{
    if (m_children.size() < IndexedFrom) {
        for (const auto &child : m_children) {
            if (child->Name() == name)
                return child.get();
        }
        return nullptr;
    }
    if (!m_index)
        m_index = std::make_unique<ChildIndex>(m_children);
    return m_index->Find(name);
}

TQKKNodeElement *TQKKNodeElement::AddChild(const QString &name)
{
    m_children.push_back(std::make_unique<TQKKNodeElement>(name, this));
    TQKKNodeElement *child = m_children.back().get();
    // The new child is the last: it is found by its name only when it is the
    // first of that name.
    if (m_index)
        m_index->Add(child);
    return child;
}

void TQKKNodeElement::RemoveChild(const TQKKNodeElement *child)
{
    const auto it = std::find_if(
        m_children.begin(), m_children.end(), [child](const auto &c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    if (m_index) {
        // The next sibling of that name, if any, takes its place.
        const auto next = std::find_if(std::next(it), m_children.end(),
            [child](const auto &c) { return c->Name() == child->Name(); });
        m_index->Remove(child, next == m_children.end() ? nullptr : next->get());
    }
    m_children.erase(it);
    NoteStructureChange();
}

void TQKKNodeElement::RemoveChildren()
{
    m_index.reset();
    if (m_children.empty())
        return;
    m_children.clear();
    NoteStructureChange();
}

void TQKKNodeElement::Clear()
{
    m_attributes.clear();
    if (!m_text.isEmpty()) {
        m_text.clear();
        NoteTextChange();
    }
    RemoveChildren();
}

// --- TQKKConnector ----------------------------------------------------------

TQKKConnector::TQKKConnector()
    : m_root(std::make_unique<TQKKNodeElement>(RootName()))
{
}

TQKKConnector::~TQKKConnector() = default;

void TQKKConnector::ForgetPaths() const
{
    m_paths.clear();
    m_pathsAt = TQKKNodeElement::StructureChanges();
}

void TQKKConnector::Reset()
{
    m_root->Clear();
    m_root->SetName(RootName());
    ForgetPaths();
}

bool TQKKConnector::Parse(QIODevice *stream, QStringList &errors, const QString &fileName)
{
    QXmlStreamReader reader(stream);
    return ParseWith(reader, errors, fileName);
}

bool TQKKConnector::Parse(const QByteArray &data, QStringList &errors, const QString &fileName)
{
    QXmlStreamReader reader(data);
    return ParseWith(reader, errors, fileName);
}

bool TQKKConnector::ParseWith(
    QXmlStreamReader &reader, QStringList &errors, const QString &fileName)
{
    std::unique_ptr<TQKKNodeElement> root;
    TQKKNodeElement *current = nullptr;
    // Element and attribute names repeat: the nodes share one copy of each.
    QHash<QStringView, QString> names;
    const auto shared = [&names](QStringView name) {
        auto found = names.constFind(name);
        if (found == names.constEnd()) {
            const QString copy = name.toString();
            found = names.insert(QStringView(copy), copy);
        }
        return *found;
    };

    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = shared(reader.qualifiedName());
            if (!current) {
                root = std::make_unique<TQKKNodeElement>(name);
                current = root.get();
            } else {
                current = current->AddChild(name);
            }
            // Attribute values come decoded from the parser and are kept as
            // they are.
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                current->SetAttribute(
                    shared(attribute.qualifiedName()), attribute.value().toString());
            break;
        }
        case QXmlStreamReader::Characters:
            // Character data and the predefined entities; white space alone is
            // skipped while the element has no text yet.
            if (current && !(reader.isWhitespace() && current->m_text.isEmpty()))
                current->m_text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (current) {
                NormalizeText(current->m_text);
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
    TQKKNodeElement::NoteTextChange();
    ForgetPaths();
    return true;
}

namespace
{

bool IsPlainName(QStringView name)
{
    if (name.isEmpty())
        return false;
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (!letter(name.front().unicode()) && name.front() != u'_')
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!letter(u) && !(u >= u'0' && u <= u'9') && u != u'_' && u != u'.' && u != u'-')
            return false;
    }
    return true;
}

bool IsPlainText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0xD800 && u < 0xE000) || u >= 0xFFFE)
            return false;
    }
    return true;
}

bool NodeParsesBackUnchanged(const TQKKNodeElement &node)
{
    if (!IsPlainName(node.Name()) || !IsPlainText(node.Text()))
        return false;
    if (!node.Text().isEmpty()
        && (!node.Children().empty() || node.Text().count(u' ') == node.Text().size()))
        return false;
    for (const TQKKNodeElement::Attribute &attribute : node.Attributes())
        if (!IsPlainName(attribute.first) || !IsPlainText(attribute.second))
            return false;
    for (const auto &child : node.Children())
        if (!NodeParsesBackUnchanged(*child))
            return false;
    return true;
}

} // namespace

bool TQKKConnector::ParsesBackUnchanged() const
{
    return NodeParsesBackUnchanged(*m_root);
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
    if (m_pathsAt != TQKKNodeElement::StructureChanges())
        ForgetPaths();
    const auto known = m_paths.constFind(key);
    if (known != m_paths.cend())
        return *known;
    TQKKNodeElement *node = m_root.get();
    QStringView rest(key);
    QStringView name;
    while (NextName(rest, name)) {
        node = node->FindChild(name);
        if (!node)
            return nullptr;
    }
    // A node stays the first of its name when siblings are added, so only
    // removals and renames make a path lead elsewhere.
    constexpr qsizetype kMaxPaths = 200000;
    if (m_paths.size() >= kMaxPaths)
        m_paths.clear();
    m_paths.insert(key, node);
    return node;
}

TQKKNodeElement *TQKKConnector::FindOrCreateNode(const QString &key, bool *created)
{
    if (created)
        *created = false;
    if (TQKKNodeElement *found = FindNode(key))
        return found;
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
    QByteArray out;
    AppendQKKEscaped(out, text);
    return out;
}

void AppendQKKEscaped(QByteArray &out, QStringView text)
{
    // The rule: the markup characters ' " & < > become entities and the text
    // is UTF-8; LF and CR become character references; when the text holds
    // any other character below 32, that and TAB become blanks.
    if (text.isEmpty())
        return;
    const qsizetype start = out.size();
    // At most six bytes a character (an entity); UTF-8 needs at most three.
    out.resize(start + 6 * text.size());
    char *p = out.data() + start;
    bool tab = false;
    bool controls = false;
    const char16_t *c = text.utf16();
    const char16_t *end = c + text.size();
    const auto put = [&p](const char *entity, size_t size) {
        std::memcpy(p, entity, size);
        p += size;
    };
    while (c < end) {
        const char16_t ch = *c;
        if (ch >= 128) {
            const char16_t *run = c;
            while (c < end && *c >= 128)
                ++c;
            QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            p = encoder.appendToBuffer(p, QStringView(run, c));
            continue;
        }
        ++c;
        if (ch >= 32) {
            switch (ch) {
            case u'&':
                put("&amp;", 5);
                break;
            case u'"':
                put("&quot;", 6);
                break;
            case u'\'':
                put("&apos;", 6);
                break;
            case u'<':
                put("&lt;", 4);
                break;
            case u'>':
                put("&gt;", 4);
                break;
            default:
                *p++ = char(ch);
                break;
            }
        } else if (ch == u'\n') {
            put("&#x0A;", 6);
        } else if (ch == u'\r') {
            put("&#x0D;", 6);
        } else {
            if (ch == u'\t')
                tab = true;
            else
                controls = true;
            *p++ = controls ? ' ' : char(ch);
        }
    }
    out.truncate(p - out.constData());
    if (controls && tab) {
        // A TAB written before the first other control character.
        for (qsizetype i = start; i < out.size(); ++i) {
            if (out.at(i) == '\t')
                out[i] = ' ';
        }
    }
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
