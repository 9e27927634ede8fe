/*
 * Loads, builds, copies and saves the anchor of a material substitution: the set at the centre,
 * with a list of successor sets and a list of predecessor sets around it. A TEditSubstitution
 * keeps the key of one place (a material, a material in an assembly, or a position) and passes the
 * work to its anchor set. Loading looks for an S_CHAIN row of that place first, builds a virtual
 * anchor under a reserved key when no row gives a stored one, and then adds the sets of the place
 * in both directions. Saving replaces the reserved key with a drawn number before rows are
 * inserted. New set numbers come from one generator that knows both trees, so a database must be
 * set before a number is drawn.
 */
#include "authoring/zub_substitution_sets.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_record_rules.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

bool ReadMaterial(
    TZubDbsBase &database, TZubRecord &record, const QString &matnr, const QString &mver)
{
    return database.ReadRecord(record, u"MAT"_s, { matnr, mver }, { u"M_MATNR"_s, u"M_VER"_s });
}

std::unique_ptr<TEditSubstitutionSetItem> ItemOfMaterial(
    TZubDbsBase &database, const TZubRecord &material)
{
    auto item = std::make_unique<TEditSubstitutionSetItem>();
    item->InitFromMaterial(database, QString(), QString(), material);
    return item;
}

// The S_CHAIN rows of a place, whatever their source and direction.
void ReadPlaceRows(TZubDbsBase &database, TZubRecords &rows, const QString &vari,
    const QString &ver, const QString &lfdnr, const QString &matnr, const QString &mver)
{
    QStringList names { u"SC_VARI"_s, u"SC_VER"_s, u"SC_MATNR"_s, u"SC_MVER"_s };
    QStringList values { vari, ver, matnr, mver };
    // Names and values are matched by index, so both lists must grow together. With positions in
    // the database, an empty lfdnr is still a condition and goes into the filter like any other
    // value; without them the column is left out of the query.
    if (SubstitutionHasPositions(database)) {
        names << u"SC_LFDNR"_s;
        values << lfdnr;
    }
    database.ReadRecords(rows, SChain, values, names);
}

} // namespace

// --- items for virtual anchors -------------------------------------------------------------

std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorOfMaterial(
    TZubDbsBase &database, const QString &matnr, const QString &mver)
{
    TZubRecord material;
    // Number and version form one key: only when both are empty is the read skipped. A number with
    // an empty version is still looked up. Callers get null for an empty key as well as for an
    // unknown material.
    if ((matnr.isEmpty() && mver.isEmpty()) || !ReadMaterial(database, material, matnr, mver))
        return nullptr;
    return ItemOfMaterial(database, material);
}

// The assembly key only has to be non-empty in one part; it is not looked up, and the item is
// built from the material row alone. Any missing part of this precondition gives null, not an
// exception.
std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorInAssembly(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &matnr,
    const QString &mver)
{
    TZubRecord material;
    if ((matnr.isEmpty() && mver.isEmpty()) || (vari.isEmpty() && ver.isEmpty())
        || !ReadMaterial(database, material, matnr, mver))
        return nullptr;
    return ItemOfMaterial(database, material);
}

// The strict variant: an empty place, an empty material or an unknown material throws, so the
// result is not null. The place itself is not checked against KATALOG.
std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorAtExactLocation(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr,
    const QString &matnr, const QString &mver)
{
    if ((vari.isEmpty() && ver.isEmpty() && lfdnr.isEmpty()) || (matnr.isEmpty() && mver.isEmpty()))
        throw QKException(
            u"CreateMatItemForVirtualAnchorAtExactLocation: Parameters must not be empty"_s);
    TZubRecord material;
    if (!ReadMaterial(database, material, matnr, mver)) {
        throw QKException(
            u"CreateMatItemForVirtualAnchorAtExactLocation: Matno not found in database: "_s + matnr
            + u'\\' + mver);
    }
    return ItemOfMaterial(database, material);
}

// A material passed in wins. Only when both its parts are empty is it taken from the KATALOG row
// of the place: with vari "A", an empty ver, lfdnr "10" and no material, the row A//10 is read and
// its K_MATNR and K_MVER become the key.
std::unique_ptr<TEditSubstitutionSetItem> CreateMatItemForVirtualAnchorAtPlace(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr,
    const QString &matnr, const QString &mver)
{
    QString number = matnr;
    QString version = mver;
    if (matnr.isEmpty() && mver.isEmpty()
        && !(vari.isEmpty() && ver.isEmpty() && lfdnr.isEmpty())) {
        TZubRecord row;
        if (database.ReadRecord(row, u"KATALOG"_s, { vari, ver, lfdnr },
                { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })) {
            number = row.ValueOrEmpty(u"K_MATNR"_s);
            version = row.ValueOrEmpty(u"K_MVER"_s);
        }
    }
    TZubRecord material;
    // Still empty here means that no KATALOG row was found or that the row names no material; both
    // end in null, like a material missing from MAT.
    if ((number.isEmpty() && version.isEmpty())
        || !ReadMaterial(database, material, number, version))
        return nullptr;
    return ItemOfMaterial(database, material);
}

// --- anchor set ------------------------------------------------------------------------------

TEditSubstitutionAnchorSet::TEditSubstitutionAnchorSet()
    : m_successors(std::make_unique<TEditSubstitutionSetList>())
    , m_predecessors(std::make_unique<TEditSubstitutionSetList>())
{
    // The generator holds a plain pointer to this anchor, so it must not be used after the anchor
    // is gone. The set itself and both lists get the same one, which makes each number they draw
    // respect both trees.
    const TNewSetNumberGenerator own = [this] { return GenerateSetNumber(); };
    SetGenerator(own);
    m_successors->SetGenerator(own);
    m_predecessors->SetGenerator(own);
}

TEditSubstitutionAnchorSet::~TEditSubstitutionAnchorSet() = default;

// The load methods set m_database before they call this, and drawing numbers relies on it
// afterwards, so the pointer has to survive a clear.
void TEditSubstitutionAnchorSet::Clear()
{
    TEditSubstitutionSet::Clear();
    m_successors->Clear();
    m_predecessors->Clear();
}

// The link's source follows the anchor's own key, because an anchor is linked to itself. The
// link's destination is not written here; callers that need it set it separately.
void TEditSubstitutionAnchorSet::SetSetNr(const QString &nr)
{
    TEditSubstitutionSet::SetSetNr(nr);
    m_link->SetSourceNr(nr);
}

void TEditSubstitutionAnchorSet::SetSetVer(const QString &ver)
{
    TEditSubstitutionSet::SetSetVer(ver);
    m_link->SetSourceVer(ver);
}

void TEditSubstitutionAnchorSet::SetKey(const QString &nr, const QString &ver)
{
    SetSetNr(nr);
    SetSetVer(ver);
}

TEditSubstitutionSet *TEditSubstitutionAnchorSet::FindSuccessor(
    const QString &nr, const QString &ver) const
{
    return m_successors->FindSet(nr, ver);
}

TEditSubstitutionSet *TEditSubstitutionAnchorSet::FindPredecessor(
    const QString &nr, const QString &ver) const
{
    return m_predecessors->FindSet(nr, ver);
}

TEditSubstitutionSet *TEditSubstitutionAnchorSet::FindInDirection(
    const QString &nr, const QString &ver, bool forward) const
{
    return forward ? FindSuccessor(nr, ver) : FindPredecessor(nr, ver);
}

// Both key parts must match the reserved pair. The state ends as soon as GiveRealNumber writes a
// drawn number.
bool TEditSubstitutionAnchorSet::IsVirtual() const
{
    return GetSetNr() == VirtualAnchorSetNr && GetSetVer() == VirtualAnchorSetVer;
}

// Walks down through the children of each set, so a whole copied tree draws its numbers from this
// anchor. A generator left over from another anchor would check against that anchor's sets and
// depend on its lifetime.
void TEditSubstitutionAnchorSet::RebindGenerator(TEditSubstitutionSetList &list)
{
    list.SetGenerator(Generator());
    for (int i = 0; i < list.Count(); ++i) {
        list.Items(i)->SetGenerator(Generator());
        RebindGenerator(list.Items(i)->Children());
    }
}

// The unnamed flag and generator are ignored: the direction is fixed for each list below, and the
// anchor uses its own generator. The set is cleared before the checks, so after an exception the
// former content is gone.
void TEditSubstitutionAnchorSet::LoadFromDB(TZubDbsBase &database, const QString &nr,
    const QString &ver, bool, const TEditSubstitutionChainLink &link, TNewSetNumberGenerator)
{
    Clear();
    // RecordExists takes the column names before the values, the reverse of ReadRecord and
    // ReadRecords.
    if (!database.RecordExists(SSet, { u"ST_ST_NR"_s, u"ST_VER"_s }, { nr, ver }))
        throw QKException(u"TEditSubstitutionSet.LoadFromDB: corrupt supercession chain"_s);
    LoadByKeyValues(database, { nr, ver });
    // Load problems are collected in Errors() as well, so it has to be checked before neighbours
    // are attached to a set that did not load.
    if (!Errors().IsEmpty())
        throw QKException(u"Cannot load anchor set"_s);
    m_link->AssignLink(&database, link);
    m_successors->LoadSuccessors(database, nr, ver, true, Generator());
    m_predecessors->LoadSuccessors(database, nr, ver, false, Generator());
    m_items->LoadFromDB(database, nr, ver);
}

// The child starts where the anchor's link starts, so the anchor needs its key before children are
// added. The chosen list takes ownership.
void TEditSubstitutionAnchorSet::AddChildSet(
    std::unique_ptr<TEditSubstitutionSet> set, bool forward)
{
    set->SetSource(m_link->GetSourceNr(), m_link->GetSourceVer());
    (forward ? m_successors : m_predecessors)->Add(std::move(set));
}

// False tells the caller to build a virtual anchor itself: there is no row, or exactlyOne is set
// and there are several. Otherwise the first row decides; two rows give false with exactlyOne, but
// load from the first without it.
bool TEditSubstitutionAnchorSet::LoadFromPlaceRows(TZubDbsBase &database, const TZubRecords &rows,
    bool exactlyOne, const std::function<void()> &fromPlaceLink)
{
    if (rows.Count() == 0 || (exactlyOne && rows.Count() != 1))
        return false;
    const TZubRecord &row = *rows.GetRecord(0);
    // A row without any source key names no stored anchor to load, so the callback sets up a
    // virtual one for the place. With a source, the set loaded as anchor is the row's destination.
    if (row.ValueOrEmpty(u"SC_ST_SOURCE"_s).isEmpty()
        && row.ValueOrEmpty(u"SC_ST_SOURCE_VER"_s).isEmpty()) {
        fromPlaceLink();
        return true;
    }
    TEditSubstitutionChainLink link;
    link.LoadFromRecord(database, row, true);
    LoadFromDB(database, row.ValueOrEmpty(u"SC_ST_DEST"_s), row.ValueOrEmpty(u"SC_ST_DEST_VER"_s),
        true, link, Generator());
    return true;
}

void TEditSubstitutionAnchorSet::LoadAnchorForMaterial(
    TZubDbsBase &database, const QString &matnr, const QString &mver)
{
    m_database = &database;
    Clear();
    TZubRecords rows;
    // Empty assembly and position values restrict the search to rows that hold for the material
    // alone, not for one of its uses in an assembly.
    ReadPlaceRows(database, rows, QString(), QString(), QString(), matnr, mver);
    if (!LoadFromPlaceRows(database, rows, false,
            [&] { InitVirtualForPlace(database, QString(), QString(), matnr, mver); }))
        CreateVirtualForMaterial(database, matnr, mver);
}

void TEditSubstitutionAnchorSet::LoadAnchorForAssemblyMaterial(TZubDbsBase &database,
    const QString &vari, const QString &ver, const QString &matnr, const QString &mver)
{
    m_database = &database;
    // Every failure derived from std::exception reaches the caller as the same message, including
    // those thrown while the virtual anchor is built.
    try {
        Clear();
        TZubRecords rows;
        ReadPlaceRows(database, rows, vari, ver, QString(), matnr, mver);
        if (!LoadFromPlaceRows(database, rows, false,
                [&] { InitVirtualForPlace(database, vari, ver, matnr, mver); }))
            CreateVirtualForAssemblyMaterial(database, vari, ver, matnr, mver);
    } catch (const std::exception &) {
        throw QKException(u"Cannot load anchor set"_s);
    }
}

void TEditSubstitutionAnchorSet::LoadAnchorForPosition(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr)
{
    m_database = &database;
    Clear();
    // Without position support S_CHAIN cannot be asked for a position, so the method goes straight
    // to the KATALOG row. With it, the material columns must be empty, which keeps rows of an
    // assembly material out of the result.
    if (SubstitutionHasPositions(database)) {
        TZubRecords rows;
        database.ReadRecords(rows, SChain, { vari, ver, lfdnr, QString(), QString() },
            { u"SC_VARI"_s, u"SC_VER"_s, u"SC_LFDNR"_s, u"SC_MATNR"_s, u"SC_MVER"_s });
        if (LoadFromPlaceRows(
                database, rows, true, [&] { InitVirtualForPosition(database, vari, ver, lfdnr); }))
            return;
    }
    // no anchor row of its own (or several): the material of the position
    TZubRecord row;
    QString matnr;
    QString mver;
    if (database.ReadRecord(
            row, u"KATALOG"_s, { vari, ver, lfdnr }, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })) {
        matnr = row.ValueOrEmpty(u"K_MATNR"_s);
        mver = row.ValueOrEmpty(u"K_MVER"_s);
    }
    // If KATALOG has no such row, matnr and mver are still empty here, and the call throws instead
    // of producing an anchor without an item.
    CreateVirtualForPosition(database, vari, ver, lfdnr, matnr, mver);
}

// Uses the anchor's current key as the source, so the anchor must be loaded or made virtual first.
// For a virtual anchor that is the reserved key, which GiveRealNumber replaces later.
void TEditSubstitutionAnchorSet::AddPlaceSetsBoth(TZubDbsBase &database, const QString &vari,
    const QString &ver, const QString &lfdnr, const QString &matnr, const QString &mver)
{
    m_successors->AddPlaceSets(
        database, GetSetNr(), GetSetVer(), vari, ver, lfdnr, matnr, mver, true, Generator());
    m_predecessors->AddPlaceSets(
        database, GetSetNr(), GetSetVer(), vari, ver, lfdnr, matnr, mver, false, Generator());
}

void TEditSubstitutionAnchorSet::LoadMaterialSubstitution(
    TZubDbsBase &database, const QString &matnr, const QString &mver)
{
    LoadAnchorForMaterial(database, matnr, mver);
    AddPlaceSetsBoth(database, QString(), QString(), QString(), matnr, mver);
}

void TEditSubstitutionAnchorSet::LoadAssemblyMaterialSubstitution(TZubDbsBase &database,
    const QString &vari, const QString &ver, const QString &matnr, const QString &mver)
{
    LoadAnchorForAssemblyMaterial(database, vari, ver, matnr, mver);
    AddPlaceSetsBoth(database, vari, ver, QString(), matnr, mver);
}

void TEditSubstitutionAnchorSet::LoadPositionSubstitution(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr)
{
    LoadAnchorForPosition(database, vari, ver, lfdnr);
    // A position is identified without its material, hence the two empty values; the assembly
    // variant does the opposite and leaves the position empty.
    AddPlaceSetsBoth(database, vari, ver, lfdnr, QString(), QString());
}

// The key is written last, after Clear and InitNew have reset the set, and through the overridden
// setters so that the link's source receives it too.
void TEditSubstitutionAnchorSet::StartVirtual(TZubDbsBase &database)
{
    m_database = &database;
    Clear();
    InitNew(database);
    SetSetNr(VirtualAnchorSetNr);
    SetSetVer(VirtualAnchorSetVer);
}

// Source and destination of the link both end up as the anchor's own key, the self-link that
// IsValidAnchor requires. A null item is accepted but leaves the set without items, and
// IsValidAnchor then answers false.
void TEditSubstitutionAnchorSet::InitVirtual(TZubDbsBase &database, const QString &vari,
    const QString &ver, const QString &lfdnr, const QString &matnr, const QString &mver,
    std::unique_ptr<TEditSubstitutionSetItem> item)
{
    StartVirtual(database);
    SetBestFlag(true);
    if (item)
        m_items->AddItem(std::move(item));
    m_link->SetVari(vari);
    m_link->SetVer(ver);
    m_link->SetLfdNr(lfdnr);
    m_link->SetMatNr(matnr);
    m_link->SetMVer(mver);
    SetSource(GetSetNr(), GetSetVer());
    m_link->SetDestNr(GetSetNr());
    m_link->SetDestVer(GetSetVer());
}

void TEditSubstitutionAnchorSet::CreateVirtualForMaterial(
    TZubDbsBase &database, const QString &matnr, const QString &mver)
{
    // The item factory reports a missing material only as null, so it is checked here first, and
    // the exception comes before InitVirtual resets the set.
    TZubRecord material;
    if (!ReadMaterial(database, material, matnr, mver))
        throw QKException(u"Material for Anchor does not exist"_s);
    InitVirtual(database, QString(), QString(), QString(), matnr, mver,
        CreateMatItemForVirtualAnchorOfMaterial(database, matnr, mver));
}

void TEditSubstitutionAnchorSet::CreateVirtualForAssemblyMaterial(TZubDbsBase &database,
    const QString &vari, const QString &ver, const QString &matnr, const QString &mver)
{
    // Here an unknown material does not throw: the factory returns null and the anchor starts
    // without an item.
    InitVirtual(database, vari, ver, QString(), matnr, mver,
        CreateMatItemForVirtualAnchorInAssembly(database, vari, ver, matnr, mver));
}

void TEditSubstitutionAnchorSet::CreateVirtualForPosition(TZubDbsBase &database,
    const QString &vari, const QString &ver, const QString &lfdnr, const QString &matnr,
    const QString &mver)
{
    // Built before InitVirtual, so an exception leaves the set as it was. The material serves only
    // to make the item; the link receives empty material fields because the position is the key.
    auto item
        = CreateMatItemForVirtualAnchorAtExactLocation(database, vari, ver, lfdnr, matnr, mver);
    InitVirtual(database, vari, ver, lfdnr, QString(), QString(), std::move(item));
}

void TEditSubstitutionAnchorSet::InitVirtualForPlace(TZubDbsBase &database, const QString &vari,
    const QString &ver, const QString &matnr, const QString &mver)
{
    StartVirtual(database);
    m_link->SetVari(vari);
    m_link->SetVer(ver);
    m_link->SetMatNr(matnr);
    m_link->SetMVer(mver);
    m_link->SetLfdNr(QString());
    if (auto item
        = CreateMatItemForVirtualAnchorAtPlace(database, vari, ver, QString(), matnr, mver))
        m_items->AddItem(std::move(item));
}

void TEditSubstitutionAnchorSet::InitVirtualForPosition(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr)
{
    StartVirtual(database);
    m_link->SetVari(vari);
    m_link->SetVer(ver);
    m_link->SetLfdNr(lfdnr);
    m_link->SetMatNr(QString());
    m_link->SetMVer(QString());
    // The material is passed empty on purpose, which makes the factory take it from the KATALOG
    // row of the position.
    if (auto item
        = CreateMatItemForVirtualAnchorAtPlace(database, vari, ver, lfdnr, QString(), QString()))
        m_items->AddItem(std::move(item));
}

// Needs a database from an earlier load or assignment and throws without one. The returned set
// belongs to the successor or predecessor list, so the pointer is valid only while it stays there.
TEditSubstitutionSet *TEditSubstitutionAnchorSet::AddNewSetFromRecords(bool forward,
    const TZubRecords &records, TEditSubstitutionSetItem **firstItem,
    const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists)
{
    if (!m_database)
        throw QKException(u"TEditSubstitutionAnchorSet: no database"_s);
    auto set
        = NewChildSetFromRecords(*m_database, forward, records, firstItem, additionalDataLists);
    return (forward ? m_successors : m_predecessors)->Add(std::move(set));
}

TEditSubstitutionSet *TEditSubstitutionAnchorSet::AddNewSetFromItem(
    bool forward, const TEditSubstitutionSetItem &item)
{
    if (!m_database)
        throw QKException(u"TEditSubstitutionAnchorSet: no database"_s);
    auto set = NewChildSetFromItem(*m_database, forward, item);
    return (forward ? m_successors : m_predecessors)->Add(std::move(set));
}

QString TEditSubstitutionAnchorSet::GenerateSetNumber() const
{
    if (!m_database)
        throw QKException(u"TEditSubstitutionAnchorSet: no database"_s);
    // Sets that exist only in memory cannot be found in the database, so their numbers are
    // collected from both trees first. Without this, two unsaved sets could be given the same
    // number.
    TSetNumberTable taken;
    for (const TEditSubstitutionSetList *list : { m_predecessors.get(), m_successors.get() }) {
        for (int i = 0; i < list->Count(); ++i)
            list->Items(i)->CollectSetNumbers(taken);
    }
    return MakeUniqueKeyValue(*m_database, SSet, u"ST_ST_NR"_s, taken);
}

// A single item without neighbours replaces nothing and counts as empty: one item and no sets
// gives true, two items or one successor gives false. Save deletes in that case.
bool TEditSubstitutionAnchorSet::IsEmpty() const
{
    return m_items->Count() <= 1 && m_successors->Count() == 0 && m_predecessors->Count() == 0;
}

// The number has to reach everything that refers to the anchor: its own key, the link, the items
// and the source of the sets in both lists. The version becomes empty everywhere. A part left out
// would still point to the reserved key.
void TEditSubstitutionAnchorSet::GiveRealNumber()
{
    const QString number = NewSetNumber();
    SetSetNr(number);
    SetSetVer(QString());
    SetSource(number, QString());
    m_items->SetAllSetNr(number);
    m_items->SetAllSetVer(QString());
    for (TEditSubstitutionSetList *list : { m_successors.get(), m_predecessors.get() }) {
        list->SetAllSourceNr(number);
        list->SetAllSourceVer(QString());
    }
}

// Writes the anchor set without its successor and predecessor lists; Save is the method that
// stores those too.
void TEditSubstitutionAnchorSet::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    InTransaction(database, [&] {
        if (IsVirtual())
            GiveRealNumber();
        TEditSubstitutionSet::Insert(database, errorLines);
    });
}

void TEditSubstitutionAnchorSet::Save(TZubDbsBase &database, QStringList *errors)
{
    // Nothing is left to substitute, so saving means removing what is stored.
    if (IsEmpty()) {
        DeleteAll(database);
        return;
    }
    // Done before the inserts, so that the neighbour sets already carry the real number as their
    // source when their rows are written.
    if (IsVirtual())
        GiveRealNumber();
    InTransaction(database, [&] {
        // The qualified call bypasses the override above, whose numbering and transaction are
        // already taken care of here.
        TEditSubstitutionSet::Insert(database, errors);
        m_successors->InsertAll(database, errors);
        m_predecessors->InsertAll(database, errors);
    });
}

void TEditSubstitutionAnchorSet::DeleteAll(TZubDbsBase &database)
{
    InTransaction(database, [&] {
        // a virtual anchor was never stored
        if (!IsVirtual())
            Delete(database);
        m_successors->DeleteAll(database);
        m_predecessors->DeleteAll(database);
    });
}

bool TEditSubstitutionAnchorSet::IsValidAnchor() const
{
    if (!IsValid() || !m_database)
        return false;
    const QString sourceNr = m_link->GetSourceNr();
    const QString sourceVer = m_link->GetSourceVer();
    // Source and destination both completely empty means that the link was never given a key.
    if (sourceNr.isEmpty() && sourceVer.isEmpty() && sourceNr == m_link->GetDestNr()
        && sourceVer == m_link->GetDestVer())
        return false;
    if (!m_successors->IsValid() || !m_predecessors->IsValid() || m_items->Count() == 0)
        return false;
    // The three kinds exclude each other: exactly one must apply, so a sum of 0 (no place) or 2
    // (ambiguous place) is rejected.
    const int kinds
        = int(IsPositionAnchor()) + int(IsMaterialAnchor()) + int(IsAssemblyMaterialAnchor());
    if (kinds != 1)
        return false;
    // A running number must be present for a position anchor and absent for the others. With "10"
    // a position anchor compares true with false and passes, while a material anchor compares
    // false with false and is rejected.
    if (IsPositionAnchor() == m_link->GetLfdNr().isEmpty())
        return false;
    return sourceNr == m_link->GetDestNr() && sourceVer == m_link->GetDestVer();
}

void TEditSubstitutionAnchorSet::AssignAnchor(const TEditSubstitutionAnchorSet &other)
{
    if (this == &other)
        return;
    m_database = other.m_database;
    // Kept aside because the set is about to take over the other's content; numbers must go on
    // being drawn against this anchor's trees. The lists are rebound below for the same reason.
    const TNewSetNumberGenerator own = Generator();
    AssignSet(m_database, other);
    SetGenerator(own);
    m_successors->Assign(m_database, *other.m_successors);
    m_predecessors->Assign(m_database, *other.m_predecessors);
    RebindGenerator(*m_successors);
    RebindGenerator(*m_predecessors);
}

// Copies the content under new keys. The order matters: the other's trees are copied in only to
// reserve their numbers, the anchor's number is drawn, the trees are dropped, and they are then
// filled again as new sets with that number as source.
void TEditSubstitutionAnchorSet::AssignAnchorAsNew(const TEditSubstitutionAnchorSet &other)
{
    if (this == &other)
        return;
    m_database = other.m_database;
    const TNewSetNumberGenerator own = Generator();
    m_successors->Clear();
    m_predecessors->Clear();
    AssignSet(m_database, other);
    SetGenerator(own);
    RebindGenerator(Children());
    // the trees of the other anchor count as taken while the number is drawn
    m_successors->Assign(m_database, *other.m_successors);
    m_predecessors->Assign(m_database, *other.m_predecessors);
    const QString number = NewSetNumber();
    m_successors->Clear();
    m_predecessors->Clear();
    SetSetNr(number);
    SetSetVer(QString());
    m_link->SetSourceNr(number);
    m_link->SetSourceVer(QString());
    // Source and destination must be equal for the copy to be a valid anchor, so both get the new
    // number and an empty version.
    m_link->SetDestNr(number);
    m_link->SetDestVer(QString());
    m_items->SetAllSetNr(number);
    m_items->SetAllSetVer(QString());
    m_successors->AssignAsNew(m_database, *other.m_successors, number, QString());
    m_predecessors->AssignAsNew(m_database, *other.m_predecessors, number, QString());
    RebindGenerator(*m_successors);
    RebindGenerator(*m_predecessors);
}

// --- the substitution of a place -------------------------------------------------------------

TEditSubstitution::TEditSubstitution()
{
    Init();
}

TEditSubstitution::~TEditSubstitution() = default;

void TEditSubstitution::Init()
{
    // made here, before a subclass exists: subclasses replace it in their
    // constructor when they bring an anchor of their own
    m_anchor = TEditSubstitution::CreateAnchorSet();
}

std::unique_ptr<TEditSubstitutionAnchorSet> TEditSubstitution::CreateAnchorSet() const
{
    return std::make_unique<TEditSubstitutionAnchorSet>();
}

// Empties the place and the anchor but leaves m_database alone.
void TEditSubstitution::Clear()
{
    m_anchor->Clear();
    m_matnr.clear();
    m_vari.clear();
    m_mver.clear();
    m_ver.clear();
    m_lfdnr.clear();
}

// Clear runs before the arguments are read, so they must not refer to this object's own fields. It
// also guarantees that the parts of the place not used by this kind stay empty; the other two load
// methods work the same way.
void TEditSubstitution::LoadForMaterial(
    TZubDbsBase &database, const QString &matnr, const QString &mver)
{
    Clear();
    m_matnr = matnr;
    m_mver = mver;
    m_database = &database;
    m_anchor->LoadMaterialSubstitution(database, matnr, mver);
}

void TEditSubstitution::LoadForAssemblyMaterial(TZubDbsBase &database, const QString &vari,
    const QString &ver, const QString &matnr, const QString &mver)
{
    Clear();
    m_vari = vari;
    m_ver = ver;
    m_matnr = matnr;
    m_mver = mver;
    m_database = &database;
    m_anchor->LoadAssemblyMaterialSubstitution(database, vari, ver, matnr, mver);
}

void TEditSubstitution::LoadForPosition(
    TZubDbsBase &database, const QString &vari, const QString &ver, const QString &lfdnr)
{
    Clear();
    m_vari = vari;
    m_ver = ver;
    m_lfdnr = lfdnr;
    m_database = &database;
    m_anchor->LoadPositionSubstitution(database, vari, ver, lfdnr);
}

TEditSubstitutionSet *TEditSubstitution::FindSet(
    const QString &nr, const QString &ver, bool forward) const
{
    // The anchor is in neither list, so it is compared first and is found whatever the direction.
    if (m_anchor->GetSetNr() == nr && m_anchor->GetSetVer() == ver)
        return m_anchor.get();
    return m_anchor->FindInDirection(nr, ver, forward);
}

// Returns the index of the item to select next, or -1 when nothing was removed. The found set is
// handed out in either case. The last item of a set is never removed, so a set keeps at least one.
int TEditSubstitution::RemoveItem(const QString &setNr, const QString &setVer, const QString &matnr,
    const QString &mver, const QString &lfdnr, bool forward, TEditSubstitutionSet **set)
{
    TEditSubstitutionSet *found = FindSet(setNr, setVer, forward);
    if (set)
        *set = found;
    if (!found || found->Items().Count() < 2)
        return -1;
    const int index = found->Items().IndexOfMaterial(matnr, mver, lfdnr);
    if (index < 0)
        return -1;
    found->Items().Delete(index);
    // With three items, removing index 0 returns 0, the item that moved up; removing index 2
    // returns 1, the new last one.
    return index < found->Items().Count() ? index : index - 1;
}

void TEditSubstitution::Save()
{
    if (!m_database)
        throw QKException(u"TEditSubstitution.Save: no database"_s);
    // The null pointer means that no error lines are collected for the caller.
    m_anchor->Save(*m_database, nullptr);
}

bool TEditSubstitution::IsValid() const
{
    // One filled part is enough to count as a place; whether the parts fit together is judged by
    // the anchor.
    const bool noPlace = m_matnr.isEmpty() && m_vari.isEmpty() && m_mver.isEmpty()
        && m_ver.isEmpty() && m_lfdnr.isEmpty();
    return m_anchor->IsValidAnchor() && !noPlace && m_database;
}

// The place is copied and the anchor keeps the other's set keys, so both objects describe the same
// stored sets. The database is only pointed to, not owned.
void TEditSubstitution::Assign(const TEditSubstitution &other)
{
    if (this == &other)
        return;
    m_database = other.m_database;
    m_matnr = other.m_matnr;
    m_vari = other.m_vari;
    m_mver = other.m_mver;
    m_ver = other.m_ver;
    m_lfdnr = other.m_lfdnr;
    m_anchor->AssignAnchor(*other.m_anchor);
}

// The place stays the same as in the other object, while the anchor and its sets are copied under
// new keys.
void TEditSubstitution::AssignAsNew(const TEditSubstitution &other)
{
    if (this == &other)
        return;
    m_database = other.m_database;
    m_matnr = other.m_matnr;
    m_vari = other.m_vari;
    m_mver = other.m_mver;
    m_ver = other.m_ver;
    m_lfdnr = other.m_lfdnr;
    m_anchor->AssignAnchorAsNew(*other.m_anchor);
}
