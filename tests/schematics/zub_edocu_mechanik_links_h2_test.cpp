// The links between parts-list entries and schematics on a real H2 catalogue,
// with the main window's "is it shown" answers played by the test.

#include "schematics_h2_fixture.h"

#include "model/zub_navigation_path.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// The catalogue: TOP/1 holds SUB/1, which holds the material M1 in row 00002
// (equipment id B1, whose array value is "-K12"); OTHER/1, not below TOP,
// holds M1 too, and TOP's own head row names M1. The schematic S1 (data
// version 2, documents TOP) has the part P1 for M1 on item PART and the items
// N1 and N2 whose names are text ids translated to "-K12" and "K12";
// S3:DE (translated, documents TOP) names an item K12 directly; S4:DE
// (documents TOP, never shown) names one "-K12"; S5:EN names one K12.
class MechanikLinks : public schematicstest::SchematicsH2
{
protected:
    void SetUp() override
    {
        SchematicsH2::SetUp();
        Insert(u"MAT"_s, { { u"M_MATNR"_s, u"M1"_s }, { u"M_VER"_s, u"1"_s } });
        Row(u"TOP"_s, u"00000"_s, u"TOP"_s, u"M1"_s);
        Row(u"TOP"_s, u"00001"_s, u"SUB"_s, QString());
        Row(u"SUB"_s, u"00000"_s, u"SUB"_s, QString());
        Row(u"SUB"_s, u"00002"_s, QString(), u"M1"_s, u"B1"_s);
        Row(u"OTHER"_s, u"00000"_s, u"OTHER"_s, QString());
        Row(u"OTHER"_s, u"00001"_s, QString(), u"M1"_s);
        Insert(u"QKARRAY"_s,
            { { u"QKA_FELD"_s, u"KATALOG.K_BMK"_s }, { u"QKA_ARRAYID"_s, u"B1"_s },
                { u"QKA_LFDNR"_s, u"1"_s }, { u"QKA_TOKEN"_s, u"-K12"_s } });

        Head(u"S1"_s, u"2"_s);
        MechLink(u"S1"_s, u"1"_s, u"TOP"_s);
        Insert(u"EPARTS"_s,
            { { u"EP_SCHEMA"_s, u"S1"_s }, { u"EP_SCHEMAVER"_s, u"1"_s },
                { u"EP_PARTNO"_s, u"P1"_s }, { u"EP_PARTVER"_s, u"1"_s },
                { u"EP_LINKPARTNO"_s, u"M1"_s }, { u"EP_LINKPARTNOVER"_s, u"1"_s } });
        Insert(u"EPARTLINK"_s,
            { { u"EP_SCHEMA"_s, u"S1"_s }, { u"EP_SCHEMAVER"_s, u"1"_s },
                { u"EP_ITEMTYPE"_s, u"B"_s }, { u"EP_ITEMID"_s, u"PART"_s },
                { u"EP_LFDNR"_s, u"1"_s }, { u"EP_PARTNO"_s, u"P1"_s },
                { u"EP_PARTVER"_s, u"1"_s } });
        Item(u"S1"_s, u"N1"_s, u"T-N1"_s);
        Item(u"S1"_s, u"N2"_s, u"T-N2"_s);
        Translation(u"S1"_s, u"T-N1"_s, u"DE"_s, u"-K12"_s);
        Translation(u"S1"_s, u"T-N2"_s, u"DE"_s, u"K12"_s);
        Translation(u"S1"_s, u"T-N2"_s, u"EN"_s, u"K12"_s);

        for (const QString &schema : { u"S3:DE"_s, u"S4:DE"_s, u"S5:EN"_s }) {
            Head(schema, u"2"_s);
            MechLink(schema, u"1"_s, u"TOP"_s);
        }
        Item(u"S3:DE"_s, u"PLAIN"_s, u"K12"_s);
        Item(u"S4:DE"_s, u"HIDDEN"_s, u"-K12"_s);
        Item(u"S5:EN"_s, u"ENGLISH"_s, u"K12"_s);
        ShowSchematics({ u"S1/1"_s, u"S3:DE/1"_s, u"S5:EN/1"_s });

        m_path.AddModule(u"TOP"_s, u"1"_s);
        m_path.AddModule(u"SUB"_s, u"1"_s);
    }

    QStringList FromLinks(bool onlyFirst = false, const TMechanikLinksAhead *ahead = nullptr)
    {
        TEDocuFromMechanikLinks links;
        GetFromMechanikLinks(
            dbs, links, m_path, u"SUB"_s, u"1"_s, u"00002"_s, onlyFirst, u"M1"_s, u"1"_s, ahead);
        QStringList texts;
        for (int i = 0; i < links.Count(); ++i) {
            const TEDocuFromMechanikLink &link = links.At(i);
            texts.append(
                link.Schema + u'/' + link.SchemaVer + u' ' + link.ItemType + u'/' + link.ItemId);
        }
        return texts;
    }

    bool HasLinks()
    {
        return HasFromMechanikLinks(dbs, m_path, u"SUB"_s, u"1"_s, u"00002"_s, u"M1"_s, u"1"_s);
    }

    TNavigationPath m_path;
};

QStringList InLinks(const TEDocuInMechanikLinks &links)
{
    QStringList texts;
    for (int i = 0; i < links.Count(); ++i) {
        const TEDocuInMechanikLink &link = links.At(i);
        texts.append(QStringList { link.TopAssembly, link.TopAssemblyVer, link.Assembly,
            link.AssemblyVer, link.Material, link.MaterialVer }
                         .join(u'/'));
    }
    return texts;
}

} // namespace

TEST_F(MechanikLinks, FromMechanik_OnEquipmentIdsFindsBothNameFormsInShownSchematics)
{
    // translated names: those of "K12" first, then those of "-K12"
    EXPECT_EQ(FromLinks(),
        QStringList({ u"S1/1 B/PART"_s, u"S1/1 B/N2"_s, u"S1/1 B/N1"_s, u"S3:DE/1 B/PLAIN"_s }));
    EXPECT_EQ(FromLinks(true), QStringList({ u"S1/1 B/PART"_s }));
    EXPECT_TRUE(HasLinks());

    // without the material link the first equipment item is the first link
    dbs.DeleteWhere(u"EPARTLINK"_s, { u"EP_ITEMID"_s }, { u"PART"_s });
    EXPECT_EQ(FromLinks(true), QStringList({ u"S1/1 B/N2"_s }));
}

TEST_F(MechanikLinks, FromMechanik_ReadAheadForManyRowsGivesTheSameLinks)
{
    const QStringList all
        = { u"S1/1 B/PART"_s, u"S1/1 B/N2"_s, u"S1/1 B/N1"_s, u"S3:DE/1 B/PLAIN"_s };
    TMechanikLinksAhead ahead;
    ahead.Read(dbs, u"SUB"_s, u"1"_s,
        { { u"00002"_s, u"M1"_s, u"1"_s, std::nullopt },
            { u"00009"_s, u"M9"_s, u"1"_s, std::nullopt } });
    ASSERT_NE(ahead.Parts(u"M1"_s, u"1"_s), nullptr);
    EXPECT_EQ(ahead.Parts(u"M1"_s, u"1"_s)->Count(), 1);
    EXPECT_EQ(ahead.Parts(u"M9"_s, u"1"_s)->Count(), 0);
    EXPECT_EQ(ahead.Parts(u"M2"_s, u"1"_s), nullptr);
    bool exists = false;
    QString equipment;
    ASSERT_TRUE(ahead.Row(u"SUB"_s, u"1"_s, u"00002"_s, exists, equipment));
    EXPECT_TRUE(exists);
    EXPECT_EQ(equipment, u"B1"_s);
    ASSERT_TRUE(ahead.Row(u"SUB"_s, u"1"_s, u"00009"_s, exists, equipment));
    EXPECT_FALSE(exists) << "no such row";
    EXPECT_FALSE(ahead.Row(u"TOP"_s, u"1"_s, u"00002"_s, exists, equipment))
        << "another assembly was not read ahead";
    EXPECT_EQ(FromLinks(false, &ahead), all);
    EXPECT_EQ(FromLinks(true, &ahead), QStringList({ u"S1/1 B/PART"_s }));

    // what was read ahead answers, not the database
    dbs.DeleteWhere(u"EPARTS"_s, { u"EP_LINKPARTNO"_s }, { u"M1"_s });
    dbs.DeleteWhere(u"KATALOG"_s, { u"K_VARI"_s, u"K_LFDNR"_s }, { u"SUB"_s, u"00002"_s });
    EXPECT_EQ(FromLinks(false, &ahead), all);
    EXPECT_TRUE(FromLinks().isEmpty());
    ahead.Clear();
    EXPECT_EQ(ahead.Parts(u"M1"_s, u"1"_s), nullptr);
    EXPECT_TRUE(FromLinks(false, &ahead).isEmpty());
}

TEST_F(MechanikLinks, FromMechanik_EquipmentIdsTheEntriesBringAreNotReadAgain)
{
    // the row is gone from the database: only what the entries bring answers
    dbs.DeleteWhere(u"KATALOG"_s, { u"K_VARI"_s, u"K_LFDNR"_s }, { u"SUB"_s, u"00002"_s });
    TMechanikLinksAhead ahead;
    ahead.Read(dbs, u"SUB"_s, u"1"_s,
        { { u"00002"_s, u"M1"_s, u"1"_s, u"B1"_s }, { u"00003"_s, u"M9"_s, u"1"_s, QString() } });
    bool exists = false;
    QString equipment;
    ASSERT_TRUE(ahead.Row(u"SUB"_s, u"1"_s, u"00002"_s, exists, equipment));
    EXPECT_TRUE(exists);
    EXPECT_EQ(equipment, u"B1"_s);
    ASSERT_TRUE(ahead.Row(u"SUB"_s, u"1"_s, u"00003"_s, exists, equipment));
    EXPECT_TRUE(exists) << "a row without an equipment id";
    EXPECT_TRUE(equipment.isEmpty());
    EXPECT_FALSE(ahead.Row(u"TOP"_s, u"1"_s, u"00002"_s, exists, equipment));
    EXPECT_EQ(FromLinks(false, &ahead),
        QStringList({ u"S1/1 B/PART"_s, u"S1/1 B/N2"_s, u"S1/1 B/N1"_s, u"S3:DE/1 B/PLAIN"_s }));

    // one entry without it: the rows are read, and the deleted one is missing
    ahead.Read(dbs, u"SUB"_s, u"1"_s,
        { { u"00002"_s, u"M1"_s, u"1"_s, u"B1"_s }, { u"00003"_s, u"M9"_s, u"1"_s, {} } });
    ASSERT_TRUE(ahead.Row(u"SUB"_s, u"1"_s, u"00002"_s, exists, equipment));
    EXPECT_FALSE(exists);

    // before equipment ids the given ones count no more than read ones
    config.SetDatabaseVersion(6.0);
    ahead.Read(dbs, u"SUB"_s, u"1"_s, { { u"00002"_s, u"M1"_s, u"1"_s, u"B1"_s } });
    EXPECT_FALSE(ahead.Row(u"SUB"_s, u"1"_s, u"00002"_s, exists, equipment));
}

TEST_F(MechanikLinks, FromMechanik_BeforeEquipmentIdsOnlyPartsCount)
{
    config.SetDatabaseVersion(6.0);
    EXPECT_EQ(FromLinks(), QStringList({ u"S1/1 B/PART"_s }));
    dbs.DeleteWhere(u"EPARTLINK"_s, { u"EP_ITEMID"_s }, { u"PART"_s });
    EXPECT_FALSE(HasLinks());
    config.SetDatabaseVersion(4.7);
    EXPECT_FALSE(HasLinks());
}

TEST_F(MechanikLinks, FromMechanik_NothingWhileNoPageHoldsTheSchematics)
{
    ZubAppEvents().OnCanShowSchematic = nullptr;
    EXPECT_FALSE(HasLinks());
    ShowSchematics({ u"S2/1"_s });
    EXPECT_FALSE(HasLinks());
    // a path without the documented assemblies reaches no schematic either
    ShowSchematics({ u"S1/1"_s });
    m_path.Clear();
    m_path.AddModule(u"OTHER"_s, u"1"_s);
    EXPECT_FALSE(HasLinks());
}

TEST_F(MechanikLinks, FromMechanik_AMinusSignAloneStaysAsItIs)
{
    dbs.DeleteWhere(u"EPARTLINK"_s, { u"EP_ITEMID"_s }, { u"PART"_s });
    TZubRecord token;
    token.SetValue(u"QKA_TOKEN"_s, u"-"_s);
    dbs.UpdateRecord(u"QKARRAY"_s, { u"QKA_ARRAYID"_s }, nullptr, token, { u"B1"_s });
    Item(u"S3:DE"_s, u"MINUS"_s, u"-"_s);
    Item(u"S3:DE"_s, u"DOUBLE"_s, u"--"_s);
    EXPECT_EQ(FromLinks(), QStringList({ u"S3:DE/1 B/MINUS"_s, u"S3:DE/1 B/DOUBLE"_s }));
}

TEST_F(MechanikLinks, InMechanik_OnePositionBelowTheShownTopAndNeverAHeadRow)
{
    TEDocuInMechanikLinks links;
    // while no page shows TOP there is nothing
    EXPECT_FALSE(GetInMechanikLinks(dbs, links, u"S1"_s, u"1"_s, u"P1"_s, u"1"_s));
    EXPECT_EQ(links.Count(), 0);

    ShowAssemblies({ u"TOP/1"_s });
    EXPECT_TRUE(GetInMechanikLinks(dbs, links, u"S1"_s, u"1"_s, u"P1"_s, u"1"_s));
    EXPECT_EQ(InLinks(links), QStringList({ u"TOP/1/SUB/1/M1/1"_s }));

    // a second EMECHLINK row to the same top finds the same position once
    MechLink(u"S1"_s, u"2"_s, u"TOP"_s);
    EXPECT_TRUE(GetInMechanikLinks(dbs, links, u"S1"_s, u"1"_s, u"P1"_s, u"1"_s));
    EXPECT_EQ(links.Count(), 1);

    // rows the display filter hides do not count
    dbs.DeleteWhere(u"KATALOG"_s, { u"K_VARI"_s, u"K_LFDNR"_s }, { u"SUB"_s, u"00002"_s });
    Insert(u"KATALOG"_s,
        { { u"K_VARI"_s, u"SUB"_s }, { u"K_VER"_s, u"1"_s }, { u"K_LFDNR"_s, u"00002"_s },
            { u"K_MATNR"_s, u"M1"_s }, { u"K_MVER"_s, u"1"_s }, { u"K_POS"_s, u"HIDE"_s } });
    HideMarkedRows(u"KATALOG"_s, u"K_POS"_s);
    EXPECT_FALSE(GetInMechanikLinks(dbs, links, u"S1"_s, u"1"_s, u"P1"_s, u"1"_s));
}

TEST_F(MechanikLinks, InMechanik_MissingPartOrMaterialGivesNothing)
{
    ShowAssemblies({ u"TOP/1"_s });
    TEDocuInMechanikLinks links;
    EXPECT_FALSE(GetInMechanikLinks(dbs, links, u"S1"_s, u"1"_s, u"NOPART"_s, u"1"_s));
    dbs.DeleteWhere(u"MAT"_s, { u"M_MATNR"_s }, { u"M1"_s });
    EXPECT_FALSE(GetInMechanikLinks(dbs, links, u"S1"_s, u"1"_s, u"P1"_s, u"1"_s));
}
