// The row order of record grids and the text they copy: price columns by
// value with numbers first, natural order elsewhere, the limit row last, a
// strict weak order for any mix of values; copied cells quoted where a tab
// or line break would split them.

#include "authoring/zub_grid_sort.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace
{

QStringList Sorted(const QStringList &values, bool numeric, bool descending = false)
{
    std::vector<std::pair<TGridSortKey, QString>> rows;
    for (const QString &value : values)
        rows.push_back({ TGridSortKey::Make(value, numeric, value == u"LIMIT"_s), value });
    const auto less = descending ? &GridSortLessDescending : &GridSortLess;
    std::stable_sort(rows.begin(), rows.end(),
        [less](const auto &a, const auto &b) { return less(a.first, b.first); });
    QStringList result;
    for (const auto &row : rows)
        result.append(row.second);
    return result;
}

TEST(GridSort, PriceColumn_NumbersByValueBeforeTexts)
{
    EXPECT_EQ(Sorted({ u"10,5"_s, u"10,25"_s }, true), QStringList({ u"10,25"_s, u"10,5"_s }));
    // the same texts in a text column go by their natural keys
    EXPECT_EQ(Sorted({ u"10,25"_s, u"10,5"_s }, false), QStringList({ u"10,5"_s, u"10,25"_s }));
    EXPECT_EQ(Sorted({ u"auf Anfrage"_s, u"LIMIT"_s, u"2.5"_s, u""_s, u"-1"_s }, true),
        QStringList({ u"-1"_s, u"2.5"_s, u""_s, u"auf Anfrage"_s, u"LIMIT"_s }));
    EXPECT_EQ(Sorted({ u"LIMIT"_s, u"b"_s, u"A10"_s, u"a9"_s }, false, true),
        QStringList({ u"b"_s, u"A10"_s, u"a9"_s, u"LIMIT"_s }))
        << "descending by natural keys, the limit row still last";
}

TEST(GridSort, RandomMixedColumn_IsAStrictWeakOrderAndFollowsTheRule)
{
    const QStringList pool { u"10,5"_s, u"10,25"_s, u"10.250"_s, u"-3"_s, u"nan"_s, u"inf"_s,
        u"1e3"_s, u""_s, u"abc"_s, u"ABC"_s, u"x2"_s, u"x10"_s, u"LIMIT"_s, u"0"_s, u" 7 "_s };
    std::mt19937 random(4711);
    for (int round = 0; round < 50; ++round) {
        std::vector<TGridSortKey> keys;
        for (int i = 0; i < 300; ++i) {
            const QString &value = pool[qsizetype(random() % pool.size())];
            keys.push_back(TGridSortKey::Make(value, true, value == u"LIMIT"_s));
        }
        // irreflexive, asymmetric and transitive on a sample of triples
        for (int i = 0; i < 200; ++i) {
            const auto &a = keys[random() % keys.size()];
            const auto &b = keys[random() % keys.size()];
            const auto &c = keys[random() % keys.size()];
            ASSERT_FALSE(GridSortLess(a, a));
            ASSERT_FALSE(GridSortLess(a, b) && GridSortLess(b, a));
            if (GridSortLess(a, b) && GridSortLess(b, c)) {
                ASSERT_TRUE(GridSortLess(a, c));
            }
            // incomparability is transitive too
            const bool ab = !GridSortLess(a, b) && !GridSortLess(b, a);
            const bool bc = !GridSortLess(b, c) && !GridSortLess(c, b);
            if (ab && bc) {
                ASSERT_FALSE(GridSortLess(a, c) || GridSortLess(c, a));
            }
        }
        std::sort(keys.begin(), keys.end(), &GridSortLess);
        // numbers first in ascending value, then texts, the limit rows last
        for (size_t i = 1; i < keys.size(); ++i) {
            const TGridSortKey &a = keys[i - 1];
            const TGridSortKey &b = keys[i];
            ASSERT_FALSE(a.LimitRow && !b.LimitRow);
            if (b.LimitRow)
                continue;
            ASSERT_FALSE(!a.IsNumber && b.IsNumber);
            if (a.IsNumber && b.IsNumber) {
                ASSERT_LE(a.Number, b.Number);
            }
            if (!a.IsNumber && !b.IsNumber) {
                ASSERT_LE(a.Natural.compare(b.Natural), 0);
            }
        }
    }
    EXPECT_FALSE(TGridSortKey::Make(u"nan"_s, true).IsNumber) << "no number without a value";
}

TEST(GridCopy, TabsAndLineBreaksAreQuoted)
{
    EXPECT_EQ(CopyLinesText({ { u"A"_s, u"B"_s }, { u"zwei\nZeilen"_s, u"a\tb"_s },
                  { u"\"zitiert\""_s, u"x \"y\""_s } }),
        u"A\tB\n\"zwei\nZeilen\"\t\"a\tb\"\n\"\"\"zitiert\"\"\"\tx \"y\"\n"_s);
}

} // namespace
