// The input box, the input form and the password prompt, shown offscreen and
// answered by the test.

#include "ui/widgets/zub_input_dialogs.h"
#include "ui/widgets/zub_password_dialog.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_title.h"

#include "dialog_driver.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zubtest;

namespace
{

class InputDialogsTest : public TInteractiveDialogTest
{
};

QLineEdit *EditOf(QWidget *dialog, const QString &name)
{
    return dialog->findChild<QLineEdit *>(name);
}

void ClickPanel(QWidget *dialog, TQKButtonType type)
{
    dialog->findChild<TQKButtonPanel *>()->GetButton(type)->click();
}

// Clicks later, from the event loop, so that a box the click opens does not
// block the test's action.
void ClickPanelLater(QWidget *dialog, TQKButtonType type)
{
    QPointer<QWidget> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, type] {
        if (guard)
            ClickPanel(guard, type);
    });
}

TEST_F(InputDialogsTest, InputBox_ConfirmedValueComesBack_CancelKeepsIt)
{
    QString value = u"alt"_s;
    WhenModalShown([](QWidget *dialog) {
        QLineEdit *edit = EditOf(dialog, u"Edit"_s);
        EXPECT_EQ(edit->text(), u"alt"_s);
        EXPECT_EQ(edit->selectedText(), u"alt"_s);
        EXPECT_EQ(dialog->windowTitle(), u"Titel"_s);
        edit->setText(u"neu"_s);
        dialog->findChild<QPushButton *>(u"OKButton"_s)->click();
    });
    EXPECT_TRUE(InputBox(u"Titel"_s, u"Name:"_s, value, false));
    EXPECT_EQ(value, u"neu"_s);
    // Without a language pack the captions are the German texts unmarked.
    EXPECT_EQ(InputBoxOkCaption(), u"OK"_s);
    EXPECT_EQ(InputBoxCancelCaption(), u"Abbrechen"_s);

    WhenModalShown([](QWidget *dialog) {
        EditOf(dialog, u"Edit"_s)->setText(u"weg"_s);
        dialog->findChild<QPushButton *>(u"CancelButton"_s)->click();
    });
    EXPECT_FALSE(InputBox(u"Titel"_s, u"Name:"_s, value, false));
    EXPECT_EQ(value, u"neu"_s);
}

TEST_F(InputDialogsTest, ElInputDialog_ValidationEnablesOkAndMayChangeTheValue)
{
    TElInputDialog dialog;
    dialog.Value = u"ab"_s;
    dialog.OnValidateInput = [](QObject *, QString &value, bool &canAccept) {
        value = value.toUpper();
        canAccept = value.size() >= 3;
    };
    WhenModalShown([](QWidget *form) {
        QLineEdit *edit = EditOf(form, u"Edit"_s);
        auto *ok = form->findChild<QPushButton *>(u"OKButton"_s);
        EXPECT_EQ(edit->text(), u"AB"_s);
        EXPECT_FALSE(ok->isEnabled());
        edit->setText(u"abc"_s);
        EXPECT_EQ(edit->text(), u"ABC"_s);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Value, u"ABC"_s);

    // A font of its own switches ParentFont off.
    QFont font(u"DejaVu Sans"_s, 14);
    dialog.SetFont(font);
    EXPECT_FALSE(dialog.ParentFont());
}

TEST_F(InputDialogsTest, InputForm_RefusedTextKeepsItOpen_CharCaseApplies)
{
    QString value = u"x"_s;
    int checks = 0;
    WhenModalShown([](QWidget *dialog) {
        QLineEdit *edit = EditOf(dialog, u"edtValue"_s);
        EXPECT_EQ(edit->selectedText(), u"X"_s);
        edit->setText(u"bad"_s);
        ClickPanel(dialog, btOK);
        EXPECT_TRUE(dialog->isVisible());
        edit->setText(u"good"_s);
        ClickPanel(dialog, btOK);
    });
    EXPECT_TRUE(ShowInputDialog(u"Eingabe"_s, u"Wert"_s, value, ecUpperCase,
        [&checks](TInputDialog *, const QString &text, bool &accept) {
            ++checks;
            accept = text != u"bad"_s;
        }));
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(value, u"good"_s);

    QString result = u"unchanged"_s;
    WhenModalShown([](QWidget *dialog) { ClickPanel(dialog, btAbbrechen); });
    EXPECT_FALSE(AskText(u"Eingabe"_s, u"Wert"_s, u"vorgabe"_s, result));
    EXPECT_EQ(result, u"unchanged"_s);
}

TEST_F(InputDialogsTest, InputForm_TitleLinesGrowTheForm_EmptyTitleShrinksIt)
{
    TInputDialog plain;
    plain.QKTitle->SetCaption(u"one line"_s);
    plain.show();
    const int oneLine = plain.height();
    plain.hide();

    TInputDialog three;
    three.QKTitle->SetCaption(u"a\r\nb\r\nc"_s);
    three.show();
    EXPECT_EQ(three.height() - oneLine, 2 * (QFontInfo(three.QKTitle->font()).pointSize() + 4));
    three.hide();

    TInputDialog empty;
    empty.QKTitle->SetCaption(QString());
    empty.show();
    EXPECT_TRUE(empty.QKTitle->isHidden());
    EXPECT_EQ(oneLine - empty.height(), plain.ScaleValue(50));
}

TEST_F(InputDialogsTest, Password_ExactMatchOnly_WrongEntryKeepsTheDialogOpen)
{
    WhenModalShown([](QWidget *dialog) {
        QLineEdit *edit = EditOf(dialog, u"EditPassword"_s);
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText(u"geheim"_s); // differs in case only: refused
        // The box that tells the user, then the right password.
        QTimer::singleShot(0, dialog, [dialog, edit] {
            WhenModalShown([](QWidget *box) {
                auto buttons = PushButtons(box);
                ASSERT_FALSE(buttons.isEmpty());
                buttons.first()->click();
            });
            ClickPanel(dialog, btOK);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(edit->cursorPosition(), 6);
            edit->setText(u"GeHeim"_s);
            ClickPanelLater(dialog, btOK);
        });
    });
    EXPECT_TRUE(AskPassword(u"GeHeim"_s));

    WhenModalShown([](QWidget *dialog) { ClickPanel(dialog, btAbbrechen); });
    EXPECT_FALSE(AskPassword(u"GeHeim"_s));

    WhenModalShown([](QWidget *dialog) { ClickPanel(dialog, btOK); });
    EXPECT_TRUE(AskPassword(QString())); // an empty entry matches an empty password

    WhenModalShown([](QWidget *dialog) { dialog->close(); });
    EXPECT_FALSE(AskPassword(u"x"_s));
}

TEST(InputDialogsNonInteractive, AnswerFalseWithoutShowing)
{
    SetNonInteractive(true);
    QString value = u"v"_s;
    EXPECT_FALSE(InputBox(u"c"_s, u"p"_s, value, false));
    EXPECT_FALSE(ShowInputDialog(u"c"_s, u"t"_s, value));
    EXPECT_FALSE(AskPassword(QString()));
    EXPECT_EQ(value, u"v"_s);
    ResetInteractionMode();
}

} // namespace
