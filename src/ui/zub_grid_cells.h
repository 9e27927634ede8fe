#pragma once

// The parts of the grid and tree cell helpers that need no window: row
// heights from fonts, the check-box size, shortening texts with "...", the
// softer line colour and the laid-out HTML of a cell with its inline
// pictures. The drawing helpers that work on a grid are in
// ui/widgets/zub_grid_helpers.h.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QList>
#include <QRectF>
#include <QTextDocument>

#include <functional>
#include <memory>

class QPainter;

// ---------------------------------------------------------------------------
// Sizes

// The height of the text "Wg" in the font on the screen (the font's line
// height without leading, as a text extent gives it).
int GetTextHeightWg(const QFont &font);
// 3/2 of a text height, rounded to the nearest (halves up): 13 gives 20.
int RowHeightForTextHeight(int textHeight);
// 3/2 of the height of "Wg" in the font.
int GetRowHeightForFont(const QFont &font);

// The check box is 13 pixels square at 96 dots per inch (16 at 120).
int CheckBoxSizeForDpi(int dpi);
// The square of the check box in a cell: centred, but never starting left of
// or above the cell, so that a cell too small for the box cuts it at its
// right and bottom edges.
QRect CheckBoxPlacement(const QRect &cell, int size);

// The colour whose channels are the integer means of the two colours'.
QColor MeanColor(const QColor &first, const QColor &second);

// ---------------------------------------------------------------------------
// Shortening texts

using TQKTextWidth = std::function<qreal(const QString &text)>;

// The text, or when it is wider than maxWidth the longest of: its first n
// characters with trailing blanks removed and "..." added, for n from its
// length down to 1 (one character and "..." when nothing fits).
QString TruncateWithEllipsis(const QString &text, const TQKTextWidth &width, qreal maxWidth);
// The same for every CR LF separated line on its own; the line breaks stay.
QString TruncateLinesWithEllipsis(const QString &text, const TQKTextWidth &width, qreal maxWidth);
// Measured in the painter's font against the rectangle's width.
QString TruncateWithEllipsis(const QString &text, const QPainter &painter, const QRect &rect);
QString TruncateLinesWithEllipsis(const QString &text, const QPainter &painter, const QRect &rect);

// ---------------------------------------------------------------------------
// HTML cells

// The layout of an HTML cell text ("<html>...</html>"). Pictures are named
// pictures: the name is the first comma-separated field of the picture
// reference ("ImgBool,1,BOOL_TRUE" shows "ImgBool").
class TQKHtmlCellDocument : public QTextDocument
{
    Q_OBJECT

public:
    // wrapWidth < 0: one line per line break, no word wrap.
    TQKHtmlCellDocument(
        const QString &html, const QFont &font, qreal wrapWidth = -1, QObject *parent = nullptr);

    // The index of the picture under the point (document coordinates) among
    // the pictures of positive size, in text order; -1 when the point is on
    // no picture.
    int PictureIndexAt(const QPointF &point) const;
    // The rectangle of the picture of that index (empty when there is none).
    QRectF PictureRect(int index) const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void CollectPictures() const;
    mutable bool m_collected = false;
    mutable QList<QRectF> m_pictures;
};
