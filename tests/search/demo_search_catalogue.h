#pragma once

// The demo catalogue for the search forms' tests: a copy in a folder of the
// test's own, opened in a real H2 database, with the configuration, the
// database object and the formatting object a search form reaches through
// its owner.

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"

#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <gtest/gtest.h>

namespace zubtest
{

class TDemoSearchCatalogue
{
public:
    // Copies and opens the catalogue; the search finds words inside longer
    // texts when wordsInside is set.
    testing::AssertionResult Open(bool wordsInside = true)
    {
        RegisterDatabaseDrivers();
        Folder = NewFolder();
        Project = CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), Folder);
        if (Project.isEmpty())
            return testing::AssertionFailure() << "the demo catalogue could not be copied";
        if (!Config.OpenConfigFile(Project, true))
            return testing::AssertionFailure() << "the demo project did not open";
        Config.SetDataBaseSprache(QStringLiteral("DE"));
        if (wordsInside) {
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

    void Close() { Dbs.SetConnected(false); }

    QString Folder;
    QString Project;
    TZubConfigExe Config;
    TZubDbsExe Dbs;
    TVisObject Vis;
};

} // namespace zubtest
