// The CGM reader and its pictures: the sample drawing written by the test
// writer at every precision, and by hand in clear text, renders to the golden
// picture; the named grobjects become hotspots; damaged files end in an error
// or draw what is valid.

#include "viewers/zub_cgm_reader.h"
#include "viewers/zub_cgm_render.h"
#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_image_worker_client.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_vector_drawings.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_cgm_sample.h"
#include "zub_fuzz_seeds.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zubtest::TCgmWriter;

namespace
{

constexpr int kDpi = 100; // one VDC unit of the sample is one pixel

QByteArray ClearTextSample()
{
    return zubtest::ReadBytes(zubtest::DataFile(u"cgm/sample.cgm"_s));
}

QImage Golden()
{
    return QImage(zubtest::DataFile(u"cgm/sample.png"_s)).convertToFormat(QImage::Format_RGB888);
}

// The share of pixels whose colour differs by more than the tolerance in a
// channel; 1 when the sizes differ.
double Differing(const QImage &a, const QImage &b, int tolerance = 64)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    qint64 off = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QColor p = x.pixelColor(col, row);
            const QColor q = y.pixelColor(col, row);
            if (std::abs(p.red() - q.red()) > tolerance
                || std::abs(p.green() - q.green()) > tolerance
                || std::abs(p.blue() - q.blue()) > tolerance)
                ++off;
        }
    }
    return double(off) / (double(x.width()) * x.height());
}

bool Near(const QColor &colour, const QColor &expected, int tolerance = 40)
{
    return std::abs(colour.red() - expected.red()) <= tolerance
        && std::abs(colour.green() - expected.green()) <= tolerance
        && std::abs(colour.blue() - expected.blue()) <= tolerance;
}

// The darkest pixel's grey value in a region.
int Darkest(const QImage &image, const QRect &area)
{
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TCgmRenderResult Render(const QByteArray &bytes)
{
    zubtest::FuzzSeed("fuzz_cgm", bytes);
    return RenderCgm(bytes, kDpi, 4000000);
}

struct EncodingRow : zubtest::NamedRow {
    TCgmWriter::TReal real;
    bool vdcReal;
    TCgmWriter::TReal vdcRealForm;
    int integerBits;
    int vdcIntegerBits;
    int indexBits;
    int colourIndexBits;
    int partitionBytes;
};

class CgmEncodings : public ::testing::TestWithParam<EncodingRow>
{
};

} // namespace

TEST(CgmSample, RendersTheGoldenPictureWithEveryPrimitiveWhereItBelongs)
{
    const TCgmRenderResult result = Render(zubtest::CgmSample(TCgmWriter()));
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped, 0);
    EXPECT_EQ(result.Sheets, 2);
    const QImage &image = result.Picture;
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.dotsPerMeterX(), 3937);
    if (qEnvironmentVariableIsSet("ZUB_WRITE_GOLDEN"))
        image.save(zubtest::DataFile(u"cgm/sample.png"_s));

    // the first picture is shown, not the black second one
    EXPECT_TRUE(Near(image.pixelColor(5, 5), Qt::white));
    // the filled polygon, in the colour table's red
    EXPECT_TRUE(Near(image.pixelColor(70, 60), QColor(200, 0, 0)));
    // the hatch: blue lines with white between them inside the rectangle
    int blue = 0;
    int white = 0;
    for (int y = 22; y < 98; ++y) {
        const QColor c = image.pixelColor(200, y);
        blue += Near(c, QColor(0, 0, 200), 60);
        white += Near(c, Qt::white, 30);
    }
    EXPECT_GT(blue, 5);
    EXPECT_GT(white, 30);
    // the pie of the elliptical arc: the quadrant from the start vector (1,0)
    // to the end vector (0,1) only
    EXPECT_TRUE(Near(image.pixelColor(120, 190), QColor(0, 160, 0)));
    EXPECT_TRUE(Near(image.pixelColor(80, 190), Qt::white));
    EXPECT_TRUE(Near(image.pixelColor(120, 210), Qt::white));
    // the polybezier passes near the middle of its control polygon, in green
    int green = 0;
    for (int y = 60; y < 140; ++y)
        green += Near(image.pixelColor(330, y), QColor(0, 160, 0), 60);
    EXPECT_GT(green, 0);
    // the cell array: P is the first cell's corner, R ends the first row
    EXPECT_TRUE(Near(image.pixelColor(320, 220), QColor(200, 0, 0)));
    EXPECT_TRUE(Near(image.pixelColor(360, 220), QColor(0, 0, 200)));
    EXPECT_TRUE(Near(image.pixelColor(320, 260), QColor(0, 160, 0)));
    EXPECT_TRUE(Near(image.pixelColor(360, 260), Qt::black));
    // restricted text: squeezed into its box, nothing right of it
    EXPECT_LT(Darkest(image, QRect(200, 138, 100, 24)), 100);
    EXPECT_GT(Darkest(image, QRect(306, 136, 90, 28)), 200);

    EXPECT_LT(Differing(image, Golden()), 0.005);
}

TEST(CgmSample, DefaultPrecisionsNeedNoDeclaration)
{
    const TCgmRenderResult result = Render(zubtest::CgmSample(TCgmWriter(), false));
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped, 0);
    EXPECT_LT(Differing(result.Picture, Golden()), 0.005);
}

TEST(CgmSample, ClearTextDrawsWhatTheBinaryDraws)
{
    const TCgmMetafile metafile = ReadCgm(ClearTextSample());
    EXPECT_TRUE(metafile.ClearText);
    EXPECT_EQ(metafile.Skipped, 0);
    EXPECT_EQ(metafile.Fonts, QStringList({ u"Helvetica"_s, u"Times-Roman"_s }));
    EXPECT_EQ(metafile.Version, 4);
    const TCgmRenderResult result = Render(ClearTextSample());
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Sheets, 2);
    EXPECT_LT(Differing(result.Picture, Golden()), 0.005);
}

TEST_P(CgmEncodings, DrawTheSamePicture)
{
    const EncodingRow &row = GetParam();
    TCgmWriter writer;
    writer.Real = row.real;
    writer.VdcReal = row.vdcReal;
    writer.VdcRealForm = row.vdcRealForm;
    writer.IntegerBits = row.integerBits;
    writer.VdcIntegerBits = row.vdcIntegerBits;
    writer.IndexBits = row.indexBits;
    writer.ColourIndexBits = row.colourIndexBits;
    writer.PartitionBytes = row.partitionBytes;
    const TCgmRenderResult result = Render(zubtest::CgmSample(writer));
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped, 0);
    EXPECT_LT(Differing(result.Picture, Golden()), 0.005);
    EXPECT_EQ(result.Hotspots.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Precisions, CgmEncodings,
    testing::Values(EncodingRow { { "VdcFixed32" }, TCgmWriter::TReal::Fixed32, true,
                        TCgmWriter::TReal::Fixed32, 16, 16, 16, 8, 32767 },
        EncodingRow { { "VdcFixed64" }, TCgmWriter::TReal::Fixed64, true,
            TCgmWriter::TReal::Fixed64, 16, 16, 16, 8, 32767 },
        EncodingRow { { "VdcFloat32" }, TCgmWriter::TReal::Float32, true,
            TCgmWriter::TReal::Float32, 16, 16, 16, 8, 32767 },
        EncodingRow { { "VdcFloat64" }, TCgmWriter::TReal::Float64, true,
            TCgmWriter::TReal::Float64, 16, 16, 16, 8, 32767 },
        EncodingRow { { "Integers32" }, TCgmWriter::TReal::Fixed32, false,
            TCgmWriter::TReal::Fixed32, 32, 32, 32, 16, 32767 },
        EncodingRow { { "Integers8Index24" }, TCgmWriter::TReal::Fixed32, false,
            TCgmWriter::TReal::Fixed32, 8, 24, 8, 24, 32767 },
        EncodingRow { { "LongFormPartitions" }, TCgmWriter::TReal::Fixed32, false,
            TCgmWriter::TReal::Fixed32, 16, 16, 16, 8, 6 }),
    zubtest::RowName);

TEST(CgmHotspots, NamedGrobjectsByRegionOrElementBounds)
{
    for (const QByteArray &bytes : { zubtest::CgmSample(TCgmWriter()), ClearTextSample() }) {
        const TCgmRenderResult result = Render(bytes);
        ASSERT_EQ(result.Hotspots.size(), 3u);
        const auto near = [](const QRect &r, const QRect &expected) {
            return std::abs(r.left() - expected.left()) <= 1
                && std::abs(r.top() - expected.top()) <= 1
                && std::abs(r.right() - expected.right()) <= 1
                && std::abs(r.bottom() - expected.bottom()) <= 1;
        };
        EXPECT_EQ(result.Hotspots[0].Name, u"Bolt"_s);
        EXPECT_EQ(result.Hotspots[0].Id, u"obj1"_s);
        EXPECT_TRUE(near(result.Hotspots[0].Rect, QRect(QPoint(20, 20), QPoint(120, 100))))
            << result.Hotspots[0].Rect.left() << "," << result.Hotspots[0].Rect.top();
        // the region, not the rectangle drawn inside it
        EXPECT_EQ(result.Hotspots[1].Name, u"Nut"_s);
        EXPECT_TRUE(near(result.Hotspots[1].Rect, QRect(QPoint(140, 10), QPoint(260, 110))));
        EXPECT_EQ(result.Hotspots[2].Name, u"Bolt"_s);
        EXPECT_EQ(result.Hotspots[2].LinkUri, u"parts.html"_s);
        const QRect curve = result.Hotspots[2].Rect;
        EXPECT_TRUE(curve.left() >= 279 && curve.right() <= 381 && curve.top() >= 0
            && curve.bottom() <= 160)
            << curve.left() << "," << curve.top() << "," << curve.right() << "," << curve.bottom();
    }
    // the layer holds them all: its bounds are theirs together
    const TCgmMetafile metafile = ReadCgm(zubtest::CgmSample(TCgmWriter()));
    ASSERT_EQ(metafile.First.Objects.size(), 4u);
    EXPECT_EQ(metafile.First.Objects[0].Type, u"layer"_s);
    EXPECT_EQ(metafile.First.Objects[1].Parent, 0);
    EXPECT_TRUE(metafile.First.Objects[0].Bounds.contains(QRectF(150, 200, 100, 80)));
    EXPECT_EQ(metafile.First.Objects[3].Attributes.at(u"linkuri"_s), u"parts.html\n\n_self"_s);
}

// A grobject whose outline lies far outside every picture (the fuzzer's
// 1e30) keeps a hotspot at the picture's far side instead of overflowing.
TEST(CgmHotspots, FarOutOutlineIsHeldInsideTheIntegerRange)
{
    TCgmPicture picture;
    TCgmObject far;
    far.Type = u"grobject"_s;
    far.Name = u"Far"_s;
    far.Bounds = QRectF(QPointF(-1e30, 10), QPointF(1e30, 20));
    picture.Objects.push_back(far);
    TCgmLayout layout;
    layout.Size = QSize(400, 300);
    const std::vector<TCgmHotspot> hotspots = CgmHotspots(picture, layout);
    ASSERT_EQ(hotspots.size(), 1u);
    EXPECT_EQ(hotspots[0].Rect.left(), -(1 << 30));
    EXPECT_EQ(hotspots[0].Rect.right(), (1 << 30) - 1);
    EXPECT_EQ(hotspots[0].Rect.top(), 10);
    EXPECT_EQ(hotspots[0].Rect.bottom(), 19);
}

// A picture a trillion units wide and one high fits the pixel area but
// not a side: its longest side is held at 65,536 pixels.
TEST(CgmHotspots, AThinPictureKeepsItsLongestSideInRange)
{
    TCgmPicture picture;
    picture.ExtentFirst = QPointF(0, 0);
    picture.ExtentSecond = QPointF(1e12, 1);
    picture.MetricFactor = 1; // a millimetre a unit
    const TCgmLayout layout = CgmLayout(picture, 100, 256 * 1024 * 1024);
    EXPECT_EQ(layout.Size, QSize(1 << 16, 1));
}

TEST(CgmRasterEngine, DetectsLoadsAndListsHotspotsOfTheFile)
{
    const QByteArray bytes = zubtest::CgmSample(TCgmWriter());
    EXPECT_EQ(DetectVectorDrawing(bytes), pfCgm);
    EXPECT_EQ(DetectVectorDrawing(ClearTextSample()), pfCgm);
    EXPECT_EQ(DetectVectorDrawing("BEGIN"), 0);
    SetVectorDrawingResolution(kDpi);
    QImage picture;
    QString error;
    ASSERT_TRUE(RenderVectorDrawing(ClearTextSample(), pfCgm, picture, error));
    EXPECT_EQ(picture.size(), QSize(400, 300));

    const QString file = zubtest::NewFolder() + u"/d.cgm"_s;
    zubtest::WriteBytes(file, bytes);
    THotSpotLinksArray table;
    EXPECT_TRUE(ReadCgmHotspots(file, table));
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetText(1), u"Nut"_s);
    EXPECT_EQ(table.GetArt(1), u"N"_s);
    EXPECT_EQ(table.GetLeft(1), u"140"_s);
    EXPECT_EQ(table.GetBottom(1), u"109"_s);
    // the hotspot import takes the SEN file beside it and then the objects,
    // without asking the image worker
    zubtest::WriteBytes(QString(file).replace(u".cgm"_s, u".sen"_s),
        FormatSenLine(u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"N"_s, u"9"_s).toLatin1());
    THotSpotLinksArray imported;
    EXPECT_TRUE(LoadDrawingHotspots(file, imported, TLinkSource(), true, TMapStrToStr()));
    ASSERT_EQ(imported.GetRowCount(), 4);
    EXPECT_EQ(imported.GetText(0), u"9"_s);
    EXPECT_EQ(imported.GetText(3), u"Bolt"_s);

    THotSpotLinksArray none;
    zubtest::WriteBytes(file, "not a drawing");
    EXPECT_FALSE(ReadCgmHotspots(file, none));
    EXPECT_EQ(none.GetRowCount(), 0);
    SetVectorDrawingResolution(300);
}

// --- bad input ---------------------------------------------------------------------

TEST(CgmBadInput, EndsInAnErrorOrDrawsWhatIsValid)
{
    EXPECT_EQ(ReadCgm("").Error, u"not a CGM"_s);
    EXPECT_EQ(ReadCgm("hello world").Error, u"not a CGM"_s);
    // a metafile without a picture
    TCgmWriter empty;
    empty.Element(0, 1, TCgmWriter::S("x"));
    empty.Element(0, 2);
    EXPECT_FALSE(ReadCgm(empty.Bytes()).Error.isEmpty());
    EXPECT_TRUE(Render(empty.Bytes()).Picture.isNull());

    // an element whose length points past the end stops the reading; what
    // came before is drawn
    const QByteArray sample = zubtest::CgmSample(TCgmWriter());
    const qsizetype cut = sample.indexOf("WIDE") + 2;
    const TCgmRenderResult truncated = Render(sample.left(cut));
    ASSERT_FALSE(truncated.Picture.isNull()) << truncated.Error.toStdString();
    EXPECT_GE(truncated.Skipped, 1);
    EXPECT_TRUE(Near(truncated.Picture.pixelColor(70, 60), QColor(200, 0, 0)));
    // cut inside the header: no picture, a clear reason
    EXPECT_EQ(ReadCgm(sample.left(5)).Error, u"CGM truncated"_s);

    // an unknown element is skipped and counted
    TCgmWriter unknown;
    unknown.Element(0, 1, TCgmWriter::S("x"));
    unknown.Element(0, 3, TCgmWriter::S("p"));
    unknown.Element(2, 6, unknown.P(0, 0) + unknown.P(100, 100));
    unknown.Element(0, 4);
    unknown.Element(4, 99, unknown.P(1, 1));
    unknown.Element(5, 22, unknown.E(1));
    unknown.Element(4, 11, unknown.P(10, 10) + unknown.P(90, 90));
    unknown.Element(0, 5);
    unknown.Element(0, 2);
    const TCgmRenderResult skipped = RenderCgm(unknown.Bytes(), 20, 1000000);
    EXPECT_EQ(skipped.Skipped, 1);
    EXPECT_EQ(skipped.Shapes, 1);

    // a VDC extent of no area
    TCgmWriter flat = TCgmWriter();
    flat.Element(0, 1, TCgmWriter::S("x"));
    flat.Element(0, 3, TCgmWriter::S("p"));
    flat.Element(2, 6, flat.P(0, 0) + flat.P(100, 0));
    flat.Element(0, 4);
    flat.Element(0, 5);
    EXPECT_FALSE(RenderCgm(flat.Bytes(), 20, 1000000).Error.isEmpty());
}

// Numbers at the edge of what the file may give: an elliptical arc whose
// ellipse overflows (its angles are no numbers) draws nothing and the shapes
// after it are drawn; an aspect attribute's type past every kind of region
// gives no region.
TEST(CgmBadInput, ArcsOfOverflowingEllipsesAndRegionTypesPastTheKinds)
{
    TCgmWriter w;
    w.VdcReal = true;
    w.VdcRealForm = TCgmWriter::TReal::Float64;
    const TCgmWriter d;
    w.Element(0, 1, TCgmWriter::S("x"));
    w.Element(1, 3, d.E(1));
    w.Element(3, 2, d.E(0) + d.I(12) + d.I(52));
    w.Element(0, 3, TCgmWriter::S("p"));
    w.Element(2, 6, w.P(0, 0) + w.P(100, 100));
    w.Element(0, 4);
    for (const int id : { 18, 19 }) {
        QByteArray arc = w.P(-1e308, 0) + w.P(1e308, 0) + w.P(0, 1e308) + w.P(1, 0) + w.P(0, 1);
        if (id == 19)
            arc += w.E(0);
        w.Element(4, id, arc);
    }
    w.Element(4, 11, w.P(10, 10) + w.P(90, 90));
    w.Element(0, 5);
    w.Element(0, 2);
    const TCgmRenderResult arcs = Render(w.Bytes());
    ASSERT_TRUE(arcs.Error.isEmpty()) << arcs.Error.toStdString();
    EXPECT_EQ(arcs.Shapes, 1);

    const TCgmMetafile bare = ReadCgm("BEGMF;BEGPIC;BEGAPS;APSATTR''\"11 1 7777777777");
    EXPECT_TRUE(bare.First.Objects.empty() || bare.First.Objects[0].Region.isEmpty());
    for (const char *type : { "7777777777", "-7777777777", "5" }) {
        const TCgmMetafile far = ReadCgm(QByteArray("BEGMF 'r'; BEGPIC 'p'; BEGAPS 'o' 'grobject' STLIST;"
                                                    " APSATTR 'region' \"11 1 ")
            + type + " 16 4 10 10 20 20\"; BEGAPSBODY; ENDAPS; ENDPIC; ENDMF;");
        ASSERT_EQ(far.First.Objects.size(), 1u) << type;
        EXPECT_TRUE(far.First.Objects[0].Region.isEmpty()) << type;
    }
    const TCgmMetafile rectangle = ReadCgm("BEGMF 'r'; BEGPIC 'p'; BEGAPS 'o' 'grobject' STLIST;"
                                           " APSATTR 'region' \"11 1 1 16 4 10 10 20 20\";"
                                           " BEGAPSBODY; ENDAPS; ENDPIC; ENDMF;");
    ASSERT_EQ(rectangle.First.Objects.size(), 1u);
    EXPECT_EQ(rectangle.First.Objects[0].Region.boundingRect(), QRectF(10, 10, 10, 10));
}

TEST(CgmBadInput, CellArraysLargerThanTheirDataOrTheBound)
{
    const auto cells = [](qint64 nx, qint64 ny, const QByteArray &data) {
        TCgmWriter w;
        w.Element(0, 1, TCgmWriter::S("x"));
        w.Element(0, 3, TCgmWriter::S("p"));
        w.Element(2, 1, w.E(1) + TCgmWriter::RealAs(0.254, TCgmWriter::TReal::Float32));
        w.Element(2, 6, w.P(0, 0) + w.P(100, 100));
        w.Element(0, 4);
        w.Element(4, 9,
            w.P(0, 100) + w.P(100, 0) + w.P(100, 100) + w.I(nx) + w.I(ny) + w.I(8) + w.E(1) + data);
        w.Element(0, 5);
        return w.Bytes();
    };
    // 10 × 10 declared, one row of data: that row is drawn, the rest stays
    // background
    QByteArray row;
    for (int i = 0; i < 10; ++i)
        row.append(char(1));
    const TCgmRenderResult partial = RenderCgm(cells(10, 10, row), 100, 1000000);
    ASSERT_FALSE(partial.Picture.isNull());
    EXPECT_EQ(partial.Skipped, 1);
    EXPECT_TRUE(Near(partial.Picture.pixelColor(50, 5), Qt::black));
    EXPECT_TRUE(Near(partial.Picture.pixelColor(50, 50), Qt::white));
    // far more cells than any picture needs: refused without allocating
    const TCgmRenderResult huge = RenderCgm(cells(30000, 30000, row), 100, 1000000);
    ASSERT_FALSE(huge.Picture.isNull());
    EXPECT_EQ(huge.Skipped, 1);
    EXPECT_EQ(huge.Shapes, 0);
    // 32-bit cells are read; a precision of no cell size is not
    QByteArray wide;
    for (int i = 0; i < 100; ++i)
        wide += TCgmWriter::Signed(1, 32);
    const TCgmRenderResult cells32 = RenderCgm(
        cells(10, 10, wide)
            .replace(TCgmWriter().I(8) + TCgmWriter::E(1), TCgmWriter().I(32) + TCgmWriter::E(1)),
        100, 1000000);
    EXPECT_EQ(cells32.Skipped, 0);
    EXPECT_TRUE(Near(cells32.Picture.pixelColor(50, 50), Qt::black));
    const TCgmRenderResult cells3 = RenderCgm(
        cells(10, 10, row)
            .replace(TCgmWriter().I(8) + TCgmWriter::E(1), TCgmWriter().I(3) + TCgmWriter::E(1)),
        100, 1000000);
    EXPECT_EQ(cells3.Skipped, 1);
    // run lengths that run past the row
    TCgmWriter w;
    EXPECT_EQ(RenderCgm(cells(2, 2, w.I(5) + w.CI(1)), 100, 1000000).Skipped, 1);
}

// A polygon or line reaching millions of pixels past the picture is drawn
// where it lies on the picture, in the time a small one takes.
TEST(CgmBadInput, ShapesReachingFarPastThePictureDrawTheirVisiblePart)
{
    const QByteArray cgm = "BEGMF 'f'; BEGPIC 'p'; SCALEMODE metric 0.254; VDCEXT (0,0) (200,200);"
                           "COLRMODE direct; BEGPICBODY; INTSTYLE solid; FILLCOLR 255 0 0;"
                           "POLYGON (-3000000,-3000000) (3000000,-3000000) (100,150);"
                           "LINECOLR 0 0 255; LINEWIDTHMODE abs; LINEWIDTH 4;"
                           "LINE (-3000000,50) (3000000,50) (100,-3000000);"
                           "ENDPIC; ENDMF;";
    const TCgmRenderResult result = RenderCgm(cgm, kDpi, 4000000);
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped, 0);
    EXPECT_EQ(result.Shapes, 2);
    // the polygon's tip at (100,150): below it red, beside it white
    EXPECT_TRUE(Near(result.Picture.pixelColor(100, 100), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(result.Picture.pixelColor(10, 60), Qt::white));
    EXPECT_TRUE(Near(result.Picture.pixelColor(190, 60), Qt::white));
    // the line across the picture at y 50, and its way back down at x 100
    // which starts far to the right of the picture
    EXPECT_TRUE(Near(result.Picture.pixelColor(20, 150), QColor(0, 0, 255)));
    EXPECT_TRUE(Near(result.Picture.pixelColor(180, 150), QColor(0, 0, 255)));
    EXPECT_TRUE(Near(result.Picture.pixelColor(20, 140), QColor(255, 0, 0)));
}

// A clip rectangle clips from the start: the clip indicator is on until a
// picture turns it off.
TEST(CgmElements, ClipRectangleClipsUnlessTheIndicatorIsOff)
{
    const struct {
        const char *name;
        const char *indicator;
        bool clipped;
    } cases[] = { { "default", "", true }, { "on", "CLIP on;", true }, { "off", "CLIP off;", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray cgm = QByteArray("BEGMF 'c'; BEGPIC 'p'; SCALEMODE metric 0.254;"
                                          "VDCEXT (0,0) (200,200); COLRMODE direct; BEGPICBODY;"
                                          "CLIPRECT (0,0) (100,200);")
            + c.indicator
            + "INTSTYLE solid; FILLCOLR 255 0 0; RECT (20,20) (180,180); ENDPIC; ENDMF;";
        const TCgmRenderResult result = RenderCgm(cgm, kDpi, 4000000);
        ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
        EXPECT_TRUE(Near(result.Picture.pixelColor(50, 100), QColor(255, 0, 0)));
        EXPECT_TRUE(Near(result.Picture.pixelColor(150, 100), c.clipped ? Qt::white : Qt::red));
    }
}

// What is cut to the box lies inside it, and keeps what the box holds of it.
TEST(CgmBadInput, PathsAreCutToTheBoxAroundThePicture)
{
    const QRectF box(0, 0, 100, 50);
    const auto inside = [&box](const QPainterPath &path) {
        return box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(path.boundingRect());
    };
    const auto lines = [](std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.moveTo(*points.begin());
        for (auto at = points.begin() + 1; at != points.end(); ++at)
            path.lineTo(*at);
        return path;
    };
    // across from far left to far right: the piece from edge to edge
    const QPainterPath across = LinesInsideBox(lines({ { -1e7, 20 }, { 1e7, 30 } }), box);
    ASSERT_EQ(across.elementCount(), 2);
    EXPECT_TRUE(inside(across));
    EXPECT_NEAR(across.elementAt(0).x, 0, 1e-6);
    EXPECT_NEAR(across.elementAt(1).x, 100, 1e-6);
    EXPECT_NEAR(across.elementAt(0).y, 25, 1e-3);
    // passing beside the box, slanted or along an edge outside it: nothing
    EXPECT_TRUE(LinesInsideBox(lines({ { -1e7, 80 }, { 1e7, -1e7 } }), box).isEmpty());
    EXPECT_TRUE(LinesInsideBox(lines({ { -1e7, -5 }, { 1e7, -5 } }), box).isEmpty());
    EXPECT_TRUE(LinesInsideBox(lines({ { 150, -1e7 }, { 150, 1e7 } }), box).isEmpty());
    // along the box's own edge: kept
    EXPECT_EQ(LinesInsideBox(lines({ { -1e7, 0 }, { 1e7, 0 } }), box).elementCount(), 2);
    // in, out and in again: two pieces; a bend inside stays one piece
    const QPainterPath twice = LinesInsideBox(
        lines({ { 10, -1e7 }, { 10, 10 }, { 20, 10 }, { 20, 1e7 }, { 30, 1e7 }, { 30, 20 } }), box);
    EXPECT_TRUE(inside(twice));
    int pieces = 0;
    for (int i = 0; i < twice.elementCount(); ++i)
        pieces += twice.elementAt(i).isMoveTo() ? 1 : 0;
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(twice.elementCount(), 6);
    // a small path inside comes back as it is
    const QPainterPath small = lines({ { 1, 1 }, { 50, 40 } });
    EXPECT_EQ(LinesInsideBox(small, box), small);
    EXPECT_EQ(AreaInsideBox(small, box), small);
    // an area far larger than the box: the box is what is left of it
    QPainterPath huge;
    huge.addRect(-1e7, -1e7, 2e7, 2e7);
    const QPainterPath area = AreaInsideBox(huge, box);
    EXPECT_TRUE(inside(area));
    EXPECT_EQ(area.boundingRect(), box);
}

// A cell array may reach far past the picture: what lies on the picture is
// drawn cell by cell as if the whole array were, straight or slanted.
TEST(CgmBadInput, CellArraysReachingFarPastThePictureDrawTheirVisiblePart)
{
    const auto cells = [](QPoint p, QPoint q, QPoint r) {
        TCgmWriter w;
        w.Element(0, 1, TCgmWriter::S("x"));
        w.Element(0, 3, TCgmWriter::S("p"));
        w.Element(2, 1, w.E(1) + TCgmWriter::RealAs(0.254, TCgmWriter::TReal::Float32));
        w.Element(2, 6, w.P(0, 0) + w.P(100, 100));
        w.Element(0, 4);
        // two cells across, black and white
        w.Element(4, 9,
            w.P(p.x(), p.y()) + w.P(q.x(), q.y()) + w.P(r.x(), r.y()) + w.I(2) + w.I(1) + w.I(8)
                + w.E(1) + QByteArray("\x01\x00", 2));
        w.Element(0, 5);
        return RenderCgm(w.Bytes(), 100, 1000000);
    };
    // the black cell covers the picture, the white one lies beyond it
    const TCgmRenderResult wide = cells({ 0, 100 }, { 30000, 0 }, { 30000, 100 });
    ASSERT_FALSE(wide.Picture.isNull());
    EXPECT_EQ(wide.Shapes, 1);
    for (const QPoint at : { QPoint(1, 1), QPoint(50, 50), QPoint(98, 98) })
        EXPECT_TRUE(Near(wide.Picture.pixelColor(at), Qt::black)) << at.x() << ',' << at.y();
    // the boundary of the cells in the middle of the picture, the array
    // reaching 30,000 units below it
    const TCgmRenderResult tall = cells({ 0, 100 }, { 100, -30000 }, { 100, 100 });
    ASSERT_FALSE(tall.Picture.isNull());
    EXPECT_TRUE(Near(tall.Picture.pixelColor(25, 50), Qt::black));
    EXPECT_TRUE(Near(tall.Picture.pixelColor(75, 50), Qt::white));
    // slanted: a band 40 units high along the diagonal, its first cell
    // ending far past the picture's upper right corner; beside the band the
    // background shows
    const TCgmRenderResult slanted = cells({ 0, -20 }, { 30000, 30020 }, { 30000, 29980 });
    ASSERT_FALSE(slanted.Picture.isNull());
    EXPECT_TRUE(Near(slanted.Picture.pixelColor(50, 50), Qt::black));
    EXPECT_TRUE(Near(slanted.Picture.pixelColor(10, 10), Qt::white));
    EXPECT_TRUE(Near(slanted.Picture.pixelColor(90, 90), Qt::white));
}

TEST(CgmBadInput, RandomMutationsOfTheSamplesNeverCrash)
{
    // under the sanitizer build every read out of bounds is a failure
    QRandomGenerator random(189);
    const QByteArray samples[] = { zubtest::CgmSample(TCgmWriter()), ClearTextSample() };
    int drawn = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray bytes = samples[round % 2];
        const int edits = 1 + int(random.bounded(8));
        for (int e = 0; e < edits; ++e) {
            const int at = int(random.bounded(bytes.size()));
            switch (random.bounded(4)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.truncate(at);
                break;
            case 2:
                bytes.insert(at, char(random.bounded(256)));
                break;
            default:
                bytes[at] = char(0xFF);
                break;
            }
            if (bytes.isEmpty())
                break;
        }
        const TCgmRenderResult result = RenderCgm(bytes, 20, 200000);
        drawn += !result.Picture.isNull();
        EXPECT_TRUE(!result.Picture.isNull() || !result.Error.isEmpty());
    }
    EXPECT_GT(drawn, 100);
}

// --- the other elements ----------------------------------------------------------------

TEST(CgmElements, ClearTextDrawsEachElementWhereItBelongs)
{
    const QByteArray bytes = zubtest::ReadBytes(zubtest::DataFile(u"cgm/elements.cgm"_s));
    const TCgmRenderResult result = Render(bytes);
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped, 0);
    const QImage &image = result.Picture;
    ASSERT_EQ(image.size(), QSize(400, 300));
    if (qEnvironmentVariableIsSet("ZUB_WRITE_GOLDEN"))
        image.save(zubtest::DataFile(u"cgm/elements.png"_s));
    EXPECT_LT(Differing(image, QImage(zubtest::DataFile(u"cgm/elements.png"_s))), 0.005);
    const auto at = [&image](int x, int y) { return image.pixelColor(x, y); };

    // five hatches, each inked and each its own pattern
    QList<QImage> hatches;
    for (int i = 0; i < 5; ++i) {
        const QImage box = image.copy(12 + 60 * i, 12, 46, 36);
        EXPECT_LT(Darkest(box, box.rect()), 100) << "hatch " << i + 2;
        for (const QImage &other : std::as_const(hatches))
            EXPECT_NE(box, other) << "hatch " << i + 2;
        hatches.append(box);
    }
    // the polygon set: filled around its hole; visible edges on the outer
    // square only; the colours in direct mode from their extent
    EXPECT_TRUE(Near(at(20, 140), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(at(60, 110), Qt::white));
    EXPECT_TRUE(Near(at(10, 110), QColor(0, 0, 255)));
    EXPECT_FALSE(Near(at(40, 110), QColor(0, 0, 255)));
    // the circle clipped to the clip rectangle
    EXPECT_TRUE(Near(at(160, 110), QColor(0, 255, 0)));
    EXPECT_TRUE(Near(at(180, 110), Qt::white));
    // the chord of the arc from (1,0) to (-1,0): the upper half disc
    EXPECT_TRUE(Near(at(250, 100), QColor(0, 0, 255)));
    EXPECT_TRUE(Near(at(250, 120), Qt::white));
    // the arc through three points, round its centre
    EXPECT_LT(Darkest(image, QRect(336, 108, 8, 5)), 100);
    EXPECT_TRUE(Near(at(340, 140), Qt::white));
    // two separate lines, nothing joining them
    EXPECT_LT(Darkest(image, QRect(48, 198, 5, 5)), 100);
    EXPECT_LT(Darkest(image, QRect(48, 218, 5, 5)), 100);
    EXPECT_TRUE(Near(at(55, 210), Qt::white));
    // the dashed line has gaps
    int ink = 0;
    int gaps = 0;
    for (int x = 12; x < 98; ++x) {
        const int grey = Darkest(image, QRect(x, 239, 1, 3));
        ink += grey < 100;
        gaps += grey > 200;
    }
    EXPECT_GT(ink, 10);
    EXPECT_GT(gaps, 10);
    // the appended text widens the centred string on both sides
    EXPECT_LT(Darkest(image, QRect(228, 226, 14, 16)), 100);
    EXPECT_LT(Darkest(image, QRect(260, 226, 14, 16)), 100);
    // the ellipse of its conjugate diameters
    EXPECT_TRUE(Near(at(340, 240), QColor(255, 255, 0)));
    EXPECT_TRUE(Near(at(375, 240), QColor(255, 255, 0)));
    EXPECT_TRUE(Near(at(340, 215), Qt::white));
}

TEST(CgmElements, BinaryDefaultsReplacementRunLengthCellsAndLongStrings)
{
    TCgmWriter w;
    w.Element(0, 1, TCgmWriter::S("x"));
    w.Element(1, 7, w.I(16));
    w.ColourBits = 16;
    w.Element(1, 10, w.CD(0, 0, 0) + w.CD(65535, 65535, 65535));
    // the defaults replacement holds elements of its own
    TCgmWriter inner;
    inner.Element(2, 2, inner.E(1));
    w.Element(1, 12, inner.Bytes());
    w.Element(0, 3, TCgmWriter::S("p"));
    w.Element(2, 1, w.E(1) + TCgmWriter::RealAs(0.254, TCgmWriter::TReal::Float32));
    w.Element(2, 6, w.P(0, 0) + w.P(300, 100));
    w.Element(0, 4);
    // three cells in one row of runs: two red, one blue
    w.Element(4, 9,
        w.P(0, 100) + w.P(300, 0) + w.P(300, 100) + w.I(3) + w.I(1) + w.I(16) + w.E(0) + w.I(2)
            + w.CD(65535, 0, 0) + w.I(1) + w.CD(0, 0, 65535));
    const QByteArray longText(300, 'x');
    w.Element(4, 4, w.P(10, 10) + w.E(1) + TCgmWriter::S(longText));
    w.Element(0, 5);
    w.Element(0, 2);
    const TCgmMetafile metafile = ReadCgm(w.Bytes());
    EXPECT_EQ(metafile.Skipped, 0);
    ASSERT_EQ(metafile.First.Shapes.size(), 2u);
    EXPECT_EQ(metafile.First.Shapes[1].String, QString::fromLatin1(longText));
    const TCgmRenderResult result = Render(w.Bytes());
    ASSERT_FALSE(result.Picture.isNull());
    EXPECT_TRUE(Near(result.Picture.pixelColor(50, 50), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(result.Picture.pixelColor(150, 50), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(result.Picture.pixelColor(250, 50), QColor(0, 0, 255)));
}

struct AlignRow : zubtest::NamedRow {
    const char *align; // the vertical alignment's clear-text word
    int above; // the least rows of ink above the reference line
    int below; // and below it
};

class CgmTextAlignment : public ::testing::TestWithParam<AlignRow>
{
};

// An "H" of 40 pixels at the reference line y = 150 (picture row 150): the
// vertical alignment decides how much of it lies above and below the line.
TEST_P(CgmTextAlignment, PlacesTheStringAgainstItsReferencePoint)
{
    const QByteArray cgm = "BEGMF 'a'; BEGPIC 'p'; SCALEMODE metric 0.254; VDCEXT (0,0) (300,300);"
                           "BEGPICBODY; CHARHEIGHT 40; TEXTALIGN left "
        + QByteArray(GetParam().align) + " 0 0; TEXT (100,150) final 'H'; ENDPIC; ENDMF;";
    const TCgmRenderResult result = RenderCgm(cgm, kDpi, 4000000);
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped, 0);
    int first = -1;
    int last = -1;
    for (int y = 0; y < 300; ++y) {
        if (Darkest(result.Picture, QRect(95, y, 80, 1)) < 128) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    ASSERT_GE(first, 0) << "no ink";
    // the left edge of the string is the reference point
    EXPECT_GT(Darkest(result.Picture, QRect(80, first, 18, last - first + 1)), 128);
    const int above = 150 - first;
    const int below = last + 1 - 150;
    EXPECT_GE(above, GetParam().above) << above << " above, " << below << " below";
    EXPECT_GE(below, GetParam().below) << above << " above, " << below << " below";
    EXPECT_LE(above, GetParam().above + 12) << above << " above, " << below << " below";
    EXPECT_LE(below, GetParam().below + 12) << above << " above, " << below << " below";
}

INSTANTIATE_TEST_SUITE_P(Vertical, CgmTextAlignment,
    testing::Values(AlignRow { { "Base" }, "base", 24, 0 },
        AlignRow { { "Normal" }, "normvert", 24, 0 }, AlignRow { { "Cap" }, "cap", 0, 24 },
        AlignRow { { "Half" }, "half", 10, 10 }, AlignRow { { "Top" }, "top", -14, 28 },
        AlignRow { { "Bottom" }, "bottom", 34, -12 }),
    zubtest::RowName);

TEST(CgmElements, FigureFillsTheBoundaryItsPiecesMake)
{
    // two open lines and an arc make one closed boundary, filled red
    const QByteArray cgm = "BEGMF 'f'; BEGPIC 'p'; SCALEMODE metric 0.254; VDCEXT (0,0) (200,200);"
                           "COLRMODE direct; BEGPICBODY; INTSTYLE solid; FILLCOLR 255 0 0;"
                           "BEGFIGURE; LINE (20,20) (180,20); LINE (180,100) (20,100);"
                           "ENDFIGURE; ENDPIC; ENDMF;";
    const TCgmRenderResult result = RenderCgm(cgm, kDpi, 4000000);
    ASSERT_FALSE(result.Picture.isNull()) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped, 0);
    EXPECT_EQ(result.Shapes, 1);
    EXPECT_TRUE(Near(result.Picture.pixelColor(100, 140), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(result.Picture.pixelColor(100, 40), Qt::white));
}

TEST(CgmElements, AppendTextOnlyToAnOpenString)
{
    const TCgmMetafile closed = ReadCgm("BEGMF 'a'; BEGPIC 'p'; BEGPICBODY;"
                                        "TEXT (10,10) final 'AB'; APNDTEXT final 'CD'; ENDPIC;");
    ASSERT_EQ(closed.First.Shapes.size(), 1u);
    EXPECT_EQ(closed.First.Shapes[0].String, u"AB"_s);
    const TCgmMetafile none
        = ReadCgm("BEGMF 'a'; BEGPIC 'p'; BEGPICBODY; APNDTEXT final 'CD'; ENDPIC;");
    EXPECT_TRUE(none.First.Shapes.empty());
}

TEST(CgmElements, DisjointLinesOfAnOddPointCountAndNestedRecords)
{
    TCgmWriter w;
    w.Element(0, 1, TCgmWriter::S("x"));
    w.Element(0, 3, TCgmWriter::S("p"));
    w.Element(0, 4);
    // three points: one line, the last point alone draws nothing
    w.Element(4, 2, w.P(0, 0) + w.P(10, 10) + w.P(20, 0));
    // a name inside a nested record is read; one nested deeper than the
    // bound is not
    const auto nested = [&w](int depth) {
        QByteArray record = w.SDR({ { 14, { TCgmWriter::S("Bolt") } } });
        for (int level = 0; level < depth; ++level)
            record = TCgmWriter::S(w.IX(1) + w.I(1) + record);
        return record;
    };
    for (const int depth : { 1, 12 }) {
        w.Element(0, 21, TCgmWriter::S("o") + TCgmWriter::S("grobject") + w.E(0));
        w.Element(9, 1, TCgmWriter::S("name") + nested(depth));
        w.Element(0, 22);
        w.Element(0, 23);
    }
    w.Element(0, 5);
    const TCgmMetafile metafile = ReadCgm(w.Bytes());
    ASSERT_EQ(metafile.First.Shapes.size(), 1u);
    EXPECT_EQ(metafile.First.Shapes[0].Outline.elementCount(), 2);
    ASSERT_EQ(metafile.First.Objects.size(), 2u);
    EXPECT_EQ(metafile.First.Objects[0].Name, u"Bolt"_s);
    EXPECT_TRUE(metafile.First.Objects[1].Name.isEmpty());
}
