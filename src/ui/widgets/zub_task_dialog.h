#pragma once

// TQKTaskDialog: the description of a task dialog (title, main instruction,
// content, buttons, radio buttons, verification check box, expandable
// information, footer, icons, progress bar, flags) that shows itself modally
// through the program's own task dialog form and keeps the results of its
// last run. It is the engine of every message box and choice dialog.

#include "ui/widgets/zub_task_dialog_form.h"
#include "ui/zub_small_set.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TQKTaskDialog;

enum TLMDTaskDlgIcon {
    tdiBlank,
    tdiWarning,
    tdiQuestion,
    tdiError,
    tdiInformation,
    tdiBlankAgain,
    tdiShield,
};

enum TLMDTaskDialogCommonButton { tdcbOk, tdcbYes, tdcbNo, tdcbCancel, tdcbRetry, tdcbClose };
using TLMDTaskDialogCommonButtons = TSmallSet<TLMDTaskDialogCommonButton>;

// In this order, flag n is bit n of the description's flags.
enum TLMDTaskDialogFlag {
    tdfEnableHyperlinks,
    tdfUseHiconMain,
    tdfUseHiconFooter,
    tdfAllowDialogCancellation,
    tdfUseCommandLinks,
    tdfUseCommandLinksNoIcon,
    tdfExpandFooterArea,
    tdfExpandedByDefault,
    tdfVerificationFlagChecked,
    tdfShowProgressBar,
    tdfShowMarqueeProgressBar,
    tdfCallbackTimer,
    tdfPositionRelativeToWindow,
    tdfRtlLayout,
    tdfNoDefaultRadioButton,
    tdfCanBeMinimized,
};
using TLMDTaskDialogFlags = TSmallSet<TLMDTaskDialogFlag>;

enum TLMDTaskDlgProgressState { tdpsNormal, tdpsError, tdsPaused };

class TQKTaskDlgButtons;

// One button or radio button of a task dialog.
class TQKTaskDlgBaseButton
{
public:
    // keepOpen starts false; a button handler sets it to leave the dialog open.
    using TClickEvent = std::function<void(TQKTaskDlgBaseButton *sender, bool &keepOpen)>;

    virtual ~TQKTaskDlgBaseButton();

    // The running number of the item in its collection.
    int ID() const { return m_id; }
    int ButtonId() const { return m_buttonId; }
    void SetButtonId(int id) { m_buttonId = id; }
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    bool Enabled() const { return m_enabled; }
    // Also enables or disables the button of the shown dialog.
    void SetEnabled(bool enabled);
    // Whether the dialog's default (radio) button id is this item's.
    virtual bool IsDefault() const = 0;
    // True makes it the default; false clears the default only when it is this item.
    virtual void SetIsDefault(bool isDefault) = 0;
    // Clicks the button of the shown dialog.
    virtual void Click() = 0;
    // Copies caption, enabled state, id, default state and click handler.
    virtual void Assign(const TQKTaskDlgBaseButton &other);

    TClickEvent OnClick;

protected:
    TQKTaskDlgBaseButton(TQKTaskDlgButtons *collection, int id, int buttonId);
    TQKTaskDialog *Dialog() const;
    virtual void SendEnabled() = 0;

private:
    TQKTaskDlgButtons *m_collection;
    int m_id;
    int m_buttonId;
    QString m_caption;
    bool m_enabled = true;
};

// A push button (or command link); its id defaults to its running number + 200.
class TQKTaskDlgButton : public TQKTaskDlgBaseButton
{
public:
    TQKTaskDlgButton(TQKTaskDlgButtons *collection, int id);

    bool IsDefault() const override;
    void SetIsDefault(bool isDefault) override;
    void Click() override;
    void Assign(const TQKTaskDlgBaseButton &other) override;

    bool IsElevationButton() const { return m_elevation; }
    void SetIsElevationButton(bool elevation);
    // Sends the enabled and elevation states to the shown dialog.
    void SendStates();

protected:
    void SendEnabled() override;

private:
    bool m_elevation = false;
};

// A radio button; its id defaults to its running number + 300.
class TQKTaskDlgRadioButton : public TQKTaskDlgBaseButton
{
public:
    TQKTaskDlgRadioButton(TQKTaskDlgButtons *collection, int id);

    bool IsDefault() const override;
    void SetIsDefault(bool isDefault) override;
    void Click() override;
    void SendStates() { SendEnabled(); }

protected:
    void SendEnabled() override;
};

// The buttons or the radio buttons of a dialog, owned by it.
class TQKTaskDlgButtons
{
public:
    enum TKind { Buttons, RadioButtons };

    TQKTaskDlgButtons(TQKTaskDialog *dialog, TKind kind);
    ~TQKTaskDlgButtons();
    TQKTaskDlgButtons(const TQKTaskDlgButtons &) = delete;
    TQKTaskDlgButtons &operator=(const TQKTaskDlgButtons &) = delete;

    TKind Kind() const { return m_kind; }
    TQKTaskDialog *Dialog() const { return m_dialog; }
    // A new item at the end (a TQKTaskDlgButton or a TQKTaskDlgRadioButton).
    TQKTaskDlgBaseButton *Add();
    // Add with a caption and, when not 0, an id.
    TQKTaskDlgBaseButton *Add(const QString &caption, int buttonId = 0);
    int Count() const { return int(m_items.size()); }
    // Raises QKException for a bad index.
    TQKTaskDlgBaseButton *Items(int index) const;
    TQKTaskDlgBaseButton *FindButton(int buttonId) const;
    void Delete(int index);
    void Clear();
    void Assign(const TQKTaskDlgButtons &other);

private:
    TQKTaskDialog *m_dialog;
    TKind m_kind;
    int m_nextId = 0;
    std::vector<std::unique_ptr<TQKTaskDlgBaseButton>> m_items;
};

class TQKTaskProgressBar
{
public:
    explicit TQKTaskProgressBar(TQKTaskDialog *dialog);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    TLMDTaskDlgProgressState State() const { return m_state; }
    bool Marquee() const { return m_marquee; }
    int MarqueSpeed() const { return m_marqueSpeed; }
    // Each setter acts only when the value changes and then updates the bar
    // of the shown dialog.
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    void SetState(TLMDTaskDlgProgressState value);
    void SetMarquee(bool value);
    void SetMarqueSpeed(int value);
    void Assign(const TQKTaskProgressBar &other);
    // Sends marquee, range, position and state to the shown dialog.
    void SendAll();

private:
    void SendRange();
    void SendMarquee();

    TQKTaskDialog *m_dialog;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    TLMDTaskDlgProgressState m_state = tdpsNormal;
    bool m_marquee = false;
    int m_marqueSpeed = 0;
};

class TQKTaskDialog : public QObject
{
    Q_OBJECT

public:
    explicit TQKTaskDialog(QObject *owner = nullptr);
    ~TQKTaskDialog() override;

    // Texts. Content, ExpandedInformation, FooterText and MainInstruction
    // change a shown dialog at once; the others take effect at the next run.
    const QString &Title() const { return m_title; }
    void SetTitle(const QString &text) { m_title = text; }
    const QString &MainInstruction() const { return m_mainInstruction; }
    void SetMainInstruction(const QString &text);
    const QString &Content() const { return m_content; }
    void SetContent(const QString &text);
    const QString &VerificationText() const { return m_verificationText; }
    void SetVerificationText(const QString &text) { m_verificationText = text; }
    const QString &ExpandedInformation() const { return m_expandedInformation; }
    void SetExpandedInformation(const QString &text);
    const QString &ExpandedControlText() const { return m_expandedControlText; }
    void SetExpandedControlText(const QString &text) { m_expandedControlText = text; }
    const QString &CollapsedControlText() const { return m_collapsedControlText; }
    void SetCollapsedControlText(const QString &text) { m_collapsedControlText = text; }
    const QString &FooterText() const { return m_footerText; }
    void SetFooterText(const QString &text);

    // Icons; setting MainIcon (FooterIcon) is ignored while tdfUseHiconMain
    // (tdfUseHiconFooter) is set.
    TLMDTaskDlgIcon MainIcon() const { return m_mainIcon; }
    void SetMainIcon(TLMDTaskDlgIcon icon);
    TLMDTaskDlgIcon FooterIcon() const { return m_footerIcon; }
    void SetFooterIcon(TLMDTaskDlgIcon icon);
    const QIcon &CustomMainIcon() const { return m_customMainIcon; }
    void SetCustomMainIcon(const QIcon &icon);
    const QIcon &CustomFooterIcon() const { return m_customFooterIcon; }
    void SetCustomFooterIcon(const QIcon &icon);

    TLMDTaskDialogFlags Flags() const { return m_flags; }
    void SetFlags(TLMDTaskDialogFlags flags) { m_flags = flags; }
    TLMDTaskDialogCommonButtons CommonButtons() const { return m_commonButtons; }
    void SetCommonButtons(TLMDTaskDialogCommonButtons buttons) { m_commonButtons = buttons; }
    TQKTaskDlgButtons &Buttons() { return m_buttons; }
    TQKTaskDlgButtons &RadioButtons() { return m_radioButtons; }
    TQKTaskProgressBar &ProgressBar() { return m_progressBar; }
    // The dialog width in 96-dpi pixels; 0 = automatic.
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

    // The default button and radio button ids (0 = none).
    int DefaultButton() const { return m_defaultButton; }
    void SetDefaultButton(int id) { m_defaultButton = id; }
    int DefaultRadioButton() const { return m_defaultRadioButton; }
    void SetDefaultRadioButton(int id) { m_defaultRadioButton = id; }

    // Shows the dialog with the owner's window (when the owner is a widget)
    // as parent. False when the dialog failed or ended with Cancel (id 2).
    bool Execute();
    bool ExecuteWith(QWidget *parent);

    // Results of the last run.
    int ButtonResult() const { return m_buttonResult; }
    int RadioResult() const { return m_radioResult; }
    bool VerificationChecked() const { return m_verificationChecked; }

    // Copies texts, icons, flags, common buttons, buttons, radio buttons,
    // progress bar and width.
    void Assign(const TQKTaskDialog &other);

    // The shown dialog, or null.
    TQKCustomTaskDialog *Window() const { return m_window.data(); }

    // Events.
    std::function<void(TQKTaskDialog *sender)> OnCreated;
    std::function<void(TQKTaskDialog *sender)> OnNavigated;
    std::function<void(TQKTaskDialog *sender)> OnDestroyed;
    std::function<void(TQKTaskDialog *sender)> OnDialogConstructed;
    std::function<void(TQKTaskDialog *sender)> OnHelp;
    std::function<void(TQKTaskDialog *sender, const QString &target)> OnHyperlink;
    std::function<void(TQKTaskDialog *sender, quint32 milliseconds)> OnTimer;
    std::function<void(TQKTaskDialog *sender, bool checked)> OnVerificationClicked;
    std::function<void(TQKTaskDialog *sender, bool expanded)> OnExpandoButtonClicked;
    // A common button was clicked; keepOpen starts false.
    std::function<void(TQKTaskDialog *sender, int buttonId, bool &keepOpen)> OnCommonButtonClick;

    // The notification routine the form calls back.
    static qint32 Callback(TQKCustomTaskDialog *window, quint32 notification, quintptr parameter,
        const QString &linkTarget, void *callbackData);

private:
    qint32 HandleNotification(TQKCustomTaskDialog *window, quint32 notification, quintptr parameter,
        const QString &linkTarget);
    void SendMainIcon();
    void SendFooterIcon();

    QString m_title;
    QString m_mainInstruction;
    QString m_content;
    QString m_verificationText;
    QString m_expandedInformation;
    QString m_expandedControlText;
    QString m_collapsedControlText;
    QString m_footerText;
    TLMDTaskDlgIcon m_mainIcon = tdiBlank;
    TLMDTaskDlgIcon m_footerIcon = tdiBlank;
    QIcon m_customMainIcon;
    QIcon m_customFooterIcon;
    TLMDTaskDialogFlags m_flags { tdfEnableHyperlinks, tdfExpandFooterArea,
        tdfNoDefaultRadioButton };
    TLMDTaskDialogCommonButtons m_commonButtons { tdcbOk };
    TQKTaskDlgButtons m_buttons;
    TQKTaskDlgButtons m_radioButtons;
    TQKTaskProgressBar m_progressBar;
    int m_width = 0;
    int m_defaultButton = 0;
    int m_defaultRadioButton = 0;
    int m_buttonResult = 0;
    int m_radioResult = 0;
    bool m_verificationChecked = false;
    QPointer<TQKCustomTaskDialog> m_window;
};
