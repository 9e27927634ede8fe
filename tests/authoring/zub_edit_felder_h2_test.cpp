// Editable field lists loaded for the tables of the demo catalogue in a real
// H2 database: fields the project's dictionary declares but the database
// lacks are dropped, as are fields nobody knows.

#include "authoring/zub_edit_felder.h"

#include "authoring/zub_edit_settings.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "support/zub_test_files.h"
#include "zub_authoring_fixture.h"
#include "zub_demo_h2.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace authoringtest;

namespace
{

// The fixture puts dictionary and database at odds over one field, MAT.M_FARBE, and offers a
// helper that stores a layout. The tests then load edit lists through dbs and compare the names,
// visibility and locks that come out.
class EditFelderDemo : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // a user field the project declares and the database never got
        ASSERT_TRUE(demo.Open({ .EditProject = [](TZubConfigXMLFast &file) {
            // The entry goes into the project file only. A size alone is enough to make M_FARBE a
            // user field of the dictionary, as the first test asserts before it relies on it.
            file.WriteInteger(u"DATABASE\\TABLES\\MAT\\Felder\\M_FARBE\\Size"_s, 20);
        } }));
    }

    // Stores a layout with its columns in the order of the names. The entries keep the default
    // settings of a new field, so a test that expects something hidden or locked sees the loader's
    // doing and not the layout's.
    void WriteLayout(const QString &key, const QStringList &names)
    {
        TStuecklistenFelder layout;
        for (const QString &name : names) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            // The layout takes over ownership of the entry, so field must not be used after this
            // call.
            layout.Add(std::move(field));
        }
        config.WriteStuecklistenFelder(key, layout);
    }
};

TEST_F(EditFelderDemo, LoadForTableDropsAConfiguredFieldTheDatabaseLacks)
{
    // Both halves of the setup are checked first. If M_FARBE were unknown to the dictionary or
    // present in the database, the list below would prove nothing about dropping it.
    ASSERT_TRUE(IsUserField(config, u"MAT"_s, u"M_FARBE"_s));
    ASSERT_FALSE(dbs.FieldExists(u"MAT"_s, u"M_FARBE"_s));
    WriteLayout(EditKeys::Material,
        { u"MAT.M_TEXTNR"_s, u"MAT.M_FARBE"_s, u"MAT.M_BESTNR"_s, u"MAT.M_GIBTSNICHT"_s });

    TEditFelder fields;
    fields.LoadForTable(u"MAT"_s, dbs, false);
    // Of the four configured names, M_FARBE and M_GIBTSNICHT go and the other two keep their
    // order. The key fields M_MATNR and M_VER are appended hidden, so four entries give a visible
    // count of 2.
    EXPECT_EQ(Names(fields),
        (QStringList { u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s, u"MAT.M_MATNR"_s, u"MAT.M_VER"_s }));
    EXPECT_EQ(fields.VisibleCount(), 2);

    // all fields: the dictionary's, less the one the database lacks
    fields.LoadForTable(u"MAT"_s, dbs, true);
    // The same object is loaded a second time. T_STAMP, which the layout does not name, shows that
    // the list now comes from the dictionary, and the check against the database still applies.
    EXPECT_EQ(fields.FindFeld(u"MAT.M_FARBE"_s), nullptr);
    EXPECT_NE(fields.FindFeld(u"MAT.T_STAMP"_s), nullptr);
    EXPECT_NE(fields.FindFeld(u"MAT.M_MATNR"_s), nullptr);
}

TEST_F(EditFelderDemo, DocumentLinksAndIconsLoadFromTheDatabase)
{
    TEditFelder links;
    links.LoadDokulinkFields(dbs);
    ASSERT_GT(links.Count(), 0);
    EXPECT_EQ(links.GetFeld(0)->Name(), u"DOKULINK.D_TEXT"_s);

    TEditFelder icons;
    icons.LoadIconFields(dbs);
    EXPECT_EQ(Names(icons), (QStringList { u"ICONS.I_ICON"_s, u"ICONS.I_HINT"_s }));
}

TEST_F(EditFelderDemo, SubstitutionItemFieldsLockTheStampAndPutHiddenOnesLast)
{
    WriteLayout(EditKeys::SubstSetItem, { u"MAT.T_STAMP"_s, u"MAT.M_BESTNR"_s });
    TEditFelder fields;
    fields.LoadSubstSetItemFields(dbs);
    EXPECT_EQ(Names(fields),
        (QStringList { u"MAT.T_STAMP"_s, u"MAT.M_BESTNR"_s, u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s,
            u"MAT.M_VER"_s }));
    // Only entry 0, the stamp, is locked, although the layout asked for it like any other field.
    // The index is streamed so that a failure names the entry.
    for (int i = 0; i < fields.Count(); ++i)
        EXPECT_EQ(fields.GetEditFeld(i)->Locked, i == 0) << i;
    EXPECT_EQ(fields.VisibleCount(), 4);
}

TEST_F(EditFelderDemo, QueryRowIsReadIntoTheRecordByTheListsPositions)
{
    TStuecklistenFelder layout;
    // The names stand in the same order as the columns of the SELECT below. Values are assigned by
    // position, so swapping two names here would put them under the wrong fields.
    for (const QString &name : { u"MAT.M_BESTNR"_s, u"MAT.M_MATNR"_s, u"MAT.M_VER"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        layout.Add(std::move(field));
    }
    const TZubQueryHandle query = dbs.CreateAbfrageSqlString(
        u"SELECT M_BESTNR, M_MATNR, M_VER FROM MAT ORDER BY M_MATNR"_s, {}, {});
    ASSERT_FALSE(dbs.AbfrageEof(query));
    TZubRecord record;
    // A value from before the call shows that reading a row replaces the record's content instead
    // of adding to it.
    record.SetValue(u"STALE"_s, u"x"_s);
    ReadQueryRowIntoRecord(dbs, layout, query, record);
    dbs.AbfrageClose(query);

    EXPECT_FALSE(record.HasField(u"STALE"_s));
    TZubRecord stored;
    // The same row is fetched again by its key, M_MATNR and M_VER, taken from the record just
    // read. Mixed-up positions would make this lookup miss or the order numbers differ.
    ASSERT_TRUE(dbs.ReadRecord(stored, u"MAT"_s,
        { record.ValueOrEmpty(u"M_MATNR"_s), record.ValueOrEmpty(u"M_VER"_s) },
        { u"M_MATNR"_s, u"M_VER"_s }));
    EXPECT_EQ(record.ValueOrEmpty(u"M_BESTNR"_s), stored.ValueOrEmpty(u"M_BESTNR"_s));
    EXPECT_EQ(record.FieldCount(), 3);
}

TEST_F(EditFelderDemo, AssemblyOfAMaterialIsFoundByItsHeadRow)
{
    TZubRecords heads;
    dbs.ReadRecords(heads, u"KATALOG"_s, { u"00000"_s }, { u"K_LFDNR"_s });
    const TZubRecord *head = nullptr;
    // The search stops at the first head row, one with running number 00000, whose material number
    // is filled; an empty one could not be looked up by material.
    for (int i = 0; i < heads.Count() && !head; ++i) {
        if (!heads.GetRecord(i)->ValueOrEmpty(u"K_MATNR"_s).isEmpty())
            head = heads.GetRecord(i);
    }
    ASSERT_NE(head, nullptr) << "the demo catalogue has no assembly with a material";

    QString vari;
    QString ver;
    QString level;
    TZubRecord row;
    // The expected values come from the returned row itself and not from head, since the same
    // material may head more than one assembly. Only the material number has to agree with head.
    ASSERT_TRUE(FindAssemblyOfMaterial(dbs, head->ValueOrEmpty(u"K_MATNR"_s),
        head->ValueOrEmpty(u"K_MVER"_s), vari, ver, level, &row));
    EXPECT_EQ(row.ValueOrEmpty(u"K_LFDNR"_s), u"00000"_s);
    EXPECT_EQ(row.ValueOrEmpty(u"K_MATNR"_s), head->ValueOrEmpty(u"K_MATNR"_s));
    EXPECT_EQ(vari, row.ValueOrEmpty(u"K_VARI"_s));
    EXPECT_EQ(level, row.ValueOrEmpty(u"K_EBENE"_s));
    // An unknown material gives false, and the row argument may be null when the caller does not
    // want the record.
    EXPECT_FALSE(
        FindAssemblyOfMaterial(dbs, u"KEIN-MATERIAL"_s, u"1"_s, vari, ver, level, nullptr));
}

} // namespace
