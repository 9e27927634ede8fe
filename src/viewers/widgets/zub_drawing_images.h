#pragma once

// Pictures of drawings that need their own viewer (SVG and 3D), for printing
// and for the drawing converter. The SVG and 3D viewers do the rendering
// through the renderers they register (zub_gear_registry.h); without one the
// routines report that nothing was made.

#include <QImage>
#include <QString>

// Sets the bitmap to 4000 × 4000 pixels and, when the file exists, renders
// an SVG, XVL, JT or SMG drawing into it at that size; the renderer's result.
// Other kinds (and kinds without a renderer) give false. The extension may be
// given with or without its dot.
bool RenderDrawingToBitmap(const QString &extension, const QString &fileName, QImage &bitmap);

// For an existing source of an SVG, SVGZ, XV3, XV2, JT, CGM, ISO, ISOZ or SMG
// drawing: SVG, XVL, JT and SMG drawings are written by their renderers at
// size × size; CGM, ISO and ISOZ drawings get the no-print picture. Other
// extensions are left alone. True when a target was written.
bool ConvertDrawingToImageFile(const QString &sourceFile, const QString &targetFile, int size);

// A 24-bit picture of 1000 × 1000 pixels saying that the format cannot be
// printed ("!!Druck für Format "%s" nicht möglich" with the extension), the
// font grown until the text is at least 500 pixels wide, drawn at
// (250, 250). Saved by the target's extension: ".bmp" as a bitmap, ".png" as
// PNG, ".jpg" as JPEG (any letter case); any other extension writes nothing.
// True when the file was written.
bool WriteNoPrintImage(const QString &extension, const QString &targetFile);
// The picture WriteNoPrintImage saves.
QImage MakeNoPrintImage(const QString &extension);
