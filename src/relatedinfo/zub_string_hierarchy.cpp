/*
 * Stores parent-child links in a vector sorted by parent key and answers searches in both
 * directions by binary search. Searches for children work on the vector itself; searches for
 * parents use a second list of child keys and entry indexes, built when first needed. Add and
 * Clear drop that second list because the entry indexes in it no longer hold. For the same reason
 * an index or search position obtained before such a change must not be used after it.
 */
#include "relatedinfo/zub_string_hierarchy.h"

#include "foundation/containers/zub_maps.h"

#include <algorithm>

namespace
{

// Exact comparison by UTF-16 code units; a prefix sorts first.
bool KeyLess(const QString &a, const QString &b)
{
    // The sort, the binary searches and the equality tests that end a run all rely on this one
    // exact order ("B" sorts before "a"). A locale-aware comparison here could tear runs of equal
    // keys apart.
    return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
}

} // namespace

TStringHierarchyObject::~TStringHierarchyObject() = default;

const TStringHierarchyObject::TEntry &TStringHierarchyObject::EntryAt(int index) const
{
    // Callers use the returned reference at once, so they depend on the raise not coming back.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_entries[size_t(index)];
}

void TStringHierarchyObject::Clear()
{
    m_entries.clear();
    m_parentIndex.reset();
}

TStringHierarchyData *TStringHierarchyObject::GetData(int index) const
{
    const TEntry &entry = EntryAt(index);
    return entry.Intern ? entry.Intern->Data.get() : nullptr;
}

void TStringHierarchyObject::SetData(int index, std::unique_ptr<TStringHierarchyData> data)
{
    // Called for its range check only; it returns a const reference, while the entry has to be
    // changed.
    EntryAt(index);
    TEntry &entry = m_entries[size_t(index)];
    if (!entry.Intern)
        entry.Intern = std::make_unique<TInternObject>();
    // Data set earlier is destroyed here. The keys stay as they are, so the parent index remains
    // valid.
    entry.Intern->Data = std::move(data);
}

void TStringHierarchyObject::Reset()
{
    // Goes through the virtual Clear, so a derived class that overrides Clear is covered by Reset
    // too.
    Clear();
}

void TStringHierarchyObject::GetEntry(int index, QString &parentKey, QString &childKey) const
{
    const TEntry &entry = EntryAt(index);
    parentKey = entry.ParentKey;
    childKey = entry.Intern ? entry.Intern->ChildKey : QString();
}

int TStringHierarchyObject::LowerBound(const QString &parentKey) const
{
    // Gives the first entry whose key is not less than parentKey, or Count() when all are less;
    // callers must therefore check both the range and the key.
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), parentKey,
        [](const TEntry &entry, const QString &key) { return KeyLess(entry.ParentKey, key); });
    return int(at - m_entries.begin());
}

int TStringHierarchyObject::Add(const QString &parentKey, const QString &childKey)
{
    auto intern = std::make_unique<TInternObject>();
    intern->ChildKey = childKey;
    const int index = LowerBound(parentKey);
    // Inserting at the lower bound puts the newest entry first: after Add(A, x) returned 0, Add(A,
    // y) returns 0 as well and moves x to index 1.
    m_entries.insert(m_entries.begin() + index, TEntry { parentKey, std::move(intern) });
    // The insertion shifts the entries behind it, so the indexes stored in the parent index would
    // point to the wrong ones.
    m_parentIndex.reset();
    return index;
}

void TStringHierarchyObject::GetChildIndexes(const QString &parentKey, QList<int> &indexes) const
{
    indexes.clear();
    for (int i = LowerBound(parentKey); i < Count() && m_entries[size_t(i)].ParentKey == parentKey;
         ++i)
        indexes.append(i);
}

int TStringHierarchyObject::IndexOfKey(const QString &parentKey) const
{
    const int index = LowerBound(parentKey);
    return index < Count() && m_entries[size_t(index)].ParentKey == parentKey ? index : -1;
}

int TStringHierarchyObject::FindFirstChild(const QString &parentKey, QString &childKey) const
{
    // When nothing is found, childKey keeps the value the caller gave it.
    const int index = IndexOfKey(parentKey);
    if (index >= 0) {
        QString parent;
        GetEntry(index, parent, childKey);
    }
    return index;
}

void TStringHierarchyObject::FindNextChild(
    int &index, const QString &parentKey, QString &childKey) const
{
    if (index < 0)
        return;
    // Expects the index to stand on an entry of parentKey, as FindFirstChild leaves it; equal keys
    // lie side by side, so a different key ends the run.
    ++index;
    if (index < Count() && m_entries[size_t(index)].ParentKey == parentKey) {
        QString parent;
        GetEntry(index, parent, childKey);
    } else {
        index = -1;
    }
}

void TStringHierarchyObject::BuildParentIndex()
{
    if (m_parentIndex)
        return;
    std::vector<std::pair<QString, int>> pairs;
    pairs.reserve(m_entries.size());
    for (int i = 0; i < Count(); ++i) {
        const TEntry &entry = m_entries[size_t(i)];
        pairs.emplace_back(entry.Intern ? entry.Intern->ChildKey : QString(), i);
    }
    // as if each pair had been inserted at the lower bound of its key in
    // entry order: equal keys end up newest (highest entry index) first
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) {
        if (KeyLess(a.first, b.first))
            return true;
        if (KeyLess(b.first, a.first))
            return false;
        // Entry indexes are unique, so no two pairs compare equal and the result does not depend
        // on std::sort, which is not stable.
        return a.second > b.second;
    });
    m_parentIndex = std::move(pairs);
}

int TStringHierarchyObject::ParentLowerBound(const QString &childKey) const
{
    // The parent index must exist here, as the optional is dereferenced unchecked; both searches
    // and GetParentIndexes build it beforehand.
    const auto &pairs = *m_parentIndex;
    const auto at = std::lower_bound(pairs.begin(), pairs.end(), childKey,
        [](const std::pair<QString, int> &pair, const QString &key) {
            return KeyLess(pair.first, key);
        });
    return int(at - pairs.begin());
}

int TStringHierarchyObject::EntryOfPosition(int position) const
{
    if (!m_parentIndex || position < 0 || position >= int(m_parentIndex->size()))
        return -1;
    return (*m_parentIndex)[size_t(position)].second;
}

int TStringHierarchyObject::FindFirstParent(
    const QString &childKey, QString &parentKey, THierarchyFindParentSearchPosition &position)
{
    BuildParentIndex();
    // Reset first, so that a miss returns -1 with the position at its end. With entries A-x (0)
    // and B-x (1), the parents of x come as B, then A, then the end.
    position = {};
    const int at = ParentLowerBound(childKey);
    if (at < int(m_parentIndex->size()) && (*m_parentIndex)[size_t(at)].first == childKey) {
        position.Position = at;
        position.Entry = EntryOfPosition(at);
        parentKey = m_entries[size_t(position.Entry)].ParentKey;
    }
    return position.Entry;
}

void TStringHierarchyObject::FindNextParent(
    THierarchyFindParentSearchPosition &position, const QString &childKey, QString &parentKey)
{
    // Makes the index available again if it was dropped, but a position taken before an Add still
    // counts in the old order.
    BuildParentIndex();
    if (position.Position >= 0) {
        const int next = position.Position + 1;
        if (next < int(m_parentIndex->size()) && (*m_parentIndex)[size_t(next)].first == childKey) {
            position.Position = next;
            position.Entry = EntryOfPosition(next);
        } else {
            position = {};
        }
    }
    // At the end parentKey keeps the last parent found, so loops must test Eof and not the key.
    if (!position.Eof())
        parentKey = m_entries[size_t(position.Entry)].ParentKey;
}

void TStringHierarchyObject::GetParentIndexes(const QString &childKey, QList<int> &indexes)
{
    indexes.clear();
    BuildParentIndex();
    const auto &pairs = *m_parentIndex;
    for (int i = ParentLowerBound(childKey);
         i < int(pairs.size()) && pairs[size_t(i)].first == childKey; ++i)
        indexes.append(pairs[size_t(i)].second);
}
