// WMF, EMF, EPS and DXF drawings read by the raster engine: small drawings
// written here byte by byte, rasterised, and sampled where ink must be.

#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_raster_gear.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_vector_drawings.h"

#include "support/zub_test_files.h"
#include "zub_fuzz_seeds.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class DrawingBytes
{
public:
    DrawingBytes &U16(int v)
    {
        const quint16 x = qToLittleEndian<quint16>(quint16(v));
        data.append(reinterpret_cast<const char *>(&x), 2);
        return *this;
    }
    DrawingBytes &U32(qint64 v)
    {
        const quint32 x = qToLittleEndian<quint32>(quint32(v));
        data.append(reinterpret_cast<const char *>(&x), 4);
        return *this;
    }
    QByteArray data;
};

// A placeable WMF of one inch (1000 units): a black filled rectangle
// 100..500 and a 40-unit line from (600, 100) to (900, 900).
QByteArray MakeWmf()
{
    DrawingBytes records;
    const auto record = [&records](int function, std::initializer_list<int> params) {
        records.U32(3 + qsizetype(params.size())).U16(function);
        for (int p : params)
            records.U16(p);
    };
    record(0x020B, { 0, 0 }); // SetWindowOrg
    record(0x020C, { 1000, 1000 }); // SetWindowExt
    record(0x02FC, { 0, 0, 0, 0 }); // CreateBrushIndirect: solid black
    record(0x012D, { 0 }); // SelectObject
    record(0x02FA, { 0, 40, 0, 0, 0 }); // CreatePenIndirect: solid, 40 wide, black
    record(0x012D, { 1 });
    record(0x041B, { 500, 500, 100, 100 }); // Rectangle: bottom, right, top, left
    record(0x0214, { 100, 600 }); // MoveTo: y, x
    record(0x0213, { 900, 900 }); // LineTo
    record(0x0000, {}); // end
    DrawingBytes header;
    header.U16(1).U16(9).U16(0x0300).U32((18 + records.data.size()) / 2).U16(2).U32(8).U16(0);
    DrawingBytes placeable;
    placeable.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(1000).U16(1000).U16(1000).U32(0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.data.constData() + 2 * i);
    placeable.U16(checksum);
    return placeable.data + header.data + records.data;
}

// An EMF of 1000 x 1000 device pixels on 254 mm: a black filled rectangle
// 100..500.
QByteArray MakeEmf()
{
    DrawingBytes body;
    body.U32(37).U32(12).U32(0x80000004); // SelectObject(BLACK_BRUSH)
    body.U32(43).U32(24).U32(100).U32(100).U32(500).U32(500); // Rectangle
    body.U32(14).U32(20).U32(0).U32(16).U32(20); // EOF
    DrawingBytes header;
    header.U32(1).U32(88);
    header.U32(0).U32(0).U32(999).U32(999); // bounds
    header.U32(0).U32(0).U32(25400).U32(25400); // frame, 0.01 mm
    header.U32(0x464D4520).U32(0x10000);
    header.U32(88 + body.data.size()).U32(4).U16(1).U16(0);
    header.U32(0).U32(0).U32(0);
    header.U32(1000).U32(1000).U32(254).U32(254);
    return header.data + body.data;
}

QByteArray MakeEps(const QByteArray &body)
{
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n" + body + "\nshowpage\n%%EOF\n";
}

const QByteArray kEpsSquare = "0 0 0 setrgbcolor 20 20 moveto 60 0 rlineto 0 60 rlineto "
                              "-60 0 rlineto closepath fill";

QByteArray MakeDxf()
{
    QStringList g;
    const auto add = [&g](int code, const QString &value) { g << QString::number(code) << value; };
    add(0, u"SECTION"_s);
    add(2, u"HEADER"_s);
    add(9, u"$INSUNITS"_s);
    add(70, u"4"_s);
    add(9, u"$EXTMIN"_s);
    add(10, u"0"_s);
    add(20, u"0"_s);
    add(9, u"$EXTMAX"_s);
    add(10, u"100"_s);
    add(20, u"100"_s);
    add(0, u"ENDSEC"_s);
    add(0, u"SECTION"_s);
    add(2, u"TABLES"_s);
    add(0, u"TABLE"_s);
    add(2, u"LAYER"_s);
    add(0, u"LAYER"_s);
    add(2, u"0"_s);
    add(62, u"7"_s);
    add(0, u"LAYER"_s);
    add(2, u"RED"_s);
    add(62, u"1"_s);
    add(0, u"ENDTAB"_s);
    add(0, u"ENDSEC"_s);
    add(0, u"SECTION"_s);
    add(2, u"BLOCKS"_s);
    add(0, u"BLOCK"_s);
    add(2, u"BAR"_s);
    add(10, u"0"_s);
    add(20, u"0"_s);
    add(0, u"SOLID"_s);
    add(8, u"0"_s);
    add(10, u"0"_s);
    add(20, u"0"_s);
    add(11, u"10"_s);
    add(21, u"0"_s);
    add(12, u"0"_s);
    add(22, u"4"_s);
    add(13, u"10"_s);
    add(23, u"4"_s);
    add(0, u"ENDBLK"_s);
    add(0, u"ENDSEC"_s);
    add(0, u"SECTION"_s);
    add(2, u"ENTITIES"_s);
    add(0, u"LINE"_s);
    add(8, u"0"_s);
    add(10, u"0"_s);
    add(20, u"50"_s);
    add(11, u"40"_s);
    add(21, u"50"_s);
    add(0, u"CIRCLE"_s);
    add(8, u"RED"_s);
    add(10, u"70"_s);
    add(20, u"70"_s);
    add(40, u"10"_s);
    add(0, u"TEXT"_s);
    add(8, u"0"_s);
    add(10, u"5"_s);
    add(20, u"5"_s);
    add(40, u"8"_s);
    add(1, u"HH"_s);
    add(0, u"INSERT"_s);
    add(2, u"BAR"_s);
    add(10, u"60"_s);
    add(20, u"20"_s);
    add(50, u"90"_s);
    add(0, u"INSERT"_s);
    add(2, u"BAR"_s);
    add(10, u"90"_s);
    add(20, u"20"_s);
    add(50, u"90"_s);
    add(0, u"HATCH"_s);
    add(8, u"0"_s);
    add(0, u"ENDSEC"_s);
    add(0, u"EOF"_s);
    return g.join(u"\r\n"_s).toLatin1() + "\r\n";
}

bool IsInk(QRgb p)
{
    return qGray(p) < 128 || (qRed(p) > 150 && qGreen(p) < 100); // black, or red
}

// Ink within radius pixels of the point (fractions of the picture's size).
bool InkNear(const QImage &image, double fx, double fy, int radius = 2)
{
    const int cx = int(fx * image.width());
    const int cy = int(fy * image.height());
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.valid(x, y) && IsInk(image.pixel(x, y)))
                return true;
    return false;
}

struct Sample {
    double x;
    double y;
    bool ink;
};

struct DrawingCase {
    const char *name;
    QByteArray (*make)();
    int code;
    QSize size; // at 300 dpi
    std::vector<Sample> samples;
};

const DrawingCase kCases[] = {
    // libwmf fits the drawn extent (80 .. 920 units) to the picture
    { "wmf", MakeWmf, pfWmf, { 300, 300 },
        { { 0.25, 0.25, true }, { 0.05, 0.95, false }, { 0.8, 0.5, true }, { 0.3, 0.8, false },
            { 0.9, 0.2, false } } },
    { "emf", MakeEmf, pfEmf, {},
        { { 0.3, 0.3, true }, { 0.05, 0.05, false }, { 0.7, 0.7, false } } },
    { "eps", [] { return MakeEps(kEpsSquare); }, pfEps, { 417, 417 },
        { { 0.5, 0.5, true }, { 0.1, 0.1, false }, { 0.9, 0.9, false } } },
    // y counts up in the drawing: fraction = 1 - y / 100
    { "dxf", MakeDxf, pfDxf, { 1182, 1182 },
        { { 0.20, 0.50, true }, { 0.80, 0.30, true }, { 0.58, 0.75, true }, { 0.88, 0.75, true },
            { 0.65, 0.78, false }, { 0.95, 0.78, false }, { 0.5, 0.1, false } } },
};

class VectorDrawing : public testing::TestWithParam<DrawingCase>
{
};

} // namespace

TEST_P(VectorDrawing, LoadsWithItsCodeAndInkWhereDrawn)
{
    const DrawingCase &c = GetParam();
    const QString folder = zubtest::NewFolder();
    const QString path = folder + u"/drawing."_s + QString::fromLatin1(c.name);
    zubtest::WriteBytes(path, c.make());
    zubtest::FuzzSeed((std::string("fuzz_") + c.name).c_str(), c.make());
    zubtest::FuzzSeed("fuzz_picture_engine", c.make());

    PictureEngine engine;
    ASSERT_TRUE(engine.LoadFromFile(path)) << engine.GetLastErrorText().toStdString();
    EXPECT_EQ(engine.GetSaveFormat(), c.code);
    EXPECT_EQ(engine.GetFormatName(), FormatCodeName(c.code));
    const QImage &picture = engine.Picture();
    if (c.size.isValid()) {
        EXPECT_NEAR(picture.width(), c.size.width(), 2);
        EXPECT_NEAR(picture.height(), c.size.height(), 2);
    }
    for (const Sample &s : c.samples)
        EXPECT_EQ(InkNear(picture, s.x, s.y), s.ink) << s.x << ", " << s.y;

    // the gear opens the same file; the engine converts it to PNG
    TQKGearDll gear;
    gear.LoadFromFile(path);
    EXPECT_EQ(gear.GetImageWidth(), picture.width());
    engine.SetSaveFormat(33);
    const QString png = folder + u"/drawing.png"_s;
    engine.SaveToFile(png);
    EXPECT_EQ(QImageReader(png).size(), picture.size());

    // a truncated file fails with the load error
    PictureEngine cut;
    const QString truncated = folder + u"/cut."_s + QString::fromLatin1(c.name);
    zubtest::WriteBytes(truncated, c.make().left(c.make().size() / 2));
    EXPECT_FALSE(cut.LoadFromFile(truncated));
    EXPECT_EQ(cut.GetLastResult(), plrDamaged);
    EXPECT_FALSE(cut.HasPicture());
}

INSTANTIATE_TEST_SUITE_P(Drawings, VectorDrawing, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<DrawingCase> &info) { return std::string(info.param.name); });

TEST(VectorDrawings, EpsCannotReadOtherFiles)
{
    const QString path = zubtest::NewFolder() + u"/peek.eps"_s;
    zubtest::WriteBytes(
        path, MakeEps("(/etc/passwd) (r) file 100 string readstring pop pop " + kEpsSquare));
    PictureEngine engine;
    EXPECT_FALSE(engine.LoadFromFile(path));
    EXPECT_EQ(engine.GetLastResult(), plrDamaged);
}

TEST(VectorDrawings, LargeDrawingsShrinkToThePixelBound)
{
    SetVectorDrawingPixelLimit(10000);
    QImage picture;
    QString error;
    EXPECT_TRUE(RenderVectorDrawing(MakeDxf(), pfDxf, picture, error));
    EXPECT_LE(qint64(picture.width()) * picture.height(), 10000);
    EXPECT_GE(picture.width(), 95);
    EXPECT_TRUE(RenderVectorDrawing(MakeEps(kEpsSquare), pfEps, picture, error));
    EXPECT_LE(qint64(picture.width()) * picture.height(), 10000);
    SetVectorDrawingPixelLimit(400LL * 1000 * 1000);
}

namespace
{

// A drawing of 100 x 100 units with one line along its top and, when given,
// one text entity of 20 units at (10, 10).
QByteArray MakeTextDxf(const QString &entity)
{
    QStringList g;
    const auto add = [&g](int code, const QString &value) { g << QString::number(code) << value; };
    add(0, u"SECTION"_s);
    add(2, u"HEADER"_s);
    add(9, u"$EXTMIN"_s);
    add(10, u"0"_s);
    add(20, u"0"_s);
    add(9, u"$EXTMAX"_s);
    add(10, u"100"_s);
    add(20, u"100"_s);
    add(0, u"ENDSEC"_s);
    add(0, u"SECTION"_s);
    add(2, u"ENTITIES"_s);
    add(0, u"LINE"_s);
    add(8, u"0"_s);
    add(10, u"0"_s);
    add(20, u"95"_s);
    add(11, u"100"_s);
    add(21, u"95"_s);
    if (entity == u"TEXT"_s) {
        add(0, u"TEXT"_s);
        add(8, u"0"_s);
        add(10, u"10"_s);
        add(20, u"10"_s);
        add(40, u"20"_s);
        add(1, u"HHH"_s);
    } else if (entity == u"MTEXT"_s) {
        // the head of a long MTEXT comes in groups 3, its end in group 1
        add(0, u"MTEXT"_s);
        add(8, u"0"_s);
        add(10, u"10"_s);
        add(20, u"30"_s);
        add(40, u"20"_s);
        add(3, u"{\\fArial|b0;H"_s);
        add(1, u"HH}"_s);
    }
    add(0, u"ENDSEC"_s);
    add(0, u"EOF"_s);
    return g.join(u"\r\n"_s).toLatin1() + "\r\n";
}

// Dark pixels inside the box (fractions of the picture's size).
int InkIn(const QImage &image, double left, double top, double right, double bottom)
{
    int count = 0;
    for (int y = int(top * image.height()); y < int(bottom * image.height()); ++y)
        for (int x = int(left * image.width()); x < int(right * image.width()); ++x)
            count += image.valid(x, y) && IsInk(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

// Position numbers and labels of DXF drawings are TEXT and MTEXT entities:
// their letters must appear where they stand, the MTEXT's head included.
TEST(VectorDrawings, DxfTextAndMTextDrawTheirLetters)
{
    struct Case {
        const char *entity;
        double top; // the text's box, y counted down from the picture's top
        double bottom;
    };
    for (const Case &c : { Case { "TEXT", 0.68, 0.92 }, Case { "MTEXT", 0.48, 0.72 } }) {
        SCOPED_TRACE(c.entity);
        QImage picture;
        QString error;
        ASSERT_TRUE(
            RenderVectorDrawing(MakeTextDxf(QString::fromLatin1(c.entity)), pfDxf, picture, error))
            << error.toStdString();
        QImage without;
        ASSERT_TRUE(RenderVectorDrawing(MakeTextDxf({}), pfDxf, without, error));
        ASSERT_EQ(picture.size(), without.size());
        EXPECT_EQ(InkIn(without, 0.05, c.top, 0.75, c.bottom), 0);
        // three letters H of 20 units (about 15 wide each) from x = 10: the
        // first two, the third, and nothing beyond it
        EXPECT_GT(InkIn(picture, 0.05, c.top, 0.40, c.bottom), 300);
        EXPECT_GT(InkIn(picture, 0.42, c.top, 0.58, c.bottom), 100);
        EXPECT_EQ(InkIn(picture, 0.65, c.top, 1.0, c.bottom), 0);
    }
}

TEST(VectorDrawings, BinaryOrEmptyDxfFails)
{
    QImage picture;
    QString error;
    EXPECT_FALSE(
        RenderVectorDrawing(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22), pfDxf, picture, error));
    EXPECT_FALSE(
        RenderVectorDrawing("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
            pfDxf, picture, error));
    EXPECT_EQ(DetectVectorDrawing("  0\r\nSECTION\r\n  2\r\nHEADER\r\n"), pfDxf);
    EXPECT_EQ(DetectVectorDrawing("GIF89a"), 0);
}

TEST(VectorDrawings, EpsThatRunsTooLongIsStopped)
{
    SetEpsTimeLimit(300);
    QImage picture;
    QString error;
    EXPECT_FALSE(RenderVectorDrawing(MakeEps("{ } loop"), pfEps, picture, error));
    SetEpsTimeLimit(60000);
}
