/*
 * Decides which fields of a table an export writes and what its columns are called. Both
 * FieldsForTable methods start from a stored layout, copy the fields marked InExport and use the
 * table's default fields as the fallback. On either route the column names come from
 * ExportCaption, which turns the naming mode into a text and ends at the plain field name when the
 * mode yields nothing. The mode is stored as a word below the caller's path, and how that word is
 * read depends on m_syntax, so the syntax has to be set before ReadModeExportNames is called.
 */
#include "exchange/zub_export_config.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "model/zub_aliases.h"
#include "model/zub_data_dictionary.h"

using namespace Qt::StringLiterals;

namespace
{

// Begins with the key separator because it is appended directly to the path; a path that ends in a
// backslash would get two.
const QString ModeKey = u"\\ModeExportNames"_s;

// Appends to the target without clearing it, so callers empty it first. Fields with InExport off
// are left out and the order of the rest is kept.
void CopyFieldsMarkedForExport(TZubConfig &config, const TStuecklistenFelder &source,
    TStuecklistenFelder &target, quint8 mode)
{
    for (int i = 0; i < source.Count(); ++i) {
        const TStuecklistenFeld *field = source.GetFeld(i);
        if (!field->InExport)
            continue;
        TStuecklistenFeld *copy = target.Add(field->Clone());
        // The caption is worked out before ExportName is overwritten: in the user-defined mode the
        // copy's own ExportName is the input.
        copy->ExportName = TZubExportConfigBase::ExportCaption(config, *copy, mode);
    }
}

} // namespace

// --- TZubExportConfigBase -------------------------------------------------------------

TZubExportConfigBase::~TZubExportConfigBase() = default;

void TZubExportConfigBase::ReadModeExportNames(TZubConfig &config, const QString &path)
{
    const QString text = config.ReadString(path + ModeKey, u"DBNames"_s);
    // Without a syntax object the second set of words applies, in which "ImportNames" is not known
    // and gives ExportNamesDB.
    if (m_syntax && m_syntax->SupportsImportNames()) {
        if (text == u"ImportNames")
            ModeExportNames = ExportNamesImport;
        else if (text == u"DBNames")
            ModeExportNames = ExportNamesDB;
        else if (text == u"UserDefined")
            ModeExportNames = ExportNamesUserDefined;
        else if (text == u"FieldAliases")
            ModeExportNames = ExportNamesAliases;
        return;
    }
    if (text == u"UserDefined")
        ModeExportNames = ExportNamesUserDefined;
    else if (text == u"FieldAliases")
        ModeExportNames = ExportNamesAliases;
    else
        ModeExportNames = ExportNamesDB;
}

// The words written here are compared exactly, case included, by ReadModeExportNames, so a word
// can only be changed in both methods together.
void TZubExportConfigBase::WriteModeExportNames(TZubConfig &config, const QString &path) const
{
    QString text;
    switch (ModeExportNames) {
    case ExportNamesImport:
        text = u"ImportNames"_s;
        break;
    case ExportNamesDB:
        text = u"DBNames"_s;
        break;
    case ExportNamesUserDefined:
        text = u"UserDefined"_s;
        break;
    case ExportNamesAliases:
        text = u"FieldAliases"_s;
        break;
    default:
        break;
    }
    config.WriteString(path + ModeKey, text);
}

QString TZubExportConfigBase::ExportCaption(
    TZubConfig &config, const TStuecklistenFeld &field, quint8 mode)
{
    const QString table = field.GetTableName();
    const QString name = field.GetFieldName();
    QString caption;
    switch (mode) {
    case ExportNamesImport:
        caption = FieldImportCaption(table, name, u"EN"_s);
        // Empty both for a column missing from the import captions and for one listed with a blank
        // caption: MAT.M_STATUS, for example, gets field.Name() here and so never reaches the
        // final fallback unless that is empty too.
        if (caption.isEmpty())
            caption = field.Name();
        break;
    case ExportNamesCaption:
        caption = config.GetFieldCaption(table, name, u"EN"_s);
        break;
    case ExportNamesDB:
        caption = name;
        break;
    case ExportNamesUserDefined:
        caption = field.ExportName;
        break;
    case ExportNamesAliases:
        caption = GetFieldAlias(table, name);
        break;
    default:
        break;
    }
    return caption.isEmpty() ? name : caption;
}

void TZubExportConfigBase::DefaultFieldsForTable(
    TZubConfig &config, const QString &table, TStuecklistenFelder &layout, quint8 mode)
{
    layout.Clear();
    FillFieldsFromTable(layout, table, config);
    for (int i = 0; i < layout.Count(); ++i) {
        TStuecklistenFeld *field = layout.GetFeld(i);
        // With the mark set, the default layout can itself serve as a source for CopyExportFields
        // without losing fields.
        field->InExport = true;
        field->ExportName = ExportCaption(config, *field, mode);
    }
}

void TZubExportConfigBase::CopyExportFields(TZubConfig &config, const TStuecklistenFelder &source,
    TStuecklistenFelder &target, quint8 mode)
{
    // The source must be a different object from the target, since its fields would be gone before
    // they are copied.
    target.Clear();
    CopyFieldsMarkedForExport(config, source, target, mode);
}

bool TZubExportConfigBase::PricesExportable(TZubConfig &config)
{
    return IsPriceDisplayActive(config);
}

bool TZubExportConfigBase::DocumentationExportable(TZubConfig &config)
{
    return config.ReadBool(u"VIEWER\\MitDoku"_s, false);
}

// --- TListTableExportFelder -----------------------------------------------------------

void TListTableExportFelder::Add(const QString &table, std::unique_ptr<TStuecklistenFelder> layout)
{
    // Names and layouts are parallel lists joined by their index, so both must grow and be cleared
    // together. A name added twice is kept twice, and FindForTable then returns the first.
    m_tables.append(table);
    m_layouts.push_back(std::move(layout));
}

TStuecklistenFelder *TListTableExportFelder::Items(int index) const
{
    // The list keeps ownership; the pointer is no longer valid after Clear.
    return index >= 0 && index < Count() ? m_layouts.at(size_t(index)).get() : nullptr;
}

void TListTableExportFelder::Clear()
{
    m_tables.clear();
    m_layouts.clear();
}

bool TListTableExportFelder::FindForTable(const QString &table, TStuecklistenFelder &layout) const
{
    layout.Clear();
    for (int i = 0; i < Count(); ++i) {
        if (m_tables.at(i).compare(table, Qt::CaseInsensitive) == 0) {
            layout.Assign(m_layouts.at(size_t(i)).get());
            return true;
        }
    }
    return false;
}

// --- any table ---------------------------------------------------------------------------

TZubExportConfigAnyTableBase::TZubExportConfigAnyTableBase()
{
    ModeExportNames = ExportNamesDB;
}

void TZubExportConfigAnyTableBase::InitTables(TZubConfig &config)
{
    Tables.Clear();
    const IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *description = dictionary->GetDescription();
    for (int i = 0; i < description->TableCount(); ++i)
        Tables.Add(description->GetTable(i)->Name, std::make_unique<TStuecklistenFelder>());
}

void TZubExportConfigAnyTableBase::FieldsForTable(
    TZubConfig &config, const QString &table, TStuecklistenFelder &layout) const
{
    TStuecklistenFelder listed;
    Tables.FindForTable(table, listed);
    layout.Clear();
    // An unlisted table and an empty layout as made by InitTables both give a count of 0 and thus
    // the default fields. The test looks at the stored layout, not at the result: five listed
    // fields with none marked give an empty layout.
    if (listed.Count() > 0)
        CopyFieldsMarkedForExport(config, listed, layout, ModeExportNames);
    else
        DefaultFieldsForTable(config, table, layout, ModeExportNames);
}

TZubExportConfigAnyTable::TZubExportConfigAnyTable()
{
    m_syntax = std::make_unique<TZubExportFileSyntaxXML>();
}

TZubExportFileSyntaxXML *TZubExportConfigAnyTable::XmlSyntax() const
{
    // m_syntax keeps ownership, so the pointer ends with the next SetSyntax. Classes derived from
    // the XML syntax, such as the order variants, pass the cast as well.
    return dynamic_cast<TZubExportFileSyntaxXML *>(m_syntax.get());
}

// --- assembly export ---------------------------------------------------------------------

void TZubExportConfigAssembly::FieldsForTable(
    TZubConfig &config, const QString &table, TStuecklistenFelder &layout) const
{
    layout.Clear();
    if (table == u"KATALOG")
        CopyExportFields(config, KatalogFields, layout, ModeExportNames);
    else if (table == u"MAT")
        CopyExportFields(config, MatFields, layout, ModeExportNames);
    // Tests the result, unlike the any-table version: a MAT layout of three fields with none
    // marked also ends here and gives all default fields. The table names above are matched with
    // their case.
    if (layout.Count() == 0)
        DefaultFieldsForTable(config, table, layout, ModeExportNames);
}

QString TZubExportConfigAssembly::FileBaseName(const QString &table) const
{
    return FileBaseNames.value(table, table);
}
