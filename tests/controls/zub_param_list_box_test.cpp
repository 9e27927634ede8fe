/*
 * Checks parameter lines, which are HTML texts whose links hold editable values, first as plain
 * strings and then in the list box on a shown window. A click on a link runs through the owner's
 * handlers, opens a popup that suits the link's class, and on commit writes the escaped value back
 * into the line. The fixture's handlers write selections and changes down as strings, so the tests
 * can compare the order and number of the events as well as the values. A commit reports a
 * selection even if the value stays the same, but a change only if it differs.
 */
#include "controls/zub_param_list_box.h"

#include "controls_test_helpers.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_support.h"
#include "controls/zub_param_links.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- the link texts of a line ------------------------------------------------

TEST(ParamLinks, FindReadAndReplaceByHrefWithoutRegardToCase)
{
    // The line is full of near misses: "breiteX" comes first and begins like "Breite", the second
    // link is written in capitals, and its props contain quotes as character references.
    const QString line = u"Breite: <u><a href=\"breiteX\" class=\"spin\">7</a></u> mm, "
                         "Farbe: <A HREF=\"Breite\" class=\"list\" props=\"rot,&#34;hell "
                         "blau&#34;\">?</A>"_s;
    QString text;
    ASSERT_TRUE(GetLinkText(line, u"BREITE"_s, text));
    EXPECT_EQ(text, u"?"_s);
    ASSERT_TRUE(GetLinkText(line, u"breitex"_s, text));
    EXPECT_EQ(text, u"7"_s);
    EXPECT_FALSE(GetLinkText(line, u"Hoehe"_s, text));

    TParamLinkInfo info;
    ASSERT_TRUE(GetLinkInfo(line, u"breite"_s, info));
    // The class comes back in capitals whatever the line says, here "LIST" for "list"; the link
    // text is returned as it stands.
    EXPECT_EQ(info.Class, u"LIST"_s);
    EXPECT_EQ(info.Text, u"?"_s);
    // Decoded, the props read rot,"hell blau". The quotes hold the second choice together across
    // its blank and are not part of it.
    EXPECT_EQ(ParamListChoices(info.Props), QStringList({ u"rot"_s, u"hell blau"_s }));

    // "Breite" must not write into "breiteX", which comes first.
    QString changed = line;
    // ReplaceLinkText is given the text already in HTML form; LinkTextToParamValue is the way back
    // and turns &#252; into "ü".
    ASSERT_TRUE(ReplaceLinkText(changed, u"Breite"_s, u"gr&#252;n"_s));
    ASSERT_TRUE(GetLinkText(changed, u"breitex"_s, text));
    EXPECT_EQ(text, u"7"_s);
    ASSERT_TRUE(GetLinkText(changed, u"Breite"_s, text));
    EXPECT_EQ(LinkTextToParamValue(text), u"grün"_s);
    // The tag keeps its own spelling: the start of the line up to the props and the closing </A>
    // are the same as before.
    EXPECT_TRUE(changed.startsWith(line.left(line.indexOf(u"props"_s))));
    EXPECT_TRUE(changed.endsWith(u"</A>"_s));

    QString unchanged = line;
    // If there is no such link, the function returns false and leaves the string untouched.
    EXPECT_FALSE(ReplaceLinkText(unchanged, u"Hoehe"_s, u"1"_s));
    EXPECT_EQ(unchanged, line);
}

// --- the box -----------------------------------------------------------------

namespace
{

struct Events {
    QStringList selected;
    QStringList changed;
};

class ParamListBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(500, 400);
        auto *layout = new QVBoxLayout(&window);
        box = new TQKParamListBoxEx(&window);
        layout->addWidget(box);
        // A fixed locale makes the decimal comma and the order of the date independent of the
        // machine the test runs on.
        box->setLocale(QLocale(QLocale::German, QLocale::Germany));
        box->BeginUpdate();
        // The five lines have the indices 0 to 4, with one link each: list, edit, spin, date and
        // one without a class. The tests rely on these positions.
        box->AddItem(
            u"Farbe: <a href=\"Farbe\" class=\"list\" props=\"rot,gr&#252;n,blau\">rot</a>"_s);
        box->AddItem(u"Name: <u><a href=\"Name\" class=\"EDIT\">?</a></u>"_s);
        box->AddItem(u"Breite: <a href=\"Breite\" class=\"SPIN\">1</a> mm"_s);
        box->AddItem(u"Datum: <a href=\"Datum\" class=\"DATE\">?</a>"_s);
        box->AddItem(u"Frei: <a href=\"Frei\">leer</a>"_s);
        box->EndUpdate();
        // A selection is noted as "index:href=value", a change as "index:href:old->new".
        box->OnParamSelect
            = [this](TQKParamListBoxEx &, int index, const QString &href, const QString &value) {
                  events.selected.append(u"%1:%2=%3"_s.arg(index).arg(href, value));
              };
        box->OnParamChanged = [this](TQKParamListBoxEx &, int index, const QString &href,
                                  const QString &oldValue, const QString &newValue) {
            events.changed.append(u"%1:%2:%3->%4"_s.arg(index).arg(href, oldValue, newValue));
        };
        zubtest::ShowActive(window);
    }

    // Clicks the first link of the line, as the user would.
    void ClickLink(int index)
    {
        const QRect link = box->ListBox()->FirstLinkRect(index);
        // ASSERT leaves just this helper. The test that called it goes on after the failure,
        // without a click.
        ASSERT_FALSE(link.isEmpty());
        QTest::mouseClick(box->ListBox()->viewport(), Qt::LeftButton, {}, link.center());
    }

    QWidget window;
    TQKParamListBoxEx *box = nullptr;
    Events events;
};

} // namespace

TEST_F(ParamListBoxTest, Values_EscapedCharactersComeBackUnchanged)
{
    // Contains what HTML would swallow or misread: angle brackets, an ampersand, quotes and two
    // blanks in a row.
    const QString value = u"a < b && c > \"d\"  zwei Blanks"_s;
    // Finds the line by the parameter's name, in any case, whereas SetParamValueAt is told the
    // line.
    box->SetParamValue(u"name"_s, value);
    EXPECT_EQ(box->GetParamValue(1, u"Name"_s), value);
    EXPECT_FALSE(box->Item(1).contains(u"< b"_s));
    EXPECT_TRUE(box->Item(1).startsWith(u"Name: <u><a href=\"Name\" class=\"EDIT\">"_s));
    EXPECT_TRUE(box->Item(1).endsWith(u"</a></u>"_s));

    // Line breaks survive a second change too.
    box->SetParamValueAt(1, u"Name"_s, u"eins\r\nzwei"_s);
    EXPECT_EQ(box->GetParamValue(1, u"Name"_s), u"eins\r\nzwei"_s);
    box->SetParamValueAt(1, u"Name"_s, u"drei"_s);
    EXPECT_EQ(box->GetParamValue(1, u"Name"_s), u"drei"_s);

    // An unknown name is no error: setting changes nothing and reading gives an empty text. A line
    // index outside 0 to 4 throws, and 5 is the first one past the end.
    const QStringList before = box->Items();
    box->SetParamValue(u"Gibtsnicht"_s, u"x"_s);
    EXPECT_EQ(box->Items(), before);
    EXPECT_TRUE(box->GetParamValue(0, u"Gibtsnicht"_s).isEmpty());
    EXPECT_THROW(box->GetParamValue(5, u"Farbe"_s), QKException);
    EXPECT_THROW(box->SetParamValueAt(-1, u"Farbe"_s, u"x"_s), QKException);
    // Values set by the program are not reported; OnParamChanged is kept for changes made by the
    // user.
    EXPECT_TRUE(events.changed.isEmpty());
}

TEST_F(ParamListBoxTest, ItemRect_LinesTheOneBelowAndNothingBeyond)
{
    const QRect first = box->ItemRect(0);
    const QRect last = box->ItemRect(4);
    ASSERT_FALSE(first.isEmpty());
    // The index right after the last line gives the place where a further line would be, with the
    // height of the last one. From the next index on the rectangle is null.
    EXPECT_EQ(box->ItemRect(5), last.translated(0, last.height()));
    EXPECT_TRUE(box->ItemRect(6).isNull());
    // Lines are 4/3 as high as their HTML.
    const auto document = box->ListBox()->LayoutLine(box->Item(0));
    // Rounded up first, then multiplied and divided in whole numbers: a document 16.2 pixels high
    // counts as 17, and 17 * 4 / 3 gives 22.
    EXPECT_EQ(first.height(), int(std::ceil(document->size().height())) * 4 / 3);
    EXPECT_TRUE(first.contains(box->LinkRect(0)));
}

TEST_F(ParamListBoxTest, ListPopup_LowerCaseClassShowsTheChoicesAndReturnCommits)
{
    ClickLink(0);
    TQKPopupListBox *popup = box->ListPopup();
    ASSERT_NE(popup, nullptr);
    // A popup is created when it is first needed, so the getters of the other kinds still return
    // null.
    EXPECT_EQ(box->EditPopup(), nullptr);
    EXPECT_EQ(box->DatePopup(), nullptr);
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->count(), 3);
    EXPECT_EQ(popup->item(1)->text(), u"grün"_s);
    // The current value is selected; choosing it changes nothing.
    EXPECT_EQ(popup->currentItem()->text(), u"rot"_s);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    // Return on the unchanged value counts as a selection but not as a change.
    EXPECT_EQ(events.selected, QStringList({ u"0:Farbe=rot"_s }));
    EXPECT_TRUE(events.changed.isEmpty());

    // The popup object is kept and reused, which is why the pointer from the first click stays
    // valid here.
    ClickLink(0);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(events.changed, QStringList({ u"0:Farbe:rot->grün"_s }));
    EXPECT_EQ(box->GetParamValue(0, u"Farbe"_s), u"grün"_s);
    EXPECT_TRUE(box->ListBox()->hasFocus());

    // Escape and leaving choose nothing.
    ClickLink(0);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(events.changed.size(), 1);
}

TEST_F(ParamListBoxTest, ListPopup_SortedChoicesAndChoicesFromTheOwner)
{
    box->ParamListSorted = true;
    ClickLink(0);
    TQKPopupListBox *popup = box->ListPopup();
    ASSERT_NE(popup, nullptr);
    // Sorting applies to what is shown and not to the order in the props: rot, grün, blau becomes
    // blau, grün, rot.
    ASSERT_EQ(popup->count(), 3);
    EXPECT_EQ(popup->item(0)->text(), u"blau"_s);
    EXPECT_EQ(popup->item(2)->text(), u"rot"_s);
    QTest::keyClick(popup, Qt::Key_Escape);

    // A link without a class of its own: the owner may offer choices.
    box->OnParamList = [](TQKParamListBoxEx &, int index, const QString &href, QStringList &values,
                           bool &doPopup) {
        EXPECT_EQ(index, 4);
        EXPECT_EQ(href, u"Frei"_s);
        // Choices from the owner are sorted too, since ParamListSorted is still on. "z" therefore
        // ends up at position 1, the entry clicked below.
        values = QStringList({ u"z"_s, u"a"_s });
        doPopup = true;
    };
    ClickLink(4);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->item(0)->text(), u"a"_s);
    QTest::mouseClick(
        popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(1)).center());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(box->GetParamValue(4, u"Frei"_s), u"z"_s);
    EXPECT_EQ(events.changed, QStringList({ u"4:Frei:leer->z"_s }));
}

TEST_F(ParamListBoxTest, EditPopup_EscapeKeepsTheLineLeavingCommits)
{
    // Replaces the value the editor starts with, without touching the line, which still shows "?".
    box->OnParamPrepare = [](TQKParamListBoxEx &, int, const QString &href, QString &value) {
        value = href + u"-Start"_s;
    };
    QStringList initialised;
    // Gets the prepared value together with the editor widget. With this handler set, the test
    // fills the edit itself.
    box->OnInitEdit = [&](TQKParamListBoxEx &, const QString &href, const QString &value,
                          const QString &editorClass, QWidget *editor) {
        initialised.append(editorClass + u':' + href + u'=' + value);
        qobject_cast<QLineEdit *>(editor)->setText(value);
    };
    const QString line = box->Item(1);
    ClickLink(1);
    TQKPopupEdit *popup = box->EditPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->hasFocus());
    EXPECT_EQ(initialised, QStringList({ u"EDIT:Name=Name-Start"_s }));
    QTest::keyClicks(popup, u"Neu"_s);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(box->Item(1), line);
    EXPECT_TRUE(events.selected.isEmpty());

    ClickLink(1);
    popup->setText(u"Müller & Söhne"_s);
    // Clicking elsewhere leaves the popup: its text goes into the line.
    QTest::mouseClick(box->ListBox()->viewport(), Qt::LeftButton, {},
        box->ListBox()->visualItemRect(box->ListBox()->item(4)).bottomRight() - QPoint(2, 2));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(box->GetParamValue(1, u"Name"_s), u"Müller & Söhne"_s);
    // The old value reported is the "?" of the line and not the prepared "Name-Start".
    EXPECT_EQ(events.changed, QStringList({ u"1:Name:?->Müller & Söhne"_s }));

    // Return commits once, although the focus leaves afterwards.
    ClickLink(1);
    popup->setText(u"Neu"_s);
    QTest::keyClick(popup, Qt::Key_Return);
    // One selection comes from leaving the popup before and one from Return. If the focus loss
    // after Return committed again, there would be three.
    EXPECT_EQ(events.selected.size(), 2);
    EXPECT_EQ(box->GetParamValue(1, u"Name"_s), u"Neu"_s);
}

TEST_F(ParamListBoxTest, SpinAndDatePopups_CommitTheirValuesAsText)
{
    box->OnParamPrepare = [](TQKParamListBoxEx &, int, const QString &href, QString &value) {
        value = href == u"Breite"_s ? u"2,5"_s : u"24.12.2007"_s;
    };
    ClickLink(2);
    TQKPopupSpinEdit *spin = box->SpinPopup();
    ASSERT_NE(spin, nullptr);
    // The prepared text "2,5" is read with the German comma. Up adds 0.1, and the committed text
    // has the comma again: "2,6".
    EXPECT_DOUBLE_EQ(spin->value(), 2.5);
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(box->GetParamValue(2, u"Breite"_s), u"2,6"_s);
    EXPECT_FALSE(spin->isVisible());

    ClickLink(3);
    TQKPopupDatePicker *date = box->DatePopup();
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate(2007, 12, 24));
    // The picker already showed the prepared date, but Escape must not write it; the line keeps
    // "?" until Return commits.
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(box->GetParamValue(3, u"Datum"_s), u"?"_s);
    ClickLink(3);
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(box->GetParamValue(3, u"Datum"_s), u"24.12.2007"_s);
}

TEST_F(ParamListBoxTest, ClickHandler_ChangesTheValueWithoutAPopup)
{
    // A value changed by the click handler is itself the result: it goes into the line, is
    // reported as a change, and no popup opens.
    box->OnParamClick = [](TQKParamListBoxEx &, int index, const QString &href, QString &value) {
        if (index == 4 && href == u"Frei"_s)
            value = u"geklickt"_s;
    };
    ClickLink(4);
    EXPECT_EQ(box->GetParamValue(4, u"Frei"_s), u"geklickt"_s);
    EXPECT_EQ(events.changed, QStringList({ u"4:Frei:leer->geklickt"_s }));
    EXPECT_EQ(box->ListPopup(), nullptr);
    EXPECT_EQ(box->EditPopup(), nullptr);
    // A click on a value with the right button opens nothing.
    const QRect link = box->ListBox()->FirstLinkRect(1);
    QTest::mouseClick(box->ListBox()->viewport(), Qt::RightButton, {}, link.center());
    EXPECT_EQ(box->EditPopup(), nullptr);
}
