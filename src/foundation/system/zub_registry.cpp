#include "foundation/system/zub_registry.h"

#include "foundation/core/zub_exception.h"
#include "platform/zub_system_info.h"

#include <cerrno>
#include <iterator>

using namespace Qt::StringLiterals;

namespace
{

QString KeyAndValue(const QString &subKey, const QString &valueName)
{
    return subKey + u'\\' + valueName;
}

[[noreturn]] void RaiseRead(const QString &subKey, const QString &valueName)
{
    throw QKException(u"Unable to open key \"%1\" for read"_s.arg(KeyAndValue(subKey, valueName)));
}

[[noreturn]] void RaiseWrite(const QString &subKey, const QString &valueName)
{
    throw QKException(u"Unable to open key \"%1\" for write"_s.arg(KeyAndValue(subKey, valueName)));
}

int ReadValue(TRegRoot root, const QString &subKey, const QString &valueName, TRegValue *value)
{
    const int rc = TRegistryStore::ReadValue(root, subKey, valueName, value);
    if (rc != 0)
        SetLastSystemError(rc);
    return rc;
}

bool IsText(const TRegValue &value)
{
    return value.type == TRegType::String || value.type == TRegType::ExpandString;
}

// The number a value holds: a number value, or a text of a decimal number.
std::optional<qint32> NumberOf(const TRegValue &value)
{
    if (value.type == TRegType::Number)
        return static_cast<qint32>(value.number);
    if (IsText(value)) {
        bool ok = false;
        const qint32 number = value.text.trimmed().toInt(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

} // namespace

bool RegKeyExists(TRegRoot root, const QString &subKey)
{
    return TRegistryStore::KeyExists(root, subKey);
}

bool RegValueExists(TRegRoot root, const QString &subKey, const QString &valueName)
{
    TRegValue value;
    return ReadValue(root, subKey, valueName, &value) == 0;
}

QString RegReadString(TRegRoot root, const QString &subKey, const QString &valueName)
{
    TRegValue value;
    if (ReadValue(root, subKey, valueName, &value) != 0)
        RaiseRead(subKey, valueName);
    if (!IsText(value)) {
        SetLastSystemError(EINVAL);
        RaiseRead(subKey, valueName);
    }
    return value.text;
}

QString RegReadStringDef(
    TRegRoot root, const QString &subKey, const QString &valueName, const QString &defaultValue)
{
    TRegValue value;
    if (ReadValue(root, subKey, valueName, &value) != 0 || !IsText(value))
        return defaultValue;
    return value.text;
}

bool RegReadMultiString(
    TRegRoot root, const QString &subKey, const QString &valueName, QStringList &list)
{
    TRegValue value;
    if (ReadValue(root, subKey, valueName, &value) != 0 || value.type != TRegType::MultiString)
        return false;
    list = value.items;
    return true;
}

qint32 RegReadInteger(
    TRegRoot root, const QString &subKey, const QString &valueName, qint32 defaultValue)
{
    TRegValue value;
    if (ReadValue(root, subKey, valueName, &value) != 0)
        return defaultValue;
    return NumberOf(value).value_or(defaultValue);
}

qint32 RegReadIntegerDef(
    TRegRoot root, const QString &subKey, const QString &valueName, qint32 defaultValue)
{
    TRegValue value;
    if (ReadValue(root, subKey, valueName, &value) != 0)
        return defaultValue;
    return NumberOf(value).value_or(0);
}

void RegWriteString(
    TRegRoot root, const QString &subKey, const QString &valueName, const QString &text)
{
    TRegKey key;
    bool created = false;
    int rc = TRegistryStore::OpenKey(root, subKey, true, true, &key, &created);
    if (rc == 0 && created)
        rc = TRegistryStore::WriteValue(key, QString(), TRegValue::String(QString()));
    if (rc == 0)
        rc = TRegistryStore::WriteValue(key, valueName, TRegValue::String(text));
    if (rc != 0) {
        SetLastSystemError(rc);
        RaiseWrite(subKey, valueName);
    }
}

void RegWriteInteger(TRegRoot root, const QString &subKey, const QString &valueName, qint32 value)
{
    RegWriteString(root, subKey, valueName, QString::number(value));
}

int RegSetKeyDefault(TRegRoot root, const QString &subKey, const QString &text)
{
    const int rc = TRegistryStore::WriteValue(root, subKey, QString(), TRegValue::String(text));
    if (rc != 0)
        SetLastSystemError(rc);
    return rc;
}

std::optional<TRegKey> TQKInstRegistry::OpenKeyForRead(const QString &key) const
{
    return OpenByName(key, false, false);
}

bool TQKInstRegistry::OpenKey(const QString &key, bool canCreate)
{
    const bool create = canCreate && !key.isEmpty() && !KeyExists(key);
    const std::optional<TRegKey> opened = OpenByName(key, true, create);
    if (opened)
        ChangeKey(*opened);
    return opened.has_value();
}

void TQKInstRegistry::SetRootKeyIndex(int index)
{
    static const TRegRoot roots[] = { HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER,
        HKEY_DYN_DATA, HKEY_LOCAL_MACHINE, HKEY_USERS };
    if (index >= 0 && index < int(std::size(roots)))
        SetRootKey(roots[index]);
}

QString ReadRegString(
    int rootIndex, const QString &key, const QString &valueName, const QString &defaultValue)
{
    TQKInstRegistry registry;
    registry.SetRootKeyIndex(rootIndex);
    // Reading needs no more than the right to read.
    if (!registry.KeyExists(key) || !registry.OpenKeyReadOnly(key)
        || !registry.ValueExists(valueName))
        return defaultValue;
    QString text;
    if (registry.ReadString(valueName, &text) != 0)
        return defaultValue;
    return text;
}
