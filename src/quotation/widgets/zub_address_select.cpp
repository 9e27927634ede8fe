/*
 * Lets the user choose a quotation user and one of that user's addresses, and shows the choice in
 * a set of line edits. A choice in a drop-down sets an index into the record set read from the
 * database, then runs a callback; the outer panel answers by filling the view and passing the
 * selected id on to its own listener. Drop-down rows and records share the same index, so lists
 * are cleared and refilled together. A user must be selected before an address, since addresses
 * are read for the selected user. A second path skips the database and fills the view from a list
 * of stored order addresses.
 */
#include "quotation/widgets/zub_address_select.h"

#include "quotation/widgets/zub_address_manager.h"
#include "quotation/widgets/zub_drop_down_tree.h"
#include "quotation/zub_quotation_addresses.h"

#include "orders/zub_order_records.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

QVBoxLayout *PlainLayout(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QString Value(const TZubRecord &row, const char16_t *field)
{
    return row.ValueOrEmpty(QString::fromUtf16(field));
}

} // namespace

// ---------------------------------------------------------------------------
// The chooser

TFormAddressSelect::TFormAddressSelect(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormAddressSelect"_s);
    auto *layout = PlainLayout(this);
    // The controls sit on a panel of their own, so EmbedInto can move them into another window
    // while this object keeps the state and the callbacks.
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *main = PlainLayout(PanelMain);
    layout->addWidget(PanelMain);

    PanelUser = new QWidget(PanelMain);
    PanelUser->setObjectName(u"PanelUser"_s);
    auto *user = new QHBoxLayout(PanelUser);
    user->setContentsMargins(0, 0, 0, 0);
    lblUser = Translated(new QLabel(PanelUser), u"!!Name:"_s);
    cbxCustomer = new TZubDropDownTree(PanelUser);
    cbxCustomer->setObjectName(u"cbxCustomer"_s);
    cbxCustomer->SetColumns({ TranslateW(u"!!Firma"_s), TranslateW(u"!!Name"_s) });
    lblUser->setBuddy(cbxCustomer);
    user->addWidget(lblUser);
    user->addWidget(cbxCustomer, 1);
    main->addWidget(PanelUser);

    PanelAddress = new QWidget(PanelMain);
    PanelAddress->setObjectName(u"PanelAddress"_s);
    auto *address = new QHBoxLayout(PanelAddress);
    address->setContentsMargins(0, 0, 0, 0);
    lblAddress = Translated(new QLabel(PanelAddress), u"!!Adresse:"_s);
    cbxAddresses = new TZubDropDownTree(PanelAddress);
    cbxAddresses->setObjectName(u"cbxAddresses"_s);
    cbxAddresses->SetColumns(
        { TranslateW(u"!!Kontakt"_s), TranslateW(u"!!Straße"_s), TranslateW(u"!!Ort"_s) });
    lblAddress->setBuddy(cbxAddresses);
    btnAddCustomer = Translated(new QPushButton(PanelAddress), u"!!Neu"_s);
    btnAddCustomer->setObjectName(u"btnAddCustomer"_s);
    address->addWidget(lblAddress);
    address->addWidget(cbxAddresses, 1);
    address->addWidget(btnAddCustomer);
    main->addWidget(PanelAddress);
    // the labels line up
    const int labelWidth = qMax(lblUser->sizeHint().width(), lblAddress->sizeHint().width());
    // Both labels get the width of the wider one, so the two drop-downs start at the same x
    // position.
    lblUser->setMinimumWidth(labelWidth);
    lblAddress->setMinimumWidth(labelWidth);

    cbxCustomer->OnSelect = [this](int row) { UserChosen(row); };
    cbxAddresses->OnSelect = [this](int row) { AddressChosen(row); };
    connect(btnAddCustomer, &QPushButton::clicked, this, [this] { AddCustomerClick(); });
    InitForm();
}

TFormAddressSelect::~TFormAddressSelect() = default;

void TFormAddressSelect::EmbedInto(QWidget *parent)
{
    // Null brings the panel back into this form.
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

TZubDbsBase *TFormAddressSelect::Database()
{
    // The lists and record objects are read through this pointer, which is dereferenced without a
    // test: the second database has to be set before users are loaded.
    return GetSecondDbs();
}

void TFormAddressSelect::SetMode(int mode)
{
    m_mode = mode;
    // ModeAddressOnly hides the user row, ModeDisplayOnly both rows. The button for the address
    // manager shows in ModeAll alone, so the other modes offer a choice but no editing.
    PanelUser->setVisible(mode != ModeAddressOnly && mode != ModeDisplayOnly);
    PanelAddress->setVisible(mode != ModeDisplayOnly);
    btnAddCustomer->setVisible(mode == ModeAll);
}

void TFormAddressSelect::SetUserType(int type)
{
    m_userType = type;
    // Reads the users again even if the type is unchanged, which drops the selected user.
    ReloadUsers();
}

void TFormAddressSelect::ReloadUsers()
{
    QString typeText;
    UserTypeText(m_userType, typeText);
    ReadUsersOfType(*Database(), typeText, m_users);
    // The old index means nothing in the new list. The addresses are left alone here, so a caller
    // that keeps or changes the user has to bring them in line itself.
    m_selectedUser = -1;
    cbxCustomer->ClearRows();
    for (int i = 0; i < m_users.Count(); ++i) {
        const TZubRecord &row = *m_users.GetRecord(i);
        // One row per record in the same order; UserChosen takes the row number as the index into
        // m_users.
        cbxCustomer->AddRow({ Value(row, u"U_COMPANY"), Value(row, u"U_NAME") });
    }
    cbxCustomer->SetDisplayText(UserText());
}

void TFormAddressSelect::ReloadAddresses()
{
    // Emptied before the user is looked up, so without a selected user the list stays empty. The
    // text shown in the closed drop-down is left to the callers, who set it differently.
    m_addresses.Clear();
    m_selectedAddress = -1;
    cbxAddresses->ClearRows();
    if (const TZubRecord *user = SelectedUserRow())
        ReadAddressesOfUser(*Database(), Value(*user, u"U_ID"), m_addresses);
    for (int i = 0; i < m_addresses.Count(); ++i) {
        const TZubRecord &row = *m_addresses.GetRecord(i);
        QString name = Value(row, u"A_NAME");
        // An address without a name still gets a first column, filled with a blank.
        if (name.isEmpty())
            name = u" "_s;
        cbxAddresses->AddRow({ name, Value(row, u"A_STREET"), Value(row, u"A_CITY") });
    }
}

void TFormAddressSelect::SelectUser(const QString &userId)
{
    ReloadUsers();
    // The first match ends the loop. If the id is unknown, UserChosen isn't called, so
    // OnCustomerChanged doesn't run and the address list keeps its rows;
    // TFormSelectAddress::SelectUser handles that case for its own view.
    int found = -1;
    for (int i = 0; i < m_users.Count() && found < 0; ++i) {
        if (Value(*m_users.GetRecord(i), u"U_ID") == userId)
            found = i;
    }
    cbxCustomer->SetSelectedIndex(found);
    if (found >= 0)
        UserChosen(found);
}

void TFormAddressSelect::SelectAddress(const QString &addressId)
{
    // Reads the addresses of the user selected now, so an id that belongs to another user isn't
    // found and clears the choice. OnAddressChanged is not called; that is up to the caller.
    ReloadAddresses();
    int found = -1;
    for (int i = 0; i < m_addresses.Count() && found < 0; ++i) {
        if (Value(*m_addresses.GetRecord(i), u"A_ID") == addressId)
            found = i;
    }
    m_selectedAddress = found;
    cbxAddresses->SetSelectedIndex(found);
    cbxAddresses->SetDisplayText(AddressText());
}

QString TFormAddressSelect::UserIdAt(int index) const
{
    // An index outside the list, such as -1 for no selection, gives an empty id.
    const TZubRecord *row
        = index >= 0 && index < m_users.Count() ? m_users.GetRecord(index) : nullptr;
    return row ? Value(*row, u"U_ID") : QString();
}

QString TFormAddressSelect::AddressIdAt(int index) const
{
    const TZubRecord *row
        = index >= 0 && index < m_addresses.Count() ? m_addresses.GetRecord(index) : nullptr;
    return row ? Value(*row, u"A_ID") : QString();
}

const TZubRecord *TFormAddressSelect::SelectedUserRow() const
{
    // Points to a record of m_users, so it must not be kept across ReloadUsers. Null stands for no
    // selection.
    return m_selectedUser >= 0 && m_selectedUser < m_users.Count()
        ? m_users.GetRecord(m_selectedUser)
        : nullptr;
}

const TZubRecord *TFormAddressSelect::SelectedAddressRow() const
{
    return m_selectedAddress >= 0 && m_selectedAddress < m_addresses.Count()
        ? m_addresses.GetRecord(m_selectedAddress)
        : nullptr;
}

TOrderUser *TFormAddressSelect::SelectedUser()
{
    const TZubRecord *row = SelectedUserRow();
    if (!row)
        return nullptr;
    // Created once and filled anew from the row at each call. The form owns the object, and the
    // next call overwrites what an earlier caller still holds.
    if (!m_user)
        m_user = std::make_unique<TOrderUser>();
    m_user->LoadFromRecord(*Database(), *row, true);
    return m_user.get();
}

TAddress *TFormAddressSelect::SelectedAddress()
{
    const TZubRecord *row = SelectedAddressRow();
    if (!row)
        return nullptr;
    // Same ownership and reuse as in SelectedUser.
    if (!m_address)
        m_address = std::make_unique<TAddress>();
    m_address->LoadFromRecord(*Database(), *row, true);
    return m_address.get();
}

QString TFormAddressSelect::UserText() const
{
    return QuotationUserText(SelectedUserRow());
}

QString TFormAddressSelect::AddressText() const
{
    return QuotationAddressText(SelectedAddressRow());
}

void TFormAddressSelect::UserChosen(int index)
{
    // An index outside the list means no user: 7 among 5 users becomes -1. The index must be set
    // before ReloadAddresses, which reads the addresses of the selected row.
    m_selectedUser = index >= 0 && index < m_users.Count() ? index : -1;
    cbxCustomer->SetSelectedIndex(m_selectedUser);
    cbxCustomer->SetDisplayText(UserText());
    ReloadAddresses();
    cbxAddresses->SetDisplayText(QString());
    // Runs last, when the former user's addresses are gone and no address is selected, so a
    // listener never sees the new user with an old address. OnAddressChanged is not called in
    // addition.
    if (OnCustomerChanged)
        OnCustomerChanged(this);
}

void TFormAddressSelect::AddressChosen(int index)
{
    // Anything outside the list deselects, and the listener is told in that case too.
    m_selectedAddress = index >= 0 && index < m_addresses.Count() ? index : -1;
    cbxAddresses->SetSelectedIndex(m_selectedAddress);
    cbxAddresses->SetDisplayText(AddressText());
    if (OnAddressChanged)
        OnAddressChanged(this);
}

void TFormAddressSelect::AddCustomerClick()
{
    // Ids are kept rather than indices, because users added or deleted in the manager can shift
    // the rows: the user at row 2 may be at row 3 afterwards.
    const QString previousUser = SelectedUserId();
    const QString previousAddress = SelectedAddressId();
    ShowAddressManager(this, m_userType);
    // the users and addresses again, with what the manager changed; the
    // choice the form held stays, so nothing that follows it is emptied
    ReloadUsers();
    int user = -1;
    for (int i = 0; i < m_users.Count() && user < 0; ++i) {
        if (Value(*m_users.GetRecord(i), u"U_ID") == previousUser)
            user = i;
    }
    // Without a former user there is nothing to restore and no listener is called. If one was
    // chosen but is no longer listed, UserChosen(-1) clears the choice and reports it.
    if (user < 0) {
        // the chosen user is gone
        if (!previousUser.isEmpty())
            UserChosen(-1);
        return;
    }
    // Set directly and not through UserChosen, which would drop the address and report a change of
    // customer.
    m_selectedUser = user;
    cbxCustomer->SetSelectedIndex(user);
    cbxCustomer->SetDisplayText(UserText());
    // An address deleted in the manager isn't found and leaves none selected. The callback below
    // runs either way, so a listener picks up edited fields as well as a lost address.
    SelectAddress(previousAddress);
    if (OnAddressChanged)
        OnAddressChanged(this);
}

// ---------------------------------------------------------------------------
// The view

TFormUserAddress::TFormUserAddress(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormUserAddress"_s);
    auto *layout = PlainLayout(this);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    layout->addWidget(PanelMain);
    auto *grid = new QGridLayout(PanelMain);
    grid->setContentsMargins(0, 0, 0, 0);
    // Edits start read-only; SetReadOnly can open them later.
    auto edit = [this](const QString &name) {
        auto *line = new QLineEdit(PanelMain);
        line->setObjectName(name);
        line->setReadOnly(true);
        return line;
    };
    edtCustNo = edit(u"edtCustNo"_s);
    edtCompany = edit(u"edtCompany"_s);
    edtName = edit(u"edtName"_s);
    edtAddressName = edit(u"edtAddressName"_s);
    edtContact = edit(u"edtContact"_s);
    edtStreet = edit(u"edtStreet"_s);
    edtZipCode = edit(u"edtZipCode"_s);
    edtCity = edit(u"edtCity"_s);
    edtCountry = edit(u"edtCountry"_s);
    edtPhone = edit(u"edtPhone"_s);
    edtFax = edit(u"edtFax"_s);
    edtEMail = edit(u"edtEMail"_s);
    edtAdressId = edit(u"edtAdressId"_s);
    int row = 0;
    // Captures row by reference, so each call fills the next grid row. The first edit becomes the
    // label's buddy, which means the list must not be empty.
    auto line = [&](const QString &caption, const QList<QLineEdit *> &edits) {
        auto *label = new QLabel(caption, PanelMain);
        label->setBuddy(edits.first());
        grid->addWidget(label, row, 0);
        auto *cells = new QHBoxLayout;
        // The stretch counts where edits share a line: zip code, city and country divide the width
        // 1:3:3.
        for (QLineEdit *e : edits)
            cells->addWidget(e, e == edtZipCode ? 1 : 3);
        grid->addLayout(cells, row, 1);
        ++row;
    };
    line(TranslateW(u"!!Kundennummer"_s), { edtCustNo });
    line(TranslateW(u"!!Firma"_s), { edtCompany });
    line(TranslateW(u"!!Name"_s), { edtName });
    line(TranslateW(u"!!Name"_s), { edtAddressName });
    line(TranslateW(u"!!Kontakt / Abteilung"_s), { edtContact });
    line(TranslateW(u"!!Straße"_s), { edtStreet });
    line(TranslateW(u"!!PLZ / Ort / Land"_s), { edtZipCode, edtCity, edtCountry });
    line(TranslateW(u"!!Telefon / Fax"_s), { edtPhone, edtFax });
    line(TranslateW(u"!!E-Mail"_s), { edtEMail });
    line(TranslateW(u"!!Adress-ID"_s), { edtAdressId });
    // After ten lines row is 10, the empty row below the last one; it takes the spare height and
    // keeps the edits together at the top.
    grid->setRowStretch(row, 1);
    InitForm();
}

TFormUserAddress::~TFormUserAddress() = default;

void TFormUserAddress::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

QList<QLineEdit *> TFormUserAddress::UserEdits() const
{
    return { edtCustNo, edtCompany, edtName };
}

QList<QLineEdit *> TFormUserAddress::AddressEdits() const
{
    // The order is tied to the field names in ShowAddressRow: index 3 is edtZipCode here and
    // A_ZIPCODE there. An edit added to one list needs its partner at the same place in the other.
    return { edtAddressName, edtContact, edtStreet, edtZipCode, edtCity, edtCountry, edtPhone,
        edtFax, edtEMail, edtAdressId };
}

void TFormUserAddress::ShowUserRow(const TZubRecord *row)
{
    if (!row) {
        ClearUser();
        return;
    }
    // A copy, because the row passed in belongs to the chooser's record set, which is refilled at
    // each reload.
    m_userRow = std::make_unique<TZubRecord>(*row);
    edtCustNo->setText(Value(*row, u"U_CUSTNO"));
    edtCompany->setText(Value(*row, u"U_COMPANY"));
    edtName->setText(Value(*row, u"U_NAME"));
}

void TFormUserAddress::ShowAddressRow(const TZubRecord *row)
{
    if (!row) {
        ClearAddress();
        return;
    }
    // Copied for the same reason as the user's row.
    m_addressRow = std::make_unique<TZubRecord>(*row);
    const char16_t *fields[] = { u"A_NAME", u"A_CONTACT", u"A_STREET", u"A_ZIPCODE", u"A_CITY",
        u"A_COUNTRY", u"A_PHONE", u"A_FAX", u"A_EMAIL", u"A_ADRESSID" };
    const QList<QLineEdit *> edits = AddressEdits();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(Value(*row, fields[i]));
}

namespace
{

// Pairs an edit, as a pointer to member, with its field number in an order address. One table
// serves both reading and showing, so the two directions can't drift apart.
struct TViewField {
    QLineEdit *TFormUserAddress::*Edit;
    int Address;
};

// The edits of an order address (the address name is none of them).
const TViewField ViewFields[] = {
    { &TFormUserAddress::edtCustNo, AdrKndID },
    { &TFormUserAddress::edtCompany, AdrName },
    { &TFormUserAddress::edtName, AdrName2 },
    { &TFormUserAddress::edtContact, AdrContact },
    { &TFormUserAddress::edtStreet, AdrStreet },
    { &TFormUserAddress::edtZipCode, AdrZip },
    { &TFormUserAddress::edtCity, AdrCity },
    { &TFormUserAddress::edtCountry, AdrCountry },
    { &TFormUserAddress::edtPhone, AdrPhone },
    { &TFormUserAddress::edtFax, AdrFax },
    { &TFormUserAddress::edtEMail, AdrEmail },
    { &TFormUserAddress::edtAdressId, AdrAdressId },
};

} // namespace

TZubBestAdress &TFormUserAddress::GetOrderAddress()
{
    // Takes the texts as they stand in the edits; fields the table doesn't name keep what the last
    // ShowOrderAddress assigned. The result refers to the view's own member, so a caller that
    // needs it beyond the next call should copy it.
    for (const TViewField &field : ViewFields)
        m_orderAddress.SetField(field.Address, (this->*field.Edit)->text());
    return m_orderAddress;
}

void TFormUserAddress::ShowOrderAddress(const TZubBestAdress &address)
{
    m_orderAddress.ExcludedFields.reset();
    m_orderAddress.Assign(address);
    for (const TViewField &field : ViewFields)
        (this->*field.Edit)->setText(address.GetField(field.Address));
    // An order address has no counterpart for this edit, so the name of an address shown earlier
    // would otherwise stay.
    edtAddressName->clear();
}

void TFormUserAddress::SetReadOnly(bool flag)
{
    for (QLineEdit *e : UserEdits() + AddressEdits())
        e->setReadOnly(flag);
}

void TFormUserAddress::ClearUser()
{
    // Drops the copied row along with the texts. m_orderAddress keeps its values until
    // GetOrderAddress writes the emptied edits into it.
    m_userRow.reset();
    for (QLineEdit *e : UserEdits())
        e->clear();
}

void TFormUserAddress::ClearAddress()
{
    m_addressRow.reset();
    for (QLineEdit *e : AddressEdits())
        e->clear();
}

void TFormUserAddress::ClearAll()
{
    ClearUser();
    ClearAddress();
}

// ---------------------------------------------------------------------------
// The address panel

QString StoredAddressText(const TZubBestAdress &address)
{
    // For example "Muster, Einkauf (Ulm)". The separators stay when a part is empty: without a
    // second name it reads "Muster,  (Ulm)".
    return address.GetField(AdrName) + u", "_s + address.GetField(AdrName2) + u" ("_s
        + address.GetField(AdrCity) + u')';
}

TFormSelectAddress::TFormSelectAddress(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSelectAddress"_s);
    auto *layout = PlainLayout(this);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *main = PlainLayout(PanelMain);
    layout->addWidget(PanelMain);

    pgcAddress = new QTabWidget(PanelMain);
    pgcAddress->setObjectName(u"pgcAddress"_s);
    // The user can't switch pages; SetMode picks the one that fits the mode.
    pgcAddress->tabBar()->hide();
    pgcAddress->setDocumentMode(true);
    tshOrderDB = new QWidget(pgcAddress);
    tshOrderDB->setObjectName(u"tshOrderDB"_s);
    tshBestAdressRecords = new QWidget(pgcAddress);
    tshBestAdressRecords->setObjectName(u"tshBestAdressRecords"_s);
    pgcAddress->addTab(tshOrderDB, QString());
    pgcAddress->addTab(tshBestAdressRecords, QString());
    auto *stored = new QHBoxLayout(tshBestAdressRecords);
    stored->setContentsMargins(0, 0, 0, 0);
    lblStoredAddress = Translated(new QLabel(tshBestAdressRecords), u"!!Name:"_s);
    cbxAddresses = new TZubDropDownTree(tshBestAdressRecords);
    cbxAddresses->setObjectName(u"cbxAddresses"_s);
    cbxAddresses->SetColumns(
        { TranslateW(u"!!Firma"_s), TranslateW(u"!!Name"_s), TranslateW(u"!!Ort"_s) });
    lblStoredAddress->setBuddy(cbxAddresses);
    stored->addWidget(lblStoredAddress);
    stored->addWidget(cbxAddresses, 1);
    main->addWidget(pgcAddress);

    PanelUserAddress = new QWidget(PanelMain);
    PanelUserAddress->setObjectName(u"PanelUserAddress"_s);
    main->addWidget(PanelUserAddress, 1);

    m_chooser = new TFormAddressSelect(this);
    m_chooser->EmbedInto(tshOrderDB);
    // Set before any user is loaded, so the first choice already reaches the view.
    m_chooser->OnCustomerChanged = [this](QObject *) { ChooserUserChanged(); };
    m_chooser->OnAddressChanged = [this](QObject *) { ChooserAddressChanged(); };
    m_view = new TFormUserAddress(this);
    m_view->EmbedInto(PanelUserAddress);
    m_view->SetReadOnly(true);
    cbxAddresses->OnSelect = [this](int row) { StoredAddressChosen(row); };
    // Held to the height of the chooser, so the address view below gets the remaining space. The
    // chooser has to be built before it can be measured.
    pgcAddress->setFixedHeight(m_chooser->PanelMain->sizeHint().height());
    InitForm();
}

TFormSelectAddress::~TFormSelectAddress() = default;

void TFormSelectAddress::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormSelectAddress::SetMode(int mode)
{
    m_mode = mode;
    m_chooser->SetMode(mode);
    // Stored addresses have their own page; the other modes use the chooser's. In ModeDisplayOnly
    // the whole tab widget is hidden and the view alone remains.
    pgcAddress->setCurrentWidget(mode == ModeStoredAddresses ? tshBestAdressRecords : tshOrderDB);
    pgcAddress->setVisible(mode != TFormAddressSelect::ModeDisplayOnly);
}

void TFormSelectAddress::SetUserType(int type)
{
    m_chooser->SetUserType(type);
}

void TFormSelectAddress::SelectUser(const QString &userId)
{
    m_chooser->SelectUser(userId);
    // A user that was found has already come through the chooser's callback. An unknown one has
    // not, so the view is cleared and the listener told from here, without a second report in the
    // first case.
    if (m_chooser->SelectedUserIndex() < 0)
        ChooserUserChanged();
}

void TFormSelectAddress::SelectAddress(const QString &addressId)
{
    m_chooser->SelectAddress(addressId);
    // The chooser selects an address without a callback, so the view and the listener are brought
    // up to date here, also when the id was not found.
    ChooserAddressChanged();
}

QString TFormSelectAddress::SelectedUserId() const
{
    return m_chooser->SelectedUserId();
}

QString TFormSelectAddress::SelectedAddressId() const
{
    return m_chooser->SelectedAddressId();
}

TZubBestAdress &TFormSelectAddress::GetAddress()
{
    return m_view->GetOrderAddress();
}

void TFormSelectAddress::ShowAddress(const TZubBestAdress &address)
{
    // A given address need not match what the chooser has selected, so the choosing modes change
    // to display only. The list of stored addresses stays open.
    if (m_mode != TFormAddressSelect::ModeDisplayOnly && m_mode != ModeStoredAddresses)
        SetMode(TFormAddressSelect::ModeDisplayOnly);
    m_view->ShowOrderAddress(address);
    if (m_mode == ModeStoredAddresses) {
        // Marks the entry equal to the address. If there is none, the index is -1 and the
        // drop-down text is empty, while the view still shows the address.
        const int index = m_stored.IndexOf(address);
        cbxAddresses->SetSelectedIndex(index);
        cbxAddresses->SetDisplayText(
            index >= 0 ? StoredAddressText(*m_stored.Items(index)) : QString());
    }
}

void TFormSelectAddress::LoadStoredAddresses(const TBestAdressRecords &addresses)
{
    SetMode(ModeStoredAddresses);
    // Keeps its own copy, whose index is also the row number in the drop-down. The view isn't
    // touched: an address appears there once one is chosen or passed to ShowAddress.
    m_stored.Assign(addresses);
    cbxAddresses->ClearRows();
    cbxAddresses->SetDisplayText(QString());
    for (int i = 0; i < m_stored.Count(); ++i) {
        const TZubBestAdress &entry = *m_stored.Items(i);
        cbxAddresses->AddRow(
            { entry.GetField(AdrName), entry.GetField(AdrName2), entry.GetField(AdrCity) });
    }
}

void TFormSelectAddress::SetCustomerLocked(bool flag)
{
    // Locks the customer alone; another of that customer's addresses can still be chosen.
    m_chooser->cbxCustomer->setEnabled(!flag);
}

void TFormSelectAddress::StoredAddressChosen(int index)
{
    // A row outside the list is ignored and the entry shown stays, whereas the chooser treats such
    // a row as no selection. This path calls neither OnCustomerChanged nor OnAddressChanged.
    if (index < 0 || index >= m_stored.Count())
        return;
    const TZubBestAdress &entry = *m_stored.Items(index);
    cbxAddresses->SetSelectedIndex(index);
    cbxAddresses->SetDisplayText(StoredAddressText(entry));
    m_view->ShowOrderAddress(entry);
}

void TFormSelectAddress::ChooserUserChanged()
{
    // Clears the address fields as well, since they belong to the former user. If no user is
    // selected the view stays empty, and the listener gets the chooser's id for that state.
    m_view->ClearAll();
    const TZubRecord *user = m_chooser->SelectedUserRow();
    if (user)
        m_view->ShowUserRow(user);
    if (OnCustomerChanged)
        OnCustomerChanged(this, m_chooser->SelectedUserId());
}

void TFormSelectAddress::ChooserAddressChanged()
{
    // the user's fields as they are stored now (the address manager may have
    // changed them)
    if (const TZubRecord *user = m_chooser->SelectedUserRow())
        m_view->ShowUserRow(user);
    const TZubRecord *address = m_chooser->SelectedAddressRow();
    // Without an address just the address fields are emptied; the user's fields stay filled.
    if (address)
        m_view->ShowAddressRow(address);
    else
        m_view->ClearAddress();
    if (OnAddressChanged)
        OnAddressChanged(this, m_chooser->SelectedAddressId());
}
