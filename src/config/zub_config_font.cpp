#include "config/zub_config_font.h"

#include "foundation/text/zub_string_utils.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

using namespace Qt::StringLiterals;

namespace
{

struct ColorName {
    int value;
    QStringView name;
};

constexpr int SystemColor = static_cast<int>(0xFF000000u);

// Names that are written; the first name of a value wins.
const std::array<ColorName, 47> ColorNames = { {
    { 0x000000, u"clBlack" },
    { 0x000080, u"clMaroon" },
    { 0x008000, u"clGreen" },
    { 0x008080, u"clOlive" },
    { 0x800000, u"clNavy" },
    { 0x800080, u"clPurple" },
    { 0x808000, u"clTeal" },
    { 0x808080, u"clGray" },
    { 0xC0C0C0, u"clSilver" },
    { 0x0000FF, u"clRed" },
    { 0x00FF00, u"clLime" },
    { 0x00FFFF, u"clYellow" },
    { 0xFF0000, u"clBlue" },
    { 0xFF00FF, u"clFuchsia" },
    { 0xFFFF00, u"clAqua" },
    { 0xFFFFFF, u"clWhite" },
    { 0xC0DCC0, u"clMoneyGreen" },
    { 0xF0CAA6, u"clSkyBlue" },
    { 0xF0FBFF, u"clCream" },
    { 0xA4A0A0, u"clMedGray" },
    { 0x1FFFFFFF, u"clNone" },
    { 0x20000000, u"clDefault" },
    { SystemColor | 0x00, u"clScrollBar" },
    { SystemColor | 0x01, u"clBackground" },
    { SystemColor | 0x02, u"clActiveCaption" },
    { SystemColor | 0x03, u"clInactiveCaption" },
    { SystemColor | 0x04, u"clMenu" },
    { SystemColor | 0x05, u"clWindow" },
    { SystemColor | 0x06, u"clWindowFrame" },
    { SystemColor | 0x07, u"clMenuText" },
    { SystemColor | 0x08, u"clWindowText" },
    { SystemColor | 0x09, u"clCaptionText" },
    { SystemColor | 0x0A, u"clActiveBorder" },
    { SystemColor | 0x0B, u"clInactiveBorder" },
    { SystemColor | 0x0C, u"clAppWorkSpace" },
    { SystemColor | 0x0D, u"clHighlight" },
    { SystemColor | 0x0E, u"clHighlightText" },
    { SystemColor | 0x0F, u"clBtnFace" },
    { SystemColor | 0x10, u"clBtnShadow" },
    { SystemColor | 0x11, u"clGrayText" },
    { SystemColor | 0x12, u"clBtnText" },
    { SystemColor | 0x13, u"clInactiveCaptionText" },
    { SystemColor | 0x14, u"clBtnHighlight" },
    { SystemColor | 0x15, u"cl3DDkShadow" },
    { SystemColor | 0x16, u"cl3DLight" },
    { SystemColor | 0x17, u"clInfoText" },
    { SystemColor | 0x18, u"clInfoBk" },
} };

// Read only, as other spellings of the values above.
const std::array<ColorName, 2> ColorAliases = { {
    { 0xC0C0C0, u"clLtGray" },
    { 0x808080, u"clDkGray" },
} };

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
    for (const ColorName &entry : ColorNames) {
        if (entry.value == color)
            return entry.name.toString();
    }
    return u'$' + IntToHexW(static_cast<quint32>(color), 8);
}

bool StringToColor(const QString &text, int &color)
{
    const auto findName = [&](const auto &table) {
        for (const ColorName &entry : table) {
            if (entry.name.compare(text, Qt::CaseInsensitive) == 0) {
                color = entry.value;
                return true;
            }
        }
        return false;
    };
    if (findName(ColorNames) || findName(ColorAliases))
        return true;
    bool ok = false;
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(u"0x"_s, Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    if (!ok || value < -2147483648LL || value > 0xFFFFFFFFLL)
        return false;
    color = static_cast<int>(static_cast<quint32>(value));
    return true;
}

QColor TColorToQColor(int color)
{
    const quint32 value = static_cast<quint32>(color);
    if ((value & 0xFF000000u) == 0xFF000000u)
        return SystemColorToQColor(static_cast<int>(value & 0xFFu));
    if (value == 0x1FFFFFFFu)
        return QColor(Qt::transparent);
    if (value == 0x20000000u)
        return SystemColorToQColor(0x08);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

int QColorToTColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

QFont TZubFont::ToQFont() const
{
    QFont font(Name);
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
