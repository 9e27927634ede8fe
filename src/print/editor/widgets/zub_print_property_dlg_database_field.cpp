/*
 * Edits a text property that is either a fixed text, a single field of one kind, or a format
 * string with a list of fields. Init spreads the property over working copies: one field per
 * single kind in m_fields, and the whole property in m_work for the formatted page. The combo box
 * picks the notebook page, the embedded pickers edit the working fields they are bound to, and
 * WriteBack rebuilds the property from the page selected at the end. A picker holds a pointer to
 * its field, so it has to go before that field is deleted.
 */
#include "print/editor/widgets/zub_print_property_dlg_database_field.h"

#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_structure.h"

#include "config/zub_config.h"
#include "controls/zub_sprach_edit.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The kind entries in their order, with their bits.
struct TKindEntry {
    // Serves as the combo box's item data and, for the single kinds, as the index into m_fields
    // and m_editors.
    int Kind;
    // Tested against the caller's mask of allowed kinds in Init.
    quint32 Bit;
    QStringView Caption;
};
// The order here is the order in the combo box, so the first allowed entry is also the one
// selected when the property's own kind is not on offer.
constexpr TKindEntry KindEntries[] = {
    { tdkFixedText, tdbFixedText, u"!!Fester Text" },
    { tdkDatabase, tdbDatabase, u"!!Text aus Datenbank" },
    { tdkPartProperty, tdbPartProperty, u"!!Text aus Teileeigenschaften" },
    { tdkFunction, tdbFunction, u"!!Funktion" },
    { tdkControlFile, tdbControlFile, u"!!Text aus Steuerdatei" },
    { tdkFormatted, tdbFormatted, u"!!Formatiertes Feld" },
};

// The kinds edited by one picker each.
constexpr int SingleKinds[]
    = { tdkDatabase, tdkFunction, tdkControlFile, tdkFixedText, tdkPartProperty };

// What each single kind's picker may offer.
quint8 PickerKinds(int kind, quint32 allowedKinds)
{
    // The database picker gets the caller's mask, cut to its low eight bits; the other pickers get
    // fixed masks that do not depend on the caller.
    if (kind == tdkDatabase)
        return quint8(allowedKinds);
    return kind == tdkFixedText ? quint8(0x3F) : quint8(0x27);
}

} // namespace

void TFormPrintPropertyDlgDataBaseField::TEditorDeleter::operator()(
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *editor) const
{
    // the panel lives in the host's panel, not in the picker
    QWidget *panel = editor->PanelMain;
    // The panel pointer was read beforehand because the picker can't be asked for it after this
    // line.
    delete editor;
    delete panel;
}

TFormPrintPropertyDlgDataBaseField::TFormPrintPropertyDlgDataBaseField()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgDataBaseField"_s, u"!!Text festlegen..."_s)
    , m_work(std::make_unique<TPrintPropertyTextData>(u"Text"_s, nullptr, u"Text"_s))
{
    QKTitle = new TQKTitle(Content);
    QKTitle->setObjectName(u"QKTitle"_s);
    QKTitle->SetCaption(TranslateW(u"!!Text festlegen..."_s));
    ContentLayout->addWidget(QKTitle);

    PanelTop = new QWidget(Content);
    PanelTop->setObjectName(u"PanelTop"_s);
    auto *topLayout = new QVBoxLayout(PanelTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *kindGroup = Translated(new QGroupBox(PanelTop), u"!!Textart:"_s);
    auto *kindLayout = new QVBoxLayout(kindGroup);
    ComboArtX = new QComboBox(kindGroup);
    ComboArtX->setObjectName(u"ComboArtX"_s);
    kindLayout->addWidget(ComboArtX);
    topLayout->addWidget(kindGroup);
    ContentLayout->addWidget(PanelTop);

    Notebook = new QStackedWidget(Content);
    Notebook->setObjectName(u"Notebook"_s);
    ContentLayout->addWidget(Notebook, 1);
    // The order has to match PageOfKind, which returns positions in this array: the first
    // Datenbank page, at 1, is for tdkDatabase, the second, at 5, for tdkPartProperty.
    const QString pageNames[] = { u"einfacher Text"_s, u"Datenbank"_s, u"Funktion"_s,
        u"Steuerdatei"_s, u"Formartiertes Feld"_s, u"Datenbank"_s };
    for (const QString &name : pageNames) {
        auto *page = new QWidget(Notebook);
        page->setObjectName(name);
        Notebook->addWidget(page);
    }

    // the formatted text: language, format string, fields and the selected field
    QWidget *formatted = Notebook->widget(PageOfKind(tdkFormatted));
    auto *grid = new QGridLayout(formatted);
    grid->setContentsMargins(0, 0, 0, 0);
    GroupSprache = Translated(new QGroupBox(formatted), u"!!Sprache"_s);
    GroupSprache->setObjectName(u"GroupSprache"_s);
    auto *languageLayout = new QVBoxLayout(GroupSprache);
    boxSprache = new QComboBox(GroupSprache);
    boxSprache->setObjectName(u"boxSprache"_s);
    languageLayout->addWidget(boxSprache);
    grid->addWidget(GroupSprache, 0, 0, 1, 2);
    grid->addWidget(
        Translated(new QLabel(formatted), u"!!Formatierungszeichenkette:"_s), 1, 0, 1, 2);
    MemoFormat = new QLineEdit(formatted);
    MemoFormat->setObjectName(u"MemoFormat"_s);
    SprachMemoFormat = new TQKSprachEdit(formatted);
    SprachMemoFormat->setObjectName(u"SprachMemoFormat"_s);
    SprachMemoFormat->SetEditorType(MemoCtrl);
    // Both format edits share this grid cell; UpdateFormatEdits shows one of them at a time.
    auto *formatRow = new QVBoxLayout();
    formatRow->addWidget(MemoFormat);
    formatRow->addWidget(SprachMemoFormat);
    grid->addLayout(formatRow, 2, 0, 1, 2);
    grid->addWidget(Translated(new QLabel(formatted), u"!!Felder:"_s), 3, 0);
    grid->addWidget(Translated(new QLabel(formatted), u"!!Eigenschaft des Feldes"_s), 3, 1);
    auto *listColumn = new QVBoxLayout();
    ListBoxFields = new QListWidget(formatted);
    ListBoxFields->setObjectName(u"ListBoxFields"_s);
    ListBoxFields->setMinimumWidth(ScaleValue(200));
    listColumn->addWidget(ListBoxFields, 1);
    auto *buttons = new QHBoxLayout();
    const auto button = [&](const QString &name, const QString &caption) {
        auto *created = new QPushButton(TranslateW(caption), formatted);
        created->setObjectName(name);
        buttons->addWidget(created);
        return created;
    };
    ButtonNew = button(u"ButtonNew"_s, u"!!Neu"_s);
    ButtonDelete = button(u"ButtonDelete"_s, u"!!Löschen"_s);
    ButtonUp = button(u"ButtonUp"_s, u"!!Nach oben"_s);
    ButtonDown = button(u"ButtonDown"_s, u"!!Nach unten"_s);
    listColumn->addLayout(buttons);
    grid->addLayout(listColumn, 4, 0);
    PanelFormatField = new QWidget(formatted);
    PanelFormatField->setObjectName(u"PanelFormatField"_s);
    PanelFormatField->setMinimumSize(ScaleValue(380), ScaleValue(220));
    auto *fieldLayout = new QVBoxLayout(PanelFormatField);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    LabelNoField = Translated(new QLabel(PanelFormatField), u"!!kein Feld ausgewählt"_s);
    LabelNoField->setObjectName(u"LabelNoField"_s);
    LabelNoField->setAlignment(Qt::AlignCenter);
    fieldLayout->addWidget(LabelNoField);
    grid->addWidget(PanelFormatField, 4, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    // the working fields and the pickers of the single kinds
    for (int kind : SingleKinds) {
        // The slot is indexed by kind. tdkFormatted is not among SingleKinds and gets neither
        // field nor picker here, as its data is in m_work.
        m_fields[size_t(kind)] = std::make_unique<TPrintPropertyTextDataField>();
        m_fields[size_t(kind)]->ValueTyp = quint8(kind);
        auto *editor = new TFormPrintPropertyDlgDataBaseFieldHelpDlg(this);
        editor->hide();
        // The kind is already fixed by the page, and ComboArtX is where the user changes it.
        editor->SetKindChooserVisible(false);
        m_editors[size_t(kind)] = editor;
    }

    SprachMemoFormat->SetMultiLine(true);
    // the plain edit until a text needs languages
    SprachMemoFormat->hide();

    // The index and row signals also fire when code changes the selection, which is why Init and
    // the list methods block them while they refill.
    connect(ComboArtX, &QComboBox::currentIndexChanged, this, [this] { ComboArtXChange(); });
    connect(boxSprache, &QComboBox::currentIndexChanged, this, [this] { UpdateFormatEdits(); });
    connect(ListBoxFields, &QListWidget::currentRowChanged, this, [this] { SelectField(); });
    connect(ButtonNew, &QPushButton::clicked, this, [this] { NewFieldClick(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteFieldClick(); });
    connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveFieldClick(-1); });
    connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveFieldClick(1); });

    // the form follows the size of the page shown
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TFormPrintPropertyDlgDataBaseField::~TFormPrintPropertyDlgDataBaseField()
{
    // the pickers go before the working fields they are bound to
    m_fieldEditor.reset();
    // The pickers are children of this dialog, but Qt would delete them only in the base
    // destructor, after m_fields and m_work are gone. They are therefore deleted here, along with
    // their panels.
    for (TFormPrintPropertyDlgDataBaseFieldHelpDlg *&editor : m_editors) {
        if (editor != nullptr)
            TEditorDeleter()(editor);
        editor = nullptr;
    }
}

int TFormPrintPropertyDlgDataBaseField::PageOfKind(int kind)
{
    switch (kind) {
    case tdkDatabase:
        return 1;
    case tdkFunction:
        return 2;
    case tdkControlFile:
        return 3;
    case tdkFormatted:
        return 4;
    case tdkPartProperty:
        return 5;
    default:
        return 0;
    }
}

// Returns null before Init has set m_property, and when the property's owner leads to no
// configuration; callers have to cope with both.
TZubConfig *TFormPrintPropertyDlgDataBaseField::Config() const
{
    if (m_property != nullptr) {
        if (TZubConfig *config = OwnerConfig(*m_property))
            return config;
    }
    return nullptr;
}

// The kind has to be one of SingleKinds, since no other slot is filled; asking for tdkFormatted
// would dereference null.
TPrintPropertyTextDataField &TFormPrintPropertyDlgDataBaseField::WorkingField(int kind) const
{
    return *m_fields.at(size_t(kind));
}

TFormPrintPropertyDlgDataBaseFieldHelpDlg *TFormPrintPropertyDlgDataBaseField::FieldEditor(
    int kind) const
{
    return m_editors.at(size_t(kind));
}

// Falls back to fixed text when nothing is selected or the item data lies outside 0 to 5, so with
// an empty combo box WriteBack stores a fixed text.
int TFormPrintPropertyDlgDataBaseField::SelectedKind() const
{
    if (ComboArtX->currentIndex() < 0)
        return tdkFixedText;
    const int kind = ComboArtX->currentData().toInt();
    return kind >= 0 && kind <= 5 ? kind : int(tdkFixedText);
}

// A kind that is not in the list leaves the selection as it is.
void TFormPrintPropertyDlgDataBaseField::SelectKind(int kind)
{
    const int index = ComboArtX->findData(kind);
    if (index >= 0)
        ComboArtX->setCurrentIndex(index);
}

void TFormPrintPropertyDlgDataBaseField::Init(TPrintPropertyTextData &property,
    bool allowHigherLevel, int dataContext, quint32 allowedKinds, quint16 chooserFlags)
{
    // Set first, because Config finds the configuration through this property.
    m_property = &property;
    m_allowHigherLevel = allowHigherLevel;
    m_dataContext = dataContext;
    m_allowedKinds = allowedKinds;
    m_chooserFlags = chooserFlags;
    m_root = LayoutRootOf(property);
    // the format edits: the catalogue languages, the user's language
    if (TZubConfig *config = Config();
        config != nullptr && SprachMemoFormat->Value().Count() == 0) {
        // Runs only while the edit holds no language entries, so a later Init does not reset its
        // languages.
        TZubMultiSprache languages;
        languages.SetLanguages(config->GetDataBaseLanguages());
        SprachMemoFormat->AssignValue(languages);
        SprachMemoFormat->SelectLanguage(config->GetViewerLanguage());
    }

    {
        // Clearing and filling change the current index; unblocked, each change would run
        // ComboArtXChange on a half-filled list.
        const QSignalBlocker quiet(ComboArtX);
        ComboArtX->clear();
        for (const TKindEntry &entry : KindEntries) {
            if (allowedKinds & entry.Bit)
                ComboArtX->addItem(TranslateW(entry.Caption.toString()), entry.Kind);
        }
        ComboArtX->setCurrentIndex(ComboArtX->count() > 0 ? 0 : -1);
    }

    // The formatted page works on this copy, so adding, deleting or moving fields leaves the
    // property alone until WriteBack.
    m_work->Assign(property);
    m_work->SetTables(property.Tables);

    // the language of a formatted text, in a layout with print languages
    const bool multi = m_root != nullptr && m_root->IsMultiLanguage();
    {
        const QSignalBlocker quiet(boxSprache);
        boxSprache->clear();
        // A UserLanguage of -1 means the text has no language choice. The box then stays empty,
        // its group is hidden below, and WriteBack turns the hidden group into -1 again.
        if (property.UserLanguage != -1 && multi) {
            boxSprache->addItem(TranslateW(u"!!sprachneutral"_s));
            const QString language = TranslateW(u"!!Sprache"_s);
            // Index 0 is the neutral entry and index n is language n, so the index equals
            // UserLanguage. With two languages there are three entries; a UserLanguage of 3 finds
            // none and leaves the box unselected.
            for (int n = 1; n <= m_root->GetLanguageCount(); ++n)
                boxSprache->addItem(language + u' ' + QString::number(n));
            boxSprache->setCurrentIndex(
                property.UserLanguage < boxSprache->count() ? property.UserLanguage : -1);
        }
        GroupSprache->setVisible(boxSprache->count() > 0);
    }

    // the starting kind and what its editor shows
    int kind = -1;
    const int fieldCount = property.GetFieldCount();
    // A property without fields is a fixed text, whether or not its format string is empty.
    if (fieldCount == 0) {
        kind = tdkFixedText;
        TPrintPropertyTextDataField &fixed = WorkingField(tdkFixedText);
        fixed.Value = property.FormatString;
        fixed.ValueMulti.Assign(&property.FormatStringMulti);
        fixed.UserLanguage = property.UserLanguage;
    } else {
        const TPrintPropertyTextDataField &single = *property.GetField(0);
        const bool singleKind = single.ValueTyp == tdkDatabase || single.ValueTyp == tdkFunction
            || single.ValueTyp == tdkControlFile || single.ValueTyp == tdkPartProperty;
        // One function field with an empty format opens the function page; the same field with a
        // format string opens the formatted page, because the single page has no place for that
        // string.
        if (fieldCount == 1 && property.IsFormatEmpty() && singleKind) {
            kind = single.ValueTyp;
            WorkingField(kind).Assign(single);
        } else {
            // several fields, a format string, or one field no single kind
            // edits: the formatted text keeps every field
            kind = tdkFormatted;
            if (property.IsLanguageNeutral()) {
                MemoFormat->setText(property.FormatString);
            } else {
                // The texts are changed in a local copy, so AssignValue is needed to bring them
                // into the edit.
                TZubMultiSprache texts = SprachMemoFormat->Value();
                texts.UpdateExistingTexts(property.FormatStringMulti);
                SprachMemoFormat->AssignValue(texts);
            }
        }
    }

    // the pickers of the single kinds, bound to their working fields
    for (int single : SingleKinds) {
        // Each picker is loaded, not just the one for the starting kind, so switching the kind
        // later only has to change the page. The working fields must be filled before this, as
        // LoadField binds to them.
        TFormPrintPropertyDlgDataBaseFieldHelpDlg *editor = FieldEditor(single);
        editor->EmbedInto(Notebook->widget(PageOfKind(single)));
        editor->SetTables(property.Tables);
        editor->LoadField(&WorkingField(single), m_root, allowHigherLevel, dataContext,
            chooserFlags, PickerKinds(single, allowedKinds), 0);
    }

    {
        // Blocked because ComboArtXChange is called directly below; that call is needed even if
        // the index does not change here.
        const QSignalBlocker quiet(ComboArtX);
        SelectKind(kind);
    }
    if (kind == tdkFormatted && m_work->GetFieldCount() > 0) {
        const QSignalBlocker quiet(ListBoxFields);
        FillFieldList();
        // Selects the first field for a formatted text. The second FillFieldList below keeps this
        // row, and SelectField then opens its picker.
        ListBoxFields->setCurrentRow(0);
    }
    ComboArtXChange();
    FillFieldList();
    SelectField();
}

void TFormPrintPropertyDlgDataBaseField::ComboArtXChange()
{
    const int page = PageOfKind(SelectedKind());
    Notebook->setCurrentIndex(page);
    // only the page shown counts for the form's size
    for (int i = 0; i < Notebook->count(); ++i) {
        const QSizePolicy::Policy policy
            = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        Notebook->widget(i)->setSizePolicy(policy, policy);
    }
    Notebook->updateGeometry();
    UpdateFormatEdits();
    adjustSize();
}

void TFormPrintPropertyDlgDataBaseField::UpdateFormatEdits()
{
    // Only the neutral entry counts as plain. An empty or unselected box has index -1 and shows
    // the language edit.
    const bool plain = boxSprache->currentIndex() == 0;
    const QString language = SprachMemoFormat->GetLanguage();
    // The hidden states still tell which edit was in use, so the text is carried over before
    // setVisible changes them. Going from language 1 to neutral copies the edit's current language
    // text into MemoFormat; going from language 1 to 2 copies nothing.
    if (plain && MemoFormat->isHidden() && SprachMemoFormat->Value().HasLanguage(language))
        MemoFormat->setText(SprachMemoFormat->GetLanguageText(language));
    // An empty plain edit is not carried over, so it can't wipe the text already held for the
    // language.
    if (!plain && SprachMemoFormat->isHidden() && !MemoFormat->text().isEmpty()
        && SprachMemoFormat->Value().HasLanguage(language))
        SprachMemoFormat->SetLanguageText(language, MemoFormat->text());
    MemoFormat->setVisible(plain);
    SprachMemoFormat->setVisible(!plain);
}

void TFormPrintPropertyDlgDataBaseField::FillFieldList()
{
    // The signals must stay blocked: the open picker's OnChange calls this method, and a row
    // change reaching SelectField would delete that picker in the middle of its own callback.
    const QSignalBlocker quiet(ListBoxFields);
    const int kept = ListBoxFields->currentRow();
    ListBoxFields->clear();
    TZubConfig *config = Config();
    for (int i = 0; i < m_work->GetFieldCount(); ++i) {
        const TPrintPropertyTextDataField &field = *m_work->GetField(i);
        // Without a configuration the list shows the field's raw value.
        const QString shown = config != nullptr ? field.GetDisplayText(*config) : field.Value;
        // The numbers start at 1, so the field at index 0 is listed as %1.
        ListBoxFields->addItem(u"%"_s + QString::number(i + 1) + u" :"_s + shown);
    }
    // Keeps the selection across the refill, or clears it when the list has become too short for
    // the old row.
    ListBoxFields->setCurrentRow(kept < ListBoxFields->count() ? kept : -1);
}

void TFormPrintPropertyDlgDataBaseField::SelectField()
{
    // The picker is replaced rather than rebound, and goes even when no row is selected, which
    // leaves only the label in the panel.
    m_fieldEditor.reset();
    const int row = ListBoxFields->currentRow();
    const bool selected = row >= 0 && row < m_work->GetFieldCount();
    LabelNoField->setVisible(!selected);
    if (!selected)
        return;
    // Fixed text is offered as a field kind only in a layout with several languages, even if the
    // caller allows it.
    quint32 kinds = m_allowedKinds;
    if (m_root == nullptr || !m_root->IsMultiLanguage())
        kinds &= ~quint32(tdbFixedText);
    m_fieldEditor.reset(new TFormPrintPropertyDlgDataBaseFieldHelpDlg(this));
    m_fieldEditor->hide();
    m_fieldEditor->EmbedInto(PanelFormatField);
    m_fieldEditor->SetKindChooserVisible(true);
    m_fieldEditor->SetTables(m_work->Tables);
    // Binds the picker to the field inside m_work, so the pointer is good only until that field is
    // deleted.
    m_fieldEditor->LoadField(m_work->GetField(row), m_root, m_allowHigherLevel, m_dataContext,
        m_chooserFlags, quint8(kinds), 0);
    // Attached after LoadField, so loading can't trigger a refill. Each later change renews the
    // list's captions.
    m_fieldEditor->OnChange = [this](QObject *) { FillFieldList(); };
}

void TFormPrintPropertyDlgDataBaseField::NewFieldClick()
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = tdkDatabase;
    const int added = m_work->AddField(std::move(field));
    FillFieldList();
    // AddField returns the new index, which is also the row. The signal is not blocked here, so
    // selecting the row runs SelectField and opens the new field's picker.
    ListBoxFields->setCurrentRow(added);
}

void TFormPrintPropertyDlgDataBaseField::DeleteFieldClick()
{
    const int row = ListBoxFields->currentRow();
    if (row < 0 || row >= m_work->GetFieldCount())
        return;
    // the picker goes before the field it is bound to
    m_fieldEditor.reset();
    m_work->DeleteField(row);
    {
        const QSignalBlocker quiet(ListBoxFields);
        // The selection is cleared first so that FillFieldList does not keep the old row, which
        // now stands for another field or none.
        ListBoxFields->setCurrentRow(-1);
        FillFieldList();
        // Selects the field before the deleted one: deleting row 2 selects row 1, while deleting
        // row 0 gives -1 and no selection.
        ListBoxFields->setCurrentRow(row - 1);
    }
    SelectField();
}

void TFormPrintPropertyDlgDataBaseField::MoveFieldClick(int step)
{
    const int row = ListBoxFields->currentRow();
    // The step is -1 for up and 1 for down. Moving row 0 up gives -1 and the last row down gives
    // the field count; both end at the check below.
    const int other = row + step;
    if (row < 0 || other < 0 || other >= m_work->GetFieldCount())
        return;
    m_fieldEditor.reset();
    m_work->ExchangeFields(row, other);
    {
        const QSignalBlocker quiet(ListBoxFields);
        FillFieldList();
        // The selection follows the moved field, and SelectField then builds one new picker for
        // it.
        ListBoxFields->setCurrentRow(other);
    }
    SelectField();
}

void TFormPrintPropertyDlgDataBaseField::WriteBack()
{
    if (m_property == nullptr)
        return;
    TPrintPropertyTextData &property = *m_property;
    // The property starts empty, so each branch below has to supply what its kind needs.
    property.Clear();
    const int kind = SelectedKind();
    switch (kind) {
    case tdkFixedText: {
        const TPrintPropertyTextDataField &fixed = WorkingField(tdkFixedText);
        property.UserLanguage = fixed.UserLanguage;
        property.FormatString = fixed.Value;
        property.FormatStringMulti.Assign(&fixed.ValueMulti);
        break;
    }
    case tdkFormatted:
        property.Assign(*m_work);
        // The hidden group stands for a text without language choice. An unselected box counts as
        // neutral: index -1 becomes 0.
        property.UserLanguage
            = GroupSprache->isHidden() ? -1 : std::max(0, boxSprache->currentIndex());
        if (property.IsLanguageNeutral())
            property.FormatString = MemoFormat->text();
        else
            // texts of languages the edit does not show stay as they were
            property.FormatStringMulti.AddTexts(SprachMemoFormat->Value());
        break;
    default: {
        // Leaves exactly one field and no format text, the shape that Init opens on the single
        // kind's page again.
        property.UserLanguage = 0;
        property.FormatString.clear();
        property.FormatStringMulti.Clear();
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->Assign(WorkingField(kind));
        // The kind comes from the page, whatever the assigned field carried.
        field->ValueTyp = quint8(kind);
        property.AddField(std::move(field));
        break;
    }
    }
}

int TFormPrintPropertyDlgDataBaseField::Execute(
    const QPoint &position, TPrintPropertyTextData &property)
{
    TPrintConfigBaseObject *owner = property.Owner();
    // The data context comes from the property's owner and is 0 without one.
    return Execute(position, property, owner != nullptr ? owner->GetDataContext() : 0);
}

int TFormPrintPropertyDlgDataBaseField::Execute(
    const QPoint &, TPrintPropertyTextData &property, int dataContext)
{
    TPrintConfigBaseObject *owner = property.Owner();
    // A property without an owner gets no higher-level lookup and the default options.
    const bool higherLevel = owner != nullptr && owner->AllowsHigherLevelLookup();
    const quint32 options = owner != nullptr ? owner->GetDataFieldOptions(&property)
                                             : TPrintConfigBaseObject::DefaultDataFieldOptions;
    TFormPrintPropertyDlgDataBaseField dialog;
    // The options are cut to their low sixteen bits for the chooser flags.
    dialog.Init(property, higherLevel, dataContext, property.GetAllowedKinds(), quint16(options));
    return dialog.RunModal();
}
