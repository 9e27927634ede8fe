#pragma once

// The extra fields the field chooser offers besides the catalogue tables: the
// virtual tables a caller adds (the page or section values of a print layout)
// and the virtual fields the plug-ins offer for a table.

#include "foundation/containers/zub_maps.h"

#include <QString>

#include <memory>
#include <vector>

// An owning list of objects with count and access by index; an index out of
// range raises the list's index error.
template <class T> class TZubOwningList
{
public:
    int Count() const { return int(m_items.size()); }
    T *GetItem(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
        return m_items[size_t(index)].get();
    }
    T *Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

class TVirtualUserField
{
public:
    QString Name;
    QString Caption;
};
using TVirtualUserFields = TZubOwningList<TVirtualUserField>;

class TVirtualUserTable
{
public:
    TVirtualUserTable() = default;
    TVirtualUserTable(const QString &name, const QString &caption)
        : Name(name)
        , Caption(caption)
    {
    }

    TVirtualUserFields Fields;
    QString Name;
    QString Caption;

    // Appends a field; returns it.
    TVirtualUserField *AddField(const QString &name, const QString &caption);
    // Name, caption and copies of all fields of the other table.
    void Assign(const TVirtualUserTable &other);
};

class TVirtualUserTables : public TZubOwningList<TVirtualUserTable>
{
public:
    // The virtual table of that name (FindOrAddTable).
    TVirtualUserTable *GetOrAddTable(const QString &name, const QString &caption);
};

// The last table of that name in the list; otherwise a new table with name and
// caption, appended.
TVirtualUserTable *FindOrAddTable(
    TVirtualUserTables &tables, const QString &name, const QString &caption);
// Clears the target and appends copies of the source's tables; a null source
// just clears.
void CopyTables(TVirtualUserTables &target, const TVirtualUserTables *source);

// A virtual field of a plug-in: its name in square brackets and its caption.
class TPluginField
{
public:
    QString Name;
    QString Caption;
};
using TPluginFields = TZubOwningList<TPluginField>;
