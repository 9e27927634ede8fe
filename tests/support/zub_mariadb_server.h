#pragma once

// A real MariaDB server for tests: started on loopback in this process's
// scratch folder and stopped again, as root (CI) or as an ordinary user.
//
// The server's data folder is a copy of a template that mariadb-install-db
// makes once per build folder and user (under a file lock, so that parallel
// test processes wait for the first); a server then starts in about a
// second. Each server has its own folder of temporary files. The server dies
// with the test process, also when the test crashes (it is started on the
// main thread); a server that ends before it is stopped prints its log into
// the test's output and fails the test. Waits end on the server's own
// "ready" line, not on a clock.
//
// A test target that uses it calls zub_test_uses_mariadb(<target>) in its
// CMakeLists.txt (tests/support/CMakeLists.txt) and gives its tests the
// label "mariadb". Typical use:
//
//     zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
//     ASSERT_NE(server, nullptr);
//     const zubtest::TMariaDbAccount account = server->CreateAccount(u"orders"_s);
//     // connect to server->Host(), server->Port() with the account

#include <QString>
#include <QStringList>

#include <memory>

namespace zubtest
{

class TTestHelperProcess;

// A database and a user that may use only it.
struct TMariaDbAccount {
    QString Database;
    QString User;
    QString Password;
};

class TMariaDbServer
{
public:
    // Options after the fixed ones ("--version=5.0.2" for an old server).
    explicit TMariaDbServer(const QStringList &extraOptions = {});
    ~TMariaDbServer();
    TMariaDbServer(const TMariaDbServer &) = delete;
    TMariaDbServer &operator=(const TMariaDbServer &) = delete;

    // Starts the server; false with the reason (and the server's log) in
    // error.
    bool Start(QString *error = nullptr);
    // Stops the server (SIGTERM) and waits until it has ended.
    void Stop();
    bool IsRunning() const;

    // Connect by TCP to this address; "localhost" would mean the system's
    // socket.
    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const { return m_port; }
    QString DataDir() const { return m_dataDir; }
    // What the server wrote to its error log so far.
    QString Log() const;
    // The administrator (root without a password, from loopback only).
    QString AdminUser() const { return QStringLiteral("root"); }

    // Runs each statement as the administrator; false with the server's
    // message in error at the first failure.
    bool Execute(const QStringList &statements, QString *error = nullptr);
    // Creates the database (utf8mb4) and a user with a password that has
    // every right on it and no other; the names start with the stem. The
    // test fails when the server refuses.
    TMariaDbAccount CreateAccount(const QString &stem);

private:
    bool StartOnce(QString *error, bool &portTaken);

    QStringList m_extraOptions;
    std::unique_ptr<TTestHelperProcess> m_process;
    QString m_folder;
    QString m_dataDir;
    int m_port = 0;
    int m_accounts = 0;
};

// The server shared by the tests of this process: started on first use and
// stopped when the tests have run. Null (and the current test failed) when
// it cannot start.
TMariaDbServer *SharedMariaDbServer();

} // namespace zubtest
