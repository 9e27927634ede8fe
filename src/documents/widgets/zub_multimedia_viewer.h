#pragma once

// Sound and video documents on Qt Multimedia: a player with play, pause and
// stop buttons, and the same player fed through the local document server
// (enciphered documents, MP4). Where Qt's player cannot work (its GStreamer
// plug-ins are missing, with which Qt would crash when making the player),
// no player is made: the view says so and the log has a line about it.

#include "documents/widgets/zub_doku_form.h"

#include <QMediaPlayer>

class QAction;
class QAudioOutput;
class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;
class QVideoWidget;

class TFormMultiMediaViewer : public TZubDokuForm
{
    Q_OBJECT

public:
    enum class TMode { Stopped, Playing, Paused };

    explicit TFormMultiMediaViewer(QWidget *owner = nullptr);
    ~TFormMultiMediaViewer() override;

    void EmbedInto(QWidget *parent) override;
    void ShowDocument() override;
    void HideView() override;
    void ShowView() override;
    void SetToolBarVisible(bool) override { }
    void GoToAnchor(const QString &anchor) override;

    QAction *PlayButton() const { return btnPlay; }
    QAction *PauseButton() const { return btnPause; }
    QAction *StopButton() const { return btnStop; }
    QProgressBar *Progress() const { return ProgressSound; }
    QWidget *VideoPanel() const { return PanelVideo; }
    // The caption shown on the video panel ("" for sound).
    QString VideoCaption() const;
    // Null when no player can be made here (CanCreatePlayer).
    QMediaPlayer *Player() const { return MediaPlayer; }
    TMode Mode() const { return m_mode; }

    static bool IsSoundKind(const QString &extension);
    // Whether Qt's media player can be made: with the GStreamer backend the
    // elements it builds on must be installed. Asked once per process; the
    // first "no" is logged.
    static bool CanCreatePlayer();

protected:
    // What the player gets: the file itself here.
    virtual QUrl SourceFor(const QString &fileName);
    QString ShownFile() const { return m_shown; }
    void closeEvent(QCloseEvent *event) override;

private:
    void CreatePlayer();
    void UpdateButtons(TMode mode);
    void PlayClick();
    void PauseClick();
    void StopClick();
    void CheckPosition();
    void ArrangeDisplay();

    QWidget *PanelMain;
    QWidget *PanelVideo;
    QLabel *m_caption;
    QProgressBar *ProgressSound;
    QVideoWidget *m_video;
    QMediaPlayer *MediaPlayer = nullptr;
    QAudioOutput *m_audio = nullptr;
    QToolBar *Toolbar;
    QAction *btnPlay;
    QAction *btnPause;
    QAction *btnStop;
    QTimer *tmrCheck;
    TMode m_mode = TMode::Stopped;
    QString m_shown;
};

// The player fed from the local document server when documents are
// enciphered; web addresses are taken as they are.
class TFormMultiMediaViewerHttp : public TFormMultiMediaViewer
{
    Q_OBJECT

public:
    explicit TFormMultiMediaViewerHttp(QWidget *owner = nullptr);
    bool LoadFile(const QString &fileName) override;
    QString GetFileName() override { return m_address; }
    // The address the player gets (file or server address).
    QString Address() const { return m_address; }

protected:
    QUrl SourceFor(const QString &fileName) override;

private:
    QString m_address;
};
