#pragma once

// The picture side of the raster gear: reading, writing and the pixel
// operations, without a window. The raster gear shows what it holds; the
// drawing converter, the picture routines, the picture export and printing
// use it on its own to load, crop, turn, reduce and save pictures.
//
// Pictures are QImages in four formats: Mono (1 bit), Indexed8 (8 bits with
// a colour table), RGB888 (24 bits) and ARGB32 (32 bits). TIFF goes through
// libtiff (none, CCITT group 3 and 4, PackBits, LZW; resolution tags), PCX
// through a reader of our own, BMP, GIF, JPEG, PNG and icons through Qt.
// WMF, EMF, EPS and DXF drawings are rasterised (zub_vector_drawings.h) at the
// vector resolution; a drawing that cannot be read fails with the result
// code 2.
//
// File format codes (one bit each, as the format detection reports them):
// 1 WMF, 2 DXF, 4 EPS, 8 BMP, 16 TIFF, 32 GIF, 64 PCX, 128 JPEG, 256 PNG,
// 512 EMF, $8000 Windows icon.
//
// Save-format codes of SetSaveFormat, and what they set:
//   2 BMP (options 8, format 0)          21 JPEG (128, 0)
//   31 PCX (64, 0)                       33 PNG (2, 256)
//   40 TIFF, colour print (32, 16)       65576 TIFF PackBits (192, 16)
//   262184 TIFF CCITT group 4 (160, 16)
// A save format of 0 means the options name the format. For TIFF the options
// are the compression class: 3 none, 128 CCITT group 3, 160 group 4,
// 64 LZW, 192 PackBits, 32 LZW; any other uncompressed.

#include "viewers/zub_reduced_picture.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class QIODevice;
class QPainter;

// Result codes of a load (GetLastResult).
enum TPictureLoadResult : int {
    plrOk = 0,
    plrCancelled = 1,
    plrDamaged = 2, // the data cannot be decoded
    plrNotReadable = 3, // a format this program does not read (WMF, EMF, DXF, EPS)
    plrOutOfMemory = 8,
};

class PictureEngine
{
public:
    PictureEngine() = default;
    PictureEngine(const PictureEngine &) = delete;
    PictureEngine &operator=(const PictureEngine &) = delete;

    // Loads an existing file (the name is kept whatever the result); an empty
    // or missing name frees the picture and clears the name. Raises when an
    // existing file cannot be opened.
    bool LoadFromFile(const QString &fileName);
    // Loads the whole stream (from its start), the format found from the
    // content. Success keeps the detected format as the save format and the
    // TIFF compression class as the save options. Failure leaves no picture,
    // save format 16 and an empty name; GetLastErrorText tells why.
    bool LoadFromStream(QIODevice *stream);
    const QString &GetFileName() const { return m_fileName; }

    // Writes the picture in the save format (nothing without a picture).
    // Raises QKException when the format cannot be written (GIF, WMF, EMF,
    // DXF, EPS) or the file cannot be written.
    void SaveToFile(const QString &fileName);
    // Deletes the file, then saves the picture as TIFF: CCITT group 4 for 1 bit,
    // PackBits else, after EnsureResolution.
    void ExportImage(const QString &fileName);

    // Unknown codes change nothing.
    void SetSaveFormat(int code);
    int GetSaveFormat() const { return m_saveFormat; }
    int GetSaveOptions() const { return m_saveOptions; }
    // The name of the save format ("TIF", "PNG" ...); empty for others.
    QString GetFormatName() const;

    bool HasPicture() const { return !m_picture.isNull(); }
    // The raster held: the whole picture, or while IsReduced() the picture
    // reduced by GetReduction().
    const QImage &Picture() const { return m_picture; }
    // The whole picture's size, reduced or not; 0 without picture.
    int GetImageWidth() const { return IsReduced() ? m_logicalSize.width() : m_picture.width(); }
    int GetImageHeight() const { return IsReduced() ? m_logicalSize.height() : m_picture.height(); }
    // The whole picture's (1 for a bilevel picture held reduced to grey); 1
    // without picture.
    int GetBitsPerPixel() const;

    // --- decoding at the size shown --------------------------------------------
    // The box a viewer fits the whole picture into (its view at the zoom):
    // the next loads decode JPEG and TIFF pictures of more than twice its
    // size reduced (zub_reduced_picture.h), keeping the file's bytes for
    // sharper parts later. An empty box, the default, loads pictures whole.
    void SetFitBox(const QSize &box) { m_fitBox = box; }
    bool IsReduced() const { return m_reduction > 1; }
    int GetReduction() const { return m_reduction; }
    // True when ScaledPart of that part of the picture at that size would
    // show a coarser raster than the size needs and a sharper one can be
    // decoded.
    bool NeedsDetail(const QRect &source, int width, int height) const;
    // Decodes the part around source (half its size more on every side) at
    // the reduction that size needs; false when it cannot (over the
    // picture-size rule, or damaged), and then not asked for again.
    bool DecodeDetail(const QRect &source, int width, int height);
    // The whole picture at full size replaces the reduced raster; false when
    // it cannot be held (GetLastErrorText tells why), the reduced one kept.
    // Every whole-picture operation (saving, cropping, turning, colours)
    // loads it first.
    bool LoadFullPicture();
    // Holds a raster of a picture of logicalSize reduced by reduction (the
    // overview of a view that holds the picture reduced).
    void SetReducedImage(const QImage &image, const QSize &logicalSize, int reduction);

    // Bits 1: 1 bit by the threshold table; bits 8: at most 236 colours. Other
    // values raise "ReduceColor darf nur mit Bitwerten 1 und 8 aufgerufen
    // werden" when a picture is held.
    void ReduceColors(int bits, int threshold = 128);
    // 1: ReduceColors(1, 128); other values do nothing.
    void ReduceToBilevel(int value);
    // Scales to exactly width x height: by grey averaging when either side
    // shrinks, else by stretching. Nothing for a size that is not positive or
    // equals the picture's.
    void Resize(int width, int height);
    // Cuts out the rectangle (drawing coordinates, edges inclusive) when it lies
    // inside the picture with left < right and top < bottom; the resolution
    // then becomes max(trunc(old dpi * min(h / height, w / width)), 10).
    void CropToRect(const QRect &rect);
    // 24 (and 3): 24-bit colour; 8, 1, 32 as ConvertPictureDepth.
    void ConvertColorDepth(int kind);
    // Turns the picture; positive degrees turn it clockwise. Quarter turns of
    // 1-bit pictures move the bits exactly; other angles turn in tenths of a
    // degree onto white.
    void Rotate(double degrees);

    // Dots per inch from the pels per metre; 96 without picture or when the
    // value is 0.
    int GetResolutionX() const;
    int GetResolutionY() const;
    void SetResolutionX(int dpi);
    void SetResolutionY(int dpi);
    // 300 dpi both ways when the horizontal resolution is 0 or above 2000.
    void EnsureResolution();
    int GetPelsPerMeterX() const { return m_pelsPerMeterX; }
    int GetPelsPerMeterY() const { return m_pelsPerMeterY; }
    void SetPelsPerMeter(int x, int y);

    // A copy of the picture (normalised to a working format) replaces the held
    // one; a null image frees it. The resolution is taken from the image.
    void SetImage(const QImage &image);
    // Draws the whole picture unscaled.
    void DrawTo(QPainter &painter, int x, int y) const;
    // The part of the picture scaled to width x height: by grey averaging when
    // reduce is set, else by stretching.
    QImage ScaledPart(const QRect &source, int width, int height, bool reduce) const;

    // Puts a copy of the picture on the clipboard; false without picture or
    // without a GUI application.
    bool CopyToClipboard() const;

    int GetLastResult() const { return m_lastResult; }
    // Empty for 0; else the translated text of the code and " (code)", and
    // for a picture over the picture-size rule ": picture too large: ..."
    // with its size.
    QString GetLastErrorText() const;

    // Called after every change of the picture (the gear repaints).
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    void FreeImage();
    void ReplacePicture(const QImage &picture);
    void Changed();
    int DecodeBytes(const QByteArray &bytes, int code);
    // A reduced decode of the whole picture for the fit box; -1 when the
    // picture is read whole instead.
    int DecodeReduced(const QByteArray &bytes, int code);
    TReducedStatus DecodePart(const QRect &area, int reduction, TReducedPicture &part);
    // Loads the whole picture before an operation on it; false (nothing to
    // do) when it cannot be held.
    bool WholeForEditing();
    int NeededReduction(const QRect &source, int width, int height) const;
    QRect WholeRect() const { return QRect(QPoint(0, 0), m_logicalSize); }

    QImage m_picture;
    // the reduced picture: its whole size, the file's bytes and format, a
    // sharper part decoded for a zoomed view
    int m_reduction = 1;
    QSize m_logicalSize;
    int m_sourceBits = 0;
    QByteArray m_source;
    int m_sourceFormat = 0;
    QSize m_fitBox;
    TReducedPicture m_detail;
    int m_refusedDetail = 0;
    int m_pelsPerMeterX = 0;
    int m_pelsPerMeterY = 0;
    int m_saveOptions = 0;
    int m_saveFormat = 16;
    int m_lastResult = 0;
    QString m_lastDetail;
    QString m_fileName;
    std::function<void()> m_onChange;
};

// The extension of a file format code: ".tif" for 16 and for unknown codes,
// ".flt" for 2048.
QString FormatCodeExtension(int code);
// "WMF", "DXF", "EPS", "BMP", "TIF", "GIF", "PCX", "JPG", "PNG", "EMF"; empty
// for other codes.
QString FormatCodeName(int code);
// The text of a load result: empty for 0, else the translated text of the
// code and " (code)".
QString PictureLoadErrorText(int code);
// Puts a copy of the picture on the clipboard; false without picture or GUI
// application.
bool CopyDibToClipboard(const QImage &picture);
