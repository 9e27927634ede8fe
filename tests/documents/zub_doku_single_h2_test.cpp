// The single-document window of the "D2" link on a real H2 catalogue.

#include "documents/widgets/zub_doku_extra_views.h"
#include "documents/widgets/zub_doku_viewer_factory.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"

#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Builds a throwaway H2 project for the test: a config file, a document pool folder and a DOKU
// table with three rows, two of which have a file in the pool. The test opens documents through
// the connected m_dbs, so the outcome depends on both the row and the file on disk.
class DokuSingleH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }
    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        m_pool = m_tmp.path() + u"/pool"_s;
        QDir().mkpath(m_pool);
        // The inner block ends the writer's life before m_config opens the same path, after
        // EndCache has been called on it.
        QString projectPath;
        {
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), u"6.1"_s);
            project.WriteString(u"DATABASE\\Doku\\PDFPath"_s, m_pool);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        m_dbs.SetConfig(&m_config);
        m_dbs.SetConnected(true);
        ASSERT_TRUE(m_dbs.IsConnected());
        const QStringList tables { u"DOKU"_s };
        QStringList errors;
        ASSERT_TRUE(m_dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
        // N1 has an ordinary title, N2 the placeholder "...", and N3 names a file that is never
        // written to the pool.
        for (const auto &[number, title, file] : { std::tuple { u"N1"_s, u"Schaltplan"_s, u"plan.zip"_s },
                 std::tuple { u"N2"_s, u"..."_s, u"kurz.zip"_s },
                 std::tuple { u"N3"_s, u"Fehlt"_s, u"fehlt.zip"_s } }) {
            TZubRecord row;
            row.SetValue(u"D_SPRACH"_s, u"DE"_s);
            row.SetValue(u"D_NR"_s, number);
            row.SetValue(u"D_VER"_s, u"1"_s);
            row.SetValue(u"D_TITEL"_s, title);
            row.SetValue(u"D_FILE"_s, file);
            m_dbs.InsertRecord(u"DOKU"_s, row);
        }
        // Three bytes of text are enough here, since the test checks the file's name and not its
        // content.
        zubtest::WriteBytes(m_pool + u"/plan.zip"_s, "zip");
        zubtest::WriteBytes(m_pool + u"/kurz.zip"_s, "zip");
    }
    void TearDown() override { m_dbs.SetConnected(false); }

    // Members are destroyed in reverse order: m_dbs goes before the m_config it was given, and the
    // directory holding the database goes last.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/single-h2-XXXXXX"_s };
    QString m_pool;
    TZubConfigExe m_config;
    TZubDbsExe m_dbs;
};

} // namespace

TEST_F(DokuSingleH2, TheDocumentOpensInAWindowOfItsOwnWithItsTitle)
{
    TZubForm main;
    main.SetDbs(&m_dbs);
    // Searches main's children afresh on each call, so a window counts only if it is parented
    // under main.
    const auto windows = [&] { return main.findChildren<TFormShowDokuSingle *>(); };

    ASSERT_TRUE(ShowDokuSingle(&main, u"DE"_s, u"N1"_s, u"1"_s, QString()));
    ASSERT_EQ(windows().size(), 1);
    TFormShowDokuSingle *window = windows().front();
    EXPECT_EQ(window->windowTitle(), u"Schaltplan"_s);
    // The cast yields null for any other view class, so this also pins which view a .zip file
    // gets.
    auto *view = qobject_cast<TFormStartUnknown *>(window->View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QFileInfo(view->GetFileName()).fileName(), u"plan.zip"_s);

    // a title of "..." gives the file's name
    ASSERT_TRUE(ShowDokuSingle(&main, u"DE"_s, u"N2"_s, u"1"_s, QString()));
    ASSERT_EQ(windows().size(), 2);
    EXPECT_EQ(windows().back()->windowTitle(), u"kurz.zip"_s);

    // a missing file, another language, an unknown number: no window
    EXPECT_FALSE(ShowDokuSingle(&main, u"DE"_s, u"N3"_s, u"1"_s, QString()));
    // N1 and its file exist, but the row is stored under DE, so the language must match too.
    EXPECT_FALSE(ShowDokuSingle(&main, u"EN"_s, u"N1"_s, u"1"_s, QString()));
    EXPECT_FALSE(ShowDokuSingle(&main, u"DE"_s, u"N9"_s, u"1"_s, QString()));
    EXPECT_EQ(windows().size(), 2);
    // Deleting a child also detaches it from main, so main's destructor does not delete it again.
    qDeleteAll(windows());
}
