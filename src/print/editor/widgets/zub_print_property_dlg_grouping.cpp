/*
 * Implements two modal dialogs that leave the property alone until WriteBack. The grouping dialog
 * edits a private copy: the sort editor changes the copy's fields directly, while the other
 * settings stay in the controls and are gathered into the copy at the end. UpdateLabels rebuilds
 * the field text and the example from this mixed state. The page control dialog has no copy; it
 * fills two combo boxes in step with one key list and turns the selected index back into a key.
 */
#include "print/editor/widgets/zub_print_property_dlg_grouping.h"

#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"

#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_page_control.h"

#include "ui/zub_translate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace
{

// The most numbers the example line shows.
constexpr int ExampleMost = 500;

} // namespace

// --- grouping ---------------------------------------------------------------------------------

TFormPrintPropertyDlgGrouping::TFormPrintPropertyDlgGrouping()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgGrouping"_s, u"!!Gruppierung festlegen..."_s)
    , m_work(std::make_unique<TPrintPropertyGrouping>(u"Text"_s, nullptr, u"Text"_s))
{
    GroupBoxEnabled = new QGroupBox(u"!!Stichwortverzeichnis gruppieren"_s, Content);
    GroupBoxEnabled->setObjectName(u"GroupBoxEnabled"_s);
    // A checkable group box disables its contents while unchecked. GroupBoxLimit lies inside this
    // one, so switching the grouping off also locks the limit settings.
    GroupBoxEnabled->setCheckable(true);
    auto *layout = new QVBoxLayout(GroupBoxEnabled);
    auto *fieldsRow = new QHBoxLayout;
    LabelFields = new QLabel(GroupBoxEnabled);
    LabelFields->setObjectName(u"LabelFields"_s);
    // long field lists must not widen the dialog
    LabelFields->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelFields->setMinimumWidth(ScaleValue(200));
    ButtonFields = new QPushButton(u"!!Felder ändern..."_s, GroupBoxEnabled);
    ButtonFields->setObjectName(u"ButtonFields"_s);
    fieldsRow->addWidget(LabelFields, 1);
    fieldsRow->addWidget(ButtonFields);
    layout->addLayout(fieldsRow);
    auto *separatorForm = new QFormLayout;
    EditTrenner = new QLineEdit(GroupBoxEnabled);
    EditTrenner->setObjectName(u"EditTrenner"_s);
    separatorForm->addRow(u"!!Trennzeichen:"_s, EditTrenner);
    layout->addLayout(separatorForm);

    GroupBoxLimit = new QGroupBox(u"!!Werteanzahl beschränken"_s, GroupBoxEnabled);
    GroupBoxLimit->setObjectName(u"GroupBoxLimit"_s);
    GroupBoxLimit->setCheckable(true);
    auto *limitForm = new QFormLayout(GroupBoxLimit);
    EditMaxValues = new QSpinBox(GroupBoxLimit);
    EditMaxValues->setObjectName(u"EditMaxValues"_s);
    EditMaxValues->setRange(0, INT_MAX);
    limitForm->addRow(u"!!maximale Anzahl:"_s, EditMaxValues);
    EditPlatzhalter = new QLineEdit(GroupBoxLimit);
    EditPlatzhalter->setObjectName(u"EditPlatzhalter"_s);
    limitForm->addRow(u"!!Fortsetzungszeichen:"_s, EditPlatzhalter);
    layout->addWidget(GroupBoxLimit);

    auto *exampleForm = new QFormLayout;
    LabelBeispiel = new QLabel(GroupBoxEnabled);
    LabelBeispiel->setObjectName(u"LabelBeispiel"_s);
    LabelBeispiel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelBeispiel->setMinimumWidth(ScaleValue(200));
    exampleForm->addRow(u"!!Beispiel:"_s, LabelBeispiel);
    layout->addLayout(exampleForm);
    ContentLayout->addWidget(GroupBoxEnabled);

    connect(GroupBoxEnabled, &QGroupBox::toggled, this, [this] { UpdateLabels(); });
    connect(GroupBoxLimit, &QGroupBox::toggled, this, [this] { UpdateLabels(); });
    connect(EditTrenner, &QLineEdit::textChanged, this, [this] { UpdateLabels(); });
    connect(EditPlatzhalter, &QLineEdit::textChanged, this, [this] { UpdateLabels(); });
    connect(EditMaxValues, &QSpinBox::valueChanged, this, [this] { UpdateLabels(); });
    connect(ButtonFields, &QPushButton::clicked, this, [this] { ChangeFields(); });
}

// Defined here because the header merely declares TPrintPropertyGrouping, and unique_ptr needs the
// complete type to delete it.
TFormPrintPropertyDlgGrouping::~TFormPrintPropertyDlgGrouping() = default;

void TFormPrintPropertyDlgGrouping::Init(TPrintPropertyGrouping &property)
{
    m_property = &property;
    m_work->Assign(property);
    // the field editors of the inner sort find the layout through the node
    m_work->SetOwner(property.Owner());
    // The setters below may emit change signals, so UpdateLabels can run while some controls still
    // hold old values. That is harmless to the result because the call at the end draws the labels
    // from the complete state. That call is also needed when no value differs from the control's
    // present one, since then no signal comes.
    GroupBoxEnabled->setChecked(m_work->Enabled);
    EditTrenner->setText(m_work->Separator);
    GroupBoxLimit->setChecked(m_work->LimitNumValues);
    EditMaxValues->setValue(m_work->MaxNumValues);
    EditPlatzhalter->setText(m_work->PlaceHolder);
    UpdateLabels();
}

void TFormPrintPropertyDlgGrouping::UpdateLabels()
{
    const bool enabled = GroupBoxEnabled->isChecked();
    const QString fields = TranslateW(u"!!Felder:"_s);
    LabelFields->setText(enabled ? fields + u' ' + m_work->Sort->DisplayText() : fields);
    QString example;
    if (enabled) {
        // beyond a few hundred numbers the line is cut off anyway
        const int count
            = GroupBoxLimit->isChecked() ? std::min(EditMaxValues->value(), ExampleMost) : 9;
        // Without a limit the example runs from 1 to 9. With a limit of 3, the separator "-" and
        // the mark "..." it reads "1-2-3...". A limit of 0 leaves the mark alone, and a limit of
        // 2000 is cut to 500 numbers for display, while the spin box keeps 2000.
        QStringList numbers;
        for (int i = 1; i <= count; ++i)
            numbers.append(QString::number(i));
        example = numbers.join(EditTrenner->text());
        if (GroupBoxLimit->isChecked())
            example += EditPlatzhalter->text();
    }
    LabelBeispiel->setText(example);
}

void TFormPrintPropertyDlgGrouping::ChangeFields()
{
    // The sort editor works on the copy's Sort object, not on the property's. Its result is not
    // needed, as the labels are rebuilt either way.
    TFormPrintPropertyDlgSortField::Execute(ButtonFields->mapToGlobal(QPoint(0, 0)), *m_work->Sort);
    UpdateLabels();
}

void TFormPrintPropertyDlgGrouping::WriteBack()
{
    if (!m_property)
        return;
    // Sort is already up to date in the copy, so just the values held by controls are collected.
    // The property is first touched by Reset, when the copy is complete.
    m_work->Enabled = GroupBoxEnabled->isChecked();
    m_work->Separator = EditTrenner->text();
    m_work->LimitNumValues = GroupBoxLimit->isChecked();
    m_work->MaxNumValues = EditMaxValues->value();
    m_work->PlaceHolder = EditPlatzhalter->text();
    m_property->Reset();
    m_property->Assign(*m_work);
}

int TFormPrintPropertyDlgGrouping::Execute(const QPoint &, TPrintPropertyGrouping &property)
{
    TFormPrintPropertyDlgGrouping dialog;
    dialog.Init(property);
    return dialog.RunModal();
}

// --- page control -----------------------------------------------------------------------------

TFormPrintPropertyDlgPageDataFlow::TFormPrintPropertyDlgPageDataFlow()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgPageDataFlow"_s, u"!!Seitensteuerung..."_s)
{
    auto *form = new QVBoxLayout;
    // Returns the new combo box so that the caller can store it in the member; the label and the
    // box are stacked in the shared layout.
    const auto addCombo = [&](const QString &name, const QString &label) {
        auto *text = new QLabel(label, Content);
        auto *combo = new QComboBox(Content);
        combo->setObjectName(name);
        combo->setMinimumWidth(ScaleValue(280));
        form->addWidget(text);
        form->addWidget(combo);
        return combo;
    };
    ConditionNotCombo
        = addCombo(u"ConditionNotCombo"_s, u"!!Bei dieser Bedingung die Seite nicht drucken:"_s);
    ConditionOnlyCombo
        = addCombo(u"ConditionOnlyCombo"_s, u"!!Nur bei dieser Bedingung drucken:"_s);
    ContentLayout->addLayout(form);
}

void TFormPrintPropertyDlgPageDataFlow::Init(TPrintPropertyPageDataFlow &property)
{
    m_property = &property;
    // Both boxes and the key list are emptied together, because an entry's index is also the index
    // of its key. A second Init would otherwise append to the old entries.
    ConditionNotCombo->clear();
    ConditionOnlyCombo->clear();
    m_keys.clear();
    TPrintConfigBaseObject *owner = property.Owner();
    if (owner)
        owner->GetPageDataFlowKeys(m_keys);
    // The empty key goes to the front after the owner has filled the list, so index 0 means no
    // condition. Without an owner it is the sole entry.
    m_keys.insert(0, QString());
    // as_const keeps the range loop from detaching the shared Qt list.
    for (const QString &key : std::as_const(m_keys)) {
        QString text;
        if (key.isEmpty()) {
            text = TranslateW(u"!!keine Bedingung"_s);
        } else {
            if (owner)
                owner->GetPageDataFlowText(key, text);
            // A key for which the owner supplies no text is shown as itself, so no entry is blank.
            if (text.isEmpty())
                text = key;
        }
        ConditionNotCombo->addItem(text);
        ConditionOnlyCombo->addItem(text);
    }
    // indexOf gives -1 for a key that is not in the list, and max turns this into 0, the entry
    // without a condition. With the keys "", "A" and "B", a stored "B" selects index 2 and a
    // stored "C" index 0.
    ConditionNotCombo->setCurrentIndex(
        std::max(0, int(m_keys.indexOf(property.Value.PageDoNotPrintCondition))));
    ConditionOnlyCombo->setCurrentIndex(
        std::max(0, int(m_keys.indexOf(property.Value.PageDoOnlyPrintCondition))));
}

void TFormPrintPropertyDlgPageDataFlow::WriteBack()
{
    if (!m_property)
        return;
    const auto keyOf = [this](const QComboBox *combo) {
        // The index is -1 when a combo box has no selection; this case, like an index past the
        // list, yields the empty key.
        const int index = combo->currentIndex();
        return index >= 0 && index < m_keys.size() ? m_keys.at(index) : QString();
    };
    m_property->Value.PageDoNotPrintCondition = keyOf(ConditionNotCombo);
    m_property->Value.PageDoOnlyPrintCondition = keyOf(ConditionOnlyCombo);
}

int TFormPrintPropertyDlgPageDataFlow::Execute(const QPoint &, TPrintPropertyPageDataFlow &property)
{
    TFormPrintPropertyDlgPageDataFlow dialog;
    dialog.Init(property);
    return dialog.RunModal();
}
