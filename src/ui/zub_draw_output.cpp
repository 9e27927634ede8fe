/*
 * Stores text runs and pictures in order and plays them back on a painter with one font, text
 * colour and clip rectangle. Replay reads these values when it runs, so the last ones set hold for
 * the whole recording, items added earlier included.
 */
#include "ui/zub_draw_output.h"

#include "ui/zub_draw_helpers.h"

#include <QPainter>

void TQKDrawSimpleOutput::Add(std::unique_ptr<TQKDrawSimpleOutputObject> item)
{
    if (item)
        m_items.push_back(std::move(item));
}

void TQKDrawSimpleOutput::SetFont(const QFont &font, int angle)
{
    Font = font;
    FontAngle = angle;
}

bool TQKDrawSimpleOutput::HasClip() const
{
    return ClipLeft != 0 || ClipRight != 0 || ClipTop != 0 || ClipBottom != 0;
}

void TQKDrawSimpleOutput::Replay(QPainter &painter) const
{
    painter.save();
    if (HasClip())
        painter.setClipRect(
            QRectF(QPointF(ClipLeft, ClipTop), QPointF(ClipRight, ClipBottom)), Qt::IntersectClip);
    painter.setFont(Font);
    painter.setPen(TextColor);
    // drawText takes the base line while an item's Y is its top, so the ascent is added inside the
    // rotated system and turns with the run.
    const qreal ascent = DeviceFontMetrics(painter, Font).ascent();
    for (const auto &item : m_items) {
        if (item->IsText()) {
            // The run starts at its top-left point and turns about it.
            painter.save();
            painter.translate(item->X, item->Y);
            // Tenths of a degree become degrees: a FontAngle of 900 turns the run by 90.
            painter.rotate(FontAngle / 10.0);
            painter.drawText(QPointF(0, ascent), item->Text);
            painter.restore();
        } else {
            painter.drawImage(QRectF(item->X, item->Y, item->Width, item->Height), *item->Bitmap());
        }
    }
    painter.restore();
}
