#include "viewers/3d/widgets/zub_3d_viewers.h"

#include "viewers/3d/widgets/zub_xvl_gear.h"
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

void Register3DViewers()
{
    if (Has3DModelProvider(vkXvl)) {
        RegisterGearClass(TGearClass::XvlNew,
            [](QWidget *owner) { return new TQKXvlGearBase(owner, TGearClass::XvlNew); });
        RegisterGearClass(TGearClass::XvlIE,
            [](QWidget *owner) { return new TQKXvlGearBase(owner, TGearClass::XvlIE); });
    }
}

bool RenderXvlToGraphic(
    const QString &fileName, QImage &graphic, const QByteArray &format, const QSize &size)
{
    if (format != "BMP" && format != "PNG")
        return false;
    const TDrawingRenderer renderer = FindDrawingRenderer(TDrawingRenderKind::Xvl);
    if (!renderer.toBitmap)
        return false;
    QImage target(std::max(size.width(), 1), std::max(size.height(), 1),
        format == "PNG" ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    target.fill(Qt::white);
    if (!renderer.toBitmap(fileName, target, size.width()))
        return false;
    graphic = target;
    return true;
}

bool RenderXvlToBitmap(const QString &fileName, QImage &bitmap, const QSize &size)
{
    return RenderXvlToGraphic(fileName, bitmap, QByteArrayLiteral("BMP"), size);
}

bool ConvertXvlFile(const QString &sourceFile, const QString &targetFile, int size)
{
    const TGearGraphic kind = CreateGraphicForFile(targetFile);
    QImage graphic(std::max(size, 1), std::max(size, 1), kind.PixelFormat);
    graphic.fill(Qt::white);
    const bool rendered
        = RenderXvlToGraphic(sourceFile, graphic, kind.Format, QSize(size, size));
    const TSaveResult saved = SaveFileAtomically(targetFile, [&](QIODevice &target) {
        QImageWriter writer(&target, kind.Format);
        return writer.write(graphic);
    });
    if (!saved.Ok())
        qCWarning(lcViewers3D) << "XVL picture not written:" << targetFile << saved.errorText;
    return rendered && saved.Ok();
}
