// The structure update of changed tables against a real H2 database in a
// folder of the test's own, through the program's own database object.

#include "database/zub_dbs_drivers.h"

#include "structure_update_test_util.h"

#include "config/zub_config_xml_fast.h"
#include "java_test_util.h"

#include "support/zub_test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tabletest;

namespace
{

// Runs two shared structure update checks on an H2 database set up afresh for each test. SetUp
// writes a project file into a temporary folder, opens it as the configuration, connects the
// database object and brings BULK and POOL to the dictionary's structure. The tests then pass that
// connected object to the checks in structuretest, and TearDown rolls back what is still open
// before it disconnects.
class StructureUpdateH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        const QString projectPath = m_tmp.path() + u"/katalog.qkk"_s;
        {
            // The inner block ends the writer's life before m_config opens the same project file.
            TZubConfigXMLFast project;
            project.OpenFile(projectPath);
            project.BeginCache();
            project.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
            project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
            project.WriteString(
                u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, m_tmp.path() + u"/data"_s);
            project.WriteString(
                u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, m_tmp.path() + u"/local"_s);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"BULK"_s, u"POOL"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
    }

    void TearDown() override
    {
        // A check that stops early may leave nested transactions open, so the rollback repeats
        // until the level is 0.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    // Declared first and so destroyed last: dbs goes before the m_config it points to, and both go
    // before the folder is removed.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/structure-h2-XXXXXX"_s };
    structuretest::TStructureConfig m_config;
    TToolsDbs dbs;
};

TEST_F(StructureUpdateH2, ThreeTables_SecondStopped_FirstRebuiltRestPending)
{
    // the program's own database object
    structuretest::CheckThreeTablesSecondStopped(dbs, m_config, {});
}

TEST_F(StructureUpdateH2, InterruptedReplacement_WorkingCopyPutInPlace)
{
    structuretest::CheckInterruptedReplacementRecovered(
        dbs, [] { return std::make_unique<TToolsDbs>(); });
}

} // namespace
