/*
 * Fills and classifies the column lists of the item grids. Both functions that consult the data
 * dictionaries ask the catalogue first and the quotation database second, so a field known to both
 * follows the catalogue. The field tests at the end take source names of the form TABLE.FIELD, the
 * form AddItemFieldDefinitions writes into the entries, and rely on ItemColumnOf to drop other
 * tables.
 */
#include "quotation/zub_order_item_fields.h"

#include "quotation/zub_quotation_database.h"

#include "config/zub_config.h"
#include "model/zub_data_dictionary.h"
#include "orders/zub_order_database.h"
#include "orders/zub_order_fields.h"

using namespace Qt::StringLiterals;

namespace
{

// Compares whole column names, not prefixes, so OI_QQUANTU does not cover OI_QQUANTUOI and both
// have to be listed.
bool ColumnIn(const QString &source, std::initializer_list<QStringView> columns)
{
    const QString column = ItemColumnOf(source);
    if (column.isEmpty())
        return false;
    for (QStringView name : columns)
        if (column == name)
            return true;
    return false;
}

} // namespace

void AddItemFieldDefinitions(TZubConfig &catalogue, TZubConfig &quotation,
    TStuecklistenFelderTyp &list, std::span<const TStuecklistenFeldTypRec> definitions)
{
    TZubDataBaseDescription catalogueDictionary;
    catalogue.GetDataBaseDescription(catalogueDictionary);
    TZubDataBaseDescription quotationDictionary;
    quotation.GetDataBaseDescription(quotationDictionary);
    const QStringList languages = catalogue.GetViewerLanguages(false);
    // The new entries join whatever the list already holds; nothing is cleared here, so a caller
    // that wants just these columns passes an empty list.
    for (const TStuecklistenFeldTypRec &definition : definitions) {
        const QString table = QString::fromUtf16(definition.Table);
        const QString name = QString::fromUtf16(definition.Field);
        const TZubDataBaseField *field = catalogueDictionary.FindField(table, name);
        if (field == nullptr)
            field = quotationDictionary.FindField(table, name);
        if (field == nullptr)
            continue;
        auto entry = std::make_unique<TStuecklistenFeldTyp>();
        const QString source = table + u'.' + name;
        if (table == OrderItemTable) {
            for (int kind = 0; kind < BasketItemKind::Count; ++kind)
                entry->SetTypName(kind, source);
        } else {
            // Columns of other tables serve one item kind; the remaining kinds of this entry get
            // no name here.
            entry->SetTypName(definition.Kind, source);
        }
        field->GetCaptions(entry->Text, languages);
        entry->StdText = false;
        entry->StdBreite = false;
        entry->Breite = definition.Width;
        entry->Editing = definition.Editable;
        list.Add(std::move(entry));
    }
}

void AddDefaultItemFields(
    TZubConfig &catalogue, TZubConfig &quotation, TStuecklistenFelderTyp &list, int section)
{
    if (section == 0)
        AddItemFieldDefinitions(catalogue, quotation, list, QuoteItemColumns);
    else
        AddItemFieldDefinitions(catalogue, quotation, list, OrderItemColumns);
}

void ReadItemFields(TZubConfig &config, const QString &extendedKey, const QString &plainKey,
    TStuecklistenFelderTyp &list)
{
    // An existing extended key wins even when it holds no columns, and the two keys are not
    // merged. The third argument goes with the layout: false for extended, true for plain.
    if (config.KeyExists(extendedKey))
        list.ReadFromConfig(config, extendedKey, false, true);
    else
        list.ReadFromConfig(config, plainKey, true, true);
}

void MarkItemFieldsMultilingual(
    TZubConfig &catalogue, TZubConfig &quotation, TStuecklistenFelderTyp &list)
{
    TZubDataBaseDescription catalogueDictionary;
    catalogue.GetDataBaseDescription(catalogueDictionary);
    TZubDataBaseDescription quotationDictionary;
    quotation.GetDataBaseDescription(quotationDictionary);
    for (int i = 0; i < list.Count(); ++i) {
        TStuecklistenFeldTyp &entry = *list.GetItem(i);
        // One column can stand for a different field in each item kind, hence a flag per kind
        // rather than per entry.
        for (int kind = 0; kind < BasketItemKind::Count; ++kind) {
            const QString table = entry.GetTableName(kind);
            const QString name = entry.GetFieldName(kind);
            // A kind without a field keeps the flag it had.
            if (table.isEmpty() && name.isEmpty())
                continue;
            const TZubDataBaseField *field = catalogueDictionary.FindField(table, name);
            if (field == nullptr)
                field = quotationDictionary.FindField(table, name);
            // Set in either case, so an earlier flag is cleared when the field is unknown or has
            // one language. A field the catalogue has without the flag is not looked up in the
            // quotation dictionary.
            entry.Names.SetMultiLang(kind, field != nullptr && field->MultiLanguage);
        }
    }
}

QString ItemColumnOf(const QString &source)
{
    // The first point splits the name: in "ORDERITEM.OI_QPRICE" it is at index 9, so the 9
    // characters before it are the table and the text from index 10 is the column.
    const qsizetype dot = source.indexOf(u'.');
    if (dot < 0 || QStringView(source).left(dot) != OrderItemTable)
        return QString();
    return source.mid(dot + 1);
}

bool IsItemQuantityField(const QString &source)
{
    return ColumnIn(source, { u"OI_QQUANTU", u"OI_OQUANTU", u"OI_QQUANTUOI", u"OI_OQUANTUOI" });
}

bool IsItemRecalcField(const QString &source)
{
    // The same six columns for the quote (OI_Q...) and the order (OI_O...). The four names of
    // IsItemQuantityField are among them, so a new quantity column belongs in both lists.
    return ColumnIn(source,
        { u"OI_QQUANTU", u"OI_QQUANTUOI", u"OI_QDISCOUNT", u"OI_QLIMIT", u"OI_QITEMPRICE",
            u"OI_QUOIPRICE", u"OI_OQUANTU", u"OI_OQUANTUOI", u"OI_ODISCOUNT", u"OI_OLIMIT",
            u"OI_OITEMPRICE", u"OI_OUOIPRICE" });
}
