// The database plug-in's scenario over the catalogue database in memory, so
// that the sanitizer build (which leaves the Java VM out) sees every buffer
// the host function record hands out given back through its release entries.

#include "plugins/zub_api_host.h"

#include "plugin_test_support.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_driver_registry.h"
#include "model/zub_record.h"
#include "config/zub_config_xml_fast.h"
#include "support/zub_test_files.h"
#include "zub_dbs_memory_driver.h"
#include "zub_dbs_test_objects.h"

using namespace Qt::StringLiterals;
using namespace plugtest;
using namespace zubdbstest;

namespace
{

// Runs the plug-in's DbsScenario export on a database held in memory and compares the text report
// it writes. SetUp registers a driver under this kind name, writes a project file that names the
// kind, opens that file as the configuration and creates the TEIL table from its dictionary. After
// that it opens the connection, loads the plug-in and starts the library. Registry and project
// file meet through this one name.
const QString MemoryKind = u"MemoryTest"_s;

class ApiHostMemory : public ManagerFixture
{
protected:
    void SetUp() override
    {
        m_db = std::make_shared<TMemoryDatabase>();
        // Both functions hold their own shared pointer, so each driver made here works on the same
        // database, and the data lives as long as the registration does.
        TZubDbsDriverRegistry::RegisterDriver(
            MemoryKind, [database = m_db] { return std::make_unique<TMemoryDriver>(database); },
            [database = m_db] { return database->Available; });
        const QString projectPath = zubtest::NewFolder() + u"/katalog.qkk"_s;
        {
            TZubConfigXMLFast project;
            project.OpenFile(projectPath);
            project.BeginCache();
            project.WriteString(u"DATABASE\\TYP"_s, MemoryKind);
            project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        const IRefZubDataBaseDescription dictionary = m_config.GetDataBaseDescriptionRef();
        m_db->CreateFromDictionary(*dictionary->GetDescription()->FindTable(u"TEIL"_s));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());

        Start(MakePluginFolder(QStringList { u"ZubPlugDbs.so"_s }));
        ASSERT_EQ(manager->PluginCount(), 1);
        // The provider hands out a pointer to a member of the fixture, so TearDown has to take it
        // back before the fixture goes.
        SetApiDatabaseProvider([this](QObject *) { return &dbs; });
        StartPluginApi(QString(), 0, 0, 1);
    }
    void TearDown() override
    {
        // Taken down from the plug-in's side inwards: the library stops first, then no database
        // can be asked for, and only then does the connection close.
        ShutdownPluginApi();
        SetApiDatabaseProvider({});
        dbs.SetConnected(false);
        TZubDbsDriverRegistry::Unregister(MemoryKind);
        ManagerFixture::TearDown();
    }

    std::shared_ptr<TMemoryDatabase> m_db;
    TDbsTestConfig m_config;
    TTestDbs dbs;
};

TEST_F(ApiHostMemory, PluginScenario_EveryReleaseEntryGivesTheMemoryBack)
{
    auto scenario = Export<ZubBool (*)(char16_t *, int32_t)>(*manager, 0, "DbsScenario");
    ASSERT_NE(scenario, nullptr);
    char16_t report[1024];
    ASSERT_EQ(scenario(report, 1024), ZUB_TRUE);
    // The "small" and "large" parts show the buffer rule: "teil" has 4 characters and both calls
    // report 4, but the small buffer comes back empty instead of holding a cut text. In exists1=-1
    // the -1 is the plug-in interface's true.
    EXPECT_EQ(ReadTextBuffer(report, 1024),
        u"insertMessages=0;count=2;rows=1:Welle,2:Nabe,;close=1;"
        u"exists9=0;exists1=-1;read9=nil;read1=Welle;list9=0;all=2;limited=1;"
        u"failedInsertMessages=1;after=1;small=4;smallText=;large=4;largeText=teil;"_s);
}

} // namespace
