#pragma once

// The small forms with which the quote and order wizards pick users and
// addresses of the quotation database and show the chosen address:
// TFormAddressSelect chooses a user of one type (customer, dealer, supplier)
// and one of that user's addresses, TFormUserAddress shows a user's and an
// address's fields read-only and converts them to an order address, and
// TFormSelectAddress, the wizards' address panel, combines the two or lists
// the catalogue user's stored order addresses instead. All of them read the
// quotation database, the owner's second database, each time a list is
// reloaded.

#include "orders/zub_order_address.h"

#include "model/zub_record.h"
#include "ui/widgets/zub_form.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TAddress;
class TOrderUser;
class TZubDropDownTree;

class TFormAddressSelect : public TZubForm
{
    Q_OBJECT

public:
    // 0 user, address and "New"; 1 (and 4 and above) user and address; 2
    // the address only; 3 neither.
    static constexpr int ModeAll = 0;
    static constexpr int ModeNoNew = 1;
    static constexpr int ModeAddressOnly = 2;
    static constexpr int ModeDisplayOnly = 3;

    explicit TFormAddressSelect(QWidget *owner = nullptr);
    ~TFormAddressSelect() override;

    QWidget *PanelMain = nullptr;
    QWidget *PanelUser = nullptr;
    QLabel *lblUser = nullptr;
    TZubDropDownTree *cbxCustomer = nullptr;
    QWidget *PanelAddress = nullptr;
    QLabel *lblAddress = nullptr;
    QPushButton *btnAddCustomer = nullptr;
    TZubDropDownTree *cbxAddresses = nullptr;

    // Both with the form as sender.
    std::function<void(QObject *sender)> OnCustomerChanged;
    std::function<void(QObject *sender)> OnAddressChanged;

    void EmbedInto(QWidget *parent) override;

    int Mode() const { return m_mode; }
    void SetMode(int mode);
    int UserType() const { return m_userType; }
    // Reloads the users of the type (by U_NAME); nothing is selected.
    void SetUserType(int type);
    // Reloads the users and selects the one of the id; a selected one is
    // handled as the user's choice, an unknown id selects none and leaves
    // the addresses as they are.
    void SelectUser(const QString &userId);
    // Reloads the selected user's addresses and selects the one of the id
    // (none when absent).
    void SelectAddress(const QString &addressId);

    int UserCount() const { return m_users.Count(); }
    int AddressCount() const { return m_addresses.Count(); }
    // Empty outside the lists.
    QString UserIdAt(int index) const;
    QString AddressIdAt(int index) const;
    int SelectedUserIndex() const { return m_selectedUser; }
    int SelectedAddressIndex() const { return m_selectedAddress; }
    QString SelectedUserId() const { return UserIdAt(m_selectedUser); }
    QString SelectedAddressId() const { return AddressIdAt(m_selectedAddress); }
    // The rows of the selection; nullptr for none.
    const TZubRecord *SelectedUserRow() const;
    const TZubRecord *SelectedAddressRow() const;
    // The selection loaded into the form's objects; nullptr for none.
    TOrderUser *SelectedUser();
    TAddress *SelectedAddress();

    // The texts the closed lists show.
    QString UserText() const;
    QString AddressText() const;

    // The user's and the address's choice, as from the lists.
    void UserChosen(int index);
    void AddressChosen(int index);
    // "New": the address administration for the user type, then the users
    // again with the user selected before.
    void AddCustomerClick();

private:
    void ReloadUsers();
    void ReloadAddresses();
    TZubDbsBase *Database();

    TZubRecords m_users;
    TZubRecords m_addresses;
    std::unique_ptr<TOrderUser> m_user;
    std::unique_ptr<TAddress> m_address;
    int m_mode = ModeAll;
    int m_userType = 0;
    int m_selectedUser = -1;
    int m_selectedAddress = -1;
};

class TFormUserAddress : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormUserAddress(QWidget *owner = nullptr);
    ~TFormUserAddress() override;

    QWidget *PanelMain = nullptr;
    QLineEdit *edtCustNo = nullptr;
    QLineEdit *edtCompany = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtAddressName = nullptr;
    QLineEdit *edtContact = nullptr;
    QLineEdit *edtStreet = nullptr;
    QLineEdit *edtZipCode = nullptr;
    QLineEdit *edtCity = nullptr;
    QLineEdit *edtCountry = nullptr;
    QLineEdit *edtPhone = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtEMail = nullptr;
    QLineEdit *edtAdressId = nullptr;

    void EmbedInto(QWidget *parent) override;

    // A copy of the row fills that part; nullptr clears it.
    void ShowUserRow(const TZubRecord *row);
    void ShowAddressRow(const TZubRecord *row);
    // The edits' texts as the view's order address.
    TZubBestAdress &GetOrderAddress();
    // A copy of the address fills every edit; the address name is emptied.
    void ShowOrderAddress(const TZubBestAdress &address);
    void SetReadOnly(bool flag);
    void ClearUser();
    void ClearAddress();
    void ClearAll();

    const TZubRecord *UserRow() const { return m_userRow.get(); }
    const TZubRecord *AddressRow() const { return m_addressRow.get(); }

private:
    QList<QLineEdit *> UserEdits() const;
    QList<QLineEdit *> AddressEdits() const;

    std::unique_ptr<TZubRecord> m_userRow;
    std::unique_ptr<TZubRecord> m_addressRow;
    TZubBestAdress m_orderAddress;
};

class TFormSelectAddress : public TZubForm
{
    Q_OBJECT

public:
    // The stored order addresses instead of the quotation database.
    static constexpr int ModeStoredAddresses = 4;

    explicit TFormSelectAddress(QWidget *owner = nullptr);
    ~TFormSelectAddress() override;

    QWidget *PanelMain = nullptr;
    QTabWidget *pgcAddress = nullptr;
    QWidget *tshOrderDB = nullptr;
    QWidget *tshBestAdressRecords = nullptr;
    QLabel *lblStoredAddress = nullptr;
    TZubDropDownTree *cbxAddresses = nullptr;
    QWidget *PanelUserAddress = nullptr;

    std::function<void(QObject *sender, const QString &userId)> OnCustomerChanged;
    std::function<void(QObject *sender, const QString &addressId)> OnAddressChanged;

    void EmbedInto(QWidget *parent) override;

    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    void SetUserType(int type);
    void SelectUser(const QString &userId);
    void SelectAddress(const QString &addressId);
    QString SelectedUserId() const;
    QString SelectedAddressId() const;
    TZubBestAdress &GetAddress();
    // Mode 3 unless the mode is 3 or 4; in mode 4 the equal stored address
    // is selected too.
    void ShowAddress(const TZubBestAdress &address);
    // Mode 4 with copies of the addresses, each shown with company, name and
    // city.
    void LoadStoredAddresses(const TBestAdressRecords &addresses);
    const TBestAdressRecords &StoredAddresses() const { return m_stored; }
    void SetCustomerLocked(bool flag);
    // The stored address's choice, as from the list.
    void StoredAddressChosen(int index);

    TFormAddressSelect *Chooser() const { return m_chooser; }
    TFormUserAddress *View() const { return m_view; }

private:
    void ChooserUserChanged();
    void ChooserAddressChanged();

    TFormAddressSelect *m_chooser = nullptr;
    TFormUserAddress *m_view = nullptr;
    TBestAdressRecords m_stored;
    int m_mode = TFormAddressSelect::ModeAll;
};

// The text of a stored order address: "company, name (city)".
QString StoredAddressText(const TZubBestAdress &address);
