// The column filter control: the inner combo per field type, the entries
// with the special texts, the exclusive entries of the check combo and the
// change event when the list closes.

#include "controls/zub_filter_control.h"

#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"
#include "controls/zub_value_edits.h"

#include "controls_test_helpers.h"
#include "dialog_driver.h"
#include "support/zub_test_support.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

QStringList ItemTexts(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

// Reads what the combo stores for an entry, not the text it shows, so the special entries and the
// enumeration entries can be compared in one list.
QStringList Tokens(const TQKEnumComboBox &box)
{
    QStringList tokens;
    for (int i = 0; i < box.count(); ++i)
        tokens.append(box.GetToken(i));
    return tokens;
}

// Wraps one token as a set value holds it. A value with several tokens is a plain concatenation
// without a separator: A and C give "<SOE>A</SOE><SOE>C</SOE>".
QString Soe(const QString &token)
{
    return u"<SOE>"_s + token + u"</SOE>"_s;
}

// A control over a check combo whose enumeration holds A, B, C and D.
class CheckComboControl : public testing::Test
{
protected:
    void SetUp() override
    {
        // No database is passed, so the enumeration is filled by hand in the loop below. Setup has
        // to come first because it creates the combo that Editor() returns.
        control.Setup(nullptr, nullptr, FeldTyp::Aufzaehlungsliste, u"MAT"_s, u"M_SET"_s, u"DE"_s);
        combo = qobject_cast<TQKEnumCheckComboBox *>(control.Editor());
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the pointer without checking it again.
        ASSERT_NE(combo, nullptr);
        const QStringList tokens { u"A"_s, u"B"_s, u"C"_s, u"D"_s };
        for (int i = 0; i < tokens.size(); ++i)
            combo->InsertItem(i, Soe(tokens.at(i)), u"Wert "_s + tokens.at(i));
    }

    // As a user's click on the entry's check box.
    void Tick(int index, bool checked)
    {
        // Changing the item's state makes the list widget report a changed item, which is also
        // what a click does, so the exclusion rules of the combo run.
        combo->List()->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

    QStringList Checked() const
    {
        QStringList texts;
        // Walks the entries in list order, so the expected lists follow the positions in the combo
        // and not the order of ticking.
        for (int i = 0; i < combo->ItemCount(); ++i)
            if (combo->IsChecked(i))
                texts.append(combo->ItemText(i));
        return texts;
    }

    TQKFilterControl control;
    // Belongs to the control. Another Setup or a FreeEditor on the control replaces or removes the
    // editor, and this pointer must not be used after that.
    TQKEnumCheckComboBox *combo = nullptr;
};

} // namespace

TEST(FilterControl, BooleanColumnOffersExactlyNoneYesNo)
{
    TQKFilterControl control;
    control.Setup(nullptr, nullptr, FeldTyp::Boolean, u"MAT"_s, u"M_BOOL"_s, u"DE"_s);
    auto *combo = qobject_cast<TQKLookupComboBox *>(control.Editor());
    ASSERT_NE(combo, nullptr);
    // The values of the rows have no influence on a yes/no column: neither the stored "0" and "1"
    // nor the text "ja" becomes an entry.
    control.SetValues({ u"0"_s, u"1"_s, u"ja"_s });
    EXPECT_EQ(ItemTexts(*combo), (QStringList { u"<Kein>"_s, u"<Ja>"_s, u"<Nein>"_s }));
    control.SetValue(u"<Ja>"_s);
    EXPECT_EQ(control.GetValue(), u"<Ja>"_s);
}

TEST(FilterControl, TextColumnOffersTheSpecialEntriesThenTheValues)
{
    TQKFilterControl control;
    // Before the first Setup there is no inner combo, and the value is simply empty.
    EXPECT_TRUE(control.GetValue().isEmpty());
    control.Setup(nullptr, nullptr, FeldTyp::String, u"MAT"_s, u"M_TEXT"_s, u"DE"_s);
    control.SetValues({ u"Blech"_s, u"Schraube"_s });
    EXPECT_EQ(ItemTexts(*qobject_cast<QComboBox *>(control.Editor())),
        (QStringList { u"<Kein>"_s, u"<Leer>"_s, u"<Nicht leer>"_s, u"Blech"_s, u"Schraube"_s }));
    // The pattern is not among the entries, so this shows that the combo of a text column takes
    // free text and returns it unchanged.
    control.SetValue(u"Sch*"_s);
    EXPECT_EQ(control.GetValue(), u"Sch*"_s);
}

TEST(FilterControl, EnumerationColumnOffersOnlyTheTokensOfTheRows)
{
    TQKFilterControl control;
    control.Setup(nullptr, nullptr, FeldTyp::Aufzaehlung, u"MAT"_s, u"M_ENUM"_s, u"DE"_s);
    auto *combo = qobject_cast<TQKEnumComboBox *>(control.Editor());
    ASSERT_NE(combo, nullptr);
    // as loaded: the empty entry, then the enumeration
    combo->InsertItem(0, QString(), QString());
    combo->InsertItem(1, u"T1"_s, u"Rot"_s);
    combo->InsertItem(2, u"T2"_s, u"Blau"_s);
    combo->InsertItem(3, u"T3"_s, u"Gelb"_s);
    // T2 is in no row and is dropped, T9 is in a row but not in the enumeration and is not added.
    // The empty entry gives way to the three special ones, so T1 moves to index 3.
    control.SetValues({ u"T1"_s, u"T3"_s, u"T9"_s });
    EXPECT_EQ(Tokens(*combo),
        (QStringList { u"<Kein>"_s, u"<Leer>"_s, u"<Nicht leer>"_s, u"T1"_s, u"T3"_s }));
    // Filtering the entries keeps the display text of the enumeration; the token T1 is still shown
    // as "Rot".
    EXPECT_EQ(combo->itemText(3), u"Rot"_s);
    control.SetValue(u"T3"_s);
    EXPECT_EQ(control.GetValue(), u"T3"_s);
    control.SetValue(u"<Leer>"_s);
    EXPECT_EQ(control.GetValue(), u"<Leer>"_s);
}

TEST_F(CheckComboControl, SpecialEntriesAndRealValuesExcludeEachOther)
{
    // The first row holds two tokens at once, and both become entries of their own. B occurs in no
    // row, so three special entries plus A, C and D make six: A is at index 3, C at 4 and D at 5.
    control.SetValues({ Soe(u"A"_s) + Soe(u"C"_s), Soe(u"D"_s) });
    ASSERT_EQ(combo->ItemCount(), 6);
    EXPECT_EQ(combo->ItemText(0), u"<Kein>"_s);
    EXPECT_EQ(combo->ItemText(3), u"Wert A"_s);
    EXPECT_EQ(combo->ItemText(5), u"Wert D"_s);

    // Real values do not exclude one another, so both stay ticked.
    Tick(3, true);
    Tick(4, true);
    EXPECT_EQ(Checked(), (QStringList { u"Wert A"_s, u"Wert C"_s }));
    // Ticking a special entry takes the ticks from A and C.
    Tick(1, true);
    EXPECT_EQ(Checked(), QStringList { u"<Leer>"_s });
    // A special entry is returned as its plain text, without the wrapping that real tokens get.
    EXPECT_EQ(control.GetValue(), u"<Leer>"_s);
    // The special entries also exclude each other, so "<Leer>" loses its tick.
    Tick(2, true);
    EXPECT_EQ(Checked(), QStringList { u"<Nicht leer>"_s });
    // In the other direction a real value removes the tick of the special entry.
    Tick(5, true);
    EXPECT_EQ(Checked(), QStringList { u"Wert D"_s });
    EXPECT_EQ(control.GetValue(), Soe(u"D"_s));
}

TEST_F(CheckComboControl, ChangeRunsAfterTheListClosed_CloseUpInsideOnlyEmptiesIt)
{
    zubtest::ShowActive(*control.window());
    int changes = 0;
    QString value;
    bool inChange = false;
    // The handler behaves like a caller that puts the control away while it is still being
    // notified. The value is read before CloseUp, because CloseUp empties the list.
    control.OnChange = [&](QObject *sender) {
        EXPECT_EQ(sender, &control);
        ++changes;
        inChange = control.InChange();
        value = control.GetValue();
        control.hide();
        control.CloseUp();
    };
    // One token in the rows puts "Wert B" at index 3, right behind the three special entries.
    control.SetValues({ Soe(u"B"_s) });
    control.DropDown();
    ASSERT_TRUE(combo->IsDroppedDown());
    Tick(3, true);
    combo->CloseUp();
    EXPECT_EQ(changes, 0) << "the change waits until the combo finished closing";
    (void)QTest::qWaitFor([&] { return changes == 1; }, 120000);
    EXPECT_EQ(changes, 1);
    // Another round of events would deliver a second change if the CloseUp inside the handler had
    // started one.
    zubtest::ProcessEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(inChange);
    EXPECT_EQ(value, Soe(u"B"_s));
    EXPECT_EQ(combo->ItemCount(), 0);
    // The flag was true inside the handler and is down again once the handler has returned.
    EXPECT_FALSE(control.InChange());

    // closing from outside takes no value
    control.SetValues({});
    // The handler above has hidden the control, so it has to be shown again before its list can
    // drop down.
    control.show();
    control.DropDown();
    control.CloseUp();
    zubtest::ProcessEvents();
    EXPECT_EQ(changes, 1);
}

TEST(FilterControl, SetupTwiceLeavesOnlyTheSecondCombo_FreeEditorLeavesNone)
{
    TQKFilterControl control;
    control.Setup(nullptr, nullptr, FeldTyp::Aufzaehlung, u"MAT"_s, u"M_ENUM"_s, u"DE"_s);
    control.Setup(nullptr, nullptr, FeldTyp::String, u"MAT"_s, u"M_TEXT"_s, u"DE"_s);
    // Direct children alone are counted, since the combo has inner widgets of its own that would
    // spoil the number.
    const QList<QWidget *> editors = control.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(editors.size(), 1);
    EXPECT_NE(qobject_cast<TQKLookupComboBox *>(editors.first()), nullptr);
    EXPECT_EQ(control.FieldType(), FeldTyp::String);
    // The control takes its height from the preferred height of the editor, so it follows when
    // Setup changes the kind of combo.
    EXPECT_EQ(control.height(), editors.first()->sizeHint().height());
    control.FreeEditor();
    EXPECT_TRUE(control.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(control.FieldType(), 0);
    // Without an editor there is nothing to hold the value: it is dropped, and reading it back
    // gives an empty text.
    control.SetValue(u"x"_s);
    EXPECT_TRUE(control.GetValue().isEmpty());
}
