// The range select over a compound key against a real H2 database: a table
// keyed by three columns holds every combination of a small grid; each range
// must return exactly the rows whose key lies between its bounds in the
// order of the key fields. The statements run in a Java child process, bound
// as the H2 driver binds them ("?" markers in text order).

#include "catalogue/zub_dbs_database_sql.h"

#include "zub_dbs_test_driver.h"

#include "support/zub_test_support.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zubdbstest;

namespace
{

const QString kRangeJava = QString::fromUtf8(ZUB_JAVA_EXECUTABLE);
const QString kRangeH2Jar = QString::fromUtf8(ZUB_H2_JAR);
const QString kRangeBindSource = QString::fromUtf8(ZUB_SQL_H2_BIND_SOURCE);

using TKey = QStringList;

// a 1..3, b 1..4, c 1..3: single digits, so text order is number order.
QList<TKey> Grid()
{
    QList<TKey> rows;
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 3; ++c)
                rows.append({ QString::number(a), QString::number(b), QString::number(c) });
    return rows;
}

QString RangeFixtureSql()
{
    QStringList values;
    for (const TKey &row : Grid())
        values.append(u"('"_s + row.join(u"', '"_s) + u"')"_s);
    return u"create table kat (a varchar(5), b varchar(5), c varchar(5), "
           "primary key (a, b, c));insert into kat values "_s
        + values.join(u", "_s) + u';';
}

// The rows of the grid between the bounds, both included; an empty bound
// does not limit.
QList<TKey> Expected(const TKey &from, const TKey &to)
{
    QList<TKey> rows;
    for (const TKey &row : Grid()) {
        if ((from.isEmpty() || !(row < from)) && (to.isEmpty() || !(to < row)))
            rows.append(row);
    }
    return rows;
}

QString RunRangeJava(const QStringList &arguments)
{
    QProcess java;
    java.setWorkingDirectory(zubtest::ScratchDir());
    java.start(kRangeJava, arguments);
    EXPECT_TRUE(java.waitForStarted(-1)) << java.errorString().toStdString();
    java.closeWriteChannel();
    java.waitForFinished(-1);
    const QString out = QString::fromUtf8(java.readAllStandardOutput());
    const QString err = QString::fromUtf8(java.readAllStandardError());
    EXPECT_EQ(java.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(java.exitCode(), 0) << err.toStdString() << out.toStdString();
    return out;
}

struct TRange {
    const char *name;
    TKey from;
    TKey to;
};

} // namespace

TEST(DbsRangeSelectH2, CompoundKeyRanges_ReturnExactlyTheRowsInRange)
{
    ASSERT_TRUE(QFileInfo(kRangeJava).isExecutable() && QFileInfo::exists(kRangeH2Jar))
        << "java and the H2 jar are needed: run scripts/install-deps.sh";

    const QString url = u"jdbc:h2:"_s + zubtest::ScratchDir() + u"/rangetest"_s;
    const QString shell = RunRangeJava({ u"-cp"_s, kRangeH2Jar, u"org.h2.tools.Shell"_s, u"-url"_s,
        url, u"-user"_s, u"sa"_s, u"-password"_s, QString(), u"-sql"_s, RangeFixtureSql() });
    ASSERT_FALSE(shell.contains(u"Error:"_s)) << shell.toStdString();

    const TRange ranges[] = {
        { "Across", { u"1"_s, u"2"_s, u"2"_s }, { u"2"_s, u"3"_s, u"1"_s } },
        { "EqualPrefix", { u"2"_s, u"2"_s, u"1"_s }, { u"2"_s, u"3"_s, u"2"_s } },
        { "EqualAfterDifference", { u"1"_s, u"1"_s, u"2"_s }, { u"1"_s, u"3"_s, u"2"_s } },
        { "Single", { u"3"_s, u"1"_s, u"3"_s }, { u"3"_s, u"1"_s, u"3"_s } },
        { "FromOnly", { u"3"_s, u"4"_s, u"2"_s }, {} },
        { "ToOnly", {}, { u"1"_s, u"2"_s, u"1"_s } },
        { "Empty", { u"2"_s, u"2"_s, u"2"_s }, { u"2"_s, u"1"_s, u"3"_s } },
    };
    // All ranges in one statement, each labelled by its position, so that
    // java starts once: the markers stay in text order.
    TTestDriver driver;
    driver.PositionalMarkers = true;
    const QStringList keys { u"A"_s, u"B"_s, u"C"_s };
    QStringList selects;
    QStringList parameters;
    for (int i = 0; i < int(std::size(ranges)); ++i) {
        const TRange &range = ranges[i];
        QStringList markers;
        const QString sql = driver.BuildRangeSelect(u"KAT"_s, keys, range.from, range.to, keys,
            TZubDbsDataBaseSQL::FromPrefix, TZubDbsDataBaseSQL::ToPrefix, &markers);
        selects.append(u"select "_s + QString::number(i) + u" as r, q.* from ("_s + sql + u") q"_s);
        parameters.append(TZubDbsDataBaseSQL::RangeParameterValues(markers, range.from, range.to,
            TZubDbsDataBaseSQL::FromPrefix, TZubDbsDataBaseSQL::ToPrefix));
    }
    const QString statement = selects.join(u" union all "_s) + u" order by r, a, b, c"_s;
    QStringList arguments { u"-cp"_s, kRangeH2Jar, kRangeBindSource, url, statement };
    arguments.append(parameters);
    QList<QList<TKey>> rows(std::size(ranges));
    for (const QString &line : RunRangeJava(arguments).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList cells = line.split(u'\t');
        rows[cells.takeFirst().toInt()].append(cells);
    }
    for (int i = 0; i < int(std::size(ranges)); ++i) {
        EXPECT_EQ(rows.at(i), Expected(ranges[i].from, ranges[i].to)) << ranges[i].name;
    }
}
