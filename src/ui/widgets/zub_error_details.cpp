/*
 * Shows lines of error text in a read-only window and writes them to a log file on request.
 * ShowCascadeDetails and ShowErrorDetails build the window on the stack, fill it and hand it to
 * RunDetails, which shows it modally. The installed display object routes the error cascade's
 * calls to a message box or to this window. Language and log encoding come from the configuration,
 * with a fallback when asking for it raises QKException.
 */
#include "ui/widgets/zub_error_details.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_form_config.h"
#include "ui/zub_translate.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The interface language of the configuration the window reaches, else the
// translation's current language.
QString ViewerLanguage(TZubForm &form)
{
    try {
        return form.GetConfigObject()->GetViewerLanguage();
    } catch (const QKException &) {
        return GetLanguage();
    }
}

void RunDetails(TFormQKErrorDetails &window, const QString &folder, const QString &fileName,
    const QString &caption)
{
    // Both fields are set before ShowModal because the save handler reads them while the window is
    // open.
    window.InitialFolder = folder;
    window.DefaultFileName = fileName;
    if (!caption.isEmpty())
        window.SetCaption(caption);
    window.ShowModal();
}

class TWidgetErrorDisplay : public IErrorCascadeDisplay
{
public:
    int MessageWithDetails(const QString &message, int messageKind) override
    {
        // The kind arrives as a plain int. Values from mtWarning to mtConfirmation are cast; a
        // value outside that range is shown as an error.
        const TMsgDlgType kind = messageKind >= mtWarning && messageKind <= mtConfirmation
            ? TMsgDlgType(messageKind)
            : mtError;
        return MessageBoxDetails(message, TranslateW(u"!!Details..."_s), kind);
    }
    void ShowDetails(const TQKErrorCascade &list, const QString &folder, const QString &fileName,
        const QString &caption) override
    {
        ShowCascadeDetails(list, folder, fileName, caption);
    }
};

} // namespace

TFormQKErrorDetails::TFormQKErrorDetails(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormQKErrorDetails"_s);
    SetCaption(u"!!Fehlerdetails"_s);
    resize(600, 400);

    auto *layout = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(u"PanelMain"_s);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(panel);
    m_memo->setObjectName(u"Memo"_s);
    m_memo->setReadOnly(true);
    // Without wrapping, each line stays one row, and long lines are reached by scrolling sideways.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    panelLayout->addWidget(m_memo);
    layout->addWidget(panel, 1);

    m_buttonPanel = new TQKButtonPanel(this);
    m_buttonPanel->setObjectName(u"ButtonPanel"_s);
    m_buttonPanel->SetDialogStyle(dsCustom);
    m_buttonPanel->SetButtonsVisible(TQKButtonTypes { btSchliessen, btCustom });
    m_buttonPanel->SetOnClickSchliessen([this](QObject *) { reject(); });
    m_saveButton = m_buttonPanel->AddCustomButtonClick(
        u"btnSave"_s, u"!!Speichern..."_s, &TFormQKErrorDetails::SaveClickHandler, this, 90);
    layout->addWidget(m_buttonPanel);

    InitForm();
}

QString TFormQKErrorDetails::SaveFilter() const
{
    return TranslateW(u"!!Log Datei (*.log)|*.log"_s) + u'|'
        + TranslateW(u"!!Alle Dateien(*.*)|*.*"_s);
}

void TFormQKErrorDetails::SetLines(const QStringList &lines)
{
    m_memo->setPlainText(lines.join(u'\n'));
}

QStringList TFormQKErrorDetails::Lines() const
{
    // Splitting an empty string would give one empty entry, so an empty memo is answered with an
    // empty list. An entry that itself contains a line feed comes back as several lines.
    const QString text = m_memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

bool TFormQKErrorDetails::UnicodeLogFile()
{
    try {
        return GetConfigObject()->IsUnicodeLogFile();
    } catch (const QKException &) {
        return false;
    }
}

void TFormQKErrorDetails::SaveToFile(const QString &fileName)
{
    QString text;
    // The last line gets its CR LF too: the lines "a" and "b" become 6 characters, which is 14
    // bytes in the UTF-16 form with its two-byte mark.
    for (const QString &line : Lines())
        text += line + u"\r\n"_s;
    QByteArray bytes;
    if (UnicodeLogFile()) {
        bytes = QByteArrayLiteral("\xFF\xFE");
        // size() counts 16-bit units, not characters or bytes, hence the doubling; a surrogate
        // pair therefore takes four bytes.
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    } else {
        bytes = WideToCp1252(text);
    }
    SaveFileOrRaise(fileName, bytes);
}

void TFormQKErrorDetails::SaveClickHandler(QObject *sender)
{
    Q_UNUSED(sender);
    // The dialog works on a copy, so DefaultFileName keeps its value and the next save starts from
    // the same proposal.
    QString fileName = DefaultFileName;
    if (!SaveFileDialog(this, u".log"_s, SaveFilter(), 1, InitialFolder, QString(), fileName,
            ofOverwritePrompt))
        return;
    try {
        SaveToFile(fileName);
    } catch (const std::exception &e) {
        ShowException(e);
    }
}

void ShowCascadeDetails(const TQKErrorCascade &list, const QString &folder, const QString &fileName,
    const QString &caption)
{
    TFormQKErrorDetails window(GetMainForm());
    // The window has to exist before the text is built, since ViewerLanguage looks for the
    // configuration through it.
    window.SetLines(list.AsLines(ViewerLanguage(window)));
    RunDetails(window, folder, fileName, caption);
}

void ShowErrorDetails(const QStringList &lines, const QString &folder, const QString &fileName,
    const QString &caption)
{
    TFormQKErrorDetails window(GetMainForm());
    window.SetLines(lines);
    RunDetails(window, folder, fileName, caption);
}

void InstallWidgetErrorDisplay()
{
    // SetErrorCascadeDisplay is given a bare pointer, so the object is static and outlives this
    // call; installing again passes the same object.
    static TWidgetErrorDisplay display;
    SetErrorCascadeDisplay(&display);
}

#include "moc_zub_error_details.cpp"
