/*
 * Shows the progress of one transfer in a window that its caller drives. ShowDisplay comes first,
 * since showing clears the labels; SetMode must precede ShowFileAndHost, which words its text by
 * the mode. UpdateProgress moves the bar at once but only stores the rate and size texts, which a
 * timer copies into the labels at a slower pace. Cancelling runs the callback and leaves closing
 * to the caller.
 */
#include "update/widgets/zub_internet_copy_dlg.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TQKInternetCopyDlg::TQKInternetCopyDlg(QWidget *owner)
    : TZubForm(owner,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowMaximizeButtonHint)
{
    setObjectName(u"QKInternetCopyDlg"_s);
    setWindowTitle(u"!!Download..."_s);
    auto *main = new QWidget(this);
    main->setObjectName(u"PanelMain"_s);
    auto *grid = new QGridLayout(main);
    RateText = new QLabel(u"!!Geschwindigkeit:"_s, main);
    RateLabel = new QLabel(main);
    LabelFileName = new QLabel(main);
    LabelFileName->setWordWrap(true);
    FileLabel = new QLabel(u"!!Datei:"_s, main);
    ElLabel2 = new QLabel(u"!!Fortschritt:"_s, main);
    SizeLabel = new QLabel(main);
    grid->addWidget(FileLabel, 0, 0);
    grid->addWidget(LabelFileName, 0, 1);
    grid->addWidget(RateText, 1, 0);
    grid->addWidget(RateLabel, 1, 1);
    grid->addWidget(ElLabel2, 2, 0);
    grid->addWidget(SizeLabel, 2, 1);
    ProgressCtrl = new TQKProgressBar(main);
    ProgressCtrl->setObjectName(u"ProgressCtrl"_s);
    // Both bars start hidden; the first UpdateProgress decides which one suits the transfer.
    ProgressCtrl->setVisible(false);
    Bar2 = new TQKBiAutoProgress(main);
    Bar2->setObjectName(u"Bar2"_s);
    Bar2->setVisible(false);
    grid->addWidget(ProgressCtrl, 3, 0, 1, 2);
    grid->addWidget(Bar2, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->SetButtonsVisible({ btAbbrechen });
    ButtonPanel->SetOnClickAbbrechen(
        [this](QObject *sender) { ButtonPanelClickAbbrechen(sender); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(main);
    layout->addWidget(ButtonPanel);

    TmrUpdate = new QTimer(this);
    // Half a second between label changes keeps fast-changing numbers readable.
    TmrUpdate->setInterval(500);
    connect(TmrUpdate, &QTimer::timeout, this, &TQKInternetCopyDlg::UpdateTimer);
    InitForm();
    resize(qMax(width(), 420), sizeHint().height());
}

TQKInternetCopyDlg::~TQKInternetCopyDlg() = default;

void TQKInternetCopyDlg::SetCancelCallback(std::function<void()> callback)
{
    m_cancelCallback = std::move(callback);
}

void TQKInternetCopyDlg::ShowDisplay()
{
    // Half the window size is subtracted from the middle of the screen. A window of 420 by 180 on
    // a free area of 1920 by 1040 goes to 750, 430.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    QCoreApplication::processEvents();
}

void TQKInternetCopyDlg::CloseDisplay()
{
    // The window is only hidden, so it can be shown again for another transfer; showEvent then
    // resets it.
    hide();
}

void TQKInternetCopyDlg::SetMode(TTransferMode mode)
{
    m_mode = mode;
}

// For p:\\srv\a\b.zip the name is b.zip. The separator is found at 1, so the host starts at 4 and
// ends before the backslash at 7, which gives srv. Without a further backslash the host runs to
// the end.
void TQKInternetCopyDlg::ShowFileAndHost(const QString &address)
{
    QString path = address;
    path.replace(u'/', u'\\');
    const QString name = path.mid(path.lastIndexOf(u'\\') + 1);
    QString host;
    const qsizetype scheme = path.indexOf(u":\\\\"_s);
    if (scheme >= 0) {
        const qsizetype start = scheme + 3;
        const qsizetype end = path.indexOf(u'\\', start);
        host = end >= 0 ? path.mid(start, end - start) : path.mid(start);
    }
    const bool upload = m_mode == tmUpload;
    setWindowTitle(TranslateW(upload ? u"!!Upload..."_s : u"!!Download..."_s));
    LabelFileName->setText(name + u' '
        + TranslateW(upload ? u"!!wird gesendet an"_s : u"!!wird geladen von"_s) + u' ' + host);
    RateText->setVisible(!upload);
    RateLabel->setVisible(!upload);
}

// A maximum of 0 means that the size is unknown and selects the busy indicator; the choice is made
// anew on each call, so the bars can change during a transfer.
void TQKInternetCopyDlg::UpdateProgress(qint64 position, qint64 maximum, qint64 rate)
{
    if (maximum != 0) {
        Bar2->setVisible(false);
        Bar2->SetEnableAnimation(false);
        // The bar counts in int: large sizes are shown in kB.
        const int shift = maximum > 0x7FFFFFFF ? 10 : 0;
        // Position and maximum need the same shift to keep their ratio. At 3221225472 bytes the
        // shift is 10 and the bar's maximum becomes 3145728; up to 2147483647 bytes the shift is
        // 0.
        ProgressCtrl->SetMax(int(maximum >> shift));
        ProgressCtrl->SetPosition(int(position >> shift));
        ProgressCtrl->setVisible(true);
    } else {
        ProgressCtrl->setVisible(false);
        Bar2->setVisible(true);
        Bar2->SetEnableAnimation(true);
    }
    m_rateText = TransferRateText(rate, m_mode);
    m_sizeText = TransferSizeText(position, maximum, m_mode);
    // The first texts appear at once instead of after the timer's first half second.
    if (RateLabel->text().isEmpty())
        UpdateTimer();
    raise();
    // Clicks are handled inside this call, so the cancel callback may already have run when
    // UpdateProgress returns.
    QCoreApplication::processEvents();
}

void TQKInternetCopyDlg::ButtonPanelClickAbbrechen(QObject *)
{
    if (!m_cancelCallback)
        return;
    if (AskUserYesNo(TranslateW(u"!!Wollen Sie den Download wirklich abbrechen?"_s)))
        m_cancelCallback();
}

void TQKInternetCopyDlg::UpdateTimer()
{
    RateLabel->setText(m_rateText);
    SizeLabel->setText(m_sizeText);
    ProgressCtrl->update();
    Bar2->update();
}

// Clears what the previous transfer left behind, including the stored texts, which the timer would
// otherwise write back into the labels.
void TQKInternetCopyDlg::showEvent(QShowEvent *event)
{
    ProgressCtrl->SetPosition(0);
    RateLabel->clear();
    SizeLabel->clear();
    LabelFileName->clear();
    m_rateText.clear();
    m_sizeText.clear();
    TmrUpdate->start();
    TZubForm::showEvent(event);
}

// Stops the animation and the timer, so a hidden window does no periodic work; showEvent starts
// the timer again.
void TQKInternetCopyDlg::hideEvent(QHideEvent *event)
{
    Bar2->SetEnableAnimation(false);
    TmrUpdate->stop();
    TZubForm::hideEvent(event);
}

#include "moc_zub_internet_copy_dlg.cpp"
