// The quotation selects on the MariaDB server of the tests: the users of a
// type that no order refers to, through the left join and its null test.

#include "quotation/zub_quotation_addresses.h"
#include "quotation/zub_quotation_database.h"
#include "quotation/zub_quotation_selects.h"

#include "database/zub_dbs_drivers.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "orders/zub_order_lists.h"
#include "orders/zub_order_records.h"

#include "zub_quotation_mysql_project.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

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
    TOrderZubConfig config;
    TOrderZubDbs dbs;
    {
        const quotationtest::TMySqlQuotation quotation(tmp.path(), u"quotationsel"_s, config, dbs);
        ASSERT_TRUE(dbs.IsConnected());
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(
            true, &errors, QString(), nullptr, OrderDatabaseVersion23))
            << errors.join(u'\n').toStdString();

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
}

} // namespace
