// The drawing helpers and the design painter, the text object's alignment,
// rotation and fill characters, and drawings prepared from real files
// (TIFF, JPEG, SVG, a 3D drawing, a missing file) printed into a PDF file
// read back with Qt Pdf.

#include "print_layout_run_nodes.h"
#include "print_test_fonts.h"

#include "print/zub_output_device.h"
#include "print/zub_pdf_output.h"
#include "print/zub_print_layout_objects.h"

#include "viewers/zub_picture_engine.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

// A text object with a fixed text.
class TFixedText : public TPrintNodeClass<TFixedText, TPrintTextObject>
{
public:
    static constexpr QStringView StaticClassName = u"TFixedText";
    using TPrintNodeClass::TPrintNodeClass;
    // Returns whatever Text holds at that moment, so a test changes the printed text by assigning
    // Text before the next run.
    QString GetText() override { return Text; }
    QString Text;
};

// Collects the boxes of one page in drawing order. pageNo counts from 1 while Item counts from 0,
// hence the subtraction. The pointers refer to objects still held by the engine's page, so read
// them before starting a new document.
std::vector<const TVPEBoxObject *> Boxes(const TQKVPEngine &engine, int pageNo = 1)
{
    std::vector<const TVPEBoxObject *> boxes;
    const TVPEPage *page = engine.Pages().Item(pageNo - 1);
    for (int i = 0; i < page->Count(); ++i) {
        if (const auto *box = dynamic_cast<const TVPEBoxObject *>(page->Item(i)))
            boxes.push_back(box);
    }
    return boxes;
}

std::vector<const TVPEWideStringTextObject *> Texts(const TQKVPEngine &engine, int pageNo = 1)
{
    std::vector<const TVPEWideStringTextObject *> texts;
    const TVPEPage *page = engine.Pages().Item(pageNo - 1);
    for (int i = 0; i < page->Count(); ++i) {
        if (const auto *text = dynamic_cast<const TVPEWideStringTextObject *>(page->Item(i)))
            texts.push_back(text);
    }
    return texts;
}

// Looks at the first page and returns nullptr when it holds no picture. The tests for unprintable
// files rely on that to show that a message took the picture's place.
const TVPEPictureObject *FirstPicture(const TQKVPEngine &engine)
{
    const TVPEPage *page = engine.Pages().Item(0);
    for (int i = 0; i < page->Count(); ++i) {
        if (const auto *picture = dynamic_cast<const TVPEPictureObject *>(page->Item(i)))
            return picture;
    }
    return nullptr;
}

// Builds the rectangle from two corner points, so Right and Bottom are compared as they stand.
// QRect's form with x, y, width and height would put the right and bottom edges one unit short.
QRect BoxRect(const TVPEBoxObject *box)
{
    return QRect(QPoint(box->Left, box->Top), QPoint(box->Right, box->Bottom));
}

// --- engine helpers ------------------------------------------------------------------------

struct ThickLineCase {
    const char *name;
    int width;
    // Passed on end by end as given, so a row can also run from right to left.
    QLine line;
    QRect box; // left, top, right, bottom as corners
};

// GoogleTest finds this overload through the argument's type and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const ThickLineCase &row, std::ostream *os)
{
    *os << row.name;
}

class ThickLines : public testing::TestWithParam<ThickLineCase>
{
};

// The order on the page matters: the plain line must come first and the filled bar second, with
// nothing else drawn.
TEST_P(ThickLines, GiveTheLineAndABarAroundIt)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    const ThickLineCase &row = GetParam();
    DrawThickLine(engine, row.width, row.line.x1(), row.line.y1(), row.line.x2(), row.line.y2());
    const TVPEPage *page = engine.Pages().Item(0);
    ASSERT_EQ(page->Count(), 2);
    const auto *line = dynamic_cast<const TVPELineObject *>(page->Item(0));
    ASSERT_NE(line, nullptr);
    // The same expected ends serve all rows, so the reversed input 500 to 100 must come out sorted
    // as 100 to 500.
    EXPECT_EQ(QLine(line->X1, line->Y1, line->X2, line->Y2), QLine(100, 100, 500, 100));
    const auto boxes = Boxes(engine);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(BoxRect(boxes[0]), row.box);
    // A bar that is not transparent and has brush colour 0 is filled black, so it shows without a
    // pen.
    EXPECT_EQ(boxes[0]->Transparent, 0);
    EXPECT_EQ(boxes[0]->BrushColor, 0);
    // The engine is left without pen, with transparent white boxes.
    EXPECT_EQ(engine.PenWidth, 0);
    EXPECT_EQ(engine.BoxTransparent, 1);
}

// The bar starts half the width, rounded down, before the line and reaches one full width past
// that. For width 3 this is 100 - 1 = 99 and 99 + 3 = 102 across the line, and 500 - 1 + 3 = 502
// at its end. Width 0 gives the same bar as width 1.
INSTANTIATE_TEST_SUITE_P(Widths, ThickLines,
    testing::Values(ThickLineCase { "Width3", 3, QLine(100, 100, 500, 100),
                        QRect(QPoint(99, 99), QPoint(502, 102)) },
        ThickLineCase {
            "Width1", 1, QLine(100, 100, 500, 100), QRect(QPoint(100, 100), QPoint(501, 101)) },
        ThickLineCase {
            "Width0", 0, QLine(100, 100, 500, 100), QRect(QPoint(100, 100), QPoint(501, 101)) },
        ThickLineCase {
            "Reversed", 3, QLine(500, 100, 100, 100), QRect(QPoint(99, 99), QPoint(502, 102)) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DrawFrame, CustomFrameDrawsOnlyItsSidesButNarrowsByAll)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    TPrintPropertyFrame frame(u"Frame"_s, nullptr, QString());
    frame.Frame.SetKind(fkCustom);
    frame.Frame.Left.Width = 5;
    frame.Frame.Top.Width = 6;
    frame.Frame.Right.Width = 7;
    // Sets the switch and the width together. The other three sides get a width but are not
    // switched on, which is the difference this test is about.
    frame.Frame.Bottom = { true, 8 };
    // The rectangle starts left of the paper at -20 to show what is cut off there and what is not.
    // The last argument leaves out the background when true, as the second drawing below shows.
    DrawFrame(frame.Frame, MakePrintRect(-20, 100, 500, 300), engine, 0x0000FF, false);
    const auto boxes = Boxes(engine);
    ASSERT_EQ(boxes.size(), 2u);
    // The background starts at the paper's edge, in the colour (red).
    EXPECT_EQ(BoxRect(boxes[0]), QRect(QPoint(0, 100), QPoint(500, 300)));
    EXPECT_EQ(boxes[0]->BrushColor, 0x0000FF);
    // One bar along the bottom edge, 8 thick.
    EXPECT_EQ(BoxRect(boxes[1]), QRect(QPoint(-24, 296), QPoint(504, 304)));

    TPrintRect inner;
    GetInnerRect(MakePrintRect(0, 0, 1000, 500), &frame, nullptr, inner);
    // All four widths count, drawn or not: 0 + 5, 0 + 6, 1000 - 7 = 993 and 500 - 8 = 492.
    EXPECT_EQ(inner, MakePrintRect(5, 6, 993, 492));

    TQKVPEngine plain;
    plain.BeginDocument();
    DrawFrame(frame.Frame, MakePrintRect(0, 0, 10, 10), plain, 0, true);
    EXPECT_EQ(Boxes(plain).size(), 1u); // no background
}

TEST(DrawFrame, Base64FilesRoundTripAndLeaveTheTextForAMissingFile)
{
    const QString folder = zubtest::NewFolder();
    const QString file = folder + u"/setup.prs"_s;
    WriteBase64ToFile(u"AAEC/w=="_s, file);
    // The starting value lets the test tell an untouched argument from one that was cleared.
    // Callers therefore keep their earlier text when the file does not exist.
    QString text = u"unchanged"_s;
    ReadFileAsBase64(folder + u"/missing.prs"_s, text);
    EXPECT_EQ(text, u"unchanged"_s);
    ReadFileAsBase64(file, text);
    EXPECT_EQ(text, u"AAEC/w=="_s);
    // Three characters do not make up a full Base64 group of four, and such input is refused with
    // an exception.
    EXPECT_THROW(WriteBase64ToFile(u"AAE"_s, file), QKException);
}

// --- design painter --------------------------------------------------------------------------

class HandlesPainter : public TPrintPainter
{
public:
    bool Handles = true;
    // Gives the same answer for every object, so a test switches all handles on or off through one
    // field.
    bool ShowHandles(TPrintPageObject *) override { return Handles; }
};

// The numbers follow from 10 pixels being kept free in both directions: (220 - 10) / 2100 and (307
// - 10) / 2970 both give a scale of 0.1, so the page fills the remaining space and both offsets
// are 0.
TEST(DesignPainter, MapsThePageWithOneScaleAndCentresIt)
{
    TPrintPainter painter;
    painter.SetPageSize(2100, 2970);
    painter.SetClientSize(220, 307);
    EXPECT_EQ(painter.ClientWidth, 210);
    EXPECT_EQ(painter.ToPixels(2100), 210);
    EXPECT_EQ(painter.GetOffsetX(), 0);
    EXPECT_EQ(painter.GetOffsetY(), 0);
    // The height still limits the scale to 0.1, so the page stays 210 pixels wide in the 400
    // available. Half of the remaining 190 is the offset of 95, and position 100 lands at 95 + 10
    // = 105.
    painter.SetClientSize(410, 307);
    EXPECT_EQ(painter.GetOffsetX(), 95);
    EXPECT_EQ(painter.XToPixels(100), 105);
    // 4 units are 0.4 pixels and vanish. The variant below keeps at least one pixel and the sign,
    // so thin things stay visible.
    EXPECT_EQ(painter.ToPixels(4), 0);
    EXPECT_EQ(painter.ToPixelsNonZero(4), 1);
    EXPECT_EQ(painter.ToPixelsNonZero(-4), -1);
    // A client area smaller than the free border must not lead to a negative width; ClientWidth
    // stops at 10.
    painter.SetClientSize(0, 0);
    EXPECT_EQ(painter.ClientWidth, 10);
}

TEST(DesignPainter, HandlesGiveResizeCursorsOnlyWhenShown)
{
    TTestLayout layout(nullptr);
    // Nodes are created under their parent and hang in the layout's tree, so the test keeps plain
    // pointers and deletes nothing itself.
    auto *page = new TPrintPage(new TPrintSection(&layout));
    auto *text = new TFixedText(page);
    TPrintPosition position;
    position.X = 1000;
    position.Y = 1000;
    position.Width = 500;
    position.Height = 200;
    text->Pos->SetPosition(position);

    HandlesPainter painter;
    painter.SetPageSize(2100, 2970);
    painter.SetClientSize(220, 307); // one pixel per 10 tenth-millimetres
    struct Probe {
        QPoint point;
        int handle;
        Qt::CursorShape cursor;
    };
    // At this scale the object covers 100 to 150 by 100 to 120 pixels. The handles count top left
    // 1, top right 2, bottom left 3 and bottom right 4, with 0 for no hit. A handle reaches from 3
    // pixels before its corner up to, but not including, 3 pixels after it: 152 still hits the
    // corner at 150, 153 does not.
    for (const Probe &probe : { Probe { { 100, 100 }, 1, Qt::SizeFDiagCursor },
             Probe { { 152, 98 }, 2, Qt::SizeBDiagCursor },
             Probe { { 97, 121 }, 3, Qt::SizeBDiagCursor },
             Probe { { 150, 120 }, 4, Qt::SizeFDiagCursor },
             Probe { { 153, 100 }, 0, Qt::ArrowCursor }, // right edge of the square is out
             Probe { { 125, 110 }, 0, Qt::ArrowCursor } }) {
        EXPECT_EQ(HitHandle(*text, painter, probe.point), probe.handle) << probe.point.x();
        Qt::CursorShape cursor = Qt::ArrowCursor;
        GetDesignCursor(*text, cursor, painter, probe.point);
        EXPECT_EQ(cursor, probe.cursor) << probe.point.x();
    }
    painter.Handles = false;
    // Starts from a shape that the function does not use for handles, so the check shows that the
    // caller's cursor is left alone rather than reset to an arrow.
    Qt::CursorShape cursor = Qt::IBeamCursor;
    GetDesignCursor(*text, cursor, painter, QPoint(100, 100));
    EXPECT_EQ(cursor, Qt::IBeamCursor);

    // The design drawing paints onto a real canvas.
    QImage canvas(220, 307, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter qpainter(&canvas);
    painter.Canvas = &qpainter;
    text->Text = u"Design"_s;
    text->BackColor->Transparent = false;
    text->BackColor->Color = 0x00FF00; // green
    DrawDesign(*text, painter);
    // The painter has to finish before the image's pixels are read.
    qpainter.end();
    // The first point lies inside the object's 100 to 150 by 100 to 120 pixels and must show its
    // background. The second lies outside and must keep the white of the canvas.
    EXPECT_EQ(canvas.pixelColor(110, 115), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::white));
}

// --- text object ------------------------------------------------------------------------------

class TextObjects : public testing::Test
{
protected:
    // Leaves an open document and a layout with one page holding one text, 1000 wide and 100 high
    // at 100, 100. The tests change this text's properties and then print.
    void SetUp() override
    {
        RegisterRunTestClasses();
        engine.BeginDocument();
        layout.SetEngine(&engine);
        layout.SetDataObject(&provider);
        page = new TPrintPage(new TPrintSection(&layout));
        text = new TFixedText(page);
        TPrintPosition position;
        position.X = 100;
        position.Y = 100;
        position.Width = 1000;
        position.Height = 100;
        text->Pos->SetPosition(position);
        text->Font->Font.SetName(ShippedFontFamily());
        text->Text = u"Abc"_s;
    }

    // A new run into a new document.
    std::vector<const TVPEWideStringTextObject *> Print()
    {
        // Without a new document the texts of earlier runs in the same test would be counted
        // again.
        engine.BeginDocument();
        // The assignment destroys the provider of the previous run. The layout must not point to
        // it at this moment, which the last SetDataObject call of the previous run ensures.
        runProvider = std::make_unique<TTestProvider>();
        layout.SetDataObject(runProvider.get());
        layout.Print();
        // Puts the layout back on the provider that lives as long as the fixture, so that
        // replacing runProvider in the next run leaves no dangling pointer.
        layout.SetDataObject(&provider);
        return Texts(engine);
    }

    TQKVPEngine engine;
    TTestProvider provider;
    std::unique_ptr<TTestProvider> runProvider;
    // Declared after the engine and the providers it points to, so it is destroyed before them.
    // Keep this order.
    TTestLayout layout { nullptr };
    TPrintPage *page = nullptr;
    TFixedText *text = nullptr;
};

TEST_F(TextObjects, BottomRightAt180Degrees_MirrorsTheLineAlignment)
{
    // The alignment codes used in these tests count row by row in threes: 0 is top left, 1 centred
    // in the top row, 2 top right, 4 the middle and 8 bottom right.
    text->Align->SetAlign(8);
    // The rotation value counts quarter turns, so 2 is a half turn. The engine receives it in
    // tenths of a degree, as 1800.
    text->Option->SetFlagValue(2);
    const auto texts = Print();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->HAlign, 1);
    EXPECT_EQ(texts[0]->VAlign, 1);
    EXPECT_EQ(texts[0]->LineAlignment, 0);
    EXPECT_EQ(texts[0]->Angle, 1800);
    // The angle must be back at 0 after the object, or whatever is drawn next would come out
    // rotated too.
    EXPECT_EQ(engine.TextAngle, 0);
    EXPECT_EQ(text->GetRotationOption(), u"[ROT 1800]"_s);
}

TEST_F(TextObjects, MarginsNarrowTheTextButTheFrameDoesNot)
{
    text->Frame->Frame.SetKind(fkContour);
    text->Frame->Frame.SetLineWidth(10);
    auto texts = Print();
    ASSERT_EQ(texts.size(), 1u);
    // Here the text object's Width and Height are sizes, so this uses QRect's form with x, y,
    // width and height, unlike BoxRect. The frame of 10 takes nothing from the text's area.
    EXPECT_EQ(QRect(texts[0]->Left, texts[0]->Top, texts[0]->Width, texts[0]->Height),
        QRect(100, 100, 1000, 100));
    EXPECT_EQ(Boxes(engine).size(), 4u); // the four sides, no background

    // The margins are left, top, right and bottom: the text moves to 100 + 10 and 100 + 20, and
    // keeps 1000 - 10 - 30 = 960 by 100 - 20 - 40 = 40.
    text->Align->SetMargins(10, 20, 30, 40);
    texts = Print();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(QRect(texts[0]->Left, texts[0]->Top, texts[0]->Width, texts[0]->Height),
        QRect(110, 120, 960, 40));
}

TEST_F(TextObjects, FillCharactersStartTwoStepsAfterTheTextAndEndAtTheRightEdge)
{
    text->FillChar->SetActive(true);
    text->FillChar->SetSpace(15);
    const auto texts = Print();
    // The text's width depends on the font, so it is measured with the same engine and the
    // expected positions are worked out from it.
    const int w = engine
                      .MeasureTextWithPictures(
                          u"Abc"_s, text->Font->Font.Font(), 1.0, 1000, true, 0, 0, 0, 0)
                      .width();
    ASSERT_GT(w, 0);
    // The fill points lie on a grid counted from the page's edge, not from the object, so that the
    // dots of different lines stand below each other. With a width of 62, for example, e is 60 +
    // 90 = 150 and the first point is 180.
    const int e = (w / 15) * 15 + 90; // 100 rounded down to the grid of 15
    const int first = e + 30;
    // Counts the grid points from the first up to the object's right edge at 100 + 1000. In the
    // same example 920 / 15 + 1 gives 62 points, the last at 1095.
    const int count = (1100 - first) / 15 + 1;
    ASSERT_EQ(int(texts.size()), 1 + count);
    EXPECT_EQ(texts[1]->Text, u"."_s);
    // A fill character's box is two steps wide and centred on its point, so it begins one step
    // before it.
    EXPECT_EQ(texts[1]->Left, first - 15);
    EXPECT_EQ(texts[1]->Width, 30);
    EXPECT_EQ(texts[1]->HAlign, 2);
    EXPECT_EQ(texts[1]->LineAlignment, 2);
    EXPECT_EQ(texts.back()->Left, first + (count - 1) * 15 - 15);
}

TEST_F(TextObjects, FillCharactersLeftOutWithoutSpacingCentredOrRotated)
{
    text->FillChar->SetActive(true);
    struct Case {
        const char *name;
        double space;
        quint8 align;
        quint8 rotation;
    };
    // Each row sets all three properties, so nothing carries over from the row before. A spacing
    // of 0.4 is above zero but still counts as none.
    for (const Case &row : { Case { "spacing0", 0, 0, 0 }, Case { "spacing0.4", 0.4, 0, 0 },
             Case { "centred", 15, 1, 0 }, Case { "rotated", 15, 0, 1 } }) {
        text->FillChar->SetSpace(row.space);
        text->Align->SetAlign(row.align);
        text->Option->SetFlagValue(row.rotation);
        EXPECT_EQ(Print().size(), 1u) << row.name;
    }
    // Right-aligned text fills from the left edge up to the text.
    text->FillChar->SetSpace(15);
    text->Align->SetAlign(2);
    // The last row left the text rotated, which would suppress the fill characters here as well.
    text->Option->SetFlagValue(0);
    const auto texts = Print();
    ASSERT_GT(texts.size(), 2u);
    EXPECT_EQ(texts[1]->Left, 105 - 15); // 100 lies off the grid: 105 is the first point
}

TEST_F(TextObjects, TextHeightGrowsWithWrappedLinesAndMargins)
{
    const double one = text->GetTextHeight();
    ASSERT_GT(one, 0);
    text->Text = u"Abc\r\nDef\r\nGhi"_s;
    // The limit is 2.5 rather than 3 so that the test does not depend on how the font spaces its
    // lines.
    EXPECT_GT(text->GetTextHeight(), 2.5 * one);
    text->Text = u"Abc"_s;
    text->Align->SetMargins(0, 20, 0, 30);
    // The top and bottom margins are added exactly as given: 20 + 30 = 50.
    EXPECT_EQ(text->GetTextHeight(), one + 50);
}

// --- drawings from real files -------------------------------------------------------------------

class Drawings : public TextObjects
{
protected:
    void SetUp() override
    {
        // Must run first, because it creates the page that the drawing is placed on. The fixture's
        // text therefore stands on every page printed here.
        TextObjects::SetUp();
        folder = zubtest::NewFolder();
        drawing = new TPrintStaticDrawingObject(page);
        TPrintPosition position;
        position.X = 100;
        position.Y = 300;
        position.Width = 1000;
        // The area is twice as high as wide, so a picture of 400 x 200 fills it exactly once
        // turned by a quarter, enlarged five times.
        position.Height = 2000;
        drawing->Pos->SetPosition(position);
        drawing->Turn->Value = true;
    }

    // A landscape picture with a red corner at the top left.
    QString WritePicture(const QString &name, int saveCode)
    {
        QImage image(400, 200, QImage::Format_RGB888);
        image.fill(Qt::white);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image.setPixelColor(x, y, Qt::red);
        const QString file = folder + u'/' + name;
        // Code 0 saves through Qt as JPEG. Other codes go to PictureEngine as its save format; the
        // callers here pass 40 for .tif and 2 for .bmp, and the code has to match the extension in
        // the name.
        if (saveCode == 0) {
            image.save(file, "JPG");
        } else {
            PictureEngine view;
            view.SetImage(image);
            view.SetSaveFormat(saveCode);
            view.SaveToFile(file);
        }
        return file;
    }

    // Saves the engine's current document and returns the text of its first page, so call it after
    // the layout has printed. The checks are EXPECT because GoogleTest's ASSERT macros cannot be
    // used in a function that returns a value.
    QString PdfText()
    {
        const QString file = folder + u"/out.pdf"_s;
        EXPECT_TRUE(SaveAsPdf(engine, file, u"test"_s));
        QPdfDocument document;
        EXPECT_EQ(document.load(file), QPdfDocument::Error::None);
        return document.getAllText(0).text();
    }

    QString folder;
    TPrintStaticDrawingObject *drawing = nullptr;
};

// A landscape drawing in a portrait area is turned a quarter clockwise when
// drawn: on the page, in the preview and in the PDF file its red top-left
// corner lands at the top right of the area the turned drawing fills. The
// file keeps its pixels (TIFF from its own place, the others as copies or
// the SVG drawing itself, printed as vectors).
struct TurnedDrawingCase {
    const char *name;
    // The extension decides how WriteSource creates the file and which checks apply to the result.
    const char *file;
};

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test, and TestWithParam would bring in that base a second time.
class TurnedDrawings : public Drawings, public ::testing::WithParamInterface<TurnedDrawingCase>
{
protected:
    QString WriteSource(const QString &name)
    {
        const QString file = folder + u'/' + name;
        if (name.endsWith(u".svg"_s)) {
            QFile svg(file);
            EXPECT_TRUE(svg.open(QIODevice::WriteOnly));
            svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">)"
                      R"(<rect x="0" y="0" width="400" height="200" fill="white"/>)"
                      R"(<rect x="0" y="0" width="20" height="20" fill="red"/></svg>)");
            // Leaving the function destroys the QFile, which writes out its buffer and closes it
            // before the caller prints the drawing.
            return file;
        }
        if (name.endsWith(u".png"_s)) {
            // a transparent PNG: the red corner on a see-through field
            QImage image(400, 200, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    image.setPixelColor(x, y, Qt::red);
            // One opaque pixel in the far corner. Turned clockwise it lands at the bottom left,
            // about 5 units wide, and so stays clear of the point probed at 150, 2250.
            image.setPixelColor(399, 199, Qt::black);
            EXPECT_TRUE(image.save(file, "png"));
            return file;
        }
        return WritePicture(name, 40);
    }
};

TEST_P(TurnedDrawings, LandscapeInAPortraitArea_LandsTurnedClockwise)
{
    const QString source = WriteSource(QString::fromLatin1(GetParam().file));
    drawing->FileName->FileName = source;
    layout.Print();
    const TVPEPictureObject *picture = FirstPicture(engine);
    ASSERT_NE(picture, nullptr);
    // The turn is recorded with the picture object and applied when the page is drawn; the pixels
    // in the file stay as they are.
    EXPECT_EQ(picture->Turn, 90);
    // the turned drawing fits the inner area with its aspect kept
    EXPECT_EQ(QRect(picture->Left, picture->Top, picture->Width, picture->Height),
        QRect(100, 300, 1000, 2000));
    if (source.endsWith(u".tif"_s)) {
        EXPECT_EQ(picture->FileName, source);
    }
    if (!source.endsWith(u".svg"_s)) {
        PictureEngine file;
        ASSERT_TRUE(file.LoadFromFile(picture->FileName));
        EXPECT_EQ(QSize(file.GetImageWidth(), file.GetImageHeight()), QSize(400, 200));
    }

    // the red square is 100 x 100 at the area's top right, nowhere else
    const auto expectTurned = [](const QImage &page, double unit, const char *where) {
        // Takes positions in page units of a tenth of a millimetre. unit is the number of image
        // pixels for one of them, so the same checks serve images of different resolution.
        const auto at = [&](int x, int y) { return page.pixelColor(int(x * unit), int(y * unit)); };
        const QColor corner = at(1050, 350);
        EXPECT_GT(corner.red(), 200) << where;
        EXPECT_LT(corner.green(), 60) << where;
        // The other three corners must be white, which has much green where red has little. A
        // picture left unturned would show red at 150, 350 and one turned the wrong way at 150,
        // 2250. The loose limits allow for smoothing at the edges.
        for (const QPoint &other : { QPoint(150, 350), QPoint(1050, 2250), QPoint(150, 2250) })
            EXPECT_GT(at(other.x(), other.y()).green(), 200) << where << " " << other.x() << ","
                                                             << other.y();
    };
    for (const bool preview : { false, true }) {
        // At 254 dots per inch one pixel is a tenth of a millimetre, so the page of 2100 x 2970
        // units maps one to one onto the image.
        TQKPrinterCanvas device(254, 254, preview);
        QImage page(2100, 2970, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        engine.DrawPage(device, 0, painter);
        painter.end();
        expectTurned(page, 1.0, preview ? "preview" : "printer");
    }
    const QString pdf = folder + u"/turned.pdf"_s;
    ASSERT_TRUE(SaveAsPdf(engine, pdf, u"test"_s));
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    const QSizeF points = document.pagePointSize(0);
    // Page sizes are given in points of 1/72 inch, so the factor 2 renders at 144 dots per inch.
    const QImage rendered = document.render(0, (points * 2).toSize());
    ASSERT_FALSE(rendered.isNull());
    // the rendering leaves the paper see-through: on white
    QImage paper(rendered.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is complete before it is
    // checked.
    QPainter(&paper).drawImage(0, 0, rendered);
    expectTurned(paper, rendered.width() / 2100.0, "pdf");
}

INSTANTIATE_TEST_SUITE_P(Drawings, TurnedDrawings,
    ::testing::Values(TurnedDrawingCase { "Tiff", "wide.tif" },
        TurnedDrawingCase { "TransparentPng", "wide.png" },
        TurnedDrawingCase { "Svg", "wide.svg" }),
    [](const ::testing::TestParamInfo<TurnedDrawingCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(Drawings, JpegNeedingNoTurn_IsACopyOfTheSource)
{
    const QString source = WritePicture(u"photo.jpg"_s, 0);
    drawing->FileName->FileName = source;
    drawing->Turn->Value = false;
    // With turning and scaling both off, the landscape picture keeps its direction and size
    // although the area is upright and larger.
    drawing->Scale->Value = false;
    layout.Print();
    const TVPEPictureObject *picture = FirstPicture(engine);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->FileName, source);
    QFile a(source);
    QFile b(picture->FileName);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Equal bytes show that the JPEG was copied and not compressed a second time.
    EXPECT_EQ(a.readAll(), b.readAll());
    // Unscaled: one pixel per tenth-millimetre at the top left.
    EXPECT_EQ(QRect(picture->Left, picture->Top, picture->Width, picture->Height),
        QRect(100, 300, 400, 200));
    // The extent comes from the file's resolution, 400 / 96 x 254 = 1058.3, and not from the 400
    // units at which the picture was placed above.
    EXPECT_EQ(drawing->GetDrawingExtent(source), 1058); // 400 px at 96 dpi
}

TEST_F(Drawings, MissingFilePrintsThatItWasNotFound)
{
    const QString source = folder + u"/gone.tif"_s;
    drawing->FileName->FileName = source;
    layout.Print();
    EXPECT_EQ(FirstPicture(engine), nullptr);
    // The message can wrap over several lines in the PDF file; simplified() turns the line breaks
    // into single spaces so that phrases can be found.
    const QString text = PdfText().simplified();
    EXPECT_TRUE(text.contains(u"Zeichnung"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"nicht gefunden!"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"gone.tif"_s)) << text.toStdString();
}

TEST_F(Drawings, EmptyFileNamePrintsNothing)
{
    drawing->PreparePage();
    // The qualified name calls the base class's Print directly, without virtual dispatch, to check
    // its return value for an empty name.
    EXPECT_FALSE(drawing->TPrintDrawingObject::Print());
    layout.Print();
    EXPECT_EQ(FirstPicture(engine), nullptr);
    // The fixture's own text may be there, but an empty name must not produce a message such as
    // the one for a missing file.
    for (const TVPEWideStringTextObject *written : Texts(engine))
        EXPECT_EQ(written->Text, u"Abc"_s);
}

TEST_F(Drawings, SvgPrintsAsVectorsFromTheDrawingItself)
{
    const QString source = folder + u"/plan.svg"_s;
    QFile svg(source);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="600">)"
              R"(<rect x="0" y="0" width="300" height="600" fill="blue"/>)"
              R"(<circle cx="150" cy="300" r="100" fill="yellow"/></svg>)");
    // Closing writes out the buffer; otherwise the layout could read an incomplete file.
    svg.close();
    drawing->FileName->FileName = source;
    layout.Print();
    const TVPEPictureObject *picture = FirstPicture(engine);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->FileName, source);
    // Turning is switched on in the fixture, but this drawing is already upright like its area, so
    // no turn is applied.
    EXPECT_EQ(picture->Turn, 0);
    // placed as its rendering of 2000 x 4000 pixels would be: fitted
    EXPECT_EQ(QRect(picture->Left, picture->Top, picture->Width, picture->Height),
        QRect(100, 300, 1000, 2000));
    EXPECT_EQ(drawing->GetDrawingExtent(source), 0);
    // the PDF file holds the drawing's shapes, no picture of it
    const QString pdf = folder + u"/vector.pdf"_s;
    ASSERT_TRUE(SaveAsPdf(engine, pdf, u"test"_s));
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // An embedded picture would leave this entry in the file's bytes.
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << bytes.size() << " bytes";
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    // One pixel per millimetre on A4. The circle's centre at 150, 300 of 300 x 600 falls on 100 +
    // 500 = 600 and 300 + 1000 = 1300 tenths, which is pixel 60, 130.
    const QImage page = document.render(0, QSize(210, 297));
    EXPECT_EQ(page.pixelColor(20, 40).rgb(), QColor(Qt::blue).rgb()); // the blue field
    EXPECT_EQ(page.pixelColor(60, 130).rgb(), QColor(Qt::yellow).rgb()); // the circle
}

TEST_F(Drawings, UnreadableSvgPrintsThatItCannotBePrinted)
{
    const QString source = folder + u"/broken.svg"_s;
    QFile svg(source);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    // The tag is not closed, so the file exists but cannot be parsed as SVG. This must give a
    // different message from a missing file.
    svg.write("<svg nothing");
    svg.close();
    drawing->FileName->FileName = source;
    layout.Print();
    EXPECT_EQ(FirstPicture(engine), nullptr);
    EXPECT_TRUE(PdfText().contains(u"kann nicht gedruckt werden!"_s));
}

TEST_F(Drawings, ThreeDDrawingPrintsThatItCannotBePrinted)
{
    const QString source = folder + u"/model.jt"_s;
    QFile jt(source);
    ASSERT_TRUE(jt.open(QIODevice::WriteOnly));
    jt.write("Version 8.1 JT");
    jt.close();
    drawing->FileName->FileName = source;
    layout.Print();
    EXPECT_EQ(FirstPicture(engine), nullptr);
    const QString text = PdfText().simplified();
    EXPECT_TRUE(text.contains(u"kann nicht gedruckt werden!"_s)) << text.toStdString();
}

TEST_F(Drawings, CgmDrawingPrintsAsThePictureOfTheRasterEngine)
{
    const QString source = folder + u"/sheet.cgm"_s;
    QFile cgm(source);
    ASSERT_TRUE(cgm.open(QIODevice::WriteOnly));
    // A metafile in the clear text encoding, small enough to write inline: one filled rectangle in
    // a field of 400 x 200.
    cgm.write("BEGMF 'x'; BEGPIC 'p'; SCALEMODE metric 0.254; VDCEXT (0,0) (400,200);"
              "BEGPICBODY; INTSTYLE solid; RECT (10,10) (390,190); ENDPIC; ENDMF;");
    cgm.close();
    drawing->FileName->FileName = source;
    layout.Print();
    const TVPEPictureObject *picture = FirstPicture(engine);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(PdfText().contains(u"kann nicht gedruckt werden!"_s));
    EXPECT_GT(drawing->GetDrawingExtent(source), 0);
}

TEST_F(Drawings, CropAndFitOfAPicture)
{
    const QString source = WritePicture(u"crop.bmp"_s, 2);
    QString file = source;
    QSize size;
    int turn = 0;
    TPrintCropSettings crop;
    crop.Active = true;
    // size, file and turn are passed in as variables and read back afterwards: file then names the
    // prepared picture instead of the source.
    GetPrintGear().PrepareDrawing(&provider, false, size, crop, QSizeF(100, 100), file, turn);
    // 0, 0, 100, 100 of 400 x 200 is (0, 0, 399, 199): the whole picture.
    EXPECT_EQ(size, QSize(400, 200));
    EXPECT_TRUE(file.endsWith(u".bmp"_s));
    EXPECT_NE(file, source);
    // The crop borders are percentages, so 50 to 100 of 400 pixels leaves the right half, 200
    // wide.
    crop.Left = 50;
    // The previous call replaced the name, so it is set back to crop the source and not the
    // earlier result.
    file = source;
    GetPrintGear().PrepareDrawing(&provider, false, size, crop, QSizeF(100, 100), file, turn);
    EXPECT_EQ(size, QSize(200, 200));

    drawing->Align->SetAlign(4); // centred
    const TPrintRect placed = drawing->PlacePicture(MakePrintRect(0, 0, 1000, 1000), size);
    EXPECT_EQ(placed, MakePrintRect(0, 0, 1000, 1000)); // enlarged until a side touches
    drawing->Scale->Value = false;
    const TPrintRect kept = drawing->PlacePicture(MakePrintRect(0, 0, 1000, 1000), size);
    // Without scaling the 200 x 200 picture keeps its size and is centred: (1000 - 200) / 2 = 400.
    EXPECT_EQ(kept, MakePrintRect(400, 400, 600, 600));
    const TPrintRect wide = drawing->PlacePicture(MakePrintRect(0, 0, 100, 1000), size);
    // Reducing still applies when scaling is off: the width of 100 shrinks the picture to 100 x
    // 100, centred at (1000 - 100) / 2 = 450.
    EXPECT_EQ(wide, MakePrintRect(0, 450, 100, 550)); // too large: fitted into the column
}

TEST_F(Drawings, AutomaticHeightIsLimitedByTheSpaceLeft)
{
    drawing->FileName->FileName = WritePicture(u"tall.bmp"_s, 2);
    drawing->Turn->Value = false;
    TPrintPosition position = drawing->Pos->Position;
    position.Y = 2470; // 500 left on the page
    position.AutoHeight = true;
    position.HeightMin = 0;
    // This limit alone would allow more than the room left below the drawing's top, 2970 - 2470.
    position.HeightMax = 2000;
    drawing->Pos->SetPosition(position);
    layout.Print();
    EXPECT_LE(drawing->RuntimePos.Height, 500);
    EXPECT_EQ(drawing->RuntimePos.Height, 500);
}

TEST(LayoutObjectClasses, FixedGraphicAndPrinterSetupAreRegistered)
{
    // The lookup below needs the classes to be registered first.
    registerPrintClasses();
    for (const QString &name : { u"TPrintStaticDrawingObject"_s, u"TPrintDevSetup"_s }) {
        const TPrintRegisteredClass *entry = FindPrintClass(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_EQ(entry->Flag, 1);
    }
    TPrintDevSetup setup(nullptr);
    setup.Setup->Name = u"Laser"_s;
    EXPECT_EQ(setup.GetSetupName(), u"Laser"_s);
    // The setup's name is kept in Setup, and the node's own name property is hidden.
    EXPECT_FALSE(setup.NameProperty()->Visible);
    EXPECT_TRUE(setup.DisplayName().endsWith(u" Laser"_s));

    // The layout's pages choose among the setups of its devices.
    TTestLayout layout(nullptr);
    // The names are gathered through the tree, so the setup has to hang below a device in the
    // layout's device list to be found.
    auto *device = new TPrintPaperDevice(new TPrintDeviceList(&layout));
    (new TPrintDevSetup(device))->Setup->Name = u"Laser"_s;
    QStringList names;
    layout.GetDeviceSetupNames(names);
    EXPECT_EQ(names, QStringList { u"Laser"_s });
}

} // namespace
