// The parts search's ways that need more than one select: the selectivity
// test that lets a small root be searched in one select, the word search of
// the text mode on H2 that searches the words anchored at their start one
// by one, and the material keys of the pre-search looked up in the assembly
// index.

#include "search/zub_parts_search.h"

#include "search/zub_mat_search_index.h"
#include "search/zub_module_search_cache.h"
#include "search/zub_search_query_guard.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_dbs_select.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"

#include <set>
#include <utility>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

// A value an index can serve: it starts without a wildcard, and either case
// does not matter or it has no letters.
bool StartsIndexable(const QString &value, bool caseInsensitive)
{
    if (value.isEmpty())
        return false;
    // Only the first character counts as a wildcard test: "12*" passes, "*12" does not. "Ab*"
    // passes only for a case-insensitive field, since it has letters.
    const QChar first = value.at(0);
    if (first == u'%' || first == u'*' || first == u'?' || first == u'_')
        return false;
    return caseInsensitive || !HasLetters(value);
}

// Returns null when there is no description or the field is unknown. tableOut is filled on its
// own, so a caller can get the table even if the field is missing, or null if the table is missing
// too.
const TZubDataBaseField *DescribedField(TZubDbsBase &database, const QString &table,
    const QString &field, const TZubDataBaseTable **tableOut = nullptr)
{
    const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const TZubDataBaseTable *described = dictionary ? dictionary->FindTable(table) : nullptr;
    if (tableOut)
        *tableOut = described;
    return dictionary ? dictionary->FindField(table, field) : nullptr;
}

using TRowKey = QStringList;

} // namespace

// --- the selectivity test -----------------------------------------------------------

bool TZubPartsSearch::IsSelective(const TStuecklistenFelder &fields, const QStringList &values)
{
    bool answer = false;
    // IsSelectivePrepared takes no arguments and reads the search fields and values from members,
    // so Prepare has to come first.
    Run([&] {
        Prepare(fields, values, false);
        answer = IsSelectivePrepared();
    });
    return answer;
}

// Works in two stages so that the dearer select is tried only on a promising value: first one
// field an index can serve is chosen and its matches are counted, then the select for that field
// alone is run and its rows are counted. Both counts stop at a limit.
bool TZubPartsSearch::IsSelectivePrepared()
{
    if (m_textMode || Cache().HasFewerThan(SmallRootLimit))
        return false;
    TZubDbsBase &database = *Database();
    // Each suitable field overwrites the one before, so the last one in field order is tested; -1
    // means that none can be served by an index.
    int candidate = -1;
    for (int i = 0; i < m_searchFields.Count(); ++i) {
        const QString value = m_searchValues.value(i);
        if (value.isEmpty())
            continue;
        const TStuecklistenFeld &field = *m_searchFields.GetFeld(i);
        const QString table = field.GetTableName();
        if (field.MultiLanguage) {
            // Texts pass as case-insensitive because CountMatches puts both sides of their
            // comparison in upper case.
            if (StartsIndexable(value, true))
                candidate = i;
        } else if (table == Mat && database.FieldLeadsIndex(table, field.GetFieldName())) {
            const TZubDataBaseField *described
                = DescribedField(database, table, field.GetFieldName());
            // A field missing from the description counts as case-sensitive, so its value
            // qualifies only without letters.
            if (StartsIndexable(value, described && described->IsCaseInsensitive()))
                candidate = i;
        }
    }
    if (candidate < 0)
        return false;
    const TStuecklistenFeld &field = *m_searchFields.GetFeld(candidate);
    const QString value = m_searchValues.at(candidate);
    // CountMatches stops at one above the limit, which is enough to tell "exactly the limit",
    // still accepted here, from "more than the limit".
    if (CountMatches(field, value, SelectiveMatchLimit) > SelectiveMatchLimit)
        return false;

    TStuecklistenFelder single;
    // UsageKind and Language are changed on a clone, so the field in m_searchFields keeps its own
    // settings for the search that follows.
    std::unique_ptr<TStuecklistenFeld> copy = field.Clone();
    copy->UsageKind = 0;
    if (copy->MultiLanguage)
        copy->Language = SearchLanguage;
    single.Add(std::move(copy));
    TSqlDbsSelect select;
    BuildFieldSelect(select, single, { value }, single);
    select.RowLimit = SelectiveRowLimit + 10;
    // The count stops at SelectiveRowLimit, so reaching it means "that many or more" and the
    // answer is no; only a smaller count is exact and selective.
    return CountRows(select, SelectiveRowLimit) < SelectiveRowLimit;
}

// Returns at most limit + 1, so a result above limit means "too many" and not the true number.
// Texts are looked up in the language table by language, field name and text, other fields
// directly in MAT; a field of another table that is not multilingual must not be passed.
int TZubPartsSearch::CountMatches(const TStuecklistenFeld &field, const QString &value, int limit)
{
    TSqlDbsSelect select;
    if (field.MultiLanguage) {
        select.SetFromTable(Sprache);
        select.Fields.AddField(Sprache, u"S_BENENN"_s);
        select.Where.AddFunctionComparison(
            u"and"_s, u"upper"_s, Sprache, u"S_SPRACH"_s, u"="_s, u"upper"_s, SearchLanguage);
        select.Where.AddFunctionComparison(u"and"_s, u"upper"_s, Sprache, u"S_FELD"_s, u"="_s,
            u"upper"_s, field.GetTableName() + u'.' + field.GetFieldName());
        select.Where.AddFunctionComparison(
            u"and"_s, u"upper"_s, Sprache, u"S_BENENN"_s, u"like"_s, u"upper"_s, value);
    } else {
        // A value without letters reads the same in upper case, so the function is left out and
        // the column is compared as it is, which lets a plain index on it be used.
        const QString upper = HasLetters(value) ? u"upper"_s : QString();
        select.SetFromTable(Mat);
        select.Fields.AddField(Mat, u"M_MATNR"_s);
        select.Where.AddFunctionComparison(
            u"and"_s, upper, Mat, field.GetFieldName(), u"like"_s, upper, value);
    }
    // The row limit lies above the limit + 1 rows counted below, so the database does not cut the
    // result before the count can show that there are too many.
    select.RowLimit = limit + 10;
    return CountRows(select, limit + 1);
}

// Counts by stepping through the result, as far as limit. With limit 5, a result of 3 rows gives 3
// and one of 800 rows gives 5 after five steps.
int TZubPartsSearch::CountRows(TSqlDbsSelect &select, int limit)
{
    TZubDbsBase &database = *Database();
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    TSearchQueryGuard guard(database, query);
    int count = 0;
    while (count < limit && !database.AbfrageEof(query)) {
        ++count;
        database.AbfrageNext(query);
    }
    return count;
}

// --- words anchored at their start, on H2 ---------------------------------------------

void TZubPartsSearch::AnchoredWordSearch()
{
    // Words are joined with "and", fields with "or". The method orders the words, narrows a set of
    // keys word by word, turns material keys into catalogue rows where needed, tests the words set
    // aside on those rows and delivers the rest in one go.
    TZubDbsBase &database = *Database();
    QStringList words = m_words;
    QStringList substrings;

    // Words that start with "*" cannot use an index: while more than one
    // word is left they are tested on the rows found by the others.
    // Enumeration texts match many rows: they go last, long words first.
    const QString enumField = u"ENUM.E_TEXT"_s;
    bool changed = true;
    while (changed) {
        changed = false;
        // Runs backwards so that a removal does not shift words still to be looked at. From "*ab"
        // and "cd", "AB" is set aside and "cd" is left; from "*ab" and "*cd", "*ab" stays as the
        // one word to search.
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            if (words.size() > 1 && words.at(i).startsWith(u'*')) {
                substrings.append(words.at(i).mid(1).toUpper());
                words.removeAt(i);
                changed = true;
            }
        }
        QList<int> weights;
        for (const QString &word : std::as_const(words)) {
            TZubRecords texts;
            database.ReadRecordsIgnoreCaseByLists(texts, Sprache, true,
                { enumField, m_textLanguage, word }, { u"S_FELD"_s, u"S_SPRACH"_s, u"S_BENENN"_s });
            // A word found as an enumeration text loses 100 from its length in the comparison
            // below: "schraube" counts 8, or -92 if it is such a text, and then comes after "ab"
            // with 2.
            weights.append(texts.Count() > 0 ? -100 : 0);
        }
        // One pass over neighbours. A swap sets changed, so the outer loop works out the weights
        // again for the new order before the next pass.
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (words.at(i).size() + weights.at(i) < words.at(i + 1).size() + weights.at(i + 1)) {
                words.swapItemsAt(i, i + 1);
                changed = true;
            }
        }
    }

    bool katalogKeys = false;
    for (int i = 0; i < m_searchFields.Count(); ++i) {
        const TStuecklistenFeld *field = m_searchFields.GetFeld(i);
        // Decides what a key stands for. A plain KATALOG field can differ between rows with the
        // same material, so the keys must then be catalogue rows; otherwise materials are enough
        // and there are fewer of them.
        katalogKeys = katalogKeys || (field->GetTableName() == Katalog && !field->MultiLanguage);
    }
    TStuecklistenFelder keyFields;
    QStringList keyNames;
    if (katalogKeys)
        keyNames = QStringList { u"KATALOG.K_VARI"_s, u"KATALOG.K_VER"_s, u"KATALOG.K_LFDNR"_s };
    keyNames += QStringList { u"MAT.M_MATNR"_s, u"MAT.M_VER"_s };
    for (const QString &name : std::as_const(keyNames)) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        keyFields.Add(std::move(field));
    }
    // Only the leading columns make up the key. With catalogue keys the two material columns are
    // selected as well but do not count, so keys of different words compare equal when the row is
    // the same.
    const int keyWidth = katalogKeys ? 3 : 2;

    // The keys found for every word in at least one field.
    QList<TRowKey> keys;
    // The set answers whether a key is known, the list keeps the order in which the keys were
    // first found.
    std::set<TRowKey> keySet;
    for (qsizetype w = 0; w < words.size() && !Cancelled; ++w) {
        QList<TRowKey> found;
        std::set<TRowKey> foundSet;
        for (int f = 0; f < m_searchFields.Count() && !Cancelled; ++f) {
            TStuecklistenFelder one;
            one.Add(m_searchFields.GetFeld(f)->Clone());
            TSqlDbsSelect select;
            BuildTextSelect(select, keyFields, one, { words.at(w) });
            const TZubQueryHandle query = database.CreateAbfrageSql(select);
            TSearchQueryGuard guard(database, query);
            TZubRecord row;
            while (!database.AbfrageEof(query)) {
                database.AbfrageGetRecord(query, row);
                database.AbfrageNext(query);
                TRowKey key;
                for (int k = 0; k < keyWidth; ++k)
                    key.append(row.ValueOrEmpty(keyFields.GetFeld(k)->GetFieldName()));
                // The first word fills the set and later words can only shrink it: if word 1 finds
                // A and B and word 2 finds B and C, only B is left.
                if (w > 0 && !keySet.count(key))
                    continue;
                if (foundSet.insert(key).second)
                    found.append(key);
            }
        }
        keys = found;
        keySet = std::move(foundSet);
    }
    // After a cancel the keys may not have been tested against all words, so nothing is delivered.
    if (Cancelled)
        return;

    // Material keys hold number and version in the order of the two columns named here. One
    // material can stand in many assemblies, so each key may give several rows, or none.
    if (!katalogKeys) {
        QList<TRowKey> rowKeys;
        for (const TRowKey &material : std::as_const(keys)) {
            TZubRecords rows;
            database.ReadRecords(rows, Katalog, material, { u"K_MATNR"_s, u"K_MVER"_s });
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                rowKeys.append({ row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                    row.ValueOrEmpty(u"K_LFDNR"_s) });
            }
        }
        keys = rowKeys;
    }

    TZubRecords taken;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Lets events through at rows 100, 200 and so on, which is where a cancel can arrive in
        // this loop.
        if (i > 0 && i % 100 == 0) {
            Pump();
            if (Cancelled)
                return;
        }
        const TRowKey &key = keys.at(i);
        TZubRecord row;
        // A key whose row can no longer be read is passed over without an error.
        if (!database.ReadRecord(
                row, Katalog, key.mid(0, 3), { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }))
            continue;
        if (!substrings.isEmpty()) {
            TZubRecord material;
            database.ReadRecord(material, Mat,
                { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) },
                { u"M_MATNR"_s, u"M_VER"_s });
            // Each word set aside must occur in at least one search field, though not all in the
            // same one. The parts were put in upper case earlier, so the field value is too.
            bool all = true;
            for (const QString &part : std::as_const(substrings)) {
                bool inSome = false;
                for (int f = 0; f < m_searchFields.Count() && !inSome; ++f) {
                    const TStuecklistenFeld &field = *m_searchFields.GetFeld(f);
                    const QString table = field.GetTableName();
                    // Only the two records at hand can be tested; a field of another table has no
                    // source and does not count as a match.
                    const TZubRecord *source
                        = table == Katalog ? &row : (table == Mat ? &material : nullptr);
                    inSome = source
                        && source->ValueOrEmpty(field.GetFieldName()).toUpper().contains(part);
                }
                all = all && inSome;
            }
            if (!all)
                continue;
        }
        taken.Add(row);
    }
    DeliverRecords(taken, raFilter | raNoHead | raSubModule | raVisible);
}

// --- the pre-search's materials through the assembly index ----------------------------

void TZubPartsSearch::IndexSearchByMaterials(TMatKeys &keys)
{
    m_lastStrategy = u"indexmaterials"_s;
    IModuleSearchCache &cache = Cache();
    // Cleared before the first Pump, so a cancel left from an earlier search does not stop this
    // one while a new one still does.
    Cancelled = false;
    // The caller's list is sorted in place.
    keys.Sort();
    TZubDbsBase &database = *Database();
    TSqlDbsSelect keySelect;
    BuildIndexKeySelect(keySelect);
    const TZubQueryHandle query = database.CreateAbfrageSql(keySelect);
    TSearchQueryGuard guard(database, query);
    Pump();
    if (Cancelled)
        return;

    // the row fields without values, to read a row's KATALOG and MAT fields
    QStringList noValues;
    for (int i = 0; i < m_rowFields.Count(); ++i)
        noValues.append(QString());
    const TZubFilter *filter = database.GetFilter();
    qint64 lastPump = ClockMs();
    TZubRecord keyRow;
    while (!database.AbfrageEof(query) && !Cancelled) {
        database.AbfrageGetRecord(query, keyRow);
        // The query moves on before the row is handled, so everything below must use keyRow and
        // not the query's current row.
        database.AbfrageNext(query);
        bool hit = false;
        if (keys.Contains(keyRow.ValueOrEmpty(u"K_MATNR"_s), keyRow.ValueOrEmpty(u"K_MVER"_s))) {
            TSqlDbsSelect select;
            BuildFieldSelect(select, m_rowFields, noValues, m_rowFields);
            // The three key fields pin the select to the row of keyRow; only its first result row
            // is used.
            for (const QString &name : { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })
                select.Where.AddValueComparison(
                    u"and"_s, Katalog, name, u"="_s, keyRow.ValueOrEmpty(name));
            const TZubQueryHandle rowQuery = database.CreateAbfrageSql(select);
            TSearchQueryGuard rowGuard(database, rowQuery);
            TZubRecord row;
            TZubRecord material;
            if (!database.AbfrageEof(rowQuery)) {
                ReadTableFieldsFromRow(database, rowQuery, Katalog, row, m_rowFields);
                ReadTableFieldsFromRow(database, rowQuery, Mat, material, m_rowFields);
                // Module heads are dropped first, then the filter is applied if one is active,
                // with both the material and the catalogue row having to pass, and last the
                // assembly must be visible in the cache.
                hit = !TZubDbs::IsModuleHeadRecord(row)
                    && (!filter || !filter->IsActive()
                        || (filter->RecordPasses(Mat, material)
                            && filter->RecordPasses(Katalog, row)))
                    && cache.IsVisibleSubModule(
                        row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s));
            }
            // Rows that are no hit count as read too, so the progress follows the key query and
            // not the hits.
            ++m_rowsRead;
            Progress();
            if (hit)
                Found(row);
        } else {
            ++m_rowsRead;
            Progress();
        }
        // A hit is shown at once; without hits, events are let through only after PumpIntervalMs,
        // as doing so for each row would slow the scan.
        if (hit || ClockMs() - lastPump > PumpIntervalMs) {
            Pump();
            lastPump = ClockMs();
        }
    }
}
