/*
 * Keeps an audio output supplied with samples from an AVI file, a fixed number of buffers ahead.
 * Start opens an output and fills the first buffers; from then on each finished buffer comes back
 * through BufferDone, which queues the next one until the range is used up. The TAviFile is only
 * pointed to and is read again for each buffer, so it has to stay open until Stop.
 */
#include "app/zub_audio_play.h"

#include "app/app_logging.h"

#include <algorithm>

#ifdef ZUB_HAVE_QT_MULTIMEDIA
// zub_audio_output_qt.cpp
std::unique_ptr<IZubAudioOutput> CreateQtAudioOutput();
#endif

namespace
{

TAudioOutputFactory &InstalledFactory()
{
    static TAudioOutputFactory factory;
    return factory;
}

} // namespace

void SetAudioOutputFactory(TAudioOutputFactory factory)
{
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<IZubAudioOutput> CreateAudioOutput()
{
    // An installed factory has the last word: if it returns null, there is no falling back to Qt
    // Multimedia.
    if (InstalledFactory())
        return InstalledFactory()();
#ifdef ZUB_HAVE_QT_MULTIMEDIA
    return CreateQtAudioOutput();
#else
    return nullptr;
#endif
}

bool IsSoundBuiltIn()
{
#ifdef ZUB_HAVE_QT_MULTIMEDIA
    return true;
#else
    return false;
#endif
}

TAudioPlay::~TAudioPlay()
{
    Stop();
}

bool TAudioPlay::Start(const TAviFile *file, qint64 endSample, qint64 startSample)
{
    if (m_playing)
        Stop();
    if (file == nullptr || !file->HasAudio())
        return false;
    m_file = file;
    if (startSample < 0)
        startSample = 0;
    if (endSample < 0)
        endSample = file->AudioSampleCount();
    endSample = std::min(endSample, file->AudioSampleCount());
    if (startSample >= endSample)
        return false;
    m_firstSample = startSample;
    m_endSample = endSample;
    if (!OpenDevice())
        return false;
    // Held while the first buffers are queued, so playing starts with a filled queue. For a short
    // range the surplus QueueBuffer calls do nothing.
    m_output->Pause();
    m_nextSample = startSample;
    m_playing = true;
    for (int i = 0; i < BufferCount; ++i)
        QueueBuffer();
    m_output->Restart();
    return true;
}

bool TAudioPlay::OpenDevice()
{
    m_sampleSize = int(m_file->AudioInfo().SampleSize);
    if (m_sampleSize <= 0)
        return false;
    m_bufferSize = std::max(m_sampleSize, MinBufferSize);
    std::unique_ptr<IZubAudioOutput> output = CreateAudioOutput();
    if (!output)
        return false;
    if (!output->Open(m_file->AudioFormat())) {
        qCDebug(lcApp) << "audio: the device does not open; the clip plays silently";
        return false;
    }
    output->OnBufferDone = [this] { BufferDone(); };
    m_output = std::move(output);
    return true;
}

void TAudioPlay::QueueBuffer()
{
    if (!m_output)
        return;
    // Whole samples only: 2048 bytes hold 512 samples of 4 bytes, and the last buffer may be
    // shorter.
    const qint64 count = std::min<qint64>(m_endSample - m_nextSample, m_bufferSize / m_sampleSize);
    if (count <= 0)
        return;
    const QByteArray buffer = m_file->ReadAudio(m_nextSample, count);
    if (buffer.size() != count * m_sampleSize)
        return;
    m_nextSample += count;
    m_output->Write(buffer);
}

void TAudioPlay::BufferDone()
{
    if (m_playing)
        QueueBuffer();
}

void TAudioPlay::Stop()
{
    m_playing = false;
    if (m_output) {
        // Cleared before Reset, so a late done call cannot reach this object.
        m_output->OnBufferDone = nullptr;
        m_output->Reset();
        m_output.reset();
    }
}
