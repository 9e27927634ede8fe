#pragma once

// The value types of print layouts. Every length is in tenths of a
// millimetre, held as a double (A4 portrait is 2100 x 2970). Layouts show
// and take lengths in their unit system: 0 "cm" (100 tenth-millimetres per
// unit) or 1 "inch" (254).

#include <QString>

// --- unit systems ------------------------------------------------------------

inline constexpr int MassSystemCm = 0;
inline constexpr int MassSystemInch = 1;

// Tenth-millimetres per unit: 254 for inch, 100 for every other system.
double MassSystemFactor(int system);
// A length typed in the unit becomes tenth-millimetres (no rounding).
double ConvertFromMassSystem(int system, double value);
// Tenth-millimetres into the unit, rounded to 4 decimals, exact halves to
// the even neighbour.
double ConvertToMassSystem(int system, double value);
// "cm" or "inch" (never translated).
QString GetMassSystemUnitName(int system);
// A length in tenth-millimetres as the user reads it in the unit: rounded to
// 4 decimals, shortest form, the user's decimal separator (no unit name).
QString MassSystemLengthText(int system, double value);

// --- name tables (the "!!" texts untranslated; empty outside the table) -------

// The nine alignment positions, row by row from top-left (0) to bottom-right (8).
QString GetAlignmentName(int index);
// 0, 90, 180, 270 degrees.
QString GetRotationName(int index);
// Decimal, upper-case letters, lower-case letters, upper-case and lower-case roman.
QString GetPageNumberStyleName(int index);
// Bold, italic, underline, strike-out.
QString GetFontStyleName(int index);
// The paper kinds 0 to 8 of TPageSizeValue.
QString GetPaperTypeName(int index);

// --- rectangles and points ----------------------------------------------------

// Not normalised: callers keep Left <= Right and Top <= Bottom where it matters.
struct TPrintRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    bool operator==(const TPrintRect &) const = default;
};

struct TPrintPoint {
    double X = 0;
    double Y = 0;
    bool operator==(const TPrintPoint &) const = default;
};

TPrintRect MakePrintRect(double left, double top, double right, double bottom);
TPrintPoint MakePrintPoint(double x, double y);
void OffsetPrintRect(TPrintRect &rect, double dx, double dy);
void OffsetPrintRectByPoint(TPrintRect &rect, const TPrintPoint &point);

// A field a plug-in supplies (the name begins with "[") rather than a
// database field.
bool IsVirtualFieldName(const QString &name);

// --- position -------------------------------------------------------------------

// Placement of a page object in the free area of its band or page.
enum TPrintPlacement : quint8 {
    ppFree = 0,
    ppTop = 1,
    ppBottom = 2,
    ppLeft = 3,
    ppRight = 4,
};

// The place and size of a page object.
class TPrintPosition
{
public:
    double X = 0;
    double Y = 0;
    double Width = 1000;
    double Height = 100;
    // The largest height an object with automatic height may take.
    double HeightMax = 2000;
    // Below this height an object with automatic height does not print on this page.
    double HeightMin = 0;
    quint8 Placement = ppFree;
    // Set by the owning node for objects that can grow with their content;
    // neither stored nor compared.
    bool AutoHeightAllowed = false;
    bool AutoHeight = false;

    void Assign(const TPrintPosition &source) { *this = source; }
    // Every member but AutoHeightAllowed, floating values exactly.
    bool IsEqual(const TPrintPosition &other) const;
    TPrintRect GetRect() const { return MakePrintRect(X, Y, X + Width, Y + Height); }
};

// --- page margins ----------------------------------------------------------------

// Margins of the back (left-hand) and front (right-hand: 1, 3, 5, ...) pages.
class TPrintOffset
{
public:
    double BackX = 0;
    double BackY = 0;
    double FrontX = 0;
    double FrontY = 0;

    void Assign(const TPrintOffset &source) { *this = source; }
    bool IsEqual(const TPrintOffset &other) const;
};

// --- frame -----------------------------------------------------------------------

enum TPrintFrameKind : quint8 {
    fkNone = 0,
    fkContour = 1, // all four sides with LineWidth
    fkCustom = 2, // each side by itself
};

struct TPrintFrameSide {
    bool Drawn = false;
    qint32 Width = 0; // tenth-millimetres
    bool operator==(const TPrintFrameSide &) const = default;
};

class TPrintFrame
{
public:
    quint8 Kind = fkNone;
    TPrintFrameSide Left;
    TPrintFrameSide Top;
    TPrintFrameSide Right;
    TPrintFrameSide Bottom;
    qint32 LineWidth = 0;

    // Kind 0 switches every side off, kind 1 every side on (widths kept),
    // kind 2 leaves the sides.
    void SetKind(quint8 kind);
    // With kind 1 every side takes the width.
    void SetLineWidth(qint32 width);
    // Kind 0: all sides off; kind 1: all sides on with LineWidth; kind 2: unchanged.
    void MakeConsistent();
    void Assign(const TPrintFrame &source);
    // Kind and every side (LineWidth is not compared).
    bool IsEqual(const TPrintFrame &other) const;
    void Reset();

private:
    void SetAllSides(bool drawn);
};

// --- page size --------------------------------------------------------------------

// The paper of a layout or page. Kinds 1 to 8 have a fixed portrait size;
// kind 0 (user-defined) and every kind outside the table use the own size.
class TPageSizeValue
{
public:
    static constexpr quint8 DefaultPaperType = 1; // A4

    TPageSizeValue();

    double GetWidth() const;
    double GetHeight() const;
    quint8 GetPaperType() const { return m_paperType; }
    void SetWidth(double value) { m_width = value; }
    void SetHeight(double value) { m_height = value; }
    // Stores the kind and takes its size into the own members, so that kind 0
    // set afterwards keeps the size the page had.
    void SetPaperType(quint8 kind);
    void Assign(const TPageSizeValue &source);
    bool IsEqual(const TPageSizeValue &other) const;

    // The fixed size of a kind; false (and nothing) for kinds without one.
    static bool PaperTypeSize(quint8 kind, double &width, double &height);

private:
    double m_height = 0;
    double m_width = 0;
    quint8 m_paperType = DefaultPaperType;
};

// --- page data flow ----------------------------------------------------------------

// The data-flow condition of a page template: keys of the data provider;
// empty means no condition.
class TPageDataFlowValue
{
public:
    // The page does not print while this condition holds.
    QString PageDoNotPrintCondition;
    // The page prints only while this condition holds.
    QString PageDoOnlyPrintCondition;

    void Assign(const TPageDataFlowValue &source) { *this = source; }
    bool IsEqual(const TPageDataFlowValue &other) const;
};
