#pragma once

// The customers, dealers and suppliers of the quotation database and their
// addresses: reading them for the choosers, their display texts, the
// exchange of customer addresses as a TAB-separated text file (15 columns,
// no header, one line per address) and the take-over of the catalogue's
// recipient order addresses as suppliers.

#include <QString>
#include <QStringList>

#include <functional>

class TZubBestAdress;
class TZubConfig;
class TZubDbsBase;
class TZubRecord;
class TZubRecords;

// The USERTAB rows of the U_TYPE text, by U_NAME.
void ReadUsersOfType(TZubDbsBase &database, const QString &typeText, TZubRecords &records);
// The ADDRESS rows of the user, by A_STREET.
void ReadAddressesOfUser(TZubDbsBase &database, const QString &userId, TZubRecords &records);

// "U_COMPANY, U_NAME"; empty without a row.
QString QuotationUserText(const TZubRecord *user);
// A_NAME, followed by the non-empty ones of street and city in round
// brackets ("Name (Street, City)"); empty without a row.
QString QuotationAddressText(const TZubRecord *address);

// One column of the address exchange file.
struct TAddressExchangeColumn {
    const char16_t *Table;
    const char16_t *Field;
};
// USERTAB.U_CUSTNO … ADDRESS.A_EMAIL, in the order of the file's columns.
extern const TAddressExchangeColumn AddressExchangeLayout[15];

// The lines of every address of every user of the type, each the user's and
// the address's values of the layout joined by TAB; a user without address
// gives none.
QStringList AddressExchangeLines(TZubDbsBase &database, const QString &typeText);
// The lines into the file (UTF-16 with its mark, CR LF).
void ExportCustomerAddresses(TZubDbsBase &database, const QString &typeText, const QString &file);

// One line of the file, its cells in the layout's order (missing ones
// empty): the user of the customer number (of any type; a new one of the
// type when none) and the address unless that user has one of the same
// values already. Database errors raise.
void ImportAddressRow(TZubDbsBase &database, const QString &typeText, const QStringList &cells);
// Every row of the TAB-separated file, the first included; stops at the
// first row the database refuses (rows before it stay). The number of rows.
int ImportCustomerAddresses(TZubDbsBase &database, const QString &typeText, const QString &file);

// The address id of new supplier addresses: QUOTATION\DelADDR of the
// quotation configuration, "00" when unset.
QString DeliveryAddressId(TZubConfig &quotationConfig);
// The e-mail of the user's address (possibly empty); the no-reply sender
// address when the user has no address of that id.
QString GetUserAddressEmail(
    const QString &userId, const QString &addressId, TZubDbsBase &database);
// The sender address the quotation mails use when nobody else is known.
QString NoReplyEmailAddress();
// The supplier of the recipient address (the one of the same company, name
// and URL, or a new one) and its address unless it has an equal one.
void ImportSupplierAddress(
    TZubDbsBase &database, const TZubBestAdress &address, const QString &addressId);
// Every recipient address of the catalogue's order address book in list
// order; progress(done, count) after each, its false answer stops before the
// next. The number imported.
int ImportSupplierAddresses(TZubDbsBase &database, TZubConfig &catalogueConfig,
    TZubConfig &quotationConfig, const std::function<bool(int done, int count)> &progress = {});
