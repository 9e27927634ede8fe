// The structure update of changed tables against a real MariaDB server on
// loopback, where dropping and renaming a table commit at once and cannot be
// rolled back.

#include "database/zub_dbs_drivers.h"

#include "mysql_test_util.h"
#include "structure_update_test_util.h"

#include "config/zub_config_xml_fast.h"

#include "support/zub_mariadb_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tabletest;

namespace
{

// Runs the same two structure update checks as the H2 tests, here over a server connection with a
// stored login. SetUp asks the shared server for an account, writes its host, port and database
// into a project file, stores user and password through the opened configuration, connects, and
// brings BULK and POOL to the dictionary's structure. Each check also receives MakeDatabase, from
// which it can obtain a further database object.
class StructureUpdateMySQL : public testing::Test
{
protected:
    void SetUp() override
    {
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        ASSERT_NE(server, nullptr);
        const zubtest::TMariaDbAccount account = server->CreateAccount(u"structure"_s);
        RegisterDatabaseDrivers();
        // The memory store has to be in place before the login is written below and stays in place
        // for the connections that read it.
        SetSecretStore(&m_secrets);
        const QString projectPath = m_tmp.path() + u"/katalog.qkk"_s;
        {
            TZubConfigXMLFast project;
            project.OpenFile(projectPath);
            project.BeginCache();
            project.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
            project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
            project.WriteString(mysqltest::SettingsKey + u"Host"_s, server->Host());
            project.WriteInteger(mysqltest::SettingsKey + u"Port"_s, server->Port());
            project.WriteString(mysqltest::SettingsKey + u"Database"_s, account.Database);
            project.WriteBool(mysqltest::SettingsKey + u"SupportTransactions"_s, true);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        // The login goes in through m_config, so this has to follow OpenConfigFile and precede the
        // connect.
        WriteStoredLogin(&m_config, u"MySQLNative"_s, true, account.User, account.Password, false);
        dbs.SetConfig(&m_config);
        dbs.SetConnectedEx(true, false, true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"BULK"_s, u"POOL"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
    }

    void TearDown() override
    {
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
        // The registered pointer refers to a member of this fixture, so it is cleared before that
        // member is destroyed, and only after the disconnect.
        SetSecretStore(nullptr);
    }

    // The update's own connection, with the stored login.
    static std::unique_ptr<TZubDbsBase> MakeDatabase() { return std::make_unique<TToolsDbs>(); }

    // Members are destroyed in reverse order: dbs first, then the configuration and the secrets,
    // and the folder last.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/structure-mysql-XXXXXX"_s };
    mysqltest::TMemorySecretStore m_secrets;
    structuretest::TStructureConfig m_config;
    TToolsDbs dbs;
};

TEST_F(StructureUpdateMySQL, ThreeTables_SecondStopped_FirstRebuiltRestPending)
{
    structuretest::CheckThreeTablesSecondStopped(dbs, m_config, &MakeDatabase);
}

TEST_F(StructureUpdateMySQL, InterruptedReplacement_WorkingCopyPutInPlace)
{
    structuretest::CheckInterruptedReplacementRecovered(dbs, &MakeDatabase);
}

} // namespace
