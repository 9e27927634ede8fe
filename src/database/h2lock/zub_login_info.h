#pragma once

// Stored login information of the database drivers.
//
// The last user name entered in a login dialog is kept per system user in the
// registry ("SOFTWARE\Vandrel\Brovan", "LastLoginName"). A database kind may
// keep a login in the project configuration under
// "DATABASE\<kind>\LoginInfo" (Auto, User, Password, UseNTSecurity), so that
// the program logs in at start-up without asking. The password goes only
// through the secret store; it is never logged, shown or stored in clear.

#include <QString>

class IZubConfigNat;

// Where stored passwords are kept. The default keeps a password as an
// encrypted configuration value (config/zub_config_crypt.h), with the cipher
// the catalogue's database version calls for; a value that cannot be
// deciphered reads as empty.
class IZubSecretStore
{
public:
    virtual ~IZubSecretStore() = default;
    virtual QString ReadSecret(IZubConfigNat &config, const QString &key) = 0;
    // An empty secret removes the stored one.
    virtual void WriteSecret(IZubConfigNat &config, const QString &key, const QString &secret) = 0;
};

// Installs the store (not owned); null puts the default back.
void SetSecretStore(IZubSecretStore *store);
// The current store; never null.
IZubSecretStore *GetSecretStore();

// The configuration keys of a kind's stored login.
QString LoginInfoKey(const QString &kind, const QString &value);

// The last login name of this system user; empty when it cannot be read.
QString ReadLastLoginName();
// Keeps the name; failures are ignored.
void WriteLastLoginName(const QString &name);

// Reads the stored login of the kind. False (user, password and flag
// untouched) unless "Auto" is set; else user, password and flag are set from
// the stored values and the answer is true.
bool ReadStoredLogin(IZubConfigNat *config, const QString &kind, QString &user,
    bool &useWindowsAuthentication, QString &password);

// Stores the login in one configuration batch: "Auto" always; with autoLogin
// the user, the password (through the secret store) and the flag, else those
// three keys are deleted. Without a configuration nothing is written.
void WriteStoredLogin(IZubConfigNat *config, const QString &kind, bool autoLogin,
    const QString &user, const QString &password, bool useWindowsAuthentication);
