#pragma once

// The item model behind the assembly tree: a tree of nodes of our own, each
// owning its children. The model reads nothing itself; the tree form adds and
// removes nodes as the user expands and collapses them. A node whose caption
// is not known yet shows "..." and is reported through OnCaptionWanted.

#include <QAbstractItemModel>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// The parts-list row that leads to a node and the assembly the node shows.
class TBaugruppenRecord
{
public:
    QString K_VARI;
    QString K_VER;
    QString K_LFDNR;
    QString K_SACH;
    QString K_SVER;
    QString K_MATNR;
    QString K_MVER;
    bool Updated = false;
    QString Caption;
    bool CaptionKnown = false;
    QString Level;
    bool LevelKnown = false;
};

class TZubTreeNode
{
public:
    enum TKind { Assembly, Placeholder, Marker };

    TBaugruppenRecord Record;
    TKind Kind = Assembly;
    // The user (or the program) opened the node.
    bool Expanded = false;

    quint64 Id() const { return m_id; }
    TZubTreeNode *Parent() const { return m_parent; }
    int ChildCount() const { return int(m_children.size()); }
    TZubTreeNode *Child(int row) const { return m_children.at(size_t(row)).get(); }
    int Row() const;
    // Steps from the top level (0).
    int Level() const;
    bool HasPlaceholder() const { return ChildCount() == 1 && Child(0)->Kind == Placeholder; }

private:
    friend class TZubTreeModel;
    quint64 m_id = 0;
    TZubTreeNode *m_parent = nullptr;
    std::vector<std::unique_ptr<TZubTreeNode>> m_children;
};

class TZubTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TZubTreeModel(QObject *parent = nullptr);
    ~TZubTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The invisible top node; its children are the root items.
    TZubTreeNode *Top() const { return m_top.get(); }
    TZubTreeNode *NodeOf(const QModelIndex &index) const;
    QModelIndex IndexOf(const TZubTreeNode *node) const;
    // The node with that id while it is in the tree, else null.
    TZubTreeNode *Find(quint64 id) const;
    bool Contains(const TZubTreeNode *node) const { return node && Find(node->Id()) == node; }

    // Appends the nodes to the parent's children (null parent: the top).
    void AppendChildren(TZubTreeNode *parent, std::vector<std::unique_ptr<TZubTreeNode>> nodes);
    TZubTreeNode *AppendChild(TZubTreeNode *parent, std::unique_ptr<TZubTreeNode> node);
    void RemoveChildren(TZubTreeNode *parent);
    void RemoveNode(TZubTreeNode *node);
    void Clear() { RemoveChildren(m_top.get()); }
    // The node's text changed.
    void NodeChanged(TZubTreeNode *node);

    std::function<void(TZubTreeNode *node)> OnCaptionWanted;
    // The picture at the left of a node (its level icon); none when unset.
    std::function<QVariant(const TZubTreeNode *node)> OnDecoration;
    // The node under the mouse is shown underlined.
    void SetHovered(const TZubTreeNode *node);

private:
    void Register(TZubTreeNode *node);
    void Unregister(TZubTreeNode *node);

    std::unique_ptr<TZubTreeNode> m_top;
    quint64 m_hovered = 0;
    std::unordered_map<quint64, TZubTreeNode *> m_live;
    quint64 m_nextId = 1;
};
