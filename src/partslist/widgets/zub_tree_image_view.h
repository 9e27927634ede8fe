#pragma once

// The catalogue page for assemblies: the assembly tree on the left, the
// standard parts-list window (drawing and parts grid) on the right and, where
// the related-information registry offers such pages, related information
// under the tree and beside the parts list. The page keeps tree and list in
// step both ways, follows assembly hotspots ("G" links), reads the display
// settings of the catalogue and the user and holds the shared assembly
// hierarchy cache of its root.

#include "model/zub_navigation_path.h"
#include "ui/widgets/zub_page_forms.h"

#include <QString>

#include <functional>
#include <memory>

class QSplitter;
class QTimer;
class TFormStdStueckListe;
class TFormZubTreeView;
class TGearLink;
class IModuleSearchCache;
class TRelInfoData;

// Where an embedded related-information view sits.
enum class TRelatedInfoPlace { TreeView, BesidePartsList };

// The subject an embedded related-information view shows: a catalogue entry
// (all empty for the tree's root node).
struct TRelInfoSubject {
    QString KVari, KVer, KLfdnr, KSach, KSver, KMatnr, KMver;
};

// One embedded related-information view. The related-information framework
// provides it through the factory below; the page only places it.
class IZubRelatedInfoEmbed
{
public:
    virtual ~IZubRelatedInfoEmbed() = default;
    virtual QWidget *Widget() = 0;
    // The height (under the tree) or width (beside the list) the page wants.
    virtual int DefaultExtent() = 0;
    virtual void ShowSubject(const TRelInfoSubject &subject, const QString &rootNumber,
        const QString &rootVersion, const TNavigationPath &path)
        = 0;
    virtual void ClearView() = 0;
    virtual bool HasContent() = 0;
    // Set by the page: the view's requests to show related information.
    std::function<void(TRelInfoData *request)> OnShowRelatedInfo;
};

// Creates the view for a place in the parent, or gives null when the registry
// has no visible page of "DATABASE\RelatedInfo\Stueckliste" for that place.
// displayMode is 4 beside the parts list, 0 under the tree.
using TRelatedInfoEmbedFactory = std::function<std::unique_ptr<IZubRelatedInfoEmbed>(
    TZubForm *page, TRelatedInfoPlace place, int displayMode, QWidget *parent)>;
void SetRelatedInfoEmbedFactory(TRelatedInfoEmbedFactory factory);

// What LoadSettings read; the list window shows these where it has the
// controls for them.
struct TTreeImageSwitches {
    bool TreeButton = true;
    bool NavigationButtons = true;
    bool TreeVisible = true;
    bool RelInfoRight = false;
    bool ListBeside = true;
    bool HideHotspots = false;
    bool ModuleNavigation = false;
    bool ItemsOnImage = false;
    bool ItemsOnImageUser = true;
    bool ItemsOnImageActive = false;
    bool NotesIcons = false;
    bool DrawingNotes = false;
    bool PartsListSearch = false;
    bool Preview = false;
    bool ImagesNextLevel = false;
    int PreviewSize = 200;
    bool SheetTurnAreas = false;
    bool AlwaysShowDrawing = true;
    bool MultiSelection = false;
    bool OrderAsButton = false;
    bool RelInfoAsButton = false;
    bool SmallButtons = false;
    bool NoInfoIcon = false;
    bool DokuAsButton = false;
    bool DokuLinks = true;
    bool SchematicMarks = false;
    int HeaderLinePosition[2] = { 1, 1 };
    int HeaderLineStyle[2] = { 0, 0 };
};

class TFormTreeImageView : public TZubViewerForm
{
    Q_OBJECT

public:
    static constexpr int DefaultTreeWidth = 230;
    static constexpr int MinTreePaneHeight = 150;
    static constexpr int MinRelatedInfoExtent = 100;

    explicit TFormTreeImageView(QWidget *owner = nullptr);
    ~TFormTreeImageView() override;

    // --- the page bases --------------------------------------------------------------
    void SetActive(bool active) override;
    void EmbedInto(QWidget *parent) override;
    void DatabaseStateChanged() override;
    void DoIdle(bool &done) override;
    void SetLogo(const QImage &picture) override;
    void SettingsChanged() override;
    void EmbedToolbar(QWidget *parent) override;
    void GetHistoryState(THistoryObject &entry) override;
    void RestoreHistoryState(const THistoryObject &entry) override;
    bool IsSameHistoryState(const THistoryObject &first, const THistoryObject &second) override;
    bool ContainsModule(const QString &assembly, const QString &version) override;
    QString SearchKind() const override;
    // The assembly tree, the drawing and the parts grid.
    QList<QWidget *> FocusPanes() override;

    // --- for the main window and the entry picker ------------------------------------
    void SetRoot(const QString &number, const QString &version);
    void ShowModule(const QString &number, const QString &version, int sheet, bool overview,
        bool reload, bool extendPath);
    void SyncTreeWithPath(
        const TNavigationPath &path, const QString &number, const QString &version);
    void GetNavigationPath(TNavigationPath &path);
    void LoadSettings(bool withRelatedInfo);
    void EmbedRelatedInfo(bool on);
    void UpdateEmbeddedRelatedInfo();
    void SetTreeVisible(bool visible);
    void SetRelatedInfoRight(bool on);
    void ShowTreeButton(bool on);
    void ShowNavigationButtons(bool on);
    void SetModuleNavigation(bool on);
    void RefreshNotesIcons();

    // --- the main window's link commands (same meaning as its catalogue pages) -------
    void ShowModule(const QString &assembly, const QString &version, int sheet, bool allowPreview);
    bool SelectMaterial(const QString &material, const QString &version);
    int SheetCount();
    void ShowSheet(int index);
    bool SelectRow(const QString &row, bool testOnly);
    void ShowModuleWithPath(const TNavigationPath &path);
    void ShowPathTo(const TNavigationPath &path, const QString &assembly, const QString &version);
    void MarkForReload();
    bool GetCurrentModule(QString &assembly, QString &version);
    bool GetRootModule(QString &assembly, QString &version);
    void RefreshPage();
    void SetAutoPreview(bool on);
    int DrawingCount();
    bool IsSheetOverviewShown();

    // --- reactions to the tree and the list window -----------------------------------
    void TreeSelectionChanged();
    void ModuleShown(QObject *sender, const QString &number, const QString &version);
    void ModuleLinkActivated(TGearLink *link);
    void ListFilterChanged(const QString &number, const QString &version, int sheet,
        bool overview, bool active);
    // The splitter correction after the tree pane was resized.
    void AdjustRelatedInfoHeight();
    // Restores the tree width from the user settings (cut to the screen).
    void RestoreTreeWidth();

    // --- parts -----------------------------------------------------------------------
    TFormZubTreeView *Tree() const { return m_tree; }
    TFormStdStueckListe *PartsList() const { return m_list; }
    QWidget *PanelLeft() const { return m_panelLeft; }
    QWidget *PanelTreeView() const { return m_panelTreeView; }
    QWidget *PanelRelatedInfo() const { return m_panelRelatedInfo; }
    QWidget *PanelCenterRight() const { return m_panelCenterRight; }
    QWidget *PanelVorschau() const { return m_panelVorschau; }
    QWidget *PanelRelatedInfoRight() const { return m_panelRelatedInfoRight; }
    QSplitter *SplitterMain() const { return m_splitterMain; }
    QSplitter *SplitterLeft() const { return m_splitterLeft; }
    QSplitter *SplitterRight() const { return m_splitterRight; }
    const TTreeImageSwitches &Switches() const { return m_switches; }
    IZubRelatedInfoEmbed *RelatedInfoTree() const { return m_relInfoTree.get(); }
    IZubRelatedInfoEmbed *RelatedInfoRight() const { return m_relInfoRight.get(); }
    bool RelatedInfoRightShown() const { return m_relInfoRightShown; }
    bool HasHierarchyCache() const { return m_cache != nullptr; }
    // The width the tree pane was given last.
    int TreeWidth() const { return m_treeWidth; }

    // --- plug-ins (the global plug-in manager unless replaced) -----------------------
    // Told each tree selection.
    std::function<void(const QString &number, const QString &version)> PluginModuleSelected;
    // May redirect an assembly link: true with number, version and sheet.
    std::function<bool(const QString &rootNumber, const QString &rootVersion,
        const QString &treeNumber, const QString &treeVersion, const QString &key,
        const QString &keyVersion, const TNavigationPath &path, QString &number,
        QString &version, QString &sheet)>
        PluginRedirectModuleLink;

    // The main window's "E" link command with a sheet (set at start-up).
    static void SetModuleSheetLink(std::function<void(
            const QString &number, const QString &version, const QString &sheet)>
            link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    bool Connected();
    void UpdatePanels();
    void FreeRelatedInfo();
    void StoreTreeWidth();
    void PlaceHeaderLines();
    bool ConfigBool(const QString &key, bool defaultValue);
    int ConfigInt(const QString &key, int defaultValue);
    bool ConfigAttributeBool(const QString &key, const QString &name, bool defaultValue);

    TTreeImageSwitches m_switches;
    bool m_relInfoRightAvailable = false;
    bool m_relInfoRightShown = false;
    bool m_relInfoTreeAvailable = false;
    std::shared_ptr<IModuleSearchCache> m_cache;
    TFormZubTreeView *m_tree = nullptr;
    TFormStdStueckListe *m_list = nullptr;
    std::unique_ptr<IZubRelatedInfoEmbed> m_relInfoTree;
    std::unique_ptr<IZubRelatedInfoEmbed> m_relInfoRight;
    bool m_updatingFromList = false;
    bool m_updatingFromTree = false;
    bool m_firstIdleDone = false;
    bool m_reload = false;
    bool m_adjustPosted = false;
    int m_treeWidth = 0;

    QSplitter *m_splitterMain = nullptr;
    QSplitter *m_splitterLeft = nullptr;
    QSplitter *m_splitterRight = nullptr;
    QWidget *m_panelLeft = nullptr;
    QWidget *m_panelTreeView = nullptr;
    QWidget *m_panelRelatedInfo = nullptr;
    QWidget *m_panelCenterRight = nullptr;
    QWidget *m_panelVorschau = nullptr;
    QWidget *m_panelRelatedInfoRight = nullptr;
};

// The main window's tree-plus-drawing page (its factory for that page kind);
// the page belongs to the owner.
TFormTreeImageView *CreateTreeImagePage(QWidget *owner);
