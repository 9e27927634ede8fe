#pragma once

// A registry object over the key store: a root key, the key that is open now
// and its path. Key names that start with "\" are absolute (below the root);
// others are relative to the open key, or to the root when none is open.
// Failures are errno values (see zub_registry_store.h); a value of another
// type than asked for gives EINVAL.

#include "platform/zub_registry_store.h"

#include <QString>
#include <QStringList>

#include <optional>

class TRegistry
{
public:
    explicit TRegistry(TRegRoot root = HKEY_CURRENT_USER);
    virtual ~TRegistry();

    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    TRegRoot RootKey() const { return m_root; }
    // Choosing another root closes the open key.
    void SetRootKey(TRegRoot root);

    const std::optional<TRegKey> &CurrentKey() const { return m_currentKey; }
    // The open key's path below the root; empty when none is open.
    QString CurrentPath() const { return m_currentKey ? m_currentKey->path : QString(); }
    // The error of the last failed operation (errno value), 0 after success.
    int LastError() const { return m_lastError; }

    // Opens the key for reading and writing; with canCreate a missing key is
    // created. On success it becomes the open key.
    virtual bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();

    bool KeyExists(const QString &key) const;
    bool ValueExists(const QString &name) const;
    TRegType GetDataType(const QString &name) const;
    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;

    // Reads of the open key; 0 on success.
    int ReadValue(const QString &name, TRegValue *value) const;
    int ReadString(const QString &name, QString *text) const; // text or expandable text
    int ReadInteger(const QString &name, qint32 *number) const; // 32-bit number
    int ReadMultiString(const QString &name, QStringList *items) const;

    // Writes to the open key; 0 on success.
    int WriteValue(const QString &name, const TRegValue &value);
    int WriteString(const QString &name, const QString &text);
    int WriteInteger(const QString &name, qint32 number);
    int WriteMultiString(const QString &name, const QStringList &items);

    bool DeleteValue(const QString &name);
    bool DeleteKey(const QString &key);

protected:
    // Resolves a key name to a path below the root. False for a malformed name.
    bool ResolveKey(const QString &key, QString *path) const;
    // Opens the key of that name; nullopt on failure, whose error LastError
    // tells.
    std::optional<TRegKey> OpenByName(const QString &key, bool writable, bool create) const;
    // Makes the key the open key.
    void ChangeKey(const TRegKey &key) { m_currentKey = key; }
    bool Fail(int error) const;

private:
    TRegRoot m_root;
    std::optional<TRegKey> m_currentKey;
    mutable int m_lastError = 0;
};
