// The program's audio output through Qt Multimedia: an audio sink that pulls
// the queued buffers from a device of ours. Built only where Qt Multimedia is
// present.

#include "app/zub_audio_play.h"

#include "app/app_logging.h"

#include <QAudioFormat>
#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <deque>

namespace
{

// The queue the sink reads from. The sink may read on a thread of its own;
// the done calls go back to the thread of the queue.
class TAudioQueueDevice : public QIODevice
{
public:
    // Runs on the thread this device belongs to, once for each buffer read to its end; may be
    // empty.
    std::function<void()> OnBufferDone;

    void Append(const QByteArray &buffer)
    {
        QMutexLocker lock(&m_mutex);
        m_buffers.push_back(buffer);
    }

    void Drop()
    {
        QMutexLocker lock(&m_mutex);
        m_buffers.clear();
        // The position counts within the front buffer, so it has to go back to 0 together with the
        // queue; otherwise the next buffer would lose its beginning.
        m_position = 0;
    }

    // The data is a stream without positions to seek to, so QIODevice must not treat it like a
    // file.
    bool isSequential() const override { return true; }

    qint64 bytesAvailable() const override
    {
        QMutexLocker lock(&m_mutex);
        // The part of the front buffer already read is taken off first: two buffers of 2048 bytes
        // with 500 read give 3596. The base class adds what it holds in its own buffer.
        qint64 total = -m_position;
        for (const QByteArray &buffer : m_buffers)
            total += buffer.size();
        return total + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        int finished = 0;
        {
            QMutexLocker lock(&m_mutex);
            // One read may span buffers: 3000 bytes wanted from two of 2048 take the first whole
            // and 952 of the second, and one buffer counts as finished. An empty buffer is removed
            // and counted as well.
            while (done < maxSize && !m_buffers.empty()) {
                const QByteArray &front = m_buffers.front();
                const qint64 take = std::min<qint64>(front.size() - m_position, maxSize - done);
                memcpy(data + done, front.constData() + m_position, size_t(take));
                done += take;
                m_position += take;
                if (m_position >= front.size()) {
                    m_buffers.pop_front();
                    m_position = 0;
                    ++finished;
                }
            }
        }
        for (int i = 0; i < finished; ++i) {
            // The call is queued to this object's thread, so the reading thread never runs the
            // callback itself. OnBufferDone is looked up when the call arrives, so clearing it
            // silences calls already under way, and Qt discards those still pending when the
            // object is destroyed.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (OnBufferDone)
                        OnBufferDone();
                },
                Qt::QueuedConnection);
        }
        return done;
    }

    // Data comes in through Append only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    mutable QMutex m_mutex;
    std::deque<QByteArray> m_buffers;
    qint64 m_position = 0;
};

class TQtAudioOutput : public IZubAudioOutput
{
public:
    ~TQtAudioOutput() override { Reset(); }

    bool Open(const TAviAudioFormat &source) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setChannelCount(source.Channels);
        format.setSampleRate(source.SampleRate);
        switch (source.BitsPerSample) {
        case 8:
            format.setSampleFormat(QAudioFormat::UInt8);
            break;
        case 16:
            format.setSampleFormat(QAudioFormat::Int16);
            break;
        case 32:
            format.setSampleFormat(QAudioFormat::Int32);
            break;
        // Other sample widths are refused before a queue or sink exists.
        default:
            return false;
        }
        if (!device.isFormatSupported(format))
            return false;
        m_queue = std::make_unique<TAudioQueueDevice>();
        // The outer callback is read at the time of the call, so the owner may set it after Open,
        // as TAudioPlay does.
        m_queue->OnBufferDone = [this] {
            if (OnBufferDone)
                OnBufferDone();
        };
        // The sink can only pull from a device that is open for reading.
        m_queue->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        return true;
    }

    void Pause() override { m_paused = true; }

    void Restart() override
    {
        // The sink starts once per Pause; a further Restart without a Pause between has no effect.
        if (!m_sink || !m_paused)
            return;
        m_paused = false;
        m_sink->start(m_queue.get());
    }

    void Write(const QByteArray &buffer) override
    {
        if (m_queue)
            m_queue->Append(buffer);
    }

    void Reset() override
    {
        // The sink holds a plain pointer to the queue, so it is stopped and destroyed before the
        // queue goes.
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        if (m_queue) {
            m_queue->OnBufferDone = nullptr;
            m_queue->Drop();
        }
        m_queue.reset();
    }

private:
    // Declared before the sink, so that it is destroyed after it.
    std::unique_ptr<TAudioQueueDevice> m_queue;
    std::unique_ptr<QAudioSink> m_sink;
    bool m_paused = true;
};

} // namespace

std::unique_ptr<IZubAudioOutput> CreateQtAudioOutput()
{
    return std::make_unique<TQtAudioOutput>();
}
