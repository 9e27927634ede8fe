// The parts search on a real H2 catalogue: tables of queries in the field and
// the text mode run with each strategy, which must all find the same rows
// below the root (head rows and rows outside the root never); values with quotes and the database's own
// wildcard characters; an unknown strategy; stopping from the hit handler
// and a handler that raises.

#include "search/zub_parts_search.h"

#include "module_hierarchy_fixture.h"

#include "database/zub_dbs_h2.h"
#include "search/zub_mat_search_index.h"
#include "search/zub_search_index.h"

using namespace Qt::StringLiterals;
using namespace searchtest;

namespace
{

// R/1 holds A/1 and a part; A/1 holds parts; O/1 lies outside R. A's head row
// carries the material "50%" too.
class PartsSearchTest : public ModuleHierarchyTest
{
protected:
    void SetUp() override
    {
        ModuleHierarchyTest::SetUp();
        AddRows({ { u"0"_s, u"R/1"_s }, { u"0"_s, u"O/1"_s }, { u"R/1"_s, u"A/1"_s } });
        AddPart(u"R/1"_s, u"O'Neil"_s, u"10"_s);
        AddPart(u"A/1"_s, u"50%"_s, u"20"_s);
        AddPart(u"A/1"_s, u"50x"_s, u"20"_s);
        AddPart(u"A/1"_s, u"A_B"_s, u"30"_s);
        AddPart(u"A/1"_s, u"AXB"_s, u"30"_s);
        AddPart(u"O/1"_s, u"50%"_s, u"20"_s);
        AddPart(u"A/1"_s, u"50%"_s, u"20"_s, true);
        TZubSearchIndexCreator creator;
        ASSERT_TRUE(creator.CreateIndex(*cat->Dbs, true, {}, {}, simTakeOver));

        search.SetDatabase(cat->Dbs.get());
        TNavigationPath root;
        root.AddModule(u"0"_s, QString());
        root.AddModule(u"R"_s, u"1"_s);
        search.SetRoot(root);
        search.ProcessMessages = [] {};
        search.OnFound = [this](TZubPartsSearch &, const QString &number, const QString &version,
                             const QString &row) {
            hits.append(number + u'/' + version + u'/' + row);
        };
    }

    // A part row (the head row of the assembly when head is set) and its
    // material.
    void AddPart(const QString &assembly, const QString &matnr, const QString &pos, bool head = false)
    {
        const auto [number, version] = Key(assembly);
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, number);
        row.SetValue(u"K_VER"_s, version);
        row.SetValue(u"K_LFDNR"_s, u"P%1"_s.arg(++m_part, 4, 10, QLatin1Char('0')));
        row.SetValue(u"K_SACH"_s, head ? number : QString());
        row.SetValue(u"K_SVER"_s, head ? version : QString());
        row.SetValue(u"K_MATNR"_s, matnr);
        row.SetValue(u"K_MVER"_s, u"1"_s);
        row.SetValue(u"K_POS"_s, pos);
        cat->Dbs->InsertRecord(u"KATALOG"_s, row);
        if (cat->Dbs->RecordExists(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, { matnr, u"1"_s }))
            return;
        TZubRecord material;
        material.SetValue(u"M_MATNR"_s, matnr);
        material.SetValue(u"M_VER"_s, u"1"_s);
        cat->Dbs->InsertRecord(u"MAT"_s, material);
    }

    static std::unique_ptr<TStuecklistenFelder> Fields(const QString &name)
    {
        auto fields = std::make_unique<TStuecklistenFelder>();
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        fields->Add(std::move(field));
        return fields;
    }

    QStringList Run(int strategy, const QString &fieldName, const QString &value)
    {
        cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, strategy);
        hits.clear();
        EXPECT_TRUE(search.Search(*Fields(fieldName), { value }));
        hits.sort();
        return hits;
    }

    TZubPartsSearch search;
    QStringList hits;

private:
    int m_part = 0;
};

struct QueryCase {
    const char *name;
    const char16_t *field;
    const char16_t *value;
    QStringList expected; // "K_VARI/K_VER/K_LFDNR"
};

class PartsSearchStrategyTest : public PartsSearchTest,
                                public testing::WithParamInterface<QueryCase>
{
};

TEST_P(PartsSearchStrategyTest, EveryStrategyFindsTheSameRows)
{
    const QueryCase &row = GetParam();
    const QString field = QString::fromUtf16(row.field);
    const QString value = QString::fromUtf16(row.value);
    const std::map<int, QString> ways { { 0, u"sql"_s }, { 1, u"walk"_s }, { 2, u"walk"_s },
        { 3, u"index"_s } };
    for (const auto &[strategy, way] : ways) {
        SCOPED_TRACE(strategy);
        EXPECT_EQ(Run(strategy, field, value), row.expected);
        EXPECT_EQ(search.LastStrategy(), way);
    }
}

INSTANTIATE_TEST_SUITE_P(Queries, PartsSearchStrategyTest,
    testing::Values(
        // the head row of A and the row of O carry "50%" as well
        QueryCase { "percent_literal", u"MAT.M_MATNR", u"50%", { u"A/1/P0002"_s } },
        QueryCase { "underscore_literal", u"MAT.M_MATNR", u"A_B", { u"A/1/P0004"_s } },
        QueryCase { "quote", u"MAT.M_MATNR", u"O'Neil", { u"R/1/P0001"_s } },
        QueryCase { "own_wildcard", u"MAT.M_MATNR", u"a?b", { u"A/1/P0004"_s, u"A/1/P0005"_s } },
        QueryCase { "row_field", u"KATALOG.K_POS", u"20", { u"A/1/P0002"_s, u"A/1/P0003"_s } },
        QueryCase { "nothing", u"MAT.M_MATNR", u"zz*", {} }),
    [](const testing::TestParamInfo<QueryCase> &info) { return std::string(info.param.name); });

// --- the text mode ----------------------------------------------------------------------

struct TextCase {
    const char *name;
    QStringList fields;
    QStringList words;
    QStringList expected;
};

class PartsTextSearchTest : public PartsSearchTest, public testing::WithParamInterface<TextCase>
{
};

TEST_P(PartsTextSearchTest, EveryStrategyFindsTheSameRows)
{
    const TextCase &row = GetParam();
    TStuecklistenFelder fields;
    for (const QString &name : row.fields) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        fields.Add(std::move(field));
    }
    const std::map<int, QString> ways { { 0, u"sql"_s }, { 1, u"walk"_s }, { 2, u"walk"_s },
        { 3, u"index"_s } };
    for (const auto &[strategy, way] : ways) {
        SCOPED_TRACE(strategy);
        cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, strategy);
        hits.clear();
        ASSERT_TRUE(search.SearchText(fields, row.words, u"de"_s));
        hits.sort();
        EXPECT_EQ(hits, row.expected);
        EXPECT_EQ(search.LastStrategy(), way);
    }
}

const QStringList MatAndPos { u"MAT.M_MATNR"_s, u"KATALOG.K_POS"_s };
const QStringList MatOnly { u"MAT.M_MATNR"_s };

INSTANTIATE_TEST_SUITE_P(Queries, PartsTextSearchTest,
    testing::Values(
        TextCase { "word_in_either_field", MatAndPos, { u"50*"_s },
            { u"A/1/P0002"_s, u"A/1/P0003"_s } },
        TextCase { "words_in_different_fields", MatAndPos, { u"a?b"_s, u"30"_s },
            { u"A/1/P0004"_s, u"A/1/P0005"_s } },
        TextCase { "every_word_must_match", MatAndPos, { u"20"_s, u"50x"_s },
            { u"A/1/P0003"_s } },
        TextCase { "percent_literal", MatAndPos, { u"50%"_s }, { u"A/1/P0002"_s } },
        // only material fields: the materials first, then their rows
        TextCase { "through_materials", MatOnly, { u"50%"_s }, { u"A/1/P0002"_s } },
        TextCase { "quote_through_materials", MatOnly, { u"O'Neil"_s }, { u"R/1/P0001"_s } },
        TextCase { "underscore_through_materials", MatOnly, { u"A_B"_s }, { u"A/1/P0004"_s } }),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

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
