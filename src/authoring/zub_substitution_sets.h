#pragma once

// Substitution sets with their trees, the anchor set of a place and the
// substitution of a place as a whole.
//
// A tree keeps three invariants: a set's link leads to the set's own number
// and version, each child's link starts at its parent, and every child has
// its parent's direction. The anchor set of a place holds a successor and a
// predecessor tree; a place without an anchor row gets a virtual anchor in
// memory ("--VirtualAnchorSetNr--"/"--VirtualAnchorSetVer--") that takes a
// fresh random set number when it is saved. Every save and delete runs in
// one transaction.

#include "authoring/zub_substitution_records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TEditSubstitutionSetList;
class TZubDbsBase;
class TZubRecord;
class TZubRecords;

// Yields a fresh set number.
using TNewSetNumberGenerator = std::function<QString()>;

// Pairs of set number and version.
using TSetNumberTable = QList<std::pair<QString, QString>>;

// A value of the field that no row of the table holds and that is not
// taken (with an empty version): random digits cut to the field's size,
// with a counter appended while they are in use. Raises "!!Feld zu klein:"
// when no counter fits.
QString MakeUniqueKeyValue(TZubDbsBase &database, const QString &table, const QString &field,
    const TSetNumberTable &taken);

class TEditSubstitutionSet : public TZubDatenSatz
{
public:
    TEditSubstitutionSet();
    explicit TEditSubstitutionSet(TNewSetNumberGenerator generator);
    ~TEditSubstitutionSet() override;

    void Clear() override;
    void InitNew(TZubDbsBase &database) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Delete(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

    QString GetSetNr() const;
    QString GetSetVer() const;
    void SetBestFlag(bool flag);
    virtual void SetSetNr(const QString &nr);
    virtual void SetSetVer(const QString &ver);
    virtual bool IsAnchor() const { return false; }
    virtual void SetKey(const QString &nr, const QString &ver);
    virtual void SetSource(const QString &nr, const QString &ver);
    bool IsForward() const { return m_link->IsForward(); }
    void SetForward(bool forward) { m_link->SetForward(forward); }
    QString NewSetNumber() const;
    void InitNewSet(TZubDbsBase &database, const QString &nr, const QString &ver, bool forward);

    virtual void AssignSet(TZubDbsBase *database, const TEditSubstitutionSet &other);
    virtual void AssignAsNew(TZubDbsBase *database, const TEditSubstitutionSet &other,
        const QString &parentNr, const QString &parentVer);
    // The set and its whole tree in the direction; the link leads to it.
    virtual void LoadFromDB(TZubDbsBase &database, const QString &nr, const QString &ver,
        bool forward, const TEditSubstitutionChainLink &link, TNewSetNumberGenerator generator);
    void LoadFromDBCounted(TZubDbsBase &database, const QString &nr, const QString &ver,
        bool forward, const TEditSubstitutionChainLink &link, TNewSetNumberGenerator generator,
        int &counter);
    virtual TEditSubstitutionSetItem *InsertMaterial(TZubDbsBase &database, int position,
        const TZubRecord &materialRecord,
        const TEditSubstSetItemAdditionalDataList *additionalData);
    virtual TEditSubstitutionSetItem *InsertFromRecords(int position, const TZubRecords &records,
        TZubDbsBase &database,
        const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists);
    // Nothing for a direction other than the set's own.
    virtual void AddChildSet(std::unique_ptr<TEditSubstitutionSet> set, bool forward);
    std::unique_ptr<TEditSubstitutionSet> NewChildSetFromRecords(TZubDbsBase &database,
        bool forward, const TZubRecords &records, TEditSubstitutionSetItem **firstItem,
        const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists);
    std::unique_ptr<TEditSubstitutionSet> NewChildSetFromItem(
        TZubDbsBase &database, bool forward, const TEditSubstitutionSetItem &item);
    void CollectSetNumbers(TSetNumberTable &table) const;
    virtual bool IsValid() const;

    TEditSubstitutionSetItemList &Items() { return *m_items; }
    const TEditSubstitutionSetItemList &Items() const { return *m_items; }
    TEditSubstitutionSetList &Children() { return *m_children; }
    const TEditSubstitutionSetList &Children() const { return *m_children; }
    TEditSubstitutionChainLink &Link() { return *m_link; }
    const TEditSubstitutionChainLink &Link() const { return *m_link; }
    const TNewSetNumberGenerator &Generator() const { return m_generator; }
    // The set and its child list.
    void SetGenerator(TNewSetNumberGenerator generator);

protected:
    std::unique_ptr<TEditSubstitutionSetItemList> m_items;
    std::unique_ptr<TEditSubstitutionSetList> m_children;
    std::unique_ptr<TEditSubstitutionChainLink> m_link;
    TNewSetNumberGenerator m_generator;
};

class TEditSubstitutionSetList
{
public:
    explicit TEditSubstitutionSetList(TNewSetNumberGenerator generator = {});
    TEditSubstitutionSetList(const TEditSubstitutionSetList &) = delete;
    TEditSubstitutionSetList &operator=(const TEditSubstitutionSetList &) = delete;
    ~TEditSubstitutionSetList();

    int Count() const { return int(m_items.size()); }
    TEditSubstitutionSet *Items(int index) const { return m_items.at(size_t(index)).get(); }
    TEditSubstitutionSet *Add(std::unique_ptr<TEditSubstitutionSet> set);
    void Clear() { m_items.clear(); }
    void RenumberLinks();
    void Assign(TZubDbsBase *database, const TEditSubstitutionSetList &other);
    void AssignAsNew(TZubDbsBase *database, const TEditSubstitutionSetList &other,
        const QString &parentNr, const QString &parentVer);
    void LoadSuccessors(TZubDbsBase &database, const QString &nr, const QString &ver, bool forward,
        TNewSetNumberGenerator generator);
    // Raises "!!Fehlerhafte Substitutionsdaten. (Rekursion)" when the shared
    // counter passes 100.
    void LoadSuccessorsCounted(TZubDbsBase &database, const QString &nr, const QString &ver,
        bool forward, TNewSetNumberGenerator generator, int &counter);
    void LoadFromLinks(TZubDbsBase &database, const TEditSubstitutionChainLinkList &links,
        bool forward, TNewSetNumberGenerator generator, int &counter);
    void AddPlaceSets(TZubDbsBase &database, const QString &anchorNr, const QString &anchorVer,
        const QString &vari, const QString &ver, const QString &lfdnr, const QString &matnr,
        const QString &mver, bool forward, TNewSetNumberGenerator generator);
    bool IsValid() const;
    void InsertAll(TZubDbsBase &database, QStringList *errors);
    void DeleteAll(TZubDbsBase &database);
    // Depth first in list order; null when none.
    TEditSubstitutionSet *FindSet(const QString &nr, const QString &ver) const;
    void SetAllSourceNr(const QString &nr);
    void SetAllSourceVer(const QString &ver);

    void SetGenerator(TNewSetNumberGenerator generator) { m_generator = std::move(generator); }
    const TNewSetNumberGenerator &Generator() const { return m_generator; }

private:
    std::vector<std::unique_ptr<TEditSubstitutionSet>> m_items;
    TNewSetNumberGenerator m_generator;
};

// --- the anchor of a place ---------------------------------------------------------------

inline const QString VirtualAnchorSetNr = QStringLiteral("--VirtualAnchorSetNr--");
inline const QString VirtualAnchorSetVer = QStringLiteral("--VirtualAnchorSetVer--");

class TEditSubstitutionAnchorSet : public TEditSubstitutionSet
{
public:
    TEditSubstitutionAnchorSet();
    ~TEditSubstitutionAnchorSet() override;

    void Clear() override;
    bool IsAnchor() const override { return true; }
    void SetSetNr(const QString &nr) override;
    void SetSetVer(const QString &ver) override;
    void SetKey(const QString &nr, const QString &ver) override;
    void LoadFromDB(TZubDbsBase &database, const QString &nr, const QString &ver, bool forward,
        const TEditSubstitutionChainLink &link, TNewSetNumberGenerator generator) override;
    void AddChildSet(std::unique_ptr<TEditSubstitutionSet> set, bool forward) override;
    // Gives a virtual anchor a real number first.
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;

    TEditSubstitutionSet *FindSuccessor(const QString &nr, const QString &ver) const;
    TEditSubstitutionSet *FindPredecessor(const QString &nr, const QString &ver) const;
    TEditSubstitutionSet *FindInDirection(
        const QString &nr, const QString &ver, bool forward) const;
    bool IsVirtual() const;
    bool IsPositionAnchor() const { return m_link->IsPositionPlace(); }
    bool IsMaterialAnchor() const { return m_link->IsMaterialPlace(); }
    bool IsAssemblyMaterialAnchor() const { return m_link->IsAssemblyMaterialPlace(); }

    virtual void LoadAnchorForMaterial(
        TZubDbsBase &database, const QString &matnr, const QString &mver);
    virtual void LoadAnchorForAssemblyMaterial(TZubDbsBase &database, const QString &vari,
        const QString &ver, const QString &matnr, const QString &mver);
    virtual void LoadAnchorForPosition(
        TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr);
    void LoadMaterialSubstitution(TZubDbsBase &database, const QString &matnr, const QString &mver);
    void LoadAssemblyMaterialSubstitution(TZubDbsBase &database, const QString &vari,
        const QString &ver, const QString &matnr, const QString &mver);
    void LoadPositionSubstitution(
        TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr);

    virtual void CreateVirtualForMaterial(
        TZubDbsBase &database, const QString &matnr, const QString &mver);
    virtual void CreateVirtualForAssemblyMaterial(TZubDbsBase &database, const QString &vari,
        const QString &ver, const QString &matnr, const QString &mver);
    virtual void CreateVirtualForPosition(TZubDbsBase &database, const QString &vari,
        const QString &ver, const QString &lfdnr, const QString &matnr, const QString &mver);
    void InitVirtualForPlace(TZubDbsBase &database, const QString &vari, const QString &ver,
        const QString &matnr, const QString &mver);
    void InitVirtualForPosition(
        TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr);

    virtual TEditSubstitutionSet *AddNewSetFromRecords(bool forward, const TZubRecords &records,
        TEditSubstitutionSetItem **firstItem,
        const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists);
    virtual TEditSubstitutionSet *AddNewSetFromItem(
        bool forward, const TEditSubstitutionSetItem &item);

    QString GenerateSetNumber() const;
    // At most one item and no successor or predecessor set.
    bool IsEmpty() const;
    // An empty anchor deletes the stored substitution; otherwise everything
    // is inserted in one transaction (a virtual anchor first gets a number).
    void Save(TZubDbsBase &database, QStringList *errors);
    void DeleteAll(TZubDbsBase &database);
    virtual bool IsValidAnchor() const;
    void AssignAnchor(const TEditSubstitutionAnchorSet &other);
    void AssignAnchorAsNew(const TEditSubstitutionAnchorSet &other);

    TEditSubstitutionSetList &Successors() { return *m_successors; }
    TEditSubstitutionSetList &Predecessors() { return *m_predecessors; }
    const TEditSubstitutionSetList &Successors() const { return *m_successors; }
    const TEditSubstitutionSetList &Predecessors() const { return *m_predecessors; }
    TZubDbsBase *Database() const { return m_database; }

private:
    void InitVirtual(TZubDbsBase &database, const QString &vari, const QString &ver,
        const QString &lfdnr, const QString &matnr, const QString &mver,
        std::unique_ptr<TEditSubstitutionSetItem> item);
    void StartVirtual(TZubDbsBase &database);
    // The anchor from the place's first row, or false when there is none.
    bool LoadFromPlaceRows(TZubDbsBase &database, const TZubRecords &rows, bool exactlyOne,
        const std::function<void()> &fromPlaceLink);
    void GiveRealNumber();
    // Every set below the anchor yields numbers through this anchor.
    void RebindGenerator(TEditSubstitutionSetList &list);
    void AddPlaceSetsBoth(TZubDbsBase &database, const QString &vari, const QString &ver,
        const QString &lfdnr, const QString &matnr, const QString &mver);

    std::unique_ptr<TEditSubstitutionSetList> m_successors;
    std::unique_ptr<TEditSubstitutionSetList> m_predecessors;
    TZubDbsBase *m_database = nullptr;
};

// Items for virtual anchors: the material's item with empty set number and
// version, or none.
std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorOfMaterial(
    TZubDbsBase &database, const QString &matnr, const QString &mver);
std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorInAssembly(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &matnr,
    const QString &mver);
std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorAtExactLocation(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr,
    const QString &matnr, const QString &mver);
std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorAtPlace(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr,
    const QString &matnr, const QString &mver);

class TEditSubstitution
{
public:
    TEditSubstitution();
    TEditSubstitution(const TEditSubstitution &) = delete;
    TEditSubstitution &operator=(const TEditSubstitution &) = delete;
    virtual ~TEditSubstitution();

    virtual std::unique_ptr<TEditSubstitutionAnchorSet> CreateAnchorSet() const;
    virtual void Clear();
    virtual void Assign(const TEditSubstitution &other);
    virtual void AssignAsNew(const TEditSubstitution &other);
    // -1 when the set is missing, has fewer than two items or lacks the
    // item; else the index to select next.
    virtual int RemoveItem(const QString &setNr, const QString &setVer, const QString &matnr,
        const QString &mver, const QString &lfdnr, bool forward, TEditSubstitutionSet **set);
    virtual void Save();
    virtual bool IsValid() const;

    void LoadForMaterial(TZubDbsBase &database, const QString &matnr, const QString &mver);
    void LoadForAssemblyMaterial(TZubDbsBase &database, const QString &vari, const QString &ver,
        const QString &matnr, const QString &mver);
    void LoadForPosition(
        TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr);
    TEditSubstitutionSet *FindSet(const QString &nr, const QString &ver, bool forward) const;

    TEditSubstitutionAnchorSet &Anchor() { return *m_anchor; }
    TZubDbsBase *Database() const { return m_database; }

protected:
    void Init();

    std::unique_ptr<TEditSubstitutionAnchorSet> m_anchor;
    QString m_matnr;
    QString m_vari;
    QString m_mver;
    QString m_ver;
    QString m_lfdnr;
    TZubDbsBase *m_database = nullptr;
};
