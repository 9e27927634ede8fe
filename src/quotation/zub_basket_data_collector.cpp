/*
 * Fills the columns of a parts list for one item, either a catalogue entry or a schematic part.
 * Both public collecting methods store the item's keys in members, create a row cache for this one
 * call and pass it to CollectRaw, which resolves each "TABLE.COLUMN" name to a raw value.
 * ConvertMultilingual then replaces raw values of multilingual columns with text in the wanted
 * language, so it must run second. Init has to come first, because the database, language and
 * price settings it stores are used throughout.
 */
#include "quotation/zub_basket_data_collector.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "config/zub_config.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "orders/zub_order_fields.h"
#include "schematics/zub_edocu_order_fields.h"

#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// A read without a match is kept as a record without fields, which differs from a null pointer:
// that means no rule exists for the table.
bool Found(const TZubRecord &record)
{
    return record.FieldCount() > 0;
}

// Cuts at the first point: "MAT.M_MATNR" gives "MAT" and "M_MATNR". A name without a point is
// taken as a table with an empty field.
void Split(const QString &name, QString &table, QString &field)
{
    const qsizetype point = name.indexOf(u'.');
    table = point < 0 ? name : name.left(point);
    field = point < 0 ? QString() : name.mid(point + 1);
}

} // namespace

// The rows of one collection, each read at most once; the price rows are
// shared by the row's own columns and those read from the assembly.
class TZubBasketDataCollector::TRowCache
{
public:
    // The cache keeps a reference to the collector and reads its key members only when a row is
    // requested, so these must be set before the first call of Row.
    TRowCache(TZubBasketDataCollector &owner, int kind)
        : m_owner(owner)
        , m_kind(kind)
    {
    }

    // Given rows of the catalogue entry (not from the assembly).
    void Give(const QString &table, const TZubRecord &row)
    {
        // Stored under the plain key, so Row finds it without reading the database. An empty
        // record counts as given too and prevents a second search.
        m_rows[Key(table, false)] = std::make_unique<TZubRecord>(row);
    }

    // The row of the table; nullptr when no rule reads the table.
    const TZubRecord *Row(const QString &table, bool fromAssembly)
    {
        // Only catalogue items have an assembly. Dropping the flag for the other kind keeps a row
        // from being read twice under two keys.
        if (m_kind != BasketItemKind::Mechanik)
            fromAssembly = false;
        const QString key = Key(table, fromAssembly);
        const auto found = m_rows.find(key);
        if (found != m_rows.end())
            return found->second.get();
        // Read may call Row again for a table it depends on: PREISE needs MAT, which needs
        // KATALOG. The iterator found above is not used after this, and pointers to rows already
        // in the map stay valid when it grows.
        std::unique_ptr<TZubRecord> row = Read(table, fromAssembly);
        if (!row)
            return nullptr;
        return m_rows.emplace(key, std::move(row)).first->second.get();
    }

private:
    static QString Key(const QString &table, bool fromAssembly)
    {
        // Keeps both rows of a table apart: "MAT" is the item's own material, "MAT|A" that of its
        // assembly.
        return fromAssembly ? table + u"|A"_s : table;
    }

    // Returns null for a table without a rule and an empty record when the rule finds no row.
    std::unique_ptr<TZubRecord> Read(const QString &table, bool fromAssembly)
    {
        TZubDbsBase &db = *m_owner.m_database;
        auto row = std::make_unique<TZubRecord>();
        if (table == u"PREISE") {
            // The price is searched by the number and version in the material or part row, so that
            // row is fetched first. If it was not found, both are empty.
            const TZubRecord *key = m_kind == BasketItemKind::Mechanik ? Row(u"MAT"_s, fromAssembly)
                                                                       : Row(u"EPARTS"_s, false);
            const QString number
                = m_kind == BasketItemKind::Mechanik ? u"M_MATNR"_s : u"EP_PARTNO"_s;
            const QString version
                = m_kind == BasketItemKind::Mechanik ? u"M_VER"_s : u"EP_PARTVER"_s;
            // The first request decides the price row for the whole cache; a later one, with or
            // without the assembly flag, gets a copy of it.
            if (!m_prices)
                m_prices = ReadPrice(key ? key->ValueOrEmpty(number) : QString(),
                    key ? key->ValueOrEmpty(version) : QString());
            *row = *m_prices;
            return row;
        }
        if (m_kind == BasketItemKind::Mechanik) {
            if (table == u"KATALOG" && !fromAssembly) {
                db.ReadRecord(*row, table, { m_owner.m_kVari, m_owner.m_kVer, m_owner.m_kLfdNr },
                    { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
            } else if (table == u"KATALOG") {
                // The assembly's own entry is the one whose K_SACH and K_SVER repeat its K_VARI
                // and K_VER. For variant "A1" in version "1", it is the row that has "A1" and "1"
                // in both pairs.
                db.ReadRecord(*row, table,
                    { m_owner.m_kVari, m_owner.m_kVer, m_owner.m_kVari, m_owner.m_kVer },
                    { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s });
            } else if (table == u"MAT") {
                // Reached for the assembly's material only, as CollectCatalogItem gives the item's
                // own. Without a catalogue row nothing is read, and the material counts as not
                // found.
                const TZubRecord *katalog = Row(u"KATALOG"_s, fromAssembly);
                if (katalog && Found(*katalog))
                    db.ReadRecord(*row, table,
                        { katalog->ValueOrEmpty(u"K_MATNR"_s), katalog->ValueOrEmpty(u"K_MVER"_s) },
                        { u"M_MATNR"_s, u"M_VER"_s });
            } else {
                return nullptr;
            }
            return row;
        }
        const TZubBasketDataCollector &o = m_owner;
        if (table == u"EITEMS")
            db.ReadRecord(*row, table, { o.m_schema, o.m_schemaVer, o.m_itemType, o.m_itemId },
                { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s });
        else if (table == u"EPARTLINK")
            db.ReadRecord(*row, table,
                { o.m_schema, o.m_schemaVer, o.m_itemType, o.m_itemId, o.m_partNo, o.m_partVer },
                { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_ITEMTYPE"_s, u"EP_ITEMID"_s,
                    u"EP_PARTNO"_s, u"EP_PARTVER"_s });
        else if (table == u"EPARTS")
            db.ReadRecord(*row, table, { o.m_schema, o.m_schemaVer, o.m_partNo, o.m_partVer },
                { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s });
        else
            return nullptr;
        return row;
    }

    // The first price row of the number in the quotation's currency and
    // country that the display filter lets through; empty when none.
    std::unique_ptr<TZubRecord> ReadPrice(const QString &number, const QString &version)
    {
        TZubDbsBase &db = *m_owner.m_database;
        TZubRecords prices;
        db.ReadRecords(prices, u"PREISE"_s,
            { number, version, m_owner.m_priceCurrency, m_owner.m_priceCountry },
            { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s });
        // The filter has to run before the first row is picked, otherwise a hidden price could be
        // chosen.
        TZubFilter *filter = db.GetFilter();
        if (filter && filter->IsActive())
            filter->FilterRecords(u"PREISE"_s, prices);
        auto row = std::make_unique<TZubRecord>();
        if (prices.Count() > 0)
            *row = *prices.GetRecord(0);
        return row;
    }

    TZubBasketDataCollector &m_owner;
    int m_kind;
    // Owns the rows. Pointers returned by Row are valid only as long as the cache, that is, during
    // one collecting call.
    std::map<QString, std::unique_ptr<TZubRecord>> m_rows;
    // Null until the first price request. Afterwards it is set even if no price was found, so the
    // search is not repeated.
    std::unique_ptr<TZubRecord> m_prices;
};

// The database is kept as a pointer and not owned, so it must outlive the collecting calls.
void TZubBasketDataCollector::Init(TZubDbsBase *database, const QString &language,
    const QString &notFoundText, const QString &priceCountry, const QString &priceCurrency)
{
    m_database = database;
    m_language = language;
    m_notFoundText = notFoundText;
    m_priceCountry = priceCountry;
    m_priceCurrency = priceCurrency;
}

// Note the order of the parameters: each version comes before its number, and the catalogue keys
// run from last to first. Swapped strings would compile without a warning.
void TZubBasketDataCollector::CollectCatalogItem(const TStuecklistenFelderTyp &fields,
    QStringList &values, const QString &mVer, const QString &matNr, const QString &kLfdNr,
    const QString &kVer, const QString &kVari, QStringList &addValues)
{
    m_kVari = kVari;
    m_kVer = kVer;
    m_kLfdNr = kLfdNr;
    TRowCache cache(*this, BasketItemKind::Mechanik);
    TZubRecord row;
    m_database->ReadRecord(
        row, u"KATALOG"_s, { kVari, kVer, kLfdNr }, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
    cache.Give(u"KATALOG"_s, row);
    TZubRecord material;
    // The material is read by the caller's number and version, not by those in the catalogue row.
    m_database->ReadRecord(material, u"MAT"_s, { matNr, mVer }, { u"M_MATNR"_s, u"M_VER"_s });
    cache.Give(u"MAT"_s, material);
    CollectRaw(BasketItemKind::Mechanik, cache, fields, values, addValues);
    ConvertMultilingual(BasketItemKind::Mechanik, fields, values, addValues);
    // The caller's material number and version have the last word. With matNr "4711", a
    // MAT.M_MATNR column shows "4711" even if the material was not found and the column held the
    // not-found text. Fields with Verwendungsfeld set are left alone, since they describe the
    // assembly.
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *fields.GetItem(i);
        if (field.Verwendungsfeld)
            continue;
        const QString name = field.Names.GetName(BasketItemKind::Mechanik);
        if (name == u"KATALOG.K_MATNR" || name == u"MAT.M_MATNR")
            values[i] = matNr;
        else if (name == u"KATALOG.K_MVER" || name == u"MAT.M_VER")
            values[i] = mVer;
    }
}

// Takes its keys from last to first as well. No rows are given to the cache; each is read when a
// column first needs it.
void TZubBasketDataCollector::CollectSchematicItem(const TStuecklistenFelderTyp &fields,
    QStringList &values, const QString &partVer, const QString &partNo, const QString &itemId,
    const QString &itemType, const QString &schemaVer, const QString &schema,
    QStringList &addValues)
{
    m_schema = schema;
    m_schemaVer = schemaVer;
    m_itemType = itemType;
    m_itemId = itemId;
    m_partNo = partNo;
    m_partVer = partVer;
    TRowCache cache(*this, BasketItemKind::EDocu);
    CollectRaw(BasketItemKind::EDocu, cache, fields, values, addValues);
    ConvertMultilingual(BasketItemKind::EDocu, fields, values, addValues);
}

void TZubBasketDataCollector::CollectRaw(int kind, TRowCache &cache,
    const TStuecklistenFelderTyp &fields, QStringList &values, QStringList &addValues)
{
    values.clear();
    // One entry per field, so that values[i] belongs to field i even where nothing can be read.
    for (int i = 0; i < fields.Count(); ++i)
        values.append(QString());
    // Three outcomes: no value for a table without a rule, the not-found text for a missing row,
    // otherwise the column's content.
    const auto read = [&](const QString &name, bool fromAssembly) -> std::optional<QString> {
        QString table;
        QString column;
        Split(name, table, column);
        // A bracketed table name stands for computed columns, not for a table to read. They need
        // the EITEMS row and are empty without it; the part is optional and is passed as empty
        // strings when missing.
        if (kind == BasketItemKind::EDocu && IsBracketedFieldName(table)
            && StripFieldBrackets(table) == EDocuOrderFields::Table) {
            const TZubRecord *item = cache.Row(u"EITEMS"_s, false);
            if (!item || !Found(*item))
                return QString();
            const TZubRecord *part = cache.Row(u"EPARTS"_s, false);
            const bool withPart = part && Found(*part);
            return GetEDocuFieldText(*m_database, column, item->ValueOrEmpty(u"EI_SCHEMA"_s),
                item->ValueOrEmpty(u"EI_SCHEMAVER"_s), item->ValueOrEmpty(u"EI_ITEMTYPE"_s),
                item->ValueOrEmpty(u"EI_ITEMID"_s),
                withPart ? part->ValueOrEmpty(u"EP_PARTNO"_s) : QString(),
                withPart ? part->ValueOrEmpty(u"EP_PARTVER"_s) : QString(), m_language);
        }
        const TZubRecord *row = cache.Row(table, fromAssembly);
        if (!row)
            return std::nullopt;
        return Found(*row) ? row->ValueOrEmpty(column) : m_notFoundText;
    };
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *fields.GetItem(i);
        // A table without a rule leaves the column empty here, whereas the additional values below
        // get the not-found text for it.
        if (const std::optional<QString> value
            = read(field.Names.GetName(kind), field.Verwendungsfeld))
            values[i] = *value;
        if (field.AddData && fields.AddDataInfos.HasKind(kind)) {
            for (const QString &name : fields.AddDataInfos.GetKindFields(kind))
                addValues.append(read(name, false).value_or(m_notFoundText));
        }
    }
}

// The raw value of a multilingual column is handed to GetText together with the column name, and
// the resulting text takes its place.
void TZubBasketDataCollector::ConvertMultilingual(
    int kind, const TStuecklistenFelderTyp &fields, QStringList &values, QStringList &addValues)
{
    for (int i = 0; i < fields.Count() && i < values.size(); ++i) {
        const TStuecklistenFeldTyp &field = *fields.GetItem(i);
        // A value of a single tab stands for an empty column. The test precedes the language
        // check, so it applies to columns of either sort.
        if (values[i] == u"\t") {
            values[i].clear();
            continue;
        }
        if (!field.Names.GetMultiLang(kind))
            continue;
        QString text;
        // A language set on the field takes precedence over the one from Init.
        m_database->GetText(field.Names.GetName(kind),
            field.Sprache.isEmpty() ? m_language : field.Sprache, text, true, values[i]);
        values[i] = text;
    }
    if (addValues.isEmpty() || !fields.AddDataInfos.HasKind(kind))
        return;
    // Held in a local variable because the dictionary reference below points into the description
    // it provides.
    const IRefZubDataBaseDescription dictionaryRef
        = m_database->GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription &dictionary = *dictionaryRef->GetDescription();
    const QStringList &names = fields.AddDataInfos.GetKindFields(kind);
    // Names and values are paired by position, so the additional values must start at index 0 of
    // the list.
    for (int i = 0; i < names.size() && i < addValues.size(); ++i) {
        QString table;
        QString column;
        Split(names[i], table, column);
        // The additional names are plain strings without a language flag of their own, so the
        // dictionary decides whether a column is multilingual.
        if (!dictionary.IsMultiLanguage(table, column))
            continue;
        QString text;
        m_database->GetText(names[i], m_language, text, true, addValues[i]);
        addValues[i] = text;
    }
}
