#pragma once

// The settings dialog of the Oracle driver: the alias of tnsnames.ora, the
// owner of the tables, the transaction row limit, delete and insert in
// place of updates, CLOB columns, the statements run after each log-on and
// the stored login. It says so when no Oracle client is installed.

#include "database/widgets/zub_configure_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TZubDbsDatabaseSQLOracleNative;

class TDialogOracleConfigNative : public TConfigureForm
{
    Q_OBJECT

public:
    explicit TDialogOracleConfigNative(
        TZubDbsDatabaseSQLOracleNative *driver, QWidget *owner = nullptr);

    QString GetSettingText(int setting) const override;
    void SetSettingText(int setting, const QString &text) override;
    void SaveSettings() override;
    void LoadSettings() override;

    QSpinBox *EditMaxTransaktion = nullptr;
    QComboBox *EditAlias = nullptr;
    QLineEdit *EditTableSpace = nullptr;
    QCheckBox *CheckBoxDeleteInsert = nullptr;
    QPushButton *ButtonLoginInfos = nullptr;
    QCheckBox *CheckBoxUseClobs = nullptr;
    QPlainTextEdit *EditSessionInit = nullptr;
    // Shown while no Oracle client is installed.
    QLabel *ClientMissingLabel = nullptr;

private:
    void ShowLoginInfos();

    TZubDbsDatabaseSQLOracleNative *m_driver;
};
