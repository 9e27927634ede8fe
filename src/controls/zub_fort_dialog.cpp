/*
 * Builds the window's controls once and lets the running work drive it. Start resets the run, the
 * setters change single controls, and CheckCancel is the regular poll that dispatches events or
 * shows a delayed window. There is no event loop of its own, so changes that must be seen at once
 * are painted with repaint. The Cancel handler and the poll share m_cancelled, which stays set
 * until the next Start.
 */
#include "controls/zub_fort_dialog.h"

#include "foundation/core/zub_clock.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// While the dialog dispatches its pending events, input meant for the other
// windows is held back, so that work running below never sees a click of the
// user re-enter the program.
class TOwnInputOnly : public QObject
{
public:
    explicit TOwnInputOnly(QWidget *dialog)
        : m_dialog(dialog)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride: {
            auto *widget = qobject_cast<QWidget *>(watched);
            return widget == nullptr || widget->window() != m_dialog;
        }
        default:
            // Painting, timers and other events pass, so the other windows still redraw during the
            // dispatch.
            return false;
        }
    }

private:
    QWidget *m_dialog;
};

} // namespace

TQKFortDLG::TQKFortDLG(QWidget *owner)
    : TQKForm(owner)
{
    setObjectName(u"QKFortDLG"_s);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = new TQKTitle(this);
    m_title->setObjectName(u"QKTitle"_s);
    layout->addWidget(m_title);

    auto *panelMain = new QWidget(this);
    panelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(panelMain);
    mainLayout->setContentsMargins(8, 8, 8, 8);
    m_groupBox = new QGroupBox(panelMain);
    m_groupBox->setObjectName(u"GroupBox"_s);
    mainLayout->addWidget(m_groupBox);
    auto *groupLayout = new QVBoxLayout(m_groupBox);
    m_lbMeld = new QLabel(m_groupBox);
    m_lbMeld->setObjectName(u"lbMeld"_s);
    groupLayout->addWidget(m_lbMeld);

    auto *elPanel3 = new QWidget(m_groupBox);
    elPanel3->setObjectName(u"ElPanel3"_s);
    auto *rowLayout = new QHBoxLayout(elPanel3);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_image = new QLabel(elPanel3);
    m_image->setObjectName(u"Image1"_s);
    rowLayout->addWidget(m_image, 0, Qt::AlignTop);
    m_labelText = new QLabel(elPanel3);
    m_labelText->setObjectName(u"LabelText"_s);
    m_labelText->setWordWrap(true);
    m_labelText->setMinimumWidth(260);
    // Takes no room until SetText shows it with the first text.
    m_labelText->hide();
    rowLayout->addWidget(m_labelText, 1);
    auto *elPanel4 = new QWidget(elPanel3);
    elPanel4->setObjectName(u"ElPanel4"_s);
    rowLayout->addWidget(elPanel4);
    groupLayout->addWidget(elPanel3);

    m_elPanel1 = new QWidget(m_groupBox);
    m_elPanel1->setObjectName(u"ElPanel1"_s);
    auto *barLayout = new QVBoxLayout(m_elPanel1);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_progressBar = new TQKProgressBar(m_elPanel1);
    m_progressBar->setObjectName(u"ProgressBar"_s);
    barLayout->addWidget(m_progressBar);
    groupLayout->addWidget(m_elPanel1);
    layout->addWidget(panelMain);

    m_buttonPanel = new TQKButtonPanel(this);
    m_buttonPanel->setObjectName(u"ButtonPanel"_s);
    m_buttonPanel->SetButtonsVisible({ btAbbrechen });
    m_buttonPanel->SetOnClickAbbrechen([this](QObject *) { ButtonPanelClickAbbrechen(); });
    layout->addWidget(m_buttonPanel);

    // Comes last: SetPicture needs m_image, and the translation is given the dialog with its
    // controls in place.
    FormCreate();
}

// The controls all have a parent inside the dialog, so Qt deletes them with it.
TQKFortDLG::~TQKFortDLG() = default;

void TQKFortDLG::FormCreate()
{
    SetPicture(u"ImgInfo_64"_s);
    TranslateComponent(this);
}

void TQKFortDLG::ButtonPanelClickAbbrechen()
{
    // Only a note for the work, which reads it through CheckCancel or Cancelled and has to stop by
    // itself. The window is not closed here.
    m_cancelled = true;
}

void TQKFortDLG::Start(const QString &caption, bool showCancel, bool showProgress, bool delayed)
{
    // The delay counts from here. One dialog can serve several runs, but the status text and the
    // picture carry over from the run before.
    m_startTime = ClockMs();
    m_delayedShow = delayed;
    m_cancelled = false;
    m_title->SetCaption(caption);
    m_buttonPanel->setVisible(showCancel);
    m_elPanel1->setVisible(showProgress);
    // Without the button panel the window is just title and group box high.
    layout()->activate();
    // The width stays as it is. The layout has to be activated first, as the size hint could
    // otherwise still count panels that were just hidden.
    resize(width(), sizeHint().height());
    m_progressBar->SetMax(0);
    m_progressBar->SetPosition(0);
    if (!delayed)
        ShowNow();
}

void TQKFortDLG::ShowNow()
{
    // An override cursor is replaced rather than a new one pushed, so the code that set it still
    // needs only its own restoreOverrideCursor.
    if (QApplication::overrideCursor() != nullptr)
        QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
    show();
    // Paints at once. An update() would wait for the event dispatch, which may not come before the
    // next CheckCancel.
    repaint();
}

void TQKFortDLG::SetTitle(const QString &text)
{
    m_title->SetCaption(text);
    m_title->repaint();
}

void TQKFortDLG::SetText(const QString &text)
{
    m_labelText->setText(text);
    m_labelText->show();
    m_labelText->repaint();
}

void TQKFortDLG::SetMax(int value)
{
    m_progressBar->SetMax(value);
}

void TQKFortDLG::SetPosition(int value)
{
    m_progressBar->SetPosition(value);
}

void TQKFortDLG::ShowProgressBar(bool visible)
{
    m_elPanel1->setVisible(visible);
    repaint();
}

void TQKFortDLG::SetPicture(const QString &name)
{
    QImage picture;
    GetNamedPicture(name, picture);
    // The picture starts out null, and if it stays so the label is blank.
    m_image->setPixmap(QPixmap::fromImage(picture));
}

bool TQKFortDLG::CheckCancel()
{
    // A visible window gets its events dispatched. A hidden one is only tested for the end of its
    // delay, and without a delayed start it stays hidden.
    if (isVisible()) {
        raise();
        TOwnInputOnly filter(this);
        // A filter on the application sees the events of all objects in this thread, so it is
        // installed just for this dispatch and removed before it goes out of scope.
        qApp->installEventFilter(&filter);
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&filter);
    } else if (m_delayedShow && ClockMs() - m_startTime > ShowDelayMs) {
        // Still hidden after exactly 1000 ms, shown at 1001. m_delayedShow stays set, so a delayed
        // window that gets hidden later comes back at the next poll.
        ShowNow();
    }
    return m_cancelled;
}

#include "moc_zub_fort_dialog.cpp"
