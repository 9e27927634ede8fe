// The quotation selects on the MariaDB server of the tests: the users of a
// type that no order refers to, through the left join and its null test.

#include "quotation/zub_quotation_addresses.h"
#include "quotation/zub_quotation_database.h"
#include "quotation/zub_quotation_selects.h"

#include "config/zub_config_xml_fast.h"
#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "orders/zub_order_lists.h"
#include "orders/zub_order_records.h"

#include "mysql_test_util.h"
#include "support/zub_mariadb_server.h"
#include "zub_quotation_project.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// The id is set after InitNew and before Insert, so the string handed back is the key under which
// the row is stored; the test later uses it both as an order's owner and as the expected result.
QString AddUser(TZubDbsBase &dbs, int type, const QString &name)
{
    TOrderUser user;
    user.InitNew(dbs);
    user.SetId(CreateGuidId());
    user.SetType(type);
    user.SetName(name);
    user.Insert(dbs, nullptr);
    return user.Id();
}

TEST(QuotationSelectsMySql, UsersWithoutOrders_AreTheUnreferencedOfTheType)
{
    RegisterDatabaseDrivers();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
    ASSERT_NE(server, nullptr);
    const zubtest::TMariaDbAccount account = server->CreateAccount(u"quotationsel"_s);
    mysqltest::TMemorySecretStore secrets;
    // The store is a local of this test but is installed for the whole program, so it has to be
    // taken out again before the function ends; the last statement does that.
    SetSecretStore(&secrets);
    // The callback runs before the project file is finished, replacing the H2 settings with the
    // MySQL driver, the server's address and the account's own database.
    const QString path = quotationtest::WriteQuotationProject(
        tmp.path(), u"2.3"_s, [&](TZubConfigXMLFast &project) {
            project.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
            project.WriteString(mysqltest::SettingsKey + u"Host"_s, server->Host());
            project.WriteInteger(mysqltest::SettingsKey + u"Port"_s, server->Port());
            project.WriteString(mysqltest::SettingsKey + u"Database"_s, account.Database);
        });
    {
        // The inner block ends the life of the configuration and the connection while the secret
        // store is still installed.
        TOrderZubConfig config;
        ASSERT_TRUE(config.OpenConfigFile(path, true));
        // The login must be stored before the connection is opened, as the project file itself
        // names only host, port and database.
        WriteStoredLogin(&config, u"MySQLNative"_s, true, account.User, account.Password, false);
        TOrderZubDbs dbs;
        dbs.SetConfig(&config);
        dbs.SetConnectedEx(true, false, true);
        ASSERT_TRUE(dbs.IsConnected());
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(
            true, &errors, QString(), nullptr, OrderDatabaseVersion23))
            << errors.join(u'\n').toStdString();

        // Three users separate the two conditions: "busy" has the type but also an order, "dealer"
        // has no order but the wrong type, so only "idle" may be left.
        const QString busy = AddUser(dbs, UserTypeCustomer, u"busy"_s);
        const QString idle = AddUser(dbs, UserTypeCustomer, u"idle"_s);
        AddUser(dbs, UserTypeDealer, u"dealer"_s);
        TOrder order;
        order.InitNew(dbs);
        order.SetId(CreateGuidId());
        order.SetUserId(busy);
        order.InsertWithNextDisplayId(dbs);

        TSqlDbsSelect select;
        TStuecklistenFelder fields;
        SelectUsersWithoutOrders(select, fields, u"Customer"_s);
        TZubRecords rows;
        const TZubQueryHandle query = dbs.CreateAbfrageSql(select);
        dbs.AbfrageReadAll(query, rows);
        dbs.AbfrageClose(query);
        ASSERT_EQ(rows.Count(), 1);
        EXPECT_EQ(rows.GetRecord(0)->ValueOrEmpty(u"U_ID"_s), idle);

        // the exchange file's lines read through the same driver
        EXPECT_TRUE(AddressExchangeLines(dbs, u"Customer"_s).isEmpty());
        dbs.SetConnected(false);
    }
    SetSecretStore(nullptr);
}

} // namespace
