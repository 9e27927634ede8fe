#pragma once

// The sound of the start animation: TAudioPlay feeds the PCM samples of an
// AVI file's audio stream in buffers to an audio output. The output is an
// interface: the program's own plays through Qt Multimedia where the build
// has it; without it (or without a sound device) every start fails and the
// clip plays silently. Tests put in an output of their own.

#include "app/zub_avi_file.h"

#include <QByteArray>

#include <functional>
#include <memory>

class IZubAudioOutput
{
public:
    virtual ~IZubAudioOutput() = default;
    // Opens the device for the format; false when it cannot play it.
    virtual bool Open(const TAviAudioFormat &format) = 0;
    virtual void Pause() = 0;
    virtual void Restart() = 0;
    // Queues one buffer. When the device has played it, the output calls
    // OnBufferDone on the thread that wrote it.
    virtual void Write(const QByteArray &buffer) = 0;
    // Drops every queued buffer (without done calls) and closes the device.
    virtual void Reset() = 0;

    std::function<void()> OnBufferDone;
};

using TAudioOutputFactory = std::function<std::unique_ptr<IZubAudioOutput>()>;
// Installs the maker of audio outputs; an empty function puts the program's
// own back.
void SetAudioOutputFactory(TAudioOutputFactory factory);
// A new output of the installed maker; null when none can be made.
std::unique_ptr<IZubAudioOutput> CreateAudioOutput();
// Whether the build plays sound at all.
bool IsSoundBuiltIn();

class TAudioPlay
{
public:
    static constexpr int BufferCount = 8;
    static constexpr int MinBufferSize = 2048;

    TAudioPlay() = default;
    ~TAudioPlay();
    TAudioPlay(const TAudioPlay &) = delete;
    TAudioPlay &operator=(const TAudioPlay &) = delete;

    // Plays the samples from startSample up to (not including) endSample of
    // the file's audio stream; a negative start means the first sample, a
    // negative end the stream's end. False (and silence) for an empty range,
    // a file without usable audio or a device that does not open.
    bool Start(const TAviFile *file, qint64 endSample, qint64 startSample);
    void Stop();
    // A buffer came back from the device: queue the next one while playing.
    void BufferDone();

    bool IsPlaying() const { return m_playing; }
    int BufferSize() const { return m_bufferSize; }
    int SampleSize() const { return m_sampleSize; }
    qint64 FirstSample() const { return m_firstSample; }
    qint64 NextSample() const { return m_nextSample; }
    qint64 EndSample() const { return m_endSample; }

private:
    bool OpenDevice();
    void QueueBuffer();

    const TAviFile *m_file = nullptr;
    std::unique_ptr<IZubAudioOutput> m_output;
    int m_bufferSize = 0;
    int m_sampleSize = 0;
    qint64 m_firstSample = 0;
    qint64 m_nextSample = 0;
    qint64 m_endSample = 0;
    bool m_playing = false;
};
