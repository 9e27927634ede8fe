// The substitution page on the demo catalogue in a real H2 database, with
// chains the case adds to its copy: the display model of a chain (orderable
// sets, quantities, stripes, the highlighted material), the options the page
// keeps, the versions that offer the page, the row's own chain before its
// material's, and the basket pictures of the graph clicked with the mouse.

#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "relatedinfo/widgets/zub_subst_anz.h"
#include "relatedinfo/zub_subst_config.h"
#include "relatedinfo/zub_subst_sets.h"
#include "relatedinfo/zub_related_info_registry.h"
#include "search/zub_subst_search.h"

#include "support/zub_test_support.h"

#include "authoring/zub_substitution_sets.h"
#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_flyer.h"
#include "plugins/zub_plugin_records.h"
#include "ui/zub_app_events.h"

#include "zub_demo_h2.h"

#include <QCursor>
#include <QTimer>
#include <QFontDatabase>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Cases store options under the same key that ShowPage gives to LoadSettings, so options saved
// before ShowPage are the ones its graph is drawn with.
const QString PageKey = SubstDisplay::PageKey.toString();

// What reached the basket.
struct TBasketCall {
    TZubRecords Records;
    bool ShowQuantityDialog = false;
    // Compared as an int with boSubst; -1 stands until the handler has filled it in.
    int Origin = -1;
};

// Fixture for the chain cases. SetUp picks a catalogue row without a chain, the Add helpers hang
// sets and links on it, and BuildModel or ShowPage turns them into a display model or a visible
// graph. Clicks on that graph end in the basket list through the application event that SetUp
// hooks. The Add helpers write to the database, so the cases run them inside InOneTransaction.
class SubstH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves just the function it stands in. This wrapper makes SetUp return
        // too, so nothing below runs on a database that failed to open.
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        // The font is registered before the next line asks for it by family name, because the text
        // widths in the graph come from the application font.
        QFontDatabase::addApplicationFont(QString::fromUtf8(SUBST_TEST_FONT));
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
        vis.Reload();
        owner = std::make_unique<TZubForm>();
        demo.Attach(*owner);
        language = config.GetDataBaseSprache();
        // Fills partRow and version, which RowKey, the Add helpers and BuildModel read, so it has
        // to succeed before a case starts.
        ASSERT_NO_FATAL_FAILURE(FindPartRow());
        ZubAppEvents().OnAddRecordsToBasket = [this](QObject *, TZubRecords *records, bool,
                                                  bool showQuantityDialog,
                                                  const TNavigationPath *, int origin) {
            TBasketCall call;
            // The record list belongs to the caller of the event, while the cases look at the
            // records long after the click, so they are taken over here.
            call.Records.Assign(*records);
            call.ShowQuantityDialog = showQuantityDialog;
            call.Origin = origin;
            basket.push_back(std::move(call));
            return true;
        };
    }
    void TearDown() override
    {
        // The owner goes first, with the pages still parented to it, while the database and the
        // event hooks exist.
        owner.reset();
        // The basket handler captures this fixture, so it must be gone before the fixture is
        // destroyed.
        ZubAppEvents().Clear();
        TDemoH2Test::TearDown();
    }

    // A part row of an assembly: the place of our chains.
    void FindPartRow()
    {
        // Scans the whole catalogue and keeps the first row that has a material number, has an
        // empty K_SACH, is no head row and has no substitution yet. The last condition matters
        // because block counts such as 2 or 4 hold only if the chains a case adds are the row's
        // sole ones.
        TZubRecords rows;
        dbs.ReadRecords(rows, u"KATALOG"_s, {}, {});
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (!row.ValueOrEmpty(u"K_MATNR"_s).isEmpty() && row.ValueOrEmpty(u"K_SACH"_s).isEmpty()
                && !TZubDbs::IsModuleHeadRecord(row)
                && !HasSubstitution(dbs, row.ValueOrEmpty(u"K_VARI"_s),
                    row.ValueOrEmpty(u"K_VER"_s), row.ValueOrEmpty(u"K_LFDNR"_s),
                    row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s))) {
                // Copied into the member, since row refers into the local list, which ends with
                // this method.
                partRow = row;
                break;
            }
        }
        // If no row qualified, partRow has no fields and SetUp stops here instead of letting cases
        // work with empty keys.
        ASSERT_GT(partRow.FieldCount(), 0);
        // The row's assembly version also serves as the version of the sets, materials and links
        // the helpers add, so their keys match one another.
        version = partRow.Value(u"K_VER"_s);
    }

    TRelInfoPartsListKey RowKey() const
    {
        // The texts go by position: 0 to 2 are assembly, version and running number, 5 and 6 are
        // material and its version, and the rest stay empty. A case that wants an unknown entry
        // overwrites 2 and 5.
        return { { partRow.Value(u"K_VARI"_s), version, partRow.Value(u"K_LFDNR"_s), QString(),
            QString(), partRow.Value(u"K_MATNR"_s), partRow.ValueOrEmpty(u"K_MVER"_s), QString(),
            QString() } };
    }

    // A material of our own, a copy of the row's material.
    void AddMaterial(const QString &number, bool orderable = true)
    {
        TZubRecord material;
        ASSERT_TRUE(dbs.ReadRecord(material, u"MAT"_s,
            { partRow.Value(u"K_MATNR"_s), partRow.ValueOrEmpty(u"K_MVER"_s) },
            { u"M_MATNR"_s, u"M_VER"_s }));
        // Number, version and order flag are replaced. Other fields, such as M_BESTNR, keep the
        // values of the row's material, which gives the hint case a detail to show.
        material.SetValue(u"M_MATNR"_s, number);
        material.SetValue(u"M_VER"_s, version);
        material.SetBoolValue(u"M_BESTFLAG"_s, orderable);
        dbs.InsertRecord(u"MAT"_s, material);
    }

    // A set with its materials and their quantities.
    void AddSet(const QString &set, bool orderable,
        const QList<std::pair<QString, QString>> &materials)
    {
        TZubRecord record;
        record.SetValue(u"ST_ST_NR"_s, set);
        record.SetValue(u"ST_VER"_s, version);
        record.SetBoolValue(u"ST_BESTFLAG"_s, orderable);
        dbs.InsertRecord(u"S_SET"_s, record);
        // Counts up before use, so the first pair gets 1 and the second 2. In SET-F1 that makes
        // SX-F1 item 1 and SX-NOMAT item 2, the order in which the cases index the materials.
        int lfdnr = 0;
        for (const auto &[material, quantity] : materials) {
            TZubRecord item;
            item.SetValue(u"SI_ST_NR"_s, set);
            item.SetValue(u"SI_ST_VER"_s, version);
            item.SetValue(u"SI_LFDNR"_s, QString::number(++lfdnr));
            item.SetValue(u"SI_MATNR"_s, material);
            item.SetValue(u"SI_MVER"_s, version);
            // May be empty on purpose: the model and the basket then show the quantity 0.
            item.SetValue(u"SI_MENGE"_s, quantity);
            item.SetValue(u"SI_MENGEART"_s, u"ST"_s);
            dbs.InsertRecord(u"S_ITEMS"_s, item);
        }
    }

    // A link; the place fields empty for a link between sets.
    void AddLink(const QString &source, const QString &dest, bool back, const QString &vari = {},
        const QString &lfdnr = {}, const QString &matnr = {})
    {
        TZubRecord link;
        link.SetValue(u"SC_VARI"_s, vari);
        // A version is written only beside a filled key. A link between sets thus has an empty
        // place, and a link for a material in general has an empty assembly version.
        link.SetValue(u"SC_VER"_s, vari.isEmpty() ? QString() : version);
        link.SetValue(u"SC_LFDNR"_s, lfdnr);
        link.SetValue(u"SC_MATNR"_s, matnr);
        link.SetValue(u"SC_MVER"_s, matnr.isEmpty() ? QString() : version);
        link.SetValue(u"SC_ST_SOURCE"_s, source);
        link.SetValue(u"SC_ST_SOURCE_VER"_s, source.isEmpty() ? QString() : version);
        link.SetBoolValue(u"SC_BACKFLAG"_s, back);
        link.SetValue(u"SC_ST_DEST"_s, dest);
        link.SetValue(u"SC_ST_DEST_VER"_s, version);
        link.SetValue(u"SC_ST_DEST_SORT"_s, u"1"_s);
        dbs.InsertRecord(u"S_CHAIN"_s, link);
    }

    // The row's own chain: the anchor set SET-A (not orderable by its flag),
    // forward SET-F1 (one material without MAT row) and on to SET-F2 (not
    // orderable by its flag), backward SET-B1; SX-HI stands in SET-F2 and
    // SET-B1.
    void AddRowChain()
    {
        // SX-NOMAT is left out here, so its item in SET-F1 points to a material that has no MAT
        // row.
        for (const QString &number : { u"SX-A"_s, u"SX-F1"_s, u"SX-F2"_s, u"SX-HI"_s })
            AddMaterial(number);
        AddSet(u"SET-A"_s, false, { { u"SX-A"_s, u"1"_s } });
        AddSet(u"SET-F1"_s, true, { { u"SX-F1"_s, QString() }, { u"SX-NOMAT"_s, u"2"_s } });
        AddSet(u"SET-F2"_s, false, { { u"SX-F2"_s, u"1"_s }, { u"SX-HI"_s, u"4"_s } });
        AddSet(u"SET-B1"_s, true, { { u"SX-HI"_s, u"3"_s }, { u"SX-F1"_s, QString() } });
        // Source and target are the same set: this link ties SET-A to the row as its anchor. It
        // names the position and no material, which is what LoadForPosition looks for.
        AddLink(u"SET-A"_s, u"SET-A"_s, false, partRow.Value(u"K_VARI"_s),
            partRow.Value(u"K_LFDNR"_s));
        // From here the links run between sets. The resulting depths are SET-A 0, SET-F1 1 and
        // SET-F2 2, with SET-B1 on the backward side of SET-A.
        AddLink(u"SET-A"_s, u"SET-F1"_s, false);
        AddLink(u"SET-F1"_s, u"SET-F2"_s, false);
        AddLink(u"SET-A"_s, u"SET-B1"_s, true);
    }

    // The display model of the row's chain with the options and highlight.
    void BuildModel(TSubstAnker &anchor, const TSubstitutionConfig &options,
        const TSubstHighLight *highlight)
    {
        TEditSubstitution substitution;
        substitution.LoadForPosition(
            dbs, partRow.Value(u"K_VARI"_s), version, partRow.Value(u"K_LFDNR"_s));
        TIconCalculatorSubstitution icons;
        icons.Init({});
        // The context holds addresses of locals and of the caller's arguments, so it is good for
        // this one call. The result goes into anchor, which the caller owns.
        TSubstLoadContext context;
        context.Database = &dbs;
        context.HighLight = highlight;
        context.IconCalculator = &icons;
        context.Options = &options;
        context.Language = language;
        context.Vis = &vis;
        BuildSubstAnchor(substitution, anchor, context);
    }

    // The page for the row and its detail form showing the chain.
    TRelatedInfoSubstForm *ShowPage(TRelatedInfoSubst &page, const TRelInfoPartsListKey &key)
    {
        // Settings and key come before ShowDetail, as the detail form draws the chain from what
        // the page holds by then.
        page.LoadSettings(PageKey);
        page.SetPartsListKey(key, nullptr);
        // The host is a member because the returned form lives inside it and the case goes on
        // using the form after this method returns.
        host = std::make_unique<QWidget>();
        host->resize(900, 500);
        page.ShowDetail(host.get());
        host->show();
        // Null if the page made no such form, so callers assert on the result before using it.
        return qobject_cast<TRelatedInfoSubstForm *>(page.DetailForm());
    }

    static TSubstBlock *BlockOf(const TSubstAnz &graph, const QString &set)
    {
        for (TSubstBlock *block : graph.Blocks())
            if (block->SetNr == set)
                return block;
        // Marks the case as failed without stopping it, hence the null result on the next line.
        ADD_FAILURE() << "no block of " << set.toStdString();
        return nullptr;
    }

    // A left or right click on the named head picture of the block.
    static void ClickHeadPicture(TRelatedInfoSubstForm &form, const TSubstBlock &block,
        const QByteArray &name, Qt::MouseButton button = Qt::LeftButton)
    {
        // Stripe 0 is the head of a block and the materials follow from 1, so the second material
        // of a set is stripe 2.
        const TSubstBlockStripe &head = *block.Stripes.front();
        for (int i = 0; i < head.Pictures.Count(); ++i) {
            if (head.Pictures.GetIconName(i) != name)
                continue;
            // Aims 8 pixels right of and below the picture's corner. With PictureX 100 and an icon
            // position of 20 the click lands at x 128.
            const QPoint at(head.PictureX + head.Pictures.Icon(i).Position + 8,
                head.PictureRect.top() + 8);
            // The graph can be larger than the 900 by 500 host, so the point is scrolled into view
            // before the click.
            form.ElScrollBox1->ensureVisible(at.x(), at.y());
            QTest::mouseClick(form.PBSubst, button, {}, at);
            // the order reaches the basket once the click is over
            QCoreApplication::processEvents();
            return;
        }
        // Reached when no head picture has the name, so a silent miss cannot pass for a click
        // without effect.
        ADD_FAILURE() << "the block has no picture " << name.constData();
    }

    std::unique_ptr<TZubForm> owner;
    std::unique_ptr<QWidget> host;
    QString language;
    TZubRecord partRow;
    QString version;
    std::vector<TBasketCall> basket;
};

TEST_F(SubstH2, Options_StripeFormatDefaultsAndStoredLists)
{
    TSubstitutionConfig options;
    options.Load(config, PageKey);
    // Nothing has been saved yet, so these are the defaults: a material line shows its number
    // alone, while arrows and heads have no text.
    EXPECT_EQ(options.BlockStripeFormat.Lines, QStringList { u"MAT.M_MATNR"_s });
    EXPECT_EQ(options.BlockStripeFormat.Caption.GetText(language), u"%1"_s);
    EXPECT_TRUE(options.ArrowFormat.Lines.isEmpty());
    EXPECT_TRUE(options.BlockKopfFormat.Caption.GetText(language).isEmpty());

    options.BlockStripeFormat.Lines = { u"S_ITEMS.SI_MENGE"_s, u"MAT.M_MATNR"_s };
    options.BlockKopfFormat.Lines = { u"S_SET.ST_ST_NR"_s };
    options.BlockKopfFormat.Caption.SetText(language, u"Satz %1"_s);
    options.Save(config, PageKey);
    // A fresh object does the loading, so the values can come only from the stored configuration.
    TSubstitutionConfig again;
    again.Load(config, PageKey);
    EXPECT_EQ(again.BlockStripeFormat.Lines, options.BlockStripeFormat.Lines);
    EXPECT_EQ(again.BlockKopfFormat.Lines, options.BlockKopfFormat.Lines);
    EXPECT_EQ(again.BlockKopfFormat.Caption.GetText(language), u"Satz %1"_s);
    TSubstitutionConfig copy;
    copy.Assign(&again);
    // Assigning null leaves the earlier values in place instead of resetting them.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.BlockStripeFormat.Lines, options.BlockStripeFormat.Lines);
}

TEST_F(SubstH2, DisplayModel_OrderabilityQuantitiesStripesAndHighlight)
{
    InOneTransaction([&] { AddRowChain(); });
    TSubstitutionConfig options;
    options.Load(config, PageKey);
    // a head format whose list names a MAT field before the S_SET field
    options.BlockKopfFormat.Lines = { u"MAT.M_MATNR"_s, u"S_SET.ST_ST_NR"_s };
    // The MAT field listed first has no value in a set head and uses up no placeholder, so %1
    // takes the set number and SET-A reads "Satz SET-A".
    options.BlockKopfFormat.Caption.SetText(language, u"Satz %1"_s);
    // the arrow into a set names the link's target
    options.ArrowFormat.Lines = { u"S_CHAIN.SC_ST_DEST"_s };
    options.ArrowFormat.Caption.SetText(language, u"nach %1"_s);
    const TSubstHighLight highlight { u"SX-HI"_s, version };
    TSubstAnker anchor;
    BuildModel(anchor, options, &highlight);

    const TSubstSet &anchorSet = anchor.AnchorSet;
    EXPECT_TRUE(anchorSet.IsAnchor);
    EXPECT_EQ(anchorSet.SetNr, u"SET-A"_s);
    EXPECT_EQ(anchorSet.Depth, 0);
    EXPECT_TRUE(anchorSet.Orderable) << "the anchor set ignores ST_BESTFLAG";
    EXPECT_EQ(anchorSet.HeadText, u"Satz SET-A"_s) << "only the S_SET item takes a placeholder";

    ASSERT_EQ(anchor.ForwardSets.Count(), 1);
    const TSubstSet &first = *anchor.ForwardSets.Item(0);
    EXPECT_EQ(first.SetNr, u"SET-F1"_s);
    EXPECT_EQ(first.Depth, 1);
    // SET-F1 carries the order flag, but SX-NOMAT has no MAT row, and one such material bars the
    // whole set.
    EXPECT_FALSE(first.Orderable) << "a material without MAT row";
    ASSERT_EQ(first.Materials.Count(), 2);
    const TSubstMat &withoutQuantity = *first.Materials.Item(0);
    // The item was stored with an empty SI_MENGE.
    EXPECT_EQ(withoutQuantity.Menge, u"0"_s);
    EXPECT_EQ(withoutQuantity.StripeText, u"SX-F1"_s);
    EXPECT_TRUE(withoutQuantity.Orderable);
    const TSubstMat &missing = *first.Materials.Item(1);
    EXPECT_FALSE(missing.Orderable);
    EXPECT_TRUE(missing.OrderNr.isEmpty());
    EXPECT_TRUE(missing.StripeText.isEmpty());
    // The quantity comes from the set item and not from MAT, so it survives the missing material
    // row.
    EXPECT_EQ(missing.Menge, u"2"_s);

    // SET-F2 hangs below SET-F1 and not below the anchor, which is why the anchor lists one
    // forward set.
    ASSERT_EQ(first.NextSets().Count(), 1);
    const TSubstSet &second = *first.NextSets().Item(0);
    EXPECT_EQ(second.SetNr, u"SET-F2"_s);
    EXPECT_EQ(second.Depth, 2);
    EXPECT_TRUE(first.ArrowText.contains(u"SET-F1"_s)) << first.ArrowText.toStdString();
    EXPECT_TRUE(second.ArrowText.contains(u"SET-F2"_s)) << second.ArrowText.toStdString();
    // Both of its materials have orderable MAT rows, so the flag of the set alone decides here.
    EXPECT_FALSE(second.Orderable) << "its own flag says no";

    ASSERT_EQ(anchor.BackwardSets.Count(), 1);
    const TSubstSet &back = *anchor.BackwardSets.Item(0);
    EXPECT_EQ(back.SetNr, u"SET-B1"_s);
    // The flag is set and both materials are orderable; the empty quantity of SX-F1 does not stand
    // in the way.
    EXPECT_TRUE(back.Orderable);

    // the highlight is marked in every set that holds the material
    QStringList marked;
    // The sets are visited in this order, which fixes the order of the expected list.
    for (const TSubstSet *set : { &anchorSet, &first, &second, &back })
        for (int i = 0; i < set->Materials.Count(); ++i)
            if (set->Materials.Item(i)->Highlighted)
                marked.append(set->SetNr + u':' + set->Materials.Item(i)->MatNr);
    EXPECT_EQ(marked, (QStringList { u"SET-F2:SX-HI"_s, u"SET-B1:SX-HI"_s }));
}

TEST_F(SubstH2, Page_OfferedFromVersion51AndTheRowsChainWinsFrom57)
{
    InOneTransaction([&] {
        AddRowChain();
        // the row's material has a general chain as well
        AddMaterial(u"SX-G"_s);
        AddSet(u"SET-G"_s, true, { { u"SX-G"_s, u"1"_s } });
        // With source, assembly and running number empty, the link belongs to the material
        // wherever it stands.
        AddLink(QString(), u"SET-G"_s, false, QString(), QString(), partRow.Value(u"K_MATNR"_s));
    });

    TRelatedInfoSubst page(owner.get());
    config.SetDatabaseVersion(5.0);
    EXPECT_FALSE(page.IsAvailable());
    config.SetDatabaseVersion(5.1);
    EXPECT_TRUE(page.IsAvailable());
    page.SetPartsListKey(RowKey(), nullptr);
    EXPECT_TRUE(page.HasData());

    // below 5.7 row chains are not looked for: the material's chain shows
    TRelatedInfoSubstForm *form = ShowPage(page, RowKey());
    ASSERT_NE(form, nullptr);
    QList<TSubstBlock *> blocks = form->Graph().Blocks();
    // SET-G comes second; the block before it is the start of the chain.
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[1]->SetNr, u"SET-G"_s);

    config.SetDatabaseVersion(6.1);
    // Loads the same page and key again, so the changed result comes from the database version
    // alone. SET-G is no longer among the four blocks.
    form->LoadFromPage(&page);
    blocks = form->Graph().Blocks();
    ASSERT_EQ(blocks.size(), 4) << "the row's anchor set, two forward sets and one backward";
    EXPECT_EQ(blocks[0]->SetNr, u"SET-A"_s);
    EXPECT_GT(form->GraphWidth(), 0);
    TSubstBlock *back = BlockOf(form->Graph(), u"SET-B1"_s);
    TSubstBlock *forward = BlockOf(form->Graph(), u"SET-F2"_s);
    ASSERT_TRUE(back && forward);
    QRect minimum;
    page.GetMinimumSize(minimum);
    EXPECT_EQ(minimum, QRect(0, 0, form->GraphWidth(), form->GraphHeight()));
    EXPECT_EQ(form->PanelPBSubst->size(), QSize(form->GraphWidth(), form->GraphHeight()));
    // the backward set lies left of the anchor, the forward ones right
    EXPECT_LT(back->Left, blocks[0]->Left);
    EXPECT_GT(forward->Left, blocks[0]->Left);

    // an entry without chain: nothing, sized 0 by 0
    TRelInfoPartsListKey other = RowKey();
    // Both have to change: with the position alone unknown, the material's general chain would
    // still be found.
    other.Texts[2] = u"NO-ROW"_s;
    other.Texts[5] = u"NO-MAT"_s;
    page.SetPartsListKey(other, nullptr);
    EXPECT_FALSE(page.HasData());
    // The form still shows the four blocks of the previous load, so this also checks that they are
    // cleared.
    form->LoadFromPage(&page);
    EXPECT_TRUE(form->Graph().Blocks().isEmpty());
    EXPECT_EQ(form->PanelPBSubst->size(), QSize(0, 0));
}

TEST_F(SubstH2, BasketPictures_TheRowItselfOrTheSetsMaterialsWithTheirQuantities)
{
    InOneTransaction([&] { AddRowChain(); });
    TRelatedInfoSubst page(owner.get());
    TRelatedInfoSubstForm *form = ShowPage(page, RowKey());
    ASSERT_NE(form, nullptr);
    const QList<TSubstBlock *> blocks = form->Graph().Blocks();
    ASSERT_EQ(blocks.size(), 4);
    TSubstBlock *anchorBlock = blocks[0];
    TSubstBlock *back = BlockOf(form->Graph(), u"SET-B1"_s);
    ASSERT_NE(back, nullptr);

    ClickHeadPicture(*form, *back, "ImgShopBasket", Qt::RightButton);
    EXPECT_TRUE(basket.empty()) << "a right click on the basket does nothing";

    ClickHeadPicture(*form, *anchorBlock, "ImgShopBasket");
    ASSERT_EQ(basket.size(), 1u);
    EXPECT_EQ(basket[0].Origin, int(boSubst));
    // A single record asks for its quantity; the set of two below goes in without the dialog.
    EXPECT_TRUE(basket[0].ShowQuantityDialog);
    ASSERT_EQ(basket[0].Records.Count(), 1);
    const TZubRecord &row = *basket[0].Records.GetRecord(0);
    EXPECT_EQ(row.ValueOrEmpty(u"K_VARI"_s), partRow.Value(u"K_VARI"_s));
    EXPECT_EQ(row.ValueOrEmpty(u"K_LFDNR"_s), partRow.Value(u"K_LFDNR"_s));
    EXPECT_EQ(row.ValueOrEmpty(u"K_MATNR"_s), partRow.Value(u"K_MATNR"_s));

    // For a set other than the anchor, its materials are ordered instead of the row. They carry no
    // assembly, and their K_MENGE is the quantity of the set item.
    ClickHeadPicture(*form, *back, "ImgShopBasket");
    ASSERT_EQ(basket.size(), 2u);
    EXPECT_FALSE(basket[1].ShowQuantityDialog) << "two materials";
    ASSERT_EQ(basket[1].Records.Count(), 2);
    QStringList ordered;
    for (int i = 0; i < basket[1].Records.Count(); ++i) {
        const TZubRecord &record = *basket[1].Records.GetRecord(i);
        EXPECT_TRUE(record.ValueOrEmpty(u"K_VARI"_s).isEmpty());
        EXPECT_EQ(record.ValueOrEmpty(u"K_MVER"_s), version) << "the set item's material version";
        ordered.append(record.ValueOrEmpty(u"K_MATNR"_s) + u'='
            + record.ValueOrEmpty(u"K_MENGE"_s));
    }
    EXPECT_EQ(ordered, (QStringList { u"SX-HI=3"_s, u"SX-F1=0"_s }));

    // sets that may not be ordered have no basket picture
    const TSubstBlockStripe &head = *BlockOf(form->Graph(), u"SET-F1"_s)->Stripes.front();
    // SET-F1 is barred by SX-NOMAT although its own flag allows ordering.
    for (int i = 0; i < head.Pictures.Count(); ++i)
        EXPECT_NE(head.Pictures.GetIconName(i), QByteArray("ImgShopBasket"));

    // in authoring mode, and with ordering off, the pictures stay but a
    // click does nothing
    config.SetAuthoringMode(true);
    ClickHeadPicture(*form, *anchorBlock, "ImgShopBasket");
    // Still the two orders from above. The click helper fails if the picture is missing, so this
    // also shows that the picture stayed.
    EXPECT_EQ(basket.size(), 2u);
    // Switched back so that the next click is stopped by the order setting alone.
    config.SetAuthoringMode(false);
    config.WriteBool(SubstDisplay::OrderActiveKey.toString(), false);
    ClickHeadPicture(*form, *anchorBlock, "ImgShopBasket");
    EXPECT_EQ(basket.size(), 2u);
}

TEST_F(SubstH2, SearchResult_ShowsWithTheOptionsOfTheLastSubstitutionPage)
{
    InOneTransaction([&] { AddRowChain(); });
    // The built-in pages are registered first, which makes the page added below the last
    // substitution page.
    RegisterBuiltInRelatedInfoPages();
    const QString later = PageKey + u"Later"_s;
    RegisterRelatedInfoPage(RelatedInfoSection::PartsList.toString(), later, {}, 5.1,
        RelatedInfoNoMaxVersion, 300, 250, -1, -1, -1, -1,
        RelatedInfoPageClass::Subst.toString(), u"!!Substitution"_s, -1, -1);
    TSubstitutionConfig options;
    options.Load(config, later);
    // Stored under the later key only, so the prefix "Teil" in the result tells which page's
    // options were used.
    options.BlockStripeFormat.Caption.SetText(language, u"Teil %1"_s);
    options.Save(config, later);

    // a hit in SET-F2, found through its chain back to the row's anchor row
    TZubRecord anchorRow;
    // The anchor row is the link whose source and target are both SET-A; it is the one that holds
    // the row's assembly and running number.
    ASSERT_TRUE(dbs.ReadRecord(anchorRow, u"S_CHAIN"_s, { u"SET-A"_s, u"SET-A"_s },
        { u"SC_ST_SOURCE"_s, u"SC_ST_DEST"_s }));
    TSubstSearch hit;
    hit.Chain.LoadFromRecord(anchorRow);
    hit.Item.SI_ST_NR = u"SET-F2"_s;
    hit.Item.SI_MATNR = u"SX-HI"_s;
    hit.Item.SI_MVER = version;
    // Declared before the form, so the form is destroyed first and its parent does not delete a
    // stack object.
    auto holder = std::make_unique<TZubForm>(owner.get());
    TRelatedInfoSubstForm form(holder.get());
    form.ShowForSearchResult(hit);
    // The place is taken from the chain row of the hit, as the item itself names only set and
    // material.
    EXPECT_EQ(form.K_VARI, partRow.Value(u"K_VARI"_s));
    EXPECT_EQ(form.K_LFDNR, partRow.Value(u"K_LFDNR"_s));
    TSubstBlock *block = BlockOf(form.Graph(), u"SET-F2"_s);
    ASSERT_NE(block, nullptr);
    // The head and two materials; SX-HI is the second item of SET-F2 and so stripe 2.
    ASSERT_EQ(block->Stripes.size(), 3u);
    EXPECT_EQ(block->Stripes[2]->Text, u"Teil SX-HI"_s);
    EXPECT_TRUE(block->Stripes[2]->Highlighted);
}

TEST_F(SubstH2, Hints_TheDetailsOfTheLineUnderTheRestingMouse)
{
    InOneTransaction([&] { AddRowChain(); });
    // the order number of every material as its detail
    TSubstitutionConfig options;
    options.Load(config, PageKey);
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"MAT.M_BESTNR"_s);
    options.Felder.Add(std::move(field));
    // Saved before ShowPage, because the page reads its options when it loads its settings.
    options.Save(config, PageKey);
    TRelatedInfoSubst page(owner.get());
    TRelatedInfoSubstForm *form = ShowPage(page, RowKey());
    ASSERT_NE(form, nullptr);
    TSubstBlock *block = BlockOf(form->Graph(), u"SET-B1"_s);
    ASSERT_NE(block, nullptr);
    const TSubstBlockStripe &line = *block->Stripes[1];
    ASSERT_EQ(line.MatNr, u"SX-HI"_s);
    // One configured field gives one detail, and later one row in the flyer.
    ASSERT_EQ(line.Details.Count(), 1);
    EXPECT_EQ(line.Pictures.GetIconName(0), QByteArray("ImgRelatedInfo"));

    const QPoint at = line.TextRect.center();
    form->ElScrollBox1->ensureVisible(at.x(), at.y());
    // The real cursor is moved along with the event, so code that asks for the cursor position
    // sees the same point.
    QCursor::setPos(form->PBSubst->mapToGlobal(at));
    QTest::mouseMove(form->PBSubst, at);
    // the resting mouse arms the hint timer; its time is up at once here
    ASSERT_TRUE(form->HintTimer->isActive()) << "the mouse over a line armed no hint";
    EXPECT_FALSE(form->Flyer->isVisible()) << "the hint shows before the mouse rested";
    // The timer is stopped before its handler is called by hand, so it cannot fire a second time
    // during the checks.
    form->HintTimer->stop();
    form->HintTimerTimer();
    ASSERT_TRUE(form->Flyer->isVisible()) << "no hint after the mouse rested";
    EXPECT_EQ(form->Flyer->RowCount(), 1);
    // The cell holds HTML, so the caption is escaped before the comparison.
    EXPECT_TRUE(form->Flyer->GetCell(0, 0).contains(
        config.GetFieldCaption(u"MAT"_s, u"M_BESTNR"_s, language).toHtmlEscaped()))
        << form->Flyer->GetCell(0, 0).toStdString();

    // to a point without details: the hint goes at once
    QCursor::setPos(form->PBSubst->mapToGlobal(QPoint(1, 1)));
    QTest::mouseMove(form->PBSubst, QPoint(1, 1));
    // No timer is run here: leaving the line hides the hint within the mouse move itself.
    EXPECT_FALSE(form->Flyer->isVisible());
}

} // namespace
