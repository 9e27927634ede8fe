// The combined search page on the demo catalogue in a real H2 database:
// which kinds take part and which root rows are shown, the result columns,
// the version gate of the substitution kind, a stop that skips the kinds
// still to come, and the info text built from the kinds that found hits.

#include "search/widgets/zub_kombi_suche.h"
#include "search/zub_parts_search.h"
#include "schematics/zub_edocu_search.h"

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "search/widgets/zub_search_result_grid.h"
#include "ui/controls/zub_auto_complete.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"

#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_fixture.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QString CombinedKey = u"DATABASE\\Suche\\CombinedSearch\\"_s;

class KombiSucheTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        folder = zubtest::NewFolder();
        project = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), folder);
        ASSERT_FALSE(project.isEmpty());
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.SetDataBaseSprache(u"DE"_s);
        // a word is found inside longer texts
        config.WriteBool(u"DATABASE\\Suche\\WildcardSettings\\WildCardStart"_s, true);
        config.WriteBool(u"DATABASE\\Suche\\WildcardSettings\\WildCardEnd"_s, true);
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        vis.SetConfig(&config);
        vis.SetDatabase(&dbs);
    }

    void TearDown() override
    {
        ZubAppEvents().Clear();
        dbs.SetConnected(false);
    }

    void SetActive(const QString &kind, bool active)
    {
        config.WriteAttributeBool(CombinedKey + kind, u"Active"_s, active);
    }

    std::unique_ptr<TFormKombiSuche> NewForm()
    {
        auto form = std::make_unique<TFormKombiSuche>();
        form->SetConfig(&config);
        form->SetDbs(&dbs);
        form->SetVisObject(&vis);
        form->resize(1000, 700);
        form->DatabaseStateChanged();
        form->OnKindStarted = [this](const QString &kind) { kindsRun.append(kind); };
        return form;
    }

    static QStringList Captions(TFormKombiSuche &form)
    {
        QStringList captions;
        const auto *model = form.ResultGrid()->Grid()->GridModel();
        for (int i = 0; i < model->columnCount(); ++i)
            captions.append(model->headerData(i, Qt::Horizontal).toString());
        return captions;
    }

    QString folder;
    QString project;
    TZubConfigExe config;
    TZubDbsExe dbs;
    TVisObject vis;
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

    form->SetPageOrder({ u"Substitution"_s, u"Unknown"_s, u"Catalog"_s });
    EXPECT_EQ(form->Kinds(), (QStringList { u"Substitution"_s, u"Catalog"_s }));
    EXPECT_TRUE(form->pnlDocu->isHidden());
    EXPECT_TRUE(form->pnlEDocu->isHidden());
    EXPECT_TRUE(form->HasKinds());
}

struct TActiveCase {
    const char *Name;
    QStringList Inactive;
    QStringList Kinds;
    bool Catalog; // the root rows shown
    bool Docu;
    bool EDocu;
};

class KombiSucheActiveTest : public KombiSucheTest,
                             public testing::WithParamInterface<TActiveCase>
{
};

TEST_P(KombiSucheActiveTest, InactiveKindIsRemovedAndItsRootRowHidden)
{
    for (const QString &kind : GetParam().Inactive)
        SetActive(kind, false);
    const auto form = NewForm();
    EXPECT_EQ(form->Kinds(), GetParam().Kinds);
    EXPECT_EQ(!form->pnlCatalog->isHidden(), GetParam().Catalog);
    EXPECT_EQ(!form->pnlDocu->isHidden(), GetParam().Docu);
    EXPECT_EQ(!form->pnlEDocu->isHidden(), GetParam().EDocu);
    EXPECT_EQ(form->HasKinds(), !GetParam().Kinds.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, KombiSucheActiveTest,
    testing::Values(
        TActiveCase { "schematics", { u"EDocu"_s },
            { u"Catalog"_s, u"Documentation"_s, u"Substitution"_s }, true, true, false },
        // the catalogue root serves the substitution kind too
        TActiveCase { "catalogue", { u"Catalog"_s },
            { u"Documentation"_s, u"EDocu"_s, u"Substitution"_s }, true, true, true },
        TActiveCase { "catalogueAndSubstitution", { u"Catalog"_s, u"Substitution"_s },
            { u"Documentation"_s, u"EDocu"_s }, false, true, true },
        TActiveCase { "none",
            { u"Catalog"_s, u"Documentation"_s, u"EDocu"_s, u"Substitution"_s }, {}, false,
            false, false }),
    [](const testing::TestParamInfo<TActiveCase> &info) {
        return std::string(info.param.Name);
    });

TEST_F(KombiSucheTest, OnlyDocumentationShowsFoundWordAndTitleColumns)
{
    SetActive(u"Catalog"_s, false);
    SetActive(u"EDocu"_s, false);
    SetActive(u"Substitution"_s, false);
    TStuecklistenFelder layout;
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"DOKU.D_NR"_s);
    layout.Add(std::move(field));
    config.WriteStuecklistenFelder(u"DATABASE\\SuchfelderDoku"_s, layout);
    const auto form = NewForm();
    ASSERT_EQ(form->Kinds(), QStringList { u"Documentation"_s });
    const QStringList captions = Captions(*form);
    EXPECT_TRUE(captions.contains(u"Gefundenes Wort"_s)) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(u"Titel des Dokuments"_s)) << captions.join(u'|').toStdString();

    // with the catalogue too the grid falls back to the free layout
    SetActive(u"Catalog"_s, true);
    form->SetPageOrder({ u"Documentation"_s, u"Catalog"_s });
    EXPECT_FALSE(Captions(*form).contains(u"Titel des Dokuments"_s));
}

TEST_F(KombiSucheTest, SubstitutionNeverRunsBelowVersion51)
{
    SetActive(u"Documentation"_s, false);
    const auto form = NewForm();
    ASSERT_TRUE(form->Kinds().contains(u"Substitution"_s));
    // the kinds were taken at 5.1 or above; the search itself checks again
    config.SetDatabaseVersion(5.0);
    ASSERT_TRUE(form->SetSearchValue(u"Demo"_s, TFormKombiSuche::SearchFieldName));
    form->ClickStart();
    EXPECT_EQ(kindsRun, (QStringList { u"Catalog"_s, u"EDocu"_s }));

    // opened at 5.0 the kind does not take part at all
    form->DatabaseStateChanged();
    EXPECT_FALSE(form->Kinds().contains(u"Substitution"_s));
}

TEST_F(KombiSucheTest, StopDuringCatalogueSkipsTheRemainingKinds)
{
    SetActive(u"Documentation"_s, false);
    const auto form = NewForm();
    form->PartsEngine().ProcessMessages = [] { };
    form->OnCountChanged = [&form](QObject *, int, int rows) {
        if (rows > 0 && form->IsBusy())
            form->StopSearch();
    };
    ASSERT_TRUE(form->SetSearchValue(u"*"_s, TFormKombiSuche::SearchFieldName));
    form->ClickStart();
    EXPECT_EQ(kindsRun, QStringList { u"Catalog"_s });
    EXPECT_GE(form->GetRowCount(), 1);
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
    EXPECT_EQ(counts.value(u"ImgSubst"_s), 0);
    EXPECT_EQ(form->InfoText(),
        u"%1 Bauteile gefunden / %2 Bauteile gefunden"_s.arg(counts.value(u"ImgBauteil"_s))
            .arg(counts.value(u"ImgEDocu"_s)));
    int rows = 0;
    for (const int count : counts)
        rows += count;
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
    EXPECT_FALSE(form->SetSearchValue(u"Demo"_s, u"MAT.M_MATNR"_s));
    EXPECT_TRUE(form->EditSearch->text().isEmpty());
    EXPECT_FALSE(form->OKBtn->isEnabled());
    QString text;
    QString field;
    form->GetSearchText(text, field);
    EXPECT_EQ(field, u"$$CombiSearchTab$$$$CombiSearchField$$"_s);
    EXPECT_TRUE(form->KnowsField(field));
    EXPECT_FALSE(form->KnowsField(u"MAT.M_MATNR"_s));
}

} // namespace
