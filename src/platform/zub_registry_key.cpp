#include "platform/zub_registry_key.h"

#include <cerrno>

TRegistry::TRegistry(TRegRoot root)
    : m_root(root)
{
}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(TRegRoot root)
{
    if (root == m_root)
        return;
    CloseKey();
    m_root = root;
}

bool TRegistry::Fail(int error) const
{
    m_lastError = error;
    return error == 0;
}

bool TRegistry::ResolveKey(const QString &key, QString *path) const
{
    QString normalized;
    if (!TRegistryStore::NormalizeKeyPath(key, &normalized))
        return false;
    const bool relative = !key.startsWith(u'\\') && m_currentKey.has_value();
    if (relative && !m_currentKey->path.isEmpty())
        *path = normalized.isEmpty() ? m_currentKey->path : m_currentKey->path + u'\\' + normalized;
    else
        *path = normalized;
    return true;
}

std::optional<TRegKey> TRegistry::OpenByName(const QString &key, bool writable, bool create) const
{
    QString path;
    if (!ResolveKey(key, &path)) {
        Fail(EINVAL);
        return std::nullopt;
    }
    TRegKey opened;
    if (!Fail(TRegistryStore::OpenKey(m_root, path, writable, create, &opened)))
        return std::nullopt;
    return opened;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    const std::optional<TRegKey> opened = OpenByName(key, true, canCreate);
    if (opened)
        ChangeKey(*opened);
    return opened.has_value();
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    const std::optional<TRegKey> opened = OpenByName(key, false, false);
    if (opened)
        ChangeKey(*opened);
    return opened.has_value();
}

void TRegistry::CloseKey()
{
    m_currentKey.reset();
}

bool TRegistry::KeyExists(const QString &key) const
{
    QString path;
    return ResolveKey(key, &path) && TRegistryStore::KeyExists(m_root, path);
}

int TRegistry::ReadValue(const QString &name, TRegValue *value) const
{
    if (!m_currentKey) {
        Fail(ENOENT);
        return ENOENT;
    }
    const int rc = TRegistryStore::ReadValue(*m_currentKey, name, value);
    Fail(rc);
    return rc;
}

bool TRegistry::ValueExists(const QString &name) const
{
    TRegValue value;
    return ReadValue(name, &value) == 0;
}

TRegType TRegistry::GetDataType(const QString &name) const
{
    TRegValue value;
    return ReadValue(name, &value) == 0 ? value.type : TRegType::None;
}

QStringList TRegistry::GetKeyNames() const
{
    return m_currentKey ? TRegistryStore::SubKeyNames(*m_currentKey) : QStringList();
}

QStringList TRegistry::GetValueNames() const
{
    return m_currentKey ? TRegistryStore::ValueNames(*m_currentKey) : QStringList();
}

int TRegistry::ReadString(const QString &name, QString *text) const
{
    TRegValue value;
    if (const int rc = ReadValue(name, &value))
        return rc;
    if (value.type != TRegType::String && value.type != TRegType::ExpandString) {
        Fail(EINVAL);
        return EINVAL;
    }
    *text = value.text;
    return 0;
}

int TRegistry::ReadInteger(const QString &name, qint32 *number) const
{
    TRegValue value;
    if (const int rc = ReadValue(name, &value))
        return rc;
    if (value.type != TRegType::Number) {
        Fail(EINVAL);
        return EINVAL;
    }
    *number = static_cast<qint32>(value.number);
    return 0;
}

int TRegistry::ReadMultiString(const QString &name, QStringList *items) const
{
    TRegValue value;
    if (const int rc = ReadValue(name, &value))
        return rc;
    if (value.type != TRegType::MultiString) {
        Fail(EINVAL);
        return EINVAL;
    }
    *items = value.items;
    return 0;
}

int TRegistry::WriteValue(const QString &name, const TRegValue &value)
{
    const int rc = m_currentKey ? TRegistryStore::WriteValue(*m_currentKey, name, value) : ENOENT;
    Fail(rc);
    return rc;
}

int TRegistry::WriteString(const QString &name, const QString &text)
{
    return WriteValue(name, TRegValue::String(text));
}

int TRegistry::WriteInteger(const QString &name, qint32 number)
{
    return WriteValue(name, TRegValue::Number(static_cast<quint32>(number)));
}

int TRegistry::WriteMultiString(const QString &name, const QStringList &items)
{
    return WriteValue(name, TRegValue::MultiString(items));
}

bool TRegistry::DeleteValue(const QString &name)
{
    return Fail(m_currentKey ? TRegistryStore::DeleteValue(*m_currentKey, name) : ENOENT);
}

bool TRegistry::DeleteKey(const QString &key)
{
    QString path;
    if (!ResolveKey(key, &path))
        return Fail(EINVAL);
    TRegKey rootKey;
    if (!Fail(TRegistryStore::OpenKey(m_root, QString(), true, false, &rootKey)))
        return false;
    return Fail(TRegistryStore::DeleteKey(rootKey, path));
}
