// The substitution search page on the demo catalogue in a real H2 database,
// with substitution sets of our own: opening a hit with one place and with
// two (the usage dialog), the batches in which hits reach the grid, a
// cancelled search, the hierarchy cache after a parts-list change, the
// configured search fields and the chain shown below the grid.

#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "relatedinfo/widgets/zub_subst_anz.h"
#include "search/widgets/zub_search_result_grid.h"
#include "relatedinfo/widgets/zub_subst_suche.h"
#include "relatedinfo/widgets/zub_subst_verwendung_dlg.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "search_form_fixture.h"
#include "zub_demo_h2.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

using searchtest::EditorFieldNames;

// The members stand in the order assembly, version, entry, and the handler in SetUp fills them by
// position.
struct TOpened {
    QString Assembly;
    QString Version;
    QString Entry;
};

class SubstSucheTest : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in. The wrapper makes SetUp stop as
        // well, so nothing goes on with a database or a part row that is not there.
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        ASSERT_NO_FATAL_FAILURE(FindPartRow());
        ZubAppEvents().OnShowPartsListEntry = [this](QObject *, const QString &assembly,
                                                  const QString &entry, const QString &version) {
            // The event passes the entry before the version, while TOpened wants the version
            // second, so the order changes here. All three are strings, and the compiler would not
            // notice a mix-up.
            opened.push_back({ assembly, version, entry });
        };
    }

    void TearDown() override
    {
        // The handler holds a pointer to this fixture. It has to go before the fixture does, or a
        // later event would call into a destroyed object.
        ZubAppEvents().Clear();
        TDemoH2Test::TearDown();
    }

    // A part row of an assembly below the root: the places of our sets.
    void FindPartRow()
    {
        TZubRecords top;
        dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        ASSERT_GT(top.Count(), 0);
        // An empty partRow means "not found yet", so the outer loop ends by itself as soon as the
        // inner one has stored a row.
        for (int t = 0; t < top.Count() && partRow.FieldCount() == 0; ++t) {
            const TZubRecord &link = *top.GetRecord(t);
            TZubRecords rows;
            // The top rows name an assembly by K_SACH and K_SVER; the same pair is the K_VARI and
            // K_VER of the rows inside it. This step goes down exactly one level.
            dbs.ReadRecords(rows, u"KATALOG"_s,
                { link.ValueOrEmpty(u"K_SACH"_s), link.ValueOrEmpty(u"K_SVER"_s) },
                { u"K_VARI"_s, u"K_VER"_s });
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                // A part row has a material but no assembly in K_SACH, and it is not the head row.
                // A row leading to another assembly would not do as a place for a part.
                if (row.ValueOrEmpty(u"K_SACH"_s).isEmpty()
                    && !row.ValueOrEmpty(u"K_MATNR"_s).isEmpty()
                    && !TZubDbs::IsModuleHeadRecord(row)) {
                    partRow = row;
                    break;
                }
            }
        }
        // Stops the set-up if no assembly directly below the top has such a row, since every
        // helper below copies or names partRow.
        ASSERT_GT(partRow.FieldCount(), 0);
        assembly = partRow.Value(u"K_VARI"_s);
        version = partRow.Value(u"K_VER"_s);
    }

    // A material of our own, a copy of the part row's material.
    void AddMaterial(const QString &number, bool orderable = true)
    {
        TZubRecord material;
        // The whole record is read and only the number and the order flag are replaced, so the new
        // material keeps the version and texts of one the catalogue already has.
        ASSERT_TRUE(dbs.ReadRecord(material, u"MAT"_s,
            { partRow.Value(u"K_MATNR"_s), partRow.ValueOrEmpty(u"K_MVER"_s) },
            { u"M_MATNR"_s, u"M_VER"_s }));
        material.SetValue(u"M_MATNR"_s, number);
        material.SetBoolValue(u"M_BESTFLAG"_s, orderable);
        dbs.InsertRecord(u"MAT"_s, material);
    }

    // A row of the material in the assembly; its K_LFDNR.
    QString AddRow(const QString &inAssembly, const QString &material, const QString &lfdnr)
    {
        // Starting from a full copy keeps version, material version and the remaining columns
        // valid. The caller must pass a K_LFDNR not yet used in that assembly; getting it back
        // lets a list of rows be built in one expression.
        TZubRecord row = partRow;
        row.SetValue(u"K_VARI"_s, inAssembly);
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        row.SetValue(u"K_MATNR"_s, material);
        dbs.InsertRecord(u"KATALOG"_s, row);
        return lfdnr;
    }

    void AddSet(const QString &set, const QStringList &materials)
    {
        TZubRecord record;
        record.SetValue(u"ST_ST_NR"_s, set);
        // Sets, items and links share the version of the part row's assembly. AddLink writes the
        // same one, so a link finds its set by number and version.
        record.SetValue(u"ST_VER"_s, version);
        record.SetBoolValue(u"ST_BESTFLAG"_s, true);
        dbs.InsertRecord(u"S_SET"_s, record);
        int lfdnr = 0;
        for (const QString &material : materials) {
            TZubRecord item;
            item.SetValue(u"SI_ST_NR"_s, set);
            item.SetValue(u"SI_ST_VER"_s, version);
            item.SetValue(u"SI_LFDNR"_s, QString::number(++lfdnr));
            item.SetValue(u"SI_MATNR"_s, material);
            item.SetValue(u"SI_MVER"_s, version);
            item.SetValue(u"SI_MENGE"_s, u"1"_s);
            dbs.InsertRecord(u"S_ITEMS"_s, item);
        }
    }

    // A chain link at a place; an empty source anchors the destination.
    void AddLink(const QString &source, const QString &dest, const QString &vari,
        const QString &lfdnr, const QString &matnr)
    {
        TZubRecord link;
        link.SetValue(u"SC_VARI"_s, vari);
        // As with the source, a version goes in only when its key is filled, so a link without an
        // assembly or material leaves both columns empty.
        link.SetValue(u"SC_VER"_s, vari.isEmpty() ? QString() : version);
        link.SetValue(u"SC_LFDNR"_s, lfdnr);
        link.SetValue(u"SC_MATNR"_s, matnr);
        link.SetValue(u"SC_MVER"_s, matnr.isEmpty() ? QString() : version);
        link.SetValue(u"SC_ST_SOURCE"_s, source);
        link.SetValue(u"SC_ST_SOURCE_VER"_s, source.isEmpty() ? QString() : version);
        link.SetBoolValue(u"SC_BACKFLAG"_s, false);
        link.SetValue(u"SC_ST_DEST"_s, dest);
        link.SetValue(u"SC_ST_DEST_VER"_s, version);
        dbs.InsertRecord(u"S_CHAIN"_s, link);
    }

    // SX-ONE: anchored at the part row, followed by a set of SX-LATER with
    // a washer; SX-TWO: anchored at a material used twice in the assembly.
    void AddOneAndTwoPlaces()
    {
        AddSet(u"SET-ONE"_s, { u"SX-ONE"_s });
        // Assembly and row number without a material name exactly one row, which gives SET-ONE a
        // single place.
        AddLink(QString(), u"SET-ONE"_s, assembly, partRow.Value(u"K_LFDNR"_s), QString());
        AddSet(u"SET-LATER"_s, { u"SX-LATER"_s, u"SX-WASHER"_s });
        // This link has a source and no place of its own. A hit on SX-LATER gets its place by
        // walking back to SET-ONE and on to the anchor there.
        AddLink(u"SET-ONE"_s, u"SET-LATER"_s, QString(), QString(), QString());

        AddMaterial(u"SX-USED"_s);
        // Elements of a brace list are evaluated from left to right, so ZX001 is inserted before
        // ZX002.
        twoPlaces = { AddRow(assembly, u"SX-USED"_s, u"ZX001"_s),
            AddRow(assembly, u"SX-USED"_s, u"ZX002"_s) };
        AddSet(u"SET-TWO"_s, { u"SX-TWO"_s });
        // Assembly and material without a row number match every row with SX-USED in that
        // assembly, here ZX001 and ZX002, hence two places for one hit.
        AddLink(QString(), u"SET-TWO"_s, assembly, QString(), u"SX-USED"_s);
    }

    auto NewForm() { return searchtest::NewSearchForm<TFormSubstSuche>(demo); }

    static int Rows(const TZubSuchFormWithResultGrid &form)
    {
        return form.ResultGrid()->Grid()->RowCount();
    }

    // Searches the item material; the engine's message pump is the hook.
    static void Search(
        TFormSubstSuche &form, const QString &material, std::function<void()> pump = [] {})
    {
        // The pump has to be in place before the click, because the click runs the whole search
        // and returns when it is over. Each call replaces the pump, so a hook from an earlier
        // search does not reach into the next.
        form.Engine().ProcessMessages = std::move(pump);
        // Fails if the form offers no editor for the item material, before a search with the wrong
        // input can start.
        ASSERT_TRUE(form.SetSearchValue(material, u"S_ITEMS.SI_MATNR"_s));
        form.OKBtn->click();
    }

    // The item material of every row, in grid order.
    static QStringList FoundItems(const TFormSubstSuche &form)
    {
        QStringList items;
        for (int row = 0; row < Rows(form); ++row)
            if (const TResultEntryInfo *entry = form.ResultGrid()->Entry(row);
                entry && entry->Subst)
                items.append(entry->Subst->Item.SI_MATNR);
        // Sorting makes the list independent of the order in which hits reached the grid.
        items.sort();
        return items;
    }

    // Empty until FindPartRow has filled it; afterwards it is both the place of the row-anchored
    // sets and the template for new rows.
    TZubRecord partRow;
    QString assembly;
    QString version;
    QStringList twoPlaces;
    std::vector<TOpened> opened;
};

} // namespace

TEST_F(SubstSucheTest, OpenHit_OnePlaceAtOnce_TwoPlacesThroughTheUsageDialog)
{
    InOneTransaction([&] { AddOneAndTwoPlaces(); });
    auto form = NewForm();
    int dialogRuns = 0;
    // The hook receives the dialog and plays the user's part: pick the second row, then open it. A
    // fatal check inside leaves only the lambda; the size check on opened after OpenSubstHit()
    // then reports that nothing was opened.
    form->OnRunUsageDialog = [&](TSubstVerwendungDlg &dialog) {
        ++dialogRuns;
        EXPECT_EQ(dialog.GetCaption(), u"Verwendung im Katalog"_s);
        // one parts-list row per place, in the places' order
        ASSERT_EQ(Rows(dialog), 2);
        EXPECT_EQ(dialog.SearchValues(), QStringList { u"SX-TWO"_s });
        dialog.ResultGrid()->Grid()->SelectRow(1);
        QString kVari;
        QString kVer;
        QString kLfdnr;
        // Reads the place of the selected row first, so a selection without a place fails here and
        // not as a missing event later.
        ASSERT_TRUE(dialog.SelectedPlace(kVari, kVer, kLfdnr));
        dialog.OpenSelected();
    };

    Search(*form, u"SX-ONE"_s);
    ASSERT_EQ(Rows(*form), 1);
    form->ResultGrid()->Grid()->SelectRow(0);
    form->OpenSubstHit();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Assembly, assembly);
    EXPECT_EQ(opened[0].Version, version);
    EXPECT_EQ(opened[0].Entry, partRow.Value(u"K_LFDNR"_s));
    // The dialog is created on first need, so a null pointer shows that the single place took the
    // direct way.
    EXPECT_EQ(form->UsageDialog(), nullptr) << "one place needs no choice";

    Search(*form, u"SX-TWO"_s);
    ASSERT_EQ(Rows(*form), 1);
    form->ResultGrid()->Grid()->SelectRow(0);
    form->OpenSubstHit();
    EXPECT_EQ(dialogRuns, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].Assembly, assembly);
    // Either of the two rows is accepted; the test requires a place of this hit, not a certain
    // order of places.
    EXPECT_TRUE(twoPlaces.contains(opened[1].Entry)) << opened[1].Entry.toStdString();
    TSubstVerwendungDlg *dialog = form->UsageDialog();
    ASSERT_NE(dialog, nullptr);

    // the dialog is made once and reused
    form->OpenSubstHit();
    EXPECT_EQ(dialogRuns, 2);
    EXPECT_EQ(form->UsageDialog(), dialog);

    // without the main window's event nothing opens
    ZubAppEvents().OnShowPartsListEntry = nullptr;
    // The run count stays at 2: without a receiver for the event the user is not even asked to
    // choose.
    form->OpenSubstHit();
    EXPECT_EQ(dialogRuns, 2);
}

TEST_F(SubstSucheTest, Batches_GrowWithTheGridAndWaitingHitsShowAtTheTick)
{
    InOneTransaction([&] {
        // Sixty sets with one item each, all anchored at the same row, give sixty separate hits.
        // The padded numbers run from BT-001 to BT-060.
        for (int i = 1; i <= 60; ++i) {
            const QString set = u"SET-BT%1"_s.arg(i, 3, 10, QLatin1Char('0'));
            AddSet(set, { u"BT-%1"_s.arg(i, 3, 10, QLatin1Char('0')) });
            AddLink(QString(), set, assembly, partRow.Value(u"K_LFDNR"_s), QString());
        }
    });
    auto form = NewForm();
    // Time moves only through Advance(), so during the first search no interval ever passes and
    // only the number of waiting hits can trigger a batch.
    zubtest::TManualClock clock;

    // the hits come faster than 300 ms apart: the batches grow with the grid
    QList<int> batches;
    int shown = 0;
    // The pump compares the row count with the one it saw last and notes the growth. It can only
    // see batches that were shown before one of its calls.
    Search(*form, u"BT-*"_s, [&] {
        const int rows = Rows(*form);
        if (rows != shown)
            batches.append(rows - shown);
        shown = rows;
    });
    // The grid stands at 1, 2, 4, 8, 16, 32 and then 59 rows. Up to 32 each batch is as large as
    // the grid already was; after that only 28 hits are left, too few to double again. The
    // sixtieth row is missing from the list because it appears after the pump's last look, and the
    // next check counts it.
    EXPECT_EQ(batches, (QList<int> { 1, 1, 2, 4, 8, 16, 27 }));
    EXPECT_EQ(Rows(*form), 60) << "the rest shows when the search ends";
    EXPECT_EQ(form->RowsShown(), 60);
    EXPECT_EQ(form->BufferedHits(), 0);

    // a hit that waits is held back until 300 ms have passed
    bool ticked = false;
    Search(*form, u"BT-*"_s, [&] {
        // With two rows shown the next batch needs two hits, so a single waiting one is held back.
        // The flag lets this run once only.
        if (ticked || form->BufferedHits() != 1 || Rows(*form) != 2)
            return;
        ticked = true;
        form->FlushHits(true);
        // A tick without elapsed time must change nothing. Only after the clock has moved by the
        // full interval does the same call show the waiting hit.
        EXPECT_EQ(Rows(*form), 2);
        clock.Advance(TFormSubstSuche::FlushIntervalMs);
        form->FlushHits(true);
        EXPECT_EQ(Rows(*form), 3);
        EXPECT_EQ(form->BufferedHits(), 0);
    });
    // Without this check the test would pass even if the awaited state never came up and none of
    // the checks in the hook had run.
    EXPECT_TRUE(ticked);
    // Sixty and not 120: a new search replaces the rows of the one before.
    EXPECT_EQ(Rows(*form), 60);
}

TEST_F(SubstSucheTest, Cancel_KeepsShownRowsAndDropsBufferedOnes)
{
    InOneTransaction([&] {
        AddOneAndTwoPlaces();
        for (int i = 1; i <= 20; ++i) {
            const QString set = u"SET-BT%1"_s.arg(i, 3, 10, QLatin1Char('0'));
            AddSet(set, { u"BT-%1"_s.arg(i, 3, 10, QLatin1Char('0')) });
            AddLink(QString(), set, assembly, partRow.Value(u"K_LFDNR"_s), QString());
        }
    });
    auto form = NewForm();
    zubtest::TManualClock clock;

    bool stopped = false;
    // At four rows the next batch needs four hits, so the fifth and sixth are still waiting when
    // the hook strikes. That gives a moment with both shown and buffered hits.
    Search(*form, u"BT-*"_s, [&] {
        // four rows shown, two waiting: the start button now stops
        if (!stopped && Rows(*form) == 4 && form->BufferedHits() == 2) {
            stopped = true;
            EXPECT_TRUE(form->IsBusy());
            // This click comes from inside the search that the first click started. The same
            // button must now stop it and not start a second one.
            form->OKBtn->click();
        }
    });
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(form->IsCancelled());
    EXPECT_FALSE(form->IsBusy());
    EXPECT_EQ(Rows(*form), 4);
    EXPECT_EQ(form->BufferedHits(), 0);
    // a late tick brings nothing back
    clock.Advance(TFormSubstSuche::FlushIntervalMs);
    form->FlushHits(true);
    EXPECT_EQ(Rows(*form), 4);

    Search(*form, u"SX-ONE"_s);
    // Exactly one row shows that neither the cancelled state nor the four old rows carry over into
    // the next search.
    EXPECT_EQ(FoundItems(*form), QStringList { u"SX-ONE"_s });
}

TEST_F(SubstSucheTest, KatalogChange_LetsTheNextSearchSeeANewAssembly)
{
    // an assembly that is not yet part of the catalogue uses SX-NEWMAT,
    // whose chain applies wherever the material is used
    InOneTransaction([&] {
        AddMaterial(u"SX-NEWMAT"_s);
        // The row exists, but no parts list leads to SX-NEWASM yet. The material is therefore used
        // only outside the hierarchy, and the first search finds no place.
        AddRow(u"SX-NEWASM"_s, u"SX-NEWMAT"_s, u"N0001"_s);
        AddSet(u"SET-NEW"_s, { u"SX-NEW"_s });
        AddLink(QString(), u"SET-NEW"_s, QString(), QString(), u"SX-NEWMAT"_s);
    });
    auto form = NewForm();

    Search(*form, u"SX-NEW"_s);
    EXPECT_EQ(Rows(*form), 0);

    // the assembly is added to a parts list below the root
    TZubRecord link = partRow;
    link.SetValue(u"K_LFDNR"_s, u"ZX100"_s);
    link.SetValue(u"K_SACH"_s, u"SX-NEWASM"_s);
    link.SetValue(u"K_SVER"_s, version);
    dbs.InsertRecord(u"KATALOG"_s, link);
    Search(*form, u"SX-NEW"_s);
    EXPECT_EQ(Rows(*form), 0) << "the hierarchy is cached between searches";

    // The insert above did not reach the form, as the empty second search shows. Telling it that
    // KATALOG has changed makes it drop the cached hierarchy, and the next search reads the new
    // row.
    form->DatabaseNotification(0, u"KATALOG"_s, &dbs, {}, nullptr);
    Search(*form, u"SX-NEW"_s);
    ASSERT_EQ(Rows(*form), 1);
    const TResultEntryInfo *entry = form->ResultGrid()->Entry(0);
    ASSERT_TRUE(entry && entry->Subst);
    ASSERT_EQ(entry->Subst->Places.Count(), 1);
    EXPECT_EQ(entry->Subst->Places.GetItem(0)->K_VARI, u"SX-NEWASM"_s);
}

TEST_F(SubstSucheTest, SearchFields_TypableOnesFromTheConfigurationAndTheVersionGate)
{
    auto form = NewForm();
    EXPECT_EQ(EditorFieldNames(*form), QStringList { u"S_ITEMS.SI_MATNR"_s });
    EXPECT_EQ(form->ResultLayout().Count(), 2) << "MAT.M_MATNR and MAT.M_TEXTNR";

    TStuecklistenFelder layout;
    // Two of the four names must fall out: the price field and a column that does not exist. The
    // others keep the configured order, so the set number comes before the material, although the
    // default offers only the material.
    for (const QString &name :
        { u"S_SET.ST_ST_NR"_s, u"PREISE.P_PREIS"_s, u"S_ITEMS.NO_SUCH"_s, u"S_ITEMS.SI_MATNR"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        layout.Add(std::move(field));
    }
    config.WriteStuecklistenFelder(u"DATABASE\\SuchnachfelderSubst"_s, layout);
    // The open form takes over the new layout only through this call, so it has to follow the
    // write.
    form->SettingsChanged();
    EXPECT_EQ(EditorFieldNames(*form),
        (QStringList { u"S_SET.ST_ST_NR"_s, u"S_ITEMS.SI_MATNR"_s }));
    EXPECT_FALSE(form->SetSearchValue(u"1"_s, u"PREISE.P_PREIS"_s));

    // a catalogue older than substitutions gets no fields at all
    config.SetDatabaseVersion(5.0);
    auto old = NewForm();
    EXPECT_TRUE(old->Editors().empty());
    old->UpdateButtons();
    EXPECT_FALSE(old->OKBtn->isEnabled());
}

TEST_F(SubstSucheTest, SelectedHit_ShowsItsChainWithTheFoundMaterial)
{
    InOneTransaction([&] {
        AddOneAndTwoPlaces();
        // Not orderable on purpose; the last check of the test reads this flag back from the block
        // of the anchor.
        AddMaterial(u"SX-ANYWHERE"_s, false);
        AddSet(u"SET-WIDE"_s, { u"SX-WIDE"_s });
        AddLink(QString(), u"SET-WIDE"_s, QString(), QString(), u"SX-ANYWHERE"_s);
        // The link to SET-WIDE names no assembly, so the material needs at least one use below the
        // root, or the hit would have no place and not appear.
        AddRow(assembly, u"SX-ANYWHERE"_s, u"ZX200"_s);
    });
    auto form = NewForm();
    // Qt reports a child as visible only while its window is shown, so without this call the
    // checks on SearchResult would fail.
    form->show();
    TRelatedInfoSubstForm *display = form->SubstDisplay();

    Search(*form, u"SX-LATER"_s);
    ASSERT_EQ(Rows(*form), 1);
    EXPECT_FALSE(form->SearchResult->isVisible());
    form->ResultGrid()->Grid()->SelectRow(0);
    EXPECT_TRUE(form->SearchResult->isVisible());
    EXPECT_GT(form->SearchResult->height(), 0);
    // The place comes from the anchor link of SET-ONE, two links back from the found item, since
    // the link into SET-LATER names none.
    EXPECT_EQ(display->K_VARI, assembly);
    EXPECT_EQ(display->K_LFDNR, partRow.Value(u"K_LFDNR"_s));
    // the row's block, then the sets from the anchor on
    const QList<TSubstBlock *> blocks = display->Graph().Blocks();
    // Fatal, because the blocks are used by index from here on.
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_TRUE(blocks[0]->IsAnchorBlock);
    EXPECT_EQ(blocks[1]->SetNr, u"SET-ONE"_s);
    EXPECT_EQ(blocks[2]->SetNr, u"SET-LATER"_s);
    QStringList highlighted;
    for (TSubstBlock *block : blocks)
        for (const auto &stripe : block->Stripes)
            if (stripe->Highlighted)
                highlighted.append(stripe->MatNr);
    // Only the material that was searched for is marked; SX-WASHER in the same set is not.
    EXPECT_EQ(highlighted, QStringList { u"SX-LATER"_s });
    EXPECT_EQ(blocks[2]->Stripes.size(), 3u) << "the head and two materials";

    // both open events of the display open the place: the anchor's picture
    // and any other point of the anchor block
    const TSubstBlockStripe &head = *blocks[0]->Stripes.front();
    ASSERT_EQ(head.Pictures.GetIconName(0), QByteArray("ImgAnker"));
    // The target is the middle of the first icon: its left edge plus half its width, at the middle
    // height of the picture area.
    const QPoint anchorPicture(head.PictureX + head.Pictures.Icon(0).Picture.width() / 2,
        head.PictureRect.center().y());
    // The drawing may be larger than the scroll area, so the point is scrolled into view before
    // the click.
    display->ElScrollBox1->ensureVisible(anchorPicture.x(), anchorPicture.y());
    QTest::mouseClick(display->PBSubst, Qt::LeftButton, {}, anchorPicture);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Entry, partRow.Value(u"K_LFDNR"_s));
    // Two pixels in from the lower right corner is still inside the block but away from the icon,
    // so this click tests the block itself.
    const QPoint inside(blocks[0]->Right() - 2, blocks[0]->Bottom() - 2);
    display->ElScrollBox1->ensureVisible(inside.x(), inside.y());
    QTest::mouseClick(display->PBSubst, Qt::LeftButton, {}, inside);
    EXPECT_EQ(opened.size(), 2u);

    // a chain for the material wherever it is used
    Search(*form, u"SX-WIDE"_s);
    EXPECT_FALSE(form->SearchResult->isVisible()) << "a new search hides the old chain";
    ASSERT_EQ(Rows(*form), 1);
    form->ResultGrid()->Grid()->SelectRow(0);
    // The link applies wherever the material is used, so the display has no single assembly to
    // name, and the values of the previous hit must be gone.
    EXPECT_TRUE(display->K_VARI.isEmpty());
    const QList<TSubstBlock *> wide = display->Graph().Blocks();
    ASSERT_EQ(wide.size(), 2);
    ASSERT_GE(wide[0]->Stripes.size(), 2u);
    // Index 0 is the head of the block, so the material stands at 1.
    EXPECT_EQ(wide[0]->Stripes[1]->MatNr, u"SX-ANYWHERE"_s);
    EXPECT_FALSE(wide[0]->Orderable) << "the material is not orderable";
}
