// The AVI player of the start picture: opening clips, the frame clock with
// its repetitions, the sound that goes with the frames, and the keyed
// drawing over the background.

#include "app/widgets/zub_avi_player.h"

#include "avi_fixture.h"
#include "support/zub_test_files.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace avitest;

namespace
{

QString WriteClip(const AviSpec &spec, const QString &name = QStringLiteral("clip.avi"))
{
    const QString path = zubtest::NewFolder() + u'/' + name;
    zubtest::WriteBytes(path, BuildAvi(spec));
    return path;
}

AviSpec Clip(int frames, bool withSound = false)
{
    AviSpec spec;
    spec.frames = ColourFrames(frames, 20, 10);
    spec.rate = 10;
    if (withSound)
        spec.audio = CountingSamples(frames * 800); // 100 ms of 8 kHz per frame
    return spec;
}

// An audio output that records what it is given; buffers come back when the
// test says so.
struct RecordedOutput {
    int opens = 0;
    int resets = 0;
    QList<QByteArray> written;
    IZubAudioOutput *live = nullptr;
};

class FakeOutput : public IZubAudioOutput
{
public:
    explicit FakeOutput(RecordedOutput *record)
        : m_record(record)
    {
        m_record->live = this;
    }
    ~FakeOutput() override
    {
        if (m_record->live == this)
            m_record->live = nullptr;
    }
    bool Open(const TAviAudioFormat &) override
    {
        ++m_record->opens;
        return true;
    }
    void Pause() override { }
    void Restart() override { }
    void Write(const QByteArray &buffer) override { m_record->written.append(buffer); }
    void Reset() override { ++m_record->resets; }

private:
    RecordedOutput *m_record;
};

class AviPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetAudioOutputFactory([this] { return std::make_unique<FakeOutput>(&record); });
    }
    void TearDown() override { SetAudioOutputFactory(nullptr); }

    RecordedOutput record;
};

// The first sample a buffer holds (the fixture's samples count up).
int FirstSampleOf(const QByteArray &buffer)
{
    return qFromLittleEndian<quint16>(buffer.constData());
}

} // namespace

TEST_F(AviPlayerTest, OpeningTakesTheClipsRangeAndSize)
{
    TDCAVIPlay player;
    player.SetStartFrame(0);
    player.SetStopFrame(60);
    QStringList events;
    player.OnOpen = [&](QObject *) { events << QStringLiteral("open"); };
    player.OnClose = [&](QObject *) { events << QStringLiteral("close"); };

    player.SetFileName(WriteClip(Clip(7)));
    ASSERT_TRUE(player.IsOpen());
    EXPECT_EQ(player.FrameCount(), 7);
    EXPECT_EQ(player.StartFrame(), 0);
    EXPECT_EQ(player.StopFrame(), 6); // the 60 given before is replaced
    EXPECT_EQ(player.size(), QSize(20, 10)); // AutoSize
    // Stop frames beyond the clip are held to it.
    player.SetStopFrame(99);
    EXPECT_EQ(player.StopFrame(), 6);

    // A second clip closes the first before it opens.
    player.SetFileName(WriteClip(Clip(3)));
    EXPECT_EQ(events,
        (QStringList { QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("open") }));
    EXPECT_EQ(player.StopFrame(), 2);

    // A file that is no clip leaves the player closed; playing does nothing.
    const QString junk = zubtest::NewFolder() + QStringLiteral("/junk.avi");
    zubtest::WriteBytes(junk, QByteArrayLiteral("not a clip at all"));
    player.SetFileName(junk);
    EXPECT_FALSE(player.IsOpen());
    player.SetActive(true);
    EXPECT_FALSE(player.Active());
    EXPECT_FALSE(player.IsTimerRunning());
}

TEST_F(AviPlayerTest, RepetitionsStopOnTheStopFrame)
{
    TDCAVIPlay player;
    player.SetFileName(WriteClip(Clip(4)));
    int stops = 0;
    player.OnStop = [&](QObject *) { ++stops; };
    player.SetRepetitions(2);
    player.SetActive(true);
    ASSERT_TRUE(player.Active());
    EXPECT_TRUE(player.IsTimerRunning());
    EXPECT_EQ(player.FrameInterval(), 100);

    QList<int> shown { player.CurrentFrame() };
    for (int tick = 0; tick < 50 && player.Active(); ++tick) {
        player.Tick();
        if (player.Active())
            shown << player.CurrentFrame();
    }
    EXPECT_EQ(shown, (QList<int> { 0, 1, 2, 3, 0, 1, 2, 3 }));
    EXPECT_FALSE(player.Active());
    EXPECT_FALSE(player.IsTimerRunning());
    EXPECT_EQ(player.CurrentFrame(), 3);
    EXPECT_EQ(stops, 1);
}

TEST_F(AviPlayerTest, WithoutCountTheRangeLoops)
{
    TDCAVIPlay player;
    player.SetFileName(WriteClip(Clip(5)));
    player.Play(1, 3, 0);
    QList<int> shown;
    for (int tick = 0; tick < 7; ++tick) {
        player.Tick();
        shown << player.CurrentFrame();
    }
    EXPECT_EQ(shown, (QList<int> { 2, 3, 1, 2, 3, 1, 2 }));
    EXPECT_TRUE(player.Active());
    player.Stop();
    EXPECT_FALSE(player.IsTimerRunning());
}

TEST_F(AviPlayerTest, SoundFollowsTheFramesAndRestartsAtTheWrap)
{
    TDCAVIPlay player;
    player.SetFileName(WriteClip(Clip(4, true)));
    player.Play(1, 3, 0);
    ASSERT_TRUE(player.IsSoundPlaying());
    EXPECT_EQ(record.opens, 1);
    // Frames 1 to 3 are 100 to 300 ms: samples 800 to 2400, in buffers of
    // 2048 bytes (1024 samples): two buffers, the second one short.
    EXPECT_EQ(player.Audio().FirstSample(), 800);
    EXPECT_EQ(player.Audio().EndSample(), 2400);
    ASSERT_EQ(record.written.size(), 2);
    EXPECT_EQ(FirstSampleOf(record.written[0]), 800);
    EXPECT_EQ(record.written[0].size(), 2048);
    EXPECT_EQ(FirstSampleOf(record.written[1]), 1824);
    EXPECT_EQ(record.written[1].size(), (2400 - 1824) * 2);
    // A returned buffer queues nothing more when the range is used up.
    record.live->OnBufferDone();
    EXPECT_EQ(record.written.size(), 2);

    // The wrap starts the sound again from the first frame of the range.
    player.Tick();
    player.Tick();
    player.Tick(); // 2, 3, wrap to 1
    EXPECT_EQ(player.CurrentFrame(), 1);
    EXPECT_EQ(record.opens, 2);
    EXPECT_EQ(FirstSampleOf(record.written[2]), 800);

    // Switching the sound off stops it; the picture plays on.
    player.SetPlaySound(false);
    EXPECT_FALSE(player.IsSoundPlaying());
    EXPECT_TRUE(player.Active());
    player.Stop();
}

TEST_F(AviPlayerTest, LongRangesQueueEightBuffersAndRefillOnReturn)
{
    TDCAVIPlay player;
    player.SetFileName(WriteClip(Clip(20, true)));
    player.Play(0, 19, 0);
    ASSERT_EQ(record.written.size(), TAudioPlay::BufferCount);
    record.live->OnBufferDone();
    ASSERT_EQ(record.written.size(), TAudioPlay::BufferCount + 1);
    EXPECT_EQ(FirstSampleOf(record.written.last()), 8 * 1024);
}

TEST_F(AviPlayerTest, ClipWithoutSoundOrDevicePlaysSilently)
{
    {
        TDCAVIPlay player;
        player.SetFileName(WriteClip(Clip(3)));
        player.SetActive(true);
        EXPECT_TRUE(player.Active());
        EXPECT_FALSE(player.IsSoundPlaying());
        EXPECT_EQ(record.opens, 0);
        player.Tick();
        EXPECT_EQ(player.CurrentFrame(), 1);
    }
    // A device that does not open leaves the clip silent as well.
    SetAudioOutputFactory([] { return std::unique_ptr<IZubAudioOutput>(); });
    TDCAVIPlay player;
    player.SetFileName(WriteClip(Clip(3, true)));
    player.SetActive(true);
    EXPECT_TRUE(player.Active());
    EXPECT_FALSE(player.IsSoundPlaying());
}

TEST(AviPlayerPaint, KeyColourLetsTheBackgroundThrough)
{
    // Frames in blue with a green key colour in their bottom-left corner area.
    AviSpec spec;
    QImage frame(20, 10, QImage::Format_RGB32);
    frame.fill(qRgb(0, 0, 255));
    for (int y = 5; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            frame.setPixel(x, y, qRgb(0, 255, 0));
    spec.frames = { frame, frame };
    const QString path = WriteClip(spec);

    const QImage keyed = TDCAVIPlay::KeyOutColour(frame);
    EXPECT_EQ(qAlpha(keyed.pixel(2, 8)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(15, 2)), 255);

    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    parent.resize(60, 40);
    auto *player = new TDCAVIPlay(&parent);
    player->move(10, 10);
    player->SetFileName(path);
    QImage shot = parent.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10 + 15, 10 + 2), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(10 + 2, 10 + 8), QColor(Qt::red)); // keyed out

    // Opaque: the key colour is drawn.
    player->SetTransparent(false);
    shot = parent.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10 + 2, 10 + 8), QColor(Qt::green));

    // Stretched to a larger control without AutoSize.
    player->SetAutoSize(false);
    player->SetStretch(true);
    player->resize(40, 20);
    shot = parent.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10 + 36, 10 + 3), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(10 + 3, 10 + 17), QColor(Qt::green));
}
