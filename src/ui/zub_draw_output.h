#pragma once

// A recorded text drawing: instead of drawing, the print engine records each
// positioned text run and picture together with the font, colour and clip
// rectangle in use, so that the PDF writer can replay them.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

// One recorded item: a text run at (X, Y), its top-left point, or a picture
// with its target rectangle.
class TQKDrawSimpleOutputObject
{
public:
    qreal X = 0;
    qreal Y = 0;
    qreal Width = 0;
    qreal Height = 0;
    QString Text;

    bool IsText() const { return !m_bitmap.has_value(); }
    const QImage *Bitmap() const { return m_bitmap ? &*m_bitmap : nullptr; }
    // Keeps a copy.
    void SetBitmap(const QImage &bitmap) { m_bitmap = bitmap.copy(); }

private:
    std::optional<QImage> m_bitmap;
};

class TQKDrawSimpleOutput
{
public:
    QColor TextColor = Qt::black;
    // The font of the text runs, and the angle of its base line in tenths of
    // a degree, clockwise on the page (the escapement of the font record).
    QFont Font;
    int FontAngle = 0;
    // All four 0: no clipping.
    qreal ClipLeft = 0;
    qreal ClipRight = 0;
    qreal ClipTop = 0;
    qreal ClipBottom = 0;

    void Add(std::unique_ptr<TQKDrawSimpleOutputObject> item);
    int Count() const { return static_cast<int>(m_items.size()); }
    const TQKDrawSimpleOutputObject &Item(int index) const { return *m_items.at(index); }
    void SetFont(const QFont &font, int angle = 0);

    bool HasClip() const;
    // Draws the recorded items with the recorded font, colour and clipping;
    // the painter's state is restored afterwards.
    void Replay(QPainter &painter) const;

private:
    std::vector<std::unique_ptr<TQKDrawSimpleOutputObject>> m_items;
};
