/*
 * Builds the stored index of the assembly hierarchy: TREEID gives each assembly, a number with a
 * version, an integer id, and TREEMOD holds a row for each pair of an assembly and one that lies
 * anywhere below it, itself included. CreateIndex drives the run: it loads the known ids, reads
 * the links from KATALOG, loads the stored pairs and then walks the tree from assembly "0". Only
 * differences are written, which works because the steps share their maps and run in this order. A
 * cancel is looked for between and within the steps, and the index is marked valid only after a
 * complete run.
 */
#include "search/zub_search_index.h"

#include "search/search_index_logging.h"
#include "search/zub_mat_search_index.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "catalogue/zub_query_closer.h"
#include "catalogue/zub_sql_model.h"
#include "config/zub_config.h"
#include "database/zub_dbs_block_reader.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

const QString TreeId = u"TREEID"_s;
const QString TreeMod = u"TREEMOD"_s;
const QString Katalog = u"KATALOG"_s;

// The tab keeps number and version apart, so "1" with "23" and "12" with "3" give different keys.
// SplitKey cuts at the first tab, so a number must not contain one.
QString MakeKey(const QString &number, const QString &version)
{
    return number + u'\t' + version;
}

// For a key without a tab, left(-1) gives the whole text, so it all becomes the number and the
// version is empty.
void SplitKey(const QString &key, QString &number, QString &version)
{
    const qsizetype tab = key.indexOf(u'\t');
    number = key.left(tab);
    version = tab < 0 ? QString() : key.mid(tab + 1);
}

// "field = '' or field is null": an empty key field, however the database
// stores it.
std::unique_ptr<TSqlCondition> EmptyField(const QString &field)
{
    auto empty = std::make_unique<TSqlCondition>();
    empty->AddValueComparison(QString(), Katalog, field, u"="_s, QString());
    empty->AddIsNull(u"or"_s, Katalog, field);
    return empty;
}

} // namespace

QString GetSearchIndexStateText(TZubDbsBase &database)
{
    // Asked first, so that an index switched off in the configuration is reported as such whatever
    // its stored state.
    if (!IsSearchIndexUsed(database.GetConfig()))
        return TranslateW(u"!!wird nicht verwendet"_s);
    if (database.IsSearchIndexValid())
        return TranslateW(u"!!gültig"_s);
    return TranslateW(u"!!ungültig"_s);
}

bool CreateSearchIndexes(TZubDbsBase &database, bool deleteOld, int mode,
    TSearchIndexProgressEvent progress, TSearchIndexLogEvent log)
{
    const auto logError = [&log](const QString &text) {
        // The log callback may be empty, and calling an empty std::function would throw.
        if (log)
            log(text, 2, 1);
    };
    // The material index is built first and only if it is switched on, by default it is not. If it
    // fails, the search index is not started. The callbacks go in as copies because both creators
    // need them.
    if (database.GetConfig().ReadBool(u"DATABASE\\Creator\\SearchIndexMatIndexActive"_s, false)) {
        TZubMatSearchIndexCreator mat;
        if (!mat.CreateIndex(database, mode, progress, log)) {
            logError(TranslateW(u"!!Teilesuchindex wurde nicht erzeugt"_s));
            return false;
        }
    }
    TZubSearchIndexCreator creator;
    const bool result = creator.CreateIndex(database, deleteOld, progress, log, mode);
    if (!result)
        logError(TranslateW(u"!!Suchindex wurde nicht erzeugt"_s));
    return result;
}

// --- TZubSearchIndexCreator ----------------------------------------------------------

TZubSearchIndexCreator::TZubSearchIndexCreator()
    : TZubSearchIndexBuild(SearchIndexKeys::IndexKey, SearchIndexKeys::IndexIdentifier)
{
}

TZubSearchIndexCreator::~TZubSearchIndexCreator() = default;

// Returns true only if the index was written in full, this run still owned it at the end and the
// state was stored. Exceptions from the build steps are logged and turned into false.
bool TZubSearchIndexCreator::CreateIndex(TZubDbsBase &database, bool deleteOld,
    TSearchIndexProgressEvent progress, TSearchIndexLogEvent log, int mode)
{
    StartBuild(database, std::move(progress), std::move(log));
    if (!CheckDatabaseFields())
        return false;
    bool result = false;
    // ApplyMode can settle the run by itself; its result is then returned as it is, before
    // ownership is taken or a table is touched.
    if (!ApplyMode(mode, result))
        return result;

    bool success = false;
    try {
        TakeOwnership();
        // Once cancelled, this returns false without a log entry, so the remaining steps are
        // passed over one after the other.
        const auto step = [this](const QString &text) {
            if (m_cancelled)
                return false;
            ResetProgress();
            Log(TranslateW(text), 0);
            return true;
        };
        // Must come before the loading: LoadIDs and LoadOldIndex then find empty tables, and all
        // ids and pairs are written as new.
        if (deleteOld && step(u"!!Alter Index wird gelöscht"_s))
            Database().ClearTables({ TreeId, TreeMod });
        // Also clears the state of an earlier run, so it has to come before the steps that fill
        // the maps.
        if (step(u"!!Lade Baugruppen-IDs"_s))
            LoadIDs();
        if (step(u"!!Ermittele Hierarchie"_s))
            ReadHierarchy();
        if (step(u"!!Lade alten Index"_s))
            LoadOldIndex();
        if (!m_cancelled)
            WriteIndex();
        // Ownership is checked after the writing, since another run may have taken over in the
        // meantime; this one must then not mark the index valid.
        if (IsOwner())
            success = !m_cancelled;
        else
            LogOwnershipLost();
    } catch (const std::exception &e) {
        success = false;
        ResetProgress();
        LogError(GetExceptionMessage(e));
    }

    // Runs after success, cancel and error alike, as the maps can be large and are of no use after
    // the run.
    ClearState();
    try {
        if (success) {
            // Written last, when WriteIndex has returned, so a run that breaks off earlier does
            // not leave the index marked valid. If one of these writes throws, the result is false
            // again.
            Database().WriteKeyValue(SearchIndexKeys::IndexKey, SearchIndexKeys::Valid);
            Database().WriteKeyValue(SearchIndexKeys::IndexIdentifier, QString());
            Database().WriteKeyValue(SearchIndexKeys::IndexValidDate, SearchIndexToday());
        } else {
            ClearGuardUnlessTakenOver();
        }
    } catch (const std::exception &e) {
        success = false;
        LogError(GetExceptionMessage(e));
    }
    ResetProgress();
    return success;
}

void TZubSearchIndexCreator::ClearState()
{
    m_keyToId.clear();
    m_idToKey.clear();
    m_staleKeys.clear();
    m_newKeys.clear();
    m_duplicateIds.clear();
    m_children.clear();
    m_pairs.clear();
    m_pairsDone = 0;
}

// TREEID must be able to hold each number and version of KATALOG in full, as a shortened key would
// not be found again on the next run. With K_VARI of size 40 and T_VARI of size 30 the build is
// refused. Both sizes are checked before returning, so both errors show in one run.
bool TZubSearchIndexCreator::CheckDatabaseFields()
{
    const IRefZubDataBaseDescription ref = Database().GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    const TZubDataBaseField *kVari = dictionary->FindField(Katalog, u"K_VARI"_s);
    const TZubDataBaseField *kVer = dictionary->FindField(Katalog, u"K_VER"_s);
    const TZubDataBaseField *tVari = dictionary->FindField(TreeId, u"T_VARI"_s);
    const TZubDataBaseField *tVer = dictionary->FindField(TreeId, u"T_VER"_s);
    if (!kVari || !kVer || !tVari || !tVer) {
        LogError(TranslateW(
            u"!!Fehler in Datenbankkonfiguration: Felder der Tabelle TREEID sind nicht vorhanden"_s));
        return false;
    }
    bool ok = true;
    if (tVari->Size() < kVari->Size()) {
        LogError(TranslateW(u"!!Fehler in Datenbankkonfiguration: Feld TREEID.T_VARI ist zu klein"_s));
        ok = false;
    }
    if (tVer->Size() < kVer->Size()) {
        LogError(TranslateW(u"!!Fehler in Datenbankkonfiguration: Feld TREEID.T_VER ist zu klein"_s));
        ok = false;
    }
    return ok;
}

void TZubSearchIndexCreator::LoadIDs()
{
    ClearState();
    TZubDbsBase &database = Database();
    const TZubQueryHandle query = database.CreateAbfrageSorted(TreeId, { u"T_ID"_s }, 0);
    TZubQueryCloser closer(database, query);
    qint64 rows = 0;
    TZubRecord record;
    while (!database.AbfrageEof(query)) {
        if (ProgressDue())
            ReportRows(rows, false);
        if (m_cancelled)
            break;
        database.AbfrageGetRecord(query, record);
        const QString key
            = MakeKey(record.ValueOrEmpty(u"T_VARI"_s), record.ValueOrEmpty(u"T_VER"_s));
        const int id = record.ValueOrEmpty(u"T_ID"_s).toInt();
        // Each stored key starts as stale; IdOfKey takes it off the list when the hierarchy uses
        // it. What is left in the end is deleted by SaveIDs.
        m_staleKeys.insert(key);
        if (m_keyToId.contains(key)) {
            // The first row read for a key gives its id. Further rows with the same key are only
            // noted, so that SaveIDs can remove them.
            m_duplicateIds.append(id);
        } else {
            m_keyToId.insert(key, id);
            m_idToKey.insert(id, key);
        }
        ++rows;
        database.AbfrageNext(query);
    }
}

int TZubSearchIndexCreator::GetId(const QString &number, const QString &version)
{
    return IdOfKey(MakeKey(number, version));
}

// Gives a key its id and marks it as in use, so calling this is more than a lookup: an unknown key
// gets a new id and is queued for saving.
int TZubSearchIndexCreator::IdOfKey(const QString &key)
{
    const auto known = m_keyToId.constFind(key);
    if (known != m_keyToId.constEnd()) {
        m_staleKeys.erase(key);
        return *known;
    }
    // The start value comes from the key's checksum and lies between 0 and 0x3FFFFFFE, which
    // leaves ample room in an int for counting up. If 500 is taken by another key and 501 is free,
    // the key gets 501. Stored ids that are stale still count as taken.
    int id = int(WideTextCrc(key) % 0x3FFFFFFFu);
    while (m_idToKey.contains(id))
        ++id;
    m_keyToId.insert(key, id);
    m_idToKey.insert(id, key);
    m_newKeys.append(key);
    return id;
}

void TZubSearchIndexCreator::AddLink(const QString &parentNumber, const QString &parentVersion,
    const QString &childNumber, const QString &childVersion)
{
    const int parent = GetId(parentNumber, parentVersion);
    const int child = GetId(childNumber, childVersion);
    // An assembly that contains itself gives no link, but the two calls above have already
    // registered it, so its id is kept.
    if (parent == child)
        return;
    QList<int> &children = m_children[parent];
    // The same child may stand in several rows of an assembly, and ReadHierarchy reads some rows
    // twice; the test makes both harmless.
    if (!children.contains(child))
        children.append(child);
}

void TZubSearchIndexCreator::ReadHierarchy()
{
    TZubDbsBase &database = Database();
    QString start;
    bool first = true;
    int page = m_pageSize;
    qint64 rows = 0;
    TZubRecord record;
    // Reads KATALOG in pages ordered by K_VARI. No state is kept between pages except the assembly
    // number to start from and the page size.
    for (;;) {
        TSqlSelect select;
        select.SetFromTable(Katalog);
        select.Fields.AddFields(Katalog, { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s });
        // Builds "not (K_SACH empty and K_SVER empty)": a row counts as a link as soon as it names
        // a child number or a child version.
        auto bothEmpty = std::make_unique<TSqlCondition>();
        bothEmpty->AddCondition(QString(), EmptyField(u"K_SACH"_s));
        bothEmpty->AddCondition(u"and"_s, EmptyField(u"K_SVER"_s));
        bothEmpty->ToggleNot();
        select.Where.AddCondition(QString(), std::move(bothEmpty));
        // The comparison includes the start itself, because the page before may have ended in the
        // middle of its rows.
        if (!first)
            select.Where.AddValueComparison(u"and"_s, Katalog, u"K_VARI"_s, u">="_s, start);
        select.OrderBy.AddField(Katalog, u"K_VARI"_s, omAscending);
        // The limit lies above the row at which the loop below leaves the page, so reaching the
        // end of the query means that KATALOG has no more rows.
        select.RowLimit = page + 100;

        const TZubQueryHandle query = database.CreateAbfrageSql(select);
        TZubQueryCloser closer(database, query);
        int inQuery = 0;
        bool nextPage = false;
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, record);
            const QString number = record.ValueOrEmpty(u"K_VARI"_s);
            AddLink(number, record.ValueOrEmpty(u"K_VER"_s), record.ValueOrEmpty(u"K_SACH"_s),
                record.ValueOrEmpty(u"K_SVER"_s));
            ++rows;
            ++inQuery;
            if (ProgressDue())
                ReportRows(rows, true);
            if (m_cancelled)
                break;
            if (inQuery >= page - 9) {
                // The next page starts at this row's assembly, whose rows are
                // read again; a page that held only that assembly grows.
                if (!first && number == start)
                    page += m_pageSize;
                start = number;
                nextPage = true;
                break;
            }
            database.AbfrageNext(query);
        }
        if (!nextPage || m_cancelled)
            return;
        first = false;
    }
}

// Loads the stored pairs with mark 0, "in the table, not yet seen in the hierarchy". Walk sets the
// mark to 1, and WriteIndex deletes the pairs that keep 0.
void TZubSearchIndexCreator::LoadOldIndex()
{
    m_pairs.clear();
    TZubDbsBase &database = Database();
    // Ids given by IdOfKey start at 0, so -1 lies below them all.
    int from = -1;
    qint64 rows = 0;
    TZubRecord record;
    for (;;) {
        const TZubQueryHandle query = database.CreateAbfrageRange(
            TreeMod, { u"T_PARENT"_s }, 0, { u"T_PARENT"_s }, { QString::number(from) }, {});
        TZubQueryCloser closer(database, query);
        int inQuery = 0;
        int lastParent = from;
        bool nextQuery = false;
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, record);
            lastParent = record.ValueOrEmpty(u"T_PARENT"_s).toInt();
            m_pairs.emplace(
                std::make_pair(lastParent, record.ValueOrEmpty(u"T_CHILD"_s).toInt()), 0);
            ++rows;
            ++inQuery;
            if (ProgressDue())
                ReportRows(rows, true);
            if (m_cancelled)
                break;
            database.AbfrageNext(query);
            // Once the page size is reached, the next row is looked at before the page ends. If
            // rows up to parent 7 are read and the next has parent 9, the new query starts at 8;
            // if it is 7 again, reading goes on.
            if (inQuery >= m_pageSize && !database.AbfrageEof(query)) {
                // The rows of one parent are never split between queries.
                database.AbfrageGetRecord(query, record);
                if (record.ValueOrEmpty(u"T_PARENT"_s).toInt() > lastParent) {
                    from = lastParent + 1;
                    nextQuery = true;
                    break;
                }
            }
        }
        if (!nextQuery || m_cancelled)
            return;
    }
}

void TZubSearchIndexCreator::WriteIndex()
{
    TZubDbsBase &database = Database();
    // Ids and pairs are changed in one transaction, so an error leaves both tables as they were
    // before this method. The change events are off meanwhile and go back to their former state on
    // both ways out.
    database.StartTransaction();
    const bool events = database.GetChangeEventsEnabled();
    database.SetChangeEventsEnabled(false);
    try {
        Log(TranslateW(u"!!Baugruppen-IDs werden gespeichert"_s), 0);
        SaveIDs();
        if (!m_cancelled) {
            Log(TranslateW(u"!!Index wird gespeichert"_s), 0);
            TInsertCache inserter(database, TreeMod);
            const int root = GetId(u"0"_s, QString());
            QList<int> path;
            Walk(root, path, inserter);
            inserter.Flush();
        }
        // Must not run after a cancelled walk: pairs it had not reached still have mark 0 and
        // would be deleted although they are valid.
        if (!m_cancelled) {
            Log(TranslateW(u"!!Alte Indexdatensätze werden gelöscht"_s), 0);
            const int total = int(m_pairs.size());
            int done = 0;
            for (const auto &[pair, mark] : m_pairs) {
                if (mark != 1)
                    database.DeleteWhere(TreeMod, { u"T_PARENT"_s, u"T_CHILD"_s },
                        { QString::number(pair.first), QString::number(pair.second) });
                ++done;
                if (ProgressDue())
                    ReportProgress(done, total, QString());
                if (m_cancelled)
                    break;
            }
        }
        // A cancelled run commits what it has written as well; CreateIndex does not mark the index
        // valid in that case.
        database.Commit();
    } catch (...) {
        try {
            database.Rollback();
        } catch (const std::exception &e) {
            // A failed rollback is only logged, so that the exception that caused it is the one
            // that reaches CreateIndex.
            qCDebug(lcSearchIndex) << "rollback failed:" << GetExceptionMessage(e);
        }
        database.SetChangeEventsEnabled(events);
        throw;
    }
    database.SetChangeEventsEnabled(events);
}

// Goes down depth first and pairs the node with each assembly on the path above it and with
// itself. For 0 > A > B, B gives (0,B), (A,B) and (B,B), then A gives (0,A) and (A,A), then 0
// gives (0,0). A node used in several places is walked once per path, because its ancestors
// differ.
void TZubSearchIndexCreator::Walk(int node, QList<int> &path, TInsertCache &inserter)
{
    if (ProgressDue())
        ReportRows(m_pairsDone, false);
    // A node already on the path closes a cycle.
    if (m_cancelled || path.contains(node))
        return;
    path.append(node);
    // value() returns an empty list for a node without children and does not add an entry to the
    // map.
    const QList<int> children = m_children.value(node);
    for (const int child : children)
        Walk(child, path, inserter);
    for (const int ancestor : std::as_const(path)) {
        const auto found = m_pairs.find(std::make_pair(ancestor, node));
        // A pair that is not in the map is inserted with mark 1, a stored one only changes its
        // mark. One with mark 1 was met on another path and is left alone, so no row is written
        // twice.
        if (found == m_pairs.end()) {
            TZubRecord record;
            record.SetValue(u"T_PARENT"_s, QString::number(ancestor));
            record.SetValue(u"T_CHILD"_s, QString::number(node));
            inserter.Add(record);
            m_pairs.emplace(std::make_pair(ancestor, node), 1);
            ++m_pairsDone;
        } else if (found->second == 0) {
            found->second = 1;
            ++m_pairsDone;
        }
    }
    // The path is shared by the whole recursion, so each call must take off the node it added.
    path.removeLast();
}

void TZubSearchIndexCreator::SaveIDs()
{
    TZubDbsBase &database = Database();
    const auto report = [this](int done, int total) {
        if (ProgressDue())
            ReportProgress(done, total, QString());
        return !m_cancelled;
    };
    int done = 0;
    const int staleCount = int(m_staleKeys.size());
    // Deletes by number and version, not by id, so duplicate rows of a stale key go with it.
    for (const QString &key : m_staleKeys) {
        QString number;
        QString version;
        SplitKey(key, number, version);
        database.DeleteWhere(TreeId, { u"T_VARI"_s, u"T_VER"_s }, { number, version });
        if (!report(++done, staleCount))
            return;
    }
    done = 0;
    // These ids are not in m_idToKey, so a new key may have been given one of them. Their rows
    // must therefore be gone before the new ones are inserted.
    for (const int id : std::as_const(m_duplicateIds)) {
        database.DeleteWhere(TreeId, { u"T_ID"_s }, { QString::number(id) });
        if (!report(++done, int(m_duplicateIds.size())))
            return;
    }
    done = 0;
    TInsertCache inserter(database, TreeId);
    for (const QString &key : std::as_const(m_newKeys)) {
        const auto id = m_keyToId.constFind(key);
        // IdOfKey enters a new key in the map and the list together, so a missing entry means that
        // the two no longer agree.
        if (id == m_keyToId.constEnd())
            throw QKException(u"Error in TZubSearchIndexCreator.SaveIDs"_s);
        QString number;
        QString version;
        SplitKey(key, number, version);
        TZubRecord record;
        record.SetValue(u"T_ID"_s, QString::number(*id));
        record.SetValue(u"T_VARI"_s, number);
        record.SetValue(u"T_VER"_s, version);
        inserter.Add(record);
        // Leaves the loop instead of the method, so that the rows already handed to the inserter
        // are still flushed after a cancel.
        if (!report(++done, int(m_newKeys.size())))
            break;
    }
    inserter.Flush();
}
