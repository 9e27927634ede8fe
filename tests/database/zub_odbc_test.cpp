// The ODBC session against a real ODBC driver (SQLite's, through unixODBC),
// the FreeTDS driver's refusal of a closed port, the connection-string rules,
// named markers, and the SQL Server Browser query against a fake browser on
// loopback.

#include "database/zub_odbc.h"
#include "database/zub_sql_browser.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_files.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The driver manager reads the drivers from an odbcinst.ini of the test's
// own, which names the drivers by their full paths.
QString OdbcIniFolder()
{
    // Runs on the first call only, and later calls return the same folder. The environment has to
    // be set before the driver manager first looks for its drivers, so each test that uses ODBC
    // calls this function first.
    static const QString folder = [] {
        const QString path = zubtest::NewFolder();
        QFile ini(path + u"/odbcinst.ini"_s);
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SQLite3]\nDescription=SQLite3\nDriver=");
        ini.write(zubtest::Path("ZUB_SQLITE_ODBC"));
        ini.write("\n\n[FreeTDS]\nDescription=FreeTDS\nDriver=");
        ini.write(zubtest::Path("ZUB_FREETDS_ODBC"));
        ini.write("\n");
        ini.close();
        // unixODBC looks for odbcinst.ini in the folder named by ODBCSYSINI, so drivers installed
        // on the machine do not affect the tests. ODBCINI names a data source file that is not
        // written here.
        qputenv("ODBCSYSINI", path.toLocal8Bit());
        qputenv("ODBCINI", (path + u"/odbc.ini"_s).toLocal8Bit());
        return path;
    }();
    return folder;
}

// Gives each test an open session on a database file in a new folder with an empty table parts, so
// no rows carry over between tests.
class OdbcSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before Open, which needs the name SQLite3 to be known to the driver manager.
        OdbcIniFolder();
        m_file = zubtest::NewFolder() + u"/test.db"_s;
        // SQLite's driver reads no braced values: the plain form of a path
        // without separators.
        m_session.Open(u"Driver={SQLite3};Database="_s + m_file, 5);
        m_session.ExecuteDirect(
            u"create table parts (id integer primary key, name varchar(50), picture blob, note text)"_s);
    }

    // The values follow the order of the three question marks in Insert. The last member of a
    // parameter is its size: 50 matches varchar(50), and -1 stands where no size is given. A null
    // QVariant is stored as SQL NULL.
    TZubSqlParams Row(int id, const QVariant &name, const QVariant &picture)
    {
        TZubSqlParams params(3);
        params[0] = { u"ID"_s, TZubSqlParam::Integer, id, -1 };
        params[1] = { u"NAME"_s, TZubSqlParam::WideText, name, 50 };
        params[2] = { u"PICTURE"_s, TZubSqlParam::Binary, picture, -1 };
        return params;
    }

    void Insert(int id, const QVariant &name, const QVariant &picture = QVariant())
    {
        auto command
            = m_session.Prepare(u"insert into parts (id, name, picture) values (?, ?, ?)"_s);
        // A statement that yields no result set returns no cursor, so null is the success answer
        // here; errors are thrown.
        EXPECT_EQ(command->Execute(Row(id, name, picture), true), nullptr);
        EXPECT_EQ(command->RowsAffected(), 1);
    }

    // Counts over the same session, so it also sees rows that are not yet committed.
    int Count()
    {
        auto command = m_session.Prepare(u"select count(*) from parts"_s);
        auto cursor = command->Execute({}, true);
        return cursor->FieldValue(0).toInt();
    }

    QString m_file;
    TZubOdbcSession m_session;
};

} // namespace

// --- connection strings ---------------------------------------------------------

TEST(OdbcConnectionString, ValuesWithSeparatorsStayOneValueEach)
{
    // The password holds both a closing brace and a separator. Unquoted, its tail would be read as
    // a second Driver attribute; quoted, x}y becomes x}}y inside the braces. The empty Database is
    // left out, so five attributes go in and four come back.
    const QString text = BuildOdbcConnectionString({ { u"Driver"_s, u"FreeTDS"_s },
        { u"Server"_s, u"db01\\SQLEXPRESS"_s }, { u"UID"_s, u"a;b"_s },
        { u"PWD"_s, u"x}y;Driver=evil"_s }, { u"Database"_s, QString() } });
    EXPECT_EQ(
        text, u"Driver={FreeTDS};Server={db01\\SQLEXPRESS};UID={a;b};PWD={x}}y;Driver=evil}"_s);
    const TZubOdbcAttributes parsed = ParseOdbcConnectionString(text);
    ASSERT_EQ(parsed.size(), 4);
    EXPECT_EQ(parsed.at(2), qMakePair(u"UID"_s, u"a;b"_s));
    EXPECT_EQ(parsed.at(3), qMakePair(u"PWD"_s, u"x}y;Driver=evil"_s));
    // Braces can protect a value but not an attribute's name, so a name containing a separator is
    // refused.
    EXPECT_THROW(BuildOdbcConnectionString({ { u"PWD;Driver"_s, u"x"_s } }), QKException);
}

TEST(OdbcConnectionString, QuoteValue)
{
    EXPECT_EQ(OdbcQuoteValue(u"plain"_s), u"{plain}"_s);
    // Only the closing brace is doubled: }}{ becomes }}}}{ and then gets its outer braces.
    EXPECT_EQ(OdbcQuoteValue(u"}}{"_s), u"{}}}}{}"_s);
    EXPECT_EQ(OdbcQuoteValue(QString()), u"{}"_s);
    // Blanks around names and plain values are dropped, doubled closing braces become single
    // again, and C, which has no equals sign, is skipped.
    EXPECT_EQ(ParseOdbcConnectionString(u" A = 1 ;B={}}}}{};C"_s),
        (TZubOdbcAttributes { { u"A"_s, u"1"_s }, { u"B"_s, u"}}{"_s } }));
}

// Three markers are replaced and reported in the order they appear. Left alone are the colons in a
// string literal, a quoted identifier and both kinds of comment, the cast ::int, and :1, which
// starts with a digit. The backslash in ESCAPE '\' must not escape the closing quote, or the scan
// would take the following text for part of the literal. The line comment ends at the line break,
// so :FROMWERTE0 after it is still found.
TEST(OdbcNamedMarkers, RewrittenOutsideLiteralsAndComments)
{
    QStringList names;
    const QString text = RewriteNamedMarkers(
        u"select * from (select * from s.t where (k like :Param0 ESCAPE '\\') and x = ':no' and \"a:b\" = :p_1) -- :c\r\nwhere rownum <= 5 and y = :FROMWERTE0 /* :d */ and z::int = 1 and w = :1"_s,
        &names);
    EXPECT_EQ(names, (QStringList { u"Param0"_s, u"p_1"_s, u"FROMWERTE0"_s }));
    EXPECT_EQ(text,
        u"select * from (select * from s.t where (k like ? ESCAPE '\\') and x = ':no' and \"a:b\" = ?) -- :c\r\nwhere rownum <= 5 and y = ? /* :d */ and z::int = 1 and w = :1"_s);
}

// --- drivers --------------------------------------------------------------------------

TEST(OdbcDrivers, ListedFromTheDriverManager)
{
    OdbcIniFolder();
    const QStringList drivers = ListOdbcDrivers();
    EXPECT_TRUE(drivers.contains(u"SQLite3"_s)) << drivers.join(u',').toStdString();
    // The names are tried in order. The first is not in the test's own odbcinst.ini; the second
    // matches regardless of case, and the answer has the registered spelling, FreeTDS.
    EXPECT_EQ(FindOdbcDriver({ u"ODBC Driver 18 for SQL Server"_s, u"freetds"_s }), u"FreeTDS"_s);
    EXPECT_EQ(FindOdbcDriver({ u"Oracle in instantclient"_s }), QString());
}

TEST(OdbcFreeTds, ClosedPortFailsWithTheDriversMessage)
{
    OdbcIniFolder();
    // Listening without a port number makes the system pick a free one. Once the probe is closed,
    // nothing listens there and a connection is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    TZubOdbcSession session;
    try {
        session.Open(BuildOdbcConnectionString(
                         { { u"Driver"_s, u"FreeTDS"_s }, { u"Server"_s, u"127.0.0.1"_s },
                             { u"Port"_s, QString::number(port) }, { u"Database"_s, u"zub"_s },
                             { u"UID"_s, u"a;b"_s }, { u"PWD"_s, u"x}y;Driver=evil"_s } }),
            5);
        FAIL() << "connected to a closed port";
    } catch (const QKDBException &e) {
        // The driver manager loaded FreeTDS, not a driver named in the
        // password, and the message does not show the password.
        EXPECT_TRUE(e.WideMessage().contains(u"[FreeTDS]"_s)) << e.what();
        EXPECT_FALSE(e.WideMessage().contains(u"evil"_s)) << e.what();
    }
    // A failed Open must leave the session closed, not half open.
    EXPECT_FALSE(session.IsOpen());
}

// --- session against SQLite -------------------------------------------------------------

TEST_F(OdbcSession, ValuesRoundTripWithTheirKinds)
{
    // Since 7 is odd, i * 7 taken as a byte runs through all 256 values, zero included. A read
    // that stopped at a zero byte or at the end of a smaller buffer would fail the comparison
    // below.
    QByteArray picture(100000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7);
    // 𝄞 lies outside the Basic Multilingual Plane and takes two UTF-16 units, so a conversion that
    // treats each unit as a whole character would spoil it.
    Insert(1, u"Grüße 𝄞 €"_s, picture);
    // Row 2 holds an empty text and row 3 a NULL. The two must stay distinguishable when read,
    // which the isNull checks below test.
    Insert(2, u""_s, QByteArray());
    Insert(3, QVariant(), QVariant());

    auto command = m_session.Prepare(u"select id, name, picture from parts order by id"_s);
    // With false the cursor streams its rows from the statement instead of buffering them; it
    // already stands on the first row, with no Next needed.
    auto cursor = command->Execute({}, false);
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->FieldCount(), 3);
    EXPECT_EQ(cursor->Column(0).Kind, TZubSqlColumnKind::Integer);
    EXPECT_EQ(cursor->Column(1).Kind, TZubSqlColumnKind::Text);
    EXPECT_EQ(cursor->Column(1).Size, 50);
    // Either kind is accepted for the blob column; the value read from it must be the same.
    EXPECT_TRUE(cursor->Column(2).Kind == TZubSqlColumnKind::LongBinary
        || cursor->Column(2).Kind == TZubSqlColumnKind::Binary);
    EXPECT_EQ(cursor->FieldName(1), u"name"_s);
    // The column is called name or picture in lower case, and the lookup by name ignores case.
    EXPECT_EQ(cursor->FieldIndex(u"PICTURE"_s), 2);

    EXPECT_EQ(cursor->FieldValue(0), QVariant(qint64(1)));
    EXPECT_EQ(cursor->FieldValue(1).toString(), u"Grüße 𝄞 €"_s);
    EXPECT_EQ(cursor->FieldValue(2).toByteArray(), picture);
    cursor->Next();
    EXPECT_FALSE(cursor->FieldValue(1).isNull());
    EXPECT_EQ(cursor->FieldValue(1).toString(), QString());
    cursor->Next();
    EXPECT_TRUE(cursor->FieldValue(1).isNull());
    EXPECT_TRUE(cursor->FieldValue(2).isNull());
    EXPECT_EQ(cursor->RecordCount(), 3);
    // On the last row Eof is still false. It turns true only after a further Next, so a loop that
    // tests Eof first visits all three rows.
    EXPECT_FALSE(cursor->Eof());
    cursor->Next();
    EXPECT_TRUE(cursor->Eof());
}

TEST_F(OdbcSession, PreparedCommandRunsAgainWithNewValues)
{
    auto command = m_session.Prepare(u"select name from parts where id = ?"_s);
    Insert(1, u"one"_s);
    Insert(2, u"two"_s);
    TZubSqlParams params(1);
    // A text is accepted for an Integer parameter if it holds a number, blanks around it included:
    // " 2 " finds the row with id 2.
    params[0] = { u"ID"_s, TZubSqlParam::Integer, u" 2 "_s, -1 };
    auto first = command->Execute(params, true);
    params[0].Value = 1;
    auto second = command->Execute(params, true);
    // A buffered result keeps its rows when the command runs again.
    EXPECT_EQ(first->FieldValue(0).toString(), u"two"_s);
    EXPECT_EQ(second->FieldValue(0).toString(), u"one"_s);
    params[0].Value = u"zwei"_s;
    // "zwei" is no number, so the conversion fails with an exception instead of binding 0 or NULL.
    EXPECT_THROW(command->Execute(params, true), QKException);
}

TEST_F(OdbcSession, StreamingCursorLosesItsRowsWhenTheCommandRunsAgain)
{
    for (int i = 1; i <= 5; ++i)
        Insert(i, QString::number(i));
    auto command = m_session.Prepare(u"select id from parts order by id"_s);
    auto first = command->Execute({}, false);
    EXPECT_EQ(first->FieldValue(0).toInt(), 1);
    auto second = command->Execute({}, false);
    // Both cursors come from one command, and its second run took the statement over. The older
    // cursor has to report its end and must not step through rows of the newer one; the full count
    // of 5 below confirms that none were taken.
    first->Next();
    EXPECT_TRUE(first->Eof());
    EXPECT_EQ(second->RecordCount(), 5);
}

TEST_F(OdbcSession, NamedMarkersBindByName)
{
    Insert(1, u"one"_s);
    Insert(2, u"two"_s);
    // Set before Prepare, because that is where the markers are read from the text and MarkerNames
    // is filled.
    m_session.SetNamedMarkers(true);
    auto command = m_session.Prepare(u"select name from parts where id = :ID and name <> :Other"_s);
    EXPECT_EQ(command->MarkerNames(), (QStringList { u"ID"_s, u"Other"_s }));
    TZubSqlParams params(2);
    // Given in the opposite order to the markers and in different case. Bound by position, "x"
    // would go to the id and the row would not be found.
    params[0] = { u"other"_s, TZubSqlParam::WideText, u"x"_s, -1 };
    params[1] = { u"id"_s, TZubSqlParam::Integer, 2, -1 };
    auto cursor = command->Execute(params, true);
    ASSERT_FALSE(cursor->Eof());
    EXPECT_EQ(cursor->FieldValue(0).toString(), u"two"_s);
    // Removes the value for ID. A marker without a value is an error and is not silently bound as
    // NULL.
    params.pop_back();
    EXPECT_THROW(command->Execute(params, true), QKDBException);
}

TEST_F(OdbcSession, TextsIn8BitWhenAsked)
{
    m_session.SetTextAs8Bit(true);
    auto insert = m_session.Prepare(u"insert into parts (id, name) values (?, ?)"_s);
    TZubSqlParams params(2);
    params[0] = { u"ID"_s, TZubSqlParam::Integer, 1, -1 };
    // The value is handed over as UTF-8 bytes, seven of them for the five characters of Grüße, and
    // must come back as the same bytes and not as a converted text.
    params[1] = { u"NAME"_s, TZubSqlParam::Text8Bit, u"Grüße"_s.toUtf8(), -1 };
    insert->Execute(params, true);
    auto cursor = m_session.Prepare(u"select name from parts"_s)->Execute({}, true);
    EXPECT_EQ(cursor->FieldValue(0).toByteArray(), u"Grüße"_s.toUtf8());
}

// The pending flag is checked before Count is called, so it reflects the insert alone. Row 1 is
// rolled back, row 2 is committed by hand and row 3 commits itself, which leaves 2.
TEST_F(OdbcSession, RollbackUndoesWhatTheTransactionWrote)
{
    m_session.SetAutoCommit(false);
    EXPECT_FALSE(m_session.HasPendingChanges());
    Insert(1, u"gone"_s);
    EXPECT_TRUE(m_session.HasPendingChanges());
    m_session.Rollback();
    EXPECT_FALSE(m_session.HasPendingChanges());
    EXPECT_EQ(Count(), 0);
    Insert(2, u"kept"_s);
    m_session.Commit();
    m_session.SetAutoCommit(true);
    Insert(3, u"auto"_s);
    EXPECT_FALSE(m_session.HasPendingChanges());
    EXPECT_EQ(Count(), 2);
}

TEST_F(OdbcSession, FailuresCarryTheDriversMessage)
{
    try {
        // Prepare and Execute stand together inside the try, since a driver may report a missing
        // table at either step.
        m_session.Prepare(u"select * from missing_table"_s)->Execute({}, true);
        FAIL() << "no error";
    } catch (const QKDBException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"missing_table"_s)) << e.what();
    }
    EXPECT_THROW(m_session.ExecuteDirect(u"drop table missing_table"_s), QKDBException);
    // The session stays usable.
    Insert(1, u"after"_s);
    EXPECT_EQ(Count(), 1);
}

// The command outlives the closing of its session and is destroyed only at the end of the test,
// after its statement is gone. Using it must throw, and destroying it must not release the handle
// again.
TEST_F(OdbcSession, ClosingInvalidatesCommandsWithoutFreeingTwice)
{
    auto command = m_session.Prepare(u"select count(*) from parts"_s);
    m_session.Close();
    EXPECT_FALSE(m_session.IsOpen());
    EXPECT_THROW(command->Execute({}, true), QKDBException);
    EXPECT_THROW(m_session.Prepare(u"select 1"_s), QKDBException);
}

// --- SQL Server Browser ------------------------------------------------------------------

namespace
{
// Builds a browser reply: the byte 0x05, the text's length as two bytes with the low one first,
// then the text. A length of 300 gives 0x2c 0x01.
QByteArray BrowserAnswer(const QByteArray &text)
{
    QByteArray datagram;
    datagram.append(char(0x05));
    datagram.append(char(text.size() & 0xff));
    datagram.append(char((text.size() >> 8) & 0xff));
    return datagram + text;
}

// Names and values alternate, separated by semicolons, and a double semicolon ends each instance.
// The second one also lists a named pipe after its port, so the number of fields differs between
// instances.
const QByteArray TwoInstances
    = "ServerName;HOST1;InstanceName;MSSQLSERVER;IsClustered;No;Version;15.0.2000.5;tcp;1433;;"
      "ServerName;HOST1;InstanceName;SQLEXPRESS;IsClustered;No;Version;16.0.1000.6;tcp;49712;np;"
      "\\\\HOST1\\pipe\\MSSQL$SQLEXPRESS\\sql\\query;;";
} // namespace

TEST(SqlBrowser, ParsesTheInstancesOfAnAnswer)
{
    const QList<TZubSqlInstance> instances = ParseSqlBrowserResponse(BrowserAnswer(TwoInstances));
    ASSERT_EQ(instances.size(), 2);
    // The default instance MSSQLSERVER is addressed by its host alone, any other as host\instance.
    EXPECT_EQ(instances.at(0).DataSource(), u"HOST1"_s);
    EXPECT_EQ(instances.at(1).DataSource(), u"HOST1\\SQLEXPRESS"_s);
    EXPECT_EQ(instances.at(1).TcpPort, u"49712"_s);
    EXPECT_EQ(instances.at(1).Version, u"16.0.1000.6"_s);
    // The server's 8-bit code page.
    EXPECT_EQ(ParseSqlBrowserResponse(BrowserAnswer("ServerName;M\xdcHLE;InstanceName;A;;"))
                  .value(0)
                  .DataSource(),
        u"MÜHLE\\A"_s);
    // Cut short, of another kind, empty.
    EXPECT_TRUE(ParseSqlBrowserResponse(BrowserAnswer(TwoInstances).left(40)).isEmpty());
    // Intact apart from its first byte, so only the check of the reply's kind can reject it.
    QByteArray other = BrowserAnswer(TwoInstances);
    other[0] = 0x04;
    EXPECT_TRUE(ParseSqlBrowserResponse(other).isEmpty());
    EXPECT_TRUE(ParseSqlBrowserResponse(QByteArray()).isEmpty());
}

// Names are trimmed and compared regardless of case, empty ones are dropped, and the first
// spelling met is kept, hence DB1 and not Db1. The order ignores case too: by character code, DB1
// would come before a.
TEST(SqlBrowser, SameServerFromSeveralSourcesListedOnce)
{
    EXPECT_EQ(MergeServerLists(
                  { { u"db2"_s, u"DB1"_s }, { u" db1 "_s, QString() }, { u"Db1"_s, u"a"_s } }),
        (QStringList { u"a"_s, u"DB1"_s, u"db2"_s }));
}

TEST(SqlBrowser, ListsTheInstancesOfAFakeBrowserOnLoopback)
{
    // The responder lives in the same thread as the browser, so its handler runs only while
    // browser.Run processes events. Port 0 lets the system choose a free port.
    QUdpSocket responder;
    ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
    QByteArray received;
    QObject::connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
        // One readyRead can stand for several waiting datagrams, so all of them are drained.
        while (responder.hasPendingDatagrams()) {
            QHostAddress sender;
            quint16 port = 0;
            QByteArray request(int(responder.pendingDatagramSize()), '\0');
            responder.readDatagram(request.data(), request.size(), &sender, &port);
            received = request;
            responder.writeDatagram(BrowserAnswer(TwoInstances), sender, port);
        }
    });
    TZubSqlBrowser browser;
    // Ends with the answer; the deadline is only a guard.
    browser.Run({ { QHostAddress(QHostAddress::LocalHost), responder.localPort(), true } }, 120000);
    // The whole request is the single byte 0x03.
    EXPECT_EQ(received, QByteArray(1, 0x03));
    EXPECT_TRUE(browser.AllUnicastAnswered());
    EXPECT_EQ(browser.DataSources(), (QStringList { u"HOST1"_s, u"HOST1\\SQLEXPRESS"_s }));
}

TEST(SqlBrowser, SilentTargetGivesAnEmptyList)
{
    // Bound but never read: the request reaches an open port and gets no answer, so Run can end
    // only by its deadline of 50 ms. The result is an empty list without an exception, and
    // AllUnicastAnswered tells this silence apart from a complete answer.
    QUdpSocket silent;
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    TZubSqlBrowser browser;
    browser.Run({ { QHostAddress(QHostAddress::LocalHost), silent.localPort(), true } }, 50);
    EXPECT_FALSE(browser.AllUnicastAnswered());
    EXPECT_TRUE(browser.DataSources().isEmpty());
}
