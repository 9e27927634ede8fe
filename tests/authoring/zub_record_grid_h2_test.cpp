// The record grid over real H2 queries of the demo catalogue, offscreen: the
// model checked by QAbstractItemModelTester, the limit row, records read only
// for painted rows, a row deleted behind the grid's back, search fields, the
// Delete key and the copy commands.

#include "authoring/widgets/zub_record_grid.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "authoring/zub_edit_settings.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_html_snippets.h"
#include "config/zub_config.h"
#include "support/zub_test_files.h"
#include "ui/zub_pictures_image_list.h"
#include "zub_demo_h2.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Key columns of MAT, in the order shared by the query sort, the grid's keys, the record reads and
// the delete. A row's key values are matched to these names by position, so both lists have to
// keep the same order.
const QStringList kMatKeys { u"M_MATNR"_s, u"M_VER"_s };

// Gives each test a fresh grid on the demo database. Load runs the key query and hands it to the
// grid; records come later, one at a time, through OnLoadRecord, which counts them in loads. Tests
// set their event handlers on the grid and then call the grid or its model directly, so no window
// system is needed.
class RecordGridDemo : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone. The wrapper ends
        // this one too, so no grid is built on a database that did not open.
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        grid = std::make_unique<TFormZubRecordGrid>();
        grid->SetConfig(&config);
        grid->SetDbs(&dbs);
        // The grid's way to a whole record: it passes the row's keys and gets the record filled
        // in. The counter makes it visible how many rows were really read.
        grid->OnLoadRecord
            = [this](TZubDbsBase *database, const QStringList &keys, TZubRecord &record) {
                  ++loads;
                  database->ReadRecord(record, u"MAT"_s, keys, kMatKeys);
              };
        fields.LoadForTable(u"MAT"_s, dbs, false);
        // Empty value and key lists set no condition, so the count covers the whole table. The
        // tests place their limits exactly at this number or one below it.
        TZubRecords all;
        dbs.ReadRecords(all, u"MAT"_s, {}, {});
        materials = all.Count();
        ASSERT_GT(materials, 20) << "the demo catalogue has materials enough to scroll";
    }

    void TearDown() override
    {
        // The grid goes first because it was given pointers to config and dbs, which belong to the
        // base fixture.
        grid.reset();
        TDemoH2Test::TearDown();
    }

    // Loads MAT sorted by its keys, the query limited one above the row limit.
    bool Load(int limit)
    {
        config.WriteInteger(EditKeys::SelectLimit, limit);
        // The extra row tells "exactly the limit" from "more than the limit". With 30 materials,
        // Load(30) asks for 31, gets 30 and is complete; Load(29) asks for 30, gets 30, which is
        // one too many, and is not complete.
        const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"MAT"_s, kMatKeys, limit + 1);
        bool complete = false;
        grid->Load(query, u"MAT"_s, kMatKeys, fields, GetSelectLimit(config), complete);
        // The query is closed before the grid is used, so whatever a test sees later comes from
        // the keys taken over in Load and from OnLoadRecord.
        dbs.AbfrageClose(query);
        return complete;
    }

    // Compares the bare field name without its table and gives the first match, or -1 when the
    // layout has no such column.
    int ColumnOf(const QString &field) const
    {
        for (int column = 0; column < grid->Columns.Count(); ++column) {
            if (grid->Columns.GetFeld(column)->GetFieldName() == field)
                return column;
        }
        return -1;
    }

    // Gives -1 for an empty model. The limit row counts as a row here.
    int LastRow() const { return grid->Model->rowCount() - 1; }
    bool LastIsLimitRow() const { return grid->Model->IsLimitRow(LastRow()); }

    TEditFelder fields;
    std::unique_ptr<TFormZubRecordGrid> grid;
    int materials = 0;
    int loads = 0;
};

TEST_F(RecordGridDemo, SelectLimit_ExactlyAllRowsNoLimitRowOneMoreAddsItLastInEverySort)
{
    // Attached before the first load so that the model's resets and sorts are checked as well; in
    // Fatal mode the first broken rule ends the program.
    QAbstractItemModelTester tester(
        grid->Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(Load(materials));
    EXPECT_EQ(grid->Model->rowCount(), materials);
    EXPECT_FALSE(LastIsLimitRow());

    EXPECT_FALSE(Load(materials - 1));
    // The row count is the same as before, but made up differently: with 30 materials it is 29
    // records plus the limit row.
    ASSERT_EQ(grid->Model->rowCount(), materials);
    ASSERT_TRUE(LastIsLimitRow());
    EXPECT_EQ(grid->Model->data(grid->Model->index(LastRow(), 0)).toString(),
        u"Die Anzahl der Datensätze wurde beschränkt auf die maximale Anzahl %1"_s.arg(
            materials - 1));
    // The limit row has a text in the column like any other row, so a plain sort would move it
    // among the records. Trying each column in both directions shows that it is kept out of the
    // comparison.
    for (int column = 0; column < grid->Columns.Count(); ++column) {
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            grid->SortByColumn(column, order);
            EXPECT_TRUE(LastIsLimitRow()) << "column " << column << " order " << int(order);
        }
    }
}

TEST_F(RecordGridDemo, Records_ReadOnlyForPaintedRowsAndADeletedRowVanishes)
{
    ASSERT_TRUE(Load(materials));
    EXPECT_EQ(loads, 0) << "loading reads keys only";
    // A small window keeps the number of visible rows low. grab() paints into a pixmap, which
    // makes the view ask for its cells even offscreen.
    grid->resize(400, 200);
    grid->show();
    grid->grab();
    QApplication::processEvents();
    EXPECT_GT(loads, 0);
    EXPECT_LT(loads, materials / 2) << "only the rows on screen are read";

    // a row on screen but not yet painted disappears when it is painted
    const int before = grid->Model->rowCount();
    const int shown = loads;
    ASSERT_LT(shown, before);
    // Row 1 was on screen in the first grab, so its record is already cached. Refreshing drops
    // that record while the keys stay; without this step the next paint would use the cached
    // record and not notice the delete.
    grid->Model->RefreshRow(1);
    // Copied before the delete, because the keys are needed again at the end to show that the row
    // can no longer be found.
    const QStringList keys = grid->Model->KeysOfRow(1);
    dbs.DeleteWhereByLists(u"MAT"_s, kMatKeys, keys);
    // Painting asks for the record of row 1, finds none and has the row taken out. Events are run
    // before counting so that a removal put off until after the paint is included.
    grid->grab();
    QApplication::processEvents();
    EXPECT_EQ(grid->Model->rowCount(), before - 1);
    EXPECT_EQ(grid->FindRow(keys), -1);
}

TEST_F(RecordGridDemo, SearchFields_OnlyWithTheEventAndNeverOnMemoOrBlob)
{
    ASSERT_TRUE(Load(materials));
    for (int column = 0; column < grid->Columns.Count(); ++column)
        EXPECT_FALSE(grid->IsColumnSearchable(column)) << "column " << column;

    // columns of a memo and a blob field beside a text field; every column
    // asked says yes
    TEditFelder mixed;
    // The names carry their table, so the three columns can come from different tables although
    // the query runs over MAT. They become columns 0, 1 and 2 in this order.
    for (const QString &name : { u"MAT.M_MATNR"_s, u"LINKS.L_EXTINFO"_s, u"POOL.P_DATA"_s }) {
        auto entry = std::make_unique<TStuecklistenFeld>();
        entry->SetName(name);
        mixed.AddFeld(std::move(entry));
    }
    int asked = 0;
    // Says yes to whatever it is asked, so a refusal further down can only come from the grid's
    // own look at the field type. The counter proves that the event was used at all.
    grid->OnIsColumnSearchable = [&asked](const THeaderSectionInfo &, bool &result) {
        ++asked;
        result = true;
    };
    const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"MAT"_s, kMatKeys, 10);
    bool complete = false;
    grid->Load(query, u"MAT"_s, { u"M_MATNR"_s }, mixed, 10, complete);
    dbs.AbfrageClose(query);
    const int memo = 1;
    const int blob = 2;
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(grid->IsColumnSearchable(memo));
    EXPECT_FALSE(grid->IsColumnSearchable(blob));
    EXPECT_TRUE(grid->IsColumnSearchable(0));
}

TEST_F(RecordGridDemo, Commands_DeleteKeyFiresOnDeleteWithTheItemHidden)
{
    ASSERT_TRUE(Load(materials));
    int deletes = 0;
    int edits = 0;
    // Assigning a handler is what brings its menu item: OnDelete is set and its item shows, OnNew
    // is left unset and its item stays away.
    grid->OnDelete = [&deletes](QObject *) { ++deletes; };
    grid->OnEdit = [&edits](QObject *) { ++edits; };
    grid->SelectRowIndex(0);
    EXPECT_TRUE(grid->miDelete->isVisible());
    EXPECT_TRUE(grid->miDelete->isEnabled());
    EXPECT_FALSE(grid->miNeu->isVisible()) << "no OnNew, no item";

    grid->SetCommandsEnabled(false);
    ASSERT_FALSE(grid->miDelete->isVisible());
    // A hidden action does not answer to its shortcut, so the key has to be handled by the grid
    // itself. The event is sent straight to the tree view, and OnDelete still fires once.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(grid->Grid, &press);
    EXPECT_EQ(deletes, 1);
    // F2 acts when the key is released, unlike Delete, which acts on the press. A lone release is
    // therefore enough to start the edit.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(grid->Grid, &release);
    EXPECT_EQ(edits, 1);

    // the button bar follows the menu at the next idle call
    grid->SetCommandsEnabled(true);
    // Called by hand in place of the idle call, so that the buttons are up to date before they are
    // read.
    grid->SpinToolbar->Bar->Update();
    QStringList hints;
    for (const TQKToolButton *button : grid->SpinToolbar->Bar->Buttons()) {
        if (!TQKEditToolBar::IsSeparatorButton(button))
            hints.append(button->toolTip());
    }
    EXPECT_EQ(hints, QStringList({ u"Bearbeiten..."_s, u"Löschen"_s, u"Kopieren"_s }));
}

TEST_F(RecordGridDemo, Copy_RowColumnAndAllAreTabSeparatedLineBreaksQuoted)
{
    // The copied text arrives in OnCopyText, where the test can compare it without reading a
    // clipboard.
    QString copied;
    grid->OnCopyText = [&copied](const QString &text) { copied = text; };
    // The query asks for four rows; the grid keeps three records and adds the limit row as row 3.
    // That is why the expected texts below stop at row 2.
    EXPECT_FALSE(Load(3));
    QStringList visible;
    QList<int> visibleColumns;
    int firstShown = -1;
    // Hidden columns are left out of a copied row. The two lists run in parallel: visible[i] is
    // the field name of the column numbered visibleColumns[i].
    for (int column = 0; column < grid->Columns.Count(); ++column) {
        if (grid->Grid->isColumnHidden(column))
            continue;
        visible.append(grid->Columns.GetFeld(column)->GetFieldName());
        visibleColumns.append(column);
        if (firstShown < 0)
            firstShown = column;
    }
    // With a single column no tab would appear and the separator would go unchecked.
    ASSERT_GE(visible.size(), 2);
    // the first shown column's texts break into two lines
    const QString broken = visible.first();
    // Replaces the cell text with "FIELD:value" and marks it as handled so that the grid takes it
    // over. The first shown column also gets a line break, which is what forces quotes in the
    // copy.
    grid->OnGetCellText = [broken](TZubDbsBase *, const TZubRecord &record,
                              const THeaderSectionInfo &column, QString &text, bool &handled) {
        handled = true;
        text = column.GetFieldName() + u':' + record.ValueOrEmpty(column.GetFieldName());
        if (column.GetFieldName() == broken)
            text += u"\nzweite Zeile"_s;
    };

    // Rebuilds the text expected for one row. For shown fields X and Y with the values 1 and 2 it
    // is a quoted cell of two lines, "X:1" and "zweite Zeile", then a tab, then Y:2 without
    // quotes, then a line break.
    const auto line = [&](int row) {
        const TZubRecord *record = grid->GetRecordOfRow(row);
        QStringList cells;
        for (int i = 0; i < visible.size(); ++i) {
            const QString &field = visible[i];
            QString text = field + u':' + record->ValueOrEmpty(field);
            // multilingual columns show their text; the event is not asked
            if (grid->Columns.GetSection(visibleColumns[i])->MultiLanguage)
                text = grid->CellText(row, visibleColumns[i]);
            if (field == broken)
                text = u'"' + text + u"\nzweite Zeile\""_s;
            cells.append(text);
        }
        return cells.join(u'\t') + u'\n';
    };
    // Row 1 rather than row 0, so that a copy which ignored the selection and took the top row
    // would be noticed.
    grid->SelectRowIndex(1);
    grid->CopyRows();
    EXPECT_EQ(copied, line(1));
    grid->CopyAll();
    EXPECT_EQ(copied, line(0) + line(1) + line(2)) << "all rows, the limit row left out";

    // CopyColumn takes its column from ClickColumn, so this has to be set before the call.
    grid->ClickColumn = firstShown;
    grid->CopyColumn();
    QString expected;
    // A column copy has one cell per line and no heading line. Each cell is quoted here because
    // this column's texts all contain the break.
    for (int row = 0; row < 3; ++row)
        expected += u'"' + broken + u':' + grid->GetRecordOfRow(row)->ValueOrEmpty(broken)
            + u"\nzweite Zeile\"\n"_s;
    EXPECT_EQ(copied, expected);
}

TEST_F(RecordGridDemo, ColumnSearch_HeaderFieldStartsTheSearchAndTheHeaderMenuRepeatsIt)
{
    grid->OnIsColumnSearchable = [](const THeaderSectionInfo &, bool &result) { result = true; };
    QStringList searched;
    int searches = 0;
    int showAll = 0;
    // The texts come as one entry per column of the grid, empty where nothing was typed, so a text
    // is found by its column number.
    grid->SetOnSearch([&](const TStuecklistenFelder &columns, const QStringList &texts) {
        ++searches;
        searched = texts;
        EXPECT_EQ(columns.Count(), grid->Columns.Count());
    });
    grid->SetOnShowAll([&showAll](QObject *) { ++showAll; });
    ASSERT_TRUE(Load(materials));
    const int column = ColumnOf(u"M_MATNR"_s);
    ASSERT_GE(column, 0);
    ASSERT_TRUE(grid->IsColumnSearchable(column));

    // a click on the header opens the search field over the section
    Q_EMIT grid->Grid->header()->sectionClicked(column);
    // The field is a child of the header and is found by its object name. Emitting returnPressed
    // stands for the Enter key and starts the search.
    auto *edit = grid->Grid->header()->findChild<QLineEdit *>(u"HeaderSearchEdit"_s);
    ASSERT_NE(edit, nullptr);
    edit->setText(u"ab"_s);
    Q_EMIT edit->returnPressed();
    ASSERT_EQ(searches, 1);
    EXPECT_EQ(searched.value(column), u"ab"_s);
    // The search text is added to the caption on a second line, so a filtered column can be told
    // by its header.
    EXPECT_TRUE(grid->Model->headerData(column, Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .endsWith(u"\n (ab)"_s));
    // This copy is kept apart from the columns' own search texts. Showing all clears the texts in
    // the columns, and the last-search command takes them back from here.
    EXPECT_EQ(grid->SavedSearchTexts, searched);

    // show all forgets the texts, the last search brings them back
    grid->PrepareHeaderMenu(column);
    // PrepareHeaderMenu decides which items show, by the handlers that are set: search and show
    // all have one, unused and sort have none.
    EXPECT_TRUE(grid->miSearchAll->isVisible());
    EXPECT_TRUE(grid->miLastSearch->isVisible());
    EXPECT_FALSE(grid->miSearchUnused->isVisible()) << "no OnShowUnused";
    EXPECT_FALSE(grid->miSort->isVisible()) << "no OnSortRequest";
    grid->miSearchAll->trigger();
    EXPECT_EQ(showAll, 1);
    EXPECT_TRUE(grid->miSearchAll->isChecked());
    EXPECT_TRUE(grid->Columns.GetSearchText(column).isEmpty());
    grid->miLastSearch->trigger();
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(searched.value(column), u"ab"_s);
    EXPECT_FALSE(grid->miSearchAll->isChecked());

    // Visibility is set while the menu is prepared, so the menu is prepared once more after the
    // switch is turned off.
    grid->HeaderCommands = false;
    grid->PrepareHeaderMenu(column);
    for (QAction *item : grid->PopupHeader->actions())
        EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
}

TEST_F(RecordGridDemo, HeaderMenu_SortCommandsFollowTheColumnAndKeepTheLimitRowLast)
{
    // An empty handler is enough: that it is set at all makes the sort item visible.
    grid->OnSortRequest = [] { };
    EXPECT_FALSE(Load(materials - 1));
    const int column = ColumnOf(u"M_MATNR"_s);
    grid->PrepareHeaderMenu(column);
    ASSERT_TRUE(grid->miSort->isVisible());
    // The command sorts the column that was passed to PrepareHeaderMenu. The rows were loaded in
    // ascending order, so a larger number on top proves that the sort took place.
    grid->miSortDown->trigger();
    const QString first = grid->Model->KeysOfRow(0).value(0);
    const QString second = grid->Model->KeysOfRow(1).value(0);
    // The comparison is strict, so the two highest rows need different material numbers; two
    // versions of one number would compare as 0.
    EXPECT_GT(first.compare(second, Qt::CaseInsensitive), 0) << "descending";
    EXPECT_TRUE(LastIsLimitRow());
    // The current sort is handed back as a field list: one entry for the sorted column, with the
    // direction in its SortDescending flag.
    TEditFelder sortFields;
    grid->GetSortFields(sortFields);
    ASSERT_EQ(sortFields.Count(), 1);
    EXPECT_EQ(sortFields.GetFeld(0)->GetFieldName(), u"M_MATNR"_s);
    EXPECT_TRUE(sortFields.GetEditFeld(0)->SortDescending);
}

TEST_F(RecordGridDemo, Texts_MultilingualTextCachedPerRowUntilTheRowIsRefreshed)
{
    ASSERT_TRUE(Load(materials));
    const int column = ColumnOf(u"M_TEXTNR"_s);
    ASSERT_GE(column, 0);
    ASSERT_TRUE(grid->Columns.GetSection(column)->MultiLanguage);
    const QString language = grid->ColumnLanguage(column);
    // The record holds just the text number. The expected text is looked up in the database with
    // that number and the language of the column, and the cell has to show the same.
    const TZubRecord *record = grid->GetRecordOfRow(0);
    ASSERT_NE(record, nullptr);
    const QString number = record->ValueOrEmpty(u"M_TEXTNR"_s);
    QString expected;
    dbs.GetFieldText(u"MAT"_s, u"M_TEXTNR"_s, expected, true, number, language);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(grid->CellText(0, column), expected) << "the text, not its number";

    // a changed text shows only once the row is read again
    TZubRecord text;
    // The record carries the one column to change. The row is addressed by field, text number and
    // language, where the field is written with its table, as in "MAT.M_TEXTNR".
    text.SetValue(u"S_BENENN"_s, u"Geänderter Text"_s);
    dbs.UpdateRecordLikeByLists(u"SPRACHE"_s, { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s },
        nullptr, text, { u"MAT.M_TEXTNR"_s, number, language });
    EXPECT_EQ(grid->CellText(0, column), expected);
    // Takes the row's keys, not its number. The cached text goes with the cached record, so the
    // next CellText reads the changed text.
    grid->RefreshRow(grid->Model->KeysOfRow(0));
    EXPECT_EQ(grid->CellText(0, column), u"Geänderter Text"_s);
}

TEST_F(RecordGridDemo, Pictures_AskedOncePerRowOrFilledOneRowPerIdleStep)
{
    TPngImageList images;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    images.Add(red);
    images.Add(blue);
    grid->OnGetImages = [&images](TPngImageList *&list) { list = &images; };
    int asked = 0;
    // Chooses image 0, red, for a material whose flag is "1" and image 1, blue, for any other. The
    // middle pixel of a picture then tells which one was chosen.
    grid->OnGetImageIndex = [&asked](TZubDbsBase *, const TZubRecord &record,
                                const TPngImageList *, int &index) {
        ++asked;
        index = record.ValueOrEmpty(u"M_BESTFLAG"_s) == u"1"_s ? 0 : 1;
    };
    ASSERT_TRUE(Load(materials));
    const QModelIndex first = grid->Model->index(0, 0);
    const QImage shown = grid->Model->data(first, Qt::DecorationRole).value<QImage>();
    ASSERT_FALSE(shown.isNull());
    // A second request for the same cell has to be answered from the row's cache; otherwise the
    // count below would be 2.
    grid->Model->data(first, Qt::DecorationRole);
    EXPECT_EQ(asked, 1) << "the row keeps its picture";
    const bool orderable = grid->GetRecordOfRow(0)->ValueOrEmpty(u"M_BESTFLAG"_s) == u"1"_s;
    EXPECT_EQ(shown.pixelColor(8, 8), orderable ? QColor(Qt::red) : QColor(Qt::blue));
    EXPECT_TRUE(grid->Model->data(grid->Model->index(0, 1), Qt::DecorationRole).isNull())
        << "pictures sit in the first column";

    // at idle time: the default picture first, then one row per step
    asked = 0;
    grid->PicturesWhenIdle = true;
    grid->DefaultImageIndex = 1;
    ASSERT_TRUE(Load(materials));
    grid->resize(400, 300);
    grid->show();
    QApplication::processEvents();
    // Until its turn comes a row shows the default image, number 1 and so blue, whatever its flag
    // says. Neither painting nor this request asks the event.
    EXPECT_EQ(grid->Model->data(grid->Model->index(2, 0), Qt::DecorationRole)
                  .value<QImage>()
                  .pixelColor(8, 8),
        QColor(Qt::blue));
    EXPECT_EQ(asked, 0);
    // Steps are called by hand and work from the top: the first fills row 0, the second row 1,
    // with one question to the event each time.
    EXPECT_TRUE(grid->FillPicturesStep());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(grid->Model->CacheOfRow(0)->PicturesComputed);
    EXPECT_TRUE(grid->FillPicturesStep());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(grid->Model->CacheOfRow(1)->PicturesComputed);
}

TEST_F(RecordGridDemo, DragAndDrop_OwnRowsCarryTheirKeysAndTheOwnerDecides)
{
    ASSERT_TRUE(Load(materials));
    grid->SetDragAllowed(true);
    EXPECT_TRUE(grid->Grid->dragEnabled());
    QList<int> started;
    grid->OnStartDrag = [&started](QObject *, const QList<int> &rows, QMimeData *) {
        started = rows;
    };
    // The caller owns the data object that mimeData returns. The indexes are given out of order
    // and in different columns to show that rows are reported, in ascending order.
    std::unique_ptr<QMimeData> data(
        grid->Model->mimeData({ grid->Model->index(2, 0), grid->Model->index(0, 1) }));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(started, QList<int>({ 0, 2 }));
    // The format is one line per row with its keys separated by tabs and no line break at the end.
    EXPECT_EQ(QString::fromUtf8(data->data(TZubRecordGridModel::RowKeysMimeType)),
        grid->Model->KeysOfRow(0).join(u'\t') + u'\n' + grid->Model->KeysOfRow(2).join(u'\t'));

    const QModelIndex target = grid->Model->index(5, 0);
    // Row and column -1 with a valid parent is Qt's way of saying that the drop lands on that item
    // itself, here row 5.
    EXPECT_FALSE(grid->Model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, target))
        << "refused unless the owner accepts";
    int droppedOn = -1;
    grid->OnDragOver = [](QObject *, const QMimeData *, int row, bool &accept) {
        accept = row == 5;
    };
    grid->OnDragDrop = [&droppedOn](QObject *, const QMimeData *, int row) { droppedOn = row; };
    EXPECT_TRUE(grid->Model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, target));
    grid->Model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, target);
    EXPECT_EQ(droppedOn, 5);

    // outside data goes to the drop-target events
    QMimeData outside;
    outside.setText(u"datei.pdf"_s);
    QString received;
    // This data lacks the grid's own row format, and by that the model tells it from dragged rows
    // and uses the OnTarget events instead.
    grid->OnTargetDrag = [](const QMimeData *, int, bool &accept) { accept = true; };
    grid->OnTargetDrop
        = [&received](const QMimeData *dropped, int) { received = dropped->text(); };
    grid->Model->dropMimeData(&outside, Qt::CopyAction, -1, -1, target);
    EXPECT_EQ(received, u"datei.pdf"_s);
    EXPECT_EQ(droppedOn, 5);
}

TEST_F(RecordGridDemo, HtmlCells_DictionaryTextsSwitchPaintedRowsToHtml)
{
    TVisObject display;
    display.Init(&config, &dbs);
    grid->SetVisObject(&display);
    grid->SetHtmlCells(true);
    ASSERT_TRUE(Load(materials));
    const int flag = ColumnOf(u"M_BESTFLAG"_s);
    ASSERT_GE(flag, 0);
    // With the dictionary display in place the flag's cell text is HTML, and HtmlRole reports the
    // same for that cell.
    const QString text = grid->CellText(0, flag);
    EXPECT_TRUE(IsHtmlText(text)) << text.toStdString();
    EXPECT_TRUE(grid->Model->data(grid->Model->index(0, flag), TZubRecordGridModel::HtmlRole)
                    .toBool());

    // a painted row is drawn as HTML from then on; rows far off screen are not
    // (the view measures the last page for its scroll range)
    QSet<int> drawn;
    grid->OnItemDraw = [&drawn](QObject *, int row, QPainter *canvas, const QRect &, int) {
        EXPECT_NE(canvas, nullptr);
        drawn.insert(row);
    };
    grid->resize(400, 200);
    grid->show();
    grid->grab();
    QApplication::processEvents();
    EXPECT_TRUE(drawn.contains(0)) << "the owner draws over painted cells";
    EXPECT_TRUE(grid->Model->IsHtmlRow(0));
    EXPECT_LT(loads, materials / 2) << "only the rows on screen are read";
    // A row in the middle is checked because both ends may be touched: the top is painted and the
    // last page is measured.
    EXPECT_FALSE(grid->Model->IsHtmlRow(grid->Model->rowCount() / 2));
    // With uniform heights Qt takes the height of the first row for all rows, which does not suit
    // HTML rows of different height.
    EXPECT_FALSE(grid->Grid->uniformRowHeights());

    // stamps show formatted inside HTML
    const int stamp = ColumnOf(u"T_STAMP"_s);
    // The layout may come without a stamp column; ColumnOf then gives -1 and this part is passed
    // over.
    if (stamp >= 0) {
        const QString value = grid->GetRecordOfRow(0)->ValueOrEmpty(u"T_STAMP"_s);
        EXPECT_EQ(grid->CellText(0, stamp),
            u"<html>"_s + TextToHtml(FormatHexStamp(value, grid->StampFormat), false, false)
                + u"</html>"_s);
    }
}

} // namespace
