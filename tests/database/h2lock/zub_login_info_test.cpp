// Stored login information: the configuration keys, the secret store and the
// last login name.

#include "database/h2lock/zub_login_info.h"

#include "config/zub_config_nat.h"

#include "support/zub_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class LoginInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        path = tmp.path() + u"/project.cfg"_s;
        ASSERT_TRUE(config.OpenConfigFile(path, true));
    }
    QByteArray FileText()
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir tmp { zubtest::ScratchDir() + u"/cfg-XXXXXX"_s };
    QString path;
    TZubConfigNat config;
};

// Keeps secrets in memory, for tests.
class TMemorySecretStore : public IZubSecretStore
{
public:
    QString ReadSecret(IZubConfigNat &, const QString &key) override { return Secrets.value(key); }
    void WriteSecret(IZubConfigNat &, const QString &key, const QString &secret) override
    {
        Secrets.insert(key, secret);
    }
    QHash<QString, QString> Secrets;
};

} // namespace

TEST_F(LoginInfoTest, WithoutAuto_NothingIsReadEvenWhenAUserIsStored)
{
    config.WriteString(u"DATABASE\\MYSQL\\LoginInfo\\User"_s, u"stored"_s);
    QString user = u"caller"_s;
    QString password = u"secret"_s;
    bool windows = true;
    EXPECT_FALSE(ReadStoredLogin(&config, u"MYSQL"_s, user, windows, password));
    EXPECT_EQ(user, u"caller"_s);
    EXPECT_EQ(password, u"secret"_s);
    EXPECT_TRUE(windows);
    EXPECT_FALSE(ReadStoredLogin(nullptr, u"MYSQL"_s, user, windows, password));
}

TEST_F(LoginInfoTest, DefaultSecretStore_KeepsThePasswordEncrypted_InEitherCipher)
{
    // Below database version 4.2 the password is kept in the IDEA form
    // (Base64, Version 0), from 4.2 on in the Blowfish form (hexadecimal,
    // Version 1).
    struct Case {
        double databaseVersion;
        int cipher;
    };
    for (const Case &c : { Case { 4.1, 0 }, Case { 6.1, 1 } }) {
        SCOPED_TRACE(c.databaseVersion);
        config.WriteFloat(u"DATABASE\\Version"_s, c.databaseVersion);
        WriteStoredLogin(&config, u"MYSQL"_s, true, u"anna"_s, u"geheim-42 äß"_s, false);
        const QByteArray text = FileText();
        EXPECT_FALSE(text.contains("geheim")) << text.toStdString();
        EXPECT_FALSE(text.contains(QString(u"geheim"_s).toUtf8().toHex().toUpper()));
        const QString key = LoginInfoKey(u"MYSQL"_s, u"Password"_s);
        EXPECT_EQ(config.ReadAttributeInteger(key, u"Version"_s, -1), c.cipher);

        TZubConfigNat reopened;
        ASSERT_TRUE(reopened.OpenConfigFile(path, true));
        QString user;
        QString password;
        bool windows = true;
        EXPECT_TRUE(ReadStoredLogin(&reopened, u"MYSQL"_s, user, windows, password));
        EXPECT_EQ(user, u"anna"_s);
        EXPECT_EQ(password, u"geheim-42 äß"_s);
        EXPECT_FALSE(windows);
    }

    // An empty password removes the stored one.
    WriteStoredLogin(&config, u"MYSQL"_s, true, u"anna"_s, QString(), false);
    EXPECT_FALSE(config.KeyExists(LoginInfoKey(u"MYSQL"_s, u"Password"_s)));
}

TEST_F(LoginInfoTest, DefaultSecretStore_UnreadablePasswordReadsAsEmpty)
{
    const QString key = LoginInfoKey(u"MYSQL"_s, u"Password"_s);
    config.WriteBool(LoginInfoKey(u"MYSQL"_s, u"Auto"_s), true);
    config.WriteString(key, u"no hexadecimal"_s);
    config.WriteAttributeInteger(key, u"Version"_s, 1);
    QString user;
    QString password = u"caller"_s;
    bool windows = false;
    EXPECT_TRUE(ReadStoredLogin(&config, u"MYSQL"_s, user, windows, password));
    EXPECT_EQ(password, QString());
}

TEST_F(LoginInfoTest, InstalledSecretStore_CarriesThePassword)
{
    TMemorySecretStore store;
    SetSecretStore(&store);
    WriteStoredLogin(&config, u"ADOMSSQL"_s, true, u"anna"_s, u"geheim-42"_s, true);
    QString user;
    QString password;
    bool windows = false;
    EXPECT_TRUE(ReadStoredLogin(&config, u"ADOMSSQL"_s, user, windows, password));
    SetSecretStore(nullptr);
    EXPECT_EQ(password, u"geheim-42"_s);
    EXPECT_TRUE(windows);
    EXPECT_FALSE(FileText().contains("geheim-42"));
}

TEST_F(LoginInfoTest, AutoOff_DeletesUserPasswordAndFlag_ButWritesAuto)
{
    WriteStoredLogin(&config, u"MYSQL"_s, true, u"anna"_s, u"pw"_s, true);
    WriteStoredLogin(&config, u"MYSQL"_s, false, u"ignored"_s, u"pw"_s, true);
    EXPECT_TRUE(config.KeyExists(LoginInfoKey(u"MYSQL"_s, u"Auto"_s)));
    EXPECT_FALSE(config.ReadBool(LoginInfoKey(u"MYSQL"_s, u"Auto"_s), true));
    for (const QString &value : { u"User"_s, u"Password"_s, u"UseNTSecurity"_s })
        EXPECT_FALSE(config.KeyExists(LoginInfoKey(u"MYSQL"_s, value))) << value.toStdString();
}

TEST(LastLoginName, KeptPerUserInTheRegistry)
{
    WriteLastLoginName(u"erika"_s);
    EXPECT_EQ(ReadLastLoginName(), u"erika"_s);
    WriteLastLoginName(u"max"_s);
    EXPECT_EQ(ReadLastLoginName(), u"max"_s);
}
