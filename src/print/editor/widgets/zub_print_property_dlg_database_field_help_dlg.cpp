/*
 * Builds the controls of the text-source picker and keeps them in step with one bound text field,
 * which the picker points to and does not own. LoadField narrows the offered kinds, fills the
 * pages and shows the field's values, while a busy flag keeps the control signals from writing
 * anything back. After that a change by the user runs through ApplyToField, which copies the
 * controls of the selected kind into the field and then calls OnChange. The number of a kind
 * serves as bit position, combo data and notebook page index alike, so these three must stay
 * aligned. A second dialog edits the higher-level lookup on its own copy and hands it back on OK.
 */
#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_structure.h"

#include "config/zub_config.h"
#include "controls/zub_sprach_edit.h"
#include "model/zub_data_dictionary.h"
#include "relatedinfo/zub_note_categories.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// clang-format off
const QString CorrectionNote = u"!!Positive Werte bedeuten eine Ebene unterhalb des gesuchten Stücklistentyps. Negative Werte oberhalb."_s;
// clang-format on

const QString CustomPropertiesKey
    = u"DATABASE\\RelatedInfo\\Stueckliste\\CommonInfo\\CustomProperties"_s;

// The kinds of the kind chooser in their order, with their bits.
struct THelpKindEntry {
    // Serves as the shift count in KindBit, as the item data of ComboArt and, through
    // SelectedKind, as the page index of the Notebook.
    quint8 Kind;
    QStringView Caption;
};

// The order matters beyond looks: LoadField preselects the first entry that is offered, so the
// database text is the default wherever it is allowed.
constexpr THelpKindEntry HelpKindEntries[] = {
    { tdkDatabase, u"!!Text aus Datenbank" },
    { tdkPartProperty, u"!!Text aus Teileeigenschaften" },
    { tdkFixedText, u"!!Fester Text" },
    { tdkFunction, u"!!Funktion" },
    { tdkControlFile, u"!!Text aus Steuerdatei" },
};

// Turns a kind into its mask bit, e.g. kind 3 gives 8. A number outside 0 to 5 gives 0, so a mask
// test with it fails instead of shifting out of range. LoadField uses it for the layout kinds of
// the functions as well.
quint8 KindBit(int kind)
{
    return kind >= 0 && kind <= 5 ? quint8(1u << kind) : 0;
}

// Besides enabling the combo this recolours its background: a slightly lightened window colour
// when enabled, the plain button colour when not (a factor of 100 leaves a colour unchanged).
void SetEnabledLook(QComboBox *combo, bool enabled)
{
    combo->setEnabled(enabled);
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base,
        palette.color(enabled ? QPalette::Window : QPalette::Button).lighter(enabled ? 110 : 100));
    combo->setPalette(palette);
}

} // namespace

// --- the picker ------------------------------------------------------------------------------

TFormPrintPropertyDlgDataBaseFieldHelpDlg::TFormPrintPropertyDlgDataBaseFieldHelpDlg(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormPrintPropertyDlgDataBaseFieldHelpDlg"_s);
    SetCaptionTranslated(this, u"!!Text festlegen..."_s);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    formLayout->addWidget(PanelMain);
    auto *mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    PanelTop = new QWidget(PanelMain);
    PanelTop->setObjectName(u"PanelTop"_s);
    auto *topLayout = new QFormLayout(PanelTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    ComboArt = new QComboBox(PanelTop);
    ComboArt->setObjectName(u"ComboArt"_s);
    topLayout->addRow(TranslateW(u"!!Textart:"_s), ComboArt);
    mainLayout->addWidget(PanelTop);

    Notebook = new QStackedWidget(PanelMain);
    Notebook->setObjectName(u"Notebook"_s);
    mainLayout->addWidget(Notebook, 1);
    // One page for each kind number, so that a kind can be used directly as the page index. The
    // page of kind 4, the formatted text, stays empty because the picker has no entry for it.
    QWidget *pages[6];
    for (int i = 0; i < 6; ++i) {
        pages[i] = new QWidget(Notebook);
        Notebook->addWidget(pages[i]);
    }

    // database text and part property: a name, a language, the higher level
    const auto sourcePage
        = [this](QWidget *page, QWidget *name, QLabel *&label, QComboBox *&language,
              QCheckBox *&ausRoot, QPushButton *&settings, const QString &suffix) {
              // Shared by two pages: an empty suffix builds the database page, "Prop" the
              // part-property page. The control parameters are references to the member pointers,
              // so the call itself sets the members of the page it builds.
              auto *layout = new QFormLayout(page);
              layout->addRow(TranslateW(suffix.isEmpty() ? u"!!Feld:"_s : u"!!Name:"_s), name);
              label = Translated(new QLabel(page), u"!!Sprache:"_s);
              language = new QComboBox(page);
              language->setObjectName(u"ComboSprache"_s + suffix);
              layout->addRow(label, language);
              ausRoot = Translated(new QCheckBox(page), u"!!aus übergeordneter Baugruppe"_s);
              ausRoot->setObjectName(u"CheckBoxAusRoot"_s + suffix);
              settings = Translated(new QPushButton(page), u"!!Einstellungen..."_s);
              settings->setObjectName(u"ButtonEinstellungen"_s + suffix);
              auto *row = new QHBoxLayout();
              row->addWidget(ausRoot);
              row->addWidget(settings);
              row->addStretch(1);
              layout->addRow(row);
          };
    auto *dbRow = new QWidget(pages[tdkDatabase]);
    auto *dbRowLayout = new QHBoxLayout(dbRow);
    dbRowLayout->setContentsMargins(0, 0, 0, 0);
    EditDataBase = new QLineEdit(dbRow);
    EditDataBase->setObjectName(u"EditDataBase"_s);
    ButtonDataBase = new QToolButton(dbRow);
    ButtonDataBase->setObjectName(u"ButtonDataBase"_s);
    QImage picture;
    GetNamedPng(u"ImgDb_12"_s, picture);
    // Without the picture the button would have no face at all, so it falls back to three dots.
    if (picture.isNull())
        ButtonDataBase->setText(u"..."_s);
    else
        ButtonDataBase->setIcon(QIcon(QPixmap::fromImage(picture)));
    dbRowLayout->addWidget(EditDataBase, 1);
    dbRowLayout->addWidget(ButtonDataBase);
    sourcePage(pages[tdkDatabase], dbRow, LabelSprache, ComboSprache, CheckBoxAusRoot,
        ButtonEinstellungen, QString());

    ComboPropertyTypes = new QComboBox(pages[tdkPartProperty]);
    ComboPropertyTypes->setObjectName(u"ComboPropertyTypes"_s);
    // Editable, so that a property name missing from the configured categories can still be typed
    // and shown.
    ComboPropertyTypes->setEditable(true);
    sourcePage(pages[tdkPartProperty], ComboPropertyTypes, LabelSpracheProp, ComboSpracheProp,
        CheckBoxAusRootProp, ButtonEinstellungenProp, u"Prop"_s);

    auto *functionLayout = new QFormLayout(pages[tdkFunction]);
    ComboFunction = new QComboBox(pages[tdkFunction]);
    ComboFunction->setObjectName(u"ComboFunction"_s);
    functionLayout->addRow(TranslateW(u"!!Funktion:"_s), ComboFunction);

    auto *controlLayout = new QFormLayout(pages[tdkControlFile]);
    EditSteuerFeld = new QLineEdit(pages[tdkControlFile]);
    EditSteuerFeld->setObjectName(u"EditSteuerFeld"_s);
    controlLayout->addRow(TranslateW(u"!!Feld:"_s), EditSteuerFeld);

    // Both editors and the language box live on this page together; SwitchFixedTextEditors decides
    // which of the two editors is shown.
    auto *fixedLayout = new QVBoxLayout(pages[tdkFixedText]);
    EditStatic = new QPlainTextEdit(pages[tdkFixedText]);
    EditStatic->setObjectName(u"EditStatic"_s);
    SprachEditStatic = new TQKSprachEdit(pages[tdkFixedText]);
    SprachEditStatic->setObjectName(u"SprachEditStatic"_s);
    SprachEditStatic->SetEditorType(MemoCtrl);
    SprachEditStatic->SetMultiLine(true);
    pnlSprache = Translated(new QGroupBox(pages[tdkFixedText]), u"!!Sprache"_s);
    pnlSprache->setObjectName(u"pnlSprache"_s);
    auto *boxLayout = new QVBoxLayout(pnlSprache);
    boxSprache = new QComboBox(pnlSprache);
    boxSprache->setObjectName(u"boxSprache"_s);
    boxLayout->addWidget(boxSprache);
    fixedLayout->addWidget(EditStatic, 1);
    fixedLayout->addWidget(SprachEditStatic);
    fixedLayout->addWidget(pnlSprache);

    // The page follows the kind even while a field is being loaded; the write behind it is then
    // stopped by the busy flag.
    connect(ComboArt, &QComboBox::currentIndexChanged, this, [this] {
        Notebook->setCurrentIndex(SelectedKind());
        ApplyToField();
    });
    // textEdited reports typing but not setText, so code that sets the text has to call
    // UpdateDataBasePage itself. The page is updated first because that may clear the language or
    // the higher-level box, and ApplyToField must read the result.
    connect(EditDataBase, &QLineEdit::textEdited, this, [this] {
        UpdateDataBasePage();
        ApplyToField();
    });
    connect(ButtonDataBase, &QToolButton::clicked, this, [this] { ChooseDataBaseField(); });
    for (QComboBox *combo : { ComboSprache, ComboFunction, ComboSpracheProp })
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ApplyToField(); });
    // Listens to the text rather than the index, because in an editable combo a typed name need
    // not change the index.
    connect(ComboPropertyTypes, &QComboBox::currentTextChanged, this, [this] { ApplyToField(); });
    for (QCheckBox *box : { CheckBoxAusRoot, CheckBoxAusRootProp })
        connect(box, &QCheckBox::toggled, this, [this] { ApplyToField(); });
    connect(ButtonEinstellungen, &QPushButton::clicked, this, [this] { OpenSettings(false); });
    connect(ButtonEinstellungenProp, &QPushButton::clicked, this, [this] { OpenSettings(true); });
    // This signal and the two below also fire when LoadField sets the text; the busy flag keeps
    // those from being taken for user input.
    connect(EditSteuerFeld, &QLineEdit::textChanged, this, [this] { ApplyToField(); });
    connect(EditStatic, &QPlainTextEdit::textChanged, this, [this] { ApplyToField(); });
    connect(SprachEditStatic, &TQKSprachEdit::Changed, this, [this] { ApplyToField(); });
    // The editors are switched first, so that the text has moved to the editor from which
    // ApplyToField then reads.
    connect(boxSprache, &QComboBox::currentIndexChanged, this, [this] {
        SwitchFixedTextEditors();
        ApplyToField();
    });
    InitForm();
}

TFormPrintPropertyDlgDataBaseFieldHelpDlg::~TFormPrintPropertyDlgDataBaseFieldHelpDlg() = default;

void TFormPrintPropertyDlgDataBaseFieldHelpDlg::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// Hides the chooser row but not its role: ComboArt keeps its selection, and SelectedKind goes on
// reading it.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::SetKindChooserVisible(bool visible)
{
    PanelTop->setVisible(visible);
}

// Can be null, so the callers test the result or pass it on to code that does.
TZubConfig *TFormPrintPropertyDlgDataBaseFieldHelpDlg::Config() const
{
    return LayoutConfigOf(m_root);
}

// With no layout bound the picker behaves as for a single language, and LanguageCount is 0
// accordingly.
bool TFormPrintPropertyDlgDataBaseFieldHelpDlg::IsMultiLanguageRoot() const
{
    return m_root != nullptr && m_root->IsMultiLanguage();
}

int TFormPrintPropertyDlgDataBaseFieldHelpDlg::LanguageCount() const
{
    return m_root != nullptr ? m_root->GetLanguageCount() : 0;
}

// The fallback is a valid page index, so the result can go straight to the Notebook even when no
// kind is offered.
int TFormPrintPropertyDlgDataBaseFieldHelpDlg::SelectedKind() const
{
    if (ComboArt->currentIndex() < 0)
        return tdkDatabase;
    const int kind = ComboArt->currentData().toInt();
    return kind >= 0 && kind <= 5 ? kind : tdkDatabase;
}

// Order matters here: the kinds, functions and language lists must be filled before the field's
// values can be selected in them, and the fixed-text editors are switched last, once the language
// box and both texts are in place.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::LoadField(TPrintPropertyTextDataField *field,
    TPrintConfigBase *root, bool showHigherLevel, int dataContext, quint16 chooserFlags,
    quint8 allowedKinds, quint8 functionGroup)
{
    // Filling the controls fires their change signals. While this is set ApplyToField returns at
    // once, so the half-filled controls never reach the field.
    m_busy = true;
    m_field = field;
    m_root = root;
    m_dataContext = dataContext;
    m_chooserFlags = chooserFlags;
    TZubConfig *config = Config();
    // The multilingual editor gets its languages while it still has none; a later load keeps the
    // languages and the current language it already has.
    if (config != nullptr && SprachEditStatic->Value().Count() == 0) {
        TZubMultiSprache languages;
        languages.SetLanguages(config->GetViewerAndDataBaseLanguages());
        SprachEditStatic->AssignValue(languages);
        SprachEditStatic->SelectLanguage(config->GetViewerLanguage());
    }

    // the kinds the layout offers
    quint8 offered = allowedKinds;
    // Both kinds need the consent of the layout; without a layout they are dropped from the mask.
    if (root == nullptr || !root->AllowsControlFileFields())
        offered &= quint8(~tdbControlFile);
    if (root == nullptr || !root->AllowsPartPropertyFields())
        offered &= quint8(~tdbPartProperty);
    // Keeps the mask after narrowing, not the one passed in.
    AllowedKinds = offered;
    ComboArt->clear();
    for (const THelpKindEntry &entry : HelpKindEntries) {
        if (offered & KindBit(entry.Kind))
            ComboArt->addItem(TranslateW(entry.Caption.toString()), int(entry.Kind));
    }
    ComboArt->setCurrentIndex(ComboArt->count() > 0 ? 0 : -1);
    // Set directly as well, since the combo sends no signal when its index stays the same. With no
    // kind offered this shows the database page.
    Notebook->setCurrentIndex(SelectedKind());

    // the functions of the layout kind and group
    m_functions.clear();
    ComboFunction->clear();
    // A layout kind used as a bit position: kind 2, for example, takes the functions whose
    // LayoutKinds contain 4. Without a layout kind 0 is assumed.
    const int helpKind = root != nullptr ? root->GetHelpDialogKind() : 0;
    for (const TPrintFieldFunction &function : TPrintDataObjectBase::FieldFunctions()) {
        if ((function.LayoutKinds & KindBit(helpKind)) && function.Group == functionGroup) {
            // Row n of the combo shows the translated caption and m_functions[n] holds the name
            // that is stored in the field. Both must grow together, as the row number is their
            // only link.
            m_functions.append(function.Name.toString());
            ComboFunction->addItem(TranslateW(function.DisplayName.toString()));
        }
    }

    // the part properties by category, their languages
    ComboPropertyTypes->clear();
    // Without a configuration the list stays empty and a property name can only be typed.
    if (config != nullptr) {
        TNoteCategoryList categories;
        categories.LoadFromConfig(*config, CustomPropertiesKey);
        QStringList names;
        categories.GetKeys(names);
        ComboPropertyTypes->addItems(names);
    }
    ComboPropertyTypes->setCurrentIndex(ComboPropertyTypes->count() > 0 ? 0 : -1);
    FillLanguageCombo(ComboSpracheProp, LabelSpracheProp);
    // In a single-language layout nothing is selected, so LanguageOf returns an empty language for
    // the part property.
    ComboSpracheProp->setCurrentIndex(
        IsMultiLanguageRoot() && ComboSpracheProp->count() > 0 ? 0 : -1);

    if (field != nullptr && (offered & KindBit(field->ValueTyp))) {
        // Fills ComboSprache, which the language selection below searches. The call after the
        // switch then judges the language and the higher-level box by the table name that has been
        // loaded by that time.
        UpdateDataBasePage();
        ComboArt->setCurrentIndex(ComboArt->findData(int(field->ValueTyp)));
        switch (field->ValueTyp) {
        case tdkDatabase:
            EditDataBase->setText(field->Value);
            SelectLanguage(ComboSprache, field->Sprache);
            CheckBoxAusRoot->setChecked(field->HigherLevel.AusRootKnoten);
            // The toggled signal cannot do this during loading, because ApplyToField returns
            // before it reaches the button.
            ButtonEinstellungen->setEnabled(CheckBoxAusRoot->isChecked());
            break;
        case tdkPartProperty:
            ComboPropertyTypes->setEditText(field->Value);
            SelectLanguage(ComboSpracheProp, field->Sprache);
            CheckBoxAusRootProp->setChecked(field->HigherLevel.AusRootKnoten);
            ButtonEinstellungenProp->setEnabled(CheckBoxAusRootProp->isChecked());
            break;
        case tdkFunction:
            // A name that is unknown or not offered for this layout gives -1, which leaves the
            // combo without a selection.
            ComboFunction->setCurrentIndex(m_functions.indexOf(field->Value));
            break;
        case tdkControlFile:
            EditSteuerFeld->setText(field->Value);
            break;
        default:
            break;
        }
        FillLanguageBox();
        if (field->ValueTyp == tdkFixedText) {
            // 0 marks a language-neutral text, held in Value. Other numbers, including -1 for a
            // field without a language choice, take the text from ValueMulti.
            if (field->UserLanguage == 0) {
                EditStatic->setPlainText(field->Value);
            } else {
                // Works on a copy of the editor's value and brings the field's texts into it,
                // instead of replacing the editor's value by ValueMulti.
                TZubMultiSprache value = SprachEditStatic->Value();
                value.UpdateExistingTexts(field->ValueMulti);
                SprachEditStatic->AssignValue(value);
            }
        }
        Notebook->setCurrentIndex(SelectedKind());
        UpdateDataBasePage();
    } else {
        // a kind not offered keeps its values until the user changes something
        FillLanguageBox();
    }
    CheckBoxAusRoot->setVisible(showHigherLevel);
    ButtonEinstellungen->setVisible(showHigherLevel);
    SwitchFixedTextEditors();
    m_busy = false;
}

// In a multilingual layout the numbered print languages come first and the database languages
// follow by name. With two print languages rows 0 and 1 are numbers and names start at row 2;
// SelectLanguage and LanguageOf rely on this order. Signals are blocked because clearing the list
// would otherwise write an empty language into the field.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::FillLanguageCombo(QComboBox *combo, QLabel *label)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    const bool multi = IsMultiLanguageRoot();
    if (multi) {
        const QString language = TranslateW(u"!!Sprache"_s);
        for (int n = 1; n <= LanguageCount(); ++n)
            combo->addItem(language + u' ' + QString::number(n));
    }
    if (TZubConfig *config = Config())
        combo->addItems(config->GetDataBaseLanguages());
    combo->setVisible(multi);
    label->setVisible(multi);
}

// A number is the 1-based position of a print language, so "2" selects row 1; one beyond the list
// or below 1 selects nothing. Other text must match an entry exactly, including case.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::SelectLanguage(
    QComboBox *combo, const QString &sprache)
{
    bool number = false;
    const int n = sprache.toInt(&number);
    if (number)
        combo->setCurrentIndex(n >= 1 && n <= combo->count() ? n - 1 : -1);
    else
        combo->setCurrentIndex(
            combo->findText(sprache, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// The reverse of SelectLanguage. With two print languages row 1 gives "2", while row 2 gives its
// own text, a database language. No selection gives an empty string.
QString TFormPrintPropertyDlgDataBaseFieldHelpDlg::LanguageOf(const QComboBox *combo) const
{
    const int index = combo->currentIndex();
    if (index < 0)
        return QString();
    if (IsMultiLanguageRoot() && index < LanguageCount())
        return QString::number(index + 1);
    return combo->itemText(index);
}

// Derives from the typed table and column whether a language and a higher-level lookup apply. It
// changes controls only; the caller has to run ApplyToField to bring the outcome into the field.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::UpdateDataBasePage()
{
    const int kept = ComboSprache->currentIndex();
    FillLanguageCombo(ComboSprache, LabelSprache);
    // The blocker inside FillLanguageCombo ended with that call, so the selections made from here
    // on need their own.
    const QSignalBlocker quiet(ComboSprache);
    ComboSprache->setCurrentIndex(kept < ComboSprache->count() ? kept : -1);

    const QString text = EditDataBase->text();
    // Splits at the first dot: "A.B.C" gives table "A" and column "B.C". Without a dot the whole
    // text is the table and the column is empty.
    const qsizetype dot = text.indexOf(u'.');
    const QString table = dot < 0 ? text : text.left(dot);
    const QString column = dot < 0 ? QString() : text.mid(dot + 1);
    // A bracket alone does not count; at least one character must follow it.
    const bool isVirtual = table.size() > 1 && table.startsWith(u'[');
    const bool higherLevel = !isVirtual && table != u"IMAGES"_s;
    CheckBoxAusRoot->setEnabled(higherLevel);
    if (!higherLevel) {
        // Unchecking must not trigger a write of its own in the middle of the update. As the
        // signal is blocked, the settings button has to be disabled by hand.
        const QSignalBlocker quietBox(CheckBoxAusRoot);
        CheckBoxAusRoot->setChecked(false);
        ButtonEinstellungen->setEnabled(false);
    }

    // For a virtual table the layout being multilingual decides. For a real one the data
    // dictionary does: the column must be multilingual or an enumeration. Without a configuration
    // or dictionary no language can be chosen.
    bool choosable = IsMultiLanguageRoot() && isVirtual;
    if (!choosable && !isVirtual) {
        if (TZubConfig *config = Config()) {
            const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
            const TZubDataBaseDescription *description
                = dictionary ? dictionary->GetDescription() : nullptr;
            choosable = description != nullptr
                && (description->IsMultiLanguage(table, column)
                    || description->IsEnumField(table, column));
        }
    }
    SetEnabledLook(ComboSprache, choosable);
    // A language that cannot be chosen is deselected, so that LanguageOf returns an empty string;
    // one that can be chosen starts with the first entry.
    if (!choosable)
        ComboSprache->setCurrentIndex(-1);
    else if (ComboSprache->currentIndex() < 0 && ComboSprache->count() > 0)
        ComboSprache->setCurrentIndex(0);
}

// Entry 0 is the neutral text and entry n is language n, so the index equals the field's
// UserLanguage.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::FillLanguageBox()
{
    const QSignalBlocker quiet(boxSprache);
    // A hidden box is a state of its own: LanguageBoxValue then reports -1, which leads to the
    // multilingual editor.
    if (m_field == nullptr || m_field->UserLanguage == -1 || !IsMultiLanguageRoot()) {
        pnlSprache->hide();
        boxSprache->hide();
        return;
    }
    boxSprache->clear();
    boxSprache->addItem(TranslateW(u"!!sprachneutral"_s));
    const QString language = TranslateW(u"!!Sprache"_s);
    for (int n = 1; n <= LanguageCount(); ++n)
        boxSprache->addItem(language + u' ' + QString::number(n));
    // A language beyond the list selects nothing: with three languages the box has four entries,
    // so UserLanguage 5 gives -1, which LanguageBoxValue reads as neutral.
    boxSprache->setCurrentIndex(
        m_field->UserLanguage < boxSprache->count() ? m_field->UserLanguage : -1);
    pnlSprache->show();
    boxSprache->show();
}

int TFormPrintPropertyDlgDataBaseFieldHelpDlg::LanguageBoxValue() const
{
    // Asks for isHidden and not for isVisible, because a box on a notebook page that is not
    // current is invisible without having been hidden.
    if (boxSprache->isHidden())
        return -1;
    return std::max(0, boxSprache->currentIndex());
}

// Shows the plain editor for a neutral text and the multilingual one otherwise. The text goes
// along only when the editor to be shown was hidden before, and only in the current language of
// the multilingual editor, provided its value has that language.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::SwitchFixedTextEditors()
{
    const bool plain = LanguageBoxValue() == 0;
    const QString language = SprachEditStatic->GetLanguage();
    const bool hasLanguage = SprachEditStatic->Value().HasLanguage(language);
    if (plain && EditStatic->isHidden() && hasLanguage) {
        const QSignalBlocker quiet(EditStatic);
        EditStatic->setPlainText(SprachEditStatic->GetLanguageText(language));
    }
    // An empty plain text is not carried over, so it cannot wipe a text the multilingual editor
    // already has.
    if (!plain && SprachEditStatic->isHidden() && hasLanguage
        && !EditStatic->toPlainText().isEmpty()) {
        const QSignalBlocker quiet(SprachEditStatic);
        SprachEditStatic->SetLanguageText(language, EditStatic->toPlainText());
    }
    // Must come after the copying, since the tests above use the old visibility to recognise a
    // switch.
    EditStatic->setVisible(plain);
    SprachEditStatic->setVisible(!plain);
}

// Writes only the members that belong to the selected kind. Value is shared by several kinds, so
// after a change of kind it holds the content of the new page.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::ApplyToField()
{
    if (m_field == nullptr || m_root == nullptr || m_busy)
        return;
    // From here on changes that the picker or the host makes to the controls do not start a second
    // write.
    m_busy = true;
    TPrintPropertyTextDataField &field = *m_field;
    const int kind = SelectedKind();
    field.ValueTyp = quint8(kind);
    switch (kind) {
    case tdkDatabase:
        field.Value = EditDataBase->text();
        field.Sprache = LanguageOf(ComboSprache);
        field.HigherLevel.AusRootKnoten = CheckBoxAusRoot->isChecked();
        ButtonEinstellungen->setEnabled(CheckBoxAusRoot->isChecked());
        break;
    case tdkPartProperty:
        field.Value = ComboPropertyTypes->currentText();
        field.Sprache = LanguageOf(ComboSpracheProp);
        field.HigherLevel.AusRootKnoten = CheckBoxAusRootProp->isChecked();
        ButtonEinstellungenProp->setEnabled(CheckBoxAusRootProp->isChecked());
        break;
    case tdkFunction: {
        const int index = ComboFunction->currentIndex();
        // Stores the function's name, not the translated caption of the row; without a selection
        // the value becomes empty.
        field.Value = index >= 0 && index < m_functions.size() ? m_functions[index] : QString();
        break;
    }
    case tdkControlFile:
        field.Value = EditSteuerFeld->text();
        break;
    case tdkFixedText:
        field.UserLanguage = LanguageBoxValue();
        // A neutral text replaces Value and leaves ValueMulti alone; otherwise the editor's texts
        // are added to ValueMulti and Value stays as it was.
        if (field.UserLanguage == 0)
            field.Value = EditStatic->toPlainText();
        else
            field.ValueMulti.AddTexts(SprachEditStatic->Value());
        break;
    default:
        break;
    }
    // The field is complete at this point, so the host may read it. The picker goes on using its
    // own members after the call, so the host must not destroy it from within.
    if (OnChange)
        OnChange(this);
    SwitchFixedTextEditors();
    m_busy = false;
}

void TFormPrintPropertyDlgDataBaseFieldHelpDlg::ChooseDataBaseField()
{
    if (m_root == nullptr || m_field == nullptr)
        return;
    const QString chosen
        = m_root->ChooseDataField(m_tables, m_field->Value, m_chooserFlags, m_dataContext);
    // An empty answer means that nothing was chosen; field and controls stay as they are.
    if (chosen.isEmpty())
        return;
    // setText does not fire textEdited, so the two steps of that handler are repeated here.
    EditDataBase->setText(chosen);
    UpdateDataBasePage();
    ApplyToField();
}

// Both settings buttons lead here, because the database text and the part property share the
// field's one HigherLevel record. The dialog works on a copy, and the record changes only when it
// is accepted.
void TFormPrintPropertyDlgDataBaseFieldHelpDlg::OpenSettings(bool)
{
    if (m_field == nullptr)
        return;
    TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen dialog(this, Config());
    dialog.LoadSettings(m_field->HigherLevel);
    if (dialog.ShowModal() == QDialog::Accepted)
        dialog.StoreSettings(m_field->HigherLevel);
}

// --- the settings of the higher-level lookup ---------------------------------------------------

TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen::
    TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen(QWidget *owner, TZubConfig *config)
    : TZubForm(owner)
{
    setObjectName(u"FormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen"_s);
    SetCaptionTranslated(this, u"!!Eigenschaften"_s);
    auto *layout = new QVBoxLayout(this);
    // The buttons share the dialog as parent, which makes them exclude each other. A change of
    // choice toggles two of them, so UpdateEnabled may run twice; it merely reads the current
    // state.
    const auto radio = [this, layout](const QString &name, const QString &caption) {
        auto *button = new QRadioButton(TranslateW(caption), this);
        button->setObjectName(name);
        layout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
        return button;
    };
    RadioButtonRoot = radio(u"RadioButtonRoot"_s, u"!!Daten aus oberster Ebene des Katalogs"_s);
    RadioButtonHighInstallationPoint = radio(
        u"RadioButtonHighInstallationPoint"_s, u"!!Daten aus dem Einbauort der Baugruppe"_s);
    RadioButtonEbene = radio(u"RadioButtonEbene"_s, u"!!Daten aus übergeordneter Baugruppe"_s);
    auto *levels = new QFormLayout();
    LabelEbene = Translated(new QLabel(this), u"!!Anzahl Ebenen:"_s);
    SpinEditEbene = new QSpinBox(this);
    SpinEditEbene->setObjectName(u"SpinEditEbene"_s);
    // A stored level count below 1 is shown as 1, because the spin box clamps what it is given.
    SpinEditEbene->setRange(1, 9999);
    SpinEditEbene->setValue(1);
    levels->addRow(LabelEbene, SpinEditEbene);
    layout->addLayout(levels);
    RadioButtonTyp = radio(u"RadioButtonTyp"_s,
        u"!!Daten aus übergeordneter Baugruppe, welche von diesem Stücklistentyp ist"_s);
    auto *type = new QFormLayout();
    LabelTyp = Translated(new QLabel(this), u"!!Stücklistentyp:"_s);
    ComboBoxTyp = new QComboBox(this);
    ComboBoxTyp->setObjectName(u"ComboBoxTyp"_s);
    ComboBoxTyp->setEditable(true);
    if (config != nullptr)
        ComboBoxTyp->addItems(config->GetStuecklistenNames(true));
    type->addRow(LabelTyp, ComboBoxTyp);
    LabelCorrection = Translated(new QLabel(this), u"!!Ebenenkorrektur:"_s);
    SpinEditHigherLevelTypCorrection = new QSpinBox(this);
    SpinEditHigherLevelTypCorrection->setObjectName(u"SpinEditHigherLevelTypCorrection"_s);
    // Negative values are allowed because the correction works in both directions, as the note
    // below the field explains.
    SpinEditHigherLevelTypCorrection->setRange(-100, 9999);
    type->addRow(LabelCorrection, SpinEditHigherLevelTypCorrection);
    layout->addLayout(type);
    LabelCorrectionNote = new QLabel(TranslateW(CorrectionNote), this);
    LabelCorrectionNote->setWordWrap(true);
    layout->addWidget(LabelCorrectionNote);
    // Checked only now because the toggled signal runs UpdateEnabled, which uses the labels and
    // inputs created above.
    RadioButtonRoot->setChecked(true);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) {
        ReadControls();
        accept();
    });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);
    InitForm();
    UpdateEnabled();
}

TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen::
    ~TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen()
    = default;

// Takes a full copy first, so members that no control shows survive the round trip to
// StoreSettings. Only the inputs of the stored type are filled; a type other than 1, 2 or 3
// selects the top level.
void TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen::LoadSettings(
    const TPrintConfigDataFromHigherLevel &settings)
{
    m_settings.Assign(settings);
    switch (m_settings.Type) {
    case 1:
        RadioButtonHighInstallationPoint->setChecked(true);
        break;
    case 2:
        RadioButtonEbene->setChecked(true);
        SpinEditEbene->setValue(m_settings.EbenenNo);
        break;
    case 3:
        RadioButtonTyp->setChecked(true);
        ComboBoxTyp->setEditText(m_settings.TypeName);
        SpinEditHigherLevelTypCorrection->setValue(m_settings.TypeCorrection);
        break;
    default:
        RadioButtonRoot->setChecked(true);
        break;
    }
    UpdateEnabled();
}

// Two of the four choices have inputs of their own; these are enabled only while their choice is
// checked.
void TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen::UpdateEnabled()
{
    const bool levels = RadioButtonEbene->isChecked();
    LabelEbene->setEnabled(levels);
    SpinEditEbene->setEnabled(levels);
    const bool type = RadioButtonTyp->isChecked();
    for (QWidget *widget : std::initializer_list<QWidget *> { LabelTyp, ComboBoxTyp,
             LabelCorrection, LabelCorrectionNote, SpinEditHigherLevelTypCorrection })
        widget->setEnabled(type);
}

// Updates the type and the values belonging to it and leaves the rest as loaded. If type 2 with 3
// levels was loaded and the user picks the top level, Type becomes 0 while EbenenNo stays 3.
void TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen::ReadControls()
{
    if (RadioButtonHighInstallationPoint->isChecked()) {
        m_settings.Type = 1;
    } else if (RadioButtonEbene->isChecked()) {
        m_settings.Type = 2;
        m_settings.EbenenNo = SpinEditEbene->value();
    } else if (RadioButtonTyp->isChecked()) {
        m_settings.Type = 3;
        m_settings.TypeName = ComboBoxTyp->currentText();
        m_settings.TypeCorrection = SpinEditHigherLevelTypCorrection->value();
    } else {
        m_settings.Type = 0;
    }
}

// Reads the controls again, so it gives the current state even if OK was not clicked before.
void TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen::StoreSettings(
    TPrintConfigDataFromHigherLevel &settings)
{
    ReadControls();
    settings.Assign(m_settings);
}
