#pragma once

// Turning SVG drawings into other things: a cleaned copy of the drawing (no
// script, linked pictures embedded), PNG files, bitmaps and bitmap files.
//
// PNG files are made preferably by the external converter (librsvg's
// rsvg-convert, run as a child process with an argument list); when it is
// missing or fails, the drawing is rendered here with Qt Svg into a bitmap
// on white, as are all bitmaps and bitmap files.
//
// Sizes are (width, height) in pixels and passed by reference: the routines
// fit them to the drawing's proportions and hand back the size produced.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;
class TQKErrorCascade;
class TSvgDom;
struct TSvgViewSize;

// --- preparing a drawing ---------------------------------------------------------

// The largest picture file that PrepareSvgFile embeds (bytes); 16 MB unless
// set.
qint64 SvgEmbeddedPictureLimit();
void SetSvgEmbeddedPictureLimit(qint64 bytes);

// Makes a copy of the drawing that runs no script and needs no other file:
// the root's "onload" is emptied, every other "on…" attribute, every script
// element and every "javascript:" link is removed, and each image that names
// a picture file (png, jpg, jpeg, gif, bmp, tif, tiff, svg) lying inside the
// catalogue's folder tree (catalogueRoot, or the drawing's own folder when it
// is empty), after the links are resolved, and not larger than the limit, is
// embedded as a data address of the file's type. Other images are left
// alone. Compressed drawings (gzip, zlib) are read inflated, a UTF-8 mark is
// dropped.
//
// When something changed, target is a new temporary file with the source's
// extension (zlib-compressed when compress is set), which the caller
// deletes; otherwise target is the source itself. A drawing that cannot be
// read or parsed leaves target empty, sets failed and, with an error list,
// adds "!!Fehler in Datei:" and the source path to it.
void PrepareSvgFile(const QString &source, TQKErrorCascade *errors, QString &target, bool compress,
    bool &failed, const QString &catalogueRoot = QString());
// No error list, compressed.
void PrepareSvgFile(const QString &source, QString &target);

// The cleaning of PrepareSvgFile on a drawing in memory (already inflated);
// pictures are looked for relative to sourceFolder and must lie below root.
// True when something changed. Raises QKException when it is no XML.
bool CleanSvgData(QByteArray &data, const QString &sourceFolder, const QString &root);

// --- the external converter --------------------------------------------------------

// The converter program: rsvg-convert as found on the search path, unless set.
// An empty program switches the converter off.
QString SvgConverterProgram();
void SetSvgConverterProgram(const QString &program);
// The longest time the converter may run (milliseconds, 5 minutes unless
// set); then it is stopped and counts as failed.
int SvgConverterTimeLimit();
void SetSvgConverterTimeLimit(int milliseconds);

// Converts the drawing (compressed ones are inflated first) into a PNG file
// whose larger side is size pixels, keeping the drawing's proportions, on
// white. The caller waits while events are delivered. False when the
// converter is off or missing, fails or writes nothing. Raises QKException
// when the program exists but cannot be started.
bool ConvertSvgWithConverter(const QString &svgFile, const QString &pngFile, int size);

// --- rendering ------------------------------------------------------------------------

// The wait cursor; the converter with the larger of width and height; when it
// fails, SvgToPngFile. True when a PNG file was written. Raises what
// ConvertSvgWithConverter and SvgToPngFile raise.
bool ConvertSvgToPng(const QString &svgFile, const QString &pngFile, QSize &size, bool speed);

// Renders the drawing (plain or compressed SVG) into a 24-bit bitmap on
// white, the size first fitted to the drawing's view box inside the asked
// one (a side of 0 or less takes the other's scale). With speed the rendering
// hints are off. Returns the scale (bitmap pixels per view-box unit), 1 when
// nothing could be rendered; the bitmap is then left as it was and
// rendered, when given, is false. A password deciphers protected drawings.
double RenderSvgData(const QByteArray &data, QImage &bitmap, QSize &size, bool speed,
    bool *rendered = nullptr, const QString &password = QString());

// The document as it stands, its view box fitted into a 24-bit bitmap of
// that size on white and centred; a null image when it cannot be rendered.
QImage RenderSvgDom(
    const TSvgDom &dom, const TSvgViewSize &viewSize, const QSize &size, bool speed);

// Width and height limited to 2000 each, rendered and written as PNG (only
// when a bitmap was made). Raises QKException when the file cannot be
// written.
double SvgToPngFile(const QString &svgFile, const QString &pngFile, QSize &size, bool speed,
    bool *written = nullptr);
// Renders into the bitmap; false when the drawing cannot be read (the bitmap
// then stays as it was).
bool SvgToBitmap(const QString &svgFile, QImage &bitmap, QSize &size, bool speed);
// Rendered and written as a 24-bit bitmap file (only when a bitmap was made).
// Raises QKException when the file cannot be written.
double SvgToBitmapFile(const QString &svgFile, const QString &targetFile, QSize &size, bool speed);

// --- drawing as vectors ----------------------------------------------------------------

// The size of a rendering of the drawing whose larger side is maxSide pixels,
// fitted to its view box; an empty size when it cannot be read.
QSize SvgRenderSize(const QString &svgFile, int maxSide);
// Draws the drawing (plain or compressed SVG) as vectors into the target on
// the painter, on white, its view box fitted and centred as a rendering of
// that size would show it: a PDF painter keeps it vector. False, with
// nothing drawn, when it cannot be read.
bool DrawSvgFile(QPainter &painter, const QString &svgFile, const QRectF &target);
