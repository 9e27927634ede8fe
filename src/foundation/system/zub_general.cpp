/*
 * Takes names apart and puts them together, finds the user's name, keeps a single id for the
 * installation and works out where a document's local copy belongs. The name routines are plain
 * text functions that build on one another, with results passed back through reference parameters.
 * The one piece of changeable shared state is the system id store, which a mutex guards and
 * CurrentStore copies out before use. GetSystemId and MakeLocalCopyPath report trouble with
 * QKException, while GetCurrentUserName catches everything and falls back to a default.
 */
#include "foundation/system/zub_general.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_string_utils.h"
#include "platform/zub_registry_store.h"
#include "platform/zub_system_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Pairs and names

namespace
{

// Serves QString and QByteArray alike. Later separators stay in the second part: "a=b=c" split at
// "=" gives "a" and "b=c".
template <typename Text, typename Char>
void SplitAt(Text &before, Text &after, const Text &text, Char separator)
{
    const qsizetype pos = text.indexOf(separator);
    if (pos < 0) {
        before.clear();
        after.clear();
        return;
    }
    // Copies first: text may be one of the outputs.
    Text first = text.left(pos);
    Text rest = text.mid(pos + 1);
    before = std::move(first);
    after = std::move(rest);
}

// The part before the first "." and the rest.
void SplitAtFirstDot(QString &head, QString &rest, const QString &text)
{
    // Unlike SplitAt, a text without a dot goes to head as a whole. head is assigned before rest
    // is read from text, so text must not be one of the outputs.
    const qsizetype pos = text.indexOf(u'.');
    head = pos < 0 ? text : text.left(pos);
    rest = pos < 0 ? QString() : text.mid(pos + 1);
}

} // namespace

void SplitAtChar(QString &before, QString &after, const QString &text, QChar separator)
{
    SplitAt(before, after, text, separator);
}

void SplitAnsiAtChar(QByteArray &before, QByteArray &after, const QByteArray &text, char separator)
{
    SplitAt(before, after, text, separator);
}

void SplitDottedName(QString &firstTwo, QString &third, const QString &text)
{
    // value() gives an empty text for a missing part, so short names need no length checks. A
    // fourth part and beyond are dropped.
    const QStringList parts = text.split(u'.');
    const QString part1 = parts.value(0);
    const QString part2 = parts.value(1);
    third = parts.value(2);
    // An empty second part leaves no trailing dot: "MAT..V" gives "MAT" and the third part "V".
    firstTwo = part2.isEmpty() ? part1 : part1 + u'.' + part2;
}

void SplitQualifiedNameV(QString &firstTwo, bool &isV, const QString &text)
{
    QString third;
    SplitDottedName(firstTwo, third, text);
    // Case counts: a lower-case "v" does not set the flag.
    isV = third == u"V"_s;
}

bool IsBracketed(const QString &text)
{
    // "[]" is too short and stays as it is, while "[ ]" qualifies and Unbracket turns it into an
    // empty text.
    return text.size() > 2 && text.startsWith(u'[') && text.endsWith(u']');
}

QString Unbracket(const QString &text)
{
    if (!IsBracketed(text))
        return text;
    return text.mid(1, text.size() - 2).trimmed();
}

bool HasBracketedPart(const QString &text)
{
    QString head;
    QString rest;
    SplitAtFirstDot(head, rest, text);
    return IsBracketed(head) || IsBracketed(rest);
}

bool HasBracketedPart(const QByteArray &text)
{
    // Latin-1 maps each byte to one character, so dots and brackets are found whatever bytes
    // surround them.
    return HasBracketedPart(QString::fromLatin1(text));
}

QString NormalizeQualifiedName(const QString &text)
{
    // Plain names must leave here: rebuilding "MAT", which has no dot, would append one and give
    // "MAT.".
    if (!HasBracketedPart(text))
        return text;
    QString table;
    QString rest;
    SplitAtFirstDot(table, rest, text);
    QString field;
    bool isV = false;
    SplitQualifiedNameV(field, isV, rest);
    return MakeQualifiedName(Unbracket(table), Unbracket(field), isV);
}

QByteArray MakeTableFieldName(const QByteArray &table, const QByteArray &field)
{
    return table + '.' + field;
}

QString MakeTableFieldNameW(const QString &table, const QString &field)
{
    return table + u'.' + field;
}

// With the flag set, "MAT" and "M_TEXTNR" give "MAT.M_TEXTNR.V", which SplitQualifiedNameV takes
// apart again.
QString MakeQualifiedName(const QString &table, const QString &field, bool withV)
{
    QString result = MakeTableFieldNameW(table, field);
    if (withV)
        result += u".V"_s;
    return result;
}

QString LfdNrToStr(int number)
{
    // The precision pads the digits, not the sign: 42 gives "00042", -42 gives "-00042", and
    // 123456 keeps its six digits.
    return QString::asprintf("%5.5d", number);
}

void SplitValueList(const QString &text, QStringList &list)
{
    // Cleared before text is read, so text must not refer to an item of this same list.
    list.clear();
    QString value = text;
    // Later commas remain part of their item: "a,b,c;d" becomes "a;b,c;d" and yields "a", "b,c"
    // and "d".
    const qsizetype comma = value.indexOf(u',');
    if (comma >= 0)
        value[comma] = u';';
    // Splitting an empty text would produce one empty item instead of an empty list.
    if (value.isEmpty())
        return;
    list = value.split(u';');
    // A separator that ends the text adds no empty item.
    if (list.size() > 1 && list.constLast().isEmpty())
        list.removeLast();
}

bool ClassNameInherits(const QMetaObject *metaObject, const char *className)
{
    if (className == nullptr)
        return false;
    // A null meta-object ends the loop at once and gives false.
    for (const QMetaObject *mo = metaObject; mo != nullptr && mo->superClass() != nullptr;
         mo = mo->superClass()) {
        // The name must match exactly, including any namespace. A class without Q_OBJECT reports
        // its nearest ancestor's name and cannot be found by its own.
        if (std::strcmp(mo->className(), className) == 0)
            return true;
    }
    return false;
}

bool ObjectInheritsFromName(const QObject *object, const char *className)
{
    return object != nullptr && ClassNameInherits(object->metaObject(), className);
}

// ---------------------------------------------------------------------------
// User and installation

bool GetWorkstationUser(QString &user, QString &domain)
{
    Q_UNUSED(user);
    Q_UNUSED(domain);
    return false;
}

namespace
{

QString ProcessUserName()
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit; 16,384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd *found = nullptr;
    // Looks up the effective user, which can differ from the one who logged on. A user without an
    // entry gives return code 0 with found still null, so both are tested.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    // pw_name points into the local buffer and has to be converted before the function returns.
    return QString::fromLocal8Bit(found->pw_name);
}

QString JoinDomain(const QString &domain, const QString &user)
{
    return domain.isEmpty() ? user : domain + u'\\' + user;
}

} // namespace

QString GetCurrentUserName(bool withDomain, bool computerAsDomain)
{
    try {
        QString user;
        QString domain;
        if (GetWorkstationUser(user, domain) && !user.isEmpty())
            return withDomain ? JoinDomain(domain, user) : user;

        // The environment variable takes precedence over the account database.
        user = qEnvironmentVariable("USERNAME");
        if (user.isEmpty())
            user = ProcessUserName();
        // The default name is returned without a domain, even when one was asked for.
        if (user.isEmpty())
            return QString::fromUtf16(DefaultUserName);
        if (!withDomain)
            return user;
        // Accounts have no domain of their own here.
        domain = qEnvironmentVariable("USERDOMAIN");
        if (domain.isEmpty() && computerAsDomain)
            domain = QSysInfo::machineHostName();
        return JoinDomain(domain, user);
    } catch (...) {
        return QString::fromUtf16(DefaultUserName);
    }
}

namespace
{

// Holds the lock file, not the id itself. Qt derives the folder from the application's names, so
// processes have to use the same ones to share the lock.
QString SystemIdFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

constexpr char16_t kSystemIdKey[] = u"SOFTWARE\\Vandrel\\Viewer\\System";
constexpr char16_t kSystemIdValue[] = u"SystemId";

TSystemIdStore DefaultSystemIdStore()
{
    TSystemIdStore store;
    store.read = [] {
        TRegValue value;
        // A read error and a value of another type both count as no id, which lets GetSystemId
        // create one.
        if (TRegistryStore::ReadValue(HKEY_CURRENT_USER, QString::fromUtf16(kSystemIdKey),
                QString::fromUtf16(kSystemIdValue), &value)
                != 0
            || value.type != TRegType::String)
            return QString();
        return value.text.trimmed();
    };
    store.write = [](const QString &id) {
        const int error
            = TRegistryStore::WriteValue(HKEY_CURRENT_USER, QString::fromUtf16(kSystemIdKey),
                QString::fromUtf16(kSystemIdValue), TRegValue::String(id));
        if (error != 0)
            throw QKException(u"Cannot store the system id: %1"_s.arg(SystemErrorText(error)));
    };
    return store;
}

QMutex g_systemIdStoreMutex;
TSystemIdStore g_systemIdStore;

// Returns a copy, so the mutex is free again before read or write runs, and a store replaced
// meanwhile does not disturb a call in progress.
TSystemIdStore CurrentStore()
{
    QMutexLocker lock(&g_systemIdStoreMutex);
    // Both functions must be set; a store with just one of them is ignored in favour of the
    // default.
    if (g_systemIdStore.read && g_systemIdStore.write)
        return g_systemIdStore;
    return DefaultSystemIdStore();
}

} // namespace

void SetSystemIdStore(TSystemIdStore store)
{
    QMutexLocker lock(&g_systemIdStoreMutex);
    g_systemIdStore = std::move(store);
}

QString GetSystemId(bool create)
{
    // One copy serves the whole call, so the reads and the write go to the same store.
    const TSystemIdStore store = CurrentStore();
    QString id = store.read();
    // An existing id is returned without touching the lock, and without create nothing is written.
    if (!id.isEmpty() || !create)
        return id;

    // Two processes starting at once must end up with one id.
    QDir().mkpath(SystemIdFolder());
    // The folder must exist before the lock file can be made. The destructor releases the lock,
    // also when write throws.
    QLockFile lock(SystemIdFolder() + u"/SystemId.lock"_s);
    if (!lock.lock())
        throw QKException(u"Cannot lock the system id store"_s);
    // Read again under the lock, because another process may have stored its id since the first
    // read.
    id = store.read();
    if (id.isEmpty()) {
        store.write(CreateGuidId());
        // Returns what the store now holds rather than the generated text, so this call and later
        // ones agree.
        id = store.read();
    }
    return id;
}

// ---------------------------------------------------------------------------
// Files

QString MakeLocalCopyPath(const QString &source, const QString &baseDir, const QString &extension)
{
    const QString ext = extension.toLower();
    if (source.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || source.startsWith(u"https://"_s, Qt::CaseInsensitive))
        return {};

    // Stored Windows paths may still carry "\".
    const QString path = StoredPathToNative(source);
    const QString base = QDir::cleanPath(StoredPathToNative(baseDir));
    if (path.isEmpty() || base.isEmpty())
        return {};
    // The closing slash keeps "/data/copy2/x" from counting as lying below "/data/copy". A base of
    // "/" already has it.
    const QString basePrefix = base.endsWith(u'/') ? base : base + u'/';

    QString result;
    // Cleaned before the comparison, so "/data/copy/../x" is not mistaken for a file below the
    // base.
    const QString cleanSource = path.startsWith(u'/') ? QDir::cleanPath(path) : QString();
    if (!cleanSource.isEmpty() && cleanSource.startsWith(basePrefix)) {
        result = cleanSource + ext;
    } else {
        QString relative = path.startsWith(u'/') ? cleanSource : path;
        // A drive letter becomes a folder: with base "/data/copy" and extension ".pdf",
        // "C:/docs/a.doc" ends up as "/data/copy/C/docs/a.doc.pdf".
        relative.remove(u':');
        relative.replace(QRegularExpression(u"/{2,}"_s), u"/"_s);
        if (relative.isEmpty() || relative == u"/"_s)
            return {};
        if (!relative.startsWith(u'/'))
            relative.prepend(u'/');
        // relative starts with a slash by now, so the prefix gives up its own. Cleaning resolves
        // any ".." still in a relative source.
        result = QDir::cleanPath(basePrefix.chopped(1) + relative + ext);
    }
    // Checked on the cleaned result: "../x" with base "/data/copy" becomes "/data/x" plus the
    // extension and is refused. The size test refuses a result that is just the base itself.
    if (!result.startsWith(basePrefix) || result.size() == basePrefix.size())
        throw QKException(
            u"The local copy of \"%1\" would lie outside the folder \"%2\""_s.arg(source, base));
    return result;
}
