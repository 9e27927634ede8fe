/*
 * Holds one assembly of the catalogue as head data, parts list and drawings, and finds the
 * assemblies around it: children, parents and other versions. Loading resets all three parts,
 * reads the head data by number and version and points the other two at the same key. From then on
 * a key change in the head data is passed on through a callback, which keeps the three together.
 * The searches build a separate node for each hit and hand it to a list that owns it.
 */
#include "authoring/zub_katalog_knoten.h"

#include "model/zub_catalogue_names.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

std::unique_ptr<TKatalogKnoten> LoadNode(
    TZubDbsBase &database, const QString &number, const QString &version)
{
    auto node = std::make_unique<TKatalogKnoten>();
    // The empty language leaves the node with the catalogue's own, which Initialise sets.
    node->LoadFromDB(database, number, QString(), version);
    return node;
}

} // namespace

TKatalogKnoten::TKatalogKnoten()
    : m_language(u"undefined"_s)
    , m_headData(std::make_unique<TKnotenDaten>())
    , m_sheets(std::make_unique<TKnotenZeichnungen>())
    , m_partsList(std::make_unique<TStueckliste>())
{
}

TKatalogKnoten::~TKatalogKnoten() = default;

void TKatalogKnoten::ConnectHeadData()
{
    // The callback captures this node's address. It is set again after each step that refills the
    // head data, so it leads to this node whatever that step did to it.
    m_headData->OnKeyFieldChange
        = [this](TZubDatenSatz *sender, const QString &table, const QString &newValue,
              const QString &oldValue,
              const QString &field) { KeyChanged(sender, table, newValue, oldValue, field); };
}

void TKatalogKnoten::Clear()
{
    m_database = nullptr;
    m_headData->Clear();
    m_partsList->Clear();
    m_sheets->Clear();
    m_errors.Clear();
}

void TKatalogKnoten::Assign(TZubDbsBase *database, const TKatalogKnoten &other)
{
    if (this == &other)
        return;
    m_language = other.m_language;
    m_headData->Assign(database, *other.m_headData);
    ConnectHeadData();
    m_sheets->Assign(*other.m_sheets);
    m_partsList->Assign(*other.m_partsList);
    // Without a given database the node goes on with the one of its source. Errors are not taken
    // over; the node's own are emptied.
    m_database = database ? database : other.m_database;
    m_errors.Clear();
}

void TKatalogKnoten::Initialise(TZubDbsBase &database)
{
    Clear();
    m_sheets->Reset(&database);
    m_headData->InitNew(database);
    ConnectHeadData();
    m_partsList->Reset(&database);
    // Has to follow Clear, which resets the pointer to null.
    m_database = &database;
    m_language = database.GetConfig().GetDataBaseSprache();
}

void TKatalogKnoten::LoadFromDB(
    TZubDbsBase &database, const QString &number, const QString &language, const QString &version)
{
    Initialise(database);
    // Comes after Initialise, which would overwrite the given language with the catalogue's.
    if (!language.isEmpty())
        m_language = language;
    m_headData->LoadByKeyValues(database, { number, version });
    ConnectHeadData();
    m_partsList->SetAssembly(database, number, version);
    m_sheets->SetAssembly(database, number, version);
}

bool TKatalogKnoten::IsValid()
{
    // Stops at the first failure, so the parts list and drawings are asked only when the head data
    // is valid. A node without a database is invalid.
    return m_headData && m_database && m_headData->IsValid() && m_partsList->IsValid()
        && m_sheets->IsValid();
}

bool TKatalogKnoten::IsRoot() const
{
    return m_headData->IsRoot();
}

bool TKatalogKnoten::IsPlaceholder() const
{
    return m_headData->IsPlaceholder();
}

QString TKatalogKnoten::GetVari() const
{
    // Placeholder and root have fixed numbers, $$ and 0, and GetVer gives both an empty version.
    // ParentAssemblies knows the root by the same pair.
    if (IsPlaceholder())
        return u"$$"_s;
    if (IsRoot())
        return u"0"_s;
    return m_headData->GetKVari();
}

QString TKatalogKnoten::GetVer() const
{
    if (IsPlaceholder() || IsRoot())
        return QString();
    return m_headData->GetKVer();
}

void TKatalogKnoten::KeyChanged(TZubDatenSatz *sender, const QString &table,
    const QString &newValue, const QString &oldValue, const QString &field)
{
    Q_UNUSED(sender);
    // Changes in other tables and assignments of the same value are not passed on.
    if (table != Katalog || newValue == oldValue)
        return;
    if (field.compare(KVari, Qt::CaseInsensitive) == 0) {
        m_partsList->SetKVari(newValue);
        m_sheets->SetKVari(newValue);
    } else if (field.compare(KVer, Qt::CaseInsensitive) == 0) {
        m_partsList->SetKVer(newValue);
        m_sheets->SetKVer(newValue);
    }
}

void TKatalogKnoten::ChildAssemblies(TKatalogKnotenList &list, bool unique)
{
    list.Clear();
    if (!m_database)
        return;
    for (int i = 0; i < m_partsList->Count(); ++i) {
        const TStueckListenEntry *entry = m_partsList->GetEntry(i);
        if (!entry->IsAssemblyRow())
            continue;
        // In a parts-list row KSach and KSver name the child, while KVari and KVer name the
        // assembly that contains it. A child used at two positions is loaded twice, and with
        // unique set the second node is dropped.
        auto node = LoadNode(*m_database, entry->GetKSach(), entry->GetKSver());
        if (unique)
            list.AddUnique(std::move(node));
        else
            list.Add(std::move(node));
    }
}

void TKatalogKnoten::OtherVersions(TZubDbsBase &database, TKatalogKnotenList &list,
    const QString &excludedNumber, const QString &excludedVersion)
{
    if (IsRoot())
        return;
    const QString number = GetVari();
    TZubRecords rows;
    // Finds the rows in which the number names itself, across its versions. Hits are appended;
    // unlike ChildAssemblies, this does not empty the list first.
    database.ReadRecords(rows, Katalog, { number, number }, { KVari, KSach });
    for (int i = rows.Count() - 1; i >= 0; --i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString vari = row.ValueOrEmpty(KVari);
        const QString ver = row.ValueOrEmpty(KVer);
        // Only a row whose two versions also agree is the head of a version. With KVer 1 and KSver
        // 2, version 1 merely lists version 2 as a part, and the row is skipped.
        if (vari != row.ValueOrEmpty(KSach) || ver != row.ValueOrEmpty(KSver))
            continue;
        if (vari == excludedNumber && ver == excludedVersion)
            continue;
        list.Add(LoadNode(database, vari, ver));
    }
}

void TKatalogKnoten::ParentAssemblies(TZubDbsBase &database, TKatalogKnotenList &list,
    const QString &excludedNumber, const QString &excludedVersion)
{
    // Searches by the key as loaded, not as edited, because the parents' stored rows still name
    // the old key after an unsaved change.
    const QStringList &loaded = m_headData->KeyValuesAtLoad();
    const QString number = loaded.value(0);
    const QString version = loaded.value(1);
    if (number == u"0"_s && version.isEmpty())
        return;
    // With both values empty nothing is excluded, not even an entry whose own number and version
    // are empty.
    const bool exclude = !excludedNumber.isEmpty() || !excludedVersion.isEmpty();
    TZubRecords rows;
    database.ReadRecords(rows, Katalog, { number, version }, { KSach, KSver });
    for (int i = 0; i < rows.Count(); ++i) {
        TStueckListenEntry entry;
        entry.LoadFromRecord(database, *rows.GetRecord(i), true);
        // Head records are passed over, as they describe an assembly itself and not its use in a
        // parent.
        if (TZubDbs::IsModuleHeadRecord(entry.GetRecord()))
            continue;
        if (exclude && entry.GetKVari() == excludedNumber && entry.GetKVer() == excludedVersion)
            continue;
        // Added without a check for duplicates: a parent that uses the assembly at three positions
        // appears three times.
        list.Add(LoadNode(database, entry.GetKVari(), entry.GetKVer()));
    }
}

void TKatalogKnoten::ParentAssembliesExcept(
    TZubDbsBase &database, TKatalogKnotenList &list, const TKatalogKnoten *excludedNode)
{
    if (excludedNode)
        ParentAssemblies(database, list, excludedNode->GetVari(), excludedNode->GetVer());
    else
        ParentAssemblies(database, list, QString(), QString());
}

// --- list ------------------------------------------------------------------------------------

TKatalogKnoten *TKatalogKnotenList::Add(std::unique_ptr<TKatalogKnoten> node)
{
    m_items.push_back(std::move(node));
    return m_items.back().get();
}

int TKatalogKnotenList::AddUnique(std::unique_ptr<TKatalogKnoten> node)
{
    // A duplicate is destroyed on return, so a raw pointer to the node must not be used after -1.
    if (IndexOf(*node) >= 0)
        return -1;
    m_items.push_back(std::move(node));
    return Count() - 1;
}

int TKatalogKnotenList::IndexOfKey(const QString &number, const QString &version) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items.at(size_t(i))->GetVari() == number
            && m_items.at(size_t(i))->GetVer() == version)
            return i;
    }
    return -1;
}

int TKatalogKnotenList::IndexOf(const TKatalogKnoten &node) const
{
    // The comparison uses the fixed keys too, so placeholders all match one another and AddUnique
    // keeps only the first.
    return IndexOfKey(node.GetVari(), node.GetVer());
}

void TKatalogKnotenList::CopyFrom(TZubDbsBase *database, const TKatalogKnotenList &other)
{
    // Emptying the items would otherwise destroy the source of the copy.
    if (this == &other)
        return;
    m_items.clear();
    for (const auto &node : other.m_items) {
        auto copy = std::make_unique<TKatalogKnoten>();
        // With a null database each copy takes that of its own source node.
        copy->Assign(database, *node);
        m_items.push_back(std::move(copy));
    }
}
