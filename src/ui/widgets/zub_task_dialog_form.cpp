/*
 * Shows a configurable task dialog modally and hands back the pressed button, the chosen radio
 * position and the check box state, or answers without a window in non-interactive runs.
 * ShowTaskDialog creates the form, lets Prepare build the controls from the stored configuration,
 * starts the clock, and then runs the modal loop. Clicks, links, timer ticks and closing pass
 * through Notify to the caller's callback, which can keep the dialog open or change it through the
 * setters. Those setters write into the same configuration copy that the build and layout steps
 * read. Width must be settled before height, because the wrapped labels get their height from it.
 */
#include "ui/widgets/zub_task_dialog_form.h"

#include "foundation/text/zub_html_snippets.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Dynamic property that ties each button to its configured id; ButtonIdOf reads it back.
const char *const kButtonIdProperty = "ButtonId";

// A panel of the lower part: its own background and a line on its top edge.
class TTaskDialogPanel : public QFrame
{
public:
    TTaskDialogPanel(QWidget *parent, const QColor &background)
        : QFrame(parent)
    {
        setFrameShape(QFrame::NoFrame);
        QPalette p = palette();
        p.setColor(QPalette::Window, background);
        setPalette(p);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The line goes on after the base class has painted, otherwise the frame's own painting
        // could cover it.
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, 0, width(), 0);
    }
};

// CR LF, lone CR and lone LF as "<br>".
QString LineBreaksToHtml(const QString &text)
{
    // CR LF has to go first. Replaced singly, its two characters would give two breaks: "a\r\nb"
    // must become "a<br>b", not "a<br><br>b".
    QString result = text;
    result.replace(u"\r\n"_s, u"<br>"_s);
    result.replace(u'\r', u"<br>"_s);
    result.replace(u'\n', u"<br>"_s);
    return result;
}

// A caption without its accelerator marks ("&&" stands for "&").
QString WithoutAccelerators(const QString &caption)
{
    QString result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A mark with a character after it is skipped and that character is copied unseen, even if
        // it is another "&". So "&Ja" gives "Ja" and "A && B" gives "A & B"; a single "&" at the
        // very end is dropped.
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption.at(i) == u'&')
            continue;
        result += caption.at(i);
    }
    return result;
}

// Gives 0 for a null pointer and also for an object without the property, since an invalid variant
// converts to 0. FindButton therefore treats 0 as "no button".
int ButtonIdOf(const QObject *button)
{
    return button != nullptr ? button->property(kButtonIdProperty).toInt() : 0;
}

// Pairs a bit of the CommonButtons mask with the id that its button reports.
struct TCommonButton {
    quint32 flag;
    int id;
};
// Left to right.
const TCommonButton kCommonButtons[] = {
    { TDCBF_OK_BUTTON, IDOK },
    { TDCBF_YES_BUTTON, IDYES },
    { TDCBF_NO_BUTTON, IDNO },
    { TDCBF_CANCEL_BUTTON, IDCANCEL },
    { TDCBF_RETRY_BUTTON, IDRETRY },
    { TDCBF_CLOSE_BUTTON, IDCLOSE },
};

// Custom ids come first, then the common ones in table order, which is also the order on screen
// when the custom buttons are push buttons.
QList<int> AllButtonIds(const TTaskDialogConfig &config)
{
    QList<int> ids;
    for (const TTaskDialogButtonEntry &entry : config.Buttons)
        ids.append(entry.Id);
    for (const TCommonButton &common : kCommonButtons) {
        if ((config.CommonButtons & common.flag) != 0)
            ids.append(common.id);
    }
    return ids;
}

// Returns a position in the list, not an id: with ids 10, 20, 30 and a default of 20 the result is
// 1. An empty list, an unknown default and the "no default" flag all give 0, so a caller that uses
// the result as an index must check for an empty list first.
int DefaultRadioPosition(const TTaskDialogConfig &config)
{
    if ((config.Flags & TDF_NO_DEFAULT_RADIO_BUTTON) != 0)
        return 0;
    for (qsizetype i = 0; i < config.RadioButtons.size(); ++i) {
        if (config.RadioButtons.at(i).Id == config.DefaultRadioButton)
            return int(i);
    }
    return 0;
}

// Fills the same outputs as a real dialog, from the configured defaults alone. The callback is not
// called on this path. Each output pointer may be null.
qint32 AnswerWithoutDialog(
    const TTaskDialogConfig &config, int *button, int *radio, bool *verification)
{
    const int answer = NonInteractiveAnswer(AllButtonIds(config), config.DefaultButton);
    // The texts are flattened only for the log entry; they have no influence on the answer.
    QString text = HtmlToText(LineBreaksToHtml(config.MainInstruction));
    if (!config.Content.isEmpty())
        text += u"\r\n"_s + HtmlToText(LineBreaksToHtml(config.Content));
    LogNonInteractive(config.WindowTitle, text, answer);
    if (button != nullptr)
        *button = answer;
    if (radio != nullptr)
        *radio = DefaultRadioPosition(config);
    if (verification != nullptr)
        *verification = (config.Flags & TDF_VERIFICATION_FLAG_CHECKED) != 0;
    return TD_S_OK;
}

} // namespace

// Each output pointer may be null, and the outputs are written only on the way to TD_S_OK. Every
// exception caught here, including one the callback threw, ends as TD_E_OUTOFMEMORY, so a caller
// can't tell the causes apart by the result.
qint32 ShowTaskDialog(const TTaskDialogConfig &config, int *button, int *radio, bool *verification)
{
    if (IsNonInteractive())
        return AnswerWithoutDialog(config, button, radio, verification);
    try {
        QWidget *owner = config.Parent != nullptr ? config.Parent->window() : nullptr;
        auto form = std::make_unique<TQKCustomTaskDialog>(config, owner);
        // The form is a child of the owner window, so Qt deletes it together with the owner. The
        // guard turns null in that case and keeps the unique_ptr from deleting the form a second
        // time.
        QPointer<TQKCustomTaskDialog> guard(form.get());
        form->Prepare();
        // Prepare already calls the callback. If that threw, Notify has stored the exception and
        // the modal loop must not start, because the done(0) made there came before there was a
        // loop to end.
        if (form->PendingException())
            std::rethrow_exception(form->PendingException());
        form->StartClock();
        form->ShowModal();
        if (guard.isNull()) {
            // The owner went away while the dialog ran and took it along.
            (void)form.release();
            return TD_E_OUTOFMEMORY;
        }
        // An exception from a callback inside the modal loop is raised again here, once the loop
        // has been left, and before any output is written.
        if (form->PendingException())
            std::rethrow_exception(form->PendingException());
        if (verification != nullptr)
            *verification = form->VerificationChecked();
        if (button != nullptr)
            *button = form->ButtonResult();
        if (radio != nullptr)
            *radio = form->RadioResult();
        return TD_S_OK;
    } catch (...) {
        return TD_E_OUTOFMEMORY;
    }
}

// Construction ----------------------------------------------------------------

TQKCustomTaskDialog::TQKCustomTaskDialog(const TTaskDialogConfig &config, QWidget *owner)
    : TQKForm(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_config(config)
{
    // The constructor only creates the skeleton and hides the optional parts. Prepare fills them
    // and shows those the configuration asks for; hidden widgets take no room in the layouts.
    setObjectName(u"TaskDialog"_s);
    SetScaled(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    setPalette(p);
    setAutoFillBackground(true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Icon and text column.
    auto *top = new QHBoxLayout();
    top->setContentsMargins(m_margin, m_margin, m_margin, m_spacing);
    top->setSpacing(m_indent);
    m_mainIcon = new QLabel(this);
    m_mainIcon->setObjectName(u"MainIcon"_s);
    m_mainIcon->hide();
    top->addWidget(m_mainIcon, 0, Qt::AlignTop);
    m_textColumn = new QVBoxLayout();
    m_textColumn->setSpacing(m_spacing);
    top->addLayout(m_textColumn, 1);
    root->addLayout(top);

    m_mainInstruction = MakeHtmlLabel(u"MainInstruction"_s);
    QFont instructionFont = m_mainInstruction->font();
    instructionFont.setPointSize(11);
    m_mainInstruction->setFont(instructionFont);
    QPalette ip = m_mainInstruction->palette();
    ip.setColor(QPalette::WindowText, QColor(0, 102, 204));
    m_mainInstruction->setPalette(ip);
    m_textColumn->addWidget(m_mainInstruction);
    m_content = MakeHtmlLabel(u"Content"_s);
    m_textColumn->addWidget(m_content);

    // Not placed in a layout yet: BuildExpandedInformation puts it either below the content or
    // into the expanded footer panel.
    m_expandedInformation = new QPlainTextEdit(this);
    m_expandedInformation->setObjectName(u"ExpandedInformation"_s);
    m_expandedInformation->setReadOnly(true);
    m_expandedInformation->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_expandedInformation->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_expandedInformation->setFixedHeight(200);
    m_expandedInformation->hide();

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(u"ProgressBar"_s);
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->hide();

    m_radioBox = new QWidget(this);
    m_radioBox->setObjectName(u"RadioButtons"_s);
    auto *radioLayout = new QVBoxLayout(m_radioBox);
    radioLayout->setContentsMargins(8, 0, 0, 0);
    radioLayout->setSpacing(5);
    m_radioBox->hide();

    m_linkBox = new QWidget(this);
    m_linkBox->setObjectName(u"CommandLinks"_s);
    auto *linkLayout = new QVBoxLayout(m_linkBox);
    // The column already puts m_spacing above this box, so the margin adds just the rest of a gap
    // of 20 to the item before it.
    linkLayout->setContentsMargins(0, 20 - m_spacing, 0, 0);
    linkLayout->setSpacing(0);
    m_linkBox->hide();
    m_textColumn->addWidget(m_progressBar);
    m_textColumn->addWidget(m_radioBox);
    m_textColumn->addWidget(m_linkBox);

    // Bottom panel: expand button and check box on the left, push buttons on
    // the right.
    m_bottomPanel = new TTaskDialogPanel(this, QColor(240, 240, 240));
    m_bottomPanel->setObjectName(u"BottomPanel"_s);
    auto *bottom = new QHBoxLayout(m_bottomPanel);
    bottom->setContentsMargins(m_margin, ScaleValue(10), m_margin, ScaleValue(10));
    auto *leftColumn = new QVBoxLayout();
    leftColumn->setSpacing(5);
    m_expando = new QToolButton(m_bottomPanel);
    m_expando->setObjectName(u"Expando"_s);
    m_expando->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_expando->setAutoRaise(true);
    m_expando->hide();
    connect(m_expando, &QToolButton::clicked, this, [this] { ExpandoClick(); });
    leftColumn->addWidget(m_expando, 0, Qt::AlignLeft);
    m_verification = new QCheckBox(m_bottomPanel);
    m_verification->setObjectName(u"Verification"_s);
    m_verification->hide();
    leftColumn->addWidget(m_verification, 0, Qt::AlignLeft);
    leftColumn->addStretch(1);
    bottom->addLayout(leftColumn);
    bottom->addStretch(1);
    m_buttonBox = new QWidget(m_bottomPanel);
    m_buttonBox->setObjectName(u"Buttons"_s);
    auto *buttons = new QHBoxLayout(m_buttonBox);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ScaleValue(5));
    bottom->addWidget(m_buttonBox, 0, Qt::AlignTop);
    root->addWidget(m_bottomPanel);

    // Footer and the expanded information below it.
    m_footerPanel = new TTaskDialogPanel(this, QColor(240, 240, 240));
    m_footerPanel->setObjectName(u"FooterPanel"_s);
    auto *footer = new QHBoxLayout(m_footerPanel);
    footer->setContentsMargins(m_margin, ScaleValue(10), m_margin, ScaleValue(10));
    footer->setSpacing(m_indent / 2);
    m_footerIcon = new QLabel(m_footerPanel);
    m_footerIcon->setObjectName(u"FooterIcon"_s);
    m_footerIcon->hide();
    footer->addWidget(m_footerIcon, 0, Qt::AlignVCenter);
    // MakeHtmlLabel creates the label as a child of the dialog, so it is moved to the footer
    // panel, whose visibility it then follows.
    m_footer = MakeHtmlLabel(u"Footer"_s);
    m_footer->setParent(m_footerPanel);
    footer->addWidget(m_footer, 1, Qt::AlignVCenter);
    m_footerPanel->hide();
    root->addWidget(m_footerPanel);

    m_expandedFooterPanel = new TTaskDialogPanel(this, QColor(240, 240, 240));
    m_expandedFooterPanel->setObjectName(u"ExpandedFooterPanel"_s);
    auto *expandedFooter = new QVBoxLayout(m_expandedFooterPanel);
    expandedFooter->setContentsMargins(m_margin, ScaleValue(10), m_margin, ScaleValue(10));
    m_expandedFooterPanel->hide();
    root->addWidget(m_expandedFooterPanel);

    m_timer = new QTimer(this);
    // One millisecond, so a running timer calls the callback about as often as the event loop
    // allows. Prepare starts it only with TDF_CALLBACK_TIMER.
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, [this] { TimerTick(); });

    // This width stays the lower bound for LayoutHorizontal unless the configuration names its
    // own; the height is replaced by LayoutVertical.
    resize(ScaleValue(444), ScaleValue(293));
}

TQKCustomTaskDialog::~TQKCustomTaskDialog() = default;

// The label starts hidden, and whoever sets its text also decides on its visibility. It is created
// as a child of the dialog, which owns it.
QLabel *TQKCustomTaskDialog::MakeHtmlLabel(const QString &objectName)
{
    auto *label = new QLabel(this);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // The dialog width decides, not the longest unbreakable run of the text.
    label->setMinimumWidth(1);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With external links on, QLabel would open the target itself and not emit linkActivated, so
    // the callback would never hear of the click.
    label->setOpenExternalLinks(false);
    connect(label, &QLabel::linkActivated, this,
        [this, label](const QString &target) { HyperlinkClick(label, target); });
    label->hide();
    return label;
}

// Either flag turns all custom buttons into command links; the second one only removes their icons
// in addition.
bool TQKCustomTaskDialog::UsesCommandLinks() const
{
    return HasFlag(TDF_USE_COMMAND_LINKS) || HasFlag(TDF_USE_COMMAND_LINKS_NO_ICON);
}

// Must run once, before the dialog is shown. The order matters: the controls are built and their
// visibility set, then the size is computed, then the window is placed, and only then does the
// callback hear that the dialog was created.
void TQKCustomTaskDialog::Prepare()
{
    // At this notification no button or radio button exists yet, so setters that look one up by id
    // find nothing and do nothing.
    DoDialogConstructed();
    SetupWindow();
    BuildCommonButtons();
    // The custom entries become push buttons or command links, never both. Both kinds go into
    // m_customButtons, so lookup, focus and Enter handling need not tell them apart.
    if (!UsesCommandLinks())
        BuildCustomButtons();
    ApplyMainIcon();
    if (UsesCommandLinks())
        BuildCommandLinks();
    BuildExpando();
    BuildVerification();
    BuildRadioButtons();
    ApplyFooterIcon();
    SetMainInstructionText();
    SetContentText();
    BuildProgressBar();
    BuildFooter();
    BuildExpandedInformation();
    if (HasFlag(TDF_CALLBACK_TIMER))
        m_timer->start();

    // Width first: the wrapped labels can only tell their height once the width is fixed. Centring
    // comes after both, as it depends on the final size.
    LayoutHorizontal();
    LayoutVertical();
    QWidget *owner = parentWidget();
    if (HasFlag(TDF_POSITION_RELATIVE_TO_WINDOW) && owner != nullptr)
        MoveWindowCentred(this, owner->frameGeometry());
    else
        CenterOnWorkArea();

    // The default button (or command link) has the focus.
    if (QAbstractButton *def = FindButton(m_config.DefaultButton))
        def->setFocus();
    // Last, so that a callback can already find buttons, change texts and cause a new layout.
    DoCreated();
}

// Kept apart from Prepare so that the time spent building, including the callbacks made there,
// does not count as elapsed time.
void TQKCustomTaskDialog::StartClock()
{
    m_clock.start();
}

void TQKCustomTaskDialog::SetupWindow()
{
    // The flags are put together anew, and the close button appears only when cancellation is
    // allowed; closeEvent checks the same flag. setWindowFlags hides a visible window, so this
    // belongs before the dialog is shown.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (HasFlag(TDF_ALLOW_DIALOG_CANCELLATION))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (HasFlag(TDF_CAN_BE_MINIMIZED))
        flags |= Qt::WindowMinimizeButtonHint;
    // If the active window stays on top, the dialog must do so as well, or it could open behind
    // that window while blocking it.
    if (QWidget *active = QApplication::activeWindow();
        active != nullptr && active->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (HasFlag(TDF_RTL_LAYOUT))
        setLayoutDirection(Qt::RightToLeft);
    SetCaption(m_config.WindowTitle);
    if (m_config.Width > 0)
        resize(ScaleValue(m_config.Width), height());
}

void TQKCustomTaskDialog::BuildCommonButtons()
{
    // The cast relies on the constructor having given m_buttonBox a QHBoxLayout;
    // BuildCustomButtons relies on the same.
    auto *layout = static_cast<QHBoxLayout *>(m_buttonBox->layout());
    for (const TCommonButton &common : kCommonButtons) {
        if ((m_config.CommonButtons & common.flag) == 0)
            continue;
        auto *button = new QPushButton(m_buttonBox);
        button->setObjectName(u"CommonButton"_s + QString::number(common.id));
        button->setProperty(kButtonIdProperty, common.id);
        switch (common.id) {
        case IDOK:
            button->setText(u"OK"_s);
            break;
        case IDYES:
            SetCaptionTranslated(button, u"!!&Ja"_s);
            break;
        case IDNO:
            SetCaptionTranslated(button, u"!!&Nein"_s);
            break;
        case IDCANCEL:
            SetCaptionTranslated(button, u"!!Abbrechen"_s);
            break;
        case IDRETRY:
            SetCaptionTranslated(button, u"!!&Wiederholen"_s);
            break;
        // Catches IDCLOSE, the one id of the table without its own case. A new row in
        // kCommonButtons needs a case here, or it would carry this caption.
        default:
            SetCaptionTranslated(button, u"!!Schließen"_s);
            break;
        }
        // With auto-default on, a push button in a dialog can become the default just by taking
        // the focus. Off, the default stays the configured one, and keyPressEvent handles Enter on
        // a focused button.
        button->setAutoDefault(false);
        button->setDefault(common.id == m_config.DefaultButton);
        button->setMinimumSize(ScaleValue(75), ScaleValue(25));
        connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
        layout->addWidget(button);
        m_commonButtons.append(button);
    }
}

void TQKCustomTaskDialog::BuildCustomButtons()
{
    auto *layout = static_cast<QHBoxLayout *>(m_buttonBox->layout());
    // Counts up so that the entries keep their order: with OK already present, A goes to 0 and B
    // to 1, which gives A, B, OK.
    int position = 0;
    for (const TTaskDialogButtonEntry &entry : m_config.Buttons) {
        auto *button = new QPushButton(entry.Caption, m_buttonBox);
        button->setObjectName(u"Button"_s + QString::number(entry.Id));
        button->setProperty(kButtonIdProperty, entry.Id);
        button->setAutoDefault(false);
        button->setDefault(entry.Id == m_config.DefaultButton);
        button->setMinimumSize(ScaleValue(75), ScaleValue(25));
        connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
        // Custom buttons stand left of the common ones, in their order.
        layout->insertWidget(position++, button);
        m_customButtons.append(button);
    }
}

void TQKCustomTaskDialog::BuildCommandLinks()
{
    auto *layout = static_cast<QVBoxLayout *>(m_linkBox->layout());
    for (const TTaskDialogButtonEntry &entry : m_config.Buttons) {
        // The first line feed separates the title from the note: "Save\nKeep a copy" shows "Save"
        // with "Keep a copy" below it. Further line feeds stay in the note, and without one the
        // note is empty.
        const qsizetype lineFeed = entry.Caption.indexOf(u'\n');
        const QString caption = lineFeed >= 0 ? entry.Caption.left(lineFeed) : entry.Caption;
        const QString note = lineFeed >= 0 ? entry.Caption.mid(lineFeed + 1) : QString();
        auto *link = new QCommandLinkButton(caption, note, m_linkBox);
        link->setObjectName(u"CommandLink"_s + QString::number(entry.Id));
        link->setProperty(kButtonIdProperty, entry.Id);
        if (HasFlag(TDF_USE_COMMAND_LINKS_NO_ICON))
            link->setIcon(QIcon());
        link->setAutoDefault(false);
        link->setDefault(entry.Id == m_config.DefaultButton);
        connect(link, &QCommandLinkButton::clicked, this, [this, link] { ButtonClick(link); });
        layout->addWidget(link);
        m_customButtons.append(link);
    }
    m_linkBox->setVisible(!m_config.Buttons.isEmpty());
}

void TQKCustomTaskDialog::BuildExpando()
{
    // The state is kept even when there is no expanded text; ApplyExpandedState then shows
    // nothing, but a text set later appears at once if the dialog counts as expanded.
    m_expanded = HasFlag(TDF_EXPANDED_BY_DEFAULT);
    m_expando->setVisible(!m_config.ExpandedInformation.isEmpty());
    UpdateExpandoText();
}

void TQKCustomTaskDialog::UpdateExpandoText()
{
    QString text = m_expanded ? m_config.ExpandedControlText : m_config.CollapsedControlText;
    // If the text for the current state is missing, the other one serves for both states, and only
    // the arrow tells them apart.
    if (text.isEmpty())
        text = m_expanded ? m_config.CollapsedControlText : m_config.ExpandedControlText;
    m_expando->setText(text);
    m_expando->setArrowType(m_expanded ? Qt::UpArrow : Qt::DownArrow);
}

void TQKCustomTaskDialog::BuildVerification()
{
    m_verification->setText(m_config.VerificationText);
    // The check state is set even if the box stays hidden for lack of a text, so
    // VerificationChecked still reports the configured flag.
    m_verification->setChecked(HasFlag(TDF_VERIFICATION_FLAG_CHECKED));
    m_verification->setVisible(!m_config.VerificationText.isEmpty());
}

void TQKCustomTaskDialog::BuildRadioButtons()
{
    auto *layout = static_cast<QVBoxLayout *>(m_radioBox->layout());
    for (const TTaskDialogButtonEntry &entry : m_config.RadioButtons) {
        auto *radio = new QRadioButton(entry.Caption, m_radioBox);
        radio->setObjectName(u"Radio"_s + QString::number(entry.Id));
        radio->setProperty(kButtonIdProperty, entry.Id);
        // Connected to clicked, not toggled: preselecting the default below with setChecked sends
        // no notification, while a user's click or ClickRadioButton does. The buttons exclude each
        // other because they share m_radioBox as parent.
        connect(radio, &QRadioButton::clicked, this, [this, radio] { RadioButtonClick(radio); });
        layout->addWidget(radio);
        m_radioButtons.append(radio);
    }
    // The empty check protects the index, as DefaultRadioPosition gives 0 for an empty list too.
    // The flag is tested here again because that 0 would otherwise select the first button.
    if (!m_radioButtons.isEmpty() && !HasFlag(TDF_NO_DEFAULT_RADIO_BUTTON))
        m_radioButtons.at(DefaultRadioPosition(m_config))->setChecked(true);
    m_radioBox->setVisible(!m_radioButtons.isEmpty());
}

void TQKCustomTaskDialog::BuildProgressBar()
{
    const bool marquee = HasFlag(TDF_SHOW_MARQUEE_PROGRESS_BAR);
    // The marquee flag alone is enough to show the bar.
    m_progressBar->setVisible(marquee || HasFlag(TDF_SHOW_PROGRESS_BAR));
    if (marquee)
        SetProgressBarMarquee(true, 0);
}

// Also used by SetElementText, so it must work repeatedly and switch the panel off again when the
// text becomes empty.
void TQKCustomTaskDialog::BuildFooter()
{
    m_footer->setText(LineBreaksToHtml(m_config.Footer));
    m_footer->setVisible(!m_config.Footer.isEmpty());
    m_footerPanel->setVisible(!m_config.Footer.isEmpty());
}

void TQKCustomTaskDialog::BuildExpandedInformation()
{
    // Plain text, unlike the other texts: markup in it is shown literally and line breaks need no
    // conversion.
    m_expandedInformation->setPlainText(m_config.ExpandedInformation);
    if (HasFlag(TDF_EXPAND_FOOTER_AREA)) {
        // setParent hides a widget, so ApplyExpandedState has to follow to set the visibility
        // again.
        m_expandedInformation->setParent(m_expandedFooterPanel);
        m_expandedFooterPanel->layout()->addWidget(m_expandedInformation);
    } else {
        m_textColumn->insertWidget(m_textColumn->indexOf(m_content) + 1, m_expandedInformation);
    }
    ApplyExpandedState();
}

// The one place that decides on the visibility of the expanded text. Being expanded isn't enough,
// there must be a text too; the extra panel shows only if the text lives in the footer area.
void TQKCustomTaskDialog::ApplyExpandedState()
{
    const bool show = m_expanded && !m_config.ExpandedInformation.isEmpty();
    m_expandedInformation->setVisible(show);
    m_expandedFooterPanel->setVisible(show && HasFlag(TDF_EXPAND_FOOTER_AREA));
}

// A custom icon wins over the code. An unknown code without a custom icon gives a null pixmap, on
// which both callers hide their label.
QPixmap TQKCustomTaskDialog::IconPixmap(int code, const QIcon &custom, int size) const
{
    if (!custom.isNull())
        return custom.pixmap(size, size);
    QStyle::StandardPixmap which;
    switch (code) {
    case TD_ICON_WARNING:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case TD_ICON_QUESTION:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    case TD_ICON_ERROR:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case TD_ICON_INFORMATION:
        which = QStyle::SP_MessageBoxInformation;
        break;
    case TD_ICON_SHIELD:
        which = QStyle::SP_VistaShield;
        break;
    default:
        return QPixmap();
    }
    return style()->standardIcon(which, nullptr, this).pixmap(size, size);
}

void TQKCustomTaskDialog::ApplyMainIcon()
{
    // Up to 120 dpi the icon keeps its 32 pixels; only above that, for example at 144 dpi, is it
    // scaled.
    const int size = logicalDpiX() > 120 ? ScaleValue(32) : 32;
    // The custom icon counts only with its flag. Without it an empty QIcon is passed, and the icon
    // code decides.
    const QPixmap pixmap = IconPixmap(
        m_config.MainIcon, HasFlag(TDF_USE_HICON_MAIN) ? m_config.CustomMainIcon : QIcon(), size);
    m_mainIcon->setPixmap(pixmap);
    // LayoutHorizontal reads the label's width, possibly before any layout has run, so the size is
    // fixed here. It is in device-independent units, like all widget sizes.
    if (!pixmap.isNull())
        m_mainIcon->setFixedSize(pixmap.deviceIndependentSize().toSize());
    m_mainIcon->setVisible(!pixmap.isNull());
}

void TQKCustomTaskDialog::ApplyFooterIcon()
{
    const int size = logicalDpiX() > 120 ? ScaleValue(16) : 16;
    const QPixmap pixmap = IconPixmap(m_config.FooterIcon,
        HasFlag(TDF_USE_HICON_FOOTER) ? m_config.CustomFooterIcon : QIcon(), size);
    m_footerIcon->setPixmap(pixmap);
    m_footerIcon->setVisible(!pixmap.isNull());
}

void TQKCustomTaskDialog::SetMainInstructionText()
{
    // Starts again from the configured text and so brings back non-breaking blanks that
    // LayoutHorizontal may have replaced. A new layout must follow, as in SetElementText.
    m_mainInstruction->setText(LineBreaksToHtml(m_config.MainInstruction));
    m_mainInstruction->setVisible(!m_config.MainInstruction.isEmpty());
}

void TQKCustomTaskDialog::SetContentText()
{
    m_content->setText(LineBreaksToHtml(m_config.Content));
    m_content->setVisible(!m_config.Content.isEmpty());
}

// Layout ------------------------------------------------------------------------

void TQKCustomTaskDialog::LayoutHorizontal()
{
    QScreen *s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = s != nullptr ? s->availableGeometry().width() : 1024;
    // On a screen 1920 wide and with a dialog of 444 the limit is 1820. A dialog already wider
    // than the limit keeps its width.
    const int maxWidth = std::max(width(), screenWidth - 100);
    // isHidden, not isVisible: before the dialog is shown no child counts as visible, but isHidden
    // already tells what was switched off. The indent is included even without an icon.
    const int textLeft = m_margin + (m_mainIcon->isHidden() ? 0 : m_mainIcon->width()) + m_indent;

    // The main instruction does not wrap at its (non-breaking) blanks: the
    // dialog grows up to the screen width minus 100 to show it in one line.
    int wanted = width();
    if (!m_mainInstruction->isHidden()) {
        // A scratch document with the label's font and HTML measures the widest line, within the
        // room that the largest allowed dialog would leave for text.
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(m_mainInstruction->font());
        doc.setHtml(m_mainInstruction->text());
        doc.setTextWidth(maxWidth - textLeft - m_margin);
        const int needed = textLeft + int(std::ceil(doc.idealWidth())) + 2 + m_margin;
        wanted = std::max(wanted, std::min(needed, maxWidth));
        // A line longer than the screen's room wraps at its blanks after all,
        // so that no text runs past the dialog's edge.
        if (needed > maxWidth)
            m_mainInstruction->setText(m_mainInstruction->text().replace(u"&#160;"_s, u" "_s));
    }
    layout()->activate();
    // Wide button rows or long captions can need more than the instruction does. As the
    // calculation starts from the current width and only takes maxima, later calls never make the
    // dialog narrower.
    wanted = std::max(wanted, layout()->totalMinimumSize().width());
    setFixedWidth(wanted);
}

void TQKCustomTaskDialog::LayoutVertical()
{
    QLayout *root = layout();
    // Drops cached sizes, so that a text or visibility changed just before is included.
    root->invalidate();
    root->activate();
    // Wrapped labels make the height depend on the width, so the width must already be fixed by
    // LayoutHorizontal.
    const int height = root->hasHeightForWidth() ? root->totalHeightForWidth(width())
                                                 : root->totalSizeHint().height();
    setFixedHeight(height);
}

// Messages --------------------------------------------------------------------

QAbstractButton *TQKCustomTaskDialog::FindButton(int id) const
{
    if (id == 0)
        return nullptr;
    for (QAbstractButton *button : m_customButtons) {
        if (ButtonIdOf(button) == id)
            return button;
    }
    for (QPushButton *button : m_commonButtons) {
        if (ButtonIdOf(button) == id)
            return button;
    }
    return nullptr;
}

QRadioButton *TQKCustomTaskDialog::FindRadioButton(int id) const
{
    for (QRadioButton *radio : m_radioButtons) {
        if (ButtonIdOf(radio) == id)
            return radio;
    }
    return nullptr;
}

void TQKCustomTaskDialog::ClickButton(int id)
{
    // Goes through the clicked signal, so the callback is asked as for a real click and may keep
    // the dialog open. A disabled button ignores the call.
    if (QAbstractButton *button = FindButton(id))
        button->click();
}

void TQKCustomTaskDialog::SetProgressBarRange(int minimum, int maximum)
{
    // Remembered even while the bar is in marquee mode, where applying it would end the busy
    // display; SetProgressBarMarquee applies it on leaving that mode.
    m_rangeMin = minimum;
    m_rangeMax = maximum;
    if (!m_marquee)
        m_progressBar->setRange(minimum, maximum);
}

void TQKCustomTaskDialog::SetProgressBarPos(int position)
{
    m_progressBar->setValue(position);
}

void TQKCustomTaskDialog::SetProgressBarState(int state)
{
    m_progressState = state;
    // Starts from the dialog's palette, not the bar's, so any state other than error or paused
    // returns to the normal colour.
    QPalette p = palette();
    if (state == PBST_ERROR)
        p.setColor(QPalette::Highlight, QColor(218, 38, 38));
    else if (state == PBST_PAUSED)
        p.setColor(QPalette::Highlight, QColor(218, 203, 38));
    m_progressBar->setPalette(p);
}

void TQKCustomTaskDialog::SetProgressBarMarquee(bool marquee, int speed)
{
    Q_UNUSED(speed);
    m_marquee = marquee;
    // A busy bar is a bar without range.
    if (marquee)
        m_progressBar->setRange(0, 0);
    else
        m_progressBar->setRange(m_rangeMin, m_rangeMax);
}

void TQKCustomTaskDialog::SetElementText(int element, const QString &text)
{
    switch (element) {
    case TDE_CONTENT:
        // The configuration copy is changed as well as the control, because the visibility and
        // rebuild steps read from it and not from the widgets.
        m_config.Content = text;
        SetContentText();
        break;
    case TDE_EXPANDED_INFORMATION:
        m_config.ExpandedInformation = text;
        m_expandedInformation->setPlainText(text);
        m_expando->setVisible(!text.isEmpty());
        ApplyExpandedState();
        break;
    case TDE_FOOTER:
        m_config.Footer = text;
        BuildFooter();
        break;
    case TDE_MAIN_INSTRUCTION:
        m_config.MainInstruction = text;
        SetMainInstructionText();
        break;
    default:
        // An unknown element changes nothing, so the layout is skipped.
        return;
    }
    LayoutHorizontal();
    LayoutVertical();
}

void TQKCustomTaskDialog::ClickRadioButton(int id)
{
    if (QRadioButton *radio = FindRadioButton(id))
        radio->click();
}

void TQKCustomTaskDialog::EnableButton(int id, bool enabled)
{
    if (QAbstractButton *button = FindButton(id))
        button->setEnabled(enabled);
}

void TQKCustomTaskDialog::EnableRadioButton(int id, bool enabled)
{
    if (QRadioButton *radio = FindRadioButton(id))
        radio->setEnabled(enabled);
}

void TQKCustomTaskDialog::ClickVerification(bool checked, bool focus)
{
    // The check box has no signal connected, so this change sends no notification.
    m_verification->setChecked(checked);
    if (focus)
        m_verification->setFocus();
}

void TQKCustomTaskDialog::SetButtonElevationRequiredState(int id, bool required)
{
    // Works on command links only; for a push button or an unknown id the cast gives null and
    // nothing happens.
    auto *link = qobject_cast<QCommandLinkButton *>(FindButton(id));
    if (link == nullptr)
        return;
    if (required)
        link->setIcon(style()->standardIcon(QStyle::SP_VistaShield, nullptr, link));
    else if (HasFlag(TDF_USE_COMMAND_LINKS_NO_ICON))
        link->setIcon(QIcon());
    else
        link->setIcon(style()->standardIcon(QStyle::SP_CommandLink, nullptr, link));
    link->setProperty("ElevationRequired", required);
}

void TQKCustomTaskDialog::UpdateIcon(int element, int iconCode, const QIcon &customIcon)
{
    if (element == TDIE_ICON_MAIN) {
        m_config.MainIcon = iconCode;
        // Stored in any case, but ApplyMainIcon uses it only if the dialog was configured with
        // TDF_USE_HICON_MAIN.
        m_config.CustomMainIcon = customIcon;
        ApplyMainIcon();
    } else if (element == TDIE_ICON_FOOTER) {
        m_config.FooterIcon = iconCode;
        m_config.CustomFooterIcon = customIcon;
        ApplyFooterIcon();
    } else {
        return;
    }
    LayoutHorizontal();
}

// Results and keys --------------------------------------------------------------

int TQKCustomTaskDialog::RadioResult() const
{
    for (qsizetype i = 0; i < m_radioButtons.size(); ++i) {
        if (m_radioButtons.at(i)->isChecked())
            return int(i);
    }
    return 0;
}

bool TQKCustomTaskDialog::VerificationChecked() const
{
    return m_verification->isChecked();
}

QString TQKCustomTaskDialog::ClipboardText() const
{
    // With the caption "App", the instruction "Save?" and the buttons "&Ja" and "&Nein", the
    // blocks are "App", "Save?" and "[Ja] [Nein] ", separated by empty lines. Command links are
    // left out of the button row.
    QString text = u"[Window Title]\r\n"_s + GetCaption() + u"\r\n\r\n[Content]\r\n"_s
        + HtmlToText(m_mainInstruction->text()) + u"\r\n\r\n"_s;
    for (QAbstractButton *button : m_customButtons) {
        if (qobject_cast<QCommandLinkButton *>(button) == nullptr)
            text += u'[' + WithoutAccelerators(button->text()) + u"] "_s;
    }
    for (QPushButton *button : m_commonButtons)
        text += u'[' + WithoutAccelerators(button->text()) + u"] "_s;
    return text;
}

QAbstractButton *TQKCustomTaskDialog::EscapeButton() const
{
    // Only custom push buttons are offered here; command links are left out, so Escape doesn't
    // pick one of them by this rule.
    QList<int> ids;
    for (QAbstractButton *button : m_customButtons) {
        if (qobject_cast<QCommandLinkButton *>(button) == nullptr)
            ids.append(ButtonIdOf(button));
    }
    // Cancel, else Abort, else No; OK when it is the only button.
    if (const int id = EscapeAnswer(ids); id != 0)
        return FindButton(id);
    // A dialog with the common Cancel button (a choice dialog) cancels too.
    for (QPushButton *button : m_commonButtons) {
        if (ButtonIdOf(button) == IDCANCEL)
            return button;
    }
    return nullptr;
}

void TQKCustomTaskDialog::keyPressEvent(QKeyEvent *event)
{
    // Compared for equality, so Ctrl with Shift or Alt held as well does not copy.
    const bool ctrlOnly = event->modifiers() == Qt::ControlModifier;
    if (ctrlOnly && (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert)) {
        QGuiApplication::clipboard()->setText(ClipboardText());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button, rather than closing directly, lets the callback refuse. The key is
        // accepted even when no button fits, so the base class doesn't get to act on Escape.
        if (QAbstractButton *button = EscapeButton())
            button->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the button that has the focus, else the default one.
        auto *focused = qobject_cast<QAbstractButton *>(focusWidget());
        // Only answer buttons count. With the focus on a radio button, the check box or the expand
        // button, Enter goes on to the base class.
        if (focused != nullptr
            && (m_customButtons.contains(focused)
                || m_commonButtons.contains(qobject_cast<QPushButton *>(focused)))) {
            focused->click();
            event->accept();
            return;
        }
    }
    TQKForm::keyPressEvent(event);
}

void TQKCustomTaskDialog::closeEvent(QCloseEvent *event)
{
    // Ignored in every case, as the window must not close by itself: done ends the dialog, and
    // only if cancellation is allowed and the callback agrees.
    event->ignore();
    if (!HasFlag(TDF_ALLOW_DIALOG_CANCELLATION))
        return;
    m_result = IDCANCEL;
    // If the callback throws, Notify returns TD_E_FAIL, which isn't TD_S_FALSE, and has already
    // called done(0). The second test prevents another done with a different result.
    if (Notify(TDN_BUTTON_CLICKED, IDCANCEL) != TD_S_FALSE && !m_pendingException)
        done(IDCANCEL);
}

void TQKCustomTaskDialog::paintEvent(QPaintEvent *event)
{
    TQKForm::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Base));
    // A one-pixel outline reaches one pixel past its rectangle, so a dialog 444 wide needs a
    // rectangle of 443 to keep the right edge inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Notifications -----------------------------------------------------------------

qint32 TQKCustomTaskDialog::Notify(quint32 code, quintptr parameter, const QString &linkTarget)
{
    if (m_config.Callback == nullptr || m_pendingException)
        return TD_S_OK;
    try {
        return m_config.Callback(this, code, parameter, linkTarget, m_config.CallbackData);
    } catch (...) {
        // Nothing may leave through the event loop: the dialog closes and
        // the failure is raised again when it has.
        m_pendingException = std::current_exception();
        // Stopped before closing, so that no further tick is due while the dialog goes down.
        m_timer->stop();
        done(0);
        return TD_E_FAIL;
    }
}

void TQKCustomTaskDialog::DoCreated()
{
    Notify(TDN_CREATED, 0);
}

void TQKCustomTaskDialog::DoNavigated()
{
    Notify(TDN_NAVIGATED, 0);
}

void TQKCustomTaskDialog::DoDialogConstructed()
{
    Notify(TDN_DIALOG_CONSTRUCTED, 0);
}

void TQKCustomTaskDialog::RadioButtonClick(QAbstractButton *sender)
{
    Notify(TDN_RADIO_BUTTON_CLICKED, quintptr(ButtonIdOf(sender)));
}

void TQKCustomTaskDialog::ButtonClick(QAbstractButton *sender)
{
    const int id = ButtonIdOf(sender);
    // Set before the callback is asked. TD_S_FALSE keeps the dialog open, and the next click
    // overwrites the value.
    m_result = id;
    if (Notify(TDN_BUTTON_CLICKED, quintptr(id)) == TD_S_FALSE || m_pendingException)
        return;
    done(id);
}

void TQKCustomTaskDialog::TimerTick()
{
    // Reports the milliseconds since StartClock or the last restart, or 0 if the clock isn't
    // running. If the callback answers TD_S_FALSE at 200, counting begins again from 0 with the
    // next tick.
    if (Notify(TDN_TIMER, quintptr(m_clock.isValid() ? m_clock.elapsed() : 0)) == TD_S_FALSE)
        m_clock.restart();
}

void TQKCustomTaskDialog::HyperlinkClick(QObject *sender, const QString &target)
{
    Q_UNUSED(sender);
    // The link target travels as text in its own argument; the numeric parameter is unused. The
    // answer is ignored, and nothing is opened here.
    Notify(TDN_HYPERLINK_CLICKED, 0, target);
}

void TQKCustomTaskDialog::ExpandoClick()
{
    m_expanded = !m_expanded;
    UpdateExpandoText();
    ApplyExpandedState();
    // The width is fixed and stays as it is; only the height follows the text that appeared or
    // vanished.
    LayoutVertical();
}

#include "moc_zub_task_dialog_form.cpp"
