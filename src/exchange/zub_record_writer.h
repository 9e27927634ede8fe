#pragma once

// Record-to-file writers: catalogue rows of one table become the lines of
// one export file (CSV or XML, as the file syntax says). A writer chooses and
// orders the columns by the configured field list, names them, spreads
// multilingual texts over one column per language, formats dates, joins
// array values, skips rows it wrote before, and moves binary parts
// (drawings, icons, enumeration pictures, documents, note attachments) out
// of the database into side files whose names stand in columns ending in
// _FILE. One subclass per exported table; the notes export uses the NOTIZ
// writer, the assembly export all of them.

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFileExporter;
class TZubDataBaseDescription;
class TZubDbs;
class TZubExportFileSyntax;
class TRecordToFileWriterIcons;
class TRecordToFileWriterEnumLinks;

class TRecordToFileWriter
{
public:
    // May refuse a row by clearing accept.
    using TRecordFilter
        = std::function<void(const QString &table, const TZubRecord &row, bool &accept)>;
    // May change the row before it is written.
    using TPrepareRecordEvent = std::function<void(const QString &table, TZubRecord &row)>;
    // May change the name of a column.
    using TFieldNameEvent
        = std::function<void(TRecordToFileWriter &writer, const TZubDataBaseDescription &dictionary,
            QString &columnName, const QString &field, const QString &table)>;
    // An error or warning with the key fields' values and names of the row
    // (either list may be empty).
    using TProblemEvent = std::function<void(TRecordToFileWriter &sender, const QString &text,
        const QStringList &values, const QStringList &names)>;

    // The exporter comes from the syntax: XML or CSV; any other syntax
    // raises "File Format is not supported.". Neither the database nor the
    // syntax is owned; both must outlive the writer.
    TRecordToFileWriter(TZubDbs &database, const TZubExportFileSyntax &syntax);
    virtual ~TRecordToFileWriter();
    TRecordToFileWriter(const TRecordToFileWriter &) = delete;
    TRecordToFileWriter &operator=(const TRecordToFileWriter &) = delete;

    virtual void SetMultiLangLast(bool on) { m_multiLangLast = on; }
    // Passed to the exporter and to the icon and enumeration writers; side
    // files are enciphered with it.
    virtual void SetPassword(const QString &password);
    virtual void SetLanguages(const QStringList &languages) { m_languages = languages; }
    virtual void SetAlwaysLanguageSuffix(bool on) { m_alwaysLanguageSuffix = on; }
    virtual void SetRecordFilter(TRecordFilter filter) { m_recordFilter = std::move(filter); }
    virtual void SetOnPrepareRecord(TPrepareRecordEvent event)
    {
        m_onPrepareRecord = std::move(event);
    }
    virtual void SetOnFieldName(TFieldNameEvent event) { m_onFieldName = std::move(event); }
    // Removes every field of the row whose dictionary type is Blob.
    virtual void RemoveBlobFields(const QString &table, TZubRecord &row);
    // Starts a new file: LineCount back to 0, the exporter opened on it.
    virtual void Open(const QString &fileName);
    // Prepares the row and writes it as one line; nothing when the record
    // filter refuses it.
    virtual void WriteRecord(const QString &table, const TZubRecord &row);
    // Closes the exporter, which enciphers the file when a password is set.
    virtual void Close();

    // Copies the columns.
    void SetExportFields(const TStuecklistenFelder &fields);
    void SetIcons(TRecordToFileWriterIcons *icons) { m_icons = icons; }
    void SetEnumLinks(TRecordToFileWriterEnumLinks *enumLinks) { m_enumLinks = enumLinks; }
    void SetWriteEmptyPart(bool on);
    void SetExportBooleanEnumLinks(bool on) { m_exportBooleanEnumLinks = on; }

    int LineCount() const { return m_lineCount; }
    const TStuecklistenFelder &ExportFields() const { return m_exportFields; }
    TFileExporter &Exporter() const { return *m_exporter; }
    TZubDbs &Database() const { return m_database; }
    // The writer's copy of the data dictionary.
    const TZubDataBaseDescription &Description() const { return *m_description; }
    const QString &Password() const { return m_password; }
    bool IsXML() const { return m_isXml; }
    // The languages of multilingual columns, upper case: Languages, else the
    // catalogue's DATABASE\LANGUAGES.
    QStringList WantedLanguages() const;

    TProblemEvent OnError;
    TProblemEvent OnWarning;

    // The syntax's date formats and header line setting.
    QString DateFormat;
    QString StampFormat;
    bool WithHeaderLine = false;

protected:
    // Writes the row when its key (the values of the fields, joined by TAB)
    // is new and remembers the key. True when it was written.
    bool WriteOnce(const QString &table, const TZubRecord &row, const QStringList &keyFields);
    // True when the key was not written before; it counts as written now.
    bool MarkWritten(const QString &key);
    bool IsWritten(const QString &key) const { return m_written.contains(key); }

    // The row made ready for the exporter: false when the record filter
    // refuses it. fields overrides the writer's column list.
    bool PrepareRow(const QString &table, const TZubRecord &row, const TStuecklistenFelder &fields,
        QStringList &names, QStringList &values);
    // The header line before the first line, then the line itself.
    void WriteLineOut(const QStringList &names, const QStringList &values);

    void ReportError(
        const QString &text, const QStringList &values = {}, const QStringList &names = {});
    void ReportWarning(const QString &text, const QStringList &values, const QStringList &names);

    TZubDbs &m_database;

private:
    void OrderColumns(const QString &table, TZubRecord &row, const TStuecklistenFelder &fields);
    QString BaseName(
        const QString &table, const QString &field, const TStuecklistenFelder &fields) const;

    std::unique_ptr<TFileExporter> m_exporter;
    std::unique_ptr<TZubDataBaseDescription> m_description;
    TStuecklistenFelder m_exportFields;
    QStringList m_languages;
    QSet<QString> m_written;
    QSet<QString> m_enumFieldsRead;
    QString m_password;
    QString m_separator;
    TRecordFilter m_recordFilter;
    TPrepareRecordEvent m_onPrepareRecord;
    TFieldNameEvent m_onFieldName;
    TRecordToFileWriterIcons *m_icons = nullptr;
    TRecordToFileWriterEnumLinks *m_enumLinks = nullptr;
    int m_lineCount = 0;
    bool m_isXml = false;
    bool m_multiLangLast = false;
    bool m_alwaysLanguageSuffix = false;
    bool m_exportBooleanEnumLinks = false;
};

// --- one writer per table -----------------------------------------------------------

class TRecordToFileWriterMat : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    // Once per M_MATNR and M_VER.
    void WriteMaterial(const TZubRecord &row);
};

class TRecordToFileWriterKat : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    void WriteKatalog(const TZubRecord &row);
    // The KATALOG row (this writer's columns) and the MAT row (the material
    // columns) as one line.
    void WriteKatalogWithMaterial(const TZubRecord &katalog, const TZubRecord &material);
    void SetMaterialFields(const TStuecklistenFelder &fields);

private:
    TStuecklistenFelder m_materialFields;
};

class TRecordToFileWriterImages : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    void WriteImage(const TZubRecord &row);
};

class TRecordToFileWriterPool : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    // Without P_DATA, once per P_IMAGES, P_VER, P_SPRACH and P_USAGE.
    virtual void WritePool(const TZubRecord &row);
};

class TRecordToFileWriterIcons : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    // The icon's pictures as files into IconFolder and its ICONS row with
    // their names; once per name, nothing for an empty name.
    void WriteIcon(const QString &name);
    // Once per I_ICON.
    void WriteIconRecord(const TZubRecord &row);

    QString IconFolder;
};

class TRecordToFileWriterEnums : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    // Once per E_NAME and E_TOKEN, the picture as a file into IconFolder.
    void WriteEnum(const TZubRecord &row);
    // A row made here (no picture to move), once per E_NAME and E_TOKEN.
    void WriteEnumRow(const TZubRecord &row);

    QString IconFolder;
};

class TRecordToFileWriterEnumLinks : public TRecordToFileWriter
{
public:
    TRecordToFileWriterEnumLinks(TZubDbs &database, const TZubExportFileSyntax &syntax);
    ~TRecordToFileWriterEnumLinks() override;

    void SetPassword(const QString &password) override;
    // Once per E_FELD: the enumeration's ENUM rows, then the link row with
    // E_FELD split into E_FELDTable and E_FELD.
    void WriteEnumLink(const TZubRecord &row);
    // Once per TABLE.FIELD: the boolean enumerations (on the first call) and
    // a link of the field to the one its display kind shows.
    void WriteBooleanEnumLink(const QString &table, const QString &field);

    TRecordToFileWriterEnums &Enums() const { return *m_enums; }

private:
    void WriteBooleanEnums();

    std::unique_ptr<TRecordToFileWriterEnums> m_enums;
    bool m_booleanEnumsWritten = false;
};

class TRecordToFileWriterDoku : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    // Once per D_NR, D_VER and D_SPRACH.
    void WriteDoku(const TZubRecord &row);
    // The document file (with the files it refers to) copied below the
    // folder, D_FILE then naming the copy; web addresses stay as they are.
    void WriteDokuWithFile(const TZubRecord &row, const QString &documentFolder);
};

class TRecordToFileWriterDokulink : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    void WriteDokulink(const TZubRecord &row);
};

class TRecordToFileWriterLinks : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    // A scale above 0 and other than 1 multiplies the four coordinates,
    // rounded up to five-digit numbers.
    void WriteLink(const TZubRecord &row, double scale);
};

class TRecordToFileWriterPreise : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    void WritePreis(const TZubRecord &row);
};

class TRecordToFileWriterNotizen : public TRecordToFileWriter
{
public:
    using TRecordToFileWriter::TRecordToFileWriter;
    // Once per key: the attachment as a zip file of random name into
    // AttachmentFolder, named by N_ATTACH_FILE (empty without attachment).
    void WriteNote(const TZubRecord &row);

    QString AttachmentFolder;
};
