/*
 * Follows text with embedded pictures from parsing through wrapping, measuring and layout to
 * drawing, and checks the plain text and picture helpers along the way. A "#name#" in the text
 * stands for a picture, which a loader callback supplies. A global environment loads the font
 * before the tests start, and Canvas and TestFont depend on the family name it stores. Where exact
 * numbers matter, the tests pass a fixed character width such as 10; elsewhere they compare with
 * the metrics of the canvas. Drawing is judged either by the pixels of an image or by the items
 * recorded in a TQKDrawSimpleOutput.
 */
#include "ui/zub_draw_helpers.h"
#include "ui/zub_draw_output.h"
#include "ui/zub_mixed_text.h"

#include "support/zub_test_support.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The font shipped with the tests, so that metrics do not depend on the machine.
QString g_family;

class ShippedFont : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const int id
            = QFontDatabase::addApplicationFont(zubtest::DataFile(u"fonts/DejaVuSans.ttf"_s));
        // addApplicationFont returns -1 for a font it cannot load. The family name is compared as
        // well, since Qt would quietly replace an unknown family with another one.
        ASSERT_GE(id, 0);
        g_family = QFontDatabase::applicationFontFamilies(id).value(0);
        ASSERT_EQ(g_family, u"DejaVu Sans"_s);
    }
};

// The initializer runs before main, so the environment is registered before the tests start.
// googletest takes ownership of the object and deletes it.
const auto *const g_fontEnvironment = ::testing::AddGlobalTestEnvironment(new ShippedFont);

QFont TestFont(int pixelSize = 20)
{
    QFont font(g_family);
    // A size in pixels does not depend on the resolution of the device, as one in points would.
    font.setPixelSize(pixelSize);
    return font;
}

// A painter on an image with the shipped font.
class Canvas
{
public:
    explicit Canvas(int width = 400, int height = 200, int pixelSize = 20)
        : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        // The font is set after begin, because begin resets the painter to its defaults.
        painter.setFont(TestFont(pixelSize));
    }
    qreal Width(const QString &text) const
    {
        // The metrics are taken for the image, so that they match what the painter measures on the
        // same device.
        return QFontMetricsF(painter.font(), &image).horizontalAdvance(text);
    }
    qreal Height() const { return QFontMetricsF(painter.font(), &image).height(); }

    // The image has to stay declared before the painter: members are destroyed in reverse order,
    // and the painter must end before its device goes.
    QImage image;
    QPainter painter;
};

TMixedStringGraphic Line(const QString &text)
{
    TMixedStringGraphic line;
    // The characters are added without parsing, so a "#" in the text stays an ordinary character.
    for (const QChar c : text)
        line.AddChar(c);
    return line;
}

QStringList Texts(const TMixedStringGraphicList &block)
{
    QStringList texts;
    for (int i = 0; i < block.Count(); ++i)
        texts.append(block.Item(i).Text());
    return texts;
}

// Describes a line: characters as they are, a picture as [w x h].
QString Describe(const TMixedStringGraphic &line)
{
    QString text;
    for (int i = 0; i < line.Count(); ++i) {
        const TMixedStringGraphicElement &e = line.Item(i);
        text += e.IsPicture() ? u"[%1x%2]"_s.arg(e.Width()).arg(e.Height()) : QString(e.Char());
    }
    return text;
}

} // namespace

struct ParseCase {
    // Picture sizes grow with the absolute value of the scale in tenths: at 10 the loader's 16 x 8
    // stays as it is, at -25 it becomes 16 * 2.5 = 40 by 8 * 2.5 = 20.
    const char *name;
    QString text;
    qreal scale;
    bool withLoader;
    QStringList lines;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParseMixedTextTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseMixedTextTest, ElementsOfEachLine)
{
    const ParseCase &c = GetParam();
    QStringList asked;
    const TMixedPictureLoader loader = [&](const QString &name, QImage &bitmap, int &w, int &h) {
        asked.append(name);
        // Even without a size the picture remains an element of the line, described as [0x0].
        if (name == u"none"_s)
            return; // leaves the size at 0
        bitmap = QImage(16, 8, QImage::Format_RGB888);
        w = 16;
        h = 8;
    };
    TMixedStringGraphicList block;
    // An empty loader makes the references vanish, so "a#logo#b" leaves "ab".
    ParseMixedText(block, c.text, c.scale, c.withLoader ? loader : TMixedPictureLoader());
    QStringList lines;
    for (int i = 0; i < block.Count(); ++i)
        lines.append(Describe(block.Item(i)));
    EXPECT_EQ(lines, c.lines);
}

// A reference must close on its own line; otherwise the remainder of that line is dropped. In
// "#lo\r\ngo#x" the first line thus becomes empty and the second keeps "go". A line break at the
// very end adds no further line: "a\r\n\r\nb\r\n" gives three.
INSTANTIATE_TEST_SUITE_P(MixedText, ParseMixedTextTest,
    ::testing::Values(ParseCase { "DoubledHash", u"a##b"_s, 10, true, { u"a#b"_s } },
        ParseCase { "ReferenceWithoutLoader", u"a#logo#b"_s, 10, false, { u"ab"_s } },
        ParseCase { "ReferenceWithLoader", u"a#logo#b"_s, 10, true, { u"a[16x8]b"_s } },
        ParseCase { "ScaledByAbsoluteValue", u"#logo#"_s, -25, true, { u"[40x20]"_s } },
        ParseCase { "LoaderWithoutSize", u"x#none#"_s, 10, true, { u"x[0x0]"_s } },
        ParseCase {
            "UnclosedDropsRest", u"ab#open end\r\nnext"_s, 10, true, { u"ab"_s, u"next"_s } },
        ParseCase { "ReferencePerLine", u"#lo\r\ngo#x"_s, 10, true, { QString(), u"go"_s } },
        ParseCase {
            "EmptyLinesKept", u"a\r\n\r\nb\r\n"_s, 10, true, { u"a"_s, QString(), u"b"_s } }),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(MixedText, References_StripListAndDouble)
{
    // The blanks on both sides of the reference stay, which leaves two in a row, and "##" turns
    // into one "#".
    EXPECT_EQ(StripPictureReferences(u"Teil #logo# Nr. ##5"_s), u"Teil  Nr. #5"_s);
    EXPECT_EQ(StripPictureReferences(u"a#b\r\nc"_s), u"a\r\nc"_s);
    // The old entry shows that the list is emptied first. Neither the doubled sign nor the
    // unclosed "#c" counts as a reference.
    QStringList names { u"stale"_s };
    ListPictureReferences(u"#a# x ## #b#\r\n#c"_s, names);
    EXPECT_EQ(names, (QStringList { u"a"_s, u"b"_s }));
    EXPECT_EQ(DoubleHashSigns(u"#12 ##"_s), u"##12 ####"_s);

    // Doubling makes every "#" survive parsing.
    TMixedStringGraphicList block;
    ParseMixedText(block, DoubleHashSigns(u"Nr #1 #x#"_s), 10);
    EXPECT_EQ(block.Text(), u"Nr #1 #x#"_s);
}

TEST(MixedText, Lines_CopyAndBlank)
{
    TMixedStringGraphic line = Line(u"  "_s);
    EXPECT_TRUE(line.IsBlank());
    // A picture makes the line count as not blank, yet Text leaves pictures out and still returns
    // the two blanks.
    line.AddPicture(QImage(2, 2, QImage::Format_RGB32), 2, 2);
    EXPECT_FALSE(line.IsBlank());
    EXPECT_EQ(line.Text(), u"  "_s);

    TMixedStringGraphicList block;
    // The numbers are start and count. From "abcdef", 2 and 3 take "cde"; a count of -1 takes
    // everything up to the end; a count that is too large stops at the end.
    block.AddRange(Line(u"abcdef"_s), 2, 3);
    block.AddRange(Line(u"abcdef"_s), 4, -1);
    block.AddRange(Line(u"ab"_s), 1, 10);
    EXPECT_EQ(Texts(block), (QStringList { u"cde"_s, u"ef"_s, u"b"_s }));
    EXPECT_EQ(block.Text(), u"cde\r\nef\r\nb"_s);

    TMixedStringGraphic cut = Line(u"abcdef"_s);
    // Deleting more than is left removes the tail from index 4, and a start beyond the end, as in
    // the next call, changes nothing.
    cut.Delete(4, 10);
    cut.Delete(9, 1);
    EXPECT_EQ(cut.Text(), u"abcd"_s);
}

// Wrapping with a fixed character width of 10: a line of n characters is 10 n wide.
struct WrapCase {
    const char *name;
    QString text;
    qreal maxWidth;
    QStringList lines;
    bool result;
};

void PrintTo(const WrapCase &c, std::ostream *os)
{
    *os << c.name;
}

class WrapMixedLineTest : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapMixedLineTest, BreaksIntoNarrowerLines)
{
    const WrapCase &c = GetParam();
    Canvas canvas;
    TMixedStringGraphicList output;
    // The 10 is the fixed character width; 0 in its place, as in a later test, means the widths of
    // the font.
    EXPECT_EQ(WrapMixedLine(canvas.painter, Line(c.text), output, 10, c.maxWidth), c.result);
    EXPECT_EQ(Texts(output), c.lines);
}

// "abc def" is 70 wide: it fits below 71, and at 65 it breaks at the blank, which disappears.
// Commas, semicolons and colons stay at the end of their line. The result is false as soon as a
// word had to be cut: at 35 three characters of "ABCDEFGHIJ" fit on a line. At 5 not even one
// fits, but one element per line is still put out, so the wrap moves on.
INSTANTIATE_TEST_SUITE_P(MixedText, WrapMixedLineTest,
    ::testing::Values(WrapCase { "Fits", u"abc def"_s, 71, { u"abc def"_s }, true },
        WrapCase { "BlankAtBreakDisappears", u"abc def"_s, 65, { u"abc"_s, u"def"_s }, true },
        WrapCase { "CommaEndsItsLine", u"ab,cd"_s, 45, { u"ab,"_s, u"cd"_s }, true },
        WrapCase { "BlankAfterComma", u"ab, cdefgh"_s, 65, { u"ab,"_s, u"cdefgh"_s }, true },
        WrapCase { "SemicolonAndColon", u"a;b:c"_s, 25, { u"a;"_s, u"b:"_s, u"c"_s }, true },
        WrapCase {
            "LongWordCut", u"ABCDEFGHIJ"_s, 35, { u"ABC"_s, u"DEF"_s, u"GHI"_s, u"J"_s }, false },
        WrapCase { "LongWordAfterShortOne", u"ab ABCDEFGH"_s, 45, { u"ab"_s, u"ABCD"_s, u"EFGH"_s },
            false },
        WrapCase {
            "NothingFitsOneElementPerLine", u"abc"_s, 5, { u"a"_s, u"b"_s, u"c"_s }, false }),
    [](const ::testing::TestParamInfo<WrapCase> &info) { return std::string(info.param.name); });

TEST(MixedText, WrapMixedLine_ProportionalFontStaysBelowWidth)
{
    Canvas canvas;
    const QString text = u"Ersatzteilkatalog für Hydraulikpumpen, Baureihe 7"_s;
    // The extra unit is there because a line has to be narrower than the limit, not equal to it.
    const qreal maxWidth = canvas.Width(u"Ersatzteilkatalog für"_s) + 1;
    TMixedStringGraphicList output;
    EXPECT_TRUE(WrapMixedLine(canvas.painter, Line(text), output, 0, maxWidth));
    EXPECT_EQ(Texts(output),
        (QStringList { u"Ersatzteilkatalog für"_s, u"Hydraulikpumpen,"_s, u"Baureihe 7"_s }));
    for (int i = 0; i < output.Count(); ++i)
        EXPECT_LT(MixedLineWidth(canvas.painter, output.Item(i), -1, 0), maxWidth);

    // A long word is cut where it reaches the width, and the wrap says so.
    const qreal narrow = canvas.Width(u"Ersatz"_s) + 1;
    EXPECT_FALSE(WrapMixedLine(canvas.painter, Line(u"Ersatzteilkatalog"_s), output, 0, narrow));
    ASSERT_GT(output.Count(), 2);
    EXPECT_EQ(output.Item(0).Text(), u"Ersatz"_s);
    // The pieces make up the word and nothing else, so none of its characters was lost and the
    // lines of the first wrap are no longer in the output.
    EXPECT_EQ(Texts(output).join(QString()), u"Ersatzteilkatalog"_s);
}

TEST(MixedText, WrapMixedLines_KeepsEmptyLinesAndDropsBlankPieces)
{
    Canvas canvas;
    TMixedStringGraphicList input;
    input.Add(Line(u"abc   def"_s));
    input.Add(TMixedStringGraphic());
    input.Add(Line(u"gh"_s));
    input.Add(Line(u"ijk    "_s));
    TMixedStringGraphicList output;
    // At a width of 35 three characters fit on a line, and the true result says that no word was
    // cut.
    EXPECT_TRUE(WrapMixedLines(canvas.painter, input, output, 10, 35));
    // The empty piece between "abc" and "def" goes; a blank last piece stays.
    EXPECT_EQ(
        Texts(output), (QStringList { u"abc"_s, u"def"_s, QString(), u"gh"_s, u"ijk"_s, u"  "_s }));

    TMixedStringGraphicList empty;
    empty.Add(TMixedStringGraphic());
    // A block of one empty line returns false although nothing was cut. The output still receives
    // that line, and the six lines of the call before are gone.
    EXPECT_FALSE(WrapMixedLines(canvas.painter, empty, output, 10, 35));
    EXPECT_EQ(output.Count(), 1);
}

TEST(MixedText, LineWidthAndHeight_CountPictures)
{
    Canvas canvas;
    TMixedStringGraphic line = Line(u"Hg"_s);
    // The size that counts is the 30 x 50 given with the picture, not the 4 x 4 of its image.
    line.AddPicture(QImage(4, 4, QImage::Format_RGB32), 30, 50);
    line.AddChar(u'x');
    EXPECT_DOUBLE_EQ(MixedLineWidth(canvas.painter, line, -1, 0), canvas.Width(u"Hgx"_s) + 30);
    // The third argument limits the number of elements. Two of them cover "Hg" and stop before the
    // picture; -1 takes the whole line.
    EXPECT_DOUBLE_EQ(MixedLineWidth(canvas.painter, line, 2, 0), canvas.Width(u"Hg"_s));
    // Three characters of 7.5 make 22.5, which is cut to 22 before the picture's 30 is added.
    EXPECT_DOUBLE_EQ(MixedLineWidth(canvas.painter, line, -1, 7.5), 22 + 30);
    EXPECT_DOUBLE_EQ(MixedLineHeight(canvas.painter, line, 2), canvas.Height());
    // The picture is higher than the font and sets the height of the line.
    EXPECT_DOUBLE_EQ(MixedLineHeight(canvas.painter, line, -1), 50);
}

TEST(MixedText, BlockBounds_LineSpacing)
{
    Canvas canvas;
    const qreal h = canvas.Height();
    TMixedStringGraphicList block;
    block.Add(Line(u"abc"_s));
    block.Add(Line(u"abcdef"_s));
    block.Add(Line(u"a"_s));
    TMixedBlockCorners corners;
    MixedBlockBounds(canvas.painter, corners, block, 1.5, 10);
    EXPECT_EQ(corners[0], QPointF(0, 0));
    // The width is that of the longest line, 6 * 10 = 60. Three lines have two gaps, each widened
    // by half a line height without its fraction: with h = 24 that would be 72 + 2 * 12 = 96.
    EXPECT_EQ(corners[2], QPointF(60, 3 * h + 2 * std::trunc(0.5 * h)));
    // No factor puts a line above the previous one.
    MixedBlockBounds(canvas.painter, corners, block, 0, 10);
    // Factor 0 pulls each line up by its height without the fraction. With h = 23.5 a line would
    // move up by 23, leaving a step of 0.5 and a total of 70.5 - 46 = 24.5.
    EXPECT_EQ(corners[2].y(), 3 * h + 2 * std::max(std::trunc(-h), -h));
    EXPECT_GE(corners[2].y(), h);
    MixedBlockBounds(canvas.painter, corners, block, -3, 10);
    // Factor -3 would pull the lines up by 4 h. The pull stops at h, so the three lines lie on top
    // of each other and the block is one line high.
    EXPECT_EQ(corners[2].y(), h);
}

TEST(MixedText, Corners_RotateAlignOverflow)
{
    TMixedBlockCorners corners { QPointF(0, 0), QPointF(100, 0), QPointF(100, 20), QPointF(0, 20) };
    TMixedBlockCorners turned = corners;
    // The angle is in tenths of a degree, and y grows downwards. A turn by 900 takes (100, 0) to
    // (0, 100).
    RotateCorners(turned, 900);
    EXPECT_EQ(turned[1], QPointF(0, 100)); // clockwise on the page: the top edge points down
    EXPECT_EQ(turned[2], QPointF(-20, 100));
    RotateCorners(turned, -900);
    // Compared exactly: quarter turns must not leave rounding errors behind.
    EXPECT_EQ(turned, corners);

    TMixedBlockCorners placed = corners;
    // Here 1 places the block at the right edge and 2 centres it vertically: x = 210 - 100 = 110
    // and y = 10 + (100 - 20) / 2 = 50.
    AlignCorners(placed, QRectF(10, 10, 200, 100), 1, 2);
    EXPECT_EQ(placed[0], QPointF(110, 50));
    // Touching the right edge at 210 is no overflow. In the next check the corners contribute
    // squares, with 10.5 counted as 10: 10 * 10 for the one to the right, (10 + 5) squared for the
    // one beyond both edges, and 5 * 5 for the one below, 350 in total.
    EXPECT_EQ(CornersOverflow(placed, QRectF(10, 10, 200, 100)), 0);
    // Two corners 10.5 right of the rectangle, two 5 below, one of them both.
    EXPECT_EQ(CornersOverflow(placed, QRectF(10, 10, 189.5, 55)), 100 + 15 * 15 + 25);
}

TEST(MixedText, Layout_WrapsPlacesAndRestoresFont)
{
    Canvas canvas;
    const QFont before = canvas.painter.font();
    TMixedStringGraphicList block;
    ParseMixedText(block, u"Hydraulikpumpe mit Dichtungssatz"_s, 10);
    // Five more than the first two words need, which is too little for the third word.
    const qreal width = canvas.Width(u"Hydraulikpumpe mit"_s) + 5;
    const QRectF rect(0, 0, width, 300);
    TMixedBlockCorners corners;
    LayoutMixedText(block, corners, canvas.painter, rect, g_family, -20, false, false, false, false,
        0, 0, true, 1, 2, 0);
    EXPECT_EQ(canvas.painter.font(), before);
    // The layout replaces the lines of the block it was given with the wrapped ones.
    EXPECT_EQ(Texts(block), (QStringList { u"Hydraulikpumpe mit"_s, u"Dichtungssatz"_s }));
    // Centred horizontally, at the top.
    EXPECT_DOUBLE_EQ(corners[0].x() + corners[1].x(), width);
    EXPECT_EQ(corners[0].y(), 0);
    EXPECT_EQ(CornersOverflow(corners, rect), 0);

    // Turned by 90 degrees, the lines wrap to the rectangle's height.
    ParseMixedText(block, u"Hydraulikpumpe mit Dichtungssatz"_s, 10);
    // The block was parsed afresh because the first layout left it wrapped. The rectangle is now
    // 300 wide and as high as the other one was wide, so the text breaks into two lines again.
    LayoutMixedText(block, corners, canvas.painter, QRectF(0, 0, 300, width), g_family, -20, false,
        false, false, false, 900, 0, true, 1, 0, 0);
    EXPECT_EQ(block.Count(), 2);
    EXPECT_EQ(corners[0].x(), corners[1].x()); // the top edge runs downwards
}

TEST(MixedText, Layout_OddAngleKeepsLeastOverflow)
{
    Canvas canvas;
    const QString text = u"Ersatzteile für die Hydraulikpumpe der Baureihe sieben"_s;
    const QRectF rect(0, 0, 180, 180);
    // Lays the text out at 450, that is 45 degrees, and returns how far the corners stick out. The
    // text is parsed on each call, so the two runs do not share lines.
    const auto layout = [&](bool wrap, TMixedStringGraphicList &block) {
        ParseMixedText(block, text, 10);
        TMixedBlockCorners corners;
        LayoutMixedText(block, corners, canvas.painter, rect, g_family, -16, false, false, false,
            false, 450, 0, wrap, 1, 2, 2);
        return CornersOverflow(corners, rect);
    };
    TMixedStringGraphicList unwrapped;
    TMixedStringGraphicList wrapped;
    const qreal unwrappedOverflow = layout(false, unwrapped);
    const qreal wrappedOverflow = layout(true, wrapped);
    // The single line must stick out of the rectangle, or the comparison with the wrapped text
    // would prove nothing.
    EXPECT_GT(unwrappedOverflow, 0);
    EXPECT_LT(wrappedOverflow, unwrappedOverflow);
    EXPECT_GT(wrapped.Count(), 1);
}

TEST(MixedText, WrapTextToWidth_KeepsHashSigns)
{
    // Read as mixed text, "#12345 ersetzt #" would be a picture reference and disappear; here the
    // signs are plain characters and must come through single, double ones included.
    const QString text = u"Bestellnummer #12345 ersetzt #4711 und ## im Katalog"_s;
    const QString wrapped = WrapTextToWidth(text, TestFont(14), 120);
    EXPECT_TRUE(wrapped.contains(u"\r\n"_s));
    QString joined = wrapped;
    // Each break took the place of one blank, so putting the blanks back must give the original
    // text.
    joined.replace(u"\r\n"_s, u" "_s);
    EXPECT_EQ(joined, text);
    EXPECT_EQ(WrapTextToWidth(u"kurz #1"_s, TestFont(14), 500), u"kurz #1"_s);
}

TEST(TextMeasuring, ExtentsInPainterFont)
{
    Canvas canvas;
    const qreal h = canvas.Height();
    // The line break at the end counts as the start of a third, empty line, hence 3 h.
    // ParseMixedText, in contrast, adds no line for it.
    EXPECT_EQ(GetMultiLineTextExtent(canvas.painter, u"ab\r\ncdef\r\n"_s),
        QSizeF(canvas.Width(u"cdef"_s), 3 * h));
    EXPECT_EQ(GetTextExtentW(canvas.painter, u"Hg"_s), QSizeF(canvas.Width(u"Hg"_s), h));
    EXPECT_DOUBLE_EQ(
        GetLongestWordWidth(canvas.painter, u"a  Welle b"_s), canvas.Width(u"Welle"_s));

    QFont italic = TestFont();
    italic.setItalic(true);
    canvas.painter.setFont(italic);
    const qreal plain = QFontMetricsF(italic, &canvas.image).horizontalAdvance(u"Welle"_s);
    // Slanted letters reach beyond their advance, so a sixth of the height is added, without its
    // fraction and at least 1: a height of 24 would add 4.
    EXPECT_DOUBLE_EQ(GetTextWidthItalic(canvas.painter, u"Welle"_s),
        plain + std::max<qreal>(1, std::trunc(canvas.Height() / 6)));

    EXPECT_GE(GetCharWidth(canvas.painter, TestFont(1)), 1);
    // GetCharWidth leaves the font it was given set in the painter. Callers that need the old font
    // have to put it back, unlike after LayoutMixedText.
    EXPECT_EQ(canvas.painter.font(), TestFont(1));
    // An empty text measures 1 and not 0.
    EXPECT_EQ(GetTextWidth(canvas.painter, TestFont(), QString()), 1);

    QPainter inactive;
    // A painter that was not begun has no device to measure on; -1 reports that.
    EXPECT_EQ(GetTextWidthItalic(inactive, u"x"_s), -1);
}

TEST(DrawHelpers, GradientOneBandPerPixelUpTo256)
{
    // Draws a horizontal gradient from black to white and returns the different colours along one
    // row, which is the number of bands that can be told apart.
    const auto draw = [](int width) {
        QImage image(width, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawGradientRect(painter, Qt::black, Qt::white, image.rect(), true);
        painter.end();
        QSet<QRgb> colours;
        for (int x = 0; x < width; ++x)
            colours.insert(image.pixel(x, 5));
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
        return colours;
    };
    EXPECT_EQ(draw(80).size(), 80);
    // 256 bands from 0 to 254 (two of them round alike), and no gap left white.
    const QSet<QRgb> wide = draw(600);
    EXPECT_EQ(wide.size(), 255);
    EXPECT_FALSE(wide.contains(qRgb(255, 255, 255)));
    // Vertical, combined with the background by AND.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 255));
    QPainter painter(&image);
    DrawGradientRect(painter, QColor(255, 0, 0), QColor(255, 0, 0), image.rect(), false);
    painter.end();
    // Red (255, 0, 0) and the background (0, 255, 255) have no bit in common, so AND gives black.
    // A plain fill would show red.
    EXPECT_EQ(image.pixel(20, 39), qRgb(0, 0, 0));
}

TEST(DrawHelpers, PictureAdvance)
{
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QPainter painter(&image);
    QRect rect(4, 2, 90, 16);
    DrawPictureAdvance(painter, rect, icon, false);
    DrawPictureAdvance(painter, rect, icon, false);
    // Each call moves the left edge on by the icon's 16 pixels and a gap of 2, so two calls make
    // 36.
    EXPECT_EQ(rect.left(), 4 + 36);
    DrawPictureAdvance(painter, rect, icon, true);
    // With the flag set the left edge goes back instead, by 16 - 2 = 14, from 40 to 26.
    EXPECT_EQ(rect.left(), 40 - 14);
    painter.end();
    EXPECT_EQ(image.pixel(4, 2), qRgb(255, 0, 0));
    // The first icon covers the columns 4 to 19, the gap 20 and 21, and the second icon starts at
    // 22.
    EXPECT_EQ(image.pixel(21, 2), qRgb(255, 255, 255)); // the gap between the icons
    EXPECT_EQ(image.pixel(22, 2), qRgb(255, 0, 0));
}

TEST(DrawHelpers, StretchDrawTransparentLeavesTransparentPixelsOut)
{
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    bitmap.setPixel(0, 0, qRgb(255, 0, 255));
    const auto draw = [](const QImage &source, std::optional<QRgb> transparent) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The 2 x 2 source is stretched to 20 x 20, so each source pixel covers a square of 10:
        // the point (5, 5) lies in source pixel (0, 0) and (15, 5) in (1, 0).
        StretchDrawTransparent(painter, source, image.rect(), transparent);
        return image;
    };
    QImage image = draw(bitmap, qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(15, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 15), qRgb(255, 0, 0));

    // Without a transparent colour: the whole bitmap, or alpha decides.
    EXPECT_EQ(draw(bitmap, std::nullopt).pixel(5, 5), qRgb(255, 0, 255));
    QImage alpha = bitmap.convertToFormat(QImage::Format_ARGB32);
    // The top left pixel is transparent through its alpha alone, since no transparent colour is
    // passed for this image.
    alpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image = draw(alpha, std::nullopt);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 0, 0));
}

TEST(DrawHelpers, HalfSizeThumbnailAveragesBlocks)
{
    QImage graphic(32, 32, QImage::Format_RGB32);
    // A chessboard of single pixels: each block of 2 x 2 has two white and two black ones, and
    // their mean of 127.5 is cut to 127.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            graphic.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(qRgb(0, 0, 200));

    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(qRgb(10, 20, 30));
    QPainter painter(&target);
    DrawHalfSizeThumbnail(graphic, painter, 4, 4);
    // At half size the 8 x 8 graphic fills just 4 x 4 pixels from (20, 20). The thumbnail still
    // covers 16 x 16, so (35, 35) is its last pixel and gets the fill colour.
    DrawHalfSizeThumbnail(small, painter, 20, 20);
    // An empty image must draw nothing. A 16 x 16 thumbnail at (0, 0) would cover the grey pixel
    // checked at (4, 4).
    DrawHalfSizeThumbnail(QImage(), painter, 0, 0);
    painter.end();
    EXPECT_EQ(target.pixel(4, 4), qRgb(127, 127, 127));
    EXPECT_EQ(target.pixel(19, 19), qRgb(127, 127, 127));
    EXPECT_EQ(target.pixel(20, 20), qRgb(0, 0, 200));
    // Outside the small graphic: the target's pixel at (0, 0).
    EXPECT_EQ(target.pixel(35, 35), qRgb(10, 20, 30));
    EXPECT_EQ(target.pixel(0, 0), qRgb(10, 20, 30));
}

TEST(DrawSimpleOutput, ReplaysRecordedItemsWithClip)
{
    TQKDrawSimpleOutput output;
    output.SetFont(TestFont(20));
    output.TextColor = Qt::blue;
    auto text = std::make_unique<TQKDrawSimpleOutputObject>();
    text->X = 10;
    text->Y = 10;
    text->Text = u"HHH"_s;
    // The output takes ownership, so the item's fields have to be set before it is added; the
    // pointer is empty afterwards.
    output.Add(std::move(text));
    auto picture = std::make_unique<TQKDrawSimpleOutputObject>();
    picture->X = 60;
    picture->Y = 10;
    picture->Width = 10;
    picture->Height = 10;
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    picture->SetBitmap(red);
    red.fill(Qt::green); // the item keeps its own copy
    output.Add(std::move(picture));
    ASSERT_EQ(output.Count(), 2);
    EXPECT_TRUE(output.Item(0).IsText());
    EXPECT_FALSE(output.Item(1).IsText());

    // Each replay paints on a fresh white image, so nothing of an earlier run can pass for the
    // result of a later one.
    const auto replay = [&] {
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        output.Replay(painter);
        return image;
    };
    QImage image = replay();
    // The 2 x 2 bitmap is stretched to the item's 10 x 10 at (60, 10); this point is in its
    // middle.
    EXPECT_EQ(image.pixel(65, 15), qRgb(255, 0, 0));
    // The text run hangs below its point: ink inside, nothing above it.
    const QRectF run(10, 10, QFontMetricsF(output.Font, &image).horizontalAdvance(u"HHH"_s),
        QFontMetricsF(output.Font, &image).height());
    bool ink = false;
    for (int y = 0; y < image.height(); ++y) {
        // Stops before the picture, which starts at 60, so that its pixels are not taken for ink
        // of the text.
        for (int x = 0; x < 55; ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            EXPECT_TRUE(run.contains(QPointF(x, y))) << x << "," << y;
            ink = true;
        }
    }
    EXPECT_TRUE(ink);

    // The clip ends at 50, left of the picture at 60. The recorded items stay the same, and the
    // clip takes effect when they are replayed.
    output.ClipLeft = 0;
    output.ClipTop = 0;
    output.ClipRight = 50;
    output.ClipBottom = 50;
    image = replay();
    EXPECT_EQ(image.pixel(65, 15), qRgb(255, 255, 255));
}

TEST(DrawHelpers, CaptureWindowAreaHasRequestedSize)
{
    QImage bitmap;
    CaptureWindowArea(bitmap, 0, 0, 0, 10, 20);
    // The call takes the height before the width: 10 and 20 give an image 20 wide and 10 high.
    EXPECT_EQ(bitmap.size(), QSize(20, 10));
}

// ---------------------------------------------------------------------------
// Drawing text blocks

namespace
{

TMixedTextFormat Format(qreal fontHeight = -20)
{
    TMixedTextFormat format;
    format.FontName = g_family;
    format.FontHeight = fontHeight;
    return format;
}

// A solid picture of the colour, sized in tenths of the character height.
TMixedPictureLoader SolidPictures(QColor colour, int sizeA, int sizeB)
{
    // The values are captured by copy because the loader is used after this function has returned.
    // The first size is the height and the second the width.
    return [=](const QString &, QImage &bitmap, int &width, int &height) {
        bitmap = QImage(4, 4, QImage::Format_ARGB32);
        bitmap.fill(colour);
        width = sizeB;
        height = sizeA;
    };
}

QRect InkBox(const QImage &image)
{
    // Uniting with a null rectangle gives the other one, so the box grows from the first pixel
    // that is not white and stays null on an empty image.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

QList<qreal> TextTops(const TQKDrawSimpleOutput &output)
{
    QList<qreal> tops;
    // Pictures are skipped, which leaves one entry per line when a line is a single run of text.
    for (int i = 0; i < output.Count(); ++i)
        if (output.Item(i).IsText())
            tops.append(output.Item(i).Y);
    return tops;
}

} // namespace

TEST(DrawMixedText, LineSpacingPutsLinesApartByTheBlankHeight)
{
    Canvas canvas;
    // The canvas gets the same font that the format describes, so that f is the line height
    // DrawMixedText works with.
    canvas.painter.setFont(MakeMixedTextFont(canvas.painter, g_family, -20, false, false, false, false));
    const qreal f = canvas.Height();
    for (const qreal spacing : { 1.0, 1.5, 0.0 }) {
        TQKDrawSimpleOutput output;
        TMixedTextFormat format = Format();
        format.LineSpacing = spacing;
        DrawMixedText(canvas.painter, QRectF(0, 0, 300, 200), u"A\r\nB\r\nC"_s, format, nullptr, {},
            &output);
        const QList<qreal> tops = TextTops(output);
        ASSERT_EQ(tops.size(), 3);
        // The extra distance is rounded by adding 0.5 and cutting the fraction, and it cannot go
        // below -f. With f = 24 a spacing of 1.5 adds 12; a spacing of 0 gives -23.5, cut to -23,
        // so the lines are 1 apart.
        const qreal extra = std::max(std::trunc(spacing * f - f + 0.5), -f);
        EXPECT_DOUBLE_EQ(tops[1] - tops[0], f + extra) << spacing;
        EXPECT_DOUBLE_EQ(tops[2] - tops[1], f + extra) << spacing;
    }
}

TEST(DrawMixedText, PictureRaisesItsLineAndTextSharesTheBottom)
{
    Canvas canvas;
    canvas.painter.setFont(MakeMixedTextFont(canvas.painter, g_family, -20, false, false, false, false));
    const qreal f = canvas.Height();
    TQKDrawSimpleOutput output;
    // 25 tenths of a 20-pixel character height: 50 pixels high, 20 wide
    DrawMixedText(canvas.painter, QRectF(0, 0, 300, 200), u"A#p#B\r\nC"_s, Format(), nullptr,
        SolidPictures(Qt::red, 25, 10), &output);
    // The picture splits its line: "A", the picture and "B" are recorded one by one, followed by
    // "C".
    ASSERT_EQ(output.Count(), 4);
    EXPECT_TRUE(output.Item(0).IsText());
    EXPECT_FALSE(output.Item(1).IsText());
    EXPECT_EQ(output.Item(1).Height, 50);
    EXPECT_EQ(output.Item(1).Width, 20);
    EXPECT_EQ(output.Item(1).Y, 0);
    // The line is as high as the picture, 50, and text stands on its bottom, so its top is at 50
    // less the text height.
    EXPECT_DOUBLE_EQ(output.Item(0).Y, 50 - f);
    EXPECT_DOUBLE_EQ(output.Item(2).Y, 50 - f);
    EXPECT_DOUBLE_EQ(output.Item(2).X, output.Item(0).Width + 20);
    // The second line starts below the raised one, not one text height below the first.
    EXPECT_DOUBLE_EQ(output.Item(3).Y, 50);
    // nothing was drawn
    EXPECT_TRUE(InkBox(canvas.image).isNull());
}

TEST(DrawMixedText, PitchDrawsEveryCharacterAlone)
{
    Canvas canvas;
    TQKDrawSimpleOutput output;
    TMixedTextFormat format = Format();
    format.Pitch = 30;
    format.LineAlignment = 1;
    DrawMixedText(canvas.painter, QRectF(0, 0, 300, 200), u"abc\r\nabcdef"_s, format, nullptr, {},
        &output);
    // Three and six characters, one recorded item for each of them.
    ASSERT_EQ(output.Count(), 9);
    // right-aligned in the block of the longest line (180): the short line
    // starts at 90
    EXPECT_EQ(output.Item(0).X, 90);
    EXPECT_EQ(output.Item(1).X, 120);
    EXPECT_EQ(output.Item(2).X, 150);
    EXPECT_EQ(output.Item(3).X, 0);
    EXPECT_EQ(output.Item(8).X, 150);
}

TEST(DrawMixedText, TurnedBlockInkStaysInItsMeasuredBoundsAndClip)
{
    TMixedTextFormat format = Format();
    format.Angle = 900;
    format.HAlign = 2;
    format.VAlign = 2;
    const QRectF rect(20, 20, 200, 300);
    // a block of one solid picture: its ink is its bounds
    {
        Canvas canvas(300, 400);
        const TMixedPictureLoader pictures = SolidPictures(Qt::black, 30, 80);
        const QRect bounds = MeasureMixedTextBounds(canvas.painter, rect, u"#p#"_s, format, pictures);
        DrawMixedText(canvas.painter, rect, u"#p#"_s, format, nullptr, pictures);
        const QRect ink = InkBox(canvas.image);
        // With a character height of 20 pixels the sizes 30 and 80 in tenths make the picture 60
        // high and 160 wide; the quarter turn swaps the two.
        EXPECT_EQ(bounds.size(), QSize(60, 160));
        EXPECT_NEAR(ink.left(), bounds.left(), 1);
        EXPECT_NEAR(ink.top(), bounds.top(), 1);
        // right() of a QRect is the last column inside it, hence the 1 added before it is compared
        // with an edge. The tolerance of one pixel leaves room for rounding at the turned edges.
        EXPECT_NEAR(ink.right() + 1, bounds.left() + bounds.width(), 1);
        EXPECT_NEAR(ink.bottom() + 1, bounds.top() + bounds.height(), 1);
    }
    // text: inside the bounds; cut by a clip rectangle
    {
        Canvas canvas(300, 400);
        const QString text = u"Hello world\r\nsecond line"_s;
        const QRect bounds = MeasureMixedTextBounds(canvas.painter, rect, text, format);
        EXPECT_GT(bounds.height(), bounds.width());
        DrawMixedText(canvas.painter, rect, text, format);
        const QRect ink = InkBox(canvas.image);
        // Without ink there would be nothing to compare with the bounds.
        ASSERT_FALSE(ink.isNull());
        EXPECT_TRUE(bounds.adjusted(-1, -1, 1, 1).contains(ink));

        Canvas clipped(300, 400);
        // The clip ends halfway down the block, so that some ink must be left and some must be
        // missing.
        const QRectF clip(0, 0, 300, bounds.top() + bounds.height() / 2.0);
        DrawMixedText(clipped.painter, rect, text, format, &clip);
        const QRect cut = InkBox(clipped.image);
        ASSERT_FALSE(cut.isNull());
        EXPECT_LT(cut.bottom(), clip.bottom());
        // The clip applies to this one call, and the painter comes back without it.
        EXPECT_FALSE(clipped.painter.hasClipping());
    }
}

TEST(DrawMixedText, PlainFormsShowHashSignsLiterally)
{
    Canvas canvas;
    QFont font = TestFont(20);
    DrawTextInRect(canvas.painter, u"#"_s, QRectF(0, 0, 100, 100), font, Qt::black, 0, 0);
    EXPECT_FALSE(InkBox(canvas.image).isNull());

    Canvas dropped;
    // In mixed text a single "#" opens a reference that does not close, so it is dropped and the
    // image stays white.
    DrawMixedText(dropped.painter, QRectF(0, 0, 100, 100), u"#"_s, Format());
    EXPECT_TRUE(InkBox(dropped.image).isNull());

    const QRect measured = MeasureTextBounds(canvas.painter, u"#a#"_s, font);
    EXPECT_EQ(measured.topLeft(), QPoint(0, 0));
    // The width covers both signs and the letter. As mixed text "#a#" would be a reference and
    // contribute no characters.
    EXPECT_NEAR(measured.width(), canvas.Width(u"#a#"_s), 1);
}
