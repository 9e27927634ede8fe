#pragma once

// The select the catalogue's windows build their queries with: joins between
// the catalogue's related tables on their fixed key fields, the join of the
// text table SPRACHE that brings a multilingual text in the wanted language
// or, failing that, in the first fallback language that has one, and
// configured list fields added as result fields with their search
// conditions. The builder only fills the object model; the driver writes
// the SQL text with every value as a parameter.
//
// Aliases the builder invents are "s" (SPRACHE) or "e" (ENUM) followed by
// the number of joins the select holds at that moment.

#include "catalogue/zub_sql_model.h"

#include <QString>

class TStuecklistenFeld;
class TZubDbsBase;

class TSqlDbsSelect : public TSqlSelect
{
public:
    // --- joins on fixed key fields --------------------------------------------------
    // Inner join when inner, else left outer: K.K_MATNR = M.M_MATNR and
    // K.K_MVER = M.M_VER.
    void AddMatJoin(const QString &katalog, const QString &matAlias, bool inner);
    void AddKatalogJoin(const QString &matAlias, const QString &katalogAlias, quint8 joinType);
    void AddPriceJoin(const QString &unused, const QString &matAlias, const QString &priceAlias,
        const QString &currencyKey, const QString &priceKey);
    void AddDokulinkJoin(const QString &table, const QString &dokulinkAlias);
    void AddKapitelJoin(const QString &table, const QString &kapitelAlias);
    void AddDokuJoinFromDokulink(const QString &dokuAlias);
    void AddDokuJoinFromKapitel(const QString &dokuAlias);
    // From DOKU, left outer join of KAPITEL: K_DSPRACH = D_SPRACH, K_NR = D_NR
    // and K_NRVER = D_VER (the chapter entries that hold each document).
    void JoinKapitelToDoku();
    void AddEnumJoin(const QString &table, const QString &enumAlias, const QString &enumName,
        const QString &field);

    // --- texts and fields -------------------------------------------------------------
    // A new alias: the letter and the number of joins.
    QString NewAlias(QChar letter) const;
    // Left outer join of SPRACHE as spracheAlias bringing the text of
    // table.field (the field of tableAlias holds the text number) in the
    // language, else (with fallback) in the first configured fallback
    // language that has a non-empty text.
    void AddLanguageJoin(const QString &table, const QString &tableAlias,
        const QString &spracheAlias, const QString &field, const QString &language,
        TZubDbsBase &database, bool fallback);
    // A configured field as a result field with its search condition; the
    // outputs name the result column (a SPRACHE alias and S_BENENN for a
    // multilingual field).
    void AddField(TZubDbsBase &database, const QString &tableAlias, const TStuecklistenFeld &field,
        const QString &searchText, QString &outAlias, QString &outField);
    void AddSearchField(TZubDbsBase &database, const QString &tableAlias,
        const TStuecklistenFeld &field, const QString &searchText);
    void AddPlainField(TZubDbsBase &database, const QString &tableAlias,
        const TStuecklistenFeld &field, const QString &searchText, QString &outAlias,
        QString &outField, bool skipTimeStamp);
    void AddSearchCondition(TZubDbsBase &database, const QString &tableAlias,
        const TStuecklistenFeld &field, const QString &searchText);
    void AddTextField(const QString &spracheAlias, const QString &searchText);
    void AddEnumTextField(TZubDbsBase &database, const QString &table,
        const TStuecklistenFeld &field, const QString &searchText, const QString &enumName,
        QString &outAlias, QString &outField);

    // --- field types, as the database reports them ------------------------------------
    static bool IsNotIntegerField(TZubDbsBase &database, const QString &table, const QString &field);
    static bool IsNotMemoOrEnumField(
        TZubDbsBase &database, const QString &table, const QString &field);
    static bool IsStringField(TZubDbsBase &database, const QString &table, const QString &field);

private:
    void AppendJoin(quint8 joinType, const QString &fromTable, const QString &joinTable,
        const QString &alias, const TSqlCondition &on);
    // The text search on alias.S_BENENN; "''" finds empty texts.
    void AddTextSearch(const QString &spracheAlias, const QString &searchText, bool upper);
};
