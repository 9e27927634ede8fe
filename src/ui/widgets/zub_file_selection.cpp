/*
 * Checks the files entered in a multi-file edit, prepares save dialogs and filter strings, and
 * sets the look and text of file-name edits. CheckFileSelection reports through the caller's
 * callback if there is one, otherwise through the installed message box, and with neither of them
 * to the log. The edit functions build on each other: SetFileNameEditStateDef picks the text,
 * SetFileNameEditState writes it, and ApplyFileNameEditColor sets state and colour.
 */
#include "ui/widgets/zub_file_selection.h"

#include "foundation/io/zub_wide_files.h"
#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPalette>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

// Empty until SetFileSelectionMessageBox is called; installing an empty function puts ShowError
// back to logging.
TFileSelectionMessageBox g_messageBox;

void ShowError(const QString &text, const QStringList &names)
{
    if (g_messageBox) {
        g_messageBox(text, names);
        return;
    }
    qCWarning(lcUiWidgets).noquote() << text << names.join(u", "_s);
}

} // namespace

void SetFileSelectionMessageBox(TFileSelectionMessageBox box)
{
    g_messageBox = std::move(box);
}

bool CheckFileSelection(
    TQKMultiFileEdit *edit, bool requireOne, const TFileSelectionCallback &callback)
{
    if (edit == nullptr)
        return false;
    if (requireOne && edit->GetFilledFileCount() == 0) {
        edit->setFocus();
        const QString text = TranslateW(u"!!Bitte wählen Sie mindestens eine Datei aus!"_s);
        if (callback)
            callback(text, 2, 1);
        else
            ShowError(text, {});
        return false;
    }
    QStringList missing;
    edit->GetMissingFiles(missing);
    if (missing.isEmpty())
        return true;

    edit->FocusFirstMissing();
    const QString text = TranslateW(u"!!Datei nicht gefunden:"_s);
    if (callback) {
        // The callback gets the heading first and then one call per name, so two missing files
        // make three calls; ShowError takes all names at once.
        callback(text, 2, 1);
        for (const QString &name : std::as_const(missing))
            callback(name, 0, 0);
    } else {
        ShowError(text, missing);
    }
    return false;
}

void PrepareSaveDialog(QFileDialog &dialog, const QString &proposedName)
{
    const QString folder = WideExtractFileDir(proposedName);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    dialog.setWindowTitle(TranslateW(u"!!Speichern unter"_s));
    dialog.setDirectory(folder);
}

QString TranslateFilterList(const QStringList &items)
{
    QStringList translated;
    for (const QString &item : items)
        translated.append(TranslateW(item));
    // The items "A|*.a" and "B|*.b" give "A|*.a|B|*.b", the paired form that FileDialogFilters
    // splits again.
    return translated.join(u'|');
}

QString BuildDialogFilter(std::initializer_list<QString> items)
{
    return TranslateFilterList(QStringList(items));
}

QColor FileNameEditColor(bool enabled)
{
    const QPalette palette = QApplication::palette();
    return enabled ? palette.color(QPalette::Active, QPalette::Base)
                   : palette.color(QPalette::Active, QPalette::Window);
}

void ApplyFileNameEditColor(QWidget *edit, bool enabled)
{
    if (edit == nullptr)
        return;
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    const QColor colour = FileNameEditColor(enabled);
    // A disabled edit paints from the Disabled group and one in a background window from Inactive,
    // so setting the Active group alone would lose the colour in those states.
    for (const QPalette::ColorGroup group :
        { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, colour);
    edit->setPalette(palette);
}

void SetFileNameEditState(QWidget *edit, bool enabled, const QString &text)
{
    if (edit == nullptr)
        return;
    ApplyFileNameEditColor(edit, enabled);
    // Going through the property serves any widget that has a "text" property, such as QLineEdit,
    // without a cast. Disabling erases the shown text, so the caller must keep it.
    edit->setProperty("text", enabled ? text : QString());
}

void SetFileNameEditStateDef(
    QWidget *edit, bool enabled, const QString &text, const QString &defaultText)
{
    SetFileNameEditState(edit, enabled, text.isEmpty() ? defaultText : text);
}

void SetRedraw(QWidget *control, bool suspend)
{
    if (control == nullptr || !control->testAttribute(Qt::WA_WState_Created))
        return;
    // Suspensions are not counted: a single resume ends any number of them.
    control->setUpdatesEnabled(!suspend);
    if (!suspend)
        control->update();
}
