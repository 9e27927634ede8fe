// Users and addresses of the order database in a real H2 database of the
// test's own: the addresses loaded with their user, moved with a changed id
// and deleted with the user, the orders that keep users and addresses in
// use, the key check and the display texts.
//
// Fixture: user U1 (customer) with the addresses A1 and A2, user U2 without.

#include "orders/zub_order_database.h"
#include "orders/zub_order_records.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_parts_list_layout.h"

#include "zub_orders_h2.h"


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Checks TOrderUser and TAddress against rows that were really stored. The base class opens a
// project in a temporary folder, creates the tables and supplies dbs and Insert; SetUp then fills
// USERTAB and ADDRESS directly, so loading is tested on data the tested classes did not write. The
// tests load, change or delete through the objects and look back into the tables with AddressesOf
// or RecordExists.
class OrderRecordsH2 : public ordertest::TOrderDatabaseH2Test
{
protected:
    void SetUp() override
    {
        TOrderDatabaseH2Test::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this check the
        // inserts would run on a database that is not open or has no tables.
        if (HasFatalFailure())
            return;

        Insert(u"USERTAB"_s,
            { { u"U_ID"_s, u"U1"_s }, { u"U_NAME"_s, u"Anna"_s }, { u"U_TYPE"_s, u"Customer"_s },
                { u"U_DISGROUP"_s, u"A"_s } });
        Insert(u"USERTAB"_s, { { u"U_ID"_s, u"U2"_s }, { u"U_NAME"_s, u"Bert"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"A1"_s }, { u"A_UID"_s, u"U1"_s }, { u"A_CITY"_s, u"Ulm"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"A2"_s }, { u"A_UID"_s, u"U1"_s }, { u"A_CITY"_s, u"Bonn"_s } });
    }

    // Counts the rows in the table itself, so it shows what was stored and not what an object
    // still holds in its list.
    int AddressesOf(const QString &user)
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, u"ADDRESS"_s, { user }, { u"A_UID"_s });
        return rows.Count();
    }
};

TEST_F(OrderRecordsH2, LoadById_ReadsTheUsersAddresses)
{
    TOrderUser user;
    user.LoadById(dbs, u"U1"_s);
    EXPECT_EQ(user.Name(), u"Anna"_s);
    EXPECT_EQ(user.DisGroup(), u"A"_s);
    ASSERT_EQ(user.Addresses.Count(), 2);
    ASSERT_NE(user.Addresses.FindById(u"A2"_s), nullptr);
    EXPECT_EQ(user.Addresses.FindById(u"A2"_s)->City(), u"Bonn"_s);
    EXPECT_EQ(user.Addresses.FindById(u"a2"_s), nullptr);

    // The second load appends the same two addresses again, 2 + 2 = 4. A caller that wants a fresh
    // list needs a new object.
    user.LoadById(dbs, u"U1"_s);
    EXPECT_EQ(user.Addresses.Count(), 4) << "the list is not emptied first";

    TOrderUser missing;
    missing.LoadById(dbs, u"NOBODY"_s);
    EXPECT_EQ(missing.Addresses.Count(), 0);
    EXPECT_GT(missing.Errors().Count(), 0) << "not found";
}

TEST_F(OrderRecordsH2, ChangedIdMovesAndDeleteTakesTheAddresses)
{
    TOrderUser user;
    user.LoadById(dbs, u"U1"_s);
    // The object was loaded as U1, so Update has to carry the user and the A_UID of both addresses
    // over to U9.
    user.SetId(u"U9"_s);
    user.SetType(UserTypeSupplier);
    user.Update(dbs, nullptr);
    EXPECT_EQ(AddressesOf(u"U1"_s), 0);
    EXPECT_EQ(AddressesOf(u"U9"_s), 2);
    TOrderUser moved;
    moved.LoadById(dbs, u"U9"_s);
    // U_TYPE is stored as text. An unknown text would read back as customer, so supplier here
    // proves that the new type was written.
    EXPECT_EQ(UserTypeFromText(moved.GetRecord().ValueOrEmpty(u"U_TYPE"_s)), UserTypeSupplier);
    EXPECT_EQ(moved.Addresses.Count(), 2);

    moved.Delete(dbs);
    EXPECT_EQ(AddressesOf(u"U9"_s), 0);
    EXPECT_FALSE(dbs.RecordExists(u"USERTAB"_s, { u"U_ID"_s }, { u"U9"_s }));
}

TEST_F(OrderRecordsH2, IsInUse_WhereOrdersNameThem)
{
    TOrderUser user;
    user.LoadById(dbs, u"U2"_s);
    TOrderUser owner;
    owner.LoadById(dbs, u"U1"_s);
    ASSERT_NE(owner.Addresses.FindById(u"A1"_s), nullptr);
    TAddress &first = *owner.Addresses.FindById(u"A1"_s);
    EXPECT_FALSE(user.IsInUse(dbs));
    EXPECT_FALSE(first.IsInUse(dbs));

    // the supplier's address alone does not count
    Insert(u"ORDERTAB"_s,
        { { u"O_ID"_s, u"O1"_s }, { u"O_SUPPLID"_s, u"U2"_s }, { u"O_SUPPLADR"_s, u"A1"_s } });
    // Order O1 names U2 as supplier, which puts the user in use, but A1 only as supplier address,
    // which does not count. O2 then names A1 as billing address, and that does.
    EXPECT_TRUE(user.IsInUse(dbs)) << "as supplier";
    EXPECT_FALSE(first.IsInUse(dbs));
    Insert(u"ORDERTAB"_s, { { u"O_ID"_s, u"O2"_s }, { u"O_BILLID"_s, u"A1"_s } });
    EXPECT_TRUE(first.IsInUse(dbs));
}

TEST_F(OrderRecordsH2, KeyCheckTypesAndDisplayTexts)
{
    TOrderUser user;
    user.LoadById(dbs, u"U1"_s);
    ASSERT_EQ(user.KeyNames(), QStringList { u"U_ID"_s });
    EXPECT_FALSE(user.IsValidKeyValue(u"U_ID"_s, u"   "_s));
    EXPECT_TRUE(user.IsValidKeyValue(u"U_ID"_s, u" x "_s));
    EXPECT_TRUE(user.IsValidKeyValue(u"U_NAME"_s, QString()));

    EXPECT_EQ(UserTypeFromText(u"Dealer"_s), UserTypeDealer);
    // The comparison is case-sensitive, and a text that is not recognised falls back to customer.
    EXPECT_EQ(UserTypeFromText(u"dealer"_s), UserTypeCustomer);
    QString text = u"unchanged"_s;
    // An unknown number leaves the text as it was, so the caller decides beforehand what is shown
    // then.
    UserTypeText(7, text);
    EXPECT_EQ(text, u"unchanged"_s);
    UserTypeText(UserTypeDealer, text);
    EXPECT_EQ(text, u"Dealer"_s);

    TStuecklistenFelder layout;
    // One field the record has, one it lacks and one under a foreign table name. The last still
    // yields U1, so only the part after the dot is looked up.
    for (const QString &name : { u"USERTAB.U_NAME"_s, u"USERTAB.U_NOFIELD"_s, u"X.U_ID"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        layout.Add(std::move(field));
    }
    QStringList texts;
    user.GetDisplayValues(dbs, layout, texts);
    EXPECT_EQ(texts, (QStringList { u"Anna"_s, QString(), u"U1"_s }));
    TOrderUser empty;
    // texts still holds the three values of the call before; three empty ones afterwards show that
    // the list is replaced, not extended.
    empty.GetDisplayValues(dbs, layout, texts);
    EXPECT_EQ(texts, (QStringList { QString(), QString(), QString() }));
    EXPECT_ANY_THROW(empty.Name()) << "a getter on a field the record lacks";
}

} // namespace
