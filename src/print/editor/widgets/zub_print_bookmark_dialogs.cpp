/*
 * Edits the PDF bookmark settings and, in a second dialog, a single heading text with its
 * parts-list type. Both dialogs follow the same path: Execute calls Init, which copies the object
 * into m_work, the handlers change that copy, and WriteBack reads the remaining controls and
 * assigns the copy to the caller's object. In the settings dialog the headings live in
 * m_work->UserModuleTexts and the list widget only mirrors them by row. A handler that changes
 * them therefore calls FillList and then UpdateControls, so that rows and buttons match the data
 * again.
 */
#include "print/editor/widgets/zub_print_bookmark_dialogs.h"

#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_node.h"

#include "config/zub_config.h"
#include "controls/zub_sprach_edit.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// A read-only edit with a "..." button.
QLineEdit *ButtonEdit(QWidget *parent, const QString &name, QAction *&button)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The text cannot be typed; it changes only when the owning dialog sets it after an edit.
    edit->setReadOnly(true);
    // The action is handed back through the reference parameter, so the caller can connect it; the
    // line edit owns it.
    button = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    button->setText(u"..."_s);
    button->setObjectName(name + u"Button"_s);
    return edit;
}

// The named text's data-bound text in the data-bound text editor; 1 when
// confirmed. The text editor is that of the text class (not the named
// text's own dialog).
int EditBoundText(TNamedTextData &text, const QPoint &point)
{
    const TPrintPropertyEditor editor
        = FindPrintPropertyEditor(TPrintPropertyTextData::StaticClassName.toString());
    // Without a registered editor the result is the same as a cancelled edit, and the caller keeps
    // its text unchanged.
    return editor ? editor(text, point) : mrCancel;
}

} // namespace

// --- bookmark settings ------------------------------------------------------------------------

TFormPrintPropertyDlgPDFBookmarks::TFormPrintPropertyDlgPDFBookmarks()
    : TFormPrintPropertyDlgBase(
        u"FormPrintPropertyDlgPDFBookmarks"_s, u"!!PDF-Lesezeichen konfigurieren..."_s)
    , m_work(std::make_unique<TPrintPropertyPDFBookMarks>(u"Text"_s, nullptr, u"Text"_s))
{
    auto *languages = new QGroupBox(u"!!Für diese Sprachen Lesezeichen anlegen"_s, Content);
    auto *languageRow = new QHBoxLayout(languages);
    for (int i = 0; i < 5; ++i) {
        auto *box = new QCheckBox(languages);
        // Object names count from 1, the array from 0: CheckBoxLanguage[0] is named
        // "CheckBoxLanguage1".
        box->setObjectName(u"CheckBoxLanguage%1"_s.arg(i + 1));
        languageRow->addWidget(box);
        CheckBoxLanguage[size_t(i)] = box;
    }
    ContentLayout->addWidget(languages);

    GroupBoxUseRootNode = new QGroupBox(u"!!Zusätzlichen Hauptknoten erstellen"_s, Content);
    GroupBoxUseRootNode->setObjectName(u"GroupBoxUseRootNode"_s);
    // The check mark of the group is itself the setting (RootNodeActive), and Qt disables the
    // contents while it is off. The two groups below work in the same way.
    GroupBoxUseRootNode->setCheckable(true);
    auto *rootForm = new QFormLayout(GroupBoxUseRootNode);
    SprachEditRootNodeText = new TQKSprachEdit(GroupBoxUseRootNode);
    SprachEditRootNodeText->setObjectName(u"SprachEditRootNodeText"_s);
    rootForm->addRow(u"!!Bezeichnung:"_s, SprachEditRootNodeText);
    ContentLayout->addWidget(GroupBoxUseRootNode);

    GroupBoxSectionTexts = new QGroupBox(
        u"!!Lesezeichen für Abschnitte erstellen (z.B. Inhaltsverzeichnis)"_s, Content);
    GroupBoxSectionTexts->setObjectName(u"GroupBoxSectionTexts"_s);
    GroupBoxSectionTexts->setCheckable(true);
    auto *sectionForm = new QFormLayout(GroupBoxSectionTexts);
    QAction *sectionButton = nullptr;
    EditSectionTexts = ButtonEdit(GroupBoxSectionTexts, u"EditSectionTexts"_s, sectionButton);
    sectionForm->addRow(u"!!Werte:"_s, EditSectionTexts);
    ContentLayout->addWidget(GroupBoxSectionTexts);

    GroupBoxUserDefinedModuleTexts
        = new QGroupBox(u"!!Benutzerdefinierte Überschriften der Baugruppen verwenden"_s, Content);
    GroupBoxUserDefinedModuleTexts->setObjectName(u"GroupBoxUserDefinedModuleTexts"_s);
    GroupBoxUserDefinedModuleTexts->setCheckable(true);
    auto *listRow = new QHBoxLayout(GroupBoxUserDefinedModuleTexts);
    ListBoxUserDefinedModuleTexts = new QListWidget(GroupBoxUserDefinedModuleTexts);
    ListBoxUserDefinedModuleTexts->setObjectName(u"ListBoxUserDefinedModuleTexts"_s);
    listRow->addWidget(ListBoxUserDefinedModuleTexts, 1);
    auto *buttons = new QVBoxLayout;
    // Adds each button to the column as it is created, so the order of the calls is the order on
    // screen.
    const auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, GroupBoxUserDefinedModuleTexts);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    btnNew = button(u"btnNew"_s, u"!!Neu"_s);
    btnEdit = button(u"btnEdit"_s, u"!!Bearbeiten"_s);
    btnDelete = button(u"btnDelete"_s, u"!!Löschen"_s);
    btnUp = button(u"btnUp"_s, u"!!Nach oben"_s);
    btnDown = button(u"btnDown"_s, u"!!Nach unten"_s);
    buttons->addStretch(1);
    listRow->addLayout(buttons);
    ContentLayout->addWidget(GroupBoxUserDefinedModuleTexts);

    connect(sectionButton, &QAction::triggered, this, [this] { EditSectionText(); });
    // The signal clicked comes only from the user, not from setChecked, which is why Init calls
    // UpdateControls itself.
    connect(
        GroupBoxUserDefinedModuleTexts, &QGroupBox::clicked, this, [this] { UpdateControls(); });
    connect(ListBoxUserDefinedModuleTexts, &QListWidget::currentRowChanged, this,
        [this] { UpdateControls(); });
    connect(ListBoxUserDefinedModuleTexts, &QListWidget::itemDoubleClicked, this,
        [this] { EditClick(); });
    connect(btnNew, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveClick(1); });
}

TFormPrintPropertyDlgPDFBookmarks::~TFormPrintPropertyDlgPDFBookmarks() = default;

void TFormPrintPropertyDlgPDFBookmarks::Init(TPrintPropertyPDFBookMarks &property)
{
    // Only the address is kept for WriteBack, so the property has to outlive the dialog.
    m_property = &property;
    m_work->Assign(property);
    // The working copy was created with a null owner and gets the one of the property here.
    m_work->SetOwner(property.Owner());
    for (int i = 0; i < 5; ++i) {
        CheckBoxLanguage[size_t(i)]->setText(
            TranslateW(u"!!Sprache"_s) + u' ' + QString::number(i + 1));
        // Languages holds numbers from 1 to 5, not array indexes: the list 1, 3 ticks the boxes at
        // index 0 and 2.
        CheckBoxLanguage[size_t(i)]->setChecked(m_work->Languages.contains(i + 1));
    }
    GroupBoxUseRootNode->setChecked(m_work->RootNodeActive);
    SprachEditRootNodeText->SetMultiLine(true);
    SprachEditRootNodeText->AssignValue(m_work->RootNodeText);
    GroupBoxSectionTexts->setChecked(m_work->SectionsActive);
    GroupBoxUserDefinedModuleTexts->setChecked(m_work->UserModuleTextsActive);
    FillList();
    UpdateControls();
}

void TFormPrintPropertyDlgPDFBookmarks::FillList()
{
    // Read before clear(), which drops the selection.
    const int selected = ListBoxUserDefinedModuleTexts->currentRow();
    ListBoxUserDefinedModuleTexts->clear();
    const TNamedTextDataList &texts = m_work->UserModuleTexts;
    for (int i = 0; i < texts.Count(); ++i)
        ListBoxUserDefinedModuleTexts->addItem(texts.GetItem(i)->DisplayText());
    // The same row is selected again if it still exists. After deleting row 1 of three, row 1 is
    // the heading that followed; after deleting the last one, row 2 no longer exists and nothing
    // is selected.
    ListBoxUserDefinedModuleTexts->setCurrentRow(selected < texts.Count() ? selected : -1);
}

void TFormPrintPropertyDlgPDFBookmarks::UpdateControls()
{
    // Done before the early return, because the section text does not depend on the group of
    // headings.
    EditSectionTexts->setText(m_work->SectionText ? m_work->SectionText->DisplayText() : QString());
    // While the group is off, Qt holds its children disabled, and setEnabled(true) would make
    // single buttons usable again. Their states are worked out when the group is switched on.
    if (!GroupBoxUserDefinedModuleTexts->isChecked())
        return;
    const int selected = ListBoxUserDefinedModuleTexts->currentRow();
    const int count = m_work->UserModuleTexts.Count();
    // The row is checked against the data and not against the widget, because currentRowChanged
    // also arrives while FillList is clearing and refilling the list.
    const bool any = selected >= 0 && selected < count;
    btnEdit->setEnabled(any);
    btnDelete->setEnabled(any);
    // The first heading cannot move up and the last cannot move down; with a single heading both
    // buttons are off.
    btnUp->setEnabled(any && selected > 0);
    btnDown->setEnabled(any && selected < count - 1);
}

void TFormPrintPropertyDlgPDFBookmarks::EditSectionText()
{
    // The edit acts on the working copy, so cancelling the settings dialog leaves the property's
    // section text as it was. The result is not needed, as the display is refreshed in either
    // case.
    if (m_work->SectionText)
        m_work->SectionText->DoEdit(EditSectionTexts->mapToGlobal(QPoint(0, 0)));
    UpdateControls();
}

void TFormPrintPropertyDlgPDFBookmarks::NewClick()
{
    TNamedTextDataList &texts = m_work->UserModuleTexts;
    // The heading is added before it is edited, since DoEdit needs an existing object. The code
    // below relies on the new entry being the last one.
    TNamedTextData *added = texts.AddNew();
    const QPoint point = ListBoxUserDefinedModuleTexts->mapToGlobal(QPoint(0, 0));
    if (added->DoEdit(point) == mrOk) {
        FillList();
        ListBoxUserDefinedModuleTexts->setCurrentRow(texts.Count() - 1);
    } else {
        // An edit that is not confirmed takes the new entry out again, so no empty heading
        // remains.
        texts.Delete(texts.Count() - 1);
        FillList();
    }
    UpdateControls();
}

void TFormPrintPropertyDlgPDFBookmarks::EditClick()
{
    const int selected = ListBoxUserDefinedModuleTexts->currentRow();
    // A double click gets here without passing the button states, so the selection is checked
    // again.
    if (selected < 0 || selected >= m_work->UserModuleTexts.Count())
        return;
    m_work->UserModuleTexts.GetItem(selected)->DoEdit(
        ListBoxUserDefinedModuleTexts->mapToGlobal(QPoint(0, 0)));
    // The edit may have changed the displayed text; FillList reads it again and keeps the row
    // selected.
    FillList();
    UpdateControls();
}

void TFormPrintPropertyDlgPDFBookmarks::DeleteClick()
{
    const int selected = ListBoxUserDefinedModuleTexts->currentRow();
    if (selected < 0 || selected >= m_work->UserModuleTexts.Count())
        return;
    // Removes the heading from the data first; FillList then rebuilds the rows from it and settles
    // which one is selected.
    m_work->UserModuleTexts.Delete(selected);
    FillList();
    UpdateControls();
}

void TFormPrintPropertyDlgPDFBookmarks::MoveClick(int step)
{
    TNamedTextDataList &texts = m_work->UserModuleTexts;
    const int selected = ListBoxUserDefinedModuleTexts->currentRow();
    const int other = selected + step;
    // Both the row and its neighbour have to exist. With three headings, row 2 and step 1 give row
    // 3, and nothing happens.
    if (selected < 0 || selected >= texts.Count() || other < 0 || other >= texts.Count())
        return;
    // The contents of the two entries are exchanged through a temporary one; the objects
    // themselves keep their places in the list.
    TNamedTextData swap;
    swap.Assign(*texts.GetItem(selected));
    texts.GetItem(selected)->Assign(*texts.GetItem(other));
    texts.GetItem(other)->Assign(swap);
    FillList();
    // The selection follows the moved heading, so pressing the button again moves the same one
    // further.
    ListBoxUserDefinedModuleTexts->setCurrentRow(other);
    UpdateControls();
}

void TFormPrintPropertyDlgPDFBookmarks::WriteBack()
{
    if (!m_property)
        return;
    // Rebuilt from the check boxes, in ascending order. Without the clear, the numbers loaded by
    // Init would be in the list twice.
    m_work->Languages.clear();
    for (int i = 0; i < 5; ++i) {
        if (CheckBoxLanguage[size_t(i)]->isChecked())
            m_work->Languages.append(i + 1);
    }
    // The check marks are read only here, whereas section text and headings were already changed
    // in the working copy by their handlers.
    m_work->RootNodeActive = GroupBoxUseRootNode->isChecked();
    m_work->SectionsActive = GroupBoxSectionTexts->isChecked();
    m_work->UserModuleTextsActive = GroupBoxUserDefinedModuleTexts->isChecked();
    m_work->RootNodeText.AddTexts(SprachEditRootNodeText->Value());
    m_property->Reset();
    // Assign has to be the last step, so that the property ends up with the values of the working
    // copy.
    m_property->Assign(*m_work);
}

int TFormPrintPropertyDlgPDFBookmarks::Execute(const QPoint &, TPrintPropertyPDFBookMarks &property)
{
    TFormPrintPropertyDlgPDFBookmarks dialog;
    dialog.Init(property);
    return dialog.RunModal();
}

// --- one heading ------------------------------------------------------------------------------

TFormPrintPropertyDlgNamedTextData::TFormPrintPropertyDlgNamedTextData()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgNamedTextData"_s, u"!!Text festlegen..."_s)
    , m_work(std::make_unique<TNamedTextData>())
{
    auto *form = new QFormLayout;
    QAction *textButton = nullptr;
    EditText = ButtonEdit(Content, u"EditText"_s, textButton);
    EditText->setMinimumWidth(ScaleValue(260));
    form->addRow(u"!!Text:"_s, EditText);
    ComboBoxTyp = new QComboBox(Content);
    ComboBoxTyp->setObjectName(u"ComboBoxTyp"_s);
    // Editable, so a type that is not among the suggestions can be entered too.
    ComboBoxTyp->setEditable(true);
    form->addRow(u"!!Stücklistentyp:"_s, ComboBoxTyp);
    ContentLayout->addLayout(form);
    connect(textButton, &QAction::triggered, this, [this] { EditTextClick(); });
}

TFormPrintPropertyDlgNamedTextData::~TFormPrintPropertyDlgNamedTextData() = default;

void TFormPrintPropertyDlgNamedTextData::Init(TNamedTextData &text)
{
    m_text = &text;
    ComboBoxTyp->clear();
    // A text without an owner gets an empty list of suggestions; the type can still be typed.
    if (TPrintConfigBaseObject *owner = text.Owner()) {
        try {
            ComboBoxTyp->addItems(owner->Config().GetStuecklistenNames(true));
        } catch (const QKException &) {
            // a text outside a layout offers no parts-list types
        }
    }
    m_work->Assign(text);
    m_work->SetOwner(text.Owner());
    // Set after the list is filled, because filling an empty combo box selects its first entry and
    // would replace the name. As the box is editable, a name missing from the list is shown as
    // well.
    ComboBoxTyp->setCurrentText(m_work->Name);
    ShowText();
}

void TFormPrintPropertyDlgNamedTextData::ShowText()
{
    // Names the base class explicitly, so the field shows the plain text display, while the list
    // of headings uses the call on TNamedTextData itself.
    EditText->setText(m_work->TPrintPropertyTextData::DisplayText());
}

void TFormPrintPropertyDlgNamedTextData::EditTextClick()
{
    // A second copy is edited, so a cancelled text edit leaves m_work as it was, including changes
    // confirmed earlier in this dialog.
    TNamedTextData copy;
    copy.Assign(*m_work);
    copy.SetOwner(m_work->Owner());
    if (EditBoundText(copy, EditText->mapToGlobal(QPoint(0, 0))) == mrOk) {
        m_work->Assign(copy);
        ShowText();
    }
}

void TFormPrintPropertyDlgNamedTextData::WriteBack()
{
    // The pointer is null until Init has run.
    if (!m_text)
        return;
    m_text->Clear();
    // The type is taken from the combo box only at this point and has to be in m_work before the
    // Assign that hands it over. A text edit in between does not touch the combo box, so a name
    // typed earlier is kept.
    m_work->Name = ComboBoxTyp->currentText();
    m_text->Assign(*m_work);
}

int TFormPrintPropertyDlgNamedTextData::Execute(const QPoint &, TNamedTextData &text)
{
    TFormPrintPropertyDlgNamedTextData dialog;
    dialog.Init(text);
    return dialog.RunModal();
}
