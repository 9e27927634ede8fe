#pragma once

// The where-used tree: the embedded view that shows a computed where-used
// hierarchy top-down (from the root assembly down to the searched object) or
// bottom-up (from the searched object up to the assemblies that hold it).
// Node texts and pictures are produced only when the tree asks for a shown
// node and are cached per node. The view computes the quantity of the
// searched object in the selected assembly, lets the user expand, collapse,
// copy, restrict the search to a node, reverse the orientation and switch
// the default quantity, and tells its owner which parts-list entry to open
// for the selected node. The where-used window fills it and answers its
// events.

#include "relatedinfo/zub_usage_hierarchy.h"

#include "ui/widgets/zub_form.h"
#include "viewers/zub_icon_containers.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTreeView;
class TFormUsageTreeObjectView;
class TNavigationPath;
class TQKFortDLG;

// The one-line heading of an assembly as the where-used windows show it (in
// the interface language); the catalogue root's text for the root.
QString UsageAssemblyCaption(TZubForm &form, const QString &number, const QString &version);

// A node of the tree; it owns its item and its children. A node without
// item stands for a detected cycle.
class TUsageTreeNode
{
public:
    TUsageTreeNode *Parent = nullptr;
    std::unique_ptr<TUsageTreeItem> Item;
    std::vector<std::unique_ptr<TUsageTreeNode>> Children;

    int Row() const;
    TUsageTreeNode *AddChild(std::unique_ptr<TUsageTreeItem> item);
    TUsageTreeItem *FirstChildItem() const;
};

// The tree's model: one column over the nodes; texts and pictures come from
// the view when the tree asks.
class TUsageTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TUsageTreeModel(TFormUsageTreeObjectView *view);
    ~TUsageTreeModel() override;

    // The invisible root whose children are the tree's root nodes.
    TUsageTreeNode *Root() const { return m_root.get(); }
    // Puts a tree built aside in place, in one reset.
    void ReplaceRoot(std::unique_ptr<TUsageTreeNode> root);
    TUsageTreeNode *NodeOf(const QModelIndex &index) const;
    QModelIndex IndexOf(const TUsageTreeNode *node) const;
    // Every shown text and picture asked again.
    void RefreshAll();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    TFormUsageTreeObjectView *m_view;
    std::unique_ptr<TUsageTreeNode> m_root;
};

class TFormUsageTreeObjectView : public TZubForm
{
    Q_OBJECT

public:
    // How deep a top-down path may go before the view takes it for an
    // endless recursion.
    static constexpr int MaxNesting = 100;

    explicit TFormUsageTreeObjectView(QWidget *owner = nullptr);
    ~TFormUsageTreeObjectView() override;

    QWidget *PanelMain = nullptr;
    QTreeView *Tree = nullptr;
    TUsageTreeModel *Model = nullptr;
    QMenu *menuOptions = nullptr;
    QAction *menuGotoUsage = nullptr;
    QAction *miUsageRestrict = nullptr;
    QAction *miDefaultMenge0or1 = nullptr;
    QAction *miReverse = nullptr;
    QAction *miExpand = nullptr;
    QAction *miCollaps = nullptr;
    QAction *miCopyToClipboard = nullptr;

    TUsageItemType SearchedType = utNone;
    QString SearchedCaption;
    QString DrawingNr;
    QString DrawingVer;
    QString AssemblyNr;
    QString AssemblyVer;
    TUsageTreeObject *UsageTree = nullptr; // not owned
    bool TopDown = false;
    double DefaultQuantity = 1;

    std::function<void(const QString &number, const QString &version)> OnUsageRestrict;
    std::function<void(const QString &number, const QString &version)> OnCopyAssembly;
    std::function<void(QObject *sender)> OnCopySearched;
    std::function<void(QObject *sender)> OnSelectionChanged;
    std::function<void(QObject *sender)> OnDefaultQuantityChanged;
    std::function<void(QObject *sender)> OnTreeDblClick;
    std::function<void(QString &caption)> OnGetSearchedCaption;
    std::function<void(QString &level, bool &found)> OnGetSearchedLevel;

    // Stores the values and builds the tree; cancelled is set when the user
    // cancelled the progress dialog (the partial tree stays).
    void ShowUsage(TUsageTreeObject *usageTree, TUsageItemType searchedType,
        const QString &searchedCaption, const QString &drawingNr, const QString &drawingVer,
        const QString &assemblyNr, const QString &assemblyVer, bool &cancelled);
    // The entry to open for the selected node: the path to its assembly and
    // the row, or the drawing; false without one.
    bool GetUsagePath(
        TNavigationPath &path, QString &row, QString &drawingNr, QString &drawingVer) const;
    // Totals of the searched object; a negative default quantity stands for
    // the view's. 0 without a shown tree (or selection).
    double GetQuantityOf(const QString &number, const QString &version, double defaultQuantity);
    double GetSelectedQuantity(double defaultQuantity);
    // The assembly the selected node stands for (top-down its child,
    // bottom-up its parent); empty without selection or for a marker.
    QString GetSelectedKeyNr() const;
    QString GetSelectedKeyVer() const;
    // The selected node's parts-list row, whatever the orientation.
    QString GetSelectedParentVari() const;
    QString GetSelectedParentVer() const;
    QString GetSelectedParentLfdnr() const;
    // The quantity unit of a selected node is always empty.
    QString GetSelectedUnit() const { return QString(); }

    TUsageTreeNode *SelectedNode() const;
    void SelectNode(const TUsageTreeNode *node);
    // The node's text and picture as the tree shows them.
    QString NodeText(TUsageTreeNode *node);
    QVariant NodeIcon(TUsageTreeNode *node);

    void PrepareMenu();
    void miUsageRestrictClick();
    void miExpandClick();
    void miCollapsClick();
    void miCopyToClipboardClick();
    void miReverseClick();
    void miDefaultMenge0or1Click();

    void EmbedInto(QWidget *parent) override;
    void SettingsChanged() override;
    void DatabaseStateChanged() override;
    void SetActive(bool active) override;

private:
    std::unique_ptr<TUsageTreeItem> CreateItem(int index, bool asRoot) const;
    void ShowTopDown(bool &cancelled);
    void ShowBottomUp(bool &cancelled);
    void AddNodeTopDown(TUsageTreeNode *parent, int index, bool &cancelled);
    void AddNodeBottomUp(TUsageTreeNode *parent, int index, bool &cancelled);
    bool ReportProgress(const QString &number);
    void ExpandFirstPath();
    void ExpandSubtree(const QModelIndex &index, bool &cancelled);
    bool CanShowTexts();
    QString AssemblyText(const QString &number, const QString &version);
    QString NodeLevel(TUsageTreeNode *node, const TUsageTreeItem &item);
    int LevelPicture(const QString &level, const QString &fallback);
    void UpdatePictures();
    // Every node asks for its picture again.
    void ForgetPictures(TUsageTreeNode *node);
    bool IsRootNode(const TUsageTreeNode *node) const;

    QPointer<QWidget> m_panel;
    TIconContainerImgList m_pictures;
    std::unique_ptr<TQKFortDLG> m_progress;
    QElapsedTimer m_lastProgress;
    bool m_progressShown = false;
    int m_nesting = 0;
    QString m_language;
};
