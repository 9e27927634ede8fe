#pragma once

// The demo catalogue (two schematics below the structure node "EDOCU") in
// H2 for the schematic tests: each test opens a copy of its own with German
// data texts.

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <gtest/gtest.h>

namespace schematicstest
{

class DemoCatalogueTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        const QString project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), zubtest::NewFolder());
        ASSERT_FALSE(project.isEmpty());
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.SetDataBaseSprache(QStringLiteral("DE"));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
    }

    void TearDown() override { dbs.SetConnected(false); }

    TZubConfigExe config;
    TZubDbsExe dbs;
};

} // namespace schematicstest
