/*
 * Keeps the pictures of an ICONS row in temporary files while the icon is edited and writes them
 * back together with the row. They are read on demand, when a picture is asked for, replaced or
 * needed for a comparison, and m_picturesLoaded remembers that this was done. Each icon owns its
 * files: assigning makes new copies, and Clear and the destructor delete them. Loading another row
 * clears first, so pictures of the previous row cannot be taken for those of the new one.
 */
#include "authoring/zub_icon.h"

#include "authoring/zub_material.h"
#include "authoring/zub_record_rules.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/io/zub_files.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

const QString Icons = u"ICONS"_s;
const QString IIcon = u"I_ICON"_s;
const QString IData = u"I_DATA"_s;
const QString IDataPrt = u"I_DATAPRT"_s;

void RemoveFile(QString &file)
{
    if (!file.isEmpty() && QFile::exists(file))
        QFile::remove(file);
    // The path is emptied even if no file was there, so a second call does nothing.
    file.clear();
}

// A copy of the file under a new temporary name with the extension; empty
// when the file does not exist or cannot be copied.
QString CopyToTemp(const QString &file, const QString &ext)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    // QFile::copy does not overwrite, so the new name must not belong to an existing file.
    const QString target = MakeTempFileName(ext);
    if (!QFile::copy(file, target))
        return QString();
    // The copy inherits the source's permissions; a read-only source would leave a temporary file
    // that may resist being replaced or deleted.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

} // namespace

TZubIcon::TZubIcon()
{
    SetTableName(Icons);
}

TZubIcon::~TZubIcon()
{
    DeleteTempFiles();
}

QString TZubIcon::GetName() const
{
    return m_record.ValueOrEmpty(IIcon);
}

bool TZubIcon::HasPrintPicture(TZubDbsBase &database)
{
    // 4.4 has no exact binary form. The small tolerance lets a version that comes out a hair below
    // it still count, while 4.3 stays out.
    return database.GetConfig().GetDatabaseVersion() >= 4.4 - 1e-9;
}

void TZubIcon::LoadPictures(TZubDbsBase &database)
{
    if (m_picturesLoaded)
        return;
    DeleteTempFiles();
    const QString name = GetName();
    auto read = [&](const QString &field, QString &target) {
        const QString file = MakeTempFileName(u"PNG"_s);
        const bool found = database.ReadBlobToFile(Icons, { IIcon }, file, field, { name });
        // The target is set only for a file with content. Otherwise it stays empty, as
        // DeleteTempFiles left it, and a leftover empty file is removed.
        if (found && QFileInfo(file).isFile() && QFileInfo(file).size() > 0) {
            target = file;
        } else if (QFile::exists(file)) {
            QFile::remove(file);
        }
    };
    read(IData, m_pictureFile);
    if (HasPrintPicture(database))
        read(IDataPrt, m_printPictureFile);
    // Set even when no picture was found, so the absence is not looked up again. If a read throws,
    // the flag stays false and the next call starts over.
    m_picturesLoaded = true;
}

QString TZubIcon::GetPictureFile(TZubDbsBase &database, bool forPrint)
{
    LoadPictures(database);
    return forPrint ? m_printPictureFile : m_pictureFile;
}

void TZubIcon::SetPictureFile(TZubDbsBase &database, const QString &file, bool forPrint)
{
    // Reads the picture of the other kind too, before the flag claims that both are present. It
    // also keeps a later LoadPictures from deleting the file set here.
    LoadPictures(database);
    QString &target = forPrint ? m_printPictureFile : m_pictureFile;
    RemoveFile(target);
    target = CopyToTemp(file, u"PNG"_s);
    m_picturesLoaded = true;
    m_pictureSet = true;
}

void TZubIcon::WritePictures(TZubDbsBase &database)
{
    // Pictures neither read nor set cannot differ from the stored ones.
    if (!m_picturesLoaded)
        return;
    // The blobs are addressed by the current I_ICON, so the row must already be stored under that
    // name.
    const QString name = GetName();
    // a missing or empty file writes nothing: the stored picture stays
    auto write = [&](const QString &file, const QString &field) {
        const QFileInfo info(file);
        if (file.isEmpty() || !info.isFile() || info.size() == 0)
            return;
        database.WriteBlobFromFile(Icons, { IIcon }, nullptr, file, field, { name });
    };
    write(m_pictureFile, IData);
    if (HasPrintPicture(database))
        write(m_printPictureFile, IDataPrt);
}

void TZubIcon::AssignIcon(TZubDbsBase *database, const TZubIcon &icon)
{
    // Clear would delete the very files that are to be copied.
    if (&icon == this)
        return;
    Clear();
    // The qualified call is needed: the virtual Assign leads back into this method.
    TZubDatenSatz::Assign(database, icon);
    m_database = icon.m_database;
    m_picturesLoaded = icon.m_picturesLoaded;
    m_pictureSet = icon.m_pictureSet;
    m_pictureFile = CopyToTemp(icon.m_pictureFile, QFileInfo(icon.m_pictureFile).suffix());
    m_printPictureFile =
        CopyToTemp(icon.m_printPictureFile, QFileInfo(icon.m_printPictureFile).suffix());
    m_changed = icon.m_changed;
}

void TZubIcon::DeleteTempFiles()
{
    RemoveFile(m_pictureFile);
    RemoveFile(m_printPictureFile);
}

bool TZubIcon::IsModified() const
{
    return m_changed || TZubDatenSatz::IsModified();
}

bool TZubIcon::IsValidLanguage(TZubDbsBase &database, const QString &code)
{
    return code.isEmpty() || TZubDatenSatz::IsValidLanguage(database, code);
}

void TZubIcon::UpdateReferences(TZubDbsBase &) { }

void TZubIcon::DeleteReferences(TZubDbsBase &) { }

void TZubIcon::Clear()
{
    // m_database is kept; the loading methods and InitNew set it afterwards.
    TZubDatenSatz::Clear();
    DeleteTempFiles();
    m_changed = false;
    m_pictureSet = false;
    m_picturesLoaded = false;
}

void TZubIcon::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_database = &database;
}

void TZubIcon::Assign(TZubDbsBase *database, const TZubDatenSatz &other)
{
    // A record of another type is ignored and leaves this icon unchanged.
    if (const auto *icon = dynamic_cast<const TZubIcon *>(&other))
        AssignIcon(database, *icon);
}

void TZubIcon::LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    Clear();
    TZubDatenSatz::LoadFromRecord(database, record, remember);
    m_database = &database;
}

void TZubIcon::LoadByKeyValues(TZubDbsBase &database, std::initializer_list<QString> keyValues)
{
    Clear();
    TZubDatenSatz::LoadByKeyValues(database, keyValues);
    m_database = &database;
}

void TZubIcon::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    // The row goes first because the pictures are written into it by name; the shared transaction
    // ties both steps together.
    InTransaction(database, [&] {
        TZubDatenSatz::Insert(database, errorLines);
        WritePictures(database);
    });
    m_changed = false;
}

void TZubIcon::Delete(TZubDbsBase &database)
{
    TZubDatenSatz::Delete(database);
}

void TZubIcon::Update(TZubDbsBase &database, QStringList *errorSink)
{
    InTransaction(database, [&] {
        TZubDatenSatz::Update(database, errorSink);
        WritePictures(database);
        m_pictureSet = false;
        m_changed = false;
    });
}

bool TZubIcon::IsInUse(TZubDbsBase &)
{
    return false;
}

bool TZubIcon::IsValidKeyValue(const QString &field, const QString &value)
{
    // A field outside the key is never valid here. I_ICON must hold more than blanks; other key
    // fields take any value.
    if (!IsKeyField(field))
        return false;
    if (field.compare(IIcon, Qt::CaseInsensitive) == 0)
        return !value.trimmed().isEmpty();
    return true;
}

bool TZubIcon::SamePictureFile(const QString &a, const QString &b)
{
    const bool hasA = !a.isEmpty() && QFileInfo(a).isFile();
    const bool hasB = !b.isEmpty() && QFileInfo(b).isFile();
    // Two missing pictures count as equal and one missing as different; only two existing files
    // are compared.
    if (!hasA && !hasB)
        return true;
    if (hasA != hasB)
        return false;
    return CompareFiles(a, b);
}

bool TZubIcon::IsEqual(const TZubDatenSatz &other) const
{
    const auto *icon = dynamic_cast<const TZubIcon *>(&other);
    if (!icon || !TZubDatenSatz::IsEqual(other))
        return false;
    if (m_picturesLoaded == icon->m_picturesLoaded)
        return true;
    // only one side has its pictures: both read theirs and the files decide
    auto *self = const_cast<TZubIcon *>(this);
    // Const is cast away because loading fills the picture files and the flag. A comparison may
    // therefore read the database and create temporary files.
    auto *that = const_cast<TZubIcon *>(icon);
    TZubDbsBase *database = m_database ? m_database : icon->m_database;
    // Without a database on either side the missing pictures cannot be read, and the icons count
    // as different.
    if (!database)
        return false;
    self->LoadPictures(self->m_database ? *self->m_database : *database);
    that->LoadPictures(that->m_database ? *that->m_database : *database);
    return SamePictureFile(m_pictureFile, icon->m_pictureFile)
        && SamePictureFile(m_printPictureFile, icon->m_printPictureFile);
}

void TZubIcon::GetDisplayValues(
    TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts)
{
    FillDisplayValues(database, layout, { HasData() ? &m_record : nullptr }, texts);
}
