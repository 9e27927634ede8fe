#pragma once

// The program's registry routines over the key store of the platform layer.
// A sub-key path may start with one "\", which is skipped.

#include "platform/zub_registry_key.h"
#include "platform/zub_registry_store.h"

#include <QString>
#include <QStringList>

#include <optional>

bool RegKeyExists(TRegRoot root, const QString &subKey);
bool RegValueExists(TRegRoot root, const QString &subKey, const QString &valueName);

// The text of a text value. Raises QKException "Unable to open key "<sub
// key>\<value>" for read" when the key or the value is missing or the value is
// of another type.
QString RegReadString(TRegRoot root, const QString &subKey, const QString &valueName);
// The text of a text value, else the default; never raises.
QString RegReadStringDef(
    TRegRoot root, const QString &subKey, const QString &valueName, const QString &defaultValue);
// The items of a list value; false (list unchanged) when the key, the value or
// its type does not fit.
bool RegReadMultiString(
    TRegRoot root, const QString &subKey, const QString &valueName, QStringList &list);
// A number value (a text value holding a decimal number counts too, so that
// what RegWriteInteger wrote reads back); the default when the key or value is
// missing or holds something else.
qint32 RegReadInteger(
    TRegRoot root, const QString &subKey, const QString &valueName, qint32 defaultValue);
// When the value exists: its number as above, or 0 when it holds something
// else; the default when it does not exist.
qint32 RegReadIntegerDef(
    TRegRoot root, const QString &subKey, const QString &valueName, qint32 defaultValue);

// Writes a text value, creating the key (with an empty default value) when
// needed. Raises QKException "Unable to open key "<sub key>\<value>" for write".
void RegWriteString(
    TRegRoot root, const QString &subKey, const QString &valueName, const QString &text);
// Writes the decimal text of the number with RegWriteString.
void RegWriteInteger(TRegRoot root, const QString &subKey, const QString &valueName, qint32 value);
// Sets the key's default (unnamed) value, creating the key; 0 or the error code.
int RegSetKeyDefault(TRegRoot root, const QString &subKey, const QString &text);

// The installation's registry object: opens keys with the least rights it needs.
class TQKInstRegistry : public TRegistry
{
public:
    using TRegistry::TRegistry;

    // Opens the key for reading only, without making it the open key.
    std::optional<TRegKey> OpenKeyForRead(const QString &key) const;
    // Without canCreate, for an empty name or for a key that exists: opens it
    // for reading and changing values; otherwise creates it.
    bool OpenKey(const QString &key, bool canCreate) override;
    // 0 classes root, 1 current config, 2 current user, 3 dynamic data,
    // 4 local machine, 5 users; any other index leaves the root unchanged.
    void SetRootKeyIndex(int index);
};

// A text value, or the default when the key or value does not exist or cannot
// be read. The root is chosen by index as TQKInstRegistry::SetRootKeyIndex does.
QString ReadRegString(
    int rootIndex, const QString &key, const QString &valueName, const QString &defaultValue);
