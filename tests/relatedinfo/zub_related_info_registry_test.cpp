// The page registry: identity and sizes of registrations, visibility of the
// built-in pages per configuration and place, plug-in pages.

#include "zub_related_info_fixture.h"

#include "relatedinfo/zub_related_info_registry.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace reltest;

namespace
{

const QString Parts = u"DATABASE\\RelatedInfo\\Stueckliste"_s;

class RelatedInfoRegistry : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterBuiltInRelatedInfoPages(); }

    // The visibility of the nine built-in pages, in registration order.
    static std::vector<bool> BuiltInVisibility(TZubConfig &config, TRelatedInfoEntryOptions places)
    {
        std::vector<bool> shown;
        for (int i = 0; i < RelatedInfoEntryCount(); ++i) {
            const TRelatedInfoEntry &entry = *GetRelatedInfoEntry(i);
            if (!entry.PageClass.startsWith(u"TRelatedInfo"_s))
                continue;
            shown.push_back(IsRelatedInfoEntryVisible(config, entry, places));
        }
        return shown;
    }
};

TEST_F(RelatedInfoRegistry, BuiltInPages_InTheirOrderWithTheirSizes)
{
    ASSERT_GE(RelatedInfoEntryCount(), 9);
    const TRelatedInfoEntry &usage = *GetRelatedInfoEntry(2);
    EXPECT_EQ(usage.BaseKey, u"DATABASE\\RelatedInfo\\Stueckliste\\Usage"_s);
    EXPECT_EQ(usage.Options.ToBits(), 7u);
    EXPECT_EQ(usage.ActWidth, -1);
    const TRelatedInfoEntry &history = *GetRelatedInfoEntry(3);
    EXPECT_EQ(history.MaxDBVersion, 4.4);
    EXPECT_EQ(history.ActWidth, 300);
    EXPECT_EQ(history.ActHeight, 250);
    EXPECT_EQ(GetRelatedInfoEntry(8)->SectionKey, u"DATABASE\\RelatedInfo\\Doku"_s);
    // registering them again keeps their number and places
    const int count = RelatedInfoEntryCount();
    RegisterBuiltInRelatedInfoPages();
    EXPECT_EQ(RelatedInfoEntryCount(), count);
    EXPECT_EQ(GetRelatedInfoEntry(2), &usage);
}

// The nine built-in pages: common info, document links, usage, history,
// substitution, schematic, parts-list notes, drawing notes, document notes.
struct TVisibilityCase {
    const char *Name;
    bool Authoring;
    std::function<void(TZubConfig &)> Write;
    TRelatedInfoEntryOptions Places;
    std::vector<bool> Shown;
};

void PrintTo(const TVisibilityCase &row, std::ostream *out)
{
    *out << row.Name;
}

class RelatedInfoVisibility : public RelatedInfoRegistry,
                              public ::testing::WithParamInterface<TVisibilityCase>
{
};

TEST_P(RelatedInfoVisibility, BuiltInPages)
{
    const TVisibilityCase &row = GetParam();
    auto config = OpenProject(u"6.1"_s, row.Write, row.Authoring);
    EXPECT_EQ(BuiltInVisibility(*config, row.Places), row.Shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, RelatedInfoVisibility,
    ::testing::Values(
        // nothing configured: the pages without reoDefVisible are hidden,
        // "VIEWER\MitDokuLink" missing shows the document links
        TVisibilityCase { "NothingConfigured", false, {}, {},
            { false, true, true, true, false, true, true, true, true } },
        // authoring mode hides the notes pages
        TVisibilityCase { "Authoring", true, {}, {},
            { false, true, true, true, false, true, false, false, false } },
        TVisibilityCase { "Configured",
            false,
            [](TZubConfig &c) {
                c.WriteBool(u"VIEWER\\MitDokuLink"_s, false);
                c.WriteAttributeBool(Parts + u"\\CommonInfo"_s, u"Visible"_s, true);
                c.WriteAttributeBool(Parts + u"\\Usage"_s, u"Visible"_s, false);
            },
            {}, { true, false, false, true, false, true, true, true, true } },
        // a missing place attribute hides even a page shown by default
        TVisibilityCase { "TreePlaceMissing", false, {}, { reoTreeVisible },
            { false, false, false, false, false, false, false, false, false } },
        TVisibilityCase { "TreePlaceSet", false,
            [](TZubConfig &c) {
                c.WriteAttributeBool(Parts + u"\\CommonInfo"_s, u"EmbedVisible"_s, true);
                c.WriteAttributeBool(u"VIEWER\\MitDokuLink"_s, u"EmbedVisible"_s, true);
            },
            { reoTreeVisible }, { true, true, false, false, false, false, false, false, false } }),
    [](const ::testing::TestParamInfo<TVisibilityCase> &info) { return info.param.Name; });

TEST_F(RelatedInfoRegistry, Lookups_PlacesAndOptions)
{
    auto config = OpenProject(u"6.1"_s, [](TZubConfig &c) {
        c.WriteAttributeBool(Parts + u"\\CommonInfo"_s, u"EmbedVisible"_s, true);
        c.WriteAttributeBool(Parts + u"\\Usage"_s, u"EmbedVisible"_s, true);
    });
    // usage lacks reoTreeVisible: skipped for the tree, though its attribute says yes
    EXPECT_EQ(GetVisibleRelatedInfoPageKey(*config, Parts, { reoTreeVisible }),
        Parts + u"\\CommonInfo"_s);
    EXPECT_TRUE(IsRelatedInfoPageVisible(*config, Parts, Parts + u"\\Usage"_s, { reoTreeVisible }));
    EXPECT_FALSE(HasVisibleRelatedInfoPage(*config, Parts, { reoBesidePartsList }));
    EXPECT_FALSE(IsRelatedInfoPageVisible(*config, Parts, u"no such page"_s, {}));
    // the first visible common entry of the parts list is the usage page
    EXPECT_EQ(GetVisibleRelatedInfoPageKey(*config, Parts, { reoCommonEntry }),
        Parts + u"\\Usage"_s);
    EXPECT_TRUE(HasCommonRelatedInfoPage(*config, u"DATABASE\\RelatedInfo\\Image"_s, true));
    EXPECT_FALSE(HasCommonRelatedInfoPage(*config, u"DATABASE\\RelatedInfo\\Doku"_s, true));
    EXPECT_TRUE(HasCommonRelatedInfoPage(*config, u"DATABASE\\RelatedInfo\\Doku"_s, false));
}

TEST_F(RelatedInfoRegistry, FlyerPage_MadeForTheFlyerFirstElseTheCataloguesBuiltInPage)
{
    // nothing shown in the flyer: no page
    auto none = OpenProject(u"6.1"_s, [](TZubConfig &) {});
    EXPECT_EQ(GetFlyerRelatedInfoPageKey(*none, Parts), QString());
    // built-in pages are not made for the flyer: the first one the catalogue
    // shows there, in registration order
    auto notes = OpenProject(u"6.1"_s, [](TZubConfig &c) {
        c.WriteAttributeBool(Parts + u"\\Notiz"_s, u"FlyerVisible"_s, true);
        c.WriteAttributeBool(Parts + u"\\Usage"_s, u"FlyerVisible"_s, true);
        c.WriteAttributeBool(u"DATABASE\\RelatedInfo\\Image\\Notiz"_s, u"FlyerVisible"_s, true);
    });
    EXPECT_EQ(GetFlyerRelatedInfoPageKey(*notes, Parts), Parts + u"\\Usage"_s);
    EXPECT_EQ(GetFlyerRelatedInfoPageKey(*notes, u"DATABASE\\RelatedInfo\\Doku"_s), QString());
    // a page made for the flyer comes before them
    const QString section = u"TEST\\Flyer"_s;
    RegisterRelatedInfoPage(section, u"TEST\\Flyer\\Built"_s, { reoKeldmar }, 0,
        RelatedInfoNoMaxVersion, -1, -1, -1, -1, -1, -1, u"TPageBuilt"_s, u"!!B"_s, -1, -1);
    RegisterRelatedInfoPage(section, u"Plugin\\RelatedInfo\\Flyer"_s,
        { reoKeldmar, reoFlyerVisible }, 0, RelatedInfoNoMaxVersion, -1, -1, -1, -1, -1, -1,
        QString(), u"Flyer"_s, 3, 0);
    auto both = OpenProject(u"6.1"_s, [](TZubConfig &c) {
        c.WriteAttributeBool(u"TEST\\Flyer\\Built"_s, u"FlyerVisible"_s, true);
        c.WriteAttributeBool(u"Plugin\\RelatedInfo\\Flyer"_s, u"FlyerVisible"_s, true);
    });
    EXPECT_EQ(GetFlyerRelatedInfoPageKey(*both, section), u"Plugin\\RelatedInfo\\Flyer"_s);
    // the plug-in's page switched off there, the other page not switched on: none
    auto off = OpenProject(u"6.1"_s, [](TZubConfig &c) {
        c.WriteAttributeBool(u"Plugin\\RelatedInfo\\Flyer"_s, u"FlyerVisible"_s, false);
    });
    EXPECT_EQ(GetFlyerRelatedInfoPageKey(*off, section), QString());
}

TEST_F(RelatedInfoRegistry, Registration_IdentityAndSizes)
{
    const QString section = u"TEST\\Registration"_s;
    TRelatedInfoEntry *first = RegisterRelatedInfoPage(section, u"TEST\\Key"_s, { reoKeldmar }, 0,
        RelatedInfoNoMaxVersion, 120, 80, -1, -1, -1, 0, u"TPageA"_s, u"!!A"_s, -1, -1);
    EXPECT_EQ(first->ActWidth, 120);
    EXPECT_EQ(first->ActHeight, 0);
    const int count = RelatedInfoEntryCount();
    // another class under the same key: a second entry
    TRelatedInfoEntry *second = RegisterRelatedInfoPage(section, u"TEST\\Key"_s, {}, 0, 1, -1, -1,
        -1, -1, -1, -1, u"TPageB"_s, u"!!B"_s, -1, -1);
    EXPECT_NE(second, first);
    EXPECT_EQ(RelatedInfoEntryCount(), count + 1);
    // the same class again: the first entry changes in place
    TRelatedInfoEntry *again = RegisterRelatedInfoPage(section, u"TEST\\Other"_s, {}, 0, 1, 10, 20,
        -1, -1, -1, -1, u"TPageA"_s, u"!!A2"_s, -1, -1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->BaseKey, u"TEST\\Other"_s);
    EXPECT_EQ(first->ActHeight, 20);
    EXPECT_EQ(RelatedInfoEntryCount(), count + 1);
    EXPECT_EQ(FindRelatedInfoEntry(section, u"TPageB"_s, -1, -1), second);
    EXPECT_EQ(FindRelatedInfoEntry(section, u"TPageC"_s, -1, -1), nullptr);
}

TEST_F(RelatedInfoRegistry, PluginPages_ThroughTheHostsRegistry)
{
    const QString section = u"TEST\\Plugins"_s;
    TPluginRelInfoPageInfo info = ParseRelInfoPageInfo(
        u"SectionKey=TEST\\Plugins\tBaseKey=Plugin\\RelatedInfo\\Mine\tDisplayText=Mine\t"
        "Options=[reoKeldmar,reoDefVisible]\tDefMinWidth=150\tDefMinHeight=90"_s);
    RelatedInfoPageRegistry().RegisterPluginPage(info, 2, 1);
    const TRelatedInfoEntry *entry = FindRelatedInfoEntry(section, QString(), 2, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsPluginPage());
    EXPECT_EQ(entry->ActWidth, 150);
    // a page key under "Plugin\RelatedInfo\" reads the attribute "Visible"
    auto config = OpenProject(u"6.1"_s, [](TZubConfig &c) {
        c.WriteAttributeBool(u"Plugin\\RelatedInfo\\Mine"_s, u"Visible"_s, false);
        c.WriteBool(u"X\\Plugin\\RelatedInfo\\Mine"_s, false);
    });
    EXPECT_FALSE(IsRelatedInfoEntryVisible(*config, *entry, {}));
    // only in the middle: the plain value at the key
    info.BaseKey = u"X\\Plugin\\RelatedInfo\\Mine"_s;
    RelatedInfoPageRegistry().RegisterPluginPage(info, 2, 2);
    const TRelatedInfoEntry *middle = FindRelatedInfoEntry(section, QString(), 2, 2);
    ASSERT_NE(middle, nullptr);
    EXPECT_FALSE(IsRelatedInfoEntryVisible(*config, *middle, {}));
    config->WriteBool(u"X\\Plugin\\RelatedInfo\\Mine"_s, true);
    EXPECT_TRUE(IsRelatedInfoEntryVisible(*config, *middle, {}));
}

} // namespace
