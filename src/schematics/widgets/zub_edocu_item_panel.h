#pragma once

// The equipment panel of the schematics page: a combo box of the loaded
// schematic's top-level items, the chosen item's hierarchy as a tree (its
// connections, locations on sheets and sub-items) and the selected item's
// properties and parts in two tabs. Nodes whose target lies on another sheet
// carry a picture link that jumps there. The tree fills lazily: nodes are
// loaded and decorated at idle time, visible ones near the selection first.

#include "model/zub_record.h"
#include "schematics/widgets/zub_edocu_detail_form.h"

#include <QIcon>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFormEDocuDetailInfoPanel;
class TFormEDocuDetailPartsPanel;
class TZubHtmlDelegate;

// What one node of the item tree stands for: a location, an item, a
// connection's target, or (caption only) a group.
struct TEDocuItemTreeNodeRecord {
    QString Sheet;
    QString HotspotId;
    QString ItemType;
    QString ItemId;
    QString TargetType;
    QString TargetId;
    bool Connection = false;
    QString Caption;
    bool Loaded = false;
    bool Decorated = false;
    int ImageIndex = -1; // set once loaded; -1: none
    QString PathId;

    bool IsLocation() const { return !Sheet.isEmpty() || !HotspotId.isEmpty(); }
    bool IsItem() const { return !ItemType.isEmpty() || !ItemId.isEmpty(); }
    bool IsConnection() const { return !TargetType.isEmpty() || !TargetId.isEmpty(); }
    // Copies the keys, the connection flag, the caption and the path id.
    TEDocuItemTreeNodeRecord Copy() const;
};

// The named pictures of the item tree, also those of the schematics page's
// context menu, in TFormEDocuItemPanel::TImage order (an empty icon for a
// missing picture).
QList<QIcon> EDocuItemImages();

class TFormEDocuItemPanel : public TEDocuDetailForm
{
    Q_OBJECT

public:
    // Pictures of the image list.
    enum TImage { ImgSheet, ImgVisiblePages, ImgResource, ImgConnection, ImgDestItem, ImgWait };
    // The private message that carries a chosen node to the page.
    static constexpr int ItemActionMessage = 1240;

    explicit TFormEDocuItemPanel(QWidget *owner = nullptr);
    ~TFormEDocuItemPanel() override;

    void SelectItem(const QString &itemType, const QString &itemId, const QString &shownSheet,
        bool connection = false, const QString &locationSheet = QString(),
        const QString &hotspotId = QString());
    void ReloadItems(bool force);
    void SetShownSheet(const QString &sheet);
    void ShowPartsTab();
    void ShowContent(bool enabled);
    void GetState(QString &rootType, QString &rootId, QString &path) const;
    void RestoreState(const QString &rootType, const QString &rootId, const QString &path,
        const QString &shownSheet);

    void EmbedInto(QWidget *parent) override;
    void SettingsChanged() override;
    void DoIdle(bool &done) override;

    // A change of the combo selection (ignored while busy).
    void ComboChanged(int index);
    // The node whose path id is the path, loading the nodes on the way.
    QTreeWidgetItem *FindNodeByPath(const QString &path);
    // A node chosen (its picture link clicked, or double-clicked): posts the
    // item action to the panel.
    void ChooseNode(QTreeWidgetItem *node);
    void LoadNode(QTreeWidgetItem *node);
    void DecorateNode(QTreeWidgetItem *node);
    bool IsBusy() const { return m_busy; }
    int PendingLoads() const { return int(m_toLoad.size()); }
    int PendingDecorations() const { return int(m_toDecorate.size()); }

    static TEDocuItemTreeNodeRecord *RecordOf(QTreeWidgetItem *node);

    std::function<void(const QString &sheet, const QString &hotspotId, const QString &itemType,
        const QString &itemId, bool connection, bool location)>
        OnLocationChosen;
    std::function<void(const QString &itemType, const QString &itemId)> OnItemSelected;
    std::function<void(const QString &sheet, const QString &hotspotId)> OnLocationSelected;

    QWidget *PanelMain = nullptr;
    QWidget *PanelItems = nullptr;
    QWidget *PanelBMK = nullptr;
    QLabel *LabelTitle = nullptr;
    QComboBox *ComboBoxItems = nullptr;
    QWidget *PanelTreeView = nullptr;
    QTreeWidget *Tree = nullptr;
    QWidget *PanelNotFound = nullptr;
    QWidget *PanelItemInfo = nullptr;
    QTabWidget *PageControlDetailInfo = nullptr;
    QWidget *TabSheetParts = nullptr;
    QWidget *TabSheetProps = nullptr;
    QLabel *LabelItemName = nullptr;
    TFormEDocuDetailInfoPanel *InfoPanel = nullptr;
    TFormEDocuDetailPartsPanel *PartsPanel = nullptr;

protected:
    bool event(QEvent *event) override;

private:
    friend class TItemTreeNode;
    void NodeGone(QTreeWidgetItem *node);
    bool DatabaseConnected();
    QString Language();
    bool ReadItem(const QString &itemType, const QString &itemId, TZubRecord &row);
    QString ItemLabel(const QString &itemType, const QString &itemId);
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &text, int image,
        std::unique_ptr<TEDocuItemTreeNodeRecord> record);
    QTreeWidgetItem *AddItemNode(
        QTreeWidgetItem *parent, const QString &itemType, const QString &itemId);
    QTreeWidgetItem *FindItemNode(const QString &itemType, const QString &itemId) const;
    void ClearTree();
    void UpdateItemInfo();
    void SelectionChanged();
    void HandleChosen();
    bool IsNodeVisible(QTreeWidgetItem *node) const;
    void Queue(QList<QTreeWidgetItem *> &list, QTreeWidgetItem *node);

    std::unique_ptr<TEDocuItemTreeNodeRecord> m_pending;
    QString m_rootType;
    QString m_rootId;
    QString m_shownSheet;
    QString m_comboSchema;
    QString m_comboSchemaVer;
    bool m_comboFilled = false;
    TZubRecords m_topItems;
    bool m_busy = false;
    bool m_closing = false;
    QList<QTreeWidgetItem *> m_toLoad;
    QList<QTreeWidgetItem *> m_toDecorate;
    QList<QIcon> m_images;
    TZubHtmlDelegate *m_delegate = nullptr;
};
