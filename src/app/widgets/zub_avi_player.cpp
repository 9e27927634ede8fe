/*
 * Plays an AVI clip in a widget, driven by a timer. Open reads the clip's measures and sets the
 * frame range, Play starts timer and sound, Tick moves m_currentFrame on and asks for a repaint,
 * and paintEvent decodes and draws that frame. Tick itself draws nothing, so only frames that come
 * to be painted are decoded. m_active tells whether playback runs, IsOpen whether a clip is
 * loaded; Close ends playback before it lets go of the file.
 */
#include "app/widgets/zub_avi_player.h"

#include "app/app_logging.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>

#include <algorithm>

TDCAVIPlay::TDCAVIPlay(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    m_color = palette().color(QPalette::Window);
    // A coarse timer may be some percent off its interval, which would add up against the sound.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TDCAVIPlay::Tick);
    resize(100, 50);
}

TDCAVIPlay::~TDCAVIPlay()
{
    // Only this class's own parts: no events fire from the destructor.
    OnStop = nullptr;
    OnClose = nullptr;
    Stop();
    Close();
}

// --- properties -------------------------------------------------------------

void TDCAVIPlay::SetActive(bool active)
{
    // Play takes 16-bit frame numbers, so the stored ones are first brought into 0 to 65535; a
    // stop frame of -1, as a clip without frames gives, becomes 0.
    if (active)
        Play(quint16(std::clamp(m_startFrame, 0, 0xFFFF)),
            quint16(std::clamp(m_stopFrame, 0, 0xFFFF)), m_repetitions);
    else
        Stop();
}

void TDCAVIPlay::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    ApplyAutoSize();
}

void TDCAVIPlay::SetCenter(bool center)
{
    if (m_center == center)
        return;
    m_center = center;
    update();
}

void TDCAVIPlay::SetFileName(const QString &fileName)
{
    // Open returns at once while a clip is open, hence Close first. The new name is kept even when
    // opening fails.
    Close();
    m_fileName = fileName;
    Open();
}

void TDCAVIPlay::SetPlaySound(bool playSound)
{
    if (m_playSound == playSound)
        return;
    m_playSound = playSound;
    if (!m_active)
        return;
    // Switched on during playback, the sound joins in at the current frame, not at the start of
    // the pass.
    if (playSound)
        StartSound(m_currentFrame, m_stopFrame);
    else
        StopSound();
}

void TDCAVIPlay::SetRepetitions(int repetitions)
{
    m_repetitions = std::max(0, repetitions);
}

// Without a clip there is no range yet and the number passes unchanged. With 10 frames, 12 becomes
// 9 and -3 becomes 0. The inner max keeps the upper bound at 0 for an empty clip, because
// std::clamp must not get an upper bound below the lower one.
int TDCAVIPlay::ClampFrame(int frame) const
{
    if (!IsOpen())
        return frame;
    return std::clamp(frame, 0, std::max(0, m_frameCount - 1));
}

void TDCAVIPlay::SetStartFrame(int frame)
{
    m_startFrame = ClampFrame(frame);
}

void TDCAVIPlay::SetStopFrame(int frame)
{
    m_stopFrame = ClampFrame(frame);
}

void TDCAVIPlay::SetStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

void TDCAVIPlay::SetTransparent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    // Tells Qt that the opaque control paints all its pixels itself; the transparent one needs the
    // background drawn behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TDCAVIPlay::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

bool TDCAVIPlay::IsTimerRunning() const
{
    return m_timer->isActive();
}

// --- events -----------------------------------------------------------------

void TDCAVIPlay::DoOpen()
{
    if (OnOpen)
        OnOpen(this);
}

void TDCAVIPlay::DoClose()
{
    if (OnClose)
        OnClose(this);
}

void TDCAVIPlay::DoStart()
{
    if (OnStart)
        OnStart(this);
}

void TDCAVIPlay::DoStop()
{
    if (OnStop)
        OnStop(this);
}

// --- clip -------------------------------------------------------------------

void TDCAVIPlay::Open()
{
    if (m_fileName.isEmpty() || IsOpen())
        return;
    if (!m_file.Open(m_fileName)) {
        qCDebug(lcApp) << "animation not opened:" << m_fileName << m_file.ErrorText();
        return;
    }
    m_frameCount = m_file.FrameCount();
    m_frameWidth = m_file.FrameSize().width();
    m_frameHeight = m_file.FrameSize().height();
    // The clip's own range replaces start and stop frames set earlier, so a caller's range has to
    // be set after opening.
    m_startFrame = int(m_file.VideoInfo().Start);
    m_stopFrame = m_frameCount - 1;
    m_currentFrame = m_startFrame;
    // -1 marks the cached picture as stale, so the next paint decodes.
    m_pictureFrame = -1;
    ApplyAutoSize();
    update();
    if (parentWidget() != nullptr)
        parentWidget()->update(geometry());
    // Comes last, so that a handler finds the clip's values complete and can call Play.
    DoOpen();
}

void TDCAVIPlay::Close()
{
    if (!IsOpen())
        return;
    // The sound was started with a pointer to m_file, so it has to end before the file is closed.
    Stop();
    m_file.Close();
    m_frameCount = 0;
    m_picture = QImage();
    m_pictureFrame = -1;
    update();
    DoClose();
}

void TDCAVIPlay::Play(quint16 startFrame, quint16 stopFrame, int repetitions)
{
    // Ends a running playback, with its OnStop, before the new range is taken over.
    Stop();
    if (!IsOpen())
        return;
    m_currentFrame = ClampFrame(startFrame);
    m_startFrame = m_currentFrame;
    m_stopFrame = ClampFrame(stopFrame);
    m_remaining = std::max(0, repetitions);
    // An interval of 0 would make the timer fire on every pass of the event loop.
    m_interval = std::max(1, m_file.FrameInterval());
    // OnStart runs before m_active is set, so its handler still sees Active() as false.
    DoStart();
    m_active = true;
    StartSound(m_startFrame, m_stopFrame);
    m_timer->start(m_interval);
    update();
}

void TDCAVIPlay::Stop()
{
    m_timer->stop();
    if (!m_active)
        return;
    StopSound();
    // Cleared before OnStop runs, so the handler sees the control at rest and can start it again
    // with Play.
    m_active = false;
    DoStop();
    update();
}

// The end is tested on the tick after the stop frame came up, so that frame too stays for a full
// interval. With frames 0 to 9 and 2 repetitions, the tenth tick lowers m_remaining to 1 and
// returns to frame 0; the twentieth lowers it to 0 and stops on frame 9. An m_remaining that
// starts at 0 is not counted down, which makes the playback endless.
void TDCAVIPlay::Tick()
{
    if (!m_active)
        return;
    if (m_currentFrame >= m_stopFrame) {
        if (m_remaining > 0) {
            --m_remaining;
            if (m_remaining == 0) {
                // The last pass is over: the stop frame stays on show.
                Stop();
                return;
            }
        }
        // One before the start frame, because the increment below still follows.
        m_currentFrame = m_startFrame - 1;
        StartSound(m_startFrame, m_stopFrame);
    }
    ++m_currentFrame;
    if (!m_painting)
        update();
}

void TDCAVIPlay::StartSound(int firstFrame, int lastFrame)
{
    if (!m_playSound || !m_file.HasAudio())
        return;
    // Frame numbers become times and times become audio samples, so the sound covers the same
    // range as the picture. Start takes the last sample ahead of the first.
    const qint64 first = m_file.TimeToAudioSample(m_file.FrameToTime(firstFrame));
    const qint64 last = m_file.TimeToAudioSample(m_file.FrameToTime(lastFrame));
    m_audio.Start(&m_file, last, first);
}

void TDCAVIPlay::StopSound()
{
    m_audio.Stop();
}

// --- size and painting ------------------------------------------------------

void TDCAVIPlay::ApplyAutoSize()
{
    if (!m_autoSize || !IsOpen())
        return;
    const QSize size(m_frameWidth, m_frameHeight);
    // resize leads through resizeEvent back to this method; the equal size ends that chain.
    if (this->size() != size)
        resize(size);
}

void TDCAVIPlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With auto size on, a size given from outside is turned back into the clip's.
    ApplyAutoSize();
    if (!m_active)
        update();
}

void TDCAVIPlay::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && OnClick)
        OnClick(this);
}

QImage TDCAVIPlay::CurrentPicture()
{
    if (!IsOpen())
        return QImage();
    // A null picture is remembered as well, so a frame that gave none is not decoded again on each
    // repaint.
    if (m_pictureFrame != m_currentFrame) {
        m_picture = m_file.DecodeFrame(m_currentFrame);
        m_pictureFrame = m_currentFrame;
    }
    return m_picture;
}

QImage TDCAVIPlay::KeyOutColour(const QImage &frame)
{
    if (frame.isNull())
        return frame;
    QImage keyed = frame.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked out here and in the comparison, so colour alone decides: a corner
    // pixel 0xffff00ff gives the key 0x00ff00ff, and only exact matches turn transparent. The
    // writing goes to a copy; the caller's image stays as it is.
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & 0x00ffffffu;
    for (int y = 0; y < keyed.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0x00ffffffu) == key)
                line[x] = 0;
        }
    }
    return keyed;
}

void TDCAVIPlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painting = true;
    PaintFrame(painter);
    m_painting = false;
}

void TDCAVIPlay::PaintFrame(QPainter &painter)
{
    if (!m_transparent && !IsOpen()) {
        painter.fillRect(rect(), m_color);
        return;
    }
    const QSize frameSize = IsOpen() ? QSize(m_frameWidth, m_frameHeight) : size();
    QPoint offset(0, 0);
    // In a control of 100 by 50 a frame of 60 by 40 lands at (20, 5). A frame larger than the
    // control gets a negative offset and is cut on both sides. A stretched frame fills the
    // control, so centring does not apply to it.
    if (!m_stretch && m_center)
        offset = QPoint((width() - frameSize.width()) / 2, (height() - frameSize.height()) / 2);
    const QSize drawn = m_stretch ? size() : frameSize;
    const QRect target(offset, drawn);

    QImage frame = CurrentPicture();
    if (!frame.isNull() && frame.size() != drawn)
        frame = frame.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_transparent) {
        // Erase what the frame does not cover.
        const QRegion outside = QRegion(rect()).subtracted(frame.isNull() ? QRegion() : target);
        for (const QRect &part : outside)
            painter.fillRect(part, m_color);
        if (!frame.isNull())
            painter.drawImage(target.topLeft(), frame);
        return;
    }
    // Keyed after scaling, so the key colour is read from the scaled picture's corner. Without a
    // picture nothing is painted and the background shows.
    if (!frame.isNull())
        painter.drawImage(target.topLeft(), KeyOutColour(frame));
}

#include "moc_zub_avi_player.cpp"
