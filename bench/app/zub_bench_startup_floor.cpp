// The floor of the program's start: what any viewer of an H2 catalogue must
// do before it can show anything. It creates the Java VM through our bridge,
// connects H2's own JDBC driver to the catalogue's data file (read-only, as
// the viewer opens it) and reads every row of KATALOG into memory.
//
//   bench_startup_floor PROJECT_FILE
//
// scripts/bench.sh runs it beside "zubviewer PROJECT -SCREENSHOT:…" and
// compares their times and peak memory.

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "zub_bench_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_startup_floor PROJECT_FILE\n");
        return 2;
    }
    // The demo catalogue keeps its data file in Data/ beside the project.
    const QString data = QFileInfo(arguments.at(1)).absolutePath() + u"/Data/"_s
        + QString::fromUtf16(h2::DataName);
    try {
        // the Java VM with the system's H2 jar, as the viewer creates it
        InitJavaRuntimePaths();
        RegisterJavaJar(SystemH2JarPath());
        TJDBCConnection connection;
        connection.URL = BuildH2Url(H2UrlPrefix(TH2Mode::h2Serialized, QString(), 0), data,
            H2UrlOptions(TH2Mode::h2Serialized, false), false);
        connection.User = QString::fromUtf16(h2::DefaultUser);
        connection.Password = QString::fromUtf16(h2::DefaultUserPassword);
        connection.SetActive(true);
        std::unique_ptr<TJDBCPreparedStatement> select
            = connection.PrepareStatement(u"SELECT * FROM KATALOG"_s);
        std::unique_ptr<TJDBCResultSet> rows = select->ExecuteQuery();
        const QList<QStringList> table = ReadRows(*rows);
        std::printf("%lld rows of KATALOG\n", static_cast<long long>(table.size()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_startup_floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
