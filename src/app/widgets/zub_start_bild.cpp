#include "app/widgets/zub_start_bild.h"

#include "app/app_logging.h"
#include "app/widgets/zub_avi_player.h"
#include "app/zub_maker_info.h"

#include "config/zub_config.h"
#include "foundation/io/zub_paths.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "viewers/zub_picture_loading.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

QLabel *TranslucentRichTextLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

TZubStartBild::TZubStartBild(QWidget *owner, TZubConfig *config)
    : TZubForm(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"ZubStartBild"_s);
    if (config != nullptr)
        SetConfig(config);
    FormCreate();
}

TZubStartBild::~TZubStartBild() = default;

void TZubStartBild::FormCreate()
{
    m_continueRequested = false;
    setWindowTitle(QString());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel_Window = new QFrame(this);
    Panel_Window->setObjectName(u"Panel_Window"_s);
    Panel_Window->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel_Window->setAutoFillBackground(true);
    QPalette white = Panel_Window->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_Window->setPalette(white);
    layout->addWidget(Panel_Window);

    IntroPictureField = new QLabel(Panel_Window);
    IntroPictureField->setObjectName(u"IntroPictureField"_s);
    IntroPictureField->setAlignment(Qt::AlignCenter);
    lblHTMLInfo = TranslucentRichTextLabel(Panel_Window, u"lblHTMLInfo"_s);
    QFont arial(u"Arial"_s);
    arial.setPixelSize(11);
    lblHTMLInfo->setFont(arial);
    Label1 = TranslucentRichTextLabel(Panel_Window, u"Label1"_s);
    lb_Marke = TranslucentRichTextLabel(Panel_Window, u"lb_Marke"_s);
    TimerEnde = new QTimer(this);
    TimerEnde->setObjectName(u"TimerEnde"_s);
    TimerEnde->setSingleShot(false);
    connect(TimerEnde, &QTimer::timeout, this, &TZubStartBild::TimerEndeTimer);

    GifAnimator = new QLabel(Panel_Window);
    GifAnimator->setObjectName(u"GifAnimator"_s);
    GifAnimator->setGeometry(440, 136, 105, 105);
    GifAnimator->hide();
    AviPlayer = new TDCAVIPlay(Panel_Window);
    AviPlayer->setObjectName(u"AviPlayer"_s);
    AviPlayer->setGeometry(32, 72, 217, 177);
    AviPlayer->SetStartFrame(0);
    AviPlayer->SetStopFrame(60);
    AviPlayer->SetStretch(true);
    AviPlayer->hide();
    AviPlayer->OnClick = [this](QObject *) { RequestContinue(); };

    for (QWidget *clickable : { static_cast<QWidget *>(Panel_Window),
             static_cast<QWidget *>(IntroPictureField), static_cast<QWidget *>(Label1),
             static_cast<QWidget *>(lb_Marke), static_cast<QWidget *>(GifAnimator) })
        clickable->installEventFilter(this);
    connect(lblHTMLInfo, &QLabel::linkActivated, this,
        [](const QString &link) { OpenAboutLinkTarget(link); });

    LoadStartSettings();
    PlaceOnMonitor();
}

void TZubStartBild::LoadStartSettings()
{
    try {
        QFont dialogFont(GetDefaultFontName());
        dialogFont.setBold(true);
        Label1->setFont(dialogFont);
        lblHTMLInfo->setText(GetContactHtml(u"#1D447F"_s));
        lb_Marke->setText(BlueWrapped(TranslateW(MakerNoticeSource())));
        setWindowTitle(QString());

        TZubConfig *config = GetConfig();
        QImage picture;
        const QString logo = ExistingLogoFile(config, u"VIEWER\\Logos\\Start"_s);
        m_logoFile = !logo.isEmpty() && LoadPictureFileAsPng(logo, picture) && !picture.isNull();
        if (m_logoFile) {
            lblHTMLInfo->hide();
            Label1->hide();
            lb_Marke->hide();
        } else {
            picture = GetLogoPicture();
        }
        IntroPictureField->setPixmap(QPixmap::fromImage(picture));
        IntroPictureField->setGeometry(QRect(QPoint(0, 0), picture.size()));
        setFixedSize(picture.size());

        const int w = picture.width();
        const int h = picture.height();
        lblHTMLInfo->adjustSize();
        lblHTMLInfo->move(16, std::max(0, h - 135));
        lb_Marke->adjustSize();
        lb_Marke->move(8, 8);

        const QString text = TranslateW(u"!!weiter mit Mausklick oder Eingabe"_s);
        SetContinueText(text);
        if (!m_logoFile)
            Label1->move(w / 2 - Label1->width() / 2, std::max(0, h - 40));

        const int posX = config->ReadInteger(u"VIEWER\\StartAnimation\\PosX"_s, 0);
        const int posY = config->ReadInteger(u"VIEWER\\StartAnimation\\PosY"_s, 0);
        GifAnimator->move(posX, posY);
        AviPlayer->move(posX, posY);
        LoadAnimation(config);

        const int seconds = config->ReadInteger(u"VIEWER\\StartAnimation\\Time"_s, 0);
        if (seconds > 0) {
            TimerEnde->setInterval(seconds * 1000);
            TimerEnde->start();
        } else {
            TimerEnde->stop();
        }
    } catch (const std::exception &error) {
        qCDebug(lcApp) << "start picture set-up:" << error.what();
    } catch (...) {
        qCDebug(lcApp) << "start picture set-up failed";
    }
}

void TZubStartBild::LoadAnimation(TZubConfig *config)
{
    const QString file = ExistingLogoFile(config, u"VIEWER\\Logos\\StartAnimation"_s);
    if (file.isEmpty())
        return;
    const QString extension = u"."_s + QFileInfo(file).suffix().toUpper();
    if (extension == u".GIF"_s) {
        m_movie = new QMovie(file, QByteArray(), this);
        GifAnimator->setMovie(m_movie);
        GifAnimator->setScaledContents(true);
        GifAnimator->show();
        m_movie->start();
    } else if (extension == u".AVI"_s) {
        try {
            AviPlayer->SetFileName(file);
            AviPlayer->show();
            AviPlayer->SetActive(true);
        } catch (...) {
            qCDebug(lcApp) << "start animation not played:" << file;
        }
    }
}

void TZubStartBild::SetContinueText(const QString &text)
{
    Panel_Window->setToolTip(text);
    Label1->setText(text);
    Label1->adjustSize();
    Label1->repaint();
}

void TZubStartBild::PlaceOnMonitor()
{
    try {
        if (QGuiApplication::screens().isEmpty())
            return;
        CenterWindowOnMonitor(this, GetMonitorAtCursor());
    } catch (...) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            MoveWindowCentred(this, screen->geometry());
    }
}

void TZubStartBild::RequestContinue()
{
    m_continueRequested = true;
    SetContinueText(TranslateW(u"!!Katalog wird geladen..."_s));
}

void TZubStartBild::TimerEndeTimer()
{
    TimerEnde->stop();
    m_continueRequested = true;
}

bool TZubStartBild::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        RequestContinue();
    return TZubForm::eventFilter(watched, event);
}

void TZubStartBild::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RequestContinue();
        event->accept();
        return;
    case Qt::Key_Escape:
        // The picture goes when the main window releases it, not before.
        event->accept();
        return;
    default:
        TZubForm::keyPressEvent(event);
    }
}

void TZubStartBild::closeEvent(QCloseEvent *event)
{
    AviPlayer->SetActive(false);
    AviPlayer->SetPlaySound(false);
    // Closed by the desktop: the main window must not wait for it any more.
    m_continueRequested = true;
    TZubForm::closeEvent(event);
}

void TZubStartBild::hideEvent(QHideEvent *event)
{
    QToolTip::hideText();
    TZubForm::hideEvent(event);
}

TZubStartBild *ShowStartPicture(QWidget *mainWindow, TZubConfig *config)
{
    auto *picture = new TZubStartBild(mainWindow, config);
    picture->show();
    QCoreApplication::processEvents();
    return picture;
}

#include "moc_zub_start_bild.cpp"
