/*
 * Edits a list of filter rules on a private copy, so that the caller's property changes only when
 * WriteBack assigns the copy to it. Init fills the copy and selects the first row; the base list
 * dialog works on the rules through the overrides for adding, deleting, exchanging and opening
 * rows. OpenRowEditor loads a rule into the controls and PanelChanged stores the controls back
 * into the selected rule, with m_loading keeping the two directions apart. Init has to run before
 * the dialog is shown, since both the copy's content and the target come from it.
 */
#include "print/editor/widgets/zub_print_property_module_filter_list.h"

#include "print/zub_print_layout_page_control.h"

#include "config/zub_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

TFormPrintPropertyModuleFilterList::TFormPrintPropertyModuleFilterList(TZubConfig *config)
    : TFormPrintPropertyListDlg(u"FormPrintPropertyModuleFilterList"_s,
        u"!!Diese Baugruppen nicht drucken..."_s, u"!!Regeln"_s, u"!!Regel bearbeiten"_s, QString())
    , m_work(std::make_unique<TPrintPropertyModuleFilterList>(u"Text"_s, nullptr, u"Text"_s))
{
    PanelRule = new QWidget(this);
    PanelRule->setObjectName(u"PanelRule"_s);
    auto *ruleLayout = new QVBoxLayout(PanelRule);
    ruleLayout->setContentsMargins(0, 0, 0, 0);

    GroupBoxAction = new QGroupBox(u"!!Aktion"_s, PanelRule);
    GroupBoxAction->setObjectName(u"GroupBoxAction"_s);
    auto *actionLayout = new QVBoxLayout(GroupBoxAction);
    const auto addCheckBox = [&](const QString &name, const QString &text) {
        auto *box = new QCheckBox(text, GroupBoxAction);
        box->setObjectName(name);
        actionLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { PanelChanged(); });
        return box;
    };
    CheckBoxHideModule = addCheckBox(u"CheckBoxHideModule"_s, u"!!Baugruppe nicht drucken"_s);
    CheckBoxShowInDirectory = addCheckBox(
        u"CheckBoxShowInDirectory"_s, u"!!Baugruppe in Inhaltsverzeichnis trotzdem anzeigen"_s);
    CheckBoxShowInDirectoryIfValidChilds = addCheckBox(u"CheckBoxShowInDirectoryIfValidChilds"_s,
        u"!!Bei gültigen Unterbaugruppen im Inhaltsverzeichnis anzeigen"_s);
    CheckBoxUseSubModulesForPageNo = addCheckBox(
        u"CheckBoxUseSubModulesForPageNo"_s, u"!!Nummerierung beginnt bei Unterbaugruppen"_s);
    CheckBoxHideChilds = addCheckBox(u"CheckBoxHideChilds"_s, u"!!Unterbaugruppen nicht drucken"_s);
    ruleLayout->addWidget(GroupBoxAction);

    GroupBoxValidFor = new QGroupBox(u"!!Gültig für"_s, PanelRule);
    GroupBoxValidFor->setObjectName(u"GroupBoxValidFor"_s);
    auto *validLayout = new QVBoxLayout(GroupBoxValidFor);
    const auto addRadio = [&](const QString &name, const QString &text) {
        // Radio buttons with the same parent exclude one another, so at most one of the three is
        // checked.
        auto *radio = new QRadioButton(text, GroupBoxValidFor);
        radio->setObjectName(name);
        validLayout->addWidget(radio);
        // A switch from one button to another raises toggled twice; only the button that goes on
        // reports, so the rule is written once.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                PanelChanged();
        });
        return radio;
    };
    RadioButtonNoImages = addRadio(u"RadioButtonNoImages"_s, u"!!Baugruppen ohne Zeichnungen"_s);
    RadioButtonNoEntries
        = addRadio(u"RadioButtonNoEntries"_s, u"!!Baugruppen ohne Stücklisteneinträge"_s);
    RadioButtonType
        = addRadio(u"RadioButtonType"_s, u"!!Baugruppen eines bestimmten Stücklistentyps"_s);
    auto *typeRow = new QHBoxLayout;
    LabelType = new QLabel(u"!!Stücklistentyp:"_s, GroupBoxValidFor);
    LabelType->setObjectName(u"LabelType"_s);
    ComboType = new QComboBox(GroupBoxValidFor);
    ComboType->setObjectName(u"ComboType"_s);
    // a type the catalogue no longer lists stays as it was stored
    ComboType->setEditable(true);
    if (config)
        ComboType->addItems(config->GetStuecklistenNames(false));
    typeRow->addWidget(LabelType);
    typeRow->addWidget(ComboType, 1);
    validLayout->addLayout(typeRow);
    // Connected after addItems, which can itself change the current text; filling the combo thus
    // does not reach PanelChanged.
    connect(ComboType, &QComboBox::currentTextChanged, this, [this] { PanelChanged(); });
    ruleLayout->addWidget(GroupBoxValidFor);
    EditorLayout->addWidget(PanelRule);
    PanelRule->hide();
}

// Defined here and not in the header, where the type held by m_work is only declared and
// std::unique_ptr could not delete it.
TFormPrintPropertyModuleFilterList::~TFormPrintPropertyModuleFilterList() = default;

// Keeps the address of the property for WriteBack, so the property must outlive the dialog's use.
// The copy is filled before FillList, because the rows come from the copy.
void TFormPrintPropertyModuleFilterList::Init(TPrintPropertyModuleFilterList &property)
{
    m_property = &property;
    m_work->Assign(property);
    FillList();
    SelectRow(0);
}

int TFormPrintPropertyModuleFilterList::EntryCount() const
{
    return m_work->GetRuleCount();
}

QString TFormPrintPropertyModuleFilterList::RowText(int row) const
{
    return m_work->GetRule(row)->DisplayText();
}

void TFormPrintPropertyModuleFilterList::AppendEntry()
{
    m_work->AddRule();
}

void TFormPrintPropertyModuleFilterList::DeleteEntry(int row)
{
    m_work->DeleteRule(row);
}

void TFormPrintPropertyModuleFilterList::ExchangeEntries(int i, int j)
{
    m_work->ExchangeRules(i, j);
}

int TFormPrintPropertyModuleFilterList::RowAfterDelete(int deleted) const
{
    // Deleting row 2 of 4 leaves 3 entries and gives min(1, 2) = 1. Deleting row 0 gives 0, and so
    // does an emptied list, where the inner minimum is -1.
    return std::max(0, std::min(deleted - 1, EntryCount() - 1));
}

void TFormPrintPropertyModuleFilterList::OpenRowEditor(int row)
{
    // Also false for row 0 of an empty list, so the panel disappears with the last rule.
    const bool selected = row >= 0 && row < m_work->GetRuleCount();
    PanelRule->setVisible(selected);
    if (!selected)
        return;
    const TPrintPropertyModuleFilterListElement &rule = *m_work->GetRule(row);
    // The setters below can raise change signals; without the flag PanelChanged would store a
    // half-loaded panel, still showing values of the previous rule, into the selected rule.
    m_loading = true;
    CheckBoxHideModule->setChecked(rule.HideModule);
    CheckBoxShowInDirectory->setChecked(rule.ShowInDirectory);
    CheckBoxShowInDirectoryIfValidChilds->setChecked(rule.ShowInDirectoryIfValidChilds);
    CheckBoxUseSubModulesForPageNo->setChecked(rule.UseSubModulesForPageNo);
    CheckBoxHideChilds->setChecked(rule.HideChilds);
    RadioButtonNoImages->setChecked(rule.FilterFunction == 1);
    RadioButtonNoEntries->setChecked(rule.FilterFunction == 2);
    // Any value other than 1 and 2 opens as a rule by type. A stored 5 would become 0 with the
    // next edit, because PanelChanged writes only 0, 1 or 2.
    RadioButtonType->setChecked(rule.FilterFunction != 1 && rule.FilterFunction != 2);
    ComboType->setEditText(rule.Value);
    m_loading = false;
    UpdateEnabled();
}

void TFormPrintPropertyModuleFilterList::PanelChanged()
{
    const int row = SelectedRow();
    if (m_loading || row < 0 || row >= m_work->GetRuleCount())
        return;
    TPrintPropertyModuleFilterListElement &rule = *m_work->GetRule(row);
    rule.FilterFunction
        = RadioButtonNoImages->isChecked() ? 1 : (RadioButtonNoEntries->isChecked() ? 2 : 0);
    // Stored whichever radio button is checked, so the type text survives a switch to another kind
    // of rule and back.
    rule.Value = ComboType->currentText();
    rule.HideModule = CheckBoxHideModule->isChecked();
    rule.ShowInDirectory = CheckBoxShowInDirectory->isChecked();
    rule.ShowInDirectoryIfValidChilds = CheckBoxShowInDirectoryIfValidChilds->isChecked();
    rule.UseSubModulesForPageNo = CheckBoxUseSubModulesForPageNo->isChecked();
    rule.HideChilds = CheckBoxHideChilds->isChecked();
    FillList();
    UpdateEnabled();
}

// Disabled controls keep their values, and PanelChanged still stores them; only changing them is
// locked.
void TFormPrintPropertyModuleFilterList::UpdateEnabled()
{
    const bool byType = RadioButtonType->isChecked();
    LabelType->setEnabled(byType);
    ComboType->setEnabled(byType);
    const bool hidden = CheckBoxHideModule->isChecked();
    for (QCheckBox *box : { CheckBoxShowInDirectory, CheckBoxShowInDirectoryIfValidChilds,
             CheckBoxUseSubModulesForPageNo })
        box->setEnabled(hidden);
}

void TFormPrintPropertyModuleFilterList::WriteBack()
{
    if (m_property)
        m_property->Assign(*m_work);
}

int TFormPrintPropertyModuleFilterList::Execute(
    const QPoint &, TPrintPropertyModuleFilterList &property, TZubConfig *config)
{
    TFormPrintPropertyModuleFilterList dialog(config);
    dialog.Init(property);
    return dialog.RunModal();
}
