/*
 * Runs small modal dialogs that edit one layout property at a time. A static Execute builds the
 * dialog on the stack, Load keeps a pointer to the caller's property and fills the controls,
 * RunModal shows it, and WriteBack copies the controls into the property, so the property must
 * outlive the call. The booklet dialog differs: it has no property and copies two plain variables
 * itself after OK. Option codes are stored as list positions, so the order of radio buttons and
 * combo entries is part of the data format. Lengths stay in tenth-millimetres in the property and
 * are converted to the chosen unit just for the edits.
 */
#include "print/editor/widgets/zub_print_property_dlg_options.h"

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_properties.h"
#include "print/zub_print_layout_values.h"

#include "controls/zub_float_spin_edit.h"
#include "controls/zub_qk_label.h"
#include "foundation/core/zub_value_helpers.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- radio group ----------------------------------------------------------------------------

TQKRadioGroup::TQKRadioGroup(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(caption, this);
    box->setLayout(new QVBoxLayout);
    m_box = box;
    layout->addWidget(box);
}

// Surplus buttons go from the end, missing ones are appended, the rest just get a new text. Going
// from five items to three deletes buttons 4 and 3; if the checked one was among them, ItemIndex()
// then answers -1.
void TQKRadioGroup::SetItems(const QStringList &items)
{
    // the buttons stay (their checked state with them) while only the texts change
    while (m_buttons.size() > items.size())
        delete m_buttons.takeLast();
    for (int i = 0; i < items.size(); ++i) {
        // True once the existing buttons are used up. Appending makes the list one longer, so the
        // next i meets its end again.
        if (i == m_buttons.size()) {
            // The parent matters: auto-exclusive buttons exclude their siblings, so with its own
            // box a group stays independent of other radio buttons in the dialog.
            auto *button = new QRadioButton(m_box);
            button->setAutoExclusive(true);
            m_box->layout()->addWidget(button);
            // The captured index stays right because buttons are removed from the end and never
            // reordered. QRadioButton::clicked reports user clicks, not setChecked(), so
            // SetItemIndex() does not emit Clicked.
            connect(button, &QRadioButton::clicked, this, [this, i] { Q_EMIT Clicked(i); });
            m_buttons.append(button);
        }
        m_buttons.at(i)->setText(items.at(i));
    }
}

// The texts are read back from the buttons, which are the one place they are kept.
QStringList TQKRadioGroup::Items() const
{
    QStringList items;
    for (const QRadioButton *button : m_buttons)
        items << button->text();
    return items;
}

int TQKRadioGroup::ItemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isChecked())
            return i;
    }
    return -1;
}

// An index outside the list, such as -1, clears the choice instead of being ignored.
void TQKRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    for (QRadioButton *button : std::as_const(m_buttons)) {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so the exclusivity
        // is lifted for the moment of clearing and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// Returns null for an index outside the list, so callers have to test the result.
QRadioButton *TQKRadioGroup::Button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

// --- rotation -------------------------------------------------------------------------------

namespace
{

// The sample's angle for rotation 0 to 3.
int SampleAngle(int rotation)
{
    // Past 0 the angle is 360 minus 90 per step: rotation 1 gives 270, rotation 3 gives 90. A
    // value outside the table shows the sample upright instead of reading beyond the array.
    static const int angles[] = { 0, 270, 180, 90 };
    return rotation >= 0 && rotation < 4 ? angles[rotation] : 0;
}

} // namespace

TFormPrintPropertyDlgFlagOption::TFormPrintPropertyDlgFlagOption()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgFlagOption"_s, u"!!Optionen..."_s)
{
    auto *row = new QHBoxLayout;
    Rg_Rotate = new TQKRadioGroup(u"!!Drehung"_s, Content);
    Rg_Rotate->setObjectName(u"Rg_Rotate"_s);
    QStringList items;
    // Names are added in the order of the rotation codes, so a button's index is the value that
    // WriteBack stores.
    for (int i = 0; i < 4; ++i)
        items << TranslateW(GetRotationName(i));
    Rg_Rotate->SetItems(items);
    Lb_Bsp = new TQKLabel(Content);
    Lb_Bsp->setObjectName(u"Lb_Bsp"_s);
    Lb_Bsp->SetCaption(u"!!Beispiel"_s);
    Lb_Bsp->setMinimumSize(ScaleValue(80), ScaleValue(80));
    Lb_Bsp->SetAlignment(Qt::AlignCenter);
    row->addWidget(Rg_Rotate);
    row->addWidget(Lb_Bsp);
    ContentLayout->addLayout(row);
    // Turns the sample at once on a click, before anything is written to the property.
    connect(Rg_Rotate, &TQKRadioGroup::Clicked, this,
        [this](int index) { Lb_Bsp->SetAngle(SampleAngle(index)); });
}

void TFormPrintPropertyDlgFlagOption::Load(TPrintPropertyFlagOption &property)
{
    m_property = &property;
    Rg_Rotate->SetItemIndex(property.Value());
    // Choosing the button from code emits no Clicked, so the sample's angle has to be set here as
    // well.
    Lb_Bsp->SetAngle(SampleAngle(property.Value()));
}

// With no button checked, as after loading a rotation outside 0 to 3, the property keeps its
// value.
void TFormPrintPropertyDlgFlagOption::WriteBack()
{
    if (m_property && Rg_Rotate->ItemIndex() >= 0)
        m_property->SetFlagValue(quint8(Rg_Rotate->ItemIndex()));
}

int TFormPrintPropertyDlgFlagOption::Execute(const QPoint &, TPrintPropertyFlagOption &property)
{
    TFormPrintPropertyDlgFlagOption dialog;
    dialog.Load(property);
    return dialog.RunModal();
}

// --- fill character ---------------------------------------------------------------------------

namespace
{

// The smallest spacing of fill characters: one tenth-millimetre (a spacing
// of 0 would never end filling the line).
constexpr double MinimumFillSpace = 1;

} // namespace

// Passes false to the base and brings its own OK and cancel buttons in a row below the content.
TFormPrintPropertyDlgFillChar::TFormPrintPropertyDlgFillChar(int massSystem)
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgFillChar"_s, u"!!Füllzeichen..."_s, false)
{
    // Kept for Load and WriteBack, which must convert with the same unit that the spacing edit is
    // built for.
    m_massSystem = massSystem;
    auto *group = new QGroupBox(Content);
    auto *groupLayout = new QVBoxLayout(group);
    cb_FillChar = new QCheckBox(u"!!Füllzeichen aktivieren"_s, group);
    cb_FillChar->setObjectName(u"cb_FillChar"_s);
    groupLayout->addWidget(cb_FillChar);
    auto *form = new QFormLayout;
    ComboFillChar = new QComboBox(group);
    ComboFillChar->setObjectName(u"ComboFillChar"_s);
    ComboFillChar->addItems({ u"."_s, u"-"_s, u"_"_s, u"*"_s, u"\""_s, u"="_s });
    form->addRow(u"!!Zeichen:"_s, ComboFillChar);
    groupLayout->addLayout(form);
    ContentLayout->addWidget(group);
    auto *spaceForm = new QFormLayout;
    groupLayout->addLayout(spaceForm);
    // The edit counts in the shown unit, so its lower limit is converted from tenth-millimetres
    // too.
    EditSpace = AddLengthEdit(spaceForm, u"EditSpace"_s, u"!!Abstand:"_s,
        ConvertToMassSystem(massSystem, MinimumFillSpace), 1, 0.01, massSystem);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(u"!!OK"_s, this);
    ok->setObjectName(u"OKBtn"_s);
    // Makes the Enter key press OK.
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"!!Abbrechen"_s, this);
    cancel->setObjectName(u"CancelBtn"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    const int border = ScaleValue(10);
    buttons->setContentsMargins(border, 0, border, border);
    // QLayout has no addLayout(), hence the cast. It relies on the base class giving the dialog a
    // QVBoxLayout; static_cast checks nothing at run time, so a different layout there would break
    // this line.
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ClickCancel(); });
}

void TFormPrintPropertyDlgFillChar::Load(TPrintPropertyFillChar &property)
{
    m_property = &property;
    cb_FillChar->setChecked(property.Active);
    // findText() answers -1 for a character that is not among the six entries. The combo box then
    // shows no choice, and WriteBack leaves the stored character alone.
    const int index = ComboFillChar->findText(property.Zeichen);
    ComboFillChar->setCurrentIndex(index);
    SetLengthEditValue(*EditSpace, m_massSystem, property.Space);
}

void TFormPrintPropertyDlgFillChar::WriteBack()
{
    if (!m_property)
        return;
    m_property->SetActive(cb_FillChar->isChecked());
    if (ComboFillChar->currentIndex() >= 0)
        m_property->SetChar(ComboFillChar->currentText());
    // The minimum is applied again after converting back, because a rounded display value can fall
    // just below it: 0.0039 inch is 0.9906 tenth-millimetres and becomes 1.
    m_property->SetSpace(std::max(MinimumFillSpace, LengthEditValue(*EditSpace, m_massSystem)));
}

int TFormPrintPropertyDlgFillChar::Execute(
    const QPoint &, TPrintPropertyFillChar &property, int massSystem)
{
    TFormPrintPropertyDlgFillChar dialog(massSystem);
    dialog.Load(property);
    return dialog.RunModal();
}

// --- page counter -------------------------------------------------------------------------------

TFormPrintPropertyDlgPageCounter::TFormPrintPropertyDlgPageCounter()
    : TFormPrintPropertyDlgBase(
        u"FormPrintPropertyDlgPageCounter"_s, u"!!Seitenzähler Einstellungen ..."_s)
{
    auto *form = new QFormLayout;
    EditStartNum = new QSpinBox(Content);
    EditStartNum->setObjectName(u"EditStartNum"_s);
    // The spin box clamps to this range, so a loaded start value of -20 would appear as -10.
    EditStartNum->setRange(-10, 10000);
    EditStartNum->setValue(1);
    form->addRow(u"!!Die Nummerierung beginnt mit"_s, EditStartNum);
    ContentLayout->addLayout(form);
    cb_newPagecounter = new QCheckBox(u"!!Seitenummer beginnt neu"_s, Content);
    cb_newPagecounter->setObjectName(u"cb_newPagecounter"_s);
    ContentLayout->addWidget(cb_newPagecounter);
    RG_PageNr = new TQKRadioGroup(u"!!Seitennummerformat"_s, Content);
    RG_PageNr->setObjectName(u"RG_PageNr"_s);
    // The signal is connected further down, after the value 1 was set, so the first samples are
    // filled in by hand.
    RG_PageNr->SetItems(Samples(EditStartNum->value()));
    ContentLayout->addWidget(RG_PageNr);
    // Samples() returns five texts for any start, so SetItems() just renames the buttons and the
    // chosen format stays checked while the number changes.
    connect(EditStartNum, &QSpinBox::valueChanged, this,
        [this](int start) { RG_PageNr->SetItems(Samples(start)); });
}

// Builds one line per number format from four consecutive numbers. Start 3 in format 0 gives "3,
// 4, 5, 6, ...".
QStringList TFormPrintPropertyDlgPageCounter::Samples(int start)
{
    QStringList samples;
    // The position in the result is the code stored as Style: 0 is plain digits, 1 and 2 are
    // letters, 3 and 4 are Roman numerals. Reordering the formats would change the meaning of
    // stored values.
    for (int format = 0; format < 5; ++format) {
        QString sample;
        for (int number = start; number < start + 4; ++number) {
            switch (format) {
            case 1:
                sample += IntToLetters(number);
                break;
            case 2:
                sample += IntToLetters(number, true);
                break;
            case 3:
                sample += IntToRoman(number);
                break;
            case 4:
                sample += IntToRoman(number, true);
                break;
            default:
                sample += QString::number(number);
                break;
            }
            sample += u", "_s;
        }
        // The last number already has its comma and blank, so the dots follow directly.
        samples << sample + u"..."_s;
    }
    return samples;
}

void TFormPrintPropertyDlgPageCounter::Load(TPrintPropertyPageCounter &property)
{
    m_property = &property;
    cb_newPagecounter->setChecked(property.Restart);
    // A changed value fires valueChanged, which rewrites the sample texts for the loaded start
    // number.
    EditStartNum->setValue(property.StartValue);
    RG_PageNr->SetItemIndex(property.Style);
}

void TFormPrintPropertyDlgPageCounter::WriteBack()
{
    if (!m_property)
        return;
    // Without a chosen format the stored style is kept; casting -1 to quint8 would store 255.
    if (RG_PageNr->ItemIndex() >= 0)
        m_property->Style = quint8(RG_PageNr->ItemIndex());
    m_property->Restart = cb_newPagecounter->isChecked();
    m_property->StartValue = EditStartNum->value();
}

int TFormPrintPropertyDlgPageCounter::Execute(const QPoint &, TPrintPropertyPageCounter &property)
{
    TFormPrintPropertyDlgPageCounter dialog;
    dialog.Load(property);
    return dialog.RunModal();
}

// --- booklet filler page
// --------------------------------------------------------------------------

TFormPrintPropertyDlgBroschuerendruck::TFormPrintPropertyDlgBroschuerendruck()
    : TFormPrintPropertyDlgBase(
        u"FormPrintPropertyDlgBroschuerendruck"_s, u"!!Broschürendruck..."_s)
{
    cb_Active
        = new QCheckBox(u"!!Diese Seite ist die Füllseite für den Broschürendruck"_s, Content);
    cb_Active->setObjectName(u"cb_Active"_s);
    ContentLayout->addWidget(cb_Active);
    auto *row = new QHBoxLayout;
    ed_FolgeSeiten = new QSpinBox(Content);
    ed_FolgeSeiten->setObjectName(u"ed_FolgeSeiten"_s);
    ed_FolgeSeiten->setRange(0, 10000);
    row->addWidget(ed_FolgeSeiten);
    row->addWidget(new QLabel(u"!!Folgeseiten kommen noch"_s, Content), 1);
    ContentLayout->addLayout(row);
}

int TFormPrintPropertyDlgBroschuerendruck::Execute(
    const QPoint &, bool &active, qint32 &pagesFollowing)
{
    TFormPrintPropertyDlgBroschuerendruck dialog;
    dialog.cb_Active->setChecked(active);
    dialog.ed_FolgeSeiten->setValue(pagesFollowing);
    const int result = dialog.RunModal();
    // This class overrides no WriteBack, so the values are taken from the controls here, after the
    // modal loop has ended but while the dialog still exists.
    if (result == mrOk) {
        active = dialog.cb_Active->isChecked();
        pagesFollowing = dialog.ed_FolgeSeiten->value();
    }
    return result;
}

// --- drawing sizes of a page
// -----------------------------------------------------------------------

TFormPrintPropertyAutoPageSize::TFormPrintPropertyAutoPageSize()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyAutoPageSize"_s, u"!!Seitensteuerung"_s)
{
    auto *form = new QFormLayout;
    ComboFrom = new QComboBox(Content);
    ComboFrom->setObjectName(u"ComboFrom"_s);
    ComboTo = new QComboBox(Content);
    ComboTo->setObjectName(u"ComboTo"_s);
    // The "no limit" entry takes index 0, so the size classes 1 to 7 sit at the index equal to
    // their code.
    QStringList sizes { TranslateW(u"!!Keine Angabe"_s) };
    for (int size = 1; size <= 7; ++size)
        sizes << TPrintPropertyAutoPageSize::SizeClassName(size);
    ComboFrom->addItems(sizes);
    ComboTo->addItems(sizes);
    form->addRow(u"!!Seite nur drucken, falls Zeichnung größer als"_s, ComboFrom);
    form->addRow(u"!!und kleiner gleich"_s, ComboTo);
    ContentLayout->addLayout(form);
}

void TFormPrintPropertyAutoPageSize::Load(TPrintPropertyAutoPageSize &property)
{
    m_property = &property;
    // The list has eight entries, so 7 is the highest value that can be shown; anything above it
    // selects nothing.
    ComboFrom->setCurrentIndex(property.From < ComboFrom->count() ? property.From : -1);
    ComboTo->setCurrentIndex(property.To < ComboTo->count() ? property.To : -1);
}

void TFormPrintPropertyAutoPageSize::WriteBack()
{
    if (!m_property)
        return;
    // An empty selection has index -1 and is stored as 0, which is the entry for no limit.
    m_property->From = quint8(std::max(0, ComboFrom->currentIndex()));
    m_property->To = quint8(std::max(0, ComboTo->currentIndex()));
}

int TFormPrintPropertyAutoPageSize::Execute(const QPoint &, TPrintPropertyAutoPageSize &property)
{
    TFormPrintPropertyAutoPageSize dialog;
    dialog.Load(property);
    return dialog.RunModal();
}

// --- paper size ----------------------------------------------------------------------------------

namespace
{

// Reads an edit as a whole number of tenth-millimetres, since a size typed in another unit seldom
// fits exactly: 8.27 inch is 2100.58 and becomes 2101.
double WholeTenthMillimetres(const TQKFloatSpinEdit &edit, int massSystem)
{
    return double(RoundHalfAwayFromZero(LengthEditValue(edit, massSystem)));
}

} // namespace

TFormPrintPropertyDlgPageSize::TFormPrintPropertyDlgPageSize(int massSystem)
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgPageSize"_s, u"!!Seitengröße"_s)
{
    m_massSystem = massSystem;
    auto *form = new QFormLayout;
    ComboTyp = new QComboBox(Content);
    ComboTyp->setObjectName(u"ComboTyp"_s);
    // The combo index is the paper type code, so the nine kinds are added in code order.
    for (int kind = 0; kind < 9; ++kind)
        ComboTyp->addItem(TranslateW(GetPaperTypeName(kind)));
    form->addRow(u"!!Typ:"_s, ComboTyp);
    EditWidth = AddLengthEdit(form, u"EditWidth"_s, u"!!Breite:"_s, 0, 10000, 0.1, massSystem);
    EditHeight = AddLengthEdit(form, u"EditHeight"_s, u"!!Höhe:"_s, 0, 10000, 0.1, massSystem);
    ContentLayout->addLayout(form);
    // activated() reports a choice by the user, not setCurrentIndex(), so Load can select the kind
    // without overwriting the sizes it has just shown.
    connect(ComboTyp, &QComboBox::activated, this, [this] { KindChosen(); });
}

void TFormPrintPropertyDlgPageSize::Load(TPrintPropertyPageSize &property)
{
    m_property = &property;
    SetLengthEditValue(*EditWidth, m_massSystem, property.PageSize.GetWidth());
    SetLengthEditValue(*EditHeight, m_massSystem, property.PageSize.GetHeight());
    ComboTyp->setCurrentIndex(property.PageSize.GetPaperType());
}

// Works on a temporary value, so trying out kinds leaves the property untouched until WriteBack.
void TFormPrintPropertyDlgPageSize::KindChosen()
{
    TPageSizeValue size;
    // The typed size goes in before the kind, so that a kind without a fixed size has something to
    // give back when the edits are refilled.
    size.SetHeight(WholeTenthMillimetres(*EditHeight, m_massSystem));
    size.SetWidth(WholeTenthMillimetres(*EditWidth, m_massSystem));
    size.SetPaperType(quint8(std::max(0, ComboTyp->currentIndex())));
    SetLengthEditValue(*EditWidth, m_massSystem, size.GetWidth());
    SetLengthEditValue(*EditHeight, m_massSystem, size.GetHeight());
}

void TFormPrintPropertyDlgPageSize::WriteBack()
{
    if (!m_property)
        return;
    // Takes the same steps in the same order as KindChosen(), this time on the property itself, so
    // the stored size follows the rules the edits showed.
    TPageSizeValue &size = m_property->PageSize;
    size.SetHeight(WholeTenthMillimetres(*EditHeight, m_massSystem));
    size.SetWidth(WholeTenthMillimetres(*EditWidth, m_massSystem));
    size.SetPaperType(quint8(std::max(0, ComboTyp->currentIndex())));
}

int TFormPrintPropertyDlgPageSize::Execute(const QPoint &, TPrintPropertyPageSize &property)
{
    // The unit comes from the property here, so callers do not pass one.
    TFormPrintPropertyDlgPageSize dialog(property.MassSystem());
    dialog.Load(property);
    return dialog.RunModal();
}
