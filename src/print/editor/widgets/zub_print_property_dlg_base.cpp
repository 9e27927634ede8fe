/*
 * Builds the common frame of the property dialogs and runs it modally, and offers helpers for
 * length values and for finding a property's layout. A derived dialog fills Content in its
 * constructor, loads its values and calls RunModal; OK then passes through ClickOk to the derived
 * WriteBack before the dialog closes.
 */
#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_values.h"

#include "controls/zub_float_spin_edit.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// GetMainForm may throw; the dialog then gets no owner and opens as a window of its own.
QWidget *DialogOwner()
{
    QWidget *owner = nullptr;
    try {
        owner = GetMainForm();
    } catch (...) {
        owner = nullptr;
    }
    return owner;
}

} // namespace

TFormPrintPropertyDlgBase::TFormPrintPropertyDlgBase(
    const QString &name, const QString &caption, bool withButtonPanel)
    : TZubForm(DialogOwner())
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Content = new QWidget(this);
    Content->setObjectName(u"PanelMain"_s);
    ContentLayout = new QVBoxLayout(Content);
    const int border = ScaleValue(10);
    ContentLayout->setContentsMargins(border, border, border, border);
    layout->addWidget(Content, 1);
    if (withButtonPanel) {
        ButtonPanel = new TQKButtonPanel(this);
        ButtonPanel->setObjectName(u"ButtonPanel"_s);
        ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen, btCustom });
        ButtonPanel->SetOnClickOk([this](QObject *) { ClickOk(); });
        ButtonPanel->SetOnClickAbbrechen([this](QObject *) { ClickCancel(); });
        layout->addWidget(ButtonPanel);
    }
}

void TFormPrintPropertyDlgBase::ClickOk()
{
    // Written before closing, so if WriteBack throws, done is not reached and no OK is reported.
    WriteBack();
    done(mrOk);
}

int TFormPrintPropertyDlgBase::RunModal()
{
    if (IsNonInteractive())
        return mrCancel;
    // The order matters: InitForm translates the texts, which changes their widths, so the size is
    // fixed and adjusted afterwards, and only the final size can be centred.
    InitForm();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CenterOnWorkArea();
    return ShowModal();
}

TQKFloatSpinEdit *TFormPrintPropertyDlgBase::AddLengthEdit(QFormLayout *form, const QString &name,
    const QString &label, double minimum, double maximum, double step, int massSystem)
{
    // The edit and its unit label share one row widget, so the form treats them as a single field
    // beside the label.
    auto *row = new QWidget(Content);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new TQKFloatSpinEdit(row);
    edit->setObjectName(name);
    edit->SetDecimal(4);
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    auto *unit = new QLabel(GetMassSystemUnitName(massSystem), row);
    unit->setObjectName(name + u"Unit"_s);
    rowLayout->addWidget(edit, 1);
    rowLayout->addWidget(unit);
    form->addRow(label, row);
    return edit;
}

double LengthEditValue(const TQKFloatSpinEdit &edit, int massSystem)
{
    return ConvertFromMassSystem(massSystem, edit.Value());
}

void SetLengthEditValue(TQKFloatSpinEdit &edit, int massSystem, double tenthMillimetres)
{
    edit.SetValue(ConvertToMassSystem(massSystem, tenthMillimetres));
}

// Gives null for a property without an owner, so callers have to test the result.
TPrintConfigBase *LayoutRootOf(const TPrintProperty &property)
{
    TPrintConfigBaseObject *node = property.Owner();
    if (node == nullptr)
        return nullptr;
    if (auto *root = dynamic_cast<TPrintConfigBase *>(node))
        return root;
    return node->FindAncestor<TPrintConfigBase>();
}

TZubConfig *LayoutConfigOf(TPrintConfigBase *root)
{
    if (root == nullptr)
        return nullptr;
    // Turns the QKException of a root without configuration into null; exceptions of other types
    // pass through.
    try {
        return &root->Config();
    } catch (const QKException &) {
        return nullptr;
    }
}
