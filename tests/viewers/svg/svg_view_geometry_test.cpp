// What the SVG view reads from a drawing and computes: size and view box,
// the renderer's fit, the limits of the translation, the overview's
// rectangle, and where a drawing may come from.

#include "svg_test_support.h"

#include "viewers/svg/zub_svg_source.h"
#include "viewers/svg/zub_svg_view_geometry.h"

#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace
{

// Parses a small drawing with the given root attributes and hands out its root. With a size given,
// that root has already been through ReadSvgViewSize, which may also write the attributes.
std::shared_ptr<ISvgSvgElement> RootOf(const QString &attributes, TSvgViewSize *size = nullptr)
{
    // Holds the parsed drawing beyond the return, for the root that is handed out. The next call
    // replaces it, so work with one root at a time.
    static std::shared_ptr<TSvgDom> keep;
    keep = TSvgDom::FromData(
        (u"<svg xmlns='http://www.w3.org/2000/svg' "_s + attributes + u"><rect/></svg>"_s)
            .toUtf8());
    auto document = std::make_shared<TSvgDocument>(keep->DocumentObject());
    auto root = document->GetRootElement();
    if (size)
        ReadSvgViewSize(*root, *size);
    return root;
}

// --- size and view box -----------------------------------------------------------

struct SizeRow : zubtest::NamedRow {
    // Put as they stand into the root tag, so a row can leave out an attribute or spell it in an
    // odd way.
    const char16_t *attributes;
    int width;
    int height;
    // Two corners, not a corner and a size: the view box '10 20 300 200' is expected as 10, 20,
    // 310, 220.
    double minX, minY, maxX, maxY;
    // The root's attributes afterwards.
    const char16_t *widthAfter;
    const char16_t *heightAfter;
    const char16_t *viewBoxAfter;
};

class SvgViewSize : public ::testing::TestWithParam<SizeRow>
{
};

TEST_P(SvgViewSize, ReadsAndCompletesTheRoot)
{
    const SizeRow &row = GetParam();
    TSvgViewSize size;
    const auto root = RootOf(QString::fromUtf16(row.attributes), &size);
    EXPECT_EQ(size.Width, row.width);
    EXPECT_EQ(size.Height, row.height);
    EXPECT_DOUBLE_EQ(size.MinX, row.minX);
    EXPECT_DOUBLE_EQ(size.MinY, row.minY);
    EXPECT_DOUBLE_EQ(size.MaxX, row.maxX);
    EXPECT_DOUBLE_EQ(size.MaxY, row.maxY);
    // Reading the size also completes the root: missing or percent sizes are filled in from the
    // view box, and a missing view box from the size. Values that were given stay as written, unit
    // included.
    EXPECT_EQ(root->GetAttribute(u"width"_s), QString::fromUtf16(row.widthAfter));
    EXPECT_EQ(root->GetAttribute(u"height"_s), QString::fromUtf16(row.heightAfter));
    EXPECT_EQ(root->GetAttribute(u"viewBox"_s), QString::fromUtf16(row.viewBoxAfter));
}

// Units are dropped, not converted: 210mm counts as 210. A given width of 12.7 is cut to 12, while
// a size taken from the view box is rounded, 120.4 to 120 and 80.6 to 81. In '-5 0 300px 200;5'
// the right edge is -5 + 300 = 295 and the bottom 200.5. Two blanks make an empty part that reads
// as 0, so '0  0 100 100' becomes 0, 0, 0, 100 and has no width.
INSTANTIATE_TEST_SUITE_P(Roots, SvgViewSize,
    ::testing::Values(SizeRow { { "percent_size_from_view_box" },
                          u"width='100%' height='100%' viewBox='10 20 300 200'", 300, 200, 10, 20,
                          310, 220, u"300", u"200", u"10 20 300 200" },
        SizeRow { { "millimetres_without_view_box" }, u"width='210mm' height='297mm'", 210, 297, 0,
            0, 210, 297, u"210mm", u"297mm", u"0 0 210 297" },
        SizeRow { { "view_box_with_commas_unreadable" },
            u"width='300' height='200' viewBox='10,20,300,200'", 300, 200, 0, 0, 0, 0, u"300",
            u"200", u"10,20,300,200" },
        SizeRow { { "leading_digits_only" }, u"width='12.7' height='5' viewBox='0 0 12.7 5'", 12, 5,
            0, 0, 12.7, 5, u"12.7", u"5", u"0 0 12.7 5" },
        SizeRow { { "lenient_view_box_parts" },
            u"width='40' height='30' viewBox='-5 0 300px 200;5'", 40, 30, -5, 0, 295, 200.5, u"40",
            u"30", u"-5 0 300px 200;5" },
        SizeRow { { "no_width_takes_the_view_box" }, u"viewBox='0 0 120.4 80.6'", 120, 81, 0, 0,
            120.4, 80.6, u"120.4", u"80.6", u"0 0 120.4 80.6" },
        SizeRow { { "double_blank_leaves_a_part_empty" },
            u"width='50' height='50' viewBox='0  0 100 100'", 50, 50, 0, 0, 0, 100, u"50", u"50",
            u"0  0 100 100" }),
    zubtest::RowName);

// The view box stands in for a percent size only while no size is known. Here 640 x 480 is already
// set, so the 100 x 100 of the view box must not replace it.
TEST(SvgViewSize, PercentKeepsTheSizeAlreadyRead)
{
    TSvgViewSize size;
    size.Width = 640;
    size.Height = 480;
    RootOf(u"width='100%' height='100%' viewBox='0 0 100 100'"_s, &size);
    EXPECT_EQ(size.Width, 640);
    EXPECT_EQ(size.Height, 480);
}

TEST(SvgViewSize, LeadingDigitsAndViewBoxParts)
{
    // Reading stops at the first character that is no digit, so a sign or a blank in front gives
    // 0. A number too large for an int ends at INT_MAX instead of wrapping round.
    EXPECT_EQ(SvgLeadingDigits(u"210mm"_s), 210);
    EXPECT_EQ(SvgLeadingDigits(u"12.7"_s), 12);
    EXPECT_EQ(SvgLeadingDigits(u"-5"_s), 0);
    EXPECT_EQ(SvgLeadingDigits(u" 5"_s), 0);
    EXPECT_EQ(SvgLeadingDigits(u"99999999999999"_s), INT_MAX);
    // A semicolon counts as the decimal point and a trailing unit is ignored. A comma makes the
    // whole part 0: '1,5' gives neither 1.5 nor 1.
    EXPECT_DOUBLE_EQ(ReadSvgViewBoxPart(u"12;5"_s), 12.5);
    EXPECT_DOUBLE_EQ(ReadSvgViewBoxPart(u"-3.25pt"_s), -3.25);
    EXPECT_DOUBLE_EQ(ReadSvgViewBoxPart(u"1,5"_s), 0);
    EXPECT_DOUBLE_EQ(ReadSvgViewBoxPart(u"abc"_s), 0);
    EXPECT_DOUBLE_EQ(ReadSvgViewBoxPart(QString()), 0);
}

// --- the fit and the translation's limits ------------------------------------------

// Where the drawing lies in the view: left, top, right, bottom in view pixels.
QRectF Drawn(const QPointF &t, const TSvgScaleInfo &info, int w, int h)
{
    // The margins ox and oy are in drawing pixels and p is drawing pixels per view pixel, so
    // dividing by p gives view pixels. For 400 x 200 in 400 x 300 at 50 %, the margin of 50
    // becomes 25 and the drawing 200 x 100; a translation of (100, 75) then puts it in the middle.
    const double left = t.x() + info.ox / info.p;
    const double top = t.y() + info.oy / info.p;
    return QRectF(left, top, w / info.p, h / info.p);
}

struct FitRow : zubtest::NamedRow {
    // The drawing's size first, then the size of the view it is fitted into.
    int w, h, cw, ch;
};

class SvgViewFit : public ::testing::TestWithParam<FitRow>
{
};

TEST_P(SvgViewFit, AtOneHundredTheTranslationIsZero)
{
    const FitRow &r = GetParam();
    const TSvgScaleInfo info = SvgScaleInfo(r.w, r.h, r.cw, r.ch, 1.0);
    // The wanted translation is arbitrary. At 100 % there is nothing to scroll, so the clamp must
    // bring any such value back to zero.
    const QPointF t = ClampSvgTranslation(QPointF(-37, 55), 1.0, info, r.w, r.h, r.cw, r.ch);
    EXPECT_NEAR(t.x(), 0, 1e-9);
    EXPECT_NEAR(t.y(), 0, 1e-9);
    // The whole drawing fits, touching two opposite edges.
    const QRectF drawn = Drawn(t, info, r.w, r.h);
    // The larger of the two excesses is zero only if neither side sticks out and at least one
    // fills the view. For 200 x 400 in 400 x 300 the drawing is 150 x 300: the excesses are -250
    // and 0.
    EXPECT_NEAR(std::max(drawn.width() - r.cw, drawn.height() - r.ch), 0, 1e-9);
    EXPECT_NEAR(drawn.center().x(), r.cw / 2.0, 1e-9);
    EXPECT_NEAR(drawn.center().y(), r.ch / 2.0, 1e-9);
}

TEST_P(SvgViewFit, BelowOneHundredTheDrawingIsCentred)
{
    const FitRow &r = GetParam();
    for (const double s : { 0.5, 0.25 }) {
        const TSvgScaleInfo info = SvgScaleInfo(r.w, r.h, r.cw, r.ch, s);
        // Far off in both directions, so a clamp that let part of the wanted value through would
        // miss the centre. The translation itself is not zero here, unlike at 100 %.
        const QPointF t = ClampSvgTranslation(QPointF(-500, 900), s, info, r.w, r.h, r.cw, r.ch);
        const QRectF drawn = Drawn(t, info, r.w, r.h);
        EXPECT_NEAR(drawn.center().x(), r.cw / 2.0, 1e-9) << s;
        EXPECT_NEAR(drawn.center().y(), r.ch / 2.0, 1e-9) << s;
        EXPECT_LT(drawn.width(), r.cw);
    }
}

TEST_P(SvgViewFit, AboveOneHundredTheDrawingCoversTheView)
{
    const FitRow &r = GetParam();
    // Large enough for both sides of the drawing to exceed the view in each row. The narrowest
    // case is 200 x 400 in 400 x 300, which becomes 450 x 900; at twice the size it would be only
    // 300 wide and could not cover the 400.
    const double s = 3;
    const TSvgScaleInfo info = SvgScaleInfo(r.w, r.h, r.cw, r.ch, s);
    for (const QPointF &wanted : { QPointF(1e6, 1e6), QPointF(-1e6, -1e6), QPointF(-10, -10) }) {
        const QPointF t = ClampSvgTranslation(wanted, s, info, r.w, r.h, r.cw, r.ch);
        const QRectF drawn = Drawn(t, info, r.w, r.h);
        EXPECT_LE(drawn.left(), 1e-9);
        EXPECT_LE(drawn.top(), 1e-9);
        EXPECT_GE(drawn.right(), r.cw - 1e-9);
        EXPECT_GE(drawn.bottom(), r.ch - 1e-9);
    }
    // A translation inside the limits stays.
    const QPointF once
        = ClampSvgTranslation(QPointF(-r.cw * 0.5, -r.ch * 0.5), s, info, r.w, r.h, r.cw, r.ch);
    // The first clamp may still move the point. For 200 x 400 in 400 x 300 the x limits are -425
    // and -375, so -200 has to change. What is checked is that clamping an already clamped
    // translation leaves it alone.
    const QPointF twice = ClampSvgTranslation(once, s, info, r.w, r.h, r.cw, r.ch);
    EXPECT_NEAR(twice.x(), once.x(), 1e-9);
    EXPECT_NEAR(twice.y(), once.y(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Proportions, SvgViewFit,
    ::testing::Values(FitRow { { "margins_above_and_below" }, 400, 200, 400, 300 },
        FitRow { { "margins_left_and_right" }, 200, 400, 400, 300 },
        FitRow { { "same_proportions" }, 800, 600, 400, 300 }),
    zubtest::RowName);

TEST(SvgViewFit, ScaleInfoOfTheWiderDrawing)
{
    // 400 x 200 in 400 x 300: two drawing pixels per view pixel at 50 %, and
    // 50 drawing pixels of margin above.
    const TSvgScaleInfo info = SvgScaleInfo(400, 200, 400, 300, 0.5);
    // At 100 % the 400 pixels of width fit one to one, so p is 1 and half the zoom doubles it. The
    // margin is (300 - 200) / 2 = 50, that of the fit at 100 %: it does not grow as the zoom
    // falls.
    EXPECT_DOUBLE_EQ(info.p, 2);
    EXPECT_DOUBLE_EQ(info.ox, 0);
    EXPECT_DOUBLE_EQ(info.oy, 50);
    // An empty view counts as one pixel; a zoom that rounds to 0 as 1 %.
    EXPECT_GT(SvgScaleInfo(400, 200, 0, 0, 0.001).p, 0);
}

// --- the overview's rectangle ----------------------------------------------------

TEST(SvgPanRect, MainViewAtTwoHundredPercent)
{
    // The side that limits the fit, here the height, shows 400 / 2 = 200 units. The view is wider
    // than the drawing by 2 / 1.5, so the width is 200 x 1.333.
    const QSizeF size = SvgPanRectSize(400, 400, 800, 600, 2.0);
    EXPECT_NEAR(size.width(), 266.667, 1e-3);
    EXPECT_DOUBLE_EQ(size.height(), 200);
    // Never more than the whole view box.
    EXPECT_EQ(SvgPanRectSize(400, 400, 800, 600, 0.5), QSizeF(400, 400));
    // Tall view: the height grows instead.
    const QSizeF tall = SvgPanRectSize(400, 400, 300, 600, 4.0);
    // Now the width limits the fit, 300 / 400 = 0.75 against 600 / 400 = 1.5: 400 / 4 = 100 wide,
    // and twice that high.
    EXPECT_DOUBLE_EQ(tall.width(), 100);
    EXPECT_DOUBLE_EQ(tall.height(), 200);
    // No view size yet, or no zoom: nothing divides by zero.
    EXPECT_EQ(SvgPanRectSize(400, 400, 0, 0, 2.0), QSizeF(200, 200));
    // A zoom of 0 gives the whole view box.
    EXPECT_EQ(SvgPanRectSize(400, 400, 800, 600, 0), QSizeF(400, 400));
}

// --- where a drawing comes from ------------------------------------------------------

const QByteArray kSmallSvg = "<?xml version=\"1.0\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                             "<rect width=\"5\" height=\"5\"/></svg>";

// Works on a copy because QBuffer needs an array it may change. QBuffer writes straight into
// result, so the data is complete without closing the buffer first.
QByteArray CompressedSvg(const QByteArray &plain, int kind)
{
    QByteArray source = plain;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    CompressStream(&in, &out, kind);
    return result;
}

// The same path through two buffers, with a password in place of the kind of compression.
QByteArray Enciphered(const QByteArray &plain, const QString &password)
{
    QByteArray source = plain;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    EncryptStream(&in, &out, password);
    return result;
}

struct ContentRow : zubtest::NamedRow {
    QByteArray data;
    bool accepted;
};

class SvgFileContent : public ::testing::TestWithParam<ContentRow>
{
};

TEST_P(SvgFileContent, SmallFilesMustBeXml)
{
    EXPECT_EQ(IsSvgFileContent(GetParam().data), GetParam().accepted);
}

// The 1000 bytes of text pass by their size alone; 500 bytes of the same text are refused. Packed
// data is judged by what it inflates to, so the gzip of text fails although its packing is valid.
// The drawing without an XML declaration is refused by this check, though ReadSvgDocument takes
// one.
INSTANTIATE_TEST_SUITE_P(Contents, SvgFileContent,
    ::testing::Values(ContentRow { { "xml" }, kSmallSvg, true },
        ContentRow { { "gzip_of_xml" }, CompressedSvg(kSmallSvg, ckGzip), true },
        ContentRow { { "zlib_of_xml" }, CompressedSvg(kSmallSvg, ckZlibDefault), true },
        ContentRow {
            { "svg_without_declaration" }, kSmallSvg.mid(kSmallSvg.indexOf("<svg")), false },
        ContentRow { { "text_of_500_bytes" }, QByteArray(500, 'x'), false },
        ContentRow { { "gzip_of_text" }, CompressedSvg(QByteArray(500, 'x'), ckGzip), false },
        ContentRow { { "empty" }, QByteArray(), false },
        ContentRow { { "anything_of_1000_bytes" }, QByteArray(1000, 'x'), true }),
    zubtest::RowName);

TEST(SvgSource, AddressesAndMemoryNames)
{
    // The scheme is matched without regard to case, and only at the start: a local path that
    // merely contains 'http:' is no address.
    EXPECT_TRUE(IsSvgAddress(u"HTTPS://example.org/a.svg"_s));
    EXPECT_TRUE(IsSvgAddress(u"http:x"_s));
    EXPECT_FALSE(IsSvgAddress(u"/tmp/http:.svg"_s));

    // Each call returns a name of its own, and the password is kept beside the data, so whoever
    // has the name gets both.
    const QString first = KeepSvgInMemory(kSmallSvg, u"pw"_s);
    const QString second = KeepSvgInMemory("other");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.endsWith(u".svg"_s));
    QByteArray data;
    QString password;
    ASSERT_TRUE(FindSvgInMemory(first, data, password));
    EXPECT_EQ(data, kSmallSvg);
    EXPECT_EQ(password, u"pw"_s);
    ReleaseSvgInMemory(first);
    // Releasing one name must not touch the other. The second is released as well, so that this
    // test leaves nothing of its own in memory.
    EXPECT_FALSE(FindSvgInMemory(first, data, password));
    EXPECT_TRUE(FindSvgInMemory(second, data, password));
    ReleaseSvgInMemory(second);
}

TEST(SvgSource, ReadsPlainCompressedAndEncipheredDrawings)
{
    EXPECT_TRUE(ReadSvgDocument(kSmallSvg, QString(), u"a.svg"_s));
    EXPECT_TRUE(ReadSvgDocument(CompressedSvg(kSmallSvg, ckGzip), QString(), u"a.svgz"_s));
    EXPECT_TRUE(ReadSvgDocument(CompressedSvg(kSmallSvg, ckZlibMaximum), QString(), u"a.svgz"_s));
    // A password does not stop a plain drawing.
    EXPECT_TRUE(ReadSvgDocument(kSmallSvg, u"secret"_s, u"a.svg"_s));
    const QByteArray cipher = Enciphered(kSmallSvg, u"secret"_s);
    // Makes sure the text really is hidden; otherwise the next read could succeed without
    // deciphering anything.
    ASSERT_FALSE(cipher.contains("<svg"));
    const auto dom = ReadSvgDocument(cipher, u"secret"_s, u"a.svg"_s);
    ASSERT_TRUE(dom);
    // An attribute of the original drawing shows that the content came through, not merely that
    // some document was made.
    EXPECT_EQ(dom->RootElement().attribute(u"viewBox"_s), u"0 0 10 10"_s);
}

TEST(SvgSource, RefusesWhatIsNoDrawing)
{
    // Returns the message of the exception, or an empty string if the data was read. The last
    // check below relies on that: an empty message means the drawing was accepted.
    const auto message = [](const QByteArray &data, const QString &password) {
        try {
            ReadSvgDocument(data, password, u"drawing.svg"_s);
        } catch (const QKException &error) {
            return error.WideMessage();
        }
        return QString();
    };
    // Enciphered without a password, text with or without one, and cipher
    // text under the wrong password: each names the drawing.
    const QByteArray cipher = Enciphered(kSmallSvg, u"secret"_s);
    EXPECT_TRUE(message(cipher, QString()).contains(u"drawing.svg"_s));
    EXPECT_TRUE(message("just text", QString()).contains(u"drawing.svg"_s));
    const QString wrong = message(cipher, u"other"_s);
    EXPECT_TRUE(wrong.contains(u"drawing.svg"_s)) << wrong.toStdString();
    EXPECT_FALSE(message("<svg xmlns='http://www.w3.org/2000/svg'/>", QString()).size() > 0);
}

} // namespace
