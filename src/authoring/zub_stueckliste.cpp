#include "authoring/zub_stueckliste.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_knoten_daten.h"
#include "authoring/zub_record_rules.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString KSeqnr = u"K_SEQNR"_s;

int ToInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(u"'%1' is not a valid integer value"_s.arg(text));
    return value;
}

} // namespace

// --- additional data -------------------------------------------------------------------

TPartListEntryAdditionalDataRegistry &TPartListEntryAdditionalDataRegistry::Instance()
{
    static TPartListEntryAdditionalDataRegistry registry;
    return registry;
}

void TPartListEntryAdditionalDataRegistry::Register(
    int identifier, TPartListEntryAdditionalDataClass dataClass)
{
    m_classes.push_back(std::move(dataClass));
    m_identifiers.push_back(identifier);
}

void TPartListEntryAdditionalDataRegistry::Clear()
{
    m_classes.clear();
    m_identifiers.clear();
}

const TPartListEntryAdditionalDataClass *TPartListEntryAdditionalDataRegistry::GetClass(
    int index) const
{
    return index >= 0 && index < Count() ? &m_classes.at(size_t(index)) : nullptr;
}

int TPartListEntryAdditionalDataRegistry::GetIdentifier(int index) const
{
    return index >= 0 && index < Count() ? m_identifiers.at(size_t(index)) : -1;
}

void TPartListEntryAdditionalDataList::SetEntry(TStueckListenEntry *entry)
{
    m_entry = entry;
    for (const auto &item : m_items)
        item->SetEntry(entry);
}

void TPartListEntryAdditionalDataList::CreateFromRegistry(TStueckListenEntry *entry)
{
    m_items.clear();
    m_entry = entry;
    const auto &registry = TPartListEntryAdditionalDataRegistry::Instance();
    for (int i = 0; i < registry.Count(); ++i) {
        auto item = registry.GetClass(i)->Create();
        item->SetIdentifier(registry.GetIdentifier(i));
        item->SetEntry(entry);
        m_items.push_back(std::move(item));
    }
}

void TPartListEntryAdditionalDataList::CopyFrom(const TPartListEntryAdditionalDataList &other)
{
    if (this == &other)
        return;
    m_items.clear();
    for (const auto &item : other.m_items) {
        auto copy = item->Clone();
        copy->SetEntry(m_entry);
        m_items.push_back(std::move(copy));
    }
}

bool TPartListEntryAdditionalDataList::IsEqual(const TPartListEntryAdditionalDataList &other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (!GetItem(i)->IsEqual(*other.GetItem(i)))
            return false;
    }
    return true;
}

void TPartListEntryAdditionalDataList::Add(const TPartListEntryAdditionalDataAbstract &item)
{
    for (const auto &existing : m_items) {
        if (existing->AcceptsMergeOf(item)) {
            existing->AssignFrom(item);
            existing->SetEntry(m_entry);
            return;
        }
    }
    auto copy = item.Clone();
    copy->SetEntry(m_entry);
    m_items.push_back(std::move(copy));
}

void TPartListEntryAdditionalDataList::RouteMenuItem(
    const QString &menuItem, const QVariant &argument)
{
    const auto &registry = TPartListEntryAdditionalDataRegistry::Instance();
    for (int i = 0; i < Count(); ++i) {
        const auto *dataClass = registry.GetClass(i);
        if (dataClass && dataClass->HandlesMenuItemNamed
            && dataClass->HandlesMenuItemNamed(menuItem))
            GetItem(i)->HandleMenuItem(menuItem, argument);
    }
}

void TPartListEntryAdditionalDataList::RouteDispatch(
    const QVariant &first, const QVariant &second, const QVariant &third)
{
    const auto &registry = TPartListEntryAdditionalDataRegistry::Instance();
    for (int i = 0; i < Count(); ++i) {
        const auto *dataClass = registry.GetClass(i);
        if (dataClass && dataClass->HandlesDispatch && dataClass->HandlesDispatch(first)) {
            GetItem(i)->Dispatch(first, second, third);
            return;
        }
    }
}

// --- entry -----------------------------------------------------------------------------

TStueckListenEntry::TStueckListenEntry()
{
    m_additionalData.CreateFromRegistry(this);
}

void TStueckListenEntry::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_material->InitNew(database);
    m_level.clear();
    NumbersFlag = UsesSequenceNumbers(database);
}

void TStueckListenEntry::LoadFromRecord(
    TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    TZubDatenSatz::LoadFromRecord(database, record, remember);
    NumbersFlag = UsesSequenceNumbers(database);
    LoadDependents(database);
}

void TStueckListenEntry::LoadDependents(TZubDbsBase &database)
{
    m_material->LoadByKey(
        database, { m_record.ValueOrEmpty(u"K_MATNR"_s), m_record.ValueOrEmpty(u"K_MVER"_s) });
    if (IsAssemblyRow()) {
        TKnotenDaten head;
        head.LoadByKey(database, { GetKSach(), GetKSver() });
        m_level = head.GetEbene();
    } else {
        m_level.clear();
    }
    m_additionalData.Load(database);
}

void TStueckListenEntry::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    TZubDatenSatz::Insert(database, errorLines);
    m_additionalData.Save(database);
}

void TStueckListenEntry::Delete(TZubDbsBase &database)
{
    InTransaction(database, [&] { TZubDatenSatz::Delete(database); });
}

void TStueckListenEntry::UpdateReferences(TZubDbsBase &)
{
    // no row refers to a parts-list row by its key
}

void TStueckListenEntry::DeleteReferences(TZubDbsBase &) { }

bool TStueckListenEntry::IsInUse(TZubDbsBase &database)
{
    return database.RecordExists(u"DOKULINK"_s,
        { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s },
        { GetKVari(), GetKVer(), m_material->GetMatNr(), m_material->GetMatVer() });
}

bool TStueckListenEntry::IsValidKeyValue(const QString &field, const QString &value)
{
    if (field.isEmpty())
        return false;
    if (field.compare(u"K_VARI"_s, Qt::CaseInsensitive) == 0)
        return !value.trimmed().isEmpty();
    return true;
}

bool TStueckListenEntry::IsEqualForTables(const TZubDatenSatz &other) const
{
    const auto *entry = dynamic_cast<const TStueckListenEntry *>(&other);
    return entry && SameRowAs(other) && m_material->IsEqual(*entry->m_material)
        && m_additionalData.IsEqual(entry->m_additionalData);
}

bool TStueckListenEntry::HasSameValues(const TZubDatenSatz &other) const
{
    const auto *entry = dynamic_cast<const TStueckListenEntry *>(&other);
    return entry && m_record.SameValues(entry->m_record, nullptr, true)
        && m_material->GetRecord().SameValues(entry->m_material->GetRecord(), nullptr, true)
        && m_texts.IsEqual(entry->m_texts, true);
}

void TStueckListenEntry::CopyFrom(TZubDbsBase *database, const TStueckListenEntry &other)
{
    if (this == &other)
        return;
    TZubDatenSatz::Assign(database, other);
    m_material->Assign(database, *other.m_material);
    m_level = other.m_level;
    NewFlag = other.NewFlag;
    RenumberFlag = other.RenumberFlag;
    NumbersFlag = other.NumbersFlag;
    m_additionalData.SetEntry(this);
    m_additionalData.CopyFrom(other.m_additionalData);
}

double TStueckListenEntry::GetQuantity() const
{
    const QString quantity = m_record.ValueOrEmpty(u"K_MENGE"_s);
    if (!IsNumberChars(quantity))
        return -1;
    double value = 0;
    return TryStrToFloatDot(quantity, value) ? value : -1;
}

QString TStueckListenEntry::GetKVari() const
{
    return m_record.ValueOrEmpty(u"K_VARI"_s);
}

QString TStueckListenEntry::GetKVer() const
{
    return m_record.ValueOrEmpty(u"K_VER"_s);
}

QString TStueckListenEntry::GetKSach() const
{
    return m_record.ValueOrEmpty(u"K_SACH"_s);
}

QString TStueckListenEntry::GetKSver() const
{
    return m_record.ValueOrEmpty(u"K_SVER"_s);
}

QString TStueckListenEntry::GetLfdNr() const
{
    return m_record.ValueOrEmpty(KLfdnr);
}

void TStueckListenEntry::SetKVari(const QString &value)
{
    SetFieldValue(Katalog, u"K_VARI"_s, value);
    // the texts keep a copy of the row's key
    m_texts.SetFieldValue(Katalog, u"K_VARI"_s, value);
}

void TStueckListenEntry::SetKVer(const QString &value)
{
    SetFieldValue(Katalog, u"K_VER"_s, value);
}

void TStueckListenEntry::SetLfdNr(const QString &value)
{
    SetFieldValue(Katalog, KLfdnr, value);
}

bool TStueckListenEntry::IsAssemblyRow() const
{
    return m_record.ValueOrEmpty(u"K_ART"_s).isEmpty();
}

int TStueckListenEntry::GetSeqNr() const
{
    if (!NumbersFlag)
        return -2;
    return ToInteger(m_record.ValueOrEmpty(KSeqnr));
}

void TStueckListenEntry::SetSeqNr(int number)
{
    if (NumbersFlag)
        m_record.SetValue(KSeqnr, QString::number(number));
}

bool TStueckListenEntry::IsValid() const
{
    if (!HasKeyDefinition())
        return false;
    const QString lfdnr = GetLfdNr();
    if (IsIntegerText(lfdnr) && lfdnr.toInt() == 0)
        return false;
    if (NumbersFlag && !m_record.HasField(KSeqnr))
        return false;
    return m_additionalData.Entry() == nullptr || m_additionalData.Entry() == this;
}

bool TStueckListenEntry::MatchesExceptIgnored(
    TZubDbsBase &database, const TStueckListenEntry &other, QStringList ignoredFields) const
{
    ignoredFields.sort(Qt::CaseInsensitive);
    const auto ignored = [&](const QString &name) {
        return std::binary_search(ignoredFields.cbegin(), ignoredFields.cend(), name,
            [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
    };
    const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription &dictionary = *ref->GetDescription();
    const TZubDataBaseTable *table = dictionary.FindTable(Katalog);
    for (int i = 0; i < m_record.FieldCount(); ++i) {
        const TZubField *field = m_record.GetField(i);
        const QString name = field->Name();
        if (!other.m_record.HasField(name))
            return false;
        if (field->Value() == other.m_record.Value(name))
            continue;
        if (ignored(name) || !table || !table->FindField(name)
            || dictionary.IsMultiLanguage(Katalog, name) || name == u"T_STAMP"_s)
            continue;
        return false;
    }
    return m_texts.IsEqual(other.m_texts, true);
}

// --- entry list ------------------------------------------------------------------------

TStueckListenEntry *TStueckListenEntryList::GetItem(int index) const
{
    return static_cast<TStueckListenEntry *>(TZubDatenSatzListMitReihenfolge::GetItem(index));
}

TStueckListenEntry *TStueckListenEntryList::Add(std::unique_ptr<TStueckListenEntry> entry)
{
    return static_cast<TStueckListenEntry *>(TZubDatenSatzListMitReihenfolge::Add(std::move(entry)));
}

QString TStueckListenEntryList::GetSortText(int index) const
{
    return GetItem(index)->GetLfdNr();
}

int TStueckListenEntryList::GetSortNumber(int index) const
{
    const TStueckListenEntry *entry = GetItem(index);
    if (!entry->NumbersFlag)
        return OrderKeyRenumber;
    return ToInteger(entry->GetRecord().ValueOrEmpty(KSeqnr));
}

void TStueckListenEntryList::SetSortText(int index, const QString &text)
{
    GetItem(index)->SetLfdNr(text);
}

void TStueckListenEntryList::SetSortNumber(int index, int number)
{
    GetItem(index)->SetSeqNr(number);
}

bool TStueckListenEntryList::IsNewEntry(int index) const
{
    return GetItem(index)->NewFlag;
}

bool TStueckListenEntryList::IsRenumberEntry(int index) const
{
    return GetItem(index)->RenumberFlag;
}

void TStueckListenEntryList::SetNewEntry(int index, bool flag)
{
    GetItem(index)->NewFlag = flag;
}

void TStueckListenEntryList::SetRenumberEntry(int index, bool flag)
{
    GetItem(index)->RenumberFlag = flag;
}

void TStueckListenEntryList::CopyFrom(TZubDbsBase *database, const TStueckListenEntryList &other)
{
    if (this == &other)
        return;
    Clear();
    for (int i = 0; i < other.Count(); ++i) {
        auto copy = std::make_unique<TStueckListenEntry>();
        copy->CopyFrom(database, *other.GetItem(i));
        Add(std::move(copy));
    }
}

// --- parts list ------------------------------------------------------------------------

TStueckliste::TStueckliste() = default;

void TStueckliste::Clear()
{
    m_kVari.clear();
    m_kVer.clear();
    m_headLfdNr.clear();
    m_entries.Clear();
    m_storedEntries.Clear();
    m_modified = false;
    m_loaded = true;
    m_errors.Clear();
}

void TStueckliste::Reset(TZubDbsBase *database)
{
    Clear();
    m_database = database;
}

void TStueckliste::SetAssembly(TZubDbsBase &database, const QString &number, const QString &version)
{
    Clear();
    m_database = &database;
    m_kVari = number;
    m_kVer = version;
    m_loaded = false;
    m_callerFlag = false;
    quint8 type = 0;
    int size = -1;
    bool caseInsensitive = false;
    m_lfdNrSize = database.GetFieldInfo(Katalog, KLfdnr, type, size, caseInsensitive, true)
        ? size
        : -1;
}

void TStueckliste::EnsureLoaded()
{
    if (!m_loaded)
        Load();
}

int TStueckliste::Count()
{
    EnsureLoaded();
    return m_entries.Count();
}

TStueckListenEntry *TStueckliste::GetEntry(int index)
{
    EnsureLoaded();
    return m_entries.GetItem(index);
}

void TStueckliste::Load()
{
    if (!m_database)
        throw QKException(u"TStueckliste.Load: no database"_s);
    TZubDbsBase &database = *m_database;
    TZubRecords rows;
    database.ReadRecords(rows, Katalog, { m_kVari, m_kVer }, { u"K_VARI"_s, u"K_VER"_s });
    if (UsesSequenceNumbers(database))
        rows.SortTyped({ KSeqnr, KLfdnr }, { SortNatural, SortNatural });
    else
        rows.SortTyped({ KLfdnr }, { SortNatural });

    m_headLfdNr.clear();
    for (int i = 0; i < rows.Count(); ++i) {
        if (TZubDbs::IsModuleHeadRecord(*rows.GetRecord(i))) {
            m_headLfdNr = rows.GetRecord(i)->ValueOrEmpty(KLfdnr);
            rows.Delete(i);
            break;
        }
    }
    m_entries.Clear();
    m_storedEntries.Clear();
    for (int i = 0; i < rows.Count(); ++i) {
        auto entry = std::make_unique<TStueckListenEntry>();
        entry->LoadFromRecord(database, *rows.GetRecord(i), true);
        m_storedEntries.Add(std::move(entry));
    }
    m_entries.CopyFrom(&database, m_storedEntries);
    m_loaded = true;
}

void TStueckliste::SetKVari(const QString &value)
{
    EnsureLoaded();
    m_kVari = value;
    for (int i = 0; i < m_entries.Count(); ++i)
        m_entries.GetItem(i)->SetKVari(value);
    m_modified = true;
}

void TStueckliste::SetKVer(const QString &value)
{
    EnsureLoaded();
    m_kVer = value;
    for (int i = 0; i < m_entries.Count(); ++i)
        m_entries.GetItem(i)->SetKVer(value);
    m_modified = true;
}

void TStueckliste::Assign(const TStueckliste &other)
{
    if (this == &other)
        return;
    m_database = other.m_database;
    m_loaded = other.m_loaded;
    m_entries.CopyFrom(m_database, other.m_entries);
    m_storedEntries.CopyFrom(m_database, other.m_storedEntries);
    m_errors.Assign(other.m_errors);
    m_kVari = other.m_kVari;
    m_kVer = other.m_kVer;
    m_callerFlag = other.m_callerFlag;
    m_modified = other.m_modified;
    m_headLfdNr = other.m_headLfdNr;
    m_lfdNrSize = other.m_lfdNrSize;
}

bool TStueckliste::IsValid()
{
    if (m_loaded) {
        std::set<QString> seen;
        for (int i = 0; i < m_entries.Count(); ++i) {
            if (!seen.insert(m_entries.GetItem(i)->GetLfdNr()).second)
                return false;
        }
    }
    for (int i = 0; i < m_entries.Count(); ++i) {
        if (!m_entries.GetItem(i)->IsValid())
            return false;
    }
    return m_database != nullptr;
}
