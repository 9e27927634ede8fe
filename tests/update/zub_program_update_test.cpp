// The configuration update of the update import engine over real project
// files, and the program update hand-over: zq_update.ini, the restart's
// arguments and the start of a signed stub updater.

#include "update/zub_config_update.h"
#include "update/zub_program_update.h"
#include "update/zub_update_importer.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_signature.h"
#include "model/zub_data_dictionary.h"

#include "support/zub_test_files.h"
#include "update_test_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace
{

const QByteArray TestSecret = QByteArray(32, '\x5a');
const QByteArray OtherSecret = QByteArray(32, '\x11');

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A project file with the values, written through a configuration object.
void WriteProject(const QString &path, const std::function<void(TZubConfig &)> &fill)
{
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QKK Version=\"1.1\"/>\r\n");
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(path, true));
    config.BeginUpdate();
    fill(config);
    config.EndUpdate();
}

// The existing project file with the values added.
void ChangeProject(const QString &path, const std::function<void(TZubConfig &)> &fill)
{
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(path, true));
    config.BeginUpdate();
    fill(config);
    config.EndUpdate();
}

// The test key signs; the program key is restored afterwards.
class SignerKey : public testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = UpdateSignerPublicKey();
        SetUpdateSignerPublicKey(Ed25519PublicKeyOf(TestSecret));
    }
    void TearDown() override
    {
        SetUpdateSignerPublicKey(m_saved);
        SetUpdaterBaseFolder(QString());
    }

private:
    QByteArray m_saved;
};

} // namespace

TEST(ProgramUpdate, RestartArgumentsAndTheUpdaterParameters)
{
    const QString project = u"/srv/My Catalogue/Zub.qkk"_s;
    EXPECT_EQ(RestartArguments({ u"-OPENCONFIG"_s, u"-LINK:x"_s }, project),
        QStringList({ project, u"-LINK:x"_s, u"-RESTARTAFTERUPDATE"_s }));
    EXPECT_EQ(RestartArguments({ u"/openconfig"_s }, project),
        QStringList({ project, u"-RESTARTAFTERUPDATE"_s }));
    // Without the switch the parameters stay; one holding a quote stays one.
    EXPECT_EQ(RestartArguments({ u"-LINK:a \"b\""_s, u"x y"_s }, project),
        QStringList({ u"-LINK:a \"b\""_s, u"x y"_s, u"-RESTARTAFTERUPDATE"_s }));

    EXPECT_EQ(JoinCommandLineParameters({ u"-OPENCONFIG"_s, u"C:\\My Catalogue\\Zub.qkk"_s }),
        u"-OPENCONFIG \"C:\\My Catalogue\\Zub.qkk\""_s);
}

// The updater restarts the program with the parameters it was started with,
// all of them after its own name: this test program, started again with
// parameters of a user, tells which it would pass on.
TEST(ProgramUpdate, RestartParameters_AreThoseTheProgramWasStartedWith)
{
    if (qEnvironmentVariableIsSet("ZUB_TEST_TELL_PARAMETERS")) {
        std::printf("<<%s>>\n", JoinCommandLineParameters(GetCommandLineParameters()).toUtf8().constData());
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ZUB_TEST_TELL_PARAMETERS"_s, u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        { u"-OPENCONFIG"_s, u"/srv/My Catalogue/Zub.qkk"_s,
            u"--gtest_filter=ProgramUpdate.RestartParameters_AreThoseTheProgramWasStartedWith"_s });
    ASSERT_TRUE(child.waitForFinished(-1));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_TRUE(output.contains(u"<<-OPENCONFIG \"/srv/My Catalogue/Zub.qkk\">>"_s))
        << output.toStdString();
}

TEST(ProgramUpdate, UpdaterIniHoldsTheEightKeysInOrder)
{
    updatetest::TProjectFiles project;
    auto config = project.Open();
    const TUpdaterSettings settings = CurrentUpdaterSettings(*config, u"EXTPARAM"_s, u"12"_s);
    EXPECT_EQ(settings.ProgId, QCoreApplication::applicationPid());
    EXPECT_EQ(settings.UseQkk, config->GetConfigFileName());

    TUpdaterSettings fixed = settings;
    fixed.OrgExe = u"/opt/katalog/katalog"_s;
    fixed.OrgExeCaption = u"Katalog"_s;
    fixed.OrgParam = u"-OPENCONFIG \"/srv/My Catalogue/Zub.qkk\""_s;
    fixed.UseQkk = u"/srv/katalog/Zub.qkk"_s;
    fixed.Language = u"DE"_s;
    fixed.ProgId = 4711;
    const QString ini = zubtest::NewFolder() + u"/zq_update.ini"_s;
    WriteUpdaterIni(ini, fixed);
    const QString text = QString::fromUtf8(zubtest::ReadBytes(ini)).remove(u'\r');
    EXPECT_EQ(text,
        u"[COMMON]\n"
        u"ORGEXE=/opt/katalog/katalog\n"
        u"ORGEXECAPTION=Katalog\n"
        u"ORGPARAM=-OPENCONFIG \"/srv/My Catalogue/Zub.qkk\"\n"
        u"EXTPARAM=EXTPARAM\n"
        u"USEQKK=/srv/katalog/Zub.qkk\n"
        u"LANGUAGE=DE\n"
        u"PROGID=4711\n"
        u"UPDATENR=12\n\n"_s);
}

TEST_F(SignerKey, OnlyAnUpdaterSignedWithTheProgramKeyStarts)
{
    updatetest::TProjectFiles project;
    auto config = project.Open();
    SetUpdaterBaseFolder(zubtest::NewFolder() + u"/updater"_s);

    // The package brings the stub updater, which writes its argument beside
    // itself; the preparation copies it and writes the settings file.
    const QString package = zubtest::NewFolder();
    WriteFile(package + u"/zq_update.exe"_s,
        "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s|' \"$@\" > \"$d/started.tmp\"\n"
        "mv \"$d/started.tmp\" \"$d/started.txt\"\n");
    QFile::setPermissions(
        package + u"/zq_update.exe"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(package + u"/Thumbs.db"_s, "cache");
    WriteFile(package + u"/lib/data.bin"_s, "data");

    // What an earlier update left in the updater folder goes.
    const QString folder = UpdaterFolder(*config);
    WriteFile(folder + u"/old/stale.txt"_s, "stale");
    TZubStandardUpdateImporter engine;
    engine.Config = config.get();
    QStringList messages;
    ASSERT_TRUE(engine.PrepareProgramUpdate(*config, package, u"EXTPARAM"_s, u"9"_s, messages));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/old"_s));
    EXPECT_TRUE(QFileInfo(folder + u"/lib/data.bin"_s).isFile());
    EXPECT_FALSE(QFileInfo::exists(folder + u"/Thumbs.db"_s));
    EXPECT_TRUE(QFileInfo(folder + u"/zq_update.ini"_s).isFile());
    EXPECT_EQ(QFileInfo(UpdaterBaseFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
        QFile::Permissions());

    const QString updater = folder + u"/zq_update.exe"_s;
    // Unsigned, signed with another key, or one byte changed: refused.
    EXPECT_FALSE(engine.StartUpdater(*config, package, u"EXTPARAM"_s, messages, u"9"_s));
    SignFile(updater, OtherSecret);
    messages.clear();
    EXPECT_FALSE(engine.StartUpdater(*config, package, u"EXTPARAM"_s, messages, u"9"_s));
    EXPECT_TRUE(messages.contains(u"Fehler bei Start von Programmupdate"_s)
        || messages.contains(u"Error starting the program update"_s))
        << messages.join(u'\n').toStdString();
    SignFile(updater, TestSecret);
    QByteArray bytes = zubtest::ReadBytes(updater);
    bytes[bytes.size() - 2] = char(bytes[bytes.size() - 2] ^ 1);
    WriteFile(updater, bytes);
    EXPECT_FALSE(engine.StartUpdater(*config, package, u"EXTPARAM"_s, messages, u"9"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/started.txt"_s));

    bytes[bytes.size() - 2] = char(bytes[bytes.size() - 2] ^ 1);
    WriteFile(updater, bytes);
    messages.clear();
    ASSERT_TRUE(engine.StartUpdater(*config, package, u"EXTPARAM"_s, messages, u"9"_s))
        << messages.join(u'\n').toStdString();
    // The stub got the ini file as its one argument.
    const QString started = folder + u"/started.txt"_s;
    EXPECT_TRUE(zubtest::WaitForFolder(folder, [&] { return QFileInfo::exists(started); }));
    EXPECT_EQ(QString::fromUtf8(zubtest::ReadBytes(started)), folder + u"/zq_update.ini|"_s);

    // A missing updater is named.
    QFile::remove(updater);
    messages.clear();
    EXPECT_FALSE(engine.StartUpdater(*config, package, u"EXTPARAM"_s, messages, u"9"_s));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(updater));
}

TEST(ConfigUpdate, FileFilterProgramFilesAndChangedTables)
{
    QStringList files = { u"a/Thumbs.db"_s, u"Zub.qkk"_s, u"b/keep.txt"_s, u"PSPSPBRWSW.JBF"_s };
    FilterFileNames(files, { u"thumbs.db"_s, u"pspspbrwsw.jbf"_s, u"zub.qkk"_s });
    EXPECT_EQ(files, QStringList({ u"b/keep.txt"_s }));

    const QString folder = zubtest::NewFolder();
    WriteFile(folder + u"/text.txt"_s, "text");
    WriteFile(folder + u"/tool.so.1"_s, "x");
    WriteFile(folder + u"/script"_s, "#!/bin/sh\n");
    WriteFile(folder + u"/binary"_s,
        "\x7f"
        "ELF....");
    EXPECT_FALSE(IsProgramFile(folder + u"/text.txt"_s));
    EXPECT_TRUE(IsProgramFile(folder + u"/tool.so.1"_s));
    EXPECT_TRUE(IsProgramFile(folder + u"/script"_s));
    EXPECT_TRUE(IsProgramFile(folder + u"/binary"_s));

    TZubDataBaseDescription local;
    local.AddTable(u"MAT"_s, u"Material"_s, 0, 0);
    local.AddField(u"MAT"_s, u"M_MATNR"_s, u"Nummer"_s, 40, FeldTyp::String, 0, 0, false);
    local.AddTable(u"ONLYLOCAL"_s, QString(), 0, 0);
    TZubDataBaseDescription package;
    package.AddTable(u"MAT"_s, u"Material"_s, 0, 0);
    package.AddField(u"MAT"_s, u"M_MATNR"_s, u"Other caption"_s, 40, FeldTyp::String, 0, 0, false);
    package.AddTable(u"NEWTAB"_s, QString(), 0, 0);
    // A caption alone changes nothing; a new table is listed, a local one not.
    EXPECT_EQ(CollectChangedTables(package, local), QStringList({ u"NEWTAB"_s }));
    package.AddField(u"MAT"_s, u"M_NEW"_s, QString(), 10, FeldTyp::String, 0, 0, false);
    EXPECT_EQ(CollectChangedTables(package, local), QStringList({ u"MAT"_s, u"NEWTAB"_s }));
}

TEST(ConfigUpdate, MergeKeepsTheLocalValues)
{
    updatetest::TProjectFiles project;
    // the open project file takes the merge, not another project's Zub.qkk
    // beside it
    const QString localFile = project.ProjectPath;
    const QString otherProject = project.Folder + u"/Zub.qkk"_s;
    WriteProject(otherProject,
        [](TZubConfig &c) { c.WriteString(u"VIEWER\\Title"_s, u"another project"_s); });
    ChangeProject(localFile, [](TZubConfig &c) {
        c.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
        c.WriteString(u"DATABASE\\MySQLNative\\Host"_s, u"db.local"_s);
        c.WriteString(u"DATABASE\\Suche\\Mode"_s, u"old"_s);
        c.WriteEncrypted(u"DATABASE\\Doku\\Volltext\\Password"_s, u"local secret"_s);
        c.WriteBool(u"VIEWER\\CD-Start"_s, true);
        c.WriteString(u"VIEWER\\Title"_s, u"old title"_s);
        c.WriteStrings(u"BROVAN\\Update\\UpdateList"_s, { u"3"_s, u"5"_s });
        c.WriteString(u"BROVAN\\Update\\Source"_s, u"old"_s);
        c.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 1);
        c.WriteString(u"BROVAN\\IMPORT\\Preise\\Format"_s, u"old"_s);
        c.WriteString(u"Variants\\Local"_s, u"mine"_s);
    });
    auto config = project.Open();
    const QString package = zubtest::NewFolder();
    WriteProject(package + u"/Zub.qkk"_s, [](TZubConfig &c) {
        c.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
        c.WriteString(u"DATABASE\\MySQLNative\\Host"_s, u"db.vendor"_s);
        c.WriteString(u"DATABASE\\Suche\\Mode"_s, u"new"_s);
        c.WriteEncrypted(u"DATABASE\\Doku\\Volltext\\Password"_s, u"vendor"_s);
        c.WriteBool(u"VIEWER\\CD-Start"_s, false);
        c.WriteString(u"VIEWER\\Title"_s, u"new title"_s);
        c.WriteStrings(u"BROVAN\\Update\\UpdateList"_s, { u"99"_s });
        c.WriteString(u"BROVAN\\Update\\Source"_s, u"new"_s);
        c.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, 0);
        // the vendor's fixed order; the local file has none and keeps it off
        c.WriteBool(u"BROVAN\\Update\\Fixed"_s, true);
        c.WriteString(u"BROVAN\\IMPORT\\Preise\\Format"_s, u"new"_s);
        c.WriteString(u"Variants\\Local"_s, u"vendor"_s);
        c.WriteString(u"USER\\Greeting"_s, u"hello"_s);
    });
    WriteFile(package + u"/Thumbs.db"_s, "cache");
    WriteFile(package + u"/Bilder/logo.txt"_s, "logo");

    TZubStandardUpdateImporter engine;
    engine.Config = config.get();
    QStringList log;
    engine.OnLog = [&](const QString &text, int, bool) { log.append(text); };
    QStringList messages;
    // Both dictionaries are the same: no structure update is needed.
    EXPECT_TRUE(engine.UpdateConfiguration(*config, package, messages, u"7"_s))
        << log.join(u'\n').toStdString();

    EXPECT_TRUE(QFileInfo(project.Folder + u"/Bilder/logo.txt"_s).isFile());
    EXPECT_FALSE(QFileInfo::exists(project.Folder + u"/Thumbs.db"_s));
    TZubConfigExe merged;
    ASSERT_TRUE(merged.OpenConfigFile(localFile, true));
    EXPECT_EQ(merged.ReadString(u"DATABASE\\TYP"_s, {}), u"MySQLNative"_s);
    EXPECT_EQ(merged.ReadString(u"DATABASE\\MySQLNative\\Host"_s, {}), u"db.local"_s);
    EXPECT_EQ(merged.ReadString(u"DATABASE\\Suche\\Mode"_s, {}), u"new"_s);
    EXPECT_EQ(merged.ReadEncrypted(u"DATABASE\\Doku\\Volltext\\Password"_s, {}), u"local secret"_s);
    EXPECT_TRUE(merged.ReadBool(u"VIEWER\\CD-Start"_s, false));
    EXPECT_EQ(merged.ReadString(u"VIEWER\\Title"_s, {}), u"new title"_s);
    EXPECT_EQ(merged.ReadStrings(u"BROVAN\\Update\\UpdateList"_s), QStringList({ u"3"_s, u"5"_s }));
    EXPECT_EQ(merged.ReadString(u"BROVAN\\Update\\Source"_s, {}), u"new"_s);
    EXPECT_EQ(merged.ReadInteger(u"BROVAN\\Update\\CryptionMode"_s, -1), 1);
    EXPECT_FALSE(merged.ReadBool(u"BROVAN\\Update\\Fixed"_s, true));
    EXPECT_EQ(merged.ReadString(u"BROVAN\\IMPORT\\Preise\\Format"_s, {}), u"new"_s);
    EXPECT_EQ(merged.ReadString(u"Variants\\Local"_s, {}), u"mine"_s);
    EXPECT_EQ(merged.ReadString(u"USER\\Greeting"_s, {}), u"hello"_s);
    EXPECT_TRUE(merged.ReadStrings(u"DATABASE\\UpdateTables"_s).isEmpty());
    // the running program sees the merged file
    EXPECT_EQ(config->ReadString(u"VIEWER\\Title"_s, {}), u"new title"_s);
    TZubConfigExe other;
    ASSERT_TRUE(other.OpenConfigFile(otherProject, true));
    EXPECT_EQ(other.ReadString(u"VIEWER\\Title"_s, {}), u"another project"_s);
    EXPECT_TRUE(other.ReadString(u"USER\\Greeting"_s, {}).isEmpty());
}

TEST(ConfigUpdate, ChangedTables_RepairTheFieldListsOfTheMergedFile_UnchangedOnesDoNot)
{
    updatetest::TProjectFiles project;
    auto config = project.Open();
    const QString localFile = project.ProjectPath;
    QStringList repaired;
    SetFieldListRepairHandler(
        [&repaired](TZubConfig &merged) { repaired.append(merged.GetConfigFileName()); });
    struct TReset {
        ~TReset() { SetFieldListRepairHandler({}); }
    } reset;
    TZubStandardUpdateImporter engine;
    engine.Config = config.get();
    QStringList messages;

    const QString same = zubtest::NewFolder();
    WriteProject(same + u"/Zub.qkk"_s,
        [](TZubConfig &c) { c.WriteString(u"VIEWER\\Title"_s, u"new title"_s); });
    EXPECT_TRUE(engine.UpdateConfiguration(*config, same, messages, u"7"_s));
    EXPECT_TRUE(repaired.isEmpty());

    // a package whose MAT has a column more: its structure changed
    const QString changed = zubtest::NewFolder();
    WriteProject(changed + u"/Zub.qkk"_s, [](TZubConfig &c) {
        TZubDataBaseDescription dictionary;
        c.GetDataBaseDescription(dictionary);
        dictionary.AddField(u"MAT"_s, u"M_NEW"_s, QString(), 10, FeldTyp::String, 0, 0, false);
        c.WriteDataBaseDescription(dictionary);
    });
    // (the tables are rebuilt without a database here: that step may fail)
    engine.UpdateConfiguration(*config, changed, messages, u"8"_s);
    ASSERT_EQ(repaired.size(), 1);
    EXPECT_EQ(QFileInfo(repaired.first()).canonicalFilePath(),
        QFileInfo(localFile).canonicalFilePath());
}

TEST(ConfigUpdate, APackageWithoutProjectFileOrWithAProgramChangesNothing)
{
    updatetest::TProjectFiles project;
    auto config = project.Open();
    TZubStandardUpdateImporter engine;
    engine.Config = config.get();
    QStringList log;
    engine.OnLog = [&](const QString &text, int kind, bool) {
        if (kind == 2)
            log.append(text);
    };
    QStringList messages;
    const QString empty = zubtest::NewFolder();
    WriteFile(empty + u"/readme.txt"_s, "x");
    EXPECT_FALSE(engine.UpdateConfiguration(*config, empty, messages, u"7"_s));
    EXPECT_EQ(log.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(project.Folder + u"/readme.txt"_s));

    const QString package = zubtest::NewFolder();
    WriteProject(package + u"/Zub.qkk"_s,
        [](TZubConfig &c) { c.WriteString(u"VIEWER\\Title"_s, u"new title"_s); });
    WriteFile(package + u"/readme.txt"_s, "x");
    WriteFile(package + u"/plugin.so"_s, "x");
    log.clear();
    EXPECT_FALSE(engine.UpdateConfiguration(*config, package, messages, u"7"_s));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(u"plugin.so"_s));
    EXPECT_FALSE(QFileInfo::exists(project.Folder + u"/readme.txt"_s));
}

namespace
{

// An engine whose plug-ins answer from a table.
class TPluginAnswers : public TZubStandardUpdateImporter
{
public:
    QHash<QString, QString> Params;

protected:
    QString GetPluginParam(const QString &name) override { return Params.value(name); }
    void SetPluginParam(const QString &name, const QString &value) override
    {
        Params.insert(name, value);
    }
};

} // namespace

TEST(UpdateApplicability, CatalogueAndTheLastNumberOfThePlugins)
{
    TPluginAnswers engine;
    TZubUpdateItem item;
    item.CatalogId = u"ABC"_s;
    for (const auto &[identifier, matches] :
        { std::pair { u"XLV"_s, true }, std::pair { QString(), true }, std::pair { u"abc"_s, true },
            std::pair { u"XYZ"_s, false } }) {
        engine.CatalogIdentifier = identifier;
        EXPECT_EQ(engine.MatchesCatalog(item), matches) << identifier.toStdString();
    }
    engine.CatalogIdentifier = u"ABC"_s;

    // Numbers compare naturally, and only when the plug-ins keep them.
    struct TCase {
        const char16_t *number;
        const char16_t *last;
        const char16_t *saveInDb;
        bool applicable;
    };
    for (const TCase &c : { TCase { u"10", u"9", u"1", true }, TCase { u"9", u"10", u"1", false },
             TCase { u"9", u"9", u"true", false }, TCase { u"9", u"10", u"0", true },
             TCase { u"1", u"", u"1", true } }) {
        item.Number = QString::fromUtf16(c.number);
        engine.Params = { { u"LastUpdateNumber"_s, QString::fromUtf16(c.last) },
            { u"SaveUpdateInDB"_s, QString::fromUtf16(c.saveInDb) } };
        EXPECT_EQ(engine.IsApplicable(item), c.applicable)
            << item.Number.toStdString() << " after " << QString::fromUtf16(c.last).toStdString();
    }
    EXPECT_EQ(UpdateKindBit(u"D"_s), ukData);
    EXPECT_EQ(UpdateKindBit(u"U"_s), ukCustom);
    EXPECT_EQ(UpdateKindBit(u"X"_s), 0);
}

TEST(UpdateApplicability, RecordInstalledKeepsTheNumbersInNaturalOrder)
{
    updatetest::TProjectFiles project;
    auto config = project.Open();
    TPluginAnswers engine;
    engine.Config = config.get();
    engine.InstalledUpdates = { u"10"_s };
    engine.RecordInstalled(u"9"_s);
    engine.RecordInstalled(u"10"_s);
    EXPECT_EQ(
        config->ReadStrings(u"BROVAN\\Update\\UpdateList"_s), QStringList({ u"9"_s, u"10"_s }));
    // Plug-ins that keep the number in the database keep only the last one.
    engine.Params.insert(u"SaveUpdateInDB"_s, u"1"_s);
    engine.RecordInstalled(u"11"_s);
    EXPECT_EQ(engine.Params.value(u"LastUpdateNumber"_s), u"11"_s);
    EXPECT_EQ(config->ReadStrings(u"BROVAN\\Update\\UpdateList"_s), QStringList({ u"11"_s }));
}
