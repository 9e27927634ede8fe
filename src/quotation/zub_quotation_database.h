#pragma once

// The quotation database: its project file (".zqo", the catalogue's XML
// format) and its database object, the kind description of a separate
// database beside the catalogue, and the alignment of the quotation data
// dictionary with the catalogue's: the quotation fields that hold catalogue
// keys must be at least as long as the catalogue's fields, class by class.

#include "orders/zub_order_database.h"

#include "catalogue/zub_dbs_exe.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <memory>

class TZubDataBaseDescription;

// The configuration of the quotation project file. Its built-in data
// dictionary is the quotation schema of the file's database version; its
// interface language is always the catalogue configuration's.
class TOrderZubConfig : public TZubOrderConfig
{
    Q_OBJECT

public:
    explicit TOrderZubConfig(QObject *parent = nullptr);

    // The catalogue configuration (not owned); set by the owner right after
    // creation.
    TZubConfig *CatalogueConfig() const { return m_catalogueConfig; }
    void SetCatalogueConfig(TZubConfig *config) { m_catalogueConfig = config; }

    // The catalogue configuration's language; empty without one.
    QString GetViewerLanguage() override;
    // The built-in tables of the quotation database's version alone,
    // without the project's overrides.
    void ReadDefaultDictionary(TZubDataBaseDescription &description, double version)
    {
        description.Clear();
        FillDefaultDataBaseDescription(description, version);
    }

protected:
    void FillDefaultDataBaseDescription(
        TZubDataBaseDescription &description, double version) override;

private:
    TZubConfig *m_catalogueConfig = nullptr;
};

// The database object of the quotation database; its configuration is the
// TOrderZubConfig (SetConfig).
class TOrderZubDbs : public TZubDbsExe
{
    Q_OBJECT

public:
    explicit TOrderZubDbs(QObject *owner = nullptr);
};

// A quotation field that follows a catalogue field in size and length class.
struct TDBSyncEntry {
    QByteArray CatalogueTable;
    QByteArray CatalogueField;
    QByteArray Table;
    QByteArray Field;
};
using TDBSyncEntries = QList<TDBSyncEntry>;

// A new list of the entries.
TDBSyncEntries MakeSyncEntries(std::initializer_list<TDBSyncEntry> entries);

// Whether the separate dictionary's length of each class is at least the
// catalogue's; stops at the first class that fails.
bool LengthClassesCovered(const TZubDataBaseDescription &catalogue,
    const TZubDataBaseDescription &separate, std::initializer_list<int> classes);
// Raises the separate dictionary's lengths below the catalogue's.
void RaiseLengthClasses(const TZubDataBaseDescription &catalogue, TZubDataBaseDescription &separate,
    std::initializer_list<int> classes);
// Whether every entry's tables and fields exist, the separate field is at
// least as long as the catalogue field and its length class is the
// catalogue's or 0.
bool FieldSizesCovered(const TZubDataBaseDescription &catalogue,
    const TZubDataBaseDescription &separate, const TDBSyncEntries &entries);
// For every entry whose tables and fields exist: a differing class becomes 0
// and a shorter size the catalogue's. Other entries are skipped.
void SyncFieldSizes(const TZubDataBaseDescription &catalogue, TZubDataBaseDescription &separate,
    const TDBSyncEntries &entries);

// The structure check after connecting: classes 1, 2, 6, 4, 8 covered and
// every sync entry's field covered.
bool SeparateStructureCovered(const TZubDataBaseDescription &catalogue,
    const TZubDataBaseDescription &separate, const TDBSyncEntries &entries);
// Aligns a copy of the separate configuration's dictionary with the
// catalogue's (classes 1, 2, 6, 4, 3, 8, then the sync entries) and writes it
// back into the separate configuration.
void AlignSeparateDictionary(
    TZubConfig &catalogueConfig, TZubConfig &separateConfig, const TDBSyncEntries &entries);

// One kind of separate database beside the catalogue: the configuration and
// database object it works on (not owned) and what the creation wizard and
// the page need to know of it.
class TOtherDBHelper
{
public:
    TOtherDBHelper(TZubConfig *config, TZubDbsBase *database);
    virtual ~TOtherDBHelper();
    TOtherDBHelper(const TOtherDBHelper &) = delete;
    TOtherDBHelper &operator=(const TOtherDBHelper &) = delete;

    virtual double GetDataBaseVersion() const = 0;
    // An untranslated "!!" text.
    virtual QString GetFileFilter() const = 0;
    // Without the point.
    virtual QString GetFileExtension() const = 0;
    virtual QString GetConfigureCaption() const = 0;
    virtual QString GetSetupCaption() const = 0;
    virtual TDBSyncEntries GetSyncEntries() const = 0;
    // Copies the settings kept in the catalogue project file into the
    // separate one.
    virtual void CopySettings(TZubConfig &catalogueConfig) = 0;

    TZubConfig *Config() const { return m_config; }
    TZubDbsBase *Database() const { return m_database; }

private:
    TZubConfig *m_config;
    TZubDbsBase *m_database;
};

// What a page passes around in place of an instance: the kind's factory.
using TOtherDBHelperClass = std::unique_ptr<TOtherDBHelper> (*)(TZubConfig *, TZubDbsBase *);

// The quotation database as a separate database.
class TOrderDBHelper : public TOtherDBHelper
{
public:
    using TOtherDBHelper::TOtherDBHelper;

    static std::unique_ptr<TOtherDBHelper> Create(TZubConfig *config, TZubDbsBase *database);

    double GetDataBaseVersion() const override { return OrderDatabaseVersion23; }
    QString GetFileFilter() const override;
    QString GetFileExtension() const override;
    QString GetConfigureCaption() const override;
    QString GetSetupCaption() const override;
    TDBSyncEntries GetSyncEntries() const override;
    // The quote's and the order's discount tables.
    void CopySettings(TZubConfig &catalogueConfig) override;
};

// The nine catalogue fields the quotation database follows.
TDBSyncEntries QuotationSyncEntries();

// A row of an older quotation database on its way into the new structure:
// an ORDERITEM row that lacks its quantities in packages gets them (the
// quantity divided by a package size above 0, for quote and order); rows of
// other tables stay as they are.
void FillPackageQuantities(const QString &table, TZubRecord &record);

// A default column of the item grids of quotes and orders.
struct TStuecklistenFeldTypRec {
    quint8 Kind;
    const char16_t *Table;
    const char16_t *Field;
    int Width;
    bool Editable;
};

extern const TStuecklistenFeldTypRec QuoteItemColumns[6];
extern const TStuecklistenFeldTypRec OrderItemColumns[8];
