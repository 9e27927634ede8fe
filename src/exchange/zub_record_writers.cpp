// The table writers: written-once keys, and the side files that icons,
// enumeration pictures, documents and note attachments leave as.

#include "exchange/zub_record_writer.h"

#include "exchange/exchange_logging.h"

#include "authoring/zub_authoring_services.h"
#include "authoring/zub_edit_settings.h"
#include "authoring/zub_picture_export.h"
#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/text/zub_date_texts.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_type_config.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Enciphers a side file; a failure leaves the file as it is.
void EncipherSideFile(const QString &fileName, const QString &password)
{
    // With an empty password the side files stay as exported. The existence test covers an export
    // that gave a name but left no file.
    if (password.isEmpty() || fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    try {
        EncryptFileInPlace(fileName, password);
    } catch (const std::exception &e) {
        qCWarning(lcExchange) << "side file not enciphered:" << fileName << GetExceptionMessage(e);
    }
}

// A relative name that stays below its folder: no ".." part climbs out.
bool StaysInsideFolder(const QString &relative)
{
    if (relative.isEmpty() || IsAbsolutePath(relative))
        return false;
    // cleanPath folds inner parts first, so only a leading ".." can remain: "a/../b.pdf" becomes
    // "b.pdf" and passes, "a/../../b.pdf" becomes "../b.pdf" and fails. A folder named "..b"
    // passes, because the test includes the slash.
    const QString clean = QDir::cleanPath(relative);
    return clean != u".."_s && !clean.startsWith(u"../"_s);
}

} // namespace

// --- rows written once ----------------------------------------------------------------

void TRecordToFileWriterMat::WriteMaterial(const TZubRecord &row)
{
    WriteOnce(ZubTable::MAT.toString(), row, { u"M_MATNR"_s, u"M_VER"_s });
}

void TRecordToFileWriterKat::WriteKatalog(const TZubRecord &row)
{
    WriteRecord(ZubTable::KATALOG.toString(), row);
}

void TRecordToFileWriterKat::SetMaterialFields(const TStuecklistenFelder &fields)
{
    // This list picks the MAT columns of the lines from WriteKatalogWithMaterial, so it has to be
    // set before the first of them. The KATALOG columns follow ExportFields() instead.
    m_materialFields.Assign(&fields);
}

// Joins a KATALOG row and a MAT row into one output line. Both halves are prepared before anything
// is written, so no half line goes out when PrepareRow refuses one of them.
void TRecordToFileWriterKat::WriteKatalogWithMaterial(
    const TZubRecord &katalog, const TZubRecord &material)
{
    QStringList names;
    QStringList values;
    QStringList materialNames;
    QStringList materialValues;
    if (!PrepareRow(ZubTable::KATALOG.toString(), katalog, ExportFields(), names, values))
        return;
    if (!PrepareRow(
            ZubTable::MAT.toString(), material, m_materialFields, materialNames, materialValues))
        return;
    // Names and values are joined in the same order, KATALOG first, so that each name keeps the
    // index of its value.
    WriteLineOut(names + materialNames, values + materialValues);
}

void TRecordToFileWriterImages::WriteImage(const TZubRecord &row)
{
    WriteRecord(ZubTable::IMAGES.toString(), row);
}

void TRecordToFileWriterPool::WritePool(const TZubRecord &row)
{
    TZubRecord copy(row);
    copy.DeleteField(u"P_DATA"_s);
    WriteOnce(ZubTable::POOL.toString(), copy,
        { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s });
}

void TRecordToFileWriterDoku::WriteDoku(const TZubRecord &row)
{
    WriteOnce(ZubTable::DOKU.toString(), row, { u"D_NR"_s, u"D_VER"_s, u"D_SPRACH"_s });
}

void TRecordToFileWriterDokulink::WriteDokulink(const TZubRecord &row)
{
    // All eight fields form the key: rows that differ only in D_SPRACH or D_LFDNR are separate
    // links.
    WriteOnce(ZubTable::DOKULINK.toString(), row,
        { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s, u"D_SPRACH"_s, u"D_KNOTEN"_s,
            u"D_KNVER"_s, u"D_LFDNR"_s });
}

void TRecordToFileWriterPreise::WritePreis(const TZubRecord &row)
{
    WriteOnce(
        ZubTable::PREISE.toString(), row, { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s });
}

void TRecordToFileWriterLinks::WriteLink(const TZubRecord &row, double scale)
{
    // The form !(scale > 0) also catches NaN. Zero, negative factors and NaN leave the coordinates
    // as stored, just as a factor of 1 does.
    if (!(scale > 0) || scale == 1.0) {
        WriteRecord(ZubTable::LINKS.toString(), row);
        return;
    }
    TZubRecord copy(row);
    for (const QString &name : { u"L_KOORD_L"_s, u"L_KOORD_R"_s, u"L_KOORD_O"_s, u"L_KOORD_U"_s }) {
        TZubField *field = copy.FieldByName(name);
        if (!field)
            continue;
        // rounded up; the tolerance keeps 100 × 0.3 at 30
        const qint64 scaled = qint64(std::ceil(field->AsFloat() * scale - 1e-7));
        // At least five digits with leading zeros: 101 at 0.5 gives 50.5, is rounded up to 51 and
        // stored as "00051". The width is a minimum, so a longer number is not cut.
        field->SetValue(u"%1"_s.arg(scaled, 5, 10, QChar(u'0')));
    }
    WriteRecord(ZubTable::LINKS.toString(), copy);
}

// --- icons ---------------------------------------------------------------------------

void TRecordToFileWriterIcons::WriteIcon(const QString &name)
{
    // The pictures are exported before the row is written, because the row carries their file
    // names instead of the picture data. The name is marked late: if reading the ICONS row throws,
    // a later call tries the icon again.
    if (name.isEmpty() || IsWritten(name))
        return;
    QString screenFile;
    QString printFile;
    try {
        ExportIconFiles(IconFolder, m_database, name, printFile, screenFile);
    } catch (const std::exception &e) {
        // The row still goes out after a failed export, with the file names as far as they were
        // set.
        qCWarning(lcExchange) << "icon pictures not written:" << name << GetExceptionMessage(e);
    }
    // An empty name would make the path the icon folder itself, which would pass the existence
    // test in EncipherSideFile.
    if (!screenFile.isEmpty())
        EncipherSideFile(IconFolder + u'/' + screenFile, Password());

    TZubRecords rows;
    m_database.ReadRecordsWithoutBlobs(
        rows, ZubTable::ICONS.toString(), false, { name }, { u"I_ICON"_s });
    // An icon missing from the table is marked too, which spares later calls the export and the
    // query.
    if (rows.Count() == 0) {
        MarkWritten(name);
        return;
    }
    TZubRecord row(*rows.GetRecord(0));
    row.DeleteField(u"I_DATA"_s);
    row.SetValue(u"I_DATA_FILE"_s, screenFile);
    // I_DATAPRT gives way to I_DATAPRT_FILE only from database version 4.4 on; rows of older
    // databases go out without a print file name.
    if (m_database.GetConfig().GetDatabaseVersion() >= 4.4) {
        row.DeleteField(u"I_DATAPRT"_s);
        row.SetValue(u"I_DATAPRT_FILE"_s, printFile);
    }
    WriteIconRecord(row);
    MarkWritten(name);
}

void TRecordToFileWriterIcons::WriteIconRecord(const TZubRecord &row)
{
    WriteOnce(ZubTable::ICONS.toString(), row, { u"I_ICON"_s });
}

// --- enumerations --------------------------------------------------------------------

void TRecordToFileWriterEnums::WriteEnum(const TZubRecord &row)
{
    const QString enumName = row.ValueOrEmpty(u"E_NAME"_s);
    const QString token = row.ValueOrEmpty(u"E_TOKEN"_s);
    // The tab keeps name and token apart, so "AB" with "C" and "A" with "BC" stay two keys.
    // Marking comes first, so a value whose picture fails is not tried again.
    if (!MarkWritten(enumName + u'\t' + token))
        return;
    QString fileName;
    try {
        ExportEnumIconFile(IconFolder, m_database, token, fileName, enumName);
    } catch (const std::exception &e) {
        qCWarning(lcExchange) << "enumeration picture not written:" << enumName << token
                              << GetExceptionMessage(e);
    }
    if (!fileName.isEmpty())
        EncipherSideFile(IconFolder + u'/' + fileName, Password());
    // The extension .xxx marks a picture whose type could not be determined. It is reported, and
    // the row is still written with this file name.
    if (fileName.endsWith(u".xxx"_s, Qt::CaseInsensitive))
        ReportError(TranslateW(u"!!Image-Typ konnte nicht bestimmt werden:"_s) + u' ' + fileName);
    TZubRecord copy(row);
    copy.DeleteField(u"E_ICONDATA"_s);
    copy.SetValue(u"E_ICONDATA_FILE"_s, fileName);
    WriteRecord(ZubTable::ENUM.toString(), copy);
}

void TRecordToFileWriterEnums::WriteEnumRow(const TZubRecord &row)
{
    // Meant for rows that already name their picture file, such as those of WriteBooleanEnums:
    // nothing is exported here.
    WriteOnce(ZubTable::ENUM.toString(), row, { u"E_NAME"_s, u"E_TOKEN"_s });
}

TRecordToFileWriterEnumLinks::TRecordToFileWriterEnumLinks(
    TZubDbs &database, const TZubExportFileSyntax &syntax)
    : TRecordToFileWriter(database, syntax)
    , m_enums(std::make_unique<TRecordToFileWriterEnums>(database, syntax))
{
}

TRecordToFileWriterEnumLinks::~TRecordToFileWriterEnumLinks() = default;

void TRecordToFileWriterEnumLinks::SetPassword(const QString &password)
{
    TRecordToFileWriter::SetPassword(password);
    // WriteEnum enciphers pictures with the password of the inner writer, so both writers have to
    // hold the same one.
    m_enums->SetPassword(password);
}

void TRecordToFileWriterEnumLinks::WriteEnumLink(const TZubRecord &row)
{
    const QString tableField = row.ValueOrEmpty(u"E_FELD"_s);
    // The full field name is the key, so a second row for the same field is skipped even when its
    // E_VALUE differs.
    if (!MarkWritten(tableField))
        return;
    TZubRecords enums;
    // E_VALUE holds the name of an enumeration. Its ENUM rows go to WriteEnum, which skips the
    // values already written for another field.
    m_database.ReadRecordsWithoutBlobs(enums, ZubTable::ENUM.toString(), false,
        { row.ValueOrEmpty(u"E_VALUE"_s) }, { u"E_NAME"_s });
    for (int i = 0; i < enums.Count(); ++i)
        m_enums->WriteEnum(*enums.GetRecord(i));
    const qsizetype dot = tableField.indexOf(u'.');
    TZubRecord link(row);
    // "MAT.M_VER" is split into table "MAT" and field "M_VER" at the first dot. Without a dot the
    // table is empty and the whole text is the field.
    link.SetValue(u"E_FELDTable"_s, dot >= 0 ? tableField.left(dot) : QString());
    link.SetValue(u"E_FELD"_s, dot >= 0 ? tableField.mid(dot + 1) : tableField);
    WriteRecord(ZubTable::ENUMLINK.toString(), link);
}

// Writes three built-in enumerations with a True and a False value each, and saves their pictures
// as PNG files. The rows are built here rather than read from the database, so they get their time
// stamp here as well.
void TRecordToFileWriterEnumLinks::WriteBooleanEnums()
{
    struct TBoolEnum {
        const char16_t *Name;
        const char16_t *Token;
        const char16_t *Picture;
    };
    static constexpr TBoolEnum BoolEnums[] = {
        { u"BoolStandard", u"True", u"ImgBoolTrue" },
        { u"BoolStandard", u"False", u"ImgLeer" },
        { u"BoolCheckBox", u"True", u"ImgBoolTrueCb" },
        { u"BoolCheckBox", u"False", u"ImgBoolFalseCB" },
        { u"BoolTrafficLights", u"True", u"ImgBoolTruePoint" },
        { u"BoolTrafficLights", u"False", u"ImgBoolFalsePoint" },
    };
    const QString folder = NormalizePath(m_enums->IconFolder);
    for (const TBoolEnum &entry : BoolEnums) {
        const QString name = QString::fromUtf16(entry.Name);
        const QString token = QString::fromUtf16(entry.Token);
        const QString fileName = MakeUniqueFileName(folder, u"png"_s, { name, token }, false);
        const QImage picture
            = NamedPictureList().GetPicture(QString::fromUtf16(entry.Picture), false);
        // A picture that is missing or cannot be saved is reported, and its row is written all the
        // same.
        if (picture.isNull() || !picture.save(folder + u'/' + fileName, "PNG"))
            ReportError(TranslateW(u"!!Datei konnte nicht geschrieben werden:"_s) + u' ' + folder
                + u'/' + fileName);
        TZubRecord row;
        row.SetValue(u"E_NAME"_s, name);
        row.SetValue(u"E_TOKEN"_s, token);
        row.SetValue(u"E_SHOWICON"_s, u"1"_s);
        row.SetValue(u"E_ICONDATA_FILE"_s, fileName);
        row.SetValue(TimeStampField.toString(), NowHexStamp());
        m_enums->WriteEnumRow(row);
    }
}

void TRecordToFileWriterEnumLinks::WriteBooleanEnumLink(const QString &table, const QString &field)
{
    // The key has the same "table.field" form as in WriteEnumLink, so whichever of the two methods
    // comes first for a field writes its link.
    if (!MarkWritten(table + u'.' + field))
        return;
    // The built-in values are written on the first boolean link only; an export without such links
    // does not get them.
    if (!m_booleanEnumsWritten) {
        m_booleanEnumsWritten = true;
        WriteBooleanEnums();
    }
    // The kind stays 0 for an unknown field or one without a boolean type configuration. That
    // selects BoolStandard below, as does a variant other than 1 or 2.
    int kind = 0;
    if (const TZubDataBaseField *known = Description().FindField(table, field)) {
        if (const auto *config = dynamic_cast<const TBooleanTypeConfig *>(known->TypeConfig()))
            kind = config->BoolVisVariant;
    }
    TZubRecord link;
    link.SetValue(u"E_FELDTable"_s, table);
    link.SetValue(u"E_FELD"_s, field);
    link.SetValue(u"E_VALUE"_s,
        kind == 1       ? u"BoolCheckBox"_s
            : kind == 2 ? u"BoolTrafficLights"_s
                        : u"BoolStandard"_s);
    link.SetValue(u"E_DEFAULT"_s, QString());
    link.SetValue(TimeStampField.toString(), NowHexStamp());
    WriteRecord(ZubTable::ENUMLINK.toString(), link);
}

// --- documents -----------------------------------------------------------------------

void TRecordToFileWriterDoku::WriteDokuWithFile(
    const TZubRecord &row, const QString &documentFolder)
{
    const QString file = row.ValueOrEmpty(u"D_FILE"_s);
    // There is nothing to copy for an empty name or a web address, so the row goes out with D_FILE
    // unchanged.
    if (file.isEmpty() || IsHttpUrl(file)) {
        WriteDoku(row);
        return;
    }
    QStringList keyNames { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s };
    QStringList keyValues;
    row.GetValuesOrEmpty(keyNames, keyValues, false);

    const QString native = StoredPathToNative(file);
    const QString pdfFolder
        = NormalizePath(StoredPathToNative(m_database.GetConfig().GetPdfPath()));
    QString source;
    QString target;
    // An absolute path is its own source. Its copy keeps the place relative to the PDF folder if
    // MakeRelativePath succeeds, otherwise only the file name is kept.
    if (IsAbsolutePath(native)) {
        source = native;
        target = native;
        if (pdfFolder.isEmpty() || !MakeRelativePath(pdfFolder, target))
            target = QFileInfo(native).fileName();
    } else {
        // the copy stays inside the export folder, as the document stays
        // inside the document folder
        target = native;
        // A relative path that climbs out leaves the source empty, which leads to the error below.
        if (StaysInsideFolder(target))
            m_database.ExpandDokuPath(file, source);
    }
    target = QDir::cleanPath(target);
    // The target is checked again for the sake of the absolute branch, where it comes from
    // MakeRelativePath or fileName() and could be empty. A refused document gets no row either.
    if (source.isEmpty() || !StaysInsideFolder(target)) {
        ReportError(
            TranslateW(u"!!Dokument liegt außerhalb des Dokumentenverzeichnisses:"_s) + u' ' + file,
            keyValues, keyNames);
        return;
    }
    const QString folder = NormalizePath(documentFolder);
    const QString targetPath = folder + u'/' + target;
    const QString targetFolder = QFileInfo(targetPath).path();
    if (!WideForceDirectories(targetFolder)) {
        ReportError(TranslateW(u"!!Verzeichnis %s konnte nicht angelegt werden"_s)
                        .replace(u"%s"_s, targetFolder),
            keyValues, keyNames);
        return;
    }
    QStringList messages;
    const bool copied = DocumentCopy().CopyDocument(source, targetPath, messages);
    for (const QString &message : std::as_const(messages))
        ReportError(message, keyValues, keyNames);
    // Only a finished copy is enciphered. After a failed one the row is still written.
    if (copied && !Password().isEmpty())
        EncryptFileInPlace(targetPath, Password());
    TZubRecord copy(row);
    copy.SetValue(u"D_FILE"_s, NativePathToStored(target));
    WriteDoku(copy);
}

// --- notes ---------------------------------------------------------------------------

void TRecordToFileWriterNotizen::WriteNote(const TZubRecord &row)
{
    const QStringList keyNames = TZubNoteKey::Names();
    QStringList keyValues;
    row.GetValuesOrEmpty(keyNames, keyValues, false);
    if (!MarkWritten(keyValues.join(u'\t')))
        return;
    // The key is filled by position, so the order of TZubNoteKey::Names() has to match the order
    // of its seven members.
    const TZubNoteKey key { keyValues.at(0), keyValues.at(1), keyValues.at(2), keyValues.at(3),
        keyValues.at(4), keyValues.at(5), keyValues.at(6) };
    const QString fileName = MakeRandomFileName(NormalizePath(AttachmentFolder), u"zip"_s);
    bool attached = false;
    try {
        // The size is asked only after a successful read. An attachment of zero bytes counts as
        // none, and its file is removed below.
        attached
            = m_database.ReadNoteAttachmentToFile(key, fileName) && QFileInfo(fileName).size() > 0;
    } catch (...) {
        // A partly written file is removed before the error goes on to the caller; the row is not
        // written then.
        DeleteFileIfExists(fileName);
        throw;
    }
    if (!attached) {
        DeleteFileIfExists(fileName);
    } else if (!Password().isEmpty()) {
        try {
            EncryptFileInPlace(fileName, Password());
        } catch (...) {
            // an attachment is never left behind in the clear
            DeleteFileIfExists(fileName);
            throw;
        }
    }
    TZubRecord copy(row);
    copy.DeleteField(u"N_ATTACH"_s);
    // Only the bare file name is stored, without the attachment folder; it is empty when the note
    // has no attachment.
    copy.SetValue(u"N_ATTACH_FILE"_s, attached ? QFileInfo(fileName).fileName() : QString());
    WriteRecord(ZubTable::NOTIZ.toString(), copy);
}
