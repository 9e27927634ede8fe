/*
 * Checks a sort that sees its data just through Count, Compare and Exchange, the text comparisons
 * that come with it, and a variant that sorts a QList directly with a callback. The sort is not
 * stable: equal items can change places, but in a way fixed by the sequence of comparisons and
 * exchanges. The list variant has to reproduce that order exactly, so several tests run both sorts
 * on the same input and compare item by item. Random input uses fixed seeds, so a failure can be
 * repeated.
 */
#include "foundation/containers/zub_sort.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_wide_strings.h"

#include "support/zub_test_support.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Two texts, the sort type to compare them with and the expected sign.
struct CompareCase {
    const char *name;
    quint8 type;
    QString first;
    QString second;
    int expected;
};

void PrintTo(const CompareCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompareTextsTable : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(CompareTextsTable, OrdersTwoTexts)
{
    const CompareCase &c = GetParam();
    // Numbers are read with the user's decimal separator.
    auto local = [&c](QString text) {
        // On a system with a decimal comma 2.5 becomes 2,5. The text types keep the point, as it
        // is an ordinary character there.
        return c.type == SortNumeric ? text.replace(u'.', QLocale::system().decimalPoint()) : text;
    };
    TSortObject sorter;
    EXPECT_EQ(sorter.CompareTexts(local(c.first), local(c.second), c.type), c.expected);
    // Swapping the texts must flip the sign exactly. A comparison that breaks this would give the
    // sort contradictory answers.
    EXPECT_EQ(sorter.CompareTexts(local(c.second), local(c.first), c.type), -c.expected);
}

// Type 0 compares upper-cased: _ (0x5F) comes after A (0x41), but would come before a lower-case a
// (0x61). Type 1 falls back to text when one side is not a number, so abc comes after 10. In the
// natural types a hyphen after a letter is no sign: a-10 comes after a-5, while x -10 comes before
// x -5.
INSTANTIATE_TEST_SUITE_P(Orders, CompareTextsTable,
    ::testing::Values(CompareCase { "TextDigitsAsCharacters", 0, u"10"_s, u"9"_s, -1 },
        CompareCase { "TextIgnoresCase", 0, u"abc"_s, u"ABC"_s, 0 },
        CompareCase { "TextUpperCasedNotFolded", 0, u"_"_s, u"a"_s, 1 },
        CompareCase { "UnknownTypeIsText", 200, u"b"_s, u"A"_s, 1 },
        CompareCase { "NumericValues", 1, u"9"_s, u"10"_s, -1 },
        CompareCase { "NumericFractions", 1, u"2.5"_s, u"10"_s, -1 },
        CompareCase { "NumericNegative", 1, u"-3"_s, u"2"_s, -1 },
        CompareCase { "NumericEmptyIsZero", 1, QString(), u"0"_s, 0 },
        CompareCase { "NumericEqualValues", 1, u"1.0"_s, u"1"_s, 0 },
        CompareCase { "NumericFallsBackToText", 1, u"abc"_s, u"10"_s, 1 },
        CompareCase { "NaturalDigitRuns", 2, u"file2"_s, u"file10"_s, -1 },
        CompareCase { "NaturalIgnoresCase", 3, u"File2"_s, u"file10"_s, -1 },
        CompareCase { "NaturalNegativeNumbers", 4, u"x -10"_s, u"x -5"_s, -1 },
        CompareCase { "NaturalNegativeBeforePositive", 5, u"x -5"_s, u"x 3"_s, -1 },
        CompareCase { "NaturalHyphenInsideWord", 2, u"a-10"_s, u"a-5"_s, 1 },
        CompareCase { "CaseSensitiveOrdinal", 6, u"a"_s, u"B"_s, 1 },
        CompareCase { "CaseSensitiveEqual", 6, u"a"_s, u"a"_s, 0 }),
    [](const ::testing::TestParamInfo<CompareCase> &info) { return std::string(info.param.name); });

TEST(MakeNaturalSortKey, PadsDigitRuns)
{
    // Digit runs are padded to eight places so that comparing characters compares numbers. A
    // negative number is stored as 100000000 minus its value: -5 gives 99999995 and -10 gives
    // 99999990, which sorts first as it should. Zero stays zero, because the subtraction would
    // need nine digits. Runs longer than eight digits are left as they are. A hyphen after a
    // letter or a digit is not a sign.
    const struct {
        QString text;
        QString key;
    } cases[] = {
        { u"A10b2"_s, u"A00000010b00000002"_s },
        { u"-5"_s, u"-99999995"_s },
        { u"a;-5"_s, u"a;-99999995"_s },
        { u"a-5"_s, u"a-00000005"_s },
        { u"1-5"_s, u"00000001-00000005"_s },
        { u"-0"_s, u"-00000000"_s },
        { u"123456789x"_s, u"123456789x"_s },
        { QString(), QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeNaturalSortKey(c.text), c.key) << c.text.toStdString();
    // 00000009 is below 00000010, and the different case of the first letter doesn't matter.
    EXPECT_LT(CompareNaturalTexts(u"item 9"_s, u"Item 10"_s), 0);
}

// Sorts a list of (key, tag) pairs by key, counting the calls.
class TCountingSort : public TSortObject
{
public:
    explicit TCountingSort(QList<std::pair<int, char>> items)
        : Items(std::move(items))
    {
    }
    // The sort knows positions but no items, so this override is what moves the data.
    void Exchange(int first, int second) override
    {
        ++Exchanges;
        Items.swapItemsAt(first, second);
    }
    int Compare(int first, int second) override
    {
        ++Comparisons;
        // The keys used here are small and not negative, so the difference can't overflow.
        return Items.at(first).first - Items.at(second).first;
    }
    int Count() override { return int(Items.size()); }

    QList<std::pair<int, char>> Items;
    int Exchanges = 0;
    int Comparisons = 0;
};

TEST(TSortObject, SortedInput_NoExchangeAndOnePassOfComparisons)
{
    TCountingSort sorter({ { 1, 'a' }, { 2, 'b' }, { 2, 'c' }, { 5, 'd' } });
    sorter.Sort();
    EXPECT_EQ(sorter.Exchanges, 0);
    // Four items have three neighbouring pairs. Checking them is enough to see that nothing needs
    // sorting, and the equal pair b, c counts as in order.
    EXPECT_EQ(sorter.Comparisons, 3);
}

TEST(TSortObject, HeapSort_SortsAndFixesTheOrderOfEqualItems)
{
    TCountingSort three({ { 1, 'a' }, { 1, 'b' }, { 0, 'c' } });
    three.Sort();
    // The equal items a and b end up reversed. Heap sort exchanges the root 1a with the last item
    // 0c, which puts a at the end, and b then takes the place before it.
    const QList<std::pair<int, char>> expected { { 0, 'c' }, { 1, 'b' }, { 1, 'a' } };
    EXPECT_EQ(three.Items, expected);

    QList<std::pair<int, char>> items;
    QRandomGenerator random(42);
    for (int i = 0; i < 500; ++i)
        items.append({ int(random.bounded(50)), char('a' + i % 26) });
    TCountingSort many(items);
    many.Sort();
    QList<int> keys;
    for (const auto &item : many.Items)
        keys.append(item.first);
    EXPECT_TRUE(std::is_sorted(keys.cbegin(), keys.cend()));
    // Sorting both lists by key and tag removes the order of equal items from the comparison. What
    // is left to check is that no item was lost or doubled.
    std::sort(items.begin(), items.end());
    QList<std::pair<int, char>> sortedResult = many.Items;
    std::sort(sortedResult.begin(), sortedResult.end());
    EXPECT_EQ(sortedResult, items);
}

TEST(TSortObject, BaseCount_Raises)
{
    TSortObject base;
    try {
        // Sort has to ask for the count first, and the base class raises there instead of
        // returning a number.
        base.Sort();
        FAIL() << "no error";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Virtuelle Function wurde aufgerufen"_s);
    }
}

// The list sort moves the items itself and finds an item's place in the heap
// from below; equal items must still end up in the order of the base sort's
// comparisons and exchanges, for every size and with few or many equal keys.
TEST(TListSortObject, EqualItemsEndInTheOrderOfTheBaseSort)
{
    QRandomGenerator random(7);
    auto check = [](const QList<std::pair<int, char>> &items, const char *what) {
        // The base sort works on a copy of its own, so both sorts start from the same input.
        TCountingSort base(items);
        base.Sort();
        QList<std::pair<int, char>> list = items;
        // The sorter works on list itself, so the result is read from there after Sort.
        TListSortObject<std::pair<int, char>> sorter(
            list, [](const auto &a, const auto &b) { return a.first - b.first; });
        sorter.Sort();
        EXPECT_EQ(list, base.Items) << items.size() << " items, " << what;
    };
    QList<int> sizes;
    for (int size = 0; size <= 70; ++size)
        sizes.append(size);
    // All small sizes cover each shape of a small heap. The larger ones lie around powers of two,
    // where a heap gets a new level: 127 items fill seven levels, and the 128th starts the eighth.
    sizes << 127 << 128 << 129 << 255 << 256 << 1000 << 4097;
    for (const int size : sizes) {
        // The key counts run from all items equal to mostly different ones.
        for (const int keys : { 1, 2, 3, size / 4 + 2, 2 * size + 1 }) {
            QList<std::pair<int, char>> randomItems, rising, falling, hill;
            for (int i = 0; i < size; ++i) {
                const char tag = char('a' + i % 26);
                randomItems.append({ int(random.bounded(keys)), tag });
                // Scales the position to the key range. With 4 items and 2 keys, rising is 0, 0,
                // 1, 1, falling is 2, 1, 1, 0 and hill is 0, 0, 1, 0. Rising input is already
                // sorted, so the list sort must leave it untouched as the base sort does.
                rising.append({ i * keys / std::max(size, 1), tag });
                falling.append({ (size - i) * keys / std::max(size, 1), tag });
                hill.append({ std::min(i, size - i) * keys / std::max(size, 1), tag });
            }
            check(randomItems, "random");
            check(rising, "rising");
            check(falling, "falling");
            check(hill, "hill");
        }
    }
}

// Texts that differ only in case are equal to the case-insensitive
// comparison; they too end in the base sort's order.
TEST(TListSortObject, TextsEqualButForCase_EndInTheOrderOfTheBaseSort)
{
    class TTextSort : public TSortObject
    {
    public:
        explicit TTextSort(QList<QString> texts)
            : Texts(std::move(texts))
        {
        }
        void Exchange(int first, int second) override { Texts.swapItemsAt(first, second); }
        int Compare(int first, int second) override
        {
            // Has to judge each pair as the WideCompareText callback below does; a difference in
            // sign would send the two sorts different ways.
            return CompareTexts(Texts.at(first), Texts.at(second), SortTextCaseInsensitive);
        }
        int Count() override { return int(Texts.size()); }
        QList<QString> Texts;
    };
    // Few words and many draws make texts that differ just in case frequent. The expected value
    // keeps the exact spelling, so a swap of two equal texts is noticed.
    const QStringList words { u"ab"_s, u"AB"_s, u"aB"_s, u"Ab"_s, u"b"_s, u"B"_s, u"straße"_s,
        u"STRASSE"_s, u"Straße"_s, u"äx"_s, u"ÄX"_s };
    QRandomGenerator random(11);
    for (const int size : { 2, 9, 33, 600 }) {
        QList<QString> texts;
        for (int i = 0; i < size; ++i)
            texts.append(words.at(random.bounded(int(words.size()))));
        // Takes a copy, as the list sort below changes texts itself.
        TTextSort base(texts);
        base.Sort();
        TListSortObject<QString> sorter(
            texts, [](const QString &a, const QString &b) { return WideCompareText(a, b); });
        sorter.Sort();
        EXPECT_EQ(texts, base.Texts) << size << " texts";
    }
}

TEST(TListSortObject, SortsWithTheCallback)
{
    QList<QString> list { u"b10"_s, u"B2"_s, u"a"_s };
    TListSortObject<QString> sorter(
        list, [](const QString &a, const QString &b) { return CompareNaturalTexts(a, b); });
    sorter.Sort();
    // Ordinal order would put B2 first, and plain text order would put b10 before B2.
    EXPECT_EQ(list, (QList<QString> { u"a"_s, u"B2"_s, u"b10"_s }));
}

} // namespace
