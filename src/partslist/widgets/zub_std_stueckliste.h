#pragma once

// The standard parts-list window: one assembly with its title, a toolbar, the
// current drawing sheet beside the parts grid, the strip of all sheets, the
// path from the root to the assembly and the places the main window's
// history records. Ordering hands the chosen entries to the owner.

#include "model/zub_navigation_path.h"
#include "partslist/widgets/zub_stueck_list_form.h"
#include "ui/zub_history_object.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QTimer;
class QMenu;
class TQKToolBar;
class TQKFlyerRelInfo;
class TRelInfoData;
class QToolButton;
class TGearLink;
class TZubApiToolButtons;
class TZubRecords;
struct TPluginRow;

// One sheet of a module: the drawing, its sheet text and the variants the
// drawing pool holds (PoolBits of the catalogue lookup).
class TImageData
{
public:
    QString Images; // I_IMAGES
    QString PVer; // I_PVER
    QString Blatt; // I_BLATT
    quint8 Variants = 0;
    // The pool row the 2D view prefers in the language asked for, found with
    // the variants; kept for the first show of the sheet after the read.
    struct TPoolAnswer {
        QString Language; // the language asked for
        QString ImageType;
        QString Usage;
        QString RowLanguage;
    };
    std::optional<TPoolAnswer> PoolAnswer;
    // next-level drawings only
    int Position = 0;
    QString SourceEntry;

    bool Has3D() const { return (Variants & 0x03) != 0; }
    bool Has2D() const { return (Variants & 0x0C) != 0; }
};
using TImageDataList = std::vector<std::unique_ptr<TImageData>>;

// A place of the window for the main window's history.
class TZeichnungsFormHistory : public THistoryPayload
{
public:
    QString Module;
    QString Version;
    int Sheet = 0;
    int Zoom = 0;
    int SelectedRow = -1;
    QPoint Scroll;
    bool Overview = false;
    TNavigationPath Path;

    // Module, version, sheet and overview state equal.
    bool SameState(const TZeichnungsFormHistory &other) const;
};

class TFormStdStueckListe : public TZubStueckListForm
{
    Q_OBJECT

public:
    explicit TFormStdStueckListe(QWidget *owner = nullptr);
    ~TFormStdStueckListe() override;

    // --- showing ---------------------------------------------------------------------
    void ShowModule(const QString &module, const QString &version, int sheet, bool overview,
        bool reload, bool extendPath);
    void ShowNavigationPath(const TNavigationPath &path);
    void ShowModuleWithPath(const QString &module, const QString &version,
        const TNavigationPath &path, int sheet, bool overview, bool reload, bool extendPath);
    bool IsModuleBelowRoot(const QString &module, const QString &version);
    // The window holds the assembly: its root or an assembly below it.
    bool ContainsModule(const QString &assembly, const QString &version) override
    {
        return IsModuleBelowRoot(assembly, version);
    }
    void SetRootModule(const QString &module, const QString &version);
    QString RootModule() const { return m_rootModule; }
    QString RootVersion() const { return m_rootVersion; }
    // The parent: the path's last but one, else found through the database.
    void LevelUp();
    // Shows the root module.
    void ShowRoot();
    void ShowDrawing(int sheet, bool overview);
    bool ShowSheetByText(const QString &text);
    void SetPageShown(bool shown);
    bool PageShown() const { return m_pageShown; }
    void Toggle3D();
    bool Is3DMode() const;

    // --- selection -------------------------------------------------------------------
    bool SelectEntry(const QString &lfdnr, bool findSheet, bool onlyTest);
    bool SelectEntryByMaterial(const QString &material, const QString &version, bool findSheet);
    void RefreshRowColours();
    void SelectRowsByRecords(const TZubRecords &records);
    void GetSelectedRecords(TZubRecords &records);
    // A double click or Enter on a row (or a hotspot's double click).
    void ActivateRow(int row);
    // The sheets that show the entry; the sheet to go to.
    int SheetsOfEntry(
        int current, const QString &key, QList<int> &sheets, const QString &sheetValue);

    // --- ordering --------------------------------------------------------------------
    // The owner's ordering switch: the order menu entries, the frame's order
    // feature (button and the rows' basket icons) and the order command; the
    // authoring edition never orders.
    void SetOrderingEnabled(bool on);
    bool IsOrderingEnabled() const { return m_orderingEnabled; }
    void OrderClick();
    void OrderSelectedRows();
    bool CollectPositionEntries(TZubRecords &records);
    bool ChooseEntriesToOrder(
        TZubForm *window, const QString &module, const QString &version, TZubRecords &records);
    void OrderEntries(TZubRecords &records);
    // The row may be ordered: orderable and not of status "C".
    bool MayOrderRow(int row) const;

    // --- state -----------------------------------------------------------------------
    int SheetCount() const { return int(m_drawings.size()); }
    int CurrentSheet() const { return m_currentSheet; }
    bool OverviewShown() const { return m_overviewShown; }
    const TImageDataList &Drawings() const { return m_drawings; }
    const TNavigationPath &Path() const { return m_path; }
    QString HeadMaterial() const { return m_headMaterial; }
    QString HeadMaterialVersion() const { return m_headMaterialVersion; }
    QString InfoText() const { return m_infoText; }
    QString CurrentDrawingNumber() const;
    QString CurrentDrawingVersion() const;
    QString SelectedKSach() const;
    QString SelectedKSver() const;
    QString SelectedKMatnr() const;
    QString SelectedKMver() const;
    int RowCountOfList() const;
    QString RowCellText(int row, int column) const;

    // --- parts of the window ---------------------------------------------------------
    QWidget *ToolbarMain() const { return m_toolbar; }
    QToolButton *ButtonPrevSheet() const { return m_buttonPrev; }
    QToolButton *ButtonNextSheet() const { return m_buttonNext; }
    QToolButton *ButtonOverview() const { return m_buttonOverview; }
    QToolButton *ButtonEbenehoeher() const { return m_buttonUp; }
    QToolButton *ButtonRoot() const { return m_buttonRoot; }
    QToolButton *Button3D() const { return m_button3D; }
    QLabel *HeaderLabel() const { return m_header; }
    QLabel *HeaderLabel2() const { return m_header2; }
    QWidget *PanelUeberschrift() const { return m_panelHeader; }
    QWidget *PanelUeberschrift2() const { return m_panelHeader2; }
    // A tool bar button or separator by its form name.
    QWidget *ToolbarControl(const QString &name) const;
    // The shown tool bar controls from left to right.
    QStringList ToolbarOrder() const;
    QMenu *GridMenu() const { return m_gridMenu; }
    QMenu *ViewerMenu() const { return m_viewerMenu; }
    // Derives every button and menu state anew (the update-buttons message).
    void UpdateButtons();
    // Posts the update-buttons message; any number of requests within one
    // pass of the event loop cost one refresh.
    void RequestButtonUpdate();
    int ButtonRefreshCount() const { return m_buttonRefreshes; }
    // Panel 0 or 1: 0 label without border, 1 label with border, 2 the header
    // control with border; other styles change nothing.
    void SetHeaderStyle(int panel, int style);
    // Makes the panel a child of the frame's drawing panel (flag set) or of
    // its parts-list panel; nil does nothing.
    void PlaceInFrame(QWidget *panel, bool onDrawingSide);
    // The items-on-image state from outside; only while it is permitted.
    void SetItemsOnImage(bool on);
    // The strip of the drawings one level below (on) or sheet 0 without it.
    void ShowNextLevelDrawings(bool on);
    bool NextLevelShown() const { return m_nextLevelShown; }
    const TImageDataList &NextLevelDrawings() const { return m_nextLevel; }

    // --- menus and printing ----------------------------------------------------------
    // States of the grid menu as it opens (the remembered point is kept).
    void PrepareGridMenu(const QPoint &point);
    void PrepareViewerMenu();
    // A drawing shows (no overview strip) and the viewer reports a visible
    // section of it.
    bool SectionVisible() const;
    void PrintClick();
    void PrintPartsList(bool all, bool drawing, bool section, bool list);
    int LoadPluginMenuItems();
    // A related-information request: page (or empty), root
    // DATABASE\RelatedInfo\Stueckliste or DATABASE\RelatedInfo\Image, and
    // for the parts list whether it is about the assembly itself. Key 1 holds
    // the page, keys 2 to 8 the entry (K_VARI, K_VER, K_LFDNR, K_SACH, K_SVER,
    // K_MATNR, K_MVER), key 9 the root module; for a drawing keys 2 and 3 hold
    // its number and version.
    void ShowRelatedInfo(const QString &page, const QString &root, bool forAssembly);
    // Shows the sheet of the current row and focuses or centres its hotspot.
    void FocusPartinDrawing();
    // The assembly's own entry in its parent: module, version, running
    // number, sub-module, sub-module version.
    std::function<bool(QObject *sender, QString &module, QString &version, QString &lfdnr,
        QString &sach, QString &sver)>
        OnGetParentEntry;
    bool NotesIcons = false;
    bool DrawingNotes = false;
    bool RelInfoPartsListAvailable = false;
    bool RelInfoDrawingAvailable = false;
    bool UsagePageVisible = false;
    // the page's switches (VIEWER\WithItemsOnImage, VIEWER\ItemsOnImageUser, ...)
    bool ItemsOnImageAllowed = false;
    bool ItemsOnImageUserAllowed = true;
    bool HotspotButtonSwitch = false;
    bool NextLevelSwitch = false;
    // the page's switches for the tree button, the overview and level-up
    // buttons and the previous and next assembly buttons (each also needs its
    // handler)
    bool TreeButtonShown = true;
    bool NavigationButtonsShown = true;
    bool ModuleNavigationShown = true;
    bool RelInfoRightButtonShown = true;
    std::function<void(QObject *sender, int direction)> OnModuleNavigate;
    std::function<bool(QObject *sender, int direction)> OnCanModuleNavigate;
    std::function<void(QObject *sender)> OnTreeToggled;
    std::function<void(QObject *sender)> OnRelInfoRightToggled;

    // --- row icons, hints and documents ---------------------------------------------
    // The plug-in icons of a row: the plug-in manager's icons, asked with the
    // view "K", the path, the row's keys and its material text.
    int GetPluginIconCount() override;
    bool IsPluginIconVisible(int icon, int row) override;
    QImage GetPluginIconPicture(int icon, int row, QString &hint) override;
    // The material text plug-ins get for a row: the grid's text-number column,
    // else the material's text from the database.
    QString RowMaterialText(int row);
    // The left button released over the icon column at x (grid viewport).
    void RowIconClick(int row, int x, bool shift, bool &handled);
    // The hover hint over a row's cell; for the icon column x picks the icon.
    void ShowItemHint(int row, int column, int x);
    void HideFlyer();
    QLabel *Flyer() const { return m_flyer; }

    // --- the related-information flyer over the list ------------------------------------
    // The panel the flyer floats in (the page's main panel; this window's
    // without one); set before the flyer is first needed.
    void SetRelInfoFlyerOwner(QWidget *owner) { m_relInfoFlyerOwner = owner; }
    // Null until the window was first active on a connected catalogue.
    TQKFlyerRelInfo *RelInfoFlyer() const;
    // Creates the flyer on first need and, while this window is active, gives
    // it the page the catalogue shows there, placed at the list's top right.
    void SetupRelInfoFlyer();
    // The flyer takes the current entry (the assembly's own entry without a
    // current row): rolled down while its page has data for it, rolled up
    // and disabled otherwise; hidden while the window is not active.
    void RefreshRelInfoFlyer();
    // The documents of the assembly (BtnDokuBG, the frame's documentation
    // button): its document links, else related information of the page
    // "VIEWER\MitDokuLink".
    void ShowAssemblyDocuments();
    // Stores the grid's column widths in the level (authoring edition, after
    // asking).
    void TransferColumnWidths();

    // --- overridden ------------------------------------------------------------------
    void SetActive(bool active) override;
    void DatabaseStateChanged() override;
    void FilterChanged(QObject *sender) override;
    void SettingsChanged() override;
    void GetHistoryState(THistoryObject &entry) override;
    void RestoreHistoryState(const THistoryObject &entry) override;
    bool IsSameHistoryState(const THistoryObject &first, const THistoryObject &second) override;
    void SetFilterDrawings(bool on) override;
    void GetNavigationPath(TNavigationPath &path) override;

    // --- switches of the owner -------------------------------------------------------
    bool SheetsOverviewAvailable = false;
    bool AutoOverview = false;
    bool AlwaysShowDrawing = true;
    bool HotspotsHighlighted = false;
    // The time (ClockNow ms) until which history saving does not record.
    qint64 QuietUntil = 0;

    // --- events ----------------------------------------------------------------------
    std::function<void(
        bool &marked, const QString &kVari, const QString &kLfdnr, const QString &kVer)>
        OnEntryMarked;
    std::function<void(QObject *sender, const QString &module, bool flag,
        const TNavigationPath &path, const QString &lfdnr, const QString &version)>
        OnOrderEntry;
    std::function<void(QObject *sender, TZubRecords &records, bool flag,
        const TNavigationPath &path, int zero, bool flag2)>
        OnOrderEntries;
    std::function<void(QObject *sender, const QString &module, const QString &version, int sheet,
        bool overview, bool flag1, bool flag2, bool active)>
        OnReloadRequest;
    std::function<void(QObject *sender, TGearLink *link)> OnModuleLinkActivated;
    std::function<void(QObject *sender)> OnSelectionChanged;
    std::function<void(QObject *sender, const QString &module, const QString &version)>
        OnModuleShown;

    // The jump to a module when no handler takes an assembly link: the
    // main window's "E" link command (set at start-up).
    static void SetModuleJump(
        std::function<void(const QString &module, const QString &version)> jump);

private:
    void UpdatePath(bool extendPath, const QString &module, const QString &version);
    void LoadDrawingList();
    void DrawingLoaded();
    void LoadHotspots(bool highlight);
    // FindPoolRow for the show of a sheet: the answer the read of the
    // drawings left, where it holds, else read anew.
    bool TakePoolRow(TImageData &drawing, QString &imageType, QString &usage, QString &language);
    bool FindPoolRow(
        const TImageData &drawing, QString &imageType, QString &usage, QString &language);
    void LoadStripPicture(int index, QString &fileName, QIODevice &stream);
    void LoadDrawingPicture(const TImageData &drawing, QString &fileName, QIODevice &stream);
    // A module's drawings sorted by sheet, through the display filter when
    // filtered is set.
    TImageDataList ReadDrawings(const QString &module, const QString &version, bool filtered);
    void PreparePreview();
    void NextLevelClick(int index, bool doubleClick);
    void ComputeRowColours();
    bool RowOnDrawing(int row, bool withLinks) const;
    void ApplyDrawingAreaRule(bool hideRequest);
    void GridSelectionChanged();
    void SetInfoText(const QString &text);
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void CreateToolbarControls();
    void ConnectMenus();
    void RefreshHeaders();
    void PlaceFlyer(const QPoint &at);
    // The parts-list keys of a related-information request: the current
    // row's, or for the assembly its own entry in the parent with the path
    // up to the parent; key 9 the root module. False without a current row
    // (unless for the assembly).
    bool FillPartsListRequest(TRelInfoData &request, bool forAssembly);
    TPluginRow PluginRowOf(int row);
    QString DatabaseLanguage();
    bool ConfigBool(const QString &key, bool defaultValue);
    bool IsConnected();

    TImageDataList m_drawings;
    TImageDataList m_nextLevel;
    TNavigationPath m_path;
    QString m_rootModule;
    QString m_rootVersion;
    QString m_headMaterial;
    QString m_headMaterialVersion;
    // The drawing in the viewer: module, version, sheet, 3D.
    QString m_loadedKey;
    int m_pendingSheet = -1;
    bool m_pageShown = false;
    bool m_showing = false;
    bool m_firstActivation = true;
    bool m_orderingEnabled = true;
    bool m_historyRestore = false;
    bool m_redrawOnActivation = false;
    bool m_awaitingLoad = false;
    bool m_nextLevelShown = false;
    bool m_overviewShown = false;
    bool m_filterDrawingsOn = false;
    int m_currentSheet = 0;
    QString m_infoText;
    // What the window showed when the database closed, shown again when the
    // same database opens again (a bulk import closes and reopens it).
    struct TShownBeforeClose {
        QString Module;
        QString Version;
        QString Row;
        int Sheet = 0;
        bool Overview = false;
        TNavigationPath Path;
    };
    std::optional<TShownBeforeClose> m_shownBeforeClose;

    QWidget *m_toolbar = nullptr;
    TQKToolBar *m_pluginBar = nullptr;
    QLabel *m_header = nullptr;
    QLabel *m_header2 = nullptr;
    QWidget *m_panelHeader = nullptr;
    QWidget *m_panelHeader2 = nullptr;
    QHash<QString, QWidget *> m_controls;
    QStringList m_toolbarOrder;
    // The glyph the switch of the list's side shows (empty: none set yet).
    QString m_listSideGlyph;
    QMenu *m_gridMenu = nullptr;
    QMenu *m_viewerMenu = nullptr;
    QPoint m_menuPoint;
    int m_buttonRefreshes = 0;
    QToolButton *m_buttonPrev = nullptr;
    QToolButton *m_buttonNext = nullptr;
    QToolButton *m_buttonOverview = nullptr;
    QToolButton *m_buttonUp = nullptr;
    QToolButton *m_buttonRoot = nullptr;
    QToolButton *m_button3D = nullptr;
    std::unique_ptr<TZubApiToolButtons> m_toolButtons;
    QLabel *m_flyer = nullptr;
    // the hint goes after the time the platform's tool tips stay
    QTimer *m_flyerExpiry = nullptr;
    QPointer<QWidget> m_relInfoFlyerOwner;
    QPointer<TQKFlyerRelInfo> m_relInfoFlyer;
    int m_flyerRow = -1;
    QString m_flyerIcon;
    QPoint m_gridMouse;
};

// The main window's parts-list page (its factory for that page kind); the
// page belongs to the owner.
TZubViewerForm *CreateStdPartsListPage(QWidget *owner);
