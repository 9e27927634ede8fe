/*
 * Checks maps keyed by strings, by integers and by pairs of integers; the tests fill a map and
 * read it back by key and by index. Setting a key that exists replaces its value, so counts and
 * positions stay as they were. Entries sit in key order unless a map is built unsorted, and then
 * in insertion order. What a failed lookup leaves in the output argument differs between the maps,
 * so callers can't treat them alike. Ownership in the object maps is checked through a counter of
 * live instances.
 */
#include "foundation/containers/zub_maps.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// Walks the map by index, so the result shows the map's own order and not just its content.
QStringList MapKeys(const TMapStrToStr &map)
{
    QStringList keys;
    for (qsizetype i = 0; i < map.Count(); ++i)
        keys.append(map.GetKey(i));
    return keys;
}

TEST(TMapStrToStr, Keys_OrdinalOrderAndExactMatch)
{
    TMapStrToStr map;
    // Five calls leave four entries, because the second b replaces the first. The order is by code
    // unit: B (0x42), a (0x61), b (0x62), ä (0xE4). Case is significant, so A is not found.
    map.SetValue(u"b"_s, u"1"_s);
    map.SetValue(u"B"_s, u"2"_s);
    map.SetValue(u"a"_s, u"3"_s);
    map.SetValue(u"ä"_s, u"4"_s);
    map.SetValue(u"b"_s, u"5"_s);
    EXPECT_EQ(MapKeys(map), (QStringList { u"B"_s, u"a"_s, u"b"_s, u"ä"_s }));
    EXPECT_EQ(map.GetValueDef(u"b"_s), u"5"_s);
    EXPECT_EQ(map.IndexOf(u"A"_s), -1);
    EXPECT_EQ(map.GetValueDef(u"A"_s, u"none"_s), u"none"_s);
    QString value = u"untouched"_s;
    // A miss leaves the output argument alone here, unlike TMapIntToInt and TMapIntToStr below,
    // which overwrite it.
    EXPECT_FALSE(map.TryGetValue(u"A"_s, value));
    EXPECT_EQ(value, u"untouched"_s);

    // With four entries, 4 and -1 are both out of range: GetKey answers with an empty string,
    // while GetPair raises.
    EXPECT_EQ(map.GetKey(4), QString());
    EXPECT_EQ(map.GetKey(-1), QString());
    QString key;
    EXPECT_THROW(map.GetPair(4, key, value), QKException);

    map.Remove(u"ä"_s);
    // Deleting beyond the end is ignored. Index 0 is B at this point, so a and b remain.
    map.Delete(7);
    map.Delete(0);
    EXPECT_EQ(MapKeys(map), (QStringList { u"a"_s, u"b"_s }));
}

TEST(TMapStrToStr, Value_KeptUpToNul)
{
    TMapStrToStr map;
    // The QString itself holds five characters; the map keeps those before the NUL.
    map.SetValue(u"k"_s, u"ab"_s + QChar(0) + u"cd"_s);
    EXPECT_EQ(map.GetValueDef(u"k"_s), u"ab"_s);
}

TEST(TMapStrToStr, Unsorted_KeepsInsertionOrder)
{
    TMapStrToStr map(false);
    for (const QString &key : { u"z"_s, u"a"_s, u"m"_s })
        map.SetValue(key, key.toUpper());
    // Replacing a value must not move its key: a stays at index 1, between z and m.
    map.SetValue(u"a"_s, u"again"_s);
    EXPECT_EQ(MapKeys(map), (QStringList { u"z"_s, u"a"_s, u"m"_s }));
    EXPECT_EQ(map.IndexOf(u"m"_s), 2);

    TMapStrToStr copy;
    copy.SetValue(u"old"_s, u"x"_s);
    // Assign drops the old entry and also takes over the unsorted mode. If copy stayed sorted, the
    // keys would come out as a, m, z.
    copy.Assign(&map);
    EXPECT_FALSE(copy.Sorted());
    EXPECT_EQ(MapKeys(copy), MapKeys(map));
    EXPECT_EQ(copy.GetValueDef(u"a"_s), u"again"_s);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(TMapStrToStr, ToTextFromText_RoundTripWithTab)
{
    TMapStrToStr map;
    map.SetValue(u"x"_s, u"1"_s);
    // The tab in this key is also the separator, so ToText writes it as an underscore. Left as it
    // is, it would split the key in two and shift each key and value after it.
    map.SetValue(u"y\tz"_s, u"2"_s);
    map.SetValue(u"empty"_s, QString());
    const QString text = map.ToText(u"\t"_s);
    // Each key and each value is followed by a separator, so the empty value shows as two tabs in
    // a row.
    EXPECT_EQ(text, u"empty\t\tx\t1\ty_z\t2\t"_s);

    TMapStrToStr back;
    back.SetValue(u"stale"_s, u"0"_s);
    back.FromText(u"\t"_s, text);
    EXPECT_EQ(MapKeys(back), (QStringList { u"empty"_s, u"x"_s, u"y_z"_s }));
    EXPECT_EQ(back.GetValueDef(u"y_z"_s), u"2"_s);
    EXPECT_EQ(back.ToText(u"\t"_s), text);

    // The last key has no value after it and is dropped; the complete pair before it is kept.
    back.FromText(u"\t"_s, u"a\t1\todd"_s);
    EXPECT_EQ(MapKeys(back), QStringList { u"a"_s });
}

TEST(TMapStrToStr, MapToNullBasedString_KeysAndValuesAlternately)
{
    TMapStrToStr map;
    map.SetValue(u"k2"_s, u"v2"_s);
    map.SetValue(u"k1"_s, QString());
    // The null value of k1 must still take up an item of its own. If it were skipped, k2 would be
    // read as the value of k1.
    const TNullBasedString buffer = MapToNullBasedString(&map);
    QStringList items;
    NullBasedStringToList(buffer.get(), items);
    EXPECT_EQ(items, (QStringList { u"k1"_s, QString(), u"k2"_s, u"v2"_s }));
    EXPECT_EQ(MapToNullBasedString(nullptr), nullptr);
}

TEST(TMapStrToInt, SetFindRemove)
{
    TMapStrToInt map;
    map.SetValue(u"b"_s, 2);
    map.SetValue(u"a"_s, 1);
    map.SetValue(u"b"_s, -7);
    qint32 value = 0;
    EXPECT_TRUE(map.TryGetValue(u"b"_s, value));
    EXPECT_EQ(value, -7);
    EXPECT_FALSE(map.TryGetValue(u"B"_s, value));
    QString key;
    map.GetPair(0, key, value);
    EXPECT_EQ(key, u"a"_s);
    map.Remove(u"a"_s);
    map.Remove(u"missing"_s);
    EXPECT_EQ(map.Count(), 1);
}

// Counts the live instances, to see what an owning map frees.
struct TTracked {
    // Keeps a reference to the counter, so the counter has to outlive each instance.
    explicit TTracked(int &live)
        : Live(live)
    {
        ++Live;
    }
    ~TTracked() { --Live; }
    int &Live;
};

TEST(TMapStrToObject, Owning_FreesReplacedRemovedAndClearedObjects)
{
    int live = 0;
    {
        TMapStrToObject<TTracked> map(true);
        auto *first = new TTracked(live);
        map.SetObject(u"a"_s, first);
        // The map must notice that it already holds this pointer. Freeing the old object first
        // would leave the entry pointing at deleted memory.
        EXPECT_EQ(map.SetObject(u"a"_s, first), 0);
        EXPECT_EQ(live, 1) << "setting the same object again keeps it";
        // A different object under the same key frees the old one, so first must not be used from
        // here on.
        map.SetObject(u"a"_s, std::make_unique<TTracked>(live));
        EXPECT_EQ(live, 1);
        map.SetObject(u"b"_s, std::make_unique<TTracked>(live));
        map.SetObject(u"c"_s, std::make_unique<TTracked>(live));
        map.Remove(u"c"_s);
        EXPECT_EQ(map.Count(), 2);
        EXPECT_EQ(map.GetObject(u"c"_s), nullptr);
        map.Delete(5);
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);

    TTracked kept(live);
    {
        // Neither owning nor sorted: z stays ahead of a. Both entries point to the same local
        // object, which an owning map would delete twice.
        TMapStrToObject<TTracked> borrowed(false, false);
        borrowed.SetObject(u"z"_s, &kept);
        borrowed.SetObject(u"a"_s, &kept);
        QString key;
        TTracked *object = nullptr;
        borrowed.GetPair(0, key, object);
        EXPECT_EQ(key, u"z"_s);
        EXPECT_EQ(object, &kept);
    }
    EXPECT_EQ(live, 1);
}

TEST(TMapStrToStrings, CopiesLists)
{
    TMapStrToStrings map;
    QStringList list { u"x"_s };
    // A miss returns false and empties the list, which held x before.
    EXPECT_FALSE(map.GetStrings(u"k"_s, list));
    EXPECT_TRUE(list.isEmpty());
    map.SetStrings(u"k"_s, { u"a"_s, u"b"_s });
    map.SetStrings(u"k"_s, { u"c"_s });
    EXPECT_TRUE(map.GetStrings(u"k"_s, list));
    EXPECT_EQ(list, QStringList { u"c"_s });
}

TEST(TMapIntToObject, SignedKeyOrderAndBinarySearch)
{
    // Declared before the map so that it is destroyed after it: the map's destructor deletes
    // objects that still decrement this counter.
    int live = 0;
    TMapIntToObject<TTracked> map(true);
    for (qint32 key : { 5, -3, 2000000000 })
        map.SetValue(key, std::make_unique<TTracked>(live));
    // Keys compare as signed numbers. Taken as unsigned, -3 would be 4294967293 and come last.
    EXPECT_EQ(map.GetKey(0), -3);
    EXPECT_EQ(map.GetKey(1), 5);
    EXPECT_EQ(map.GetKey(2), 2000000000);
    for (qint32 key : { 5, -3, 2000000000 }) {
        TTracked *object = nullptr;
        EXPECT_TRUE(map.TryGetValue(key, object));
        EXPECT_NE(object, nullptr);
    }
    qsizetype index = -1;
    // On a miss, Find gives the place where the key would be inserted: 0 belongs between -3 and 5,
    // so 1; 2000000001 belongs after all three keys, so 3.
    EXPECT_FALSE(map.Find(0, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(map.Find(2000000001, index));
    EXPECT_EQ(index, 3);
    map.SetValue(5, std::make_unique<TTracked>(live));
    EXPECT_EQ(live, 3);
    EXPECT_THROW(map.GetObject(3), QKException);
}

TEST(TMapIntToInt, MissingKeysGiveMinusOneOrEmpty)
{
    TMapIntToInt ints;
    ints.SetValue(7, 70);
    qint32 value = 0;
    // The miss overwrites the 0 with -1. As -1 is also a possible value, the return value is what
    // tells a miss from a hit.
    EXPECT_FALSE(ints.TryGetValue(8, value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(ints.TryGetValue(7, value));
    EXPECT_EQ(value, 70);

    TMapIntToStr texts;
    texts.SetValue(2, u"two"_s);
    texts.SetValue(2, u"zwei"_s);
    QString text = u"x"_s;
    EXPECT_FALSE(texts.TryGetValue(1, text));
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(texts.TryGetValue(2, text));
    EXPECT_EQ(text, u"zwei"_s);
}

TEST(TMapInt2ToInt, Iteration_VisitsEveryPairInOrder)
{
    TMapInt2ToInt map;
    qsizetype outer = 0;
    qsizetype inner = 0;
    EXPECT_FALSE(map.First(outer, inner));
    EXPECT_EQ(outer, -1);
    EXPECT_EQ(inner, -1);

    map.SetValue(3, 1, 31);
    map.SetValue(-1, 9, -19);
    map.SetValue(3, -5, 35);
    map.SetValue(-1, 2, -12);
    // Replaces 31 under the pair 3, 1, so five calls leave four pairs: two under -1 and two under
    // 3.
    map.SetValue(3, 1, 311);
    EXPECT_EQ(map.TotalCount(), 4);

    QList<std::tuple<qint32, qint32, qint32>> visited;
    // The same variables serve as the current position and as the result, so Next must have
    // finished with the old position before it writes the new one.
    for (bool more = map.First(outer, inner); more; more = map.Next(outer, inner, outer, inner)) {
        qint32 first = 0;
        qint32 second = 0;
        qint32 value = 0;
        map.GetAt(outer, inner, first, second, value);
        visited.append({ first, second, value });
    }
    const QList<std::tuple<qint32, qint32, qint32>> expected { { -1, 2, -12 }, { -1, 9, -19 },
        { 3, -5, 35 }, { 3, 1, 311 } };
    EXPECT_EQ(visited, expected);

    qint32 value = 0;
    EXPECT_TRUE(map.TryGetValue(3, -5, value));
    EXPECT_EQ(value, 35);
    EXPECT_FALSE(map.TryGetValue(3, 2, value));
    EXPECT_FALSE(map.TryGetValue(4, 1, value));
    // Find gives a position on both levels: -1 is the first outer key, and 9 comes second after 2
    // within it.
    EXPECT_TRUE(map.Find(-1, 9, outer, inner));
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(map.IndexOf(3), 1);
    // 2 is neither an outer key nor a valid outer index here, as the outer keys are -1 and 3.
    EXPECT_EQ(map.Inner(2), nullptr);
}

} // namespace
