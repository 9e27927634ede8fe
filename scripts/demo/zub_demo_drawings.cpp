// Drawings and documents of the demo catalogue: the sheet layout, SVG text,
// raster pictures through QPainter and PDF documents through QPdfWriter.

#include "zub_demo_drawings.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"
#include "viewers/zub_hotspot_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Radius and margin are in sheet units, which become one pixel in the raster picture and one user
// unit of the SVG viewBox, so one layout serves both outputs.
constexpr int BalloonRadius = 16;
constexpr int Margin = 60;

// Points on the frame around the outline where the balloons stand, evenly
// spread along it, starting at the top left.
std::vector<QPoint> BalloonPlaces(int count, const QRect &frame)
{
    // Walks the frame clockwise: along the top, down the right side, back along the bottom, up the
    // left side. Each test subtracts the side already passed. With a 400 by 200 frame and 4
    // balloons the perimeter is 1200 and d runs 0, 300, 600, 900: the top left corner, 300 along
    // the top, the bottom right corner, then 300 leftwards along the bottom.
    std::vector<QPoint> places;
    const int perimeter = 2 * (frame.width() + frame.height());
    for (int i = 0; i < count; ++i) {
        // The product is formed in 64 bits, so a long parts list cannot overflow it. As i stays
        // below count, d stays below the perimeter and the last side needs no test.
        int d = int(qint64(perimeter) * i / std::max(1, count));
        if (d < frame.width()) {
            places.emplace_back(frame.left() + d, frame.top());
            continue;
        }
        d -= frame.width();
        if (d < frame.height()) {
            places.emplace_back(frame.right(), frame.top() + d);
            continue;
        }
        d -= frame.height();
        if (d < frame.width()) {
            places.emplace_back(frame.right() - d, frame.bottom());
            continue;
        }
        d -= frame.width();
        places.emplace_back(frame.left(), frame.bottom() - d);
    }
    return places;
}

QString Coordinate(int value)
{
    // QString::number ignores the locale, so 1200 never gets a group separator that would spoil an
    // SVG attribute.
    return QString::number(value);
}

} // namespace

// Builds the drawing once as plain shapes and hotspots; the SVG, the raster picture and the
// hotspot lines are all derived from this result and therefore agree. The order of the shapes is
// the painting order. The assembly's own material, and the sub-assembly of every row that has one,
// must be valid indices into the content, as they are used without a check.
TDemoSheet LayoutDemoSheet(const TDemoContent &content, const TDemoAssembly &assembly, int sheet)
{
    TDemoSheet result;
    // The generator starts from the assembly number and the sheet alone, not from the catalogue's
    // seed: number 900000, sheet 1 gives 27900001. Adding, removing or moving a draw below changes
    // all the draws after it, and so the look of existing sheets.
    TDemoRandom random(assembly.Number.toULongLong() * 31 + quint64(sheet));
    // The frame starts at y 100 and ends 80 above the sheet's lower edge. Balloons reach 16 beyond
    // it, which keeps them clear of the title at the top and of the drawing number at the bottom.
    const QRect frame(
        Margin, Margin + 40, result.Width - 2 * Margin, result.Height - 2 * Margin - 60);
    // The outline lies well inside the frame, leaving a ring in which the pointer lines run from
    // the balloons to the parts.
    const QRect body = frame.adjusted(150, 110, -150, -110);

    // title block
    const TDemoTexts &title = content.Materials[size_t(assembly.Material)].Texts;
    result.Shapes.push_back(
        { TDemoShape::Rect, QRect(10, 10, result.Width - 20, result.Height - 20), QString() });
    result.Shapes.push_back(
        { TDemoShape::TitleText, QRect(24, 20, 900, 36), title[0] + u" / "_s + title[1] });
    result.Shapes.push_back(
        { TDemoShape::Text, QRect(result.Width - 330, result.Height - 46, 310, 24),
            DemoDrawingNumber(assembly, sheet) + u"  Blatt "_s + QString::number(sheet) + u'/'
                + QString::number(assembly.Sheets) });

    // the outline of the assembly: a housing with shafts and bores
    result.Shapes.push_back({ TDemoShape::Rect, body, QString() });
    const int parts = random.Between(3, 7);
    for (int i = 0; i < parts; ++i) {
        // Size and place are drawn before the kind, so a rectangle and a circle use up the same
        // five draws. A circle takes the height as its diameter and leaves the width unused.
        const int w = random.Between(40, body.width() / 3);
        const int h = random.Between(30, body.height() / 3);
        const int x = body.left() + random.Between(10, body.width() - w - 10);
        const int y = body.top() + random.Between(10, body.height() - h - 10);
        if (random.Chance(50))
            result.Shapes.push_back({ TDemoShape::Rect, QRect(x, y, w, h), QString() });
        else
            result.Shapes.push_back({ TDemoShape::Circle, QRect(x, y, h, h), QString() });
    }

    const std::vector<int> rows = DemoRowsOfSheet(assembly, sheet);
    // One place per row of this sheet, so the same index serves both lists. A sheet without rows
    // gets no balloons and no hotspots, just the outline and the texts.
    const std::vector<QPoint> places = BalloonPlaces(int(rows.size()), frame);
    int frameSlot = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TDemoRow &row = assembly.Rows[size_t(rows[i])];
        const QPoint centre = places[i];
        const QPoint target(body.left() + random.Between(20, body.width() - 20),
            body.top() + random.Between(20, body.height() - 20));
        // The rectangle only carries the two end points. The target may lie left of or above the
        // centre, which makes its width or height negative, so it must not be normalised: that
        // would swap corners and turn the line. It is added before the balloon, whose white
        // filling then covers the start of the line.
        result.Shapes.push_back({ TDemoShape::Line, QRect(centre, target), QString() });
        const QRect balloon(centre.x() - BalloonRadius, centre.y() - BalloonRadius,
            2 * BalloonRadius, 2 * BalloonRadius);
        result.Shapes.push_back({ TDemoShape::Circle, balloon, row.Pos });
        // The clickable area is two units larger than the balloon on each side. Its text is the
        // same position text as the balloon's label, which ties the spot to the parts-list row.
        result.Hotspots.push_back({ balloon.adjusted(-2, -2, 2, 2), u"N"_s, row.Pos });
        if (row.SubAssembly >= 0) {
            // the sub-assembly as a framed area that leads to its parts list
            const TDemoAssembly &sub = content.Assemblies[size_t(row.SubAssembly)];
            // The areas stand side by side along the lower edge of the outline, 170 wide with a
            // gap of 20: the first starts 20 from the left, the second 210. The slot counts only
            // the assembly rows, not all rows of the sheet.
            const QRect area(body.left() + 20 + frameSlot * 190, body.bottom() - 90, 170, 70);
            ++frameSlot;
            result.Shapes.push_back({ TDemoShape::DashedRect, area, sub.Number });
            // The target is the assembly number and its version, parted by two bars, as in
            // "900000||1".
            result.Hotspots.push_back({ area, u"G"_s, sub.Number + u"||"_s + DemoVersion() });
        }
    }
    return result;
}

QByteArray DemoSheetSvg(const TDemoSheet &sheet)
{
    // Writes the shapes in layout order, since SVG paints later elements over earlier ones. The
    // hotspots are not part of the SVG; DemoSheetSenLines delivers them.
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"svg"_s);
    xml.writeDefaultNamespace(u"http://www.w3.org/2000/svg"_s);
    xml.writeAttribute(u"width"_s, Coordinate(sheet.Width));
    xml.writeAttribute(u"height"_s, Coordinate(sheet.Height));
    xml.writeAttribute(u"viewBox"_s, u"0 0 %1 %2"_s.arg(sheet.Width).arg(sheet.Height));
    // An empty element takes attributes until the next element or text is written, and needs no
    // end call. Its attributes must therefore follow at once, here and for the shapes below.
    xml.writeEmptyElement(u"rect"_s);
    xml.writeAttribute(u"width"_s, Coordinate(sheet.Width));
    xml.writeAttribute(u"height"_s, Coordinate(sheet.Height));
    xml.writeAttribute(u"fill"_s, u"white"_s);
    // The group hands black strokes and no filling down to every shape. Texts have to override
    // both, or their letters would be hollow outlines.
    xml.writeStartElement(u"g"_s);
    xml.writeAttribute(u"stroke"_s, u"black"_s);
    xml.writeAttribute(u"fill"_s, u"none"_s);
    xml.writeAttribute(u"stroke-width"_s, u"1.5"_s);
    xml.writeAttribute(u"font-family"_s, u"DejaVu Sans, sans-serif"_s);
    for (const TDemoShape &shape : sheet.Shapes) {
        const QRect &box = shape.Box;
        switch (shape.Type) {
        case TDemoShape::Line:
            xml.writeEmptyElement(u"line"_s);
            // Left, top, right and bottom give back exactly the two points the layout stored, even
            // when the line runs leftwards or upwards.
            xml.writeAttribute(u"x1"_s, Coordinate(box.left()));
            xml.writeAttribute(u"y1"_s, Coordinate(box.top()));
            xml.writeAttribute(u"x2"_s, Coordinate(box.right()));
            xml.writeAttribute(u"y2"_s, Coordinate(box.bottom()));
            xml.writeAttribute(u"stroke-width"_s, u"0.8"_s);
            break;
        case TDemoShape::Rect:
        case TDemoShape::DashedRect:
            xml.writeEmptyElement(u"rect"_s);
            xml.writeAttribute(u"x"_s, Coordinate(box.left()));
            xml.writeAttribute(u"y"_s, Coordinate(box.top()));
            xml.writeAttribute(u"width"_s, Coordinate(box.width()));
            xml.writeAttribute(u"height"_s, Coordinate(box.height()));
            if (shape.Type == TDemoShape::DashedRect) {
                xml.writeAttribute(u"stroke-dasharray"_s, u"8 4"_s);
                // The label is an element of its own after the rectangle, because an empty element
                // cannot hold text.
                xml.writeStartElement(u"text"_s);
                xml.writeAttribute(u"x"_s, Coordinate(box.left() + 8));
                xml.writeAttribute(u"y"_s, Coordinate(box.top() + 22));
                xml.writeAttribute(u"font-size"_s, u"16"_s);
                xml.writeAttribute(u"fill"_s, u"black"_s);
                xml.writeAttribute(u"stroke"_s, u"none"_s);
                xml.writeCharacters(shape.Label);
                xml.writeEndElement();
            }
            break;
        case TDemoShape::Circle:
            xml.writeEmptyElement(u"circle"_s);
            xml.writeAttribute(u"cx"_s, Coordinate(box.center().x()));
            xml.writeAttribute(u"cy"_s, Coordinate(box.center().y()));
            xml.writeAttribute(u"r"_s, Coordinate(box.width() / 2));
            if (!shape.Label.isEmpty()) {
                // Only labelled circles, the balloons, are filled, to hide the line beneath them;
                // the bores of the outline stay open.
                xml.writeAttribute(u"fill"_s, u"white"_s);
                xml.writeStartElement(u"text"_s);
                xml.writeAttribute(u"x"_s, Coordinate(box.center().x()));
                // In SVG, y is the baseline of the text, so it is lowered by 6 to bring letters of
                // size 16 roughly to the middle of the circle.
                xml.writeAttribute(u"y"_s, Coordinate(box.center().y() + 6));
                xml.writeAttribute(u"text-anchor"_s, u"middle"_s);
                xml.writeAttribute(u"font-size"_s, u"16"_s);
                xml.writeAttribute(u"fill"_s, u"black"_s);
                xml.writeAttribute(u"stroke"_s, u"none"_s);
                xml.writeCharacters(shape.Label);
                xml.writeEndElement();
            }
            break;
        case TDemoShape::Text:
        case TDemoShape::TitleText:
            xml.writeStartElement(u"text"_s);
            xml.writeAttribute(u"x"_s, Coordinate(box.left()));
            xml.writeAttribute(u"y"_s, Coordinate(box.bottom()));
            xml.writeAttribute(
                u"font-size"_s, shape.Type == TDemoShape::TitleText ? u"26"_s : u"16"_s);
            xml.writeAttribute(u"fill"_s, u"black"_s);
            xml.writeAttribute(u"stroke"_s, u"none"_s);
            xml.writeCharacters(shape.Label);
            xml.writeEndElement();
            break;
        }
    }
    xml.writeEndElement(); // g
    xml.writeEndElement(); // svg
    xml.writeEndDocument();
    return bytes;
}

void WriteDemoSheetPicture(const TDemoSheet &sheet, const QString &fileName, const char *format)
{
    // line drawings: grey levels are enough and keep the files small
    QImage image(sheet.Width, sheet.Height, QImage::Format_Grayscale8);
    // A new QImage has undefined pixels, so the background must be filled before painting.
    image.fill(Qt::white);
    {
        // crisp one-pixel lines: quick to paint and small to store
        QPainter painter(&image);
        // Only the text is smoothed. The block around the painter ends it before the image is
        // saved below.
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(16);
        painter.setFont(font);
        const QPen solid(Qt::black, 1);
        const QPen dashed(Qt::black, 1, Qt::DashLine);
        for (const TDemoShape &shape : sheet.Shapes) {
            const QRect &box = shape.Box;
            // Pen and brush are set anew for every shape, because the grey pen of a line and the
            // white brush of a balloon would otherwise carry over to the next one.
            painter.setPen(shape.Type == TDemoShape::DashedRect ? dashed : solid);
            painter.setBrush(Qt::NoBrush);
            switch (shape.Type) {
            case TDemoShape::Line:
                painter.setPen(QPen(Qt::gray, 1));
                painter.drawLine(box.topLeft(), box.bottomRight());
                break;
            case TDemoShape::Rect:
                painter.drawRect(box);
                break;
            case TDemoShape::DashedRect:
                painter.drawRect(box);
                painter.setPen(solid);
                painter.drawText(
                    box.adjusted(8, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop, shape.Label);
                break;
            case TDemoShape::Circle:
                if (!shape.Label.isEmpty())
                    painter.setBrush(Qt::white);
                painter.drawEllipse(box);
                if (!shape.Label.isEmpty())
                    painter.drawText(box, Qt::AlignCenter, shape.Label);
                break;
            case TDemoShape::Text:
                painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, shape.Label);
                break;
            case TDemoShape::TitleText: {
                QFont title = font;
                title.setPixelSize(26);
                painter.setFont(title);
                painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, shape.Label);
                // The font, unlike the pen, is not reset for each shape, so the normal size has to
                // be restored here for the labels that follow.
                painter.setFont(font);
                break;
            }
            }
        }
    }
    // For JPEG, 75 is the picture quality; for PNG, which stays lossless, Qt takes it as a measure
    // of how lightly to compress. A folder that does not exist makes the save fail and ends in the
    // exception.
    if (!image.save(fileName, format, 75))
        throw QKException(TranslateW(u"!!Die Zeichnung %s kann nicht geschrieben werden"_s)
                              .replace(u"%s"_s, fileName));
}

QStringList DemoSheetSenLines(const TDemoSheet &sheet)
{
    QStringList lines;
    for (const TDemoHotspot &hotspot : sheet.Hotspots) {
        // QRect's right and bottom are the last pixels inside, not one beyond. The first balloon
        // stands at (60, 100), so its line carries 42, 82, 77, 117.
        const QRect &r = hotspot.Rect;
        lines.append(FormatSenLine(QString::number(r.left()), QString::number(r.top()),
            QString::number(r.right()), QString::number(r.bottom()), hotspot.Art, hotspot.Text));
    }
    return lines;
}

void WriteDemoPdf(const TDemoDocument &document, const QString &fileName)
{
    // Produces a title page and one page for each paragraph: three paragraphs give four pages,
    // none give the title page alone.
    QPdfWriter writer(fileName);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The resolution must be set before the page size is read and the painter begins, since all
    // the offsets below are pixels at 150 dpi. There, 150 pixels are one inch and the 11 point
    // body text is about 23 pixels high.
    writer.setResolution(150);
    writer.setTitle(document.Title);
    writer.setCreator(u"zub_demo_catalogue"_s);
    QPainter painter;
    if (!painter.begin(&writer))
        throw QKException(TranslateW(u"!!Das Dokument %s kann nicht geschrieben werden"_s)
                              .replace(u"%s"_s, fileName));
    QFont heading(u"DejaVu Sans"_s);
    heading.setPointSize(20);
    QFont body(u"DejaVu Sans"_s);
    body.setPointSize(11);
    const QRect page(0, 0, writer.width(), writer.height());
    painter.setFont(heading);
    painter.drawText(
        page.adjusted(80, 200, -80, 0), Qt::AlignHCenter | Qt::AlignTop, document.Title);
    painter.setFont(body);
    painter.drawText(page.adjusted(80, 400, -80, 0), Qt::AlignHCenter | Qt::AlignTop,
        document.Number + u" / "_s + document.Language);
    int chapter = 0;
    for (const QString &paragraph : document.Paragraphs) {
        // Breaking before the chapter, not after it, keeps the title page on its own and leaves no
        // blank page at the end.
        writer.newPage();
        ++chapter;
        painter.setFont(heading);
        painter.drawText(page.adjusted(80, 120, -80, 0), Qt::AlignLeft | Qt::AlignTop,
            QString::number(chapter) + u"  "_s + paragraph);
        painter.setFont(body);
        QString text;
        // The body is filler: the paragraph and the document title repeated twelve times, wrapped
        // within the page width.
        for (int line = 0; line < 12; ++line)
            text += paragraph + u": "_s + document.Title + u". "_s;
        painter.drawText(page.adjusted(80, 260, -80, -120),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    painter.end();
}

namespace
{

QString HtmlEscaped(const QString &text)
{
    // Double quotes are escaped too, so the result may also stand inside a quoted attribute.
    return text.toHtmlEscaped();
}

// A picture of the machine: its outline, the title below.
QImage DemoDocumentPicture(const TDemoDocument &document)
{
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1D, 0x44, 0x7F), 3));
    painter.drawRect(120, 80, 400, 200);
    painter.drawEllipse(QPoint(220, 180), 50, 50);
    painter.drawEllipse(QPoint(420, 180), 50, 50);
    painter.drawLine(120, 300, 520, 300);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(16);
    painter.setFont(font);
    painter.drawText(QRect(0, 320, 640, 60), Qt::AlignCenter, document.Title);
    // The painter must let go of the picture before it is returned, as it would otherwise still be
    // active on it at that point.
    painter.end();
    return picture;
}

void SavePicture(const QImage &picture, const QString &fileName)
{
    // The format is fixed, so the content is PNG whatever extension the name has.
    if (!picture.save(fileName, "PNG"))
        throw QKException(TranslateW(u"!!Das Dokument %s kann nicht geschrieben werden"_s)
                              .replace(u"%s"_s, fileName));
}

void WriteDocumentFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // An existing file is replaced, and a short write counts as a failure like a failed open.
    // Without the text flag the bytes go out unchanged, so the line ends chosen by the caller are
    // kept.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw QKException(TranslateW(u"!!Das Dokument %s kann nicht geschrieben werden"_s)
                              .replace(u"%s"_s, fileName));
}

} // namespace

void WriteDemoDocument(const TDemoDocument &document, const QString &fileName)
{
    // The extension alone picks the kind, in any case of letters: "A.HTML" becomes a page, and
    // everything other than png, txt and html becomes a PDF. The target folder must exist, as no
    // branch creates it.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"png"_s) {
        SavePicture(DemoDocumentPicture(document), fileName);
        return;
    }
    if (suffix == u"txt"_s) {
        // UTF-8 with its byte-order mark, so that a viewer takes the umlauts
        // as they are meant
        QString text = document.Title + u"\r\n\r\n"_s;
        for (const QString &paragraph : document.Paragraphs)
            text += paragraph + u"\r\n"_s;
        WriteDocumentFile(fileName, "\xEF\xBB\xBF" + text.toUtf8());
        return;
    }
    if (suffix != u"html"_s) {
        WriteDemoPdf(document, fileName);
        return;
    }
    QString html = u"<!DOCTYPE html>\n<html lang=\""_s + document.Language.toLower()
        + u"\">\n<head><meta charset=\"utf-8\"><title>"_s + HtmlEscaped(document.Title)
        + u"</title></head>\n<body>\n<h1>"_s + HtmlEscaped(document.Title) + u"</h1>\n"_s;
    if (!document.PictureFile.isEmpty()) {
        html += u"<p><img src=\""_s + HtmlEscaped(document.PictureFile) + u"\" alt=\""_s
            + HtmlEscaped(document.Title) + u"\" width=\"320\"></p>\n"_s;
        // The page names its picture without a folder, so the picture has to be saved beside the
        // page. It is written first: if that fails, the exception leaves no page pointing to a
        // missing picture.
        SavePicture(DemoDocumentPicture(document),
            QFileInfo(fileName).absolutePath() + u'/' + document.PictureFile);
    }
    html += u"<ul>\n"_s;
    for (const QString &paragraph : document.Paragraphs)
        html += u"<li>"_s + HtmlEscaped(paragraph) + u"</li>\n"_s;
    html += u"</ul>\n</body>\n</html>\n"_s;
    WriteDocumentFile(fileName, html.toUtf8());
}

void WriteEncipheredCopy(const QString &source, const QString &target, const QString &key)
{
    QFile in(source);
    // Opening a file does not create its folder, so this must come first. If it fails, opening the
    // target fails too and the exception reports it.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    // The source is opened first, so a missing source leaves an existing target untouched; the
    // message names the target in either case. Source and target must be different files, because
    // opening the target empties it.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw QKException(TranslateW(u"!!Das Dokument %s kann nicht geschrieben werden"_s)
                              .replace(u"%s"_s, target));
    EncryptStream(&in, &out, key);
}
