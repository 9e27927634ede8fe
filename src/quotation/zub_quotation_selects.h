#pragma once

// The selects of the quotation grids over USERTAB, ADDRESS and ORDERTAB:
// every field of the table in the dictionary's order, the grid's configured
// fields with their search texts, the users of one type (with or without the
// orders that refer to them) and the quotes and orders with their customer.
// The builders only fill the object model; the driver writes the SQL with
// every value as a parameter.

#include "catalogue/zub_sql_dbs_select.h"

#include <QString>
#include <QStringList>

class TStuecklistenFelder;
class TZubConfig;
class TZubDbsBase;

// The table names of the quotation database.
namespace QuotationTable
{
inline const QString Users = QStringLiteral("USERTAB");
inline const QString Addresses = QStringLiteral("ADDRESS");
inline const QString Orders = QStringLiteral("ORDERTAB");
inline const QString Items = QStringLiteral("ORDERITEM");
} // namespace QuotationTable

// A join of the kind from fromTable to joinTable (under the alias, or the
// table's own name when it is empty): fromFields[i] = joinFields[i], joined
// with "and".
void AddQuotationJoin(TSqlSelect &select, quint8 joinType, const QString &fromTable,
    const QString &joinTable, const QString &alias, const QStringList &fromFields,
    const QStringList &joinFields);

// Clears the select; the table with all its fields, ordered by them
// ascending (memo and blob fields take no part in the order).
void SelectAllFields(TSqlDbsSelect &select, TZubConfig &config, const QString &table);
// SelectAllFields, then every field of the list that belongs to the table
// with the search text of its position (searchValues holds one per field of
// the list).
void SelectConfiguredFields(TSqlDbsSelect &select, const QString &table, TZubDbsBase &database,
    const QStringList &searchValues, const TStuecklistenFelder &fields);

void SelectUsersOfType(TSqlDbsSelect &select, TZubConfig &config, const QString &typeText);
void SelectConfiguredUsersOfType(TSqlDbsSelect &select, TZubDbsBase &database,
    const TStuecklistenFelder &fields, const QString &typeText, const QStringList &searchValues);
// The U_ID of the users of the type that no order refers to (USERTAB left
// joined with ORDERTAB as "o" on O_UID, o.O_UID is null), by U_ID.
void SelectUsersWithoutOrders(
    TSqlDbsSelect &select, const TStuecklistenFelder &fields, const QString &typeText);

// Every order by O_DISPID.
void SelectAllOrders(TSqlDbsSelect &select, TZubConfig &config);
// The orders matching the search texts, their customer (USERTAB left joined
// on O_UID) searched through the list's USERTAB fields, by O_DISPID.
void SelectConfiguredOrders(TSqlDbsSelect &select, TZubDbsBase &database,
    const TStuecklistenFelder &fields, const QStringList &searchValues);
