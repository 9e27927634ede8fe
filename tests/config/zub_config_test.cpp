// The configuration object over a real project file and user file: the
// variant redirect, typed values, the database version, the configuration
// version check, fixed keys and the search index fields.

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "config/zub_search_settings.h"

#include "model/zub_catalogue_schema.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include "config_test_util.h"

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// Hooks that put the personal folder below the test's folder and answer
// questions with a chosen button.
class ConfigHooks : public RecordingHooks
{
public:
    int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
        TMsgDlgBtn defaultButton) override
    {
        shown.append(text);
        kinds.append(kind);
        if (kind == mtConfirmation)
            return answer;
        return RecordingHooks::Message(text, kind, buttons, defaultButton);
    }

    int answer = mrNo;
    QStringList shown;
    QList<TMsgDlgType> kinds;
};

class ConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        WriteProject([](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
            project.WriteString(u"USER\\A"_s, u"alt"_s);
        });
        Open();
    }

    void WriteProject(const std::function<void(TZubConfigXMLFast &)> &change)
    {
        ChangeInBatch<TZubConfigXMLFast>(projectPath, change);
        if (config)
            config->Reload();
    }

    void Open()
    {
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
    }

    // A second object over the same files, without variants.
    std::unique_ptr<TZubConfigExe> Fresh()
    {
        auto other = std::make_unique<TZubConfigExe>();
        other->OpenConfigFile(projectPath, true);
        other->OpenUserFile();
        return other;
    }

    ConfigHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
};

// --- the variant redirect ----------------------------------------------------------

struct VariantReadCase : NamedRow {
    const char16_t *validKey; // where Valid stands (nullptr: nowhere)
    const char16_t *validValue;
    bool variantHasValue;
    bool expected; // what ReadBool("VIEWER\X", false) gives
};

class ConfigVariantReadTest : public ConfigTest, public testing::WithParamInterface<VariantReadCase>
{
};

TEST_P(ConfigVariantReadTest, ReadsTheVariantOnlyWhereMarkedValid)
{
    const VariantReadCase &c = GetParam();
    WriteProject([&](TZubConfigXMLFast &project) {
        project.WriteBool(u"VIEWER\\X"_s, true);
        project.WriteBool(u"Variants\\V2\\VIEWER\\X"_s, false);
        if (c.variantHasValue)
            project.WriteBool(u"Variants\\V1\\VIEWER\\X"_s, false);
        else
            project.WriteString(u"Variants\\V1\\VIEWER\\Y"_s, u"1"_s);
        if (c.validKey)
            project.WriteAttribute(
                QString::fromUtf16(c.validKey), u"Valid"_s, QString::fromUtf16(c.validValue));
    });
    config->Variant = u"V1"_s;
    EXPECT_EQ(config->ReadBool(u"VIEWER\\X"_s, false), c.expected);
    config->Variant.clear();
    EXPECT_TRUE(config->ReadBool(u"VIEWER\\X"_s, false));
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigVariantReadTest,
    testing::Values(VariantReadCase { "not_marked", nullptr, nullptr, true, true },
        VariantReadCase { "variant_marked", u"Variants\\V1", u"true", true, false },
        // the variant's key is missing: its default, not the base value
        VariantReadCase { "marked_value_missing", u"Variants\\V1", u"true", false, false },
        VariantReadCase { "capitalised_true", u"Variants\\V1", u"True", true, true },
        VariantReadCase { "subtree_marked", u"Variants\\V1\\VIEWER", u"true", true, false },
        VariantReadCase { "other_subtree_marked", u"Variants\\V1\\USER", u"true", true, true },
        VariantReadCase { "other_variant_marked", u"Variants\\V2", u"true", true, true }),
    RowName);

TEST_F(ConfigTest, WriteVariant_WritesTheVariantsCopyAndLeavesTheKey)
{
    config->WriteVariant = u"V1"_s;
    config->WriteString(u"USER\\A"_s, u"x"_s);

    auto other = Fresh();
    EXPECT_EQ(other->ReadString(u"USER\\A"_s, QString()), u"alt"_s);
    EXPECT_EQ(other->ReadString(u"Variants\\V1\\USER\\A"_s, QString()), u"x"_s);
    EXPECT_EQ(other->ReadAttribute(u"Variants\\V1\\USER\\A"_s, u"Valid"_s), u"true"_s);
    other->Variant = u"V1"_s;
    EXPECT_EQ(other->ReadString(u"USER\\A"_s, QString()), u"x"_s);
    // the variant's copy lives in the project file, the key in the user file
    EXPECT_EQ(other->GetFileNameOfKey(u"Variants\\V1\\USER\\A"_s), projectPath);
    EXPECT_NE(other->GetFileNameOfKey(u"USER\\A"_s), projectPath);
}

TEST_F(ConfigTest, WriteVariant_DeleteKeyRemovesOnlyTheVariantsCopy)
{
    WriteProject([](TZubConfigXMLFast &project) {
        project.WriteString(u"VIEWER\\Farbe"_s, u"blau"_s);
        project.WriteString(u"Variants\\V1\\VIEWER\\Farbe"_s, u"rot"_s);
        project.WriteAttribute(u"Variants\\V1"_s, u"Valid"_s, u"true"_s);
    });
    config->WriteVariant = u"V1"_s;
    config->DeleteKey(u"VIEWER\\Farbe"_s);

    auto other = Fresh();
    EXPECT_EQ(other->ReadString(u"VIEWER\\Farbe"_s, QString()), u"blau"_s);
    EXPECT_FALSE(other->KeyExists(u"Variants\\V1\\VIEWER\\Farbe"_s));
    EXPECT_TRUE(other->KeyExists(u"Variants\\V1"_s));
}

TEST_F(ConfigTest, Variants_ListAddDeleteCleanupAndAllVariantLists)
{
    config->AddVariant(u"V1"_s);
    config->AddVariant(u"V2"_s);
    config->AddVariant(u"V1"_s);
    EXPECT_EQ(config->GetVariants(), (QStringList { u"V1"_s, u"V2"_s }));

    config->WriteStrings(u"VIEWER\\Liste"_s, { u"a"_s, u"b"_s });
    config->WriteVariant = u"V1"_s;
    config->WriteStrings(u"VIEWER\\Liste"_s, { u"b"_s, u"c"_s });
    config->WriteVariant = u"V2"_s;
    config->WriteStrings(u"VIEWER\\Liste"_s, { u"d"_s });
    config->WriteVariant.clear();
    EXPECT_EQ(config->ReadStringsAllVariants(u"VIEWER\\Liste"_s),
        (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
    EXPECT_TRUE(config->Variant.isEmpty());

    // Only marked subtrees and the paths to them remain.
    config->WriteString(u"Variants\\V1\\VIEWER\\Unmarkiert\\Tief"_s, u"weg"_s);
    config->MarkVariantKeyValid(u"USER\\Behalten"_s, u"V1"_s);
    config->WriteString(u"Variants\\V1\\USER\\Behalten\\Wert"_s, u"bleibt"_s);
    config->CleanupVariantKeys(u"Variants\\V1"_s);
    EXPECT_FALSE(config->KeyExists(u"Variants\\V1\\VIEWER\\Unmarkiert"_s));
    EXPECT_TRUE(config->KeyExists(u"Variants\\V1\\VIEWER\\Liste"_s));
    EXPECT_EQ(config->ReadString(u"Variants\\V1\\USER\\Behalten\\Wert"_s, QString()), u"bleibt"_s);

    config->DeleteVariant(u"V2"_s);
    EXPECT_EQ(config->GetVariants(), QStringList { u"V1"_s });
}

// --- typed values and routing -----------------------------------------------------------

TEST_F(ConfigTest, TypedValues_DefaultsWhenMissingAndRoundTripThroughTheFiles)
{
    EXPECT_EQ(config->ReadString(u"VIEWER\\Fehlt"_s, u"std"_s), u"std"_s);
    EXPECT_EQ(config->ReadInteger(u"VIEWER\\Fehlt"_s, 7), 7);
    EXPECT_EQ(config->ReadFloat(u"VIEWER\\Fehlt"_s, 2.5), 2.5);
    EXPECT_TRUE(config->ReadBool(u"VIEWER\\Fehlt"_s, true));
    QRect rect(1, 2, 3, 4);
    config->ReadRect(u"VIEWER\\Fehlt"_s, rect);
    EXPECT_EQ(rect, QRect(1, 2, 3, 4));

    TZubFont font;
    font.Name = u"DejaVu Sans"_s;
    font.Size = 11;
    config->WriteString(u"VIEWER\\Text"_s, u"Wert"_s);
    config->WriteStrings(u"VIEWER\\Liste"_s, { u"eins"_s, u"zwei"_s });
    config->WriteBool(u"VIEWER\\Schalter"_s, true);
    config->WriteInteger(u"VIEWER\\Zahl"_s, -42);
    config->WriteFloat(u"VIEWER\\Faktor"_s, 1.25);
    config->WriteFont(u"VIEWER\\Schrift"_s, font);
    config->WriteRect(u"USER\\Fenster"_s, QRect(10, 20, 300, 200));
    config->WriteAttributeDate(u"VIEWER\\Text"_s, u"Datum"_s, QDate(2024, 2, 29));

    auto other = Fresh();
    EXPECT_EQ(other->ReadString(u"VIEWER\\Text"_s, QString()), u"Wert"_s);
    EXPECT_EQ(other->ReadStrings(u"VIEWER\\Liste"_s), (QStringList { u"eins"_s, u"zwei"_s }));
    EXPECT_TRUE(other->ReadBool(u"VIEWER\\Schalter"_s, false));
    EXPECT_EQ(other->ReadInteger(u"VIEWER\\Zahl"_s, 0), -42);
    EXPECT_EQ(other->ReadFloat(u"VIEWER\\Faktor"_s, 0), 1.25);
    TZubFont read;
    other->ReadFont(u"VIEWER\\Schrift"_s, read, nullptr);
    EXPECT_EQ(read.Name, u"DejaVu Sans"_s);
    EXPECT_EQ(read.Size, 11);
    other->ReadRect(u"USER\\Fenster"_s, rect);
    EXPECT_EQ(rect, QRect(10, 20, 300, 200));
    EXPECT_EQ(other->ReadAttributeDate(u"VIEWER\\Text"_s, u"Datum"_s), QDate(2024, 2, 29));
    EXPECT_EQ(other->ReadAttributeDate(u"VIEWER\\Text"_s, u"Fehlt"_s), QDate::currentDate());
    // USER keys live in the user file below the personal folder
    EXPECT_EQ(other->GetFileNameOfKey(u"USER\\Fenster"_s), other->GetUserFileName());
    EXPECT_TRUE(other->GetUserFileName().startsWith(hooks.personalDir));
    EXPECT_TRUE(ReadBytes(other->GetUserFileName()).contains("Fenster"));
    EXPECT_FALSE(ReadBytes(projectPath).contains("Fenster"));
}

TEST(ConfigObject, OpenUserFile_WithoutProjectAnswersFalse)
{
    RecordingHooks hooks;
    hooks.personalDir = NewFolder();
    TZubConfigExe config;
    EXPECT_FALSE(config.OpenUserFile());
    EXPECT_TRUE(config.GetUserFileName().isEmpty());
}

TEST_F(ConfigTest, CompareKeys_IgnoresOrderButNotValues)
{
    WriteProject([](TZubConfigXMLFast &project) {
        project.WriteString(u"A\\x"_s, u"1"_s);
        project.WriteString(u"A\\y\\z"_s, u"2"_s);
        project.WriteAttribute(u"A"_s, u"n"_s, u"1"_s);
        project.WriteAttribute(u"A"_s, u"m"_s, u"2"_s);
        project.WriteString(u"B\\y\\z"_s, u"2"_s);
        project.WriteString(u"B\\x"_s, u"1"_s);
        project.WriteAttribute(u"B"_s, u"m"_s, u"2"_s);
        project.WriteAttribute(u"B"_s, u"n"_s, u"1"_s);
        project.WriteString(u"C\\x"_s, u"1"_s);
        project.WriteString(u"C\\y\\z"_s, u"3"_s);
        project.WriteAttribute(u"C"_s, u"n"_s, u"1"_s);
        project.WriteAttribute(u"C"_s, u"m"_s, u"2"_s);
    });
    EXPECT_TRUE(config->CompareKeys(u"A"_s, u"B"_s));
    EXPECT_FALSE(config->CompareKeys(u"A"_s, u"C"_s));
    EXPECT_FALSE(config->CompareKeys(u"A"_s, u"A\\x"_s));
}

// --- the database version and the configuration version --------------------------------

TEST_F(ConfigTest, DatabaseVersion_CachedMissingGivesCurrentReadAgainAfterOpen)
{
    EXPECT_EQ(config->GetDatabaseVersion(), CurrentDatabaseVersion);

    config->SetDatabaseVersion(5.0);
    config->Native().WriteFloat(u"DATABASE\\Version"_s, 4.2); // behind the object's back
    EXPECT_EQ(config->GetDatabaseVersion(), 5.0);
    ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
    EXPECT_EQ(config->GetDatabaseVersion(), 4.2);

    // a value below 1 is not kept
    config->Native().WriteFloat(u"DATABASE\\Version"_s, 0.5);
    config->ClearCaches();
    EXPECT_EQ(config->GetDatabaseVersion(), 0.5);
    config->Native().WriteFloat(u"DATABASE\\Version"_s, 3.9);
    EXPECT_EQ(config->GetDatabaseVersion(), 3.9);
}

TEST_F(ConfigTest, ClearCaches_NewChangeTokenAndDictionary)
{
    const QString token = config->GetChangeToken();
    const IRefZubDataBaseDescription first = config->GetDataBaseDescriptionRef();
    EXPECT_EQ(config->GetDataBaseDescriptionRef(), first);
    config->ClearCaches();
    EXPECT_NE(config->GetChangeToken(), token);
    EXPECT_EQ(config->GetChangeToken().size(), 32);
    EXPECT_NE(config->GetDataBaseDescriptionRef(), first);
}

struct ConfigVersionCase : NamedRow {
    double fileVersion;
    bool ask;
    int answer;
    bool expected;
    double versionAfter;
    int boxes;
};

class ConfigVersionTest : public ConfigTest, public testing::WithParamInterface<ConfigVersionCase>
{
};

TEST_P(ConfigVersionTest, RefusesNewerFormatsAndConvertsOlderOnYes)
{
    const ConfigVersionCase &c = GetParam();
    config->SetFileVersion(c.fileVersion);
    hooks.answer = c.answer;
    EXPECT_EQ(config->CheckConfigVersion(c.ask), c.expected);
    EXPECT_EQ(config->GetFileVersion(), c.versionAfter);
    EXPECT_EQ(hooks.shown.size(), c.boxes) << hooks.shown.join(u'\n').toStdString();
    if (c.ask && c.fileVersion < 1.1) {
        EXPECT_TRUE(hooks.shown.value(0).contains(u"1.0"_s));
        EXPECT_TRUE(hooks.shown.value(0).contains(u"1.1"_s));
    }
    if (!c.expected) {
        EXPECT_EQ(hooks.kinds.value(hooks.kinds.size() - 1), mtInformation);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigVersionTest,
    testing::Values(ConfigVersionCase { "older_answered_no", 1.0, true, mrNo, true, 1.0, 1 },
        ConfigVersionCase { "older_answered_yes", 1.0, true, mrYes, true, 1.1, 1 },
        ConfigVersionCase { "older_not_asked", 1.0, false, mrYes, true, 1.0, 0 },
        ConfigVersionCase { "current", 1.1, true, mrYes, true, 1.1, 0 },
        ConfigVersionCase { "newer", 1.2, false, mrYes, false, 1.2, 1 }),
    RowName);

// --- fixed keys -------------------------------------------------------------------------

struct UserTableCase : NamedRow {
    const char16_t *table;
    double version;
    bool expected;
};

class UserDataTableTest : public ConfigTest, public testing::WithParamInterface<UserTableCase>
{
};

TEST_P(UserDataTableTest, ByTableAndVersion)
{
    const UserTableCase &c = GetParam();
    EXPECT_EQ(config->IsUserDataTable(QString::fromUtf16(c.table), c.version), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UserDataTableTest,
    testing::Values(UserTableCase { "notiz", u"NOTIZ", 3.9, true },
        UserTableCase { "sbadr_48", u"SBADR", 4.8, false },
        UserTableCase { "sbadr_49", u"SBADR", 4.9, true },
        UserTableCase { "usersettings_58", u"USERSETTINGS", 5.8, false },
        UserTableCase { "usersettings_59", u"USERSETTINGS", 5.9, true },
        UserTableCase { "catalogue_table", u"BAUGR", 6.1, false },
        // 0 means the configured version (missing: the current one)
        UserTableCase { "current_version", u"USERSETTINGS", 0, true }),
    RowName);

TEST_F(ConfigTest, FixedKeys_TheirDefaultsAndStoredValues)
{
    EXPECT_EQ(config->GetCatalogIdentifier(false), u"Demo"_s);
    config->WriteString(u"VIEWER\\Kennung"_s, u"A/B:C"_s);
    config->WriteStrings(u"VIEWER\\AuxCdIdentifier"_s, { u"X1"_s, u"X2"_s });
    EXPECT_EQ(config->GetCatalogIdentifier(false), u"A_B_C"_s);
    EXPECT_EQ(config->GetCatalogIdentifier(true), u"A_B_C\r\nX1\r\nX2"_s);
    EXPECT_EQ(config->GetUserPath(), config->GetUserConfigFolder() + u"/A_B_C"_s);

    EXPECT_EQ(config->GetCurrency(), u"EUR"_s);
    config->SetCurrency(u"CHF"_s);
    EXPECT_EQ(config->GetCurrency(), u"CHF"_s);
    config->WriteString(u"USER\\Preis\\aktlkz"_s, u"CH"_s);
    EXPECT_EQ(config->GetPriceCountry(), u"CH"_s);
    config->WriteBool(u"VIEWER\\Preis\\AltePreisDatei"_s, true);
    EXPECT_TRUE(config->GetPriceCountry().isEmpty());

    EXPECT_EQ(config->GetPictureHeight(true), 32);
    EXPECT_EQ(config->GetPictureHeight(false), 64);
    EXPECT_TRUE(config->ShowLangFlags());
    EXPECT_EQ(config->GetDatabaseType(), u"H2Database"_s);
    EXPECT_FALSE(config->IsPriceWithCurrency());
    config->WriteBool(u"VIEWER\\Preis\\PreisMitWKZ"_s, true);
    EXPECT_TRUE(config->IsPriceWithCurrency());

    EXPECT_THROW(config->ReadDateTypeConfig(nullptr), QKException);
    TDateTypeConfig dates;
    config->WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
    config->WriteString(u"VIEWER\\DateMultiSprachMask\\EN"_s, u"MM/dd/yyyy"_s);
    config->ReadDateTypeConfig(&dates);
    EXPECT_TRUE(dates.UseOsSettings);
    EXPECT_EQ(dates.DateMask.GetText(u"DE"_s), u"dd\".\"MM\".\"yyyy"_s);
    EXPECT_EQ(dates.DateMask.GetText(u"EN"_s), u"MM/dd/yyyy"_s);
    EXPECT_EQ(dates.TimeMask.GetText(u"EN"_s), u"HH\":\"mm\":\"ss"_s);
}

TEST_F(ConfigTest, H2LocalFolder_KeptOutsideAuthoringUntilOpenedAgain)
{
    config->WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, folder + u"/eins"_s);
    EXPECT_EQ(config->GetH2LocalDirectory(QString()), folder + u"/eins"_s);
    config->WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, folder + u"/zwei"_s);
    EXPECT_EQ(config->GetH2LocalDirectory(QString()), folder + u"/eins"_s);
    config->SetH2LocalDirectory(folder + u"/drei"_s);
    EXPECT_EQ(config->GetH2LocalDirectory(QString()), folder + u"/drei"_s);
    ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
    EXPECT_EQ(config->GetH2LocalDirectory(QString()), folder + u"/zwei"_s);
    EXPECT_EQ(config->ExpandRelativePath(u"daten\\a.txt"_s), folder + u"/daten/a.txt"_s);
    EXPECT_EQ(config->ExpandRelativePath(u"C:\\a.txt"_s), u"C:\\a.txt"_s);
}

TEST_F(ConfigTest, RegistrySwitches_TimeStampSetOnCreation)
{
    EXPECT_TRUE(config->IsTimeStampLogFile());
    config->SetTimeStampLogFile(false);
    EXPECT_FALSE(config->IsTimeStampLogFile());
    EXPECT_FALSE(config->IsUnicodeLogFile());
}

// --- the search side ----------------------------------------------------------------------

void WriteSearchFields(TZubConfigXMLFast &project, const QString &root, const QStringList &names)
{
    for (int n = 0; n < names.size(); ++n)
        project.WriteString(
            root + u"\\Felder\\Feld"_s + QString::number(n + 1) + u"\\Name"_s, names[n]);
}

TEST_F(ConfigTest, SearchIndexFields_SkipsCatalogueFieldsAndVariantsWithLeadingWildcards)
{
    WriteProject([](TZubConfigXMLFast &project) {
        project.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 1);
        WriteSearchFields(project, u"DATABASE\\Suchnachfelder"_s, { u"TEIL.T_NR"_s });
        WriteSearchFields(project, u"DATABASE\\SuchnachfelderDoku"_s, { u"DOKU.D_TITEL"_s });
        WriteSearchFields(
            project, u"DATABASE\\SuchnachfelderSubst"_s, { u"SUBST.S_NR"_s, u"DOKU.D_TITEL"_s });
        // numbering stops at the first gap
        project.WriteString(
            u"DATABASE\\SuchnachfelderSubst\\Felder\\Feld4\\Name"_s, u"NACH.LUECKE"_s);
    });
    EXPECT_EQ(config->GetSearchIndexFields(), (QStringList { u"DOKU.D_TITEL"_s, u"SUBST.S_NR"_s }));

    // a variant that searches with the catalogue strategy adds its fields; one
    // that puts a wildcard in front adds nothing
    config->AddVariant(u"Mit"_s);
    config->AddVariant(u"Vorne"_s);
    config->MarkVariantKeyValid(QString(), u"Mit"_s);
    config->WriteInteger(u"Variants\\Mit\\DATABASE\\Suche\\SucheStrategy"_s, 2);
    config->MarkVariantKeyValid(QString(), u"Vorne"_s);
    config->WriteInteger(u"Variants\\Vorne\\DATABASE\\Suche\\SucheStrategy"_s, 2);
    config->WriteBool(u"Variants\\Vorne\\DATABASE\\Suche\\WildcardSettings\\WildCardStart"_s, true);
    EXPECT_EQ(config->GetSearchIndexFields(),
        (QStringList { u"TEIL.T_NR"_s, u"DOKU.D_TITEL"_s, u"SUBST.S_NR"_s }));
    EXPECT_TRUE(config->Variant.isEmpty());
}

struct WildcardCase : NamedRow {
    std::vector<std::pair<const char16_t *, bool>> values;
    int expected;
};

class WildcardSettingsTest : public ConfigTest, public testing::WithParamInterface<WildcardCase>
{
};

TEST_P(WildcardSettingsTest, FlagsAsStored)
{
    for (const auto &[key, value] : GetParam().values)
        config->WriteBool(u"DATABASE\\Suche\\"_s + QString::fromUtf16(key), value);
    EXPECT_EQ(SearchSettings().GetWildcardSettings(*config), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, WildcardSettingsTest,
    testing::Values(WildcardCase { "nothing", {}, 0 },
        WildcardCase { "quick_true", { { u"SucheSchnell", true } }, 6 },
        WildcardCase { "quick_false_wins",
            { { u"SucheSchnell", false }, { u"WildcardSettings\\WildCardStart", true } }, 15 },
        WildcardCase { "start_and_space",
            { { u"WildcardSettings\\WildCardStart", true },
                { u"WildcardSettings\\SpaceToWildCard", true } },
            9 },
        WildcardCase { "end_and_no_auto",
            { { u"WildcardSettings\\WildCardEnd", true },
                { u"WildcardSettings\\NoAutoWildCard", true } },
            6 }),
    RowName);

class FixedWildcards : public IZubSearchSettings
{
public:
    int GetWildcardSettings(IZubConfigNat &) override { return WildcardFlag::AtStart; }
};

TEST_F(ConfigTest, SearchSettings_ARegisteredImplementationDecides)
{
    config->WriteString(u"DATABASE\\SuchnachfelderDoku\\Felder\\Feld1\\Name"_s, u"DOKU.D_TITEL"_s);
    FixedWildcards fixed;
    SetSearchSettings(&fixed);
    EXPECT_TRUE(config->GetSearchIndexFields().isEmpty());
    SetSearchSettings(nullptr);
    EXPECT_EQ(config->GetSearchIndexFields(), QStringList { u"DOKU.D_TITEL"_s });
}

} // namespace
