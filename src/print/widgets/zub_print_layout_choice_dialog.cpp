/*
 * Asks in a modal dialog which of several named layouts to use and hands back its index in the
 * given list. Ask builds the dialog on the stack, runs it and reads Choice before it is destroyed,
 * so callers keep nothing but the number.
 */
#include "print/widgets/zub_print_layout_choice_dialog.h"

#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_translated.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormPrintLayoutChoice::TFormPrintLayoutChoice(
    QWidget *parent, const QStringList &names, int current)
    : QDialog(parent)
{
    setObjectName(u"FormPrintLayoutChoice"_s);
    SetCaptionTranslated(this, u"!!Drucken"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Translated(new QLabel(this), u"!!Layout"_s));
    m_layout = new QComboBox(this);
    m_layout->setObjectName(u"ComboLayout"_s);
    m_layout->addItems(names);
    // The inner max keeps the upper bound from falling to -1 for an empty list, since std::clamp
    // needs ordered bounds. With three names, 7 selects index 2 and -1 selects index 0.
    m_layout->setCurrentIndex(std::clamp(current, 0, std::max(0, int(names.size()) - 1)));
    layout->addWidget(m_layout);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
}

int TFormPrintLayoutChoice::Choice() const
{
    return m_layout->currentIndex();
}

int TFormPrintLayoutChoice::Ask(QWidget *owner, const QStringList &names, int current)
{
    if (IsNonInteractive())
        return current;
    TFormPrintLayoutChoice dialog(owner ? owner : GetMainForm(), names, current);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.Choice();
}

#include "moc_zub_print_layout_choice_dialog.cpp"
