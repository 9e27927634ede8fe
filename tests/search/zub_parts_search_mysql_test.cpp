// The parts search's query tables on a MariaDB catalogue, through the MySQL
// driver: every strategy finds the same rows as on H2.

#include "parts_search_fixture.h"

#include "mysql_test_util.h"
#include "support/zub_mariadb_server.h"

using namespace Qt::StringLiterals;
using namespace searchtest;

namespace
{

using mysqltest::TMemorySecretStore;

// A fresh database of the shared server per test.
template <class Base> class TOnMariaDb : public Base
{
protected:
    static void SetUpTestSuite() { }

    void OpenCatalogue() override
    {
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        ASSERT_NE(server, nullptr);
        const zubtest::TMariaDbAccount account = server->CreateAccount(u"partsearch"_s);
        RegisterDatabaseDrivers();
        SetSecretStore(&m_secrets);
        this->cat = std::make_unique<TCatalogue>(this->m_tmp.path() + u"/katalog.qkk"_s,
            QList<std::pair<QString, QVariant>> {
                { mysqltest::SettingsKey + u"Host"_s, server->Host() },
                { mysqltest::SettingsKey + u"Port"_s, server->Port() },
                { mysqltest::SettingsKey + u"Database"_s, account.Database },
                { mysqltest::SettingsKey + u"SupportTransactions"_s, true } },
            u"MySQLNative"_s, [&account](TZubConfigExe &config) {
                WriteStoredLogin(
                    &config, u"MySQLNative"_s, true, account.User, account.Password, false);
            });
        ASSERT_TRUE(this->cat->Dbs->IsConnected());
        this->cat->CreateTables();
    }
    void TearDown() override
    {
        Base::TearDown();
        SetSecretStore(nullptr);
    }

private:
    TMemorySecretStore m_secrets;
};

class PartsSearchMariaDb : public TOnMariaDb<PartsSearchTest>,
                           public testing::WithParamInterface<QueryCase>
{
};

TEST_P(PartsSearchMariaDb, EveryStrategyFindsTheSameRows)
{
    TStuecklistenFelder fields;
    AddFields(fields, { QString::fromUtf16(GetParam().field) });
    ExpectEveryStrategy(
        fields, { QString::fromUtf16(GetParam().value) }, false, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Queries, PartsSearchMariaDb, testing::ValuesIn(FieldQueries()), QueryName);

class PartsCarriedMariaDb : public TOnMariaDb<PartsSearchTest>
{
};

// The MySQL driver does not take its joins as exact (a collation may
// compare without case): the material's version and the text's number are
// read beside the row's and compared. The fields of both tables
// are carried, T_STAMP of each among them: two columns of one name keep
// their own values.
TEST_F(PartsCarriedMariaDb, RowsSearchedAloneCarryTheirMaterials)
{
    ExpectRowsCarryTheirMaterials(true);
}

class PartsTextSearchMariaDb : public TOnMariaDb<PartsSearchTest>,
                               public testing::WithParamInterface<TextCase>
{
};

TEST_P(PartsTextSearchMariaDb, EveryStrategyFindsTheSameRows)
{
    TStuecklistenFelder fields;
    AddFields(fields, GetParam().fields);
    ExpectEveryStrategy(fields, GetParam().words, true, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, PartsTextSearchMariaDb, testing::ValuesIn(TextQueries()), TextName);

} // namespace
