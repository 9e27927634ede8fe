// Order keys of ordered record lists: the allocation over an integer work
// list (gap fill, repair, spreading, maxima) and the list's own text and
// number modes with their change flag and the temporary sort texts.

#include "authoring/zub_ordered_records.h"

#include "catalogue/zub_dbs_exe.h"
#include "foundation/containers/zub_number_lists.h"
#include "foundation/core/zub_exception.h"

#include "zub_authoring_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Checks how order keys are given to list entries, first on bare integer lists and then through a
// record list that stores its keys as five-digit texts or as numbers. Keys already in ascending
// order stay, while marked, duplicate, unusable or out-of-order ones are replaced. The record list
// reaches its rows through virtual getters and setters, which a small row class supplies here.
// Both levels raise an exception when the highest key is passed and then leave their input as it
// was. The last test shows that the database version picks texts or numbers.
constexpr qint32 N = OrderKeyNew;
constexpr qint32 R = OrderKeyRenumber;

TIntList Ints(const std::vector<qint32> &values)
{
    TIntList list;
    for (const qint32 value : values)
        list.Add(value);
    return list;
}

// A std::vector copy can be compared directly with the expected values, and a failure prints both
// sides.
std::vector<qint32> Values(const TIntList &list)
{
    return std::vector<qint32>(list.Values().begin(), list.Values().end());
}

struct TAllocationCase {
    const char *name;
    // False uses the text limits with a step of 10, true the number limits with a step of 1000.
    bool numberMode;
    std::vector<qint32> input;
    std::vector<qint32> expected;
};

TEST(AllocateSequenceNumbers, FollowsTheRules)
{
    // A gap is filled in equal steps from its lower neighbour, with the remainder left before the
    // upper one: 10, N, N, 40 gives 19 and 28, two steps of 9 and then 12. Between 10 and 11 no
    // integer is free, so 11 and 12 are given up and become 30 and 40. In 30, 10, 20 the first key
    // stays and both later ones move behind it. A misplaced key between 10 and 20 becomes 15, but
    // a new one becomes 14.
    const std::vector<TAllocationCase> cases {
        { "empty list", false, {}, {} },
        { "ascending unchanged", false, { 10, 20, 30 }, { 10, 20, 30 } },
        { "one new entry, text", false, { N }, { 10 } },
        { "one new entry, number", true, { N }, { 1000 } },
        { "renumber marker alike", false, { R }, { 10 } },
        { "new entries only", false, { N, N, N }, { 10, 20, 30 } },
        { "appended at the end", false, { 10, 20, N, N }, { 10, 20, 30, 40 } },
        { "appended, number mode", true, { 1000, N }, { 1000, 2000 } },
        { "inserted at the start", false, { N, 20 }, { 9, 20 } },
        { "inserted between", false, { 10, N, 20 }, { 10, 14, 20 } },
        { "two inserted", false, { 10, N, N, 20 }, { 10, 13, 16, 20 } },
        { "spread evenly", false, { 10, N, N, 40 }, { 10, 19, 28, 40 } },
        { "no room gives keys up", false, { 10, N, 11, 12 }, { 10, 20, 30, 40 } },
        { "out of order in the middle", false, { 10, 5, 20 }, { 10, 15, 20 } },
        { "out of order later", false, { 30, 10, 20 }, { 30, 40, 50 } },
        { "two runs", false, { 10, N, 30, R, 50 }, { 10, 20, 30, 40, 50 } },
        { "key 0 makes it unsorted", false, { 0, 20 }, { 10, 20 } },
        { "duplicate repaired", false, { 10, 10 }, { 10, 20 } },
    };
    for (const TAllocationCase &c : cases) {
        TIntList list = Ints(c.input);
        AllocateSequenceNumbers(list, c.numberMode);
        EXPECT_EQ(Values(list), c.expected) << c.name;
    }
}

TEST(AllocateSequenceNumbers, OverflowRaisesAndLeavesTheListAlone)
{
    // The step is not squeezed to fit the end: 99995 + 10 passes 99999, so the call raises
    // although 99996 is free. The 5 would have to move behind 99999. 1999999500 + 1000 is
    // 2000000500, which a qint32 could still hold, so the number limit lies below the range of the
    // type.
    const std::vector<std::pair<bool, std::vector<qint32>>> cases {
        { false, { 99995, N } },
        { false, { 99999, 5 } },
        { true, { 1999999500, N } },
    };
    for (const auto &[numberMode, input] : cases) {
        TIntList list = Ints(input);
        try {
            AllocateSequenceNumbers(list, numberMode);
            // Reached only when nothing was thrown. EXPECT_THROW would not give access to the
            // message checked below.
            ADD_FAILURE() << "no exception";
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), u"Maximum Current Number encountered."_s);
        }
        // Stands after the catch so that it also sees the list after a throw: no key may have been
        // written before the overflow was noticed.
        EXPECT_EQ(Values(list), input);
    }
}

TEST(AllocateSequenceNumbers, StepShrinksWithLongLists)
{
    TIntList list;
    for (int i = 0; i < 1000; ++i)
        list.Add(N);
    AllocateSequenceNumbers(list, false);
    // At a step of 10 the thousand keys would end at 10000, far below 99999, yet the step is
    // already halved. The last key is 1000 * 5 = 5000.
    EXPECT_EQ(list.Get(0), 5);
    EXPECT_EQ(list.Get(999), 5000);
}

// --- the record list ------------------------------------------------------------------

struct TOrderedRow : TZubDatenSatz {
    QString text;
    int number = 0;
    bool isNew = false;
    bool renumber = false;
};

// Connects the list's key allocation to plain row fields. The base class sees a row only through
// the overrides below, so a test can set up any state of key and flags and read the result
// straight from the row.
class TRowList : public TZubDatenSatzListMitReihenfolge
{
public:
    // The cast holds because rows enter through AddRow, which creates nothing but TOrderedRow. The
    // reference is writable even on a const list, which the setters and the tests use.
    TOrderedRow &Row(int i) const { return static_cast<TOrderedRow &>(*GetItem(i)); }
    void AddRow(const QString &text, int number = 0, bool isNew = false)
    {
        auto row = std::make_unique<TOrderedRow>();
        row->text = text;
        row->number = number;
        row->isNew = isNew;
        Add(std::move(row));
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 0; i < Count(); ++i)
            texts.append(Row(i).text);
        return texts;
    }

    QString GetSortText(int i) const override { return Row(i).text; }
    int GetSortNumber(int i) const override { return Row(i).number; }
    void SetSortText(int i, const QString &t) override { Row(i).text = t; }
    void SetSortNumber(int i, int n) override { Row(i).number = n; }
    bool IsNewEntry(int i) const override { return Row(i).isNew; }
    bool IsRenumberEntry(int i) const override { return Row(i).renumber; }
    void SetNewEntry(int i, bool f) override { Row(i).isNew = f; }
    void SetRenumberEntry(int i, bool f) override { Row(i).renumber = f; }
};

TEST(OrderedRecordList, TextModeKeys)
{
    struct TCase {
        const char *name;
        QStringList texts;
        QStringList expected;
        // Tells whether a usable stored key was altered. Filling in a key for a new or unusable
        // entry does not count.
        bool changed;
    };
    // In the last case abc is no number and 100000 is above 99999, so both count as having no key.
    // They receive 00020 and 00030 while the flag stays false. Moving 00005 to 00015 does set it,
    // because 00005 was a valid key.
    const std::vector<TCase> cases {
        { "empty", {}, {}, false },
        { "ascending", { u"00010"_s, u"00020"_s }, { u"00010"_s, u"00020"_s }, false },
        { "new entries", { u""_s, u""_s }, { u"00010"_s, u"00020"_s }, false },
        { "duplicate: the later moves", { u"00010"_s, u"00010"_s }, { u"00010"_s, u"00020"_s },
            true },
        { "only the out-of-order entry", { u"00010"_s, u"00005"_s, u"00020"_s },
            { u"00010"_s, u"00015"_s, u"00020"_s }, true },
        { "unusable texts", { u"00010"_s, u"abc"_s, u"100000"_s },
            { u"00010"_s, u"00020"_s, u"00030"_s }, false },
    };
    for (const TCase &c : cases) {
        TRowList list;
        // An empty text doubles as the mark of a new entry.
        for (const QString &text : c.texts)
            list.AddRow(text, 0, text.isEmpty());
        // Starts as true, so a false result proves that the call sets the flag itself.
        bool changed = true;
        list.AllocateSortTexts(changed);
        EXPECT_EQ(list.Texts(), c.expected) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(OrderedRecordList, NumberModeKeys)
{
    TRowList list;
    list.AddRow(u"00010"_s, 1000);
    list.AddRow(u"00010"_s, 2000);
    bool changed = true;
    // the duplicate sort text starts an allocation that changes nothing
    list.AllocateSortNumbers(changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(list.Row(0).number, 1000);
    EXPECT_EQ(list.Row(1).number, 2000);

    list.AddRow(QString(), 0, true);
    // Not marked as new, but the number is above the limit and is replaced like a missing one:
    // 3000 + 1000 = 4000.
    list.AddRow(QString(), 2100000000);
    list.AllocateSortNumbers(changed);
    EXPECT_EQ(list.Row(2).number, 3000);
    EXPECT_EQ(list.Row(3).number, 4000);
    EXPECT_FALSE(changed) << "an unusable number is no stored key";

    TRowList one;
    one.AddRow(QString(), 0, true);
    one.AllocateSortNumbers(changed);
    EXPECT_EQ(one.Row(0).number, 1000);
}

TEST(OrderedRecordList, OverflowLeavesTheEntriesAlone)
{
    TRowList list;
    // The highest text key is taken, so the new entry behind it has nowhere to go.
    list.AddRow(u"99999"_s);
    list.AddRow(QString(), 0, true);
    bool changed = false;
    EXPECT_THROW(list.AllocateSortTexts(changed), QKException);
    EXPECT_EQ(list.Texts(), (QStringList { u"99999"_s, QString() }));
}

TEST(OrderedRecordList, TemporarySortText)
{
    TRowList list;
    list.AddRow(u"00010"_s);
    list.AddRow(u"00020"_s);
    list.AddRow(u"00030"_s);
    // The first candidate is the count plus one, here 4. Once @0004 is taken the lowest free
    // number is used, so the next results are @0001 and then @0002.
    EXPECT_EQ(list.NewTemporarySortText(), u"@0004"_s);
    list.Row(2).text = u"@0004"_s;
    EXPECT_EQ(list.NewTemporarySortText(), u"@0001"_s);
    list.Row(0).text = u"@0001"_s;
    EXPECT_EQ(list.NewTemporarySortText(), u"@0002"_s);
    EXPECT_TRUE(list.ContainsSortText(u"@0004"_s));
}

// The database version chooses the form of the key.
class OrderKeyForm : public authoringtest::ProjectTest
{
};

TEST_F(OrderKeyForm, SortNumbersFromVersion46)
{
    // 4.5 and 4.6 lie on either side of the switch from texts to numbers.
    for (const auto &[version, numbers] : { std::pair { u"4.5"_s, false },
             std::pair { u"4.6"_s, true }, std::pair { u"6.1"_s, true } }) {
        Open(version);
        TZubDbsExe dbs;
        dbs.SetConfig(&config);
        EXPECT_EQ(UsesSequenceNumbers(dbs), numbers) << qPrintable(version);

        TRowList list;
        list.AddRow(QString(), 0, true);
        list.AddRow(QString(), 0, true);
        QStringList texts;
        QList<int> sortNumbers;
        bool changed = true;
        // Both output lists are passed each time, but only the one that belongs to the version's
        // key form is checked below.
        list.AllocateOrder(dbs, &texts, changed, &sortNumbers);
        EXPECT_FALSE(changed);
        if (numbers) {
            EXPECT_EQ(sortNumbers, (QList<int> { 1000, 2000 }));
        } else {
            EXPECT_EQ(texts, (QStringList { u"00010"_s, u"00020"_s }));
        }
    }
}

} // namespace
