// AVI start animations: any file opens or fails with a text; every frame the
// file claims decodes or gives a null picture; sound is read within its data.

#include "app/zub_avi_file.h"

#include "app/avi_fixture.h"
#include "zub_fuzz_seeds.h"

#include <QBuffer>
#include <QGuiApplication>

#include <limits>

using namespace Qt::StringLiterals;

namespace
{

QList<QImage> Frames(int count, int width, int height)
{
    QList<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(width, height, QImage::Format_RGB32);
        // Neighbouring frames differ in hue: frames 0, 1 and 2 get 0, 40 and 80. The hues repeat
        // from frame 9 on, as 9 * 40 is 360.
        frame.fill(QColor::fromHsv(i * 40 % 360, 200, 200));
        frames.append(frame);
    }
    return frames;
}

zubfuzz::TSeeds Seeds()
{
    using avitest::AviSpec;
    using avitest::BuildAvi;
    zubfuzz::TSeeds seeds;
    AviSpec dib;
    dib.frames = Frames(3, 8, 4);
    seeds.push_back({ u"dib24.avi"_s, BuildAvi(dib) });
    AviSpec palette = dib;
    palette.bitCount = 8;
    palette.topDown = true;
    palette.emptyFrames = { 1 };
    seeds.push_back({ u"dib8.avi"_s, BuildAvi(palette) });
    AviSpec jpeg;
    jpeg.codec = "MJPG";
    jpeg.frames = Frames(2, 16, 16);
    jpeg.stripHuffmanTables = true;
    seeds.push_back({ u"mjpeg.avi"_s, BuildAvi(jpeg) });
    AviSpec sound = dib;
    sound.audio = QByteArray(800, '\x10');
    // 800 bytes do not divide evenly by 3, so the chunks cannot all be of one length.
    sound.audioChunks = 3;
    seeds.push_back({ u"sound.avi"_s, BuildAvi(sound) });
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt keeps references to these arguments for as long as the application lives, so they are
    // static. The fuzzer's own options stay out of Qt's reach.
    static int fakeArgc = 1;
    static char name[] = "fuzz_avi";
    static char *fakeArgv[] = { name, nullptr };
    // Qt reads this when the application is constructed, so it has to be set before that. No
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(fakeArgc, fakeArgv); // JPEG seeds are saved through Qt
    zubfuzz::WriteSeedsIfEmpty(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    TAviFile file;
    if (!file.Open(&buffer))
        return 0;
    const int count = file.FrameCount();
    // First, middle and last frame: a count of 3 gives 0, 1 and 2, a count of 1 gives 0 three
    // times.
    for (const int frame : { 0, count / 2, count - 1 })
        file.DecodeFrame(frame);
    file.FrameInterval();
    const qint64 last = file.TimeToAudioSample(file.FrameToTime(count - 1));
    if (last < 0)
        zubfuzz::Fault("a negative audio sample");
    if (file.HasAudio()) {
        const qint64 samples = file.AudioSampleCount();
        const QByteArray sound = file.ReadAudio(samples / 2, 4096);
        // The request counts samples, the answer bytes: with 2 bytes a sample, at most 8192 may
        // come back. The product is taken in 64 bits, so that a large sample size cannot overflow
        // it.
        if (sound.size() > 4096 * qint64(file.AudioInfo().SampleSize))
            zubfuzz::Fault("more sound than asked for");
        // With any start above 0, start plus count no longer fits in a qint64, so this reaches the
        // reader's handling of the end of the sound.
        file.ReadAudio(last, std::numeric_limits<qint64>::max());
    }
    return 0;
}
