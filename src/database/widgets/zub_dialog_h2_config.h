#pragma once

// The settings dialog of the H2 driver: server or local ("serialized") mode,
// server, port and server path, the folders of the catalogue and of the
// local user database, the transaction row limit and the file password of
// the catalogue. All values live under the driver's key
// (DATABASE\H2Database).
//
// OK (FormCloseQuery):
// - in server mode the server path must be a plain database name; a path
//   with a forbidden character is refused with the characters named;
// - a changed password of an existing local catalogue re-encrypts its files
//   after a confirmation: the driver is switched off, the files rewritten,
//   the settings saved and the driver switched on again. When saving fails,
//   the files get their former password back, so that files and settings
//   always agree;
// - the settings are saved and the driver is switched off and on again, so
//   that they take effect.

#include "database/widgets/zub_configure_form.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TZubDbsDataBaseH2;

// A folder name with a button that picks the folder in a dialog.
class TH2DirectoryEdit : public QWidget
{
    Q_OBJECT

public:
    TH2DirectoryEdit(const QString &dialogTitle, QWidget *parent);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *Edit() const { return m_edit; }
    QPushButton *Button() const { return m_button; }

private:
    void Browse();

    QString m_dialogTitle;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_button = nullptr;
};

class TDialogH2Config : public TConfigureForm
{
    Q_OBJECT

public:
    explicit TDialogH2Config(TZubDbsDataBaseH2 *driver, QWidget *owner = nullptr);

    void SaveSettings() override;
    void LoadSettings() override;
    // In server mode the server path must be a plain database name.
    void CheckData(bool &ok, QStringList &messages) override;

    // The radio buttons' handlers.
    void cbxServerModeClick();
    void cbxLocalModeClick();
    // The check on OK: true when the dialog may close (the settings were
    // saved then).
    bool FormCloseQuery();

    // The characters a server path may not contain.
    static QString ForbiddenServerPathCharacters();
    // The forbidden characters of the path, each once, in the order a scan
    // from the last character to the first meets them, joined by blanks;
    // empty when there is none.
    static QString FindForbiddenCharacters(const QString &serverPath);

    // The questions and errors of the dialog; message boxes unless a test
    // sets others. Confirm answers whether to go on.
    std::function<bool(const QString &text)> Confirm;
    std::function<void(const QString &text)> ShowErrorText;

    QString LoadedPassword;
    TZubDbsDataBaseH2 *Driver = nullptr;

    QWidget *PanelServer = nullptr;
    QGroupBox *gbxServerMode = nullptr;
    QLabel *lb_Database = nullptr;
    QLabel *Lb_Port = nullptr;
    QLabel *lb_Standard = nullptr;
    QLineEdit *edtServer = nullptr;
    QLineEdit *edtServerPath = nullptr;
    QSpinBox *edtPort = nullptr;
    QRadioButton *cbxServerMode = nullptr;
    QWidget *PanelCoding = nullptr;
    QSpinBox *EditMaxTransaktion = nullptr;
    QWidget *PanelPassword = nullptr;
    QGroupBox *gbxPassword = nullptr;
    QLineEdit *edtPassword = nullptr;
    QWidget *PanelLocal = nullptr;
    QGroupBox *gbxLocalMode = nullptr;
    TH2DirectoryEdit *DirectoryEditData = nullptr;
    TH2DirectoryEdit *DirectoryEditLocal = nullptr;
    QRadioButton *cbxLocalMode = nullptr;

protected:
    // OK closes only when FormCloseQuery allows it.
    void accept() override;

private:
    QString Key(const QString &value) const;
    // The catalogue's folder holds its database file.
    bool CatalogueExists() const;
    void WriteConfiguration();
    void SetDriverConnected(bool open);
    bool DriverConnected() const;
    void ApplyMode();

    bool m_changingPassword = false;
};

// Makes the settings dialog of the H2 driver known to the database front's
// registry; the program calls it once at start-up.
void RegisterH2DriverDialog();
