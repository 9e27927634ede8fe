#pragma once

// The bases of every search page. TZubSuchForm turns the configured search
// fields into generated field editors with labels in a scrolling area,
// reads their values as criteria and feeds the search-field history.
// TZubSuchFormWithResultGrid adds the result grid, starting and stopping a
// search with its busy state, opening and ordering hits and turning a found
// parts-list row into a grid row.

#include "search/widgets/zub_search_form_services.h"
#include "search/widgets/zub_search_result_grid.h"

#include "catalogue/zub_dbs.h"
#include "model/zub_navigation_path.h"
#include "ui/widgets/zub_page_forms.h"

#include "model/zub_record.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class TQKButtonEdit;
class TQKEditControl;
class TZubRecords;

// One search field with its label and generated editor.
struct TSearchEditor {
    QString FieldName; // "TABLE.FIELD"
    int Index = 0; // in the search fields
    QPointer<QLabel> Label;
    QPointer<TQKEditControl> Editor;
};

class TZubSuchForm : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TZubSuchForm(QWidget *owner = nullptr);
    ~TZubSuchForm() override;

    // The search context of the history (1 parts, 2 documentation, ...).
    quint8 HistoryKind = 0;

    std::function<void(QObject *sender, bool &busy)> OnQueryBusy;
    std::function<void(QObject *sender)> OnSearchStart;
    std::function<void(QObject *sender)> OnSearchEnd;
    std::function<void(QObject *sender)> OnFieldsCleared;
    std::function<bool(QStringList &list, quint8 historyKind, const QString &table,
        const QString &field, const QString &text)>
        OnGetCompletionList;
    std::function<void(
        quint8 historyKind, const QString &table, const QString &field, const QString &value)>
        OnAddHistory;

    bool IsBusy() const { return m_busy; }
    TStuecklistenFelder &SearchFields() { return m_searchFields; }
    const std::vector<TSearchEditor> &Editors() const { return m_editors; }
    QWidget *InnerPanel() const { return m_inner; }

    virtual QWidget *GetResultGrid() { return nullptr; }
    virtual int GetRowCount() { return 0; }
    virtual int GetSelectedRowIndex() { return -1; }
    virtual void PrintResults() = 0;
    virtual void GetSearchText(QString &text, QString &fieldName);
    // A search field of that "TABLE.FIELD" that is not a usage field.
    virtual bool KnowsField(const QString &name);

    void CollectCriteria(TStuecklistenFelder &fields, QStringList &values, bool keepSingleValues,
        quint8 wildcardFlags);
    void ClearFields();
    void BuildEditors(int top, int labelWidth, int editorWidth, int editorLeft);
    void AttachEditorArea(QScrollArea *scrollBox, QWidget *mainPanel, QLabel *languageLabel,
        QWidget *languageCombo, QWidget *scopeEdit, QLabel *scopeLabel);
    void FitEditorArea();
    void AddToHistory();
    // Exact search makes no sense for date fields.
    void CheckExactFields(TStuecklistenFelder &layout);
    // Removes the fields the data dictionary does not describe or that have
    // a type one cannot type a search value for (Blob, Float, Preis, ...).
    void RemoveUntypableFields(TStuecklistenFelder &layout);
    // Writes the value into the editor of the first search field
    // "TABLE.FIELD"; false when there is no such field.
    bool PutSearchValue(const QString &value, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Pixels at 96 dpi on this screen.
    int Scaled(int pixels) const;
    // The hint label right of the field editors and the scope edit, filling
    // the rest of the editor area.
    void PlaceHintLabel(QLabel *hint);
    // The first field editor gets the focus and the area scrolls to it.
    void FocusFirstEditor();
    // The text of the search scope edit: the assembly's header, else the
    // catalogue's root text (also while the form is still being made). The
    // header needs fields to show: the given ones, else the search fields.
    QString ScopeCaption(const TNavigationPath &path, const QString &number, const QString &version,
        bool creating, const TStuecklistenFelder *fields = nullptr);
    // Lets the user choose an assembly below the root with the assembly
    // picker; on OK the path runs from the root to it. False without a
    // picker or when the user cancelled.
    bool ChooseScopePath(TNavigationPath &path, const QString &rootNumber,
        const QString &rootVersion, const QString &language, QString &caption);
    // A display filter hides the path's last assembly from the root, so the
    // scope must fall back to the root.
    bool ScopeHiddenByFilter(
        const TNavigationPath &path, const QString &rootNumber, const QString &rootVersion);
    bool DatabaseConnected();
    // The form's objects, or null while none is reachable (the form's own
    // getters raise then).
    TZubConfig *SafeConfig();
    TZubDbsBase *SafeDbs();
    TVisObject *SafeVis();
    QString DatabaseLanguage();

    bool m_busy = false;
    std::vector<TSearchEditor> m_editors;
    TStuecklistenFelder m_searchFields;
    QList<int> m_pluginIcons;
    QPointer<QScrollArea> m_scrollBox;
    QPointer<QWidget> m_mainPanelArea;
    QPointer<QLabel> m_languageLabel;
    QPointer<QWidget> m_languageCombo;
    QPointer<QWidget> m_scopeEdit;
    QPointer<QLabel> m_scopeLabel;
    QWidget *m_inner = nullptr;

private:
    bool m_fitting = false;
    int m_contentHeight = 0; // of the editors and the rows below them
};

class TZubSuchFormWithResultGrid : public TZubSuchForm
{
    Q_OBJECT

public:
    explicit TZubSuchFormWithResultGrid(QWidget *owner = nullptr);
    ~TZubSuchFormWithResultGrid() override;

    bool NoLinkCheck = false;
    bool JumpToFirst = false;
    quint8 WildcardFlags = 0;
    bool AllowWildCardSearch = true;

    std::function<void(QObject *sender)> OnOpenPart;
    std::function<void(QObject *sender)> OnOpenDocument;
    std::function<void(QObject *sender)> OnOpenSchematic;
    std::function<void(QObject *sender, int selectedRow, int rowCount)> OnCountChanged;
    std::function<void(QObject *sender, TResultEntryInfo &entry)> OnEntrySelected;

    TFormSearchResultGrid *ResultGrid() const { return m_grid; }
    QWidget *GetResultGrid() override;
    int GetRowCount() override;
    int GetSelectedRowIndex() override;
    void PrintResults() override;
    void GetSearchText(QString &text, QString &fieldName) override;

    // Runs the page's IdleWork; a failure there never reaches the user.
    void DoIdle(bool &done) override;
    virtual void ClearResults();
    virtual void LinkClicked(QObject *sender, const QString &target);
    virtual bool GetRoot(QStringList &root);
    virtual void EntrySelected(QObject *sender, TResultEntryInfo &entry);
    virtual bool IsCancelled() = 0;
    virtual bool IsSearchField(const TStuecklistenFeld &field);
    virtual void BeforeSearch() { }
    virtual void DoSearch() { }
    virtual void AfterSearch() { }
    virtual void UpdateButtons() { }
    virtual void MoveSelection(int delta);
    virtual void StopSearch() = 0;

    void CreateResultGrid(QWidget *panel, QAbstractButton *startButton, bool multiSelect);
    // The related information the result grid asks for: the window opens
    // for the hit's entry (or document) at the page asked for.
    void ShowRelatedInfoOfHit(const TRelatedInfoRequest &hit);
    void StartSearch();
    void RunSearchNow();
    void OpenSelected();
    // The program's ordering switch: while off, nothing is ordered and the
    // result grid's menu offers no order entry.
    void SetOrderingEnabled(bool on);
    bool IsOrderingEnabled() const { return m_orderingEnabled; }
    void Order(bool several);
    bool HasOrderableSelection();
    void CollectOrderable(TZubRecords &records);
    // The number of rows added (0 or 1).
    int AddPartResult(const TStuecklistenFelder &layout, const QString &kVari, const QString &kVer,
        const QString &kLfdnr);
    // AddPartResult for many hits (K_VARI, K_VER, K_LFDNR each), in order,
    // their rows, materials and texts read together beforehand; after each
    // hit afterEach gets the number of rows it added. Returns the rows added.
    // Rows a search read with its hits, one per hit (none where it read
    // none): the whole KATALOG row and, when read too, its whole MAT row;
    // AddPartResults reads only the others.
    struct TKnownPartRow {
        TZubRecord Row;
        std::optional<TZubRecord> Material;
    };
    using TKnownPartRows = std::vector<std::optional<TKnownPartRow>>;
    // Texts a search read with its hits, by (TABLE.FIELD, language, text
    // number): S_BENENN as stored (the catalogue's TKnownTexts); only the
    // others are read, and go to readTexts when given (an empty text where
    // there is none), for the next call to know.
    using TKnownTexts = TZubDbs::TKnownTexts;
    int AddPartResults(const TStuecklistenFelder &layout, const QList<QStringList> &hits,
        const std::function<void(int added)> &afterEach = {},
        const TKnownPartRows *known = nullptr, const TKnownTexts *knownTexts = nullptr,
        TKnownTexts *readTexts = nullptr);
    // A schematic hit and a substitution; both add one row.
    int AddSchematicResult(const TEDocuSearchResultRecord &hit, const QString &name,
        const QString &description, const QString &properties, const QString &pathText);
    int AddSubstitutionResult(const TStuecklistenFelder &layout, const TSubstSearch &result);
    bool GetSelectedPart(QString &number, QString &version, QString &rowNumber);
    // $$ResultWord$$, D_SPRACH, D_VER and D_NR of a selected document row.
    bool GetSelectedDocument(
        QString &word, QString &language, QString &version, QString &number);
    // The selected schematic hit; null for other rows.
    const TEDocuSearchResultRecord *GetSelectedSchematicHit();
    bool GetSelectedEntry(TResultEntryInfo *&entry, QString &type);
    // A plug-in's row icon ("Plugin_<n>") was clicked.
    void PluginIconClicked(const QString &target);
    // Every plug-in icon the plug-in manager marks for search results.
    void ReadPluginIcons();
    const QList<int> &PluginIcons() const { return m_pluginIcons; }
    bool IsAcceptableSearchText(const QString &text) const;
    bool HasSearchValue();
    bool CanStartSearch();
    QString GetWildcardHelpText();
    void JumpToFirstHit();
    void FireCountChanged();
    // The wait cursor of a running search (busy on) or none (off).
    static void SetWaitCursor(bool busy);
    // While busy: the arrow over the button (it stops the search), else the
    // hourglass.
    static void UpdateWaitCursor(const QAbstractButton *button);
    QTimer *StartTimer() const { return m_startTimer; }
    // The grid gained or lost the focus.
    void GridFocusChanged(QEvent *event);

protected:
    // The controls of the standard search page, as BuildSearchPage makes them.
    struct TSearchPageParts {
        QSplitter *Splitter = nullptr; // upper panel above the results
        QWidget *Upper = nullptr;
        QWidget *Buttons = nullptr;
        QHBoxLayout *ButtonRow = nullptr; // start, clear, then a stretch
        QPushButton *Start = nullptr;
        QPushButton *Clear = nullptr;
        QScrollArea *Scroll = nullptr;
        // where the generated editors go: labels 140 wide, editors from 156
        QLabel *LabelTemplate = nullptr;
        QLineEdit *EditTemplate = nullptr;
        QLabel *ScopeLabel = nullptr;
        TQKButtonEdit *Scope = nullptr;
        QLabel *Hint = nullptr;
        QWidget *Results = nullptr;
        // ticks while a search runs: the cursor follows the start button
        QTimer *MouseTimer = nullptr;
    };
    // Lays out the main panel of a search page: the start and clear buttons
    // below the editor area with its scope row (and the language row given),
    // the result grid below a splitter. The start button starts or stops a
    // search, the clear button empties fields and results; the mouse timer
    // runs beforeTick first on every tick. A page with more below the
    // splitter than the grid makes that part itself with buildLower: it puts
    // it into the splitter, creates the result grid in it and returns it
    // (then Results).
    TSearchPageParts BuildSearchPage(QLabel *languageLabel, QWidget *languageCombo,
        bool multiSelect, std::function<void()> beforeTick = {},
        const std::function<QWidget *(QSplitter *splitter, QPushButton *start)> &buildLower = {});
    // Busy or not while a search of a page made by BuildSearchPage runs: the
    // mouse timer ticks and the wait cursor shows.
    void SetPageBusy(bool busy);
    // The frame of such a page's search run: busy, the info text emptied,
    // the start button turned into a stop button; at its end OnSearchEnd is
    // raised, the page is no longer busy and both buttons are back.
    class TPageSearchRun
    {
    public:
        explicit TPageSearchRun(TZubSuchFormWithResultGrid &form);
        ~TPageSearchRun();
        TPageSearchRun(const TPageSearchRun &) = delete;
        TPageSearchRun &operator=(const TPageSearchRun &) = delete;

    private:
        TZubSuchFormWithResultGrid &m_form;
    };

    // Writes the value into the editor of the first search field "TABLE.FIELD"
    // after emptying all editors; false when there is no such field.
    bool WriteSearchValue(const QString &value, const QString &name);
    // On activation: the first editor gets the focus, the editor area
    // scrolls to its top and fits, the buttons follow.
    void ActivateEditors();
    // Clears the results, starts the search and, with jump, opens its
    // first hit.
    void RunSearchJumping(bool jump);

    // The catalogue assembly a page searches below: the kept root and the
    // path from it to the assembly chosen below it.
    struct TCatalogRoot {
        QString Number;
        QString Version;
        bool Enabled = true;
        bool Known = false; // once a root was set
        TNavigationPath Path;
    };
    // Keeps the new root, emptying the results when it differs from the
    // kept one; the path starts anew at the root. The scope row is enabled
    // with canChoose and the scope edit shows the root's caption.
    void TakeCatalogRoot(
        const QString &number, const QString &version, bool enabled, bool canChoose, bool creating);
    // Lets the user choose the scope below the root with the assembly
    // picker; the scope edit shows the chosen assembly. False without a
    // picker or when the user cancelled.
    bool ChooseCatalogScope(const QString &language);
    // A display filter hides the chosen scope from the root.
    bool CatalogScopeHiddenByFilter();

    // The page's share of the idle time (buttons, engine upkeep).
    virtual void IdleWork() { }
    // Whether the entry (a KATALOG row, with its MAT row when read already)
    // may be ordered.
    bool IsEntryOrderable(const TZubRecord &row, const TZubRecord *material = nullptr);
    // The same question for the entries of one batch of hits.
    TEntryOrderable EntryOrderable();
    // The icon of an assembly's level; "ImgBaugruppe" without one. Asked
    // once per assembly until the results are cleared.
    QString AssemblyIcon(const QString &kVari, const QString &kVer);
    // What the part rows of a run share: the language of their texts, the
    // order rules and the basket link with its hint.
    struct TPartRowContext {
        QString Language;
        TEntryOrderable Orderable;
        // the link column of an orderable row, shared by its rows
        QStringList BasketTargets;
        QMap<QString, QString> BasketHints;
    };
    // The context of the part rows: made once per search run (until the
    // results are cleared or the run ends), outside a run for each call.
    const TPartRowContext &PartRowContext();
    // Whether a catalogue page can show the assembly; asked once per
    // assembly in a search run.
    bool AssemblyShowable(const QString &kVari, const QString &kVer);
    // Forgets what PartRowContext and AssemblyShowable keep.
    void ForgetPartRowContext();
    // The head rows and icons of the hits' assemblies are read once and kept
    // until the results are cleared; a form that keeps them over its
    // searches instead (until ForgetCatalogueRecords) says so.
    void KeepCatalogueRecords(bool keep) { m_keepsCatalogueRecords = keep; }
    virtual void ForgetCatalogueRecords();
    // The assemblies whose head rows are kept.
    size_t KeptAssemblyCount() const { return m_assemblyHeads.size(); }
    // The grid row of a part hit whose records and texts are read.
    TSearchResultRow MakePartRow(const TStuecklistenFelder &layout, const TZubRecord &row,
        const TZubRecord &material, const QStringList &texts, const QString &assemblyIcon,
        const TPartRowContext &context);

    TFormSearchResultGrid *m_grid = nullptr;
    QHash<std::pair<QString, QString>, QString> m_assemblyIcons;
    // the head rows of the hits' assemblies, read once until the results
    // are cleared (or the catalogue records are forgotten)
    std::map<std::pair<QString, QString>, std::map<QString, std::unique_ptr<TZubRecord>>>
        m_assemblyHeads;
    bool m_orderingEnabled = true;
    bool m_keepsCatalogueRecords = false;
    // while RunSearchNow runs a search
    bool m_searchRunning = false;
    std::optional<TPartRowContext> m_partRowContext;
    QHash<std::pair<QString, QString>, bool> m_showableAssemblies;
    QPointer<QAbstractButton> m_startButton;
    TSearchPageParts m_page; // as BuildSearchPage made it
    TCatalogRoot m_root; // GetRoot reports it once it is known
    QTimer *m_startTimer;
};
