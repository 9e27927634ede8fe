// The user's parts-list page settings over a real project and user file:
// built-in and project defaults, the tree switch, per-catalogue column widths
// across a reload, changed columns and the reset.

#include "config/zub_user_settings.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include "config_test_util.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// Holds one project file and the open configuration over it. config is declared last, so it is
// destroyed first, while the hooks and paths declared above it still exist.
class UserSettingsTest : public testing::Test
{
protected:
    // The order matters: the personal folder is set and the project file written before Open(),
    // which expects both the project and the user file to open.
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        // config is still null during this first call, so WriteProject only writes the file and
        // skips the reload. The VIEWER\Kennung value written here is what tells one catalogue from
        // another in the width tests.
        WriteProject([](TZubConfigXMLFast &project) {
            project.SetFileVersion(1.1);
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
        });
        config = Open();
    }

    // Changes the project file through a separate writer, not through config, then reloads the
    // open configuration so that the next Load() sees the new project values.
    void WriteProject(const std::function<void(TZubConfigXMLFast &)> &change)
    {
        ChangeInBatch<TZubConfigXMLFast>(projectPath, change);
        if (config)
            config->Reload();
    }

    // Uses EXPECT and not ASSERT because a fatal assertion can only stand in a function returning
    // void. After a failure the half-opened object is therefore still returned.
    std::unique_ptr<TZubConfigExe> Open()
    {
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(projectPath, true));
        EXPECT_TRUE(opened->OpenUserFile());
        return opened;
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
};

// Columns "TABLE.FIELD" with widths.
TColDescriptions Columns(const QList<std::pair<QString, int>> &columns)
{
    TColDescriptions list;
    for (const auto &[name, width] : columns) {
        auto column = std::make_unique<TColDescription>();
        // The name is split at its first dot: "KATALOG.K_POS" gives the table "KATALOG" and the
        // field "K_POS".
        column->TableName = name.section(u'.', 0, 0);
        column->FieldName = name.section(u'.', 1);
        column->Width = width;
        list.Add(std::move(column));
    }
    return list;
}

// Reduces a column list to its widths in list order, so that one comparison covers both the values
// and their positions.
QList<int> Widths(const TColDescriptions &columns)
{
    QList<int> widths;
    for (int i = 0; i < columns.Count(); ++i)
        widths.append(columns.GetItem(i)->Width);
    return widths;
}

} // namespace

// With neither project nor user keys the fallbacks must come from the settings class itself. The
// flyer's left and top are -1 while its size has real values, and a key that the class does not
// know reads as 0 or false.
TEST_F(UserSettingsTest, NothingConfigured_GivesTheBuiltInDefaults)
{
    TZubUserSettings settings;
    EXPECT_FALSE(settings.IsLoaded());
    settings.Load(*config);
    EXPECT_TRUE(settings.IsLoaded());
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 230);
    EXPECT_EQ(settings.GetInteger(UserSetting::PercentImageLandscape), 80);
    EXPECT_EQ(settings.GetInteger(UserSetting::PercentImagePortrait), 60);
    EXPECT_EQ(settings.GetInteger(UserSetting::RelInfoFlyerLeft), -1);
    EXPECT_EQ(settings.GetInteger(UserSetting::RelInfoFlyerTop), -1);
    EXPECT_EQ(settings.GetInteger(UserSetting::RelInfoFlyerWidth), 300);
    EXPECT_EQ(settings.GetInteger(UserSetting::RelInfoFlyerHeight), 200);
    EXPECT_TRUE(settings.GetBoolean(UserSetting::ShowTree));
    EXPECT_FALSE(settings.GetBoolean(UserSetting::StuecklisteUnten));
    EXPECT_TRUE(settings.GetBoolean(UserSetting::ShowRelInfoRight));
    EXPECT_EQ(settings.GetInteger(u"\\NieGesetzt"), 0);
    EXPECT_FALSE(settings.GetBoolean(u"\\NieGesetzt"));
}

// Shows the order of lookup, user key before project key before built-in value: PixelTree is 99
// and not the project's 150, while RelInfoFlyerWidth, which the user never set, is the project's
// 400 and not the built-in 300.
TEST_F(UserSettingsTest, ProjectDefaults_AndTheUsersKeysBeforeThem)
{
    WriteProject([](TZubConfigXMLFast &project) {
        project.WriteInteger(u"VIEWER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s, 150);
        project.WriteInteger(
            u"VIEWER\\UserSettings\\TreeImagePartsListSettings\\RelInfoFlyerWidth"_s, 400);
        // This project default lies directly under VIEWER, unlike the two above, which lie under
        // VIEWER\UserSettings. The user's counterpart written further down is under
        // USER\UserSettings.
        project.WriteBool(u"VIEWER\\StuecklisteUnten"_s, true);
    });
    config->WriteInteger(u"USER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s, 99);
    TZubUserSettings settings;
    settings.Load(*config);
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 99);
    EXPECT_EQ(settings.GetInteger(UserSetting::RelInfoFlyerWidth), 400);
    EXPECT_TRUE(settings.GetBoolean(UserSetting::StuecklisteUnten));

    // A stored false must beat the project's true, so it is the presence of the user's key that
    // decides, not its value. The second Load() on the same object must also replace the true read
    // before.
    config->WriteBool(u"USER\\UserSettings\\StuecklisteUnten"_s, false);
    settings.Load(*config);
    EXPECT_FALSE(settings.GetBoolean(UserSetting::StuecklisteUnten));
}

// Saved without a change, the settings store nothing: the catalogue's
// defaults stay the catalogue's; a changed value alone is written.
TEST_F(UserSettingsTest, UnchangedValuesAndWidths_AreNotWritten)
{
    WriteProject([](TZubConfigXMLFast &project) {
        project.WriteInteger(
            u"VIEWER\\UserSettings\\TreeImagePartsListSettings\\RelInfoFlyerWidth"_s, 400);
    });
    TZubUserSettings settings;
    settings.Load(*config);
    // 400 is what Load() took from the project, so this assignment is no change, and Save() must
    // not even create the parent key.
    settings.SetInteger(UserSetting::RelInfoFlyerWidth, 400);
    settings.Save(*config);
    EXPECT_FALSE(config->KeyExists(u"USER\\UserSettings"_s));

    // Now one value differs from what was loaded (321 against 230). Only its key may appear; the
    // project's flyer width and the untouched ShowTree stay out of the user file.
    settings.SetInteger(UserSetting::PixelTree, 321);
    settings.Save(*config);
    EXPECT_FALSE(config->KeyExists(
        u"USER\\UserSettings\\TreeImagePartsListSettings\\RelInfoFlyerWidth"_s));
    EXPECT_FALSE(config->KeyExists(u"USER\\UserSettings\\ShowTree"_s));
    EXPECT_EQ(config->ReadInteger(u"USER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s, 0), 321);
    // changed back after that save: written back
    settings.SetInteger(UserSetting::PixelTree, 230);
    // 230 equals the built-in default, yet it must be written: the user file still holds 321 from
    // the save before, and skipping the write would bring 321 back at the next load.
    settings.Save(*config);
    EXPECT_EQ(config->ReadInteger(u"USER\\UserSettings\\TreeImagePartsListSettings\\PixelTree"_s, 0), 230);

    // the widths of a level, once stored, and not again
    settings.PartsListSettings().StoreColumns(u"Std"_s, Columns({ { u"MAT.M_NR"_s, 9 } }), *config);
    // A further save after storing widths leaves a single catalogue entry under CDKey.
    settings.Save(*config);
    EXPECT_EQ(config->ReadAttributeInteger(u"USER\\UserSettings\\CDKey"_s, u"Count"_s, 0), 1);
}

// Runs through combinations of the project's switch and the user's key. In this table the tree is
// shown just when neither of them says false, so a user's true cannot bring back a tree that the
// project turned off.
TEST_F(UserSettingsTest, ShowTree_FollowsTheProjectsTreeSwitchFirst)
{
    struct Case {
        const char *name;
        // An empty optional means that the key is absent, which is not the same as a stored false:
        // "nothing" expects true, "user_off" expects false.
        std::optional<bool> mitTree;
        std::optional<bool> user;
        bool expected;
    };
    const Case cases[] = {
        { "nothing", std::nullopt, std::nullopt, true },
        { "user_off", std::nullopt, false, false },
        { "project_off_user_on", false, true, false },
        { "project_on_user_off", true, false, false },
        { "project_on", true, std::nullopt, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one configuration, so both keys are deleted before they are set.
        // Otherwise the false of "project_on_user_off" would still be there for "project_on",
        // which expects true.
        WriteProject([&](TZubConfigXMLFast &project) {
            project.DeleteKey(u"VIEWER\\MitTree"_s);
            if (c.mitTree)
                project.WriteBool(u"VIEWER\\MitTree"_s, *c.mitTree);
        });
        config->DeleteKey(u"USER\\UserSettings\\ShowTree"_s);
        if (c.user)
            config->WriteBool(u"USER\\UserSettings\\ShowTree"_s, *c.user);
        // A new object for each case, so that no value loaded for the case before can be carried
        // over.
        TZubUserSettings settings;
        settings.Load(*config);
        EXPECT_EQ(settings.GetBoolean(UserSetting::ShowTree), c.expected);
    }
}

// Goes from catalogue "Demo" to "Anderer" and back. Plain values such as PixelTree are shared by
// both catalogues, while column widths belong to the one whose Kennung was current when they were
// saved.
TEST_F(UserSettingsTest, ValuesAndColumnWidthsPerCatalogue_SurviveAReload)
{
    {
        // The inner scope ends the life of this object, so the later checks can only get their
        // values through the configuration.
        TZubUserSettings settings;
        settings.Load(*config);
        settings.SetInteger(UserSetting::PixelTree, 321);
        settings.SetBoolean(UserSetting::ShowRelInfoRight, false);
        settings.SetBoolean(UserSetting::StuecklisteUnten, true);
        settings.PartsListSettings().StoreColumns(
            u"Std"_s, Columns({ { u"KATALOG.K_POS"_s, 40 }, { u"MAT.M_NR"_s, 120 } }), *config);
        settings.PartsListSettings().StoreColumns(
            u"Kurz"_s, Columns({ { u"MAT.M_NR"_s, 77 } }), *config);
        settings.Save(*config);
    }
    EXPECT_EQ(config->ReadAttributeInteger(u"USER\\UserSettings\\CDKey"_s, u"Count"_s, 0), 1);
    // The entry must land in the user file and not in the project file, since config covers both.
    EXPECT_EQ(config->GetFileNameOfKey(u"USER\\UserSettings\\CDKey"_s), config->GetUserFileName());

    // A second catalogue in the same user file keeps its own widths.
    WriteProject([](TZubConfigXMLFast &project) {
        project.WriteString(u"VIEWER\\Kennung"_s, u"Anderer"_s);
    });
    {
        TZubUserSettings settings;
        settings.Load(*config);
        // Under the new Kennung no widths are found, although the same user file holds two levels
        // for "Demo".
        EXPECT_EQ(settings.PartsListSettings().Count(), 0);
        EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 321);
        settings.PartsListSettings().StoreColumns(
            u"Std"_s, Columns({ { u"KATALOG.K_POS"_s, 55 }, { u"MAT.M_NR"_s, 66 } }), *config);
        settings.Save(*config);
    }
    EXPECT_EQ(config->ReadAttributeInteger(u"USER\\UserSettings\\CDKey"_s, u"Count"_s, 0), 2);

    WriteProject(
        [](TZubConfigXMLFast &project) { project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s); });
    // Open() runs to its end before the assignment destroys the old configuration, so both objects
    // exist for a moment over the same files.
    config = Open();
    TZubUserSettings settings;
    settings.Load(*config);
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 321);
    EXPECT_FALSE(settings.GetBoolean(UserSetting::ShowRelInfoRight));
    EXPECT_TRUE(settings.GetBoolean(UserSetting::StuecklisteUnten));
    // "Std" and "Kurz" come back as two separate levels. No levels are configured in this test, so
    // neither name is redirected to a standard level.
    EXPECT_EQ(settings.PartsListSettings().Count(), 2);
    // The widths start at 0, so 40 and 120 can only come from the stored level and not from the 55
    // and 66 saved for "Anderer".
    TColDescriptions columns = Columns({ { u"KATALOG.K_POS"_s, 0 }, { u"MAT.M_NR"_s, 0 } });
    settings.PartsListSettings().ApplyColumns(u"Std"_s, columns, *config);
    EXPECT_EQ(Widths(columns), (QList<int> { 40, 120 }));
    // Returning to "Demo" must find its old entry again; a count of 3 would mean that a duplicate
    // was added.
    EXPECT_EQ(config->ReadAttributeInteger(u"USER\\UserSettings\\CDKey"_s, u"Count"_s, 0), 2);
}

// Stored widths apply only to the same columns in the same order. Any other layout keeps the
// widths it came with, since a width matched by position alone would land on the wrong column.
TEST_F(UserSettingsTest, ChangedColumns_KeepTheirWidthsUntilStoredAgain)
{
    TZubUserSettings settings;
    settings.Load(*config);
    // A reference into settings. Nothing is saved in this test: stored widths are available to
    // ApplyColumns from memory.
    TPartsListSettings &widths = settings.PartsListSettings();
    widths.StoreColumns(
        u"Std"_s, Columns({ { u"KATALOG.K_POS"_s, 40 }, { u"MAT.M_NR"_s, 120 } }), *config);

    // The stored layout is K_POS, M_NR. The three variants swap the two columns, add a third and
    // drop the second.
    for (const auto &layout :
        { QList<std::pair<QString, int>> { { u"MAT.M_NR"_s, 5 }, { u"KATALOG.K_POS"_s, 6 } },
            QList<std::pair<QString, int>> {
                { u"KATALOG.K_POS"_s, 5 }, { u"MAT.M_NR"_s, 6 }, { u"MAT.M_BENENN"_s, 7 } },
            QList<std::pair<QString, int>> { { u"KATALOG.K_POS"_s, 5 } } }) {
        TColDescriptions columns = Columns(layout);
        // The widths from 5 to 7 differ from the stored 40 and 120, so even a partly applied level
        // would show up in the comparison.
        const QList<int> before = Widths(columns);
        widths.ApplyColumns(u"Std"_s, columns, *config);
        EXPECT_EQ(Widths(columns), before);
    }
    // Here the columns do match those of "Std", but nothing was stored under the name "Andere", so
    // 1 and 2 stay.
    TColDescriptions unknown = Columns({ { u"KATALOG.K_POS"_s, 1 }, { u"MAT.M_NR"_s, 2 } });
    widths.ApplyColumns(u"Andere"_s, unknown, *config);
    EXPECT_EQ(Widths(unknown), (QList<int> { 1, 2 }));
}

// Once levels are configured, a name that is not among them is stored under the standard level
// instead of getting a level of its own.
TEST_F(UserSettingsTest, ConfiguredLevels_UnknownLevelNamesUseTheStandardLevel)
{
    TStuecklistenDescription levels;
    levels.StandardLevel = u"Std"_s;
    // The standard level is deliberately second in the list, so that falling back to the first
    // level would not pass the test.
    levels.Add(std::make_unique<TEbenenDaten>())->Name = u"Erste"_s;
    levels.Add(std::make_unique<TEbenenDaten>())->Name = u"Std"_s;
    config->WriteStuecklistenDescription(levels);

    TZubUserSettings settings;
    settings.Load(*config);
    const TColDescriptions stored = Columns({ { u"MAT.M_NR"_s, 88 } });
    settings.PartsListSettings().StoreColumns(u"Unbekannt"_s, stored, *config);
    // Widths stored as "Unbekannt" must be found under "Std", and applying them by that name gives
    // 88.
    EXPECT_NE(settings.PartsListSettings().GetObject(u"Std"_s), nullptr);
    TColDescriptions columns = Columns({ { u"MAT.M_NR"_s, 0 } });
    settings.PartsListSettings().ApplyColumns(u"Std"_s, columns, *config);
    EXPECT_EQ(Widths(columns), QList<int> { 88 });
}

// Writes the stored form by hand: a Count attribute, then Settings0, Settings1 and so on, with the
// name and field names as attributes and the widths as text separated by semicolons.
TEST_F(UserSettingsTest, HandEditedWidths_CostOnlyThatLevel)
{
    const QString entry = TZubUserSettings::GetCatalogKeyPath(*config, true);
    const QString key = entry + u"\\PartsListSettings"_s;
    // Count announces both entries, so the good one is read after the broken one.
    config->WriteAttributeInteger(key, u"Count"_s, 2);
    config->WriteAttribute(key + u"\\Settings0"_s, u"Name"_s, u"Kaputt"_s);
    // The "x" is not a number. The level is dropped as a whole and does not survive with only 10
    // and 30, which would shift the widths against the columns.
    config->WriteString(key + u"\\Settings0"_s, u"10;x;30"_s);
    config->WriteAttribute(key + u"\\Settings1"_s, u"Name"_s, u"Gut"_s);
    config->WriteAttribute(key + u"\\Settings1"_s, u"FieldNames"_s, u"MAT.M_NR"_s);
    config->WriteString(key + u"\\Settings1"_s, u"12"_s);

    TZubUserSettings settings;
    settings.Load(*config);
    EXPECT_EQ(settings.PartsListSettings().GetObject(u"Kaputt"_s), nullptr);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(settings.PartsListSettings().GetObject(u"Gut"_s), nullptr);
    EXPECT_EQ(settings.PartsListSettings().GetObject(u"Gut"_s)->Widths.Get(0), 12);
}

// Needs something in both places first: a changed value and a level's widths, in the object and in
// the configuration.
TEST_F(UserSettingsTest, Reset_ForgetsTheUsersSettingsOfEveryCatalogue)
{
    TZubUserSettings settings;
    settings.Load(*config);
    settings.SetInteger(UserSetting::PixelTree, 321);
    settings.PartsListSettings().StoreColumns(u"Std"_s, Columns({ { u"MAT.M_NR"_s, 9 } }), *config);
    settings.Save(*config);

    settings.Reset(*config);
    // Reset() empties the object's own list at once, without another Load(), and leaves no key
    // under USER\UserSettings.
    EXPECT_EQ(settings.PartsListSettings().Count(), 0);
    EXPECT_TRUE(config->ReadSubKeys(u"USER\\UserSettings"_s).isEmpty());
    settings.Load(*config);
    // The project sets no PixelTree here, so with the user's 321 gone the built-in 230 returns.
    EXPECT_EQ(settings.GetInteger(UserSetting::PixelTree), 230);
    EXPECT_EQ(settings.PartsListSettings().Count(), 0);
}
