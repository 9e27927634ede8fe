/*
 * Finds the personal directory from three sources: the caller's default, a stored string value and
 * the folder of an override file. GetPersonalDir collects the current store, scope and override
 * and passes them to PersonalDirFrom, which makes the choice from its arguments alone. Store and
 * override are shared by the whole process under one mutex, and a store made of two INI files is
 * created when none has been set.
 */
#include "foundation/zub_personal_dir.h"

#include "foundation/foundation_logging.h"
#include "foundation/zub_exception.h"
#include "foundation/zub_service_mode.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_mutex;
std::unique_ptr<IStringKeyStore> g_store;
QString g_override;

QString SettingsKey(const QString &keyPath, const QString &valueName)
{
    QString key = keyPath;
    key.replace(u'\\', u'/');
    while (key.endsWith(u'/'))
        key.chop(1);
    return key + u'/' + valueName;
}

} // namespace

TPlainFileKeyStore::TPlainFileKeyStore(const QString &userFile, const QString &machineFile)
    : m_userFile(userFile)
    , m_machineFile(machineFile)
{
    if (m_userFile.isEmpty())
        m_userFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + u"/Vandrel/keys-user.ini"_s;
    if (m_machineFile.isEmpty()) {
        // The writable user folder comes first in this list and the lowest priority last, so the
        // last entry is a system folder only when there is more than one.
        const QStringList system
            = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        m_machineFile
            = (system.size() > 1 ? system.last() : u"/etc/xdg"_s) + u"/Vandrel/keys-machine.ini"_s;
    }
}

QString TPlainFileKeyStore::FileOf(TKeyStoreScope scope) const
{
    return scope == TKeyStoreScope::LocalMachine ? m_machineFile : m_userFile;
}

std::optional<QString> TPlainFileKeyStore::ReadString(
    TKeyStoreScope scope, const QString &keyPath, const QString &valueName) const
{
    const QSettings settings(FileOf(scope), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw QKException(u"Cannot read the key file %1"_s.arg(FileOf(scope)));
    const QVariant value = settings.value(SettingsKey(keyPath, valueName));
    // A file that does not exist is no error to QSettings, so it ends here as nullopt and not as
    // an exception.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void TPlainFileKeyStore::WriteString(
    TKeyStoreScope scope, const QString &keyPath, const QString &valueName, const QString &value)
{
    QSettings settings(FileOf(scope), QSettings::IniFormat);
    settings.setValue(SettingsKey(keyPath, valueName), value);
    // Writes at once; without it the status would be read before the file was touched and a failed
    // write would go unreported.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw QKException(u"Cannot write the key file %1"_s.arg(FileOf(scope)));
}

void SetPersonalDirKeyStore(std::unique_ptr<IStringKeyStore> store)
{
    QMutexLocker locker(&g_mutex);
    g_store = std::move(store);
}

IStringKeyStore &PersonalDirKeyStore()
{
    // The accessors lock for themselves and QMutex is not recursive, so do not call them with
    // g_mutex held. The returned reference lasts until the store is replaced.
    QMutexLocker locker(&g_mutex);
    if (!g_store)
        g_store = std::make_unique<TPlainFileKeyStore>();
    return *g_store;
}

TKeyStoreScope GetPersonalDirRootKey()
{
    return IsServiceMode() ? TKeyStoreScope::LocalMachine : TKeyStoreScope::CurrentUser;
}

QString UserConfigSwitchValue(const QStringList &arguments)
{
    const QString prefix = u"-USERCFG:"_s;
    QString value;
    // Argument 0 is the program. Of repeated switches the last one wins, even with an empty value.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(prefix, Qt::CaseSensitive))
            value = arguments.at(i).mid(prefix.size());
    }
    return value;
}

void SetPersonalDirOverride(const QString &userConfigFile)
{
    QMutexLocker locker(&g_mutex);
    g_override = userConfigFile;
}

QString PersonalDirOverride()
{
    QMutexLocker locker(&g_mutex);
    return g_override;
}

QString GetPersonalDir(const QString &defaultDir, bool useRegistry)
{
    return PersonalDirFrom(defaultDir, useRegistry, PersonalDirKeyStore(), GetPersonalDirRootKey(),
        PersonalDirOverride());
}

QString PersonalDirFrom(const QString &defaultDir, bool useRegistry, const IStringKeyStore &store,
    TKeyStoreScope scope, const QString &overrideFile)
{
    QString result = defaultDir;
    if (useRegistry) {
        try {
            // A throw skips the assignment and keeps the default; a missing value gives an empty
            // string, which the last check turns into the default.
            result = store
                         .ReadString(scope, QString::fromUtf16(kPersonalDirKeyPath),
                             QString::fromUtf16(kPersonalDirValueName))
                         .value_or(QString());
        } catch (const std::exception &e) {
            qCWarning(lcFoundation)
                << "personal directory not read from the key store:" << GetExceptionMessage(e);
        }
    }
    // The override outranks the store: /cfg/u.ini gives /cfg, while a bare u.ini gives an empty
    // folder and so the default.
    if (!overrideFile.isEmpty()) {
        // The folder of the named file: everything up to its last separator,
        // without trailing separators (the root folder stays "/").
        result = overrideFile.left(overrideFile.lastIndexOf(u'/') + 1);
        while (result.size() > 1 && result.endsWith(u'/'))
            result.chop(1);
    }
    if (result.isEmpty())
        result = defaultDir;
    return result;
}
