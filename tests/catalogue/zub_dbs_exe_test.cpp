// The bracket around catalogue writes, over the in-memory driver with the
// program's own data dictionary: the search index entries are touched once, at
// the outermost end after a write, and only when the configuration uses the
// prebuilt index.

#include "catalogue/zub_dbs_exe.h"

#include "zub_dbs_exe_fixture.h"

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{

class CatalogWrites : public ExeMemoryTest
{
protected:
    void SetUp() override
    {
        ExeMemoryTest::SetUp();
        Configure(3);
    }

    void Configure(int strategy)
    {
        ExeMemoryTest::Configure(u"6.1"_s);
        config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, strategy);
        dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
        db->Calls.clear();
    }

    void WriteMat(const QString &number)
    {
        TZubRecord record;
        record.SetValue(u"M_MATNR"_s, number);
        record.SetValue(u"M_VER"_s, u"1"_s);
        InsertMatRecord(dbs, record, nullptr);
    }

    // How often the search index entries were written.
    int KeyValueWrites() const { return int(db->Calls.count(u"insert KEYVALUE"_s)); }
    QString IndexKey()
    {
        QString value;
        dbs.ReadKeyValue(u"SearchIndexKey"_s, value);
        return value;
    }
};

TEST_F(CatalogWrites, ThreeWritesInOneBracket_InvalidateOnceAtTheOuterEnd)
{
    EXPECT_TRUE(BeginCatalogWrite(dbs));
    WriteMat(u"M1"_s);
    TZubRecord row;
    row.SetValue(u"K_VARI"_s, u"A"_s);
    row.SetValue(u"K_VER"_s, u"1"_s);
    row.SetValue(u"K_LFDNR"_s, u"1"_s);
    InsertKatalogRecord(dbs, row, nullptr);
    row.SetValue(u"K_POS"_s, u"7"_s);
    UpdateKatalogRecord(
        dbs, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }, { u"A"_s, u"1"_s, u"1"_s }, nullptr, row);
    EXPECT_EQ(CatalogWriteLevel(), 1);
    EXPECT_EQ(KeyValueWrites(), 0);
    EXPECT_EQ(IndexKey(), u"Valid"_s);

    EndCatalogWrite(dbs);
    EXPECT_EQ(CatalogWriteLevel(), 0);
    EXPECT_TRUE(IndexKey().isEmpty());
    // the cleared key and the date, written once
    EXPECT_EQ(KeyValueWrites(), 2) << db->Calls.join(u", "_s).toStdString();
}

TEST_F(CatalogWrites, BracketWithoutWrite_LeavesTheIndexAlone)
{
    {
        TZubCatalogWriteBracket bracket(dbs);
        EXPECT_TRUE(bracket.IndexWasValid());
    }
    EXPECT_EQ(IndexKey(), u"Valid"_s);
    EXPECT_EQ(KeyValueWrites(), 0);
}

TEST_F(CatalogWrites, OtherSearchStrategy_NeverTouchesTheIndexEntries)
{
    Configure(2);
    WriteMat(u"M1"_s);
    WriteMat(u"M2"_s);
    EXPECT_EQ(IndexKey(), u"Valid"_s);
    EXPECT_EQ(KeyValueWrites(), 0);
}

TEST_F(CatalogWrites, FailingWrite_EndsTheBracketAndTheNextWriteInvalidates)
{
    db->FailInsertTable = u"MAT"_s;
    EXPECT_THROW(WriteMat(u"M1"_s), std::exception);
    EXPECT_EQ(CatalogWriteLevel(), 0);
    // the failed write counted as a write: the index is marked invalid
    EXPECT_TRUE(IndexKey().isEmpty());

    dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    db->FailInsertTable.clear();
    db->Calls.clear();
    BeginCatalogWrite(dbs);
    BeginCatalogWrite(dbs);
    WriteMat(u"M2"_s);
    EndCatalogWrite(dbs);
    EXPECT_EQ(IndexKey(), u"Valid"_s);
    EndCatalogWrite(dbs);
    EXPECT_TRUE(IndexKey().isEmpty());
}

TEST_F(CatalogWrites, EndWithoutBegin_KeepsTheLevelAtZero)
{
    EndCatalogWrite(dbs);
    EXPECT_EQ(CatalogWriteLevel(), 0);
    BeginCatalogWrite(dbs);
    EXPECT_EQ(CatalogWriteLevel(), 1);
    EndCatalogWrite(dbs);
    EXPECT_EQ(CatalogWriteLevel(), 0);
}

} // namespace
