// The local user database's files against real H2 databases opened through
// the program's database object: copying the files, and the price table
// taken over from another copy only when its stamp is later.

#include "database/zub_local_database.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_drivers.h"
#include "database/zub_dbs_h2.h"
#include "java_test_util.h"
#include "support/zub_test_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class LocalDatabase : public ::testing::Test
{
protected:
    // LocalPrices inherits this static function, so it runs once for each of the two suites, and
    // in a full run the call is made twice in one process.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // The project file has to be on disk before OpenConfigFile reads it. Every test therefore
    // starts with an H2 configuration whose local folder is "cd", which does not exist yet.
    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        WriteProject(ProjectPath(), u"H2Database"_s);
        ASSERT_TRUE(config.OpenConfigFile(ProjectPath(), true));
    }

    void TearDown() override
    {
        // Leak check after each test: every database object opened by a helper or by the tested
        // functions must have given its JDBC connection back by now, also on the paths that fail.
        const TOpenJdbcObjects open = OpenJdbcObjects();
        EXPECT_EQ(open.Connections, 0);
    }

    QString ProjectPath() const { return m_tmp.path() + u"/katalog.qkk"_s; }
    QString Folder(const QString &name) const { return m_tmp.path() + u'/' + name; }

    // The H2 folders are written for every kind, so a MySQLNative project differs from the H2 one
    // in DATABASE\TYP alone. A test that swaps the kind thus shows the effect of the kind and not
    // of absent folders.
    void WriteProject(const QString &path, const QString &kind)
    {
        TZubConfigXMLFast project;
        project.OpenFile(path);
        project.BeginCache();
        project.WriteString(u"DATABASE\\TYP"_s, kind);
        project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
        project.WriteString(u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, Folder(u"data"_s));
        project.WriteString(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, Folder(u"cd"_s));
        project.EndCache();
    }

    static TZubRecord Price(const QString &material, const QString &price)
    {
        TZubRecord row;
        row.SetValue(u"P_MATNR"_s, material);
        row.SetValue(u"P_MVER"_s, u"1"_s);
        row.SetValue(u"P_WKZ"_s, u"EUR"_s);
        row.SetValue(u"P_IDKEY"_s, u"DE"_s);
        row.SetValue(u"P_PREIS"_s, price);
        return row;
    }

    // The stamp is an ordinary row of PREISE, marked by $$$ in P_MATNR and P_WKZ, with the day in
    // P_IDKEY. That column is varchar(10), just wide enough for a day with dashes such as
    // 2024-03-01.
    static TZubRecord Stamp(const QString &day)
    {
        TZubRecord row;
        row.SetValue(u"P_MATNR"_s, u"$$$"_s);
        row.SetValue(u"P_MVER"_s, QString());
        row.SetValue(u"P_WKZ"_s, u"$$$"_s);
        row.SetValue(u"P_IDKEY"_s, day);
        return row;
    }

    // A local database in the folder with the table PREISE and the rows
    // given; the configured local folder is put back.
    void CreateLocal(const QString &folder, std::vector<TZubRecord> prices)
    {
        QDir().mkpath(folder);
        {
            // The table is made over a plain connection because the rows below are inserted into
            // an existing PREISE. The inner block ends this connection before TZubDbsExe opens the
            // same database.
            auto local = OpenH2Connection(
                BuildH2Url(u"jdbc:h2:split:"_s, folder + u"/ZQLocal"_s, QString(), false),
                u"qk"_s, QString::fromUtf16(h2::DefaultUserPassword));
            local->ExecuteSQL(u"create table preise (p_matnr varchar(24), p_mver varchar(5), "
                              "p_wkz varchar(10), p_preis varchar(24), p_idkey varchar(10), "
                              "p_eorderno varchar(50), t_stamp varchar(8))"_s);
        }
        // TZubDbsExe finds its database through config, so the configured folder is redirected for
        // the inserts and restored afterwards. Tests call this for several folders in a row and
        // expect the configured one to be unchanged.
        const QString former = config.GetH2LocalDirectory(QString());
        config.SetH2LocalDirectory(folder);
        {
            TZubDbsExe dbs;
            dbs.SetConfig(&config);
            dbs.SetConnected(true);
            for (TZubRecord &row : prices)
                dbs.InsertRecord(u"PREISE"_s, row);
            dbs.SetConnected(false);
        }
        config.SetH2LocalDirectory(former);
    }

    // The materials and prices of PREISE in the folder's local database.
    QStringList Prices(const QString &folder)
    {
        // Same redirection as in CreateLocal, so any folder's database can be read without
        // disturbing the configuration under test.
        const QString former = config.GetH2LocalDirectory(QString());
        config.SetH2LocalDirectory(folder);
        QStringList result;
        {
            TZubDbsExe dbs;
            dbs.SetConfig(&config);
            dbs.SetConnected(true);
            TZubRecords rows;
            dbs.ReadAllRecords(rows, u"PREISE"_s);
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord *row = rows.GetRecord(i);
                // The stamp row is left out, so the result shows prices only, as in "M1|12.50".
                if (row->ValueOrEmpty(u"P_MATNR"_s) != u"$$$"_s)
                    result.append(row->ValueOrEmpty(u"P_MATNR"_s) + u'|' + row->ValueOrEmpty(u"P_PREIS"_s));
            }
            dbs.SetConnected(false);
        }
        config.SetH2LocalDirectory(former);
        // The read asks for no order; sorting lets callers compare with a fixed list.
        result.sort();
        return result;
    }

    // Declared before config, so it is destroyed after it: the folder is removed only once the
    // configuration that uses it is gone.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/localdb-XXXXXX"_s };
    TZubConfigExe config;
};

// One pairing of a source and a target database. Copied serves twice, as the expected answer of
// IsSourceTableNewer and as whether the target's prices are replaced.
struct TStampCase {
    const char *Name;
    QString SourceStamp; // empty: no stamp row
    QString TargetStamp;
    bool SourceHasPrices;
    bool Copied;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it a failure would show the struct as raw bytes.
void PrintTo(const TStampCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Takes WithParamInterface and not TestWithParam, because the latter would bring in
// ::testing::Test a second time beside the one from LocalDatabase.
class LocalPrices : public LocalDatabase, public ::testing::WithParamInterface<TStampCase>
{
};

TEST_P(LocalPrices, TakenOnlyWhenTheSourceIsNewer)
{
    const TStampCase &c = GetParam();
    std::vector<TZubRecord> source;
    // Without prices and without a stamp the source still has the table PREISE, only with no rows.
    // That is a different case from a missing table.
    if (c.SourceHasPrices)
        source = { Price(u"M1"_s, u"12.50"_s), Price(u"M2"_s, u"3"_s) };
    if (!c.SourceStamp.isEmpty())
        source.push_back(Stamp(c.SourceStamp));
    // The target always starts with M1 at 10, while the source has M1 at 12.50 and also M2. A copy
    // therefore shows both as a changed price and as an added row.
    std::vector<TZubRecord> target { Price(u"M1"_s, u"10"_s) };
    if (!c.TargetStamp.isEmpty())
        target.push_back(Stamp(c.TargetStamp));
    CreateLocal(Folder(u"cd"_s), source);
    CreateLocal(Folder(u"user"_s), target);

    // The question involves two other folders, yet the configured one must read the same
    // afterwards.
    const QString configured = config.GetH2LocalDirectory(QString());
    EXPECT_EQ(IsSourceTableNewer(config, u"PREISE"_s, Folder(u"cd"_s), Folder(u"user"_s)), c.Copied);
    EXPECT_EQ(config.GetH2LocalDirectory(QString()), configured);

    // The target is given with a trailing slash here and without one above; both forms must name
    // the same database.
    UpdateLocalPrices(nullptr, config, Folder(u"cd"_s), Folder(u"user/"_s));
    const QStringList expected = c.Copied ? QStringList { u"M1|12.50"_s, u"M2|3"_s }
                                          : QStringList { u"M1|10"_s };
    EXPECT_EQ(Prices(Folder(u"user"_s)), expected);
}

// Only a strictly later source stamp wins, so the same day copies nothing. Dashes must not count:
// compared as plain text, "2024-03-01" would sort before "20240101", because '-' comes before '0',
// and the newer prices would be missed. A target without a stamp loses to any valid source stamp,
// whereas a source whose stamp is absent or malformed never wins, even against a target that has
// none.
INSTANTIATE_TEST_SUITE_P(Cases, LocalPrices,
    ::testing::Values(TStampCase { "SourceLater", u"20240301"_s, u"20240101"_s, true, true },
        TStampCase { "SourceLaterWithDashes", u"2024-03-01"_s, u"20240101"_s, true, true },
        TStampCase { "SameDay", u"20240101"_s, u"20240101"_s, true, false },
        TStampCase { "SourceEarlier", u"20231231"_s, u"20240101"_s, true, false },
        TStampCase { "SourceWithoutStamp", QString(), u"20240101"_s, true, false },
        TStampCase { "TargetWithoutStamp", u"20240101"_s, QString(), true, true },
        TStampCase { "SourceInvalidStamp", u"2024x301"_s, QString(), true, false },
        TStampCase { "SourceWithoutPrices", QString(), QString(), false, false }),
    [](const auto &info) { return std::string(info.param.Name); });

// The source is complete and stamped, so the missing target database is the one reason to do
// nothing. The folder must stay empty, which also rules out that opening the target creates a
// database there.
TEST_F(LocalDatabase, UpdateLocalPrices_NothingWithoutATargetDatabase)
{
    CreateLocal(Folder(u"cd"_s), { Price(u"M1"_s, u"1"_s), Stamp(u"20240101"_s) });
    QDir().mkpath(Folder(u"empty"_s));
    UpdateLocalPrices(nullptr, config, Folder(u"cd"_s), Folder(u"empty"_s));
    EXPECT_TRUE(QDir(Folder(u"empty"_s)).isEmpty());
}

// Both failures are answered with false and no exception, and the configured folder is checked
// after each, since an early exit could leave it redirected.
TEST_F(LocalDatabase, IsSourceTableNewer_FailuresAnswerFalseAndKeepTheFolder)
{
    CreateLocal(Folder(u"cd"_s), { Price(u"M1"_s, u"1"_s) });
    const QString configured = config.GetH2LocalDirectory(QString());
    // a table the local database does not hold
    EXPECT_FALSE(IsSourceTableNewer(config, u"NOTIZ_X"_s, Folder(u"cd"_s), Folder(u"user"_s)));
    EXPECT_EQ(config.GetH2LocalDirectory(QString()), configured);
    // a source that is no database folder at all
    QFile blocker(Folder(u"file"_s));
    // A plain file stands where the folder is expected, so no database can be opened or created
    // beneath it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(IsSourceTableNewer(config, u"PREISE"_s, Folder(u"file"_s), Folder(u"user"_s)));
    EXPECT_EQ(config.GetH2LocalDirectory(QString()), configured);
}

// Starts from a target folder that does not exist. Reading the price back through a real
// connection shows that the copied files form a usable database and not just that they are
// present.
TEST_F(LocalDatabase, CopyLocalDatabase_CopiesTheFilesAndTheDatabaseOpens)
{
    CreateLocal(Folder(u"cd"_s), { Price(u"M1"_s, u"7"_s) });
    // ZQLocal.lobs.db is a folder, so the copy has to descend into it as well as take the plain
    // files. The file other.txt lies beside the database and must be left behind.
    QDir().mkpath(Folder(u"cd/ZQLocal.lobs.db"_s));
    QFile lob(Folder(u"cd/ZQLocal.lobs.db/1.t5.lob.db"_s));
    ASSERT_TRUE(lob.open(QIODevice::WriteOnly));
    lob.write("lob");
    lob.close();
    QFile other(Folder(u"cd/other.txt"_s));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    EXPECT_FALSE(LocalDatabaseExistsFor(config, Folder(u"user"_s)));
    CopyLocalDatabase(config, Folder(u"cd/"_s), Folder(u"user"_s));
    EXPECT_TRUE(LocalDatabaseExistsFor(config, Folder(u"user"_s)));
    EXPECT_TRUE(QFileInfo::exists(Folder(u"user/ZQLocal.lobs.db/1.t5.lob.db"_s)));
    EXPECT_FALSE(QFileInfo::exists(Folder(u"user/other.txt"_s)));
    EXPECT_EQ(Prices(Folder(u"user"_s)), QStringList { u"M1|7"_s });
}

// With an H2 configuration these stamps would let the source win and M1 would change from 2 to 1.
// Keeping 2 shows that the kind is tested before the stamps.
TEST_F(LocalDatabase, OtherDatabaseKind_LeavesTheFilesAlone)
{
    CreateLocal(Folder(u"cd"_s), { Price(u"M1"_s, u"1"_s), Stamp(u"20240301"_s) });
    CreateLocal(Folder(u"user"_s), { Price(u"M1"_s, u"2"_s), Stamp(u"20240101"_s) });
    const QString mysqlProject = m_tmp.path() + u"/mysql.qkk"_s;
    WriteProject(mysqlProject, u"MySQLNative"_s);
    TZubConfigExe mysql;
    ASSERT_TRUE(mysql.OpenConfigFile(mysqlProject, true));

    // A database does exist in "cd"; the answer is false only because of the configured kind.
    EXPECT_FALSE(LocalDatabaseExistsFor(mysql, Folder(u"cd"_s)));
    CopyLocalDatabase(mysql, Folder(u"cd"_s), Folder(u"copy"_s));
    // Not even the target folder may be created.
    EXPECT_FALSE(QFileInfo::exists(Folder(u"copy"_s)));
    UpdateLocalPrices(nullptr, mysql, Folder(u"cd"_s), Folder(u"user"_s));
    // Prices reads through the fixture's own H2 configuration, since the MySQL one has no local
    // database to open.
    EXPECT_EQ(Prices(Folder(u"user"_s)), QStringList { u"M1|2"_s });
}

} // namespace
