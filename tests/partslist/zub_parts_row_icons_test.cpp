// The order of a row's icons, their placing and the idle slices that
// compute them.

#include "partslist/zub_parts_row_icons.h"
#include "support/zub_test_clock.h"
#include "viewers/zub_icon_containers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// The tests build icon orders, pictures and pending rows by hand and check the plan, the positions
// and the idle slices computed from them. The slice tests use a manual clock, so time passes only
// when a test advances it and the number of rows in a slice can be stated exactly. A row's
// IconsPending flag carries the work from one slice to the next.
void AddEntry(TQKIconOrderList &order, quint8 kind, int pluginIcon = -1)
{
    TQKIconOrder *entry = order.Add();
    entry->Kind = kind;
    entry->PluginIcon = pluginIcon;
}

TEST(RowIconPlan, ConfiguredFirstThenBuiltInKindsThenPluginIcons)
{
    TQKIconOrderList order;
    AddEntry(order, 5);
    // A name that belongs to no icon must leave no slot in the plan.
    AddEntry(order, quint8(IconKindByName(QStringLiteral("IconGibtsNicht"))));
    AddEntry(order, 9); // additional data draws no row icon
    AddEntry(order, RowIconKind::Plugin, 1);
    AddEntry(order, 2);
    // The configured 5, plug-in icon 1 and 2 come first, then the unused kinds 0, 1, 3, 4, 6 and
    // 7, then plug-in icons 0 and 2. Kind 8 is a plug-in icon, and its second value says which of
    // the three.
    const QList<TRowIconSlot> expected { { 5, -1 }, { 8, 1 }, { 2, -1 }, { 0, -1 }, { 1, -1 },
        { 3, -1 }, { 4, -1 }, { 6, -1 }, { 7, -1 }, { 8, 0 }, { 8, 2 } };
    EXPECT_EQ(PlanRowIcons(order, 3), expected);

    TQKIconOrderList none;
    const QList<TRowIconSlot> plain = PlanRowIcons(none, 0);
    ASSERT_EQ(plain.size(), 8);
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(plain[kind].Kind, kind);
}

TEST(RowIconPlan, PlacesAndFlags)
{
    QList<TImagePosRec> icons(3);
    icons[0].Picture = QImage(16, 16, QImage::Format_ARGB32);
    icons[1].Picture = QImage(10, 16, QImage::Format_ARGB32);
    icons[2].Picture = QImage(16, 16, QImage::Format_ARGB32);
    PlaceRowIcons(icons);
    EXPECT_EQ(icons[0].Position, 0);
    // Each icon starts 2 pixels after the one before: 16 + 2 = 18, then 18 + 10 + 2 = 30.
    EXPECT_EQ(icons[1].Position, 18);
    EXPECT_EQ(icons[2].Position, 30);

    for (const char *yes : { "1", "J", "t", "w", "X", "yes" })
        EXPECT_TRUE(IsTrueFlagText(QString::fromLatin1(yes))) << yes;
    for (const char *no : { "", "0", "N", "F" })
        EXPECT_FALSE(IsTrueFlagText(QString::fromLatin1(no))) << no;
}

TStueckRowList PendingRows(int count)
{
    TStueckRowList rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(std::make_unique<TStueckRow>(1));
        rows.back()->IconsPending = true;
    }
    return rows;
}

TEST(RowIconSlices, VisibleRowsFirstAndSlicesEndOnTheClock)
{
    zubtest::TManualClock clock;
    TStueckRowList rows = PendingRows(5000);
    const auto inView = [](int row) { return row >= 4000 && row < 4030; };
    QList<int> order;
    // each row costs 1 ms on the test's clock
    const auto compute = [&](int row) {
        order.append(row);
        clock.Advance(1);
    };

    TIconSliceResult first = ComputePendingRowIcons(rows, inView, compute, 100);
    EXPECT_FALSE(first.Finished);
    // After 100 rows exactly 100 ms have passed, which is not yet more than the limit, so one more
    // row is computed.
    EXPECT_EQ(first.Computed, 101) << "the slice ends once more than 100 ms passed";
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(order[i], 4000 + i) << "rows in view come first";
    // With the view done, the pass goes on from the top of the list.
    EXPECT_EQ(order[30], 0);

    int slices = 1;
    while (!ComputePendingRowIcons(rows, inView, compute, 100).Finished)
        ++slices;
    EXPECT_EQ(order.size(), 5000) << "each row once";
    // 49 slices of 101 rows make 4949, and a 50th does the last 51. That one reports Finished and
    // is not counted by the loop, so slices ends at 49.
    EXPECT_GE(slices, 49);
    for (const auto &row : rows)
        EXPECT_FALSE(row->IconsPending);
}

TEST(RowIconSlices, FailureKeepsTheRowPending)
{
    // This clock is never advanced, so only the exception can end the pass early.
    zubtest::TManualClock clock;
    TStueckRowList rows = PendingRows(3);
    const TIconSliceResult result = ComputePendingRowIcons(rows, nullptr, [](int row) {
        if (row == 1)
            throw std::runtime_error("broken");
    });
    EXPECT_TRUE(result.Failed);
    EXPECT_FALSE(result.Finished);
    EXPECT_FALSE(rows[0]->IconsPending);
    EXPECT_TRUE(rows[1]->IconsPending);
    // The pass stops at the failing row, so row 2 was never tried and stays pending too.
    EXPECT_TRUE(rows[2]->IconsPending);
}

} // namespace
