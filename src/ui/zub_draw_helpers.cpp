#include "ui/zub_draw_helpers.h"

#include "ui/ui_logging.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace
{

QFontMetricsF Metrics(const QPainter &painter)
{
    return DeviceFontMetrics(painter, painter.font());
}

bool IsGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QFontMetricsF DeviceFontMetrics(const QPainter &painter, const QFont &font)
{
    if (QPaintDevice *device = painter.device())
        return QFontMetricsF(font, device);
    return QFontMetricsF(font);
}

bool GetTextExtentItalic(
    const QPainter &painter, const QString &text, qsizetype length, QSizeF &size)
{
    if (!painter.isActive())
        return false;
    const QFontMetricsF metrics = Metrics(painter);
    const QString part = length < 0 ? text : text.left(length);
    size = QSizeF(metrics.horizontalAdvance(part), metrics.height());
    if (painter.font().italic())
        size.rwidth() += std::max<qreal>(1.0, std::trunc(size.height() / 6.0));
    return true;
}

qreal GetTextWidthItalic(const QPainter &painter, const QString &text)
{
    QSizeF size;
    return GetTextExtentItalic(painter, text, -1, size) ? size.width() : -1.0;
}

QSizeF GetTextExtentW(const QPainter &painter, const QString &text)
{
    const QFontMetricsF metrics = Metrics(painter);
    return { metrics.horizontalAdvance(text), metrics.height() };
}

QSizeF GetMultiLineTextExtent(const QPainter &painter, const QString &text)
{
    QSizeF result(0, 0);
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(u'\r', start);
        const QSizeF piece = GetTextExtentW(painter, text.mid(start, cr < 0 ? -1 : cr - start));
        result.setWidth(std::max(result.width(), piece.width()));
        result.rheight() += piece.height();
        if (cr < 0)
            break;
        start = cr + 2; // the LF after the CR
    }
    return result;
}

qreal GetCharWidth(QPainter &painter, const QFont &font)
{
    return GetTextWidth(painter, font, QStringLiteral("A"));
}

qreal GetTextWidth(QPainter &painter, const QFont &font, const QString &text)
{
    painter.setFont(font);
    return std::max<qreal>(1.0, Metrics(painter).horizontalAdvance(text));
}

qreal GetScreenTextWidth(const QString &text)
{
    if (!IsGuiApplication())
        return text.size() * 10.0;
    return QFontMetricsF(QGuiApplication::font()).horizontalAdvance(text);
}

qreal GetFontHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

QSizeF GetFontTextExtent(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    return { metrics.horizontalAdvance(text), metrics.height() };
}

qreal GetLongestWordWidth(const QPainter &painter, const QString &text)
{
    const QFontMetricsF metrics = Metrics(painter);
    qreal widest = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

void DrawGradientRect(
    QPainter &painter, const QColor &from, const QColor &to, const QRect &rect, bool horizontal)
{
    const int bands = std::min(rect.width(), 256);
    if (bands <= 0 || rect.height() <= 0)
        return;
    if (painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const qreal bandWidth = static_cast<qreal>(rect.width()) / bands;
    const qreal bandHeight = static_cast<qreal>(rect.height()) / bands;
    for (int i = 0; i < bands; ++i) {
        const auto channel
            = [&](int c0, int c1) { return c0 + qRound(i * (c1 - c0) / qreal(bands)); };
        const QColor colour(
            channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
        // Each band ends where the next begins, so no gap is left between them.
        QRect band;
        if (horizontal) {
            const int start = rect.left() + qRound(i * bandWidth);
            band = QRect(start, rect.top(), rect.left() + qRound((i + 1) * bandWidth) - start,
                rect.height());
        } else {
            const int start = rect.top() + qRound(i * bandHeight);
            band = QRect(rect.left(), start, rect.width(),
                rect.top() + qRound((i + 1) * bandHeight) - start);
        }
        painter.fillRect(band, colour);
    }
}

void StretchDrawTransparent(QPainter &painter, const QImage &bitmap, const QRect &rect,
    std::optional<QRgb> transparentColor)
{
    if (bitmap.width() == 0 || bitmap.height() == 0)
        return;
    if (!transparentColor && !bitmap.hasAlphaChannel()) {
        painter.drawImage(rect, bitmap);
        return;
    }
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    const auto isTransparent = [&](QRgb pixel) {
        if (transparentColor)
            return (pixel & RGB_MASK) == (*transparentColor & RGB_MASK);
        return qAlpha(pixel) == 0;
    };
    const qreal fx = static_cast<qreal>(rect.width()) / source.width();
    const qreal fy = static_cast<qreal>(rect.height()) / source.height();
    const auto scaled = [](int index, qreal factor) {
        return static_cast<int>(std::trunc(index * factor + 0.5));
    };
    for (int row = 0; row < source.height(); ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        const int top = rect.top() + scaled(row, fy);
        const int bottom = rect.top() + scaled(row + 1, fy);
        int x = 0;
        while (x < source.width()) {
            if (isTransparent(pixels[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < source.width() && !isTransparent(pixels[x]))
                ++x;
            const int left = rect.left() + scaled(start, fx);
            const int right = rect.left() + scaled(x, fx);
            if (right > left && bottom > top)
                painter.drawImage(QRect(left, top, right - left, bottom - top), source,
                    QRect(start, row, x - start, 1));
        }
    }
}

void DrawPictureAdvance(QPainter &painter, QRect &rect, const QImage &picture, bool rightToLeft)
{
    const int width = picture.width();
    if (!picture.isNull() && rect.height() > 0)
        painter.drawImage(
            rect.topLeft(), picture, QRect(0, 0, width, std::min(rect.height(), picture.height())));
    rect.translate(rightToLeft ? 2 - width : width + 2, 0);
}

void DrawHalfSizeThumbnail(const QImage &graphic, QPainter &painter, int x, int y)
{
    if (graphic.isNull())
        return;
    QColor background = Qt::white;
    if (painter.device() && painter.device()->devType() == QInternal::Image) {
        const auto *target = static_cast<const QImage *>(painter.device());
        if (target->width() > 0 && target->height() > 0)
            background = target->pixelColor(0, 0);
    }
    QImage full(32, 32, QImage::Format_RGB32);
    full.fill(background);
    {
        QPainter onFull(&full);
        onFull.drawImage(0, 0, graphic);
    }
    QImage half(16, 16, QImage::Format_RGB32);
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            const QRgb p[4] = { full.pixel(2 * i, 2 * j), full.pixel(2 * i + 1, 2 * j),
                full.pixel(2 * i, 2 * j + 1), full.pixel(2 * i + 1, 2 * j + 1) };
            int r = 0;
            int g = 0;
            int b = 0;
            for (const QRgb v : p) {
                r += qRed(v);
                g += qGreen(v);
                b += qBlue(v);
            }
            half.setPixel(i, j, qRgb(r / 4, g / 4, b / 4));
        }
    }
    painter.drawImage(x, y, half);
}

bool CaptureWindowArea(QImage &bitmap, int x, int y, WId window, int height, int width)
{
    QPixmap grabbed;
    if (IsGuiApplication()) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            grabbed = screen->grabWindow(window, x, y, width, height);
    }
    if (grabbed.isNull() || grabbed.width() < width || grabbed.height() < height) {
        bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        if (!grabbed.isNull()) {
            QPainter painter(&bitmap);
            painter.drawPixmap(0, 0, grabbed);
        }
        return !grabbed.isNull();
    }
    bitmap = grabbed.toImage();
    return true;
}
