/*
 * Keeps a tree of substitution sets in memory and loads, copies, checks, inserts and deletes it. A
 * set owns its items, the link that leads to it and a list of child sets, and that list owns
 * further sets, so most work recurses from set to list and back. A set's key is repeated in its
 * link's destination, in its items and in the source of its children's links; the key setters keep
 * these copies equal. New sets draw their numbers from a generator that is handed down the tree.
 * Insert and Delete of a set leave its children out; InsertAll and DeleteAll of the list walk the
 * whole tree.
 */
#include "authoring/zub_substitution_sets.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_record_rules.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QLocale>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString StStNr = u"ST_ST_NR"_s;
const QString StVer = u"ST_VER"_s;
// Limit for one load, counted over the whole tree and not by depth. The starting set counts too,
// and a set reached by two paths counts twice.
constexpr int MaxSetLoads = 100;

} // namespace

// --- unique set numbers --------------------------------------------------------------------

QString MakeUniqueKeyValue(
    TZubDbsBase &database, const QString &table, const QString &field, const TSetNumberTable &taken)
{
    // Starts from up to 17 random digits, cut to the field length, and on a collision puts a
    // counter at the end until the value is free. The counter always goes onto the original base,
    // so attempts don't pile up: base 123 gives 1231, then 1232.
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    // Without usable field information a length of 24 is assumed; the cuts and the overflow check
    // below rely on a positive size.
    if (!database.GetFieldInfo(table, field, type, size, caseInsensitive, true) || size <= 0)
        size = 24;
    // random digits, written the same way whatever the user's locale
    QString text = QLocale::c().toString(QRandomGenerator::global()->generateDouble(), 'f', 17);
    if (text.startsWith(u"0."_s))
        text = text.mid(2);
    QString base;
    if (!database.TruncateToFieldLength(text, table, base, true, field))
        base = text.left(size);
    base = base.left(size);
    QString candidate = base;
    int attempt = 0;
    // A value is taken if any row of the table has it or if the table of numbers holds it with an
    // empty version. The second test covers sets that are not in the database yet; an entry with a
    // filled version does not block the number.
    const auto inUse = [&](const QString &value) {
        return database.RecordExists(table, { field }, { value })
            || taken.contains(std::pair { value, QString() });
    };
    while (inUse(candidate)) {
        ++attempt;
        const QString counter = QLocale::c().toString(attempt);
        // At least one character of the base must remain beside the counter. With size 3, attempts
        // 1 to 99 fit and attempt 100 raises, which also ends the loop when no free value turns
        // up.
        if (counter.size() >= size) {
            throw QKException(TranslateW(u"!!Feld zu klein:"_s) + u' ' + table + u'.' + field);
        }
        if (base.size() + counter.size() <= size) {
            candidate = base + counter;
        } else {
            // The base gives way to the counter when both don't fit. With size 3 and base 472,
            // attempt 1 gives 471 and attempt 12 gives 412.
            QString cut = base.left(size - counter.size());
            while (cut.endsWith(u' '))
                cut.chop(1);
            candidate = cut + counter;
        }
    }
    return candidate;
}

// --- set -------------------------------------------------------------------------------------

TEditSubstitutionSet::TEditSubstitutionSet()
    : TEditSubstitutionSet(TNewSetNumberGenerator())
{
}

TEditSubstitutionSet::TEditSubstitutionSet(TNewSetNumberGenerator generator)
    : m_items(std::make_unique<TEditSubstitutionSetItemList>())
    , m_children(std::make_unique<TEditSubstitutionSetList>())
    , m_link(std::make_unique<TEditSubstitutionChainLink>())
{
    // The body needs the child list to exist already, because SetGenerator passes the generator on
    // to it.
    SetTableName(SSet);
    SetGenerator(std::move(generator));
}

TEditSubstitutionSet::~TEditSubstitutionSet() = default;

void TEditSubstitutionSet::SetGenerator(TNewSetNumberGenerator generator)
{
    // The parameter is empty after the move, so the child list has to be given the member.
    m_generator = std::move(generator);
    m_children->SetGenerator(m_generator);
}

void TEditSubstitutionSet::Clear()
{
    // The generator is kept, so a cleared set can still draw numbers for new sets.
    TZubDatenSatz::Clear();
    m_items->Clear();
    m_children->Clear();
    m_link->Clear();
}

void TEditSubstitutionSet::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_link->InitNew(database);
}

bool TEditSubstitutionSet::IsInUse(TZubDbsBase &)
{
    return false;
}

bool TEditSubstitutionSet::IsValidKeyValue(const QString &field, const QString &value)
{
    // Only the set number must be filled. The version may be empty, as it is in sets created here.
    if (field.compare(StStNr, Qt::CaseInsensitive) == 0)
        return !value.trimmed().isEmpty();
    return true;
}

void TEditSubstitutionSet::UpdateReferences(TZubDbsBase &) { }

void TEditSubstitutionSet::DeleteReferences(TZubDbsBase &) { }

void TEditSubstitutionSet::GetDisplayValues(
    TZubDbsBase &, const TStuecklistenFelder &, QStringList &)
{
}

QString TEditSubstitutionSet::GetSetNr() const
{
    return m_record.ValueOrEmpty(StStNr);
}

QString TEditSubstitutionSet::GetSetVer() const
{
    return m_record.ValueOrEmpty(StVer);
}

void TEditSubstitutionSet::SetBestFlag(bool flag)
{
    SetFieldValue(SSet, u"ST_BESTFLAG"_s, flag ? u"1"_s : u"0"_s);
}

void TEditSubstitutionSet::SetSetNr(const QString &nr)
{
    // Changes the number together with its copies: the destination of the own link, the items and
    // the source of the direct children's links. Writing the record field alone would leave the
    // link pointing elsewhere, which IsValid rejects. The children's own numbers don't change.
    SetFieldValue(SSet, StStNr, nr);
    m_link->SetDestNr(nr);
    m_items->SetAllSetNr(nr);
    m_children->SetAllSourceNr(nr);
}

void TEditSubstitutionSet::SetSetVer(const QString &ver)
{
    SetFieldValue(SSet, StVer, ver);
    m_link->SetDestVer(ver);
    m_items->SetAllSetVer(ver);
    m_children->SetAllSourceVer(ver);
}

void TEditSubstitutionSet::SetKey(const QString &nr, const QString &ver)
{
    SetSetNr(nr);
    SetSetVer(ver);
}

void TEditSubstitutionSet::SetSource(const QString &nr, const QString &ver)
{
    // The source is the parent's key, while the destination is this set's own key and is written
    // by SetSetNr and SetSetVer.
    m_link->SetSourceNr(nr);
    m_link->SetSourceVer(ver);
}

QString TEditSubstitutionSet::NewSetNumber() const
{
    // Empty without a generator; IsValid refuses such a set.
    return m_generator ? m_generator() : QString();
}

void TEditSubstitutionSet::InitNewSet(
    TZubDbsBase &database, const QString &nr, const QString &ver, bool forward)
{
    // The record and the link are started first, and the key and direction are then written into
    // them.
    InitNew(database);
    SetSetNr(nr);
    SetSetVer(ver);
    SetForward(forward);
}

void TEditSubstitutionSet::AssignSet(TZubDbsBase *database, const TEditSubstitutionSet &other)
{
    if (this == &other)
        return;
    // A copy with the same keys, source and tree, standing for the same sets; AssignAsNew is the
    // variant that gives new numbers.
    TZubDatenSatz::Assign(database, other);
    SetGenerator(other.m_generator);
    m_link->AssignLink(database, *other.m_link);
    m_items->Assign(database, *other.m_items);
    m_children->Assign(database, *other.m_children);
}

void TEditSubstitutionSet::AssignAsNew(TZubDbsBase *database, const TEditSubstitutionSet &other,
    const QString &parentNr, const QString &parentVer)
{
    // Copies the tree under a new parent with fresh numbers and empty versions. If a set A with
    // child B is copied below P and the generator yields 17 and 18, the links become P to 17 and
    // 17 to 18.
    TZubDatenSatz::Assign(database, other);
    SetGenerator(other.m_generator);
    m_link->AssignLink(database, *other.m_link);
    // Must follow AssignLink, which brings along the link data of the copied set. The same holds
    // for the destination, which SetSetNr writes below.
    SetSource(parentNr, parentVer);
    m_children->Clear();
    m_items->Clear();
    // The number is drawn before the children are copied, because they need it as their source.
    SetSetNr(NewSetNumber());
    SetSetVer(QString());
    m_items->Assign(database, *other.m_items);
    // The items were copied from the other set, so they are given the new key afterwards.
    m_items->SetAllSetNr(GetSetNr());
    m_items->SetAllSetVer(GetSetVer());
    m_children->AssignAsNew(database, *other.m_children, GetSetNr(), GetSetVer());
}

void TEditSubstitutionSet::LoadFromDB(TZubDbsBase &database, const QString &nr, const QString &ver,
    bool forward, const TEditSubstitutionChainLink &link, TNewSetNumberGenerator generator)
{
    // Each call starts its own count; the recursion below shares it by reference.
    int counter = 0;
    LoadFromDBCounted(database, nr, ver, forward, link, std::move(generator), counter);
}

void TEditSubstitutionSet::LoadFromDBCounted(TZubDbsBase &database, const QString &nr,
    const QString &ver, bool forward, const TEditSubstitutionChainLink &link,
    TNewSetNumberGenerator generator, int &counter)
{
    // The link passed in must not be this set's own link, since Clear would empty it before it is
    // copied. If loading raises, the former content is already gone.
    Clear();
    SetGenerator(generator);
    // A link may name a set that has no row. This raises instead of building a tree with an empty
    // set in it.
    if (!database.RecordExists(SSet, { StStNr, StVer }, { nr, ver })) {
        throw QKException(
            u"TEditSubstitutionSet.LoadFromDB: corrupt supercession chain. Setnr/SetVer = "_s + nr
            + u'/' + ver);
    }
    LoadByKeyValues(database, { nr, ver });
    m_link->AssignLink(&database, link);
    // Recursion step: the child list reads the links leaving this set and loads each destination
    // through this method again.
    m_children->LoadSuccessorsCounted(database, nr, ver, forward, generator, counter);
    m_items->LoadFromDB(database, nr, ver);
}

TEditSubstitutionSetItem *TEditSubstitutionSet::InsertMaterial(TZubDbsBase &database, int position,
    const TZubRecord &materialRecord, const TEditSubstSetItemAdditionalDataList *additionalData)
{
    return m_items->InsertMaterial(
        database, position, materialRecord, GetSetNr(), GetSetVer(), additionalData);
}

TEditSubstitutionSetItem *TEditSubstitutionSet::InsertFromRecords(int position,
    const TZubRecords &records, TZubDbsBase &database,
    const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists)
{
    return m_items->InsertFromRecords(
        position, records, database, GetSetNr(), GetSetVer(), additionalDataLists);
}

void TEditSubstitutionSet::AddChildSet(std::unique_ptr<TEditSubstitutionSet> set, bool forward)
{
    // On a different direction the set is not added and is destroyed on return, so pointers to it
    // or its items must not be used afterwards.
    if (forward != IsForward())
        return;
    set->SetSource(GetSetNr(), GetSetVer());
    m_children->Add(std::move(set));
}

std::unique_ptr<TEditSubstitutionSet> TEditSubstitutionSet::NewChildSetFromRecords(
    TZubDbsBase &database, bool forward, const TZubRecords &records,
    TEditSubstitutionSetItem **firstItem,
    const std::vector<const TEditSubstSetItemAdditionalDataList *> *additionalDataLists)
{
    // The new set is only prepared: it is linked to this one as its source but is not yet in the
    // child list or the database. The caller owns it and can pass it to AddChildSet.
    auto set = std::make_unique<TEditSubstitutionSet>(m_generator);
    set->InitNewSet(database, NewSetNumber(), QString(), forward);
    TEditSubstitutionSetItem *item
        = set->InsertFromRecords(1, records, database, additionalDataLists);
    // The item belongs to the returned set and lives no longer than that set does.
    if (firstItem)
        *firstItem = item;
    set->Items().Renumber();
    set->Link().InitLink(
        database, GetSetNr(), GetSetVer(), set->GetSetNr(), QString(), forward, nullptr);
    return set;
}

std::unique_ptr<TEditSubstitutionSet> TEditSubstitutionSet::NewChildSetFromItem(
    TZubDbsBase &database, bool forward, const TEditSubstitutionSetItem &item)
{
    auto set = std::make_unique<TEditSubstitutionSet>(m_generator);
    set->InitNewSet(database, NewSetNumber(), QString(), forward);
    auto copy = std::make_unique<TEditSubstitutionSetItem>();
    copy->AssignItem(&database, item);
    // The copied value belongs to the order of the item's former set; Renumber below orders the
    // item within the new one.
    copy->SetLfdNr(QString());
    set->Items().AddItem(std::move(copy));
    set->Items().SetAllSetNr(set->GetSetNr());
    set->Items().SetAllSetVer(QString());
    set->Items().Renumber();
    set->Link().InitLink(
        database, GetSetNr(), GetSetVer(), set->GetSetNr(), QString(), forward, nullptr);
    return set;
}

void TEditSubstitutionSet::CollectSetNumbers(TSetNumberTable &table) const
{
    // Adds the keys of this set and everything below it, each key once. Such a table can serve
    // MakeUniqueKeyValue as its list of taken numbers.
    const std::pair key { GetSetNr(), GetSetVer() };
    if (!table.contains(key))
        table.append(key);
    for (int i = 0; i < m_children->Count(); ++i)
        m_children->Items(i)->CollectSetNumbers(table);
}

bool TEditSubstitutionSet::IsValid() const
{
    if (!m_generator)
        return false;
    // One filled part is enough here; only a key with both parts empty is refused.
    if (GetSetNr().isEmpty() && GetSetVer().isEmpty())
        return false;
    // A link record without fields was never started and could not lead to this set.
    if (m_link->GetRecord().FieldCount() == 0)
        return false;
    if (m_link->GetDestNr() != GetSetNr() || m_link->GetDestVer() != GetSetVer())
        return false;
    // Only the direction of the direct children is compared; their own keys and links are not
    // checked.
    for (int i = 0; i < m_children->Count(); ++i) {
        if (m_children->Items(i)->IsForward() != IsForward())
            return false;
    }
    return true;
}

void TEditSubstitutionSet::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    // Link, items and set row are written in one transaction. The children are not included.
    InTransaction(database, [&] {
        m_link->Insert(database, errorLines);
        m_items->InsertAll(database, errorLines);
        TZubDatenSatz::Insert(database, errorLines);
    });
}

void TEditSubstitutionSet::Delete(TZubDbsBase &database)
{
    InTransaction(database, [&] {
        m_link->Delete(database);
        m_items->DeleteAll(database);
        TZubDatenSatz::Delete(database);
    });
}

// --- set list --------------------------------------------------------------------------------

TEditSubstitutionSetList::TEditSubstitutionSetList(TNewSetNumberGenerator generator)
    : m_generator(std::move(generator))
{
}

TEditSubstitutionSetList::~TEditSubstitutionSetList() = default;

TEditSubstitutionSet *TEditSubstitutionSetList::Add(std::unique_ptr<TEditSubstitutionSet> set)
{
    // Marks the link as new before the renumbering, which reads this flag through the link list.
    // The returned pointer stays valid when the list grows, because the sets are held by pointer.
    set->Link().NewFlag = true;
    m_items.push_back(std::move(set));
    RenumberLinks();
    return m_items.back().get();
}

void TEditSubstitutionSetList::RenumberLinks()
{
    // The list must not own the links, as they belong to the sets and have to outlive it. Their
    // order in m_items decides the sort order.
    TEditSubstitutionChainLinkList links(false);
    for (const auto &set : m_items) {
        // a link that was never started has no sort field to write
        if (set->Link().GetRecord().HasField(u"SC_ST_DEST_SORT"_s))
            links.AddBorrowed(&set->Link());
    }
    links.Renumber();
}

void TEditSubstitutionSetList::Assign(TZubDbsBase *database, const TEditSubstitutionSetList &other)
{
    if (this == &other)
        return;
    m_items.clear();
    for (const auto &set : other.m_items) {
        // The copied links keep their sort texts, as nothing is renumbered here. The list's own
        // generator is left as it is.
        auto copy = std::make_unique<TEditSubstitutionSet>(other.m_generator);
        copy->AssignSet(database, *set);
        m_items.push_back(std::move(copy));
    }
}

void TEditSubstitutionSetList::AssignAsNew(TZubDbsBase *database,
    const TEditSubstitutionSetList &other, const QString &parentNr, const QString &parentVer)
{
    if (this == &other)
        return;
    m_items.clear();
    for (const auto &set : other.m_items) {
        auto copy = std::make_unique<TEditSubstitutionSet>(other.m_generator);
        copy->AssignAsNew(database, *set, parentNr, parentVer);
        m_items.push_back(std::move(copy));
    }
}

void TEditSubstitutionSetList::LoadSuccessors(TZubDbsBase &database, const QString &nr,
    const QString &ver, bool forward, TNewSetNumberGenerator generator)
{
    int counter = 0;
    LoadSuccessorsCounted(database, nr, ver, forward, std::move(generator), counter);
}

void TEditSubstitutionSetList::LoadSuccessorsCounted(TZubDbsBase &database, const QString &nr,
    const QString &ver, bool forward, TNewSetNumberGenerator generator, int &counter)
{
    // Counts one load per set whose links are followed. In a cycle from A to B and back to A the
    // count runs 1, 2, 3 and so on, and raises at 101.
    ++counter;
    if (counter > MaxSetLoads)
        throw QKException(TranslateW(u"!!Fehlerhafte Substitutionsdaten. (Rekursion)"_s));
    TEditSubstitutionChainLinkList links;
    links.LoadSuccessors(database, nr, ver, forward);
    LoadFromLinks(database, links, forward, std::move(generator), counter);
}

void TEditSubstitutionSetList::LoadFromLinks(TZubDbsBase &database,
    const TEditSubstitutionChainLinkList &links, bool forward, TNewSetNumberGenerator generator,
    int &counter)
{
    // Replaces the present content. If a set further down raises, the list keeps only the sets
    // finished before it.
    m_items.clear();
    for (int i = 0; i < links.Count(); ++i) {
        const TEditSubstitutionChainLink &link = *links.Items(i);
        auto set = std::make_unique<TEditSubstitutionSet>(generator);
        // The generator is copied on each pass, not moved, because the next link needs it again.
        set->LoadFromDBCounted(
            database, link.GetDestNr(), link.GetDestVer(), forward, link, generator, counter);
        Add(std::move(set));
    }
}

void TEditSubstitutionSetList::AddPlaceSets(TZubDbsBase &database, const QString &anchorNr,
    const QString &anchorVer, const QString &vari, const QString &ver, const QString &lfdnr,
    const QString &matnr, const QString &mver, bool forward, TNewSetNumberGenerator generator)
{
    // Appends to the sets already present, unlike LoadFromLinks. Each place link starts a load
    // with its own count, so the limit applies to each tree and not to their sum.
    TEditSubstitutionChainLinkList links;
    links.LoadPlaceLinks(database, anchorNr, anchorVer, vari, ver, lfdnr, matnr, mver, forward);
    for (int i = 0; i < links.Count(); ++i) {
        const TEditSubstitutionChainLink &link = *links.Items(i);
        auto set = std::make_unique<TEditSubstitutionSet>(generator);
        set->LoadFromDB(database, link.GetDestNr(), link.GetDestVer(), forward, link, generator);
        // Bypasses Add, so the links are not marked as new here and are renumbered once, after the
        // loop.
        m_items.push_back(std::move(set));
    }
    RenumberLinks();
}

bool TEditSubstitutionSetList::IsValid() const
{
    if (m_items.empty())
        return true;
    // The first set fixes the direction for the list; an empty list has none and is valid.
    const bool forward = m_items.front()->IsForward();
    for (const auto &set : m_items) {
        if (set->IsForward() != forward || !set->IsValid())
            return false;
    }
    return true;
}

void TEditSubstitutionSetList::InsertAll(TZubDbsBase &database, QStringList *errors)
{
    for (const auto &set : m_items) {
        // Parents are written before their subtrees, one set at a time, each in the transaction of
        // its own Insert.
        set->Insert(database, errors);
        set->Children().InsertAll(database, errors);
    }
}

void TEditSubstitutionSetList::DeleteAll(TZubDbsBase &database)
{
    // Runs from the last set to the first, each one before its children. The sets themselves stay
    // in the list; only their deletion from the database is requested.
    for (int i = Count() - 1; i >= 0; --i) {
        Items(i)->Delete(database);
        Items(i)->Children().DeleteAll(database);
    }
}

TEditSubstitutionSet *TEditSubstitutionSetList::FindSet(const QString &nr, const QString &ver) const
{
    // Searches depth first, a set's whole subtree before its next sibling, and returns the first
    // match. The set found remains owned by its list.
    for (const auto &set : m_items) {
        if (set->GetSetNr() == nr && set->GetSetVer() == ver)
            return set.get();
        if (TEditSubstitutionSet *found = set->Children().FindSet(nr, ver))
            return found;
    }
    return nullptr;
}

void TEditSubstitutionSetList::SetAllSourceNr(const QString &nr)
{
    // Only the sets of this list are changed; deeper sets have their own parent's key as source.
    for (const auto &set : m_items)
        set->Link().SetSourceNr(nr);
}

void TEditSubstitutionSetList::SetAllSourceVer(const QString &ver)
{
    for (const auto &set : m_items)
        set->Link().SetSourceVer(ver);
}
