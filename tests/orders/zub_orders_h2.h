#pragma once

// A catalogue project of the test's own in a real H2 database: the project
// file of the database version in the folder, the configuration opened on
// it and the database object connected. The target names tests/database
// among its include folders; the test suite starts the Java VM
// (javatest::EnsureTestJavaVM).

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "orders/zub_order_database.h"
#include "database/zub_dbs_drivers.h"

#include "java_test_util.h"
#include "support/zub_h2_project.h"

#include <QTemporaryDir>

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

// An empty order database of version 2.3 in real H2, in a project of the
// test's own.
class TOrderDatabaseH2Test : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(OpenH2Project(m_tmp.path(), config, dbs));
        QStringList errors;
        CreateOrderDatabaseTables(dbs, OrderDatabaseVersion23, &errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
    void TearDown() override { CloseH2Project(dbs); }

    void Insert(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord row;
        for (const auto &[name, value] : values)
            row.SetValue(name, value);
        dbs.InsertRecord(table, row);
    }

    TZubOrderConfig config;
    TZubDbsExe dbs;

private:
    QTemporaryDir m_tmp;
};

} // namespace ordertest
