#pragma once

// The settings dialog of the MySQL driver: server, database, port,
// transaction support and the rows per transaction. The server box offers
// the computer names known here, the database box the databases of the
// chosen server (asking for a login to list them where none is known). OK
// writes the settings and connects the driver again when it was connected.

#include "database/widgets/zub_configure_form.h"

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TZubDbsDataBaseMySQLDAC;
class TZubDropDownComboBox;

// The names of the databases on the server that the login may see; raises
// when the server cannot be reached or refuses the login.
QStringList ListMySQLDatabases(
    const QString &server, int port, const QString &user, const QString &password);
// The computer names offered for the server: this computer's own names (no
// network browsing service is asked here).
void FillServerList(QStringList &list);

class TDialogMySQLDACConfig : public TConfigureForm
{
    Q_OBJECT

public:
    using TServerLister = std::function<QStringList()>;
    // server, port, user, password; raises on failure.
    using TDatabaseLister = std::function<QStringList(
        const QString &server, int port, const QString &user, const QString &password)>;
    // Asks user and password for the server; true on OK.
    using TServerLoginAsker
        = std::function<bool(const QString &server, QString &user, QString &password)>;

    explicit TDialogMySQLDACConfig(TZubDbsDataBaseMySQLDAC *driver, QWidget *owner = nullptr);

    // Settings by number: 3 server, 4 port, 5 database, 8 transaction
    // support, 9 rows per transaction; any other number is empty and
    // ignored.
    QString GetSettingText(int setting) const override;
    void SetSettingText(int setting, const QString &text) override;
    void SaveSettings() override;
    void LoadSettings() override;

    // The sources of the lists and the login question; the real ones unless a
    // test sets others.
    TServerLister ServerLister;
    TDatabaseLister DatabaseLister;
    TServerLoginAsker LoginAsker;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label3 = nullptr;
    TZubDropDownComboBox *edtServer = nullptr;
    QLabel *Label4 = nullptr;
    TZubDropDownComboBox *edtDatabase = nullptr;
    QLabel *ElLabel1 = nullptr;
    QSpinBox *edtPort = nullptr;
    QCheckBox *cbxSupportTransaction = nullptr;
    QLabel *lblDatasPerTransactions = nullptr;
    QSpinBox *EditMaxTransaktion = nullptr;
    QLabel *lblUnlimited = nullptr;
    QPushButton *ButtonLoginInfos = nullptr;
    QTimer *tmrDropDown = nullptr;

    bool ServerListFilled = false;
    // The login used to list the databases.
    QString BrowseUser;
    QString BrowsePassword;
    TZubDbsDataBaseMySQLDAC *Driver = nullptr;

    // The handlers of the controls (called by them; public for callers that
    // drive the dialog without a user).
    void edtServerDropDown();
    void edtServerChange();
    void edtDatabaseDropDown();
    void cbxSupportTransactionClick();
    void ButtonLoginInfosClick();
    void tmrDropDownTimer();

private:
    void TakeDriverLogin();
};
