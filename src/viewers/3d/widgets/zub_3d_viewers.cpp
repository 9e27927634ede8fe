/*
 * Registers gear factories for the 3D viewer kinds that have a model provider, and draws 3D files
 * off screen through the renderer registered for their kind. The public render and convert
 * functions just choose kind and format: RenderToGraphic does the drawing, and ConvertFile wraps
 * it with a blank picture and the saving. No picture or renderer is kept between calls.
 */
#include "viewers/3d/widgets/zub_3d_viewers.h"

#include "viewers/3d/widgets/zub_3d_gears.h"
#include "viewers/3d/zub_3d_gear_texts.h"
#include "viewers/3d/zub_3d_model.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_image_view.h"

#include "platform/zub_atomic_file.h"

#include <QImageWriter>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace
{

Q_LOGGING_CATEGORY(lcViewers3D, "zub.viewers.3d")

} // namespace

namespace
{

TQKImageView *MakeGear(QWidget *owner, TGearClass gearClass)
{
    // The two XVL classes have no case of their own and get the base gear from the default branch,
    // which passes the class on.
    switch (gearClass) {
    case TGearClass::NewJT:
    case TGearClass::JT:
        return new TQKJTGear(owner, gearClass);
    case TGearClass::Via3D:
        return new TQK3DViaGear(owner);
    case TGearClass::Cgm:
        return new TQKIsoViewGear(owner);
    default:
        return new TQKXvlGearBase(owner, gearClass);
    }
}

// The size the renderer of the kind draws at.
QSize RenderSize(TDrawingRenderKind kind, const QSize &size)
{
    return kind == TDrawingRenderKind::Smg ? CapComposerRenderSize(size) : size;
}

bool RenderToGraphic(TDrawingRenderKind kind, const QString &fileName, QImage &graphic,
    const QByteArray &format, const QSize &requested)
{
    // The format is compared exactly, so "png" in lower case is refused like an unknown format.
    if (format != "BMP" && format != "PNG")
        return false;
    const TDrawingRenderer renderer = FindDrawingRenderer(kind);
    if (!renderer.toBitmap)
        return false;
    const QSize size = RenderSize(kind, requested);
    // A side of 0 or less becomes 1 pixel, since a QImage without pixels is null and cannot be
    // drawn on. PNG gets an alpha channel, though the white fill makes it opaque to begin with.
    QImage target(std::max(size.width(), 1), std::max(size.height(), 1),
        format == "PNG" ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    target.fill(Qt::white);
    if (!renderer.toBitmap(fileName, target, size.width()))
        return false;
    // The caller's image is replaced only after a successful rendering. ConvertFile relies on
    // this: its blank picture survives every failure above.
    graphic = target;
    return true;
}

bool ConvertFile(
    TDrawingRenderKind kind, const QString &sourceFile, const QString &targetFile, int size)
{
    const TGearGraphic graphicKind = CreateGraphicForFile(targetFile);
    // This size is for the blank picture alone. The rendering below gets the uncapped size,
    // because RenderToGraphic applies the same cap itself and both pictures come out equally
    // large.
    const QSize pictureSize = RenderSize(kind, QSize(size, size));
    QImage graphic(std::max(pictureSize.width(), 1), std::max(pictureSize.height(), 1),
        graphicKind.PixelFormat);
    graphic.fill(Qt::white);
    const bool rendered
        = RenderToGraphic(kind, sourceFile, graphic, graphicKind.Format, QSize(size, size));
    const TSaveResult saved = SaveFileAtomically(targetFile, [&](QIODevice &target) {
        QImageWriter writer(&target, graphicKind.Format);
        return writer.write(graphic);
    });
    if (!saved.Ok())
        qCWarning(lcViewers3D) << "3D picture not written:" << targetFile << saved.errorText;
    // True needs both steps: a blank picture that was saved after a failed rendering still answers
    // false.
    return rendered && saved.Ok();
}

} // namespace

void Register3DViewers()
{
    // IsoView's own ISO and ISOZ files have no reader here: their class stays
    // unregistered, so they say that their viewer is not installed; CGM
    // drawings have the CGM gear over the reader of the vkCgm kind
    for (TGearClass gearClass : { TGearClass::XvlNew, TGearClass::XvlIE, TGearClass::NewJT,
             TGearClass::JT, TGearClass::Via3D, TGearClass::Cgm }) {
        // The provider is looked up per viewer kind while the factory is registered per gear
        // class, so providers must be registered before this runs. The class is captured by value
        // because the factory can outlive the loop variable.
        if (Has3DModelProvider(TQKXvlGearBase::ViewerKindOf(gearClass)))
            RegisterGearClass(
                gearClass, [gearClass](QWidget *owner) { return MakeGear(owner, gearClass); });
    }
    RegisterViewerResourceRelease(u"JT"_s, &ReleaseJTWarmUp);
}

bool WarmUpJTViewer()
{
    // the JT viewer's first start is made quicker by rendering a tiny model
    // once; only a registered JT renderer can do that
    return bool(FindDrawingRenderer(TDrawingRenderKind::Jt).toBitmap);
}

void ReleaseJTWarmUp()
{
    // the warm-up keeps nothing here: no JT viewer window or temporary file
}

bool RenderXvlToGraphic(
    const QString &fileName, QImage &graphic, const QByteArray &format, const QSize &size)
{
    return RenderToGraphic(TDrawingRenderKind::Xvl, fileName, graphic, format, size);
}

bool RenderXvlToBitmap(const QString &fileName, QImage &bitmap, const QSize &size)
{
    return RenderXvlToGraphic(fileName, bitmap, QByteArrayLiteral("BMP"), size);
}

bool ConvertXvlFile(const QString &sourceFile, const QString &targetFile, int size)
{
    return ConvertFile(TDrawingRenderKind::Xvl, sourceFile, targetFile, size);
}

bool RenderJTToBitmap(const QString &fileName, QImage &bitmap, const QSize &size)
{
    return RenderToGraphic(
        TDrawingRenderKind::Jt, fileName, bitmap, QByteArrayLiteral("BMP"), size);
}

bool RenderJTToFile(const QString &sourceFile, const QString &targetFile, int size)
{
    return ConvertFile(TDrawingRenderKind::Jt, sourceFile, targetFile, size);
}

bool Render3DViaToBitmap(const QString &fileName, QImage &bitmap, const QSize &size)
{
    return RenderToGraphic(
        TDrawingRenderKind::Smg, fileName, bitmap, QByteArrayLiteral("BMP"), size);
}

bool Render3DViaToFile(const QString &sourceFile, const QString &targetFile, int size)
{
    return ConvertFile(TDrawingRenderKind::Smg, sourceFile, targetFile, size);
}
