#pragma once

// The schematics page of the main window: the schematics below a start
// position in the schematics structure, a chooser for one of them, its
// content tree, the current sheet as a drawing with hotspots, page links
// between sheets, the equipment item panel, plug-in tool buttons, printing,
// history entries and the link commands for schematic entries and items.

#include "schematics/zub_edocu_schematic.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/zub_history_object.h"

#include <QAction>
#include <QIcon>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QHeaderView;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolButton;
class TFormBaseImageViewer;
class TFormEDocuContentTreePanel;
class TFormEDocuItemPanel;
class TGearLink;
class TQKImgViewer;
class TQKToolBar;
class TQKToolButton;
class TZubApiToolButton;
class TZubApiToolButtons;
class TZubRecord;
struct TEDocuItemTreeNodeRecord;

// A hotspot coordinate or page-link value: a percentage written with "," or
// "." as decimal separator, only signs, separators and digits. False (value
// 0) for anything else, a blank or a "%" included.
bool EDocuPercentValue(const QString &text, double &value);
// round(value × size / 100), halves away from zero; 0 when the text is not
// a percentage.
int EDocuPercentToPixels(const QString &text, int size);

// What the page records in one history entry.
class TEDocuFormHistory : public THistoryPayload
{
public:
    QString SchemaEntry;
    QString SchemaEntryVer;
    QString Schema;
    QString SchemaVer;
    TEDocuPosition ShownPosition;
    QString Sheet;
    QString SheetTitle;
    QStringList MarkedKeys;
    QString RootItemType;
    QString RootItemId;
    QString SelectedPath;
    int Zoom = 100;
    int ScrollX = 0;
    int ScrollY = 0;

    // Everything but zoom and scroll position.
    bool IsSame(const TEDocuFormHistory &other) const;
};

// An entry of the drawing's context menu that leads to a location or a
// connected item.
class TEDocuPopupMenuItem : public QAction
{
    Q_OBJECT

public:
    using TClickHandler = std::function<void(TEDocuPopupMenuItem *item)>;
    TEDocuPopupMenuItem(QObject *owner, std::unique_ptr<TEDocuItemTreeNodeRecord> record,
        const TClickHandler &onClick);
    ~TEDocuPopupMenuItem() override;

    // Null for an entry that only groups others.
    const TEDocuItemTreeNodeRecord *Record() const { return m_record.get(); }

private:
    std::unique_ptr<TEDocuItemTreeNodeRecord> m_record;
};

class TFormEDocuTreeImageView : public TZubViewerForm, public IEDocuSchematicProvider
{
    Q_OBJECT

public:
    // Pictures of the context menu.
    enum TImage { ImgSheet, ImgVisiblePages, ImgResource, ImgConnection, ImgDestItem, ImgWait };
    // The view name of the plug-in tool buttons.
    static const QString PluginViewName;
    // What the page wants of the main window's bar above the pages: the fast
    // search, the second page element and the display-filter button.
    static constexpr int PageFlags = 7;

    explicit TFormEDocuTreeImageView(QWidget *owner = nullptr);
    ~TFormEDocuTreeImageView() override;

    TEDocuSchematic &GetSchematic() override { return m_schematic; }

    // --- the position and the chosen schematic --------------------------------
    // Shows the schematics below the position (none: the root).
    void SetPosition(const TEDocuPosition *position);
    // The start position of a main-window page: a node (key, version) or,
    // with a running number, one entry of it.
    void SetStartPosition(const QString &key, const QString &version, const QString &lfdNr);
    void GetCurrentPosition(TEDocuPosition &position) const;
    const TEDocuPosition &ShownPosition() const { return m_shownPosition; }
    const QString &SchemaEntry() const { return m_schemaEntry; }
    const QString &SchemaEntryVer() const { return m_schemaEntryVer; }
    const QString &Sheet() const { return m_sheet; }
    const QString &SheetTitle() const { return m_sheetTitle; }
    const TEDocuStructLoadedNodes &LoadedNodes() const { return m_loadedNodes; }
    bool HasPendingWork() const { return m_pending; }
    void Reset();
    void ShowSchemaEntry();
    void AutoOpenSingle();
    // The schematic picker on the chooser's button.
    void ChooseSchematic();

    // --- link commands and events ---------------------------------------------
    // "ES": a structure entry of the page.
    bool HasStructEntry(const QString &key, const QString &version);
    void GoToStructEntry(const QString &key, const QString &version);
    // Whether a loaded node shows the schematic.
    bool HoldsSchematic(const QString &schema, const QString &version) const;
    // "ED": the schematic, and its item when the item keys are set.
    void GoToItem(const QString &schema, const QString &version,
        const QString &itemType = QString(), const QString &itemId = QString());
    void GoToPart(const QString &schema, const QString &version, const QString &partNo,
        const QString &partVer);

    // The same under the names of the main window's schematic pages: a
    // structure entry ("ES"), else a schematic the page holds ("ED", whose
    // item follows through ShowItem).
    bool HasSchematic(const QString &node, const QString &version)
    {
        return HasStructEntry(node, version);
    }
    void ShowSchematic(const QString &node, const QString &version);
    bool HasLoadedNode(const QString &schema, const QString &version)
    {
        return HoldsSchematic(schema, version);
    }
    // An item of the loaded schematic.
    void ShowItem(const QString &itemType, const QString &itemId);
    bool CanPrint(bool complete) { return complete ? HasSchematic() : HasSheet(); }

    // --- printing ---------------------------------------------------------------
    void Print(bool allSheets);
    bool HasSheet() const { return !m_sheet.isEmpty(); }
    bool HasSchematic() const { return m_schematic.IsLoaded(); }
    // The chooser's prompt follows the interface language (its field is an
    // edit, whose text the translation leaves alone).
    void LanguageChanged() override;

    // --- sheets and hotspots ------------------------------------------------------
    void LoadSchematic(const QString &schema, const QString &version);
    void SheetChanged();
    QString LoadSheet(const QString &sheet);
    void LoadHotspots(const QString &sheet);
    void HotspotClick(const QString &key);
    bool FollowPageLink(const QString &key);
    void ApplyPageLinkView(const QString &zoom, const QString &top, const QString &left);
    void SelectHotspot(const QString &key, bool connection, bool location, bool centre);
    void ShowLocation(const QString &sheet, const QString &hotspotId, const QString &itemType,
        const QString &itemId, bool connection, bool location);
    int MarkItemHotspots(const QString &itemType, const QString &itemId);
    void MarkLocation(const QString &sheet, const QString &hotspotId);
    QString GetHotspotHint(const TGearLink &link);
    // Counts of 0x80000002 and 0x7FFFFFFF go to the first and the last sheet.
    void StepSheet(int count);
    void UpdateButtons();
    // Rebuilds the context menu's two entries for a hotspot of the shown
    // sheet (an empty key hides both).
    void PreparePopupMenu(const QString &key);
    // The keys of the marked links, in link order.
    QStringList MarkedKeys() const;

    // --- the page record for plug-ins -----------------------------------------------
    void BuildPageRecord(TZubRecord &record) const;

    // --- forms ---------------------------------------------------------------------
    void EmbedInto(QWidget *parent) override;
    void EmbedToolbar(QWidget *parent) override;
    void SetActive(bool active) override;
    void DatabaseStateChanged() override;
    void FilterChanged(QObject *sender) override;
    void SettingsChanged() override;
    void GetHistoryState(THistoryObject &entry) override;
    void RestoreHistoryState(const THistoryObject &entry) override;
    bool IsSameHistoryState(const THistoryObject &first, const THistoryObject &second) override;
    QString SearchKind() const override;

    // (sender, shown position)
    std::function<void(TFormEDocuTreeImageView *sender, const TEDocuPosition &position)>
        OnPositionChanged;
    // The information box of a display filter that hides the shown schematic
    // (tests replace it).
    std::function<void(const QString &text)> OnInformation;

    // --- parts (named as in the form description) ------------------------------------
    TQKToolBar *ToolbarMain = nullptr;
    TQKToolButton *btnPrevious = nullptr;
    TQKToolButton *btnNext = nullptr;
    TQKToolButton *btnPrint = nullptr;
    QWidget *PanelMainContent = nullptr;
    QSplitter *SplitterMain = nullptr;
    QWidget *PanelLeft = nullptr;
    QWidget *PanelImage = nullptr;
    QWidget *PanelHeading = nullptr;
    QLabel *LabelSchemaHeading = nullptr;
    QHeaderView *HeaderSchemaHeading = nullptr;
    QWidget *pnlSelect = nullptr;
    QLabel *LabelSchematic = nullptr;
    QLineEdit *ComboSelect = nullptr;
    QToolButton *ComboSelectButton = nullptr;
    QSplitter *PanelLeftSub = nullptr;
    QWidget *PanelTreeView = nullptr;
    QWidget *PanelItems = nullptr;
    QMenu *PopupMenu_Grid = nullptr;
    QMenu *menuItemLocations = nullptr;
    QMenu *menuItemConnections = nullptr;

    TFormBaseImageViewer *Viewer() const { return m_viewer; }
    TQKImgViewer *Gear() const;
    TFormEDocuItemPanel *ItemPanel() const { return m_itemPanel; }
    TFormEDocuContentTreePanel *ContentTree() const { return m_contentTree; }
    TZubApiToolButtons &ToolButtons() const { return *m_toolButtons; }

private:
    TZubDbsBase *DbsOrNull();
    TZubConfig *ConfigOrNull();
    bool DatabaseConnected();
    bool Available();
    bool LinkTypesRead();
    QString Language();
    void SetHeading(const QString &text);
    void ReadHeadingLayout();
    void ShowContent(bool visible);
    void RebuildLoadedNodes();
    bool ReadHotspot(const QString &sheet, const QString &key, TZubRecord &row);
    void UpdatePluginButtons();
    void PluginButtonClicked(TZubApiToolButton *button);
    void TellPluginsSelected(const TGearLink &link);
    void PopupMenuClicked(TEDocuPopupMenuItem *item);
    bool AddConnectionEntries(
        QMenu *menu, const QString &itemType, const QString &itemId, QStringList &visited);

    bool m_pending = false;
    TFormBaseImageViewer *m_viewer = nullptr;
    TFormEDocuItemPanel *m_itemPanel = nullptr;
    TFormEDocuContentTreePanel *m_contentTree = nullptr;
    TEDocuPosition m_currentPosition;
    QString m_schemaEntry;
    QString m_schemaEntryVer;
    TEDocuSchematic m_schematic;
    TEDocuPosition m_shownPosition;
    TEDocuStructLoadedNodes m_loadedNodes;
    QString m_sheet;
    QString m_sheetTitle;
    std::unique_ptr<TZubApiToolButtons> m_toolButtons;
    QList<QIcon> m_images;
    bool m_toolbarOutside = false;
};
