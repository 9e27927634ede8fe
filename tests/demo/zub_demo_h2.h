#pragma once

// The demo catalogue opened in a real H2 database: a copy in a folder of the
// test's own, the configuration, the database object and the formatting object
// a form reaches through its owner. TDemoH2Test is the fixture of a test that
// works on such a copy; it starts the Java VM once for the test program.
// Targets that include it name tests/database among their include folders
// (java_test_util.h) and call zub_test_uses_demo_catalogue.

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"

#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zubtest
{

// How a test wants its copy opened.
struct TDemoOpenOptions {
    // The data language once the project is open; empty keeps the project's.
    QString Language = {};
    // The searches find words inside longer texts.
    bool WordsInside = false;
    // Writes into the copy's project file before it is opened.
    std::function<void(TZubConfigXMLFast &)> EditProject = {};
};

class TDemoH2Catalogue
{
public:
    // Copies the catalogue into a new folder and opens it.
    testing::AssertionResult Open(const TDemoOpenOptions &options = {})
    {
        RegisterDatabaseDrivers();
        Folder = NewFolder();
        Project = CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), Folder);
        if (Project.isEmpty())
            return testing::AssertionFailure() << "the demo catalogue could not be copied";
        if (options.EditProject) {
            TZubConfigXMLFast file;
            file.OpenFile(Project);
            file.BeginCache();
            options.EditProject(file);
            file.EndCache();
        }
        if (!Config.OpenConfigFile(Project, true))
            return testing::AssertionFailure() << "the demo project did not open";
        if (!options.Language.isEmpty())
            Config.SetDataBaseSprache(options.Language);
        if (options.WordsInside) {
            Config.WriteBool(
                QStringLiteral("DATABASE\\Suche\\WildcardSettings\\WildCardStart"), true);
            Config.WriteBool(
                QStringLiteral("DATABASE\\Suche\\WildcardSettings\\WildCardEnd"), true);
        }
        Dbs.SetConfig(&Config);
        Dbs.SetConnected(true);
        if (!Dbs.IsConnected())
            return testing::AssertionFailure() << "the demo database did not connect";
        Vis.SetConfig(&Config);
        Vis.SetDatabase(&Dbs);
        return testing::AssertionSuccess();
    }

    // Gives a form the configuration, the database object and the formatting
    // object, as its owner does.
    template <class TForm> void Attach(TForm &form)
    {
        form.SetConfig(&Config);
        form.SetDbs(&Dbs);
        form.SetVisObject(&Vis);
    }

    // Rolls back what a failed test left open, then closes the database.
    void Close()
    {
        while (Dbs.GetTransactionLevel() > 0)
            Dbs.Rollback();
        Dbs.SetConnected(false);
    }

    QString Folder;
    QString Project;
    TZubConfigExe Config;
    TZubDbsExe Dbs;
    TVisObject Vis;
};

// A test on a copy of its own, opened in SetUp and closed in TearDown, on top
// of the fixture Base. A fixture that needs other options opens it in its own
// SetUp with ASSERT_TRUE(demo.Open(options)).
template <class Base = testing::Test> class TDemoH2TestOn : public Base
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(demo.Open());
    }
    void TearDown() override
    {
        demo.Close();
        Base::TearDown();
    }

    // Makes the writes of a case's own rows in one write transaction: each
    // write of its own takes the catalogue's write lock and reopens the
    // database for writing. What a failed write left open TearDown rolls back.
    void InOneTransaction(const std::function<void()> &writes)
    {
        dbs.StartTransaction();
        writes();
        if (!testing::Test::HasFatalFailure())
            dbs.Commit();
    }

    TDemoH2Catalogue demo;
    QString &folder = demo.Folder;
    QString &project = demo.Project;
    TZubConfigExe &config = demo.Config;
    TZubDbsExe &dbs = demo.Dbs;
    TVisObject &vis = demo.Vis;
};

// The same on a plain test.
class TDemoH2Test : public TDemoH2TestOn<>
{
};

} // namespace zubtest
