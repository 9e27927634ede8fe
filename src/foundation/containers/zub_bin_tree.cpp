/*
 * Keeps items in height-balanced (AVL) search trees and builds string lists, indexed trees and
 * pair or triple caches on them. An item's Compare sets the order. The tree owns the items it
 * takes; when an equal one is present, that one's count rises and the caller keeps the new object.
 * Insertion and removal recurse down the links and repair balances on the way back, guided by a
 * flag for a changed height. Indexed trees add a list that item destructors keep in step through
 * an owner pointer. The caches join their texts into one key.
 */
#include "foundation/containers/zub_bin_tree.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_wide_strings.h"

using namespace Qt::StringLiterals;

namespace
{

using Node = TBinTreeItem;

} // namespace

// ---------------------------------------------------------------------------
// TBinTreeItem, TBinTree

void TBinTreeItem::Visit(const std::function<void(TBinTreeItem &)> &callback)
{
    callback(*this);
}

// The AVL operations work on a reference to the link that holds a subtree, so
// that rotations can replace the subtree's root in place.
class TBinTreeOps
{
public:
    // The sign of item's key minus node's key.
    static int Order(const Node &item, const Node &node) { return node.Compare(item); }

    // Returns whether an equal item was already present. grew tells the calling level that the
    // subtree under link became one higher, which is what makes that level adjust its own balance.
    static bool Insert(Node *&link, Node *item, bool &grew, Node *&treeItem)
    {
        if (link == nullptr) {
            item->m_left = nullptr;
            item->m_right = nullptr;
            item->m_balance = 0;
            item->m_count = 1;
            link = item;
            treeItem = item;
            grew = true;
            return false;
        }
        const int order = Order(*item, *link);
        if (order == 0) {
            // The first item stays and only counts the repeat. The new one is not linked, so it
            // still belongs to the caller.
            ++link->m_count;
            treeItem = link;
            grew = false;
            return true;
        }
        if (order < 0) {
            const bool present = Insert(link->m_left, item, grew, treeItem);
            if (grew)
                LeftGrew(link, grew);
            return present;
        }
        const bool present = Insert(link->m_right, item, grew, treeItem);
        if (grew)
            RightGrew(link, grew);
        return present;
    }

    // Unlinks the matching key whatever its m_count and returns whether it was found. shrunk tells
    // the calling level that the subtree under link became one lower.
    static bool Remove(Node *&link, const Node &key, bool &shrunk)
    {
        if (link == nullptr) {
            shrunk = false;
            return false;
        }
        const int order = Order(key, *link);
        if (order < 0) {
            const bool found = Remove(link->m_left, key, shrunk);
            if (shrunk)
                LeftShrunk(link, shrunk);
            return found;
        }
        if (order > 0) {
            const bool found = Remove(link->m_right, key, shrunk);
            if (shrunk)
                RightShrunk(link, shrunk);
            return found;
        }
        // From here on the key is not touched again: it may be this very item.
        Node *node = link;
        // With at most one child, that child or null moves up into the link, which makes the
        // subtree one lower. The link is changed before the delete because the child pointer is
        // read from the node.
        if (node->m_right == nullptr) {
            link = node->m_left;
            shrunk = true;
            delete node;
        } else if (node->m_left == nullptr) {
            link = node->m_right;
            shrunk = true;
            delete node;
        } else {
            // With two children the node object stays and takes over the predecessor's key and
            // count, while the predecessor's object is destroyed. A pointer held to the
            // predecessor is invalid afterwards. The height is lost in the left subtree, hence
            // LeftShrunk.
            RemovePredecessor(node->m_left, node, shrunk);
            if (shrunk)
                LeftShrunk(link, shrunk);
        }
        return true;
    }

    static Node *Find(Node *node, const Node &key)
    {
        while (node != nullptr) {
            const int order = Order(key, *node);
            if (order == 0)
                return node;
            node = order < 0 ? node->m_left : node->m_right;
        }
        return nullptr;
    }

    // Children are freed before their parent, whose links are gone once it is deleted. The
    // recursion goes as deep as the tree is high, which balancing keeps logarithmic.
    static void FreeAll(Node *node)
    {
        if (node == nullptr)
            return;
        FreeAll(node->m_left);
        FreeAll(node->m_right);
        delete node;
    }

    static void InOrder(Node *node, const std::function<void(TBinTreeItem &)> &callback)
    {
        while (node != nullptr) {
            InOrder(node->m_left, callback);
            Node *right = node->m_right; // the callback may not change the tree
            node->Visit(callback);
            node = right;
        }
    }

    // False when the callback asked to stop.
    static bool WalkFrom(
        Node *node, const Node &low, const std::function<bool(TBinTreeItem &)> &callback)
    {
        while (node != nullptr) {
            // A node below low has only smaller keys on its left, so that side is skipped and the
            // walk goes right. With b at the root over a and c, and low = b, a is passed over and
            // the callback gets b, then c.
            if (Order(*node, low) >= 0) {
                // The left part comes first for ascending order, and a stop inside it also
                // suppresses the call for this node.
                if (!WalkFrom(node->m_left, low, callback) || !callback(*node))
                    return false;
            }
            node = node->m_right;
        }
        return true;
    }

private:
    // The largest item below link takes the place of node's key; it is then
    // unlinked and freed.
    static void RemovePredecessor(Node *&link, Node *node, bool &shrunk)
    {
        // The largest key sits in the node without a right child. Each level on the way back
        // corrects its balance for the height lost on its right.
        if (link->m_right != nullptr) {
            RemovePredecessor(link->m_right, node, shrunk);
            if (shrunk)
                RightShrunk(link, shrunk);
            return;
        }
        Node *predecessor = link;
        predecessor->CopyTo(*node);
        node->m_count = predecessor->m_count;
        // The predecessor can still have a left child, which must move up before the object is
        // freed.
        link = predecessor->m_left;
        shrunk = true;
        delete predecessor;
    }

    // m_balance is the right subtree's height minus the left's, kept within -1 to 1. When the left
    // grew, 1 becomes 0 and the total height is unchanged; 0 becomes -1 and the subtree is higher,
    // so grew stays true. From -1 a rotation restores the old height and ends the repair.
    static void LeftGrew(Node *&link, bool &grew)
    {
        Node *p = link;
        if (p->m_balance == 1) {
            p->m_balance = 0;
            grew = false;
        } else if (p->m_balance == 0) {
            p->m_balance = -1;
        } else {
            Node *l = p->m_left;
            // The growth is on the outer side, so one rotation is enough. Inserting 3, 2, 1
            // arrives here with p = 3 and l = 2, and 2 becomes the root over 1 and 3.
            if (l->m_balance == -1) {
                p->m_left = l->m_right;
                l->m_right = p;
                p->m_balance = 0;
                l->m_balance = 0;
                link = l;
            } else {
                // The growth is on the inner side, so l's right child rises above both. Inserting
                // 3, 1, 2 gives p = 3, l = 1 and r = 2, and 2 becomes the root.
                Node *r = l->m_right;
                l->m_right = r->m_left;
                r->m_left = l;
                p->m_left = r->m_right;
                r->m_right = p;
                // The left subtree of r went to l and the right one to p. If r leaned left, p
                // received the lower part and ends at 1; if r leaned right, l did and ends at -1.
                p->m_balance = r->m_balance == -1 ? 1 : 0;
                l->m_balance = r->m_balance == 1 ? -1 : 0;
                r->m_balance = 0;
                link = r;
            }
            grew = false;
        }
    }

    // Mirror image of LeftGrew. Inserting 1, 2, 3 takes the single rotation and 1, 3, 2 the double
    // one; both end with 2 as the root.
    static void RightGrew(Node *&link, bool &grew)
    {
        Node *p = link;
        if (p->m_balance == -1) {
            p->m_balance = 0;
            grew = false;
        } else if (p->m_balance == 0) {
            p->m_balance = 1;
        } else {
            Node *r = p->m_right;
            if (r->m_balance == 1) {
                p->m_right = r->m_left;
                r->m_left = p;
                p->m_balance = 0;
                r->m_balance = 0;
                link = r;
            } else {
                Node *l = r->m_left;
                r->m_left = l->m_right;
                l->m_right = r;
                p->m_right = l->m_left;
                l->m_left = p;
                p->m_balance = l->m_balance == 1 ? -1 : 0;
                r->m_balance = l->m_balance == -1 ? 1 : 0;
                l->m_balance = 0;
                link = l;
            }
            grew = false;
        }
    }

    // The left subtree of link became one lower.
    static void LeftShrunk(Node *&link, bool &shrunk)
    {
        Node *p = link;
        // A node that leaned left is now level and one lower, so shrunk stays true and the next
        // level continues. A level node keeps its height through its right side, so the repair
        // ends there.
        if (p->m_balance == -1) {
            p->m_balance = 0;
        } else if (p->m_balance == 0) {
            p->m_balance = 1;
            shrunk = false;
        } else {
            Node *r = p->m_right;
            if (r->m_balance >= 0) {
                p->m_right = r->m_left;
                r->m_left = p;
                // A level r can occur here but not after an insertion. If 1 is removed from 2 over
                // 1 and 4, with 3 and 5 below 4, then 4 becomes the root, 2 keeps 3 on its right,
                // and the height is unchanged. With r at 1 the subtree ends one lower and shrunk
                // stays true.
                if (r->m_balance == 0) {
                    p->m_balance = 1;
                    r->m_balance = -1;
                    shrunk = false;
                } else {
                    p->m_balance = 0;
                    r->m_balance = 0;
                }
                link = r;
            } else {
                // r leans left, so its left child becomes the root, as in the double rotation of
                // RightGrew. The subtree is then one lower, and shrunk stays true for the levels
                // above.
                Node *l = r->m_left;
                r->m_left = l->m_right;
                l->m_right = r;
                p->m_right = l->m_left;
                l->m_left = p;
                p->m_balance = l->m_balance == 1 ? -1 : 0;
                r->m_balance = l->m_balance == -1 ? 1 : 0;
                l->m_balance = 0;
                link = l;
            }
        }
    }

    // Mirror image of LeftShrunk. RemovePredecessor needs it too, since its path runs down right
    // links.
    static void RightShrunk(Node *&link, bool &shrunk)
    {
        Node *p = link;
        if (p->m_balance == 1) {
            p->m_balance = 0;
        } else if (p->m_balance == 0) {
            p->m_balance = -1;
            shrunk = false;
        } else {
            Node *l = p->m_left;
            if (l->m_balance <= 0) {
                p->m_left = l->m_right;
                l->m_right = p;
                if (l->m_balance == 0) {
                    p->m_balance = -1;
                    l->m_balance = 1;
                    shrunk = false;
                } else {
                    p->m_balance = 0;
                    l->m_balance = 0;
                }
                link = l;
            } else {
                Node *r = l->m_right;
                l->m_right = r->m_left;
                r->m_left = l;
                p->m_left = r->m_right;
                r->m_right = p;
                p->m_balance = r->m_balance == -1 ? 1 : 0;
                l->m_balance = r->m_balance == 1 ? -1 : 0;
                r->m_balance = 0;
                link = r;
            }
        }
    }
};

TBinTree::~TBinTree()
{
    TBinTreeOps::FreeAll(m_root);
}

void TBinTree::Clear()
{
    // The root is reset before the items are freed, so an item destructor that looks at the tree
    // finds it empty.
    Node *root = m_root;
    m_root = nullptr;
    TBinTreeOps::FreeAll(root);
}

bool TBinTree::Add(std::unique_ptr<TBinTreeItem> &item)
{
    TBinTreeItem *treeItem = nullptr;
    return AddGet(item, treeItem);
}

bool TBinTree::AddGet(std::unique_ptr<TBinTreeItem> &item, TBinTreeItem *&treeItem)
{
    bool grew = false;
    // The item must not be null, since Insert reads and writes it. treeItem receives the item now
    // in the tree, either the new one or the equal one found.
    const bool present = TBinTreeOps::Insert(m_root, item.get(), grew, treeItem);
    // Ownership passes to the tree only when the item was linked; otherwise the caller's pointer
    // still holds it.
    if (!present)
        item.release();
    return present;
}

bool TBinTree::Remove(const TBinTreeItem &key)
{
    bool shrunk = false;
    return TBinTreeOps::Remove(m_root, key, shrunk);
}

bool TBinTree::Find(const TBinTreeItem &key) const
{
    return TBinTreeOps::Find(m_root, key) != nullptr;
}

TBinTreeItem *TBinTree::FindItem(const TBinTreeItem &key) const
{
    return TBinTreeOps::Find(m_root, key);
}

void TBinTree::ForEach(const std::function<void(TBinTreeItem &)> &callback) const
{
    TBinTreeOps::InOrder(m_root, callback);
}

void TBinTree::ForEachFrom(
    const TBinTreeItem &low, const std::function<bool(TBinTreeItem &)> &callback) const
{
    TBinTreeOps::WalkFrom(m_root, low, callback);
}

// ---------------------------------------------------------------------------
// Strings

int TQKStringTreeItem::Compare(const TBinTreeItem &other) const
{
    // The other text comes first because Order expects the sign of the other key minus this one.
    // Turning the arguments round would reverse the tree and break the prefix listing.
    return WideCompareStr(static_cast<const TQKStringTreeItem &>(other).m_text, m_text);
}

// RemovePredecessor uses this to overwrite the key of a node that stays in place. It copies the
// content alone; links, balance and count are left to the tree.
void TQKStringTreeItem::CopyTo(TBinTreeItem &other) const
{
    static_cast<TQKStringTreeItem &>(other).m_text = m_text;
}

void TQKBTreeStringList::Add(const QString &text)
{
    std::unique_ptr<TBinTreeItem> item = std::make_unique<TQKStringTreeItem>(text);
    m_tree.Add(item); // a text already there is freed again here
}

bool TQKBTreeStringList::Contains(const QString &text) const
{
    return m_tree.Find(TQKStringTreeItem(text));
}

void TQKBTreeStringList::Clear()
{
    m_tree.Clear();
}

void TQKBTreeStringList::ListWithPrefix(QStringList &list, const QString &prefix) const
{
    // The result replaces what the list held. With ab, abc and b stored, the prefix ab gives ab
    // and abc; b makes the callback return false, which ends the walk.
    list.clear();
    // The strings with the prefix form one run in ordinal order, beginning at
    // the prefix itself.
    m_tree.ForEachFrom(TQKStringTreeItem(prefix), [&](TBinTreeItem &item) {
        const QString &text = static_cast<TQKStringTreeItem &>(item).Text();
        if (!text.startsWith(prefix))
            return false;
        list.append(text);
        return true;
    });
}

// ---------------------------------------------------------------------------
// Indexed trees

TIndexedQKBTreeItem::~TIndexedQKBTreeItem()
{
    // An item with no owner, such as one detached beforehand, is destroyed without touching a
    // tree.
    if (m_owner != nullptr)
        m_owner->ItemDestroyed(this);
}

TIndexedQKBTree::~TIndexedQKBTree()
{
    // The members are destroyed after this body. An item freed then with its owner still set would
    // call back into a tree that is being taken apart.
    DetachAll();
}

void TIndexedQKBTree::DetachAll()
{
    for (TIndexedQKBTreeItem *item : std::as_const(m_items))
        item->m_owner = nullptr;
    m_items.clear();
}

void TIndexedQKBTree::Clear()
{
    // Must come before the items are freed, as it writes to them. It also spares a search of the
    // list for each destroyed item.
    DetachAll();
    m_tree.Clear();
}

bool TIndexedQKBTree::Add(std::unique_ptr<TIndexedQKBTreeItem> &item)
{
    TIndexedQKBTreeItem *treeItem = nullptr;
    return AddGet(item, treeItem);
}

bool TIndexedQKBTree::AddGet(
    std::unique_ptr<TIndexedQKBTreeItem> &item, TIndexedQKBTreeItem *&treeItem)
{
    // The item travels through a pointer of the base type, as the inner tree expects. node is
    // empty afterwards if the tree took the item; if not, it still holds it and the object goes
    // back to the caller.
    std::unique_ptr<TBinTreeItem> node(item.release());
    TBinTreeItem *found = nullptr;
    const bool present = m_tree.AddGet(node, found);
    treeItem = static_cast<TIndexedQKBTreeItem *>(found);
    if (present) {
        item.reset(static_cast<TIndexedQKBTreeItem *>(node.release()));
    } else {
        // The owner is set only on an item that was taken, so destroying a rejected one leaves
        // m_items alone. Appending gives the newest item the highest index, independent of key
        // order.
        treeItem->m_owner = this;
        m_items.append(treeItem);
    }
    return present;
}

bool TIndexedQKBTree::Remove(const TIndexedQKBTreeItem &key)
{
    // The list needs no care here, because the destructor of the freed item reports to
    // ItemDestroyed.
    return m_tree.Remove(key);
}

TIndexedQKBTreeItem *TIndexedQKBTree::GetItem(int index) const
{
    if (index < 0 || index >= m_items.size())
        RaiseListIndexError(index);
    return m_items.at(index);
}

bool TIndexedQKBTree::Contains(const TIndexedQKBTreeItem &key) const
{
    return m_tree.Find(key);
}

void TIndexedQKBTree::ItemDestroyed(TIndexedQKBTreeItem *item)
{
    // Runs from the item's destructor, so the pointer serves only as a value to search for. Items
    // behind it move down one index.
    m_items.removeOne(item);
}

int TQKStringsBTreeItem::Compare(const TBinTreeItem &other) const
{
    const QStringList &mine = m_values;
    const QStringList &theirs = static_cast<const TQKStringsBTreeItem &>(other).m_values;
    // The first differing position decides, again as other against this. If the common part is
    // equal, the shorter list comes first: for mine = (a, b) and theirs = (a) the result is -1.
    const qsizetype common = qMin(mine.size(), theirs.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int order = WideCompareStr(theirs.at(i), mine.at(i));
        if (order != 0)
            return order;
    }
    if (theirs.size() == mine.size())
        return 0;
    return theirs.size() < mine.size() ? -1 : 1;
}

void TQKStringsBTreeItem::CopyTo(TBinTreeItem &other) const
{
    static_cast<TQKStringsBTreeItem &>(other).m_values = m_values;
}

bool TQKStringsBTree::AddStrings(const QStringList &strings)
{
    std::unique_ptr<TIndexedQKBTreeItem> item = std::make_unique<TQKStringsBTreeItem>(strings);
    // True means that an equal list was already there, false that this one was added.
    return Add(item); // an item that was not taken is freed here
}

bool TQKStringsBTree::AddValues(std::initializer_list<QString> values)
{
    return AddStrings(QStringList(values));
}

TQKStringsBTreeItem *TQKStringsBTree::GetItem(int index) const
{
    // The cast requires that only TQKStringsBTreeItem objects are in the tree, which Compare
    // relies on as well.
    return static_cast<TQKStringsBTreeItem *>(TIndexedQKBTree::GetItem(index));
}

bool TQKStringsBTree::ContainsValues(std::initializer_list<QString> values) const
{
    return Contains(TQKStringsBTreeItem(values));
}

bool TQKStringsBTree::ContainsStrings(const QStringList &strings) const
{
    return Contains(TQKStringsBTreeItem(strings));
}

// ---------------------------------------------------------------------------
// Result caches

namespace
{

QString CacheKey(const QString &first, const QString &second)
{
    // The tab keeps pairs apart that would read the same when simply joined, such as ("ab", "c")
    // and ("a", "bc"). This holds as long as the parts themselves contain no tab.
    return first + u'\t' + second;
}

QString CacheKey(const QString &first, const QString &second, const QString &third)
{
    return first + u'\t' + second + u'\t' + third;
}

} // namespace

void TBlackWhiteCache2Strings::AddWhite(const QString &first, const QString &second)
{
    // White and black are separate lists: adding a pair to one does not take it out of the other.
    m_white.Add(CacheKey(first, second));
}

void TBlackWhiteCache2Strings::AddBlack(const QString &first, const QString &second)
{
    m_black.Add(CacheKey(first, second));
}

bool TBlackWhiteCache2Strings::IsWhite(const QString &first, const QString &second) const
{
    return m_white.Contains(CacheKey(first, second));
}

bool TBlackWhiteCache2Strings::IsBlack(const QString &first, const QString &second) const
{
    return m_black.Contains(CacheKey(first, second));
}

void TBlackWhiteCache2Strings::Clear()
{
    m_white.Clear();
    m_black.Clear();
}

void TBlackWhiteCache2Strings::ClearBlack()
{
    m_black.Clear();
}

void TBlackWhiteCache2Strings::ExportWhite(TCustom2DStringArray &table) const
{
    // Old rows are dropped before the width is set, so none is resized, and the table ends with
    // exactly two columns.
    table.SetRowCount(0);
    table.SetColCount(2);
    QStringList keys;
    // With an empty prefix the walk leaves out no key, so the rows come in the order of the joined
    // keys.
    m_white.ListWithPrefix(keys, QString());
    for (const QString &key : std::as_const(keys)) {
        // Splits at the first tab, undoing CacheKey: "a", tab, "b" becomes the cells a and b.
        const qsizetype tab = key.indexOf(u'\t');
        table.AddRow({ key.left(tab), key.mid(tab + 1) });
    }
}

void TBlackWhiteCache3Strings::AddWhite(
    const QString &first, const QString &second, const QString &third)
{
    // Triples use the same scheme as pairs, with a second tab in the key. The order of the three
    // texts matters, so lookups must pass them in the same order.
    m_white.Add(CacheKey(first, second, third));
}

void TBlackWhiteCache3Strings::AddBlack(
    const QString &first, const QString &second, const QString &third)
{
    m_black.Add(CacheKey(first, second, third));
}

bool TBlackWhiteCache3Strings::IsWhite(
    const QString &first, const QString &second, const QString &third) const
{
    return m_white.Contains(CacheKey(first, second, third));
}

bool TBlackWhiteCache3Strings::IsBlack(
    const QString &first, const QString &second, const QString &third) const
{
    return m_black.Contains(CacheKey(first, second, third));
}

void TBlackWhiteCache3Strings::Clear()
{
    m_white.Clear();
    m_black.Clear();
}
