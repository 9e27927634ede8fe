#include "platform/zub_event_log.h"
#include "platform/zub_proc.h"
#include "platform/zub_shell.h"
#include "platform/zub_system_info.h"

#include "support/zub_test_support.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(ProcessorPackages, CountedFromCpuInfo)
{
    const QByteArray twoSockets = "processor\t: 0\nphysical id\t: 0\ncpu cores\t: 2\n\n"
                                  "processor\t: 1\nphysical id\t: 0\ncpu cores\t: 2\n\n"
                                  "processor\t: 2\nphysical id\t: 1\ncpu cores\t: 2\n\n";
    EXPECT_EQ(CountProcessorPackages(twoSockets), 2);
    EXPECT_EQ(CountProcessorPackages("processor\t: 0\nBogoMIPS\t: 50.00\n\n"), 0);
    EXPECT_GE(ProcessorPackageCount(), 1);
}

TEST(SystemErrors, TextOfKnownAndUnknownCodes)
{
    EXPECT_FALSE(SystemErrorText(ENOENT).isEmpty());
    EXPECT_TRUE(SystemErrorText(999999).isEmpty());
}

TEST(SystemLog, EntryReachesTheLogSocket)
{
    QTemporaryDir dir(zubtest::ScratchDir() + u"/log-XXXXXX"_s);
    const QByteArray path = QFile::encodeName(dir.path() + u"/log"_s);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    SetSystemLogSocket(QFile::decodeName(path));
    EXPECT_TRUE(
        WriteSystemLog(u"Vandrel ZUB"_s, u"Cannot write log file!"_s, TEventLogKind::Error));
    char buffer[512] = {};
    const ssize_t got = ::recv(fd, buffer, sizeof(buffer) - 1, MSG_DONTWAIT);
    ::close(fd);
    ASSERT_GT(got, 0);
    const QByteArray entry(buffer, got);
    EXPECT_TRUE(entry.startsWith("<11>")) << entry.constData(); // user facility, error
    EXPECT_TRUE(entry.endsWith(
        " Vandrel_ZUB[" + QByteArray::number(::getpid()) + "]: Cannot write log file!"))
        << entry.constData();

    SetSystemLogSocket(dir.path() + u"/nobody-listens"_s);
    EXPECT_FALSE(WriteSystemLog(u"Vandrel ZUB"_s, u"x"_s, TEventLogKind::Information));
    SetSystemLogSocket(QString());
}

TEST(Processes, OwnProcessIsListedWithItsExecutable)
{
    const QList<TProcessEntry> processes = ListProcesses();
    const auto own = std::find_if(processes.cbegin(), processes.cend(),
        [](const TProcessEntry &p) { return p.pid == ::getpid(); });
    ASSERT_NE(own, processes.cend());
    EXPECT_EQ(own->exePath, QFileInfo(u"/proc/self/exe"_s).canonicalFilePath());
    EXPECT_EQ(own->exeName, QFileInfo(own->exePath).fileName());
    EXPECT_FALSE(TerminateProcessById(0));
}

TEST(Modules, ProgramAndLibrariesAreListed)
{
    const QList<TModuleEntry> modules = ListProcessModules();
    const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    const auto program = std::find_if(
        modules.cbegin(), modules.cend(), [&](const TModuleEntry &m) { return m.path == self; });
    ASSERT_NE(program, modules.cend());
    EXPECT_GT(program->size, 0u);
    EXPECT_TRUE(std::any_of(modules.cbegin(), modules.cend(), [](const TModuleEntry &m) {
        return QFileInfo(m.path).fileName().startsWith(u"libQt6Core"_s);
    }));
}

TEST(ShellOpen, ResultsForMissingFilesProgramsAndDocuments)
{
    QTemporaryDir dir(zubtest::ScratchDir() + u"/shell-XXXXXX"_s);
    EXPECT_EQ(ShellOpen(dir.path() + u"/missing.pdf"_s, QString(), {}, QString()), SE_ERR_FNF);
    EXPECT_EQ(ShellOpen(QString(), QString(), {}, QString()), SE_ERR_FNF);

    // A program gets its arguments as they are, without a shell in between.
    const QString marker = dir.path() + u"/marker"_s;
    EXPECT_GT(ShellOpen(u"/bin/sh"_s, u"open"_s,
                  { u"-c"_s, u"printf '%s' \"$1\" > marker"_s, u"sh"_s, u"a b;c"_s }, dir.path()),
        32);
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(10);
    QThread::msleep(50);
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a b;c"));

    // No desktop handler in a program without a GUI; a verb nothing handles.
    QFile document(dir.path() + u"/doc.txt"_s);
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.close();
    EXPECT_LE(ShellOpen(document.fileName(), QString(), {}, QString()), 32);
    EXPECT_EQ(ShellOpen(document.fileName(), u"print"_s, {}, QString()), SE_ERR_NOASSOC);
}

TEST(ShellOpen, ProbeTellsMissingFromNotExecutable)
{
    QString resolved;
    EXPECT_EQ(ProbeExecutable(u"sh"_s, &resolved), 0);
    EXPECT_TRUE(QFileInfo(resolved).isAbsolute());
    EXPECT_EQ(ProbeExecutable(u"/nonexistent/program"_s), ENOENT);
    EXPECT_EQ(ProbeExecutable(u"no-such-program-anywhere"_s), ENOENT);
    QTemporaryDir dir(zubtest::ScratchDir() + u"/probe-XXXXXX"_s);
    QFile plain(dir.path() + u"/plain"_s);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(ProbeExecutable(plain.fileName()), EACCES);
    EXPECT_EQ(ProbeExecutable(dir.path()), EACCES);
}

TEST(UrlCache, WithoutACacheNothingIsFoundAndADeleterIsAsked)
{
    SetLastSystemError(0);
    EXPECT_FALSE(DeleteUrlCacheEntry(u"http://127.0.0.1/doc.pdf"_s));
    EXPECT_EQ(GetLastSystemError(), ENOENT);
    QString asked;
    SetUrlCacheDeleter([&](const QString &url) {
        asked = url;
        return true;
    });
    EXPECT_TRUE(DeleteUrlCacheEntry(u"http://127.0.0.1/doc.pdf"_s));
    EXPECT_EQ(asked, u"http://127.0.0.1/doc.pdf"_s);
    SetUrlCacheDeleter({});
}

TEST(Accounts, RootAndUnknownAccounts)
{
    quint32 uid = 99;
    ASSERT_TRUE(LookupAccountId(QString(), u"root"_s, &uid));
    EXPECT_EQ(uid, 0u);
    EXPECT_EQ(AccountIdText(uid), u"S-1-22-1-0"_s);
    EXPECT_FALSE(LookupAccountId(QString(), u"no-such-account-here"_s, &uid));
    EXPECT_EQ(GetLastSystemError(), ENOENT);
    EXPECT_FALSE(LookupAccountId(u"some-other-host.example"_s, u"root"_s, &uid));
}
