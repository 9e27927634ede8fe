/*
 * Feeds a Qt view from a tree of nodes that own their children. A node gets its id and an entry in
 * m_live when it is inserted and loses the entry before it is destroyed, so an id kept elsewhere
 * gives null once its node has gone. Model indexes carry the node pointer, and the hidden top node
 * stands for the invalid index. Inserts and removals run between Qt's begin and end calls; the
 * view asks for texts, fonts and icons through data().
 */
#include "partslist/widgets/zub_tree_model.h"

#include <QFont>

using namespace Qt::StringLiterals;

int TZubTreeNode::Row() const
{
    if (m_parent == nullptr)
        return 0;
    for (int i = 0; i < m_parent->ChildCount(); ++i) {
        if (m_parent->Child(i) == this)
            return i;
    }
    return -1;
}

int TZubTreeNode::Level() const
{
    // Starting at -1 cancels out the hidden top node: a root item has one ancestor and gets 0, its
    // child gets 1.
    int level = -1;
    for (const TZubTreeNode *node = m_parent; node != nullptr; node = node->m_parent)
        ++level;
    return level;
}

TZubTreeModel::TZubTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_top(std::make_unique<TZubTreeNode>())
{
}

TZubTreeModel::~TZubTreeModel() = default;

TZubTreeNode *TZubTreeModel::NodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    return static_cast<TZubTreeNode *>(index.internalPointer());
}

QModelIndex TZubTreeModel::IndexOf(const TZubTreeNode *node) const
{
    // The top node and nodes outside the tree give the invalid index, which Qt reads as the root;
    // the begin calls rely on that for root items.
    if (node == nullptr || node == m_top.get() || !Contains(node))
        return {};
    return createIndex(node->Row(), 0, const_cast<TZubTreeNode *>(node));
}

TZubTreeNode *TZubTreeModel::Find(quint64 id) const
{
    const auto it = m_live.find(id);
    return it == m_live.end() ? nullptr : it->second;
}

QModelIndex TZubTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const TZubTreeNode *owner = parent.isValid() ? NodeOf(parent) : m_top.get();
    if (column != 0 || row < 0 || row >= owner->ChildCount())
        return {};
    return createIndex(row, 0, owner->Child(row));
}

QModelIndex TZubTreeModel::parent(const QModelIndex &child) const
{
    const TZubTreeNode *node = NodeOf(child);
    if (node == nullptr || node->Parent() == m_top.get())
        return {};
    return IndexOf(node->Parent());
}

int TZubTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const TZubTreeNode *owner = parent.isValid() ? NodeOf(parent) : m_top.get();
    return owner->ChildCount();
}

int TZubTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TZubTreeModel::data(const QModelIndex &index, int role) const
{
    TZubTreeNode *node = NodeOf(index);
    if (node == nullptr)
        return {};
    if (role == Qt::DecorationRole)
        return OnDecoration && node->Kind == TZubTreeNode::Assembly ? OnDecoration(node)
                                                                   : QVariant();
    if (role == Qt::FontRole) {
        if (node->Id() != m_hovered)
            return {};
        QFont font;
        font.setUnderline(true);
        return font;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // An assembly without a known caption is reported at each request for its text, so the handler
    // must put up with repeats.
    if (node->Kind != TZubTreeNode::Assembly || node->Record.CaptionKnown)
        return node->Record.Caption;
    if (OnCaptionWanted)
        OnCaptionWanted(node);
    return u"..."_s;
}

Qt::ItemFlags TZubTreeModel::flags(const QModelIndex &index) const
{
    const TZubTreeNode *node = NodeOf(index);
    if (node == nullptr)
        return Qt::NoItemFlags;
    if (node->Kind != TZubTreeNode::Assembly)
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TZubTreeModel::Register(TZubTreeNode *node)
{
    // Ids count upwards from 1 and are not reused, so 0 can mean no node and a stale id cannot
    // reach a newer node.
    node->m_id = m_nextId++;
    m_live[node->m_id] = node;
    for (auto &child : node->m_children)
        Register(child.get());
}

void TZubTreeModel::Unregister(TZubTreeNode *node)
{
    m_live.erase(node->m_id);
    for (auto &child : node->m_children)
        Unregister(child.get());
}

void TZubTreeModel::AppendChildren(
    TZubTreeNode *parent, std::vector<std::unique_ptr<TZubTreeNode>> nodes)
{
    if (parent == nullptr)
        parent = m_top.get();
    if (nodes.empty())
        return;
    // With 3 children present and 2 new ones, rows 3 to 4 are announced. An empty list has to
    // return earlier, since its last row would lie before its first.
    const int first = parent->ChildCount();
    beginInsertRows(IndexOf(parent), first, first + int(nodes.size()) - 1);
    for (auto &node : nodes) {
        node->m_parent = parent;
        Register(node.get());
        parent->m_children.push_back(std::move(node));
    }
    endInsertRows();
}

TZubTreeNode *TZubTreeModel::AppendChild(TZubTreeNode *parent, std::unique_ptr<TZubTreeNode> node)
{
    TZubTreeNode *added = node.get();
    std::vector<std::unique_ptr<TZubTreeNode>> nodes;
    nodes.push_back(std::move(node));
    AppendChildren(parent, std::move(nodes));
    return added;
}

void TZubTreeModel::RemoveChildren(TZubTreeNode *parent)
{
    if (parent == nullptr || parent->ChildCount() == 0)
        return;
    beginRemoveRows(IndexOf(parent), 0, parent->ChildCount() - 1);
    // The ids go first, while the nodes still exist; clear() then destroys the whole subtree.
    for (auto &child : parent->m_children)
        Unregister(child.get());
    parent->m_children.clear();
    endRemoveRows();
}

void TZubTreeModel::RemoveNode(TZubTreeNode *node)
{
    if (!Contains(node))
        return;
    TZubTreeNode *parent = node->m_parent;
    // The row is taken while the node is still in its parent's list; the erase below destroys the
    // node.
    const int row = node->Row();
    beginRemoveRows(IndexOf(parent), row, row);
    Unregister(node);
    parent->m_children.erase(parent->m_children.begin() + row);
    endRemoveRows();
}

void TZubTreeModel::SetHovered(const TZubTreeNode *node)
{
    const quint64 id = node ? node->Id() : 0;
    if (id == m_hovered)
        return;
    // The earlier node is looked up by id because it may have been removed since the mouse was
    // over it.
    TZubTreeNode *previous = Find(m_hovered);
    m_hovered = id;
    NodeChanged(previous);
    NodeChanged(const_cast<TZubTreeNode *>(node));
}

void TZubTreeModel::NodeChanged(TZubTreeNode *node)
{
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

#include "moc_zub_tree_model.cpp"
