#pragma once

// The order columns: what every basket line, order file and quotation item
// shows and stores. A column names one catalogue field ("TABLE.FIELD") per
// basket item kind (a catalogue part, a schematic part, a kit, a variant);
// a usage column belongs to the line's position in its assembly and may take
// its value from a higher assembly of the line's path (ExtendedBaugruppe).
// The list keeps per item kind an additional-data block (caption and
// fields).
//
// Stored under a configuration key P: P\GeneralTypInfo (font size, OCI
// name), P\TypInfo\<kind name> (the additional-data blocks) and
// P\Felder\Feld1 ... FeldN (the columns, attribute SaveVersion = 2). The
// older layout is a plain parts-list field layout whose columns hold the
// catalogue-part name only.
//
// Every value of a basket column is stored under the column's key for the
// line's kind: the field name, for a catalogue-part usage column followed by
// ".V" (the line's own assembly) or "." and the code of the higher-level
// source.

#include "model/zub_multi_sprache.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class TStuecklistenFelder;
class TZubConfig;

// --- basket item kinds ---------------------------------------------------------

namespace BasketItemKind
{
inline constexpr int Mechanik = 0; // a catalogue part
inline constexpr int EDocu = 1; // a schematic part
inline constexpr int Kit = 2;
inline constexpr int Variant = 3;
inline constexpr int Count = 4;
} // namespace BasketItemKind

struct TShoppingBasketItem {
    const char16_t *Name; // stored (B_TYP, OI_TYPE, configuration sub-keys)
    const char16_t *Caption; // a "!!" text
    int Number;
};

extern const std::array<TShoppingBasketItem, BasketItemKind::Count> ShoppingBasketItems;

// The line total's column as the additional fields (DATABASE\Zusatzfelder)
// describe it in their total field B_GESAMT: its caption in the language
// (with fallback) and its width in characters; empty and 0 without one.
struct TTotalColumn {
    QString Caption;
    int Width = 0;
};
TTotalColumn ReadTotalColumn(TZubConfig &config, const QString &language);

// "Mechanik", "EDocu", "Kit" or "Variant"; empty outside 0..3.
QString ItemKindName(int kind);
// The translated caption; empty outside 0..3.
QString ItemKindCaption(int kind);
// The kind of that exact name; 0 ("Mechanik") for any other text.
int ItemKindByName(const QString &name);

// --- one column's field names per kind ------------------------------------------

class TTypNamen
{
public:
    // A kind outside 0..3 is ignored on set, empty / false on get.
    void SetName(int kind, const QString &name);
    QString GetName(int kind) const;
    void SetMultiLang(int kind, bool multiLang);
    bool GetMultiLang(int kind) const;
    // Nothing for nullptr.
    void Assign(const TTypNamen *other);

private:
    std::array<QString, BasketItemKind::Count> m_names;
    std::array<bool, BasketItemKind::Count> m_multiLang {};
};

// Where a usage column takes its value: which assembly of the line's path.
// Type 0 the first assembly of the path, 1 the line's own (the standard), 2
// the one at EbenenNo counted from the end (1 the last), 3 the last one of
// level TypName moved LevelCorrection positions towards the start. With
// IsPath the values from that assembly to the end are joined by Delimiter.
class TConfigDataFromHigherLevel
{
public:
    bool Enabled = false;
    quint8 Type = 1;
    int EbenenNo = 1;
    QString TypName;
    int LevelCorrection = 0;
    bool IsPath = false;
    // The zero character when the stored text is empty.
    QChar Delimiter = u';';

    void Assign(const TConfigDataFromHigherLevel &other) { *this = other; }
    // Enabled ("1"/"0"), EbenenNo, TypName, LevelCorrection, IsPath
    // ("1"/"0"), without separators; Type is no part of it.
    QString GetCode() const;
    // Below key: Type, Enabled (true when missing), EbenenNo, TypName,
    // LevelCorrection, IsPath, Delimiter.
    void ReadFromConfig(TZubConfig &config, const QString &key);
    void WriteToConfig(TZubConfig &config, const QString &key) const;
};

// --- one column ---------------------------------------------------------------------

class TStuecklistenFeldTyp
{
public:
    TStuecklistenFeldTyp() = default;
    TStuecklistenFeldTyp(const TStuecklistenFeldTyp &other) { Assign(other); }
    TStuecklistenFeldTyp &operator=(const TStuecklistenFeldTyp &other)
    {
        Assign(other);
        return *this;
    }

    TZubMultiSprache Text; // caption per language
    int CharCase = 0; // 0 as typed, 1 upper case, 2 lower case
    TTypNamen Names;
    QString Sprache;
    bool StdBreite = true; // width from the data dictionary
    int Breite = 0;
    bool StdText = true; // caption from the data dictionary
    bool Verwendungsfeld = false; // a usage column
    bool Visible = true;
    // Kept for a parts-list layout; not stored in the order layout.
    bool InLinksAnzeigen = false;
    bool InFlyerAnzeigen = false;
    bool InRelatedInfoAnzeigen = false;
    bool MussFeld = false;
    bool Editing = false;
    QString URLParamName;
    bool InExport = false;
    bool NoManEdit = false; // hand-entered lines may not edit it either
    bool Accumulation = false; // decides whether an added part merges with a line
    QString ExportName;
    bool AddData = false;
    TConfigDataFromHigherLevel ExtendedBaugruppe;

    // Copies every setting, names, caption and source.
    void Assign(const TStuecklistenFeldTyp &other);
    void SetTypName(int kind, const QString &name) { Names.SetName(kind, name); }

    // The kind's field name; on kind 0 a usage column gets, with the suffix,
    // ".V" for the standard source, else "." and the source's code.
    QString GetKey(int kind, bool withUsageSuffix) const;
    // The same for the part after the first point.
    QString GetFieldKey(int kind, bool withUsageSuffix) const;
    // The parts after and before the first point; empty without one.
    QString GetFieldName(int kind) const;
    QString GetTableName(int kind) const;
    // kind-0 name [".V&" code] "|" kind-1 name.
    QString GetMatchKey() const;

    bool IsEmptyField(int kind) const;
    bool IsPriceField(int kind) const; // PREISE.P_PREIS
    bool IsQuantityUnitField(int kind) const; // KATALOG.K_MENGEART
    bool IsQuantityField(int kind) const; // KATALOG.K_MENGE or EPARTLINK.EP_QUANT

private:
    bool Is(int kind, QStringView table, QStringView field) const;
};

// --- additional-data blocks ---------------------------------------------------------

class TAddDataInfo
{
public:
    int Kind = 0;
    TInfoHeader Header; // caption and "TABLE.FIELD" names

    void Assign(const TAddDataInfo &other);
};

class TAddDataInfoList
{
public:
    TAddDataInfoList() = default;
    TAddDataInfoList(const TAddDataInfoList &) = delete;
    TAddDataInfoList &operator=(const TAddDataInfoList &) = delete;

    int FontSize = 0; // 12 after Clear
    QString AddDataOCIName;

    // Frees the infos; font size 12, OCI name empty.
    void Clear();
    TAddDataInfo *Add(std::unique_ptr<TAddDataInfo> info);
    // An info with an empty header for the kind unless one exists.
    TAddDataInfo *AddKind(int kind);
    bool HasKind(int kind) const { return FindKind(kind) != nullptr; }
    TAddDataInfo *FindKind(int kind) const;
    // The kind's field list; a kind without an info raises.
    const QStringList &GetKindFields(int kind) const;
    int Count() const { return int(m_items.size()); }
    // An index out of range gives the first info; nullptr when empty.
    TAddDataInfo *GetItem(int index) const;

private:
    std::vector<std::unique_ptr<TAddDataInfo>> m_items;
};

// --- the column list ---------------------------------------------------------------------

class TStuecklistenFelderTyp
{
public:
    TStuecklistenFelderTyp() = default;
    TStuecklistenFelderTyp(const TStuecklistenFelderTyp &) = delete;
    TStuecklistenFelderTyp &operator=(const TStuecklistenFelderTyp &) = delete;
    virtual ~TStuecklistenFelderTyp() = default;

    TAddDataInfoList AddDataInfos;

    // Appends; returns the index.
    virtual int Add(std::unique_ptr<TStuecklistenFeldTyp> entry);
    virtual void Insert(int index, std::unique_ptr<TStuecklistenFeldTyp> entry);
    // Every entry whose field part for the kind is the name (the table part
    // is not compared).
    virtual void DeleteByName(const QString &fieldName, int kind);

    // Frees the entries; the additional-data infos stay.
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    // Index errors raise the list's index error.
    TStuecklistenFeldTyp *GetItem(int index) const;
    int IndexOf(const TStuecklistenFeldTyp *entry) const;
    void Delete(int index);
    // Copies of the entries and infos; font size and OCI name are not
    // copied (back to 12 and empty). Clears only for nullptr.
    void Assign(const TStuecklistenFelderTyp *other);
    // Copies of the other's entries whose key this list lacks for a kind.
    void AddMissing(const TStuecklistenFelderTyp &other);

    // Exact comparisons; -1 / nullptr when nothing matches. With usageOnly
    // only usage columns count.
    int IndexOfKey(const QString &key, int kind, bool usageOnly, bool withUsageSuffix) const;
    TStuecklistenFeldTyp *FindKey(
        const QString &key, int kind, bool usageOnly, bool withUsageSuffix) const;
    TStuecklistenFeldTyp *FindTableField(
        const QString &table, const QString &field, int kind, bool usageOnly) const;
    // From start on, keys with usage suffix.
    int IndexOfKeyFrom(const QString &key, int kind, int start) const;
    int IndexOfTableField(const QString &table, const QString &field, int kind, int start,
        bool withExtra, const QString &extra) const;
    int IndexOfFieldName(const QString &field, int kind, int start) const;
    // Columns of kind 0.
    int IndexOfPriceField() const;
    int IndexOfQuantityUnitField() const;
    int IndexOfQuantityField() const;
    bool HasPriceField() const { return IndexOfPriceField() >= 0; }
    bool HasQuantityField() const { return IndexOfQuantityField() >= 0; }
    bool HasAddData() const;

    // The first entry from start on for which the test holds; -1 when none.
    template <class Test> int IndexOfFirst(Test &&test, int start = 0) const
    {
        for (int i = std::max(start, 0); i < Count(); ++i) {
            if (test(*m_items[size_t(i)]))
                return i;
        }
        return -1;
    }

    int VisibleCount() const;
    // The n-th visible entry; nullptr when there are fewer.
    TStuecklistenFeldTyp *GetVisibleItem(int n) const;
    // The visible entries, the position column and, when asked and
    // DATABASE\Bestellung\Gesamtpreis is set, the total column.
    int ColumnCount(bool withTotalColumn, TZubConfig &config) const;
    // Hides every price column of kind 0.
    void HidePriceFields();

    // With oldLayout the parts-list field layout at the key; otherwise this
    // list's own layout. With addAllKinds every kind named below
    // P\TypInfo gets an info; without, only existing infos are read.
    void ReadFromConfig(TZubConfig &config, const QString &key, bool oldLayout, bool addAllKinds);
    // Multilingual flags, widths and captions from the data dictionary, for
    // every entry and every kind that has an info.
    void CompleteFromDictionary(TZubConfig &config);
    // This list's layout (from database version 4.9), then the older layout
    // when its key is given.
    void WriteToConfig(TZubConfig &config, const QString &key, const QString &oldLayoutKey) const;
    void WriteOldLayout(TZubConfig &config, const QString &key) const;
    // Appends a parts-list field per entry, named by the kind-0 name.
    void ToStuecklistenFelder(TStuecklistenFelder &layout) const;
    // The entry whose match key is the text, else the one that scores best
    // on its "|" parts; nullptr when none scores.
    TStuecklistenFeldTyp *FindBestMatch(const QString &matchKey) const;

private:
    std::vector<std::unique_ptr<TStuecklistenFeldTyp>> m_items;
};

// The parts-list field layout at the key as order columns (URL parameter
// names completed from the standard level's layout).
void ReadOrderFieldsOldLayout(TZubConfig &config, const QString &key, TStuecklistenFelderTyp &list);
// Appends one entry per field (kind 0 only); the list gets an info of kind 0.
void OrderFieldsFromStuecklistenFelder(
    const TStuecklistenFelder &layout, TStuecklistenFelderTyp &list);
