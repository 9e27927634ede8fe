#pragma once

// Large drawings decoded at the size they are shown. A viewer that shows a
// 10,000 x 7,000 scan in a window of 1,200 x 800 needs an eighth of its
// pixels: JPEG drawings are decoded through libjpeg's DCT scaling and TIFF
// drawings row by row, each band of rows averaged while it is read, so the
// whole picture is never held. Bilevel drawings are averaged to grey, which
// keeps thin lines visible where dropping pixels would lose them.
//
// A reduced picture covers an area of the picture (in picture pixels); each
// of its pixels stands for reduction x reduction picture pixels from the
// area's top left (fewer at the picture's right and bottom edges).

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QByteArray;

struct TReducedPicture {
    QImage image; // Indexed8 grey, RGB888, ARGB32, or Mono for a bilevel area not reduced
    QRect area; // the picture pixels it covers
    int reduction = 1;
    QSize pictureSize; // the whole picture's
    int bitsPerPixel = 0; // of the whole picture as a full decode holds it
    int pelsPerMeterX = 0;
    int pelsPerMeterY = 0;
};

enum class TReducedStatus {
    Ok,
    Damaged,
    OutOfMemory, // the reduced picture is over the picture-size rule
    NotReduced, // a layout or format read only whole, or a reduction of 1 asked
};

// Tells the reduction to decode with from the whole picture's size; a
// reduction of 1 for the whole picture makes the decoder stop after the
// header with NotReduced (the full readers do that better).
using TReductionChoice = std::function<int(const QSize &pictureSize)>;

// The largest power of two not above 1 / scale (scale: view pixels per
// picture pixel); 1 for scales from 1/2 up.
int ReductionForScale(double scale);
// The reduction that shows a picture of that size fit into the box.
int ReductionToFit(const QSize &pictureSize, const QSize &box);
// The area grown outwards to whole blocks of the reduction and kept inside
// the picture; empty when it does not meet the picture.
QRect AlignedArea(const QRect &area, int reduction, const QSize &pictureSize);

// Even reduced, every pixel of a picture is decoded: a picture that would
// not fit the byte limit at 2 bits per pixel (a billion pixels under the
// default) is refused before decoding, so that a small hostile file cannot
// keep the program busy for minutes. False, error telling the size, for
// such a one.
bool ReducedDecodeAllowed(const QSize &pictureSize, QString *error);

// JPEG bytes decoded reduced: libjpeg scales by up to 8, larger reductions
// average the scaled rows further. An empty area means the whole picture.
// Grey and colour (YCbCr, RGB) pictures only; CMYK ones are NotReduced.
TReducedStatus DecodeJpegReduced(const QByteArray &bytes, const QRect &area,
    const TReductionChoice &choose, TReducedPicture &result, QString *error = nullptr);

// Sums the rows of an area, band by band, into the reduced picture.
class TRowReducer
{
public:
    enum Kind { Grey = 1, Rgb = 3, Rgba = 4 };
    // width source pixels per row, rows source rows to come.
    TRowReducer(Kind kind, int width, int rows, int factor);
    // The reduced picture's size in pixels.
    QSize OutputSize() const { return m_outSize; }
    // Allocates the result; OutOfMemory over the picture-size rule (error
    // then tells the size).
    TReducedStatus Allocate(QString *error);
    // One row of width pixels of kind's bytes each.
    void AddRow(const uchar *pixels);
    // One bilevel row: width bits from the first one of bits (most
    // significant bit first), a 0 bit shown as zeroGrey, a 1 bit as oneGrey.
    void AddBilevelRow(const uchar *bits, int firstBit, int zeroGrey, int oneGrey);
    // The result in the engine's working formats.
    QImage Take();

private:
    void AddToColumn(int column, const uchar *pixel);
    void Flush();

    Kind m_kind;
    int m_width;
    int m_rows;
    int m_factor;
    QSize m_outSize;
    int m_rowsInBand = 0;
    int m_outRow = 0;
    QImage m_image;
    std::vector<quint32> m_sums;
    // bilevel rows: the 1 bits counted, the greys of whole blocks by count
    bool m_bilevel = false;
    int m_zeroGrey = 0;
    int m_oneGrey = 255;
    std::vector<uchar> m_blockGreys;
    std::vector<quint64> m_lanes; // the counts of eight columns a byte each
    int m_blockGreysFor = -1;
};
