/*
 * Shows notes in a table, either those of the objects in Parameters (Load) or all of them
 * (LoadOverview), and lets the user create, edit, view and delete them. Both loaders fill Notes,
 * and RefreshList builds the grid from it; note i takes rows 2i and 2i + 1, the second for the
 * start of its text. Edits run on a copy in a modal editor and reach Notes only after
 * SaveAndReport succeeds. A timer updates the buttons and, in the overview, tests the links of the
 * visible notes one by one. Overview and Parameters must be set before the columns are built,
 * because column visibility depends on them.
 */
#include "relatedinfo/widgets/zub_notes_list_form.h"

#include "relatedinfo/widgets/zub_notiz_editor.h"
#include "relatedinfo/zub_note_categories.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_html_delegate.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/text/zub_html_snippets.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_error_details.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Milliseconds between two idle rounds. A round tests at most one link, so ten visible notes on
// different objects need at least three seconds.
constexpr int TimerInterval = 300;
constexpr int TextRowLines = 3;

// The name goes into the tag unescaped; the callers here pass only fixed picture names.
QString PictureHtml(const QString &picture)
{
    return u"<img src=\""_s + picture + u"\">"_s;
}

QString PictureCell(const QString &picture)
{
    return picture.isEmpty() ? QString() : u"<html>"_s + PictureHtml(picture) + u"</html>"_s;
}

// A text cell: the escaped text with the picture that gives the row its
// height behind it.
QString TextCell(const QString &text)
{
    return u"<html>"_s + TextToHtml(text, false, true) + PictureHtml(u"ImgDummyHeight"_s)
        + u"</html>"_s;
}

QString TypePicture(const QString &typ)
{
    if (typ == u"S"_s)
        return u"ImgBaugruppe"_s;
    if (typ == u"M"_s)
        return u"ImgBauteil"_s;
    if (typ == u"K"_s)
        return u"ImgDoku"_s;
    if (typ == u"B"_s)
        return u"ImgImage"_s;
    // An unknown type has no picture, and PictureCell turns the empty name into an empty cell.
    return QString();
}

// The first lines of the text, then "...".
QString TextStart(const QString &text)
{
    // Line ends are unified first so that a pair of CR and LF counts as one break. A text of five
    // lines gives lines one to three and then the dots.
    QStringList lines = QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    if (lines.size() > TextRowLines)
        lines = lines.mid(0, TextRowLines);
    lines.append(u"..."_s);
    return lines.join(u"\r\n"_s);
}

void SetCell(QTableWidget *grid, int row, int column, const QString &html)
{
    auto *item = new QTableWidgetItem(html);
    // The flags leave out editing. The table takes ownership of the item and deletes the one that
    // was in the cell, so cells can be refilled at will.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, column, item);
}

} // namespace

TFormStdNotizen::TFormStdNotizen(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"TFormStdNotizen"_s);
    SetCaption(TranslateW(u"!!Notizen"_s));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // All controls sit on this panel rather than on the form, so that EmbedInto can move them into
    // another window while the form keeps the data and the logic.
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    m_panelGuard = PanelMain;
    layout->addWidget(PanelMain);
    auto *panelLayout = new QVBoxLayout(PanelMain);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    auto *tools = new QHBoxLayout;
    btnNew = NewNoteToolButton(PanelMain, u"btnNew"_s, u"!!&Neu"_s, u"ImgNew"_s);
    btnDelete = NewNoteToolButton(PanelMain, u"btnDelete"_s, u"!!&Löschen"_s, u"ImgDelete"_s);
    btnEdit = NewNoteToolButton(PanelMain, u"btnEdit"_s, u"!!&Bearbeiten"_s, u"ImgEdit"_s);
    btnShow = NewNoteToolButton(PanelMain, u"btnShow"_s, u"!!Ansicht"_s, u"ImgMemoReadOnly"_s);
    btnClose = NewNoteToolButton(PanelMain, u"btnClose"_s, u"!!&Schließen"_s, u"ImgCloseBtn"_s);
    for (QToolButton *button : { btnNew, btnDelete, btnEdit, btnShow })
        tools->addWidget(button);
    tools->addStretch();
    tools->addWidget(btnClose);
    panelLayout->addLayout(tools);
    connect(btnNew, &QToolButton::clicked, this, &TFormStdNotizen::NewClick);
    connect(btnDelete, &QToolButton::clicked, this, &TFormStdNotizen::DeleteClick);
    connect(btnEdit, &QToolButton::clicked, this, &TFormStdNotizen::EditClick);
    connect(btnShow, &QToolButton::clicked, this, &TFormStdNotizen::ShowClick);
    connect(btnClose, &QToolButton::clicked, this, &TFormStdNotizen::CloseClick);

    // The number of columns is fixed. Columns that do not apply are hidden, not removed, so the
    // column constants hold in both modes.
    GridNotes = new QTableWidget(0, ColumnCount, PanelMain);
    GridNotes->setObjectName(u"GridNotes"_s);
    GridNotes->verticalHeader()->hide();
    GridNotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridNotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNotes->setSelectionMode(QAbstractItemView::SingleSelection);
    GridNotes->setShowGrid(false);
    GridNotes->setWordWrap(true);
    GridNotes->horizontalHeader()->setStretchLastSection(true);
    // The cells hold HTML, which the delegate draws. A clicked link comes back as its href, which
    // LinkCell sets to the index of the note.
    m_delegate = new TZubHtmlDelegate(GridNotes);
    GridNotes->setItemDelegate(m_delegate);
    connect(m_delegate, &TZubHtmlDelegate::AnchorClicked, this,
        [this](const QModelIndex &, const QString &href) { GridLinkClick(href); });
    connect(
        GridNotes, &QTableWidget::cellDoubleClicked, this, [this](int, int) { GridDblClick(); });
    connect(GridNotes, &QTableWidget::itemSelectionChanged, this, &TFormStdNotizen::UpdateButtons);
    // The table has the keyboard focus while the user moves through the list, so the form sees
    // Escape and Enter only through this filter.
    GridNotes->installEventFilter(this);
    panelLayout->addWidget(GridNotes, 1);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"TimerNotes"_s);
    m_timer->setInterval(TimerInterval);
    // HideIfInactive may stop the timer in the same round; showEvent starts it again.
    connect(m_timer, &QTimer::timeout, this, [this] {
        bool done = true;
        DoIdle(done);
        HideIfInactive();
    });
    m_timer->start();

    resize(560, 360);
    InitForm();
}

TFormStdNotizen::~TFormStdNotizen()
{
    // Qt deletes the panel with the form only while it is the form's child. After EmbedInto it
    // belongs to another parent and must be deleted here, unless it is already gone, which the
    // guard tells.
    Notes.Clear();
    // the panel may lie in another window
    if (m_panelGuard && m_panelGuard->parent() != this)
        delete m_panelGuard.data();
}

// No open catalogue, a database of another class and a lost connection all give null, so callers
// need one test. They ask again for each action instead of keeping the pointer.
TZubDbs *TFormStdNotizen::Database()
{
    TZubDbsBase *database = nullptr;
    try {
        database = GetDbs();
    } catch (const QKException &) {
        return nullptr; // no catalogue open: nothing to list
    }
    auto *dbs = dynamic_cast<TZubDbs *>(database);
    return dbs != nullptr && dbs->IsConnected() ? dbs : nullptr;
}

// Callers must cope with null: categories are then off, the interface language is empty and Load
// does not ask for notes in all languages.
TZubConfig *TFormStdNotizen::ConfigOrNull()
{
    try {
        return GetConfig();
    } catch (const QKException &) {
        return nullptr; // no configuration: the defaults
    }
}

QString TFormStdNotizen::InterfaceLanguage()
{
    TZubConfig *config = ConfigOrNull();
    return config != nullptr ? config->GetViewerLanguage() : QString();
}

bool TFormStdNotizen::CategoriesEnabled()
{
    TZubConfig *config = ConfigOrNull();
    return config != nullptr && NoteCategoriesEnabled(*config);
}

// --- loading --------------------------------------------------------------------------------

void TFormStdNotizen::SetParameters(const TNotizParameterList &parameters)
{
    AssignNotizParameters(Parameters, parameters);
    Load();
}

// Needs Overview and Parameters in their final state. It sets m_reportBack and m_categories before
// the loop, since IsColumnShown reads them; m_categories later also steers reading and saving
// notes.
void TFormStdNotizen::BuildColumns()
{
    auto *main = qobject_cast<TZubForm *>(GetMainForm());
    m_reportBack
        = IsNoteReportBackEnabled(main != nullptr ? main->GetApiPluginManagerOrNil() : nullptr);
    m_categories = CategoriesEnabled();
    struct THeader {
        QString Text, Picture, Hint;
    };
    // The order of the entries must match the column constants, because the loop uses the column
    // number as index.
    const THeader headers[ColumnCount] = {
        { QString(), QString(), QString() },
        { u"!!Anlagen"_s, u"ImgNoteAnlagen"_s, u"!!Anlagen"_s },
        { u"!!Rückmeldung"_s, u"ImgNoteSend"_s, u"!!Rückmeldung"_s },
        { QString(), QString(), u"!!Typ"_s },
        { u"!!Kategorie"_s, QString(), u"!!Kategorie"_s },
        { u"!!Titel"_s, QString(), u"!!Titel"_s },
        { u"!!Notiz zu"_s, QString(), u"!!Link"_s },
    };
    for (int column = 0; column < ColumnCount; ++column) {
        const THeader &header = headers[column];
        auto *item = new QTableWidgetItem;
        // A picture takes the place of the text, so the attachments column shows only an icon and
        // explains itself through the tool tip.
        if (!header.Picture.isEmpty())
            item->setIcon(GetNamedIcon(header.Picture));
        else if (!header.Text.isEmpty())
            item->setText(TranslateW(header.Text));
        if (!header.Hint.isEmpty())
            item->setToolTip(TranslateW(header.Hint));
        GridNotes->setHorizontalHeaderItem(column, item);
        GridNotes->setColumnHidden(column, !IsColumnShown(column));
    }
}

bool TFormStdNotizen::IsColumnShown(int column) const
{
    switch (column) {
    case colReportBack:
        return m_reportBack;
    case colType:
        // With a single parameter the listed notes belong to the same object and the type would
        // tell nothing; from two parameters on it tells them apart.
        return Overview || Parameters.Count() > 1;
    case colCategory:
        return m_categories;
    case colLink:
        return Overview;
    default:
        return true;
    }
}

void TFormStdNotizen::AddNotesOf(
    const TZubRecords &rows, const TNotizParameterList &parameters, int index)
{
    // The pointer is used without a test, so callers must have made sure that a database is open,
    // as Load does. The index records which parameter the rows were read for.
    TZubDbs *database = Database();
    for (int i = 0; i < rows.Count(); ++i)
        Notes.Add(NoteFromRecord(*database, *rows.GetRecord(i), parameters, index, m_categories));
}

void TFormStdNotizen::Load()
{
    const auto wait = SetScreenCursor(Qt::WaitCursor);
    // Must come before BuildColumns, or the link column of an earlier overview would stay visible.
    Overview = false;
    BuildColumns();
    Notes.Clear();
    // An earlier list may have been read only, so the flag and these buttons go back to the
    // editable state before the parameters are looked at.
    m_readOnly = false;
    btnShow->setVisible(false);
    btnDelete->setVisible(true);
    btnEdit->setVisible(true);
    TZubDbs *database = Database();
    if (database != nullptr) {
        TZubConfig *config = ConfigOrNull();
        const bool allLanguages = config != nullptr && ShowNotesInAllLanguages(*config);
        for (int i = 0; i < Parameters.Count(); ++i) {
            const TNotizParameter &parameter = Parameters.Items(i);
            // One such parameter makes the whole list read only, even if the others name single
            // objects.
            if (parameter.IsDocumentWithoutChapter()) {
                // every note of the document, whatever chapter: read only
                m_readOnly = true;
                btnNew->setVisible(false);
                btnDelete->setVisible(false);
                btnEdit->setVisible(false);
                btnShow->setVisible(true);
            }
            TZubRecords rows;
            ReadNotesOfParameter(*database, parameter, allLanguages, rows);
            AddNotesOf(rows, Parameters, i);
        }
    }
    RefreshList();
}

void TFormStdNotizen::LoadOverview()
{
    const auto wait = SetScreenCursor(Qt::WaitCursor);
    Overview = true;
    // There is no current object in the overview. NewClick checks for the empty list and does
    // nothing.
    Parameters.Clear();
    BuildColumns();
    Notes.Clear();
    TZubDbs *database = Database();
    if (database != nullptr) {
        TZubConfig *config = ConfigOrNull();
        const bool allLanguages = config != nullptr && ShowNotesInAllLanguages(*config);
        TZubRecords rows;
        // The language is left empty both when all languages are wanted and when there is no
        // configuration to name one.
        ReadAllNotes(*database,
            allLanguages || config == nullptr ? QString() : config->GetDataBaseSprache(), rows);
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            // Each note gets a parameter list of its own with one entry, built from its row, so
            // its parameter index is 0. In Load the notes are given the form's list instead.
            TNotizParameterList own;
            AddNotizParameter(own, row.ValueOrEmpty(u"N_TYP"_s), row.ValueOrEmpty(u"N_KVARI"_s),
                row.ValueOrEmpty(u"N_KVER"_s), row.ValueOrEmpty(u"N_SPRACH"_s),
                row.ValueOrEmpty(u"N_KLFDNR"_s), row.ValueOrEmpty(u"N_DVER"_s), false);
            Notes.Add(NoteFromRecord(*database, row, own, 0, m_categories));
        }
    }
    RefreshList();
}

// --- the grid -------------------------------------------------------------------------------

QString TFormStdNotizen::LinkCell(int index)
{
    const TNotiz &note = *Notes.Items(index);
    // The dots stand until TestNextLink has reached the note. The object text is looked up only
    // after that, which keeps filling a long overview quick.
    if (note.LinkState == nlsUntested)
        return TextCell(u"..."_s);
    TZubDbs *database = Database();
    TZubConfig *config = ConfigOrNull();
    const QString text = database != nullptr ? NoteObjectText(*database, note,
                             config != nullptr ? config->GetDataBaseSprache() : QString())
                                             : QString();
    // The href is the position in Notes: note 4 gets "4", which GridLinkClick turns back into a
    // number. When positions shift, the cells must be written again.
    if (note.LinkState == nlsFound)
        return u"<html><a href=\""_s + QString::number(index) + u"\">"_s + PictureHtml(u"ImgLink"_s)
            + u"</a> "_s + TextToHtml(text, false, false) + u"</html>"_s;
    return u"<html>"_s + PictureHtml(u"ImgBrokenLink"_s) + u' ' + TextToHtml(text, false, false)
        + u"</html>"_s;
}

// Writes both rows of one note. The grid must already have its rows, which RefreshList sees to.
void TFormStdNotizen::FillNoteRows(int index)
{
    const TNotiz &note = *Notes.Items(index);
    const int row = RowOfNote(index);
    SetCell(GridNotes, row, colIcon, PictureCell(u"ImgNotiz"_s));
    SetCell(GridNotes, row, colAttachments,
        PictureCell(note.HasAttachments() ? u"ImgNoteAnlagen"_s : QString()));
    SetCell(GridNotes, row, colReportBack,
        PictureCell(note.ReportState == nrsToReport ? u"ImgNoteSend"_s
                : note.ReportState == nrsReported   ? u"ImgNoteSended"_s
                                                    : QString()));
    SetCell(GridNotes, row, colType, PictureCell(TypePicture(note.CurrentParameter().Typ)));
    TZubConfig *config = ConfigOrNull();
    SetCell(GridNotes, row, colCategory,
        m_categories && config != nullptr
            ? TextCell(GetNoteCategoryTitle(*config, note.Category, InterfaceLanguage()))
            : QString());
    SetCell(GridNotes, row, colTitle, TextCell(note.Title));
    // Outside the overview the column is hidden, and the blank cell saves the database lookup in
    // LinkCell.
    SetCell(GridNotes, row, colLink, Overview ? LinkCell(index) : QString());
    // The whole second row is blanked first, then the text start goes below the title.
    for (int column = 0; column < ColumnCount; ++column)
        SetCell(GridNotes, row + 1, column, QString());
    const int textColumn = IsColumnShown(colTitle) ? colTitle : ColumnCount - 1;
    SetCell(GridNotes, row + 1, textColumn, TextCell(TextStart(note.Text)));
    // Heights depend on the contents, so they are fitted after the cells are filled.
    GridNotes->resizeRowToContents(row);
    GridNotes->resizeRowToContents(row + 1);
}

void TFormStdNotizen::RefreshList()
{
    // Read before clearContents, which removes the items that carry the selection.
    const int selected = SelectedNote();
    // Without the block, selection changes during the rebuild would call UpdateButtons on a
    // half-filled grid. That is why it is called by hand at the end.
    const QSignalBlocker block(GridNotes);
    GridNotes->clearContents();
    if (Notes.Count() == 0) {
        // An empty list still has one row for the message. SelectedNote returns -1 for it, because
        // it also checks the number of notes.
        GridNotes->setRowCount(1);
        for (int column = 0; column < ColumnCount; ++column)
            SetCell(GridNotes, 0, column, QString());
        SetCell(GridNotes, 0, ColumnCount - 1, TranslateW(u"!!Keine Notiz vorhanden"_s));
        // The message must stand in a visible column. Outside the overview the last one is hidden,
        // so the search goes left and the message is written there too.
        int last = ColumnCount - 1;
        while (last > 0 && GridNotes->isColumnHidden(last))
            --last;
        if (last != ColumnCount - 1)
            SetCell(GridNotes, 0, last, TranslateW(u"!!Keine Notiz vorhanden"_s));
    } else {
        // Three notes give six rows; the note with index 2 stands in rows 4 and 5.
        GridNotes->setRowCount(Notes.Count() * 2);
        for (int i = 0; i < Notes.Count(); ++i)
            FillNoteRows(i);
    }
    SelectNote(std::min(selected, Notes.Count() - 1));
    UpdateButtons();
    SizeColumns();
}

// Gives the last visible column the width the others leave, less 10 pixels, but at least 150. In a
// viewport of 560 with 200 taken it gets 350; with 450 taken it gets 150 instead of 100. Column 0
// keeps its width, the ones between are fitted to their contents.
void TFormStdNotizen::SizeColumns()
{
    int others = 0;
    int last = ColumnCount - 1;
    while (last > 0 && GridNotes->isColumnHidden(last))
        --last;
    for (int column = 0; column < last; ++column) {
        if (GridNotes->isColumnHidden(column))
            continue;
        if (column > 0)
            GridNotes->resizeColumnToContents(column);
        others += GridNotes->columnWidth(column);
    }
    GridNotes->setColumnWidth(last, std::max(150, GridNotes->viewport()->width() - others - 10));
}

void TFormStdNotizen::RefreshNote(int index)
{
    // A negative index, or no selected note, means everything: all links count as untested again
    // and the grid is rebuilt.
    if (index < 0 || SelectedNote() < 0) {
        for (int i = 0; i < Notes.Count(); ++i)
            Notes.Items(i)->LinkState = nlsUntested;
        RefreshList();
        return;
    }
    if (index >= Notes.Count())
        return;
    // The link state is dropped as well, so that in the overview the idle work tests this note
    // afresh.
    Notes.Items(index)->LinkState = nlsUntested;
    FillNoteRows(index);
}

int TFormStdNotizen::SelectedNote() const
{
    const QList<QTableWidgetItem *> items = GridNotes->selectedItems();
    // The current row stands in when nothing is selected.
    const int row = items.isEmpty() ? GridNotes->currentRow() : items.first()->row();
    if (row < 0 || Notes.Count() == 0)
        return -1;
    // Both rows of a pair lead to the same note: rows 4 and 5 give index 2.
    const int index = row / 2;
    return index < Notes.Count() ? index : -1;
}

void TFormStdNotizen::SelectNote(int index)
{
    if (index < 0 || index >= Notes.Count()) {
        GridNotes->clearSelection();
        return;
    }
    GridNotes->selectRow(RowOfNote(index));
}

void TFormStdNotizen::UpdateButtons()
{
    const bool selected = SelectedNote() >= 0;
    btnDelete->setEnabled(selected);
    btnEdit->setEnabled(selected);
    btnShow->setEnabled(selected);
}

void TFormStdNotizen::SetNewVisible(bool on)
{
    btnNew->setVisible(on);
}

// Inside another window there is nothing to close, so the button goes. A null parent brings the
// panel back into the form. The columns are sized again because the available width may differ.
void TFormStdNotizen::EmbedInto(QWidget *parent)
{
    btnClose->setVisible(parent == nullptr);
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
    SizeColumns();
}

// --- idle work ------------------------------------------------------------------------------

void TFormStdNotizen::DoIdle(bool &done)
{
    UpdateButtons();
    if (Overview && PanelMain->isVisible())
        done = !TestNextLink() && done;
}

// Tests the first untested link among the notes in view and returns whether it did so. Notes
// outside the view wait until the user scrolls to them.
bool TFormStdNotizen::TestNextLink()
{
    TZubDbs *database = Database();
    if (database == nullptr || Notes.Count() == 0)
        return false;
    // Grid rows become note indexes by halving: a top row of 7 is the text row of note 3. Without
    // a row at the top, -1 / 2 gives 0. No row at the lower edge means the list ends above it, so
    // the last note is the limit.
    const int top = std::max(0, GridNotes->rowAt(0) / 2);
    const int bottomRow = GridNotes->rowAt(GridNotes->viewport()->height() - 1);
    const int bottom = bottomRow < 0 ? Notes.Count() - 1 : bottomRow / 2;
    int found = -1;
    for (int i = top; i <= bottom && i < Notes.Count() && found < 0; ++i) {
        if (Notes.Items(i)->LinkState == nlsUntested)
            found = i;
    }
    if (found < 0)
        return false;
    bool ok = false;
    {
        const auto wait = SetScreenCursor(Qt::WaitCursor);
        try {
            // The flag true is for testing; GridLinkClick passes false to follow the link.
            ok = FollowNoteLink(*database, *Notes.Items(found), true);
        } catch (const QKException &) {
            ok = false; // a link that cannot be tested counts as broken
        }
    }
    TNotiz &tested = *Notes.Items(found);
    tested.LinkState = ok ? nlsFound : nlsMissing;
    SetCell(GridNotes, RowOfNote(found), colLink, LinkCell(found));
    // the other notes of the same material take the same answer
    for (int i = 0; i < Notes.Count(); ++i) {
        // Only notes still untested, of type M and with equal KVari and KVer are filled in, in
        // view or not. Twenty notes on one material thus cost one test.
        TNotiz &other = *Notes.Items(i);
        if (i == found || other.LinkState != nlsUntested || other.CurrentParameter().Typ != u"M"_s
            || tested.CurrentParameter().Typ != u"M"_s
            || other.CurrentParameter().KVari != tested.CurrentParameter().KVari
            || other.CurrentParameter().KVer != tested.CurrentParameter().KVer)
            continue;
        other.LinkState = tested.LinkState;
        SetCell(GridNotes, RowOfNote(i), colLink, LinkCell(i));
    }
    return true;
}

void TFormStdNotizen::HideIfInactive()
{
    // A hidden form needs no idle work; showEvent starts the timer again.
    if (!isVisible()) {
        m_timer->stop();
        return;
    }
    // No active window means that another application is in front, and then the list stays. It
    // hides only when a different window of this application has become active.
    if (!m_active && QApplication::activeWindow() != nullptr)
        hide();
}

// --- commands -------------------------------------------------------------------------------

bool TFormStdNotizen::RunEditor(const TNotiz &note, bool isNew, bool readOnly, TNotiz &result)
{
    TFormNotizenClientForm editor(this);
    editor.LoadNote(note);
    editor.SetReadOnly(readOnly);
    Q_UNUSED(isNew);
    // The result is filled only on acceptance, so after a cancel the caller's note and result are
    // as before.
    if (editor.ShowModal() != QDialog::Accepted)
        return false;
    result.Assign(editor.Note);
    return true;
}

// Stores the note and tells the other windows. oldKey is null for a new note; skip is the index of
// the edited note, whose own number must not count as taken, or -1 for none. False means that the
// note was not saved and the caller must leave the list as it is.
bool TFormStdNotizen::SaveAndReport(TNotiz &note, const TZubNoteKey *oldKey, int skip)
{
    TZubDbs *database = Database();
    if (database == nullptr)
        return false;
    QStringList errors;
    try {
        SaveNote(*database, note, oldKey, Notes.LfdNrs(skip), m_categories, errors);
    } catch (const QKException &e) {
        ShowException(e);
        return false;
    }
    // These errors concern the attachments, not the note itself, so the function still returns
    // true and the caller takes the note over.
    if (!errors.isEmpty()) {
        bool details = false;
        MessageBoxWithCheck(
            TranslateW(u"!!Beim Speichern des Notizanhangs ist ein Fehler aufgetreten!"_s), mtError,
            { mbOK }, TranslateW(u"!!Details anzeigen"_s), details);
        if (details) {
            TFormQKErrorDetails window(this);
            window.SetCaption(TranslateW(u"!!Fehlerdetails"_s));
            window.SetLines(errors);
            window.ShowModal();
        }
    }
    NotesEvents().PostNotesChanged();
    return true;
}

void TFormStdNotizen::NewClick()
{
    // The visible button doubles as permission. The object list may be empty, as in the overview,
    // and a note without an object cannot be created.
    if (!btnNew->isVisible() || Database() == nullptr || Parameters.Count() == 0)
        return;
    auto note = std::make_unique<TNotiz>();
    note->Title = TranslateW(u"!!Geben Sie hier den Titel der Notiz ein"_s);
    note->Text = TranslateW(u"!!Geben Sie hier Ihren Text ein"_s);
    if (TZubConfig *config = ConfigOrNull())
        note->Category = GetNoteCategoryKey(*config, 0);
    AssignNotizParameters(note->Parameters, Parameters);
    // The note gets a copy of the whole parameter list but belongs to its first entry.
    note->ParameterIndex = 0;
    note->LfdNr = NextNoteLfdNr(Notes.LfdNrs());
    note->AttachmentZip = NewNoteAttachmentZip();
    TNotiz edited;
    // The save runs only after the editor was accepted. The attachment archive already has its
    // name by then, so both a cancel and a failed save must clear it away.
    if (!RunEditor(*note, true, false, edited) || !SaveAndReport(edited, nullptr, -1)) {
        note->DeleteAttachmentZip();
        return;
    }
    note->Assign(edited);
    Notes.Add(std::move(note));
    RefreshList();
    SelectNote(Notes.Count() - 1);
}

void TFormStdNotizen::EditClick()
{
    const int index = SelectedNote();
    if (index < 0)
        return;
    TNotiz &note = *Notes.Items(index);
    TNotiz edited;
    // In a read-only list the editor serves as a viewer, and its result is dropped even when it
    // was accepted.
    if (!RunEditor(note, false, m_readOnly, edited) || m_readOnly)
        return;
    // Taken before Assign overwrites the note, so that the save knows under which key the note was
    // stored.
    const TZubNoteKey oldKey = note.Key();
    if (!SaveAndReport(edited, &oldKey, index))
        return;
    note.Assign(edited);
    FillNoteRows(index);
    SelectNote(index);
    SizeColumns();
}

void TFormStdNotizen::ShowClick()
{
    const int index = SelectedNote();
    if (index < 0)
        return;
    TNotiz ignored;
    // The result goes into a throwaway note, so viewing cannot change the list.
    RunEditor(*Notes.Items(index), false, true, ignored);
}

void TFormStdNotizen::DeleteClick()
{
    const int index = SelectedNote();
    TZubDbs *database = Database();
    if (index < 0 || database == nullptr || m_readOnly)
        return;
    try {
        // The database comes first: if the deletion fails, the list still shows the note.
        DeleteNoteRow(*database, *Notes.Items(index));
    } catch (const QKException &e) {
        ShowException(e);
        return;
    }
    NotesEvents().PostNotesChanged();
    Notes.Delete(index);
    // The note that moves up is selected, or the new last one: after deleting index 4 of five
    // notes, index 3. RefreshNote(-1) then rebuilds the grid, which also renews the indexes in the
    // links.
    SelectNote(std::min(index, Notes.Count() - 1));
    RefreshNote(-1);
}

void TFormStdNotizen::CloseClick()
{
    close();
}

// A double click with no note selected starts a new one where that is allowed. Otherwise the
// visible button decides between editing and viewing.
void TFormStdNotizen::GridDblClick()
{
    if (SelectedNote() < 0) {
        if (btnNew->isVisible())
            NewClick();
        return;
    }
    if (btnEdit->isVisible())
        EditClick();
    else
        ShowClick();
}

void TFormStdNotizen::GridLinkClick(const QString &href)
{
    bool ok = false;
    const int index = href.toInt(&ok);
    TZubDbs *database = Database();
    // The href is text from a cell, so it must be a number and lie within the present list before
    // it is used as an index.
    if (!ok || index < 0 || index >= Notes.Count() || database == nullptr)
        return;
    const auto wait = SetScreenCursor(Qt::WaitCursor);
    try {
        FollowNoteLink(*database, *Notes.Items(index), false);
    } catch (const QKException &e) {
        ShowException(e);
    }
}

bool TFormStdNotizen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridNotes && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The keys close the list only while the close button is visible. Embedded in another
        // window, it is hidden and the key takes its normal way.
        if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            && btnClose->isVisible()) {
            btnClose->click();
            return true;
        }
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormStdNotizen::SetActive(bool active)
{
    TZubForm::SetActive(active);
    // HideIfInactive reads this flag on the next timer tick.
    m_active = active;
}

void TFormStdNotizen::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    m_timer->start();
}

void TFormStdNotizen::closeEvent(QCloseEvent *event)
{
    // Closing drops the loaded notes, so the form needs SetParameters or LoadOverview before it is
    // used again.
    Notes.Clear();
    TZubForm::closeEvent(event);
}

// --- the overview ---------------------------------------------------------------------------

void OpenNotesOverview(QWidget *mainWindow)
{
    auto *form = new TFormStdNotizen(mainWindow);
    form->setAttribute(Qt::WA_DeleteOnClose);
    SetCaptionTranslated(form, u"!!Übersicht der Notizen"_s);
    // The overview has no current object that a new note could belong to. The list is loaded
    // before the modal call, so the window opens filled, with links still untested.
    form->SetNewVisible(false);
    form->LoadOverview();
    form->ShowModal();
}
