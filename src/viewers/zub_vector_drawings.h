#pragma once

// Simple vector drawings read by the raster engine and rasterised into its
// picture: WMF through libwmf, EMF through libemf2svg (rendered by Qt Svg),
// EPS through Ghostscript's library (with -dSAFER, in a child of this process
// that is stopped at the time limit), DXF and CGM through readers of our own.
//
// Drawings come from catalogues and from outside: a reader that fails gives a
// load error, never a crash, and a drawing that would need more pixels than
// the bound at the asked resolution is scaled down to it.

#include <QByteArray>
#include <QImage>
#include <QString>

// The format code of a vector drawing (1 WMF, 2 DXF, 4 EPS, 512 EMF,
// 1024 CGM), 0 when the content is none of them.
int DetectVectorDrawing(const QByteArray &bytes);

// The resolution drawings are rasterised at (dots per inch, 300 unless set)
// and the largest picture made of one (400 megapixels unless set, and never
// more than the picture-size rule allows at four bytes a pixel).
int VectorDrawingResolution();
void SetVectorDrawingResolution(int dpi);
qint64 VectorDrawingPixelLimit();
void SetVectorDrawingPixelLimit(qint64 pixels);
// The longest time Ghostscript may spend on one drawing (milliseconds, one
// minute unless set); then its child is killed and the load fails.
int EpsTimeLimit();
void SetEpsTimeLimit(int milliseconds);

// Rasterises the drawing on white; false with the reason when it cannot be
// read.
bool RenderVectorDrawing(const QByteArray &bytes, int code, QImage &picture, QString &error);
