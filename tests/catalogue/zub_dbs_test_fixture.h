#pragma once

// The fixture of the database object tests: a project file on disk whose
// database kind is the in-memory driver, a configuration with a small data
// dictionary, the driver registered under its kind, and a database object
// with the database front plugged in.

#include "catalogue/zub_dbs_driver_registry.h"
#include "config/zub_config_xml_fast.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_dbs_memory_driver.h"
#include "zub_dbs_test_objects.h"

#include <memory>

namespace zubdbstest
{

inline const QString MemoryKind = u"MemoryTest"_s;

class DbsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        db = std::make_shared<TMemoryDatabase>();
        TZubDbsDriverRegistry::RegisterDriver(
            MemoryKind, [database = db] { return std::make_unique<TMemoryDriver>(database); },
            [database = db] { return database->Available; });
        folder = zubtest::NewFolder();
        projectPath = folder + u"/katalog.qkk"_s;
        WriteProject(6.1);
        config = std::make_unique<TDbsTestConfig>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
        db->CreateFromDictionary(*dictionary->GetDescription()->FindTable(u"TEIL"_s));
        db->CreateFromDictionary(*dictionary->GetDescription()->FindTable(u"NOTIZ"_s));
        dbs.SetConfig(config.get());
    }
    void TearDown() override { TZubDbsDriverRegistry::Unregister(MemoryKind); }

    void WriteProject(double version, const QString &kind = MemoryKind)
    {
        TZubConfigXMLFast project;
        project.OpenFile(projectPath);
        project.BeginCache();
        project.WriteString(u"DATABASE\\TYP"_s, kind);
        project.WriteString(u"DATABASE\\Version"_s, QString::number(version));
        project.EndCache();
    }

    // The memory driver of the open database.
    TMemoryDriver &Memory() { return dynamic_cast<TMemoryDriver &>(dbs.GetDriver()); }

    void Open()
    {
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
    }

    // A row of TEIL written straight into the database.
    void AddPart(const QString &number, const QString &name, const QString &stamp = QString())
    {
        TZubRecord row;
        row.SetValue(u"T_NR"_s, number);
        row.SetValue(u"T_NAME"_s, name);
        if (!stamp.isEmpty())
            row.SetValue(u"T_STAMP"_s, stamp);
        db->Tables[u"TEIL"_s].Rows.push_back(TMemRow { row, {} });
    }
    QStringList PartNumbers() const
    {
        QStringList numbers;
        for (const TMemRow &row : db->Tables.value(u"TEIL"_s).Rows)
            numbers.append(row.Values.ValueOrEmpty(u"T_NR"_s));
        return numbers;
    }
    static QStringList Numbers(const TZubRecords &records, const QString &field = u"T_NR"_s)
    {
        QStringList numbers;
        for (int i = 0; i < records.Count(); ++i)
            numbers.append(records.GetRecord(i)->ValueOrEmpty(field));
        return numbers;
    }

    std::shared_ptr<TMemoryDatabase> db;
    QString folder;
    QString projectPath;
    std::unique_ptr<TDbsTestConfig> config;
    TTestDbs dbs;
};

} // namespace zubdbstest
