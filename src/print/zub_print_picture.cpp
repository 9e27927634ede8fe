/*
 * Puts a raster or SVG picture on a page with a quarter turn, either by turning the painter or by
 * making a turned image. The file suffix decides whether a picture takes the SVG path. In both
 * ways the picture is drawn or loaded upright, and the turn is applied to the painter or to the
 * finished pixels.
 */
#include "print/zub_print_picture.h"

#include "foundation/system/zub_environment.h"
#include "viewers/svg/zub_svg_convert.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_loading.h"

#include "foundation/core/zub_exception.h"
#include "print/print_logging.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTransform>

bool IsVectorPrintPicture(const QString &fileName)
{
    return IsSvgExt(QFileInfo(fileName).suffix());
}

QSize VectorPrintPictureSize(const QString &fileName)
{
    return SvgRenderSize(fileName, PrintVectorDrawingPixels);
}

QSize TurnedPictureSize(const QSize &size, int turn)
{
    return (turn % 180 != 0) ? size.transposed() : size;
}

QRectF TurnPainterInto(QPainter &painter, const QRectF &target, int turn)
{
    if (turn % 360 == 0)
        return target;
    // Moving the origin to the centre first makes the rotation turn about the middle of target.
    // For a target 200 wide and 100 high turned by 90, the upright rectangle is 100 by 200 and
    // starts at (-50, -100).
    painter.translate(target.center());
    painter.rotate(turn);
    const QSizeF upright = (turn % 180 != 0) ? target.size().transposed() : target.size();
    return QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright);
}

QImage TurnedPictureImage(const QString &fileName, int turn, int maxSide)
{
    QImage image;
    if (IsVectorPrintPicture(fileName)) {
        const QSize size = SvgRenderSize(fileName, maxSide);
        if (size.isEmpty())
            return QImage();
        image = QImage(size, QImage::Format_RGB888);
        // RGB888 has no alpha channel, so the ground must be filled before the drawing goes on it.
        image.fill(Qt::white);
        QPainter painter(&image);
        if (!DrawSvgFile(painter, fileName, QRectF(QPointF(0, 0), QSizeF(size))))
            return QImage();
    } else if (IsTransparentPicture(fileName)) {
        LoadPictureFileAsPng(fileName, image);
    } else {
        PictureEngine engine;
        try {
            if (engine.LoadFromFile(fileName))
                image = engine.Picture();
        } catch (const QKException &e) {
            // The image stays null here, which is how the caller learns of the failure.
            qCWarning(lcPrint) << "picture" << fileName << "cannot be read:" << e.WideMessage();
        }
    }
    if (image.isNull() || turn % 360 == 0)
        return image;
    return image.transformed(QTransform().rotate(turn));
}
