#pragma once

// The base of the SQL drivers. It turns the key-based operations of the
// driver base into two core operations (DeleteRecordsCore, OpenKeyQuery) and
// writes the SQL text every SQL driver shares: parameter markers, the where
// clause of a key lookup, the order-by clause, the create-index statement,
// the primary-key clause and the select of a compound-key range.
//
// Values never go into the text: every value is a parameter that the driver
// binds. Table and field names come from the data dictionary and pass the
// driver's name operations (TableSqlName, FieldSqlName); a name that is not a
// plain identifier is refused before it reaches the text.

#include "catalogue/zub_dbs_database.h"

#include <QString>
#include <QStringList>

// True for a plain SQL identifier: a letter or "_" first, then letters,
// digits, "_", "$" or "#" (ASCII only).
bool IsPlainSqlName(const QString &name);
// Raises a QKException naming the text when it is not a plain identifier.
void CheckPlainSqlName(const QString &name);

class TZubDataBaseField;

class TZubDbsDataBaseSQL : public TZubDbsDataBase
{
public:
    void DeleteRecords(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues) override;
    void DeleteRecordsLike(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues) override;
    // All rows, sorted, at most rowLimit rows when it is above 0.
    TZubQueryHandle CreateAbfrageAll(
        const QString &table, const QStringList &sortFields, int rowLimit) override;
    TZubQueryHandle CreateAbfrage(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields) override;
    // Compares with "like".
    TZubQueryHandle CreateAbfrageLike(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, int rowLimit) override;

    // ":" + prefix + position + " "; drivers with positional parameters
    // answer "?".
    virtual QString ParameterMarker(const QString &prefix, int position) const;
    // "create [unique] index <T><position> on <T> (<fields>)", T being the
    // database name of prefix + table.
    virtual QString CreateIndexSql(
        const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const;
    // " " without names, else " where (f0 op :Param0) and (f1 op :Param1)".
    // The driver binds value i to Param<i>, through ToDbString for "=" and
    // through ToLikePattern for "like".
    virtual QString BuildWhereClause(const QStringList &keyNames, const QString &op) const;
    // Deletes the rows whose key fields match ("=" or "like").
    virtual void DeleteRecordsCore(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, bool like)
        = 0;
    // Opens a query on the rows whose key fields match (all rows without key
    // names), sorted, at most rowLimit rows when it is above 0.
    virtual TZubQueryHandle OpenKeyQuery(const QString &table, const QStringList &keyNames,
        const QStringList &keyValues, const QStringList &sortFields, int rowLimit, bool like)
        = 0;

    // The database names of the fields joined by ",".
    QString FieldList(const QStringList &names) const;
    // " " without sort fields, else " order by f1, f2".
    QString OrderByClause(const QStringList &sortFields) const;
    // ", primary key(<fields>)" of the table's first unique index; empty when
    // none is unique.
    QString PrimaryKeyClause(const TZubDataBaseTable &table) const;

    // The select of the rows whose compound key lies between the from values
    // and the to values, both ends included, in the order of the key fields.
    // Each value list holds one value per key field or is empty (no bound on
    // that side). Markers are written with ParameterMarker(prefix, i); the
    // names prefix + i of the markers in the order they appear in the text
    // go to markerNames, so that drivers with positional markers bind by it
    // (RangeParameterValues).
    QString BuildRangeSelect(const QString &table, const QStringList &keyNames,
        const QStringList &fromValues, const QStringList &toValues,
        const QStringList &orderFields, const QString &fromPrefix, const QString &toPrefix,
        QStringList *markerNames = nullptr) const;
    // The value of each marker name of BuildRangeSelect, in order.
    static QStringList RangeParameterValues(const QStringList &markerNames,
        const QStringList &fromValues, const QStringList &toValues, const QString &fromPrefix,
        const QString &toPrefix);

    static inline const QString FromPrefix = QStringLiteral("FROMWERTE");
    static inline const QString ToPrefix = QStringLiteral("TOWERTE");

    // The table name without the prefix at its front (compared without
    // case): the name the data dictionary knows.
    static QString StripTablePrefix(const QString &table, const QString &prefix);
    // A key value as it is bound: the field must be in the data dictionary
    // for the table (prefix removed); the value passes ToLikePattern for
    // "like", else ToDbString; a text field is cut to its defined size, and a
    // Memo field cannot be compared with "=". The field's description goes
    // to described.
    QString KeyParameterValue(const QString &table, const QString &prefix, const QString &field,
        const QString &value, bool like, const TZubDataBaseField **described = nullptr) const;

protected:
    // The database name of a dictionary field or table, checked first.
    QString SqlField(const QString &name) const;
    QString SqlTable(const QString &name) const;
};
