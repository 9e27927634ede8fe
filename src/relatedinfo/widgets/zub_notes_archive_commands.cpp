/*
 * Runs the two archive exchanges for the user: find the main window's database, ask for a file,
 * let TNoteImExporter work while a TArchiveProgress is on screen, then show one outcome. Both
 * commands keep their results in variables outside the inner block, so the progress window and the
 * wait cursor are gone before a result box opens. Without a database or a chosen file a command
 * ends silently, before anything is read or written.
 */
#include "relatedinfo/widgets/zub_notes_archive_commands.h"

#include "relatedinfo/zub_notes_archive.h"
#include "relatedinfo/zub_notiz.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_fort_dialog.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"

#include <QGuiApplication>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace
{

QString ArchiveFilter()
{
    return TranslateW(u"!!Notizarchiv (*.zip)"_s) + u"|*.zip"_s;
}

TZubDbs *ArchiveDatabase(TZubForm *mainWindow)
{
    // The cast also turns a database of another class into null, so the callers' single null test
    // covers a missing window, a missing database and the wrong kind.
    return mainWindow != nullptr ? dynamic_cast<TZubDbs *>(mainWindow->GetDbs()) : nullptr;
}

// The progress window of one command; it answers the exchange's progress
// hook and keeps the window alive.
class TArchiveProgress
{
public:
    TArchiveProgress(TZubForm *owner, const QString &caption)
        : m_dialog(owner)
    {
        m_dialog.Start(caption, true, false, false);
        // The override cursor is a stack for the whole application; the destructor takes off the
        // one entry pushed here, also when the block is left early.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TArchiveProgress() { QGuiApplication::restoreOverrideCursor(); }

    void Progress(bool &cancel, int position, const QString &text, int total)
    {
        // An empty text leaves the last message standing, so a call may report a new position
        // alone.
        if (!text.isEmpty())
            m_dialog.SetText(text);
        m_dialog.ShowProgressBar(total > 0);
        // A total of 0 hides the bar and ignores the position. With position 3 and total 10 the
        // maximum is set first, then the bar moves to 3.
        if (total > 0) {
            m_dialog.SetMax(total);
            m_dialog.SetPosition(position);
        }
        cancel = m_dialog.CheckCancel();
    }
    void Close() { m_dialog.hide(); }

private:
    TQKFortDLG m_dialog;
};

void ShowErrorList(const TQKErrorCascade &errors, const QString &heading)
{
    errors.Show(heading, nullptr, QString(), u"Notes.log"_s, QString(), 1);
}

} // namespace

void ExportNotesArchive(TZubForm *mainWindow)
{
    TZubDbs *database = ArchiveDatabase(mainWindow);
    if (database == nullptr)
        return;
    // The variable carries the proposed name into the dialog and the chosen file to Export.
    QString fileName = u"Notes.zip"_s;
    if (!SaveFileDialog(mainWindow, u"zip"_s, ArchiveFilter(), 1, QString(),
            TranslateW(u"!!Speichern"_s), fileName, ofOverwritePrompt))
        return;

    TQKErrorCascade errors;
    bool cancelled = false;
    int count = 0;
    {
        TArchiveProgress progress(mainWindow, TranslateW(u"!!Notizen exportieren"_s));
        TNoteImExporter archive(*database);
        // The hook holds a reference to progress, which is declared before archive and so is
        // destroyed after it.
        archive.Progress = [&progress](bool &cancel, int position, const QString &text, int total) {
            progress.Progress(cancel, position, text, total);
        };
        try {
            count = archive.Export(fileName, errors, cancelled);
        } catch (const std::exception &e) {
            // An exception becomes one more entry in the list. The count then stays 0, because the
            // assignment from Export never happened.
            errors.AddError(GetExceptionMessage(e));
        }
        progress.Close();
    }
    // Cancelling comes before the error list, so collected errors are not shown after it.
    // Otherwise one error or warning is enough for the list: 12 notes, 1 error and 0 warnings fill
    // the three placeholders in that order.
    if (cancelled)
        ShowWarning(TranslateW(u"!!Export abgebrochen"_s));
    else if (errors.ErrorCount() > 0 || errors.WarningCount() > 0)
        ShowErrorList(errors,
            WideFormat(
                TranslateW(u"!!%d Notizen wurden mit %d Fehlern und %d Warnungen exportiert."_s),
                count, errors.ErrorCount(), errors.WarningCount()));
    else
        ShowInfo(WideFormat(TranslateW(u"!!%d Notizen wurden exportiert."_s), count));
}

void ImportNotesArchive(TZubForm *mainWindow)
{
    TZubDbs *database = ArchiveDatabase(mainWindow);
    if (database == nullptr)
        return;
    QString fileName;
    if (!OpenFileDialog(mainWindow, u"zip"_s, ArchiveFilter(), QString(), TranslateW(u"!!Öffnen"_s),
            fileName, ofFileMustExist))
        return;

    TQKErrorCascade errors;
    bool cancelled = false;
    QString failure;
    {
        TArchiveProgress progress(mainWindow, TranslateW(u"!!Notizen importieren"_s));
        TNoteImExporter archive(*database);
        archive.FallbackPasswords = NotesArchiveFallbackPasswords(database->GetConfig());
        archive.Progress = [&progress](bool &cancel, int position, const QString &text, int total) {
            progress.Progress(cancel, position, text, total);
        };
        try {
            archive.Import(fileName, errors, cancelled);
        } catch (const std::exception &e) {
            // Unlike in the export, the exception text is kept apart from the list.
            failure = GetExceptionMessage(e);
        }
        progress.Close();
    }
    // the windows that mark objects with notes ask again
    NotesEvents().PostNotesChanged();
    // A failure comes before cancelling and before the collected errors. The change notice above
    // has already gone out, whatever the outcome, before the user answers a box.
    if (!failure.isEmpty())
        ShowError(failure);
    else if (cancelled)
        ShowWarning(TranslateW(u"!!Import abgebrochen."_s));
    else if (errors.ErrorCount() > 0 || errors.WarningCount() > 0)
        ShowErrorList(errors, TranslateW(u"!!Notizen wurden importiert"_s));
    else
        ShowInfo(TranslateW(u"!!Notizen wurden importiert"_s));
}
