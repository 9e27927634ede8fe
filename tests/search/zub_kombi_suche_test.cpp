// The combined search page on the demo catalogue in a real H2 database:
// which kinds take part and which root rows are shown, the result columns,
// the version gate of the substitution kind, a stop that skips the kinds
// still to come, and the info text built from the kinds that found hits.

#include "app/widgets/zub_kombi_suche.h"
#include "search/zub_parts_search.h"
#include "search/zub_subst_search.h"
#include "schematics/zub_edocu_search.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "relatedinfo/widgets/zub_subst_anz.h"
#include "search/widgets/zub_search_result_grid.h"
#include "controls/zub_auto_complete.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "search_form_fixture.h"
#include "zub_demo_h2.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Builds the combined form on the demo database, feeds it a search value and reads back what it
// did. Activity switches go into the configuration before the form takes its kinds, which happens
// when it is built and again on SetPageOrder and DatabaseStateChanged. ClickStart then runs the
// kinds in their current order; OnKindStarted notes the start of a kind in kindsRun, while rows,
// hit counts and info text are read from the form. Handlers on the application events are shared
// by the whole process and are therefore dropped after a test.
const QString CombinedKey = u"DATABASE\\Suche\\CombinedSearch\\"_s;

class KombiSucheTest : public zubtest::TDemoH2Test
{
protected:
    // German texts; a word is found inside longer texts
    void SetUp() override { ASSERT_TRUE(demo.Open({ .Language = u"DE"_s, .WordsInside = true })); }

    void TearDown() override
    {
        // The handlers outlive the test body, and one test installs a lambda that holds a
        // reference to a local list. Clearing them here keeps a later test from calling into a
        // list that no longer exists.
        ZubAppEvents().Clear();
        TDemoH2Test::TearDown();
    }

    // Writes the configuration only. A form that already exists keeps its kinds until it takes
    // them anew, for example on SetPageOrder.
    void SetActive(const QString &kind, bool active)
    {
        // The constant ends in a backslash so that the kind can simply be appended: EDocu gives
        // DATABASE\Suche\CombinedSearch\EDocu.
        config.WriteAttributeBool(CombinedKey + kind, u"Active"_s, active);
    }

    // The hook holds the fixture's this pointer, so the form must not outlive the fixture. Tests
    // keep it in a local variable, which ends before TearDown.
    std::unique_ptr<TFormKombiSuche> NewForm()
    {
        auto form = searchtest::NewSearchForm<TFormKombiSuche>(demo, QSize(1000, 700));
        form->OnKindStarted = [this](const QString &kind) { kindsRun.append(kind); };
        return form;
    }

    static QStringList Captions(TFormKombiSuche &form)
    {
        // The model is fetched at each call, so a second call after a change of the kinds sees the
        // new columns.
        QStringList captions;
        const auto *model = form.ResultGrid()->Grid()->GridModel();
        for (int i = 0; i < model->columnCount(); ++i)
            captions.append(model->headerData(i, Qt::Horizontal).toString());
        return captions;
    }

    // Kinds in the order they were started, including those that found nothing. The list grows
    // over several searches; a test that checks a second run on its own empties it first.
    QStringList kindsRun;
};

TEST_F(KombiSucheTest, AllKindsTakePartInTableOrderOrInTheGivenOrder)
{
    const auto form = NewForm();
    EXPECT_EQ(form->Kinds(),
        (QStringList { u"Catalog"_s, u"Documentation"_s, u"EDocu"_s, u"Substitution"_s }));
    EXPECT_FALSE(form->pnlCatalog->isHidden());
    EXPECT_FALSE(form->pnlDocu->isHidden());
    EXPECT_FALSE(form->pnlEDocu->isHidden());
    // the free layout of several kinds has no fixed columns
    EXPECT_EQ(form->ResultGrid()->Sections().Count(), 0);

    // The given order both sorts and filters: the unknown name is dropped, and Documentation and
    // EDocu, which are not named, stop taking part although they are still active.
    form->SetPageOrder({ u"Substitution"_s, u"Unknown"_s, u"Catalog"_s });
    EXPECT_EQ(form->Kinds(), (QStringList { u"Substitution"_s, u"Catalog"_s }));
    EXPECT_TRUE(form->pnlDocu->isHidden());
    EXPECT_TRUE(form->pnlEDocu->isHidden());
    EXPECT_TRUE(form->HasKinds());
}

// One combination of switched-off kinds with the kinds and root rows that must remain. Name
// becomes the end of the test's name, so it may hold only letters, digits and underscores and must
// be unique in the list.
struct TActiveCase {
    const char *Name;
    QStringList Inactive;
    QStringList Kinds;
    bool Catalog; // the root rows shown
    bool Docu;
    bool EDocu;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one the fixture already has.
class KombiSucheActiveTest : public KombiSucheTest, public testing::WithParamInterface<TActiveCase>
{
};

TEST_P(KombiSucheActiveTest, InactiveKindIsRemovedAndItsRootRowHidden)
{
    // The switches have to be written before the form exists, because it takes its kinds while it
    // is being built.
    for (const QString &kind : GetParam().Inactive)
        SetActive(kind, false);
    const auto form = NewForm();
    EXPECT_EQ(form->Kinds(), GetParam().Kinds);
    // isHidden tells the state of the row itself; isVisible would also depend on whether the
    // parents are shown.
    EXPECT_EQ(!form->pnlCatalog->isHidden(), GetParam().Catalog);
    EXPECT_EQ(!form->pnlDocu->isHidden(), GetParam().Docu);
    EXPECT_EQ(!form->pnlEDocu->isHidden(), GetParam().EDocu);
    EXPECT_EQ(form->HasKinds(), !GetParam().Kinds.isEmpty());
}

// The last argument turns the case name into the suffix of the test name, for example
// InactiveKindIsRemovedAndItsRootRowHidden/schematics, so that a failure names its case.
INSTANTIATE_TEST_SUITE_P(Kinds, KombiSucheActiveTest,
    testing::Values(
        TActiveCase { "schematics", { u"EDocu"_s },
            { u"Catalog"_s, u"Documentation"_s, u"Substitution"_s }, true, true, false },
        // the catalogue root serves the substitution kind too
        TActiveCase { "catalogue", { u"Catalog"_s },
            { u"Documentation"_s, u"EDocu"_s, u"Substitution"_s }, true, true, true },
        TActiveCase { "catalogueAndSubstitution", { u"Catalog"_s, u"Substitution"_s },
            { u"Documentation"_s, u"EDocu"_s }, false, true, true },
        TActiveCase { "none", { u"Catalog"_s, u"Documentation"_s, u"EDocu"_s, u"Substitution"_s },
            {}, false, false, false }),
    [](const testing::TestParamInfo<TActiveCase> &info) { return std::string(info.param.Name); });

TEST_F(KombiSucheTest, OnlyDocumentationShowsFoundWordAndTitleColumns)
{
    SetActive(u"Catalog"_s, false);
    SetActive(u"EDocu"_s, false);
    SetActive(u"Substitution"_s, false);
    TStuecklistenFelder layout;
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"DOKU.D_NR"_s);
    // The layout takes over ownership here, so field is empty afterwards and must be set up
    // completely before this line.
    layout.Add(std::move(field));
    config.WriteStuecklistenFelder(u"DATABASE\\SuchfelderDoku"_s, layout);
    const auto form = NewForm();
    // The fixed columns belong to documentation as the sole kind; with a second kind present the
    // caption checks would say nothing.
    ASSERT_EQ(form->Kinds(), QStringList { u"Documentation"_s });
    const QStringList captions = Captions(*form);
    EXPECT_TRUE(captions.contains(u"Gefundenes Wort"_s)) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(u"Titel des Dokuments"_s)) << captions.join(u'|').toStdString();

    // with the catalogue too the grid falls back to the free layout
    SetActive(u"Catalog"_s, true);
    // Switching the catalogue on changed only the configuration. This call makes the existing form
    // take its kinds, and with them its columns, anew.
    form->SetPageOrder({ u"Documentation"_s, u"Catalog"_s });
    EXPECT_FALSE(Captions(*form).contains(u"Titel des Dokuments"_s));
}

// Takes one form through three states: version 5.0 set behind its back, where the run has to skip
// the kind; 5.0 announced, where the kind leaves the list; and 5.1 announced, where it returns.
// The lower bound therefore includes 5.1.
TEST_F(KombiSucheTest, SubstitutionNeverRunsBelowVersion51)
{
    SetActive(u"Documentation"_s, false);
    const auto form = NewForm();
    ASSERT_TRUE(form->Kinds().contains(u"Substitution"_s));
    // the kinds were taken at 5.1 or above; the search itself checks again
    config.SetDatabaseVersion(5.0);
    ASSERT_TRUE(form->SetSearchValue(u"Demo"_s, TFormKombiSuche::SearchFieldName));
    form->ClickStart();
    // The refused kind must not even be reported as started, and the kind before it still runs.
    EXPECT_EQ(kindsRun, (QStringList { u"Catalog"_s, u"EDocu"_s }));

    // opened at 5.0 the kind does not take part at all
    form->DatabaseStateChanged();
    EXPECT_FALSE(form->Kinds().contains(u"Substitution"_s));
    // at 5.1 itself it does, and runs
    config.SetDatabaseVersion(5.1);
    form->DatabaseStateChanged();
    EXPECT_TRUE(form->Kinds().contains(u"Substitution"_s));
    // Leaves only the names of the second run. The search value was not set again, so this run
    // also relies on the form keeping it across the change of state.
    kindsRun.clear();
    form->ClickStart();
    EXPECT_TRUE(kindsRun.contains(u"Substitution"_s)) << kindsRun.join(u',').toStdString();
}

TEST_F(KombiSucheTest, StopDuringCatalogueSkipsTheRemainingKinds)
{
    SetActive(u"Documentation"_s, false);
    const auto form = NewForm();
    // With message handling replaced by an empty function, the parts engine does not run the event
    // loop in the middle of its work, and the stop comes only from the handler below.
    form->PartsEngine().ProcessMessages = [] {};
    // the form's busy indicator runs while the search does
    auto *indicator = new TQKBiAutoProgress(form.get());
    // Hidden at first, so that it can be seen later only if the search itself showed it.
    indicator->hide();
    bool indicatorShown = false;
    form->OnCountChanged = [&form, &indicatorShown, indicator](QObject *, int, int rows) {
        // Stops at a moment when rows exist and the search is still running. Without the row check
        // the stop could come before the first hit, and the row count checked at the end could be
        // 0.
        if (rows > 0 && form->IsBusy()) {
            // isVisibleTo answers relative to the form, so the result does not depend on the form
            // being shown on a screen.
            indicatorShown = indicator->isVisibleTo(form.get()) && indicator->EnableAnimation();
            form->StopSearch();
        }
    };
    ASSERT_TRUE(form->SetSearchValue(u"*"_s, TFormKombiSuche::SearchFieldName));
    form->ClickStart();
    EXPECT_TRUE(indicatorShown);
    EXPECT_FALSE(indicator->isVisibleTo(form.get()));
    // EDocu and Substitution come after the catalogue in the order and were never started; the
    // rows found before the stop stay in the grid.
    EXPECT_EQ(kindsRun, QStringList { u"Catalog"_s });
    EXPECT_GE(form->GetRowCount(), 1);
    // Hits are counted under the result type, not the kind: Catalog counts as ImgBauteil, EDocu as
    // ImgEDocu, Substitution as ImgSubst. A kind that was skipped has no entry, not even a zero.
    EXPECT_EQ(form->HitCounts().keys(), QStringList { u"ImgBauteil"_s });
    EXPECT_EQ(form->OKBtn->text(), u"Suche starten"_s);
    EXPECT_FALSE(form->IsBusy());
}

TEST_F(KombiSucheTest, InfoTextListsKindsWithHitsInTableOrder)
{
    SetActive(u"Documentation"_s, false);
    const auto form = NewForm();
    // run the schematics first: the text still follows the table
    form->SetPageOrder({ u"EDocu"_s, u"Substitution"_s, u"Catalog"_s });
    // motors are parts of the catalogue and items of the schematics
    ASSERT_TRUE(form->SetSearchValue(u"Motor"_s, TFormKombiSuche::SearchFieldName));
    form->ClickStart();
    EXPECT_EQ(kindsRun, (QStringList { u"EDocu"_s, u"Substitution"_s, u"Catalog"_s }));
    const QMap<QString, int> counts = form->HitCounts();
    ASSERT_GT(counts.value(u"ImgBauteil"_s), 0);
    ASSERT_GT(counts.value(u"ImgEDocu"_s), 0);
    // value() also gives 0 for a missing key, so this holds whether the kind left a zero or no
    // entry.
    EXPECT_EQ(counts.value(u"ImgSubst"_s), 0);
    // With 3 parts and 5 schematics items the text is "3 Bauteile gefunden / 5 Bauteile gefunden":
    // the catalogue comes first although it ran last, and the substitution kind without hits
    // leaves no part.
    EXPECT_EQ(form->InfoText(),
        u"%1 Bauteile gefunden / %2 Bauteile gefunden"_s.arg(counts.value(u"ImgBauteil"_s))
            .arg(counts.value(u"ImgEDocu"_s)));
    int rows = 0;
    for (const int count : counts)
        rows += count;
    // One hit is one row, so the counts of the kinds add up to the rows of the grid.
    EXPECT_EQ(form->GetRowCount(), rows);

    form->ClearResults();
    EXPECT_TRUE(form->HitCounts().isEmpty());
    EXPECT_TRUE(form->InfoText().isEmpty());
}

TEST_F(KombiSucheTest, OnlyTheCombinedFieldNameIsAccepted)
{
    const auto form = NewForm();
    ASSERT_TRUE(form->SetSearchValue(u"Demo"_s, TFormKombiSuche::SearchFieldName));
    EXPECT_TRUE(form->OKBtn->isEnabled());
    // A refused field name is not without effect: it also empties the text set before and so
    // disables the start button.
    EXPECT_FALSE(form->SetSearchValue(u"Demo"_s, u"MAT.M_MATNR"_s));
    EXPECT_TRUE(form->EditSearch->text().isEmpty());
    EXPECT_FALSE(form->OKBtn->isEnabled());
    QString text;
    QString field;
    form->GetSearchText(text, field);
    // The name is made of a table part and a field part, each in its own pair of dollar signs. It
    // is returned even after the refusal, and KnowsField accepts it again.
    EXPECT_EQ(field, u"$$CombiSearchTab$$$$CombiSearchField$$"_s);
    EXPECT_TRUE(form->KnowsField(field));
    EXPECT_FALSE(form->KnowsField(u"MAT.M_MATNR"_s));
}

TEST_F(KombiSucheTest, RunningAValueWithJumpOpensTheFirstHit)
{
    SetActive(u"Documentation"_s, false);
    const auto form = NewForm();
    int openedParts = 0;
    int openedSchematics = 0;
    form->OnOpenPart = [&openedParts](QObject *) { ++openedParts; };
    form->OnOpenSchematic = [&openedSchematics](QObject *) { ++openedSchematics; };
    // the catalogue runs first, so the first row is a part
    EXPECT_TRUE(form->SetSearchValueAndRun(true, u"Motor"_s, TFormKombiSuche::SearchFieldName));
    ASSERT_GT(form->GetRowCount(), 0);
    // Exactly one opening, however many rows were found; the jump flag is used up by it.
    EXPECT_EQ(openedParts, 1);
    EXPECT_EQ(openedSchematics, 0);
    EXPECT_FALSE(form->JumpToFirst);

    // nothing found: the jump waits for a later hit
    EXPECT_TRUE(form->SetSearchValueAndRun(
        true, u"NoSuchWordAnywhere"_s, TFormKombiSuche::SearchFieldName));
    EXPECT_EQ(form->GetRowCount(), 0);
    EXPECT_TRUE(form->JumpToFirst);
}

TEST_F(KombiSucheTest, CatalogueRootLimitsPartsAndSubstitutions)
{
    SetActive(u"Documentation"_s, false);
    SetActive(u"EDocu"_s, false);
    const auto form = NewForm();
    ASSERT_TRUE(form->SetSearchValue(u"Motor"_s, TFormKombiSuche::SearchFieldName));
    form->ClickStart();
    // Count without a root, the upper bound for the limited search below: with 12 rows here, 1 to
    // 11 are accepted there.
    const int everywhere = form->GetRowCount();
    ASSERT_GT(everywhere, 0);
    form->ResultGrid()->Grid()->SelectRow(0);
    QString module;
    QString version;
    QString row;
    ASSERT_TRUE(form->GetSelectedPart(module, version, row));

    form->SetCatalogRoot(module, version, false);
    EXPECT_EQ(form->GetRowCount(), 0) << "a new root clears the results";
    EXPECT_FALSE(form->cbxCatalogRoot->isEnabled());
    // The root set on the form also has to reach the substitution engine, as the last module of
    // its path; otherwise only the parts would be limited.
    EXPECT_EQ(form->SubstEngine().NavigationPath().GetLastModule(), module);
    QStringList root;
    ASSERT_TRUE(form->GetRoot(root));
    EXPECT_EQ(root, (QStringList { module, version }));
    form->ClickStart();
    EXPECT_GT(form->GetRowCount(), 0);
    EXPECT_LT(form->GetRowCount(), everywhere);
}

TEST_F(KombiSucheTest, SubstitutionHitShowsItsChainAndOpensItsPlace)
{
    // the demo's chain starts at a parts-list row (a link without source set)
    // and leads on from set to set
    TZubRecords links;
    dbs.ReadRecords(links, u"S_CHAIN"_s, {}, {});
    ASSERT_GT(links.Count(), 0);
    TZubRecord anchor;
    QString secondSet;
    // A link without source set is the anchor; for the others the last one read wins. With the
    // links row to set A and set A to set B, secondSet ends as set B.
    for (int i = 0; i < links.Count(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        if (link.ValueOrEmpty(u"SC_ST_SOURCE"_s).isEmpty())
            anchor = link;
        else
            secondSet = link.ValueOrEmpty(u"SC_ST_DEST"_s);
    }
    ASSERT_FALSE(anchor.ValueOrEmpty(u"SC_VARI"_s).isEmpty());
    ASSERT_FALSE(secondSet.isEmpty());
    TZubRecords items;
    // Values and field names are matched by position: this reads the items whose SI_ST_NR is the
    // second set. The empty lists above set no condition.
    dbs.ReadRecords(items, u"S_ITEMS"_s, { secondSet }, { u"SI_ST_NR"_s });
    ASSERT_GT(items.Count(), 0);
    QStringList opened;
    ZubAppEvents().OnShowPartsListEntry
        = [&opened](QObject *, const QString &assembly, const QString &, const QString &) {
              opened.append(assembly);
          };

    SetActive(u"Catalog"_s, false);
    SetActive(u"Documentation"_s, false);
    SetActive(u"EDocu"_s, false);
    const auto form = NewForm();
    ASSERT_EQ(form->Kinds(), QStringList { u"Substitution"_s });
    EXPECT_FALSE(form->pnlCatalog->isHidden()) << "the catalogue root limits substitutions";
    // The searched part lies in the last set of the chain, so the hit has to be traced back over
    // both links to reach the anchor row.
    ASSERT_TRUE(form->SetSearchValue(
        items.GetRecord(0)->ValueOrEmpty(u"SI_MATNR"_s), TFormKombiSuche::SearchFieldName));
    form->ClickStart();
    ASSERT_GT(form->HitCounts().value(u"ImgSubst"_s), 0);
    EXPECT_EQ(
        form->InfoText(), u"%1 Bauteile gefunden"_s.arg(form->HitCounts().value(u"ImgSubst"_s)));

    EXPECT_TRUE(form->SearchResult->isHidden());
    // The pane with the chain depends on the selected row and stays hidden until one is selected,
    // even when hits exist.
    form->ResultGrid()->Grid()->SelectRow(0);
    EXPECT_FALSE(form->SearchResult->isHidden());
    EXPECT_EQ(form->SubstDisplay()->K_VARI, anchor.ValueOrEmpty(u"SC_VARI"_s));
    EXPECT_EQ(form->SubstDisplay()->Graph().Blocks().size(), 3) << "the row and two sets";
    // the anchor names one parts-list row: opening the hit opens it at once
    TResultEntryInfo *entry = nullptr;
    QString type;
    ASSERT_TRUE(form->ResultGrid()->GetSelectedEntry(entry, type));
    // Must be checked before Places is read through the pointer on the next line.
    ASSERT_TRUE(entry->Subst);
    ASSERT_EQ(entry->Subst->Places.Count(), 1);
    form->ResultGrid()->OnOpenResult(*form->ResultGrid());
    // Comparing the whole list also proves that the place was opened only once.
    EXPECT_EQ(opened, QStringList { anchor.ValueOrEmpty(u"SC_VARI"_s) });

    form->ClearResults();
    EXPECT_TRUE(form->SearchResult->isHidden());
}

} // namespace
