// The quick search bar as a real widget (offscreen): the counter and the
// navigation buttons, hit reports in a burst drawn once, the column chooser,
// search and cancel through the button and Return, the term the page sets,
// the column for a kind of page and the host panel.

#include "search/widgets/zub_fast_search.h"

#include "controls/zub_edit_controls.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// "TABLE.FIELD" with a German caption (none when empty).
void AddColumn(TStuecklistenFelder &fields, const QString &name, const QString &caption = {})
{
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(name);
    // Without a caption the chooser falls back to the field name in angle brackets.
    if (!caption.isEmpty())
        field->Caption.SetText(u"DE"_s, caption);
    fields.Add(std::move(field));
}

// The columns a page with parts, documentation and schematics offers.
void AddPageColumns(TStuecklistenFelder &fields)
{
    // The order matters: tests address these columns by index 0 to 3. Two of them belong to
    // ESTRUCT, which lets a test tell "first column of the table" from "column that was already
    // selected".
    AddColumn(fields, u"MAT.M_MATNR"_s, u"Materialnummer"_s);
    AddColumn(fields, u"KAPITEL.KA_TEXT"_s, u"Kapitel"_s);
    AddColumn(fields, u"ESTRUCT.ES_NAME"_s, u"Betriebsmittel"_s);
    AddColumn(fields, u"ESTRUCT.ES_TEXT"_s, u"Text"_s);
}

QStringList ChooserTexts(const TFastSearch &bar)
{
    QStringList texts;
    for (int i = 0; i < bar.Form()->cbxSearchColumn->count(); ++i)
        texts.append(bar.Form()->cbxSearchColumn->itemText(i));
    return texts;
}

// Looks the edit up on each call, since a change of columns can replace it. The result is null
// when the current editor is not a line edit.
QLineEdit *TermEdit(const TFastSearch &bar)
{
    return qobject_cast<QLineEdit *>(EditControlGetControl(bar.TermEditor()));
}

struct TSearchCall {
    QString Term;
    QString Field;
};

// Wires a bar with the four page columns to callbacks that record what the page would hear, in the
// order it arrives.
class FastSearchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TStuecklistenFelder fields;
        AddPageColumns(fields);
        bar.SetColumns(fields, u"DE"_s);
        bar.SetOnSearch([this](QObject *, const QString &term, const QString &field) {
            searches.push_back({ term, field });
        });
        bar.SetOnCriteriaChanged([this](QObject *, const QString &term, const QString &field) {
            criteria.push_back({ term, field });
        });
        bar.SetOnCancel([this](QObject *, bool flag) { cancels.push_back(flag); });
        bar.SetOnNavigate([this](QObject *, int step) { steps.push_back(step); });
        // Starts the record empty, so that tests checking it see only the changes they cause
        // themselves.
        criteria.clear();
    }

    // Types into the term edit as the user does.
    void Type(const QString &text)
    {
        // Clears first, so the text replaces the old term and an empty text just empties the edit.
        // The assertion leaves only this helper, not the calling test.
        QLineEdit *edit = TermEdit(bar);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Declared before the bar, so it exists when the bar is built and is destroyed after it.
    zubtest::TManualClock clock;
    TFastSearch bar;
    std::vector<TSearchCall> searches;
    std::vector<TSearchCall> criteria;
    std::vector<bool> cancels;
    std::vector<int> steps;
};

// --- counter and navigation ------------------------------------------------------------------

struct TCounterCase {
    // Becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *Name;
    // Counts from zero while the counter shows it from one: index 2 of 5 reads "3/5".
    int Index;
    int Count;
    const char *Text; // empty: the counter is hidden
    // Expected state of the buttons: back needs an index above 0, forward needs index + 1 below
    // the count.
    bool Previous;
    bool Next;
};

// Found by GoogleTest through the argument's namespace; failures then show the case name instead
// of the raw bytes of the struct.
void PrintTo(const TCounterCase &c, std::ostream *os)
{
    *os << c.Name;
}

class FastSearchCounterTest : public FastSearchTest,
                              public testing::WithParamInterface<TCounterCase>
{
};

TEST_P(FastSearchCounterTest, CounterAndButtons_FollowTheHitPosition)
{
    const TCounterCase &c = GetParam();
    // The first report of a new bar is drawn at once, so the text can be checked without
    // delivering any events.
    bar.SetHitPosition(c.Index, c.Count);
    EXPECT_EQ(bar.Form()->pnlResultCount->text(), QString::fromUtf8(c.Text));
    // Asks for the explicit hidden state, because the test does not show the window and
    // isVisible() would not tell the cases apart.
    EXPECT_EQ(bar.Form()->pnlResultCount->isHidden(), *c.Text == 0);
    EXPECT_EQ(bar.Form()->btnPrevious->isEnabled(), c.Previous);
    EXPECT_EQ(bar.Form()->btnNext->isEnabled(), c.Next);
    // Without hits only the disabled state is checked, not whether the buttons are hidden.
    if (c.Count > 0) {
        EXPECT_FALSE(bar.Form()->btnPrevious->isHidden());
        EXPECT_FALSE(bar.Form()->btnNext->isHidden());
    }
}

// Covers both ends, the middle, a single hit that is first and last at once, and no hits at all.
INSTANTIATE_TEST_SUITE_P(Positions, FastSearchCounterTest,
    testing::Values(TCounterCase { "FirstOfFive", 0, 5, "1/5", false, true },
        TCounterCase { "MiddleOfFive", 2, 5, "3/5", true, true },
        TCounterCase { "LastOfFive", 4, 5, "5/5", true, false },
        TCounterCase { "OnlyHit", 0, 1, "1/1", false, false },
        TCounterCase { "NoHits", 0, 0, "", false, false }),
    [](const testing::TestParamInfo<TCounterCase> &info) { return info.param.Name; });

TEST_F(FastSearchTest, HitReports_WithinHalfASecondAreDrawnOnce)
{
    bar.SetHitPosition(0, 5);
    ASSERT_EQ(bar.CounterRefreshes(), 1);
    EXPECT_EQ(bar.Form()->pnlResultCount->text(), u"1/5"_s);

    for (int i = 1; i <= 3; ++i) {
        // The reports come at 100, 200 and 300 ms after the first draw, all inside the refresh
        // interval.
        clock.Advance(100);
        bar.SetHitPosition(i, 5);
    }
    // the buttons follow at once, the counter waits for the queued refresh
    EXPECT_TRUE(bar.Form()->btnPrevious->isEnabled());
    EXPECT_EQ(bar.CounterRefreshes(), 1);
    EXPECT_EQ(bar.Form()->pnlResultCount->text(), u"1/5"_s);

    // Delivers just the counter message to just this form, so the test decides the moment of the
    // refresh without running an event loop.
    QCoreApplication::sendPostedEvents(bar.Form(), TFormFastSearch::CounterMessage);
    EXPECT_EQ(bar.CounterRefreshes(), 2);
    // The one refresh shows the latest report, index 3, and skips 2/5 and 3/5.
    EXPECT_EQ(bar.Form()->pnlResultCount->text(), u"4/5"_s);
    // A second delivery draws nothing more: three reports led to a single refresh.
    QCoreApplication::sendPostedEvents(bar.Form(), TFormFastSearch::CounterMessage);
    EXPECT_EQ(bar.CounterRefreshes(), 2);

    // a report after the queued refresh queues the next one
    clock.Advance(100);
    bar.SetHitPosition(2, 5);
    EXPECT_EQ(bar.CounterRefreshes(), 2);
    QCoreApplication::sendPostedEvents(bar.Form(), TFormFastSearch::CounterMessage);
    EXPECT_EQ(bar.CounterRefreshes(), 3);
    EXPECT_EQ(bar.Form()->pnlResultCount->text(), u"3/5"_s);

    // Exactly one interval after the last draw a report is drawn directly again, with no event to
    // deliver.
    clock.Advance(TFastSearch::CounterRefreshMs);
    bar.SetHitPosition(4, 5);
    EXPECT_EQ(bar.CounterRefreshes(), 4);
    EXPECT_EQ(bar.Form()->pnlResultCount->text(), u"5/5"_s);
}

TEST_F(FastSearchTest, RunningSearch_DrawsTheCounterWhenItEnds)
{
    Type(u"M8"_s);
    bar.Form()->btnSearch->click();
    ASSERT_TRUE(bar.IsRunning());
    // Well past the refresh interval, so the count of 0 below comes from the running search and
    // not from the time limit.
    clock.Advance(1000);
    bar.SetHitPosition(0, 3);
    EXPECT_EQ(bar.CounterRefreshes(), 0);
    EXPECT_TRUE(bar.Form()->btnNext->isEnabled());

    // Draws the held back counter within the call; no posted event is needed.
    bar.SearchFinished();
    EXPECT_FALSE(bar.IsRunning());
    EXPECT_EQ(bar.Form()->pnlResultCount->text(), u"1/3"_s);
}

TEST_F(FastSearchTest, NavigationButtons_RaiseTheStep)
{
    // flat buttons of the bar, raised under the mouse
    for (const QToolButton *button :
        { bar.Form()->btnSearch, bar.Form()->btnPrevious, bar.Form()->btnNext })
        EXPECT_TRUE(button->autoRaise()) << button->objectName().toStdString();
    // The middle of three hits keeps both buttons enabled; click() on a disabled button would do
    // nothing.
    bar.SetHitPosition(1, 3);
    bar.Form()->btnPrevious->click();
    bar.Form()->btnNext->click();
    EXPECT_EQ(steps, (std::vector<int> { -1, +1 }));

    // A change of the database state takes the navigation away, although the position 2 of 3 had
    // been reported.
    bar.DatabaseStateChanged();
    EXPECT_TRUE(bar.Form()->btnNext->isHidden());
    EXPECT_TRUE(bar.Form()->pnlResultCount->isHidden());
}

// --- columns ---------------------------------------------------------------------------------

TEST_F(FastSearchTest, Columns_CaptionOrFieldNameAndAtMostEightRows)
{
    TStuecklistenFelder fields;
    AddColumn(fields, u"MAT.M_MATNR"_s, u"Materialnummer"_s);
    AddColumn(fields, u"MAT.M_TEXTNR"_s);
    // Repeats the first field under another caption. The first entry wins, so two rows remain and
    // "doppelt" does not appear.
    AddColumn(fields, u"MAT.M_MATNR"_s, u"doppelt"_s);
    bar.SetColumns(fields, u"DE"_s);
    EXPECT_EQ(ChooserTexts(bar), (QStringList { u"Materialnummer"_s, u"<MAT.M_TEXTNR>"_s }));
    EXPECT_EQ(bar.Form()->cbxSearchColumn->maxVisibleItems(), 2);
    EXPECT_EQ(bar.Form()->cbxSearchColumn->currentIndex(), 0);

    // in another language the caption is missing as well
    bar.SetColumns(fields, u"EN"_s);
    // The fields are the same as before, yet the new language rebuilds the texts. A missing
    // English caption gives the field name, not the German caption.
    EXPECT_EQ(ChooserTexts(bar), (QStringList { u"<MAT.M_MATNR>"_s, u"<MAT.M_TEXTNR>"_s }));

    TStuecklistenFelder ten;
    for (int i = 0; i < 10; ++i)
        AddColumn(ten, u"MAT.F%1"_s.arg(i), u"Feld %1"_s.arg(i));
    bar.SetColumns(ten, u"DE"_s);
    EXPECT_EQ(bar.Form()->cbxSearchColumn->count(), 10);
    // The visible rows follow the number of columns up to eight: 2 columns show 2 rows, 10 columns
    // show 8 and scroll.
    EXPECT_EQ(bar.Form()->cbxSearchColumn->maxVisibleItems(), 8);
}

TEST_F(FastSearchTest, Columns_SameFieldsKeepTheTermAndFewerFieldsRebuild)
{
    Type(u"M8"_s);
    // Kept to compare the pointer afterwards: the same object means the editor was not rebuilt, so
    // the user's input and cursor are not disturbed.
    TQKEditControl *editor = bar.TermEditor();
    // A separate list with equal entries, so the bar has to compare the contents and not the list
    // object.
    TStuecklistenFelder same;
    AddPageColumns(same);
    bar.SetColumns(same, u"DE"_s);
    EXPECT_EQ(bar.TermEditor(), editor);
    EXPECT_EQ(bar.Term(), u"M8"_s);

    // a page that no longer offers a field takes it out of the chooser
    same.Delete(1);
    bar.SetColumns(same, u"DE"_s);
    EXPECT_EQ(
        ChooserTexts(bar), (QStringList { u"Materialnummer"_s, u"Betriebsmittel"_s, u"Text"_s }));
    // The rebuild drops the term even though the selected column, MAT.M_MATNR, is still offered.
    EXPECT_TRUE(bar.Term().isEmpty());
}

TEST_F(FastSearchTest, PageType_SelectsTheFirstColumnOfItsTables)
{
    ASSERT_EQ(bar.SelectedColumn()->Name(), u"MAT.M_MATNR"_s);
    // The part number column does not belong to this kind of page, so the first ESTRUCT column,
    // index 2, is taken.
    bar.SelectColumnForPageType(u"EDocu"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"ESTRUCT.ES_NAME"_s);
    ASSERT_FALSE(criteria.empty()); // a column change tells the page
    EXPECT_EQ(criteria.back().Field, u"ESTRUCT.ES_NAME"_s);

    // a fitting column stays; a kind without columns keeps the selection
    bar.Form()->cbxSearchColumn->setCurrentIndex(3);
    bar.SelectColumnForPageType(u"EDocu"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"ESTRUCT.ES_TEXT"_s);
    bar.SelectColumnForPageType(u"Substitution"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"ESTRUCT.ES_TEXT"_s);
    // The selected ESTRUCT column does not fit here, so the selection moves back to index 1.
    bar.SelectColumnForPageType(u"Documentation"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"KAPITEL.KA_TEXT"_s);
}

// --- term, search and cancel -----------------------------------------------------------------

TEST_F(FastSearchTest, SearchButton_SearchesThenCancels)
{
    EXPECT_FALSE(bar.Form()->btnSearch->isEnabled()); // no term yet
    Type(u"M8"_s);
    ASSERT_FALSE(criteria.empty());
    EXPECT_EQ(criteria.back().Term, u"M8"_s);
    EXPECT_EQ(criteria.back().Field, u"MAT.M_MATNR"_s);
    ASSERT_TRUE(bar.Form()->btnSearch->isEnabled());

    bar.Form()->btnSearch->click();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].Term, u"M8"_s);
    EXPECT_EQ(searches[0].Field, u"MAT.M_MATNR"_s);
    EXPECT_TRUE(bar.IsRunning());
    // The same button now cancels; its tool tip is how the user can tell.
    EXPECT_EQ(bar.Form()->btnSearch->toolTip(), u"Suche abbrechen"_s);

    // emptying the term meanwhile does not take the cancel button away
    Type(QString());
    EXPECT_TRUE(bar.Form()->btnSearch->isEnabled());
    bar.Form()->btnSearch->click();
    // One cancel is reported, with the flag false.
    EXPECT_EQ(cancels, (std::vector<bool> { false }));
    // The click itself ends the running state; the page does not have to call SearchFinished()
    // after a cancel.
    EXPECT_FALSE(bar.IsRunning());
    EXPECT_EQ(bar.Form()->btnSearch->toolTip(), u"Schnellsuche starten"_s);
    EXPECT_EQ(searches.size(), 1u);
}

TEST_F(FastSearchTest, ReturnKey_StartsOnlyAnEnabledSearch)
{
    QLineEdit *edit = TermEdit(bar);
    ASSERT_NE(edit, nullptr);
    // Return is tried in the edit and in the chooser, as both can start a search. With no term the
    // button is disabled and neither does.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(bar.Form()->cbxSearchColumn, Qt::Key_Return);
    EXPECT_TRUE(searches.empty());

    Type(u"M8"_s);
    QTest::keyClick(TermEdit(bar), Qt::Key_Return);
    ASSERT_EQ(searches.size(), 1u);
    // Ends the first search, so that the next Return starts a second one instead of meeting a
    // running search.
    bar.SearchFinished();
    QTest::keyClick(bar.Form()->cbxSearchColumn, Qt::Key_Return);
    EXPECT_EQ(searches.size(), 2u);
}

TEST_F(FastSearchTest, PageSetsTheSearch_WithoutHearingItBack)
{
    // The lower case name still finds its column, and GetSearch() below returns the column's own
    // spelling.
    bar.SetSearch(u"Pumpe"_s, u"estruct.es_text"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"ESTRUCT.ES_TEXT"_s);
    EXPECT_EQ(bar.Term(), u"Pumpe"_s);
    EXPECT_TRUE(bar.Form()->btnSearch->isEnabled());
    // Column and term have both changed, but the page is not told. It could otherwise answer its
    // own call with another one.
    EXPECT_TRUE(criteria.empty());

    QString term;
    QString field;
    ASSERT_TRUE(bar.GetSearch(term, field));
    EXPECT_EQ(term, u"Pumpe"_s);
    EXPECT_EQ(field, u"ESTRUCT.ES_TEXT"_s);

    bar.SetSearch(u"x"_s, u"MAT.UNBEKANNT"_s); // no column: nothing changes
    EXPECT_EQ(bar.Term(), u"Pumpe"_s);

    // Leaves no column selected rather than the first one, so GetSearch() has nothing to return
    // and reports false.
    bar.Reset();
    EXPECT_EQ(bar.Form()->cbxSearchColumn->currentIndex(), -1);
    EXPECT_TRUE(bar.Term().isEmpty());
    EXPECT_FALSE(bar.Form()->btnSearch->isEnabled());
    EXPECT_FALSE(bar.GetSearch(term, field));
    EXPECT_TRUE(criteria.empty());
}

// --- host panel ------------------------------------------------------------------------------

TEST_F(FastSearchTest, HostPanel_TakesTheBarAndGivesItBack)
{
    QWidget window;
    auto *host = new QWidget(&window);
    // An unusual value that is easy to recognise when the bar has to restore it at the end.
    host->setMinimumWidth(3);
    int height = 0;
    ASSERT_TRUE(bar.SetHost(host, height));
    // The height comes back through the reference: the button's preferred height plus 2 pixels.
    EXPECT_EQ(height, bar.Form()->btnSearch->sizeHint().height() + 2);
    EXPECT_EQ(bar.Form()->ToolBar->parentWidget(), host);
    EXPECT_EQ(bar.Host(), host);
    // The bar already sits in this host, so the call changes nothing and says so.
    EXPECT_FALSE(bar.SetHost(host, height));
    const int narrow = host->width();
    // QRect::right() is the last pixel inside the button, so the width that just fits it is one
    // more.
    EXPECT_EQ(narrow, bar.Form()->btnSearch->geometry().right() + 1);

    bar.SetHitPosition(0, 12); // the navigation widens the host
    EXPECT_GT(host->width(), narrow);
    EXPECT_EQ(host->width(), bar.Form()->btnNext->geometry().right() + 1);

    // A null host takes the tool bar back into the bar's own form and gives the host its former
    // minimum width.
    ASSERT_TRUE(bar.SetHost(nullptr, height));
    EXPECT_EQ(bar.Form()->ToolBar->parentWidget(), bar.Form());
    EXPECT_EQ(host->minimumWidth(), 3);
    EXPECT_EQ(bar.Host(), nullptr);
}

TEST_F(FastSearchTest, HostPanelFreed_LeavesTheBarHarmless)
{
    // Has no parent, so the test can destroy it while the bar is still alive.
    auto host = std::make_unique<QWidget>();
    int height = 0;
    ASSERT_TRUE(bar.SetHost(host.get(), height));
    host.reset(); // takes the tool bar with it
    // The tool bar was a child of the host and is deleted with it; the form's pointer notices this
    // and turns null. The calls below have to cope without the buttons.
    EXPECT_TRUE(bar.Form()->ToolBar.isNull());
    bar.SetHitPosition(1, 4);
    bar.SetColumns(TStuecklistenFelder(), u"DE"_s);
    bar.Reset();
    // The host is already gone, so there is nothing to leave and the result is false.
    EXPECT_FALSE(bar.SetHost(nullptr, height));
    // The hit count is kept apart from the widgets and survives both the empty column list and the
    // reset.
    EXPECT_EQ(bar.HitCount(), 4);
}

TEST(FastSearch, PageFreed_TakesTheBarOutOfItsHost)
{
    QWidget host;
    host.setMaximumWidth(900);
    auto page = std::make_unique<QWidget>();
    // Owned by the page, which deletes it; the test must not delete it as well.
    auto *bar = new TFastSearch(page.get());
    int height = 0;
    ASSERT_TRUE(bar->SetHost(&host, height));
    // Makes sure the bar really moved in, otherwise the empty list after the page is freed would
    // prove nothing.
    ASSERT_FALSE(host.findChildren<QWidget *>().isEmpty());
    page.reset();
    EXPECT_TRUE(host.findChildren<QWidget *>().isEmpty());
    // The host outlives the bar and gets its own maximum width back, just as the minimum width is
    // restored on a normal release.
    EXPECT_EQ(host.maximumWidth(), 900);
}

} // namespace
