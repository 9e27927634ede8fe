/*
 * Manages a material record, the KATALOG row that points to one, and the texts a parts-list view
 * shows for them. TMaterial finds where its stored key is used and passes key changes on to those
 * rows. TZubKatalogRowWithMaterial owns a TMaterial and routes each field access by table name,
 * either to its own row or to the material. Both classes hand their records to FillDisplayValues,
 * which turns them into one text per layout column.
 */
#include "authoring/zub_material.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_record_rules.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"

using namespace Qt::StringLiterals;
using namespace ZubNames;

// --- material --------------------------------------------------------------------------

TMaterial::TMaterial()
{
    SetTableName(Mat);
}

QString TMaterial::OldKeyValue(const QString &field) const
{
    // Finds the field's position in the key and takes the value remembered at load from the same
    // position. A field outside the key, or a list that is too short, falls back to the loaded
    // record.
    const qsizetype at = m_keyNames.indexOf(field);
    if (at >= 0 && at < m_keyValuesAtLoad.size())
        return m_keyValuesAtLoad.at(at);
    return m_loadedRecord.ValueOrEmpty(field);
}

QString TMaterial::OldMatNr() const
{
    return OldKeyValue(u"M_MATNR"_s);
}

QString TMaterial::OldMatVer() const
{
    return OldKeyValue(u"M_VER"_s);
}

QString TMaterial::GetMatNr() const
{
    return m_record.ValueOrEmpty(u"M_MATNR"_s);
}

QString TMaterial::GetMatVer() const
{
    return m_record.ValueOrEmpty(u"M_VER"_s);
}

QString TMaterial::GetTextNr() const
{
    return m_record.ValueOrEmpty(u"M_TEXTNR"_s);
}

void TMaterial::SetMatNr(const QString &value)
{
    // Goes through the field setter instead of writing m_record directly, so the base class's
    // handling of a field change applies.
    SetFieldValue(Mat, u"M_MATNR"_s, value);
}

void TMaterial::SetMatVer(const QString &value)
{
    SetFieldValue(Mat, u"M_VER"_s, value);
}

bool TMaterial::IsUsedByDocumentLink(TZubDbsBase &database) const
{
    const QString number = OldMatNr();
    const QString version = OldMatVer();
    // With both parts empty the search below would ask for links whose four key fields are all
    // empty, which says nothing about this material.
    if (number.isEmpty() && version.isEmpty())
        return false;
    // links that hang on the material, not on one parts-list row
    return database.RecordExists(u"DOKULINK"_s,
        { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s },
        { QString(), QString(), number, version });
}

bool TMaterial::HasOldKey() const
{
    // One filled part is enough, so a key with a number and no version is a usable key.
    return !OldMatNr().isEmpty() || !OldMatVer().isEmpty();
}

bool TMaterial::IsUsedInPartsLists(TZubDbsBase &database) const
{
    if (!HasOldKey())
        return false;
    TZubRecords rows;
    database.ReadRecords(
        rows, Katalog, { OldMatNr(), OldMatVer() }, { u"K_MATNR"_s, u"K_MVER"_s });
    // A head row proves use at once. Any other row counts only if the assembly it belongs to still
    // exists; rows of vanished assemblies do not keep the material in use, and DeleteReferences
    // removes them.
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (TZubDbs::IsModuleHeadRecord(row))
            return true;
        if (AssemblyExists(
                database, row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s)))
            return true;
    }
    return false;
}

bool TMaterial::IsUsedInSubstitutions(TZubDbsBase &database) const
{
    // S_ITEMS is queried only from database version 5.1 on. The small tolerance lets a
    // floating-point 5.1 that comes out a hair too low still pass, while 5.0 is turned away.
    if (!HasOldKey() || database.GetConfig().GetDatabaseVersion() < 5.1 - 1e-9)
        return false;
    return database.RecordExists(
        u"S_ITEMS"_s, { u"SI_MATNR"_s, u"SI_MVER"_s }, { OldMatNr(), OldMatVer() });
}

bool TMaterial::IsInUse(TZubDbsBase &database)
{
    // Stops at the first hit, so the parts-list check, which may look up an assembly for each row,
    // is skipped when a document link already settles it.
    return IsUsedByDocumentLink(database) || IsUsedInPartsLists(database)
        || IsUsedInSubstitutions(database);
}

void TMaterial::UpdateReferences(TZubDbsBase &database)
{
    // without a stored key every row with an empty material would match
    if (!IsKeyModified() || !HasOldKey())
        return;
    // The stored key selects the rows and the current values replace it: after renaming "M1" to
    // "M2", rows with K_MATNR "M1" receive "M2". Reading the current key for the selection would
    // find nothing to change.
    const QStringList oldKey { OldMatNr(), OldMatVer() };
    const QString number = GetMatNr();
    const QString version = GetMatVer();
    TZubCatalogWriteBracket scope(database);
    TZubRecord katalog;
    katalog.SetValue(u"K_MATNR"_s, number);
    katalog.SetValue(u"K_MVER"_s, version);
    // No row is excluded, so head rows that name this material follow along with ordinary
    // parts-list rows.
    UpdateKatalogRecord(database, { u"K_MATNR"_s, u"K_MVER"_s }, oldKey, nullptr, katalog);
    // links on the material and on parts-list rows alike; prices and
    // substitution items keep the old key
    TZubRecord link;
    link.SetValue(u"D_MATNR"_s, number);
    link.SetValue(u"D_MVER"_s, version);
    database.UpdateRecord(u"DOKULINK"_s, { u"D_MATNR"_s, u"D_MVER"_s }, nullptr, link, oldKey);
}

void TMaterial::DeleteReferences(TZubDbsBase &database)
{
    // A single real use blocks the whole clean-up, leaving even the orphaned rows in place. Past
    // this point, each row that still names the material is known to be an orphan.
    if (!HasOldKey() || IsUsedInPartsLists(database))
        return;
    // rows left behind in assemblies that no longer exist
    TZubRecords rows;
    database.ReadRecords(
        rows, Katalog, { OldMatNr(), OldMatVer() }, { u"K_MATNR"_s, u"K_MVER"_s });
    // With nothing to delete, neither the write bracket nor a transaction is opened.
    if (rows.Count() == 0)
        return;
    TZubCatalogWriteBracket scope(database);
    // The rows go in one transaction, so the clean-up is a single unit of work.
    InTransaction(database, [&] {
        for (int i = 0; i < rows.Count(); ++i)
            DeleteKatalogRow(database, *rows.GetRecord(i));
    });
}

bool TMaterial::IsValidKeyValue(const QString &field, const QString &value)
{
    if (!IsKeyField(field))
        return false;
    // A number made only of blanks is refused, while the version may be empty; fields outside the
    // key are refused altogether.
    if (field.compare(u"M_MATNR"_s, Qt::CaseInsensitive) == 0)
        return !value.trimmed().isEmpty();
    return true;
}

void TMaterial::GetDisplayValues(
    TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts)
{
    // Without data a null pointer is passed, which makes FillDisplayValues return a blank text for
    // each column.
    FillDisplayValues(database, layout, { HasData() ? &m_record : nullptr }, texts);
}

// --- a KATALOG row with its material ---------------------------------------------------

TZubKatalogRowWithMaterial::TZubKatalogRowWithMaterial()
    : m_material(std::make_unique<TMaterial>())
{
    // The material is created with the row, so the methods below use m_material without a null
    // check.
    SetTableName(Katalog);
}

TZubKatalogRowWithMaterial::~TZubKatalogRowWithMaterial() = default;

QString TZubKatalogRowWithMaterial::GetFieldTextForTable(
    const QString &table, const QString &field, const QString &language) const
{
    // Table names are compared exactly, including case. The qualified call runs the base class
    // version directly and not an override in a derived class.
    if (table == Katalog)
        return TZubDatenSatz::GetFieldText(table, field, language);
    if (table == Mat)
        return m_material->GetFieldText(table, field, language);
    return QString();
}

QString TZubKatalogRowWithMaterial::GetLoadedFieldTextForTable(
    const QString &table, const QString &field, const QString &language) const
{
    if (table == Katalog)
        return TZubDatenSatz::GetLoadedFieldText(table, field, language);
    if (table == Mat)
        return m_material->GetLoadedFieldText(table, field, language);
    return QString();
}

TZubMultiSprache *TZubKatalogRowWithMaterial::GetFieldMultiLangForTable(
    const QString &table, const QString &field) const
{
    if (table == Katalog)
        return TZubDatenSatz::GetFieldMultiLang(table, field);
    if (table == Mat)
        return m_material->GetFieldMultiLang(table, field);
    // A table other than these two yields null, so callers have to check the pointer before using
    // it.
    return nullptr;
}

TZubMultiSprache *TZubKatalogRowWithMaterial::GetLoadedFieldMultiLangForTable(
    const QString &table, const QString &field, QString &value) const
{
    if (table == Katalog)
        return TZubDatenSatz::GetLoadedFieldMultiLang(table, field, value);
    if (table == Mat)
        return m_material->GetLoadedFieldMultiLang(table, field, value);
    // Clears the output as well, so the caller does not go on with a value left from an earlier
    // call.
    value.clear();
    return nullptr;
}

bool TZubKatalogRowWithMaterial::HasFieldForTable(const QString &table, const QString &field) const
{
    if (table == Katalog)
        return TZubDatenSatz::HasField(table, field);
    if (table == Mat)
        return m_material->HasField(table, field);
    return false;
}

void TZubKatalogRowWithMaterial::SetFieldValueForTable(
    const QString &table, const QString &field, const QString &value)
{
    // A value for any other table is dropped without an error; HasFieldForTable returns false for
    // such a table and can be asked beforehand.
    if (table == Katalog)
        TZubDatenSatz::SetFieldValue(table, field, value);
    else if (table == Mat)
        m_material->SetFieldValue(table, field, value);
}

void TZubKatalogRowWithMaterial::SetFieldTextForTable(
    const QString &table, const QString &field, const QString &language, const QString &text)
{
    if (table == Katalog)
        TZubDatenSatz::SetFieldText(table, field, language, text);
    else if (table == Mat)
        m_material->SetFieldText(table, field, language, text);
}

void TZubKatalogRowWithMaterial::SetFieldMultiLangForTable(
    const QString &table, const QString &field, const TZubMultiSprache &text)
{
    if (table == Katalog)
        TZubDatenSatz::SetFieldMultiLang(table, field, text);
    else if (table == Mat)
        m_material->SetFieldMultiLang(table, field, text);
}

bool TZubKatalogRowWithMaterial::IsFieldModifiedForTable(
    const QString &table, const QString &field, const QString &language) const
{
    if (table == Katalog)
        return TZubDatenSatz::IsFieldModified(table, field, language);
    if (table == Mat)
        return m_material->IsFieldModified(table, field, language);
    return false;
}

void TZubKatalogRowWithMaterial::GetDisplayValues(
    TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts)
{
    // The row comes first, so it wins if both records have a field of the same name. If the row
    // has no data, its null pointer blanks the whole line, even when the material is filled.
    FillDisplayValues(database, layout,
        { HasData() ? &m_record : nullptr, &m_material->GetRecord() }, texts);
}

bool TZubKatalogRowWithMaterial::SameRowAs(const TZubDatenSatz &other) const
{
    // Compares the row and its texts but not the material; TKnotenDaten::IsEqualForTables adds
    // that comparison itself.
    return m_record.SameValues(other.GetRecord(), nullptr, true)
        && m_texts.IsEqual(other.Texts(), false);
}

// --- display values --------------------------------------------------------------------

void FillDisplayValues(TZubDbsBase &database, const TStuecklistenFelder &layout,
    std::initializer_list<const TZubRecord *> records, QStringList &texts)
{
    // The list gets its full length before any early return, so texts[i] belongs to column i: a
    // layout of five columns gives five texts even without data.
    texts.clear();
    for (int i = 0; i < layout.Count(); ++i)
        texts.append(QString());
    // Only the first record is mandatory; a null further back is merely passed over in the search
    // below.
    if (layout.Count() == 0 || records.size() == 0 || *records.begin() == nullptr)
        return;
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld *field = layout.GetFeld(i);
        const QString name = field->GetFieldName();
        const TZubRecord *source = nullptr;
        for (const TZubRecord *record : records) {
            // Presence decides, not content: an empty field in the first record still hides a
            // filled one in the next.
            if (record && record->HasField(name)) {
                source = record;
                break;
            }
        }
        // A field that no record has leaves its column blank and does not shift the ones after it.
        if (!source)
            continue;
        const QString value = source->ValueOrEmpty(name);
        if (!field->MultiLanguage) {
            texts[i] = value;
            continue;
        }
        // A language set on the column takes precedence; otherwise the viewer language of the
        // configuration is used.
        const QString language = field->Language.isEmpty()
            ? database.GetConfig().GetViewerLanguage()
            : field->Language;
        QString text;
        // For a multilingual field the stored value only serves to look up the text, and the
        // result of that lookup is shown in its place.
        database.GetText(field->Name(), language, text, false, value);
        texts[i] = text;
    }
}
