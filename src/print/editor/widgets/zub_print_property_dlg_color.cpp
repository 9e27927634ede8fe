/*
 * Edits a background colour held as a Windows colour value, together with its transparent flag.
 * The static entry points build a dialog, load the property and run it modally; Load keeps a
 * pointer to the property, which has to outlive the dialog, and WriteBack is the step that changes
 * it. In between, m_color holds the choice and UpdateState brings the controls in line with the
 * two check boxes.
 */
#include "print/editor/widgets/zub_print_property_dlg_color.h"

#include "print/zub_print_layout_geometry.h"

#include "ui/widgets/zub_file_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QColor ColorOfWindowsValue(int value)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the
    // third byte are dropped, as is alpha on the way back.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int WindowsValueOfColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

TFormPrintPropertyDlgColor::TFormPrintPropertyDlgColor()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgColor"_s, u"!!Farbe wählen"_s)
{
    auto *group = new QGroupBox(Content);
    auto *groupLayout = new QVBoxLayout(group);
    CheckBoxTrans = new QCheckBox(u"!!Transparenter Hintergrund"_s, group);
    CheckBoxTrans->setObjectName(u"CheckBoxTrans"_s);
    ColorBtn = new QPushButton(u"!!Hier Farbe wählen"_s, group);
    ColorBtn->setObjectName(u"ColorBtn"_s);
    ColorBtn->setMinimumHeight(ScaleValue(40));
    groupLayout->addWidget(CheckBoxTrans);
    groupLayout->addWidget(ColorBtn);
    cb_Active = new QCheckBox(u"!!Alternierende Farben in der Tabelle aktivieren"_s, Content);
    cb_Active->setObjectName(u"cb_Active"_s);
    // Checked although hidden, so that for a plain colour UpdateState depends on CheckBoxTrans
    // alone.
    cb_Active->setChecked(true);
    cb_Active->hide();
    ContentLayout->addWidget(cb_Active);
    ContentLayout->addWidget(group);

    // clicked fires for user clicks but not for setChecked, so code that sets the boxes has to
    // call UpdateState itself.
    connect(CheckBoxTrans, &QCheckBox::clicked, this, [this] { UpdateState(); });
    connect(cb_Active, &QCheckBox::clicked, this, [this] { UpdateState(); });
    connect(ColorBtn, &QPushButton::clicked, this, [this] { ChooseColor(); });
}

void TFormPrintPropertyDlgColor::SetButtonColor(const QColor &color)
{
    m_color = color;
    QPalette palette = ColorBtn->palette();
    palette.setColor(QPalette::Button, color);
    ColorBtn->setPalette(palette);
}

void TFormPrintPropertyDlgColor::Load(TPrintPropertyColor &property)
{
    m_property = &property;
    SetButtonColor(ColorOfWindowsValue(property.Color));
    CheckBoxTrans->setChecked(property.Transparent);
    UpdateState();
}

void TFormPrintPropertyDlgColor::LoadSecondRow(TPrintPropertyColorSecondRow &property)
{
    m_secondRow = &property;
    // The switch is set before Load, because Load ends in UpdateState, which reads it.
    cb_Active->setVisible(true);
    cb_Active->setChecked(property.IsActive);
    Load(property);
}

void TFormPrintPropertyDlgColor::UpdateState()
{
    CheckBoxTrans->setEnabled(cb_Active->isChecked());
    QPalette palette = ColorBtn->palette();
    if (cb_Active->isChecked() && CheckBoxTrans->isChecked()) {
        ColorBtn->setEnabled(false);
        // This also sets m_color, so a transparent background is written back with white,
        // 0xFFFFFF.
        SetButtonColor(Qt::white);
        // The palette is fetched again because SetButtonColor has just changed it; the earlier
        // copy would bring back the old face colour.
        palette = ColorBtn->palette();
        palette.setColor(QPalette::ButtonText, QColor(0xC0, 0xC0, 0xC0));
    } else {
        ColorBtn->setEnabled(true);
        palette.setColor(QPalette::ButtonText, m_color == Qt::black ? Qt::white : Qt::black);
    }
    ColorBtn->setPalette(palette);
}

void TFormPrintPropertyDlgColor::ChooseColor()
{
    if (IsNonInteractive())
        return;
    const QColor chosen
        = RunSystemDialog([this] { return QColorDialog::getColor(m_color, this, windowTitle()); });
    // Cancelling the colour dialog yields an invalid colour, and the current one stays.
    if (!chosen.isValid())
        return;
    SetButtonColor(chosen);
    UpdateState();
}

void TFormPrintPropertyDlgColor::WriteBack()
{
    if (!m_property)
        return;
    m_property->Transparent = CheckBoxTrans->isChecked();
    m_property->Color = WindowsValueOfColor(m_color);
    if (m_secondRow)
        m_secondRow->IsActive = cb_Active->isChecked();
}

int TFormPrintPropertyDlgColor::Execute(const QPoint &, TPrintPropertyColor &property)
{
    TFormPrintPropertyDlgColor dialog;
    dialog.Load(property);
    return dialog.RunModal();
}

int TFormPrintPropertyDlgColor::ExecuteSecondRow(
    const QPoint &, TPrintPropertyColorSecondRow &property)
{
    TFormPrintPropertyDlgColor dialog;
    dialog.LoadSecondRow(property);
    return dialog.RunModal();
}
