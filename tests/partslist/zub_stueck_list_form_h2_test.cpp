// The parts-list form on the demo catalogue in a real H2 database: columns,
// rows in the frame and the row icons computed in idle slices.

#include "catalogue/zub_vis_object.h"
#include "partslist/widgets/zub_stueck_list_form.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "support/zub_test_clock.h"
#include "viewers/zub_icon_containers.h"
#include "zub_parts_list_h2_fixture.h"

#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

// Set-up shared by the tests of the form and of the entry picker. It holds no tests under its own
// name; the alias below serves as the first suite and EntryPicker derives from it.
class StueckListFormBase : public PartsListH2
{
protected:
    // Returns a form that is wired and knows its assembly but has neither loaded nor been shown,
    // so each test chooses these steps. The form points to members of the fixture and must not
    // outlive it; the tests keep it in a local.
    std::unique_ptr<TZubStueckListForm> NewForm()
    {
        auto form = std::make_unique<TZubStueckListForm>();
        form->SetConfig(&m_config);
        form->SetDbs(&m_dbs);
        form->SetUserSettings(&m_settings);
        m_vis.SetConfig(&m_config);
        m_vis.SetDatabase(&m_dbs);
        form->SetVisObject(&m_vis);
        form->ModuleNumber = Module;
        form->ModuleVersion = m_version;
        form->resize(800, 600);
        return form;
    }

    // Runs idle calls until the form wants no more; the count of calls.
    static int IdleUntilDone(TZubStueckListForm &form)
    {
        // The limit turns a form that never finishes into a result of -1, which fails the tests'
        // check for at least 1 in place of hanging. The flag is set to true before each call, so
        // the form has to clear it to ask for another.
        for (int calls = 1; calls < 10000; ++calls) {
            bool done = true;
            form.DoIdle(done);
            if (done)
                return calls;
        }
        return -1;
    }

    static QStringList IconNames(const TStueckRow &row)
    {
        QStringList names;
        for (const TImagePosRec &icon : row.Icons)
            names.append(QString::fromLatin1(icon.Name));
        return names;
    }

    TZubUserSettings m_settings;
    TVisObject m_vis;
};

using StueckListForm = StueckListFormBase;

TEST_F(StueckListForm, LoadsRowsSortedBySequenceThenRunningNumber)
{
    auto form = NewForm();
    form->LoadPartsList(0, nullptr, false);
    TFormZeichnungStueckliste &frame = *form->Frame();
    ASSERT_EQ(frame.RowCount(), 3);
    // The fixed columns come first and the columns of the layout follow, which is why
    // FirstLayoutColumn is added to the count.
    EXPECT_EQ(frame.ColumnCount(), PartsColumn::FirstLayoutColumn + form->Layout().Count());
    EXPECT_EQ(frame.Column(PartsColumn::Icons).Width, 40);
    EXPECT_TRUE(frame.Column(PartsColumn::Icons).Visible);
    const int seq = frame.Column(PartsColumn::KSeqnr).SortPosition;
    const int lfd = frame.Column(PartsColumn::KLfdnr).SortPosition;
    EXPECT_GE(seq, 0);
    // Lower sort positions sort first, so the running number only decides among rows with the same
    // sequence number.
    EXPECT_EQ(lfd, seq + 1) << "sequence before running number";
    EXPECT_GT(form->ColumnOfField(u"MAT.M_TEXTNR"_s), PartsColumn::FirstLayoutColumn - 1);
    EXPECT_EQ(form->TextNumberColumn(), form->ColumnOfField(u"MAT.M_TEXTNR"_s));
    // An unknown field gives 0, which lies below the layout columns and so cannot be mistaken for
    // one of them. An unknown running number gives -1 instead, because row 0 is a real row.
    EXPECT_EQ(form->ColumnOfField(u"MAT.NOTHING"_s), 0);
    EXPECT_EQ(form->FindRowByLfdNr(u"00002"_s) >= 0, true);
    EXPECT_EQ(form->FindRowByLfdNr(u"99999"_s), -1);
    // Loading leaves the icons undone; they are computed later, by idle calls or when a row is
    // drawn.
    EXPECT_TRUE(form->IconsPending());

    // below 4.6 only the running number follows the level's sort field
    m_config.SetDatabaseVersion(4.5);
    // The version only takes effect through a new load, which sets the sort positions again. A
    // position of -1 means that the column takes no part in the sorting.
    form->LoadPartsList(0, nullptr, false);
    EXPECT_EQ(frame.Column(PartsColumn::KSeqnr).SortPosition, -1);
    EXPECT_GE(frame.Column(PartsColumn::KLfdnr).SortPosition, 0);
}

TEST_F(StueckListForm, IdleWorkGivesEveryRowItsIcons)
{
    zubtest::TManualClock clock;
    auto form = NewForm();
    form->show();
    form->SetOrderEnabled(true);
    form->LoadPartsList(0, nullptr, false);
    form->Frame()->FillGrid();
    EXPECT_GE(IdleUntilDone(*form), 1);
    EXPECT_FALSE(form->IconsPending());
    TFormZeichnungStueckliste &frame = *form->Frame();
    for (int i = 0; i < frame.RowCount(); ++i) {
        const TStueckRow &row = *frame.GetRow(i);
        EXPECT_FALSE(row.IconsPending);
        const QStringList names = IconNames(row);
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(names.first(), u"ImgBauteil"_s) << "a part's icon comes first";
        // Ordering is enabled above, so the basket must appear on exactly the rows that can be
        // ordered and be missing on the others.
        EXPECT_EQ(names.contains(u"ImgShopBasket"_s), row.Orderable);
        EXPECT_EQ(row.Icons.first().Position, 0);
        if (row.Icons.size() > 1) {
            // Icons stand side by side with a gap of 2 pixels: behind a first picture 16 pixels
            // wide the second starts at 18.
            EXPECT_EQ(row.Icons[1].Position, row.Icons[0].Picture.width() + 2);
        }
    }

    // a closed database stops the idle work; pending rows stay pending
    form->MarkRowIconsPending(0);
    m_dbs.SetConnected(false);
    bool done = true;
    form->DoIdle(done);
    // The form must report that it is done although a row is waiting; otherwise the idle loop
    // would keep calling without getting any further.
    EXPECT_TRUE(done);
    EXPECT_TRUE(frame.GetRow(0)->IconsPending);
}

TEST_F(StueckListForm, RowsComeIntoViewWithTheirIcons)
{
    auto form = NewForm();
    form->show();
    form->SetOrderEnabled(true);
    form->LoadPartsList(0, nullptr, false);
    TFormZeichnungStueckliste &frame = *form->Frame();
    frame.FillGrid();
    ASSERT_EQ(frame.RowCount(), 3);
    QTableView &grid = *frame.GridListe();
    // the first row fills the view: the others are out of it
    grid.setRowHeight(0, grid.viewport()->height());
    // Grabbing paints the viewport at once. This drawing is what computes the icons of row 0; no
    // idle call has been made so far.
    const QImage drawn = grid.viewport()->grab().toImage();
    ASSERT_FALSE(drawn.isNull());

    const TStueckRow &shown = *frame.GetRow(0);
    EXPECT_FALSE(shown.IconsPending);
    EXPECT_EQ(IconNames(shown).value(0), u"ImgBauteil"_s);
    // The column has to be wider than the icons themselves, by at least 10 pixels for the space
    // around them.
    EXPECT_GE(grid.columnWidth(0), shown.IconWidth() + 10) << "the icon column fits them";
    EXPECT_TRUE(frame.GetRow(1)->IconsPending) << "rows out of view wait for the idle work";
    EXPECT_TRUE(frame.GetRow(2)->IconsPending);
    EXPECT_TRUE(form->IconsPending());

    EXPECT_GE(IdleUntilDone(*form), 1);
    EXPECT_FALSE(frame.GetRow(2)->IconsPending);
    EXPECT_EQ(IconNames(*frame.GetRow(0)), IconNames(shown));
}

TEST_F(StueckListForm, ConfiguredOrderPutsItsKindsFirst)
{
    auto form = NewForm();
    form->SetOrderEnabled(true);
    form->LoadPartsList(0, nullptr, false);
    const int row = form->FindRowByLfdNr(u"00001"_s);
    ASSERT_GE(row, 0);
    // an unknown name (kind 255) draws nothing; the basket moves first and
    // the part icon follows as the first kind the order does not name
    for (const quint8 kind : { quint8(255), quint8(2) }) {
        // The order of the Add calls is the order of the icons, so the unknown kind stands ahead
        // of the basket and must leave neither an icon nor a gap in the list.
        TQKIconOrder *entry = form->IconOrder().Add();
        entry->Kind = kind;
    }
    // Computes this row directly, after the order is complete and without waiting for idle calls.
    form->ComputeRowIcons(row);
    const QStringList names = IconNames(*form->Frame()->GetRow(row));
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names[0], u"ImgShopBasket"_s);
    EXPECT_EQ(names[1], u"ImgBauteil"_s);
}

} // namespace

// --- the entry picker ----------------------------------------------------------------

#include "partslist/widgets/zub_select_parts_list_entries.h"

namespace
{

// Drives the picker through a hook that runs while it is showing, so its rows and selection can be
// read and it can be confirmed or cancelled without a user.
class EntryPicker : public StueckListFormBase
{
protected:
    void SetUp() override
    {
        StueckListFormBase::SetUp();
        m_owner.SetConfig(&m_config);
        m_owner.SetDbs(&m_dbs);
        m_owner.SetUserSettings(&m_settings);
        m_owner.SetVisObject(&m_vis);
    }
    void TearDown() override
    {
        // The hook holds a function that refers to locals of the test, so it is removed before
        // another test could open a picker.
        SetEntryPickerShowHook(nullptr);
        StueckListFormBase::TearDown();
    }

    // A null running number leaves the field out altogether, so the record names a material and
    // not a single row. An empty but non-null text would still set the field.
    static TZubRecord Key(const QString &lfdnr, const QString &material, const QString &version)
    {
        TZubRecord record;
        if (!lfdnr.isNull())
            record.SetValue(u"K_LFDNR"_s, lfdnr);
        record.SetValue(u"K_MATNR"_s, material);
        record.SetValue(u"K_VER"_s, version);
        return record;
    }

    // Opens the picker; the answer picks what to do while it shows.
    bool Pick(TZubRecords &records, bool multi, const TZubRecords &preselected,
        const TZubRecords &restricting, const std::function<void(TFormSelectPartsListEntries *)> &answer)
    {
        // The answer has to end the picker with Accept or Reject, as that decides the result
        // returned below. The records are passed by reference and hold the chosen rows after a
        // confirmation.
        SetEntryPickerShowHook(answer);
        return SelectPartsListEntries(&m_owner, u"Auswahl"_s, u"Titel"_s, records, multi,
            preselected, restricting, m_version, Module);
    }

    static QStringList Selected(TFormSelectPartsListEntries *picker)
    {
        QStringList lfdnrs;
        TFormZeichnungStueckliste &frame = *picker->Frame();
        for (int i = 0; i < frame.RowCount(); ++i) {
            if (frame.IsRowSelected(i))
                lfdnrs.append(frame.GetRow(i)->Value(PartsColumn::KLfdnr));
        }
        // Sorted by running number so that the comparison does not depend on the order of the rows
        // in the grid.
        lfdnrs.sort();
        return lfdnrs;
    }

    TZubForm m_owner;
};

TEST_F(EntryPicker, PreselectsByMaterialAndReturnsTheConfirmedRows)
{
    TZubRecords preselected;
    // Only material and version are given. Rows 00001 and 00003 both have this material, so the
    // record matches two rows.
    preselected.Add(Key(QString(), m_material, m_version));
    // With single selection only the first match in grid order is kept, which is 00003 and not
    // 00001; with multiple selection both are.
    const struct {
        bool multi;
        QStringList selected;
    } cases[] = {
        // the grid shows 00003 first (its sequence number is the lowest)
        { false, { u"00003"_s } },
        { true, { u"00001"_s, u"00003"_s } },
    };
    for (const auto &item : cases) {
        TZubRecords records;
        QStringList seen;
        int rows = 0;
        EXPECT_TRUE(Pick(records, item.multi, preselected, TZubRecords(),
            [&](TFormSelectPartsListEntries *picker) {
                // Read inside the answer, because the picker is only at hand while it is open.
                rows = picker->Frame()->RowCount();
                seen = Selected(picker);
                EXPECT_EQ(picker->Title()->text(), u"Titel"_s);
                EXPECT_EQ(picker->windowTitle(), u"Auswahl"_s);
                picker->Accept();
            }));
        EXPECT_EQ(rows, 3) << "an empty restricting list shows every row";
        EXPECT_EQ(seen, item.selected) << "multi " << item.multi;
        // Must hold before record 0 is read below; each returned record stands for one selected
        // row.
        ASSERT_EQ(records.Count(), item.selected.size());
        // The preselecting record did not name the assembly, so the returned records are built
        // from the rows and are not the records handed in.
        EXPECT_EQ(records.GetRecord(0)->Value(u"K_VARI"_s), Module);
        EXPECT_EQ(records.GetRecord(0)->Value(u"K_MATNR"_s), m_material);
        QStringList returned;
        for (int i = 0; i < records.Count(); ++i)
            returned.append(records.GetRecord(i)->Value(u"K_LFDNR"_s));
        returned.sort();
        EXPECT_EQ(returned, item.selected);
    }
}

TEST_F(EntryPicker, RestrictionCancelAndEmptyConfirmation)
{
    TZubRecords restricting;
    TZubRecord only;
    only.SetValue(u"K_VARI"_s, Module);
    only.SetValue(u"K_VER"_s, m_version);
    only.SetValue(u"K_LFDNR"_s, u"00002"_s);
    restricting.Add(only);
    TZubRecords records;
    // Filled beforehand so that a cancel which emptied or replaced the records would show.
    records.Add(only);
    int rows = 0;
    EXPECT_FALSE(Pick(records, true, TZubRecords(), restricting,
        [&](TFormSelectPartsListEntries *picker) {
            rows = picker->Frame()->RowCount();
            picker->Reject();
        }));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(records.Count(), 1) << "cancel leaves the records";

    // OK without a selection: true and no records
    EXPECT_TRUE(Pick(records, false, TZubRecords(), TZubRecords(),
        [](TFormSelectPartsListEntries *picker) { picker->Accept(); }));
    // The list still held one record from the cancelled run, so a confirmation replaces the old
    // content even when nothing is selected.
    EXPECT_EQ(records.Count(), 0);

    // a record with a running number selects that row
    TZubRecords preselected;
    // The same material matched two rows above; the running number narrows it to the one row, even
    // with multiple selection.
    preselected.Add(Key(u"00003"_s, m_material, m_version));
    QStringList seen;
    Pick(records, true, preselected, TZubRecords(), [&](TFormSelectPartsListEntries *picker) {
        seen = Selected(picker);
        picker->Reject();
    });
    EXPECT_EQ(seen, QStringList { u"00003"_s });
}

} // namespace
