/*
 * Drives the print engine the way a report would and reads back the stored pages, objects and
 * bookmarks. Objects go onto the page that CurrentPage names and take the font, pen and brush
 * state set before the call, so the order of assignments and writes matters. Later tests pass
 * objects through their tab-separated text form and through the spool that holds pages not in use.
 * The helpers turn pages and formats into values that can be compared and printed. Positions and
 * sizes are in tenth-millimetres.
 */
#include "print/zub_vp_engine.h"

#include "foundation/core/zub_exception.h"
#include "print/zub_output_device.h"
#include "print_test_fonts.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace
{

struct PageFormat {
    int paper;
    int orientation;
    int width;
    int height;
    bool operator==(const PageFormat &) const = default;
};

void PrintTo(const PageFormat &f, std::ostream *os)
{
    *os << f.paper << "/" << f.orientation << " " << f.width << "x" << f.height;
}

PageFormat FormatOf(const TQKVPEngine &engine, int pageNo)
{
    // Zeroed first, because a failed lookup only records a failure and the function still returns
    // f for comparison.
    PageFormat f {};
    EXPECT_TRUE(engine.GetPageFormat(pageNo, f.paper, f.orientation, f.width, f.height));
    return f;
}

// Gives the object written last to the current page. The page must hold at least one object,
// otherwise the index becomes -1, and the cast throws std::bad_cast when that object is not a
// text. The reference points into the page, so read it before the document changes.
const TVPEWideStringTextObject &LastText(const TQKVPEngine &engine)
{
    const TVPEPage *page = engine.Pages().Item(engine.CurrentPage - 1);
    return dynamic_cast<const TVPEWideStringTextObject &>(*page->Item(page->Count() - 1));
}

} // namespace

TEST(VPEngine, PageFormatFollowsPaperAndOrientation)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { -1, 1, 2100, 2970 }));

    engine.SetPaper(8);
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { 8, 1, 2970, 4200 }));
    engine.SetOrientation(2);
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { 8, 2, 4200, 2970 }));
    // Setting the same orientation again must not swap the sides a second time.
    engine.SetOrientation(2);
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { 8, 2, 4200, 2970 }));

    // unknown and user-defined codes keep the size and set portrait unturned
    engine.SetPaper(-1);
    // The turned size 4200 x 2970 stays, yet the orientation goes back to 1, so a page with
    // orientation 1 can be wider than high.
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { -1, 1, 4200, 2970 }));
    engine.SetPaper(256);
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { 256, 1, 4200, 2970 }));

    // a change after NewPage leaves the earlier page alone
    engine.SetPaper(9);
    engine.NewPage();
    EXPECT_EQ(engine.CurrentPage, 2);
    EXPECT_EQ(FormatOf(engine, 2), (PageFormat { 9, 1, 2100, 2970 }));
    engine.SetOrientation(2);
    EXPECT_EQ(FormatOf(engine, 2), (PageFormat { 9, 2, 2970, 2100 }));
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { 9, 1, 2100, 2970 }));
    engine.SetPageFormat(1, 256, 1, 1000, 1500);
    EXPECT_EQ(FormatOf(engine, 1), (PageFormat { 256, 1, 1000, 1500 }));

    // what a device shows: the table's size turned for landscape, the own
    // size for a paper of the user's own, the default paper for none
    TQKPrinterCanvas device(300, 300);
    engine.ConnectDevice(device);
    // GetPageSize counts pages from 0, so index 1 is the landscape second page. The second
    // argument is the default paper, used only when the page has no paper: the first page with
    // code 256 answers with its own 1000 x 1500 although 9 is passed.
    EXPECT_EQ(device.GetPageSize(1, 9), QSize(2970, 2100));
    EXPECT_EQ(device.GetPageSize(0, 9), QSize(1000, 1500));
    // With code -1 the stored 10 x 10 is ignored and the default paper decides. Code 256 brings no
    // size of its own and ends at 2100 x 2970, code 1 gives 2159 x 2794.
    engine.SetPageFormat(1, -1, 1, 10, 10);
    EXPECT_EQ(device.GetPageSize(0, 256), QSize(2100, 2970));
    EXPECT_EQ(device.GetPageSize(0, 1), QSize(2159, 2794));
}

TEST(VPEngine, WriteTextStoresStateAndEdges)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    // An edge of -1 stands for a position 100 outside the page. On 2100 x 2970 the text runs from
    // -100 to 2200 and from -100 to 3070, which gives the width 2300 and the height 3170.
    engine.WriteText(-1, -1, -1, -1, u"a#b"_s, 2, 1, true, 1.5);
    const TVPEWideStringTextObject &text = LastText(engine);
    EXPECT_EQ(text.Left, -100);
    EXPECT_EQ(text.Top, -100);
    EXPECT_EQ(text.Width, 2300);
    EXPECT_EQ(text.Height, 3170);
    // WriteText doubles the # sign, because a single one encloses picture names in texts with
    // pictures.
    EXPECT_EQ(text.Text, u"a##b"_s);
    EXPECT_EQ(text.FontName, u"ARIAL"_s);
    EXPECT_EQ(text.HAlign, 2);
    EXPECT_EQ(text.VAlign, 1);
    EXPECT_TRUE(text.WordWrap);
    EXPECT_DOUBLE_EQ(text.LineSpacing, 1.5);

    engine.LineAlignment = 3;
    engine.FontColor = QColor(0x12, 0x34, 0x56);
    engine.FontBold = true;
    engine.TextAngle = 900;
    engine.CharPitch = 25;
    engine.WriteTextWithPictures(10, 20, 110, 220, u"#pic#"_s, 0, 0, false, 1);
    const TVPEWideStringTextObject &second = LastText(engine);
    EXPECT_EQ(second.LineAlignment, 0);
    // Colours are stored with red in the lowest byte: red 0x12, green 0x34 and blue 0x56 become
    // 0x563412.
    EXPECT_EQ(second.Color, 0x563412);
    EXPECT_TRUE(second.Bold);
    EXPECT_EQ(second.Angle, 900);
    EXPECT_EQ(second.Pitch, 25);
    EXPECT_EQ(second.Width, 100);
    EXPECT_EQ(second.Height, 200);
    engine.LineAlignment = 2;
    engine.WriteText(0, 0, 1, 1, u"x"_s, 0, 0, false, 1);
    EXPECT_EQ(LastText(engine).LineAlignment, 2);
}

TEST(VPEngine, WritingWithoutDocumentRaises)
{
    TQKVPEngine engine;
    EXPECT_THROW(engine.WriteLine(0, 0, 1, 1), QKException);
    engine.BeginDocument();
    engine.Clear();
    EXPECT_FALSE(engine.HasPages());
    EXPECT_THROW(engine.WriteBox(0, 0, 1, 1), QKException);
}

TEST(VPEngine, PageOperations)
{
    TQKVPEngine engine;
    // Builds five pages with one line whose coordinates equal the page number, so a page is
    // recognised after moving. BeginDocument drops the earlier pages and already supplies the
    // first, which is why NewPage starts with the second.
    const auto fiveMarkedPages = [&] {
        engine.BeginDocument();
        for (int i = 1; i <= 5; ++i) {
            if (i > 1)
                engine.NewPage();
            engine.WriteLine(i, i, i, i);
        }
    };
    const auto order = [&] {
        QString marks;
        for (int i = 0; i < engine.PageCount(); ++i) {
            const auto *line = dynamic_cast<const TVPELineObject *>(engine.Pages().Item(i)->Item(0));
            marks += QString::number(line->X1);
        }
        return marks;
    };
    fiveMarkedPages();
    EXPECT_EQ(order(), u"12345"_s);
    engine.DeletePages(3, 1);
    EXPECT_EQ(order(), u"12345"_s);
    // DeletePages takes indexes from 0 with the end included: 1 to 2 removes the second and third
    // page. An end beyond the last page, like the 99 below, stops at the last one.
    engine.DeletePages(1, 2);
    EXPECT_EQ(order(), u"145"_s);
    engine.DeletePages(0, 99);
    EXPECT_EQ(engine.PageCount(), 0);

    fiveMarkedPages();
    engine.MovePage(0, 3);
    EXPECT_EQ(order(), u"23415"_s);
    // ExchangePages counts from 1, unlike MovePage: the first and the fifth page of 23415 change
    // places.
    engine.ExchangePages(1, 5);
    EXPECT_EQ(order(), u"53412"_s);

    engine.OffsetPage(1, 10, 20);
    const auto *line = dynamic_cast<const TVPELineObject *>(engine.Pages().Item(0)->Item(0));
    EXPECT_EQ(line->X2, 15);
    EXPECT_EQ(line->Y1, 25);

    struct Marker : TVPEPageAttachment {
        explicit Marker(int &alive)
            : m_alive(alive)
        {
            ++m_alive;
        }
        ~Marker() override { --m_alive; }
        int &m_alive;
    };
    // Declared after the engine and therefore gone before it: the engine must have released the
    // markers by the end of the test, which the last BeginDocument does.
    int alive = 0;
    engine.SetPageAtEndObject(2, std::make_unique<Marker>(alive));
    EXPECT_NE(engine.GetPageAtEndObject(2), nullptr);
    engine.SetPageAtEndObject(2, std::make_unique<Marker>(alive));
    EXPECT_EQ(alive, 1);
    engine.BeginDocument();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine.PageCount(), 1);
}

TEST(VPEngine, NamedGraphicsReplaceByNameAndScaleWithTheFont)
{
    TQKVPEngine engine;
    QImage red(4, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(3, 3, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    engine.AddNamedGraphic(u"Pic"_s, red, 10, 20);
    engine.AddNamedGraphic(u"Pic"_s, blue, 5, 6);
    EXPECT_TRUE(engine.HasNamedGraphic(u"Pic"_s));
    EXPECT_FALSE(engine.HasNamedGraphic(u"pic"_s));
    QImage bitmap;
    int a = -1;
    int b = -1;
    engine.GetNamedGraphic(u"Pic"_s, bitmap, a, b);
    EXPECT_EQ(bitmap.size(), QSize(3, 3));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    // Filled beforehand to show what an unknown name does: both numbers become 0, the bitmap is
    // left as it was.
    bitmap = red;
    engine.GetNamedGraphic(u"none"_s, bitmap, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(bitmap.size(), red.size());

    // 10 tenths of the character height high and 20 wide: a picture twice as
    // wide as the font is high, measured in tenth-millimetres
    const QString family = printtest::ShippedFontFamily();
    QFont font(family);
    font.setPointSizeF(10);
    engine.AddNamedGraphic(u"Wide"_s, red, 10, 20);
    const QRect bounds
        = engine.MeasureTextWithPictures(u"#Wide#"_s, font, 1, 2000, false, 0, 0, 0, 0);
    // 10 points are 10/72 inch, about 35.3 tenth-millimetres, so a picture of twice that width
    // comes close to the expected 72.
    EXPECT_EQ(bounds.width(), 72);
    EXPECT_GT(engine.MeasureText(u"#Wide#"_s, font, 1, 2000, false, 0, 0, 0, 0).width(), 72);
    // a wrapped text grows downwards, turned by 900 it swaps its sides
    const QRect wide = engine.MeasureText(u"one two three four"_s, font, 1, 2000, true, 0, 0, 0, 0);
    const QRect narrow = engine.MeasureText(u"one two three four"_s, font, 1, 150, true, 0, 0, 0, 0);
    EXPECT_GT(narrow.height(), wide.height());
    EXPECT_LE(narrow.width(), 150);
    // Angles are in tenths of a degree, so 900 is a quarter turn; the tolerance of 1 allows for
    // rounding.
    const QRect turned = engine.MeasureText(u"one two three four"_s, font, 1, 2000, false, 0, 0, 0, 900);
    EXPECT_NEAR(turned.width(), wide.height(), 1);
    EXPECT_NEAR(turned.height(), wide.width(), 1);
}

TEST(VPEObjects, TextFormRoundTrips)
{
    const QString folder = zubtest::NewFolder();
    TVPEWideStringTextObject text;
    text.Text = u"first\r\nsecond"_s;
    text.FontName = u"DejaVu Sans"_s;
    text.FontSize = 12;
    text.Left = -5;
    text.Top = 6;
    text.Width = 700;
    text.Height = 80;
    text.LineAlignment = 2;
    text.Color = 0x10203;
    text.Bold = 1;
    text.Italic = 1;
    text.Angle = 2700;
    text.WordWrap = 1;
    text.LineSpacing = 1.25;
    QString line;
    text.SaveToText(folder, line);
    // One object takes one line of text, so a line break inside it must be replaced by a marker.
    EXPECT_FALSE(line.contains(u"\r\n"_s));
    EXPECT_TRUE(line.contains(u"first|$§$|second"_s));
    EXPECT_EQ(line.split(u'\t').size(), 19);
    EXPECT_EQ(line.split(u'\t').at(11), u"-1"_s);
    TVPEWideStringTextObject back;
    back.LoadFromText(folder, line);
    QString again;
    back.SaveToText(folder, again);
    EXPECT_EQ(again, line);
    EXPECT_EQ(back.Text, text.Text);

    // booleans read from any number or the words
    back.LoadFromText(folder, u"t\tf\t1\t0\t0\t0\t0\t0\t0\t0\t0\ttrue\t7\tfalse\t0\t0\t0\t0\t1"_s);
    EXPECT_TRUE(back.Bold);
    EXPECT_TRUE(back.Underline);
    EXPECT_FALSE(back.Italic);

    // a picture's file is copied into the folder under a new name
    const QString source = zubtest::NewFolder() + u"/drawing.png"_s;
    QImage(2, 2, QImage::Format_RGB32).save(source);
    TVPEPictureObject picture;
    picture.FileName = source;
    picture.Left = 1;
    picture.Width = 3;
    picture.SaveToText(folder + u"/"_s, line);
    const QString stored = line.section(u'\t', 0, 0);
    EXPECT_TRUE(QRegularExpression(u"^\\d{12}\\.png$"_s).match(stored).hasMatch()) << line.toStdString();
    EXPECT_TRUE(QFile::exists(folder + u'/' + stored));
    TVPEPictureObject loaded;
    loaded.LoadFromText(folder, line);
    EXPECT_EQ(loaded.FileName, folder + u'/' + stored);
    EXPECT_EQ(loaded.Width, 3);
    // the text form has no turn: a turned picture is stored turned
    QImage wide(4, 2, QImage::Format_RGB32);
    wide.fill(Qt::white);
    wide.setPixelColor(0, 0, Qt::red);
    wide.save(source);
    picture.Turn = 90;
    picture.SaveToText(folder + u"/"_s, line);
    loaded.LoadFromText(folder, line);
    // The turn is already in the stored pixels; keeping 90 here as well would turn the picture
    // twice.
    EXPECT_EQ(loaded.Turn, 0);
    const QImage turned(loaded.FileName);
    ASSERT_EQ(turned.size(), QSize(2, 4));
    EXPECT_EQ(turned.pixelColor(1, 0), QColor(Qt::red)); // top left went to the top right
    // a transparent one keeps its see-through pixels
    QImage clear(4, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixelColor(0, 0, Qt::red);
    clear.save(source);
    picture.SaveToText(folder + u"/"_s, line);
    loaded.LoadFromText(folder, line);
    const QImage turnedClear(loaded.FileName);
    ASSERT_EQ(turnedClear.size(), QSize(2, 4));
    EXPECT_EQ(turnedClear.pixelColor(1, 0), QColor(Qt::red));
    EXPECT_EQ(turnedClear.pixelColor(0, 3).alpha(), 0);

    TVPEBoxObject box;
    box.Left = 1;
    box.Right = 9;
    box.PenWidth = 3;
    box.Transparent = 0;
    box.BrushColor = 0xFF;
    box.SaveToText(folder, line);
    EXPECT_EQ(line, u"1\t0\t9\t0\t3\t0\t0\t255"_s);
    // A box keeps its edges instead of a size, so moving shifts these too: 9 + 10 = 19 and 0 + 20
    // = 20.
    box.Move(10, 20);
    EXPECT_EQ(box.Right, 19);
    EXPECT_EQ(box.Bottom, 20);
    TVPELineObject lineObject;
    lineObject.LoadFromText(folder, u"1\t2\t3\t4\t5\t6"_s);
    lineObject.Move(1, 1);
    EXPECT_EQ(lineObject.X2, 4);
    EXPECT_EQ(lineObject.Y2, 5);
    EXPECT_EQ(lineObject.PenColor, 6);
}

TEST(VPEBookMarks, TreeKeepsParentsAndClears)
{
    TQKVPEngine engine;
    TQKVPBookMark &root = engine.BookMarks();
    TQKVPBookMark *first = root.AddChild(u"A"_s, 0);
    first->AddChild(u"A1"_s, 2);
    EXPECT_EQ(first->Parent(), &root);
    EXPECT_EQ(first->Child(0)->Parent(), first);
    EXPECT_EQ(root.Count(), 1);
    // Bookmarks belong to the engine and not to the document's pages, so a new document leaves
    // them in place.
    engine.BeginDocument();
    EXPECT_EQ(root.Count(), 1);
    root.Title = u"x"_s;
    root.PageNo = 4;
    root.Clear();
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(root.PageNo, 0);
    EXPECT_TRUE(root.Title.isEmpty());
}

namespace
{

// Every field of the page's objects, one line each.
QString DescribePage(const TVPEPage &page)
{
    QStringList lines;
    for (int i = 0; i < page.Count(); ++i) {
        const TVPEObject *object = page.Item(i);
        // A picture is described by hand, because saving it would copy its file under a new name
        // and lose the turn, so two equal pictures could not be compared.
        if (const auto *picture = dynamic_cast<const TVPEPictureObject *>(object)) {
            lines << u"picture %1 %2 %3 %4 %5 %6"_s.arg(picture->FileName)
                         .arg(picture->Left)
                         .arg(picture->Top)
                         .arg(picture->Width)
                         .arg(picture->Height)
                         .arg(picture->Turn);
            continue;
        }
        QString line;
        object->SaveToText(QString(), line);
        lines << line;
    }
    return lines.join(u'\n');
}

// A page of each kind of object, with values of its own.
void WriteMarkedPage(TQKVPEngine &engine, int n)
{
    // The divisors 2, 3 and 4 give neighbouring pages different states, so a page read back in the
    // wrong place is noticed. Page 6 is bold and italic, turned by 900, with pen width 2 and line
    // spacing 1.06.
    engine.FontBold = n % 2 == 0;
    engine.FontItalic = n % 3 == 0;
    engine.FontColor = QColor(n, 2 * n, 3);
    engine.TextAngle = n % 2 == 0 ? 900 : 0;
    engine.WriteText(10 + n, 20, 900, 80, u"Seite %1\r\nmit # und Umlaut ä"_s.arg(n), n % 3,
        n % 2, n % 2 == 1, 1.0 + n / 100.0);
    engine.PenWidth = n % 4;
    engine.PenColor = QColor(0, n, 0);
    engine.WriteLine(n, 2 * n, 3 * n, 4 * n);
    engine.BoxTransparent = n % 2;
    engine.BrushColor = QColor(n, n, n);
    engine.WriteBox(-n, n, 100 + n, 200 + n);
    engine.WritePicture(
        5, 6, 500 + n, 600, u"/pictures/drawing-%1.png"_s.arg(n), 16, n % 2 == 0 ? 90 : 0);
}

} // namespace

// A long document keeps only the pages in use in memory: the others are read
// back from the spool with every field, also after they were moved, offset
// or written to again once spooled (as the deferred page numbers are).
TEST(VPEngine, LongDocumentKeepsOnlyThePagesInUseInMemory)
{
    // Must stay clearly above TVPEPages::ResidentPages, otherwise no page leaves memory and the
    // checks on spooled pages fail.
    constexpr int pageCount = 40;
    TQKVPEngine engine;
    engine.BeginDocument();
    TQKVPEngine reference; // the same document written in small pieces: never spooled
    QStringList expected;
    int mostResident = 0;
    for (int n = 1; n <= pageCount; ++n) {
        if (n > 1)
            engine.NewPage();
        WriteMarkedPage(engine, n);
        reference.BeginDocument();
        WriteMarkedPage(reference, n);
        expected << DescribePage(*reference.Pages().Item(0));
        mostResident = std::max(mostResident, engine.Pages().ResidentCount());
    }
    EXPECT_LE(mostResident, TVPEPages::ResidentPages);
    ASSERT_EQ(engine.PageCount(), pageCount);

    // written to again after it was spooled: the new object comes last
    engine.CurrentPage = 1;
    engine.PenWidth = 3;
    engine.WriteLine(7, 7, 8, 8);
    reference.BeginDocument();
    WriteMarkedPage(reference, 1);
    reference.PenWidth = 3;
    // The engine still has the pen colour of page 40, the reference that of page 1; without this
    // the added lines would differ.
    reference.PenColor = engine.PenColor;
    reference.WriteLine(7, 7, 8, 8);
    expected[0] = DescribePage(*reference.Pages().Item(0));
    // offset once spooled: the spool holds the moved objects
    engine.OffsetPage(2, 30, -40);
    reference.BeginDocument();
    WriteMarkedPage(reference, 2);
    reference.OffsetPage(1, 30, -40);
    expected[1] = DescribePage(*reference.Pages().Item(0));
    for (int n = 3; n <= pageCount; ++n)
        engine.Pages().Item(n - 1)->Item(0); // other pages in use push pages 1 and 2 out
    // Item on the page list only hands out the page; reading one of its objects brings it back
    // into memory. So these checks can look at pages without loading them.
    EXPECT_FALSE(engine.Pages().Item(0)->IsResident());
    EXPECT_FALSE(engine.Pages().Item(1)->IsResident());
    // only the pages in use hold their objects
    int inMemory = 0;
    for (int i = 0; i < engine.PageCount(); ++i) {
        const TVPEPage &page = *engine.Pages().Item(i);
        inMemory += page.ObjectsInMemory() > 0 ? 1 : 0;
        if (!page.IsResident()) {
            EXPECT_EQ(page.ObjectsInMemory(), 0) << "page " << i;
        }
    }
    EXPECT_EQ(inMemory, TVPEPages::ResidentPages);
    engine.MovePage(0, pageCount - 1);
    expected.move(0, pageCount - 1);
    engine.DeletePages(5, 6);
    expected.remove(5, 2);
    // the last pages are in use: deleted, they are in memory no longer
    const int resident = engine.Pages().ResidentCount();
    // 38 pages are left, with the former page 1 at index 37 after the move. Indexes 35 and 36 are
    // the former pages 39 and 40, used last, so the resident count falls by 2.
    engine.DeletePages(engine.PageCount() - 3, engine.PageCount() - 2);
    expected.remove(expected.size() - 3, 2);
    EXPECT_EQ(engine.Pages().ResidentCount(), resident - 2);

    ASSERT_EQ(engine.PageCount(), expected.size());
    for (int i = 0; i < engine.PageCount(); ++i) {
        // Describing a page loads it, so the limit is checked after each load; pages pushed out
        // here are read again below.
        EXPECT_EQ(DescribePage(*engine.Pages().Item(i)), expected.at(i)) << "page " << i;
        EXPECT_LE(engine.Pages().ResidentCount(), TVPEPages::ResidentPages);
    }
    // and in the order they are now in, read again
    for (int i = engine.PageCount() - 1; i >= 0; --i)
        EXPECT_EQ(DescribePage(*engine.Pages().Item(i)), expected.at(i)) << "page " << i;
}
