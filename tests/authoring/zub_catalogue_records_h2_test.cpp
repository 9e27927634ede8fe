// Materials, assembly head data and parts lists on the demo catalogue in a
// real H2 database, with a few assemblies of our own beside the demo's so
// that every reference rule has rows to find (and rows it must leave alone).

#include "authoring/zub_knoten_daten.h"
#include "authoring/zub_material.h"
#include "authoring/zub_stueckliste.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "zub_demo_h2.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Loads, edits, saves and deletes materials, assembly head rows and parts lists, and checks which
// rows of other tables follow and which stay. SetUp adds the TA- and TM- rows in one transaction
// and marks the search index as valid; a test then changes an object and counts rows. Assemblies
// are referred to through K_SACH and K_SVER, materials through K_MATNR and K_MVER, and a key
// change has to rewrite these pairs. The row builders use V as the version, so a test that moves a
// key to version 2 can tell rewritten rows from untouched ones.
const QString V = u"1"_s;

class CatalogueRecords : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // searches run through the prebuilt index, which writes make stale
        ASSERT_TRUE(demo.Open({ .EditProject = [](TZubConfigXMLFast &file) {
            file.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
        } }));
        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        dbs.StartTransaction();
        // The rows must be in place before SearchIndexKey is set to Valid, because a catalogue
        // write clears that mark. Tests that expect an empty mark after an update rely on this
        // starting value.
        AddOwnRows();
        dbs.Commit();
        dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    }

    void TearDown() override
    {
        // EXPECT and not ASSERT, so that the base class still cleans up when a scope was left
        // open.
        EXPECT_EQ(CatalogWriteLevel(), 0) << "a catalogue-change scope was left open";
        TDemoH2Test::TearDown();
    }

    static TZubRecord Row(const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &[name, value] : values)
            record.SetValue(name, value);
        return record;
    }

    void Mat(const QString &number)
    {
        // The text number equals the material number, so a test can attach a SPRACHE text to TM-1
        // by that name. The order number is derived from it too: TM-1 gets B-TM-1.
        TZubRecord row = Row({ { u"M_MATNR"_s, number }, { u"M_VER"_s, V },
            { u"M_TEXTNR"_s, number }, { u"M_BESTNR"_s, u"B-"_s + number } });
        dbs.InsertRecord(u"MAT"_s, row);
    }

    // A parts-list row (kind "M") or, with a sub-assembly, an assembly row.
    void Katalog(const QString &assembly, const QString &lfdnr, const QString &material,
        const QString &sub = QString(), const QString &seqnr = u"10"_s,
        const QString &quantity = u"1"_s)
    {
        // The sub-assembly decides the kind of row. Without one K_ART is M and both K_SACH and
        // K_SVER are empty; with one K_ART is empty and K_SVER is V.
        TZubRecord row = Row({ { u"K_VARI"_s, assembly }, { u"K_VER"_s, V },
            { u"K_LFDNR"_s, lfdnr }, { u"K_SACH"_s, sub }, { u"K_SVER"_s, sub.isEmpty() ? QString() : V },
            { u"K_ART"_s, sub.isEmpty() ? u"M"_s : QString() }, { u"K_MATNR"_s, material },
            { u"K_MVER"_s, V }, { u"K_MENGE"_s, quantity }, { u"K_SEQNR"_s, seqnr } });
        dbs.InsertRecord(u"KATALOG"_s, row);
    }

    void Head(const QString &assembly, const QString &material, const QString &level = u"BG"_s)
    {
        // A head row names itself: K_SACH repeats K_VARI, under the running number 00000.
        // HeadExists looks for this pattern, and a count by K_SACH therefore includes the head row
        // beside the rows of the parents.
        TZubRecord row = Row({ { u"K_VARI"_s, assembly }, { u"K_VER"_s, V },
            { u"K_LFDNR"_s, u"00000"_s }, { u"K_SACH"_s, assembly }, { u"K_SVER"_s, V },
            { u"K_ART"_s, QString() }, { u"K_MATNR"_s, material }, { u"K_MVER"_s, V },
            { u"K_EBENE"_s, level }, { u"K_MENGE"_s, u"1"_s }, { u"K_SEQNR"_s, u"0"_s } });
        dbs.InsertRecord(u"KATALOG"_s, row);
    }

    void Image(const QString &assembly, const QString &sheet)
    {
        TZubRecord row = Row({ { u"I_TIFFNAME"_s, assembly }, { u"I_VER"_s, V },
            { u"I_BLATT"_s, sheet }, { u"I_IMAGES"_s, assembly + u'-' + sheet },
            { u"I_PVER"_s, V } });
        dbs.InsertRecord(u"IMAGES"_s, row);
    }

    void Link(const QString &assembly, const QString &material, const QString &document)
    {
        // An empty assembly or material gets an empty version as well. That allows three kinds of
        // link: on a material within an assembly, on an assembly alone and on a material alone.
        TZubRecord row = Row({ { u"D_KVARI"_s, assembly },
            { u"D_KVER"_s, assembly.isEmpty() ? QString() : V }, { u"D_MATNR"_s, material },
            { u"D_MVER"_s, material.isEmpty() ? QString() : V }, { u"D_SPRACH"_s, u"DE"_s },
            { u"D_KNOTEN"_s, document }, { u"D_KNVER"_s, V }, { u"D_LFDNR"_s, u"00001"_s },
            { u"D_NR"_s, document }, { u"D_SEQNR"_s, u"10"_s } });
        dbs.InsertRecord(u"DOKULINK"_s, row);
    }

    // Our assemblies: TA-1 and TA-2 use the sub-assembly TA-SUB; TM-1 sits in
    // three parts lists and one document link and has a price and a
    // substitution item.
    void AddOwnRows()
    {
        for (const QString &number : { u"TM-1"_s, u"TM-2"_s, u"TM-SUB"_s, u"TM-HEAD"_s,
                 u"TM-ORPHAN"_s, u"TM-LINKED"_s, u"TM-SUBST"_s, u"TM-A"_s })
            Mat(number);
        // TM-A fills the heads whose own material plays no part in a test.
        Head(u"TA-1"_s, u"TM-A"_s);
        Head(u"TA-2"_s, u"TM-A"_s);
        Head(u"TA-3"_s, u"TM-A"_s);
        // The level differs from the default BG, so a parts-list test can recognise it on a row
        // that uses TA-SUB.
        Head(u"TA-SUB"_s, u"TM-SUB"_s, u"LVL-SUB"_s);
        Head(u"TA-HEAD"_s, u"TM-HEAD"_s);
        Head(u"TA-OTHER"_s, u"TM-A"_s);
        Katalog(u"TA-1"_s, u"00001"_s, u"TM-1"_s);
        Katalog(u"TA-1"_s, u"00002"_s, u"TM-SUB"_s, u"TA-SUB"_s, u"20"_s);
        Katalog(u"TA-2"_s, u"00001"_s, u"TM-1"_s);
        Katalog(u"TA-2"_s, u"00002"_s, u"TM-SUB"_s, u"TA-SUB"_s, u"20"_s);
        Katalog(u"TA-3"_s, u"00001"_s, u"TM-1"_s);
        Katalog(u"TA-SUB"_s, u"00001"_s, u"TM-2"_s);
        Katalog(u"TA-SUB"_s, u"00002"_s, u"TM-2"_s, QString(), u"20"_s);
        // an assembly without a head row
        Katalog(u"GONE"_s, u"00001"_s, u"TM-ORPHAN"_s);
        // Two rows, so that the tests show both are passed over when use is checked and both go
        // when the material is deleted.
        Katalog(u"GONE"_s, u"00002"_s, u"TM-ORPHAN"_s);
        Image(u"TA-SUB"_s, u"1"_s);
        Image(u"TA-SUB"_s, u"2"_s);
        Image(u"TA-OTHER"_s, u"1"_s);
        // One link of each kind: TM-1 within TA-1, the assembly TA-SUB alone, and the material
        // TM-LINKED alone.
        Link(u"TA-1"_s, u"TM-1"_s, u"DOC-ROW"_s);
        Link(u"TA-SUB"_s, QString(), u"DOC-ASM"_s);
        Link(QString(), u"TM-LINKED"_s, u"DOC-MAT"_s);
        TZubRecord price = Row({ { u"P_MATNR"_s, u"TM-1"_s }, { u"P_MVER"_s, V },
            { u"P_WKZ"_s, u"EUR"_s }, { u"P_PREIS"_s, u"12.50"_s }, { u"P_IDKEY"_s, u"DE"_s } });
        dbs.InsertRecord(u"PREISE"_s, price);
        // Apart from its MAT row, TM-SUBST is named only here, so its use depends on the S_ITEMS
        // lookup alone.
        for (const QString &number : { u"TM-1"_s, u"TM-SUBST"_s }) {
            TZubRecord item = Row({ { u"SI_ST_NR"_s, u"SET-"_s + number },
                { u"SI_ST_VER"_s, V }, { u"SI_LFDNR"_s, u"1"_s }, { u"SI_MATNR"_s, number },
                { u"SI_MVER"_s, V }, { u"SI_MENGE"_s, u"1"_s }, { u"SI_SEQNR"_s, u"10"_s } });
            dbs.InsertRecord(u"S_ITEMS"_s, item);
        }
    }

    // Names and values belong together by position, and a row has to match all pairs. ReadRecords
    // takes the values before the names, the reverse of this helper.
    int Count(const QString &table, const QStringList &names, const QStringList &values)
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, table, values, names);
        return rows.Count();
    }
    int KatalogMat(const QString &number, const QString &version)
    {
        return Count(u"KATALOG"_s, { u"K_MATNR"_s, u"K_MVER"_s }, { number, version });
    }
    // Demands exactly one row, so a head row written twice fails just like a missing one.
    bool HeadExists(const QString &assembly)
    {
        return Count(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s },
                   { assembly, V, assembly, V })
            == 1;
    }
    // An empty result tells a test that the mark set in SetUp has been taken away.
    QString SearchIndexKey()
    {
        QString value;
        dbs.ReadKeyValue(u"SearchIndexKey"_s, value);
        return value;
    }
    TZubRecords AllRows(const QString &table)
    {
        TZubRecords rows;
        dbs.ReadAllRecords(rows, table);
        return rows;
    }
    // The order of the rows does not matter: after the counts agree, the records of a are looked
    // up in b. Tests compare a snapshot taken before a call with the rows after it.
    static bool SameRows(const TZubRecords &a, const TZubRecords &b)
    {
        if (a.Count() != b.Count())
            return false;
        for (int i = 0; i < a.Count(); ++i) {
            if (b.IndexOfRecord(*a.GetRecord(i)) < 0)
                return false;
        }
        return true;
    }
};

// --- material ----------------------------------------------------------------------------

TEST_F(CatalogueRecords, Material_VersionChangeRewritesPartsListsAndLinksOnly)
{
    TMaterial material;
    material.LoadByKeyValues(dbs, { u"TM-1"_s, V });
    ASSERT_TRUE(material.Errors().IsEmpty());
    // Only the version moves, from 1 to 2. The references must be found by the number with the old
    // version and then carry the new pair.
    material.SetMatVer(u"2"_s);
    material.Update(dbs, nullptr);

    // The three rows are those of TM-1 in TA-1, TA-2 and TA-3.
    EXPECT_EQ(KatalogMat(u"TM-1"_s, u"2"_s), 3);
    EXPECT_EQ(KatalogMat(u"TM-1"_s, V), 0);
    EXPECT_EQ(Count(u"DOKULINK"_s, { u"D_MATNR"_s, u"D_MVER"_s }, { u"TM-1"_s, u"2"_s }), 1);
    EXPECT_EQ(Count(u"DOKULINK"_s, { u"D_MATNR"_s, u"D_MVER"_s }, { u"TM-1"_s, V }), 0);
    // prices and substitution items keep the old key
    EXPECT_EQ(Count(u"PREISE"_s, { u"P_MATNR"_s, u"P_MVER"_s }, { u"TM-1"_s, V }), 1);
    EXPECT_EQ(Count(u"S_ITEMS"_s, { u"SI_MATNR"_s, u"SI_MVER"_s }, { u"TM-1"_s, V }), 1);
    EXPECT_EQ(Count(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, { u"TM-1"_s, u"2"_s }), 1);
    // The mark was Valid after SetUp; the update has to clear it, since the index was built for
    // the old key.
    EXPECT_TRUE(SearchIndexKey().isEmpty());
}

TEST_F(CatalogueRecords, Material_SaveWithoutKeyChangeTouchesNothingElse)
{
    // Taken before the update, so that a needless rewrite of a reference row would show as a
    // difference.
    const TZubRecords katalog = AllRows(u"KATALOG"_s);
    const TZubRecords links = AllRows(u"DOKULINK"_s);
    TMaterial material;
    material.LoadByKeyValues(dbs, { u"TM-1"_s, V });
    // M_BESTNR is not part of the key, so no other table has a reason to follow.
    material.SetFieldValue(u"MAT"_s, u"M_BESTNR"_s, u"NEW-ORDER"_s);
    material.Update(dbs, nullptr);

    TZubRecord stored;
    ASSERT_TRUE(dbs.ReadRecord(
        stored, u"MAT"_s, { u"TM-1"_s, V }, { u"M_MATNR"_s, u"M_VER"_s }));
    EXPECT_EQ(stored.ValueOrEmpty(u"M_BESTNR"_s), u"NEW-ORDER"_s);
    // T_STAMP included: no row was written
    EXPECT_TRUE(SameRows(AllRows(u"KATALOG"_s), katalog));
    EXPECT_TRUE(SameRows(AllRows(u"DOKULINK"_s), links));
}

TEST_F(CatalogueRecords, Material_UsageTests)
{
    // The first four rows cover one source of use each. The last shows the exception: rows of an
    // assembly that has no head row do not count.
    const struct {
        const char *name;
        QString number;
        bool used;
    } cases[] = {
        { "in parts lists of existing assemblies", u"TM-1"_s, true },
        { "only in a head row", u"TM-HEAD"_s, true },
        { "only in a document link on the material", u"TM-LINKED"_s, true },
        { "only in a substitution item", u"TM-SUBST"_s, true },
        { "only in rows of an assembly without head row", u"TM-ORPHAN"_s, false },
    };
    for (const auto &c : cases) {
        TMaterial material;
        material.LoadByKeyValues(dbs, { c.number, V });
        EXPECT_EQ(material.IsInUse(dbs), c.used) << c.name;
    }
    // substitution sets came with database version 5.1
    config.SetDatabaseVersion(5.0);
    // TM-SUBST counted as used in the loop above. Its S_ITEMS row is still there, but with the
    // database version at 5.0 it is no longer taken into account.
    TMaterial material;
    material.LoadByKeyValues(dbs, { u"TM-SUBST"_s, V });
    EXPECT_FALSE(material.IsInUse(dbs));
}

TEST_F(CatalogueRecords, Material_DisplayValuesFromRowThenMaterial)
{
    // The text is found by field, text number and language together; TM-1 has the text number
    // TM-1, so EN gives Pump.
    TZubRecord text = Row({ { u"S_FELD"_s, u"MAT.M_TEXTNR"_s }, { u"S_TEXTNR"_s, u"TM-1"_s },
        { u"S_SPRACH"_s, u"EN"_s }, { u"S_BENENN"_s, u"Pump"_s } });
    dbs.InsertRecord(u"SPRACHE"_s, text);
    TStuecklistenFelder layout;
    for (const QString &name : { u"KATALOG.K_MENGE"_s, u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s,
             u"KATALOG.K_NOSUCH"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        // Only the text number is marked for translation. The other fields show the column as
        // stored.
        field->MultiLanguage = name == u"MAT.M_TEXTNR"_s;
        field->Language = u"EN"_s;
        layout.Add(std::move(field));
    }
    TStueckliste list;
    list.SetAssembly(dbs, u"TA-1"_s, V);
    // The material row has sequence number 10 and the sub-assembly 20, so entry 0 is the row of
    // TM-1.
    ASSERT_EQ(list.Count(), 2);
    QStringList texts;
    list.GetEntry(0)->GetDisplayValues(dbs, layout, texts);
    // The quantity comes from the parts-list row, the text and the order number from its material.
    // The unknown column gives an empty text and not a gap, so texts and layout keep matching by
    // index.
    EXPECT_EQ(texts, (QStringList { u"1"_s, u"Pump"_s, u"B-TM-1"_s, QString() }));

    TMaterial material;
    material.LoadByKeyValues(dbs, { u"TM-1"_s, V });
    // Without a parts-list row the KATALOG quantity is empty. The list still holds four texts from
    // the call before; the result must replace them, not add to them.
    material.GetDisplayValues(dbs, layout, texts);
    EXPECT_EQ(texts, (QStringList { QString(), u"Pump"_s, u"B-TM-1"_s, QString() }));
}

TEST_F(CatalogueRecords, Material_DeleteOfUnusedMaterialTakesItsLeftBehindRows)
{
    TMaterial material;
    material.LoadByKeyValues(dbs, { u"TM-ORPHAN"_s, V });
    // Guards the premise: both rows of GONE name the material, and it still has to count as
    // unused.
    ASSERT_FALSE(material.IsInUse(dbs));
    material.Delete(dbs);
    EXPECT_EQ(Count(u"MAT"_s, { u"M_MATNR"_s }, { u"TM-ORPHAN"_s }), 0);
    // The delete also takes the rows that the check for use passed over; otherwise they would name
    // a material that no longer exists.
    EXPECT_EQ(KatalogMat(u"TM-ORPHAN"_s, V), 0);
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_VARI"_s }, { u"GONE"_s }), 0);

    // a material never stored has no rows: rows without a material stay
    TZubRecord noMaterial = Row({ { u"K_VARI"_s, u"GONE"_s }, { u"K_VER"_s, V },
        { u"K_LFDNR"_s, u"00009"_s }, { u"K_ART"_s, u"M"_s }, { u"K_MATNR"_s, QString() },
        { u"K_MVER"_s, QString() } });
    dbs.InsertRecord(u"KATALOG"_s, noMaterial);
    // A new material has an empty number and version, the very values of the row just inserted.
    // Deleting by these values without a check would remove that row.
    TMaterial fresh;
    fresh.InitNew(dbs);
    EXPECT_FALSE(fresh.IsInUse(dbs));
    fresh.DeleteReferences(dbs);
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_VARI"_s }, { u"GONE"_s }), 1);

    // a material in a head row keeps its rows
    TMaterial head;
    // DeleteReferences is called here without asking IsInUse first, so it has to spare the head
    // row by itself.
    head.LoadByKeyValues(dbs, { u"TM-HEAD"_s, V });
    head.DeleteReferences(dbs);
    EXPECT_TRUE(HeadExists(u"TA-HEAD"_s));
}

TEST_F(CatalogueRecords, Material_KeyValues)
{
    TMaterial material;
    material.LoadByKeyValues(dbs, { u"TM-1"_s, V });
    // The number needs more than blanks, whereas the version may be empty. A column outside the
    // key is refused even with a usable text.
    EXPECT_FALSE(material.IsValidKeyValue(u"M_MATNR"_s, u"  "_s));
    EXPECT_TRUE(material.IsValidKeyValue(u"M_MATNR"_s, u"X"_s));
    EXPECT_TRUE(material.IsValidKeyValue(u"M_VER"_s, QString()));
    EXPECT_FALSE(material.IsValidKeyValue(u"M_BESTNR"_s, u"X"_s));
}

// --- assembly head data ------------------------------------------------------------------

TEST_F(CatalogueRecords, Head_RenameRewritesParentRowsImagesAndLinks)
{
    TKnotenDaten head;
    head.LoadByKeyValues(dbs, { u"TA-SUB"_s, V });
    ASSERT_TRUE(head.Errors().IsEmpty());
    // Loading the head also loads the material named in its row.
    EXPECT_EQ(head.Material().GetMatNr(), u"TM-SUB"_s);
    EXPECT_TRUE(head.IsInUse(dbs));
    // The setter moves K_SACH along with K_VARI, which IsValid demands. Writing the column alone
    // leads to the failure shown in Head_KeyOutOfStepWithItsSubKeyIsInvalidData.
    head.SetKVari(u"TA-NEW"_s);
    ASSERT_TRUE(head.IsValid());
    head.Update(dbs, nullptr);

    EXPECT_TRUE(HeadExists(u"TA-NEW"_s));
    EXPECT_FALSE(HeadExists(u"TA-SUB"_s));
    // Three rows: the head row itself and the rows in TA-1 and TA-2 that use the assembly.
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_SACH"_s, u"K_SVER"_s }, { u"TA-NEW"_s, V }), 3);
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_SACH"_s, u"K_SVER"_s }, { u"TA-SUB"_s, V }), 0);
    EXPECT_EQ(Count(u"IMAGES"_s, { u"I_TIFFNAME"_s, u"I_VER"_s }, { u"TA-NEW"_s, V }), 2);
    EXPECT_EQ(Count(u"DOKULINK"_s, { u"D_KVARI"_s, u"D_KVER"_s }, { u"TA-NEW"_s, V }), 1);
    // its own parts list follows through the catalogue node, not here
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_VARI"_s, u"K_LFDNR"_s }, { u"TA-SUB"_s, u"00001"_s }), 1);
    EXPECT_TRUE(SearchIndexKey().isEmpty());
}

TEST_F(CatalogueRecords, Head_MaterialNotInMatFailsAndChangesNothing)
{
    // Snapshots of the tables a rename would rewrite; the failed update must leave them row for
    // row as they were.
    const TZubRecords katalog = AllRows(u"KATALOG"_s);
    const TZubRecords images = AllRows(u"IMAGES"_s);
    const TZubRecords links = AllRows(u"DOKULINK"_s);
    TKnotenDaten head;
    head.LoadByKeyValues(dbs, { u"TA-SUB"_s, V });
    head.SetKVari(u"TA-NEW"_s);
    // The head row and the material object get the same unknown number. They agree with each
    // other, so what is wrong is only that MAT has no such row.
    head.SetFieldValue(u"KATALOG"_s, u"K_MATNR"_s, u"NO-SUCH"_s);
    head.SetFieldValue(u"MAT"_s, u"M_MATNR"_s, u"NO-SUCH"_s);
    try {
        head.Update(dbs, nullptr);
        FAIL() << "the update went through";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), u"TKnotenDaten.UpdateReferences: invalid data"_s);
    }
    // The failure must not leave a transaction open, and the comparisons below show that no
    // partial rename was kept.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_TRUE(SameRows(AllRows(u"KATALOG"_s), katalog));
    EXPECT_TRUE(SameRows(AllRows(u"IMAGES"_s), images));
    EXPECT_TRUE(SameRows(AllRows(u"DOKULINK"_s), links));
    // The unknown material is neither created nor is TM-SUB renamed to it.
    EXPECT_EQ(Count(u"MAT"_s, { u"M_MATNR"_s }, { u"NO-SUCH"_s }), 0);
    EXPECT_EQ(Count(u"MAT"_s, { u"M_MATNR"_s }, { u"TM-SUB"_s }), 1);
}

TEST_F(CatalogueRecords, Head_KeyOutOfStepWithItsSubKeyIsInvalidData)
{
    TKnotenDaten head;
    head.LoadByKeyValues(dbs, { u"TA-SUB"_s, V });
    // Writes the column directly, so K_SACH keeps the value TA-SUB while K_VARI becomes TA-NEW.
    head.SetFieldValue(u"KATALOG"_s, u"K_VARI"_s, u"TA-NEW"_s);
    EXPECT_FALSE(head.IsValid());
    EXPECT_THROW(head.Update(dbs, nullptr), QKException);
    EXPECT_TRUE(HeadExists(u"TA-SUB"_s));
    EXPECT_FALSE(HeadExists(u"TA-NEW"_s));
}

TEST_F(CatalogueRecords, Head_OtherMaterialReachesUsersOnlyWithReferences)
{
    for (const bool withReferences : { false, true }) {
        SCOPED_TRACE(withReferences ? "update with references" : "update");
        const QString assembly = withReferences ? u"TA-SUB"_s : u"TA-HEAD"_s;
        // TA-SUB already has users in TA-1 and TA-2. TA-HEAD has none, so the first round needs a
        // row in TA-3 that could wrongly follow.
        if (!withReferences)
            Katalog(u"TA-3"_s, u"00002"_s, u"TM-HEAD"_s, u"TA-HEAD"_s);
        TKnotenDaten head;
        head.LoadByKeyValues(dbs, { assembly, V });
        // The column in the head row and the material object are changed together, so that both
        // name TM-2 when the head is saved.
        head.SetFieldValue(u"KATALOG"_s, u"K_MATNR"_s, u"TM-2"_s);
        head.Material().LoadByKeyValues(dbs, { u"TM-2"_s, V });
        if (withReferences)
            head.UpdateWithReferences(dbs, nullptr);
        else
            head.Update(dbs, nullptr);
        // With references, the head and two users give three rows on TM-2 and none on TM-SUB.
        // Without them only the head row moves, and the one user of TA-HEAD stays on TM-HEAD.
        const int users = withReferences ? 2 : 1;
        // the head row itself always has the new material
        EXPECT_EQ(Count(u"KATALOG"_s, { u"K_SACH"_s, u"K_MATNR"_s }, { assembly, u"TM-2"_s }),
            withReferences ? users + 1 : 1);
        EXPECT_EQ(Count(u"KATALOG"_s, { u"K_SACH"_s, u"K_MATNR"_s },
                      { assembly, withReferences ? u"TM-SUB"_s : u"TM-HEAD"_s }),
            withReferences ? 0 : users);
    }
}

TEST_F(CatalogueRecords, Head_DeleteAfterKeyEditTakesOnlyItsOwnRows)
{
    TKnotenDaten head;
    head.LoadByKeyValues(dbs, { u"TA-SUB"_s, V });
    // edited to another assembly's key and never saved
    head.SetKVari(u"TA-OTHER"_s);
    // The delete has to go by the key as loaded, TA-SUB, and not by the edited one. TA-OTHER has a
    // head row and an image of its own, so a delete by the wrong key would show.
    head.Delete(dbs);

    EXPECT_FALSE(HeadExists(u"TA-SUB"_s));
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_VARI"_s }, { u"TA-SUB"_s }), 0);
    // The rows of TA-1 and TA-2 that use the assembly go as well, not just its own parts list.
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_SACH"_s }, { u"TA-SUB"_s }), 0);
    EXPECT_EQ(Count(u"IMAGES"_s, { u"I_TIFFNAME"_s }, { u"TA-SUB"_s }), 0);
    EXPECT_EQ(Count(u"IMAGES"_s, { u"I_TIFFNAME"_s }, { u"TA-OTHER"_s }), 1);
    EXPECT_TRUE(HeadExists(u"TA-OTHER"_s));
    // document links and the material stay
    EXPECT_EQ(Count(u"DOKULINK"_s, { u"D_KVARI"_s }, { u"TA-SUB"_s }), 1);
    EXPECT_EQ(Count(u"MAT"_s, { u"M_MATNR"_s }, { u"TM-SUB"_s }), 1);
    // the parents keep their other rows
    EXPECT_EQ(Count(u"KATALOG"_s, { u"K_VARI"_s }, { u"TA-1"_s }), 2);
}

TEST_F(CatalogueRecords, Head_RootAndPlaceholderReadNothing)
{
    // Both numbers come with an empty version, and loading them must report no error. Code that
    // holds such a head can ask IsRoot or IsPlaceholder instead of looking for a row.
    for (const QString &number : { u"0"_s, u"$$"_s }) {
        TKnotenDaten head;
        head.LoadByKeyValues(dbs, { number, QString() });
        EXPECT_TRUE(head.Errors().IsEmpty()) << number.toStdString();
        EXPECT_EQ(head.GetKVari(), number);
        EXPECT_EQ(head.GetRecord().ValueOrEmpty(u"K_SACH"_s), number);
        EXPECT_TRUE(head.GetKVer().isEmpty());
        EXPECT_EQ(head.IsRoot(), number == u"0"_s);
        EXPECT_EQ(head.IsPlaceholder(), number == u"$$"_s);
        EXPECT_FALSE(head.IsModified());
    }
    TKnotenDaten fresh;
    fresh.InitNew(dbs);
    // A new head already has the running number that marks a head row.
    EXPECT_EQ(fresh.GetRecord().ValueOrEmpty(u"K_LFDNR"_s), u"00000"_s);
}

// --- parts lists -------------------------------------------------------------------------

TEST_F(CatalogueRecords, PartsList_OnlyHeadRowGivesEmptyList)
{
    TStueckliste list;
    list.SetAssembly(dbs, u"TA-HEAD"_s, V);
    // The head row does not count as an entry, yet its number 00000 is known to the list and has
    // the five characters that LfdNrSize returns.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.HeadLfdNr(), u"00000"_s);
    EXPECT_EQ(list.LfdNrSize(), 5);
    EXPECT_TRUE(list.IsValid());
}

TEST_F(CatalogueRecords, PartsList_OrderLevelsAndValidity)
{
    Head(u"TA-SEQ"_s, u"TM-A"_s);
    // Sequence number 9 has to come before 10, which a comparison as text would turn round. The
    // two rows with 10 follow in the order of their running numbers.
    Katalog(u"TA-SEQ"_s, u"00001"_s, u"TM-1"_s, QString(), u"10"_s);
    Katalog(u"TA-SEQ"_s, u"00002"_s, u"TM-SUB"_s, u"TA-SUB"_s, u"9"_s);
    Katalog(u"TA-SEQ"_s, u"00003"_s, u"TM-2"_s, QString(), u"10"_s);

    TStueckliste list;
    list.SetAssembly(dbs, u"TA-SEQ"_s, V);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetEntry(0)->GetLfdNr(), u"00002"_s);
    EXPECT_EQ(list.GetEntry(1)->GetLfdNr(), u"00001"_s);
    EXPECT_EQ(list.GetEntry(2)->GetLfdNr(), u"00003"_s);
    EXPECT_EQ(list.GetEntry(0)->GetSeqNr(), 9);
    // The level comes from the head row of TA-SUB; a plain material row has none.
    EXPECT_EQ(list.GetEntry(0)->Level(), u"LVL-SUB"_s);
    EXPECT_TRUE(list.GetEntry(1)->Level().isEmpty());
    EXPECT_EQ(list.GetEntry(1)->Material().GetMatNr(), u"TM-1"_s);
    EXPECT_EQ(list.StoredEntries().Count(), 3);
    EXPECT_TRUE(list.IsValid());

    // Gives entry 2 the number of entry 1. A running number may occur only once in a list.
    list.GetEntry(2)->SetLfdNr(u"00001"_s);
    EXPECT_FALSE(list.IsValid());
    // 0 is not accepted as the number of an entry. A1 is, so letters are allowed, and as it is
    // unique the whole list is valid again.
    list.GetEntry(2)->SetLfdNr(u"0"_s);
    EXPECT_FALSE(list.GetEntry(2)->IsValid());
    list.GetEntry(2)->SetLfdNr(u"A1"_s);
    EXPECT_TRUE(list.GetEntry(2)->IsValid());
    EXPECT_TRUE(list.IsValid());
    // the stored entries stay as loaded
    EXPECT_EQ(list.StoredEntries().GetItem(2)->GetLfdNr(), u"00003"_s);

    // before sequence numbers the running number is the order
    config.SetDatabaseVersion(4.5);
    list.SetAssembly(dbs, u"TA-SEQ"_s, V);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetEntry(0)->GetLfdNr(), u"00001"_s);
    // Without a stored sequence number the entry answers -2, and the list sorts it under
    // OrderKeyRenumber.
    EXPECT_EQ(list.GetEntry(0)->GetSeqNr(), -2);
    EXPECT_EQ(list.Entries().GetSortNumber(0), OrderKeyRenumber);
}

TEST_F(CatalogueRecords, PartsList_MatchesExceptIgnored)
{
    TStueckliste list;
    list.SetAssembly(dbs, u"TA-1"_s, V);
    ASSERT_EQ(list.Count(), 2);
    TStueckListenEntry copy;
    copy.CopyFrom(&dbs, *list.GetEntry(0));
    EXPECT_TRUE(copy.HasSameValues(*list.GetEntry(0)));
    // The time stamp is left out of the comparison even though the list of ignored columns is
    // empty.
    copy.SetFieldValue(u"KATALOG"_s, u"T_STAMP"_s, u"FFFFFFFF"_s);
    EXPECT_TRUE(copy.MatchesExceptIgnored(dbs, *list.GetEntry(0), {}));
    // A changed K_POS counts as a difference until it is named in the list. IsEqual takes no such
    // list and goes on seeing it.
    copy.SetFieldValue(u"KATALOG"_s, u"K_POS"_s, u"77"_s);
    EXPECT_FALSE(copy.MatchesExceptIgnored(dbs, *list.GetEntry(0), {}));
    EXPECT_TRUE(copy.MatchesExceptIgnored(dbs, *list.GetEntry(0), { u"K_SEQNR"_s, u"K_POS"_s }));
    EXPECT_FALSE(copy.IsEqual(*list.GetEntry(0)));
}

TEST_F(CatalogueRecords, Head_InsertWritesHeadRowAndNewMaterial)
{
    TKnotenDaten head;
    head.InitNew(dbs);
    head.SetKVari(u"TA-INS"_s);
    head.SetKVer(V);
    // Number and version are set twice, in the head row and in the material object, because the
    // two must agree for the insert.
    head.SetFieldValue(u"KATALOG"_s, u"K_MATNR"_s, u"TM-INS"_s);
    head.SetFieldValue(u"KATALOG"_s, u"K_MVER"_s, V);
    head.Material().SetMatNr(u"TM-INS"_s);
    head.Material().SetMatVer(V);
    ASSERT_TRUE(head.IsValid());
    // TM-INS is not in MAT yet, and the insert writes it along with the head row. An update with
    // an unknown material fails instead, as Head_MaterialNotInMatFailsAndChangesNothing shows.
    head.Insert(dbs, nullptr);
    EXPECT_TRUE(HeadExists(u"TA-INS"_s));
    EXPECT_EQ(Count(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, { u"TM-INS"_s, V }), 1);
    EXPECT_TRUE(SearchIndexKey().isEmpty());

    // Loads the rows into a second object, so the comparison covers what was stored and not just
    // what was set.
    TKnotenDaten read;
    read.LoadByKeyValues(dbs, { u"TA-INS"_s, V });
    EXPECT_TRUE(read.IsEqual(head));
    EXPECT_FALSE(read.IsModified());
}

TEST_F(CatalogueRecords, PartsList_Quantities)
{
    TStueckliste list;
    list.SetAssembly(dbs, u"TA-1"_s, V);
    ASSERT_GE(list.Count(), 1);
    TStueckListenEntry *entry = list.GetEntry(0);
    // An empty or only partly numeric text gives -1, so 2a is not read as 2. Point and comma both
    // count as the decimal sign: 1,5 is 1.5.
    const struct {
        QString text;
        double quantity;
    } cases[] = { { QString(), -1 }, { u"2a"_s, -1 }, { u"3"_s, 3 }, { u"2.5"_s, 2.5 },
        { u"1,5"_s, 1.5 } };
    for (const auto &c : cases) {
        entry->SetFieldValue(u"KATALOG"_s, u"K_MENGE"_s, c.text);
        EXPECT_DOUBLE_EQ(entry->GetQuantity(), c.quantity) << c.text.toStdString();
    }
}

TEST_F(CatalogueRecords, PartsList_RenameOfUnreadListLoadsAndRenamesEveryEntry)
{
    TStueckliste list;
    list.SetAssembly(dbs, u"TA-SUB"_s, V);
    // SetAssembly only notes the key; the rows are read when they are needed.
    EXPECT_FALSE(list.IsLoaded());
    // Renaming has to read the rows under TA-SUB first. If the list were read only afterwards, it
    // would look for TA-NEW, which has no rows.
    list.SetKVari(u"TA-NEW"_s);
    EXPECT_TRUE(list.IsModified());
    ASSERT_EQ(list.Count(), 2);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetEntry(i)->GetKVari(), u"TA-NEW"_s);
    // The stored entries keep the key under which the rows still lie in the database.
    EXPECT_EQ(list.StoredEntries().GetItem(0)->GetKVari(), u"TA-SUB"_s);

    TStueckliste copy;
    // The copy takes the entries in their present state, with the new name that has not been
    // saved.
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetEntry(1)->GetKVari(), u"TA-NEW"_s);
    EXPECT_TRUE(copy.GetEntry(1)->IsEqual(*list.GetEntry(1)));
    EXPECT_GT(list.LfdNrSize(), 0);
    EXPECT_EQ(copy.LfdNrSize(), list.LfdNrSize()) << "a copy keeps the width of the entries' numbers";
}

TEST_F(CatalogueRecords, PartsList_EntryInUseThroughItsDocumentLink)
{
    TStueckliste list;
    list.SetAssembly(dbs, u"TA-1"_s, V);
    ASSERT_EQ(list.Count(), 2);
    // The link DOC-ROW names both TA-1 and TM-1 and so belongs to entry 0. Entry 1 uses TA-SUB,
    // whose link DOC-ASM hangs on that assembly itself and does not count as use of this row.
    EXPECT_TRUE(list.GetEntry(0)->IsInUse(dbs));
    EXPECT_FALSE(list.GetEntry(1)->IsInUse(dbs));
}

} // namespace
