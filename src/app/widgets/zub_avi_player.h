#pragma once

// TDCAVIPlay: a control that plays the video stream of an AVI file (see
// app/zub_avi_file.h), opaque or over whatever lies behind it with one colour
// keyed out, and the file's sound with it. Its frame clock is a timer of the
// user-interface thread, so the tick, the stop after the last pass, the
// sound restart at a wrap and the painting all happen on that thread; a
// repaint still pending when the next tick comes is merged with it, so slow
// painting skips frames instead of delaying them.

#include "app/zub_audio_play.h"
#include "app/zub_avi_file.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

class TDCAVIPlay : public QWidget
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TDCAVIPlay(QWidget *parent = nullptr);
    ~TDCAVIPlay() override;

    bool Active() const { return m_active; }
    virtual void SetActive(bool active);
    bool AutoSize() const { return m_autoSize; }
    virtual void SetAutoSize(bool autoSize);
    bool Center() const { return m_center; }
    virtual void SetCenter(bool center);
    QString FileName() const { return m_fileName; }
    // Closes the current clip and opens the new one.
    virtual void SetFileName(const QString &fileName);
    bool PlaySound() const { return m_playSound; }
    virtual void SetPlaySound(bool playSound);
    // Passes to play; 0 repeats without end.
    int Repetitions() const { return m_repetitions; }
    virtual void SetRepetitions(int repetitions);
    int StartFrame() const { return m_startFrame; }
    virtual void SetStartFrame(int frame);
    int StopFrame() const { return m_stopFrame; }
    virtual void SetStopFrame(int frame);
    bool Stretch() const { return m_stretch; }
    virtual void SetStretch(bool stretch);
    bool Transparent() const { return m_transparent; }
    virtual void SetTransparent(bool transparent);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;
    TNotifyEvent OnClick;

    virtual void Open();
    virtual void Close();
    void Play(quint16 startFrame, quint16 stopFrame, int repetitions);
    void Stop();

    bool IsOpen() const { return m_file.IsOpen(); }
    int FrameCount() const { return m_frameCount; }
    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }
    int CurrentFrame() const { return m_currentFrame; }
    int RemainingRepetitions() const { return m_remaining; }
    // Milliseconds per frame while playing.
    int FrameInterval() const { return m_interval; }
    bool IsTimerRunning() const;
    bool IsSoundPlaying() const { return m_audio.IsPlaying(); }
    const TAudioPlay &Audio() const { return m_audio; }
    const TAviFile &File() const { return m_file; }

    // One step of the frame clock (the timer calls it once per frame interval).
    void Tick();

    // The frame as drawn: stretched or not, and with the colour of its
    // bottom-left pixel made transparent when keyed.
    static QImage KeyOutColour(const QImage &frame);

protected:
    virtual void DoOpen();
    virtual void DoClose();
    virtual void DoStart();
    virtual void DoStop();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void PaintFrame(QPainter &painter);
    void ApplyAutoSize();
    void StartSound(int firstFrame, int lastFrame);
    void StopSound();
    QImage CurrentPicture();
    int ClampFrame(int frame) const;

    TAviFile m_file;
    TAudioPlay m_audio;
    QTimer *m_timer = nullptr;
    QString m_fileName;
    QColor m_color;
    bool m_active = false;
    bool m_autoSize = true;
    bool m_center = true;
    bool m_playSound = true;
    bool m_stretch = false;
    bool m_transparent = true;
    bool m_painting = false;
    int m_repetitions = 0;
    int m_startFrame = 1;
    int m_stopFrame = 0;
    int m_frameCount = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_currentFrame = 0;
    int m_remaining = 0;
    int m_interval = 0;
    // The last decoded frame, kept while the frame number stays.
    QImage m_picture;
    int m_pictureFrame = -1;
};
