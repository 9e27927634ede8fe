#pragma once

// A PNG reader of our own for the drawings' common kind: 8-bit grey, not
// interlaced, with no chunks beside the header, the resolution, the picture
// data and the end. It inflates the data in one go and undoes the row filters
// straight into the picture, which Qt's reader (libpng, row by row, through
// zlib) does at about twice the cost. The picture it makes is the one Qt's
// reader makes of the same file: Grayscale8, the same pixels and resolution.
//
// Anything else (other colour types or depths, interlace, colour or text
// chunks, a damaged or cut file, a chunk whose CRC does not match, a picture
// beyond the size rule) gives a null picture: the caller then reads the file
// with Qt's reader, which decides and reports as it always did.

#include <QByteArray>
#include <QImage>

QImage DecodeGreyPng(const QByteArray &bytes);
