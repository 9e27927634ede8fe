// The search window's configurable page list over a real project file: the
// default list from the switches, the version gates, saving the switches and
// the duplicate check of the editing step.

#include "search/zub_page_configuration.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "support/zub_test_files.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Load and Save must be given the same key, or a saved list would not be found again.
const auto kKey = u"DATABASE\\Suche\\AvailSearches"_s;

// Builds a project file from the version and the given settings and opens it. The type held by
// each QVariant picks the write call: true goes through WriteBool, a QStringList through
// WriteStrings, and everything else is stored as text, so a number would be written as a string.
std::unique_ptr<TZubConfigExe> OpenPagesProject(
    const QString &version, const QList<std::pair<QString, QVariant>> &settings)
{
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    {
        TZubConfigXMLFast project;
        project.OpenFile(path);
        project.BeginCache();
        project.WriteString(u"DATABASE\\Version"_s, version);
        for (const auto &[key, value] : settings) {
            if (value.typeId() == QMetaType::Bool)
                project.WriteBool(key, value.toBool());
            else if (value.typeId() == QMetaType::QStringList)
                project.WriteStrings(key, value.toStringList());
            else
                project.WriteString(key, value.toString());
        }
        project.EndCache();
    }
    auto config = std::make_unique<TZubConfigExe>();
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    return config;
}

// Gives the ids in list order, so comparing the result checks the order of the pages as well as
// their presence.
QStringList PageIds(const TPageConfigurationList &list)
{
    QStringList ids;
    for (int i = 0; i < list.Count(); ++i)
        ids.append(list.Page(i)->PageId);
    return ids;
}

struct DefaultCase {
    const char *name;
    QList<std::pair<QString, QVariant>> settings;
    QStringList expected;
};

class DefaultListTest : public testing::TestWithParam<DefaultCase>
{
};

// Nothing is stored under kKey in these projects, so Load has to make up the list from the VIEWER
// switches alone.
TEST_P(DefaultListTest, SwitchesDecideTheDefaultPages)
{
    const auto config = OpenPagesProject(u"6.1"_s, GetParam().settings);
    TPageConfigurationList list;
    list.Load(config.get(), kKey);
    EXPECT_EQ(PageIds(list), GetParam().expected);
    EXPECT_EQ(list.Config(), config.get());
}

// Catalog is present in all cases, even with no switch set. VolltextSucheStart only moves
// Documentation to the front; it does not add the page, so in the last case, where
// MitVolltextSuche is unset, Catalog stays alone.
INSTANTIATE_TEST_SUITE_P(Switches, DefaultListTest,
    testing::Values(DefaultCase { "Unset", {}, { u"Catalog"_s } },
        DefaultCase { "BothOn",
            { { u"VIEWER\\MitVolltextSuche"_s, true }, { u"VIEWER\\MitKombiSuche"_s, true } },
            { u"Catalog"_s, u"Documentation"_s, u"Combined"_s } },
        DefaultCase { "BothOnDocumentsFirst",
            { { u"VIEWER\\MitVolltextSuche"_s, true }, { u"VIEWER\\MitKombiSuche"_s, true },
                { u"VIEWER\\VolltextSucheStart"_s, true } },
            { u"Documentation"_s, u"Catalog"_s, u"Combined"_s } },
        DefaultCase { "DocumentsFirstWithoutDocuments",
            { { u"VIEWER\\VolltextSucheStart"_s, true } }, { u"Catalog"_s } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageConfiguration, DefaultTitlesOnlyInLanguagesWithAPack)
{
    // no language pack is installed: German is the program's own, English
    // starts empty
    const auto config = OpenPagesProject(
        u"6.1"_s, { { u"VIEWER\\LANGUAGES"_s, QStringList { u"DE"_s, u"EN"_s } } });
    ASSERT_EQ(config->GetViewerLanguages(false), (QStringList { u"DE"_s, u"EN"_s }));
    TPageConfigurationList list;
    list.Load(config.get(), kKey);
    ASSERT_EQ(list.Count(), 1);
    const TPageConfigurationItem *catalog = list.Page(0);
    EXPECT_EQ(catalog->Title.GetText(u"DE"_s), u"&Suche im Teilekatalog"_s);
    EXPECT_TRUE(catalog->Title.HasLanguage(u"EN"_s));
    // The language entry exists but its text is empty, which is why HasLanguage and GetText are
    // checked separately.
    EXPECT_EQ(catalog->Title.GetText(u"EN"_s), QString());
    EXPECT_EQ(catalog->DefaultTitle(u"DE"_s), u"&Suche im Teilekatalog"_s);
    // The display text joins the name of the page type and the page's title with an arrow.
    EXPECT_EQ(catalog->DisplayText(u"DE"_s), u"Teilesuche -> &Suche im Teilekatalog"_s);
}

struct VersionCase {
    const char *version;
    QStringList kept;
};

class VersionGateTest : public testing::TestWithParam<VersionCase>
{
};

// Stores five ids, one of them unknown, and reads them back under the version of the case. The
// pages that remain keep their stored order: with 5.1 Substitution still comes before Catalog.
TEST_P(VersionGateTest, UnavailableAndUnknownPagesAreDropped)
{
    const auto config = OpenPagesProject(QString::fromLatin1(GetParam().version), {});
    {
        TPageConfigurationList stored;
        for (const QString &id :
            { u"Substitution"_s, u"EDocu"_s, u"Bogus"_s, u"Catalog"_s, u"Combined"_s }) {
            // The id is set directly on the item, without EditItem and its duplicate check.
            static_cast<TPageConfigurationItem *>(stored.AddItem())->PageId = id;
        }
        stored.Save(config.get(), kKey);
    }
    TPageConfigurationList list;
    list.Load(config.get(), kKey);
    EXPECT_EQ(PageIds(list), GetParam().kept);
}

// Of the versions tried, Substitution needs 5.1 and EDocu 5.0, while Catalog and Combined are kept
// even with 4.7. Bogus is dropped in every case.
INSTANTIATE_TEST_SUITE_P(Versions, VersionGateTest,
    testing::Values(
        VersionCase { "5.1", { u"Substitution"_s, u"EDocu"_s, u"Catalog"_s, u"Combined"_s } },
        VersionCase { "5.0", { u"EDocu"_s, u"Catalog"_s, u"Combined"_s } },
        VersionCase { "4.7", { u"Catalog"_s, u"Combined"_s } }),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.version);
        // GoogleTest allows only letters, digits and underscores in parameter names, so "5.1"
        // becomes "5_1".
        return name.replace(u'.', u'_').toStdString();
    });

// The last argument of SearchPageIndex chooses the counting: false numbers all known types, true
// only those the version offers. Combined is therefore 3 in the full count but 2 for version 4.7,
// and a type that is not offered gives -1 when only offered ones count.
TEST(PageConfiguration, AvailabilityAndIndexFollowTheVersion)
{
    const auto config = OpenPagesProject(u"5.0"_s, {});
    EXPECT_TRUE(IsSearchPageAvailable(*config, u"EDocu"_s));
    EXPECT_FALSE(IsSearchPageAvailable(*config, u"Substitution"_s));
    EXPECT_FALSE(IsSearchPageAvailable(*config, u"Bogus"_s));
    EXPECT_EQ(SearchPageIndex(*config, u"Combined"_s, false), 3);
    EXPECT_EQ(SearchPageIndex(*config, u"Substitution"_s, false), 4);
    EXPECT_EQ(SearchPageIndex(*config, u"Substitution"_s, true), -1);
    const auto old = OpenPagesProject(u"4.7"_s, {});
    EXPECT_EQ(SearchPageIndex(*old, u"Combined"_s, true), 2); // EDocu is not counted
    EXPECT_EQ(SearchPageIndex(*old, u"Bogus"_s, false), -1);
}

// Saving also sets the switches to match the list: removing Documentation turns MitVolltextSuche
// off, adding Combined turns MitKombiSuche on.
TEST(PageConfiguration, SaveWritesTheSwitchesAndTheElements)
{
    const auto config = OpenPagesProject(u"6.1"_s,
        { { u"VIEWER\\MitVolltextSuche"_s, true },
            { u"VIEWER\\LANGUAGES"_s, QStringList { u"DE"_s, u"EN"_s } } });
    TPageConfigurationList list;
    list.Load(config.get(), kKey);
    ASSERT_EQ(PageIds(list), (QStringList { u"Catalog"_s, u"Documentation"_s }));
    // Index 1 is Documentation, as the assertion before has made sure.
    list.Delete(1);
    auto *combined = static_cast<TPageConfigurationItem *>(list.AddItem());
    combined->PageId = u"Combined"_s;
    combined->Title.SetText(u"EN"_s, u"Everything"_s);
    list.Save(config.get(), kKey);

    // Each default is the opposite of the expected value, so a switch that was never written would
    // fail the test.
    EXPECT_FALSE(config->ReadBool(u"VIEWER\\MitVolltextSuche"_s, true));
    EXPECT_TRUE(config->ReadBool(u"VIEWER\\MitKombiSuche"_s, false));
    TPageConfigurationList again;
    again.Load(config.get(), kKey);
    EXPECT_EQ(PageIds(again), (QStringList { u"Catalog"_s, u"Combined"_s }));
    EXPECT_EQ(again.FindPage(u"Combined"_s)->Title.GetText(u"EN"_s), u"Everything"_s);
    EXPECT_EQ(again.FindPage(u"Catalog"_s)->Title.GetText(u"DE"_s), u"&Suche im Teilekatalog"_s);
    EXPECT_EQ(again.FindPage(u"Documentation"_s), nullptr);
}

QStringList g_messages;
int RecordMessage(QObject *, const QString &text, const QString &, int)
{
    g_messages.append(text);
    return IDOK;
}

// EditItem first runs the item editor and then looks for a duplicate. On a second Catalog page it
// reports a message and returns false, but does not roll back what the editor changed.
TEST(PageConfiguration, EditingASecondCatalogPageFails)
{
    const auto config = OpenPagesProject(u"6.1"_s, {});
    TPageConfigurationList list;
    list.Load(config.get(), kKey);
    auto *added = static_cast<TPageConfigurationItem *>(list.AddItem());
    QString chosen;
    // Takes the place of the dialog. It captures chosen by reference, so each EditItem call below
    // uses the value set just before it.
    TPageConfigurationList::SetItemEditor([&chosen](TPageConfigurationItem &item, QWidget *) {
        item.PageId = chosen;
        return true;
    });
    g_messages.clear();
    SetWideMessageBoxHandler(RecordMessage);

    chosen = u"Catalog"_s;
    EXPECT_FALSE(list.EditItem(added, nullptr));
    EXPECT_EQ(g_messages, (QStringList { u"Registerkarte schon vorhanden"_s }));
    EXPECT_EQ(added->PageId, u"Catalog"_s); // keeps what the dialog wrote

    g_messages.clear();
    chosen = u"Combined"_s;
    // The same item is edited again; no other page is Combined, so it is accepted without a
    // message.
    EXPECT_TRUE(list.EditItem(added, nullptr));
    EXPECT_TRUE(g_messages.isEmpty());

    SetWideMessageBoxHandler(nullptr);
    // The editor refers to the local variable chosen and must be removed before that goes out of
    // scope.
    TPageConfigurationList::SetItemEditor({});
}

// A minimal TConfigItem of another class, whose empty overrides only make it possible to create
// one. It serves as a wrong argument for Assign.
class OtherItem : public TConfigItem
{
public:
    void Load(IZubConfigNat *, const QString &) override { }
    void Save(IZubConfigNat *, const QString &) override { }
    void GetText(int, const QString &, QString &) override { }
    void Assign(const TConfigItem &) override { }
};

class OtherList : public TConfigList
{
public:
    bool EditItem(TConfigItem *, QWidget *) override { return false; }
};

// Assign makes new items instead of sharing them: the first pages of both lists are different
// objects with the same title. An item or list of another class is refused with a QKException.
TEST(PageConfiguration, AssignCopiesAndRejectsForeignClasses)
{
    const auto config = OpenPagesProject(u"6.1"_s, { { u"VIEWER\\MitKombiSuche"_s, true } });
    TPageConfigurationList list;
    list.Load(config.get(), kKey);
    TPageConfigurationList copy;
    copy.Assign(list);
    EXPECT_EQ(PageIds(copy), PageIds(list));
    EXPECT_NE(copy.Page(0), list.Page(0));
    EXPECT_EQ(copy.Page(0)->Title.GetText(u"DE"_s), list.Page(0)->Title.GetText(u"DE"_s));

    OtherItem foreignItem;
    OtherList foreignList;
    EXPECT_THROW(copy.Page(0)->Assign(foreignItem), QKException);
    EXPECT_THROW(copy.Assign(foreignList), QKException);
}

} // namespace
