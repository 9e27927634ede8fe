#pragma once

// A directed graph whose nodes are named by text keys: each entry links a
// parent key to a child key and may carry one data object. The container
// answers quickly which entries hang below a parent key (children) and which
// entries have a key as their child (parents). Keys are opaque texts here;
// the where-used hierarchy forms them as number TAB version.
//
// Both lookups are binary searches over lists sorted by key. Keys compare
// code unit by code unit (exact and case-sensitive, no locale); equal keys
// are allowed and kept newest first. The entries are sorted by parent key,
// so an entry index is valid only until the next Add or Clear. The parent
// index (child key, entry index) is built on the first parent search after
// a change and dropped by every change.

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The base of the data object an entry may carry (the entry owns it).
class TStringHierarchyData
{
public:
    virtual ~TStringHierarchyData() = default;
};

// One entry's child key and data.
class TInternObject
{
public:
    QString ChildKey;
    std::unique_ptr<TStringHierarchyData> Data;
};

// Where an iteration over the parents of a key stands: the position in the
// parent index and the entry found there; both -1 at the end.
class THierarchyFindParentSearchPosition
{
public:
    int Position = -1;
    int Entry = -1;

    bool Eof() const { return Entry < 0; }
    int EntryIndex() const { return Entry; }
};

class TStringHierarchyObject
{
public:
    TStringHierarchyObject() = default;
    virtual ~TStringHierarchyObject();
    TStringHierarchyObject(const TStringHierarchyObject &) = delete;
    TStringHierarchyObject &operator=(const TStringHierarchyObject &) = delete;

    // Frees every entry with its data and drops the parent index.
    virtual void Clear();
    // The entry's data; null when it has none. An index outside the list
    // raises the list's index error (as GetEntry and SetData do).
    virtual TStringHierarchyData *GetData(int index) const;
    // The entry owns the data from then on.
    virtual void SetData(int index, std::unique_ptr<TStringHierarchyData> data);
    // The same as Clear.
    virtual void Reset();
    virtual void GetEntry(int index, QString &parentKey, QString &childKey) const;
    // Inserts the pair before all entries of an equal parent key and returns
    // the new entry's index.
    virtual int Add(const QString &parentKey, const QString &childKey);
    // The indexes of all entries of the parent key, ascending.
    virtual void GetChildIndexes(const QString &parentKey, QList<int> &indexes) const;

    int Count() const { return int(m_entries.size()); }
    // The first entry of the parent key; -1 when there is none.
    int IndexOfKey(const QString &parentKey) const;
    int FindFirstChild(const QString &parentKey, QString &childKey) const;
    // Moves to the next entry of the parent key; the index becomes -1 past
    // the last one and stays -1 once it is.
    void FindNextChild(int &index, const QString &parentKey, QString &childKey) const;
    int FindFirstParent(
        const QString &childKey, QString &parentKey, THierarchyFindParentSearchPosition &position);
    void FindNextParent(
        THierarchyFindParentSearchPosition &position, const QString &childKey, QString &parentKey);
    // The entries whose child is the key, in parent-index order (newest
    // first).
    void GetParentIndexes(const QString &childKey, QList<int> &indexes);
    void BuildParentIndex();
    void DropParentIndex() { m_parentIndex.reset(); }
    bool HasParentIndex() const { return m_parentIndex.has_value(); }

private:
    struct TEntry {
        QString ParentKey;
        std::unique_ptr<TInternObject> Intern;
    };
    const TEntry &EntryAt(int index) const;
    int LowerBound(const QString &parentKey) const;
    int ParentLowerBound(const QString &childKey) const;
    int EntryOfPosition(int position) const;

    std::vector<TEntry> m_entries;
    // (child key, entry index), sorted by child key, equal keys newest first.
    std::optional<std::vector<std::pair<QString, int>>> m_parentIndex;
};
