// The settings dialog of the MySQL driver, offscreen, against a MariaDB
// server on loopback: the databases listed with the driver's login or after
// asking for one, a refused login, the server list, the settings by number,
// and saving with the reconnect.

#include "database/widgets/zub_dialog_mysql_config.h"
#include "database/widgets/zub_drop_down_combo.h"
#include "database/widgets/zub_mysql_driver_dialogs.h"

#include "database/mysql_test_util.h"

#include "catalogue/zub_dbs_driver_registry.h"
#include "ui/zub_translate.h"

#include "support/zub_mariadb_server.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mysqltest;

namespace
{

// Drives TDialogMySQLDACConfig over a real driver object and checks what it shows, asks and
// stores. The fixture writes host, port, database and login to a settings file of its own and has
// the driver load them, but leaves it unconnected. A test that wants the dialog to start with the
// driver's login calls Connect before NewDialog, because the dialog takes that login over while it
// is set up. NewDialog puts a recording function in place of the login question, so m_loginServers
// tells how often and for which server the dialog asked. Most handlers are called directly,
// without opening a popup.
const QString Kind = u"MySQLNative"_s;

// Copies the entries in their order, so a test can compare a whole list in one check and print it
// on failure. An empty box gives an empty list.
QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

class MySQLDialog : public testing::Test
{
protected:
    // The order matters: the secret store is set before the login is written, and the settings are
    // complete before the driver loads them at the end.
    void SetUp() override
    {
        m_server = zubtest::SharedMariaDbServer();
        // ASSERT_NE leaves SetUp at once on null, before the next line uses the pointer.
        // GoogleTest then skips the test body but still calls TearDown.
        ASSERT_NE(m_server, nullptr);
        m_account = m_server->CreateAccount(u"dialog"_s);
        SetSecretStore(&m_secrets);
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(m_settings.OpenConfigFile(m_tmp.path() + u"/project.cfg"_s, true));
        m_config.Settings = &m_settings;
        m_settings.WriteString(SettingsKey + u"Host"_s, m_server->Host());
        m_settings.WriteInteger(SettingsKey + u"Port"_s, m_server->Port());
        m_settings.WriteString(SettingsKey + u"Database"_s, m_account.Database);
        WriteStoredLogin(&m_settings, Kind, true, m_account.User, m_account.Password, false);
        m_driver.SetConfig(&m_config);
        m_driver.SetDatabaseKind(Kind);
        m_driver.LoadSettings();
    }

    // Disconnects while the secret store is still set, then takes the store away, since m_secrets
    // dies with the fixture and the pointer must not outlive it.
    void TearDown() override
    {
        QString user;
        QString password;
        m_driver.SetConnected(false, user, password, false, true, false);
        SetSecretStore(nullptr);
    }

    // Both strings go in empty, so the login has to come from what SetUp stored. A failed
    // ASSERT_TRUE ends only this helper, not the test that called it.
    void Connect()
    {
        QString user;
        QString password;
        m_driver.SetConnected(true, user, password, false, true, true);
        ASSERT_TRUE(m_driver.IsConnected());
    }

    // A dialog over the driver whose login question is counted and answered
    // by the given login (a refusal without one).
    std::unique_ptr<TDialogMySQLDACConfig> NewDialog(
        const QString &user = QString(), const QString &password = QString())
    {
        // The dialog works on a pointer to m_driver. As the caller holds it in a local variable,
        // it is gone before TearDown disconnects the driver.
        auto dialog = std::make_unique<TDialogMySQLDACConfig>(&m_driver);
        // The user and password are captured by value because the function lives on in the dialog
        // after NewDialog has returned.
        dialog->LoginAsker = [this, user, password](const QString &server, QString &u, QString &p) {
            // Recorded before the answer is chosen, so a refused question counts too.
            m_loginServers.append(server);
            if (user.isEmpty())
                return false;
            u = user;
            p = password;
            return true;
        };
        // Called after LoginAsker is set, so that a question asked from here on would reach the
        // recorder.
        dialog->LoadSettings();
        return dialog;
    }

    // Members are destroyed in reverse order: the driver goes before the config, settings and
    // secrets it was given, and the folder goes last.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/mysql-dialog-XXXXXX"_s };
    zubtest::TMariaDbServer *m_server = nullptr;
    zubtest::TMariaDbAccount m_account;
    TMemorySecretStore m_secrets;
    TZubConfigNat m_settings;
    TTestConfig m_config;
    TZubDbsDataBaseMySQLDAC m_driver;
    QStringList m_loginServers;
};

TEST_F(MySQLDialog, DatabaseList_WithTheDriversLogin_ListsTheServersDatabases)
{
    Connect();
    auto dialog = NewDialog();
    // The connected driver's login is taken over when the dialog is set up, which is why no
    // question follows below.
    EXPECT_EQ(dialog->BrowseUser, m_account.User);
    dialog->edtDatabaseDropDown();
    EXPECT_TRUE(m_loginServers.isEmpty());
    // Checks with contains, not equality, because the server may list further databases; the whole
    // list is printed on failure.
    EXPECT_TRUE(Items(dialog->edtDatabase).contains(m_account.Database))
        << Items(dialog->edtDatabase).join(u", "_s).toStdString();
    EXPECT_EQ(dialog->edtDatabase->currentText(), m_account.Database);
}

TEST_F(MySQLDialog, DatabaseList_WithoutLogin_AsksOnceThenListsAndLendsTheLoginToTheDriver)
{
    auto dialog = NewDialog(m_account.User, m_account.Password);
    // The login is in the settings, but the driver has not connected with it, so the dialog starts
    // without one.
    EXPECT_TRUE(dialog->BrowseUser.isEmpty());
    dialog->edtDatabaseDropDown();
    EXPECT_EQ(m_loginServers, QStringList { m_server->Host() });
    EXPECT_TRUE(Items(dialog->edtDatabase).contains(m_account.Database));
    // The login typed for browsing has been handed on to the driver, although nothing was saved.
    EXPECT_EQ(m_driver.LoginUser(), m_account.User);
    EXPECT_TRUE(dialog->tmrDropDown->isActive());
    // Stopped here so that the timer cannot fire during the second drop-down.
    dialog->tmrDropDown->stop();

    // the list stays; no second question
    dialog->edtDatabaseDropDown();
    EXPECT_EQ(m_loginServers.size(), 1);
}

TEST_F(MySQLDialog, DatabaseList_RefusedLogin_OneEntryUntilTheServerChanges)
{
    // The question is answered, but with a wrong password, so the refusal comes from the server
    // and not from the asker.
    auto dialog = NewDialog(m_account.User, u"falsch"_s);
    dialog->edtDatabaseDropDown();
    // The failure shows as a single entry in place of the names. The expected text goes through
    // TranslateW, so the check holds in any interface language.
    EXPECT_EQ(Items(dialog->edtDatabase),
        QStringList { TranslateW(u"!!<Datenbanken nicht bestimmbar>"_s) });
    // A changed server text empties the list at once, without another drop-down, so the failure
    // entry is not carried over to the new server.
    dialog->edtServer->setEditText(u"db.invalid"_s);
    EXPECT_TRUE(Items(dialog->edtDatabase).isEmpty());

    // an empty server empties the list and asks nobody
    m_loginServers.clear();
    dialog->edtServer->setEditText(QString());
    dialog->edtDatabaseDropDown();
    EXPECT_TRUE(Items(dialog->edtDatabase).isEmpty());
    EXPECT_TRUE(m_loginServers.isEmpty());
}

TEST_F(MySQLDialog, ServerChange_OtherServerForgetsTheLogin_TheConfiguredOneGivesItBack)
{
    Connect();
    auto dialog = NewDialog();
    // Names under .invalid are reserved and belong to no real host. Typing one is enough to drop
    // the login; no list is opened.
    dialog->edtServer->setEditText(u"db.invalid"_s);
    EXPECT_TRUE(dialog->BrowseUser.isEmpty());
    EXPECT_TRUE(dialog->BrowsePassword.isEmpty());
    // Typing the configured host again brings back both user and password without a question.
    dialog->edtServer->setEditText(m_server->Host());
    EXPECT_EQ(dialog->BrowseUser, m_account.User);
    EXPECT_EQ(dialog->BrowsePassword, m_account.Password);
}

TEST_F(MySQLDialog, ServerList_FilledOnceAndKeepsTheText)
{
    auto dialog = NewDialog();
    int calls = 0;
    // Counts its calls, so that the second drop-down can be seen to use the list already there.
    dialog->ServerLister = [&] {
        ++calls;
        return QStringList { u"alpha"_s, u"beta"_s };
    };
    dialog->edtServerDropDown();
    dialog->edtServerDropDown();
    EXPECT_EQ(calls, 1);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(Items(dialog->edtServer), (QStringList { u"alpha"_s, u"beta"_s }));
    // The configured host is not among the two names, yet filling the list leaves it in the edit
    // field.
    EXPECT_EQ(dialog->edtServer->currentText(), m_server->Host());

    // Calls the real listing function; localhost is the one entry the test insists on.
    QStringList own;
    FillServerList(own);
    EXPECT_TRUE(own.contains(u"localhost"_s));
}

TEST_F(MySQLDialog, SettingTexts_ByNumber)
{
    auto dialog = NewDialog();
    struct TCase {
        int Setting;
        QString Text;
        QString ReadBack;
    };
    // The rows run in this order on one dialog, so a bad text meets the value set before it. Port
    // "3307" is kept, then "kein Port" gives the MySQL default 3306 and not the old 3307. In the
    // same way "viele" turns 250 into 0. Number 7 has no setting here and reads back empty.
    const TCase cases[] = {
        { 3, u"db01"_s, u"db01"_s },
        { 4, u"3307"_s, u"3307"_s },
        { 4, u"kein Port"_s, u"3306"_s },
        { 5, u"katalog"_s, u"katalog"_s },
        { 8, u"J"_s, u"1"_s },
        { 8, u"0"_s, u"0"_s },
        { 9, u"250"_s, u"250"_s },
        { 9, u"viele"_s, u"0"_s },
        { 7, u"egal"_s, QString() },
    };
    for (const TCase &c : cases) {
        // Adds the setting number to a failure message, since the checks share one line.
        SCOPED_TRACE(c.Setting);
        dialog->SetSettingText(c.Setting, c.Text);
        EXPECT_EQ(dialog->GetSettingText(c.Setting), c.ReadBack);
    }
    // the row limit is open only with transactions
    dialog->SetSettingText(8, u"0"_s);
    EXPECT_FALSE(dialog->EditMaxTransaktion->isEnabled());
    EXPECT_FALSE(dialog->lblUnlimited->isEnabled());
    dialog->SetSettingText(8, u"1"_s);
    EXPECT_TRUE(dialog->EditMaxTransaktion->isEnabled());
}

TEST_F(MySQLDialog, Save_StoresUtf8AndReconnectsOnlyAConnectedDriver)
{
    // Starts from a different string type than the one expected after saving, so the check below
    // sees a real change.
    m_settings.WriteString(SettingsKey + u"PersistStringType"_s, u"pstWideString"_s);
    m_driver.LoadSettings();
    {
        auto dialog = NewDialog();
        dialog->SetSettingText(9, u"77"_s);
        dialog->SetSettingText(8, u"1"_s);
        dialog->SaveSettings();
        // Saving leaves a driver that was not connected as it was.
        EXPECT_FALSE(m_driver.IsConnected());
    }
    EXPECT_EQ(
        m_settings.ReadString(SettingsKey + u"PersistStringType"_s, QString()), u"pstUTF8String"_s);
    // The default 0 differs from 77, and false from true below, so a missing key would fail the
    // check.
    EXPECT_EQ(m_settings.ReadInteger(SettingsKey + u"MaxTransactionRows"_s, 0), 77);
    EXPECT_TRUE(m_settings.ReadBool(SettingsKey + u"SupportTransactions"_s, false));

    Connect();
    auto dialog = NewDialog();
    dialog->SetSettingText(9, u"88"_s);
    dialog->SaveSettings();
    // Here the driver was connected before saving and must be so again afterwards, with the new
    // row limit 88 and the same login user.
    EXPECT_TRUE(m_driver.IsConnected());
    EXPECT_EQ(m_driver.MaxTransactionRows(), 88);
    EXPECT_EQ(m_driver.LoginUser(), m_account.User);
}

TEST_F(MySQLDialog, Registry_CreatesTheDialogWithTheDriversSettings)
{
    RegisterMySQLDriverDialogs();
    const std::optional<TZubDbsDriverClass> entry = TZubDbsDriverRegistry::FindEntry(Kind);
    ASSERT_TRUE(entry.has_value());
    ASSERT_TRUE(entry->CreateSettings);
    // The test does not call LoadSettings itself, so the values checked below show that the
    // registered function returns a dialog already loaded from the driver.
    std::unique_ptr<QObject> form = entry->CreateSettings(m_driver);
    // The registry hands out a plain QObject; the cast gives null if another dialog class was
    // registered for this kind.
    auto *dialog = qobject_cast<TDialogMySQLDACConfig *>(form.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->edtServer->currentText(), m_server->Host());
    EXPECT_EQ(dialog->edtDatabase->currentText(), m_account.Database);
    EXPECT_EQ(dialog->edtPort->value(), m_server->Port());
}

} // namespace
