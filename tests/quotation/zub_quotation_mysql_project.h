#pragma once

// A quotation project of version 2.3 on the MariaDB server of the tests:
// an account of its own, the project file naming its database, the stored
// login in a memory secret store, and the database object connected.

#include "quotation/zub_quotation_database.h"

#include "config/zub_config_xml_fast.h"
#include "database/h2lock/zub_login_info.h"

#include "mysql_test_util.h"
#include "support/zub_mariadb_server.h"
#include "zub_quotation_project.h"

#include <gtest/gtest.h>

namespace quotationtest
{

class TMySqlQuotation
{
public:
    // Connects config and dbs to a new database of the account's name.
    TMySqlQuotation(const QString &folder, const QString &accountName, TOrderZubConfig &config,
        TOrderZubDbs &dbs)
    {
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        if (!server) {
            ADD_FAILURE() << "no MariaDB server";
            return;
        }
        const zubtest::TMariaDbAccount account = server->CreateAccount(accountName);
        SetSecretStore(&m_secrets);
        const QString path = WriteQuotationProject(
            folder, QStringLiteral("2.3"), [&](TZubConfigXMLFast &project) {
                project.WriteString(QStringLiteral("DATABASE\\TYP"), QStringLiteral("MySQLNative"));
                project.WriteString(
                    mysqltest::SettingsKey + QStringLiteral("Host"), server->Host());
                project.WriteInteger(
                    mysqltest::SettingsKey + QStringLiteral("Port"), server->Port());
                project.WriteString(
                    mysqltest::SettingsKey + QStringLiteral("Database"), account.Database);
            });
        if (!config.OpenConfigFile(path, true)) {
            ADD_FAILURE() << "project not opened";
            return;
        }
        WriteStoredLogin(
            &config, QStringLiteral("MySQLNative"), true, account.User, account.Password, false);
        dbs.SetConfig(&config);
        dbs.SetConnectedEx(true, false, true);
    }
    ~TMySqlQuotation() { SetSecretStore(nullptr); }
    TMySqlQuotation(const TMySqlQuotation &) = delete;
    TMySqlQuotation &operator=(const TMySqlQuotation &) = delete;

private:
    mysqltest::TMemorySecretStore m_secrets;
};

} // namespace quotationtest
