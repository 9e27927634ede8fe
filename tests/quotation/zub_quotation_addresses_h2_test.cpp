// The users and addresses of the quotation database in a real H2 database:
// the select of the users no order refers to, the display texts, the TAB
// exchange file of customer addresses and the take-over of the catalogue's
// recipient addresses as suppliers.

#include "quotation/zub_quotation_addresses.h"
#include "quotation/zub_quotation_selects.h"

#include "config/zub_config.h"
#include "foundation/io/zub_text_files.h"
#include "orders/zub_order_address.h"

#include "zub_quotation_h2_fixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

using quotationtest::QuotationH2;

// Runs the select as the program would and returns only the ids. The type is given by its name,
// such as "Customer", while AddUser takes a constant.
QStringList UsersWithoutOrders(TZubDbsBase &dbs, const QString &type)
{
    TSqlDbsSelect select;
    TStuecklistenFelder fields;
    SelectUsersWithoutOrders(select, fields, type);
    TZubRecords rows;
    const TZubQueryHandle query = dbs.CreateAbfrageSql(select);
    // All rows are copied out before the query is closed; the loop below reads only from rows.
    dbs.AbfrageReadAll(query, rows);
    dbs.AbfrageClose(query);
    QStringList ids;
    for (int i = 0; i < rows.Count(); ++i)
        ids.append(rows.GetRecord(i)->ValueOrEmpty(u"U_ID"_s));
    return ids;
}

TEST_F(QuotationH2, UsersWithoutOrders_AreTheUnreferencedOfTheType)
{
    const QString busy = AddUser(UserTypeCustomer, u"1"_s, u"A"_s, u"a"_s);
    const QString idle = AddUser(UserTypeCustomer, u"2"_s, u"B"_s, u"b"_s);
    const QString dealer = AddUser(UserTypeDealer, u"3"_s, u"C"_s, u"c"_s);
    // Two orders for the same user, one with a different flag: neither may bring the user back
    // into the list.
    AddOrder(busy, false, false);
    AddOrder(busy, true, false);
    EXPECT_EQ(UsersWithoutOrders(dbs, u"Customer"_s), QStringList { idle });
    EXPECT_EQ(UsersWithoutOrders(dbs, u"Dealer"_s), QStringList { dealer });
    EXPECT_TRUE(UsersWithoutOrders(dbs, u"Supplier"_s).isEmpty());
}

TEST_F(QuotationH2, UsersOfType_SortedByName_AddressesByStreet)
{
    // A user of another type, who must not be counted in the two customers below.
    AddUser(UserTypeSupplier, u"9"_s, u"X"_s, u"other"_s);
    // Stored as zed before anna, so a list in the order of insertion would fail.
    const QString zed = AddUser(UserTypeCustomer, u"1"_s, u"Z"_s, u"zed"_s);
    AddUser(UserTypeCustomer, u"2"_s, u"A"_s, u"anna"_s);
    TZubRecords users;
    ReadUsersOfType(dbs, u"Customer"_s, users);
    ASSERT_EQ(users.Count(), 2);
    EXPECT_EQ(users.GetRecord(0)->ValueOrEmpty(u"U_NAME"_s), u"anna"_s);
    // Again stored against the expected order, and in the same city, so that only the street can
    // put Allee 1 first.
    AddAddress(zed, u"n"_s, u"Weg 2"_s, u"Ulm"_s);
    AddAddress(zed, u"n"_s, u"Allee 1"_s, u"Ulm"_s);
    TZubRecords addresses;
    ReadAddressesOfUser(dbs, zed, addresses);
    ASSERT_EQ(addresses.Count(), 2);
    EXPECT_EQ(addresses.GetRecord(0)->ValueOrEmpty(u"A_STREET"_s), u"Allee 1"_s);
}

TEST(QuotationTexts, AddressAndUserTexts)
{
    // The brackets appear as soon as a street or a city is set, the comma only with both. An empty
    // name still leaves the space before the bracket, as the last row shows.
    struct TCase {
        const char16_t *Name, *Street, *City, *Expected;
    };
    for (const TCase &c :
        { TCase { u"Name", u"", u"", u"Name" }, TCase { u"Name", u"", u"Ulm", u"Name (Ulm)" },
            TCase { u"Name", u"Weg 1", u"", u"Name (Weg 1)" },
            TCase { u"Name", u"Weg 1", u"Ulm", u"Name (Weg 1, Ulm)" },
            TCase { u"", u"Weg 1", u"Ulm", u" (Weg 1, Ulm)" } }) {
        TZubRecord address;
        address.SetValue(u"A_NAME"_s, QString::fromUtf16(c.Name));
        address.SetValue(u"A_STREET"_s, QString::fromUtf16(c.Street));
        address.SetValue(u"A_CITY"_s, QString::fromUtf16(c.City));
        EXPECT_EQ(QuotationAddressText(&address), QString::fromUtf16(c.Expected));
    }
    // A missing record gives an empty text, for addresses here and for users below.
    EXPECT_TRUE(QuotationAddressText(nullptr).isEmpty());
    TZubRecord user;
    user.SetValue(u"U_COMPANY"_s, u"Firma"_s);
    user.SetValue(u"U_NAME"_s, u"Meier"_s);
    EXPECT_EQ(QuotationUserText(&user), u"Firma, Meier"_s);
    EXPECT_TRUE(QuotationUserText(nullptr).isEmpty());
}

// --- the exchange file ---------------------------------------------------------------------

TEST_F(QuotationH2, Export_OneLineOf15ColumnsPerAddress)
{
    // Three addresses of K1 make three lines. K2 has no address and so no line, and the dealer's
    // address is left out by the type.
    const QString customer = AddUser(UserTypeCustomer, u"K1"_s, u"Firma"_s, u"Meier"_s);
    AddAddress(customer, u"Haupt"_s, u"Weg 1"_s, u"Ulm"_s);
    AddAddress(customer, u"Lager"_s, u"Weg 2"_s, u"Ulm"_s);
    AddAddress(customer, u"Büro"_s, u"Weg 3"_s, u"Bonn"_s);
    AddUser(UserTypeCustomer, u"K2"_s, u"Ohne"_s, u"Adresse"_s);
    const QString dealer = AddUser(UserTypeDealer, u"H1"_s, u"Händler"_s, u"x"_s);
    AddAddress(dealer, u"D"_s, u"Weg 9"_s, u"Rom"_s);

    const QString file = Folder() + u"/addresses.txt"_s;
    ExportCustomerAddresses(dbs, u"Customer"_s, file);
    // The empty parts are skipped because the line end after the last address would otherwise
    // count as a fourth line.
    const QStringList lines = ReadTextFile(file).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    QStringList streets;
    for (const QString &line : lines) {
        const QStringList cells = line.split(u'\t');
        // Empty cells are kept by this split, so the count includes blank columns. It is fatal
        // because cells[8], the street, is read below.
        ASSERT_EQ(cells.size(), 15) << line.toStdString();
        EXPECT_EQ(cells[0], u"K1"_s);
        EXPECT_EQ(cells[1], u"Firma"_s);
        EXPECT_EQ(cells[2], u"Meier"_s);
        streets.append(cells[8]);
    }
    // Sorted first, so the test does not depend on the order in which the addresses were written.
    streets.sort();
    EXPECT_EQ(streets, (QStringList { u"Weg 1"_s, u"Weg 2"_s, u"Weg 3"_s }));
    // the wide string list's file: UTF-16 with its mark
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The length is given explicitly so that exactly the two bytes of the mark are compared: FF
    // FE, little-endian.
    EXPECT_TRUE(raw.read(2) == QByteArray("\xFF\xFE", 2));

    // into the same database: nothing new
    const int users = RowCount(u"USERTAB"_s);
    const int addresses = RowCount(u"ADDRESS"_s);
    // The result counts the rows handled, not the rows added: 3 comes back although both tables
    // keep their size.
    EXPECT_EQ(ImportCustomerAddresses(dbs, u"Customer"_s, file), 3);
    EXPECT_EQ(RowCount(u"USERTAB"_s), users);
    EXPECT_EQ(RowCount(u"ADDRESS"_s), addresses);
}

TEST_F(QuotationH2, Import_NewCustomersAndAddresses_EmptyNumbersGoToTheFirstEmpty)
{
    const QString file = Folder() + u"/in.txt"_s;
    {
        // UTF-8 with a mark here, while the export writes UTF-16; the import has to read both.
        TUnicodeFileWriter writer(file, TextModeUtf8Bom);
        // short rows leave the missing fields empty
        writer.WriteLine(u"K7\tNeu GmbH\tSchulz\t\tA\t01\tZentrale\t\tStr 1\t123\tKöln"_s);
        writer.WriteLine(u"K7\tNeu GmbH\tSchulz\t\tA\t01\tFiliale\t\tStr 2\t123\tKöln"_s);
        writer.WriteLine(u"\tNamenlos\t\t\t\t\tErste"_s);
        writer.WriteLine(u"\tAnders\t\t\t\t\tZweite"_s);
        // Closed before the import opens the file, so all four lines are in it.
        writer.Close();
    }
    // Four rows become two users with two addresses each. Rows sharing K7 meet in one user, and
    // the two without a number meet in another, though their company names differ.
    EXPECT_EQ(ImportCustomerAddresses(dbs, u"Customer"_s, file), 4);
    TZubRecords users;
    ReadUsersOfType(dbs, u"Customer"_s, users);
    ASSERT_EQ(users.Count(), 2);
    // The loop sorts the ids by customer number: the conditional chooses which of the two
    // variables is assigned, so the order of the users does not matter.
    QString k7;
    QString empty;
    for (int i = 0; i < users.Count(); ++i) {
        const TZubRecord &user = *users.GetRecord(i);
        EXPECT_EQ(user.ValueOrEmpty(u"U_ID"_s).size(), 32);
        (user.ValueOrEmpty(u"U_CUSTNO"_s) == u"K7"_s ? k7 : empty) = user.ValueOrEmpty(u"U_ID"_s);
    }
    TZubRecords addresses;
    ReadAddressesOfUser(dbs, k7, addresses);
    ASSERT_EQ(addresses.Count(), 2);
    EXPECT_EQ(addresses.GetRecord(0)->ValueOrEmpty(u"A_CITY"_s), u"Köln"_s);
    EXPECT_TRUE(addresses.GetRecord(0)->ValueOrEmpty(u"A_EMAIL"_s).isEmpty());
    // both rows without a number went to the first user without one
    ReadAddressesOfUser(dbs, empty, addresses);
    EXPECT_EQ(addresses.Count(), 2);
}

// The row is imported as a customer, yet the dealer has an empty number too and is taken as its
// user. The count of one user proves that no customer was created.
TEST_F(QuotationH2, Import_EmptyNumberJoinsAnExistingUserOfAnyType)
{
    const QString dealer = AddUser(UserTypeDealer, QString(), u"Händler"_s, u"h"_s);
    ImportAddressRow(dbs, u"Customer"_s, { QString(), u"Egal"_s });
    EXPECT_EQ(RowCount(u"USERTAB"_s), 1);
    TZubRecords addresses;
    ReadAddressesOfUser(dbs, dealer, addresses);
    EXPECT_EQ(addresses.Count(), 1);
}

// --- suppliers from the order address book -------------------------------------------------

class SupplierImport : public QuotationH2
{
protected:
    void SetUp() override
    {
        // The base comes first; the catalogue then gets a project of its own, apart from the
        // quotation's config and dbs.
        QuotationH2::SetUp();
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, m_catalogueFolder.path()));
    }

    // Loads the book, adds one recipient and saves it again, so that calling it twice leaves two
    // entries. Number, city and URL are the same each time; only company, name and street vary.
    void AddRecipient(const QString &company, const QString &name, const QString &street)
    {
        TBestAdressRecords book;
        book.Load(catalogue, AddressBookKey(AddressKindReceiver));
        TZubBestAdress address;
        address.Kind = AddressKindReceiver;
        address.SetField(AdrKndID, u"77"_s);
        address.SetField(AdrName, company);
        address.SetField(AdrName2, name);
        address.SetField(AdrStreet, street);
        address.SetField(AdrCity, u"Ulm"_s);
        address.SetField(AdrUrl, u"http://x.example"_s);
        // A value the import must not take over: the tests expect 07 from the setting or 00
        // without it, never 99.
        address.SetField(AdrAdressId, u"99"_s);
        ASSERT_TRUE(book.AddCopy(address));
        book.Save(catalogue, AddressBookKey(AddressKindReceiver));
    }

    TZubConfigExe catalogue;

private:
    QTemporaryDir m_catalogueFolder;
};

TEST_F(SupplierImport, SameCompany_OneSupplierWithTwoAddresses_SecondRunAddsNothing)
{
    AddRecipient(u"Lieferant"_s, u"Huber"_s, u"Weg 1"_s);
    AddRecipient(u"Lieferant"_s, u"Huber"_s, u"Weg 2"_s);
    config.WriteString(u"QUOTATION\\DelADDR"_s, u"07"_s);
    // Counts addresses, not suppliers: both entries have the same company and number, so they
    // become one user with two addresses.
    EXPECT_EQ(ImportSupplierAddresses(dbs, catalogue, config), 2);
    TZubRecords suppliers;
    ReadUsersOfType(dbs, u"Supplier"_s, suppliers);
    ASSERT_EQ(suppliers.Count(), 1);
    const TZubRecord &supplier = *suppliers.GetRecord(0);
    EXPECT_EQ(supplier.ValueOrEmpty(u"U_CUSTNO"_s), u"77"_s);
    EXPECT_EQ(supplier.ValueOrEmpty(u"U_COMPANY"_s), u"Lieferant"_s);
    EXPECT_EQ(supplier.ValueOrEmpty(u"U_URL"_s), u"http://x.example"_s);
    TZubRecords addresses;
    ReadAddressesOfUser(dbs, supplier.ValueOrEmpty(u"U_ID"_s), addresses);
    ASSERT_EQ(addresses.Count(), 2);
    // The book's second name becomes the name of the address, while its first name became the
    // supplier's company above.
    EXPECT_EQ(addresses.GetRecord(0)->ValueOrEmpty(u"A_NAME"_s), u"Huber"_s);
    // the address id is the quotation setting, not the book's
    EXPECT_EQ(addresses.GetRecord(0)->ValueOrEmpty(u"A_ADRESSID"_s), u"07"_s);

    // Again 2, because the entries found already stored count as well; the unchanged row counts
    // below show that nothing was doubled.
    EXPECT_EQ(ImportSupplierAddresses(dbs, catalogue, config), 2);
    EXPECT_EQ(RowCount(u"USERTAB"_s), 1);
    EXPECT_EQ(RowCount(u"ADDRESS"_s), 2);
}

TEST_F(SupplierImport, CancelAfterTheFirst_KeepsIt_DefaultAddressId)
{
    AddRecipient(u"Eins"_s, u"a"_s, u"Weg 1"_s);
    AddRecipient(u"Zwei"_s, u"b"_s, u"Weg 2"_s);
    int calls = 0;
    // The callback is told how many are done and how many there are, here 1 of 2. It runs after an
    // entry is stored, and its false stops the run, so the first supplier stays and the result is
    // 1.
    EXPECT_EQ(ImportSupplierAddresses(dbs, catalogue, config,
                  [&](int done, int count) {
                      ++calls;
                      EXPECT_EQ(count, 2);
                      EXPECT_EQ(done, 1);
                      return false;
                  }),
        1);
    EXPECT_EQ(calls, 1);
    TZubRecords suppliers;
    ReadUsersOfType(dbs, u"Supplier"_s, suppliers);
    ASSERT_EQ(suppliers.Count(), 1);
    EXPECT_EQ(suppliers.GetRecord(0)->ValueOrEmpty(u"U_COMPANY"_s), u"Eins"_s);
    TZubRecords addresses;
    ReadAddressesOfUser(dbs, suppliers.GetRecord(0)->ValueOrEmpty(u"U_ID"_s), addresses);
    ASSERT_EQ(addresses.Count(), 1);
    // QUOTATION\DelADDR is not written in this test, so the address id falls back to 00.
    EXPECT_EQ(addresses.GetRecord(0)->ValueOrEmpty(u"A_ADRESSID"_s), u"00"_s);
}

TEST_F(SupplierImport, EmptyBook_ImportsNothing)
{
    // With no recipients the result is 0 and no user is created either.
    EXPECT_EQ(ImportSupplierAddresses(dbs, catalogue, config), 0);
    EXPECT_EQ(RowCount(u"USERTAB"_s), 0);
}

} // namespace
