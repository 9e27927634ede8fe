// The catalogue structure as the main window reads it: the configured roots,
// the common root of several roots (a cycle included), the order of a
// node's entries per database version and which entries give pages.

#include "app/zub_catalog_structure.h"

#include "model/zub_record.h"
#include "config/zub_config.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <map>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// STRUKT rows written as "node|version|lfdnr|seqnr|kind|target|klfdnr".
TZubRecords Entries(const QStringList &rows)
{
    // Trailing columns may be left off: QStringList::value() gives an empty string past the end,
    // so "R|1|9|1|K" yields an entry with neither target nor S_KLFDNR.
    TZubRecords records;
    for (const QString &row : rows) {
        const QStringList v = row.split(u'|');
        TZubRecord record;
        record.SetValue(u"S_KNOTEN"_s, v.value(0));
        record.SetValue(u"S_VER"_s, v.value(1));
        record.SetValue(u"S_LFDNR"_s, v.value(2));
        record.SetValue(u"S_SEQNR"_s, v.value(3));
        record.SetValue(u"S_TYP"_s, v.value(4));
        record.SetValue(u"S_VKNOTEN"_s, v.value(5));
        // The target version is "1" only when there is a target; a row without one leaves both
        // target columns empty.
        record.SetValue(u"S_VVER"_s, v.value(5).isEmpty() ? QString() : u"1"_s);
        record.SetValue(u"S_KLFDNR"_s, v.value(6));
        // Variant and text are derived from the row number, so row 3 carries "A-3" and "T3" and a
        // result can be traced back to its row.
        record.SetValue(u"S_KVARI"_s, u"A-"_s + v.value(2));
        record.SetValue(u"S_TEXT"_s, u"T"_s + v.value(2));
        records.Add(record);
    }
    return records;
}

// Collects one column in record order, empty values included, so that a sorted list can be
// compared as a plain string list.
QStringList Field(const TZubRecords &records, const QString &field)
{
    QStringList values;
    for (int i = 0; i < records.Count(); ++i)
        values += records.GetRecord(i)->ValueOrEmpty(field);
    return values;
}

// The name sits in the NamedRow base, which is why the rows below start with an inner pair of
// braces. expectedLfdnr lists the row numbers in the order they should have after sorting.
struct OrderCase : NamedRow {
    double version;
    QStringList rows;
    QStringList expectedLfdnr;
};

class StructureOrderTest : public testing::TestWithParam<OrderCase>
{
};

TEST_P(StructureOrderTest, OrdersTheEntriesAsTheVersionSays)
{
    TZubRecords records = Entries(GetParam().rows);
    // Sorts in place, so the records cannot be const here.
    SortStructureEntries(records, GetParam().version);
    EXPECT_EQ(Field(records, u"S_LFDNR"_s), GetParam().expectedLfdnr);
}

INSTANTIATE_TEST_SUITE_P(Table, StructureOrderTest,
    testing::Values(
        // text order before 4.6: "10" comes before "9", the sequence is not read
        OrderCase { { "v45_lfdnr_as_text" }, 4.5,
            { u"R|1|9|1|K"_s, u"R|1|10|2|K"_s, u"R|1|2|3|D"_s }, { u"10"_s, u"2"_s, u"9"_s } },
        // from 4.6 the sequence first, then the row number, both as numbers
        OrderCase { { "v46_seqnr_then_lfdnr_natural" }, 4.6,
            { u"R|1|9|20|K"_s, u"R|1|10|3|K"_s, u"R|1|2|20|D"_s, u"R|1|11|100|E"_s },
            { u"10"_s, u"2"_s, u"9"_s, u"11"_s } },
        OrderCase { { "v61_missing_sequence_first" }, 6.1, { u"R|1|3|5|K"_s, u"R|1|1||K"_s },
            { u"1"_s, u"3"_s } }),
    RowName);

TEST(StructurePageEntries, KeepsOnlyPageKinds_SchematicsFromTheirVersion)
{
    // One row of each kind: B and S must never give a page, and E only from 4.8. The E and D rows
    // carry the numbers 7 and 5 in the last column.
    const TZubRecords records = Entries({ u"R|1|1|1|K||"_s, u"R|1|2|2|B|M1|"_s, u"R|1|3|3|E||7"_s,
        u"R|1|4|4|D||5"_s, u"R|1|5|5|S|X|"_s });
    // The caption comes from the caller, built from the list and a row index; index 0 gives "T1".
    const auto caption = [](const TZubRecords &rows, int i) {
        TZubMultiSprache text;
        text.SetText(u"DE"_s, rows.GetRecord(i)->ValueOrEmpty(u"S_TEXT"_s));
        return text;
    };

    // below 4.8 no schematics, and no sequence numbers of entries
    std::vector<TStructurePageEntry> pages = StructurePageEntries(records, 4.7, caption);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Kind, u"K"_s);
    EXPECT_EQ(pages[0].KVari, u"A-1"_s);
    EXPECT_EQ(pages[0].Caption.GetText(u"DE"_s), u"T1"_s);
    EXPECT_EQ(pages[1].Kind, u"D"_s);
    // The D row does hold a 5, but below 4.8 it must not reach the page entry.
    EXPECT_TRUE(pages[1].KLfdnr.isEmpty());

    pages = StructurePageEntries(records, 4.8, caption);
    // 4.8 itself already counts as the newer behaviour. The E page appears between K and D, where
    // its row stands.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].Kind, u"E"_s);
    EXPECT_EQ(pages[1].KLfdnr, u"7"_s);
    EXPECT_EQ(pages[2].KLfdnr, u"5"_s);
}

// A structure as parent links: node -> the node whose entry leads to it.
TStructureParentLookup Parents(const std::map<QString, QString> &parentOf)
{
    // The map is captured by value, because the lookup outlives the temporary map it is made from.
    // A node without an entry returns false and leaves parent untouched.
    return [parentOf](const TStructureNode &node, TStructureNode &parent) {
        const auto it = parentOf.find(node.Node);
        if (it == parentOf.end())
            return false;
        // Node 0 has an empty version, all other parents "1", the same version N() gives.
        parent = { it->second, it->second == u"0"_s ? QString() : u"1"_s };
        return true;
    };
}

TStructureNode N(const QString &node)
{
    return { node, u"1"_s };
}

TEST(CommonStructureRoot, FollowsThePathsUpToTheLastSharedNode)
{
    // 0 -> X -> A -> R1, 0 -> X -> B -> R2, 0 -> Y -> R3
    const auto lookup = Parents({ { u"X"_s, u"0"_s }, { u"Y"_s, u"0"_s }, { u"A"_s, u"X"_s },
        { u"B"_s, u"X"_s }, { u"R1"_s, u"A"_s }, { u"R2"_s, u"B"_s }, { u"R3"_s, u"Y"_s } });

    // The climb goes R1, A, X and ends at 0; the path is returned top first, as X, A, R1.
    const std::vector<TStructureNode> path = StructurePathOf(N(u"R1"_s), lookup);
    ASSERT_EQ(path.size(), 3u) << "the node 0 is not part of a path";
    EXPECT_EQ(path.front().Node, u"X"_s);
    EXPECT_EQ(path.back().Node, u"R1"_s);

    // X, A, R1 and X, B, R2 share only X. A single root is its own common root, while paths that
    // share nothing, or an empty list, give node 0 with an empty version.
    EXPECT_EQ(CommonStructureRoot({ N(u"R1"_s), N(u"R2"_s) }, lookup).Node, u"X"_s);
    EXPECT_EQ(CommonStructureRoot({ N(u"R1"_s) }, lookup).Node, u"R1"_s);
    const TStructureNode none = CommonStructureRoot({ N(u"R1"_s), N(u"R3"_s) }, lookup);
    EXPECT_EQ(none.Node, u"0"_s);
    EXPECT_TRUE(none.Version.isEmpty());
    EXPECT_EQ(CommonStructureRoot({}, lookup).Node, u"0"_s);
}

TEST(CommonStructureRoot, StopsAtACycle)
{
    // C -> D -> C: both roots' paths end where a node comes round again
    const auto lookup = Parents({ { u"C"_s, u"D"_s }, { u"D"_s, u"C"_s }, { u"R"_s, u"C"_s } });
    // From R the climb reaches C, then D, whose parent C was already visited, so it ends with D on
    // top.
    const std::vector<TStructureNode> path = StructurePathOf(N(u"R"_s), lookup);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path.front().Node, u"D"_s);
    // R's path D, C, R; C's path D, C
    EXPECT_EQ(CommonStructureRoot({ N(u"R"_s), N(u"C"_s) }, lookup).Node, u"C"_s);
}

TEST(ChoosableStructureNodes, FindsTheNodesOfKindBDepthFirst)
{
    // The second row of PL1 leads back to node 0, so the walk must end despite the cycle and still
    // report each B target once.
    std::map<QString, QStringList> tree {
        { u"0"_s, { u"0||1|1|S|PL1"_s, u"0||2|2|S|PL2"_s } },
        { u"PL1"_s, { u"PL1|1|1|1|B|M1"_s, u"PL1|1|2|2|S|0"_s } },
        { u"PL2"_s, { u"PL2|1|1|1|B|M2"_s, u"PL2|1|2|2|B|M3"_s } },
    };
    // operator[] gives an empty list for nodes missing from the map, such as M1, so these simply
    // have no entries.
    const auto entries
        = [&](const TStructureNode &node, TZubRecords &rows) { rows = Entries(tree[node.Node]); };
    // The last argument caps the number of nodes found: 10 leaves room for all three, 1 ends with
    // a single node.
    const std::vector<TStructureNode> all
        = ChoosableStructureNodes({ u"0"_s, QString() }, entries, 10);
    ASSERT_EQ(all.size(), 3u);
    // PL1's subtree is finished before PL2 is entered, hence M1 before M2 and M3.
    EXPECT_EQ(all[0].Node, u"M1"_s);
    EXPECT_EQ(all[2].Node, u"M3"_s);
    EXPECT_EQ(ChoosableStructureNodes({ u"0"_s, QString() }, entries, 1).size(), 1u);
}

// The configured roots, over a real project file.
struct RootsCase : NamedRow {
    // Fills the freshly opened configuration before the roots are read.
    std::function<void(TZubConfig &)> write;
    QStringList expected; // node/version
};

class StructureRootsTest : public testing::TestWithParam<RootsCase>
{
};

TEST_P(StructureRootsTest, ReadsTheConfiguredRoots)
{
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    zubtest::WriteBytes(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(path, true));
    GetParam().write(config);
    QStringList roots;
    for (const TStructureNode &root : ReadStructureRoots(config))
        roots += root.Node + u'/' + root.Version;
    EXPECT_EQ(roots, GetParam().expected);
    // HasStructureRoots must agree with the list: true exactly when at least one root is read.
    EXPECT_EQ(HasStructureRoots(config), !GetParam().expected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, StructureRootsTest,
    testing::Values(RootsCase { { "none" }, [](TZubConfig &) {}, {} },
        RootsCase { { "single" },
            [](TZubConfig &c) {
                c.WriteString(u"DATABASE\\Rootknoten\\Struktur\\Knoten"_s, u"ROOT"_s);
                c.WriteString(u"DATABASE\\Rootknoten\\Struktur\\Ver"_s, u"2"_s);
            },
            { u"ROOT/2"_s } },
        // the single key wins even when both its values are empty
        RootsCase { { "single_empty_hides_lists" },
            [](TZubConfig &c) {
                // Only the node key is written, and empty; its presence alone keeps the list with
                // "A" from being used.
                c.WriteString(u"DATABASE\\Rootknoten\\Struktur\\Knoten"_s, QString());
                c.WriteStrings(u"DATABASE\\Rootknoten\\Struktur\\KnotenList"_s, { u"A"_s });
            },
            {} },
        RootsCase { { "lists" },
            [](TZubConfig &c) {
                // Nodes and versions are paired by position. The version list is one shorter, so B
                // is kept with an empty version and shows as "B/".
                c.WriteStrings(u"DATABASE\\Rootknoten\\Struktur\\KnotenList"_s, { u"A"_s, u"B"_s });
                c.WriteStrings(u"DATABASE\\Rootknoten\\Struktur\\VerList"_s, { u"1"_s });
            },
            { u"A/1"_s, u"B/"_s } }),
    RowName);

TEST(IsPageKind, OnlyCatalogueDocumentationAndSchematics)
{
    EXPECT_TRUE(IsPageKind(u"K"_s));
    EXPECT_TRUE(IsPageKind(u"D"_s));
    EXPECT_TRUE(IsPageKind(u"E"_s));
    EXPECT_FALSE(IsPageKind(u"B"_s));
    // The comparison is case-sensitive.
    EXPECT_FALSE(IsPageKind(u"k"_s));
}

} // namespace
