// The helper processes of the tests: they end with the test process, an
// early end is reported with the helper's log, and two MariaDB servers
// running at the same time keep their temporary tables apart.

#include "support/zub_helper_process.h"
#include "support/zub_mariadb_server.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <mysql.h>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// Whether the process runs (a zombie that nobody collected does not).
bool ProcessRuns(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

void RunHelperThatDies()
{
    zubtest::TTestHelperProcess helper(u"the dying helper"_s);
    ASSERT_TRUE(helper.Launch(u"sh"_s, { u"-c"_s, u"read line; echo kaputt >&2; exit 3"_s }));
    helper.MarkReady();
    helper.write("go\n");
    helper.waitForFinished(-1);
}

} // namespace

TEST(TestHelperProcess, EndBeforeItWasStopped_IsReportedWithItsLog)
{
    EXPECT_NONFATAL_FAILURE(RunHelperThatDies(), "kaputt");
}

TEST(TestHelperProcess, EndsWithTheTestProcess_EvenWhenThatIsKilled)
{
    if (qEnvironmentVariableIsSet("ZUB_TEST_HELPER_PARENT")) {
        // the child: starts a helper, says its process id and waits to be killed
        zubtest::TTestHelperProcess helper(u"the sleeper"_s);
        ASSERT_TRUE(helper.Launch(u"sleep"_s, { u"600"_s }));
        helper.MarkReady();
        printf("helper %lld\n", static_cast<long long>(helper.processId()));
        fflush(stdout);
        ::pause();
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ZUB_TEST_HELPER_PARENT"_s, u"1"_s);
    QProcess parent;
    parent.setProcessEnvironment(environment);
    parent.start(QCoreApplication::applicationFilePath(),
        { u"--gtest_filter=TestHelperProcess.EndsWithTheTestProcess_EvenWhenThatIsKilled"_s });
    QByteArray output;
    while (!output.contains('\n') || !output.contains("helper ")) {
        ASSERT_TRUE(parent.waitForReadyRead(120000)) << output.toStdString();
        output += parent.readAllStandardOutput();
    }
    const qsizetype at = output.indexOf("helper ");
    const qint64 helper = output.mid(at + 7, output.indexOf('\n', at) - at - 7).trimmed().toLongLong();
    ASSERT_GT(helper, 0) << output.toStdString();
    ASSERT_TRUE(ProcessRuns(helper));

    parent.kill(); // SIGKILL: the test process cleans nothing up
    parent.waitForFinished(-1);
    // the kernel ends the helper; only a broken tie lets this run out
    for (int i = 0; i < 6000 && ProcessRuns(helper); ++i)
        QThread::msleep(20);
    EXPECT_FALSE(ProcessRuns(helper)) << "the helper outlived the killed test process";
    if (ProcessRuns(helper))
        ::kill(pid_t(helper), SIGKILL);
}

TEST(MariaDbTestServers, AServerThatStarts_LeavesTheTemporaryTablesOfAnotherAlone)
{
    zubtest::TMariaDbServer first;
    QString error;
    ASSERT_TRUE(first.Start(&error)) << error.toStdString();
    ASSERT_TRUE(first.Execute({ u"CREATE DATABASE scratch"_s }, &error)) << error.toStdString();
    MYSQL *session = mysql_init(nullptr);
    ASSERT_NE(mysql_real_connect(session, "127.0.0.1", "root", "", nullptr,
                  unsigned(first.Port()), nullptr, 0),
        nullptr);
    const auto run = [&](const char *statement) {
        const bool done = mysql_query(session, statement) == 0;
        if (MYSQL_RES *result = mysql_store_result(session))
            mysql_free_result(result);
        return done;
    };
    // a temporary table of a session lives in the server's temporary files
    ASSERT_TRUE(run("CREATE TEMPORARY TABLE scratch.kept (x INT) ENGINE=Aria"))
        << mysql_error(session);
    ASSERT_TRUE(run("INSERT INTO scratch.kept VALUES (1)")) << mysql_error(session);
    // the folder the server keeps them in
    ASSERT_EQ(mysql_query(session, "SELECT @@tmpdir"), 0);
    MYSQL_RES *folder = mysql_store_result(session);
    ASSERT_NE(folder, nullptr);
    const QDir temporary(QString::fromUtf8(mysql_fetch_row(folder)[0]));
    mysql_free_result(folder);
    ASSERT_FALSE(temporary.entryList({ u"#sql*"_s }, QDir::Files).isEmpty());

    zubtest::TMariaDbServer second;
    ASSERT_TRUE(second.Start(&error)) << error.toStdString();

    EXPECT_FALSE(temporary.entryList({ u"#sql*"_s }, QDir::Files).isEmpty());
    EXPECT_TRUE(run("INSERT INTO scratch.kept SELECT x + 1 FROM scratch.kept"))
        << mysql_error(session);
    EXPECT_TRUE(run("DROP TEMPORARY TABLE scratch.kept")) << mysql_error(session);
    mysql_close(session);
    EXPECT_FALSE(first.Log().contains(u"Errcode"_s)) << first.Log().toStdString();
}
