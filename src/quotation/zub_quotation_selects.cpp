/*
 * Fills select objects for the quotation grids in layers. SelectAllFields clears the select and
 * lays down the table, its fields and their order; the other builders then add search conditions,
 * a user type, joins or a different order. Because of that clearing, the base layer has to come
 * first. Search texts are matched to the configured fields by position in the whole list.
 */
#include "quotation/zub_quotation_selects.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_parts_list_layout.h"

using namespace Qt::StringLiterals;

namespace
{

const QString And = u"and"_s;

bool IsTable(const TStuecklistenFeld &field, const QString &table)
{
    return field.GetTableName().compare(table, Qt::CaseInsensitive) == 0;
}

// The configured fields of the list that belong to the table: a plain field
// is a result field already and only adds its search condition, a
// multilingual one brings its text join.
void AddConfiguredFields(TSqlDbsSelect &select, TZubDbsBase &database, const QString &table,
    const QStringList &searchValues, const TStuecklistenFelder &fields)
{
    // The index counts fields of other tables too, since searchValues has one entry per field of
    // the whole list. Compacting either list would give fields the wrong search text.
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld *field = fields.GetFeld(i);
        if (!field || !IsTable(*field, table))
            continue;
        // QStringList::value returns an empty string when the list is too short, where indexing
        // would be out of range.
        const QString search = searchValues.value(i);
        if (field->MultiLanguage) {
            select.AddSearchField(database, table, *field, search);
        } else if (field->GetFieldName() != u"T_STAMP"_s) {
            select.AddSearchCondition(database, table, *field, search);
        }
    }
}

} // namespace

void AddQuotationJoin(TSqlSelect &select, quint8 joinType, const QString &fromTable,
    const QString &joinTable, const QString &alias, const QStringList &fromFields,
    const QStringList &joinFields)
{
    // With an alias, the condition has to name the joined table by it.
    const QString joined = alias.isEmpty() ? joinTable : alias;
    TSqlCondition on;
    // Stops at the shorter list, so a surplus field name is ignored. The first comparison takes no
    // connector: O_UID and U_ID give ORDERTAB.O_UID = USERTAB.U_ID, and a second pair would follow
    // with "and".
    for (int i = 0; i < fromFields.size() && i < joinFields.size(); ++i)
        on.AddFieldComparison(
            i == 0 ? QString() : And, fromTable, fromFields[i], u"="_s, joined, joinFields[i]);
    auto join = std::make_unique<TSqlJoin>();
    join->SetJoin(joinType, fromTable, joinTable, alias, on);
    select.Joins.Add(std::move(join));
}

void SelectAllFields(TSqlDbsSelect &select, TZubConfig &config, const QString &table)
{
    select.Clear();
    select.SetFromTable(table);
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    const TZubDataBaseTable *description = dictionary.FindTable(table);
    // A table unknown to the dictionary leaves a select with a table but no fields and no order.
    if (!description)
        return;
    for (int i = 0; i < description->FieldCount(); ++i) {
        const TZubDataBaseField *field = description->GetField(i);
        select.Fields.AddField(table, field->Name());
        if (field->Type() != FeldTyp::Memo && field->Type() != FeldTyp::Blob)
            select.OrderBy.AddField(table, field->Name(), omAscending);
    }
}

void SelectConfiguredFields(TSqlDbsSelect &select, const QString &table, TZubDbsBase &database,
    const QStringList &searchValues, const TStuecklistenFelder &fields)
{
    SelectAllFields(select, database.GetConfig(), table);
    AddConfiguredFields(select, database, table, searchValues, fields);
}

void SelectUsersOfType(TSqlDbsSelect &select, TZubConfig &config, const QString &typeText)
{
    SelectAllFields(select, config, QuotationTable::Users);
    // The connector is used only when a condition precedes it, since a leading "and" would not be
    // valid SQL.
    select.Where.AddValueComparison(select.Where.Count() > 0 ? And : QString(),
        QuotationTable::Users, u"U_TYPE"_s, u"="_s, typeText);
}

void SelectConfiguredUsersOfType(TSqlDbsSelect &select, TZubDbsBase &database,
    const TStuecklistenFelder &fields, const QString &typeText, const QStringList &searchValues)
{
    SelectConfiguredFields(select, QuotationTable::Users, database, searchValues, fields);
    // Search texts may already have added conditions, so the type is joined to them with "and" and
    // narrows the result further.
    select.Where.AddValueComparison(select.Where.Count() > 0 ? And : QString(),
        QuotationTable::Users, u"U_TYPE"_s, u"="_s, typeText);
}

void SelectUsersWithoutOrders(
    TSqlDbsSelect &select, const TStuecklistenFelder &fields, const QString &typeText)
{
    Q_UNUSED(fields);
    select.Clear();
    select.SetFromTable(QuotationTable::Users);
    // The outer join keeps users without a match and gives them null in the order's columns; an
    // inner join would drop exactly the users wanted here.
    AddQuotationJoin(select, jtLeftOuter, QuotationTable::Users, QuotationTable::Orders, u"o"_s,
        { u"U_ID"_s }, { u"O_UID"_s });
    select.Fields.AddField(QuotationTable::Users, u"U_ID"_s);
    select.Where.AddValueComparison(
        QString(), QuotationTable::Users, u"U_TYPE"_s, u"="_s, typeText);
    // O_UID is the joined column, so it is null in the result only where no order matched. Any
    // matched row has the user's U_ID in it.
    select.Where.AddIsNull(And, u"o"_s, u"O_UID"_s);
    select.OrderBy.AddField(QuotationTable::Users, u"U_ID"_s, omAscending);
}

void SelectAllOrders(TSqlDbsSelect &select, TZubConfig &config)
{
    SelectAllFields(select, config, QuotationTable::Orders);
    // Drops the order over all fields that SelectAllFields set; otherwise O_DISPID would only be
    // added after it.
    select.OrderBy.Clear();
    select.OrderBy.AddField(QuotationTable::Orders, u"O_DISPID"_s, omAscending);
}

void SelectConfiguredOrders(TSqlDbsSelect &select, TZubDbsBase &database,
    const TStuecklistenFelder &fields, const QStringList &searchValues)
{
    SelectConfiguredFields(select, QuotationTable::Orders, database, searchValues, fields);
    // A left join keeps orders whose O_UID matches no user. It is added before the loop below,
    // whose search fields refer to USERTAB.
    AddQuotationJoin(select, jtLeft, QuotationTable::Orders, QuotationTable::Users, QString(),
        { u"O_UID"_s }, { u"U_ID"_s });
    select.OrderBy.Clear();
    select.OrderBy.AddField(QuotationTable::Orders, u"O_DISPID"_s, omAscending);
    // A second pass over the same list, because SelectConfiguredFields took only the ORDERTAB
    // fields. Plain USERTAB fields go through AddSearchField as well, as they are not among the
    // fields that SelectAllFields added.
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld *field = fields.GetFeld(i);
        if (field && IsTable(*field, QuotationTable::Users))
            select.AddSearchField(database, QuotationTable::Users, *field, searchValues.value(i));
    }
}
