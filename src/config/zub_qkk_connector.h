#pragma once

// The in-memory tree of one configuration file and its exact file format.
//
// A configuration file is UTF-8 XML without byte-order mark. It begins with the
// declaration <?xml version="1.0" encoding="UTF-8"?>; every start tag follows a
// CR LF and has no indentation; an element's text follows its start tag
// directly, then its children, then (only when it has children) CR LF and the
// end tag. Elements without content are written as start and end tag. The
// file ends with the root's end tag.
//
// A key path is a list of element names separated by "\" below the root; the
// empty key is the root itself. Names match exactly; of several siblings with
// one name, the first is the one read and written.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class QXmlStreamReader;

class TQKKNodeElement
{
public:
    using Attribute = std::pair<QString, QString>;

    explicit TQKKNodeElement(const QString &name, TQKKNodeElement *parent = nullptr);
    ~TQKKNodeElement();
    TQKKNodeElement(const TQKKNodeElement &) = delete;
    TQKKNodeElement &operator=(const TQKKNodeElement &) = delete;

    const QString &Name() const { return m_name; }
    void SetName(const QString &name);
    TQKKNodeElement *Parent() const { return m_parent; }

    const QString &Text() const { return m_text; }
    void SetText(const QString &text);
    void AppendText(QStringView text);

    // Attributes, in the order in which they were first set.
    const QList<Attribute> &Attributes() const { return m_attributes; }
    const QString *FindAttribute(QStringView name) const;
    // Returns true when the attribute was missing or had another value.
    bool SetAttribute(const QString &name, const QString &value);
    bool RemoveAttribute(QStringView name);

    const std::vector<std::unique_ptr<TQKKNodeElement>> &Children() const { return m_children; }
    // The first child of that name, or nullptr. A node with many children
    // answers from an index of their names, built at the first question and
    // kept in step with every change of the children.
    TQKKNodeElement *FindChild(QStringView name) const;
    TQKKNodeElement *AddChild(const QString &name);
    void RemoveChild(const TQKKNodeElement *child);
    void RemoveChildren();

    // Empties attributes, text and children; the name stays.
    void Clear();

    // Nodes with fewer children are searched one by one.
    static constexpr size_t IndexedFrom = 8;

    // Count the changes of every tree. StructureChanges counts those after
    // which a node may be found no more under a key path that led to it (a
    // child removed or renamed); ContentChanges counts those and every change
    // of a text as well (a tree read from a file included).
    static quint64 StructureChanges();
    static quint64 ContentChanges();

private:
    friend class TQKKConnector; // builds new trees without counting each step
    class ChildIndex;

    static void NoteStructureChange();
    static void NoteTextChange();

    QString m_name;
    QString m_text;
    TQKKNodeElement *m_parent = nullptr;
    QList<Attribute> m_attributes;
    std::vector<std::unique_ptr<TQKKNodeElement>> m_children;
    mutable std::unique_ptr<ChildIndex> m_index;
};

class TQKKConnector
{
public:
    TQKKConnector();
    ~TQKKConnector();

    TQKKNodeElement &Root() { return *m_root; }
    const TQKKNodeElement &Root() const { return *m_root; }

    // Empties the tree; the root is named "VANDREL".
    void Reset();

    // Builds the tree from the stream. On success the tree is replaced and true
    // returned; on a parse error the errors are appended to the list (one line
    // each) and the tree stays as it was.
    bool Parse(QIODevice *stream, QStringList &errors, const QString &fileName);

    // The same on bytes in memory.
    bool Parse(const QByteArray &data, QStringList &errors, const QString &fileName);

    // Writes the declaration and the tree in the file layout.
    void SaveToStream(QIODevice *stream) const;
    QByteArray SaveToBytes() const;
    // True when parsing what SaveToBytes writes gives this same tree, judged
    // conservatively: names of ASCII letters, digits, "_", "." and "-"; texts
    // and attribute values without control characters (which the writer and
    // the parser's line-end and white-space rules change), surrogates or
    // non-characters; no text beside children and no text of blanks only.
    // False means only that the tree must be read back to be sure.
    bool ParsesBackUnchanged() const;

    // Key path operations. A lookup never creates; SetText and SetAttribute
    // create missing elements as last children. Creating an element with an
    // empty name raises "Leere Tagnamen sind nicht zulässig".
    TQKKNodeElement *FindNode(const QString &key) const;
    // Returns the node and whether it (or one above it) was created.
    TQKKNodeElement *FindOrCreateNode(const QString &key, bool *created = nullptr);
    QString GetText(const QString &key, const QString &defaultText) const;
    bool SetText(const QString &key, const QString &text);
    bool GetAttribute(const QString &key, const QString &name, QString &value) const;
    bool SetAttribute(const QString &key, const QString &name, const QString &value);
    // Removes the element with its subtree; the root is emptied instead.
    // Returns true when something was removed.
    bool DeleteNode(const QString &key);
    bool DeleteAttribute(const QString &key, const QString &name);
    bool ClearText(const QString &key);
    QStringList GetChildNames(const QString &key) const;
    QList<TQKKNodeElement::Attribute> GetAttributes(const QString &key) const;
    // True when the root or an element on the path to the key (as far as it
    // exists) carries the attribute with exactly this value.
    bool HasAttributeOnPath(const QString &key, const QString &name, const QString &value) const;

private:
    bool ParseWith(QXmlStreamReader &reader, QStringList &errors, const QString &fileName);
    void ForgetPaths() const;

    std::unique_ptr<TQKKNodeElement> m_root;
    // The nodes found by their key paths, as long as no node has been removed
    // or renamed since (TQKKNodeElement::StructureChanges at m_pathsAt).
    mutable QHash<QString, TQKKNodeElement *> m_paths;
    mutable quint64 m_pathsAt = 0;
};

// The one escaping rule of the writer for element names, attribute values and
// element texts.
QByteArray QKKEscape(const QString &text);
// The same, appended to the bytes.
void AppendQKKEscaped(QByteArray &out, QStringView text);

// The end of a parse: the reader's error (its message with the file name, line
// and column) or a document without root element adds one line to the errors.
// True when neither happened.
bool QKKParseSucceeded(
    const QXmlStreamReader &reader, bool hasRoot, const QString &fileName, QStringList &errors);

// The path of a sub-key: key, "\" and name, or the bare name below the empty key.
QString QKKSubKeyPath(const QString &key, const QString &name);
