// The database object and its front over the real MySQL driver, registered
// as the program registers it, against a MariaDB server on loopback: the
// stored login, nested transactions, values cut to the width of a column in
// characters, and the head rows of many assemblies read as each alone.

#include "database/zub_dbs_drivers.h"

#include "catalogue/zub_dbs_exe.h"
#include "zub_module_heads_check.h"

#include "mysql_test_util.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_driver_registry.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"
#include "zub_dbs_test_objects.h"

#include "support/zub_mariadb_server.h"

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{

// The fixture hands the database object pointers to its config, and the process a pointer to its
// secret store. dbs is declared last, so it is destroyed first, while the objects it was given
// still exist. Keep that order when adding members.
class FrontMySQL : public testing::Test
{
protected:
    void SetUp() override
    {
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        ASSERT_NE(server, nullptr);
        const zubtest::TMariaDbAccount account = server->CreateAccount(u"front"_s);
        RegisterDatabaseDrivers();
        SetSecretStore(&m_secrets);
        const QString projectPath = m_tmp.path() + u"/katalog.qkk"_s;
        mysqltest::WriteProject(projectPath, server->Host(), server->Port(), account.Database);
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        WriteStoredLogin(&m_config, u"MySQLNative"_s, true, account.User, account.Password, false);
        dbs.SetConfig(&m_config);
        dbs.SetConnectedEx(true, false, true);
        ASSERT_TRUE(dbs.IsConnected());
        ASSERT_EQ(dbs.GetDataBaseTyp(), u"MySQLNative"_s);
        const IRefZubDataBaseDescription dictionary = m_config.GetDataBaseDescriptionRef();
        // TEIL alone is created from the project's own dictionary, so each test starts with an
        // empty table and with the column widths the program uses.
        dbs.CreateTable(*dictionary->GetDescription()->FindTable(u"TEIL"_s), nullptr,
            TZubCreateTableMode::CreateOrClear);
    }

    void TearDown() override
    {
        // A test that ends early on a failed ASSERT can leave levels open. Each Rollback takes one
        // level off, so the loop ends at 0 and the connection is closed outside a transaction.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
        // The store is a member of the fixture, so the registered pointer is taken back before the
        // member goes.
        SetSecretStore(nullptr);
    }

    void AddPart(const QString &number, const QString &name)
    {
        TZubRecord part;
        part.SetValue(u"T_NR"_s, number);
        part.SetValue(u"T_NAME"_s, name);
        dbs.InsertRecord(u"TEIL"_s, part);
    }

    QStringList PartNumbers()
    {
        QStringList numbers;
        const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"TEIL"_s, { u"T_NR"_s }, 0);
        TZubRecords records;
        dbs.AbfrageReadAll(query, records);
        // The rows are copied into records first, so the query can be closed before they are
        // looked at.
        dbs.AbfrageClose(query);
        for (int i = 0; i < records.Count(); ++i)
            numbers.append(records.GetRecord(i)->Value(u"T_NR"_s));
        return numbers;
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/front-mysql-XXXXXX"_s };
    mysqltest::TMemorySecretStore m_secrets;
    TDbsTestConfig m_config;
    TTestDbs dbs;
};

TEST_F(FrontMySQL, NestedTransactions_OnlyTheOutermostReachesTheServer)
{
    dbs.StartTransaction();
    dbs.StartTransaction();
    AddPart(u"1"_s, u"Welle"_s);
    // The inner Rollback only brings the level from 2 to 1; the outer one ends the transaction,
    // after which part 1 must be gone.
    dbs.Rollback();
    dbs.Rollback();
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_TRUE(PartNumbers().isEmpty());

    dbs.StartTransaction();
    dbs.StartTransaction();
    AddPart(u"2"_s, u"Nabe"_s);
    dbs.Commit();
    dbs.Commit();
    // Reading over a new connection shows that part 2 was committed on the server. The writing
    // session would see its own row even without a commit.
    dbs.SetConnected(false);
    dbs.SetConnectedEx(true, false, true);
    ASSERT_TRUE(dbs.IsConnected());
    EXPECT_EQ(PartNumbers(), QStringList { u"2"_s });
}

TEST_F(FrontMySQL, CutValues_ToTheColumnsWidthInCharacters)
{
    // The driver tells the width in characters (20, not 80 bytes): the value
    // is cut to fit, four-byte characters whole, rather than refused by the
    // server.
    const QString name = u"Kugellager 😀 mit 😀ichtung"_s;
    TZubRecord part;
    part.SetValue(u"T_NR"_s, u"1"_s);
    part.SetValue(u"T_NAME"_s, name);
    QStringList errors;
    dbs.InsertRecord(u"TEIL"_s, part, QString(), &errors);
    EXPECT_EQ(errors,
        QStringList { WideFormat(
            TranslateW(
                u"!!Das Feld %s.%s kann nur Werte mit maximal %d Zeichen aufnehmen, der einzufügende Wert (\"%s\") wird abgeschnitten"_s),
            { u"TEIL"_s, u"T_NAME"_s, 20, name }) });
    TZubRecord stored;
    ASSERT_TRUE(dbs.ReadRecord(stored, u"TEIL"_s, { u"1"_s }, { u"T_NR"_s }));
    // Each 😀 takes two UTF-16 units, so "Kugellager 😀 mit 😀" is exactly 20 units although it has
    // 18 code points. The cut therefore falls right behind the second 😀, and "ichtung" is dropped.
    EXPECT_EQ(stored.Value(u"T_NAME"_s), u"Kugellager 😀 mit 😀"_s);
}

} // namespace

// The catalogue's own object over the MySQL driver, whose comparisons ignore
// case and trailing blanks: the head rows read together are those each read
// alone finds.
TEST(CatalogueMySQL, HeadRows_ReadTogetherAsEachAlone)
{
    zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
    ASSERT_NE(server, nullptr);
    const zubtest::TMariaDbAccount account = server->CreateAccount(u"heads"_s);
    RegisterDatabaseDrivers();
    // The store, the folder and the config are declared before dbs, so they outlive it at the end
    // of the test.
    mysqltest::TMemorySecretStore secrets;
    SetSecretStore(&secrets);
    QTemporaryDir tmp { zubtest::ScratchDir() + u"/heads-mysql-XXXXXX"_s };
    const QString projectPath = tmp.path() + u"/katalog.qkk"_s;
    mysqltest::WriteProject(projectPath, server->Host(), server->Port(), account.Database);
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
    WriteStoredLogin(&config, u"MySQLNative"_s, true, account.User, account.Password, false);
    TZubDbsExe dbs;
    dbs.SetConfig(&config);
    dbs.SetConnectedEx(true, false, true);
    ASSERT_TRUE(dbs.IsConnected());
    const IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
    dbs.CreateTable(*dictionary->GetDescription()->FindTable(u"KATALOG"_s), nullptr,
        TZubCreateTableMode::CreateOrClear);
    // WriteHeadRows fills the empty KATALOG first, as the argument is evaluated before the call;
    // its result tells the check which heads to read.
    zubheadstest::ExpectHeadsAsEachAlone(dbs, zubheadstest::WriteHeadRows(dbs));
    // Disconnecting comes before the store is taken away, so the connection never outlives the
    // login source it was opened with.
    dbs.SetConnected(false);
    SetSecretStore(nullptr);
}
