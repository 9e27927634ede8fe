// Which print and notes menu entries the main window shows, per kind of form
// shown and per catalogue settings.

#include "app/zub_main_menu_rules.h"

#include "config/zub_config.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

// The visible print entries as letters: Drawing, sEction, Parts list,
// drawing And parts list, Complete, catalogue (K), document pdF, Order list, schematic
// page (S), schematic compleTe (T); then "|menu" when the menu shows.
QString Letters(const TPrintMenuVisibility &v)
{
    QString text;
    // The order of this array is the order of the letters in the result, so the expected strings
    // depend on it. A catalogue page with every entry gives D, E, P, A, C, K and reads "DEPACK";
    // moving a pair would break the table, not the rule.
    const std::pair<bool, char16_t> entries[] = { { v.Drawing, u'D' }, { v.Section, u'E' },
        { v.PartsList, u'P' }, { v.DrawingAndPartsList, u'A' }, { v.Complete, u'C' },
        { v.Catalogue, u'K' },
        { v.Document, u'F' }, { v.OrderList, u'O' }, { v.SchematicPage, u'S' },
        { v.SchematicComplete, u'T' } };
    for (const auto &[on, letter] : entries) {
        if (on)
            text += letter;
    }
    // The menu flag is added separately, since an entry can be on while the menu is hidden: a
    // quotation page gives "O" without "|menu".
    return v.Menu ? text + u"|menu"_s : text;
}

// The base NamedRow is initialised by the inner braces of a row, followed by the inputs and the
// expected letters.
struct PrintCase : NamedRow {
    TShownForm shown;
    bool allowPrint;
    bool documentPrint;
    const char16_t *expected;
};

class PrintMenuTest : public testing::TestWithParam<PrintCase>
{
};

TEST_P(PrintMenuTest, PrintMenuVisibility_FollowsTheFormShown)
{
    const PrintCase &row = GetParam();
    EXPECT_EQ(Letters(PrintMenuVisibility(row.shown, row.allowPrint, row.documentPrint)),
        QString::fromUtf16(row.expected));
}

// The two flags act on different pages. Catalogue and schematics lose all entries when allowPrint
// is false, even with documentPrint on. Documentation follows documentPrint: false, true gives
// "F|menu" and true, false gives nothing. The order page shows its entry with both flags off.
INSTANTIATE_TEST_SUITE_P(Table, PrintMenuTest,
    testing::Values(PrintCase { { "catalogue_page" }, TShownForm::Catalog, true, true, u"DEPACK|menu" },
        PrintCase { { "catalogue_page_printing_forbidden" }, TShownForm::Catalog, false, true, u"" },
        PrintCase { { "schematics_page" }, TShownForm::Schematics, true, true, u"ST|menu" },
        PrintCase { { "schematics_printing_forbidden" }, TShownForm::Schematics, false, true, u"" },
        PrintCase { { "documentation_page" }, TShownForm::Documentation, false, true, u"F|menu" },
        PrintCase { { "documentation_print_off" }, TShownForm::Documentation, true, false, u"" },
        PrintCase { { "order_page" }, TShownForm::Order, false, false, u"O|menu" },
        PrintCase { { "quotation_page_hides_the_menu" }, TShownForm::Quotation, true, true, u"O" },
        PrintCase { { "search_page" }, TShownForm::Search, true, true, u"" },
        PrintCase { { "plugin_page" }, TShownForm::PluginPage, true, true, u"" },
        PrintCase { { "main_selection" }, TShownForm::None, true, true, u"" }),
    RowName);

// The first three values are settings, the next three describe the window, and the last two are
// expected. Import and the menu itself have no column because they must equal exportShown.
struct NotesCase : NamedRow {
    bool catalog;
    bool documentation;
    bool overview;
    bool mainSelection;
    bool hasCatalogPage;
    bool hasDocuPage;
    bool exportShown;
    bool overviewShown;
};

class NotesMenuTest : public testing::TestWithParam<NotesCase>
{
};

TEST_P(NotesMenuTest, NotesMenuVisibility_FollowsSettingsAndPages)
{
    const NotesCase &row = GetParam();
    // The braces fill the settings by position, so catalog, documentation and overview have to
    // stay in this order.
    const TNotesMenuVisibility v = NotesMenuVisibility(
        { row.catalog, row.documentation, row.overview }, row.mainSelection, row.hasCatalogPage,
        row.hasDocuPage);
    EXPECT_EQ(v.Export, row.exportShown);
    EXPECT_EQ(v.Import, row.exportShown) << "import follows export";
    EXPECT_EQ(v.Overview, row.overviewShown);
    EXPECT_EQ(v.Menu, row.exportShown);
}

// A kind of note counts when its setting is on and its page exists, or when the main selection is
// active. With catalogue notes on but just a documentation page present, nothing is shown. The
// overview needs its own setting and a visible export: in the first row its setting is on and it
// still stays hidden.
INSTANTIATE_TEST_SUITE_P(Table, NotesMenuTest,
    testing::Values(NotesCase { { "all_off" }, false, false, true, true, true, true, false, false },
        NotesCase { { "catalogue_notes_with_a_catalogue_page" }, true, false, true, false, true,
            false, true, true },
        NotesCase { { "catalogue_notes_without_one" }, true, false, true, false, false, true,
            false, false },
        NotesCase { { "documentation_notes_with_a_docu_page" }, false, true, true, false, false,
            true, true, true },
        NotesCase { { "main_selection_offers_any_kind" }, false, true, true, true, false, false,
            true, true },
        NotesCase { { "overview_switched_off" }, true, true, false, false, true, true, true,
            false }),
    RowName);

TEST(NotesSettings, Read_CatalogueNotesFromAnyOfThreeAttributes)
{
    const QString folder = zubtest::NewFolder();
    const QString path = folder + u"/katalog.qkk"_s;
    zubtest::WriteBytes(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(path, true));
    const QString partsList = u"DATABASE\\RelatedInfo\\Stueckliste\\Notiz"_s;
    const QString image = u"DATABASE\\RelatedInfo\\Image\\Notiz"_s;

    // Nothing has been written yet, so this pins the defaults: a project without these keys has
    // all notes switched on.
    TNotesSettings defaults = TNotesSettings::Read(config);
    EXPECT_TRUE(defaults.Catalog && defaults.Documentation && defaults.Overview);

    config.WriteAttributeBool(partsList, u"Visible"_s, false);
    config.WriteAttributeBool(image, u"Visible"_s, false);
    config.WriteAttributeBool(u"DATABASE\\RelatedInfo\\Doku\\Notiz"_s, u"Visible"_s, false);
    // The overview switch is a value below the parts list key, whereas the others are attributes
    // of their keys.
    config.WriteBool(partsList + u"\\ShowNotesOverview"_s, false);
    TNotesSettings off = TNotesSettings::Read(config);
    // EmbedVisible has not been written at this point, so without it the catalogue notes stay off
    // once both Visible attributes are false.
    EXPECT_FALSE(off.Catalog);
    EXPECT_FALSE(off.Documentation);
    EXPECT_FALSE(off.Overview);

    // Both Visible attributes remain false, which shows that the embedded one is enough by itself.
    config.WriteAttributeBool(partsList, u"EmbedVisible"_s, true);
    EXPECT_TRUE(TNotesSettings::Read(config).Catalog) << "notes embedded in the parts list";
}

// Options is what the page asks for; the other flags say what can be had at the moment. A part
// appears when both sides agree.
struct BarCase : NamedRow {
    bool hasPage;
    int options;
    bool connected;
    bool fastSearchActive;
    bool filterUsable;
    const char *expected; // the parts shown: F fast search, L left panel, B filter button
};

class FilterBarTest : public testing::TestWithParam<BarCase>
{
};

TEST_P(FilterBarTest, FilterBarVisibility_ShowsWhatThePageAsksForAndCanHave)
{
    const BarCase &row = GetParam();
    const TFilterBarVisibility v = FilterBarVisibility(
        row.hasPage, row.options, row.connected, row.fastSearchActive, row.filterUsable);
    // The letters are appended in the fixed order F, L, B, which the expected strings have to
    // follow.
    QString shown;
    if (v.FastSearch)
        shown += u'F';
    if (v.LeftPanel)
        shown += u'L';
    if (v.FilterButton)
        shown += u'B';
    EXPECT_EQ(shown, QString::fromUtf8(row.expected));
    // The bar has no column of its own: it must be visible exactly when at least one part is, so
    // an empty bar would fail here.
    EXPECT_EQ(v.Bar, !shown.isEmpty());
}

// With options 7 and every condition met, all three parts appear. Losing the page or the
// connection clears them all, while an unusable filter takes away just its button: options 6 then
// leaves "L". Options 0 shows nothing even though everything is available.
INSTANTIATE_TEST_SUITE_P(Table, FilterBarTest,
    testing::Values(BarCase { { "everything" }, true, 7, true, true, true, "FLB" },
        BarCase { { "no_page" }, false, 7, true, true, true, "" },
        BarCase { { "database_closed" }, true, 7, false, true, true, "" },
        BarCase { { "fast_search_not_active" }, true, 1, true, false, true, "" },
        BarCase { { "filter_not_usable" }, true, 6, true, true, false, "L" },
        BarCase { { "page_wants_nothing" }, true, 0, true, true, true, "" }),
    RowName);

} // namespace
