#pragma once

// One assembly of the catalogue as a whole: its head data, its sheets and its
// parts list, bound to one database and one text language. A change of the
// assembly key through the head data's field setter renames the parts-list
// entries and the sheets with it. The node finds the assemblies around it:
// its sub-assemblies, the other versions of its number and the assemblies
// that use it.
//
// The catalogue root ("0") and the placeholder ("$$"), both with an empty
// version, read nothing.

#include "authoring/zub_knoten_daten.h"
#include "authoring/zub_pool_records.h"
#include "authoring/zub_stueckliste.h"
#include "ui/zub_error_cascade.h"

#include <QString>

#include <memory>
#include <vector>

class TZubDbsBase;
class TKatalogKnotenList;

class TKatalogKnoten
{
public:
    TKatalogKnoten();
    TKatalogKnoten(const TKatalogKnoten &) = delete;
    TKatalogKnoten &operator=(const TKatalogKnoten &) = delete;
    virtual ~TKatalogKnoten();

    virtual void Assign(TZubDbsBase *database, const TKatalogKnoten &other);
    virtual void Clear();
    // An empty language keeps the database language of the configuration.
    virtual void LoadFromDB(TZubDbsBase &database, const QString &number, const QString &language,
        const QString &version);
    // Head data, a database, and head data, parts list and sheets valid.
    virtual bool IsValid();

    // "$$" for the placeholder, "0" for the root, else K_VARI.
    QString GetVari() const;
    // Empty for the placeholder and the root, else K_VER.
    QString GetVer() const;
    bool IsRoot() const;
    bool IsPlaceholder() const;

    // The sub-assemblies in parts-list order; with unique each one once.
    void ChildAssemblies(TKatalogKnotenList &list, bool unique);
    // The other head rows of the node's number, last stored first; the
    // list owns the nodes it gains.
    void OtherVersions(TZubDbsBase &database, TKatalogKnotenList &list,
        const QString &excludedNumber, const QString &excludedVersion);
    // One node per parts-list row that uses this assembly.
    void ParentAssemblies(TZubDbsBase &database, TKatalogKnotenList &list,
        const QString &excludedNumber, const QString &excludedVersion);
    void ParentAssembliesExcept(
        TZubDbsBase &database, TKatalogKnotenList &list, const TKatalogKnoten *excludedNode);

    // The head data's key-change handler.
    void KeyChanged(TZubDatenSatz *sender, const QString &table, const QString &newValue,
        const QString &oldValue, const QString &field);

    const QString &Language() const { return m_language; }
    TKnotenDaten &HeadData() { return *m_headData; }
    TKnotenZeichnungen &Sheets() { return *m_sheets; }
    TStueckliste &PartsList() { return *m_partsList; }
    TZubDbsBase *Database() const { return m_database; }
    TQKErrorCascade &Errors() { return m_errors; }

protected:
    void Initialise(TZubDbsBase &database);
    void ConnectHeadData();

    QString m_language;
    std::unique_ptr<TKnotenDaten> m_headData;
    std::unique_ptr<TKnotenZeichnungen> m_sheets;
    std::unique_ptr<TStueckliste> m_partsList;
    TZubDbsBase *m_database = nullptr;
    TQKErrorCascade m_errors;
};

class TKatalogKnotenList
{
public:
    TKatalogKnotenList() = default;
    TKatalogKnotenList(const TKatalogKnotenList &) = delete;
    TKatalogKnotenList &operator=(const TKatalogKnotenList &) = delete;

    TKatalogKnoten *Add(std::unique_ptr<TKatalogKnoten> node);
    // Appends unless a node with the same number and version is there; the
    // new index, or -1 (the node is then freed).
    int AddUnique(std::unique_ptr<TKatalogKnoten> node);
    TKatalogKnoten *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    int IndexOfKey(const QString &number, const QString &version) const;
    int IndexOf(const TKatalogKnoten &node) const;
    void CopyFrom(TZubDbsBase *database, const TKatalogKnotenList &other);

private:
    std::vector<std::unique_ptr<TKatalogKnoten>> m_items;
};
