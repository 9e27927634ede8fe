/*
 * Works out sizes, shortened texts and picture positions for grid cells without needing a window.
 * The shortening functions take the text measure as a function, and the painter versions merely
 * supply one built from the painter's font. TQKHtmlCellDocument lays out a cell's HTML in its
 * constructor's settings and fetches pictures by name through loadResource. Its picture rectangles
 * are collected at the first question about them and kept from then on, so text, font and width
 * must be final by that time.
 */
#include "ui/zub_grid_cells.h"

#include "ui/zub_draw_helpers.h"
#include "ui/zub_pictures.h"

#include "foundation/core/zub_exception.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>

using namespace Qt::StringLiterals;

int GetTextHeightWg(const QFont &font)
{
    // The extent of one line of text: ascent and descent, without leading.
    return QFontMetrics(font).height();
}

int RowHeightForTextHeight(int textHeight)
{
    // a * 3 / 2 rounded to the nearest, halves away from zero.
    const int twice = textHeight * 3;
    // Integer division cuts towards zero, so negative values are rounded by their amount and
    // negated again. 13 gives (39 + 1) / 2 = 20, 14 gives 43 / 2 = 21 and -13 gives -20.
    return twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
}

int GetRowHeightForFont(const QFont &font)
{
    return RowHeightForTextHeight(GetTextHeightWg(font));
}

int CheckBoxSizeForDpi(int dpi)
{
    // The fraction is dropped: 13 * 120 / 96 is 16.25 and gives 16. A resolution of 0 or less
    // counts as unknown and gives the unscaled size.
    return dpi > 0 ? 13 * dpi / 96 : 13;
}

QRect CheckBoxPlacement(const QRect &cell, int size)
{
    // In a cell 20 wide a box of 13 leaves 7, so it starts 3 from the left with 4 to its right.
    const int left = cell.left() + std::max(0, (cell.width() - size) / 2);
    const int top = cell.top() + std::max(0, (cell.height() - size) / 2);
    return QRect(left, top, size, size);
}

QColor MeanColor(const QColor &first, const QColor &second)
{
    // Halves are dropped, so 0 and 255 give 127. The alpha channels are not mixed; the result is
    // opaque.
    return QColor((first.red() + second.red()) / 2, (first.green() + second.green()) / 2,
        (first.blue() + second.blue()) / 2);
}

// ---------------------------------------------------------------------------
// Shortening texts

namespace
{

QString TrimRight(QString text)
{
    qsizetype end = text.size();
    // Only the plain blank is removed; tabs and other white space stay.
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

TQKTextWidth PainterWidth(const QPainter &painter)
{
    const QFontMetricsF metrics = DeviceFontMetrics(painter, painter.font());
    // The metrics are captured by value, so the function does not refer to the painter and does
    // not follow a later change of its font.
    return [metrics](const QString &text) { return metrics.horizontalAdvance(text); };
}

} // namespace

QString TruncateWithEllipsis(const QString &text, const TQKTextWidth &width, qreal maxWidth)
{
    // An empty function means that nothing can be measured, and the text is returned whole;
    // calling it would throw.
    if (!width || width(text) <= maxWidth)
        return text;
    QString result = text;
    // The candidates from the whole text down to one character, each with
    // "...", until one fits.
    for (qsizetype n = text.size(); n >= 1; --n) {
        // With a width of 1 per character and a limit of 8, "Hello world" is cut down to n = 6:
        // "Hello " loses its blank and "Hello..." just fits. If no candidate fits, the last one,
        // for n = 1, remains.
        result = TrimRight(text.left(n)) + u"..."_s;
        if (width(result) <= maxWidth)
            break;
    }
    return result;
}

QString TruncateLinesWithEllipsis(const QString &text, const TQKTextWidth &width, qreal maxWidth)
{
    // Only CR LF pairs separate lines. A lone line feed stays inside its line and is measured with
    // it.
    QStringList lines = text.split(u"\r\n"_s);
    for (QString &line : lines)
        line = TruncateWithEllipsis(line, width, maxWidth);
    return lines.join(u"\r\n"_s);
}

QString TruncateWithEllipsis(const QString &text, const QPainter &painter, const QRect &rect)
{
    return TruncateWithEllipsis(text, PainterWidth(painter), rect.width());
}

QString TruncateLinesWithEllipsis(const QString &text, const QPainter &painter, const QRect &rect)
{
    return TruncateLinesWithEllipsis(text, PainterWidth(painter), rect.width());
}

// ---------------------------------------------------------------------------
// HTML cells

TQKHtmlCellDocument::TQKHtmlCellDocument(
    const QString &html, const QFont &font, qreal wrapWidth, QObject *parent)
    : QTextDocument(parent)
{
    setDefaultFont(font);
    setDocumentMargin(0);
    QTextOption option = defaultTextOption();
    // A width of 0 counts as given; only a negative one turns wrapping off and leaves the text
    // width unset.
    option.setWrapMode(wrapWidth < 0 ? QTextOption::NoWrap : QTextOption::WordWrap);
    setDefaultTextOption(option);
    setHtml(html);
    if (wrapWidth >= 0)
        setTextWidth(wrapWidth);
}

QVariant TQKHtmlCellDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextDocument::loadResource(type, name);
    const QString reference = name.toString(QUrl::PreferLocalFile);
    // The name also ends at a semicolon: "ImgBool;2,1" gives "ImgBool".
    const QString pictureName = reference.section(u',', 0, 0).section(u';', 0, 0).trimmed();
    // Qt calls this method from its own document code, through which an exception must not travel,
    // so it is caught here.
    try {
        const QImage picture = NamedPictureList().GetPicture(pictureName, true);
        if (!picture.isNull())
            return picture;
    } catch (const QKException &) {
        // no picture, not even the error picture: the cell shows none
    }
    return QVariant();
}

void TQKHtmlCellDocument::CollectPictures() const
{
    // Layout and picture lookups are done once per document, also when it turns out to hold no
    // picture.
    if (m_collected)
        return;
    m_collected = true;
    // Lay the document out before asking where things are.
    QAbstractTextDocumentLayout *layout = documentLayout();
    auto *self = const_cast<TQKHtmlCellDocument *>(this);
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        const QPointF blockTop = layout->blockBoundingRect(block).topLeft();
        const QTextLayout *textLayout = block.layout();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            QSizeF size(format.width(), format.height());
            // Each missing edge is filled from the picture separately and without keeping
            // proportions: a given width of 20 with a 16 by 16 picture yields 20 by 16.
            if (size.width() <= 0 || size.height() <= 0) {
                const QImage image
                    = self->resource(QTextDocument::ImageResource, QUrl(format.name()))
                          .value<QImage>();
                if (size.width() <= 0)
                    size.setWidth(image.width());
                if (size.height() <= 0)
                    size.setHeight(image.height());
            }
            // A picture without size takes no index, so the pictures after it count on from the
            // one before it.
            if (size.width() <= 0 || size.height() <= 0)
                continue;
            // Each object character of the fragment is one picture.
            for (int i = 0; i < fragment.length(); ++i) {
                // Fragments count from the start of the document, text layouts from the start of
                // their block: for a block at 10 and a fragment at 14 the second character has
                // position 5.
                const int position = fragment.position() + i - block.position();
                const QTextLine line = textLayout->lineForTextPosition(position);
                if (!line.isValid())
                    continue;
                const qreal x = line.cursorToX(position);
                // Pictures stand on the base line.
                const qreal y = line.y() + line.ascent() - size.height();
                // Line coordinates are relative to the block, so its corner is added. With the
                // block at 20, a line at 0 with ascent 16 and a picture 12 high, y is 4 and the
                // top lies at 24.
                m_pictures.append(QRectF(blockTop + QPointF(x, y), size));
            }
        }
    }
}

int TQKHtmlCellDocument::PictureIndexAt(const QPointF &point) const
{
    CollectPictures();
    for (int i = 0; i < m_pictures.size(); ++i) {
        // QRectF counts its edges as inside, so a point on the border of two touching pictures
        // belongs to the earlier one.
        if (m_pictures.at(i).contains(point))
            return i;
    }
    return -1;
}

QRectF TQKHtmlCellDocument::PictureRect(int index) const
{
    CollectPictures();
    // The -1 of PictureIndexAt can be passed in directly and gives the empty rectangle.
    return index >= 0 && index < m_pictures.size() ? m_pictures.at(index) : QRectF();
}

#include "moc_zub_grid_cells.cpp"
