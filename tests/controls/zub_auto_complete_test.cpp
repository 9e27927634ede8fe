// The auto-completion edits: where the proposal list appears, how big it
// gets, and what the keys in the edit and in the list do.

#include "controls/zub_auto_complete.h"

#include "controls_test_helpers.h"
#include "support/zub_test_support.h"
#include "controls/zub_dll_panel.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// A form of 400 x 300 with a panel at (20, 30) holding the edit at (10, 10),
// 120 x 22; the owner answers with the proposals and counts its calls.
class AutoComplete : public testing::Test
{
protected:
    // The edit sits in a panel and not directly on the form, so its position has to be converted
    // for the list. The form must be active before setFocus(), or the tests that check hasFocus()
    // would fail.
    void SetUp() override
    {
        m_form.resize(400, 300);
        m_box = new QWidget(&m_form);
        m_box->setGeometry(20, 30, 300, 100);
        m_edit = new TQKStringEditAutoComplete(m_box);
        Prepare(m_edit);
        zubtest::ShowActive(m_form);
        m_edit->setFocus();
    }

    // Shared with the test that builds a second edit inside a plug-in window. The handler fills in
    // the proposals even when m_answer is false, so that the answer alone decides whether the list
    // appears.
    void Prepare(TQKStringEditAutoComplete *edit)
    {
        edit->setGeometry(10, 10, 120, 22);
        edit->SetCompletionSource(u"MAT"_s, u"M_MATNR"_s);
        edit->OnGetCompletions = [this](QStringList &values, const QString &table,
                                     const QString &field, const QString &text) {
            ++m_asked;
            m_askedFor = table + u"."_s + field + u"="_s + text;
            values = m_proposals;
            return m_answer;
        };
        // The owner's wiring of the edit's change to its handler.
        QObject::connect(edit, &QLineEdit::textChanged, edit,
            [edit](const QString &) { edit->OnChangeHandler(edit); });
    }

    // Calls the handler directly, without a key event. The key is passed as a variable, as the
    // handler's owner would hold it.
    void PressDownInEdit()
    {
        int key = Qt::Key_Down;
        m_edit->OnKeyDownHandler(m_edit, key, Qt::NoModifier);
    }

    QWidget m_form;
    QWidget *m_box = nullptr;
    TQKStringEditAutoComplete *m_edit = nullptr;
    QStringList m_proposals { u"ab1"_s, u"ab2"_s };
    bool m_answer = true;
    int m_asked = 0;
    QString m_askedFor;
};

// setText() emits textChanged, which runs OnChangeHandler, which asks for proposals and opens the
// list. The list is a child of the form, so the panel around the edit cannot clip it.
TEST_F(AutoComplete, ListAppearsUnderTheEditOnTheForm)
{
    m_edit->setText(u"ab"_s);
    TQKAutoCompleteListBox *list = m_edit->List();
    EXPECT_EQ(m_askedFor, u"MAT.M_MATNR=ab"_s);
    ASSERT_TRUE(list->IsShowing());
    EXPECT_EQ(list->parentWidget(), &m_form);
    // Left of the edit, its top plus its height, in the form's coordinates;
    // two entries of 17 pixels plus 8.
    EXPECT_EQ(list->geometry(), QRect(30, 62, 120, 2 * 17 + 8));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), u"ab2"_s);
}

// Two proposals are filled in here, but the answer false discards them.
TEST_F(AutoComplete, HandlerThatAnswersFalseNeverShowsTheList)
{
    m_answer = false;
    m_edit->setText(u"ab"_s);
    EXPECT_EQ(m_asked, 1);
    EXPECT_FALSE(m_edit->List()->IsShowing());

    // An edit without a handler is allowed; typing then simply shows nothing.
    m_edit->OnGetCompletions = nullptr;
    m_edit->setText(u"abc"_s);
    EXPECT_FALSE(m_edit->List()->IsShowing());
}

// Forty entries would need 40 * 17 + 8 = 688 pixels, far more than the form has below the edit.
// The list starts at 62 and may reach 298, which leaves it 236.
TEST_F(AutoComplete, LongListIsCutAtTheBottomOfTheHostWithTwoPixelsToSpare)
{
    m_proposals.clear();
    for (int i = 0; i < 40; ++i)
        m_proposals.append(u"ab%1"_s.arg(i));
    m_edit->setText(u"ab"_s);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    EXPECT_EQ(m_edit->List()->geometry().bottom() + 1, 300 - 2);
}

// No text changes here, so the click itself must ask, and exactly once, with an empty search text.
TEST_F(AutoComplete, ClickIntoAnEmptyEditAsksForProposals)
{
    QTest::mouseClick(m_edit, Qt::LeftButton);
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(m_askedFor, u"MAT.M_MATNR="_s);
    EXPECT_TRUE(m_edit->List()->IsShowing());
}

// The list must go onto the plug-in's own window, the direct child of the TDLLPanel, and not onto
// the outer form. Its position is then relative to that window.
TEST_F(AutoComplete, ListInsideAPluginWindowStaysOnTheWindowUnderTheHostingPanel)
{
    auto *panel = new TDLLPanel(&m_form);
    panel->setGeometry(0, 150, 400, 150);
    auto *plugWindow = new QWidget(panel);
    plugWindow->setGeometry(5, 5, 390, 140);
    auto *inner = new QWidget(plugWindow);
    inner->setGeometry(10, 20, 300, 60);
    auto *edit = new TQKStringEditAutoComplete(inner);
    Prepare(edit);
    // Widgets added to a window that is already visible stay hidden until they are shown
    // explicitly. Showing the panel brings up the windows nested in it.
    edit->show();
    panel->show();
    edit->setText(u"ab"_s);
    ASSERT_TRUE(edit->List()->IsShowing());
    EXPECT_EQ(edit->List()->parentWidget(), plugWindow);
    // Edit at (10, 10) in the inner window at (10, 20): 10 + 22 below.
    EXPECT_EQ(edit->List()->pos(), QPoint(20, 52));
}

// Leaves the list in both ways. Escape changes nothing in the edit; Return copies the selected
// entry, puts the cursor at its end and must not ask for proposals again, although the text
// changes.
TEST_F(AutoComplete, EscapeInTheListKeepsTheTextAndReturnTakesTheProposal)
{
    m_edit->setText(u"ab"_s);
    PressDownInEdit();
    TQKAutoCompleteListBox *list = m_edit->List();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentRow(), 0);

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(m_edit->text(), u"ab"_s);
    EXPECT_FALSE(list->IsShowing());
    EXPECT_TRUE(m_edit->hasFocus());

    // The trailing space makes the text differ from "ab". QLineEdit emits textChanged only for a
    // real change, so setting "ab" again would not reopen the list.
    m_edit->setText(u"ab "_s);
    PressDownInEdit();
    // Entering the list selected row 0, so one step down reaches "ab2".
    QTest::keyClick(list, Qt::Key_Down);
    const int asked = m_asked;
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_edit->text(), u"ab2"_s);
    EXPECT_EQ(m_edit->cursorPosition(), 3);
    EXPECT_TRUE(m_edit->hasFocus());
    // Taking the proposal does not open the list again.
    EXPECT_EQ(m_asked, asked);
    EXPECT_FALSE(list->IsShowing());
}

// Above row 0 there is nothing to select, so Up leaves the list. The typed text stays, since
// moving through the list takes no proposal.
TEST_F(AutoComplete, UpOnTheFirstEntryReturnsToTheEdit)
{
    m_edit->setText(u"ab"_s);
    PressDownInEdit();
    QTest::keyClick(m_edit->List(), Qt::Key_Up);
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_FALSE(m_edit->List()->IsShowing());
    EXPECT_EQ(m_edit->text(), u"ab"_s);
}

TEST_F(AutoComplete, DownInTheEditWithoutListDoesNothing)
{
    m_edit->setText(u"ab"_s);
    // Typing opened the list, so it is closed by hand to get an edit with text but no showing
    // list.
    m_edit->List()->ShowList(false);
    PressDownInEdit();
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->List()->currentRow(), -1);
}

// Going into the list with Down also makes the edit lose the focus. If that exit hid the list, the
// user could never reach a proposal, so it hides only when the focus is elsewhere.
TEST_F(AutoComplete, ExitHidesTheListUnlessTheListHasTheFocus)
{
    m_edit->setText(u"ab"_s);
    PressDownInEdit();
    m_edit->OnExitHandler(m_edit);
    EXPECT_TRUE(m_edit->List()->IsShowing());
    m_edit->setFocus();
    m_edit->OnExitHandler(m_edit);
    EXPECT_FALSE(m_edit->List()->IsShowing());
}

// In a dialog with a default button: Return in the showing list takes the
// proposal without pressing the button; Return in the edit closes the list
// and goes on to the button.
TEST(AutoCompleteDialog, ReturnInTheListDoesNotPressTheDefaultButton)
{
    QDialog dialog;
    dialog.resize(300, 200);
    auto *edit = new TQKStringButtonEditAutoComplete(&dialog);
    edit->setGeometry(10, 10, 150, 22);
    auto *ok = new QPushButton(u"OK"_s, &dialog);
    ok->setGeometry(10, 160, 80, 25);
    ok->setDefault(true);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&clicks] { ++clicks; });
    edit->OnGetCompletions
        = [](QStringList &values, const QString &, const QString &, const QString &) {
              values = { u"x1"_s, u"x2"_s };
              return true;
          };
    QObject::connect(edit, &QLineEdit::textChanged, edit,
        [edit](const QString &) { edit->OnChangeHandler(edit); });
    // Shown with show() and not exec(), which would block the test in its own event loop.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 120000));
    edit->setFocus();

    edit->setText(u"x"_s);
    int key = Qt::Key_Down;
    edit->OnKeyDownHandler(edit, key, Qt::NoModifier);
    // A QDialog presses its default button for a Return that its child leaves unhandled, so the
    // list has to consume the key.
    QTest::keyClick(edit->List(), Qt::Key_Return);
    EXPECT_EQ(edit->text(), u"x1"_s);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(dialog.isVisible());

    // The text goes from "x1" back to "x", a real change that opens the list again.
    edit->setText(u"x"_s);
    ASSERT_TRUE(edit->List()->IsShowing());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->List()->IsShowing());
    // The count goes from 0 to 1: the same key that closed the list also reached the button.
    EXPECT_EQ(clicks, 1);
}

// The lookup respects upper and lower case and gives -1 for a name it does not know, so these
// spellings must not be changed.
TEST(SearchKinds, NamesAreTheStoredKeysOfTheHistory)
{
    EXPECT_EQ(IndexOfSearchKind(u"SearchCombi"_s), skCombi);
    EXPECT_EQ(IndexOfSearchKind(u"SearchEDocu"_s), skEDocu);
    EXPECT_EQ(IndexOfSearchKind(u"searchcombi"_s), -1);
}

} // namespace
