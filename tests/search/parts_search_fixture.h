/*
 * Builds a small module tree with parts and a search index over it, then sends the same query
 * through several search strategies and compares the rows found. The Run and Expect methods choose
 * a strategy through the configuration, search, and read what the callbacks collected. Row numbers
 * come from a counter, so the expected lists depend on the order in which SetUp adds its parts.
 * The query tables at the end feed parameterised tests.
 */
#pragma once

// The catalogue of the parts-search tests and the queries that every strategy
// must answer alike, on H2 and on MariaDB.

#include "module_hierarchy_fixture.h"

#include "catalogue/zub_sql_trace.h"
#include "search/zub_parts_search.h"
#include "search/zub_search_index.h"

#include <map>
#include <vector>

namespace searchtest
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
        // The counter numbers these rows P0001 to P0007 in this order, and the expected lists rely
        // on it. A part put in between shifts the numbers after it; one added at the end still
        // moves P0008 in ExpectRowsCarryTheirMaterials.
        AddPart(u"R/1"_s, u"O'Neil"_s, u"10"_s);
        AddPart(u"A/1"_s, u"50%"_s, u"20"_s);
        AddPart(u"A/1"_s, u"50x"_s, u"20"_s);
        AddPart(u"A/1"_s, u"A_B"_s, u"30"_s);
        AddPart(u"A/1"_s, u"AXB"_s, u"30"_s);
        // P0006 repeats the material and position of P0002 under O/1, so it turns up only if a
        // search leaves the root.
        AddPart(u"O/1"_s, u"50%"_s, u"20"_s);
        AddPart(u"A/1"_s, u"50%"_s, u"20"_s, true);
        TZubSearchIndexCreator creator;
        // Built after the rows, since strategy 3 is expected to answer from the index. A failure
        // here ends SetUp, and GoogleTest then skips the test body.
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
        // A head row names its own assembly as the part: for A/1, K_SACH is A and K_SVER is 1.
        row.SetValue(u"K_SACH"_s, head ? number : QString());
        row.SetValue(u"K_SVER"_s, head ? version : QString());
        row.SetValue(u"K_MATNR"_s, matnr);
        row.SetValue(u"K_MVER"_s, u"1"_s);
        row.SetValue(u"K_POS"_s, pos);
        cat->Dbs->InsertRecord(u"KATALOG"_s, row);
        // Rows may share a material: 50% is added three times but gets one MAT row. The check also
        // keeps a material that a test wrote beforehand with more fields.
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
        // EXPECT, because a fatal assertion needs a function that returns void. The temporary
        // field list lives until the call has returned.
        EXPECT_TRUE(search.Search(*Fields(fieldName), { value }));
        hits.sort();
        return hits;
    }

    // Each strategy must find the expected rows, and go its own way.
    void ExpectEveryStrategy(const TStuecklistenFelder &fields, const QStringList &values,
        bool textMode, const QStringList &expected)
    {
        // Strategies 1 and 2 both report "walk", so LastStrategy cannot tell them apart; it does
        // catch a strategy that finds the right rows by another way.
        const std::map<int, QString> ways { { 0, u"sql"_s }, { 1, u"walk"_s }, { 2, u"walk"_s },
            { 3, u"index"_s } };
        for (const auto &[strategy, way] : ways) {
            SCOPED_TRACE(strategy);
            cat->Config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, strategy);
            hits.clear();
            if (textMode)
                ASSERT_TRUE(search.SearchText(fields, values, u"de"_s));
            else
                ASSERT_TRUE(search.Search(fields, values));
            hits.sort();
            // The expected list is compared as given, so it has to be in sorted order.
            EXPECT_EQ(hits, expected);
            EXPECT_EQ(search.LastStrategy(), way);
        }
    }

    // The rows searched alone carry their whole materials and texts (see
    // the tests); readAgain: the statement reads the material's version
    // and the text's number beside the row's (a database whose joins may
    // pair texts that differ in case or trailing blanks).
    void ExpectRowsCarryTheirMaterials(bool readAgain)
    {
        ClearSqlTrace();
        TZubRecord known;
        known.SetValue(u"M_MATNR"_s, u"Known"_s);
        known.SetValue(u"M_VER"_s, u"1"_s);
        known.SetValue(u"M_TEXTNR"_s, u"T-known"_s);
        cat->Dbs->InsertRecord(u"MAT"_s, known);
        // The material exists already, so AddPart keeps the one with the text number. After the
        // seven parts of SetUp this row becomes P0008.
        AddPart(u"A/1"_s, u"Known"_s, u"88"_s);
        // Written by hand, because AddPart would create the missing material.
        TZubRecord orphan;
        orphan.SetValue(u"K_VARI"_s, u"A"_s);
        orphan.SetValue(u"K_VER"_s, u"1"_s);
        orphan.SetValue(u"K_LFDNR"_s, u"P9999"_s);
        orphan.SetValue(u"K_MATNR"_s, u"Missing"_s);
        orphan.SetValue(u"K_MVER"_s, u"1"_s);
        orphan.SetValue(u"K_POS"_s, u"88"_s);
        cat->Dbs->InsertRecord(u"KATALOG"_s, orphan);
        TZubRecord benennung;
        benennung.SetValue(u"S_FELD"_s, u"MAT.M_TEXTNR"_s);
        benennung.SetValue(u"S_TEXTNR"_s, u"T-known"_s);
        benennung.SetValue(u"S_SPRACH"_s, u"DE"_s);
        benennung.SetValue(u"S_BENENN"_s, u"Known part"_s);
        cat->Dbs->InsertRecord(u"SPRACHE"_s, benennung);
        cat->Dbs->InvalidateSearchIndex();
        search.Reset();
        search.CarriedTexts = { { u"MAT"_s, u"M_TEXTNR"_s, u"DE"_s } };
        std::map<QString, std::pair<QString, QString>> delivered; // material, text
        search.OnFoundRow = [&](TZubPartsSearch &, const TZubRecord &row,
                                const TZubRecord *material, const QStringList &texts) {
            // "(none)" tells a row delivered without a material from a row not delivered at all,
            // for which the lookup further down gives two empty strings.
            delivered[row.ValueOrEmpty(u"K_MATNR"_s)]
                = { material ? material->ValueOrEmpty(u"M_TEXTNR"_s) : u"(none)"_s,
                      texts.value(0) };
            // Compares with the same material read by its key, field by field by name: missing
            // columns fail, another column order passes. A failed ASSERT here leaves the callback,
            // not the test method.
            if (material) {
                TZubRecord keyed;
                ASSERT_TRUE(cat->Dbs->ReadRecord(keyed, u"MAT"_s,
                    { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) },
                    { u"M_MATNR"_s, u"M_VER"_s }));
                EXPECT_EQ(material->FieldCount(), keyed.FieldCount());
                for (int i = 0; i < keyed.FieldCount(); ++i)
                    EXPECT_EQ(material->ValueOrEmpty(keyed.GetField(i)->Name()),
                        keyed.GetField(i)->Value());
            }
        };
        for (const int strategy : { 0, 1 }) {
            SCOPED_TRACE(strategy);
            // Otherwise rows delivered under strategy 0 could satisfy the checks for strategy 1.
            delivered.clear();
            EXPECT_EQ(Run(strategy, u"KATALOG.K_POS"_s, u"88"_s),
                (QStringList { u"A/1/P0008"_s, u"A/1/P9999"_s }));
            EXPECT_EQ(delivered[u"Known"_s], std::make_pair(u"T-known"_s, u"Known part"_s));
            EXPECT_EQ(delivered[u"Missing"_s], std::make_pair(u"(none)"_s, QString()));
        }
        // the columns of the search's own statement (the one that reads
        // the searched field with the texts)
        QString columns;
        // The last matching statement wins. Cutting at the first " from " keeps the select list
        // alone, so a column named just in a join condition does not count.
        for (const TSqlTraceRow &row : GetSqlTrace()) {
            if (row.Statement.contains(u"sprache"_s, Qt::CaseInsensitive)
                && row.Statement.contains(u"k_pos"_s, Qt::CaseInsensitive))
                columns
                    = row.Statement.section(u" from "_s, 0, 0, QString::SectionCaseInsensitiveSeps)
                          .toLower();
        }
        // An empty string contains nothing, so without this check a call with readAgain false
        // would pass when no statement was found.
        ASSERT_FALSE(columns.isEmpty());
        // The row's own k_mver does not contain "m_ver", nor does m_textnr contain "s_textnr", so
        // neither can cause a false match.
        EXPECT_EQ(columns.contains(u"m_ver"_s), readAgain) << qPrintable(columns);
        EXPECT_EQ(columns.contains(u"s_textnr"_s), readAgain) << qPrintable(columns);
    }

    static void AddFields(TStuecklistenFelder &fields, const QStringList &names)
    {
        for (const QString &name : names) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            fields.Add(std::move(field));
        }
    }

    TZubPartsSearch search;
    QStringList hits;

private:
    int m_part = 0;
};

// The name becomes part of a test name: letters, digits and underscores, unique within its table.
struct QueryCase {
    const char *name;
    const char16_t *field;
    const char16_t *value;
    QStringList expected; // "K_VARI/K_VER/K_LFDNR"
};

// Near misses give the cases their force: with % as a wildcard, 50% would also find 50x (P0003),
// and with _ as one, A_B would find AXB (P0005). The program's own a?b does find both, whatever
// the letter case.
inline std::vector<QueryCase> FieldQueries()
{
    return {

        // the head row of A and the row of O carry "50%" as well
        QueryCase { "percent_literal", u"MAT.M_MATNR", u"50%", { u"A/1/P0002"_s } },
        QueryCase { "underscore_literal", u"MAT.M_MATNR", u"A_B", { u"A/1/P0004"_s } },
        QueryCase { "quote", u"MAT.M_MATNR", u"O'Neil", { u"R/1/P0001"_s } },
        QueryCase { "own_wildcard", u"MAT.M_MATNR", u"a?b", { u"A/1/P0004"_s, u"A/1/P0005"_s } },
        QueryCase { "row_field", u"KATALOG.K_POS", u"20", { u"A/1/P0002"_s, u"A/1/P0003"_s } },
        QueryCase { "nothing", u"MAT.M_MATNR", u"zz*", {} }
    };
}

// A row is a hit when each word matches at least one of the fields.
struct TextCase {
    const char *name;
    QStringList fields;
    QStringList words;
    QStringList expected;
};

inline const QStringList MatAndPos { u"MAT.M_MATNR"_s, u"KATALOG.K_POS"_s };
inline const QStringList MatOnly { u"MAT.M_MATNR"_s };

// Words narrow each other: 20 fits the position of P0002 and P0003, 50x the material of P0003
// alone, so together they find P0003.
inline std::vector<TextCase> TextQueries()
{
    return {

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
        TextCase { "underscore_through_materials", MatOnly, { u"A_B"_s }, { u"A/1/P0004"_s } }
    };
}

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in searchtest.
inline void PrintTo(const QueryCase &row, std::ostream *os)
{
    *os << row.name;
}
inline void PrintTo(const TextCase &row, std::ostream *os)
{
    *os << row.name;
}

inline std::string QueryName(const testing::TestParamInfo<QueryCase> &info)
{
    return info.param.name;
}
inline std::string TextName(const testing::TestParamInfo<TextCase> &info)
{
    return info.param.name;
}

} // namespace searchtest
