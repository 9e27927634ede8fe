#pragma once

// Loading any picture file as a PNG picture or a bitmap with the right
// transparency, resizing pictures and picture files, quarter turns of
// picture files, transparent copies, and rows of PNGs.
//
// A "PNG" here is a QImage as the PNG helpers of the ui library take it: a
// picture with an alpha channel is transparent, one without is opaque. A
// bitmap is a 24-bit picture with a key colour (TBitmap24). Every routine
// that needs the raster engine makes its own PictureEngine; temporary files
// are new names in the temporary folder and are deleted before the routine
// returns.

#include "model/zub_multi_sprache.h"
#include "ui/zub_png.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The bitmap of the program, with its texts per language.
class TQKBitmap : public TBitmap24
{
public:
    TQKBitmap();
    TZubMultiSprache Variants;
    // The bitmap part; then the variants are cleared (no source) or copied
    // from the source.
    void Assign(const TQKBitmap *source);
};

// Reads only the start of a PNG file (signature, header and the chunks up to
// the picture data) to answer whether it is transparent: an alpha channel
// in the header's colour type, or a transparency chunk.
class TPngTransHelperObject
{
public:
    // Raises QKException "Invalid PNG file" for a file that is no PNG or ends
    // early.
    void LoadHeaderFromFile(const QString &fileName);
    int Width = 0;
    int Height = 0;
    int BitDepth = 0;
    int ColorType = 0;
    bool HasTransparencyChunk = false;
    bool Transparent() const;
};

// The file of the name in the folder (native or "/" separators, trailing
// ones dropped); the name alone for no folder.
QString PictureFileInFolder(const QString &folder, const QString &name);

// The transparent colour of a picture file as 0xRRGGBB, or -1: a GIF's
// transparent colour of its first frame; a PNG's transparent colour, else a
// colour next to its top-left pixel (red + 2, green - 2, blue + 2, clamped);
// -1 for other files and on errors.
int GetPictureTransparentColor(const QString &fileName);

// False (and nothing changed) when the file does not exist; else the file
// by its format: BMP transparent (key: the bottom-left pixel), GIF with its
// transparent colour kept, JPEG opaque, PNG as it is, icons through a BMP,
// other formats through the raster engine (transparent unless JPEG). False
// on any error.
bool LoadPictureFileAsPng(const QString &fileName, QImage &png);
bool LoadPictureFileAsBitmap(const QString &fileName, TQKBitmap &bitmap);
// A file of that name, else the named picture of the image module. A PNG
// file is loaded as it is, others through LoadPictureFileAsBitmap.
bool LoadPictureFromFileOrNamed(const QString &name, QImage &picture);
// The GIF's first frame with the pixels of its transparent colour fully
// transparent. Raises QKException when the file is no readable GIF.
void LoadGifAsPng(const QString &fileName, QImage &png);
// GIF: its transparent colour; PNG: its header; others false. Raises nothing.
bool IsTransparentPicture(const QString &fileName);
// Rewrites a transparent PNG without alpha when every pixel is opaque.
void DropOpaqueAlpha(const QString &fileName);
// A copy on white when the source has an alpha channel, else a plain copy.
void FlattenPng(const QImage &source, QImage &target);

// Copies of PNG and GIF pictures that are transparent (the colour of a corner
// pixel) or opaque; target is folder/baseName.png or .gif, empty on errors
// or for other formats.
void MakeTransparentPngCopy(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool makeTransparent);
void MakeTransparentGifCopy(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool makeTransparent);
// The import conversion first, then the PNG or GIF copy above.
void MakeTransparentCopy(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool makeTransparent);
// folder/baseName.bmp of the GIF's first frame; target empty on errors.
void GifToBmpFile(
    const QString &source, const QString &folder, const QString &baseName, QString &target);
// folder/baseName.BMP of the icon on white (transparent: on its key colour,
// the bottom-left pixel); target empty on errors.
void IcoToBmpFile(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool transparent);

// The largest width or height of the files or named pictures; 0 for none.
int MaxPictureWidth(const QStringList &names);
int MaxPictureHeight(const QStringList &names);

// Scales the bitmap (aspect ratio not kept); with onlyShrink only sides
// above the limits shrink and a bitmap that fits stays. Raises "Fehler beim
// Laden des Bildes".
void ResizeBitmap(TBitmap24 &bitmap, int width, int height, bool onlyShrink);
void ResizePng(QImage &png, int width, int height, bool onlyShrink);
// Resizes a picture file into target (which may be the source), keeping its
// format (a GIF stays a GIF, a PNG a PNG) and its transparency.
void ResizePictureFile(
    const QString &source, const QString &target, int width, bool onlyShrink, int height);
// Turns the picture a quarter clockwise (90) or anticlockwise (270) and saves
// it as PNG. Other angles raise "RotateTransFile: only 270 and 90 deg is
// supported".
void RotatePictureFile(int angle, const QString &source, const QString &target);
// An RGB picture of the pictures side by side on colour, each followed by
// gap pixels (a gap below 0 counts as 2).
void JoinPngsInRow(QImage &target, const QList<QImage> &pictures, int gap, QRgb colour);
