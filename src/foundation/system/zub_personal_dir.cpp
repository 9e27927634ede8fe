/*
 * Settles the folder for the user's own files from sources in rising priority: the caller's
 * default, a folder recorded in the key store, and the folder of an override file. GetPersonalDir
 * collects the process-wide store, scope and override and passes them to PersonalDirFrom, which
 * makes the decision without touching that state. One mutex guards both the store pointer and the
 * override text, and a lookup sees only what was set before it.
 */
#include "foundation/system/zub_personal_dir.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_service_mode.h"
#include "platform/zub_registry_store.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_personalDirMutex;
std::unique_ptr<IStringKeyStore> g_personalDirStore;
QString g_personalDirOverride;

TRegRoot RootOf(TKeyStoreScope scope)
{
    return scope == TKeyStoreScope::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::optional<QString> TRegistryKeyStore::ReadString(
    TKeyStoreScope scope, const QString &keyPath, const QString &valueName) const
{
    TRegValue value;
    const int error = TRegistryStore::ReadValue(RootOf(scope), keyPath, valueName, &value);
    if (error == ENOENT)
        return std::nullopt;
    if (error != 0)
        throw QKException(
            u"Unable to read key \"%1\\%2\": %3"_s.arg(keyPath, valueName, ErrorText(error)));
    // A value of another type counts as absent, just like ENOENT above, so the caller falls back
    // instead of failing.
    if (value.type != TRegType::String && value.type != TRegType::ExpandString)
        return std::nullopt;
    return value.text;
}

void TRegistryKeyStore::WriteString(
    TKeyStoreScope scope, const QString &keyPath, const QString &valueName, const QString &value)
{
    const int error
        = TRegistryStore::WriteValue(RootOf(scope), keyPath, valueName, TRegValue::String(value));
    if (error != 0)
        throw QKException(
            u"Unable to write key \"%1\\%2\": %3"_s.arg(keyPath, valueName, ErrorText(error)));
}

void SetPersonalDirKeyStore(std::unique_ptr<IStringKeyStore> store)
{
    QMutexLocker locker(&g_personalDirMutex);
    g_personalDirStore = std::move(store);
}

IStringKeyStore &PersonalDirKeyStore()
{
    QMutexLocker locker(&g_personalDirMutex);
    if (!g_personalDirStore)
        g_personalDirStore = std::make_unique<TRegistryKeyStore>();
    // The reference outlives the lock, and a later SetPersonalDirKeyStore destroys the object
    // behind it; hence the store may only be exchanged while nobody uses it.
    return *g_personalDirStore;
}

TKeyStoreScope GetPersonalDirRootKey()
{
    return IsServiceMode() ? TKeyStoreScope::LocalMachine : TKeyStoreScope::CurrentUser;
}

QString UserConfigSwitchValue(const QStringList &arguments)
{
    const QString prefix = u"-USERCFG:"_s;
    QString value;
    // Starts at 1 because element 0 is the program itself. Later matches overwrite earlier ones,
    // so a closing bare "-USERCFG:" resets the value to empty.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(prefix, Qt::CaseSensitive))
            value = arguments.at(i).mid(prefix.size());
    }
    return value;
}

void SetPersonalDirOverride(const QString &userConfigFile)
{
    QMutexLocker locker(&g_personalDirMutex);
    g_personalDirOverride = userConfigFile;
}

QString PersonalDirOverride()
{
    QMutexLocker locker(&g_personalDirMutex);
    return g_personalDirOverride;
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
            // An absent value becomes empty and is turned into the default at the end. When
            // ReadString throws, the assignment never happens and result still holds defaultDir.
            result = store
                         .ReadString(scope, QString::fromUtf16(kPersonalDirKeyPath),
                             QString::fromUtf16(kPersonalDirValueName))
                         .value_or(QString());
        } catch (const std::exception &e) {
            qCWarning(lcFoundation)
                << "personal directory not read from the key store:" << GetExceptionMessage(e);
        }
    }
    if (!overrideFile.isEmpty()) {
        // The folder of the named file: everything up to its last separator,
        // without trailing separators (the root folder stays "/").
        result = overrideFile.left(overrideFile.lastIndexOf(u'/') + 1);
        // For "/home/a//u.cfg" the cut leaves "/home/a//", and this loop shortens it to "/home/a".
        while (result.size() > 1 && result.endsWith(u'/'))
            result.chop(1);
    }
    // Also reached with an override lacking a separator: for "u.cfg" lastIndexOf gives -1, left(0)
    // is empty, and the default is used even if a recorded folder had been read.
    if (result.isEmpty())
        result = defaultDir;
    return result;
}
