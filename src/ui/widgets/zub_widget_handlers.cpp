/*
 * Adapts the hooks of the lower libraries to the program's own dialogs. InstallWidgetHandlers
 * hands over plain function pointers, so control later comes back from library code into the
 * adapters above it. The message box adapter translates Windows flag bits into the button, kind
 * and default values that TaskMessageBox takes. No adapter keeps state between calls.
 */
#include "ui/widgets/zub_widget_handlers.h"

#include "foundation/text/zub_format.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/io/zub_path_copy.h"
#include "foundation/gui/zub_wide_gui.h"
#include "ui/widgets/zub_error_details.h"
#include "ui/widgets/zub_file_selection.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_locked_file_dialog.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_progress_dialog.h"
#include "ui/widgets/zub_translate_widgets.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

// The buttons of a Windows-style button group (the low four bits of the flags).
TMsgDlgButtons ButtonsOfFlags(int flags)
{
    // Flags 0x24 leave 4 here, MB_YESNO, so the box gets Yes and No; a group not listed falls back
    // to a single OK.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return mbOKCancel;
    case MB_ABORTRETRYIGNORE:
        return mbAbortRetryIgnore;
    case MB_YESNOCANCEL:
        return mbYesNoCancel;
    case MB_YESNO:
        return mbYesNo;
    case MB_RETRYCANCEL:
        return TMsgDlgButtons { mbRetry, mbCancel };
    default:
        return TMsgDlgButtons { mbOK };
    }
}

// The icon sits in the next four bits: 0x24 leaves 0x20, MB_ICONQUESTION, hence mtConfirmation.
// Without a known icon the kind is mtCustom.
TMsgDlgType KindOfFlags(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return mtError;
    case MB_ICONQUESTION:
        return mtConfirmation;
    case MB_ICONWARNING:
        return mtWarning;
    case MB_ICONINFORMATION:
        return mtInformation;
    default:
        return mtCustom;
    }
}

// The button kind that answers the result id (the ids of both sets agree).
TMsgDlgBtn ButtonOfResult(int result)
{
    for (int b = mbYes; b < mbHelp; ++b) {
        if (MsgDlgButtonResult(TMsgDlgBtn(b)) == result)
            return TMsgDlgBtn(b);
    }
    // No button has this id, so OK becomes the default.
    return mbOK;
}

// The search starts at the owner itself and climbs its parents, so a non-widget object inside a
// form still finds that form. Null means no widget was found.
QWidget *OwnerWidget(QObject *owner)
{
    for (QObject *o = owner; o != nullptr; o = o->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(o))
            return widget;
    }
    return nullptr;
}

int WideMessageBoxAsTaskDialog(
    QObject *owner, const QString &text, const QString &caption, int flags)
{
    return TaskMessageBox(OwnerWidget(owner), caption.isEmpty() ? GetMessageTitle() : caption,
        nullptr, QString(), QStringList(), ButtonOfResult(MessageBoxDefaultResult(flags)),
        ButtonsOfFlags(flags), KindOfFlags(flags), text);
}

bool AskOpenExecutable(const QString &path)
{
    const QString question = WideFormat(
        TranslateW(u"!!Die Datei \"%s\" kann ein Programm starten. Soll sie geöffnet werden?"_s),
        path);
    // Any answer other than Yes refuses the file.
    return AskYesNo(question) == mrYes;
}

void ShowFileSelectionMessage(const QString &text, const QStringList &names)
{
    // With no names there is nothing to list, so a plain error is shown.
    if (names.isEmpty())
        ShowError(text);
    else
        MessageBoxList(text, names, mtError, mbOK, TMsgDlgButtons { mbOK });
}

} // namespace

void InstallWidgetHandlers()
{
    InstallWidgetMessageSink();
    InstallWidgetTranslation();
    SetWideMessageBoxHandler(&WideMessageBoxAsTaskDialog);
    SetOpenExecutableQuestion(&AskOpenExecutable);
    SetFileSelectionMessageBox(&ShowFileSelectionMessage);
    InstallWidgetWaitPrompt();
    InstallWidgetProgressDialog();
    InstallWidgetErrorDisplay();
    SetAppTitleHooks(
        { &GetApplicationTitle, &SetApplicationTitle, &SetApplicationTitleIfMinimized });
}
