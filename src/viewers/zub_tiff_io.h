#pragma once

// TIFF pictures through libtiff: the first image of a file read into a
// QImage (Mono for 1 bit, Indexed8 for grey and palette pictures up to
// 8 bits, RGB888 and ARGB32 for true colour), and pictures written with a
// chosen compression. Resolutions travel as pels per metre (0: none).

#include "viewers/zub_reduced_picture.h"

#include <QImage>
#include <QString>

class QByteArray;
class QIODevice;

enum class TiffReadStatus { Ok, Damaged, OutOfMemory };

// The first image of TIFF bytes. Rows come as the file stores them; the
// Orientation tag is left to the caller. A picture over the picture-size rule
// is OutOfMemory before anything is allocated, and error tells its size.
TiffReadStatus ReadTiff(const QByteArray &bytes, QImage &picture, int &pelsPerMeterX,
    int &pelsPerMeterY, QString *error = nullptr);

// An area of the first image read reduced (zub_reduced_picture.h), row by
// row: the whole picture is never held, and the size rule applies to the
// reduced picture. Pictures in strips of one sample (1 to 8 bits) or of
// 8-bit RGB(A); tiles and other layouts are NotReduced, for ReadTiff.
TReducedStatus ReadTiffReduced(const QByteArray &bytes, const QRect &area,
    const TReductionChoice &choose, TReducedPicture &result, QString *error = nullptr);

// TIFF compression values.
enum TiffCompression : int {
    tcNone = 1,
    tcCcittG3 = 3,
    tcCcittG4 = 4,
    tcLzw = 5,
    tcPackBits = 32773,
};

// Writes the picture into the device (open for writing). The CCITT
// compressions apply to 1-bit pictures only; others get LZW instead.
// Raises QKException with libtiff's message when writing fails.
void WriteTiff(const QImage &picture, int compression, int pelsPerMeterX, int pelsPerMeterY,
    QIODevice *device);
