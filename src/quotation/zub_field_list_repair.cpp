/*
 * Brings the field lists stored in the configuration in line with the data dictionary: renamed
 * fields get their new names, and fields the dictionary does not know are removed.
 * RepairConfiguredFieldLists runs RepairVariant for the base and then for every variant, and at
 * last handles the table exports, which are looked up in the base only. RepairVariant depends on
 * the variant already being set in the configuration, since its reads and writes go through it.
 * Lists are written back only when a repair changed them.
 */
#include "quotation/zub_field_list_repair.h"

#include "quotation/zub_quotation_selects.h"

#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "config/zub_config.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_parts_list_layout.h"

using namespace Qt::StringLiterals;

// The lists whose key is known in full; lists under freely named subkeys are looked up by
// RepairVariant. The size is part of the declaration, so a new entry needs it raised, and a
// removed one needs it lowered, or a null pointer would remain at the end.
const char16_t *const FixedFieldListKeys[27] = {
    u"DATABASE\\Stueckliste",
    u"DATABASE\\Suchfelder",
    u"DATABASE\\Suchnachfelder",
    u"DATABASE\\SuchfelderDoku",
    u"DATABASE\\SuchnachfelderDoku",
    u"DATABASE\\SuchfelderSubst",
    u"DATABASE\\SuchnachfelderSubst",
    u"DATABASE\\Suche\\CombinedSearch\\Catalog\\ResultFields",
    u"DATABASE\\Suche\\CombinedSearch\\Catalog\\SearchFields",
    u"DATABASE\\Suche\\CombinedSearch\\Documentation\\ResultFields",
    u"DATABASE\\Suche\\CombinedSearch\\Documentation\\SearchFields",
    u"DATABASE\\Suche\\CombinedSearch\\Substitution\\ResultFields",
    u"DATABASE\\Suche\\CombinedSearch\\Substitution\\SearchFields",
    u"DATABASE\\RelatedInfo\\Stueckliste\\Subst\\Options\\Felder",
    u"DATABASE\\Bestellfelder",
    u"DATABASE\\BestellfelderAllgemein",
    u"QUOTATION\\Quote\\BasketItemFields",
    u"QUOTATION\\Order\\BasketItemFields",
    u"DATABASE\\Edit\\Baugruppe",
    u"DATABASE\\Edit\\Stueckliste",
    u"DATABASE\\Edit\\Material",
    u"DATABASE\\Edit\\Zeichnungspool",
    u"DATABASE\\Edit\\Dokumentenpool",
    u"DATABASE\\Edit\\Kapitel",
    u"DATABASE\\Edit\\Dokulink",
    u"DATABASE\\Edit\\Images",
    u"DATABASE\\Edit\\Structure",
};

namespace
{

struct TExportRoot {
    const char16_t *Root;
    const char16_t *List;
    // False for roots that are handled in the base pass alone.
    bool InEachVariant;
};
const TExportRoot ExportRoots[] = {
    { u"BROVAN\\Export\\Module", u"ExportFieldsCatalog", false },
    { u"BROVAN\\Export\\Module", u"ExportFieldsMaterial", false },
    { u"BROVAN\\Export\\ShopBasket", u"ExportFieldsOrder", true },
};

// The quote and order columns name tables of the quotation database, which
// the catalogue's dictionary does not describe: they are no catalogue fields
// to check.
bool IsQuotationDatabaseTable(const QString &table)
{
    // Upper and lower case are equal here, whereas renames match exactly.
    for (const QString &name : { QuotationTable::Users, QuotationTable::Addresses,
             QuotationTable::Orders, QuotationTable::Items }) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Takes the first exact match and does not follow chains: with A to B and B to C, A becomes B.
// Callers pass names in the form table.field.
QString Renamed(const TFieldRenameList &renames, const QString &name, bool &found)
{
    for (const auto &[from, to] : renames) {
        if (from == name) {
            found = true;
            return to;
        }
    }
    found = false;
    return name;
}

// Whether the variant holds the key itself; the lists it takes from the
// base are repaired there, and no variant copy of them is made.
bool VariantHasOwn(TZubConfig &config, const QString &key)
{
    const QString variant = config.Variant;
    if (variant.isEmpty())
        return true;
    // The path below Variants is a full one from the root, so the variant must be off during the
    // test. For variant V1 and key DATABASE\Suchfelder it asks for
    // Variants\V1\DATABASE\Suchfelder.
    config.Variant.clear();
    const bool own = config.KeyExists(u"Variants\\"_s + variant + u'\\' + key);
    config.Variant = variant;
    return own;
}

// Reads, repairs and writes back the list at the key when it changed.
void RepairListAt(TZubConfig &config, const TZubDataBaseDescription &dictionary,
    const TFieldRenameList &renames, const QString &key)
{
    if (!VariantHasOwn(config, key))
        return;
    TStuecklistenFelder fields;
    config.ReadStuecklistenFelder(key, fields);
    if (RepairFieldList(dictionary, renames, fields))
        config.WriteStuecklistenFelder(key, fields);
}

void RepairVariant(TZubConfig &config, const TFieldRenameList &renames, bool inVariant)
{
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    const QString editItems = u"DATABASE\\Edit\\Stueckliste\\Items"_s;
    // The subkeys may include lists taken from the base; RepairListAt sorts those out.
    for (const QString &sub : config.ReadSubKeys(editItems))
        RepairListAt(config, dictionary, renames, editItems + u'\\' + sub);
    for (const char16_t *key : FixedFieldListKeys)
        RepairListAt(config, dictionary, renames, QString::fromUtf16(key));
    for (const TExportRoot &root : ExportRoots) {
        if (inVariant && !root.InEachVariant)
            continue;
        const QString configurations = QString::fromUtf16(root.Root) + u"\\Configurations"_s;
        for (const QString &name : config.ReadSubKeys(configurations)) {
            const QString key
                = configurations + u'\\' + name + u'\\' + QString::fromUtf16(root.List);
            // A configuration need not contain each of the lists of its root.
            if (config.KeyExists(key))
                RepairListAt(config, dictionary, renames, key);
        }
    }
    if (VariantHasOwn(config, u"DATABASE\\Stueckliste"_s)) {
        TStuecklistenDescription levels;
        config.ReadStuecklistenDescription(levels);
        bool levelsChanged = false;
        for (int i = 0; i < levels.Count(); ++i)
            levelsChanged
                = RepairFieldList(dictionary, renames, *levels.GetEbene(i)) || levelsChanged;
        if (levelsChanged)
            config.WriteStuecklistenDescription(levels);
    }
    // Leaves the whole function, so a step added below the filter would be skipped for variants
    // without a filter of their own.
    if (!VariantHasOwn(config, u"DATABASE\\SNRFilter"_s))
        return;
    TZubFilter filter;
    filter.LoadFromConfig(&config, nullptr);
    bool filterChanged = false;
    for (int t = 0; t < filter.FilterTypCount(); ++t) {
        TZubFilterTyp *type = filter.GetFilterTyp(t);
        for (int i = 0; i < type->Items.Count(); ++i) {
            TZubFilterItem *item = type->Items.GetItem(i);
            const TZubDataBaseTable *table = dictionary.FindTable(item->Tabelle);
            bool changed = false;
            item->Von = RepairFieldName(table, renames, item->Von, changed);
            // RepairFieldName resets changed on each call, so the result is collected before the
            // next one.
            filterChanged = filterChanged || changed;
            item->Bis = RepairFieldName(table, renames, item->Bis, changed);
            filterChanged = filterChanged || changed;
        }
    }
    if (filterChanged)
        filter.SaveDefinitions(config);
}

} // namespace

// Checks each field in turn: bracketed names are left alone, then a rename is applied, and finally
// the field must exist in the dictionary or it is deleted. Returns whether anything was renamed or
// deleted, which tells the caller to write the list.
bool RepairFieldList(const TZubDataBaseDescription &dictionary, const TFieldRenameList &renames,
    TStuecklistenFelder &fields)
{
    bool changed = false;
    // Backwards, so that a deletion does not shift the fields still to be visited.
    for (int i = fields.Count() - 1; i >= 0; --i) {
        TStuecklistenFeld *field = fields.GetFeld(i);
        const QString tableName = field->GetTableName();
        if (FieldLayout::IsBracketed(field->GetFieldName())
            || FieldLayout::IsBracketed(field->Name()) || FieldLayout::IsBracketed(tableName))
            continue;
        const TZubDataBaseTable *table = dictionary.FindTable(tableName);
        // Such a table is passed over only when the dictionary lacks it; other unknown tables lead
        // to the deletion below.
        if (!table && IsQuotationDatabaseTable(tableName))
            continue;
        if (table && !renames.isEmpty()) {
            bool found = false;
            const QString name = Renamed(renames, field->Name(), found);
            if (found) {
                field->SetName(name);
                changed = true;
            }
        }
        // Looked up again because the rename may have moved the field to another table: after T.A
        // to U.B it is U that must contain B.
        const TZubDataBaseTable *now = dictionary.FindTable(field->GetTableName());
        if (!now || !now->HasField(field->GetFieldName())) {
            fields.Delete(i);
            changed = true;
        }
    }
    return changed;
}

// For filter bounds, which store the field name without its table. An empty bound is valid and
// stays; a name the table does not have becomes empty, and so does any name when the table is
// unknown.
QString RepairFieldName(const TZubDataBaseTable *table, const TFieldRenameList &renames,
    const QString &field, bool &changed)
{
    changed = false;
    QString result = field;
    if (result.isEmpty())
        return result;
    if (table && !renames.isEmpty()) {
        bool found = false;
        const QString renamed = Renamed(renames, table->Name + u'.' + field, found);
        if (found) {
            // Cuts off the table, "T.B" giving "B". The check below still uses the old table, so a
            // rename into another table clears the bound unless the old one has a field of that
            // name too.
            result = renamed.mid(renamed.indexOf(u'.') + 1);
            changed = true;
        }
    }
    if (!table || !table->HasField(result)) {
        result.clear();
        changed = true;
    }
    return result;
}

void RepairConfiguredFieldLists(TZubConfig &config, const TFieldRenameList &renames)
{
    // Switches back to the base even when a repair raises, so that the caller's configuration is
    // not left in a variant.
    struct TVariantReset {
        TZubConfig &Config;
        ~TVariantReset()
        {
            Config.Variant.clear();
            Config.WriteVariant.clear();
        }
    } reset { config };
    // The empty name stands for the base. It comes first, so variants that inherit from it see
    // lists already repaired.
    QStringList variants { QString() };
    variants += config.GetVariants();
    for (const QString &variant : std::as_const(variants)) {
        config.Variant = variant;
        // Both are set, so that a list is written to the variant it was read from.
        config.WriteVariant = variant;
        RepairVariant(config, renames, !variant.isEmpty());
    }
    // The reset object acts only at the end of the function, but the table exports below need the
    // base now. With no variant set, RepairListAt treats each key as its own.
    config.Variant.clear();
    config.WriteVariant.clear();
    const QString tables = u"BROVAN\\Export\\Table\\Configurations"_s;
    // Read afresh for the base, as each variant pass used a dictionary of its own.
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    for (const QString &name : config.ReadSubKeys(tables)) {
        const QString lists = tables + u'\\' + name + u"\\ExportFieldsTable"_s;
        for (const QString &sub : config.ReadSubKeys(lists)) {
            const QString key = lists + u'\\' + sub;
            if (config.KeyExists(key))
                RepairListAt(config, dictionary, renames, key);
        }
    }
}
