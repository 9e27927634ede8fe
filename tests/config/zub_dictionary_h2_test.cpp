// The data dictionary against a real H2 database: the built-in tables of every
// database version and two project dictionaries with overrides become CREATE
// TABLE and CREATE INDEX statements, run by H2's own shell on a scratch
// database in a Java child process. H2 must accept every statement and hold
// as many tables, columns, key columns and indexes as the dictionaries give.

#include "dictionary_sql.h"
#include "dictionary_test_fixture.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace dictionarytest;

namespace
{

const QString JavaExecutable = QString::fromUtf8(ZUB_JAVA_EXECUTABLE);
const QString H2Jar = QString::fromUtf8(ZUB_H2_JAR);

// The counts per schema, under the names the queries below print.
void Count(
    const TZubDataBaseDescription &description, const QString &schema, QMap<QString, int> &counts)
{
    int columns = 0;
    int keyColumns = 0;
    int indexes = 0;
    for (int t = 0; t < description.TableCount(); ++t) {
        const TZubDataBaseTable &table = *description.GetTable(t);
        columns += table.FieldCount();
        const TZubDataBaseIndex *primary = table.GetPrimaryIndex();
        if (primary)
            keyColumns += int(primary->Fields.size());
        indexes += table.IndexCount() - (primary ? 1 : 0);
    }
    counts.insert(u"TABLES "_s + schema, description.TableCount());
    counts.insert(u"COLUMNS "_s + schema, columns);
    counts.insert(u"KEYS "_s + schema, keyColumns);
    counts.insert(u"INDEXES "_s + schema, indexes);
}

const QString CountQueries
    = u"SELECT 'TABLES ' || TABLE_SCHEMA || ' ' || COUNT(*) AS R FROM INFORMATION_SCHEMA.TABLES "
      "WHERE TABLE_SCHEMA LIKE 'V%' OR TABLE_SCHEMA LIKE 'PROJ%' GROUP BY TABLE_SCHEMA; "
      "SELECT 'COLUMNS ' || TABLE_SCHEMA || ' ' || COUNT(*) AS R FROM INFORMATION_SCHEMA.COLUMNS "
      "WHERE TABLE_SCHEMA LIKE 'V%' OR TABLE_SCHEMA LIKE 'PROJ%' GROUP BY TABLE_SCHEMA; "
      "SELECT 'KEYS ' || k.TABLE_SCHEMA || ' ' || COUNT(*) AS R "
      "FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE k JOIN INFORMATION_SCHEMA.TABLE_CONSTRAINTS c "
      "ON k.CONSTRAINT_SCHEMA = c.CONSTRAINT_SCHEMA AND k.CONSTRAINT_NAME = c.CONSTRAINT_NAME "
      "WHERE c.CONSTRAINT_TYPE = 'PRIMARY KEY' GROUP BY k.TABLE_SCHEMA; "
      "SELECT 'INDEXES ' || INDEX_SCHEMA || ' ' || COUNT(*) AS R FROM INFORMATION_SCHEMA.INDEXES "
      "WHERE INDEX_TYPE_NAME <> 'PRIMARY KEY' GROUP BY INDEX_SCHEMA"_s;

QMap<QString, int> PrintedCounts(const QString &output)
{
    static const QRegularExpression line(uR"(^((?:TABLES|COLUMNS|KEYS|INDEXES) \S+) (\d+)\s*$)"_s,
        QRegularExpression::MultilineOption);
    QMap<QString, int> counts;
    auto matches = line.globalMatch(output);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        counts.insert(match.captured(1), match.captured(2).toInt());
    }
    return counts;
}

// A suite name of its own: the dictionary tests without a database have the
// same fixture, and each suite is one ctest test with its own labels.
class DictionaryH2 : public DictionaryTest
{
};

TEST_F(DictionaryH2, H2_AcceptsTheTablesOfEveryVersionAndOfTheProject)
{
    ASSERT_TRUE(QFileInfo(JavaExecutable).isExecutable() && QFileInfo::exists(H2Jar))
        << "java and the H2 jar are needed: run scripts/install-deps.sh";

    QString script;
    QMap<QString, int> expected;
    const auto add = [&](const TZubDataBaseDescription &description, const QString &schema) {
        script += CreateTableStatements(description, schema);
        Count(description, schema, expected);
    };
    for (const double version : { 3.9, 4.0, 4.1, 4.3, 4.4, 4.6, 4.8, 4.85, 4.9, 5.1, 5.2, 5.3, 5.4,
             5.5, 5.6, 5.7, 5.8, 5.9, 6.0, 6.1 })
        add(Default(version), u'V' + QString::number(version).replace(u'.', u'_'));

    // The project lengthens the part numbers and long texts, marks a field
    // multilingual and case-insensitive, adds a field and indexes to MAT and
    // declares a table of its own with a key; below 5.1 it declares S_SET,
    // which gets its fallback key.
    config->WriteAttributeInteger(DictionaryKey::Tables.toString(), u"DefaultLenTextLang"_s, 80);
    SetField(u"KATALOG"_s, u"K_VARI"_s, u"Size"_s, 30);
    SetFieldBool(u"KATALOG"_s, u"K_POS"_s, u"MehrSprachig"_s, true);
    SetFieldBool(u"MAT"_s, u"M_STATUS"_s, u"CaseInsensitive"_s, true);
    SetField(u"MAT"_s, u"M_WEIGHT"_s, u"Typ"_s, FeldTyp::Float);
    const QString matIndexes = DictionaryTableKey(u"MAT"_s) + u"\\UserIndexe"_s;
    config->WriteStrings(matIndexes + u"\\A\\Fields"_s, { u"M_WEIGHT"_s, u"M_STATUS"_s });
    SetField(u"MYTAB"_s, u"MY_KEY"_s, u"Size"_s, 12);
    SetField(u"MYTAB"_s, u"MY_NOTE"_s, u"Typ"_s, FeldTyp::Memo);
    const QString myIndexes = DictionaryTableKey(u"MYTAB"_s) + u"\\UserIndexe"_s;
    config->WriteStrings(myIndexes + u"\\K\\Fields"_s, { u"MY_KEY"_s });
    config->WriteBool(myIndexes + u"\\K\\Unique"_s, true);
    for (const char *field : { "ST_ST_NR", "ST_VER", "ST_BESTFLAG" })
        SetField(u"S_SET"_s, QString::fromUtf8(field), u"Size"_s, 24);
    const TZubDataBaseDescription project = Read(6.1);
    ASSERT_EQ(project.FindField(u"MAT"_s, u"M_MATNR"_s)->Size(), 30);
    ASSERT_TRUE(project.FindTable(u"MYTAB"_s)->GetPrimaryIndex());
    add(project, u"PROJ"_s);
    const TZubDataBaseDescription older = Read(5.0);
    ASSERT_TRUE(older.FindTable(u"S_SET"_s)->GetPrimaryIndex());
    add(older, u"PROJ50"_s);

    const QString scriptPath = folder + u"/dictionary.sql"_s;
    configtest::WriteBytes(scriptPath, script.toUtf8());
    QProcess java;
    java.setWorkingDirectory(folder);
    java.start(JavaExecutable,
        { u"-cp"_s, H2Jar, u"org.h2.tools.Shell"_s, u"-url"_s,
            u"jdbc:h2:"_s + folder + u"/scratch"_s, u"-user"_s, u"sa"_s, u"-password"_s, QString(),
            u"-sql"_s,
            u"RUNSCRIPT FROM '"_s + scriptPath + u"' CHARSET 'UTF-8'; "_s + CountQueries });
    ASSERT_TRUE(java.waitForStarted(-1)) << java.errorString().toStdString();
    java.closeWriteChannel();
    java.waitForFinished(-1);
    const QString output = QString::fromUtf8(java.readAllStandardOutput())
        + QString::fromUtf8(java.readAllStandardError());
    ASSERT_EQ(java.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(java.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(u"Error:"_s)) << output.toStdString();

    const QMap<QString, int> printed = PrintedCounts(output);
    EXPECT_EQ(printed, expected) << output.toStdString();
    EXPECT_EQ(expected.value(u"TABLES V6_1"_s), 49);
}

} // namespace
