#pragma once

// The one raster view of the process that prepares drawings for print:
// vector drawings become PNG pictures, PNG transparency that no pixel uses
// is dropped, a picture is cropped when its object asks for it, turned to
// the orientation of its area when the object turns drawings, and re-saved
// or copied into a temporary file in a format the page engine prints. Every
// file made here is a temporary file of the run's provider, deleted when
// the provider is freed. The source files are never changed.
//
// 3D drawings (XVL, JT, SMG, CGM) have no renderer here: they are left as
// they are and give no picture, so their objects print that they cannot be
// printed.

#include "viewers/zub_picture_engine.h"

#include <QSize>
#include <QString>

class TPrintDataObjectBase;

// What part of a picture a drawing object prints: percentages of the
// picture's width and height.
struct TPrintCropSettings {
    bool Active = false;
    double Left = 0;
    double Top = 0;
    double Right = 100;
    double Bottom = 100;
};

class TPrintGearSingletonObject
{
public:
    // The largest side of a vector drawing's PNG rendering.
    static constexpr int ViewerDrawingPixels = 4000;

    // Prepares the file for an area of that size (tenth-millimetres): size
    // receives the picture's pixel size as it lies on the page, turned or
    // not (0 x 0 when nothing could be loaded), file the file to print and
    // clockwise the degrees (0, 90 or 270) the picture is turned by when it
    // is drawn: the pixels themselves are never turned. An SVG drawing is
    // printed as vectors from its own file (a cropped one from a PNG
    // rendering), its size that of a rendering of at most 4000 pixels.
    void PrepareDrawing(TPrintDataObjectBase *provider, bool turn, QSize &size,
        const TPrintCropSettings &crop, const QSizeF &area, QString &file, int &clockwise);
    // The loaded picture in a printable format: TIFF stays where it is
    // unless forced; BMP and PCX are re-saved, PNG and JPEG copied (saved when
    // forced) into a temporary file; other formats stay.
    void PrepareForPrint(TPrintDataObjectBase *provider, QString &file, bool force);
    void CropDrawing(const TPrintCropSettings &crop, TPrintDataObjectBase *provider, QString &file);
    // An SVG drawing becomes a PNG rendering of at most 4000 x 4000 pixels
    // (for a crop).
    void ConvertViewerDrawing(TPrintDataObjectBase *provider, QString &file);
    // The larger of the drawing's width and height in tenth-millimetres;
    // 0 for a missing file, a vector or 3D drawing or one that cannot be read.
    int GetDrawingExtent(TPrintDataObjectBase *provider, const QString &file);
    // Why the last load failed; empty after a good one.
    QString GetLastError() const { return m_view.GetLastErrorText(); }

    // The picture held (for the tests and the drawing objects).
    const PictureEngine &View() const { return m_view; }

private:
    // Loads into the view; a file the view cannot read is reported to the
    // user and leaves nothing loaded.
    bool Load(const QString &file);
    QString NewTempFile(TPrintDataObjectBase *provider, const QString &extension);

    PictureEngine m_view;
};

// The raster view, created at first use.
TPrintGearSingletonObject &GetPrintGear();
// Frees the raster view (a drawing object going away); the next use creates
// a new one.
void FreePrintGear();
