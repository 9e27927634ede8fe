// The H2 driver against real H2 databases in a temporary folder: serialized
// mode with its lock files and access switching, the local user database,
// transactions, queries, blobs, structure statements, the poll timer, an
// encrypted catalogue and server mode against an H2 server on loopback.

#include "database/zub_dbs_h2.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_sql_statement.h"
#include "catalogue/zub_sql_trace.h"

#include "database/h2lock/zub_h2_lock_object.h"
#include "database/h2lock/zub_login_info.h"
#include "database/java/zub_jdbc.h"
#include "h2_server_test_util.h"
#include "java_test_util.h"
#include "support/zub_helper_process.h"

#include "model/zub_data_dictionary.h"
#include "config/zub_config_nat.h"
#include "config/zub_locked_file.h"
#include "foundation/core/zub_clock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QHostInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using h2test::TH2Server;

namespace
{

// Prefix shared by the settings in the project file and the keys in the secret store. Password
// below it belongs to the encryption of the catalogue file, UserPassword to the login on a server.
const QString Kind = u"DATABASE\\H2Database\\"_s;

// Keeps secrets in a hash by key alone and ignores the config passed in, so one store serves
// several drivers. A key that was never written reads as an empty string. Secrets is public so
// that a test can change a password between two connections.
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

// A catalogue table and a user data table.
class TTestConfig : public IZubDriverConfig
{
public:
    // The sizes and indexes are relied on further down: K_NR holds 5 characters, so longer keys
    // are cut to that, K_TXT compares without case, and the unique indexes on K_NR and B_NR make a
    // second row with the same number fail. The index over two fields is reported as
    // "K_ANZ,K_TXT".
    TTestConfig()
    {
        Dictionary.AddTable(u"KATALOG"_s, u"Katalog"_s, 0, 0);
        Dictionary.AddField(u"KATALOG"_s, u"K_NR"_s, QString(), 5, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_TXT"_s, QString(), 40, FeldTyp::String,
            FieldFlag::CaseInsensitive, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_ANZ"_s, QString(), 0, FeldTyp::Integer, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_PIC"_s, QString(), 0, FeldTyp::Blob, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_MEMO"_s, QString(), 0, FeldTyp::Memo, 0, 0, false);
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_NR"_s }, true);
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_ANZ"_s, u"K_TXT"_s }, false);
        Dictionary.AddTable(u"BESTELL"_s, u"Bestellung"_s, 0, 0);
        Dictionary.AddField(u"BESTELL"_s, u"B_NR"_s, QString(), 20, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"BESTELL"_s, u"B_ANZ"_s, QString(), 0, FeldTyp::Integer, 0, 0, false);
        Dictionary.AddField(u"BESTELL"_s, u"B_TXT"_s, QString(), 30, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"BESTELL"_s, u"B_PIC"_s, QString(), 0, FeldTyp::Blob, 0, 0, false);
        Dictionary.AddIndex(u"BESTELL"_s, { u"B_NR"_s }, true);
    }
    const TZubDataBaseDescription *GetDataDictionary() const override { return &Dictionary; }
    QString GetTableDisplayName(const QString &table) const override { return table; }
    QString GetFieldDisplayName(const QString &, const QString &field) const override
    {
        return field;
    }
    IZubConfigNat *GetSettings() const override { return Settings; }
    // This answer decides which database a table lives in: BESTELL goes to the local one, other
    // names to the catalogue. The whole name is compared, so "bestell" is user data and
    // "TMP_BESTELL" is not.
    bool IsUserDataTable(const QString &table) const override
    {
        return table.compare(u"BESTELL"_s, Qt::CaseInsensitive) == 0;
    }

    // Public because tests add tables to it after the driver is connected. A table added here
    // exists in the description only, until it is created in the database.
    TZubDataBaseDescription Dictionary;
    // Not owned, and null until a test sets it; the settings have to outlive the drivers that use
    // this config.
    IZubConfigNat *Settings = nullptr;
};

// Builds a record from name and value pairs. Values are given as text for number fields too, so a
// test can also pass a value that is no number.
TZubRecord Row(std::initializer_list<std::pair<QString, QString>> values)
{
    TZubRecord record;
    for (const auto &[name, value] : values)
        record.SetValue(name, value);
    return record;
}

// Reads every row of a query as "K_NR" values (or another field) and closes it.
QStringList Column(TZubDbsDataBaseH2 &driver, TZubQueryHandle query, const QString &field)
{
    // Reading starts at the row the query stands on, not at the first one. Tests use this to check
    // what is left of a query that was moved forward before. The handle is closed afterwards and
    // must not be used again.
    QStringList values;
    while (!driver.AbfrageEof(query)) {
        values.append(driver.GetFieldValueByName(query, field));
        driver.AbfrageNext(query);
    }
    driver.AbfrageClose(query);
    return values;
}

// Every test gets its own folder, settings and secrets, and the driver is declared last so that it
// goes before all of them. Connect fills m_driver; tests that need a second driver or a failing
// connection take one from NewDriver and keep it as a local.
class H2Driver : public ::testing::Test
{
protected:
    // The Java VM belongs to the process, not to a test, so it is started for the suite and left
    // running.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        // The store is registered before a driver exists, and the two folders are written to the
        // settings before the config gets them. The folders themselves are not created here, so a
        // test can prepare them first.
        SetSecretStore(&m_secrets);
        ASSERT_TRUE(m_settings.OpenConfigFile(m_tmp.path() + u"/project.cfg"_s, true));
        m_settings.WriteString(Kind + u"Verzeichnis\\Data"_s, DataDir());
        m_settings.WriteString(Kind + u"Verzeichnis\\Local"_s, LocalDir());
        m_config.Settings = &m_settings;
    }

    void TearDown() override
    {
        // The driver has to go first: the counts below cover the whole process, and its open
        // connection would show up in them. Drivers local to a test are already destroyed by then,
        // so anything but 0 is an object that somebody failed to close.
        m_driver.reset();
        SetSecretStore(nullptr);
        SetClockSource({});
        const TOpenJdbcObjects open = OpenJdbcObjects();
        EXPECT_EQ(open.Connections, 0);
        EXPECT_EQ(open.PreparedStatements, 0);
        EXPECT_EQ(open.ResultSets, 0);
    }

    QString DataDir() const { return m_tmp.path() + u"/data"_s; }
    // With an apostrophe, which the link statement must quote.
    QString LocalDir() const { return m_tmp.path() + u"/user's data"_s; }

    // The driver has its config but is not connected, so a test can still change settings or
    // secrets, or expect the connection to fail. The config is passed as a pointer to a member of
    // the fixture.
    std::unique_ptr<TZubDbsDataBaseH2> NewDriver()
    {
        auto driver = std::make_unique<TZubDbsDataBaseH2>();
        driver->SetConfig(&m_config);
        return driver;
    }

    // A connected driver with both tables created.
    TZubDbsDataBaseH2 &Connect()
    {
        // An earlier driver in m_driver is destroyed by this assignment, and references returned
        // before become invalid with it. The new driver is made before the old one goes.
        m_driver = NewDriver();
        QString user;
        QString password;
        m_driver->SetConnected(true, user, password, false, true, false);
        m_driver->CreateTableSimple(*m_config.Dictionary.FindTable(u"KATALOG"_s), nullptr,
            TZubCreateTableMode::CreateOrClear);
        m_driver->CreateTableSimple(*m_config.Dictionary.FindTable(u"BESTELL"_s), nullptr,
            TZubCreateTableMode::CreateOrClear);
        return *m_driver;
    }

    // The driver object stays alive, so the same one can be connected again, and what it remembers
    // across connections can be tested.
    void Disconnect()
    {
        QString user;
        QString password;
        m_driver->SetConnected(false, user, password, false, true, false);
    }

    // The rows of the local database's BESTELL, read directly.
    QStringList LocalRows()
    {
        // A connection of its own opens the local file without the driver and its links, so it
        // sees what was really committed there. It needs the file to be free: call it after
        // Disconnect, or while the driver is not inside a write. Columns count from 0 here, and a
        // row reads "O-1|0|" for number O-1, count 0 and an empty text.
        auto local = OpenH2Connection(u"jdbc:h2:split:"_s + LocalDir() + u"/ZQLocal"_s, u"qk"_s,
            QString::fromUtf16(h2::DefaultUserPassword));
        auto statement
            = local->PrepareStatement(u"select b_nr, b_anz, b_txt from bestell order by b_nr"_s);
        auto rows = statement->ExecuteQuery();
        QStringList result;
        while (!rows->IsEof()) {
            result.append(rows->GetString(0) + u'|' + rows->GetString(1) + u'|' + rows->GetString(2));
            rows->Next();
        }
        return result;
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/h2-XXXXXX"_s };
    TMemorySecretStore m_secrets;
    TZubConfigNat m_settings;
    TTestConfig m_config;
    // Null until Connect or a test sets it; Disconnect needs it set.
    std::unique_ptr<TZubDbsDataBaseH2> m_driver;
};

TEST(H2Link, Failed_KeepsThePasswordOutOfTheMessage)
{
    javatest::EnsureTestJavaVM();
    auto connection = OpenH2Connection(u"jdbc:h2:mem:links"_s, u"sa"_s, u"sa"_s);
    try {
        // This link cannot succeed: the in-memory database was created with the password sa, and
        // there is no table MISSING. H2 puts the failed statement into its messages, and the
        // statement holds the password in plain text, so it has to be removed before the error is
        // passed on.
        connection->ExecuteSQL(BuildH2LinkStatement(u"L"_s, u"jdbc:h2:mem:links"_s, u"sa"_s,
            u"Kennwort-4711"_s, u"MISSING"_s));
        ADD_FAILURE() << "linked a missing table";
    } catch (const EQKJNIException &e) {
        EXPECT_FALSE(e.WideMessage().contains(u"Kennwort-4711"_s)) << e.WideMessage().toStdString();
    }
}

TEST_F(H2Driver, Serialized_CreatesBothDatabasesAndOpensForReading)
{
    TZubDbsDataBaseH2 &driver = Connect();
    EXPECT_TRUE(QFileInfo::exists(DataDir() + u"/ZQData.mv.db"_s));
    EXPECT_TRUE(QFileInfo::exists(LocalDir() + u"/ZQLocal.mv.db"_s));
    // Counting is a statement that only reads. The expectations that follow describe the state
    // after such a statement: open, both databases for reading, the lock held, and no wait file,
    // which belongs to writers.
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
    EXPECT_TRUE(driver.IsOpen());
    EXPECT_FALSE(driver.DataOpenedForWrite());
    EXPECT_FALSE(driver.LocalOpenedForWrite());
    EXPECT_TRUE(driver.LinkedTableNames().contains(u"BESTELL"_s));
    EXPECT_TRUE(driver.DataLock()->HoldsLock());
    EXPECT_FALSE(driver.DataLock()->HoldsWaitFile());
}

// Opening an assembly runs more different statements than the pool of
// prepared queries holds; the engine keeps that many parsed for the
// connection.
TEST_F(H2Driver, Connection_KeepsManyStatementsParsed)
{
    TZubDbsDataBaseH2 &driver = Connect();
    // The value is asked from the engine's own settings table, so the test sees what is in force
    // on the connection rather than what the driver meant to set.
    const QString setting = u"select setting_value from information_schema.settings "
                            u"where setting_name = 'QUERY_CACHE_SIZE'"_s;
    EXPECT_EQ(Column(driver, driver.CreateAbfrageSqlString(setting, {}, {}), u"SETTING_VALUE"_s),
        QStringList { QString::number(H2ParsedStatementsKept) });
}

// A catalogue left unfinished by a killed writer opens only for writing; the
// driver finishes it that way and then goes back to reading, so that other
// processes may read it too.
TEST_F(H2Driver, UnfinishedCatalogue_IsFinishedAndWriteAccessReleased)
{
    const QString catalogue = DataDir() + u"/ZQData.mv.db"_s;
    const auto leaveUnfinished = [&] {
        QFile::remove(catalogue);
        ASSERT_TRUE(QFile::copy(zubtest::DataFile(u"unfinished/ZQData.mv.db"_s), catalogue));
        // QFile::copy takes over the permissions of the source. If the test data is read-only, the
        // copy would be too, and the driver could not open it for writing to finish it.
        QFile::setPermissions(catalogue, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    // first with the local database still to be made, then beside one
    QDir().mkpath(DataDir());
    // The first pass creates the local database as a side effect of connecting, and the second one
    // finds it. The check on ZQLocal.mv.db proves that the two passes really start differently.
    // The catalogue is put back each time because the pass before has finished it.
    for (const bool withLocal : { false, true }) {
        SCOPED_TRACE(withLocal ? "beside a local database" : "local database to be made");
        leaveUnfinished();
        EXPECT_EQ(QFileInfo::exists(LocalDir() + u"/ZQLocal.mv.db"_s), withLocal);
        auto driver = NewDriver();
        QString user;
        QString password;
        driver->SetConnected(true, user, password, false, true, false);
        ASSERT_TRUE(driver->IsConnected());
        EXPECT_FALSE(driver->DataOpenedForWrite());
        EXPECT_FALSE(driver->LocalOpenedForWrite());
        EXPECT_TRUE(driver->DataLock()->HoldsLock());
        EXPECT_FALSE(driver->DataLock()->HoldsWaitFile());
        EXPECT_FALSE(driver->LocalLock()->HoldsWaitFile());
        // The files have to be released here, since the next pass deletes the catalogue and copies
        // it anew.
        driver->SetConnected(false, user, password, false, true, false);
    }
}

TEST_F(H2Driver, FormerFormatCatalogue_IsNotReplacedByAnEmptyOne)
{
    QDir().mkpath(DataDir());
    // An empty file is enough, as its name alone must stop the driver. Without that, connecting
    // would create a new ZQData.mv.db beside it, and the old data would seem to be lost; the last
    // expectation checks that no such file appeared.
    QFile former(DataDir() + u"/ZQData.h2.db"_s);
    ASSERT_TRUE(former.open(QIODevice::WriteOnly));
    former.close();
    auto driver = NewDriver();
    QString user;
    QString password;
    EXPECT_THROW(driver->SetConnected(true, user, password, false, true, false), QKException);
    EXPECT_FALSE(driver->IsConnected());
    EXPECT_FALSE(QFileInfo::exists(DataDir() + u"/ZQData.mv.db"_s));
}

TEST_F(H2Driver, CatalogueInsert_TakesTheWriteLockUntilTheCommit)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    // The first write inside the transaction switches the catalogue from reading to writing.
    // StartTransaction alone is not what the expectations rest on.
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A1"_s }, { u"K_ANZ"_s, u"3"_s } }), QString());
    EXPECT_TRUE(driver.DataOpenedForWrite());
    EXPECT_TRUE(driver.DataLock()->HoldsWaitFile());
    // Inside the transaction the local database is taken for writing too, so
    // that no relinking can commit the catalogue rows early.
    EXPECT_TRUE(driver.LocalOpenedForWrite());
    driver.Commit();
    // The commit closes the connection altogether and gives up the lock, instead of merely going
    // back to reading. The next query opens it again, for reading only.
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_FALSE(driver.DataLock()->HoldsLock());

    const TZubQueryHandle query = driver.CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"A1"_s }, {});
    EXPECT_FALSE(driver.DataOpenedForWrite());
    EXPECT_EQ(driver.GetFieldValueByName(query, u"K_ANZ"_s), u"3"_s);
    driver.AbfrageClose(query);
}

TEST_F(H2Driver, UserDataInsert_LandsInTheLocalDatabase_CatalogueStaysReadOnly)
{
    TZubDbsDataBaseH2 &driver = Connect();
    // The count opens the connection for reading first, so the insert below has to switch a
    // connection that is already open.
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
    driver.StartTransaction();
    // Neither the Integer field nor the text is given: linked tables fill
    // no defaults, the driver does.
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-1"_s } }), QString());
    EXPECT_TRUE(driver.LocalOpenedForWrite());
    // Only the local side changes over: its wait file is held while the catalogue stays open for
    // reading without one. Other processes can go on reading the catalogue while user data is
    // saved.
    EXPECT_FALSE(driver.DataOpenedForWrite());
    EXPECT_TRUE(driver.LocalLock()->HoldsWaitFile());
    EXPECT_FALSE(driver.DataLock()->HoldsWaitFile());
    driver.Commit();
    EXPECT_FALSE(driver.LocalOpenedForWrite());
    EXPECT_EQ(driver.GetRecordCount(u"BESTELL"_s), 1);
    Disconnect();
    // The count reads 0 and the text is empty although the insert gave neither, and the row is
    // found in the local file itself, not just through the link.
    EXPECT_EQ(LocalRows(), QStringList { u"O-1|0|"_s });
}

TEST_F(H2Driver, UserDataIndexes_FollowTheLocalDatabaseThroughAWrite)
{
    TZubDbsDataBaseH2 &driver = Connect();
    QStringList before;
    // GetIndexes gives the column list of each index, here "B_NR", while GetIndexNames gives the
    // names. BESTELL is only a link in the catalogue connection, so the answer must come from the
    // local database behind it.
    ASSERT_TRUE(driver.GetIndexes(u"BESTELL"_s, before));
    EXPECT_EQ(before, QStringList { u"B_NR"_s });
    // a write takes the local database for writing, the commit gives it back
    driver.StartTransaction();
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-1"_s } }), QString());
    QStringList during;
    // Asked while the local database is open for writing, the answer has to be the same as before;
    // the insert after it must also still be committed properly.
    ASSERT_TRUE(driver.GetIndexes(u"BESTELL"_s, during));
    EXPECT_EQ(during, before);
    driver.Commit();
    EXPECT_FALSE(driver.LocalOpenedForWrite());
    EXPECT_FALSE(driver.LocalLock()->HoldsWaitFile());
    QStringList names;
    ASSERT_TRUE(driver.GetIndexNames(u"BESTELL"_s, names));
    EXPECT_EQ(names.size(), 1);
    Disconnect();
    EXPECT_EQ(LocalRows(), QStringList { u"O-1|0|"_s });
}

TEST_F(H2Driver, NestedTransactionRolledBack_LeavesNoRow)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    driver.StartTransaction();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A1"_s } }), QString());
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A2"_s } }), QString());
    // The inner Commit only brings the level from 2 to 1 and makes nothing permanent. The Rollback
    // of the outer level therefore takes back both rows, though the inner level had ended with a
    // commit.
    driver.Commit();
    EXPECT_TRUE(driver.InTransaction());
    driver.Rollback();
    EXPECT_FALSE(driver.InTransaction());
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
}

TEST_F(H2Driver, OneTransaction_WritesUserDataAndThenTheCatalogue)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-1"_s } }), QString());
    // The catalogue is needed for writing only now, in the middle of the transaction. Taking it
    // must not lose O-1, which was written before the switch, and the third insert must still
    // reach the local database.
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A1"_s } }), QString());
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-2"_s } }), QString());
    EXPECT_TRUE(driver.DataLock()->HoldsWaitFile());
    EXPECT_TRUE(driver.LocalLock()->HoldsWaitFile());
    driver.Commit();
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 1);
    EXPECT_EQ(driver.GetRecordCount(u"BESTELL"_s), 2);
}

TEST_F(H2Driver, SaveOfUserDataFailingHalfway_LeavesEveryRowAsItWas)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.InsertRecord(u"BESTELL"_s,
        Row({ { u"B_NR"_s, u"O-1"_s }, { u"B_ANZ"_s, u"1"_s }, { u"B_TXT"_s, u"alt"_s } }),
        QString());
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-2"_s } }), QString());
    // Read from the file before the save starts, so the comparison at the end is with what was
    // stored and not with what the driver believes.
    const QStringList before = LocalRows();
    ASSERT_EQ(before, (QStringList { u"O-1|1|alt"_s, u"O-2|0|"_s }));

    // A save as the order window makes it: one transaction over several
    // statements, the last of which fails.
    driver.StartTransaction();
    try {
        driver.UpdateRecords(u"BESTELL"_s, { u"B_NR"_s }, false,
            Row({ { u"B_ANZ"_s, u"5"_s }, { u"B_TXT"_s, u"neu"_s } }), { u"O-1"_s });
        driver.DeleteRecords(u"BESTELL"_s, { u"B_NR"_s }, { u"O-2"_s });
        driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-3"_s } }), QString());
        QByteArray picture(5000, 'p');
        QBuffer source(&picture);
        source.open(QIODevice::ReadOnly);
        // The blob is written inside the same transaction, into the row added just before, so the
        // rollback has to cover it as well.
        driver.WriteBlob(u"BESTELL"_s, { u"B_NR"_s }, { u"O-3"_s }, u"B_PIC"_s, source, QString());
        driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A1"_s } }), QString());
        // the transaction reads what it wrote
        EXPECT_EQ(driver.GetRecordCount(u"BESTELL"_s), 2);
        // The changed text must be seen through a key query before the commit, so reads inside the
        // transaction may not go to a connection that only knows the committed state.
        EXPECT_EQ(
            Column(driver, driver.CreateAbfrage(u"BESTELL"_s, { u"B_NR"_s }, { u"O-1"_s }, {}),
                u"B_TXT"_s),
            QStringList { u"neu"_s });
        // the key is there already
        driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-3"_s } }), QString());
        driver.Commit();
        // Reached only if the duplicate was accepted and committed. FAIL leaves the test here
        // without the checks below.
        FAIL() << "the second O-3 was taken";
    } catch (const QKException &) {
        // The caller began the transaction, so the caller has to end it after the error. One
        // Rollback is enough, as the expectation on InTransaction shows.
        driver.Rollback();
    }
    EXPECT_FALSE(driver.InTransaction());
    EXPECT_FALSE(driver.LocalOpenedForWrite());
    // The number of rows is 2 in the middle of the save too: O-1 and O-2, less O-2, plus O-3. It
    // cannot tell the two states apart, which is why the rows themselves are compared at the end.
    EXPECT_EQ(driver.GetRecordCount(u"BESTELL"_s), 2);
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
    Disconnect();
    EXPECT_EQ(LocalRows(), before);
}

TEST_F(H2Driver, SaveOfUserData_IsThereAfterTheCommit_AndTheNextSaveStartsClean)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-1"_s } }), QString());
    driver.UpdateRecords(
        u"BESTELL"_s, { u"B_NR"_s }, false, Row({ { u"B_ANZ"_s, u"3"_s } }), { u"O-1"_s });
    // a query on the user data that the caller keeps open past the commit
    const TZubQueryHandle open
        = driver.CreateAbfrage(u"BESTELL"_s, { u"B_NR"_s }, { u"O-1"_s }, {});
    // The handle stays valid over the commit, although the commit ends the writing access to the
    // local database. The query must still deliver the row as the transaction saw it, with 3 in
    // B_ANZ.
    driver.Commit();
    EXPECT_EQ(Column(driver, open, u"B_ANZ"_s), QStringList { u"3"_s });
    EXPECT_FALSE(driver.LocalLock()->HoldsWaitFile());

    driver.StartTransaction();
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-2"_s } }), QString());
    // The second save is dropped as a whole and must take nothing of the first with it: O-1 keeps
    // its 3, and O-2 never reaches the file.
    driver.Rollback();
    Disconnect();
    EXPECT_EQ(LocalRows(), QStringList { u"O-1|3|"_s });
}

TEST_F(H2Driver, FailedWrite_RollsItsLevelBackAndPassesTheErrorOn)
{
    TZubDbsDataBaseH2 &driver = Connect();
    // "drei" cannot be turned into a number for the Integer field, so the insert fails. The test
    // began no transaction itself; none may be left open by the driver, nor may the catalogue stay
    // open for writing.
    EXPECT_THROW(driver.InsertRecord(u"KATALOG"_s,
                     Row({ { u"K_NR"_s, u"A1"_s }, { u"K_ANZ"_s, u"drei"_s } }), QString()),
        QKException);
    EXPECT_FALSE(driver.InTransaction());
    EXPECT_FALSE(driver.DataOpenedForWrite());
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
}

TZubRecords Rows(std::initializer_list<TZubRecord> rows)
{
    TZubRecords records;
    for (const TZubRecord &row : rows)
        records.Add(row);
    return records;
}

TEST_F(H2Driver, InsertRecords_WritesRunsOfRowsWithDifferentFields)
{
    TZubDbsDataBaseH2 &driver = Connect();
    // The fields of the rows change twice: A1 and A2 give K_ANZ, A3 gives K_TXT, and A4 gives
    // K_ANZ again. That makes three runs, and a statement built for one run must not be used for
    // the next. Fields a row does not give get their default, so A3 reads 0 in K_ANZ and the
    // others an empty K_TXT.
    driver.InsertRecords(u"KATALOG"_s,
        Rows({ Row({ { u"K_NR"_s, u"A1"_s }, { u"K_ANZ"_s, u"1"_s } }),
            Row({ { u"K_NR"_s, u"A2"_s }, { u"K_ANZ"_s, u"2"_s } }),
            Row({ { u"K_NR"_s, u"A3"_s }, { u"K_TXT"_s, u"drei"_s } }),
            Row({ { u"K_NR"_s, u"A4"_s }, { u"K_ANZ"_s, u"4"_s } }) }),
        QString());
    // The list is one write, and its own transaction is over when the call returns.
    EXPECT_FALSE(driver.InTransaction());
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0), u"K_ANZ"_s),
        (QStringList { u"1"_s, u"2"_s, u"0"_s, u"4"_s }));
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0), u"K_TXT"_s),
        (QStringList { QString(), QString(), u"drei"_s, QString() }));
    // the user's own tables take the same list
    driver.InsertRecords(u"BESTELL"_s,
        Rows({ Row({ { u"B_NR"_s, u"O-1"_s } }), Row({ { u"B_NR"_s, u"O-2"_s } }) }), QString());
    EXPECT_EQ(driver.GetRecordCount(u"BESTELL"_s), 2);
}

TEST_F(H2Driver, InsertRecords_AFailedListLeavesNoRowAndNoneForTheNextList)
{
    TZubDbsDataBaseH2 &driver = Connect();
    const auto fields = [](const QString &nr, const QString &anz) {
        return Row({ { u"K_NR"_s, nr }, { u"K_ANZ"_s, anz } });
    };
    // a value that cannot be bound, and a key that is there twice
    EXPECT_THROW(driver.InsertRecords(u"KATALOG"_s,
                     Rows({ fields(u"A1"_s, u"1"_s), fields(u"A2"_s, u"zwei"_s) }), QString()),
        QKException);
    // The two lists fail at different points. In the first, "zwei" is refused when the second row
    // is bound, with A1 already taken; in this one, both rows can be bound and the database
    // refuses the second B1. Either way the good first row must not stay.
    EXPECT_THROW(driver.InsertRecords(u"KATALOG"_s,
                     Rows({ fields(u"B1"_s, u"1"_s), fields(u"B1"_s, u"2"_s) }), QString()),
        QKException);
    EXPECT_FALSE(driver.InTransaction());
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
    // the cached statement carries nothing of the failed lists
    driver.InsertRecords(
        u"KATALOG"_s, Rows({ fields(u"C1"_s, u"1"_s), fields(u"C2"_s, u"2"_s) }), QString());
    // Rows left over from a failed list would be written along with the next one. A1 or B1 would
    // then appear here beside C1 and C2.
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0), u"K_NR"_s),
        (QStringList { u"C1"_s, u"C2"_s }));
}

TEST_F(H2Driver, KeyQueries_BindTheirValues)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    // The keys hold the characters that mean something in SQL: % and _ are wildcards of LIKE, and
    // the apostrophe ends a text. They must be found as plain characters.
    for (const QString &nr : { u"A%1"_s, u"AB1"_s, u"A_2"_s, u"B'1xx"_s })
        driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, nr }, { u"K_TXT"_s, u"Text "_s + nr } }), QString());
    driver.UpdateRecords(u"KATALOG"_s, { u"K_NR"_s }, false, Row({ { u"K_ANZ"_s, u"7"_s } }), { u"AB1"_s });
    driver.Commit();

    // In the patterns passed in, * stands for any run of characters and ? for one. The % is an
    // ordinary character, so "A%*" finds A%1 alone; read as a wildcard it would find AB1 and A_2
    // as well.
    EXPECT_EQ(Column(driver, driver.CreateAbfrageLike(u"KATALOG"_s, { u"K_NR"_s }, { u"A%*"_s }, 0), u"K_NR"_s),
        QStringList { u"A%1"_s });
    // "A?1" takes any one character in the middle, which fits A%1 and AB1 but not A_2, as that
    // ends in 2. No order was asked for, so the result is sorted before it is compared.
    QStringList matches
        = Column(driver, driver.CreateAbfrageLike(u"KATALOG"_s, { u"K_NR"_s }, { u"A?1"_s }, 0), u"K_NR"_s);
    matches.sort();
    EXPECT_EQ(matches, (QStringList { u"A%1"_s, u"AB1"_s }));
    // A key longer than the field is cut to its size before it is bound.
    EXPECT_TRUE(driver.RecordExists(u"KATALOG"_s, { u"K_NR"_s }, { u"B'1xxYYY"_s }));
    // Only AB1 got the 7 from the update; the other rows have 0 by default.
    EXPECT_EQ(driver.GetRecordCountWhere(u"KATALOG"_s, { u"K_ANZ"_s }, { u"7"_s }), 1);
    // Texts compare without case in a case-insensitive column.
    EXPECT_EQ(Column(driver, driver.CreateAbfrage(u"KATALOG"_s, { u"K_TXT"_s }, { u"TEXT AB1"_s }, {}), u"K_NR"_s),
        QStringList { u"AB1"_s });
    // The last argument limits the number of rows, and 0 stands for no limit elsewhere in these
    // tests. By character code % comes before B and B before _, so A%1 and AB1 are the first two.
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 2), u"K_NR"_s),
        (QStringList { u"A%1"_s, u"AB1"_s }));

    // "A*" removes A%1, AB1 and A_2, so only B'1xx is left to be counted.
    driver.DeleteRecordsLike(u"KATALOG"_s, { u"K_NR"_s }, { u"A*"_s });
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 1);
    driver.DeleteAllRecords(u"KATALOG"_s);
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
}

// A select is built once: it runs with its values bound and the trace shows
// them written in; a list of keys joined to the table finds each key's rows
// as the read by the key does (a case-insensitive column without case).
TEST_F(H2Driver, SelectAndKeyList_BindTheirValuesAndTraceThemWrittenIn)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    for (const QString &nr : { u"A1"_s, u"A2"_s, u"B'1"_s })
        driver.InsertRecord(
            u"KATALOG"_s, Row({ { u"K_NR"_s, nr }, { u"K_TXT"_s, u"Text "_s + nr } }), QString());
    driver.Commit();

    // Emptied so that nothing traced by the inserts can satisfy the checks below.
    ClearSqlTrace();
    TSqlSelect select;
    select.SetFromTable(u"KATALOG"_s);
    select.Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_NR"_s, u"="_s, u"B'1"_s);
    EXPECT_EQ(Column(driver, driver.CreateAbfrageSql(QString(), select), u"K_NR"_s),
        QStringList { u"B'1"_s });
    // The trace shows the apostrophe doubled, as it has to stand in an SQL text, while the query
    // itself ran with the plain value B'1. No placeholder may remain, so that the traced text can
    // be read as a complete statement.
    EXPECT_TRUE(GetLastTracedSql().contains(u"'B''1'"_s)) << GetLastTracedSql().toStdString();
    EXPECT_FALSE(GetLastTracedSql().contains(TZubSqlStatement::Placeholder));

    // ZZ matches no row and must simply add nothing: the join returns rows of the table, not one
    // row for each key. The order of the result is not fixed, hence the sort.
    QStringList found = Column(driver,
        driver.OpenKeyListQuery(u"KATALOG"_s, { u"K_NR"_s }, { { u"A1"_s }, { u"B'1"_s }, { u"ZZ"_s } }),
        u"K_NR"_s);
    found.sort();
    EXPECT_EQ(found, (QStringList { u"A1"_s, u"B'1"_s }));
    EXPECT_TRUE(GetLastTracedSql().contains(u"'A1'"_s)) << GetLastTracedSql().toStdString();
    EXPECT_EQ(Column(driver,
                  driver.OpenKeyListQuery(u"KATALOG"_s, { u"K_TXT"_s }, { { u"TEXT A2"_s } }),
                  u"K_NR"_s),
        Column(driver, driver.CreateAbfrage(u"KATALOG"_s, { u"K_TXT"_s }, { u"TEXT A2"_s }, {}),
            u"K_NR"_s));
}

TEST_F(H2Driver, RangeQuery_ReturnsTheRowsBetweenTheBounds)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    // Nine rows are written, 1a to 3c, one for each pair of number and letter.
    for (int anz = 1; anz <= 3; ++anz)
        for (const QString &txt : { u"a"_s, u"b"_s, u"c"_s })
            driver.InsertRecord(u"KATALOG"_s,
                Row({ { u"K_NR"_s, QString::number(anz) + txt }, { u"K_ANZ"_s, QString::number(anz) },
                    { u"K_TXT"_s, txt } }),
                QString());
    driver.Commit();
    // The bounds are compared as pairs, first by K_ANZ and then by K_TXT. From (1,b) to (3,a) this
    // gives 1b, 1c, 2a, 2b, 2c and 3a. Comparing each field on its own would find nothing, as no
    // letter lies between b and a.
    const TZubQueryHandle query = driver.CreateAbfrageRange(u"KATALOG"_s, { u"K_ANZ"_s, u"K_TXT"_s },
        { u"1"_s, u"b"_s }, { u"3"_s, u"a"_s }, { u"K_ANZ"_s, u"K_TXT"_s }, 0);
    // Counting must not move the query: the read after it still begins with the first row.
    EXPECT_EQ(driver.AbfrageRecordCount(query), 6);
    EXPECT_EQ(Column(driver, query, u"K_NR"_s),
        (QStringList { u"1b"_s, u"1c"_s, u"2a"_s, u"2b"_s, u"2c"_s, u"3a"_s }));
}

TEST_F(H2Driver, GetRecord_AReusedRecordHoldsEachRowWithTheQueryFieldsOnly)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    for (const QString &n : { u"1"_s, u"2"_s, u"3"_s })
        driver.InsertRecord(u"KATALOG"_s,
            Row({ { u"K_NR"_s, u"N"_s + n }, { u"K_TXT"_s, u"T"_s + n } }), QString());
    driver.Commit();
    TZubQueryHandle query = driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0);
    TZubRecord record;
    // The record starts with a field the query does not have. It must be gone after the first row,
    // or values of an earlier use would pass for values of the row.
    record.SetValue(u"OTHER"_s, u"x"_s);
    QStringList rows;
    int fields = -1;
    while (!driver.AbfrageEof(query)) {
        driver.AbfrageGetRecord(query, record);
        EXPECT_FALSE(record.HasField(u"OTHER"_s));
        // fields is -1 on the first row, which sets it; from then on each row must have the same
        // number, so nothing piles up in the reused record.
        EXPECT_TRUE(fields < 0 || record.FieldCount() == fields);
        fields = record.FieldCount();
        rows.append(record.Value(u"K_NR"_s) + u'/' + record.Value(u"K_TXT"_s));
        driver.AbfrageNext(query);
    }
    driver.AbfrageClose(query);
    EXPECT_EQ(rows, (QStringList { u"N1/T1"_s, u"N2/T2"_s, u"N3/T3"_s }));

    // as many fields as the query, of other names: the query's fields replace them
    TZubRecord other;
    // A matching number of fields must not be enough to take the record for one already filled
    // from this query; the names have to be replaced too.
    for (int f = 0; f < fields; ++f)
        other.SetValue(u"X"_s + QString::number(f), u"x"_s);
    query = driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0);
    driver.AbfrageGetRecord(query, other);
    driver.AbfrageClose(query);
    EXPECT_FALSE(other.HasField(u"X0"_s));
    EXPECT_EQ(other.Value(u"K_NR"_s) + u'/' + other.Value(u"K_TXT"_s), u"N1/T1"_s);

    // a column name given twice: the second column gets a name of its own
    query = driver.CreateAbfrageSqlString(
        u"select a.K_NR, b.K_NR from KATALOG a, KATALOG b where a.K_NR = 'N1' and b.K_NR = 'N2'"_s,
        {}, {});
    ASSERT_FALSE(driver.AbfrageEof(query));
    driver.AbfrageGetRecord(query, record);
    // Both columns are kept, although they have the same name. The first keeps K_NR, and the value
    // of the second can be reached by position.
    ASSERT_EQ(record.FieldCount(), 2);
    EXPECT_EQ(record.Value(u"K_NR"_s), u"N1"_s);
    EXPECT_NE(record.GetField(1)->Name(), u"K_NR"_s);
    EXPECT_EQ(record.GetField(1)->Value(), u"N2"_s);
    driver.AbfrageClose(query);
}

TEST_F(H2Driver, GetRecord_ABlobReadAndGoingOfflineAmidRowsReadAheadKeepTheirRow)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    QStringList numbers;
    for (int n = 1; n <= 30; ++n) {
        // The number is padded to two digits, P01 to P30, so that the order by text is also the
        // order of the numbers and can be compared with this list.
        numbers.append(u"P%1"_s.arg(QString::number(n).rightJustified(2, u'0')));
        driver.InsertRecord(u"KATALOG"_s,
            Row({ { u"K_NR"_s, numbers.last() }, { u"K_TXT"_s, u"Text "_s + numbers.last() } }),
            QString());
    }
    driver.Commit();
    QByteArray picture("Bild von P05");
    QBuffer source(&picture);
    source.open(QIODevice::ReadOnly);
    driver.WriteBlob(u"KATALOG"_s, { u"K_NR"_s }, { u"P05"_s }, u"K_PIC"_s, source, QString());

    // the rows come ahead in batches; the blob of the fifth is that row's
    TZubQueryHandle query = driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0);
    TZubRecord record;
    QStringList read;
    for (; !driver.AbfrageEof(query); driver.AbfrageNext(query)) {
        driver.AbfrageGetRecord(query, record);
        read.append(record.Value(u"K_NR"_s));
        EXPECT_EQ(record.Value(u"K_TXT"_s), u"Text "_s + read.last());
        // A blob column gives only this marker text in a record. The content has to be fetched
        // with ReadBlob while the query stands on the row.
        EXPECT_EQ(record.Value(u"K_PIC"_s), u"(BLOB)"_s);
        if (read.last() == u"P05"_s) {
            QByteArray bytes;
            QBuffer target(&bytes);
            target.open(QIODevice::ReadWrite);
            // The rows behind this one may already have been fetched, so the database's own
            // position can be further on than the query's. ReadBlob must still deliver the blob of
            // P05, the only row that has one, and leave the query on P05.
            EXPECT_TRUE(driver.ReadBlob(query, u"K_PIC"_s, target));
            EXPECT_EQ(bytes, picture);
            EXPECT_EQ(driver.GetFieldValueByName(query, u"K_NR"_s), u"P05"_s);
        }
    }
    driver.AbfrageClose(query);
    EXPECT_EQ(read, numbers);

    // offline on the third row of a batch: the rows from there on stay
    query = driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0);
    // Two rows are read and passed, and the third is read without moving on, so the query stands
    // on P03 when the insert below comes.
    for (int n = 0; n < 2; ++n, driver.AbfrageNext(query))
        driver.AbfrageGetRecord(query, record);
    driver.AbfrageGetRecord(query, record);
    // The insert needs the catalogue for writing, which closes the reading connection. The open
    // query takes its rows into memory and goes on from there.
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"Q1"_s } }), QString());
    ASSERT_TRUE(driver.Query(query).IsOffline());
    // The count still covers the whole result as it was when the query was opened: the two rows
    // already passed are included and Q1 is not.
    EXPECT_EQ(driver.AbfrageRecordCount(query), 30);
    driver.AbfrageGetRecord(query, record);
    EXPECT_EQ(record.Value(u"K_TXT"_s), u"Text P03"_s);
    // Reading goes on with the row the query stood on, so 28 rows are left, P03 to P30; none may
    // be skipped or come twice.
    EXPECT_EQ(Column(driver, query, u"K_NR"_s), numbers.mid(2));
}

TEST_F(H2Driver, Blob_RoundTripAndEmptyStreamWritesNull)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"P1"_s } }), QString());
    // The pattern repeats every 253 bytes, which has no factor in common with buffer sizes that
    // are powers of two. A block lost, doubled or out of place therefore changes the content. It
    // also holds zero bytes and bytes above 127, which must not be treated as text.
    QByteArray picture(70000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i % 253);
    QBuffer source(&picture);
    source.open(QIODevice::ReadOnly);
    driver.WriteBlob(u"KATALOG"_s, { u"K_NR"_s }, { u"P1"_s }, u"K_PIC"_s, source, QString());

    QByteArray read;
    QBuffer target(&read);
    target.open(QIODevice::ReadWrite);
    TZubQueryHandle query = driver.CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"P1"_s }, {});
    TZubRecord record;
    driver.AbfrageGetRecord(query, record);
    EXPECT_EQ(record.Value(u"K_PIC"_s), u"(BLOB)"_s);
    EXPECT_TRUE(driver.ReadBlob(query, u"K_PIC"_s, target));
    EXPECT_EQ(read, picture);
    driver.AbfrageClose(query);

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // An empty stream clears the column instead of storing a blob of length 0, so the picture
    // written before is gone.
    driver.WriteBlob(u"KATALOG"_s, { u"K_NR"_s }, { u"P1"_s }, u"K_PIC"_s, empty, QString());
    query = driver.CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"P1"_s }, {});
    // For a null column ReadBlob answers false, which lets a caller tell a missing picture from
    // one that was read.
    EXPECT_FALSE(driver.ReadBlob(query, u"K_PIC"_s, target));
    driver.AbfrageClose(query);
}

TEST_F(H2Driver, FieldInfos_ReportTypesAndCaseInsensitiveColumns)
{
    TZubDbsDataBaseH2 &driver = Connect();
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    // The size is the length from the dictionary, 40 for K_TXT. Being case-insensitive is a
    // property of the column in the database, so the same String type gives true here and false
    // for K_NR.
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_TXT"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::String);
    EXPECT_EQ(size, 40);
    EXPECT_TRUE(caseInsensitive);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_NR"_s, type, size, caseInsensitive, false));
    EXPECT_FALSE(caseInsensitive);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_ANZ"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::Integer);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_PIC"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::Blob);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_MEMO"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::Memo);
    EXPECT_TRUE(driver.TableExists(u"BESTELL"_s));
    EXPECT_FALSE(driver.TableExists(u"NIX"_s));
}

TEST_F(H2Driver, TableList_FollowsTheTablesTheProgramCreatesAndDrops)
{
    TZubDbsDataBaseH2 &driver = Connect();
    // NEU is described but not created, so the driver must answer from the database and not from
    // the dictionary.
    m_config.Dictionary.AddTable(u"NEU"_s, u"Neu"_s, 0, 0);
    m_config.Dictionary.AddField(u"NEU"_s, u"N_NR"_s, QString(), 10, FeldTyp::String, 0, 0, false);
    ASSERT_TRUE(driver.TableExists(u"KATALOG"_s));
    // After the first question the driver has read the list of tables. The rest of the test is
    // about keeping that list right while it is in use, as reading it anew each time would hide a
    // missing update.
    ASSERT_TRUE(driver.SchemaKnown());
    // Catalogue and user data tables (the latter a link into the local
    // database), each asked while the list is known: after the first answer
    // the table is created, dropped and created once more.
    for (const QString &table : { u"NEU"_s, u"BESTELL"_s }) {
        SCOPED_TRACE(table.toStdString());
        const TZubDataBaseTable &description = *m_config.Dictionary.FindTable(table);
        // BESTELL exists since Connect while NEU does not. Dropping it first brings both tables to
        // the same starting point for the steps below.
        if (table == u"BESTELL"_s) {
            EXPECT_TRUE(driver.TableExists(table));
            driver.DropTable(table, QString());
        }
        EXPECT_FALSE(driver.TableExists(table));
        EXPECT_FALSE(driver.TableExists(table.toLower()));
        driver.CreateTableSimple(description, nullptr, TZubCreateTableMode::CreateOrClear);
        EXPECT_TRUE(driver.TableExists(table));
        EXPECT_TRUE(driver.TableExists(table.toLower()));
        // Creating a table must bring the known list up to date, not throw it away.
        EXPECT_TRUE(driver.SchemaKnown());
        driver.DropTable(table, QString());
        EXPECT_FALSE(driver.TableExists(table));
        driver.CreateTableSimple(description, nullptr, TZubCreateTableMode::CreateOrClear);
        EXPECT_TRUE(driver.TableExists(table));
        // The first field is the number of either table, N_NR or B_NR. Writing a row shows that
        // the table can really be used after being dropped and created again, which for BESTELL
        // needs a new link.
        driver.InsertRecord(table, Row({ { description.GetField(0)->Name(), u"1"_s } }), QString());
        EXPECT_EQ(driver.GetRecordCount(table), 1);
    }
    // A working copy is linked on its first insert, and gone once it
    // replaced its table.
    driver.CreateTableEx(*m_config.Dictionary.FindTable(u"BESTELL"_s), nullptr, 6.1, u"TMP_"_s,
        TZubCreateTableMode::CreateOrClear);
    driver.InsertRecord(u"TMP_BESTELL"_s, Row({ { u"B_NR"_s, u"NEW"_s } }), u"TMP_"_s);
    EXPECT_TRUE(driver.TableExists(u"TMP_BESTELL"_s));
    EXPECT_TRUE(driver.ReplaceTableByCopy(u"BESTELL"_s, u"TMP_"_s));
    EXPECT_FALSE(driver.TableExists(u"TMP_BESTELL"_s));
    EXPECT_TRUE(driver.TableExists(u"BESTELL"_s));
    // Names that are no plain table name are never found.
    EXPECT_FALSE(driver.TableExists(u"KATALOG WHERE 1=1"_s));
    EXPECT_FALSE(driver.TableExists(QString()));
}

TEST_F(H2Driver, TableList_IsReadAgainAfterTheConnectionClosed)
{
    TZubDbsDataBaseH2 &driver = Connect();
    m_config.Dictionary.AddTable(u"NEU"_s, u"Neu"_s, 0, 0);
    m_config.Dictionary.AddField(u"NEU"_s, u"N_NR"_s, QString(), 10, FeldTyp::String, 0, 0, false);
    // This question makes the driver read its list of tables while NEU is missing. An answer kept
    // past the disconnect would be wrong below.
    EXPECT_FALSE(driver.TableExists(u"NEU"_s));
    Disconnect();
    // Another program's change while this one is away.
    {
        // The catalogue is changed past the driver. The enclosing block closes this connection
        // before the driver connects again, so the file is free by then.
        auto other = OpenH2Connection(u"jdbc:h2:split:"_s + DataDir() + u"/ZQData"_s, u"qk"_s,
            QString::fromUtf16(h2::DefaultUserPassword));
        other->ExecuteSQL(u"create table neu (n_nr varchar_ignorecase(10))"_s);
        other->ExecuteSQL(u"drop table katalog"_s);
    }
    QString user;
    QString password;
    driver.SetConnected(true, user, password, false, true, false);
    EXPECT_TRUE(driver.TableExists(u"NEU"_s));
    EXPECT_FALSE(driver.TableExists(u"KATALOG"_s));
    EXPECT_TRUE(driver.TableExists(u"BESTELL"_s));
    QStringList columns;
    // The column information must be new as well: the column was created as varchar_ignorecase by
    // the other connection, and the driver has never asked about this table's columns before.
    driver.GetCaseInsensitiveColumns(u"NEU"_s, columns);
    EXPECT_EQ(columns, QStringList { u"N_NR"_s });
}

TEST_F(H2Driver, FieldInfos_FollowATableCreatedAgainWithOtherColumns)
{
    TZubDbsDataBaseH2 &driver = Connect();
    quint8 type = 0;
    int size = 0;
    // Set to the opposite of the expected answer, so the check passes only if the call really
    // writes the value.
    bool caseInsensitive = true;
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_NR"_s, type, size, caseInsensitive, false));
    EXPECT_FALSE(caseInsensitive);
    EXPECT_EQ(size, 5);
    // The same table once more: K_NR longer and compared without case, K_TXT
    // no longer, a new column.
    TZubDataBaseDescription changed;
    changed.AddTable(u"KATALOG"_s, u"Katalog"_s, 0, 0);
    changed.AddField(u"KATALOG"_s, u"K_NR"_s, QString(), 12, FeldTyp::String,
        FieldFlag::CaseInsensitive, 0, false);
    changed.AddField(u"KATALOG"_s, u"K_TXT"_s, QString(), 40, FeldTyp::String, 0, 0, false);
    changed.AddField(u"KATALOG"_s, u"K_NEU"_s, QString(), 0, FeldTyp::Integer, 0, 0, false);
    driver.CreateTableSimple(
        *changed.FindTable(u"KATALOG"_s), nullptr, TZubCreateTableMode::CreateOrClear);
    // The answers given for the former table must not come back. The length goes from 5 to 12, and
    // the two text columns swap their handling of case.
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_NR"_s, type, size, caseInsensitive, false));
    EXPECT_TRUE(caseInsensitive);
    EXPECT_EQ(size, 12);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_TXT"_s, type, size, caseInsensitive, false));
    EXPECT_FALSE(caseInsensitive);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_NEU"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::Integer);
    // K_PIC belonged to the former table only, and a column that does not exist is answered with
    // false.
    EXPECT_FALSE(driver.GetFieldInfo(u"KATALOG"_s, u"K_PIC"_s, type, size, caseInsensitive, false));
    // A user data table, read through its link: the same answer as the
    // information schema gives.
    changed.AddTable(u"BESTELL"_s, u"Bestellung"_s, 0, 0);
    changed.AddField(u"BESTELL"_s, u"B_NR"_s, QString(), 20, FeldTyp::String, 0, 0, false);
    changed.AddField(u"BESTELL"_s, u"B_TXT"_s, QString(), 30, FeldTyp::String,
        FieldFlag::CaseInsensitive, 0, false);
    driver.CreateTableSimple(
        *changed.FindTable(u"BESTELL"_s), nullptr, TZubCreateTableMode::CreateOrClear);
    ASSERT_TRUE(driver.GetFieldInfo(u"BESTELL"_s, u"B_TXT"_s, type, size, caseInsensitive, false));
    EXPECT_TRUE(caseInsensitive);
    ASSERT_TRUE(driver.GetFieldInfo(u"BESTELL"_s, u"B_NR"_s, type, size, caseInsensitive, false));
    EXPECT_FALSE(caseInsensitive);
    QStringList columns;
    driver.GetCaseInsensitiveColumns(u"BESTELL"_s, columns);
    EXPECT_EQ(columns, QStringList { u"B_TXT"_s });
}

TEST_F(H2Driver, ReplaceTableByCopy_RenamesTableAndIndexes)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"OLD"_s } }), QString());
    driver.CreateTableEx(*m_config.Dictionary.FindTable(u"KATALOG"_s), nullptr, 6.1, u"TMP_"_s,
        TZubCreateTableMode::CreateOrClear);
    driver.InsertRecord(u"TMP_KATALOG"_s, Row({ { u"K_NR"_s, u"NEW"_s } }), u"TMP_"_s);
    // The copy takes the place of the table with its rows, so OLD is gone and NEW is there, and no
    // table is left under the prefixed name.
    EXPECT_TRUE(driver.ReplaceTableByCopy(u"KATALOG"_s, u"TMP_"_s));
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"KATALOG"_s, {}, 0), u"K_NR"_s),
        QStringList { u"NEW"_s });
    EXPECT_FALSE(driver.TableExists(u"TMP_KATALOG"_s));
    QStringList indexes;
    driver.GetIndexNames(u"KATALOG"_s, indexes);
    // Index names are renamed along with the table. If they kept the prefix, the next working copy
    // would meet names already in use.
    EXPECT_TRUE(indexes.contains(u"KATALOG1"_s)) << indexes.join(u',').toStdString();
    QStringList columns;
    driver.GetIndexes(u"KATALOG"_s, columns);
    EXPECT_TRUE(columns.contains(u"K_ANZ,K_TXT"_s)) << columns.join(u' ').toStdString();
}

TEST_F(H2Driver, ReplaceTableByCopy_OfAUserDataTableWorksInTheLocalDatabase)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"OLD"_s } }), QString());
    driver.CreateTableEx(*m_config.Dictionary.FindTable(u"BESTELL"_s), nullptr, 6.1, u"TMP_"_s,
        TZubCreateTableMode::CreateOrClear);
    driver.InsertRecord(u"TMP_BESTELL"_s, Row({ { u"B_NR"_s, u"NEW"_s } }), u"TMP_"_s);
    // The tables being exchanged are in the local database, and the catalogue holds only links to
    // them. The link has to follow the exchange, and the file read at the end shows that the
    // rename happened there.
    EXPECT_TRUE(driver.ReplaceTableByCopy(u"BESTELL"_s, u"TMP_"_s));
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"BESTELL"_s, {}, 0), u"B_NR"_s),
        QStringList { u"NEW"_s });
    Disconnect();
    EXPECT_EQ(LocalRows(), QStringList { u"NEW|0|"_s });
}

TEST_F(H2Driver, PollTimer_ClosesTheIdleConnectionOnlyWithoutOpenQueries)
{
    qint64 now = 1000000;
    // The driver's time now stands still except where the test moves it, so no real waiting is
    // needed. PollTick is called by hand in place of the timer.
    SetClockSource([&now] { return now; });
    TZubDbsDataBaseH2 &driver = Connect();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A1"_s } }), QString());
    const TZubQueryHandle query = driver.CreateAbfrageAll(u"KATALOG"_s, {}, 0);
    // One millisecond past the limit, so the idle time has run out for certain. What still keeps
    // the connection open at the first tick is the query.
    now += h2::IdleCloseMs + 1;
    driver.PollTick();
    EXPECT_TRUE(driver.IsOpen());
    driver.AbfrageClose(query);
    // The time has not moved since the first tick. Closing the query is the only difference, and
    // now both the connection and its lock are given up.
    driver.PollTick();
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_FALSE(driver.DataLock()->HoldsLock());
    // The next statement opens again.
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 1);
    EXPECT_TRUE(driver.IsOpen());
}

TEST_F(H2Driver, OpenQuery_KeepsItsRowsWhenTheConnectionCloses)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    for (const QString &nr : { u"A1"_s, u"A2"_s, u"A3"_s })
        driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, nr } }), QString());
    driver.Commit();
    const TZubQueryHandle query = driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0);
    // The query now stands on A2, so position as well as rows have to survive the change to
    // memory.
    driver.AbfrageNext(query);
    // A write closes the reading connection and opens it for writing.
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"B1"_s } }), QString());
    EXPECT_TRUE(driver.Query(query).IsOffline());
    // All three rows count, including A1, which was already passed; B1 came after the query was
    // opened and does not belong to it.
    EXPECT_EQ(driver.AbfrageRecordCount(query), 3);
    EXPECT_TRUE(driver.AbfrageHasField(query, u"K_NR"_s));
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    // The rows in memory hold no blob content, and the connection it would come from is closed.
    // The driver raises an error rather than pass this off as an empty blob.
    EXPECT_THROW(driver.ReadBlob(query, u"K_PIC"_s, stream), QKException);
    EXPECT_EQ(Column(driver, query, u"K_NR"_s), (QStringList { u"A2"_s, u"A3"_s }));
}

// A second process that locks the catalogue folder on command.
class TLockHelper
{
public:
    // MarkReady is called only if the program could be started. Whether it is really at work is
    // learned from its first line, so a test waits for "ready" before sending commands.
    TLockHelper(const QString &folder, const QString &name)
    {
        if (m_process.Launch(QString::fromUtf8(ZUB_H2LOCK_HELPER), { folder, name, u"other"_s }))
            m_process.MarkReady();
    }
    // Ends the program even when a test stops halfway; otherwise it could keep its lock on a
    // folder that is about to be removed.
    ~TLockHelper() { m_process.Kill(); }
    // A command is one line, so the line break is part of it. The call waits for the bytes to be
    // written, as no event loop runs here that would send them later.
    void Send(const char *command)
    {
        m_process.write(QByteArray(command) + '\n');
        m_process.waitForBytesWritten(60000);
    }
    bool WaitFor(const QByteArray &line)
    {
        // Lines are looked for among those already received before more is read, and lines other
        // than the wanted one stay in m_lines for a later call. The time limit holds for each
        // read, not for the whole wait; false means that nothing came in time or the program
        // ended.
        for (;;) {
            if (m_lines.contains(line)) {
                m_lines.removeOne(line);
                return true;
            }
            if (!m_process.waitForReadyRead(120000))
                return false;
            m_buffer += m_process.readAllStandardOutput();
            qsizetype end;
            // A read can end in the middle of a line. If "write-lo" arrives first, it stays in
            // m_buffer until the rest and its line break come.
            while ((end = m_buffer.indexOf('\n')) >= 0) {
                m_lines.append(m_buffer.left(end));
                m_buffer.remove(0, end + 1);
            }
        }
    }

private:
    zubtest::TTestHelperProcess m_process { u"the lock helper"_s };
    QByteArray m_buffer;
    QList<QByteArray> m_lines;
};

TEST_F(H2Driver, PollTimer_StepsBackForAWaitingWriter_OpenQueryGoesOffline)
{
    TZubDbsDataBaseH2 &driver = Connect();
    driver.StartTransaction();
    for (const QString &nr : { u"A1"_s, u"A2"_s })
        driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, nr } }), QString());
    driver.Commit();
    const TZubQueryHandle query = driver.CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0);
    ASSERT_TRUE(driver.IsOpen());

    TLockHelper other(DataDir(), u"ZQData"_s);
    ASSERT_TRUE(other.WaitFor("ready"));
    other.Send("write");
    // "intent" tells that the other process has announced its wish to write, but it cannot go on
    // while this driver holds its reading lock. Waiting for the line makes certain that the tick
    // below finds the announcement.
    ASSERT_TRUE(other.WaitFor("intent"));
    driver.PollTick();
    EXPECT_FALSE(driver.IsOpen());
    // The other process gets its lock only because the tick closed the connection, even though a
    // query was open and no idle time had passed.
    ASSERT_TRUE(other.WaitFor("write-locked"));
    // The other process holds the write lock at this moment, so the rows can only come from
    // memory.
    EXPECT_EQ(Column(driver, query, u"K_NR"_s), (QStringList { u"A1"_s, u"A2"_s }));
    other.Send("unlock");
    ASSERT_TRUE(other.WaitFor("unlocked"));
    // Asked only after "unlocked", since this count has to open the catalogue again.
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 2);
}

TEST_F(H2Driver, Encrypted_CatalogueOpensOnlyWithTheRightPassword)
{
    // The secret has to be there before Connect, because the catalogue is created by the first
    // connection and gets its encryption then.
    m_secrets.Secrets.insert(Kind + u"Password"_s, u"Geheim-1"_s);
    TZubDbsDataBaseH2 &driver = Connect();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"S1"_s } }), QString());
    QString password;
    EXPECT_TRUE(driver.GetPassword(password));
    EXPECT_EQ(password, u"Geheim-1"_s);
    // Releases the files, so the failures below come from the password and not from a database
    // that is in use.
    Disconnect();

    // Without the file password, or with a wrong one, the catalogue stays shut.
    EXPECT_THROW(OpenH2Connection(u"jdbc:h2:split:"_s + DataDir() + u"/ZQData;ACCESS_MODE_DATA=r"_s,
                     u"qk"_s, QString::fromUtf16(h2::DefaultUserPassword)),
        EQKJNIException);
    m_secrets.Secrets.insert(Kind + u"Password"_s, u"Falsch"_s);
    auto wrong = NewDriver();
    QString user;
    try {
        // The variable password still holds the right one from GetPassword, yet the connection
        // must fail: the catalogue is opened with the entry in the secret store.
        wrong->SetConnected(true, user, password, false, true, false);
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().startsWith(u"Datenbankanmeldung fehlgeschlagen"_s))
            << e.WideMessage().toStdString();
    }
    EXPECT_FALSE(wrong->IsConnected());
    wrong.reset();

    m_secrets.Secrets.insert(Kind + u"Password"_s, u"Geheim-1"_s);
    // The failed attempt may not have changed anything in the file. With the right password back
    // in the store, the row written at the start is found again.
    auto right = NewDriver();
    right->SetConnected(true, user, password, false, true, false);
    EXPECT_EQ(right->GetRecordCount(u"KATALOG"_s), 1);
    right->SetConnected(false, user, password, false, true, false);
}

TEST_F(H2Driver, Open_RemovesTheLockMarkersOfEndedProcesses)
{
    const QString ended = u"0123456789ABCDEF0123456789ABCDEF (ended)"_s;
    const QString alive = u"FEDCBA9876543210FEDCBA9876543210 (alive)"_s;
    QDir().mkpath(DataDir());
    QDir().mkpath(LocalDir());
    // A process killed while it read or wrote leaves its marker unheld; a
    // running one holds its own.
    for (const QString &file : { DataDir() + u"/ZQData."_s + ended + u".read.h2lck"_s,
             DataDir() + u"/ZQData."_s + ended + u".write.h2lck"_s,
             LocalDir() + u"/ZQLocal."_s + ended + u".read.h2lck"_s })
        QFile(file).open(QIODevice::WriteOnly);
    // The returned file stays open until the end of the test, and that is what marks this process
    // as running. The markers made above are closed again at once, so nobody holds them.
    const std::unique_ptr<QFile> held
        = TryOpenLockedFile(DataDir() + u"/ZQData."_s + alive + u".read.h2lck"_s, lfmReadWrite);
    ASSERT_NE(held, nullptr);

    Connect();
    // the markers of other processes than this one
    const auto markers = [](const QString &folder) {
        // Markers of a single process carry a name in brackets, so filtering for " (" leaves out
        // the common lock file. Those of this process are removed next, as the connected driver
        // has its own.
        QStringList names = QDir(folder).entryList({ u"*.h2lck"_s }, QDir::Files).filter(u" ("_s);
        names.removeIf([](const QString &name) { return name.contains(H2ProcessId()); });
        return names;
    };
    // Only the held marker is left in the catalogue folder. Removing that one too would let a
    // writer start while its owner is still reading.
    EXPECT_EQ(markers(DataDir()), QStringList { u"ZQData."_s + alive + u".read.h2lck"_s });
    EXPECT_EQ(markers(LocalDir()), QStringList());
}

TEST_F(H2Driver, DatabaseHeldByAnotherProcess_ReportsExclusiveUse)
{
    Connect();
    Disconnect();
    // The database has been created and must be free now, or the Java program below could not open
    // it.
    m_driver.reset();
    // A second process holds the catalogue open for writing.
    zubtest::TTestHelperProcess holder(u"the Java program that holds the catalogue"_s);
    const QString url = u"jdbc:h2:split:"_s + DataDir() + u"/ZQData"_s;
    const QString source = m_tmp.path() + u"/Hold.java"_s;
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The program takes the address and the password as arguments, prints "open" once it is
        // connected and then waits for a byte on its input. It opens the file through H2 directly,
        // without the driver's lock files, so the driver gets its own lock and is refused only by
        // H2. Java runs the source file as it is, without a separate compile step.
        file.write("public class Hold { public static void main(String[] a) throws Exception {"
                   " java.sql.Connection c = java.sql.DriverManager.getConnection(a[0], \"qk\", a[1]);"
                   " System.out.println(\"open\"); System.out.flush(); System.in.read(); c.close(); } }\n");
    }
    ASSERT_TRUE(holder.Launch(GetJavaExePath(),
        { u"-cp"_s, SystemH2JarPath(), source, url, QString::fromUtf16(h2::DefaultUserPassword) }));
    // Starting Java and compiling the source takes time, hence the long limit. The driver may try
    // only after "open", or it could reach the database first.
    ASSERT_TRUE(holder.waitForReadyRead(120000)) << holder.Log().toStdString();
    ASSERT_TRUE(holder.readAllStandardOutput().startsWith("open"));
    holder.MarkReady();

    auto driver = NewDriver();
    QString user;
    QString password;
    try {
        driver->SetConnected(true, user, password, false, true, false);
        ADD_FAILURE() << "opened a database another process holds";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(),
            u"Datenbankanmeldung fehlgeschlagen\r\n\r\nDatenbank wird wahrscheinlich bereits exklusiv benutzt."_s);
    }
    holder.ExpectEnd();
    // Any byte ends the wait in the program, which then closes its connection and finishes.
    holder.write("\n");
    holder.waitForFinished(120000);
}

TEST_F(H2Driver, ServerMode_ReadsAndWritesBothDatabasesOnTheServer)
{
    const QString base = m_tmp.path() + u"/server"_s;
    QDir().mkpath(base + u"/cat"_s);
    const QString password = u"Server-Kennwort"_s;
    // The administrator creates the databases with the configured login.
    for (const QString &name : { u"ZQData"_s, u"ZQLocal"_s })
        OpenH2Connection(u"jdbc:h2:split:"_s + base + u"/cat/"_s + name, u"qk"_s, password);

    // Started after both databases exist. The connections that created them were temporary objects
    // and are closed already, so the server finds the files free.
    TH2Server server(base);
    ASSERT_TRUE(server.Running()) << server.Output().toStdString();
    m_settings.WriteBool(Kind + u"ServerMode"_s, true);
    m_settings.WriteString(Kind + u"Server"_s, u"127.0.0.1"_s);
    m_settings.WriteInteger(Kind + u"Port"_s, server.Port);
    // The path is relative to the server's base folder, so "cat" means the folder created above.
    m_settings.WriteString(Kind + u"ServerPath"_s, u"cat"_s);

    // The password every installation knows is not taken for a server.
    auto unconfigured = NewDriver();
    QString user;
    QString unused;
    EXPECT_THROW(unconfigured->SetConnected(true, user, unused, false, true, false), QKException);
    EXPECT_FALSE(unconfigured->IsConnected());

    // Stored under UserPassword, the key of the login, and not under Password, which is for the
    // encrypted file. Connect now succeeds with the same settings that failed before.
    m_secrets.Secrets.insert(Kind + u"UserPassword"_s, password);
    TZubDbsDataBaseH2 &driver = Connect();
    EXPECT_EQ(driver.GetMode(), TH2Mode::h2Server);
    EXPECT_TRUE(driver.CanChangeStructure());
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"S1"_s } }), QString());
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-7"_s } }), QString());
    driver.StartTransaction();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"S2"_s } }), QString());
    // S2 is taken back while S1 and O-7, written outside a transaction, stay. Transactions thus
    // behave on the server as they do on files.
    driver.Rollback();
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"KATALOG"_s, {}, 0), u"K_NR"_s),
        QStringList { u"S1"_s });
    EXPECT_EQ(Column(driver, driver.CreateAbfrageAll(u"BESTELL"_s, {}, 0), u"B_NR"_s),
        QStringList { u"O-7"_s });
    QStringList info;
    driver.AddDriverInfo(info);
    EXPECT_TRUE(info.join(u'\n').contains(u"VERSION=2."_s)) << info.join(u' ').toStdString();
    Disconnect();
    // In server mode the administrator creates the databases, so the driver refuses to do it
    // rather than quietly do nothing.
    EXPECT_THROW(driver.CreateDatabaseIfNotExists(), QKException);
}

TEST_F(H2Driver, DeleteDatabaseFiles_RemovesBothDatabasesButNoLockFiles)
{
    TZubDbsDataBaseH2 &driver = Connect();
    EXPECT_TRUE(driver.IsDriverAvailable());
    EXPECT_EQ(driver.GetCapabilities() & 0x34, 0x34);
    // The files have to be closed before they are deleted.
    Disconnect();
    driver.DeleteDatabaseFiles();
    EXPECT_FALSE(QFileInfo::exists(DataDir() + u"/ZQData.mv.db"_s));
    EXPECT_FALSE(QFileInfo::exists(LocalDir() + u"/ZQLocal.mv.db"_s));
    // The lock file stays although the database it guards is gone. Other processes agree on access
    // through this file, and one of them may have it open.
    EXPECT_TRUE(QFileInfo::exists(DataDir() + u"/ZQData.h2lck"_s));
}

// One case: where catalogue A lives, where B lives, and whether they are the same. With the server
// flag set, the path is taken as the path on the server, otherwise as the local folder.
struct TSameRow : zubtest::NamedRow {
    bool ServerA;
    const char *ServerNameA;
    const char *PathA;
    bool ServerB;
    const char *ServerNameB;
    const char *PathB;
    bool Same;
};

class H2SameDatabase : public ::testing::TestWithParam<TSameRow>
{
};

TEST_P(H2SameDatabase, ComparesWhereTheCataloguesLive)
{
    const TSameRow &row = GetParam();
    QTemporaryDir tmp(zubtest::ScratchDir() + u"/same-XXXXXX"_s);
    TZubConfigNat settingsA;
    TZubConfigNat settingsB;
    ASSERT_TRUE(settingsA.OpenConfigFile(tmp.path() + u"/a.cfg"_s, true));
    ASSERT_TRUE(settingsB.OpenConfigFile(tmp.path() + u"/b.cfg"_s, true));
    // The server name is written for local catalogues too, so a row can show that it is ignored
    // there: the first one differs only in "x" and still counts as the same.
    const auto fill = [](TZubConfigNat &settings, bool server, const char *serverName,
                          const char *path) {
        QString name = QString::fromUtf8(serverName);
        // The name of the computer is known only when the test runs, so it cannot stand in the
        // table of cases.
        if (name == u"@"_s)
            name = QHostInfo::localHostName().toLower();
        settings.WriteBool(Kind + u"ServerMode"_s, server);
        settings.WriteString(Kind + u"Server"_s, name);
        settings.WriteString(Kind + (server ? u"ServerPath"_s : u"Verzeichnis\\Data"_s),
            QString::fromUtf8(path));
    };
    fill(settingsA, row.ServerA, row.ServerNameA, row.PathA);
    fill(settingsB, row.ServerB, row.ServerNameB, row.PathB);
    TTestConfig configA;
    TTestConfig configB;
    configA.Settings = &settingsA;
    configB.Settings = &settingsB;
    TZubDbsDataBaseH2 a;
    TZubDbsDataBaseH2 b;
    a.SetConfig(&configA);
    b.SetConfig(&configB);
    // Neither driver is connected, so the answer comes from the settings alone and the folders
    // need not exist. Names on a server compare without case, so "srv" with "cat" equals "SRV"
    // with "CAT". A server and a local folder can be the same only if the server is this computer.
    EXPECT_EQ(a.IsSameDatabase(b), row.Same);
}

// "@" stands for this computer's name.
INSTANTIATE_TEST_SUITE_P(Rows, H2SameDatabase,
    ::testing::Values(TSameRow { { "BothEmbeddedSameFolder" }, false, "", "/cat", false, "x", "/cat", true },
        TSameRow { { "BothEmbeddedOtherFolder" }, false, "", "/cat", false, "", "/other", false },
        TSameRow { { "BothServerSamePath" }, true, "srv", "cat", true, "SRV", "CAT", true },
        TSameRow { { "BothServerOtherHost" }, true, "srv", "cat", true, "srv2", "cat", false },
        TSameRow { { "ServerHereOnTheOthersFolder" }, true, "@", "/cat", false, "", "/cat", true },
        TSameRow { { "EmbeddedHereOnTheOthersServer" }, false, "", "/cat", true, "@", "/cat", true },
        TSameRow { { "ServerElsewhere" }, true, "srv", "/cat", false, "", "/cat", false }),
    zubtest::RowName);

TEST_F(H2Driver, ReconnectedToAnotherLocalFolder_LinksThatFoldersTables)
{
    // the first local database holds another table only, the second BESTELL
    // with a row
    const QString first = m_tmp.path() + u"/first"_s;
    const QString second = m_tmp.path() + u"/second"_s;
    // Creates a local database without the driver and fills it. The connection ends with the
    // lambda, so the file is free when the driver comes.
    const auto createLocal = [](const QString &folder, const QStringList &statements) {
        QDir().mkpath(folder);
        auto local = OpenH2Connection(u"jdbc:h2:split:"_s + folder + u"/ZQLocal"_s, u"qk"_s,
            QString::fromUtf16(h2::DefaultUserPassword));
        for (const QString &sql : statements)
            local->ExecuteSQL(sql);
    };
    createLocal(first, { u"create table notizen (n_nr varchar(10))"_s });
    createLocal(second, { u"create table bestell (b_nr varchar(20), b_anz int, b_txt varchar(30), "
                          "b_pic blob)"_s,
                            u"insert into bestell (b_nr, b_anz) values ('O-7', 2)"_s });

    m_settings.WriteString(Kind + u"Verzeichnis\\Local"_s, first);
    // Connect is not used, as it would create BESTELL itself. The same driver object serves both
    // connections, because the test is about what it keeps from the first.
    m_driver = NewDriver();
    QString user;
    QString password;
    // After this connection the driver knows a local database without BESTELL. If it took those
    // links to be still valid, the table of the second folder would never be linked.
    m_driver->SetConnected(true, user, password, false, true, false);
    Disconnect();

    m_settings.WriteString(Kind + u"Verzeichnis\\Local"_s, second);
    m_driver->SetConnected(true, user, password, false, true, false);
    // The one row is O-7 from the second folder, found through a link that was made by the second
    // connection.
    EXPECT_EQ(m_driver->GetRecordCount(u"BESTELL"_s), 1);
    Disconnect();
}

TEST_F(H2Driver, SwitchedOff_StatementsRaise)
{
    // The driver has its config but was never connected. It must raise its own message instead of
    // opening the database on demand, as it does after an idle close.
    auto driver = NewDriver();
    try {
        driver->GetRecordCount(u"KATALOG"_s);
        ADD_FAILURE();
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"H2-Database is not connected"_s);
    }
}

} // namespace

// A table's change stamp stays while nothing writes the table; a write of
// the table, a write that is rolled back and a new connection change it; a
// linked table of the user's data has none.
TEST_F(H2Driver, TableChangeStamp_FollowsEveryWriteOfTheTableAndEachConnection)
{
    TZubDbsDataBaseH2 &driver = Connect();
    const QString first = driver.TableChangeStamp(u"KATALOG"_s);
    ASSERT_FALSE(first.isEmpty());
    // The name is taken without case, so both spellings share one stamp.
    EXPECT_EQ(driver.TableChangeStamp(u"katalog"_s), first);
    EXPECT_TRUE(driver.TableChangeStamp(u"BESTELL"_s).isEmpty());
    EXPECT_TRUE(driver.TableChangeStamp(u"NO_SUCH_TABLE"_s).isEmpty());
    // reads and writes of another table leave it
    EXPECT_EQ(driver.GetRecordCount(u"KATALOG"_s), 0);
    driver.StartTransaction();
    driver.InsertRecord(u"BESTELL"_s, Row({ { u"B_NR"_s, u"O-1"_s } }), QString());
    driver.Commit();
    const QString afterOther = driver.TableChangeStamp(u"KATALOG"_s);
    // Only the part behind the first colon is compared. The part before it may change when other
    // tables are written or the connection is opened anew, so it says nothing about this table.
    EXPECT_EQ(afterOther.section(u':', 1), first.section(u':', 1));

    QStringList stamps { first };
    // Fetches the stamp and tells whether it is new. It is compared with all earlier ones, not
    // just the last, so going back to an old stamp does not count as a change. Each call adds to
    // the list, so the calls depend on their order.
    const auto changed = [&] {
        const QString stamp = driver.TableChangeStamp(u"KATALOG"_s);
        const bool fresh = !stamp.isEmpty() && !stamps.contains(stamp);
        stamps.append(stamp);
        return fresh;
    };
    driver.StartTransaction();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A1"_s } }), QString());
    // The stamp must change before the commit already, or data kept from before the insert would
    // still be taken as current within the transaction.
    EXPECT_TRUE(changed()) << "inside the transaction";
    driver.Commit();
    EXPECT_TRUE(changed()) << "after the commit";
    driver.StartTransaction();
    driver.InsertRecord(u"KATALOG"_s, Row({ { u"K_NR"_s, u"A2"_s } }), QString());
    driver.Rollback();
    // The rows are the same as before the transaction, but data read while A2 was there would be
    // wrong now. The stamp must therefore be neither the one from inside nor an earlier one.
    EXPECT_TRUE(changed()) << "after a rollback";
    // Nothing was written since the last question, so the same stamp has to come back; a stamp
    // that changed on every call would be of no use.
    EXPECT_FALSE(changed()) << "asked again";
    Disconnect();
    QString user;
    QString password;
    driver.SetConnected(true, user, password, false, true, false);
    // Others may have written while the driver was away, so a stamp from the former connection may
    // not be met again.
    EXPECT_TRUE(changed()) << "another connection";
}
