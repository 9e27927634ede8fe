/*
 * Shows the icon table in a grid and edits single icons in a dialogue built from three embedded
 * forms: the field inputs, the picture and the print picture. The grid form fills a TZubIcon, a
 * static dialogue function shows it, and on acceptance TakeOver writes inputs and pictures back
 * into the same object; saving to the database stays with the grid form. While a dialogue is open
 * the grid form keeps a pointer to it, through which the save-and-more callbacks reach its picture
 * panels. Successful saves set Modified, which decides whether closing the form announces a
 * change.
 */
#include "authoring/widgets/zub_edit_icons.h"

#include "authoring/widgets/zub_keldmar_drag.h"
#include "authoring/widgets/zub_picture_panel.h"
#include "authoring/zub_icon.h"
#include "authoring/zub_parts_list_select.h"
#include "authoring/zub_picture_export.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"
#include "viewers/zub_picture_save_dialog.h"
#include "ui/widgets/zub_translated.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString Icons = u"ICONS"_s;

QVBoxLayout *LayoutWithoutGaps(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// ---------------------------------------------------------------------------
// The icon table editor

TFormEditIcons::TFormEditIcons(QWidget *owner)
    : TZubGridForm(owner)
{
    setObjectName(u"FormEditIcons"_s);
    SetCaptionTranslated(this, u"!!Zusatzgrafiken bearbeiten"_s);
    setProperty("HelpContext", HelpContext);
    TableName = Icons;
    RecordClass = [] { return std::make_unique<TZubIcon>(); };

    auto *layout = LayoutWithoutGaps(this);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = LayoutWithoutGaps(PanelMain);
    PanelGrid = new QWidget(PanelMain);
    PanelGrid->setObjectName(u"PanelGrid"_s);
    mainLayout->addWidget(PanelGrid, 1);
    PanelButtons = new QWidget(PanelMain);
    PanelButtons->setObjectName(u"PanelButtons"_s);
    auto *buttons = new QHBoxLayout(PanelButtons);
    buttons->addStretch(1);
    ButtonClose = Translated(new QPushButton(PanelButtons), u"!!Schließen"_s);
    ButtonClose->setObjectName(u"ButtonClose"_s);
    buttons->addWidget(ButtonClose);
    mainLayout->addWidget(PanelButtons);
    layout->addWidget(PanelMain);
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });

    // Holds the export item only until AddExportCommand moves it into the grid's row menu.
    PopupGridAdditionalItems = new QMenu(this);
    // owned by the form: the item moves into the grid's row menu
    miExport = new QAction(TranslateW(u"!!Exportieren"_s), this);
    miExport->setObjectName(u"miExport"_s);
    PopupGridAdditionalItems->addAction(miExport);
    connect(miExport, &QAction::triggered, this, [this] { ExportClick(); });

    Grid->EmbedInto(PanelGrid);
    Grid->SetDragAllowed(false);
    // The picture column needs this: GetIconCellText delivers its cells as HTML.
    Grid->SetHtmlCells(true);
    Grid->HeaderCommands = true;
    Grid->miSearchUnused->setVisible(false);
    SetSortEnabled(true);
    Grid->OnNew = [this](QObject *) { NewIcon(); };
    Grid->OnEdit = [this](QObject *) { EditIcon(); };
    Grid->OnDblClick = [this](QObject *) { EditIcon(); };
    Grid->OnGetCellText = [this](TZubDbsBase *database, const TZubRecord &record,
                              const THeaderSectionInfo &column, QString &text, bool &handled) {
        GetIconCellText(database, record, column, text, handled);
    };
    // The export item joins the row menu when the grid updates its commands, not here.
    Grid->OnUpdateCommands = [this](int, int, const TZubRecord *) { AddExportCommand(); };
    Grid->OnGetLanguage = [this](QString &language) { GetDataBaseLanguage(language); };
    Grid->OnStartDrag = [this](QObject *, const QList<int> &, QMimeData *) { StartDrag(); };
    m_headerSeparator = Grid->PopupHeader->addSeparator();
    InitForm();
    UpdateExportEnabled();
}

TFormEditIcons::~TFormEditIcons()
{
    m_lastSelected.reset();
    // An exception that left a destructor would end the program, so whatever closing the query
    // throws is dropped.
    try {
        CloseQuery();
    } catch (...) {
        // the database may be gone already
    }
}

// With a null parent the content goes back into this form.
void TFormEditIcons::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormEditIcons::LoadFieldList()
{
    TZubDbsBase *database = GetDbs();
    RefreshKeyFields();
    EditFields.LoadIconFields(*database);
    // The picture column is put in front of the fields loaded from the database, with a width of
    // its own. The language is applied last, so that it covers this column too.
    auto picture = std::make_unique<TEditFeld>();
    picture->SetName(u"ICONS.I_DATA"_s);
    picture->StdWidth = false;
    picture->Width = 20;
    EditFields.Insert(0, std::move(picture));
    QString language;
    GetDataBaseLanguage(language);
    EditFields.ApplyLanguage(language);
}

// Mode 0 selects all icons, mode 1 those that match SearchValues, and any other mode the unused
// ones. All three take the same sort fields, so the row order does not depend on the mode.
void TFormEditIcons::OpenQuery(quint8 mode, int limit)
{
    TZubDbsBase *database = GetDbs();
    TSqlSelectBuilderAnyTable select;
    select.PlainFields = false;
    TEditFelder sortFields;
    GetSortFields(sortFields);
    switch (mode) {
    case 0:
        select.BuildAllSelect(*database, Icons, sortFields);
        select.RowLimit = limit;
        break;
    case 1:
        select.BuildSearchSelect(
            *database, Icons, false, QString(), sortFields, SearchValues, &EditFields);
        select.RowLimit = limit;
        break;
    default:
        select.BuildUnusedSelect(*database, Icons, sortFields);
        // A limit of 100 becomes 101 here, while a negative limit is passed on unchanged; adding
        // one to -1 would turn it into 0.
        select.RowLimit = limit < 0 ? limit : limit + 1;
        break;
    }
    Query = database->CreateAbfrageSql(select);
}

void TFormEditIcons::SetActive(bool active)
{
    TZubGridForm::SetActive(active);
    if (!active)
        return;
    if (CheckDatabaseVersion(GetDbs()->GetConfig())) {
        Reload();
    } else {
        // Closing is queued, so that it happens in the event loop after the activation has
        // returned and not in the middle of it.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
}

void TFormEditIcons::DatabaseStateChanged()
{
    TZubGridForm::DatabaseStateChanged();
    Reload();
}

void TFormEditIcons::SelectionChanged(QObject *sender)
{
    TZubGridForm::SelectionChanged(sender);
    // Keeps a copy of its own, as the grid's record is only borrowed. The copy is replaced when
    // the values differ, and it stays when the selection becomes empty.
    if (const TZubRecord *selected = Grid->GetSelectedRecord()) {
        if (!m_lastSelected || !m_lastSelected->SameValues(*selected, nullptr, false))
            m_lastSelected = std::make_unique<TZubRecord>(*selected);
    }
    UpdateExportEnabled();
}

void TFormEditIcons::UpdateExportEnabled()
{
    miExport->setEnabled(Grid->SelectedCount() > 0);
}

void TFormEditIcons::DoIdle(bool &done)
{
    TZubGridForm::DoIdle(done);
    // Uses the state noted by showEvent and hideEvent, so the close button's panel is there just
    // while the form is shown modally.
    PanelButtons->setVisible(m_modalShown);
    UpdateExportEnabled();
}

void TFormEditIcons::showEvent(QShowEvent *event)
{
    // The modal state is noted and the panel set before the base class handles the event, so the
    // form appears with the right buttons from the start.
    m_modalShown = isModal();
    PanelButtons->setVisible(m_modalShown);
    TZubGridForm::showEvent(event);
}

void TFormEditIcons::hideEvent(QHideEvent *event)
{
    m_modalShown = false;
    TZubGridForm::hideEvent(event);
}

// Keeps the display object's picture cache in step with the icon table. Messages about other
// tables end here once the base form has seen them.
void TFormEditIcons::DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
    const QStringList &keyValues, const TZubRecord *record)
{
    TZubGridForm::DatabaseNotification(kind, table, database, keyValues, record);
    if (table.compare(Icons, Qt::CaseInsensitive) != 0)
        return;
    TVisObject *vis = nullptr;
    try {
        vis = GetVisObject();
    } catch (const std::exception &) {
        return; // no display object: nothing cached
    }
    // Kind 3 with a key forgets the picture of that one icon, kind 5 reloads the display object;
    // other kinds, and kind 3 without a key, leave the cache as it is.
    if (kind == 3 && !keyValues.isEmpty())
        vis->ForgetPicture(keyValues.first());
    else if (kind == 5)
        vis->Reload();
}

// The query is closed before others hear of the change. The event is sent only if an icon was
// saved, and it names just the table, without a key or record.
void TFormEditIcons::ButtonCloseClick()
{
    CloseQuery();
    if (Modified)
        GetDbs()->FireChangeEvent(0, Icons, nullptr, nullptr, nullptr);
    // A modal form has to end with a result for its caller, a modeless one simply closes.
    if (isModal())
        accept();
    else
        close();
}

void TFormEditIcons::keyPressEvent(QKeyEvent *event)
{
    // Plain Escape takes the button's path, so that saved changes are announced on this way out as
    // well. With a modifier held, the key goes to the base form.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ButtonCloseClick();
        return;
    }
    TZubGridForm::keyPressEvent(event);
}

void TFormEditIcons::SelectedRecords(TZubRecords &list)
{
    Grid->GetSelectedRecords(list);
}

// Replaces the contents of the list with one name per selected row; a row without a value in
// I_ICON still adds an empty name, so the count matches the selection.
void TFormEditIcons::SelectedIconNames(QStringList &list)
{
    list.clear();
    TZubRecords records;
    Grid->GetSelectedRecords(records);
    for (int i = 0; i < records.Count(); ++i)
        list.append(records.GetRecord(i)->ValueOrEmpty(u"I_ICON"_s));
}

// An icon can be saved in two places: the save-and-more callback saves while the dialogue stays
// open for the next one, and the code after the dialogue saves the icon it was accepted with.
void TFormEditIcons::NewIcon()
{
    TZubDbsBase *database = GetDbs();
    TZubIcon icon;
    icon.InitNew(*database);
    PrepareNewRecord(icon);
    bool cancelled = false;
    QPointer<TFormRecordEditIcons> dialog;
    const bool accepted = TFormRecordEditIcons::NewIconDialog(
        this, icon, cancelled,
        [this, database](TFormDatensatzRecordEdit *, TZubDatenSatz &saved, bool &ok) {
            // The input form's record does not carry what the picture panels hold, so the pictures
            // are fetched from the open dialogue before Save.
            if (auto *next = dynamic_cast<TZubIcon *>(&saved); next && m_openDialog)
                m_openDialog->TakePictures(*next);
            ok = saved.Save(*database, true);
            if (ok)
                Modified = true;
        },
        [this](TFormDatensatzRecordEdit *d, TZubDatenSatz &checked, bool &ok) {
            CheckDuplicate(d, checked, ok);
        },
        [this](TZubDatenSatz &next) {
            if (m_openDialog) {
                // Both panels are emptied, or the next icon would start with the pictures of the
                // one just saved.
                m_openDialog->PicturePanel->LoadFromFile(QString());
                m_openDialog->PrintPicturePanel->LoadFromFile(QString());
            }
            PrepareNewRecord(next);
        },
        [this](TFormRecordEditIcons *shown) { m_openDialog = shown; });
    // The static function has deleted the dialogue by now, so the pointer must not be used any
    // longer.
    m_openDialog = nullptr;
    if (!accepted)
        return;
    if (icon.Save(*database, true)) {
        Modified = true;
        // The grid is loaded again with the new record as the one to focus.
        ReloadKeepingFocus(&icon.GetRecord());
    }
}

void TFormEditIcons::EditIcon()
{
    // The focused record counts here, not the selection; without one there is nothing to edit.
    const TZubRecord *focused = GetCurrentRecord();
    if (!focused)
        return;
    TZubDbsBase *database = GetDbs();
    TZubIcon icon;
    LoadIntoRecordObject(icon, focused);
    // An independent copy of the icon as it was before the dialogue, against which the result is
    // compared at the end.
    auto before = std::make_unique<TZubIcon>();
    before->InitNew(*database);
    before->Assign(database, icon);
    RecordBeforeEdit = std::move(before);
    // Clears the member on each way out of this method, exceptions included, so that no later edit
    // meets the old copy. It holds a reference to the member and not the record itself.
    struct TForget {
        std::unique_ptr<TZubDatenSatz> &Record;
        ~TForget() { Record.reset(); }
    } forget { RecordBeforeEdit };

    bool cancelled = false;
    const bool accepted = TFormRecordEditIcons::EditIconDialog(
        this, icon, cancelled,
        [this](TFormDatensatzRecordEdit *d, TZubDatenSatz &checked, bool &ok) {
            CheckChangedKey(d, checked, ok);
        },
        [this](TFormRecordEditIcons *shown) { m_openDialog = shown; });
    m_openDialog = nullptr;
    // The tests run in this order: after a cancel nothing is compared, an unchanged icon is not
    // written, and Modified is set only when the save succeeded.
    if (accepted && !icon.IsEqual(*RecordBeforeEdit) && icon.Save(*database, false))
        Modified = true;
}

void TFormEditIcons::GetIconCellText(TZubDbsBase *database, const TZubRecord &record,
    const THeaderSectionInfo &column, QString &text, bool &handled)
{
    Q_UNUSED(database);
    // Other columns leave handled untouched, so the grid shows their own text.
    if (column.GetFieldName().compare(u"I_DATA"_s, Qt::CaseInsensitive) != 0)
        return;
    handled = true;
    QString html;
    // A picture that cannot be produced must not break the display of the grid: an exception, a
    // missing display object and empty HTML all end in the same replacement text.
    try {
        TVisObject *vis = GetVisObject();
        if (vis && vis->PictureType())
            html = vis->PictureType()->GetHtml(
                record.ValueOrEmpty(u"I_ICON"_s), u"DE"_s, nullptr, false);
    } catch (const std::exception &) {
        html.clear();
    }
    text = html.isEmpty() ? TranslateW(u"!!Text ist nicht darstellbar."_s) : html;
}

// Runs again with each command update, so it first looks whether the row menu already has the
// item; without that test the item would be added anew each time.
void TFormEditIcons::AddExportCommand()
{
    if (!Grid->PopupGrid->actions().contains(miExport)) {
        PopupGridAdditionalItems->removeAction(miExport);
        Grid->AddMenuItem(miExport, u"ImgExportDatabase"_s);
    }
    UpdateExportEnabled();
}

void TFormEditIcons::ExportClick()
{
    // Export needs the derived catalogue class; with any other database the command does nothing.
    auto *db = dynamic_cast<TZubDbs *>(GetDbs());
    if (!db)
        return;
    QStringList names;
    SelectedIconNames(names);
    for (const QString &name : std::as_const(names)) {
        std::unique_ptr<IPictureSaveDialog> dialog = CreatePictureSaveDialog();
        dialog->SetTitle(TranslateW(u"!!Speichern"_s));
        // The handler is stored in the dialogue it works on, so it takes a plain pointer; the
        // dialogue outlives it, and ownership stays with the unique_ptr of this round.
        IPictureSaveDialog *raw = dialog.get();
        dialog->SetTypeChangeHandler([raw] {
            raw->SetFileName(FileNameForType(raw->FileName(), raw->FilterIndex()));
        });
        // Each icon gets a dialogue of its own; a false result ends the whole series, not just
        // this icon.
        if (!ExportIcon(*dialog, *db, name, nullptr))
            break;
    }
}

QString TFormEditIcons::FileNameForType(const QString &fileName, int filterIndex)
{
    // The order must match the save dialogue's filters, whose index counts from 1: "logo.png" with
    // index 3 becomes "logo.JPG". An index of 0 or 5 leaves the name as it is.
    static const QStringList extensions { u".TIF"_s, u".BMP"_s, u".JPG"_s, u".SVG"_s };
    if (filterIndex < 1 || filterIndex > extensions.size())
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // One more character is cut for the dot: "a.b.png" loses four and keeps "a.b". A name without
    // a suffix is kept whole and just gets the extension added.
    const QString stem
        = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return stem + extensions.at(filterIndex - 1);
}

void TFormEditIcons::StartDrag()
{
    TZubRecords rows;
    Grid->GetSelectedRecords(rows);
    // Without selected rows no drag object is created at all.
    if (rows.Count() == 0)
        return;
    auto *drag = new TKeldMarDragObject(this);
    drag->ClipBoard().CopyDocuments(rows);
    drag->Prepare();
    // Offers a copy only, so the drop target is not given the choice of moving the rows.
    drag->exec(Qt::CopyAction);
}

// ---------------------------------------------------------------------------
// The icon record dialog

TFormRecordEditIcons::TFormRecordEditIcons(TZubGridForm *gridForm, QWidget *owner)
    : TZubForm(owner)
    , m_gridForm(gridForm)
{
    setObjectName(u"FormRecordEditIcons"_s);
    SetCaptionTranslated(this, u"!!Zusatzgrafiken bearbeiten"_s);
    // Comes before the rest, because HasPrintPicture further down reads the version from this
    // database and answers false without one.
    if (gridForm) {
        SetDbs(gridForm->GetDbs());
        SetConfig(gridForm->GetConfigObject());
    }
    auto *layout = LayoutWithoutGaps(this);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = LayoutWithoutGaps(PanelMain);
    PanelTop = new QWidget(PanelMain);
    PanelTop->setObjectName(u"PanelTop"_s);
    LayoutWithoutGaps(PanelTop);
    mainLayout->addWidget(PanelTop);
    PanelOben = new QWidget(PanelMain);
    PanelOben->setObjectName(u"PanelOben"_s);
    auto *obenLayout = LayoutWithoutGaps(PanelOben);
    PanelEdit = new QWidget(PanelOben);
    PanelEdit->setObjectName(u"PanelEdit"_s);
    obenLayout->addWidget(PanelEdit);
    // Builds a captioned frame with an inner panel for a picture form and stores both in the
    // members passed by reference. The inner object name follows from the outer one: PanelIcon
    // gets PanelGrafik, the other PanelPrintGrafik.
    auto makePicture = [&](QWidget *&panel, QWidget *&inner, const QString &name,
                           const QString &caption) {
        panel = new QWidget(PanelOben);
        panel->setObjectName(name);
        auto *panelLayout = LayoutWithoutGaps(panel);
        auto *label = new QLabel(TranslateW(caption), panel);
        panelLayout->addWidget(label);
        inner = new QWidget(panel);
        inner->setObjectName(name == u"PanelIcon"_s ? u"PanelGrafik"_s : u"PanelPrintGrafik"_s);
        panelLayout->addWidget(inner, 1);
        obenLayout->addWidget(panel, 1);
    };
    makePicture(PanelIcon, PanelGrafik, u"PanelIcon"_s, u"!!Grafik"_s);
    makePicture(PanelPrintIcon, PanelPrintGrafik, u"PanelPrintIcon"_s,
        u"!!Grafik in höherer Auflösung für den Ausdruck"_s);
    mainLayout->addWidget(PanelOben, 1);
    PanelUnten = new QWidget(PanelMain);
    PanelUnten->setObjectName(u"PanelUnten"_s);
    LayoutWithoutGaps(PanelUnten);
    mainLayout->addWidget(PanelUnten);
    layout->addWidget(PanelMain);

    // The form itself stays hidden, as its content is shown inside PanelGrafik; the print picture
    // and the record form are embedded in the same way.
    PicturePanel = new TFormPicturePanel(this);
    PicturePanel->hide();
    PicturePanel->EmbedInto(PanelGrafik);
    PrintPicturePanel = new TFormPicturePanel(this);
    PrintPicturePanel->hide();
    PrintPicturePanel->EmbedInto(PanelPrintGrafik);

    RecordDialog = new TFormDatensatzRecordEdit(this);
    RecordDialog->hide();
    if (gridForm) {
        RecordDialog->SetDbs(gridForm->GetDbs());
        RecordDialog->SetConfig(gridForm->GetConfigObject());
    }
    RecordDialog->EmbedInto(PanelEdit);
    // The record form's buttons and title are taken out of it and placed below and above, so that
    // they frame the inputs and both pictures together.
    RecordDialog->PanelButtons->setParent(PanelUnten);
    PanelUnten->layout()->addWidget(RecordDialog->PanelButtons);
    RecordDialog->QKTitle->setParent(PanelTop);
    PanelTop->layout()->addWidget(RecordDialog->QKTitle);
    // The record form is embedded and not run modally itself, so its accept and cancel have to end
    // this outer dialogue.
    RecordDialog->OnAccept = [this](QObject *) { accept(); };
    RecordDialog->OnCancel = [this](QObject *) { reject(); };
    PanelPrintIcon->setVisible(HasPrintPicture());
    InitForm();
}

// Deletes the three forms by hand, since the clean-up of child widgets could otherwise remove the
// panels first, together with the controls embedded in them.
TFormRecordEditIcons::~TFormRecordEditIcons()
{
    // the embedded forms go while the panels that hold their controls exist
    delete RecordDialog;
    RecordDialog = nullptr;
    delete PicturePanel;
    PicturePanel = nullptr;
    delete PrintPicturePanel;
    PrintPicturePanel = nullptr;
}

bool TFormRecordEditIcons::HasPrintPicture() const
{
    // The cast is needed to call GetDbs from a const method; nothing is changed through it.
    auto *self = const_cast<TFormRecordEditIcons *>(this);
    TZubDbsBase *database = self->GetDbs();
    // The small margin allows for rounding in the floating-point version: 4.3999999999 counts as
    // 4.4, while 4.3 does not.
    return database && database->GetConfig().GetDatabaseVersion() >= 4.4 - 1e-9;
}

void TFormRecordEditIcons::LoadIcon(TZubIcon &icon, const TEditFelder *editFields)
{
    RecordDialog->SetRecord(icon, editFields);
    TZubDbsBase *database = GetDbs();
    // The picture files are asked of a second icon loaded from the same record, so the caller's
    // object is not involved in fetching them.
    TZubIcon temporary;
    temporary.LoadFromRecord(*database, icon.GetRecord(), true);
    PicturePanel->LoadFromFile(temporary.GetPictureFile(*database, false));
    if (HasPrintPicture())
        PrintPicturePanel->LoadFromFile(temporary.GetPictureFile(*database, true));
    else
        PrintPicturePanel->LoadFromFile(QString());
    // Comes after SetRecord, because the height is taken from the record form's inputs.
    LayoutPanels();
}

// Moves changed pictures from the panels into the icon through a temporary file. Used both by
// TakeOver and by the save-and-more callback of the grid form.
void TFormRecordEditIcons::TakePictures(TZubIcon &icon)
{
    TZubDbsBase *database = GetDbs();
    auto take = [&](TFormPicturePanel *panel, bool forPrint) {
        // An untouched panel is skipped, so the icon keeps the picture it has.
        if (!panel->IsModified())
            return;
        QString file;
        panel->SaveToTempFile(file);
        // An empty file name is passed on too; there is then no file to remove. Otherwise the
        // temporary file is deleted right after this call, so the icon has to be done with it by
        // then.
        icon.SetPictureFile(*database, file, forPrint);
        if (!file.isEmpty())
            QFile::remove(file);
    };
    take(PicturePanel, false);
    if (HasPrintPicture())
        take(PrintPicturePanel, true);
}

void TFormRecordEditIcons::TakeOver(TZubIcon &icon)
{
    TZubDbsBase *database = GetDbs();
    // The inputs go into a fresh icon first and are then assigned to the caller's. The pictures
    // follow last, on top of what AssignIcon has copied.
    TZubIcon result;
    result.InitNew(*database);
    RecordDialog->TakeResult(result);
    icon.AssignIcon(database, result);
    TakePictures(icon);
}

void TFormRecordEditIcons::LayoutPanels()
{
    const int inputs = RecordDialog->Controls.TotalHeight();
    // Inputs of 120 pixels give a minimum of 130; with no inputs the panel still keeps 20.
    PanelEdit->setMinimumHeight(std::max(inputs + 10, 20));
}

void TFormRecordEditIcons::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    RecordDialog->PrepareShow();
}

void TFormRecordEditIcons::resizeEvent(QResizeEvent *event)
{
    TZubForm::resizeEvent(event);
    if (PanelPrintIcon->isVisible()) {
        // Heights of 300 and 200 give 250 for the print picture. Without a visible print panel
        // there is nothing to balance.
        const int mean = (PanelPrintIcon->height() + PanelIcon->height()) / 2;
        PanelPrintIcon->setMinimumHeight(0);
        PanelIcon->setMinimumHeight(0);
        PanelPrintIcon->resize(PanelPrintIcon->width(), mean);
    }
}

bool TFormRecordEditIcons::EditIconDialog(TZubGridForm *gridForm, TZubIcon &icon, bool &cancelled,
    const TRecordDialogCheck &onValidate, const TNotify &onShown)
{
    // A guarded pointer, because the dialogue is a child of the grid form and can be destroyed
    // with it while the modal loop runs.
    QPointer<TFormRecordEditIcons> dialog = new TFormRecordEditIcons(gridForm, gridForm);
    bool result = false;
    try {
        dialog->RecordDialog->RecordClass = [] { return std::make_unique<TZubIcon>(); };
        dialog->LoadIcon(icon, &gridForm->EditFields);
        dialog->RecordDialog->SetActive(true);
        dialog->RecordDialog->SetEditable(true);
        dialog->RecordDialog->OnValidate = onValidate;
        dialog->RecordDialog->ButtonSaveAndMore->setVisible(false);
        dialog->RecordDialog->SetMode(RecordEditMode::Change);
        // Called before ShowModal blocks, so that the caller already has the pointer while the
        // user works in the dialogue.
        if (onShown)
            onShown(dialog);
        result = dialog->ShowModal() == QDialog::Accepted;
        cancelled = !result;
        // The icon is changed only after acceptance and only if the dialogue still exists; after a
        // cancel it keeps its old contents.
        if (result && dialog)
            dialog->TakeOver(icon);
    } catch (...) {
        delete dialog.data();
        throw;
    }
    delete dialog.data();
    return result;
}

// Works like EditIconDialog, but in the mode for new records and with the save-and-more button.
// Icons saved through that button are handled by the callbacks; the icon parameter receives just
// the one the dialogue was accepted with, and the caller has to save it.
bool TFormRecordEditIcons::NewIconDialog(TZubGridForm *gridForm, TZubIcon &icon, bool &cancelled,
    const TRecordDialogCheck &onSaveAndMore, const TRecordDialogCheck &onValidate,
    const TPrepareNewRecord &onPrepare, const TNotify &onShown)
{
    QPointer<TFormRecordEditIcons> dialog = new TFormRecordEditIcons(gridForm, gridForm);
    bool result = false;
    try {
        dialog->RecordDialog->RecordClass = [] { return std::make_unique<TZubIcon>(); };
        dialog->LoadIcon(icon, &gridForm->EditFields);
        dialog->RecordDialog->SetActive(true);
        dialog->RecordDialog->SetEditable(true);
        dialog->RecordDialog->OnValidate = onValidate;
        dialog->RecordDialog->OnSaveAndMore = onSaveAndMore;
        dialog->RecordDialog->OnPrepareNew = onPrepare;
        dialog->RecordDialog->ButtonSaveAndMore->setVisible(true);
        dialog->RecordDialog->SetMode(RecordEditMode::New);
        if (onShown)
            onShown(dialog);
        result = dialog->ShowModal() == QDialog::Accepted;
        cancelled = !result;
        if (result && dialog)
            dialog->TakeOver(icon);
        if (dialog)
            dialog->RecordDialog->ButtonSaveAndMore->setVisible(false);
    } catch (...) {
        // The dialogue has no other owner here than its parent form, so it is deleted before the
        // exception goes on; otherwise it would stay until the grid form ends.
        delete dialog.data();
        throw;
    }
    delete dialog.data();
    return result;
}

#include "moc_zub_edit_icons.cpp"
