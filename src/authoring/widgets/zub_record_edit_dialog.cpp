/*
 * Edits one catalogue record in a modal dialog whose inputs are built from a list of edit fields.
 * ShowRecordDialog drives it: SetRecord copies the caller's record and fills the inputs, SetMode
 * picks texts and help, showing the dialog runs PrepareShow, and after OK TakeResult writes the
 * values back. The dialog works on two copies: Record follows the inputs, while Template keeps the
 * opening values for the next record of a series. The caller's record therefore stays untouched
 * until the dialog is accepted. OK and the save-and-more button both pass through CanSave.
 */
#include "authoring/widgets/zub_record_edit_dialog.h"

#include "authoring/zub_edit_settings.h"

#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_datensatz.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace
{

const QString Crlf = u"\r\n"_s;

// Caption and titles of modes 2, 3, 4, 5 and the rest for the tables the
// dialog knows by name.
struct TModeTexts {
    const char16_t *Table;
    const char16_t *Caption;
    std::array<const char16_t *, 5> Titles;
};

// Table names are compared whole and without regard to case, so POOL does not catch POOLENTRY and
// the order of the rows does not matter.
constexpr TModeTexts kModeTexts[] = {
    { u"MAT", u"!!Materialstamm bearbeiten",
        { u"!!Material ändern", u"!!Material anlegen", u"!!Material löschen",
            u"!!Material kopieren", u"!!Materialdaten" } },
    { u"POOLENTRY", u"!!Zeichnungen bearbeiten",
        { u"!!Zeichnung ändern", u"!!Zeichnung anlegen", u"!!Zeichnung löschen",
            u"!!Zeichnung kopieren", u"!!Zeichnungsdaten" } },
    { u"POOL", u"!!Zeichnungsvarianten bearbeiten",
        { u"!!Zeichnungsvariante ändern", u"!!Zeichnungsvariante anlegen",
            u"!!Zeichnungsvariante löschen", u"!!Zeichnungsvariante kopieren",
            u"!!Daten der Zeichnungsvariante" } },
    { u"DOKU", u"!!Dokumente bearbeiten",
        { u"!!Dokument ändern", u"!!Dokument anlegen", u"!!Dokument löschen",
            u"!!Dokument kopieren", u"!!Daten des Dokuments" } },
};

// Help contexts of modes 3, 2 and 5.
struct THelpContexts {
    const char16_t *Table;
    int New;
    int Change;
    int Copy;
};

constexpr THelpContexts kHelpContexts[] = {
    { u"POOLENTRY", 8102, 8103, 8103 },
    { u"POOL", 8106, 8103, 8103 },
    { u"MAT", 8108, 8109, 8110 },
    { u"DOKU", 8129, 8129, 8130 },
};

// Maps a mode to its index in the title arrays: 2 gives 0, 3 gives 1, 5 gives 3, and a mode
// outside 2 to 5, such as 0 or 9, gives the last slot, 4.
int TitleSlot(quint8 mode)
{
    return mode >= 2 && mode <= 5 ? mode - 2 : 4;
}

QRgb WindowColour()
{
    return QGuiApplication::palette().color(QPalette::Base).rgb();
}

QRgb ButtonFaceColour()
{
    return QGuiApplication::palette().color(QPalette::Button).rgb();
}

} // namespace

TFormDatensatzRecordEdit::TFormDatensatzRecordEdit(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormDatensatzRecordEdit"_s);
    setWindowTitle(u"Bearbeiten"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    QKTitle = new TQKTitle(PanelMain);
    QKTitle->setObjectName(u"QKTitle"_s);
    QKTitle->SetCaption(u"bearbeiten"_s);
    mainLayout->addWidget(QKTitle);
    PanelGrid = new QWidget(PanelMain);
    PanelGrid->setObjectName(u"PanelGrid"_s);
    auto *gridLayout = new QVBoxLayout(PanelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    ElScrollBox1 = new QScrollArea(PanelGrid);
    ElScrollBox1->setObjectName(u"ElScrollBox1"_s);
    // The container keeps the size BuildInputs gives it, and the scroll area scrolls when that is
    // larger than the view.
    ElScrollBox1->setWidgetResizable(false);
    PanelContainer = new QWidget;
    PanelContainer->setObjectName(u"PanelContainer"_s);
    // Never shown: its position and text height tell BuildInputs where the first label goes and
    // how high a label is.
    LabelPosHelper = new QLabel(u"Wg"_s, PanelContainer);
    LabelPosHelper->setObjectName(u"LabelPosHelper"_s);
    LabelPosHelper->move(8, 8);
    LabelPosHelper->hide();
    EditPosHelper = new QWidget(PanelContainer);
    EditPosHelper->setObjectName(u"EditPosHelper"_s);
    EditPosHelper->hide();
    ElScrollBox1->setWidget(PanelContainer);
    gridLayout->addWidget(ElScrollBox1);
    mainLayout->addWidget(PanelGrid, 1);
    PanelButtons = new TQKButtonPanel(PanelMain);
    PanelButtons->setObjectName(u"PanelButtons"_s);
    PanelButtons->SetDialogStyle(dsDialog);
    ButtonSaveAndMore = PanelButtons->AddCustomButton(
        u"ButtonSaveAndMore"_s, TranslateW(u"!!Speichern und weitere hinzufügen"_s), 200);
    // Hidden by default; ShowRecordDialog reveals it, and the choice of the default button depends
    // on this state.
    ButtonSaveAndMore->hide();
    ButtonSaveAndMore->OnClick = [this](QObject *) { SaveAndMoreClick(); };
    PanelButtons->SetOnClickOk([this](QObject *) { OkClick(); });
    PanelButtons->SetOnClickAbbrechen([this](QObject *) { CancelClick(); });
    mainLayout->addWidget(PanelButtons);
    layout->addWidget(PanelMain);
    InitForm();
}

TFormDatensatzRecordEdit::~TFormDatensatzRecordEdit()
{
    // This runs before the base class destructor deletes the child widgets, so the inputs are
    // released while their container can still exist.
    Controls.Clear();
}

TZubDbsBase *TFormDatensatzRecordEdit::Database()
{
    return GetDbs();
}

// RecordClass must be set before this call, as it creates both copies. The inputs are built on the
// first call only; later calls fill the same inputs and ignore editFields.
void TFormDatensatzRecordEdit::SetRecord(const TZubDatenSatz &record, const TEditFelder *editFields)
{
    TZubDbsBase *database = Database();
    // Template is not written again after this, so SaveAndMoreClick can return to the opening
    // values however often Record has changed.
    Template = RecordClass();
    Template->Assign(database, record);
    Record = RecordClass();
    Record->Assign(database, record);
    if (!ControlsBuilt)
        BuildInputs(record.TableName(), editFields);
    SetHelpContextByMode();
    Controls.RecordToControls(database, *Record);
    Controls.Layout(false);
}

// A list with entries from the caller takes precedence; a null or empty one is replaced by the
// fields loaded for the table.
void TFormDatensatzRecordEdit::BuildInputs(const QString &table, const TEditFelder *editFields)
{
    TZubDbsBase *database = Database();
    if (editFields && editFields->Count() > 0)
        EditFields.AssignEditFelder(*editFields);
    else
        EditFields.LoadForTable(table, *database, false);
    // Drops the entries of other tables. Walking down keeps the indexes still to be visited valid:
    // when entry 2 is deleted, 0 and 1 stay in place.
    for (int i = EditFields.Count() - 1; i >= 0; --i) {
        if (EditFields.GetFeld(i)->GetTableName().compare(table, Qt::CaseInsensitive) != 0)
            EditFields.Delete(i);
    }
    Controls.SetLabelPosition(LabelPosHelper->x(), LabelPosHelper->y(),
        LabelPosHelper->sizeHint().height());
    Controls.Init(this, EditFields, PanelContainer);
    Controls.SetCaptions(database->GetConfig().GetViewerLanguage());
    ControlsBuilt = true;

    // the container holds the inputs; the dialog fits it within the screen
    const int margin = ScaleValue(8);
    PanelContainer->resize(Controls.TotalWidth() + margin, Controls.TotalHeight() + margin);
    // Stands in when there is no primary screen; the inputs then get at most 568 pixels.
    int screenHeight = 768;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        screenHeight = screen->availableGeometry().height();
    // With an available height of 1080, inputs of 300 get 320 pixels, while inputs of 1200 are cut
    // to 880 and scroll. The title and the buttons are added to this below.
    const int inputsHeight = std::min(Controls.TotalHeight() + 20, screenHeight - 200);
    // The buttons set the minimum width, so narrow inputs do not squeeze them.
    const int width
        = std::max(Controls.TotalWidth() + 50, PanelButtons->GetRequiredWidth());
    resize(width,
        inputsHeight + QKTitle->sizeHint().height() + PanelButtons->sizeHint().height());
}

// Makes all inputs writable; the locks of single fields are applied by PrepareShow when the dialog
// is shown. The visibility of ButtonSaveAndMore must be settled before this call.
void TFormDatensatzRecordEdit::SetMode(quint8 mode)
{
    Mode = mode;
    SetTexts();
    for (int i = 0; i < Controls.Count(); ++i)
        Controls.SetReadOnly(i, false);
    SetHelpContextByMode();
    // isHidden tells whether the button itself was hidden. isVisible would be false here for a
    // dialog that is not yet on screen, even with the button offered.
    if (!ButtonSaveAndMore->isHidden())
        ButtonSaveAndMore->setDefault(true);
    else if (QPushButton *ok = PanelButtons->GetButton(btOK))
        ok->setDefault(true);
}

// Needs Record for the table name; before SetRecord the name is empty and no row of the table
// matches.
void TFormDatensatzRecordEdit::SetTexts()
{
    const QString table = Record ? Record->TableName() : QString();
    const int slot = TitleSlot(Mode);
    QString caption;
    QString title;
    for (const TModeTexts &texts : kModeTexts) {
        if (table.compare(QString::fromUtf16(texts.Table), Qt::CaseInsensitive) == 0) {
            caption = TranslateW(QString::fromUtf16(texts.Caption));
            title = TranslateW(QString::fromUtf16(texts.Titles[size_t(slot)]));
            break;
        }
    }
    // An empty caption means that none of the known tables matched.
    if (caption.isEmpty()) {
        // any other table: its caption and the action
        QString tableCaption = table;
        // The table's raw name remains as its caption if there is no database or the dictionary
        // does not know the table.
        if (TZubDbsBase *database = Database()) {
            TZubDataBaseDescription dictionary;
            database->GetConfig().GetDataBaseDescription(dictionary);
            if (const TZubDataBaseTable *described = dictionary.FindTable(table))
                tableCaption = described->GetCaption();
        }
        static const std::array<const char16_t *, 5> actions { u"!!Ändern", u"!!Einfügen",
            u"!!Löschen", u"!!Kopieren", u"!!Daten:" };
        caption = tableCaption + u' ' + TranslateW(u"!!Bearbeiten"_s).toLower();
        const QString action = TranslateW(QString::fromUtf16(actions[size_t(slot)]));
        // In the last slot the action is a heading and stands in front; in the others it follows
        // the table's caption in lower case.
        title = slot == 4 ? action + u' ' + tableCaption
                          : tableCaption + u' ' + action.toLower();
    }
    SetCaption(caption);
    if (title != m_title) {
        m_title = title;
        QKTitle->SetCaption(title);
    }
}

// Called from both SetRecord and SetMode, because the context depends on the table and the mode
// and either can change alone. Other tables, and modes other than new, change and copy, keep the
// context set before.
void TFormDatensatzRecordEdit::SetHelpContextByMode()
{
    const QString table = Record ? Record->TableName() : QString();
    for (const THelpContexts &contexts : kHelpContexts) {
        if (table.compare(QString::fromUtf16(contexts.Table), Qt::CaseInsensitive) != 0)
            continue;
        if (Mode == RecordEditMode::New)
            SetHelpContext(contexts.New);
        else if (Mode == RecordEditMode::Change)
            SetHelpContext(contexts.Change);
        else if (Mode == RecordEditMode::Copy)
            SetHelpContext(contexts.Copy);
        return;
    }
}

// Applies to all inputs regardless of their field settings, and holds until SetMode or PrepareShow
// sets the flags anew.
void TFormDatensatzRecordEdit::SetReadOnly(bool flag)
{
    for (int i = 0; i < Controls.Count(); ++i)
        Controls.SetReadOnly(i, flag);
}

// Brings the inputs in line with Editable, the mode and the field settings. It must be repeatable,
// since it runs at each show event.
void TFormDatensatzRecordEdit::PrepareShow()
{
    const bool more = !ButtonSaveAndMore->isHidden();
    if (more)
        ButtonSaveAndMore->setDefault(true);
    else if (QPushButton *ok = PanelButtons->GetButton(btOK))
        ok->setDefault(true);
    Controls.SetEnabledAll(Editable);
    for (int i = 0; i < Controls.Count(); ++i) {
        const TEditFeld *entry = Controls.FieldOfEditor(i);
        // The time stamp field gets neither a read-only flag nor a colour here.
        if (entry->GetFieldName() == TimeStampField)
            continue;
        // Either setting is enough to lock an input: Locked, or Editing switched off.
        const bool readOnly = entry->Locked || !entry->Editing;
        Controls.SetReadOnly(i, readOnly);
        // The button colour marks an input that cannot be edited and is the starting value, so
        // modes other than change, new and copy show it throughout.
        QRgb colour = ButtonFaceColour();
        // Editable counts for the colour in change mode only: a field that is not locked turns
        // grey there when Editable is false, but keeps the window colour in new and copy mode.
        if (Mode == RecordEditMode::Change)
            colour = Editable && !readOnly ? WindowColour() : ButtonFaceColour();
        else if (Mode == RecordEditMode::New || Mode == RecordEditMode::Copy)
            colour = readOnly ? ButtonFaceColour() : WindowColour();
        Controls.SetColor(i, colour);
    }
    SetTexts();
    Controls.FocusEditor(FocusIndex);
}

void TFormDatensatzRecordEdit::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    PrepareShow();
}

// Reads the inputs once more before copying, so the target gets what they hold now, not what
// Record held at the last check.
void TFormDatensatzRecordEdit::TakeResult(TZubDatenSatz &target)
{
    TZubDbsBase *database = Database();
    Controls.ControlsToRecord(database, *Record, true);
    target.Assign(database, *Record);
}

// Checks in the order length, key, mandatory fields, OnValidate. The first two stop at once, the
// mandatory check goes through all fields before it fails, and OnValidate sees only records that
// passed the rest. Record is updated from the inputs even if the answer is false.
bool TFormDatensatzRecordEdit::CanSave()
{
    TZubDbsBase *database = Database();
    Controls.ControlsToRecord(database, *Record, true);

    // too long: the user may save the cut values
    QString tooLong;
    for (int i = 0; i < Controls.Count(); ++i) {
        if (!Controls.FitsLength(i))
            tooLong += Crlf + Controls.LabelCaption(i);
    }
    // Any answer but yes stops the save; the question lists the captions of all affected fields,
    // one per line.
    if (!tooLong.isEmpty() && AskSaveTooLongFields(tooLong) != mrYes)
        return false;

    // the key
    const QString table = Record->TableName();
    TZubDataBaseDescription dictionary;
    database->GetConfig().GetDataBaseDescription(dictionary);
    QStringList keyFields;
    dictionary.GetKeyFields(table, keyFields);
    // The key counts as empty only if all its fields are blank: a key of "A1" and "" passes, one
    // of "" and "  " does not. A table without key fields keeps the true set here and needs
    // AllowEmptyKey.
    bool keyEmpty = true;
    for (const QString &field : std::as_const(keyFields)) {
        if (!Record->GetRecord().ValueOrEmpty(field).trimmed().isEmpty())
            keyEmpty = false;
    }
    if (keyEmpty && !AllowEmptyKey) {
        NotifyUser(TranslateW(u"!!Primärschlüssel darf nicht leer sein!"_s), mtInformation);
        return false;
    }

    // mandatory fields, each one that is empty told once
    bool ok = true;
    const TZubRecord &values = Record->GetRecord();
    // The outer loop runs over the record's fields, so a field with several visible entries is
    // reported once. A mandatory entry that is not visible is not enforced.
    for (int f = 0; f < values.FieldCount(); ++f) {
        const QString field = values.GetField(f)->Name();
        bool mandatory = false;
        for (int i = 0; i < EditFields.VisibleCount() && !mandatory; ++i) {
            const TEditFeld *entry = EditFields.GetVisibleField(i);
            mandatory = entry->Mandatory
                && entry->GetFieldName().compare(field, Qt::CaseInsensitive) == 0;
        }
        if (!mandatory)
            continue;
        bool empty = false;
        // A multi-language field is judged by its text object; a null pointer means an ordinary
        // field, whose trimmed value decides.
        if (const TZubMultiSprache *text = Record->GetFieldMultiLang(table, field))
            empty = text->IsEmpty();
        else
            empty = values.GetField(f)->Value().trimmed().isEmpty();
        if (empty) {
            NotifyUser(TranslateW(u"!!Mussfelder dürfen nicht leer sein!"_s), mtInformation);
            ok = false;
        }
    }
    if (!ok)
        return false;
    // The handler receives ok as true and vetoes the save by setting it to false.
    if (OnValidate)
        OnValidate(this, *Record, ok);
    return ok;
}

void TFormDatensatzRecordEdit::OkClick()
{
    Controls.ControlsToRecord(Database(), *Record, true);
    // A refused save leaves the dialog open with the user's input.
    if (!CanSave())
        return;
    if (OnAccept)
        OnAccept(this);
    accept();
}

// Whatever earlier checks wrote into Record is simply not taken over; only an accepted dialog
// reaches TakeResult in ShowRecordDialog.
void TFormDatensatzRecordEdit::CancelClick()
{
    if (OnCancel)
        OnCancel(this);
    reject();
}

void TFormDatensatzRecordEdit::SaveAndMoreClick()
{
    TZubDbsBase *database = Database();
    Controls.ControlsToRecord(database, *Record, true);
    if (!CanSave())
        return;
    // The handler does the saving and must set ok to true; without a handler, or if it leaves ok
    // false, the inputs stay as they are.
    bool ok = false;
    if (OnSaveAndMore)
        OnSaveAndMore(this, *Record, ok);
    if (!ok)
        return;
    // the next record starts from the values the dialog was opened with
    SetMode(RecordEditMode::New);
    Record->InitNew(*database);
    Record->Assign(database, *Template);
    // Has to run between Assign, which would overwrite its changes, and RecordToControls, which
    // brings them into the inputs.
    if (OnPrepareNew)
        OnPrepareNew(*Record);
    Controls.RecordToControls(database, *Record);
    Controls.FocusFirstEditable();
}

void TFormDatensatzRecordEdit::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// ---------------------------------------------------------------------------

bool ShowRecordDialog(const TRecordDialogRequest &request, TZubDatenSatz &record,
    TZubDatenSatz *target, bool &cancelled)
{
    QWidget *owner = request.Owner ? request.Owner : request.Caller;
    auto *dialog = new TFormDatensatzRecordEdit(owner);
    // The dialog is a child of the owner and dies with it, possibly while ShowModal is running;
    // the guard then turns null, and deleting a null pointer does nothing.
    QPointer<TFormDatensatzRecordEdit> guard(dialog);
    if (request.Caller && request.Owner) {
        // the dialog reaches the caller's database also under another owner
        dialog->SetDbs(request.Caller->GetDbs());
        dialog->SetConfig(request.Caller->GetConfigObject());
    }
    bool result = false;
    try {
        // Comes first because SetRecord creates its copies through it.
        dialog->RecordClass = request.RecordClass;
        dialog->SetRecord(record, request.EditFields);
        dialog->SetActive(true);
        dialog->SetEditable(true);
        dialog->AllowEmptyKey = request.AllowEmptyKey;
        dialog->FocusIndex = request.FocusIndex;
        dialog->OnPrepareNew = request.OnPrepareNew;
        dialog->OnValidate = request.OnValidate;
        dialog->OnSaveAndMore = request.OnSaveAndMore;
        // Comes before SetMode, which chooses the default button by whether this one is hidden.
        // The button is offered for new records only, whatever the request says in other modes.
        dialog->ButtonSaveAndMore->setVisible(
            request.Mode == RecordEditMode::New && request.OfferSaveAndMore);
        dialog->SetMode(request.Mode);
        result = dialog->ShowModal() == QDialog::Accepted;
        // Records stored through OnSaveAndMore do not count here: cancelling after two such saves
        // still gives false and sets cancelled.
        cancelled = !result;
        if (result && guard)
            dialog->TakeResult(target ? *target : record);
    } catch (...) {
        // An exception passes on to the caller after the dialog is deleted; cancelled keeps the
        // caller's value if it was thrown before ShowModal returned.
        delete guard.data();
        throw;
    }
    delete guard.data();
    return result;
}

// An accepted change is written into record itself. The caller also serves as the dialog's parent,
// as no other owner is requested.
bool ShowChangeDialog(TZubForm *caller, const TDatenSatzClass &recordClass, TZubDatenSatz &record,
    bool &cancelled, const TRecordDialogCheck &onValidate, const TEditFelder *editFields,
    int focusIndex)
{
    TRecordDialogRequest request;
    request.Caller = caller;
    request.RecordClass = recordClass;
    request.Mode = RecordEditMode::Change;
    request.OnValidate = onValidate;
    request.EditFields = editFields;
    request.FocusIndex = focusIndex;
    return ShowRecordDialog(request, record, nullptr, cancelled);
}

// The first record is shown as passed in, so the caller prepares it; onPrepareNew is called for
// the records that follow a save-and-more. On OK, record receives the last one entered.
bool ShowNewDialog(TZubForm *caller, const TDatenSatzClass &recordClass, TZubDatenSatz &record,
    bool &cancelled, const TPrepareNewRecord &onPrepareNew, const TRecordDialogCheck &onValidate,
    const TRecordDialogCheck &onSaveAndMore, const TEditFelder *editFields)
{
    TRecordDialogRequest request;
    request.Caller = caller;
    request.RecordClass = recordClass;
    request.Mode = RecordEditMode::New;
    request.OfferSaveAndMore = true;
    request.OnPrepareNew = onPrepareNew;
    request.OnValidate = onValidate;
    request.OnSaveAndMore = onSaveAndMore;
    request.EditFields = editFields;
    return ShowRecordDialog(request, record, nullptr, cancelled);
}

#include "moc_zub_record_edit_dialog.cpp"
