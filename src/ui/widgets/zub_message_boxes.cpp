/*
 * Builds the program's message and choice boxes on one task dialog class. The message functions
 * differ in the arguments they fill in and end in TaskMessageBoxWithDetails, which adds the
 * buttons and returns the result of the one that closed the box. The choice functions end in
 * ChoiceDialogWithCheck, which shows the items as command links and returns an index, or -1
 * without a choice. A small sink object lets code that knows no widgets reach the same message
 * boxes.
 */
#include "ui/widgets/zub_message_boxes.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_qkform.h"
#include "ui/widgets/zub_task_dialog.h"
#include "ui/zub_translate.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

TLMDTaskDlgIcon IconOfKind(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return tdiWarning;
    case mtError:
        return tdiError;
    case mtInformation:
        return tdiInformation;
    case mtConfirmation:
        return tdiQuestion;
    default:
        return tdiBlank;
    }
}

// Every line break as CR LF, the form the HTML escaping turns into "<br>".
QString NormalizeLineBreaks(const QString &text)
{
    QString result = text;
    // Pairs are reduced first, or one "\r\n" would count as two breaks. "a\r\nb\rc" becomes
    // "a\nb\rc", then "a\nb\nc", and at last "a\r\nb\r\nc".
    result.replace(u"\r\n"_s, u"\n"_s);
    result.replace(u'\r', u'\n');
    result.replace(u'\n', u"\r\n"_s);
    return result;
}

QString WithoutAmpersands(QString text)
{
    return text.remove(u'&');
}

class TWidgetMessageSink : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
        TMsgDlgBtn defaultButton) override
    {
        return MessageBoxEx(text, kind, buttons, nullptr, defaultButton);
    }
};

} // namespace

// The cast gives null both when there is no main form and when it is of another class; the
// application title serves then. An ampersand in the form title is doubled, so "R&D" becomes
// "R&&D".
QString GetMessageTitle()
{
    if (const auto *main = qobject_cast<const TQKForm *>(GetMainForm()))
        return GetFormTitle(main).replace(u"&"_s, u"&&"_s);
    return GetApplicationTitle();
}

namespace
{

// The box of TaskMessageBox, with details for support behind the dialog's
// "Details" control where there are any.
int TaskMessageBoxWithDetails(QWidget *owner, const QString &title, bool *verification,
    const QString &verificationText, const QStringList &captions, TMsgDlgBtn defaultButton,
    TMsgDlgButtons buttons, TMsgDlgType kind, const QString &message, const QString &details)
{
    TQKTaskDialog dialog(owner);
    dialog.SetTitle(title);
    // Blanks do not wrap; line breaks stay line breaks.
    dialog.SetMainInstruction(TextToHtml(NormalizeLineBreaks(message), true, true));
    if (!details.isEmpty()) {
        dialog.SetExpandedInformation(NormalizeLineBreaks(details));
        dialog.SetExpandedControlText(TranslateW(u"!!Details"_s));
    }
    dialog.SetMainIcon(IconOfKind(kind));
    // The standard buttons are emptied because the loop below adds its own, with their own
    // captions and results.
    dialog.SetCommonButtons({});
    dialog.SetVerificationText(verificationText);
    if (owner != nullptr)
        dialog.SetFlags(dialog.Flags().Include(tdfPositionRelativeToWindow));

    // Counts the buttons added so far and is the index into captions, which therefore follow the
    // order of TMsgDlgBtn and not the order in which a caller names the buttons. The loop ends
    // before mbHelp, so a Help button is not added even when asked for.
    int added = 0;
    for (int b = mbYes; b < mbHelp; ++b) {
        const auto kindOfButton = TMsgDlgBtn(b);
        if (!buttons.Contains(kindOfButton))
            continue;
        // A missing or empty caption falls back to the translated standard one, so a caller can
        // rename one button and leave the others alone.
        const QString caption = added < captions.size() && !captions.at(added).isEmpty()
            ? captions.at(added)
            : TranslateW(MsgDlgButtonCaption(kindOfButton));
        TQKTaskDlgBaseButton *button
            = dialog.Buttons().Add(caption, MsgDlgButtonResult(kindOfButton));
        // When the default button is not among those requested, none is marked here.
        if (kindOfButton == defaultButton)
            button->SetIsDefault(true);
        ++added;
    }

    dialog.ExecuteWith(owner != nullptr ? owner->window() : nullptr);
    // Written whichever way the box was closed, so the caller has to look at the result before
    // acting on the check mark.
    if (verification != nullptr)
        *verification = dialog.VerificationChecked();
    return dialog.ButtonResult();
}

} // namespace

// The empty details text keeps the "Details" control out of the box.
int TaskMessageBox(QWidget *owner, const QString &title, bool *verification,
    const QString &verificationText, const QStringList &captions, TMsgDlgBtn defaultButton,
    TMsgDlgButtons buttons, TMsgDlgType kind, const QString &message)
{
    return TaskMessageBoxWithDetails(owner, title, verification, verificationText, captions,
        defaultButton, buttons, kind, message, QString());
}

int TaskMessageBoxCaptions(QWidget *owner, const QString &title, const QStringList &captions,
    TMsgDlgBtn defaultButton, TMsgDlgButtons buttons, TMsgDlgType kind, const QString &message)
{
    return TaskMessageBox(
        owner, title, nullptr, QString(), captions, defaultButton, buttons, kind, message);
}

int MessageBox(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    return MessageBoxEx(text, kind, buttons, nullptr, mbOK);
}

int MessageBoxEx(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, QWidget *owner,
    TMsgDlgBtn defaultButton)
{
    return TaskMessageBox(owner, GetMessageTitle(), nullptr, QString(), QStringList(),
        defaultButton, buttons, kind, text);
}

int MessageBoxWithCheck(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
    const QString &checkText, bool &checked)
{
    // The incoming value is not used as the start state; it is cleared here and replaced by the
    // state of the check box when the box closes.
    checked = false;
    return TaskMessageBox(
        nullptr, GetMessageTitle(), &checked, checkText, QStringList(), mbOK, buttons, kind, text);
}

int MessageBoxList(const QString &text, const QStringList &list, TMsgDlgType kind,
    TMsgDlgBtn defaultButton, TMsgDlgButtons buttons)
{
    // Text, a blank line, then one entry per line: "Delete?" with "a" and "b" gives
    // "Delete?\r\n\r\na\r\nb".
    const QString message = text + u"\r\n\r\n"_s + list.join(u"\r\n"_s);
    return MessageBoxEx(message, kind, buttons, nullptr, defaultButton);
}

// Shows no details itself: the result of the No button tells the caller that the details were
// asked for.
int MessageBoxDetails(const QString &text, const QString &detailsCaption, TMsgDlgType kind)
{
    // No (id 7) carries the details caption; OK keeps its translated caption.
    return TaskMessageBox(nullptr, GetMessageTitle(), nullptr, QString(),
        QStringList { detailsCaption, QString() }, mbOK, TMsgDlgButtons { mbNo, mbOK }, kind, text);
}

int ShowInfo(const QString &text)
{
    return MessageBox(text, mtInformation, TMsgDlgButtons { mbOK });
}

int ShowWarning(const QString &text)
{
    return MessageBox(text, mtWarning, TMsgDlgButtons { mbOK });
}

int ShowError(const QString &text)
{
    return MessageBox(text, mtError, TMsgDlgButtons { mbOK });
}

int ShowErrorMessage(const QString &text)
{
    return ShowError(text);
}

// The answer is a button result, not a truth value, so the caller has to compare it with the
// result for Yes.
int AskYesNo(const QString &text)
{
    return MessageBox(text, mtConfirmation, mbYesNo);
}

// Splits the exception into the message, which is shown at once, and the details, which go behind
// the expandable control if there are any.
int ShowException(const std::exception &e)
{
    return ShowErrorWithDetails(GetExceptionMessage(e), GetExceptionDetails(e));
}

int ShowErrorWithDetails(const QString &text, const QString &details)
{
    return TaskMessageBoxWithDetails(nullptr, GetMessageTitle(), nullptr, QString(), QStringList(),
        mbOK, TMsgDlgButtons { mbOK }, mtError, text, details);
}

// Choice dialogs ----------------------------------------------------------------

int ChoiceDialogWithCheck(const QString &text, const QStringList &items, const QString &checkText,
    bool *checked, const QList<bool> &enabled)
{
    TQKTaskDialog dialog;
    dialog.SetTitle(GetMessageTitle());
    dialog.SetMainIcon(tdiQuestion);
    dialog.SetMainInstruction(text);
    dialog.SetCommonButtons({ tdcbCancel });
    dialog.SetVerificationText(checkText);
    dialog.SetFlags(dialog.Flags().Include(tdfUseCommandLinks));
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString caption = items.at(i);
        caption.replace(u"\r\n"_s, u"\n"_s);
        // Leaves a line break in the caption in either case: "Open" becomes "Open\n", while
        // "Open\r\nRead only" becomes "Open\nRead only".
        if (!caption.contains(u'\n'))
            caption += u'\n';
        // No result is passed here, unlike in the message boxes, so the chosen item has to be
        // found again by its button id below.
        TQKTaskDlgBaseButton *button = dialog.Buttons().Add(caption);
        // The list may be shorter than the items; the remaining buttons keep their initial state.
        if (i < enabled.size())
            button->SetEnabled(enabled.at(i));
    }
    const bool ok = dialog.Execute();
    // Comes before the return for a cancelled box, so the check mark is delivered then too.
    // Without a check text the caller's variable is left untouched.
    if (checked != nullptr && !checkText.isEmpty())
        *checked = dialog.VerificationChecked();
    if (!ok)
        return -1;
    // Buttons were added in the order of the items, so the position of the matching button is the
    // item's index. With three items and the second one clicked, the loop returns 1.
    for (int i = 0; i < dialog.Buttons().Count(); ++i) {
        if (dialog.Buttons().Items(i)->ButtonId() == dialog.ButtonResult())
            return i;
    }
    return -1;
}

int ChoiceDialog(const QString &text, const QStringList &items, const QList<bool> &enabled)
{
    return ChoiceDialogWithCheck(text, items, QString(), nullptr, enabled);
}

int ChoiceDialogArray(const QString &text, const QStringList &items, const QList<bool> &enabled)
{
    return ChoiceDialog(text, items, enabled);
}

int ChoiceDialogTranslated(
    const QString &markedText, const QStringList &items, const QList<bool> &enabled)
{
    QStringList translated;
    translated.reserve(items.size());
    // Ampersands are removed after the translation, so those that the translated text brings along
    // go as well: "&Save" ends up as "Save".
    for (const QString &item : items)
        translated.append(WithoutAmpersands(TranslateW(item)));
    return ChoiceDialog(TranslateW(markedText), translated, enabled);
}

int ChoiceDialogTranslatedArray(
    const QString &markedText, const QStringList &items, const QList<bool> &enabled)
{
    return ChoiceDialogTranslated(markedText, items, enabled);
}

void InstallWidgetMessageSink()
{
    // Static because the sink is registered by address and is used after this function has
    // returned.
    static TWidgetMessageSink sink;
    SetMessageSink(&sink);
}
