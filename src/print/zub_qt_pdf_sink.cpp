/*
 * Draws print commands into a PDF through a QPainter on a QPdfWriter that writes to a temporary
 * file. The first NewPage starts the painter, and the drawing methods throw without an active one.
 * Bookmarks are collected on the way and do not need a page. CloseFile ends the painting, appends
 * the outline and copies the result to the target, which stays untouched until then. Drawing
 * methods that change the painter's state save and restore it, so no command depends on the one
 * before.
 */
#include "print/zub_qt_pdf_sink.h"

#include "foundation/core/zub_device_copy.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "print/print_logging.h"
#include "print/zub_print_picture.h"
#include "ui/zub_draw_helpers.h"
#include "ui/zub_translate.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_loading.h"
#include "viewers/svg/zub_svg_convert.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// One unit of the painter is a tenth-millimetre.
constexpr int UnitsPerInch = 254;

// The value holds 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
QColor RgbColor(int value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Pen widths are pixels of a 300 dpi printer.
qreal PenWidth(int pixels)
{
    // 3 pixels become 3 * 254 / 300 = 2.54 units, about a quarter of a millimetre.
    return pixels * qreal(UnitsPerInch) / 300;
}

// Takes tenth-millimetres: 2100 by 2970 becomes 210 by 297 mm. The layout is Portrait for wide
// pages too, since width and height already carry the orientation and Landscape would swap them.
// Without margins the painter's origin is the corner of the page.
QPageLayout PageLayout(int width, int height)
{
    const QPageSize size(QSizeF(width / 10.0, height / 10.0), QPageSize::Millimeter, QString(),
        QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

TQtPdfSink::TQtPdfSink(const QString &fileName, const QString &title)
    : m_fileName(fileName)
{
    // beside the target (the same disk, never a memory-backed temporary
    // folder); where the folder takes no file, the system's temporary folder
    const QFileInfo target(fileName);
    m_pages.setFileTemplate(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s);
    if (!m_pages.open()) {
        m_pages.setFileTemplate(QDir::tempPath() + u"/zub_pdf.XXXXXX"_s);
        if (!m_pages.open())
            throw QKException(
                TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' ' + m_fileName);
    }
    m_writer = std::make_unique<QPdfWriter>(&m_pages);
    // At 254 dots per inch one painter unit is a tenth-millimetre, which the coordinates of all
    // drawing methods rely on.
    m_writer->setResolution(UnitsPerInch);
    m_writer->setCreator(u"Zub catalogue viewer"_s);
    m_writer->setTitle(title);
}

TQtPdfSink::~TQtPdfSink()
{
    // The painter has to end while the writer it paints on still exists. Without CloseFile the
    // pages go away with the temporary file.
    if (m_painter.isActive())
        m_painter.end();
}

QPainter &TQtPdfSink::Painter()
{
    if (!m_painter.isActive())
        throw QKException(u"PDF: Zeichenbefehl vor der ersten Seite"_s);
    return m_painter;
}

void TQtPdfSink::NewPage(int width, int height)
{
    // Beginning to paint opens the first page, so its layout must be set before. Later pages are
    // opened by newPage, again with the layout set first because it applies to the page that
    // follows.
    if (!m_painter.isActive()) {
        m_writer->setPageLayout(PageLayout(width, height));
        if (!m_painter.begin(m_writer.get()))
            throw QKException(
                TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' ' + m_fileName);
        return;
    }
    m_writer->setPageLayout(PageLayout(width, height));
    m_writer->newPage();
}

// Four zeros mean no clipping. The rectangle is in the coordinates valid at the call, so callers
// clip before they move or turn the painter, and between save and restore so that the clip ends
// with the command.
void TQtPdfSink::Clip(float left, float top, float right, float bottom)
{
    if (left != 0 || top != 0 || right != 0 || bottom != 0)
        m_painter.setClipRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

// A picture that cannot be loaded stays empty and is left out with a warning, so the rest of the
// document is still made.
void TQtPdfSink::PrintPicture(const QString &fileName, float left, float top, float right,
    float bottom, float clipLeft, float clipTop, float clipRight, float clipBottom, int turn)
{
    QPainter &painter = Painter();
    // an SVG drawing goes into the file as vectors
    const bool vector = IsVectorPrintPicture(fileName);
    QImage picture;
    QSize pixels;
    if (vector) {
        pixels = VectorPrintPictureSize(fileName);
    } else if (IsTransparentPicture(fileName)) {
        LoadPictureFileAsPng(fileName, picture);
        pixels = picture.size();
    } else {
        PictureEngine engine;
        try {
            if (engine.LoadFromFile(fileName))
                picture = engine.Picture();
        } catch (const QKException &e) {
            qCWarning(lcPrint) << "picture" << fileName << "cannot be read:" << e.WideMessage();
        }
        pixels = picture.size();
    }
    if (pixels.isEmpty() || right <= left || bottom <= top) {
        qCWarning(lcPrint) << "picture" << fileName << "left out of the PDF";
        return;
    }
    // the aspect ratio kept, centred, as the picture lies on the page
    const QSize placed = TurnedPictureSize(pixels, turn);
    const QRectF area(QPointF(left, top), QPointF(right, bottom));
    // The smaller ratio makes the whole picture fit: 400 by 200 pixels in an area of 1000 by 1000
    // give min(2.5, 5) = 2.5, so 1000 by 500, centred in the height.
    const qreal s = std::min(area.width() / placed.width(), area.height() / placed.height());
    QRectF target(0, 0, placed.width() * s, placed.height() * s);
    target.moveCenter(area.center());
    painter.save();
    Clip(clipLeft, clipTop, clipRight, clipBottom);
    const QRectF upright = TurnPainterInto(painter, target, turn);
    if (vector) {
        if (!DrawSvgFile(painter, fileName, upright))
            qCWarning(lcPrint) << "drawing" << fileName << "left out of the PDF";
    } else {
        painter.drawImage(upright, picture);
    }
    painter.restore();
}

void TQtPdfSink::PrintBox(bool filled, int fillColor, int frameColor, int frameWidth, int left,
    int top, int right, int bottom)
{
    QPainter &painter = Painter();
    const QRectF rect(QPointF(left, top), QPointF(right, bottom));
    if (filled)
        painter.fillRect(rect, RgbColor(fillColor));
    // Drawn after the filling so that it lies on top; half of its width falls outside the
    // rectangle. Width 0 means no frame, whereas a Qt pen of width 0 would still draw a thin line.
    if (frameWidth > 0) {
        painter.save();
        QPen pen(RgbColor(frameColor), PenWidth(frameWidth));
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.restore();
    }
}

void TQtPdfSink::PrintText(float x, float y, float clipLeft, float clipTop, float clipRight,
    float clipBottom, const QStringList &fontNames, float fontHeight, float escapement, bool bold,
    bool italic, bool underline, bool strikeOut, int color, const QString &text)
{
    QPainter &painter = Painter();
    QFont font;
    font.setFamilies(fontNames);
    font.setHintingPreference(QFont::PreferNoHinting);
    // a negative height is the character height; points of the 254 dpi device
    font.setPointSizeF(std::max<qreal>(0.1, std::abs(fontHeight)) * 72 / UnitsPerInch);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    painter.save();
    Clip(clipLeft, clipTop, clipRight, clipBottom);
    painter.setFont(font);
    painter.setPen(RgbColor(color));
    // the run hangs from its top-left point in the turned frame
    painter.translate(x, y);
    // Qt turns clockwise for positive angles, so a positive escapement, in degrees, turns the text
    // counter-clockwise.
    painter.rotate(-escapement);
    // drawText places the baseline, hence the shift by the ascent. It is measured for the writer,
    // since metrics for the screen would have another resolution.
    painter.drawText(QPointF(0, QFontMetricsF(font, m_writer.get()).ascent()), text);
    painter.restore();
}

void TQtPdfSink::PrintLine(int color, int width, int x1, int y1, int x2, int y2)
{
    QPainter &painter = Painter();
    painter.save();
    QPen pen(RgbColor(color), PenWidth(width));
    // Flat ends stop exactly at the two points instead of reaching beyond them by half the width.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    painter.restore();
}

void TQtPdfSink::AddBookMark(
    const QString &parentKey, const QString &key, const QString &title, int pageIndex)
{
    m_bookMarks.Add(parentKey, key, title, pageIndex);
}

void TQtPdfSink::CloseFile()
{
    if (m_closed)
        return;
    // Set before the work, so that a second call does nothing even when the first one threw.
    m_closed = true;
    if (!m_painter.isActive())
        m_painter.begin(m_writer.get()); // a document without pages: one empty page
    // Ending the painter completes the PDF. The writer is released next, then flush brings out
    // write errors such as a full disk before the outline is appended to the file.
    m_painter.end();
    m_writer.reset();
    if (!m_pages.flush())
        throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' ' + m_fileName
            + u": "_s + m_pages.errorString());
    AppendPdfOutline(m_pages, m_bookMarks);
    SaveFileOrRaise(m_fileName, [this](QIODevice &target) {
        if (!m_pages.seek(0))
            return false;
        CopyDevice(&m_pages, &target);
        return true;
    });
    m_pages.close();
}
