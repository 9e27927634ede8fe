#pragma once

// TMainWindow: the program's main window. Its construction (FormCreate, in
// the first pass of the start-up's project loop) hooks the window into the
// application-events hub, makes its own objects and the search page and runs
// the named initialisation steps (InitMainWindow): translation, plug-in
// start, plug-in icons, the order page, the plug-in tool buttons, the menus,
// the start screen, logos, search and order pages, the price dialogue and the
// final layout. After them the window has hidden bars, a hidden page area and
// a disabled menu; the after-open work completes it.
//
// Layout (names as the other parts of the program look them up):
//   CoolbarPanel: menuMain (the menu bar), SpeedBar (TQKToolBar) with
//     SpeedButtonHauptauswahl, ToolButtonSep1, the page buttons, the plug-in
//     buttons, SpeedButtonBestellung, ToolButtonSep2, SpeedButtonSuche,
//     SpeedButtonZurueck, SpeedButtonVor; PanelLogo
//   PanelMain: pctMain with the sheets tshUserDefined (catalogue pages),
//     tshSuche, tshBestellung, tshStartDlg
//   StatusBar: five panels (catalogue identifier, language, page text, busy
//     indicator or progress, spare)

#include "app/widgets/zub_viewer_main_form.h"
#include "app/zub_link_commands.h"
#include "app/zub_main_menu_rules.h"

#include "plugins/sdk/zub_plugin_sdk.h"
#include "ui/widgets/zub_page_forms.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStackedWidget;
class QTimer;
class TFormBackground;
class TFormBestell;
class TFormHelpWindow;
class QDBusConnection;
class TLinkCommandServer;
class TPowerEvents;
class TQKStatusBar;
class TQKToolBar;
class TQKToolButton;
class TZubFilterBar;
class TZubMultiSprache;
class TZubSearchPageBase;
class TZubViewerForm;

// One tool button a plug-in added to the tool bar.
struct TUserToolButtonType {
    QString Caption; // untranslated, as the plug-in gave it
    QString Hint;
    QPointer<TQKToolButton> ToolButton;
    int PluginIndex = -1;
    int ButtonNo = -1;
    TZubMenuProc Command = nullptr;
    TZubButtonStateProc State = nullptr;
};

// One catalogue page of the main window: the panel that holds it in the page
// area, the page form, its tool button and menu item, its caption.
struct TUserWindowListType {
    TUserWindowListType();
    ~TUserWindowListType();
    TUserWindowListType(const TUserWindowListType &) = delete;
    TUserWindowListType &operator=(const TUserWindowListType &) = delete;

    QPointer<QWidget> Host;
    QPointer<TZubViewerForm> Form;
    QPointer<TQKToolButton> ToolButton; // freed with the entry
    QPointer<QAction> MenuItem;
    std::unique_ptr<TZubMultiSprache> Caption;
    bool CaptionInDatabaseLanguage = false;
    // made from a structure entry (or a root page)
    bool FromStructure = false;
    // "K", "D", "E", "P"; empty for a page added otherwise
    QString Kind;
    // the page's start: root assembly and version ("K"), chapter or node,
    // version and entry ("D", "E"), plug-in and form number ("P")
    QString Key1;
    QString Key2;
    QString Key3;
};

// The page form of the entry as the page interface TPage, or null.
template <class TPage> TPage *PageAs(const TUserWindowListType &entry)
{
    return entry.Form ? dynamic_cast<TPage *>(entry.Form.data()) : nullptr;
}

// The scopes the search page searches in, as the pages give them: one
// catalogue root (or the whole catalogue), one documentation position and
// one schematics position, each with whether it is the only page of its kind.
struct TSearchScopes {
    QString CatalogRoot;
    QString CatalogRootVersion;
    bool WholeCatalog = true;
    QString DocuNode;
    QString DocuVersion;
    QString DocuEntry;
    bool SingleDocu = true;
    QString SchematicNode;
    QString SchematicVersion;
    QString SchematicEntry;
    bool SingleSchematic = true;
};

class TMainWindow : public TZubViewerMainForm, public IZubLinkHandlers
{
    Q_OBJECT

public:
    // The tabs of the page area.
    enum { TabUserDefined = 0, TabSearch = 1, TabOrder = 2, TabStartDialog = 3 };
    // The private message that runs the next queued link command.
    static constexpr int LinkMessageNumber = 0x711;
    static QEvent::Type LinkMessageType();

    explicit TMainWindow(const TZubStartContext &context, QWidget *owner = nullptr);
    ~TMainWindow() override;

    // --- the start-up slots -------------------------------------------------------
    bool InitMainWindow(bool withStartDialog) override;
    bool DoAfterOpen(bool withDisplayMode) override;
    void ShowStartScreen() override;
    void CloseStartScreen() override;
    bool SelectProjectFile(QString &fileName) override;
    void SettingsChanged() override;
    void DoIdle(bool &done) override;

    bool IsAfterOpenDone() const { return m_afterOpenDone; }
    bool IsReady() const { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }
    bool IsMainSelectionActive() const { return m_mainSelectionActive; }
    // Structure roots are configured (the main selection chooses among them).
    virtual bool HasStructureRoots();
    // The main selection is offered: its flag is set and roots are there.
    bool UsesMainSelection() { return m_mainSelectionActive && HasStructureRoots(); }
    void SetMainSelectionActive(bool active) { m_mainSelectionActive = active; }

    // --- plug-in tool buttons, icons and menu items --------------------------------
    void AddPluginMenuItem(const QString &topCaption, const QString &subCaption,
        const QString &hint, TZubMenuProc command, int pluginIndex) override;
    void BuildPluginToolButtons();
    void RemovePluginToolButtons();
    // Asks the buttons' state functions.
    void UpdatePluginToolButtons();
    void TranslatePluginTexts();
    // Registers the plug-ins' pictures under their names.
    void LoadPluginIcons();
    const std::vector<std::unique_ptr<TUserToolButtonType>> &PluginToolButtons() const
    {
        return m_pluginToolButtons;
    }

    // --- layout, logos, help, language ------------------------------------------------
    void SetToolbarIcons();
    void LoadLogos();
    void SetHelpFile();
    void ShowLanguageIndicator();
    // Main selection, separator, page buttons, plug-in buttons, order,
    // separator, search, back, forward.
    void ArrangeToolButtons();
    // The order of the tool bar's buttons as shown.
    QList<TQKToolButton *> ToolButtonsInOrder() const;
    // Puts the background over the window's contents, or takes it away.
    void ShowBackground(bool on);
    TFormBackground *Background() const { return m_background; }
    // Hands the search page the searches the window's pages serve (once per
    // database connection).
    void ConfigureSearches();
    bool AreSearchesConfigured() const { return m_searchesConfigured; }
    void ForgetSearchesConfigured() { m_searchesConfigured = false; }

    // --- pages ----------------------------------------------------------------------
    // Adds a catalogue page with its tool button (picture by name) and menu
    // item; its index.
    int AddUserPage(TZubViewerForm *form, const TZubMultiSprache &caption,
        const QString &pictureName, bool captionInDatabaseLanguage = false);
    const std::vector<std::unique_ptr<TUserWindowListType>> &Pages() const { return m_pages; }
    int CurrentPage() const { return m_currentPage; }
    // Shows a tab of the page area; the index counts on the catalogue tab.
    void ShowPage(int tab, int index);
    int CurrentTab() const;
    TFormBestell *OrderPage() const { return m_orderPage; }
    TZubSearchPageBase *SearchPage() const { return m_searchPage; }

    // --- catalogue structure and its pages ------------------------------------------------
    // Replaces all pages by those of the structure node's entries ("$$", "$$":
    // the plug-ins' structure).
    void ShowStructureLevel(const QString &node, const QString &version);
    // Creates one page of the kind ("K", "D", "E", "P"); its index, -1 for a
    // kind that makes no page.
    int AddPage(const QString &kind, const TZubMultiSprache &caption, bool fromStructure,
        const QImage &icon, const QString &key1, const QString &key2, const QString &sequenceNo,
        const QString &language);
    // Frees all pages; a failure while freeing one is dropped.
    void ClearPages();
    // The pages of the kind, in page order.
    int PageCount(const QString &kind) const;
    const TSearchScopes &SearchScopes() const { return m_searchScopes; }
    // The main selection: the chosen node's pages; false when cancelled.
    bool ShowMainSelection();
    // Fills a missing catalogue root and hands the request to the related
    // information window.
    void ShowRelatedInfo(TRelInfoData *request) override;
    // The request's catalogue root: the last two of the nine parts-list
    // texts (key texts 2 to 10), where the parts list puts its root.
    static constexpr int RelInfoRootKey = 9;
    static constexpr int RelInfoRootVersionKey = 10;

    // --- after open ----------------------------------------------------------------------
    // One connection attempt: false when it raised (the text shown or traced).
    bool ConnectDatabase();
    // The service traces the text as an error; the desktop shows it.
    void ShowErrorOrTrace(const QString &text);
    // The catalogue's database has no parts lists: damaged or empty.
    void ShowDamagedDatabase(const QString &missingTables);
    // Carries out the keyword of this process's own command line; true when
    // the keyword is not empty.
    bool HandleOwnCommandLineLink(const QString &keyword);
    // Carries out one keyword of a command line (the program path first).
    virtual void HandleCommandLineLink(const QStringList &arguments, const QString &keyword);
    // A second start's command line: its links, its price file, then the
    // window comes to the front and the plug-ins get it.
    void HandOverCommandLine(const QStringList &parameters) override;
    // The command line (this process's own when null) to the plug-ins.
    void PassCommandLineToPlugins(const QStringList *arguments = nullptr);
    // The catalogue could not be opened: only the file and help menus work.
    bool IsCatalogueOpen() const { return m_catalogueOpen; }
    // A gate before each connection attempt: while it answers false the
    // database counts as not reachable (tests stand in for a server that is
    // not up yet); an empty function removes it.
    void SetConnectAttempt(std::function<bool()> attempt) { m_connectAttempt = std::move(attempt); }
    // The root assembly of the catalogue (a plug-in's, or the configured one).
    const QString &RootAssembly() const { return m_rootAssembly; }
    const QString &RootAssemblyVersion() const { return m_rootAssemblyVersion; }
    // Keywords of the command line handled so far, with their values.
    const QStringList &HandledCommandLineLinks() const { return m_handledLinks; }

    // --- link commands -------------------------------------------------------------
    // A command from a sender: checked at once (the answer: can a page show
    // it?); unless checkOnly it is queued and runs with a posted event.
    bool ReceiveLinkCommand(const QString &text, bool checkOnly);
    // Queues a command without checking it (line breaks become tabs) and
    // posts the event that runs the next one.
    void QueueLinkCommand(const QString &text);
    const QStringList &LinkQueue() const { return m_linkQueue.Commands(); }
    // The commands from other processes of this user; null before the
    // catalogue is open and in the service.
    TLinkCommandServer *LinkServer() const { return m_linkServer; }
    void StartLinkServer(const QString &socketPath);

    // IZubLinkHandlers
    QString DocumentationLanguage() override;
    bool ShowDocument(bool check, const QString &language, const QString &number,
        const QString &version, const QString &position, const QString &furtherKey) override;
    bool OpenSingleDocument(const QString &language, const QString &number,
        const QString &version, const QString &position) override;
    bool ShowChapter(bool check, const QString &language, const QString &node,
        const QString &version) override;
    bool ShowChapterEntry(bool check, const QString &language, const QString &node,
        const QString &version, const QString &sequenceNo) override;
    bool ShowPartsListEntry(bool check, const QString &assembly, const QString &version,
        const QString &material, const QString &materialVersion, const QString &sheet) override;
    bool ShowMaterial(bool check, const QString &material, const QString &version) override;
    bool ShowDrawing(bool check, const QString &drawing, const QString &version) override;
    bool ShowAssemblyAtDrawing(bool check, const QString &assembly, const QString &version,
        const QString &drawing, const QString &drawingVersion) override;
    bool ShowEntryAtDrawing(bool check, const QString &assembly, const QString &version,
        const QString &row, const QString &drawing, const QString &drawingVersion) override;
    bool ShowSchematic(bool check, const QString &node, const QString &version) override;
    bool ShowSchematicItem(bool check, const QString &node, const QString &version,
        const QString &item, const QString &itemVersion) override;
    bool ShowStructureNode(bool check, const QString &node, const QString &version) override;
    bool ShowNavigationPath(bool check, const TNavigationPath &path) override;
    bool ShowPathAndRow(bool check, const QString &assembly, const QString &version,
        const QString &row, const TNavigationPath &path) override;
    bool ShowOrder(bool check, const QString &orderNumber) override;
    bool RefreshPartsLists(bool check) override;
    // The parts lists of all catalogue pages mark the entry of the search
    // hit the search page shows.
    void MarkSearchHit(const QString &assembly, const QString &version, const QString &row);
    const QStringList &MarkedSearchHit() const { return m_markedHit; }
    // "D2" without the single-document fallback, with the search text marked
    // in the document: whether a documentation page opened it.
    bool OpenDocumentOnPage(const QString &language, const QString &number, const QString &version,
        const QString &position, const QString &furtherKey, const QString &searchText);
    // The first schematics page that has the schematic among its loaded
    // nodes shows it with the first item of the part selected; whether there
    // was one.
    bool ShowPartInSchematic(const QString &schematic, const QString &version, const QString &part,
        const QString &partVersion);

    // --- application parameters and requests -------------------------------------
    // A named parameter a plug-in asks for ("ActiveWindow", "ActiveKapNr",
    // "IsZubService", ...); the value is cleared first; false for a name the
    // window does not know or a parameter that does not apply now.
    bool GetAppParam(const QString &name, QString &value);
    // A numbered request (the price file again, the display filter's error
    // message and reload, the settings-changed refresh); false for an
    // unknown number.
    bool HandleAppRequest(int request);
    static constexpr int RequestPriceFile = 19002;
    static constexpr int RequestFilterMessage = 19003;
    static constexpr int RequestSettingsChanged = 19004;

    // --- run time ------------------------------------------------------------------
    // The private messages the window takes: refresh the pages, and the help
    // context (a TZubHelpContextEvent).
    static QEvent::Type RefreshPagesMessageType();
    static QEvent::Type HelpContextMessageType();
    // Every documentation and catalogue page refreshes itself.
    void RefreshPages();
    // A power event of the machine: 0 (may suspend) and 4 (suspends) close
    // the open database, 7 (resumed) opens it again when the suspend closed
    // it.
    enum { PowerQuerySuspend = 0, PowerSuspend = 4, PowerResumeSuspend = 7 };
    void PowerEvent(int event);
    bool IsClosedForSuspend() const { return m_closedForSuspend; }
    // Watches the machine's sleep on the bus (logind's signals).
    void WatchPowerEvents(const QDBusConnection &bus);
    TPowerEvents *PowerEvents() const { return m_powerEvents; }
    // A plug-in's action on a page (kind: 0 own page, 1 search, 2 order, 3
    // main selection): "Init" (the order page), "Activate", "Enable" with a
    // Boolean text. True when the action was carried out and answers so.
    bool ExecutePageAction(int kind, int index, const QString &action, const QString &text);
    // The form shown (none on the main-selection tab) and its kind.
    TZubViewerForm *ShownForm() const;
    TShownForm ShownFormKind() const;
    // The print and notes menus follow the form shown.
    void UpdatePrintMenu();
    void UpdateNotesMenu();
    // The print entries' enabled states follow what the form shown can
    // print now (run with the idle work).
    void UpdatePrintStates();
    // The plug-ins may change a menu item's visible, enabled and checked
    // states (a top-level item or one directly below one).
    void ApplyPluginMenuState(const QString &name);
    // The busy indicator and the progress bar in the status bar.
    void ShowBusy(bool visible) override;
    void ShowProgress(int position, int max) override;
    bool IsBusyShown() const;
    bool IsProgressShown() const;
    // At close: the display filters were changed and activated; the user
    // may keep them or switch them off (saved). True when they stay.
    bool AskKeepFilters();
    // The About box; its timer closes it when asked.
    void ShowAbout(bool withTimer);
    // The bar above the pages follows the form shown (none hides it).
    void ShowFilterBar(TZubViewerForm *form);
    TZubFilterBar *FilterBar() const { return m_filterBar; }
    // The filter button: the display filter dialogue while the database is
    // open; the button stays pressed while filter items are set.
    void RunFilterDialog();
    void UpdateFilterButton();
    // The help contents (the F1 key where no control has help of its own).
    void ShowHelpContents();
    std::function<void()> OnHelpContents;

    // --- the controls ------------------------------------------------------------------
    QMenuBar *MenuMain() const { return m_menuMain; }
    QMenu *HelpMenu() const { return m_menuHelp; }
    TQKToolBar *SpeedBar() const { return m_speedBar; }
    TQKStatusBar *StatusBar() const { return m_statusBar; }
    QWidget *CoolbarPanel() const { return m_coolbarPanel; }
    QStackedWidget *PageControl() const { return m_pctMain; }
    TQKToolButton *ButtonHauptauswahl() const { return m_btnHauptauswahl; }
    TQKToolButton *ButtonOrder() const { return m_btnBestellung; }
    TQKToolButton *ButtonSearch() const { return m_btnSuche; }
    QAction *MenuItem(const QString &name) const;
    QWidget *StartPicture() const { return m_startPicture.get(); }

Q_SIGNALS:
    // The start has finished: the event loop delivered the start message.
    void StartFinished();

protected:
    bool FormCreate() override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void GetHistoryState(THistoryObject &entry) override;
    void RestoreHistoryState(const THistoryObject &entry) override;
    bool IsSameHistoryState(const THistoryObject &first, const THistoryObject &second) override;

private:
    void BuildControls();
    void BuildMenu();
    void HookApplicationEvents();
    void HookPluginManagerEvents();
    void CreateOrderPage();
    void SetUpSearchPage();
    void SetUpOrderPage();
    void SetUpMainSelectionButton();
    void SetStatusPanel(int panel, const QString &text);
    void ShowBusyIndicator(bool on);
    bool OrderPageWantsToShow(const QString &text1, const QString &text2, const QString &text3);
    void PluginToolButtonClicked(TQKToolButton *button);
    void TranslateMenuItems(const QList<QAction *> &actions);
    void ShowTimeStatus();
    int AddPageEntry(TZubViewerForm *form, const TZubMultiSprache &caption, bool fromStructure,
        const QImage &icon, const QString &kind, const QStringList &keys);
    void CreateRootPages();
    void CreatePluginPages();
    void ShowStartPageAfterOpen();
    void TellSearchPageScopes();
    // The page's events that the main window answers: the row marks of a
    // parts list, the place a schematics page shows.
    void HookPageEvents(TZubViewerForm *form);
    void ApplyDisplayMode();
    void SetUpUpdateMenu();
    void CoolbarResized();
    bool CheckTables(bool &ok);
    void HookLinkEvents();
    void RunNextLinkCommand();
    void HookRunTimeEvents();
    void DisplayFilterChanged();
    void RunMenuCommand(const QString &name);
    // A click on the button or menu item of the page shown changes nothing:
    // they stay pressed.
    void KeepShownPagePressed();
    void ConnectMenuCommands();
    // The catalogue page (index) for the assembly: with rootFirst the first
    // whose root it is, else the first that holds it; -1 when none.
    int FindCatalogPage(const QString &assembly, const QString &version, bool rootFirst) const;
    // The index of the assembly's sheet that shows the drawing (any drawing
    // version when none is given): the first or the last such sheet; -1
    // when none.
    int SheetOfDrawing(const QString &assembly, const QString &version, const QString &drawing,
        const QString *drawingVersion, bool last);
    // "MI", with any drawing version when none is given.
    bool ShowAssemblyAtSheet(bool check, const QString &assembly, const QString &version,
        const QString &drawing, const QString *drawingVersion);
    // The first documentation page whose chapter tree has the document, and
    // the language to open it in; -1 when none.
    int FindDocumentPage(const QString &language, const QString &number, const QString &version,
        QString &openLanguage);
    // Opens the document on that page; when it opened, switches to the page,
    // goes to the position and marks the search text (both may be empty).
    bool OpenDocumentAt(int index, const QString &language, const QString &number,
        const QString &version, const QString &position, const QString &furtherKey,
        const QString &searchText);

    // controls
    QWidget *m_coolbarPanel = nullptr;
    QMenuBar *m_menuMain = nullptr;
    QMenu *m_menuHelp = nullptr;
    TQKToolBar *m_speedBar = nullptr;
    QWidget *m_panelLogo = nullptr;
    TQKToolButton *m_btnHauptauswahl = nullptr;
    TQKToolButton *m_sep1 = nullptr;
    TQKToolButton *m_btnSuche = nullptr;
    TQKToolButton *m_btnBestellung = nullptr;
    TQKToolButton *m_sep2 = nullptr;
    TQKToolButton *m_btnZurueck = nullptr;
    TQKToolButton *m_btnVor = nullptr;
    QWidget *m_panelMain = nullptr;
    QStackedWidget *m_pctMain = nullptr;
    QWidget *m_tshUserDefined = nullptr;
    QWidget *m_tshSuche = nullptr;
    QWidget *m_tshBestellung = nullptr;
    QWidget *m_tshStartDlg = nullptr;
    QLabel *m_imageSmallLogo = nullptr;
    QLabel *m_kitLight = nullptr;
    QProgressBar *m_progressBar = nullptr;
    TQKStatusBar *m_statusBar = nullptr;
    QLabel *m_flag = nullptr;
    QLabel *m_lbSpk = nullptr;
    QTimer *m_tmrTime = nullptr;
    QTimer *m_timerOnIdleTest = nullptr;

    // the window's data
    QLabel *m_topLogo = nullptr;
    std::unique_ptr<QWidget> m_startPicture;
    bool m_mainSelectionActive = true;
    TZubSearchPageBase *m_searchPage = nullptr;
    bool m_searchesConfigured = false;
    TFormBestell *m_orderPage = nullptr;
    QPointer<QWidget> m_priceDialog;
    QPointer<TFormHelpWindow> m_helpWindow;
    TFormBackground *m_background = nullptr;
    bool m_ready = false;
    std::vector<std::unique_ptr<TUserWindowListType>> m_pages;
    std::vector<std::unique_ptr<TUserToolButtonType>> m_pluginToolButtons;
    TLinkQueue m_linkQueue;
    TLinkCommandServer *m_linkServer = nullptr;
    int m_currentPage = -1;
    QPointer<QWidget> m_relatedInfo;
    bool m_filterChangeRunning = false;
    bool m_closedForSuspend = false;
    bool m_pluginStatusText = false;
    bool m_afterOpenDone = false;
    bool m_catalogueOpen = false;
    bool m_coolbarResizing = false;
    std::function<bool()> m_connectAttempt;
    QString m_rootAssembly;
    QString m_rootAssemblyVersion;
    TSearchScopes m_searchScopes;
    // assembly, version and row of the search hit the parts lists mark
    QStringList m_markedHit;
    QStringList m_handledLinks;
    TPowerEvents *m_powerEvents = nullptr;
    TZubFilterBar *m_filterBar = nullptr;
    int m_monitor = -1;
};

