#pragma once

// The four order addresses of an order: the receiver (the supplier the order
// goes to), the sender (the buyer), the billing and the delivery address. An
// address is thirteen texts; it is stored in three forms: the columns of the
// order header BEST_H, an entry of an address book in the configuration, and
// numbered values (the default address of a kind for new orders). An address
// book is a list of one kind's addresses without duplicates, together with
// the kind's mandatory fields.

#include <QString>

#include <array>
#include <bitset>
#include <memory>
#include <vector>

class TBestAdressRecords;
class TZubConfig;
class TZubDbsBase;
class TZubRecord;

// --- address kinds -----------------------------------------------------------------
inline constexpr int AddressKindReceiver = 0;
inline constexpr int AddressKindSender = 1;
inline constexpr int AddressKindBilling = 2;
inline constexpr int AddressKindDelivery = 3;
inline constexpr int AddressKindCount = 4;

// The name stored in the configuration ("Empfänger", "Absender",
// "Rechnungsempfänger", "Lieferadressen"); empty outside 0..3, as are the
// other texts of a kind.
QString AddressKindName(int kind);
// The kind in English output ("Supplier", "Buyer", "Bill", "Deliver").
QString AddressKindTag(int kind);
// The key suffix of the kind's numbered values, with its leading backslash.
QString AddressKindKey(int kind);
// The translated caption, or with asRole the caption that asks for the role
// ("!!Wo wird bestellt"); into the language given, else the interface's.
QString AddressKindCaption(int kind, bool asRole, const QString &language = QString());
// The prefix of the kind's BEST_H columns ("B_EMPF").
QString AddressKindColumnPrefix(int kind);

// --- address fields ----------------------------------------------------------------
inline constexpr int AdrKndID = 0;
inline constexpr int AdrName = 1; // the company
inline constexpr int AdrName2 = 2; // the person
inline constexpr int AdrContact = 3;
inline constexpr int AdrStreet = 4;
inline constexpr int AdrZip = 5;
inline constexpr int AdrCity = 6;
inline constexpr int AdrCountry = 7;
inline constexpr int AdrPhone = 8;
inline constexpr int AdrFax = 9;
inline constexpr int AdrEmail = 10;
inline constexpr int AdrUrl = 11;
inline constexpr int AdrAdressId = 12; // no column, not numbered, never compared
inline constexpr int AddressFieldCount = 13;
// The fields an order header and the numbered values hold (all but AdressId).
inline constexpr int AddressColumnCount = 12;

// "KndID", "Name", ... "AdressId"; empty outside 0..12.
QString AddressFieldName(int index);
// The translated caption ("!!Firma" for Name).
QString AddressFieldCaption(int index, const QString &language = QString());
// The last index whose name equals the text exactly; 0 when none does.
int AddressFieldIndexByName(const QString &name);
// The field of order-header column number n: 1..11 give 1..11, 12 gives 0
// (KndID), 13 gives 12; -1 for other numbers.
int AddressFieldOfColumn(int n);

// Exactly one "@"; every other character an ASCII letter or digit, "-", "."
// or "_". An empty text is none.
bool IsValidEmailAddress(const QString &text);

class TZubBestAdress
{
public:
    quint8 Kind = AddressKindReceiver;
    // Fields that Assign into this address leaves alone and that Equals with
    // this address on the left does not compare.
    std::bitset<16> ExcludedFields;

    // Empty and nothing set outside 0..12.
    QString GetField(int index) const;
    void SetField(int index, const QString &text);
    // Empties the thirteen fields; kind and excluded fields stay.
    void Clear();
    // The kind and every field not excluded here.
    void Assign(const TZubBestAdress &source);
    // Fields 0..11 (not the excluded ones of this address) compared exactly.
    bool Equals(const TZubBestAdress &other) const;
    bool IsEmpty() const;
    // The first field that breaks the mandatory fields of the list (an
    // e-mail address must also be valid); -1 when none does.
    int FindMissingMandatoryField(const TBestAdressRecords &list) const;

    // The twelve columns of the kind; a record without one of them raises
    // the record's missing-field error.
    void LoadFromOrderHeader(int kind, const TZubRecord &record);
    // The twelve columns of the address's kind, each cut to the column's
    // length in BEST_H; nothing without a database object or a record.
    void SaveToOrderHeader(TZubDbsBase *database, TZubRecord *record) const;
    // One address-book entry: the attribute "type" (the kind's name) and one
    // value per field named by the field name in upper case.
    void LoadFromConfig(TZubConfig &config, const QString &key);
    void SaveToConfig(TZubConfig &config, const QString &key) const;
    // The values prefix + "1" ... prefix + "12" (number 12 is KndID).
    void LoadNumbered(TZubConfig &config, int kind, const QString &prefix);
    void SaveNumbered(TZubConfig &config, const QString &prefix) const;

private:
    std::array<QString, AddressFieldCount> m_fields;
};

// The prefix of a kind's default address for new orders:
// "USER\Bestellung" and the kind's key suffix.
QString DefaultAddressPrefix(int kind);
// The key of a kind's address book in the user file:
// "USER\BestellAdressen\" and the kind's name.
QString AddressBookKey(int kind);

class TBestAdressRecords
{
public:
    TBestAdressRecords() = default;
    virtual ~TBestAdressRecords() = default;
    TBestAdressRecords(const TBestAdressRecords &) = delete;
    TBestAdressRecords &operator=(const TBestAdressRecords &) = delete;

    int Count() const { return int(m_items.size()); }
    // nullptr for -1; another index outside the list raises the list's
    // index error.
    TZubBestAdress *Items(int index) const;
    // False (and the address not taken) for nullptr, an empty address or one
    // equal to an entry; otherwise the list owns it.
    bool Add(std::unique_ptr<TZubBestAdress> &address);
    // Add of a copy; false when refused.
    bool AddCopy(const TZubBestAdress &address);
    // The first entry that the address equals (the address on the left).
    int IndexOf(const TZubBestAdress &address) const;
    bool Contains(const TZubBestAdress &address) const { return IndexOf(address) >= 0; }
    TZubBestAdress *Find(const TZubBestAdress &address) const;
    // Removes the entry; nullptr does nothing.
    void Delete(const TZubBestAdress *entry);
    // Empties the list and the mandatory flags.
    void Clear();
    // Copies of the other's entries (without the duplicate test) and its
    // mandatory flags.
    void Assign(const TBestAdressRecords &other);

    bool IsMandatory(int index) const;
    void SetMandatory(int index, bool flag);
    // The kind's mandatory flags: from the project file, else from the user
    // file's address book, else the built-in ones of the receiver and the
    // sender; never AdressId.
    void LoadMandatory(TZubConfig &config, const QString &kindName);

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The address-book form at the key: the attribute Count and the entries
    // ADRESS0 ... Empty and duplicate entries are dropped on loading.
    virtual void Load(TZubConfig &config, const QString &key);
    virtual void Save(TZubConfig &config, const QString &key);

private:
    std::vector<std::unique_ptr<TZubBestAdress>> m_items;
    std::array<bool, AddressFieldCount> m_mandatory {};
    bool m_modified = false;
};
