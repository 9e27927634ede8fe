#pragma once

// The running processes and the modules of the own process, read from /proc.

#include <QList>
#include <QString>

struct TProcessEntry {
    qint64 pid = 0;
    QString exePath; // full path of the executable; empty when it cannot be read
    QString exeName; // its file name (or the kernel's short name of the process)
};

QList<TProcessEntry> ListProcesses();

// Ends a process at once (SIGKILL). False, with the last system error set,
// when the process does not exist or may not be ended.
bool TerminateProcessById(qint64 pid);

struct TModuleEntry {
    QString path;
    quint64 base = 0; // lowest mapped address
    quint64 size = 0; // from the lowest to the highest mapped address
};

// The files mapped into the own process (the program, shared libraries), in
// the order of their load addresses.
QList<TModuleEntry> ListProcessModules();
