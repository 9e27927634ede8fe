// Colour theming: the colour map file beside the program and the palette it
// gives the application.

#include "ui/zub_color_theme.h"

#include "support/zub_test_files.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class ColorThemeTest : public testing::Test
{
protected:
    void SetUp() override { folder = zubtest::NewFolder(); }
    // The loaded theme and the application palette are process-wide, and a second LoadTheme is
    // refused while one is loaded, so a theme left behind would disturb the next test.
    void TearDown() override { UnloadTheme(); }

    // Writes the section header itself; callers pass just the key lines, with their line ends.
    void WriteMap(const QByteArray &lines)
    {
        zubtest::WriteBytes(folder + u"/QKTheme.ini"_s, "[Colormap]\r\n" + lines);
    }

    QString folder;
};

TEST_F(ColorThemeTest, NoFile_NothingChanges)
{
    // Kept for comparison, because the palette at the start depends on the platform and style.
    const QPalette before = QGuiApplication::palette();
    EXPECT_FALSE(LoadTheme(folder));
    EXPECT_EQ(QGuiApplication::palette(), before);
    EXPECT_FALSE(ColorTheme().ColorMapLoaded());
    // The program colours are the table defaults until a map is read.
    EXPECT_EQ(ProgramColor(clThemeMain), ColorRefToColor(0x713800));
    EXPECT_EQ(ProgramColor(clErrorIndication), QColor(Qt::red));
}

TEST_F(ColorThemeTest, ButtonFace_GivesThePaletteThatColour_ProgramColoursTheirDefaults)
{
    const QPalette before = QGuiApplication::palette();
    WriteMap("COLOR_BTNFACE=0x00336699\r\n");
    ASSERT_TRUE(LoadTheme(folder));

    // The number in the file has red in its lowest byte: 0x00336699 is red 0x99, green 0x66 and
    // blue 0x33. The one entry colours both the Button and the Window role.
    const QColor face(0x99, 0x66, 0x33);
    const QPalette themed = QGuiApplication::palette();
    EXPECT_EQ(themed.color(QPalette::Active, QPalette::Button), face);
    EXPECT_EQ(themed.color(QPalette::Inactive, QPalette::Window), face);
    // Other system colours stay as they were.
    EXPECT_EQ(themed.color(QPalette::Active, QPalette::Base),
        before.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(themed.color(QPalette::Active, QPalette::Highlight),
        before.color(QPalette::Active, QPalette::Highlight));

    // GetSysColor gives the number as it stands in the file, with the bytes not swapped.
    EXPECT_EQ(ColorTheme().GetSysColor(COLOR_BTNFACE), 0x336699u);
    EXPECT_EQ(ProgramColor(clThemeMain), ColorRefToColor(0x713800));
    EXPECT_EQ(ProgramColor(clThemeMainText), QColor(Qt::white));
    EXPECT_EQ(ProgramColor(clHighlight2), ColorRefToColor(0x74E7F9));
    EXPECT_EQ(ProgramColor(clHighlight2Text), QColor(Qt::black));
    EXPECT_EQ(ProgramColor(clEditCtrlHighlight), QColor(Qt::red));

    // A second load does nothing; unloading puts the palette back.
    WriteMap("COLOR_BTNFACE=255\r\n");
    EXPECT_FALSE(LoadTheme(folder));
    EXPECT_EQ(ColorTheme().GetSysColor(COLOR_BTNFACE), 0x336699u);
    UnloadTheme();
    EXPECT_EQ(QGuiApplication::palette(), before);
}

TEST_F(ColorThemeTest, Values_HexIsBgrDecimalWorksAndUnknownIndicesAnswerZero)
{
    // With red in the lowest byte, 0xFF0000 is blue and the decimal 255, which is 0xFF, is red.
    WriteMap("COLOR_WINDOW=0xFF0000\r\nCOLOR_INFOBK=255\r\nCOLOR_THEMEMAIN=0x00FF00\r\n");
    // An object of its own, so this test does not go through LoadTheme and the shared theme.
    TZubColorTheme theme;
    ASSERT_TRUE(theme.LoadColorMap(u"QKTheme.ini"_s, folder + u"/"_s));
    EXPECT_EQ(theme.SysColor(COLOR_WINDOW), QColor(Qt::blue));
    EXPECT_EQ(theme.SysColor(COLOR_INFOBK), QColor(Qt::red));
    EXPECT_EQ(theme.ProgramColor(clThemeMain), QColor(Qt::green));
    // The table ends at index 38, so 39 and -1 are the nearest values outside it; they answer 0,
    // which is also the number for black.
    EXPECT_EQ(theme.GetSysColor(39), 0u);
    EXPECT_EQ(theme.GetSysColor(-1), 0u);

    const QPalette palette = theme.ThemedPalette(QPalette());
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), QColor(Qt::blue));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ToolTipBase), QColor(Qt::red));

    // A full path is used as it stands; a missing file changes nothing.
    TZubColorTheme other;
    // The folder given here does not exist, so the load can succeed only if the full path is used
    // alone.
    EXPECT_TRUE(other.LoadColorMap(folder + u"/QKTheme.ini"_s, u"/nowhere"_s));
    EXPECT_FALSE(other.LoadColorMap(u"missing.ini"_s, folder));
}

TEST(ColorMapTable, KeysAndDefaults)
{
    EXPECT_EQ(ColorMapKey(0), u"COLOR_SCROLLBAR"_s);
    // An unused index still has an entry, so the indices after it keep their meaning.
    EXPECT_EQ(ColorMapKey(25), u"-NOT USED-"_s);
    EXPECT_EQ(ColorMapKey(38), u"COLOR_HOTLIGHT2TEXT"_s);
    EXPECT_EQ(ColorMapKey(39), QString());
    EXPECT_EQ(ColorMapDefault(COLOR_HOTLIGHT2), 0x74E7F9u);
    // The way back from QColor: red 0x11 goes to the lowest byte and blue 0x33 to the third.
    EXPECT_EQ(ColorToColorRef(QColor(0x11, 0x22, 0x33)), 0x332211u);
}

} // namespace
