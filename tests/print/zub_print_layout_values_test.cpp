// The value types of print layouts: unit conversion and rounding, page
// sizes, frames and positions.

#include "print/zub_print_layout_values.h"

#include "support/zub_test_support.h"

#include <cfenv>

using namespace Qt::StringLiterals;

namespace
{

// Checks the value types with literal numbers, without a project file or shared fixture. Lengths
// are held in tenths of a millimetre, so 2100 by 2970 is a sheet of 210 by 297 mm, and they are
// converted to cm or inches for display. The conversion tests run from a table of cases; the
// others change one object step by step, so the order of their statements matters. One test
// changes the floating-point rounding mode of the thread and has to put it back.
struct ConversionCase {
    const char *name;
    int system;
    double value;
    double expected;
};

// Lets GoogleTest name the case in its messages.
void PrintTo(const ConversionCase &row, std::ostream *os)
{
    *os << row.name;
}

class ConvertToMassSystemTest : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(ConvertToMassSystemTest, RoundsToFourDecimals)
{
    const ConversionCase &row = GetParam();
    EXPECT_DOUBLE_EQ(ConvertToMassSystem(row.system, row.value), row.expected);
}

// System 0 divides by 100 and system 1 by 254: 1000 / 254 = 3.93700..., rounded to 3.937. Ties go
// to the even digit: 0.125 / 100 = 0.00125 lies halfway and becomes 0.0012, while 0.00375 becomes
// 0.0038.
INSTANTIATE_TEST_SUITE_P(Units, ConvertToMassSystemTest,
    testing::Values(ConversionCase { "InchOfTenInches", 1, 2540, 10 },
        ConversionCase { "CmOfA4Height", 0, 2970, 29.7 },
        ConversionCase { "InchRoundedToFourDecimals", 1, 1000, 3.937 },
        ConversionCase { "CmOfOneTenth", 0, 1, 0.01 },
        ConversionCase { "TieDownToEven", 0, 0.125, 0.0012 },
        ConversionCase { "TieUpToEven", 0, 0.375, 0.0038 },
        ConversionCase { "NegativeTieToEven", 0, -0.125, -0.0012 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MassSystem, ConvertFromMassSystem_MultipliesWithoutRounding)
{
    EXPECT_DOUBLE_EQ(ConvertFromMassSystem(MassSystemInch, 10), 2540);
    // 0.00001 * 100 = 0.001. Rounding the input to four decimals first would give 0.
    EXPECT_DOUBLE_EQ(ConvertFromMassSystem(MassSystemCm, 0.00001), 0.001);
    EXPECT_EQ(GetMassSystemUnitName(MassSystemCm), u"cm"_s);
    EXPECT_EQ(GetMassSystemUnitName(MassSystemInch), u"inch"_s);
}

TEST(MassSystem, ConvertToMassSystem_LeavesTheRoundingModeAsItWas)
{
    // Rounding upward would turn 0.00125 into 0.0013, so the expected 0.0012 shows that the
    // conversion sets its own mode.
    std::fesetround(FE_UPWARD);
    EXPECT_DOUBLE_EQ(ConvertToMassSystem(MassSystemCm, 0.125), 0.0012);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // The mode would otherwise stay in force for later tests on this thread. The checks above are
    // EXPECT, not ASSERT, so a failure still reaches this line.
    std::fesetround(FE_TONEAREST);
}

TEST(PageSizeValue, StandardKind_LeavesItsSizeForTheUserDefinedKind)
{
    TPageSizeValue size;
    EXPECT_EQ(size.GetPaperType(), 1);
    EXPECT_DOUBLE_EQ(size.GetWidth(), 2100);
    // Choosing a standard kind also copies its size into the object's own members, which kind 0
    // reads further down.
    size.SetPaperType(3);
    EXPECT_DOUBLE_EQ(size.GetWidth(), 2970);
    EXPECT_DOUBLE_EQ(size.GetHeight(), 4200);
    size.SetPaperType(0);
    EXPECT_DOUBLE_EQ(size.GetWidth(), 2970);
    EXPECT_DOUBLE_EQ(size.GetHeight(), 4200);
    // A standard kind ignores its own members.
    size.SetPaperType(2);
    // Accepted, but not visible: kind 2 takes its width from the table.
    size.SetWidth(10);
    EXPECT_DOUBLE_EQ(size.GetWidth(), 2159);
}

TEST(PageSizeValue, EveryStandardKind_HasItsPaperSize)
{
    struct TCase {
        quint8 Kind;
        double Width;
        double Height;
    };
    // Kinds 1 and 5 have the same size, so a kind cannot be derived from its measurements.
    const TCase cases[] = {
        { 1, 2100, 2970 }, { 2, 2159, 2794 }, { 3, 2970, 4200 }, { 4, 2794, 4318 },
        { 5, 2100, 2970 }, { 6, 4200, 5940 }, { 7, 5940, 8410 }, { 8, 8410, 11890 },
    };
    for (const TCase &c : cases) {
        // The cast is needed because a quint8 would be printed as a character.
        SCOPED_TRACE(int(c.Kind));
        TPageSizeValue size;
        size.SetPaperType(c.Kind);
        EXPECT_DOUBLE_EQ(size.GetWidth(), c.Width);
        EXPECT_DOUBLE_EQ(size.GetHeight(), c.Height);
        double width = 0;
        double height = 0;
        // The static lookup must agree with what an object of that kind reports.
        EXPECT_TRUE(TPageSizeValue::PaperTypeSize(c.Kind, width, height));
        EXPECT_DOUBLE_EQ(width, c.Width);
        EXPECT_DOUBLE_EQ(height, c.Height);
    }
}

TEST(PageSizeValue, KindOutsideTheTable_UsesItsOwnSize)
{
    TPageSizeValue size;
    // 9 lies just past the table, so the object's own width and height apply, as with kind 0.
    size.SetPaperType(9);
    size.SetWidth(1234);
    size.SetHeight(567);
    EXPECT_DOUBLE_EQ(size.GetWidth(), 1234);
    EXPECT_DOUBLE_EQ(size.GetHeight(), 567);
    TPageSizeValue copy;
    copy.Assign(size);
    EXPECT_TRUE(copy.IsEqual(size));
    copy.SetWidth(1);
    EXPECT_FALSE(copy.IsEqual(size));
    EXPECT_EQ(GetPaperTypeName(5), u"!!Standardgröße"_s);
    EXPECT_EQ(GetPaperTypeName(9), QString());
}

TEST(PrintFrame, ContourFrames_CompareBySidesNotLineWidth)
{
    TPrintFrame a;
    TPrintFrame b;
    a.SetKind(fkContour);
    b.SetKind(fkContour);
    a.SetLineWidth(5);
    b.SetLineWidth(5);
    // Written directly and not through SetLineWidth, so the sides keep width 5 and the frames
    // still compare equal. MakeConsistent then carries the 7 over to the sides.
    b.LineWidth = 7;
    EXPECT_TRUE(a.IsEqual(b));
    a.MakeConsistent();
    b.MakeConsistent();
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_EQ(b.Left.Width, 7);
    EXPECT_TRUE(b.Bottom.Drawn);
}

TEST(PrintFrame, KindNone_SwitchesEverySideOff)
{
    TPrintFrame frame;
    frame.SetKind(fkCustom);
    frame.Top = { true, 3 };
    // Only the Drawn flags are cleared; the width of 3 survives until Reset.
    frame.SetKind(fkNone);
    EXPECT_FALSE(frame.Top.Drawn);
    EXPECT_EQ(frame.Top.Width, 3);
    frame.Reset();
    EXPECT_EQ(frame.Top.Width, 0);
}

TEST(PrintPosition, AutoHeightAllowed_IsNotCompared)
{
    TPrintPosition a;
    TPrintPosition b;
    // Only the permission differs, and that does not count. AutoHeight itself, set next, does.
    b.AutoHeightAllowed = true;
    EXPECT_TRUE(a.IsEqual(b));
    b.AutoHeight = true;
    EXPECT_FALSE(a.IsEqual(b));
    a.X = 10;
    // The right and bottom edges are position plus size: 10 + 1000 = 1010 and 0 + 100 = 100.
    EXPECT_EQ(a.GetRect(), MakePrintRect(10, 0, 1010, 100));
    TPrintRect rect = a.GetRect();
    // Moves all four edges, so the size stays the same: 10 and 1010 become 15 and 1015, 0 and 100
    // become -5 and 95.
    OffsetPrintRectByPoint(rect, MakePrintPoint(5, -5));
    EXPECT_EQ(rect, MakePrintRect(15, -5, 1015, 95));
}

TEST(PrintValues, IsVirtualFieldName_WhenTheNameBeginsWithABracket)
{
    EXPECT_FALSE(IsVirtualFieldName(QString()));
    // The closing bracket is missing on purpose, as the first character alone decides.
    EXPECT_TRUE(IsVirtualFieldName(u"[PLUGIN.FIELD"_s));
    EXPECT_FALSE(IsVirtualFieldName(u"KATALOG.K_POS"_s));
}

} // namespace
