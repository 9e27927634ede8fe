// The MySQL driver against a real MariaDB server on loopback: login and
// session, the catalogue tables from the data dictionary, field information
// and indexes, texts in every persist type, like searches, batched inserts,
// the statement cache, blobs, transactions, selects with their in-memory
// check, table replacement and the server's limits.

#include "mysql_test_util.h"

#include "database/h2lock/zub_login_prompt.h"
#include "database/zub_mysql_client.h"

#include "catalogue/zub_sql_trace.h"
#include "config/zub_default_database.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include "support/zub_mariadb_server.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace mysqltest;

namespace
{

// Used twice over: the stored login is written under this kind, and every CreateAbfrageSql call in
// these tests passes it along with the TSqlSelect.
const QString Kind = u"MySQLNative"_s;

// Answers the login dialog by a script; without one it cancels.
class TScriptedPrompt : public IZubLoginPrompt
{
public:
    using TAnswer = std::function<bool(QString &user, QString &password)>;
    // The values are recorded before the answer runs, because an answer may overwrite user and
    // password through the references. Users and Passwords therefore hold what the dialog was
    // opened with, not what was typed into it.
    bool AskDatabaseLogin(const QString &, const QString &server, const QString &database,
        QString &user, QString &password) override
    {
        Servers.append(server + u'/' + database);
        Users.append(user);
        Passwords.append(password);
        // Returning false stands for Cancel. A test that queues one answer thus ends a login that
        // asks again: the second call finds the list empty.
        if (Answers.isEmpty())
            return false;
        // takeFirst uses the answer up, so a second request gets the next one in the queue.
        return Answers.takeFirst()(user, password);
    }
    QList<TAnswer> Answers;
    QStringList Servers;
    QStringList Users;
    QStringList Passwords;
};

// Takes the place of the message box. Returning mrOk at once keeps a test from waiting for a user,
// and the length of Texts is the number of messages shown.
class TRecordingSink : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        return mrOk;
    }
    QStringList Texts;
};

// Gives a test its own account, settings file, secret store, prompt and message sink on a server
// that the tests share. SetUp writes a working configuration but opens no connection, so a test
// can still change settings before it calls Connect or NewDriver.
class MySQLDriver : public testing::Test
{
protected:
    void SetUp() override
    {
        m_server = zubtest::SharedMariaDbServer();
        ASSERT_NE(m_server, nullptr);
        // The server outlives the test, so the tables go into the database of an account made
        // here.
        m_account = m_server->CreateAccount(u"cat"_s);
        // The secret store, the prompt and the sink are installed globally as pointers to members
        // of this fixture. TearDown has to take them out again before the fixture is destroyed.
        SetSecretStore(&m_secrets);
        SetLoginPrompt(&m_prompt);
        SetMessageSink(&m_sink);
        ASSERT_TRUE(m_settings.OpenConfigFile(m_tmp.path() + u"/project.cfg"_s, true));
        m_config.Settings = &m_settings;
        // Host, port, database and login must be in the settings before a driver connects. Tests
        // that need other values overwrite these and only then create their driver.
        UseServer(*m_server, m_account);
        m_settings.WriteBool(SettingsKey + u"SupportTransactions"_s, true);
        StoreLogin(m_account.Password);
        // The SQL trace is global. Starting it empty keeps statements of an earlier test out of
        // the checks on its last entry.
        ClearSqlTrace();
    }

    void TearDown() override
    {
        // The driver goes first, while the secret store, prompt and sink it may call are still
        // installed. For a test that never made a driver the reset does nothing.
        m_driver.reset();
        SetSecretStore(nullptr);
        SetLoginPrompt(nullptr);
        SetMessageSink(nullptr);
    }

    // Changes the settings and nothing else; an existing connection is not touched. The login is
    // stored separately, because a different server also needs that server's user and password.
    void UseServer(const zubtest::TMariaDbServer &server, const zubtest::TMariaDbAccount &account)
    {
        m_settings.WriteString(SettingsKey + u"Host"_s, server.Host());
        m_settings.WriteInteger(SettingsKey + u"Port"_s, server.Port());
        m_settings.WriteString(SettingsKey + u"Database"_s, account.Database);
    }

    // The user is fixed to the account made in SetUp; the password is a parameter so that a test
    // can replace the right one with a wrong one.
    void StoreLogin(const QString &password)
    {
        WriteStoredLogin(&m_settings, Kind, true, m_account.User, password, false);
    }

    // The driver comes back configured but not connected. The login tests use it directly because
    // they need their own arguments for SetConnected, where Connect uses fixed ones.
    std::unique_ptr<TZubDbsDataBaseMySQLDAC> NewDriver()
    {
        auto driver = std::make_unique<TZubDbsDataBaseMySQLDAC>();
        driver->SetConfig(&m_config);
        return driver;
    }

    // A driver connected with the stored login, the test tables created.
    void Connect(bool createTestTables = true)
    {
        m_driver = NewDriver();
        QString user;
        QString password;
        m_driver->SetConnected(true, user, password, false, false, true);
        // The messages collected by the sink are added to the failure text, so a refused login
        // shows its reason in the test output.
        ASSERT_TRUE(m_driver->IsConnected()) << m_sink.Texts.join(u'\n').toStdString();
        // Passing false leaves the database without tables, for a test that fills the dictionary
        // itself.
        if (!createTestTables)
            return;
        // Both tables must be in the dictionary, since the result of FindTable is dereferenced
        // unchecked.
        for (const QString &table : { u"KATALOG"_s, u"TEILE"_s }) {
            m_driver->CreateTableSimple(
                *m_config.Dictionary.FindTable(table), nullptr, TZubCreateTableMode::CreateOrClear);
        }
    }

    // The values of a field in every row of a query; the query is closed.
    QStringList Column(TZubQueryHandle query, const QString &field)
    {
        QStringList values;
        // The value is read before the move to the next row, so the first row is included and a
        // query without rows gives an empty list. The string is new in each round: a field that is
        // not filled gives an empty text, not the value of the row before.
        while (!m_driver->AbfrageEof(query)) {
            QString value;
            m_driver->GetFieldValueByName(&m_driver->Query(query), field, value);
            values.append(value);
            m_driver->AbfrageNext(query);
        }
        // The handle is used up here, so a caller that needs the query for anything else has to do
        // that first, or read the rows itself.
        m_driver->AbfrageClose(query);
        return values;
    }

    // The first value of an SQL text on the driver's connection.
    QString Scalar(
        const QString &sql, const QStringList &names = {}, const QStringList &values = {})
    {
        const TZubQueryHandle query = m_driver->CreateAbfrageSqlString(sql, names, values);
        // Takes the last column, which suits both uses. A select of one expression has just that
        // column, while "show session status" returns name and value, so FieldCount() - 1 is 1 and
        // picks the value. A null pointer becomes an empty text.
        const QByteArray *value
            = m_driver->Query(query).Value(m_driver->Query(query).FieldCount() - 1);
        const QString text = value ? QString::fromUtf8(*value) : QString();
        m_driver->AbfrageClose(query);
        return text;
    }

    // Reads a counter of this session, so other connections to the shared server do not disturb
    // it. The reading goes through the driver like any other query and can raise the very counter
    // it asks for; callers have to allow for that. An empty answer counts as 0.
    qint64 SessionStatus(const QString &name)
    {
        return Scalar(u"show session status like '"_s + name + u'\'').toLongLong();
    }

    // Inserts into a table under its plain name, hence the empty last argument. The table
    // replacement test passes its copy prefix there and so calls InsertRecord itself.
    void Insert(const QString &table, const TZubRecord &record)
    {
        m_driver->InsertRecord(table, record, QString());
    }

    // Belongs to the shared server support, not to the fixture; it is not deleted here.
    zubtest::TMariaDbServer *m_server = nullptr;
    zubtest::TMariaDbAccount m_account;
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/mysql-XXXXXX"_s };
    TMemorySecretStore m_secrets;
    TScriptedPrompt m_prompt;
    TRecordingSink m_sink;
    TZubConfigNat m_settings;
    TTestConfig m_config;
    // Declared last and so destroyed first: the driver was given a pointer to m_config, which in
    // turn points to m_settings.
    std::unique_ptr<TZubDbsDataBaseMySQLDAC> m_driver;
};

// --- login and session --------------------------------------------------------------------

TEST_F(MySQLDriver, Login_StoredLogin_SetsTheUtf8SessionUp)
{
    // The test connects by itself, without Connect, because it checks the user name that
    // SetConnected hands back and must see that the stored login was enough.
    m_driver = NewDriver();
    QString user;
    QString password;
    m_driver->SetConnected(true, user, password, true, false, true);
    ASSERT_TRUE(m_driver->IsConnected());
    EXPECT_TRUE(m_prompt.Users.isEmpty()) << "the dialog was shown";
    EXPECT_EQ(user, m_account.User);
    EXPECT_EQ(m_driver->LoginUser(), m_account.User);
    EXPECT_TRUE(m_driver->PrepareStatements());
    // utf8mb4 needs up to four bytes for a character. The byte widths in the field information
    // test rest on this factor.
    EXPECT_EQ(m_driver->BytesPerChar(), 4);
    EXPECT_EQ(m_driver->GetCapabilities(), 7);
    EXPECT_TRUE(m_driver->IsUnicodeTable(u"KATALOG"_s));
    EXPECT_TRUE(m_driver->SupportTransactions());
    EXPECT_EQ(m_driver->ShowVariable(u"character_set_client"_s), u"utf8mb4"_s);
    EXPECT_EQ(m_driver->ShowVariable(u"character_set_results"_s), u"utf8mb4"_s);
    // Strict mode makes the server refuse a value that does not fit instead of cutting it; the
    // test of overlong values depends on it.
    EXPECT_TRUE(m_driver->ShowVariable(u"sql_mode"_s).contains(u"STRICT_ALL_TABLES"_s));
    // For an unknown variable the driver leaves the caller's text as it was, so a default can be
    // put in beforehand.
    QString unchanged = u"kept"_s;
    m_driver->ShowVariable(u"no_such_variable"_s, unchanged);
    EXPECT_EQ(unchanged, u"kept"_s);

    QStringList info;
    m_driver->AddDriverInfo(info);
    EXPECT_EQ(info,
        (QStringList { u"version="_s + m_driver->ServerVersion(), u"have_innodb=True"_s,
            u"all tables are Unicode= "_s + TranslateW(u"!!Ja"_s) }));
    EXPECT_TRUE(m_driver->ServerVersion().contains(u"MariaDB"_s));

    m_driver->SetConnected(false, user, password, false, false, false);
    EXPECT_FALSE(m_driver->IsConnected());
}

TEST_F(MySQLDriver, Login_WrongStoredPassword_Silent_StaysDisconnectedQuietly)
{
    // Replaces the correct login from SetUp. With the flags used here the refusal leads neither to
    // the dialog nor to a message; the next test stores the same wrong password and, with other
    // flags, gets the dialog.
    StoreLogin(u"wrong"_s);
    m_driver = NewDriver();
    QString user;
    QString password;
    m_driver->SetConnected(true, user, password, true, true, true);
    EXPECT_FALSE(m_driver->IsConnected());
    EXPECT_TRUE(m_prompt.Users.isEmpty());
    EXPECT_TRUE(m_sink.Texts.isEmpty());
}

TEST_F(MySQLDriver, Login_WrongStoredPassword_AsksWithTheValuesGiven)
{
    StoreLogin(u"wrong"_s);
    // The answer corrects the password and leaves the user alone, so the login succeeds only if
    // the dialog was opened with the stored user. The recorded password is still "wrong", since
    // the prompt notes it before the answer runs.
    m_prompt.Answers.append([this](QString &, QString &password) {
        password = m_account.Password;
        return true;
    });
    m_driver = NewDriver();
    QString user;
    QString password;
    m_driver->SetConnected(true, user, password, false, false, true);
    EXPECT_TRUE(m_driver->IsConnected());
    EXPECT_EQ(m_prompt.Users, QStringList { m_account.User });
    EXPECT_EQ(m_prompt.Passwords, QStringList { u"wrong"_s });
    EXPECT_EQ(m_prompt.Servers, QStringList { m_server->Host() + u'/' + m_account.Database });
    // The failure came before any dialog: no message.
    EXPECT_TRUE(m_sink.Texts.isEmpty()) << m_sink.Texts.join(u'\n').toStdString();
}

TEST_F(MySQLDriver, Login_FailureInTheDialog_IsShownAndAskedAgainUntilCancel)
{
    // One answer is queued. The first dialog returns a wrong password, the server refuses it and
    // one message appears; the second dialog finds no answer and cancels. That makes two requests
    // and one message, and SetConnected returns without an exception.
    m_prompt.Answers.append([this](QString &user, QString &password) {
        user = m_account.User;
        password = u"Falsch-4711"_s;
        return true;
    });
    m_driver = NewDriver();
    QString user;
    QString password;
    EXPECT_NO_THROW(m_driver->SetConnected(true, user, password, true, false, false));
    EXPECT_FALSE(m_driver->IsConnected());
    ASSERT_EQ(m_prompt.Users.size(), 2);
    // The second dialog opens with what was entered in the first, so the user need not type
    // everything again.
    EXPECT_EQ(m_prompt.Users.at(1), m_account.User);
    EXPECT_EQ(m_prompt.Passwords.at(1), u"Falsch-4711"_s);
    ASSERT_EQ(m_sink.Texts.size(), 1);
    EXPECT_TRUE(
        m_sink.Texts.first().startsWith(TranslateW(u"!!Datenbankanmeldung fehlgeschlagen"_s)));
    EXPECT_TRUE(m_sink.Texts.first().contains(u"Access denied"_s));
    // The message carries the server's own reason but must not reveal the password that was typed.
    EXPECT_FALSE(m_sink.Texts.first().contains(u"Falsch-4711"_s));
}

TEST_F(MySQLDriver, Login_OldServer_IsRefusedAfterTheMessage)
{
    // The version is set by an option at start, so this test needs a server of its own; the shared
    // one cannot report another version while it runs.
    zubtest::TMariaDbServer old({ u"--version=5.5.2-old"_s });
    QString error;
    ASSERT_TRUE(old.Start(&error)) << error.toStdString();
    const zubtest::TMariaDbAccount account = old.CreateAccount(u"old"_s);
    UseServer(old, account);
    // StoreLogin would write the user of the shared server's account, so the login for this server
    // is stored directly.
    WriteStoredLogin(&m_settings, Kind, true, account.User, account.Password, false);
    m_driver = NewDriver();
    QString user;
    QString password;
    m_driver->SetConnected(true, user, password, false, true, true);
    EXPECT_FALSE(m_driver->IsConnected());
    ASSERT_EQ(m_sink.Texts.size(), 1);
    // The message has to name both versions, the one found and the one required. 5.5.3 is the
    // first MySQL version with utf8mb4, which the session setup asks for.
    EXPECT_TRUE(m_sink.Texts.first().contains(u"5.5.2"_s))
        << m_sink.Texts.first().toStdString();
    EXPECT_TRUE(m_sink.Texts.first().contains(u"5.5.3"_s));
}

TEST_F(MySQLDriver, MaxBlobSize_FollowsTheServersPacketSize)
{
    // A new connection takes its packet size from the global value, so this must be set before
    // Connect; changing it later would not reach the open session.
    ASSERT_TRUE(m_server->Execute({ u"SET GLOBAL max_allowed_packet = 2097152"_s }));
    Connect();
    const qint64 size = m_driver->GetMaxBlobSize();
    // The server is shared, so the larger limit is put back before the check. The size was read
    // into a local first. The driver keeps 100000 bytes free for the rest of the statement:
    // 2097152 - 100000 = 1997152.
    ASSERT_TRUE(m_server->Execute({ u"SET GLOBAL max_allowed_packet = 16777216"_s }));
    EXPECT_EQ(size, 2097152 - 100000);
}

// --- tables ---------------------------------------------------------------------------------

// The differences between a table as the database reports it and its
// description: fields, types, text widths in characters, case-insensitivity
// and the indexes.
QStringList DifferencesFromDictionary(
    TZubDbsDataBaseMySQLDAC &driver, const TZubDataBaseTable &table)
{
    QStringList problems;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TZubDataBaseField &field = *table.GetField(i);
        const QString name = table.Name + u'.' + field.Name();
        quint8 type = 0;
        int size = 0;
        bool caseInsensitive = false;
        // The last argument asks for the width in characters, which is the unit of the
        // dictionary's Size(). In bytes a text field of 20 would come back as 80 and be reported
        // as different.
        if (!driver.GetFieldInfo(table.Name, field.Name(), type, size, caseInsensitive, true)) {
            problems.append(name + u" missing"_s);
            continue;
        }
        // The database cannot tell all dictionary types apart. The types listed here come back as
        // themselves; any other is expected to be reported as a plain String.
        TZubFeldTyp expected = field.Type();
        if (expected != FeldTyp::Memo && expected != FeldTyp::Blob && expected != FeldTyp::Boolean
            && expected != FeldTyp::Integer && expected != FeldTyp::Zusatzgrafik
            && expected != FeldTyp::Aufzaehlungsliste)
            expected = FeldTyp::String;
        // At most one problem is noted per field, the type before the rest, as size and case mean
        // little if the type is wrong. Size is compared for String alone, and case is skipped for
        // Integer and Blob.
        if (type != expected)
            problems.append(name + u" type "_s + QString::number(type));
        else if (type == FeldTyp::String && size != field.Size())
            problems.append(name + u" size "_s + QString::number(size));
        else if (type != FeldTyp::Integer && type != FeldTyp::Blob
            && caseInsensitive != field.IsCaseInsensitive())
            problems.append(name + u" case"_s);
    }
    QStringList indexes;
    driver.GetIndexes(table.Name, indexes);
    // Both sides are put into upper case, so the spelling of column names in the database does not
    // matter.
    for (QString &index : indexes)
        index = index.toUpper();
    for (int i = 0; i < table.IndexCount(); ++i) {
        const QString fields = table.GetIndex(i)->Fields.join(u',').toUpper();
        // The joined text makes the order of the fields count: "K_ANZ,K_TXT" does not match
        // "K_TXT,K_ANZ". The comparison runs from the dictionary to the database, so an additional
        // index in the database is not reported.
        if (!indexes.contains(fields))
            problems.append(table.Name + u" index "_s + fields);
    }
    return problems;
}

TEST_F(MySQLDriver, CatalogueTables_CreatedFromTheDictionary_MatchItInInnoDB)
{
    // The small test dictionary is replaced by the full set of catalogue tables before the driver
    // connects.
    m_config.Dictionary.Clear();
    FillDefaultTables(m_config.Dictionary, 6.1);
    m_config.Dictionary.UpdateLengths();
    // The two test tables are not requested, because the refilled dictionary need not contain
    // them.
    Connect(false);
    QStringList problems;
    for (int i = 0; i < m_config.Dictionary.TableCount(); ++i) {
        const TZubDataBaseTable &table = *m_config.Dictionary.GetTable(i);
        // An exception is noted with the table's name and the loop goes on, so one run shows all
        // tables that fail and not just the first.
        try {
            m_driver->CreateTableSimple(table, &problems, TZubCreateTableMode::CreateOrClear);
        } catch (const std::exception &e) {
            problems.append(table.Name + u": "_s + GetExceptionMessage(e));
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    for (int i = 0; i < m_config.Dictionary.TableCount(); ++i) {
        const TZubDataBaseTable &table = *m_config.Dictionary.GetTable(i);
        ASSERT_TRUE(m_driver->TableExistsCached(table.Name)) << table.Name.toStdString();
        problems.append(DifferencesFromDictionary(*m_driver, table));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(
        Scalar(
            u"select count(*) from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = database() and ENGINE <> 'InnoDB'"_s),
        u"0"_s);
    // An equal count shows that the database holds nothing besides the dictionary's tables, such
    // as a leftover from creating them.
    EXPECT_EQ(
        Scalar(u"select count(*) from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = database()"_s),
        QString::number(m_config.Dictionary.TableCount()));
    EXPECT_TRUE(m_driver->AllTablesUnicode());
}

TEST_F(MySQLDriver, FieldInformation_TypesWidthsAndCaseInsensitivity)
{
    Connect();
    struct Expected {
        QString Field;
        quint8 Type;
        int Characters;
        int Bytes;
        bool CaseInsensitive;
    };
    // Characters is the size expected when the last argument of GetFieldInfo is true, Bytes when
    // it is false. K_NR has 20 characters and 20 * 4 = 80 bytes. The memo size and the
    // one-character flag are the same in both units.
    const Expected fields[] = {
        { u"K_NR"_s, FeldTyp::String, 20, 80, false },
        { u"K_TXT"_s, FeldTyp::String, 40, 160, true },
        { u"K_ANZ"_s, FeldTyp::Integer, 0, 0, false },
        { u"K_PIC"_s, FeldTyp::Blob, 0, 0, false },
        { u"K_MEMO"_s, FeldTyp::Memo, 1000000000, 1000000000, false },
        // Stored as a one-character text; the dictionary tells the type.
        { u"K_FLAG"_s, FeldTyp::Boolean, 1, 1, false },
    };
    for (const Expected &e : fields) {
        // The variables start with values that cannot be right, the case flag even with the
        // opposite of the expected one. An output the driver forgets to set therefore fails the
        // check.
        quint8 type = 99;
        int size = -1;
        bool caseInsensitive = !e.CaseInsensitive;
        ASSERT_TRUE(
            m_driver->GetFieldInfo(u"KATALOG"_s, e.Field, type, size, caseInsensitive, true))
            << e.Field.toStdString();
        EXPECT_EQ(type, e.Type) << e.Field.toStdString();
        EXPECT_EQ(size, e.Characters) << e.Field.toStdString();
        EXPECT_EQ(caseInsensitive, e.CaseInsensitive) << e.Field.toStdString();
        m_driver->GetFieldInfo(u"KATALOG"_s, e.Field, type, size, caseInsensitive, false);
        EXPECT_EQ(size, e.Bytes) << e.Field.toStdString();
    }
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    // An unknown field and an unknown table both give false, not an exception.
    EXPECT_FALSE(
        m_driver->GetFieldInfo(u"KATALOG"_s, u"K_NONE"_s, type, size, caseInsensitive, true));
    EXPECT_FALSE(m_driver->GetFieldInfo(u"NOPE"_s, u"N_X"_s, type, size, caseInsensitive, true));

    EXPECT_TRUE(m_driver->TableExists(u"Katalog"_s));
    EXPECT_FALSE(m_driver->TableExists(u"Nope"_s));
    QStringList indexes;
    EXPECT_TRUE(m_driver->GetIndexes(u"KATALOG"_s, indexes));
    EXPECT_EQ(indexes, (QStringList { u"K_NR"_s, u"K_ANZ,K_TXT"_s }));
    // PRIMARY is in the list before the call. The driver reports that name too, as the table
    // replacement test shows with an empty list, yet it must appear here once.
    QStringList names { u"PRIMARY"_s };
    EXPECT_TRUE(m_driver->GetIndexNames(u"KATALOG"_s, names));
    EXPECT_EQ(names, (QStringList { u"PRIMARY"_s, u"katalog1"_s }));
    indexes.clear();
    m_driver->GetIndexes(u"TEILE"_s, indexes);
    EXPECT_EQ(indexes, QStringList { u"T_A,T_B"_s });
}

TEST_F(MySQLDriver, LengthCheck_Utf8Session_RefusesBeforeTheTableIsDropped)
{
    Connect();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"1"_s } }));
    // A second description of the same table, with a field far too long. A row of a MySQL table
    // holds at most 65535 bytes, and at four bytes a character that leaves 65535 / 4 = 16383
    // characters, the limit the message must name.
    TZubDataBaseDescription dictionary;
    dictionary.AddTable(u"KATALOG"_s, u"Katalog"_s, 0, 0);
    dictionary.AddField(u"KATALOG"_s, u"K_NR"_s, QString(), 30000, FeldTyp::String, 0, 0, false);
    QStringList problems;
    EXPECT_THROW(m_driver->CreateTableSimple(*dictionary.FindTable(u"KATALOG"_s), &problems,
                     TZubCreateTableMode::CreateOrClear),
        QKDBException);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.first().contains(u"16383"_s)) << problems.first().toStdString();
    // The row inserted before is still there. CreateOrClear would have removed it, so the length
    // was refused before the old table was touched.
    EXPECT_EQ(m_driver->GetRecordCount(u"KATALOG"_s), 1);
}

TEST_F(MySQLDriver, ReplaceTableByCopy_PutsTheCopyInPlaceWithItsIndexes)
{
    Connect();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"old"_s } }));
    const TZubDataBaseTable &table = *m_config.Dictionary.FindTable(u"KATALOG"_s);
    // Builds the copy next to the original under the name DUT_KATALOG; both exist until
    // ReplaceTableByCopy is called.
    m_driver->CreateTableEx(table, nullptr, 0, u"DUT_"_s, TZubCreateTableMode::CreateOrClear);
    m_driver->InsertRecord(u"DUT_KATALOG"_s, Row({ { u"K_NR"_s, u"new"_s } }), u"DUT_"_s);
    // Created past the driver, so the dictionary knows nothing of this index. It must survive the
    // replacement all the same and lose the prefix: dut_extra becomes extra.
    m_driver->Connection().Execute(u"create index dut_extra on dut_katalog (k_anz)"_s);

    EXPECT_TRUE(m_driver->ReplaceTableByCopy(u"KATALOG"_s, u"DUT_"_s));
    EXPECT_FALSE(m_driver->TableExists(u"DUT_KATALOG"_s));
    EXPECT_EQ(Column(m_driver->CreateAbfrageAll(u"KATALOG"_s, {}, 0), u"K_NR"_s),
        QStringList { u"new"_s });
    QStringList names;
    m_driver->GetIndexNames(u"KATALOG"_s, names);
    EXPECT_EQ(names, (QStringList { u"PRIMARY"_s, u"katalog1"_s, u"extra"_s }));
}

TEST_F(MySQLDriver, AllTablesUnicode_NotWithAnEightBitTable)
{
    Connect();
    // Sent straight to the connection, because the driver itself creates Unicode tables. One
    // latin1 table is enough to change the answer for the whole database.
    m_driver->Connection().Execute(u"create table old8 (a varchar(3)) character set latin1"_s);
    EXPECT_FALSE(m_driver->AllTablesUnicode());
    QStringList info;
    m_driver->AddDriverInfo(info);
    EXPECT_EQ(info.last(), u"all tables are Unicode= "_s + TranslateW(u"!!Nein"_s));
}

// --- texts --------------------------------------------------------------------------------

struct TextRow : zubtest::NamedRow {
    // Goes into the settings as text before the driver connects, and is compared with the type the
    // driver then reports.
    TQKPersistStringType Type;
    QString Text;
    QString ReadBack;
    // What the server holds, as hexadecimal UTF-8.
    QByteArray ServerHex;
};

class MySQLServerTexts : public MySQLDriver, public testing::WithParamInterface<TextRow>
{
};

TEST_P(MySQLServerTexts, RoundTrip_TheServerHoldsTheRealCharacters)
{
    const TextRow &row = GetParam();
    // Has to be written before Connect, which creates the driver. The ASSERT after it makes sure
    // the type arrived; otherwise the row would quietly test a different one.
    m_settings.WriteString(
        SettingsKey + u"PersistStringType"_s, QKPersistStringTypeToString(row.Type));
    Connect();
    ASSERT_EQ(m_driver->PersistStringType(), row.Type);
    Insert(u"KATALOG"_s,
        Row({ { u"K_NR"_s, u"1"_s }, { u"K_TXT"_s, row.Text }, { u"K_MEMO"_s, row.Text } }));
    EXPECT_EQ(
        Column(m_driver->CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, {}), u"K_TXT"_s),
        QStringList { row.ReadBack });
    // Here the text is the search key, so a parameter of a query must be converted in the same way
    // as an inserted value, or the row is not found.
    EXPECT_EQ(Column(m_driver->CreateAbfrage(u"KATALOG"_s, { u"K_TXT"_s }, { row.Text }, {}),
                  u"K_MEMO"_s),
        QStringList { row.ReadBack });
    // Reading back alone would also succeed if writing and reading made the same mistake. The
    // hexadecimal form shows the bytes the server really stores, and they are UTF-8 for all three
    // persist types.
    EXPECT_EQ(Scalar(u"select hex(K_TXT) from katalog"_s).toLatin1(), row.ServerHex);
}

// The literals are split after \x9f because the following "e" is itself a hexadecimal digit and
// would be taken into the escape. The Ansi row has the euro sign but no emoji, which no eight-bit
// character set contains.
INSTANTIATE_TEST_SUITE_P(Server, MySQLServerTexts,
    testing::Values(TextRow { { "Utf8" }, pstUTF8String, u"Grüße 😀 €"_s, u"Grüße 😀 €"_s,
                        QByteArray("Gr\xc3\xbc\xc3\x9f"
                                   "e \xf0\x9f\x98\x80 \xe2\x82\xac")
                            .toHex()
                            .toUpper() },
        TextRow { { "Wide" }, pstWideString, u"Grüße 😀"_s, u"Grüße 😀"_s,
            QByteArray("Gr\xc3\xbc\xc3\x9f"
                       "e \xf0\x9f\x98\x80")
                .toHex()
                .toUpper() },
        TextRow { { "Ansi" }, pstString, u"Grüße €"_s, u"Grüße €"_s,
            QByteArray("Gr\xc3\xbc\xc3\x9f"
                       "e \xe2\x82\xac")
                .toHex()
                .toUpper() }),
    zubtest::RowName);

TEST_F(MySQLDriver, StrictMode_AValueTooLongFailsInsteadOfBeingCut)
{
    Connect();
    // K_NR holds 20 characters; the 21st must lead to an exception, and the count after it shows
    // that no shortened row was stored.
    EXPECT_THROW(Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, QString(21, u'x') } })), QKDBException);
    EXPECT_EQ(m_driver->GetRecordCount(u"KATALOG"_s), 0);
    // Twenty characters of four bytes fit a field of twenty.
    QString wide;
    // Each emoji is two UTF-16 units in a QString, so this text has a size() of 40 and takes 80
    // bytes as UTF-8. The server counts characters, and 20 of them just fit.
    for (int i = 0; i < 20; ++i)
        wide += u"😀"_s;
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, wide } }));
    EXPECT_EQ(
        Column(m_driver->CreateAbfrageAll(u"KATALOG"_s, {}, 0), u"K_NR"_s), QStringList { wide });
}

// --- queries and writes ------------------------------------------------------------------

TEST_F(MySQLDriver, LikeSearch_WildcardsOfTheTextMatchOnlyThemselves)
{
    Connect();
    // The keys are chosen so that an unescaped wildcard would show. If % in "50%_*" kept its SQL
    // meaning, "50abc" and "50%Ax" would be found as well. The last key is the three characters 5,
    // backslash, 0.
    for (const QString &key :
        { u"50%_x"_s, u"50abc"_s, u"50%Ax"_s, u"50_%x"_s, u"50%_"_s, u"5\\0"_s })
        Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, key } }));
    // The driver's own wildcards are * for any number of characters, even none, and ? for exactly
    // one. "50%_*" therefore finds "50%_" itself as well as "50%_x".
    QStringList found = Column(
        m_driver->CreateAbfrageLike(u"KATALOG"_s, { u"K_NR"_s }, { u"50%_*"_s }, 0), u"K_NR"_s);
    // No order was requested from the server, so the result is sorted before the comparison.
    found.sort();
    EXPECT_EQ(found, (QStringList { u"50%_"_s, u"50%_x"_s }));
    EXPECT_EQ(Column(m_driver->CreateAbfrageLike(u"KATALOG"_s, { u"K_NR"_s }, { u"5\\?"_s }, 0),
                  u"K_NR"_s),
        QStringList { u"5\\0"_s });

    // Deleting follows the same rules as searching: two of the six rows go and four stay.
    m_driver->DeleteRecordsLike(u"KATALOG"_s, { u"K_NR"_s }, { u"50%_*"_s });
    EXPECT_EQ(m_driver->GetRecordCount(u"KATALOG"_s), 4);
}

TEST_F(MySQLDriver, InsertRecords_HundredRowsOfTenFields_GoInBatchesOf45)
{
    TZubDataBaseDescription &dictionary = m_config.Dictionary;
    // The table is described before Connect, but Connect creates just its two fixed tables, so
    // this one is created separately afterwards.
    dictionary.AddTable(u"BREIT"_s, u"Breit"_s, 0, 0);
    for (int i = 0; i < 10; ++i) {
        dictionary.AddField(
            u"BREIT"_s, u"B_F"_s + QString::number(i), QString(), 10, FeldTyp::String, 0, 0, false);
    }
    dictionary.AddIndex(u"BREIT"_s, { u"B_F0"_s }, true);
    Connect();
    m_driver->CreateTableSimple(
        *dictionary.FindTable(u"BREIT"_s), nullptr, TZubCreateTableMode::CreateOrClear);
    TZubRecords records;
    for (int n = 0; n < 100; ++n) {
        TZubRecord record;
        for (int i = 0; i < 10; ++i)
            record.SetValue(
                u"B_F"_s + QString::number(i), QString::number(n) + u'ä' + QString::number(i));
        records.Add(record);
    }
    // Asking the status is itself a statement: its share is measured first.
    const qint64 first = SessionStatus(u"Com_stmt_execute"_s);
    const qint64 second = SessionStatus(u"Com_stmt_execute"_s);
    // The hits are read directly before and after the insert. A status query in between would come
    // from the cache too and add a hit of its own.
    const int hits = m_driver->QueryCache().Hits();
    m_driver->InsertRecords(u"BREIT"_s, records, QString());
    // The two full batches share one prepared statement.
    EXPECT_EQ(m_driver->QueryCache().Hits() - hits, 1);
    const qint64 third = SessionStatus(u"Com_stmt_execute"_s);
    // second - first is what one status query adds by itself. Taking it off leaves the statements
    // of the insert: 100 rows go as 45 + 45 + 10, which is three.
    EXPECT_EQ(third - second - (second - first), 3);
    QList<int> rowsPerStatement;
    QStringList cached;
    m_driver->GetCachedQueries(cached);
    for (const QString &text : std::as_const(cached)) {
        // Every row in the statement text is a group opening with a named marker, so counting "(:"
        // gives the rows per statement. The two batches of 45 share one cache entry, which leaves
        // the sizes 10 and 45.
        if (text.startsWith(u"insert into  breit"_s))
            rowsPerStatement.append(int(text.count(u"(:"_s)));
    }
    std::sort(rowsPerStatement.begin(), rowsPerStatement.end());
    EXPECT_EQ(rowsPerStatement, (QList<int> { 10, 45 }));
    EXPECT_EQ(m_driver->GetRecordCount(u"BREIT"_s), 100);
    // Row 99 belongs to the last, shorter batch. Its first and last fields show that values did
    // not shift between columns there.
    EXPECT_EQ(
        Column(m_driver->CreateAbfrage(u"BREIT"_s, { u"B_F0"_s }, { u"99ä0"_s }, {}), u"B_F9"_s),
        QStringList { u"99ä9"_s });
}

TEST_F(MySQLDriver, KeyQueries_SortLimitRangeUpdateAndDelete)
{
    Connect();
    // Nine rows, A1B1 to A3B3, each with its key as text, so a result list shows directly which
    // rows were found.
    for (const QString &a : { u"A1"_s, u"A2"_s, u"A3"_s }) {
        for (const QString &b : { u"B1"_s, u"B2"_s, u"B3"_s })
            Insert(u"TEILE"_s, Row({ { u"T_A"_s, a }, { u"T_B"_s, b }, { u"T_TXT"_s, a + b } }));
    }
    EXPECT_EQ(Column(m_driver->CreateAbfrage(u"TEILE"_s, { u"T_A"_s }, { u"A2"_s }, { u"T_B"_s }),
                  u"T_TXT"_s),
        (QStringList { u"A2B1"_s, u"A2B2"_s, u"A2B3"_s }));
    EXPECT_EQ(Column(m_driver->CreateAbfrageAll(u"TEILE"_s, { u"T_TXT"_s }, 2), u"T_TXT"_s),
        (QStringList { u"A1B1"_s, u"A1B2"_s }));
    // The bounds apply to the key as a whole, not to each field. A2B1 and A2B2 lie between A1B3
    // and A3B1 although their second part is smaller than B3.
    EXPECT_EQ(Column(m_driver->CreateAbfrageRange(u"TEILE"_s, { u"T_A"_s, u"T_B"_s },
                         { u"A1"_s, u"B3"_s }, { u"A3"_s, u"B1"_s }, { u"T_A"_s, u"T_B"_s }, 0),
                  u"T_TXT"_s),
        (QStringList { u"A1B3"_s, u"A2B1"_s, u"A2B2"_s, u"A2B3"_s, u"A3B1"_s }));
    // Without an upper bound the range runs to the end of the table. Six rows from A2B1 on
    // qualify, and the limit cuts them to two.
    const TZubQueryHandle limited = m_driver->CreateAbfrageRange(
        u"TEILE"_s, { u"T_A"_s, u"T_B"_s }, { u"A2"_s, u"B1"_s }, {}, { u"T_A"_s, u"T_B"_s }, 2);
    EXPECT_EQ(m_driver->AbfrageRecordCount(limited), 2);
    EXPECT_EQ(m_driver->AbfrageTableName(limited), u"TEILE"_s);
    m_driver->AbfrageClose(limited);

    EXPECT_EQ(m_driver->GetRecordCountWhere(u"TEILE"_s, { u"T_B"_s }, { u"B2"_s }), 3);
    EXPECT_TRUE(m_driver->RecordExists(u"TEILE"_s, { u"T_A"_s, u"T_B"_s }, { u"A3"_s, u"B3"_s }));
    EXPECT_FALSE(m_driver->RecordExists(u"TEILE"_s, { u"T_A"_s, u"T_B"_s }, { u"A3"_s, u"B4"_s }));

    // The flag after the key fields selects exact keys or patterns. First all A1 rows become
    // "neu"; then the pattern "?3" sets "like" on A1B3, A2B3 and A3B3, overwriting one "neu".
    // After A2B1 is deleted eight rows remain, in the order checked below.
    m_driver->UpdateRecords(
        u"TEILE"_s, { u"T_A"_s }, false, Row({ { u"T_TXT"_s, u"neu"_s } }), { u"A1"_s });
    m_driver->UpdateRecords(
        u"TEILE"_s, { u"T_B"_s }, true, Row({ { u"T_TXT"_s, u"like"_s } }), { u"?3"_s });
    m_driver->DeleteRecords(u"TEILE"_s, { u"T_A"_s, u"T_B"_s }, { u"A2"_s, u"B1"_s });
    QStringList texts
        = Column(m_driver->CreateAbfrageAll(u"TEILE"_s, { u"T_A"_s, u"T_B"_s }, 0), u"T_TXT"_s);
    EXPECT_EQ(texts,
        (QStringList { u"neu"_s, u"neu"_s, u"like"_s, u"A2B2"_s, u"like"_s, u"A3B1"_s, u"A3B2"_s,
            u"like"_s }));
    TZubRecord record;
    const TZubQueryHandle query
        = m_driver->CreateAbfrage(u"TEILE"_s, { u"T_A"_s, u"T_B"_s }, { u"A3"_s, u"B1"_s }, {});
    m_driver->AbfrageGetRecord(query, record);
    m_driver->AbfrageClose(query);
    EXPECT_EQ(record.FieldCount(), 3);
    EXPECT_EQ(record.Value(u"T_TXT"_s), u"A3B1"_s);
    m_driver->DeleteAllRecords(u"TEILE"_s);
    EXPECT_EQ(m_driver->GetRecordCount(u"TEILE"_s), 0);
}

// Two columns of one name (a field of two joined tables) are two fields of
// the row, in the columns' order, each with its own value.
TEST_F(MySQLDriver, Select_ColumnsOfOneNameAreFieldsOfTheirOwn)
{
    Connect();
    for (const auto &[a, text] : { std::pair { u"A1"_s, u"x"_s }, std::pair { u"A2"_s, u"y"_s } })
        Insert(u"TEILE"_s, Row({ { u"T_A"_s, a }, { u"T_B"_s, u"B"_s }, { u"T_TXT"_s, text } }));
    // The table is joined to itself, and every row has the same T_B, so each row meets each other
    // one. The where clause picks A1 from one side and A2 from the other, which gives one row with
    // two different values under the name t_a.
    const TZubQueryHandle query = m_driver->CreateAbfrageSqlString(
        u"select a.t_a, b.t_a, a.t_txt from teile a join teile b on a.t_b = b.t_b "
        u"where a.t_a = 'A1' and b.t_a = 'A2'"_s,
        {}, {});
    TZubRecord record;
    m_driver->AbfrageGetRecord(query, record);
    m_driver->AbfrageClose(query);
    ASSERT_EQ(record.FieldCount(), 3);
    EXPECT_EQ(record.GetField(0)->Value(), u"A1"_s);
    EXPECT_EQ(record.GetField(1)->Value(), u"A2"_s);
    EXPECT_EQ(record.GetField(2)->Value(), u"x"_s);
    // By name the first of the two columns is found; the second can be reached through its index.
    EXPECT_EQ(record.Value(u"T_A"_s), u"A1"_s);
    EXPECT_EQ(record.Value(u"T_TXT"_s), u"x"_s);
}

TEST_F(MySQLDriver, StatementCache_ARepeatedQueryIsPreparedOnce)
{
    Connect();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"1"_s } }));
    // The key is bound as a parameter, so the statement text is the same for any key and reading
    // "2" can reuse what was prepared for "1".
    const auto read = [this](const QString &key) {
        return Column(m_driver->CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { key }, {}), u"K_NR"_s);
    };
    // Prepares the statement once, before the counter is read for comparison.
    read(u"1"_s);
    const qint64 before = SessionStatus(u"Com_stmt_prepare"_s);
    EXPECT_EQ(read(u"1"_s), QStringList { u"1"_s });
    EXPECT_EQ(read(u"2"_s), QStringList());
    // Nothing was prepared meanwhile; the status statement comes from the
    // cache as well.
    EXPECT_EQ(SessionStatus(u"Com_stmt_prepare"_s) - before, 0);

    // The cache empties with the connection.
    QString user;
    QString password;
    m_driver->SetConnected(false, user, password, false, false, false);
    // A prepared statement belongs to the connection that made it and ends with it on the server.
    // An entry kept beyond that could not be executed any more.
    EXPECT_EQ(m_driver->QueryCache().Count(), 0);
}

TEST_F(MySQLDriver, Blobs_WrittenReadAndCleared)
{
    Connect();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"1"_s } }));
    QByteArray bytes;
    // 7 and 256 have no common factor, so the pattern runs through all 256 byte values, zero
    // included, before it repeats. A byte treated as text or as an end mark would show up in the
    // comparison.
    for (int i = 0; i < 300000; ++i)
        bytes.append(char(i * 7 % 256));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    m_driver->WriteBlob(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, u"K_PIC"_s, source, QString());

    // The buffer starts with other content to show that ReadBlob replaces it and does not append.
    QByteArray read = "stale";
    QBuffer target(&read);
    target.open(QIODevice::ReadWrite);
    TZubQueryHandle query = m_driver->CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, {});
    EXPECT_TRUE(m_driver->ReadBlob(query, u"K_PIC"_s, target));
    EXPECT_EQ(read, bytes);
    // A field that is not a blob gives false, not an exception.
    EXPECT_FALSE(m_driver->ReadBlob(query, u"K_NR"_s, target));
    TZubRecord record;
    m_driver->AbfrageGetRecord(query, record);
    // A record carries a placeholder in place of the bytes; the content itself has to be fetched
    // with ReadBlob.
    EXPECT_EQ(record.Value(u"K_PIC"_s), u"(BLOB)"_s);
    m_driver->AbfrageClose(query);

    QByteArray none;
    QBuffer empty(&none);
    empty.open(QIODevice::ReadOnly);
    // Writing an empty source clears the field. It is stored as NULL, not as a blob of length
    // zero, which the count at the end confirms.
    m_driver->WriteBlob(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, u"K_PIC"_s, empty, QString());
    // The query is run again, as the earlier result was fetched before the field was cleared.
    query = m_driver->CreateAbfrage(u"KATALOG"_s, { u"K_NR"_s }, { u"1"_s }, {});
    EXPECT_FALSE(m_driver->ReadBlob(query, u"K_PIC"_s, target));
    EXPECT_TRUE(read.isEmpty());
    m_driver->AbfrageClose(query);
    EXPECT_EQ(Scalar(u"select count(*) from katalog where k_pic is null"_s), u"1"_s);
}

TEST_F(MySQLDriver, Transactions_RollbackUndoesCommitKeeps)
{
    Connect();
    // Depends on SupportTransactions, which SetUp switches on in the settings.
    m_driver->StartTransaction();
    EXPECT_TRUE(m_driver->InTransaction());
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"gone"_s } }));
    // The driver counts the rows written since the start; the rollback must bring the count back
    // to 0 along with the data.
    EXPECT_EQ(m_driver->RowsInTransaction(), 1);
    m_driver->Rollback();
    EXPECT_FALSE(m_driver->InTransaction());
    EXPECT_EQ(m_driver->RowsInTransaction(), 0);
    m_driver->StartTransaction();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"kept"_s } }));
    m_driver->Commit();
    EXPECT_EQ(Column(m_driver->CreateAbfrageAll(u"KATALOG"_s, {}, 0), u"K_NR"_s),
        QStringList { u"kept"_s });
}

TEST_F(MySQLDriver, Select_RowsDifferingInCaseArePassedOverUnlessAsked)
{
    Connect();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"1"_s }, { u"K_TXT"_s, u"Abc"_s } }));
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"2"_s }, { u"K_TXT"_s, u"ABC"_s } }));
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"3"_s }, { u"K_TXT"_s, u"xyz"_s } }));
    TSqlSelect select;
    select.SetFromTable(u"KATALOG"_s);
    // K_TXT is compared without regard to case on the server, so "Abc" also matches the row with
    // "ABC". The driver's check of the rows in memory then passes over row 2.
    select.Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_TXT"_s, u"="_s, u"Abc"_s);
    EXPECT_EQ(Column(m_driver->CreateAbfrageSql(Kind, select), u"K_NR"_s), QStringList { u"1"_s });
    const QList<TSqlTraceRow> trace = GetSqlTrace();
    ASSERT_FALSE(trace.isEmpty());
    // The trace shows the statement with its value written in, and as result the one row that is
    // left, not the two the server matched.
    EXPECT_TRUE(trace.last().Statement.contains(u"'Abc'"_s))
        << trace.last().Statement.toStdString();
    EXPECT_EQ(trace.last().Result, u"1"_s);

    select.CheckRows = false;
    QStringList both = Column(m_driver->CreateAbfrageSql(Kind, select), u"K_NR"_s);
    both.sort();
    EXPECT_EQ(both, (QStringList { u"1"_s, u"2"_s }));

    TSqlSelect upper;
    upper.SetFromTable(u"KATALOG"_s);
    // Both sides go through upper, so "Abc" and "ABC" each equal the upper case of "abc". The
    // check in memory has to apply the function as well, or it would drop both rows.
    upper.Where.AddFunctionComparison(
        QString(), u"upper"_s, u"KATALOG"_s, u"K_TXT"_s, u"="_s, u"upper"_s, u"abc"_s);
    upper.RowLimit = 5;
    both = Column(m_driver->CreateAbfrageSql(Kind, upper), u"K_NR"_s);
    both.sort();
    EXPECT_EQ(both, (QStringList { u"1"_s, u"2"_s }));

    TSqlSelect count;
    count.SetFromTable(u"KATALOG"_s);
    count.CountOnly = true;
    // "abc" equals neither stored text exactly, yet the count is 2: the server does the counting,
    // and there are no rows that could be checked in memory.
    count.Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_TXT"_s, u"="_s, u"abc"_s);
    const TZubQueryHandle counted = m_driver->CreateAbfrageSql(Kind, count);
    EXPECT_EQ(m_driver->Query(counted).FieldValue(0).toByteArray(), QByteArray("2"));
    m_driver->AbfrageClose(counted);

    TSqlSelect broken;
    broken.SetFromTable(u"NOPE"_s);
    // The failed statement is still traced, with an empty result where a successful one has its
    // row count. The cascade holds the statement first and the general message after it.
    EXPECT_THROW(m_driver->CreateAbfrageSql(Kind, broken), QKDBException);
    EXPECT_TRUE(GetSqlTrace().last().Statement.contains(u"nope"_s));
    EXPECT_EQ(GetSqlTrace().last().Result, QString());
    const TQKErrorCascade &errors = GlobalErrorCascade();
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_EQ(errors.Items(0).Message, GetSqlTrace().last().Statement);
    EXPECT_EQ(errors.Items(1).Message, u"Error at SQL"_s);
    // The cascade is global and SetUp does not empty it, so the errors provoked here are removed
    // before the next test.
    GlobalErrorCascade().Clear();
}

TEST_F(MySQLDriver, SqlText_ParametersAreStoredFormsInTheSession)
{
    Connect();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"ä😀"_s }, { u"K_ANZ"_s, u"7"_s } }));
    // For free SQL text the caller has to bring the values into their stored form with ToDbString.
    // Umlaut and emoji in the key show that this form matches what InsertRecord wrote.
    EXPECT_EQ(Scalar(u"select k_anz from katalog where k_nr = :nr"_s, { u"nr"_s },
                  { m_driver->ToDbString(u"ä😀"_s) }),
        u"7"_s);
    EXPECT_EQ(GetSqlTrace().last().Result, u"1"_s);
    EXPECT_THROW(
        m_driver->CreateAbfrageSqlString(u"select nothing from nowhere"_s, {}, {}), QKDBException);
    EXPECT_EQ(GetSqlTrace().last().Result, QString());
    // A marker without a name could not be bound.
    EXPECT_THROW(m_driver->CreateAbfrageSqlString(
                     u"select k_anz from katalog where k_nr = :nr and k_anz <> ?"_s, { u"nr"_s },
                     { u"x"_s }),
        QKDBException);
}

TEST_F(MySQLDriver, OpenQuery_KeepsItsRowsAfterTheDisconnect)
{
    Connect();
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"1"_s } }));
    Insert(u"KATALOG"_s, Row({ { u"K_NR"_s, u"2"_s } }));
    const TZubQueryHandle query = m_driver->CreateAbfrageAll(u"KATALOG"_s, { u"K_NR"_s }, 0);
    QString user;
    QString password;
    m_driver->SetConnected(false, user, password, false, false, false);
    // The rows were fetched to the client when the query was opened, so the handle can still be
    // read and closed without a connection. Opening a new query does need one and throws.
    EXPECT_EQ(Column(query, u"K_NR"_s), (QStringList { u"1"_s, u"2"_s }));
    EXPECT_THROW(m_driver->CreateAbfrageAll(u"KATALOG"_s, {}, 0), QKDBException);
}

} // namespace
