// The main window's search page on the demo catalogue in a real H2 database
// (offscreen widgets): the tabs from the page list, which tab's form is
// active, one search at a time across the forms, the quick search bar's
// columns and where its values go, and the hits the main window is told of.

#include "app/widgets/zub_std_suche_und_pdf.h"

#include "search/widgets/zub_fast_search.h"
#include "app/widgets/zub_kombi_suche.h"
#include "search/widgets/zub_std_suche.h"
#include "search/widgets/zub_std_suche_doku.h"
#include "relatedinfo/widgets/zub_subst_suche.h"
#include "search/zub_parts_search.h"

#include "model/zub_navigation_path.h"
#include "schematics/widgets/zub_edocu_search_form.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_edit_control.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_app_events.h"

#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// WritePageList saves under this key and NewPage hands the same key to SetAvailableSearches, so a
// test's list reaches the page only while both use this constant.
const QString ListKey = u"DATABASE\\Suche\\AvailSearches"_s;
// The column the bar uses for schematic searches. The schematics form answers with a field name of
// its own, TFormStdSearchEDocu::SearchTextField, so the two must not be compared directly.
const QString EDocuBarField = u"ESTRUCT.$$EDocuField$$"_s;
const QString CombiBarField = u"$$CombiSearchTab$$.$$CombiSearchField$$"_s;
const QString DocuBarField = u"DOKU.$$FulltextField$$"_s;
// The order has to match the values of TTab, because VisibleTabs uses a tab number as the index
// here. Moving an entry would make that helper report wrong page ids.
const QStringList AllPages
    = { u"Catalog"_s, u"Documentation"_s, u"EDocu"_s, u"Substitution"_s, u"Combined"_s };

// Each test builds its page with NewPage, which wires it to the fixture's config, dbs and vis. The
// helpers below dereference page without a check, so they may be called only after that.
class SearchPageTest : public zubtest::TDemoH2Test
{
protected:
    // German texts; a word is found inside longer texts
    void SetUp() override { ASSERT_TRUE(demo.Open({ .Language = u"DE"_s, .WordsInside = true })); }

    // The page goes first: it was given the addresses of config, dbs and vis, and its callbacks
    // capture this fixture. The base fixture is torn down last.
    void TearDown() override
    {
        page.reset();
        ZubAppEvents().Clear();
        TDemoH2Test::TearDown();
    }

    // The order of ids becomes the order of the tabs, so the list { EDocu, Catalog } puts EDocu
    // leftmost.
    void WritePageList(const QStringList &ids)
    {
        TPageConfigurationList list;
        for (const QString &id : ids)
            static_cast<TPageConfigurationItem *>(list.AddItem())->PageId = id;
        list.Save(&config, ListKey);
    }

    // A page on the database with the pages given, less those left out.
    TFormStdSucheUndPdf &NewPage(const QStringList &ids, const QStringList &without = {})
    {
        // The list must be in the configuration before SetAvailableSearches below reads it.
        WritePageList(ids);
        // A former page is destroyed only after the new one has been constructed. A test that
        // needs the first one gone before that has to reset page itself.
        page = std::make_unique<TFormStdSucheUndPdf>();
        page->SetConfig(&config);
        page->SetDbs(&dbs);
        page->SetVisObject(&vis);
        page->resize(1000, 700);
        TZubForm::NotifyDatabaseStateChanged(page.get());
        // The catalogue root given here comes back later as the last module of the path that a
        // quick search opens.
        page->SetCatalogRoot(u"0"_s, QString(), true);
        page->SetDocuRoot(QString(), QString(), QString(), true);
        page->SetEDocuRoot(QString(), QString(), QString(), true);
        page->SetAvailableSearches(ListKey, without, {});
        // Hooked up after the setup calls, so the counters hold only what the test itself sets
        // off. A second NewPage in one test does not set them back to zero.
        page->OnSearchPageSearchStarted = [this](QObject *) { ++searchesStarted; };
        page->OnQuickSearchDone = [this](QObject *) { ++quickDone; };
        return *page;
    }

    // The keys of the visible tabs, left to right.
    QStringList VisibleTabs() const
    {
        QStringList keys;
        QTabWidget *tabs = page->PageControl();
        for (int i = 0; i < tabs->count(); ++i) {
            // A hidden tab keeps its index in a QTabWidget, so count() alone does not tell how
            // many tabs the user sees.
            if (!tabs->isTabVisible(i))
                continue;
            // the page list names the tabs in the page control's own order
            for (int tab = 0; tab < TFormStdSucheUndPdf::TabCount; ++tab) {
                // Sheets are matched by widget, since a tab's position depends on the list. With
                // EDocu listed first, position 0 holds the sheet of TabEDocu and yields
                // AllPages[2].
                if (tabs->widget(i) == page->TabSheet(TFormStdSucheUndPdf::TTab(tab)))
                    keys.append(AllPages[tab]);
            }
        }
        return keys;
    }

    // Turns the fixed tab number into its current position, which changes with the page list. The
    // result is -1 if the page control does not hold the sheet.
    int IndexOf(TFormStdSucheUndPdf::TTab tab) const
    {
        return page->PageControl()->indexOf(page->TabSheet(tab));
    }

    // Asks every form, also those whose tabs are hidden, so a form left active by mistake shows
    // up. The names are the sheets' object names such as tshDocu, not page ids.
    QStringList ActiveForms() const
    {
        QStringList names;
        for (int tab = 0; tab < TFormStdSucheUndPdf::TabCount; ++tab) {
            if (page->TabForm(TFormStdSucheUndPdf::TTab(tab))->IsActive())
                names.append(page->TabSheet(TFormStdSucheUndPdf::TTab(tab))->objectName());
        }
        return names;
    }

    std::unique_ptr<TFormStdSucheUndPdf> page;
    int searchesStarted = 0;
    int quickDone = 0;
};

// --- tabs from the page list -------------------------------------------------------------------

struct TTabsCase {
    // Becomes part of the generated test's name, so it must be unique within the suite and hold
    // only letters and digits.
    const char *Name;
    QStringList Pages;
    // Pages handed over separately from the saved list; they get no tab even if Pages names them.
    QStringList Without;
    QStringList Visible;
    bool StripShown;
};

class SearchPageTabsTest : public SearchPageTest, public testing::WithParamInterface<TTabsCase>
{
};

// Checks one list from three sides: the visible tabs, the strip, and OffersSearch, which must
// agree with the visible tabs for each known id.
TEST_P(SearchPageTabsTest, ConfiguredTabsInListOrderStripOnlyForSeveral)
{
    TFormStdSucheUndPdf &form = NewPage(GetParam().Pages, GetParam().Without);
    EXPECT_EQ(VisibleTabs(), GetParam().Visible);
    // The page is not shown in this test, so isVisible() would be false in every case. isHidden()
    // tells whether the strip itself was hidden.
    EXPECT_EQ(!form.PageControl()->tabBar()->isHidden(), GetParam().StripShown);
    // the first configured tab is current and only its form is active
    EXPECT_EQ(form.PageControl()->currentIndex(), 0);
    ASSERT_NE(form.ActiveForm(), nullptr);
    EXPECT_EQ(ActiveForms().size(), 1);
    for (const QString &id : AllPages)
        EXPECT_EQ(form.OffersSearch(id), GetParam().Visible.contains(id)) << id.toStdString();
}

// The strip depends on what remains, not on the length of the list: OneLeft names two pages, loses
// EDocu and so expects no strip, while PagesLeftOut keeps three of five and expects one.
INSTANTIATE_TEST_SUITE_P(Lists, SearchPageTabsTest,
    testing::Values(TTabsCase { "OneTab", { u"Catalog"_s }, {}, { u"Catalog"_s }, false },
        TTabsCase { "ListOrder", { u"EDocu"_s, u"Catalog"_s, u"Documentation"_s }, {},
            { u"EDocu"_s, u"Catalog"_s, u"Documentation"_s }, true },
        TTabsCase { "WithoutCombined", { u"Catalog"_s, u"Substitution"_s }, {},
            { u"Catalog"_s, u"Substitution"_s }, true },
        TTabsCase { "PagesLeftOut", AllPages, { u"Catalog"_s, u"Substitution"_s },
            { u"Documentation"_s, u"EDocu"_s, u"Combined"_s }, true },
        TTabsCase {
            "OneLeft", { u"Catalog"_s, u"EDocu"_s }, { u"EDocu"_s }, { u"Catalog"_s }, false }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(SearchPageTest, OneTabFillsThePage)
{
    TFormStdSucheUndPdf &form = NewPage({ u"Documentation"_s });
    // Needed for the checks below: isVisible() holds only when the parents are shown too, and the
    // heights come from a layout that has been carried out.
    form.show();
    EXPECT_TRUE(form.PageControl()->tabBar()->isHidden());
    EXPECT_EQ(form.ActiveForm(), form.TabForm(TFormStdSucheUndPdf::TabDocu));
    EXPECT_EQ(form.PageControl()->currentWidget(), form.TabSheet(TFormStdSucheUndPdf::TabDocu));
    EXPECT_TRUE(form.TabSheet(TFormStdSucheUndPdf::TabDocu)->isVisible());
    // without a strip the sheet takes (nearly) the whole page
    EXPECT_GE(
        form.TabSheet(TFormStdSucheUndPdf::TabDocu)->height(), form.MainPanel()->height() - 10);
}

TEST_F(SearchPageTest, CombinedTabDisabledWithoutTakingKinds)
{
    // All four kinds are switched off before the page is made, so the combined search has nothing
    // to run from the start.
    for (const QString &kind : { u"Catalog"_s, u"Documentation"_s, u"EDocu"_s, u"Substitution"_s })
        config.WriteAttributeBool(
            u"DATABASE\\Suche\\CombinedSearch\\"_s + kind, u"Active"_s, false);
    TFormStdSucheUndPdf &form = NewPage({ u"Catalog"_s, u"Combined"_s });
    EXPECT_EQ(VisibleTabs(), (QStringList { u"Catalog"_s, u"Combined"_s }));
    // The tab stays visible and in its place; it is only disabled.
    EXPECT_FALSE(form.PageControl()->isTabEnabled(IndexOf(TFormStdSucheUndPdf::TabKombi)));

    // One active kind is enough to enable the tab. The running page takes up the change when
    // SetAvailableSearches is called again.
    config.WriteAttributeBool(u"DATABASE\\Suche\\CombinedSearch\\Catalog"_s, u"Active"_s, true);
    form.SetAvailableSearches(ListKey, {}, {});
    EXPECT_TRUE(form.PageControl()->isTabEnabled(IndexOf(TFormStdSucheUndPdf::TabKombi)));
}

TEST_F(SearchPageTest, ActivateSearchTabMakesOnlyThatFormActiveAndTakesItsInfoText)
{
    TFormStdSucheUndPdf &form = NewPage({ u"Catalog"_s, u"Documentation"_s, u"EDocu"_s });
    auto *docu = form.TabForm(TFormStdSucheUndPdf::TabDocu);
    docu->SetHelpContext(4711);
    docu->SetInfoText(u"docu info"_s);
    form.TabForm(TFormStdSucheUndPdf::TabParts)->SetInfoText(u"parts info"_s);
    // The parts form is active as the first in the list, so its text shows although the documents
    // form was given one as well.
    EXPECT_EQ(form.InfoText(), u"parts info"_s);

    form.ActivateSearchTab(IndexOf(TFormStdSucheUndPdf::TabDocu));
    EXPECT_EQ(ActiveForms(), QStringList { u"tshDocu"_s });
    EXPECT_EQ(form.InfoText(), u"docu info"_s);
    EXPECT_EQ(form.HelpContext(), 4711);

    // the user's click on a tab does the same
    form.PageControl()->setCurrentIndex(IndexOf(TFormStdSucheUndPdf::TabEDocu));
    EXPECT_EQ(ActiveForms(), QStringList { u"tshEDocu"_s });
}

// Records the help contexts the search page sends to the main window.
class THelpRecorder : public QWidget
{
public:
    QList<int> Contexts;

protected:
    bool event(QEvent *event) override
    {
        // The type check has to come before the cast, as every event of the widget passes through
        // here. Each event still goes on to QWidget.
        if (event->type() == TZubHelpContextEvent::Type)
            Contexts.append(static_cast<TZubHelpContextEvent *>(event)->Context);
        return QWidget::event(event);
    }
};

// The same tab is activated twice, once while the page is inactive and once while it is active. A
// single 4711 at the end proves that the first activation stayed silent.
TEST_F(SearchPageTest, ShownPageWithoutFocusTellsTheMainWindowTheHelpContext)
{
    TFormStdSucheUndPdf &form = NewPage({ u"Catalog"_s, u"Documentation"_s });
    THelpRecorder mainForm;
    SetMainForm(&mainForm);
    form.TabForm(TFormStdSucheUndPdf::TabDocu)->SetHelpContext(4711);
    form.SetActive(false);
    form.ActivateSearchTab(IndexOf(TFormStdSucheUndPdf::TabDocu));
    form.SetActive(true);
    form.ActivateSearchTab(IndexOf(TFormStdSucheUndPdf::TabDocu));
    // Delivers what is waiting for the recorder at once, limited to this receiver and event type,
    // so no other queued events get handled.
    QCoreApplication::sendPostedEvents(&mainForm, TZubHelpContextEvent::Type);
    // The recorder is a local widget, so it has to be withdrawn as main form before it goes out of
    // scope. No ASSERT may be placed above this line after SetMainForm, or an early return would
    // skip it.
    SetMainForm(nullptr);
    // only the shown page speaks up
    EXPECT_EQ(mainForm.Contexts, QList<int> { 4711 });
}

TEST_F(SearchPageTest, SearchedValuesAreKeptAndOfferedOnTheNextStart)
{
    // Set before the page is made, so that completion is already switched on when the page reads
    // its settings.
    config.WriteBool(u"DATABASE\\Suche\\AutoCompletion"_s, true);
    TFormStdSucheUndPdf &form = NewPage({ u"Catalog"_s });
    // An empty function here keeps the engine from handling events through this hook in the middle
    // of the search.
    form.PartsForm()->Engine().ProcessMessages = [] {};
    ASSERT_TRUE(form.PartsForm()->SetSearchValue(u"Pumpe"_s, u"MAT.M_TEXTNR"_s));
    form.PartsForm()->ClickStart();

    // a page made later (the next program start) reads what the first saved
    page.reset();
    TFormStdSucheUndPdf &again = NewPage({ u"Catalog"_s });
    QStringList offered;
    // Proves that the page has connected the callback; calling an empty one in the next step would
    // throw.
    ASSERT_TRUE(again.PartsForm()->OnGetCompletionList);
    // The typed part is PU while the value searched was Pumpe, so the lookup has to match the
    // beginning without regard to case.
    EXPECT_TRUE(again.PartsForm()->OnGetCompletionList(
        offered, SearchHistory::SearchParts, u"MAT"_s, u"M_TEXTNR"_s, u"PU"_s));
    EXPECT_EQ(offered, QStringList { u"Pumpe"_s });
}

// --- one search at a time ----------------------------------------------------------------------

TEST_F(SearchPageTest, StartingASearchStopsTheOneRunningFirst)
{
    TFormStdSucheUndPdf &form = NewPage(AllPages);
    auto *parts = form.PartsForm();
    auto *kombi = form.KombiForm();
    kombi->PartsEngine().ProcessMessages = [] {};
    QStringList kindsRun;
    bool partsDeferred = false;
    // Runs inside kombi->ClickStart() below, which makes the parts search start while the combined
    // one is still on the stack.
    kombi->OnKindStarted = [&](const QString &kind) {
        kindsRun.append(kind);
        // Only the first kind triggers the second search. Should another kind start in spite of
        // the cancel, it is merely recorded and fails the size check below.
        if (kindsRun.size() > 1)
            return;
        // while the combined search runs the user starts the parts search
        ASSERT_TRUE(parts->SetSearchValue(u"*"_s, u"MAT.M_TEXTNR"_s));
        parts->ClickStart();
        // Cancelling only marks the combined search at this point. It ends later, when control
        // returns to it from this callback, hence IsSearching() is still true.
        EXPECT_TRUE(kombi->IsCancelled());
        EXPECT_TRUE(form.IsSearching());
        // the parts search waits until the combined one has ended
        partsDeferred = parts->StartTimer()->isActive();
    };
    ASSERT_TRUE(kombi->SetSearchValue(u"Motor"_s, TFormKombiSuche::SearchFieldName));
    kombi->ClickStart();
    // One entry means that the cancel took effect before the second kind began.
    EXPECT_EQ(kindsRun.size(), 1);
    EXPECT_TRUE(partsDeferred);
    EXPECT_FALSE(kombi->IsBusy());
    // Both starts are counted already here, before the loop below gives the deferred parts search
    // its turn.
    EXPECT_EQ(searchesStarted, 2);

    // The deferred start needs the event loop. WaitForMoreEvents sleeps until something arrives,
    // so the loop does not spin while the timer runs.
    while (parts->StartTimer()->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(form.IsSearching());
    EXPECT_GT(parts->GetRowCount(), 0);
    EXPECT_EQ(form.LastSearchingForm(), parts);
}

// --- the quick search bar ----------------------------------------------------------------------

class SearchPageQuickTest : public SearchPageTest
{
protected:
    TFormStdSucheUndPdf &NewPageWithBar(const QStringList &ids)
    {
        TFormStdSucheUndPdf &form = NewPage(ids);
        host = std::make_unique<QWidget>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_GT(form.HostQuickSearchBar(host.get()), 0);
        return form;
    }

    QStringList BarColumns() const
    {
        QStringList names;
        const TStuecklistenFelder &columns = page->QuickBar()->Columns();
        for (int i = 0; i < columns.Count(); ++i)
            names.append(columns.GetFeld(i)->Name());
        return names;
    }

    // Outlives the page: TearDown resets the page, while the host goes only with the fixture
    // object.
    std::unique_ptr<QWidget> host;
};

TEST_F(SearchPageQuickTest, ColumnsFollowThePageListWithThePseudoFields)
{
    TFormStdSucheUndPdf &form
        = NewPageWithBar({ u"EDocu"_s, u"Combined"_s, u"Documentation"_s, u"Catalog"_s });
    const QStringList columns = BarColumns();
    // Three pseudo fields, one for each page other than the catalogue, plus at least one real
    // field from the catalogue, which is listed last.
    ASSERT_GE(columns.size(), 4);
    EXPECT_EQ(columns.mid(0, 3), (QStringList { EDocuBarField, CombiBarField, DocuBarField }));
    EXPECT_TRUE(columns.contains(u"MAT.M_TEXTNR"_s));
    const QComboBox *chooser = form.QuickBar()->Form()->cbxSearchColumn;
    // The texts are German because SetUp opens the demo database with the language DE.
    EXPECT_EQ(chooser->itemText(0), u"Schaltplansuche"_s);
    EXPECT_EQ(chooser->itemText(1), u"Kombinierte Suche"_s);
    EXPECT_EQ(chooser->itemText(2), u"Dokumentensuche"_s);
}

// BarField is what the bar sends and FormField what the receiving form reports afterwards. They
// differ for the schematics form, which translates the bar's pseudo field into its own.
struct TQuickCase {
    const char *Name;
    QString BarField;
    TFormStdSucheUndPdf::TTab Tab;
    QString FormField;
};

class SearchPageQuickFieldTest : public SearchPageQuickTest,
                                 public testing::WithParamInterface<TQuickCase>
{
};

TEST_P(SearchPageQuickFieldTest, ValueGoesToTheFirstFormThatKnowsTheField)
{
    TFormStdSucheUndPdf &form = NewPageWithBar(AllPages);
    form.QuickCriteriaChanged(u"Pumpe"_s, GetParam().BarField);
    QString text;
    QString field;
    // Fills both variables. They are used again in the loop below, so the checks on the receiving
    // form have to come first.
    form.TabForm(GetParam().Tab)->GetSearchText(text, field);
    EXPECT_EQ(text, u"Pumpe"_s);
    EXPECT_EQ(field, GetParam().FormField);
    // the other forms stay empty
    for (int tab = 0; tab < TFormStdSucheUndPdf::TabCount; ++tab) {
        if (tab == GetParam().Tab)
            continue;
        // On the first pass text still holds Pumpe, so a form that left it untouched would fail as
        // well; an empty form has to write an empty text.
        form.TabForm(TFormStdSucheUndPdf::TTab(tab))->GetSearchText(text, field);
        EXPECT_TRUE(text.isEmpty()) << tab;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SearchPageQuickFieldTest,
    testing::Values(
        TQuickCase { "Parts", u"MAT.M_TEXTNR"_s, TFormStdSucheUndPdf::TabParts, u"MAT.M_TEXTNR"_s },
        TQuickCase { "Documents", DocuBarField, TFormStdSucheUndPdf::TabDocu, DocuBarField },
        TQuickCase { "Schematics", EDocuBarField, TFormStdSucheUndPdf::TabEDocu,
            TFormStdSearchEDocu::SearchTextField },
        TQuickCase { "Combined", CombiBarField, TFormStdSucheUndPdf::TabKombi,
            TFormKombiSuche::SearchFieldName }),
    [](const auto &info) { return std::string(info.param.Name); });

// A search started in a form shows its term in the bar, in the column of its
// field; a search in the column the bar shows already keeps its term edit,
// one in another column gets that column's edit, and one of several fields
// (no single term) leaves the bar empty.
TEST_F(SearchPageQuickTest, SearchStart_ShowsItsTermInTheBar)
{
    TFormStdSucheUndPdf &form = NewPageWithBar({ u"Documentation"_s, u"Catalog"_s });
    TFastSearch &bar = *form.QuickBar();
    TFormStdSuche &parts = *form.PartsForm();
    parts.Engine().ProcessMessages = [] {};
    // A failed ASSERT leaves only this lambda, not the test, so the checks after the call still
    // run.
    const auto search = [&](const QString &value, const QString &field) {
        ASSERT_TRUE(parts.SetSearchValue(value, field));
        parts.ClickStart();
    };
    search(u"Pumpe"_s, u"MAT.M_TEXTNR"_s);
    ASSERT_NE(bar.SelectedColumn(), nullptr);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(bar.Term(), u"Pumpe"_s);
    // A QPointer turns null when its object is destroyed. That lets the checks below tell an edit
    // that was kept from one that was replaced.
    const QPointer<TQKEditControl> edit = bar.TermEditor();

    search(u"Ventil"_s, u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(bar.Term(), u"Ventil"_s);
    EXPECT_EQ(bar.TermEditor(), edit.data()) << "the same column keeps its edit";
    EXPECT_TRUE(bar.Form()->btnSearch->isEnabled());

    // The position of the documents column, or -1 if the bar lacks it, which the ASSERT below
    // catches before the chooser is set.
    const int docuColumn = [&] {
        for (int i = 0; i < bar.Columns().Count(); ++i)
            if (bar.Columns().GetFeld(i)->Name() == DocuBarField)
                return i;
        return -1;
    }();
    ASSERT_GE(docuColumn, 0);
    // Relies on the chooser listing the columns in the same order as Columns(), so one index
    // serves both.
    bar.Form()->cbxSearchColumn->setCurrentIndex(docuColumn);
    // No events are processed in between, so the old edit must be gone by the time setCurrentIndex
    // returns.
    EXPECT_TRUE(edit.isNull()) << "another column gets its own edit";
    // The bar now stands on the documents column, so this search has to move it back to the parts
    // field as well as fill in the term.
    search(u"Pumpe"_s, u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(bar.SelectedColumn()->Name(), u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(bar.Term(), u"Pumpe"_s);

    // values in two fields: no single term for the bar
    ASSERT_GE(parts.Editors().size(), 2u);
    // Removes the Pumpe of the last search; after this exactly the two fields set below hold
    // values.
    parts.ClearFields();
    parts.Editors().at(0).Editor->SetValue(u"P*"_s);
    parts.Editors().at(1).Editor->SetValue(u"1*"_s);
    parts.ClickStart();
    EXPECT_EQ(bar.SelectedColumn(), nullptr);
    EXPECT_TRUE(bar.Term().isEmpty());
    EXPECT_FALSE(bar.Form()->btnSearch->isEnabled());
}

// Tries both ways in, the search and the mere change of criteria. Neither may switch the tab,
// start a search or report the quick search as done.
TEST_F(SearchPageQuickTest, FieldNoFormAcceptsDoesNothing)
{
    TFormStdSucheUndPdf &form = NewPageWithBar(AllPages);
    const int current = form.PageControl()->currentIndex();
    const auto *lastSearching = form.LastSearchingForm();
    form.QuickSearch(u"Pumpe"_s, u"NOTABLE.NOFIELD"_s);
    form.QuickCriteriaChanged(u"Pumpe"_s, u"NOTABLE.NOFIELD"_s);
    EXPECT_EQ(form.PageControl()->currentIndex(), current);
    EXPECT_EQ(form.LastSearchingForm(), lastSearching);
    EXPECT_EQ(searchesStarted, 0);
    EXPECT_EQ(quickDone, 0);
    EXPECT_FALSE(form.IsSearching());
}

TEST_F(SearchPageQuickTest, QuickSearchRunsTheFormOnItsTabAndOpensTheFirstHit)
{
    TFormStdSucheUndPdf &form = NewPageWithBar({ u"Documentation"_s, u"Catalog"_s });
    QStringList opened;
    // Collects the arguments in the order assembly, version, row, path; the checks below rely on
    // these positions.
    form.OnShowCatalogResult = [&](QObject *, const QString &assembly, const QString &version,
                                   const QString &row, const QString &path) {
        opened = { assembly, version, row, path };
    };
    form.PartsForm()->Engine().ProcessMessages = [] {};
    // Documentation is the first tab and so active at the start. The search has to switch to the
    // parts form, and it is finished on return, since the rows are checked without processing
    // events.
    form.QuickSearch(u"*"_s, u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(form.ActiveForm(), form.PartsForm());
    EXPECT_EQ(form.LastSearchingForm(), form.PartsForm());
    EXPECT_EQ(searchesStarted, 1);
    // More than one hit is required, because the step forward below needs a second one to go to.
    ASSERT_GT(form.PartsForm()->GetRowCount(), 1);
    // the first hit was opened: the main window heard of it, the bar counts
    ASSERT_EQ(opened.size(), 4);
    QString number;
    QString version;
    QString row;
    // Reads the hit now selected in the page, so the comparison shows that the opened hit and the
    // selected one are the same.
    ASSERT_TRUE(form.GetCatalogHit(number, version, row));
    EXPECT_EQ(opened.mid(0, 3), (QStringList { number, version, row }));
    TNavigationPath path;
    TNavigationPath::ParseText(opened[3], path);
    // The path arrives as text and is parsed back; its last module is the catalogue root 0 set in
    // NewPage.
    EXPECT_EQ(path.GetLastModule(), u"0"_s);
    EXPECT_EQ(form.QuickBar()->HitIndex(), 0);
    EXPECT_EQ(form.QuickBar()->HitCount(), form.PartsForm()->GetRowCount());
    EXPECT_EQ(quickDone, 0);

    // the bar's next opens the next hit; before the first there is none
    form.QuickNavigate(+1);
    // The row index, the opened hit and the bar's own index must all move together, here from 0 to
    // 1.
    EXPECT_EQ(form.PartsForm()->GetSelectedRowIndex(), 1);
    ASSERT_TRUE(form.GetCatalogHit(number, version, row));
    EXPECT_EQ(opened.mid(0, 3), (QStringList { number, version, row }));
    EXPECT_EQ(form.QuickBar()->HitIndex(), 1);
    EXPECT_EQ(quickDone, 0);
    // Goes back from hit 1 to hit 0, which opens that hit again.
    form.QuickNavigate(-1);
    // Emptied between the two steps, so that anything found in it afterwards could only come from
    // the second one.
    opened.clear();
    // Already at hit 0, so the selection stays, nothing is opened, and OnQuickSearchDone fires for
    // the first time in this test.
    form.QuickNavigate(-1);
    EXPECT_EQ(form.PartsForm()->GetSelectedRowIndex(), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(quickDone, 1);
}

} // namespace
