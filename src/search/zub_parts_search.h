#pragma once

// The parts search: finds the parts-list rows (KATALOG, with their materials
// in MAT and prices in PREISE) below a root assembly whose values match what
// the user typed into the search fields, and reports each hit as the row's
// key (K_VARI, K_VER, K_LFDNR) through OnFound. It keeps no result list.
//
// DATABASE\Suche\SucheStrategy chooses how: 0 one select over the whole
// catalogue, 1 one select per assembly below the root (from the hierarchy
// cache), 2 a material pre-search through the parts index and then the
// cheapest way, 3 as 2 with the prebuilt assembly index in place of the walk
// while it is valid; any other value searches nothing.
//
// A search runs on the UI thread inside Search and lets the window process
// its events after each row, so a stop button can set Cancelled; a second
// search asked for meanwhile is refused. Every query is closed by a scope
// guard, also when a handler raises.

#include "search/zub_base_search.h"

#include "catalogue/zub_navigation_path.h"

#include <functional>
#include <memory>

class IModuleSearchCache;
class TMatKeys;
class TSqlDbsSelect;
class TZubRecord;
class TZubRecords;

class TZubPartsSearch : public TZubBaseSearch
{
    Q_OBJECT

public:
    using TFoundEvent = std::function<void(TZubPartsSearch &sender, const QString &kVari,
        const QString &kVer, const QString &kLfdnr)>;

    // The row-acceptance bits.
    enum : quint8 {
        raFilter = 1, // the row and its material pass the display filter
        raNoHead = 2, // an assembly's head row is never a hit
        raSubModule = 4, // the row's assembly lies below the root
        raVisible = 8, // ... through rows the display filter shows
    };
    // Materials up to this many are searched one select each.
    static constexpr int MaterialSelectLimit = 100;
    // Below this many assemblies under the root neither the pre-search nor
    // the selectivity test is tried.
    static constexpr int SmallRootLimit = 100;

    explicit TZubPartsSearch(QObject *owner = nullptr);
    ~TZubPartsSearch() override;

    TFoundEvent OnFound;
    // The database language in which multilingual fields are searched.
    QString SearchLanguage;

    void SetDatabase(TZubDbsBase *database) override;
    // The root is the path's last assembly.
    void SetRoot(const TNavigationPath &path);
    const TNavigationPath &Root() const { return m_root; }
    // Resets the hierarchy cache.
    void Reset();

    // Field mode: every given value must match its field (value i belongs to
    // field i). Returns when done or cancelled; false when a search was
    // already running.
    bool Search(const TStuecklistenFelder &fields, const QStringList &values);
    // Text mode: every word must match at least one of the fields;
    // multilingual fields are searched in the language.
    bool SearchText(
        const TStuecklistenFelder &fields, const QStringList &words, const QString &language);

    // Rows examined by the current or last search.
    int RowsRead() const { return m_rowsRead; }
    // Which way the last search went: "sql", "walk", "index", "materials",
    // "none".
    const QString &LastStrategy() const { return m_lastStrategy; }

    // Lets the window process its events during a search (processEvents by
    // default); tests may put in their own.
    std::function<void()> ProcessMessages;

private:
    // Runs the search with the re-entrance guard.
    bool Run(const std::function<void()> &search);
    void Prepare(const TStuecklistenFelder &fields, const QStringList &values, bool textMode);
    int Strategy();
    void BuildRowFields();
    IModuleSearchCache &Cache();
    bool MaterialPreSearch(TMatKeys &keys);

    void SqlSearch();
    void WalkSearch();
    void IndexSearch();
    void SearchByMaterials(const TMatKeys &keys);
    void SearchAssembly(const QString &number, const QString &version);

    void JoinMaterialAndPrices(
        TSqlDbsSelect &select, const TStuecklistenFelder &rowFields, QStringList &joined);
    void BuildSelectBase(TSqlDbsSelect &select, const TStuecklistenFelder &deciding,
        const QStringList *values, const TStuecklistenFelder &rowFields, bool forceKatalog,
        const QString &language, int &textField);
    void AddFieldConditions(TSqlDbsSelect &select, int textField);
    void AddTextConditions(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields);
    void BuildFieldSelect(TSqlDbsSelect &select);
    void BuildTextSelect(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields);
    void BuildAssemblySelect(TSqlDbsSelect &select, const QString &number,
        const QString &version);
    void BuildIndexSelect(TSqlDbsSelect &select);

    void RunAndDeliver(TSqlDbsSelect &select, quint8 flags);
    void DeliverRecords(const TZubRecords &rows, quint8 flags);
    bool AcceptRow(const TZubRecord &row, const TZubRecord &material, quint8 flags);
    void Progress();
    void Pump();

    TNavigationPath m_root;
    std::shared_ptr<IModuleSearchCache> m_cache;
    TStuecklistenFelder m_searchFields;
    QStringList m_searchValues;
    TStuecklistenFelder m_rowFields;
    QStringList m_rowValues;
    QStringList m_words;
    QString m_textLanguage;
    bool m_textMode = false;
    int m_rowsRead = 0;
    bool m_searching = false;
    QString m_lastStrategy;
};
