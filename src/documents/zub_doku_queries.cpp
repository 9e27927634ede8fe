/*
 * Reads chapter entries, document links and captions from the catalogue, and answers whether a
 * chapter, entry or document lies below a position. The tree is climbed from below: the rows that
 * refer to a node are read, each row names the node it lies in, and that node is looked at next,
 * until the root or a match is reached. Where a filter tests document fields, rows come from a
 * select joined with DOKU and are split in two again. For many documents the rows can be gathered
 * in maps beforehand; the walk reads by key what its map does not hold.
 */
#include "documents/zub_doku_queries.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_query_closer.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "documents/zub_doku_position.h"
#include "foundation/containers/zub_bin_tree.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/io/zub_paths.h"
#include "ui/zub_translate.h"

#include <QFileInfo>
#include <QElapsedTimer>
#include <cstdio>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <unordered_set>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString And = u"and"_s;
const QString Kapitel = u"KAPITEL"_s;
const QString Doku = u"DOKU"_s;
const QString Dokulink = u"DOKULINK"_s;
// The order of these lists matters throughout: values read by them are picked by index, so
// entry.at(1) is the node, and the first three parts of an entry are the key of the node it lies
// in.
const QStringList EntryNames { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s };
const QStringList NodeNames { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s };
const QStringList RefNames { u"K_VSPRACH"_s, u"K_VKNOTEN"_s, u"K_VKNVER"_s };
const QStringList DocNames { u"K_DSPRACH"_s, u"K_NR"_s, u"K_NRVER"_s };
const QStringList DokuKeyNames { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s };

// DOKU fields whose names DOKULINK uses as well, with the DOKULINK field that
// holds the same value through the join.
QString DokuKeyInLink(const QString &field)
{
    // The document's language D_SPRACH stands in the link as D_DSPRACH, while number and version
    // have the same name in both tables. An empty result means the field is none of the three
    // keys.
    if (field == u"D_SPRACH"_s)
        return u"D_DSPRACH"_s;
    if (field == u"D_NR"_s || field == u"D_VER"_s)
        return field;
    return QString();
}

QStringList TableFields(TZubDbs &database, const QString &table)
{
    QStringList names;
    const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const TZubDataBaseTable *described = dictionary ? dictionary->FindTable(table) : nullptr;
    // Without a description, or for a table it does not know, the list stays empty and a select
    // built from it gets no fields of that table.
    if (described) {
        for (int i = 0; i < described->FieldCount(); ++i)
            names.append(described->GetField(i)->Name());
    }
    return names;
}

// A key of three fields as a database that compares them without case sees it.
QStringList FoldedKey(const QStringList &key)
{
    return QStringList { key.at(0).toCaseFolded(), key.at(1).toCaseFolded(),
        key.at(2).toCaseFolded() };
}

// The folded keys that more than one of the keys share (case-only twins).
std::set<QStringList> SharedFoldedKeys(const QList<QStringList> &keys)
{
    std::map<QStringList, int> keysOfFold;
    // A1 and a1 with the same language and version fold alike and count 2, so their fold is
    // returned; B2 counts 1 and is not. A key given twice would count 2 as well, so callers pass
    // distinct keys.
    for (const QStringList &key : keys)
        ++keysOfFold[FoldedKey(key)];
    std::set<QStringList> shared;
    for (const auto &[fold, count] : keysOfFold) {
        if (count > 1)
            shared.insert(fold);
    }
    return shared;
}

// The first row of each key is read as a read by key gives it (whatever it
// holds), the keys asked together: on H2 a statement for up to this many
// keys (a table of the keys joined to the table).
constexpr int FirstRowKeysPerSelect = 2000;

bool Passes(TZubDbs &database, const QString &table, const TZubRecord &row)
{
    return !database.IsFilterActive() || database.GetFilter()->RecordPasses(table, row);
}

void FilterIf(TZubDbs &database, bool filter, const QString &table, TZubRecords &records)
{
    if (filter && database.IsFilterActive())
        database.GetFilter()->FilterRecords(table, records);
}

bool FilterTestsDoku(TZubDbs &database)
{
    return database.IsFilterActive()
        && database.GetFilter()->TestsTable(database.GetConfig(), Doku);
}

// Runs the select and hands every row split in two to the receiver.
template <typename Receiver>
void RunSplit(TZubDbs &database, const TZubDokuSqlSelect &select, Receiver receive)
{
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    // Declared after the query, so that the query is closed on every way out, also when the
    // receiver throws.
    const TZubQueryCloser closer(database, query);
    TZubRecord row;
    while (!database.AbfrageEof(query)) {
        database.AbfrageGetRecord(query, row);
        if (!row.IsDeleted()) {
            TZubRecord main;
            TZubRecord doku;
            select.SplitRow(row, main, doku);
            receive(main, doku);
        }
        // Reached for deleted rows too, which are merely kept from the receiver; without this step
        // the loop would stay on such a row.
        database.AbfrageNext(query);
    }
}

} // namespace

// --- the select with the DOKU join ------------------------------------------------------

void TZubDokuSqlSelect::AddResultFields(TZubDbs &database, const QString &mainTable)
{
    m_mainTable = mainTable;
    m_layout.Clear();
    const QStringList mainFields = TableFields(database, mainTable);
    for (const QString &field : mainFields) {
        Fields.AddField(mainTable, field);
        auto column = std::make_unique<TStuecklistenFeld>();
        column->SetName(mainTable + u'.' + field);
        m_layout.Add(std::move(column));
    }
    // A result row names its columns by field name alone: DOKU fields that
    // the main table has as well are not selected; SplitRow takes the key
    // fields from the main table's foreign key.
    const QString alias = DokuAlias.toString();
    for (const QString &field : TableFields(database, Doku)) {
        if (!mainFields.contains(field))
            Fields.AddField(alias, field);
        // Every DOKU field enters the layout, selected or not, and under the table's name instead
        // of the alias. SplitRow needs the unselected ones to fill the document's key from the
        // main table.
        auto column = std::make_unique<TStuecklistenFeld>();
        column->SetName(Doku + u'.' + field);
        m_layout.Add(std::move(column));
    }
}

void TZubDokuSqlSelect::BuildLinkSelect(TZubDbs &database, const QString &language,
    const QString &kVari, const QString &kVer, const QString &matNr, const QString &mVer,
    const QString &node, const QString &nodeVersion)
{
    Clear();
    SetFromTable(Dokulink);
    AddDokuJoinFromDokulink(DokuAlias.toString());
    AddResultFields(database, Dokulink);
    const QStringList names { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s, u"D_DSPRACH"_s,
        u"D_KNOTEN"_s, u"D_KNVER"_s };
    // Names and values are paired by index; a field added to one list needs its value at the same
    // place in the other.
    const QStringList values { kVari, kVer, matNr, mVer, language, node, nodeVersion };
    for (int i = 0; i < names.size(); ++i)
        Where.AddValueComparison(And, Dokulink, names.at(i), u"="_s, values.at(i));
}

void TZubDokuSqlSelect::BuildKapitelSelect(
    TZubDbs &database, const QString &language, const QString &node, const QString &version)
{
    Clear();
    SetFromTable(Kapitel);
    AddDokuJoinFromKapitel(DokuAlias.toString());
    AddResultFields(database, Kapitel);
    const QStringList values { language, node, version };
    for (int i = 0; i < NodeNames.size(); ++i)
        Where.AddValueComparison(And, Kapitel, NodeNames.at(i), u"="_s, values.at(i));
}

void TZubDokuSqlSelect::SplitRow(const TZubRecord &row, TZubRecord &main, TZubRecord &doku) const
{
    main.Clear();
    doku.Clear();
    // Goes through the layout and not the row, since a row names its columns without their table.
    // D_NR of a link select is in the layout twice, for DOKULINK and for DOKU, and both records
    // get the one column D_NR.
    for (int i = 0; i < m_layout.Count(); ++i) {
        const TStuecklistenFeld &column = *m_layout.GetFeld(i);
        const QString field = column.GetFieldName();
        if (column.GetTableName() == m_mainTable) {
            main.SetValue(field, row.ValueOrEmpty(field));
            continue;
        }
        QString source = field;
        // For a link the document's D_SPRACH is taken from the column D_DSPRACH, because the
        // column D_SPRACH holds the link's own field of that name.
        if (m_mainTable == Dokulink && !DokuKeyInLink(field).isEmpty())
            source = DokuKeyInLink(field);
        else if (field == u"T_STAMP"_s)
            continue; // the main row's stamp
        doku.SetValue(field, row.ValueOrEmpty(source));
    }
}

// --- the usage set -------------------------------------------------------------------

void LoadKapitelVerwendung(
    TZubDbs &database, TKapitelVerwendung &usage, const TKapitelVerwendungStart &start, bool filter)
{
    // The climb is breadth first: work holds the nodes still to read, queued holds the same nodes
    // for a quick test, and done those already read. A node in either set is not taken again, so
    // chapters that contain each other end the loop.
    usage.Clear();
    std::deque<QStringList> work;
    std::set<QStringList> queued;
    std::set<QStringList> done;

    const auto take = [&](TZubRecords &rows) {
        // Filtering comes before the rows are used, so a hidden entry is neither collected nor
        // climbed from, and ways that lead only through it are missing from the set.
        FilterIf(database, filter, Kapitel, rows);
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            QStringList entry;
            QStringList ref;
            row.GetValuesOrEmpty(EntryNames, entry, false);
            row.GetValuesOrEmpty(RefNames, ref, false);
            usage.Add(entry.at(0), entry.at(1), entry.at(2), entry.at(3), ref.at(0), ref.at(1),
                ref.at(2));
            // The first three parts name the node the entry lies in. Entry 2 of node 10 queues
            // node 10, and the entries that refer to node 10 are read in a later round.
            const QStringList node = entry.mid(0, 3);
            if (!done.count(node) && queued.insert(node).second)
                work.push_back(node);
        }
    };

    TZubRecords rows;
    if (start.IsDoku) {
        database.ReadKapitelDocRows(rows, start.DokuLanguage, start.DokuNr, start.DokuVersion);
        if (!start.NodeVersion.isEmpty()) {
            // Runs backwards because Delete moves the later rows down: after row 1 of rows 0 to 2
            // is deleted, the old row 2 has index 1, and it has been tested already.
            for (int i = rows.Count() - 1; i >= 0; --i)
                if (rows.GetRecord(i)->ValueOrEmpty(u"K_KNVER"_s) != start.NodeVersion)
                    rows.Delete(i);
        }
    } else if (!start.LfdNr.isEmpty()) {
        TZubRecord row;
        if (database.ReadKapitelRecord(
                row, start.Language, start.Node, start.NodeVersion, start.LfdNr))
            rows.Add(row);
    } else {
        database.ReadKapitelChildren(rows, start.Language, start.Node, start.NodeVersion);
    }
    take(rows);

    while (!work.empty()) {
        const QStringList node = work.front();
        work.pop_front();
        queued.erase(node);
        done.insert(node);
        rows.Clear();
        database.ReadKapitelChildren(rows, node.at(0), node.at(1), node.at(2));
        take(rows);
    }
}

// --- reads ---------------------------------------------------------------------------

int ReadDokuLinks(TZubDbs &database, TZubRecords &records, const QString &language,
    const QString &kVari, const QString &kVer, const QString &matNr, const QString &mVer,
    const QString &node, const QString &nodeVersion, bool filter)
{
    records.Clear();
    // A filter on document fields cannot be judged from the link row alone, so the join brings
    // both. Both have to pass, and the link is what is kept.
    if (filter && FilterTestsDoku(database)) {
        TZubDokuSqlSelect select;
        select.BuildLinkSelect(database, language, kVari, kVer, matNr, mVer, node, nodeVersion);
        RunSplit(database, select, [&](TZubRecord &link, TZubRecord &doku) {
            if (Passes(database, Dokulink, link) && Passes(database, Doku, doku))
                records.Add(link);
        });
    } else {
        database.ReadRecords(records, Dokulink,
            { kVari, kVer, matNr, mVer, language, node, nodeVersion },
            { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s, u"D_SPRACH"_s, u"D_KNOTEN"_s,
                u"D_KNVER"_s });
        FilterIf(database, filter, Dokulink, records);
    }
    return records.Count();
}

void ReadKapitelWithDoku(TZubDbs &database, TZubRecords &records, TZubRecords *documents,
    const QString &language, const QString &node, const QString &version, bool filter)
{
    records.Clear();
    if (documents)
        documents->Clear();
    TZubDokuSqlSelect select;
    select.BuildKapitelSelect(database, language, node, version);
    // Both records are added or neither, so the entry at an index belongs to the document at the
    // same index.
    RunSplit(database, select, [&](TZubRecord &entry, TZubRecord &doku) {
        if (filter && !(Passes(database, Kapitel, entry) && Passes(database, Doku, doku)))
            return;
        records.Add(entry);
        if (documents)
            documents->Add(doku);
    });
}

int ReadKapitelEntries(TZubDbs &database, TZubRecords &records, const QString &language,
    const QString &node, const QString &version, bool filter)
{
    if (filter && FilterTestsDoku(database)) {
        ReadKapitelWithDoku(database, records, nullptr, language, node, version, filter);
    } else {
        database.ReadRecords(records, Kapitel, { language, node, version }, NodeNames);
        FilterIf(database, filter, Kapitel, records);
    }
    for (int i = 0; i < records.Count(); ++i) {
        TZubRecord &row = *records.GetRecord(i);
        if (!row.HasField(u"K_SEQNR"_s))
            row.SetValue(u"K_SEQNR"_s, QString());
        if (!row.HasField(u"K_LFDNR"_s))
            row.SetValue(u"K_LFDNR"_s, QString());
    }
    // Below version 4.6 K_LFDNR alone orders the rows; from 4.6 on K_SEQNR comes first and K_LFDNR
    // decides between equal values. Both were filled in above, so no row lacks a sort field.
    if (database.GetConfig().GetDatabaseVersion() < 4.6)
        records.SortTyped({ u"K_LFDNR"_s }, { SortNatural });
    else
        records.SortTyped({ u"K_SEQNR"_s, u"K_LFDNR"_s }, { SortNatural, SortNatural });
    return records.Count();
}

// --- is a document below a position -----------------------------------------------------

namespace
{

// One walk up from a chapter or an entry towards the position. visited belongs to this walk, while
// the cache may outlive it and is keyed by chapter alone, so one cache must serve one position and
// one filter setting. What the reference members name has to live as long as the walk.
struct TUnderWalk {
    TZubDbs &database;
    TBlackWhiteCache3Strings &cache;
    const TDokuKapitelPosition &position;
    bool filter;
    std::set<QStringList> visited;
    const TKapitelReferenceMap *references = nullptr;

    bool Chapter(const QString &language, const QString &node, const QString &version)
    {
        // A chapter met again in the same walk is either still being climbed, as in a cycle, or
        // was finished without a match, since a match ends the walk at once. Both give false here.
        if (!visited.insert({ language, node, version }).second)
            return false;
        if (cache.IsWhite(language, node, version))
            return true;
        if (cache.IsBlack(language, node, version))
            return false;
        // the rows read before are taken as they are where no filter
        // leaves rows out
        TZubRecords read;
        const TZubRecords *rows = &read;
        const auto known = references ? references->find({ language, node, version })
                                       : TKapitelReferenceMap::const_iterator();
        // references is tested first, because without a map the iterator is a default one that
        // must not be compared.
        if (references && known != references->end()) {
            // Filtering changes the list it is given and the map is shared with other walks, so it
            // works on a copy. Without an active filter the map's rows are used in place.
            if (filter && database.IsFilterActive())
                read = known->second;
            else
                rows = &known->second;
        } else {
            database.ReadKapitelChildren(read, language, node, version);
        }
        FilterIf(database, filter, Kapitel, read);
        for (int i = 0; i < rows->Count(); ++i) {
            if (RowMatches(*rows->GetRecord(i))) {
                // Stored at each level as the recursion returns, so the chapters on the way to the
                // position become white and later walks with this cache stop at the first of them.
                cache.AddWhite(language, node, version);
                return true;
            }
        }
        cache.AddBlack(language, node, version);
        return false;
    }

    bool RowMatches(const TZubRecord &row)
    {
        QStringList entry;
        row.GetValuesOrEmpty(EntryNames, entry, false);
        // An entry position is matched by the row's own key, a node position by the chapter the
        // row refers to. As the rows at hand are those that refer to the chapter being climbed
        // from, a chapter that some row refers to counts as lying under itself.
        if (position.IsEntry()) {
            if (entry
                == QStringList { position.GetSprache(), position.GetKnoten(), position.GetKnVer(),
                    position.GetLfdNr() })
                return true;
        } else {
            QStringList ref;
            row.GetValuesOrEmpty(RefNames, ref, false);
            if (ref
                == QStringList { position.GetSprache(), position.GetKnoten(), position.GetKnVer() })
                return true;
        }
        // For position node 20 and chapter 30 inside it, the row in node 20 that refers to 30 does
        // not match. The walk goes on to chapter 20, whose row in the root refers to 20 and
        // matches.
        const bool rowIsRoot = entry.at(1) == u"0"_s && entry.at(2).isEmpty();
        if (!rowIsRoot)
            return Chapter(entry.at(0), entry.at(1), entry.at(2));
        // A row in the root has no chapter above it to climb to, so the answer is settled here:
        // true when the position is the root of the same language.
        return position.IsRoot() && entry.at(0) == position.GetSprache();
    }

    bool Entry(
        const QString &language, const QString &node, const QString &version, const QString &lfdNr)
    {
        if (position.IsEntry() && position.GetSprache() == language && position.GetKnoten() == node
            && position.GetKnVer() == version && position.GetLfdNr() == lfdNr)
            return true;
        // An entry standing directly in the node is below it. Chapter might not find this, above
        // all for the root: it looks for rows that refer to the node, and none need exist.
        if (position.IsNode() && position.GetSprache() == language && position.GetKnoten() == node
            && position.GetKnVer() == version)
            return true;
        return Chapter(language, node, version);
    }
};

} // namespace

bool IsChapterUnderPosition(TZubDbs &database, const QString &language, const QString &node,
    const QString &version, TBlackWhiteCache3Strings &cache, const TDokuKapitelPosition &position,
    bool filter)
{
    // visited starts empty for each call, while the cache carries results from call to call.
    TUnderWalk walk { database, cache, position, filter, {} };
    return walk.Chapter(language, node, version);
}

bool IsEntryUnderPosition(TZubDbs &database, const QString &language, const QString &node,
    const QString &version, const QString &lfdNr, TBlackWhiteCache3Strings *cache,
    const TDokuKapitelPosition &position, bool filter)
{
    TBlackWhiteCache3Strings own;
    TUnderWalk walk { database, cache ? *cache : own, position, filter, {} };
    return walk.Entry(language, node, version, lfdNr);
}

bool IsDokuUnderPosition(TZubDbs &database, const QString &language, const QString &number,
    const QString &version, TBlackWhiteCache3Strings *cache, const TDokuKapitelPosition &position,
    bool filter)
{
    TDokuScopeRows rows;
    // The DOKU row is read just for a filter that uses that table. Otherwise Exists keeps its
    // default, which does no harm, as the row test is skipped under the same condition.
    if (filter && database.IsFilterActive() && database.GetFilter()->UsesTable(Doku))
        rows.Exists = database.ReadDokuRecord(rows.Doku, language, number, version);
    database.ReadKapitelDocRows(rows.Entries, language, number, version);
    return IsDokuRowsUnderPosition(database, rows, cache, position, filter);
}

bool IsDokuRowsUnderPosition(TZubDbs &database, const TDokuScopeRows &rows,
    TBlackWhiteCache3Strings *cache, const TDokuKapitelPosition &position, bool filter,
    const TKapitelReferenceMap *references)
{
    if (filter && database.IsFilterActive() && database.GetFilter()->UsesTable(Doku)) {
        // A document without a DOKU row is not rejected here; its chapter entries decide.
        if (rows.Exists && !database.GetFilter()->RecordPasses(Doku, rows.Doku))
            return false;
    }
    // the entries the filter hides are left out of a copy
    const TZubRecords *entries = &rows.Entries;
    TZubRecords shown;
    if (filter && database.IsFilterActive()) {
        shown = rows.Entries;
        FilterIf(database, filter, Kapitel, shown);
        entries = &shown;
    }
    TBlackWhiteCache3Strings own;
    // One walk serves all entries, so a chapter climbed in vain for the first entry is not climbed
    // again for the second. One matching entry is enough.
    TUnderWalk walk { database, cache ? *cache : own, position, filter, {}, references };
    for (int i = 0; i < entries->Count(); ++i) {
        QStringList entry;
        entries->GetRecord(i)->GetValuesOrEmpty(EntryNames, entry, false);
        if (walk.Entry(entry.at(0), entry.at(1), entry.at(2), entry.at(3)))
            return true;
    }
    return false;
}

// --- many documents at once -----------------------------------------------------------

void ReadDokuScopeRows(
    TZubDbs &database, const QList<QStringList> &keys, TDokuScopeMap &documents, bool withEntries)
{
    QList<QStringList> fresh;
    for (const QStringList &key : keys) {
        // emplace marks the key as asked, so a document that does not exist keeps an empty record
        // in the map and is not looked for again. A key already in the map is skipped, also one
        // that was read earlier without its entries.
        if (key.size() == 3 && documents.emplace(key, TDokuScopeRows()).second)
            fresh.append(key);
    }
    if (fresh.isEmpty())
        return;
    // the DOKU rows together, each as the read by its key gives it; a key no
    // row answers with exactly its values is read alone
    TZubRecords dokuRows;
    database.ReadRecordsOfKeyList(dokuRows, Doku, DokuKeyNames, fresh, true, FirstRowKeysPerSelect);
    // each row moves to its key once (the keys asked are distinct)
    std::map<QStringList, TZubRecord *> byKey;
    for (int i = 0; i < dokuRows.Count(); ++i) {
        // byKey points into dokuRows, so that list must not change until the rows have been moved
        // out below.
        TZubRecord *row = dokuRows.GetRecord(i);
        byKey.try_emplace(QStringList { row->ValueOrEmpty(u"D_SPRACH"_s),
                              row->ValueOrEmpty(u"D_NR"_s), row->ValueOrEmpty(u"D_VER"_s) },
            row);
    }
    QList<QStringList> existing;
    for (const QStringList &key : std::as_const(fresh)) {
        TDokuScopeRows &rows = documents[key];
        const auto found = byKey.find(key);
        if (found != byKey.end()) {
            rows.Doku = std::move(*found->second);
            rows.Exists = true;
        } else {
            // Reached, for instance, when A1 was asked and the database answered with a row that
            // says a1.
            rows.Exists = database.ReadDokuRecord(rows.Doku, key.at(0), key.at(1), key.at(2));
        }
        if (rows.Exists)
            existing.append(key);
    }
    if (!withEntries || existing.isEmpty())
        return;
    // the chapter entries of the documents together, each to the document
    // its fields name; documents whose keys differ only in case (or that
    // share entries so) have theirs read alone, as the database may compare
    // these fields without case
    const QStringList entryKeyNames { u"K_DSPRACH"_s, u"K_NR"_s, u"K_NRVER"_s };
    TZubRecords entries;
    database.ReadRecordsOfKeyList(entries, u"KAPITEL"_s, entryKeyNames, existing, false);
    std::set<QStringList> alone = SharedFoldedKeys(existing);
    const std::set<QStringList> asked(existing.begin(), existing.end());
    while (entries.Count() > 0) {
        std::unique_ptr<TZubRecord> entry = entries.Extract(0);
        const QStringList key { entry->ValueOrEmpty(u"K_DSPRACH"_s),
            entry->ValueOrEmpty(u"K_NR"_s), entry->ValueOrEmpty(u"K_NRVER"_s) };
        // A row that names a1 when A1 was asked fits no asked key exactly. Its folded key is
        // noted, and the asked documents with that fold are read one by one afterwards.
        if (asked.count(key))
            documents[key].Entries.Add(std::move(entry));
        else
            alone.insert(FoldedKey(key));
    }
    for (const QStringList &key : std::as_const(existing)) {
        if (!alone.count(FoldedKey(key)))
            continue;
        TDokuScopeRows &rows = documents[key];
        // Rows the batch has already assigned are dropped, as the read by key brings the
        // document's entries anew and they would otherwise be there twice.
        rows.Entries.Clear();
        database.ReadKapitelDocRows(rows.Entries, key.at(0), key.at(1), key.at(2));
    }
}

namespace
{

// The KAPITEL fields a joined row brings of an entry and of the entry that
// refers to its node, each entry as one value.
// (what the walk up reads: the entry's key and the node it refers to)
const QStringList JoinedEntryNames { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s,
    u"K_VSPRACH"_s, u"K_VKNOTEN"_s, u"K_VKNVER"_s, u"T_STAMP"_s };
// The index of T_STAMP in JoinedEntryNames. The reader also takes the first three parts as the
// node and the first four as the entry's key, so the order of that list must not change.
constexpr qsizetype JoinedStampPart = 7;
// Between the fields of a joined entry, and between the entry and the one
// that refers to its node (a value that holds one cannot be split again: the
// batch is then read the usual way).
constexpr QChar JoinedSeparator = QChar(0x1f);
constexpr QChar JoinedRefSeparator = QChar(0x1e);
constexpr qsizetype JoinedKeysPerSelect = 2000;
const QString JoinedEntryColumn = u"ZUB_ENTRY"_s;
const QStringList JoinedKeyColumns { u"ZUB_K0"_s, u"ZUB_K1"_s, u"ZUB_K2"_s };

// The entry as one text of its fields; null when the join found none.
QString JoinedEntryExpression(TZubDbsDataBase &driver, const QString &alias)
{
    // Joining texts with a null gives null, so each field is read as an empty text instead, and
    // whether there is an entry at all is told by K_KNOTEN. char(31) is JoinedSeparator, 0x1f.
    QStringList parts;
    for (const QString &name : JoinedEntryNames)
        parts.append(u"coalesce("_s + alias + u'.' + driver.FieldSqlName(name) + u", '')"_s);
    return u"case when "_s + alias + u'.' + driver.FieldSqlName(u"K_KNOTEN"_s)
        + u" is null then null else "_s + parts.join(u" || char(31) || "_s) + u" end"_s;
}

// char(30) is JoinedRefSeparator, 0x1e. The outer coalesce keeps an entry whose node no row refers
// to: its value ends with the separator. Without it the null would swallow the entry as well.
QString JoinedSelectHead(TZubDbsDataBase &driver)
{
    // each row: the document's fields, then its entry and the entry one
    // level up as one value (null without entry)
    return u"select d.*, "_s + JoinedEntryExpression(driver, u"e"_s) + u" || char(30) || coalesce("_s
        + JoinedEntryExpression(driver, u"p"_s) + u", '') as "_s + JoinedEntryColumn
        + u" from (values "_s;
}

// Joins the keys to their documents d, these to their entries e, and these to the entries p that
// refer to the node of e. Each pair of e and p gives a row: a document with two entries, one with
// three referring rows and one with none, gives 3 + 1 = 4 rows, so the reader has to drop repeats.
QString JoinedSelectTail(TZubDbsDataBase &driver)
{
    const auto names = [&driver](const QStringList &fields) {
        QStringList texts;
        for (const QString &field : fields)
            texts.append(driver.FieldSqlName(field));
        return texts;
    };
    const auto joinOn = [](const QString &left, const QStringList &leftFields,
                            const QString &right, const QStringList &rightFields) {
        QStringList terms;
        for (qsizetype i = 0; i < leftFields.size(); ++i)
            terms.append(
                left + u'.' + leftFields.at(i) + u" = "_s + right + u'.' + rightFields.at(i));
        return terms.join(u" and "_s);
    };
    const QStringList doku = names(DokuKeyNames);
    const QString kapitel = driver.TableSqlName(Kapitel);
    return u") k("_s + JoinedKeyColumns.join(u", "_s) + u") inner join "_s
        + driver.TableSqlName(Doku) + u" d on "_s + joinOn(u"d"_s, doku, u"k"_s, JoinedKeyColumns)
        + u" left join "_s + kapitel + u" e on "_s + joinOn(u"e"_s, names(DocNames), u"d"_s, doku)
        + u" left join "_s + kapitel + u" p on "_s
        + joinOn(u"p"_s, names(RefNames), u"e"_s, names(NodeNames));
}

// The fields of a joined entry; empty when there is none, and broken set
// when it cannot be split into its fields.
QStringList SplitJoinedEntry(QStringView value, bool &broken)
{
    if (value.isEmpty())
        return {};
    QStringList parts;
    parts.reserve(JoinedEntryNames.size());
    for (QStringView part : value.tokenize(JoinedSeparator))
        parts.append(part.toString());
    // Empty parts are kept by tokenize, so eight fields give eight parts even when they are empty.
    // A value that holds 0x1f gives nine. broken is set here but not reset, so one such entry
    // marks the whole batch.
    if (parts.size() != JoinedEntryNames.size()) {
        broken = true;
        return {};
    }
    return parts;
}

bool IsCompleteKey(const QStringList &key)
{
    // Number 100 with an empty version is incomplete, so such a document is read on its own.
    return std::none_of(key.begin(), key.end(), [](const QString &part) { return part.isEmpty(); });
}

} // namespace

// On false both maps are untouched and the caller has to read the documents another way. On true
// every new key of three parts is in documents, with Exists telling whether the document was
// found. Entries built from the join hold just the fields of JoinedEntryNames, so no caption
// K_TEXT.
bool ReadDokuScopeRowsJoined(TZubDbs &database, const QList<QStringList> &keys,
    TDokuScopeMap &documents, TKapitelReferenceMap &references)
{
    TZubDbsDataBase &driver = database.GetDriver();
    if (driver.DatabaseKind() != u"H2Database"_s || database.IsFilterActive())
        return false;
    QList<QStringList> fresh;
    std::unordered_set<QStringList, TDokuKeyHash> asked;
    for (const QStringList &key : keys) {
        if (key.size() == 3 && !documents.count(key) && asked.insert(key).second)
            fresh.append(key);
    }
    const QString head = JoinedSelectHead(driver);
    const QString tail = JoinedSelectTail(driver);
    TZubRecord entryTemplate;
    for (const QString &name : JoinedEntryNames)
        entryTemplate.SetValue(name, QString());

    // Everything is gathered first and taken into the maps only when every
    // row could be read so.
    struct TFound {
        TZubRecord Doku;
        bool HasDoku = false;
        std::set<QStringList> EntryKeys;
        TZubRecords Entries;
    };
    std::unordered_map<QStringList, TFound, TDokuKeyHash> found;
    std::map<QStringList, std::set<QStringList>> refKeys;
    std::map<QStringList, TZubRecords> refs;
    const auto entryOf = [&entryTemplate](const QStringList &parts) {
        // Fields are filled by index, so the template has to keep the order of JoinedEntryNames,
        // and parts must have as many texts, which SplitJoinedEntry ensures.
        auto entry = std::make_unique<TZubRecord>(entryTemplate);
        for (int i = 0; i < entry->FieldCount(); ++i)
            entry->GetField(i)->SetValue(parts.at(i));
        return entry;
    };
    bool broken = false;
    for (qsizetype first = 0; first < fresh.size() && !broken; first += JoinedKeysPerSelect) {
        const QList<QStringList> chunk = fresh.mid(first, JoinedKeysPerSelect);
        QStringList rows;
        QStringList names;
        QStringList values;
        for (const QStringList &key : chunk) {
            // The cast gives each parameter a type, which a bare question mark in a list of values
            // lacks.
            rows.append(u"(cast(? as varchar), cast(? as varchar), cast(? as varchar))"_s);
            for (qsizetype i = 0; i < 3; ++i) {
                names.append(JoinedKeyColumns.at(i));
                values.append(driver.ToDbString(key.at(i)));
            }
        }
        const TZubQueryHandle query
            = database.CreateAbfrageSqlString(head + rows.join(u", "_s) + tail, names, values);
        const TZubQueryCloser closer(database, query);
        TZubRecord row;
        int keyField[3] = { -1, -1, -1 };
        int entryField = -1;
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, row);
            // The columns are the same for every row, so their places are looked up once, at the
            // first. A missing column ends the attempt before the maps are touched.
            if (entryField < 0) {
                for (int i = 0; i < 3; ++i)
                    keyField[i] = row.IndexOfField(DokuKeyNames.at(i));
                entryField = row.IndexOfField(JoinedEntryColumn);
                if (entryField < 0 || *std::min_element(keyField, keyField + 3) < 0)
                    return false;
            }
            // a row belongs to the key its document's fields equal exactly;
            // a key whose document differs (a database that compares without
            // case) is read by its key below
            const QStringList dokuKey { row.GetField(keyField[0])->Value(),
                row.GetField(keyField[1])->Value(), row.GetField(keyField[2])->Value() };
            if (!asked.count(dokuKey)) {
                // The cursor has to move before the loop continues, or this row would be read
                // again without end.
                database.AbfrageNext(query);
                continue;
            }
            TFound &document = found[dokuKey];
            // Copied out here because the row itself may be moved into the document just below.
            const QString joined = row.GetField(entryField)->Value();
            if (!document.HasDoku) {
                document.Doku = std::move(row);
                document.Doku.DeleteField(JoinedEntryColumn);
                document.Doku.SetUpdated(false);
                document.HasDoku = true;
            }
            // An empty value is a document without an entry: split is -1, left then gives the
            // whole, empty text, and no entry is added.
            const qsizetype split = joined.indexOf(JoinedRefSeparator);
            if (!joined.isEmpty() && split < 0)
                broken = true;
            const QStringList entry = SplitJoinedEntry(QStringView(joined).left(split), broken);
            // deleted entries are no entries, as for the reads by key
            if (!entry.isEmpty() && entry.at(JoinedStampPart) != TimeStampDeleted) {
                const QStringList entryKey = entry.mid(0, 4);
                // The same entry comes once for each row that refers to its node, so its four key
                // parts decide whether it is new.
                if (document.EntryKeys.insert(entryKey).second)
                    document.Entries.Add(entryOf(entry));
                const QStringList node = entry.mid(0, 3);
                // Creates the list even when no row refers to the node. An empty list in the map
                // tells the walk that nothing lies above, which saves it a read.
                TZubRecords &ofNode = refs[node];
                const QStringList ref = SplitJoinedEntry(QStringView(joined).mid(split + 1), broken);
                // Two entries in one node bring the same referring rows, so refKeys lets each of
                // them in once per node.
                if (!ref.isEmpty() && ref.at(JoinedStampPart) != TimeStampDeleted
                    && refKeys[node].insert(ref.mid(0, 4)).second)
                    ofNode.Add(entryOf(ref));
            }
            database.AbfrageNext(query);
        }
    }
    if (broken)
        return false;
    for (const QStringList &key : std::as_const(fresh)) {
        TDokuScopeRows &rows = documents[key];
        const auto known = found.find(key);
        // a key with an empty field is read by its key: a stored NULL joins
        // otherwise than the read by key compares
        if (IsCompleteKey(key) && known != found.end() && known->second.HasDoku
            && !known->second.Doku.IsDeleted()) {
            rows.Doku = std::move(known->second.Doku);
            rows.Exists = true;
            rows.Entries = std::move(known->second.Entries);
            continue;
        }
        // Also the way for a document the join did not find. If it is missing here too, its record
        // stays in the map with Exists false.
        rows.Exists = database.ReadDokuRecord(rows.Doku, key.at(0), key.at(1), key.at(2));
        if (rows.Exists)
            database.ReadKapitelDocRows(rows.Entries, key.at(0), key.at(1), key.at(2));
    }
    // the entries that refer to a node, for the walk up; a node with an
    // empty field is left to the walk's own read (as above)
    for (auto &[node, rows] : refs) {
        if (IsCompleteKey(node) && !references.count(node))
            references[node] = std::move(rows);
    }
    return true;
}

void ReadKapitelReferences(TZubDbs &database, const QList<QStringList> &nodes,
    const TBlackWhiteCache3Strings *cache, TKapitelReferenceMap &references)
{
    // Climbs level by level, with the nodes of one level asked together instead of one by one.
    QList<QStringList> level = nodes;
    // a level's nodes lead to the next only through rows not read before,
    // so a cycle in the tree ends the loop as well
    while (!level.isEmpty()) {
        QList<QStringList> asked;
        std::set<QStringList> seen;
        for (const QStringList &node : std::as_const(level)) {
            if (node.size() != 3 || references.count(node) || !seen.insert(node).second)
                continue;
            // The walk answers such a chapter from its cache before it looks for rows, so rows
            // read for it would go unused.
            if (cache
                && (cache->IsWhite(node.at(0), node.at(1), node.at(2))
                    || cache->IsBlack(node.at(0), node.at(1), node.at(2))))
                continue;
            asked.append(node);
        }
        level.clear();
        if (asked.isEmpty())
            break;
        TZubRecords rows;
        database.ReadRecordsOfKeyList(rows, Kapitel, RefNames, asked, false);
        // each row to the node its fields name; nodes that differ only in
        // case, or that a row names otherwise, are left to the walk
        std::set<QStringList> alone = SharedFoldedKeys(asked);
        const std::set<QStringList> askedSet(asked.begin(), asked.end());
        std::map<QStringList, TZubRecords> found;
        while (rows.Count() > 0) {
            std::unique_ptr<TZubRecord> row = rows.Extract(0);
            QStringList ref;
            row->GetValuesOrEmpty(RefNames, ref, false);
            if (!askedSet.count(ref)) {
                alone.insert(FoldedKey(ref));
                continue;
            }
            QStringList entry;
            row->GetValuesOrEmpty(NodeNames, entry, false);
            // A row in the root is kept as a referring row but adds nothing to the next level,
            // while a row in node 10 adds node 10.
            if (!(entry.at(1) == u"0"_s && entry.at(2).isEmpty()))
                level.append(entry);
            found[ref].Add(std::move(row));
        }
        for (const QStringList &node : std::as_const(asked)) {
            // found[node] creates an empty list for a node without rows, so that node counts as
            // read too and the walk does not ask the database for it.
            if (!alone.count(FoldedKey(node)))
                references[node] = std::move(found[node]);
        }
    }
}

// --- a start hidden by the filter ------------------------------------------------------

void AdjustPositionToFilter(
    TZubDbs &database, const TDokuKapitelPosition &start, TDokuKapitelPosition &result)
{
    // For a node start result is left as it is, and so it is below when no way wins; the caller
    // has to give it a value beforehand.
    if (!start.IsEntry())
        return;
    TKapitelHierarchie root;
    database.ReadKapitelHierarchie(
        root, start.GetSprache(), true, start.GetKnoten(), start.GetKnVer(), start.GetLfdNr());
    // Every way up yields the depth of its topmost hidden entry (0: none);
    // the smallest wins, the earlier way on a tie.
    int best = -1;
    int bestIndex = -1;
    // The start is depth 1 and the entries above it are its children, so an item without children
    // ends a way. A std::function is used because the lambda calls itself by name.
    const std::function<void(const TKapitelHierarchie &, int, int, int)> walk
        = [&](const TKapitelHierarchie &node, int depth, int topmost, int firstStep) {
              // Overwritten at each hidden entry further up, so the value at the end of a way is
              // the topmost one.
              if (node.Hidden)
                  topmost = depth;
              if (node.Count() == 0) {
                  if (best < 0 || topmost < best) {
                      best = topmost;
                      bestIndex = firstStep;
                  }
                  return;
              }
              // At depth 1 the index tells which parent the way begins with; deeper steps pass it
              // on unchanged.
              for (int i = 0; i < node.Count(); ++i)
                  walk(*node.GetChild(i), depth + 1, topmost, depth == 1 ? i : firstStep);
          };
    walk(root, 1, 0, -1);
    // If the start is hidden, the first way has another hidden entry at depth 3 and the second has
    // none, the ways yield 3 and 1: best is 1 and result becomes the second parent. A best of 0
    // means that some way has no hidden entry, and bestIndex stays -1 when the start has no
    // parent.
    if (best > 0 && bestIndex >= 0) {
        const TKapitelHierarchie &parent = *root.GetChild(bestIndex);
        result.SetEntry(parent.Language, parent.Node, parent.NodeVersion, parent.Place);
    }
}

// --- captions ---------------------------------------------------------------------------

QString GetDokuLinkText(TZubDbs &database, const TZubRecord &link)
{
    // The link's own text wins over the document's title, and the title over the file name. The
    // document is read just when the link has no text.
    const QString text = link.ValueOrEmpty(u"D_TEXT"_s);
    if (!text.isEmpty())
        return text;
    TZubRecord doku;
    if (!database.ReadDokuRecord(doku, link.ValueOrEmpty(u"D_DSPRACH"_s),
            link.ValueOrEmpty(u"D_NR"_s), link.ValueOrEmpty(u"D_VER"_s)))
        return QString();
    const QString title = doku.ValueOrEmpty(u"D_TITEL"_s);
    if (!title.isEmpty())
        return title;
    const QString file = StoredPathToNative(doku.ValueOrEmpty(u"D_FILE"_s));
    // A stored path that ends in plan.pdf gives the translated word followed by [plan.pdf],
    // without its folders.
    return TranslateW(u"!!Datei:"_s) + u" ["_s + QFileInfo(file).fileName() + u']';
}
