/*
 * Answers whether a place in a parts list or a material has substitution chain rows, and holds set
 * items and chain links as editable records in ordered lists. Set items travel from table rows
 * through LoadFromDB into objects that bundle the item row, its material and its additional data,
 * and go back through InsertAll and DeleteAll. Chain links are read by LoadSuccessors or
 * LoadPlaceLinks and passed through InitLink before they join a list. The database version decides
 * whether position columns take part, so queries and sorting branch on SubstitutionHasPositions.
 * Additional data is built from a shared set of prototypes, which must be filled before the items
 * that should carry it are created.
 */
#include "authoring/zub_substitution_records.h"

#include "model/zub_catalogue_names.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString SItems = u"S_ITEMS"_s;
const QString SiSeqnr = u"SI_SEQNR"_s;
const QString SiLfdnr = u"SI_LFDNR"_s;
const QString ScLfdnr = u"SC_LFDNR"_s;

// Gives the text searched for in SC_BACKFLAG; it must match what SetForward writes.
QString FlagText(bool flag)
{
    return flag ? u"1"_s : u"0"_s;
}

// Reads S_CHAIN rows by the names and values, SC_LFDNR taken along only
// from 5.7.
void ReadChain(TZubDbsBase &database, TZubRecords &rows, QStringList names, QStringList values,
    const QString &lfdnr)
{
    // The two lists are matched by position, so the name and its value are appended together, at
    // the same end of both.
    if (SubstitutionHasPositions(database)) {
        names << ScLfdnr;
        values << lfdnr;
    }
    // ReadRecords takes values before names, while RecordExists takes names before values. Both
    // are string lists, so a swap would compile unnoticed.
    database.ReadRecords(rows, SChain, values, names);
}

bool ChainExists(TZubDbsBase &database, QStringList names, QStringList values, const QString &lfdnr)
{
    if (SubstitutionHasPositions(database)) {
        names << ScLfdnr;
        values << lfdnr;
    }
    return database.RecordExists(SChain, names, values);
}

} // namespace

// Tells whether the position columns SC_LFDNR and SI_SEQNR may be used.
bool SubstitutionHasPositions(TZubDbsBase &database)
{
    // The version is compared as a floating-point number, so a small tolerance keeps a 5.7 that
    // arrives as 5.6999999999 on the right side; 5.6 still fails.
    return database.GetConfig().GetDatabaseVersion() >= 5.7 - 1e-9;
}

// Looks for a chain on one exact position, whose rows have empty material fields. An empty vari or
// lfdnr, or a database without positions, gives false without a query; an empty ver is allowed.
bool HasPositionChain(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr)
{
    if (vari.isEmpty() || lfdnr.isEmpty() || !SubstitutionHasPositions(database))
        return false;
    return database.RecordExists(SChain,
        { u"SC_VARI"_s, u"SC_VER"_s, ScLfdnr, u"SC_MATNR"_s, u"SC_MVER"_s },
        { vari, ver, lfdnr, QString(), QString() });
}

// Looks for a chain on a material within one assembly. The empty SC_LFDNR passed along keeps rows
// of single positions out of the match.
bool HasAssemblyMaterialChain(TZubDbsBase &database, const QString &vari, const QString &ver,
    const QString &matnr, const QString &mver)
{
    return ChainExists(database, { u"SC_VARI"_s, u"SC_VER"_s, u"SC_MATNR"_s, u"SC_MVER"_s },
        { vari, ver, matnr, mver }, QString());
}

bool HasMaterialChain(TZubDbsBase &database, const QString &matnr, const QString &mver)
{
    // With both values empty the search would ask for rows with no place at all, which is how
    // ReadChainLinkRows selects plain set-to-set links. Those must not count as a material chain.
    if (matnr.isEmpty() && mver.isEmpty())
        return false;
    return ChainExists(database, { u"SC_VARI"_s, u"SC_VER"_s, u"SC_MATNR"_s, u"SC_MVER"_s },
        { QString(), QString(), matnr, mver }, QString());
}

bool HasSubstitution(TZubDbsBase &database, const QString &vari, const QString &ver,
    const QString &lfdnr, const QString &matnr, const QString &mver)
{
    // Goes from the narrowest place to the widest and stops at the first hit, so up to three
    // queries run when nothing is found.
    return HasPositionChain(database, vari, ver, lfdnr)
        || HasAssemblyMaterialChain(database, vari, ver, matnr, mver)
        || HasMaterialChain(database, matnr, mver);
}

// Reads the links leaving one set in one direction, restricted to rows whose place fields are
// empty, so links tied to a position or material stay out. Returns whether rows were found.
bool ReadChainLinkRows(TZubDbsBase &database, TZubRecords &records, const QString &setNr,
    const QString &setVer, bool backFlag)
{
    ReadChain(database, records,
        { u"SC_ST_SOURCE"_s, u"SC_ST_SOURCE_VER"_s, u"SC_BACKFLAG"_s, u"SC_VARI"_s, u"SC_VER"_s,
            u"SC_MATNR"_s, u"SC_MVER"_s },
        { setNr, setVer, FlagText(backFlag), QString(), QString(), QString(), QString() },
        QString());
    records.SortTyped({ u"SC_ST_DEST_SORT"_s }, { SortNatural });
    return records.Count() > 0;
}

// The sort order set here becomes the item order of the list, because LoadFromDB appends the rows
// as they come. With positions, SI_LFDNR decides between rows that share an SI_SEQNR; older
// databases sort by SI_LFDNR alone.
void ReadSetItemRows(
    TZubDbsBase &database, TZubRecords &records, const QString &setNr, const QString &setVer)
{
    database.ReadRecords(records, SItems, { setNr, setVer }, { u"SI_ST_NR"_s, u"SI_ST_VER"_s });
    if (SubstitutionHasPositions(database))
        records.SortTyped({ SiSeqnr, SiLfdnr }, { SortNumeric, SortNatural });
    else
        records.SortTyped({ SiLfdnr }, { SortNatural });
}

// --- additional data ---------------------------------------------------------------------

bool TEditSubstSetItemAdditionalData::IsValid() const
{
    // Data without an owner counts as valid; with one, the owner's record must have the SI_ST_NR
    // field, whatever its value.
    return !m_owner || m_owner->GetRecord().HasField(u"SI_ST_NR"_s);
}

// Keeps at most one entry per kind: an entry of the same kind is overwritten in place, otherwise a
// clone is appended. The caller keeps its own object either way.
void TEditSubstSetItemAdditionalDataList::Add(const TEditSubstSetItemAdditionalData &data)
{
    for (const auto &entry : m_items) {
        if (entry->SameKind(data)) {
            entry->AssignFrom(data);
            // Set after the copy, so that the entry points to this list's owner and not to the one
            // the source data belonged to.
            entry->SetOwner(m_owner);
            return;
        }
    }
    m_items.push_back(data.Clone());
    m_items.back()->SetOwner(m_owner);
}

void TEditSubstSetItemAdditionalDataList::Assign(const TEditSubstSetItemAdditionalDataList &other)
{
    if (this == &other)
        return;
    // Cleared before cloning, hence the self check above: without it a list assigned to itself
    // would lose its entries.
    m_items.clear();
    for (const auto &entry : other.m_items)
        m_items.push_back(entry->Clone());
    // The other list's owner is taken over too. A caller that copies between items must set its
    // own owner afterwards, as AssignItem does.
    SetOwner(other.m_owner);
}

// Empties the content of the entries but keeps the entries themselves, so the list still has the
// same kinds.
void TEditSubstSetItemAdditionalDataList::ClearAll()
{
    for (const auto &entry : m_items)
        entry->Clear();
}

void TEditSubstSetItemAdditionalDataList::LoadAll(TZubDbsBase &database)
{
    for (const auto &entry : m_items)
        entry->LoadFromDB(database);
}

void TEditSubstSetItemAdditionalDataList::InsertAll(TZubDbsBase &database)
{
    for (const auto &entry : m_items)
        entry->InsertIntoDB(database);
}

void TEditSubstSetItemAdditionalDataList::DeleteAll(TZubDbsBase &database)
{
    for (const auto &entry : m_items)
        entry->DeleteFromDB(database);
}

void TEditSubstSetItemAdditionalDataList::SetOwner(TEditSubstitutionSetItem *owner)
{
    m_owner = owner;
    for (const auto &entry : m_items)
        entry->SetOwner(owner);
}

// Returns nullptr for an index outside the list; the list keeps ownership of the entry.
TEditSubstSetItemAdditionalData *TEditSubstSetItemAdditionalDataList::Items(int index) const
{
    return index >= 0 && index < Count() ? m_items.at(size_t(index)).get() : nullptr;
}

// Holds the prototypes that new additional data lists are built from. The function-local static is
// created on first use, so code that registers a prototype during static initialisation does not
// depend on file order. The returned reference is writable, and the vector owns what is put in.
std::vector<std::unique_ptr<TEditSubstSetItemAdditionalData>> &SubstSetItemAdditionalDataClasses()
{
    static std::vector<std::unique_ptr<TEditSubstSetItemAdditionalData>> classes;
    return classes;
}

// Builds a list with one entry per registered kind. Add stores a clone, so the created instance
// may end with the loop pass, and two prototypes of the same kind yield one entry.
std::unique_ptr<TEditSubstSetItemAdditionalDataList> CreateSubstSetItemAdditionalDataList()
{
    auto list = std::make_unique<TEditSubstSetItemAdditionalDataList>();
    for (const auto &prototype : SubstSetItemAdditionalDataClasses()) {
        const auto instance = prototype->Create();
        list->Add(*instance);
    }
    return list;
}

// --- set item ----------------------------------------------------------------------------

void TMaterialForSubstSetItem::SetMatNr(const QString &)
{
    // The material number is held twice, in the material and in SI_MATNR of the item. Setting it
    // here alone would let the two drift apart, so the call is refused with an exception.
    throw QKException(
        u"SubstSetItem.Material.SetM_Matnr must not be used. Use SubstSetItem.SetMatnr instead."_s);
}

void TMaterialForSubstSetItem::SetMatVer(const QString &)
{
    throw QKException(
        u"SubstSetItem.Material.SetM_Matnr must not be used. Use SubstSetItem.SetMver instead."_s);
}

TEditSubstitutionSetItem::TEditSubstitutionSetItem()
    : m_material(std::make_unique<TMaterialForSubstSetItem>())
    , m_additionalData(CreateSubstSetItemAdditionalDataList())
{
    SetTableName(SItems);
    // The additional data keeps a raw pointer to this item, so the item must stay at its address.
    // Lists hold items by unique_ptr, and moving that pointer does not move the item.
    m_additionalData->SetOwner(this);
}

TEditSubstitutionSetItem::~TEditSubstitutionSetItem() = default;

void TEditSubstitutionSetItem::Clear()
{
    TZubDatenSatz::Clear();
    m_material->Clear();
    m_additionalData->ClearAll();
}

void TEditSubstitutionSetItem::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_material->InitNew(database);
    m_additionalData->ClearAll();
}

// The base call must come first, because GetMatNr and GetMVer read the fields it fills. Additional
// data is not loaded here; LoadFromDB of the list does that separately.
void TEditSubstitutionSetItem::LoadFromRecord(
    TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    TZubDatenSatz::LoadFromRecord(database, record, remember);
    m_material->LoadByKeyValues(database, { GetMatNr(), GetMVer() });
}

// Writes the item row before its additional data, so an exception from the row leaves the
// additional data unwritten. The error lines are passed for the row alone.
void TEditSubstitutionSetItem::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    TZubDatenSatz::Insert(database, errorLines);
    m_additionalData->InsertAll(database);
}

void TEditSubstitutionSetItem::Delete(TZubDbsBase &database)
{
    TZubDatenSatz::Delete(database);
    m_additionalData->DeleteAll(database);
}

bool TEditSubstitutionSetItem::IsInUse(TZubDbsBase &)
{
    return false;
}

bool TEditSubstitutionSetItem::IsValidKeyValue(const QString &, const QString &)
{
    return true;
}

void TEditSubstitutionSetItem::UpdateReferences(TZubDbsBase &) { }

void TEditSubstitutionSetItem::DeleteReferences(TZubDbsBase &) { }

void TEditSubstitutionSetItem::GetDisplayValues(
    TZubDbsBase &, const TStuecklistenFelder &, QStringList &)
{
}

QString TEditSubstitutionSetItem::GetLfdNr() const
{
    return m_record.ValueOrEmpty(SiLfdnr);
}

void TEditSubstitutionSetItem::SetLfdNr(const QString &value)
{
    SetFieldValue(SItems, SiLfdnr, value);
}

QString TEditSubstitutionSetItem::GetSetNr() const
{
    return m_record.ValueOrEmpty(u"SI_ST_NR"_s);
}

void TEditSubstitutionSetItem::SetSetNr(const QString &value)
{
    SetFieldValue(SItems, u"SI_ST_NR"_s, value);
}

QString TEditSubstitutionSetItem::GetSetVer() const
{
    return m_record.ValueOrEmpty(u"SI_ST_VER"_s);
}

void TEditSubstitutionSetItem::SetSetVer(const QString &value)
{
    SetFieldValue(SItems, u"SI_ST_VER"_s, value);
}

QString TEditSubstitutionSetItem::GetMatNr() const
{
    return m_record.ValueOrEmpty(u"SI_MATNR"_s);
}

QString TEditSubstitutionSetItem::GetMVer() const
{
    return m_record.ValueOrEmpty(u"SI_MVER"_s);
}

void TEditSubstitutionSetItem::SetMenge(const QString &value)
{
    SetFieldValue(SItems, u"SI_MENGE"_s, value);
}

bool TEditSubstitutionSetItem::HasSeqNr() const
{
    return m_record.HasField(SiSeqnr);
}

// A missing, empty or non-numeric value yields 0, so 0 does not prove that a number is stored.
// Blanks are trimmed: " 12 " gives 12.
int TEditSubstitutionSetItem::GetSeqNr() const
{
    bool ok = false;
    const int value = m_record.ValueOrEmpty(SiSeqnr).trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TEditSubstitutionSetItem::SetSeqNr(int value)
{
    // Without the SI_SEQNR field the call does nothing, so callers need not check the database
    // version. The C locale writes 1234 without group separators, which GetSeqNr can read back.
    if (HasSeqNr())
        SetFieldValue(SItems, SiSeqnr, QLocale::c().toString(value));
}

// Turns a material row into a new item of the given set. InitNew discards earlier content, so it
// has to run before the set keys are written.
void TEditSubstitutionSetItem::InitFromMaterial(TZubDbsBase &database, const QString &setNr,
    const QString &setVer, const TZubRecord &materialRecord)
{
    InitNew(database);
    SetSetNr(setNr);
    SetSetVer(setVer);
    m_material->LoadFromRecord(database, materialRecord, true);
    // The keys are copied from the loaded material, not from the row, so item and material agree
    // from the start.
    SetFieldValue(SItems, u"SI_MATNR"_s, m_material->GetMatNr());
    SetFieldValue(SItems, u"SI_MVER"_s, m_material->GetMatVer());
    SetMenge(u"1"_s);
}

void TEditSubstitutionSetItem::AssignItem(
    TZubDbsBase *database, const TEditSubstitutionSetItem &other)
{
    if (this == &other)
        return;
    TZubDatenSatz::Assign(database, other);
    m_material->Assign(database, *other.m_material);
    m_additionalData->Assign(*other.m_additionalData);
    // Assign has just taken over the other item's owner; without this line the copied data would
    // point to the source item and dangle once that is destroyed.
    m_additionalData->SetOwner(this);
}

// Merges the list into the item: kinds already present are overwritten, others are added, and the
// given list stays untouched.
void TEditSubstitutionSetItem::AddAdditionalData(const TEditSubstSetItemAdditionalDataList &list)
{
    for (int i = 0; i < list.Count(); ++i)
        m_additionalData->Add(*list.Items(i));
    m_additionalData->SetOwner(this);
}

// --- item list -----------------------------------------------------------------------------

TEditSubstitutionSetItem *TEditSubstitutionSetItemList::Items(int index) const
{
    // The cast is unchecked, so this list must hold nothing but set items. The accessors below use
    // the result directly and need a valid index.
    return static_cast<TEditSubstitutionSetItem *>(GetItem(index));
}

QString TEditSubstitutionSetItemList::GetSortText(int index) const
{
    return Items(index)->GetLfdNr();
}

int TEditSubstitutionSetItemList::GetSortNumber(int index) const
{
    return Items(index)->GetSeqNr();
}

void TEditSubstitutionSetItemList::SetSortText(int index, const QString &text)
{
    Items(index)->SetLfdNr(text);
}

void TEditSubstitutionSetItemList::SetSortNumber(int index, int number)
{
    Items(index)->SetSeqNr(number);
}

bool TEditSubstitutionSetItemList::IsNewEntry(int index) const
{
    return Items(index)->NewFlag;
}

bool TEditSubstitutionSetItemList::IsRenumberEntry(int index) const
{
    return Items(index)->RenumberFlag;
}

void TEditSubstitutionSetItemList::SetNewEntry(int index, bool flag)
{
    Items(index)->NewFlag = flag;
}

void TEditSubstitutionSetItemList::SetRenumberEntry(int index, bool flag)
{
    Items(index)->RenumberFlag = flag;
}

TEditSubstitutionSetItem *TEditSubstitutionSetItemList::AddItem(
    std::unique_ptr<TEditSubstitutionSetItem> item)
{
    return InsertAt(Count(), std::move(item));
}

// Takes ownership of the item, which must not be null, and returns a pointer that stays usable
// while the list holds the item. The item is marked new, and the list is renumbered at once.
TEditSubstitutionSetItem *TEditSubstitutionSetItemList::InsertAt(
    int index, std::unique_ptr<TEditSubstitutionSetItem> item)
{
    // A key the item already has is kept; an empty one gets a temporary text so that the item
    // enters the list with some key.
    if (item->GetLfdNr().isEmpty())
        item->SetLfdNr(NewTemporarySortText());
    item->NewFlag = true;
    auto *added = static_cast<TEditSubstitutionSetItem *>(Insert(index, std::move(item)));
    Renumber();
    return added;
}

void TEditSubstitutionSetItemList::Renumber()
{
    if (Count() == 0)
        return;
    bool changed = false;
    // The first item speaks for the whole list: if its record has SI_SEQNR, numbers are allocated,
    // otherwise texts in SI_LFDNR. Items from databases with and without that field must therefore
    // not be mixed.
    if (Items(0)->HasSeqNr())
        AllocateSortNumbers(changed);
    else
        AllocateSortTexts(changed);
}

// Replaces the content with deep copies. As they pass through AddItem, the copies are marked as
// new, unlike items read by LoadFromDB.
void TEditSubstitutionSetItemList::Assign(
    TZubDbsBase *database, const TEditSubstitutionSetItemList &other)
{
    if (this == &other)
        return;
    Clear();
    for (int i = 0; i < other.Count(); ++i) {
        auto copy = std::make_unique<TEditSubstitutionSetItem>();
        copy->AssignItem(database, *other.Items(i));
        AddItem(std::move(copy));
    }
}

// Compares the key of the loaded material, not SI_MATNR and SI_MVER, and the match is exact and
// case-sensitive. Returns -1 when nothing fits.
int TEditSubstitutionSetItemList::IndexOfMaterial(
    const QString &matnr, const QString &mver, const QString &lfdnr) const
{
    for (int i = 0; i < Count(); ++i) {
        const TEditSubstitutionSetItem *item = Items(i);
        if (item->Material().GetMatNr() == matnr && item->Material().GetMatVer() == mver
            && item->GetLfdNr() == lfdnr)
            return i;
    }
    return -1;
}

// Appends the rows of one set to what the list already holds; call Clear first for a fresh load.
void TEditSubstitutionSetItemList::LoadFromDB(
    TZubDbsBase &database, const QString &setNr, const QString &setVer)
{
    TZubRecords rows;
    ReadSetItemRows(database, rows, setNr, setVer);
    for (int i = 0; i < rows.Count(); ++i) {
        auto item = std::make_unique<TEditSubstitutionSetItem>();
        item->LoadFromRecord(database, *rows.GetRecord(i), true);
        // The owner is set before loading, so that additional data can read its keys from the
        // item's record.
        item->AdditionalData().SetOwner(item.get());
        item->AdditionalData().LoadAll(database);
        // stored items keep their keys: they are not new, and the order
        // below only repairs keys that are missing, repeated or out of order
        Insert(Count(), std::move(item));
    }
    Renumber();
}

void TEditSubstitutionSetItemList::SetAllSetNr(const QString &nr)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSetNr(nr);
}

void TEditSubstitutionSetItemList::SetAllSetVer(const QString &ver)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSetVer(ver);
}

void TEditSubstitutionSetItemList::InsertAll(TZubDbsBase &database, QStringList *errors)
{
    // Settles the sort keys before the first row is written, so the stored keys reflect the
    // current order.
    Renumber();
    for (int i = 0; i < Count(); ++i)
        Items(i)->Insert(database, errors);
}

// Deletes the database rows from last to first; the loop itself does not take the objects out of
// the list.
void TEditSubstitutionSetItemList::DeleteAll(TZubDbsBase &database)
{
    for (int i = Count() - 1; i >= 0; --i)
        Items(i)->Delete(database);
}

// Places one material after the given position. In a list of four, position 1 inserts at index 2,
// position 3 or more appends, and a negative position inserts at the front.
TEditSubstitutionSetItem *TEditSubstitutionSetItemList::InsertMaterial(TZubDbsBase &database,
    int position, const TZubRecord &materialRecord, const QString &setNr, const QString &setVer,
    const TEditSubstSetItemAdditionalDataList *additionalData)
{
    auto item = std::make_unique<TEditSubstitutionSetItem>();
    item->InitFromMaterial(database, setNr, setVer, materialRecord);
    // Reads the material again by its key, so the item carries the stored material even if the
    // given row holds just some of its fields.
    item->Material().LoadByKeyValues(database,
        { materialRecord.ValueOrEmpty(u"M_MATNR"_s), materialRecord.ValueOrEmpty(u"M_VER"_s) });
    item->AdditionalData().SetOwner(item.get());
    TEditSubstitutionSetItem *placed = nullptr;
    if (position < 0)
        placed = InsertAt(0, std::move(item));
    else if (position < Count() - 1)
        placed = InsertAt(position + 1, std::move(item));
    else
        placed = AddItem(std::move(item));
    auto fresh = CreateSubstSetItemAdditionalDataList();
    // Assign may bring in a foreign owner. That does no harm, because AddAdditionalData clones the
    // entries and sets the placed item as owner before this temporary list ends.
    if (additionalData)
        fresh->Assign(*additionalData);
    placed->AddAdditionalData(*fresh);
    return placed;
}

// Inserts several materials as one block in record order and returns the item of the last record,
// or nullptr when there are none. For A B C with position 0 and records X Y, the result is A X Y B
// C and Y is returned.
TEditSubstitutionSetItem *TEditSubstitutionSetItemList::InsertFromRecords(int position,
    const TZubRecords &records, TZubDbsBase &database, const QString &setNr, const QString &setVer,
    const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists)
{
    const int count = records.Count();
    if (count == 0)
        return nullptr;
    const auto dataFor = [&](int i) -> const TEditSubstSetItemAdditionalDataList * {
        // Additional data is matched to records by index, so a vector of another length is ignored
        // as a whole rather than assigned to the wrong items.
        if (!additionalDataLists || int(additionalDataLists->size()) != count)
            return nullptr;
        return additionalDataLists->at(size_t(i));
    };
    TEditSubstitutionSetItem *result = nullptr;
    if (position < 0) {
        // Runs backwards because each insert goes to the front and pushes the earlier ones down.
        // The last record is therefore placed first, and its item is remembered as the result.
        for (int i = count - 1; i >= 0; --i) {
            TEditSubstitutionSetItem *item
                = InsertMaterial(database, -1, *records.GetRecord(i), setNr, setVer, dataFor(i));
            if (i == count - 1)
                result = item;
        }
    } else if (position >= Count() - 1) {
        // Appending keeps the order by itself, so this loop runs forwards. Count() is read anew on
        // each pass and selects the append branch. An empty list with position 0 also ends up
        // here, as 0 >= -1.
        for (int i = 0; i < count; ++i)
            result = InsertMaterial(
                database, Count(), *records.GetRecord(i), setNr, setVer, dataFor(i));
    } else {
        // The position stays fixed while the block grows behind it, so the records go in
        // backwards: Y lands after A first, then X between A and Y.
        for (int i = count - 1; i >= 0; --i) {
            TEditSubstitutionSetItem *item = InsertMaterial(
                database, position, *records.GetRecord(i), setNr, setVer, dataFor(i));
            if (i == count - 1)
                result = item;
        }
    }
    if (result)
        Renumber();
    return result;
}

// --- chain link ----------------------------------------------------------------------------

TEditSubstitutionChainLink::TEditSubstitutionChainLink()
{
    SetTableName(SChain);
}

void TEditSubstitutionChainLink::Clear()
{
    TZubDatenSatz::Clear();
    NewFlag = false;
    RenumberFlag = false;
}

bool TEditSubstitutionChainLink::IsInUse(TZubDbsBase &)
{
    return false;
}

bool TEditSubstitutionChainLink::IsValidKeyValue(const QString &, const QString &)
{
    return true;
}

void TEditSubstitutionChainLink::UpdateReferences(TZubDbsBase &) { }

void TEditSubstitutionChainLink::DeleteReferences(TZubDbsBase &) { }

void TEditSubstitutionChainLink::GetDisplayValues(
    TZubDbsBase &, const TStuecklistenFelder &, QStringList &)
{
}

QString TEditSubstitutionChainLink::Value(QStringView field) const
{
    return m_record.ValueOrEmpty(field.toString());
}

void TEditSubstitutionChainLink::Set(QStringView field, const QString &value)
{
    SetFieldValue(SChain, field.toString(), value);
}

QString TEditSubstitutionChainLink::GetLfdNr() const
{
    return m_record.ValueOrEmpty(ScLfdnr);
}

void TEditSubstitutionChainLink::SetLfdNr(const QString &value)
{
    // Records without SC_LFDNR ignore the value, so callers can set it for any database version.
    if (m_record.HasField(ScLfdnr))
        SetFieldValue(SChain, ScLfdnr, value);
}

// Accepts 1, -1 and true in any case as the mark for backward, after trimming. Anything else
// counts as forward, including an empty or missing flag.
bool TEditSubstitutionChainLink::IsForward() const
{
    const QString flag = m_record.ValueOrEmpty(u"SC_BACKFLAG"_s).trimmed();
    const bool back
        = flag == u"1"_s || flag.compare(u"true"_s, Qt::CaseInsensitive) == 0 || flag == u"-1"_s;
    return !back;
}

void TEditSubstitutionChainLink::SetForward(bool forward)
{
    Set(u"SC_BACKFLAG", forward ? u"0"_s : u"1"_s);
}

// True when some position field is filled and both material fields are empty. A link with all
// place fields empty is none of the three place kinds.
bool TEditSubstitutionChainLink::IsPositionPlace() const
{
    const bool anyPosition = !GetVari().isEmpty() || !GetVer().isEmpty() || !GetLfdNr().isEmpty();
    return anyPosition && GetMatNr().isEmpty() && GetMVer().isEmpty();
}

bool TEditSubstitutionChainLink::IsMaterialPlace() const
{
    return GetVari().isEmpty() && GetVer().isEmpty() && GetLfdNr().isEmpty()
        && !(GetMatNr().isEmpty() && GetMVer().isEmpty());
}

// Needs vari or ver together with a material field. SC_LFDNR is not looked at, so a link with just
// a position number and a material matches none of the three tests.
bool TEditSubstitutionChainLink::IsAssemblyMaterialPlace() const
{
    return !(GetVari().isEmpty() && GetVer().isEmpty())
        && !(GetMatNr().isEmpty() && GetMVer().isEmpty());
}

// Prepares a link from scratch, optionally on top of a stored row, which supplies the fields that
// are not passed in.
void TEditSubstitutionChainLink::InitLink(TZubDbsBase &database, const QString &sourceNr,
    const QString &sourceVer, const QString &destNr, const QString &destVer, bool forward,
    const TZubRecord *row)
{
    InitNew(database);
    if (row)
        LoadFromRecord(database, *row, true);
    // Written after the row is loaded, so the arguments win over its values. LoadPlaceLinks
    // depends on this, as it selects rows with an empty source.
    SetSourceNr(sourceNr);
    SetSourceVer(sourceVer);
    SetDestNr(destNr);
    SetDestVer(destVer);
    SetForward(forward);
}

void TEditSubstitutionChainLink::AssignLink(
    TZubDbsBase *database, const TEditSubstitutionChainLink &other)
{
    if (this != &other)
        TZubDatenSatz::Assign(database, other);
}

// --- chain link list -------------------------------------------------------------------------

namespace
{

// The links a non-owning list orders, by the address of the stand-in entry
// the list holds for each.
struct TBorrowedLink : TEditSubstitutionChainLink {
    // Not owned: the link must outlive the list entry that points to it.
    TEditSubstitutionChainLink *Target = nullptr;
};

// Leads from a list entry to the link it stands for. Entries that are real links are returned as
// they are, so callers need not know which kind the list holds.
TEditSubstitutionChainLink *Resolve(TZubDatenSatz *entry)
{
    auto *link = static_cast<TEditSubstitutionChainLink *>(entry);
    if (auto *borrowed = dynamic_cast<TBorrowedLink *>(link))
        return borrowed->Target;
    return link;
}

} // namespace

TEditSubstitutionChainLinkList::TEditSubstitutionChainLinkList(bool owns)
    : m_owns(owns)
{
}

TEditSubstitutionChainLinkList::~TEditSubstitutionChainLinkList() = default;

TEditSubstitutionChainLink *TEditSubstitutionChainLinkList::Items(int index) const
{
    // The accessors below go through this, so renumbering a list of borrowed links writes the new
    // sort text into the original links.
    return Resolve(GetItem(index));
}

QString TEditSubstitutionChainLinkList::GetSortText(int index) const
{
    return Items(index)->GetDestSort();
}

int TEditSubstitutionChainLinkList::GetSortNumber(int) const
{
    // Chain links are ordered by their destination sort text alone; the number is a fixed dummy
    // and its setter does nothing.
    return -1;
}

void TEditSubstitutionChainLinkList::SetSortText(int index, const QString &text)
{
    Items(index)->SetDestSort(text);
}

void TEditSubstitutionChainLinkList::SetSortNumber(int, int) { }

bool TEditSubstitutionChainLinkList::IsNewEntry(int index) const
{
    return Items(index)->NewFlag;
}

bool TEditSubstitutionChainLinkList::IsRenumberEntry(int index) const
{
    return Items(index)->RenumberFlag;
}

void TEditSubstitutionChainLinkList::SetNewEntry(int index, bool flag)
{
    Items(index)->NewFlag = flag;
}

void TEditSubstitutionChainLinkList::SetRenumberEntry(int index, bool flag)
{
    Items(index)->RenumberFlag = flag;
}

// Takes ownership, appends the link and renumbers. NewFlag is not set here, unlike InsertAt of the
// item list.
TEditSubstitutionChainLink *TEditSubstitutionChainLinkList::AddLink(
    std::unique_ptr<TEditSubstitutionChainLink> link)
{
    auto *added = static_cast<TEditSubstitutionChainLink *>(Add(std::move(link)));
    Renumber();
    return added;
}

void TEditSubstitutionChainLinkList::AddBorrowed(TEditSubstitutionChainLink *link)
{
    auto standIn = std::make_unique<TBorrowedLink>();
    standIn->Target = link;
    Add(std::move(standIn));
}

void TEditSubstitutionChainLinkList::Renumber()
{
    bool changed = false;
    AllocateSortTexts(changed);
}

void TEditSubstitutionChainLinkList::LoadSuccessors(
    TZubDbsBase &database, const QString &sourceNr, const QString &sourceVer, bool forward)
{
    TZubRecords rows;
    // The column marks backward links, so the direction is inverted: forward true searches for
    // flag 0.
    ReadChainLinkRows(database, rows, sourceNr, sourceVer, !forward);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        auto link = std::make_unique<TEditSubstitutionChainLink>();
        link->InitLink(database, sourceNr, sourceVer, row.ValueOrEmpty(u"SC_ST_DEST"_s),
            row.ValueOrEmpty(u"SC_ST_DEST_VER"_s), forward, &row);
        AddLink(std::move(link));
    }
}

// Loads the links that start at a place rather than at a set, and gives them the passed source
// set. Links are appended to the list.
void TEditSubstitutionChainLinkList::LoadPlaceLinks(TZubDbsBase &database, const QString &sourceNr,
    const QString &sourceVer, const QString &vari, const QString &ver, const QString &lfdnr,
    const QString &matnr, const QString &mver, bool forward)
{
    const QStringList source { u"SC_ST_SOURCE"_s, u"SC_ST_SOURCE_VER"_s, u"SC_BACKFLAG"_s };
    // These three values line up with the three source columns above: source number and version
    // empty, then the direction flag.
    const QStringList noSource { QString(), QString(), FlagText(!forward) };
    TZubRecords rows;
    if (SubstitutionHasPositions(database)) {
        database.ReadRecords(rows, SChain,
            QStringList { vari, ver, lfdnr, QString(), QString() } + noSource,
            QStringList { u"SC_VARI"_s, u"SC_VER"_s, ScLfdnr, u"SC_MATNR"_s, u"SC_MVER"_s }
                + source);
        // The material of the assembly is a fallback, tried when the position has no links of its
        // own in this direction. Links of both kinds are therefore never mixed in one load.
        if (rows.Count() == 0) {
            database.ReadRecords(rows, SChain,
                QStringList { vari, ver, QString(), matnr, mver } + noSource,
                QStringList { u"SC_VARI"_s, u"SC_VER"_s, ScLfdnr, u"SC_MATNR"_s, u"SC_MVER"_s }
                    + source);
        }
    } else {
        // Without positions there is a single lookup by assembly and material, and lfdnr has no
        // effect.
        database.ReadRecords(rows, SChain, QStringList { vari, ver, matnr, mver } + noSource,
            QStringList { u"SC_VARI"_s, u"SC_VER"_s, u"SC_MATNR"_s, u"SC_MVER"_s } + source);
    }
    // Sorted before the links are added, because AddLink appends and allocates sort texts along
    // the resulting order.
    rows.SortTyped({ u"SC_ST_DEST_SORT"_s }, { SortNatural });
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        auto link = std::make_unique<TEditSubstitutionChainLink>();
        link->InitLink(database, sourceNr, sourceVer, row.ValueOrEmpty(u"SC_ST_DEST"_s),
            row.ValueOrEmpty(u"SC_ST_DEST_VER"_s), forward, &row);
        AddLink(std::move(link));
    }
}
