/*
 * SetUp writes a project file into a temporary folder, opens it as the configuration, connects the
 * database object through it and then builds the tables. The insert helpers share that one
 * connection and return the new id, so a test adds a user first and passes its id on to addresses
 * and orders. Messages go to a sink that answers without a user.
 */
#pragma once

// A quotation database of version 2.3 in a real H2 database of the test's
// own, its tables created, and a host form that offers it as the second
// configuration and database as the quotation page does; helpers that
// insert users, addresses and orders.

#include "quotation/zub_quotation_database.h"

#include "catalogue/zub_dbs_base.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "orders/zub_order_lists.h"
#include "orders/zub_order_records.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_interaction.h"

#include "java_test_util.h"
#include "zub_quotation_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quotationtest
{

class TSilentSink : public IQKMessageSink
{
public:
    int Message(
        const QString &text, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override
    {
        Texts.append(text);
        return NonInteractiveMessageAnswer(buttons, defaultButton);
    }
    QStringList Texts;
};

class QuotationH2 : public testing::Test
{
protected:
    // H2 is a Java database, so the VM must exist before the first SetUp connects.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        SetMessageSink(&sink);
        ASSERT_TRUE(m_tmp.isValid());
        const QString path = WriteQuotationProject(m_tmp.path(), QStringLiteral("2.3"));
        ASSERT_TRUE(config.OpenConfigFile(path, true));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(
            true, &errors, QString(), nullptr, OrderDatabaseVersion23))
            << errors.join(u'\n').toStdString();
        // Both pairs point to the same two objects, so a row written through one is seen through
        // the other.
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        host.SetSecondConfig(&config);
        host.SetSecondDbs(&dbs);
    }

    void TearDown() override
    {
        // The registered sink is a member of this fixture, so the pointer is cleared before the
        // fixture is destroyed.
        SetMessageSink(nullptr);
        // A failed assertion can leave a test inside nested transactions, so the loop rolls back
        // until the level is 0 and only then disconnects.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    QString Folder() const { return m_tmp.path(); }

    QString AddUser(int type, const QString &custNo, const QString &company, const QString &name,
        const QString &url = QString())
    {
        TOrderUser user;
        user.InitNew(dbs);
        const QString id = CreateGuidId();
        user.SetId(id);
        user.SetType(type);
        user.SetCustNo(custNo);
        user.SetCompany(company);
        user.SetName(name);
        user.SetUrl(url);
        user.Insert(dbs, nullptr);
        return id;
    }

    QString AddAddress(
        const QString &userId, const QString &name, const QString &street, const QString &city)
    {
        TAddress address;
        address.InitNew(dbs);
        const QString id = CreateGuidId();
        address.SetId(id);
        address.SetUserId(userId);
        address.SetName(name);
        address.SetStreet(street);
        address.SetCity(city);
        address.Insert(dbs, nullptr);
        return id;
    }

    // A basket of the user; final quote and order by the flags.
    QString AddOrder(const QString &userId, bool quoteFinal, bool orderFinal)
    {
        TOrder order;
        order.InitNew(dbs);
        order.SetId(CreateGuidId());
        order.SetUserId(userId);
        // The flags are independent: orderFinal alone gives a finished order whose quote has no
        // finish time. Fixed times keep results independent of the clock.
        if (quoteFinal)
            order.SetQuoteFinishTime(QDateTime(QDate(2026, 3, 4), QTime(10, 15, 0)));
        if (orderFinal)
            order.SetOrderFinishTime(QDateTime(QDate(2026, 3, 5), QTime(11, 0, 0)));
        order.InsertWithNextDisplayId(dbs);
        return order.Id();
    }

    int RowCount(const QString &table) { return dbs.GetRecordCount(table); }

    TSilentSink sink;
    TOrderZubConfig config;
    TOrderZubDbs dbs;
    // Declared after config and dbs, so it is destroyed before the objects it was given pointers
    // to.
    TZubForm host;

private:
    // The folder is deleted with the fixture, after TearDown has disconnected.
    QTemporaryDir m_tmp;
};

} // namespace quotationtest
