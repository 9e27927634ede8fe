// The native configuration: mounted files, key routing, the user
// configuration file, file names, fonts, floats and copies between
// configurations.

#include "config/zub_config_nat.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_personal_dir.h"
#include "foundation/system/zub_system_folders.h"
#include "ui/zub_translate.h"

#include "config_test_util.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

QString ExceptionText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const QKException &e) {
        return e.WideMessage();
    }
    return u"<no exception>"_s;
}

// A project file and a user file mounted as the configuration object mounts them.
class ConfigNatTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        projectPath = folder + u"/Projekt/katalog.qkk"_s;
        userPath = folder + u"/Benutzer/YrkUser.cfg"_s;
        QDir().mkpath(folder + u"/Projekt"_s);
        QDir().mkpath(folder + u"/Benutzer"_s);
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
            project.WriteString(u"USER\\Preis\\aktlkz"_s, u"Projekt"_s);
            project.WriteString(u"user\\Preis"_s, u"klein"_s);
        });
        ChangeInBatch<TZubConfigXMLFast>(userPath, [](TZubConfigXMLFast &user) {
            user.WriteString(u"USER\\Preis\\aktlkz"_s, u"Benutzer"_s);
        });
        ASSERT_TRUE(nat.OpenConfigFile(projectPath, true));
        ASSERT_TRUE(nat.MountConfigFile(u"USER"_s, userPath, true));
    }

    QString folder;
    QString projectPath;
    QString userPath;
    TZubConfigNat nat;
};

struct RouteCase : NamedRow {
    QString key;
    bool userDisabled;
    bool toUserFile;
};

class ConfigRoutingTest : public ConfigNatTest, public testing::WithParamInterface<RouteCase>
{
};

TEST_P(ConfigRoutingTest, SendsTheKeyToItsFile)
{
    const RouteCase &c = GetParam();
    nat.SetConfigFileDisabled(u"USER"_s, c.userDisabled);
    EXPECT_EQ(nat.GetFileNameOfKey(c.key), c.toUserFile ? userPath : projectPath);
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigRoutingTest,
    testing::Values(RouteCase { "user_key", u"USER\\Preis\\aktlkz"_s, false, true },
        RouteCase { "user_itself", u"USER"_s, false, true },
        RouteCase { "project_key", u"VIEWER\\Kennung"_s, false, false },
        RouteCase { "prefix_without_separator", u"USERX"_s, false, true },
        RouteCase { "lower_case_user", u"user\\Preis"_s, false, false },
        RouteCase { "empty_key", QString(), false, false },
        RouteCase { "user_disabled", u"USER\\Preis\\aktlkz"_s, true, false }),
    RowName);

TEST_F(ConfigNatTest, DisabledUserFile_KeysFallThroughToTheProjectAndBack)
{
    EXPECT_EQ(nat.ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"Benutzer"_s);
    EXPECT_TRUE(nat.SetConfigFileDisabled(u"USER"_s, true));
    EXPECT_EQ(nat.ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"Projekt"_s);
    nat.WriteString(u"USER\\Neu"_s, u"ins Projekt"_s);
    EXPECT_TRUE(nat.SetConfigFileDisabled(u"USER"_s, false));
    EXPECT_EQ(nat.ReadString(u"USER\\Neu"_s, u"DEF"_s), u"DEF"_s);
    EXPECT_EQ(nat.ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"Benutzer"_s);
    EXPECT_EQ(nat.ReadString(u"VIEWER\\Kennung"_s, QString()), u"Demo"_s);
    EXPECT_FALSE(nat.SetConfigFileDisabled(u"USERX"_s, true));

    TZubConfigXMLFast project;
    project.OpenFile(projectPath);
    EXPECT_EQ(project.ReadString(u"USER\\Neu"_s, QString()), u"ins Projekt"_s);
}

TEST_F(ConfigNatTest, SamePrefixTwice_TheFirstMountedWins)
{
    const QString second = folder + u"/zweite.cfg"_s;
    ASSERT_TRUE(nat.MountConfigFile(u"USER"_s, second, true));
    EXPECT_EQ(nat.GetFileNameOfKey(u"USER\\A"_s), userPath);
}

TEST_F(ConfigNatTest, BatchAcrossFiles_WritesAtTheEnd)
{
    const QByteArray projectBefore = ReadBytes(projectPath);
    const QByteArray userBefore = ReadBytes(userPath);
    nat.BeginUpdate();
    nat.WriteInteger(u"VIEWER\\Zahl"_s, 7);
    nat.WriteFloat(u"USER\\Faktor"_s, 1.25);
    EXPECT_EQ(ReadBytes(projectPath), projectBefore);
    EXPECT_EQ(ReadBytes(userPath), userBefore);
    nat.EndUpdate();
    TZubConfigNat other;
    other.OpenConfigFile(projectPath, true);
    other.MountConfigFile(u"USER"_s, userPath, true);
    EXPECT_EQ(other.ReadInteger(u"VIEWER\\Zahl"_s, 0), 7);
    EXPECT_DOUBLE_EQ(other.ReadFloat(u"USER\\Faktor"_s, 0), 1.25);
}

TEST(ConfigNat, Errors_HaveTheProgramsTexts)
{
    TZubConfigNat nat;
    EXPECT_FALSE(nat.HasConfigFile());
    EXPECT_EQ(ExceptionText([&] { nat.ReadString(u"A"_s, QString()); }),
        u"Programmfehler: Dem Konfigurationsobjekt wurde noch keine Konfigurationsdatei zugewiesen"_s);
    EXPECT_EQ(ExceptionText([&] { nat.OpenConfigFile(u"/tmp/a?.qkk"_s, false); }),
        u"Ungültiger Dateiname übergeben"_s);
    EXPECT_EQ(ExceptionText([&] { nat.SetDllCallBackFunction(nullptr); }),
        u"Funktion: SetDllCallBackFunction kann in Exe nicht verwendet werden"_s);
    EXPECT_EQ(ExceptionText([&] { nat.SetDllUTF8Mode(true); }),
        u"Funktion: SetDllUTF8Mode kann in Exe nicht verwendet werden"_s);
    EXPECT_FALSE(nat.OpenConfigFile(QString(), true));
    EXPECT_TRUE(nat.GetConfigFileName().isEmpty());
    EXPECT_FALSE(nat.IsWriteProtected(true));
}

TEST(ConfigNat, MarkedTexts_GoThroughTheProgramsTranslation)
{
    SetTextHook([](const QString &source, quint8) { return u'[' + source + u']'; });
    TZubConfigNat nat;
    const QString text = ExceptionText([&] { nat.OpenConfigFile(u"/tmp/a?.qkk"_s, false); });
    SetTextHook({});
    EXPECT_EQ(text, u"[!!Ungültiger Dateiname übergeben]"_s);
}

TEST(ConfigNat, FailedMount_RaisesOrAnswersFalseAndLeavesTheTable)
{
    RecordingHooks hooks;
    const QString broken = NewFolder() + u"/kaputt.qkk"_s;
    WriteBytes(broken, "<VANDREL><A></VANDREL>");
    TZubConfigNat nat;
    EXPECT_FALSE(nat.OpenConfigFile(broken, false));
    EXPECT_TRUE(nat.GetConfigFileName().isEmpty());
    EXPECT_FALSE(nat.HasConfigFile());
    EXPECT_THROW(nat.MountConfigFile(u"USER"_s, broken, true), QKException);
    EXPECT_FALSE(nat.HasConfigFile());
}

TEST_F(ConfigNatTest, WriteProtectedProject_WarnsWhenAsked)
{
    RecordingHooks hooks;
    EXPECT_FALSE(nat.IsWriteProtected(true));
    ASSERT_TRUE(QFile::setPermissions(projectPath, QFile::ReadOwner));
    EXPECT_TRUE(nat.IsWriteProtected(false));
    EXPECT_TRUE(hooks.warnings.isEmpty());
    EXPECT_TRUE(nat.IsWriteProtected(true));
    EXPECT_EQ(hooks.warnings,
        QStringList {
            u"Die Projekt-Konfigurationsdatei ist scheibgeschützt!\r\nEs sind keine Änderungen möglich."_s });
    EXPECT_THROW(nat.WriteString(u"VIEWER\\X"_s, u"x"_s), QKException);
    nat.WriteString(u"USER\\X"_s, u"geht"_s);
    QFile::setPermissions(projectPath, QFile::ReadOwner | QFile::WriteOwner);
}

// --- the user configuration file -------------------------------------------------

class UserConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hooks.personalDir = NewFolder() + u"/Dokumente/"_s;
        projectPath = NewFolder() + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"USER\\Preis\\aktlkz"_s, u"EUR"_s);
            project.WriteAttribute(u"USER\\Preis"_s, u"Count"_s, u"1"_s);
            project.WriteBool(u"USER\\UserSettings\\Geheim"_s, true);
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
            project.WriteAttribute(u"DATABASE\\SNRFilter"_s, u"Count"_s, u"2"_s);
            project.WriteBool(u"USER\\SNRFilter\\Filter0\\FilterHidden"_s, true);
            project.WriteBool(u"USER\\SNRFilter\\Filter0\\FilterAktiv"_s, true);
            project.WriteStrings(u"USER\\SNRFilter\\Filter0\\FilterValue"_s, { u"A"_s });
            project.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s, { u"B"_s });
            project.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterPreValues"_s, { u"P"_s });
        });
        ASSERT_TRUE(nat.OpenConfigFile(projectPath, true));
    }

    QString UserFolder() const { return QDir::cleanPath(hooks.personalDir) + u"/Vandrel"_s; }

    RecordingHooks hooks;
    QString projectPath;
    TZubConfigNat nat;
};

TEST_F(UserConfigTest, Open_CreatesTheFileFromTheProjectsUserBranch)
{
    const QString path = nat.OpenUserConfigFile(projectPath);
    EXPECT_EQ(path, UserFolder() + u"/YrkUser.cfg"_s);
    EXPECT_FALSE(hooks.usedPersonalSetting);
    EXPECT_TRUE(nat.IsUserConfigFileNew());
    ASSERT_TRUE(nat.MountConfigFile(u"USER"_s, path, false));
    EXPECT_EQ(nat.GetFileNameOfKey(u"USER\\Preis"_s), path);
    EXPECT_EQ(nat.ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"EUR"_s);
    EXPECT_EQ(nat.ReadAttributeInteger(u"USER\\Preis"_s, u"Count"_s, 0), 1);
    EXPECT_FALSE(nat.KeyExists(u"USER\\UserSettings"_s));
    EXPECT_FALSE(nat.KeyExists(u"VIEWER"_s.prepend(u"USER\\"_s)));

    TZubConfigXMLFast user;
    user.OpenFile(path);
    EXPECT_EQ(user.ReadSubKeys(QString()), QStringList { u"USER"_s });

    EXPECT_EQ(nat.OpenUserConfigFile(projectPath), path);
    EXPECT_FALSE(nat.IsUserConfigFileNew());
}

struct InstDirCase : NamedRow {
    QString instDir;
    QString subFolder;
};

class UserConfigFolderTest : public UserConfigTest, public testing::WithParamInterface<InstDirCase>
{
};

TEST_P(UserConfigFolderTest, StaysBelowThePersonalFolder)
{
    if (!GetParam().instDir.isNull())
        nat.WriteString(u"INSTALL\\INSTDIR"_s, GetParam().instDir);
    EXPECT_EQ(nat.GetUserConfigFolder(), QDir::cleanPath(hooks.personalDir) + GetParam().subFolder);
}

INSTANTIATE_TEST_SUITE_P(InstDir, UserConfigFolderTest,
    testing::Values(InstDirCase { "default", QString(), u"/Vandrel"_s },
        InstDirCase { "drive_dropped", u"C:\\Programme\\Firma\\"_s, u"/Programme/Firma"_s },
        InstDirCase { "leading_backslash", u"\\Firma"_s, u"/Firma"_s },
        InstDirCase { "leaving_the_folder", u"..\\..\\etc"_s, u"/Vandrel"_s }),
    RowName);

// A key store that holds only the personal folder recorded for the
// installation.
class PersonalFolderStore : public IStringKeyStore
{
public:
    explicit PersonalFolderStore(const QString &folder)
        : m_folder(folder)
    {
    }
    std::optional<QString> ReadString(
        TKeyStoreScope, const QString &keyPath, const QString &valueName) const override
    {
        if (keyPath == QString::fromUtf16(kPersonalDirKeyPath)
            && valueName == QString::fromUtf16(kPersonalDirValueName))
            return m_folder;
        return std::nullopt;
    }
    void WriteString(TKeyStoreScope, const QString &, const QString &, const QString &) override { }

private:
    QString m_folder;
};

// Without hooks of the application the personal folder is the program's own:
// the documents folder, or the folder recorded for the installation when
// INSTALL\USELOCALPATH is set.
TEST(ConfigNat, PersonalFolder_IsTheRecordedOneWithLocalPath)
{
    const QString folder = NewFolder();
    SetPersonalDirKeyStore(std::make_unique<PersonalFolderStore>(folder + u"/Eigene/"_s));
    TZubConfigNat nat;
    ASSERT_TRUE(nat.OpenConfigFile(folder + u"/p.qkk"_s, true));
    EXPECT_EQ(nat.GetPersonalFolder(), GetMyDocumentsDir());
    nat.WriteBool(u"INSTALL\\USELOCALPATH"_s, true);
    EXPECT_EQ(nat.GetPersonalFolder(), folder + u"/Eigene"_s);
    EXPECT_EQ(nat.GetUserConfigFolder(), folder + u"/Eigene/Vandrel"_s);
    SetPersonalDirKeyStore(std::make_unique<TRegistryKeyStore>());
}

TEST_F(UserConfigTest, Merge_AddsMissingKeysAndFilterValues)
{
    const QString path = nat.OpenUserConfigFile(projectPath);
    ASSERT_TRUE(nat.MountConfigFile(u"USER"_s, path, false));
    nat.WriteString(u"USER\\Preis\\aktlkz"_s, u"CHF"_s);
    nat.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s, { u"eigener"_s });
    nat.MergeUserConfigFile(projectPath);
    EXPECT_FALSE(nat.MergeUserConfigFile(projectPath)) << "nothing was missing";

    ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
        project.WriteString(u"USER\\Neu\\Tief\\Wert"_s, u"neu"_s);
        project.WriteString(u"USER\\Preis\\aktlkz"_s, u"USD"_s);
        project.WriteStrings(u"USER\\SNRFilter\\Filter0\\FilterValue"_s, { u"Z"_s });
        project.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s, { u"Y"_s });
        project.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterLookupValues"_s, { u"L"_s });
    });
    EXPECT_TRUE(nat.MergeUserConfigFile(projectPath));
    // Read through the mounted file, which was reloaded.
    EXPECT_EQ(nat.ReadString(u"USER\\Neu\\Tief\\Wert"_s, QString()), u"neu"_s);
    EXPECT_EQ(nat.ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"CHF"_s);
    // Filter 0 is hidden: its values come from the project; filter 1 keeps the
    // user's value but takes the project's lists.
    EXPECT_EQ(nat.ReadStrings(u"USER\\SNRFilter\\Filter0\\FilterValue"_s), QStringList { u"Z"_s });
    EXPECT_EQ(
        nat.ReadStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s), QStringList { u"eigener"_s });
    EXPECT_EQ(
        nat.ReadStrings(u"USER\\SNRFilter\\Filter1\\FilterLookupValues"_s), QStringList { u"L"_s });
    EXPECT_FALSE(nat.ReadBool(u"USER\\SNRFilter\\Filter1\\FilterHidden"_s, true));
}

TEST_F(UserConfigTest, Refresh_TakesTheListedKeysFromTheProject)
{
    const QString path = nat.OpenUserConfigFile(projectPath);
    ASSERT_TRUE(nat.MountConfigFile(u"USER"_s, path, false));
    nat.WriteString(u"USER\\Preis\\aktlkz"_s, u"CHF"_s);
    nat.WriteString(u"USER\\Eigenes"_s, u"bleibt"_s);
    EXPECT_EQ(nat.RefreshUserConfigFile(), path);
    EXPECT_EQ(nat.ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"EUR"_s);
    EXPECT_EQ(nat.ReadString(u"USER\\Eigenes"_s, QString()), u"bleibt"_s);
}

// --- file names, floats, fonts ---------------------------------------------------

TEST_F(ConfigNatTest, FileNames_RelativeToTheFileOfTheKey)
{
    const QString projectFolder = folder + u"/Projekt"_s;
    const QString otherCase = folder + u"/PROJEKT/Bilder/a.png"_s;
    EXPECT_EQ(nat.MakeRelativePath(u"VIEWER\\Bild"_s, otherCase), u"Bilder/a.png"_s);
    EXPECT_EQ(nat.MakeAbsolutePath(u"VIEWER\\Bild"_s, u"Bilder/a.png"_s),
        projectFolder + u"/Bilder/a.png"_s);
    EXPECT_EQ(nat.MakeAbsolutePath(u"VIEWER\\Bild"_s, u"/opt/x.png"_s), u"/opt/x.png"_s);
    EXPECT_EQ(nat.MakeRelativePath(u"VIEWER\\Bild"_s, u"/opt/x.png"_s), u"/opt/x.png"_s);

    nat.WriteFileName(u"VIEWER\\Bild"_s, projectFolder + u"/Bilder/a.png"_s);
    EXPECT_EQ(nat.ReadString(u"VIEWER\\Bild"_s, QString()), u"Bilder\\a.png"_s);
    EXPECT_EQ(nat.ReadFileName(u"VIEWER\\Bild"_s, QString()), projectFolder + u"/Bilder/a.png"_s);
    EXPECT_EQ(nat.ReadFileName(u"USER\\Bild"_s, QString()), QString());

    nat.WriteFileNames(u"USER\\Dateien"_s, { folder + u"/Benutzer/x.txt"_s, u"/opt/y.txt"_s });
    EXPECT_EQ(nat.ReadStrings(u"USER\\Dateien"_s), (QStringList { u"x.txt"_s, u"/opt/y.txt"_s }));
    EXPECT_EQ(nat.ReadFileNames(u"USER\\Dateien"_s),
        (QStringList { folder + u"/Benutzer/x.txt"_s, u"/opt/y.txt"_s }));

    nat.SetBaseFolder(u"/basis/ordner/"_s);
    EXPECT_EQ(nat.MakeAbsolutePath(u"VIEWER\\Bild"_s, u"Bilder\\a.png"_s),
        u"/basis/ordner/Bilder/a.png"_s);
    EXPECT_EQ(nat.MakeRelativePath(u"VIEWER\\Bild"_s, u"/Basis/Ordner/b.png"_s), u"b.png"_s);
}

struct FloatCase : NamedRow {
    QString raw;
    double expected;
};

class ConfigFloatTest : public ConfigNatTest, public testing::WithParamInterface<FloatCase>
{
};

TEST_P(ConfigFloatTest, ReadsWithCommaOrPoint)
{
    if (!GetParam().raw.isNull())
        nat.WriteRawData(u"VIEWER\\F"_s, GetParam().raw.at(0) == u'i' ? cvtInteger : cvtString,
            GetParam().raw.mid(1));
    EXPECT_DOUBLE_EQ(nat.ReadFloat(u"VIEWER\\F"_s, 9.5), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ConfigFloatTest,
    testing::Values(FloatCase { "comma", u"s1,5"_s, 1.5 },
        FloatCase { "point", u"s-0.25"_s, -0.25 }, FloatCase { "no_number", u"sabc"_s, 0.0 },
        FloatCase { "integer_value", u"i5"_s, 9.5 }, FloatCase { "missing", QString(), 9.5 }),
    RowName);

TEST_F(ConfigNatTest, AttributesOfEveryType)
{
    nat.WriteAttributeInteger(u"VIEWER"_s, u"N"_s, -3);
    nat.WriteAttributeBool(u"VIEWER"_s, u"B"_s, true);
    nat.WriteAttributeFloat(u"VIEWER"_s, u"F"_s, 0.1);
    EXPECT_EQ(nat.ReadAttributes(u"VIEWER"_s), (QStringList { u"N|-3"_s, u"B|1"_s, u"F|0.1"_s }));
    EXPECT_EQ(nat.ReadAttributeInteger(u"VIEWER"_s, u"N"_s, 0), -3);
    EXPECT_TRUE(nat.ReadAttributeBool(u"VIEWER"_s, u"B"_s, false));
    EXPECT_DOUBLE_EQ(nat.ReadAttributeFloat(u"VIEWER"_s, u"F"_s, 0), 0.1);
    EXPECT_DOUBLE_EQ(nat.ReadAttributeFloat(u"VIEWER"_s, u"fehlt"_s, 2.5), 2.5);
    nat.SetFileVersion(1.2);
    EXPECT_DOUBLE_EQ(nat.GetFileVersion(), 1.2);
}

TEST_F(ConfigNatTest, Fonts_DefaultAndRoundTrip)
{
    TZubFont font;
    font.Name = u"Changed"_s;
    nat.ReadFont(u"VIEWER\\Schrift"_s, font, nullptr);
    EXPECT_EQ(font, TZubFont());
    EXPECT_EQ(font.Name, u"Arial"_s);
    EXPECT_EQ(font.Size, 8);
    EXPECT_EQ(font.Color, 0);
    EXPECT_EQ(font.CharSet, 1);

    TZubFont stored;
    stored.Name = u"DejaVu Sans"_s;
    stored.Size = 11;
    stored.CharSet = 0;
    stored.Pitch = fpFixed;
    stored.Color = 0x563412;
    stored.Style = fsBold | fsStrikeOut;
    nat.WriteFont(u"VIEWER\\Schrift"_s, stored);
    EXPECT_EQ(nat.ReadSubKeys(u"VIEWER\\Schrift\\TFont"_s),
        (QStringList { u"CharSet"_s, u"Color"_s, u"Name"_s, u"Pitch"_s, u"Size"_s, u"Style"_s }));
    EXPECT_EQ(nat.ReadString(u"VIEWER\\Schrift\\TFont\\Color"_s, QString()), u"$00563412"_s);
    nat.ReadFont(u"VIEWER\\Schrift"_s, font, nullptr);
    EXPECT_EQ(font, stored);
    EXPECT_EQ(font.ToQColor(), QColor(0x12, 0x34, 0x56));

    // Values missing in the file come from the given default font.
    TZubFont fallback;
    fallback.Name = u"Courier"_s;
    nat.DeleteKey(u"VIEWER\\Schrift\\TFont\\Name"_s);
    nat.WriteString(u"VIEWER\\Schrift\\TFont\\Color"_s, u"clWindowText"_s);
    nat.ReadFont(u"VIEWER\\Schrift"_s, font, &fallback);
    EXPECT_EQ(font.Name, u"Courier"_s);
    EXPECT_EQ(font.Size, 11);
    EXPECT_EQ(ColorToString(font.Color), u"clWindowText"_s);
}

TEST_F(ConfigNatTest, Rect_FirstStoredOrUnchanged)
{
    QRect rect(1, 1, 1, 1);
    nat.ReadRect(u"VIEWER\\Fenster"_s, rect);
    EXPECT_EQ(rect, QRect(1, 1, 1, 1));
    nat.WriteRect(u"VIEWER\\Fenster"_s, QRect(-5, 10, 640, 480));
    nat.ReadRect(u"VIEWER\\Fenster"_s, rect);
    EXPECT_EQ(rect, QRect(-5, 10, 640, 480));
}

TEST_F(ConfigNatTest, CopyKeyFromAndCompareKey_BetweenConfigurations)
{
    nat.BeginUpdate();
    nat.WriteString(u"LAYOUT\\Spalten\\A"_s, u"1"_s);
    nat.WriteAttribute(u"LAYOUT\\Spalten"_s, u"Count"_s, u"1"_s);
    nat.WriteStrings(u"LAYOUT\\Liste"_s, { u"x|y"_s });
    nat.EndUpdate();

    TZubConfigNat target;
    ASSERT_TRUE(target.OpenConfigFile(NewFolder() + u"/ziel.qkk"_s, true));
    target.WriteString(u"LAYOUT\\Alt"_s, u"weg"_s);
    EXPECT_FALSE(target.CompareKey(nat, u"LAYOUT"_s));
    target.CopyKeyFrom(nat, u"LAYOUT"_s);
    EXPECT_FALSE(target.KeyExists(u"LAYOUT\\Alt"_s));
    EXPECT_TRUE(target.CompareKey(nat, u"LAYOUT"_s));
    EXPECT_EQ(target.ReadStrings(u"LAYOUT\\Liste"_s), QStringList { u"x|y"_s });

    // The type letter is not compared, the value text is.
    target.WriteInteger(u"LAYOUT\\Spalten\\A"_s, 1);
    EXPECT_TRUE(target.CompareKey(nat, u"LAYOUT"_s));
    target.WriteAttribute(u"LAYOUT\\Spalten"_s, u"Count"_s, u"2"_s);
    EXPECT_FALSE(target.CompareKey(nat, u"LAYOUT"_s));
}

} // namespace
