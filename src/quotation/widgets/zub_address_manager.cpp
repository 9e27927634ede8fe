/*
 * Shows the users of one type in an upper grid and the addresses of the selected user in a lower
 * one. A selection change in the user grid hands that user's id to the address grid, which stores
 * it, writes it into the search value of A_UID and reloads. New records take the type or user id
 * their grid is set to, which ties them to the list they were made from. ShowAddressManager gives
 * the order of calls: type, load, modal run, then Save, which closes both queries.
 */
#include "quotation/widgets/zub_address_manager.h"

#include "quotation/zub_quotation_addresses.h"
#include "quotation/zub_quotation_selects.h"

#include "authoring/widgets/zub_record_edit_dialog.h"
#include "catalogue/zub_datensatz.h"
#include "catalogue/zub_dbs_base.h"
#include "controls/zub_edit_controls.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "orders/zub_order_records.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

using QuotationTable::Users;
const QString Addresses = QuotationTable::Addresses;
// Kept as the translation key; TranslateW is applied where the dialogs open, not when this
// constant is set up.
const QString AddressFilter = u"!!Adressen(*.txt)|*.txt"_s;

// The user has a company or a name; otherwise the user is told, the name's
// input takes the focus and the record is not saved.
bool HasNameOrTells(TFormDatensatzRecordEdit *dialog, const TZubDatenSatz &record)
{
    // Both values are trimmed, so a company of blanks counts as empty. One filled field is enough:
    // a company without a name passes.
    const TZubRecord &values = record.GetRecord();
    if (!values.ValueOrEmpty(u"U_COMPANY"_s).trimmed().isEmpty()
        || !values.ValueOrEmpty(u"U_NAME"_s).trimmed().isEmpty())
        return true;
    // Stays -1 without a dialog or when the dialog has no U_NAME input; the message then uses the
    // general caption and no focus is moved.
    const int index = dialog ? dialog->Controls.IndexOfField(u"U_NAME"_s) : -1;
    QString caption = index >= 0 ? dialog->Controls.LabelCaption(index).trimmed() : QString();
    if (caption.isEmpty())
        caption = TranslateW(u"!!Name"_s);
    if (index >= 0)
        dialog->Controls.FocusEditor(index);
    NotifyUser(WideFormat(TranslateW(u"!!Feld %s darf nicht leer sein"_s), { caption }),
        mtInformation);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Customers, dealers and suppliers

TFormUserGrid::TFormUserGrid(QWidget *owner)
    : TOrderZubGridForm(owner)
{
    setObjectName(u"FormUserGrid"_s);
    TableName = Users;
    RecordClass = [] { return std::make_unique<TOrderUser>(); };
    menuImExport = new QMenu(this);
    menuImExport->setObjectName(u"menuImExport"_s);
    // owned by the form: the items move into the grid's tool menu
    miImport = new QAction(TranslateW(u"!!Importieren..."_s), this);
    miImport->setObjectName(u"miImport"_s);
    miExport = new QAction(TranslateW(u"!!Exportieren..."_s), this);
    miExport->setObjectName(u"miExport"_s);
    menuImExport->addAction(miImport);
    menuImExport->addAction(miExport);
    Grid->AddMenuItem(miImport, u"ImgImportDatabase"_s);
    Grid->AddMenuItem(miExport, u"ImgExportDatabase"_s);
    connect(miImport, &QAction::triggered, this, [this] { ImportClick(); });
    connect(miExport, &QAction::triggered, this, [this] { ExportClick(); });
    // Steps in when nothing is focused, so a reload that kept its focus is left alone. An empty
    // model, or one whose row 0 is a limit row, ends without a selection.
    Grid->OnAfterLoad = [this](QObject *) {
        // the address manager shows the first user's addresses
        if (Grid->FocusedIndex() < 0 && Grid->Model->rowCount() > 0 && !Grid->Model->IsLimitRow(0))
            Grid->SelectRowIndex(0);
    };
    // Has to follow the creation of miImport and miExport, whose visibility it sets.
    SetUserType(UserTypeCustomer);
    InitForm();
}

TFormUserGrid::~TFormUserGrid()
{
    // The handler works on Grid and must not run while the form is being taken down.
    Grid->OnAfterLoad = nullptr;
    // An exception that left the destructor would end the program, so it stops here.
    try {
        CloseQuery();
    } catch (...) {
        // the database may be gone already
    }
}

void TFormUserGrid::SetUserType(int type)
{
    // Rebuilds neither columns nor rows: LoadFieldList and OpenQuery read the type when they next
    // run, so a grid already filled needs a reload afterwards.
    m_userType = type;
    miImport->setVisible(type == UserTypeCustomer);
    miExport->setVisible(type == UserTypeCustomer);
}

QString TFormUserGrid::UserTypeText() const
{
    // The leading :: is needed: inside the class the plain name finds this method, not the free
    // function.
    QString text;
    ::UserTypeText(m_userType, text);
    return text;
}

QString TFormUserGrid::GetSelectedUserId()
{
    const TZubRecord *row = Grid->GetSelectedRecord();
    if (!row)
        return QString();
    TOrderUser user;
    LoadIntoRecordObject(user, row);
    return user.Id();
}

void TFormUserGrid::LoadFieldList()
{
    QList<TColumnSpec> columns {
        { Users, u"U_ID"_s, false, 0 },
        { Users, u"U_CUSTNO"_s, true, 10 },
        { Users, u"U_COMPANY"_s, true, 22 },
        { Users, u"U_NAME"_s, true, 18 },
        { Users, u"U_URL"_s, true, 15 },
    };
    // Index 4 puts the column between U_NAME and U_URL: the order becomes U_ID, U_CUSTNO,
    // U_COMPANY, U_NAME, U_DISGROUP, U_URL. A change to the list above shifts that place.
    if (m_userType == UserTypeCustomer)
        columns.insert(4, { Users, u"U_DISGROUP"_s, true, 10 });
    SetDefaultColumns(columns);
    ApplyDataLanguage();
}

void TFormUserGrid::OpenQuery(quint8 mode, int limit)
{
    TZubDbsBase *database = GetDbs();
    TSqlDbsSelect select;
    // Mode 0 selects by type alone, mode 1 adds the search values of the columns, and any other
    // mode asks for users without orders. Each of them passes the type text, so the grid stays
    // within one type.
    switch (mode) {
    case 0:
        SelectUsersOfType(select, *GetFormConfig(), UserTypeText());
        break;
    case 1:
        SelectConfiguredUsersOfType(select, *database, EditFields, UserTypeText(), SearchValues);
        break;
    default:
        SelectUsersWithoutOrders(select, EditFields, UserTypeText());
        break;
    }
    select.RowLimit = limit;
    Query = database->CreateAbfrageSql(select);
}

void TFormUserGrid::PrepareNewRecord(TZubDatenSatz &record)
{
    // A record of another class passes through unchanged. The type has to be set here, because the
    // grid's queries select by it.
    if (auto *user = dynamic_cast<TOrderUser *>(&record)) {
        user->SetId(CreateGuidId());
        user->SetType(m_userType);
    }
}

void TFormUserGrid::DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
    const QStringList &keyValues, const TZubRecord *record)
{
    if (table.compare(Users, Qt::CaseInsensitive) != 0)
        return;
    // Skips a change to a user of another type, so a grid of customers ignores a saved dealer. A
    // notification without a record, or whose record lacks U_TYPE, can't be judged and goes on to
    // the base.
    if (record && record->HasField(u"U_TYPE"_s)
        && record->ValueOrEmpty(u"U_TYPE"_s) != UserTypeText())
        return;
    TOrderZubGridForm::DatabaseNotification(kind, table, database, keyValues, record);
}

void TFormUserGrid::CheckDuplicate(
    TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok)
{
    // The base's check for duplicates runs after the name test has passed, so the user gets one
    // message at a time.
    ok = HasNameOrTells(dialog, record);
    if (ok)
        TOrderZubGridForm::CheckDuplicate(dialog, record, ok);
}

void TFormUserGrid::CheckChangedKey(
    TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok)
{
    // Sets ok itself when it refuses; otherwise the base decides.
    if (!HasNameOrTells(dialog, record)) {
        ok = false;
        return;
    }
    TOrderZubGridForm::CheckChangedKey(dialog, record, ok);
}

void TFormUserGrid::ExportClick()
{
    QString file;
    if (!SaveFileDialog(this, u"txt"_s, TranslateW(AddressFilter), 0, QString(), QString(), file,
            ofOverwritePrompt))
        return;
    ExportCustomerAddresses(*GetDbs(), UserTypeText(), file);
}

void TFormUserGrid::ImportClick()
{
    QString file;
    if (!OpenFileDialog(
            this, u"txt"_s, TranslateW(AddressFilter), QString(), QString(), file, ofFileMustExist))
        return;
    // The import writes to the database and not to the grid, so the reload is what brings the new
    // rows into view.
    ImportCustomerAddresses(*GetDbs(), UserTypeText(), file);
    ReloadKeepingFocus(nullptr);
}

// ---------------------------------------------------------------------------
// The addresses of one user

TFormAddressGrid::TFormAddressGrid(QWidget *owner)
    : TOrderZubGridForm(owner)
{
    setObjectName(u"FormAddressGrid"_s);
    TableName = Addresses;
    RecordClass = [] { return std::make_unique<TAddress>(); };
    AllFields = true;
    InitForm();
}

TFormAddressGrid::~TFormAddressGrid()
{
    try {
        CloseQuery();
    } catch (...) {
        // the database may be gone already
    }
}

void TFormAddressGrid::SetUserId(const QString &userId)
{
    // Stored even when no reload follows, so the first query after the columns are loaded already
    // uses it. OpenQuery places the id by its column, hence the test for columns.
    m_userId = userId;
    if (EditFields.Count() > 0)
        ReloadGrid(LastMode);
}

void TFormAddressGrid::LoadFieldList()
{
    TOrderZubGridForm::LoadFieldList();
    // Runs backwards because Delete moves the later fields down by one; a forward loop would skip
    // the field after T_STAMP.
    for (int i = EditFields.Count() - 1; i >= 0; --i) {
        TEditFeld *field = EditFields.GetEditFeld(i);
        if (!field)
            continue;
        const QString name = field->GetFieldName();
        if (name == u"T_STAMP"_s) {
            EditFields.Delete(i);
            continue;
        }
        // Hidden but not deleted: OpenQuery looks for A_UID among these fields, and without it the
        // filter on the user would be lost.
        if (name == u"A_ID"_s || name == u"A_UID"_s)
            field->Visible = false;
        // Gives standard widths and narrow columns 30: a set width of 12 becomes 30, one of 45
        // stays.
        if (field->StdWidth || field->Width < 30) {
            field->Width = 30;
            field->StdWidth = false;
        }
    }
    // the visible list follows the changed flags
    TEditFelder copy;
    copy.AssignEditFelder(EditFields);
    EditFields.AssignEditFelder(copy);
}

void TFormAddressGrid::OpenQuery(quint8 mode, int limit)
{
    TZubDbsBase *database = GetDbs();
    if (!m_userId.isEmpty()) {
        // SearchValues runs parallel to EditFields, so it is filled up to the same length first.
        // With A_UID as the field at index 2, the user id goes to SearchValues[2] and replaces
        // what stood there.
        while (SearchValues.size() < EditFields.Count())
            SearchValues.append(QString());
        for (int i = 0; i < EditFields.Count(); ++i) {
            if (EditFields.GetFeld(i)->GetFieldName() == u"A_UID"_s)
                SearchValues[i] = m_userId;
        }
        // The select of mode 0 takes no search values and would list the addresses of every user,
        // so a set user id turns it into mode 1.
        if (mode == 0)
            mode = 1;
    }
    TSqlDbsSelect select;
    if (mode == 0)
        SelectAllFields(select, *GetFormConfig(), Addresses);
    else
        SelectConfiguredFields(select, Addresses, *database, SearchValues, EditFields);
    select.RowLimit = limit;
    Query = database->CreateAbfrageSql(select);
}

void TFormAddressGrid::PrepareNewRecord(TZubDatenSatz &record)
{
    // The user id matches the value OpenQuery filters by, so the new address belongs to the list
    // on display.
    if (auto *address = dynamic_cast<TAddress *>(&record)) {
        address->SetId(CreateGuidId());
        address->SetUserId(m_userId);
    }
}

// ---------------------------------------------------------------------------
// The address manager

TFormAddresses::TFormAddresses(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormAddresses"_s);
    SetTitle(TranslateW(u"!!Adressenverwaltung"_s));
    setWindowTitle(Title());
    if (TZubForm *host = OwnerForm(); host && host->HasSecondDbs()) {
        // The owner's second configuration and database serve here as both the first and the
        // second, so GetDbs and GetSecondDbs lead to the same quotation data.
        SetConfig(host->GetSecondConfigObject());
        SetDbs(host->GetSecondDbs());
        SetSecondConfig(host->GetSecondConfigObject());
        SetSecondDbs(host->GetSecondDbs());
    }
    auto *layout = new QVBoxLayout(this);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(u"Splitter"_s);
    pnlContacts = new QWidget(Splitter);
    pnlContacts->setObjectName(u"pnlContacts"_s);
    pnlAddresses = new QWidget(Splitter);
    pnlAddresses->setObjectName(u"pnlAddresses"_s);
    Splitter->addWidget(pnlContacts);
    Splitter->addWidget(pnlAddresses);
    layout->addWidget(Splitter, 1);
    Buttons = new TQKButtonPanel(this);
    Buttons->setObjectName(u"ButtonPanel"_s);
    Buttons->SetDialogStyle(dsCustom);
    Buttons->SetButtonsVisible({ btSchliessen });
    Buttons->SetOnClickSchliessen([this](QObject *) { close(); });
    layout->addWidget(Buttons);

    UserGrid = new TFormUserGrid(this);
    UserGrid->EmbedInto(pnlContacts);
    UserGrid->OnSelectionChanged = [this](QObject *) { UserSelectionChanged(); };
    UserGrid->SetUserType(m_userType);
    AddressGrid = new TFormAddressGrid(this);
    AddressGrid->EmbedInto(pnlAddresses);
    resize(630, 410);
    InitForm();
}

TFormAddresses::~TFormAddresses()
{
    // Its handler reaches into AddressGrid, so it is removed before either grid is deleted.
    UserGrid->OnSelectionChanged = nullptr;
    // before the panels that hold their grids
    delete UserGrid;
    delete AddressGrid;
}

void TFormAddresses::SetUserType(int type)
{
    m_userType = type;
    UserGrid->SetUserType(type);
}

void TFormAddresses::SetEmbedded(bool embedded)
{
    TBrovanOptForm::SetEmbedded(embedded);
    Buttons->setVisible(!embedded);
}

void TFormAddresses::LoadData()
{
    // The users come first, since the address filter depends on the selected one. The explicit
    // call covers a list without a selection, and the last refresh a grid that SetUserId did not
    // reload for want of columns.
    UserGrid->Refresh();
    UserSelectionChanged();
    AddressGrid->Refresh();
}

bool TFormAddresses::Save()
{
    const bool saved = TBrovanOptForm::Save();
    UserGrid->CloseQuery();
    AddressGrid->CloseQuery();
    return saved;
}

void TFormAddresses::UserSelectionChanged()
{
    const QString id = UserGrid->GetSelectedUserId();
    AddressGrid->SetActive(true);
    // An empty id would lift the filter in OpenQuery and could show the addresses of all users;
    // the placeholder id leaves the list empty instead.
    AddressGrid->SetUserId(id.isEmpty() ? NoUserId : id);
}

void ShowAddressManager(TZubForm *owner, int userType)
{
    // Lives on the stack until the modal run has ended, so both grids are gone when the caller
    // goes on. The type precedes LoadData because the user query selects by it.
    TFormAddresses manager(owner);
    manager.SetUserType(userType);
    manager.LoadData();
    manager.ShowModal();
    manager.Save();
}
