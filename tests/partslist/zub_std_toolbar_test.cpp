// The standard parts-list window's tool bar states and layout, as a table of
// window states.

#include "partslist/widgets/zub_std_toolbar.h"
#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// One window state with the expectations for it. The lists name only the controls that matter to
// the case; a control in none of them is not checked, so an empty list expects nothing.
struct ToolbarCase {
    // Also becomes the suffix of the test name, so it has to be unique and made of letters and
    // digits.
    const char *Name;
    TStdToolbarFacts Facts;
    QStringList Shown;
    QStringList Hidden;
    QStringList Enabled;
    QStringList Disabled;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside
// ToolbarCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const ToolbarCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Facts for a module with the given number of sheets. The overview is always available here, so
// whether the preview button shows depends on the sheet count. The current sheet is zero-based:
// Sheets(3, 2) stands on the last one.
TStdToolbarFacts Sheets(int count, int current = 0, bool overview = false)
{
    TStdToolbarFacts facts;
    facts.Module = u"M1"_s;
    facts.Version = u"1"_s;
    facts.SheetCount = count;
    facts.CurrentSheet = current;
    facts.OverviewShown = overview;
    facts.SheetsOverviewAvailable = true;
    return facts;
}

// A module without sheets whose related information is available, so that module and version alone
// decide whether its button shows.
TStdToolbarFacts Root(const QString &module, const QString &version)
{
    TStdToolbarFacts facts = Sheets(0);
    facts.Module = module;
    facts.Version = version;
    facts.RelInfoPartsListAvailable = true;
    return facts;
}

class StdToolbar : public testing::TestWithParam<ToolbarCase>
{
};

TEST_P(StdToolbar, StatesFollowTheWindow)
{
    const ToolbarCase &c = GetParam();
    // The state is computed from the facts alone, so no window is needed and the cases cannot
    // influence each other.
    const TStdToolbarState state = ComputeStdToolbar(c.Facts);
    for (const QString &name : c.Shown)
        EXPECT_TRUE(state.IsVisible(name)) << name.toStdString();
    for (const QString &name : c.Hidden)
        EXPECT_FALSE(state.IsVisible(name)) << name.toStdString();
    for (const QString &name : c.Enabled)
        EXPECT_TRUE(state.IsEnabled(name)) << name.toStdString();
    for (const QString &name : c.Disabled)
        EXPECT_FALSE(state.IsEnabled(name)) << name.toStdString();
}

// The cases work in pairs around a limit. Of three sheets, index 0 turns off going back and index
// 2 going forward. Module 0 without a version hides the related information, while the same module
// with version 1 shows it.
INSTANTIATE_TEST_SUITE_P(Cases, StdToolbar,
    testing::Values(
        ToolbarCase { "OneSheet", Sheets(1), { u"Splitter4"_s },
            { u"SpeedButtonBack"_s, u"SpeedButtonForward"_s, u"SpeedButtonPreview"_s }, {}, {} },
        ToolbarCase { "NoDrawings", Sheets(0), {},
            { u"Splitter4"_s, u"SpeedButtonShowHotspots"_s, u"SpeedButtonShow3D"_s,
                u"SpeedbuttonShowItemsOnImage"_s },
            {}, {} },
        ToolbarCase { "FirstOfThree", Sheets(3, 0),
            { u"SpeedButtonBack"_s, u"SpeedButtonForward"_s, u"SpeedButtonPreview"_s }, {},
            { u"SpeedButtonForward"_s }, { u"SpeedButtonBack"_s } },
        ToolbarCase { "LastOfThree", Sheets(3, 2), {}, {}, { u"SpeedButtonBack"_s },
            { u"SpeedButtonForward"_s } },
        ToolbarCase { "OverviewShown", Sheets(3, 1, true), { u"SpeedButtonPreview"_s }, {}, {},
            { u"SpeedButtonBack"_s, u"SpeedButtonForward"_s } },
        ToolbarCase { "RootModuleZero", Root(u"0"_s, QString()), {},
            { u"btnRelatedInfoPartsList"_s }, {}, {} },
        ToolbarCase { "ModuleZeroWithVersion", Root(u"0"_s, u"1"_s),
            { u"btnRelatedInfoPartsList"_s }, {}, {}, {} },
        ToolbarCase { "NoModuleNavigationHandler", Sheets(1), {},
            { u"SpeedButtonModuleBack"_s, u"SpeedButtonModuleForward"_s }, {},
            { u"SpeedButtonModuleBack"_s, u"SpeedButtonModuleForward"_s } },
        ToolbarCase { "NotPrintable",
            [] {
                // A changed copy of the facts needs statements, so it is made by a lambda that is
                // called on the spot.
                TStdToolbarFacts f = Sheets(2);
                f.PrintAllowed = false;
                return f;
            }(),
            {}, { u"SpeedButtonPrint"_s, u"Splitter3"_s }, {}, {} }),
    [](const testing::TestParamInfo<ToolbarCase> &info) { return std::string(info.param.Name); });

// Gives the place among the shown controls, or -1 for one that is not shown.
int Position(const QStringList &order, const char16_t *name)
{
    return int(order.indexOf(QString::fromUtf16(name)));
}

TEST(StdToolbarLayout, RelatedInfoOfTheAssemblyGoesToTheLeftEndWithoutAnchors)
{
    TStdToolbarFacts facts = Root(u"M1"_s, u"1"_s);
    // Taking away navigation and printing removes the controls behind which the related
    // information would normally stand.
    facts.NavigationButtons = false;
    facts.PrintAllowed = false;
    facts.DokuLinksOn = facts.HasDokuLinks = true;
    const QStringList order = ComputeStdToolbar(facts).ShownOrder();
    // Checked first, because the positions below mean something only when both anchors are really
    // gone.
    ASSERT_FALSE(order.contains(u"Splitter1"_s));
    ASSERT_FALSE(order.contains(u"Splitter2"_s));
    EXPECT_EQ(order.value(0), u"btnRelatedInfoPartsList"_s) << order.join(u',').toStdString();
    EXPECT_EQ(order.value(1), u"BtnDokuBG"_s);
    // This separator stays although printing is off, because the two buttons of the assembly still
    // stand in front of it. Without them it is hidden, as the NotPrintable case shows.
    EXPECT_EQ(order.value(2), u"Splitter3"_s);
}

TEST(StdToolbarLayout, GroupsLineUpBehindTheirAnchors)
{
    TStdToolbarFacts facts = Sheets(3);
    // Each of these switches brings in an optional control, so that the bar is full enough for
    // every group to have its neighbours.
    facts.TreeToggle = true;
    facts.RelInfoRightToggle = true;
    facts.ModuleNavigation = true;
    facts.RelInfoPartsListAvailable = true;
    facts.RelInfoDrawingAvailable = true;
    facts.HotspotSwitch = true;
    const TStdToolbarState state = ComputeStdToolbar(facts);
    const QStringList order = state.ShownOrder();
    // Adds the whole order to the message of any check below that fails, since a single wrong
    // position says little.
    SCOPED_TRACE(order.join(u',').toStdString());
    EXPECT_EQ(order.value(0), u"SpeedButtonShowTree"_s);
    EXPECT_EQ(order.value(1), u"Splitter1"_s);
    // The + 1 asks for direct neighbours, not just for the right order, so a control slipped in
    // between fails the check.
    EXPECT_EQ(Position(order, u"ButtonEbenehoeher"), Position(order, u"SpeedButtonUebersicht") + 1);
    EXPECT_EQ(
        Position(order, u"SpeedButtonModuleForward"), Position(order, u"SpeedButtonModuleBack") + 1);
    EXPECT_EQ(Position(order, u"Splitter2"), Position(order, u"SpeedButtonModuleForward") + 1);
    EXPECT_EQ(Position(order, u"SpeedButtonShowRelInfoRight"),
        Position(order, u"SpeedButtonSwitchImageList") + 1);
    EXPECT_EQ(
        Position(order, u"btnRelatedInfoPartsList"), Position(order, u"SpeedButtonPrint") + 1);
    EXPECT_EQ(Position(order, u"Splitter3"), Position(order, u"btnRelatedInfoPartsList") + 1);
    EXPECT_EQ(Position(order, u"Splitter4"), Position(order, u"btnRelatedInfoDrawing") + 1);
}

} // namespace
