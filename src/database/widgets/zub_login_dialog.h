#pragma once

// The database login dialog that the drivers show when a connect must ask
// for a user and a password, and the dialog that edits a database kind's
// stored login information.

#include "ui/widgets/zub_qkform.h"

#include <QString>

class IZubConfigNat;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TQKButtonPanel;

class TZubLoginDialog : public TQKForm
{
    Q_OBJECT

public:
    explicit TZubLoginDialog(QWidget *owner = nullptr);

    QLabel *KindCaption = nullptr;
    QLabel *AliasLabel = nullptr;
    QLabel *AliasValue = nullptr;
    QWidget *DatabasePanel = nullptr;
    QLabel *DatabaseValue = nullptr;
    QLineEdit *UserEdit = nullptr;
    QLineEdit *PasswordEdit = nullptr;
    TQKButtonPanel *Buttons = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// The dialog for a database addressed by one name (an alias or a server).
// True on OK, with user and password taken from the boxes; on cancel both
// stay as they were. An empty user starts as the last login name.
bool ShowServerLoginDialog(
    const QString &kindCaption, const QString &alias, QString &user, QString &password);
// The dialog for a server and a database on it.
bool ShowDatabaseLoginDialog(const QString &kindCaption, const QString &server,
    const QString &database, QString &user, QString &password);

class TDialogLoginInfos : public TQKForm
{
    Q_OBJECT

public:
    TDialogLoginInfos(
        IZubConfigNat *config, const QString &kind, bool showWindowsAuthentication, QWidget *owner);

    QGroupBox *AutoLoginBox = nullptr;
    QLineEdit *UserEdit = nullptr;
    QLineEdit *PasswordEdit = nullptr;
    QCheckBox *WindowsAuthenticationBox = nullptr;
    TQKButtonPanel *Buttons = nullptr;

private:
    void UpdateEnabling();
    void Accept();

    IZubConfigNat *m_config;
    QString m_kind;
};

// Shows the stored login information of the kind modally; the Windows
// authentication box only when asked for.
void ShowLoginInfoDialog(
    const QString &kind, bool showWindowsAuthentication, IZubConfigNat *config);
