// The schematic panels on the demo catalogue's two schematics: the content
// tree, the item tree with its properties and parts.

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "schematics/widgets/zub_edocu_content_tree.h"
#include "schematics/widgets/zub_edocu_info_panel.h"
#include "schematics/widgets/zub_edocu_item_panel.h"
#include "schematics/widgets/zub_edocu_parts_panel.h"
#include "support/zub_test_files.h"
#include "ui/widgets/zub_form.h"
#include "schematics_demo_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// One object serves both needs of the panels: as a TZubForm it takes the configuration and the
// database, and as the provider it hands out its schematic by reference. Loading the schematic
// again therefore changes the object a panel asks for, not a copy.
class TPanelsDemoHost : public TZubForm, public IEDocuSchematicProvider
{
public:
    TEDocuSchematic &GetSchematic() override { return Schematic; }
    TEDocuSchematic Schematic;
};

class DemoSchematicPanels : public schematicstest::DemoCatalogueTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up ends only that function, so it has to be tested for
        // here before the database is used.
        DemoCatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        dbs.ReadRecords(heads, u"ESCHEMAHEAD"_s, {}, {});
        ASSERT_EQ(heads.Count(), 2);
    }

    void Load(int schematic)
    {
        // GetRecord's result is dereferenced unchecked, so the index must lie below heads.Count(),
        // which SetUp has asserted to be 2.
        const TZubRecord &head = *heads.GetRecord(schematic);
        host.Schematic.Load(
            dbs, head.ValueOrEmpty(u"EH_SCHEMA"_s), head.ValueOrEmpty(u"EH_SCHEMAVER"_s));
    }

    TPanelsDemoHost host;
    TZubRecords heads;
};

TEST_F(DemoSchematicPanels, BothSchematics_ContentTreeItemsPropertiesAndParts)
{
    for (int schematic = 0; schematic < heads.Count(); ++schematic) {
        SCOPED_TRACE(schematic);
        Load(schematic);
        auto *tree = new TFormEDocuContentTreePanel(&host);
        tree->Load();
        QStringList texts;
        for (QTreeWidgetItem *node : tree->NodesInTreeOrder())
            texts.append(TFormEDocuContentTreePanel::DisplayText(node));
        EXPECT_EQ(texts, (QStringList { u"Einspeisung"_s, u"Motorkreis"_s, u"Antrieb"_s }));
        // From the first sheet the next one is "2": "Motorkreis" stands between the two in the
        // tree but names no sheet.
        tree->FirstSheet();
        EXPECT_EQ(tree->GetNextSheet(), u"2"_s) << "the section is skipped";
        tree->LastSheet();
        QString sheet;
        QString text;
        EXPECT_TRUE(tree->CurrentSheet(sheet, text));
        EXPECT_EQ(sheet, u"2"_s);
        EXPECT_EQ(text, u"Antrieb"_s);

        auto *items = new TFormEDocuItemPanel(&host);
        items->ReloadItems(true);
        EXPECT_EQ(items->ComboBoxItems->count(), 2) << "=A1 and -M1 are the top items";
        items->SelectItem(u"B"_s, u"Q1"_s, u"1"_s);
        ASSERT_NE(items->Tree->currentItem(), nullptr);
        EXPECT_EQ(TFormEDocuItemPanel::RecordOf(items->Tree->currentItem())->ItemId, u"Q1"_s);
        // the chosen item's name with its description in the database language
        EXPECT_EQ(items->LabelItemName->text(), u"-Q1 (Hauptschalter)"_s);
        QStringList keys;
        for (int row = 0; row < items->InfoPanel->Grid->rowCount(); ++row)
            keys.append(items->InfoPanel->Grid->item(row, 0)->text());
        EXPECT_EQ(keys, (QStringList { u"Bemessungsstrom"_s, u"Spannung"_s, u"Hersteller"_s }));
        ASSERT_GE(items->PartsPanel->Grid->rowCount(), 1);
        // Only the start of the cell is compared, since further link pictures may follow the
        // details link. I0 refers to grid row 0.
        EXPECT_TRUE(items->PartsPanel->Grid->item(0, 0)->text().startsWith(
            u"<html><a href=\"I0\"><img src=\"ImgRelatedInfo\"></a>"_s));
        bool done = false;
        // DoIdle works in portions and sets done when nothing waits. The limit of 1000 calls turns
        // a loader that never finishes into a failed check instead of a hanging test.
        for (int calls = 0; !done && calls < 1000; ++calls)
            items->DoIdle(done);
        EXPECT_EQ(items->PendingLoads(), 0);
        // Both panels go before the next round, so the second schematic is read by new panels.
        delete items;
        delete tree;
    }
}

} // namespace
