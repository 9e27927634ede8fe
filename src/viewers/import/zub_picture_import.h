#pragma once

// Pictures on their way into the catalogue: drawings for the drawing pool
// (converted, turned upright by their TIFF orientation, and compared with the
// configured size limits), icons for the icon tables, and the pictures the
// configuration names (logos).
//
// Size warnings (authoring settings):
//   BROVAN\ImgWarn\ImageWarningsEnabled  Boolean, false
//   BROVAN\ImgWarn\ImageWarningsSize     largest file size in KB, 33554432
//   BROVAN\ImgWarn\ImageWarningsBW       largest side of pictures under 2 bits, 9000
//   BROVAN\ImgWarn\ImageWarningsColor    largest side of other pictures, 3000

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class TZubConfig;

// Icons: the file converted (ConvertPictureForImport), with shrinkTo16 cut
// to at most 16 x 16, and cut to at most 1300 x 1000 (each side on its own),
// then copied to folder/baseName + extension. Problems are added to messages
// (when given) and leave target empty.
void ImportIconFile(const QString &source, const QString &folder, const QString &baseName,
    QString &target, QStringList *messages, bool gifJpegToPng, bool shrinkTo16,
    bool makeTransparent);

// Prepares a drawing: XVL drawings lose their protection (in a temporary
// copy), raster pictures go through PrepareRasterPictureForImport, SVG
// drawings through PrepareSvgFile, other drawings stay. Target is the file to
// use: a temporary file the caller deletes, or the source itself. Failed
// tells that the file could not be prepared.
void PreparePictureForImport(const QString &source, const QString &description,
    QStringList *messages, QString &target, bool keepTransparency, bool keepExtension,
    TZubConfig *config, bool &failed, bool verbose);
// BMP and GIF become PNG data (keeping the extension when asked); TIFF is
// turned upright, 1-bit TIFF stored as group 4 and colour TIFF as the smaller
// of PNG and JPEG; PCX becomes PNG; Exif and Photoshop JPEGs are re-encoded;
// a transparent PNG is flattened unless keepTransparency is set. With the
// warnings on, file size and picture size are checked against the limits.
void PrepareRasterPictureForImport(const QString &source, const QString &description,
    QStringList *messages, QString &target, bool keepTransparency, bool keepExtension,
    TZubConfig *config, bool &failed, bool verbose);

// Stores a file as the picture of a drawing-pool row (image number, version,
// usage, language) and returns the lines the store reports.
using TPicturePoolStore = std::function<QStringList(const QString &imageNumber,
    const QString &version, const QString &usage, const QString &language,
    const QString &fileName)>;

// Prepares the source (extension kept, transparency flattened) and stores it
// in the drawing pool; false with a message when the source is missing or
// cannot be prepared. The store's database errors pass through.
bool ImportPictureFile(const TPicturePoolStore &store, TZubConfig *config,
    const QString &imageNumber, const QString &version, bool verbose, QStringList *messages,
    const QString &source, const QString &usage = QString(), const QString &language = QString());

// The picture the file-name value of the key names, prepared as for a
// drawing but keeping its transparency; a null picture when there is none or
// it cannot be read.
QImage LoadConfiguredPicture(TZubConfig &config, const QString &key);

// The file of the application icon: VIEWER\Icon, by default Vandrel.ico in
// the program folder.
QString ApplicationIconFileName(TZubConfig &config);
