// The H2 tools against real H2 databases: changing the file password of a
// database (plain, encrypted, decrypted again) and copying a table between
// two local databases through a linked table.

#include "database/zub_h2_tools.h"

#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "java_test_util.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QString Prefix = u"jdbc:h2:split:"_s;
const QString User = u"qk"_s;
const QString UserPassword = QString::fromUtf16(h2::DefaultUserPassword);

// Every helper opens its own connection and releases it on return. This matters because H2 can
// change the file encryption only while the database is closed.
class H2Tools : public ::testing::Test
{
protected:
    // Runs once for this suite and again for the derived H2TableCopy suite, in the same process.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // Runs after the test body's locals are gone, so a count above zero means a JDBC object was
    // kept alive beyond its test.
    void TearDown() override
    {
        const TOpenJdbcObjects open = OpenJdbcObjects();
        EXPECT_EQ(open.Connections, 0);
        EXPECT_EQ(open.PreparedStatements, 0);
        EXPECT_EQ(open.ResultSets, 0);
    }

    // An empty file password means an unencrypted database: it selects the URL without encryption.
    // The user password is the same in both cases.
    std::unique_ptr<TJDBCConnection> Open(const QString &path, const QString &filePassword = {})
    {
        return OpenH2Connection(BuildH2Url(Prefix, path, QString(), !filePassword.isEmpty()), User,
            BuildH2Password(filePassword, UserPassword));
    }

    // A database with the table PREISE and the rows given as "number|price".
    void Create(const QString &path, const QStringList &rows, const QString &filePassword = {})
    {
        auto connection = Open(path, filePassword);
        connection->ExecuteSQL(u"create table if not exists preise (p_matnr varchar(24) primary key, "
                               "p_preis varchar(20))"_s);
        // Together with "if not exists" this lets Create be called on an existing database and
        // still leave exactly the given rows.
        connection->ExecuteSQL(u"delete from preise"_s);
        for (const QString &row : rows) {
            // "M1|10.50" becomes the key "M1" and the price "10.50"; a row without the bar has no
            // second part and must not be passed.
            const QStringList parts = row.split(u'|');
            auto insert = connection->PrepareStatement(u"insert into preise values (?, ?)"_s);
            // Parameter indexes start at 0 here, unlike in JDBC itself, where they start at 1.
            insert->SetString(0, parts.at(0));
            insert->SetString(1, parts.at(1));
            insert->ExecuteUpdate();
        }
    }

    // Gives the rows back in the form Create takes, sorted by key, so expected lists must be in
    // key order. The price is a text column, so "10.50" keeps its trailing zero.
    QStringList Rows(const QString &path, const QString &filePassword = {})
    {
        auto connection = Open(path, filePassword);
        auto statement = connection->PrepareStatement(
            u"select p_matnr, p_preis from preise order by p_matnr"_s);
        auto result = statement->ExecuteQuery();
        QStringList rows;
        while (!result->IsEof()) {
            rows.append(result->GetString(0) + u'|' + result->GetString(1));
            result->Next();
        }
        return rows;
    }

    // Only the Java error counts as a refusal; another exception type would fail the test. Ask
    // only about a database that exists, since Create relies on the same Open to make a new one.
    bool Opens(const QString &path, const QString &filePassword)
    {
        try {
            Open(path, filePassword);
            return true;
        } catch (const EQKJNIException &) {
            return false;
        }
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/h2tools-XXXXXX"_s };
};

TEST_F(H2Tools, Encryption_PlainToEncryptedAndBack)
{
    const QString folder = m_tmp.path() + u"/data"_s;
    const QString path = folder + u"/ZQData"_s;
    Create(path, { u"M1|10.50"_s, u"M2|3"_s });

    // An empty old password stands for a plain database, and an empty new one, as in the last step
    // below, decrypts it.
    ASSERT_TRUE(ChangeEncryption(folder, u"ZQData"_s, QString(), u"Geheim-1"_s));
    EXPECT_FALSE(Opens(path, QString()));
    EXPECT_FALSE(Opens(path, u"Falsch"_s));
    EXPECT_EQ(Rows(path, u"Geheim-1"_s), (QStringList { u"M1|10.50"_s, u"M2|3"_s }));

    // to another password, then decrypted
    ASSERT_TRUE(ChangeEncryption(folder, u"ZQData"_s, u"Geheim-1"_s, u"Geheim-2"_s));
    EXPECT_FALSE(Opens(path, u"Geheim-1"_s));
    EXPECT_TRUE(Opens(path, u"Geheim-2"_s));
    ASSERT_TRUE(ChangeEncryption(folder, u"ZQData"_s, u"Geheim-2"_s, QString()));
    EXPECT_EQ(Rows(path), (QStringList { u"M1|10.50"_s, u"M2|3"_s }));
}

TEST_F(H2Tools, Encryption_WrongOldPasswordFailsAndKeepsTheFiles)
{
    const QString folder = m_tmp.path() + u"/data"_s;
    const QString path = folder + u"/ZQData"_s;
    Create(path, { u"M1|1"_s }, u"Richtig"_s);

    // ChangeEncryption reports failure by its result, and reading with the old password afterwards
    // shows that the data is still usable.
    EXPECT_FALSE(ChangeEncryption(folder, u"ZQData"_s, u"Falsch"_s, u"Neu"_s));
    EXPECT_EQ(Rows(path, u"Richtig"_s), QStringList { u"M1|1"_s });
    // H2 refuses a file password with a blank
    EXPECT_FALSE(ChangeEncryption(folder, u"ZQData"_s, u"Richtig"_s, u"mit Blank"_s));
    EXPECT_EQ(Rows(path, u"Richtig"_s), QStringList { u"M1|1"_s });
}

TEST_F(H2Tools, RegisterH2Jar_Once)
{
    RegisterH2Jar();
    RegisterH2Jar();
    QStringList jars;
    GetJavaJarList(jars);
    EXPECT_EQ(jars.count(SystemH2JarPath()), 1);
}

TEST_F(H2Tools, ChangeH2FileEncryption_RaisesTheJavaError)
{
    BindH2Tools();
    const QString folder = m_tmp.path() + u"/data"_s;
    Create(folder + u"/ZQData"_s, { u"M1|1"_s }, u"Richtig"_s);
    // The lower-level call lets the Java exception through, where ChangeEncryption returns false
    // for the same wrong password.
    EXPECT_THROW(ChangeH2FileEncryption(GetJavaEnv(), folder, u"ZQData"_s, u"AES"_s, u"Falsch"_s,
                     QString(), true),
        EQKJNIException);
}

// Name is also used as the suffix of the test's name, so it must be unique and free of blanks and
// punctuation.
struct TCopyCase {
    const char *Name;
    QStringList SourceRows;
    QStringList TargetRows;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const TCopyCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Adds only the parameter interface, because TestWithParam would bring in a second testing::Test
// base beside the one from H2Tools.
class H2TableCopy : public H2Tools, public ::testing::WithParamInterface<TCopyCase>
{
};

TEST_P(H2TableCopy, ReplacesTheTargetRowsByTheSource)
{
    // The source folder has an apostrophe, which the link statement quotes.
    const QString source = m_tmp.path() + u"/user's copy/ZQLocal"_s;
    const QString target = m_tmp.path() + u"/local/ZQLocal"_s;
    Create(source, GetParam().SourceRows);
    Create(target, GetParam().TargetRows);

    CopyH2Table(source, target, Prefix, User, UserPassword, QString(), u"PREISE"_s);

    EXPECT_EQ(Rows(target), GetParam().SourceRows);
    EXPECT_EQ(Rows(source), GetParam().SourceRows);
}

// In the first case A changes from 9 to 1, B is added and C disappears, so the copy replaces
// rather than merges. EmptySource must leave the target empty.
INSTANTIATE_TEST_SUITE_P(Cases, H2TableCopy,
    ::testing::Values(TCopyCase { "Rows", { u"A|1"_s, u"B|2"_s }, { u"A|9"_s, u"C|3"_s } },
        TCopyCase { "EmptySource", {}, { u"A|9"_s } },
        TCopyCase { "EmptyTarget", { u"A|1"_s }, {} }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(H2Tools, TableCopy_EncryptedTarget)
{
    const QString source = m_tmp.path() + u"/src/ZQLocal"_s;
    const QString target = m_tmp.path() + u"/dst/ZQLocal"_s;
    Create(source, { u"A|1"_s });
    Create(target, { u"B|2"_s }, u"Datei"_s);
    // The file password belongs to the target; the source is opened here without one.
    CopyH2Table(source, target, Prefix, User, UserPassword, u"Datei"_s, u"PREISE"_s);
    EXPECT_EQ(Rows(target, u"Datei"_s), QStringList { u"A|1"_s });
}

TEST_F(H2Tools, TableCopy_FailingInsertKeepsTheTargetRows)
{
    const QString source = m_tmp.path() + u"/src/ZQLocal"_s;
    const QString target = m_tmp.path() + u"/dst/ZQLocal"_s;
    Create(source, { u"A|1"_s });
    Create(target, { u"T|7"_s });
    {
        // the second row does not fit into the target's column
        auto connection = Open(source);
        // Only the source column is widened; the target keeps varchar(20), and the new price has
        // 27 characters. The block closes this connection before the copy starts.
        connection->ExecuteSQL(u"alter table preise alter column p_preis varchar(100)"_s);
        connection->ExecuteSQL(u"insert into preise values ('B', 'a price far too long for it')"_s);
    }

    EXPECT_THROW(CopyH2Table(source, target, Prefix, User, UserPassword, QString(), u"PREISE"_s),
        EQKJNIException);
    // Neither A|1, which would have fitted, nor an empty table is left, so the removal of the old
    // rows is undone together with the insert.
    EXPECT_EQ(Rows(target), QStringList { u"T|7"_s });
    // the temporary link went with the connection
    auto connection = Open(target);
    auto tables = connection->GetTables();
    QStringList names;
    while (!tables->IsEof()) {
        names.append(tables->GetStringByName(u"TABLE_NAME"_s));
        tables->Next();
    }
    // H2 stores unquoted names in upper case, so the table created as "preise" is listed as
    // PREISE.
    EXPECT_TRUE(names.contains(u"PREISE"_s));
    EXPECT_FALSE(names.contains(u"PREISE_LINK"_s));
}

TEST_F(H2Tools, TableCopy_MissingSourceOrBadNameRaises)
{
    const QString target = m_tmp.path() + u"/dst/ZQLocal"_s;
    Create(target, { u"T|7"_s });
    const QString source = m_tmp.path() + u"/src/ZQLocal"_s;
    Create(source, { u"A|1"_s });
    // NOTIZ exists in neither database, so the error comes from Java.
    EXPECT_THROW(CopyH2Table(source, target, Prefix, User, UserPassword, QString(), u"NOTIZ"_s),
        EQKJNIException);
    // A name that is not a plain identifier raises the program's own exception type. The row check
    // below also shows that the drop inside the text did not run.
    EXPECT_THROW(CopyH2Table(source, target, Prefix, User, UserPassword, QString(),
                     u"PREISE; drop table preise"_s),
        QKException);
    EXPECT_EQ(Rows(target), QStringList { u"T|7"_s });
}

} // namespace
