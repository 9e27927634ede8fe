/*
 * Holds the value types of a print layout, with lengths counted in tenths of a millimetre, and
 * converts those lengths to centimetres or inches for display. Names and paper sizes come from
 * fixed tables addressed by index, so the order of the entries is part of their meaning. Frames
 * and page sizes keep dependent values in step through their setters: the frame kind decides which
 * sides are drawn, and the paper kind can override the stored width and height. Copying therefore
 * depends on the order in which kind and details are set.
 */
#include "print/zub_print_layout_values.h"

#include <QLocale>

#include <array>
#include <cfenv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The tables share one array type of nine entries, and shorter ones end in empty names. count is
// the number really used; an index outside it gives an empty string.
QString NameAt(const std::array<QStringView, 9> &names, int count, int index)
{
    if (index < 0 || index >= count)
        return QString();
    return names[std::size_t(index)].toString();
}

// The fixed paper sizes of kinds 1 to 8 (width, height).
struct TPaperTypeSize {
    double Width;
    double Height;
};
// Kind n is at position n - 1, because kind 0, the custom size, has no entry. The order must match
// GetPaperTypeName: kind 7 is "A1" there and 5940 by 8410 here.
constexpr std::array<TPaperTypeSize, 8> PaperTypeSizes = { {
    { 2100, 2970 }, // A4
    { 2159, 2794 }, // Letter
    { 2970, 4200 }, // A3
    { 2794, 4318 }, // Ledger
    { 2100, 2970 }, // standard size
    { 4200, 5940 }, // A2
    { 5940, 8410 }, // A1
    { 8410, 11890 }, // A0
} };

} // namespace

// --- unit systems ------------------------------------------------------------

double MassSystemFactor(int system)
{
    // Tenths of a millimetre per unit: 254 for an inch and 100 for a centimetre, which also
    // applies to any other system number.
    return system == MassSystemInch ? 254.0 : 100.0;
}

double ConvertFromMassSystem(int system, double value)
{
    return value * MassSystemFactor(system);
}

double ConvertToMassSystem(int system, double value)
{
    // The quotient in ten-thousandths: multiplying first keeps the halves of
    // lengths with few decimals exact, so that they really round to even.
    const double tenThousandths = value * 10000.0 / MassSystemFactor(system);
    const int previousMode = std::fegetround();
    // nearbyint follows the rounding mode of the thread, so the mode is set for this one call and
    // put back afterwards. Halves go to the even neighbour: 0.125 in centimetres gives 12.5
    // ten-thousandths, rounded to 12, hence 0.0012. A width of 2159 in inches gives 8.5.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(tenThousandths);
    std::fesetround(previousMode);
    return rounded / 10000.0;
}

QString GetMassSystemUnitName(int system)
{
    return system == MassSystemInch ? u"inch"_s : u"cm"_s;
}

QString MassSystemLengthText(int system, double value)
{
    // Uses the default locale, so the decimal sign follows it: 8.5 appears as "8,5" in German. The
    // shortest form adds no trailing zeros.
    return QLocale().toString(
        ConvertToMassSystem(system, value), 'g', QLocale::FloatingPointShortest);
}

// --- name tables ----------------------------------------------------------------

QString GetAlignmentName(int index)
{
    // The index runs row by row, three columns each: row * 3 + column. Index 5 is the middle row,
    // right column.
    static constexpr std::array<QStringView, 9> Names
        = { u"!!Oben/Links", u"!!Oben/Mitte", u"!!Oben/Rechts", u"!!Mitte/Links", u"!!Mitte/Mitte",
              u"!!Mitte/Rechts", u"!!Unten/Links", u"!!Unten/Mitte", u"!!Unten/Rechts" };
    return NameAt(Names, 9, index);
}

QString GetRotationName(int index)
{
    static constexpr std::array<QStringView, 9> Names
        = { u"!!0 Grad", u"!!90 Grad", u"!!180 Grad", u"!!270 Grad" };
    return NameAt(Names, 4, index);
}

QString GetPageNumberStyleName(int index)
{
    static constexpr std::array<QStringView, 9> Names = { u"!!Numerisch", u"!!Alpha groß",
        u"!!Alpha klein", u"!!Römisch groß", u"!!Römisch klein" };
    return NameAt(Names, 5, index);
}

QString GetFontStyleName(int index)
{
    static constexpr std::array<QStringView, 9> Names
        = { u"!!Fett", u"!!Kursiv", u"!!Unterstrichen", u"!!Durchgestrichen" };
    return NameAt(Names, 4, index);
}

QString GetPaperTypeName(int index)
{
    // The index is the paper kind itself, with 0 for the custom size. A new kind needs its entry
    // at the matching place in PaperTypeSizes.
    static constexpr std::array<QStringView, 9> Names = { u"!!Benutzerdefiniert", u"A4", u"Letter",
        u"A3", u"Ledger", u"!!Standardgröße", u"A2", u"A1", u"A0" };
    return NameAt(Names, 9, index);
}

// --- rectangles and points --------------------------------------------------------

TPrintRect MakePrintRect(double left, double top, double right, double bottom)
{
    return TPrintRect { left, top, right, bottom };
}

TPrintPoint MakePrintPoint(double x, double y)
{
    return TPrintPoint { x, y };
}

// Both edges of each direction move by the same amount, so width and height stay the same.
void OffsetPrintRect(TPrintRect &rect, double dx, double dy)
{
    rect.Left += dx;
    rect.Right += dx;
    rect.Top += dy;
    rect.Bottom += dy;
}

void OffsetPrintRectByPoint(TPrintRect &rect, const TPrintPoint &point)
{
    OffsetPrintRect(rect, point.X, point.Y);
}

bool IsVirtualFieldName(const QString &name)
{
    return name.startsWith(u'[');
}

// --- position, margins -----------------------------------------------------------------

bool TPrintPosition::IsEqual(const TPrintPosition &other) const
{
    return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height
        && HeightMax == other.HeightMax && HeightMin == other.HeightMin
        && Placement == other.Placement && AutoHeight == other.AutoHeight;
}

bool TPrintOffset::IsEqual(const TPrintOffset &other) const
{
    return BackX == other.BackX && BackY == other.BackY && FrontX == other.FrontX
        && FrontY == other.FrontY;
}

// --- frame ---------------------------------------------------------------------------

void TPrintFrame::SetAllSides(bool drawn)
{
    for (TPrintFrameSide *side : { &Left, &Top, &Right, &Bottom })
        side->Drawn = drawn;
}

// Only fkNone and fkContour dictate the sides; other kinds leave them as they were. Line widths
// are not touched here.
void TPrintFrame::SetKind(quint8 kind)
{
    Kind = kind;
    if (kind == fkNone)
        SetAllSides(false);
    else if (kind == fkContour)
        SetAllSides(true);
}

void TPrintFrame::SetLineWidth(qint32 width)
{
    LineWidth = width;
    // Only a contour has one width for the whole frame; with other kinds the sides keep their own
    // widths.
    if (Kind == fkContour) {
        for (TPrintFrameSide *side : { &Left, &Top, &Right, &Bottom })
            side->Width = width;
    }
}

// Applies the rules of SetKind and SetLineWidth to fields that were set directly, where the
// setters had no chance to adjust the sides.
void TPrintFrame::MakeConsistent()
{
    if (Kind == fkNone) {
        SetAllSides(false);
    } else if (Kind == fkContour) {
        SetAllSides(true);
        SetLineWidth(LineWidth);
    }
}

void TPrintFrame::Assign(const TPrintFrame &source)
{
    // The kind comes first because SetKind overwrites the Drawn flags; the sides copied afterwards
    // end up exactly as in the source. LineWidth is set directly, since SetLineWidth would
    // overwrite the side widths of a contour.
    SetKind(source.Kind);
    Left = source.Left;
    Top = source.Top;
    Right = source.Right;
    Bottom = source.Bottom;
    LineWidth = source.LineWidth;
}

bool TPrintFrame::IsEqual(const TPrintFrame &other) const
{
    return Kind == other.Kind && Left == other.Left && Top == other.Top && Right == other.Right
        && Bottom == other.Bottom;
}

void TPrintFrame::Reset()
{
    SetKind(fkNone);
    Left = Top = Right = Bottom = TPrintFrameSide();
}

// --- page size ----------------------------------------------------------------------

TPageSizeValue::TPageSizeValue()
{
    SetPaperType(DefaultPaperType);
}

bool TPageSizeValue::PaperTypeSize(quint8 kind, double &width, double &height)
{
    // Kind 0 and unknown kinds leave width and height untouched. GetWidth and GetHeight rely on
    // this: they pass in the stored size and get it back unless the kind has a fixed one.
    if (kind < 1 || kind > PaperTypeSizes.size())
        return false;
    width = PaperTypeSizes[kind - 1].Width;
    height = PaperTypeSizes[kind - 1].Height;
    return true;
}

double TPageSizeValue::GetWidth() const
{
    double width = m_width;
    double height = m_height;
    PaperTypeSize(m_paperType, width, height);
    return width;
}

double TPageSizeValue::GetHeight() const
{
    double width = m_width;
    double height = m_height;
    PaperTypeSize(m_paperType, width, height);
    return height;
}

void TPageSizeValue::SetPaperType(quint8 kind)
{
    // The kind must be set before the getters are asked, as they look up its size. A fixed size is
    // thereby stored as well: going from kind 3 to 0 leaves a custom size of 2970 by 4200 to start
    // from.
    m_paperType = kind;
    m_height = GetHeight();
    m_width = GetWidth();
}

void TPageSizeValue::Assign(const TPageSizeValue &source)
{
    SetHeight(source.GetHeight());
    SetWidth(source.GetWidth());
    // The kind is set last and so has the final say: a fixed kind brings its own size, while kind
    // 0 keeps the width and height just copied.
    SetPaperType(source.GetPaperType());
}

bool TPageSizeValue::IsEqual(const TPageSizeValue &other) const
{
    // Compares the effective sizes from the getters, not the stored members, which do not count
    // for a fixed kind.
    return m_paperType == other.m_paperType && GetWidth() == other.GetWidth()
        && GetHeight() == other.GetHeight();
}

bool TPageDataFlowValue::IsEqual(const TPageDataFlowValue &other) const
{
    return PageDoNotPrintCondition == other.PageDoNotPrintCondition
        && PageDoOnlyPrintCondition == other.PageDoOnlyPrintCondition;
}
