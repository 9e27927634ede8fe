/*
 * Runs a private MariaDB server for tests, on loopback and with throwaway data. The slow
 * installation of a data folder is done once into a cached template, guarded by a file lock and a
 * stamp of the server program; a start copies that template into a scratch folder and launches the
 * server on it as a helper process. Start has to succeed before Execute or CreateAccount, because
 * both connect to the port it chose. Stop ends the process first and then deletes its folder.
 * Tests that need no server of their own share one, which starts at the first request and ends
 * with the test program.
 */
#include "support/zub_mariadb_server.h"

#include "support/zub_helper_process.h"
#include "support/zub_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <mysql.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zubtest
{

namespace
{

// The server's options that make it quick to start and to stop; nothing it
// writes has to survive a crash.
const QStringList SpeedOptions { u"--skip-name-resolve"_s, u"--innodb-log-file-size=8M"_s,
    u"--innodb-flush-method=nosync"_s, u"--innodb-doublewrite=0"_s };

QString FindProgram(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        // The server program often lives in an sbin folder that an ordinary user's PATH leaves
        // out, so the usual folders are searched as well. The result stays empty when both
        // searches find nothing.
        path = QStandardPaths::findExecutable(
            name, { u"/usr/sbin"_s, u"/usr/bin"_s, u"/usr/local/sbin"_s, u"/usr/local/bin"_s });
    }
    return path;
}

bool IsRoot()
{
    return ::geteuid() == 0;
}

// A port on loopback that nobody listens on right now.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick an unused port, and getsockname then tells which one it was. The
    // socket is closed again before the server starts, so the number is a proposal and not a
    // reservation. A return of 0 means that no port could be found.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Copies hidden files and empty folders too, and stops at the first failure with the part copied
// so far left in place. QFile::copy does not overwrite, so a file already present in the target
// makes the copy fail.
bool CopyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path below the source folder is kept: with from "/c/t" and to "/s/data", the file
        // "/c/t/mysql/x" goes to "/s/data/mysql/x".
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// Where templates are kept: the build folder's cache, else a temporary one.
QString CacheDir()
{
    const QString configured = QString::fromUtf8(Path("ZUB_MARIADB_CACHE"));
    return configured.isEmpty() ? QDir::tempPath() + u"/zub-mariadb"_s : configured;
}

// Identifies the server program the template was made with.
QString ServerStamp(const QString &server)
{
    // Path, size and modification time each stand on a line of their own. Installing another
    // server build at the same path normally changes the size or the time, and so makes the stamp
    // differ.
    const QFileInfo info(server);
    return server + u'\n' + QString::number(info.size()) + u'\n'
        + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'\n';
}

// Holds an advisory lock on a file while it lives; a second process waits.
class TFileLockGuard
{
public:
    explicit TFileLockGuard(const QString &path)
    {
        // A flock belongs to the open file description, which a child process would share through
        // an inherited descriptor. O_CLOEXEC keeps it out of started programs such as the
        // installer, so closing it here really ends the lock.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~TFileLockGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool IsLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The template data folder of this user, made now when it is missing or was
// made with another server program.
QString EnsureTemplate(const QString &server, QString *error)
{
    const QString cache = CacheDir();
    const QString name = u"template-"_s + QString::number(::getuid());
    const QString folder = cache + u'/' + name;
    const QString stampFile = cache + u'/' + name + u".stamp"_s;
    if (!QDir().mkpath(cache)) {
        *error = u"cannot create "_s + cache;
        return QString();
    }
    // Held until this function returns. A second process that needs the template at the same time
    // waits here, then finds the finished stamp and reuses the folder instead of building it
    // again.
    const TFileLockGuard lock(cache + u'/' + name + u".lock"_s);
    if (!lock.IsLocked()) {
        *error = u"cannot lock the template folder in "_s + cache;
        return QString();
    }
    const QString stamp = ServerStamp(server);
    QFile stampReader(stampFile);
    if (QFileInfo::exists(folder) && stampReader.open(QIODevice::ReadOnly)
        && QString::fromUtf8(stampReader.readAll()) == stamp)
        return folder;
    stampReader.close();

    const QString installer = FindProgram(u"mariadb-install-db"_s);
    if (installer.isEmpty()) {
        *error
            = u"mariadb-install-db not found (scripts/install-deps.sh installs mariadb-server)"_s;
        return QString();
    }
    // The stamp goes first and is written last. When a build is interrupted at any point between,
    // no matching stamp exists and the next call builds the template anew.
    QFile::remove(stampFile);
    QDir(folder).removeRecursively();
    // The installer works in a sibling folder that gets the final name only after it succeeded, so
    // a half-installed data folder never stands under the template's name.
    const QString fresh = folder + u".new"_s;
    QDir(fresh).removeRecursively();
    QStringList arguments { u"--no-defaults"_s, u"--datadir="_s + fresh,
        u"--auth-root-authentication-method=normal"_s, u"--skip-test-db"_s };
    // The server programs refuse to run as root unless that user is named explicitly.
    if (IsRoot())
        arguments.append(u"--user=root"_s);
    arguments.append(SpeedOptions);
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(installer, arguments);
    if (!install.waitForStarted(-1) || !install.waitForFinished(-1)
        || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
        *error = u"mariadb-install-db failed:\n"_s + QString::fromUtf8(install.readAll());
        QDir(fresh).removeRecursively();
        return QString();
    }
    QFile writer(stampFile);
    if (!QDir().rename(fresh, folder) || !writer.open(QIODevice::WriteOnly)
        || writer.write(stamp.toUtf8()) < 0) {
        *error = u"cannot keep the template in "_s + folder;
        return QString();
    }
    return folder;
}

QString Quote(const QString &text)
{
    // Doubles backslashes and single quotes for a server that treats the backslash as an escape
    // character, which is the default: a'b\c becomes 'a''b\\c'.
    QString quoted = text;
    quoted.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"''"_s);
    return u'\'' + quoted + u'\'';
}

} // namespace

TMariaDbServer::TMariaDbServer(const QStringList &extraOptions)
    : m_extraOptions(extraOptions)
{
}

TMariaDbServer::~TMariaDbServer()
{
    Stop();
}

bool TMariaDbServer::IsRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString TMariaDbServer::Log() const
{
    return m_process ? m_process->Log() : QString();
}

bool TMariaDbServer::Start(QString *error)
{
    QString reason;
    // Another process may take the free port before the server binds it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool portTaken = false;
        if (StartOnce(&reason, portTaken))
            return true;
        // Only a taken port is worth another attempt, as each attempt picks a new one. A missing
        // program, a failed copy or any other startup error ends the loop at once, and its reason
        // is what the caller gets.
        if (!portTaken)
            break;
    }
    if (error)
        *error = reason;
    return false;
}

bool TMariaDbServer::StartOnce(QString *error, bool &portTaken)
{
    Stop();
    const QString server = FindProgram(u"mariadbd"_s);
    if (server.isEmpty()) {
        *error = u"mariadbd not found (scripts/install-deps.sh installs mariadb-server)"_s;
        return false;
    }
    const QString templateDir = EnsureTemplate(server, error);
    if (templateDir.isEmpty())
        return false;
    // Shared by all servers of this process and raised on each attempt that gets this far, so two
    // servers never use the same folder: a retry after "mariadb-1" works in "mariadb-2".
    static int serial = 0;
    m_folder = ScratchDir() + u"/mariadb-"_s + QString::number(++serial);
    m_dataDir = m_folder + u"/data"_s;
    // Its own folder of temporary files: a server that starts deletes every
    // temporary table file ("#sql...") it finds there, also those of the
    // other servers running at the same time.
    const QString tmpDir = m_folder + u"/tmp"_s;
    if (!CopyFolder(templateDir, m_dataDir) || !QDir().mkpath(tmpDir)) {
        *error = u"cannot copy the template to "_s + m_dataDir;
        return false;
    }
    QString socket = m_folder + u"/s.sock"_s;
    // A Unix socket address holds only about 108 bytes, counted in the encoded name and not in
    // characters. From 100 bytes on, a short name in the temporary folder is used, kept unique by
    // process id and serial.
    if (QFile::encodeName(socket).size() >= 100) {
        socket = QDir::tempPath() + u"/zubmdb-"_s + QString::number(::getpid()) + u'-'
            + QString::number(serial) + u".sock"_s;
    }
    m_port = FreePort();
    QStringList arguments { u"--no-defaults"_s, u"--datadir="_s + m_dataDir,
        u"--tmpdir="_s + tmpDir, u"--socket="_s + socket, u"--port="_s + QString::number(m_port),
        u"--bind-address=127.0.0.1"_s, u"--character-set-server=utf8mb4"_s,
        u"--collation-server=utf8mb4_unicode_ci"_s, u"--skip-log-bin"_s, u"--log-warnings=1"_s,
        u"--performance-schema=0"_s, u"--innodb-buffer-pool-size=32M"_s,
        u"--innodb-temp-data-file-path=ibtmp1:1M:autoextend"_s,
        u"--innodb-buffer-pool-load-at-startup=0"_s, u"--innodb-buffer-pool-dump-at-shutdown=0"_s,
        u"--aria-pagecache-buffer-size=1M"_s, u"--key-buffer-size=1M"_s, u"--query-cache-size=0"_s,
        u"--open-files-limit=2048"_s, u"--table-open-cache=400"_s,
        u"--pid-file="_s + m_dataDir + u"/server.pid"_s };
    if (IsRoot())
        arguments.append(u"--user=root"_s);
    arguments.append(SpeedOptions);
    // They come last because the server lets a later option override an earlier one of the same
    // name.
    arguments.append(m_extraOptions);

    // The server goes with this process, also when a test crashes; its
    // error log is read all the time, so that it never blocks on it.
    m_process = std::make_unique<TTestHelperProcess>(u"the MariaDB server"_s);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    if (!m_process->Launch(server, arguments, error)) {
        Stop();
        return false;
    }
    // Waits end on the server's own line; only a server that hangs for good
    // runs out of the time.
    if (m_process->WaitUntil(
            [this] { return m_process->Log().contains(u"ready for connections"_s); })) {
        // Until this point an ending server counts as a failed start and is told through error
        // alone, which keeps a retry from failing the test. From here on, an end before Stop is a
        // test failure.
        m_process->MarkReady();
        return true;
    }
    // The log lives in the process object, so it has to be read before Stop destroys it.
    portTaken = m_process->Log().contains(u"Address already in use"_s);
    *error = u"the MariaDB server did not start:\n"_s + m_process->Log();
    Stop();
    return false;
}

void TMariaDbServer::Stop()
{
    // a server that ended on its own tells why in its log
    m_process.reset();
    // The process has ended by now, since the helper's destructor waits for it, so nothing writes
    // to the folder while it is removed. With the folder name cleared, a further Stop does
    // nothing.
    if (!m_folder.isEmpty()) {
        QDir(m_folder).removeRecursively();
        m_folder.clear();
        m_dataDir.clear();
    }
}

// Runs the statements in order over one connection of its own and stops at the first that fails;
// the effects of earlier ones, such as a created database, remain.
bool TMariaDbServer::Execute(const QStringList &statements, QString *error)
{
    MYSQL *connection = mysql_init(nullptr);
    if (connection == nullptr)
        return false;
    const auto fail = [&] {
        // The message belongs to the connection and must be copied before that is closed.
        if (error)
            *error = QString::fromUtf8(mysql_error(connection));
        mysql_close(connection);
        return false;
    };
    mysql_optionsv(connection, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (mysql_real_connect(
            connection, "127.0.0.1", "root", "", nullptr, unsigned(m_port), nullptr, 0)
        == nullptr)
        return fail();
    for (const QString &statement : statements) {
        const QByteArray text = statement.toUtf8();
        if (mysql_real_query(connection, text.constData(), static_cast<unsigned long>(text.size()))
            != 0)
            return fail();
        // A result has to be fetched before the connection accepts the next statement. Statements
        // that return no rows give null here.
        if (MYSQL_RES *result = mysql_store_result(connection))
            mysql_free_result(result);
    }
    mysql_close(connection);
    return true;
}

TMariaDbAccount TMariaDbServer::CreateAccount(const QString &stem)
{
    ++m_accounts;
    TMariaDbAccount account;
    account.Database = stem + u'_' + QString::number(m_accounts);
    // The cut keeps the user name short, and the number keeps it unique: two stems that share
    // their first 20 characters still get different users.
    account.User = stem.left(20) + u"_u"_s + QString::number(m_accounts);
    // The quote, the backslash and the non-ASCII letter mean that a login works only if quoting
    // and character set are right on the way to the server.
    account.Password = u"Kw-"_s + QString::number(::getpid()) + u"-ä'\\x"_s;
    // The server runs without name resolution and sees its clients by address, so the account is
    // bound to the address and not to "localhost".
    const QString user = Quote(account.User) + u"@'127.0.0.1'"_s;
    QString error;
    const bool created
        = Execute({ u"CREATE DATABASE `"_s + account.Database
                          + u"` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"_s,
                      u"CREATE USER "_s + user + u" IDENTIFIED BY "_s + Quote(account.Password),
                      u"GRANT ALL ON `"_s + account.Database + u"`.* TO "_s + user },
            &error);
    // A failure marks the current test as failed, but the account is still returned and the test
    // goes on.
    EXPECT_TRUE(created) << error.toStdString();
    return account;
}

namespace
{

std::unique_ptr<TMariaDbServer> &SharedServerSlot()
{
    static std::unique_ptr<TMariaDbServer> server;
    return server;
}

class TStopSharedServer : public ::testing::EmptyTestEventListener
{
    // Ends the server while the test program is still in main, rather than during the destruction
    // of static objects.
    void OnTestProgramEnd(const ::testing::UnitTest &) override { SharedServerSlot().reset(); }
};

} // namespace

TMariaDbServer *SharedMariaDbServer()
{
    static QString failure;
    std::unique_ptr<TMariaDbServer> &server = SharedServerSlot();
    if (!server && failure.isEmpty()) {
        auto started = std::make_unique<TMariaDbServer>();
        QString error;
        if (started->Start(&error)) {
            server = std::move(started);
            ::testing::UnitTest::GetInstance()->listeners().Append(new TStopSharedServer);
        } else {
            // A text that is not empty also marks that the start was tried. Later calls then fail
            // at once with the same reason instead of repeating a slow start, so an empty error
            // needs a substitute.
            failure = error.isEmpty() ? u"unknown reason"_s : error;
        }
    }
    if (!server) {
        ADD_FAILURE() << "no MariaDB server: " << failure.toStdString();
        return nullptr;
    }
    return server.get();
}

} // namespace zubtest
