// The configuration routines over a real project file and user file: the
// database version check, the server version check, the price switch, level
// icons, pseudo-columns, the copy below USER\CDORG, and the catalogue window
// base working on the real configuration object.

#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "config/zub_config_xml_fast.h"

#include "model/zub_parts_list_layout.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_data_forms.h"

#include "config_test_util.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

class RoutinesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
        });
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
};

// --- the database version check -------------------------------------------------------

struct VersionCase : NamedRow {
    double version;
    bool authoring;
    bool expected;
    const char16_t *error; // the error box, or nullptr
    const char16_t *warning; // the warning box, or nullptr
};

class DatabaseVersionTest : public RoutinesTest, public testing::WithParamInterface<VersionCase>
{
};

TEST_P(DatabaseVersionTest, OpensOnlyTheVersionsThisProgramKnows)
{
    const VersionCase &c = GetParam();
    config->SetDatabaseVersion(c.version);
    config->SetAuthoringMode(c.authoring);
    EXPECT_EQ(CheckDatabaseVersion(*config), c.expected);
    EXPECT_EQ(hooks.errors, c.error ? QStringList { QString::fromUtf16(c.error) } : QStringList());
    EXPECT_EQ(
        hooks.warnings, c.warning ? QStringList { QString::fromUtf16(c.warning) } : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, DatabaseVersionTest,
    testing::Values(
        VersionCase { "below_the_minimum", 3.8, false, false,
            u"Die aktuelle Datenbankversion ist 3.8.\r\n"
            u"Mit der verwendeten MOLVERANT Version können nur Datenbanken ab der Version 3.9 "
            u"geöffnet werden.\r\n"
            u"Bitte konvertieren Sie die Datenbank mit einer älteren MOLVERANT Version auf die "
            u"dort verfügbare höchstmögliche Datenbankversion.",
            nullptr },
        VersionCase { "at_the_minimum", 3.9, false, true, nullptr, nullptr },
        VersionCase { "old_outside_authoring", 5.0, false, true, nullptr, nullptr },
        VersionCase { "old_in_authoring", 5.0, true, true, nullptr,
            u"Die Datenbank hat die Version 5.0. Diese sollten Sie auf die aktuelle Version "
            u"konvertieren." },
        VersionCase { "conversion_version_in_authoring", 5.1, true, true, nullptr, nullptr },
        VersionCase { "current", 6.1, true, true, nullptr, nullptr },
        VersionCase { "newer", 6.2, false, false,
            u"Die Datenbank wurde mit einer neueren Version des MOLVERANTS erzeugt und kann nicht "
            u"geöffnet werden",
            nullptr }),
    RowName);

TEST_F(RoutinesTest, DatabaseVersion46)
{
    config->SetDatabaseVersion(4.5);
    EXPECT_FALSE(IsDatabaseVersion46(*config));
    config->SetDatabaseVersion(4.6);
    EXPECT_TRUE(IsDatabaseVersion46(*config));
}

TEST_F(RoutinesTest, DbmsVersion_PartsCompareAsNumbers)
{
    EXPECT_FALSE(CheckDbmsVersion(u"10.2"_s, u"10.10"_s));
    EXPECT_EQ(hooks.errors,
        QStringList { u"Die Version 10.2 des DBMS wird nicht mehr unterstützt. Bitte "
                      u"aktualisieren Sie mindesten auf Version 10.10"_s });
    hooks.errors.clear();
    EXPECT_TRUE(CheckDbmsVersion(u"10.10"_s, u"10.2"_s));
    EXPECT_TRUE(CheckDbmsVersion(u"5.7"_s, u"5.7"_s));
    EXPECT_TRUE(hooks.errors.isEmpty());
}

// --- the price switch -----------------------------------------------------------------

TEST_F(RoutinesTest, PriceDisplay_PluginParameterBeforeTheConfiguration)
{
    QString parameter;
    bool present = false;
    SetApiGlobalParamReader([&](const QString &name, QStringList &values) {
        if (name != u"PriceEnabled"_s || !present)
            return false;
        values = QStringList { parameter };
        return true;
    });
    config->WriteBool(u"VIEWER\\Preis\\aktiv"_s, false);
    EXPECT_FALSE(IsPriceDisplayActive(*config));
    present = true;
    parameter = u"ja"_s;
    EXPECT_TRUE(IsPriceDisplayActive(*config));

    config->WriteBool(u"VIEWER\\Preis\\aktiv"_s, true);
    parameter = u"0"_s;
    EXPECT_FALSE(IsPriceDisplayActive(*config));
    parameter.clear();
    EXPECT_TRUE(IsPriceDisplayActive(*config)) << "an empty parameter falls back";
    SetApiGlobalParamReader({});
    EXPECT_TRUE(IsPriceDisplayActive(*config));
}

// --- parts-list levels and layouts -------------------------------------------------------

TEST(LevelIcons, StandardOrFirstLevel_ExistingFilesOnly)
{
    const QString folder = NewFolder();
    WriteBytes(folder + u"/std.png"_s, "png");
    TStuecklistenDescription levels;
    EXPECT_TRUE(GetLevelIcon(&levels, u"A"_s).isEmpty());
    EXPECT_TRUE(IsLevelIconTransparent(&levels, u"A"_s));
    EXPECT_TRUE(GetLevelIcon(nullptr, u"A"_s).isEmpty());

    auto first = std::make_unique<TEbenenDaten>();
    first->Name = u"A"_s;
    first->Icon = folder + u"/fehlt.png"_s;
    levels.Add(std::move(first));
    auto standard = std::make_unique<TEbenenDaten>();
    standard->Name = u"STD"_s;
    standard->Icon = folder + u"/std.png"_s;
    standard->IconTransparent = false;
    levels.Add(std::move(standard));
    auto bare = std::make_unique<TEbenenDaten>();
    bare->Name = u"OHNE"_s;
    levels.Add(std::move(bare));

    EXPECT_TRUE(GetLevelIcon(&levels, u"A"_s).isEmpty()) << "no such file";
    EXPECT_TRUE(GetLevelIcon(&levels, u"OHNE"_s).isEmpty()) << "no icon name";
    EXPECT_TRUE(GetLevelIcon(&levels, u"X"_s).isEmpty()) << "no standard level: the first";
    levels.StandardLevel = u"STD"_s;
    EXPECT_EQ(GetLevelIcon(&levels, u"X"_s), folder + u"/std.png"_s);
    EXPECT_FALSE(IsLevelIconTransparent(&levels, u"X"_s));
    EXPECT_TRUE(IsLevelIconTransparent(&levels, u"A"_s));
}

TEST_F(RoutinesTest, LevelIcons_OfTheProjectsLevels)
{
    WriteBytes(folder + u"/std.png"_s, "png");
    TStuecklistenDescription levels;
    levels.StandardLevel = u"STD"_s;
    auto standard = std::make_unique<TEbenenDaten>();
    standard->Name = u"STD"_s;
    standard->Icon = folder + u"/std.png"_s;
    standard->IconTransparent = false;
    levels.Add(std::move(standard));
    config->WriteStuecklistenDescription(levels);

    EXPECT_EQ(GetLevelIcon(*config, u"FEHLT"_s), folder + u"/std.png"_s);
    EXPECT_FALSE(IsLevelIconTransparent(*config, u"STD"_s));
}

TEST(SpecialColumns, PseudoTablesRemoved)
{
    TStuecklistenFelder layout;
    for (const QString &name : { u"KATALOG.K_POS"_s, u"INFO.BILD"_s, u"ZUSATZ.TEXT"_s,
             u"BAUGRUPPEN.B_X"_s, u"KATALOG.K_MENGE"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        layout.Add(std::move(field));
    }
    RemoveSpecialColumns(&layout);
    ASSERT_EQ(layout.Count(), 2);
    EXPECT_EQ(layout.GetFeld(0)->GetTableName(), u"KATALOG"_s);
    EXPECT_EQ(layout.GetFeld(1)->GetTableName(), u"KATALOG"_s);
    EXPECT_NO_THROW(RemoveSpecialColumns(nullptr));
}

// --- the copy below USER\CDORG -----------------------------------------------------------

TEST_F(RoutinesTest, CopyToCdOrg_ReplacesTheOlderCopyCompletely)
{
    config->WriteString(u"VIEWER\\Preis\\aktiv"_s, u"1"_s);
    config->WriteAttribute(u"VIEWER\\Preis"_s, u"Modus"_s, u"a|b"_s);
    config->WriteInteger(u"VIEWER\\Preis\\Stellen\\Nachkomma"_s, 2);
    config->WriteString(u"USER\\CDORG\\VIEWER\\Preis\\Alt"_s, u"weg"_s);

    EXPECT_TRUE(CopyToCdOrg(*config, u"\\VIEWER\\Preis"_s));

    auto other = std::make_unique<TZubConfigExe>();
    ASSERT_TRUE(other->OpenConfigFile(projectPath, true));
    ASSERT_TRUE(other->OpenUserFile());
    EXPECT_EQ(other->ReadString(u"USER\\CDORG\\VIEWER\\Preis\\aktiv"_s, QString()), u"1"_s);
    EXPECT_EQ(other->ReadAttribute(u"USER\\CDORG\\VIEWER\\Preis"_s, u"Modus"_s), u"a|b"_s);
    EXPECT_EQ(other->ReadInteger(u"USER\\CDORG\\VIEWER\\Preis\\Stellen\\Nachkomma"_s, 0), 2);
    EXPECT_FALSE(other->KeyExists(u"USER\\CDORG\\VIEWER\\Preis\\Alt"_s));
    EXPECT_NE(other->GetFileNameOfKey(u"USER\\CDORG\\VIEWER\\Preis"_s), projectPath);
    EXPECT_EQ(other->ReadString(u"VIEWER\\Preis\\aktiv"_s, QString()), u"1"_s);
}

// --- the window base on the real configuration ------------------------------------------

class SavingDialog : public TBrovanDataForm
{
public:
    using TBrovanDataForm::TBrovanDataForm;
    void SaveData() override
    {
        TZubConfig *config = GetConfig();
        config->WriteString(u"USER\\Dialog\\Eins"_s, u"1"_s);
        // Inside the batch nothing has reached the file yet.
        writtenEarly = ReadBytes(config->GetFileNameOfKey(u"USER\\Dialog"_s)).contains("Eins");
        config->WriteString(u"USER\\Dialog\\Zwei"_s, u"2"_s);
    }
    bool writtenEarly = true;
};

TEST_F(RoutinesTest, FormsReachTheConfiguration_DataDialogSavesInOneBatch)
{
    TZubForm main;
    main.SetConfig(config.get());
    TZubForm page(&main, Qt::Widget);
    SavingDialog dialog(&page);
    EXPECT_EQ(dialog.GetConfig(), config.get());

    config->WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
    config->SetDataBaseSprache(u"EN"_s);
    QString language;
    dialog.GetDataBaseLanguage(language);
    EXPECT_EQ(language, u"EN"_s);

    EXPECT_TRUE(dialog.Save());
    EXPECT_FALSE(dialog.writtenEarly);
    const QByteArray file = ReadBytes(config->GetFileNameOfKey(u"USER\\Dialog"_s));
    EXPECT_TRUE(file.contains("Eins") && file.contains("Zwei"));
}

} // namespace
