#pragma once

// What the 3D viewers register at start-up, and the off-screen pictures of
// 3D drawings. The gear classes of a viewer kind are registered only when a
// model provider for that kind is registered (zub_3d_model.h); without one,
// as on this platform, the facade shows that the viewer is not installed.
// The pictures go through the renderers registered for the kind
// (zub_gear_registry.h); none exists here, so they answer false.

#include <QImage>
#include <QSize>
#include <QString>

// Registers the gear classes of every 3D viewer kind that has a model
// provider: XVL (both players), JT (both viewers), the 3D composer (SMG) and
// the CGM gear of .cgm drawings (never the one of IsoView's own ISO and ISOZ
// files); and the release of the JT warm-up.
void Register3DViewers();

// Warms up the JT viewer; false without a JT renderer (as here).
bool WarmUpJTViewer();
// Frees what the warm-up keeps (nothing without a JT viewer).
void ReleaseJTWarmUp();

// Renders an XVL drawing into a bitmap ("BMP") or PNG ("PNG") graphic of the
// size through the registered XVL renderer; false for any other format,
// without a renderer or when the rendering fails.
bool RenderXvlToGraphic(
    const QString &fileName, QImage &graphic, const QByteArray &format, const QSize &size);
// RenderXvlToGraphic with a bitmap.
bool RenderXvlToBitmap(const QString &fileName, QImage &bitmap, const QSize &size);
// Renders the source into a picture of size × size for the target's
// extension (PNG for ".png", else a bitmap) and saves it; a failed rendering
// still saves the blank picture. The rendering's result.
bool ConvertXvlFile(const QString &sourceFile, const QString &targetFile, int size);

// The same for JT drawings; a failed rendering answers false (and still
// writes the blank picture).
bool RenderJTToBitmap(const QString &fileName, QImage &bitmap, const QSize &size);
bool RenderJTToFile(const QString &sourceFile, const QString &targetFile, int size);
// The same for SMG drawings, at most 1000 × 1000 pixels.
bool Render3DViaToBitmap(const QString &fileName, QImage &bitmap, const QSize &size);
bool Render3DViaToFile(const QString &sourceFile, const QString &targetFile, int size);
