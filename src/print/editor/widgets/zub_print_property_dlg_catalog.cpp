/*
 * Holds two modal dialogs that follow the same course: Execute creates the dialog, loads the
 * value, runs it and returns the modal result, and WriteBack stores the input on OK. The sort
 * dialog edits a working copy, because its button opens a further editor whose changes must also
 * be lost on cancel. The other dialog keeps its state in the controls alone until OK. Both hold a
 * plain pointer to the edited value, which has to outlive the modal run.
 */
#include "print/editor/widgets/zub_print_property_dlg_catalog.h"

#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_page_control.h"

#include "authoring/widgets/zub_select_field_dialog.h"
#include "model/zub_catalogue_schema.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- sort of the table of contents -----------------------------------------------------------

TFormPrintPropertyDlgInhaltSortField::TFormPrintPropertyDlgInhaltSortField()
    : TFormPrintPropertyDlgBase(
        u"FormPrintPropertyDlgInhaltSortField"_s, u"!!Sortierung festlegen..."_s)
    , m_work(std::make_unique<TPrintPropertySortInhalt>(u"Text"_s, nullptr, u"Text"_s))
{
    CheckBoxAsModules = new QCheckBox(u"!!Sortierung wie die Baugruppen im Katalog"_s, Content);
    CheckBoxAsModules->setObjectName(u"CheckBoxAsModules"_s);
    CheckBoxStruct = new QCheckBox(u"!!Über die Struktur sortieren"_s, Content);
    CheckBoxStruct->setObjectName(u"CheckBoxStruct"_s);
    ButtonModuleSort = new QPushButton(u"!!Sortierung der Unterbaugruppen"_s, Content);
    ButtonModuleSort->setObjectName(u"ButtonModuleSort"_s);
    ContentLayout->addWidget(CheckBoxAsModules);
    ContentLayout->addWidget(CheckBoxStruct);
    ContentLayout->addWidget(ButtonModuleSort);
    connect(CheckBoxAsModules, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
    connect(ButtonModuleSort, &QPushButton::clicked, this, [this] {
        // Edits the sort object of the working copy, so the property itself stays untouched until
        // OK.
        if (m_work->SortObject)
            m_work->SortObject->DoEdit(ButtonModuleSort->mapToGlobal(QPoint(0, 0)));
    });
}

TFormPrintPropertyDlgInhaltSortField::~TFormPrintPropertyDlgInhaltSortField() = default;

void TFormPrintPropertyDlgInhaltSortField::Load(TPrintPropertySortInhalt &property)
{
    m_property = &property;
    m_work->Assign(property);
    // The working copy was created without an owner. With the property's owner it sits at the same
    // node, so a search that starts from the owner, as in LayoutRootOf, can reach the layout.
    m_work->SetOwner(property.Owner());
    CheckBoxAsModules->setChecked(m_work->SameAsBaugruppe);
    CheckBoxStruct->setChecked(m_work->SortWithStruct);
    // Needed here because setChecked does not emit clicked, the signal that otherwise leads to
    // this call.
    UpdateEnabled();
}

void TFormPrintPropertyDlgInhaltSortField::UpdateEnabled()
{
    // When the order follows the modules, the settings for a sort of its own are disabled but keep
    // their values, and WriteBack still stores them.
    const bool own = !CheckBoxAsModules->isChecked();
    CheckBoxStruct->setEnabled(own);
    ButtonModuleSort->setEnabled(own);
}

void TFormPrintPropertyDlgInhaltSortField::WriteBack()
{
    if (!m_property)
        return;
    // Only the check boxes have to be carried over; changes to the sort object are already in the
    // working copy.
    m_work->SameAsBaugruppe = CheckBoxAsModules->isChecked();
    m_work->SortWithStruct = CheckBoxStruct->isChecked();
    m_property->Clear();
    m_property->Assign(*m_work);
}

// The point is not used, as RunModal centres the dialog.
int TFormPrintPropertyDlgInhaltSortField::Execute(
    const QPoint &, TPrintPropertySortInhalt &property)
{
    TFormPrintPropertyDlgInhaltSortField dialog;
    dialog.Load(property);
    return dialog.RunModal();
}

// --- drawing sheets and parts-list entries -----------------------------------------------------

TFormPrintPropertyDlgUseImageIndex::TFormPrintPropertyDlgUseImageIndex()
    : TFormPrintPropertyDlgBase(
        u"FormPrintPropertyDlgUseImageIndex"_s, u"!!Abgleich Zeichnung und Stückliste"_s)
{
    GroupBoxEnabled
        = new QGroupBox(u"!!Stücklisten passend zu den Zeichnungsblättern drucken"_s, Content);
    GroupBoxEnabled->setObjectName(u"GroupBoxEnabled"_s);
    GroupBoxEnabled->setCheckable(true);
    auto *form = new QFormLayout(GroupBoxEnabled);
    ComboBoxTyp = new QComboBox(GroupBoxEnabled);
    ComboBoxTyp->setObjectName(u"ComboBoxTyp"_s);
    // The position in this list is the stored Typ, 0 to 2, so the order must not change and new
    // entries belong at the end.
    ComboBoxTyp->addItems({ TranslateW(u"!!verwende Einstellungen der Stückliste"_s),
        TranslateW(u"!!Zuordnung über den Blattindex"_s),
        TranslateW(u"!!Zuordnung über die Positionsnummer"_s) });
    form->addRow(ComboBoxTyp);
    LabelField = new QLabel(u"!!Feld:  "_s, GroupBoxEnabled);
    EditField = new QLineEdit(GroupBoxEnabled);
    EditField->setObjectName(u"EditField"_s);
    QImage picture;
    GetNamedPng(u"ImgDb_12"_s, picture);
    QAction *choose
        = EditField->addAction(QIcon(QPixmap::fromImage(picture)), QLineEdit::TrailingPosition);
    choose->setObjectName(u"EditFieldButton"_s);
    form->addRow(LabelField, EditField);
    ContentLayout->addWidget(GroupBoxEnabled);
    connect(GroupBoxEnabled, &QGroupBox::clicked, this, [this] { UpdateState(); });
    // Connected only after the items are added: adding them moves the index from -1 to 0, and
    // UpdateState would then run before the rest of the form was ready. Unlike clicked, this
    // signal also comes when Load sets the index.
    connect(ComboBoxTyp, &QComboBox::currentIndexChanged, this, [this] { UpdateState(); });
    connect(choose, &QAction::triggered, this, [this] { ChooseField(); });
}

void TFormPrintPropertyDlgUseImageIndex::Load(TUseImageIndexValue &value)
{
    m_value = &value;
    GroupBoxEnabled->setChecked(value.Enabled);
    // A stored value of 3 or more has no entry and shows as the first one; OK then stores 0.
    ComboBoxTyp->setCurrentIndex(value.Typ < 3 ? value.Typ : 0);
    EditField->setText(value.Field);
    UpdateState();
}

void TFormPrintPropertyDlgUseImageIndex::UpdateState()
{
    const bool on = GroupBoxEnabled->isChecked();
    ComboBoxTyp->setEnabled(on);
    EditField->setEnabled(on);
    LabelField->setEnabled(on);
    // Only the two assignments by index or position number use a field. For the first entry it is
    // hidden, not emptied, so the text returns when the choice is changed back.
    const bool withField = ComboBoxTyp->currentIndex() == 1 || ComboBoxTyp->currentIndex() == 2;
    EditField->setVisible(withField);
    LabelField->setVisible(withField);
}

void TFormPrintPropertyDlgUseImageIndex::ChooseField()
{
    // Without a configuration there are no fields to choose from; the name can still be typed.
    if (!Config)
        return;
    QString chosen;
    // A cancelled dialog or an empty choice keeps the present text.
    if (ShowSelectFieldDialog(*Config, { ZubTable::MAT.toString(), ZubTable::KATALOG.toString() },
            EditField->text(), 0, true, nullptr, false, false, chosen)
        && !chosen.isEmpty())
        EditField->setText(chosen);
}

void TFormPrintPropertyDlgUseImageIndex::WriteBack()
{
    if (!m_value)
        return;
    m_value->Enabled = GroupBoxEnabled->isChecked();
    // A combo box without a choice reports -1, which as quint8 would become 255; the lower bound
    // turns it into 0.
    m_value->Typ = quint8(std::max(0, ComboBoxTyp->currentIndex()));
    m_value->Field = EditField->text();
}

int TFormPrintPropertyDlgUseImageIndex::Execute(
    const QPoint &, TUseImageIndexValue &value, TZubConfig *config)
{
    TFormPrintPropertyDlgUseImageIndex dialog;
    // Set before the dialog runs, as ChooseField reads it when the button in the edit is clicked.
    // It may be null.
    dialog.Config = config;
    dialog.Load(value);
    return dialog.RunModal();
}
