#pragma once

// The conversion of picture files before they are taken into the catalogue:
// into a form the viewers handle well (PNG, JPEG, or the file unchanged).

#include <QString>

// Converts the source into folder/baseName + extension by its format:
// BMP, PCX, icons, TIFF other than LZW and (with gifJpegToPng) GIF and JPEG
// become PNG (transparent as makeTransparent asks); a 1-bit TIFF without
// compression or with PackBits goes through a group 4 TIFF first; an Exif or
// Photoshop JPEG is re-encoded without that header; a palette PNG becomes
// 8-bit RGBA; a GIF without gifJpegToPng gets its transparency as asked; other
// JPEGs and PNGs are copied unchanged (unless a file of that name exists).
// An LZW TIFF and unknown formats give no file. Target is the file made, or
// empty when nothing came out or something failed.
void ConvertPictureForImport(const QString &source, const QString &folder, const QString &baseName,
    QString &target, bool gifJpegToPng, bool makeTransparent);
