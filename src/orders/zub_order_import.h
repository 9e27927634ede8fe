#pragma once

// Reading an order file back into the basket: the older order XML (read as a
// configuration XML file) and the schema-conform order XML. The file is
// checked (well-formed, no document type declaration, a known format, for
// the older format the database version), then its lines go into a new
// order list (with an order header from the file) or into the current one.
// CSV order files are not imported.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TSimpleSB;
class TZubConfig;
class TZubConfigXML;
class TZubDbs;
class TZubRecord;

// Formats of an order file.
enum : int { OrderFileUnknown = 0, OrderFileZQ5 = 1, OrderFileSchema = 2 };

// An XML document read without document type declarations or external
// entities. Element texts are entity-decoded once more (the writers encode
// values before the serializer escapes them); attribute values are taken as
// the parser gives them.
class TXmlImportDom
{
public:
    struct TElement {
        QString Name;
        QList<QPair<QString, QString>> Attributes;
        QString Text;
        std::vector<std::unique_ptr<TElement>> Children;
    };

    // Skips a UTF-8 byte-order mark; a text without "<?xml" in its first 40
    // bytes leaves the document as it was. A parse error or a document type
    // declaration raises QKException.
    void LoadFromFile(const QString &fileName);
    // The same for bytes already read.
    void LoadFromBytes(const QByteArray &bytes);

    const TElement *DocumentElement() const { return m_root.get(); }
    static bool HasAttribute(const TElement *element, const QString &name);
    static const TElement *Child(const TElement *element, const QString &name);
    static bool HasChild(const TElement *element, const QString &name)
    {
        return Child(element, name) != nullptr;
    }
    static QString GetAttribute(const TElement *element, const QString &name);
    static QString GetText(const TElement *element);
    // The default, or the decoded text of the first child of that name.
    static QString ChildText(
        const TElement *element, const QString &name, const QString &defaultValue = QString());

private:
    std::unique_ptr<TElement> m_root;
};

class TOrderImporterZQ5
{
public:
    // The header (with writeHeader; the record id is then the new order
    // list's) and the items of the file into the basket; saved at the end.
    static bool Import(TZubDbs &database, QString &recordId, bool writeHeader, bool clearLines,
        TZubConfigXML &source, TSimpleSB &basket, const QString &user);
};

class TOrderImporterSchema
{
public:
    // False when the file lacks a required part (nothing is changed then).
    static bool Import(TZubDbs &database, QString &recordId, bool writeHeader, bool clearLines,
        const TXmlImportDom &source, TSimpleSB &basket, const QString &user);
    // The "field" rows of the element: table and field (names, not aliases),
    // value, assembly flag ("true"/"false").
    struct TFieldRow {
        QString Table, Field, Value, Assembly;
    };
    static QList<TFieldRow> ReadFieldList(
        TZubConfig &config, const TXmlImportDom::TElement *element);
};

class TQKLoadOrderXml
{
public:
    explicit TQKLoadOrderXml(TZubDbs &database);
    ~TQKLoadOrderXml();

    // True when the file exists and is well-formed XML of a known format and
    // a matching database version; then FileName is set. Every failure is
    // shown to the user.
    bool SelectFile(const QString &fileName);
    bool CheckWellFormed(const QString &fileName);
    int DetectFormat(const QString &fileName);
    bool CheckFormat(const QString &fileName);
    bool CheckVersion();
    bool CheckDatabaseVersion();

    // The file into the basket: a new order list when there is no current
    // one or the user asks for it, else the current list. False when
    // cancelled or failed (the failure shown); RecordId then names the list.
    bool Import(TSimpleSB &basket);

    // Asks whether the lines go into a new order list (mrNo), the current
    // one (mrYes) or nowhere (mrCancel). Without an answer, nowhere.
    std::function<int()> AskTarget;

    QString User;
    QString CurrentRecordId;
    int RecordId = 0;
    QString FileName;
    int Format = OrderFileUnknown;

private:
    TZubConfigXML &Source();

    TZubDbs &m_database;
    std::unique_ptr<TZubConfigXML> m_source;
};
