#pragma once

// The personal directory: where the program keeps the user's own files (user
// configuration, crash log). A folder may be recorded in the key store
// ("PersonalDir" under SOFTWARE\Vandrel\Viewer\QKPersonalDir, in the user's
// scope, or the machine's in service mode), and the "-USERCFG:" switch, which
// names the user configuration file, makes that file's folder win over both.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

enum class TKeyStoreScope {
    CurrentUser,
    LocalMachine,
};

// Typed key store access as far as the personal directory needs it: string
// values by key path ("SOFTWARE\Vandrel\...") and value name, per scope.
class IStringKeyStore
{
public:
    virtual ~IStringKeyStore() = default;
    // The value, or nullopt when it is not there. Throws QKException when the
    // store cannot be read.
    virtual std::optional<QString> ReadString(
        TKeyStoreScope scope, const QString &keyPath, const QString &valueName) const = 0;
    // Throws QKException when the value cannot be written.
    virtual void WriteString(TKeyStoreScope scope, const QString &keyPath, const QString &valueName,
        const QString &value)
        = 0;
};

// The store used until another is set: the program's key store (the
// registry stand-in), the user's scope or the machine's.
class TRegistryKeyStore : public IStringKeyStore
{
public:
    std::optional<QString> ReadString(
        TKeyStoreScope scope, const QString &keyPath, const QString &valueName) const override;
    void WriteString(TKeyStoreScope scope, const QString &keyPath, const QString &valueName,
        const QString &value) override;
};

// The store the personal directory is read from; set it at start-up, before
// other threads run.
void SetPersonalDirKeyStore(std::unique_ptr<IStringKeyStore> store);
IStringKeyStore &PersonalDirKeyStore();

inline constexpr char16_t kPersonalDirKeyPath[] = u"SOFTWARE\\Vandrel\\Viewer\\QKPersonalDir";
inline constexpr char16_t kPersonalDirValueName[] = u"PersonalDir";

// The machine's scope in service mode, else the user's.
TKeyStoreScope GetPersonalDirRootKey();

// The user configuration file named on the command line: the rest of the last
// parameter that begins with "-USERCFG:" (exact case); empty without one.
QString UserConfigSwitchValue(const QStringList &arguments);

// The override from "-USERCFG:"; set by the start-up before the first
// GetPersonalDir.
void SetPersonalDirOverride(const QString &userConfigFile);
QString PersonalDirOverride();

// The personal directory: the default directory (normally the documents
// folder), or with useRegistry the recorded folder when there is one, and
// the folder of the override file when the override is set. Read errors of the
// store are ignored.
QString GetPersonalDir(const QString &defaultDir, bool useRegistry);
// The same from the given pieces instead of the process's state.
QString PersonalDirFrom(const QString &defaultDir, bool useRegistry, const IStringKeyStore &store,
    TKeyStoreScope scope, const QString &overrideFile);
