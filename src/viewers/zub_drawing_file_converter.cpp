/*
 * Turns one drawing file into a copy or a re-encoded picture, and supplies the names and filters
 * of the matching save dialogs. Convert settles what the source is, by the caller's extension for
 * viewer drawings and by content otherwise, and hands over to the raster or the viewer branch.
 * Both end in CopyUnchanged or in the chain of loading, ApplyScale and SaveResult, which pass the
 * picture along in m_gear and so must run in that order. Failures are gathered in Errors, or leave
 * loading and saving as exceptions when RaiseErrors is set.
 */
#include "viewers/zub_drawing_file_converter.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_picture_loading.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/system/zub_environment.h"
#include "ui/zub_translate.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

TDrawingFileConverter::TBitmapRenderer &BitmapRenderer()
{
    static TDrawingFileConverter::TBitmapRenderer renderer;
    return renderer;
}

QString WithoutDot(const QString &ext)
{
    return ext.startsWith(u'.') ? ext.mid(1) : ext;
}

// The short form of an extension that names the same format.
QString FormatKind(const QString &ext)
{
    const QString lower = WithoutDot(ext).toLower();
    if (lower == u"jpeg"_s)
        return u"jpg"_s;
    if (lower == u"tiff"_s)
        return u"tif"_s;
    if (lower == u"svgz"_s)
        return u"svg"_s;
    return lower;
}

bool SameKind(const QString &a, const QString &b)
{
    return !a.isEmpty() && FormatKind(a) == FormatKind(b);
}

bool IsRenderedKind(const QString &ext)
{
    return IsSvgExt(ext) || IsXvlExt(ext) || IsJtExt(ext) || IsSmgExt(ext);
}

bool HasTiffHeader(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    // The lengths are spelt out because both signatures contain a zero byte, at which a plain C
    // string would end. A file shorter than four bytes equals neither.
    return head == QByteArray("MM\x00\x2A", 4) || head == QByteArray("II\x2A\x00", 4);
}

} // namespace

// --- content and target kinds ---------------------------------------------------------

QString DetectPictureContentExt(const QString &fileName)
{
    QString ext;
    DetectPictureFileType(fileName, ext);
    ext = ext.toLower();
    // Content that matches no test is reported as TIFF.
    if (ext == u"tif"_s && !HasTiffHeader(fileName))
        ext.clear();
    return ext;
}

bool IsConverterTargetExt(const QString &ext)
{
    const QString kind = FormatKind(ext);
    return kind == u"tif"_s || kind == u"png"_s || kind == u"bmp"_s || kind == u"jpg"_s;
}

// --- the converter ----------------------------------------------------------------

void TDrawingFileConverter::SetBitmapRenderer(TBitmapRenderer renderer)
{
    BitmapRenderer() = std::move(renderer);
}

TDrawingFileConverter::TDrawingFileConverter()
    : SourceFile(u"Undefined"_s)
    , SourceExt(u"Undefined"_s)
{
}

void TDrawingFileConverter::BuildTargetName(
    const QString &folder, const QString &baseName, QString &name, const QString &ext)
{
    name = NormalizePath(folder) + u'/' + baseName;
    if (!ext.isEmpty())
        name += u'.' + ext;
}

void TDrawingFileConverter::AddError(const QString &message)
{
    Errors.AddError(message);
}

bool TDrawingFileConverter::Convert(const QString &sourceFile, const QString &sourceExt,
    QString &outFile, double &scale, bool onlyShrink, int targetWidth, const QString &targetExt,
    const QString &baseName, const QString &folder)
{
    Errors.Clear();
    outFile.clear();
    scale = 1.0;
    if (!WideFileExists(sourceFile)) {
        AddError(u"File not found : "_s + sourceFile);
        return false;
    }
    const QString givenExt = WithoutDot(sourceExt).toLower();
    const QString target = WithoutDot(targetExt).toLower();
    SourceFile = sourceFile;
    // Viewer drawings are recognised by the caller's extension alone; only the others have their
    // content tested. FormatKind makes an svgz source count as svg from here on.
    if (IsViewerDrawingExt(givenExt)) {
        SourceExt = FormatKind(givenExt);
        return ConvertViewerDrawing(
            outFile, scale, onlyShrink, targetWidth, target, baseName, folder);
    }
    SourceExt = DetectPictureContentExt(sourceFile);
    return ConvertRasterDrawing(
        givenExt, outFile, scale, onlyShrink, targetWidth, target, baseName, folder);
}

// Chooses between copying, refusing and re-encoding. A GIF with no target wanted gets the target
// gif, which the converter cannot write but which matches the content, so it is copied; the same
// GIF with the target pcx is refused with an error.
bool TDrawingFileConverter::ConvertRasterDrawing(const QString &givenExt, QString &outFile,
    double &scale, bool onlyShrink, int targetWidth, QString target, const QString &baseName,
    const QString &folder)
{
    // What the file is: its content when a picture test knows it, else what
    // the caller says.
    const QString content = SourceExt;
    if (target.isEmpty())
        target = content.isEmpty() ? givenExt : content;
    const bool matchesContent
        = SameKind(content, target) || (content.isEmpty() && SameKind(givenExt, target));

    if (!IsConverterTargetExt(target)) {
        // target is still empty here only when the content is unknown and the caller gave no
        // extension; the file is then copied without one.
        if (matchesContent || target.isEmpty())
            return CopyUnchanged(folder, baseName, target, outFile);
        const QStringList lines { SourceFile, u"-> "_s + target };
        Errors.AddError(u"!!Format kann nicht konvertiert werden."_s, &lines);
        return false;
    }
    // Compares with the tested content and not with matchesContent: a file of unknown content
    // called tif has to prove itself by loading instead of being copied on its name.
    if (!ScaleOutput && SameKind(content, target))
        return CopyUnchanged(folder, baseName, target, outFile);
    // Every other picture is loaded and written again, whatever its format:
    // what the engine cannot read is refused.
    return ReEncode(nullptr, outFile, scale, onlyShrink, targetWidth, target, baseName, folder);
}

bool TDrawingFileConverter::ConvertViewerDrawing(QString &outFile, double &scale, bool onlyShrink,
    int targetWidth, const QString &target, const QString &baseName, const QString &folder)
{
    // Keeps the file's own spelling when it names the same format. For an svgz file SourceExt is
    // svg, and a copy ending in .svg would carry compressed data under the plain name.
    const QString ownExt = GetFileExtNoDot(SourceFile).toLower();
    const QString copyExt = SameKind(ownExt, SourceExt) ? ownExt : SourceExt;
    // A drawing is never re-rendered into a file of its own format: scaling a
    // vector drawing keeps it as it is.
    if (IsCgmExt(SourceExt) || target.isEmpty() || !ConvertVectorFormats
        || SameKind(target, SourceExt) || !IsConverterTargetExt(target)
        || !IsRenderedKind(SourceExt))
        return CopyUnchanged(folder, baseName, copyExt, outFile);

    QImage bitmap;
    const TBitmapRenderer &renderer = BitmapRenderer();
    // Calling an empty std::function throws, so the installed renderer is tested first. One that
    // reports success but leaves the bitmap null counts as failed too.
    if (!renderer || !renderer(SourceExt, SourceFile, bitmap) || bitmap.isNull()) {
        AddError(u"!!Format kann nicht nach bmp konvertiert werden."_s);
        return false;
    }
    try {
        m_gear.SetImage(bitmap);
    } catch (const std::exception &e) {
        if (RaiseErrors)
            throw;
        AddError(u"Exception:"_s + GetExceptionMessage(e));
        AddError(u"Error Loading file to Gear."_s);
        return false;
    }
    bitmap = QImage();
    ApplyScale(targetWidth, onlyShrink, scale);
    return SaveResult(folder, baseName, outFile, target);
}

bool TDrawingFileConverter::CopyUnchanged(
    const QString &folder, const QString &baseName, const QString &ext, QString &outFile)
{
    BuildTargetName(folder, baseName, outFile, ext);
    // The target can be the source itself, when a picture goes to its own folder under its own
    // name. Nothing is copied then, and outFile keeps the name as a success. The paths are
    // compared as text after being made absolute.
    if (QFileInfo(outFile).absoluteFilePath() == QFileInfo(SourceFile).absoluteFilePath())
        return true;
    if (!WideCopyFile(SourceFile, outFile, false)) {
        const QStringList lines { SourceFile, outFile };
        Errors.AddError(u"!!Datei konnte nicht kopiert werden."_s, &lines);
        outFile.clear();
        return false;
    }
    return true;
}

bool TDrawingFileConverter::ReEncode(QIODevice *stream, QString &outFile, double &scale,
    bool onlyShrink, int targetWidth, const QString &target, const QString &baseName,
    const QString &folder)
{
    if (!LoadSource(target, stream))
        return false;
    ApplyScale(targetWidth, onlyShrink, scale);
    return SaveResult(folder, baseName, outFile, target);
}

bool TDrawingFileConverter::LoadSource(const QString &target, QIODevice *stream)
{
    Q_UNUSED(target);
    try {
        bool loaded = false;
        if (stream) {
            loaded = m_gear.LoadFromStream(stream);
        } else {
            QFile file(SourceFile);
            if (!file.open(QIODevice::ReadOnly))
                RaiseFileOpenError(file);
            loaded = m_gear.LoadFromStream(&file);
        }
        // A load counts only when the engine also holds a picture. Either failure becomes an
        // exception, so that it takes the same way out as an unreadable file: rethrown, or written
        // to Errors.
        if (!loaded || !m_gear.HasPicture()) {
            QString reason = m_gear.GetLastErrorText();
            if (reason.isEmpty())
                reason = TranslateW(u"!!Fehler beim Laden des Bildes"_s);
            throw QKException(reason);
        }
    } catch (const std::exception &e) {
        if (RaiseErrors)
            throw;
        AddError(u"Exception:"_s + GetExceptionMessage(e));
        AddError(u"Error Loading file to Gear."_s);
        return false;
    }
    return true;
}

void TDrawingFileConverter::ApplyScale(int targetWidth, bool onlyShrink, double &scale)
{
    // Every early return leaves scale untouched. Convert has set it to 1.0 before; whoever calls
    // this step directly has to do the same.
    const int width = m_gear.GetImageWidth();
    if (!ScaleOutput || targetWidth <= 0 || targetWidth == width || width <= 0)
        return;
    if (onlyShrink && targetWidth >= width)
        return;
    scale = double(targetWidth) / double(width);
    // Rounding up keeps at least one row: a picture 3000 wide and 2001 high scaled to 1500 gets
    // the factor 0.5 and the height 1001, and one of 1000 by 1 scaled to 100 still has the height
    // 1.
    m_gear.Resize(targetWidth, int(std::ceil(m_gear.GetImageHeight() * scale)));
}

bool TDrawingFileConverter::SaveResult(
    const QString &folder, const QString &baseName, QString &outFile, const QString &target)
{
    const QString kind = FormatKind(target);
    QString tempFile;
    try {
        // Group 4 coding stores black and white only, so the colours are reduced before a TIFF is
        // saved.
        if (kind == u"tif"_s) {
            m_gear.ReduceColors(1, 128);
            m_gear.SetSaveFormat(ConverterSaveTiff);
        } else {
            m_gear.ConvertColorDepth(3);
        }
        // No format is set for a target outside these kinds. ConvertRasterDrawing and
        // ConvertViewerDrawing test IsConverterTargetExt before they get here, and a direct caller
        // has to do so as well.
        if (kind == u"png"_s)
            m_gear.SetSaveFormat(ConverterSavePng);
        else if (kind == u"bmp"_s)
            m_gear.SetSaveFormat(ConverterSaveBmp);
        else if (kind == u"jpg"_s)
            m_gear.SetSaveFormat(ConverterSaveJpeg);

        // Writes the picture twice: first to a random name in the target folder, then through
        // MakeTransparentCopy under the final name. Whether it is transparent is asked of the
        // source file, not of the picture in m_gear, whose colours have been converted by now.
        if (KeepTransparency) {
            const bool transparent = IsTransparentPicture(SourceFile);
            tempFile = MakeRandomFileName(NormalizePath(folder), target);
            m_gear.SaveToFile(tempFile);
            MakeTransparentCopy(tempFile, NormalizePath(folder), baseName, outFile, transparent);
            DeleteFileIfExists(tempFile);
            if (outFile.isEmpty()) {
                AddError(u"Error saving gear to file."_s);
                return false;
            }
            return true;
        }
        BuildTargetName(folder, baseName, outFile, target);
        m_gear.SaveToFile(outFile);
        return true;
    } catch (const std::exception &e) {
        if (!tempFile.isEmpty())
            DeleteFileIfExists(tempFile);
        if (RaiseErrors)
            throw;
        outFile.clear();
        AddError(u"Exception:"_s + GetExceptionMessage(e));
        AddError(u"Error saving gear to file."_s);
        return false;
    }
}

// --- save-dialog helpers ------------------------------------------------------------

void BuildPictureFileName(
    const QString &ext, const QString &fileName, const QString &suffix, QString &name)
{
    name = ExtractFileBaseName(StoredPathToNative(fileName), true);
    const QString trimmed = suffix.trimmed();
    if (!trimmed.isEmpty())
        name += u'_' + trimmed;
    name += u'.' + ext.toLower();
}

int FilterIndexForExt(const QString &ext)
{
    const QString lower = WithoutDot(ext).toLower();
    if (lower == u"tif"_s)
        return 1;
    if (lower == u"png"_s)
        return 2;
    if (lower == u"bmp"_s)
        return 3;
    if (lower == u"jpg"_s)
        return 4;
    // These kinds have their own format as the first entry in BuildSaveFilter, so 1 means keeping
    // the format for them, whereas for a raster picture it means TIFF.
    if (lower == u"xv3"_s || lower == u"xv2"_s || lower == u"svg"_s || lower == u"svgz"_s
        || lower == u"jt"_s || lower == u"smg"_s)
        return 1;
    return 255;
}

void BuildSaveFilter(const QString &ext, QString &filter)
{
    const QString bare = WithoutDot(ext);
    if (!IsRasterImageExt(bare) && !IsRenderedKind(bare)) {
        filter = u"(*."_s + bare + u")|*."_s + bare;
        return;
    }
    QStringList items;
    if (IsXvlExt(bare))
        items.append(u"!!XVL-Dateien (*.xv3, *.xv2)|*.xv3;*.xv2"_s);
    else if (IsSvgExt(bare))
        items.append(u"!!SVG-Dateien (*.svg, *.svgz)|*.svg;*.svgz"_s);
    else if (IsJtExt(bare))
        items.append(u"!!JT-Dateien (*.jt)|*.jt"_s);
    else if (IsSmgExt(bare))
        items.append(u"!!SolidWorks Composer (*.smg)|*.smg"_s);
    // The order of these four entries is the order of kinds in TargetExtForFilter; both must
    // change together.
    items.append(u"!!TIFF-Dateien(*.tiff, *.tif)|*.tif;*.tiff"_s);
    items.append(u"!!PNG-Dateien (*.png)|*.png"_s);
    items.append(u"!!Bitmap-Dateien(*.bmp)|*.bmp"_s);
    items.append(u"!!JPG-Dateien(*.jpg, *.jpeg)|*.jpg;*.jpeg"_s);
    // Each "description|mask" item is translated on its own.
    QStringList translated;
    for (const QString &item : items)
        translated.append(TranslateW(item));
    filter = translated.join(u'|');
}

void TargetExtForFilter(const QString &sourceExt, int filterIndex, QString &ext)
{
    static const char16_t *const kinds[] = { u"tif", u"png", u"bmp", u"jpg" };
    // first is the 1-based index of the TIFF entry: 2 behind a drawing's own format, 1 for raster
    // pictures. For svg, index 3 gives slot 1 and so png, while index 1 gives slot -1 and keeps
    // svg. With first at 0, or an index outside the list, the source extension is kept as well.
    int first = 0;
    if (IsRenderedKind(sourceExt))
        first = 2;
    else if (IsRasterImageExt(sourceExt))
        first = 1;
    const int slot = filterIndex - first;
    if (first > 0 && slot >= 0 && slot < 4)
        ext = QString::fromUtf16(kinds[slot]);
    else
        ext = sourceExt;
}
