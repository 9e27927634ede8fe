#pragma once

// The data provider of a catalogue print. At the start of the run it walks
// the catalogue structure from a root assembly down through the parts-list
// rows that lead to sub-assemblies and builds the assembly list (the print
// order) and the table of contents (assemblies and the sections listed in
// the contents). During the pass the parts-list section prints one assembly
// after the other; the provider loads each assembly's entries and drawings
// as the parts-list provider does, records the pages on which assemblies
// start and the parts-list rows printed for the keyword index, answers the
// page and chapter functions, and follows pages that are moved or deleted
// later. It also keeps the page-index ranges of the page-index sections.

#include "print/zub_print_entry_path.h"
#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_partslist_provider.h"
#include "print/zub_print_product_family.h"
#include "print/zub_print_spool.h"
#include "print/zub_print_text_pool.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "model/zub_navigation_path.h"

#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QStringList>

#include <array>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

class TPageIndexAfterPrintObject;
class TPrintConfig;
class TPrintPropertySort;
class TPrintPropertyTextDataField;
class TPrintSection;
class TPrintTableObjectCell;

// A whole-catalogue print reads thousands of assemblies through the
// database's Java VM. What the database keeps there is a few MB, but the
// VM's collector lets its heap grow towards the ceiling with the garbage of
// those reads; once the heap is larger than a bound (96 MB), a full
// collection returns the room, so that the print's memory does not grow
// with the catalogue. Without a VM (other databases) nothing happens.
void BoundJavaHeap();
// The same with another bound in bytes; 0 collects whenever there is a VM.
void BoundJavaHeap(qint64 bound);

// The interface language of the node's configuration, in which the texts
// filled in after the pass are resolved; empty outside a configuration.
QString ViewerLanguageOf(TPrintConfigBaseObject &node);

// The cursors a data state of the catalogue provider saves.
class TPrintDataObjectCatalogData
{
public:
    qint32 PageIndexSubPosition = 0;
    qint32 AssemblyCursor = 0;
    qint32 KeywordCursor = 0;
    qint32 ContentsCursor = 0;
    qint32 PageIndexCursor = 0;
    bool operator==(const TPrintDataObjectCatalogData &) const = default;
};

class TPrintDataObjectCatalogDataStateObject : public TPrintDataObjectBaseStkListenDataStateObject
{
public:
    TPrintDataObjectCatalogData Catalog;
    bool IsSameState(const TPrintDataObjectDataStateObject &other) const override;
};

// The rows the keyword index gathers, one per printed parts-list row: a
// table of text cells as T2DStringArray keeps them. A whole catalogue prints
// hundreds of thousands, which are only read again after the pass: the rows
// are written to a temporary spool file as they come, and only the column
// that later changes (the page, column 3) and where each row stands in the
// spool stay in memory (8 bytes a row).
class TPrintKeywordRows
{
public:
    static constexpr int ColumnCount = 9;
    static constexpr int PageColumn = 3;

    TPrintKeywordRows();
    ~TPrintKeywordRows();
    TPrintKeywordRows(const TPrintKeywordRows &) = delete;
    TPrintKeywordRows &operator=(const TPrintKeywordRows &) = delete;

    int RowCount() const { return int(m_rows.size()); }
    QString GetCell(int column, int row) const;
    // All cells of the row, in their columns.
    QStringList GetRow(int row) const;
    void SetCell(int column, int row, const QString &text);
    // Missing values are empty; values beyond the columns are dropped.
    void AddRow(const QStringList &values);
    void DeleteRow(int row);
    // Empties the rows, their memory freed and the spool removed.
    void Clear();

private:
    struct TRow {
        // where the row's record stands in the spool
        quint32 Place = 0;
        // the page when its text is a number as QString::number writes it;
        // NoPage takes the text from the record
        qint32 Page = 0;
    };
    static constexpr qint32 NoPage = std::numeric_limits<qint32>::min();
    // The record's place returned.
    quint32 Write(const QStringList &values);
    QStringList Read(const TRow &row) const;

    // in blocks: a long list grows without copying itself into twice its room
    std::deque<TRow> m_rows;
    std::unique_ptr<TPrintSpool> m_spool;
    // the row read last, as rows are read cell by cell
    mutable qint64 m_readPlace = -1;
    mutable QStringList m_readValues;
};

// The pages the pass records for the assemblies, one row per assembly
// printed or referred to: the assembly's index (column 0), the page (3) and
// whether the page is final ("1") or provisional ("0", column 7), kept as
// numbers. Read and written as the text cells of a T2DStringArray; other
// columns stay empty.
class TPrintAssemblyPages
{
public:
    static constexpr int AssemblyColumn = 0;
    static constexpr int PageColumn = 3;
    static constexpr int StateColumn = 7;

    int RowCount() const { return int(m_rows.size()); }
    // New rows are empty.
    void SetRowCount(int count);
    QString GetCell(int column, int row) const;
    // A text that is no number as QString::number writes it leaves the cell
    // empty (the state takes "0" and "1" only).
    void SetCell(int column, int row, const QString &text);
    void DeleteRow(int row);
    void Clear();

    // The cells as numbers; Empty for an empty cell.
    static constexpr qint32 Empty = std::numeric_limits<qint32>::min();
    qint32 Assembly(int row) const { return m_rows[size_t(row)].Assembly; }
    qint32 Page(int row) const { return m_rows[size_t(row)].Page; }
    // -1 empty, 0 provisional, 1 final.
    qint8 State(int row) const { return m_rows[size_t(row)].State; }

private:
    struct TRow {
        qint32 Assembly = Empty;
        qint32 Page = Empty;
        qint8 State = -1;
    };
    std::vector<TRow> m_rows;
};

// The catalogue rows of the assembly list, held compactly: a whole catalogue
// has tens of thousands, each with every field of KATALOG. A row is written
// to a temporary spool file as it comes (its field names kept once in
// memory for all rows with the same names, its values as texts); it is read
// back, and made a TZubRecord again, where one is asked for.
class TPrintRowStore
{
public:
    TPrintRowStore();
    // On the device (opened for reading and writing, empty) until cleared.
    explicit TPrintRowStore(std::unique_ptr<QIODevice> device);
    ~TPrintRowStore();
    TPrintRowStore(const TPrintRowStore &) = delete;
    TPrintRowStore &operator=(const TPrintRowStore &) = delete;

    // The handle of the stored copy. Raises QKException when the spool
    // cannot be written.
    quint32 Add(const TZubRecord &row);
    // The value of the field (its name folded as TZubRecord folds it), empty
    // where the row has none.
    QString Value(quint32 row, const QString &name) const;
    TZubRecord Record(quint32 row) const;
    // As TZubRecord::SameValues(other, nullptr, true, true): every field both
    // rows hold, but the time stamp, has the same value.
    bool SameValues(quint32 row, const TPrintRowStore &otherStore, quint32 other) const;
    void Clear();
    // Gives back what the store holds beyond its rows, once they are all in.
    void Squeeze();

private:
    struct TLayout {
        QStringList Names;
        QHash<QString, int> Index;
    };
    // A row read back: its layout and values.
    struct TReadRow {
        qint64 Place = -1;
        quint32 Layout = 0;
        QStringList Values;
    };
    quint32 LayoutOf(const TZubRecord &row);
    // The row read back; valid until the next rows are read. Raises
    // QKException when it cannot be read.
    const TReadRow &Read(quint32 row) const;

    std::vector<TLayout> m_layouts;
    QHash<QString, quint32> m_layoutOfNames;
    std::unique_ptr<TPrintSpool> m_spool;
    // the rows read last, as a row is asked for field by field and two rows
    // are compared
    static constexpr size_t KeptRows = 4;
    mutable std::array<TReadRow, KeptRows> m_read;
    mutable size_t m_nextRead = 0;
};

// One assembly of the print.
class TPrintBaugruppenDaten : public std::enable_shared_from_this<TPrintBaugruppenDaten>
{
public:
    // The KATALOG head row and the parent's row that leads here (the head
    // row itself for the root), kept in the store (after the path is set).
    void SetRows(std::shared_ptr<TPrintRowStore> store, const TZubRecord &assembly,
        const TZubRecord &installation);
    // A field of the head row; empty without one.
    QString AssemblyValue(const QString &name) const;
    TZubRecord AssemblyRecord() const;
    TZubRecord InstallationRecord() const;
    // From the root down to and including this assembly.
    TPrintEntryPath Path;
    // "1.3.2"; empty for the root.
    QString Chapter;

    void Assign(const TPrintBaugruppenDaten &other);
    const QString &Module() const { return m_module; }
    const QString &Version() const { return m_version; }
    // The same head row; with strict also the same installation row and path.
    bool IsSame(const TPrintBaugruppenDaten &other, bool strict) const;
    // The other's path is the start of this one's (module and version).
    bool PathStartsWith(const TPrintBaugruppenDaten &other) const;
    // The same rows, path (with its rows) and chapter: one entry serves for
    // both.
    bool IsTwin(const TPrintBaugruppenDaten &other) const;
    // Keeps the rows in that store from now on.
    void MoveRowsTo(const std::shared_ptr<TPrintRowStore> &store);

private:
    std::shared_ptr<TPrintRowStore> m_store;
    quint32 m_assembly = 0;
    quint32 m_installation = 0;
    // K_VARI and K_VER of the head row, asked for all the time
    QString m_module;
    QString m_version;
};

// Entries ordered by module and version, each run of one module in the
// order of the list.
bool ModuleBefore(const TPrintBaugruppenDaten &a, const TPrintBaugruppenDaten &b);

class TPrintBaugruppenDatenList
{
public:
    TPrintBaugruppenDatenList() = default;
    TPrintBaugruppenDatenList(const TPrintBaugruppenDatenList &) = delete;
    TPrintBaugruppenDatenList &operator=(const TPrintBaugruppenDatenList &) = delete;

    int Count() const { return int(m_items.size()); }
    TPrintBaugruppenDaten *Add(std::unique_ptr<TPrintBaugruppenDaten> item);
    // None outside the list.
    TPrintBaugruppenDaten *Get(int index) const;
    // The entry itself, for a list that shares it (the contents); none
    // outside the list.
    std::shared_ptr<const TPrintBaugruppenDaten> Share(int index) const;
    void CopyFrom(const TPrintBaugruppenDatenList &other);
    void Clear() { m_items.clear(); }
    std::vector<std::shared_ptr<TPrintBaugruppenDaten>> &Items() { return m_items; }

private:
    // shared with the contents entries, which only read them: a whole
    // catalogue keeps each assembly's rows once
    std::vector<std::shared_ptr<TPrintBaugruppenDaten>> m_items;
};

// One entry of the table of contents: an assembly or a section.
class TPrintTOCData
{
public:
    // The assembly list's own entry (read only).
    std::shared_ptr<const TPrintBaugruppenDaten> Assembly;
    // Not owned.
    TPrintSection *Section = nullptr;

    bool IsAssembly() const { return Assembly != nullptr; }
    bool IsSection() const { return Section != nullptr; }
    const TPrintBaugruppenDaten *AsAssembly() const { return Assembly.get(); }
    TPrintSection *AsSection() const { return Section; }
};

class TPrintTOCDataList
{
public:
    int Count() const { return int(m_items.size()); }
    TPrintTOCData *Add(std::unique_ptr<TPrintTOCData> item);
    TPrintTOCData *Insert(int index, std::unique_ptr<TPrintTOCData> item);
    TPrintTOCData *Get(int index) const;
    // A contents entry for every assembly of the list, sharing it.
    void AddAssemblies(const TPrintBaugruppenDatenList &list);
    // The chapter of an assembly entry; empty for a section or outside.
    QString GetChapter(int index) const;
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TPrintTOCData>> m_items;
};

// The deferred fill-in of a table cell: the cell (a copy, which fill-ins of
// the same cell may share) printed into its area on its page once the
// fields that wait for the end of the pass are filled in.
class TPrintDataObjectCatalog;

class TAfterPrintObjectCell : public TAfterPrintObject
{
public:
    TAfterPrintObjectCell(
        std::shared_ptr<TPrintConfigBaseObject> cell, const TPrintRect &area, int page);
    ~TAfterPrintObjectCell() override;
    void Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine) override;

    std::shared_ptr<TPrintConfigBaseObject> Cell;
    TPrintRect Area;

protected:
    virtual void FillDeferredFields(
        TPrintDataObjectCatalog &provider, const std::vector<TPrintPropertyTextDataField *> &fields)
        = 0;
};

// The deferred fill-in of a table cell that shows the page or chapter of an
// assembly.
class TAfterPrintObjectBaugruppenPage : public TAfterPrintObjectCell
{
public:
    TAfterPrintObjectBaugruppenPage(
        const TPrintTableObjectCell &cell, int assemblyIndex, const TPrintRect &area, int page);

    qint32 AssemblyIndex = -1;

protected:
    void FillDeferredFields(TPrintDataObjectCatalog &provider,
        const std::vector<TPrintPropertyTextDataField *> &fields) override;
};

class TPrintDataObjectCatalog : public TPrintDataObjectBaseStkListen
{
public:
    TPrintDataObjectCatalog();
    ~TPrintDataObjectCatalog() override;

    // --- run settings (set by the run's caller) --------------------------------------
    QString DrawingLanguage;
    QString RootVersion;
    QString RootModule = QStringLiteral("0");
    // The run's print languages as codes; entry 0 is the current one.
    QStringList Languages;

    // --- state -------------------------------------------------------------------------
    TPrintDataObjectCatalogData CursorData;
    std::unique_ptr<TZubRecord> RootRecord;
    QString RootDrawingFile;
    TPrintBaugruppenDatenList Assemblies;
    TPrintTOCDataList Contents;
    // 0 K_VARI, 1 K_VER, 2 K_LFDNR, 3 page, 4 K_MATNR, 5 K_MVER, 6 own index, 8 assembly.
    TPrintKeywordRows KeywordRows;
    bool KeywordsChanged = false;
    TPrintAssemblyPages AssemblyPages;
    std::unique_ptr<TPrintMatrixData> MatrixData;
    QList<int> PageIndexEnds;
    // the page infos of the range, as they were when the range was set
    std::vector<TPageInfoPlace> PageIndexPages;
    std::unique_ptr<TPageIndexAfterPrintObject> PendingPageIndex;
    qint32 LastPartsListPage = -1;

    // --- the provider's answers --------------------------------------------------------
    TPrintPropertySort *GetEntrySort() override;
    void FillRecordFields(bool fromHigherLevel, const TZubRecord *record,
        const std::vector<TPrintPropertyTextDataField *> &fields) override;
    const TZubRecord *GetRootRecord() override { return RootRecord.get(); }
    const TZubRecord *GetCurrentRecord() override;
    const QStringList *GetPrintLanguages() override { return &Languages; }
    QString GetPrintLanguage() override;
    QString GetLanguageCode(const QString &spec) override;
    QString GetRootDrawingFile() override { return RootDrawingFile; }
    QString GetPluginFieldValue(const QString &table, const QString &field) override;
    QString GetPlaceholderValue(const QString &name, bool measuring) override;
    void GetPathOfRecord(TNavigationPath &path, const TZubRecord *record) override;
    int GetPathOfRecord(TNavigationPath &path, const TZubRecord *record, bool fromContents);
    void StartRun() override;
    void LoadAssembly(const QString &module, const QString &version, bool hasMatrixTable,
        const QString &drawingLanguage) override;
    int GetCurrentIndex() override { return CursorData.AssemblyCursor; }
    void NoteAssemblyPage(int index, int page, bool final) override;
    void SortChanged() override { KeywordsChanged = true; }
    void DeletePages(int first, int last, bool keepPageInfos, TQKVPEngine *engine) override;
    void MovePage(int from, int to, TQKVPEngine *engine) override;
    void AfterPass(TPrintConfigBaseObject *layout, TQKVPEngine *engine) override;
    std::unique_ptr<TPrintDataObjectDataStateObject> NewDataState() override;
    void SaveDataState(TPrintDataObjectDataStateObject &state) override;
    void RestoreDataState(const TPrintDataObjectDataStateObject &state) override;

    // --- the layout ---------------------------------------------------------------------
    // The catalogue layout the provider is linked to; none for another root.
    TPrintConfig *CatalogLayout() const;

    // --- assemblies -----------------------------------------------------------------------
    void BuildAssemblyList();
    void NextAssembly();
    bool AssembliesDone() const { return CursorData.AssemblyCursor >= Assemblies.Count(); }
    QString GetCurrentModule() const;
    QString GetCurrentVersion() const;
    QString GetCurrentEbene() const;
    TPrintBaugruppenDaten *GetCurrentAssembly() const;
    // The entry's head row as a record, made from the compact entry and kept
    // for the last few entries asked: the pointer stays valid while the
    // fields of that entry are filled in.
    const TZubRecord *AssemblyRecordOf(const TPrintBaugruppenDaten &entry) const;
    // The first match at or after from, else the last match before, else -1.
    int FindAssembly(const QString &module, const QString &version, int from) const;
    bool HasMatrixTable(const QString &ebene);

    // --- the module filter ------------------------------------------------------------------
    bool IsModuleShown(const QString &module, const QString &version, bool forDirectory,
        bool forChildren, const QString &ebene);
    bool HasShownChildren(const QString &module, const QString &version);
    bool UsesSubModulesForPageNo(
        const QString &module, const QString &version, const QString &ebene);
    bool IsEntryPrintable(const TPrintBaugruppenDaten &entry, bool forDirectory);

    // --- contents ---------------------------------------------------------------------------
    bool ContentsDone() const { return CursorData.ContentsCursor >= Contents.Count(); }
    int GetContentsCursor() const { return CursorData.ContentsCursor; }
    void SetContentsCursor(int index) { CursorData.ContentsCursor = index; }
    void NextContentsEntry();
    void SkipContentsEntries();
    TPrintTOCData *GetCurrentContentsEntry() const
    {
        return Contents.Get(CursorData.ContentsCursor);
    }
    TPrintTOCData *GetContentsEntry(int index) const { return Contents.Get(index); }
    int ContentsIndexOfAssembly(int assembly) const;
    int AssemblyIndexOfContents(int contents) const;
    int GetEntryCount(bool fromContents) const;
    const TPrintBaugruppenDaten *GetEntry(int index, bool fromContents) const;
    int GetPathLength(int index, bool fromContents) const;

    // --- pages, chapters, keywords -----------------------------------------------------------
    int GetAssemblyPage(int index) const;
    QString GetAssemblyPageText(int index) const;
    QString GetAssemblyAllPagesText(int index) const;
    QString GetAssemblyChapter(int index) const;
    int GetAssemblyOfPage(int page) const;
    QString GetChapterOfPage(int page) const;
    void FillContentsFunctions(
        const std::vector<TPrintPropertyTextDataField *> &fields, int contents);
    QString GetContentsPageText(int contents) const;
    QString GetContentsAllPagesText(int contents) const;
    void AddKeywordRow(const TZubRecord &row, int assemblyIndex);
    void ReReadKeywordRows();

    // --- page index ---------------------------------------------------------------------------
    bool BeginPageIndex();
    void EndPageIndex();
    void SetPageIndexRange(int last, int first, bool following);
    void CopyPageInfos(int from, int to);
    // The info at the cursor (valid until the next call); none past the range.
    const TPrintPageInfo *GetCurrentPageInfo() const;
    // The record of the info at the cursor; -1 past the range.
    qint64 GetCurrentPageInfoRecord() const;
    int GetCurrentIndexedPage() const;
    bool GetPageInfoOfPage(int page, TPrintPageInfo &info) const;
    void SetPendingPageIndex(std::unique_ptr<TPageIndexAfterPrintObject> object);
    // Frees what only the pass needs once the pages are made: the assembly
    // list with its rows, the contents (the engine's bookmarks then stand for
    // no entry), the keyword rows, the recorded pages and page infos. The
    // pages, the drawings they show and the messages stay.
    void ReleasePassData(TQKVPEngine *engine);

    // The root's first drawing into a temporary file of the run.
    void PrepareRootDrawing();

private:
    void WalkModule(TPrintBaugruppenDatenList &target, const QString &module,
        const QString &version, bool repeat, QList<int> &chapters, TPrintPropertySort *sort,
        const TPrintEntryPath &parent, const TZubRecord *installation);
    void SortAssemblyList(TPrintBaugruppenDatenList &list, TPrintPropertySort *sort);
    // Each entry of the list that has a twin in the assembly list becomes
    // that twin; the others move their rows to the assembly list's store.
    void ShareAssemblyEntries(TPrintBaugruppenDatenList &list);
    void AddSectionEntries();
    void SkipAssemblies();
    void BuildMatrix();
    bool ModuleMatches(const class TPrintPropertyModuleFilterListElement &rule,
        const QString &module, const QString &version, const QString &ebene);
    bool HasDrawing(const QString &module, const QString &version);
    bool HasPartsListRow(const QString &module, const QString &version);
    QString ModuleEbene(const QString &module, const QString &version);
    bool HasShownChildrenIn(const QString &module, const QString &version, QSet<QString> &visited);
    int LastPageRow(int index) const;

    // the levels of the modules asked for last, up to KeptEbenen
    static constexpr qsizetype KeptEbenen = 2048;
    QHash<QString, QString> m_ebeneCache;

    // the rows of the assembly lists, shared by their entries
    std::shared_ptr<TPrintRowStore> m_rowStore = std::make_shared<TPrintRowStore>();
    // the head rows made records last, the one asked last first
    // (an entry freed since does not count: its address may be another's)
    struct TRecordOfEntry {
        const TPrintBaugruppenDaten *Entry = nullptr;
        std::weak_ptr<const TPrintBaugruppenDaten> Alive;
        std::unique_ptr<TZubRecord> Record;
    };
    mutable std::vector<TRecordOfEntry> m_records;
    // the info GetCurrentPageInfo read last
    mutable TPrintPageInfo m_currentPageInfo;
    static constexpr size_t KeptRecords = 8;
    // The entry whose record this is, of those kept; none for another.
    const TPrintBaugruppenDaten *EntryOfRecord(const TZubRecord *record) const;

    std::vector<int> &IndexMemo(bool ofContents) const;
    int FindContentsOfAssembly(const TPrintBaugruppenDaten &entry) const;
    int FindAssemblyOfContents(const TPrintBaugruppenDaten &entry) const;

    // the contents entry of each assembly and back, found when first asked
    // (-2: not yet); for lists of the counts noted
    mutable std::vector<int> m_contentsOfAssembly;
    mutable std::vector<int> m_assemblyOfContents;
    mutable int m_memoAssemblies = -1;
    mutable int m_memoContents = -1;
    // the contents entries of assemblies and the assemblies, ordered by
    // module and version, each module's in the order of their list
    mutable std::vector<int> m_contentsByModule;
    mutable std::vector<int> m_assembliesByModule;

    // the assembly of the page asked last, while the recorded pages stay as
    // they are (the generation counts their changes)
    int FindAssemblyOfPage(int page) const;
    struct TPageAsked {
        int Page = -1;
        quint64 Generation = 0;
        int Rows = -1;
        int Assembly = -1;
    };
    mutable TPageAsked m_pageAsked;
    quint64 m_pagesGeneration = 0;
};
