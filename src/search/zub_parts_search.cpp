/*
 * Searches the KATALOG rows below a root assembly, by field values or by words, and hands the
 * accepted ones to OnFoundRow and OnFound. Run guards a search, Prepare sets its state, and the
 * configured strategy picks the way: one select over the catalogue, a select per material, a walk
 * over the assemblies of the module cache, or a join over TREEMOD. Rows come back through
 * RunAndDeliver or DeliverRecords, and AcceptRow tests each of them in memory. A database must be
 * set before a search, and the cache follows the database and the root. Events are pumped between
 * rows, so Cancelled can change there and is tested after each pump.
 */
#include "search/zub_parts_search.h"

#include "search/zub_mat_search_index.h"
#include "search/zub_module_search_cache.h"
#include "search/zub_search_query_guard.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_catalogue_names.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_dbs_select.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QSet>

#include <optional>
#include <set>
#include <typeinfo>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

// Tells whether a field's table can be selected beside a KATALOG row. BuildRowFields drops the
// fields of other tables and AddFieldConditions skips them.
bool IsRowTable(const QString &table)
{
    return table == Katalog || table == Mat || table == Preise;
}

} // namespace

TZubPartsSearch::TZubPartsSearch(QObject *owner)
    : TZubBaseSearch(owner)
{
    // Until SetRoot is called, searches run below module "0" with an empty version.
    m_root.AddModule(u"0"_s, QString());
}

TZubPartsSearch::~TZubPartsSearch()
{
    CloseWarmUpQuery();
}

// Setting the same database again changes nothing, so the cache and the warm-up state survive.
// With null the cache stays empty and Cache() raises.
void TZubPartsSearch::SetDatabase(TZubDbsBase *database)
{
    if (database == Database())
        return;
    TZubBaseSearch::SetDatabase(database);
    // The old cache is let go before a new one is asked for, so nothing found in the former
    // database stays in m_cache when the new database is null.
    m_cache.reset();
    if (database)
        GetModuleSearchCache(m_cache, database, m_root.GetLastModule(), m_root.GetLastVersion());
    Reset();
}

// Without a database only the path is stored; SetDatabase later makes the cache from it. Reset
// comes first and so acts on the cache of the former root.
void TZubPartsSearch::SetRoot(const TNavigationPath &path)
{
    Reset();
    m_root.Assign(&path);
    if (Database())
        GetModuleSearchCache(m_cache, Database(), m_root.GetLastModule(), m_root.GetLastVersion());
}

// Forgets what was gathered for the current root and database. The carried names go too, because
// they are kept under a dictionary pointer that belongs to the database's configuration.
void TZubPartsSearch::Reset()
{
    if (m_cache)
        m_cache->Reset();
    CloseWarmUpQuery();
    m_idleQueries.reset();
    m_warmUpDone = false;
    m_carriedNames = TCarriedNames();
}

// Asks for the cache of the current database and root on each call, so a caller needs no earlier
// setup. The reference points into m_cache and must not be kept across SetDatabase or SetRoot.
IModuleSearchCache &TZubPartsSearch::Cache()
{
    if (!Database())
        throw QKException(TranslateW(u"!!Keine Datenbank geöffnet"_s));
    GetModuleSearchCache(m_cache, Database(), m_root.GetLastModule(), m_root.GetLastVersion());
    return *m_cache;
}

// --- a search --------------------------------------------------------------------------

bool TZubPartsSearch::Run(const std::function<void()> &search)
{
    // Events processed during a search may ask for another one.
    if (m_searching)
        return false;
    // The flag is cleared by a destructor, so it also falls when the search raises, as Prepare
    // does without a database. If it stayed set, every later search would be refused. A false
    // result of Run means "refused because one is running", not "nothing found".
    m_searching = true;
    struct TRunning {
        bool &Flag;
        ~TRunning() { Flag = false; }
    } running { m_searching };
    // Each way overwrites this with its own name. "none" remains when the configured strategy is
    // not one of 0 to 3: nothing is searched then, yet Run returns true.
    m_lastStrategy = u"none"_s;
    search();
    return true;
}

// Only the low byte counts: 258 acts as 2, and -1 becomes 255, which no way handles.
int TZubPartsSearch::Strategy()
{
    return Database()->GetConfig().ReadInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 2) & 0xFF;
}

// Strategy 0 is the one select, 1 the walk. 2 and 3 try the materials first and then choose by the
// size of the hierarchy and the values; they differ only in that 3 may use the assembly index when
// it is valid.
bool TZubPartsSearch::Search(const TStuecklistenFelder &fields, const QStringList &values)
{
    return Run([&] {
        // Must run before Strategy(), which reads the database without a test, while Prepare
        // raises a readable error when there is none.
        Prepare(fields, values, false);
        TZubDbsBase &database = *Database();
        const int strategy = Strategy();
        switch (strategy) {
        case 0:
            SqlSearch();
            break;
        case 1:
            WalkSearch();
            break;
        case 2:
        case 3: {
            // False from the pre-search means that materials do not decide this search, so another
            // way is chosen. True with no keys ends in SearchByMaterials, whose loop then runs
            // zero times and delivers nothing.
            TMatKeys keys;
            if (MaterialPreSearch(keys)) {
                // Many materials are read by the one select over the whole
                // catalogue, or through the assembly index below a small
                // root.
                if (keys.Count() <= MaterialSelectLimit)
                    SearchByMaterials(keys);
                else if (strategy == 3 && Cache().IsSmallHierarchy()
                    && database.IsSearchIndexValid())
                    IndexSearchByMaterials(keys);
                else
                    SqlSearch();
            } else if (!Cache().IsSmallHierarchy() || IsSelectivePrepared()) {
                // A large hierarchy would mean very many assemblies to visit, and selective values
                // leave few rows to test, so in both cases the whole catalogue is asked and
                // AcceptRow sorts out the rows outside the root.
                SqlSearch();
            } else if (strategy == 3 && database.IsSearchIndexValid()) {
                IndexSearch();
            } else {
                // The walk needs no index, so it is the fallback for strategy 2 and for 3 while
                // the search index is not valid.
                WalkSearch();
            }
            break;
        }
        default:
            break;
        }
    });
}

// The word search has no material pre-search: below strategies 2 and 3 the size of the hierarchy
// and the index alone choose the way.
bool TZubPartsSearch::SearchText(
    const TStuecklistenFelder &fields, const QStringList &words, const QString &language)
{
    return Run([&] {
        Prepare(fields, QStringList(), true);
        // The words are set after Prepare, since Prepare clears m_words.
        m_words = words;
        m_textLanguage = language;
        const int strategy = Strategy();
        if (strategy == 0) {
            SqlSearch();
        } else if (strategy == 1) {
            WalkSearch();
        } else if (strategy == 2 || strategy == 3) {
            if (!Cache().IsSmallHierarchy())
                SqlSearch();
            else if (strategy == 3 && Database()->IsSearchIndexValid())
                IndexSearch();
            else
                WalkSearch();
        }
    });
}

// Puts all state of one search back to its start. BuildRowFields comes last because it reads the
// search fields and the padded values set here.
void TZubPartsSearch::Prepare(
    const TStuecklistenFelder &fields, const QStringList &values, bool textMode)
{
    if (!Database())
        throw QKException(TranslateW(u"!!Keine Datenbank geöffnet"_s));
    Cancelled = false;
    m_rowsRead = 0;
    // The verdict on the last assembly was made for the former search and must not answer for this
    // one.
    m_lastAssembly.reset();
    m_textMode = textMode;
    m_words.clear();
    m_searchFields.Assign(&fields);
    m_searchValues = values;
    // Gives every search field a value, so that BuildRowFields can index the values by field.
    // Three fields with one value get two empty strings added.
    while (m_searchValues.size() < m_searchFields.Count())
        m_searchValues.append(QString());
    BuildRowFields();
}

// Builds m_rowFields and m_rowValues in step: first the search fields of the row's tables, then
// the fields the delivery needs, then those of the active filter. A field's index here is later
// taken as its column in the select's result, so the order must stay the same until the rows are
// read.
void TZubPartsSearch::BuildRowFields()
{
    m_rowFields.Clear();
    m_rowValues.clear();
    // Fields of other tables cannot be selected with the row: they are left
    // out, so that the row's columns keep the row fields' positions.
    for (int i = 0; i < m_searchFields.Count(); ++i) {
        const TStuecklistenFeld *field = m_searchFields.GetFeld(i);
        if (!IsRowTable(field->GetTableName()))
            continue;
        std::unique_ptr<TStuecklistenFeld> copy = field->Clone();
        copy->UsageKind = 0;
        m_rowFields.Add(std::move(copy));
        m_rowValues.append(m_searchValues.at(i));
    }
    TZubConfig &config = Database()->GetConfig();
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const auto addDescribed = [&](const QString &table, const QString &name) {
        // A field already there is not added twice, for instance when a filter uses a field that
        // is also searched. One the dictionary does not describe is left out, so the select does
        // not name it.
        if (m_rowFields.FindTableFeld(table, name))
            return;
        const TZubDataBaseField *described
            = dictionary ? dictionary->FindField(table, name) : nullptr;
        if (!described)
            return;
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(table + u'.' + name);
        field->MultiLanguage = described->MultiLanguage;
        m_rowFields.Add(std::move(field));
        // The added fields get an empty value, which keeps the two lists equally long and keeps
        // these fields from deciding the tables in BuildSelectBase.
        m_rowValues.append(QString());
    };
    // K_VARI, K_VER and K_LFDNR are what OnFound reports, and the first two also identify the
    // assembly AcceptRow tests. K_SACH and K_SVER name a further assembly whose head row
    // RunAndDeliver announces.
    for (const QString &name : { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s, u"K_SACH"_s, u"K_SVER"_s })
        addDescribed(Katalog, name);
    // The filter is tested in memory by AcceptRow, so the fields it looks at have to be read with
    // each row even when nobody searched for them.
    if (const TZubFilter *filter = Database()->GetFilter()) {
        QStringList filterFields;
        const QStringList tables { Katalog, Mat };
        filter->GetActiveFilterFields(config, filterFields, &tables);
        // Splits at the first dot: "MAT.M_VER" gives the table "MAT" and the field "M_VER".
        for (const QString &tableField : std::as_const(filterFields))
            addDescribed(tableField.section(u'.', 0, 0), tableField.section(u'.', 1));
    }
    // Done after all fields are in, so that the multilingual fields the filter brought get the
    // search language as well.
    for (int i = 0; i < m_rowFields.Count(); ++i) {
        if (m_rowFields.GetFeld(i)->MultiLanguage)
            m_rowFields.GetFeld(i)->Language = SearchLanguage;
    }
}

// For a root with fewer than SmallRootLimit assemblies the pre-search is skipped and false
// returned, which leaves the choice to the other ways. Otherwise keys is filled with the materials
// that fit the search values.
bool TZubPartsSearch::MaterialPreSearch(TMatKeys &keys)
{
    if (Cache().HasFewerThan(SmallRootLimit))
        return false;
    return SearchMatIndex(keys, *Database(), m_searchFields, SearchLanguage, m_searchValues);
}

// --- the ways of searching ----------------------------------------------------------------

void TZubPartsSearch::SqlSearch()
{
    m_lastStrategy = u"sql"_s;
    // Called for its effect: it readies m_cache for the current root, or raises, before any
    // statement is sent.
    Cache();
    Cancelled = false;
    // The select covers the whole catalogue, so raSubModule is needed to drop rows outside the
    // root. The walk and the index leave that flag out because they read only assemblies below it.
    const quint8 all = raFilter | raNoHead | raSubModule | raVisible;
    if (!m_textMode) {
        TSqlDbsSelect select;
        // The row fields serve both as the columns to read and as the fields that decide the
        // tables. AddFieldConditions relies on the two lists being the same here.
        BuildFieldSelect(select, m_rowFields, m_rowValues, m_rowFields);
        RunAndDeliver(select, all);
        return;
    }
    if (Database()->GetDataBaseTyp() == u"H2Database"_s) {
        const quint8 flags = GetWildcardSettings(Database()->GetConfig());
        bool anchored = false;
        // One word is enough to anchor the search: it must not begin with "*" once the wildcard
        // settings are applied. A word that comes out as "M8*" counts, "*M8" does not. An empty
        // word list anchors nothing.
        for (const QString &word : std::as_const(m_words))
            anchored = anchored || !ApplyWildcardSettings(word, flags).startsWith(u'*');
        if (anchored) {
            AnchoredWordSearch();
            return;
        }
    }
    bool katalogField = false;
    for (int i = 0; i < m_searchFields.Count(); ++i) {
        const TStuecklistenFeld *field = m_searchFields.GetFeld(i);
        katalogField = katalogField || (field->GetTableName() == Katalog && !field->MultiLanguage);
    }
    // As soon as one plain KATALOG field is searched, a word may be found in the row itself, so
    // the materials alone cannot decide and rows and materials are searched in one select.
    if (katalogField) {
        TSqlDbsSelect select;
        BuildTextSelect(select, m_rowFields, m_searchFields, m_words);
        RunAndDeliver(select, all);
        return;
    }
    // The words are in material fields only: find the materials, then their
    // rows.
    TStuecklistenFelder keyFields;
    for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_VER"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        keyFields.Add(std::move(field));
    }
    TSqlDbsSelect select;
    BuildTextSelect(select, keyFields, m_searchFields, m_words);
    // The distinct materials in the order they were found. A material met twice would otherwise
    // have its rows delivered twice.
    QList<std::pair<QString, QString>> keys;
    {
        TZubDbsBase &database = *Database();
        const TZubQueryHandle query = database.CreateAbfrageSql(select);
        TSearchQueryGuard guard(database, query);
        TZubRecord row;
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, row);
            // The query moves on before the row is looked at, so that the "continue" for a short
            // row cannot read the same row again forever.
            database.AbfrageNext(query);
            if (row.FieldCount() < 2)
                continue;
            const std::pair<QString, QString> key { row.GetField(0)->Value(),
                row.GetField(1)->Value() };
            if (!keys.contains(key))
                keys.append(key);
        }
    }
    // The rows of all materials are collected first, because DeliverRecords reads the materials of
    // its rows together in one go.
    TZubRecords rows;
    for (const auto &[matnr, mver] : std::as_const(keys)) {
        TZubRecords ofMaterial;
        Database()->ReadRecords(
            ofMaterial, Katalog, { matnr, mver }, { u"K_MATNR"_s, u"K_MVER"_s });
        ofMaterial.MoveAllTo(rows);
    }
    DeliverRecords(rows, all);
}

// Sends one select per material key, with a chance to cancel between them. The search values are
// not set as conditions again: the keys alone decide the rows. A material without KATALOG rows
// gives nothing because of the inner join.
void TZubPartsSearch::SearchByMaterials(const TMatKeys &keys)
{
    m_lastStrategy = u"materials"_s;
    Cache();
    Cancelled = false;
    for (int i = 0; i < keys.Count() && !Cancelled; ++i) {
        TSqlDbsSelect select;
        select.SetFromTable(Mat);
        select.AddKatalogJoin(Mat, Katalog, jtInner);
        AddRowFields(select, *Database(), m_rowFields, nullptr);
        select.Where.AddValueComparison(u"and"_s, Mat, u"M_MATNR"_s, u"="_s, keys.GetKey(i).Matnr);
        select.Where.AddValueComparison(u"and"_s, Mat, u"M_VER"_s, u"="_s, keys.GetKey(i).Mver);
        RunAndDeliver(select, raFilter | raNoHead | raSubModule | raVisible);
    }
}

void TZubPartsSearch::WalkSearch()
{
    m_lastStrategy = u"walk"_s;
    IModuleSearchCache &cache = Cache();
    Cancelled = false;
    // Testing a row's assembly may walk the cache on without reporting what
    // it finds; so at the end every assembly the cache knows is searched
    // that was not searched yet. The assemblies go to the database in
    // batches, each searched once, in the order they came.
    std::set<std::pair<QString, QString>> searched;
    std::vector<std::pair<QString, QString>> pending;
    // Sends the waiting assemblies as one batch. After a cancel they are dropped unsearched, and
    // the list is emptied either way so that none is sent twice.
    const auto flush = [&] {
        if (!pending.empty() && !Cancelled)
            SearchAssemblies(pending);
        pending.clear();
    };
    // The set remembers every pair ever passed, not just the waiting ones. If the batch size were
    // 3 and seven assemblies came, two batches would go out from here and the seventh would wait
    // for the next flush.
    const auto searchOnce = [&](const QString &number, const QString &version) {
        if (!searched.insert({ number, version }).second)
            return;
        pending.emplace_back(number, version);
        if (int(pending.size()) >= WalkBatchAssemblies)
            flush();
    };
    T2DStringArray known;
    // This list is taken before the walk goes on, since the tests on delivered rows may add
    // assemblies to the cache meanwhile. The second list further down brings those in, and
    // searchOnce keeps the two from overlapping.
    cache.GetSubModules(known, false);
    if (!Cancelled) {
        cache.ForEachNewSubModule(
            [&](IModuleSearchCache &, const QString &number, const QString &version, bool &stop) {
                searchOnce(number, version);
                // A cancel arrives while a batch is delivered inside searchOnce, so it is passed
                // on here to end the walk of the cache.
                stop = Cancelled;
            });
    }
    flush();
    for (int row = 0; row < known.RowCount() && !Cancelled; ++row)
        searchOnce(known.GetCell(0, row), known.GetCell(1, row));
    flush();
    if (Cancelled)
        return;
    cache.GetSubModules(known, true);
    for (int row = 0; row < known.RowCount() && !Cancelled; ++row)
        searchOnce(known.GetCell(0, row), known.GetCell(1, row));
    flush();
}

// Finds the batch position of a row's assembly. Number and version each follow their own case
// rule: with only the number ignoring case, "ab1"/"a" matches the key "AB1"/"a" but not "AB1"/"A".
// The first match wins, and -1 makes the caller drop the row.
int TZubPartsSearch::TAssemblyBatch::IndexOf(const QString &number, const QString &version) const
{
    for (size_t i = 0; i < Keys.size(); ++i) {
        if (Keys[i].first.compare(number, NumberIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0
            && Keys[i].second.compare(
                   version, VersionIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive)
                == 0)
            return int(i);
    }
    return -1;
}

// Reads the rows of a batch with one select. The select asks for the numbers only, so the batch
// goes along to RunAndDeliver, which picks out the wanted versions and puts the rows back in batch
// order.
void TZubPartsSearch::SearchAssemblies(const std::vector<std::pair<QString, QString>> &assemblies)
{
    TAssemblyBatch batch;
    batch.Keys = assemblies;
    const IRefZubDataBaseDescription ref = Database()->GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const auto ignoresCase = [&](const QString &field) {
        const TZubDataBaseField *described
            = dictionary ? dictionary->FindField(Katalog, field) : nullptr;
        // A field without a description counts as case-sensitive.
        return described && described->IsCaseInsensitive();
    };
    batch.NumberIgnoresCase = ignoresCase(u"K_VARI"_s);
    batch.VersionIgnoresCase = ignoresCase(u"K_VER"_s);
    TSqlDbsSelect select;
    BuildAssembliesSelect(select, batch, m_rowFields, m_rowValues);
    RunAndDeliver(select, raFilter | raNoHead | raVisible, &batch);
}

// Reads the rows of the assemblies listed under the root's id in TREEMOD. The join already limits
// the rows to those, so raSubModule is not among the flags.
void TZubPartsSearch::IndexSearch()
{
    m_lastStrategy = u"index"_s;
    Cache();
    Cancelled = false;
    TSqlDbsSelect select;
    BuildIndexSelect(select, m_rowFields, m_rowValues);
    RunAndDeliver(select, raFilter | raNoHead | raVisible);
}

// --- the selects ------------------------------------------------------------------------

void TZubPartsSearch::JoinMaterialAndPrices(
    TSqlDbsSelect &select, const TStuecklistenFelder &rowFields, QStringList &joined)
{
    bool needMat = false;
    bool needPrices = false;
    for (int i = 0; i < rowFields.Count(); ++i) {
        const QString table = rowFields.GetFeld(i)->GetTableName();
        // Prices are joined from MAT, so a price column needs the material join too: row fields
        // with a PREISE column alone lead to both joins.
        needMat = needMat || table == Mat || table == Preise;
        needPrices = needPrices || table == Preise;
    }
    // "joined" holds the tables the select already has. A caller that starts from MAT enters it
    // first, and so MAT is not joined a second time.
    if (needMat && !joined.contains(Mat)) {
        select.AddMatJoin(Katalog, Mat, true);
        joined.append(Mat);
    }
    if (needPrices && !joined.contains(Preise)) {
        TZubConfig &config = Database()->GetConfig();
        select.AddPriceJoin(QString(), Mat, Preise, config.GetCurrency(), config.GetPriceCountry());
        joined.append(Preise);
    }
}

// Chooses the from table and joins by the fields that decide. textField returns the index, in the
// deciding list, of the multilingual MAT field whose text is joined from SPRACHE, or -1. Example:
// K_VARI with "A1", a plain MAT field left empty and a multilingual MAT field with a value give
// MAT as from table, SPRACHE and KATALOG joined, and textField 2.
void TZubPartsSearch::BuildSelectBase(TSqlDbsSelect &select, const TStuecklistenFelder &deciding,
    const QStringList *values, const TStuecklistenFelder &rowFields, bool forceKatalog,
    const QString &language, int &textField)
{
    select.Clear();
    textField = -1;
    int multiMat = -1;
    int plainMat = -1;
    bool katalogDecides = false;
    for (int i = 0; i < deciding.Count(); ++i) {
        const TStuecklistenFeld *field = deciding.GetFeld(i);
        // With values, an empty one means the field is not searched and has no say. Without a
        // list, as in the word search, every field decides.
        if (values && values->value(i).isEmpty())
            continue;
        const QString table = field->GetTableName();
        // Only the first field of each MAT kind is remembered; a single language join is made
        // here, for the first multilingual one.
        if (table == Mat && field->MultiLanguage && multiMat < 0)
            multiMat = i;
        else if (table == Mat && !field->MultiLanguage && plainMat < 0)
            plainMat = i;
        else if (table == Katalog && !field->MultiLanguage)
            katalogDecides = true;
    }
    QStringList joined;
    if (multiMat < 0 && plainMat < 0) {
        select.SetFromTable(Katalog);
    } else {
        select.SetFromTable(Mat);
        joined.append(Mat);
        if (multiMat >= 0) {
            const TStuecklistenFeld *field = deciding.GetFeld(multiMat);
            select.AddLanguageJoin(
                Mat, Mat, Sprache, field->GetFieldName(), language, *Database(), false);
            joined.append(Sprache);
            textField = multiMat;
        }
        // Left out when just material columns are wanted, as in the key select of SqlSearch. A
        // join to KATALOG would repeat a material for each row that uses it.
        if (forceKatalog || katalogDecides)
            select.AddKatalogJoin(Mat, Katalog, jtInner);
    }
    JoinMaterialAndPrices(select, rowFields, joined);
}

// Passes the row fields on in their order, those with an empty value included, because
// TableColumns takes a field's index as its column. textField counts in the deciding list of
// BuildSelectBase and is valid here only when that list is rowFields; the assembly and index
// selects pass -1.
void TZubPartsSearch::AddFieldConditions(TSqlDbsSelect &select,
    const TStuecklistenFelder &rowFields, const QStringList &values, int textField)
{
    for (int i = 0; i < rowFields.Count(); ++i) {
        const TStuecklistenFeld &field = *rowFields.GetFeld(i);
        const QString value = values.value(i);
        if (i == textField) {
            select.AddTextField(Sprache, value);
            continue;
        }
        const QString table = field.GetTableName();
        if (IsRowTable(table))
            select.AddSearchField(*Database(), table, field, value);
    }
    // Last, because it copies comparisons that the loop above has put into the where.
    MirrorMaterialKeyConditions(select);
}

// Repeats conditions on the material's key for the row's own key columns, so the database can also
// narrow KATALOG directly. A comparison of M_MATNR with "4711" gains the same comparison of
// K_MATNR.
void TZubPartsSearch::MirrorMaterialKeyConditions(TSqlDbsSelect &select)
{
    TZubDbsBase &database = *Database();
    // H2 compares the keys' texts exactly (or both without case, where the
    // dictionary describes them alike), so a value's test gives the same
    // answer for either key of a row and its material
    if (database.GetDataBaseTyp() != u"H2Database"_s || select.GetFromTable() == Mat)
        return;
    // Only an inner join makes sure that each row read has a material with its key; with another
    // kind of join nothing is mirrored.
    const TSqlJoin *join = select.FindJoin(Mat);
    if (!join || join->JoinTable != Mat || join->JoinType != jtInner)
        return;
    const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    // Both key fields must be described and must treat case alike. Without a dictionary the answer
    // is false and the where stays as it was.
    const auto alike = [&](const QString &rowField, const QString &materialField) {
        const TZubDataBaseField *row = dictionary ? dictionary->FindField(Katalog, rowField) : nullptr;
        const TZubDataBaseField *material
            = dictionary ? dictionary->FindField(Mat, materialField) : nullptr;
        return row && material && row->IsCaseInsensitive() == material->IsCaseInsensitive();
    };
    const std::pair<QString, QString> keys[] = { { u"M_MATNR"_s, u"K_MATNR"_s },
        { u"M_VER"_s, u"K_MVER"_s } };
    // the where's own comparisons, which all must hold: the search's
    // conditions are joined by "and"
    TSqlCondition &where = select.Where;
    std::vector<std::unique_ptr<TSqlSimpleCondition>> mirrored;
    for (int i = 0; i < where.Count(); ++i) {
        // Only plain comparisons of a MAT field with a constant are taken. A nested group fails
        // the cast and is passed over, since a part of an "or" need not hold for the row.
        const auto *comparison = dynamic_cast<const TSqlSimpleCondition *>(where.GetItem(i));
        if (!comparison || !comparison->Left.IsField() || !comparison->Right.IsConstant()
            || comparison->Left.FieldRef.Table.compare(Mat, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto &[materialField, rowField] : keys) {
            if (comparison->Left.FieldRef.Field.compare(materialField, Qt::CaseInsensitive) != 0
                || !alike(rowField, materialField))
                continue;
            // The copy keeps the kind of comparison and the constant and changes only the field on
            // the left.
            auto copy = std::make_unique<TSqlSimpleCondition>(*comparison);
            copy->Left.FieldRef.Table = Katalog;
            copy->Left.FieldRef.Field = rowField;
            mirrored.push_back(std::move(copy));
        }
    }
    // Added after the loop, which therefore runs over the search's own conditions only.
    for (std::unique_ptr<TSqlSimpleCondition> &copy : mirrored)
        where.AddComparison(u"and"_s, std::move(copy));
}

// The row fields become the first columns, then the words are set as conditions over the search
// fields. Both calls work on one copy, so the caller's list stays as it is.
void TZubPartsSearch::AddTextConditions(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields,
    const TStuecklistenFelder &searchFields, const QStringList &words)
{
    TSearchStuecklistenFelder copy;
    copy.CopyFrom(searchFields);
    AddRowFields(select, *Database(), rowFields, &copy);
    AddAnyFieldConditions(select, *Database(), VisObject(), copy, words, m_textLanguage);
}

void TZubPartsSearch::BuildFieldSelect(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields,
    const QStringList &values, const TStuecklistenFelder &deciding)
{
    // The row fields start with the search fields of the row's tables, so
    // they decide the tables with their values.
    int textField = -1;
    // KATALOG is forced in because rows are to be delivered, even when only material fields have a
    // value.
    BuildSelectBase(select, deciding, &values, rowFields, true, SearchLanguage, textField);
    AddFieldConditions(select, rowFields, values, textField);
}

void TZubPartsSearch::BuildTextSelect(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields,
    const TStuecklistenFelder &searchFields, const QStringList &words)
{
    // Row fields of KATALOG need its rows even when only material fields
    // decide (a word searched in one material field for the rows' keys).
    bool katalogRows = false;
    for (int i = 0; i < rowFields.Count(); ++i)
        katalogRows = katalogRows || rowFields.GetFeld(i)->GetTableName() == Katalog;
    // Required by BuildSelectBase but not used afterwards: the word conditions are built over all
    // search fields and not for one text column.
    int textField = -1;
    BuildSelectBase(
        select, searchFields, nullptr, rowFields, katalogRows, m_textLanguage, textField);
    AddTextConditions(select, rowFields, searchFields, words);
}

// The common part of the selects for given assemblies. KATALOG is always the from table and no
// language join is made for a search field, hence the -1 for the text field.
void TZubPartsSearch::BuildAssemblyBase(
    TSqlDbsSelect &select, const TStuecklistenFelder &rowFields, const QStringList &values)
{
    select.Clear();
    select.SetFromTable(Katalog);
    QStringList joined;
    JoinMaterialAndPrices(select, rowFields, joined);
    if (m_textMode)
        AddTextConditions(select, rowFields, m_searchFields, m_words);
    else
        AddFieldConditions(select, rowFields, values, -1);
}

// Asks for exactly one assembly, number and version both in the where, so its rows need no sorting
// by version afterwards.
void TZubPartsSearch::BuildAssemblySelect(TSqlDbsSelect &select, const QString &number,
    const QString &version, const TStuecklistenFelder &rowFields, const QStringList &values)
{
    BuildAssemblyBase(select, rowFields, values);
    select.Where.AddValueComparison(u"and"_s, Katalog, u"K_VARI"_s, u"="_s, number);
    select.Where.AddValueComparison(u"and"_s, Katalog, u"K_VER"_s, u"="_s, version);
}

// Takes the rows of all versions of the batch's numbers. Keys A/1, A/2 and B/1 give "K_VARI = A or
// K_VARI = B", so a row of A/3 is read too and is dropped by IndexOf later. The key list must not
// be empty, which the walk's flush sees to.
void TZubPartsSearch::BuildAssembliesSelect(TSqlDbsSelect &select,
    const TAssemblyBatch &assemblies, const TStuecklistenFelder &rowFields,
    const QStringList &values)
{
    BuildAssemblyBase(select, rowFields, values);
    // H2 reads an "or" group of one field as an index list; a second group
    // of the versions beside it makes H2 2.1 go through the index slowly
    // (hundreds of milliseconds on a large catalogue), so the versions are
    // left to the caller
    QStringList numbers;
    for (const auto &key : assemblies.Keys) {
        if (!numbers.contains(key.first))
            numbers.append(key.first);
    }
    // The numbers form a group of their own, joined by "and". Added one by one to the where, the
    // "or" would loosen the search conditions as well.
    auto group = std::make_unique<TSqlCondition>();
    for (const QString &number : std::as_const(numbers))
        group->AddValueComparison(u"or"_s, Katalog, u"K_VARI"_s, u"="_s, number);
    select.Where.AddCondition(u"and"_s, std::move(group));
}

// Goes from the root's id over TREEMOD.T_CHILD to TREEID and from there by number and version to
// KATALOG. It does not recurse: it sees the children TREEMOD lists under that one parent id.
void TZubPartsSearch::BuildIndexBase(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields)
{
    TZubDbsBase &database = *Database();
    // Stays when TREEID has no row for the root, so the select then asks for the parent "-1".
    QString rootId = u"-1"_s;
    TZubRecord idRow;
    if (database.ReadRecord(idRow, u"TREEID"_s, { m_root.GetLastModule(), m_root.GetLastVersion() },
            { u"T_VARI"_s, u"T_VER"_s }))
        rootId = idRow.ValueOrEmpty(u"T_ID"_s);

    select.Clear();
    select.SetFromTable(u"TREEMOD"_s);
    TSqlCondition toId;
    toId.AddFieldComparison(QString(), u"TREEID"_s, u"T_ID"_s, u"="_s, u"TREEMOD"_s, u"T_CHILD"_s);
    auto idJoin = std::make_unique<TSqlJoin>();
    idJoin->SetJoin(jtInner, u"TREEMOD"_s, u"TREEID"_s, QString(), toId);
    select.Joins.Add(std::move(idJoin));
    TSqlCondition toRows;
    toRows.AddFieldComparison(QString(), Katalog, u"K_VARI"_s, u"="_s, u"TREEID"_s, u"T_VARI"_s);
    toRows.AddFieldComparison(u"and"_s, Katalog, u"K_VER"_s, u"="_s, u"TREEID"_s, u"T_VER"_s);
    auto rowJoin = std::make_unique<TSqlJoin>();
    rowJoin->SetJoin(jtInner, u"TREEID"_s, Katalog, QString(), toRows);
    select.Joins.Add(std::move(rowJoin));
    QStringList joined;
    // Comes after the KATALOG join, since MAT is joined to KATALOG and so needs it in the select.
    JoinMaterialAndPrices(select, rowFields, joined);
    select.Where.AddValueComparison(u"and"_s, u"TREEMOD"_s, u"T_PARENT"_s, u"="_s, rootId);
}

void TZubPartsSearch::BuildIndexSelect(
    TSqlDbsSelect &select, const TStuecklistenFelder &rowFields, const QStringList &values)
{
    BuildIndexBase(select, rowFields);
    // The values are searched as typed, as by the other ways, so that every
    // way finds the same rows.
    if (m_textMode)
        AddTextConditions(select, rowFields, m_searchFields, m_words);
    else
        AddFieldConditions(select, rowFields, values, -1);
}

// With no row fields there is no join to materials or prices: just the key columns of the rows
// below the root are read.
void TZubPartsSearch::BuildIndexKeySelect(TSqlDbsSelect &select)
{
    BuildIndexBase(select, TStuecklistenFelder());
    select.Fields.AddFields(
        Katalog, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s, u"K_MATNR"_s, u"K_MVER"_s });
}

// --- delivering rows --------------------------------------------------------------------

const TZubPartsSearch::TCarriedNames &TZubPartsSearch::CarriedNames()
{
    // Works out which KATALOG and MAT columns are carried with each row, and keeps the result
    // until the dictionary, the wanted fields or the texts change.
    const IRefZubDataBaseDescription ref = Database()->GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    QStringList texts;
    // The language is not part of the comparison, because the column names do not depend on it.
    for (const TCarriedText &text : std::as_const(CarriedTexts))
        texts << text.Table + u'.' + text.Field;
    if (m_carriedNames.Made && m_carriedNames.Dictionary == dictionary
        && m_carriedNames.Fields == CarriedFields && m_carriedNames.Texts == texts)
        return m_carriedNames;
    m_carriedNames = TCarriedNames();
    m_carriedNames.Dictionary = dictionary;
    m_carriedNames.Fields = CarriedFields;
    m_carriedNames.Texts = texts;
    // the fields asked for and those the records are matched and their
    // texts found by, in the dictionary's order and spelling
    QSet<QString> wanted;
    for (const QString &name : std::as_const(CarriedFields))
        wanted.insert(name.toUpper());
    // An empty set means "all fields", so the keys are added only when certain fields were asked
    // for. Adding them regardless would turn "all" into "the keys only".
    if (!wanted.isEmpty()) {
        for (const QString &key : { u"KATALOG.K_VARI"_s, u"KATALOG.K_VER"_s,
                 u"KATALOG.K_LFDNR"_s, u"KATALOG.K_MATNR"_s, u"KATALOG.K_MVER"_s,
                 u"MAT.M_MATNR"_s, u"MAT.M_VER"_s })
            wanted.insert(key);
        for (const TCarriedText &text : std::as_const(CarriedTexts))
            wanted.insert((text.Table + u'.' + text.Field).toUpper());
    }
    const auto fieldsOf = [&](const QString &table) {
        QStringList names;
        const TZubDataBaseTable *described = dictionary ? dictionary->FindTable(table) : nullptr;
        // A table the dictionary does not know gives an empty list. For KATALOG that makes
        // CarryWholeRows carry nothing.
        for (int i = 0; described && i < described->FieldCount(); ++i) {
            const QString name = described->GetField(i)->Name();
            if (wanted.isEmpty() || wanted.contains((table + u'.' + name).toUpper()))
                names.append(name);
        }
        return names;
    };
    m_carriedNames.Katalog = fieldsOf(Katalog);
    m_carriedNames.Mat = fieldsOf(Mat);
    m_carriedNames.Made = true;
    return m_carriedNames;
}

// Widens the select so that one statement also brings the whole row, its material and the asked
// texts for OnFoundRow. New columns go behind the existing ones, which leaves the positions of the
// row fields untouched. The result says at which column each carried field is found.
TZubPartsSearch::TCarried TZubPartsSearch::CarryWholeRows(TSqlDbsSelect &select)
{
    TCarried carried;
    // Nothing is added when nobody takes the rows. Further columns would also change what a
    // distinct select treats as equal, a count has no columns to use, and with all fields selected
    // the positions are not known here.
    if (!OnFoundRow || select.Distinct || select.CountOnly || select.SelectsAllFields())
        return carried;
    const IRefZubDataBaseDescription ref = Database()->GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const TCarriedNames &names = CarriedNames();
    // a table counts when every row of the select has its row: the from
    // table or an inner join under the table's own name
    const auto read = [&](const QString &table) {
        if (select.GetFromTable() == table)
            return !select.FindJoin(table);
        const TSqlJoin *join = select.FindJoin(table);
        return join && join->JoinTable == table && join->JoinType == jtInner;
    };
    if (!read(Katalog))
        return carried;
    carried.KatalogFields = names.Katalog;
    if (carried.KatalogFields.isEmpty())
        return carried;
    // a plain column of the select (no function, no other kind) for the
    // field, or -1
    const auto columnOf = [&](const QString &table, const QString &field) {
        for (int i = 0; i < select.Fields.Count(); ++i) {
            const TSqlField &column = *select.Fields.GetField(i);
            if (typeid(column) == typeid(TSqlField)
                && column.Table.compare(table, Qt::CaseInsensitive) == 0
                && column.Field.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    const auto carry = [&](const QString &table, const QStringList &fields) {
        QList<int> columns;
        for (const QString &field : fields) {
            // A column the select already has is used again; otherwise it is appended. With six
            // columns in the select, a field found at 2 keeps 2 and the first new one gets 6.
            int at = columnOf(table, field);
            if (at < 0) {
                at = select.Fields.Count();
                select.Fields.AddField(table, field);
            }
            columns.append(at);
        }
        return columns;
    };
    const auto templateOf = [](const QStringList &fields) {
        TZubRecord record;
        for (const QString &field : fields)
            record.SetValue(field, QString());
        record.SetUpdated(false);
        return record;
    };
    // Serves as a mark: DeliverRow only tests whether it is 0 or more.
    carried.Katalog = 0;
    carried.KatalogColumns = carry(Katalog, carried.KatalogFields);
    carried.KatalogTemplate = templateOf(carried.KatalogFields);
    // a select of the rows alone gets the materials by a left join: MAT's
    // primary key gives each row one material at most, so no row is lost or
    // repeated, and the grid needs no read of its own for them
    const bool joinable = JoinCarriedMaterials && !read(Mat) && select.GetFromTable() != Mat
        && !select.FindJoin(Mat);
    if (read(Mat) || joinable) {
        carried.MatFields = names.Mat;
        if (!carried.MatFields.isEmpty()) {
            if (joinable)
                select.AddMatJoin(Katalog, Mat, false);
            carried.Mat = 0;
            // the join of our own pairs the row with the material of its
            // key: compared exactly, the material's version is the row's
            // (its number stays a column: a row without material has none)
            const qsizetype version = carried.MatFields.indexOf(u"M_VER"_s);
            QStringList readFields = carried.MatFields;
            if (joinable && version >= 0 && columnOf(Mat, u"M_VER"_s) < 0
                && ComparesExactly({ { Katalog, u"K_MVER"_s }, { Mat, u"M_VER"_s },
                    { Katalog, u"K_MATNR"_s }, { Mat, u"M_MATNR"_s } })) {
                carried.MatVersionFromRow = int(version);
                readFields.removeAt(version);
            }
            // The version was taken out of the columns to read, and -1 is put back at its place so
            // that the columns stay in step with MatFields. Three fields with M_VER in the middle
            // may give 7, -1, 8; DeliverRow fills the gap from K_MVER.
            carried.MatColumns = carry(Mat, readFields);
            if (carried.MatVersionFromRow >= 0)
                carried.MatColumns.insert(carried.MatVersionFromRow, -1);
            carried.MatTemplate = templateOf(carried.MatFields);
        }
    }
    // each text by its own left join on the text's key, so no row is lost
    // or repeated
    for (const TCarriedText &text : std::as_const(CarriedTexts)) {
        const bool rowRead = (text.Table == Katalog && carried.Katalog >= 0)
            || (text.Table == Mat && carried.Mat >= 0);
        const TZubDataBaseField *described
            = dictionary ? dictionary->FindField(text.Table, text.Field) : nullptr;
        // A text that cannot be joined still gets an entry in both lists, because DeliverRow uses
        // one index for these lists and for CarriedTexts.
        if (!rowRead || !described || text.Language.isEmpty()) {
            carried.Texts.append(-1);
            carried.TextNumbers.append(-1);
            continue;
        }
        // Each text needs its own alias, since SPRACHE can be joined several times in one select.
        const QString alias = select.NewAlias(u'S');
        select.AddLanguageJoin(
            text.Table, text.Table, alias, text.Field, text.Language, *Database(), false);
        // compared exactly, the text joined is the one of the number
        if (ComparesExactly({ { text.Table, text.Field }, { u"SPRACHE"_s, u"S_TEXTNR"_s } })) {
            carried.TextNumbers.append(-1);
        } else {
            carried.TextNumbers.append(select.Fields.Count());
            select.Fields.AddField(alias, u"S_TEXTNR"_s);
        }
        carried.Texts.append(select.Fields.Count());
        select.Fields.AddField(alias, u"S_BENENN"_s);
    }
    return carried;
}

// True only when the driver and every listed field compare texts exactly. A false answer is the
// cautious one: the caller then reads one more column and compares it in memory.
bool TZubPartsSearch::ComparesExactly(
    std::initializer_list<std::pair<QString, QString>> fields)
{
    TZubDbsBase &database = *Database();
    try {
        if (!database.GetDriver().ComparesTextExactly())
            return false;
    } catch (const QKException &) {
        return false; // no driver to ask
    }
    for (const auto &[table, field] : fields) {
        quint8 type = 0;
        int size = 0;
        // Starts as true, so a field counts as exact only when GetFieldInfo succeeds and says so.
        bool caseInsensitive = true;
        if (!database.GetFieldInfo(table, field, type, size, caseInsensitive, true)
            || caseInsensitive)
            return false;
    }
    return true;
}

namespace
{

// The carried columns as a record of their names (the template's fields,
// one per name and column, in the names' order).
void TakeCarried(const TZubRecord &all, const QList<int> &columns, const TZubRecord &shape,
    TZubRecord &record)
{
    // Starting from the empty shape clears what an earlier row left. A column of -1, or one beyond
    // the record, therefore stays empty.
    record = shape;
    for (int i = 0; i < shape.FieldCount(); ++i) {
        if (columns.at(i) >= 0 && columns.at(i) < all.FieldCount())
            record.GetField(i)->SetValue(all.GetField(columns.at(i))->Value());
    }
    record.SetUpdated(false);
}

// The carried text from its S_BENENN column when it belongs to the text
// number the row or material holds exactly (its S_TEXTNR column says so,
// or, without one, the join compared exactly); else empty.
QString CarriedTextOf(const TZubRecord &all, int textColumn, int numberColumn,
    const TZubPartsSearch::TCarriedText &text, const TZubRecord &row, const TZubRecord &material)
{
    // A numberColumn of -1 passes this test on purpose: it says that the join already compared
    // exactly and no number column was read.
    if (textColumn < 0 || textColumn >= all.FieldCount() || numberColumn >= all.FieldCount())
        return QString();
    // The text number is compared again in memory. If the row holds "10a" and the join matched the
    // text "10A", the result is empty instead of another text.
    const TZubRecord &owner = text.Table == Katalog ? row : material;
    const QString number = owner.ValueOrEmpty(text.Field);
    if (number.isEmpty() || (numberColumn >= 0 && all.GetField(numberColumn)->Value() != number))
        return QString();
    return all.GetField(textColumn)->Value();
}

} // namespace

// Runs a select and delivers its rows. Its first columns must be m_rowFields in their order,
// because the reader takes the positions from there. Without a batch each row is delivered as it
// is read; with one, all rows are read first and then delivered assembly by assembly.
void TZubPartsSearch::RunAndDeliver(
    TSqlDbsSelect &select, quint8 flags, const TAssemblyBatch *assemblies)
{
    // Gives a waiting cancel its chance before a statement that may take long.
    Pump();
    if (Cancelled)
        return;
    // The kept verdict depends on the flags as well as on the assembly, so it must not pass from
    // one statement to the next.
    m_lastAssembly.reset();
    // Before the query is created, because it adds columns and joins to the select.
    const TCarried carried = CarryWholeRows(select);
    TZubDbsBase &database = *Database();
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    TSearchQueryGuard guard(database, query);
    TRowReader reader { TableColumns(m_rowFields, Katalog), TableColumns(m_rowFields, Mat), {}, {} };
    TZubRecord all;
    if (!assemblies) {
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, all);
            DeliverRow(all, carried, flags, reader);
            Pump();
            if (Cancelled)
                break;
            database.AbfrageNext(query);
        }
        return;
    }
    // The rows of several assemblies: delivered assembly by assembly in the
    // batch's order, each assembly's rows in the order the database gave
    // them, as one select per assembly would give them. A row waits as its
    // values alone (in one flat list) while it has the columns of the first
    // (as every row of one statement has), so that the record read into is
    // kept for the next row; a row of other columns waits whole.
    std::vector<QString> values;
    std::vector<TZubRecord> wholes;
    // per assembly its rows: >= 0 the place of a row's values in values by
    // rows, < 0 the place -1 - n of a whole row in wholes
    std::vector<std::vector<qsizetype>> byAssembly(assemblies->Keys.size());
    TZubRecord shape;
    int width = 0;
    const auto sameColumns = [&shape, &width](const TZubRecord &record) {
        if (record.FieldCount() != width)
            return false;
        for (int f = 0; f < width; ++f) {
            if (record.GetField(f)->Name() != shape.GetField(f)->Name())
                return false;
        }
        return true;
    };
    // the columns of the shape the assembly keys are read from: K_VARI and
    // K_VER as the row's fields take them, K_SACH and K_SVER by name
    const auto katalogColumn = [&reader](const QString &name) {
        const int at = reader.Katalog.Shape.IndexOfField(name);
        return at < 0 ? -1 : reader.Katalog.Columns[size_t(at)];
    };
    int numberColumn = -1;
    int versionColumn = -1;
    int namedColumn = -1;
    int namedVersionColumn = -1;
    const auto valueAt = [](const TZubRecord &record, int column) {
        return column >= 0 && column < record.FieldCount() ? record.GetField(column)->Value()
                                                           : QString();
    };
    std::set<std::pair<QString, QString>> heads;
    std::set<std::pair<QString, QString>> named;
    std::pair<QString, QString> lastHead;
    bool first = true;
    qsizetype waitingRows = 0;
    while (!database.AbfrageEof(query)) {
        database.AbfrageGetRecord(query, all);
        database.AbfrageNext(query);
        // The first row sets the columns the others are compared with. If it is too short for the
        // KATALOG fields, the two key columns stay -1 and every key is read through
        // TakeTableFields instead.
        if (first) {
            shape = all;
            width = shape.FieldCount();
            first = false;
            if (reader.Katalog.Last < width) {
                numberColumn = katalogColumn(u"K_VARI"_s);
                versionColumn = katalogColumn(u"K_VER"_s);
            }
            namedColumn = shape.IndexOfField(u"K_SACH"_s);
            namedVersionColumn = shape.IndexOfField(u"K_SVER"_s);
        }
        const bool same = sameColumns(all);
        QString number;
        QString version;
        QString namedNumber;
        QString namedVersion;
        if (same && numberColumn >= 0 && versionColumn >= 0) {
            number = valueAt(all, numberColumn);
            version = valueAt(all, versionColumn);
        } else {
            TakeTableFields(all, Katalog, reader.Katalog, reader.Row);
            number = reader.Row.ValueOrEmpty(u"K_VARI"_s);
            version = reader.Row.ValueOrEmpty(u"K_VER"_s);
        }
        if (same) {
            namedNumber = valueAt(all, namedColumn);
            namedVersion = valueAt(all, namedVersionColumn);
        } else {
            namedNumber = all.ValueOrEmpty(u"K_SACH"_s);
            namedVersion = all.ValueOrEmpty(u"K_SVER"_s);
        }
        const int at = assemblies->IndexOf(number, version);
        // The select reads all versions of a number, so rows of versions outside the batch are
        // dropped here.
        if (at < 0)
            continue;
        if (same) {
            // Row n occupies the width values from n times width on: with 12 columns the third
            // waiting row, n = 2, begins at 24.
            for (int f = 0; f < width; ++f)
                values.push_back(all.GetField(f)->Value());
            byAssembly[size_t(at)].push_back(waitingRows++);
        } else {
            wholes.push_back(all);
            // Taken after the push, so the first whole row is stored as -1 and the third as -3.
            // The delivery turns them back into the places 0 and 2.
            byAssembly[size_t(at)].push_back(-qsizetype(wholes.size()));
        }
        // the head rows the rows' texts and icons take: of the row's
        // assembly (a statement gives an assembly's rows together: each is
        // inserted once in a row) and of the one it names
        if (heads.empty() || lastHead.first != number || lastHead.second != version) {
            lastHead = { number, version };
            heads.insert(lastHead);
        }
        if (!namedNumber.isEmpty() || !namedVersion.isEmpty())
            named.emplace(std::move(namedNumber), std::move(namedVersion));
    }
    // Told before the first row is delivered, since the head rows are wanted while rows are
    // handled. A database that is not a TZubDbs is simply not told.
    if (auto *catalogue = qobject_cast<TZubDbs *>(&database); catalogue && !heads.empty())
        catalogue->ExpectModuleHeads({ heads.begin(), heads.end() }, { named.begin(), named.end() });
    for (const std::vector<qsizetype> &rows : byAssembly) {
        for (const qsizetype waiting : rows) {
            if (waiting < 0) {
                DeliverRow(wholes[size_t(-waiting - 1)], carried, flags, reader);
            } else {
                const size_t from = size_t(waiting) * size_t(width);
                // Only the values are replaced; the names in shape fit every row kept this way.
                for (int f = 0; f < width; ++f)
                    shape.GetField(f)->SetValue(values[from + size_t(f)]);
                DeliverRow(shape, carried, flags, reader);
            }
            Pump();
            if (Cancelled)
                return;
        }
    }
}

// Works out once per statement where a table's fields stand, so that rows need no search by name.
// For KATALOG and the columns K_VARI, M_MATNR, K_LFDNR, K_VARI the shape is K_VARI, K_LFDNR with
// the columns 3 and 2, and Last is 3.
TZubPartsSearch::TTableColumns TZubPartsSearch::TableColumns(
    const TStuecklistenFelder &layout, const QString &table)
{
    // as ReadTableFieldsFromRow makes the record: a field per name in the
    // order of its first column, valued from its last
    TTableColumns columns;
    // The dot belongs to the prefix, so that a table whose name merely begins with the same
    // letters does not match.
    const QString prefix = table + u'.';
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld *column = layout.GetFeld(i);
        if (!column->Name().startsWith(prefix))
            continue;
        const QString name = FoldFieldName(column->GetFieldName());
        const int at = columns.Shape.IndexOfField(name);
        if (at >= 0) {
            columns.Columns[size_t(at)] = i;
        } else {
            columns.Shape.SetValue(name, QString());
            columns.Columns.push_back(i);
        }
        columns.Last = i;
    }
    return columns;
}

void TZubPartsSearch::TakeTableFields(const TZubRecord &all, const QString &table,
    const TTableColumns &columns, TZubRecord &record) const
{
    // a row without every column of the fields leaves some out
    if (columns.Last >= all.FieldCount()) {
        ReadTableFieldsFromRow(all, table, record, m_rowFields);
        return;
    }
    // The record is used again when it still has the right field names, and then only its values
    // are written. Otherwise it is replaced by the shape.
    bool shaped = record.FieldCount() == columns.Shape.FieldCount();
    for (int f = 0; shaped && f < record.FieldCount(); ++f)
        shaped = record.GetField(f)->Name() == columns.Shape.GetField(f)->Name();
    if (!shaped)
        record = columns.Shape;
    for (int f = 0; f < record.FieldCount(); ++f)
        record.GetField(f)->SetValue(all.GetField(columns.Columns[size_t(f)])->Value());
    record.SetUpdated(false);
}

// Tests one row and reports it. The small records made of the row fields come first, and the whole
// row and material are built only for a row that is accepted.
void TZubPartsSearch::DeliverRow(
    const TZubRecord &all, const TCarried &carried, quint8 flags, TRowReader &reader)
{
    // the records of the row's fields are the reader's, kept from row to row
    TZubRecord &row = reader.Row;
    TZubRecord &material = reader.Material;
    TakeTableFields(all, Katalog, reader.Katalog, row);
    TakeTableFields(all, Mat, reader.Mat, material);
    if (!AcceptRow(row, material, flags))
        return;
    if (carried.Katalog >= 0 && OnFoundRow) {
        TZubRecord wholeRow;
        TZubRecord wholeMaterial;
        TakeCarried(all, carried.KatalogColumns, carried.KatalogTemplate, wholeRow);
        bool withMaterial = carried.Mat >= 0;
        if (withMaterial) {
            TakeCarried(all, carried.MatColumns, carried.MatTemplate, wholeMaterial);
            // The version was not read as a column, so the material gets the row's. For a row
            // without material it is filled too, which is why the number is tested for being
            // empty.
            if (carried.MatVersionFromRow >= 0)
                wholeMaterial.GetField(carried.MatVersionFromRow)
                    ->SetValue(wholeRow.ValueOrEmpty(u"K_MVER"_s));
            // a join that compares without case may have paired the row
            // with a material a keyed read would not find; a row without
            // one has empty columns from a left join
            withMaterial = !wholeMaterial.ValueOrEmpty(u"M_MATNR"_s).isEmpty()
                && wholeMaterial.ValueOrEmpty(u"M_MATNR"_s) == wholeRow.ValueOrEmpty(u"K_MATNR"_s)
                && wholeMaterial.ValueOrEmpty(u"M_VER"_s) == wholeRow.ValueOrEmpty(u"K_MVER"_s);
        }
        QStringList texts;
        for (qsizetype t = 0; t < carried.Texts.size(); ++t) {
            // The positions were laid down by CarryWholeRows, so CarriedTexts must stay unchanged
            // until the last row of the statement is delivered.
            const TCarriedText &text = CarriedTexts.at(t);
            texts.append(text.Table == Mat && !withMaterial
                    ? QString()
                    : CarriedTextOf(all, carried.Texts.at(t), carried.TextNumbers.at(t), text,
                          wholeRow, wholeMaterial));
        }
        // OnFoundRow comes before OnFound for the same row. A null material means that the row has
        // none matching its key exactly.
        OnFoundRow(*this, wholeRow, withMaterial ? &wholeMaterial : nullptr, texts);
    }
    Found(row);
}

// Delivers KATALOG rows that were read whole, without a select of their own. The handler gets an
// empty text list here, while DeliverRow passes one entry for each carried text.
void TZubPartsSearch::DeliverRecords(const TZubRecords &rows, quint8 flags)
{
    Pump();
    if (Cancelled)
        return;
    m_lastAssembly.reset();
    // the rows' materials read together
    const auto materialKey = [](const TZubRecord &row) {
        return QStringList { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) };
    };
    QList<QStringList> keys;
    for (int i = 0; i < rows.Count(); ++i)
        keys.append(materialKey(*rows.GetRecord(i)));
    TZubKeyedRecords materials;
    materials.Read(*Database(), Mat, { u"M_MATNR"_s, u"M_VER"_s }, keys);
    // Stands in for the material of a row without one, so that the filter can still be asked about
    // MAT.
    const TZubRecord none;
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const TZubRecord *found = materials.Find(materialKey(row));
        const TZubRecord &material = found ? *found : none;
        if (AcceptRow(row, material, flags)) {
            if (OnFoundRow) {
                // the handler's own copies: it may move them away
                TZubRecord handed = row;
                std::optional<TZubRecord> handedMaterial;
                if (found)
                    handedMaterial = *found;
                OnFoundRow(*this, handed, handedMaterial ? &*handedMaterial : nullptr,
                    QStringList());
            }
            Found(row);
        }
        Pump();
        if (Cancelled)
            break;
    }
}

void TZubPartsSearch::Found(const TZubRecord &row)
{
    if (OnFound)
        OnFound(*this, row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
            row.ValueOrEmpty(u"K_LFDNR"_s));
}

// Decides whether a row is delivered, with the tests on the record first and the cache last, as
// the cache may have to walk on for an answer. The flags say which tests apply; head rows of
// assemblies go out under raNoHead.
bool TZubPartsSearch::AcceptRow(const TZubRecord &row, const TZubRecord &material, quint8 flags)
{
    // Counts each row that was read, the rejected ones too, so the progress text tells how much
    // was searched and not how much was found.
    ++m_rowsRead;
    Progress();
    if ((flags & raNoHead) && TZubDbs::IsModuleHeadRecord(row))
        return false;
    const TZubFilter *filter = Database()->GetFilter();
    // The material and the row both have to pass an active filter.
    if ((flags & raFilter) && filter && filter->IsActive()
        && (!filter->RecordPasses(Mat, material) || !filter->RecordPasses(Katalog, row)))
        return false;
    const quint8 tests = flags & (raSubModule | raVisible);
    if (!tests)
        return true;
    const QString number = row.ValueOrEmpty(u"K_VARI"_s);
    const QString version = row.ValueOrEmpty(u"K_VER"_s);
    // Rows of one assembly mostly follow each other, so the last verdict is kept. It holds for all
    // of them because the tests below look only at number and version.
    if (m_lastAssembly && m_lastAssembly->Number == number && m_lastAssembly->Version == version)
        return m_lastAssembly->Accepted;
    // Visibility is asked only for an assembly that passed the first test or was not put to it.
    const bool accepted = (!(tests & raSubModule) || Cache().IsSubModule(number, version))
        && (!(tests & raVisible) || Cache().IsVisibleSubModule(number, version));
    m_lastAssembly = TLastAssembly { number, version, accepted };
    return accepted;
}

void TZubPartsSearch::Progress()
{
    // the text is made only for someone who shows it
    if (!OnProgress)
        return;
    const QString text = m_rowsRead == 0
        ? QString()
        : QString::number(m_rowsRead) + u' ' + TranslateW(u"!!Datensätze wurden durchsucht"_s);
    DoProgress(text, -1, -1);
}

// Lets waiting events run, through the handler when one is set. They may set Cancelled, so callers
// test it right afterwards, or ask for another search, which Run then refuses.
void TZubPartsSearch::Pump()
{
    if (ProcessMessages)
        ProcessMessages();
    else
        LetWindowWork();
}

#include "moc_zub_parts_search.cpp"
