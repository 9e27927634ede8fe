#pragma once

// The settings dialog of the SQL Server driver: server and database (both
// offered from lists: the servers the network announces, the databases of
// the chosen server), the encoding, the transaction row limit, the stored
// login and the advanced options.

#include "database/widgets/zub_configure_form.h"
#include "database/widgets/zub_drop_down_combo.h"

#include <QComboBox>
#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QPushButton;
class TZubDbsDatabaseADOMSSQL;

class TDialogADOMSSQLConfig : public TConfigureForm
{
    Q_OBJECT

public:
    using TServerLister = std::function<QStringList()>;
    // server, library, user, native client, password; raises on failure.
    using TDatabaseLister = std::function<QStringList(
        const QString &, const QString &, const QString &, bool, const QString &)>;

    explicit TDialogADOMSSQLConfig(TZubDbsDatabaseADOMSSQL *driver, QWidget *owner = nullptr);

    QString GetSettingText(int setting) const override;
    void SetSettingText(int setting, const QString &text) override;
    void SaveSettings() override;
    void LoadSettings() override;

    // The sources of the two lists; the network and the server unless a test
    // sets others.
    TServerLister ServerLister;
    TDatabaseLister DatabaseLister;

    QSpinBox *EditMaxTransaktion = nullptr;
    TZubDropDownComboBox *cbxDataSource = nullptr;
    TZubDropDownComboBox *cbxInitialCatalog = nullptr;
    QGroupBox *rgrQKPersistStringType = nullptr;
    QRadioButton *EncodingButtons[3] = {};
    QPushButton *ButtonLoginInfos = nullptr;
    QGroupBox *gbxDBLib = nullptr;
    QComboBox *cbxNetworkLibrary = nullptr;
    QCheckBox *cbxUseNTSecurity = nullptr;
    QCheckBox *cbxUseSnapShot = nullptr;
    QCheckBox *cbxUseNativeClient = nullptr;
    QCheckBox *cbxUseNVarcharMax = nullptr;

    const QString &BrowseUser() const { return m_user; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ServerChanged();
    void DropDownServers();
    void DropDownDatabases();
    void ShowLoginInfos();
    int SelectedEncoding() const;

    TZubDbsDatabaseADOMSSQL *m_driver;
    QString m_user;
    QString m_password;
    bool m_filling = false;
};
