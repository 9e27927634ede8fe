#include "viewers/widgets/zub_drawing_images.h"

#include "viewers/widgets/viewers_widgets_logging.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/zub_viewer_kinds.h"

#include "foundation/io/zub_files.h"
#include "foundation/text/zub_format.h"
#include "platform/zub_atomic_file.h"
#include "ui/zub_translate.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

std::optional<TDrawingRenderKind> RenderKindOf(const QString &ext)
{
    if (ext == u"SVG"_s || ext == u"SVGZ"_s)
        return TDrawingRenderKind::Svg;
    if (ext == u"XV3"_s || ext == u"XV2"_s)
        return TDrawingRenderKind::Xvl;
    if (ext == u"JT"_s)
        return TDrawingRenderKind::Jt;
    if (ext == u"SMG"_s)
        return TDrawingRenderKind::Smg;
    return std::nullopt;
}

bool IsIsoViewExtension(const QString &ext)
{
    return ext == u"CGM"_s || ext == u"ISO"_s || ext == u"ISOZ"_s;
}

} // namespace

bool RenderDrawingToBitmap(const QString &extension, const QString &fileName, QImage &bitmap)
{
    constexpr int size = 4000;
    bitmap = QImage(size, size, QImage::Format_RGB888);
    bitmap.fill(Qt::white);
    if (!WideFileExists(fileName))
        return false;
    const auto kind = RenderKindOf(GearExtension(extension));
    if (!kind)
        return false;
    const TDrawingRenderer renderer = FindDrawingRenderer(*kind);
    return renderer.toBitmap && renderer.toBitmap(fileName, bitmap, size);
}

bool ConvertDrawingToImageFile(const QString &sourceFile, const QString &targetFile, int size)
{
    if (!WideFileExists(sourceFile))
        return false;
    const QString ext = GearExtension(sourceFile);
    if (IsIsoViewExtension(ext))
        return WriteNoPrintImage(ext, targetFile);
    const auto kind = RenderKindOf(ext);
    if (!kind)
        return false;
    const TDrawingRenderer renderer = FindDrawingRenderer(*kind);
    return renderer.toImageFile && renderer.toImageFile(sourceFile, targetFile, size);
}

QImage MakeNoPrintImage(const QString &extension)
{
    QImage image(1000, 1000, QImage::Format_RGB888);
    image.fill(Qt::white);
    const QString text
        = WideFormat(TranslateW(u"!!Druck für Format \"%s\" nicht möglich"_s), { extension });
    QFont font;
    int pointSize = font.pointSize() > 0 ? font.pointSize() : 8;
    // Grown one point at a time; the bound only guards against a font system
    // that measures nothing.
    for (; pointSize < 500; ++pointSize) {
        font.setPointSize(pointSize);
        if (QFontMetrics(font, &image).horizontalAdvance(text) >= 500)
            break;
    }
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(250, 250, 750, 750), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

bool WriteNoPrintImage(const QString &extension, const QString &targetFile)
{
    const QString suffix = QFileInfo(targetFile).suffix().toLower();
    QByteArray format;
    if (suffix == u"bmp"_s)
        format = QByteArrayLiteral("BMP");
    else if (suffix == u"png"_s)
        format = QByteArrayLiteral("PNG");
    else if (suffix == u"jpg"_s)
        format = QByteArrayLiteral("JPEG");
    else
        return false;
    const QImage image = MakeNoPrintImage(extension);
    const TSaveResult saved = SaveFileAtomically(targetFile, [&](QIODevice &target) {
        QImageWriter writer(&target, format);
        return writer.write(image);
    });
    if (!saved.Ok())
        qCWarning(lcViewersWidgets)
            << "no-print picture not written:" << targetFile << saved.errorText;
    return saved.Ok();
}
