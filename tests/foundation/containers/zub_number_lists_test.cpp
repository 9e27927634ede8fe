/*
 * Checks the lists of integers and of long doubles, and the lists that own their elements.
 * Contents are built by adding, inserting or parsing and compared after sorting and moving. An
 * insert position may equal the count, which appends, while reading at the count raises. Searches
 * don't report a miss in one way: IndexOf gives -1, but Find gives the count.
 */
#include "foundation/containers/zub_number_lists.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

TEST(TIntList, ParseAndJoin)
{
    TIntList list;
    list.Add(99);
    // Parse replaces what the list held, so 99 is gone, and skips the empty fields between and
    // after the separators.
    list.Parse(u";"_s, u"1;2;;3;"_s);
    EXPECT_EQ(list.Values(), (QList<qint32> { 1, 2, 3 }));
    EXPECT_EQ(list.Join(u";"_s), u"1;2;3"_s);
    EXPECT_EQ(TIntList().Join(u";"_s), QString());

    list.Parse(u", "_s, u"-5, 10"_s);
    EXPECT_EQ(list.Values(), (QList<qint32> { -5, 10 }));

    try {
        list.Parse(u";"_s, u"1;x2"_s);
        FAIL() << "no error";
    } catch (const QKException &e) {
        // The message must name the field that could not be read.
        EXPECT_TRUE(e.WideMessage().contains(u"x2"_s)) << e.what();
    }
}

TEST(TIntList, SortEqualsAndPositions)
{
    TIntList list;
    QList<qint32> values;
    // The fixed seed gives the same values in each run. 300 values out of the 100 from -50 to 49
    // are bound to include duplicates.
    QRandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        const qint32 value = qint32(random.bounded(-50, 50));
        list.Add(value);
        values.append(value);
    }
    list.Sort();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(list.Values(), values);

    TIntList other;
    other.AddList(list);
    EXPECT_TRUE(other.Equals(list));
    other.Put(0, 1000);
    EXPECT_FALSE(other.Equals(list));
    other.Insert(other.Count(), 5);
    EXPECT_EQ(other.Get(other.Count() - 1), 5);
    EXPECT_EQ(other.IndexOf(1000), 0);
    EXPECT_EQ(other.IndexOf(12345), -1);
    EXPECT_THROW(other.Get(other.Count()), QKException);
    EXPECT_THROW(other.Put(-1, 0), QKException);
}

TEST(TFloatList, ValuesBoundsAndOrder)
{
    TFloatList list;
    EXPECT_EQ(list.Max, TFloatList::DefaultMax);
    const long double huge = std::numeric_limits<long double>::max();
    EXPECT_EQ(list.Add(huge), 0);
    EXPECT_EQ(list.Get(0), huge) << "values beyond Max are stored";
    // Extended precision survives.
    const long double fine = 1.0L + std::numeric_limits<long double>::epsilon();
    list.Add(fine);
    // Where long double is wider than double, passing the value through a double would round it to
    // 1.
    EXPECT_EQ(list.Get(1), fine);

    list.Insert(0, -2.5L);
    list.Insert(list.Count(), 0.0L);
    qsizetype index = -1;
    // The list is not sorted yet: it holds -2.5, huge, fine, 0, so 0 is at index 3.
    EXPECT_TRUE(list.Find(0.0L, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(list.Find(42.0L, index));
    EXPECT_EQ(index, list.Count());
    EXPECT_EQ(list.IndexOf(42.0L), -1);

    list.Sort();
    EXPECT_EQ(list.Get(0), -2.5L);
    EXPECT_EQ(list.Get(1), 0.0L);
    EXPECT_EQ(list.Get(3), huge);

    // The order goes from -2.5, 0, fine, huge to huge, -2.5, 0, fine. The exchange puts -2.5 back
    // in front, and deleting index 1 removes huge.
    list.Move(3, 0);
    EXPECT_EQ(list.Get(0), huge);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Get(1), huge);
    list.Delete(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.Get(3), QKException);
    EXPECT_THROW(list.Insert(5, 1.0L), QKException);

    TFloatList copy;
    copy.Add(9.0L);
    list.Min = -1.0L;
    // Assign copies the bound Min along with the values and drops the 9.
    copy.Assign(&list);
    EXPECT_EQ(copy.Min, -1.0L);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.AddFloats(list), 3);
    EXPECT_EQ(copy.Count(), 6);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(OwningLists, ItemsAndPairs)
{
    TIntListArray lists;
    auto first = std::make_unique<TIntList>();
    first->Add(4);
    // The list takes over the object and first is null afterwards, so the element is reached
    // through Items.
    EXPECT_EQ(lists.Add(std::move(first)), 0);
    EXPECT_EQ(lists.Items(0)->Get(0), 4);
    EXPECT_THROW(lists.Items(1), QKException);

    TListOfStrings strings;
    strings.Add(std::make_unique<QByteArrayList>(QByteArrayList { "a" }));
    EXPECT_EQ(*strings.Items(0), QByteArrayList { "a" });

    EXPECT_TRUE(SameIntPair({ 1, 2 }, { 1, 2 }));
    // The order within a pair counts.
    EXPECT_FALSE(SameIntPair({ 1, 2 }, { 2, 1 }));
}

} // namespace
