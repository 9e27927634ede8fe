/*
 * Builds and runs a modal dialog for one print font. Load copies the property's font into m_font;
 * the font dialog, the system font box and the standard button change that copy, and ShowTexts
 * redraws the labels and the sample from it. The line spacing and the heading switch are held by
 * their controls instead. The property itself changes in WriteBack, which does nothing unless Load
 * or LoadHeadline has run before.
 */
#include "print/editor/widgets/zub_print_property_dlg_font.h"

#include "print/zub_print_layout_values.h"

#include "controls/zub_float_spin_edit.h"
#include "controls/zub_font_dialog.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Bits 1 bold, 2 italic, 4 underline, 8 strike-out of the print font.
quint8 StyleOfFont(const QFont &font)
{
    // Builds the mask bit by bit: a bold, underlined font gives 1 | 4 = 5, a plain one 0.
    // ShowTexts tests the same bits, so a new style needs a change in both places.
    quint8 style = 0;
    if (font.bold())
        style |= 1;
    if (font.italic())
        style |= 2;
    if (font.underline())
        style |= 4;
    if (font.strikeOut())
        style |= 8;
    return style;
}

} // namespace

TFormPrintPropertyDlgFont::TFormPrintPropertyDlgFont()
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgFont"_s, u"!!Schriftart auswählen..."_s)
{
    PanelActive = new QWidget(Content);
    PanelActive->setObjectName(u"PanelActive"_s);
    auto *activeLayout = new QVBoxLayout(PanelActive);
    activeLayout->setContentsMargins(0, 0, 0, 0);
    cb_Active = new QCheckBox(u"!!Für Überschriften andere Schrift verwenden"_s, PanelActive);
    cb_Active->setObjectName(u"cb_Active"_s);
    activeLayout->addWidget(cb_Active);
    // Hidden from the start, since a plain font has no heading switch; LoadHeadline shows the
    // panel again.
    PanelActive->hide();
    ContentLayout->addWidget(PanelActive);

    auto *group = new QGroupBox(Content);
    auto *form = new QFormLayout(group);
    lb_name = new QLabel(group);
    lb_name->setObjectName(u"lb_name"_s);
    lb_size = new QLabel(group);
    lb_size->setObjectName(u"lb_size"_s);
    lb_Style = new QLabel(group);
    lb_Style->setObjectName(u"lb_Style"_s);
    form->addRow(u"!!Schriftart:"_s, lb_name);
    form->addRow(u"!!Größe:"_s, lb_size);
    form->addRow(u"!!Stil:"_s, lb_Style);
    EditZeilenAbstand = new TQKFloatSpinEdit(group);
    EditZeilenAbstand->setObjectName(u"EditZeilenAbstand"_s);
    EditZeilenAbstand->setRange(0, 15);
    EditZeilenAbstand->setSingleStep(0.1);
    form->addRow(u"!!Zeilenabstand:"_s, EditZeilenAbstand);
    auto *buttons = new QHBoxLayout;
    ButtonSelectFont = new QPushButton(u"!!Schriftart wählen..."_s, group);
    ButtonSelectFont->setObjectName(u"ButtonSelectFont"_s);
    cb_SysFont = new QCheckBox(u"!!Systemschriftart verwenden"_s, group);
    cb_SysFont->setObjectName(u"cb_SysFont"_s);
    buttons->addWidget(ButtonSelectFont);
    buttons->addWidget(cb_SysFont);
    form->addRow(buttons);
    ContentLayout->addWidget(group);

    LabelBeispiel = new QLabel(u"!!Beispiel"_s, Content);
    LabelBeispiel->setObjectName(u"LabelBeispiel"_s);
    LabelBeispiel->setAlignment(Qt::AlignCenter);
    LabelBeispiel->setFrameShape(QFrame::StyledPanel);
    LabelBeispiel->setMinimumHeight(ScaleValue(60));
    ContentLayout->addWidget(LabelBeispiel);

    // UpdateEnabled looks the button up by this name, so both strings must stay equal.
    if (TQKControlButton *standard = ButtonPanel->AddCustomButton(
            u"btnStandard"_s, u"!!Standardschriftart übernehmen..."_s, 185))
        standard->OnClick = [this](QObject *) { TakeStandardFont(); };

    connect(ButtonSelectFont, &QPushButton::clicked, this, [this] { SelectFont(); });
    // setChecked does not emit clicked, so ShowTexts can set this box without running the handler
    // again.
    connect(cb_SysFont, &QCheckBox::clicked, this, [this](bool checked) {
        m_font.SetUseSystemFont(checked);
        ShowTexts();
    });
    connect(cb_Active, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
}

void TFormPrintPropertyDlgFont::Load(TPrintPropertyFont &property)
{
    // Just the address is kept, so the property has to outlive the dialog. Execute meets this with
    // a dialog local to the call.
    m_property = &property;
    m_font.Assign(property.Font);
    ShowTexts();
    EditZeilenAbstand->SetValue(property.RowHeight);
    UpdateEnabled();
}

void TFormPrintPropertyDlgFont::LoadHeadline(TPrintPropertyFontHeadline &property)
{
    // The pointer and the check box must be set before Load, which ends in UpdateEnabled and so
    // reads both. With the pointer still null, the controls would be enabled even for a heading
    // font that is switched off.
    m_headline = &property;
    PanelActive->setVisible(true);
    cb_Active->setChecked(property.IsActive);
    Load(property);
}

void TFormPrintPropertyDlgFont::ShowTexts()
{
    QFont sample = m_font.Font();
    LabelBeispiel->setFont(sample);
    lb_name->setText(m_font.UseSystemFont() ? TranslateW(u"!!Systemschrift"_s) : m_font.Name());
    lb_size->setText(QString::number(m_font.Size()));
    cb_SysFont->setChecked(m_font.UseSystemFont());
    QStringList styles;
    // Bit i belongs to style name i: a mask of 5 picks names 0 and 2, while a mask of 0 leaves the
    // list empty and shows the text for a normal font.
    for (int i = 0; i < 4; ++i) {
        if (m_font.Style() & (1 << i))
            styles << TranslateW(GetFontStyleName(i));
    }
    lb_Style->setText(styles.isEmpty() ? TranslateW(u"!!Normal"_s) : styles.join(u", "_s));
}

void TFormPrintPropertyDlgFont::UpdateEnabled()
{
    // the heading switch is there only for a heading font
    const bool on = cb_Active->isChecked() || m_headline == nullptr;
    QWidget *standard = ButtonPanel->GetButtonByName(u"btnStandard"_s);
    for (QWidget *control :
        { static_cast<QWidget *>(cb_SysFont), static_cast<QWidget *>(ButtonSelectFont),
            static_cast<QWidget *>(EditZeilenAbstand), standard }) {
        if (control)
            control->setEnabled(on);
    }
    // Switching off hides these but leaves m_font alone, so the same values reappear when the
    // switch is set again.
    for (QWidget *shown : { static_cast<QWidget *>(lb_Style), static_cast<QWidget *>(lb_name),
             static_cast<QWidget *>(lb_size), static_cast<QWidget *>(LabelBeispiel) })
        shown->setVisible(on);
}

void TFormPrintPropertyDlgFont::TakeChosenFont(const QFont &chosen)
{
    // Choosing a font ends the use of the system font. With the flag left on, ShowTexts would not
    // show the chosen name.
    m_font.SetUseSystemFont(false);
    m_font.SetName(chosen.family());
    // QFont reports a point size of -1 when its size was set in pixels; the former size is kept
    // then.
    m_font.SetSize(chosen.pointSize() > 0 ? chosen.pointSize() : m_font.Size());
    m_font.SetStyle(StyleOfFont(chosen));
    ShowTexts();
}

void TFormPrintPropertyDlgFont::SelectFont()
{
    TQKFontDialog dialog(this);
    dialog.Options = dialog.Options | fdScalableOnly;
    dialog.Font = m_font.Font();
    if (dialog.Execute())
        TakeChosenFont(dialog.Font);
}

void TFormPrintPropertyDlgFont::TakeStandardFont()
{
    if (!m_property)
        return;
    // The cast gives null for a null pointer as well as for another type, and in both cases the
    // dialog keeps its values.
    auto *inherited = dynamic_cast<TPrintPropertyFont *>(m_property->FindInheritedProperty());
    if (!inherited)
        return;
    m_font.Assign(inherited->Font);
    ShowTexts();
    EditZeilenAbstand->SetValue(inherited->RowHeight);
}

void TFormPrintPropertyDlgFont::WriteBack()
{
    if (!m_property)
        return;
    m_font.SetUseSystemFont(cb_SysFont->isChecked());
    // Font and line spacing are written even when the heading switch is off; IsActive records the
    // switch separately.
    m_property->Font.Assign(m_font);
    m_property->RowHeight = EditZeilenAbstand->Value();
    if (m_headline)
        m_headline->IsActive = cb_Active->isChecked();
}

int TFormPrintPropertyDlgFont::Execute(const QPoint &, TPrintPropertyFont &property)
{
    TFormPrintPropertyDlgFont dialog;
    dialog.Load(property);
    return dialog.RunModal();
}

int TFormPrintPropertyDlgFont::ExecuteHeadline(const QPoint &, TPrintPropertyFontHeadline &property)
{
    TFormPrintPropertyDlgFont dialog;
    dialog.LoadHeadline(property);
    return dialog.RunModal();
}
