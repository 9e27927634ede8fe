// The program's database object over the real H2 driver, registered as the
// program registers it: the configured catalogue opened end to end through the
// front and the driver registry, and bracketed catalogue writes against the
// search index state kept in the database.

#include "catalogue/zub_dbs_exe.h"

#include "catalogue/zub_dbs_nat.h"
#include "catalogue/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class DbsExeH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        projectPath = m_tmp.path() + u"/katalog.qkk"_s;
        TZubConfigXMLFast project;
        project.OpenFile(projectPath);
        project.BeginCache();
        project.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
        project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
        project.WriteString(
            u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, m_tmp.path() + u"/data"_s);
        project.WriteString(
            u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, m_tmp.path() + u"/local"_s);
        project.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
        project.EndCache();
    }

    void TearDown() override
    {
        if (dbs) {
            while (dbs->GetTransactionLevel() > 0)
                dbs->Rollback();
            dbs->SetConnected(false);
        }
    }

    // Opens the configured catalogue as the program does; the tables of the
    // data dictionary are created.
    void Open()
    {
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        dbs = std::make_unique<TZubDbsExe>();
        dbs->SetConfig(&config);
        dbs->SetConnected(true);
        ASSERT_TRUE(dbs->IsConnected());
        QStringList errors;
        ASSERT_TRUE(dbs->UpdateStructureFromDictionary(false, &errors, QString(), nullptr, 0))
            << errors.join(u'\n').toStdString();
    }

    static TZubRecord KatalogRow(const QString &module, const QString &row, const QString &part)
    {
        TZubRecord record;
        record.SetValue(u"K_VARI"_s, module);
        record.SetValue(u"K_VER"_s, u"1"_s);
        record.SetValue(u"K_LFDNR"_s, row);
        record.SetValue(u"K_SACH"_s, part);
        record.SetValue(u"K_SVER"_s, u"1"_s);
        return record;
    }

    QString KeyValue(const QString &key)
    {
        QString value;
        dbs->ReadKeyValue(key, value);
        return value;
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/dbs-exe-h2-XXXXXX"_s };
    QString projectPath;
    TZubConfigExe config;
    std::unique_ptr<TZubDbsExe> dbs;
};

TEST_F(DbsExeH2, Open_ConfiguredCatalogueThroughFrontAndRegistry)
{
    Open();
    EXPECT_EQ(dbs->GetDataBaseTyp(), u"H2Database"_s);
    EXPECT_NE(dbs->Nat().CurrentDriverOrNull(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(m_tmp.path() + u"/data/ZQData.mv.db"_s));

    TZubRecord row = KatalogRow(u"A1"_s, u"00010"_s, u"M1"_s);
    InsertKatalogRecord(*dbs, row, nullptr);
    EXPECT_EQ(CatalogWriteLevel(), 0);

    // a second, short-lived object sees the same catalogue after a reopen
    dbs->SetConnected(false);
    TZubDbsExe second;
    second.SetConfig(&config);
    second.SetConnected(true);
    TZubRecord read;
    EXPECT_TRUE(second.ReadRecord(read, u"KATALOG"_s, { u"A1"_s, u"1"_s, u"00010"_s },
        { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
    EXPECT_EQ(read.ValueOrEmpty(u"K_SACH"_s), u"M1"_s);
    second.SetConnected(false);
}

TEST_F(DbsExeH2, Open_UnknownKindRaisesAndStaysClosed)
{
    TZubConfigXMLFast project;
    project.OpenFile(projectPath);
    project.WriteString(u"DATABASE\\TYP"_s, u"NoSuchDatabase"_s);
    ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
    TZubDbsExe unknown;
    unknown.SetConfig(&config);
    EXPECT_ANY_THROW(unknown.SetConnected(true));
    EXPECT_FALSE(unknown.IsConnected());
}

TEST_F(DbsExeH2, BracketedWrites_InvalidateTheSearchIndexAtTheOuterEnd)
{
    Open();
    dbs->WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    dbs->WriteKeyValue(u"SearchMatIndexKey"_s, u"Valid"_s);

    EXPECT_TRUE(BeginCatalogWrite(*dbs));
    for (const QString &row : { u"00010"_s, u"00020"_s, u"00030"_s }) {
        TZubRecord record = KatalogRow(u"A1"_s, row, u"M"_s + row);
        InsertKatalogRecord(*dbs, record, nullptr);
        EXPECT_EQ(KeyValue(u"SearchIndexKey"_s), u"Valid"_s);
    }
    EndCatalogWrite(*dbs);

    EXPECT_EQ(CatalogWriteLevel(), 0);
    EXPECT_TRUE(KeyValue(u"SearchIndexKey"_s).isEmpty());
    EXPECT_TRUE(KeyValue(u"SearchMatIndexKey"_s).isEmpty());
    EXPECT_EQ(KeyValue(u"SearchIndexInvalidDate"_s).size(), 8);
}

} // namespace
