#pragma once

// Typed lists of the program: 32-bit integers, extended-precision floats, and
// owning lists of integer lists and of 8-bit string lists. Positional access
// with a bad index raises QKException("List index out of bounds (<index>)").

#include <QByteArrayList>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TIntList
{
public:
    virtual ~TIntList() = default;

    qsizetype Count() const { return m_values.size(); }
    void Clear() { m_values.clear(); }

    virtual void Put(qsizetype index, qint32 value);
    virtual qsizetype Add(qint32 value);
    qint32 Get(qsizetype index) const;
    void Insert(qsizetype index, qint32 value);
    void Delete(qsizetype index);
    void Exchange(qsizetype first, qsizetype second);
    qsizetype IndexOf(qint32 value) const;

    // Appends the other's values in order.
    void AddList(const TIntList &other);
    // Same count and the same values in the same order.
    bool Equals(const TIntList &other) const;
    // Ascending.
    void Sort();

    // The values in decimal joined with the separator.
    QString Join(const QString &separator) const;
    // Clears the list and adds every non-empty part of the text (split at the
    // separator) read as a decimal integer; a part that is not an integer
    // raises QKException.
    void Parse(const QString &separator, const QString &text);

    const QList<qint32> &Values() const { return m_values; }

private:
    QList<qint32> m_values;
};

// A list of extended-precision values (long double: the 80-bit format on x86).
class TFloatList
{
public:
    static constexpr long double DefaultMin = 3.4e-4932L;
    static constexpr long double DefaultMax = 1.1e4932L;

    virtual ~TFloatList() = default;

    // Bounds kept with the list; values outside them are stored all the same.
    long double Min = DefaultMin;
    long double Max = DefaultMax;

    qsizetype GetCount() const { return qsizetype(m_values.size()); }
    qsizetype Count() const { return GetCount(); }
    virtual void Clear();

    virtual long double Get(qsizetype index) const;
    virtual void Put(qsizetype index, long double value);
    virtual qsizetype Add(long double value);
    // Adds each of the other's values; returns its count.
    virtual qsizetype AddFloats(const TFloatList &other);
    virtual void Delete(qsizetype index);
    // Linear search for an equal value; index is its position or Count().
    virtual bool Find(long double value, qsizetype &index) const;
    virtual void Exchange(qsizetype first, qsizetype second);
    virtual qsizetype IndexOf(long double value) const;
    // index 0 to Count().
    virtual void Insert(qsizetype index, long double value);
    virtual void Move(qsizetype from, qsizetype to);
    // Ascending.
    virtual void Sort();

    // Nothing clears; another list gives its bounds and all its values.
    virtual void Assign(const TFloatList *source);

private:
    void CheckIndex(qsizetype index) const;

    std::vector<long double> m_values;
};

// An owning list of integer lists.
class TIntListArray
{
public:
    qsizetype Count() const { return qsizetype(m_lists.size()); }
    qsizetype Add(std::unique_ptr<TIntList> list);
    TIntList *Items(qsizetype index) const;
    void Clear() { m_lists.clear(); }

private:
    std::vector<std::unique_ptr<TIntList>> m_lists;
};

// An owning list of 8-bit string lists.
class TListOfStrings
{
public:
    qsizetype Count() const { return qsizetype(m_lists.size()); }
    qsizetype Add(std::unique_ptr<QByteArrayList> list);
    QByteArrayList *Items(qsizetype index) const;
    void Clear() { m_lists.clear(); }

private:
    std::vector<std::unique_ptr<QByteArrayList>> m_lists;
};

// Two 32-bit integers.
struct TIntPair {
    qint32 First = 0;
    qint32 Second = 0;
};

bool SameIntPair(const TIntPair &first, const TIntPair &second);
