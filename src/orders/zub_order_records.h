#pragma once

// The records of the order database: the common base of its editable
// records, the users of the quotation system (customers, dealers and
// suppliers, table USERTAB) and their addresses (table ADDRESS). Ids are 32
// hexadecimal digits of a new GUID; the quotation screens make them.

#include "catalogue/zub_datensatz.h"

#include <QString>

#include <memory>
#include <vector>

// The base of the order records: the table's first key field takes no blank
// value, and the display texts come from the record's own fields.
class TZubOrderBaseDatenSatz : public TZubDatenSatz
{
public:
    // The first key field's value must hold more than blanks; any other
    // field's value is valid.
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    // One text per layout column: the record's field of the column's field
    // name (empty when it lacks one); a multilingual column shows the text of
    // its text number in the column's language, else the interface language.
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

protected:
    // The field's value; a field the record lacks raises the missing-field
    // error.
    QString FieldValue(const QString &field) const { return m_record.Value(field); }
    // Sets the value, adding the field when the record lacks it.
    void SetFieldValueOf(const QString &field, const QString &value)
    {
        m_record.SetValue(field, value);
    }
};

// One address of a user.
class TAddress : public TZubOrderBaseDatenSatz
{
public:
    TAddress();

    void UpdateReferences(TZubDbsBase &) override { }
    void DeleteReferences(TZubDbsBase &) override { }
    // An order names it as dealer, billing or delivery address (the
    // supplier's address is not asked).
    bool IsInUse(TZubDbsBase &database) override;

    QString Id() const { return FieldValue(QStringLiteral("A_ID")); }
    void SetId(const QString &value) { SetFieldValueOf(QStringLiteral("A_ID"), value); }
    void SetUserId(const QString &value) { SetFieldValueOf(QStringLiteral("A_UID"), value); }
    QString AdressId() const { return FieldValue(QStringLiteral("A_ADRESSID")); }
    void SetAdressId(const QString &value) { SetFieldValueOf(QStringLiteral("A_ADRESSID"), value); }
    QString Name() const { return FieldValue(QStringLiteral("A_NAME")); }
    void SetName(const QString &value) { SetFieldValueOf(QStringLiteral("A_NAME"), value); }
    QString Contact() const { return FieldValue(QStringLiteral("A_CONTACT")); }
    void SetContact(const QString &value) { SetFieldValueOf(QStringLiteral("A_CONTACT"), value); }
    QString Street() const { return FieldValue(QStringLiteral("A_STREET")); }
    void SetStreet(const QString &value) { SetFieldValueOf(QStringLiteral("A_STREET"), value); }
    QString ZipCode() const { return FieldValue(QStringLiteral("A_ZIPCODE")); }
    void SetZipCode(const QString &value) { SetFieldValueOf(QStringLiteral("A_ZIPCODE"), value); }
    QString City() const { return FieldValue(QStringLiteral("A_CITY")); }
    void SetCity(const QString &value) { SetFieldValueOf(QStringLiteral("A_CITY"), value); }
    QString Country() const { return FieldValue(QStringLiteral("A_COUNTRY")); }
    void SetCountry(const QString &value) { SetFieldValueOf(QStringLiteral("A_COUNTRY"), value); }
    QString Fax() const { return FieldValue(QStringLiteral("A_FAX")); }
    void SetFax(const QString &value) { SetFieldValueOf(QStringLiteral("A_FAX"), value); }
    QString Phone() const { return FieldValue(QStringLiteral("A_PHONE")); }
    void SetPhone(const QString &value) { SetFieldValueOf(QStringLiteral("A_PHONE"), value); }
    QString Email() const { return FieldValue(QStringLiteral("A_EMAIL")); }
    void SetEmail(const QString &value) { SetFieldValueOf(QStringLiteral("A_EMAIL"), value); }
};

class TAddressList
{
public:
    int Count() const { return int(m_items.size()); }
    // Index errors raise the list's index error.
    TAddress *GetItem(int index) const;
    // The first address of exactly that id; nullptr when none.
    TAddress *FindById(const QString &id) const;
    // Appends the addresses of the user as the database returns them; the
    // list is not emptied first.
    void LoadForUser(TZubDbsBase &database, const QString &userId);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TAddress>> m_items;
};

// User types, stored as text in U_TYPE.
inline constexpr int UserTypeCustomer = 0;
inline constexpr int UserTypeDealer = 1;
inline constexpr int UserTypeSupplier = 2;
// 2 for exactly "Supplier", 1 for exactly "Dealer", 0 for any other text.
int UserTypeFromText(const QString &text);
// "Customer", "Dealer" or "Supplier"; another number leaves the text as it is.
void UserTypeText(int type, QString &text);

// A customer, dealer or supplier with its addresses.
class TOrderUser : public TZubOrderBaseDatenSatz
{
public:
    TOrderUser();

    TAddressList Addresses;

    // The row, then its addresses (none when the row is missing).
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    void LoadById(TZubDbsBase &database, const QString &id) { LoadByKeyValues(database, { id }); }
    // A changed U_ID moves the user's addresses along.
    void UpdateReferences(TZubDbsBase &database) override;
    // The user's addresses go with it.
    void DeleteReferences(TZubDbsBase &database) override;
    // An order names it as customer, dealer or supplier.
    bool IsInUse(TZubDbsBase &database) override;

    QString Id() const { return FieldValue(QStringLiteral("U_ID")); }
    void SetId(const QString &value) { SetFieldValueOf(QStringLiteral("U_ID"), value); }
    QString CustNo() const { return FieldValue(QStringLiteral("U_CUSTNO")); }
    void SetCustNo(const QString &value) { SetFieldValueOf(QStringLiteral("U_CUSTNO"), value); }
    QString Company() const { return FieldValue(QStringLiteral("U_COMPANY")); }
    void SetCompany(const QString &value) { SetFieldValueOf(QStringLiteral("U_COMPANY"), value); }
    QString Name() const { return FieldValue(QStringLiteral("U_NAME")); }
    void SetName(const QString &value) { SetFieldValueOf(QStringLiteral("U_NAME"), value); }
    QString Url() const { return FieldValue(QStringLiteral("U_URL")); }
    void SetUrl(const QString &value) { SetFieldValueOf(QStringLiteral("U_URL"), value); }
    QString DisGroup() const { return FieldValue(QStringLiteral("U_DISGROUP")); }
    // Written as its text (UserTypeText).
    void SetType(int type);
};
