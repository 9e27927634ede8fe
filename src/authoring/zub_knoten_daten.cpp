/*
 * Keeps an assembly's head row and its material record together through loading, comparing,
 * writing and deleting. The base class handles the row in its current and its loaded state, and
 * most overrides here repeat the step for m_material. The key remembered from loading finds the
 * dependent rows in the database, while the current values are what gets written to them.
 * UpdateReferences and DeleteReferences carry a rename or a removal into the other rows that name
 * the assembly.
 */
#include "authoring/zub_knoten_daten.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_record_rules.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

// The row's pointer to its material. IsValid and UpdateReferences demand that both fields equal
// the key held by m_material.
const QString KMatnr = u"K_MATNR"_s;
const QString KMver = u"K_MVER"_s;

[[noreturn]] void RaiseInvalidData()
{
    throw QKException(u"TKnotenDaten.UpdateReferences: invalid data"_s);
}

bool IsVirtualAssembly(const QString &number, const QString &version)
{
    // Only the empty version makes these numbers special: "0" with version "A" is loaded like an
    // ordinary assembly.
    return version.isEmpty() && (number == u"0"_s || number == u"$$"_s);
}

} // namespace

TKnotenDaten::TKnotenDaten() = default;

void TKnotenDaten::InitKeyFields(TZubDbsBase &database)
{
    Q_UNUSED(database);
    // The order is fixed: OldKey addresses these by index (0 and 1 for the assembly's own key, 2
    // and 3 for K_SACH and K_SVER), and LoadByKey passes its values in the same order.
    m_keyNames = { KVari, KVer, KSach, KSver };
}

void TKnotenDaten::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    // Set in the current and the loaded state alike, so this field makes no difference between the
    // two in a new row.
    m_record.SetValue(KLfdnr, LfdNrToStr(0));
    m_loadedRecord.SetValue(KLfdnr, LfdNrToStr(0));
    m_material->InitNew(database);
}

void TKnotenDaten::Clear()
{
    TZubDatenSatz::Clear();
    m_material->Clear();
}

void TKnotenDaten::Revert()
{
    TZubDatenSatz::Revert();
    m_material->Revert();
}

bool TKnotenDaten::IsModified() const
{
    return TZubDatenSatz::IsModified() || m_material->IsModified();
}

bool TKnotenDaten::HasData() const
{
    // One filled part is enough: an empty number with version "A" still counts as data, a row with
    // both parts empty does not.
    return TZubDatenSatz::HasData()
        && !(m_record.ValueOrEmpty(KVari).isEmpty() && m_record.ValueOrEmpty(KVer).isEmpty());
}

void TKnotenDaten::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    // Takes the first and the last value, so the short key { "100", "A" } and the full key {
    // "100", "A", "100", "A" } both give number "100" and version "A".
    const QString number = keyValues.isEmpty() ? QString() : keyValues.first();
    const QString version = keyValues.isEmpty() ? QString() : keyValues.last();
    if (IsVirtualAssembly(number, version)) {
        InitNew(database);
        // Both states receive the same key, so a virtual node does not look renamed.
        for (TZubRecord *state : { &m_record, &m_loadedRecord }) {
            state->SetValue(KVari, number);
            state->SetValue(KSach, number);
            state->SetValue(KVer, version);
            state->SetValue(KSver, version);
        }
        // The base class load is bypassed on this path, so the key that OldKey reads has to be
        // filled in by hand.
        m_keyValuesAtLoad = { number, version, number, version };
        return;
    }
    // The pair is doubled because a head row is the row whose K_SACH and K_SVER repeat its own
    // K_VARI and K_VER.
    TZubDatenSatz::LoadByKey(database, { number, version, number, version });
}

void TKnotenDaten::LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    TZubDatenSatz::LoadFromRecord(database, record, remember);
    // The material belongs to the row just loaded; clearing first keeps values of the previous one
    // from lingering.
    m_material->Clear();
    m_material->LoadByKey(
        database, { record.ValueOrEmpty(KMatnr), record.ValueOrEmpty(KMver) });
}

void TKnotenDaten::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    TZubCatalogWriteBracket scope(database);
    InTransaction(database, [&] {
        TZubDatenSatz::Insert(database, errorLines);
        // The material may already be stored, for instance because another assembly uses it. It is
        // then updated, and only if it was edited; otherwise it is inserted with the head row in
        // the same transaction.
        if (m_material->ExistsInDataBase(database)) {
            if (m_material->IsModified())
                m_material->Update(database, errorLines);
        } else {
            m_material->Insert(database, errorLines);
        }
    });
}

void TKnotenDaten::WriteHead(TZubDbsBase &database, QStringList *errorSink, bool withReferences)
{
    TZubCatalogWriteBracket scope(database);
    InTransaction(database, [&] {
        if (withReferences)
            TZubDatenSatz::UpdateWithReferences(database, errorSink);
        else if (TZubDatenSatz::IsModified())
            TZubDatenSatz::Update(database, errorSink);
        if (m_material->IsModified())
            m_material->Update(database, errorSink);
    });
}

void TKnotenDaten::Update(TZubDbsBase &database, QStringList *errorSink)
{
    WriteHead(database, errorSink, false);
}

void TKnotenDaten::UpdateWithReferences(TZubDbsBase &database, QStringList *errorSink)
{
    WriteHead(database, errorSink, true);
}

QString TKnotenDaten::OldKey(int index) const
{
    // The values remembered at load take precedence; the loaded record steps in when that list is
    // too short. Index 2, for example, then falls back to the loaded K_SACH.
    if (index < m_keyValuesAtLoad.size())
        return m_keyValuesAtLoad.at(index);
    return m_loadedRecord.ValueOrEmpty(m_keyNames.value(index));
}

void TKnotenDaten::UpdateReferences(TZubDbsBase &database)
{
    const QString oldVari = OldKey(0);
    const QString oldVer = OldKey(1);
    const QString newVari = GetKVari();
    const QString newVer = GetKVer();
    const QString sach = m_record.ValueOrEmpty(KSach);
    const QString sver = m_record.ValueOrEmpty(KSver);
    // All checks on the object come before the first write. Renaming "100" to "200" needs "200" in
    // both K_VARI and K_SACH; if only one was changed, this raises. The row's material fields must
    // likewise agree with m_material.
    if ((oldVari.isEmpty() && oldVer.isEmpty()) || (newVari.isEmpty() && newVer.isEmpty())
        || (sach.isEmpty() && sver.isEmpty()) || newVari != sach || newVer != sver
        || GetKMatNr() != m_material->GetMatNr() || GetKMVer() != m_material->GetMatVer())
        RaiseInvalidData();

    const QString oldMatnr = m_loadedRecord.ValueOrEmpty(KMatnr);
    const QString oldMver = m_loadedRecord.ValueOrEmpty(KMver);
    const bool materialChanged = oldMatnr != GetKMatNr() || oldMver != GetKMVer();
    const bool keyChanged = oldVari != newVari || oldVer != newVer;

    TZubCatalogWriteBracket scope(database);
    TZubRecord change;
    if (materialChanged) {
        // The new material has to be in MAT already, or the rows using the assembly would point to
        // nothing.
        if (!database.RecordExists(
                u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, { GetKMatNr(), GetKMVer() }))
            RaiseInvalidData();
        change.SetValue(KMatnr, GetKMatNr());
        change.SetValue(KMver, GetKMVer());
    }
    if (keyChanged) {
        // The head row must be stored under its new key before this runs; otherwise the users
        // would be redirected to an assembly that does not exist.
        if (!AssemblyExists(database, newVari, newVer))
            RaiseInvalidData();
        change.SetValue(KSach, newVari);
        change.SetValue(KSver, newVer);
    }
    // Holds only what changed, so both changes reach the using rows in one update. With a new
    // material alone, the rows get K_MATNR and K_MVER and keep their K_SACH. Rows are picked by
    // K_SACH/K_SVER, so the assembly's own parts list, which carries the old key in K_VARI/K_VER,
    // is not selected.
    if (change.FieldCount() > 0)
        UpdateKatalogRecord(database, { KSach, KSver }, { oldVari, oldVer }, nullptr, change);
    if (keyChanged) {
        TZubRecord images;
        images.SetValue(u"I_TIFFNAME"_s, newVari);
        images.SetValue(u"I_VER"_s, newVer);
        database.UpdateRecord(
            u"IMAGES"_s, { u"I_TIFFNAME"_s, u"I_VER"_s }, nullptr, images, { oldVari, oldVer });
        TZubRecord links;
        links.SetValue(u"D_KVARI"_s, newVari);
        links.SetValue(u"D_KVER"_s, newVer);
        // Matched by the assembly key alone, without D_MATNR and D_MVER, so links on single
        // parts-list rows follow the rename too.
        database.UpdateRecord(
            u"DOKULINK"_s, { u"D_KVARI"_s, u"D_KVER"_s }, nullptr, links, { oldVari, oldVer });
    }
}

void TKnotenDaten::Delete(TZubDbsBase &database)
{
    TZubCatalogWriteBracket scope(database);
    InTransaction(database, [&] { TZubDatenSatz::Delete(database); });
}

void TKnotenDaten::DeleteReferences(TZubDbsBase &database)
{
    const QString oldVari = OldKey(0);
    const QString oldVer = OldKey(1);
    const QString oldSach = OldKey(2);
    const QString oldSver = OldKey(3);
    TZubCatalogWriteBracket scope(database);
    InTransaction(database, [&] {
        // the assembly goes from every parts list that used it
        if (!oldSach.isEmpty() || !oldSver.isEmpty()) {
            TZubRecords users;
            database.ReadRecords(users, u"KATALOG"_s, { oldSach, oldSver }, { KSach, KSver });
            for (int i = 0; i < users.Count(); ++i) {
                // The head row also matches this query, because its K_SACH/K_SVER repeat its own
                // key; it is skipped here and in the loop below.
                if (!TZubDbs::IsModuleHeadRecord(*users.GetRecord(i)))
                    DeleteKatalogRow(database, *users.GetRecord(i));
            }
        }
        if (oldVari.isEmpty() && oldVer.isEmpty())
            return;
        // its drawing assignments and its own parts list, by the key it was
        // loaded with: an edited key must not take another assembly's rows
        database.DeleteWhere(u"IMAGES"_s, { u"I_TIFFNAME"_s, u"I_VER"_s }, { oldVari, oldVer });
        TZubRecords own;
        database.ReadRecords(own, u"KATALOG"_s, { oldVari, oldVer }, { KVari, KVer });
        for (int i = 0; i < own.Count(); ++i) {
            if (!TZubDbs::IsModuleHeadRecord(*own.GetRecord(i)))
                DeleteKatalogRow(database, *own.GetRecord(i));
        }
    });
}

bool TKnotenDaten::IsInUse(TZubDbsBase &database)
{
    const QString oldSach = OldKey(2);
    const QString oldSver = OldKey(3);
    if (database.RecordExists(u"KATALOG"_s, { KSach, KSver }, { oldSach, oldSver }))
        return true;
    if (oldSach.isEmpty() && oldSver.isEmpty())
        return false;
    // a document link on the assembly itself
    return database.RecordExists(u"DOKULINK"_s,
        { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s },
        { oldSach, oldSver, QString(), QString() });
}

bool TKnotenDaten::IsValidKeyValue(const QString &field, const QString &value)
{
    if (!IsKeyField(field))
        return false;
    // Only K_VARI must be filled, and blanks do not count; an empty version is a legal key part. A
    // field outside the key is refused whatever its value.
    if (field.compare(KVari, Qt::CaseInsensitive) == 0)
        return !value.trimmed().isEmpty();
    return true;
}

bool TKnotenDaten::IsEqualForTables(const TZubDatenSatz &other) const
{
    const auto *head = dynamic_cast<const TKnotenDaten *>(&other);
    return head && SameRowAs(other) && m_material->IsEqual(*head->m_material);
}

void TKnotenDaten::Assign(TZubDbsBase *database, const TZubDatenSatz &other)
{
    if (this == &other)
        return;
    TZubDatenSatz::Assign(database, other);
    // A source of another type supplies only the base part, and the material here stays as it was.
    if (const auto *head = dynamic_cast<const TKnotenDaten *>(&other))
        m_material->Assign(database, *head->m_material);
}

QString TKnotenDaten::GetKVari() const
{
    return m_record.ValueOrEmpty(KVari);
}

QString TKnotenDaten::GetKVer() const
{
    return m_record.ValueOrEmpty(KVer);
}

QString TKnotenDaten::GetKMatNr() const
{
    return m_record.ValueOrEmpty(KMatnr);
}

QString TKnotenDaten::GetKMVer() const
{
    return m_record.ValueOrEmpty(KMver);
}

QString TKnotenDaten::GetEbene() const
{
    return m_record.ValueOrEmpty(u"K_EBENE"_s);
}

QString TKnotenDaten::GetOldKVari() const
{
    return m_loadedRecord.ValueOrEmpty(KVari);
}

QString TKnotenDaten::GetOldKVer() const
{
    return m_loadedRecord.ValueOrEmpty(KVer);
}

void TKnotenDaten::SetKVari(const QString &value)
{
    // The two fields move together to keep the head-row rule. The loaded state is untouched, so
    // OldKey still returns the former number for UpdateReferences.
    m_record.SetValue(KVari, value);
    m_record.SetValue(KSach, value);
}

void TKnotenDaten::SetKVer(const QString &value)
{
    m_record.SetValue(KVer, value);
    m_record.SetValue(KSver, value);
}

bool TKnotenDaten::IsRoot() const
{
    // ValueOrEmpty cannot tell a missing field from an empty one, so presence is tested first: a
    // record with K_VARI "0" but no K_VER is not the root.
    return m_record.HasField(KVari) && m_record.HasField(KVer) && GetKVari() == u"0"_s
        && GetKVer().isEmpty();
}

bool TKnotenDaten::IsPlaceholder() const
{
    return m_record.HasField(KVari) && m_record.HasField(KVer) && GetKVari() == u"$$"_s
        && GetKVer().isEmpty();
}

bool TKnotenDaten::IsValid() const
{
    return HasKeyDefinition() && m_material->HasKeyDefinition()
        && GetKVari() == m_record.ValueOrEmpty(KSach) && GetKVer() == m_record.ValueOrEmpty(KSver)
        && GetKMatNr() == m_material->GetMatNr() && GetKMVer() == m_material->GetMatVer();
}
