#pragma once

// The parts list of an assembly: its KATALOG rows other than the head row,
// each edited with its material (TStueckListenEntry), loaded lazily in
// display order (K_SEQNR then K_LFDNR from database version 4.6 on, else
// K_LFDNR), with a copy of the entries as loaded.
//
// An entry can carry additional data objects of registered classes; the
// program registers none, so the lists stay empty: it is an extension point.

#include "authoring/zub_material.h"
#include "authoring/zub_ordered_records.h"
#include "ui/zub_error_cascade.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TStueckListenEntry;

// --- additional data of an entry -------------------------------------------------------

class TPartListEntryAdditionalDataAbstract
{
public:
    TPartListEntryAdditionalDataAbstract() = default;
    virtual ~TPartListEntryAdditionalDataAbstract() = default;

    virtual bool IsValid() const { return true; }
    // A new object of the same class.
    virtual std::unique_ptr<TPartListEntryAdditionalDataAbstract> CreateNew() const = 0;
    virtual void AssignFrom(const TPartListEntryAdditionalDataAbstract &other) = 0;
    virtual std::unique_ptr<TPartListEntryAdditionalDataAbstract> Clone() const = 0;
    // The other object can be merged into this one.
    virtual bool AcceptsMergeOf(const TPartListEntryAdditionalDataAbstract &other) const = 0;
    virtual bool HasIdentifier() const { return m_identifier >= 0; }
    virtual void HandleMenuItem(const QString &menuItem, const QVariant &argument) = 0;
    virtual void Dispatch(const QVariant &first, const QVariant &second, const QVariant &third) = 0;
    virtual bool IsEqual(const TPartListEntryAdditionalDataAbstract &other) const = 0;
    virtual bool IsModified() const { return false; }

    TStueckListenEntry *Entry() const { return m_entry; }
    void SetEntry(TStueckListenEntry *entry) { m_entry = entry; }
    int Identifier() const { return m_identifier; }
    void SetIdentifier(int identifier) { m_identifier = identifier; }

private:
    TStueckListenEntry *m_entry = nullptr;
    int m_identifier = -1;
};

// One registered class of additional data: how to make an object and which
// menu items and dispatches it handles.
struct TPartListEntryAdditionalDataClass {
    std::function<std::unique_ptr<TPartListEntryAdditionalDataAbstract>()> Create;
    std::function<bool(const QString &menuItemName)> HandlesMenuItemNamed;
    std::function<bool(const QVariant &argument)> HandlesDispatch;
};

// The registry of additional-data classes, empty unless a class registers.
class TPartListEntryAdditionalDataRegistry
{
public:
    static TPartListEntryAdditionalDataRegistry &Instance();
    void Register(int identifier, TPartListEntryAdditionalDataClass dataClass);
    void Clear();
    int Count() const { return int(m_classes.size()); }
    const TPartListEntryAdditionalDataClass *GetClass(int index) const;
    // -1 for an index outside the registry.
    int GetIdentifier(int index) const;

private:
    std::vector<TPartListEntryAdditionalDataClass> m_classes;
    std::vector<int> m_identifiers;
};

class TPartListEntryAdditionalDataList
{
public:
    TPartListEntryAdditionalDataList() = default;
    TPartListEntryAdditionalDataList(const TPartListEntryAdditionalDataList &) = delete;
    TPartListEntryAdditionalDataList &operator=(const TPartListEntryAdditionalDataList &) = delete;
    virtual ~TPartListEntryAdditionalDataList() = default;

    // One object of every registered class, bound to the entry.
    void CreateFromRegistry(TStueckListenEntry *entry);
    // Clones of the other list's objects, bound to this list's entry.
    void CopyFrom(const TPartListEntryAdditionalDataList &other);
    bool IsEqual(const TPartListEntryAdditionalDataList &other) const;
    virtual void Add(const TPartListEntryAdditionalDataAbstract &item);
    virtual void RouteMenuItem(const QString &menuItem, const QVariant &argument);
    virtual void RouteDispatch(const QVariant &first, const QVariant &second, const QVariant &third);
    void Load(TZubDbsBase &) { }
    void Save(TZubDbsBase &) { }

    int Count() const { return int(m_items.size()); }
    TPartListEntryAdditionalDataAbstract *GetItem(int index) const
    {
        return m_items.at(size_t(index)).get();
    }
    TStueckListenEntry *Entry() const { return m_entry; }
    void SetEntry(TStueckListenEntry *entry);

private:
    TStueckListenEntry *m_entry = nullptr;
    std::vector<std::unique_ptr<TPartListEntryAdditionalDataAbstract>> m_items;
};

// --- one row of a parts list -----------------------------------------------------------

class TStueckListenEntry : public TZubKatalogRowWithMaterial
{
public:
    TStueckListenEntry();

    void InitNew(TZubDbsBase &database) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Delete(TZubDbsBase &database) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    bool IsEqualForTables(const TZubDatenSatz &other) const override;

    // The row and material equal, the texts with the same values per
    // language; additional data are not compared.
    bool HasSameValues(const TZubDatenSatz &other) const;
    // The same part: every field of the row is in the other's with the same
    // value, except the ignored fields, T_STAMP and fields the dictionary
    // does not know for KATALOG, and the texts are equal.
    bool IsSamePart(TZubDbsBase &database, const TStueckListenEntry &other,
        const QStringList &ignoredFields) const
    {
        return MatchesExceptIgnored(database, other, ignoredFields);
    }

    // The material by K_MATNR/K_MVER, the level of a referred sub-assembly,
    // the additional data.
    void LoadDependents(TZubDbsBase &database);
    void CopyFrom(TZubDbsBase *database, const TStueckListenEntry &other);

    // K_MENGE as a number; -1 when empty or not made of + , - . and digits.
    double GetQuantity() const;
    QString GetKVari() const;
    QString GetKVer() const;
    QString GetKSach() const;
    QString GetKSver() const;
    QString GetLfdNr() const;
    void SetKVari(const QString &value);
    void SetKVer(const QString &value);
    void SetLfdNr(const QString &value);
    bool IsAssemblyRow() const;
    // -2 without sequence numbers; raises on a K_SEQNR that is no integer.
    int GetSeqNr() const;
    void SetSeqNr(int number);
    bool IsValid() const;
    // The rows differ only in ignored fields, fields the dictionary does not
    // know for KATALOG, multilingual fields or T_STAMP; then the texts decide.
    bool MatchesExceptIgnored(
        TZubDbsBase &database, const TStueckListenEntry &other, QStringList ignoredFields) const;

    const QString &Level() const { return m_level; }
    bool NewFlag = false;
    bool RenumberFlag = false;
    bool NumbersFlag = false;
    TPartListEntryAdditionalDataList &AdditionalData() { return m_additionalData; }
    const TPartListEntryAdditionalDataList &AdditionalData() const { return m_additionalData; }

private:
    QString m_level;
    TPartListEntryAdditionalDataList m_additionalData;
};

class TStueckListenEntryList : public TZubDatenSatzListMitReihenfolge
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

    void CopyFrom(TZubDbsBase *database, const TStueckListenEntryList &other);
    TStueckListenEntry *Add(std::unique_ptr<TStueckListenEntry> entry);
    TStueckListenEntry *GetItem(int index) const;
};

// --- the parts list of one assembly ----------------------------------------------------

class TStueckliste
{
public:
    TStueckliste();
    TStueckliste(const TStueckliste &) = delete;
    TStueckliste &operator=(const TStueckliste &) = delete;

    void Clear();
    void Reset(TZubDbsBase *database);
    void SetAssembly(TZubDbsBase &database, const QString &number, const QString &version);
    // Both load first when the list was not read yet.
    int Count();
    TStueckListenEntry *GetEntry(int index);
    // Load first, then every entry follows the new assembly key.
    void SetKVari(const QString &value);
    void SetKVer(const QString &value);
    void Assign(const TStueckliste &other);
    // Distinct running numbers, every entry valid, a database set.
    bool IsValid();
    void Load();

    void SetModified(bool value) { m_modified = value; }
    void SetLoaded(bool value) { m_loaded = value; }
    void SetCallerFlag(bool value) { m_callerFlag = value; }
    bool IsModified() const { return m_modified; }
    bool IsLoaded() const { return m_loaded; }
    bool CallerFlag() const { return m_callerFlag; }

    TZubDbsBase *Database() const { return m_database; }
    TStueckListenEntryList &Entries() { return m_entries; }
    TStueckListenEntryList &StoredEntries() { return m_storedEntries; }
    const QString &KVari() const { return m_kVari; }
    const QString &KVer() const { return m_kVer; }
    const QString &HeadLfdNr() const { return m_headLfdNr; }
    int LfdNrSize() const { return m_lfdNrSize; }
    TQKErrorCascade &Errors() { return m_errors; }

private:
    void EnsureLoaded();

    TZubDbsBase *m_database = nullptr;
    bool m_modified = false;
    bool m_loaded = true;
    TStueckListenEntryList m_entries;
    TStueckListenEntryList m_storedEntries;
    QString m_kVari;
    QString m_kVer;
    QString m_headLfdNr;
    int m_lfdNrSize = -1;
    TQKErrorCascade m_errors;
    bool m_callerFlag = false;
};
