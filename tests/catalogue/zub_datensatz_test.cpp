// The editable record object over the in-memory driver: its writes to KATALOG
// and MAT go through the bracket that marks the prebuilt search index invalid.

#include "catalogue/zub_datensatz.h"

#include "zub_dbs_exe_fixture.h"

#include <gtest/gtest.h>

using namespace zubdbstest;

namespace
{

// Binds the record class to the one table named at construction. DeleteReferences is overridden
// with an empty body, so a Delete in these tests removes nothing through that hook.
class TTableRecord : public TZubDatenSatz
{
public:
    explicit TTableRecord(const QString &table) { SetTableName(table); }
    void DeleteReferences(TZubDbsBase &) override { }
};

class RecordCatalogWrites : public ExeMemoryTest
{
protected:
    // The base SetUp runs first because the calls after it use the objects of that fixture. The
    // seeded row carries the key A, 1, 1 that the test loads later.
    void SetUp() override
    {
        ExeMemoryTest::SetUp();
        Configure(u"6.1"_s);
        config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
        Add(u"KATALOG"_s,
            { { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, u"1"_s }, { u"K_LFDNR"_s, u"1"_s },
                { u"K_POS"_s, u"1"_s } });
        MarkIndexValid();
    }

    // Sets the key by hand before each write under test, so a false answer from IndexValid
    // afterwards can only come from that write.
    void MarkIndexValid() { dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s); }
    bool IndexValid() { return dbs.IsSearchIndexValid(); }
};

TEST_F(RecordCatalogWrites, InsertUpdateDelete_MarkTheSearchIndexInvalid)
{
    TTableRecord material(u"MAT"_s);
    material.InitNew(dbs);
    material.SetFieldValue(u"MAT"_s, u"M_MATNR"_s, u"M1"_s);
    material.SetFieldValue(u"MAT"_s, u"M_VER"_s, u"1"_s);
    material.SetFieldText(u"MAT"_s, u"M_TEXTNR"_s, u"DE"_s, u"Schraube"_s);
    material.Insert(dbs, nullptr);
    EXPECT_FALSE(IndexValid());

    MarkIndexValid();
    material.SetFieldValue(u"MAT"_s, u"M_STATUS"_s, u"X"_s);
    material.Update(dbs, nullptr);
    EXPECT_FALSE(IndexValid());
    EXPECT_TRUE(dbs.RecordExists(u"MAT"_s, { u"M_MATNR"_s, u"M_STATUS"_s }, { u"M1"_s, u"X"_s }));

    MarkIndexValid();
    material.Delete(dbs);
    EXPECT_FALSE(IndexValid());
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), 0);
    EXPECT_EQ(dbs.GetRecordCount(u"SPRACHE"_s), 0);

    // A changed parts-list row makes the index stale as well.
    MarkIndexValid();
    TTableRecord row(u"KATALOG"_s);
    row.LoadByKey(dbs, { u"A"_s, u"1"_s, u"1"_s });
    // Stops here if the row was not loaded, because the update below would then prove nothing
    // about a changed row.
    ASSERT_TRUE(row.Errors().IsEmpty());
    row.SetFieldValue(u"KATALOG"_s, u"K_POS"_s, u"7"_s);
    row.Update(dbs, nullptr);
    EXPECT_FALSE(IndexValid());
    // A level of 0 shows that the insert, both updates and the delete each closed the transaction
    // they opened.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

} // namespace
