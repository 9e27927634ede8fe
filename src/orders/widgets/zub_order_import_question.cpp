/*
 * Asks where imported order lines should go and returns the choice as a message box result.
 * AskOrCancel() is the entry for callers; it answers without a window in a non-interactive run and
 * otherwise shows the form through Ask().
 */
#include "orders/widgets/zub_order_import_question.h"

#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormLoadOrderQuestionForm::TFormLoadOrderQuestionForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FormLoadOrderQuestionForm"_s);
    const QString caption = TranslateW(u"!!Bestellung importieren"_s);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(caption, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    NewBasketButton = Translated(new QPushButton(this), u"!!Neuen Warenkorb anlegen"_s);
    CurrentBasketButton = new QPushButton(
        TranslateW(u"!!Bestellpositionen in aktuellen Warenkorb einfügen"_s), this);
    CancelButton = Translated(new QPushButton(this), u"!!Abbruch"_s);
    for (QPushButton *button : { NewBasketButton, CurrentBasketButton, CancelButton }) {
        // Without this, QDialog would let Enter press one of the buttons, and a basket could be
        // chosen by accident.
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    const auto answer = [this](int result) {
        // The answer is stored before done() ends the exec() in Ask(), which then returns it.
        m_answer = result;
        done(result == mrCancel ? QDialog::Rejected : QDialog::Accepted);
    };
    connect(NewBasketButton, &QPushButton::clicked, this, [answer] { answer(mrNo); });
    connect(CurrentBasketButton, &QPushButton::clicked, this, [answer] { answer(mrYes); });
    connect(CancelButton, &QPushButton::clicked, this, [answer] { answer(mrCancel); });
}

int TFormLoadOrderQuestionForm::Ask()
{
    // Escape and the window's close box run none of the button handlers, so the answer has to
    // start as mrCancel each time.
    m_answer = mrCancel;
    exec();
    return m_answer;
}

int TFormLoadOrderQuestionForm::AskOrCancel(QWidget *parent)
{
    if (IsNonInteractive()) {
        LogNonInteractive(TranslateW(u"!!Bestellung importieren"_s),
            TranslateW(u"!!Neuen Warenkorb anlegen"_s), mrCancel);
        return mrCancel;
    }
    TFormLoadOrderQuestionForm form(parent);
    return form.Ask();
}
