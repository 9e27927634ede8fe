#pragma once

// PCX pictures (ZSoft, run-length encoded): 1 bit in one plane, 1 bit in four
// planes (16 colours), 2, 4 and 8 bits in one plane with a palette, and true
// colour in three planes (RGB) or four (RGBA).

#include <QImage>

class QByteArray;
class QString;
class QIODevice;

// The picture of PCX bytes and the resolution of the header (0 when it has
// none); a null image when the bytes are no PCX picture this reader knows or
// are damaged. A picture over the picture-size rule, or whose data is too
// short for its header, is refused before anything is allocated; error then
// tells why.
QImage ReadPcx(const QByteArray &bytes, int &dotsPerInchX, int &dotsPerInchY,
    QString *error = nullptr);
// Writes a Mono, Indexed8 or true-colour picture (alpha is dropped) as PCX
// version 5. False when the device fails.
bool WritePcx(const QImage &picture, int dotsPerInchX, int dotsPerInchY, QIODevice *device);
