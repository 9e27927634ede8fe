#pragma once

// Writes a drawing file to a chosen folder, name and format, optionally
// scaled to a target width. Raster pictures go through the picture engine
// (load, scale, reduce colours, save); SVG and 3D drawings are first rendered
// to a bitmap by the renderer the viewers install and then treated like a
// raster picture; files that need no conversion are copied unchanged. The
// picture export of the editing windows and the drawing pool export use it.
//
// A file is only ever copied under an extension that matches its content:
// a picture the engine cannot write in the wanted format is loaded and
// re-encoded, or refused with an error.
//
// The same module supplies the save-dialog helpers of drawing exports: the
// proposed file name, the filter list and the mapping between filter index
// and extension.

#include "viewers/zub_picture_engine.h"

#include "ui/zub_error_cascade.h"

#include <QImage>
#include <QString>

#include <functional>

class QIODevice;

// Save-format codes of the engine used by the converter.
inline constexpr int ConverterSaveTiff = 262184; // CCITT group 4
inline constexpr int ConverterSavePng = 33;
inline constexpr int ConverterSaveBmp = 2;
inline constexpr int ConverterSaveJpeg = 21;

class TDrawingFileConverter
{
public:
    // Renders an SVG, XVL, JT or SMG drawing into a 4000 × 4000 bitmap; false
    // when it cannot. The viewers' window library installs the real one;
    // without it every rendering fails.
    using TBitmapRenderer
        = std::function<bool(const QString &extension, const QString &fileName, QImage &bitmap)>;
    static void SetBitmapRenderer(TBitmapRenderer renderer);

    TDrawingFileConverter();
    TDrawingFileConverter(const TDrawingFileConverter &) = delete;
    TDrawingFileConverter &operator=(const TDrawingFileConverter &) = delete;

    // Emptied at the start of every conversion.
    TQKErrorCascade Errors;
    // "Undefined" until a conversion sets them.
    QString SourceFile;
    QString SourceExt;
    // SVG and 3D drawings may be rendered to raster formats.
    bool ConvertVectorFormats = true;
    // Exceptions of loading and saving reach the caller instead of Errors.
    bool RaiseErrors = false;
    // Scaling to a target width is wanted, so the result is always re-encoded.
    bool ScaleOutput = false;
    // The result is written through the transparency-keeping picture copy.
    bool KeepTransparency = false;

    // False means that Errors holds the reasons. targetWidth <= 0 means no
    // scaling; an empty targetExt keeps the source format. outFile receives
    // the written file, scale the factor applied (1.0 unless scaled).
    bool Convert(const QString &sourceFile, const QString &sourceExt, QString &outFile,
        double &scale, bool onlyShrink, int targetWidth, const QString &targetExt,
        const QString &baseName, const QString &folder);

    // folder (without trailing separators) / baseName, and "." + ext when ext
    // is not empty.
    static void BuildTargetName(
        const QString &folder, const QString &baseName, QString &name, const QString &ext);
    void AddError(const QString &message);

    // The picture tool the conversion works with.
    PictureEngine &Gear() { return m_gear; }

    // The steps of a raster conversion. LoadSource reads the stream (or,
    // without one, SourceFile); false after adding the reasons to Errors.
    bool LoadSource(const QString &target, QIODevice *stream);
    // Only with ScaleOutput, a positive target width that differs from the
    // picture's width (and, with onlyShrink, is smaller): scales to that width
    // keeping the aspect ratio and sets scale to the factor.
    void ApplyScale(int targetWidth, bool onlyShrink, double &scale);
    // Prepares the colours for the target, sets the save format and writes
    // the file; false after adding the reasons to Errors.
    bool SaveResult(
        const QString &folder, const QString &baseName, QString &outFile, const QString &target);

private:
    bool ConvertRasterDrawing(const QString &givenExt, QString &outFile, double &scale,
        bool onlyShrink, int targetWidth, QString target, const QString &baseName,
        const QString &folder);
    bool ConvertViewerDrawing(QString &outFile, double &scale, bool onlyShrink, int targetWidth,
        const QString &target, const QString &baseName, const QString &folder);
    bool CopyUnchanged(
        const QString &folder, const QString &baseName, const QString &ext, QString &outFile);
    bool ReEncode(QIODevice *stream, QString &outFile, double &scale, bool onlyShrink,
        int targetWidth, const QString &target, const QString &baseName, const QString &folder);

    PictureEngine m_gear;
};

// The picture extension of a file by its content ("bmp", "tif", "gif",
// "pcx", "jpg", "png", "ico"); empty when the content is none of these (the
// format detection's answer for unknown content is not taken as TIFF here).
QString DetectPictureContentExt(const QString &fileName);

// The extensions the converter can write: "tif", "png", "bmp", "jpg" ("tiff"
// and "jpeg" count as their short forms).
bool IsConverterTargetExt(const QString &ext);

// --- save-dialog helpers of drawing exports ------------------------------------

// The name of fileName without folder and extension, "_" + the trimmed suffix
// when there is one, "." + ext in lower case.
void BuildPictureFileName(
    const QString &ext, const QString &fileName, const QString &suffix, QString &name);
// "tif" 1, "png" 2, "bmp" 3, "jpg" 4; the SVG, XVL, JT and SMG kinds 1; any
// other 255.
int FilterIndexForExt(const QString &ext);
// The translated filter list ("description|mask" pairs joined with "|") of a
// save dialog for a file of the extension.
void BuildSaveFilter(const QString &ext, QString &filter);
// The extension the filter index of BuildSaveFilter stands for.
void TargetExtForFilter(const QString &sourceExt, int filterIndex, QString &ext);
