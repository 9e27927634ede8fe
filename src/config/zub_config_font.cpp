/*
 * Converts between stored colour numbers, their texts and Qt's colour and font classes. The text
 * conversions are handed on to the colour text functions, while the numeric ones are worked out
 * here, with system colours looked up in the current palette. A system colour therefore follows
 * the palette at the time of the call.
 */
#include "config/zub_config_font.h"

#include "foundation/text/zub_color_text.h"
#include "foundation/text/zub_string_utils.h"

#include <QGuiApplication>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace
{

QColor SystemColorToQColor(int index)
{
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 0x05:
        return palette.color(QPalette::Base);
    case 0x07:
    case 0x08:
        return palette.color(QPalette::Text);
    case 0x0D:
        return palette.color(QPalette::Highlight);
    case 0x0E:
        return palette.color(QPalette::HighlightedText);
    case 0x0F:
        return palette.color(QPalette::Button);
    case 0x11:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12:
        return palette.color(QPalette::ButtonText);
    case 0x17:
        return palette.color(QPalette::ToolTipText);
    case 0x18:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::WindowText);
    }
}

} // namespace

QString ColorToString(int color)
{
    return ColorValueToText(color);
}

bool StringToColor(const QString &text, int &color)
{
    return TextToColorValue(text, color);
}

QColor TColorToQColor(int color)
{
    const quint32 value = static_cast<quint32>(color);
    // A top byte of FF marks a system colour whose index is the low byte: 0xFF00000F gives index
    // 0x0F, the palette's Button colour.
    if ((value & 0xFF000000u) == 0xFF000000u)
        return SystemColorToQColor(static_cast<int>(value & 0xFFu));
    // This value and the next must be caught before the bytes are split, which would turn them
    // into white and black.
    if (value == 0x1FFFFFFFu)
        return QColor(Qt::transparent);
    if (value == 0x20000000u)
        return SystemColorToQColor(0x08);
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

int QColorToTColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // Alpha is dropped and the top byte stays 0, so a system colour converted to QColor and back
    // returns as a fixed colour.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

QFont TZubFont::ToQFont() const
{
    QFont font(Name);
    // Qt accepts only point sizes above 0; otherwise the font keeps its default size.
    if (Size > 0)
        font.setPointSize(Size);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    if (Pitch == fpFixed)
        font.setFixedPitch(true);
    return font;
}

QColor TZubFont::ToQColor() const
{
    return TColorToQColor(Color);
}
