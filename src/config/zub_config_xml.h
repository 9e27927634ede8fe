#pragma once

// An XML file of the configuration format held as a DOM document. It offers
// the key-path operations of the fast configuration class on the document
// (typed values, attributes, sub-keys, batches, a periodic reload) and opens
// the document itself to callers: readers of hotspot, order and import files
// walk it, exporters write through it. The file may be zlib-compressed and
// enciphered with a password (the file cipher).
//
// Key paths: names separated by "\" ("/" counts as "\") below the root
// element, whatever the root is named; empty names are skipped. The first
// element of a name among its siblings is the one read and written. New
// names must be XML names: no blank, "<" or ">", beginning with a letter A-Z,
// a-z or "_".
//
// Differences to the fast class: no configuration lock; a reload only after
// the reload interval; every change outside a batch writes the whole file
// (a deletion then reads it again); a batch always writes at its end; a
// missing file is created as a three-line skeleton; a ".qkk" file is copied
// to ".~qkk" before every write; a read-only file is silently not written.

#include "config/zub_config_dom.h"
#include "config/zub_config_values.h"
#include "foundation/core/zub_exception.h"

#include <QDateTime>
#include <QDomAttr>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Raised when a file holds XML that cannot be parsed.
class EZubConfigXMLParseError : public QKException
{
public:
    using QKException::QKException;
};

class TZubConfigXML
{
public:
    static constexpr int DefaultReloadSeconds = 599;

    TZubConfigXML();
    // Ends an open batch with a save.
    ~TZubConfigXML();
    TZubConfigXML(const TZubConfigXML &) = delete;
    TZubConfigXML &operator=(const TZubConfigXML &) = delete;

    // Leaves a batch, binds the object to the file and loads it; a missing
    // file is first created as a skeleton with the current root name.
    void OpenFile(const QString &fileName);
    // Sets the root name for a new file; writes the skeleton (compressed and
    // enciphered as set) when the file does not exist.
    void CreateNew(const QString &rootName);
    // Loads the bound file, creating it first when it is missing.
    void Reload();
    // Loads the file into the document. A file that cannot be deciphered or
    // holds no "<?xml" in its first 40 bytes clears the loaded flag and keeps
    // the document. XML that cannot be parsed raises EZubConfigXMLParseError
    // (the document is kept, the loaded flag cleared).
    void LoadFile(const QString &fileName);
    // Writes the document (compressed and enciphered as set) unless the file
    // is read-only.
    void Save();

    // Nested batch: its start reloads the file; its end always saves.
    void BeginCaching();
    void EndCaching();
    bool InCaching() const { return m_cacheDepth > 0; }

    // Values. Outside raw mode a value is led by its type letter.
    QString ReadString(const QString &key, const QString &defaultValue);
    // False for an empty value or one of no known type; in raw mode type 0
    // and the whole text.
    bool ReadRawData(const QString &key, int &type, QString &text);
    // Raises "Unbekannter Typ in TZubConfigXML.WriteRawData" for a type other
    // than 0 to 3.
    void WriteRawData(const QString &key, int type, const QString &text);
    // Stores the text as the element's value, creating the element.
    void WriteRaw(const QString &key, const QString &text);

    void WriteString(const QString &key, const QString &value);
    int ReadInteger(const QString &key, int defaultValue);
    void WriteInteger(const QString &key, int value);
    bool ReadBool(const QString &key, bool defaultValue);
    void WriteBool(const QString &key, bool value);
    QStringList ReadStrings(const QString &key);
    void WriteStrings(const QString &key, const QStringList &values);

    // The names of the key's child elements in document order; the key equal
    // to the root name means the root.
    QStringList ReadSubKeys(const QString &key);
    // For each child element, the value of each of its text nodes without
    // the type letter.
    QStringList ReadSubKeyValues(const QString &key);
    // In a batch: creates the listed sub-keys that are missing (empty value)
    // and deletes the others.
    void WriteSubKeys(const QString &key, const QStringList &names);
    // Removes the element with its subtree and the line break before it; the
    // root element is emptied instead. Outside a batch the file is written
    // and read again.
    void DeleteKey(const QString &key);

    // The attribute's value as the document holds it; empty when missing.
    QString ReadAttribute(const QString &key, const QString &name);
    int ReadAttributeInteger(const QString &key, const QString &name, int defaultValue);
    // Stores the value without the characters XML cannot hold; the file
    // receives it escaped by EscapeAttributeValue.
    void WriteAttribute(const QString &key, const QString &name, const QString &value);
    // One line per attribute: name, "|", value.
    QStringList ReadAttributes(const QString &key);
    bool KeyExists(const QString &key);
    // Deletes the key's sub-keys here, then copies value, attributes and
    // sub-keys from the source.
    void CopyKeyFrom(TZubConfigXML &source, const QString &key);

    // The element of the key, or a null element; creates nothing.
    QDomElement FindElement(const QString &key);

    // The value of an attribute node: the text of its child nodes when it has
    // any, otherwise its value; one trailing LF that does not follow a CR goes.
    static QString GetAttrValue(const QDomAttr &attribute);
    static QString DecodeEntities(const QString &text) { return zubconfig::DecodeEntities(text); }
    static QString EscapeAttributeValue(const QString &text)
    {
        return zubconfig::EscapeAttributeValue(text);
    }

    // Whether the file cannot be written; a missing file counts as read-only.
    bool IsReadOnly() const;

    // The document as it would be written to the file, before compression.
    QByteArray DocumentBytes() const;

    QDomDocument &Document() { return m_document; }
    QDomElement RootElement() const { return m_document.documentElement(); }
    const QString &FileName() const { return m_fileName; }
    const QString &RootName() const { return m_rootName; }
    bool Loaded() const { return m_loaded; }
    bool ShowErrors() const { return m_showErrors; }
    void SetShowErrors(bool on) { m_showErrors = on; }
    const QString &Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    bool Compressed() const { return m_compressed; }
    void SetCompressed(bool on) { m_compressed = on; }
    bool RawMode() const { return m_rawMode; }
    void SetRawMode(bool on) { m_rawMode = on; }
    const QStringList &Errors() const { return m_errors; }
    qint64 ParseTimeMs() const { return m_parseTimeMs; }
    const QDateTime &LastLoad() const { return m_lastLoad; }
    // The longest time between two loads outside a batch; 599 seconds.
    void SetReloadInterval(qint64 milliseconds) { m_reloadIntervalMs = milliseconds; }

private:
    QStringList KeyNames(const QString &key) const;
    QDomElement Lookup(const QStringList &names);
    QDomElement FindOrCreate(const QString &key);
    void RemoveElement(QDomElement element);
    void CheckReload();
    QString ValueText(const QString &key);
    void WriteFileBytes(const QByteArray &plain) const;
    void CopyKeyRecursive(TZubConfigXML &source, const QString &key);
    void SaveOutsideBatch();

    QString m_fileName;
    QString m_rootName;
    QDomDocument m_document;
    QString m_doctype;
    zubconfig::TDomAttributeOrder m_attributeOrder;
    QStringList m_errors;
    bool m_showErrors = true;
    bool m_loaded = false;
    QString m_password;
    bool m_compressed = false;
    bool m_rawMode = false;
    QDateTime m_lastLoad;
    qint64 m_reloadIntervalMs = DefaultReloadSeconds * 1000LL;
    int m_cacheDepth = 0;
    qint64 m_parseTimeMs = 0;
    // The names and elements of the last path looked up; the first entry is
    // the root.
    std::vector<std::pair<QString, QDomElement>> m_pathCache;
};
