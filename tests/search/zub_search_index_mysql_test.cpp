// The assembly index on a MariaDB catalogue: the same pairs as on H2, and a
// rebuild that deletes only the stale pairs, through the MySQL driver.

#include "search/zub_search_index.h"

#include "search_index_fixture.h"

#include "model/zub_data_dictionary.h"
#include "mysql_test_util.h"
#include "support/zub_mariadb_server.h"

using namespace searchtest;

namespace
{

using mysqltest::TMemorySecretStore;

// SetUp opens a catalogue on a new account of the shared MariaDB server and creates its tables. A
// test then links assemblies, runs the index creator and compares the pairs found in the database.
// The secret store is a member handed over by pointer, so it is set before the catalogue connects
// and taken back only after the catalogue is gone.
class SearchIndexMySQL : public testing::Test
{
protected:
    void SetUp() override
    {
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        ASSERT_NE(server, nullptr);
        const zubtest::TMariaDbAccount account = server->CreateAccount(u"treeidx"_s);
        RegisterDatabaseDrivers();
        SetSecretStore(&m_secrets);
        cat = std::make_unique<TCatalogue>(m_tmp.path() + u"/katalog.qkk"_s,
            QList<std::pair<QString, QVariant>> {
                { mysqltest::SettingsKey + u"Host"_s, server->Host() },
                { mysqltest::SettingsKey + u"Port"_s, server->Port() },
                { mysqltest::SettingsKey + u"Database"_s, account.Database },
                { mysqltest::SettingsKey + u"SupportTransactions"_s, true } },
            u"MySQLNative"_s, [&account](TZubConfigExe &config) {
                WriteStoredLogin(
                    &config, u"MySQLNative"_s, true, account.User, account.Password, false);
            });
        ASSERT_TRUE(cat->Dbs->IsConnected());
        cat->CreateTables();
    }
    void TearDown() override
    {
        // The catalogue goes first, while the store that served its login is still set. TearDown
        // also runs when an assertion in SetUp failed, and then the reset of an empty pointer does
        // nothing.
        cat.reset();
        SetSecretStore(nullptr);
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/search-mysql-XXXXXX"_s };
    TMemorySecretStore m_secrets;
    std::unique_ptr<TCatalogue> cat;
};

TEST_F(SearchIndexMySQL, CreateAndRebuild_PairsOfEveryPathFromTheRoot)
{
    cat->Link(u"0"_s, u"A/1"_s);
    cat->Link(u"0"_s, u"B/1"_s);
    cat->Link(u"A/1"_s, u"C/1"_s);
    cat->Link(u"B/1"_s, u"C/1"_s);
    cat->Link(u"C/1"_s, u"A/1"_s);
    cat->Link(u"X/1"_s, u"Y/1"_s);
    TLogLines log;
    TZubSearchIndexCreator creator;
    creator.SetPageSize(20);
    ASSERT_TRUE(creator.CreateIndex(*cat->Dbs, false, {}, log.Callback(), simCheck))
        << log.Lines.join(u'\n').toStdString();
    const TPairs all { { u"0/"_s, u"0/"_s }, { u"0/"_s, u"A/1"_s }, { u"0/"_s, u"B/1"_s },
        { u"0/"_s, u"C/1"_s }, { u"A/1"_s, u"A/1"_s }, { u"A/1"_s, u"C/1"_s },
        { u"B/1"_s, u"B/1"_s }, { u"B/1"_s, u"C/1"_s }, { u"B/1"_s, u"A/1"_s },
        { u"C/1"_s, u"C/1"_s }, { u"C/1"_s, u"A/1"_s } };
    EXPECT_EQ(cat->Pairs(), all);
    // A, B, C and the root make four ids; X and Y get the other two although no path from the root
    // reaches them and no pair names them.
    EXPECT_EQ(cat->Ids().size(), 6u);
    EXPECT_TRUE(cat->Dbs->IsSearchIndexValid());

    cat->Unlink(u"B/1"_s, u"C/1"_s);
    // Without this the index would still count as valid, and a build with simCheck would return
    // true without touching the pairs.
    cat->Dbs->InvalidateSearchIndex();
    TZubSearchIndexCreator again;
    ASSERT_TRUE(again.CreateIndex(*cat->Dbs, false, {}, log.Callback(), simCheck))
        << log.Lines.join(u'\n').toStdString();
    // C reaches A only along 0-B-C-A; along 0-A-C the cycle ends the walk.
    TPairs expected = all;
    // Three of the eleven pairs go and eight stay; A with C survives because the path 0-A-C does
    // not use the removed link.
    expected.erase({ u"B/1"_s, u"C/1"_s });
    expected.erase({ u"B/1"_s, u"A/1"_s });
    expected.erase({ u"C/1"_s, u"A/1"_s });
    EXPECT_EQ(cat->Pairs(), expected);
}

} // namespace
