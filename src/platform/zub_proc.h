#pragma once

// The running processes and the modules of the own process, read from /proc.

#include <QList>
#include <QString>

class QProcess;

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

// Makes the program that the process starts end (SIGKILL) when the thread
// that starts it ends, and so at the latest with this process, also when it
// crashes or is killed; a child whose parent has already gone ends at once.
// The kernel watches the starting thread, not the process: a helper that must
// live as long as the process is started on the main thread (or on a thread
// that outlives it).
void EndChildWithStartingThread(QProcess &process);
