/*
 * Implements bounds-checked lists of 32-bit integers and long doubles, and two lists that own
 * other lists. Positional methods check the index before they touch the storage, so a bad index
 * leaves the values unchanged. Both number lists share one in-place quicksort. Bulk additions go
 * through the virtual Add, so a subclass that overrides Add sees those values too.
 */
#include "foundation/containers/zub_number_lists.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_string_list.h"

#include <QStringList>

#include <utility>

namespace
{

// The classic partition sort on [lo, hi] with the middle value as pivot; the
// second half is sorted by the loop instead of a second recursion.
template <class Values> void QuickSort(Values &values, qsizetype lo, qsizetype hi)
{
    while (lo < hi) {
        const auto pivot = values[(lo + hi) / 2];
        qsizetype i = lo;
        qsizetype j = hi;
        do {
            // The strict comparisons stop at a value equal to the pivot, which keeps both scans
            // inside the range.
            while (values[i] < pivot)
                ++i;
            while (values[j] > pivot)
                --j;
            // Also true for i == j, so that both indexes step past each other and the loop ends.
            // Sorting 3, 1, 2 takes pivot 1 and gives 1, 3, 2 with i = 1 and j = 0; the next round
            // sorts 3, 2 from index 1.
            if (i <= j) {
                std::swap(values[i], values[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j)
            QuickSort(values, lo, j);
        lo = i;
    }
}

} // namespace

// TIntList

void TIntList::Put(qsizetype index, qint32 value)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_values[index] = value;
}

qsizetype TIntList::Add(qint32 value)
{
    m_values.append(value);
    return Count() - 1;
}

qint32 TIntList::Get(qsizetype index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_values.at(index);
}

void TIntList::Insert(qsizetype index, qint32 value)
{
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    m_values.insert(index, value);
}

void TIntList::Delete(qsizetype index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_values.removeAt(index);
}

void TIntList::Exchange(qsizetype first, qsizetype second)
{
    if (first < 0 || first >= Count())
        RaiseListIndexError(first);
    if (second < 0 || second >= Count())
        RaiseListIndexError(second);
    m_values.swapItemsAt(first, second);
}

qsizetype TIntList::IndexOf(qint32 value) const
{
    return m_values.indexOf(value);
}

void TIntList::AddList(const TIntList &other)
{
    // The copy keeps the loop valid when other is this list: 1, 2 added to itself gives 1, 2, 1,
    // 2.
    const QList<qint32> values = other.m_values;
    for (qint32 value : values)
        Add(value);
}

bool TIntList::Equals(const TIntList &other) const
{
    return m_values == other.m_values;
}

void TIntList::Sort()
{
    if (Count() > 1)
        QuickSort(m_values, 0, Count() - 1);
}

QString TIntList::Join(const QString &separator) const
{
    QStringList texts;
    texts.reserve(Count());
    for (qint32 value : m_values)
        texts.append(QString::number(value));
    return texts.join(separator);
}

void TIntList::Parse(const QString &separator, const QString &text)
{
    Clear();
    QByteArrayList parts;
    SplitAnsiString(parts, WideToAnsi(text), WideToAnsi(separator));
    for (const QByteArray &part : parts) {
        if (part.isEmpty())
            continue;
        bool ok = false;
        const qint32 value = part.toInt(&ok, 10);
        // Values outside 32 bits fail too, such as 2147483648. The numbers added before the bad
        // part stay in the list.
        if (!ok)
            throw QKException(
                QStringLiteral("'%1' is not a valid integer value").arg(AnsiToWide(part)));
        Add(value);
    }
}

// TFloatList

void TFloatList::CheckIndex(qsizetype index) const
{
    // The vector's [] does no checking of its own, and the casts to size_t would turn -1 into a
    // huge position.
    if (index < 0 || index >= GetCount())
        RaiseListIndexError(index);
}

void TFloatList::Clear()
{
    m_values.clear();
}

long double TFloatList::Get(qsizetype index) const
{
    CheckIndex(index);
    return m_values[size_t(index)];
}

void TFloatList::Put(qsizetype index, long double value)
{
    CheckIndex(index);
    m_values[size_t(index)] = value;
}

qsizetype TFloatList::Add(long double value)
{
    m_values.push_back(value);
    return GetCount() - 1;
}

qsizetype TFloatList::AddFloats(const TFloatList &other)
{
    // Iterating m_values itself would break when other is this list, because push_back may
    // reallocate the vector.
    const std::vector<long double> values = other.m_values;
    for (long double value : values)
        Add(value);
    return qsizetype(values.size());
}

void TFloatList::Delete(qsizetype index)
{
    CheckIndex(index);
    m_values.erase(m_values.begin() + index);
}

bool TFloatList::Find(long double value, qsizetype &index) const
{
    // The caller's index is the loop counter itself, so a miss leaves it at the count. Equality is
    // exact, and a NaN is never found.
    for (index = 0; index < GetCount(); ++index) {
        if (m_values[size_t(index)] == value)
            return true;
    }
    return false;
}

void TFloatList::Exchange(qsizetype first, qsizetype second)
{
    CheckIndex(first);
    CheckIndex(second);
    std::swap(m_values[size_t(first)], m_values[size_t(second)]);
}

qsizetype TFloatList::IndexOf(long double value) const
{
    qsizetype index = -1;
    return Find(value, index) ? index : -1;
}

void TFloatList::Insert(qsizetype index, long double value)
{
    if (index < 0 || index > GetCount())
        RaiseListIndexError(index);
    m_values.insert(m_values.begin() + index, value);
}

void TFloatList::Move(qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    CheckIndex(from);
    CheckIndex(to);
    // The target is the position after the removal: with 10, 20, 30, 40, Move(0, 2) erases 10 and
    // inserts it at 2, giving 20, 30, 10, 40.
    const long double value = m_values[size_t(from)];
    m_values.erase(m_values.begin() + from);
    m_values.insert(m_values.begin() + to, value);
}

void TFloatList::Sort()
{
    if (GetCount() > 1)
        QuickSort(m_values, 0, GetCount() - 1);
}

void TFloatList::Assign(const TFloatList *source)
{
    // Without this, Clear would empty the source before it is copied.
    if (source == this)
        return;
    Clear();
    if (!source)
        return;
    Min = source->Min;
    Max = source->Max;
    AddFloats(*source);
}

// Owning lists

qsizetype TIntListArray::Add(std::unique_ptr<TIntList> list)
{
    m_lists.push_back(std::move(list));
    return Count() - 1;
}

TIntList *TIntListArray::Items(qsizetype index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    // The array keeps ownership; the pointer is valid until Clear or the array's destruction.
    // Adding more lists does not move it.
    return m_lists[size_t(index)].get();
}

qsizetype TListOfStrings::Add(std::unique_ptr<QByteArrayList> list)
{
    m_lists.push_back(std::move(list));
    return Count() - 1;
}

QByteArrayList *TListOfStrings::Items(qsizetype index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_lists[size_t(index)].get();
}

bool SameIntPair(const TIntPair &first, const TIntPair &second)
{
    return first.First == second.First && first.Second == second.Second;
}
