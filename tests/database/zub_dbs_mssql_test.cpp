// The SQL Server driver. No SQL Server runs here: its statements are checked
// as text against a scripted session, its connection through the real
// FreeTDS driver refusing a closed port.

#include "database/zub_dbs_mssql.h"

#include "database/h2lock/zub_login_info.h"
#include "database/h2lock/zub_login_prompt.h"
#include "database/zub_odbc.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "config/zub_config_nat.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"

#include "zub_fake_sql_session.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zubtest::FakeAnswer;
using zubtest::FakeRun;
using zubtest::FakeServer;
using zubtest::FakeSession;

namespace
{

// Runs the SQL Server driver against a scripted server: the fixture gives the driver a factory for
// fake sessions, tests register answers or failures under a piece of statement text, and then
// compare the recorded runs, parameters and messages. SetUp installs the secret store, the prompt
// and the message sink through free functions, so they are shared state that TearDown has to take
// out again. Tests that need a logged on driver call Connect, which clears the recorded runs, so
// run 0 is then the first statement of the call under test. One test uses no fake session and lets
// the real ODBC driver fail on a closed port.
const QString Key = u"DATABASE\\ADOMSSQL\\"_s;

// The driver manager knows FreeTDS only.
void UseOdbcIni()
{
    // The initialiser of a local static runs once per process, so later calls keep the first
    // folder and its ini file.
    static const bool done = [] {
        const QString path = zubtest::NewFolder();
        QFile ini(path + u"/odbcinst.ini"_s);
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // The section name has to be the one the connection strings use in Driver={FreeTDS}, or
        // the driver manager would not find the library.
        ini.write("[FreeTDS]\nDescription=FreeTDS\nDriver=");
        ini.write(zubtest::Path("ZUB_FREETDS_ODBC"));
        ini.write("\n");
        ini.close();
        // unixODBC looks for odbcinst.ini in the folder named by ODBCSYSINI, so this has to be set
        // before a connection is tried.
        qputenv("ODBCSYSINI", path.toLocal8Bit());
        return true;
    }();
    Q_UNUSED(done);
}

// Keeps secrets under the key alone and ignores the settings object. A key that was never written
// reads as a null string.
class TMemorySecretStore : public IZubSecretStore
{
public:
    QString ReadSecret(IZubConfigNat &, const QString &key) override { return Secrets.value(key); }
    void WriteSecret(IZubConfigNat &, const QString &key, const QString &secret) override
    {
        Secrets.insert(key, secret);
    }
    QHash<QString, QString> Secrets;
};

// Plays the user at the login dialogs. Answers is a queue of user names: an accepted database
// prompt takes one from the front, and an empty queue means cancel.
class TPrompt : public IZubLoginPrompt
{
public:
    bool AskServerLogin(const QString &, const QString &, QString &, QString &) override
    {
        ++Asked;
        return false;
    }
    bool AskDatabaseLogin(const QString &kind, const QString &server, const QString &database,
        QString &user, QString &password) override
    {
        // Counted before the queue is looked at, so a cancelled prompt counts too: one answer
        // followed by a cancel leaves Asked at 2.
        ++Asked;
        // Overwritten by each database prompt, so a test sees the captions of the last one.
        Captions = { kind, server, database };
        if (Answers.isEmpty())
            return false;
        // Taking the name out of the queue is what ends a retry loop: once the names are used up,
        // the next prompt is cancelled.
        user = Answers.takeFirst();
        password = u"pw"_s;
        return true;
    }
    int Asked = 0;
    QStringList Captions;
    QStringList Answers;
};

class TMessages : public IQKMessageSink
{
public:
    // Returns mrOk at once, so no dialog can block a test, and keeps the text for the test to
    // compare or count.
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        return mrOk;
    }
    QStringList Texts;
};

// Supplies a dictionary with the single table KATALOG. The order of the AddField calls is the
// column order in the expected create table texts, and the lengths given here reappear there and
// as the sizes of bound parameters.
class TTestConfig : public IZubDriverConfig
{
public:
    TTestConfig()
    {
        Dictionary.AddTable(u"KATALOG"_s, u"Katalog"_s, 0, 0);
        Dictionary.AddField(u"KATALOG"_s, u"K_NR"_s, QString(), 5, FeldTyp::String, 0, 0, false);
        // The case insensitive flag here and on K_MEMO is what the expected table texts show as a
        // COLLATE clause; the plain string fields get none.
        Dictionary.AddField(u"KATALOG"_s, u"K_TXT"_s, QString(), 40, FeldTyp::String,
            FieldFlag::CaseInsensitive, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_ANZ"_s, QString(), 0, FeldTyp::Integer, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_PIC"_s, QString(), 0, FeldTyp::Blob, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_MEMO"_s, QString(), 0, FeldTyp::Memo,
            FieldFlag::CaseInsensitive, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_FLAG"_s, QString(), 1, FeldTyp::Boolean, 0, 0, false);
        Dictionary.AddField(
            u"KATALOG"_s, u"K_LIST"_s, QString(), 0, FeldTyp::Aufzaehlungsliste, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_POS"_s, QString(), 10, FeldTyp::String, 0, 0, false);
        // The index added with true appears in the expected table text as primary key(k_nr), the
        // one added with false as a create index statement of its own.
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_NR"_s }, true);
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_ANZ"_s, u"K_TXT"_s }, false);
    }
    const TZubDataBaseDescription *GetDataDictionary() const override { return &Dictionary; }
    QString GetTableDisplayName(const QString &table) const override { return table; }
    QString GetFieldDisplayName(const QString &, const QString &field) const override
    {
        return field;
    }
    IZubConfigNat *GetSettings() const override { return Settings; }

    TZubDataBaseDescription Dictionary;
    // Borrowed, not owned: it stays null until the fixture points it at its own settings, which
    // have to outlive this object.
    IZubConfigNat *Settings = nullptr;
};

class MSSQLDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOdbcIni();
        QCoreApplication::setApplicationName(u"Viewer"_s);
        SetSecretStore(&m_secrets);
        SetLoginPrompt(&m_prompt);
        SetMessageSink(&m_messages);
        // A fatal failure in SetUp keeps the test body from running, so no test works on settings
        // that could not be opened.
        ASSERT_TRUE(m_settings.OpenConfigFile(zubtest::NewFolder() + u"/project.cfg"_s, true));
        m_settings.WriteString(Key + u"DataSource"_s, u"db01\\SQLEXPRESS,1433"_s);
        m_settings.WriteString(Key + u"InitialCatalog"_s, u"ZUB"_s);
        m_config.Settings = &m_settings;
        m_driver.SetConfig(&m_config);
        // A new session is made per call, but the sessions share m_server, so what they run is
        // recorded in one place even after a second logon.
        m_driver.SetSessionFactory([this] { return std::make_unique<FakeSession>(m_server); });
        // Registered before a logon, because the logon itself asks for the version and the
        // database properties. A test may answer the same text again afterwards; the old server
        // test relies on the later answer being the one used.
        m_server.Answer(u"SERVERPROPERTY"_s, { u"v"_s }, { { u"15.0.2000.5"_s } });
        m_server.Answer(u"sys.databases"_s,
            { u"name"_s, u"snapshot_isolation_state"_s, u"is_read_committed_snapshot_on"_s,
                u"collation_name"_s },
            { { u"ZUB"_s, u"1"_s, u"0"_s, u"Latin1_General_CS_AS"_s } });
    }
    // The three pointers lead to members of this fixture, which is destroyed after the test. Left
    // in place, they would dangle when the next test starts.
    void TearDown() override
    {
        SetSecretStore(nullptr);
        SetLoginPrompt(nullptr);
        SetMessageSink(nullptr);
    }

    // Logs on with a stored login while user and password are passed in empty. Only Runs is
    // cleared afterwards: OpenedWith still holds the connection string, and Prepares still counts
    // the logon's own statements.
    void Connect()
    {
        WriteStoredLogin(&m_settings, u"ADOMSSQL"_s, true, u"a;b"_s, u"x}y;Driver=evil"_s, false);
        QString user;
        QString password;
        m_driver.SetConnected(true, user, password, true, false, true);
        ASSERT_TRUE(m_driver.IsConnected());
        m_server.Runs.clear();
    }

    // Sets the values in the order of the list. That order matters, because the insert statements
    // are expected to name their columns in it.
    TZubRecord Record(const QList<QPair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &value : values)
            record.SetValue(value.first, value.second);
        return record;
    }

    TMemorySecretStore m_secrets;
    TPrompt m_prompt;
    TMessages m_messages;
    TZubConfigNat m_settings;
    TTestConfig m_config;
    FakeServer m_server;
    // Declared last and so destroyed first, while the server, the config and the settings it works
    // with still exist.
    TZubDbsDatabaseADOMSSQL m_driver;
};

} // namespace

// --- connection strings -------------------------------------------------------------------

struct ConnectionRow : zubtest::NamedRow {
    // The texts are pointers to literals, which live as long as the program, so rows can be copied
    // freely; the test turns them into QString. The inner braces at the start of a row fill the
    // NamedRow base.
    const char16_t *DataSource;
    bool Native;
    bool Windows;
    const char16_t *Expected;
};

class MSSQLConnectionString : public ::testing::TestWithParam<ConnectionRow>
{
};

TEST_P(MSSQLConnectionString, FreeTdsKeywordsWithEveryValueQuoted)
{
    // This suite does not use the MSSQLDriver fixture, so it has to set up the ini file and the
    // application name itself. The name ends up in the APP keyword.
    UseOdbcIni();
    QCoreApplication::setApplicationName(u"Viewer"_s);
    const ConnectionRow &row = GetParam();
    TZubDbsDatabaseADOMSSQL driver;
    driver.DataSource = QString::fromUtf16(row.DataSource);
    driver.InitialCatalog = u"ZUB"_s;
    driver.UseNativeClient = row.Native;
    // Only builds the text and opens nothing, so the driver needs no config and no session factory
    // here.
    EXPECT_EQ(driver.BuildConnectionString(row.Windows), QString::fromUtf16(row.Expected));
}

// With a port the instance name is dropped: db01\SQLEXPRESS,1433 gives Server={db01};Port={1433}.
// Without a port the instance stays in Server, and (local) becomes localhost. The native client
// row keeps the data source whole and has no ClientCharset.
INSTANTIATE_TEST_SUITE_P(Rows, MSSQLConnectionString,
    ::testing::Values(ConnectionRow { { "InstanceAndPort" }, u"db01\\SQLEXPRESS,1433", false, false,
                          u"Driver={FreeTDS};Server={db01};Port={1433};Database={ZUB};APP={Viewer};"
                          u"ClientCharset={UTF-8}" },
        ConnectionRow { { "Instance" }, u"db01\\SQLEXPRESS", false, false,
            u"Driver={FreeTDS};Server={db01\\SQLEXPRESS};Database={ZUB};APP={Viewer};ClientCharset="
            u"{UTF-8}" },
        ConnectionRow { { "LocalMachine" }, u"(local)", false, false,
            u"Driver={FreeTDS};Server={localhost};Database={ZUB};APP={Viewer};ClientCharset={UTF-"
            u"8}" },
        ConnectionRow { { "WindowsAuthentication" }, u"db01", false, true,
            u"Driver={FreeTDS};Server={db01};Database={ZUB};APP={Viewer};ClientCharset={UTF-8};"
            u"Trusted_Connection={Yes}" },
        // No Microsoft driver installed: the driver part stays empty.
        ConnectionRow { { "NativeClientMissing" }, u"db01\\SQLEXPRESS,1433", true, false,
            u"Driver={};Server={db01\\SQLEXPRESS,1433};Database={ZUB};APP={Viewer}" }),
    zubtest::RowName);

TEST_F(MSSQLDriver, StoredLoginCannotAddKeywords)
{
    Connect();
    ASSERT_EQ(m_server.OpenedWith.size(), 1);
    // The string is parsed back, so the checks cover what a reader of the keywords gets and not
    // only how the text looks.
    const TZubOdbcAttributes attributes = ParseOdbcConnectionString(m_server.OpenedWith.first());
    QStringList keys;
    for (const auto &attribute : attributes)
        keys.append(attribute.first);
    // The password contains the text ;Driver=evil. Counting one Driver key shows that it stayed
    // inside the value.
    EXPECT_EQ(keys.count(u"Driver"_s), 1);
    EXPECT_TRUE(attributes.contains(qMakePair(u"UID"_s, u"a;b"_s)));
    EXPECT_TRUE(attributes.contains(qMakePair(u"PWD"_s, u"x}y;Driver=evil"_s)));
    // Inside braces a semicolon is plain text and only the closing brace is doubled, so x}y turns
    // into x}}y.
    EXPECT_TRUE(m_server.OpenedWith.first().endsWith(u";UID={a;b};PWD={x}}y;Driver=evil}"_s));
    EXPECT_EQ(m_prompt.Asked, 0);
}

TEST_F(MSSQLDriver, LogOnReadsTheServerAndTurnsSnapshotIsolationOn)
{
    QString user = u"sa"_s;
    QString password = u"secret"_s;
    m_driver.SetConnected(true, user, password, false, false, false);
    ASSERT_TRUE(m_driver.IsConnected());
    EXPECT_EQ(m_driver.ServerVersion, u"15.0.2000.5"_s);
    EXPECT_EQ(m_driver.DatabaseProperty(u"snapshot_isolation_state"_s), u"1"_s);
    const FakeRun *properties = m_server.LastRunWith(u"sys.databases"_s);
    // Has to be fatal, because the next line dereferences the pointer.
    ASSERT_NE(properties, nullptr);
    // The catalogue name travels as a bound parameter and not as part of the statement text.
    EXPECT_EQ(properties->Params.at(0).Value.toString(), u"ZUB"_s);
    // Checked as the last statement: the logon reads the version and the database properties first
    // and sets the isolation level after them.
    EXPECT_EQ(m_server.Statements().last(), u"SET TRANSACTION ISOLATION LEVEL SNAPSHOT"_s);
}

TEST_F(MSSQLDriver, FailedLogOnAsksAgainUntilCancelled)
{
    // The error stays set, so a second attempt could not succeed either; the loop ends only
    // because the prompt runs out of answers.
    m_server.OpenError = u"[FreeTDS][SQL Server]Login failed for user 'sa'."_s;
    m_prompt.Answers = { u"sa"_s };
    QString user;
    QString password;
    m_driver.SetConnected(true, user, password, true, false, false);
    EXPECT_FALSE(m_driver.IsConnected());
    // Asked, failed (shown), asked again, cancelled.
    EXPECT_EQ(m_prompt.Asked, 2);
    EXPECT_EQ(
        m_prompt.Captions, (QStringList { u"ADOMSSQL"_s, u"db01\\SQLEXPRESS,1433"_s, u"ZUB"_s }));
    ASSERT_EQ(m_messages.Texts.size(), 1);
    EXPECT_TRUE(m_messages.Texts.first().contains(u"Login failed"_s));

    m_messages.Texts.clear();
    m_prompt.Asked = 0;
    // The fifth argument is now true and the answers are used up. The driver has to stay
    // disconnected as before, but this time without a message.
    m_driver.SetConnected(true, user, password, true, true, false);
    EXPECT_FALSE(m_driver.IsConnected());
    EXPECT_TRUE(m_messages.Texts.isEmpty());
}

TEST_F(MSSQLDriver, RealFreeTdsRefusalEndsDisconnected)
{
    // Listening lets the system pick a free port, and closing it again leaves a number where
    // nothing answers. The connection is then refused at once instead of running into a timeout.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    m_settings.WriteString(Key + u"DataSource"_s, u"127.0.0.1,"_s + QString::number(port));
    // A driver of its own, because m_driver carries the factory for fake sessions. Without one the
    // real ODBC session is used.
    TZubDbsDatabaseADOMSSQL driver;
    driver.SetConfig(&m_config);
    QString user = u"sa"_s;
    QString password = u"pw"_s;
    // Refused quietly, asked, refused and shown, asked and cancelled.
    m_prompt.Answers = { u"sa"_s };
    driver.SetConnected(true, user, password, false, false, false);
    EXPECT_FALSE(driver.IsConnected());
    EXPECT_EQ(m_prompt.Asked, 2);
    ASSERT_EQ(m_messages.Texts.size(), 1);
    // The name in the text shows that the message came from the real driver, so the ini file led
    // to it.
    EXPECT_TRUE(m_messages.Texts.first().contains(u"FreeTDS"_s));
    QStringList databases;
    // This function makes its own connection and reports the refusal as an exception, where
    // SetConnected shows a message and stays disconnected.
    EXPECT_THROW(LoadAvailableDatabases(u"127.0.0.1,"_s + QString::number(port), QString(), u"sa"_s,
                     databases, false, u"pw"_s),
        QKDBException);
}

// --- texts of statements -----------------------------------------------------------------

TEST(MSSQLTexts, LikePatternEscapesWithBrackets)
{
    TZubDbsDatabaseADOMSSQL driver;
    // The wildcards %, _ and [ are put in brackets and match themselves. A lone ] has no special
    // meaning and stays, and * becomes %.
    EXPECT_EQ(driver.ToLikePattern(u"50%_[x]*"_s), u"50[%][_][[]x]%"_s);
    EXPECT_EQ(driver.ToLikePattern(u"a?b"_s), u"a_b"_s);
    EXPECT_EQ(driver.BuildWhereClause({}, u"="_s), u" "_s);
    // Brackets are part of the LIKE syntax of SQL Server, so no escape clause follows here, unlike
    // in the H2 driver.
    EXPECT_EQ(driver.BuildWhereClause({ u"K_NR"_s, u"K_POS"_s }, u"like"_s),
        u" where (k_nr like ?) and (k_pos like ?)"_s);
    EXPECT_EQ(driver.GetCapabilities(), 7);
    EXPECT_EQ(driver.GetSizeLimit(1), 1000);
    // The blanks around the comma do not become part of the port.
    EXPECT_EQ(ParseDataSource(u"tcp:srv\\inst , 1500"_s).Port, u"1500"_s);
}

TEST_F(MSSQLDriver, LikeQueryBindsTheEscapedPattern)
{
    Connect();
    const TZubQueryHandle query
        = m_driver.CreateAbfrageLike(u"KATALOG"_s, { u"K_TXT"_s }, { u"50%*"_s }, 5);
    m_driver.AbfrageClose(query);
    ASSERT_EQ(m_server.Runs.size(), 1u);
    // The last argument of the call, 5, arrives in the text as top 5, while the pattern stays a
    // parameter.
    EXPECT_EQ(m_server.Runs[0].Sql, u"select top 5 * from katalog where (k_txt like ?) "_s);
    EXPECT_EQ(m_server.Runs[0].Params.at(0).Value.toString(), u"50[%]%"_s);
    EXPECT_EQ(m_server.Runs[0].Params.at(0).Kind, TZubSqlParam::WideText);
    // The size is the dictionary length of K_TXT, 40, and not the six characters of the pattern.
    EXPECT_EQ(m_server.Runs[0].Params.at(0).Size, 40);
}

TEST_F(MSSQLDriver, KeyValuesAreCheckedAndCut)
{
    Connect();
    // K_NR has length 5 in the dictionary, so 1234567 is cut to 12345 before it is bound. K_ANZ is
    // an integer field and its text 12 is bound as a number.
    m_driver.DeleteRecords(u"KATALOG"_s, { u"K_NR"_s, u"K_ANZ"_s }, { u"1234567"_s, u"12"_s });
    ASSERT_EQ(m_server.Runs.size(), 1u);
    EXPECT_EQ(m_server.Runs[0].Sql, u"delete from katalog where (k_nr = ?) and (k_anz = ?)"_s);
    EXPECT_EQ(m_server.Runs[0].Param(u"K_NR"_s), u"12345"_s);
    EXPECT_EQ(m_server.Runs[0].Params.at(1).Kind, TZubSqlParam::Integer);
    // Caught by hand, because the wording is compared too. FAIL makes sure that a call which does
    // not throw cannot pass.
    try {
        m_driver.DeleteRecords(u"KATALOG"_s, { u"K_NONE"_s }, { u"1"_s });
        FAIL();
    } catch (const QKException &e) {
        EXPECT_EQ(
            e.WideMessage(), u"Feld für AddFeldWerteToDataSet nicht definiert. Feld: K_NONE"_s);
    }
    // A memo field is known to the dictionary but refused as a key.
    EXPECT_THROW(m_driver.DeleteRecords(u"KATALOG"_s, { u"K_MEMO"_s }, { u"x"_s }), QKException);
    m_driver.DeleteAllRecords(u"KATALOG"_s);
    // The trailing blank is the where clause for an empty list of fields.
    EXPECT_EQ(m_server.Statements().last(), u"delete from katalog "_s);
}

TEST_F(MSSQLDriver, InsertRecordsSendsBatchesOfTheParameterLimit)
{
    Connect();
    TZubRecords records;
    for (int i = 0; i < 250; ++i) {
        // UNKNOWN is not in the dictionary and is left out, so 8 fields remain. K_PIC has a null
        // value but still takes a column and a parameter.
        records.Add(Record({ { u"K_NR"_s, QString::number(i) }, { u"K_TXT"_s, u"t"_s },
            { u"K_ANZ"_s, QString::number(i) }, { u"K_MEMO"_s, u"m"_s }, { u"K_FLAG"_s, u"1"_s },
            { u"K_LIST"_s, u"a"_s }, { u"K_POS"_s, u"p"_s }, { u"K_PIC"_s, QString() },
            { u"UNKNOWN"_s, u"dropped"_s } }));
    }
    const int prepares = m_server.Prepares;
    m_driver.InsertRecords(u"KATALOG"_s, records, QString());
    // 250 records with 8 parameters make 2000. At 1000 parameters per run, 125 records fit into
    // one, which gives two runs.
    ASSERT_EQ(m_server.Runs.size(), 2u);
    for (const FakeRun &run : m_server.Runs) {
        // The columns stand in the order of the record, with k_pic last, although the dictionary
        // has K_PIC before K_MEMO.
        EXPECT_EQ(
            run.Sql.count(
                u"insert into  katalog (k_nr,k_txt,k_anz,k_memo,k_flag,k_list,k_pos,k_pic) values (?,?,?,?,?,?,?,?)"_s),
            125);
        // 125 statements are joined by 124 line ends, with none after the last.
        EXPECT_EQ(run.Sql.count(u"\r\n"_s), 124);
        EXPECT_EQ(run.Params.size(), 1000u);
    }
    EXPECT_EQ(m_server.Runs[0].Params.at(0).Value.toString(), u"0"_s);
    // The first parameter is K_NR of the first record in the batch, so the second run has to begin
    // with record 125.
    EXPECT_EQ(m_server.Runs[1].Params.at(0).Value.toString(), u"125"_s);
    EXPECT_EQ(m_server.Runs[1].Params.at(2).Kind, TZubSqlParam::Integer);
    // Both batches have the same text: the prepared command is used again.
    EXPECT_EQ(m_server.Prepares - prepares, 1);
}

TEST_F(MSSQLDriver, UpdateSplitsMemoFieldsFromTheOthers)
{
    Connect();
    m_driver.UpdateRecords(
        u"KATALOG"_s, { u"K_NR"_s }, false, Record({ { u"K_MEMO"_s, u"long"_s } }), { u"7"_s });
    ASSERT_EQ(m_server.Runs.size(), 1u);
    EXPECT_EQ(m_server.Runs[0].Sql, u"update katalog set k_memo = ? where (k_nr = ?)"_s);
    // Key values are bound as Param0 and so on, not under the field name. A field can thus be a
    // key and be written in the same statement, as K_TXT is below.
    EXPECT_EQ(m_server.Runs[0].Param(u"Param0"_s), u"7"_s);
    EXPECT_EQ(m_server.Runs[0].Param(u"K_MEMO"_s), u"long"_s) << "the memo's value is bound";
    m_server.Runs.clear();
    m_driver.UpdateRecords(u"KATALOG"_s, { u"K_TXT"_s }, true,
        Record({ { u"K_ANZ"_s, u"3"_s }, { u"K_MEMO"_s, u"m"_s }, { u"K_TXT"_s, u"x"_s } }),
        { u"a*"_s });
    // The memo statement has to run first. The other one sets k_txt to x, after which the same
    // rows would no longer match the pattern a%.
    EXPECT_EQ(m_server.Statements(),
        (QStringList { u"update katalog set k_memo = ? where (k_txt like ?)"_s,
            u"update katalog set k_anz = ?,k_txt = ? where (k_txt like ?)"_s }));
    EXPECT_EQ(m_server.Runs[1].Param(u"Param0"_s), u"a%"_s);
}

TEST_F(MSSQLDriver, BlobsWriteNullForAnEmptyStreamAndReadBack)
{
    Connect();
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    m_driver.WriteBlob(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, u"K_PIC"_s, empty, QString());
    // An empty stream puts Null into the text instead of binding an empty value, so the key is the
    // only placeholder left.
    EXPECT_EQ(m_server.Statements().last(), u"update katalog set k_pic = Null where (k_nr = ?)"_s);
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would already end: 3 bytes and 7 letters make 10.
    QByteArray bytes("\x00\x01\x02picture", 10);
    QBuffer filled(&bytes);
    filled.open(QIODevice::ReadOnly);
    m_driver.WriteBlob(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, u"K_PIC"_s, filled, QString());
    const FakeRun &run = m_server.Runs.back();
    EXPECT_EQ(run.Sql, u"update katalog set k_pic = ? where (k_nr = ?)"_s);
    // The placeholders are matched by position: the set clause comes before the where clause, so
    // the blob is parameter 0 and the key follows.
    EXPECT_EQ(run.Params.at(0).Kind, TZubSqlParam::Binary);
    EXPECT_EQ(run.Params.at(0).Value.toByteArray(), bytes);

    // Built by hand because the kind of a column decides here whether it can be read as a blob;
    // Answer is given names only.
    FakeAnswer answer;
    answer.Match = u"select * from katalog"_s;
    answer.Columns = { { u"k_nr"_s, TZubSqlColumnKind::Text, 5, 0 },
        { u"k_pic"_s, TZubSqlColumnKind::LongBinary, 0, 0 } };
    answer.Rows.push_back({ u"1"_s, bytes });
    m_server.Answers.insert(m_server.Answers.begin(), answer);
    const TZubQueryHandle query
        = m_driver.CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, {});
    // The old contents are 12 bytes and the blob has 10. Equality afterwards shows that the target
    // was cut to the new length and not just overwritten from the start.
    QByteArray read("old contents");
    QBuffer target(&read);
    target.open(QIODevice::ReadWrite);
    EXPECT_TRUE(m_driver.ReadBlob(query, u"K_PIC"_s, target));
    EXPECT_EQ(read, bytes);
    // A text column is answered with false and not with its characters.
    EXPECT_FALSE(m_driver.ReadBlob(query, u"K_NR"_s, target));
    m_driver.AbfrageClose(query);
}

TEST_F(MSSQLDriver, ColumnNamesAreMadeUnique)
{
    Connect();
    // The three names differ only in case. Field names are put in capitals, which would make them
    // equal, so the later ones get _1 and _2.
    m_server.Answer(
        u"select x"_s, { u"name"_s, u"NAME"_s, u"Name"_s }, { { u"a"_s, u"b"_s, QVariant() } });
    const TZubQueryHandle query = m_driver.CreateAbfrageSqlString(u"select x"_s, {}, {});
    TZubRecord record;
    m_driver.AbfrageGetRecord(query, record);
    ASSERT_EQ(record.FieldCount(), 3);
    EXPECT_EQ(record.GetField(0)->Name(), u"NAME"_s);
    EXPECT_EQ(record.GetField(1)->Name(), u"NAME_1"_s);
    EXPECT_EQ(record.GetField(2)->Name(), u"NAME_2"_s);
    // A database null arrives as an empty text. This comparison does not tell a null QString from
    // an empty one.
    EXPECT_EQ(record.GetField(2)->Value(), QString());
    // The query handle is the dataset's address in another type, so it can be cast back for the
    // calls that take a dataset.
    const auto *dataset = reinterpret_cast<const IZubDataset *>(query);
    EXPECT_FALSE(m_driver.AbfrageHasField(dataset, u"missing"_s));
    EXPECT_EQ(m_driver.AbfrageRecordCount(query), 1);
    m_driver.AbfrageNext(query);
    EXPECT_TRUE(m_driver.AbfrageEof(query));
    m_driver.AbfrageClose(query);
    // An open query is counted until AbfrageClose, so the count shows that closing gave it back.
    EXPECT_EQ(m_driver.OpenQueryCount(), 0);
}

TEST_F(MSSQLDriver, IndexesFromTheRowsOfSpHelpindex)
{
    Connect();
    // The first two rows are the same on purpose: GetIndexes keeps both and only removes the blank
    // after the comma, while GetIndexNames lists katalog0 once.
    m_server.Answer(u"sp_helpindex"_s, { u"index_name"_s, u"index_description"_s, u"index_keys"_s },
        { { u"katalog0"_s, u"clustered"_s, u"K_KATALOG, K_POS"_s },
            { u"katalog0"_s, u"clustered"_s, u"K_KATALOG, K_POS"_s },
            { u"katalog1"_s, u"nonclustered"_s, u"K_TXT"_s } });
    QStringList indexes;
    EXPECT_TRUE(m_driver.GetIndexes(u"KATALOG"_s, indexes));
    EXPECT_EQ(indexes, (QStringList { u"K_KATALOG,K_POS"_s, u"K_KATALOG,K_POS"_s, u"K_TXT"_s }));
    EXPECT_EQ(m_server.Runs.back().Params.at(0).Value.toString(), u"katalog"_s);
    QStringList names;
    EXPECT_TRUE(m_driver.GetIndexNames(u"KATALOG"_s, names));
    EXPECT_EQ(names, (QStringList { u"katalog0"_s, u"katalog1"_s }));
    // A failing query makes GetIndexes return false; the exception does not reach the caller.
    m_server.Fail(u"sp_helpindex"_s, u"gone"_s);
    EXPECT_FALSE(m_driver.GetIndexes(u"KATALOG"_s, indexes));
}

TEST_F(MSSQLDriver, PermissionCheckThatFailsAnswersNoAndSaysSo)
{
    Connect();
    m_server.Answer(u"HAS_PERMS_BY_NAME"_s, { u"p"_s }, { { 1 } });
    EXPECT_TRUE(m_driver.CanChangeStructure());
    m_server.Answer(u"HAS_PERMS_BY_NAME"_s, { u"p"_s }, { { 0 } });
    EXPECT_FALSE(m_driver.CanChangeStructure());
    // A plain no from the server is a valid answer and shows nothing. Only the failing query below
    // produces a message as well as the no.
    EXPECT_TRUE(m_messages.Texts.isEmpty());
    m_server.Fail(
        u"HAS_PERMS_BY_NAME"_s, u"[FreeTDS][SQL Server]Could not find stored procedure"_s);
    EXPECT_FALSE(m_driver.CanChangeStructure());
    ASSERT_EQ(m_messages.Texts.size(), 1);
    EXPECT_TRUE(m_messages.Texts.first().contains(u"Could not find"_s));
}

TEST_F(MSSQLDriver, FieldInformationFromAnEmptyResult)
{
    Connect();
    m_server.Answer(u"INFORMATION_SCHEMA.COLUMNS"_s, { u"COLUMN_NAME"_s }, { { u"k_txt"_s } });
    FakeAnswer answer;
    // The condition is never true, so the result has no rows. The field information comes from the
    // column descriptions alone.
    answer.Match = u"WHERE 1=2"_s;
    answer.Columns = { { u"k_nr"_s, TZubSqlColumnKind::Text, 5, 0 },
        { u"k_txt"_s, TZubSqlColumnKind::Text, 40, 0 },
        { u"k_anz"_s, TZubSqlColumnKind::Integer, 10, 0 },
        { u"k_pic"_s, TZubSqlColumnKind::LongBinary, 0, 0 },
        { u"k_memo"_s, TZubSqlColumnKind::LongText, 0, 0 },
        { u"k_when"_s, TZubSqlColumnKind::DateTime, 23, 3 } };
    m_server.Answers.insert(m_server.Answers.begin(), answer);
    m_driver.LoadFieldInfos(u"KATALOG"_s);
    EXPECT_EQ(m_server.Runs[0].Params.at(0).Value.toString(), u"katalog"_s);
    // The map is keyed by table and field in capitals with a dot between them, such as
    // KATALOG.K_TXT, although the columns arrive in small letters.
    const auto info = [this](const char16_t *name) {
        return m_driver.FieldInfoMap().Get(u"KATALOG."_s + QString::fromUtf16(name));
    };
    ASSERT_NE(info(u"K_TXT"), nullptr);
    EXPECT_EQ(info(u"K_TXT")->Size, 40);
    // K_TXT is the one name in the INFORMATION_SCHEMA.COLUMNS answer above; K_NR is missing there
    // and counts as case sensitive.
    EXPECT_TRUE(info(u"K_TXT")->CaseInsensitive);
    EXPECT_FALSE(info(u"K_NR")->CaseInsensitive);
    EXPECT_EQ(info(u"K_ANZ")->Type, FeldTyp::Integer);
    EXPECT_EQ(info(u"K_PIC")->Type, FeldTyp::Blob);
    EXPECT_EQ(info(u"K_MEMO")->Type, FeldTyp::Memo);
    // The column reports size 0, and the field information carries this fixed size instead.
    EXPECT_EQ(info(u"K_MEMO")->Size, 1000000000);
    // The date column gets no entry at all, so a caller has to expect a null pointer for a column
    // that exists.
    EXPECT_EQ(info(u"K_WHEN"), nullptr);
}

// --- table definitions ----------------------------------------------------------------------

struct DdlRow : zubtest::NamedRow {
    const char16_t *Version;
    bool NVarcharMax;
    TQKPersistStringType Persist;
    const char16_t *Expected;
};

// Takes over the fixture with its SetUp and Connect and adds only the parameter.
// WithParamInterface is used because TestWithParam would bring in a second ::testing::Test base.
class MSSQLTableDefinition : public MSSQLDriver, public ::testing::WithParamInterface<DdlRow>
{
};

TEST_P(MSSQLTableDefinition, ColumnTypesPerFieldTypeAndServerVersion)
{
    const DdlRow &row = GetParam();
    // The version and both settings are put in place before Connect, since the version is read
    // during the logon.
    m_server.Answer(u"SERVERPROPERTY"_s, { u"v"_s }, { { QString::fromUtf16(row.Version) } });
    m_settings.WriteBool(Key + u"UseNVarcharMax"_s, row.NVarcharMax);
    m_settings.WriteString(Key + u"PersistStringType"_s, QKPersistStringTypeToString(row.Persist));
    Connect();
    m_driver.CreateTable(*m_config.Dictionary.FindTable(u"KATALOG"_s), nullptr, 6.1, u"DUT_"_s);
    QStringList ddl;
    for (const FakeRun &run : m_server.Runs) {
        // Keeps the statements that were run directly and drops the prepared ones, so queries do
        // not disturb the positions checked below.
        if (run.Direct)
            ddl.append(run.Sql);
    }
    // Fatal, because the positions are counted back from the end and would be negative in a
    // shorter list.
    ASSERT_GE(ddl.size(), 3);
    EXPECT_EQ(ddl.at(ddl.size() - 3), u"drop table dbo.dut_katalog"_s);
    EXPECT_EQ(ddl.at(ddl.size() - 2), QString::fromUtf16(row.Expected));
    // The prefix goes to the table only; the index is still called katalog1. The number is 1
    // because index 0 became the primary key.
    EXPECT_EQ(ddl.last(), u"create index katalog1 on dut_katalog (k_anz,k_txt)"_s);
}

// Version 8 gets image and ntext even with the max types switched on, so that setting counts only
// on the newer server. With pstUTF8String the columns are varchar and text, and the memo loses its
// collation.
INSTANTIATE_TEST_SUITE_P(Rows, MSSQLTableDefinition,
    ::testing::Values(
        DdlRow { { "Version8Unicode" }, u"8.00.2039", true, pstWideString,
            u"create table dbo.dut_katalog (k_nr nvarchar(5)  not null DEFAULT ('') ,"
            u"k_txt nvarchar(40) COLLATE latin1_general_ci_ai not null DEFAULT ('') ,"
            u"k_anz int not null DEFAULT 0 ,k_pic image,k_memo ntext COLLATE latin1_general_ci_ai,"
            u"k_flag nvarchar(1)  not null DEFAULT ('0') ,k_list ntext ,"
            u"k_pos nvarchar(10)  not null DEFAULT ('') , primary key(k_nr))" },
        DdlRow { { "Version15MaxTypes" }, u"15.0.2000.5", true, pstWideString,
            u"create table dbo.dut_katalog (k_nr nvarchar(5)  not null DEFAULT ('') ,"
            u"k_txt nvarchar(40) COLLATE latin1_general_ci_ai not null DEFAULT ('') ,"
            u"k_anz int not null DEFAULT 0 ,k_pic varbinary(max),"
            u"k_memo nvarchar(max) COLLATE latin1_general_ci_ai,"
            u"k_flag nvarchar(1)  not null DEFAULT ('0') ,k_list nvarchar(max) ,"
            u"k_pos nvarchar(10)  not null DEFAULT ('') , primary key(k_nr))" },
        DdlRow { { "Version15Ansi" }, u"15.0.2000.5", false, pstUTF8String,
            u"create table dbo.dut_katalog (k_nr varchar(5)  not null DEFAULT ('') ,"
            u"k_txt varchar(40) COLLATE latin1_general_ci_ai not null DEFAULT ('') ,"
            u"k_anz int not null DEFAULT 0 ,k_pic image,k_memo text,"
            u"k_flag varchar(1)  not null DEFAULT ('0') ,k_list text,"
            u"k_pos varchar(10)  not null DEFAULT ('') , primary key(k_nr))" }),
    zubtest::RowName);

TEST_F(MSSQLDriver, OldServerGetsNoSnapshotStatements)
{
    m_server.Answer(u"SERVERPROPERTY"_s, { u"v"_s }, { { u"8.00.2039"_s } });
    Connect();
    // SetUp did script an answer for sys.databases, so the empty properties come from the old
    // version and not from a lack of data.
    EXPECT_TRUE(m_driver.DatabaseProperties.isEmpty());
    m_driver.CreateTable(*m_config.Dictionary.FindTable(u"KATALOG"_s), nullptr, 6.1, QString());
    for (const QString &statement : m_server.Statements())
        EXPECT_FALSE(statement.contains(u"ALTER DATABASE"_s)) << statement.toStdString();
}

TEST_F(MSSQLDriver, SnapshotOffWithOtherUsersRefusesOnlyTheSoleUseOption)
{
    // The quote in the catalogue name is there for the ALTER DATABASE texts, where a quoted
    // identifier needs it doubled: ZU"B becomes "ZU""B".
    m_server.Answer(u"sys.databases"_s,
        { u"name"_s, u"snapshot_isolation_state"_s, u"is_read_committed_snapshot_on"_s,
            u"collation_name"_s },
        { { u"ZU\"B"_s, u"1"_s, u"1"_s, u"Latin1_General_CI_AS"_s } });
    // Reports two users of the database. SQL Server changes READ_COMMITTED_SNAPSHOT only while no
    // other connection is open, so that statement is left out and a message takes its place, while
    // ALLOW_SNAPSHOT_ISOLATION is still switched off.
    m_server.Answer(u"sys.sysprocesses"_s, { u"n"_s }, { { 2 } });
    m_settings.WriteBool(Key + u"UseSnapShotIsolation"_s, false);
    m_settings.WriteString(Key + u"InitialCatalog"_s, u"ZU\"B"_s);
    Connect();
    QStringList messages;
    m_driver.CreateTable(*m_config.Dictionary.FindTable(u"KATALOG"_s), &messages, 6.1, QString());
    const QStringList statements = m_server.Statements();
    EXPECT_TRUE(
        statements.contains(u"ALTER DATABASE \"ZU\"\"B\" SET ALLOW_SNAPSHOT_ISOLATION OFF"_s));
    EXPECT_FALSE(
        statements.contains(u"ALTER DATABASE \"ZU\"\"B\" SET READ_COMMITTED_SNAPSHOT OFF"_s));
    // Fatal because messages are read by position below; the list is printed to show which one is
    // extra or absent.
    ASSERT_EQ(messages.size(), 3) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages.at(0).contains(u"is_read_committed_snapshot_on"_s));
    EXPECT_TRUE(messages.at(1).contains(u"Latin1_General_CI_AS"_s));
}

TEST_F(MSSQLDriver, ReplaceTableByCopyRenamesInATransaction)
{
    Connect();
    // The drop is made to fail as if there were no old table. The replacement has to carry on with
    // the rename all the same.
    m_server.Fail(u"drop table"_s, u"does not exist"_s);
    EXPECT_TRUE(m_driver.ReplaceTableByCopy(u"KATALOG"_s, u"DUT_"_s));
    const FakeRun *rename = m_server.LastRunWith(u"sp_rename"_s);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->Sql, u"exec sp_rename ?, ?"_s);
    // The old name carries the schema and the new one does not, because sp_rename takes the new
    // name literally and a dbo. would become part of it.
    EXPECT_EQ(rename->Params.at(0).Value.toString(), u"dbo.dut_katalog"_s);
    EXPECT_EQ(rename->Params.at(1).Value.toString(), u"katalog"_s);
    EXPECT_EQ(m_server.Commits, 1);
    EXPECT_FALSE(m_driver.InTransaction());
    // Unlike the drop, a failing rename is passed on to the caller, after the transaction has been
    // rolled back.
    m_server.Fail(u"sp_rename"_s, u"rename failed"_s);
    EXPECT_THROW(m_driver.ReplaceTableByCopy(u"KATALOG"_s, u"DUT_"_s), QKDBException);
    EXPECT_EQ(m_server.Rollbacks, 1);
}
