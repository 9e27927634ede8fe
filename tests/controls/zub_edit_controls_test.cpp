// The field editor functions on objects of every kind, the events of a field
// editor and the editor lists of forms. The editors here have no data
// dictionary, so each is a plain edit; the typed controls are tested
// against a real catalogue in zub_edit_control_h2_test.cpp.

#include "controls/zub_edit_controls.h"

#include "controls_test_helpers.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

TQKEditControl *Plain(QWidget *form, const QString &field, const QString &value,
    TQKEditControlKind kind = ekRecordEdit, const QString &table = u"MAT"_s)
{
    return new TQKEditControl(
        form, nullptr, nullptr, table, field, u"DE"_s, u"DE"_s, value, form, kind, false, u"DE"_s);
}

// Null, a plain label and a freed field editor all answer with the defaults.
TEST(EditControlFunctions, OtherObjectsGiveTheDefaultsAndIgnoreSetters)
{
    QWidget form;
    QLabel label(u"caption"_s, &form);
    TQKEditControl *freed = Plain(&form, u"M_NOSUCH"_s, u"x"_s);
    freed->FreeControl();
    const std::vector<std::pair<const char *, QObject *>> objects { { "null", nullptr },
        { "label", &label } };
    for (const auto &[name, object] : objects) {
        SCOPED_TRACE(name);
        QString text = u"kept"_s;
        EditControlGetValue(object, text);
        EditControlGetDisplayText(object, text);
        EXPECT_EQ(text, u"kept"_s);
        EditControlGetTableName(object, text);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(IsEditControl(object));
        EXPECT_EQ(EditControlGetControl(object), nullptr);
        EXPECT_TRUE(EditControlIsReadOnly(object));
        EXPECT_TRUE(EditControlIsEnabled(object));
        EXPECT_FALSE(EditControlIsVisible(object));
        EXPECT_FALSE(EditControlValueFitsField(object));
        EXPECT_EQ(EditControlGetFont(object), nullptr);
        EXPECT_EQ(EditControlGetButtonPng(object), nullptr);
        EXPECT_EQ(EditControlGetWidth(object), 0);
        EditControlSetValue(object, u"new"_s);
        EditControlSetVisible(object, false);
        EditControlSetWidth(object, 5);
    }
    EXPECT_EQ(label.text(), u"caption"_s);
    EXPECT_FALSE(label.isHidden());

    // A field editor without its control: the same answers, but a font.
    QString text = u"kept"_s;
    EditControlGetValue(freed, text);
    EXPECT_EQ(text, u"kept"_s);
    EXPECT_TRUE(EditControlIsReadOnly(freed));
    EXPECT_FALSE(EditControlIsEnabled(freed));
    EXPECT_FALSE(EditControlIsVisible(freed));
    EXPECT_EQ(EditControlGetHeight(freed), 0);
    EXPECT_NE(EditControlGetFont(freed), nullptr);
    EXPECT_TRUE(form.findChildren<QLineEdit *>().isEmpty());
    delete freed;
}

TEST(EditControlFunctions, FreeFreesAnyObject)
{
    QPointer<QObject> label = new QLabel;
    QObject *variable = label;
    EditControlFree(variable);
    EXPECT_EQ(variable, nullptr);
    EXPECT_TRUE(label.isNull());
    EditControlFree(variable);
}

TEST(EditControlFunctions, FieldOutsideTheDictionaryIsAPlainEditWhoseValueIsTheText)
{
    QWidget form;
    TQKEditControl *editor = Plain(&form, u"M_NOSUCH"_s, u"abc"_s);
    auto *edit = qobject_cast<QLineEdit *>(EditControlGetControl(editor));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), &form);
    EXPECT_TRUE(EditControlIsVisible(editor));
    EXPECT_TRUE(editor->IsPlainText());
    QString value;
    EditControlGetValue(editor, value);
    EXPECT_EQ(value, u"abc"_s);
    EditControlSetValue(editor, u"xyz"_s);
    EXPECT_EQ(edit->text(), u"xyz"_s);
    EditControlSetBoundsRect(editor, QRect(10, 20, 100, 24));
    EXPECT_EQ(edit->geometry(), QRect(12, 20, 96, 24));
    EditControlSetCueText(editor, u"Suche"_s);
    EXPECT_EQ(edit->placeholderText(), u"Suche"_s);
    EXPECT_FALSE(EditControlIsButtonVisible(editor));
    delete editor;
}

// Only the order-item input gives such fields a (hidden) button.
TEST(EditControlFunctions, OrderItemInputGivesAHiddenButton)
{
    QWidget form;
    TQKEditControl *input = Plain(&form, u"M_NOSUCH"_s, QString(), ekOrderItemInput);
    TQKEditControl *item = Plain(&form, u"M_NOSUCH"_s, QString(), ekOrderItem);
    auto *buttonEdit = qobject_cast<TQKButtonEdit *>(EditControlGetControl(input));
    ASSERT_NE(buttonEdit, nullptr);
    EXPECT_FALSE(EditControlIsButtonVisible(input));
    EXPECT_EQ(qobject_cast<TQKButtonEdit *>(EditControlGetControl(item)), nullptr);

    int clicks = 0;
    EditControlSetOnButtonClick(input, [&](QObject *sender) {
        EXPECT_EQ(sender, input);
        ++clicks;
    });
    EditControlSetButtonVisible(input, true);
    EXPECT_TRUE(EditControlIsButtonVisible(input));
    buttonEdit->Button()->click();
    EXPECT_EQ(clicks, 1);
    delete input;
    delete item;
}

// The events reach the handlers with the field editor as sender; the list
// separators of enumeration tokens cannot be typed.
TEST(EditControlEvents, HandlersGetTheEditorAndTokenSeparatorsAreSwallowed)
{
    QWidget form;
    form.resize(300, 100);
    TQKEditControl *token = Plain(&form, u"E_TOKEN"_s, QString(), ekRecordEdit, u"ENUM"_s);
    TQKEditControl *other = Plain(&form, u"M_NOSUCH"_s, QString());
    EditControlSetTop(other, 40);
    zubtest::ShowActive(form);
    EditControlSetFocus(other);
    auto *edit = qobject_cast<QLineEdit *>(EditControlGetControl(token));
    ASSERT_NE(edit, nullptr);

    QStringList seen;
    EditControlSetOnEnter(token, [&](QObject *sender) {
        if (sender == token)
            seen.append(u"enter"_s);
    });
    EditControlSetOnExit(token, [&](QObject *sender) {
        if (sender == token)
            seen.append(u"exit"_s);
    });
    int changes = 0;
    EditControlSetOnChange(token, [&](QObject *sender) {
        EXPECT_EQ(sender, token);
        ++changes;
    });
    EditControlSetOnKeyPress(token, [](QObject *, QChar &c) {
        if (c == u'x')
            c = QChar(); // swallowed
        else if (c == u'a')
            c = u'A';
    });
    EditControlSetFocus(token);
    QTest::keyClicks(edit, u"a;b,cx"_s);
    EXPECT_EQ(edit->text(), u"Abc"_s);
    EXPECT_EQ(changes, 3);
    EditControlSetFocus(other);

    int keyDowns = 0;
    EditControlSetOnKeyDown(token, [&](QObject *, int &key, Qt::KeyboardModifiers) {
        ++keyDowns;
        if (key == Qt::Key_Delete)
            key = 0;
    });
    EditControlSetFocus(token);
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), u"Abc"_s);
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(seen, (QStringList { u"enter"_s, u"exit"_s, u"enter"_s }));

    // An empty handler switches the event off.
    EditControlSetOnChange(token, nullptr);
    edit->setText(u"q"_s);
    EXPECT_EQ(changes, 3);
    delete token;
    delete other;
}

class EditControlList : public testing::Test
{
protected:
    TEditControl *Entry(int id, QObject *control, bool withLabel)
    {
        auto *entry = new TEditControl;
        entry->Id = id;
        entry->Control = control;
        if (withLabel)
            entry->Label = new QLabel(u"Feld %1"_s.arg(id), &m_form);
        return entry;
    }

    QWidget m_form;
};

TEST_F(EditControlList, ClearLeavesNoControlsBehindOnTheForm)
{
    TEditControls list(true);
    TQKEditControl *first = Plain(&m_form, u"M_A"_s, QString());
    TQKEditControl *second = Plain(&m_form, u"M_B"_s, QString());
    QPointer<QLineEdit> plain = new QLineEdit(&m_form);
    QPointer<QObject> firstEditor = first;
    EXPECT_EQ(list.Add(Entry(1, first, true)), 0);
    EXPECT_EQ(list.Add(Entry(2, second, true)), 1);
    EXPECT_EQ(list.Add(Entry(3, plain, false)), 2);
    EXPECT_EQ(m_form.findChildren<QWidget *>().size(), 5);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(m_form.findChildren<QWidget *>().isEmpty());
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(firstEditor.isNull());
}

TEST_F(EditControlList, FindsControlsByIdAndEntriesByControl)
{
    TEditControls list(true);
    auto *a = new QLabel;
    auto *b = new QLabel;
    auto *c = new QLabel;
    list.Add(Entry(7, a, false));
    list.Add(Entry(7, b, false));
    list.Add(Entry(8, c, false));
    EXPECT_EQ(list.FindControlById(7), a);
    EXPECT_EQ(list.FindControlById(8), c);
    EXPECT_EQ(list.FindControlById(9), nullptr);
    EXPECT_EQ(list.IndexOfControl(b), 1);
    EXPECT_EQ(list.IndexOfControl(&m_form), -1);
    EXPECT_EQ(list.GetItem(2)->Control, c);
    EXPECT_THROW(list.GetItem(3), QKException);
}

TEST_F(EditControlList, ListThatDoesNotOwnLeavesTheEntriesToTheirOwner)
{
    TEditControl entry;
    QPointer<QLabel> control = new QLabel;
    entry.Control = control.data();
    {
        TEditControls list(false);
        list.Add(&entry);
    }
    EXPECT_FALSE(control.isNull());
}

} // namespace
