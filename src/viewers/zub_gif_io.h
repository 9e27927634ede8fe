#pragma once

// GIF files through giflib: the facts Qt's reader hides (the transparent
// colour of the first frame) and the writer Qt does not have.

#include <QImage>
#include <QString>

class QIODevice;

struct TGifInfo {
    bool Ok = false; // the file is a GIF giflib can read
    int Frames = 0;
    int Width = 0;
    int Height = 0;
    // The transparent colour of the first frame (alpha 255), -1 index when the
    // frame has none.
    int TransparentIndex = -1;
    QRgb TransparentColor = 0;
    // Why the picture is null: damaged, or "picture too large: ..." when the
    // screen is over the picture-size rule (refused before it is allocated).
    QString Error;
};

// The first frame of a GIF as an 8-bit picture with the frame's colour table
// (the transparent entry keeps its colour, alpha 255); info tells which entry
// is the transparent one. A null picture when the file cannot be read.
QImage ReadGifFrame(const QString &fileName, TGifInfo &info);
// The same from an open device, read from where it stands.
QImage ReadGifFrame(QIODevice *device, TGifInfo &info);
TGifInfo ReadGifInfo(const QString &fileName);

// Writes the picture as a one-frame GIF89a: an Indexed8 picture with at most
// 256 colours keeps its table, anything else is reduced to 256 colours first.
// transparentIndex -1 writes no transparent colour. Raises QKException when
// the file cannot be written.
void WriteGif(const QImage &picture, int transparentIndex, const QString &fileName);
