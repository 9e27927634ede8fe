#pragma once

// Every message the program shows to the user: information, warning, error
// and question boxes, boxes with a check box, a list or a details button, and
// choice dialogs made of command links. All are task dialogs with translated
// button captions; callers pass texts already translated (unless a routine
// says it translates). Each box is modal and answers the result id of the
// button pressed (mrOk, mrCancel, … from ui/zub_interaction.h). In
// non-interactive mode nothing is shown: the default button answers and the
// text goes to the log.

#include "ui/zub_interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

class QWidget;

// The title of every box: the application title, or the main form's title
// (every "&" doubled) when the main form is a TQKForm.
QString GetMessageTitle();

// The core: a box with the title, an optional check box (its state goes to
// verification), the buttons of the set in their order with the captions of
// the list where it has a non-empty entry (translated standard captions
// otherwise), the default button (a kind; none when the set lacks it), the
// kind's icon and the message. Escape presses Cancel, else Abort, else No; in
// a box with OK alone it presses OK.
int TaskMessageBox(QWidget *owner, const QString &title, bool *verification,
    const QString &verificationText, const QStringList &captions, TMsgDlgBtn defaultButton,
    TMsgDlgButtons buttons, TMsgDlgType kind, const QString &message);
int TaskMessageBoxCaptions(QWidget *owner, const QString &title, const QStringList &captions,
    TMsgDlgBtn defaultButton, TMsgDlgButtons buttons, TMsgDlgType kind, const QString &message);

// No owner, default OK, no check box.
int MessageBox(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons);
int MessageBoxEx(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, QWidget *owner,
    TMsgDlgBtn defaultButton);
// The check box starts unchecked; its final state goes to checked.
int MessageBoxWithCheck(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
    const QString &checkText, bool &checked);
// The text, an empty line, then the lines of the list.
int MessageBoxList(const QString &text, const QStringList &list, TMsgDlgType kind,
    TMsgDlgBtn defaultButton, TMsgDlgButtons buttons);
// A details button (id 7) left of the translated OK (id 1, default).
int MessageBoxDetails(const QString &text, const QString &detailsCaption, TMsgDlgType kind);

int ShowInfo(const QString &text);
int ShowWarning(const QString &text);
int ShowError(const QString &text);
int ShowErrorMessage(const QString &text);
// Yes left, No right, no default; Escape answers No (7).
int AskYesNo(const QString &text);
// An error box with the message of the exception; its details (the record
// a write failed on) stay behind the box's "Details".
int ShowException(const std::exception &e);
// An error box with details for support behind its "Details" (none when empty).
int ShowErrorWithDetails(const QString &text, const QString &details);

// Choice dialogs: one command link per item ("caption\nnote" shows the note
// below the caption), a Cancel button and, with a check box text, a check box.
// The answer is the index of the chosen item, or -1 on Cancel or failure.
// enabled[i], where given, enables or disables item i.
int ChoiceDialog(
    const QString &text, const QStringList &items, const QList<bool> &enabled = QList<bool>());
int ChoiceDialogWithCheck(const QString &text, const QStringList &items, const QString &checkText,
    bool *checked, const QList<bool> &enabled = QList<bool>());
int ChoiceDialogArray(
    const QString &text, const QStringList &items, const QList<bool> &enabled = QList<bool>());
// Translate the marked text and each item first and remove every "&" from the items.
int ChoiceDialogTranslated(const QString &markedText, const QStringList &items,
    const QList<bool> &enabled = QList<bool>());
int ChoiceDialogTranslatedArray(const QString &markedText, const QStringList &items,
    const QList<bool> &enabled = QList<bool>());

// Registers the boxes above as the message sink of code without windows
// (see ui/zub_interaction.h); the start-up calls it.
void InstallWidgetMessageSink();
