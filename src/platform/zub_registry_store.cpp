#include "platform/zub_registry_store.h"

#include "platform/platform_logging.h"
#include "platform/zub_atomic_file.h"
#include "platform/zub_errno.h"
#include "platform/zub_file_lock.h"
#include "platform/zub_file_stamp.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

const QLatin1String kStoreName("registry.json");
const QLatin1String kLockName("registry.lock");
const QLatin1String kFormat("zub-registry");
const QChar kSep = u'\\';

struct NamedValue {
    QString name;
    TRegValue value;
};

struct KeyData {
    QString path; // spelling as created
    QMap<QString, NamedValue> values; // by folded name
};

using RootData = QMap<QString, KeyData>; // by folded path

struct ScopeData {
    QMap<TRegRoot, RootData> roots;
};

struct ScopeState {
    QString folder; // empty: default
    bool loaded = false;
    TFileStamp stamp;
    ScopeData data;
};

QRecursiveMutex g_registryMutex;
ScopeState g_scopes[2];
int g_lockTimeoutMs = 10000;

ScopeState &StateOf(TRegistryStore::Scope scope)
{
    return g_scopes[scope == TRegistryStore::Scope::User ? 0 : 1];
}

QString Fold(const QString &text)
{
    return text.toCaseFolded();
}

const struct {
    TRegType type;
    QLatin1String name;
} kTypeNames[] = {
    { TRegType::String, QLatin1String("REG_SZ") },
    { TRegType::ExpandString, QLatin1String("REG_EXPAND_SZ") },
    { TRegType::Number, QLatin1String("REG_DWORD") },
    { TRegType::MultiString, QLatin1String("REG_MULTI_SZ") },
};

QString TypeName(TRegType type)
{
    for (const auto &entry : kTypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return QString();
}

TRegType TypeFromName(const QString &name)
{
    for (const auto &entry : kTypeNames) {
        if (entry.name == name)
            return entry.type;
    }
    return TRegType::None;
}

const TRegRoot kAllRoots[] = { TRegRoot::ClassesRoot, TRegRoot::CurrentUser, TRegRoot::LocalMachine,
    TRegRoot::Users, TRegRoot::CurrentConfig, TRegRoot::DynData };

QString JoinPath(const QString &base, const QString &sub)
{
    if (base.isEmpty())
        return sub;
    if (sub.isEmpty())
        return base;
    return base + kSep + sub;
}

// Adds the key and every missing parent; returns the key.
KeyData &EnsureKey(RootData &root, const QString &path, bool *created = nullptr)
{
    if (created)
        *created = false;
    const QStringList parts = path.split(kSep);
    QString prefix;
    KeyData *last = nullptr;
    for (const QString &part : parts) {
        prefix = JoinPath(prefix, part);
        auto it = root.find(Fold(prefix));
        if (it == root.end()) {
            it = root.insert(Fold(prefix), KeyData { prefix, {} });
            if (created)
                *created = true;
        }
        last = &it.value();
    }
    return *last;
}

QJsonValue ValueToJson(const TRegValue &value)
{
    QJsonObject object;
    object.insert(u"type"_s, TypeName(value.type));
    switch (value.type) {
    case TRegType::String:
    case TRegType::ExpandString:
        object.insert(u"data"_s, value.text);
        break;
    case TRegType::Number:
        object.insert(u"data"_s, static_cast<double>(value.number));
        break;
    case TRegType::MultiString:
        object.insert(u"data"_s, QJsonArray::fromStringList(value.items));
        break;
    case TRegType::None:
        break;
    }
    return object;
}

std::optional<TRegValue> ValueFromJson(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    const QJsonValue data = object.value(u"data"_s);
    switch (TypeFromName(object.value(u"type"_s).toString())) {
    case TRegType::String:
        if (data.isString())
            return TRegValue::String(data.toString());
        break;
    case TRegType::ExpandString:
        if (data.isString())
            return TRegValue::ExpandString(data.toString());
        break;
    case TRegType::Number: {
        const double number = data.toDouble(-1);
        if (data.isDouble() && number >= 0 && number <= 4294967295.0
            && number == static_cast<double>(static_cast<quint32>(number)))
            return TRegValue::Number(static_cast<quint32>(number));
        break;
    }
    case TRegType::MultiString:
        if (data.isArray()) {
            QStringList items;
            const QJsonArray array = data.toArray();
            for (const QJsonValue &item : array) {
                if (!item.isString())
                    return std::nullopt;
                items.append(item.toString());
            }
            return TRegValue::MultiString(items);
        }
        break;
    case TRegType::None:
        break;
    }
    return std::nullopt;
}

QByteArray Serialize(const ScopeData &data)
{
    QJsonObject roots;
    for (auto rootIt = data.roots.cbegin(); rootIt != data.roots.cend(); ++rootIt) {
        QJsonObject keys;
        for (const KeyData &key : rootIt.value()) {
            QJsonObject values;
            for (const NamedValue &value : key.values)
                values.insert(value.name, ValueToJson(value.value));
            keys.insert(key.path, values);
        }
        if (!keys.isEmpty())
            roots.insert(TRegistryStore::RootName(rootIt.key()), keys);
    }
    QJsonObject top;
    top.insert(u"format"_s, QString(kFormat));
    top.insert(u"version"_s, 1);
    top.insert(u"roots"_s, roots);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

bool Parse(const QByteArray &bytes, ScopeData *data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject top = doc.object();
    if (top.value(u"format"_s).toString() != kFormat)
        return false;
    const QJsonObject roots = top.value(u"roots"_s).toObject();
    for (TRegRoot root : kAllRoots) {
        const QJsonObject keys = roots.value(TRegistryStore::RootName(root)).toObject();
        RootData &rootData = data->roots[root];
        for (auto keyIt = keys.constBegin(); keyIt != keys.constEnd(); ++keyIt) {
            QString path;
            if (!TRegistryStore::NormalizeKeyPath(keyIt.key(), &path)) {
                qCWarning(lcPlatform) << "registry: skipping malformed key" << keyIt.key();
                continue;
            }
            KeyData &key = path.isEmpty() ? rootData[QString()] : EnsureKey(rootData, path);
            const QJsonObject values = keyIt.value().toObject();
            for (auto valueIt = values.constBegin(); valueIt != values.constEnd(); ++valueIt) {
                const std::optional<TRegValue> value = ValueFromJson(valueIt.value());
                if (!value) {
                    qCWarning(lcPlatform) << "registry: skipping malformed value" << valueIt.key()
                                          << "of" << keyIt.key();
                    continue;
                }
                key.values.insert(Fold(valueIt.key()), NamedValue { valueIt.key(), *value });
            }
        }
        if (rootData.isEmpty())
            data->roots.remove(root);
    }
    return true;
}

int LoadFile(TRegistryStore::Scope scope, bool forWrite, ScopeData *data, TFileStamp *stamp)
{
    *data = ScopeData();
    *stamp = TFileStamp();
    const QString path = TRegistryStore::StoreFile(scope);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return 0;
        return EACCES;
    }
    *stamp = FileStampOf(file.handle());
    const QByteArray bytes = file.readAll();
    file.close();
    if (Parse(bytes, data))
        return 0;
    *data = ScopeData();
    qCWarning(lcPlatform) << "registry: store file is damaged:" << path;
    if (forWrite) {
        const QString aside = path + u".damaged-"_s
            + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddhhmmsszzz"_s);
        if (!QFile::rename(path, aside))
            return EIO;
        qCWarning(lcPlatform) << "registry: damaged store kept as" << aside;
        *stamp = TFileStamp();
    }
    return 0;
}

// The current contents of a scope, from the cache when the file did not change.
const ScopeData &CurrentData(TRegistryStore::Scope scope)
{
    ScopeState &state = StateOf(scope);
    const TFileStamp stamp = FileStampOf(TRegistryStore::StoreFile(scope));
    if (!state.loaded || !(stamp == state.stamp)) {
        LoadFile(scope, false, &state.data, &state.stamp);
        state.loaded = true;
    }
    return state.data;
}


mode_t FileMode(TRegistryStore::Scope scope)
{
    return scope == TRegistryStore::Scope::User ? 0600 : 0644;
}

int EnsureFolder(TRegistryStore::Scope scope)
{
    const QString folder = TRegistryStore::Folder(scope);
    errno = 0;
    if (!QDir().mkpath(folder))
        return ErrnoOr(EACCES);
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return ErrnoOr(EACCES);
    return 0;
}

// Changes a scope under the lock: reads the file afresh, applies the edit and,
// when it changed something, replaces the file atomically.
int Modify(TRegistryStore::Scope scope, const std::function<int(ScopeData &, bool &)> &edit)
{
    if (const int rc = EnsureFolder(scope))
        return rc;
    TFileLock lock(TRegistryStore::Folder(scope) + u'/' + kLockName, int(FileMode(scope)));
    if (const int rc = lock.Lock(QDeadlineTimer(g_lockTimeoutMs)))
        return rc;

    ScopeState &state = StateOf(scope);
    ScopeData data;
    TFileStamp stamp;
    if (const int rc = LoadFile(scope, true, &data, &stamp))
        return rc;
    bool changed = false;
    const int rc = edit(data, changed);
    if (rc != 0 || !changed) {
        state.data = data;
        state.stamp = stamp;
        state.loaded = true;
        return rc;
    }

    const QString path = TRegistryStore::StoreFile(scope);
    TAtomicSaveOptions options;
    options.mode = int(FileMode(scope));
    if (const TSaveResult saved = SaveFileAtomically(path, Serialize(data), options); !saved.Ok())
        return saved.error;
    state.data = data;
    state.stamp = FileStampOf(path);
    state.loaded = true;
    return 0;
}

const KeyData *FindKey(const ScopeData &data, TRegRoot root, const QString &path)
{
    const auto rootIt = data.roots.constFind(root);
    if (rootIt == data.roots.cend())
        return nullptr;
    const auto keyIt = rootIt->constFind(Fold(path));
    return keyIt == rootIt->cend() ? nullptr : &keyIt.value();
}

bool KeyExistsIn(const ScopeData &data, TRegRoot root, const QString &path)
{
    return path.isEmpty() || FindKey(data, root, path) != nullptr;
}

// Keys below the given one in the given root, by folded path.
bool IsBelow(const QString &foldedPath, const QString &foldedParent)
{
    return foldedParent.isEmpty() ? !foldedPath.isEmpty()
                                  : foldedPath.startsWith(foldedParent + kSep);
}

} // namespace

TRegValue TRegValue::String(const QString &text)
{
    return { .type = TRegType::String, .text = text };
}

TRegValue TRegValue::ExpandString(const QString &text)
{
    return { .type = TRegType::ExpandString, .text = text };
}

TRegValue TRegValue::Number(quint32 number)
{
    return { .type = TRegType::Number, .number = number };
}

TRegValue TRegValue::MultiString(const QStringList &items)
{
    return { .type = TRegType::MultiString, .items = items };
}

TRegistryStore::Scope TRegistryStore::ScopeOf(TRegRoot root)
{
    return root == TRegRoot::CurrentUser ? Scope::User : Scope::System;
}

QString TRegistryStore::RootName(TRegRoot root)
{
    switch (root) {
    case TRegRoot::ClassesRoot:
        return u"HKEY_CLASSES_ROOT"_s;
    case TRegRoot::CurrentUser:
        return u"HKEY_CURRENT_USER"_s;
    case TRegRoot::LocalMachine:
        return u"HKEY_LOCAL_MACHINE"_s;
    case TRegRoot::Users:
        return u"HKEY_USERS"_s;
    case TRegRoot::CurrentConfig:
        return u"HKEY_CURRENT_CONFIG"_s;
    case TRegRoot::DynData:
        return u"HKEY_DYN_DATA"_s;
    }
    return QString();
}

void TRegistryStore::SetFolder(Scope scope, const QString &folder)
{
    QMutexLocker locker(&g_registryMutex);
    ScopeState &state = StateOf(scope);
    state = ScopeState();
    state.folder = folder;
}

QString TRegistryStore::Folder(Scope scope)
{
    QMutexLocker locker(&g_registryMutex);
    const ScopeState &state = StateOf(scope);
    if (!state.folder.isEmpty())
        return state.folder;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (scope == Scope::User)
        return user + u"/Vandrel"_s;
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    system.removeAll(user);
    return (system.isEmpty() ? u"/etc/xdg"_s : system.constFirst()) + u"/Vandrel"_s;
}

QString TRegistryStore::StoreFile(Scope scope)
{
    return Folder(scope) + u'/' + kStoreName;
}

void TRegistryStore::SetLockTimeout(int milliseconds)
{
    QMutexLocker locker(&g_registryMutex);
    g_lockTimeoutMs = milliseconds;
}

bool TRegistryStore::NormalizeKeyPath(const QString &subKey, QString *normalized)
{
    QString path = subKey;
    if (path.startsWith(kSep))
        path.remove(0, 1);
    while (path.endsWith(kSep))
        path.chop(1);
    if (!path.isEmpty()) {
        const QStringList parts = path.split(kSep);
        for (const QString &part : parts) {
            if (part.isEmpty())
                return false;
        }
    }
    *normalized = path;
    return true;
}

int TRegistryStore::OpenKey(
    TRegRoot root, const QString &subKey, bool writable, bool create, TRegKey *key, bool *created)
{
    if (created)
        *created = false;
    QString path;
    if (!NormalizeKeyPath(subKey, &path))
        return EINVAL;
    const Scope scope = ScopeOf(root);
    QMutexLocker locker(&g_registryMutex);
    if (writable || create) {
        if (const int rc = EnsureFolder(scope))
            return rc;
    }
    if (!KeyExistsIn(CurrentData(scope), root, path)) {
        if (!create)
            return ENOENT;
        const int rc = Modify(scope, [&](ScopeData &data, bool &changed) {
            EnsureKey(data.roots[root], path, &changed);
            if (created)
                *created = changed;
            return 0;
        });
        if (rc != 0)
            return rc;
    }
    key->root = root;
    key->path = path;
    key->writable = writable || create;
    return 0;
}

bool TRegistryStore::KeyExists(TRegRoot root, const QString &subKey)
{
    QString path;
    if (!NormalizeKeyPath(subKey, &path))
        return false;
    QMutexLocker locker(&g_registryMutex);
    return KeyExistsIn(CurrentData(ScopeOf(root)), root, path);
}

int TRegistryStore::ReadValue(const TRegKey &key, const QString &name, TRegValue *value)
{
    QMutexLocker locker(&g_registryMutex);
    const KeyData *data = FindKey(CurrentData(ScopeOf(key.root)), key.root, key.path);
    if (!data)
        return ENOENT;
    const auto it = data->values.constFind(Fold(name));
    if (it == data->values.cend())
        return ENOENT;
    *value = it->value;
    return 0;
}

int TRegistryStore::WriteValue(const TRegKey &key, const QString &name, const TRegValue &value)
{
    if (!key.writable)
        return EACCES;
    if (value.type == TRegType::None)
        return EINVAL;
    QMutexLocker locker(&g_registryMutex);
    return Modify(ScopeOf(key.root), [&](ScopeData &data, bool &changed) {
        KeyData &keyData = key.path.isEmpty() ? data.roots[key.root][QString()]
                                              : EnsureKey(data.roots[key.root], key.path);
        const QString folded = Fold(name);
        const auto it = keyData.values.constFind(folded);
        if (it != keyData.values.cend() && it->value == value)
            return 0;
        // A value that exists keeps the spelling of its name.
        const QString spelling = it != keyData.values.cend() ? it->name : name;
        keyData.values.insert(folded, NamedValue { spelling, value });
        changed = true;
        return 0;
    });
}

int TRegistryStore::DeleteValue(const TRegKey &key, const QString &name)
{
    if (!key.writable)
        return EACCES;
    QMutexLocker locker(&g_registryMutex);
    return Modify(ScopeOf(key.root), [&](ScopeData &data, bool &changed) {
        RootData &root = data.roots[key.root];
        const auto keyIt = root.find(Fold(key.path));
        if (keyIt == root.end() || keyIt->values.remove(Fold(name)) == 0)
            return ENOENT;
        changed = true;
        return 0;
    });
}

int TRegistryStore::DeleteKey(const TRegKey &key, const QString &subKey)
{
    if (!key.writable)
        return EACCES;
    QString relative;
    if (!NormalizeKeyPath(subKey, &relative))
        return EINVAL;
    const QString path = JoinPath(key.path, relative);
    if (path.isEmpty())
        return EINVAL;
    QMutexLocker locker(&g_registryMutex);
    return Modify(ScopeOf(key.root), [&](ScopeData &data, bool &changed) {
        RootData &root = data.roots[key.root];
        const QString folded = Fold(path);
        if (!root.contains(folded))
            return ENOENT;
        for (auto it = root.begin(); it != root.end();) {
            if (it.key() == folded || IsBelow(it.key(), folded))
                it = root.erase(it);
            else
                ++it;
        }
        changed = true;
        return 0;
    });
}

QStringList TRegistryStore::SubKeyNames(const TRegKey &key)
{
    QMutexLocker locker(&g_registryMutex);
    QStringList names;
    const ScopeData &data = CurrentData(ScopeOf(key.root));
    const auto rootIt = data.roots.constFind(key.root);
    if (rootIt == data.roots.cend())
        return names;
    const QString parent = Fold(key.path);
    const qsizetype skip = parent.isEmpty() ? 0 : parent.size() + 1;
    for (auto it = rootIt->cbegin(); it != rootIt->cend(); ++it) {
        if (IsBelow(it.key(), parent) && !it.key().mid(skip).contains(kSep))
            names.append(it->path.mid(skip));
    }
    return names;
}

QStringList TRegistryStore::ValueNames(const TRegKey &key)
{
    QMutexLocker locker(&g_registryMutex);
    QStringList names;
    if (const KeyData *data = FindKey(CurrentData(ScopeOf(key.root)), key.root, key.path)) {
        for (const NamedValue &value : data->values)
            names.append(value.name);
    }
    return names;
}

int TRegistryStore::ReadValue(
    TRegRoot root, const QString &subKey, const QString &name, TRegValue *value)
{
    TRegKey key;
    if (const int rc = OpenKey(root, subKey, false, false, &key))
        return rc;
    return ReadValue(key, name, value);
}

int TRegistryStore::WriteValue(
    TRegRoot root, const QString &subKey, const QString &name, const TRegValue &value)
{
    TRegKey key;
    if (const int rc = OpenKey(root, subKey, true, true, &key))
        return rc;
    return WriteValue(key, name, value);
}

void TRegistryStore::ForgetCache()
{
    QMutexLocker locker(&g_registryMutex);
    for (ScopeState &state : g_scopes) {
        state.loaded = false;
        state.data = ScopeData();
        state.stamp = TFileStamp();
    }
}
