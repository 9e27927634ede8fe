// The parts search on a real H2 catalogue: tables of queries in the field and
// the text mode run with each strategy, which must all find the same rows
// below the root (head rows and rows outside the root never); an unknown
// strategy; stopping from the hit handler and a handler that raises; a
// search asked for during a search; the material pre-search's threshold.

#include "parts_search_fixture.h"

#include "database/zub_dbs_h2.h"
#include "support/zub_test_clock.h"
#include "search/zub_mat_search_index.h"
#include "catalogue/zub_sql_trace.h"

#include <QTimer>

#include <map>
#include <set>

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
    ExpectEveryStrategy(
        fields, { QString::fromUtf16(GetParam().value) }, false, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, PartsSearchStrategyTest, testing::ValuesIn(FieldQueries()), QueryName);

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
    EXPECT_EQ(
        Run(0, u"KATALOG.K_POS"_s, u"40"_s), (QStringList { u"B/1/P0008"_s, u"C/1/P0009"_s }));
    zubtest::TManualClock clock;
    clock.SetAutoStep(1000); // one walk step per slice
    search.Reset();
    EXPECT_EQ(
        Run(1, u"KATALOG.K_POS"_s, u"40"_s), (QStringList { u"B/1/P0008"_s, u"C/1/P0009"_s }));
    EXPECT_EQ(search.LastStrategy(), u"walk"_s);
    EXPECT_EQ(search.RowsRead(), 2);
}

// The walk asks for many assemblies with one select: more assemblies than
// one select takes are all searched, each assembly's rows come together in
// the order of their keys, and the rows of another version of a searched
// number (C/2 lies outside the root) are passed over.
TEST_F(PartsSearchTest, WalkSearchesAssembliesInBatchesKeepingEachTogether)
{
    const int assemblies = TZubPartsSearch::WalkBatchAssemblies + 20;
    QList<TRow> rows;
    QStringList expected;
    for (int i = 0; i < assemblies; ++i)
        rows.append({ u"A/1"_s, u"C%1/1"_s.arg(i, 3, 10, QLatin1Char('0')) });
    AddRows(rows);
    for (int i = 0; i < assemblies; ++i) {
        const QString assembly = u"C%1/1"_s.arg(i, 3, 10, QLatin1Char('0'));
        AddPart(assembly, u"W-%1"_s.arg(i), u"77"_s);
        AddPart(assembly, u"W-%1"_s.arg(i), u"77"_s);
    }
    AddPart(u"C005/2"_s, u"W-5"_s, u"77"_s);
    cat->Dbs->InvalidateSearchIndex();
    search.Reset();
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 1);
    // A first search fills the assembly cache, whose own reads (one an
    // assembly) would push the selects out of the trace's hundred rows; the
    // second one is counted.
    ASSERT_TRUE(search.Search(*Fields(u"KATALOG.K_POS"_s), { u"77"_s }));
    hits.clear();
    ClearSqlTrace();
    ASSERT_TRUE(search.Search(*Fields(u"KATALOG.K_POS"_s), { u"77"_s }));
    EXPECT_EQ(search.LastStrategy(), u"walk"_s);
    ASSERT_EQ(hits.size(), 2 * assemblies);
    ASSERT_LT(GetSqlTrace().size(), SqlTraceCapacity);
    // R, A and the C assemblies: two selects, the first with a full batch
    QList<qsizetype> perSelect;
    for (const TSqlTraceRow &row : GetSqlTrace()) {
        if (row.Statement.contains(u"k_pos"_s, Qt::CaseInsensitive))
            perSelect.append(row.Statement.count(u"k_vari = "_s, Qt::CaseInsensitive));
    }
    EXPECT_EQ(perSelect,
        (QList<qsizetype> { TZubPartsSearch::WalkBatchAssemblies,
            assemblies + 2 - TZubPartsSearch::WalkBatchAssemblies }));
    std::set<QString> seen;
    for (qsizetype i = 0; i < hits.size(); i += 2) {
        const QString assembly = hits.at(i).section(u'/', 0, 1);
        SCOPED_TRACE(assembly.toStdString());
        EXPECT_EQ(hits.at(i + 1).section(u'/', 0, 1), assembly);
        EXPECT_LT(hits.at(i).section(u'/', 2), hits.at(i + 1).section(u'/', 2));
        EXPECT_TRUE(assembly.endsWith(u"/1"_s));
        EXPECT_TRUE(seen.insert(assembly).second);
    }
    EXPECT_EQ(search.RowsRead(), 2 * assemblies);
}

// A select of the parts-list rows alone brings each row's whole material
// with it (as a keyed read gives it) and its carried texts; a row whose
// material is missing still comes, without one. H2 compares the joins'
// texts exactly: the material's version and the text's number are not
// read again.
TEST_F(PartsSearchTest, RowsSearchedAloneCarryTheirMaterials)
{
    ExpectRowsCarryTheirMaterials(false);
}

// Asked for some fields, the records hold those, the keys of the row and its
// material and the carried texts' fields, valued as keyed reads give them.
TEST_F(PartsSearchTest, RowsCarryOnlyTheFieldsAskedFor)
{
    search.CarriedTexts = { { u"MAT"_s, u"M_TEXTNR"_s, u"DE"_s } };
    search.CarriedFields = { u"KATALOG.K_POS"_s, u"mat.m_bestflag"_s };
    QStringList rowFields;
    QStringList materialFields;
    int delivered = 0;
    search.OnFoundRow = [&](TZubPartsSearch &, const TZubRecord &row, const TZubRecord *material,
                            const QStringList &) {
        ++delivered;
        const auto names = [](const TZubRecord &record) {
            QStringList list;
            for (int i = 0; i < record.FieldCount(); ++i)
                list.append(record.GetField(i)->Name());
            list.sort();
            return list;
        };
        rowFields = names(row);
        ASSERT_TRUE(material);
        materialFields = names(*material);
        TZubRecord keyed;
        ASSERT_TRUE(cat->Dbs->ReadRecord(keyed, u"KATALOG"_s,
            { row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                row.ValueOrEmpty(u"K_LFDNR"_s) },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
        for (int i = 0; i < row.FieldCount(); ++i)
            EXPECT_EQ(row.GetField(i)->Value(), keyed.ValueOrEmpty(row.GetField(i)->Name()));
        ASSERT_TRUE(cat->Dbs->ReadRecord(keyed, u"MAT"_s,
            { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) },
            { u"M_MATNR"_s, u"M_VER"_s }));
        for (int i = 0; i < material->FieldCount(); ++i)
            EXPECT_EQ(material->GetField(i)->Value(),
                keyed.ValueOrEmpty(material->GetField(i)->Name()));
    };
    for (const int strategy : { 0, 1 }) {
        SCOPED_TRACE(strategy);
        delivered = 0;
        EXPECT_EQ(Run(strategy, u"MAT.M_MATNR"_s, u"50%"_s), QStringList { u"A/1/P0002"_s });
        EXPECT_EQ(delivered, 1);
        EXPECT_EQ(rowFields, (QStringList { u"K_LFDNR"_s, u"K_MATNR"_s, u"K_MVER"_s, u"K_POS"_s,
                                 u"K_VARI"_s, u"K_VER"_s }));
        EXPECT_EQ(materialFields,
            (QStringList { u"M_BESTFLAG"_s, u"M_MATNR"_s, u"M_TEXTNR"_s, u"M_VER"_s }));
    }
}

// A field searched twice, once in lower case, beside a field of the
// material: one field of the row, valued from its last column, as the
// row's fields are read one by one; every strategy finds the same rows.
TEST_F(PartsSearchTest, AFieldSearchedTwiceIsOneFieldOfTheRow)
{
    TStuecklistenFelder fields;
    AddFields(fields, { u"KATALOG.K_POS"_s, u"MAT.M_MATNR"_s, u"KATALOG.k_pos"_s });
    ExpectEveryStrategy(
        fields, { u"20"_s, u"50*"_s, u"2*"_s }, false, { u"A/1/P0002"_s, u"A/1/P0003"_s });
    ExpectEveryStrategy(fields, { u"20"_s, u"50*"_s, u"3*"_s }, false, {});
}

// A material number that compares without case pairs a row with the
// material whose number differs from the row's own in case: the select over
// the catalogue and the walk, which reads the rows before their materials,
// find the same rows for an exact number.
TEST_F(PartsSearchTest, MaterialNumberWithoutCaseFindsRowsWrittenInAnotherCase)
{
    const IRefZubDataBaseDescription dictionary = cat->Config.GetDataBaseDescriptionRef();
    TZubDataBaseDescription &described = *dictionary->GetDescription();
    described.FindField(u"MAT"_s, u"M_MATNR"_s)->Flags |= FieldFlag::CaseInsensitive;
    QStringList errors;
    cat->Dbs->CreateTable(
        *described.FindTable(u"MAT"_s), &errors, TZubCreateTableMode::CreateOrClear);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    TZubRecord material;
    material.SetValue(u"M_MATNR"_s, u"CASE-1"_s);
    material.SetValue(u"M_VER"_s, u"1"_s);
    cat->Dbs->InsertRecord(u"MAT"_s, material);
    AddPart(u"A/1"_s, u"case-1"_s, u"40"_s);
    TStuecklistenFelder fields;
    AddFields(fields, { u"MAT.M_MATNR"_s });
    fields.GetFeld(0)->ExactSearch = true;
    for (const int strategy : { 0, 1 }) {
        SCOPED_TRACE(strategy);
        cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, strategy);
        hits.clear();
        ASSERT_TRUE(search.Search(fields, { u"CASE-1"_s }));
        EXPECT_EQ(hits, QStringList { u"A/1/P0008"_s });
    }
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
    search.OnFound
        = [&](TZubPartsSearch &sender, const QString &, const QString &, const QString &) {
              hits.append(u"hit"_s);
              sender.Cancelled = true;
          };
    ASSERT_TRUE(search.Search(*Fields(u"MAT.M_MATNR"_s), { u"*"_s }));
    EXPECT_EQ(hits.size(), 1);
    EXPECT_TRUE(search.Cancelled);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.first().startsWith(u"1 "_s));
}

// Without a hook of its own the search lets the window process its events,
// so a stop the window has waiting is heard before the rows are delivered.
TEST_F(PartsSearchTest, WithoutAHookTheWindowsStopIsHeard)
{
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 0);
    search.ProcessMessages = {};
    QTimer::singleShot(0, &search, [this] { search.Cancelled = true; });
    search.Cancelled = false;
    ASSERT_TRUE(search.Search(*Fields(u"MAT.M_MATNR"_s), { u"*"_s }));
    EXPECT_TRUE(hits.isEmpty());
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

// Words that start with "*" are not searched in SQL on H2 while another word
// is left: they must stand in a KATALOG or MAT search field of the rows the
// other words found.
TEST_F(PartsSearchTest, LeadingStarWordsAreTestedOnTheRowsOfTheOthers)
{
    TStuecklistenFelder fields;
    AddFields(fields, MatAndPos);
    for (const int strategy : { 0, 1 }) {
        SCOPED_TRACE(strategy);
        cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, strategy);
        ClearSqlTrace();
        hits.clear();
        ASSERT_TRUE(search.SearchText(fields, { u"*xb"_s, u"30"_s }, u"de"_s));
        EXPECT_EQ(hits, QStringList { u"A/1/P0005"_s });
        bool starWordInSql = false;
        for (const TSqlTraceRow &row : GetSqlTrace())
            starWordInSql = starWordInSql || row.Statement.contains(u"xb"_s, Qt::CaseInsensitive);
        EXPECT_EQ(starWordInSql, strategy == 1); // the walk searches every word in SQL
    }
    // a single such word is searched in SQL itself
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 0);
    hits.clear();
    ASSERT_TRUE(search.SearchText(fields, { u"*xb"_s }, u"de"_s));
    EXPECT_EQ(hits, QStringList { u"A/1/P0005"_s });
    // a word in no field of a row found by the other
    hits.clear();
    ASSERT_TRUE(search.SearchText(fields, { u"*zz"_s, u"30"_s }, u"de"_s));
    EXPECT_TRUE(hits.isEmpty());
}

TEST_F(PartsSearchTest, SmallRootIsNeverSelective)
{
    TStuecklistenFelder fields;
    AddFields(fields, { u"MAT.M_BESTNR"_s });
    cat->Config.CompleteStuecklistenFelder(fields);
    EXPECT_FALSE(search.IsSelective(fields, { u"B1"_s }));
}

TEST_F(PartsSearchTest, WarmUpRunsInIdleStepsAndEnds)
{
    auto *driver = dynamic_cast<TZubDbsDataBaseH2 *>(&cat->Dbs->GetDriver());
    ASSERT_NE(driver, nullptr);
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 2);
    search.OnIdle(true); // while a form searches only the cache walks
    EXPECT_FALSE(search.WarmUpDone());

    ClearSqlTrace();
    int steps = 0;
    while (!search.WarmUpDone() && steps < 1000) {
        search.OnIdle(false);
        ++steps;
    }
    EXPECT_TRUE(search.WarmUpDone());
    EXPECT_LT(steps, 1000);
    EXPECT_FALSE(driver->HasOpenQueries());
    int warmUpQueries = 0;
    for (const TSqlTraceRow &row : GetSqlTrace())
        warmUpQueries += row.Statement.contains(u"SPRACHE"_s, Qt::CaseInsensitive) ? 1 : 0;
    EXPECT_GE(warmUpQueries, 2); // R and A

    // another catalogue (here the same one opened again) is warmed up anew
    search.SetDatabase(nullptr);
    search.SetDatabase(cat->Dbs.get());
    EXPECT_FALSE(search.WarmUpDone());
    steps = 0;
    while (!search.WarmUpDone() && steps < 1000) {
        search.OnIdle(false);
        ++steps;
    }
    EXPECT_TRUE(search.WarmUpDone());
    EXPECT_FALSE(driver->HasOpenQueries());

    // Reset starts it again; an unknown strategy ends it at once
    search.Reset();
    EXPECT_FALSE(search.WarmUpDone());
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 0);
    for (int i = 0; i < 100 && !search.WarmUpDone(); ++i)
        search.OnIdle(false);
    EXPECT_TRUE(search.WarmUpDone());
}

TEST(H2IdleAbfrage, OwnerMustBeAPartsSearch)
{
    QObject other;
    try {
        TH2IdleAbfrage queue(&other);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), u"Owner of TH2IdleAbfrage must be TZubPartsSearch"_s);
    }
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

TEST_F(PartsPreSearchTest, ManyMaterialsBelowASmallRootGoThroughTheAssemblyIndex)
{
    AddRows({ { u"0"_s, u"R/1"_s } }); // the assembly index starts at the catalogue's root
    TZubSearchIndexCreator creator;
    ASSERT_TRUE(creator.CreateIndex(*cat->Dbs, true, {}, {}, simTakeOver));
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
    search.Reset();
    EXPECT_EQ(Run(u"M*"_s), 101);
    EXPECT_EQ(search.LastStrategy(), u"indexmaterials"_s);
    EXPECT_EQ(Run(u"M0*"_s), 100);
    EXPECT_EQ(search.LastStrategy(), u"materials"_s);
    // strategy 2 does not use the assembly index: the whole catalogue is read
    cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 2);
    EXPECT_EQ(Run(u"M*"_s), 101);
    EXPECT_EQ(search.LastStrategy(), u"sql"_s);
}

// M_BESTNR leads an index of MAT and compares without case; it is not in the
// parts index, so the pre-search cannot serve it.
TEST_F(PartsPreSearchTest, SelectiveValuesSearchTheWholeCatalogue)
{
    TZubRecords materials;
    for (int m = 1; m <= 1001; ++m) {
        auto material = std::make_unique<TZubRecord>();
        material->SetValue(u"M_MATNR"_s, u"X%1"_s.arg(m, 4, 10, QLatin1Char('0')));
        material->SetValue(u"M_VER"_s, u"1"_s);
        material->SetValue(u"M_BESTNR"_s, u"X%1"_s.arg(m, 4, 10, QLatin1Char('0')));
        materials.Add(std::move(material));
    }
    cat->Dbs->InsertRecords(u"MAT"_s, materials);
    TStuecklistenFelder fields;
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"MAT.M_BESTNR"_s);
    fields.Add(std::move(field));
    cat->Config.CompleteStuecklistenFelder(fields);

    struct Row {
        const char16_t *value;
        bool selective;
    };
    for (const Row &row : { Row { u"x000*", true }, Row { u"X*", false }, Row { u"*1", false },
             Row { u"_1", false } }) {
        const QString value = QString::fromUtf16(row.value);
        EXPECT_EQ(search.IsSelective(fields, { value }), row.selective) << value.toStdString();
    }
    hits.clear();
    ASSERT_TRUE(search.Search(fields, { u"x000*"_s }));
    EXPECT_EQ(search.LastStrategy(), u"sql"_s);
    EXPECT_TRUE(hits.isEmpty()); // materials without parts-list rows
    ASSERT_TRUE(search.Search(fields, { u"X*"_s }));
    EXPECT_EQ(search.LastStrategy(), u"walk"_s);
}
