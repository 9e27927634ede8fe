/*
 * Composes the SELECT statements for unreferenced document links, for the rows of one assembly and
 * for searches over any table. Building starts from a cleared statement and a base table, then
 * adds joins, output columns, conditions and, where wanted, a sort order. BuildPartsListSelect
 * completes the caller's layout before it derives joins and columns from it, while
 * BuildSearchSelect works on clones and remembers the alias and name reported for a column, which
 * the sort order then refers to.
 */
#include "authoring/zub_parts_list_select.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_edit_felder.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_parts_list_layout.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"

#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString And = u"and"_s;
const QString MatAlias = u"m"_s;
const QString PriceAlias = u"p"_s;
const QString LinkAlias = u"dlverw"_s;

IRefZubDataBaseDescription Dictionary(TZubDbsBase &database)
{
    return database.GetConfig().GetDataBaseDescriptionRef();
}

bool DictionaryHas(const IRefZubDataBaseDescription &dictionary, const QString &table,
    const QString &field)
{
    return dictionary && dictionary->GetDescription()->FindField(table, field) != nullptr;
}

} // namespace

// --- document links -------------------------------------------------------------------

void TKeldMarSqlSelect::BuildUnreferencedDokuLinkSelect(
    const TEditFelder &layout, QStringList &resultNames, TZubDbsBase &database)
{
    Clear();
    SetFromTable(Dokulink);
    for (int i = 0; i < layout.Count(); ++i) {
        // The link join goes in with the first field, ahead of the language joins. The layout
        // needs at least one field, because the null test after the loop refers to this alias.
        if (i == 0)
            AddDokulinkJoin(Dokulink, LinkAlias);
        const TStuecklistenFeld *field = layout.GetFeld(i);
        if (field->MultiLanguage) {
            const QString alias = NewAlias(u's');
            AddLanguageJoin(Dokulink, Dokulink, alias, field->GetFieldName(), field->Language,
                database, true);
            Fields.AddField(alias, u"S_BENENN"_s);
        } else {
            Fields.AddField(Dokulink, field->GetFieldName());
        }
    }
    Fields.AddField(LinkAlias, u"D_VKNOTEN"_s);
    Where.AddIsNull(And, LinkAlias, u"D_VKNOTEN"_s);

    // Names follow the column order. A multilingual field appears as S_BENENN, not under its own
    // name, and D_VKNOTEN comes last: D_KNOTEN and one multilingual field give D_KNOTEN, S_BENENN,
    // D_VKNOTEN.
    resultNames.clear();
    for (int i = 0; i < Fields.Count(); ++i)
        resultNames.append(Fields.GetField(i)->Field);

    // The sort priority is fixed by this list, not by the layout, and fields missing from the
    // layout are skipped.
    for (const QString &name : { u"D_SPRACH"_s, u"D_KNOTEN"_s, u"D_KNVER"_s, u"D_LFDNR"_s }) {
        if (layout.IndexOfTableField(Dokulink, name) >= 0)
            OrderBy.AddField(Dokulink, name, omAscending);
    }
}

void TKeldMarSqlSelect::BuildOrphanDokuLinkSelect(
    const TEditFelder &layout, QStringList &resultNames, TZubDbsBase &database)
{
    // Must come first: it clears the statement and would discard a condition added before it.
    BuildUnreferencedDokuLinkSelect(layout, resultNames, database);
    auto root = std::make_unique<TSqlCondition>();
    root->AddValueComparison(QString(), Dokulink, u"D_KNOTEN"_s, u"="_s, u"0"_s);
    root->AddValueComparison(And, Dokulink, u"D_KNVER"_s, u"="_s, QString());
    // Negates the pair as a whole, so a row is dropped only if both values match; D_KNOTEN 0 with
    // another D_KNVER stays.
    root->Negation = u"not"_s;
    Where.AddCondition(And, std::move(root));
}

// --- parts list -----------------------------------------------------------------------

int TPartsListSqlSelect::AddLayoutField(const QString &table, const QString &field)
{
    if (table.isEmpty() || field.isEmpty() || !m_layout)
        return -1;
    const int index = m_layout->IndexOfTableField(table, field);
    if (index >= 0)
        return index;
    auto column = std::make_unique<TStuecklistenFeld>();
    column->SetName(table + u'.' + field);
    column->MultiLanguage = false;
    m_layout->Add(std::move(column));
    return m_layout->Count() - 1;
}

QString TPartsListSqlSelect::PriceCountry(TZubConfig &config)
{
    return config.ReadString(u"USER\\Preis\\aktlkz"_s, u"DE"_s);
}

void TPartsListSqlSelect::BuildPartsListSelect(TZubDbsBase &database,
    const QString &assemblyNumber, const QString &assemblyVersion, const QString &language,
    const QString &currency, const QString &country, TStuecklistenFelder &layout,
    bool headRowOnly)
{
    // AddLayoutField works on this pointer, so it has to be set before the first call. It still
    // points to the caller's layout afterwards.
    m_layout = &layout;
    m_database = &database;
    const IRefZubDataBaseDescription dictionary = Dictionary(database);

    // the fields the display filter tests after reading
    if (TZubFilter *filter = database.GetFilter()) {
        // Price fields are admitted only if the layout shows prices already, so a filter alone
        // does not bring in the price join.
        QStringList tables { Mat, Katalog };
        if (layout.ContainsTable(Preise))
            tables.append(Preise);
        QStringList filterFields;
        filter->GetActiveFilterFields(database.GetConfig(), filterFields, &tables);
        for (const QString &name : std::as_const(filterFields)) {
            const qsizetype point = name.indexOf(u'.');
            if (point < 0)
                continue;
            const QString table = name.left(point);
            const QString field = name.mid(point + 1);
            if (DictionaryHas(dictionary, table, field))
                AddLayoutField(table, field);
        }
    }

    // Written into the caller's layout before the columns are built, because the language joins
    // take the language from the field.
    for (int i = 0; i < layout.Count(); ++i) {
        TStuecklistenFeld *field = layout.GetFeld(i);
        if (field->MultiLanguage)
            field->Language = language;
    }

    Clear();
    SetFromTable(Katalog);

    // The head row is the one in which the assembly names itself as its item: for assembly A
    // version 1, the row with K_SACH A and K_SVER 1. The negation covers both comparisons
    // together, so item A version 2 still counts as a parts-list row.
    auto headRow = std::make_unique<TSqlCondition>();
    headRow->AddFieldComparison(QString(), Katalog, u"K_VARI"_s, u"="_s, Katalog, u"K_SACH"_s);
    headRow->AddFieldComparison(And, Katalog, u"K_VER"_s, u"="_s, Katalog, u"K_SVER"_s);
    if (!headRowOnly)
        headRow->Negation = u"not"_s;
    Where.AddCondition(QString(), std::move(headRow));

    AddLayoutField(Katalog, u"K_VARI"_s);
    AddLayoutField(Katalog, u"K_VER"_s);
    static const QStringList katalogKeys { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s,
        u"K_ART"_s, u"K_MATNR"_s, u"K_MVER"_s, u"K_LFDNR"_s, u"K_SEQNR"_s, u"K_BESTFLAG"_s,
        u"T_STAMP"_s };
    static const QStringList matKeys { u"M_MATNR"_s, u"M_VER"_s, u"M_STATUS"_s,
        u"M_BESTFLAG"_s, u"T_STAMP"_s };
    for (const QString &field : katalogKeys) {
        if (DictionaryHas(dictionary, Katalog, field))
            AddLayoutField(Katalog, field);
    }
    for (const QString &field : matKeys) {
        if (DictionaryHas(dictionary, Mat, field))
            AddLayoutField(Mat, field);
    }

    // Tested only now because filter and key fields may have brought MAT into the layout. Prices
    // are joined through the material's alias, so they need the material join even if no MAT field
    // is wanted.
    const bool withPrices = layout.ContainsTable(Preise);
    if (withPrices || layout.ContainsTable(Mat))
        AddMatJoin(Katalog, MatAlias, false);
    if (withPrices)
        AddPriceJoin(QString(), MatAlias, PriceAlias, currency, country);

    // Result columns follow the layout order. A field of any other table is skipped, so column
    // numbers equal layout indexes only while the layout holds just these three tables.
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld *field = layout.GetFeld(i);
        const QString table = field->GetTableName();
        QString alias;
        if (table == Katalog)
            alias = Katalog;
        else if (table == Mat)
            alias = MatAlias;
        else if (table == Preise)
            alias = PriceAlias;
        else
            continue;
        if (field->MultiLanguage) {
            const QString textAlias = NewAlias(u's');
            AddLanguageJoin(table, alias, textAlias, field->GetFieldName(), field->Language,
                database, true);
            Fields.AddField(textAlias, u"S_BENENN"_s);
        } else {
            Fields.AddField(alias, field->GetFieldName());
        }
    }

    Where.AddValueComparison(And, Katalog, u"K_VARI"_s, u"="_s, assemblyNumber);
    Where.AddValueComparison(And, Katalog, u"K_VER"_s, u"="_s, assemblyVersion);
}

// --- any table ------------------------------------------------------------------------

void TSqlSelectBuilderAnyTable::BuildAllSelect(
    TZubDbsBase &database, const QString &table, const TEditFelder &sortFields)
{
    // With no edit fields and no search values the columns are the sort fields plus the table's
    // primary key.
    BuildSearchSelect(database, table, true, QString(), sortFields, QStringList(), nullptr);
}

void TSqlSelectBuilderAnyTable::BuildUnusedSelect(TZubDbsBase &, const QString &, const TEditFelder &)
{
}

// Output columns are the edit fields with their search values, then sort fields not yet present,
// then missing primary key fields, so that a found row can be identified. A table the dictionary
// does not know gives an empty statement, and raises if sort fields were passed.
void TSqlSelectBuilderAnyTable::BuildSearchSelect(TZubDbsBase &database, const QString &table,
    bool stampAsIs, const QString &language, const TEditFelder &sortFields,
    const QStringList &searchValues, const TEditFelder *editFields)
{
    Clear();
    // a copy: the grid may change the configuration's dictionary meanwhile
    TZubDataBaseDescription dictionary;
    if (const IRefZubDataBaseDescription ref = Dictionary(database))
        dictionary.Assign(*ref->GetDescription());
    const TZubDataBaseTable *description = dictionary.FindTable(table);

    // The field is a clone, so setting its language below leaves the caller's layouts untouched.
    // The alias and name are filled when the column is added and are needed for the sort order.
    struct TOutput {
        std::unique_ptr<TStuecklistenFeld> field;
        QString searchValue;
        QString alias;
        QString name;
    };
    std::vector<TOutput> outputs;
    auto indexOf = [&outputs](const QString &t, const QString &f) {
        for (size_t i = 0; i < outputs.size(); ++i) {
            if (outputs[i].field->GetTableName() == t && outputs[i].field->GetFieldName() == f)
                return int(i);
        }
        return -1;
    };

    if (description) {
        if (editFields) {
            for (int i = 0; i < editFields->Count(); ++i)
                outputs.push_back(
                    { editFields->GetFeld(i)->Clone(), searchValues.value(i), {}, {} });
        }
        for (int i = 0; i < sortFields.Count(); ++i) {
            const TStuecklistenFeld *field = sortFields.GetFeld(i);
            if (indexOf(field->GetTableName(), field->GetFieldName()) < 0)
                outputs.push_back({ field->Clone(), QString(), {}, {} });
        }
        QStringList keys;
        description->GetPrimaryKeyFields(keys);
        for (const QString &key : std::as_const(keys)) {
            if (indexOf(table, key) >= 0)
                continue;
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(table + u'.' + key);
            outputs.push_back({ std::move(field), QString(), {}, {} });
        }

        SetFromTable(table);
        TZubDbs *dbs = dynamic_cast<TZubDbs *>(&database);
        for (TOutput &output : outputs) {
            TStuecklistenFeld &field = *output.field;
            const QString fieldTable = field.GetTableName();
            const QString name = field.GetFieldName();
            // Plain mode bypasses languages and enumeration texts; stampAsIs is passed on in this
            // mode only.
            if (PlainFields) {
                AddPlainField(database, fieldTable, field, output.searchValue, output.alias,
                    output.name, stampAsIs);
                continue;
            }
            const TZubDataBaseField *entry = dictionary.FindField(fieldTable, name);
            const bool isEnum = entry
                && (entry->Type() == FeldTyp::Aufzaehlung
                    || entry->Type() == FeldTyp::Aufzaehlungsliste);
            // The dictionary decides, whatever flag the clone brought along. An empty language
            // argument leaves the field's own language in place.
            field.MultiLanguage = entry && entry->MultiLanguage;
            if (!language.isEmpty() && (field.MultiLanguage || isEnum))
                field.Language = language;
            QString enumName;
            // Only Aufzaehlung fields are looked up for a text; an Aufzaehlungsliste takes the
            // ordinary path but still receives the language.
            if (isEnum && entry->Type() == FeldTyp::Aufzaehlung && dbs)
                dbs->GetFieldEnum(fieldTable + u'.' + name, enumName);
            if (!enumName.isEmpty())
                AddEnumTextField(database, fieldTable, field, output.searchValue, enumName,
                    output.alias, output.name);
            else
                AddField(database, fieldTable, field, output.searchValue, output.alias,
                    output.name);
        }
    }

    for (int i = 0; i < sortFields.Count(); ++i) {
        const TStuecklistenFeld *field = sortFields.GetFeld(i);
        const int index = indexOf(field->GetTableName(), field->GetFieldName());
        // Sort fields were all put into the outputs above, so this happens only when the table was
        // unknown.
        if (index < 0)
            throw QKException(TranslateMarkedText(u"!!Unbekannter Fehler"_s));
        const TEditFeld *editField = sortFields.GetEditFeld(i);
        const bool descending = editField && editField->SortDescending;
        OrderBy.AddField(outputs[size_t(index)].alias, outputs[size_t(index)].name,
            descending ? omDescending : omAscending);
        OrderBy.SetCaseSensitive(OrderBy.Count() - 1, false);
    }
}
