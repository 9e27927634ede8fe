#pragma once

// The selects that read catalogue rows together with the rows that belong to
// them. TPartsListSqlSelect reads one assembly's rows of KATALOG with their
// material (MAT under "m") and price (PREISE under "p") and the texts of
// multilingual fields in the display language (SPRACHE under "s<n>"), either
// the assembly's head row alone or every other row. TKeldMarSqlSelect reads
// the document links to whose node no other link refers. Every value goes
// into the select as a comparison value; the driver passes it as a parameter.

#include "catalogue/zub_sql_dbs_select.h"

#include <QString>
#include <QStringList>

class TEditFelder;
class TStuecklistenFelder;
class TZubConfig;
class TZubDbsBase;

class TKeldMarSqlSelect : public TSqlDbsSelect
{
public:
    // The links (fields of the layout, texts of multilingual fields in their
    // language) whose node no link refers to; resultNames gets the field
    // part of every result column, "D_VKNOTEN" last.
    void BuildUnreferencedDokuLinkSelect(
        const TEditFelder &layout, QStringList &resultNames, TZubDbsBase &database);
    // The same without the root entry of the link tree (node "0", empty
    // version).
    void BuildOrphanDokuLinkSelect(
        const TEditFelder &layout, QStringList &resultNames, TZubDbsBase &database);
};

class TPartsListSqlSelect : public TKeldMarSqlSelect
{
public:
    // The select of the assembly's parts rows (or, with headRowOnly, of its
    // head row). The layout gets the display filter's fields and the key
    // fields it lacks, and its multilingual fields the language; the result
    // has one column per layout field of KATALOG, MAT or PREISE, in layout
    // order. Prices are those of the currency and country.
    void BuildPartsListSelect(TZubDbsBase &database, const QString &assemblyNumber,
        const QString &assemblyVersion, const QString &language, const QString &currency,
        const QString &country, TStuecklistenFelder &layout, bool headRowOnly);
    // The index of the first layout field of table and field; a new field
    // TABLE.FIELD is appended when there is none. -1 for an empty name.
    int AddLayoutField(const QString &table, const QString &field);

    // The user's price country, "USER\Preis\aktlkz" (default "DE").
    static QString PriceCountry(TZubConfig &config);

    TStuecklistenFelder *Layout() const { return m_layout; }
    TZubDbsBase *Database() const { return m_database; }

private:
    TStuecklistenFelder *m_layout = nullptr;
    TZubDbsBase *m_database = nullptr;
};

class TEditFeld;

// The select of a grid over any dictionary table: all rows, or those whose
// columns match the grid's search texts, ordered by the grid's sort fields.
class TSqlSelectBuilderAnyTable : public TKeldMarSqlSelect
{
public:
    virtual ~TSqlSelectBuilderAnyTable() = default;

    // On: every field as stored (text number, enumeration token). Off:
    // multilingual fields as their texts, enumerations as their value texts,
    // searched in them.
    bool PlainFields = true;

    // The table's key fields and the sort fields, every row.
    virtual void BuildAllSelect(TZubDbsBase &database, const QString &table,
        const TEditFelder &sortFields);
    // The edit fields (each with the search text of the same position), the
    // sort fields and the key fields. Raises "!!Unbekannter Fehler" for a sort
    // field that did not become a result field.
    virtual void BuildSearchSelect(TZubDbsBase &database, const QString &table, bool stampAsIs,
        const QString &language, const TEditFelder &sortFields, const QStringList &searchValues,
        const TEditFelder *editFields);
    // Builds nothing.
    virtual void BuildUnusedSelect(TZubDbsBase &database, const QString &table,
        const TEditFelder &sortFields);
};
