#pragma once

// System information and the per-thread "last error" of the platform layer.
// Error codes are errno values throughout.

#include <QByteArray>
#include <QList>
#include <QString>

// The last error that a platform operation recorded on the calling thread.
// Platform operations set it deliberately (errno itself is changed by many
// library calls that succeed, so it is not consulted directly).
int GetLastSystemError();
void SetLastSystemError(int code);

// The system's description of an error code; empty when it has none.
QString SystemErrorText(int code);

// The number of processor packages (sockets) described by the text of
// /proc/cpuinfo: the distinct "physical id" values; 0 when it names none.
int CountProcessorPackages(const QByteArray &cpuinfo);
// The same for this machine; 1 when it cannot be told.
int ProcessorPackageCount();

// True when the process runs as the system account (effective user root), the
// account a system daemon runs as.
bool IsSystemAccount();

// Looks up a local account's user id. False with the last system error ENOENT
// for an unknown account, EHOSTUNREACH for a system name other than this host's,
// and the lookup's own error when it failed.
bool LookupAccountId(const QString &systemName, const QString &accountName, quint32 *uid);
// The security-identifier text of a Unix user id, as Samba and Windows
// interoperability map it: "S-1-22-1-<uid>".
QString AccountIdText(quint32 uid);

// Processor affinity of the whole process, as the list of allowed processor
// numbers. Setting applies to every thread of the process.
QList<int> GetProcessAffinity();
bool SetProcessAffinity(const QList<int> &processors);
