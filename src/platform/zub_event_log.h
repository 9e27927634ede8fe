#pragma once

// The system's event log: syslog, spoken directly on its local socket.

#include <QString>

enum class TEventLogKind {
    Error,
    Warning,
    Information,
    AuditFailure,
    AuditSuccess,
};

// The socket of the system log; an empty path restores the default /dev/log.
void SetSystemLogSocket(const QString &path);
QString SystemLogSocket();

// Sends one entry under the source's name (the syslog tag) with the process
// id. False when no system log listens.
bool WriteSystemLog(const QString &source, const QString &text, TEventLogKind kind);
