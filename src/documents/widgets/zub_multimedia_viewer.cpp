/*
 * Plays sound and video documents with Qt's media player inside a document form. CanCreatePlayer
 * checks once whether a player can work; if not, CreatePlayer is skipped, the buttons stay off and
 * ShowDocument only displays a message. Otherwise ShowDocument sets the source and may start
 * playing, while the click handlers, the player's signals and a polling timer keep the buttons and
 * progress bar in step through UpdateButtons. TFormMultiMediaViewerHttp adds web addresses as
 * sources.
 */
#include "documents/widgets/zub_multimedia_viewer.h"

#include "documents/documents_logging.h"

#include "foundation/gui/zub_wide_gui.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QAction>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLibrary>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

using namespace Qt::StringLiterals;

namespace
{

// The elements of GStreamer that Qt's player and its sound output are made
// of (GStreamer's base and good plug-ins).
constexpr const char *PlayerElements[]
    = { "playbin", "audioconvert", "audioresample", "volume", "autoaudiosink" };

// The missing elements, or why they cannot be looked for; empty when the
// player can be made (also when Qt plays through another backend).
QString MissingPlayerElements()
{
    // A backend chosen through the environment that is not GStreamer makes the check pointless, so
    // nothing is reported missing.
    const QByteArray backend = qgetenv("QT_MEDIA_BACKEND");
    if (!backend.isEmpty() && backend != "gstreamer")
        return QString();
    // The library Qt's backend loads; without it Qt takes another backend.
    QLibrary gstreamer(u"gstreamer-1.0"_s, 0);
    if (!gstreamer.load())
        return QString();
    using TInitCheck = int (*)(int *, char ***, void **);
    using TFactoryFind = void *(*)(const char *);
    using TObjectUnref = void (*)(void *);
    // The functions are looked up at run time, so the program itself need not be linked against
    // GStreamer. The signatures above must match GStreamer's C functions, with void pointers for
    // its own types.
    const auto initCheck = reinterpret_cast<TInitCheck>(gstreamer.resolve("gst_init_check"));
    const auto factoryFind
        = reinterpret_cast<TFactoryFind>(gstreamer.resolve("gst_element_factory_find"));
    const auto objectUnref = reinterpret_cast<TObjectUnref>(gstreamer.resolve("gst_object_unref"));
    if (!initCheck || !factoryFind || !objectUnref)
        return u"GStreamer lacks its entry points"_s;
    if (!initCheck(nullptr, nullptr, nullptr))
        return u"GStreamer does not start"_s;
    QStringList missing;
    for (const char *element : PlayerElements) {
        // A factory that is found comes with a reference, which has to be given back.
        if (void *factory = factoryFind(element))
            objectUnref(factory);
        else
            missing.append(QString::fromLatin1(element));
    }
    return missing.isEmpty() ? QString()
                             : u"GStreamer's elements are missing: "_s + missing.join(u", "_s);
}

} // namespace

// The static runs the check and writes the warning on the first call only. Elements installed
// later are noticed after a restart of the program.
bool TFormMultiMediaViewer::CanCreatePlayer()
{
    static const bool available = [] {
        const QString missing = MissingPlayerElements();
        if (!missing.isEmpty())
            qCWarning(lcDocuments).noquote()
                << "sound and video documents are not played:" << missing
                << "(install GStreamer's base and good plug-ins)";
        return missing.isEmpty();
    }();
    return available;
}

// Expects the extension without its dot and in any case, so "mp3" matches and ".mp3" does not.
// ShowDocument treats whatever is not listed here, including an empty extension, as video.
bool TFormMultiMediaViewer::IsSoundKind(const QString &e)
{
    static const QStringList kinds { u"M3U"_s, u"MID"_s, u"MIDI"_s, u"MP3"_s, u"RMI"_s, u"WAV"_s,
        u"WAX"_s, u"WMA"_s };
    return kinds.contains(e.toUpper());
}

TFormMultiMediaViewer::TFormMultiMediaViewer(QWidget *owner)
    : TZubDokuForm(owner)
{
    setObjectName(u"FormMultiMediaViewer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *main = new QVBoxLayout(PanelMain);
    main->setContentsMargins(0, 0, 0, 0);
    Toolbar = new QToolBar(PanelMain);
    Toolbar->setObjectName(u"Toolbar"_s);
    btnPlay = Toolbar->addAction(QIcon(u":/images/ImgAnimPlay.png"_s), u"Play"_s);
    btnPause = Toolbar->addAction(QIcon(u":/images/ImgAnimPause.png"_s), u"Pause"_s);
    btnStop = Toolbar->addAction(QIcon(u":/images/ImgAnimStop.png"_s), u"Stop"_s);
    // The buttons start disabled and are connected only in CreatePlayer, so without a player they
    // cannot reach the click handlers, which use MediaPlayer unchecked.
    for (QAction *button : { btnPlay, btnPause, btnStop })
        button->setEnabled(false);
    main->addWidget(Toolbar);
    PanelVideo = new QWidget(PanelMain);
    PanelVideo->setObjectName(u"PanelVideo"_s);
    auto *video = new QVBoxLayout(PanelVideo);
    m_caption = new QLabel(PanelVideo);
    m_caption->setAlignment(Qt::AlignCenter);
    video->addWidget(m_caption);
    m_video = new QVideoWidget(PanelVideo);
    m_video->hide();
    video->addWidget(m_video, 1);
    ProgressSound = new QProgressBar(PanelVideo);
    ProgressSound->setObjectName(u"ProgressSound"_s);
    ProgressSound->setTextVisible(false);
    ProgressSound->hide();
    video->addWidget(ProgressSound);
    main->addWidget(PanelVideo, 1);
    layout->addWidget(PanelMain, 1);

    // Drives CheckPosition five times a second while it runs. PlayClick starts it.
    tmrCheck = new QTimer(this);
    tmrCheck->setInterval(200);
    // Qt would crash making a player that cannot work.
    if (CanCreatePlayer())
        CreatePlayer();
    InitForm();
}

// Makes the player and connects everything that depends on it. The slots connected here may
// therefore rely on MediaPlayer being there.
void TFormMultiMediaViewer::CreatePlayer()
{
    MediaPlayer = new QMediaPlayer(this);
    // without a sound device the player still runs its clock (silently)
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        MediaPlayer->setAudioOutput(m_audio);
    }
    MediaPlayer->setVideoOutput(m_video);

    connect(btnPlay, &QAction::triggered, this, &TFormMultiMediaViewer::PlayClick);
    connect(btnPause, &QAction::triggered, this, &TFormMultiMediaViewer::PauseClick);
    connect(btnStop, &QAction::triggered, this, &TFormMultiMediaViewer::StopClick);
    connect(tmrCheck, &QTimer::timeout, this, &TFormMultiMediaViewer::CheckPosition);
    // The bar counts in milliseconds, the unit of both duration and position.
    connect(MediaPlayer, &QMediaPlayer::durationChanged, this,
        [this](qint64 length) { ProgressSound->setMaximum(int(length)); });
    connect(MediaPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            tmrCheck->stop();
            UpdateButtons(TMode::Stopped);
        }
    });
    // The video area appears only once the source turns out to have a picture; the caption then
    // makes room for it.
    connect(MediaPlayer, &QMediaPlayer::hasVideoChanged, this, [this](bool video) {
        m_video->setVisible(video);
        if (video)
            m_caption->clear();
    });
    connect(MediaPlayer, &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error, const QString &message) {
            // Timer, player and buttons are brought to the stopped state before the message box
            // comes up, so the form is consistent while the message stands.
            tmrCheck->stop();
            MediaPlayer->stop();
            UpdateButtons(TMode::Stopped);
            WideMessageBox(this,
                TranslateW(u"!!Für die Multimediadatei ist kein Treiber installiert"_s) + u"\r\n"_s + message,
                QString(), MB_OK | MB_ICONERROR);
        });
}

// The timer and player are children and would be deleted only by the base class, so they are
// stopped here while this class's members can still be used by their handlers.
TFormMultiMediaViewer::~TFormMultiMediaViewer()
{
    tmrCheck->stop();
    if (MediaPlayer)
        MediaPlayer->stop();
}

void TFormMultiMediaViewer::closeEvent(QCloseEvent *event)
{
    tmrCheck->stop();
    if (MediaPlayer) {
        MediaPlayer->stop();
        // An empty source makes the player let go of the file, which stopping alone does not
        // ensure.
        MediaPlayer->setSource(QUrl());
    }
    TZubDokuForm::closeEvent(event);
}

// Only PanelMain moves; a null parent brings it back into this form.
void TFormMultiMediaViewer::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

QString TFormMultiMediaViewer::VideoCaption() const
{
    return m_caption->text();
}

QUrl TFormMultiMediaViewer::SourceFor(const QString &fileName)
{
    return QUrl::fromLocalFile(fileName);
}

// Switches the view to the current file. The same file again is ignored, so repeated calls do not
// interrupt or restart what is playing.
void TFormMultiMediaViewer::ShowDocument()
{
    const QString file = GetFileName();
    if (file == m_shown)
        return;
    if (!MediaPlayer) {
        // the buttons stay off
        ProgressSound->hide();
        SetCaptionTranslated(m_caption, u"!!Für die Multimediadatei ist kein Treiber installiert"_s);
        m_shown = file;
        PanelVideo->setVisible(!file.isEmpty());
        return;
    }
    {
        TWaitCursor wait;
        PanelVideo->hide();
        if (MediaPlayer->playbackState() == QMediaPlayer::PlayingState) {
            MediaPlayer->stop();
            // Lets events still queued from the stop be handled before the new source is set.
            QCoreApplication::processEvents();
        }
        // Going through QUrl drops a query: "clip.mp3?x=1" gives "mp3", where QFileInfo alone
        // would give "mp3?x=1" and the sound would be taken for a video.
        const QString e = QFileInfo(QUrl(file).path()).suffix();
        if (IsSoundKind(e)) {
            ProgressSound->setValue(0);
            ProgressSound->show();
            m_caption->clear();
        } else {
            ProgressSound->hide();
            SetCaptionTranslated(m_caption, u"!!Videodatei"_s);
        }
        MediaPlayer->setSource(file.isEmpty() ? QUrl() : SourceFor(file));
        UpdateButtons(TMode::Stopped);
        // UpdateButtons has just enabled Play, so for an empty file name it must be switched off
        // afterwards. Playing starts by itself only when both the form and PanelMain are visible.
        if (file.isEmpty())
            btnPlay->setEnabled(false);
        else if (isVisible() && PanelMain->isVisible())
            PlayClick();
    }
    m_shown = file;
    ArrangeDisplay();
    PanelVideo->setVisible(!file.isEmpty());
}

void TFormMultiMediaViewer::ArrangeDisplay()
{
    // the layout centres the display and the progress bar
    PanelVideo->updateGeometry();
}

// Stopped leaves only Play enabled, Playing leaves Pause and Stop, and Paused leaves Play and
// Stop. Returning to Stopped also empties the progress bar.
void TFormMultiMediaViewer::UpdateButtons(TMode mode)
{
    m_mode = mode;
    btnPlay->setEnabled(mode != TMode::Playing);
    btnPause->setEnabled(mode == TMode::Playing);
    btnStop->setEnabled(mode != TMode::Stopped);
    if (mode == TMode::Stopped)
        ProgressSound->setValue(0);
}

void TFormMultiMediaViewer::PlayClick()
{
    // The mode is set before play(), so that a Stopped set by a handler during that call is not
    // overwritten.
    UpdateButtons(TMode::Playing);
    MediaPlayer->play();
    tmrCheck->start();
}

// The timer keeps running during a pause; it just writes the same position again.
void TFormMultiMediaViewer::PauseClick()
{
    UpdateButtons(TMode::Paused);
    MediaPlayer->pause();
}

// Moves back to the start, so the next Play begins from there.
void TFormMultiMediaViewer::StopClick()
{
    UpdateButtons(TMode::Stopped);
    MediaPlayer->stop();
    MediaPlayer->setPosition(0);
    tmrCheck->stop();
}

// Catches the end by position as well as through the EndOfMedia signal. A length of 0 means the
// duration is not known yet and must not count as the end. At length 5000 and position 5000 the
// form goes back to Stopped.
void TFormMultiMediaViewer::CheckPosition()
{
    const qint64 length = MediaPlayer->duration();
    if (length > 0 && MediaPlayer->position() >= length) {
        tmrCheck->stop();
        UpdateButtons(TMode::Stopped);
        return;
    }
    if (ProgressSound->isVisible())
        ProgressSound->setValue(int(MediaPlayer->position()));
}

// Takes the anchor as a position in milliseconds and ignores anything that is not a number.
void TFormMultiMediaViewer::GoToAnchor(const QString &anchor)
{
    static const QRegularExpression number(u"^[0-9+,.\\-]+$"_s);
    if (!number.match(anchor).hasMatch())
        return;
    QString text = anchor;
    bool ok = false;
    // A decimal comma is accepted: "1500,7" becomes 1500.7 and, with the fraction cut off,
    // position 1500.
    const double value = text.replace(u',', u'.').toDouble(&ok);
    if (ok && MediaPlayer)
        MediaPlayer->setPosition(qint64(value));
}

// Hides the panel without pausing the player. While it is hidden, ShowDocument loads a new file
// but does not start it.
void TFormMultiMediaViewer::HideView() { PanelMain->hide(); }
void TFormMultiMediaViewer::ShowView() { PanelMain->show(); }

TFormMultiMediaViewerHttp::TFormMultiMediaViewerHttp(QWidget *owner)
    : TFormMultiMediaViewer(owner)
{
    setObjectName(u"FormMultiMediaViewerHttp"_s);
}

bool TFormMultiMediaViewerHttp::LoadFile(const QString &fileName)
{
    const bool url = fileName.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || fileName.startsWith(u"https://"_s, Qt::CaseInsensitive);
    // The base class is asked first in either case, so its loading runs for web addresses too; for
    // those its refusal does not count.
    const bool loaded = TFormMultiMediaViewer::LoadFile(fileName) || url;
    if (!loaded)
        m_address.clear();
    else if (!url && !GetDocumentKey().isEmpty())
        m_address = GetServerUrl(fileName);
    else
        m_address = fileName;
    return loaded;
}

// Names containing "://" are used as URLs as they stand, while a path such as "C:\a.mp3" lacks it
// and is converted as a local file.
QUrl TFormMultiMediaViewerHttp::SourceFor(const QString &fileName)
{
    if (fileName.contains(u"://"_s))
        return QUrl(fileName);
    return QUrl::fromLocalFile(fileName);
}

#include "moc_zub_multimedia_viewer.cpp"
