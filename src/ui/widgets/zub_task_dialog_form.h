#pragma once

// The program's own task dialog: a modal form that shows a task-dialog
// description (title, main instruction, content, buttons or command links,
// radio buttons, verification check box, expandable information, footer,
// icons, progress bar) the same way everywhere, in the program's font and
// language. The description and the notification codes follow the common
// task-dialog protocol; the messages to a shown dialog are plain calls.

#include "ui/widgets/zub_qkform.h"

#include "foundation/gui/zub_wide_gui.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>

class QAbstractButton;
class QCheckBox;
class QCommandLinkButton;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TQKCustomTaskDialog;

// Notification codes (sent to the description's callback).
inline constexpr quint32 TDN_CREATED = 0;
inline constexpr quint32 TDN_NAVIGATED = 1;
inline constexpr quint32 TDN_BUTTON_CLICKED = 2;
inline constexpr quint32 TDN_HYPERLINK_CLICKED = 3;
inline constexpr quint32 TDN_TIMER = 4;
inline constexpr quint32 TDN_DESTROYED = 5;
inline constexpr quint32 TDN_RADIO_BUTTON_CLICKED = 6;
inline constexpr quint32 TDN_DIALOG_CONSTRUCTED = 7;
inline constexpr quint32 TDN_VERIFICATION_CLICKED = 8;
inline constexpr quint32 TDN_HELP = 9;
inline constexpr quint32 TDN_EXPANDO_BUTTON_CLICKED = 10;

// Flags of the description.
inline constexpr quint32 TDF_ENABLE_HYPERLINKS = 0x0001;
inline constexpr quint32 TDF_USE_HICON_MAIN = 0x0002;
inline constexpr quint32 TDF_USE_HICON_FOOTER = 0x0004;
inline constexpr quint32 TDF_ALLOW_DIALOG_CANCELLATION = 0x0008;
inline constexpr quint32 TDF_USE_COMMAND_LINKS = 0x0010;
inline constexpr quint32 TDF_USE_COMMAND_LINKS_NO_ICON = 0x0020;
inline constexpr quint32 TDF_EXPAND_FOOTER_AREA = 0x0040;
inline constexpr quint32 TDF_EXPANDED_BY_DEFAULT = 0x0080;
inline constexpr quint32 TDF_VERIFICATION_FLAG_CHECKED = 0x0100;
inline constexpr quint32 TDF_SHOW_PROGRESS_BAR = 0x0200;
inline constexpr quint32 TDF_SHOW_MARQUEE_PROGRESS_BAR = 0x0400;
inline constexpr quint32 TDF_CALLBACK_TIMER = 0x0800;
inline constexpr quint32 TDF_POSITION_RELATIVE_TO_WINDOW = 0x1000;
inline constexpr quint32 TDF_RTL_LAYOUT = 0x2000;
inline constexpr quint32 TDF_NO_DEFAULT_RADIO_BUTTON = 0x4000;
inline constexpr quint32 TDF_CAN_BE_MINIMIZED = 0x8000;

// Common buttons.
inline constexpr quint32 TDCBF_OK_BUTTON = 0x01;
inline constexpr quint32 TDCBF_YES_BUTTON = 0x02;
inline constexpr quint32 TDCBF_NO_BUTTON = 0x04;
inline constexpr quint32 TDCBF_CANCEL_BUTTON = 0x08;
inline constexpr quint32 TDCBF_RETRY_BUTTON = 0x10;
inline constexpr quint32 TDCBF_CLOSE_BUTTON = 0x20;

// The common buttons report the ids of the message boxes (IDOK, IDCANCEL,
// IDRETRY, IDYES, IDNO, IDCLOSE).

// Icon codes: 100 + the icon's ordinal (101 warning, 102 question, 103 error,
// 104 information, 106 shield; 100 and 105 show nothing).
inline constexpr int TD_ICON_BLANK = 100;
inline constexpr int TD_ICON_WARNING = 101;
inline constexpr int TD_ICON_QUESTION = 102;
inline constexpr int TD_ICON_ERROR = 103;
inline constexpr int TD_ICON_INFORMATION = 104;
inline constexpr int TD_ICON_SHIELD = 106;

// Elements of SetElementText and UpdateIcon.
inline constexpr int TDE_CONTENT = 0;
inline constexpr int TDE_EXPANDED_INFORMATION = 1;
inline constexpr int TDE_FOOTER = 2;
inline constexpr int TDE_MAIN_INSTRUCTION = 3;
inline constexpr int TDIE_ICON_MAIN = 0;
inline constexpr int TDIE_ICON_FOOTER = 1;

// Progress bar states of SetProgressBarState.
inline constexpr int PBST_NORMAL = 1;
inline constexpr int PBST_ERROR = 2;
inline constexpr int PBST_PAUSED = 3;

// Callback answers. For TDN_BUTTON_CLICKED, TD_S_FALSE keeps the dialog open;
// for TDN_TIMER it restarts the time count.
inline constexpr qint32 TD_S_OK = 0;
inline constexpr qint32 TD_S_FALSE = 1;
inline constexpr qint32 TD_E_FAIL = qint32(0x80004005u);
inline constexpr qint32 TD_E_OUTOFMEMORY = qint32(0x8007000Eu);

// The notification routine: the dialog, the code, the numeric parameter
// (button id, milliseconds, checked or expanded state) and, for a link, its
// target; callbackData is the description's.
using TTaskDialogCallback = qint32 (*)(TQKCustomTaskDialog *dialog, quint32 notification,
    quintptr parameter, const QString &linkTarget, void *callbackData);

struct TTaskDialogButtonEntry {
    int Id = 0;
    QString Caption;
};

// The description of a task dialog.
struct TTaskDialogConfig {
    QWidget *Parent = nullptr;
    quint32 Flags = 0;
    quint32 CommonButtons = 0;
    QString WindowTitle;
    // An icon code, or CustomMainIcon while TDF_USE_HICON_MAIN is set.
    int MainIcon = 0;
    QIcon CustomMainIcon;
    QString MainInstruction;
    QString Content;
    QList<TTaskDialogButtonEntry> Buttons;
    int DefaultButton = 0;
    QList<TTaskDialogButtonEntry> RadioButtons;
    int DefaultRadioButton = 0;
    QString VerificationText;
    QString ExpandedInformation;
    QString ExpandedControlText;
    QString CollapsedControlText;
    // An icon code, or CustomFooterIcon while TDF_USE_HICON_FOOTER is set.
    int FooterIcon = 0;
    QIcon CustomFooterIcon;
    QString Footer;
    TTaskDialogCallback Callback = nullptr;
    void *CallbackData = nullptr;
    // The form width in 96-dpi pixels; 0 = automatic.
    int Width = 0;
};

// Shows the dialog modally. button: the id of the button that closed it;
// radio: the position (from 0) of the first checked radio button, 0 when none;
// verification: the check box. Answers TD_S_OK, or TD_E_OUTOFMEMORY when
// anything failed (the outputs are then untouched). In non-interactive mode
// nothing is shown: the default button (else the Escape button) answers.
qint32 ShowTaskDialog(const TTaskDialogConfig &config, int *button, int *radio, bool *verification);

class TQKCustomTaskDialog : public TQKForm
{
    Q_OBJECT

public:
    TQKCustomTaskDialog(const TTaskDialogConfig &config, QWidget *owner = nullptr);
    ~TQKCustomTaskDialog() override;

    // Builds the controls from the description and lays them out.
    void Prepare();
    // Starts the time count of the timer notifications.
    void StartClock();

    // Messages to the shown dialog.
    void ClickButton(int id);
    void SetProgressBarRange(int minimum, int maximum);
    void SetProgressBarPos(int position);
    void SetProgressBarState(int state);
    void SetProgressBarMarquee(bool marquee, int speed);
    void SetElementText(int element, const QString &text);
    void ClickRadioButton(int id);
    void EnableButton(int id, bool enabled);
    void EnableRadioButton(int id, bool enabled);
    void ClickVerification(bool checked, bool focus);
    void SetButtonElevationRequiredState(int id, bool required);
    void UpdateIcon(int element, int iconCode, const QIcon &customIcon = QIcon());

    // The text Ctrl+C puts on the clipboard.
    QString ClipboardText() const;
    // The id of the button that ended the dialog (0 while it runs).
    int ButtonResult() const { return m_result; }
    int RadioResult() const;
    bool VerificationChecked() const;
    int ProgressBarState() const { return m_progressState; }
    // The button Escape clicks, or null.
    QAbstractButton *EscapeButton() const;
    // A failure raised by the callback while the dialog ran; the dialog closed.
    std::exception_ptr PendingException() const { return m_pendingException; }

protected:
    // Notifications, each passed to the description's callback.
    virtual void DoCreated();
    virtual void DoNavigated();
    virtual void DoDialogConstructed();
    virtual void RadioButtonClick(QAbstractButton *sender);
    virtual void ButtonClick(QAbstractButton *sender);
    virtual void TimerTick();
    virtual void HyperlinkClick(QObject *sender, const QString &target);
    virtual void ExpandoClick();
    virtual void BuildRadioButtons();
    virtual void BuildProgressBar();
    virtual void SetContentText();
    virtual void SetMainInstructionText();

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qint32 Notify(quint32 code, quintptr parameter, const QString &linkTarget = QString());
    bool HasFlag(quint32 flag) const { return (m_config.Flags & flag) != 0; }
    bool UsesCommandLinks() const;
    void SetupWindow();
    void BuildCommonButtons();
    void BuildCustomButtons();
    void BuildCommandLinks();
    void BuildExpando();
    void BuildVerification();
    void BuildFooter();
    void BuildExpandedInformation();
    QPixmap IconPixmap(int code, const QIcon &custom, int size) const;
    void ApplyMainIcon();
    void ApplyFooterIcon();
    void UpdateExpandoText();
    void ApplyExpandedState();
    void LayoutHorizontal();
    void LayoutVertical();
    QAbstractButton *FindButton(int id) const;
    QRadioButton *FindRadioButton(int id) const;
    QLabel *MakeHtmlLabel(const QString &objectName);

    TTaskDialogConfig m_config;
    int m_spacing = 13;
    int m_margin = 10;
    int m_indent = 10;
    int m_result = 0;
    int m_progressState = PBST_NORMAL;
    bool m_marquee = false;
    int m_rangeMin = 0;
    int m_rangeMax = 100;
    bool m_expanded = false;
    QElapsedTimer m_clock;
    std::exception_ptr m_pendingException;

    QVBoxLayout *m_textColumn = nullptr;
    QLabel *m_mainIcon = nullptr;
    QLabel *m_mainInstruction = nullptr;
    QLabel *m_content = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QWidget *m_radioBox = nullptr;
    QWidget *m_linkBox = nullptr;
    QFrame *m_bottomPanel = nullptr;
    QWidget *m_buttonBox = nullptr;
    QCheckBox *m_verification = nullptr;
    QToolButton *m_expando = nullptr;
    QFrame *m_footerPanel = nullptr;
    QLabel *m_footerIcon = nullptr;
    QLabel *m_footer = nullptr;
    QFrame *m_expandedFooterPanel = nullptr;
    QPlainTextEdit *m_expandedInformation = nullptr;
    QTimer *m_timer = nullptr;
    QList<QPushButton *> m_commonButtons;
    QList<QAbstractButton *> m_customButtons;
    QList<QRadioButton *> m_radioButtons;
};
