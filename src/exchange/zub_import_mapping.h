#pragma once

// The column mapping of an import source. Every column of a table file may
// feed up to three system fields (roles the import code knows, such as
// "MaterialNr" or "Preis Preis") and database fields (TABLE.FIELD, with a
// language for a multilingual field). The mapping is kept per import under a
// configuration key the wizard chooses; the importer applies it row by row.
//
// The offer of system fields and of database tables depends on the import
// kinds a mapping page serves (a set of numbers 0 to 29) and on the catalogue
// database version.

#include "model/zub_multi_sprache.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZubConfig;
class TZubDataBaseDescription;

// A set of import kinds 0 .. 29, one bit each.
using TImportKinds = quint32;
inline constexpr TImportKinds ImportKindBit(int kind)
{
    return kind >= 0 && kind < 30 ? TImportKinds(1u << kind) : TImportKinds(0);
}
inline constexpr bool HasImportKind(TImportKinds kinds, int kind)
{
    return (kinds & ImportKindBit(kind)) != 0;
}
// The import kind of the price import.
inline constexpr int ImportKindPrices = 17;

// One system field that a mapping page may offer.
struct AnzRec {
    QString Name; // the key stored in mappings; empty for "(keines)"
    QString Caption; // "!!"-marked
    TImportKinds Kinds = 0;
    double MinDbVersion = 0; // 0: offered at every database version
};

// The fixed table every offer list is taken from, in its order.
const QList<AnzRec> &ImportSystemFieldTable();
// The offer for the kinds at the database version: the table's entries that
// share a kind, each name once (its first fitting row), "(keines)" first.
QList<AnzRec> BuildSystemFieldChoices(TImportKinds kinds, double databaseVersion);
// The catalogue tables whose fields the database panel offers for the kinds:
// the first kind of the fixed order 4, 6, 3, 9, 10, 11, 17, 18, 27, 21, 20, 28,
// 25 that the set holds decides.
QStringList ImportTablesOfKinds(TImportKinds kinds, double databaseVersion);
// The field types (a bit per TZubFeldTyp) a database field of an import may
// have at the database version.
quint16 ImportFieldTypes(double databaseVersion);
// Whether the database fields of a mapping page are enabled: always with
// extra tables, otherwise for a kind from 2 to 23, 25, 27 or 28.
bool ImportKindsUseDatabaseFields(TImportKinds kinds, bool hasExtraTables);

// Schematic part data of a column.
class TEDocuMatUmsetzData
{
public:
    // The stored names of the six types, in their order.
    static const QStringList &TypeNames();
    // The "!!"-marked captions, same order.
    static const QStringList &TypeCaptions();
    // The index of the stored name; 0 (Property) for an unknown one.
    static quint8 TypeOfName(const QString &name);

    quint8 FieldType = 0;
    QStringList Languages;
    TZubMultiSprache Texts;
};

// What one source column feeds.
class TExcelUmsetzFeld
{
public:
    QStringList SystemFelder;
    QStringList DatenbankFelder;
    // Parallel to DatenbankFelder, never shorter than it.
    QStringList DatenbankFelderSprachen;
    QString PropertyName;
    QString PropertySprache;
    std::vector<std::unique_ptr<TEDocuMatUmsetzData>> EDocuMat;

    // Appends the field and sets its language.
    void AddDatabaseField(const QString &field, const QString &language);
    // The language of database field i; empty when it has none.
    QString GetFieldLanguage(int index) const;
    // Pads the languages, then sets entry i when it exists.
    void SetFieldLanguage(int index, const QString &language);
    // Empties the system fields, the database fields, their languages and
    // the schematic part data.
    void Clear();
    // Nothing assigned that Save would write.
    bool IsEmpty() const;

private:
    void PadLanguages();
};

// One name assigned to several columns, with the column numbers.
struct TImportDuplicate {
    QString Name;
    QList<int> Columns;
};

class TExcelUmsetzListe
{
public:
    TExcelUmsetzListe() = default;
    TExcelUmsetzListe(const TExcelUmsetzListe &) = delete;
    TExcelUmsetzListe &operator=(const TExcelUmsetzListe &) = delete;

    int Count() const { return int(m_columns.size()); }
    TExcelUmsetzFeld *Items(int index) const;
    // Adds empty entries or frees entries at the end until there are n.
    void SetCount(int count);

    // The import kinds the mapping serves (old names on load depend on them).
    TImportKinds ImportKinds = 0;
    // The system fields offered for the current import kinds.
    QList<AnzRec> SystemFieldChoices;
    // The translated caption of the first choice with the name, else the name.
    QString GetSystemFieldCaption(const QString &name) const;

    // The mapping below key (the wizard's key followed by "\Felder").
    void Load(TZubConfig &config, const QString &key);
    void Save(TZubConfig &config, const QString &key) const;
    // Old system fields of a loaded column turned into their current form.
    void FixOldNames(TExcelUmsetzFeld &column) const;

    // --- queries of the checks
    // A system field of that name, or a database field of that name and
    // language.
    bool IsUsed(const QString &name, const QString &language = QString()) const;
    int CountUses(const QString &name, const QString &language = QString()) const;
    // The 0-based columns carrying the name (as IsUsed).
    QList<int> ColumnsUsing(const QString &name, const QString &language = QString()) const;
    // Names assigned to more than one column, each once, in the order met;
    // columns numbered from the offset. With captions system field names are
    // given as their captions.
    QList<TImportDuplicate> FindDuplicates(bool withCaptions, int offset) const;
    // The database fields the dictionary does not know, each once.
    QStringList FindMissingDatabaseFields(const TZubDataBaseDescription &dictionary) const;

private:
    std::vector<std::unique_ptr<TExcelUmsetzFeld>> m_columns;
};
