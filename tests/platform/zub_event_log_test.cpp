/*
 * Binds a datagram socket in a temporary folder, points the log writer at it and reads back the
 * entry as the system log would receive it. The socket path is state shared by later
 * WriteSystemLog calls, so it has to be set before each write.
 */
#include "platform/zub_event_log.h"

#include "support/zub_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(SystemLog, EntryReachesTheLogSocket)
{
    QTemporaryDir dir(zubtest::ScratchDir() + u"/log-XXXXXX"_s);
    const QByteArray path = QFile::encodeName(dir.path() + u"/log"_s);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero, which the zeroed address already holds.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    SetSystemLogSocket(QFile::decodeName(path));
    EXPECT_TRUE(
        WriteSystemLog(u"Vandrel ZUB"_s, u"Cannot write log file!"_s, TEventLogKind::Error));
    char buffer[512] = {};
    // A local datagram is queued once its send succeeds, so not waiting turns a missing entry into
    // a failure instead of a hang.
    const ssize_t got = ::recv(fd, buffer, sizeof(buffer) - 1, MSG_DONTWAIT);
    ::close(fd);
    ASSERT_GT(got, 0);
    const QByteArray entry(buffer, got);
    // The priority is facility times 8 plus severity: 1 * 8 + 3 = 11.
    EXPECT_TRUE(entry.startsWith("<11>")) << entry.constData(); // user facility, error
    EXPECT_TRUE(entry.endsWith(
        " Vandrel_ZUB[" + QByteArray::number(::getpid()) + "]: Cannot write log file!"))
        << entry.constData();

    SetSystemLogSocket(dir.path() + u"/nobody-listens"_s);
    EXPECT_FALSE(WriteSystemLog(u"Vandrel ZUB"_s, u"x"_s, TEventLogKind::Information));
    SetSystemLogSocket(QString());
}
