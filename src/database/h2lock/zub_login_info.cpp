#include "database/h2lock/zub_login_info.h"

#include "database/h2lock/h2lock_logging.h"

#include "config/zub_config_batch.h"
#include "config/zub_config_crypt.h"
#include "config/zub_config_nat_intf.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_registry.h"

using namespace Qt::StringLiterals;

namespace
{

const QString kLoginKey = u"SOFTWARE\\Vandrel\\Brovan"_s;
const QString kLastLoginName = u"LastLoginName"_s;

class TEncryptedSecretStore : public IZubSecretStore
{
public:
    QString ReadSecret(IZubConfigNat &config, const QString &key) override
    {
        try {
            return ReadEncryptedValue(config, key, QString());
        } catch (const std::exception &e) {
            // The message names the failure, never the value.
            qCWarning(lcDatabaseH2Lock).noquote()
                << "the stored password of" << key << "cannot be read:" << GetExceptionMessage(e);
            return {};
        }
    }
    void WriteSecret(IZubConfigNat &config, const QString &key, const QString &secret) override
    {
        if (secret.isEmpty()) {
            config.DeleteKey(key);
            return;
        }
        WriteEncryptedValue(config, key, secret, ConfigCipher::Automatic);
    }
};

TEncryptedSecretStore g_defaultSecretStore;
IZubSecretStore *g_secretStore = nullptr;

} // namespace

void SetSecretStore(IZubSecretStore *store)
{
    g_secretStore = store;
}

IZubSecretStore *GetSecretStore()
{
    return g_secretStore != nullptr ? g_secretStore : &g_defaultSecretStore;
}

QString LoginInfoKey(const QString &kind, const QString &value)
{
    return u"DATABASE\\"_s + kind + u"\\LoginInfo\\"_s + value;
}

QString ReadLastLoginName()
{
    try {
        return RegReadStringDef(HKEY_CURRENT_USER, kLoginKey, kLastLoginName, QString());
    } catch (const std::exception &e) {
        qCDebug(lcDatabaseH2Lock).noquote() << "cannot read the last login name:" << e.what();
        return {};
    }
}

void WriteLastLoginName(const QString &name)
{
    try {
        RegWriteString(HKEY_CURRENT_USER, kLoginKey, kLastLoginName, name);
    } catch (const std::exception &e) {
        qCDebug(lcDatabaseH2Lock).noquote() << "cannot keep the last login name:" << e.what();
    }
}

bool ReadStoredLogin(IZubConfigNat *config, const QString &kind, QString &user,
    bool &useWindowsAuthentication, QString &password)
{
    if (config == nullptr || !config->ReadBool(LoginInfoKey(kind, u"Auto"_s), false))
        return false;
    user = config->ReadString(LoginInfoKey(kind, u"User"_s), QString());
    password = GetSecretStore()->ReadSecret(*config, LoginInfoKey(kind, u"Password"_s));
    useWindowsAuthentication = config->ReadBool(LoginInfoKey(kind, u"UseNTSecurity"_s), false);
    return true;
}

void WriteStoredLogin(IZubConfigNat *config, const QString &kind, bool autoLogin,
    const QString &user, const QString &password, bool useWindowsAuthentication)
{
    if (config == nullptr)
        return;
    zubconfig::InUpdate(*config, [&] {
        config->WriteBool(LoginInfoKey(kind, u"Auto"_s), autoLogin);
        if (autoLogin) {
            config->WriteString(LoginInfoKey(kind, u"User"_s), user);
            GetSecretStore()->WriteSecret(*config, LoginInfoKey(kind, u"Password"_s), password);
            config->WriteBool(LoginInfoKey(kind, u"UseNTSecurity"_s), useWindowsAuthentication);
        } else {
            config->DeleteKey(LoginInfoKey(kind, u"User"_s));
            config->DeleteKey(LoginInfoKey(kind, u"Password"_s));
            config->DeleteKey(LoginInfoKey(kind, u"UseNTSecurity"_s));
        }
    });
}
