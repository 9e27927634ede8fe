#pragma once

// The fixture of the program database object's tests over the in-memory
// driver: a project whose database kind is the memory driver, the program's
// own data dictionary with every table created in memory, and a TZubDbsExe
// opened on it.

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_driver_registry.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include "support/zub_test_files.h"
#include "zub_dbs_memory_driver.h"

#include <gtest/gtest.h>

namespace zubdbstest
{

inline const QString ExeMemoryKind = u"MemoryExe"_s;

class ExeMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        db = std::make_shared<TMemoryDatabase>();
        TZubDbsDriverRegistry::RegisterDriver(
            ExeMemoryKind, [database = db] { return std::make_unique<TMemoryDriver>(database); });
    }
    void TearDown() override
    {
        dbs.SetConnected(false);
        TZubDbsDriverRegistry::Unregister(ExeMemoryKind);
    }

    // A fresh project with the settings, opened; every table of the
    // dictionary exists and is empty.
    void Configure(const QString &version, const QList<std::pair<QString, QString>> &settings = {})
    {
        dbs.SetConnected(false);
        const QString projectPath = zubtest::NewFolder() + u"/katalog.qkk"_s;
        {
            TZubConfigXMLFast project;
            project.OpenFile(projectPath);
            project.BeginCache();
            project.WriteString(u"DATABASE\\TYP"_s, ExeMemoryKind);
            project.WriteString(u"DATABASE\\Version"_s, version);
            for (const auto &[key, value] : settings)
                project.WriteString(key, value);
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        db->Tables.clear();
        const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
        const TZubDataBaseDescription *dictionary = ref->GetDescription();
        for (int i = 0; i < dictionary->TableCount(); ++i)
            db->CreateFromDictionary(*dictionary->GetTable(i));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        db->Calls.clear();
    }

    // Inserts a row given as "FIELD=value" pairs.
    void Add(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &[field, value] : values)
            record.SetValue(field, value);
        dbs.InsertRecord(table, record);
    }

    std::shared_ptr<TMemoryDatabase> db;
    TZubConfigExe config;
    TZubDbsExe dbs;
};

} // namespace zubdbstest
