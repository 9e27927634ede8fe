/*
 * Runs the open and save dialogs through one function, RunFileDialog, which turns a request record
 * into a configured QFileDialog. The public functions fill the record and change the caller's
 * result only after a choice was accepted. The dialog executes inside RunSystemDialog, whose
 * TSystemDialogState captures the active window, focus and floating-point environment beforehand
 * and puts them back afterwards.
 */
#include "ui/widgets/zub_file_dialogs.h"

#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <cfenv>

using namespace Qt::StringLiterals;

namespace
{

enum class TFileDialogKind { Open, Save, OpenMany };

struct TFileDialogRequest {
    QWidget *owner = nullptr;
    TFileDialogKind kind = TFileDialogKind::Open;
    QString defaultExtension {};
    QString filter {};
    int filterIndex = 0;
    QString initialFolder {};
    QString title {};
    QString fileName {};
    quint32 options = 0;
};

bool RunFileDialog(const TFileDialogRequest &request, QStringList &chosen)
{
    // Checked before a dialog is built; the caller sees the same false as after a cancel, and
    // chosen stays as it was.
    if (IsNonInteractive()) {
        LogNonInteractive(request.title, u"file dialog"_s, 0);
        return false;
    }
    // The owner may be a control deep inside a form; window() finds its top-level window, so the
    // dialog belongs to that whole window.
    QWidget *parent = request.owner != nullptr ? request.owner->window() : GetMainForm();
    QFileDialog dialog(parent, request.title);
    switch (request.kind) {
    case TFileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.options & ofFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
        break;
    case TFileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The Qt option is a negative one: it is switched on when ofOverwritePrompt is missing,
        // and an existing file is then accepted without a question.
        dialog.setOption(
            QFileDialog::DontConfirmOverwrite, (request.options & ofOverwritePrompt) == 0);
        break;
    case TFileDialogKind::OpenMany:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    }
    const QStringList filters = FileDialogFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index refers to the converted list and counts from 1: with two filters, 2 selects
        // filters.at(1), while 0 or 3 leaves the dialog's own preselection in place.
        if (request.filterIndex > 0 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    }
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.defaultExtension.isEmpty()) {
        QString suffix = request.defaultExtension;
        // Callers may write the extension with or without its dot; ".log" becomes "log".
        if (suffix.startsWith(u'.'))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
    }
    const QString initialName = request.fileName.left(MaxDialogFileName);
    // The name is selected after the folder is set, so a bare name is taken relative to that
    // folder.
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);

    const int result = RunSystemDialog([&dialog] { return dialog.exec(); });
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosen = dialog.selectedFiles();
    return true;
}

// RunFileDialog for one file: on success the file name (cut to the longest
// name the dialogs give).
bool RunSingleFileDialog(const TFileDialogRequest &request, QString &fileName)
{
    QStringList chosen;
    if (!RunFileDialog(request, chosen))
        return false;
    fileName = chosen.first().left(MaxDialogFileName);
    return true;
}

} // namespace

QStringList FileDialogFilters(const QString &filter)
{
    // Matches one bracketed group at the end of a description. It is cut off because the patterns
    // are appended in brackets below: "Texte (*.txt)" with "*.txt;*.text" becomes "Texte (*.txt
    // *.text)" instead of ending in two groups.
    static const QRegularExpression trailingPatterns(u"\\s*\\([^()]*\\)\\s*$"_s);
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Parts are read in pairs and i + 1 must exist, so a trailing description without patterns is
    // ignored. An empty filter splits into a single part and gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            // As a plain wildcard "*.*" matches names with a dot, while "*" also covers names
            // without one.
            if (pattern == u"*.*"_s)
                pattern = u"*"_s;
        }
        // SkipEmptyParts keeps a part made of blanks, as in "*.txt; ;*.log"; it becomes empty
        // through the trimming above and is removed here.
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        QString description = parts.at(i).trimmed();
        description.remove(trailingPatterns);
        result.append(description + u" ("_s + patterns.join(u' ') + u')');
    }
    return result;
}

bool OpenFileDialog(QWidget *owner, const QString &defaultExtension, const QString &filter,
    const QString &initialFolder, const QString &title, QString &fileName, quint32 options)
{
    // The request holds its own copy of fileName as the proposal, so the same variable can receive
    // the result.
    return RunSingleFileDialog({ .owner = owner,
                                   .kind = TFileDialogKind::Open,
                                   .defaultExtension = defaultExtension,
                                   .filter = filter,
                                   .initialFolder = initialFolder,
                                   .title = title,
                                   .fileName = fileName,
                                   .options = options },
        fileName);
}

bool SaveFileDialog(QWidget *owner, const QString &defaultExtension, const QString &filter,
    int filterIndex, const QString &initialFolder, const QString &title, QString &fileName,
    quint32 options)
{
    return RunSingleFileDialog({ .owner = owner,
                                   .kind = TFileDialogKind::Save,
                                   .defaultExtension = defaultExtension,
                                   .filter = filter,
                                   .filterIndex = filterIndex,
                                   .initialFolder = initialFolder,
                                   .title = title,
                                   .fileName = fileName,
                                   .options = options },
        fileName);
}

bool OpenFilesDialog(QWidget *owner, const QString &defaultExtension, const QString &filter,
    QStringList &files, const QString &title, const QString &initialFolder)
{
    QStringList chosen;
    if (!RunFileDialog({ .owner = owner,
                           .kind = TFileDialogKind::OpenMany,
                           .defaultExtension = defaultExtension,
                           .filter = filter,
                           .initialFolder = initialFolder,
                           .title = title },
            chosen))
        return false;
    files = chosen;
    return true;
}

// Modal system dialogs ------------------------------------------------------------

struct TSystemDialogState::TData {
    // QPointer becomes null when its widget is destroyed, so the destructor can tell whether the
    // window and the control survived the dialog.
    QPointer<QWidget> activeWindow;
    QPointer<QWidget> focus;
    std::fenv_t environment;
};

TSystemDialogState::TSystemDialogState()
    : m_data(std::make_unique<TData>())
{
    m_data->activeWindow = QApplication::activeWindow();
    m_data->focus = QApplication::focusWidget();
    std::fegetenv(&m_data->environment);
}

TSystemDialogState::~TSystemDialogState()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&m_data->environment);
    // fesetenv also brings back exception flags that were already raised at the time of capture,
    // so they are cleared a second time.
    std::feclearexcept(FE_ALL_EXCEPT);
    // The window is activated before its control gets the focus; one that was hidden or destroyed
    // meanwhile is left alone.
    if (m_data->activeWindow && m_data->activeWindow->isVisible())
        m_data->activeWindow->activateWindow();
    if (m_data->focus)
        TrySetFocus(m_data->focus);
}
