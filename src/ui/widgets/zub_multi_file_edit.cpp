/*
 * Keeps a list of file names or patterns in step with a column of edit rows. The stored list and
 * dialog settings are the master, and Rebuild makes the rows follow them. Typing travels from a
 * row's Changed signal to RowChanged, which reads the rows back into the list; leaving a row
 * starts a short timer whose handler drops empty entries. While Rebuild writes into the rows,
 * m_updating keeps those writes from coming back as edits. Queries about missing or resolved files
 * look at the disk afresh, so their answers can change between calls.
 */
#include "ui/widgets/zub_multi_file_edit.h"

#include "foundation/io/zub_wide_files.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_file_selection.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Sizes at 96 dots per inch.
constexpr int RowHeight = 21;
constexpr int ButtonWidth = 19;

bool HasWildcard(const QString &text)
{
    return text.contains(u'*') || text.contains(u'?');
}

bool IsSpreadsheetFile(const QString &path)
{
    // Compared in upper case and by the last suffix: "Parts.v2.xlsx" gives "XLSX" and counts,
    // while a name without a dot gives an empty suffix and does not.
    static const QStringList extensions { u"XLS"_s, u"XLSX"_s, u"XLSM"_s, u"XLSB"_s };
    return extensions.contains(QFileInfo(path).suffix().toUpper());
}

// The folder of an entry; the current one when the entry names none.
QDir EntryFolder(const QString &entry)
{
    const QString folder = WideExtractFileDir(entry);
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder);
}

// The files of the entry's folder matching its name part, with full paths.
QStringList ListFiles(const QString &entry)
{
    const QString mask = WideExtractFileName(entry);
    if (mask.isEmpty())
        return {};
    const QDir dir = EntryFolder(entry);
    QStringList result;
    // Only files are listed, hidden and system ones included, sorted by name without regard to
    // case. A name that matches nothing yields an empty list, not an error.
    const QStringList names = dir.entryList(
        { mask }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        result.append(dir.filePath(name));
    return result;
}

} // namespace

bool PathOrPatternExists(const QString &pathOrPattern)
{
    if (pathOrPattern.isEmpty())
        return false;
    if (!HasWildcard(pathOrPattern))
        return QFileInfo::exists(pathOrPattern);
    // Folders count as matches here, unlike in ListFiles, so a pattern that matches only a folder
    // exists yet resolves to no file. Without NoDotAndDotDot, "*" would match "." even in an empty
    // folder.
    return !EntryFolder(pathOrPattern)
                .entryList({ WideExtractFileName(pathOrPattern) },
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

// ---------------------------------------------------------------------------

TQKFileNameEdit::TQKFileNameEdit(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_button->setText(u"…"_s);
    m_button->setFixedWidth(ScaleToDpi(this, ButtonWidth));
    // Pressing the button leaves the focus in the edit, so the press itself does not count as
    // leaving the row.
    m_button->setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(ScaleToDpi(this, RowHeight));
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &TQKFileNameEdit::Changed);
    connect(m_button, &QToolButton::clicked, this, &TQKFileNameEdit::Browse);
}

QString TQKFileNameEdit::Text() const
{
    return m_edit->text();
}

void TQKFileNameEdit::SetText(const QString &text)
{
    // Rebuild calls this for every row after each keystroke. QLineEdit::setText moves the caret to
    // the end and clears selection and undo history, so an unchanged text must not be set again.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

bool TQKFileNameEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        Q_EMIT Left();
    // The event is only observed; the base answer lets the edit go on to handle its own focus
    // loss.
    return QWidget::eventFilter(watched, event);
}

void TQKFileNameEdit::Browse()
{
    // Emitted before any setting is read, so what a receiver changes applies to this very dialog.
    // It is emitted in non-interactive mode too.
    Q_EMIT BeforeDialogExecute();
    // No dialog blocks while the program runs without a user.
    if (IsNonInteractive())
        return;
    QFileDialog dialog(this, DialogTitle);
    dialog.setOptions(DialogOptions);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QFileInfo current(Text());
    dialog.setDirectory(
        !Text().isEmpty() && current.dir().exists() ? current.absolutePath() : InitialDir);
    const QStringList filters = FileDialogFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index counts from 1; 0 is the first entry too.
        dialog.selectNameFilter(filters.value(std::max(FilterIndex - 1, 0)));
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        // Setting the text emits Changed, so a chosen file reaches the owner by the same path as a
        // typed one.
        SetText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
        m_edit->setFocus();
    }
}

// ---------------------------------------------------------------------------

TQKMultiFileEdit::TQKMultiFileEdit(QWidget *parent)
    : QScrollArea(parent)
    , m_container(new QWidget)
    , m_layout(new QVBoxLayout(m_container))
    , m_timer(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays the last layout item and takes the spare height, which keeps the rows
    // together at the top.
    m_layout->addStretch(1);
    setWidget(m_container);
    m_timer->setInterval(10);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TQKMultiFileEdit::TimerFired);
    // Creates the first, empty row; later code relies on m_rows never being empty.
    Rebuild();
}

TQKMultiFileEdit::~TQKMultiFileEdit() = default;

void TQKMultiFileEdit::SetFiles(const QStringList &files)
{
    m_files = files;
    Rebuild();
}

void TQKMultiFileEdit::SetFilter(const QString &filter)
{
    m_filter = filter;
    Rebuild();
}

void TQKMultiFileEdit::SetFilterIndex(int index)
{
    m_filterIndex = index;
    Rebuild();
}

void TQKMultiFileEdit::SetInitialDir(const QString &folder)
{
    m_initialDir = folder;
    Rebuild();
}

void TQKMultiFileEdit::SetDialogOptions(QFileDialog::Options options)
{
    m_dialogOptions = options;
    Rebuild();
}

void TQKMultiFileEdit::SetDialogTitle(const QString &title)
{
    m_dialogTitle = title;
    Rebuild();
}

// Brings the number of rows, their texts and their dialog settings in line with the members. Rows
// are reused by position: entry i is always shown in row i, which FocusFirstMissing depends on.
// Two files give three rows; no files still give one.
void TQKMultiFileEdit::Rebuild()
{
    const int wanted = static_cast<int>(m_files.size()) + 1;
    while (m_rows.size() < wanted) {
        auto *row = new TQKFileNameEdit(m_container);
        // The index equals the number of rows so far, which puts the new row just before the
        // stretch.
        m_layout->insertWidget(static_cast<int>(m_rows.size()), row);
        connect(row, &TQKFileNameEdit::Changed, this, [this, row] { RowChanged(row); });
        connect(row, &TQKFileNameEdit::Left, this, &TQKMultiFileEdit::RowLeft);
        m_rows.append(row);
    }
    while (m_rows.size() > wanted) {
        TQKFileNameEdit *row = m_rows.takeLast();
        m_layout->removeWidget(row);
        row->hide();
        // Deletion is deferred because the row may be the one whose text change led here, with its
        // signal still being delivered.
        row->deleteLater();
    }
    setFocusProxy(m_rows.constFirst());

    m_updating = true;
    for (int i = 0; i < m_rows.size(); ++i) {
        TQKFileNameEdit *row = m_rows.at(i);
        row->SetText(i < m_files.size() ? m_files.at(i) : QString());
        row->Filter = m_filter;
        row->FilterIndex = m_filterIndex;
        row->InitialDir = m_initialDir;
        row->DialogOptions = m_dialogOptions;
        row->DialogTitle = m_dialogTitle;
    }
    m_updating = false;
    ApplyEnabled();
}

void TQKMultiFileEdit::ApplyEnabled()
{
    // Runs after every rebuild as well as on an enabled change, so newly created rows get the
    // right colour too.
    for (TQKFileNameEdit *row : std::as_const(m_rows))
        ApplyFileNameEditColor(row->Edit(), isEnabled());
}

void TQKMultiFileEdit::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ApplyEnabled();
}

// Takes over an edit made in one row. Empty entries in the middle stay for now, so rows do not
// shift under the user while typing; TimerFired removes them once a row is left. With rows "a",
// "", "c", "", the list becomes "a", "", "c".
void TQKMultiFileEdit::RowChanged(TQKFileNameEdit *row)
{
    if (m_updating)
        return;
    m_updating = true;
    const int caret = row->Edit()->cursorPosition();
    m_files.clear();
    for (const TQKFileNameEdit *r : std::as_const(m_rows))
        m_files.append(r->Text());
    // Empty entries at the end go at once (the last row is the empty one).
    while (!m_files.isEmpty() && m_files.constLast().isEmpty())
        m_files.removeLast();
    m_updating = false;
    Rebuild();
    // The edited row itself can be gone: clearing "c" in "a", "", "c" trims the list to "a" and
    // leaves two rows, so the third no longer exists.
    if (m_rows.contains(row))
        row->Edit()->setCursorPosition(caret);
}

void TQKMultiFileEdit::RowLeft()
{
    m_cleanupPending = true;
    // While the focus is being lost, its new holder is not settled yet. The delay lets TimerFired
    // see where it went, and a further loss restarts the wait.
    m_timer->start();
}

void TQKMultiFileEdit::TimerFired()
{
    if (!m_cleanupPending)
        return;
    m_cleanupPending = false;
    // Found before the rebuild, as an index, because the rows may be fewer afterwards; -1 means
    // that no row has the focus.
    const int focused = [this] {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i)->Edit()->hasFocus())
                return i;
        }
        return -1;
    }();
    m_updating = true;
    m_files.removeAll(QString());
    m_updating = false;
    Rebuild();
    // A focused row that went with the clean-up hands the focus to the last.
    if (focused >= m_rows.size())
        m_rows.constLast()->Edit()->setFocus();
}

int TQKMultiFileEdit::GetFilledFileCount() const
{
    return static_cast<int>(std::count_if(
        m_files.cbegin(), m_files.cend(), [](const QString &f) { return !f.isEmpty(); }));
}

int TQKMultiFileEdit::GetFirstMissingIndex() const
{
    // Index i is valid for the rows as well as for the list. Empty entries are skipped, not
    // reported as missing.
    for (int i = 0; i < m_files.size(); ++i) {
        if (!m_files.at(i).isEmpty() && !PathOrPatternExists(m_files.at(i)))
            return i;
    }
    return -1;
}

void TQKMultiFileEdit::GetMissingFiles(QStringList &list) const
{
    list.clear();
    for (const QString &file : m_files) {
        if (!file.isEmpty() && !PathOrPatternExists(file))
            list.append(file);
    }
}

void TQKMultiFileEdit::FocusFirstMissing()
{
    const int index = GetFirstMissingIndex();
    if (index < 0 || index >= m_rows.size())
        return;
    QLineEdit *edit = m_rows.at(index)->Edit();
    edit->setFocus();
    edit->selectAll();
    ensureWidgetVisible(edit);
}

// Files come in entry order, and by name within a pattern. Duplicates stay: a file matched by two
// entries appears twice. Entries that match nothing add nothing.
void TQKMultiFileEdit::GetResolvedFiles(QStringList &list) const
{
    list.clear();
    for (const QString &entry : m_files) {
        QStringList files = ListFiles(entry);
        // Only pattern matches are filtered: "*.xlsx" drops "~$Book.xlsx", but the same name typed
        // in full is kept, and so is a matched "~$note.txt".
        if (HasWildcard(entry)) {
            files.removeIf([](const QString &path) {
                return QFileInfo(path).fileName().startsWith(u"~$"_s) && IsSpreadsheetFile(path);
            });
        }
        list.append(files);
    }
}

bool TQKMultiFileEdit::HasNonSpreadsheetFile() const
{
    QStringList files;
    GetResolvedFiles(files);
    // False when nothing resolves, so an empty or wholly missing list also answers false.
    return std::any_of(
        files.cbegin(), files.cend(), [](const QString &path) { return !IsSpreadsheetFile(path); });
}

#include "moc_zub_multi_file_edit.cpp"
