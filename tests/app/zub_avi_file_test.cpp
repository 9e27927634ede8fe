// The AVI reader of the start animation on hand-built files: frame count and
// size from the headers, the pictures of uncompressed and Motion-JPEG frames,
// the PCM sound and damaged files.

#include "app/zub_avi_file.h"

#include "avi_fixture.h"
#include "support/zub_test_files.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace avitest;
using namespace Qt::StringLiterals;

namespace
{

bool OpenFrom(TAviFile &file, const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return file.Open(&buffer);
}

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

struct FormatRow {
    const char *name;
    QByteArray codec;
    int bitCount;
    bool topDown;
    bool frameRect;
    bool stripHuffman;
    int tolerance; // JPEG is lossy
};

class AviFormats : public testing::TestWithParam<FormatRow>
{
};

} // namespace

TEST_P(AviFormats, FramesAndSizeFromTheHeaders)
{
    const FormatRow &row = GetParam();
    AviSpec spec;
    spec.codec = row.codec;
    spec.bitCount = row.bitCount;
    spec.topDown = row.topDown;
    spec.frameRectInHeader = row.frameRect;
    spec.stripHuffmanTables = row.stripHuffman;
    spec.frames = ColourFrames(5, 32, 16);
    spec.scale = 1;
    spec.rate = 15;

    const QByteArray avi = BuildAvi(spec);
    if (row.stripHuffman) {
        ASSERT_FALSE(avi.contains(QByteArray("\xFF\xC4", 2))); // the fixture has no tables
    }
    TAviFile file;
    ASSERT_TRUE(OpenFrom(file, avi)) << file.ErrorText().toStdString();
    EXPECT_EQ(file.FrameCount(), 5);
    EXPECT_EQ(file.FrameSize(), QSize(32, 16));
    EXPECT_EQ(file.FrameInterval(), 67); // 1000 / 15 rounded
    EXPECT_FALSE(file.HasAudio());
    for (int i = 0; i < 5; ++i) {
        const QImage frame = file.DecodeFrame(i);
        ASSERT_FALSE(frame.isNull()) << i;
        ASSERT_EQ(frame.size(), QSize(32, 16));
        // The marker pixel stays at the top left: the rows are not upside down.
        EXPECT_TRUE(Near(frame.pixel(2, 2), qRgb(255, 255, 255), row.tolerance)) << i;
        EXPECT_TRUE(Near(frame.pixel(20, 12), spec.frames[i].pixel(20, 12), row.tolerance)) << i;
    }
    EXPECT_TRUE(file.DecodeFrame(5).isNull());
    EXPECT_TRUE(file.DecodeFrame(-1).isNull());
}

INSTANTIATE_TEST_SUITE_P(Formats, AviFormats,
    testing::Values(FormatRow { "rgb24", "DIB ", 24, false, true, false, 0 },
        FormatRow { "rgb32", "DIB ", 32, false, true, false, 0 },
        FormatRow { "palette8", "DIB ", 8, false, true, false, 0 },
        FormatRow { "rgb24_top_down", "DIB ", 24, true, true, false, 0 },
        FormatRow { "rgb24_no_frame_rect", "DIB ", 24, false, false, false, 0 },
        FormatRow { "mjpeg", "MJPG", 24, false, true, false, 12 },
        FormatRow { "mjpeg_without_huffman_tables", "MJPG", 24, false, true, true, 12 }),
    [](const testing::TestParamInfo<FormatRow> &info) { return std::string(info.param.name); });

TEST(AviFile, EmptyChunkRepeatsTheFrameBefore)
{
    AviSpec spec;
    spec.frames = ColourFrames(4);
    spec.emptyFrames = { 2 };
    TAviFile file;
    ASSERT_TRUE(OpenFrom(file, BuildAvi(spec)));
    EXPECT_EQ(file.DecodeFrame(2), file.DecodeFrame(1));
    EXPECT_NE(file.DecodeFrame(3), file.DecodeFrame(1));
}

TEST(AviFile, ChunksInsideTwoNestedRecListsAreRead)
{
    AviSpec spec;
    spec.frames = ColourFrames(3);
    spec.recLists = 2;
    TAviFile file;
    ASSERT_TRUE(OpenFrom(file, BuildAvi(spec)));
    EXPECT_FALSE(file.DecodeFrame(2).isNull());
    EXPECT_NE(file.DecodeFrame(2), file.DecodeFrame(1));
}

TEST(AviFile, PcmSoundIsReadAcrossChunks)
{
    AviSpec spec;
    spec.frames = ColourFrames(10);
    spec.rate = 10; // 100 ms per frame
    spec.audio = CountingSamples(8000); // one second at 8 kHz
    spec.audioChunks = 7;
    TAviFile file;
    ASSERT_TRUE(OpenFrom(file, BuildAvi(spec)));
    ASSERT_TRUE(file.HasAudio());
    EXPECT_EQ(file.AudioFormat().Channels, 1);
    EXPECT_EQ(file.AudioFormat().SampleRate, 8000);
    EXPECT_EQ(file.AudioFormat().BitsPerSample, 16);
    EXPECT_EQ(file.AudioSampleCount(), 8000);
    // Frame 3 starts 300 ms in, at sample 2400.
    EXPECT_EQ(file.FrameToTime(3), 300);
    EXPECT_EQ(file.TimeToAudioSample(file.FrameToTime(3)), 2400);

    // A range over a chunk border (the chunks hold 1143 samples each).
    const QByteArray samples = file.ReadAudio(1140, 10);
    ASSERT_EQ(samples.size(), 20);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(qFromLittleEndian<quint16>(samples.constData() + 2 * i), 1140 + i);
    // The end cuts the read short; beyond it nothing comes.
    EXPECT_EQ(file.ReadAudio(7995, 100).size(), 10);
    EXPECT_TRUE(file.ReadAudio(8000, 1).isEmpty());
}

TEST(AviFile, HugeScaleAndRateGiveTheLargestSampleAndReadNothing)
{
    // Four billion seconds per frame and four billion samples per second:
    // the start sample of frame 2 lies far beyond 64 bits.
    AviSpec spec;
    spec.frames = ColourFrames(3);
    spec.scale = 0xFFFFFFFFu;
    spec.rate = 1;
    spec.audio = CountingSamples(100);
    spec.audioScale = 1;
    spec.audioRate = 0xFFFFFFFFu;
    TAviFile file;
    ASSERT_TRUE(OpenFrom(file, BuildAvi(spec))) << file.ErrorText().toStdString();
    ASSERT_TRUE(file.HasAudio());
    const qint64 largest = std::numeric_limits<qint64>::max();
    EXPECT_EQ(file.FrameToTime(2), qint64(2) * 0xFFFFFFFFll * 1000);
    EXPECT_EQ(file.TimeToAudioSample(file.FrameToTime(2)), largest);
    EXPECT_EQ(file.FrameToTime(largest), largest);
    EXPECT_TRUE(file.ReadAudio(largest, largest).isEmpty());
    EXPECT_TRUE(file.ReadAudio(largest - 1, 2).isEmpty());
    EXPECT_EQ(file.ReadAudio(98, largest).size(), 4);
}

// A device over bytes, a file or a stream (a pipe, a socket), that remembers
// the largest read the reader asked of it.
class TAskingDevice : public QIODevice
{
public:
    TAskingDevice(const QByteArray &bytes, bool sequential)
        : m_bytes(bytes)
        , m_sequential(sequential)
    {
    }
    bool isSequential() const override { return m_sequential; }
    qint64 size() const override { return m_sequential ? 0 : m_bytes.size(); }
    qint64 largestAsk = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        largestAsk = std::max(largestAsk, maxSize);
        const qint64 from = m_sequential ? m_offset : pos();
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - from);
        if (n <= 0)
            return m_sequential ? -1 : 0;
        std::memcpy(data, m_bytes.constData() + from, size_t(n));
        m_offset = from + n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    bool m_sequential;
    qint64 m_offset = 0;
};

TEST(AviFile, OpeningAsksForMemoryAsTheDataNeeds)
{
    AviSpec spec;
    spec.frames = ColourFrames(3);
    const QByteArray avi = BuildAvi(spec);
    // A file is read at its length, a stream (a pipe, a socket) in steps.
    for (const bool sequential : { false, true }) {
        TAskingDevice buffer(avi, sequential);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        TAviFile file;
        ASSERT_TRUE(file.Open(&buffer)) << file.ErrorText().toStdString();
        EXPECT_EQ(file.FrameCount(), 3) << "sequential " << sequential;
        // No read asks for more than the file or a step, whatever the size limit of an animation.
        EXPECT_LE(buffer.largestAsk, std::max<qint64>(avi.size(), 65536))
            << "sequential " << sequential;
    }
}

TEST(AviFile, PicturesOverQtsAllocationLimitAreRefusedBeforeAllocating)
{
    // 16384 × 16384 at four bytes a pixel is 1 GiB, over the 256 MB limit.
    AviSpec spec;
    spec.frames = ColourFrames(2);
    spec.bitCount = 8;
    QByteArray avi = BuildAvi(spec);
    const qsizetype format = avi.indexOf("strf") + 8;
    ASSERT_GT(format, 8);
    qToLittleEndian<quint32>(16384, avi.data() + format + 4);
    qToLittleEndian<quint32>(16384, avi.data() + format + 8);
    TAviFile file;
    EXPECT_FALSE(OpenFrom(file, avi));
    EXPECT_EQ(file.ErrorText(), u"picture too large: 16384 × 16384"_s);

    // A Motion-JPEG frame whose header claims the same size.
    QByteArray jpeg = avitest::JpegData(ColourFrames(1).first(), false);
    const qsizetype frameHeader = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frameHeader, 0);
    qToBigEndian<quint16>(16384, jpeg.data() + frameHeader + 5);
    qToBigEndian<quint16>(16384, jpeg.data() + frameHeader + 7);
    EXPECT_TRUE(DecodeJpegFrame(jpeg).isNull());
}

TEST(AviFile, DamagedFilesFailOrYieldNoFrame)
{
    AviSpec spec;
    spec.frames = ColourFrames(3);
    const QByteArray good = BuildAvi(spec);

    struct Case {
        const char *name;
        QByteArray data;
    };
    AviSpec xvid = spec;
    xvid.compression = "XVID";
    const QByteArray wrongCodec = BuildAvi(xvid);
    QByteArray noVideo = good;
    noVideo.replace("vids", "txts");
    const QList<Case> failing {
        { "empty", QByteArray() },
        { "not_riff", QByteArray("JUNKJUNKJUNKJUNK") },
        { "wave_file", QByteArray("RIFF\x04\0\0\0WAVE", 12) },
        { "header_cut", good.left(40) },
        { "no_video_stream", noVideo },
        { "unknown_codec", wrongCodec },
    };
    for (const Case &c : failing) {
        TAviFile file;
        EXPECT_FALSE(OpenFrom(file, c.data)) << c.name;
        EXPECT_FALSE(file.IsOpen()) << c.name;
        EXPECT_TRUE(file.DecodeFrame(0).isNull()) << c.name;
    }

    // Cut inside the last frame: the whole frames still show, the cut one not.
    TAviFile cut;
    ASSERT_TRUE(OpenFrom(cut, good.left(good.size() - 100)));
    EXPECT_FALSE(cut.DecodeFrame(1).isNull());
    EXPECT_TRUE(cut.DecodeFrame(cut.FrameCount() - 1).isNull());
}

TEST(AviFile, BrokenJpegFrameYieldsNoPicture)
{
    AviSpec spec;
    spec.codec = "MJPG";
    spec.frames = ColourFrames(3);
    QByteArray data = BuildAvi(spec);
    // The second frame: its markers overwritten, or its data cut short.
    const qsizetype second = data.indexOf("00dc", data.indexOf("00dc") + 4) + 8;
    data.replace(second, 2, "XX");
    const qsizetype third = data.indexOf("00dc", second) + 8;
    data.replace(third + 200, data.size() - third - 200, QByteArray(40, '\xFF'));
    TAviFile file;
    ASSERT_TRUE(OpenFrom(file, data));
    EXPECT_FALSE(file.DecodeFrame(0).isNull());
    EXPECT_TRUE(file.DecodeFrame(1).isNull());
    EXPECT_TRUE(DecodeJpegFrame(QByteArray("\xFF\xD8\xFF\xE0garbage", 12)).isNull());
    EXPECT_TRUE(DecodeJpegFrame(QByteArray()).isNull());

    // A frame whose header claims far more picture than its data holds is
    // not filled up from nothing: its data ends, and so does the decoding.
    QByteArray claims = avitest::JpegData(ColourFrames(1).first(), false);
    const qsizetype frameHeader = claims.indexOf("\xFF\xC0");
    ASSERT_GT(frameHeader, 0);
    EXPECT_FALSE(DecodeJpegFrame(claims).isNull());
    // Stray bytes after a whole picture are only a warning: the frame shows.
    QByteArray stray = claims;
    stray.insert(stray.lastIndexOf("\xFF\xD9"), QByteArray(16, 'A'));
    EXPECT_FALSE(DecodeJpegFrame(stray).isNull());
    qToBigEndian<quint16>(4000, claims.data() + frameHeader + 5);
    qToBigEndian<quint16>(4000, claims.data() + frameHeader + 7);
    EXPECT_TRUE(DecodeJpegFrame(claims).isNull());
    // the same data without its end marker: it runs out
    EXPECT_TRUE(DecodeJpegFrame(claims.left(claims.lastIndexOf("\xFF\xD9"))).isNull());
}

TEST(AviFile, OpensFromADiskFile)
{
    AviSpec spec;
    spec.frames = ColourFrames(2);
    const QString path = zubtest::NewFolder() + QStringLiteral("/clip.avi");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(BuildAvi(spec));
    out.close();
    TAviFile file;
    EXPECT_TRUE(file.Open(path));
    EXPECT_EQ(file.FrameCount(), 2);
    QFile::remove(path);
    EXPECT_FALSE(file.Open(path));
}
