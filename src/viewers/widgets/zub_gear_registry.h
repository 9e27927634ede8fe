#pragma once

// The gears the viewer facade can create, and what the 3D and SVG viewers
// offer besides their gears: off-screen rendering of a drawing and freeing
// their shared resources. The raster gear and the placeholder gear are built
// in; the SVG and 3D viewers register their gear classes here when the
// program starts. A class that no viewer registered is shown by the
// placeholder gear, which says that the viewer is not installed.

#include "viewers/zub_viewer_kinds.h"

#include <QImage>
#include <QString>

#include <functional>

class QWidget;
class TQKImageView;

// Makes a gear with the owner as its parent.
using TGearFactory = std::function<TQKImageView *(QWidget *owner)>;

// Registers the factory of a gear class; an empty factory removes it. The
// raster gear and the placeholder cannot be replaced.
void RegisterGearClass(TGearClass gearClass, TGearFactory factory);
bool IsGearClassRegistered(TGearClass gearClass);

// A gear of the class with the owner as parent. createdClass receives the
// class actually made: the placeholder for a class without a viewer.
TQKImageView *CreateGear(TGearClass gearClass, QWidget *owner, TGearClass *createdClass = nullptr);

// The name of the viewer that shows drawings of the class ("SVG", "XVL",
// "JT", "CGM", "3DVIA"); empty for the raster gear and the placeholder.
QString GearViewerName(TGearClass gearClass);
// The viewer a drawing of the class needs, as the missing-viewer notice
// names it ("!!Lattice Player", "!!XVL Player", "!!JT-Viewer", "!!IsoView",
// "!!SolidWorks Composer Player"; untranslated); the class name otherwise.
QString MissingViewerName(TGearClass gearClass);

// --- off-screen rendering ------------------------------------------------------

enum class TDrawingRenderKind { Svg, Xvl, Jt, Smg };

struct TDrawingRenderer {
    // Renders the drawing into the bitmap (already sized) at size; true on
    // success.
    std::function<bool(const QString &fileName, QImage &bitmap, int size)> toBitmap;
    // Writes the drawing as a picture file of size × size pixels in the format
    // of the target's extension; true on success.
    std::function<bool(const QString &source, const QString &target, int size)> toImageFile;
};

// An empty renderer removes the kind's renderer.
void RegisterDrawingRenderer(TDrawingRenderKind kind, TDrawingRenderer renderer);
// The kind's renderer; empty functions when none is registered.
TDrawingRenderer FindDrawingRenderer(TDrawingRenderKind kind);

// --- shared resources ------------------------------------------------------------

// A routine that frees a viewer's shared resources (the JT viewer's helper
// form and temporary file). Registering the same name again replaces it; an
// empty routine removes it.
void RegisterViewerResourceRelease(const QString &name, std::function<void()> release);
// Called by the main window when it closes and before the image worker runs:
// every registered routine, in the order of registration.
void ReleaseViewerResources();
