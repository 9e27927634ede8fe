// The installation's own files as the program takes them at start-up: the
// key material of encrypted configuration values and section signatures
// from the key file in the system configuration folder.

#include "zub_program_fixture.h"

#include "config/zub_config.h"
#include "config/zub_config_crypt.h"
#include "config/zub_config_key_file.h"
#include "platform/zub_registry_store.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace zubtest;

namespace
{

const QByteArray InstalledBlowfishKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");

} // namespace

class InstallationJourney : public TProgramTest
{
protected:
    static void SetUpTestSuite()
    {
        // The administrator put the key file there before the program starts.
        const QString folder = TRegistryStore::Folder(TRegistryStore::Scope::System);
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QString path = folder + u'/' + QString::fromUtf16(ConfigKeyFileName);
        WriteBytes(path, "[ConfigKeys]\nBlowfishKey=" + InstalledBlowfishKey.toHex() + '\n');
        ::chmod(QFile::encodeName(path).constData(), 0644);
        TProgramTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() { SetConfigKeyMaterial(BuiltInConfigKeyMaterial()); }
};

TEST_F(InstallationJourney, KeyFileOfTheSystemFolder_GivesTheKeyMaterialOfTheRunningProgram)
{
    EXPECT_EQ(ConfigKeyMaterial().BlowfishKey, InstalledBlowfishKey);
    EXPECT_EQ(ConfigKeyMaterial().KeyText, BuiltInConfigKeyMaterial().KeyText);

    StartProgram();
    ASSERT_TRUE(window->isVisible());
    // a value the program enciphers now is readable with the installed key
    // material only
    TZubConfig *config = window->Config();
    ASSERT_NE(config, nullptr);
    config->WriteEncrypted(QStringLiteral("VIEWER\\InstallationTest"), QStringLiteral("geheim"), 1);
    EXPECT_EQ(config->ReadEncrypted(QStringLiteral("VIEWER\\InstallationTest"), QString()),
        QStringLiteral("geheim"));
    SetConfigKeyMaterial(BuiltInConfigKeyMaterial());
    EXPECT_NE(config->ReadEncrypted(QStringLiteral("VIEWER\\InstallationTest"), QString()),
        QStringLiteral("geheim"));
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(QStringLiteral("refused")).isEmpty());
    SavePicture(QStringLiteral("installation"));
}
