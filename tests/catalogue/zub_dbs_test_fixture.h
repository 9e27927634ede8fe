#pragma once

// The fixture of the database object tests: a project file on disk whose
// database kind is the in-memory driver, a configuration with a small data
// dictionary, the driver registered under its kind, and a database object
// with the database front plugged in.

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_driver_registry.h"
#include "catalogue/zub_dbs_nat.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_dbs_memory_driver.h"

#include <memory>

namespace zubdbstest
{

inline const QString MemoryKind = u"MemoryTest"_s;

// A configuration whose data dictionary holds the test tables:
// TEIL (T_NR key, text, integer, Boolean, price, enumeration list, blob,
// T_STAMP) and NOTIZ (no time stamp).
class TDbsTestConfig : public TZubConfigExe
{
protected:
    void FillDefaultDataBaseDescription(TZubDataBaseDescription &description, double) override
    {
        description.AddTable(u"TEIL"_s, u"!!Teil"_s, TableFlag::BuiltIn, 0);
        const auto field = [&](const char16_t *name, int size, TZubFeldTyp type) {
            description.AddField(u"TEIL"_s, QString::fromUtf16(name), QString(), size, type,
                FieldFlag::Default, 0, false);
        };
        field(u"T_NR", 10, FeldTyp::String);
        field(u"T_NAME", 20, FeldTyp::String);
        field(u"T_MENGE", 10, FeldTyp::Integer);
        field(u"T_AKTIV", 1, FeldTyp::Boolean);
        field(u"T_PREIS", 12, FeldTyp::Preis);
        field(u"T_LISTE", 200, FeldTyp::Aufzaehlungsliste);
        field(u"T_BILD", 0, FeldTyp::Blob);
        field(u"T_STAMP", 8, FeldTyp::String);
        description.AddIndex(u"TEIL"_s, { u"T_NR"_s }, true);

        description.AddTable(u"NOTIZ"_s, u"!!Notiz"_s, TableFlag::BuiltIn, 0);
        description.AddField(
            u"NOTIZ"_s, u"N_NR"_s, QString(), 10, FeldTyp::String, FieldFlag::Default, 0, false);
        description.AddField(
            u"NOTIZ"_s, u"N_TEXT"_s, QString(), 10, FeldTyp::String, FieldFlag::Default, 0, false);
        description.AddIndex(u"NOTIZ"_s, { u"N_NR"_s }, true);
    }
};

// The program's database object is a descendant too: it plugs in the front.
class TTestDbs : public TZubDbsBase
{
public:
    TTestDbs()
    {
        auto front = std::make_unique<TZubDbsNat>();
        m_nat = front.get();
        SetFront(std::move(front));
    }
    TZubDbsNat &Nat() const { return *m_nat; }
    // The memory driver of the open database.
    TMemoryDriver &Memory() { return dynamic_cast<TMemoryDriver &>(GetDriver()); }

private:
    TZubDbsNat *m_nat = nullptr;
};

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
