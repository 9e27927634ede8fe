// The Oracle driver's logic against a scripted session (no Oracle server or
// client can run here): names, like patterns, row limits, bind names, the
// log-on, transactions, the special update mode, batches, metadata from
// result rows and the table definitions.

#include "database/zub_dbs_oracle.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_sql_trace.h"
#include "config/zub_config_nat.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"

#include "zub_fake_sql_session.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zubtest::FakeAnswer;
using zubtest::FakeRun;
using zubtest::FakeServer;
using zubtest::FakeSession;

namespace
{

// Ends with the separator, so that a setting's name can be appended directly.
const QString kOracleKey = u"DATABASE\\OracleNative\\"_s;

// Keeps the texts and answers mrOk at once, so a test can check what the user would have been
// told.
class TOracleMessages : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        return mrOk;
    }
    QStringList Texts;
};

// Configuration with two small tables. KATALOG has short columns, one of them case-insensitive,
// and a time stamp; NOTIZ has a memo and a blob and counts as user data. These differences select
// the branches for index expressions, update mode, column types and grants.
class TOracleTestConfig : public IZubDriverConfig
{
public:
    // A table is added before its fields, and the fields before the indexes that name them.
    TOracleTestConfig()
    {
        Dictionary.AddTable(u"KATALOG"_s, u"Katalog"_s, 0, 0);
        Dictionary.AddField(u"KATALOG"_s, u"K_NR"_s, QString(), 5, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_TXT"_s, QString(), 40, FeldTyp::String,
            FieldFlag::CaseInsensitive, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_ANZ"_s, QString(), 0, FeldTyp::Integer, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_FLAG"_s, QString(), 1, FeldTyp::Boolean, 0, 0, false);
        Dictionary.AddField(
            u"KATALOG"_s, u"T_STAMP"_s, QString(), 14, FeldTyp::String, 0, 0, false);
        // The index marked true appears as the primary key in the create statement; the one marked
        // false becomes a create index statement.
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_NR"_s }, true);
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_ANZ"_s, u"K_TXT"_s }, false);
        Dictionary.AddTable(u"NOTIZ"_s, u"Notiz"_s, 0, 0);
        Dictionary.AddField(u"NOTIZ"_s, u"N_NR"_s, QString(), 10, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"NOTIZ"_s, u"N_TEXT"_s, QString(), 0, FeldTyp::Memo, 0, 0, false);
        Dictionary.AddField(u"NOTIZ"_s, u"N_PIC"_s, QString(), 0, FeldTyp::Blob, 0, 0, false);
        Dictionary.AddIndex(u"NOTIZ"_s, { u"N_NR"_s }, true);
    }
    const TZubDataBaseDescription *GetDataDictionary() const override { return &Dictionary; }
    QString GetTableDisplayName(const QString &table) const override { return table; }
    QString GetFieldDisplayName(const QString &, const QString &field) const override
    {
        return field;
    }
    IZubConfigNat *GetSettings() const override { return Settings; }
    // The answer decides the rights of the read-only role on a new table: NOTIZ gets "grant all",
    // KATALOG "grant select".
    bool IsUserDataTable(const QString &table) const override
    {
        return table.compare(u"NOTIZ"_s, Qt::CaseInsensitive) == 0;
    }

    TZubDataBaseDescription Dictionary;
    // Not owned; the fixture points it at its own settings object.
    IZubConfigNat *Settings = nullptr;
};

class OracleDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&m_messages);
        ASSERT_TRUE(m_settings.OpenConfigFile(zubtest::NewFolder() + u"/project.cfg"_s, true));
        m_settings.WriteString(kOracleKey + u"Alias"_s, u"CATDB"_s);
        m_settings.WriteString(kOracleKey + u"TableSpace"_s, u"ZUB"_s);
        m_config.Settings = &m_settings;
        m_driver.SetConfig(&m_config);
        // Each session the driver asks for works on the same m_server, so answers and recorded
        // runs outlive a disconnect and a new log-on.
        m_driver.SetSessionFactory([this] { return std::make_unique<FakeSession>(m_server); });
        // Must be in place before the log-on, which reads the server version from this banner.
        m_server.Answer(u"v$version"_s, { u"BANNER"_s },
            { { QByteArray(
                "Oracle Database 10g Enterprise Edition Release 10.2.0.1.0 - Production") } });
    }
    void TearDown() override { SetMessageSink(nullptr); }

    // Logs on and then clears the recorded runs and commits, so that tests can count from run 0
    // and commit 1. The counters for prepares and rollbacks are left alone. A failed ASSERT leaves
    // this helper but not the calling test.
    void Connect()
    {
        QString user = u"zubuser"_s;
        QString password = u"pw"_s;
        m_driver.SetConnected(true, user, password, false, false, false);
        ASSERT_TRUE(m_driver.IsConnected());
        m_server.Runs.clear();
        m_server.Commits = 0;
    }

    // The order of the pairs matters to tests that compare whole statements, as the columns appear
    // in that order.
    TZubRecord Record(const QList<QPair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &value : values)
            record.SetValue(value.first, value.second);
        return record;
    }

    // The statements that ran directly rather than prepared with parameters; table definitions and
    // grants are among them.
    QStringList Ddl() const
    {
        QStringList ddl;
        for (const FakeRun &run : m_server.Runs) {
            if (run.Direct)
                ddl.append(run.Sql);
        }
        return ddl;
    }

    TOracleMessages m_messages;
    TZubConfigNat m_settings;
    TOracleTestConfig m_config;
    FakeServer m_server;
    // Declared last and so destroyed first, while the server, configuration and settings it refers
    // to still exist.
    TZubDbsDatabaseSQLOracleNative m_driver;
};

} // namespace

// --- texts ----------------------------------------------------------------------------------

TEST(OracleTexts, NamesPatternsAndVersions)
{
    TZubDbsDatabaseSQLOracleNative driver;
    // Set by hand because no log-on takes place here. In the connected tests the owner comes from
    // the TableSpace setting.
    driver.TableOwner = u"ZUB"_s;
    EXPECT_EQ(driver.TableSqlName(u"KATALOG"_s), u"ZUB.katalog"_s);
    EXPECT_EQ(driver.PlainTableSqlName(u"KATALOG"_s), u"katalog"_s);
    EXPECT_EQ(driver.ToLikePattern(u"100%_a*"_s), u"100\\%\\_a%"_s);
    EXPECT_EQ(driver.ToLikePattern(u"c:\\x?"_s), u"c:\\\\x_"_s);
    // Oracle has no escape character for like unless the statement names one, so without this
    // clause the backslashes from ToLikePattern would be matched as ordinary characters.
    EXPECT_EQ(driver.BuildWhereClause({ u"K_TXT"_s }, u"like"_s),
        u" where (k_txt like :Param0 ESCAPE '\\')"_s);
    EXPECT_EQ(driver.GetCapabilities(), 0x43);
    // One table with byte semantics is enough to clear the lowest bit for the whole driver: 0x43
    // becomes 0x42.
    driver.ByteSemanticsTables.insert(u"KATALOG"_s);
    EXPECT_EQ(driver.GetCapabilities(), 0x42);
    EXPECT_EQ(driver.GetSizeLimit(1), 2000);
    // The dotted number is taken, not the "10g" that comes earlier in the banner. Without such a
    // number the result is "0".
    EXPECT_EQ(OracleVersionFromBanner(u"Oracle Database 10g Release 10.2.0.1.0 - Production"_s),
        u"10.2.0.1.0"_s);
    EXPECT_EQ(OracleVersionFromBanner(u"no version"_s), u"0"_s);
    // No owner set: no statement can name a table.
    driver.TableOwner.clear();
    EXPECT_THROW(driver.TableSqlName(u"KATALOG"_s), QKException);
    // The owner goes into the statements unquoted, so a text that is no plain name is refused just
    // like an empty one.
    driver.TableOwner = u"ZUB; drop"_s;
    EXPECT_THROW(driver.TableSqlName(u"KATALOG"_s), QKException);
}

TEST(OracleTexts, TnsNamesAliases)
{
    // Only names outside all brackets are aliases, so HOST or PORT are not listed. The comment
    // line is skipped although it holds an equals sign, and a comma separates two aliases for one
    // entry. The last "catdb" repeats the first alias in another case and is dropped; the first
    // spelling stays.
    QByteArray text
        = "# comment = (x)\n"
          "CATDB =\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = TCP)(HOST = db)(PORT = 1521))\n"
          "    (CONNECT_DATA = (SERVICE_NAME = cat)))\n"
          "TEST, TEST.WORLD=(DESCRIPTION=(ADDRESS=(HOST=t)))\n"
          "catdb = (DESCRIPTION=)\n";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(
        ReadTnsNamesAliases(buffer), (QStringList { u"CATDB"_s, u"TEST"_s, u"TEST.WORLD"_s }));
}

TEST(OracleClient, MissingClientIsSaidWhenChosen)
{
    const QString folder = zubtest::NewFolder();
    // A driver list with one entry that is not Oracle's, so the result does not depend on what is
    // installed on the machine.
    QFile ini(folder + u"/odbcinst.ini"_s);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[FreeTDS]\nDriver=/nonexistent/libtdsodbc.so\n");
    ini.close();
    // Tells unixODBC where to find odbcinst.ini, so it has to be set before the driver list is
    // looked at. It stays set for the rest of the process.
    qputenv("ODBCSYSINI", folder.toLocal8Bit());
    PrepareOracleEnvironment();
    // With this value the client exchanges texts as UTF-8, which matches the bytes that the tests
    // below expect in the parameters.
    EXPECT_EQ(qgetenv("NLS_LANG"), QByteArray("AMERICAN_AMERICA.UTF8"));
    EXPECT_FALSE(IsOracleClientAvailable());
    TZubDbsDatabaseSQLOracleNative driver;
    EXPECT_FALSE(driver.IsDriverAvailable());
    QString user;
    QString password;
    try {
        driver.SetConnected(true, user, password, false, false, false);
        FAIL() << "connected without a client";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"Oracle-Client"_s)) << e.what();
    }
    // The same call with the fifth argument set to true does not throw; the failure shows only in
    // IsConnected.
    driver.SetConnected(true, user, password, false, true, false);
    EXPECT_FALSE(driver.IsConnected());
}

// --- log-on -----------------------------------------------------------------------------------

TEST_F(OracleDriver, LogOnReadsTheVersionAndRunsTheInitStatements)
{
    // The blank entry in the middle must be skipped, so two statements are expected from three
    // lines.
    m_settings.WriteStrings(kOracleKey + u"SessionInitStatements"_s,
        { u"alter session set NLS_SORT=BINARY"_s, u"   "_s,
            u"alter session set OPTIMIZER_MODE=ALL_ROWS"_s });
    // Both values contain characters with a meaning in an ODBC connection string. Each value is
    // put in braces and a closing brace inside it is doubled: "x}y;Driver=evil" becomes
    // "{x}}y;Driver=evil}". The semicolon then belongs to the password and starts no new entry.
    QString user = u"a;b"_s;
    QString password = u"x}y;Driver=evil"_s;
    m_driver.SetConnected(true, user, password, false, false, false);
    ASSERT_TRUE(m_driver.IsConnected());
    EXPECT_EQ(m_driver.ServerVersion, u"10.2.0.1.0"_s);
    EXPECT_TRUE(m_driver.CharSemantics);
    EXPECT_TRUE(
        m_server.OpenedWith.first().endsWith(u"DBQ={CATDB};UID={a;b};PWD={x}}y;Driver=evil}"_s))
        << m_server.OpenedWith.first().toStdString();
    // The version query is a recorded run as well, so the direct runs are picked out to leave the
    // initial statements in their order.
    QStringList direct;
    for (const FakeRun &run : m_server.Runs) {
        if (run.Direct)
            direct.append(run.Sql);
    }
    EXPECT_EQ(direct,
        (QStringList { u"alter session set NLS_SORT=BINARY"_s,
            u"alter session set OPTIMIZER_MODE=ALL_ROWS"_s }));

    m_server.Answer(u"v$version"_s, { u"BANNER"_s },
        { { QByteArray("Oracle8i Release 8.1.7.0.0 - Production") } });
    // The version is read at log-on, so the new banner needs a disconnect first. Lengths in
    // characters came with Oracle 9, which is why 8.1.7 must turn CharSemantics off.
    m_driver.SetConnected(false, user, password, false, false, false);
    m_driver.SetConnected(true, user, password, false, false, false);
    EXPECT_FALSE(m_driver.CharSemantics);
}

TEST_F(OracleDriver, NoOwnerNoLogOn)
{
    m_settings.WriteString(kOracleKey + u"TableSpace"_s, QString());
    QString user = u"u"_s;
    QString password = u"p"_s;
    m_driver.SetConnected(true, user, password, false, false, false);
    EXPECT_FALSE(m_driver.IsConnected());
    // The missing owner is noticed before a session is opened. The user gets one message and the
    // call returns without an exception.
    EXPECT_TRUE(m_server.OpenedWith.isEmpty());
    ASSERT_EQ(m_messages.Texts.size(), 1);
    EXPECT_TRUE(m_messages.Texts.first().contains(u"Owner"_s));
}

// --- queries ------------------------------------------------------------------------------------

TEST_F(OracleDriver, RowLimitWrapsTheSortedQuery)
{
    // Oracle numbers the rows before it sorts them. A rownum condition beside the order by would
    // pick five arbitrary rows and sort those, so the sorted query has to be the inner one.
    Connect();
    const TZubQueryHandle query = m_driver.OpenKeyQuery(
        u"KATALOG"_s, { u"K_NR"_s }, { u"4711"_s }, { u"K_TXT"_s }, 5, false);
    m_driver.AbfrageClose(query);
    ASSERT_EQ(m_server.Runs.size(), 1u);
    EXPECT_EQ(m_server.Runs[0].Sql,
        u"select * from (select * from ZUB.katalog where (k_nr = :Param0) order by k_txt) where rownum <= 5"_s);
    EXPECT_EQ(m_server.Runs[0].Params.at(0).Kind, TZubSqlParam::Text8Bit);
    EXPECT_EQ(m_server.Runs[0].Params.at(0).Value.toByteArray(), QByteArray("4711"));
    // The closed handle waits in the cache for the same text.
    const int prepares = m_server.Prepares;
    // The key value is now "1" instead of "4711", but values are bound and not written into the
    // text. The statement is therefore the same and needs no second prepare.
    m_driver.AbfrageClose(
        m_driver.OpenKeyQuery(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, { u"K_TXT"_s }, 5, false));
    EXPECT_EQ(m_server.Prepares, prepares);
}

TEST_F(OracleDriver, RangeQueryBindsByTheNamesInItsText)
{
    Connect();
    const TZubQueryHandle query = m_driver.CreateAbfrageRange(u"KATALOG"_s,
        { u"K_NR"_s, u"K_TXT"_s }, { u"A"_s, u"Grüße"_s }, { u"B"_s, u"z"_s }, {}, 10);
    m_driver.AbfrageClose(query);
    const FakeRun &run = m_server.Runs.at(0);
    EXPECT_TRUE(run.Sql.startsWith(u"select * from (select * from ZUB.katalog where "_s));
    EXPECT_TRUE(run.Sql.endsWith(u") where rownum <= 10"_s));
    // The names are read from the finished text, and there must be as many parameters as names.
    const QStringList names = OracleBindNames(run.Sql);
    ASSERT_EQ(names.size(), int(run.Params.size()));
    EXPECT_TRUE(names.contains(u"FROMWERTE1"_s));
    EXPECT_TRUE(names.contains(u"TOWERTE0"_s));
    // Values are looked up by name, so the test does not rely on the order in the text. The number
    // is the position of the key field: FROMWERTE1 is the lower bound of K_TXT, TOWERTE0 the upper
    // bound of K_NR.
    for (const TZubSqlParam &param : run.Params) {
        if (param.Name == u"FROMWERTE1"_s) {
            EXPECT_EQ(param.Value.toByteArray(), u"Grüße"_s.toUtf8());
        }
        if (param.Name == u"TOWERTE0"_s) {
            EXPECT_EQ(param.Value.toByteArray(), QByteArray("B"));
        }
    }
}

TEST_F(OracleDriver, EmptyTextIsStoredAsABlankAndReadBackEmpty)
{
    Connect();
    m_driver.InsertRecord(
        u"KATALOG"_s, Record({ { u"K_NR"_s, u"1"_s }, { u"K_TXT"_s, QString() } }), QString());
    const FakeRun &insert = m_server.Runs.at(0);
    EXPECT_EQ(insert.Sql, u"insert into  ZUB.katalog (k_nr,k_txt) values (:k_nr,:k_txt)"_s);
    // Oracle treats an empty text as null, and the text columns are created as not null, so the
    // insert would fail without the blank.
    EXPECT_EQ(insert.Params.at(1).Value.toByteArray(), QByteArray(" "));
    EXPECT_EQ(m_server.Commits, 1);

    m_server.Answer(u"select * from ZUB.katalog"_s, { u"K_NR"_s, u"K_TXT"_s },
        { { QByteArray("1"), QByteArray(" ") } });
    const TZubQueryHandle query
        = m_driver.CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, {});
    TZubRecord record;
    m_driver.AbfrageGetRecord(query, record);
    // The single blank turns back into an empty text, so the caller does not notice the
    // replacement.
    EXPECT_EQ(record.Value(u"K_TXT"_s), QString());
    EXPECT_EQ(record.Value(u"K_NR"_s), u"1"_s);
    m_driver.AbfrageClose(query);
}

TEST_F(OracleDriver, RecordExistsWithAndWithoutKeys)
{
    Connect();
    // This piece of text occurs in both statements, so one answer serves the call with keys and
    // the one without.
    m_server.Answer(u"rownum <= 1"_s, { u"K_NR"_s }, { { QByteArray("1") } });
    EXPECT_TRUE(m_driver.RecordExists(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }));
    EXPECT_TRUE(m_driver.RecordExists(u"KATALOG"_s, {}, {}));
    EXPECT_EQ(m_server.Statements(),
        (QStringList { u"select * from ZUB.katalog  where (k_nr = :Param0) and (rownum <= 1)"_s,
            u"select * from ZUB.katalog where (rownum <= 1)"_s }));
    // RecordExists has to close the queries it opens, as its caller never sees a handle.
    EXPECT_EQ(m_driver.OpenQueryCount(), 0);
}

TEST_F(OracleDriver, SqlStringBindsThroughTheDriversConversion)
{
    Connect();
    // The trace is not part of the fixture, so rows from earlier tests are cleared first.
    ClearSqlTrace();
    m_driver.AbfrageClose(m_driver.CreateAbfrageSqlString(
        u"select * from ZUB.katalog where k_txt = :TXT"_s, { u"TXT"_s }, { u"Grüße"_s }));
    EXPECT_EQ(m_server.Runs.at(0).Params.at(0).Value.toByteArray(), u"Grüße"_s.toUtf8());
    // The trace shows the value as readable text, although the parameter was sent as UTF-8 bytes.
    EXPECT_EQ(
        GetLastTracedSql(), u"select * from ZUB.katalog where k_txt = :TXT;( \"TXT = Grüße\" )"_s);
}

TEST_F(OracleDriver, BuiltSelectIsTracedWithWhetherItGaveRows)
{
    Connect();
    ClearSqlTrace();
    TSqlSelect select;
    select.SetFromTable(u"KATALOG"_s);
    select.Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_TXT"_s, u"="_s, u"Abc"_s);
    // No answer is registered for this select, so it gives no rows and the trace records "0".
    m_driver.AbfrageClose(m_driver.CreateAbfrageSql(QString(), select));
    const QList<TSqlTraceRow> trace = GetSqlTrace();
    ASSERT_FALSE(trace.isEmpty());
    EXPECT_TRUE(trace.last().Statement.contains(u"katalog"_s)) << trace.last().Statement.toStdString();
    EXPECT_EQ(trace.last().Result, u"0"_s) << "no rows";
}

// --- writes
// ------------------------------------------------------------------------------------------

TEST_F(OracleDriver, WritesCommitAtOnceOutsideAnExplicitTransaction)
{
    Connect();
    m_driver.DeleteRecords(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s });
    EXPECT_EQ(m_server.Statements().last(), u"delete from ZUB.katalog  where (k_nr = :Param0)"_s);
    EXPECT_EQ(m_server.Commits, 1);
    m_driver.StartTransaction();
    EXPECT_TRUE(m_driver.InTransaction());
    m_driver.DeleteRecords(u"KATALOG"_s, { u"K_NR"_s }, { u"2"_s });
    m_driver.InsertRecord(u"KATALOG"_s, Record({ { u"K_NR"_s, u"3"_s } }), QString());
    // Still the one commit of the first delete: both writes inside the transaction wait for the
    // explicit Commit.
    EXPECT_EQ(m_server.Commits, 1);
    m_driver.Commit();
    EXPECT_EQ(m_server.Commits, 2);
    EXPECT_FALSE(m_driver.InTransaction());
    // A failed write outside a transaction leaves nothing for the next
    // commit.
    m_server.Fail(u"insert into"_s, u"ORA-00001: unique constraint violated"_s);
    EXPECT_THROW(m_driver.InsertRecord(u"KATALOG"_s, Record({ { u"K_NR"_s, u"3"_s } }), QString()),
        QKDBException);
    // The failed write is rolled back at once. Otherwise its open work would be saved along with
    // the next successful write.
    EXPECT_EQ(m_server.Rollbacks, 1);
}

TEST_F(OracleDriver, InsertRecordsSendsBlocksOfTheBindLimit)
{
    Connect();
    TZubRecords records;
    // 300 records of 10 fields make 3000 values. With at most 2000 in a statement the first block
    // takes 200 records and the second the other 100, which makes 1000 values.
    for (int i = 0; i < 300; ++i) {
        TZubRecord record;
        for (int f = 0; f < 10; ++f)
            record.SetValue(u"F%1"_s.arg(f), QString::number(i));
        records.Add(record);
    }
    m_driver.InsertRecords(u"KATALOG"_s, records, QString());
    ASSERT_EQ(m_server.Runs.size(), 2u);
    EXPECT_EQ(m_server.Runs[0].Params.size(), 2000u);
    EXPECT_EQ(m_server.Runs[1].Params.size(), 1000u);
    EXPECT_TRUE(m_server.Runs[0].Sql.startsWith(
        u"begin\r\n\r\ninsert into  ZUB.katalog (f0,f1,f2,f3,f4,f5,f6,f7,f8,f9) values (:f0_0,:f1_0,"_s));
    EXPECT_TRUE(m_server.Runs[0].Sql.endsWith(u":f9_199);\r\nend;"_s));
    // The numbering in the names starts again with each block, so f0_0 in the second run belongs
    // to record 200.
    EXPECT_EQ(m_server.Runs[1].Params.at(0).Name, u"f0_0"_s);
    EXPECT_EQ(m_server.Runs[1].Params.at(0).Value.toByteArray(), QByteArray("200"));
    // Both blocks are covered by a single commit.
    EXPECT_EQ(m_server.Commits, 1);
}

TEST_F(OracleDriver, UpdateStatementNamesItsVariables)
{
    Connect();
    // With true as third argument the key is a pattern: "1*" is compared with like and bound as
    // "1%". The new values are bound under their column names and the key under Param0, which
    // keeps the two groups apart.
    m_driver.UpdateRecords(u"KATALOG"_s, { u"K_NR"_s }, true,
        Record({ { u"K_TXT"_s, u"x"_s }, { u"K_ANZ"_s, u"2"_s } }), { u"1*"_s });
    const FakeRun &run = m_server.Runs.at(0);
    EXPECT_EQ(run.Sql,
        u"update ZUB.katalog set k_txt = :k_txt , k_anz = :k_anz  where (k_nr like :Param0 ESCAPE '\\')"_s);
    EXPECT_EQ(run.Param(u"Param0"_s), u"1%"_s);
}

TEST_F(OracleDriver, SpecialUpdateModeWritesNothingForATimeStampAlone)
{
    m_settings.WriteBool(kOracleKey + u"SpecialUpdateMode"_s, true);
    Connect();
    m_server.Answer(u"select * from ZUB.katalog"_s, { u"K_NR"_s, u"K_TXT"_s, u"T_STAMP"_s },
        { { QByteArray("1"), QByteArray("alt"), QByteArray("20240101120000") } });
    // K_TXT already has this value and only T_STAMP differs. The row is read for the comparison,
    // and that select remains the only statement.
    m_driver.UpdateRecords(u"KATALOG"_s, { u"K_NR"_s }, false,
        Record({ { u"K_TXT"_s, u"alt"_s }, { u"T_STAMP"_s, u"20250101120000"_s } }), { u"1"_s });
    EXPECT_EQ(m_server.Statements(),
        QStringList { u"select * from ZUB.katalog where (k_nr = :Param0) "_s });

    m_server.Runs.clear();
    m_driver.UpdateRecords(
        u"KATALOG"_s, { u"K_NR"_s }, false, Record({ { u"K_TXT"_s, u"neu"_s } }), { u"1"_s });
    const QStringList statements = m_server.Statements();
    // A real change leads to three steps: read the row, delete it, insert it again. The insert
    // must carry the columns the caller did not pass, so k_nr and t_stamp come from the row that
    // was read.
    ASSERT_EQ(statements.size(), 3);
    EXPECT_TRUE(statements.at(1).startsWith(u"delete from ZUB.katalog"_s));
    EXPECT_EQ(statements.at(2),
        u"insert into  ZUB.katalog (k_nr,k_txt,t_stamp) values (:k_nr,:k_txt,:t_stamp)"_s);
    EXPECT_EQ(m_server.Runs.at(2).Param(u"k_txt"_s), u"neu"_s);
    EXPECT_EQ(m_server.Runs.at(2).Param(u"t_stamp"_s), u"20240101120000"_s);
    // a failed insert of the delete and insert is the caller's failure
    m_server.Fail(u"insert into"_s, u"ORA-00001: unique constraint violated"_s);
    // The delete comes before the insert, so a swallowed error would let the caller believe that
    // the row is still there.
    EXPECT_ANY_THROW(m_driver.UpdateRecords(
        u"KATALOG"_s, { u"K_NR"_s }, false, Record({ { u"K_TXT"_s, u"neuer"_s } }), { u"1"_s }));

    // A table with blobs or memos is always updated in place.
    m_server.Runs.clear();
    m_driver.UpdateRecords(
        u"NOTIZ"_s, { u"N_NR"_s }, false, Record({ { u"N_TEXT"_s, u"t"_s } }), { u"1"_s });
    EXPECT_EQ(m_server.Statements(),
        QStringList { u"update ZUB.notiz set n_text = :n_text  where (n_nr = :Param0)"_s });
}

TEST_F(OracleDriver, BlobWrittenThroughOneBoundValue)
{
    Connect();
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end: three bytes and the seven letters make 10.
    QByteArray bytes("\x01\x02\x00picture", 10);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    m_driver.WriteBlob(u"NOTIZ"_s, { u"N_NR"_s }, { u"1"_s }, u"N_PIC"_s, stream, QString());
    const FakeRun &run = m_server.Runs.at(0);
    EXPECT_EQ(run.Sql, u"update ZUB.notiz set n_pic = :BLOBVALUE  where (n_nr = :Param0)"_s);
    EXPECT_EQ(run.Params.at(0).Value.toByteArray(), bytes);
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    m_driver.WriteBlob(u"NOTIZ"_s, { u"N_NR"_s }, { u"1"_s }, u"N_PIC"_s, empty, QString());
    // An empty stream is bound as null, not as a value of length zero.
    EXPECT_TRUE(m_server.Runs.at(1).Params.at(0).Value.isNull());
}

// --- metadata ------------------------------------------------------------------------------------

TEST_F(OracleDriver, IndexesAndFieldsFromMetadataRows)
{
    Connect();
    // An index on an expression is listed by Oracle under a hidden column name such as
    // SYS_NC00006$, with the expression in DATA_DEFAULT. The field name has to be taken from
    // UPPER("K_TXT"). Rows with the same index name are joined into one entry, here "K_ANZ,K_TXT".
    m_server.Answer(u"ALL_IND_COLUMNS c, ALL_TAB_COLS t"_s,
        { u"INDEX_NAME"_s, u"COLUMN_NAME"_s, u"DATA_DEFAULT"_s },
        { { QByteArray("KATALOG0"), QByteArray("K_NR"), QVariant() },
            { QByteArray("KATALOG1"), QByteArray("K_ANZ"), QVariant() },
            { QByteArray("KATALOG1"), QByteArray("SYS_NC00006$"),
                QByteArray(" UPPER(\"K_TXT\") ") } });
    QStringList indexes;
    EXPECT_TRUE(m_driver.GetIndexes(u"KATALOG"_s, indexes));
    EXPECT_EQ(indexes, (QStringList { u"K_NR"_s, u"K_ANZ,K_TXT"_s }));
    // The owner and table names are bound in upper case, the form in which Oracle keeps unquoted
    // names in its catalogue views.
    const FakeRun &run = m_server.Runs.back();
    EXPECT_EQ(run.Param(u"OWNER"_s), u"ZUB"_s);
    EXPECT_EQ(run.Param(u"TABNAME"_s), u"KATALOG"_s);

    m_server.Answer(u"ALL_TAB_COLUMNS"_s,
        { u"COLUMN_NAME"_s, u"CHAR_USED"_s, u"CHAR_LENGTH"_s, u"DATA_TYPE"_s },
        { { QByteArray("K_NR"), QByteArray("C"), QByteArray("5"), QByteArray("VARCHAR2") },
            { QByteArray("K_TXT"), QByteArray("B"), QByteArray("40"), QByteArray("VARCHAR2") },
            { QByteArray("K_ANZ"), QVariant(), QByteArray("0"), QByteArray("NUMBER") },
            { QByteArray("K_PIC"), QVariant(), QByteArray("0"), QByteArray("BLOB") } });
    m_driver.LoadFieldInfos(u"KATALOG"_s);
    // The map is keyed by table and field joined with a dot, as in KATALOG.K_TXT.
    const auto info = [this](const char16_t *name) {
        return m_driver.FieldInfoMap().Get(u"KATALOG."_s + QString::fromUtf16(name));
    };
    ASSERT_NE(info(u"K_TXT"), nullptr);
    // The column rows say nothing about case. The mark comes from the index that holds the field
    // inside UPPER; K_NR has a plain index and stays case-sensitive.
    EXPECT_TRUE(info(u"K_TXT")->CaseInsensitive);
    EXPECT_EQ(info(u"K_TXT")->Size, 40);
    EXPECT_FALSE(info(u"K_NR")->CaseInsensitive);
    EXPECT_EQ(info(u"K_ANZ")->Type, FeldTyp::Integer);
    EXPECT_EQ(info(u"K_PIC")->Type, FeldTyp::Blob);
    // A column with byte semantics.
    EXPECT_FALSE(m_driver.IsUnicodeTable(u"KATALOG"_s));
    // K_TXT with its "B" makes KATALOG a byte table. No fields were loaded for NOTIZ, and it
    // counts as Unicode.
    EXPECT_TRUE(m_driver.IsUnicodeTable(u"NOTIZ"_s));
    EXPECT_EQ(m_driver.GetCapabilities(), 0x42);
}

// --- table definitions
// -------------------------------------------------------------------------------

struct OracleDdlRow : zubtest::NamedRow {
    // Chooses between "varchar(5 CHAR)" and a plain "varchar(5)", whose length counts bytes under
    // Oracle's default setting.
    bool CharSemantics;
    bool UseCLob;
    const char *Table;
    const char16_t *Create;
    const char16_t *ReadOnlyGrant;
};

// The base fixture takes no parameter, so the parameter interface is added here beside it.
class OracleTableDefinition : public OracleDriver,
                              public ::testing::WithParamInterface<OracleDdlRow>
{
};

TEST_P(OracleTableDefinition, ColumnsIndexesAndGrants)
{
    const OracleDdlRow &row = GetParam();
    m_settings.WriteBool(kOracleKey + u"UseCLob"_s, row.UseCLob);
    Connect();
    // Set after Connect, because the log-on derives the value from the version banner and would
    // overwrite it.
    m_driver.CharSemantics = row.CharSemantics;
    m_driver.ByteSemanticsTables.insert(u"KATALOG"_s);
    m_driver.CreateTable(
        *m_config.Dictionary.FindTable(QString::fromLatin1(row.Table)), nullptr, 6.1, u"DUT_"_s);
    // CreateTable empties the whole set, although the entry was KATALOG and the table created
    // carries the DUT_ prefix or is NOTIZ.
    EXPECT_TRUE(m_driver.ByteSemanticsTables.empty());
    const QStringList ddl = Ddl();
    // Drop, create and two grants are the least there can be; KATALOG adds its index between them.
    // The check guards the access by position below.
    ASSERT_GE(ddl.size(), 4);
    EXPECT_EQ(ddl.at(0), u"drop table ZUB.dut_"_s + QString::fromLatin1(row.Table).toLower());
    EXPECT_EQ(ddl.at(1), QString::fromUtf16(row.Create));
    EXPECT_EQ(ddl.last(), QString::fromUtf16(row.ReadOnlyGrant));
    EXPECT_EQ(ddl.at(ddl.size() - 2),
        u"grant all on ZUB.dut_"_s + QString::fromLatin1(row.Table).toLower()
            + u" to VANDREL_ZUB_USER_WRITE"_s);
}

// Text columns default to a blank and not to an empty text, which Oracle would take as null; a
// Boolean defaults to '0'. A memo becomes a CLOB if UseCLob is set and otherwise a varchar of
// 4000. A blob has neither default nor not null.
INSTANTIATE_TEST_SUITE_P(Rows, OracleTableDefinition,
    ::testing::Values(
        OracleDdlRow { { "CharSemantics" }, true, false, "KATALOG",
            u"create table ZUB.dut_katalog (\r\nK_NR varchar(5 CHAR) DEFAULT ' ' not null \r\n"
            u",K_TXT varchar(40 CHAR) DEFAULT ' ' not null \r\n,K_ANZ NUMBER(11) DEFAULT 0 NOT "
            u"NULL \r\n"
            u",K_FLAG varchar(1 CHAR) DEFAULT '0' not null \r\n,T_STAMP varchar(14 CHAR) DEFAULT ' "
            u"' not null \r\n"
            u", primary key(k_nr)\r\n)",
            u"grant select on ZUB.dut_katalog to VANDREL_ZUB_USER_READONLY" },
        OracleDdlRow { { "ByteSemanticsClobUserData" }, false, true, "NOTIZ",
            u"create table ZUB.dut_notiz (\r\nN_NR varchar(10) DEFAULT ' ' not null \r\n"
            u",N_TEXT CLOB DEFAULT ' ' not null \r\n,N_PIC BLOB\r\n, primary key(n_nr)\r\n)",
            u"grant all on ZUB.dut_notiz to VANDREL_ZUB_USER_READONLY" },
        OracleDdlRow { { "LongTextsWithoutClob" }, true, false, "NOTIZ",
            u"create table ZUB.dut_notiz (\r\nN_NR varchar(10 CHAR) DEFAULT ' ' not null \r\n"
            u",N_TEXT varchar(4000 CHAR) DEFAULT ' ' not null \r\n,N_PIC BLOB\r\n, primary "
            u"key(n_nr)\r\n)",
            u"grant all on ZUB.dut_notiz to VANDREL_ZUB_USER_READONLY" }),
    zubtest::RowName);

// The counterpart to reading UPPER back from the index metadata. The index name carries the owner
// as well, because Oracle keeps index names per schema and not per table.
TEST_F(OracleDriver, CaseInsensitiveFieldsIndexedUpperCase)
{
    Connect();
    m_driver.CreateTable(*m_config.Dictionary.FindTable(u"KATALOG"_s), nullptr, 6.1, QString());
    EXPECT_TRUE(Ddl().contains(u"create index ZUB.katalog1 on ZUB.katalog (k_anz,UPPER(k_txt))"_s));
}

TEST_F(OracleDriver, ReplaceTableByCopyRenamesTableAndIndexesInTheOwnersSchema)
{
    Connect();
    // The old table may be missing, so this error must not stop the replacement.
    m_server.Fail(u"drop table"_s, u"ORA-00942: table or view does not exist"_s);
    // The query gives a row for each index column, so DUT_KATALOG1 comes twice but must be renamed
    // once. OTHER lacks the prefix and keeps its name.
    m_server.Answer(u"select INDEX_NAME from ALL_IND_COLUMNS"_s, { u"INDEX_NAME"_s },
        { { QByteArray("DUT_KATALOG0") }, { QByteArray("DUT_KATALOG1") },
            { QByteArray("DUT_KATALOG1") }, { QByteArray("OTHER") } });
    EXPECT_TRUE(m_driver.ReplaceTableByCopy(u"KATALOG"_s, u"DUT_"_s));
    // The new name after "rename to" stands without the owner, as Oracle accepts no schema there.
    // The indexes are renamed too, since they carry the prefix and their names are unique in the
    // schema; this can follow only after the old table and its indexes are gone.
    EXPECT_EQ(Ddl(),
        (QStringList { u"drop table ZUB.katalog"_s,
            u"ALTER TABLE ZUB.dut_katalog RENAME TO katalog"_s,
            u"alter index ZUB.dut_katalog0 rename to katalog0"_s,
            u"alter index ZUB.dut_katalog1 rename to katalog1"_s }));
}
