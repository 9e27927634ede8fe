/*
 * Builds the catalogue page that sets a module tree beside the parts-list window and keeps both on
 * the same assembly. A selection in the tree goes to the list as a navigation path, and an
 * assembly shown by the list goes back to the tree; m_updatingFromTree and m_updatingFromList mark
 * the direction under way, so that one side's answer does not start the other again. LoadSettings
 * reads the configuration into m_switches, hands the values to the list window and embeds the
 * related-information views. Those views come from a factory that has to be registered before
 * that, sit below the tree and beside the parts list, and follow the current entry.
 */
#include "partslist/widgets/zub_tree_image_view.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_tree_view.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/zub_related_info_registry.h"
#include "search/zub_module_hierarchie_net.h"
#include "search/zub_module_search_cache.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_gear_link.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "partslist/widgets/partslist_widgets_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

// Posted when the tree pane was resized: the splitter is corrected once the
// resize has ended.
const QEvent::Type AdjustRelatedInfoEvent = QEvent::Type(QEvent::User + 10149);

// The key under which the parts list's related-information pages are configured; LoadSettings
// appends a page's own key to it, such as \Usage, and asks the registry about the whole group with
// it.
const QString RelatedInfoContext = u"DATABASE\\RelatedInfo\\Stueckliste"_s;

// A static inside the function is built on the first call, so code that registers a factory during
// start-up finds it ready whatever the order of static initialisation. It is empty until then, and
// EmbedRelatedInfo tests it before calling.
TRelatedInfoEmbedFactory &EmbedFactory()
{
    static TRelatedInfoEmbedFactory factory;
    return factory;
}

// One link shared by all pages, called with number, version and sheet when a drawing link was
// redirected to another assembly. It may be unset, which ModuleLinkActivated checks first, since
// calling an empty std::function throws.
std::function<void(const QString &, const QString &, const QString &)> &ModuleSheetLink()
{
    static std::function<void(const QString &, const QString &, const QString &)> link;
    return link;
}

QWidget *NewPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return panel;
}

QSplitter *NewSplitter(const QString &name, Qt::Orientation orientation, QWidget *parent)
{
    auto *splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(name);
    // The user cannot drag a pane down to nothing; panes disappear through setVisible alone, so
    // the visibility switches stay true to what is on screen.
    splitter->setChildrenCollapsible(false);
    return splitter;
}

// Every item of the given path has an equal item (number and version) at the
// same index of the other.
bool PathAgrees(const TNavigationPath &given, const TNavigationPath &other)
{
    // A longer path cannot be the beginning of a shorter one, and the test keeps the index below
    // within both paths. The relation is one-sided: A/B agrees with A/B/C, A/B/C does not agree
    // with A/B, and an empty given path agrees with any other.
    if (given.Count() > other.Count())
        return false;
    for (int i = 0; i < given.Count(); ++i) {
        const TModuleId &a = given.GetModuleId(i);
        const TModuleId &b = other.GetModuleId(i);
        if (a.Module != b.Module || a.Version != b.Version)
            return false;
    }
    return true;
}

// With equal lengths, agreeing at the beginning means agreeing in full.
bool SamePath(const TNavigationPath &first, const TNavigationPath &second)
{
    return first.Count() == second.Count() && PathAgrees(first, second);
}

// Returns 0 when no screen is known; RestoreTreeWidth then leaves the width unlimited.
int ScreenWidth(const QWidget *widget)
{
    QScreen *screen = widget->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

} // namespace

// Takes effect the next time EmbedRelatedInfo creates views; views that already exist are kept.
void SetRelatedInfoEmbedFactory(TRelatedInfoEmbedFactory factory)
{
    EmbedFactory() = std::move(factory);
}

void TFormTreeImageView::SetModuleSheetLink(
    std::function<void(const QString &, const QString &, const QString &)> link)
{
    ModuleSheetLink() = std::move(link);
}

// Works from the outside in: splitters and panels first, then the tree and the list placed into
// them, then the callbacks that join the two. The callbacks reach through this page to m_tree and
// m_list, so their lifetime is tied to the tear-down order in the destructor.
TFormTreeImageView::TFormTreeImageView(QWidget *owner)
    : TZubViewerForm(owner)
{
    setObjectName(u"FormTreeImageView"_s);
    QWidget *panelMain = MainPanel();
    // The main panel may already bring a layout, whose margins are then left alone; the tool bar
    // step further down allows for one that is not a vertical box.
    QLayout *mainLayout = panelMain->layout();
    if (mainLayout == nullptr) {
        mainLayout = new QVBoxLayout(panelMain);
        mainLayout->setContentsMargins(0, 0, 0, 0);
    }

    m_splitterMain = NewSplitter(u"SplitterMain"_s, Qt::Horizontal, panelMain);
    m_panelLeft = NewPanel(u"PanelLeft"_s, m_splitterMain);
    m_splitterLeft = NewSplitter(u"SplitterLeft"_s, Qt::Vertical, m_panelLeft);
    m_panelLeft->layout()->addWidget(m_splitterLeft);
    m_panelTreeView = NewPanel(u"PanelTreeView"_s, m_splitterLeft);
    m_panelRelatedInfo = NewPanel(u"PanelRelatedInfo"_s, m_splitterLeft);
    m_splitterLeft->addWidget(m_panelTreeView);
    m_splitterLeft->addWidget(m_panelRelatedInfo);
    // Like the right panel below, hidden until UpdatePanels finds a view with content for it.
    m_panelRelatedInfo->hide();

    m_panelCenterRight = NewPanel(u"PanelCenterRight"_s, m_splitterMain);
    m_splitterRight = NewSplitter(u"SplitterRight"_s, Qt::Horizontal, m_panelCenterRight);
    m_panelCenterRight->layout()->addWidget(m_splitterRight);
    m_panelVorschau = NewPanel(u"PanelVorschau"_s, m_splitterRight);
    m_panelRelatedInfoRight = NewPanel(u"PanelRelatedInfoRight"_s, m_splitterRight);
    m_splitterRight->addWidget(m_panelVorschau);
    m_splitterRight->addWidget(m_panelRelatedInfoRight);
    // Extra width goes to the parts list at index 0, so the related-information pane beside it
    // keeps its size when the window grows.
    m_splitterRight->setStretchFactor(0, 1);
    m_panelRelatedInfoRight->hide();

    m_splitterMain->addWidget(m_panelLeft);
    m_splitterMain->addWidget(m_panelCenterRight);
    // Index 1 is the part right of the tree; stretching that alone keeps the tree at the width the
    // user chose.
    m_splitterMain->setStretchFactor(1, 1);
    mainLayout->addWidget(m_splitterMain);

    // the tree
    m_tree = new TFormZubTreeView(this);
    m_tree->EmbedInto(m_panelTreeView);
    if (QTreeView *view = m_tree->TreeView())
        view->setFrameShape(QFrame::NoFrame);
    m_tree->OnSelectionChanged = [this](QObject *) { TreeSelectionChanged(); };
    m_tree->OnShowRelatedInfo = [this](QObject *, TRelInfoData *request) {
        ShowRelatedInfo(request);
    };

    // the parts-list window
    m_list = new TFormStdStueckListe(this);
    m_list->EmbedInto(m_panelVorschau);
    // The list starts inactive and is switched on together with the page in SetActive.
    m_list->SetActive(false);
    m_list->OnShowRelatedInfo = [this](QObject *, TRelInfoData *request) {
        ShowRelatedInfo(request);
    };
    m_list->OnModuleShown = [this](QObject *sender, const QString &number,
                                const QString &version) { ModuleShown(sender, number, version); };
    m_list->OnReloadRequest = [this](QObject *, const QString &number, const QString &version,
                                  int sheet, bool overview, bool, bool, bool active) {
        ListFilterChanged(number, version, sheet, overview, active);
    };
    m_list->OnModuleLinkActivated = [this](QObject *, TGearLink *link) {
        ModuleLinkActivated(link);
    };
    m_list->OnSelectionChanged = [this](QObject *) { UpdateEmbeddedRelatedInfo(); };
    // the list window's tree, related-information and assembly buttons
    m_list->OnTreeToggled = [this](QObject *) { SetTreeVisible(!m_switches.TreeVisible); };
    m_list->OnRelInfoRightToggled = [this](QObject *) {
        SetRelatedInfoRight(!m_relInfoRightShown);
    };
    // Direction 1 means forward and any other value back. The callback below that answers whether
    // a step is possible reads the number the same way, and the two must stay in agreement.
    m_list->OnModuleNavigate = [this](QObject *, int direction) {
        if (direction == 1)
            m_tree->SelectNext(true);
        else
            m_tree->SelectPrevious(true);
    };
    m_list->OnCanModuleNavigate = [this](QObject *, int direction) {
        return direction == 1 ? m_tree->CanSelectNext(true) : m_tree->CanSelectPrevious(true);
    };
    // The entry is read into locals first, so the caller's variables stay untouched when the tree
    // has no selected entry. The material number and its version are needed for the call but are
    // not passed on.
    m_list->OnGetParentEntry = [this](QObject *, QString &module, QString &version,
                                   QString &lfdnr, QString &sach, QString &sver) {
        QString kVari, kVer, kLfdnr, kSach, kSver, kMatnr, kMver;
        if (!m_tree->GetSelectedEntry(kVari, kVer, kLfdnr, kSach, kSver, kMatnr, kMver))
            return false;
        module = kVari;
        version = kVer;
        lfdnr = kLfdnr;
        sach = kSach;
        sver = kSver;
        return true;
    };

    // the list window's tool bar sits above both panes
    if (QWidget *bar = m_list->ToolbarMain()) {
        bar->setParent(panelMain);
        if (auto *box = qobject_cast<QVBoxLayout *>(mainLayout))
            box->insertWidget(0, bar);
        else
            mainLayout->addWidget(bar);
    }

    // splitterMoved comes from dragging a handle and not from setSizes, so the widths set by
    // RestoreTreeWidth are not written back as if the user had chosen them.
    connect(m_splitterMain, &QSplitter::splitterMoved, this, [this] { StoreTreeWidth(); });
    connect(m_splitterRight, &QSplitter::splitterMoved, this, [this] { StoreTreeWidth(); });
    // The two filters feed eventFilter, which needs the tree pane's resizes and the focus changes
    // of both panes.
    m_panelTreeView->installEventFilter(this);
    m_panelVorschau->installEventFilter(this);

    // The plug-in manager is looked up at each call rather than kept, so the page works without
    // one and picks it up when it appears later.
    PluginModuleSelected = [this](const QString &number, const QString &version) {
        if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
            plugins->NotifyTreeSelection(number, version);
    };
    // Answers whether a plug-in took over the link; number, version and sheet then carry the new
    // target. Without a plug-in manager the answer is false, and ModuleLinkActivated falls back to
    // the list window's own jump.
    PluginRedirectModuleLink = [this](const QString &rootNumber, const QString &rootVersion,
                                   const QString &treeNumber, const QString &treeVersion,
                                   const QString &key, const QString &keyVersion,
                                   const TNavigationPath &path, QString &number,
                                   QString &version, QString &sheet) {
        TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        if (plugins == nullptr)
            return false;
        return plugins->RedirectModuleLink(key, keyVersion, &path, number, version, sheet,
            { rootNumber, rootVersion, treeNumber, treeVersion, QString() });
    };
}

TFormTreeImageView::~TFormTreeImageView()
{
    // the list window and the tree go first, each with its panels taken
    // back, while the panels they sit in still exist
    m_tree->OnSelectionChanged = nullptr;
    // The embedded views live in this page's panels and call back into it, so they go while both
    // are still whole.
    FreeRelatedInfo();
    // The base method is named outright: this class's own EmbedInto would also run UpdatePanels,
    // which works on the list window that is about to be taken apart.
    TZubViewerForm::EmbedInto(nullptr);
    // From here on the list must not call back into the page: these handlers reach into the tree
    // and the panels, and taking the list out of its panel could still set them off.
    m_list->OnModuleShown = nullptr;
    m_list->OnSelectionChanged = nullptr;
    m_list->OnCanModuleNavigate = nullptr;
    m_list->OnGetParentEntry = nullptr;
    // The constructor moved the bar to the page's main panel; it returns to the list's own panel
    // so that it goes with the list and not with the page.
    if (QWidget *bar = m_list->ToolbarMain())
        bar->setParent(m_list->MainPanel());
    m_list->EmbedInto(nullptr);
    // The list is deleted before the tree because callbacks still set on it, such as the one for
    // stepping through modules, use m_tree.
    delete m_list;
    m_tree->EmbedInto(nullptr);
    delete m_tree;
}

bool TFormTreeImageView::Connected()
{
    TZubDbsBase *database = GetDbs();
    return database && database->IsConnected();
}

// Like the two readers below, gives the default when there is no configuration, so callers need no
// test of their own.
bool TFormTreeImageView::ConfigBool(const QString &key, bool defaultValue)
{
    TZubConfig *config = GetConfig();
    return config ? config->ReadBool(key, defaultValue) : defaultValue;
}

int TFormTreeImageView::ConfigInt(const QString &key, int defaultValue)
{
    TZubConfig *config = GetConfig();
    return config ? config->ReadInteger(key, defaultValue) : defaultValue;
}

bool TFormTreeImageView::ConfigAttributeBool(
    const QString &key, const QString &name, bool defaultValue)
{
    TZubConfig *config = GetConfig();
    return config ? config->ReadAttributeBool(key, name, defaultValue) : defaultValue;
}

// --- the page bases ------------------------------------------------------------------------

void TFormTreeImageView::SetActive(bool active)
{
    // The base comes first, so the page's own state is settled before the list and the tree are
    // switched; TreeSelectionChanged asks IsActive before it passes a selection on.
    TZubViewerForm::SetActive(active);
    m_list->SetPageShown(active);
    m_list->SetActive(active);
    m_tree->SetActive(active);
}

// A parent puts the page in place with the stored tree width, except in authoring mode, which
// leaves width and help context alone; a missing configuration counts as not authoring. Null takes
// the page out, drops the embedded views and brings buttons and panels in line with that.
void TFormTreeImageView::EmbedInto(QWidget *parent)
{
    TZubViewerForm::EmbedInto(parent);
    if (parent != nullptr) {
        TZubConfig *config = GetConfig();
        if (config == nullptr || !config->IsAuthoringMode()) {
            RestoreTreeWidth();
            setProperty("HelpContext", 5020);
        }
    } else {
        FreeRelatedInfo();
        UpdatePanels();
    }
}

void TFormTreeImageView::DatabaseStateChanged()
{
    // Tree and list hear of the change before the page acts, since the steps below select in the
    // tree and ask the list for its path.
    m_tree->DatabaseStateChanged();
    m_list->DatabaseStateChanged();
    if (Connected()) {
        RestoreTreeWidth();
        PlaceHeaderLines();
        // the list shows again what it showed before the database closed:
        // the tree marks that assembly again
        if (!m_list->ModuleNumber.isEmpty()) {
            TNavigationPath path;
            m_list->GetNavigationPath(path);
            // Without the flag, selecting in the tree would send the same path back to the list
            // that already shows it.
            m_updatingFromList = true;
            m_tree->SelectPath(m_list->ModuleNumber, m_list->ModuleVersion, path);
            m_updatingFromList = false;
        }
    } else {
        FreeRelatedInfo();
        UpdatePanels();
        // The search cache was set up with the database that has just closed; SetRoot requests one
        // again.
        m_cache.reset();
    }
}

// The first call settles the layout once, and its flag is set beforehand so that a failure there
// does not repeat it. After that the tree, the list and the search cache get their turn in this
// order with the same done flag; an exception ends the turn for those still waiting.
void TFormTreeImageView::DoIdle(bool &done)
{
    try {
        if (!m_firstIdleDone) {
            m_firstIdleDone = true;
            // one more layout pass once the page is in place
            m_panelVorschau->updateGeometry();
            if (QLayout *layout = m_panelVorschau->layout())
                layout->activate();
        }
        m_tree->DoIdle(done);
        m_list->DoIdle(done);
        if (m_cache)
            m_cache->IdleStep(done);
    } catch (const std::exception &) {
        // idle work is retried on the next call
    }
}

void TFormTreeImageView::SetLogo(const QImage &picture)
{
    m_list->SetLogo(picture);
}

void TFormTreeImageView::SettingsChanged()
{
    if (!Connected())
        return;
    // Path and root are read before SetRoot builds the tree anew, so that the earlier place can be
    // found again afterwards.
    TNavigationPath path;
    m_tree->GetNavigationPath(path);
    QString rootNumber;
    QString rootVersion;
    m_tree->GetRootModule(rootNumber, rootVersion);
    // Covers both the new root and the selection, as either may report a change; the list is
    // refreshed once by its own SettingsChanged at the end.
    m_updatingFromList = true;
    m_tree->SetRoot(rootNumber, rootVersion, GetRootNodeText(), -1);
    if (!m_list->ModuleNumber.isEmpty())
        m_tree->SelectPath(m_list->ModuleNumber, m_list->ModuleVersion, path);
    m_updatingFromList = false;
    m_list->SettingsChanged();
}

// Null brings the bar back to the page's main panel, where the constructor had put it.
void TFormTreeImageView::EmbedToolbar(QWidget *parent)
{
    if (QWidget *bar = m_list->ToolbarMain())
        EmbedPanel(bar, parent != nullptr ? parent : MainPanel());
}

// The list window alone writes, restores and compares history entries; the tree adds nothing of
// its own to them.
void TFormTreeImageView::GetHistoryState(THistoryObject &entry)
{
    m_list->GetHistoryState(entry);
}

void TFormTreeImageView::RestoreHistoryState(const THistoryObject &entry)
{
    m_list->RestoreHistoryState(entry);
}

bool TFormTreeImageView::IsSameHistoryState(
    const THistoryObject &first, const THistoryObject &second)
{
    return m_list->IsSameHistoryState(first, second);
}

bool TFormTreeImageView::ContainsModule(const QString &assembly, const QString &version)
{
    return m_list->ContainsModule(assembly, version);
}

QString TFormTreeImageView::SearchKind() const
{
    return u"Catalog"_s;
}

QList<QWidget *> TFormTreeImageView::FocusPanes()
{
    QList<QWidget *> panes;
    if (m_tree != nullptr)
        panes.append(m_tree->TreeView());
    if (m_list != nullptr) {
        panes.append(m_list->Frame()->Viewer());
        panes.append(m_list->Frame()->GridListe());
    }
    return panes;
}

// --- for the main window and the entry picker ------------------------------------------------

void TFormTreeImageView::SetRoot(const QString &number, const QString &version)
{
    // Tree, list and search cache have to share one root, so a new root is set here for all three
    // and not on one of them. Without a database the cache is left as it was.
    m_tree->SetRoot(number, version, GetRootNodeText(), -1);
    m_list->SetRootModule(number, version);
    if (TZubDbsBase *database = GetDbs())
        GetModuleSearchCache(m_cache, database, number, version);
}

void TFormTreeImageView::ShowModule(const QString &number, const QString &version, int sheet,
    bool overview, bool reload, bool extendPath)
{
    // the list asks the tree again when it shows the assembly
    const TFormZubTreeView::TMissMemo memo(*m_tree);
    // The tree moves silently, and the call at the end loads the list once with the sheet,
    // overview and reload wishes that a tree selection could not carry.
    m_updatingFromList = true;
    m_tree->SelectModule(number, version, true, true);
    m_updatingFromList = false;
    m_list->ShowModule(number, version, sheet, overview, reload, extendPath);
}

// Leaves the tree alone when its present place already fits: the path must be the beginning of the
// tree's path, and the hierarchy check must accept the wanted assembly for the tree's last module.
// For the path A/B, a tree at A/B/C goes on to the hierarchy check, while a tree at A/X fails at
// the second item and is moved to A/B.
void TFormTreeImageView::SyncTreeWithPath(
    const TNavigationPath &path, const QString &number, const QString &version)
{
    TNavigationPath treePath;
    m_tree->GetNavigationPath(treePath);
    bool agrees = PathAgrees(path, treePath);
    if (agrees && !treePath.IsEmpty()) {
        TZubDbsBase *database = GetDbs();
        // Without a database the hierarchy cannot be asked, which counts as not fitting, so the
        // given path is selected.
        agrees = database != nullptr
            && IsModuleInHierarchy(*database, treePath.GetLastModule(),
                treePath.GetLastVersion(), number, version, true);
    }
    // An empty path names no place to go to, so the tree stays where it is even if the hierarchy
    // check failed.
    if (!agrees && !path.IsEmpty()) {
        m_updatingFromList = true;
        m_tree->SelectPath(path.GetLastModule(), path.GetLastVersion(), path);
        m_updatingFromList = false;
    }
}

void TFormTreeImageView::GetNavigationPath(TNavigationPath &path)
{
    m_tree->GetNavigationPath(path);
}

void TFormTreeImageView::SetTreeVisible(bool visible)
{
    // The switch, the pane, the button and the user's setting are changed together, so the toggle
    // callback can rely on the switch and the next start finds the same state.
    m_switches.TreeVisible = visible;
    m_panelLeft->setVisible(visible);
    if (auto *button
        = qobject_cast<QToolButton *>(m_list->ToolbarControl(u"SpeedButtonShowTree"_s)))
        button->setChecked(visible);
    if (TZubUserSettings *settings = GetUserSettings())
        settings->SetBoolean(UserSetting::ShowTree, visible);
}

void TFormTreeImageView::SetRelatedInfoRight(bool on)
{
    // Without a right view the wish is dropped and the user's stored setting survives for a time
    // when there is one. UpdatePanels runs in both cases, because the clicked button may have
    // changed its own mark and has to be put back.
    if (m_relInfoRightAvailable) {
        m_relInfoRightShown = on;
        m_switches.RelInfoRight = on;
        if (TZubUserSettings *settings = GetUserSettings())
            settings->SetBoolean(UserSetting::ShowRelInfoRight, on);
    }
    UpdatePanels();
}

// Setting the list's field changes nothing on screen by itself; the update request makes the tool
// bar follow. The two methods below work the same way.
void TFormTreeImageView::ShowTreeButton(bool on)
{
    m_switches.TreeButton = on;
    m_list->TreeButtonShown = on;
    m_list->RequestButtonUpdate();
}

void TFormTreeImageView::ShowNavigationButtons(bool on)
{
    m_switches.NavigationButtons = on;
    m_list->NavigationButtonsShown = on;
    m_list->RequestButtonUpdate();
}

void TFormTreeImageView::SetModuleNavigation(bool on)
{
    m_switches.ModuleNavigation = on;
    m_list->ModuleNavigationShown = on;
    m_list->RequestButtonUpdate();
}

// The row colours are refreshed at once, while the icons are merely marked and worked out later in
// idle time, which keeps this quick for long lists.
void TFormTreeImageView::RefreshNotesIcons()
{
    m_list->RefreshRowColours();
    m_list->MarkAllRowIconsPending();
}

// --- settings ---------------------------------------------------------------------------------

void TFormTreeImageView::LoadSettings(bool withRelatedInfo)
{
    // Either source may be missing: without a configuration the defaults in the calls below apply,
    // without user settings the tree's visibility and the list's position stay as they are. Each
    // value is kept in m_switches, and most go straight on to the list window.
    TZubConfig *config = GetConfig();
    TZubUserSettings *user = GetUserSettings();
    const bool authoring = config && config->IsAuthoringMode();

    ShowTreeButton(ConfigBool(u"VIEWER\\MitTree"_s, true));
    ShowNavigationButtons(ConfigBool(u"VIEWER\\ShowNavigationIcons"_s, true));
    if (user) {
        SetTreeVisible(user->GetBoolean(UserSetting::ShowTree));
        // The user's setting says that the list lies below the drawing, the switch that it lies
        // beside it, hence the negation.
        m_switches.ListBeside = !user->GetBoolean(UserSetting::StuecklisteUnten);
    }
    m_list->Frame()->SetListBeside(m_switches.ListBeside);
    m_switches.HideHotspots = ConfigBool(u"VIEWER\\MitHideHotSpots"_s, false);
    SetModuleNavigation(ConfigBool(u"VIEWER\\ModuleNavigation"_s, false));

    EmbedRelatedInfo(withRelatedInfo);
    // the related-information flyer floats over the whole page
    m_list->SetRelInfoFlyerOwner(MainPanel());
    // after embedding: the right view must be available to be shown
    if (user)
        SetRelatedInfoRight(user->GetBoolean(UserSetting::ShowRelInfoRight));

    m_switches.ItemsOnImage = ConfigBool(u"VIEWER\\WithItemsOnImage"_s, false);
    m_switches.ItemsOnImageUser = ConfigBool(u"VIEWER\\ItemsOnImageUser"_s, true);
    // Three steps: the VIEWER value if there is one, otherwise the USER value, otherwise off.
    m_switches.ItemsOnImageActive = ConfigBool(
        u"VIEWER\\ItemsOnImageActive"_s, ConfigBool(u"USER\\ShowItemsOnImage"_s, false));
    m_list->ItemsOnImageAllowed = m_switches.ItemsOnImage;
    m_list->ItemsOnImageUserAllowed = m_switches.ItemsOnImageUser;
    m_list->SetItemsOnImage(m_switches.ItemsOnImageActive);
    // Rows are limited to the drawing's items when the feature is both allowed and active. With
    // ItemsOnImage off and ItemsOnImageActive on, the list still gets the active state above, but
    // the frame shows all rows.
    m_list->Frame()->SetShowOnlyDrawingItems(
        m_switches.ItemsOnImage && m_switches.ItemsOnImageActive);
    m_list->HotspotButtonSwitch = m_switches.HideHotspots;

    // Outside authoring mode both note switches are off whatever the configuration says; the
    // attribute matters in authoring mode alone, where it defaults to on.
    m_switches.NotesIcons = authoring
        && ConfigAttributeBool(RelatedInfoContext + u"\\Notiz"_s, u"Visible"_s, true);
    m_switches.DrawingNotes = authoring
        && ConfigAttributeBool(u"DATABASE\\RelatedInfo\\Image\\Notiz"_s, u"Visible"_s, true);
    m_list->SetNotesIconEnabled(m_switches.NotesIcons);
    m_list->NotesIcons = m_switches.NotesIcons;
    m_list->DrawingNotes = m_switches.DrawingNotes;
    m_list->UsagePageVisible
        = ConfigAttributeBool(RelatedInfoContext + u"\\Usage"_s, u"Visible"_s, false);
    // the related-information commands while the registry offers a common page
    if (TZubConfig *config = GetConfig()) {
        m_list->RelInfoPartsListAvailable
            = HasCommonRelatedInfoPage(*config, RelatedInfoContext, true);
        m_list->RelInfoDrawingAvailable
            = HasCommonRelatedInfoPage(*config, u"DATABASE\\RelatedInfo\\Image"_s, true);
    }
    m_list->Frame()->ShowNotesIndicator(m_switches.DrawingNotes);

    m_switches.PartsListSearch = ConfigBool(u"VIEWER\\MitStkSuche"_s, false);
    m_list->Frame()->SetSearchEnabled(m_switches.PartsListSearch);
    m_switches.Preview = ConfigBool(u"VIEWER\\MitPreview"_s, false);
    m_list->SheetsOverviewAvailable = m_switches.Preview;
    m_switches.ImagesNextLevel = ConfigBool(u"VIEWER\\WithImagesNextLevel"_s, false);
    m_list->NextLevelSwitch = m_switches.ImagesNextLevel;
    m_switches.PreviewSize = ConfigInt(u"VIEWER\\PreviewSize"_s, 200);
    m_switches.SheetTurnAreas = ConfigBool(u"VIEWER\\WithNavigationIconsOnImage"_s, false);
    m_list->Frame()->SetSheetTurnAreas(m_switches.SheetTurnAreas);
    m_switches.AlwaysShowDrawing = ConfigBool(u"VIEWER\\AlwaysShowZeichnung"_s, true);
    m_list->AlwaysShowDrawing = m_switches.AlwaysShowDrawing;
    m_switches.MultiSelection = ConfigBool(u"VIEWER\\MultiSelection"_s, false);
    m_list->Frame()->SetMultiSelect(m_switches.MultiSelection);

    // For ordering and related information the button choice is an attribute on the icon's own
    // entry in the icon order; the document button further down has a plain key instead.
    m_switches.OrderAsButton = ConfigAttributeBool(
        u"VIEWER\\IconOrder\\IconBestell"_s, u"IconAsButton"_s, false);
    m_list->SetOrderAsButton(m_switches.OrderAsButton);
    m_switches.RelInfoAsButton = ConfigAttributeBool(
        u"VIEWER\\IconOrder\\IconRelInfo"_s, u"IconAsButton"_s, false);
    m_list->SetRelInfoAsButton(m_switches.RelInfoAsButton);
    m_switches.SmallButtons = ConfigBool(u"VIEWER\\ButtonSmall"_s, false);
    m_list->SetSmallButtons(m_switches.SmallButtons);
    m_switches.NoInfoIcon = ConfigBool(u"VIEWER\\NoInfoIcon"_s, false);
    m_list->NoInfoIcon = m_switches.NoInfoIcon;
    m_switches.DokuAsButton = ConfigBool(u"VIEWER\\DokuBgButton"_s, false);
    m_list->SetDokuAsButton(m_switches.DokuAsButton);
    m_switches.DokuLinks = ConfigBool(u"VIEWER\\MitDokuLink"_s, true);
    m_list->SetDokuLinksEnabled(m_switches.DokuLinks);
    m_switches.SchematicMarks
        = ConfigAttributeBool(RelatedInfoContext + u"\\EDocu"_s, u"Visible"_s, true);
    m_list->SchematicIcons = m_switches.SchematicMarks;

    // These two filters are switched on regardless of the configuration.
    m_list->SetFilterDrawings(true);
    m_tree->SetUseDisplayFilter(true);
    m_list->LoadIconOrder();

    // The indices 0 and 1 read the keys HeaderLine1 and HeaderLine2. Without an entry a line gets
    // position 1, the list window's main panel, and style 0.
    for (int line = 0; line < 2; ++line) {
        const QString key = u"VIEWER\\HeaderLines\\HeaderLine%1"_s.arg(line + 1);
        m_switches.HeaderLinePosition[line]
            = config ? config->ReadAttributeInteger(key, u"Position"_s, 1) : 1;
        m_switches.HeaderLineStyle[line]
            = config ? config->ReadAttributeInteger(key, u"Style"_s, 0) : 0;
    }
    PlaceHeaderLines();
}

// Puts the two header lines where m_switches says, after the settings are read and again when the
// database connects. A panel that already sits in its host is not moved, so a repeated call does
// not shuffle the layout.
void TFormTreeImageView::PlaceHeaderLines()
{
    // 0 hidden, 1 in the list window's main panel, 2 in the page's main
    // panel, 3 above the tree, 4 in the frame above the parts grid
    QWidget *panels[2] = { m_list->PanelUeberschrift(), m_list->PanelUeberschrift2() };
    QWidget *previous = nullptr;
    for (int line = 0; line < 2; ++line) {
        QWidget *panel = panels[line];
        if (panel == nullptr)
            continue;
        const int position = m_switches.HeaderLinePosition[line];
        panel->setProperty("zubHeaderHidden", position == 0);
        QWidget *host = nullptr;
        switch (position) {
        case 0:
            panel->hide();
            // Leaves the loop pass and not just the switch: a hidden line gets no style and does
            // not become the anchor for the next. If the first is hidden and the second belongs
            // above the tree, the second goes in at index 0.
            continue;
        case 2:
            host = MainPanel();
            break;
        case 3:
            host = m_panelTreeView;
            break;
        case 4:
            // The list window does the placing itself; host stays null, so the step that changes
            // the parent is skipped.
            m_list->PlaceInFrame(panel, false);
            break;
        default:
            host = m_list->MainPanel();
            break;
        }
        if (host != nullptr && panel->parentWidget() != host) {
            panel->setParent(host);
            if (auto *box = qobject_cast<QBoxLayout *>(host->layout())) {
                // the second line lies below the first where both share a parent
                const int at = previous != nullptr && previous->parentWidget() == host
                    ? box->indexOf(previous) + 1
                    : 0;
                // With both lines newly placed in the same host, the first goes in at 0 and the
                // second at 0 + 1 = 1. With different hosts each goes in at 0, above what is
                // already there.
                box->insertWidget(at, panel);
            }
        }
        m_list->SetHeaderStyle(line, m_switches.HeaderLineStyle[line]);
        // The first line is made visible here; the second keeps whatever visibility it has.
        if (line == 0)
            panel->show();
        previous = panel;
    }
}

// --- tree width and splitters -----------------------------------------------------------------

void TFormTreeImageView::RestoreTreeWidth()
{
    int width = DefaultTreeWidth;
    if (TZubUserSettings *user = GetUserSettings()) {
        width = user->GetInteger(UserSetting::PixelTree);
        // Zero or a negative number is not a usable width, so it counts as not set.
        if (width <= 0)
            width = DefaultTreeWidth;
    }
    const int screenWidth = ScreenWidth(this);
    if (screenWidth > 0)
        width = qMin(width, screenWidth);
    m_treeWidth = width;
    const int total = m_splitterMain->width();
    // The right part gets what the tree and the handle leave: 1000 in total with a tree of 300 and
    // a handle of 5 gives 695. Before the first layout the total can be smaller than the tree's
    // width, and the lower limit of 1 keeps the size from turning negative.
    m_splitterMain->setSizes({ width, qMax(total - width - m_splitterMain->handleWidth(), 1) });

    // the main form may now reach beyond the desktop's right edge
    QWidget *main = window();
    // A page that is its own window has no main form to move, and a maximised form already fits
    // its screen.
    if (main && main != this && !main->isMaximized() && main->screen()) {
        const QRect desk = main->screen()->availableGeometry();
        const QRect frame = main->frameGeometry();
        // QRect::right() is left + width - 1, so the 1 is added back: on a desktop from 0 to 1919
        // a frame 1000 wide moves to 920 and ends at 1919. A frame wider than the desktop starts
        // at its left edge; the top stays.
        if (frame.right() > desk.right())
            main->move(qMax(desk.left(), desk.right() - frame.width() + 1), frame.top());
    }
}

void TFormTreeImageView::StoreTreeWidth()
{
    m_treeWidth = m_panelLeft->width();
    if (TZubUserSettings *user = GetUserSettings())
        user->SetInteger(UserSetting::PixelTree, m_treeWidth);
}

void TFormTreeImageView::AdjustRelatedInfoHeight()
{
    // Cleared before the early return, so that a resize needing no correction still lets the next
    // one post its event.
    m_adjustPosted = false;
    if (!m_panelRelatedInfo->isVisible() || m_panelTreeView->height() >= MinTreePaneHeight)
        return;
    const int total = m_panelLeft->contentsRect().height();
    // The related information gives up height to bring the tree to its minimum, but not below its
    // own. If there is too little room for both, the tree gets the rest, at worst 0.
    const int info = qMax(MinRelatedInfoExtent, total - MinTreePaneHeight);
    m_splitterLeft->setSizes({ qMax(total - info - m_splitterLeft->handleWidth(), 0), info });
}

bool TFormTreeImageView::eventFilter(QObject *watched, QEvent *event)
{
    // A drag brings many resizes; the flag lets one posted event stand for all of them. Posting
    // instead of correcting at once keeps setSizes out of the splitter's own layout pass. Qt takes
    // ownership of the posted event.
    if (watched == m_panelTreeView && event->type() == QEvent::Resize && !m_adjustPosted) {
        m_adjustPosted = true;
        QCoreApplication::postEvent(this, new QEvent(AdjustRelatedInfoEvent));
    }
    // The focus decides whether the embedded views describe the tree's entry or the list's row, so
    // a change of focus refreshes them.
    if ((watched == m_panelTreeView || watched == m_panelVorschau)
        && event->type() == QEvent::FocusIn)
        UpdateEmbeddedRelatedInfo();
    // Nothing is swallowed here; the base class decides about each event, including those handled
    // above.
    return TZubViewerForm::eventFilter(watched, event);
}

void TFormTreeImageView::customEvent(QEvent *event)
{
    if (event->type() == AdjustRelatedInfoEvent) {
        AdjustRelatedInfoHeight();
        return;
    }
    TZubViewerForm::customEvent(event);
}

// --- keeping tree and list in step ------------------------------------------------------------

void TFormTreeImageView::TreeSelectionChanged()
{
    const QString number = m_tree->SelectedModule();
    const QString version = m_tree->SelectedVersion();
    // The selection goes to the list when it did not come from there, the database is open, number
    // and version are not both empty, and the page is active. The plug-in hook at the end is
    // called regardless of these conditions.
    if (!m_updatingFromList && Connected() && !(number.isEmpty() && version.isEmpty())
        && IsActive()) {
        m_updatingFromTree = true;
        try {
            TNavigationPath path;
            m_tree->GetNavigationPath(path);
            m_list->ShowNavigationPath(path);
        } catch (...) {
            // The flag has to fall on an exception as well; left set, it would make ModuleShown
            // ignore everything the list shows from then on.
            m_updatingFromTree = false;
            throw;
        }
        m_updatingFromTree = false;
        UpdateEmbeddedRelatedInfo();
    }
    if (PluginModuleSelected)
        PluginModuleSelected(number, version);
}

void TFormTreeImageView::ModuleShown(
    QObject *sender, const QString &number, const QString &version)
{
    // While the tree is driving the list, the tree is already at the right place, and answering
    // would move it a second time.
    if (m_updatingFromTree || sender != m_list)
        return;
    m_updatingFromList = true;
    TNavigationPath listPath;
    m_list->GetNavigationPath(listPath);
    TNavigationPath treePath;
    // The list knows its assembly but not the way to it, so the tree looks for the assembly and
    // the path it finds goes back to the list.
    if (listPath.IsEmpty()) {
        m_tree->SelectModule(number, version, true, true);
        m_tree->GetNavigationPath(treePath);
        m_list->ShowNavigationPath(treePath);
    } else {
        m_tree->GetNavigationPath(treePath);
        // Equal paths need no work. Otherwise the tree selects the list's path, and the place it
        // really reached is handed back, which may differ from the one asked for.
        if (!SamePath(listPath, treePath)) {
            m_tree->SelectPath(number, version, listPath);
            m_tree->GetNavigationPath(treePath);
            m_list->ShowNavigationPath(treePath);
        }
    }
    m_updatingFromList = false;
    // The views still describe an entry of the assembly shown before; they are emptied here and
    // filled again by the next selection. UpdatePanels follows so that panels without content
    // disappear.
    if (m_relInfoTree)
        m_relInfoTree->ClearView();
    if (m_relInfoRight)
        m_relInfoRight->ClearView();
    UpdatePanels();
}

void TFormTreeImageView::ModuleLinkActivated(TGearLink *link)
{
    // Links of any other kind are not handled here.
    if (link == nullptr || link->Kind != u"G"_s)
        return;
    // Number and version are joined by two bars: "A10||02" gives "A10" and "02". value() returns
    // an empty string past the end, so a key without a version does not need a test.
    const QStringList key = link->Key.split(u"||"_s);
    const QString treeNumber = m_tree->SelectedModule();
    const QString treeVersion = m_tree->SelectedVersion();
    TNavigationPath path;
    m_tree->GetNavigationPath(path);

    QString number;
    QString version;
    QString sheet;
    // The plug-ins are asked first, with the root, the tree's place and the link's target; number,
    // version and sheet mean something only when the answer is true.
    const bool redirected = PluginRedirectModuleLink
        && PluginRedirectModuleLink(m_list->RootModule(), m_list->RootVersion(), treeNumber,
            treeVersion, key.value(0), key.value(1), path, number, version, sheet);
    if (!redirected) {
        // the list window's own jump: the "E" link command for the key's assembly
        auto handler = std::exchange(m_list->OnModuleLinkActivated, nullptr);
        // The list's callback is taken off for this call because the list would otherwise report
        // the link here again and go round in a circle; it is put back right after.
        m_list->Frame()->OnLinkDblClickWithoutRow(m_list->Frame(), link);
        m_list->OnModuleLinkActivated = std::move(handler);
        return;
    }
    // When the target is already on show, changing the sheet is enough and the list is not loaded
    // again. Sheets count from 0: with three sheets "2" opens the last, while "3" or text that is
    // no number changes nothing.
    if (number == m_list->ModuleNumber && version == m_list->ModuleVersion) {
        bool ok = false;
        const int index = sheet.toInt(&ok);
        if (ok && index >= 0 && index < m_list->SheetCount())
            m_list->ShowDrawing(index, false);
        return;
    }
    if (IsRegistered(ModuleSheetLink(), lcPartslistWidgets, "the drawings' sheet links"))
        ModuleSheetLink()(number, version, sheet);
}

// Builds the tree anew under the changed filter and shows the place that is left. The list's own
// number, version and sheet are not used: the tree's selection decides, and the drawing starts at
// sheet 0.
void TFormTreeImageView::ListFilterChanged(
    const QString &, const QString &, int sheet, bool overview, bool active)
{
    Q_UNUSED(sheet);
    QString number = m_tree->SelectedModule();
    QString version = m_tree->SelectedVersion();
    // Both directions are blocked until the end, since the new root, the selection and the final
    // ShowModule can each report a change. The local object below clears the flags on any way out,
    // exceptions included.
    m_updatingFromList = true;
    m_updatingFromTree = true;
    struct TClear {
        TFormTreeImageView *page;
        ~TClear()
        {
            page->m_updatingFromList = false;
            page->m_updatingFromTree = false;
        }
    } clear { this };

    TNavigationPath path;
    m_tree->GetNavigationPath(path);
    QString rootNumber;
    QString rootVersion;
    // The path's first item is taken as the root, and the tree's own root serves when nothing is
    // selected.
    if (!path.IsEmpty()) {
        rootNumber = path.GetModuleId(0).Module;
        rootVersion = path.GetModuleId(0).Version;
    } else {
        m_tree->GetRootModule(rootNumber, rootVersion);
    }
    m_tree->SetRoot(rootNumber, rootVersion, TranslateW(u"!!Gesamter Katalog"_s), -1);
    // An incomplete selection is replaced by the root as a whole, so number and version belong
    // together.
    if (number.isEmpty() || version.isEmpty()) {
        number = rootNumber;
        version = rootVersion;
    }
    // Fails when the filter no longer lets the tree reach the earlier assembly; the root is
    // selected instead. The message appears only if the tree pane is visible and the caller
    // reports the filter as active.
    if (!m_tree->SelectPath(number, version, path)) {
        if (m_panelTreeView->isVisible() && active)
            ShowInfo(TranslateW(u"!!Aktivierter Filter für angezeigte Baugruppe nicht gültig!"_s));
        m_tree->SelectModule(rootNumber, rootVersion, false, true);
    }
    // Asks the tree again, because the selection may have fallen back to the root. The first flag
    // after overview forces a reload, as the rows change with the filter even for the same
    // assembly.
    m_list->ShowModule(
        m_tree->SelectedModule(), m_tree->SelectedVersion(), 0, overview, true, false);
}

// --- embedded related information -------------------------------------------------------------

void TFormTreeImageView::FreeRelatedInfo()
{
    // Clears the views and their states but not the user's stored wish, which EmbedRelatedInfo
    // reads again. The panels are not touched here; callers that keep the page alive run
    // UpdatePanels afterwards.
    m_relInfoTree.reset();
    m_relInfoRight.reset();
    m_relInfoTreeAvailable = false;
    m_relInfoRightAvailable = false;
    m_relInfoRightShown = false;
}

void TFormTreeImageView::EmbedRelatedInfo(bool on)
{
    const bool embedded = m_relInfoTree || m_relInfoRight;
    // One existing view is enough to count as embedded. If the factory gave neither, a later call
    // with on set tries again.
    if (on == embedded)
        return;
    const TRelatedInfoEmbedFactory &factory = EmbedFactory();

    m_relInfoTree.reset();
    m_relInfoTreeAvailable = false;
    if (on && factory)
        m_relInfoTree = factory(this, TRelatedInfoPlace::TreeView, 0, m_panelRelatedInfo);
    if (m_relInfoTree) {
        EmbedPanel(m_relInfoTree->Widget(), m_panelRelatedInfo);
        const int height = qMax(MinRelatedInfoExtent, m_relInfoTree->DefaultExtent());
        m_panelRelatedInfo->resize(m_panelRelatedInfo->width(), height);
        // The splitter may not have its real height yet, so the total is at least the view plus
        // the smallest tree pane; that keeps the tree's share from going to zero or below. The
        // width of the right view is worked out the same way.
        const int total = qMax(m_splitterLeft->height(), height + MinTreePaneHeight);
        m_splitterLeft->setSizes({ total - height, height });
        m_relInfoTree->OnShowRelatedInfo = [this](TRelInfoData *request) {
            ShowRelatedInfo(request);
        };
        m_relInfoTreeAvailable = true;
    }

    m_relInfoRight.reset();
    if (on && factory)
        m_relInfoRight
            = factory(this, TRelatedInfoPlace::BesidePartsList, 4, m_panelRelatedInfoRight);
    if (m_relInfoRight) {
        EmbedPanel(m_relInfoRight->Widget(), m_panelRelatedInfoRight);
        const int width = qMax(MinRelatedInfoExtent, m_relInfoRight->DefaultExtent());
        const int total = qMax(m_splitterRight->width(), width + MinRelatedInfoExtent);
        m_splitterRight->setSizes({ total - width, width });
        m_relInfoRight->OnShowRelatedInfo = [this](TRelInfoData *request) {
            ShowRelatedInfo(request);
        };
        m_relInfoRightAvailable = true;
        TZubUserSettings *user = GetUserSettings();
        // Read afresh because FreeRelatedInfo clears the shown state; without user settings the
        // right view stays hidden.
        m_relInfoRightShown = user && user->GetBoolean(UserSetting::ShowRelInfoRight);
    } else {
        m_relInfoRightAvailable = false;
        m_relInfoRightShown = false;
    }
    UpdatePanels();
}

// Brings buttons and panels in line with the current states without changing those states, so it
// can follow any step that touches them. A panel shows only while its view has content; the right
// one also needs the user's switch.
void TFormTreeImageView::UpdatePanels()
{
    // the list window's buttons show and carry these states
    m_list->RelInfoRightButtonShown = m_relInfoRightAvailable;
    if (auto *button = qobject_cast<QToolButton *>(
            m_list->ToolbarControl(u"SpeedButtonShowRelInfoRight"_s)))
        button->setChecked(m_relInfoRightShown);
    if (auto *button
        = qobject_cast<QToolButton *>(m_list->ToolbarControl(u"SpeedButtonShowTree"_s)))
        button->setChecked(m_switches.TreeVisible);
    m_list->RequestButtonUpdate();
    m_panelRelatedInfo->setVisible(
        m_relInfoTreeAvailable && m_relInfoTree && m_relInfoTree->HasContent());
    m_panelRelatedInfoRight->setVisible(
        m_relInfoRightShown && m_relInfoRight && m_relInfoRight->HasContent());
}

void TFormTreeImageView::UpdateEmbeddedRelatedInfo()
{
    // Without a view, collecting the entry would be wasted work on each change of selection.
    if (!m_relInfoTree && !m_relInfoRight)
        return;
    TRelInfoSubject subject;
    const int row = m_list->Frame()->CurrentRowIndex();
    QWidget *focus = QApplication::focusWidget();
    // A click into the tree makes its entry the subject even though the list still has a current
    // row.
    const bool treeFocused = focus && (focus == m_tree || m_tree->isAncestorOf(focus)
                                 || m_panelTreeView->isAncestorOf(focus));
    // The tree's entry also serves when the list has no valid current row, as with an empty list.
    if (row < 0 || row >= m_list->RowCountOfList() || treeFocused) {
        m_tree->GetSelectedEntry(subject.KVari, subject.KVer, subject.KLfdnr, subject.KSach,
            subject.KSver, subject.KMatnr, subject.KMver);
    } else {
        subject.KVari = m_list->ModuleNumber;
        subject.KVer = m_list->ModuleVersion;
        // the row's own running number, whether the layout shows it or not
        if (const TStueckRow *line = m_list->Frame()->GetRow(row))
            subject.KLfdnr = line->Value(PartsColumn::KLfdnr);
        subject.KSach = m_list->SelectedKSach();
        subject.KSver = m_list->SelectedKSver();
        subject.KMatnr = m_list->SelectedKMatnr();
        subject.KMver = m_list->SelectedKMver();
    }
    // The path comes from the tree in both cases, as it is the side that knows the place within
    // the catalogue.
    TNavigationPath path;
    m_tree->GetNavigationPath(path);
    for (IZubRelatedInfoEmbed *view : { m_relInfoTree.get(), m_relInfoRight.get() }) {
        if (view)
            view->ShowSubject(subject, m_list->RootModule(), m_list->RootVersion(), path);
    }
    // Runs after the views have their new subject, because that may have changed whether they have
    // content.
    UpdatePanels();
}

// --- the main window's link commands ----------------------------------------------------------

void TFormTreeImageView::ShowModule(
    const QString &assembly, const QString &version, int sheet, bool allowPreview)
{
    // Takes the mark set by MarkForReload and clears it in one step, so it forces a reload for one
    // display and not for those after it.
    const bool reload = std::exchange(m_reload, false);
    ShowModule(assembly, version, sheet, allowPreview && m_list->SheetsOverviewAvailable, reload,
        true);
}

bool TFormTreeImageView::SelectMaterial(const QString &material, const QString &version)
{
    return m_list->SelectEntryByMaterial(material, version, true);
}

int TFormTreeImageView::SheetCount()
{
    return m_list->SheetCount();
}

void TFormTreeImageView::ShowSheet(int index)
{
    m_list->ShowDrawing(index, false);
}

bool TFormTreeImageView::SelectRow(const QString &row, bool testOnly)
{
    return m_list->SelectEntry(row, true, testOnly);
}

void TFormTreeImageView::ShowModuleWithPath(const TNavigationPath &path)
{
    // Returns before the reload mark is taken, so an empty path does not use it up.
    if (path.IsEmpty())
        return;
    const bool reload = std::exchange(m_reload, false);
    // The tree is moved first, so that when the list reports the assembly, the paths compared in
    // ModuleShown already match as far as possible.
    SyncTreeWithPath(path, path.GetLastModule(), path.GetLastVersion());
    m_list->ShowModuleWithPath(
        path.GetLastModule(), path.GetLastVersion(), path, 0, false, reload, false);
}

void TFormTreeImageView::ShowPathTo(
    const TNavigationPath &path, const QString &assembly, const QString &version)
{
    // Moves the tree alone and loads nothing into the list. The path brings the tree near the
    // assembly; if that was not the assembly itself, it is selected afterwards, without reporting
    // to the list.
    SyncTreeWithPath(path, assembly, version);
    m_updatingFromList = true;
    if (m_tree->SelectedModule() != assembly || m_tree->SelectedVersion() != version)
        m_tree->SelectModule(assembly, version, true, true);
    m_updatingFromList = false;
}

void TFormTreeImageView::MarkForReload()
{
    m_reload = true;
}

bool TFormTreeImageView::GetCurrentModule(QString &assembly, QString &version)
{
    // The tree's selection counts here, while GetRootModule below asks the list. Both leave the
    // caller's variables unchanged when they return false.
    const QString number = m_tree->SelectedModule();
    if (number.isEmpty())
        return false;
    assembly = number;
    version = m_tree->SelectedVersion();
    return true;
}

bool TFormTreeImageView::GetRootModule(QString &assembly, QString &version)
{
    if (m_list->RootModule().isEmpty())
        return false;
    assembly = m_list->RootModule();
    version = m_list->RootVersion();
    return true;
}

// Refreshes row colours and icons; the rows themselves are not read again, for which MarkForReload
// and a new display are needed.
void TFormTreeImageView::RefreshPage()
{
    RefreshNotesIcons();
}

void TFormTreeImageView::SetAutoPreview(bool on)
{
    m_list->AutoOverview = on;
}

int TFormTreeImageView::DrawingCount()
{
    return int(m_list->Drawings().size());
}

bool TFormTreeImageView::IsSheetOverviewShown()
{
    return m_list->OverviewShown();
}

TFormTreeImageView *CreateTreeImagePage(QWidget *owner)
{
    return new TFormTreeImageView(owner);
}

#include "moc_zub_tree_image_view.cpp"
