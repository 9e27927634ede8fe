#pragma once

// The assembly tree: one root entry (normally the whole catalogue) and below
// each assembly the sub-assemblies of its parts list. Nothing is read ahead:
// a node's children are read when it is expanded (a placeholder "..." stands
// in until then) and dropped again when it is collapsed; captions and whether
// a collapsed node has sub-assemblies at all are found out in idle time. The
// tree builds navigation paths, finds an assembly anywhere below the root
// through the containment net, detects recursive structures, honours the
// display filter and steps to the next or previous assembly.

#include "partslist/widgets/zub_tree_model.h"
#include "ui/widgets/zub_form.h"

#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QTreeView>

#include <map>

#include <deque>
#include <functional>
#include <optional>

class QMenu;
class QAction;

class TModuleHierarchieNet;
class TNavigationPath;
class TZubDbs;

class TFormZubTreeView : public TZubForm
{
    Q_OBJECT

public:
    // Idle work stops after this many milliseconds.
    static constexpr int IdleBudgetMs = 100;
    // Root fills with more entries show a progress dialog.
    static constexpr int RootProgressLimit = 100;

    explicit TFormZubTreeView(QWidget *owner = nullptr);
    ~TFormZubTreeView() override;

    void EmbedInto(QWidget *parent) override;
    void DatabaseStateChanged() override;
    void DoIdle(bool &done) override;

    void SetRoot(const QString &number, const QString &version, const QString &caption,
        int depthLimit);
    void FillRoots();
    void FillNode(TZubTreeNode *item, const QString &number, const QString &version, bool force);
    void RefreshNode(TZubTreeNode *item);

    QString SelectedModule() const;
    QString SelectedVersion() const;
    QString SelectedCaption() const;
    void GetRootModule(QString &number, QString &version);
    void GetNavigationPath(TNavigationPath &path);
    void GetNodePath(const TZubTreeNode *item, TNavigationPath &path) const;
    bool SelectPath(const QString &number, const QString &version, const TNavigationPath &path);
    bool SelectModule(const QString &number, const QString &version, bool searchBelowCurrent,
        bool includeTarget);
    TZubTreeNode *FindChild(TZubTreeNode *item, const QString &number, const QString &version);

    // While one lives, a search of SelectModule that found nothing is not run
    // again for the same assembly from the same selection and roots: opening
    // an assembly the tree does not hold asks the tree before the list loads
    // and again when the list shows it, and nothing the search reads changes
    // in between. Scopes nest; the last one to end forgets the search.
    class TMissMemo
    {
    public:
        explicit TMissMemo(TFormZubTreeView &tree);
        ~TMissMemo();
        TMissMemo(const TMissMemo &) = delete;
        TMissMemo &operator=(const TMissMemo &) = delete;

    private:
        QPointer<TFormZubTreeView> m_tree;
    };

    bool SelectNext(bool flag);
    bool CanSelectNext(bool flag);
    bool SelectPrevious(bool flag);
    bool CanSelectPrevious(bool flag);

    // Nothing when no node or a root node is selected.
    bool GetSelectedEntry(QString &kVari, QString &kVer, QString &kLfdnr, QString &kSach,
        QString &kSver, QString &kMatnr, QString &kMver) const;
    void SetShowUpdateMarks(bool on) { m_showUpdateMarks = on; }
    void SetUseDisplayFilter(bool on)
    {
        m_useDisplayFilter = on;
        m_missed.reset();
    }
    bool UseDisplayFilter() const { return m_useDisplayFilter; }
    int DepthLimit() const { return m_depthLimit; }
    void DoSelectionChange();

    // The selected node (null when none) and selecting one.
    TZubTreeNode *SelectedNode() const;
    void SelectNode(TZubTreeNode *node);
    // Opens or closes a node as the user does.
    void ExpandNode(TZubTreeNode *node);
    void CollapseNode(TZubTreeNode *node);

    // "!!Kopieren" is offered unless the root "0" is selected.
    bool CanCopy() const;
    void CopySelected();

    QTreeView *TreeView() const { return m_tree; }
    TZubTreeModel *Model() const { return m_model; }
    QMenu *PopupMenuMain() const { return m_popup; }
    QAction *MenuItemUpdate() const { return m_menuItemUpdate; }
    QAction *MenuItemCopy() const { return m_menuItemCopy; }
    int PendingChildrenCount() const { return int(m_pendingChildren.size()); }
    int PendingCaptionCount() const { return int(m_pendingCaptions.size()); }

    std::function<void(QObject *sender)> OnSelectionChanged;
    // May refuse a selection change.
    std::function<void(QObject *sender, TZubTreeNode *node, bool &allow)> OnChanging;
    // Says whether the tree stops descending at a node.
    std::function<bool(TZubTreeNode *node)> OnStopDescent;

private:
    TZubDbs *Database();
    bool Connected();
    void ClearTree();
    void ReadChildren(TZubTreeNode *item, const QString &number, const QString &version);
    bool HasSubAssembly(const TZubTreeNode *item);
    void CompleteCaption(TZubTreeNode *item);
    bool IsVisible(const TZubTreeNode *item) const;
    // net: kept between the searches of one selection.
    bool SearchBelow(TZubTreeNode *item, const QString &number, const QString &version,
        bool includeTarget, TModuleHierarchieNet &net);
    TZubTreeNode *NextNode(bool flag);
    TZubTreeNode *PreviousNode(bool flag);
    TZubTreeNode *NodeBelow(TZubTreeNode *node) const;
    TZubTreeNode *NodeAbove(TZubTreeNode *node) const;
    void ReadNavigationSetting();
    void OnExpanded(const QModelIndex &index);
    void OnCollapsed(const QModelIndex &index);
    void OnCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void ShowPopup(const QPoint &point);
    QVariant LevelIcon(const TZubTreeNode *node);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // A search of SelectModule that found nothing, kept while a TMissMemo lives.
    struct TMissedSearch {
        QString Number;
        QString Version;
        quint64 Selected = 0;
        bool SearchBelowCurrent = false;
        bool IncludeTarget = false;
        bool operator==(const TMissedSearch &) const = default;
    };
    int m_missMemos = 0;
    std::optional<TMissedSearch> m_missed;

    QPointer<QTreeView> m_tree;
    // The tree's viewport, whose events the form watches (compared only).
    const QObject *m_viewport = nullptr;
    TZubTreeModel *m_model = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_menuItemUpdate = nullptr;
    QAction *m_menuItemCopy = nullptr;

    quint64 m_lastSelected = 0;
    std::deque<quint64> m_pendingChildren;
    std::deque<quint64> m_pendingCaptions;
    QStringList m_rootNumbers;
    QStringList m_rootVersions;
    QStringList m_rootCaptions;
    bool m_showUpdateMarks = false;
    bool m_useDisplayFilter = false;
    bool m_clearing = false;
    bool m_sortByLevelField = true;
    bool m_captionsWithPlugins = true;
    bool m_databaseClosed = false;
    bool m_navigationWithExpand = false;
    bool m_syncingView = false;
    int m_depthLimit = -1;
    // the level icons by level name (a null icon where the level has none)
    std::map<QString, QIcon> m_levelIcons;
};
