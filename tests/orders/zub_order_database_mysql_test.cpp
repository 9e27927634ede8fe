// The order database's tables created on the MariaDB server of the tests,
// for both order database versions.

#include "orders/zub_order_database.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_drivers.h"

#include "mysql_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_mariadb_server.h"
#include "zub_order_database_checks.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// Each test gets a fresh fixture: a project file in a temporary directory that points to the
// shared server, and a connection opened through it.
class OrderDatabaseMySql : public testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        ASSERT_NE(server, nullptr);
        // Each version asks for an account under its own name, so the two runs do not both create
        // their tables under one account.
        const zubtest::TMariaDbAccount account = server->CreateAccount(
            GetParam() >= OrderDatabaseVersion23 ? u"orders23"_s : u"orders22"_s);
        // The store is registered by pointer and belongs to this fixture, so TearDown has to
        // unregister it before the fixture is destroyed.
        SetSecretStore(&m_secrets);
        QString projectPath;
        {
            // The inner scope ends the writer's life before config opens the same project file;
            // only the path is carried out of it.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
            project.WriteString(mysqltest::SettingsKey + u"Host"_s, server->Host());
            project.WriteInteger(mysqltest::SettingsKey + u"Port"_s, server->Port());
            project.WriteString(mysqltest::SettingsKey + u"Database"_s, account.Database);
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        // Needs the opened config, and has to come before the connection below is made.
        WriteStoredLogin(&config, u"MySQLNative"_s, true, account.User, account.Password, false);
        dbs.SetConfig(&config);
        dbs.SetConnectedEx(true, false, true);
        ASSERT_TRUE(dbs.IsConnected());
        // Proves that the type written to the project took effect, so the checks cannot pass on
        // another kind of database.
        ASSERT_EQ(dbs.GetDataBaseTyp(), u"MySQLNative"_s);
    }
    void TearDown() override
    {
        // Disconnects while the secret store is still registered, then clears the pointer to it.
        dbs.SetConnected(false);
        SetSecretStore(nullptr);
    }

    TZubOrderConfig config { nullptr, GetParam() };
    TZubDbsExe dbs;

private:
    QTemporaryDir m_tmp;
    mysqltest::TMemorySecretStore m_secrets;
};

TEST_P(OrderDatabaseMySql, CreateOrderDatabaseTables_ForTheVersion)
{
    ordertest::CheckCreatedTables(dbs, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Versions, OrderDatabaseMySql,
    testing::Values(OrderDatabaseVersion22, OrderDatabaseVersion23),
    [](const testing::TestParamInfo<double> &info) {
        return info.param >= OrderDatabaseVersion23 ? std::string("V2_3") : std::string("V2_2");
    });

} // namespace
