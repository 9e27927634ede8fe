#pragma once

// Substitutions: materials grouped into sets (S_SET, items in S_ITEMS) and
// sets chained to successor and predecessor sets (S_CHAIN), either globally
// or for one place of a material in the catalogue.
//
// A place is a material, a material in an assembly, or a parts-list position
// (from database version 5.7, which also brings SC_LFDNR and SI_SEQNR; every
// query below that version leaves both fields out). An S_CHAIN row with all
// place fields empty is a set link (source set to destination set in the
// direction of SC_BACKFLAG); a row with a place and a source set is the
// anchor row of the place; a row with a place and no source is a place link
// to a first successor or predecessor of the place itself.
//
// A set carries its items, its link (the row that leads to it) and its
// child sets in its own direction; loading a set loads its whole tree in
// that direction, and a tree of more than 100 sets (a cycle of set links
// included) raises instead of looping.

#include "authoring/zub_material.h"
#include "authoring/zub_ordered_records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TEditSubstitutionSetItem;
class TZubDbsBase;
class TZubRecord;
class TZubRecords;

// From database version 5.7: SC_LFDNR, SI_SEQNR and position places.
bool SubstitutionHasPositions(TZubDbsBase &database);

bool HasPositionChain(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr);
bool HasAssemblyMaterialChain(TZubDbsBase &database, const QString &vari, const QString &ver,
    const QString &matnr, const QString &mver);
bool HasMaterialChain(TZubDbsBase &database, const QString &matnr, const QString &mver);
// The position, else the material in the assembly, else the material.
bool HasSubstitution(TZubDbsBase &database, const QString &vari, const QString &ver,
    const QString &lfdnr, const QString &matnr, const QString &mver);
// The set links leaving the set with that SC_BACKFLAG, in SC_ST_DEST_SORT
// order; whether there were any.
bool ReadChainLinkRows(TZubDbsBase &database, TZubRecords &records, const QString &setNr,
    const QString &setVer, bool backFlag);
// The items of a set in their order (SI_SEQNR, SI_LFDNR from 5.7, else SI_LFDNR).
void ReadSetItemRows(
    TZubDbsBase &database, TZubRecords &records, const QString &setNr, const QString &setVer);

// --- additional data of a set item (an extension point: nothing registers) --------------

class TEditSubstSetItemAdditionalData
{
public:
    virtual ~TEditSubstSetItemAdditionalData() = default;
    virtual std::unique_ptr<TEditSubstSetItemAdditionalData> Create() const = 0;
    virtual void InsertIntoDB(TZubDbsBase &database) = 0;
    virtual void DeleteFromDB(TZubDbsBase &database) = 0;
    virtual void AssignFrom(const TEditSubstSetItemAdditionalData &other) = 0;
    virtual bool IsValid() const;
    virtual std::unique_ptr<TEditSubstSetItemAdditionalData> Clone() const = 0;
    virtual void Clear() = 0;
    virtual void LoadFromDB(TZubDbsBase &database) = 0;
    virtual bool SameKind(const TEditSubstSetItemAdditionalData &other) const = 0;

    TEditSubstitutionSetItem *Owner() const { return m_owner; }
    void SetOwner(TEditSubstitutionSetItem *owner) { m_owner = owner; }

private:
    TEditSubstitutionSetItem *m_owner = nullptr;
};

class TEditSubstSetItemAdditionalDataList
{
public:
    TEditSubstSetItemAdditionalDataList() = default;
    TEditSubstSetItemAdditionalDataList(const TEditSubstSetItemAdditionalDataList &) = delete;
    TEditSubstSetItemAdditionalDataList &operator=(const TEditSubstSetItemAdditionalDataList &)
        = delete;

    // An entry of the same kind takes the values, else a clone is appended.
    void Add(const TEditSubstSetItemAdditionalData &data);
    void Assign(const TEditSubstSetItemAdditionalDataList &other);
    void ClearAll();
    void LoadAll(TZubDbsBase &database);
    void InsertAll(TZubDbsBase &database);
    void DeleteAll(TZubDbsBase &database);
    void SetOwner(TEditSubstitutionSetItem *owner);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    // Null for an index out of range.
    TEditSubstSetItemAdditionalData *Items(int index) const;

private:
    TEditSubstitutionSetItem *m_owner = nullptr;
    std::vector<std::unique_ptr<TEditSubstSetItemAdditionalData>> m_items;
};

// The classes of additional data; extensions append theirs at start-up.
std::vector<std::unique_ptr<TEditSubstSetItemAdditionalData>> &SubstSetItemAdditionalDataClasses();
// One object of every registered class.
std::unique_ptr<TEditSubstSetItemAdditionalDataList> CreateSubstSetItemAdditionalDataList();

// --- set items ------------------------------------------------------------------------

// The material of a set item changes only through the item.
class TMaterialForSubstSetItem : public TMaterial
{
public:
    void SetMatNr(const QString &value) override;
    void SetMatVer(const QString &value) override;
};

class TEditSubstitutionSetItem : public TZubDatenSatz
{
public:
    TEditSubstitutionSetItem();
    ~TEditSubstitutionSetItem() override;

    void Clear() override;
    void InitNew(TZubDbsBase &database) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Delete(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

    QString GetLfdNr() const;
    void SetLfdNr(const QString &value);
    QString GetSetNr() const;
    void SetSetNr(const QString &value);
    QString GetSetVer() const;
    void SetSetVer(const QString &value);
    QString GetMatNr() const;
    QString GetMVer() const;
    void SetMenge(const QString &value);
    // 0 without the field or for a text that is no number.
    int GetSeqNr() const;
    // Only when the record has the field.
    void SetSeqNr(int value);
    bool HasSeqNr() const;

    void InitFromMaterial(TZubDbsBase &database, const QString &setNr, const QString &setVer,
        const TZubRecord &materialRecord);
    void AssignItem(TZubDbsBase *database, const TEditSubstitutionSetItem &other);
    void AddAdditionalData(const TEditSubstSetItemAdditionalDataList &list);
    TEditSubstSetItemAdditionalDataList &AdditionalData() { return *m_additionalData; }

    TMaterialForSubstSetItem &Material() { return *m_material; }
    const TMaterialForSubstSetItem &Material() const { return *m_material; }
    bool NewFlag = false;
    bool RenumberFlag = false;

private:
    std::unique_ptr<TMaterialForSubstSetItem> m_material;
    std::unique_ptr<TEditSubstSetItemAdditionalDataList> m_additionalData;
};

class TEditSubstitutionSetItemList : public TZubDatenSatzListMitReihenfolge
{
public:
    QString GetSortText(int index) const override;
    int GetSortNumber(int index) const override;
    void SetSortText(int index, const QString &text) override;
    void SetSortNumber(int index, int number) override;
    bool IsNewEntry(int index) const override;
    bool IsRenumberEntry(int index) const override;
    void SetNewEntry(int index, bool flag) override;
    void SetRenumberEntry(int index, bool flag) override;

    TEditSubstitutionSetItem *Items(int index) const;
    TEditSubstitutionSetItem *AddItem(std::unique_ptr<TEditSubstitutionSetItem> item);
    TEditSubstitutionSetItem *InsertAt(int index, std::unique_ptr<TEditSubstitutionSetItem> item);
    void Renumber();
    void Assign(TZubDbsBase *database, const TEditSubstitutionSetItemList &other);
    int IndexOfMaterial(const QString &matnr, const QString &mver, const QString &lfdnr) const;
    void LoadFromDB(TZubDbsBase &database, const QString &setNr, const QString &setVer);
    void SetAllSetNr(const QString &nr);
    void SetAllSetVer(const QString &ver);
    void InsertAll(TZubDbsBase &database, QStringList *errors);
    void DeleteAll(TZubDbsBase &database);
    // Position below 0: first; below the last index: after that item; else
    // at the end.
    TEditSubstitutionSetItem *InsertMaterial(TZubDbsBase &database, int position,
        const TZubRecord &materialRecord, const QString &setNr, const QString &setVer,
        const TEditSubstSetItemAdditionalDataList *additionalData);
    virtual TEditSubstitutionSetItem *InsertFromRecords(int position, const TZubRecords &records,
        TZubDbsBase &database, const QString &setNr, const QString &setVer,
        const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists);
};

// --- chain links -------------------------------------------------------------------------

class TEditSubstitutionChainLink : public TZubDatenSatz
{
public:
    TEditSubstitutionChainLink();

    void Clear() override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

    QString GetVari() const { return Value(u"SC_VARI"); }
    void SetVari(const QString &v) { Set(u"SC_VARI", v); }
    QString GetVer() const { return Value(u"SC_VER"); }
    void SetVer(const QString &v) { Set(u"SC_VER", v); }
    QString GetMatNr() const { return Value(u"SC_MATNR"); }
    void SetMatNr(const QString &v) { Set(u"SC_MATNR", v); }
    QString GetMVer() const { return Value(u"SC_MVER"); }
    void SetMVer(const QString &v) { Set(u"SC_MVER", v); }
    QString GetSourceNr() const { return Value(u"SC_ST_SOURCE"); }
    void SetSourceNr(const QString &v) { Set(u"SC_ST_SOURCE", v); }
    QString GetSourceVer() const { return Value(u"SC_ST_SOURCE_VER"); }
    void SetSourceVer(const QString &v) { Set(u"SC_ST_SOURCE_VER", v); }
    QString GetDestNr() const { return Value(u"SC_ST_DEST"); }
    void SetDestNr(const QString &v) { Set(u"SC_ST_DEST", v); }
    QString GetDestVer() const { return Value(u"SC_ST_DEST_VER"); }
    void SetDestVer(const QString &v) { Set(u"SC_ST_DEST_VER", v); }
    QString GetDestSort() const { return Value(u"SC_ST_DEST_SORT"); }
    void SetDestSort(const QString &v) { Set(u"SC_ST_DEST_SORT", v); }
    // Empty without the field; written only when the record has it.
    QString GetLfdNr() const;
    void SetLfdNr(const QString &value);
    bool IsForward() const;
    void SetForward(bool forward);

    bool IsPositionPlace() const;
    bool IsMaterialPlace() const;
    bool IsAssemblyMaterialPlace() const;

    void InitLink(TZubDbsBase &database, const QString &sourceNr, const QString &sourceVer,
        const QString &destNr, const QString &destVer, bool forward, const TZubRecord *row);
    void AssignLink(TZubDbsBase *database, const TEditSubstitutionChainLink &other);

    bool NewFlag = false;
    bool RenumberFlag = false;

private:
    QString Value(QStringView field) const;
    void Set(QStringView field, const QString &value);
};

class TEditSubstitutionChainLinkList : public TZubDatenSatzListMitReihenfolge
{
public:
    // A non-owning list only orders links that belong to sets.
    explicit TEditSubstitutionChainLinkList(bool owns = true);
    ~TEditSubstitutionChainLinkList() override;

    QString GetSortText(int index) const override;
    int GetSortNumber(int index) const override;
    void SetSortText(int index, const QString &text) override;
    void SetSortNumber(int index, int number) override;
    bool IsNewEntry(int index) const override;
    bool IsRenumberEntry(int index) const override;
    void SetNewEntry(int index, bool flag) override;
    void SetRenumberEntry(int index, bool flag) override;

    TEditSubstitutionChainLink *Items(int index) const;
    // Appends and allocates sort texts.
    TEditSubstitutionChainLink *AddLink(std::unique_ptr<TEditSubstitutionChainLink> link);
    // Appends a link the list does not own.
    void AddBorrowed(TEditSubstitutionChainLink *link);
    void Renumber();
    void LoadSuccessors(
        TZubDbsBase &database, const QString &sourceNr, const QString &sourceVer, bool forward);
    void LoadPlaceLinks(TZubDbsBase &database, const QString &sourceNr, const QString &sourceVer,
        const QString &vari, const QString &ver, const QString &lfdnr, const QString &matnr,
        const QString &mver, bool forward);

private:
    bool m_owns = true;
};
