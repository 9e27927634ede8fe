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

#include <functional>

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

// Sorts a list with a comparison callback. Create it, call Sort, drop it.
template <class T> class TListSortObject : public TSortObject
{
public:
    using Callback = std::function<int(const T &, const T &)>;

    TListSortObject(QList<T> &list, Callback compare)
        : m_list(list)
        , m_compare(std::move(compare))
    {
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
