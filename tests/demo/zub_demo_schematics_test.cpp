// The schematics of the demo catalogue the build wrote, read through the
// program's schematic access on the real H2 database.

#include "demo/zub_demo_catalogue.h"
#include "demo/zub_demo_content.h"
#include "demo/zub_demo_dbs.h"
#include "demo/zub_demo_schematics.h"

#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "schematics/zub_edocu_items.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "schematics/zub_edocu_order_fields.h"
#include "schematics/zub_edocu_schematic.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "ui/zub_app_events.h"
#include "zub_demo_fixture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The catalogue is copied once for all tests of the suite, while each test opens its own
// configuration and connection on that copy. The tests share the database files, so a test that
// wrote to them would change what the others read.
class DemoSchematics : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // H2 is a Java database, so the Java VM has to run before a test connects.
        EnsureDemoJavaVM();
        s_folder = zubtest::NewFolder();
        s_project = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), s_folder);
    }

    void SetUp() override
    {
        // The copy is made once for the suite but checked here, so that every test reports a
        // failed copy. A fatal failure in SetUp keeps the test's body from running.
        ASSERT_FALSE(s_project.isEmpty()) << "the demo catalogue could not be copied";
        RegisterDatabaseDrivers();
        ASSERT_TRUE(config.OpenConfigFile(s_project, true));
        // The database object gets the opened configuration before it connects. Success is then
        // asked for separately, through IsConnected.
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
    }

    void TearDown() override
    {
        // The handlers a test sets hold references to its local variables, which are gone by now;
        // left in place, they could be called by the next test.
        ZubAppEvents().Clear();
        dbs.SetConnected(false);
    }

    static inline QString s_folder;
    static inline QString s_project;
    // Declared before dbs and therefore destroyed after it, so the configuration outlives the
    // database object that was given its address.
    TZubConfigExe config;
    TDemoDbs dbs;
};

} // namespace

TEST_F(DemoSchematics, TwoTranslatedSchematicsWithPngSheetsBelowTheStructureRoot)
{
    TEDocuPosition root;
    root.SetRoot();
    TEDocuStructLoadedNodes nodes;
    LoadStructNodes(dbs, root, u"EN"_s, nodes);
    // The loop below also uses the node's index for the machines, so the count must be right
    // before it starts.
    ASSERT_EQ(nodes.size(), 2u);
    // The content is built again from the small scale and the default seed and serves as the
    // expectation. This works because the same scale and seed give the same content.
    const TDemoContent content = BuildDemoContent(ZubDemo::SmallScale, ZubDemo::DefaultSeed);
    for (size_t m = 0; m < nodes.size(); ++m) {
        const TEDocuStructLoadedNode &node = *nodes[m];
        // The nodes come in the order of the machines: the first schematic belongs to machine 0,
        // the second to machine 1.
        EXPECT_EQ(node.Schema, DemoSchematicKey(content.Machines[m]));
        EXPECT_FALSE(node.Position.GetTitle(dbs, u"EN"_s).isEmpty());

        TEDocuSchematic schematic;
        schematic.Load(dbs, node.Schema, node.SchemaVer);
        EXPECT_EQ(schematic.DataVersion(), 2);
        EXPECT_EQ(
            schematic.GetPlanTitle(dbs, u"EN"_s), u"Circuit diagram "_s + content.Machines[m].Name);
        EXPECT_EQ(schematic.GetSheetTitle(dbs, u"2"_s, u"FR"_s), u"Entraînement"_s);
        // The name shown is the item's id with a minus sign in front: K1 gives "-K1".
        EXPECT_EQ(schematic.GetItemName(dbs, u"B"_s, u"K1"_s, u"DE"_s), u"-K1"_s);

        for (const QString &sheet : { u"1"_s, u"2"_s }) {
            QBuffer data;
            // Opened for both directions, because the blob is written into the buffer.
            ASSERT_TRUE(data.open(QIODevice::ReadWrite));
            // Key columns and key values are matched by their order, so both lists have to name
            // schematic, version and sheet alike.
            ASSERT_TRUE(dbs.ReadBlobToStream(u"ESHEET"_s,
                { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s }, data, u"ES_DATA"_s,
                { node.Schema, node.SchemaVer, sheet }));
            EXPECT_TRUE(data.data().startsWith("\x89PNG"));
            // Decoding the picture shows more than the signature does: the data is a readable
            // image of the expected size.
            EXPECT_EQ(QImage::fromData(data.data()).size(), QSize(1200, 850));
            // Each sheet is also a file in the copied folder, named after the schematic and the
            // sheet, with a hyphen between them.
            EXPECT_TRUE(QFileInfo::exists(s_folder + u'/' + ZubDemo::SchematicsFolder() + u'/'
                + node.Schema + u'-' + sheet + u".png"_s));
        }

        // every item's main location is a hotspot that names the item
        TZubRecords items;
        dbs.ReadRecords(items, u"EITEMS"_s, { node.Schema, node.SchemaVer },
            { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s });
        EXPECT_EQ(items.Count(), 5);
        for (int i = 0; i < items.Count(); ++i) {
            const QString id = items.GetRecord(i)->Value(u"EI_ITEMID"_s);
            TCustom2DStringArray locations;
            QString sheet;
            QString hotspot;
            // Goes from the item to its sheet and hotspot; GetHotspotItem then goes back from
            // these two and must arrive at the same id.
            GetItemAllLocations(
                dbs, node.Schema, node.SchemaVer, u"B"_s, id, locations, sheet, hotspot);
            ASSERT_GE(locations.RowCount(), 1) << id.toStdString();
            QString type;
            QString item;
            GetHotspotItem(dbs, node.Schema, node.SchemaVer, sheet, hotspot, type, item);
            EXPECT_EQ(item, id);
        }
        // The item's properties come as one text, a "name: value" line for each, with CR LF
        // between the lines and none after the last.
        EXPECT_EQ(GetEDocuFieldText(dbs, u"[SBV_BMK_PROPS]"_s, node.Schema, node.SchemaVer, u"B"_s,
                      u"Q1"_s, QString(), QString(), u"EN"_s),
            u"Rated current: 63 A\r\nManufacturer: Demo Elektrik\r\nVoltage: 400 V"_s);
    }
}

TEST_F(DemoSchematics, PartsLeadToTheMachinesPartsListsAndBack)
{
    const TDemoContent content = BuildDemoContent(ZubDemo::SmallScale, ZubDemo::DefaultSeed);
    const TDemoMachine &machine = content.Machines.front();
    const QString top = content.Assemblies[size_t(machine.MainAssembly)].Number;
    const QString schema = DemoSchematicKey(machine);
    // These two handlers tell the link functions what can be shown: only this machine's top
    // assembly and only its schematic. Everything else is answered with false.
    ZubAppEvents().OnCanShowAssembly = [&](QObject *, bool &found, const QString &,
                                           const QString &assembly) { found = assembly == top; };
    ZubAppEvents().OnCanShowSchematic = [&](QObject *, bool &found, const QString &shown,
                                            const QString &) { found = shown == schema; };
    TEDocuInMechanikLinks links;
    // Stops the test when there is no link, as the first one is used right below.
    ASSERT_TRUE(GetInMechanikLinks(dbs, links, schema, u"1"_s, u"P-K1"_s, u"1"_s));
    const TEDocuInMechanikLink &link = links.At(0);
    EXPECT_EQ(link.TopAssembly, top);

    // the parts-list row of that position links back to the item
    TZubRecords rows;
    // The values stand in the order of the columns: assembly, its version, material, its version.
    // Several rows may match; the first is used.
    dbs.ReadRecords(rows, u"KATALOG"_s,
        { link.Assembly, link.AssemblyVer, link.Material, link.MaterialVer },
        { u"K_VARI"_s, u"K_VER"_s, u"K_MATNR"_s, u"K_MVER"_s });
    ASSERT_GE(rows.Count(), 1);
    // The path leads from the machine's top assembly down to the assembly that holds the part.
    TNavigationPath path;
    path.AddModule(top, u"1"_s);
    path.AddModule(link.Assembly, link.AssemblyVer);
    TEDocuFromMechanikLinks items;
    GetFromMechanikLinks(dbs, items, path, link.Assembly, link.AssemblyVer,
        rows.GetRecord(0)->Value(u"K_LFDNR"_s), false, link.Material, link.MaterialVer);
    bool found = false;
    // Searches all links of the row, so the test does not depend on their number or order.
    for (int i = 0; i < items.Count(); ++i)
        found = found || (items.At(i).Schema == schema && items.At(i).ItemId == u"K1"_s);
    EXPECT_TRUE(found);
}
