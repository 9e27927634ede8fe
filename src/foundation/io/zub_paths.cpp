#include "foundation/io/zub_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

using namespace Qt::StringLiterals;

extern char **environ;

namespace
{

constexpr QChar kSep = u'/';

bool IsSeparator(QChar ch)
{
    return ch == u'/' || ch == u'\\';
}

// Upper-cases the ASCII letters only, as environment names are compared.
QString AsciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &ch : result) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 32);
    }
    return result;
}

// The entry of folder whose name equals name apart from case; the exact
// spelling first, else the first in name order. Empty when none matches.
QString FindEntryNoCase(const QString &folder, const QString &name)
{
    QDir dir(folder.isEmpty() ? u"."_s : folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QString found;
    for (const QString &entry : entries) {
        if (entry == name)
            return entry;
        if (found.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
            found = entry;
    }
    return found;
}

} // namespace

// --- stored paths ----------------------------------------------------------

QString StoredPathToNative(const QString &storedPath)
{
    QString path = storedPath;
    path.replace(u'\\', kSep);
    return path;
}

QString NativePathToStored(const QString &path)
{
    QString stored = path;
    stored.replace(kSep, u'\\');
    return stored;
}

QString FindPathNoCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(kSep);
    const QStringList parts = path.split(kSep, Qt::SkipEmptyParts);
    QString current = absolute ? QString(kSep) : QString();
    for (const QString &part : parts) {
        QString next;
        if (part == u"."_s || part == u".."_s) {
            next = part;
        } else {
            const QString candidate = current.isEmpty() || current.endsWith(kSep)
                ? current + part
                : current + kSep + part;
            if (QFileInfo::exists(candidate)) {
                next = part;
            } else {
                next = FindEntryNoCase(current, part);
                if (next.isEmpty())
                    return path;
            }
        }
        current
            = current.isEmpty() || current.endsWith(kSep) ? current + next : current + kSep + next;
    }
    return current;
}

QString ResolveStoredPath(const QString &storedPath, const QString &baseFolder)
{
    return FindPathNoCase(AddBaseFolder(StoredPathToNative(storedPath), baseFolder));
}

// --- confinement of outside names ------------------------------------------

bool SafeRelativeName(const QString &name, QString &relative)
{
    QString text = name;
    text.replace(u'\\', u'/');
    if (text.startsWith(u'/'))
        return false;
    if (text.size() >= 2 && text.at(1) == u':' && text.at(0).isLetter())
        return false;
    QStringList parts;
    for (const QString &part : text.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".."_s)
            return false;
        if (part != u"."_s)
            parts.append(part);
    }
    relative = parts.join(u'/');
    return true;
}

bool IsInside(const QString &root, const QString &path)
{
    return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

QString ResolveInsideFolder(const QString &name, const QString &baseFolder)
{
    QString relative;
    if (!SafeRelativeName(name, relative) || relative.isEmpty())
        return QString();
    const QString base = NormalizePath(baseFolder);
    const QString path = FindPathNoCase(base + u'/' + relative);
    return LiesInsideFolder(base, path) ? path : QString();
}

bool LiesInsideFolder(const QString &folder, const QString &path)
{
    const QString base = NormalizePath(folder);
    if (base.isEmpty() || !IsInside(base, path))
        return false;
    // A link on the way may still lead elsewhere: what exists must resolve
    // inside the folder's own resolved place.
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() || canonicalBase.isEmpty() || IsInside(canonicalBase, canonical);
}

// --- names and folders -----------------------------------------------------

QString GetExeName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
}

QString GetProgramDir()
{
    return NormalizePath(ExtractPathUpTo(GetExeName(), QString(kSep)));
}

QString NormalizePath(const QString &path, bool expand)
{
    qsizetype end = path.size();
    while (end > 0 && IsSeparator(path.at(end - 1)))
        --end;
    const QString result = path.left(end);
    return expand ? ExpandEnvironmentVars(result) : result;
}

QString IncludeTrailingBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(kSep))
        return path;
    return path + kSep;
}

QString ExtractPathUpTo(const QString &path, const QString &delimiters)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (delimiters.contains(path.at(i)))
            return path.left(i + 1);
    }
    return QString();
}

namespace
{

// Position of the extension's dot in the file-name part, or -1.
qsizetype ExtensionDot(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar ch = path.at(i);
        if (ch == u'.')
            return i;
        if (ch == kSep)
            break;
    }
    return -1;
}

} // namespace

QString ExtractFileBaseName(const QString &path, bool nameOnly)
{
    const qsizetype dot = ExtensionDot(path);
    QString result = dot < 0 ? path : path.left(dot);
    if (nameOnly)
        result = result.mid(result.lastIndexOf(kSep) + 1);
    return result;
}

QString ReplaceFileExt(const QString &path, const QString &ext)
{
    return ExtractFileBaseName(path, false) + ext;
}

QString GetFileExtNoDot(const QString &path, const QString &defaultExt)
{
    const qsizetype dot = ExtensionDot(path);
    return dot < 0 ? defaultExt : path.mid(dot + 1);
}

bool IsAbsolutePath(const QString &path)
{
    return path.startsWith(kSep);
}

QString AddBaseFolder(const QString &path, const QString &base)
{
    if (path.isEmpty() || IsAbsolutePath(path) || base.isEmpty())
        return path;
    return NormalizePath(base) + kSep + path;
}

bool MakeRelativePath(const QString &base, QString &path)
{
    const QString folder = NormalizePath(base);
    if (!base.isEmpty() && path.startsWith(folder)
        && (path.size() == folder.size() || path.at(folder.size()) == kSep)) {
        path = path.mid(folder.size() + 1);
        return true;
    }
    qsizetype lead = 0;
    while (lead < path.size() && lead < 2 && path.at(lead) == kSep)
        ++lead;
    path = path.mid(lead);
    return false;
}

QString ResolveRelativePath(const QString &base, const QString &relative)
{
    QString folder = StoredPathToNative(NormalizePath(base));
    QString rest = StoredPathToNative(relative);
    while (rest.startsWith(u"../"_s)) {
        rest.remove(0, 3);
        const qsizetype cut = folder.lastIndexOf(kSep);
        if (cut >= 1)
            folder.truncate(cut);
        else if (cut == 0 && folder.size() > 1)
            folder.clear(); // the root itself
        else
            return QString();
    }
    if (rest.startsWith(u"./"_s))
        rest.remove(0, 2);
    if (rest.startsWith(kSep))
        rest.remove(0, 1);
    return folder + kSep + rest;
}

QString CollapseParentRefs(const QString &path)
{
    QString result = StoredPathToNative(path);
    static const QString parent = u"/../"_s;
    qsizetype at;
    while ((at = result.indexOf(parent)) >= 0) {
        QString head = result.left(at);
        const QString tail = result.mid(at + parent.size());
        const qsizetype cut = head.lastIndexOf(kSep);
        if (cut < 0)
            result = tail;
        else
            result = head.left(cut) + kSep + tail;
    }
    return result;
}

QString CollapsePathOrUrl(const QString &path)
{
    // Native paths and URLs share "/" as their separator.
    return CollapseParentRefs(path);
}

bool IsHttpUrl(const QString &text)
{
    return text.startsWith(u"http:"_s, Qt::CaseInsensitive)
        || text.startsWith(u"https:"_s, Qt::CaseInsensitive);
}

QString MakeValidFileName(const QString &name)
{
    static const QString invalid = u"\n\r\"*/:<>?[\\]|"_s;
    QString result = name;
    for (QChar &ch : result) {
        if (invalid.contains(ch))
            ch = u'_';
    }
    return result;
}

bool IsValidFileName(const QString &name)
{
    static const QString invalid = u"<>:/\\?*|\""_s;
    for (const QChar ch : name) {
        if (invalid.contains(ch))
            return false;
    }
    return true;
}

QString ExpandEnvironmentVars(const QString &text)
{
    std::map<QString, QString> variables; // ordinal order of the keys
    const QStringList entries = GetEnvironmentList();
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0)
            continue;
        variables[u"%"_s + entry.left(eq) + u"%"_s] = entry.mid(eq + 1);
    }
    QString result = text;
    for (const auto &[key, value] : variables) {
        const qsizetype at = AsciiUpper(result).indexOf(AsciiUpper(key));
        if (at < 0)
            continue;
        const QString spelled = result.mid(at, key.size());
        result.replace(spelled, value);
    }
    return result;
}

QStringList GetEnvironmentList()
{
    QStringList list;
    for (char **entry = environ; entry && *entry; ++entry)
        list.append(QFile::decodeName(*entry));
    return list;
}

QString WithoutTrailingSeparators(const QString &folder)
{
    QString base = folder;
    while (base.endsWith(u'\\') || base.endsWith(u'/'))
        base.chop(1);
    return base;
}
