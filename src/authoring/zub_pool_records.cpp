#include "authoring/zub_pool_records.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_material.h"
#include "authoring/zub_record_rules.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_environment.h"
#include "ui/zub_translate.h"
#include "viewers/import/zub_picture_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString Pool = u"POOL"_s;
const QString PoolEntry = u"POOLENTRY"_s;
const QString Images = u"IMAGES"_s;
const QString PImages = u"P_IMAGES"_s;
const QString PVer = u"P_VER"_s;
const QString PSprach = u"P_SPRACH"_s;
const QString PUsage = u"P_USAGE"_s;
const QString PWebInfo = u"P_WEBINFO"_s;
const QString PeImages = u"PE_IMAGES"_s;
const QString PeVer = u"PE_VER"_s;
const QString ITiffName = u"I_TIFFNAME"_s;
const QString IVer = u"I_VER"_s;
const QString IBlatt = u"I_BLATT"_s;
const QString IImages = u"I_IMAGES"_s;
const QString IPVer = u"I_PVER"_s;

// The POOL table has P_WEBINFO and the data dictionary marks it as a system
// field: such a field describes the hotspots for the web and goes stale with
// them.
bool PoolHasWebInfo(TZubDbsBase &database)
{
    if (!database.FieldExists(Pool, PWebInfo))
        return false;
    const IRefZubDataBaseDescription ref = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseField *field = ref->GetDescription()->FindField(Pool, PWebInfo);
    return field && (field->Flags & 8) != 0;
}

// The hotspot file beside a picture: same folder and base name, ".SEN"
// (either case, catalogues are authored on Windows).
QStringList SenCompanions(const QString &file)
{
    const QFileInfo info(file);
    const QString base = info.path() + u'/' + info.completeBaseName();
    return { base + u".SEN"_s, base + u".sen"_s };
}

// A new temporary file with the extension of the source holding its bytes;
// empty when it could not be made.
QString CopyToTemporaryFile(const QString &source)
{
    const QString suffix = QFileInfo(source).suffix();
    QTemporaryFile target(
        QDir::tempPath() + u"/zubpool_XXXXXX"_s + (suffix.isEmpty() ? QString() : u'.' + suffix));
    target.setAutoRemove(false);
    QFile in(source);
    if (!target.open() || !in.open(QIODevice::ReadOnly))
        return QString();
    if (target.write(in.readAll()) < 0) {
        target.remove();
        return QString();
    }
    target.close();
    return target.fileName();
}

bool SameKeyField(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- pool drawing ------------------------------------------------------------------------

TPoolZeichnung::TPoolZeichnung()
{
    SetTableName(Pool);
}

TPoolZeichnung::~TPoolZeichnung()
{
    RemoveTemporaryPicture();
}

void TPoolZeichnung::RemoveTemporaryPicture()
{
    if (m_temporaryFile && !m_pictureFile.isEmpty() && QFile::remove(m_pictureFile)) {
        for (const QString &companion : SenCompanions(m_pictureFile))
            QFile::remove(companion);
    }
    m_temporaryFile = false;
}

void TPoolZeichnung::Clear()
{
    TZubDatenSatz::Clear();
    RemoveTemporaryPicture();
    m_pictureFile.clear();
    m_hotspots.Clear();
    m_modifiedFlag = false;
    m_hotspotsChanged = false;
    m_pictureChanged = false;
}

void TPoolZeichnung::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_hotspots.SetDatabase(&database);
    // a new drawing has no stored hotspots
    m_hotspots.StartEmpty();
}

void TPoolZeichnung::Assign(TZubDbsBase *database, const TZubDatenSatz &other)
{
    if (const auto *drawing = dynamic_cast<const TPoolZeichnung *>(&other))
        CopyFrom(database, *drawing);
    else
        TZubDatenSatz::Assign(database, other);
}

void TPoolZeichnung::TakeKeysIntoHotspots(TZubDbsBase *database)
{
    m_hotspots.SetKeys(database, GetImages(), GetUsage(), GetSprach(), GetVer());
}

void TPoolZeichnung::LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    TZubDatenSatz::LoadFromRecord(database, record, remember);
    m_temporaryFile = false;
    m_pictureChanged = false;
    TakeKeysIntoHotspots(&database);
}

void TPoolZeichnung::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    TZubDatenSatz::LoadByKey(database, keyValues);
    TakeKeysIntoHotspots(&database);
    m_pictureChanged = false;
}

void TPoolZeichnung::SetFieldValue(const QString &table, const QString &field, const QString &value)
{
    TZubDatenSatz::SetFieldValue(table, field, value);
    if (!IsKeyField(field) || !IsKeyModified())
        return;
    m_hotspots.SetImages(GetImages());
    m_hotspots.SetVer(GetVer());
    m_hotspots.SetSprach(GetSprach());
    m_hotspots.SetUsage(GetUsage());
}

bool TPoolZeichnung::IsModified() const
{
    return m_modifiedFlag || TZubDatenSatz::IsModified();
}

bool TPoolZeichnung::IsValidLanguage(TZubDbsBase &database, const QString &code)
{
    return code.isEmpty() || TZubDatenSatz::IsValidLanguage(database, code);
}

bool TPoolZeichnung::IsValidKeyValue(const QString &field, const QString &value)
{
    if (!IsKeyField(field))
        return false;
    if (SameKeyField(field, PImages))
        return !value.trimmed().isEmpty();
    return true;
}

QString TPoolZeichnung::OldKeyValue(const QString &field) const
{
    const qsizetype at = m_keyNames.indexOf(field);
    if (at >= 0 && at < m_keyValuesAtLoad.size())
        return m_keyValuesAtLoad.at(at);
    return m_loadedRecord.ValueOrEmpty(field);
}

bool TPoolZeichnung::IsInUse(TZubDbsBase &database)
{
    return database.RecordExists(
        Images, { IImages, IPVer }, { OldKeyValue(PImages), OldKeyValue(PVer) });
}

void TPoolZeichnung::UpdateReferences(TZubDbsBase &database)
{
    if (!IsKeyModified())
        return;
    if (HasLanguageUsageKey()) {
        TZubRecord link;
        link.SetValue(u"L_IMAGES"_s, GetImages());
        link.SetValue(u"L_VER"_s, GetVer());
        link.SetValue(u"L_SPRACH"_s, GetSprach());
        link.SetValue(u"L_USAGE"_s, GetUsage());
        database.UpdateRecord(Links, { u"L_IMAGES"_s, u"L_VER"_s, u"L_SPRACH"_s, u"L_USAGE"_s },
            nullptr, link,
            { OldKeyValue(PImages), OldKeyValue(PVer), OldKeyValue(PSprach), OldKeyValue(PUsage) });
        // the sheets name the drawing without language and usage: they
        // follow the pool entry
        return;
    }
    const QStringList oldKey { OldKeyValue(PImages), OldKeyValue(PVer) };
    TZubRecord link;
    link.SetValue(u"L_IMAGES"_s, GetImages());
    link.SetValue(u"L_VER"_s, GetVer());
    database.UpdateRecord(Links, { u"L_IMAGES"_s, u"L_VER"_s }, nullptr, link, oldKey);
    TZubRecord sheet;
    sheet.SetValue(IImages, GetImages());
    sheet.SetValue(IPVer, GetVer());
    database.UpdateRecord(Images, { IImages, IPVer }, nullptr, sheet, oldKey);
}

void TPoolZeichnung::DeleteReferences(TZubDbsBase &database)
{
    // the hotspots go with the drawing in Delete; the sheets follow the
    // pool entry
    Q_UNUSED(database);
}

bool TPoolZeichnung::StorePicture(TZubDbsBase &database, const QString &file, QStringList *messages)
{
    const QStringList keyNames = m_keyNames;
    const QStringList keyValues = GetKeyValues();
    QString imageType;
    bool withType = database.FieldExists(Pool, u"P_IMGTYPE"_s);
    // The picture goes into this drawing's own row, whatever language and
    // usage the import is told.
    const TPicturePoolStore store = [&](const QString &, const QString &, const QString &,
                                        const QString &, const QString &prepared) {
        QStringList lines;
        TZubRecord row;
        const QString ext = QFileInfo(prepared).suffix();
        imageType = IsViewerDrawingExt(ext) ? ext : QString();
        if (withType)
            row.SetValue(u"P_IMGTYPE"_s, imageType);
        if (!database.RecordExists(Pool, keyNames, keyValues)) {
            for (qsizetype i = 0; i < keyNames.size(); ++i)
                row.SetValue(keyNames.at(i), keyValues.at(i));
            database.InsertRecord(Pool, row, QString(), &lines);
        } else if (row.FieldCount() > 0) {
            database.UpdateRecord(Pool, keyNames, &lines, row, keyValues);
        }
        database.WriteBlobFromFile(Pool, keyNames, &lines, prepared, u"P_DATA"_s, keyValues);
        return lines;
    };
    const bool stored = ImportPictureFile(store, &database.GetConfig(), GetImages(), GetVer(),
        false, messages, file, GetUsage(), GetSprach());
    if (stored && withType) {
        // a later save of the row keeps the type just written
        m_record.SetValue(u"P_IMGTYPE"_s, imageType);
        m_loadedRecord.SetValue(u"P_IMGTYPE"_s, imageType);
    }
    return stored;
}

bool TPoolZeichnung::IsStored(TZubDbsBase &database) const
{
    return m_keyValuesAtLoad.size() == m_keyNames.size() && !m_keyNames.isEmpty()
        && database.RecordExists(Pool, m_keyNames, m_keyValuesAtLoad);
}

void TPoolZeichnung::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    InTransaction(database, [&] {
        TZubDatenSatz::Insert(database, errorLines);
        m_hotspots.SetDatabase(&database);
        m_hotspots.SetImages(GetImages());
        m_hotspots.SetVer(GetVer());
        m_hotspots.SetSprach(GetSprach());
        m_hotspots.SetUsage(GetUsage());
        m_hotspots.Save(database, errorLines);
        if (!m_pictureFile.isEmpty() && QFileInfo::exists(m_pictureFile)) {
            QStringList messages;
            const bool stored = StorePicture(database, m_pictureFile, &messages);
            if (errorLines) {
                m_errors.AddLines(messages, stored ? ekWarning : ekError);
                errorLines->append(messages);
            }
        }
    });
    m_modifiedFlag = false;
    m_hotspotsChanged = false;
    m_pictureChanged = false;
}

void TPoolZeichnung::Update(TZubDbsBase &database, QStringList *errorSink)
{
    const bool keyChanged = IsKeyModified();
    InTransaction(database, [&] {
        if (m_hotspotsChanged) {
            if (PoolHasWebInfo(database) && m_record.HasField(PWebInfo))
                m_record.SetValue(PWebInfo, QString());
            // removed under the keys they were stored with before the row
            // (and with it the hotspot keys) can change
            m_hotspots.DeleteStored(database);
        }
        TZubDatenSatz::Update(database, errorSink);
        if (m_hotspotsChanged)
            m_hotspots.Save(database, errorSink);
        if (m_pictureChanged) {
            if (!m_pictureFile.isEmpty() && QFileInfo::exists(m_pictureFile)) {
                QStringList messages;
                const bool stored = StorePicture(database, m_pictureFile, &messages);
                m_errors.AddLines(messages, stored ? ekWarning : ekError);
                if (errorSink)
                    errorSink->append(messages);
            } else {
                ClearPicture(database);
            }
        }
    });
    if (keyChanged && !m_hotspotsChanged && !m_pictureChanged) {
        // the stored hotspots were renamed with the row: read them under the
        // new key from now on
        TakeKeysIntoHotspots(&database);
    }
    m_hotspotsChanged = false;
    m_modifiedFlag = false;
    m_pictureChanged = false;
}

void TPoolZeichnung::Delete(TZubDbsBase &database)
{
    InTransaction(database, [&] {
        TZubDatenSatz::Delete(database);
        m_hotspots.DeleteStored(database);
    });
}

void TPoolZeichnung::GetDisplayValues(
    TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts)
{
    FillDisplayValues(database, layout, { HasData() ? &m_record : nullptr }, texts);
}

QString TPoolZeichnung::GetImages() const
{
    return m_record.ValueOrEmpty(PImages);
}

QString TPoolZeichnung::GetVer() const
{
    return m_record.ValueOrEmpty(PVer);
}

QString TPoolZeichnung::GetSprach() const
{
    return HasLanguageUsageKey() ? m_record.ValueOrEmpty(PSprach) : QString();
}

QString TPoolZeichnung::GetUsage() const
{
    return HasLanguageUsageKey() ? m_record.ValueOrEmpty(PUsage) : QString();
}

void TPoolZeichnung::SetImages(const QString &text)
{
    SetFieldValue(Pool, PImages, text);
}

void TPoolZeichnung::SetVer(const QString &text)
{
    SetFieldValue(Pool, PVer, text);
}

bool TPoolZeichnung::HasLanguageUsageKey() const
{
    return IsKeyField(PSprach) && IsKeyField(PUsage);
}

void TPoolZeichnung::CopyFrom(TZubDbsBase *database, const TPoolZeichnung &other)
{
    if (this == &other)
        return;
    Clear();
    TZubDatenSatz::Assign(database, other);
    m_hotspots.CopyFrom(database, other.m_hotspots);
    m_pictureChanged = other.m_pictureChanged;
    m_hotspotsChanged = other.m_hotspotsChanged;
    if (!other.m_pictureFile.isEmpty()) {
        if (other.m_temporaryFile) {
            // the copy owns a file of its own, with its hotspot file
            m_pictureFile = CopyToTemporaryFile(other.m_pictureFile);
            m_temporaryFile = !m_pictureFile.isEmpty();
            if (m_temporaryFile) {
                const QStringList from = SenCompanions(other.m_pictureFile);
                const QStringList to = SenCompanions(m_pictureFile);
                for (int i = 0; i < from.size(); ++i) {
                    if (QFileInfo::exists(from.at(i))) {
                        QFile::copy(from.at(i), to.at(i));
                        break;
                    }
                }
            }
        } else {
            m_pictureFile = other.m_pictureFile;
        }
    }
    m_modifiedFlag = other.m_modifiedFlag;
}

bool TPoolZeichnung::LoadPictureFile(TZubDbsBase &database, const QString &file)
{
    if (file.isEmpty()) {
        InTransaction(database, [&] {
            m_hotspots.DeleteStored(database);
            ResetPicture();
        });
        return true;
    }
    if (!QFileInfo::exists(file))
        return false;
    bool stored = false;
    database.StartTransaction();
    try {
        m_hotspots.DeleteStored(database);
        stored = StorePicture(database, file, nullptr);
        if (stored) {
            ResetPicture();
            m_hotspots.ImportFromDrawingFile(
                database, file, GetUsage(), GetSprach(), GetVer(), GetImages());
            if (m_hotspots.Count() > 0)
                m_hotspots.Save(database, nullptr);
            database.Commit();
        } else {
            // a picture that cannot be stored leaves the drawing as it was
            database.Rollback();
        }
    } catch (...) {
        database.Rollback();
        throw;
    }
    return stored;
}

void TPoolZeichnung::ClearPicture(TZubDbsBase &database)
{
    InTransaction(database, [&] { LoadPictureFile(database, QString()); });
}

void TPoolZeichnung::ResetPicture()
{
    RemoveTemporaryPicture();
    m_pictureFile.clear();
    m_temporaryFile = false;
    m_hotspots.StartEmpty();
    m_modifiedFlag = true;
    m_hotspotsChanged = true;
}

void TPoolZeichnung::SetPictureFile(const QString &file, bool temporary)
{
    if (file != m_pictureFile)
        RemoveTemporaryPicture();
    m_pictureFile = file;
    m_temporaryFile = temporary && !file.isEmpty();
    m_pictureChanged = true;
    m_modifiedFlag = true;
}

// --- pool drawing list ---------------------------------------------------------------------

TPoolZeichnung *TPoolZeichnungList::Add(std::unique_ptr<TPoolZeichnung> drawing)
{
    m_items.push_back(std::move(drawing));
    return m_items.back().get();
}

void TPoolZeichnungList::CopyFrom(TZubDbsBase *database, const TPoolZeichnungList &other)
{
    if (this == &other)
        return;
    m_items.clear();
    for (const auto &drawing : other.m_items) {
        auto copy = std::make_unique<TPoolZeichnung>();
        copy->CopyFrom(database, *drawing);
        m_items.push_back(std::move(copy));
    }
}

void TPoolZeichnungList::LoadForDrawing(
    TZubDbsBase &database, const QString &name, const QString &version)
{
    m_items.clear();
    TZubRecords rows;
    // the pictures stay in the database until they are asked for
    database.ReadRecordsWithoutBlobs(rows, Pool, false, { name, version }, { PImages, PVer });
    for (int i = 0; i < rows.Count(); ++i) {
        auto drawing = std::make_unique<TPoolZeichnung>();
        drawing->LoadFromRecord(database, *rows.GetRecord(i), true);
        m_items.push_back(std::move(drawing));
    }
}

// --- pool entry ----------------------------------------------------------------------------

TPoolEntry::TPoolEntry()
{
    SetTableName(PoolEntry);
}

void TPoolEntry::Clear()
{
    TZubDatenSatz::Clear();
    m_drawings.Clear();
    m_loaded = false;
}

void TPoolEntry::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_drawings.Clear();
    m_loaded = true;
    m_database = &database;
}

void TPoolEntry::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    TZubDatenSatz::LoadByKey(database, keyValues);
    m_loaded = false;
    m_database = &database;
}

void TPoolEntry::LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    TZubDatenSatz::LoadFromRecord(database, record, remember);
    m_drawings.Clear();
    m_loaded = false;
    m_database = &database;
}

bool TPoolEntry::HasData() const
{
    return TZubDatenSatz::HasData()
        && !(m_record.ValueOrEmpty(PeImages).isEmpty() && m_record.ValueOrEmpty(PeVer).isEmpty());
}

bool TPoolEntry::IsValidKeyValue(const QString &, const QString &)
{
    return true;
}

QString TPoolEntry::OldKeyValue(const QString &field) const
{
    const qsizetype at = m_keyNames.indexOf(field);
    if (at >= 0 && at < m_keyValuesAtLoad.size())
        return m_keyValuesAtLoad.at(at);
    return m_loadedRecord.ValueOrEmpty(field);
}

bool TPoolEntry::IsInUse(TZubDbsBase &database)
{
    return database.RecordExists(
        Images, { IImages, IPVer }, { OldKeyValue(PeImages), OldKeyValue(PeVer) });
}

bool TPoolEntry::IsUsedByExistingAssembly(TZubDbsBase &database) const
{
    TZubRecords sheets;
    database.ReadRecords(
        sheets, Images, { OldKeyValue(PeImages), OldKeyValue(PeVer) }, { IImages, IPVer });
    for (int i = 0; i < sheets.Count(); ++i) {
        const TZubRecord &sheet = *sheets.GetRecord(i);
        if (AssemblyExists(database, sheet.ValueOrEmpty(ITiffName), sheet.ValueOrEmpty(IVer)))
            return true;
    }
    return false;
}

void TPoolEntry::GetDisplayValues(TZubDbsBase &, const TStuecklistenFelder &, QStringList &) { }

void TPoolEntry::UpdateReferences(TZubDbsBase &database)
{
    if (!IsKeyModified())
        return;
    TZubRecord sheet;
    sheet.SetValue(IImages, GetImages());
    sheet.SetValue(IPVer, GetVer());
    database.UpdateRecord(
        Images, { IImages, IPVer }, nullptr, sheet, { OldKeyValue(PeImages), OldKeyValue(PeVer) });
}

void TPoolEntry::DeleteReferences(TZubDbsBase &database)
{
    if (IsUsedByExistingAssembly(database)) {
        throw QKException(
            TranslateW(u"!!Die Zeichnung wird noch als Blatt einer Baugruppe verwendet"_s) + u": "_s
            + OldKeyValue(PeImages) + u' ' + OldKeyValue(PeVer));
    }
    TZubRecords sheets;
    database.ReadRecords(
        sheets, Images, { OldKeyValue(PeImages), OldKeyValue(PeVer) }, { IImages, IPVer });
    for (int i = 0; i < sheets.Count(); ++i) {
        const TZubRecord &sheet = *sheets.GetRecord(i);
        database.DeleteWhere(Images, { ITiffName, IVer, IBlatt },
            { sheet.ValueOrEmpty(ITiffName), sheet.ValueOrEmpty(IVer),
                sheet.ValueOrEmpty(IBlatt) });
    }
}

void TPoolEntry::EnsureDrawings()
{
    if (!m_loaded)
        LoadDrawings();
}

void TPoolEntry::LoadDrawings()
{
    if (!m_database)
        throw QKException(u"TPoolEntry.LoadDrawings: no database"_s);
    m_drawings.LoadForDrawing(*m_database, OldKeyValue(PeImages), OldKeyValue(PeVer));
    m_loaded = true;
}

void TPoolEntry::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    if (!m_database)
        m_database = &database;
    InTransaction(database, [&] {
        TZubDatenSatz::Insert(database, errorLines);
        EnsureDrawings();
        for (int i = 0; i < m_drawings.Count(); ++i) {
            TPoolZeichnung *drawing = m_drawings.GetItem(i);
            // a drawing belongs to its entry's name and version
            if (drawing->GetImages() != GetImages())
                drawing->SetImages(GetImages());
            if (drawing->GetVer() != GetVer())
                drawing->SetVer(GetVer());
            drawing->Insert(database, errorLines);
        }
    });
}

void TPoolEntry::Update(TZubDbsBase &database, QStringList *errorSink)
{
    if (!m_database)
        m_database = &database;
    InTransaction(database, [&] {
        EnsureDrawings();
        for (int i = 0; i < m_drawings.Count(); ++i) {
            TPoolZeichnung *drawing = m_drawings.GetItem(i);
            if (drawing->GetImages() != GetImages())
                drawing->SetImages(GetImages());
            if (drawing->GetVer() != GetVer())
                drawing->SetVer(GetVer());
            // a drawing added to the entry since it was loaded is new
            if (drawing->IsStored(database))
                drawing->Update(database, errorSink);
            else
                drawing->Insert(database, errorSink);
        }
        TZubDatenSatz::Update(database, errorSink);
    });
}

void TPoolEntry::Delete(TZubDbsBase &database)
{
    if (!m_database)
        m_database = &database;
    // refused before anything goes
    if (IsUsedByExistingAssembly(database)) {
        throw QKException(
            TranslateW(u"!!Die Zeichnung wird noch als Blatt einer Baugruppe verwendet"_s) + u": "_s
            + OldKeyValue(PeImages) + u' ' + OldKeyValue(PeVer));
    }
    InTransaction(database, [&] {
        EnsureDrawings();
        for (int i = m_drawings.Count() - 1; i >= 0; --i)
            m_drawings.GetItem(i)->Delete(database);
        // the base delete removes the sheet assignments first
        TZubDatenSatz::Delete(database);
    });
    m_drawings.Clear();
}

QString TPoolEntry::GetImages() const
{
    return m_record.ValueOrEmpty(PeImages);
}

QString TPoolEntry::GetVer() const
{
    return m_record.ValueOrEmpty(PeVer);
}

void TPoolEntry::CopyFrom(TZubDbsBase *database, const TPoolEntry &other)
{
    if (this == &other)
        return;
    TZubDatenSatz::Assign(database, other);
    m_database = database ? database : other.m_database;
    m_drawings.CopyFrom(m_database, other.m_drawings);
    m_loaded = other.m_loaded;
}

// --- sheet -----------------------------------------------------------------------------------

TKnotenZeichnung::TKnotenZeichnung()
    : m_poolEntry(std::make_unique<TPoolEntry>())
{
    SetTableName(Images);
}

TKnotenZeichnung::~TKnotenZeichnung() = default;

void TKnotenZeichnung::Clear()
{
    TZubDatenSatz::Clear();
    m_poolEntry->Clear();
}

void TKnotenZeichnung::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_poolEntry->InitNew(database);
    m_database = &database;
}

void TKnotenZeichnung::Assign(TZubDbsBase *database, const TZubDatenSatz &other)
{
    if (const auto *sheet = dynamic_cast<const TKnotenZeichnung *>(&other))
        CopyFrom(database, *sheet);
    else
        TZubDatenSatz::Assign(database, other);
}

void TKnotenZeichnung::LoadPoolEntry(TZubDbsBase &database)
{
    m_poolEntry->LoadByKeyValues(database, { GetImages(), GetPVer() });
}

void TKnotenZeichnung::LoadFromRecord(
    TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    TZubDatenSatz::LoadFromRecord(database, record, remember);
    LoadPoolEntry(database);
    m_database = &database;
}

void TKnotenZeichnung::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    m_database = &database;
    TZubDatenSatz::LoadByKey(database, keyValues);
    LoadPoolEntry(database);
}

void TKnotenZeichnung::UpdateReferences(TZubDbsBase &) { }

void TKnotenZeichnung::DeleteReferences(TZubDbsBase &) { }

bool TKnotenZeichnung::IsInUse(TZubDbsBase &)
{
    return false;
}

bool TKnotenZeichnung::IsValidKeyValue(const QString &field, const QString &value)
{
    if (!IsKeyField(field))
        return false;
    if (SameKeyField(field, ITiffName))
        return !value.trimmed().isEmpty();
    return true;
}

void TKnotenZeichnung::GetDisplayValues(TZubDbsBase &, const TStuecklistenFelder &, QStringList &)
{
}

bool TKnotenZeichnung::IsEqual(const TZubDatenSatz &other) const
{
    const auto *sheet = dynamic_cast<const TKnotenZeichnung *>(&other);
    if (!sheet)
        return false;
    return TZubDatenSatz::IsEqual(other) && m_poolEntry->IsEqual(*sheet->m_poolEntry);
}

QString TKnotenZeichnung::GetFieldTextForTable(
    const QString &table, const QString &field, const QString &language) const
{
    return table == Images ? TZubDatenSatz::GetFieldText(table, field, language) : QString();
}

QString TKnotenZeichnung::GetLoadedFieldTextForTable(
    const QString &table, const QString &field, const QString &language) const
{
    return table == Images ? TZubDatenSatz::GetLoadedFieldText(table, field, language) : QString();
}

TZubMultiSprache *TKnotenZeichnung::GetFieldMultiLangForTable(
    const QString &table, const QString &field) const
{
    return table == Images ? TZubDatenSatz::GetFieldMultiLang(table, field) : nullptr;
}

TZubMultiSprache *TKnotenZeichnung::GetLoadedFieldMultiLangForTable(
    const QString &table, const QString &field, QString &value) const
{
    return table == Images ? TZubDatenSatz::GetLoadedFieldMultiLang(table, field, value) : nullptr;
}

bool TKnotenZeichnung::HasFieldForTable(const QString &table, const QString &field) const
{
    return table == Images && TZubDatenSatz::HasField(table, field);
}

void TKnotenZeichnung::SetFieldValueForTable(
    const QString &table, const QString &field, const QString &value)
{
    if (table == Images)
        TZubDatenSatz::SetFieldValue(table, field, value);
}

void TKnotenZeichnung::SetFieldTextForTable(
    const QString &table, const QString &field, const QString &language, const QString &text)
{
    if (table == Images)
        TZubDatenSatz::SetFieldText(table, field, language, text);
}

void TKnotenZeichnung::SetFieldMultiLangForTable(
    const QString &table, const QString &field, const TZubMultiSprache &text)
{
    if (table == Images)
        TZubDatenSatz::SetFieldMultiLang(table, field, text);
}

bool TKnotenZeichnung::IsFieldModifiedForTable(
    const QString &table, const QString &field, const QString &language) const
{
    return table == Images && TZubDatenSatz::IsFieldModified(table, field, language);
}

QString TKnotenZeichnung::GetImages() const
{
    return m_record.ValueOrEmpty(IImages);
}

QString TKnotenZeichnung::GetPVer() const
{
    return m_record.ValueOrEmpty(IPVer);
}

void TKnotenZeichnung::SetTiffName(const QString &text)
{
    SetFieldValue(Images, ITiffName, text);
}

void TKnotenZeichnung::SetVer(const QString &text)
{
    SetFieldValue(Images, IVer, text);
}

void TKnotenZeichnung::CopyFrom(TZubDbsBase *database, const TKnotenZeichnung &other)
{
    if (this == &other)
        return;
    TZubDatenSatz::Assign(database, other);
    m_database = database ? database : other.m_database;
    m_poolEntry->CopyFrom(m_database, *other.m_poolEntry);
}

// --- sheets of an assembly -------------------------------------------------------------------

TKnotenZeichnungen::TKnotenZeichnungen() = default;
TKnotenZeichnungen::~TKnotenZeichnungen() = default;

void TKnotenZeichnungen::Clear()
{
    m_sheets.clear();
    m_stored.clear();
    m_modified = false;
    m_loaded = true;
    m_errors.Clear();
}

void TKnotenZeichnungen::ReadPageNumberSetting()
{
    m_pageNumberAutomatic = !m_database
        || m_database->GetConfig().ReadBool(
            u"DATABASE\\Edit\\ImagesEditOptions\\PageNumberAutomatic"_s, true);
}

void TKnotenZeichnungen::Reset(TZubDbsBase *database)
{
    Clear();
    m_kVari.clear();
    m_kVer.clear();
    m_database = database;
    ReadPageNumberSetting();
}

void TKnotenZeichnungen::SetAssembly(
    TZubDbsBase &database, const QString &number, const QString &version)
{
    Clear();
    m_kVari = number;
    m_kVer = version;
    m_database = &database;
    m_loaded = false;
    ReadPageNumberSetting();
}

void TKnotenZeichnungen::EnsureLoaded()
{
    if (!m_loaded)
        Load();
}

int TKnotenZeichnungen::Count()
{
    EnsureLoaded();
    return int(m_sheets.size());
}

TKnotenZeichnung *TKnotenZeichnungen::GetItem(int index)
{
    EnsureLoaded();
    return m_sheets.at(size_t(index)).get();
}

void TKnotenZeichnungen::Load()
{
    if (!m_database)
        throw QKException(u"TKnotenZeichnungen.Load: no database"_s);
    TZubDbsBase &database = *m_database;
    TZubRecords rows;
    database.ReadRecords(rows, Images, { m_kVari, m_kVer }, { ITiffName, IVer });
    rows.SortTyped({ IBlatt }, { SortNatural });
    m_stored.clear();
    m_sheets.clear();
    for (auto *list : { &m_stored, &m_sheets }) {
        for (int i = 0; i < rows.Count(); ++i) {
            auto sheet = std::make_unique<TKnotenZeichnung>();
            sheet->InitNew(database);
            sheet->LoadFromRecord(database, *rows.GetRecord(i), true);
            list->push_back(std::move(sheet));
        }
    }
    m_loaded = true;
}

void TKnotenZeichnungen::SetKVari(const QString &value)
{
    EnsureLoaded();
    m_kVari = value;
    for (const auto &sheet : m_sheets)
        sheet->SetTiffName(value);
    m_modified = true;
}

void TKnotenZeichnungen::SetKVer(const QString &value)
{
    EnsureLoaded();
    m_kVer = value;
    for (const auto &sheet : m_sheets)
        sheet->SetVer(value);
    m_modified = true;
}

void TKnotenZeichnungen::Assign(const TKnotenZeichnungen &other)
{
    if (this == &other)
        return;
    m_database = other.m_database;
    m_modified = other.m_modified;
    m_loaded = other.m_loaded;
    m_pageNumberAutomatic = other.m_pageNumberAutomatic;
    for (auto [target, source] :
        { std::pair { &m_sheets, &other.m_sheets }, std::pair { &m_stored, &other.m_stored } }) {
        target->clear();
        for (const auto &sheet : *source) {
            auto copy = std::make_unique<TKnotenZeichnung>();
            copy->CopyFrom(m_database, *sheet);
            copy->SetTiffName(other.m_kVari);
            copy->SetVer(other.m_kVer);
            target->push_back(std::move(copy));
        }
    }
    m_errors.Assign(other.m_errors);
    m_kVari = other.m_kVari;
    m_kVer = other.m_kVer;
}

bool TKnotenZeichnungen::IsValid() const
{
    for (const auto *list : { &m_sheets, &m_stored }) {
        for (const auto &sheet : *list) {
            if (!sheet || !sheet->HasDatabase())
                return false;
        }
    }
    return true;
}
