#pragma once

// Opening files, folders, links and programs the way the desktop does, and
// the hook for removing a link from a browser's cache.

#include <QString>
#include <QStringList>

#include <functional>

// Results of ShellOpen: a value above 32 means success, the others say why not.
inline constexpr int SE_ERR_FNF = 2; // file not found
inline constexpr int SE_ERR_ACCESSDENIED = 5; // not allowed (elevation not possible)
inline constexpr int SE_ERR_NOASSOC = 31; // nothing handles this file or verb
inline constexpr int SHELL_OPEN_SUCCESS = 42;

// Show commands that callers pass along; the desktop decides how windows
// appear, so they are accepted and not acted on.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWDEFAULT = 10;

// Opens a link (anything with a scheme, such as http: or mailto:), a folder or
// a document with the desktop's handler, or starts a program file with the
// argument list (never through a shell). The verb "runas" starts a program with
// administrative rights (directly when the process has them, else through
// pkexec); an empty verb or "open" is the default action; other verbs have no
// handler here. A relative file is taken from the directory, a bare program
// name from the search path. Never throws.
int ShellOpen(const QString &file, const QString &verb, const QStringList &arguments,
    const QString &directory);

// Whether a program can be started: 0, ENOENT when it does not exist (or is
// not on the search path), EACCES when it is no executable file. resolved
// receives the full path.
int ProbeExecutable(const QString &program, QString *resolved = nullptr);

// A browser component that keeps a cache registers its deleter here. Without
// one no cache holds anything: the deletion reports "not found" (false, last
// system error ENOENT).
using TUrlCacheDeleter = std::function<bool(const QString &url)>;
void SetUrlCacheDeleter(TUrlCacheDeleter deleter);
bool DeleteUrlCacheEntry(const QString &url);
