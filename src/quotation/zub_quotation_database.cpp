/*
 * Widens the quotation database's dictionary until it can hold the catalogue's keys, and describes
 * that database to the code that sets it up. QuotationSyncEntries pairs catalogue fields with
 * quotation fields; AlignSeparateDictionary uses the pairs to change a copy of the dictionary and
 * writes it back, while SeparateStructureCovered only tests and changes nothing. A length above
 * the catalogue's counts as covered, so the two dictionaries need not be equal.
 * FillPackageQuantities stands apart from this and works on one record at a time.
 */
#include "quotation/zub_quotation_database.h"

#include "quotation/zub_quotation_selects.h"

#include "foundation/text/zub_decimal.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

// --- the quotation project file and database ---------------------------------------------

TOrderZubConfig::TOrderZubConfig(QObject *parent)
    : TZubOrderConfig(parent)
{
}

QString TOrderZubConfig::GetViewerLanguage()
{
    // Until SetCatalogueConfig has been called the pointer is null, and the language is an empty
    // string.
    return m_catalogueConfig ? m_catalogueConfig->GetViewerLanguage() : QString();
}

void TOrderZubConfig::FillDefaultDataBaseDescription(
    TZubDataBaseDescription &description, double version)
{
    // Does no clearing of its own; ReadDefaultDictionary empties the description before it calls
    // this.
    BuildOrderDataBaseDescription(description, version);
}

TOrderZubDbs::TOrderZubDbs(QObject *owner)
    : TZubDbsExe(owner)
{
}

// --- dictionary alignment ----------------------------------------------------------------

TDBSyncEntries MakeSyncEntries(std::initializer_list<TDBSyncEntry> entries)
{
    return TDBSyncEntries(entries);
}

// Only a shorter length fails: with 30 in the catalogue, 40 in the separate dictionary passes and
// 20 does not. An empty class list is covered.
bool LengthClassesCovered(const TZubDataBaseDescription &catalogue,
    const TZubDataBaseDescription &separate, std::initializer_list<int> classes)
{
    for (const int lengthClass : classes) {
        if (separate.GetLengthOfClass(lengthClass) < catalogue.GetLengthOfClass(lengthClass))
            return false;
    }
    return true;
}

// Raises but never lowers a class, so a second run changes nothing. With 30 in the catalogue, 20
// becomes 30 and 40 stays 40.
void RaiseLengthClasses(const TZubDataBaseDescription &catalogue, TZubDataBaseDescription &separate,
    std::initializer_list<int> classes)
{
    for (const int lengthClass : classes) {
        const int wanted = catalogue.GetLengthOfClass(lengthClass);
        if (separate.GetLengthOfClass(lengthClass) < wanted)
            separate.SetLengthOfClass(lengthClass, wanted);
    }
}

namespace
{

// The pointers come from the two descriptions and must not outlive them. Separate is writable even
// though FindSyncFields takes its description as const, and SyncFieldSizes changes the dictionary
// through it.
struct TSyncFields {
    const TZubDataBaseField *Catalogue = nullptr;
    TZubDataBaseField *Separate = nullptr;
};

// Both fields of the entry, or nothing when a table or a field is missing.
std::optional<TSyncFields> FindSyncFields(const TZubDataBaseDescription &catalogue,
    const TZubDataBaseDescription &separate, const TDBSyncEntry &entry)
{
    const QString catalogueTable = QString::fromLatin1(entry.CatalogueTable);
    const QString separateTable = QString::fromLatin1(entry.Table);
    // The callers treat a missing table or field differently: FieldSizesCovered fails on it,
    // SyncFieldSizes passes over it. An entry whose field does not exist therefore still fails the
    // check after an alignment.
    if (!catalogue.HasTable(catalogueTable) || !separate.HasTable(separateTable))
        return std::nullopt;
    TSyncFields fields;
    fields.Catalogue
        = catalogue.FindField(catalogueTable, QString::fromLatin1(entry.CatalogueField));
    fields.Separate = separate.FindField(separateTable, QString::fromLatin1(entry.Field));
    if (!fields.Catalogue || !fields.Separate)
        return std::nullopt;
    return fields;
}

} // namespace

bool FieldSizesCovered(const TZubDataBaseDescription &catalogue,
    const TZubDataBaseDescription &separate, const TDBSyncEntries &entries)
{
    for (const TDBSyncEntry &entry : entries) {
        const std::optional<TSyncFields> fields = FindSyncFields(catalogue, separate, entry);
        if (!fields || fields->Separate->Size() < fields->Catalogue->Size())
            return false;
        // Class 0 has to pass here because SyncFieldSizes sets it wherever the classes differ;
        // otherwise an aligned dictionary would fail its own check. With catalogue class 1, a
        // separate class 6 fails, while 0 or 1 passes if the size is sufficient.
        if (fields->Separate->LengthClass != fields->Catalogue->LengthClass
            && fields->Separate->LengthClass != 0)
            return false;
    }
    return true;
}

void SyncFieldSizes(const TZubDataBaseDescription &catalogue, TZubDataBaseDescription &separate,
    const TDBSyncEntries &entries)
{
    for (const TDBSyncEntry &entry : entries) {
        const std::optional<TSyncFields> fields = FindSyncFields(catalogue, separate, entry);
        if (!fields)
            continue;
        // The class is settled before the sizes are compared, so the comparison sees the field as
        // it will be written.
        if (fields->Separate->LengthClass != fields->Catalogue->LengthClass)
            fields->Separate->LengthClass = 0;
        if (fields->Separate->Size() < fields->Catalogue->Size())
            fields->Separate->SetSize(fields->Catalogue->Size());
    }
}

bool SeparateStructureCovered(const TZubDataBaseDescription &catalogue,
    const TZubDataBaseDescription &separate, const TDBSyncEntries &entries)
{
    // The field check runs only when the classes are covered. Class 3 is raised by
    // AlignSeparateDictionary but is not part of this test.
    return LengthClassesCovered(catalogue, separate, { 1, 2, 6, 4, 8 })
        && FieldSizesCovered(catalogue, separate, entries);
}

void AlignSeparateDictionary(
    TZubConfig &catalogueConfig, TZubConfig &separateConfig, const TDBSyncEntries &entries)
{
    TZubDataBaseDescription catalogue;
    catalogueConfig.GetDataBaseDescription(catalogue);
    TZubDataBaseDescription separate;
    separateConfig.GetDataBaseDescription(separate);
    // Both steps change only the local copy; the catalogue's description is just the measure for
    // them.
    RaiseLengthClasses(catalogue, separate, { 1, 2, 6, 4, 3, 8 });
    SyncFieldSizes(catalogue, separate, entries);
    // Without this write the separate configuration would keep its old dictionary.
    separateConfig.WriteDataBaseDescription(separate);
}

// --- the kinds of separate databases -----------------------------------------------------

TOtherDBHelper::TOtherDBHelper(TZubConfig *config, TZubDbsBase *database)
    : m_config(config)
    , m_database(database)
{
}

TOtherDBHelper::~TOtherDBHelper() = default;

// The signature matches TOtherDBHelperClass, so a page can hold this function as the factory. The
// helper keeps both pointers without owning them, so the objects must outlive it.
std::unique_ptr<TOtherDBHelper> TOrderDBHelper::Create(TZubConfig *config, TZubDbsBase *database)
{
    return std::make_unique<TOrderDBHelper>(config, database);
}

QString TOrderDBHelper::GetFileFilter() const
{
    return u"!!MOLVERANT Angebotskonfiguration (*.zqo)|*.zqo"_s;
}

QString TOrderDBHelper::GetFileExtension() const
{
    // Has to agree with the pattern in GetFileFilter.
    return u"zqo"_s;
}

QString TOrderDBHelper::GetConfigureCaption() const
{
    return u"!!Angebotssystem konfigurieren"_s;
}

QString TOrderDBHelper::GetSetupCaption() const
{
    return u"!!Angebotssystem einrichten..."_s;
}

TDBSyncEntries TOrderDBHelper::GetSyncEntries() const
{
    return QuotationSyncEntries();
}

void TOrderDBHelper::CopySettings(TZubConfig &catalogueConfig)
{
    // The key path is the same in the catalogue's and the separate configuration.
    for (const QString &key :
        { u"QUOTATION\\Quote\\Discount\\Discounts"_s, u"QUOTATION\\Order\\Discount\\Discounts"_s })
        Config()->CopyKeyFrom(catalogueConfig, key);
}

TDBSyncEntries QuotationSyncEntries()
{
    // Each row names the catalogue table and field first, then the quotation table and field that
    // follow them. P_WKZ and P_IDKEY appear twice because two ORDERTAB fields follow each of them.
    return MakeSyncEntries({
        { "KATALOG", "K_VARI", "ORDERITEM", "OI_KVARI" },
        { "KATALOG", "K_VER", "ORDERITEM", "OI_KVER" },
        { "KATALOG", "K_LFDNR", "ORDERITEM", "OI_KLFDNR" },
        { "MAT", "M_MATNR", "ORDERITEM", "OI_MATNR" },
        { "MAT", "M_VER", "ORDERITEM", "OI_MVER" },
        { "PREISE", "P_WKZ", "ORDERTAB", "O_BASEWKZ" },
        { "PREISE", "P_IDKEY", "ORDERTAB", "O_BASELKZ" },
        { "PREISE", "P_WKZ", "ORDERTAB", "O_USEWKZ" },
        { "PREISE", "P_IDKEY", "ORDERTAB", "O_USELKZ" },
    });
}

void FillPackageQuantities(const QString &table, TZubRecord &record)
{
    if (table.compare(QuotationTable::Items, Qt::CaseInsensitive) != 0)
        return;
    const auto fill
        = [&record](const QString &target, const QString &quantity, const QString &packSize) {
              // A quantity that is already there is kept; a text of blanks counts as empty.
              if (!record.ValueOrEmpty(target).trimmed().isEmpty())
                  return;
              bool whole = false;
              // The pack size must be a whole number: an empty text or "2.5" leaves whole false.
              // Refusing 0 here also keeps the division below from dividing by zero.
              const qint64 size = record.ValueOrEmpty(packSize).trimmed().toLongLong(&whole);
              if (!whole || size <= 0)
                  return;
              TZubDecimal amount;
              // An unreadable quantity leaves the target empty instead of storing a wrong number.
              if (!TZubDecimal::TryParse(record.ValueOrEmpty(quantity), amount))
                  return;
              // The result may be a fraction: a quantity of 30 with a pack size of 12 gives 2.5
              // packages.
              record.SetValue(target, (amount / TZubDecimal::FromInt64(size)).ToText());
          };
    fill(u"OI_QQUANTUOI"_s, u"OI_QQUANT"_s, u"OI_QPACKSIZE"_s);
    fill(u"OI_OQUANTUOI"_s, u"OI_OQUANT"_s, u"OI_OPACKSIZE"_s);
}

// --- default item columns ----------------------------------------------------------------

const TStuecklistenFeldTypRec QuoteItemColumns[6] = {
    { 0, u"ORDERITEM", u"OI_ISQUOTE", 4, true },
    { 0, u"MAT", u"M_BESTNR", 12, false },
    { 0, u"MAT", u"M_TEXTNR", 20, false },
    { 0, u"ORDERITEM", u"OI_QQUANTU", 8, true },
    { 0, u"ORDERITEM", u"OI_QITEMPRICE", 12, false },
    { 0, u"ORDERITEM", u"OI_QPRICE", 12, false },
};

// The array's length is repeated in the header's extern declaration, so a new column means
// changing both. Only OI_ISORDER and OI_OQUANTU can be edited; the pack size and OI_OQUANT are
// columns here that the quote's list does not have.
const TStuecklistenFeldTypRec OrderItemColumns[8] = {
    { 0, u"ORDERITEM", u"OI_ISORDER", 4, true },
    { 0, u"MAT", u"M_BESTNR", 12, false },
    { 0, u"MAT", u"M_TEXTNR", 20, false },
    { 0, u"ORDERITEM", u"OI_OQUANTU", 8, true },
    { 0, u"ORDERITEM", u"OI_OPACKSIZE", 12, false },
    { 0, u"ORDERITEM", u"OI_OQUANT", 8, false },
    { 0, u"ORDERITEM", u"OI_OITEMPRICE", 12, false },
    { 0, u"ORDERITEM", u"OI_OPRICE", 12, false },
};

#include "moc_zub_quotation_database.cpp"
