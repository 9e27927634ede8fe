/*
 * Converts colour integers to text and back through one ordered table that both directions search
 * from the front. Writing takes the first entry with an equal value and otherwise falls back to
 * hexadecimal; reading tries the names, then the aliases, then a number. The aliases have a table
 * of their own, so writing cannot produce them. A written text reads back to the same int, system
 * colours with their negative int values included.
 */
#include "foundation/text/zub_color_text.h"

#include <QStringView>

#include <array>

namespace
{

struct ColorName {
    int value;
    QStringView name;
};

// The literal does not fit a signed int, hence the cast; the result is negative, so clWindow is
// stored as -16777211.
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

} // namespace

QString ColorValueToText(int color)
{
    for (const ColorName &entry : ColorNames) {
        // All 32 bits must match: 0x020000FF is not clRed and comes out as "$020000FF".
        if (entry.value == color)
            return entry.name.toString();
    }
    // Through quint32 a negative value gets no minus sign: -1 gives "$FFFFFFFF".
    return QLatin1Char('$')
        + QString::number(static_cast<quint32>(color), 16).toUpper().rightJustified(8, u'0');
}

bool TextToColorValue(const QString &text, int &color)
{
    // Generic over the table because arrays of different length are different types; color is
    // written only on a match.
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
    // 64 bits, because "$FF000005" is beyond the range of int.
    qint64 value = 0;
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    // Accepts the signed and the unsigned spelling of a 32-bit value: "-1" and "4294967295" both
    // give -1. On false, color keeps its old value.
    if (!ok || value < -2147483648LL || value > 0xFFFFFFFFLL)
        return false;
    color = static_cast<int>(static_cast<quint32>(value));
    return true;
}
