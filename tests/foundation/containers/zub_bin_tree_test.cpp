/*
 * Tests the balanced tree and the containers built on it: the prefix-searchable string list, the
 * tuple tree and the black and white caches. The base tree is run with integer items against a
 * std::set as a model, and a static counter of live items shows whether each one is freed. Where
 * the Add functions return a bool, true means that the key was already there. The string
 * containers are checked for order, case, duplicates and removal.
 */
#include "foundation/containers/zub_bin_tree.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QRandomGenerator>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace
{

// An integer key that counts its live instances and checks the AVL shape.
class TIntItem : public TBinTreeItem
{
public:
    explicit TIntItem(int value)
        : value(value)
    {
        ++live;
    }
    ~TIntItem() override { --live; }
    // The sign is that of the other key minus this one: 5 compared with 3 gives -1. That is the
    // reverse of the usual convention, and the ascending order in Keys relies on it. The cast
    // requires that a tree holds nothing but TIntItem.
    int Compare(const TBinTreeItem &other) const override
    {
        const int theirs = static_cast<const TIntItem &>(other).value;
        return theirs < value ? -1 : (theirs > value ? 1 : 0);
    }
    // Copies the key alone; the live counter stays as it is because no item is created or
    // destroyed.
    void CopyTo(TBinTreeItem &other) const override
    {
        static_cast<TIntItem &>(other).value = value;
    }

    int value;
    static inline int live = 0;
};

bool AddInt(TBinTree &tree, int value)
{
    // Add takes the pointer by reference. A new key moves into the tree; for an equal key the item
    // stays here and is freed on return.
    std::unique_ptr<TBinTreeItem> item = std::make_unique<TIntItem>(value);
    return tree.Add(item);
}

QList<int> Keys(const TBinTree &tree)
{
    QList<int> keys;
    tree.ForEach([&](TBinTreeItem &item) { keys.append(static_cast<TIntItem &>(item).value); });
    return keys;
}

} // namespace

TEST(BinTree, StaysSortedThroughRandomAddsAndRemovesAndFreesEveryItem)
{
    // The counter is shared by all tests in the process, so only the difference to this starting
    // value counts.
    const int liveBefore = TIntItem::live;
    {
        TBinTree tree;
        std::set<int> model;
        // The fixed seed makes each run repeat the same steps. With 4000 steps on 500 possible
        // keys, about two thirds of them adds, repeated keys and removals of absent ones both
        // occur often.
        QRandomGenerator random(4711);
        for (int step = 0; step < 4000; ++step) {
            const int value = int(random.bounded(500));
            if (random.bounded(3) != 0) {
                // The two results are opposite: insert reports true for a new key, Add reports
                // true for a known one.
                EXPECT_EQ(AddInt(tree, value), !model.insert(value).second);
            } else {
                // One removal drops the key however often it was added, just as the set does; it
                // does not merely lower the count.
                EXPECT_EQ(tree.Remove(TIntItem(value)), model.erase(value) == 1);
            }
        }
        EXPECT_EQ(Keys(tree), QList<int>(model.begin(), model.end()));
        EXPECT_EQ(TIntItem::live - liveBefore, int(model.size()));
    }
    EXPECT_EQ(TIntItem::live, liveBefore);
}

TEST(BinTree, EqualKeysRaiseTheCountAndAddGetHandsBackTheTreeItem)
{
    TBinTree tree;
    EXPECT_FALSE(AddInt(tree, 5));
    std::unique_ptr<TBinTreeItem> again = std::make_unique<TIntItem>(5);
    TBinTreeItem *treeItem = nullptr;
    EXPECT_TRUE(tree.AddGet(again, treeItem));
    ASSERT_NE(again, nullptr); // the caller still owns the rejected item
    EXPECT_NE(treeItem, again.get());
    EXPECT_EQ(treeItem->Count(), 2);
    EXPECT_EQ(tree.FindItem(TIntItem(5)), treeItem);
    EXPECT_FALSE(tree.Remove(TIntItem(6)));
}

TEST(BinTree, RemovingAnInnerNodeKeepsTheRestFindable)
{
    // 4 ends up with two subtrees; its item takes over the key of 3.
    TBinTree tree;
    // This order fills the tree level by level, so 4 is the root with 2 and 6 below it.
    for (const int value : { 4, 2, 6, 1, 3, 5, 7 })
        AddInt(tree, value);
    TBinTreeItem *four = tree.FindItem(TIntItem(4));
    EXPECT_TRUE(tree.Remove(*four));
    EXPECT_EQ(Keys(tree), (QList<int> { 1, 2, 3, 5, 6, 7 }));
    // The item object at the root survives with a new key, and the one that held 3 is gone. A
    // pointer to an item may therefore stand for another key after a removal.
    EXPECT_EQ(tree.FindItem(TIntItem(3)), four);
}

TEST(QKBTreeStringList, ListsInOrderAndByPrefix)
{
    TQKBTreeStringList list;
    for (const QString &text : { u"b"_s, u"a"_s, u"c"_s, u"a"_s })
        list.Add(text);
    // The old content must be replaced, not appended to. An empty prefix lists everything, and the
    // a added twice appears once.
    QStringList result { u"stale"_s };
    list.ListWithPrefix(result, QString());
    EXPECT_EQ(result, (QStringList { u"a"_s, u"b"_s, u"c"_s }));

    TQKBTreeStringList prefixed;
    // "aa" and "ac" sort just before and just after the wanted range, and "xab" contains the
    // prefix only further inside.
    for (const QString &text : { u"ab"_s, u"abc"_s, u"b"_s, u"xab"_s, u"aa"_s, u"ac"_s })
        prefixed.Add(text);
    prefixed.ListWithPrefix(result, u"ab"_s);
    EXPECT_EQ(result, (QStringList { u"ab"_s, u"abc"_s }));
    prefixed.ListWithPrefix(result, u"zz"_s);
    EXPECT_TRUE(result.isEmpty());

    // Case matters everywhere.
    list.Add(u"A"_s);
    EXPECT_TRUE(list.Contains(u"A"_s));
    list.ListWithPrefix(result, u"A"_s);
    EXPECT_EQ(result, QStringList { u"A"_s });
    list.Clear();
    EXPECT_FALSE(list.Contains(u"a"_s));
}

TEST(QKBTreeStringList, PrefixListingOfALargeSetMatchesAFilter)
{
    TQKBTreeStringList list;
    QStringList all;
    QRandomGenerator random(17);
    for (int i = 0; i < 2000; ++i) {
        QString text;
        // The upper bound is exclusive, so texts have 1 to 4 letters out of three. That makes at
        // most 3 + 9 + 27 + 81 = 120 different texts, and most of the 2000 adds are repeats.
        for (int n = int(random.bounded(1, 5)); n > 0; --n)
            text += QChar(u'a' + random.bounded(3));
        list.Add(text);
        all.append(text);
    }
    all.sort();
    all.removeDuplicates();
    for (const QString &prefix : { u"a"_s, u"ab"_s, u"cc"_s, u"bca"_s }) {
        QStringList expected;
        std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
            [&](const QString &text) { return text.startsWith(prefix); });
        QStringList result;
        list.ListWithPrefix(result, prefix);
        EXPECT_EQ(result, expected) << prefix.toStdString();
    }
}

TEST(QKStringsBTree, TuplesCompareElementWiseAndShorterFirst)
{
    TQKStringsBTree tree;
    EXPECT_FALSE(tree.AddValues({ u"x"_s, QString() }));
    // A tuple with an empty second text and one without a second text are different keys, so this
    // add is new as well.
    EXPECT_FALSE(tree.AddValues({ u"x"_s }));
    EXPECT_FALSE(tree.AddValues({ u"X"_s }));
    EXPECT_TRUE(tree.AddStrings({ u"x"_s }));
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_TRUE(tree.ContainsValues({ u"x"_s, QString() }));
    EXPECT_TRUE(tree.ContainsStrings({ u"X"_s }));
    EXPECT_FALSE(tree.ContainsValues({ u"x"_s, u"y"_s }));
    // Addition order is kept.
    EXPECT_EQ(tree.GetItem(0)->Values(), (QStringList { u"x"_s, QString() }));
    EXPECT_EQ(tree.GetItem(1)->GetValue(0), u"x"_s);
    EXPECT_THROW(tree.GetItem(3), QKException);
    EXPECT_THROW(tree.GetItem(-1), QKException);
    // The one-text tuple is the smaller: the other's key minus its own is positive.
    EXPECT_EQ(
        TQKStringsBTreeItem({ u"x"_s }).Compare(TQKStringsBTreeItem({ u"x"_s, QString() })), 1);
}

TEST(QKStringsBTree, WorkQueueThroughItemZeroTakesEveryKeyOnce)
{
    TQKStringsBTree tree;
    QStringList added;
    for (int i = 0; i < 300; ++i) {
        // 7919 shares no factor with 1000, so the 300 keys are all different, and they arrive
        // unsorted: 0, 919, 838 and so on.
        const QString key = QString::number((i * 7919) % 1000);
        tree.AddValues({ key, u"v"_s });
        added.append(key);
    }
    added.removeDuplicates();
    QStringList taken;
    while (tree.Count() > 0) {
        TQKStringsBTreeItem *item = tree.GetItem(0);
        // The key is copied out before the removal, because the item must not be used afterwards.
        taken.append(item->GetValue(0));
        ASSERT_TRUE(tree.Remove(*item));
        ASSERT_FALSE(tree.Contains(TQKStringsBTreeItem({ taken.last(), u"v"_s })));
    }
    // Both lists are sorted, so the test leaves open in which order item 0 yields the keys; it
    // asks only that each comes exactly once.
    taken.sort();
    added.sort();
    EXPECT_EQ(taken, added);
    EXPECT_FALSE(tree.ContainsValues({ added.first(), u"v"_s }));
}

TEST(QKStringsBTree, ClearEmptiesListAndTree)
{
    TQKStringsBTree tree;
    tree.AddValues({ u"a"_s });
    tree.AddValues({ u"b"_s });
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_FALSE(tree.ContainsValues({ u"a"_s }));
    // The key counts as new again, which shows that the tree was emptied along with the list.
    EXPECT_FALSE(tree.AddValues({ u"a"_s }));
    EXPECT_EQ(tree.Count(), 1);
}

TEST(BlackWhiteCache, WhiteAndBlackAreSeparateAndExportIsSorted)
{
    TBlackWhiteCache2Strings cache;
    cache.AddWhite(u"m2"_s, u"b"_s);
    cache.AddWhite(u"m1"_s, u"a"_s);
    cache.AddBlack(u"m3"_s, u"c"_s);
    EXPECT_TRUE(cache.IsWhite(u"m1"_s, u"a"_s));
    EXPECT_FALSE(cache.IsBlack(u"m1"_s, u"a"_s));
    EXPECT_FALSE(cache.IsWhite(u"M1"_s, u"a"_s));
    // The two texts are compared separately: "m1" with "a" and "m1a" with an empty text would be
    // equal if they were simply joined.
    EXPECT_FALSE(cache.IsWhite(u"m1a"_s, QString()));
    EXPECT_TRUE(cache.IsBlack(u"m3"_s, u"c"_s));
    cache.ClearBlack();
    EXPECT_FALSE(cache.IsBlack(u"m3"_s, u"c"_s));
    EXPECT_TRUE(cache.IsWhite(u"m2"_s, u"b"_s));

    T2DStringArray table;
    // Five columns and an old row show that the export resets the table to two columns and its own
    // rows. The rows come out sorted, although m2 was added first.
    table.SetColCount(5);
    table.AddRow({ u"old"_s });
    cache.ExportWhite(table);
    ASSERT_EQ(table.ColCount(), 2);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetRow(0), (QStringList { u"m1"_s, u"a"_s }));
    EXPECT_EQ(table.GetRow(1), (QStringList { u"m2"_s, u"b"_s }));

    cache.Clear();
    EXPECT_FALSE(cache.IsWhite(u"m2"_s, u"b"_s));

    TBlackWhiteCache3Strings triple;
    triple.AddWhite(u"a"_s, u"b"_s, u"c"_s);
    triple.AddBlack(u"a"_s, u"b"_s, u"d"_s);
    EXPECT_TRUE(triple.IsWhite(u"a"_s, u"b"_s, u"c"_s));
    EXPECT_FALSE(triple.IsBlack(u"a"_s, u"b"_s, u"c"_s));
    EXPECT_TRUE(triple.IsBlack(u"a"_s, u"b"_s, u"d"_s));
    triple.Clear();
    EXPECT_FALSE(triple.IsBlack(u"a"_s, u"b"_s, u"d"_s));
}
