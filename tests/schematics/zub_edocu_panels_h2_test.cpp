// The schematic panels on a real H2 catalogue: the content tree, the item
// properties, the parts of an item with their details, and the equipment
// item tree, as real widgets.

#include "foundation/core/zub_clock.h"
#include "schematics_h2_fixture.h"

#include "documents/widgets/zub_links_to_doku.h"
#include "documents/zub_doku_link_target.h"
#include "foundation/text/zub_html_snippets.h"
#include "schematics/widgets/zub_edocu_content_tree.h"
#include "schematics/widgets/zub_edocu_info_panel.h"
#include "schematics/widgets/zub_edocu_item_panel.h"
#include "schematics/widgets/zub_edocu_parts_panel.h"
#include "schematics/widgets/zub_schematics_services.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

using namespace Qt::StringLiterals;

namespace
{

// The schematics page's part: it holds the schematic the panels read.
class TSchematicHost : public TZubForm, public IEDocuSchematicProvider
{
public:
    TEDocuSchematic &GetSchematic() override { return Schematic; }
    TEDocuSchematic Schematic;
};

// Base of the fixtures below. It provides an empty schematic S1, version 1, and helpers that write
// rows for it; the rows come first, then LoadSchematic, then the panel under test.
class SchematicPanels : public schematicstest::SchematicsH2
{
protected:
    void SetUp() override
    {
        SchematicsH2::SetUp();
        config.SetDataBaseSprache(u"DE"_s);
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        const QStringList tables { u"ETREE"_s };
        QStringList errors;
        // The structure update is limited to the listed table. ETREE must be in place before
        // TreeRow can insert into it.
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();
        Head(u"S1"_s, u"1"_s);
    }

    void TearDown() override
    {
        // PartsPanel registers a sender that captures the test object. It is global state, so it
        // has to be cleared before that object is destroyed.
        SetDokuLinkSender({});
        SchematicsH2::TearDown();
    }

    // Reads the schematic into the host. The fixtures call it after their rows are written and
    // before they create a panel.
    void LoadSchematic() { host.Schematic.Load(dbs, u"S1"_s, u"1"_s); }

    // Inserts a row belonging to schematic S1, version 1. The prefix completes the names of the
    // two key columns: "ET" gives ET_SCHEMA and ET_SCHEMAVER. The names in fields are used as they
    // are, so they must carry the prefix themselves.
    void S1(const QString &table, std::initializer_list<std::pair<QString, QString>> fields,
        const QString &prefix)
    {
        TZubRecord row;
        row.SetValue(prefix + u"_SCHEMA"_s, u"S1"_s);
        row.SetValue(prefix + u"_SCHEMAVER"_s, u"1"_s);
        for (const auto &[name, value] : fields)
            row.SetValue(name, value);
        dbs.InsertRecord(table, row);
    }

    // One row of the content tree. The key is the level the row stands on, destKey the level that
    // opens below it, and sheet the page it leads to. The position lfdNr is text, so "10" and "2"
    // come into numeric order only through a natural sort.
    void TreeRow(const QString &key, const QString &lfdNr, const QString &destKey,
        const QString &sheet, const QString &title)
    {
        S1(u"ETREE"_s,
            { { u"ET_KEY"_s, key }, { u"ET_LFDNR"_s, lfdNr }, { u"ET_DESTKEY"_s, destKey },
                { u"ET_DESTSHEET"_s, sheet }, { u"ET_TITLE"_s, title } },
            u"ET"_s);
    }

    // An item of type B whose name is its id with a leading minus: K1 is named "-K1" and captioned
    // "K1". Without a parent both parent fields stay empty, which makes it a top item. Without
    // mainSheet and mainId it has no main location.
    void ItemRow(const QString &id, const QString &parent, const QString &sort,
        const QString &mainSheet = QString(), const QString &mainId = QString(),
        const QString &subItem = u"0"_s)
    {
        S1(u"EITEMS"_s,
            { { u"EI_ITEMTYPE"_s, u"B"_s }, { u"EI_ITEMID"_s, id }, { u"EI_NAME"_s, u"-"_s + id },
                { u"EI_NODECAPTION"_s, id },
                { u"EI_PARENTTYPE"_s, parent.isEmpty() ? QString() : u"B"_s },
                { u"EI_PARENTID"_s, parent }, { u"EI_SORT"_s, sort },
                { u"EI_MAINSHEET"_s, mainSheet }, { u"EI_MAINID"_s, mainId },
                { u"EI_ISSUBITEM"_s, subItem } },
            u"EI"_s);
    }

    // Attaches version 1 of a part to an item. The quantity is free text such as "1 Stk", not a
    // number.
    void PartLink(
        const QString &item, const QString &lfdNr, const QString &part, const QString &quantity)
    {
        S1(u"EPARTLINK"_s,
            { { u"EP_ITEMTYPE"_s, u"B"_s }, { u"EP_ITEMID"_s, item }, { u"EP_LFDNR"_s, lfdNr },
                { u"EP_PARTNO"_s, part }, { u"EP_PARTVER"_s, u"1"_s },
                { u"EP_QUANT"_s, quantity } },
            u"EP"_s);
    }

    // Version 1 of a part. The material's version is written only together with a material, so a
    // part without one leaves both link fields empty. EPARTS and EPARTLINK share the column prefix
    // EP.
    void Part(const QString &part, const QString &visible, const QString &orderNo,
        const QString &material = QString())
    {
        S1(u"EPARTS"_s,
            { { u"EP_PARTNO"_s, part }, { u"EP_PARTVER"_s, u"1"_s },
                { u"EP_VISIBLEPARTNO"_s, visible }, { u"EP_DESCRIPTION"_s, u"Text "_s + part },
                { u"EP_ORDERNO"_s, orderNo }, { u"EP_LINKPARTNO"_s, material },
                { u"EP_LINKPARTNOVER"_s, material.isEmpty() ? QString() : u"1"_s } },
            u"EP"_s);
    }

    // The texts of one grid column from top to bottom. A missing cell gives an empty string, so
    // the list always has as many entries as the grid has rows.
    static QStringList Column(const QTableWidget *grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts.append(grid->item(row, column) ? grid->item(row, column)->text() : QString());
        return texts;
    }

    TSchematicHost host;
};

// --- content tree ------------------------------------------------------------------------------

// Level 0: 2 (sheet 2 without title), 10 (section going to level A), 1
// (sheet 1). Level A: a section naming A again, sheet 3, sheet 1 again, and
// an untitled section.
class ContentTree : public SchematicPanels
{
protected:
    void SetUp() override
    {
        SchematicPanels::SetUp();
        // The level's rows are inserted as 2, 10, 1 so that neither insertion order nor plain text
        // order (1, 10, 2) can pass for the natural order 1, 2, 10.
        TreeRow(u"0"_s, u"2"_s, QString(), u"2"_s, QString());
        TreeRow(u"0"_s, u"10"_s, u"A"_s, QString(), u"Section"_s);
        TreeRow(u"0"_s, u"1"_s, QString(), u"1"_s, u"One"_s);
        TreeRow(u"A"_s, u"1"_s, u"A"_s, QString(), u"Loop"_s);
        TreeRow(u"A"_s, u"2"_s, QString(), u"3"_s, u"Three"_s);
        TreeRow(u"A"_s, u"3"_s, QString(), u"1"_s, u"One again"_s);
        TreeRow(u"A"_s, u"4"_s, QString(), QString(), QString());
        // Gives sheet 2 a title of its own, which the tree shows because the ETREE row for that
        // sheet has none.
        S1(u"ESHEET"_s, { { u"ES_SHEET"_s, u"2"_s }, { u"ES_TITLE"_s, u"Sheet two"_s } }, u"ES"_s);
        LoadSchematic();
        panel = new TFormEDocuContentTreePanel(&host);
        // The callbacks are set before Load, so whatever loading reports is recorded too. That is
        // why sheetChanges is compared with a lower bound and not an exact number.
        panel->OnSheetChanged = [this](TFormEDocuContentTreePanel *) { ++sheetChanges; };
        panel->OnPageLinkView
            = [this](TFormEDocuContentTreePanel *, const QString &zoom, const QString &top,
                  const QString &left) { views.append(zoom + u'/' + top + u'/' + left); };
        panel->Load();
    }

    // The first node in tree order with this display text, or nullptr. Callers that go on to use
    // the node need a title that exists.
    QTreeWidgetItem *NodeTitled(const QString &title)
    {
        for (QTreeWidgetItem *node : panel->NodesInTreeOrder())
            if (TFormEDocuContentTreePanel::DisplayText(node) == title)
                return node;
        return nullptr;
    }

    QString Selected() const
    {
        return TFormEDocuContentTreePanel::DisplayText(panel->TreeView->currentItem());
    }

    TFormEDocuContentTreePanel *panel = nullptr;
    int sheetChanges = 0;
    QStringList views;
};

TEST_F(ContentTree, Load_NaturalOrderTitleFallbackAndRecursionMarker)
{
    QStringList texts;
    for (QTreeWidgetItem *node : panel->NodesInTreeOrder())
        texts.append(TFormEDocuContentTreePanel::DisplayText(node));
    // The marker is compared in its translated form, so the expected list doesn't depend on the
    // language in force.
    const QString marker = TranslateW(u"!!Rekursion entdeckt!"_s);
    // Level 0 gives One (1), Sheet two (2) and Section (10). Section's level A follows it
    // directly: Loop with its marker, Three, One again and the untitled row, which shows an empty
    // text.
    EXPECT_EQ(texts,
        (QStringList { u"One"_s, u"Sheet two"_s, u"Section"_s, u"Loop"_s, marker, u"Three"_s,
            u"One again"_s, QString() }));
    // the marker is the only child of the node naming its own level
    QTreeWidgetItem *loop = NodeTitled(u"Loop"_s);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->childCount(), 1);
    // The marker node has no record behind it. Code that walks the tree must be ready for RecordOf
    // to return nullptr.
    EXPECT_EQ(TFormEDocuContentTreePanel::RecordOf(loop->child(0)), nullptr);
    // node texts are HTML labels
    EXPECT_EQ(NodeTitled(u"One again"_s)->text(0), TextToHtmlLabel(u"One again"_s));
}

TEST_F(ContentTree, Navigation_SkipsSectionsAndPicksTheFirstNodeOfASheet)
{
    // The start is a node without a sheet. Going forward, Loop and the marker are passed over
    // until Three names sheet 3; going back, the node before Section already names sheet 2.
    panel->TreeView->setCurrentItem(NodeTitled(u"Section"_s));
    EXPECT_EQ(panel->GetNextSheet(), u"3"_s);
    EXPECT_EQ(panel->GetPreviousSheet(), u"2"_s);
    QString sheet;
    QString text;
    // The result says whether the node names a sheet. The text is filled in either way, here with
    // "Section" although the call returns false.
    EXPECT_FALSE(panel->CurrentSheet(sheet, text));
    EXPECT_EQ(text, u"Section"_s);

    panel->NextSheet();
    EXPECT_EQ(Selected(), u"Three"_s);
    EXPECT_TRUE(panel->CurrentSheet(sheet, text));
    EXPECT_EQ(sheet, u"3"_s);

    // the last node naming a sheet names sheet 1, whose first node is "One"
    panel->LastSheet();
    // The last node with a sheet is "One again", but the move goes by sheet number and so ends on
    // the first node for sheet 1.
    EXPECT_EQ(Selected(), u"One"_s);
    // Nothing lies before the first sheet: the query returns an empty string and PreviousSheet
    // leaves the selection alone.
    EXPECT_EQ(panel->GetPreviousSheet(), QString());
    panel->PreviousSheet();
    EXPECT_EQ(Selected(), u"One"_s);

    EXPECT_TRUE(panel->GoToSheet(u"3"_s, u"150"_s, u"10"_s, u"20"_s));
    EXPECT_EQ(Selected(), u"Three"_s);
    // Index 2 in tree order is Section, the parent of Three. Going to a nested sheet has to open
    // it, or the selected node would stay out of sight.
    EXPECT_TRUE(panel->NodesInTreeOrder().at(2)->isExpanded()) << "parents opened";
    EXPECT_EQ(views.last(), u"150/10/20"_s);
    // An unknown sheet and an empty one are both refused. The empty one matters because section
    // nodes have an empty sheet and must not match it.
    EXPECT_FALSE(panel->GoToSheet(u"9"_s, QString(), QString(), QString()));
    EXPECT_FALSE(panel->GoToSheet(QString(), QString(), QString(), QString()));
    EXPECT_TRUE(panel->GoToTitle(u"Sheet two"_s, QString(), QString(), QString()));
    EXPECT_EQ(Selected(), u"Sheet two"_s);
    // The moves to Three, One, Three and Sheet two are four changes of sheet. Others may have been
    // counted before them.
    EXPECT_GE(sheetChanges, 4);

    panel->ShowContent(false);
    EXPECT_EQ(panel->TreeView->topLevelItemCount(), 0);
    // isHidden reads the widget's own flag. The panel is never shown in this test, so isVisible
    // would be false for its children in any case.
    EXPECT_FALSE(panel->PanelNotFound->isHidden());
    EXPECT_EQ(panel->GetNextSheet(), QString());
}

// --- item properties ---------------------------------------------------------------------------

TEST_F(SchematicPanels, InfoPanel_NaturalSortOrderAndEmptyItems)
{
    // Only the first element spells out std::pair; the others take their type from it. The sort
    // values 10, 1, 2 again tell natural order from text order.
    for (const auto &[sort, key] :
        { std::pair { u"10"_s, u"ten"_s }, { u"1"_s, u"one"_s }, { u"2"_s, u"two"_s } })
        S1(u"EITEMDATA"_s,
            { { u"ED_ITEMTYPE"_s, u"B"_s }, { u"ED_ITEMID"_s, u"K1"_s }, { u"ED_SORT"_s, sort },
                { u"ED_KEY"_s, key }, { u"ED_VALUE"_s, u"v"_s + sort } },
            u"ED"_s);
    LoadSchematic();
    auto *panel = new TFormEDocuDetailInfoPanel(&host);
    panel->ShowItem(u"B"_s, u"K1"_s);
    EXPECT_EQ(Column(panel->Grid, 0), (QStringList { u"one"_s, u"two"_s, u"ten"_s }));
    EXPECT_EQ(Column(panel->Grid, 1), (QStringList { u"v1"_s, u"v2"_s, u"v10"_s }));
    // The grid and the not-found panel take turns: with rows the grid shows, without rows the
    // other one does.
    EXPECT_TRUE(panel->PanelNotFound->isHidden());
    EXPECT_FALSE(panel->Grid->isHidden());

    // The same panel is used again, so this also checks that the rows of K1 are cleared and don't
    // remain for an item without properties.
    panel->ShowItem(u"B"_s, u"NONE"_s);
    EXPECT_EQ(panel->Grid->rowCount(), 0);
    EXPECT_FALSE(panel->PanelNotFound->isHidden());
    EXPECT_TRUE(panel->Grid->isHidden());
}

// --- parts of an item --------------------------------------------------------------------------

// Item K1 has the parts P1 (order number) and P2 (none), in EP_LFDNR order
// 2, 10; its name "-K1" is the array token of B1 and B2, which both lead to
// the row SUB/00002 holding M1/1; SUB/00003 holds M2 without version.
class PartsPanel : public SchematicPanels
{
protected:
    void SetUp() override
    {
        SchematicPanels::SetUp();
        // Document links are off by default here, so the expected cells hold no D link. The tests
        // about documents switch the option on themselves.
        config.WriteBool(u"VIEWER\\EDocu\\WithDocuLinks"_s, false);
        ItemRow(u"K1"_s, QString(), u"1"_s);
        Part(u"P1"_s, u"V-P1"_s, u"ORD-1"_s, u"M1"_s);
        Part(u"P2"_s, u"V-P2"_s, QString());
        // Position 10 is written before position 2, yet P1 at position 2 must come first in the
        // grid.
        PartLink(u"K1"_s, u"10"_s, u"P2"_s, u"3"_s);
        PartLink(u"K1"_s, u"2"_s, u"P1"_s, u"1 Stk"_s);
        Insert(u"MAT"_s, { { u"M_MATNR"_s, u"M1"_s }, { u"M_VER"_s, u"1"_s } });
        Insert(u"MAT"_s, { { u"M_MATNR"_s, u"M2"_s }, { u"M_VER"_s, QString() } });
        Row(u"TOP"_s, u"00000"_s, u"TOP"_s, QString());
        Row(u"TOP"_s, u"00001"_s, u"SUB"_s, QString());
        Row(u"SUB"_s, u"00000"_s, u"SUB"_s, QString());
        Row(u"SUB"_s, u"00002"_s, QString(), u"M1"_s, u"B1"_s);
        // The row for B2 names material M2 with an empty version, so its number is expected as
        // "M2", while the row for B1 gives "M1 / 1".
        Insert(u"KATALOG"_s,
            { { u"K_VARI"_s, u"SUB"_s }, { u"K_VER"_s, u"1"_s }, { u"K_LFDNR"_s, u"00003"_s },
                { u"K_MATNR"_s, u"M2"_s }, { u"K_MVER"_s, QString() }, { u"K_MENGE"_s, u"2"_s },
                { u"K_BMK"_s, u"B2"_s } });
        // B1 is listed with the tokens K1 and -K1, B2 with -K1 only. Through K_BMK, B1 leads to
        // catalogue row 00002 and B2 to row 00003, so row 00002 can be reached twice.
        for (const auto &[id, token] :
            { std::pair { u"B1"_s, u"K1"_s }, { u"B1"_s, u"-K1"_s }, { u"B2"_s, u"-K1"_s } })
            Insert(u"QKARRAY"_s,
                { { u"QKA_FELD"_s, u"KATALOG.K_BMK"_s }, { u"QKA_ARRAYID"_s, id },
                    { u"QKA_LFDNR"_s, token }, { u"QKA_TOKEN"_s, token } });
        // Ties the schematic to assembly TOP, whose row 00001 leads on to SUB and its two material
        // rows.
        MechLink(u"S1"_s, u"1"_s, u"TOP"_s);
        LoadSchematic();
        panel = new TFormEDocuDetailPartsPanel(&host);
        // Calls with check set are answered with true but not recorded, so commands holds only the
        // links sent without it. The lambda captures this, which is why TearDown clears the
        // sender.
        SetDokuLinkSender([this](bool check, const QStringList &fields) {
            if (!check)
                commands.append(fields.join(u'|'));
            return true;
        });
    }

    TFormEDocuDetailPartsPanel *panel = nullptr;
    QStringList commands;
};

TEST_F(PartsPanel, ShowItem_LinkPicturesPerRowKindAndCatalogueRows)
{
    panel->ShowItem(u"B"_s, u"K1"_s);
    EXPECT_EQ(Column(panel->Grid, 0),
        (QStringList { u"<html><a href=\"I0\"><img src=\"ImgRelatedInfo\"></a>"
                       "<a href=\"O0\"><img src=\"ImgShopBasket\"></a></html>"_s,
            u"<html><a href=\"I1\"><img src=\"ImgRelatedInfo\"></a></html>"_s,
            u"<html><a href=\"S2\"><img src=\"ImgLink_11\"></a></html>"_s,
            u"<html><a href=\"S3\"><img src=\"ImgLink_11\"></a></html>"_s }));
    QStringList numbers;
    for (const QString &cell : Column(panel->Grid, 1))
        numbers.append(HtmlToText(cell));
    // each catalogue row once, though two array values lead to it
    EXPECT_EQ(numbers, (QStringList { u"V-P1"_s, u"V-P2"_s, u"M1 / 1"_s, u"M2"_s }));
    // The space in "1 Stk" is shown as a non-breaking one. The order in LinkClicked still passes
    // on the quantity with its plain space.
    EXPECT_EQ(Column(panel->Grid, 3).at(0), u"<html>1&#160;Stk</html>"_s);
    EXPECT_TRUE(panel->PanelNotFound->isHidden());

    config.SetAuthoringMode(true);
    // The link pictures are made in ShowItem, so a changed setting takes effect only when the item
    // is shown again.
    panel->ShowItem(u"B"_s, u"K1"_s);
    EXPECT_FALSE(Column(panel->Grid, 0).at(0).contains(u"O0"_s)) << "no basket while authoring";
    config.SetAuthoringMode(false);
}

TEST_F(PartsPanel, ShowItem_NoPartsBeforeEquipmentIdsShowsTheNotFoundPanel)
{
    // The version is lowered after the panel was created, so it must be looked at when an item is
    // shown. Of the four rows only the two parts remain.
    config.SetDatabaseVersion(6.0);
    panel->ShowItem(u"B"_s, u"K1"_s);
    EXPECT_EQ(panel->Grid->rowCount(), 2) << "catalogue rows only from 6.1";
    // K2 has no part link, and its name "-K2" is not an array token either.
    ItemRow(u"K2"_s, QString(), u"2"_s);
    panel->ShowItem(u"B"_s, u"K2"_s);
    EXPECT_EQ(panel->Grid->rowCount(), 0);
    EXPECT_FALSE(panel->PanelNotFound->isHidden());
    EXPECT_TRUE(panel->Grid->isHidden());
    // An empty type and id are valid input and simply leave the grid empty.
    panel->ShowItem(QString(), QString());
    EXPECT_EQ(panel->Grid->rowCount(), 0);
}

TEST_F(PartsPanel, LinkClicked_OrdersSendsLinkCommandsAndIgnoresBadReferences)
{
    QStringList orders;
    ZubAppEvents().OnAddSchematicPartToBasket =
        [&orders](QObject *sender, const QString &schema, const QString &schemaVer,
            const QString &itemType, const QString &itemId, const QString &partNo,
            const QString &partVer, const QString &quantity) {
            EXPECT_EQ(sender, nullptr);
            orders.append(
                QStringList { schema, schemaVer, itemType, itemId, partNo, partVer, quantity }.join(
                    u'|'));
        };
    panel->ShowItem(u"B"_s, u"K1"_s);
    // In turn: no number after the letter, nothing after the letter, a row beyond the grid, an
    // unknown letter, and an empty reference. None of them may cause an order or a command.
    for (const QString &bad : { u"Ox"_s, u"O"_s, u"O99"_s, u"X0"_s, QString() })
        panel->LinkClicked(bad);
    EXPECT_TRUE(orders.isEmpty());
    EXPECT_TRUE(commands.isEmpty());

    panel->LinkClicked(u"O0"_s);
    // O0 is grid row 0, part P1: schematic S1, version 1, item type B, item K1, part P1, version
    // 1, then the quantity.
    EXPECT_EQ(orders, QStringList { u"S1|1|B|K1|P1|1|1 Stk"_s });
    panel->LinkClicked(u"S2"_s);
    // S2 is grid row 2, the first catalogue row. The command names its assembly SUB, version 1 and
    // row 00002; the last two fields stay empty.
    EXPECT_EQ(commands, QStringList { u"EL|SUB|1|00002||"_s });
}

TEST_F(PartsPanel, DocumentLinks_OnlyForMaterialsWithDocumentsAndOpenTheirList)
{
    const QStringList tables { u"DOKULINK"_s, u"DOKU"_s };
    QStringList errors;
    ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
        << errors.join(u'\n').toStdString();
    QString language;
    // The language is taken from the host, so that the inserted link carries the one the panel
    // looks for.
    host.GetDokuLanguage(language);
    Insert(u"DOKULINK"_s,
        { { u"D_KVARI"_s, QString() }, { u"D_KVER"_s, QString() }, { u"D_MATNR"_s, u"M1"_s },
            { u"D_MVER"_s, u"1"_s }, { u"D_SPRACH"_s, language }, { u"D_KNOTEN"_s, u"0"_s },
            { u"D_KNVER"_s, QString() }, { u"D_LFDNR"_s, u"1"_s } });
    config.WriteBool(u"VIEWER\\EDocu\\WithDocuLinks"_s, true);
    QStringList shown;
    // The shower is global and writes to the local list shown, so it has to be removed before the
    // test ends.
    SetEDocuMaterialDokuLinksShower(
        [&shown](QWidget *, const QPoint &, const QString &lang, const QString &material,
            const QString &version) { shown.append(lang + u'|' + material + u'|' + version); });
    panel->ShowItem(u"B"_s, u"K1"_s);
    // The end of the cell is compared to fix the order: the document link comes last, after the
    // basket.
    EXPECT_TRUE(
        Column(panel->Grid, 0)
            .at(0)
            .endsWith(
                u"<a href=\"O0\"><img src=\"ImgShopBasket\"></a><a href=\"D0\"><img src=\"ImgDoku\"></a></html>"_s));
    EXPECT_FALSE(Column(panel->Grid, 0).at(1).contains(u"D1"_s)) << "P2 names no material";
    panel->LinkClicked(u"D0"_s);
    EXPECT_EQ(shown, QStringList { language + u"|M1|1"_s });

    config.WriteBool(u"VIEWER\\EDocu\\WithDocuLinks"_s, false);
    // The option is read each time an item is shown, so switching it off removes the link without
    // a new panel.
    panel->ShowItem(u"B"_s, u"K1"_s);
    EXPECT_FALSE(Column(panel->Grid, 0).at(0).contains(u"D0"_s));
    SetEDocuMaterialDokuLinksShower({});
}

TEST_F(PartsPanel, DocumentLinks_TheProgramOpensTheListOfTheMaterialsDocuments)
{
    const QStringList tables { u"DOKULINK"_s, u"DOKU"_s };
    QStringList errors;
    ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
        << errors.join(u'\n').toStdString();
    QString language;
    host.GetDokuLanguage(language);
    // Two links for the same material that differ only in D_LFDNR. The test still expects a single
    // list to open.
    for (const QString &lfdnr : { u"1"_s, u"2"_s })
        Insert(u"DOKULINK"_s,
            { { u"D_KVARI"_s, QString() }, { u"D_KVER"_s, QString() }, { u"D_MATNR"_s, u"M1"_s },
                { u"D_MVER"_s, u"1"_s }, { u"D_SPRACH"_s, language }, { u"D_KNOTEN"_s, u"0"_s },
                { u"D_KNVER"_s, QString() }, { u"D_LFDNR"_s, lfdnr } });
    config.WriteBool(u"VIEWER\\EDocu\\WithDocuLinks"_s, true);
    // what the program registers at start-up
    RegisterSchematicsServices();
    panel->ShowItem(u"B"_s, u"K1"_s);

    // the list shows over the panel, owned by it; the user closes it
    int shown = 0;
    QTimer closer;
    closer.setInterval(20);
    // LinkClicked comes back only when the list is closed, so the closing has to happen from a
    // timer that fires in the list's own event loop. The timer must be running before the click.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The search covers only children of the panel, so finding the list also proves that the
        // panel owns it.
        for (TFormStdLinksToDoku *list : panel->findChildren<TFormStdLinksToDoku *>()) {
            if (list->isVisible()) {
                ++shown;
                list->reject();
            }
        }
    });
    closer.start();
    panel->LinkClicked(u"D0"_s);
    closer.stop();
    EXPECT_EQ(shown, 1) << "no document links list opened";
    // Takes back what RegisterSchematicsServices has set, so later tests start without a shower.
    SetEDocuMaterialDokuLinksShower({});
}

TEST_F(PartsPanel, Details_HeadPropertiesAndCatalogueLinks)
{
    for (const auto &[sort, key] : { std::pair { u"10"_s, u"ten"_s }, { u"2"_s, u"two"_s } })
        S1(u"EPARTDATA"_s,
            { { u"ED_PARTNO"_s, u"P1"_s }, { u"ED_PARTVER"_s, u"1"_s }, { u"ED_SORT"_s, sort },
                { u"ED_KEY"_s, key }, { u"ED_VALUE"_s, u"v"_s + sort } },
            u"ED"_s);
    ShowAssemblies({ u"TOP/1"_s });
    QStringList sent;
    bool accept = false;
    // The linker's result decides whether the link counts as accepted. accept is captured by
    // reference, so the test can change the answer between two clicks.
    SetEDocuPartsListLinker(
        [&](bool, const QString &assembly, const QString &, const QString &, const QString &) {
            sent.append(assembly);
            return accept;
        });
    auto *dialog = new TFormEDocuDetailPartsDataDlg(panel);
    dialog->ShowPart(u"P1"_s, u"1"_s);
    EXPECT_EQ(dialog->LabelPartNo->text(), u"V-P1"_s);
    EXPECT_EQ(dialog->LabelDescription->text(), u"Text P1"_s);
    EXPECT_EQ(dialog->LabelOrderNo->text(), u"ORD-1"_s);
    // The properties were inserted with the sort values 10 and 2 and must appear as 2, 10.
    EXPECT_EQ(Column(dialog->Grid, 0), (QStringList { u"two"_s, u"ten"_s }));
    ASSERT_EQ(dialog->GridLinks->rowCount(), 1);
    EXPECT_TRUE(dialog->GridLinks->item(0, 1)->text().endsWith(
        u"<a href=\"Index0\"><html><img src=\"ImgLink_11\"></html></a></html>"_s));
    EXPECT_TRUE(dialog->PanelNotFoundLinks->isHidden());

    // a refused link keeps the dialog open, an accepted one closes it
    dialog->show();
    dialog->LinkClicked(u"Index0"_s);
    EXPECT_EQ(sent, QStringList { u"TOP"_s });
    EXPECT_TRUE(dialog->isVisible());
    // Index7 lies beyond the only link row and Indexx has no number. Both are ignored, so the
    // linker isn't called a second time.
    dialog->LinkClicked(u"Index7"_s);
    dialog->LinkClicked(u"Indexx"_s);
    EXPECT_EQ(sent.size(), 1);
    accept = true;
    dialog->LinkClicked(u"Index0"_s);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));

    // P2 has no EPARTDATA rows and names no material, so the properties and the links each show
    // their not-found panel. The dialog is filled again without being rebuilt.
    dialog->ShowPart(u"P2"_s, u"1"_s);
    EXPECT_FALSE(dialog->PanelNotFound->isHidden());
    EXPECT_FALSE(dialog->PanelNotFoundLinks->isHidden());
}

TEST_F(PartsPanel, DetailsLink_OpensTheModalDialogForTheRowsPart)
{
    panel->ShowItem(u"B"_s, u"K1"_s);
    QString shownPart;
    // LinkClicked runs the dialog modally and returns only after it closes. The single shot is
    // queued first, so it runs inside the dialog's event loop, reads the part number and presses
    // OK.
    QTimer::singleShot(0, panel, [&shownPart] {
        auto *dialog
            = qobject_cast<TFormEDocuDetailPartsDataDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownPart = dialog->LabelPartNo->text();
        dialog->ButtonOK->click();
    });
    // I1 is grid row 1, which holds P2, so the dialog must show P2's visible number and not that
    // of the first part.
    panel->LinkClicked(u"I1"_s);
    EXPECT_EQ(shownPart, u"V-P2"_s);
    EXPECT_TRUE(panel->findChildren<TFormEDocuDetailPartsDataDlg *>().isEmpty()) << "freed";
}

// --- equipment item tree -----------------------------------------------------------------------

// R (main location 1/H-R) holds C0, C1, C2 and connects to C0; C0 has no
// main location but an ELINKS location on sheet 3; C1's only location is
// its main one on sheet 2; C2 holds the sub-item G (a part of C2). Z is a
// second top item.
class ItemPanel : public SchematicPanels
{
protected:
    void SetUp() override
    {
        SchematicPanels::SetUp();
        ItemRow(u"R"_s, QString(), u"1"_s, u"1"_s, u"H-R"_s);
        // C2 is written first but has sort value 10, so the children must come out as C0 (1), C1
        // (2), C2 (10).
        ItemRow(u"C2"_s, u"R"_s, u"10"_s, u"1"_s, u"H-C2"_s);
        ItemRow(u"C0"_s, u"R"_s, u"1"_s);
        ItemRow(u"C1"_s, u"R"_s, u"2"_s, u"2"_s, u"H-C1"_s);
        // The last argument marks G as a sub-item. The info tab therefore shows the properties of
        // its parent C2.
        ItemRow(u"G"_s, u"C2"_s, u"1"_s, u"1"_s, u"H-G"_s, u"1"_s);
        ItemRow(u"Z"_s, QString(), u"2"_s);
        S1(u"ECONNECTIONS"_s,
            { { u"EC_ITEMTYPE"_s, u"B"_s }, { u"EC_ITEMID"_s, u"R"_s }, { u"EC_LFDNR"_s, u"1"_s },
                { u"EC_DESTTYPE"_s, u"B"_s }, { u"EC_DESTITEM"_s, u"C0"_s } },
            u"EC"_s);
        S1(u"ELINKS"_s,
            { { u"EL_ITEMTYPE"_s, u"B"_s }, { u"EL_ITEMID"_s, u"C0"_s }, { u"EL_LFDNR"_s, u"1"_s },
                { u"EL_DESTSHEET"_s, u"3"_s }, { u"EL_DESTID"_s, u"H-C0"_s } },
            u"EL"_s);
        // Only C2 has a property. One row in the info grid while G is selected can thus come only
        // from C2.
        S1(u"EITEMDATA"_s,
            { { u"ED_ITEMTYPE"_s, u"B"_s }, { u"ED_ITEMID"_s, u"C2"_s }, { u"ED_SORT"_s, u"1"_s },
                { u"ED_KEY"_s, u"key"_s }, { u"ED_VALUE"_s, u"of C2"_s } },
            u"ED"_s);
        LoadSchematic();
        panel = new TFormEDocuItemPanel(&host);
        panel->resize(400, 600);
    }

    // Finds the first node of an item in tree order. Only nodes already loaded are seen, so a test
    // has to load the branch first. Nodes without a record are passed over.
    QTreeWidgetItem *Node(const QString &itemId)
    {
        for (QTreeWidgetItemIterator it(panel->Tree); *it != nullptr; ++it)
            if (const auto *record = TFormEDocuItemPanel::RecordOf(*it);
                record && record->ItemId == itemId)
                return *it;
        return nullptr;
    }

    // Decorates the node at once instead of waiting for the idle calls, then returns its text. The
    // placeholder makes a node that isn't there visible in the failure message.
    QString Text(const QString &itemId)
    {
        QTreeWidgetItem *node = Node(itemId);
        if (node == nullptr)
            return u"<none>"_s;
        panel->DecorateNode(node);
        return node->text(0);
    }

    // The expected text of a node that carries a location link: the caption with a space, then a
    // link whose target is the node's path, such as "0:2:".
    static QString Linked(const QString &caption, const QString &path)
    {
        return u"<html>"_s + TextToHtml(caption + u' ', true, true) + u"<a href=\""_s + path
            + u"\"><html><img src=\"ImgLink_11\"></html></a></html>"_s;
    }

    TFormEDocuItemPanel *panel = nullptr;
};

TEST_F(ItemPanel, SelectItem_LoadsTheAncestorsOfASubItem)
{
    QStringList selected;
    panel->OnItemSelected
        = [&selected](const QString &, const QString &id) { selected.append(id); };
    // G lies two levels down, so C2 and the root R must be loaded before G can be selected. Z is a
    // root of its own and stays out of the tree.
    panel->SelectItem(u"B"_s, u"G"_s, u"1"_s);
    ASSERT_NE(panel->Tree->currentItem(), nullptr);
    EXPECT_EQ(TFormEDocuItemPanel::RecordOf(panel->Tree->currentItem())->ItemId, u"G"_s);
    EXPECT_EQ(panel->Tree->topLevelItemCount(), 1);
    EXPECT_EQ(TFormEDocuItemPanel::RecordOf(panel->Tree->topLevelItem(0))->ItemId, u"R"_s);
    // The list is searched and not compared as a whole, since other selections may be reported on
    // the way to G.
    EXPECT_TRUE(selected.contains(u"G"_s));
    EXPECT_TRUE(panel->PanelNotFound->isHidden());
    // G is a part of C2: the tabs show C2's properties
    EXPECT_EQ(panel->InfoPanel->Grid->rowCount(), 1);
    EXPECT_EQ(panel->LabelItemName->text(), u"-G"_s);

    // the idle loader finishes the rest
    bool done = false;
    // The limit keeps a loader that never reports done from blocking the test run.
    for (int calls = 0; !done && calls < 1000; ++calls)
        panel->DoIdle(done);
    EXPECT_TRUE(done);
    EXPECT_EQ(panel->PendingLoads(), 0);
    EXPECT_EQ(panel->PendingDecorations(), 0);
}

TEST_F(ItemPanel, Idle_DecoratesTheSelectedNodeFirstEvenWhenItsTimeRunsOut)
{
    panel->show();
    panel->SelectItem(u"B"_s, u"G"_s, u"1"_s);
    QTreeWidgetItem *selected = panel->Tree->currentItem();
    ASSERT_NE(selected, nullptr);
    // The node must still be undecorated here, or the later check would prove nothing about the
    // idle call.
    ASSERT_FALSE(TFormEDocuItemPanel::RecordOf(selected)->Decorated);
    ASSERT_FALSE(TFormEDocuItemPanel::RecordOf(panel->Tree->topLevelItem(0))->Decorated)
        << "the root waits in the queue before the selected node";
    // the first node decorated takes longer than an idle call's share of
    // time (the test's clock moves on by 150 ms): the call stops after it
    qint64 now = 0;
    // The clock reads the local variable now, so it has to be reset before the test returns; that
    // happens right after the one idle call.
    SetClockSource([&now] { return now; });
    bool slowed = false;
    // Decorating a node sets its text, which raises itemChanged. std::exchange lets only the first
    // such change move the clock on, by 150 ms.
    QObject::connect(panel->Tree, &QTreeWidget::itemChanged, panel, [&slowed, &now] {
        if (!std::exchange(slowed, true))
            now += 150;
    });
    bool done = false;
    panel->DoIdle(done);
    SetClockSource({});
    EXPECT_TRUE(slowed);
    EXPECT_FALSE(done) << "more waits";
    // The time allowed just one decoration, and the root was ahead in the queue. So the selected
    // node must have been taken out of turn. G lies on the shown sheet 1, hence the plain label
    // without a link.
    EXPECT_TRUE(TFormEDocuItemPanel::RecordOf(selected)->Decorated);
    EXPECT_EQ(selected->text(0), TextToHtmlLabel(u"G"_s));
}

TEST_F(ItemPanel, PathIds_ThirdChildOfTheFirstTopNode)
{
    panel->SelectItem(u"B"_s, u"R"_s, u"1"_s);
    QTreeWidgetItem *top = panel->Tree->topLevelItem(0);
    ASSERT_NE(top, nullptr);
    panel->LoadNode(top);
    // connections group (no ELINKS rows: no locations group), C0, C1, C2
    ASSERT_GE(top->childCount(), 3);
    // A path id holds the zero-based position on each level, each followed by a colon. "0:2:" is
    // child 2 of the first top node; with the connections group at 0 and C0 at 1, that is C1.
    EXPECT_EQ(TFormEDocuItemPanel::RecordOf(top->child(2))->PathId, u"0:2:"_s);
    EXPECT_EQ(panel->FindNodeByPath(u"0:2:"_s), top->child(2));
    // An empty path and a position beyond the children both give nullptr.
    EXPECT_EQ(panel->FindNodeByPath(QString()), nullptr);
    EXPECT_EQ(panel->FindNodeByPath(u"0:9:"_s), nullptr);

    QString rootType, rootId, path;
    panel->Tree->setCurrentItem(top->child(2));
    panel->GetState(rootType, rootId, path);
    EXPECT_EQ(path, u"0:2:"_s);
    // Selecting an empty item clears the tree, so RestoreState has to load the root again from its
    // type and id before it can follow the path.
    panel->SelectItem(QString(), QString(), u"1"_s);
    EXPECT_EQ(panel->Tree->topLevelItemCount(), 0);
    panel->RestoreState(rootType, rootId, path, u"1"_s);
    EXPECT_EQ(TFormEDocuItemPanel::RecordOf(panel->Tree->currentItem())->PathId, u"0:2:"_s);
}

TEST_F(ItemPanel, Decoration_FollowsTheShownSheet)
{
    panel->SelectItem(u"B"_s, u"R"_s, u"1"_s);
    panel->LoadNode(panel->Tree->topLevelItem(0));
    // The expected link contains the node's path, so it is read from the record and not written
    // out here.
    const QString c1Path = TFormEDocuItemPanel::RecordOf(Node(u"C1"_s))->PathId;
    // C1's only location is on sheet 2, not shown
    EXPECT_EQ(Text(u"C1"_s), Linked(u"C1"_s, c1Path));
    // C0 has ELINKS on sheet 3 but no main location
    EXPECT_EQ(Text(u"C0"_s), TextToHtmlLabel(u"C0"_s));
    // a connection always carries the link
    QTreeWidgetItem *connection = panel->Tree->topLevelItem(0)->child(0)->child(0);
    // Child 0 of the root is the connections group, and its child 0 is the connection to C0, which
    // gives the path "0:0:0:". Its caption is the name "-C0", not the id.
    ASSERT_TRUE(TFormEDocuItemPanel::RecordOf(connection)->IsConnection());
    panel->DecorateNode(connection);
    EXPECT_EQ(connection->text(0), Linked(u"-C0"_s, u"0:0:0:"_s));

    panel->SetShownSheet(u"2"_s);
    // Another shown sheet changes which nodes need a link, so nodes already decorated are queued
    // again.
    EXPECT_GT(panel->PendingDecorations(), 0);
    // C1's main location is on sheet 2. Now that this sheet is shown, the link is dropped, while
    // the connection keeps its own.
    EXPECT_EQ(Text(u"C1"_s), TextToHtmlLabel(u"C1"_s));
    panel->DecorateNode(connection);
    EXPECT_EQ(connection->text(0), Linked(u"-C0"_s, u"0:0:0:"_s));
}

TEST_F(ItemPanel, Combo_ChangeWhileBusyIsIgnoredAndChoosingPostsTheAction)
{
    panel->ReloadItems(true);
    ASSERT_EQ(panel->ComboBoxItems->count(), 2);
    EXPECT_EQ(panel->ComboBoxItems->itemText(0), u"-R"_s);
    // Filling the combo box selects nothing: R and Z are listed, but no item is chosen yet.
    EXPECT_EQ(panel->ComboBoxItems->currentIndex(), -1);

    // selecting G moves the combo to its root while busy: the change must not
    // select the root instead
    panel->SelectItem(u"B"_s, u"G"_s, u"1"_s);
    EXPECT_EQ(panel->ComboBoxItems->currentIndex(), 0);
    EXPECT_EQ(TFormEDocuItemPanel::RecordOf(panel->Tree->currentItem())->ItemId, u"G"_s);
    EXPECT_EQ(panel->Tree->topLevelItemCount(), 1);
    // Four children are the connections group, C0, C1 and C2. A second load of the root would show
    // up as more.
    EXPECT_EQ(panel->Tree->topLevelItem(0)->childCount(), 4) << "the root loaded once";

    // a user change when idle selects the other top item
    panel->ComboBoxItems->setCurrentIndex(1);
    // With the panel idle, the same kind of change does count: entry 1 replaces the root R by Z.
    EXPECT_EQ(TFormEDocuItemPanel::RecordOf(panel->Tree->topLevelItem(0))->ItemId, u"Z"_s);

    // choosing a location node reports it once the posted action arrives
    panel->SelectItem(u"B"_s, u"C0"_s, u"1"_s, false, u"3"_s, u"H-C0"_s);
    // The extra arguments name sheet 3 and hotspot H-C0, so the selection goes to the matching
    // location node below C0 and not to C0 itself.
    QTreeWidgetItem *location = panel->Tree->currentItem();
    ASSERT_TRUE(TFormEDocuItemPanel::RecordOf(location)->IsLocation());
    QStringList chosen;
    panel->OnLocationChosen
        = [&chosen](const QString &sheet, const QString &hotspot, const QString &type,
              const QString &id, bool connection, bool isLocation) {
              chosen.append(QStringList { sheet, hotspot, type, id, QString::number(connection),
                  QString::number(isLocation) }
                                .join(u'|'));
          };
    panel->ChooseNode(location);
    EXPECT_TRUE(chosen.isEmpty()) << "queued, not called at once";
    // ChooseNode only posts the action; the callback runs when the event loop handles it.
    QCoreApplication::processEvents();
    // A location reports its sheet and hotspot with empty item type and id. The flags follow as 0
    // for connection and 1 for location.
    EXPECT_EQ(chosen, QStringList { u"3|H-C0|||0|1"_s });
}

} // namespace
