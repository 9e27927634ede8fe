#pragma once

// The program's associative containers. Text keys stand in ordinal order of
// their UTF-16 code units and match exactly (case counts); integer keys stand
// in ascending signed order; every sorted map finds a key by binary search.
// Maps that can be switched to unsorted keep their keys in insertion order and
// find them by a linear (still exact) search.
//
// Lookups of missing keys never raise; positional access with a bad index
// raises QKException("List index out of bounds (<index>)") unless stated.

#include "foundation/containers/zub_null_based_string.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// Raises the error of positional access with a bad index.
[[noreturn]] void RaiseListIndexError(qsizetype index);

namespace zub_detail
{

// Key/value entries in key order (sorted) or insertion order (unsorted).
template <class K, class V> class TKeyedList
{
public:
    struct Entry {
        K key;
        V value;
    };

    bool Sorted() const { return m_sorted; }
    // Switching to sorted puts the entries present in key order.
    void SetSorted(bool sorted)
    {
        if (sorted && !m_sorted)
            std::stable_sort(m_entries.begin(), m_entries.end(),
                [](const Entry &a, const Entry &b) { return a.key < b.key; });
        m_sorted = sorted;
    }

    qsizetype Count() const { return qsizetype(m_entries.size()); }
    bool Valid(qsizetype index) const { return index >= 0 && index < Count(); }

    // True when the key is present; index is then its position, otherwise the
    // position where it belongs (the end for an unsorted list).
    bool Find(const K &key, qsizetype &index) const
    {
        if (m_sorted) {
            const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                [](const Entry &entry, const K &wanted) { return entry.key < wanted; });
            index = qsizetype(it - m_entries.begin());
            return it != m_entries.end() && it->key == key;
        }
        for (qsizetype i = 0; i < Count(); ++i) {
            if (m_entries[size_t(i)].key == key) {
                index = i;
                return true;
            }
        }
        index = Count();
        return false;
    }

    qsizetype IndexOf(const K &key) const
    {
        qsizetype index = -1;
        return Find(key, index) ? index : -1;
    }

    void Insert(qsizetype index, K key, V value)
    {
        m_entries.insert(m_entries.begin() + index, Entry { std::move(key), std::move(value) });
    }

    // The index of the key, inserted at its place with a default value when
    // it is missing.
    qsizetype FindOrAdd(const K &key)
    {
        qsizetype index = -1;
        if (!Find(key, index))
            Insert(index, key, V {});
        return index;
    }

    Entry &At(qsizetype index)
    {
        if (!Valid(index))
            RaiseListIndexError(index);
        return m_entries[size_t(index)];
    }
    const Entry &At(qsizetype index) const
    {
        if (!Valid(index))
            RaiseListIndexError(index);
        return m_entries[size_t(index)];
    }

    void RemoveAt(qsizetype index) { m_entries.erase(m_entries.begin() + index); }
    void Clear() { m_entries.clear(); }

    std::vector<Entry> &Entries() { return m_entries; }
    const std::vector<Entry> &Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    bool m_sorted = true;
};

} // namespace zub_detail

// Text → text. A value is kept up to its first NUL.
class TMapStrToStr
{
public:
    explicit TMapStrToStr(bool sorted = true);

    void Clear();
    qsizetype Count() const;

    void SetValue(const QString &key, const QString &value);
    bool TryGetValue(const QString &key, QString &value) const;
    QString GetValueDef(const QString &key, const QString &defaultValue = QString()) const;

    qsizetype IndexOf(const QString &key) const;
    // Empty for an index out of range.
    QString GetKey(qsizetype index) const;
    void GetPair(qsizetype index, QString &key, QString &value) const;

    void Remove(const QString &key);
    // An index out of range does nothing.
    void Delete(qsizetype index);

    bool Sorted() const;
    void SetSorted(bool sorted);

    // Clears; with another map, takes its Sorted setting and its pairs in its
    // order.
    void Assign(const TMapStrToStr *other);

    // Key, separator, value, separator for every pair in order; a separator
    // inside a key or value is written as "_".
    QString ToText(const QString &separator) const;
    // Clears, splits the text at the separator and takes the parts two by two
    // as key and value (an odd last part is ignored).
    void FromText(const QString &separator, const QString &text);

private:
    zub_detail::TKeyedList<QString, QString> m_list;
};

// The keys and values alternately (key 1, value 1, key 2, ...) as a new wide
// NullBasedString; no buffer for no map.
TNullBasedString MapToNullBasedString(const TMapStrToStr *map);

// Text → 32-bit integer, sorted.
class TMapStrToInt
{
public:
    void Clear();
    qsizetype Count() const;
    qsizetype IndexOf(const QString &key) const;
    bool TryGetValue(const QString &key, qint32 &value) const;
    void GetPair(qsizetype index, QString &key, qint32 &value) const;
    void SetValue(const QString &key, qint32 value);
    void Remove(const QString &key);

private:
    zub_detail::TKeyedList<QString, qint32> m_list;
};

// Text → object. A map created owning its objects takes over every object set
// into it and deletes it when it is removed, replaced by another object, or
// the map is cleared or destroyed.
template <class T> class TMapStrToObject
{
public:
    explicit TMapStrToObject(bool ownsObjects = false, bool sorted = true)
        : m_ownsObjects(ownsObjects)
    {
        m_list.SetSorted(sorted);
    }
    virtual ~TMapStrToObject() { Clear(); }
    TMapStrToObject(const TMapStrToObject &) = delete;
    TMapStrToObject &operator=(const TMapStrToObject &) = delete;

    bool OwnsObjects() const { return m_ownsObjects; }

    void Clear()
    {
        std::vector<typename List::Entry> entries;
        std::swap(entries, m_list.Entries());
        for (auto &entry : entries)
            Release(entry.value);
    }

    qsizetype Count() const { return m_list.Count(); }
    qsizetype IndexOf(const QString &key) const { return m_list.IndexOf(key); }

    T *GetObject(const QString &key) const
    {
        const qsizetype index = m_list.IndexOf(key);
        return index < 0 ? nullptr : m_list.At(index).value;
    }

    // Adds the key when missing; returns its index.
    qsizetype SetObject(const QString &key, T *object)
    {
        const qsizetype index = m_list.FindOrAdd(key);
        T *previous = std::exchange(m_list.At(index).value, object);
        if (previous != object)
            Release(previous);
        return index;
    }
    qsizetype SetObject(const QString &key, std::unique_ptr<T> object)
    {
        return SetObject(key, object.release());
    }

    void GetPair(qsizetype index, QString &key, T *&object) const
    {
        const auto &entry = m_list.At(index);
        key = entry.key;
        object = entry.value;
    }

    void Remove(const QString &key) { Delete(m_list.IndexOf(key)); }

    // An index out of range does nothing.
    void Delete(qsizetype index)
    {
        if (!m_list.Valid(index))
            return;
        T *object = m_list.At(index).value;
        m_list.RemoveAt(index);
        Release(object);
    }

    bool Sorted() const { return m_list.Sorted(); }
    void SetSorted(bool sorted) { m_list.SetSorted(sorted); }

private:
    using List = zub_detail::TKeyedList<QString, T *>;

    void Release(T *object)
    {
        if (m_ownsObjects)
            delete object;
    }

    List m_list;
    bool m_ownsObjects;
};

// Text → wide string list, owning the lists.
class TMapStrToStrings : public TMapStrToObject<QStringList>
{
public:
    explicit TMapStrToStrings(bool sorted = true);

    // Clears the list; when the key holds a list, copies it and returns true.
    bool GetStrings(const QString &key, QStringList &list) const;
    // Creates the key's list when missing, then copies the list into it.
    void SetStrings(const QString &key, const QStringList &list);
};

namespace zub_detail
{

// The common part of the integer-keyed maps.
template <class V> class TIntKeyedMap
{
public:
    qsizetype Count() const { return m_list.Count(); }
    // Binary search; when absent, index is the insertion position.
    bool Find(qint32 key, qsizetype &index) const { return m_list.Find(key, index); }
    qsizetype IndexOf(qint32 key) const { return m_list.IndexOf(key); }
    qint32 GetKey(qsizetype index) const { return m_list.At(index).key; }
    void GetPair(qsizetype index, qint32 &key, V &value) const
    {
        const auto &entry = m_list.At(index);
        key = entry.key;
        value = entry.value;
    }
    void Clear() { m_list.Clear(); }

protected:
    // The value of the key, or `absent` when the key is not there.
    bool LookUp(qint32 key, V &value, const V &absent) const
    {
        const qsizetype index = IndexOf(key);
        value = index < 0 ? absent : m_list.At(index).value;
        return index >= 0;
    }
    // Stores the value under the key, replacing an earlier one.
    void StoreValue(qint32 key, const V &value) { m_list.At(m_list.FindOrAdd(key)).value = value; }

    TKeyedList<qint32, V> m_list;
};

} // namespace zub_detail

// Integer → object; owning as TMapStrToObject.
template <class T> class TMapIntToObject : public zub_detail::TIntKeyedMap<T *>
{
    using Base = zub_detail::TIntKeyedMap<T *>;

public:
    explicit TMapIntToObject(bool ownsObjects = false)
        : m_ownsObjects(ownsObjects)
    {
    }
    virtual ~TMapIntToObject() { Clear(); }
    TMapIntToObject(const TMapIntToObject &) = delete;
    TMapIntToObject &operator=(const TMapIntToObject &) = delete;

    bool OwnsObjects() const { return m_ownsObjects; }

    void Clear()
    {
        std::vector<typename zub_detail::TKeyedList<qint32, T *>::Entry> entries;
        std::swap(entries, Base::m_list.Entries());
        for (auto &entry : entries)
            Release(entry.value);
    }

    // object is nullptr when the key is absent.
    bool TryGetValue(qint32 key, T *&object) const { return Base::LookUp(key, object, nullptr); }

    void SetValue(qint32 key, T *object)
    {
        T *&slot = Base::m_list.At(Base::m_list.FindOrAdd(key)).value;
        T *previous = std::exchange(slot, object);
        if (previous != object)
            Release(previous);
    }
    void SetValue(qint32 key, std::unique_ptr<T> object) { SetValue(key, object.release()); }

    T *GetObject(qsizetype index) const { return Base::m_list.At(index).value; }

private:
    void Release(T *object)
    {
        if (m_ownsObjects)
            delete object;
    }

    bool m_ownsObjects;
};

// Integer → integer.
class TMapIntToInt : public zub_detail::TIntKeyedMap<qint32>
{
public:
    // value is -1 when the key is absent.
    bool TryGetValue(qint32 key, qint32 &value) const { return LookUp(key, value, -1); }
    void SetValue(qint32 key, qint32 value) { StoreValue(key, value); }
};

// Integer → text.
class TMapIntToStr : public zub_detail::TIntKeyedMap<QString>
{
public:
    // value is empty when the key is absent.
    bool TryGetValue(qint32 key, QString &value) const { return LookUp(key, value, QString()); }
    void SetValue(qint32 key, const QString &value) { StoreValue(key, value); }
};

// A pair of integers → integer, as an outer map of first keys whose values are
// maps of second keys.
class TMapInt2ToInt
{
public:
    void Clear();
    // The number of pairs.
    qsizetype TotalCount() const;

    void SetValue(qint32 first, qint32 second, qint32 value);
    bool Find(qint32 first, qint32 second, qsizetype &outerIndex, qsizetype &innerIndex) const;
    bool TryGetValue(qint32 first, qint32 second, qint32 &value) const;

    qsizetype IndexOf(qint32 first) const;
    // nullptr for an index out of range.
    TMapIntToInt *Inner(qsizetype outerIndex) const;
    void GetAt(qsizetype outerIndex, qsizetype innerIndex, qint32 &first, qint32 &second,
        qint32 &value) const;

    // Iteration in ascending order of the first, then the second key.
    bool First(qsizetype &outerIndex, qsizetype &innerIndex) const;
    bool Next(qsizetype outerIndex, qsizetype innerIndex, qsizetype &nextOuter,
        qsizetype &nextInner) const;

private:
    TMapIntToObject<TMapIntToInt> m_outer { true };
};
