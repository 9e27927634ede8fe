#pragma once

// A catalogue project of the test's own in a real H2 database: the project
// file of the database version in the folder, the configuration opened on
// it and the database object connected. The target names tests/database
// among its include folders; the test suite starts the Java VM
// (javatest::EnsureTestJavaVM).

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"

#include "java_test_util.h"
#include "support/zub_h2_project.h"

#include <gtest/gtest.h>

namespace ordertest
{

inline testing::AssertionResult OpenH2Project(const QString &folder, TZubConfig &config,
    TZubDbsBase &dbs, const QString &version = QStringLiteral("6.1"))
{
    RegisterDatabaseDrivers();
    QString projectPath;
    {
        TZubConfigXMLFast project;
        projectPath = zubtest::BeginH2Project(project, folder, version);
        project.EndCache();
    }
    if (!config.OpenConfigFile(projectPath, true))
        return testing::AssertionFailure() << "the project did not open";
    dbs.SetConfig(&config);
    dbs.SetConnected(true);
    if (!dbs.IsConnected())
        return testing::AssertionFailure() << "the database did not connect";
    return testing::AssertionSuccess();
}

// Rolls back what a failed test left open, then closes the database.
inline void CloseH2Project(TZubDbsBase &dbs)
{
    while (dbs.GetTransactionLevel() > 0)
        dbs.Rollback();
    dbs.SetConnected(false);
}

} // namespace ordertest
