#pragma once

// The print data provider base: what every print run pairs with its layout.
// The layout decides what goes on which page; the provider supplies the
// data (function values, print languages, the data cursor of a page that is
// tried and dropped) and keeps the page bookkeeping that lets page numbers
// be finished once the whole document exists: page counters, pages left out
// of the numbering, deferred fill-ins and the page infos of a page index.
// It keeps them right when the layout deletes or moves pages.
//
// Page indexes count from 0 (-1 before the first page); the engine counts
// its pages from 1.
//
// The run's messages collect in its error list (Errors), shown with the
// preview. Temporary files of the run live in one private folder that goes
// with the provider.

#include "print/zub_print_memory.h"
#include "print/zub_print_spool.h"

#include "ui/zub_error_cascade.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class IPrintProgress;
class TAPIPluginManager;
class TPrintConfigBaseObject;
class TPrintPropertyTextDataField;
class TPageDataFlowValue;
class TQKVPEngine;
class TVisObject;
class TZubDbsBase;

// A function a data-bound field can name, with the layout kinds (bit 0
// catalogue, bit 1 parts list, bit 2 order list) that offer it and the
// group of the field chooser that lists it.
struct TPrintFieldFunction {
    QStringView Name;
    QStringView DisplayName; // a "!!" text
    quint8 LayoutKinds;
    quint8 Group;
};

// The page-number styles.
enum TPrintPageNumberStyle : quint8 {
    pnsDecimal = 0,
    pnsUpperLetters = 1,
    pnsLowerLetters = 2,
    pnsUpperRoman = 3,
    pnsLowerRoman = 4,
};

// A copy of a provider's data cursor. The base has none, so two states of
// the base provider are always the same.
class TPrintDataObjectDataStateObject
{
public:
    virtual ~TPrintDataObjectDataStateObject() = default;
    // Whether the cursor is where the other state had it.
    virtual bool IsSameState(const TPrintDataObjectDataStateObject &) const { return true; }
};

// One page counter: from Page on, numbers in Style, counting afresh from
// StartValue when Restart is set.
class TPageCntInfoObject
{
public:
    qint32 Page = 0;
    quint8 Style = pnsDecimal;
    bool Restart = false;
    qint32 StartValue = 1;
};

// A deferred fill-in: writes into page Page once all pages exist. A long
// print keeps one or more for every page until the pass is over.
class TAfterPrintObject : public TPageLifetimeObject
{
public:
    explicit TAfterPrintObject(qint32 page)
        : Page(page)
    {
    }
    virtual ~TAfterPrintObject() = default;
    virtual void PageMoved(int from, int to);
    virtual void Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine);
    // Takes on the page of the next fill-in where it does there just what it
    // does on its own page (a footer on every page of a long print is then
    // one fill-in for a run of pages, not one a page); false where the next
    // stays a fill-in of its own.
    virtual bool JoinPageOf(const TAfterPrintObject &next);
    // Whether the page (index from 0) is one of its pages.
    virtual bool HasPage(int page) const;
    // Forgets the pages first to last (indexes from 0); true when the
    // fill-in has no page left.
    virtual bool DropPages(int first, int last);

    // the first of its pages
    qint32 Page = 0;
};

// The value of one page-index field of a page.
class TPrintPageInfoField
{
public:
    bool IsPageNumber = false;
    bool IsAllPages = false;
    QString Text;
    QString SourceField;
};

// What one page contributes to a page index.
class TPrintPageInfo
{
public:
    QList<TPrintPageInfoField> Fields;
    qint32 Page = 0;

    void AddField(const TPrintPageInfoField &field) { Fields.append(field); }
    int GetFieldCount() const { return int(Fields.size()); }
    const TPrintPageInfoField &GetField(int index) const { return Fields.at(index); }
    void PageMoved(int from, int to);
};

class TPrintDataObjectBase
{
public:
    // The progress report: the handler may set cancel.
    using TProgressHandler
        = std::function<void(bool &cancel, int position, int maximum, const QString &text)>;

    TPrintDataObjectBase();
    // Tells the plug-ins that printing ended and deletes the temporary files.
    virtual ~TPrintDataObjectBase();
    TPrintDataObjectBase(const TPrintDataObjectBase &) = delete;
    TPrintDataObjectBase &operator=(const TPrintDataObjectBase &) = delete;

    // --- what the derived providers answer -----------------------------------------
    // The value of a function field; measuring when the caller only measures.
    virtual QString GetPlaceholderValue(const QString &name, bool measuring);
    // The run's print-language codes; none in the base.
    virtual const QStringList *GetPrintLanguages() { return nullptr; }
    // The current print language: the configured interface language in the base.
    virtual QString GetPrintLanguage();
    virtual QString GetRootDrawingFile() { return QString(); }
    virtual QString GetPluginFieldValue(const QString &table, const QString &field);
    // The language code for a field's stored language choice (a language
    // code, a print-language number as decimal text, or empty for the print
    // language).
    virtual QString GetLanguageCode(const QString &spec) = 0;
    // Fills the filled value of every field for the current data.
    virtual void FillTextFields(const std::vector<TPrintPropertyTextDataField *> &fields);
    virtual void StartRun() { }
    // The pass after all pages exist: the layout's AfterPass, then the
    // deferred fill-ins.
    virtual void AfterPass(TPrintConfigBaseObject *layout, TQKVPEngine *engine);
    // Pages first..last were dropped from the engine.
    virtual void DeletePages(int first, int last, bool keepPageInfos, TQKVPEngine *engine);
    virtual void MovePage(int from, int to, TQKVPEngine *engine);
    virtual bool CheckPageDataFlow(const TPageDataFlowValue &) { return true; }
    virtual void SortChanged() { }
    virtual int GetDrawingCount() { return 0; }
    virtual void NoteAssemblyPage(int, int, bool) { }
    virtual int GetCurrentIndex() { return 0; }
    virtual std::unique_ptr<TPrintDataObjectDataStateObject> NewDataState();
    virtual void SaveDataState(TPrintDataObjectDataStateObject &) { }
    virtual void RestoreDataState(const TPrintDataObjectDataStateObject &) { }

    // --- run context -----------------------------------------------------------------
    // The layout root of the run (set by the root); not owned.
    TPrintConfigBaseObject *Layout = nullptr;
    void SetVisObject(TVisObject *formatter) { m_visObject = formatter; }
    // Raises "Kann kein gültiges VisObject-Object ermitteln" without one.
    virtual TVisObject &GetVisObject();
    void SetDbs(TZubDbsBase *database) { m_dbs = database; }
    // Raises "Kann kein gültiges ZubDbs-Object ermitteln" without one.
    TZubDbsBase &GetDbs();
    void SetApiPluginManager(TAPIPluginManager *manager) { m_pluginManager = manager; }
    TAPIPluginManager *GetApiPluginManager() const { return m_pluginManager; }

    // --- progress and cancel ----------------------------------------------------------
    // Reports the run in the progress dialog, whose Cancel button cancels
    // it; the provider keeps the dialog until it is freed.
    void UseProgress(std::unique_ptr<IPrintProgress> progress, const QString &caption);
    // Reports the last progress to the handler; true once the user cancelled
    // or the run was stopped.
    bool IsCancelled();
    void SetProgress(const QString &text, int position, int maximum);
    void SetProgressText(const QString &text);
    // Stops the run with a message in its error list.
    void StopRun(const QString &message, const QStringList &details = {});
    bool RunStopped() const { return m_stopped; }
    // The run's messages.
    TQKErrorCascade Errors;

    // --- temporary files ----------------------------------------------------------------
    // The run's private folder (created on first use).
    QString TempFolder();
    // A new file name in the run's folder with the extension (without dot).
    QString MakeTempFile(const QString &extension);
    // A file deleted with the run's other files (one in the run's folder goes
    // with the folder and is not listed).
    void AddTempFile(const QString &name);
    void DeleteTempFiles();
    const QStringList &TempFiles() const { return m_tempFiles; }

    // --- values ---------------------------------------------------------------------------
    QMap<QString, QString> ControlFileValues;
    QString GetControlFileValue(const QString &key) const { return ControlFileValues.value(key); }
    QString GetLanguageCodeOfNumber(int number) { return GetLanguageCode(QString::number(number)); }

    // --- page bookkeeping ------------------------------------------------------------------
    void AddAfterPrintObject(std::unique_ptr<TAfterPrintObject> object);
    int AfterPrintObjectCount() const { return int(m_afterPrintObjects.size()); }
    const TAfterPrintObject *AfterPrintObjectAt(int index) const
    {
        return m_afterPrintObjects.at(size_t(index)).get();
    }
    void StartPageCounter(quint8 style, bool restart, qint32 start);
    const std::vector<TPageCntInfoObject> &PageCounters() const { return m_pageCounters; }
    void ExcludePageFromNumbering(int page);
    bool IsPageExcluded(int page) const { return m_excludedPages.contains(page); }
    void SetCurrentPage(int page);
    int GetCurrentPage() const { return m_currentPage; }
    int GetHighestPage() const { return m_highestPage; }
    // Makes page index page the engine's output page.
    static void SelectEnginePage(int page, TQKVPEngine *engine);
    // The number of the page and the total of its counting range, with the
    // counter's start value and style.
    void GetPageNumberInfo(int page, int &number, int &start, int &total, quint8 &style) const;
    QString GetPageNumberText(int page) const;
    QString GetAllPagesText(int page) const;
    static QString FormatPageNumber(int value, quint8 style);
    // Takes the info; replaces the info of the same page. A whole catalogue
    // has one for each of its pages: their fields go to the run's spool as
    // they come, and only each info's page and the place of its record stay
    // in memory. A record stays as it was written (an info that changes is
    // written anew), so a place keeps the values the info had then.
    void AddPageInfo(std::unique_ptr<TPrintPageInfo> info);
    // Frees the page infos once the page indexes are printed.
    void ClearPageInfos();
    void SetPageInfoHandler(std::function<void(TPrintDataObjectBase *)> handler)
    {
        m_onPageInfoAdded = std::move(handler);
    }
    void RefreshPageInfoPageNumbers(int page);
    int PageInfoCount() const { return int(m_pageInfos.size()); }
    TPrintPageInfo GetPageInfo(int index) const;
    // The page and the record of an info.
    struct TPageInfoPlace {
        qint32 Page = 0;
        quint32 Record = 0;
    };
    TPageInfoPlace GetPageInfoPlace(int index) const { return m_pageInfos.at(size_t(index)); }
    // The fields of a record.
    QList<TPrintPageInfoField> PageInfoFields(quint32 record) const;

    // --- helpers ---------------------------------------------------------------------------
    // The functions of data-bound fields, in the chooser's order.
    static std::span<const TPrintFieldFunction> FieldFunctions();
    // The translated display name of a function; empty for an unknown name.
    static QString GetPlaceholderCaption(const QString &name);
    // "[plugin].[field]": true with both names without brackets.
    static bool SplitPluginFieldName(const QString &name, QString &plugin, QString &field);
    // The index of page after the page at from moved to position to.
    static int RenumberPage(int page, int from, int to);

private:
    void SortPageCounters();

    TVisObject *m_visObject = nullptr;
    TZubDbsBase *m_dbs = nullptr;
    TAPIPluginManager *m_pluginManager = nullptr;
    TProgressHandler m_onProgress;
    std::unique_ptr<IPrintProgress> m_progress;
    std::function<void(TPrintDataObjectBase *)> m_onPageInfoAdded;
    QString m_progressText;
    int m_progressMax = 0;
    int m_progressPosition = 0;
    bool m_stopped = false;

    std::optional<QTemporaryDir> m_tempDir;
    QStringList m_tempFiles;

    // in blocks: one or more for every page of a long print, which a vector
    // would copy into twice its room as it grows
    std::deque<std::unique_ptr<TAfterPrintObject>> m_afterPrintObjects;
    std::vector<TPageCntInfoObject> m_pageCounters;
    QMap<int, bool> m_excludedPages;
    quint32 WritePageInfo(const QList<TPrintPageInfoField> &fields);
    std::vector<TPageInfoPlace> m_pageInfos;
    std::unique_ptr<TPrintSpool> m_pageInfoSpool;
    // the record read last, as a page index reads each one several times
    mutable qint64 m_readPageInfo = -1;
    mutable QList<TPrintPageInfoField> m_readPageInfoFields;
    int m_currentPage = -1;
    int m_highestPage = -1;
};
