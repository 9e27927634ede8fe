// The block reader and the table conversion against a real MariaDB server
// on loopback, through the database object as the program registers the
// MySQL driver.

#include "database/zub_dbs_drivers.h"

#include "mysql_test_util.h"
#include "table_tools_test_util.h"

#include "config/zub_config_xml_fast.h"

#include "support/zub_mariadb_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tabletest;

namespace
{

// Each test gets its own fixture object and so connects anew, with its own project file, secret
// store and database object.
class TableToolsMySQL : public testing::Test
{
protected:
    // A failed ASSERT here skips the test body but not TearDown, which then meets a database
    // object that may never have connected.
    void SetUp() override
    {
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        ASSERT_NE(server, nullptr);
        const zubtest::TMariaDbAccount account = server->CreateAccount(u"tools"_s);
        RegisterDatabaseDrivers();
        // Set before the login is written and the connection opened, so both run with the
        // in-memory store.
        SetSecretStore(&m_secrets);
        const QString projectPath = m_tmp.path() + u"/katalog.qkk"_s;
        mysqltest::WriteProject(projectPath, server->Host(), server->Port(), account.Database);
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        WriteStoredLogin(&m_config, u"MySQLNative"_s, true, account.User, account.Password, false);
        dbs.SetConfig(&m_config);
        dbs.SetConnectedEx(true, false, true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"BULK"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
        ASSERT_TRUE(dbs.IsConnected());
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave nested transactions open, so they are
        // unwound level by level before disconnecting.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
        // The registered pointer refers to a member of this fixture and would dangle once the
        // fixture is destroyed.
        SetSecretStore(nullptr);
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/table-tools-mysql-XXXXXX"_s };
    mysqltest::TMemorySecretStore m_secrets;
    // Declared before dbs, so it is destroyed after the database object that was given its
    // address.
    TToolsConfig m_config;
    TToolsDbs dbs;
};

TEST_F(TableToolsMySQL, BlockReader_45000Rows_EachOnceInKeyOrderWithThreeRangeQueries)
{
    CheckBlockReaderOver45000Rows(dbs);
}

TEST_F(TableToolsMySQL, ConvertTable_GrownField_KeepsRowsAndTimeStamps)
{
    CheckConversionOfAGrownField(dbs);
}

TEST_F(TableToolsMySQL, ConvertTable_CancelledHalfway_LeavesTheOriginal)
{
    CheckCancelledConversion(dbs);
}

} // namespace
