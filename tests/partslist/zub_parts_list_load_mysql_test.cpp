// Reading an assembly's parts list from a real MariaDB server holding the
// rows of our small module and the demo rows it needs.

#include "model/zub_data_dictionary.h"
#include "config/zub_config_xml_fast.h"
#include "database/h2lock/zub_login_info.h"
#include "mysql_test_util.h"
#include "support/zub_mariadb_server.h"
#include "zub_parts_list_h2_fixture.h"

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

// Runs the shared parts-list cases against MariaDB instead of H2. The base SetUp reads the demo
// rows from the local catalogue copy and passes them to OpenOnServer, which points the project at
// a new server database, creates the tables and inserts those rows. The base then adds the test
// modules through the same m_dbs.
class PartsListLoad : public PartsListH2
{
protected:
    bool OpenOnServer(const QString &project, std::map<QString, TZubRecords> &rows) override
    {
        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        // ASSERT cannot be used in a function that returns bool, so the failure is recorded here
        // and the return follows by hand.
        EXPECT_NE(server, nullptr);
        if (!server)
            return false;
        // Gives each test its own account name: partslist1, partslist2 and so on.
        static int counter = 0;
        const zubtest::TMariaDbAccount account
            = server->CreateAccount(u"partslist"_s + QString::number(++counter));
        // Must be in place before WriteStoredLogin runs below.
        SetSecretStore(&m_secrets);
        {
            // The block ends the use of the project file before m_config opens the same file.
            TZubConfigXMLFast file;
            file.OpenFile(project);
            file.BeginCache();
            file.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
            file.WriteString(mysqltest::SettingsKey + u"Host"_s, server->Host());
            file.WriteInteger(mysqltest::SettingsKey + u"Port"_s, server->Port());
            file.WriteString(mysqltest::SettingsKey + u"Database"_s, account.Database);
            file.EndCache();
        }
        EXPECT_TRUE(m_config.OpenConfigFile(project, true));
        WriteStoredLogin(&m_config, u"MySQLNative"_s, true, account.User, account.Password, false);
        m_dbs.SetConfig(&m_config);
        m_dbs.SetConnectedEx(true, false, true);
        EXPECT_EQ(m_dbs.GetDataBaseTyp(), u"MySQLNative"_s);
        const IRefZubDataBaseDescription dictionary = m_config.GetDataBaseDescriptionRef();
        // KATALOG starts empty and is filled by the base SetUp; the other three get the demo rows
        // below.
        for (const QString &table : { u"KATALOG"_s, u"MAT"_s, u"PREISE"_s, u"SPRACHE"_s }) {
            m_dbs.CreateTable(*dictionary->GetDescription()->FindTable(table), nullptr,
                TZubCreateTableMode::CreateOrClear);
        }
        for (auto &[table, records] : rows)
            m_dbs.InsertRecords(table, records);
        return true;
    }

    void TearDown() override
    {
        // The base closes the connection first. The store is then unset because m_secrets dies
        // with the fixture.
        PartsListH2::TearDown();
        SetSecretStore(nullptr);
    }

    mysqltest::TMemorySecretStore m_secrets;
};

#include "zub_parts_list_load_cases.inc"

} // namespace
