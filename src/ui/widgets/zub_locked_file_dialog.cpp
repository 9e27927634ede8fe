/*
 * Keeps a notice on screen while other code waits, and turns clicks and the time-out into a wait
 * answer. The prompt creates and starts the dialog and hands out a notice object that owns it; the
 * waiting code polls that object, which lets the dialog handle events for a moment and then reads
 * its flags. The button handlers do nothing but set flags, so a click takes effect at the poll
 * that reads them. During that moment an application-wide filter holds back input and timers of
 * other objects.
 */
#include "ui/widgets/zub_locked_file_dialog.h"

#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

// While the dialog handles its events, input meant for other windows is
// dropped and timers of other objects wait (a timer fires again later), so
// that nothing else of the program runs in the middle of the wait.
class TTimeoutDialogEventFilter : public QObject
{
public:
    // Installed on the application object, the filter sees events before their receivers do. Poll
    // creates it on the stack, so it is in force for one round of event handling and the
    // destructor takes it out again.
    explicit TTimeoutDialogEventFilter(TQKTimeoutDLG *dialog)
        : m_dialog(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TTimeoutDialogEventFilter() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!IsHeldBack(event->type()) || m_dialog->BelongsToDialog(watched))
            return false;
        return true;
    }

private:
    // Types not listed, such as paint and resize events, pass through, so other windows can still
    // redraw themselves during the wait.
    static bool IsHeldBack(QEvent::Type type)
    {
        switch (type) {
        case QEvent::Timer:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    TQKTimeoutDLG *m_dialog;
};

// CustomizeWindowHint with just the title hint gives a title bar without a close button, which
// leaves the answer to the two buttons.
TQKTimeoutDLG::TQKTimeoutDLG(QWidget *owner)
    : TQKForm(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"QKTimeoutDLG"_s);
    setWindowTitle(GetApplicationTitle());
    setMinimumSize(460, 200);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = new TQKTitle(this);
    m_title->setObjectName(u"QKTitle"_s);
    m_title->SetAlign(TQKTitle::alTop);
    m_title->SetCaption(u"Titel"_s);
    m_title->setFixedHeight(ScaleValue(50));
    layout->addWidget(m_title);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QHBoxLayout(body);
    const int border = ScaleValue(12);
    bodyLayout->setContentsMargins(border, border, border, border);
    bodyLayout->setSpacing(border);
    m_image = new QLabel(body);
    m_image->setObjectName(u"Image1"_s);
    m_image->setFixedSize(ScaleValue(64), ScaleValue(64));
    m_image->setAlignment(Qt::AlignCenter);
    bodyLayout->addWidget(m_image, 0, Qt::AlignTop);
    m_label = new QLabel(u"Meldung"_s, body);
    m_label->setObjectName(u"LabelMeldung"_s);
    // Plain text keeps characters such as "<" in a message from being taken as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bodyLayout->addWidget(m_label, 1);
    layout->addWidget(body, 1);

    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(border, 0, border, border);
    buttons->addStretch(1);
    m_buttonContinue = new QPushButton(u"!!Programm fortsetzen"_s, this);
    m_buttonContinue->setObjectName(u"ButtonContinue"_s);
    m_buttonContinue->setDefault(true);
    connect(m_buttonContinue, &QPushButton::clicked, this, &TQKTimeoutDLG::ButtonContinueClick);
    buttons->addWidget(m_buttonContinue);
    m_buttonExit = new QPushButton(u"!!Programm beenden"_s, this);
    m_buttonExit->setObjectName(u"ButtonExit"_s);
    connect(m_buttonExit, &QPushButton::clicked, this, &TQKTimeoutDLG::ButtonExitClick);
    buttons->addWidget(m_buttonExit);
    layout->addLayout(buttons);

    // Has to come last: it fills the image label and passes the finished set of controls on for
    // translation and tab order.
    FormCreate();
}

TQKTimeoutDLG::~TQKTimeoutDLG() = default;

void TQKTimeoutDLG::FormCreate()
{
    m_timeoutMs = 0;
    const int size = ScaleValue(64);
    QImage picture;
    GetNamedPicture(u"ImgInfo_64"_s, picture);
    m_image->setPixmap(QPixmap::fromImage(picture).scaled(
        size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    TranslateComponent(this);
    SetTabOrderByPosition(this);
}

void TQKTimeoutDLG::Start(const QString &title, int timeoutMs)
{
    m_timeoutMs = timeoutMs;
    m_startTime.Restart(timeoutMs);
    m_started = true;
    m_stop = false;
    m_timedOut = false;
    m_title->SetCaption(title);
    // Without the hint the notice could open hidden behind the stay-on-top window. Changing a
    // window flag hides a window that is already shown, so this is done before show().
    if (QWidget *onTop = FindStayOnTopForm(); onTop != nullptr && onTop != this)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A second Start keeps the guard it finds instead of putting another cursor on top.
    if (!m_cursor)
        m_cursor = CreateWaitCursor(Qt::ArrowCursor);
    show();
    // Paints at once, because the waiting code may not get back to an event loop soon.
    repaint();
}

void TQKTimeoutDLG::SetMessage(const QString &text)
{
    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    m_label->setText(shown);
    m_label->setVisible(true);
    m_label->repaint();
}

// Events come first and the clock second, so a click on the exit button beats a time-out found in
// the same round. With 30000 ms, a click handled in a poll at 30010 ms has already set m_stop; the
// expiry block is skipped and TimedOut() stays false. Once set, the stop flag stays until the next
// Start.
bool TQKTimeoutDLG::Poll()
{
    if (isVisible() && windowHandle() != nullptr) {
        raise();
        TTimeoutDialogEventFilter filter(this);
        // Socket events are left out of this round, not lost; they are delivered by later event
        // processing, so network handlers do not run inside the wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    }
    if (!m_stop && m_started && m_startTime.HasExpired()) {
        m_stop = true;
        m_timedOut = true;
    }
    return m_stop;
}

void TQKTimeoutDLG::ButtonContinueClick()
{
    m_continue = true;
}

void TQKTimeoutDLG::ButtonExitClick()
{
    m_stop = true;
}

// Walks up the parents, so the buttons and other child objects count as part of the dialog. The
// native window needs its own test: it is not a child of the dialog, yet mouse and key events
// reach it first, and holding them back there would make the buttons dead.
bool TQKTimeoutDLG::BelongsToDialog(const QObject *object) const
{
    const QWindow *window = windowHandle();
    for (const QObject *o = object; o != nullptr; o = o->parent()) {
        if (o == this || (window != nullptr && o == window))
            return true;
    }
    return false;
}

namespace
{

// Owns the dialog, but through a QPointer, because a parent widget may delete the dialog earlier.
// The pointer is null then, and deleting null in the destructor does nothing.
class TTimeoutNotice : public IQKWaitNotice
{
public:
    explicit TTimeoutNotice(TQKTimeoutDLG *dialog)
        : m_dialog(dialog)
    {
    }
    ~TTimeoutNotice() override { delete m_dialog.data(); }

    TWaitAnswer Poll() override
    {
        // Gone with its owner: nobody can answer any more.
        if (m_dialog.isNull())
            return TWaitAnswer::TimedOut;
        if (m_dialog->ContinueFlag())
            return TWaitAnswer::Continue;
        const bool stop = m_dialog->Poll();
        if (m_dialog.isNull())
            return TWaitAnswer::TimedOut;
        // Asked before the stop result, so going on wins when the click and the time-out fall into
        // the same poll.
        if (m_dialog->ContinueFlag())
            return TWaitAnswer::Continue;
        if (!stop)
            return TWaitAnswer::Waiting;
        return m_dialog->TimedOut() ? TWaitAnswer::TimedOut : TWaitAnswer::Stop;
    }

private:
    QPointer<TQKTimeoutDLG> m_dialog;
};

class TTimeoutPrompt : public IQKWaitPrompt
{
public:
    std::unique_ptr<IQKWaitNotice> ShowWaitNotice(
        const QString &title, const QString &message, int timeoutMs) override
    {
        if (IsNonInteractive()) {
            // The request is logged with mrAbort as its answer, and the caller gets a null
            // pointer: there is no notice to poll.
            LogNonInteractive(title, message, mrAbort);
            return nullptr;
        }
        // A window of its own would take no input while a modal dialog is
        // open: it belongs to the top modal dialog then.
        auto *dialog = new TQKTimeoutDLG(QApplication::activeModalWidget());
        // The notice takes over the dialog before Start, so the dialog is also deleted if a later
        // step throws.
        auto notice = std::make_unique<TTimeoutNotice>(dialog);
        dialog->Start(title, timeoutMs);
        dialog->SetMessage(message);
        return notice;
    }

    void KeepAlive() override { UpdateMainForm(); }
};

} // namespace

void InstallWidgetWaitPrompt()
{
    // The prompt is registered by address and must outlive this call; being static, it also stays
    // the same object when the function is called again.
    static TTimeoutPrompt prompt;
    SetWaitPrompt(&prompt);
}

#include "moc_zub_locked_file_dialog.cpp"
