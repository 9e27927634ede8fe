/*
 * Edits the width and the three switches of one table column. Execute loads a column into the
 * controls, runs the dialog and stores the controls back after Ok. Load and Store convert the
 * width with the same m_massSystem, which the constructor sets before either can run.
 */
#include "print/editor/widgets/zub_print_property_dlg_column.h"

#include "print/zub_print_layout_table.h"

#include "controls/zub_float_spin_edit.h"
#include "foundation/core/zub_value_helpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormDlgColumnProperties::TFormDlgColumnProperties(int massSystem)
    : TFormPrintPropertyDlgBase(u"FormDlgColumnProperties"_s, u"!!Zellenmaße"_s, false)
{
    m_massSystem = massSystem;
    auto *group = new QGroupBox(u"!!Spaltenbreite"_s, Content);
    auto *groupLayout = new QVBoxLayout(group);
    auto *form = new QFormLayout;
    groupLayout->addLayout(form);
    ContentLayout->addWidget(group);
    // The form layout already sits in the group's layout, so the width edit appears above the
    // check boxes added below.
    EditSize = AddLengthEdit(form, u"EditSize"_s, QString(), 0, 5000, 0.01, massSystem);
    cb_Fixed = new QCheckBox(u"!!Fixe Spalte"_s, group);
    cb_Fixed->setObjectName(u"cb_Fixed"_s);
    cb_Dynamic = new QCheckBox(u"!!Spalte dynamisch vergrößern"_s, group);
    cb_Dynamic->setObjectName(u"cb_Dynamic"_s);
    cb_Matrix = new QCheckBox(u"!!Spalte für Variantenstückliste"_s, group);
    cb_Matrix->setObjectName(u"cb_Matrix"_s);
    groupLayout->addWidget(cb_Fixed);
    groupLayout->addWidget(cb_Dynamic);
    groupLayout->addWidget(cb_Matrix);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(u"!!Ok"_s, this);
    ok->setObjectName(u"Btn_OK"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"!!Abbrechen"_s, this);
    cancel->setObjectName(u"BitBtn2"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    ContentLayout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { ClickOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ClickCancel(); });
}

void TFormDlgColumnProperties::Load(const TPrintColumnInfo &column, bool offersVariantColumns)
{
    SetLengthEditValue(*EditSize, m_massSystem, column.Width);
    cb_Fixed->setChecked(column.Fixed);
    cb_Dynamic->setChecked(column.DynamicSize);
    // Without variant columns on offer the box is both cleared and hidden, so Store then writes
    // Matrix as false.
    cb_Matrix->setChecked(offersVariantColumns && column.Matrix);
    cb_Matrix->setVisible(offersVariantColumns);
}

void TFormDlgColumnProperties::Store(TPrintColumnInfo &column) const
{
    // Halves round away from zero: an edit value equal to 123.5 is stored as 124, one equal to
    // 123.4 as 123.
    column.Width = double(RoundHalfAwayFromZero(LengthEditValue(*EditSize, m_massSystem)));
    column.Matrix = cb_Matrix->isChecked();
    column.DynamicSize = cb_Dynamic->isChecked();
    column.Fixed = cb_Fixed->isChecked();
}

void TFormDlgColumnProperties::showEvent(QShowEvent *event)
{
    TFormPrintPropertyDlgBase::showEvent(event);
    // The shift comes after the base class has handled the event, so it is added to whatever
    // position the dialog has by then, and it is repeated each time the dialog is shown.
    move(pos() + QPoint(20, 20));
}

bool TFormDlgColumnProperties::Execute(
    TPrintColumnInfo &column, int massSystem, bool offersVariantColumns)
{
    TFormDlgColumnProperties dialog(massSystem);
    dialog.Load(column, offersVariantColumns);
    if (dialog.RunModal() != mrOk)
        return false;
    dialog.Store(column);
    return true;
}
