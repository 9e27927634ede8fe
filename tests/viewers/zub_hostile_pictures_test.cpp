// Damaged and hostile pictures and drawings: each is made here, byte by byte,
// and each reader must end at once with a clear message, allocating nothing
// the file's size does not justify, and never more than the picture-size
// rule allows.

#include "viewers/zub_dxf_reader.h"
#include "viewers/zub_gif_io.h"
#include "viewers/zub_icon_containers.h"
#include "viewers/zub_pcx.h"
#include "viewers/zub_picture_engine.h"
#include "viewers/zub_picture_format.h"
#include "viewers/zub_picture_limit.h"
#include "viewers/zub_tiff_io.h"
#include "viewers/zub_vector_drawings.h"

#include "config/zub_config.h"

#include "support/zub_test_files.h"
#include "zub_fuzz_seeds.h"
#include "support/zub_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace
{

class Bytes
{
public:
    Bytes &U8(int v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes &U16(int v)
    {
        const quint16 x = qToLittleEndian<quint16>(quint16(v));
        data.append(reinterpret_cast<const char *>(&x), 2);
        return *this;
    }
    Bytes &U32(qint64 v)
    {
        const quint32 x = qToLittleEndian<quint32>(quint32(v));
        data.append(reinterpret_cast<const char *>(&x), 4);
        return *this;
    }
    Bytes &Raw(const QByteArray &bytes)
    {
        data.append(bytes);
        return *this;
    }
    QByteArray data;
};

// The picture-size rule of a test, restored afterwards.
class LimitGuard
{
public:
    explicit LimitGuard(int megabytes)
        : m_old(PictureLimitMb())
    {
        SetPictureLimitMb(megabytes);
    }
    ~LimitGuard() { SetPictureLimitMb(m_old); }
    LimitGuard(const LimitGuard &) = delete;
    LimitGuard &operator=(const LimitGuard &) = delete;

private:
    int m_old;
};

// --- DXF -----------------------------------------------------------------------------

// A DXF of the header lines and the entities (code, value pairs), with the
// blocks given.
QByteArray Dxf(const QStringList &header, const QStringList &blocks, const QStringList &entities)
{
    QStringList g;
    g << u"0"_s << u"SECTION"_s << u"2"_s << u"HEADER"_s << header << u"0"_s << u"ENDSEC"_s;
    g << u"0"_s << u"SECTION"_s << u"2"_s << u"BLOCKS"_s << blocks << u"0"_s << u"ENDSEC"_s;
    g << u"0"_s << u"SECTION"_s << u"2"_s << u"ENTITIES"_s << entities << u"0"_s << u"ENDSEC"_s;
    g << u"0"_s << u"EOF"_s;
    return g.join(u"\r\n"_s).toLatin1() + "\r\n";
}

const QStringList kExtents = { u"9"_s, u"$EXTMIN"_s, u"10"_s, u"0"_s, u"20"_s, u"0"_s, u"9"_s,
    u"$EXTMAX"_s, u"10"_s, u"100"_s, u"20"_s, u"100"_s };

QStringList Arc(const QString &start, const QString &end)
{
    return { u"0"_s, u"ARC"_s, u"10"_s, u"50"_s, u"20"_s, u"50"_s, u"40"_s, u"40"_s, u"50"_s, start,
        u"51"_s, end };
}

QStringList Ellipse(const QString &start, const QString &end)
{
    return { u"0"_s, u"ELLIPSE"_s, u"10"_s, u"50"_s, u"20"_s, u"50"_s, u"11"_s, u"40"_s, u"21"_s,
        u"0"_s, u"40"_s, u"0.5"_s, u"41"_s, start, u"42"_s, end };
}

TDxfRenderResult RenderHostile(const QByteArray &dxf)
{
    zubtest::FuzzSeed("fuzz_dxf", dxf);
    return RenderDxf(dxf, 100, 4000000);
}

// Huge angles end at once and draw the same arc as the angles they stand for.
TEST(HostileDxf, HugeAnglesDrawTheArcTheyMean)
{
    struct Case {
        const char *name;
        QStringList hostile;
        QStringList plain;
    };
    const Case cases[] = {
        { "arc end far below its start", Arc(u"90"_s, u"-1e20"_s), {} },
        { "arc start far above", Arc(u"1e20"_s, u"0"_s), {} },
        { "arc turned by whole circles", Arc(u"3690"_s, u"-6930"_s), Arc(u"90"_s, u"270"_s) },
        { "ellipse end far below", Ellipse(u"1"_s, u"-1e20"_s), {} },
        { "ellipse start far above", Ellipse(u"1e20"_s, u"0"_s), {} },
        { "ellipse turned by whole turns", Ellipse(u"0"_s, u"-12.566370614359172"_s),
            Ellipse(u"0"_s, u"6.283185307179586"_s) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TDxfRenderResult hostile = RenderHostile(Dxf(kExtents, {}, c.hostile));
        ASSERT_FALSE(hostile.Picture.isNull()) << qPrintable(hostile.Error);
        EXPECT_EQ(hostile.Entities, 1);
        if (!c.plain.isEmpty()) {
            const TDxfRenderResult plain = RenderHostile(Dxf(kExtents, {}, c.plain));
            EXPECT_EQ(hostile.Picture, plain.Picture);
        }
    }
}

// The raster of a drawing is drawn without blending: an arc leaves only
// the paper and its own colour, crisp at any zoom.
TEST(DxfRaster, ArcIsDrawnWithoutBlendedEdges)
{
    const TDxfRenderResult result
        = RenderDxf(Dxf(kExtents, {}, Arc(u"0"_s, u"270"_s)), 100, 4000000);
    ASSERT_FALSE(result.Picture.isNull()) << qPrintable(result.Error);
    QSet<QRgb> colours;
    for (int y = 0; y < result.Picture.height(); ++y)
        for (int x = 0; x < result.Picture.width(); ++x)
            colours.insert(result.Picture.pixel(x, y));
    EXPECT_EQ(colours.size(), 2);
}

// An open polyline is drawn through its own points only: along the top of
// the drawing, nothing below it.
TEST(DxfRaster, OpenPolylineEndsAtItsLastPoint)
{
    for (const QStringList &points : { QStringList { u"10"_s, u"90"_s, u"90"_s, u"90"_s },
             QStringList { u"10"_s, u"90"_s, u"50"_s, u"95"_s, u"90"_s, u"90"_s } }) {
        QStringList entity { u"0"_s, u"LWPOLYLINE"_s, u"70"_s, u"0"_s };
        for (qsizetype i = 0; i + 1 < points.size(); i += 2)
            entity << u"10"_s << points[i] << u"20"_s << points[i + 1];
        const TDxfRenderResult result = RenderDxf(Dxf(kExtents, {}, entity), 100, 4000000);
        ASSERT_FALSE(result.Picture.isNull()) << qPrintable(result.Error);
        const QImage &picture = result.Picture;
        int inked = 0;
        int below = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++inked;
                    below += y >= picture.height() / 4 ? 1 : 0;
                }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(below, 0);
    }
}

// A block that inserts itself six times would be drawn 6^16 times: the work is
// counted and the drawing refused past what its size justifies.
TEST(HostileDxf, SelfInsertingBlocksStopAtTheWorkLimit)
{
    QStringList block = { u"0"_s, u"BLOCK"_s, u"2"_s, u"B"_s, u"10"_s, u"0"_s, u"20"_s, u"0"_s,
        u"0"_s, u"LINE"_s, u"10"_s, u"0"_s, u"20"_s, u"0"_s, u"11"_s, u"10"_s, u"21"_s, u"10"_s };
    for (int i = 0; i < 6; ++i)
        block << u"0"_s << u"INSERT"_s << u"2"_s << u"B"_s << u"10"_s << QString::number(i)
              << u"20"_s << u"0"_s << u"41"_s << u"0.5"_s << u"42"_s << u"0.5"_s;
    block << u"0"_s << u"ENDBLK"_s;
    const QStringList insert
        = { u"0"_s, u"INSERT"_s, u"2"_s, u"B"_s, u"10"_s, u"10"_s, u"20"_s, u"10"_s };
    const TDxfRenderResult result = RenderHostile(Dxf(kExtents, block, insert));
    EXPECT_TRUE(result.Picture.isNull());
    EXPECT_TRUE(result.Error.startsWith(u"drawing too complex"_s)) << qPrintable(result.Error);

    // a block inserted a few times in a nest is drawn
    QStringList nest = block.mid(0, 18);
    nest << u"0"_s << u"ENDBLK"_s << u"0"_s << u"BLOCK"_s << u"2"_s << u"C"_s;
    for (int i = 0; i < 6; ++i)
        nest << u"0"_s << u"INSERT"_s << u"2"_s << u"B"_s << u"10"_s << QString::number(10 * i)
             << u"20"_s << u"0"_s;
    nest << u"0"_s << u"ENDBLK"_s;
    const TDxfRenderResult drawn = RenderHostile(Dxf(
        kExtents, nest, { u"0"_s, u"INSERT"_s, u"2"_s, u"C"_s, u"10"_s, u"0"_s, u"20"_s, u"0"_s }));
    ASSERT_FALSE(drawn.Picture.isNull()) << qPrintable(drawn.Error);
    EXPECT_EQ(drawn.Entities, 13); // C, six inserts of B and their lines
}

// Extents and units no int can hold: a picture within the bounds, or a
// clear refusal, never an overflow.
TEST(HostileDxf, ExtremeExtentsAndUnitsStayWithinThePicture)
{
    const QStringList line = { u"0"_s, u"LINE"_s, u"10"_s, u"0"_s, u"20"_s, u"0"_s, u"11"_s, u"1"_s,
        u"21"_s, u"1e19"_s };
    struct Case {
        const char *name;
        QStringList header;
        QStringList entities;
    };
    const Case cases[] = {
        { "thin and long",
            { u"9"_s, u"$EXTMIN"_s, u"10"_s, u"0"_s, u"20"_s, u"0"_s, u"9"_s, u"$EXTMAX"_s, u"10"_s,
                u"1e-12"_s, u"20"_s, u"1e19"_s },
            line },
        { "extent of 1e21 in y",
            { u"9"_s, u"$EXTMIN"_s, u"10"_s, u"0"_s, u"20"_s, u"-1e21"_s, u"9"_s, u"$EXTMAX"_s,
                u"10"_s, u"1"_s, u"20"_s, u"1e21"_s },
            line },
        { "measured extent", {}, line },
        { "units of 1e21", QStringList { u"9"_s, u"$INSUNITS"_s, u"70"_s, u"1e21"_s } + kExtents,
            line },
        { "endless numbers", kExtents,
            { u"0"_s, u"LINE"_s, u"10"_s, u"inf"_s, u"20"_s, u"nan"_s, u"11"_s, u"1"_s, u"21"_s,
                u"1"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TDxfRenderResult result = RenderHostile(Dxf(c.header, {}, c.entities));
        if (result.Picture.isNull())
            continue; // refused: nothing to measure
        EXPECT_LE(qint64(result.Picture.width()) * result.Picture.height(), 4000000);
        EXPECT_TRUE(PictureFitsLimit(result.Picture.width(), result.Picture.height(), 24));
    }
}

// --- PCX -------------------------------------------------------------------------------

// A PCX header of width x height (8 bits, the planes given) and the data.
QByteArray PcxHeader(int width, int height, int planes, int bytesPerLine)
{
    QByteArray h(128, '\0');
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    qToLittleEndian<quint16>(quint16(width - 1), h.data() + 8);
    qToLittleEndian<quint16>(quint16(height - 1), h.data() + 10);
    h[65] = char(planes);
    qToLittleEndian<quint16>(quint16(bytesPerLine), h.data() + 66);
    return h;
}

TEST(HostilePcx, HeadersAskingForTooMuchAreRefusedBeforeAllocating)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *error;
    };
    const Case cases[] = {
        // 65535 x 65535 in true colour: 12 GB
        { "giant picture", PcxHeader(65535, 65535, 3, 65535) + "\xC1\x00", "picture too large" },
        // 20000 x 20000 grey is 382 MB
        { "over the rule", PcxHeader(20000, 20000, 1, 20000) + "\xC1\x00",
            "picture too large: 20000 x 20000 pixels, 382 MB (limit 256 MB)" },
        // 4000 x 4000 would fit, but two bytes of data cannot give 16 MB
        { "data too short", PcxHeader(4000, 4000, 1, 4000) + "\xFF\x00",
            "PCX data shorter than its header says" },
        // lines far wider than the picture
        { "wide lines", PcxHeader(1, 4000, 4, 65534) + "\xC1\x00", "picture too large" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int dpiX = 0;
        int dpiY = 0;
        QString error;
        zubtest::FuzzSeed("fuzz_pcx", c.bytes);
        EXPECT_TRUE(ReadPcx(c.bytes, dpiX, dpiY, &error).isNull());
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << qPrintable(error);
    }

    // through the engine, as viewers and icon containers load it
    PictureEngine engine;
    QByteArray giant = PcxHeader(65535, 65535, 3, 65535) + "\xC1\x00";
    QBuffer buffer(&giant);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(engine.LoadFromStream(&buffer));
    EXPECT_EQ(engine.GetLastResult(), plrOutOfMemory);
    EXPECT_TRUE(engine.GetLastErrorText().contains(u"picture too large: 65535 x 65535 pixels"_s))
        << qPrintable(engine.GetLastErrorText());

    // an icon of a grid row named by such a file is no icon
    const QString path = zubtest::ScratchPath(u"giant.pcx"_s);
    zubtest::WriteBytes(path, giant);
    TIconContainerPictureList icons;
    EXPECT_EQ(icons.IconIndex(path), -1);
    EXPECT_EQ(icons.Count(), 0);
}

TEST(HostilePcx, TheRuleFollowsItsSetting)
{
    // 1000 x 1000 grey, one run of 63 bytes after another: 1 MB
    QByteArray data;
    for (int i = 0; i < 1000 * 1000 / 63 + 1; ++i)
        data.append("\xFF\x80", 2);
    const QByteArray pcx = PcxHeader(1000, 1000, 1, 1000) + data;
    zubtest::FuzzSeed("fuzz_pcx", PcxHeader(20, 10, 3, 20) + data.left(40));
    zubtest::FuzzSeed("fuzz_picture_engine", PcxHeader(20, 10, 1, 20) + data.left(20));
    int dpiX = 0;
    int dpiY = 0;
    QString error;
    EXPECT_FALSE(ReadPcx(pcx, dpiX, dpiY, &error).isNull()) << qPrintable(error);
    LimitGuard limit(0); // raised to the smallest, 1 MB
    EXPECT_EQ(PictureByteLimit(), 1024 * 1024);
    EXPECT_FALSE(ReadPcx(pcx, dpiX, dpiY, &error).isNull()) << qPrintable(error);
    const QByteArray larger = PcxHeader(1100, 1000, 1, 1100) + data + data.left(4000);
    EXPECT_TRUE(ReadPcx(larger, dpiX, dpiY, &error).isNull());
    EXPECT_EQ(error, u"picture too large: 1100 x 1000 pixels, 2 MB (limit 1 MB)"_s);
}

// --- GIF -------------------------------------------------------------------------------

// A GIF89a of the screen's size with a frame of 1 x 1 (colour 1 of two),
// 35 bytes.
QByteArray Gif(int screenWidth, int screenHeight, bool interlaced = false)
{
    Bytes b;
    b.Raw("GIF89a").U16(screenWidth).U16(screenHeight).U8(0x80).U8(0).U8(0);
    b.U8(0).U8(0).U8(0).U8(255).U8(255).U8(255); // black, white
    b.U8(0x2C).U16(0).U16(0).U16(1).U16(1).U8(interlaced ? 0x40 : 0);
    // codes of 3 bits: clear (4), 1, end (5)
    b.U8(2).U8(2).U8(0x4C).U8(0x01).U8(0);
    b.U8(0x3B);
    return b.data;
}

TEST(HostileGif, AGiantScreenIsRefusedBeforeAllocating)
{
    ASSERT_EQ(Gif(65535, 65535).size(), 35);
    zubtest::FuzzSeed("fuzz_gif", Gif(65535, 65535));
    zubtest::FuzzSeed("fuzz_gif", Gif(3, 2, true));
    zubtest::FuzzSeed("fuzz_picture_engine", Gif(3, 2));
    const QString path = zubtest::ScratchPath(u"giant.gif"_s);
    zubtest::WriteBytes(path, Gif(65535, 65535));
    TGifInfo info;
    EXPECT_TRUE(ReadGifFrame(path, info).isNull());
    EXPECT_FALSE(info.Ok);
    EXPECT_EQ(info.Error, u"picture too large: 65535 x 65535 pixels, 4096 MB (limit 256 MB)"_s);

    // Qt's reader of the engine has the same limit
    PictureEngine engine;
    EXPECT_FALSE(engine.LoadFromFile(path));
    EXPECT_EQ(engine.GetLastResult(), plrOutOfMemory);
    EXPECT_TRUE(engine.GetLastErrorText().contains(u"picture too large"_s));
}

// A JPEG cut right after its start marker (found by the fuzzer): Qt's
// reader tells no valid format for it; the engine calls it damaged.
TEST(HostileJpeg, ACutStartIsDamaged)
{
    const QString path = zubtest::ScratchPath(u"cut.jpg"_s);
    zubtest::WriteBytes(path, QByteArray("\xFF\xD8\x00", 3));
    PictureEngine engine;
    EXPECT_FALSE(engine.LoadFromFile(path));
    EXPECT_EQ(engine.GetLastResult(), plrDamaged);
}

TEST(HostileGif, SmallScreensReadTheirFrame)
{
    for (const bool interlaced : { false, true }) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const QString path = zubtest::ScratchPath(u"small.gif"_s);
        zubtest::WriteBytes(path, Gif(3, 2, interlaced));
        TGifInfo info;
        const QImage frame = ReadGifFrame(path, info);
        ASSERT_FALSE(frame.isNull()) << qPrintable(info.Error);
        EXPECT_TRUE(info.Ok);
        EXPECT_EQ(info.Frames, 1);
        EXPECT_EQ(frame.size(), QSize(3, 2));
        EXPECT_EQ(frame.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(frame.pixel(1, 0), qRgb(0, 0, 0)); // the background
    }
    // a file cut before its end is damaged
    const QString path = zubtest::ScratchPath(u"cut.gif"_s);
    zubtest::WriteBytes(path, Gif(3, 2).left(30));
    TGifInfo info;
    EXPECT_TRUE(ReadGifFrame(path, info).isNull());
    EXPECT_FALSE(info.Ok);
}

// --- WMF -------------------------------------------------------------------------------

TEST(HostileWmf, HeaderSizesBeyondTheFileAreRefused)
{
    // 19 bytes whose largest record would be 2.5 GB
    Bytes giant;
    giant.U16(1).U16(9).U16(0x0300).U32(9).U16(0).U32(0x50000000).U16(0).U8(0);
    ASSERT_EQ(giant.data.size(), 19);
    Bytes longer;
    longer.U16(1).U16(9).U16(0x0300).U32(0x7FFFFFFF).U16(0).U32(3).U16(0).U32(3).U16(0);
    Bytes wrongHeader;
    wrongHeader.U16(1).U16(200).U16(0x0300).U32(12).U16(0).U32(3).U16(0).U32(3).U16(0);
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *error;
    };
    const Case cases[] = {
        { "largest record", giant.data, "WMF truncated" },
        { "file size", longer.data, "WMF truncated" },
        { "header size", wrongHeader.data, "WMF header" },
        { "placeable, then nothing", QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(20, '\0'),
            "WMF header" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zubtest::FuzzSeed("fuzz_wmf", c.bytes);
        QImage picture;
        QString error;
        EXPECT_FALSE(RenderVectorDrawing(c.bytes, pfWmf, picture, error));
        EXPECT_EQ(error, QString::fromLatin1(c.error));
    }
}

// --- EMF -------------------------------------------------------------------------------

// An EMF header of 88 bytes and the end record, with the description's
// length and place (UTF-16 characters) and the header's own size given.
QByteArray Emf(quint32 headerSize, quint32 descriptionLength, quint32 descriptionOffset)
{
    Bytes b;
    b.U32(1).U32(headerSize);
    b.U32(0).U32(0).U32(99).U32(99).U32(0).U32(0).U32(2540).U32(2540);
    b.U32(0x464D4520).U32(0x10000).U32(88 + 20).U32(2).U16(1).U16(0);
    b.U32(descriptionLength).U32(descriptionOffset).U32(0);
    b.U32(100).U32(100).U32(25).U32(25);
    b.U32(14).U32(20).U32(0).U32(16).U32(20); // end of file
    return b.data;
}

// The fuzzer found libemf2svg reading a description that lies past the
// file: the header's references are checked before it sees them.
TEST(HostileEmf, HeaderReferencesOutsideTheHeaderAreRefused)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool ok;
    };
    const Case cases[] = {
        { "plain", Emf(88, 0, 0), true },
        { "description past the file", Emf(88, 1, 145), false },
        { "description of no length past the file", Emf(88, 0, 145), false },
        { "description past the header", Emf(88, 4, 84), false },
        { "description inside the header", Emf(88, 4, 60), false },
        { "header larger than the file", Emf(4000, 0, 0), false },
        { "header smaller than a header", Emf(40, 0, 0), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zubtest::FuzzSeed("fuzz_emf", c.bytes);
        ASSERT_EQ(DetectVectorDrawing(c.bytes), pfEmf);
        QImage picture;
        QString error;
        EXPECT_EQ(RenderVectorDrawing(c.bytes, pfEmf, picture, error), c.ok) << qPrintable(error);
        if (!c.ok) {
            EXPECT_EQ(error, u"EMF header"_s);
        }
    }
}

// --- the picture-size rule --------------------------------------------------------------

TEST(PictureLimit, CountsBytesOfEveryDepthAndIsQtsOwn)
{
    EXPECT_EQ(PictureLimitMb(), kDefaultPictureLimitMb);
    EXPECT_EQ(PictureBytes(9, 2, 1), 4); // rows of whole bytes
    EXPECT_EQ(PictureBytes(1000, 1000, 24), 3000000);
    EXPECT_EQ(PictureBytes(0, 5, 8), -1);
    EXPECT_EQ(
        PictureBytes(qint64(1) << 40, qint64(1) << 40, 32), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(PictureFitsLimit(8192, 8192, 32)); // exactly 256 MB
    EXPECT_FALSE(PictureFitsLimit(8192, 8193, 32));
    EXPECT_TRUE(PictureFitsLimit(65535, 32768, 1));

    // Qt's readers refuse what ours refuse
    QImage picture(600, 600, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&out, "PNG"));
    zubtest::FuzzSeed("fuzz_picture_engine", png);
    for (const int compression : { tcNone, tcLzw, tcPackBits }) {
        QByteArray tiff;
        QBuffer tiffOut(&tiff);
        tiffOut.open(QIODevice::WriteOnly);
        WriteTiff(picture.scaled(20, 20).convertToFormat(QImage::Format_RGB888), compression, 3780,
            3780, &tiffOut);
        zubtest::FuzzSeed("fuzz_tiff", tiff);
    }
    {
        LimitGuard limit(1);
        EXPECT_EQ(QImageReader::allocationLimit(), 1);
        QBuffer in(&png);
        in.open(QIODevice::ReadOnly);
        PictureEngine engine;
        EXPECT_FALSE(engine.LoadFromStream(&in));
        EXPECT_EQ(engine.GetLastResult(), plrOutOfMemory);
        EXPECT_TRUE(engine.GetLastErrorText().endsWith(
            u"picture too large: 600 x 600 pixels, 2 MB (limit 1 MB)"_s))
            << qPrintable(engine.GetLastErrorText());
        EXPECT_TRUE(QImage::fromData(png).isNull());
    }
    EXPECT_FALSE(QImage::fromData(png).isNull());
}

TEST(PictureLimit, IsReadFromTheProjectConfiguration)
{
    LimitGuard restore(kDefaultPictureLimitMb);
    const QString project = zubtest::NewFolder() + u"/limit.qkk"_s;
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    SetPictureLimitMb(3);
    ReadPictureLimit(config); // absent: the default
    EXPECT_EQ(PictureLimitMb(), kDefaultPictureLimitMb);
    config.WriteInteger(u"VIEWER\\PictureLimitMB"_s, 512);
    ReadPictureLimit(config);
    EXPECT_EQ(PictureLimitMb(), 512);
    EXPECT_EQ(QImageReader::allocationLimit(), 512);
}

// Rasterised drawings shrink to the rule.
TEST(PictureLimit, VectorDrawingsShrinkToTheRule)
{
    LimitGuard limit(1);
    EXPECT_EQ(VectorDrawingPixelLimit(), 1024 * 1024 / 4);
    const TDxfRenderResult result = RenderDxf(
        Dxf(kExtents, {}, Arc(u"0"_s, u"180"_s)), 2400, VectorDrawingPixelLimit() * 100);
    ASSERT_FALSE(result.Picture.isNull()) << qPrintable(result.Error);
    EXPECT_TRUE(PictureFitsLimit(result.Picture.width(), result.Picture.height(), 24));
}

} // namespace
