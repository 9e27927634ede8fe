#pragma once

// TZubStartBild: the small borderless start picture the main window shows
// while it opens the catalogue: the logo (configurable), an optional
// animation (an animated GIF or an AVI clip), the maker's contact block and
// notice line, and a label that asks the user to continue with a mouse click
// or the Return key. The main window polls ContinueRequested() and releases
// the picture once it is true.

#include "ui/widgets/zub_form.h"

#include <QImage>

class QFrame;
class QLabel;
class QMovie;
class QTimer;
class TDCAVIPlay;
class TZubConfig;

class TZubStartBild : public TZubForm
{
    Q_OBJECT

public:
    // The set-up runs here. Without a configuration of its own the form asks
    // its owner's chain; set-up failures are swallowed.
    explicit TZubStartBild(QWidget *owner, TZubConfig *config = nullptr);
    ~TZubStartBild() override;

    bool ContinueRequested() const { return m_continueRequested; }
    // The user wants to go on: the flag is set and the label says that the
    // catalogue is loading.
    void RequestContinue();
    // The display time ran out.
    void TimerEndeTimer();

    QFrame *Panel_Window = nullptr;
    QLabel *IntroPictureField = nullptr;
    QLabel *lblHTMLInfo = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lb_Marke = nullptr;
    QTimer *TimerEnde = nullptr;
    QLabel *GifAnimator = nullptr;
    TDCAVIPlay *AviPlayer = nullptr;
    // Whether the logo came from the configured file.
    bool HasLogoFile() const { return m_logoFile; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    void LoadStartSettings();
    void LoadAnimation(TZubConfig *config);
    void SetContinueText(const QString &text);
    void PlaceOnMonitor();

    QMovie *m_movie = nullptr;
    bool m_continueRequested = false;
    bool m_logoFile = false;
};

// Creates the start picture owned by the main window, shows it and lets it
// paint once. The caller polls ContinueRequested() and deletes it.
TZubStartBild *ShowStartPicture(QWidget *mainWindow, TZubConfig *config = nullptr);
