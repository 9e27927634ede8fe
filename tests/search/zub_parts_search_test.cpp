// The parts search on a real H2 catalogue: tables of queries in the field and
// the text mode run with each strategy, which must all find the same rows
// below the root (head rows and rows outside the root never); an unknown
// strategy; stopping from the hit handler and a handler that raises; a
// search asked for during a search; the material pre-search's threshold.

#include "parts_search_fixture.h"

#include "database/zub_dbs_h2.h"
#include "support/zub_test_clock.h"
#include "search/zub_mat_search_index.h"

using namespace Qt::StringLiterals;
using namespace searchtest;

namespace
{

class PartsSearchStrategyTest : public PartsSearchTest,
                                public testing::WithParamInterface<QueryCase>
{
};

TEST_P(PartsSearchStrategyTest, EveryStrategyFindsTheSameRows)
{
    TStuecklistenFelder fields;
    AddFields(fields, { QString::fromUtf16(GetParam().field) });
    ExpectEveryStrategy(fields, { QString::fromUtf16(GetParam().value) }, false,
        GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Queries, PartsSearchStrategyTest, testing::ValuesIn(FieldQueries()),
    QueryName);

class PartsTextSearchTest : public PartsSearchTest, public testing::WithParamInterface<TextCase>
{
};

TEST_P(PartsTextSearchTest, EveryStrategyFindsTheSameRows)
{
    TStuecklistenFelder fields;
    AddFields(fields, GetParam().fields);
    ExpectEveryStrategy(fields, GetParam().words, true, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Queries, PartsTextSearchTest, testing::ValuesIn(TextQueries()), TextName);

// Testing a hit's assembly walks the cache on without reporting what it
// finds; the walk must still search those assemblies.
TEST_F(PartsSearchTest, WalkSearchesAssembliesTheCacheFoundMeanwhile)
{
    AddRows({ { u"A/1"_s, u"B/1"_s }, { u"B/1"_s, u"C/1"_s } });
    AddPart(u"B/1"_s, u"B-part"_s, u"40"_s);
    AddPart(u"C/1"_s, u"C-part"_s, u"40"_s);
    cat->Dbs->InvalidateSearchIndex(); // the catalogue changed
    search.Reset();
    EXPECT_EQ(Run(0, u"KATALOG.K_POS"_s, u"40"_s),
        (QStringList { u"B/1/P0008"_s, u"C/1/P0009"_s }));
    zubtest::TManualClock clock;
    clock.SetAutoStep(1000); // one walk step per slice
    search.Reset();
    EXPECT_EQ(Run(1, u"KATALOG.K_POS"_s, u"40"_s),
        (QStringList { u"B/1/P0008"_s, u"C/1/P0009"_s }));
    EXPECT_EQ(search.LastStrategy(), u"walk"_s);
    EXPECT_EQ(search.RowsRead(), 2);
}

TEST_F(PartsSearchTest, UnknownStrategySearchesNothing)
{
    EXPECT_TRUE(Run(5, u"MAT.M_MATNR"_s, u"*"_s).isEmpty());
    EXPECT_EQ(search.LastStrategy(), u"none"_s);
    EXPECT_EQ(search.RowsRead(), 0);
    ASSERT_TRUE(search.SearchText(*Fields(u"MAT.M_MATNR"_s), { u"*"_s }, u"de"_s));
    EXPECT_TRUE(hits.isEmpty());
    EXPECT_EQ(search.LastStrategy(), u"none"_s);
}

TEST_F(PartsSearchTest, CancelledInTheHandlerStopsAfterTheRow)
{
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 0);
    QStringList progress;
    search.OnProgress = [&](TZubBaseSearch &, const QString &text, int a, int b) {
        EXPECT_EQ(a, -1);
        EXPECT_EQ(b, -1);
        progress.append(text);
    };
    search.OnFound = [&](TZubPartsSearch &sender, const QString &, const QString &,
                         const QString &) {
        hits.append(u"hit"_s);
        sender.Cancelled = true;
    };
    ASSERT_TRUE(search.Search(*Fields(u"MAT.M_MATNR"_s), { u"*"_s }));
    EXPECT_EQ(hits.size(), 1);
    EXPECT_TRUE(search.Cancelled);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.first().startsWith(u"1 "_s));
}

TEST_F(PartsSearchTest, RaisingHandlerLeavesNoQueryOpen)
{
    auto *driver = dynamic_cast<TZubDbsDataBaseH2 *>(&cat->Dbs->GetDriver());
    ASSERT_NE(driver, nullptr);
    search.OnFound = [](TZubPartsSearch &, const QString &, const QString &, const QString &) {
        throw QKException(u"handler failed"_s);
    };
    for (const int strategy : { 0, 1, 3 }) {
        SCOPED_TRACE(strategy);
        cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, strategy);
        EXPECT_THROW(search.Search(*Fields(u"MAT.M_MATNR"_s), { u"50%"_s }), QKException);
        EXPECT_FALSE(driver->HasOpenQueries());
    }
    // the engine is free for the next search
    search.OnFound = {};
    EXPECT_TRUE(search.Search(*Fields(u"MAT.M_MATNR"_s), { u"50%"_s }));
}

TEST_F(PartsSearchTest, SearchAskedForDuringASearchIsRefused)
{
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 0);
    int refused = 0;
    search.ProcessMessages = [&] {
        if (!search.Search(*Fields(u"MAT.M_MATNR"_s), { u"*"_s }))
            ++refused;
    };
    ASSERT_TRUE(search.Search(*Fields(u"MAT.M_MATNR"_s), { u"50%"_s }));
    EXPECT_GT(refused, 0);
    hits.sort();
    EXPECT_EQ(hits, QStringList { u"A/1/P0002"_s });
}

} // namespace

// --- the material pre-search --------------------------------------------------------------

// 120 assemblies below R and the materials M000 to M100, one part each; the
// parts index covers M_MATNR.
class PartsPreSearchTest : public ModuleHierarchyTest
{
protected:
    QList<std::pair<QString, QVariant>> ExtraSettings() const override
    {
        return { { u"DATABASE\\Creator\\SearchIndexMatIndexFields"_s,
            QStringList { u"M_MATNR"_s } } };
    }

    void SetUp() override
    {
        ModuleHierarchyTest::SetUp();
        QList<TRow> links;
        for (int i = 0; i < 120; ++i)
            links.append({ u"R/1"_s, u"S%1/1"_s.arg(i, 3, 10, QLatin1Char('0')) });
        AddRows(links);
        TZubRecords parts;
        TZubRecords materials;
        for (int m = 0; m <= 100; ++m) {
            const QString matnr = u"M%1"_s.arg(m, 3, 10, QLatin1Char('0'));
            auto row = std::make_unique<TZubRecord>();
            row->SetValue(u"K_VARI"_s, u"S%1"_s.arg(m, 3, 10, QLatin1Char('0')));
            row->SetValue(u"K_VER"_s, u"1"_s);
            row->SetValue(u"K_LFDNR"_s, u"P0001"_s);
            row->SetValue(u"K_MATNR"_s, matnr);
            row->SetValue(u"K_MVER"_s, u"1"_s);
            parts.Add(std::move(row));
            auto material = std::make_unique<TZubRecord>();
            material->SetValue(u"M_MATNR"_s, matnr);
            material->SetValue(u"M_VER"_s, u"1"_s);
            materials.Add(std::move(material));
        }
        cat->Dbs->InsertRecords(u"KATALOG"_s, parts);
        cat->Dbs->InsertRecords(u"MAT"_s, materials);
        TZubMatSearchIndexCreator creator;
        ASSERT_TRUE(creator.CreateIndex(*cat->Dbs, simCheck, {}, {}));
        cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 2);

        search.SetDatabase(cat->Dbs.get());
        TNavigationPath root;
        root.AddModule(u"R"_s, u"1"_s);
        search.SetRoot(root);
        search.ProcessMessages = [] {};
        search.OnFound = [this](TZubPartsSearch &, const QString &number, const QString &,
                             const QString &) { hits.append(number); };
    }

    int Run(const QString &value)
    {
        hits.clear();
        TStuecklistenFelder fields;
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"MAT.M_MATNR"_s);
        fields.Add(std::move(field));
        cat->Config.CompleteStuecklistenFelder(fields);
        EXPECT_TRUE(search.Search(fields, { value }));
        return int(hits.size());
    }

    TZubPartsSearch search;
    QStringList hits;
};

TEST_F(PartsPreSearchTest, HundredMaterialsOneSelectEachMoreTheWholeCatalogue)
{
    EXPECT_EQ(Run(u"M0*"_s), 100);
    EXPECT_EQ(search.LastStrategy(), u"materials"_s);
    EXPECT_EQ(Run(u"M*"_s), 101);
    EXPECT_EQ(search.LastStrategy(), u"sql"_s);
    EXPECT_EQ(Run(u"M1*"_s), 1);
    EXPECT_EQ(search.LastStrategy(), u"materials"_s);
    EXPECT_EQ(hits, QStringList { u"S100"_s });
}
