#pragma once

// Export file syntaxes: how an export file is written (extension, date
// format, encoding; the XML tags, root attributes, data-file splitting and
// indentation, or the CSV delimiters and header line), stored in the project
// configuration below the key "FileSyntax" of the export configuration that
// owns the syntax. Also the captions of the import fields.

#include "foundation/containers/zub_2d_string_array.h"

#include <QString>

class TZubConfig;

// Character encodings of an export file.
enum : quint8 {
    ExportEncodingAscii = 1, // Windows-1252
    ExportEncodingUtf8 = 2,
    ExportEncodingUnicode = 3, // UTF-16
};

class TZubExportFileSyntax
{
public:
    virtual ~TZubExportFileSyntax();

    virtual QString ListOpen() const = 0;
    virtual QString ListSeparator() const;
    virtual QString ListClose() const = 0;
    virtual bool SupportsImportNames() const = 0;
    virtual bool IsXML() const = 0;
    virtual bool IsSchemaConform() const = 0;
    // The values below the key "FileSyntax" of the path.
    virtual void SaveToConfig(TZubConfig &config, const QString &path) const = 0;
    virtual void LoadFromConfig(TZubConfig &config, const QString &path) = 0;

    // "Ascii" 1, "Unicode" 3, every other text 2 (exact comparison).
    static quint8 EncodingFromName(const QString &name);
    // 2 "UTF8", 3 "Unicode", every other value "Ascii".
    static QString EncodingName(quint8 encoding);
    // The key the syntax is stored under.
    static QString SyntaxKey(const QString &path);

    QString DateTimeFormat = QStringLiteral("yyyy-mm-dd");
    // Fixed, never stored: date, a literal T, time.
    const QString XmlDateTimeFormat = QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss");
    QString Extension = QStringLiteral("UndefinedExtension");
    quint8 CharacterEncoding = 0;
    quint8 Compatibility = 0; // 1: the format of version 4.1

protected:
    TZubExportFileSyntax() = default;
};

class TZubExportFileSyntaxXML : public TZubExportFileSyntax
{
public:
    TZubExportFileSyntaxXML();

    QString ListOpen() const override { return QString(); }
    QString ListClose() const override { return QString(); }
    bool SupportsImportNames() const override { return false; }
    bool IsXML() const override { return true; }
    bool IsSchemaConform() const override { return SchemaConform; }
    void SaveToConfig(TZubConfig &config, const QString &path) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;

    void AddRootAttribute(const QString &name, const QString &value);
    void AddRootAttributeReferenceFile(const QString &name, const QString &value);
    // SchemaConform, and ValuesInInternalFormat the opposite.
    void SetSchemaConform(bool schemaConform);

    bool FieldsAsAttributes = true;
    bool MultipleFiles = true;
    int MaxRecordsPerDataFile = 10000;
    QString RootTag = QStringLiteral("VANDREL");
    QString RecordTag = QStringLiteral("Record");
    // Name in column 0, value in column 1.
    T2DStringArray RootAttributes;
    QString RootTagReferenceFile = QStringLiteral("VANDREL");
    QString RecordTagReferenceFile = QStringLiteral("File");
    T2DStringArray RootAttributesReferenceFile;
    bool ValuesInInternalFormat = false;
    int Indent = 2;
    bool SchemaConform = false;
};

class TZubExportFileSyntaxCSV : public TZubExportFileSyntax
{
public:
    TZubExportFileSyntaxCSV();

    QString ListOpen() const override { return QStringLiteral("<"); }
    QString ListClose() const override { return QStringLiteral(">"); }
    bool SupportsImportNames() const override { return true; }
    bool IsXML() const override { return false; }
    bool IsSchemaConform() const override { return false; }
    void SaveToConfig(TZubConfig &config, const QString &path) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    // The encoding when the configuration names none.
    virtual quint8 DefaultEncoding() const { return ExportEncodingAscii; }

    QString ColumnDelimiter = QStringLiteral("\t");
    QString ArrayDelimiter;
    bool WithHeaderLine = false;
    bool ExportPlainCSV = false;
};

class TZubExportFileSyntaxOrderXML : public TZubExportFileSyntaxXML
{
public:
    TZubExportFileSyntaxOrderXML();
    void SaveToConfig(TZubConfig &config, const QString &path) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;

    QString OrderFileName = QStringLiteral("Order");
    bool OrderFileNameAsGuid = false;
};

// The schema-conform order XML: other defaults only.
class TZubExportFileSyntaxOrderXMLSchema : public TZubExportFileSyntaxOrderXML
{
public:
    TZubExportFileSyntaxOrderXMLSchema();
};

class TZubExportFileSyntaxOrderCSV : public TZubExportFileSyntaxCSV
{
public:
    TZubExportFileSyntaxOrderCSV();
    void SaveToConfig(TZubConfig &config, const QString &path) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;

    QString OrderFileName = QStringLiteral("Order");
    bool OrderFileNameAsGuid = false;
};

// The address of the order schema named in schema-conform order files.
extern const char *const OrderSchemaLocation;

// The caption of an import field (table and field compared exactly),
// translated into the language; empty when the table has none for it.
QString FieldImportCaption(const QString &table, const QString &field, const QString &language);
