#include "ui/widgets/zub_task_dialog.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_task_dialog_form.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

// The common button that reports an id, if any.
bool CommonButtonOfId(int id, TLMDTaskDialogCommonButton &button)
{
    switch (id) {
    case IDOK:
        button = tdcbOk;
        return true;
    case IDCANCEL:
        button = tdcbCancel;
        return true;
    case IDRETRY:
        button = tdcbRetry;
        return true;
    case IDYES:
        button = tdcbYes;
        return true;
    case IDNO:
        button = tdcbNo;
        return true;
    case IDCLOSE:
        button = tdcbClose;
        return true;
    default:
        return false;
    }
}

int IconCode(TLMDTaskDlgIcon icon)
{
    return TD_ICON_BLANK + int(icon);
}

} // namespace

// Items -------------------------------------------------------------------------

TQKTaskDlgBaseButton::TQKTaskDlgBaseButton(TQKTaskDlgButtons *collection, int id, int buttonId)
    : m_collection(collection)
    , m_id(id)
    , m_buttonId(buttonId)
{
}

TQKTaskDlgBaseButton::~TQKTaskDlgBaseButton() = default;

TQKTaskDialog *TQKTaskDlgBaseButton::Dialog() const
{
    return m_collection->Dialog();
}

void TQKTaskDlgBaseButton::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    SendEnabled();
}

void TQKTaskDlgBaseButton::Assign(const TQKTaskDlgBaseButton &other)
{
    m_caption = other.m_caption;
    m_enabled = other.m_enabled;
    m_buttonId = other.m_buttonId;
    SetIsDefault(other.IsDefault());
    OnClick = other.OnClick;
}

TQKTaskDlgButton::TQKTaskDlgButton(TQKTaskDlgButtons *collection, int id)
    : TQKTaskDlgBaseButton(collection, id, id + 200)
{
}

bool TQKTaskDlgButton::IsDefault() const
{
    return Dialog()->DefaultButton() == ButtonId();
}

void TQKTaskDlgButton::SetIsDefault(bool isDefault)
{
    if (isDefault)
        Dialog()->SetDefaultButton(ButtonId());
    else if (IsDefault())
        Dialog()->SetDefaultButton(0);
}

void TQKTaskDlgButton::Click()
{
    if (TQKCustomTaskDialog *window = Dialog()->Window())
        window->ClickButton(ButtonId());
}

void TQKTaskDlgButton::Assign(const TQKTaskDlgBaseButton &other)
{
    TQKTaskDlgBaseButton::Assign(other);
    if (const auto *button = dynamic_cast<const TQKTaskDlgButton *>(&other))
        m_elevation = button->m_elevation;
}

void TQKTaskDlgButton::SetIsElevationButton(bool elevation)
{
    m_elevation = elevation;
    if (TQKCustomTaskDialog *window = Dialog()->Window())
        window->SetButtonElevationRequiredState(ButtonId(), elevation);
}

void TQKTaskDlgButton::SendStates()
{
    SendEnabled();
    if (TQKCustomTaskDialog *window = Dialog()->Window())
        window->SetButtonElevationRequiredState(ButtonId(), m_elevation);
}

void TQKTaskDlgButton::SendEnabled()
{
    if (TQKCustomTaskDialog *window = Dialog()->Window())
        window->EnableButton(ButtonId(), Enabled());
}

TQKTaskDlgRadioButton::TQKTaskDlgRadioButton(TQKTaskDlgButtons *collection, int id)
    : TQKTaskDlgBaseButton(collection, id, id + 300)
{
}

bool TQKTaskDlgRadioButton::IsDefault() const
{
    return Dialog()->DefaultRadioButton() == ButtonId();
}

void TQKTaskDlgRadioButton::SetIsDefault(bool isDefault)
{
    if (isDefault)
        Dialog()->SetDefaultRadioButton(ButtonId());
    else if (IsDefault())
        Dialog()->SetDefaultRadioButton(0);
}

void TQKTaskDlgRadioButton::Click()
{
    if (TQKCustomTaskDialog *window = Dialog()->Window())
        window->ClickRadioButton(ButtonId());
}

void TQKTaskDlgRadioButton::SendEnabled()
{
    if (TQKCustomTaskDialog *window = Dialog()->Window())
        window->EnableRadioButton(ButtonId(), Enabled());
}

// Collection --------------------------------------------------------------------

TQKTaskDlgButtons::TQKTaskDlgButtons(TQKTaskDialog *dialog, TKind kind)
    : m_dialog(dialog)
    , m_kind(kind)
{
}

TQKTaskDlgButtons::~TQKTaskDlgButtons() = default;

TQKTaskDlgBaseButton *TQKTaskDlgButtons::Add()
{
    const int id = m_nextId++;
    if (m_kind == Buttons)
        m_items.push_back(std::make_unique<TQKTaskDlgButton>(this, id));
    else
        m_items.push_back(std::make_unique<TQKTaskDlgRadioButton>(this, id));
    return m_items.back().get();
}

TQKTaskDlgBaseButton *TQKTaskDlgButtons::Add(const QString &caption, int buttonId)
{
    TQKTaskDlgBaseButton *item = Add();
    item->SetCaption(caption);
    if (buttonId != 0)
        item->SetButtonId(buttonId);
    return item;
}

TQKTaskDlgBaseButton *TQKTaskDlgButtons::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw QKException(u"List index out of bounds (%1)"_s.arg(index));
    return m_items[std::size_t(index)].get();
}

TQKTaskDlgBaseButton *TQKTaskDlgButtons::FindButton(int buttonId) const
{
    for (const auto &item : m_items) {
        if (item->ButtonId() == buttonId)
            return item.get();
    }
    return nullptr;
}

void TQKTaskDlgButtons::Delete(int index)
{
    Items(index);
    m_items.erase(m_items.begin() + index);
}

void TQKTaskDlgButtons::Clear()
{
    m_items.clear();
}

void TQKTaskDlgButtons::Assign(const TQKTaskDlgButtons &other)
{
    if (&other == this)
        return;
    Clear();
    for (const auto &item : other.m_items)
        Add()->Assign(*item);
}

// Progress bar ------------------------------------------------------------------

TQKTaskProgressBar::TQKTaskProgressBar(TQKTaskDialog *dialog)
    : m_dialog(dialog)
{
}

void TQKTaskProgressBar::SendRange()
{
    if (TQKCustomTaskDialog *window = m_dialog->Window())
        window->SetProgressBarRange(m_min, m_max);
}

void TQKTaskProgressBar::SendMarquee()
{
    if (TQKCustomTaskDialog *window = m_dialog->Window())
        window->SetProgressBarMarquee(m_marquee, m_marqueSpeed);
}

void TQKTaskProgressBar::SetMin(int value)
{
    if (value == m_min)
        return;
    m_min = value;
    SendRange();
}

void TQKTaskProgressBar::SetMax(int value)
{
    if (value == m_max)
        return;
    m_max = value;
    SendRange();
}

void TQKTaskProgressBar::SetPosition(int value)
{
    if (value == m_position)
        return;
    m_position = value;
    if (TQKCustomTaskDialog *window = m_dialog->Window())
        window->SetProgressBarPos(value);
}

void TQKTaskProgressBar::SetState(TLMDTaskDlgProgressState value)
{
    if (value == m_state)
        return;
    m_state = value;
    if (TQKCustomTaskDialog *window = m_dialog->Window())
        window->SetProgressBarState(int(value) + 1);
}

void TQKTaskProgressBar::SetMarquee(bool value)
{
    if (value == m_marquee)
        return;
    m_marquee = value;
    SendMarquee();
}

void TQKTaskProgressBar::SetMarqueSpeed(int value)
{
    if (value == m_marqueSpeed)
        return;
    m_marqueSpeed = value;
    SendMarquee();
}

void TQKTaskProgressBar::Assign(const TQKTaskProgressBar &other)
{
    SetMin(other.m_min);
    SetMax(other.m_max);
    SetPosition(other.m_position);
    SetState(other.m_state);
    SetMarquee(other.m_marquee);
    SetMarqueSpeed(other.m_marqueSpeed);
}

void TQKTaskProgressBar::SendAll()
{
    TQKCustomTaskDialog *window = m_dialog->Window();
    if (window == nullptr)
        return;
    window->SetProgressBarMarquee(m_marquee, m_marqueSpeed);
    window->SetProgressBarRange(m_min, m_max);
    window->SetProgressBarPos(m_position);
    window->SetProgressBarState(int(m_state) + 1);
}

// Dialog ------------------------------------------------------------------------

TQKTaskDialog::TQKTaskDialog(QObject *owner)
    : QObject(owner)
    , m_buttons(this, TQKTaskDlgButtons::Buttons)
    , m_radioButtons(this, TQKTaskDlgButtons::RadioButtons)
    , m_progressBar(this)
{
}

TQKTaskDialog::~TQKTaskDialog() = default;

void TQKTaskDialog::SetMainInstruction(const QString &text)
{
    m_mainInstruction = text;
    if (m_window)
        m_window->SetElementText(TDE_MAIN_INSTRUCTION, text);
}

void TQKTaskDialog::SetContent(const QString &text)
{
    m_content = text;
    if (m_window)
        m_window->SetElementText(TDE_CONTENT, text);
}

void TQKTaskDialog::SetExpandedInformation(const QString &text)
{
    m_expandedInformation = text;
    if (m_window)
        m_window->SetElementText(TDE_EXPANDED_INFORMATION, text);
}

void TQKTaskDialog::SetFooterText(const QString &text)
{
    m_footerText = text;
    if (m_window)
        m_window->SetElementText(TDE_FOOTER, text);
}

void TQKTaskDialog::SendMainIcon()
{
    if (!m_window)
        return;
    if (m_flags.Contains(tdfUseHiconMain))
        m_window->UpdateIcon(TDIE_ICON_MAIN, 0, m_customMainIcon);
    else
        m_window->UpdateIcon(TDIE_ICON_MAIN, IconCode(m_mainIcon));
}

void TQKTaskDialog::SendFooterIcon()
{
    if (!m_window)
        return;
    if (m_flags.Contains(tdfUseHiconFooter))
        m_window->UpdateIcon(TDIE_ICON_FOOTER, 0, m_customFooterIcon);
    else
        m_window->UpdateIcon(TDIE_ICON_FOOTER, IconCode(m_footerIcon));
}

void TQKTaskDialog::SetMainIcon(TLMDTaskDlgIcon icon)
{
    if (m_flags.Contains(tdfUseHiconMain))
        return;
    m_mainIcon = icon;
    SendMainIcon();
}

void TQKTaskDialog::SetFooterIcon(TLMDTaskDlgIcon icon)
{
    if (m_flags.Contains(tdfUseHiconFooter))
        return;
    m_footerIcon = icon;
    SendFooterIcon();
}

void TQKTaskDialog::SetCustomMainIcon(const QIcon &icon)
{
    m_customMainIcon = icon;
    if (m_flags.Contains(tdfUseHiconMain))
        SendMainIcon();
}

void TQKTaskDialog::SetCustomFooterIcon(const QIcon &icon)
{
    m_customFooterIcon = icon;
    if (m_flags.Contains(tdfUseHiconFooter))
        SendFooterIcon();
}

bool TQKTaskDialog::Execute()
{
    auto *owner = qobject_cast<QWidget *>(parent());
    return ExecuteWith(owner != nullptr ? owner->window() : nullptr);
}

bool TQKTaskDialog::ExecuteWith(QWidget *parent)
{
    TTaskDialogConfig config;
    config.Parent = parent;
    config.Flags = m_flags.ToBits();
    config.CommonButtons = m_commonButtons.ToBits();
    config.WindowTitle = m_title;
    config.MainIcon = IconCode(m_mainIcon);
    if (m_flags.Contains(tdfUseHiconMain))
        config.CustomMainIcon = m_customMainIcon;
    config.MainInstruction = m_mainInstruction;
    config.Content = m_content;
    for (int i = 0; i < m_buttons.Count(); ++i) {
        const TQKTaskDlgBaseButton *item = m_buttons.Items(i);
        config.Buttons.append({ item->ButtonId(), item->Caption() });
    }
    config.DefaultButton = m_defaultButton;
    for (int i = 0; i < m_radioButtons.Count(); ++i) {
        const TQKTaskDlgBaseButton *item = m_radioButtons.Items(i);
        config.RadioButtons.append({ item->ButtonId(), item->Caption() });
    }
    config.DefaultRadioButton = m_defaultRadioButton;
    config.VerificationText = m_verificationText;
    config.ExpandedInformation = m_expandedInformation;
    config.ExpandedControlText = m_expandedControlText;
    config.CollapsedControlText = m_collapsedControlText;
    config.FooterIcon = IconCode(m_footerIcon);
    if (m_flags.Contains(tdfUseHiconFooter))
        config.CustomFooterIcon = m_customFooterIcon;
    config.Footer = m_footerText;
    config.Callback = &TQKTaskDialog::Callback;
    config.CallbackData = this;
    config.Width = m_width;

    m_buttonResult = 0;
    int button = 0;
    int radio = 0;
    bool verification = false;
    const qint32 result = ShowTaskDialog(config, &button, &radio, &verification);
    m_window = nullptr;
    if (result != TD_S_OK)
        return false;
    m_buttonResult = button;
    m_radioResult = radio;
    m_verificationChecked = verification;
    return button != IDCANCEL;
}

void TQKTaskDialog::Assign(const TQKTaskDialog &other)
{
    if (&other == this)
        return;
    m_title = other.m_title;
    m_mainInstruction = other.m_mainInstruction;
    m_content = other.m_content;
    m_verificationText = other.m_verificationText;
    m_expandedInformation = other.m_expandedInformation;
    m_expandedControlText = other.m_expandedControlText;
    m_collapsedControlText = other.m_collapsedControlText;
    m_footerText = other.m_footerText;
    m_mainIcon = other.m_mainIcon;
    m_footerIcon = other.m_footerIcon;
    m_customMainIcon = other.m_customMainIcon;
    m_customFooterIcon = other.m_customFooterIcon;
    m_flags = other.m_flags;
    m_commonButtons = other.m_commonButtons;
    m_buttons.Assign(other.m_buttons);
    m_radioButtons.Assign(other.m_radioButtons);
    m_progressBar.Assign(other.m_progressBar);
    m_width = other.m_width;
}

qint32 TQKTaskDialog::Callback(TQKCustomTaskDialog *window, quint32 notification,
    quintptr parameter, const QString &linkTarget, void *callbackData)
{
    if (callbackData == nullptr)
        return TD_E_FAIL;
    return static_cast<TQKTaskDialog *>(callbackData)
        ->HandleNotification(window, notification, parameter, linkTarget);
}

qint32 TQKTaskDialog::HandleNotification(TQKCustomTaskDialog *window, quint32 notification,
    quintptr parameter, const QString &linkTarget)
{
    m_window = window;
    switch (notification) {
    case TDN_CREATED:
        if (m_flags.Contains(tdfShowProgressBar) || m_flags.Contains(tdfShowMarqueeProgressBar))
            m_progressBar.SendAll();
        for (int i = 0; i < m_buttons.Count(); ++i)
            static_cast<TQKTaskDlgButton *>(m_buttons.Items(i))->SendStates();
        for (int i = 0; i < m_radioButtons.Count(); ++i)
            static_cast<TQKTaskDlgRadioButton *>(m_radioButtons.Items(i))->SendStates();
        if (OnCreated)
            OnCreated(this);
        break;
    case TDN_NAVIGATED:
        if (OnNavigated)
            OnNavigated(this);
        break;
    case TDN_BUTTON_CLICKED: {
        const int id = int(parameter);
        bool keepOpen = false;
        TLMDTaskDialogCommonButton common;
        if (CommonButtonOfId(id, common) && m_commonButtons.Contains(common)) {
            if (OnCommonButtonClick)
                OnCommonButtonClick(this, id, keepOpen);
        } else if (TQKTaskDlgBaseButton *item = m_buttons.FindButton(id)) {
            if (item->OnClick)
                item->OnClick(item, keepOpen);
        }
        return keepOpen ? TD_S_FALSE : TD_S_OK;
    }
    case TDN_HYPERLINK_CLICKED:
        if (OnHyperlink)
            OnHyperlink(this, linkTarget);
        break;
    case TDN_TIMER:
        // The time keeps counting from the start: no reset is asked for.
        if (OnTimer)
            OnTimer(this, quint32(parameter));
        break;
    case TDN_DESTROYED:
        if (OnDestroyed)
            OnDestroyed(this);
        m_window = nullptr;
        break;
    case TDN_RADIO_BUTTON_CLICKED:
        if (TQKTaskDlgBaseButton *item = m_radioButtons.FindButton(int(parameter))) {
            bool keepOpen = false;
            if (item->OnClick)
                item->OnClick(item, keepOpen);
        }
        break;
    case TDN_DIALOG_CONSTRUCTED:
        if (OnDialogConstructed)
            OnDialogConstructed(this);
        break;
    case TDN_VERIFICATION_CLICKED:
        if (OnVerificationClicked)
            OnVerificationClicked(this, parameter == 1);
        break;
    case TDN_HELP:
        if (OnHelp)
            OnHelp(this);
        break;
    case TDN_EXPANDO_BUTTON_CLICKED:
        if (OnExpandoButtonClicked)
            OnExpandoButtonClicked(this, parameter != 0);
        break;
    default:
        break;
    }
    return TD_S_OK;
}

#include "moc_zub_task_dialog.cpp"
