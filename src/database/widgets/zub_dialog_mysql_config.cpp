/*
 * Lets the user edit the connection values of a MySQL driver and fills the server and database
 * lists only when they are dropped down. LoadSettings copies the driver's values into the
 * controls; SaveSettings writes them back and renews a connection that was open. In between, the
 * dialog keeps its own browse login, taken from the driver while the server text equals the
 * driver's host and asked for when it is empty. A change of the server text empties the database
 * list, and an empty list is what makes the next drop down query the server.
 */
#include "database/widgets/zub_dialog_mysql_config.h"

#include "database/widgets/zub_drop_down_combo.h"
#include "database/widgets/zub_login_dialog.h"
#include "database/zub_dbs_mysql.h"
#include "database/zub_mysql_client.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// One run of the database list at a time, in the whole program.
bool g_fillingDatabases = false;

// Holds g_fillingDatabases for one scope, so each return and each exception clears it. The
// constructor does not test the flag: the caller must do that first, because an inner instance
// would clear the flag while the outer run is still going. Copying is forbidden for the same
// reason.
class TFillingFlag
{
public:
    TFillingFlag() { g_fillingDatabases = true; }
    ~TFillingFlag() { g_fillingDatabases = false; }
    TFillingFlag(const TFillingFlag &) = delete;
    TFillingFlag &operator=(const TFillingFlag &) = delete;
};

// Replaces the entries of an editable combo box and keeps its text (which
// does not count as a change).
void SetItems(TZubDropDownComboBox *box, const QStringList &items)
{
    // clear() empties the edit text and addItems() on an empty box selects the first entry.
    // Without the blocker, filling the server box would reach edtServerChange, which drops the
    // browse login and the database list.
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

} // namespace

// Opens a connection of its own, separate from the driver's, and reads the schema names in the
// order the server sorts them. Errors are not caught here; edtDatabaseDropDown turns them into a
// list entry.
QStringList ListMySQLDatabases(
    const QString &server, int port, const QString &user, const QString &password)
{
    TMySQLConnection connection;
    TMySQLConnection::TParams params;
    params.Host = server;
    params.Port = port;
    params.User = user;
    params.Password = password;
    connection.Open(params);
    std::unique_ptr<TMySQLStatement> statement = connection.Prepare(
        u"select schema_name from information_schema.schemata order by schema_name"_s);
    TMySQLRows rows;
    statement->Execute(&rows);
    QStringList names;
    for (const TMySQLRows::TRow &row : rows.Rows) {
        // A row without columns or without a value in its first column gives no name.
        if (!row.empty() && row.front())
            names.append(QString::fromUtf8(*row.front()));
    }
    // The statement came from the connection, so it is released before the connection is closed.
    statement.reset();
    connection.Close();
    return names;
}

// A computer called pc7 gives "pc7" and "localhost"; when the host name is empty, "localhost"
// alone remains.
void FillServerList(QStringList &list)
{
    list.clear();
    const QString name = QSysInfo::machineHostName();
    if (!name.isEmpty())
        list.append(name);
    list.append(u"localhost"_s);
}

TDialogMySQLDACConfig::TDialogMySQLDACConfig(TZubDbsDataBaseMySQLDAC *driver, QWidget *owner)
    : TConfigureForm(owner)
    , Driver(driver)
{
    setObjectName(u"DialogMySQLDACConfig"_s);
    SetCaption(TranslateW(u"!!MySQL-Datenbank konfigurieren"_s));
    SetHelpContext(8006);
    ServerLister = [] {
        QStringList list;
        FillServerList(list);
        return list;
    };
    DatabaseLister = &ListMySQLDatabases;
    // Returns false on cancel and then leaves user and password as they were passed in.
    LoginAsker = [](const QString &, QString &user, QString &password) {
        return ShowServerLoginDialog(
            QString::fromUtf16(mysqldac::Kind), u"mysql"_s, user, password);
    };
    BuildFrame();
    auto *layout = new QVBoxLayout(PanelControls);
    layout->setContentsMargins(0, 0, 0, 0);

    GroupBox1 = Translated(new QGroupBox(PanelControls), u"!!Konfigurationsdaten"_s);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto *grid = new QGridLayout(GroupBox1);
    Label3 = Translated(new QLabel(GroupBox1), u"!!Server:"_s);
    edtServer = new TZubDropDownComboBox(GroupBox1);
    edtServer->setObjectName(u"edtServer"_s);
    edtServer->setEditable(true);
    Label4 = Translated(new QLabel(GroupBox1), u"!!Datenbank:"_s);
    edtDatabase = new TZubDropDownComboBox(GroupBox1);
    edtDatabase->setObjectName(u"edtDatabase"_s);
    edtDatabase->setEditable(true);
    ElLabel1 = Translated(new QLabel(GroupBox1), u"!!Port:"_s);
    edtPort = new QSpinBox(GroupBox1);
    edtPort->setObjectName(u"edtPort"_s);
    // The range must be set before the value: a new QSpinBox ends at 99 and would cut a larger
    // port down to that.
    edtPort->setRange(0, 65535);
    edtPort->setValue(mysqldac::DefaultPort);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(edtServer, 0, 1);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(edtDatabase, 1, 1);
    grid->addWidget(ElLabel1, 2, 0);
    grid->addWidget(edtPort, 2, 1, Qt::AlignLeft);

    cbxSupportTransaction = Translated(new QCheckBox(GroupBox1), u"!!Transaktionsunterstützung"_s);
    cbxSupportTransaction->setObjectName(u"cbxSupportTransaction"_s);
    grid->addWidget(cbxSupportTransaction, 3, 0, 1, 2);
    auto *rowLimit = new QWidget(GroupBox1);
    auto *rowLimitLayout = new QHBoxLayout(rowLimit);
    rowLimitLayout->setContentsMargins(0, 0, 0, 0);
    lblDatasPerTransactions
        = Translated(new QLabel(rowLimit), u"!!Anzahl der maximalen Datensätze pro Transaktion"_s);
    EditMaxTransaktion = new QSpinBox(rowLimit);
    EditMaxTransaktion->setObjectName(u"EditMaxTransaktion"_s);
    EditMaxTransaktion->setRange(0, 100000000);
    lblUnlimited = Translated(new QLabel(rowLimit), u"!!0 = unbegrenzt"_s);
    rowLimitLayout->addWidget(lblDatasPerTransactions);
    rowLimitLayout->addWidget(EditMaxTransaktion);
    rowLimitLayout->addWidget(lblUnlimited);
    grid->addWidget(rowLimit, 4, 0, 1, 2);
    layout->addWidget(GroupBox1);

    ButtonLoginInfos = Translated(new QPushButton(PanelControls), u"!!Anmeldeinformationen"_s);
    ButtonLoginInfos->setObjectName(u"ButtonLoginInfos"_s);
    layout->addWidget(ButtonLoginInfos, 0, Qt::AlignLeft);

    tmrDropDown = new QTimer(this);
    tmrDropDown->setObjectName(u"tmrDropDown"_s);
    // The short delay lets edtDatabaseDropDown return, and release its filling flag, before the
    // list is opened again.
    tmrDropDown->setInterval(10);

    // The box calls these handlers just before its list opens, so entries set in them already show
    // in that list.
    edtServer->OnDropDown = [this] { edtServerDropDown(); };
    edtDatabase->OnDropDown = [this] { edtDatabaseDropDown(); };
    connect(edtServer, &QComboBox::editTextChanged, this, [this] { edtServerChange(); });
    connect(
        cbxSupportTransaction, &QCheckBox::toggled, this, [this] { cbxSupportTransactionClick(); });
    connect(ButtonLoginInfos, &QPushButton::clicked, this, [this] { ButtonLoginInfosClick(); });
    connect(tmrDropDown, &QTimer::timeout, this, [this] { tmrDropDownTimer(); });
    // The signal toggled comes only on a change, so the state of the new, unchecked box is applied
    // by hand: the row limit starts disabled.
    cbxSupportTransactionClick();
    SetTabOrderByPosition(this);
}

void TDialogMySQLDACConfig::TakeDriverLogin()
{
    BrowseUser = Driver->LoginUser();
    BrowsePassword = Driver->CurrentLoginPassword();
}

// Needs a driver. Setting the server text may already run edtServerChange through its signal,
// which empties the database list; the database text itself survives that.
void TDialogMySQLDACConfig::LoadSettings()
{
    edtServer->setEditText(Driver->Host());
    edtDatabase->setEditText(Driver->Database());
    EditMaxTransaktion->setValue(Driver->MaxTransactionRows());
    cbxSupportTransaction->setChecked(Driver->SupportTransactions());
    cbxSupportTransactionClick();
    edtPort->setValue(Driver->Port());
    // Taken explicitly, because a server text that did not change sends no signal and would leave
    // an older browse login in place.
    TakeDriverLogin();
}

void TDialogMySQLDACConfig::cbxSupportTransactionClick()
{
    const bool enabled = cbxSupportTransaction->isChecked();
    lblDatasPerTransactions->setEnabled(enabled);
    EditMaxTransaktion->setEnabled(enabled);
    lblUnlimited->setEnabled(enabled);
}

// Writes the controls to the driver, has the driver store them and then closes its connection, so
// that a new one uses the new values.
void TDialogMySQLDACConfig::SaveSettings()
{
    TConfigureForm::SaveSettings();
    Driver->SetHost(edtServer->currentText().trimmed());
    Driver->SetDatabase(edtDatabase->currentText().trimmed());
    Driver->SetSupportTransactions(cbxSupportTransaction->isChecked());
    Driver->SetPort(edtPort->value());
    // The dialog offers no choice of encoding; each save sets this one.
    Driver->SetPersistStringType(pstUTF8String);
    Driver->SetMaxTransactionRows(EditMaxTransaktion->value());
    Driver->SaveSettings();

    // Connected again with the current login, when it was connected.
    QString user = Driver->LoginUser();
    QString password = Driver->CurrentLoginPassword();
    // Must be read before the disconnect below, after which it could no longer tell whether to
    // connect again.
    const bool wasConnected = Driver->IsConnected();
    Driver->SetConnected(false, user, password, false, false, false);
    if (wasConnected)
        Driver->SetConnected(true, user, password, false, false, false);
}

void TDialogMySQLDACConfig::ButtonLoginInfosClick()
{
    // A handler set from outside replaces the built-in dialog entirely.
    if (OnLoginInfo) {
        OnLoginInfo(false);
        return;
    }
    if (!Driver)
        return;
    IZubConfigNat *settings = Driver->Config() ? Driver->Config()->GetSettings() : nullptr;
    ShowLoginInfoDialog(QString::fromUtf16(mysqldac::Kind), false, settings);
}

void TDialogMySQLDACConfig::edtServerDropDown()
{
    if (ServerListFilled || !ServerLister)
        return;
    // Set before the lister runs, so the list is asked for once per dialog, even when the lister
    // raises or returns nothing.
    ServerListFilled = true;
    QStringList servers;
    {
        auto cursor = CreateWaitCursor();
        servers = ServerLister();
    }
    SetItems(edtServer, servers);
}

void TDialogMySQLDACConfig::edtServerChange()
{
    if (!Driver)
        return;
    // With the driver's host "db1", typing "db12" clears the browse login, and deleting the 2
    // brings the driver's login back. A login is thus not carried over to another server.
    if (edtServer->currentText() != Driver->Host()) {
        BrowseUser.clear();
        BrowsePassword.clear();
    } else {
        TakeDriverLogin();
    }
    // The emptied list makes the next drop down query the new server; the typed database name
    // stays.
    SetItems(edtDatabase, {});
}

void TDialogMySQLDACConfig::edtDatabaseDropDown()
{
    // The login dialog and processEvents below both run events, so another drop down can arrive
    // while this one is still at work. It returns here and leaves the list alone.
    if (g_fillingDatabases)
        return;
    TFillingFlag filling;
    const QString server = edtServer->currentText().trimmed();
    // Without a server there is nothing to ask, so no login dialog appears.
    if (server.isEmpty()) {
        SetItems(edtDatabase, {});
        return;
    }
    try {
        bool loginShown = false;
        if (BrowseUser.isEmpty()) {
            loginShown = true;
            QString user;
            QString password;
            if (LoginAsker && LoginAsker(server, user, password)) {
                BrowseUser = user;
                BrowsePassword = password;
            }
        }
        // The question was cancelled or left without a user: the list opens with what it already
        // holds.
        if (BrowseUser.isEmpty())
            return;
        // Entries from an earlier run are reused, so a second drop down for the same server does
        // not connect again.
        if (edtDatabase->count() == 0) {
            QStringList databases;
            {
                auto cursor = CreateWaitCursor();
                databases = DatabaseLister(server, edtPort->value(), BrowseUser, BrowsePassword);
            }
            SetItems(edtDatabase, databases);
        }
        // The driver takes over the login once the list has entries. With an empty list the login
        // is forgotten, and the next drop down asks for one again.
        if (edtDatabase->count() > 0) {
            Driver->SetLogin(BrowseUser, BrowsePassword);
        } else {
            BrowseUser.clear();
            BrowsePassword.clear();
        }
        if (loginShown) {
            // The login dialog closed the list: it drops down once more.
            edtDatabase->setFocus();
            QCoreApplication::processEvents();
            // Started last, so the list opens only after the focus change has been processed. That
            // second showPopup runs this handler again, but finds the user and the entries present
            // and does not query.
            tmrDropDown->start();
        }
    } catch (const std::exception &) {
        SetItems(edtDatabase, { TranslateW(u"!!<Datenbanken nicht bestimmbar>"_s) });
    }
}

void TDialogMySQLDACConfig::tmrDropDownTimer()
{
    // The timer repeats, so without the stop it would open the list every 10 milliseconds.
    tmrDropDown->stop();
    edtDatabase->showPopup();
}

// Reads the controls, not the driver, so it also returns input that has not been saved.
QString TDialogMySQLDACConfig::GetSettingText(int setting) const
{
    switch (setting) {
    case 3:
        return edtServer->currentText();
    case 4:
        return QString::number(edtPort->value());
    case 5:
        return edtDatabase->currentText();
    case 8:
        return BoolToText(cbxSupportTransaction->isChecked());
    case 9:
        return QString::number(EditMaxTransaktion->value());
    default:
        return QString();
    }
}

// Changes the controls only; the driver gets the values with SaveSettings. Setting 3 also runs
// edtServerChange when the text differs, with its effect on the browse login and the database
// list.
void TDialogMySQLDACConfig::SetSettingText(int setting, const QString &text)
{
    bool ok = false;
    switch (setting) {
    case 3:
        edtServer->setEditText(text);
        break;
    case 4: {
        // " 3307 " gives 3307 and "abc" gives the default port; the spin box cuts 70000 to 65535.
        const int port = text.trimmed().toInt(&ok);
        edtPort->setValue(ok ? port : mysqldac::DefaultPort);
        break;
    }
    case 5:
        edtDatabase->setEditText(text);
        break;
    case 8:
        cbxSupportTransaction->setChecked(TextToBool(text));
        break;
    case 9: {
        // Text that is not a number becomes 0, which the dialog labels as unlimited; a negative
        // number is raised to 0 by the spin box.
        const int rows = text.trimmed().toInt(&ok);
        EditMaxTransaktion->setValue(ok ? rows : 0);
        break;
    }
    default:
        break;
    }
}

#include "moc_zub_dialog_mysql_config.cpp"
