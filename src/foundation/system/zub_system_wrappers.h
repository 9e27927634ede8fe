#pragma once

// Small bridges to the system: opening files and links through the desktop,
// the system-account question, the processor package count and the deletion
// of a link from the browser cache.

#include <QString>
#include <QStringList>

// Opens the file, folder or link with the desktop's default action, or starts
// a program file with the argument list. Returns a value above 32 on success,
// at most 32 otherwise (2 for a missing file); never raises.
int ShellExecuteFile(
    const QString &file, const QStringList &parameters, const QString &directory, int showCommand);
// The same with a verb: "runas" starts a program with administrative rights.
int ShellExecuteVerb(const QString &file, const QString &verb, const QStringList &parameters,
    const QString &directory, int showCommand);

// True when the process runs as the system account (root), as a system daemon
// does.
bool IsRunningAsLocalSystem();

// The number of processor packages (sockets); 1 when it cannot be told.
int GetProcessorSocketCount();

// Removes the link from the browser cache; non-zero on success, 0 when no
// cache held it.
int DeleteUrlCacheEntryW(const QString &url);
