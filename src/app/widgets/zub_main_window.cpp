/*
 * Builds the program's main window, runs its start and switches between its pages. FormCreate
 * makes the controls once and then calls InitMainWindow, whose steps depend on their order and
 * which also copes with an order page left from an earlier run. After that ShowPage does the
 * switching, with the tab in front and m_currentPage as its state. Search page, order page,
 * plug-ins and application events call back through handlers that capture the window, and the
 * destructor empties the application-wide ones. Menu entries are reached by object name, so the
 * names given in BuildMenu must match the lookups.
 */
#include "app/widgets/zub_main_window.h"

#include "app/app_logging.h"
#include "app/widgets/zub_background_form.h"
#include "app/widgets/zub_filter_bar.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/widgets/zub_main_selection.h"
#include "app/widgets/zub_project_commands.h"
#include "app/widgets/zub_plugin_forms.h"
#include "app/zub_main_window_rules.h"
#include "app/zub_program_names.h"
#include "app/zub_startup_trace.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_driver_registry.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "plugins/zub_api_host.h"
#include "plugins/zub_plugin_java.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_tool_bar.h"
#include "database/zub_h2_warm_up.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/widgets/zub_status_bar.h"
#include "ui/zub_app_events.h"
#include "ui/zub_help_file.h"
#include "ui/zub_interaction.h"
#include "ui/zub_language_packs.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// A configured picture file; false when it is missing or unreadable.
bool LoadPictureFileAsPng(const QString &fileName, QImage &png)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    QImage picture(fileName);
    if (picture.isNull())
        return false;
    // The output is written only on success, so a caller's picture keeps its content when loading
    // fails. The conversion gives one pixel format with alpha, whatever the file held.
    png = picture.convertToFormat(QImage::Format_ARGB32);
    return true;
}

} // namespace

TUserWindowListType::TUserWindowListType() = default;

TUserWindowListType::~TUserWindowListType()
{
    // The entry owns its button, so dropping an entry also takes the button off the tool bar.
    // Deleting a null pointer does nothing, so an entry without a button needs no test.
    delete ToolButton.data();
}

QEvent::Type TMainWindow::LinkMessageType()
{
    // Qt reserves the types from QEvent::User (1000) to 65535 for applications. A message number
    // of 5, for example, gives type 1005; the number must keep the sum inside that range and
    // differ from the window's other message types, which event() tells apart by it.
    return QEvent::Type(QEvent::User + LinkMessageNumber);
}

TMainWindow::TMainWindow(const TZubStartContext &context, QWidget *owner)
    : TZubViewerMainForm(context, owner)
{
    setObjectName(u"MainWindow"_s);
    setWindowTitle(u"!!Ersatzteilkatalog"_s);
    setMinimumSize(400, 300);
    resize(914, 553);
}

TMainWindow::~TMainWindow()
{
    // Both receivers are emptied first, so that no link command or application request arrives
    // while the window's members are being taken down.
    SetLinkCommandReceiver({});
    SetAppRequestReceiver({});
    // The base closes the database when this window is gone already.
    if (Dbs() != nullptr)
        Dbs()->SetOnConnect({});
    // The pages go while the plug-ins can still free their forms.
    RemovePluginToolButtons();
    // The loop reaches the forms through the entries, so the forms are deleted first and the list
    // is cleared afterwards.
    for (const auto &page : m_pages)
        delete page->Form.data();
    m_pages.clear();
    delete m_orderPage;
    m_orderPage = nullptr;
    // Running searches are stopped while the page still exists to receive their end; only then is
    // it deleted.
    if (m_searchPage != nullptr)
        m_searchPage->StopAllSearches();
    delete m_searchPage;
    m_searchPage = nullptr;
    // The event table outlives the window and its handlers capture this window, so they must not
    // remain after it.
    ZubAppEvents().Clear();
}

// --- construction -----------------------------------------------------------------------------

bool TMainWindow::FormCreate()
{
    // 1.
    Trace(u"Main..."_s);
    m_topLogo = new QLabel(this);
    m_topLogo->setObjectName(u"TopLogo"_s);
    m_topLogo->hide();
    TWaitCursor wait;
    // No page has the index -1, so the first ShowPage with index 0 differs from the current state
    // and runs in full instead of returning early.
    m_currentPage = -1;
    BuildControls();

    // 2. the tool bar's look
    m_speedBar->SetToolbarStyleType(tstMarker);
    // Without this attribute Qt fills the background before the bar paints, so areas the bar
    // leaves out show no old pixels.
    m_speedBar->setAttribute(Qt::WA_OpaquePaintEvent, false);

    // 3. the application events
    HookApplicationEvents();

    // 4. the window's own objects
    SetSuppressDialogChars(true);
    m_linkQueue.Clear();
    m_pages.clear();
    m_pluginToolButtons.clear();
    // The window is optional: without a registered factory m_relatedInfo stays null, and a factory
    // may return null as well.
    if (const auto &factory = MainWindowFactories().relatedInfoWindow) {
        m_relatedInfo = factory(this);
        if (m_relatedInfo)
            m_relatedInfo->hide();
    }
    m_pluginStatusText = false;

    // 5.
    if (IsTerminating())
        return false;

    // 6. opening another project
    if (!IsProjectChoiceAllowed()) {
        // The separator goes together with the entry; otherwise the file menu would begin with a
        // line.
        MenuItem(u"ProjektOeffnen"_s)->setVisible(false);
        MenuItem(u"SeperatorOpen"_s)->setVisible(false);
    }

    // 7. the search page
    m_searchPage = CreateSearchPage(this);
    m_searchPage->setObjectName(u"FormStdSucheUndPdf"_s);
    m_searchPage->hide();
    m_searchPage->SetOrderingEnabled(IsOrderingEnabled());
    // Asks the list of pages at the time of the call, so pages added after this point are
    // refreshed too.
    m_searchPage->OnRefreshPartsLists = [this](QObject *) {
        for (const auto &page : m_pages) {
            if (page->Form)
                page->Form->SettingsChanged();
        }
    };
    m_searchPage->OnShowRelatedInfo
        = [this](QObject *, TRelInfoData *request) { ShowRelatedInfo(request); };
    // Handing over m_currentPage unchanged keeps the user page remembered while the search is in
    // front. The order commands do the same.
    m_searchPage->OnShowSearchPage = [this](QObject *) { ShowPage(TabSearch, m_currentPage); };

    ConnectProjectCommands(*this);

    // 8.
    return InitMainWindow(true);
}

// Makes the controls from top to bottom and places them in layouts; texts are still source texts
// and the page area is still empty of pages. BuildMenu must come before ConnectMenuCommands, which
// needs the entries.
void TMainWindow::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // the top: menu and tool bar
    m_coolbarPanel = new QWidget(this);
    m_coolbarPanel->setObjectName(u"CoolbarPanel"_s);
    auto *top = new QVBoxLayout(m_coolbarPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    m_menuMain = new QMenuBar(m_coolbarPanel);
    m_menuMain->setObjectName(u"menuMain"_s);
    // On platforms with a global menu bar Qt would otherwise move the menu out of the window,
    // where hiding m_coolbarPanel would no longer hide it.
    m_menuMain->setNativeMenuBar(false);
    top->addWidget(m_menuMain);
    auto *barRow = new QHBoxLayout();
    barRow->setContentsMargins(0, 0, 0, 0);
    m_speedBar = new TQKToolBar(m_coolbarPanel);
    m_speedBar->setObjectName(u"SpeedBar"_s);
    // the forms' shared highlight colours, for every button the bar gets
    m_speedBar->SetColorHighLight(palette().color(QPalette::Highlight));
    m_speedBar->SetColorHighLightText(palette().color(QPalette::HighlightedText));
    barRow->addWidget(m_speedBar, 1);
    m_panelLogo = new QWidget(m_coolbarPanel);
    m_panelLogo->setObjectName(u"PanelLogo"_s);
    barRow->addWidget(m_panelLogo);
    top->addLayout(barRow);
    layout->addWidget(m_coolbarPanel);

    const auto button
        = [this](const QString &name, const QString &caption, TElToolButtonType type = ebtButton) {
              TQKToolButton *b = m_speedBar->AddButton(type);
              b->setObjectName(name);
              b->setText(caption);
              return b;
          };
    m_btnHauptauswahl = button(u"SpeedButtonHauptauswahl"_s, u"&Hauptauswahl"_s);
    m_sep1 = button(u"ToolButtonSep1"_s, QString(), ebtSeparator);
    m_btnSuche = button(u"SpeedButtonSuche"_s, u"!!&Suche"_s);
    m_btnBestellung = button(u"SpeedButtonBestellung"_s, QString());
    m_sep2 = button(u"ToolButtonSep2"_s, QString(), ebtSeparator);
    m_btnZurueck = button(u"SpeedButtonZurueck"_s, u"!!&Zurück"_s);
    m_btnVor = button(u"SpeedButtonVor"_s, u"!!&Vor"_s);
    // These buttons show which tab is in front. Back and forward only trigger an action, so they
    // have no pressed state.
    for (TQKToolButton *b : { m_btnHauptauswahl, m_btnSuche, m_btnBestellung })
        b->setCheckable(true);
    connect(
        m_btnSuche, &QToolButton::clicked, this, [this] { ShowPage(TabSearch, m_currentPage); });
    connect(m_btnBestellung, &QToolButton::clicked, this,
        [this] { ShowPage(TabOrder, m_currentPage); });
    connect(m_btnZurueck, &QToolButton::clicked, this, &TMainWindow::HistoryBack);
    connect(m_btnVor, &QToolButton::clicked, this, &TMainWindow::HistoryForward);

    BuildMenu();
    ConnectMenuCommands();

    // the page area
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(m_panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_filterBar = new TZubFilterBar(m_panelMain);
    connect(m_filterBar, &TZubFilterBar::FilterClicked, this, &TMainWindow::RunFilterDialog);
    mainLayout->addWidget(m_filterBar);
    m_pctMain = new QStackedWidget(m_panelMain);
    m_pctMain->setObjectName(u"pctMain"_s);
    mainLayout->addWidget(m_pctMain);
    const auto sheet = [this](const QString &name) {
        auto *w = new QWidget(m_pctMain);
        w->setObjectName(name);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        m_pctMain->addWidget(w);
        return w;
    };
    // The order of these four calls fixes the sheet numbers: tshUserDefined 0, tshSuche 1,
    // tshBestellung 2, tshStartDlg 3. ShowPage passes its tab value straight to the stack and
    // CurrentTab returns the stack's index, so the Tab constants must have the same order.
    m_tshUserDefined = sheet(u"tshUserDefined"_s);
    m_tshSuche = sheet(u"tshSuche"_s);
    m_tshBestellung = sheet(u"tshBestellung"_s);
    m_tshStartDlg = sheet(u"tshStartDlg"_s);
    // The hidden label also stores the small logo: the search page and the order page take their
    // picture from it during set-up.
    m_imageSmallLogo = new QLabel(m_tshUserDefined);
    m_imageSmallLogo->setObjectName(u"ImageSmallLogo"_s);
    m_imageSmallLogo->hide();
    layout->addWidget(m_panelMain, 1);

    // the status bar
    m_statusBar = new TQKStatusBar(this);
    m_statusBar->setObjectName(u"StatusBar"_s);
    // SetStatusPanel addresses the panels by this order: 0 holds the catalogue identifier or a
    // plug-in's text, 1 the language, 2 the text of the page in front, 3 the busy display. A panel
    // inserted in between shifts these numbers.
    m_statusBar->AddPanel(160);
    m_statusBar->AddPanel(60);
    m_statusBar->AddPanel(0);
    m_statusBar->AddPanel(120);
    m_statusBar->AddPanel(20);
    auto *language = new QWidget();
    auto *languageLayout = new QHBoxLayout(language);
    languageLayout->setContentsMargins(2, 0, 2, 0);
    m_flag = new QLabel(language);
    m_flag->setObjectName(u"Flag"_s);
    m_lbSpk = new QLabel(language);
    m_lbSpk->setObjectName(u"lb_spk"_s);
    languageLayout->addWidget(m_flag);
    languageLayout->addWidget(m_lbSpk);
    m_statusBar->SetPanelControl(1, language);
    auto *busy = new QWidget();
    auto *busyLayout = new QHBoxLayout(busy);
    busyLayout->setContentsMargins(2, 0, 2, 0);
    m_kitLight = new QLabel(busy);
    m_kitLight->setObjectName(u"KitLight"_s);
    m_kitLight->hide();
    m_progressBar = new QProgressBar(busy);
    m_progressBar->setObjectName(u"ProgressBar"_s);
    m_progressBar->hide();
    busyLayout->addWidget(m_kitLight);
    busyLayout->addWidget(m_progressBar);
    m_statusBar->SetPanelControl(3, busy);
    layout->addWidget(m_statusBar);

    // the timers
    m_tmrTime = new QTimer(this);
    m_tmrTime->setObjectName(u"tmrTime"_s);
    m_tmrTime->setInterval(1000);
    connect(m_tmrTime, &QTimer::timeout, this, &TMainWindow::ShowTimeStatus);
    m_tmrTime->start();
    // Not started here: ShowTimeStatus starts it once a second. When DoIdle runs within the next
    // 100 ms it stops the timer and nothing more happens; otherwise the timeout does the idle work
    // itself.
    m_timerOnIdleTest = new QTimer(this);
    m_timerOnIdleTest->setObjectName(u"TimerOnIdleTest"_s);
    m_timerOnIdleTest->setInterval(100);
    connect(m_timerOnIdleTest, &QTimer::timeout, this, [this] {
        // the idle work stops the timer; it goes on until the application's
        // own idle work takes over again
        RunIdle();
        m_timerOnIdleTest->start();
    });
}

void TMainWindow::BuildMenu()
{
    // Both the menu and its action get the name, because MenuItem looks for QAction objects only;
    // with the name on the menu alone a whole menu could not be found.
    const auto menu = [this](const QString &name, const QString &caption) {
        QMenu *m = m_menuMain->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    // The object name is how an entry is found again later through MenuItem, so it has to be
    // unique within the menu bar. The caption is no use for that, since translation changes it.
    const auto item = [](QMenu *m, const QString &name, const QString &caption) {
        QAction *a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    const auto separator = [](QMenu *m, const QString &name) {
        QAction *a = m->addSeparator();
        a->setObjectName(name);
        return a;
    };

    QMenu *file = menu(u"Menu_Datei"_s, u"!!&Datei"_s);
    QAction *open = item(file, u"ProjektOeffnen"_s, u"!!Projekt öffnen..."_s);
    Q_UNUSED(open);
    separator(file, u"SeperatorOpen"_s);
    item(file, u"menuHauptauswahl"_s, u"!!&Hauptauswahl..."_s);
    separator(file, u"SeperatorHauptauswahl"_s);
    QAction *exit = item(file, u"Menu_Exit"_s, u"!!Programm be&enden"_s);
    // Goes through QWidget::close, so the exit entry takes the same close event as the window's
    // own close button.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *view = menu(u"MenueAnsicht"_s, u"!!&Ansicht"_s);
    QAction *order = item(view, u"menuBestellung"_s, u"!!Beste&llung"_s);
    // A click toggles a checkable entry by itself; ShowPage and KeepShownPagePressed then set the
    // state that matches the tab in front.
    order->setCheckable(true);
    connect(order, &QAction::triggered, this, [this] { ShowPage(TabOrder, m_currentPage); });
    QAction *search = item(view, u"menuSuche"_s, u"!!&Suche"_s);
    search->setCheckable(true);
    connect(search, &QAction::triggered, this, [this] { ShowPage(TabSearch, m_currentPage); });

    QMenu *print = menu(u"MenuItemPrintMain"_s, u"!!D&rucken"_s);
    item(print, u"Menu_AktuelleZeichnung"_s, u"!!Aktuelle &Zeichnung..."_s);
    item(print, u"MenuPrintAktuellenAusschnitt"_s, u"!!Aktuellen Zeichnungsausschnitt..."_s);
    item(print, u"Menu_AktuelleStckliste"_s, u"!!Aktuelle &Stückliste..."_s);
    item(print, u"AktuelleZeichnungundStckliste1"_s, u"!!Aktuelle Zeichnung und Stückliste..."_s);
    item(print, u"MenuItemPrintComplete"_s, u"!!Alle Zeichnungen und Stückliste..."_s);
    item(print, u"MenuItemPrintCatalogue"_s, u"!!Katalog drucken..."_s);
    item(print, u"MenuItemPrintPdf"_s, u"!!Dokument drucken..."_s);
    item(print, u"MenuItemPrintOrder"_s, u"!!Aktuelle Bestelll&iste drucken..."_s);
    item(print, u"MenuItemPrintEDocuPage"_s, u"!!Aktuelle Seite des Schaltplans drucken..."_s);
    item(print, u"MenuItemPrintEDocuComplete"_s, u"!!Kompletten Schaltplan drucken..."_s);

    QMenu *notes = menu(u"MenuNotizen"_s, u"!!&Notizen"_s);
    item(notes, u"MenuItemOverviewNotes"_s, u"!!Ü&bersicht..."_s);
    item(notes, u"MenuItemImportNotes"_s, u"!!&Import..."_s);
    item(notes, u"MenuItemExportNotes"_s, u"!!&Export..."_s);

    QMenu *options = menu(u"Optionen1"_s, u"!!Optionen"_s);
    item(options, u"Aktualisierung1"_s, u"!!Aktualisierung..."_s);
    item(options, u"mnu_Updatereport"_s, u"!!Anzeige Updatereports"_s);
    item(options, u"Sprache1"_s, u"!!Sprache..."_s);
    item(options, u"EmailOptionen1"_s, u"!!E-Mail-Optionen..."_s);
    item(options, u"mnu_SelectPreise"_s, u"!!Anzeige von Preisen..."_s);
    item(options, u"mnu_ImportPreise"_s, u"!!Preisinformation einlesen..."_s);
    item(options, u"Menu_BestAdrUpdate"_s, u"!!Aktualisiere Benutzereinstellungen..."_s);
    item(options, u"mnu_PrintLayouts"_s, u"!!Drucklayouts..."_s);
    item(options, u"menuAutoPreview"_s, u"!!automatischer Wechsel zum Preview"_s)
        ->setCheckable(true);

    m_menuHelp = menu(u"Menu_Hilfe"_s, u"!!&Hilfe"_s);
    item(m_menuHelp, u"Menu_Inhalt"_s, u"!!In&halt"_s);
    item(m_menuHelp, u"miSystemInfo"_s, u"!!Systeminformationen"_s);
    separator(m_menuHelp, u"SeperatorInfo"_s);
    item(m_menuHelp, u"Menu_Infober"_s, u"!!Info &über..."_s);

    // the commands whose windows are not registered
    if (!MainWindowFactories().emailSettings)
        MarkCommandNotBuilt(MenuItem(u"EmailOptionen1"_s));
    // The factory table is read once, while the menu is built. A window registered after
    // FormCreate does not take back the mark made here, so registration has to come first.
    if (!MainWindowFactories().priceDialog)
        MarkCommandNotBuilt(MenuItem(u"mnu_ImportPreise"_s));
    if (!MainWindowFactories().printLayouts)
        MarkCommandNotBuilt(MenuItem(u"mnu_PrintLayouts"_s));
    if (!MainWindowFactories().updateReport)
        MarkCommandNotBuilt(MenuItem(u"mnu_Updatereport"_s));
}

// Searches all levels of the menu bar for the object name and returns the first match, or null for
// an unknown name or before the menu exists. Several callers use the result without a test for
// entries that BuildMenu creates, so renaming or removing such an entry means changing those
// callers too.
QAction *TMainWindow::MenuItem(const QString &name) const
{
    if (m_menuMain == nullptr)
        return nullptr;
    const QList<QAction *> actions = m_menuMain->findChildren<QAction *>(name);
    return actions.isEmpty() ? nullptr : actions.first();
}

// Fills the application-wide event table with handlers that lead to this window. It runs before
// the order page exists, and InitMainWindow may replace that page later; therefore each basket
// handler looks at m_orderPage when it is called and does nothing without one.
void TMainWindow::HookApplicationEvents()
{
    TZubAppEvents &events = ZubAppEvents();
    events.OnAddToBasket = [this](QObject *, const QString &assembly, int value1, int value2,
                               const QString &entry, const QString &version) {
        if (m_orderPage == nullptr)
            return false;
        // The page may come to the front before the entry is added. The answer is ignored: the
        // entry is added whether or not the tab changed.
        OrderPageWantsToShow(assembly, entry, version);
        return m_orderPage->AddEntry(assembly, value1, value2, entry, version);
    };
    events.OnAddRecordsToBasket = [this](QObject *, TZubRecords *records, bool withHistory,
                                      bool showQuantityDialog, const TNavigationPath *path,
                                      int origin) {
        if (m_orderPage == nullptr)
            return false;
        // Several records have no single entry to name, so the page decides on empty texts.
        OrderPageWantsToShow(QString(), QString(), QString());
        return m_orderPage->AddRecords(records, withHistory, showQuantityDialog, path, origin);
    };
    events.OnAddSchematicPartToBasket
        = [this](QObject *, const QString &schematic, const QString &schematicVersion,
              const QString &itemType, const QString &itemId, const QString &partNumber,
              const QString &partVersion, const QString &quantity) {
              if (m_orderPage == nullptr)
                  return;
              OrderPageWantsToShow(partNumber, partVersion, quantity);
              m_orderPage->AddSchematicPart(
                  schematic, schematicVersion, itemType, itemId, partNumber, partVersion, quantity);
          };
    // a parts-list entry opens on the first catalogue page that holds its
    // assembly, an entry below a path along that path
    events.OnShowPartsListEntry
        = [this](QObject *, const QString &assembly, const QString &entry, const QString &version) {
              ShowPathAndRow(false, assembly, version, entry, TNavigationPath());
          };
    events.OnShowNavigationPath
        = [this](QObject *, const TNavigationPath *path, const QString &entry) {
              // An empty path has no last module to open.
              if (path == nullptr || path->IsEmpty())
                  return;
              ShowPathAndRow(false, path->GetLastModule(), path->GetLastVersion(), entry, *path);
          };
    HookLinkEvents();
}

// Leaves it to the order page whether adding something brings it to the front; the three texts
// describe what is added. Returns true when the tab was requested, false when there is no order
// page or it declines.
bool TMainWindow::OrderPageWantsToShow(
    const QString &text1, const QString &text2, const QString &text3)
{
    if (m_orderPage == nullptr || !m_orderPage->ShowOnAdd(text1, text2, text3))
        return false;
    ShowPage(TabOrder, m_currentPage);
    return true;
}

// Runs on each initialisation. The handlers are assigned, not added, so a second run replaces the
// old ones and no call arrives twice.
void TMainWindow::HookPluginManagerEvents()
{
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return;
    plugins->OnAddBasket
        = [this](TAPIPluginManager *, const TZubRecords &records, bool withHistory,
              bool showQuantityDialog, const TNavigationPath *path, TBestOrigin origin) {
              // The handler is looked up at the time of the call, so a plug-in's basket request
              // takes the same way as one from the program's own pages, including the test for an
              // order page. Without a handler the plug-in gets false.
              const auto &event = ZubAppEvents().OnAddRecordsToBasket;
              if (!event)
                  return false;
              // The plug-in's records are constant, while the event takes a pointer it may write
              // through; the copy keeps changes away from the plug-in's list.
              TZubRecords copy(records);
              return event(this, &copy, withHistory, showQuantityDialog, path, int(origin));
          };
    plugins->OnEnableKittLight
        = [this](TAPIPluginManager *, bool enable) { ShowBusyIndicator(enable); };
    plugins->OnShowRelInfoEvent = [this](TAPIPluginManager *, const TRelInfoData &data) {
        ShowRelatedInfo(const_cast<TRelInfoData *>(&data));
    };
    plugins->OnHauptAuswahlSelect = [this](TAPIPluginManager *, const TStartDlgInfo &info) {
        MainSelectionChosen(*this, info);
    };
    HookRunTimeEvents();
}

// --- the initialisation steps -----------------------------------------------------------------

bool TMainWindow::InitMainWindow(bool withStartDialog)
{
    // 1.
    Trace(u"Open config file (2)"_s);
    // The first run finds none. On a later run the old page leaves its tab and is deleted before
    // CreateOrderPage makes the next one, which may be of another kind when the configuration has
    // changed.
    if (m_orderPage != nullptr) {
        m_orderPage->EmbedInto(nullptr);
        delete m_orderPage;
        m_orderPage = nullptr;
    }
    // Takes back the stop that step 11 of an earlier run may have set.
    SetStartupStopped(false);
    TWaitCursor wait;
    SetHelpFile();
    m_mainSelectionActive = true;
    SetToolbarIcons();
    UpdateCaption();
    // While this is false GetHistoryState records nothing and SettingsChanged returns before it
    // reaches the help file and the page captions.
    m_ready = false;

    // 2.
    Trace(u"-translate"_s);
    TranslateComponent(this);

    // 3. the plug-in manager's events
    HookPluginManagerEvents();

    // 4.
    Trace(u"-Init Plug-ins"_s);
    // Comes after the handlers are set, so a plug-in that calls back while it starts already finds
    // them.
    InitPlugins();

    // 5.
    Trace(u"-Main window"_s);
    // winId() makes Qt create the native window if there is none yet, so plug-ins get a valid
    // handle although the window has not been shown.
    if (Plugins() != nullptr)
        Plugins()->SetPluginWindowHandle(u"MAINWINDOW"_s, ZubWindowHandle(winId()));

    // 6.
    Trace(u"-Icons"_s);
    LoadPluginIcons();

    // 7. the order page
    Trace(u"-Order"_s);
    CreateOrderPage();
    m_orderPage->AddMenuEntries(m_menuMain);

    // 8.
    Trace(u"-Toolbar"_s);
    BuildPluginToolButtons();

    // 9. the menus stay disabled until the catalogue is open
    Trace(u"-Menus"_s);
    // Disabling a top-level action blocks the whole menu below it. The step has to follow
    // AddMenuEntries, so that menus added by the order page are covered too.
    const QList<QAction *> topLevel = m_menuMain->actions();
    for (QAction *action : topLevel)
        action->setEnabled(false);

    const bool service = Context().serviceMode;
    // 10. the start dialogue
    if (withStartDialog && !service) {
        Trace(u"-Start dialogue"_s);
        bool taken = false;
        if (Plugins() != nullptr) {
            // The plug-ins are asked in order and the first one that runs its own dialogue ends
            // the loop. With three plug-ins of which the second accepts, the third is not asked,
            // and neither the start picture nor the notice about it follows.
            for (int i = 0; i < Plugins()->PluginCount() && !taken; ++i)
                taken = Plugins()->RunPluginStartDialogue(i);
        }
        if (!taken) {
            Trace(u"-Plug-in start dialogue: no"_s);
            // ShowStartScreen may have made the picture already; it is then kept as it is.
            if (!m_startPicture) {
                if (const auto &factory = MainWindowFactories().startPicture)
                    m_startPicture = factory(Config());
                if (m_startPicture)
                    m_startPicture->show();
            }
            // Lets the start picture paint before the following steps occupy the thread. The later
            // calls between the steps keep the window system served in the same way.
            QCoreApplication::processEvents();
            if (Plugins() != nullptr)
                Plugins()->NotifyStartScreenShown();
        }
    }

    // 11. a plug-in may stop the start
    if (!service && Plugins() != nullptr) {
        for (int i = 0; i < Plugins()->PluginCount(); ++i) {
            if (Plugins()->AskStopStartup(i)) {
                // The flag records the reason, the request ends the program with its own exit
                // code, and false travels back through FormCreate. The remaining steps, from the
                // logos on, are skipped.
                SetStartupStopped(true);
                RequestTerminate(ecStoppedByPlugin);
                Trace(u"OpenConfigFile2 failed"_s, TZubStartupTrace::Error);
                return false;
            }
        }
    }

    // 12.
    QCoreApplication::processEvents();
    Trace(u"-Logos"_s);
    // Must come before steps 13 and 14, because both pages copy the small logo that is loaded
    // here.
    LoadLogos();
    QCoreApplication::processEvents();

    // 13. the search page
    Trace(u"-Search"_s);
    SetUpSearchPage();
    QCoreApplication::processEvents();

    // 14. the order page
    Trace(u"-Order"_s);
    SetUpOrderPage();

    // 16. the price dialogue (15, the PDF reader's links, comes with the
    // document viewers: they hand their links to QueueLinkCommand)
    if (!m_priceDialog) {
        // Made once and kept when the initialisation runs again; stays null while no price
        // dialogue is registered.
        if (const auto &factory = MainWindowFactories().priceDialog) {
            m_priceDialog = factory(this);
            if (m_priceDialog)
                m_priceDialog->hide();
        }
    }

    // 17. the main selection's entries
    QCoreApplication::processEvents();
    if (!UsesMainSelection()) {
        // Button, menu entry and separator disappear together. OpenMainSelection relies on the
        // hidden button to refuse the command.
        m_btnHauptauswahl->setVisible(false);
        MenuItem(u"menuHauptauswahl"_s)->setVisible(false);
        m_sep1->setVisible(false);
    }

    // 18.
    Trace(u"-Search viewer"_s);
    const bool searchInViewer = Config()->ReadBool(u"VIEWER\\UseSearchInViewer"_s, true);
    m_btnSuche->setVisible(searchInViewer);
    MenuItem(u"menuSuche"_s)->setVisible(searchInViewer);

    // 19.
    Trace(u"-Design"_s);
    // Replaces the picture that SetToolbarIcons gave the button in step 1, and its caption, by the
    // configured ones.
    SetUpMainSelectionButton();
    SetTabOrderByPosition(this);
    QCoreApplication::processEvents();
    // The window stays bare during the rest of the start; ShowBackground(false) enables the menu
    // bar and shows these parts again.
    m_menuMain->setEnabled(false);
    m_coolbarPanel->hide();
    m_pctMain->hide();
    m_statusBar->hide();

    // 20.
    Trace(u"-Update"_s);
    update();
    Trace(u"-Translate"_s);
    // The second pass catches what was added after step 2, such as menu entries and tool buttons.
    // Captions set in steps 14 and 19 survive it because those controls were taken out of the
    // translation.
    TranslateComponent(this);
    QCoreApplication::processEvents();
    return true;
}

void TMainWindow::CreateOrderPage()
{
    const bool quotation = Config()->ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false);
    const int pluginForms = Plugins() != nullptr
        ? Plugins()->FormCount(QStringView(TFormBestellFromDLL::FormKind).toString())
        : 0;
    // The choice depends on the quotation setting and on how many order forms the plug-ins offer;
    // without a plug-in manager that number is 0.
    switch (ChooseOrderPageKind(quotation, pluginForms)) {
    case TOrderPageKind::Quotation:
        // The leading :: selects the free function. Without it the name would find this member,
        // which takes no arguments.
        m_orderPage = ::CreateOrderPage(TMainPageKind::Quotation, this);
        break;
    case TOrderPageKind::PluginForm:
        m_orderPage = new TFormBestellFromDLL(Plugins(), this);
        break;
    case TOrderPageKind::Standard:
        m_orderPage = ::CreateOrderPage(TMainPageKind::StandardOrder, this);
        break;
    }
    m_orderPage->hide();
}

void TMainWindow::SetUpSearchPage()
{
    m_searchPage->SetSearchHistory(Config()->ReadBool(u"VIEWER\\MitSuchHistory"_s, false));
    m_searchPage->EmbedInto(m_tshSuche);
    // The page may report while another tab is in front; its text must not replace that tab's text
    // then. Nothing is lost, because ShowPage fetches InfoText when the search comes to the front.
    m_searchPage->OnStatusText = [this](QObject *, const QString &text) {
        if (m_pctMain->currentIndex() == TabSearch)
            SetStatusPanel(2, text);
    };
    // The page starts inactive; ShowPage activates it when its tab is chosen.
    m_searchPage->SetActive(false);
    if (m_imageSmallLogo->pixmap().isNull() == false)
        m_searchPage->SetLogo(m_imageSmallLogo->pixmap().toImage());
    // a document hit opens on the first documentation page that holds the
    // document, with the word searched for marked
    m_searchPage->OnShowDocumentResult
        = [this](QObject *, const QString &document, const QString &version,
              const QString &language, const QString &position, const QString &searchText) {
              OpenDocumentOnPage(language, document, version, position, QString(), searchText);
          };
    m_searchPage->OnShowSchematicResult
        = [](QObject *sender, const QString &node, const QString &item) {
              // Passed on as an application event instead of a call to this window, which is why
              // the handler captures nothing.
              TZubAppEvents::Fire(
                  ZubAppEvents().OnShowSchematicItem, sender, node, QString(), item, QString());
          };
    // a schematic hit names its schematic and item: "ED" finds the page that
    // holds the schematic and shows the item
    m_searchPage->OnShowSchematicHit
        = [this](QObject *, const QString &schematic, const QString &schematicVersion,
              const QString &itemType, const QString &itemId) {
              ShowSchematicItem(false, schematic, schematicVersion, itemType, itemId);
          };
    // a parts hit opens its assembly along the path searched below, with
    // its row selected; the parts lists mark the hit
    m_searchPage->OnShowCatalogResult
        = [this](QObject *, const QString &assembly, const QString &version, const QString &row,
              const QString &pathText) {
              TNavigationPath path;
              TNavigationPath::ParseText(pathText, path);
              ShowPathAndRow(false, assembly, version, row, path);
              MarkSearchHit(assembly, version, row);
          };
    // The fast search is off unless its Active attribute is set. The search page then places its
    // bar in the filter bar's panel, above all tabs.
    if (m_filterBar != nullptr && Config() != nullptr
        && Config()->ReadAttributeBool(u"VIEWER\\FastSearch"_s, u"Active"_s, false))
        m_searchPage->HostQuickSearchBar(m_filterBar->FastSearchPanel());
}

void TMainWindow::SetUpOrderPage()
{
    m_orderPage->EmbedInto(m_tshBestellung);
    // Reports are taken only while the order tab is in front, by the same rule as for the search
    // page.
    m_orderPage->OnStatusText = [this](QObject *, const QString &text) {
        if (m_pctMain->currentIndex() == TabOrder)
            SetStatusPanel(2, text);
    };
    m_orderPage->OnShowRelatedInfo
        = [this](QObject *, TRelInfoData *request) { ShowRelatedInfo(request); };
    m_orderPage->SetActive(false);
    if (!m_imageSmallLogo->pixmap().isNull())
        m_orderPage->SetLogo(m_imageSmallLogo->pixmap().toImage());
    QImage icon;
    m_orderPage->GetPageIcon(icon);
    m_btnBestellung->SetGlyph(icon);
    // The page's caption replaces the translated source text for good.
    const QString caption = m_orderPage->GetPageCaption();
    // Has to happen before the new text is set: a control still known to the translation would get
    // its old source text back at the next TranslateComponent, which InitMainWindow runs as its
    // last step.
    UntranslateComponent(m_btnBestellung);
    if (QAction *menu = MenuItem(u"menuBestellung"_s)) {
        UntranslateComponent(menu);
        menu->setText(caption);
    }
    m_btnBestellung->setText(caption);
}

// Runs in step 19 of the initialisation and again from SettingsChanged, because the caption
// depends on the language. Picture and text both have a built-in replacement, so an empty
// configuration still gives a complete button.
void TMainWindow::SetUpMainSelectionButton()
{
    QImage picture;
    const QString file = Config()->ReadFileName(u"VIEWER\\Logos\\ButtonHauptauswahl"_s, QString());
    // Any failure, from an empty setting to an unreadable file, leads to the built-in picture
    // below. A configured picture is reduced to 256 colours without dithering and turned back into
    // 32 bits, so it has the same format as the others.
    if (!file.isEmpty() && QFileInfo(file).isFile() && LoadPictureFileAsPng(file, picture)) {
        // a picture of 256 colours
        picture = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                      .convertToFormat(QImage::Format_ARGB32);
    } else {
        GetNamedPng(u"ImgStructure_32"_s, picture);
    }
    m_btnHauptauswahl->SetGlyph(picture);
    TZubMultiSprache text;
    Config()->ReadMultiSprache(u"VIEWER\\Optic\\Texte\\HauptAuswahl"_s, text, u"!!&Hauptauswahl"_s);
    // The configured text in the current language comes first. When it is empty, the translation
    // of the standard caption is used.
    QString caption = text.GetText(GetLanguage());
    if (caption.isEmpty())
        caption = TranslateW(u"!!&Hauptauswahl"_s);
    UntranslateComponent(m_btnHauptauswahl);
    m_btnHauptauswahl->setText(caption);
    if (QAction *menu = MenuItem(u"menuHauptauswahl"_s)) {
        UntranslateComponent(menu);
        menu->setText(caption);
    }
}

// --- start screen -----------------------------------------------------------------------------

void TMainWindow::ShowStartScreen()
{
    // 1. the start-screen probe: may a plug-in show its own start screen?
    bool pluginScreen = false;
    TAPIPluginManager *plugins = Plugins();
    // The probe loads the plug-ins only for a few questions. When the interface is already
    // running, the loaded plug-ins are asked directly and nothing is shut down afterwards.
    const bool probe = plugins != nullptr && !IsPluginApiStarted();
    if (probe) {
        try {
            StartPluginApi(Context().programFolder, quintptr(QCoreApplication::applicationPid()),
                ZubWindowHandle(winId()), 1);
            plugins->Init(
                quintptr(QCoreApplication::applicationPid()), ZubWindowHandle(winId()), 1);
            plugins->CheckPluginVersions(GetFileVersionText());
        } catch (const std::exception &e) {
            // A failed probe only leaves a line in the log; the start goes on, and the loop below
            // asks whatever plug-ins the manager holds.
            qCWarning(lcApp).noquote() << "plug-in probe failed:" << GetExceptionMessage(e);
        }
    }
    if (plugins != nullptr) {
        // One plug-in with its own start screen is enough, so the loop ends at the first.
        for (int i = 0; i < plugins->PluginCount() && !pluginScreen; ++i)
            pluginScreen = plugins->HasPluginStartScreen(i);
        Trace(u"-Append Plug-in jars"_s);
        // Needs the plug-in list, so it has to run before the probe's UnloadAll.
        RegisterPluginJavaArchives(*plugins);
    }
    // Undoes only what the probe started, in reverse order: first the plug-ins, then the interface
    // they use. InitMainWindow initialises them again for the real run.
    if (probe) {
        Trace(u"-Shutdown (not installed)"_s);
        plugins->UnloadAll();
        ShutdownPluginApi();
    }

    // The jars are known once the plug-ins are: a catalogue in H2 has the Java
    // VM started now and its engine warmed up while the start picture and the
    // window are built.
    if (Config() != nullptr && Config()->GetDatabaseType() == ZubDbsKind::H2)
        StartH2EngineWarmUp();

    // 2., 3.
    if (pluginScreen) {
        Trace(u"Plug-in check start: true"_s);
        return;
    }
    Trace(u"Plug-in check start: false"_s);
    if (Context().serviceMode)
        return;
    if (!m_startPicture) {
        if (const auto &factory = MainWindowFactories().startPicture)
            m_startPicture = factory(Config());
    }
    if (m_startPicture) {
        // Processing the events paints the picture now; otherwise it would stay blank until the
        // start returns to the event loop.
        m_startPicture->show();
        QCoreApplication::processEvents();
    }
}

void TMainWindow::CloseStartScreen()
{
    Trace(u"Close splash"_s);
    // Resetting destroys the picture and leaves the pointer null, so a later start can create a
    // new one.
    m_startPicture.reset();
}

// --- layout, logos, help, language ---------------------------------------------------------------

void TMainWindow::SetToolbarIcons()
{
    // The logo panel stays in the bar's row but takes no room.
    m_panelLogo->setFixedWidth(0);
    const auto glyph = [](TQKToolButton *button, const QString &name) {
        QImage png;
        GetNamedPng(name, png);
        button->SetGlyph(png);
    };
    glyph(m_btnBestellung, u"ImgShopBasket_32"_s);
    glyph(m_btnSuche, u"ImgSearch_32"_s);
    glyph(m_btnHauptauswahl, u"ImgStructure_32"_s);
    glyph(m_btnZurueck, u"ImgBack_32"_s);
    glyph(m_btnVor, u"ImgForward_32"_s);
}

void TMainWindow::LoadLogos()
{
    // A missing file leaves the built-in picture.
    const auto load = [this](const QString &key, QLabel *label) {
        const QString file = Config()->ReadFileName(key, QString());
        QImage picture;
        if (!file.isEmpty() && QFileInfo(file).isFile() && LoadPictureFileAsPng(file, picture))
            label->setPixmap(QPixmap::fromImage(picture));
    };
    load(u"VIEWER\\Logos\\LogoOben"_s, m_topLogo);
    load(u"VIEWER\\Logos\\LogoUnten"_s, m_imageSmallLogo);
    // ShowBackground(false) deletes the background and clears the pointer, so a repeated
    // initialisation makes a new one here, while an existing one is kept.
    if (m_background == nullptr) {
        m_background = new TFormBackground(Config(), this);
        m_background->hide();
        m_background->EmbedInto(m_panelMain);
    }
}

void TMainWindow::SetHelpFile()
{
    // "ZUB" and the language, beside the program; a catalogue installed
    // apart from the program brings its help in its own folder
    QStringList folders { Context().programFolder };
    // Before a project is chosen the project file is empty and the program folder is the only one
    // given.
    if (!ProjectFile().isEmpty())
        folders.append(QFileInfo(ProjectFile()).absolutePath());
    SelectHelpFile(u"ZUB"_s, GetLanguage(), true, folders);
}

void TMainWindow::ShowLanguageIndicator()
{
    const QString language = GetLanguage();
    QImage flag;
    // The picture stays null when flags are switched off, when there are no language plug-ins or
    // when they have no flag for the language. The code then appears as text, so one of the two
    // labels is visible and the other hidden.
    if (Config()->ReadBool(u"VIEWER\\Optic\\ShowFlags"_s, false) && LanguagePlugins() != nullptr)
        flag = LanguagePlugins()->GetBitmap(language);
    if (!flag.isNull()) {
        m_flag->setPixmap(QPixmap::fromImage(flag));
        m_flag->show();
        m_lbSpk->hide();
    } else {
        m_lbSpk->setText(language);
        m_lbSpk->show();
        m_flag->hide();
    }
}

// Reads the order from the layout, which is what the user sees, not from the order of creation.
// Layout items without a widget, such as stretches, and widgets of other classes fail the cast and
// are left out.
QList<TQKToolButton *> TMainWindow::ToolButtonsInOrder() const
{
    QList<TQKToolButton *> order;
    QLayout *layout = m_speedBar->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *button = qobject_cast<TQKToolButton *>(layout->itemAt(i)->widget()))
            order += button;
    }
    return order;
}

void TMainWindow::ArrangeToolButtons()
{
    // The order differs from that of creation, where the search came before the order button. With
    // two pages and one plug-in button it becomes: Hauptauswahl, Sep1, page 1, page 2, plug-in,
    // Bestellung, Sep2, Suche, Zurueck, Vor.
    QList<TQKToolButton *> order { m_btnHauptauswahl, m_sep1 };
    for (const auto &page : m_pages)
        order += page->ToolButton.data();
    for (const auto &entry : m_pluginToolButtons)
        order += entry->ToolButton.data();
    order += { m_btnBestellung, m_sep2, m_btnSuche, m_btnZurueck, m_btnVor };
    m_speedBar->SetButtonOrder(order);
}

// Switches between the empty window with its background and the working window. Both branches set
// all the visible parts, so either can be called in any state, also twice in a row.
void TMainWindow::ShowBackground(bool on)
{
    // Painting is held back while many parts appear or disappear, so the user sees one change. No
    // return may be added before the call that turns it on again, or the window would stay frozen.
    setUpdatesEnabled(false);
    if (on) {
        if (m_background == nullptr) {
            m_background = new TFormBackground(Config(), this);
            m_background->hide();
        }
        m_background->EmbedInto(m_panelMain);
        m_menuMain->hide();
        m_coolbarPanel->hide();
        m_pctMain->hide();
        m_statusBar->hide();
    } else {
        m_menuMain->setEnabled(true);
        m_menuMain->show();
        m_menuMain->adjustSize();
        m_coolbarPanel->show();
        // Pages and plug-ins may have added buttons at the end of the bar since the last time;
        // they get their places before anything is painted.
        ArrangeToolButtons();
        m_pctMain->show();
        m_statusBar->show();
        if (m_background != nullptr) {
            // The panel is obtained from the form, so it has to be deleted before the form.
            delete m_background->PanelIntro();
            delete m_background;
            m_background = nullptr;
        }
    }
    setUpdatesEnabled(true);
    update();
}

// Offers only searches for which a page can show the hits. With two catalogue pages and one
// schematics page, kinds holds Catalog and EDocu once each, and without holds Documentation alone.
// Without a catalogue page both Catalog and Substitution are dropped.
void TMainWindow::ConfigureSearches()
{
    if (m_searchPage == nullptr)
        return;
    QStringList kinds;
    for (const auto &page : m_pages) {
        const QString kind = page->Form ? page->Form->SearchKind() : QString();
        if (!kind.isEmpty() && !kinds.contains(kind))
            kinds += kind;
    }
    QStringList without;
    if (!kinds.contains(u"Catalog"_s))
        without += { u"Catalog"_s, u"Substitution"_s };
    if (!kinds.contains(u"EDocu"_s))
        without += u"EDocu"_s;
    if (!kinds.contains(u"Documentation"_s))
        without += u"Documentation"_s;
    m_searchPage->SetAvailableSearches(u"DATABASE\\Suche\\AvailSearches"_s, without, kinds);
    // The automatic preview belongs to the parts lists, so its menu entry disappears when the
    // catalogue search is not offered.
    if (!m_searchPage->OffersSearch(u"Catalog"_s))
        MenuItem(u"menuAutoPreview"_s)->setVisible(false);
    // Keeps ShowPage from doing this on each switch; the list is built again only after the flag
    // has been cleared.
    m_searchesConfigured = true;
}

// --- pages ----------------------------------------------------------------------------------

int TMainWindow::AddUserPage(TZubViewerForm *form, const TZubMultiSprache &caption,
    const QString &pictureName, bool captionInDatabaseLanguage)
{
    QImage png;
    GetNamedPng(pictureName, png);
    return AddPageEntry(form, caption, captionInDatabaseLanguage, png, QString(), {});
}

int TMainWindow::CurrentTab() const
{
    return m_pctMain != nullptr ? m_pctMain->currentIndex() : TabUserDefined;
}

// Switches to a tab and, on the user tab, to a page. First all pages are deactivated and all
// buttons and entries released, then the chosen one is activated; this order keeps two pages from
// being active together. The stack turns afterwards, and help, print menu, notes menu and filter
// bar follow it.
void TMainWindow::ShowPage(int tab, int index)
{
    if (m_pctMain == nullptr)
        return;
    // Nothing is activated again when the place is already shown. The click has toggled the
    // checkable button, though, so its pressed state must be restored.
    if (CurrentTab() == tab && m_currentPage == index) {
        KeepShownPagePressed();
        return;
    }
    TWaitCursor wait;
    // For the search and order tabs the index does not select anything, it only remembers the user
    // page. Opening the search from page 2 gives the search tab with index 2.
    m_currentPage = index;
    if (m_searchPage != nullptr)
        m_searchPage->SetActive(false);
    if (m_orderPage != nullptr)
        m_orderPage->SetActive(false);
    m_btnSuche->setChecked(false);
    m_btnBestellung->setChecked(false);
    MenuItem(u"menuSuche"_s)->setChecked(false);
    MenuItem(u"menuBestellung"_s)->setChecked(false);
    for (int i = 0; i < int(m_pages.size()); ++i) {
        TUserWindowListType &page = *m_pages[size_t(i)];
        // True for one page at most, and for none while another tab is chosen; then all the hosts
        // are hidden.
        const bool shown = tab == TabUserDefined && i == index;
        // The page about to be shown is deactivated as well; it is activated again below, once all
        // the others are off.
        if (page.Form)
            page.Form->SetActive(false);
        if (page.Host)
            page.Host->setVisible(shown);
        if (page.ToolButton)
            page.ToolButton->setChecked(false);
        if (page.MenuItem)
            page.MenuItem->setChecked(false);
    }
    switch (tab) {
    case TabSearch:
        m_btnSuche->setChecked(true);
        MenuItem(u"menuSuche"_s)->setChecked(true);
        m_searchPage->SetActive(true);
        SetStatusPanel(2, m_searchPage->InfoText());
        break;
    case TabOrder:
        m_btnBestellung->setChecked(true);
        MenuItem(u"menuBestellung"_s)->setChecked(true);
        m_orderPage->SetActive(true);
        SetStatusPanel(2, m_orderPage->InfoText());
        break;
    case TabStartDialog:
        m_btnHauptauswahl->setChecked(true);
        SetStatusPanel(2, QString());
        break;
    default:
        // An index without a page, such as 0 while there are no pages, shows the tab without an
        // active form instead of reading past the list.
        if (index >= 0 && index < int(m_pages.size())) {
            TUserWindowListType &page = *m_pages[size_t(index)];
            if (page.Form) {
                page.Form->SetActive(true);
                SetStatusPanel(2, page.Form->InfoText());
                const QString kind = page.Form->SearchKind();
                // The quick search follows the kind of the page shown; a page without a kind
                // leaves the last scope in place.
                if (!kind.isEmpty() && m_searchPage != nullptr)
                    m_searchPage->SetQuickSearchScope(kind);
            }
            if (page.ToolButton)
                page.ToolButton->setChecked(true);
            if (page.MenuItem)
                page.MenuItem->setChecked(true);
        }
        break;
    }
    // the help context and the menus follow the form shown
    m_pctMain->setCurrentIndex(tab);
    if (TZubViewerForm *shown = ShownForm())
        SetHelpContext(shown->HelpContext());
    UpdatePrintMenu();
    UpdateNotesMenu();
    ShowFilterBar(ShownForm());
    // The searches depend on the open catalogue and its pages, so they are configured at the first
    // switch with a connected database.
    if (!m_searchesConfigured && Dbs() != nullptr && Dbs()->IsConnected())
        ConfigureSearches();
    if (Plugins() != nullptr) {
        QString text;
        if (Plugins()->GetStatusText(text) && !text.isEmpty()) {
            // From now on panel 0 belongs to the plug-ins: the flag stops ShowTimeStatus from
            // writing the catalogue identifier over their text each second.
            m_pluginStatusText = true;
            SetStatusPanel(0, text);
        }
    }
}

// Only presses what belongs to the current tab and page and changes no other state. It is needed
// because a click on a checkable button that is already pressed releases it before the handler
// runs.
void TMainWindow::KeepShownPagePressed()
{
    switch (CurrentTab()) {
    case TabSearch:
        m_btnSuche->setChecked(true);
        MenuItem(u"menuSuche"_s)->setChecked(true);
        break;
    case TabOrder:
        m_btnBestellung->setChecked(true);
        MenuItem(u"menuBestellung"_s)->setChecked(true);
        break;
    case TabStartDialog:
        m_btnHauptauswahl->setChecked(true);
        break;
    default:
        if (m_currentPage >= 0 && m_currentPage < int(m_pages.size())) {
            const TUserWindowListType &page = *m_pages[size_t(m_currentPage)];
            if (page.ToolButton)
                page.ToolButton->setChecked(true);
            if (page.MenuItem)
                page.MenuItem->setChecked(true);
        }
        break;
    }
}

// --- history ---------------------------------------------------------------------------------

void TMainWindow::GetHistoryState(THistoryObject &entry)
{
    // Entries made during the start are marked as not recorded, and their other fields are left
    // unset here.
    entry.Recorded = m_ready;
    if (!m_ready)
        return;
    entry.MainTab = CurrentTab();
    entry.Page = m_currentPage;
    // The window contributes tab and page; the page's form adds its own position. The search and
    // order tabs are remembered without details.
    if (entry.MainTab == TabUserDefined && m_currentPage >= 0 && m_currentPage < int(m_pages.size())
        && m_pages[size_t(m_currentPage)]->Form)
        m_pages[size_t(m_currentPage)]->Form->GetHistoryState(entry);
}

bool TMainWindow::IsSameHistoryState(const THistoryObject &first, const THistoryObject &second)
{
    if (first.MainTab != second.MainTab || first.Page != second.Page)
        return false;
    // Tab and page are equal at this point, so the first entry's page can judge both. Two entries
    // for the search tab with the same page index count as the same state, whatever was searched.
    if (first.MainTab == TabUserDefined && first.Page >= 0 && first.Page < int(m_pages.size())
        && m_pages[size_t(first.Page)]->Form)
        return m_pages[size_t(first.Page)]->Form->IsSameHistoryState(first, second);
    return true;
}

void TMainWindow::RestoreHistoryState(const THistoryObject &entry)
{
    // The page is brought to the front first and then restores its position. The index is checked
    // again because the entry may be older than the current list of pages.
    ShowPage(entry.MainTab, entry.Page);
    if (entry.MainTab == TabUserDefined && entry.Page >= 0 && entry.Page < int(m_pages.size())
        && m_pages[size_t(entry.Page)]->Form)
        m_pages[size_t(entry.Page)]->Form->RestoreHistoryState(entry);
}

// --- running -------------------------------------------------------------------------------

void TMainWindow::DoIdle(bool &done)
{
    // The application's own idle work has arrived, so the substitute timer is not needed until
    // ShowTimeStatus starts it again.
    if (m_timerOnIdleTest != nullptr)
        m_timerOnIdleTest->stop();
    UpdatePluginToolButtons();
    UpdatePrintStates();
    // Back and forward are made together in BuildControls, so one test covers both.
    if (m_btnZurueck != nullptr) {
        m_btnZurueck->setEnabled(CanGoBack());
        m_btnVor->setEnabled(CanGoForward());
    }
    TZubViewerMainForm::DoIdle(done);
}

bool TMainWindow::event(QEvent *event)
{
    // The posted messages are handled here from the event loop, after the code that sent them has
    // returned. True marks a message as finished; everything else goes to the base class.
    if (event->type() == LinkMessageType()) {
        RunNextLinkCommand();
        return true;
    }
    if (event->type() == RefreshPagesMessageType()) {
        RefreshPages();
        return true;
    }
    if (event->type() == HelpContextMessageType()) {
        // The cast relies on the type just compared: an event of this type must be a
        // TZubHelpContextEvent.
        SetHelpContext(static_cast<TZubHelpContextEvent *>(event)->Context);
        return true;
    }
    return TZubViewerMainForm::event(event);
}

void TMainWindow::SetStatusPanel(int panel, const QString &text)
{
    if (m_statusBar != nullptr)
        m_statusBar->SetPanelText(panel, text);
}

void TMainWindow::ShowBusyIndicator(bool on)
{
    ShowBusy(on);
}

void TMainWindow::ShowTimeStatus()
{
    // Called by the one-second timer, which already runs before a configuration file is open;
    // hence the tests.
    if (!m_pluginStatusText && Config() != nullptr && Config()->HasConfigFile())
        SetStatusPanel(
            0, TranslateW(u"!!Katalogkennung:"_s) + u' ' + Config()->GetCatalogIdentifier(false));
    // Gives the idle work a deadline of 100 ms: if DoIdle has not run by then, the timer runs it.
    if (m_timerOnIdleTest != nullptr)
        m_timerOnIdleTest->start();
}

void TMainWindow::SettingsChanged()
{
    TZubViewerMainForm::SettingsChanged();
    // The settings can change before the controls exist, so each part is tested. What needs a
    // finished start and a configuration follows after the m_ready test.
    if (m_lbSpk != nullptr)
        ShowLanguageIndicator();
    if (m_menuMain != nullptr)
        TranslatePluginTexts();
    if (!m_ready || Config() == nullptr)
        return;
    SetHelpFile();
    // the main selection's caption in the language now shown
    if (m_btnHauptauswahl != nullptr)
        SetUpMainSelectionButton();
    // the pages' captions in the language they are shown in
    const QStringList fallback = Config()->GetFallbackLanguages();
    for (const auto &page : m_pages) {
        if (!page->Caption)
            continue;
        QString language = GetLanguage();
        // Starts from the interface language and lets the database language take its place for
        // pages that ask for it. With a German interface and an English catalogue such a page is
        // captioned in English, the others in German.
        if (page->CaptionInDatabaseLanguage)
            GetDataBaseLanguage(language);
        // Without configured fallback languages only the text in the wanted language is used; with
        // them the caption can come from the next language that has one.
        const QString text = fallback.isEmpty()
            ? page->Caption->GetText(language)
            : page->Caption->GetTextWithFallback(language, &fallback);
        if (page->MenuItem)
            page->MenuItem->setText(text);
        if (page->ToolButton)
            page->ToolButton->setText(text);
    }
    if (m_orderPage != nullptr) {
        // The page is asked again because its caption was taken out of the translation in
        // SetUpOrderPage, so nothing else would change it with the language.
        const QString caption = m_orderPage->GetPageCaption();
        m_btnBestellung->setText(caption);
        if (QAction *menu = MenuItem(u"menuBestellung"_s))
            menu->setText(caption);
    }
    if (VisObject() != nullptr && VisObject()->IsReady())
        VisObject()->Reload();
    // The plug-ins are told last, so they find the window's captions and the visualisation already
    // up to date.
    if (Plugins() != nullptr)
        Plugins()->NotifySettingsChanged();
}

bool TMainWindow::SelectProjectFile(QString &fileName)
{
    // A dialog would block a run in which nobody can answer it. The answer is false, as after a
    // cancelled dialog, and fileName stays unchanged.
    if (Context().serviceMode || IsNonInteractive()) {
        qCWarning(lcApp) << "no project file chosen: nobody can be asked";
        return false;
    }
    return OpenFileDialog(this, u"qkk"_s, TranslateW(u"!!Projektdateien"_s) + u" (*.qkk)|*.qkk"_s,
        Context().programFolder, TranslateW(u"!!Projektdatei öffnen"_s), fileName);
}

#include "moc_zub_main_window.cpp"
