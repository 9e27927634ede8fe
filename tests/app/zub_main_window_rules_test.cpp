// The settings-driven choices of the main window: start page and display mode
// over a real project file, the order page choice, plug-in menu text ids and
// background picture kinds.

#include "app/zub_main_window_rules.h"

#include "config/zub_config.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// A project file holding only the values of the row.
class ProjectSettings
{
public:
    // Checks with EXPECT because ASSERT returns from the function, which a constructor does not
    // allow.
    ProjectSettings()
    {
        const QString folder = zubtest::NewFolder();
        path = folder + u"/katalog.qkk"_s;
        zubtest::WriteBytes(
            path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
        config = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(config->OpenConfigFile(path, true));
    }
    void Bool(const QString &key, bool value) { config->WriteBool(key, value); }
    void Text(const QString &key, const QString &value) { config->WriteString(key, value); }
    // Read back from the file, as a start does.
    TZubConfig &Reopened()
    {
        // The path is kept as a member for this second opening. The function returns a reference,
        // so the check has to be an EXPECT here as well.
        EXPECT_TRUE(config->OpenConfigFile(path, true));
        return *config;
    }

    QString path;
    std::unique_ptr<TZubConfigExe> config;
};

// --- start page -----------------------------------------------------------------------------

struct StartPageCase : NamedRow {
    // An int and not a bool, because a key that is set to off and a key that is not there lead to
    // different pages.
    int startWithSearch; // -1: the key is missing
    const char16_t *startPage; // null: the key is missing
    int expected;
};

class StartPageTest : public testing::TestWithParam<StartPageCase>
{
};

TEST_P(StartPageTest, GetStartPage_FollowsTheProjectSettings)
{
    const StartPageCase &row = GetParam();
    ProjectSettings settings;
    // The key is written for 0 and 1 alone; with -1 the file stays without it and the rule has to
    // work from StartPage.
    if (row.startWithSearch >= 0)
        settings.Bool(u"VIEWER\\StartMitSuche"_s, row.startWithSearch == 1);
    if (row.startPage != nullptr)
        settings.Text(u"VIEWER\\StartPage"_s, QString::fromUtf16(row.startPage));
    EXPECT_EQ(GetStartPage(settings.Reopened()), row.expected);
}

// StartMitSuche decides whenever it is present: on with "Docu" gives the search page, and off with
// "Search" gives the parts list. Without it StartPage is compared with exact case, so "Search" is
// found while "search" falls back to the parts list like any unknown text.
INSTANTIATE_TEST_SUITE_P(Table, StartPageTest,
    testing::Values(
        // name, StartMitSuche (-1 missing), StartPage (null missing), page
        StartPageCase { { "nothing_set" }, -1, nullptr, spPartsList },
        StartPageCase { { "parts" }, -1, u"Parts", spPartsList },
        StartPageCase { { "schematics" }, -1, u"EDocu", spSchematics },
        StartPageCase { { "documentation" }, -1, u"Docu", spDocumentation },
        StartPageCase { { "order" }, -1, u"Order", spOrder },
        StartPageCase { { "search" }, -1, u"Search", spSearch },
        StartPageCase { { "lower_case_search" }, -1, u"search", spPartsList },
        StartPageCase { { "unknown_text" }, -1, u"Start", spPartsList },
        StartPageCase { { "old_key_on" }, 1, u"Docu", spSearch },
        StartPageCase { { "old_key_off_wins_over_search" }, 0, u"Search", spPartsList }),
    RowName);

// --- display mode -------------------------------------------------------------------------

struct DisplayModeCase : NamedRow {
    // Uses the same three states as the start page table, here for both keys.
    int kiosk; // -1: the key is missing
    int fullscreen;
    int expected;
};

class DisplayModeTest : public testing::TestWithParam<DisplayModeCase>
{
};

TEST_P(DisplayModeTest, GetDisplayMode_FollowsTheProjectSettings)
{
    const DisplayModeCase &row = GetParam();
    ProjectSettings settings;
    // Both keys are written independently, so a row can leave out one and set the other.
    if (row.kiosk >= 0)
        settings.Bool(u"VIEWER\\Display\\Kiosk"_s, row.kiosk == 1);
    if (row.fullscreen >= 0)
        settings.Bool(u"VIEWER\\Display\\Fullscreen"_s, row.fullscreen == 1);
    EXPECT_EQ(GetDisplayMode(settings.Reopened()), row.expected);
}

// Full screen is on unless it is switched off: no keys at all gives dmFullscreen, and dmNormal
// needs an explicit 0. Kiosk wins over full screen when both are on, and a kiosk value of 0 leaves
// the choice to the full screen key.
INSTANTIATE_TEST_SUITE_P(Table, DisplayModeTest,
    testing::Values(
        // name, kiosk, full screen (-1 missing), mode
        DisplayModeCase { { "defaults_full_screen" }, -1, -1, dmFullscreen },
        DisplayModeCase { { "full_screen_off" }, -1, 0, dmNormal },
        DisplayModeCase { { "kiosk" }, 1, 0, dmKiosk },
        DisplayModeCase { { "kiosk_and_full_screen" }, 1, 1, dmKiosk },
        DisplayModeCase { { "kiosk_off" }, 0, 1, dmFullscreen }),
    RowName);

// --- order page, menu text ids, background kinds ------------------------------------------

struct OrderPageCase : NamedRow {
    bool quotationSystem;
    // The number of order forms the plug-ins offer; zero means that there is none to use instead
    // of the standard page.
    int pluginOrderForms;
    TOrderPageKind expected;
};

class OrderPageChoiceTest : public testing::TestWithParam<OrderPageCase>
{
};

TEST_P(OrderPageChoiceTest, ChooseOrderPageKind)
{
    const OrderPageCase &row = GetParam();
    EXPECT_EQ(ChooseOrderPageKind(row.quotationSystem, row.pluginOrderForms), row.expected);
}

// The quotation system is decisive: with it on, one plug-in form still gives Quotation. With it
// off, two forms give PluginForm and zero gives Standard.
INSTANTIATE_TEST_SUITE_P(Table, OrderPageChoiceTest,
    testing::Values(OrderPageCase { { "standard" }, false, 0, TOrderPageKind::Standard },
        OrderPageCase { { "plugin_form" }, false, 2, TOrderPageKind::PluginForm },
        OrderPageCase { { "quotation" }, true, 0, TOrderPageKind::Quotation },
        OrderPageCase { { "quotation_beats_plugin_form" }, true, 1, TOrderPageKind::Quotation }),
    RowName);

TEST(PluginMenuTextId, KeepsAMarkerAnywhereElsePutsOneInFront)
{
    EXPECT_EQ(PluginMenuTextId(u"Extras"_s), u"!!Extras"_s);
    EXPECT_EQ(PluginMenuTextId(u"!!Extras"_s), u"!!Extras"_s);
    // A marker in the middle counts as well, so the text comes back unchanged and gets no second
    // one in front.
    EXPECT_EQ(PluginMenuTextId(u"Mein !!Menü"_s), u"Mein !!Menü"_s);
    // A single exclamation mark is not a marker, and the prefix is added.
    EXPECT_EQ(PluginMenuTextId(u"Ausrufe!"_s), u"!!Ausrufe!"_s);
}

TEST(BackgroundPictureFormat, ByTheExtensionInAnyCase)
{
    // The name alone decides: none of these paths is created here, so the function cannot depend
    // on the content.
    EXPECT_EQ(BackgroundPictureFormat(u"/a/hinter.bmp"_s), u"BMP"_s);
    // Both spellings of the extension lead to the one name JPEG.
    EXPECT_EQ(BackgroundPictureFormat(u"/a/hinter.Jpg"_s), u"JPEG"_s);
    EXPECT_EQ(BackgroundPictureFormat(u"/a/hinter.JPEG"_s), u"JPEG"_s);
    EXPECT_EQ(BackgroundPictureFormat(u"/a/hinter.gif"_s), u"GIF"_s);
    EXPECT_EQ(BackgroundPictureFormat(u"/a/hinter.png"_s), u"PNG"_s);
    // An extension that is not handled gives an empty string, the same answer as for a name
    // without any.
    EXPECT_EQ(BackgroundPictureFormat(u"/a/hinter.TIF"_s), QString());
    EXPECT_EQ(BackgroundPictureFormat(u"/a/hinter"_s), QString());
}

} // namespace

// --- the plug-ins' say on catalogue rows ---------------------------------------------------------

struct CatalogRowCase : NamedRow {
    // The level the plug-ins named, compared with the level of the row below it. An empty text
    // means that they named none.
    const char16_t *levelText;
    const char16_t *level;
    const char16_t *material;
    const char16_t *assembly;
    // The decision made before the plug-ins are asked; it is an input and can be overruled in both
    // directions.
    bool skipBefore;
    bool skipped;
};

// Stands outside the anonymous namespace, so this name and the row type's must be unique in the
// whole test program.
class CatalogRowTest : public testing::TestWithParam<CatalogRowCase>
{
};

TEST_P(CatalogRowTest, CatalogRowSkipped_AtThePluginsLevelOnly)
{
    // The last argument of the call replaces the plug-ins by a plain prefix test, so "OK1" is
    // known and "M" is not.
    const CatalogRowCase &row = GetParam();
    // the plug-ins know the keys beginning with "OK"
    const bool skipped = CatalogRowSkipped(row.skipBefore, QString::fromUtf16(row.levelText),
        QString::fromUtf16(row.level), QString::fromUtf16(row.material),
        QString::fromUtf16(row.assembly),
        [](const QString &key) { return key.startsWith(u"OK"_s); });
    EXPECT_EQ(skipped, row.skipped);
}

// Away from the named level the earlier flag is kept, as both rows without a level show. At the
// level the keys decide: "M" and "A" are unknown, so the row is skipped although the flag was
// false, while "OK2" as assembly brings back a row whose flag was true. Equal material and
// assembly also keep the row, even though "X" is not known.
INSTANTIATE_TEST_SUITE_P(Table, CatalogRowTest,
    testing::Values(
        CatalogRowCase { { "no_level_named" }, u"", u"3", u"M", u"A", false, false },
        CatalogRowCase { { "no_level_keeps_the_flag" }, u"", u"3", u"M", u"A", true, true },
        CatalogRowCase { { "other_level" }, u"2", u"3", u"M", u"A", false, false },
        CatalogRowCase { { "level_nobody_knows_the_row" }, u"3", u"3", u"M", u"A", false, true },
        CatalogRowCase { { "level_material_known" }, u"3", u"3", u"OK1", u"A", false, false },
        CatalogRowCase { { "level_assembly_known" }, u"3", u"3", u"M", u"OK2", true, false },
        CatalogRowCase { { "assembly_equals_material" }, u"3", u"3", u"X", u"X", true, false }),
    RowName);
