/*
 * Builds the SQL text that SQL drivers share, and turns the base's key operations into calls of a
 * delete and an open routine that take a flag for pattern matching. Table and field names are
 * spliced into the text, so they go through SqlField or SqlTable, which check the name before the
 * driver maps it. Values stay out of the text and appear there as numbered parameters. For a
 * range, BuildRangeSelect records its markers in the order of the text, and RangeParameterValues
 * turns that record into the list of values, so both need the same prefixes and bounds.
 */
#include "catalogue/zub_dbs_database_sql.h"

#include "model/zub_data_dictionary.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

// The letter test is limited to ASCII, so umlauts, blanks, dots and quotes are all refused. "_A1"
// and "A$2" pass, while "1A", "A.B" and an empty name do not.
bool IsPlainSqlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t ch = name.at(i).unicode();
        const bool letter = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
        const bool other = (ch >= u'0' && ch <= u'9') || ch == u'$' || ch == u'#';
        // Digits, "$" and "#" are accepted from the second character on.
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

void CheckPlainSqlName(const QString &name)
{
    if (!IsPlainSqlName(name)) {
        throw QKException(WideFormat(
            TranslateW(u"!!Ungültiger Tabellen- oder Feldname \"%s\""_s), { name }));
    }
}

// The check sees the caller's name, not the driver's form of it. A refused name raises, so a
// caller never gets a partly built text back.
QString TZubDbsDataBaseSQL::SqlField(const QString &name) const
{
    CheckPlainSqlName(name);
    return FieldSqlName(name);
}

QString TZubDbsDataBaseSQL::SqlTable(const QString &name) const
{
    CheckPlainSqlName(name);
    return TableSqlName(name);
}

// Removes the prefix once, ignoring case: with "tmp_" the table "TMP_ORDERS" becomes "ORDERS". The
// dictionary lookup in KeyParameterValue relies on this to find a prefixed table under its plain
// name.
QString TZubDbsDataBaseSQL::StripTablePrefix(const QString &table, const QString &prefix)
{
    if (!prefix.isEmpty() && table.startsWith(prefix, Qt::CaseInsensitive))
        return table.mid(prefix.size());
    return table;
}

QString TZubDbsDataBaseSQL::KeyParameterValue(const QString &table, const QString &prefix,
    const QString &field, const QString &value, bool like, const TZubDataBaseField **described) const
{
    // Config() may be null where GetConfig() would raise. A missing configuration, a missing
    // dictionary and an unknown field therefore all end in the same exception below.
    const TZubDataBaseDescription *dictionary = Config() ? Config()->GetDataDictionary() : nullptr;
    const TZubDataBaseField *description
        = dictionary ? dictionary->FindField(StripTablePrefix(table, prefix), field) : nullptr;
    if (!description)
        throw QKException(u"Feld für AddFeldWerteToDataSet nicht definiert. Feld: "_s + field);
    // The description still belongs to the dictionary; the caller only borrows the pointer.
    if (described)
        *described = description;
    QString converted = like ? ToLikePattern(value) : ToDbString(value);
    if (description->Type() != FeldTyp::Integer) {
        // A memo field can be compared with a pattern but not as an exact key.
        if (description->Type() == FeldTyp::Memo && !like)
            throw QKException(u"Memo für AddFeldWerteToDataSet nicht erlaubt"_s);
        // The size is compared with the converted text, and a size of 0 means no limit. With size
        // 5, "ABCDEFG" is bound as "ABCDE". Integer fields skip this cut.
        if (description->Size() > 0 && converted.size() > description->Size())
            converted.truncate(description->Size());
    }
    return converted;
}

// --- key operations ------------------------------------------------------------

void TZubDbsDataBaseSQL::DeleteRecords(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    DeleteRecordsCore(table, keyNames, keyValues, false);
}

void TZubDbsDataBaseSQL::DeleteRecordsLike(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    DeleteRecordsCore(table, keyNames, keyValues, true);
}

TZubQueryHandle TZubDbsDataBaseSQL::CreateAbfrageAll(
    const QString &table, const QStringList &sortFields, int rowLimit)
{
    return OpenKeyQuery(table, QStringList(), QStringList(), sortFields, rowLimit, false);
}

TZubQueryHandle TZubDbsDataBaseSQL::CreateAbfrage(const QString &table,
    const QStringList &keyNames, const QStringList &keyValues, const QStringList &sortFields)
{
    return OpenKeyQuery(table, keyNames, keyValues, sortFields, 0, false);
}

TZubQueryHandle TZubDbsDataBaseSQL::CreateAbfrageLike(const QString &table,
    const QStringList &keyNames, const QStringList &keyValues, int rowLimit)
{
    return OpenKeyQuery(table, keyNames, keyValues, QStringList(), rowLimit, true);
}

// --- shared SQL text -----------------------------------------------------------

QString TZubDbsDataBaseSQL::ParameterMarker(const QString &prefix, int position) const
{
    // The closing blank keeps the number apart from whatever is appended next: prefix "F" and
    // position 0 give ":F0 ".
    return u':' + prefix + QString::number(position) + u' ';
}

QString TZubDbsDataBaseSQL::FieldList(const QStringList &names) const
{
    QStringList fields;
    for (const QString &name : names)
        fields.append(SqlField(name));
    return fields.join(u',');
}

QString TZubDbsDataBaseSQL::OrderByClause(const QStringList &sortFields) const
{
    // A blank instead of an empty text keeps the neighbouring parts of a statement apart.
    if (sortFields.isEmpty())
        return u" "_s;
    QStringList fields;
    for (const QString &name : sortFields)
        fields.append(SqlField(name));
    return u" order by "_s + fields.join(u", "_s);
}

QString TZubDbsDataBaseSQL::PrimaryKeyClause(const TZubDataBaseTable &table) const
{
    const TZubDataBaseIndex *primary = table.GetPrimaryIndex();
    // Without a primary index nothing is added. Otherwise the text starts with its own comma, so
    // it can directly follow the field definitions.
    if (!primary)
        return QString();
    return u", primary key("_s + FieldList(primary->Fields) + u')';
}

// The index name is the table's SQL name plus the position, so moving an index within the
// description changes its name. With lower-case names, position 2 of ORDERS gives "create index
// orders2 on orders (...)". The position must be that of an existing index.
QString TZubDbsDataBaseSQL::CreateIndexSql(
    const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const
{
    const TZubDataBaseIndex *index = table.GetIndex(indexPosition);
    const QString tableName = SqlTable(prefix + table.Name);
    return (index->Unique ? u"create unique index "_s : u"create index "_s) + tableName
        + QString::number(indexPosition) + u" on "_s + tableName + u" ("_s
        + FieldList(index->Fields) + u')';
}

QString TZubDbsDataBaseSQL::BuildWhereClause(const QStringList &keyNames, const QString &op) const
{
    if (keyNames.isEmpty())
        return u" "_s;
    QStringList terms;
    // The parameter number is the position in keyNames, so values have to be bound in that order.
    // Keys A and B with "=" give " where (a = :Param0) and (b = :Param1)" when names are
    // lower-cased and there is no escape text.
    for (int i = 0; i < keyNames.size(); ++i) {
        terms.append(u'(' + SqlField(keyNames.at(i)) + u' ' + op + u" :Param"_s
            + QString::number(i) + GetLikeEscape(op) + u')');
    }
    return u" where "_s + terms.join(u" and "_s);
}

// --- range select ----------------------------------------------------------------

QString TZubDbsDataBaseSQL::BuildRangeSelect(const QString &table, const QStringList &keyNames,
    const QStringList &fromValues, const QStringList &toValues, const QStringList &orderFields,
    const QString &fromPrefix, const QString &toPrefix, QStringList *markerNames) const
{
    const int keyCount = int(keyNames.size());
    // A bound is either left out as an empty list or has one value for each key field. The loops
    // below index both lists by key position and depend on this.
    if ((!fromValues.isEmpty() && fromValues.size() != keyCount)
        || (!toValues.isEmpty() && toValues.size() != keyCount)) {
        throw QKException(WideFormat(
            TranslateW(u"!!Bereichsabfrage auf %s: %d Schlüsselfelder, aber %d Von- und %d Bis-Werte"_s),
            { table, keyCount, int(fromValues.size()), int(toValues.size()) }));
    }
    if (markerNames)
        markerNames->clear();
    QStringList fields;
    for (const QString &name : keyNames)
        fields.append(SqlField(name));
    // Writing a marker and recording its name happen together, so markerNames follows the text,
    // repeats included. Each concatenation below calls this only once, because C++ does not fix
    // the order in which operands of "+" are evaluated.
    const auto marker = [&](const QString &prefix, int position) {
        if (markerNames)
            markerNames->append(prefix + QString::number(position));
        return ParameterMarker(prefix, position);
    };

    QStringList pieces { u"select * from "_s + SqlTable(table) };
    // Key names without any bound select every row: no condition at all.
    if (keyCount > 0 && (!fromValues.isEmpty() || !toValues.isEmpty())) {
        pieces.append(u"where "_s);
        // The leading positions where both bounds are equal become equality
        // terms; the range starts at the first position where they differ.
        // Later equal positions belong to the range: leaving them as plain
        // equalities would drop the bounds of the position in between.
        int start = 0;
        if (!fromValues.isEmpty() && !toValues.isEmpty()) {
            // From (1,2,5) to (1,4,5) stops at start = 1: the first key becomes an equality, and
            // the second and third form the range. If all values are equal, start reaches keyCount
            // and no range part is written.
            while (start < keyCount && fromValues.at(start) == toValues.at(start)) {
                pieces.append(u"( "_s + fields.at(start) + u" = "_s + marker(fromPrefix, start)
                    + u" )"_s);
                if (start != keyCount - 1)
                    pieces.append(u"and"_s);
                ++start;
            }
        }
        if (start < keyCount) {
            if (!fromValues.isEmpty()) {
                // (k_s >= f_s) and not (k_s = f_s and k_s+1 < f_s+1) and ...
                pieces.append(u"("_s);
                pieces.append(fields.at(start) + u" >= "_s + marker(fromPrefix, start));
                // For keys (a,b) from (1,2) this gives a >= 1 and not (a = 1 and b < 2): row (1,1)
                // is excluded, while (1,2) and (2,0) stay. Each round excludes rows that equal the
                // bound before position i and are smaller at i.
                for (int i = start + 1; i < keyCount; ++i) {
                    QString piece = u" and not ("_s;
                    for (int j = start; j <= i; ++j) {
                        if (j > start)
                            piece += u" and "_s;
                        if (j < i)
                            piece += u' ' + fields.at(j) + u" = "_s + marker(fromPrefix, j);
                        else
                            piece += u' ' + fields.at(i) + u" < "_s + marker(fromPrefix, i);
                    }
                    pieces.append(piece + u')');
                }
                pieces.append(u")"_s);
            }
            if (!toValues.isEmpty()) {
                if (!fromValues.isEmpty())
                    pieces.append(u"and"_s);
                // (k_s < t_s or (k_s = t_s and (... (k_n <= t_n))))
                int open = 0;
                // For keys (a,b) up to (3,5) this gives a < 3 or (a = 3 and b <= 5), so (2,9) and
                // (3,5) match but (3,6) does not. Only the last key uses "<=", which includes the
                // bound itself.
                for (int k = start; k < keyCount; ++k) {
                    if (k == keyCount - 1) {
                        pieces.append(u"( "_s + fields.at(k) + u" <= "_s + marker(toPrefix, k)
                            + u" )"_s);
                    } else {
                        pieces.append(
                            u"( "_s + fields.at(k) + u" < "_s + marker(toPrefix, k) + u' ');
                        pieces.append(u" or ( "_s + fields.at(k) + u" = "_s + marker(toPrefix, k)
                            + u" and "_s);
                        // Two parentheses stay open for each key before the last and are closed
                        // after the loop; three keys in the range leave four.
                        open += 2;
                    }
                }
                for (int i = 0; i < open; ++i)
                    pieces.append(u")"_s);
            }
        }
    }
    if (!orderFields.isEmpty()) {
        pieces.append(u"order by "_s);
        for (int i = 0; i < orderFields.size(); ++i)
            pieces.append(SqlField(orderFields.at(i)) + (i < orderFields.size() - 1 ? u","_s : QString()));
    }
    return pieces.join(u' ');
}

// Returns one value per recorded marker, in the same order. With prefixes "F" and "T", the names
// F0, F0, F1, T0 and the bounds (1,2) and (3,4) give 1, 1, 2, 3. The prefixes must differ, since
// equal ones would resolve every name against the from values.
QStringList TZubDbsDataBaseSQL::RangeParameterValues(const QStringList &markerNames,
    const QStringList &fromValues, const QStringList &toValues, const QString &fromPrefix,
    const QString &toPrefix)
{
    QStringList values;
    for (const QString &name : markerNames) {
        // The to prefix may begin like the from prefix or the other way round:
        // the longer one is tried first.
        const bool fromFirst = fromPrefix.size() >= toPrefix.size();
        const QString &first = fromFirst ? fromPrefix : toPrefix;
        const QString &second = fromFirst ? toPrefix : fromPrefix;
        bool ok = false;
        int position = -1;
        bool isFrom = false;
        if (name.startsWith(first)) {
            position = name.mid(first.size()).toInt(&ok);
            isFrom = fromFirst;
        }
        // Also reached when the first prefix matched but left no number behind it.
        if (!ok && name.startsWith(second)) {
            position = name.mid(second.size()).toInt(&ok);
            isFrom = !fromFirst;
        }
        const QStringList &source = isFrom ? fromValues : toValues;
        // A name that fits neither prefix, or whose position lies outside its bound, raises here
        // before the list is indexed.
        if (!ok || position < 0 || position >= source.size())
            throw QKException(u"RangeParameterValues: unknown parameter "_s + name);
        values.append(source.at(position));
    }
    return values;
}
