#pragma once

// The key store that takes the place of the Windows registry.
//
// Keys are paths of names joined by "\" below one of the predefined roots;
// key and value names are compared without regard to case and keep the
// spelling they were created with. Each key holds named values of a type:
// text, expandable text, 32-bit number or a list of texts. The empty name is
// the key's default value.
//
// The current user's root lives in a file in the user's config folder (the user
// scope); every other root lives in a file in the system's config folder (the
// system scope, written by the daemon or an installer). Both folders can be set,
// so tests work in temporary folders. A write takes an advisory lock on a lock
// file beside the store, reads the file afresh, changes it and replaces it
// atomically (temporary file, then rename): two processes never lose each
// other's values, and readers never see half a file.
//
// Failures are reported as errno values (0 on success): ENOENT for a key or
// value that does not exist, EINVAL for a malformed key path, EACCES when a key
// opened for reading is written, and what the file system says otherwise.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class TRegRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig,
    DynData,
};

inline constexpr TRegRoot HKEY_CLASSES_ROOT = TRegRoot::ClassesRoot;
inline constexpr TRegRoot HKEY_CURRENT_USER = TRegRoot::CurrentUser;
inline constexpr TRegRoot HKEY_LOCAL_MACHINE = TRegRoot::LocalMachine;
inline constexpr TRegRoot HKEY_USERS = TRegRoot::Users;
inline constexpr TRegRoot HKEY_CURRENT_CONFIG = TRegRoot::CurrentConfig;
inline constexpr TRegRoot HKEY_DYN_DATA = TRegRoot::DynData;

// Value types, numbered like the registry's own type codes.
enum class TRegType {
    None = 0,
    String = 1,
    ExpandString = 2,
    Number = 4,
    MultiString = 7,
};

struct TRegValue {
    TRegType type = TRegType::None;
    QString text {}; // String, ExpandString
    quint32 number = 0; // Number
    QStringList items {}; // MultiString

    static TRegValue String(const QString &text);
    static TRegValue ExpandString(const QString &text);
    static TRegValue Number(quint32 number);
    static TRegValue MultiString(const QStringList &items);

    bool operator==(const TRegValue &other) const = default;
};

// An open key: the stand-in for a key handle.
struct TRegKey {
    TRegRoot root = TRegRoot::CurrentUser;
    QString path; // normalised, without leading or trailing "\"
    bool writable = false; // opened with the right to change it
};

class TRegistryStore
{
public:
    enum class Scope { User, System };

    static Scope ScopeOf(TRegRoot root);
    static QString RootName(TRegRoot root);

    // The folder that holds a scope's store; an empty folder restores the
    // default (user: <config>/Vandrel, system: <first system config dir>/Vandrel).
    static void SetFolder(Scope scope, const QString &folder);
    static QString Folder(Scope scope);
    static QString StoreFile(Scope scope);

    // How long a write waits for the lock held by another writer.
    static void SetLockTimeout(int milliseconds);

    // Normalises a sub-key path: one leading "\" is skipped, trailing "\" are
    // dropped; false for empty names between separators.
    static bool NormalizeKeyPath(const QString &subKey, QString *normalized);

    // Opening. With writable the scope must be writable for this process
    // (EACCES or the file system's error otherwise); with create, a missing key
    // and its missing parents are created.
    static int OpenKey(TRegRoot root, const QString &subKey, bool writable, bool create,
        TRegKey *key, bool *created = nullptr);
    static bool KeyExists(TRegRoot root, const QString &subKey);

    static int ReadValue(const TRegKey &key, const QString &name, TRegValue *value);
    static int WriteValue(const TRegKey &key, const QString &name, const TRegValue &value);
    static int DeleteValue(const TRegKey &key, const QString &name);
    // Deletes the key below the given key with all its sub keys.
    static int DeleteKey(const TRegKey &key, const QString &subKey);
    static QStringList SubKeyNames(const TRegKey &key);
    static QStringList ValueNames(const TRegKey &key);

    // Convenience: open for reading and read one value.
    static int ReadValue(
        TRegRoot root, const QString &subKey, const QString &name, TRegValue *value);
    // Convenience: open writable, creating the key, and write one value.
    static int WriteValue(
        TRegRoot root, const QString &subKey, const QString &name, const TRegValue &value);

    // Drops the in-memory copies so the next read goes to the files.
    static void ForgetCache();
};
