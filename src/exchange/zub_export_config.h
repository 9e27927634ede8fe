#pragma once

// Export configurations: the file syntax and, per exported table, the fields
// and the names of their columns. The base holds the column-naming mode all
// exports share; the any-table configuration exports whole tables; the
// assembly export's configuration answers which tables and folders it
// writes.

#include "exchange/zub_export_syntax.h"

#include "model/zub_parts_list_layout.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

class TZubConfig;
class TZubDataBaseField;

// How exported columns are named.
enum : quint8 {
    ExportNamesImport = 0, // the English captions of the import fields
    ExportNamesCaption = 1, // the English captions of the data dictionary
    ExportNamesDB = 2, // the physical field names
    ExportNamesUserDefined = 3, // the export names stored with the fields
    ExportNamesAliases = 4, // the English field aliases
};

class TZubExportConfigBase
{
public:
    virtual ~TZubExportConfigBase();

    // "ModeExportNames" below the path (default "DBNames"). The CSV family
    // knows "ImportNames", "DBNames", "UserDefined", "FieldAliases" and keeps
    // the mode for any other text; the XML family takes "UserDefined" and
    // "FieldAliases" and DBNames for every other text.
    void ReadModeExportNames(TZubConfig &config, const QString &path);
    // Mode 1 and unknown modes are written as an empty text.
    void WriteModeExportNames(TZubConfig &config, const QString &path) const;

    // The column name of a "TABLE.FIELD" column in the mode; the field name
    // when the mode gives none.
    static QString ExportCaption(TZubConfig &config, const TStuecklistenFeld &field, quint8 mode);
    // Every field of the table but blobs, each marked for export and named
    // by the mode.
    static void DefaultFieldsForTable(
        TZubConfig &config, const QString &table, TStuecklistenFelder &layout, quint8 mode);
    // The source's fields marked for export, copied, named by the mode.
    static void CopyExportFields(TZubConfig &config, const TStuecklistenFelder &source,
        TStuecklistenFelder &target, quint8 mode);

    static bool PricesExportable(TZubConfig &config);
    static bool DocumentationExportable(TZubConfig &config);

    quint8 ModeExportNames = ExportNamesImport;
    TZubExportFileSyntax *Syntax() const { return m_syntax.get(); }
    // Replaces the file syntax.
    void SetSyntax(std::unique_ptr<TZubExportFileSyntax> syntax) { m_syntax = std::move(syntax); }

protected:
    std::unique_ptr<TZubExportFileSyntax> m_syntax;
};

// Field layouts by table name.
class TListTableExportFelder
{
public:
    // The list takes the layout.
    void Add(const QString &table, std::unique_ptr<TStuecklistenFelder> layout);
    // nullptr outside the list.
    TStuecklistenFelder *Items(int index) const;
    int Count() const { return int(m_layouts.size()); }
    const QStringList &Tables() const { return m_tables; }
    void Clear();
    // Empties the layout; when the table is listed (any case), copies of
    // its fields. True when listed.
    bool FindForTable(const QString &table, TStuecklistenFelder &layout) const;

private:
    QStringList m_tables;
    std::vector<std::unique_ptr<TStuecklistenFelder>> m_layouts;
};

class TZubExportConfigAnyTableBase : public TZubExportConfigBase
{
public:
    TZubExportConfigAnyTableBase();

    // Every table of the data dictionary, in its order, with an empty layout.
    void InitTables(TZubConfig &config);
    // The listed fields marked for export (named by the mode), or every
    // field of the table when the list holds none for it.
    void FieldsForTable(TZubConfig &config, const QString &table, TStuecklistenFelder &layout) const;

    TListTableExportFelder Tables;
    // Multilingual columns carry their language even for one language.
    bool AlwaysLanguageSuffix = false;
};

// Whole tables into one or several XML data files with a reference file.
class TZubExportConfigAnyTable : public TZubExportConfigAnyTableBase
{
public:
    TZubExportConfigAnyTable();
    // nullptr once another syntax replaced the XML one.
    TZubExportFileSyntaxXML *XmlSyntax() const;
};

// What the assembly export writes, by two flag bytes, and its KATALOG and
// MAT layouts.
class TZubExportConfigAssembly : public TZubExportConfigBase
{
public:
    bool ExportKatalog() const { return Flags1 & 0x01; }
    bool ExportMat() const { return Flags1 & 0x02; }
    bool ExportImages() const { return Flags1 & 0x04; }
    bool ExportPool() const { return Flags1 & 0x08; }
    bool ExportPoolFiles() const { return Flags1 & 0x10; }
    bool ExportDokulink() const { return Flags1 & 0x20; }
    bool ExportLinks() const { return Flags1 & 0x40; }
    bool ExportHotspotFiles() const { return Flags1 & 0x80; }
    bool ExportDoku() const { return Flags2 & 0x01; }
    bool ExportEnumIcons() const { return Flags2 & 0x02; }
    bool ExportIcons() const { return Flags2 & 0x04; }

    // KATALOG and MAT from their layouts (the fields marked for export);
    // every other table, or an empty result, all fields of the table.
    void FieldsForTable(TZubConfig &config, const QString &table, TStuecklistenFelder &layout) const;

    quint8 Flags1 = 0;
    quint8 Flags2 = 0;
    // The parts of an exported drawing's file name: 1 the base name of
    // P_IMAGES, 2 P_VER, 4 P_SPRACH, 8 P_USAGE; 0 counts as 1.
    quint8 DrawingNameParts = 0;
    // The format drawing files are converted into; empty keeps their own.
    QString DrawingTargetFormat;
    // The POOL column that names the exported file.
    QString DrawingFileColumn = QStringLiteral("P_DATA_FILE");
    // Exported link rows name the file in L_IMAGES.
    bool LinksNameFile = false;

    // --- what the assembly export writes besides the flag bytes
    // The export file's base name of the table (the table name by default).
    QString FileBaseName(const QString &table) const;
    QMap<QString, QString> FileBaseNames;
    // The languages of multilingual columns, drawings and document links;
    // empty: the catalogue's.
    QStringList Languages;
    bool AlwaysLanguageSuffix = false;
    bool MultiLangLast = false;
    bool ExportBooleanEnumLinks = false;
    // KATALOG and MAT written as one line of the KATALOG file.
    bool KatalogWithMaterial = false;
    bool ExportPrices = false;
    bool ExportNotes = false;
    bool MaterialNotes = false;
    bool MaterialPrices = false;
    // Leaves the prices of materials out even when MaterialPrices is on.
    bool NoMaterialPrices = false;
    bool LimitPriceCurrency = false;
    QString PriceCurrency;
    QString PriceKey;
    // The column that lists an assembly's drawings in its parts-list rows
    // (empty: none) and in the rows naming it as a sub-assembly.
    QString DrawingListColumn;
    QString SubAssemblyDrawingListColumn;
    // The column of IMAGES that lists the files of a drawing (empty: none).
    QString ImagesDrawingListColumn;
    // -1: the whole structure; 0: the head row only; n: n levels.
    int MaxDepth = -1;
    // An assembly met again is walked again.
    bool WalkAgain = false;
    // A row is written before its children.
    bool ParentsFirst = false;
    TStuecklistenFelder KatalogFields;
    TStuecklistenFelder MatFields;
};
