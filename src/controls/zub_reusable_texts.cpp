/*
 * Lets a multilingual edit refer to a shared text, and provides the chooser and dialog behind
 * that. The edit's id menu starts AssignReusableText, which opens the chooser through ChooseTextId
 * and hands the returned id to BindTextId to load the texts. From within the chooser, NewText and
 * EditText open the dialog through CreateReusableText and EditReusableText, and the dialog writes
 * to the database in ClickOk. An empty id stands for a cancelled choice on the way back. Two
 * replaceable functions, shared by all instances, can take the place of the chooser and of showing
 * the dialog.
 */
#include "controls/zub_reusable_texts.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Each row of the table holds the wording of one language (S_SPRACH) under a text id (S_TEXTID),
// with the wording itself in S_BENENN. Several rows can share both id and language.
const QString Sprache = u"SPRACHE"_s;
const QString STextId = u"S_TEXTID"_s;
const QString SSprach = u"S_SPRACH"_s;
const QString SBenenn = u"S_BENENN"_s;

TQKSprachEditWithTextId::TChooser &Chooser()
{
    // Created on first use. While it is empty, AssignReusableText opens the built-in chooser.
    static TQKSprachEditWithTextId::TChooser chooser;
    return chooser;
}

TSearchTextIDGrid::TEditDialogRunner &EditRunner()
{
    static TSearchTextIDGrid::TEditDialogRunner runner;
    return runner;
}

bool RunEditDialog(TFormEditTextId &dialog)
{
    // A runner replaces showing the dialog, so nothing is stored unless the runner calls ClickOk
    // itself.
    if (EditRunner())
        return EditRunner()(dialog);
    return dialog.ShowModal() == QDialog::Accepted;
}

// The nearest program form among the widget's parents.
TZubForm *OwningForm(QWidget *widget)
{
    // The search starts with the widget itself, so a form passed in is its own answer. Without any
    // form in the chain the result is null.
    for (QObject *object = widget; object != nullptr; object = object->parent()) {
        if (auto *form = qobject_cast<TZubForm *>(object))
            return form;
    }
    return nullptr;
}

} // namespace

// --- the edit with text id ----------------------------------------------------------------

TQKSprachEditWithTextId::TQKSprachEditWithTextId(QWidget *parent)
    : TQKSprachEdit(parent)
{
    // The base created its editor before this class was complete.
    CreateIdButton();
    // Virtual calls made by the base constructor do not reach the overrides of this class, so the
    // state of the button is set here.
    UpdateLook();
}

void TQKSprachEditWithTextId::SetChooser(TChooser chooser)
{
    // An empty function brings the built-in chooser back.
    Chooser() = std::move(chooser);
}

// A database set explicitly wins over the one of the surrounding form. With neither a database nor
// a form this throws, so the result is looked up at each use, when the widget has its parents.
TZubDbsBase *TQKSprachEditWithTextId::Dbs() const
{
    if (m_dbs != nullptr)
        return m_dbs;
    TZubForm *form = OwningForm(const_cast<TQKSprachEditWithTextId *>(this));
    if (form == nullptr)
        throw QKException(u"No database for reusable texts"_s);
    return form->GetDbs();
}

// The base makes a new editor here, so the id button is made anew as well.
QLineEdit *TQKSprachEditWithTextId::CreateEdit()
{
    QLineEdit *edit = TQKSprachEdit::CreateEdit();
    CreateIdButton();
    return edit;
}

QLineEdit *TQKSprachEditWithTextId::CreateMemo()
{
    QLineEdit *edit = TQKSprachEdit::CreateMemo();
    CreateIdButton();
    return edit;
}

// Can be called repeatedly: the old button and menu go first. The button lives in the editor host
// and its QPointer turns null if the host takes it along. The menu belongs to this widget, and
// setMenu does not hand it over, so it is deleted separately. Editor types other than edit and
// memo end up with neither.
void TQKSprachEditWithTextId::CreateIdButton()
{
    delete m_idButton;
    m_idButton = nullptr;
    delete m_idMenu;
    m_idMenu = nullptr;
    if (EditorType() != EditCtrl && EditorType() != MemoCtrl)
        return;
    m_idButton = new QToolButton(EditorHost());
    m_idButton->setFixedSize(19, 19);
    m_idButton->setText(u"id"_s);
    m_idButton->setPopupMode(QToolButton::InstantPopup);
    EditorHost()->layout()->addWidget(m_idButton);
    m_idMenu = new QMenu(this);
    // UpdateIdButton addresses these entries by position, so their order here must match the
    // indexes there.
    m_idMenu->addAction(TranslateW(u"!!Wiederverwendbaren Text zuweisen"_s), this,
        &TQKSprachEditWithTextId::AssignReusableText);
    m_idMenu->addAction(
        TranslateW(u"!!Texte leeren"_s), this, &TQKSprachEditWithTextId::EmptyTexts);
    m_idMenu->addAction(TranslateW(u"!!In normalen Text wandeln"_s), this,
        &TQKSprachEditWithTextId::ConvertToNormalText);
    m_idMenu->addAction(TranslateW(u"!!In wiederverwendbaren Text wandeln"_s), this,
        &TQKSprachEditWithTextId::ConvertToReusableText);
    m_idButton->setMenu(m_idMenu);
}

// The caption shows whether the value is bound: "ID" with a text id, "id" without. For an unbound,
// editable value with m_onlyTextId on, entries 0, 1 and 3 are enabled and entry 2 is not, since a
// normal text is not allowed there.
void TQKSprachEditWithTextId::UpdateIdButton()
{
    if (m_idButton == nullptr || m_idMenu == nullptr)
        return;
    const bool bound = !m_value.TextId().trimmed().isEmpty();
    m_idButton->setText(bound ? u"ID"_s : u"id"_s);
    const QList<QAction *> actions = m_idMenu->actions();
    actions.at(0)->setEnabled(!m_readOnly);
    actions.at(1)->setEnabled(!m_readOnly);
    actions.at(2)->setEnabled(!m_readOnly && !m_onlyTextId);
    actions.at(3)->setEnabled(!bound && !m_readOnly);
}

void TQKSprachEditWithTextId::SetIsOnlyTextIdAllowed(bool on)
{
    m_onlyTextId = on;
    UpdateLook();
}

// A bound value is not considered here; its editor is disabled by AssignValue and BindTextId
// instead. The button comes last and depends on the value, so call this after every change of the
// text id.
void TQKSprachEditWithTextId::UpdateLook()
{
    if (m_readOnly || !IsLanguageKnown())
        ApplyLook(true);
    else
        ApplyLook(m_onlyTextId);
    UpdateIdButton();
}

// A bound value counts as read-only because its wording belongs to the shared text. With
// m_onlyTextId on, an unbound value cannot be typed into either, only bound through the menu.
bool TQKSprachEditWithTextId::GetReadOnly() const
{
    if (m_readOnly || !m_value.TextId().trimmed().isEmpty())
        return true;
    return m_onlyTextId;
}

void TQKSprachEditWithTextId::AssignValue(const TZubMultiSprache &value)
{
    // The base goes first because the lines below read the new m_value.
    TQKSprachEdit::AssignValue(value);
    // A bound value keeps its texts in the reusable text.
    if (Editor() != nullptr)
        Editor()->setEnabled(m_value.TextId().trimmed().isEmpty());
    UpdateLook();
}

// Keeps the chosen language if the value still has it, otherwise takes the first one. With
// languages de and en, a remembered fr becomes de; with no languages nothing is selected.
void TQKSprachEditWithTextId::RefillLanguages()
{
    const QString remembered = GetLanguage();
    {
        // Blocked so that clearing and refilling are not taken for a choice by the user. For the
        // same reason the text is shown explicitly at the end.
        QSignalBlocker block(Selector());
        Selector()->clear();
        Selector()->addItems(m_value.Languages());
    }
    const QString code = m_value.Languages().contains(remembered)
        ? remembered
        : (Selector()->count() > 0 ? Selector()->itemText(0) : QString());
    {
        QSignalBlocker block(Selector());
        Selector()->setCurrentIndex(Selector()->findText(code));
    }
    UpdateLook();
    ShowLanguageText();
}

void TQKSprachEditWithTextId::AssignReusableText()
{
    // Remembered because binding replaces the languages of the value; it is selected again
    // afterwards.
    const QString language = GetLanguage();
    SetDialogOpen(true);
    QString textId;
    try {
        if (Chooser())
            textId = Chooser()(*this);
        else
            textId = ChooseTextId(OwningForm(this), Dbs(), CharCase(), m_editTextId);
    } catch (...) {
        // The dialog mark must be taken back on this way out too, as Dbs, the chooser and the
        // database can throw.
        SetDialogOpen(false);
        throw;
    }
    SetDialogOpen(false);
    // An empty id means the choice was cancelled, and the value keeps its texts and binding.
    if (!textId.trimmed().isEmpty()) {
        BindTextId(textId);
        SelectLanguage(language);
    }
    FocusEdit();
    UpdateLook();
    FireChanged();
}

// Needs an existing editor, which is used without a check.
void TQKSprachEditWithTextId::BindTextId(const QString &textId)
{
    TZubDbsBase *dbs = Dbs();
    TZubMultiSprache found;
    if (dbs->LoadTextById(found, textId)) {
        // The languages are set before the found texts are filled in, and the id is put on only
        // after the load has succeeded.
        m_value.SetLanguages(dbs->GetConfig().GetDataBaseLanguages());
        m_value.UpdateExistingTexts(found);
        m_value.SetTextId(textId);
        Editor()->setEnabled(false);
    } else {
        m_value.ClearTexts();
        Editor()->setEnabled(true);
    }
    UpdateLook();
}

// Drops both wording and binding from this value alone; the shared text in the database is not
// touched.
void TQKSprachEditWithTextId::EmptyTexts()
{
    m_value.ClearTexts();
    m_value.SetTextId(QString());
    Editor()->setEnabled(true);
    UpdateLook();
    FireChanged();
}

// Only the reference goes. The texts loaded when binding stay in the value as its own copy and can
// be edited from now on.
void TQKSprachEditWithTextId::ConvertToNormalText()
{
    m_value.SetTextId(QString());
    Editor()->setEnabled(true);
    UpdateLook();
    FireChanged();
}

// Keeps the texts and puts them under a new id. Nothing is written to the database here; the
// change is only announced. The menu offers this just for unbound values, so it does not replace
// an existing id.
void TQKSprachEditWithTextId::ConvertToReusableText()
{
    m_value.SetTextId(CreateGuidId());
    UpdateLook();
    FireChanged();
}

// --- the dialog of one reusable text ----------------------------------------------------

TFormEditTextId::TFormEditTextId(QWidget *owner)
    : TZubForm(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    SetCaptionTranslated(this, u"!!Wiederverwendbarer Text"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new TQKTitle(this);
    m_title->setObjectName(u"QKTitle1"_s);
    m_title->setFixedHeight(50);
    m_title->SetCaption(TranslateW(u"!!Wiederverwendbaren Text anlegen"_s));
    layout->addWidget(m_title);
    auto *body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(Translated(new QLabel(this), u"!!Text"_s), 0, 0);
    m_text = new TQKSprachEdit(this);
    m_text->setObjectName(u"edtText"_s);
    m_text->SetEditorType(MemoCtrl);
    m_text->SetMultiLine(true);
    body->addWidget(m_text, 0, 1);
    auto *idLabel = Translated(new QLabel(this), u"!!Text-ID"_s);
    // The id row stays hidden, yet m_id is where the dialog keeps its text id: SetTextId writes it
    // and GetTextId reads it.
    idLabel->setVisible(false);
    m_id = new QLineEdit(this);
    m_id->setObjectName(u"edtID"_s);
    m_id->setReadOnly(true);
    m_id->setEnabled(false);
    m_id->setVisible(false);
    body->addWidget(idLabel, 1, 0);
    body->addWidget(m_id, 1, 1);
    layout->addLayout(body, 1);
    auto *buttons = new TQKButtonPanel(this);
    buttons->setObjectName(u"QKButtonPanel1"_s);
    buttons->SetButtonsVisible({ btOK, btAbbrechen });
    // The dialog stays open when storing fails, so the entered texts are not lost.
    buttons->SetOnClickOk([this](QObject *) {
        if (ClickOk())
            accept();
    });
    buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(buttons);
    // The added 50 matches the fixed height of the title, which makes 211 in all.
    resize(307, 161 + 50);
}

// Needs the database, and resets the mode, so SetMode has to follow. Until then ClickOk refuses to
// store.
void TFormEditTextId::Prepare()
{
    m_mode = mNone;
    TZubConfig &config = GetDbs()->GetConfig();
    for (const QString &language : config.GetDataBaseLanguages())
        m_text->SetLanguageText(language, QString());
    m_text->SelectLanguage(config.GetDataBaseSprache());
}

void TFormEditTextId::SetTitle(const QString &title)
{
    m_title->SetCaption(title);
}

// A non-blank id loads its stored texts at once, so the database must be set before. An id without
// rows leaves the texts already entered as they are.
void TFormEditTextId::SetTextId(const QString &textId)
{
    m_id->setText(textId);
    if (!textId.trimmed().isEmpty()) {
        m_id->setReadOnly(true);
        LoadTexts();
    }
}

QString TFormEditTextId::GetTextId() const
{
    return m_id->text();
}

void TFormEditTextId::SetCharCase(TElEditCharCase charCase)
{
    m_text->SetCharCase(charCase);
}

// Rows are read by text id alone and may repeat a language; each one overwrites the entry of its
// language, so the last row counts. Languages without a row keep their present text.
void TFormEditTextId::LoadTexts()
{
    TZubRecords rows;
    GetDbs()->ReadRecords(rows, Sprache, { GetTextId() }, { STextId });
    rows.Sort({ SSprach });
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord *row = rows.GetRecord(i);
        m_text->SetLanguageText(row->ValueOrEmpty(SSprach), row->ValueOrEmpty(SBenenn));
    }
}

// Creating and editing are stored the same way, under the id held by the dialog. If there are
// errors, the first one is shown and the false result keeps the dialog open.
bool TFormEditTextId::ClickOk()
{
    if (m_mode == mNone)
        return false;
    TZubMultiSprache value(m_text->Value());
    value.SetTextId(GetTextId());
    QStringList errors;
    GetDbs()->StoreTextById(GetTextId(), value, &errors);
    if (errors.isEmpty())
        return true;
    ShowErrorMessage(errors.first());
    return false;
}

// --- the chooser ------------------------------------------------------------------------

void TSearchTextIDGrid::SetEditDialogRunner(TEditDialogRunner runner)
{
    EditRunner() = std::move(runner);
}

TSearchTextIDGrid::TSearchTextIDGrid(QWidget *owner, TZubDbsBase *dbs)
    : TFormSimpleSelectSearchGrid(owner)
{
    SetDbs(dbs);
    SetTitle(TranslateW(u"!!Wiederverwendbare Texte"_s));
    m_newText = Translated(new QPushButton(SearchPanel()), u"!!Neuer Text"_s);
    SearchPanel()->layout()->addWidget(m_newText);
    connect(m_newText, &QPushButton::clicked, this, &TSearchTextIDGrid::NewText);
    m_miEdit = GridMenu()->addAction(
        TranslateW(u"!!Text bearbeiten"_s), this, &TSearchTextIDGrid::EditText);
    m_miEdit->setObjectName(u"miEdit"_s);
    m_miNew
        = GridMenu()->addAction(TranslateW(u"!!Neuer Text"_s), this, &TSearchTextIDGrid::NewText);
    m_miNew->setObjectName(u"miNew"_s);

    SetTable(Sprache);
    SetSearchField(SBenenn);
    TStuecklistenFelder layout;
    auto id = std::make_unique<TStuecklistenFeld>();
    id->SetName(Sprache + u'.' + STextId);
    id->Caption.SetText(ViewerLanguage(), TranslateW(u"!!Text-ID"_s));
    id->Width = 10;
    // The id is carried along in each row without being shown; the user picks by wording.
    id->Visible = false;
    layout.Add(std::move(id));
    auto text = std::make_unique<TStuecklistenFeld>();
    text->SetName(Sprache + u'.' + SBenenn);
    text->Caption.SetText(ViewerLanguage(), TranslateW(u"!!Gefundene Texte"_s));
    text->Width = 100;
    layout.Add(std::move(text));
    SetFieldLayout(layout);
    // Limits the search to the wording in the database language. The other languages of a text are
    // not listed.
    SetFixedFilter(SSprach, DataBaseLanguage());
}

TSearchTextIDGrid::~TSearchTextIDGrid() = default;

// Each call adds a connection and removes none, so set the case once per chooser. The handler
// reacts to textEdited, which setText does not emit, so it does not trigger itself: typing "ab"
// gives "AB" in upper case.
void TSearchTextIDGrid::SetCharCase(TElEditCharCase charCase)
{
    m_charCase = charCase;
    if (charCase == eecUpperCase)
        connect(SearchEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { SearchEdit()->setText(text.toUpper()); });
    else if (charCase == eecLowerCase)
        connect(SearchEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { SearchEdit()->setText(text.toLower()); });
}

void TSearchTextIDGrid::AddConditions(TSqlCondition &group)
{
    // Keeps out texts that are not shared. What slips through with a null id is dropped in
    // AddResultRow.
    group.AddValueComparison(u"and"_s, Sprache, STextId, u"<>"_s, QString());
}

void TSearchTextIDGrid::StartSearch()
{
    // Must be emptied before the base starts, or texts found by the previous search would be taken
    // for duplicates.
    m_shownIds.clear();
    TFormSimpleSelectSearchGrid::StartSearch();
    if (m_newText != nullptr)
        m_newText->setVisible(false);
}

void TSearchTextIDGrid::StopSearch()
{
    TFormSimpleSelectSearchGrid::StopSearch();
    if (m_newText != nullptr)
        m_newText->setVisible(true);
    m_shownIds.clear();
}

// If three fields use the same text, the search delivers its id three times: the first row is
// shown and the other two are dropped.
void TSearchTextIDGrid::AddResultRow(const TZubRecord &record)
{
    const QString id = record.ValueOrEmpty(STextId);
    // Every field that uses a reusable text has its own rows: list it once.
    // A row without an id never belongs here (some databases store the
    // empty id as null, which "<>" does not reach).
    if (id.trimmed().isEmpty() || m_shownIds.contains(id))
        return;
    TFormSimpleSelectSearchGrid::AddResultRow(record);
    m_shownIds.append(id);
}

void TSearchTextIDGrid::UpdateButtons()
{
    TFormSimpleSelectSearchGrid::UpdateButtons();
    // The entries are null until the constructor has made them, so an earlier update skips them.
    // SetEditAllowed only stores its flag, which takes effect with the next update.
    if (m_miEdit != nullptr)
        m_miEdit->setEnabled(HasSelectedKey() && m_editAllowed);
    if (m_miNew != nullptr)
        m_miNew->setEnabled(true);
}

bool TSearchTextIDGrid::ReadLanguageRow(const QString &textId, TZubRecord &record)
{
    // The values must stand in the same order as the key columns: language first, then text id.
    return GetDbs()->ReadRecord(record, Sprache, { DataBaseLanguage(), textId }, { SSprach, STextId });
}

void TSearchTextIDGrid::NewText()
{
    QString textId;
    // What was typed into the search becomes the first wording of the new text.
    if (!CreateReusableText(this, m_charCase, SearchEdit()->text().trimmed(), textId))
        return;
    TZubRecord record;
    if (ReadLanguageRow(textId, record)) {
        // Calls the base directly to get past the duplicate check, then records the id so that the
        // same text is not listed again. Selecting the row lets the user accept the new text
        // straight away.
        TFormSimpleSelectSearchGrid::AddResultRow(record);
        m_shownIds.append(textId);
        SelectLastRow();
    }
}

void TSearchTextIDGrid::EditText()
{
    if (!HasSelectedKey())
        return;
    const QString textId = GetSelectedKey();
    if (!EditReusableText(this, m_charCase, textId))
        return;
    TZubRecord record;
    // The row is read back from the database so that the list shows the wording as stored.
    if (ReadLanguageRow(textId, record))
        UpdateSelectedRow(record);
}

// --- the entry points -------------------------------------------------------------------

QString ChooseTextId(QWidget *owner, TZubDbsBase *dbs, TElEditCharCase charCase, bool editAllowed)
{
    TSearchTextIDGrid chooser(owner, dbs);
    SetCaptionTranslated(chooser.SearchLabel(), u"!!Text"_s);
    chooser.SetMinSearchLength(4);
    chooser.SetCharCase(charCase);
    chooser.SetEditAllowed(editAllowed);
    // The chooser lives on the stack, so the key is returned by value before it goes.
    if (chooser.ShowModal() == QDialog::Accepted)
        return chooser.GetSelectedKey();
    return QString();
}

// The order matters: Prepare needs the database and clears mode and texts, so both are set after
// it. The new id comes last and has no stored rows, so the prefilled wording survives. textId is
// written only on success.
bool CreateReusableText(
    TSearchTextIDGrid *chooser, TElEditCharCase charCase, const QString &text, QString &textId)
{
    TFormEditTextId dialog(chooser);
    dialog.SetDbs(chooser->GetDbs());
    dialog.Prepare();
    dialog.SetMode(TFormEditTextId::mCreate);
    dialog.SetCharCase(charCase);
    dialog.SetTitle(TranslateW(u"!!Wiederverwendbaren Text anlegen"_s));
    const QString language = chooser->GetDbs()->GetConfig().GetDataBaseSprache();
    dialog.TextEdit()->SetLanguageText(language, text);
    dialog.TextEdit()->SelectLanguage(language);
    dialog.SetTextId(CreateGuidId());
    if (!RunEditDialog(dialog))
        return false;
    textId = dialog.GetTextId();
    return true;
}

bool EditReusableText(TSearchTextIDGrid *chooser, TElEditCharCase charCase, const QString &textId)
{
    TFormEditTextId dialog(chooser);
    dialog.SetDbs(chooser->GetDbs());
    dialog.Prepare();
    dialog.SetMode(TFormEditTextId::mEdit);
    dialog.SetCharCase(charCase);
    dialog.SetTitle(TranslateW(u"!!Wiederverwendbaren Text bearbeiten"_s));
    // Comes last, as it loads the stored texts over the empty ones that Prepare has put in.
    dialog.SetTextId(textId);
    return RunEditDialog(dialog);
}

#include "moc_zub_reusable_texts.cpp"
