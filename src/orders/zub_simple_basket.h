#pragma once

// The basket model: one order list of a user (B_USER) and record id
// (B_SATZID), its lines, the order columns they have, and the load and save
// in BESTELL (one row per line) and SBDETAIL (one row per line and column
// key, from database version 4.9). Below version 5.3 the row holds the column
// values in B_FELD1 ... as well; loading prefers the detail rows and falls
// back to the B_FELD columns for a line without them.
//
// Every value is text: numbers are read with "," or "." and written with
// ".". A line's values are addressed by column keys ("MAT.M_MATNR", usage
// columns with a third part such as "KATALOG.K_POS.V"); some keys address the
// line's fixed fields (quantity, price, keys of the row, the schematic part).
// The plug-ins see the lines as records, may change values and prices, and
// may hand data back (UpdateFromRecords).

#include "orders/zub_order_fields.h"

#include "model/zub_navigation_path.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAPIPluginManager;
class TZubConfig;
class TZubDbs;
class TZubRecord;
class TZubRecords;

class TSimpleField
{
public:
    QString Value;
    bool Assigned = false; // set explicitly or read from SBDETAIL
};

using TSimpleFieldList = std::vector<TSimpleField>;

// The fixed fields of a line, stored in their own BESTELL columns.
class TSimpleEntryFixedFields
{
public:
    bool ManPart = false; // entered by hand
    QString KVari; // the parts-list row: assembly, version, row
    QString KVer;
    QString KLfdNr;
    QString Schema; // the schematic part
    QString SchemaVer;
    QString ItemType;
    QString ItemId;
    QString PartNo; // the material
    QString PartVer;
    QString Quantity;
    QString Price; // the unit price
    QString Wkz; // the currency code
    QString AddData;
    QString Total; // price times quantity, not stored
    bool UpdatedFromPlugin = false;
    TNavigationPath Path; // the catalogue path to the assembly
    int Origin = 0; // TBestOrigin

    // Keys, schematic part, material, the two flags and the path's modules
    // equal; the origin too when the origin column is in use. Quantity,
    // price, currency and additional text do not count.
    bool IsEqual(const TSimpleEntryFixedFields &other, TZubDbs *database) const;
};

class TSimpleEntry
{
public:
    bool Stored = false; // loaded from or written to the database
    int ItemKind = BasketItemKind::Mechanik;
    TSimpleFieldList Values; // one per layout column, at the column's index
    TSimpleEntryFixedFields Fixed;

    // Same kind, fixed fields equal, and no position where both the text
    // and the Assigned flag differ.
    bool IsEqual(const TSimpleEntry &other, TZubDbs *database) const;
    // A catalogue line entered by hand (below database version 5.2 also one
    // without row keys), a schematic line without any part key.
    bool IsManualEntry(TZubConfig &config) const;
};

using TSimpleEntryList = std::vector<std::unique_ptr<TSimpleEntry>>;

class TSimpleSB
{
public:
    // The configuration keys of the two column layouts.
    static constexpr QStringView SimpleLayoutKey = u"DATABASE\\BestellfelderSimple";
    static constexpr QStringView OldLayoutKey = u"DATABASE\\Bestellfelder";

    TSimpleSB();
    TSimpleSB(const TSimpleSB &) = delete;
    TSimpleSB &operator=(const TSimpleSB &) = delete;
    virtual ~TSimpleSB();

    TZubDbs *Database = nullptr; // not owned
    QString User; // B_USER
    QString SatzId; // B_SATZID
    bool LayoutLoaded = false;
    TZubConfig *Config = nullptr; // not owned
    TAPIPluginManager *PluginManager = nullptr; // not owned; may be absent
    // Prices are shown and the layout has a price column.
    bool PricesActive = false;
    TSimpleEntryList Entries;
    TStuecklistenFelderTyp Layout;
    QString LayoutKey;

    // For line lineIndex the B_FELD columns of the row through
    // SetFieldValueAt, so that fixed fields among them are filled too.
    virtual void ReadLegacyFieldColumns(int lineIndex, const TZubRecord &row);
    // Takes the database's configuration too when none is set.
    virtual void SetDatabase(TZubDbs *database);
    virtual void SetPluginManager(TAPIPluginManager *plugins) { PluginManager = plugins; }
    virtual void SetConfig(TZubConfig *config) { Config = config; }
    // The lines of the order list; an empty record id gives an empty basket
    // without reading. A missing column of the database version raises.
    virtual void Load(const QString &user, const QString &satzId);

    // User, record id, flags, layout key, layout and copies of the lines.
    void Assign(const TSimpleSB &other);

    // The layout of DATABASE\BestellfelderSimple (from database version 4.9
    // when it exists), else of DATABASE\Bestellfelder.
    void LoadFieldLayout();
    void SetFieldLayout(const TStuecklistenFelderTyp &layout);

    // Rewrites the order list: every row of (User, SatzId) is deleted and
    // the lines are written with the numbers 1 ... n, in one transaction.
    // A failure rolls back and is raised again.
    void Save();

    // A new line with one empty value per layout column, appended.
    TSimpleEntry *NewEntry();
    // The same, not appended.
    std::unique_ptr<TSimpleEntry> NewDetachedEntry();
    // Appends a copy, works out its price and, with save, saves.
    TSimpleEntry *AddEntryCopy(const TSimpleEntry &entry, bool save);
    void ClearEntries() { Entries.clear(); }
    int Count() const { return int(Entries.size()); }
    // Index errors raise the list's index error.
    TSimpleEntry *GetItem(int index) const;
    int IndexOf(const TSimpleEntry *entry) const;
    void Delete(int index);

    // Values by column key; an empty key gives an empty value.
    QString GetFieldValue(const TSimpleEntry &entry, const QString &key) const;
    void SetFieldValue(TSimpleEntry &entry, const QString &key, const QString &value);
    QString GetFieldValueAt(int lineIndex, const QString &key) const;
    void SetFieldValueAt(int lineIndex, const QString &key, const QString &value);
    QString GetFieldValueByName(
        const TSimpleEntry &entry, const QString &table, const QString &field) const;
    // The values of all layout columns in layout order.
    void GetFieldValues(const TSimpleEntry &entry, QStringList &values) const;
    // Item i to column i; the line counts as not stored afterwards.
    void SetFieldValues(TSimpleEntry &entry, const QStringList &values);
    void SetQuantity(TSimpleEntry &entry, const QString &value);
    void SetAddData(TSimpleEntry &entry, const QString &value);
    void SetCurrency(TSimpleEntry &entry, const QString &code) { entry.Fixed.Wkz = code; }
    // Keys of the fixed fields (no key with a third part).
    bool IsFixedField(const QString &key) const;

    // Records for the plug-ins and the order-file writers: the layout
    // columns named by their keys, the fixed fields by their record names.
    void EntryToRecord(const TSimpleEntry &entry, TZubRecord &record) const;
    void FixedFieldsToRecord(const TSimpleEntry &entry, TZubRecord &record) const;
    void EntryToFullRecord(const TSimpleEntry &entry, TZubRecord &record) const;
    void EntriesToRecords(TZubRecords &records) const;
    void FixedFieldsToRecords(TZubRecords &records) const;

    // Works out the line's price (only while PricesActive) and its total.
    void UpdatePrice(TSimpleEntry &entry);
    // The price of the line's material or order number; the line's price
    // when none is found.
    QString LookupPrice(const TSimpleEntry &entry) const;
    // The sum of the line totals that are numbers; empty when none is.
    QString GetTotal() const;
    // The value of the first price column of the line's kind, else of the
    // first B_PRICE column.
    QString GetPriceFieldValue(const TSimpleEntry &entry) const;

    // What decides whether an added part merges with an existing line.
    bool HasMaterialField() const;
    bool SameMaterial(int index, const TSimpleEntry &entry) const;
    bool HasOrderNumberField() const;
    bool SameOrderNumber(int index, const TSimpleEntry &entry) const;
    bool HasAccumulationFields() const;
    bool SameAccumulationFields(int index, const TSimpleEntry &entry) const;
    // A price column of the kind without NoManEdit / with Editing.
    bool ManualPriceAllowed(int kind = BasketItemKind::Mechanik) const;
    bool HasEditablePriceField(int kind = BasketItemKind::Mechanik) const;

    // The lines handed to the plug-ins, then their field hooks and prices.
    void RefreshWithPlugins();
    void ApplyPluginFieldHooks(TSimpleEntry &entry);
    // Takes the plug-ins' data into the lines whose material or order number
    // the record names.
    void UpdateFromRecords(const TZubRecords &records);

private:
    struct TLineKeys;
    double DatabaseVersion() const;
    // The "TABLE.FIELD" the origin is stored in while in use; empty else.
    QString OriginTarget() const;
    // The BESTELL column of the origin when in use and existing; empty else.
    QString OriginColumn() const;
    TLineKeys CollectKeys(const TSimpleEntry &entry) const;
    // The value of the first column with the key for the line's kind.
    QString LayoutValue(const TSimpleEntry &entry, const QString &key) const;
    void SetLayoutValue(TSimpleEntry &entry, int index, const QString &value);
    bool SameValueOf(const QString &key, int index, const TSimpleEntry &entry) const;
    void SaveLines();
};
