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
// its events between rows (once a time slice), so a stop button can set
// Cancelled; a second
// search asked for meanwhile is refused. Every query is closed by a scope
// guard, also when a handler raises.

#include "search/zub_base_search.h"

#include "model/zub_navigation_path.h"

#include "foundation/containers/zub_2d_string_array.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class IModuleSearchCache;
class TH2IdleAbfrage;
class TMatKeys;
class TSqlDbsSelect;
class TZubRecord;
class TZubRecords;

class TZubPartsSearch : public TZubBaseSearch
{
    Q_OBJECT

public:
    using TFoundEvent = std::function<void(
        TZubPartsSearch &sender, const QString &kVari, const QString &kVer, const QString &kLfdnr)>;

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
    // The walk searches up to this many assemblies with one select.
    static constexpr int WalkBatchAssemblies = 100;

    explicit TZubPartsSearch(QObject *owner = nullptr);
    ~TZubPartsSearch() override;

    TFoundEvent OnFound;
    // Raised just before OnFound with the hit's KATALOG row and, when the
    // search's own statement carried it, the row's MAT row (else null), each
    // with every field or those CarriedFields names, valued as a keyed read
    // of each would give them, and the texts of
    // CarriedTexts (one each; empty where the statement brought none: no
    // row's table, no text or one whose key differs); the statement reads
    // them beside the hit only while this is set. The records are made for
    // the handler, which may move them away.
    using TFoundRowEvent = std::function<void(TZubPartsSearch &sender, TZubRecord &row,
        TZubRecord *material, const QStringList &texts)>;
    TFoundRowEvent OnFoundRow;
    // A multilingual field of KATALOG or MAT whose text (S_BENENN as stored,
    // in the language, without fallback) the statement carries beside each
    // hit for OnFoundRow.
    struct TCarriedText {
        QString Table;
        QString Field;
        QString Language;
    };
    QList<TCarriedText> CarriedTexts;
    // The fields ("TABLE.FIELD", KATALOG or MAT) that OnFoundRow's records
    // hold beside the keys of the row and of its material and the fields of
    // CarriedTexts; empty: every field of both tables.
    QStringList CarriedFields;
    // Whether a statement that reads the rows alone joins their materials
    // to carry them (one that reads the materials carries them always).
    bool JoinCarriedMaterials = true;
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
    // "indexmaterials", "none".
    const QString &LastStrategy() const { return m_lastStrategy; }

    // One idle step: the hierarchy cache walks on; when it had nothing to do
    // and no search is running (busy false), one warm-up step runs.
    void OnIdle(bool busy);
    // Runs the queries of a search once in idle time, in slices of about
    // 50 ms, so that the database has the pages in its cache before the
    // user searches. Ends for good (until Reset) once a step finds nothing
    // to do.
    void WarmUpStep();
    bool WarmUpDone() const { return m_warmUpDone; }

    // Field mode only: whether a select over the whole catalogue is cheap
    // for these values, because one value that starts without a wildcard
    // leads an index and finds few rows. Prepares the search first.
    bool IsSelective(const TStuecklistenFelder &fields, const QStringList &values);

    // Lets the window process its events during a search (once a time slice
    // by default); tests may put in their own.
    std::function<void()> ProcessMessages;

    // Limits of the selectivity test.
    static constexpr int SelectiveMatchLimit = 1000;
    static constexpr int SelectiveRowLimit = 2000;
    // A warm-up slice and the pause between two event pumps of the
    // index-by-materials path, in milliseconds.
    static constexpr int WarmUpSliceMs = 50;
    static constexpr int PumpIntervalMs = 300;

private:
    friend class TH2IdleAbfrage;

    // Runs the search with the re-entrance guard.
    bool Run(const std::function<void()> &search);
    void Prepare(const TStuecklistenFelder &fields, const QStringList &values, bool textMode);
    int Strategy();
    void BuildRowFields();
    IModuleSearchCache &Cache();
    bool MaterialPreSearch(TMatKeys &keys);
    bool IsSelectivePrepared();
    int CountMatches(const TStuecklistenFeld &field, const QString &value, int limit);
    int CountRows(TSqlDbsSelect &select, int limit);

    void SqlSearch();
    void AnchoredWordSearch();
    void WalkSearch();
    void IndexSearch();
    void SearchByMaterials(const TMatKeys &keys);
    void IndexSearchByMaterials(TMatKeys &keys);
    // The assemblies (number, version) of one select of the walk, in the
    // order they are searched; the case of a number or version counts
    // unless the dictionary describes its field as comparing without case.
    struct TAssemblyBatch {
        std::vector<std::pair<QString, QString>> Keys;
        bool NumberIgnoresCase = false;
        bool VersionIgnoresCase = false;
        // The assembly's place in Keys; -1 when it is none of them.
        int IndexOf(const QString &number, const QString &version) const;
    };
    void SearchAssemblies(const std::vector<std::pair<QString, QString>> &assemblies);

    void JoinMaterialAndPrices(
        TSqlDbsSelect &select, const TStuecklistenFelder &rowFields, QStringList &joined);
    void BuildSelectBase(TSqlDbsSelect &select, const TStuecklistenFelder &deciding,
        const QStringList *values, const TStuecklistenFelder &rowFields, bool forceKatalog,
        const QString &language, int &textField);
    void AddFieldConditions(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields,
        const QStringList &values, int textField);
    // Where the select reads the parts-list rows before their materials
    // (an inner join of MAT on the row's material key) on H2, each condition
    // on the material's key is given to the row's key beside it: the join
    // pairs equal values only, so no row is lost, and H2 passes over the
    // rows of other materials before it looks their materials up.
    void MirrorMaterialKeyConditions(TSqlDbsSelect &select);
    void AddTextConditions(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields,
        const TStuecklistenFelder &searchFields, const QStringList &words);
    void BuildFieldSelect(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields,
        const QStringList &values, const TStuecklistenFelder &deciding);
    void BuildTextSelect(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields,
        const TStuecklistenFelder &searchFields, const QStringList &words);
    // From KATALOG with the row fields' joins and the search's conditions.
    void BuildAssemblyBase(
        TSqlDbsSelect &select, const TStuecklistenFelder &rowFields, const QStringList &values);
    void BuildAssemblySelect(TSqlDbsSelect &select, const QString &number, const QString &version,
        const TStuecklistenFelder &rowFields, const QStringList &values);
    // The rows of several assemblies: their numbers as one "or" group (they
    // lead KATALOG's primary index); rows of other versions of these
    // numbers are left to the caller to pass over.
    void BuildAssembliesSelect(TSqlDbsSelect &select, const TAssemblyBatch &assemblies,
        const TStuecklistenFelder &rowFields, const QStringList &values);
    // From TREEMOD below the root, joined to TREEID and KATALOG; false
    // conditions the rows by the fields, true selects only the row and
    // material keys.
    void BuildIndexBase(TSqlDbsSelect &select, const TStuecklistenFelder &rowFields);
    void BuildIndexSelect(
        TSqlDbsSelect &select, const TStuecklistenFelder &rowFields, const QStringList &values);
    void BuildIndexKeySelect(TSqlDbsSelect &select);
    // MAT.M_TEXTNR in the database language, the one row field of the
    // warm-up queries.
    void WarmUpFields(TStuecklistenFelder &fields);

    // The columns the select carries beside the row fields for OnFoundRow:
    // the fields of KATALOG and of MAT that CarriedFields asks for (read as
    // the from table, by an
    // inner join, or by a left join added for them); Katalog and Mat are -1
    // when the table's row is not carried, else 0. The fields' columns in
    // the select: a column the select reads already serves, the others are
    // added.
    struct TCarried {
        int Katalog = -1;
        QStringList KatalogFields;
        QList<int> KatalogColumns;
        int Mat = -1;
        QStringList MatFields;
        QList<int> MatColumns;
        // a record of each table's carried fields in their order, so that
        // a row's records are made without looking a field up by its name
        TZubRecord KatalogTemplate;
        TZubRecord MatTemplate;
        // per carried text its S_BENENN column (-1: not carried) and its
        // S_TEXTNR column (-1: a join that compares exactly pairs the text
        // with its own number alone, which is not read again)
        QList<int> Texts;
        QList<int> TextNumbers;
        // M_VER's place in MatTemplate when it is not read: the join compares
        // exactly, so a material's version is the row's K_MVER (-1: read)
        int MatVersionFromRow = -1;
    };
    TCarried CarryWholeRows(TSqlDbsSelect &select);
    // Whether the database compares these text fields exactly (the join's
    // pairs are equal texts: case and trailing blanks count).
    bool ComparesExactly(std::initializer_list<std::pair<QString, QString>> fields);
    // The names of the fields CarryWholeRows carries of KATALOG and of MAT,
    // worked out from the dictionary and what is asked for (CarriedFields,
    // CarriedTexts), and again only once one of them changed.
    struct TCarriedNames {
        bool Made = false;
        const void *Dictionary = nullptr;
        QStringList Fields;
        QStringList Texts;
        QStringList Katalog;
        QStringList Mat;
    };
    const TCarriedNames &CarriedNames();
    // Runs the select and delivers its rows; with assemblies, the rows are
    // delivered grouped by the batch's assemblies in their order, and rows
    // of none of them are passed over.
    void RunAndDeliver(
        TSqlDbsSelect &select, quint8 flags, const TAssemblyBatch *assemblies = nullptr);
    // A table's fields among the row fields, as ReadTableFieldsFromRow
    // takes them from a row: a record of them and per field its column.
    struct TTableColumns {
        TZubRecord Shape;
        std::vector<int> Columns;
        int Last = -1;
    };
    static TTableColumns TableColumns(const TStuecklistenFelder &layout, const QString &table);
    // ReadTableFieldsFromRow by the columns; a record that has the fields
    // already keeps them.
    void TakeTableFields(const TZubRecord &all, const QString &table,
        const TTableColumns &columns, TZubRecord &record) const;
    // What DeliverRow reads a row's KATALOG and MAT fields by and into.
    struct TRowReader {
        TTableColumns Katalog;
        TTableColumns Mat;
        TZubRecord Row;
        TZubRecord Material;
    };
    void DeliverRow(
        const TZubRecord &all, const TCarried &carried, quint8 flags, TRowReader &reader);
    void DeliverRecords(const TZubRecords &rows, quint8 flags);
    void Found(const TZubRecord &row);
    bool AcceptRow(const TZubRecord &row, const TZubRecord &material, quint8 flags);
    void Progress();
    void Pump();
    void CloseWarmUpQuery();

    TCarriedNames m_carriedNames;
    // The assembly AcceptRow last placed in the tree and its answer, kept
    // through one delivery (whose rows are tested alike): the rows of one
    // assembly come together, and the tree is asked once for them.
    struct TLastAssembly {
        QString Number;
        QString Version;
        bool Accepted = false;
    };
    std::optional<TLastAssembly> m_lastAssembly;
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
    // the warm-up
    TZubQueryHandle m_warmUpQuery = 0;
    bool m_warmUpDone = false;
    std::unique_ptr<TH2IdleAbfrage> m_idleQueries;
};

// The warm-up queue on H2: every assembly below the root of its search, one
// assembly's query run per step.
class TH2IdleAbfrage : public QObject
{
    Q_OBJECT

public:
    // The owner must be a TZubPartsSearch; any other raises "Owner of
    // TH2IdleAbfrage must be TZubPartsSearch".
    explicit TH2IdleAbfrage(QObject *owner);
    ~TH2IdleAbfrage() override;

    bool IsEmpty() const;
    int Count() const;
    // Opens and at once closes the first queued assembly's query and removes
    // it from the queue.
    void Step();

private:
    TZubPartsSearch *m_search;
    std::unique_ptr<T2DStringArray> m_queue;
};
