// The installation file of the key material: what it may say, where it is
// looked for, when it is refused, and that the values of an installation
// with other key material read once the file gives it.

#include "config/zub_config_key_file.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/archive/zub_signature.h"
#include "platform/zub_registry_store.h"

#include "config_test_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// Another installation's key material: every piece differs from the
// built-in one.
TZubConfigKeyMaterial OtherMaterial()
{
    TZubConfigKeyMaterial material;
    // The sizes have to be ones the reader takes, because a piece of the wrong length makes the
    // whole file fail: the vector is 8 bytes here, and the row WrongLength below shows 4 bytes
    // being refused.
    material.KeyText = QByteArray(83, 'k');
    material.KeyText[0] = '\x81'; // any 8-bit byte
    material.SignaturePrefix = QByteArray(24, 'p');
    material.BlowfishKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    material.BlowfishVector = QByteArray::fromHex("0102030405060708");
    material.SignatureKey = QByteArray::fromHex("ffeeddccbbaa99887766554433221100");
    return material;
}

QByteArray FileText(const TZubConfigKeyMaterial &material)
{
    // The text mixes the spellings the reader must accept: both comment signs, a section line, an
    // empty line, blanks around the equals sign or none, and hexadecimal digits in either case. A
    // test that reads this file back therefore covers the syntax as well as the values.
    return "# the key material of the catalogue system\n[ConfigKeys]\nKeyText = "
        + material.KeyText.toHex() + "\nSignaturePrefix=" + material.SignaturePrefix.toHex()
        + "\n\n; Blowfish\nBlowfishKey=" + material.BlowfishKey.toHex().toUpper()
        + "\nBlowfishVector=" + material.BlowfishVector.toHex()
        + "\nSignatureKey=" + material.SignatureKey.toHex() + '\n';
}

// An empty signature key stands for the foundation's default key.
bool SameMaterial(const TZubConfigKeyMaterial &a, const TZubConfigKeyMaterial &b)
{
    // Both sides go through this lambda, so a material with an empty signature key equals one that
    // spells the default key out.
    const auto signatureKey = [](const TZubConfigKeyMaterial &m) {
        return m.SignatureKey.isEmpty() ? CryptDefaultKey() : m.SignatureKey;
    };
    return a.KeyText == b.KeyText && a.SignaturePrefix == b.SignaturePrefix
        && a.BlowfishKey == b.BlowfishKey && a.BlowfishVector == b.BlowfishVector
        && signatureKey(a) == signatureKey(b);
}

// The warnings logged while it lives.
class TWarningLog
{
public:
    // Qt takes a plain function as handler, so Handle is static and has no object to write to; the
    // lines live in a static list that outlasts the log. SetUp clears that list, otherwise the
    // count of one warning would include those of earlier tests.
    TWarningLog() { m_previous = qInstallMessageHandler(&TWarningLog::Handle); }
    ~TWarningLog() { qInstallMessageHandler(m_previous); }
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Messages of other kinds are dropped and not passed on to the previous handler, so they
        // show up nowhere while the log lives.
        if (type == QtWarningMsg)
            Lines().append(message);
    }
    QtMessageHandler m_previous;
};

class ConfigKeyFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        TWarningLog::Lines().clear();
    }
    // The key material is global to the process. It is put back here and not at the end of a test,
    // because a failed ASSERT leaves the test body early but still runs TearDown.
    void TearDown() override { SetConfigKeyMaterial(BuiltInConfigKeyMaterial()); }

    // The mode is set after writing, so the umask of the machine has no say in it. With a umask of
    // 002 the file would get 0664, which the loader refuses, and tests about the contents would
    // fail for the wrong reason.
    QString WriteKeyFile(const QString &name, const QByteArray &text)
    {
        const QString path = folder + u'/' + name;
        WriteBytes(path, text);
        ::chmod(QFile::encodeName(path).constData(), 0644);
        return path;
    }

    QString folder;
};

} // namespace

TEST_F(ConfigKeyFileTest, Read_TakesTheGivenPiecesAndKeepsTheDefaultsOfTheOthers)
{
    const TZubConfigKeyMaterial other = OtherMaterial();
    TZubConfigKeyMaterial material = BuiltInConfigKeyMaterial();
    QString error;
    ASSERT_TRUE(ReadConfigKeyFile(WriteKeyFile(u"all.ini"_s, FileText(other)), material, &error))
        << error.toStdString();
    EXPECT_TRUE(SameMaterial(material, other));

    material = BuiltInConfigKeyMaterial();
    // This file has no section line and writes the name in lower case; both must be accepted. The
    // four pieces it leaves out keep the values the material had when it was passed in.
    ASSERT_TRUE(ReadConfigKeyFile(
        WriteKeyFile(u"one.ini"_s, "blowfishkey = " + other.BlowfishKey.toHex() + "\n"), material,
        &error))
        << error.toStdString();
    TZubConfigKeyMaterial expected = BuiltInConfigKeyMaterial();
    expected.BlowfishKey = other.BlowfishKey;
    EXPECT_TRUE(SameMaterial(material, expected));
}

struct BadFileRow : zubtest::NamedRow {
    const char *text;
    const char *reason;
};

class ConfigKeyFileBad : public ConfigKeyFileTest, public testing::WithParamInterface<BadFileRow>
{
};

TEST_P(ConfigKeyFileBad, IsNotTaken_AndSaysWhy)
{
    // The material starts with known values so that the check after the call can tell whether a
    // failed read changed any of them.
    TZubConfigKeyMaterial material = BuiltInConfigKeyMaterial();
    QString error;
    EXPECT_FALSE(ReadConfigKeyFile(
        WriteKeyFile(u"bad.ini"_s, QByteArray(GetParam().text)), material, &error));
    EXPECT_TRUE(SameMaterial(material, BuiltInConfigKeyMaterial()));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, ConfigKeyFileBad,
    testing::Values(BadFileRow { { "UnknownName" }, "Password=0011\n", "line 1" },
        BadFileRow { { "NotHexadecimal" }, "# keys\nBlowfishVector=01020304050607zz\n", "line 2" },
        BadFileRow { { "OddDigits" }, "BlowfishVector=010203040506070\n", "line 1" },
        BadFileRow { { "NoEqualsSign" }, "BlowfishVector\n", "line 1" },
        BadFileRow { { "WrongLength" }, "BlowfishVector=01020304\n", "BlowfishVector" },
        BadFileRow { { "ShortUpdateKey" }, "UpdateKey=0011\n", "UpdateKey" }),
    zubtest::RowName);

TEST_F(ConfigKeyFileTest, Load_TakesTheFirstFileThatExists_AndItsValuesRead)
{
    const TZubConfigKeyMaterial other = OtherMaterial();
    RecordingHooks hooks;
    hooks.personalDir = folder + u"/personal"_s;
    const QString project = folder + u"/katalog.qkk"_s;
    ChangeInBatch<TZubConfigXMLFast>(project,
        [](TZubConfigXMLFast &file) { file.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s); });
    // a value written by the installation that has the other key material
    SetConfigKeyMaterial(other);
    {
        // The scope ends this object before the material is switched back, so the reads further
        // down come from another object that has to decrypt what the project file holds.
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteEncrypted(u"VIEWER\\Kennwort0"_s, u"geheim"_s, 0);
        config.WriteEncrypted(u"VIEWER\\Kennwort1"_s, u"geheim"_s, 1);
    }
    SetConfigKeyMaterial(BuiltInConfigKeyMaterial());

    const QString missing = folder + u"/beside-the-program.ini"_s;
    const QString system = WriteKeyFile(u"system.ini"_s, FileText(other));
    // This file is well formed, its 32 digits giving 16 bytes. Its place in the list is what keeps
    // it from being used: the loader stops at the first file that exists and does not merge later
    // ones into it.
    const QString later = WriteKeyFile(u"later.ini"_s, "BlowfishKey=" + QByteArray(32, '0') + '\n');
    EXPECT_EQ(LoadConfigKeyMaterial({ missing, system, later }), system);
    EXPECT_TRUE(SameMaterial(ConfigKeyMaterial(), other));

    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    EXPECT_EQ(config.ReadEncrypted(u"VIEWER\\Kennwort0"_s, QString()), u"geheim"_s);
    EXPECT_EQ(config.ReadEncrypted(u"VIEWER\\Kennwort1"_s, QString()), u"geheim"_s);

    // without a file the built-in material is back
    EXPECT_EQ(LoadConfigKeyMaterial({ missing }), QString());
    EXPECT_TRUE(SameMaterial(ConfigKeyMaterial(), BuiltInConfigKeyMaterial()));
    // The object was opened while the other material was in force and is still open. The read must
    // follow the material set at the time of the call, so the same value no longer decrypts.
    EXPECT_NE(config.ReadEncrypted(u"VIEWER\\Kennwort1"_s, QString()), u"geheim"_s);
}

TEST_F(ConfigKeyFileTest, Load_TheVendorsUpdateKey_BecomesTheKeyUpdatesAreCheckedWith)
{
    // The update key is kept apart from the material that TearDown resets, so the test has to save
    // it and put it back itself.
    const QByteArray saved = UpdateSignerPublicKey();
    const QByteArray vendor = Ed25519PublicKeyOf(QByteArray(32, '\x44'));
    const QString file = WriteKeyFile(u"vendor.ini"_s, "UpdateKey = " + vendor.toHex() + '\n');
    EXPECT_EQ(LoadConfigKeyMaterial({ file }), file);
    EXPECT_EQ(UpdateSignerPublicKey(), vendor);
    // SameMaterial does not compare the update key, so this looks at the other five pieces.
    EXPECT_TRUE(SameMaterial(ConfigKeyMaterial(), BuiltInConfigKeyMaterial()))
        << "the other pieces keep their defaults";
    SetUpdateSignerPublicKey(saved);
}

TEST_F(ConfigKeyFileTest, Load_AFaultyFileLeavesTheDefaults_WithAWarningThatShowsNoKey)
{
    TWarningLog log;
    // Starting from the other material shows that a failed load goes back to the built-in one;
    // were the load to leave everything untouched, the comparison below would fail.
    SetConfigKeyMaterial(OtherMaterial());
    const QString path = WriteKeyFile(u"faulty.ini"_s, "BlowfishKey=00112233\n");
    EXPECT_EQ(LoadConfigKeyMaterial({ path }), QString());
    EXPECT_TRUE(SameMaterial(ConfigKeyMaterial(), BuiltInConfigKeyMaterial()));
    ASSERT_EQ(TWarningLog::Lines().size(), 1);
    EXPECT_TRUE(TWarningLog::Lines().constFirst().contains(path));
    // The log may be read by more people than the key file, so the warning names the path but must
    // not repeat the digits.
    EXPECT_FALSE(TWarningLog::Lines().constFirst().contains(u"00112233"_s));
}

struct UntrustedRow : zubtest::NamedRow {
    mode_t fileMode;
    mode_t folderMode;
    bool otherOwner; // the file belongs to another user than this one
};

class ConfigKeyFileUntrusted : public ConfigKeyFileTest,
                               public testing::WithParamInterface<UntrustedRow>
{
};

TEST_P(ConfigKeyFileUntrusted, IsRefused_TheDefaultsStay)
{
    const UntrustedRow &row = GetParam();
    const QString inner = folder + u"/etc"_s;
    ASSERT_TRUE(QDir().mkpath(inner));
    const QString path = inner + u"/keys.ini"_s;
    // The contents are valid, so a refusal can come from nothing but the modes or the owner.
    WriteBytes(path, FileText(OtherMaterial()));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), row.fileMode), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(inner).constData(), row.folderMode), 0);
    if (row.otherOwner) {
        // Only the administrator can give a file away; CI runs as root.
        if (::geteuid() != 0)
            GTEST_SKIP() << "giving a file to another user needs the administrator";
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    TWarningLog log;
    EXPECT_FALSE(UntrustedFileReason(path).isEmpty());
    EXPECT_EQ(LoadConfigKeyMaterial({ path }), QString());
    EXPECT_TRUE(SameMaterial(ConfigKeyMaterial(), BuiltInConfigKeyMaterial()));
    ASSERT_EQ(TWarningLog::Lines().size(), 1);
    EXPECT_TRUE(TWarningLog::Lines().constFirst().contains(u"refused"_s));
    ::chmod(QFile::encodeName(inner).constData(), 0755);
}

// Each row has one fault. 0664 lets the group write and 0646 lets all others write. With 0777 on
// the folder the file's own mode does not help, because whoever may write the folder can replace
// the file. In the last row both modes are fine and the owner alone decides.
INSTANTIATE_TEST_SUITE_P(Rows, ConfigKeyFileUntrusted,
    testing::Values(UntrustedRow { { "GroupMayWriteTheFile" }, 0664, 0755, false },
        UntrustedRow { { "OthersMayWriteTheFile" }, 0646, 0755, false },
        UntrustedRow { { "OthersMayWriteTheFolder" }, 0644, 0777, false },
        UntrustedRow { { "AnotherUsersFile" }, 0644, 0755, true }),
    zubtest::RowName);

TEST_F(ConfigKeyFileTest, Candidates_AreBesideTheProgramThenInTheSystemFolder)
{
    const QStringList candidates = ConfigKeyFileCandidates();
    // The order is part of the contract: the loader takes the first file that exists, so one
    // beside the program hides the one in the system folder.
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(QFileInfo(candidates.at(0)).absolutePath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(QFileInfo(candidates.at(1)).absolutePath(),
        TRegistryStore::Folder(TRegistryStore::Scope::System));
    for (const QString &candidate : candidates)
        EXPECT_EQ(QFileInfo(candidate).fileName(), u"zub-config-keys.ini"_s);
}
