// The parts search in idle time: the hierarchy cache walks on, then the
// warm-up runs the queries of a search once, so that the database has the
// pages in its cache before the user searches.

#include "search/zub_parts_search.h"

#include "search/zub_module_search_cache.h"
#include "search/zub_search_query_guard.h"

#include "catalogue/zub_sql_dbs_select.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;

// The busy flag holds back only the warm-up; the cache walk takes its step in either case. The
// warm-up waits until IdleStep leaves done set and no search is running.
void TZubPartsSearch::OnIdle(bool busy)
{
    if (!Database() || !Database()->IsConnected())
        return;
    bool done = true;
    Cache().IdleStep(done);
    if (done && !busy && !m_searching)
        WarmUpStep();
}

void TZubPartsSearch::WarmUpFields(TStuecklistenFelder &fields)
{
    // The list is emptied first and then holds exactly one field, the material text in the
    // database's language. Both warm-up ways build their selects from it.
    fields.Clear();
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"MAT.M_TEXTNR"_s);
    field->MultiLanguage = true;
    field->Language = Database()->GetConfig().GetDataBaseSprache();
    fields.Add(std::move(field));
}

void TZubPartsSearch::CloseWarmUpQuery()
{
    if (m_warmUpQuery == 0)
        return;
    const TZubQueryHandle query = m_warmUpQuery;
    // The member is cleared before the guard is made, so a second call finds 0 and returns.
    // Without a database the handle is simply dropped.
    m_warmUpQuery = 0;
    if (Database()) {
        TSearchQueryGuard guard(*Database(), query);
    }
}

void TZubPartsSearch::WarmUpStep()
{
    if (m_warmUpDone || !Database())
        return;
    // Set up front, so that the plain returns below end the warm-up and later idle calls leave at
    // once. The loops set it back to false while work may be left.
    m_warmUpDone = true;
    IModuleSearchCache &cache = Cache();
    if (!cache.IsComplete() || cache.GetMaxCount() < cache.GetKnownCount())
        return;
    TZubDbsBase &database = *Database();
    const TClockTimeout slice(WarmUpSliceMs);
    if (database.GetDataBaseTyp() == u"H2Database"_s) {
        const int strategy = Strategy();
        // Only strategies 1 to 3 use the queue; with another one nothing runs and the flag stays
        // set.
        if (strategy < 1 || strategy > 3)
            return;
        if (!m_idleQueries)
            m_idleQueries = std::make_unique<TH2IdleAbfrage>(this);
        // Once the queue is worked off the warm-up is over: a new queue
        // would only run the same queries again.
        while (!m_idleQueries->IsEmpty() && !slice.HasExpired()) {
            m_idleQueries->Step();
            m_warmUpDone = false;
        }
        if (m_idleQueries->IsEmpty()) {
            m_idleQueries.reset();
            m_warmUpDone = true;
        }
        return;
    }
    if (database.GetCapabilities() & 4)
        return;
    const QString kind = database.GetDataBaseTyp();
    if (!cache.UsesSearchIndex() || kind == u"MySQLNative"_s || kind == u"ADOMSSQL"_s)
        return;
    if (m_warmUpQuery == 0) {
        TStuecklistenFelder fields;
        WarmUpFields(fields);
        // BuildIndexSelect works on this search object, so text mode is off only during the build
        // and the user's setting is put back after it.
        const bool textMode = m_textMode;
        m_textMode = false;
        TSqlDbsSelect select;
        BuildIndexSelect(select, fields, { QString() });
        m_textMode = textMode;
        m_warmUpQuery = database.CreateAbfrageSql(select);
    }
    try {
        // Rows are stepped over without being read into a record. The query stays open in
        // m_warmUpQuery, so the next idle call goes on where this slice ended.
        while (!database.AbfrageEof(m_warmUpQuery) && !slice.HasExpired()) {
            database.AbfrageNext(m_warmUpQuery);
            m_warmUpDone = false;
        }
    } catch (...) {
        // The failed query must not stay in m_warmUpQuery, or the next step would go on with it.
        CloseWarmUpQuery();
        throw;
    }
    if (database.AbfrageEof(m_warmUpQuery)) {
        CloseWarmUpQuery();
        m_warmUpDone = true;
    }
}

// --- the warm-up queue on H2 ------------------------------------------------------------

namespace
{

TZubPartsSearch *OwningSearch(QObject *owner)
{
    auto *search = qobject_cast<TZubPartsSearch *>(owner);
    if (!search)
        throw QKException(u"Owner of TH2IdleAbfrage must be TZubPartsSearch"_s);
    return search;
}

} // namespace

// The owner is not handed to QObject as parent: the lifetime rests with the unique_ptr
// m_idleQueries of the search. An owner of another type makes OwningSearch throw before the queue
// is filled.
TH2IdleAbfrage::TH2IdleAbfrage(QObject *owner)
    : QObject(nullptr)
    , m_search(OwningSearch(owner))
    , m_queue(std::make_unique<T2DStringArray>())
{
    m_search->Cache().GetSubModules(*m_queue, true);
}

TH2IdleAbfrage::~TH2IdleAbfrage() = default;

bool TH2IdleAbfrage::IsEmpty() const
{
    return m_queue->RowCount() == 0;
}

int TH2IdleAbfrage::Count() const
{
    return m_queue->RowCount();
}

void TH2IdleAbfrage::Step()
{
    if (IsEmpty())
        return;
    const QString number = m_queue->GetCell(0, 0);
    const QString version = m_queue->GetCell(1, 0);
    // The row goes before its query runs, so the queue gets shorter even when the query throws.
    m_queue->DeleteRow(0);
    TStuecklistenFelder fields;
    m_search->WarmUpFields(fields);
    const bool textMode = m_search->m_textMode;
    m_search->m_textMode = false;
    TSqlDbsSelect select;
    m_search->BuildAssemblySelect(select, number, version, fields, { QString() });
    m_search->m_textMode = textMode;
    TZubDbsBase &database = *m_search->Database();
    // Opening the query is all that is done: no row is fetched here, and the guard ends with the
    // method.
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    TSearchQueryGuard guard(database, query);
}
