// The drawing and parts-grid frame offscreen, with the real raster gear
// showing a PNG drawing: hotspot and row coupling, sheets, sorting with a
// kept selection, column filters, record preselection, search and the grid's
// double-click.

#include "partslist/widgets/zub_info_panel.h"
#include "partslist/widgets/zub_stueck_grid_model.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include "model/zub_field_types.h"
#include "model/zub_record.h"
#include "config/zub_user_settings.h"
#include "controls/zub_inplace_edits.h"
#include "ui/widgets/zub_button_panel.h"
#include "controls/zub_filter_control.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_raster_gear.h"

#include "support/zub_test_support.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QAbstractItemView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The three text columns sit side by side, and SetUp sizes the frame as kName + 1 columns. A
// further column for these tests has to go behind kName and raise that count too.
constexpr int kPos = PartsColumn::FirstLayoutColumn;
constexpr int kSheets = kPos + 1;
constexpr int kName = kPos + 2;

// Delivers the event synchronously, so a test can check the result on the next line. The caller
// passes the button that changed and, separately, the buttons held after the change: a left
// release therefore has LeftButton as button and NoButton as buttons.
void SendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The texts of one row before Fill spreads them over the cells. An empty sheets text belongs to
// any sheet; otherwise it is a comma list such as "1,3". The pair of matnr and mver tells apart
// rows that share a position.
struct RowData {
    QString position;
    QString sheets;
    QString name;
    QString matnr;
    QString mver;
};

// Four rows and four links with deliberate gaps between them: position 12 occurs on rows 0 and 2
// but has one link, link 99 has no row, and row 3 with position 5 is not on the current sheet 2.
// Many expectations below rest on these indexes, so a change to the data in SetUp reaches most of
// the tests.
class Frame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(900, 500);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        frame = new TFormZeichnungStueckliste(&host);
        frame->EmbedInto(&host);
        // In fatal mode a breach of the item model rules aborts the test at the change that caused
        // it. Sorting, filtering and refilling are thereby checked in each test of this fixture,
        // without extra lines there.
        tester = std::make_unique<QAbstractItemModelTester>(
            frame->GridListe()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        host.show();
        QCoreApplication::processEvents();

        frame->SetColumnCount(kName + 1);
        for (int c : { 0, kPos, kSheets, kName }) {
            frame->Column(c).Visible = true;
            frame->Column(c).Width = 60;
        }
        frame->Column(kPos).Caption = u"Pos"_s;
        frame->Column(kPos).CompareKind = 2;
        frame->Column(kName).Caption = u"Name"_s;
        // Position 0 makes this column the first sort key, so the grid starts in the order of Fill
        // and equal values in another column later fall back on it. A column outside the sort has
        // -1.
        frame->Column(PartsColumn::KSeqnr).SortPosition = 0;
        frame->SetPositionColumn(kPos);
        frame->SetSheetIndexColumn(kSheets);
        frame->SetCurrentSheet(u"2"_s);
        // Position 12 is there twice with the same material but different versions, which the
        // selection, sorting and preselection tests need. Only the last row names its sheets.
        Fill({ { u"12"_s, {}, u"Bolt"_s, u"M1"_s, u"A"_s },
            { u"7"_s, {}, u"Nut"_s, u"M2"_s, u"A"_s },
            { u"12"_s, {}, u"Bolt long"_s, u"M1"_s, u"B"_s },
            { u"5"_s, u"1,3"_s, u"Washer"_s, u"M3"_s, u"A"_s } });
        // The cells are filled and the columns described before the grid is told: the layout is
        // applied first, then the rows are shown. Texts set later need another FillGrid before the
        // line counts and row heights follow.
        frame->ApplyColumnLayout();
        frame->FillGrid();

        // The drawing is encoded to a real PNG in memory, so the gear has to decode it as it would
        // a file. One buffer writes the bytes and a second one reads them from the start.
        QImage image(400, 300, QImage::Format_RGB888);
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer writer(&bytes);
        writer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&writer, "PNG"));
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        frame->LoadDrawingStream(&stream, u"drawing.png"_s, true, true, u"MOD"_s, u"1"_s);
        // Delivers what loading has posted before the gear is looked up. If the check below fails,
        // gtest skips the test body but still runs TearDown, which copes because the frame already
        // exists by then.
        QCoreApplication::sendPostedEvents();
        ASSERT_NE(Raster(), nullptr);
        // The links come after the drawing is loaded, as they belong to the viewer's picture. The
        // 50 pixel squares do not overlap, so a click in the centre of one can hit no other.
        AddLink(u"12"_s, 10, 10);
        AddLink(u"7"_s, 100, 10);
        AddLink(u"99"_s, 200, 10);
        AddLink(u"5"_s, 10, 100);
    }

    void TearDown() override
    {
        // The tester watches the model inside the frame and must be gone before that model is. The
        // frame is deleted next, while its host, a member of the fixture, still lives.
        tester.reset();
        delete frame;
    }

    // Sets the row count first and then writes cell by cell, so it can also replace older content.
    // The sequence and running numbers are the row index plus one: row 2 gets "3", which the
    // preselection test reads back. It does not refresh the grid itself.
    void Fill(const QList<RowData> &rows)
    {
        frame->SetRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const RowData &data = rows.at(r);
            // A cell holds two strings: the raw value and the text that is shown. The shown text
            // is read as HTML, so it is escaped here; a "<" in a value would otherwise be taken
            // for markup.
            const auto set = [&](int column, const QString &value) {
                frame->SetCellValue(column, r, value);
                frame->SetCellText(column, r, value.toHtmlEscaped());
            };
            set(kPos, data.position);
            set(kSheets, data.sheets);
            set(kName, data.name);
            set(PartsColumn::KMatnr, data.matnr);
            set(PartsColumn::KMver, data.mver);
            set(PartsColumn::KVer, u"A"_s);
            set(PartsColumn::KSeqnr, QString::number(r + 1));
            set(PartsColumn::KLfdnr, QString::number(r + 1));
            frame->GetRow(r)->Orderable = true;
        }
    }

    // Builds the link from a record with its corners as text, in image pixels. Left 10 and top 100
    // give the square from (10, 100) to (60, 150). The key goes into the record and is also passed
    // as the key under which FindLink finds the link.
    void AddLink(const QString &key, int left, int top)
    {
        TZubRecord link;
        link.SetValue(u"L_KOORD_L"_s, QString::number(left));
        link.SetValue(u"L_KOORD_O"_s, QString::number(top));
        link.SetValue(u"L_KOORD_R"_s, QString::number(left + 50));
        link.SetValue(u"L_KOORD_U"_s, QString::number(top + 50));
        link.SetValue(u"L_TEXT"_s, key);
        link.SetValue(u"L_ART"_s, u"N"_s);
        frame->AddHotspot(link, key, Qt::green, lsLine, Qt::red, lsFull);
    }

    // Null when no gear is loaded or the gear is of another class. SetUp checks this once, so the
    // helpers use the result unchecked.
    TQKGearDll *Raster() const { return qobject_cast<TQKGearDll *>(frame->Viewer()->Gear()); }

    // A real click on the drawing, inside the link of that key.
    void ClickLink(const QString &key)
    {
        // The fatal check after this leaves just this helper. The calling test is marked as failed
        // but runs on, so further failures after a missing link are a consequence of it.
        TGearLink *link = frame->Viewer()->FindLink(key);
        ASSERT_NE(link, nullptr);
        QWidget *box = Raster()->PaintBox();
        // The link's rectangle is in image coordinates, so its centre is converted to the paint
        // box. The click therefore hits the link at other zoom levels and scroll positions as
        // well, as long as the point is in view.
        const QPoint at = Raster()->ImageToClient(link->GetRect().center());
        // Events sent by hand do not move the pointer. It is placed there as well, so that code
        // asking QCursor::pos() sees the same point as the code reading the event.
        QCursor::setPos(box->mapToGlobal(at));
        SendMouse(box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Reads the marks off the links themselves, in the order of the viewer's link list. A
    // comparison with more than one key depends on that order.
    QStringList MarkedKeys() const
    {
        QStringList keys;
        for (int i = 0; i < frame->Viewer()->GetLinkCount(); ++i) {
            if (frame->Viewer()->GetLink(i)->Marked)
                keys.append(frame->Viewer()->GetLink(i)->Key);
        }
        return keys;
    }

    // Row indexes in ascending order as the grid stands now. After sorting, the same row can
    // appear under another index, so tests that sort compare contents as well.
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (int r = 0; r < frame->RowCount(); ++r) {
            if (frame->IsRowSelected(r))
                rows.append(r);
        }
        return rows;
    }

    // Declared first and thus destroyed last among the fixture's members, after the frame inside
    // it has been deleted by TearDown.
    QWidget host;
    TFormZeichnungStueckliste *frame = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Sets name and type and leaves the other properties of the field at their defaults; the search
// dialog tests need no more.
TZubDataBaseField Field(const QString &name, TZubFeldTyp type)
{
    TZubDataBaseField field;
    field.SetName(name);
    field.SetType(type);
    return field;
}

} // namespace

// Walks through one state in order: each step starts from the selection that the step before it
// left behind. Moving a step changes what the later ones expect.
TEST_F(Frame, HotspotClick_SelectsTheRowsOfItsKeyAndMarksExactlyTheirLinks)
{
    QStringList withoutRow;
    frame->OnLinkClickWithoutRow = [&withoutRow](TFormZeichnungStueckliste *, TGearLink *link) {
        withoutRow.append(link->Key);
    };

    // Rows 0 and 2 both carry position 12. In single selection the first of them is taken,
    // although the link stands for both.
    ClickLink(u"12"_s);
    EXPECT_EQ(frame->CurrentRowIndex(), 0);
    EXPECT_EQ(SelectedRows(), (QList<int> { 0 }));
    EXPECT_EQ(MarkedKeys(), (QStringList { u"12"_s }));

    // With multiple selection the same link picks both rows. There is still one marked key,
    // because the two rows share one link.
    frame->SetMultiSelect(true);
    ClickLink(u"12"_s);
    EXPECT_EQ(SelectedRows(), (QList<int> { 0, 2 }));
    EXPECT_EQ(MarkedKeys(), (QStringList { u"12"_s }));

    // No row has position 99. The click is handed to the owner and leaves the selection and the
    // marks as they were, rather than clearing them.
    ClickLink(u"99"_s);
    EXPECT_EQ(withoutRow, (QStringList { u"99"_s }));
    EXPECT_EQ(SelectedRows(), (QList<int> { 0, 2 }));
    EXPECT_EQ(MarkedKeys(), (QStringList { u"12"_s }));

    // A link with a row replaces the earlier selection even in multiple selection mode; it does
    // not add to it.
    ClickLink(u"7"_s);
    EXPECT_EQ(SelectedRows(), (QList<int> { 1 }));
    EXPECT_EQ(MarkedKeys(), (QStringList { u"7"_s }));
    EXPECT_TRUE(frame->ButtonBestellen()->isEnabled());
}

// Rows marked in multiple selection, which is then switched off: a new
// order keeps the first of them as the one current row.
TEST_F(Frame, SingleSelectionAfterMultiple_KeepsTheFirstMarkedRowOnSorting)
{
    frame->SetMultiSelect(true);
    ClickLink(u"12"_s);
    ASSERT_EQ(SelectedRows(), (QList<int> { 0, 2 }));
    // Leaving multiple selection does not have to thin out the marks at once; the test looks after
    // the next sort. By name the marked rows 0 and 2 end up at 0 and 1, so a mark carried over for
    // both would show as two selected rows.
    frame->SetMultiSelect(false);
    frame->SortByColumn(kName);
    ASSERT_EQ(frame->GetCellValue(kName, 0), u"Bolt"_s);
    ASSERT_EQ(frame->GetCellValue(kName, 1), u"Bolt long"_s);
    EXPECT_EQ(frame->CurrentRowIndex(), 0);
    EXPECT_EQ(SelectedRows(), (QList<int> { 0 }));
}

// Although multiple selection is on and two rows carry the key, a double click takes one row and
// activates once. The owner gets the link and a null row; activation from the grid is the reverse,
// a row and a null link. The gear's handler is called directly here, without mouse events.
TEST_F(Frame, HotspotDoubleClick_ActivatesOnlyTheFirstRow)
{
    frame->SetMultiSelect(true);
    int activations = 0;
    TGearLink *activatedLink = nullptr;
    frame->OnRowActivate = [&](TFormZeichnungStueckliste *, TGearLink *link, TStueckRow *row) {
        ++activations;
        activatedLink = link;
        EXPECT_EQ(row, nullptr);
    };
    TGearLink *link = frame->Viewer()->FindLink(u"12"_s);
    frame->GearLinkDblClick(link);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(activatedLink, link);
    EXPECT_EQ(SelectedRows(), (QList<int> { 0 }));
}

TEST_F(Frame, Sheets_ARowOfOtherSheetsIsNeverPickedAndMarksNothing)
{
    QStringList withoutRow;
    frame->OnLinkClickWithoutRow = [&withoutRow](TFormZeichnungStueckliste *, TGearLink *link) {
        withoutRow.append(link->Key);
    };
    // Row 3 shows on sheets 1 and 3; sheet 2 is shown.
    ClickLink(u"5"_s);
    // Link 5 exists and row 3 has that position, but not on the current sheet 2. It counts as a
    // link without a row, so the owner is told and nothing is selected.
    EXPECT_EQ(withoutRow, (QStringList { u"5"_s }));
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_EQ(frame->FindRowByLinkKey(u"5"_s), nullptr);

    // The sheet limits the coupling, not the selection: the row can be selected directly, it just
    // marks no link of the drawing.
    frame->SelectRow(3);
    EXPECT_EQ(frame->CurrentRowIndex(), 3);
    EXPECT_TRUE(MarkedKeys().isEmpty());

    // An empty sheet list belongs to every sheet.
    frame->SelectRow(1);
    EXPECT_EQ(MarkedKeys(), (QStringList { u"7"_s }));

    // Sheet 3 is in the list "1,3", so the same click that found nothing above now finds row 3,
    // and FindRowByLinkKey agrees with it.
    frame->SetCurrentSheet(u"3"_s);
    ClickLink(u"5"_s);
    EXPECT_EQ(frame->CurrentRowIndex(), 3);
    EXPECT_EQ(MarkedKeys(), (QStringList { u"5"_s }));
    EXPECT_EQ(frame->FindRowByLinkKey(u"5"_s), frame->GetRow(3));
}

// The selected row is followed by its content, not by its index. Sorting twice on the same column
// turns the order round, and the third argument of the comparison, the sequence number, decides
// between the two rows of position 12.
TEST_F(Frame, HeaderSort_KeepsTheSelectedRowAndReversesOnASecondClick)
{
    frame->SelectRow(1);
    ASSERT_EQ(frame->CurrentPosition(), u"7"_s);

    frame->SortByColumn(kPos);
    QStringList positions;
    for (int r = 0; r < frame->RowCount(); ++r)
        positions.append(frame->GetRowPosition(r));
    // The positions are compared as numbers: as plain text, "12" would come before "5" and "7".
    EXPECT_EQ(positions, (QStringList { u"5"_s, u"7"_s, u"12"_s, u"12"_s }));
    // Of the two rows with position 12, the one with sequence number 1 stands before the one with
    // 3, so index 2 holds "Bolt" and index 3 "Bolt long".
    EXPECT_EQ(frame->GetCellValue(kName, 2), u"Bolt"_s);
    EXPECT_EQ(frame->CurrentPosition(), u"7"_s);
    EXPECT_EQ(SelectedRows().size(), 1);

    frame->SortByColumn(kPos);
    positions.clear();
    for (int r = 0; r < frame->RowCount(); ++r)
        positions.append(frame->GetRowPosition(r));
    EXPECT_EQ(positions, (QStringList { u"12"_s, u"12"_s, u"7"_s, u"5"_s }));
    // Equal positions keep their K_SEQNR order, reversed with the column.
    EXPECT_EQ(frame->GetCellValue(kName, 0), u"Bolt long"_s);
    EXPECT_EQ(frame->CurrentPosition(), u"7"_s);
    EXPECT_EQ(MarkedKeys(), (QStringList { u"7"_s }));
}

// The filters are driven as a user would: open, set a value, confirm with FilterChosen. Confirming
// closes the control and resets FilterColumn to -1, whether a filter was set or removed.
TEST_F(Frame, ColumnFilters_HideRowsAndListOnlyTheValuesOfShownRows)
{
    frame->Column(kPos).FilterEnabled = true;
    frame->Column(kName).FilterEnabled = true;

    frame->OpenColumnFilter(kName);
    ASSERT_EQ(frame->FilterColumn(), kName);
    ASSERT_TRUE(frame->FilterControl()->isVisible());
    // The lower case text still finds "Bolt" and "Bolt long", so rows 0 and 2 stay. Hidden rows
    // keep their index; the other rows do not move up.
    frame->FilterControl()->SetValue(u"bolt"_s);
    frame->FilterChosen();
    EXPECT_EQ(frame->FilterColumn(), -1);
    EXPECT_FALSE(frame->FilterControl()->isVisible());
    EXPECT_TRUE(frame->IsFilterActive(kName));
    EXPECT_FALSE(frame->IsRowHidden(0));
    EXPECT_TRUE(frame->IsRowHidden(1));
    EXPECT_FALSE(frame->IsRowHidden(2));
    EXPECT_TRUE(frame->IsRowHidden(3));

    frame->OpenColumnFilter(kPos);
    auto *combo = qobject_cast<QComboBox *>(frame->FilterControl()->Editor());
    ASSERT_NE(combo, nullptr);
    // The list offers the three fixed entries and then the values found in the rows still shown.
    // Both remaining rows have position 12, which is listed once; 7 and 5 belong to hidden rows
    // and are missing.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    EXPECT_EQ(items, (QStringList { u"<Kein>"_s, u"<Leer>"_s, u"<Nicht leer>"_s, u"12"_s }));
    // the filter opens with its list dropped down, ready for a click
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    // The popup is closed by hand because the value is set through the control and not by a click
    // in the list.
    combo->hidePopup();
    frame->FilterControl()->SetValue(u"<Kein>"_s);
    frame->FilterChosen();
    EXPECT_FALSE(frame->IsFilterActive(kPos));

    // Column 0 and columns without an enabled filter open nothing.
    frame->OpenColumnFilter(0);
    frame->OpenColumnFilter(kSheets);
    EXPECT_EQ(frame->FilterColumn(), -1);

    // Removing the filter shows the rows again but leaves the column able to be filtered.
    // ResetColumns then takes that ability away as well.
    frame->RemoveColumnFilter(kName);
    for (int r = 0; r < frame->RowCount(); ++r)
        EXPECT_FALSE(frame->IsRowHidden(r)) << r;

    frame->ResetColumns();
    EXPECT_FALSE(frame->Column(kName).FilterEnabled);
}

TEST_F(Frame, Clipboard_CellRowAndColumnUnderThePoint_ShownRowsOnly)
{
    QTableView *grid = frame->GridListe();
    // The clipboard functions take a screen position, as a context menu would supply it. The
    // centre of the cell is mapped through the viewport, because visualRect is relative to that
    // and not to the view with its header.
    const auto at = [grid](int row, int column) {
        return grid->viewport()->mapToGlobal(
            grid->visualRect(grid->model()->index(row, column)).center());
    };
    // the grid's own order: the rows as shown
    const int first = 0;
    const QString name = frame->GetCellText(kName, first);
    EXPECT_EQ(frame->CellTextAt(at(first, kName)), name);
    EXPECT_TRUE(frame->RowTextAt(at(first, kName)).contains(name));
    QStringList column;
    for (int r = 0; r < frame->RowCount(); ++r)
        column.append(frame->GetCellText(kName, r));
    // One line per row in the shown order, joined by CR LF with no break after the last row.
    EXPECT_EQ(frame->ColumnTextAt(at(first, kName)), column.join(u"\r\n"_s));
    // the icon column copies nothing
    EXPECT_TRUE(frame->ColumnTextAt(at(first, 0)).isEmpty());

    // a filtered row is left out
    frame->Column(kName).FilterEnabled = true;
    // Row 0 is "Bolt" and passes the filter, so the point taken from it stays over a visible cell.
    // Of the four rows two remain, giving two lines.
    frame->OpenColumnFilter(kName);
    frame->FilterControl()->SetValue(u"bolt"_s);
    frame->FilterChosen();
    const QStringList bolts = frame->ColumnTextAt(at(first, kName)).split(u"\r\n"_s);
    EXPECT_EQ(bolts.size(), 2);
    for (const QString &text : bolts)
        EXPECT_TRUE(text.startsWith(u"Bolt"_s)) << text.toStdString();

    frame->CopyColumnAt(at(first, kName));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), bolts.join(u"\r\n"_s));
}

// Two rows have material M1, so the number alone would not do: K_MVER "B" rules out row 0 and
// leads to row 2.
TEST_F(Frame, RecordPreselection_PicksTheRowOfTheMaterialVersion)
{
    TZubRecords records;
    TZubRecord record;
    record.SetValue(u"K_MATNR"_s, u"M1"_s);
    record.SetValue(u"K_MVER"_s, u"B"_s);
    record.SetValue(u"K_VER"_s, u"A"_s);
    records.Add(record);
    frame->SelectRowsByRecords(records);
    EXPECT_EQ(frame->CurrentRowIndex(), 2);
    EXPECT_EQ(SelectedRows(), (QList<int> { 2 }));

    TZubRecords selected;
    // The way back from selection to records. K_LFDNR "3" was not in the record used for picking;
    // it comes from the row with index 2, which Fill numbered 2 + 1.
    frame->GetSelectedRecords(selected);
    ASSERT_EQ(selected.Count(), 1);
    EXPECT_EQ(selected.GetRecord(0)->Value(u"K_MVER"_s), u"B"_s);
    EXPECT_EQ(selected.GetRecord(0)->Value(u"K_LFDNR"_s), u"3"_s);
}

TEST_F(Frame, Search_StartsAtRowZeroAndContinuesBehindTheCurrentRow)
{
    // The dialog knows nothing of the grid; it passes a start flag and one text per field to the
    // callback. The texts are matched by their place, so the fields have to be added in the order
    // of the frame's columns: index 2 is the name.
    TFormInfoPanel dialog(frame, [this](bool start, const QStringList &texts) {
        return frame->SearchCallback(start, texts);
    });
    dialog.AddField(QString(), Field(u"POS"_s, FeldTyp::String), u"Pos"_s);
    dialog.AddField(QString(), Field(u"SHEETS"_s, FeldTyp::String), u"Blatt"_s);
    dialog.AddField(QString(), Field(u"NAME"_s, FeldTyp::String), u"Name"_s);
    // There is nothing to continue from before a first successful search.
    EXPECT_FALSE(dialog.BtnNext()->isEnabled());

    // All texts empty: the start row.
    dialog.BtnGoTo()->click();
    EXPECT_EQ(frame->CurrentRowIndex(), 0);
    EXPECT_TRUE(dialog.BtnNext()->isEnabled());

    // The search goes on behind row 0, so its own "Bolt" is not found again and "Bolt long" on row
    // 2 is the next hit. The upper case text shows that case does not matter.
    dialog.SetSearchText(2, u"BOLT"_s);
    dialog.BtnNext()->click();
    EXPECT_EQ(frame->CurrentRowIndex(), 2);
    // No hit lies behind row 2. The search does not wrap round: the button is disabled and the
    // current row stays on the last hit.
    dialog.BtnNext()->click();
    EXPECT_FALSE(dialog.BtnNext()->isEnabled());
    EXPECT_EQ(frame->CurrentRowIndex(), 2);

    // Even from the start nothing matches, and RunSearch returns the callback's failure to its
    // caller.
    dialog.SetSearchText(2, u"nothing"_s);
    EXPECT_FALSE(dialog.RunSearch(true));
}

TEST(SearchDialog, EachKindGetsItsEditorAndTheEditedTextIsSearched)
{
    QStringList searched;
    // Stands in for a grid and reports a hit each time, so that the button for continuing becomes
    // enabled and the texts handed over can be checked alone.
    TFormInfoPanel dialog(nullptr, [&searched](bool, const QStringList &texts) {
        searched = texts;
        return true;
    });
    dialog.AddField(u"KATALOG"_s, Field(u"NAME"_s, FeldTyp::String), u"Name"_s);
    dialog.AddField(u"KATALOG"_s, Field(u"PRICE"_s, FeldTyp::Preis), u"Preis"_s);
    dialog.AddField(u"KATALOG"_s, Field(u"FLAG"_s, FeldTyp::Boolean), u"Flag"_s);
    dialog.AddField(u"KATALOG"_s, Field(u"COUNT"_s, FeldTyp::Integer), u"Anzahl"_s);
    // Without a database an enumeration is searched as text.
    dialog.AddField(u"KATALOG"_s, Field(u"KIND"_s, FeldTyp::Aufzaehlung), u"Art"_s);
    // The dialog has to be shown and its events handled before the editor of the first row can be
    // found open further down.
    dialog.resize(400, 300);
    dialog.show();
    QCoreApplication::processEvents();

    EXPECT_NE(qobject_cast<TQKElTreeInplaceAdvancedEdit *>(dialog.EditorOfRow(0)), nullptr);
    // A price field is not searched, so it gets neither an item nor an editor. It still keeps its
    // place: the boolean field after it is row 2, and the list of texts has five entries.
    EXPECT_EQ(dialog.Item(1), nullptr);
    EXPECT_EQ(dialog.EditorOfRow(1), nullptr);
    EXPECT_NE(qobject_cast<TQKInplaceBooleanEdit *>(dialog.EditorOfRow(2)), nullptr);
    EXPECT_NE(qobject_cast<TQKInplaceIntegerEdit *>(dialog.EditorOfRow(3)), nullptr);
    EXPECT_NE(qobject_cast<TQKElTreeInplaceAdvancedEdit *>(dialog.EditorOfRow(4)), nullptr);

    // Editing starts in the first row.
    auto *text = qobject_cast<TQKElTreeInplaceAdvancedEdit *>(dialog.EditorOfRow(0));
    ASSERT_TRUE(text->Editing());
    // The text is only in the open editor when the button is pressed. The search has to take it
    // over first, or it would run with five empty texts.
    text->Edit()->setText(u"m8"_s);
    dialog.BtnGoTo()->click();
    EXPECT_EQ(searched, (QStringList { u"m8"_s, {}, {}, {}, {} }));
    EXPECT_TRUE(dialog.BtnNext()->isEnabled());

    // Closing cancels the dialog and still answers OK.
    dialog.ButtonPanel()->GetOrCreateButton(btSchliessen)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The icon handler can claim a double click on column 0 by returning true. If it returns false, or
// if the click is on another column, the row is activated.
TEST_F(Frame, GridDoubleClick_IconColumnAsksTheIconHandlerFirst)
{
    int activations = 0;
    bool iconHandled = true;
    int iconAsks = 0;
    frame->OnRowActivate
        = [&](TFormZeichnungStueckliste *, TGearLink *, TStueckRow *) { ++activations; };
    frame->OnRowIconDblClick = [&](TFormZeichnungStueckliste *, TStueckRow *) {
        ++iconAsks;
        return iconHandled;
    };
    QTableView *grid = frame->GridListe();
    // A real double click begins with a single click, which selects the row, so both are sent. The
    // events are then processed, as the frame may answer them later than the mouse call.
    const auto doubleClick = [&](int row, int column) {
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };

    doubleClick(1, 0);
    EXPECT_EQ(frame->CurrentRowIndex(), 1);
    EXPECT_EQ(iconAsks, 1);
    EXPECT_EQ(activations, 0);

    // The handler is asked again but declines, so the same double click now activates the row.
    iconHandled = false;
    doubleClick(1, 0);
    EXPECT_EQ(activations, 1);

    // The icon count stays at 2 here: a text column does not ask the icon handler.
    doubleClick(2, kName);
    EXPECT_EQ(iconAsks, 2);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(frame->CurrentPosition(), u"12"_s);
}

TEST_F(Frame, ButtonBar_HiddenWithWidthZeroWhenNoButtonShows)
{
    EXPECT_FALSE(frame->PanelButton()->isHidden());
    EXPECT_GT(frame->ButtonBarWidth(), 0);
    // Two stacked buttons of 25 pixels: 25 * 1.25 * 2 + 25 * 0.25.
    EXPECT_EQ(frame->PanelButton()->height(), 69);
    frame->SetFixedButtonBarHeight(40);
    EXPECT_EQ(frame->PanelButton()->height(), 40);
    frame->SetFixedButtonBarHeight(0);
    frame->SetOrderEnabled(false);
    frame->SetRelatedInfoEnabled(false);
    EXPECT_TRUE(frame->PanelButton()->isHidden());
    EXPECT_EQ(frame->ButtonBarWidth(), 0);
    frame->SetDokuEnabled(true);
    EXPECT_FALSE(frame->PanelButton()->isHidden());
}

TEST_F(Frame, LoadPanel_ShowsOverTheMiddleOfTheDrawingWithoutMovingIt)
{
    // The panels are found by object name, so renaming them in the frame breaks this lookup and
    // not the compilation.
    auto *panel = host.findChild<QLabel *>(u"PanelProgress"_s);
    auto *viewer = host.findChild<QWidget *>(u"PanelViewer"_s);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(viewer, nullptr);
    QCoreApplication::sendPostedEvents();
    const QRect area = viewer->rect();
    ASSERT_GT(area.height(), 100);
    // Notes the place of the viewer's other direct children. The panel has to lie over them
    // without taking part in their layout; if it did, the drawing would shrink each time it
    // appears.
    std::vector<std::pair<QWidget *, QRect>> before;
    for (QWidget *child : viewer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != panel)
            before.emplace_back(child, child->geometry());
    }
    ASSERT_FALSE(before.empty());
    // The second round proves that hiding leaves the panel ready to be shown again at the same
    // place.
    for (int round = 0; round < 2; ++round) {
        frame->ShowLoadPanel();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(panel->text().isEmpty());
        EXPECT_TRUE(area.contains(panel->geometry()));
        // Halving odd sizes can shift each centre by a pixel, hence the tolerance of 2 for both
        // directions together.
        EXPECT_LE((panel->geometry().center() - area.center()).manhattanLength(), 2);
        EXPECT_GE(panel->width(), panel->sizeHint().width());
        // its own background hides the drawing below it
        const QImage shot = viewer->grab(panel->geometry()).toImage();
        const QColor expected = panel->palette().color(panel->backgroundRole());
        // The point at x 4 in half height lies in the margin beside the text, so it must have the
        // pure background colour. A transparent panel would let the drawing through here.
        EXPECT_EQ(shot.pixelColor(4, shot.height() / 2).rgb(), expected.rgb())
            << shot.pixelColor(4, shot.height() / 2).name().toStdString();
        for (const auto &[child, geometry] : before)
            EXPECT_EQ(child->geometry(), geometry) << child->objectName().toStdString();
        frame->HideLoadPanel();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(panel->isVisible());
        for (const auto &[child, geometry] : before)
            EXPECT_EQ(child->geometry(), geometry) << child->objectName().toStdString();
    }
}

TEST_F(Frame, HeaderClick_OnTheFilterPictureOpensTheFilterElsewhereSorts)
{
    frame->Column(kName).FilterEnabled = true;
    // The header paints and hit-tests by the applied layout, so the changed filter setting is
    // applied before clicking. The tests that call OpenColumnFilter directly do without this.
    frame->ApplyColumnLayout();
    QHeaderView *header = frame->GridListe()->horizontalHeader();
    const int left = header->sectionViewportPosition(kName);
    const int middle = header->height() / 2;
    const auto click = [&](int x) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, middle));
        QCoreApplication::processEvents();
    };

    // Seven pixels from the left edge lies on the filter picture. The click opens the filter and
    // must not sort too, so the column is still outside the sort and the rows keep their order.
    click(left + 7);
    EXPECT_EQ(frame->FilterColumn(), kName);
    EXPECT_EQ(frame->Column(kName).SortPosition, -1);
    EXPECT_EQ(frame->GetCellValue(kName, 0), u"Bolt"_s);
    // Confirming the entry for no filter closes the control and leaves the four rows visible for
    // the sort check.
    frame->FilterControl()->SetValue(u"<Kein>"_s);
    frame->FilterChosen();

    // The point near the right edge is clear of the picture, so this click sorts: the column
    // becomes the first sort key and no filter opens.
    click(left + header->sectionSize(kName) - 10);
    EXPECT_EQ(frame->FilterColumn(), -1);
    EXPECT_EQ(frame->Column(kName).SortPosition, 0);
    QStringList names;
    for (int r = 0; r < frame->RowCount(); ++r)
        names.append(frame->GetCellValue(kName, r));
    EXPECT_EQ(names, (QStringList { u"Bolt"_s, u"Bolt long"_s, u"Nut"_s, u"Washer"_s }));
}

// The same selection is made without and with the focus. The drawing may jump to the link just in
// the second case, so that a selection coming from elsewhere does not move it under the user.
TEST_F(Frame, Centring_OnlyWhenTheGridHasTheFocus)
{
    // A drawing larger than the view, scrolled to its top left corner.
    frame->SetZoom(400);
    QCoreApplication::sendPostedEvents();
    frame->SetScrollPosition(QPoint(0, 0));
    const QPoint start = frame->GetScrollPosition();

    // Link "5" lies at (10, 100) to (60, 150): a row selected without the
    // focus leaves the drawing where it is.
    frame->SetCurrentSheet(u"1"_s);
    frame->GridListe()->clearFocus();
    frame->SelectRow(3);
    EXPECT_EQ(frame->GetScrollPosition(), start);

    // A widget gets the keyboard focus only inside the active window, so the host is activated
    // first and the result is asserted before the key is sent.
    host.activateWindow();
    frame->GridListe()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->GridListe()->hasFocus());
    // The selection starts one row above, so that the Down key itself moves to row 3 and the
    // drawing follows the keyboard.
    frame->SelectRow(2);
    QTest::keyClick(frame->GridListe(), Qt::Key_Down);
    EXPECT_EQ(frame->CurrentRowIndex(), 3);
    EXPECT_NE(frame->GetScrollPosition(), start);
}

// The frame updates its selection and the clicked column at once, but reports the click later
// through the event loop. A handler may then change the grid without disturbing its mouse
// handling.
TEST_F(Frame, GridClicksAndReturn_ReachTheOwnerOnceTheGridIsDone)
{
    QList<QPair<int, int>> clicks;
    QList<QPair<int, int>> shiftClicks;
    frame->OnGridClick = [&](TFormZeichnungStueckliste *, int row, int column, int, int, bool &) {
        clicks.append({ row, column });
    };
    frame->OnGridShiftClick
        = [&](TFormZeichnungStueckliste *, int row, int column, int, int, bool &) {
              shiftClicks.append({ row, column });
          };
    int activations = 0;
    TStueckRow *activated = nullptr;
    frame->OnRowActivate = [&](TFormZeichnungStueckliste *, TGearLink *link, TStueckRow *row) {
        EXPECT_EQ(link, nullptr);
        ++activations;
        activated = row;
    };
    int selectionChanges = 0;
    frame->OnSelectionChanged = [&](TFormZeichnungStueckliste *) { ++selectionChanges; };
    QTableView *grid = frame->GridListe();
    const QPoint cell = grid->visualRect(grid->model()->index(3, kName)).center();

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(frame->GetRow(3)->ClickedColumn, kName);
    // Nothing has reached the owner yet, though the selection has changed. The list fills only
    // after events are processed, so a direct call from the mouse handler would fail here.
    EXPECT_TRUE(clicks.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, (QList<QPair<int, int>> { { 3, kName } }));
    // A click with Shift arrives at a handler of its own, with the same row and column.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell);
    QCoreApplication::processEvents();
    EXPECT_EQ(shiftClicks, (QList<QPair<int, int>> { { 3, kName } }));

    // Return activates the current row and passes the row without a link, which distinguishes it
    // from a double click on the drawing.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(activated, frame->GetRow(3));
}

// Icons are stored per row with a position counted from the start of the icon area, and IconAt
// takes an x coordinate of the viewport.
TEST_F(Frame, RowIcons_HitTestAndIconColumnWidth)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    TStueckRow *row = frame->GetRow(1);
    row->Icons.append({ "ImgBauteil", picture, 0, 1, 0 });
    row->Icons.append({ "ImgPlugin", picture, 18, 1, 7 });
    const int left = frame->GridListe()->columnViewportPosition(0);

    // The icon area begins 6 pixels into the column. The first picture covers 0 to 15 and the
    // second 18 to 33, so 5 hits index 0, 17 falls into the gap, and 20 hits index 1.
    EXPECT_EQ(frame->IconAt(1, left + 6 + 5), 0);
    EXPECT_EQ(frame->IconAt(1, left + 6 + 17), -1);
    EXPECT_EQ(frame->IconAt(1, left + 6 + 20), 1);
    EXPECT_EQ(frame->IconAt(0, left + 6 + 5), -1);
    // Row 9 does not exist. The hit test answers -1, as it does for row 0, which has no icons.
    EXPECT_EQ(frame->IconAt(9, left + 6 + 5), -1);
    EXPECT_EQ(frame->IconNumber(1, 1), 7);
    EXPECT_TRUE(frame->IsClickableIcon(1, 0));
    EXPECT_FALSE(frame->IsClickableIcon(1, 1));

    // The second icon ends at 18 + 16 = 34, and the fitted column is 10 pixels wider. The new
    // width is also stored in the column description.
    frame->FitIconColumn();
    EXPECT_EQ(frame->GridListe()->columnWidth(0), 44);
    EXPECT_EQ(frame->Column(0).Width, 44);
    // Fitting from code must not count as a choice of the user. The resize through the header does
    // count, and the description takes over its 90 pixels.
    EXPECT_FALSE(frame->UserResizedColumns());
    frame->GridListe()->horizontalHeader()->resizeSection(kName, 90);
    EXPECT_TRUE(frame->UserResizedColumns());
    EXPECT_EQ(frame->Column(kName).Width, 90);
}

TEST_F(Frame, RowIcons_EveryPixelAsThePainterDrawsThePictureItself)
{
    // an icon of every degree of transparency, in the format pictures are
    // read in, on a row of its own colour; painted twice, the second time
    // from what the grid kept of the picture
    QImage picture(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, qRgba(x * 16, 255 - y * 16, 90, (y * 16 + x) & 0xff));
    TStueckRow &row = *frame->GetRow(1);
    row.DefaultColors = false;
    row.Background = QColor(40, 160, 220);
    QTableView &grid = *frame->GridListe();
    grid.setColumnWidth(0, 60);
    // Taken before the icons are added, this is the grid with its background and the row's colour.
    // The expected picture is this one with the icons drawn on it by a plain QPainter, so any
    // deviation is due to the grid's icon drawing.
    const QImage bare = grid.viewport()->grab().toImage();
    row.Icons.append({ "ImgBauteil", picture, 0, 1, 0 });
    row.Icons.append({ "ImgPlugin", picture, 18, 1, 7 });
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    QImage expected = bare;
    {
        QPainter painter(&expected);
        for (const TImagePosRec &icon : std::as_const(row.Icons))
            painter.drawImage(
                QPoint(cell.left() + icon.Position, cell.top() + (cell.height() - 16) / 2),
                picture);
    }
    ASSERT_NE(expected, bare);
    for (int paint = 0; paint < 2; ++paint)
        EXPECT_EQ(grid.viewport()->grab().toImage(), expected) << "paint " << paint;
    EXPECT_EQ(row.Icons.first().Picture.format(), QImage::Format_ARGB32) << "the row's own stays";
}

TEST_F(Frame, PendingIcons_TheRowsAboutToBePaintedAreHandedToTheOwnerFirst)
{
    QList<std::pair<int, int>> asked;
    // The range is inclusive at both ends. The handler clears the flags as a real owner would
    // after loading; rows left pending would be asked for again at the next paint.
    frame->OnPaintPendingRows = [&](TFormZeichnungStueckliste *, int first, int last) {
        asked.append({ first, last });
        for (int r = first; r <= last; ++r)
            frame->GetRow(r)->IconsPending = false;
    };
    for (int r = 0; r < frame->RowCount(); ++r)
        frame->GetRow(r)->IconsPending = true;
    QTableView &grid = *frame->GridListe();
    // the first row fills the view: the others are out of it
    grid.setRowHeight(0, grid.viewport()->height());
    grid.viewport()->grab();
    EXPECT_EQ(asked, (QList<std::pair<int, int>> { { 0, 0 } }));
    EXPECT_TRUE(frame->GetRow(1)->IconsPending);

    grid.viewport()->grab();
    EXPECT_EQ(asked.size(), 1) << "no pending row in view: the owner is not asked again";

    grid.scrollToBottom();
    grid.viewport()->grab();
    ASSERT_EQ(asked.size(), 2);
    // Only the end of the range is fixed after scrolling; where it starts depends on how many rows
    // fit into the view.
    EXPECT_EQ(asked.last().second, frame->RowCount() - 1);
    EXPECT_FALSE(frame->GetRow(frame->RowCount() - 1)->IconsPending);
}

namespace
{

// The box of the dark pixels of the image's part, relative to it.
QRect InkBox(const QImage &image, const QRect &part)
{
    QRect box;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            // A pixel counts as ink below a grey value of 128, which leaves out the light parts of
            // smoothed edges. The box grows by one pixel at a time and stays empty if nothing dark
            // is found, which callers have to check.
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x - part.left(), y - part.top(), 1, 1);
        }
    }
    return box;
}

} // namespace

TEST_F(Frame, LineCount_TheLineBreaksOfTheShownTextsWithoutTheirHtml)
{
    // A break is a br tag or a line break written directly or as character references. CR and LF
    // together make one break, so that case has 2 lines and not 3; the hard space is no break.
    const struct {
        QString text;
        int lines;
    } cases[] = {
        { u"<html>Bolt&#160;M8</html>"_s, 1 },
        { u"<html>Bolt<br>M8<br>long</html>"_s, 3 },
        { u"<html>Bolt&#13;&#10;M8</html>"_s, 2 },
        { u"Bolt\r\nM8"_s, 2 },
    };
    // One case per row, so the number of cases and the number of rows must stay equal.
    ASSERT_EQ(frame->RowCount(), 4);
    for (int r = 0; r < 4; ++r)
        frame->SetCellText(kName, r, cases[r].text);
    frame->FillGrid();
    const int lineHeight = QFontMetrics(frame->GridListe()->font()).height();
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(frame->GetRow(r)->LineCount, cases[r].lines) << cases[r].text.toStdString();
        // Rows with several lines get the lines plus 4 pixels; at a line height of 15, three lines
        // need 49. One line is left to the default height checked further down.
        if (cases[r].lines > 1) {
            EXPECT_EQ(frame->GridListe()->rowHeight(r), cases[r].lines * lineHeight + 4);
        }
    }
    // filled again with one line each, every row is back at the default height
    for (int r = 0; r < 4; ++r)
        frame->SetCellText(kName, r, u"<html>Bolt</html>"_s);
    frame->FillGrid();
    const int rowHeight = frame->GridListe()->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(frame->GridListe()->rowHeight(r), rowHeight) << r;
}

TEST_F(Frame, PlainHtmlCells_LookAsTheLaidOutDocumentOfTheSameText)
{
    // a text in one run, drawn directly, and the same text in a span, laid out
    frame->SetCellText(kName, 0, u"<html>Bolt&#160;M8x20 long</html>"_s);
    frame->SetCellText(kName, 1, u"<html><span>Bolt&#160;M8x20 long</span></html>"_s);
    QTableView &grid = *frame->GridListe();
    grid.setColumnWidth(kName, 200);
    const QImage drawn = grid.viewport()->grab().toImage();
    // The last pixel column and row are cut off because the grid lines run there and would count
    // as ink.
    const QRect plain = grid.visualRect(grid.model()->index(0, kName)).adjusted(0, 0, -1, -1);
    const QRect laidOut = grid.visualRect(grid.model()->index(1, kName)).adjusted(0, 0, -1, -1);
    const QRect plainInk = InkBox(drawn, plain);
    const QRect laidOutInk = InkBox(drawn, laidOut);
    // Two empty boxes would agree with each other, so each cell must first have shown something.
    ASSERT_FALSE(plainInk.isEmpty());
    ASSERT_FALSE(laidOutInk.isEmpty());
    // Direct drawing and document layout round the position of glyphs differently, so each edge
    // may be off by one pixel.
    EXPECT_LE(std::abs(plainInk.left() - laidOutInk.left()), 1);
    EXPECT_LE(std::abs(plainInk.right() - laidOutInk.right()), 1);
    EXPECT_LE(std::abs(plainInk.top() - laidOutInk.top()), 1);
    EXPECT_LE(std::abs(plainInk.bottom() - laidOutInk.bottom()), 1);
}

TEST_F(Frame, PlainCells_DrawnFromTheirKeptLayoutAsASingleLineDrawText)
{
    // every kind of one-run cell, each drawn twice (laid out, then kept),
    // beside the panel of an empty cell with a single-line drawText of the
    // same text over it
    struct TCase {
        const char *name;
        QString html;
        QString text;
        int width;
        QStyle::State state;
        bool bold;
        bool italic;
        double turn;
    };
    const QStyle::State shown = QStyle::State_Enabled | QStyle::State_Active;
    const TCase cases[] = {
        { "plain", u"<html>Bolt M8x20</html>"_s, u"Bolt M8x20"_s, 120, shown, false, false, 0 },
        { "references", u"<html>Bolt&#160;M8&#8211;20</html>"_s, u"Bolt\u00a0M8\u201320"_s, 120,
            shown, false, false, 0 },
        { "beyond its cell", u"<html>Sechskantschraube DIN 933 M8x20 verzinkt</html>"_s,
            u"Sechskantschraube DIN 933 M8x20 verzinkt"_s, 70, shown, false, false, 0 },
        // a mark without its letter reaches into the margin before the text
        { "overhanging its margin", u"<html>&#779;&#779;jf</html>"_s, u"\u030b\u030bjf"_s, 120,
            shown, false, true, 0 },
        { "overhanging and beyond", u"<html>&#779;&#779;jfffffffffffffffffffff</html>"_s,
            u"\u030b\u030bjfffffffffffffffffffff"_s, 40, shown, false, true, 0 },
        { "selected", u"<html>Nut M8</html>"_s, u"Nut M8"_s, 120, shown | QStyle::State_Selected,
            false, false, 0 },
        { "current", u"<html>Nut M8</html>"_s, u"Nut M8"_s, 120, shown | QStyle::State_HasFocus,
            false, false, 0 },
        { "bold", u"<html>Nut M8</html>"_s, u"Nut M8"_s, 120, shown, true, false, 0 },
        { "Cyrillic and Greek", u"<html>Болт Κοχλίας</html>"_s, u"Болт Κοχλίας"_s, 120, shown,
            false, false, 0 },
        { "Arabic beside Latin", u"<html>برغي سداسي M8</html>"_s, u"برغي سداسي M8"_s, 120, shown,
            false, false, 0 },
        { "combining marks", u"<html>Schraube&#769; e&#776;</html>"_s,
            u"Schraube\u0301 e\u0308"_s, 120, shown, false, false, 0 },
        { "a tab and a line break", u"<html>A&#9;B&#10;C</html>"_s, u"A\tB\nC"_s, 120, shown,
            false, false, 0 },
        { "turned", u"<html>Bolt M8x20</html>"_s, u"Bolt M8x20"_s, 120, shown, false, false,
            90 },
    };
    QTableView &grid = *frame->GridListe();
    auto *delegate = qobject_cast<TStueckHtmlDelegate *>(grid.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    TStueckRow &row = *frame->GetRow(1);
    row.DefaultColors = false;
    row.Background = QColor(230, 240, 255);
    row.TextColor = QColor(120, 0, 40);
    const QModelIndex cell = grid.model()->index(1, kName);
    // Paints the cell straight through the delegate, without the grid, after writing the text and
    // font style into the row. It returns the option so that the comparison drawing uses the same
    // rectangle and palette.
    const auto paint = [&](const TCase &c, const QString &html, QImage &image) {
        frame->SetCellText(kName, 1, html);
        row.Bold = c.bold;
        row.Italic = c.italic;
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.widget = &grid;
        option.rect = QRect(4, 3, c.width, 20);
        option.state = c.state;
        QPainter painter(&image);
        // Turns about the centre of the image. The image is square, 130 by 130 for a cell of 120,
        // so a cell turned by 90 degrees still lies inside it.
        painter.translate(image.width() / 2.0, image.height() / 2.0);
        painter.rotate(c.turn);
        painter.translate(-image.width() / 2.0, -image.height() / 2.0);
        delegate->paint(&painter, option, cell);
        return option;
    };
    for (const TCase &c : cases) {
        QImage expected(c.width + 10, c.width + 10, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QImage first = expected;
        QImage second = expected;
        // An empty text leaves just the cell's panel. The copy of it serves later as proof that
        // the text is visible at all.
        const QStyleOptionViewItem option = paint(c, QString(), expected);
        const QImage panel = expected;
        {
            QFont font = grid.font();
            font.setBold(c.bold);
            font.setItalic(c.italic);
            QPainter painter(&expected);
            painter.translate(expected.width() / 2.0, expected.height() / 2.0);
            painter.rotate(c.turn);
            painter.translate(-expected.width() / 2.0, -expected.height() / 2.0);
            // In a selected cell the highlight colour of the palette wins over the row's own text
            // colour.
            painter.setPen((c.state & QStyle::State_Selected)
                    ? option.palette.color(QPalette::HighlightedText)
                    : row.TextColor);
            painter.setFont(font);
            // Text longer than its cell, or reaching out to the left of its margin, is cut at the
            // cell's edges. The text itself starts 2 pixels in from the left and the top.
            painter.setClipRect(option.rect);
            painter.drawText(option.rect.adjusted(2, 2, 0, 0),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, c.text);
        }
        paint(c, c.html, first);
        // The counter goes up with each text laid out. If it is the same after the second paint,
        // that paint used the kept layout, and the image check shows that it looks no different.
        const int layouts = delegate->TextLayouts();
        paint(c, c.html, second);
        EXPECT_EQ(delegate->TextLayouts(), layouts) << c.name << ": laid out once";
        EXPECT_FALSE(first == panel) << c.name << ": shows its text";
        EXPECT_TRUE(first == expected) << c.name;
        EXPECT_TRUE(second == expected) << c.name;
    }
}

TEST_F(Frame, PlainCells_KeptPerFontAndUpToABound)
{
    QTableView &grid = *frame->GridListe();
    auto *delegate = qobject_cast<TStueckHtmlDelegate *>(grid.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    TStueckRow &row = *frame->GetRow(1);
    const QModelIndex cell = grid.model()->index(1, kName);
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    // Returns the delegate's running total of layouts. The grid may have laid out texts before, so
    // the expectations are relative to the first result.
    const auto paint = [&](const QString &html, bool bold) {
        frame->SetCellText(kName, 1, html);
        row.DefaultColors = !bold;
        row.Bold = bold;
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.widget = &grid;
        option.rect = QRect(0, 0, 190, 20);
        QPainter painter(&image);
        delegate->paint(&painter, option, cell);
        return delegate->TextLayouts();
    };
    const int first = paint(u"<html>Bolt</html>"_s, false);
    EXPECT_EQ(paint(u"<html>Bolt</html>"_s, false), first);
    // in another font a text of its own, kept beside the first
    EXPECT_EQ(paint(u"<html>Bolt</html>"_s, true), first + 1);
    // Going back and forth between the two fonts costs no further layout: the kept entry depends
    // on the font as well as on the text.
    EXPECT_EQ(paint(u"<html>Bolt</html>"_s, false), first + 1);
    EXPECT_EQ(paint(u"<html>Bolt</html>"_s, true), first + 1);
    // thousands of other texts later the first is laid out again
    int layouts = 0;
    // Each of the 6000 texts is new and adds one layout. If the number of kept texts is ever
    // raised beyond this, the loop has to grow with it, or "Bolt" is still kept and the last check
    // fails.
    for (int i = 0; i < 6000; ++i)
        layouts = paint(u"<html>Part %1</html>"_s.arg(i), false);
    EXPECT_EQ(layouts, first + 1 + 6000);
    EXPECT_EQ(paint(u"<html>Bolt</html>"_s, false), layouts + 1);
}

TEST_F(Frame, CellPanel_DrawnAsTheStyleDrawsTheItemWithoutText)
{
    // every state a grid cell is painted in, and a cell with a picture that
    // the style draws whole
    struct TCase {
        const char *name;
        QStyle::State state;
        QBrush background;
        bool picture;
    };
    const QStyle::State shown = QStyle::State_Enabled | QStyle::State_Active;
    const TCase cases[] = {
        { "plain", shown, {}, false },
        { "selected", shown | QStyle::State_Selected, {}, false },
        { "current", shown | QStyle::State_HasFocus, {}, false },
        { "selected current", shown | QStyle::State_Selected | QStyle::State_HasFocus, {},
            false },
        { "coloured row", shown, QBrush(QColor(255, 200, 120)), false },
        { "inactive window", QStyle::State_Enabled | QStyle::State_Selected, {}, false },
        { "disabled current", QStyle::State_HasFocus, {}, false },
        { "picture", shown | QStyle::State_Selected, {}, true },
        { "current in colours of its own", shown | QStyle::State_HasFocus, {}, false },
    };
    QTableView &grid = *frame->GridListe();
    QPixmap picture(8, 8);
    picture.fill(Qt::blue);
    for (const TCase &c : cases) {
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.widget = &grid;
        option.rect = QRect(3, 2, 90, 18);
        option.state = c.state;
        option.backgroundBrush = c.background;
        // This hint decides how far the selection reaches in the item, so it is taken from the
        // grid's own style as the view would do.
        option.showDecorationSelected
            = grid.style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, &grid);
        // Gives the option other colours than the grid's palette. A panel that draws from the
        // grid's colours, or reuses one drawn for them, differs here.
        if (qstrcmp(c.name, "current in colours of its own") == 0) {
            option.palette.setColor(QPalette::Highlight, QColor(200, 0, 160));
            option.palette.setColor(QPalette::Window, QColor(0, 120, 0));
        }
        if (c.picture) {
            option.features |= QStyleOptionViewItem::HasDecoration;
            option.icon = QIcon(picture);
            option.decorationSize = picture.size();
        }
        // A transparent start makes the comparison cover alpha too, including pixels that one way
        // of drawing touches and the other leaves alone.
        QImage expected(100, 24, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QImage drawn = expected;
        {
            QPainter painter(&expected);
            grid.style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, &grid);
        }
        {
            QPainter painter(&drawn);
            // The drawing under test, beside the style's own drawing above. Each painter ends with
            // its block, so the images are finished before they are compared.
            DrawGridCellPanel(option, &painter);
            // the painter as it was given: the cell's painter draws on
            EXPECT_FALSE(painter.hasClipping()) << c.name;
        }
        EXPECT_EQ(drawn, expected) << c.name;
        // a plain cell leaves the grid's background; every other shows
        QImage blank(drawn.size(), drawn.format());
        blank.fill(Qt::transparent);
        EXPECT_EQ(drawn == blank, qstrcmp(c.name, "plain") == 0) << c.name;
    }
}

namespace
{

// A style whose item background reaches beyond the item, as rounded or
// shadowed selections of some styles do.
class TWideItemStyle : public QProxyStyle
{
public:
    // Based on Fusion, so the result does not depend on the platform's style.
    TWideItemStyle()
        : QProxyStyle(u"Fusion"_s)
    {
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // Fills 3 pixels more at the left and right and 2 more at the top and bottom than the item
        // has. Other elements go to the base style unchanged.
        if (element == PE_PanelItemViewItem) {
            painter->fillRect(option->rect.adjusted(-3, -2, 3, 2), QColor(0, 0, 200));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

TEST_F(Frame, CellPanel_KeepsToTheCellWhereTheStyleWouldDrawBeyondIt)
{
    // setStyle does not take ownership. The style is declared before the widget that uses it, so
    // it is destroyed after it.
    TWideItemStyle style;
    QStyleOptionViewItem option;
    option.initFrom(frame->GridListe()->viewport());
    option.rect = QRect(5, 4, 40, 12);
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    QImage expected(60, 24, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QImage drawn = expected;
    QWidget owner;
    owner.setStyle(&style);
    // DrawGridCellPanel gets no style of its own, so the widget in the option has to carry the
    // wide one.
    option.widget = &owner;
    {
        QPainter painter(&expected);
        style.drawControl(QStyle::CE_ItemViewItem, &option, &painter, &owner);
    }
    {
        QPainter painter(&drawn);
        DrawGridCellPanel(option, &painter);
    }
    EXPECT_EQ(drawn, expected);
    // The cell spans 5 to 44 across and 4 to 15 down, and the style's fill begins at (2, 2). The
    // pixel at (3, 3) lies in that overhang and must stay transparent, while (10, 10) inside the
    // cell has the style's colour.
    EXPECT_EQ(drawn.pixel(3, 3), 0u);
    EXPECT_EQ(QColor(drawn.pixel(10, 10)), QColor(0, 0, 200));
}

TEST_F(Frame, GridCells_ARowOfItsOwnColourShowsItBesideTheText)
{
    frame->SetCellText(kName, 1, u"<html>Nut</html>"_s);
    TStueckRow &row = *frame->GetRow(1);
    row.DefaultColors = false;
    row.Background = QColor(250, 210, 40);
    row.TextColor = QColor(Qt::black);
    QTableView &grid = *frame->GridListe();
    grid.setColumnWidth(kName, 200);
    const QImage drawn = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(1, kName));
    // right of the short text: the row's colour
    const int x = std::min(cell.left() + 50, drawn.width() - 3);
    ASSERT_GT(x, cell.left() + 35);
    EXPECT_EQ(drawn.pixelColor(x, cell.center().y()), QColor(250, 210, 40));
}

namespace
{

// The window that shows a form's progress reports.
class TProgressOwner : public TZubForm
{
public:
    // Records the calls in order instead of showing them, including the closing one with -1 for
    // both values.
    void ShowProgress(int position, int max) override { Reports.append({ position, max }); }
    QList<std::pair<int, int>> Reports;
};

} // namespace

TEST(FrameProgress, ShownFromTheFirstStepOnAndEndedOnlyWhenShown)
{
    TProgressOwner owner;
    // The frame belongs to its owner as parent, which deletes it at the end of the test.
    auto *frame = new TFormZeichnungStueckliste(&owner);
    frame->SetProgressMaximum(1000);
    // Start and end without a step between them report nothing, so no closing call is sent for a
    // display that never appeared.
    frame->StartProgress();
    frame->EndProgress();
    EXPECT_TRUE(owner.Reports.isEmpty()) << "a load within a moment shows no progress";

    // The maximum set before the first run still holds. Each step reports its own position, and
    // the end adds { -1, -1 } because progress has been shown this time.
    frame->StartProgress();
    frame->StepProgress(200);
    frame->StepProgress(400);
    frame->EndProgress();
    EXPECT_EQ(
        owner.Reports, (QList<std::pair<int, int>> { { 200, 1000 }, { 400, 1000 }, { -1, -1 } }));
}

TEST_F(Frame, Layout_SharesAndListPlaceLiveInTheUserSettings)
{
    TZubUserSettings settings;
    // The frame keeps a pointer to this local object. It is taken back at the end of the test,
    // since TearDown deletes the frame after the settings are gone.
    frame->SetUserSettings(&settings);
    settings.SetInteger(UserSetting::PercentImagePortrait, 30);

    frame->SetListBeside(false);
    EXPECT_TRUE(settings.GetBoolean(UserSetting::StuecklisteUnten));
    EXPECT_EQ(frame->Splitter()->orientation(), Qt::Vertical);

    frame->SetListBeside(true);
    EXPECT_FALSE(settings.GetBoolean(UserSetting::StuecklisteUnten));
    EXPECT_EQ(frame->Splitter()->orientation(), Qt::Horizontal);
    // The stored 30 percent of the host's 900 pixels are 270. The tolerance leaves room for the
    // splitter's handle.
    EXPECT_NEAR(frame->Splitter()->sizes().at(0), 270, 5);

    frame->Splitter()->setSizes({ 300, 600 });
    // The splitter may adjust the sizes it is given, so the percentage is computed from those it
    // really has. With exactly 300 and 600 the integer division gives 33.
    const QList<int> sizes = frame->Splitter()->sizes();
    // Setting sizes from code does not emit this signal, which Qt sends when a user drags the
    // handle. It is emitted by hand so that the frame stores the new share.
    Q_EMIT frame->Splitter()->splitterMoved(sizes.at(0), 1);
    EXPECT_EQ(settings.GetInteger(UserSetting::PercentImagePortrait),
        sizes.at(0) * 100 / (sizes.at(0) + sizes.at(1)));

    frame->SetDrawingVisible(false);
    EXPECT_TRUE(frame->PanelHauptViewer()->isHidden());
    frame->SetUserSettings(nullptr);
}

TEST_F(Frame, FewerRowsOrAClosedDatabase_LeaveNoStaleGridRows)
{
    frame->SelectRow(3);
    // The selected row 3 falls away with the shorter list. The current row becomes null instead of
    // moving to another row, and painting the grid afterwards must not reach for the removed rows.
    frame->SetRowCount(2);
    EXPECT_EQ(frame->GridListe()->model()->rowCount(), 2);
    EXPECT_EQ(frame->CurrentRow(), nullptr);
    frame->GridListe()->grab();

    frame->SelectRow(1);
    frame->Column(kName).FilterEnabled = true;
    // The frame has no database object: the catalogue counts as closed.
    frame->DatabaseStateChanged();
    EXPECT_EQ(frame->RowCount(), 0);
    EXPECT_EQ(frame->ColumnCount(), 0);
    EXPECT_EQ(frame->GridListe()->model()->rowCount(), 0);
    EXPECT_EQ(frame->CurrentRow(), nullptr);
    // Selecting a row in the empty grid is ignored and the index stays at -1.
    frame->SelectRow(0);
    EXPECT_EQ(frame->CurrentRowIndex(), -1);
}
