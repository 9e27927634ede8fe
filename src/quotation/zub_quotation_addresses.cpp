/*
 * Moves customer and supplier addresses between the quotation database, a TAB-separated text file
 * and the catalogue's order address book, and builds their display texts. Database reads mostly go
 * through one filtered query helper, while new rows are filled in a TOrderUser or TAddress and
 * inserted. Both imports follow the same path: find the user or create one, then compare that
 * user's stored addresses and insert only when none is equal. The user comes first because an
 * address row refers to its user through A_UID. The exchange layout table drives export, import
 * and comparison alike, so the three agree on the columns.
 */
#include "quotation/zub_quotation_addresses.h"

#include "quotation/zub_quotation_selects.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "exchange/zub_table_file.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_records.h"

using namespace Qt::StringLiterals;

namespace
{

const QString Users = QuotationTable::Users;
const QString Addresses = QuotationTable::Addresses;

// Replaces the contents of records with the rows whose field equals value. An empty order passes
// an empty sort list, so callers that give none must not rely on the row sequence.
void ReadWhere(TZubDbsBase &database, const QString &table, const QString &field,
    const QString &value, const QString &order, TZubRecords &records)
{
    records.Clear();
    const TZubQueryHandle query = database.CreateAbfrage(
        table, { field }, order.isEmpty() ? QStringList() : QStringList { order }, { value });
    try {
        database.AbfrageReadAll(query, records);
    } catch (...) {
        // The query handle has to be closed on the failing path too; the exception then goes on to
        // the caller unchanged.
        database.AbfrageClose(query);
        throw;
    }
    database.AbfrageClose(query);
}

QString Field(const TZubRecord &record, const char16_t *name)
{
    return record.ValueOrEmpty(QString::fromUtf16(name));
}

// The ADDRESS fields of the exchange layout compared exactly.
bool SameAddressValues(const TZubRecord &stored, const QStringList &cells)
{
    // Walks the whole layout because the index is also the cell index. QStringList::value gives an
    // empty string past the end, so a short row still matches an address whose remaining fields
    // are empty. A_ADRESSID is among the compared fields: the same street under another address id
    // counts as a different address.
    for (int i = 0; i < 15; ++i) {
        if (QStringView(AddressExchangeLayout[i].Table) != u"ADDRESS")
            continue;
        if (Field(stored, AddressExchangeLayout[i].Field) != cells.value(i))
            return false;
    }
    return true;
}

// The supplier address's values by the take-over mapping.
struct TSupplierField {
    const char16_t *Field;
    int Address;
};
// Serves both the comparison and the filling of a new supplier address, so a field added here
// takes part in both. A_ADRESSID is left out because it comes from the caller, not from the
// address book entry.
const TSupplierField SupplierAddressFields[] = {
    { u"A_NAME", AdrName2 },
    { u"A_CONTACT", AdrContact },
    { u"A_STREET", AdrStreet },
    { u"A_ZIPCODE", AdrZip },
    { u"A_CITY", AdrCity },
    { u"A_COUNTRY", AdrCountry },
    { u"A_FAX", AdrFax },
    { u"A_PHONE", AdrPhone },
    { u"A_EMAIL", AdrEmail },
};

} // namespace

// The position is the column number in the file: 0 to 4 belong to the user, 5 to 14 to the
// address. U_CUSTNO must stay first, since the row import looks up the user by cell 0, and the
// loops over the layout count to 15 themselves.
const TAddressExchangeColumn AddressExchangeLayout[15] = {
    { u"USERTAB", u"U_CUSTNO" },
    { u"USERTAB", u"U_COMPANY" },
    { u"USERTAB", u"U_NAME" },
    { u"USERTAB", u"U_URL" },
    { u"USERTAB", u"U_DISGROUP" },
    { u"ADDRESS", u"A_ADRESSID" },
    { u"ADDRESS", u"A_NAME" },
    { u"ADDRESS", u"A_CONTACT" },
    { u"ADDRESS", u"A_STREET" },
    { u"ADDRESS", u"A_ZIPCODE" },
    { u"ADDRESS", u"A_CITY" },
    { u"ADDRESS", u"A_COUNTRY" },
    { u"ADDRESS", u"A_PHONE" },
    { u"ADDRESS", u"A_FAX" },
    { u"ADDRESS", u"A_EMAIL" },
};

void ReadUsersOfType(TZubDbsBase &database, const QString &typeText, TZubRecords &records)
{
    ReadWhere(database, Users, u"U_TYPE"_s, typeText, u"U_NAME"_s, records);
}

void ReadAddressesOfUser(TZubDbsBase &database, const QString &userId, TZubRecords &records)
{
    ReadWhere(database, Addresses, u"A_UID"_s, userId, u"A_STREET"_s, records);
}

QString QuotationUserText(const TZubRecord *user)
{
    if (!user)
        return QString();
    return Field(*user, u"U_COMPANY") + u", "_s + Field(*user, u"U_NAME");
}

QString QuotationAddressText(const TZubRecord *address)
{
    if (!address)
        return QString();
    QStringList parts;
    for (const char16_t *name : { u"A_STREET", u"A_CITY" }) {
        const QString part = Field(*address, name);
        if (!part.isEmpty())
            parts.append(part);
    }
    const QString name = Field(*address, u"A_NAME");
    // With name "Miller", no street and city "Bonn" this gives "Miller (Bonn)"; with neither
    // street nor city just "Miller", without brackets.
    return parts.isEmpty() ? name : name + u" ("_s + parts.join(u", "_s) + u')';
}

// --- the address exchange file ----------------------------------------------------------

QStringList AddressExchangeLines(TZubDbsBase &database, const QString &typeText)
{
    QStringList lines;
    TZubRecords users;
    ReadWhere(database, Users, u"U_TYPE"_s, typeText, QString(), users);
    for (int u = 0; u < users.Count(); ++u) {
        const TZubRecord &user = *users.GetRecord(u);
        TZubRecords addresses;
        // One further query per user. The user's values are repeated on the line of each of their
        // addresses, so two addresses give two lines with the same first five cells.
        ReadWhere(database, Addresses, u"A_UID"_s, Field(user, u"U_ID"), QString(), addresses);
        for (int a = 0; a < addresses.Count(); ++a) {
            const TZubRecord &address = *addresses.GetRecord(a);
            QStringList cells;
            for (const TAddressExchangeColumn &column : AddressExchangeLayout)
                cells.append(
                    Field(QStringView(column.Table) == u"USERTAB" ? user : address, column.Field));
            lines.append(cells.join(u'\t'));
        }
    }
    return lines;
}

void ExportCustomerAddresses(TZubDbsBase &database, const QString &typeText, const QString &file)
{
    // The lines are collected completely before the writer is created, so a failing database read
    // ends the export before the file is touched.
    const QStringList lines = AddressExchangeLines(database, typeText);
    TUnicodeFileWriter writer(file, TextModeUtf16LE);
    for (const QString &line : lines)
        writer.WriteLine(line);
    writer.Close();
}

void ImportAddressRow(TZubDbsBase &database, const QString &typeText, const QStringList &cells)
{
    TZubRecords found;
    ReadWhere(database, Users, u"U_CUSTNO"_s, cells.value(0), QString(), found);
    QString userId;
    if (found.Count() > 0) {
        // The first match is taken and its stored values stay as they are; the row's other user
        // cells are used only when a user is created.
        userId = Field(*found.GetRecord(0), u"U_ID");
    } else {
        TOrderUser user;
        user.InitNew(database);
        for (int i = 0; i < 15; ++i) {
            if (QStringView(AddressExchangeLayout[i].Table) == u"USERTAB")
                user.SetFieldValue(
                    Users, QString::fromUtf16(AddressExchangeLayout[i].Field), cells.value(i));
        }
        // Kept in userId as well, because the address below is linked to the new user by it. U_ID
        // and U_TYPE are not columns of the file and are therefore set separately.
        userId = CreateGuidId();
        user.SetId(userId);
        user.SetFieldValue(Users, u"U_TYPE"_s, typeText);
        user.Insert(database, nullptr);
    }
    TZubRecords addresses;
    ReadWhere(database, Addresses, u"A_UID"_s, userId, QString(), addresses);
    // Lets a file be imported again without doubling addresses: a row equal to a stored address
    // ends here with nothing inserted.
    for (int i = 0; i < addresses.Count(); ++i) {
        if (SameAddressValues(*addresses.GetRecord(i), cells))
            return;
    }
    TAddress address;
    address.InitNew(database);
    for (int i = 0; i < 15; ++i) {
        if (QStringView(AddressExchangeLayout[i].Table) == u"ADDRESS")
            address.SetFieldValue(
                Addresses, QString::fromUtf16(AddressExchangeLayout[i].Field), cells.value(i));
    }
    address.SetId(CreateGuidId());
    address.SetUserId(userId);
    address.Insert(database, nullptr);
}

int ImportCustomerAddresses(TZubDbsBase &database, const QString &typeText, const QString &file)
{
    TQKExcel table;
    table.SetSeparator(u"\t"_s);
    table.Open(file);
    const int rows = table.RowCount();
    try {
        for (int row = 0; row < rows; ++row) {
            QStringList cells;
            table.ReadRow(row, 100, cells);
            ImportAddressRow(database, typeText, cells);
        }
    } catch (...) {
        // Closes the table before the error travels on, as the normal path does after the last
        // row.
        table.Close();
        throw;
    }
    table.Close();
    // Counts the rows read, including those whose address was already stored.
    return rows;
}

// --- suppliers from the order address book ------------------------------------------------

QString DeliveryAddressId(TZubConfig &quotationConfig)
{
    return quotationConfig.ReadString(u"QUOTATION\\DelADDR"_s, u"00"_s);
}

QString NoReplyEmailAddress()
{
    return u"noreply@localhost"_s;
}

QString GetUserAddressEmail(const QString &userId, const QString &addressId, TZubDbsBase &database)
{
    TOrderUser user;
    // An empty user id skips the load, and the address is then looked up in the fresh user object.
    if (!userId.isEmpty())
        user.LoadById(database, userId);
    const TAddress *address = user.Addresses.FindById(addressId);
    return address ? address->GetRecord().ValueOrEmpty(u"A_EMAIL"_s) : NoReplyEmailAddress();
}

void ImportSupplierAddress(
    TZubDbsBase &database, const TZubBestAdress &address, const QString &addressId)
{
    QString supplierText;
    UserTypeText(UserTypeSupplier, supplierText);
    TZubRecords suppliers;
    ReadWhere(database, Users, u"U_TYPE"_s, supplierText, QString(), suppliers);
    QString userId;
    // Stops at the first supplier that agrees in company, name and URL, because userId is then
    // filled. The customer number is not compared, so an entry differing only there uses the
    // existing supplier.
    for (int i = 0; i < suppliers.Count() && userId.isEmpty(); ++i) {
        const TZubRecord &user = *suppliers.GetRecord(i);
        if (Field(user, u"U_COMPANY") == address.GetField(AdrName)
            && Field(user, u"U_NAME") == address.GetField(AdrName2)
            && Field(user, u"U_URL") == address.GetField(AdrUrl))
            userId = Field(user, u"U_ID");
    }
    if (userId.isEmpty()) {
        TOrderUser user;
        user.InitNew(database);
        userId = CreateGuidId();
        user.SetId(userId);
        user.SetType(UserTypeSupplier);
        user.SetCustNo(address.GetField(AdrKndID));
        user.SetCompany(address.GetField(AdrName));
        user.SetName(address.GetField(AdrName2));
        user.SetUrl(address.GetField(AdrUrl));
        user.Insert(database, nullptr);
    }
    TZubRecords stored;
    ReadWhere(database, Addresses, u"A_UID"_s, userId, QString(), stored);
    for (int i = 0; i < stored.Count(); ++i) {
        bool same = true;
        // Once one field differs, same stays false and the remaining fields are no longer read.
        for (const TSupplierField &field : SupplierAddressFields)
            same = same
                && Field(*stored.GetRecord(i), field.Field) == address.GetField(field.Address);
        if (same)
            return;
    }
    TAddress entry;
    entry.InitNew(database);
    entry.SetId(CreateGuidId());
    entry.SetUserId(userId);
    for (const TSupplierField &field : SupplierAddressFields)
        entry.SetFieldValue(
            Addresses, QString::fromUtf16(field.Field), address.GetField(field.Address));
    // The address id takes no part in the comparison above, so an equal address stored under
    // another id also prevents a new row.
    entry.SetAdressId(addressId);
    entry.Insert(database, nullptr);
}

int ImportSupplierAddresses(TZubDbsBase &database, TZubConfig &catalogueConfig,
    TZubConfig &quotationConfig, const std::function<bool(int done, int count)> &progress)
{
    TBestAdressRecords recipients;
    recipients.Load(catalogueConfig, AddressBookKey(AddressKindReceiver));
    const QString addressId = DeliveryAddressId(quotationConfig);
    int done = 0;
    for (int i = 0; i < recipients.Count(); ++i) {
        ImportSupplierAddress(database, *recipients.Items(i), addressId);
        // Raised before the callback, so progress sees the current recipient as finished. If it
        // answers false at 2 of 5, the result is 2 and the third recipient is not touched.
        // Recipients that were already stored count as well.
        ++done;
        if (progress && !progress(done, recipients.Count()))
            break;
    }
    return done;
}
