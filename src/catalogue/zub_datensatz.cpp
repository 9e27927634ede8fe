#include "catalogue/zub_datensatz.h"

#include "model/zub_catalogue_names.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "config/zub_language_table.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

// Key fields that hold a language code; an insert checks them.
const QStringList &LanguageKeyFields()
{
    static const QStringList fields { u"K_SPRACH"_s, u"K_DSPRACH"_s, u"K_VSPRACH"_s, u"D_SPRACH"_s,
        u"D_DSPRACH"_s, u"D_VSPRACH"_s, u"P_SPRACH"_s };
    return fields;
}

const TZubDataBaseDescription &Dictionary(TZubDbsBase &database, IRefZubDataBaseDescription &ref)
{
    ref = database.GetConfig().GetDataBaseDescriptionRef();
    return *ref->GetDescription();
}

// Hands the lines of one write on: to the object's errors as warnings and to
// the caller's list; the list is emptied for the next write.
void PassLines(QStringList &lines, TQKErrorCascade *errors, QStringList *target)
{
    if (lines.isEmpty())
        return;
    if (errors)
        errors->AddLines(lines, ekWarning);
    if (target)
        target->append(lines);
    lines.clear();
}

} // namespace

TZubDatenSatz::TZubDatenSatz() = default;

TZubDatenSatz::~TZubDatenSatz() = default;

// --- checks ----------------------------------------------------------------------------

void TZubDatenSatz::CheckTable(const QString &table) const
{
    if (table != m_tableName)
        throw QKException(TranslateW(u"!!Ungültige Tabelle"_s));
}

void TZubDatenSatz::CheckField(const QString &field) const
{
    if (m_record.IndexOfField(field) < 0)
        throw QKException(TranslateW(u"!!Feld nicht vorhanden: "_s) + field);
}

void TZubDatenSatz::CheckKey() const
{
    if (m_keyNames.isEmpty())
        throw QKException(TranslateW(u"!!Keine Primärschlüssel vorhanden"_s));
}

bool TZubDatenSatz::IsMultiLanguageField(TZubDbsBase &database, const QString &field) const
{
    IRefZubDataBaseDescription ref;
    return Dictionary(database, ref).IsMultiLanguage(m_tableName, field);
}

int TZubDatenSatz::MultiLanguageIndex(const QString &field) const
{
    const int index = m_texts.IndexOfField(field);
    return index >= 0 && m_texts.IsMultiLanguageField(index) ? index : -1;
}

void TZubDatenSatz::RaiseAbstract(const char *operation) const
{
    throw QKException(u"Abstract Error: "_s + QString::fromLatin1(operation)
        + u" is not given for table "_s + m_tableName);
}

// --- keys ------------------------------------------------------------------------------

void TZubDatenSatz::InitKeyFields(TZubDbsBase &database)
{
    if (m_tableName.isEmpty())
        throw QKException(u"Tablename Missing"_s);
    IRefZubDataBaseDescription ref;
    Dictionary(database, ref).GetKeyFields(m_tableName, m_keyNames);
}

const QStringList &TZubDatenSatz::GetKeyValues() const
{
    m_keyValueBuffer.clear();
    for (const QString &name : m_keyNames)
        m_keyValueBuffer.append(m_record.Value(name));
    return m_keyValueBuffer;
}

bool TZubDatenSatz::IsKeyModified() const
{
    for (qsizetype i = 0; i < m_keyNames.size(); ++i) {
        if (i >= m_keyValuesAtLoad.size()
            || m_record.ValueOrEmpty(m_keyNames.at(i)) != m_keyValuesAtLoad.at(i))
            return true;
    }
    return false;
}

bool TZubDatenSatz::IsKeyEqual(const QStringList &values) const
{
    if (values.size() != m_keyNames.size())
        return false;
    for (qsizetype i = 0; i < m_keyNames.size(); ++i) {
        if (m_record.ValueOrEmpty(m_keyNames.at(i)) != values.at(i))
            return false;
    }
    return true;
}

bool TZubDatenSatz::IsKeyField(const QString &name) const
{
    return m_keyNames.contains(name, Qt::CaseInsensitive);
}

bool TZubDatenSatz::HasKeyDefinition() const
{
    return m_tableName.isEmpty() || !m_keyNames.isEmpty();
}

// --- states ----------------------------------------------------------------------------

void TZubDatenSatz::Clear()
{
    m_record.Clear();
    m_loadedRecord.Clear();
    m_keyValuesAtLoad.clear();
    m_texts.Clear();
    m_loadedTexts.Clear();
    m_errors.Clear();
    m_tags.clear();
}

void TZubDatenSatz::InitNew(TZubDbsBase &database)
{
    Clear();
    InitKeyFields(database);
    IRefZubDataBaseDescription ref;
    const TZubDataBaseTable *table = Dictionary(database, ref).FindTable(m_tableName);
    for (int i = 0; table && i < table->FieldCount(); ++i) {
        const TZubDataBaseField *field = table->GetField(i);
        if (field->Type() == FeldTyp::Blob || !database.FieldExists(m_tableName, field->Name()))
            continue;
        QString value;
        switch (field->Type()) {
        case FeldTyp::Integer:
        case FeldTyp::Boolean:
            value = u"0"_s;
            break;
        case FeldTyp::Preis:
            value = u"0.00"_s;
            break;
        default:
            break;
        }
        m_record.SetValue(field->Name(), value);
    }
    m_loadedRecord = m_record;
    m_texts.Init(&database, m_tableName, m_record);
    m_loadedTexts.Init(&database, m_tableName, m_loadedRecord);
    m_keyValuesAtLoad.append(GetKeyValues());
}

void TZubDatenSatz::LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    Clear();
    InitKeyFields(database);
    m_record = record;
    m_texts.Init(&database, m_tableName, m_record);
    if (remember)
        RememberState();
}

void TZubDatenSatz::RememberState()
{
    m_loadedRecord = m_record;
    m_loadedTexts.Assign(m_texts);
    m_keyValuesAtLoad = GetKeyValues();
}

void TZubDatenSatz::LoadByKeyValues(TZubDbsBase &database, std::initializer_list<QString> keyValues)
{
    LoadByKey(database, QStringList(keyValues));
}

void TZubDatenSatz::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    InitKeyFields(database);
    // Without key fields any row would match.
    CheckKey();
    TZubRecord row;
    if (database.ReadRecordByLists(row, m_tableName, keyValues, m_keyNames)) {
        LoadFromRecord(database, row, true);
        return;
    }
    InitNew(database);
    QString message = TranslateW(u"!!Datensatz nicht gefunden!"_s) + u' '
        + TranslateW(u"!!Tabelle:"_s) + u' ' + m_tableName + u' ';
    for (qsizetype i = 0; i < keyValues.size(); ++i)
        message += u" Schluessel"_s + QString::number(i) + u" : "_s + keyValues.at(i) + u' ';
    m_errors.Add(message, nullptr, ekNone);
}

void TZubDatenSatz::Revert()
{
    m_record = m_loadedRecord;
    m_texts.Assign(m_loadedTexts);
}

void TZubDatenSatz::Assign(TZubDbsBase *database, const TZubDatenSatz &other)
{
    Q_UNUSED(database);
    if (this == &other)
        return;
    Clear();
    m_record = other.m_record;
    m_loadedRecord = other.m_loadedRecord;
    m_texts.Assign(other.m_texts);
    m_loadedTexts.Assign(other.m_loadedTexts);
    m_keyNames = other.m_keyNames;
    m_keyValueBuffer = other.m_keyValueBuffer;
    m_tableName = other.m_tableName;
    m_errors.Assign(other.m_errors);
    m_keyValuesAtLoad = other.m_keyValuesAtLoad;
    OnKeyFieldChange = other.OnKeyFieldChange;
    m_tags = other.m_tags;
}

bool TZubDatenSatz::HasData() const
{
    return m_record.FieldCount() > 0 && m_record.FieldCount() >= m_keyNames.size();
}

// --- setting ---------------------------------------------------------------------------

void TZubDatenSatz::SetFieldValue(const QString &table, const QString &field, const QString &value)
{
    CheckTable(table);
    CheckField(field);
    const QString oldValue = m_record.Value(field);
    m_record.SetValue(field, value);
    if (IsKeyField(field) && OnKeyFieldChange)
        OnKeyFieldChange(this, table, value, oldValue, field);
}

void TZubDatenSatz::SetFieldInt(const QString &field, qint64 value)
{
    m_record.SetInt64Value(field, value);
}

void TZubDatenSatz::SetFieldDateTime(const QString &field, const QDateTime &value)
{
    m_record.SetDateTimeValue(field, value);
}

void TZubDatenSatz::SetFieldText(
    const QString &table, const QString &field, const QString &language, const QString &text)
{
    CheckTable(table);
    CheckField(field);
    const int index = MultiLanguageIndex(field);
    if (index < 0) {
        SetFieldValue(table, field, text);
        return;
    }
    if (language.isEmpty())
        throw QKException(TranslateW(u"!!keine Sprache für mehrsprachiges Feld"_s));
    TZubMultiSprache *current = m_texts.GetText(index);
    if (!current) {
        m_texts.SetText(index, TZubMultiSprache());
        current = m_texts.GetText(index);
    }
    current->SetText(language, text);
    // The record shows the change; the text list keeps the text number.
    m_record.SetValue(field, text);
}

void TZubDatenSatz::SetFieldMultiLang(
    const QString &table, const QString &field, const TZubMultiSprache &text)
{
    CheckTable(table);
    CheckField(field);
    const int index = MultiLanguageIndex(field);
    if (index >= 0)
        m_texts.SetText(index, text);
}

// --- reading ---------------------------------------------------------------------------

QString TZubDatenSatz::GetFieldText(
    const QString &table, const QString &field, const QString &language) const
{
    CheckTable(table);
    CheckField(field);
    const int index = MultiLanguageIndex(field);
    if (index < 0 || language.isEmpty())
        return m_record.Value(field);
    const TZubMultiSprache *text = m_texts.GetText(index);
    return text ? text->GetText(language) : QString();
}

QString TZubDatenSatz::GetLoadedFieldText(
    const QString &table, const QString &field, const QString &language) const
{
    if (table != m_tableName || !m_loadedRecord.HasField(field))
        return QString();
    const int index = m_loadedTexts.IndexOfField(field);
    if (index < 0 || !m_loadedTexts.IsMultiLanguageField(index) || language.isEmpty())
        return m_loadedRecord.Value(field);
    const TZubMultiSprache *text = m_loadedTexts.GetText(index);
    return text ? text->GetText(language) : QString();
}

TZubMultiSprache *TZubDatenSatz::GetFieldMultiLang(const QString &table, const QString &field) const
{
    CheckTable(table);
    if (!m_record.HasField(field))
        return nullptr;
    const int index = MultiLanguageIndex(field);
    return index < 0 ? nullptr : m_texts.GetText(index);
}

TZubMultiSprache *TZubDatenSatz::GetLoadedFieldMultiLang(
    const QString &table, const QString &field, QString &value) const
{
    CheckTable(table);
    value.clear();
    if (!m_loadedRecord.HasField(field))
        return nullptr;
    value = m_loadedRecord.Value(field);
    const int index = m_loadedTexts.IndexOfField(field);
    if (index < 0 || !m_loadedTexts.IsMultiLanguageField(index))
        return nullptr;
    return m_loadedTexts.GetText(index);
}

bool TZubDatenSatz::HasField(const QString &table, const QString &field) const
{
    CheckTable(table);
    return m_record.HasField(field);
}

// --- comparing -------------------------------------------------------------------------

bool TZubDatenSatz::IsModified() const
{
    if (!m_record.SameValues(m_loadedRecord, nullptr, true))
        return true;
    return m_texts.Differs(m_loadedTexts, false);
}

bool TZubDatenSatz::IsEqual(const TZubDatenSatz &other) const
{
    return other.m_record.SameValues(m_record, nullptr, true)
        && other.m_texts.IsEqual(m_texts, false);
}

bool TZubDatenSatz::IsEqualStrict(const TZubDatenSatz &other) const
{
    return m_record.SameValues(other.m_record, nullptr, true) && m_texts.SameTexts(other.m_texts);
}

bool TZubDatenSatz::IsFieldModified(
    const QString &table, const QString &field, const QString &language) const
{
    CheckTable(table);
    const int index = MultiLanguageIndex(field);
    if (index < 0)
        return GetFieldText(table, field) != GetLoadedFieldText(table, field);
    const TZubMultiSprache *current = m_texts.GetText(index);
    const int loadedIndex = m_loadedTexts.IndexOfField(field);
    const TZubMultiSprache *loaded = loadedIndex < 0 ? nullptr : m_loadedTexts.GetText(loadedIndex);
    if (!language.isEmpty()) {
        const QString now = current ? current->GetText(language) : QString();
        const QString before = loaded ? loaded->GetText(language) : QString();
        return now != before;
    }
    if (!current || !loaded)
        return current != loaded;
    return !current->IsEqual(*loaded);
}

// --- tags ------------------------------------------------------------------------------

void TZubDatenSatz::AddTag(const QString &tag)
{
    if (!m_tags.contains(tag))
        m_tags.append(tag);
}

bool TZubDatenSatz::HasTag(const QString &tag) const
{
    return m_tags.contains(tag);
}

// --- database questions ----------------------------------------------------------------

bool TZubDatenSatz::ExistsInDataBase(TZubDbsBase &database)
{
    return database.RecordExistsByLists(m_tableName, m_keyNames, GetKeyValues());
}

bool TZubDatenSatz::IsValidLanguage(TZubDbsBase &database, const QString &code)
{
    Q_UNUSED(database);
    return LanguageCodes().contains(code);
}

void TZubDatenSatz::GetBlobText(TZubDbsBase &database, const QString &field, QString &text) const
{
    CheckKey();
    database.ReadBlobText(m_tableName, m_keyNames, text, field, GetKeyValues());
}

void TZubDatenSatz::SetBlobText(TZubDbsBase &database, const QString &field, const QString &text)
{
    CheckKey();
    database.WriteBlobText(m_tableName, m_keyNames, nullptr, text, field, GetKeyValues());
}

// --- what the subclasses give ----------------------------------------------------------

void TZubDatenSatz::UpdateReferences(TZubDbsBase &)
{
    RaiseAbstract("UpdateReferences");
}

void TZubDatenSatz::DeleteReferences(TZubDbsBase &)
{
    RaiseAbstract("DeleteReferences");
}

bool TZubDatenSatz::IsInUse(TZubDbsBase &)
{
    RaiseAbstract("IsInUse");
}

bool TZubDatenSatz::IsValidKeyValue(const QString &, const QString &)
{
    RaiseAbstract("IsValidKeyValue");
}

void TZubDatenSatz::GetDisplayValues(TZubDbsBase &, const TStuecklistenFelder &, QStringList &)
{
    RaiseAbstract("GetDisplayValues");
}

// --- writing ---------------------------------------------------------------------------

TZubRecord TZubDatenSatz::RowToWrite(TZubDbsBase &database) const
{
    IRefZubDataBaseDescription ref;
    const TZubDataBaseDescription &dictionary = Dictionary(database, ref);
    TZubRecord row(m_record);
    for (int i = row.FieldCount() - 1; i >= 0; --i) {
        const QString name = row.GetField(i)->Name();
        if (dictionary.IsMultiLanguage(m_tableName, name)
            || dictionary.IsBlobField(m_tableName, name))
            row.DeleteField(name);
    }
    return row;
}

QString TZubDatenSatz::WriteText(TZubDbsBase &database, const QString &field,
    const TZubMultiSprache &text, const QStringList &keyValues, QStringList *lines, bool isNewRow)
{
    // The record may show a text in place of the number (SetFieldText); the
    // number the texts are kept under is the text list's.
    TZubRecord numbers;
    numbers.SetValue(field, isNewRow ? QString() : m_texts.Values().ValueOrEmpty(field));
    database.WriteFieldMultiLang(m_tableName, m_keyNames, &numbers, lines, text, field, keyValues);
    return numbers.Value(field);
}

void TZubDatenSatz::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    CheckKey();
    for (int i = 0; i < m_record.FieldCount(); ++i) {
        const TZubField *field = m_record.GetField(i);
        if (!IsKeyField(field->Name()) || !LanguageKeyFields().contains(field->Name()))
            continue;
        if (IsValidLanguage(database, field->Value()))
            continue;
        m_errors.AddErrorArrays(u"!!Ungültiges Sprachkürzel"_s, QStringList { field->Name() },
            QStringList { field->Value() });
        throw QKException(TranslateW(u"!!Ungültiges Sprachkürzel"_s));
    }

    TZubRecord row = RowToWrite(database);
    const QStringList keyValues = GetKeyValues();
    QList<std::pair<QString, QString>> numbers;
    QStringList lines;
    database.StartTransaction();
    try {
        if (m_tableName == Katalog)
            InsertKatalogRecord(database, row, &lines);
        else if (m_tableName == Mat)
            InsertMatRecord(database, row, &lines);
        else
            database.InsertRecord(m_tableName, row, QString(), &lines);
        PassLines(lines, &m_errors, errorLines);

        for (int i = 0; i < m_record.FieldCount(); ++i) {
            const QString name = m_record.GetField(i)->Name();
            const int index = MultiLanguageIndex(name);
            const TZubMultiSprache *current = index < 0 ? nullptr : m_texts.GetText(index);
            if (!current)
                continue;
            // A new row keeps only the languages that have a text.
            TZubMultiSprache written;
            written.SetTextId(current->TextId());
            for (int k = 0; k < current->Count(); ++k) {
                if (!current->GetTextAt(k).isEmpty())
                    written.SetText(current->GetLanguage(k), current->GetTextAt(k));
            }
            numbers.append({ name, WriteText(database, name, written, keyValues, &lines, true) });
            PassLines(lines, &m_errors, errorLines);
        }
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
    for (const auto &[field, number] : numbers) {
        m_record.SetValue(field, number);
        m_texts.SetFieldValue(m_tableName, field, number);
    }
    RememberState();
}

void TZubDatenSatz::Update(TZubDbsBase &database, QStringList *errorSink)
{
    DoUpdate(database, errorSink, TUpdateReferences::WhenKeyChanged);
}

void TZubDatenSatz::UpdateWithReferences(TZubDbsBase &database, QStringList *errorSink)
{
    DoUpdate(database, errorSink, TUpdateReferences::Always);
}

void TZubDatenSatz::DoUpdate(
    TZubDbsBase &database, QStringList *errorSink, TUpdateReferences references)
{
    CheckKey();
    const QStringList keyValues = GetKeyValues();
    const bool keyChanged = IsKeyModified();
    if (keyChanged && database.RecordExistsByLists(m_tableName, m_keyNames, keyValues))
        throw QKException(TranslateW(u"!!Schlüssel ist in Datenbank bereits vorhanden"_s));

    TZubRecord row = RowToWrite(database);
    QList<std::pair<QString, QString>> numbers;
    QStringList lines;
    database.StartTransaction();
    try {
        // The row is found by its key at load, so that key fields can change.
        if (m_tableName == Mat) {
            QStringList loadedKey;
            for (const QString &name : { u"M_MATNR"_s, u"M_VER"_s }) {
                const qsizetype at = m_keyNames.indexOf(name);
                loadedKey.append(at >= 0 && at < m_keyValuesAtLoad.size()
                        ? m_keyValuesAtLoad.at(at)
                        : m_loadedRecord.ValueOrEmpty(name));
            }
            UpdateMatRecord(database, { u"M_MATNR"_s, u"M_VER"_s }, loadedKey, &lines, row);
        } else if (m_tableName == Katalog) {
            UpdateKatalogRecord(database, m_keyNames, m_keyValuesAtLoad, &lines, row);
        } else {
            database.UpdateRecordByLists(m_tableName, m_keyNames, &lines, row, m_keyValuesAtLoad);
        }
        PassLines(lines, nullptr, errorSink);

        for (int i = 0; i < m_record.FieldCount(); ++i) {
            const QString name = m_record.GetField(i)->Name();
            const int index = MultiLanguageIndex(name);
            const TZubMultiSprache *current = index < 0 ? nullptr : m_texts.GetText(index);
            if (!current)
                continue;
            numbers.append({ name, WriteText(database, name, *current, keyValues, &lines, false) });
            PassLines(lines, nullptr, errorSink);
        }

        if (keyChanged || references == TUpdateReferences::Always)
            UpdateReferences(database);
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
    for (const auto &[field, number] : numbers) {
        m_record.SetValue(field, number);
        m_texts.SetFieldValue(m_tableName, field, number);
    }
    RememberState();
}

void TZubDatenSatz::Delete(TZubDbsBase &database)
{
    CheckKey();
    // A key edited but not saved must not make another row go: the row is
    // the one that was loaded.
    const QStringList keyValues = IsKeyModified() && m_keyValuesAtLoad.size() == m_keyNames.size()
        ? m_keyValuesAtLoad
        : GetKeyValues();
    database.StartTransaction();
    try {
        DeleteReferences(database);
        if (m_tableName == Katalog)
            DeleteKatalogRecord(database, m_keyNames, keyValues);
        else if (m_tableName == Mat)
            DeleteMatRecordByLists(database, m_keyNames, keyValues);
        else
            database.DeleteRecordWithTexts(m_tableName, m_keyNames, keyValues);
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

bool TZubDatenSatz::Save(TZubDbsBase &database, bool isNew)
{
    QStringList lines;
    TQKErrorCascade errors;
    // Kept to put back when the final commit fails after the inner write
    // already made its state the loaded one.
    const TZubRecord record = m_record;
    const TZubRecord loadedRecord = m_loadedRecord;
    const TEditMultiSprachListe texts = m_texts;
    const TEditMultiSprachListe loadedTexts = m_loadedTexts;
    const QStringList keyValuesAtLoad = m_keyValuesAtLoad;

    database.StartTransaction();
    try {
        if (isNew)
            Insert(database, &lines);
        else
            Update(database, &lines);
    } catch (const std::exception &e) {
        errors.AddError(TranslateW(u"!!Exception:"_s) + GetExceptionMessage(e));
    }
    if (errors.IsEmpty()) {
        try {
            database.Commit();
        } catch (const std::exception &e) {
            errors.AddError(TranslateW(u"!!Exception:"_s) + GetExceptionMessage(e));
            m_record = record;
            m_loadedRecord = loadedRecord;
            m_texts = texts;
            m_loadedTexts = loadedTexts;
            m_keyValuesAtLoad = keyValuesAtLoad;
        }
        if (errors.IsEmpty()) {
            if (!lines.isEmpty()) {
                errors.AddLines(lines, ekWarning);
                errors.Show(TranslateW(u"!!Warnungen beim Speichern."_s), nullptr, QString(),
                    QString(), QString(), 0);
            }
            return true;
        }
    } else {
        database.Rollback();
    }
    errors.AddLines(lines, ekWarning);
    errors.Show(
        TranslateW(u"!!Fehler beim Speichern."_s), nullptr, QString(), QString(), QString(), 1);
    return false;
}

void TZubDatenSatz::SaveExisting(TZubDbsBase &database)
{
    if (ExistsInDataBase(database)) {
        Update(database, nullptr);
        return;
    }
    WideMessageBox(nullptr,
        TranslateW(u"!!Datensatz wurde in der Zwischenzeit gelöscht."_s) + u"\r\n"_s
            + TranslateW(u"!!Speichern nicht möglich!"_s),
        QCoreApplication::applicationName(), MB_OK | MB_ICONERROR);
    const QStringList keyValues = GetKeyValues();
    database.FireChangeEvent(
        ZubChangeKind::AfterDelete, m_tableName, &keyValues, &m_keyNames, &m_record);
}

// --- several tables --------------------------------------------------------------------

QString TZubDatensatzMultTables::GetFieldText(
    const QString &table, const QString &field, const QString &language) const
{
    return GetFieldTextForTable(table, field, language);
}

QString TZubDatensatzMultTables::GetLoadedFieldText(
    const QString &table, const QString &field, const QString &language) const
{
    return GetLoadedFieldTextForTable(table, field, language);
}

TZubMultiSprache *TZubDatensatzMultTables::GetFieldMultiLang(
    const QString &table, const QString &field) const
{
    return GetFieldMultiLangForTable(table, field);
}

TZubMultiSprache *TZubDatensatzMultTables::GetLoadedFieldMultiLang(
    const QString &table, const QString &field, QString &value) const
{
    return GetLoadedFieldMultiLangForTable(table, field, value);
}

bool TZubDatensatzMultTables::HasField(const QString &table, const QString &field) const
{
    return HasFieldForTable(table, field);
}

void TZubDatensatzMultTables::SetFieldValue(
    const QString &table, const QString &field, const QString &value)
{
    SetFieldValueForTable(table, field, value);
}

void TZubDatensatzMultTables::SetFieldText(
    const QString &table, const QString &field, const QString &language, const QString &text)
{
    SetFieldTextForTable(table, field, language, text);
}

void TZubDatensatzMultTables::SetFieldMultiLang(
    const QString &table, const QString &field, const TZubMultiSprache &text)
{
    SetFieldMultiLangForTable(table, field, text);
}

bool TZubDatensatzMultTables::IsFieldModified(
    const QString &table, const QString &field, const QString &language) const
{
    return IsFieldModifiedForTable(table, field, language);
}

bool TZubDatensatzMultTables::IsEqual(const TZubDatenSatz &other) const
{
    return IsEqualForTables(other);
}

QString TZubDatensatzMultTables::GetFieldTextForTable(
    const QString &, const QString &, const QString &) const
{
    RaiseAbstract("GetFieldTextForTable");
}

QString TZubDatensatzMultTables::GetLoadedFieldTextForTable(
    const QString &, const QString &, const QString &) const
{
    RaiseAbstract("GetLoadedFieldTextForTable");
}

TZubMultiSprache *TZubDatensatzMultTables::GetFieldMultiLangForTable(
    const QString &, const QString &) const
{
    RaiseAbstract("GetFieldMultiLangForTable");
}

TZubMultiSprache *TZubDatensatzMultTables::GetLoadedFieldMultiLangForTable(
    const QString &, const QString &, QString &) const
{
    RaiseAbstract("GetLoadedFieldMultiLangForTable");
}

bool TZubDatensatzMultTables::HasFieldForTable(const QString &, const QString &) const
{
    RaiseAbstract("HasFieldForTable");
}

void TZubDatensatzMultTables::SetFieldValueForTable(
    const QString &, const QString &, const QString &)
{
    RaiseAbstract("SetFieldValueForTable");
}

void TZubDatensatzMultTables::SetFieldTextForTable(
    const QString &, const QString &, const QString &, const QString &)
{
    RaiseAbstract("SetFieldTextForTable");
}

void TZubDatensatzMultTables::SetFieldMultiLangForTable(
    const QString &, const QString &, const TZubMultiSprache &)
{
    RaiseAbstract("SetFieldMultiLangForTable");
}

bool TZubDatensatzMultTables::IsFieldModifiedForTable(
    const QString &, const QString &, const QString &) const
{
    RaiseAbstract("IsFieldModifiedForTable");
}

bool TZubDatensatzMultTables::IsEqualForTables(const TZubDatenSatz &) const
{
    RaiseAbstract("IsEqualForTables");
}

bool TZubDatensatzMultTables::IsEqualAll(const TZubDatenSatz &) const
{
    return false;
}
