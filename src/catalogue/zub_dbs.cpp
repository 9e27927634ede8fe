/*
 * Reads and writes a parts catalogue's rows by key: assemblies and their rows, materials, prices,
 * drawings, documents, chapters, notes and orders. Most methods pair a fixed list of key columns
 * with values and hand both to the base class's record calls. The larger part turns parts-list
 * rows into display texts: head rows and materials come first, then the stored values, then the
 * texts behind multilingual text numbers. Assemblies announced through ExpectModuleHeads wait in
 * two members until a batch that keeps its heads takes them along. Order headers get their number
 * by reading the largest one and retrying when an insert collides.
 */
#include "catalogue/zub_dbs.h"

#include "catalogue/catalogue_logging.h"
#include "catalogue/zub_column_plugins.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_field_types.h"
#include "catalogue/zub_filter.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "model/zub_sen_line.h"
#include "config/zub_config.h"

#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_environment.h"
#include "foundation/text/zub_date_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{
const QString Images = u"IMAGES"_s;
const QString Kapitel = u"KAPITEL"_s;
const QString BestH = u"BEST_H"_s;
const QString Bestell = u"BESTELL"_s;
// A parts-list row's value that its records lack, until the fill text
// replaces it.
const QString MissingValue = u"\t"_s;

// The key lists here are matched with values by position, so the order of the names is part of
// each list's contract. Every caller that writes out its values, such as { kVari, kVer }, depends
// on it, and a reordered list would compare the values with the wrong columns. Each list is built
// once, on first use, and then shared by reference.
const QStringList &ModuleKeyNames()
{
    static const QStringList names { u"K_VARI"_s, u"K_VER"_s };
    return names;
}
const QStringList &HeadKeyNames()
{
    static const QStringList names { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s };
    return names;
}
// Finds one row inside an assembly by its running number, whereas HeadKeyNames finds a row by the
// number and version it names.
const QStringList &RowKeyNames()
{
    static const QStringList names { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
    return names;
}
const QStringList &MatKeyNames()
{
    static const QStringList names { u"M_MATNR"_s, u"M_VER"_s };
    return names;
}
// The version comes second and the currency before P_IDKEY, which is not the parameter order of
// the price methods below. They rearrange their arguments to fit this list.
const QStringList &PriceKeyNames()
{
    static const QStringList names { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s };
    return names;
}
const QStringList &PoolKeyNames()
{
    static const QStringList names { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s };
    return names;
}
const QStringList &KapitelKeyNames()
{
    static const QStringList names { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s };
    return names;
}
// The columns in which a chapter row names its parent. Matching them finds the children of a node,
// while KapitelKeyNames finds the row itself.
const QStringList &KapitelParentNames()
{
    static const QStringList names { u"K_VSPRACH"_s, u"K_VKNOTEN"_s, u"K_VKNVER"_s };
    return names;
}
const QStringList &DokuKeyNames()
{
    static const QStringList names { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s };
    return names;
}

// The keys of an order: user and id, and the running number when given.
void OrderKeys(const QString &user, const QString &satzId, const std::optional<QString> &lfdnr,
    QStringList &names, QStringList &values)
{
    // An absent lfdnr leaves the column out, so the key covers the rows of the whole order. A
    // given but empty lfdnr still adds B_LFDNR and looks for rows with an empty number. For user
    // "A" and id "7" the names are B_USER and B_SATZID; with lfdnr "3" B_LFDNR is added with that
    // value.
    names = QStringList { u"B_USER"_s, u"B_SATZID"_s };
    values = QStringList { user, satzId };
    if (lfdnr) {
        names.append(u"B_LFDNR"_s);
        values.append(*lfdnr);
    }
}

// A whole number as the link file reads it: 0 when the text is none.
int LinkCoordinate(const TZubRecord &row, const QString &field)
{
    // A number too long for an int still lies outside the file's range.
    bool ok = false;
    // Parsing is done in 64 bits and then narrowed. " 7 " gives 7, "12.5" gives 0 because it is no
    // whole number, and "99999999999" becomes 2147483647 instead of wrapping round to an unrelated
    // coordinate.
    const qlonglong value = row.ValueOrEmpty(field).trimmed().toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX)) : 0;
}
} // namespace

// --- the key of a note -----------------------------------------------------------------

QStringList TZubNoteKey::Names()
{
    return { u"N_SPRACH"_s, u"N_TYP"_s, u"N_KVARI"_s, u"N_KVER"_s, u"N_DVER"_s, u"N_KLFDNR"_s,
        u"N_LFDNR"_s };
}

// The values stand in the order of Names, since both lists go together into the blob and delete
// calls. A column added to one list must be added at the same place in the other.
QStringList TZubNoteKey::Values() const
{
    return { Sprach, Typ, KVari, KVer, DVer, KLfdnr, Lfdnr };
}

// --- the object ------------------------------------------------------------------------

TZubDbs::TZubDbs(QObject *owner)
    : TZubDbsBase(owner)
{
}

TZubDbs::~TZubDbs() = default;

// The result goes into the price calls as idKey and is therefore compared with P_IDKEY. Without a
// configured value it is "DE".
QString TZubDbs::PriceCountry()
{
    return GetConfig().ReadString(u"USER\\Preis\\aktlkz"_s, u"DE"_s);
}

QString TZubDbs::PriceCurrency()
{
    return GetConfig().GetCurrency();
}

// --- assemblies and their rows ---------------------------------------------------------

bool TZubDbs::KatalogRowExists(
    const QString &kVari, const QString &kVer, const QString &kSach, const QString &kSver)
{
    // RecordExists takes the column names before the values, while ReadRecord takes the values
    // first. Both arguments are string lists, so the compiler does not notice when they are
    // swapped.
    return RecordExists(Katalog, HeadKeyNames(), { kVari, kVer, kSach, kSver });
}

// An assembly counts as existing when its head row does, that is the row whose own number and
// version repeat those of the assembly.
bool TZubDbs::ModuleExists(const QString &kVari, const QString &kVer)
{
    if (kVari.isEmpty() && kVer.isEmpty())
        return false;
    // Number "0" without a version is accepted without asking the database, so it needs no head
    // row. "0" with a version goes through the normal lookup.
    if (kVari == u"0"_s && kVer.isEmpty())
        return true;
    return KatalogRowExists(kVari, kVer, kVari, kVer);
}

// A head row describes the assembly itself: K_VARI "100", K_VER "A", K_SACH "100", K_SVER "A" is
// one, while the same row with K_SACH "205" is a part of the assembly. Absent fields compare as
// empty, so a record with none of the four also counts as a head row.
bool TZubDbs::IsModuleHeadRecord(const TZubRecord &record)
{
    return record.ValueOrEmpty(u"K_VARI"_s) == record.ValueOrEmpty(u"K_SACH"_s)
        && record.ValueOrEmpty(u"K_VER"_s) == record.ValueOrEmpty(u"K_SVER"_s);
}

bool TZubDbs::ReadModuleHeadRecord(TZubRecord &record, const QString &kVari, const QString &kVer)
{
    return ReadRecord(record, Katalog, { kVari, kVer, kVari, kVer }, HeadKeyNames());
}

// Adds the missing head rows to heads, using one combined read when there are several. An assembly
// without a head row gets an empty record, which marks it as looked up, so a later call with the
// same map does not ask for it again. Entries that are already there stay untouched.
void TZubDbs::ReadModuleHeadRecords(
    TPartsListHeads &heads, const std::vector<std::pair<QString, QString>> &assemblies)
{
    QList<QStringList> keys;
    std::set<std::pair<QString, QString>> asked;
    const std::pair<QString, QString> *previous = nullptr;
    for (const auto &assembly : assemblies) {
        // the rows of one assembly come together: its next ones are passed
        // over as the first was (known, or asked for)
        if (previous && *previous == assembly)
            continue;
        previous = &assembly;
        // An entry may exist in heads without a KATALOG record, for example when only its place in
        // the map was created. The check is therefore for the table's record and not just for the
        // assembly.
        const auto known = heads.find(assembly);
        if ((known != heads.end() && known->second.count(Katalog))
            || !asked.insert(assembly).second)
            continue;
        keys.append({ assembly.first, assembly.second, assembly.first, assembly.second });
    }
    if (keys.isEmpty())
        return;
    // A single key goes through the plain read. The record is stored even when nothing was found,
    // and then has no fields.
    if (keys.size() == 1) {
        auto head = std::make_unique<TZubRecord>();
        ReadModuleHeadRecord(*head, keys.first().at(0), keys.first().at(1));
        heads[{ keys.first().at(0), keys.first().at(1) }].emplace(Katalog, std::move(head));
        return;
    }
    TZubKeyedRecords read;
    read.Read(*this, Katalog, HeadKeyNames(), keys);
    for (const QStringList &key : std::as_const(keys)) {
        std::unique_ptr<TZubRecord> head = read.Take(key);
        if (!head)
            head = std::make_unique<TZubRecord>();
        heads[{ key.at(0), key.at(1) }].emplace(Katalog, std::move(head));
    }
}

// Notes assemblies that later batches will need, so that ReadRowsHeads can fetch them together
// with its own. The first list holds the assemblies the rows belong to, the second those the rows
// name. Both lists are emptied when they are used.
void TZubDbs::ExpectModuleHeads(const std::vector<std::pair<QString, QString>> &assemblies,
    const std::vector<std::pair<QString, QString>> &named)
{
    constexpr size_t Forgotten = 4096;
    for (auto [expected, more] : { std::pair { &m_expectedHeads, &assemblies },
             std::pair { &m_expectedNamed, &named } }) {
        // Keeps each list at 4096 entries or fewer. With 4000 waiting and 200 more coming, the
        // 4000 are dropped and the 200 kept; a single list of 5000 empties the store and is not
        // taken. Dropping entries costs only the early read, as rows still ask for their own
        // heads.
        if (expected->size() + more->size() > Forgotten)
            expected->clear();
        if (more->size() <= Forgotten)
            expected->insert(expected->end(), more->begin(), more->end());
    }
}

// Reads the rows of an assembly and returns how many remain after the head row and the filtered
// rows were taken out. The level comes from the head row, or from the first remaining row when
// there is no head. Without a record list nothing is read, the level is empty and the result is 0.
int TZubDbs::ReadModuleRows(QString &level, TZubRecords *records, bool filter, bool keepHead,
    const QString &kVari, const QString &kVer)
{
    TZubFilter *displayFilter = GetFilter();
    const bool filtering = filter && displayFilter && displayFilter->IsActive();
    bool throughMaterial = false;
    if (filtering) {
        QStringList fields;
        const QStringList tables { Mat };
        displayFilter->GetActiveFilterFields(GetConfig(), fields, &tables);
        // Materials are looked up only when the filter has active fields in MAT. Otherwise the
        // loop would read one material per row for a test that has nothing to check.
        throughMaterial = !fields.isEmpty();
    }
    level.clear();
    if (!records)
        return 0;
    ReadRecords(*records, Katalog, { kVari, kVer }, ModuleKeyNames());

    bool headFound = false;
    // The loop runs from the end because it deletes while it goes: removing row i does not move
    // the rows still to be visited.
    for (int i = records->Count() - 1; i >= 0; --i) {
        const TZubRecord &row = *records->GetRecord(i);
        if (IsModuleHeadRecord(row)) {
            headFound = true;
            // The level is taken before the head row can be deleted. With keepHead the row stays
            // but still has to pass the filter below like the other rows.
            level = row.ValueOrEmpty(u"K_EBENE"_s);
            if (!keepHead) {
                records->Delete(i);
                continue;
            }
        }
        if (filtering
            && (!displayFilter->RecordPasses(Katalog, row)
                || (throughMaterial && !MaterialPassesFilter(row))))
            records->Delete(i);
    }
    if (!headFound && records->Count() > 0)
        level = records->GetRecord(0)->ValueOrEmpty(u"K_EBENE"_s);
    return records->Count();
}

void TZubDbs::GetModuleEbene(
    const QString &kVari, const QString &kVer, QString &level, const TZubRecord *head)
{
    level.clear();
    TZubRecord read;
    // A head given with fields is used directly. A head given without fields means the lookup was
    // already made and found nothing, so it is not repeated and the level comes from the
    // assembly's first row. Only a null head leads to a read here.
    if (head ? head->FieldCount() > 0 : ReadModuleHeadRecord(read, kVari, kVer)) {
        level = (head ? *head : read).ValueOrEmpty(u"K_EBENE"_s);
        return;
    }
    TZubRecords rows;
    ReadRecords(rows, Katalog, { kVari, kVer }, ModuleKeyNames());
    if (rows.Count() > 0)
        level = rows.GetRecord(0)->ValueOrEmpty(u"K_EBENE"_s);
}

// Judges a parts-list row by the material it refers to. When that material does not exist, the
// filter is asked about a record without fields.
bool TZubDbs::MaterialPassesFilter(const TZubRecord &row)
{
    if (!IsFilterActive())
        return true;
    TZubRecord material;
    ReadRecord(material, Mat, { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) },
        MatKeyNames());
    return GetFilter()->RecordPasses(Mat, material);
}

// Finds the rows in which a material is used. Head rows can carry the material's number too, but
// they describe an assembly and are not a use of the material in one, so they are removed again.
void TZubDbs::ReadUsageRows(const QString &matNr, const QString &mVer, TZubRecords &records)
{
    records.Clear();
    ReadRecords(records, Katalog, { matNr, mVer }, { u"K_MATNR"_s, u"K_MVER"_s });
    for (int i = records.Count() - 1; i >= 0; --i) {
        if (IsModuleHeadRecord(*records.GetRecord(i)))
            records.Delete(i);
    }
}

void TZubDbs::ReadModuleMaterialRows(const QString &kVari, const QString &kVer,
    TZubRecords &records, const QString &kMatNr, const QString &kMVer)
{
    records.Clear();
    ReadRecords(records, Katalog, { kVari, kVer, kMatNr, kMVer },
        { u"K_VARI"_s, u"K_VER"_s, u"K_MATNR"_s, u"K_MVER"_s });
}

// The records of one row, by table; head-row fields and row fields apart.
// The head row's records may be shared by the rows of one assembly.
struct TZubDbs::TRowTextCache {
    using TRecords = std::map<QString, std::unique_ptr<TZubRecord>>;
    TRecords Row;
    TRecords OwnHead;
    // Points at the own map by default, and GetPartsListRowsTexts redirects it to a map shared by
    // the rows of an assembly. Because it refers to a member of the same object, a cache is used
    // where it was created and not moved.
    TRecords *Head = &OwnHead;
};

// Returns the record a column takes its value from and reads it at most once per cache. Prices
// need the material and materials need the parts-list row, so the method calls itself along
// PREISE, MAT, KATALOG. The result is null for a table outside the four handled here and a record
// without fields when no row was found; callers treat the two differently. The pointer belongs to
// the cache or to the caller's own record.
const TZubRecord *TZubDbs::CachedTableRecord(TRowTextCache &cache, const QString &table,
    bool headField, const TZubRecord *row, const TZubRecord *material, const QString *sheet,
    const QString &kVari, const QString &kVer, const QString &kLfdnr)
{
    // the records given stand for their tables as they are
    if (!headField && row && table == Katalog)
        return row;
    if (!headField && material && table == Mat)
        return material;
    // Head and row fields are cached apart because the same table gives different rows: MAT is the
    // assembly's own material for a head field and the part's material for a row field.
    auto &records = headField ? *cache.Head : cache.Row;
    auto found = records.find(table);
    if (found != records.end())
        return found->second.get();

    std::unique_ptr<TZubRecord> record;
    if (table == Katalog) {
        record = std::make_unique<TZubRecord>();
        if (headField)
            ReadModuleHeadRecord(*record, kVari, kVer);
        else
            ReadRecord(*record, Katalog, { kVari, kVer, kLfdnr }, RowKeyNames());
    } else if (table == Mat) {
        record = std::make_unique<TZubRecord>();
        // The flag headField is passed on, so the material is taken from the head row or from the
        // part's row, whichever the column asked for.
        const TZubRecord *katalog = CachedTableRecord(
            cache, Katalog, headField, row, material, sheet, kVari, kVer, kLfdnr);
        ReadRecord(*record, Mat,
            { katalog->ValueOrEmpty(u"K_MATNR"_s), katalog->ValueOrEmpty(u"K_MVER"_s) },
            MatKeyNames());
    } else if (table == Preise) {
        record = std::make_unique<TZubRecord>();
        const TZubRecord *mat
            = CachedTableRecord(cache, Mat, headField, row, material, sheet, kVari, kVer, kLfdnr);
        // The prices are read as a list because the filter may reject some of them. The first one
        // left is used, and with none left the record stays without fields, so the column shows
        // the fill text.
        TZubRecords prices;
        ReadPriceRecords(prices, mat->ValueOrEmpty(u"M_MATNR"_s), PriceCountry(), PriceCurrency(),
            mat->ValueOrEmpty(u"M_VER"_s));
        if (IsFilterActive())
            GetFilter()->FilterRecords(Preise, prices);
        if (prices.Count() > 0)
            *record = *prices.GetRecord(0);
    } else if (table == Images) {
        record = std::make_unique<TZubRecord>();
        ReadRecord(*record, Images, { kVari, kVer, sheet ? *sheet : QString() },
            { u"I_TIFFNAME"_s, u"I_VER"_s, u"I_BLATT"_s });
    }
    // The plain pointer is taken before ownership moves into the map. A null for an unhandled
    // table is stored as well, so the next column of that table ends at the lookup.
    TZubRecord *result = record.get();
    records.emplace(table, std::move(record));
    return result;
}

// A layout column prepared once for a whole batch, so that configuration and data dictionary are
// not consulted again for each row. The entries keep the layout's order, and their index is also
// the index of the text in a row's result.
struct TZubDbs::TRowTextField {
    QString Table;
    QString Field;
    // Set when the value comes from the assembly's head row and not from the row itself.
    bool Head = false;
    // Set for a bracketed field name, whose value a column plugin supplies instead of a table
    // column.
    bool Bracketed = false;
    bool Array = false;
    bool MultiLanguage = false;
    // the field's own language, else the rows' language
    QString Language;
    // "TABLE.FIELD", the text's S_FELD
    QString TextField;
};

std::vector<TZubDbs::TRowTextField> TZubDbs::RowTextFields(
    const TStuecklistenFelder &layout, const QString &language)
{
    const bool arrays = GetConfig().GetDatabaseVersion() >= 6.1;
    // The reference is held in a variable of its own for as long as the dictionary pointer taken
    // from it is in use.
    const IRefZubDataBaseDescription dictionaryRef = GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = dictionaryRef->GetDescription();
    std::vector<TRowTextField> fields;
    fields.reserve(size_t(layout.Count()));
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld &feld = *layout.GetFeld(i);
        TRowTextField field;
        field.Table = feld.GetTableName();
        field.Field = feld.GetFieldName();
        field.Head = feld.UsageKind != 0;
        field.Bracketed = FieldLayout::IsBracketed(field.Field);
        const TZubDataBaseField *described = dictionary->FindField(field.Table, field.Field);
        // A column is an array when either the layout or the data dictionary says so, but not for
        // databases below version 6.1.
        field.Array = arrays && (feld.ArrayField || (described && described->IsArray()));
        field.MultiLanguage = feld.MultiLanguage;
        field.Language = feld.Language.isEmpty() ? language : feld.Language;
        field.TextField = field.Table + u'.' + field.Field;
        fields.push_back(std::move(field));
    }
    return fields;
}

// A row's texts are made in two steps: the stored values of the layout's
// fields (a tab standing for a value the records lack), then the fill text
// for those and the multilingual texts for the text numbers.
void TZubDbs::ReadRowFieldValues(QStringList &texts, TRowTextCache &cache, const TZubRecord *row,
    const TZubRecord *material, IZubColumnPlugins *plugins, const QString *sheet,
    const QString &kVari, const QString &kVer, const QString &kLfdnr,
    const std::vector<TRowTextField> &fields)
{
    // The result gets one entry per column before anything is read, so a column that is skipped
    // keeps its place and the indexes still match fields.
    const qsizetype count = qsizetype(fields.size());
    texts.clear();
    texts.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        texts.append(QString());

    for (qsizetype i = 0; i < count; ++i) {
        const TRowTextField &field = fields[size_t(i)];
        const TZubRecord *record = CachedTableRecord(
            cache, field.Table, field.Head, row, material, sheet, kVari, kVer, kLfdnr);
        // A table that has no record here leaves the text empty. That differs from a record
        // without fields, which means the row was not found and leads to the fill text.
        if (!record)
            continue;
        if (record->FieldCount() == 0) {
            texts[i] = MissingValue;
            continue;
        }
        // A bracketed column has no stored field, so it must be handled before the field lookup,
        // which would mark it as missing. Without plugins it stays empty and does not get the fill
        // text.
        if (field.Bracketed) {
            QString value;
            if (plugins) {
                plugins->GetColumnValue(field.Table, FieldLayout::UnbracketText(field.Field), value,
                    field.Language, TNavigationPath(), record);
            }
            texts[i] = value;
            continue;
        }
        const TZubField *value = record->FieldByName(field.Field);
        if (!value) {
            texts[i] = MissingValue;
            continue;
        }
        texts[i] = RowFieldValue(field, *value);
    }
}

// Both the rows' values and the early reading of head texts go through this method, so that a text
// number has the same form wherever it is looked up.
QString TZubDbs::RowFieldValue(const TRowTextField &field, const TZubField &value)
{
    QString text = value.Value();
    if (field.Array) {
        const QString separator = u", "_s;
        GetArrayText(field.Table, field.Field, text, &separator, value.Value());
    }
    return text;
}

// Replaces the tab marks by the fill text and the text numbers by texts, in place. The list known
// runs parallel to fields, with null for columns that are not multilingual; a null list sends all
// multilingual columns to GetText.
void TZubDbs::FinishRowTexts(QStringList &texts, const QString &fillText, bool fallback,
    const std::vector<TRowTextField> &fields, const std::vector<const QHash<QString, QString> *> *known)
{
    for (qsizetype i = 0; i < qsizetype(fields.size()); ++i) {
        const TRowTextField &field = fields[size_t(i)];
        if (texts[i] == MissingValue) {
            texts[i] = fillText;
        } else if (field.MultiLanguage) {
            // The number is copied because GetText writes its result into the same entry the
            // number came from.
            const QString number = texts[i];
            if (const QHash<QString, QString> *read = known ? (*known)[size_t(i)] : nullptr) {
                // a text read beforehand; without one (or an empty one)
                // GetText looks further, in the fallback languages too
                const auto found = read->constFind(number);
                if (found != read->cend() && !found->isEmpty()) {
                    texts[i] = *found;
                    continue;
                }
            }
            GetText(field.TextField, field.Language, texts[i], fallback, number);
        }
    }
}

// Makes the texts of a single row with the same two steps as the batch method, but with a cache of
// its own and one GetText call per multilingual column. For many rows GetPartsListRowsTexts needs
// far fewer reads.
void TZubDbs::GetPartsListRowTexts(QStringList &texts, const QString &language,
    const QString &fillText, const TZubRecord *row, const TZubRecord *material,
    IZubColumnPlugins *plugins, bool fallback, const QString *sheet, const QString &kVari,
    const QString &kVer, const QString &kLfdnr, const TStuecklistenFelder &layout)
{
    const std::vector<TRowTextField> fields = RowTextFields(layout, language);
    TRowTextCache cache;
    ReadRowFieldValues(texts, cache, row, material, plugins, sheet, kVari, kVer, kLfdnr, fields);
    FinishRowTexts(texts, fillText, fallback, fields, nullptr);
}

// Fills heads before the values of a batch are read and returns the rows' own assemblies without
// duplicates. With named set, it also fetches the heads of the assemblies that the rows refer to
// and those announced earlier. When no column needs a head and named is false, both lists stay
// empty and nothing is read.
std::vector<std::pair<QString, QString>> TZubDbs::ReadRowsHeads(TPartsListHeads &heads,
    const QList<TPartsListTextRow> &rows, const std::vector<TRowTextField> &fields, bool named)
{
    bool headFields = false;
    bool headMaterials = false;
    for (const TRowTextField &field : fields) {
        if (!field.Head)
            continue;
        headFields = true;
        // Prices count as well, because the price of a head field is found through the head row's
        // material.
        headMaterials = headMaterials || field.Table == Mat || field.Table == Preise;
    }
    // the rows' own assemblies (those expected too) and those they name
    std::vector<std::pair<QString, QString>> assemblies;
    std::vector<std::pair<QString, QString>> namedOnes;
    for (const TPartsListTextRow &entry : rows) {
        if (!entry.Row)
            continue;
        if (headFields || named)
            assemblies.emplace_back(
                entry.Row->ValueOrEmpty(u"K_VARI"_s), entry.Row->ValueOrEmpty(u"K_VER"_s));
        if (!named)
            continue;
        QString number = entry.Row->ValueOrEmpty(u"K_SACH"_s);
        QString version = entry.Row->ValueOrEmpty(u"K_SVER"_s);
        // A row that names neither a number nor a version refers to no assembly and is not asked
        // for.
        if (!number.isEmpty() || !version.isEmpty())
            namedOnes.emplace_back(std::move(number), std::move(version));
    }
    // The announced assemblies are consumed here, so they are read with one batch and not again
    // with the next. The other kind of call leaves them waiting, since its heads are discarded at
    // the end.
    if (named) {
        assemblies.insert(assemblies.end(), m_expectedHeads.begin(), m_expectedHeads.end());
        namedOnes.insert(namedOnes.end(), m_expectedNamed.begin(), m_expectedNamed.end());
        m_expectedHeads.clear();
        m_expectedNamed.clear();
    }
    // Both kinds of assembly go into a single read. The pairs are copied, as the loop below moves
    // them out of assemblies.
    namedOnes.insert(namedOnes.begin(), assemblies.begin(), assemblies.end());
    ReadModuleHeadRecords(heads, namedOnes);
    // the own assemblies, each once
    std::set<std::pair<QString, QString>> asked;
    std::vector<std::pair<QString, QString>> own;
    for (auto &assembly : assemblies) {
        if ((own.empty() || own.back() != assembly) && asked.insert(assembly).second)
            own.push_back(std::move(assembly));
    }
    if (!headMaterials)
        return own;
    // the head rows' materials of the own assemblies, as CachedTableRecord
    // reads them
    const QStringList materialNames = MatKeyNames();
    QList<QStringList> materialKeys;
    std::vector<std::map<QString, std::unique_ptr<TZubRecord>> *> wanting;
    for (const auto &assembly : own) {
        auto &records = heads[assembly];
        // A material record that is already there is kept, including an empty one left by an
        // earlier lookup that found nothing.
        if (records.count(Mat))
            continue;
        const auto head = records.find(Katalog);
        if (head == records.end() || !head->second)
            continue;
        materialKeys.append(
            { head->second->ValueOrEmpty(u"K_MATNR"_s), head->second->ValueOrEmpty(u"K_MVER"_s) });
        wanting.push_back(&records);
    }
    // A single material gains nothing from a combined read. CachedTableRecord fetches it when a
    // column asks for it.
    if (materialKeys.size() < 2)
        return own;
    TZubKeyedRecords materials;
    materials.Read(*this, Mat, materialNames, materialKeys);
    for (size_t i = 0; i < wanting.size(); ++i) {
        // Two assemblies may have the same material, so the record is looked up and copied for
        // each of them. Taking it out would leave the second one without.
        const TZubRecord *found = materials.Find(materialKeys.at(qsizetype(i)));
        wanting[i]->emplace(
            Mat, found ? std::make_unique<TZubRecord>(*found) : std::make_unique<TZubRecord>());
    }
    return own;
}

// Makes the texts of many rows with few reads: head rows first, then the stored values of each
// row, then the text numbers of the whole batch grouped by field and language, and finally the
// texts put in place of the numbers. With keptHeads the head rows outlive the call and serve later
// batches. Texts in stored are used but not changed, while readTexts is both consulted and
// extended.
void TZubDbs::GetPartsListRowsTexts(QList<QStringList> &texts, const QString &language,
    const QString &fillText, const QList<TPartsListTextRow> &rows, IZubColumnPlugins *plugins,
    bool fallback, const TStuecklistenFelder &layout, TPartsListHeads *keptHeads,
    const TKnownTexts *stored, TKnownTexts *readTexts)
{
    texts.clear();
    texts.reserve(rows.size());
    const std::vector<TRowTextField> fields = RowTextFields(layout, language);
    // the head row's records once per assembly
    TPartsListHeads ownHeads;
    TPartsListHeads &heads = keptHeads ? *keptHeads : ownHeads;
    const std::vector<std::pair<QString, QString>> headAssemblies
        = ReadRowsHeads(heads, rows, fields, keptHeads != nullptr);
    std::map<QString, std::unique_ptr<TZubRecord>> *lastHead = nullptr;
    QString lastNumber;
    QString lastVersion;
    for (const TPartsListTextRow &entry : rows) {
        const QString kVari = entry.Row ? entry.Row->ValueOrEmpty(u"K_VARI"_s) : QString();
        const QString kVer = entry.Row ? entry.Row->ValueOrEmpty(u"K_VER"_s) : QString();
        const QString kLfdnr = entry.Row ? entry.Row->ValueOrEmpty(u"K_LFDNR"_s) : QString();
        // Each row starts with an empty cache for its own records, so no value carries over from
        // the row before. Only the head records set below are shared.
        TRowTextCache cache;
        // the rows of one assembly come together
        if (!lastHead || lastNumber != kVari || lastVersion != kVer) {
            // Creates the entry if the assembly is not yet in the map. An entry without a row
            // comes here with empty number and version and shares the records kept under that
            // pair.
            lastHead = &heads[{ kVari, kVer }];
            lastNumber = kVari;
            lastVersion = kVer;
        }
        cache.Head = lastHead;
        QStringList values;
        ReadRowFieldValues(values, cache, entry.Row, entry.Material, plugins, nullptr, kVari, kVer,
            kLfdnr, fields);
        texts.append(values);
    }
    // the text numbers of each multilingual field and language, read
    // together, and the texts known for them: given (stored, then those read
    // before), trimmed as a read gives them, looked up by the rows' keys
    // alone (the maps grow over a search, the rows of one call are few), or
    // read now
    struct TTextGroup {
        QStringList Numbers;
        QHash<QString, QString> Known;
    };
    std::map<std::pair<QString, QString>, TTextGroup> groups;
    // Columns with the same field and language share one group, so their numbers are read
    // together. The pointers stay valid while further groups are added, because a std::map does
    // not move its elements.
    std::vector<TTextGroup *> groupOf(fields.size(), nullptr);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].MultiLanguage)
            groupOf[i] = &groups[{ fields[i].TextField, fields[i].Language }];
    }
    const auto take = [&](size_t i, const QString &number) {
        const TTextKey key { fields[i].TextField, fields[i].Language, number };
        // The order decides which text wins: one in stored comes before one read by an earlier
        // call.
        for (const TKnownTexts *given : { stored, static_cast<const TKnownTexts *>(readTexts) }) {
            if (!given)
                continue;
            const auto found = given->find(key);
            if (found != given->end()) {
                groupOf[i]->Known.insert(number, TrimStoredText(found->second));
                return;
            }
        }
    };
    // the numbers to read: those no text is known for yet
    const auto want = [&](size_t i, const QString &number) {
        if (groupOf[i]->Known.contains(number))
            return;
        take(i, number);
        if (!number.isEmpty() && !groupOf[i]->Known.contains(number))
            groupOf[i]->Numbers.append(number);
    };
    for (const QStringList &values : std::as_const(texts)) {
        for (qsizetype i = 0; i < qsizetype(fields.size()); ++i) {
            // The tab stands for a missing value and is no text number; it becomes the fill text
            // later.
            if (fields[size_t(i)].MultiLanguage && values.at(i) != MissingValue)
                want(size_t(i), values.at(i));
        }
    }
    // the texts of the head fields of every assembly whose head rows came
    // in (those of the next calls' rows too), read with these and kept in
    // read: the rows of one assembly arrive over many calls
    if (keptHeads && readTexts) {
        // Only records already in the map are used here, so this loop causes no further row reads.
        // Bracketed columns are left out because their value comes from a plugin and not from a
        // field of the record.
        for (const auto &assembly : headAssemblies) {
            const auto records = heads.find(assembly);
            if (records == heads.end())
                continue;
            for (size_t i = 0; i < fields.size(); ++i) {
                const TRowTextField &field = fields[i];
                if (!field.Head || !field.MultiLanguage || field.Bracketed)
                    continue;
                const auto record = records->second.find(field.Table);
                if (record == records->second.end() || !record->second)
                    continue;
                const TZubField *value = record->second->FieldByName(field.Field);
                if (!value)
                    continue;
                want(i, RowFieldValue(field, *value));
            }
        }
    }
    for (auto &[fieldAndLanguage, group] : groups) {
        QStringList &list = group.Numbers;
        // A number is added again each time a row shows it, since it becomes known only after the
        // read. Removing the duplicates here keeps the request as short as the number of different
        // texts.
        list.removeDuplicates();
        const QHash<QString, QString> &known = group.Known;
        list.removeIf([&known](const QString &number) { return known.contains(number); });
        if (list.isEmpty())
            continue;
        std::map<QString, QString> read;
        ReadTexts(read, fieldAndLanguage.first, fieldAndLanguage.second, list);
        for (const auto &[number, text] : read) {
            if (!group.Known.contains(number))
                group.Known.insert(number, text);
        }
        if (readTexts) {
            // A number for which nothing came back is kept with an empty text, so the next call
            // with the same map finds it and does not read it again. FinishRowTexts passes an
            // empty text on to GetText, which can still look in the fallback languages.
            for (const QString &number : std::as_const(list)) {
                const auto found = read.find(number);
                readTexts->insert_or_assign(
                    TTextKey { fieldAndLanguage.first, fieldAndLanguage.second, number },
                    found == read.end() ? QString() : found->second);
            }
        }
    }
    std::vector<const QHash<QString, QString> *> known(fields.size(), nullptr);
    for (size_t i = 0; i < fields.size(); ++i)
        known[i] = groupOf[i] ? &groupOf[i]->Known : nullptr;
    for (QStringList &values : texts)
        FinishRowTexts(values, fillText, fallback, fields, &known);
}

// Follows the row to its material number and version and from there to the price in the configured
// country and currency. The price stays empty when either the row or the price record is missing.
void TZubDbs::GetPriceOfRow(
    const QString &kVari, const QString &kVer, QString &price, const QString &kLfdnr)
{
    price.clear();
    TZubRecord row;
    if (!ReadRecord(row, Katalog, { kVari, kVer, kLfdnr }, RowKeyNames()))
        return;
    TZubRecord priceRow;
    if (ReadPriceRecord(priceRow, row.ValueOrEmpty(u"K_MATNR"_s), PriceCountry(), PriceCurrency(),
            row.ValueOrEmpty(u"K_MVER"_s)))
        price = priceRow.ValueOrEmpty(u"P_PREIS"_s);
}

// --- materials, prices and parts data --------------------------------------------------

void TZubDbs::GetMaterialText(const QString &language, const QString &matNr, QString &text,
    bool fallback, const QString &mVer)
{
    text.clear();
    TZubRecord material;
    if (!ReadRecord(material, Mat, { matNr, mVer }, MatKeyNames()))
        return;
    GetText(u"MAT.M_TEXTNR"_s, language, text, fallback, material.ValueOrEmpty(u"M_TEXTNR"_s));
}

// The arguments are rearranged to fit PriceKeyNames. A call with matNr "4711", idKey "DE", wkz
// "EUR" and mVer "0" looks for P_MATNR 4711, P_MVER 0, P_WKZ EUR and P_IDKEY DE. All of them are
// strings, so a mistaken order shows itself only as a price that is not found.
bool TZubDbs::ReadPriceRecord(TZubRecord &record, const QString &matNr, const QString &idKey,
    const QString &wkz, const QString &mVer)
{
    return ReadRecord(record, Preise, { matNr, mVer, wkz, idKey }, PriceKeyNames());
}

void TZubDbs::ReadPriceRecords(TZubRecords &records, const QString &matNr, const QString &idKey,
    const QString &wkz, const QString &mVer)
{
    ReadRecords(records, Preise, { matNr, mVer, wkz, idKey }, PriceKeyNames());
}

bool TZubDbs::ReadPriceByOrderNumber(
    TZubRecord &record, const QString &orderNumber, const QString &idKey, const QString &wkz)
{
    // Databases below version 4.9 are not asked by order number. The result is then false, as for
    // a price that does not exist.
    if (GetConfig().GetDatabaseVersion() < 4.9)
        return false;
    return ReadRecord(
        record, Preise, { orderNumber, wkz, idKey }, { u"P_EORDERNO"_s, u"P_WKZ"_s, u"P_IDKEY"_s });
}

// An electrical part leads to its price through its order number and not through a material
// number, so the price stays empty wherever ReadPriceByOrderNumber finds nothing.
void TZubDbs::GetEPartPrice(const QString &schema, const QString &schemaVer, QString &price,
    const QString &partNo, const QString &partVer)
{
    price.clear();
    TZubRecord part;
    if (!ReadRecord(part, u"EPARTS"_s, { schema, schemaVer, partNo, partVer },
            { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s }))
        return;
    TZubRecord priceRow;
    if (ReadPriceByOrderNumber(
            priceRow, part.ValueOrEmpty(u"EP_ORDERNO"_s), PriceCountry(), PriceCurrency()))
        price = priceRow.ValueOrEmpty(u"P_PREIS"_s);
}

void TZubDbs::GetFieldEnum(const QString &tableField, QString &name)
{
    name.clear();
    TZubRecord link;
    if (ReadRecord(link, u"ENUMLINK"_s, { tableField }, { u"E_FELD"_s }))
        name = link.ValueOrEmpty(u"E_VALUE"_s);
}

// The ENUM row holds a text number in E_TEXT, so its texts are read in a second step and the
// wanted language is picked from them. An unknown token gives an empty text.
void TZubDbs::GetEnumText(
    const QString &enumName, const QString &token, QString &text, const QString &language)
{
    text.clear();
    TZubRecord entry;
    if (!ReadRecord(entry, u"ENUM"_s, { enumName, token }, { u"E_NAME"_s, u"E_TOKEN"_s }))
        return;
    TZubMultiSprache texts;
    ReadMultiLangText(texts, u"ENUM.E_TEXT"_s, nullptr, entry.ValueOrEmpty(u"E_TEXT"_s));
    text = texts.GetText(language);
}

void TZubDbs::GetZusatzgrafikList(
    const QString &table, const QString &field, QStringList &list, const QString &value)
{
    list.clear();
    if (value.isEmpty())
        return;
    const IRefZubDataBaseDescription ref = GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseField *described = ref->GetDescription()->FindField(table, field);
    // Other field types give an empty list, so a comma in an ordinary value is not taken for a
    // separator.
    if (!described || described->Type() != FeldTyp::Zusatzgrafik)
        return;
    // Comma and semicolon both separate, so "a,b;c" gives a, b and c. Empty parts are kept and
    // blanks are not trimmed: "a;;b" gives three entries, the middle one empty.
    QString parts = value;
    parts.replace(u',', u';');
    list = parts.split(u';');
}

// Joins the lists of the record's fields in field order. A name that appears in two fields is
// listed twice.
void TZubDbs::GetRecordZusatzgrafiken(
    const QString &table, const TZubRecord &record, QStringList &list)
{
    list.clear();
    for (int i = 0; i < record.FieldCount(); ++i) {
        const TZubField *field = record.GetField(i);
        QStringList parts;
        GetZusatzgrafikList(table, field->Name(), parts, field->Value());
        list.append(parts);
    }
}

bool TZubDbs::ReadIconToFile(const QString &icon, const QString &fileName, bool print)
{
    // An older file of that name is removed first, so after a failed read the caller does not find
    // the previous icon's data under it.
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
    // The print version of an icon is not requested from databases below version 4.4.
    if (print && GetConfig().GetDatabaseVersion() < 4.4)
        return false;
    return ReadBlobToFile(
        u"ICONS"_s, { u"I_ICON"_s }, fileName, print ? u"I_DATAPRT"_s : u"I_DATA"_s, { icon });
}

// --- drawings and hotspot links --------------------------------------------------------

bool TZubDbs::ReadDrawingDataToFile(const QString &images, const QString &version,
    const QString &fileName, const QString &language, const QString &usage)
{
    return ReadBlobToFile(
        u"POOL"_s, PoolKeyNames(), fileName, u"P_DATA"_s, { images, version, language, usage });
}

bool TZubDbs::ReadDrawingData(const QString &images, const QString &version, QIODevice &stream,
    const QString &language, const QString &usage)
{
    return ReadBlobToStream(
        u"POOL"_s, PoolKeyNames(), stream, u"P_DATA"_s, { images, version, language, usage });
}

void TZubDbs::WriteDrawingData(const QString &images, const QString &version, QStringList *errors,
    const QString &fileName, const QString &usage, const QString &language)
{
    const QStringList keyValues { images, version, language, usage };
    // The row and its blob are written in one transaction. If the file cannot be written into the
    // blob, a row inserted just before is rolled back with it, and the exception goes on to the
    // caller.
    StartTransaction();
    try {
        TZubRecord record;
        record.SetValue(u"T_STAMP"_s, NowHexStamp());
        const QString ext = QFileInfo(fileName).suffix();
        // The file extension is stored only for the types IsViewerDrawingExt accepts; for others
        // the field is set to an empty value.
        record.SetValue(u"P_IMGTYPE"_s, IsViewerDrawingExt(ext) ? ext : QString());
        if (RecordExists(u"POOL"_s, PoolKeyNames(), keyValues)) {
            if (!GetNoTimeStamp())
                UpdateRecord(u"POOL"_s, PoolKeyNames(), nullptr, record, keyValues);
        } else {
            // The blob is written into an existing row: a new drawing gets
            // its row first.
            for (int i = 0; i < keyValues.size(); ++i)
                record.SetValue(PoolKeyNames().at(i), keyValues.at(i));
            InsertRecord(u"POOL"_s, record);
        }
        WriteBlobFromFile(u"POOL"_s, PoolKeyNames(), errors, fileName, u"P_DATA"_s, keyValues);
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

// Writes one line per hotspot of the drawing, ended by CR LF, and saves the whole text in the ANSI
// code page. A drawing without hotspots gives an empty text, which is still saved. Coordinates
// that had to be brought into range are logged and do not stop the export.
void TZubDbs::SaveLinksToFile(const QString &images, const QString &version,
    const QString &fileName, const QString &language, const QString &usage)
{
    TZubRecords links;
    ReadRecords(links, u"LINKS"_s, { images, version, language, usage },
        { u"L_IMAGES"_s, u"L_VER"_s, u"L_SPRACH"_s, u"L_USAGE"_s });
    QString text;
    for (int i = 0; i < links.Count(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        bool clamped = false;
        text += FormatSenLine(LinkCoordinate(link, u"L_KOORD_L"_s),
            LinkCoordinate(link, u"L_KOORD_O"_s), LinkCoordinate(link, u"L_KOORD_R"_s),
            LinkCoordinate(link, u"L_KOORD_U"_s), link.ValueOrEmpty(u"L_ART"_s),
            link.ValueOrEmpty(u"L_TEXT"_s), &clamped);
        text += u"\r\n"_s;
        if (clamped)
            qCWarning(lcCatalogue) << "hotspot" << link.ValueOrEmpty(u"L_TEXT"_s) << "of" << images
                                   << "brought into the SEN file's coordinate range";
    }
    SaveFileOrRaise(fileName, WideToAnsi(text));
}

// --- documents and chapters ------------------------------------------------------------

bool TZubDbs::DokuExists(const QString &sprach, const QString &nr, const QString &ver)
{
    return RecordExists(u"DOKU"_s, DokuKeyNames(), { sprach, nr, ver });
}

bool TZubDbs::ReadDokuRecord(
    TZubRecord &record, const QString &sprach, const QString &nr, const QString &ver)
{
    return ReadRecord(record, u"DOKU"_s, { sprach, nr, ver }, DokuKeyNames());
}

// Returns the file name as stored in file and the usable location in path. Both are empty when the
// document does not exist; path alone is empty when the name leads out of the document folder.
void TZubDbs::GetDokuFile(
    const QString &sprach, const QString &nr, QString &path, QString &file, const QString &ver)
{
    path.clear();
    file.clear();
    TZubRecord doku;
    if (!ReadDokuRecord(doku, sprach, nr, ver))
        return;
    file = doku.ValueOrEmpty(u"D_FILE"_s);
    ExpandDokuPath(file, path);
}

// Turns a stored document name into a path. With the folder /kat/pdf, "sub/a.pdf" becomes
// /kat/pdf/sub/a.pdf, while "../x.pdf" is reduced to /kat/x.pdf and rejected with an empty path.
// Web addresses and absolute paths come back unchanged, and so does a relative name when no
// document folder is configured.
void TZubDbs::ExpandDokuPath(const QString &file, QString &path)
{
    path = file;
    if (file.isEmpty() || file.startsWith(u"http:"_s, Qt::CaseInsensitive)
        || file.startsWith(u"https:"_s, Qt::CaseInsensitive))
        return;
    // network paths, drive paths and native absolute paths stand as they are
    if (file.startsWith(u"\\\\"_s) || file.contains(u':') || file.startsWith(u'/'))
        return;
    const QString pdfFolder = NormalizePath(StoredPathToNative(GetConfig().GetPdfPath()));
    if (pdfFolder.isEmpty())
        return;
    // A document of the catalogue stays inside the document folder, also
    // where a symbolic link in it points elsewhere.
    const QString folder = QDir::cleanPath(pdfFolder);
    // The path is cleaned and matched to the names on disk before the folder check, because the
    // check must see the path that will really be opened and not one that still contains "..".
    path = FindPathNoCase(QDir::cleanPath(folder + u'/' + StoredPathToNative(file)));
    // A name such as "." leads to the folder itself, which is no document and is therefore
    // rejected too.
    if (path == folder || !LiesInsideFolder(folder, path)) {
        qCWarning(lcCatalogue) << "document file outside the document folder:" << file;
        path.clear();
    }
}

bool TZubDbs::ReadKapitelRecord(TZubRecord &record, const QString &sprach, const QString &knoten,
    const QString &knver, const QString &lfdnr)
{
    return ReadRecord(record, Kapitel, { sprach, knoten, knver, lfdnr }, KapitelKeyNames());
}

// Leaves out the running number, so a node that stands at several places matches several rows.
// Callers that need one particular place use ReadKapitelRecord.
bool TZubDbs::ReadKapitelNodeRecord(
    TZubRecord &record, const QString &sprach, const QString &knoten, const QString &knver)
{
    return ReadRecord(
        record, Kapitel, { sprach, knoten, knver }, { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s });
}

// Matches the parent columns, so the row found is one that names the given node as its parent, not
// the row of that node.
bool TZubDbs::ReadKapitelParentRecord(
    TZubRecord &record, const QString &vSprach, const QString &vKnoten, const QString &vKnver)
{
    return ReadRecord(record, Kapitel, { vSprach, vKnoten, vKnver }, KapitelParentNames());
}

void TZubDbs::ReadKapitelDocRows(
    TZubRecords &records, const QString &dSprach, const QString &nr, const QString &nrVer)
{
    ReadRecords(
        records, Kapitel, { dSprach, nr, nrVer }, { u"K_DSPRACH"_s, u"K_NR"_s, u"K_NRVER"_s });
}

void TZubDbs::ReadKapitelChildren(
    TZubRecords &records, const QString &vSprach, const QString &vKnoten, const QString &vKnver)
{
    ReadRecords(records, Kapitel, { vSprach, vKnoten, vKnver }, KapitelParentNames());
}

void TZubDbs::GetKapitelText(const QString &sprach, const QString &knoten, QString &text,
    const QString &knver, const QString &lfdnr)
{
    text.clear();
    TZubRecord row;
    if (ReadKapitelRecord(row, sprach, knoten, knver, lfdnr))
        text = row.ValueOrEmpty(u"K_TEXT"_s);
}

void TZubDbs::GetKapitelParentText(
    const QString &vSprach, const QString &vKnoten, QString &text, const QString &vKnver)
{
    text.clear();
    TZubRecord row;
    if (ReadKapitelParentRecord(row, vSprach, vKnoten, vKnver))
        text = row.ValueOrEmpty(u"K_TEXT"_s);
}

bool TZubDbs::KapitelPasses(const TZubRecord &row)
{
    return !IsFilterActive() || GetFilter()->RecordPasses(Kapitel, row);
}

// Builds the tree below a chapter. Chapters the filter rejects are marked Hidden and not left out,
// and their children are still read, so a matching chapter below a rejected one remains reachable.
void TZubDbs::ReadKapitelHierarchie(TKapitelHierarchie &root, const QString &language, bool filter,
    const QString &knoten, const QString &knver, const QString &lfdnr)
{
    root.Clear();
    root.Node = knoten;
    root.NodeVersion = knver;
    root.Place = lfdnr;
    root.Language = language;
    if (filter) {
        TZubRecord row;
        ReadKapitelRecord(row, language, knoten, knver, lfdnr);
        root.Hidden = !KapitelPasses(row);
    }
    ExpandKapitelNode(root, filter);
}

void TZubDbs::ExpandKapitelNode(TKapitelHierarchie &node, bool filter)
{
    // A node with neither number nor version would ask for the rows whose parent columns are
    // empty, so it is treated as having no children.
    if (node.Node.isEmpty() && node.NodeVersion.isEmpty())
        return;
    TZubRecords children;
    ReadKapitelChildren(children, node.Language, node.Node, node.NodeVersion);
    for (int i = 0; i < children.Count(); ++i) {
        const TZubRecord &row = *children.GetRecord(i);
        // The child's language comes from its own row and is used for its own children, as it need
        // not be the language of the parent.
        const QString language = row.ValueOrEmpty(u"K_SPRACH"_s);
        const QString knoten = row.ValueOrEmpty(u"K_KNOTEN"_s);
        const QString knver = row.ValueOrEmpty(u"K_KNVER"_s);
        // Breaks circles in the data: if chapter A has the child B and B has A as a child again,
        // the second A is passed over. Without this the recursion would not end.
        if (node.IsInAncestors(language, knoten, knver))
            continue;
        auto child = std::make_unique<TKapitelHierarchie>();
        child->Language = language;
        child->Node = knoten;
        child->NodeVersion = knver;
        child->Place = row.ValueOrEmpty(u"K_LFDNR"_s);
        child->Hidden = filter && !KapitelPasses(row);
        // The child is attached before it is expanded, so the ancestor test in the deeper levels
        // can follow the chain up to the root.
        ExpandKapitelNode(*node.AddChild(std::move(child)), filter);
    }
}

// Gives one text per column of the layout, so each branch of the loop appends exactly one entry
// and the positions match the columns. A document or chapter that does not exist leaves the record
// without fields, and its columns get the fill text.
void TZubDbs::GetDokuRowTexts(QStringList &texts, const QString &language, const QString &fillText,
    const QStringList &dokuKeys, const QStringList &kapitelKeys, const TStuecklistenFelder &layout)
{
    texts.clear();
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld &feld = *layout.GetFeld(i);
        const QString table = feld.GetTableName();
        TZubRecord record;
        if (table == u"DOKU"_s)
            ReadRecord(record, u"DOKU"_s, dokuKeys, DokuKeyNames());
        else if (table == Kapitel)
            ReadRecord(record, Kapitel, kapitelKeys, KapitelKeyNames());
        else {
            // a column of another table stays empty
            texts.append(QString());
            continue;
        }
        const TZubField *value = record.FieldByName(feld.GetFieldName());
        if (!value) {
            texts.append(fillText);
            continue;
        }
        QString text = value->Value();
        if (feld.MultiLanguage) {
            GetText(feld.GetTableName() + u'.' + feld.GetFieldName(),
                feld.Language.isEmpty() ? language : feld.Language, text, true, value->Value());
        }
        texts.append(text);
    }
}

// --- notes and orders ------------------------------------------------------------------

void TZubDbs::DeleteNote(const TZubNoteKey &key)
{
    DeleteWhere(u"NOTIZ"_s, TZubNoteKey::Names(), key.Values());
}

bool TZubDbs::ReadNoteAttachmentToFile(const TZubNoteKey &key, const QString &fileName)
{
    return ReadBlobToFile(u"NOTIZ"_s, TZubNoteKey::Names(), fileName, u"N_ATTACH"_s, key.Values());
}

void TZubDbs::WriteNoteAttachmentFromFile(
    const TZubNoteKey &key, QStringList *errors, const QString &fileName)
{
    WriteBlobFromFile(
        u"NOTIZ"_s, TZubNoteKey::Names(), errors, fileName, u"N_ATTACH"_s, key.Values());
}

// Without a running number the rows of the whole order are deleted, with one just the row of that
// number.
void TZubDbs::DeleteOrderRows(
    const QString &user, const QString &satzId, const std::optional<QString> &lfdnr)
{
    QStringList names;
    QStringList values;
    OrderKeys(user, satzId, lfdnr, names, values);
    DeleteWhere(Bestell, names, values);
}

bool TZubDbs::ReadOrderRow(TZubRecord &record, const QString &user,
    const std::optional<QString> &lfdnr, const QString &satzId)
{
    QStringList names;
    QStringList values;
    OrderKeys(user, satzId, lfdnr, names, values);
    return ReadRecord(record, Bestell, values, names);
}

void TZubDbs::ReadOrders(
    TZubRecords &records, bool headers, const QString &satzId, const QString &user)
{
    const QString table = headers ? BestH : Bestell;
    // An empty id widens the search to the orders of the user. LargestOrderHeaderId relies on
    // this.
    if (satzId.isEmpty())
        ReadRecords(records, table, { user }, { u"B_USER"_s });
    else
        ReadRecords(records, table, { user, satzId }, { u"B_USER"_s, u"B_SATZID"_s });
}

bool TZubDbs::ReadOrderHeader(TZubRecord &record, const QString &user, const QString &satzId)
{
    return ReadRecord(record, BestH, { user, satzId }, { u"B_USER"_s, u"B_SATZID"_s });
}

void TZubDbs::UpdateOrderHeader(TZubRecord &record, const QString &user, const QString &satzId)
{
    UpdateRecord(BestH, { u"B_USER"_s, u"B_SATZID"_s }, nullptr, record, { user, satzId });
}

void TZubDbs::DeleteOrderHeader(const QString &user, const QString &satzId)
{
    DeleteWhere(BestH, { u"B_USER"_s, u"B_SATZID"_s }, { user, satzId });
}

void TZubDbs::DeleteOrderDetails(const QString &user, const QString &satzId)
{
    // Databases below version 4.9 are left alone here, so callers can use the method without
    // checking the version themselves.
    if (GetConfig().GetDatabaseVersion() < 4.9)
        return;
    DeleteWhere(u"SBDETAIL"_s, { u"B_USER"_s, u"B_SATZID"_s }, { user, satzId });
}

// Numbering starts at 1: prefix "X" and count 3 read X1, X2 and X3 into positions 0 to 2. A
// missing entry gives an empty string, so the list has count entries and can be indexed without a
// check.
QStringList ReadNumberedValues(TZubConfig &config, const QString &prefix, int count)
{
    QStringList values;
    for (int n = 1; n <= count; ++n)
        values.append(config.ReadString(prefix + QString::number(n), QString()));
    return values;
}

// Fills a new header from the configured defaults without writing it. The caller owns the record
// and may still change it, as CreateOrderHeader does with B_VERSAND.
std::unique_ptr<TZubRecord> TZubDbs::NewOrderHeaderRecord(
    const QString &user, const QString &satzId)
{
    auto record = std::make_unique<TZubRecord>();
    // The date is taken once for both date fields, so they cannot differ when the call runs across
    // midnight.
    const QString today = ClockNow().date().toString(u"yyyyMMdd"_s);
    record->SetValue(u"B_SATZID"_s, satzId);
    record->SetValue(u"B_DATUM"_s, today);
    record->SetValue(u"B_USER"_s, user);
    record->SetValue(u"B_BDATUM"_s, today);
    record->SetValue(u"B_ART"_s, u"-1"_s);
    record->SetValue(u"B_VERSAND"_s, u"-1"_s);
    for (const TOrderHeaderAddress &address : OrderHeaderAddresses) {
        const QStringList values = ReadNumberedValues(GetConfig(),
            OrderDefaultsKey.toString().append(address.KeySuffix), OrderHeaderAddressColumns);
        // Column numbers start at 1 and list positions at 0, hence n - 1. The number of values
        // read and the loop's end are the same constant, which keeps the access inside the list.
        for (int n = 1; n <= OrderHeaderAddressColumns; ++n)
            record->SetValue(
                address.ColumnPrefix.toString().append(QString::number(n)), values.at(n - 1));
    }
    return record;
}

// Compares the ids as numbers, because as text "9" would come after "10" and the next id would be
// taken already. Ids that are no numbers are ignored, and a user without orders gives 0, so the
// first id is 1.
qint64 TZubDbs::LargestOrderHeaderId(const QString &user)
{
    TZubRecords headers;
    ReadOrders(headers, true, QString(), user);
    qint64 largest = 0;
    for (int i = 0; i < headers.Count(); ++i) {
        bool ok = false;
        const qint64 id = headers.GetRecord(i)->ValueOrEmpty(u"B_SATZID"_s).toLongLong(&ok);
        if (ok && id > largest)
            largest = id;
    }
    return largest;
}

void TZubDbs::CreateOrderHeader(const QString &user, const QString &versand, QString &satzId)
{
    // BEST_H is unique on user and id: when another program sharing the
    // database takes the number between the read and the insert, the insert
    // fails and the next free number is tried.
    for (int attempt = 1;; ++attempt) {
        // The largest id is read again on each attempt. If it was 41 and another program inserted
        // 42 meanwhile, the next attempt sees 42 and tries 43.
        const QString id = QString::number(LargestOrderHeaderId(user) + 1);
        std::unique_ptr<TZubRecord> record = NewOrderHeaderRecord(user, id);
        record->SetValue(u"B_VERSAND"_s, versand);
        try {
            InsertRecord(BestH, *record);
            // The caller's id is set after the insert has succeeded; when the method throws, it
            // keeps its old value.
            satzId = id;
            return;
        } catch (const std::exception &) {
            TZubRecord taken;
            // A retry makes sense only if the header with this id now exists, which shows that the
            // number was taken. If it does not exist, the insert failed for another reason, and
            // the exception goes on to the caller, as it also does after the last permitted
            // attempt.
            if (attempt >= OrderHeaderAttempts || !ReadOrderHeader(taken, user, id))
                throw;
            qCDebug(lcCatalogue) << "order header" << id << "taken meanwhile, trying the next";
        }
    }
}

#include "moc_zub_dbs.cpp"
