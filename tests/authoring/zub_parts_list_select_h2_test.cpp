// The select builders on the demo catalogue in a real H2 database.

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"
#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"
#include "zub_select_builder_fixture.h"

using namespace Qt::StringLiterals;

namespace
{

class SelectFixture : public selecttest::SelectBuilderBase
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        const QString project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), zubtest::NewFolder());
        ASSERT_FALSE(project.isEmpty()) << "the demo catalogue could not be copied";
        {
            TZubConfigXMLFast file;
            file.OpenFile(project);
            file.BeginCache();
            file.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s });
            file.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(project, true));
        m_dbs.SetConfig(&m_config);
        m_dbs.SetConnected(true);
        ASSERT_TRUE(m_dbs.IsConnected());
        db = &m_dbs;
        config = &m_config;

        TZubRecords top;
        m_dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        ASSERT_GT(top.Count(), 0);
        assembly = top.GetRecord(0)->Value(u"K_SACH"_s);
        version = top.GetRecord(0)->Value(u"K_SVER"_s);
        AddOwnRows();
    }

    void TearDown() override { m_dbs.SetConnected(false); }

    TZubConfigExe m_config;
    TZubDbsExe m_dbs;
};

#include "zub_select_builder_cases.inc"

} // namespace
