/*
 * Builds a dialog's button bar and keeps its buttons placed as they come, go or change size.
 * Setting a style replaces the standard buttons with those the style allows, taking captions,
 * widths and roles from one table and click handlers from a store that outlives the buttons. The
 * button list and the set of visible types are the shared state that the layout reads. Buttons
 * report being shown or hidden to the inner panel, which asks the bar for a queued layout, while
 * most direct changes lay out at once. Each completed layout also decides whether Escape is bound
 * to a cancel button.
 */
#include "ui/widgets/zub_button_panel.h"

#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"

#include <QEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace
{

// Row of the table below, which is indexed by the numeric value of TQKButtonType, so rows and enum
// values must stay in the same order.
struct TStandardButton {
    const char16_t *caption;
    // Minimum width before DPI scaling; a longer caption makes the button wider.
    int width;
    bool isDefault;
    bool isCancel;
    const char16_t *name;
};

// By type, btOK to btCustom.
const TStandardButton kStandardButtons[] = {
    { u"!!Ok", 75, true, false, u"btnOk" },
    { u"!!Abbruch", 75, false, true, u"btnAbbrechen" },
    { u"!!Übernehmen", 81, false, false, u"btnUebernehmen" },
    { u"!!Abbruch", 75, false, true, u"btnEnde" },
    { u"!!Schließen", 75, false, true, u"btnSchliessen" },
    { u"!!< Zurück", 75, false, false, u"btnZurueck" },
    { u"!!Weiter >", 75, true, false, u"btnWeiter" },
    { u"!!Starten", 89, false, false, u"btnStarten" },
    { u"::", 75, false, false, u"btnCustom" },
};

// Right to left.
const TQKButtonType kLayoutOrder[] = {
    btStarten,
    btWeiter,
    btZurueck,
    btSchliessen,
    btEnde,
    btUebernehmen,
    btAbbrechen,
    btOK,
};

// Unscaled sizes: the bar is 40 high, its line takes 1, and a button 25 high at 7 leaves 7 of the
// remaining 39 below it.
constexpr int kButtonTop = 7;
constexpr int kButtonHeight = 25;
constexpr int kGap = 4;
constexpr int kEdge = 8;

} // namespace

// Button --------------------------------------------------------------------------

TQKControlButton::TQKControlButton(TQKButtonType type, QWidget *parent)
    : QPushButton(parent)
    , m_type(type)
{
    // Inside a dialog a push button is auto-default unless told otherwise, and would take over the
    // default role on getting focus.
    setAutoDefault(false);
    // OnClick is looked up at the moment of the click, so a handler may be set or replaced after
    // construction.
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

bool TQKControlButton::event(QEvent *event)
{
    // The base class handles the event first; the panel is told afterwards. A button already
    // detached from its panel fails the cast and reports nothing.
    const bool result = QPushButton::event(event);
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (auto *panel = qobject_cast<TQKCustomPanel *>(parentWidget()))
            panel->ButtonVisibilityChanged();
    }
    return result;
}

// Inner panel ---------------------------------------------------------------------

TQKCustomPanel::TQKCustomPanel(TQKButtonPanel *bar)
    : QWidget(bar)
    , m_bar(bar)
{
    setObjectName(u"InnerPanel"_s);
}

void TQKCustomPanel::ButtonVisibilityChanged()
{
    m_bar->RequestLayout();
}

void TQKCustomPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Right-aligned positions are measured from this panel's width, so they are stale after a
    // resize.
    m_bar->RequestLayout();
}

// Bar -----------------------------------------------------------------------------

TQKButtonPanel::TQKButtonPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"ButtonPanel"_s);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(ScaleToDpi(this, 40));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_line = new QFrame(this);
    m_line->setObjectName(u"SeparatorLine"_s);
    m_line->setFrameShape(QFrame::NoFrame);
    m_line->setFixedHeight(1);
    QPalette linePalette = m_line->palette();
    linePalette.setColor(QPalette::Window, QColor(159, 159, 159));
    m_line->setPalette(linePalette);
    // A frame without a shape paints nothing itself; the filled background is what makes the line
    // visible.
    m_line->setAutoFillBackground(true);
    layout->addWidget(m_line);

    m_inner = new TQKCustomPanel(this);
    layout->addWidget(m_inner, 1);

    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &TQKButtonPanel::ClickCancel);

    // Must come last: it creates buttons inside m_inner, and the layout it runs switches m_escape.
    SetDialogStyle(dsDialog);
}

TQKButtonPanel::~TQKButtonPanel() = default;

TQKButtonTypes TQKButtonPanel::AvailableButtonsOf(TQKDialogStyle style)
{
    switch (style) {
    case dsDialog:
        return { btOK, btAbbrechen, btUebernehmen, btCustom };
    case dsWizard:
        return { btUebernehmen, btEnde, btSchliessen, btZurueck, btWeiter, btStarten, btCustom };
    case dsInfo:
        return { btOK, btCustom };
    case dsCustom:
        break;
    }
    return { btOK, btAbbrechen, btUebernehmen, btEnde, btSchliessen, btZurueck, btWeiter, btStarten,
        btCustom };
}

// Leaving the list first keeps the button out of later layouts and lookups. It is detached at once
// because deleteLater keeps it alive until the event loop runs, and a new button with the same
// object name may be created before that.
void TQKButtonPanel::RemoveButton(TQKControlButton *button)
{
    m_buttons.removeAll(button);
    // It may be the sender of the click that changes the style: free it later.
    button->hide();
    button->setParent(nullptr);
    button->deleteLater();
}

void TQKButtonPanel::SetDialogStyle(TQKDialogStyle style)
{
    m_style = style;
    m_available = AvailableButtonsOf(style);
    // Iterates over a copy, because RemoveButton changes m_buttons.
    const QList<TQKControlButton *> buttons = m_buttons;
    for (TQKControlButton *button : buttons) {
        if (button->ButtonType() != btCustom)
            RemoveButton(button);
    }
    // Relies on btCustom being the last enum value, so that the loop covers the standard types
    // alone.
    for (int t = btOK; t < btCustom; ++t) {
        if (m_available.Contains(TQKButtonType(t)))
            GetOrCreateButton(TQKButtonType(t));
    }
    LayoutButtons();
}

TQKControlButton *TQKButtonPanel::GetOrCreateButton(TQKButtonType type)
{
    try {
        TQKControlButton *existing = GetButton(type);
        if (!m_available.Contains(type) || existing != nullptr)
            return existing;
        const TStandardButton &standard = kStandardButtons[type];
        auto *button = new TQKControlButton(type, m_inner);
        button->setObjectName(QString::fromUtf16(standard.name));
        SetCaptionTranslated(button, QString::fromUtf16(standard.caption));
        button->setDefault(standard.isDefault);
        button->SetCancel(standard.isCancel);
        button->setFocusPolicy(Qt::StrongFocus);
        // Needs the caption to be set already, since the size hint depends on it.
        button->resize(std::max(ScaleToDpi(this, standard.width), button->sizeHint().width()),
            ScaleToDpi(this, kButtonHeight));
        button->move(button->x(), ScaleToDpi(this, kButtonTop));
        // m_clickEvents has btCustom entries, so btCustom itself would index past its end.
        if (type != btCustom)
            button->OnClick = m_clickEvents[type];
        // Without this the layout would skip the button even though it is shown.
        m_buttonsVisible.Include(type);
        m_buttons.append(button);
        button->show();
        return button;
    } catch (const std::exception &e) {
        qCWarning(lcUiWidgets) << "button not created:" << e.what();
        return nullptr;
    }
}

TQKControlButton *TQKButtonPanel::AddCustomButton(
    const QString &name, const QString &caption, int width)
{
    try {
        if (GetButtonByName(name) != nullptr)
            return nullptr;
        auto *button = new TQKControlButton(btCustom, m_inner);
        button->setObjectName(name.isEmpty() ? u"btnCustom"_s : name);
        SetCaptionTranslated(button, caption);
        button->setFocusPolicy(Qt::StrongFocus);
        button->resize(ScaleToDpi(this, width), ScaleToDpi(this, kButtonHeight));
        button->move(button->x(), ScaleToDpi(this, kButtonTop));
        m_buttons.append(button);
        button->show();
        LayoutButtons();
        return button;
    } catch (const std::exception &e) {
        qCWarning(lcUiWidgets) << "custom button not created:" << e.what();
        return nullptr;
    }
}

// Returns the first match. A standard type has at most one button, but for btCustom later ones are
// reached by name or through the list.
TQKControlButton *TQKButtonPanel::GetButton(TQKButtonType type) const
{
    for (TQKControlButton *button : m_buttons) {
        if (button->ButtonType() == type)
            return button;
    }
    return nullptr;
}

TQKControlButton *TQKButtonPanel::GetButtonByName(const QString &name) const
{
    for (TQKControlButton *button : m_buttons) {
        if (button->ButtonType() == btCustom && button->objectName() == name)
            return button;
    }
    return nullptr;
}

void TQKButtonPanel::SetButtonVisible(TQKButtonType type, bool visible)
{
    if (type == btCustom || !m_available.Contains(type))
        return;
    if (TQKControlButton *button = GetButton(type))
        button->setVisible(visible);
    LayoutButtons();
}

void TQKButtonPanel::SetButtonsVisibleSet(TQKButtonTypes types, bool visible)
{
    for (TQKControlButton *button : m_buttons) {
        const TQKButtonType type = button->ButtonType();
        if (types.Contains(type) && m_available.Contains(type))
            button->setVisible(visible);
    }
    LayoutButtons();
}

void TQKButtonPanel::SetButtonsVisible(TQKButtonTypes types)
{
    if (types == m_buttonsVisible)
        return;
    m_buttonsVisible = types;
    for (TQKControlButton *button : m_buttons)
        button->setVisible(types.Contains(button->ButtonType()));
    LayoutButtons();
}

void TQKButtonPanel::SetCustomButtonsLeft(bool value)
{
    if (value == m_customButtonsLeft)
        return;
    m_customButtonsLeft = value;
    LayoutButtons();
}

void TQKButtonPanel::SetClickEvent(TQKButtonType type, TNotifyEvent handler)
{
    if (type == btCustom)
        return;
    // Kept here as well as in the button, so that a button created by a later style change gets
    // the handler too.
    m_clickEvents[type] = std::move(handler);
    if (m_available.Contains(type)) {
        if (TQKControlButton *button = GetButton(type))
            button->OnClick = m_clickEvents[type];
    }
}

// Hidden buttons count as well. Widths of 75, 75 and 81 give 16 + 79 + 79 + 85 = 259.
int TQKButtonPanel::GetRequiredWidth() const
{
    int width = 16;
    for (const TQKControlButton *button : m_buttons)
        width += button->width() + kGap;
    return width;
}

void TQKButtonPanel::RequestLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the layout runs, so that a request made by a ButtonsLaidOut receiver
            // queues a new pass instead of being lost.
            m_layoutPending = false;
            LayoutButtons();
        },
        Qt::QueuedConnection);
}

void TQKButtonPanel::LayoutButtons()
{
    if (parentWidget() == nullptr)
        return;
    const int top = ScaleToDpi(this, kButtonTop);
    // a caption longer than the width the button was given widens it
    for (TQKControlButton *button : std::as_const(m_buttons)) {
        if (button->width() < button->sizeHint().width())
            button->resize(button->sizeHint().width(), button->height());
    }
    // x is the right edge for the next button. With an inner width of 400 and buttons 81, 75 and
    // 75 wide, x starts at 392, the buttons land at 311, 232 and 153, and x ends at 149, where
    // custom buttons continue leftwards.
    int x = m_inner->width() - kEdge;
    for (TQKButtonType type : kLayoutOrder) {
        TQKControlButton *button = GetButton(type);
        // isHidden is true only for buttons hidden themselves; isVisible would also be false for
        // all of them while the dialog is not yet on screen, and nothing would be placed.
        if (button == nullptr || !m_buttonsVisible.Contains(type) || button->isHidden())
            continue;
        button->move(x - button->width(), top);
        x = button->x() - kGap;
    }
    if (m_customButtonsLeft)
        x = kEdge;
    // Custom buttons follow in list order: rightwards from the left edge, or leftwards from the
    // last standard button.
    for (TQKControlButton *button : m_buttons) {
        if (button->ButtonType() != btCustom || button->isHidden())
            continue;
        if (m_customButtonsLeft) {
            button->move(x, top);
            x = button->x() + button->width() + kGap;
        } else {
            button->move(x - button->width(), top);
            x = button->x() - kGap;
        }
    }
    bool cancelShown = false;
    for (const TQKControlButton *button : m_buttons)
        cancelShown = cancelShown || (button->IsCancel() && !button->isHidden());
    // With no cancel button shown, the shortcut is off and does not take the Escape key from the
    // rest of the window.
    m_escape->setEnabled(cancelShown);
    Q_EMIT ButtonsLaidOut();
}

void TQKButtonPanel::ClickCancel()
{
    for (TQKControlButton *button : m_buttons) {
        if (button->IsCancel() && !button->isHidden() && button->isEnabled()) {
            button->click();
            // Stops after one click: a wizard can show two cancel buttons, and the handler may
            // change the style and with it the list being iterated.
            return;
        }
    }
}

void TQKButtonPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    LayoutButtons();
}

#include "moc_zub_button_panel.cpp"
