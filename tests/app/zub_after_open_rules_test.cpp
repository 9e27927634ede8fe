// The choices of the after-open work: the service's connection attempts on
// the program's clock, the window's bounds per display mode, the first page,
// the root pages, the update marks and command-line keyword values.

#include "app/zub_after_open_rules.h"
#include "app/zub_main_window_rules.h"

#include "config/zub_config.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// --- connecting --------------------------------------------------------------------------

TEST(ConnectWithRetry, ServiceConnectsToADatabaseThatAppearsAfterThirtySeconds)
{
    // Time moves only when the pause callback advances this clock, so the test covers thirty
    // seconds without waiting.
    zubtest::TManualClock clock;
    const qint64 start = clock.Now();
    int attempts = 0;
    const bool connected = ConnectWithRetry(
        true,
        [&] {
            ++attempts;
            return clock.Now() - start >= 30000;
        },
        [&] {
            clock.Advance(1000);
            return true;
        });
    EXPECT_TRUE(connected);
    // The pauses advance one second each, so the attempts fall at 0, 1, 2 and so on up to 30
    // seconds. That makes 31, because the first one comes before any pause.
    EXPECT_EQ(attempts, 31);
    EXPECT_LT(clock.Now() - start, ServiceConnectWindowMs);
}

TEST(ConnectWithRetry, ServiceGivesUpAfterTheWindow)
{
    zubtest::TManualClock clock;
    const qint64 start = clock.Now();
    int attempts = 0;
    // The attempt callback counts itself and fails each time, since the incremented count is never
    // below zero.
    EXPECT_FALSE(ConnectWithRetry(
        true, [&] { return ++attempts < 0; },
        [&] {
            clock.Advance(10000);
            return true;
        }));
    // Attempts fall at 0, 10, 20 up to 110 seconds. The pause after the twelfth brings the clock
    // to 120 seconds, which ends the window before a thirteenth.
    EXPECT_EQ(attempts, 12) << "one attempt per 10 s within 120 s";
    EXPECT_GE(clock.Now() - start, ServiceConnectWindowMs);
}

TEST(ConnectWithRetry, StopRequestEndsTheAttempts)
{
    zubtest::TManualClock clock;
    int attempts = 0;
    // The clock stands still here, so the time window cannot end the loop. The pause returns true
    // after attempts one and two and false after the third, and that result alone stops it.
    EXPECT_FALSE(ConnectWithRetry(
        true, [&] { return ++attempts < 0; }, [&] { return attempts < 3; }));
    EXPECT_EQ(attempts, 3);
}

TEST(ConnectWithRetry, DesktopTriesOnce)
{
    int attempts = 0;
    int pauses = 0;
    // The first argument says whether the caller is the service. Without it a failure is final,
    // and the pause callback must not run even once.
    EXPECT_FALSE(ConnectWithRetry(
        false, [&] { return ++attempts < 0; },
        [&] {
            ++pauses;
            return true;
        }));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(pauses, 0);
}

// --- bounds and pages ---------------------------------------------------------------------

struct BoundsCase : NamedRow {
    int mode;
    QRect window;
    QRect workArea;
    QRect expected;
};

class DisplayBoundsTest : public testing::TestWithParam<BoundsCase>
{
};

TEST_P(DisplayBoundsTest, PlacesTheWindow)
{
    // The mode, the window's present rectangle and the work area are the whole input, so no real
    // window or screen is needed.
    EXPECT_EQ(DisplayModeBounds(GetParam().mode, GetParam().window, GetParam().workArea),
        GetParam().expected);
}

// Normal mode keeps the size and centres it: (1000 - 400) / 2 = 300 and (800 - 300) / 2 = 250,
// plus the work area's origin on the second monitor, giving 1300 and 290. A window of 1400 would
// start at -200 and is held at 0. Full screen and kiosk ignore the window and take the work area.
INSTANTIATE_TEST_SUITE_P(Table, DisplayBoundsTest,
    testing::Values(BoundsCase { { "normal_centred" }, dmNormal, QRect(5, 5, 400, 300),
                        QRect(0, 0, 1000, 800), QRect(300, 250, 400, 300) },
        BoundsCase { { "normal_on_second_monitor" }, dmNormal, QRect(0, 0, 400, 300),
            QRect(1000, 40, 1000, 800), QRect(1300, 290, 400, 300) },
        BoundsCase { { "normal_larger_than_work_area_stays_at_0" }, dmNormal,
            QRect(0, 0, 1400, 900), QRect(0, 0, 1000, 800), QRect(0, 0, 1400, 900) },
        BoundsCase { { "fullscreen_work_area" }, dmFullscreen, QRect(5, 5, 400, 300),
            QRect(0, 30, 1000, 770), QRect(0, 30, 1000, 770) },
        BoundsCase { { "kiosk_work_area" }, dmKiosk, QRect(5, 5, 400, 300), QRect(0, 30, 1000, 770),
            QRect(0, 30, 1000, 770) }),
    RowName);

struct AfterOpenStartPageCase : NamedRow {
    int startPage;
    bool ordering;
    bool searchInViewer;
    int expected;
};

class EffectiveStartPageTest : public testing::TestWithParam<AfterOpenStartPageCase>
{
};

// The wanted page is kept only if the function it needs is switched on.
TEST_P(EffectiveStartPageTest, FallsBackToThePartsLists)
{
    EXPECT_EQ(
        EffectiveStartPage(GetParam().startPage, GetParam().ordering, GetParam().searchInViewer),
        GetParam().expected);
}

// The order page depends on ordering and the search page on the search in the viewer. The
// documentation page depends on neither, so it survives with both switched off.
INSTANTIATE_TEST_SUITE_P(Table, EffectiveStartPageTest,
    testing::Values(
        AfterOpenStartPageCase { { "order_without_ordering" }, spOrder, false, true, spPartsList },
        AfterOpenStartPageCase { { "order_with_ordering" }, spOrder, true, true, spOrder },
        AfterOpenStartPageCase { { "search_without_search" }, spSearch, true, false, spPartsList },
        AfterOpenStartPageCase { { "search" }, spSearch, true, true, spSearch },
        AfterOpenStartPageCase {
            { "documentation" }, spDocumentation, false, false, spDocumentation }),
    RowName);

// --- settings over a real project file --------------------------------------------------------

class AfterOpenSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A new folder for each test keeps settings written by one test out of the next.
        path = zubtest::NewFolder() + u"/katalog.qkk"_s;
        // The file holds nothing but its root element, so each setting a test has not written
        // itself yields its default.
        zubtest::WriteBytes(
            path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // configuration that did not open.
        ASSERT_TRUE(config.OpenConfigFile(path, true));
    }
    // Reduces the page descriptions to their kinds, in order, so that the selection can be
    // compared as one list.
    QStringList Kinds(bool schematics)
    {
        QStringList kinds;
        for (const TRootPageSpec &spec : RootPageSpecs(config, u"R"_s, u"1"_s, schematics))
            kinds += spec.Kind;
        return kinds;
    }
    QString path;
    TZubConfigExe config;
};

TEST_F(AfterOpenSettingsTest, RootPages_FollowTheirSwitches)
{
    EXPECT_EQ(Kinds(false), (QStringList { u"K"_s, u"D"_s })) << "no schematics below 4.8";
    const std::vector<TRootPageSpec> pages = RootPageSpecs(config, u"R"_s, u"1"_s, true);
    // The count is checked with an assertion because the lines below index into the list.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].Key1, u"R"_s);
    EXPECT_EQ(pages[0].PictureName, u"ImgPartsCatalog_32"_s);
    EXPECT_EQ(pages[1].Kind, u"E"_s);
    EXPECT_EQ(pages[1].Key1, u"0"_s) << "KEDOCU defaults to 0";

    // The two switches remove the documentation and the parts page. The schematics page remains
    // because it is asked for by the argument.
    config.WriteBool(u"VIEWER\\MitDoku"_s, false);
    config.WriteBool(u"DATABASE\\Rootknoten\\PARTSENABLED"_s, false);
    EXPECT_EQ(Kinds(true), (QStringList { u"E"_s }));
}

TEST_F(AfterOpenSettingsTest, RootAssembly_DefaultsToNodeZero)
{
    QString assembly;
    // The version starts with a value, so the last check proves that the call clears it and does
    // not merely leave it alone.
    QString version = u"x"_s;
    ConfiguredRootAssembly(config, assembly, version);
    EXPECT_EQ(assembly, u"0"_s);
    EXPECT_TRUE(version.isEmpty());
}

TEST_F(AfterOpenSettingsTest, UpdateMarks_TheUsersChoiceWhenItMayChange)
{
    // The steps build on each other in one configuration, so their order matters: the default,
    // then the general value, then the user's value, then the ban on changing it.
    EXPECT_FALSE(UpdateMarksShown(config)) << "updates are off by default";
    config.WriteBool(u"VIEWER\\MitUpdate"_s, true);
    config.WriteBool(u"BROVAN\\Update\\MitUpdateMarks"_s, true);
    EXPECT_TRUE(UpdateMarksShown(config));
    config.WriteBool(u"USER\\Update\\MitUpdateMarks"_s, false);
    EXPECT_FALSE(UpdateMarksShown(config)) << "the user's own value";
    // The user's false is still stored at this point; it is passed over and the general value of
    // true applies again.
    config.WriteBool(u"BROVAN\\Update\\MitUpdateMarksCanUserChange"_s, false);
    EXPECT_TRUE(UpdateMarksShown(config)) << "the user may not change it";
}

TEST(CommandLineKeywordValue, FirstSwitchOfTheKeywordInAnyCase)
{
    // The first entry is the program path and contains a would-be match on purpose. A switch may
    // start with a slash or a hyphen, and of the two LINK switches the earlier one wins.
    const QStringList arguments { u"/prog/-LINK:nope"_s, u"katalog.qkk"_s, u"/link:A1,2"_s,
        u"-LINK:B"_s, u"-KAPLINK:DE,K1"_s };
    EXPECT_EQ(CommandLineKeywordValue(arguments, u"LINK:"_s), u"A1,2"_s)
        << "the program path is no parameter";
    EXPECT_EQ(CommandLineKeywordValue(arguments, u"KAPLINK:"_s), u"DE,K1"_s);
    EXPECT_TRUE(CommandLineKeywordValue(arguments, u"UPDATE:"_s).isEmpty());
    // An empty keyword would be a prefix of any switch, so it has to be turned away explicitly.
    EXPECT_TRUE(CommandLineKeywordValue(arguments, QString()).isEmpty());
    // A tab follows each argument, the last one included, which lets an argument with a space pass
    // without quotes.
    EXPECT_EQ(CommandLineForPlugins({ u"a"_s, u"b c"_s }), u"a\tb c\t"_s);
}

} // namespace
