// The quotation database's tables created from its project file on the
// MariaDB server of the tests.

#include "quotation/zub_quotation_database.h"

#include "config/zub_config_xml_fast.h"
#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_drivers.h"

#include "mysql_test_util.h"
#include "support/zub_mariadb_server.h"
#include "zub_quotation_database_checks.h"
#include "zub_quotation_project.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

TEST(QuotationDatabaseMySql, ProjectOfVersion23_CreatesTheFiveTables)
{
    RegisterDatabaseDrivers();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
    ASSERT_NE(server, nullptr);
    const zubtest::TMariaDbAccount account = server->CreateAccount(u"quotation23"_s);
    mysqltest::TMemorySecretStore secrets;
    SetSecretStore(&secrets);
    const QString path = quotationtest::WriteQuotationProject(
        tmp.path(), u"2.3"_s, [&](TZubConfigXMLFast &project) {
            project.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
            project.WriteString(mysqltest::SettingsKey + u"Host"_s, server->Host());
            project.WriteInteger(mysqltest::SettingsKey + u"Port"_s, server->Port());
            project.WriteString(mysqltest::SettingsKey + u"Database"_s, account.Database);
        });
    {
        TOrderZubConfig config;
        ASSERT_TRUE(config.OpenConfigFile(path, true));
        WriteStoredLogin(&config, u"MySQLNative"_s, true, account.User, account.Password, false);
        TOrderZubDbs dbs;
        dbs.SetConfig(&config);
        dbs.SetConnectedEx(true, false, true);
        ASSERT_TRUE(dbs.IsConnected());
        ASSERT_EQ(dbs.GetDataBaseTyp(), u"MySQLNative"_s);
        quotationtest::CheckStructureCreated(dbs);
        dbs.SetConnected(false);
    }
    SetSecretStore(nullptr);
}

} // namespace
