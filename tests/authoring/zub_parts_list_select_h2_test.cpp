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
    // One copy of the demo catalogue for all cases: they only read, once our
    // own rows are in.
    static void SetUpTestSuite()
    {
        javatest::EnsureTestJavaVM();
        s_demo = new zubtest::TDemoH2Catalogue;
        s_opened = s_demo->Open({ .EditProject = [](TZubConfigXMLFast &file) {
            file.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s });
        } });
    }

    static void TearDownTestSuite()
    {
        if (s_demo)
            s_demo->Close();
        delete s_demo;
        s_demo = nullptr;
        s_ownRows = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_opened);
        db = &s_demo->Dbs;
        config = &s_demo->Config;

        TZubRecords top;
        s_demo->Dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        ASSERT_GT(top.Count(), 0);
        // The first row stored under K_VARI 0 supplies the assembly and its version.
        assembly = top.GetRecord(0)->Value(u"K_SACH"_s);
        version = top.GetRecord(0)->Value(u"K_SVER"_s);
        if (!s_ownRows) {
            // Set before the call, so a failed attempt is not repeated by the next case.
            s_ownRows = true;
            AddOwnRows();
        }
    }

    static inline zubtest::TDemoH2Catalogue *s_demo = nullptr;
    static inline testing::AssertionResult s_opened = testing::AssertionFailure();
    static inline bool s_ownRows = false;
};

#include "zub_select_builder_cases.inc"

} // namespace
