#include "authoring/zub_picture_export.h"

#include "authoring/authoring_logging.h"
#include "authoring/zub_edit_settings.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/system/zub_environment.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_translate.h"
#include "viewers/zub_drawing_file_converter.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// Deletes the temporary file when the export leaves, on every path.
class TTempFileGuard
{
public:
    explicit TTempFileGuard(const QString &fileName)
        : m_fileName(fileName)
    {
    }
    ~TTempFileGuard()
    {
        if (!m_fileName.isEmpty())
            DeleteFileIfExists(m_fileName);
    }
    TTempFileGuard(const TTempFileGuard &) = delete;
    TTempFileGuard &operator=(const TTempFileGuard &) = delete;

private:
    QString m_fileName;
};

// The name's file-name part without extension; catalogue names may hold
// folders written with "\".
QString NameWithoutFolder(const QString &name)
{
    return ExtractFileBaseName(StoredPathToNative(name), true);
}

void CopyChosenFile(const QString &source, const QString &target)
{
    if (!WideCopyFile(source, target, false))
        throw QKException(TranslateW(u"!!Die Datei kann nicht geschrieben werden: "_s) + target);
}

} // namespace

// --- the save dialog ----------------------------------------------------------------

TPicSaveDialogWrapper::TPicSaveDialogWrapper(const QString &name, const QString &format,
    const QString &givenExt, const QString &version, std::unique_ptr<IPictureSaveDialog> dialog)
    : m_dialog(dialog ? std::move(dialog) : std::make_unique<TPictureSaveDialogState>())
    , m_givenExt(givenExt)
    , m_format(format.toLower())
{
    m_dialog->SetTitle(TranslateW(u"!!Speichern"_s));
    m_dialog->SetTypeChangeHandler([this] { TypeChanged(); });
    QString filter;
    BuildSaveFilter(m_format, filter);
    m_dialog->SetFilter(filter);
    m_dialog->SetDefaultExt(m_format);
    m_dialog->SetFilterIndex(FilterIndexForExt(m_format));
    QString proposed;
    BuildPictureFileName(m_format, name, version, proposed);
    m_dialog->SetFileName(proposed);
}

bool TPicSaveDialogWrapper::Execute()
{
    return m_dialog->Execute();
}

QString TPicSaveDialogWrapper::GetFolder() const
{
    return QFileInfo(m_dialog->FileName()).absolutePath();
}

QString TPicSaveDialogWrapper::GetExt() const
{
    return GetFileExtNoDot(QFileInfo(m_dialog->FileName()).fileName());
}

QString TPicSaveDialogWrapper::GetBaseName() const
{
    return ExtractFileBaseName(QFileInfo(m_dialog->FileName()).fileName(), true);
}

void TPicSaveDialogWrapper::TypeChanged()
{
    QString ext;
    TargetExtForFilter(m_format, m_dialog->FilterIndex(), ext);
    m_dialog->SetFileName(GetBaseName() + u'.' + ext);
}

// --- interactive export ------------------------------------------------------------

bool ExtractPictureToTempFile(TZubDbs &db, const QString &name, const QString &version,
    QString &fileName, bool isIcon, const QString &ext, const QString &usage,
    const QString &language)
{
    fileName = MakeTempFileName(ext.isEmpty() ? u"blob"_s : ext);
    bool found = false;
    try {
        found = isIcon ? db.ReadIconToFile(name, fileName, false)
                       : db.ReadDrawingDataToFile(name, version, fileName, language, usage);
    } catch (...) {
        DeleteFileIfExists(fileName);
        fileName.clear();
        throw;
    }
    if (!found || !WideFileExists(fileName)) {
        DeleteFileIfExists(fileName);
        fileName.clear();
        return false;
    }
    return true;
}

bool ExportPicture(TZubDbs &db, const QString &name, const QString &version,
    TQKErrorCascade *errors, bool isIcon, const QString &ext, const QString &usage,
    const QString &language)
{
    QString tempFile;
    if (!ExtractPictureToTempFile(db, name, version, tempFile, isIcon, ext, usage, language))
        return false;
    const TTempFileGuard guard(tempFile);

    // The format by content; a drawing of a viewer kind or an unknown blob by
    // what the caller says it is.
    QString format = DetectPictureContentExt(tempFile);
    if (format.isEmpty() || IsViewerDrawingExt(ext))
        format = ext.isEmpty() ? u"xxx"_s : ext.toLower();
    TPicSaveDialogWrapper dialog(name, format, ext, version);
    if (!dialog.Execute())
        return false;

    TDrawingFileConverter converter;
    converter.ConvertVectorFormats = true;
    converter.ScaleOutput = false;
    converter.KeepTransparency = isIcon;
    QString outFile;
    double scale = 1.0;
    if (!converter.Convert(tempFile, ext, outFile, scale, true, 0, dialog.GetExt(),
            dialog.GetBaseName(), dialog.GetFolder())) {
        if (errors)
            errors->AddCascade(&converter.Errors);
        return false;
    }
    if (!isIcon)
        db.SaveLinksToFile(
            name, version, ExtractFileBaseName(outFile, false) + u".SEN"_s, QString(), QString());
    return true;
}

bool ExportBlobPicture(
    IPictureSaveDialog &dialog, TZubDbs &db, const QString &iconName, bool &unknownFormat)
{
    unknownFormat = true;
    const QString tempFile = MakeTempFileName(u"xxx"_s);
    const TTempFileGuard guard(tempFile);
    if (!db.ReadIconToFile(iconName, tempFile, false) || !WideFileExists(tempFile))
        return false;

    const QString jpgFilter = u"!!JPG-Dateien(*.jpg, *.jpeg)|*.jpg;*.jpeg"_s;
    const QString gifFilter = u"!!GIF-Dateien (*.gif)|*.gif"_s;
    const QString pngFilter = u"!!PNG-Dateien (*.png)|*.png"_s;
    dialog.SetFilter(
        TranslateW(jpgFilter) + u'|' + TranslateW(gifFilter) + u'|' + TranslateW(pngFilter));
    QString ext;
    if (IsJpegFile(tempFile)) {
        dialog.SetFilter(TranslateW(jpgFilter));
        ext = u"jpg"_s;
    } else if (IsGifFile(tempFile)) {
        dialog.SetFilter(TranslateW(gifFilter));
        ext = u"gif"_s;
    } else if (IsPngFile(tempFile)) {
        dialog.SetFilter(TranslateW(pngFilter));
        ext = u"png"_s;
    } else {
        return true;
    }
    dialog.SetFilterIndex(1);
    dialog.SetDefaultExt(ext);
    unknownFormat = false;

    QString base = NameWithoutFolder(iconName).trimmed();
    if (base.isEmpty())
        base = u"picture"_s;
    dialog.SetFileName(base + u'.' + ext);
    if (!dialog.Execute())
        return false;
    CopyChosenFile(tempFile, dialog.FileName());
    return true;
}

bool ExportIcon(
    IPictureSaveDialog &dialog, TZubDbs &db, const QString &iconName, TQKErrorCascade *errors)
{
    bool unknownFormat = true;
    const bool result = ExportBlobPicture(dialog, db, iconName, unknownFormat);
    if (result && unknownFormat)
        return ExportPicture(
            db, iconName, QString(), errors, true, QString(), QString(), QString());
    return result;
}

bool DetectPictureExt(const QString &ext, const QString &fileName, QString &format)
{
    if (IsViewerDrawingExt(ext)) {
        format = (ext.startsWith(u'.') ? ext.mid(1) : ext).toLower();
        return true;
    }
    PictureEngine gear;
    try {
        if (!gear.LoadFromFile(fileName) || !gear.HasPicture())
            return false;
    } catch (const std::exception &e) {
        qCDebug(lcAuthoring) << "no picture:" << fileName << GetExceptionMessage(e);
        return false;
    }
    format = gear.GetFormatName().toLower();
    if (format.isEmpty())
        format = u"xxx"_s;
    return true;
}

// --- export into a folder ------------------------------------------------------------

bool ExportBlobToFolder(const QString &folder, TZubDbs &db, const QString &table, QString &fileName,
    const QString &blobField, const QString &enumName, const QString &name)
{
    fileName.clear();
    const QString upper = table.toUpper();
    if (upper != u"ICONS"_s && upper != u"ENUM"_s)
        return false;
    const QString target = NormalizePath(folder);
    const QString tempFile = MakeRandomFileName(target, u"xxx"_s);
    const TTempFileGuard guard(tempFile);
    const bool found = upper == u"ENUM"_s
        ? db.ReadBlobToFile(
            u"ENUM"_s, { u"E_NAME"_s, u"E_TOKEN"_s }, tempFile, blobField, { enumName, name })
        : db.ReadBlobToFile(u"ICONS"_s, { u"I_ICON"_s }, tempFile, blobField, { name });
    if (!found || GetFileSize64(tempFile) <= 0)
        return true;

    QString format;
    if (!DetectPictureExt(QString(), tempFile, format))
        format = GetFileExtNoDot(StoredPathToNative(name));
    const QString unique = MakeUniqueFileName(target, format, { NameWithoutFolder(name) }, false);
    CopyChosenFile(tempFile, target + u'/' + unique);
    fileName = unique;
    return true;
}

bool ExportIconFiles(const QString &folder, TZubDbs &db, const QString &iconName,
    QString &printFileName, QString &fileName)
{
    printFileName.clear();
    const bool screen
        = ExportBlobToFolder(folder, db, u"ICONS"_s, fileName, u"I_DATA"_s, QString(), iconName);
    if (db.GetConfig().GetDatabaseVersion() < 4.4)
        return screen;
    return screen
        && ExportBlobToFolder(
            folder, db, u"ICONS"_s, printFileName, u"I_DATAPRT"_s, QString(), iconName);
}

bool ExportEnumIconFile(const QString &folder, TZubDbs &db, const QString &token, QString &fileName,
    const QString &enumName)
{
    return ExportBlobToFolder(folder, db, u"ENUM"_s, fileName, u"E_ICONDATA"_s, enumName, token);
}
