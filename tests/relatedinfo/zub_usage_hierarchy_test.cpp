// The keyed hierarchy container (children newest first, parent searches
// through the rebuilt parent index, exact keys, owned data) and the
// where-used hierarchy's quantities and totals without a database.

#include "relatedinfo/zub_string_hierarchy.h"
#include "relatedinfo/zub_usage_hierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Counts the data objects alive, so that a test sees them freed.
class TCountedData : public TStringHierarchyData
{
public:
    // The counter is held by reference and is changed again in the destructor, so it must outlive
    // the data. The test declares it before the tree for that reason.
    explicit TCountedData(int &alive)
        : m_alive(alive)
    {
        ++m_alive;
    }
    ~TCountedData() override { --m_alive; }

private:
    int &m_alive;
};

// Turns indexes into child keys in the order given, so that a test can compare names instead of
// positions.
QStringList ChildKeysOf(const TStringHierarchyObject &tree, const QList<int> &indexes)
{
    QStringList keys;
    for (const int index : indexes) {
        QString parent, child;
        tree.GetEntry(index, parent, child);
        keys.append(child);
    }
    return keys;
}

TEST(StringHierarchyObject, ChildrenOfAKey_NewestFirst)
{
    TStringHierarchyObject tree;
    // A and C lie on either side of B, so a search that ran past the entries of its key would
    // return "a" or "c" as well.
    tree.Add(u"A"_s, u"a"_s);
    for (const QString &child : { u"x"_s, u"y"_s, u"z"_s })
        tree.Add(u"B"_s, child);
    tree.Add(u"C"_s, u"c"_s);
    QList<int> indexes;
    // The indexes rise while the children come newest first, so a new entry is placed ahead of
    // those with the same key: z, y, x at 1, 2, 3 after A at 0. An index returned by Add can
    // therefore shift with the next Add.
    tree.GetChildIndexes(u"B"_s, indexes);
    EXPECT_EQ(ChildKeysOf(tree, indexes), (QStringList { u"z"_s, u"y"_s, u"x"_s }));
    EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));

    // the first/next loop visits the same entries in the same order
    QString child;
    QStringList visited;
    for (int at = tree.FindFirstChild(u"B"_s, child); at >= 0;
         tree.FindNextChild(at, u"B"_s, child))
        visited.append(child);
    EXPECT_EQ(visited, (QStringList { u"z"_s, u"y"_s, u"x"_s }));

    int ended = -1;
    child = u"kept"_s;
    // A position that has already ended stays at -1, and the child text is left as it was.
    tree.FindNextChild(ended, u"B"_s, child);
    EXPECT_EQ(ended, -1);
    EXPECT_EQ(child, u"kept"_s);
}

TEST(StringHierarchyObject, Keys_AreExactAndCodeUnitOrdered)
{
    TStringHierarchyObject tree;
    tree.Add(u"b"_s, u"1"_s);
    tree.Add(u"B"_s, u"2"_s);
    tree.Add(u"Ba"_s, u"3"_s);
    QString child;
    // The keys asked for differ from the stored ones only in case, so a comparison that ignored
    // case would find them.
    EXPECT_EQ(tree.IndexOfKey(u"bA"_s), -1);
    EXPECT_EQ(tree.FindFirstChild(u"ba"_s, child), -1);
    // "B" < "Ba" < "b" by code units; a prefix first
    QString parent;
    tree.GetEntry(0, parent, child);
    EXPECT_EQ(parent, u"B"_s);
    tree.GetEntry(1, parent, child);
    EXPECT_EQ(parent, u"Ba"_s);
    tree.GetEntry(2, parent, child);
    EXPECT_EQ(parent, u"b"_s);
    QString parentKey;
    THierarchyFindParentSearchPosition position;
    // An unknown child gives both signs of the end, -1 and Eof, so a loop may test either.
    EXPECT_EQ(tree.FindFirstParent(u"X"_s, parentKey, position), -1);
    EXPECT_TRUE(position.Eof());
}

TEST(StringHierarchyObject, ParentSearch_RebuildsAfterAdd)
{
    TStringHierarchyObject tree;
    tree.Add(u"P1"_s, u"K"_s);
    QString parent;
    THierarchyFindParentSearchPosition position;
    // The first parent search builds the index that HasParentIndex reports below.
    ASSERT_GE(tree.FindFirstParent(u"K"_s, parent, position), 0);
    EXPECT_EQ(parent, u"P1"_s);
    EXPECT_TRUE(tree.HasParentIndex());

    tree.Add(u"P0"_s, u"K"_s);
    // Adding an entry drops the index, since it would not know P0. The loop below rebuilds it by
    // itself and must find both parents.
    EXPECT_FALSE(tree.HasParentIndex());
    QStringList parents;
    for (tree.FindFirstParent(u"K"_s, parent, position); !position.Eof();
         tree.FindNextParent(position, u"K"_s, parent))
        parents.append(parent);
    // equal child keys: the newest entry (highest index) first
    QList<int> indexes;
    tree.GetParentIndexes(u"K"_s, indexes);
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_GT(indexes[0], indexes[1]);
    EXPECT_EQ(parents.size(), 2);
    EXPECT_TRUE(parents.contains(u"P0"_s));
    EXPECT_TRUE(parents.contains(u"P1"_s));
}

TEST(StringHierarchyObject, Data_OwnedAndFreedByClearAndReset)
{
    int alive = 0;
    TStringHierarchyObject tree;
    const int bare = tree.Add(u"A"_s, u"x"_s);
    // An entry without data is valid and returns null, so callers have to check. It is asked for
    // before the next Add, while its index still holds.
    EXPECT_EQ(tree.GetData(bare), nullptr);
    tree.SetData(tree.Add(u"A"_s, u"y"_s), std::make_unique<TCountedData>(alive));
    tree.SetData(tree.Add(u"B"_s, u"z"_s), std::make_unique<TCountedData>(alive));
    EXPECT_EQ(alive, 2);
    tree.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(tree.Count(), 0);
    // The tree can be filled again after Clear, and Reset must free the data just as Clear did.
    tree.SetData(tree.Add(u"A"_s, u"x"_s), std::make_unique<TCountedData>(alive));
    tree.Reset();
    EXPECT_EQ(alive, 0);
    QString parent, child;
    // Reset has left no entries, so even index 0 is out of range. Both calls throw instead of
    // returning something empty.
    EXPECT_ANY_THROW(tree.GetEntry(0, parent, child));
    EXPECT_ANY_THROW(tree.GetData(-1));
}

// Name becomes the ending of the test's name, where googletest allows only letters, digits and
// underscores, and no duplicates.
struct TQuantityCase {
    const char *Name;
    QString Menge;
    double Expected;
};

class UsageQuantity : public testing::TestWithParam<TQuantityCase>
{
};

TEST_P(UsageQuantity, ReadsTheRowQuantity)
{
    TUsageHierarchyObject hierarchy;
    // 7 is neither 0 nor a number in any of the quantity texts, so a result of 7 can come only
    // from the default.
    hierarchy.DefaultQuantity = 7;
    const int index
        = hierarchy.AddUsage(u"A"_s, QString(), u"1"_s, u"B"_s, QString(), GetParam().Menge, {});
    EXPECT_DOUBLE_EQ(hierarchy.GetQuantity(index), GetParam().Expected);
}

// Comma and point both work as the decimal sign. Two texts that are no number are treated
// differently: "nach Bedarf" takes the default 7, while "1.2.3" counts as 0.
INSTANTIATE_TEST_SUITE_P(Cases, UsageQuantity,
    testing::Values(TQuantityCase { "Empty", QString(), 7 }, TQuantityCase { "Integer", u"3"_s, 3 },
        TQuantityCase { "Comma", u"2,5"_s, 2.5 }, TQuantityCase { "Point", u"0.25"_s, 0.25 },
        TQuantityCase { "Text", u"nach Bedarf"_s, 7 },
        TQuantityCase { "Unparsable", u"1.2.3"_s, 0 }),
    [](const testing::TestParamInfo<TQuantityCase> &info) { return info.param.Name; });

TEST(UsageHierarchyObject, AddUsage_KeepsOneEntryPerParentAndRow)
{
    TUsageHierarchyObject hierarchy;
    const int first = hierarchy.AddUsage(u"A"_s, u"1"_s, u"10"_s, u"B"_s, u"1"_s, u"2"_s, {});
    // Parent, version and row are the same as before, so the existing index comes back and no
    // entry is added, although child and quantity differ.
    EXPECT_EQ(hierarchy.AddUsage(u"A"_s, u"1"_s, u"10"_s, u"C"_s, u"1"_s, u"9"_s, {}), first);
    EXPECT_EQ(hierarchy.Count(), 1);
    hierarchy.AddEnd(u"A"_s, u"1"_s, u"20"_s, u"1"_s, {});
    const int top = hierarchy.AddTop(u"A"_s, u"1"_s);
    // Compared directly after AddTop, before another entry could move the index.
    EXPECT_EQ(hierarchy.FindTop(u"A"_s, u"1"_s), top);
    QList<int> ends;
    hierarchy.GetEndIndexes(ends);
    ASSERT_EQ(ends.size(), 1);
    // Only the entry made by AddEnd counts as an end; the usage in row 10 and the top entry are
    // not listed.
    EXPECT_EQ(hierarchy.GetRow(ends[0]), u"20"_s);
}

} // namespace
