#pragma once

// A reader of AVI files (RIFF "AVI " with its "AVIX" extensions) for the
// start picture's animation: the first video stream, uncompressed (8, 16, 24
// or 32 bits per pixel) or Motion-JPEG, and the first audio stream when it is
// PCM. The whole file is read into memory once; the chunks of each stream are
// found by walking the "movi" lists, so a missing or broken index does not
// matter. Every size read from the file is checked against the data, so a
// damaged file fails to open or yields no frame, never reads out of bounds.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

class QIODevice;

// What the stream header of a stream says.
struct TAviStreamInfo {
    QByteArray Type; // "vids" or "auds"
    QByteArray Handler; // the codec's four characters
    quint32 Scale = 0;
    quint32 Rate = 0;
    quint32 Start = 0;
    quint32 Length = 0; // frames, or audio samples
    quint32 SampleSize = 0; // bytes per audio sample; 0 for video
    QRect FrameRect; // from the header, or the picture size when that is empty
};

// The PCM format of the audio stream.
struct TAviAudioFormat {
    int Channels = 0;
    int SampleRate = 0; // per second
    int BitsPerSample = 0;
    int BlockAlign = 0; // bytes of one sample over all channels
};

class TAviFile
{
public:
    TAviFile() = default;
    TAviFile(const TAviFile &) = delete;
    TAviFile &operator=(const TAviFile &) = delete;

    // Reads the file; false (with ErrorText) when it is no AVI file or holds
    // no video stream this reader can decode.
    bool Open(const QString &fileName);
    bool Open(QIODevice *device);
    void Close();
    bool IsOpen() const { return m_open; }
    QString ErrorText() const { return m_errorText; }

    const TAviStreamInfo &VideoInfo() const { return m_video.Info; }
    int FrameCount() const { return int(m_video.Info.Length); }
    QSize FrameSize() const { return m_video.Info.FrameRect.size(); }
    // Milliseconds per frame, rounded (scale × 1000 / rate).
    int FrameInterval() const;
    // The picture of a frame (0-based); an empty chunk repeats the frame
    // before it. A null image for a frame that cannot be decoded.
    QImage DecodeFrame(int frame) const;

    bool HasAudio() const { return m_hasAudio; }
    const TAviStreamInfo &AudioInfo() const { return m_audio.Info; }
    const TAviAudioFormat &AudioFormat() const { return m_audioFormat; }
    // The number of audio samples the file really holds.
    qint64 AudioSampleCount() const;
    // The time of a video frame in milliseconds, and the audio sample at a time.
    qint64 FrameToTime(qint64 frame) const;
    qint64 TimeToAudioSample(qint64 milliseconds) const;
    // count samples from first on (fewer at the end of the data).
    QByteArray ReadAudio(qint64 first, qint64 count) const;

private:
    struct TChunk {
        qsizetype Offset = 0;
        qsizetype Size = 0;
    };
    struct TStream {
        TAviStreamInfo Info;
        QByteArray Format; // the "strf" data
        std::vector<TChunk> Chunks;
    };

    bool Fail(const QString &text);
    bool Parse();
    bool ParseHeaderList(qsizetype begin, qsizetype end);
    void ParseMovi(qsizetype begin, qsizetype end, int depth);
    bool SetUpVideo(const TStream &stream);
    bool SetUpAudio(const TStream &stream);
    QImage DecodeChunk(const TChunk &chunk) const;
    QImage DecodeDib(const char *data, qsizetype size) const;

    QByteArray m_data;
    std::vector<TStream> m_streams;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    TStream m_video;
    TStream m_audio;
    TAviAudioFormat m_audioFormat;
    std::vector<qint64> m_audioStarts; // byte offset of each audio chunk in the stream
    qint64 m_audioBytes = 0;
    bool m_hasAudio = false;
    bool m_open = false;
    bool m_mjpeg = false;
    int m_bitCount = 0;
    int m_width = 0;
    int m_height = 0; // negative: rows top-down
    QList<QRgb> m_palette;
    QString m_errorText;
};

// Decodes one JPEG picture (Motion-JPEG frames may lack the Huffman tables;
// the standard ones are used then). A null image on any error.
QImage DecodeJpegFrame(const QByteArray &data);
