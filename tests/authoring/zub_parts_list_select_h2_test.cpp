// The select builders on the demo catalogue in a real H2 database.

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"
#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_h2.h"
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
        ASSERT_TRUE(m_demo.Open({ .EditProject = [](TZubConfigXMLFast &file) {
            file.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s });
        } }));
        db = &m_demo.Dbs;
        config = &m_demo.Config;

        TZubRecords top;
        m_demo.Dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        ASSERT_GT(top.Count(), 0);
        assembly = top.GetRecord(0)->Value(u"K_SACH"_s);
        version = top.GetRecord(0)->Value(u"K_SVER"_s);
        AddOwnRows();
    }

    void TearDown() override { m_demo.Close(); }

    zubtest::TDemoH2Catalogue m_demo;
};

#include "zub_select_builder_cases.inc"

} // namespace
