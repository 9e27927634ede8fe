#pragma once

// The program's sorting framework: a subclass says how many items there are,
// how two of them compare and how they are exchanged; Sort leaves items that
// are already in order alone and heap-sorts the others (not stable: the order
// of equal items follows from the fixed sequence of comparisons and exchanges).
//
// Text comparison knows four orders, chosen by a type byte per key.

#include "foundation/containers/zub_maps.h"

#include <QList>
#include <QString>

#include <bit>
#include <functional>
#include <utility>

// The comparison types of CompareTexts. Every value not listed compares like
// SortTextCaseInsensitive; 2 to 5 all mean natural order.
enum TSortCompareType : quint8 {
    SortTextCaseInsensitive = 0,
    SortNumeric = 1,
    SortNatural = 2,
    SortTextCaseSensitive = 6,
};

class TSortObject
{
public:
    virtual ~TSortObject() = default;

    // Swaps two items.
    virtual void Exchange(int first, int second);
    // Negative, 0 or positive.
    virtual int Compare(int first, int second);
    // The number of items; every subclass gives its own.
    virtual int Count();

    // Heap-sorts the items unless IsSorted.
    void Sort();
    // True for fewer than 2 items, or when no neighbour pair compares above 0.
    bool IsSorted();

    // -1, 0 or 1: the two texts in the order of the comparison type. The
    // natural keys of the texts are made once per sort object.
    int CompareTexts(const QString &first, const QString &second, quint8 compareType);

protected:
    void HeapSort();

private:
    TMapStrToStr m_naturalKeys;
};

// The natural sort key of a text: every run of 1 to 8 digits is written with
// eight digits ("A10b2" → "A00000010b00000002"); a positive number after a "-"
// that starts the text or follows a blank, comma, point or semicolon is
// written as 100000000 minus the number, so negative numbers sort before
// positive ones and among themselves in numeric order.
QString MakeNaturalSortKey(const QString &text);

// The natural keys of both texts compared case-insensitively.
int CompareNaturalTexts(const QString &first, const QString &second);

namespace zubsort
{

// Asks the processor early for what an item's comparison will read: the item,
// and for texts their characters. Large heaps are visited far apart.
template <class T> inline void PrefetchItem(const T *item)
{
    __builtin_prefetch(item);
}
template <class T> inline void PrefetchContent(const T &) { }
inline void PrefetchContent(const QString &text)
{
    __builtin_prefetch(text.constData());
}

// The sort of TSortObject on an array of items, with the same result item for
// item, equal items included, for a comparison that orders consistently:
// compare(a, a) is 0, compare(a, b) and compare(b, a) have opposite signs, and
// "not above" and "equal" are transitive. It makes fewer comparisons than the
// base sort: an item that sinks through the heap is held aside, the path of
// larger children is followed to the bottom with one comparison a level, and
// the item's place is then found climbing back up that path. Since every
// parent is at least its children, the path descends, so the place found
// from below is the first place the base sort finds from above.
template <class T, class Compare> bool IsSortedArray(const T *items, int count, Compare &compare)
{
    for (int i = 0; i + 1 < count; ++i) {
        if (compare(items[i], items[i + 1]) > 0)
            return false;
    }
    return true;
}

template <class T, class Compare> void HeapSortArray(T *items, int count, Compare &compare)
{
    // The parent of item i is item i / 2; item 0 is its own parent.
    for (int a = 1; a < count; ++a) {
        int child = a;
        if (!(compare(items[child], items[child / 2]) > 0))
            continue;
        T moving = std::move(items[child]);
        do {
            items[child] = std::move(items[child / 2]);
            child /= 2;
        } while (child > 0 && compare(moving, items[child / 2]) > 0);
        items[child] = std::move(moving);
    }
    // The children of item d are 2d and 2d + 1: item 0 has only item 1.
    for (int last = count - 1; last >= 1; --last) {
        T moving = std::move(items[last]);
        items[last] = std::move(items[0]);
        const int end = last - 1;
        int place = 0;
        if (end >= 1 && compare(items[1], moving) > 0) {
            // The path of larger children below item 1, down to its bottom.
            int bottom = 1;
            for (;;) {
                int c = 2 * bottom;
                if (c > end)
                    break;
                // Two levels down the characters, three levels down the items.
                if (4 * bottom + 3 <= end) {
                    for (int g = 4 * bottom; g < 4 * bottom + 4; ++g)
                        PrefetchContent(items[g]);
                    if (8 * bottom + 7 <= end) {
                        for (int g = 8 * bottom; g < 8 * bottom + 8; g += 2)
                            PrefetchItem(items + g);
                    }
                }
                if (c + 1 <= end && compare(items[c + 1], items[c]) > 0)
                    ++c;
                bottom = c;
            }
            // The moving item goes below every path item it is less than.
            place = bottom;
            while (place > 1 && compare(moving, items[place]) >= 0)
                place /= 2;
            // The path items above its place move up one level each.
            items[0] = std::move(items[1]);
            int parent = 1;
            for (int shift = std::bit_width(unsigned(place)) - 2; shift >= 0; --shift) {
                const int node = place >> shift;
                items[parent] = std::move(items[node]);
                parent = node;
            }
        }
        items[place] = std::move(moving);
    }
}

} // namespace zubsort

// Sorts a list with a comparison callback. Create it, call Sort, drop it.
// The callback must order consistently (see HeapSortArray); it is called
// fewer times than the base sort calls Compare, with the same result.
template <class T> class TListSortObject final : public TSortObject
{
public:
    using Callback = std::function<int(const T &, const T &)>;

    TListSortObject(QList<T> &list, Callback compare)
        : m_list(list)
        , m_compare(std::move(compare))
    {
    }

    // Sorts the list into the order TSortObject::Sort leaves it in, with the
    // list's items compared and moved in place.
    void Sort()
    {
        T *items = m_list.data();
        const int count = Count();
        auto compare = [this](const T &a, const T &b) { return m_compare(a, b); };
        if (!zubsort::IsSortedArray(items, count, compare))
            zubsort::HeapSortArray(items, count, compare);
    }

    void Exchange(int first, int second) override { m_list.swapItemsAt(first, second); }
    int Compare(int first, int second) override
    {
        return m_compare(m_list.at(first), m_list.at(second));
    }
    int Count() override { return int(m_list.size()); }

private:
    QList<T> &m_list;
    Callback m_compare;
};
