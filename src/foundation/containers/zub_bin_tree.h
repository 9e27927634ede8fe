#pragma once

// Balanced (AVL) binary search trees whose items are their own keys, and what
// is built on them: a set of strings with prefix listing, a tree of string
// tuples that also keeps the order in which its items were added, and caches
// that remember which keys gave a positive and which a negative answer.
//
// A tree owns its items. Items of one tree are all of one class: Compare and
// CopyTo may take the other item for an item of their own class.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class TBinTree;
class TCustom2DStringArray;

class TBinTreeItem
{
public:
    TBinTreeItem() = default;
    virtual ~TBinTreeItem() = default;
    TBinTreeItem(const TBinTreeItem &) = delete;
    TBinTreeItem &operator=(const TBinTreeItem &) = delete;

    // The sign (-1, 0, +1) of the other item's key minus this item's key.
    virtual int Compare(const TBinTreeItem &other) const = 0;
    // Copies this item's key data into the other item.
    virtual void CopyTo(TBinTreeItem &other) const = 0;
    // Calls the callback with this item.
    virtual void Visit(const std::function<void(TBinTreeItem &)> &callback);

    // 1 when inserted, raised by 1 for every later addition of an equal key.
    int Count() const { return m_count; }

private:
    friend class TBinTree;
    friend class TBinTreeOps;

    TBinTreeItem *m_left = nullptr;
    TBinTreeItem *m_right = nullptr;
    qint8 m_balance = 0; // height of the right subtree minus that of the left
    int m_count = 1;
};

class TBinTree
{
public:
    TBinTree() = default;
    virtual ~TBinTree();
    TBinTree(const TBinTree &) = delete;
    TBinTree &operator=(const TBinTree &) = delete;

    // Frees every item.
    virtual void Clear();
    // Inserts the item, which the tree then owns (item becomes empty). When an
    // equal key is present, that item's count goes up, nothing is inserted,
    // the caller keeps the item, and the result is true.
    virtual bool Add(std::unique_ptr<TBinTreeItem> &item);
    // As Add; treeItem is the tree's item for the key (the new one or the one
    // already there).
    virtual bool AddGet(std::unique_ptr<TBinTreeItem> &item, TBinTreeItem *&treeItem);
    // Removes and frees the tree's item equal to the key; false when there is
    // none. The key may be an item of the tree itself; it must not be used
    // afterwards, since it may have been freed or may now hold another key
    // (an item with two subtrees takes over its in-order predecessor's key,
    // and the predecessor's item is freed instead).
    virtual bool Remove(const TBinTreeItem &key);

    bool Find(const TBinTreeItem &key) const;
    // The tree's item equal to the key, or null.
    TBinTreeItem *FindItem(const TBinTreeItem &key) const;
    // Visits every item in ascending key order.
    void ForEach(const std::function<void(TBinTreeItem &)> &callback) const;
    // Visits the items not smaller than the key in ascending order, until the
    // callback returns false.
    void ForEachFrom(
        const TBinTreeItem &low, const std::function<bool(TBinTreeItem &)> &callback) const;
    bool IsEmpty() const { return m_root == nullptr; }

private:
    TBinTreeItem *m_root = nullptr;
};

// ---------------------------------------------------------------------------
// A set of distinct strings

// One text, compared by UTF-16 code units (case-sensitive).
class TQKStringTreeItem : public TBinTreeItem
{
public:
    explicit TQKStringTreeItem(const QString &text)
        : m_text(text)
    {
    }
    int Compare(const TBinTreeItem &other) const override;
    void CopyTo(TBinTreeItem &other) const override;
    const QString &Text() const { return m_text; }

private:
    QString m_text;
};

class TQKBTreeStringList
{
public:
    // Inserts the text when it is not there yet.
    void Add(const QString &text);
    bool Contains(const QString &text) const;
    void Clear();
    // Clears the list and appends, in ascending order, every string that
    // starts with the prefix (all of them for an empty prefix).
    void ListWithPrefix(QStringList &list, const QString &prefix) const;

private:
    TBinTree m_tree;
};

// ---------------------------------------------------------------------------
// Trees that keep the order of addition

class TIndexedQKBTree;

// An item that leaves its tree's addition-order list when it is freed.
class TIndexedQKBTreeItem : public TBinTreeItem
{
public:
    ~TIndexedQKBTreeItem() override;

private:
    friend class TIndexedQKBTree;
    TIndexedQKBTree *m_owner = nullptr;
};

class TIndexedQKBTree
{
public:
    TIndexedQKBTree() = default;
    virtual ~TIndexedQKBTree();
    TIndexedQKBTree(const TIndexedQKBTree &) = delete;
    TIndexedQKBTree &operator=(const TIndexedQKBTree &) = delete;

    // Empties the list, then the tree.
    virtual void Clear();
    // As TBinTree::Add; a new item is also appended to the list.
    virtual bool Add(std::unique_ptr<TIndexedQKBTreeItem> &item);
    virtual bool AddGet(std::unique_ptr<TIndexedQKBTreeItem> &item, TIndexedQKBTreeItem *&treeItem);
    // As TBinTree::Remove. The freed item leaves the list; when the removed
    // item had two subtrees, its list entry now holds its predecessor's key
    // and the predecessor's entry is gone. Every key stays listed once.
    virtual bool Remove(const TIndexedQKBTreeItem &key);

    int Count() const { return int(m_items.size()); }
    // The item at the index in addition order; raises the list index error
    // outside the list.
    TIndexedQKBTreeItem *GetItem(int index) const;
    bool Contains(const TIndexedQKBTreeItem &key) const;

private:
    friend class TIndexedQKBTreeItem;
    void ItemDestroyed(TIndexedQKBTreeItem *item);
    void DetachAll();

    TBinTree m_tree;
    QList<TIndexedQKBTreeItem *> m_items;
};

// A tuple of texts, compared element by element (ordinal, case-sensitive);
// on an equal common part the shorter tuple is the smaller.
class TQKStringsBTreeItem : public TIndexedQKBTreeItem
{
public:
    explicit TQKStringsBTreeItem(const QStringList &values)
        : m_values(values)
    {
    }
    TQKStringsBTreeItem(std::initializer_list<QString> values)
        : m_values(values)
    {
    }
    int Compare(const TBinTreeItem &other) const override;
    void CopyTo(TBinTreeItem &other) const override;

    QString GetValue(int index) const { return m_values.value(index); }
    const QStringList &Values() const { return m_values; }

private:
    QStringList m_values;
};

class TQKStringsBTree : public TIndexedQKBTree
{
public:
    // Add a tuple of the strings (a copy); an equal tuple adds nothing. The
    // result is that of Add.
    virtual bool AddStrings(const QStringList &strings);
    virtual bool AddValues(std::initializer_list<QString> values);

    TQKStringsBTreeItem *GetItem(int index) const;
    bool ContainsValues(std::initializer_list<QString> values) const;
    bool ContainsStrings(const QStringList &strings) const;
};

// ---------------------------------------------------------------------------
// Result caches: ask IsWhite (positive answer known), then IsBlack (negative
// answer known); only when neither holds run the real test and record its
// result with AddWhite or AddBlack. A key is its strings joined with TAB.

class TBlackWhiteCache2Strings
{
public:
    void AddWhite(const QString &first, const QString &second);
    void AddBlack(const QString &first, const QString &second);
    bool IsWhite(const QString &first, const QString &second) const;
    bool IsBlack(const QString &first, const QString &second) const;
    void Clear();
    void ClearBlack();
    // Sets the table to no rows and two columns, then adds a row per white key
    // in ascending order, with the key's two strings.
    void ExportWhite(TCustom2DStringArray &table) const;

private:
    TQKBTreeStringList m_white;
    TQKBTreeStringList m_black;
};

class TBlackWhiteCache3Strings
{
public:
    void AddWhite(const QString &first, const QString &second, const QString &third);
    void AddBlack(const QString &first, const QString &second, const QString &third);
    bool IsWhite(const QString &first, const QString &second, const QString &third) const;
    bool IsBlack(const QString &first, const QString &second, const QString &third) const;
    void Clear();

private:
    TQKBTreeStringList m_white;
    TQKBTreeStringList m_black;
};
