/*
 * Sends single entries to the local syslog socket. WriteSystemLog builds one packet from priority,
 * time, tag, process id and text, and Send opens a fresh connection for it, first as a datagram
 * and then, if the socket demands it, as a stream. The socket path is shared between threads and
 * guarded by the mutex; it is copied out first, so the lock is not held while sending.
 */
#include "platform/zub_event_log.h"

#include "platform/zub_system_info.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_eventLogMutex;
QString g_socketPath;

// syslog facilities and severities
constexpr int kFacilityUser = 1 << 3;
constexpr int kFacilityAuth = 4 << 3;
constexpr int kSeverityError = 3;
constexpr int kSeverityWarning = 4;
constexpr int kSeverityNotice = 5;
constexpr int kSeverityInfo = 6;

// The facility sits above the three severity bits, so the two combine without overlap: an Error
// gives 8 | 3 = 11, an AuditFailure 32 | 4 = 36.
int Priority(TEventLogKind kind)
{
    switch (kind) {
    case TEventLogKind::Error:
        return kFacilityUser | kSeverityError;
    case TEventLogKind::Warning:
        return kFacilityUser | kSeverityWarning;
    case TEventLogKind::Information:
        return kFacilityUser | kSeverityInfo;
    case TEventLogKind::AuditFailure:
        return kFacilityAuth | kSeverityWarning;
    case TEventLogKind::AuditSuccess:
        return kFacilityAuth | kSeverityNotice;
    }
    return kFacilityUser | kSeverityInfo;
}

QByteArray Timestamp()
{
    // The month names are fixed in English because the syslog time format does not follow the
    // user's locale.
    static const char *const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    // The day is padded with a blank to two places, as in "Jan  5 09:07:03".
    const QByteArray day = QByteArray::number(date.day()).rightJustified(2, ' ');
    return QByteArray(months[date.month() - 1]) + ' ' + day + ' '
        + now.time().toString(u"hh:mm:ss"_s).toLatin1();
}

bool Send(const QByteArray &path, const QByteArray &packet, int type)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path must be shorter than the field: the address was zeroed, so the byte after the
    // copied path ends it.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
        // A stream keeps no packet borders, so a zero byte marks the end of the entry; a datagram
        // needs none.
        const QByteArray data = type == SOCK_STREAM ? packet + '\0' : packet;
        sent = ::send(fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL) == data.size();
    }
    // close may change errno, and the caller still has to read why connect or send failed.
    const int error = errno;
    ::close(fd);
    errno = error;
    return sent;
}

} // namespace

void SetSystemLogSocket(const QString &path)
{
    QMutexLocker locker(&g_eventLogMutex);
    g_socketPath = path;
}

QString SystemLogSocket()
{
    QMutexLocker locker(&g_eventLogMutex);
    return g_socketPath.isEmpty() ? u"/dev/log"_s : g_socketPath;
}

bool WriteSystemLog(const QString &source, const QString &text, TEventLogKind kind)
{
    QString tag = source.simplified();
    // The tag has to stay one word: " Parts  List " becomes "Parts_List".
    tag.replace(u' ', u'_');
    if (tag.isEmpty())
        tag = QCoreApplication::applicationName();
    const QByteArray packet = '<' + QByteArray::number(Priority(kind)) + '>' + Timestamp() + ' '
        + tag.toUtf8() + '[' + QByteArray::number(::getpid()) + "]: " + text.toUtf8();
    const QByteArray path = QFile::encodeName(SystemLogSocket());
    if (Send(path, packet, SOCK_DGRAM))
        return true;
    // connect reports EPROTOTYPE when the socket at this path is of another type, here a stream
    // socket.
    if (errno == EPROTOTYPE && Send(path, packet, SOCK_STREAM))
        return true;
    SetLastSystemError(errno);
    return false;
}
