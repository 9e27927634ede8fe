// Position, margins, alignment, frame, page size, colours and picture of
// layout nodes: their text forms in a real project file (always with ","
// as the decimal separator), display texts, inheritance and propagation.

#include "print_layout_property_nodes.h"

#include "support/zub_test_support.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

const QString GeometryNodePath = u"PRINT\\Objects\\o1"_s;

class LayoutGeometry : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPropertyTestClasses();
        config = OpenProject(NewProjectFile());
    }

    void Write(const QString &key, const QString &value)
    {
        config->WriteString(GeometryNodePath + u'\\' + key, value);
    }
    QString Stored(const QString &key)
    {
        return config->ReadString(GeometryNodePath + u'\\' + key, u"<none>"_s);
    }
    // Empties the node's keys before saving, so an absent key afterwards means that the property
    // decided not to write itself.
    void Save(TPrintConfigBaseObject &node)
    {
        config->DeleteSubKeys(GeometryNodePath);
        node.SaveToConfig(*config, GeometryNodePath);
    }

    std::unique_ptr<TZubConfigExe> config;
};

// --- position --------------------------------------------------------------------------

struct PositionCase {
    const char *name;
    const char *stored;
    // Whether the object may adapt its height. This is a trait of the object and not part of the
    // stored text, yet it changes how that text is read.
    bool autoHeightAllowed;
    TPrintPosition expected;
};

// Prints the row's name in failure messages in place of its raw bytes.
void PrintTo(const PositionCase &row, std::ostream *os)
{
    *os << row.name;
}

// Leaves Placement and AutoHeightAllowed at their defaults; a test that needs other values sets
// them itself.
TPrintPosition MakePosition(double x, double y, double width, double height, double heightMax,
    double heightMin, bool autoHeight)
{
    TPrintPosition position;
    position.X = x;
    position.Y = y;
    position.Width = width;
    position.Height = height;
    position.HeightMax = heightMax;
    position.HeightMin = heightMin;
    position.AutoHeight = autoHeight;
    return position;
}

class PositionForms : public LayoutGeometry, public testing::WithParamInterface<PositionCase>
{
};

TEST_P(PositionForms, ReadAsTheObjectAllows)
{
    const PositionCase &row = GetParam();
    Write(u"Pos"_s, QString::fromUtf8(row.stored));
    TPropertyNode node(nullptr);
    // Has to be set before loading, because reading consults it.
    node.Pos->Position.AutoHeightAllowed = row.autoHeightAllowed;
    node.LoadFromConfig(*config, GeometryNodePath);
    // The members are compared one by one, so a failure names the value that is wrong.
    const TPrintPosition &read = node.Pos->Position;
    EXPECT_EQ(read.X, row.expected.X);
    EXPECT_EQ(read.Y, row.expected.Y);
    EXPECT_EQ(read.Width, row.expected.Width);
    EXPECT_EQ(read.Height, row.expected.Height);
    EXPECT_EQ(read.HeightMax, row.expected.HeightMax);
    EXPECT_EQ(read.HeightMin, row.expected.HeightMin);
    EXPECT_EQ(read.AutoHeight, row.expected.AutoHeight);
}

INSTANTIATE_TEST_SUITE_P(Stored, PositionForms,
    testing::Values(
        PositionCase { "AutoHeightAllowed", "100,00;200,00;1000,00;100,00;0;1;2000,00;50,00", true,
            MakePosition(100, 200, 1000, 100, 2000, 50, true) },
        PositionCase { "AutoHeightNotAllowed", "100,00;200,00;1000,00;100,00;0;1;2000,00;50,00",
            false, MakePosition(100, 200, 1000, 100, 100, 0, false) },
        PositionCase { "DotSeparators", "100.00;200.00;1000.00;100.00;0;1;2000.00;50.00", true,
            MakePosition(0, 0, 0, 0, 0, 0, false) },
        PositionCase { "Empty", "", true, MakePosition(0, 0, 0, 0, 0, 0, false) },
        PositionCase { "BreaksOffAtTheHeight", "10,50;20,00;x;5,00;0", true,
            MakePosition(10.5, 20, 0, 0, 0, 0, false) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LayoutGeometry, Position_IsWrittenWithCommasWhateverTheUsersLocale)
{
    // English uses a dot as the decimal separator, so the commas in the file show that the user's
    // locale has no influence on it.
    const TLocaleScope english(QLocale(QLocale::English));
    TPropertyNode node(nullptr);
    node.Pos->SetPosition(MakePosition(12.5, 0, 1000, 100, 2000, 0, true));
    node.Pos->Position.Placement = ppRight;
    Save(node);
    // The placement ppRight appears as the 4 in fifth place, followed by 1 for automatic height.
    EXPECT_EQ(Stored(u"Pos"_s), u"12,50;0,00;1000,00;100,00;4;1;2000,00;0,00"_s);
    // With a placement chosen, the display names only that and leaves out the coordinates.
    EXPECT_EQ(node.Pos->DisplayText(), u"Rechts"_s);
}

TEST_F(LayoutGeometry, PositionDisplay_ShowsTheLayoutsUnitWithTheUsersSeparator)
{
    const TLocaleScope german(QLocale(QLocale::German));
    TRunRoot root(nullptr);
    auto *node = new TPropertyNode(&root);
    node->Pos->SetPosition(MakePosition(150, 25, 1000, 100, 2000, 0, false));
    // One centimetre is 100 stored units, so 150 becomes "1,5 cm" and 25 becomes "0,25 cm".
    // Trailing zeros are dropped, unlike in the stored form.
    EXPECT_EQ(node->Pos->DisplayText(), u"x: 1,5 cm y: 0,25 cm Breite: 10 cm Höhe: 1 cm"_s);
    node->Pos->Position.Placement = ppLeft;
    EXPECT_EQ(node->Pos->DisplayText(), u"Links"_s);
    // the four margins stand apart
    node->POffset->SetOffset(TPrintOffset { 100, 150, 200, 250 });
    // The values are held as back X, back Y, front X and front Y, but the front is shown first:
    // 200 and 250 give 2 and 2,5 cm, and then 100 and 150 give 1 and 1,5 cm.
    EXPECT_EQ(node->POffset->DisplayText(),
        u"Vorderseite X: 2 cm  Vorderseite Y: 2,5 cm  Rückseite X: 1 cm  Rückseite Y: 1,5 cm"_s);
}

// --- margins and alignment ----------------------------------------------------------------

TEST_F(LayoutGeometry, Offset_StartsFromTheAncestorAndFollowsItsChanges)
{
    TRunRoot root(nullptr);
    auto *layout = new TPropertyNode(&root);
    layout->POffset->SetOffset(TPrintOffset { 100, 150, 200, 250 });
    auto *section = new TPropertyNode(layout);
    EXPECT_TRUE(section->POffset->Offset.IsEqual(layout->POffset->Offset));
    section->POffset->Offset.FrontX = 300; // set on the section itself

    // Keeps the old margins for comparison. The section still has 100, 150 and 250 in common with
    // them, so those three follow to 110, 160 and 260, while its own 300 is kept.
    const std::unique_ptr<TPrintProperty> before = layout->POffset->Clone();
    layout->POffset->SetOffset(TPrintOffset { 110, 160, 210, 260 });
    layout->POffset->PropagateToChildren(*before);
    EXPECT_EQ(section->POffset->Offset.BackX, 110);
    EXPECT_EQ(section->POffset->Offset.BackY, 160);
    EXPECT_EQ(section->POffset->Offset.FrontX, 300);
    EXPECT_EQ(section->POffset->Offset.FrontY, 260);

    Save(*section);
    // The stored order is back X, back Y, front X, front Y.
    EXPECT_EQ(Stored(u"POffset"_s), u"110,00;160,00;300,00;260,00"_s);
}

TEST_F(LayoutGeometry, Align_WritesMarginsOnlyWhenSomethingIsSet)
{
    TPropertyNode node(nullptr);
    Save(node);
    // The default alignment without margins leaves no key at all.
    EXPECT_EQ(Stored(u"Align"_s), u"<none>"_s);
    node.Align->SetAlign(4);
    Save(node);
    // Once an alignment is set, all four margins are written with it, even though they are zero
    // and HasMargins is false.
    EXPECT_EQ(Stored(u"Align"_s), u"4;0,00;0,00;0,00;0,00"_s);
    EXPECT_EQ(node.Align->GetHorzAlign(), 2);
    EXPECT_EQ(node.Align->GetVertAlign(), 2);
    EXPECT_FALSE(node.Align->HasMargins());

    // Reading margins ends at the "x", so the 5,00 behind it is not used. The alignment and the
    // first two margins, read before that point, are kept.
    Write(u"Align"_s, u"8;10,00;20,00;x;5,00"_s);
    node.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_EQ(node.Align->Align, 8);
    EXPECT_EQ(node.Align->GetHorzAlign(), 1);
    EXPECT_EQ(node.Align->GetVertAlign(), 1);
    EXPECT_EQ(node.Align->Margins.X, 10);
    EXPECT_EQ(node.Align->Margins.Y, 20);
    EXPECT_EQ(node.Align->Margins.Width, 0);
    EXPECT_EQ(node.Align->Margins.Height, 0);
    // Two of the four margins are still zero, so a single margin other than zero is enough.
    EXPECT_TRUE(node.Align->HasMargins());
}

// --- frame -------------------------------------------------------------------------------------

struct FrameCase {
    const char *name;
    const char *stored;
    quint8 kind;
    // The common line width of the frame, as distinct from the widths of its single sides.
    qint32 lineWidth;
    bool allDrawn;
    // Left and top are checked because the rows store different widths for them, 5 and 3. That
    // shows whether sides were made equal.
    qint32 leftWidth;
    qint32 topWidth;
};

void PrintTo(const FrameCase &row, std::ostream *os)
{
    *os << row.name;
}

class FrameForms : public LayoutGeometry, public testing::WithParamInterface<FrameCase>
{
};

TEST_P(FrameForms, ReadConsistent)
{
    const FrameCase &row = GetParam();
    Write(u"Frame"_s, QString::fromUtf8(row.stored));
    TPropertyNode node(nullptr);
    node.LoadFromConfig(*config, GeometryNodePath);
    const TPrintFrame &frame = node.Frame->Frame;
    EXPECT_EQ(frame.Kind, row.kind);
    EXPECT_EQ(frame.LineWidth, row.lineWidth);
    // All four sides must be drawn for this to be true; one missing side makes it false.
    EXPECT_EQ(frame.Left.Drawn && frame.Top.Drawn && frame.Right.Drawn && frame.Bottom.Drawn,
        row.allDrawn);
    EXPECT_EQ(frame.Left.Width, row.leftWidth);
    EXPECT_EQ(frame.Top.Width, row.topWidth);
}

// The text holds the kind, then a drawn flag and a width for each of four sides, and in the longer
// form a line width. A contour makes all sides alike: "1;1;5;0;3;..." draws the top too and raises
// its width from 3 to 5, or to 7 if a tenth part says so. Kind 2 keeps each side as stored. Kind 0
// switches the sides off but keeps their widths.
INSTANTIATE_TEST_SUITE_P(Stored, FrameForms,
    testing::Values(FrameCase { "NinePartsContour", "1;1;5;0;3;1;5;1;5", 1, 5, true, 5, 5 },
        FrameCase { "NinePartsCustom", "2;1;5;0;3;1;5;1;5", 2, 1, false, 5, 3 },
        FrameCase { "TenPartsContour", "1;1;5;0;3;1;5;1;5;7", 1, 7, true, 7, 7 },
        FrameCase { "TenPartsCustom", "2;1;5;1;3;1;5;1;5;7", 2, 7, true, 5, 3 },
        FrameCase { "NoneSwitchesSidesOff", "0;1;5;1;3;1;5;1;5;7", 0, 7, false, 5, 3 },
        FrameCase { "Empty", "", 0, 0, false, 0, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LayoutGeometry, Frame_IsWrittenConsistentAndNotAtAllWithoutSides)
{
    TPropertyNode node(nullptr);
    Save(node);
    EXPECT_EQ(Stored(u"Frame"_s), u"<none>"_s);
    // Only the kind and the line width are set here. Saving brings the sides into line, so each is
    // written as drawn with width 4, and the tenth part repeats the 4.
    node.Frame->Frame.Kind = fkContour;
    node.Frame->Frame.LineWidth = 4;
    Save(node);
    EXPECT_EQ(Stored(u"Frame"_s), u"1;1;4;1;4;1;4;1;4;4"_s);
    EXPECT_EQ(node.Frame->DisplayText(), u"mit Rahmen"_s);
}

// --- page size -----------------------------------------------------------------------------------

TEST_F(LayoutGeometry, PageSize_StandardKindsTakeTheirOwnSize)
{
    // Type 3 is A3, 2970 by 4200 in tenths of a millimetre. The stored height of 1000 is there to
    // show that a standard size overrides it.
    config->WriteInteger(GeometryNodePath + u"\\PageSize\\Typ"_s, 3);
    config->WriteFloat(GeometryNodePath + u"\\PageSize\\Height"_s, 1000);
    TPropertyNode a3(nullptr);
    a3.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_EQ(a3.PageSize->PageSize.GetPaperType(), 3);
    EXPECT_EQ(a3.PageSize->PageSize.GetHeight(), 4200);
    EXPECT_EQ(a3.PageSize->PageSize.GetWidth(), 2970);
    EXPECT_EQ(a3.PageSize->DisplayText(), u"A3"_s);

    // Type 0 uses the stored measurements. The height of 1000 is still in the file from the step
    // above.
    config->WriteInteger(GeometryNodePath + u"\\PageSize\\Typ"_s, 0);
    config->WriteFloat(GeometryNodePath + u"\\PageSize\\Width"_s, 500);
    TPropertyNode own(nullptr);
    own.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_EQ(own.PageSize->PageSize.GetHeight(), 1000);
    EXPECT_EQ(own.PageSize->PageSize.GetWidth(), 500);
}

TEST_F(LayoutGeometry, PageSizeEqualToTheLayouts_IsNotWrittenAndFollowsIt)
{
    TRunRoot root(nullptr);
    auto *layout = new TPropertyNode(&root);
    layout->PageSize->PageSize.SetPaperType(3);
    auto *page = new TPropertyNode(layout);
    EXPECT_EQ(page->PageSize->PageSize.GetPaperType(), 3);
    // The page took over the size when it was created under the layout, and equality with the
    // parent is what keeps it out of the file.
    EXPECT_TRUE(page->PageSize->NotStored());
    Save(root);
    EXPECT_FALSE(config->KeyExists(GeometryNodePath + u"\\Objects\\o1\\Objects\\o1\\PageSize"_s));
    EXPECT_EQ(config->ReadInteger(GeometryNodePath + u"\\Objects\\o1\\PageSize\\Typ"_s, -1), 3);

    // The old size, type 3, is needed to recognise that the page had not been given a size of its
    // own; only then does it change to type 1.
    const std::unique_ptr<TPrintProperty> before = layout->PageSize->Clone();
    layout->PageSize->PageSize.SetPaperType(1);
    layout->PageSize->PropagateToChildren(*before);
    EXPECT_EQ(page->PageSize->PageSize.GetPaperType(), 1);
}

// --- colours ------------------------------------------------------------------------------------

TEST_F(LayoutGeometry, Colour_ReadsTransparencyAndValue)
{
    // The part before the comma is the transparency flag and the part after it the colour as a
    // decimal number. Red is in the lowest byte, so 255 is pure red.
    Write(u"BackColor"_s, u"0,255"_s);
    TPropertyNode node(nullptr);
    node.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_FALSE(node.BackColor->Transparent);
    EXPECT_EQ(TColorToQColor(node.BackColor->Color), QColor(255, 0, 0));
    EXPECT_EQ(node.BackColor->DisplayText(), u"Farbe: R:255 G:0 B:0"_s);

    Write(u"BackColor"_s, u"1"_s); // no comma: nothing changes
    node.LoadFromConfig(*config, GeometryNodePath);
    // Had the lone "1" been taken as the flag, the colour would be transparent now.
    EXPECT_FALSE(node.BackColor->Transparent);
    EXPECT_EQ(node.BackColor->Color, 255);

    node.BackColor->Color = 0xFFFFFF;
    Save(node);
    // 0xFFFFFF is 16777215 in decimal, with the flag 0 in front.
    EXPECT_EQ(Stored(u"BackColor"_s), u"0,16777215"_s);
    node.BackColor->Transparent = true;
    Save(node);
    // A transparent background is not written at all, so its colour number is not kept in the
    // file.
    EXPECT_EQ(Stored(u"BackColor"_s), u"<none>"_s);
    EXPECT_EQ(node.BackColor->DisplayText(), u"Transparent"_s);
}

TEST_F(LayoutGeometry, SecondRowColour_IsWrittenOnlyWhileActive)
{
    TPropertyNode node(nullptr);
    EXPECT_EQ(node.SecondRow->DisplayText(), u"Nicht aktiv"_s);
    Save(node);
    EXPECT_FALSE(config->KeyExists(GeometryNodePath + u"\\BackColorSecondRow"_s));
    node.SecondRow->IsActive = true;
    node.SecondRow->Transparent = false;
    node.SecondRow->Color = 0x00FF00;
    Save(node);
    // Green is the middle byte: 255 times 256 is 65280. The value sits one level deeper than that
    // of the plain background colour.
    EXPECT_EQ(Stored(u"BackColorSecondRow\\Value"_s), u"0,65280"_s);
    TPropertyNode loaded(nullptr);
    loaded.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_TRUE(loaded.SecondRow->IsEqual(*node.SecondRow));
    EXPECT_EQ(loaded.SecondRow->DisplayText(), u"Farbe: R:0 G:255 B:0"_s);
}

// --- picture
// ---------------------------------------------------------------------------------------

TEST_F(LayoutGeometry, Picture_ReadsTheOlderNameAtTheKeyItself)
{
    // Here the path is the value of the FileName key itself, whereas the other forms use keys
    // below it. It is read as a picture from a file.
    Write(u"FileName"_s, u"/pictures/logo.png"_s);
    TPropertyNode node(nullptr);
    node.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_EQ(node.Picture->SourceTyp, gsFile);
    EXPECT_EQ(node.Picture->FileName, u"/pictures/logo.png"_s);
    EXPECT_EQ(node.Picture->DisplayText(), u"/pictures/logo.png"_s);
}

TEST_F(LayoutGeometry, Picture_SourcesRoundTrip)
{
    TRunRoot root(nullptr);
    // The display text depends on the viewer language, which the picture obtains through the
    // root's configuration.
    root.Configuration = config.get();
    auto *node = new TPropertyNode(&root);
    TPrintPropertyGraphic &picture = *node->Picture;
    // Switches the picture to one file per language, so Files is used in place of the single
    // FileName.
    picture.UserLanguage = 1;
    picture.Files.SetText(u"DE"_s, u"/pictures/de.png"_s);
    picture.Files.SetText(u"EN"_s, u"/pictures/en.png"_s);
    Save(*node);
    TPropertyNode perLanguage(nullptr);
    perLanguage.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_TRUE(perLanguage.Picture->IsEqual(picture));
    // Asks the configuration for the language, so the expected text holds whichever of them is
    // active.
    const QString code = config->GetViewerLanguage();
    EXPECT_EQ(picture.DisplayText(), u"("_s + code + u") "_s + picture.Files.GetText(code));

    // The source decides the key: the name of a plug-in picture is written to ApiValue.
    picture.SourceTyp = gsPlugin;
    picture.FileName = u"LOGO"_s;
    Save(*node);
    EXPECT_EQ(Stored(u"FileName\\ApiValue"_s), u"LOGO"_s);
    TPropertyNode plugin(nullptr);
    plugin.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_EQ(plugin.Picture->FileName, u"LOGO"_s);

    // Older layouts mark a control-file picture by a Boolean.
    config->DeleteSubKeys(GeometryNodePath);
    // The keys of the previous save have been cleared, so the source can be derived only from this
    // flag. The name is then taken from the File key.
    config->WriteBool(GeometryNodePath + u"\\FileName\\Steuerdatei"_s, true);
    Write(u"FileName\\File"_s, u"LOGOKEY"_s);
    TPropertyNode control(nullptr);
    control.LoadFromConfig(*config, GeometryNodePath);
    EXPECT_EQ(control.Picture->SourceTyp, gsControlFile);
    EXPECT_EQ(control.Picture->FileName, u"LOGOKEY"_s);
}

} // namespace
