/*
 * Edits or shows one note in a dialog. LoadNote copies the note into Note, unpacks its attachment
 * archive into a working folder and fills the widgets; Save reads the widgets back into Note,
 * packs the working files into the archive again and accepts the dialog only if that worked. In
 * between, Note, the Attachments list and the working folder have to stay in step. Edits by the
 * user pass through ResetReported, so a note already reported back loses that state, while the
 * Updating flag keeps changes made by the code itself out of this path. Without a configuration or
 * a database the form still opens, with default texts and without a length limit.
 */
#include "relatedinfo/widgets/zub_notiz_editor.h"

#include "relatedinfo/zub_note_categories.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_open_document.h"
#include "model/zub_multi_sprache.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_file_icons.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

constexpr int EditHelpContext = 5033;
constexpr int ReportBackHelpContext = 5034;
// Both the width of a grid column and the divisor that turns the grid's width into a number of
// columns, see FileColumns.
constexpr int FileColumnWidth = 150;

// The multilingual text of a configuration value in the interface language,
// then translated.
QString ConfiguredText(
    TZubConfig *config, const QString &key, const QString &source, const QString &language)
{
    // Without a configuration the built-in source text is translated directly.
    if (config == nullptr)
        return TranslateW(source);
    TZubMultiSprache text;
    config->ReadMultiSprache(key, text, source);
    QString value = text.GetText(language);
    // A configured text that has nothing for this language falls back to the source text.
    if (value.isEmpty())
        value = source;
    return TranslateW(value);
}

} // namespace

// Stands outside the unnamed namespace, so other units can link to it and build matching buttons.
// The caption is passed untranslated, the parent owns the button, and an empty picture name leaves
// it without an icon.
QToolButton *NewNoteToolButton(
    QWidget *parent, const QString &name, const QString &caption, const QString &picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(TranslateW(caption));
    if (!picture.isEmpty())
        button->setIcon(GetNamedIcon(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// Builds and connects the widgets only; nothing is known about a note yet, and LoadNote brings the
// contents. The child widgets belong to their Qt parents, so the destructor has just the files on
// disk to deal with.
TFormNotizenClientForm::TFormNotizenClientForm(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"TFormNotizenClientForm"_s);
    SetCaption(TranslateW(u"!!Notiz bearbeiten"_s));
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    btnSave = NewNoteToolButton(this, u"btnSave"_s, u"!!&Speichern"_s, u"ImgSave"_s);
    btnCancel = NewNoteToolButton(this, u"btnCancel"_s, u"!!&Verwerfen"_s, u"ImgCancel"_s);
    btnClose = NewNoteToolButton(this, u"btnClose"_s, u"!!Schließen"_s, u"ImgCloseBtn"_s);
    tools->addWidget(btnSave);
    tools->addWidget(btnCancel);
    tools->addWidget(btnClose);
    tools->addStretch();
    layout->addLayout(tools);
    connect(btnSave, &QToolButton::clicked, this, &TFormNotizenClientForm::Save);
    connect(btnCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);

    // the fields start after the widest label
    auto *fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    // Appends each label to m_labels, which has two uses: directly after a call m_labels.back() is
    // the new label, and eventFilter searches the list for the label that belongs to a row.
    const auto label = [this](const QString &text) {
        auto *l = new QLabel(TranslateW(text), this);
        m_labels.append(l);
        return l;
    };
    // One container per row, so that a single setVisible hides all its controls. The layout has to
    // stay a QHBoxLayout, because the static_casts further down rely on it.
    const auto line = [this](const QString &name) {
        auto *w = new QWidget(this);
        w->setObjectName(name);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        return w;
    };
    int row = 0;

    LineCategory = line(u"LineCategory"_s);
    ComboCategory = new QComboBox(LineCategory);
    ComboCategory->setObjectName(u"ComboCategory"_s);
    LineCategory->layout()->addWidget(ComboCategory);
    QLabel *categoryLabel = label(u"!!Kategorie:"_s);
    fields->addWidget(categoryLabel, row, 0);
    fields->addWidget(LineCategory, row++, 1);
    // The buddy is the row container, not the combo box: eventFilter finds the label by comparing
    // its buddy with the widget that was shown or hidden.
    categoryLabel->setBuddy(LineCategory);

    EditTitle = new QLineEdit(this);
    EditTitle->setObjectName(u"EditTitle"_s);
    fields->addWidget(label(u"!!Titel:"_s), row, 0);
    fields->addWidget(EditTitle, row++, 1);

    LineReportBack = line(u"LineReportBack"_s);
    CheckReportBack = new QCheckBox(LineReportBack);
    CheckReportBack->setObjectName(u"CheckReportBack"_s);
    LineReportBack->layout()->addWidget(CheckReportBack);
    label(u"!!Rückmeldung:"_s)->setBuddy(LineReportBack);
    fields->addWidget(m_labels.back(), row, 0);
    fields->addWidget(LineReportBack, row++, 1);

    LineType = line(u"LineType"_s);
    rbPartsList = Translated(new QRadioButton(LineType), u"!!Stücklistenposition"_s);
    rbPartsList->setObjectName(u"rbPartsList"_s);
    rbDrawing = Translated(new QRadioButton(LineType), u"!!Zeichnung"_s);
    rbDrawing->setObjectName(u"rbDrawing"_s);
    rbDocument = Translated(new QRadioButton(LineType), u"!!Dokument"_s);
    rbDocument->setObjectName(u"rbDocument"_s);
    rbMaterial = Translated(new QRadioButton(LineType), u"!!Material"_s);
    rbMaterial->setObjectName(u"rbMaterial"_s);
    for (QRadioButton *button : { rbPartsList, rbDrawing, rbDocument, rbMaterial }) {
        LineType->layout()->addWidget(button);
        // clicked is not emitted by setChecked, so UpdateTypeButtons can set the buttons without
        // the note losing its reported state.
        connect(button, &QRadioButton::clicked, this, [this] {
            if (!Updating)
                ResetReported();
        });
    }
    static_cast<QHBoxLayout *>(LineType->layout())->addStretch();
    label(u"!!Typ:"_s)->setBuddy(LineType);
    fields->addWidget(m_labels.back(), row, 0);
    fields->addWidget(LineType, row++, 1);

    LineAttachments = line(u"LineAttachments"_s);
    GridFiles = new QTableWidget(0, 1, LineAttachments);
    GridFiles->setObjectName(u"GridFiles"_s);
    GridFiles->horizontalHeader()->hide();
    GridFiles->verticalHeader()->hide();
    GridFiles->horizontalHeader()->setDefaultSectionSize(FileColumnWidth);
    GridFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    GridFiles->setShowGrid(false);
    GridFiles->setIconSize(QSize(16, 16));
    GridFiles->setMinimumHeight(60);
    GridFiles->setMaximumHeight(90);
    GridFiles->installEventFilter(this);
    LineAttachments->layout()->addWidget(GridFiles);
    auto *fileButtons = new QVBoxLayout;
    btnAddFile = new QToolButton(LineAttachments);
    btnAddFile->setObjectName(u"btnAddFile"_s);
    btnAddFile->setText(u"+"_s);
    SetPropertiesTranslated(btnAddFile, { u"toolTip"_s }, { u"!!Anlage hinzufügen"_s });
    btnDeleteFile = new QToolButton(LineAttachments);
    btnDeleteFile->setObjectName(u"btnDeleteFile"_s);
    btnDeleteFile->setText(u"-"_s);
    SetPropertiesTranslated(btnDeleteFile, { u"toolTip"_s }, { u"!!Anlage löschen"_s });
    btnDeleteFile->setEnabled(false);
    fileButtons->addWidget(btnAddFile);
    fileButtons->addWidget(btnDeleteFile);
    fileButtons->addStretch();
    static_cast<QHBoxLayout *>(LineAttachments->layout())->addLayout(fileButtons);
    label(u"!!Anlagen:"_s)->setBuddy(LineAttachments);
    fields->addWidget(m_labels.back(), row, 0, Qt::AlignTop);
    fields->addWidget(LineAttachments, row++, 1);
    connect(btnAddFile, &QToolButton::clicked, this, &TFormNotizenClientForm::AddFileClick);
    connect(
        btnDeleteFile, &QToolButton::clicked, this, &TFormNotizenClientForm::DeleteSelectedFile);
    // A click on an empty cell behind the last file moves the selection to the last file. With 4
    // files in 3 columns, cell (1, 2) is index 5, so file 3 in cell (1, 0) is selected; the signal
    // then comes again with a valid cell and takes the lower branch. With no files at all, the
    // empty cell is accepted and the delete button goes off.
    connect(GridFiles, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (FileIndexAt(r, c) < 0 && !Attachments.isEmpty()) {
            SelectFile(int(Attachments.size()) - 1);
            return;
        }
        SelectedRow = r;
        SelectedCol = c;
        btnDeleteFile->setEnabled(!ReadOnly && FileIndexAt(r, c) >= 0);
    });
    // An empty cell gives -1, which OpenFile ignores.
    connect(GridFiles, &QTableWidget::cellDoubleClicked, this,
        [this](int r, int c) { OpenFile(FileIndexAt(r, c)); });
    layout->addLayout(fields);

    MemoText = new QPlainTextEdit(this);
    MemoText->setObjectName(u"MemoText"_s);
    MemoText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(MemoText, 1);
    LabelCounter = new QLabel(this);
    LabelCounter->setObjectName(u"LabelCounter"_s);
    layout->addWidget(LabelCounter);

    connect(EditTitle, &QLineEdit::textChanged, this, [this] {
        if (!Updating)
            ResetReported();
    });
    connect(MemoText, &QPlainTextEdit::textChanged, this, [this] {
        if (Updating)
            return;
        // The surplus is cut from the end of the text: with a limit of 100, adding 30 characters
        // to a text of 90 keeps the first 100. The signals are blocked meanwhile, otherwise
        // setPlainText would enter this handler again.
        if (MaxTextLength > 0 && MemoText->toPlainText().size() > MaxTextLength) {
            // the edit takes no more than the field holds
            const QSignalBlocker block(MemoText);
            MemoText->setPlainText(MemoText->toPlainText().left(MaxTextLength));
            // setPlainText leaves the cursor at the start, so it is put back behind the text for
            // further typing.
            MemoText->moveCursor(QTextCursor::End);
        }
        ResetReported();
        UpdateCounter();
    });
    connect(CheckReportBack, &QCheckBox::clicked, this, [this](bool checked) {
        if (Updating)
            return;
        // The box is ticked both for a note to be reported and for one already reported. Clicking
        // it on a reported note therefore first clears the state to nrsNone; a second click marks
        // the note to be reported again.
        Note.ReportState = checked ? nrsToReport : nrsNone;
        UpdateReportBack();
    });
    // closing the drop-down list counts as a change, even without a new choice
    connect(ComboCategory, QOverload<int>::of(&QComboBox::activated), this, [this] {
        if (!Updating)
            ResetReported();
    });

    // a line's label shows and hides with it
    for (QWidget *lineWidget : { LineCategory, LineReportBack, LineType, LineAttachments })
        lineWidget->installEventFilter(this);

    resize(520, 420);
    InitForm();
}

// The working folder goes with the form, whether it was accepted or rejected. The packed archive
// is not touched here.
TFormNotizenClientForm::~TFormNotizenClientForm()
{
    RemoveExtracted();
}

// Turns the exception into a null pointer, so callers test the result for null and carry on with
// defaults.
TZubConfig *TFormNotizenClientForm::ConfigOrNull()
{
    try {
        return GetConfig();
    } catch (const QKException &) {
        return nullptr; // no configuration: the defaults
    }
}

TZubDbsBase *TFormNotizenClientForm::DatabaseOrNull()
{
    try {
        return GetDbs();
    } catch (const QKException &) {
        return nullptr; // no database: no field limits
    }
}

QString TFormNotizenClientForm::InterfaceLanguage()
{
    TZubConfig *config = ConfigOrNull();
    return config != nullptr ? config->GetViewerLanguage() : QString();
}

// Reads TableName, TextField and AttachmentsVisible, so a caller that changes them has to do so
// first. The length limit must be known before ShowNote, which cuts the text to it, and the help
// context is set before it because ShowNote may replace it with the report-back one.
void TFormNotizenClientForm::LoadNote(const TNotiz &note)
{
    // Zero means no limit: it turns off both the cutting while typing and the counter. It stays
    // zero unless a connected database describes the field with type 0.
    MaxTextLength = 0;
    if (TZubDbsBase *database = DatabaseOrNull(); database != nullptr && database->IsConnected()) {
        quint8 type = 0;
        int size = 0;
        bool caseInsensitive = false;
        if (database->GetFieldInfo(TableName, TextField, type, size, caseInsensitive, true)
            && type == 0)
            MaxTextLength = size;
    }
    TZubConfig *config = ConfigOrNull();
    LineCategory->setVisible(config != nullptr && NoteCategoriesEnabled(*config));
    if (config == nullptr || !config->IsAuthoringMode())
        SetHelpContext(EditHelpContext);
    // From here on the form works on its own Note; the caller's note is passed as const and stays
    // as it was.
    Note.Assign(note);
    OpenAttachments(note.AttachmentZip);
    ShowNote();
}

// Hiding the buttons is not enough, since the Enter and Delete keys reach their actions without
// them; Save and DeleteSelectedFile therefore test ReadOnly themselves. Opening an attachment
// stays possible.
void TFormNotizenClientForm::SetReadOnly(bool on)
{
    ReadOnly = on;
    btnSave->setVisible(!on);
    btnCancel->setVisible(!on);
    btnClose->setVisible(on);
    EditTitle->setReadOnly(on);
    MemoText->setReadOnly(on);
    ComboCategory->setEnabled(!on);
    CheckReportBack->setEnabled(!on);
    for (QRadioButton *button : { rbPartsList, rbDrawing, rbDocument, rbMaterial })
        button->setEnabled(!on);
    btnAddFile->setVisible(!on);
    btnDeleteFile->setVisible(!on);
    SetCaption(TranslateW(on ? u"!!Notiz"_s : u"!!Notiz bearbeiten"_s));
    UpdateCounter();
}

void TFormNotizenClientForm::ShowNote()
{
    // The former value is kept and restored instead of setting false, so that a nested call such
    // as UpdateTypeButtons does not end the guard too early.
    const bool updating = Updating;
    Updating = true;
    LineAttachments->setVisible(AttachmentsVisible);
    UpdateTypeButtons();
    EditTitle->setText(Note.Title);
    MemoText->setPlainText(Note.Text);
    // Only the display is cut; Note.Text keeps its full length until SaveToNote reads the edit
    // back.
    if (MaxTextLength > 0)
        MemoText->setPlainText(Note.Text.left(MaxTextLength));
    ComboCategory->clear();
    if (TZubConfig *config = ConfigOrNull()) {
        QStringList titles;
        GetNoteCategoryTitles(titles, *config, InterfaceLanguage());
        ComboCategory->addItems(titles);
        // The list position is the only link between title and key: here the key becomes an index,
        // in SaveToNote the index becomes a key. The titles must stay in the order of the
        // configured categories, so the box must not be sorted.
        ComboCategory->setCurrentIndex(IndexOfNoteCategory(*config, Note.Category));
    }
    Updating = updating;
    UpdateReportBack();
    // isVisibleTo also answers before the dialog is on screen, when isVisible would still be false
    // for each child.
    if (LineReportBack->isVisibleTo(this))
        SetHelpContext(ReportBackHelpContext);
    UpdateCounter();
}

// Note is already changed when packing the attachments fails; the false result then keeps the
// dialog open in Save.
bool TFormNotizenClientForm::SaveToNote()
{
    Note.Title = EditTitle->text();
    Note.Text = MemoText->toPlainText();
    // Without a configuration the box is empty, and the note keeps the category it came with.
    if (TZubConfig *config = ConfigOrNull())
        Note.Category = GetNoteCategoryKey(*config, ComboCategory->currentIndex());
    // the last parameter of the chosen kind that can take notes
    QString kind;
    if (rbPartsList->isChecked())
        kind = u"S"_s;
    else if (rbDrawing->isChecked())
        kind = u"B"_s;
    else if (rbDocument->isChecked())
        kind = u"K"_s;
    else if (rbMaterial->isChecked())
        kind = u"M"_s;
    // If no parameter matches, the first one is taken. Example: with the kinds S, B, S and the
    // parts-list button checked, index 2 is chosen if its target is writable; if both S entries
    // have read-only targets, the result is 0.
    int chosen = 0;
    for (int i = 0; i < Note.Parameters.Count(); ++i) {
        const TNotizParameter &parameter = Note.Parameters.Items(i);
        if (parameter.Typ == kind && !parameter.ReadOnlyTarget)
            chosen = i;
    }
    // The language is read before ParameterIndex changes, while the current parameter is still the
    // old object. A note without parameters keeps its index.
    if (Note.Parameters.Count() > 0) {
        // the row's language goes with the note to its new object
        const QString language = Note.CurrentParameter().Sprach;
        Note.ParameterIndex = chosen;
        Note.Parameters.Items(chosen).Sprach = language;
    }
    return PackAttachments();
}

// --- the counter, kinds and report-back -----------------------------------------------------

void TFormNotizenClientForm::UpdateCounter()
{
    // The counter has a meaning only where typing is possible and a limit is known.
    LabelCounter->setVisible(!ReadOnly && MaxTextLength > 0);
    if (MaxTextLength <= 0)
        return;
    // With a limit of 100, a text of 90 shows 10 characters left, and from 100 on the message that
    // the limit is reached. The number is put in after translating, so a translation has to keep
    // the %d.
    const int length = int(MemoText->toPlainText().size());
    if (length >= MaxTextLength)
        LabelCounter->setText(TranslateW(u"!!Die maximale Zeichenzahl von %d ist erreicht! Es "
                                         u"können keine weiteren Zeichen eingegeben werden."_s)
                                  .replace(u"%d"_s, QString::number(MaxTextLength)));
    else
        LabelCounter->setText(TranslateW(u"!!Sie können noch %d Zeichen eingeben."_s)
                                  .replace(u"%d"_s, QString::number(MaxTextLength - length)));
}

// The same letters are assigned to the buttons in SaveToNote; a new kind has to be added there,
// here and in the list in UpdateTypeButtons. An unknown letter gives null.
QRadioButton *TFormNotizenClientForm::TypeButton(const QString &typ) const
{
    if (typ == u"S"_s)
        return rbPartsList;
    if (typ == u"B"_s)
        return rbDrawing;
    if (typ == u"K"_s)
        return rbDocument;
    if (typ == u"M"_s)
        return rbMaterial;
    return nullptr;
}

// Offers a button for each kind that occurs among the parameters, however often. For the kinds S,
// S, M with M current, two buttons show and the material button is checked.
void TFormNotizenClientForm::UpdateTypeButtons()
{
    const bool updating = Updating;
    Updating = true;
    const QString current = Note.Parameters.Count() > 0 ? Note.CurrentParameter().Typ : QString();
    for (const QString &typ : { u"S"_s, u"B"_s, u"K"_s, u"M"_s }) {
        bool visible = false;
        for (int i = 0; i < Note.Parameters.Count(); ++i)
            visible = visible || Note.Parameters.Items(i).Typ == typ;
        QRadioButton *button = TypeButton(typ);
        button->setVisible(visible);
        button->setChecked(visible && typ == current);
    }
    // With a single parameter there is nothing to choose, so the whole row is hidden, and its
    // label with it through eventFilter.
    LineType->setVisible(Note.Parameters.Count() > 1);
    Updating = updating;
}

void TFormNotizenClientForm::UpdateReportBack()
{
    const bool updating = Updating;
    Updating = true;
    bool shown = false;
    // Report-back is offered for the table NOTIZ alone, and there only if the check with the main
    // form's plugin manager allows it. A main form that is missing or of another type counts as
    // having no plugin manager.
    if (TableName == u"NOTIZ"_s) {
        auto *main = qobject_cast<TZubForm *>(GetMainForm());
        shown
            = IsNoteReportBackEnabled(main != nullptr ? main->GetApiPluginManagerOrNil() : nullptr);
    }
    LineReportBack->setVisible(shown);
    TZubConfig *config = ConfigOrNull();
    const QString language = InterfaceLanguage();
    const QString sendText = ConfiguredText(config, u"Plugin\\RNotizen\\SendText"_s,
        u"!!Diese Notiz soll zurückgemeldet werden"_s, language);
    const QString sentText = ConfiguredText(
        config, u"Plugin\\RNotizen\\SendedText"_s, u"!!Die Notiz wurde zurückgemeldet"_s, language);
    // Waiting and reported notes both show a tick; only the text beside it tells them apart.
    CheckReportBack->setChecked(Note.ReportState != nrsNone);
    CheckReportBack->setText(Note.ReportState == nrsReported ? sentText : sendText);
    Updating = updating;
}

// A changed note no longer matches what was reported, so nrsReported falls back to nrsNone. A note
// still waiting in nrsToReport keeps its mark.
void TFormNotizenClientForm::ResetReported()
{
    if (Note.ReportState != nrsReported)
        return;
    Note.ReportState = nrsNone;
    UpdateReportBack();
}

// --- attachments ----------------------------------------------------------------------------

void TFormNotizenClientForm::RemoveExtracted()
{
    // The test for an empty name is vital: a QDir with an empty path stands for the current
    // directory, which would then be deleted with its contents.
    if (!UnzipFolder.isEmpty())
        QDir(UnzipFolder).removeRecursively();
    Attachments.clear();
}

void TFormNotizenClientForm::OpenAttachments(const QString &zip)
{
    // Has to come before UnzipFolder is set anew, since it deletes the folder of the note loaded
    // before.
    RemoveExtracted();
    AttachmentZip = zip;
    const QFileInfo info(zip);
    // The folder lies beside the archive: /tmp/n1.zip is unpacked into /tmp/n1unzip. Without an
    // archive path there is no folder, and AddFiles then takes nothing.
    UnzipFolder = zip.isEmpty() ? QString()
                                : info.absolutePath() + u'/' + info.completeBaseName() + u"unzip"_s;
    if (!UnzipFolder.isEmpty()) {
        QDir().mkpath(UnzipFolder);
        // Access is narrowed to the owner before any file arrives in the folder.
        QFile::setPermissions(
            UnzipFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // An archive that does not exist is no error: the list stays empty, but the folder is
        // there to receive added files.
        if (QFile::exists(zip)) {
            try {
                UnzipArchive(zip, UnzipFolder);
            } catch (const QKException &e) {
                ShowException(e);
            }
            QDirIterator it(UnzipFolder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                Attachments.append(it.next());
            // Only the unpacked files are sorted; files added later go to the end, where AddFiles
            // selects them.
            Attachments.sort(Qt::CaseInsensitive);
        }
    }
    FillFileGrid();
}

// At least one column, because FillFileGrid and SelectFile divide by the result. A width of 460
// gives 3 columns, a width of 140 gives 1.
int TFormNotizenClientForm::FileColumns() const
{
    return std::max(1, GridFiles->viewport()->width() / FileColumnWidth);
}

// The files fill the grid row by row. With 4 files in 3 columns, cell (1, 0) is file 3, while (1,
// 1) would be 4 and gives -1.
int TFormNotizenClientForm::FileIndexAt(int row, int column) const
{
    if (row < 0 || column < 0)
        return -1;
    const int index = row * FileColumns() + column;
    return index < Attachments.size() ? index : -1;
}

void TFormNotizenClientForm::FillFileGrid()
{
    // Clearing and selecting would otherwise run the currentCellChanged handler on a half-filled
    // grid. With the signals blocked, the delete button has to be set by hand at the end.
    const QSignalBlocker block(GridFiles);
    const int columns = FileColumns();
    GridFiles->clear();
    GridFiles->setColumnCount(columns);
    // Rounds up: 4 files in 3 columns give (4 + 2) / 3 = 2 rows, no files give 2 / 3 = 0.
    GridFiles->setRowCount((int(Attachments.size()) + columns - 1) / columns);
    for (int i = 0; i < Attachments.size(); ++i) {
        auto *item = new QTableWidgetItem(
            GetFileIcon(Attachments.at(i), false, false), QFileInfo(Attachments.at(i)).fileName());
        item->setToolTip(QFileInfo(Attachments.at(i)).fileName());
        GridFiles->setItem(i / columns, i % columns, item);
    }
    // The selected cell is kept if it still holds a file, otherwise the selection is dropped.
    // AddFiles and DeleteSelectedFile pick the file they want afterwards with SelectFile.
    const int index = FileIndexAt(SelectedRow, SelectedCol);
    if (index >= 0)
        GridFiles->setCurrentCell(SelectedRow, SelectedCol);
    else {
        SelectedRow = -1;
        SelectedCol = -1;
    }
    btnDeleteFile->setEnabled(!ReadOnly && index >= 0);
}

// An index outside the list is ignored, so callers may pass size - 1 for an empty list. The fields
// and the button are set here as well as in the signal handler, because setCurrentCell sends no
// signal when the cell is already the current one.
void TFormNotizenClientForm::SelectFile(int index)
{
    if (index < 0 || index >= Attachments.size())
        return;
    const int columns = FileColumns();
    SelectedRow = index / columns;
    SelectedCol = index % columns;
    GridFiles->setCurrentCell(SelectedRow, SelectedCol);
    btnDeleteFile->setEnabled(!ReadOnly);
}

void TFormNotizenClientForm::AddFileClick()
{
    QString filter = ExtraFilter;
    for (const QString &part : { TranslateW(u"!!Dateien (*.tif, *.tiff, *.bmp, *.jpg, *.jpeg, "
                                            u"*.png)|*.tif;*.tiff;*.bmp;*.jpg;*.jpeg;*.png"_s),
             TranslateW(u"!!Alle Dateien(*.*)|*.*"_s) }) {
        // A filter that ExtraFilter already contains is not offered twice; the entries of
        // ExtraFilter stay in front.
        if (!filter.contains(part))
            filter = filter.isEmpty() ? part : filter + u'|' + part;
    }
    QStringList files;
    if (OpenFilesDialog(this, u"xxx"_s, filter, files, u"Titel"_s, DialogFolder))
        AddFiles(files);
}

void TFormNotizenClientForm::AddFiles(const QStringList &files)
{
    if (UnzipFolder.isEmpty())
        return;
    QStringList refused;
    bool added = false;
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        bool taken = false;
        // Names are compared without regard to case, so Plan.png and plan.PNG cannot both be
        // attached. As Attachments grows within the loop, this also catches two files of the same
        // name in one selection.
        for (const QString &attached : std::as_const(Attachments))
            taken = taken || QFileInfo(attached).fileName().compare(name, Qt::CaseInsensitive) == 0;
        if (taken) {
            refused.append(name);
            continue;
        }
        const QString target = UnzipFolder + u'/' + name;
        // QFile::copy does not overwrite, so a leftover of this name that is not in the list has
        // to go first.
        QFile::remove(target);
        if (!QFile::copy(file, target)) {
            refused.append(name);
            continue;
        }
        Attachments.append(target);
        added = true;
    }
    if (added) {
        ResetReported();
        FillFileGrid();
        SelectFile(int(Attachments.size()) - 1);
    }
    if (!refused.isEmpty())
        MessageBoxList(TranslateW(u"!!Dateien mit gleichen Dateinamen können nicht zur gleichen "
                                  u"Notiz hinzugefügt werden"_s),
            refused, mtError, mbOK, { mbOK });
}

void TFormNotizenClientForm::DeleteSelectedFile()
{
    if (ReadOnly)
        return;
    const int index = FileIndexAt(SelectedRow, SelectedCol);
    if (index < 0)
        return;
    // Deletes the working copy only; the archive changes when the note is saved.
    QFile::remove(Attachments.at(index));
    Attachments.removeAt(index);
    ResetReported();
    FillFileGrid();
    // The file that moved up is selected, or the new last one: deleting index 2 of 3 files selects
    // min(2, 1) = 1. After the last remaining file the result is -1, which SelectFile ignores, and
    // FillFileGrid has already cleared the selection.
    SelectFile(std::min(index, int(Attachments.size()) - 1));
}

void TFormNotizenClientForm::OpenFile(int index)
{
    if (index < 0 || index >= Attachments.size())
        return;
    const QString file = Attachments.at(index);
    // Opens the working copy itself. Only if that fails is the user offered to save the file
    // elsewhere.
    if (OpenDocument(file))
        return;
    QString target = QFileInfo(file).fileName();
    if (SaveFileDialog(this, QFileInfo(file).suffix(), TranslateW(u"!!Alle Dateien(*.*)|*.*"_s), 1,
            QString(), QString(), target, ofOverwritePrompt)) {
        // The dialog was opened with the overwrite prompt, and QFile::copy would fail on an
        // existing target.
        QFile::remove(target);
        if (!QFile::copy(file, target))
            ShowError(
                TranslateW(u"!!Die Datei konnte nicht gespeichert werden."_s) + u' ' + target);
    }
}

bool TFormNotizenClientForm::PackAttachments()
{
    // Without an archive path there is nothing to pack, which counts as success.
    if (AttachmentZip.isEmpty())
        return true;
    // Removed before the list is tested, so a note whose attachments were all deleted ends up
    // without an archive.
    QFile::remove(AttachmentZip);
    if (Attachments.isEmpty())
        return true;
    try {
        ZipFiles(Attachments, UnzipFolder, AttachmentZip);
    } catch (const QKException &e) {
        ShowException(e);
        return false;
    }
    TZubDbsBase *database = DatabaseOrNull();
    const qint64 limit = database != nullptr ? database->GetMaxBlobSize() : 0;
    // The limit applies to the packed size, which is known only after zipping; 0 means no limit.
    // The working files stay, so after the false result the user can delete some attachments and
    // save again.
    if (limit > 0 && QFileInfo(AttachmentZip).size() > limit) {
        QFile::remove(AttachmentZip);
        ShowError(TranslateW(u"!!Die Anlagen sind für die Notiz zu groß. Bitte löschen sie "
                             u"einzelne Anhänge."_s));
        return false;
    }
    return true;
}

// --- save and keys ----------------------------------------------------------------------------

void TFormNotizenClientForm::Save()
{
    if (ReadOnly)
        return;
    QString text = MemoText->toPlainText();
    if (TZubDbsBase *database = DatabaseOrNull(); database != nullptr && database->IsConnected()) {
        // Asks before a text is shortened, with No as the default answer; any answer but Yes
        // returns to the form with the text unchanged.
        if (!database->FitsFieldLength(text, TableName, TextField)) {
            if (MessageBoxEx(TranslateW(u"!!Text der Notiz ist zu lange und kann nicht "
                                        u"gespeichert werden."_s)
                        + u"\r\n"_s + TranslateW(u"!!Möchten Sie fortfahren?"_s),
                    mtConfirmation, mbYesNo, this, mbNo)
                != mrYes)
                return;
        }
        const auto wait = SetScreenCursor(Qt::WaitCursor);
        QString cut;
        // The shortened text goes into the edit because SaveToNote reads it from there. Updating
        // is set so that this does not count as an edit by the user, and a reported state
        // survives.
        if (database->TruncateToFieldLength(text, TableName, cut, true, TextField)) {
            const bool updating = Updating;
            Updating = true;
            MemoText->setPlainText(cut);
            Updating = updating;
        }
    }
    if (SaveToNote())
        accept();
}

void TFormNotizenClientForm::keyPressEvent(QKeyEvent *event)
{
    // Enter saves from every field but the text, where it belongs to the edit as a new line. The
    // key is not passed on to the base class, so it cannot trigger a dialog button as well.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !MemoText->hasFocus()) {
        if (ReadOnly)
            reject();
        else
            Save();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TZubForm::keyPressEvent(event);
}

bool TFormNotizenClientForm::eventFilter(QObject *watched, QEvent *event)
{
    // These events follow the row's own visibility and come even while the dialog is not yet
    // shown, as in LoadNote; plain show and hide events would miss that case.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        for (QLabel *l : std::as_const(m_labels)) {
            if (l->buddy() == watched)
                l->setVisible(event->type() == QEvent::ShowToParent);
        }
    }
    // Returning true ends the handling here, so the table does not see the Delete key.
    if (watched == GridFiles && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedFile();
        return true;
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormNotizenClientForm::resizeEvent(QResizeEvent *event)
{
    TZubForm::resizeEvent(event);
    // The grid is refilled only when the number of columns changes, for example from 2 to 3 when
    // its width grows from 440 to 460. The null test covers a resize before the grid exists.
    if (GridFiles != nullptr && GridFiles->columnCount() != FileColumns())
        FillFileGrid();
}
