/*
 * Builds the lists of fields that editing windows show for a table, and answers whether a field
 * belongs to the user, is listed by default or may be changed. LoadEditFieldList picks a rule by
 * table name; most rules start from the stored layout, fall back to the default edit fields when
 * it yields nothing, and fill gaps from the data dictionary. Entries are copied between lists, and
 * AddFieldFrom skips a field name already held, so the order of calls decides position, visibility
 * and width. ReadQueryRowIntoRecord uses such a list to name the columns of a query row.
 */
#include "authoring/zub_edit_settings.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"

#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace
{

using TFieldSet = std::set<QString>;

// The built-in default edit fields of each table.
const std::map<QString, TFieldSet> &DefaultEditFields()
{
    // Built once on the first call and then shared. User fields need no entry here, since
    // IsDefaultEditField accepts them before it looks at this map.
    static const std::map<QString, TFieldSet> fields {
        { u"POOL"_s, { u"P_IMAGES"_s, u"P_SPRACH"_s, u"P_USAGE"_s } },
        { u"KATALOG"_s, { u"K_POS"_s, u"K_MATNR"_s, u"K_MENGE"_s, u"K_MENGEART"_s } },
        { u"MAT"_s, { u"M_MATNR"_s, u"M_TEXTNR"_s, u"M_BESTNR"_s, u"M_BESTFLAG"_s } },
        { u"DOKU"_s, { u"D_SPRACH"_s, u"D_NR"_s, u"D_TITEL"_s, u"D_FILE"_s } },
        { u"KAPITEL"_s, { u"K_TEXT"_s, u"K_SEITE"_s, u"K_FETT"_s } },
        { u"IMAGES"_s, { u"I_IMAGES"_s, u"I_BLATT"_s } },
        { u"POOLENTRY"_s, { u"PE_IMAGES"_s } },
        { u"DOKULINK"_s, { u"D_TEXT"_s, u"D_SEITE"_s, u"D_KVARI"_s, u"D_MATNR"_s } },
        { u"STRUKT"_s, { u"S_TEXT"_s, u"S_ICON"_s, u"S_KVARI"_s } },
        { u"BEST_H"_s,
            { u"B_BETREFF"_s, u"B_VERSAND"_s, u"B_BDATUM"_s, u"B_DATUM"_s, u"B_ART"_s } },
    };
    return fields;
}

// The system fields of the tables whose records keep keys and order in them.
const std::map<QString, TFieldSet> &SystemFields()
{
    // A field can stand here and among the default edit fields too, such as DOKULINK.D_KVARI,
    // IMAGES.I_BLATT or STRUKT.S_KVARI: it is then listed by default, yet IsFreelyEditableField
    // answers false for it.
    static const std::map<QString, TFieldSet> fields {
        { u"KAPITEL"_s,
            { u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_SPRACH"_s, u"K_LFDNR"_s, u"K_KAP"_s, u"K_NR"_s,
                u"K_NRVER"_s, u"K_DSPRACH"_s, u"K_VKNOTEN"_s, u"K_VKNVER"_s, u"K_VSPRACH"_s,
                u"K_SEQNR"_s, u"T_STAMP"_s } },
        { u"DOKULINK"_s,
            { u"D_KNOTEN"_s, u"D_KNVER"_s, u"D_SPRACH"_s, u"D_LFDNR"_s, u"D_KAP"_s, u"D_NR"_s,
                u"D_VER"_s, u"D_DSPRACH"_s, u"D_VKNOTEN"_s, u"D_VKNVER"_s, u"D_VSPRACH"_s,
                u"D_KVARI"_s, u"D_KVER"_s, u"D_KLFDNR"_s, u"D_MATNR"_s, u"D_MVER"_s, u"D_SEQNR"_s,
                u"T_STAMP"_s } },
        { u"KATALOG"_s, { u"K_SACH"_s, u"K_SVER"_s, u"K_LFDNR"_s, u"K_SEQNR"_s, u"T_STAMP"_s } },
        { u"IMAGES"_s, { u"I_TIFFNAME"_s, u"I_VER"_s, u"I_BLATT"_s, u"T_STAMP"_s } },
        { u"STRUKT"_s,
            { u"S_KNOTEN"_s, u"S_VER"_s, u"S_LFDNR"_s, u"S_TYP"_s, u"S_VKNOTEN"_s, u"S_VVER"_s,
                u"S_KVARI"_s, u"S_KVER"_s, u"S_SEQNR"_s, u"T_STAMP"_s } },
    };
    return fields;
}

// The list receives its own clone, so later changes of width or visibility leave the source entry
// as it was.
void AppendCopy(TStuecklistenFelder &fields, const TStuecklistenFeld &entry)
{
    fields.Add(entry.Clone());
}

// The configured layout of a table, or its default edit fields when none is
// configured.
void LoadConfiguredList(
    TStuecklistenFelder &list, const QString &table, const QString &key, TZubConfig &config)
{
    list.Clear();
    AddConfiguredFields(config, key, list);
    if (list.Count() == 0)
        LoadDefaultEditFields(list, table, config);
}

// Text field first (from the layout, else the dictionary), then the layout,
// then the rest of the dictionary hidden.
void LoadTextFirstList(TStuecklistenFelder &fields, const QString &table, const QString &key,
    const QString &textField, TZubConfig &config)
{
    TStuecklistenFelder configured;
    LoadConfiguredList(configured, table, key, config);
    TStuecklistenFelder dictionary;
    FillFieldsFromTable(dictionary, table, config);
    // The first call that finds the text field wins; the second adds nothing once the name is
    // held. With an empty KAPITEL layout, K_TEXT comes first, K_SEITE, K_FETT and the user fields
    // follow visible in dictionary order, and the remaining dictionary fields end up hidden.
    AddFieldFrom(fields, configured, table, -1, true, textField);
    AddFieldFrom(fields, dictionary, table, -1, true, textField);
    // Layout entries may belong to another table, so each is looked up under its own table name.
    // It becomes visible even if the layout hides it, and the -1 keeps the layout's width.
    for (int i = 0; i < configured.Count(); ++i) {
        const TStuecklistenFeld *entry = configured.GetFeld(i);
        AddFieldFrom(fields, configured, entry->GetTableName(), -1, true, entry->GetFieldName());
    }
    // This has to run last: a dictionary field added earlier would sit hidden in the list and
    // block the visible entry of the layout.
    for (int i = 0; i < dictionary.Count(); ++i)
        AddFieldFrom(fields, dictionary, table, -1, false, dictionary.GetFeld(i)->GetFieldName());
}

void AddHiddenFrom(TStuecklistenFelder &fields, const TStuecklistenFelder &dictionary,
    const QString &table, const QStringList &names)
{
    for (const QString &name : names)
        AddFieldFrom(fields, dictionary, table, -1, false, name);
}

// The configured fields straight into the list, else the default edit fields
// with the given fields set to a width.
void LoadPoolList(TStuecklistenFelder &fields, const QString &table, const QString &key,
    const QStringList &narrowFields, int narrowWidth, TZubConfig &config)
{
    // The layout is appended without clearing, so the list must arrive empty; an entry already in
    // it would count as a layout and suppress the defaults.
    AddConfiguredFields(config, key, fields);
    if (fields.Count() > 0)
        return;
    LoadDefaultEditFields(fields, table, config);
    for (const QString &name : narrowFields) {
        // Only the defaults are narrowed; a configured width stays. StdWidth is switched off
        // together with the new width, as in AddFieldFrom.
        if (TStuecklistenFeld *entry = fields.FindTableFeld(table, name)) {
            entry->Width = narrowWidth;
            entry->StdWidth = false;
        }
    }
}

// Widths at or below the limit stay: with a limit of 50, 80 becomes 50 and 30 remains 30. StdWidth
// is not touched.
void CapWidth(TStuecklistenFelder &fields, const QString &table, const QString &field, int most)
{
    for (int i = 0; i < fields.Count(); ++i) {
        TStuecklistenFeld *entry = fields.GetFeld(i);
        if (entry->GetTableName() == table && entry->GetFieldName() == field && entry->Width > most)
            entry->Width = most;
    }
}

void MakeVisible(TStuecklistenFelder &fields, const QString &table, const QString &field)
{
    // The loop does not stop at the first match, because AddConfiguredFields can add the same
    // field once per language.
    for (int i = 0; i < fields.Count(); ++i) {
        TStuecklistenFeld *entry = fields.GetFeld(i);
        if (entry->GetTableName() == table && entry->GetFieldName() == field)
            entry->Visible = true;
    }
}

} // namespace

void LoadEditFieldList(
    TStuecklistenFelder &fields, const QString &table, TZubConfig &config, bool allFields)
{
    if (table.isEmpty())
        return;
    fields.Clear();
    if (allFields) {
        FillFieldsFromTable(fields, table, config);
        return;
    }
    if (table == u"DOKULINK"_s) {
        LoadTextFirstList(fields, table, EditKeys::Dokulink, u"D_TEXT"_s, config);
    } else if (table == u"KAPITEL"_s) {
        LoadTextFirstList(fields, table, EditKeys::Kapitel, u"K_TEXT"_s, config);
    } else if (table == u"IMAGES"_s) {
        // The layout goes through a scratch list so that AddFieldFrom can force each entry visible
        // and keep one entry per field name, even where the layout holds a field in several
        // languages.
        TStuecklistenFelder configured;
        LoadConfiguredList(configured, table, EditKeys::Images, config);
        for (int i = 0; i < configured.Count(); ++i) {
            const TStuecklistenFeld *entry = configured.GetFeld(i);
            AddFieldFrom(
                fields, configured, entry->GetTableName(), -1, true, entry->GetFieldName());
        }
    } else if (table == u"STRUKT"_s) {
        TStuecklistenFelder configured;
        LoadConfiguredList(configured, table, EditKeys::Structure, config);
        // Puts S_TEXT in front when the scratch list holds it; the loop below then passes over it
        // because the name is already there.
        AddFieldFrom(fields, configured, table, -1, true, u"S_TEXT"_s);
        for (int i = 0; i < configured.Count(); ++i) {
            const TStuecklistenFeld *entry = configured.GetFeld(i);
            AddFieldFrom(
                fields, configured, entry->GetTableName(), -1, true, entry->GetFieldName());
        }
        TStuecklistenFelder dictionary;
        FillFieldsFromTable(dictionary, table, config);
        // Key fields the layout already brought in stay visible, since held entries are not
        // altered.
        AddHiddenFrom(fields, dictionary, table,
            { u"S_KNOTEN"_s, u"S_VER"_s, u"S_LFDNR"_s, u"S_VKNOTEN"_s, u"S_VVER"_s, u"S_KVARI"_s,
                u"S_KVER"_s });
    } else if (table == u"MAT"_s) {
        TStuecklistenFelder configured;
        LoadConfiguredList(configured, table, EditKeys::Material, config);
        // These copies keep the layout's own visibility and may repeat a field in several
        // languages, because they do not go through AddFieldFrom.
        for (int i = 0; i < configured.Count(); ++i)
            AppendCopy(fields, *configured.GetFeld(i));
        TStuecklistenFelder dictionary;
        FillFieldsFromTable(dictionary, table, config);
        AddHiddenFrom(fields, dictionary, table, { u"M_MATNR"_s, u"M_VER"_s });
    } else if (table == u"DOKU"_s) {
        LoadPoolList(fields, table, EditKeys::Dokumentenpool, { u"D_SPRACH"_s }, 6, config);
        TStuecklistenFelder dictionary;
        FillFieldsFromTable(dictionary, table, config);
        AddHiddenFrom(
            fields, dictionary, table, { u"D_SPRACH"_s, u"D_NR"_s, u"D_FILE"_s, u"D_VER"_s });
        // Capping comes after the completion so that it also covers an entry taken from the
        // dictionary.
        CapWidth(fields, table, u"D_TITEL"_s, 50);
        CapWidth(fields, table, u"D_FILE"_s, 50);
    } else if (table == u"POOL"_s) {
        LoadPoolList(
            fields, table, EditKeys::Zeichnungspool, { u"P_SPRACH"_s, u"P_USAGE"_s }, 6, config);
        // P_DATA goes even when the layout names it, and nothing below adds it again.
        fields.DeleteByName(u"POOL.P_DATA"_s);
        TStuecklistenFelder dictionary;
        FillFieldsFromTable(dictionary, table, config);
        // The visibility flags in these calls count only for fields the list still lacks.
        AddFieldFrom(fields, dictionary, table, -1, false, u"P_IMAGES"_s);
        AddFieldFrom(fields, dictionary, table, -1, false, u"P_VER"_s);
        AddFieldFrom(fields, dictionary, table, -1, true, u"P_SPRACH"_s);
        AddFieldFrom(fields, dictionary, table, -1, true, u"P_USAGE"_s);
        AddFieldFrom(fields, dictionary, table, -1, false, u"P_IMGTYPE"_s);
        // Language and usage tell the rows of one drawing apart: a layout
        // that hides them still shows them.
        MakeVisible(fields, table, u"P_SPRACH"_s);
        MakeVisible(fields, table, u"P_USAGE"_s);
    } else if (table == u"POOLENTRY"_s) {
        LoadDefaultEditFields(fields, table, config);
        TStuecklistenFelder pool;
        // The recursion ends after one level, because the POOL rule does not call this function
        // again. PE_VER takes over the visibility P_VER has in that list: hidden when the POOL
        // rule itself had to add it, otherwise as the layout or the defaults gave it.
        LoadEditFieldList(pool, u"POOL"_s, config, false);
        if (const TStuecklistenFeld *version = pool.FindTableFeld(u"POOL"_s, u"P_VER"_s)) {
            TStuecklistenFelder dictionary;
            FillFieldsFromTable(dictionary, table, config);
            AddFieldFrom(fields, dictionary, table, -1, version->Visible, u"PE_VER"_s);
        }
    } else {
        FillFieldsFromTable(fields, table, config);
    }
}

void LoadDokulinkEditFields(TStuecklistenFelder &fields, TZubConfig &config)
{
    LoadEditFieldList(fields, u"DOKULINK"_s, config, false);
}

void LoadSubstSetItemEditFields(TStuecklistenFelder &fields, TZubConfig &config)
{
    fields.Clear();
    AddConfiguredFields(config, EditKeys::SubstSetItem, fields);
    TStuecklistenFelder material;
    FillFieldsFromTable(material, u"MAT"_s, config);
    const QString mat = u"MAT"_s;
    // One configured entry is enough to select this branch. Missing material fields are appended
    // behind the layout, and the Editing flags stay as the entries bring them.
    if (fields.Count() > 0) {
        AddFieldFrom(fields, material, mat, -1, true, u"M_MATNR"_s);
        AddFieldFrom(fields, material, mat, -1, false, u"M_VER"_s);
        AddFieldFrom(fields, material, mat, -1, true, u"M_TEXTNR"_s);
        return;
    }
    AddFieldFrom(fields, material, mat, -1, true, u"M_MATNR"_s);
    AddFieldFrom(fields, material, mat, -1, false, u"M_VER"_s);
    AddFieldFrom(fields, material, mat, -1, true, u"M_TEXTNR"_s);
    // The lock is set before the user fields are appended, so it covers just the material entries.
    for (int i = 0; i < fields.Count(); ++i)
        fields.GetFeld(i)->Editing = false;

    TStuecklistenFelder items;
    FillFieldsFromTable(items, u"S_ITEMS"_s, config);
    TStuecklistenFelder userFields;
    AddUserFields(config, userFields, items, u"S_ITEMS"_s);
    for (int i = 0; i < userFields.Count(); ++i) {
        const TStuecklistenFeld *entry = userFields.GetFeld(i);
        // A user field named like one of the material fields is left out, even though it belongs
        // to another table.
        if (fields.IndexOfFieldName(entry->GetFieldName()) >= 0)
            continue;
        std::unique_ptr<TStuecklistenFeld> copy = entry->Clone();
        copy->Editing = true;
        copy->Visible = true;
        fields.Add(std::move(copy));
    }
}

void LoadDefaultEditFields(TStuecklistenFelder &fields, const QString &table, TZubConfig &config)
{
    fields.Clear();
    TStuecklistenFelder dictionary;
    FillFieldsFromTable(dictionary, table, config);
    // A built-in name the dictionary lacks yields no entry, because the dictionary drives the loop
    // and the name test only filters it.
    for (int i = 0; i < dictionary.Count(); ++i) {
        const TStuecklistenFeld *entry = dictionary.GetFeld(i);
        if (IsDefaultEditField(config, table, entry->GetFieldName()))
            AppendCopy(fields, *entry);
    }
}

void AddConfiguredFields(TZubConfig &config, const QString &key, TStuecklistenFelder &fields)
{
    TStuecklistenFelder layout;
    config.ReadStuecklistenFelder(key, layout);
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld *entry = layout.GetFeld(i);
        const QString table = entry->GetTableName();
        const QString field = entry->GetFieldName();
        // The test looks at the growing list, so duplicates within the layout are dropped as well.
        // A multilingual field in two languages gives two entries; a second one in the same
        // language is skipped.
        const bool held = entry->MultiLanguage
            ? fields.IndexOfTableFieldLanguage(table, field, entry->Language) >= 0
            : fields.IndexOfTableField(table, field) >= 0;
        if (!held)
            AppendCopy(fields, *entry);
    }
}

void AddFieldFrom(TStuecklistenFelder &fields, const TStuecklistenFelder &source,
    const QString &table, int width, bool visible, const QString &field)
{
    // Matches on the field name alone, whatever the table: if the list holds D_SPRACH of DOKU,
    // D_SPRACH of DOKULINK is not added.
    if (fields.IndexOfFieldName(field) >= 0)
        return;
    const TStuecklistenFeld *found = source.FindTableFeld(table, field);
    if (!found)
        return;
    std::unique_ptr<TStuecklistenFeld> copy = found->Clone();
    copy->Visible = visible;
    // A negative width keeps the source's Width and StdWidth; 0 counts as a real width.
    if (width >= 0) {
        copy->Width = width;
        copy->StdWidth = false;
    }
    fields.Add(std::move(copy));
}

void AddUserFields(TZubConfig &config, TStuecklistenFelder &fields,
    const TStuecklistenFelder &source, const QString &table)
{
    for (int i = 0; i < source.Count(); ++i) {
        const TStuecklistenFeld *entry = source.GetFeld(i);
        // The test uses the given table, not the entry's own table name, so the source should hold
        // entries of that table.
        if (IsUserField(config, table, entry->GetFieldName()))
            AppendCopy(fields, *entry);
    }
}

bool IsUserField(TZubConfig &config, const QString &table, const QString &field)
{
    // The reference stays in a local until the field has been read, since the field pointer comes
    // from the description it gives access to.
    const IRefZubDataBaseDescription reference = config.GetDataBaseDescriptionRef();
    const TZubDataBaseField *found = reference->GetDescription()->FindField(table, field);
    return found && found->IsUserField();
}

bool IsDefaultEditField(TZubConfig &config, const QString &table, const QString &field)
{
    if (IsUserField(config, table, field))
        return true;
    const auto &defaults = DefaultEditFields();
    const auto found = defaults.find(table);
    return found != defaults.end() && found->second.contains(field);
}

bool IsFreelyEditableField(const QString &table, const QString &field)
{
    const auto &systemFields = SystemFields();
    const auto found = systemFields.find(table);
    // Without a list only the stamp is barred: MAT.M_MATNR passes, MAT.T_STAMP does not. With one,
    // as for KAPITEL, K_TEXT passes and K_SEQNR does not.
    if (found == systemFields.end())
        return field != u"T_STAMP"_s;
    return !found->second.contains(field);
}

void ReadQueryRowIntoRecord(TZubDbsBase &database, const TStuecklistenFelder &fields,
    TZubQueryHandle query, TZubRecord &record)
{
    record.Clear();
    TZubRecord row;
    database.AbfrageGetRecord(query, row);
    // Columns are matched by position, not by name, so the query must select them in the order of
    // the list. With five entries and a row of three columns, the last two fields are stored as
    // empty text; surplus columns are ignored.
    for (int i = 0; i < fields.Count(); ++i) {
        const QString value = i < row.FieldCount() ? row.GetField(i)->Value() : QString();
        record.SetValue(fields.GetFeld(i)->GetFieldName(), value);
    }
}
