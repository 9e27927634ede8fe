// The H2 dialect against a real H2 database: a scratch database with a small
// parts list, the fixed select written by the H2 statement, run once as the
// trace text in H2's own shell and once as the executed text with its
// parameters bound, as the driver binds them. Both run in a Java child
// process.

#include "catalogue/zub_sql_statement.h"

#include "catalogue/zub_sql_test_fixture.h"

#include "support/zub_test_support.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zubsqltest;

namespace
{

const QString JavaExecutable = QString::fromUtf8(ZUB_JAVA_EXECUTABLE);
const QString H2Jar = QString::fromUtf8(ZUB_H2_JAR);
const QString BindSource = QString::fromUtf8(ZUB_SQL_H2_BIND_SOURCE);

// Two assemblies whose numbers differ only in case (the column compares
// without case), positions with and without a leading 1, one without a
// position, and materials in two versions.
const QString Fixture = u"create table katalog (k_sach varchar_ignorecase(20), k_pos varchar(10), "
                        "k_matnr varchar(10));"
                        "create table mat (m_matnr varchar(10), m_ver varchar(5), "
                        "m_text varchar(40));"
                        "insert into katalog values ('A''100', '1', 'M1'), ('a''100', '1', 'M1'), "
                        "('A''100', '1', 'M2'), ('A''100', '12', 'M2'), ('A''100', '2', 'M1'), "
                        "('A''100', null, 'M1'), ('B', '1', 'M1');"
                        "insert into mat values ('M1', '1', 'Schraube'), ('M2', '1', 'mutter'), "
                        "('M2', '2', 'Alt');"_s;

// The rows of A'100 (not a'100) with a position starting with 1 or none,
// ordered by position (none first) and by text descending, the first three.
const QList<QStringList> ExpectedRows {
    { u"A'100"_s, u"null"_s, u"Schraube"_s },
    { u"A'100"_s, u"1"_s, u"Schraube"_s },
    { u"A'100"_s, u"1"_s, u"mutter"_s },
};

QString RunJava(const QStringList &arguments)
{
    QProcess java;
    java.setWorkingDirectory(zubtest::ScratchDir());
    java.start(JavaExecutable, arguments);
    EXPECT_TRUE(java.waitForStarted(-1)) << java.errorString().toStdString();
    java.closeWriteChannel();
    java.waitForFinished(-1);
    const QString out = QString::fromUtf8(java.readAllStandardOutput());
    const QString err = QString::fromUtf8(java.readAllStandardError());
    EXPECT_EQ(java.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(java.exitCode(), 0) << err.toStdString() << out.toStdString();
    return out;
}

// The rows of the one result table that the shell printed: the lines
// between the header "K_SACH | ..." and the line "(n rows, ...)".
QList<QStringList> ShellRows(const QString &output)
{
    QList<QStringList> rows;
    bool inTable = false;
    for (const QString &line : output.split(u'\n')) {
        if (line.startsWith(u"K_SACH"_s)) {
            inTable = true;
        } else if (inTable && line.startsWith(u'(')) {
            break;
        } else if (inTable) {
            QStringList cells;
            for (const QString &cell : line.split(u'|'))
                cells.append(cell.trimmed());
            rows.append(cells);
        }
    }
    return rows;
}

QList<QStringList> BoundRows(const QString &output)
{
    QList<QStringList> rows;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts))
        rows.append(line.split(u'\t'));
    return rows;
}

} // namespace

TEST(SqlH2Database, FixedSelect_ReturnsTheExpectedRowsAsTraceAndBound)
{
    ASSERT_TRUE(QFileInfo(JavaExecutable).isExecutable() && QFileInfo::exists(H2Jar))
        << "java and the H2 jar are needed: run scripts/install-deps.sh";

    TFixedFieldInfo info;
    info.CaseInsensitive.insert(u"KATALOG.K_SACH"_s, true);
    auto select = FixedSelect();
    select->RowLimit = 3;
    TZubH2DatabaseSqlStatement h2;
    PlugIn(h2);
    h2.SetLineBreaks(true);
    const QString trace = h2.BuildStatement(&info, *select, false, false);
    h2.SetLineBreaks(false);
    const QString executed = h2.BuildStatement(&info, *select, true, false);
    ASSERT_TRUE(executed.contains(u"substring(katalog.k_sach,0) = ?"_s)) << executed.toStdString();
    ASSERT_EQ(executed.count(u'?'), h2.ParameterCount());

    const QString url = u"jdbc:h2:"_s + zubtest::ScratchDir() + u"/sqltest"_s;
    const QString shellOutput = RunJava({ u"-cp"_s, H2Jar, u"org.h2.tools.Shell"_s, u"-url"_s, url,
        u"-user"_s, u"sa"_s, u"-password"_s, QString(), u"-sql"_s, Fixture + trace });
    ASSERT_FALSE(shellOutput.contains(u"Error:"_s)) << shellOutput.toStdString();
    EXPECT_EQ(ShellRows(shellOutput), ExpectedRows) << shellOutput.toStdString();

    QStringList arguments { u"-cp"_s, H2Jar, BindSource, url, executed };
    arguments.append(h2.Parameters);
    EXPECT_EQ(BoundRows(RunJava(arguments)), ExpectedRows);
}
