// The select builders against a real MariaDB server, holding the demo
// catalogue's rows of one assembly (copied from the demo's H2 database) and
// the rows of our own.

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config_xml_fast.h"
#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"
#include "java_test_util.h"
#include "mysql_test_util.h"
#include "support/zub_mariadb_server.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"
#include "zub_select_builder_fixture.h"

#include <map>

using namespace Qt::StringLiterals;

namespace
{

// The demo rows the checks need: the assembly's parts-list rows, their
// materials, prices and material texts.
std::map<QString, TZubRecords> ReadDemoRows(QString &assembly, QString &version)
{
    std::map<QString, TZubRecords> rows;
    // Works on a fresh copy in a new folder, so the demo catalogue itself is not touched.
    const QString project = zubtest::CopyDemoCatalogue(
        QString::fromUtf8(ZUB_DEMO_CATALOGUE), zubtest::NewFolder());
    EXPECT_FALSE(project.isEmpty());
    TZubConfigExe config;
    EXPECT_TRUE(config.OpenConfigFile(project, true));
    TZubDbsExe dbs;
    dbs.SetConfig(&config);
    dbs.SetConnected(true);
    TZubRecords top;
    dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
    // Leaves assembly empty, which SetUp checks before each case.
    if (top.Count() == 0)
        return rows;
    assembly = top.GetRecord(0)->Value(u"K_SACH"_s);
    version = top.GetRecord(0)->Value(u"K_SVER"_s);
    // The reference stays valid while other tables are added to the map below, because inserting
    // into a std::map does not move existing elements.
    TZubRecords &katalog = rows[u"KATALOG"_s];
    dbs.ReadRecords(katalog, u"KATALOG"_s, { assembly, version }, { u"K_VARI"_s, u"K_VER"_s });
    QStringList materials;
    for (int i = 0; i < katalog.Count(); ++i) {
        const QString material = katalog.GetRecord(i)->Value(u"K_MATNR"_s);
        // Several parts-list rows can name the same material. Reading it again would put its rows
        // into the result twice, and they are later inserted as they stand.
        if (materials.contains(material))
            continue;
        materials.append(material);
        const QString mver = katalog.GetRecord(i)->Value(u"K_MVER"_s);
        TZubRecords found;
        dbs.ReadRecords(found, u"MAT"_s, { material, mver }, { u"M_MATNR"_s, u"M_VER"_s });
        for (int j = 0; j < found.Count(); ++j)
            rows[u"MAT"_s].Add(*found.GetRecord(j));
        // The same list is used for the next table. Rows left in it would end up under the wrong
        // table name.
        found.Clear();
        dbs.ReadRecords(found, u"PREISE"_s, { material, mver }, { u"P_MATNR"_s, u"P_MVER"_s });
        for (int j = 0; j < found.Count(); ++j)
            rows[u"PREISE"_s].Add(*found.GetRecord(j));
        found.Clear();
        // Material texts are found by two values together: the field they belong to, MAT.M_TEXTNR,
        // and the material number as text number.
        dbs.ReadRecords(found, u"SPRACHE"_s, { u"MAT.M_TEXTNR"_s, material },
            { u"S_FELD"_s, u"S_TEXTNR"_s });
        for (int j = 0; j < found.Count(); ++j)
            rows[u"SPRACHE"_s].Add(*found.GetRecord(j));
    }
    dbs.SetConnected(false);
    return rows;
}

class SelectFixture : public selecttest::SelectBuilderBase
{
protected:
    static void SetUpTestSuite()
    {
        javatest::EnsureTestJavaVM();
        RegisterDatabaseDrivers();
        // Read through a separate copy of the project that still points to the demo database,
        // before another copy is switched to the server.
        s_rows = ReadDemoRows(s_assembly, s_version);

        zubtest::TMariaDbServer *server = zubtest::SharedMariaDbServer();
        // A failing ASSERT leaves only this function. s_dbs is then still null, and SetUp stops
        // each case on that.
        ASSERT_NE(server, nullptr);
        const zubtest::TMariaDbAccount account = server->CreateAccount(u"selects"_s);
        // Has to be in place before the login is stored below, so that the test's in-memory store
        // is the one in use.
        SetSecretStore(&s_secrets);
        const QString project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), zubtest::NewFolder());
        {
            // The inner block destroys the writer before the same project file is opened again as
            // configuration.
            TZubConfigXMLFast file;
            file.OpenFile(project);
            file.BeginCache();
            file.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
            file.WriteString(mysqltest::SettingsKey + u"Host"_s, server->Host());
            file.WriteInteger(mysqltest::SettingsKey + u"Port"_s, server->Port());
            file.WriteString(mysqltest::SettingsKey + u"Database"_s, account.Database);
            file.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s });
            file.EndCache();
        }
        s_config = new TZubConfigExe;
        ASSERT_TRUE(s_config->OpenConfigFile(project, true));
        // The connection below is opened without passing user or password, so the login has to be
        // stored first.
        WriteStoredLogin(s_config, u"MySQLNative"_s, true, account.User, account.Password, false);
        s_dbs = new TZubDbsExe;
        s_dbs->SetConfig(s_config);
        s_dbs->SetConnectedEx(true, false, true);
        ASSERT_TRUE(s_dbs->IsConnected());
        // Confirms that the changed setting took effect. Otherwise the cases could run against the
        // demo's own database and still pass.
        ASSERT_EQ(s_dbs->GetDataBaseTyp(), u"MySQLNative"_s);
        const IRefZubDataBaseDescription dictionary = s_config->GetDataBaseDescriptionRef();
        // DOKULINK and ICONS get no demo rows but are created as well, so that the tables exist.
        for (const QString &table : { u"KATALOG"_s, u"MAT"_s, u"PREISE"_s, u"SPRACHE"_s,
                 u"DOKULINK"_s, u"ICONS"_s }) {
            // Tables that already exist are emptied, so rows from an earlier use of the account
            // cannot mix with those inserted next.
            s_dbs->CreateTable(*dictionary->GetDescription()->FindTable(table), nullptr,
                TZubCreateTableMode::CreateOrClear);
        }
        for (auto &[table, records] : s_rows)
            s_dbs->InsertRecords(table, records);
    }

    static void TearDownTestSuite()
    {
        // Disconnects first, then deletes the database object before the configuration it was
        // given.
        if (s_dbs)
            s_dbs->SetConnected(false);
        delete s_dbs;
        delete s_config;
        s_dbs = nullptr;
        s_config = nullptr;
        s_ownRows = false;
        // Takes the pointer to s_secrets back out, so nothing reaches the store after this suite.
        SetSecretStore(nullptr);
    }

    void SetUp() override
    {
        ASSERT_NE(s_dbs, nullptr);
        ASSERT_TRUE(s_dbs->IsConnected());
        ASSERT_FALSE(s_assembly.isEmpty());
        db = s_dbs;
        config = s_config;
        assembly = s_assembly;
        version = s_version;
        if (!s_ownRows) {
            s_ownRows = true;
            AddOwnRows();
        }
    }

    // Static because GoogleTest builds a new fixture object for each case, while the server tables
    // and the connection are set up once.
    static inline std::map<QString, TZubRecords> s_rows;
    static inline QString s_assembly;
    static inline QString s_version;
    static inline bool s_ownRows = false;
    static inline mysqltest::TMemorySecretStore s_secrets;
    static inline TZubConfigExe *s_config = nullptr;
    static inline TZubDbsExe *s_dbs = nullptr;
};

#include "zub_select_builder_cases.inc"

} // namespace
