// The table page object: its row groups and columns, the stored form, and
// its print pass over a small table of in-memory records (column pages,
// dynamic columns, split records, filler rows, alternate rows, a record that
// never fits), printed through a layout run and into a PDF file read back
// with Qt Pdf.

#include "print_layout_run_nodes.h"
#include "print_test_fonts.h"

#include "print/zub_pdf_output.h"
#include "print/zub_print_layout_table.h"

#include "model/zub_record.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QPdfDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace printtest;

namespace
{

// A table over in-memory records: NAME, PARTS (how many part lines the
// first column shows, 100 high each), SKIP (all rows left out) and WHOLE (the
// parts cannot be split over pages). Header
// cells show "H<column>".
class TTestTable : public TPrintNodeClass<TTestTable, TPrintTableObject>
{
public:
    // The stored-form test registers the class without giving a name and then creates it by this
    // one.
    static constexpr QStringView StaticClassName = u"TTestTable";

    explicit TTestTable(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
    {
        // Fixed heights for header and data rows keep the page breaks computable in steps of 100,
        // independent of font measurements.
        for (int group = 0; group < 2; ++group)
            GetRowGroup(group)->GetRow(0)->AutoHeight->Value = false;
    }

    // This name closes the error message of a table that cannot place its data, in brackets.
    QString DisplayName() override { return u"Teileliste"_s; }

    void Add(const QString &name, int parts = 1, bool skip = false, bool whole = false)
    {
        TZubRecord record;
        record.SetValue(u"WHOLE"_s, whole ? u"1"_s : u"0"_s);
        record.SetValue(u"NAME"_s, name);
        record.SetValue(u"PARTS"_s, QString::number(parts));
        record.SetValue(u"SKIP"_s, skip ? u"1"_s : u"0"_s);
        Records.Add(record);
    }

    // Kind 0 is the header and needs no record. Other kinds read the current record, so the cursor
    // must stand on one unless the row is skipped.
    void FillCells(int kind, TPrintTableObjectRows &rows) override
    {
        for (int r = 0; r < rows.GetRowCount(); ++r) {
            TPrintTableObjectRow *row = rows.GetRow(r);
            if (row->Skip)
                continue;
            for (int c = 0; c < row->GetCellCount(); ++c) {
                TPrintTableObjectCell *cell = row->GetCell(c);
                if (kind == 0) {
                    cell->CellText = u"H"_s + QString::number(c);
                    continue;
                }
                const QString name = Current().Value(u"NAME"_s);
                if (c > 0) {
                    cell->CellText = name + u'-' + QString::number(c);
                    continue;
                }
                // The first column lists the parts still open, up to the split limit. With 5
                // parts, 3 done and no limit, it shows "part 4" and "part 5".
                QStringList lines;
                for (int part = PartsDone + 1; part <= PartsDone + PartsShown(); ++part)
                    lines << name + u" part "_s + QString::number(part);
                cell->CellText = lines.join(u"\r\n"_s);
            }
            // Each shown part adds 100, so lowering the split limit makes the row lower; that is
            // how a split record comes to fit.
            if (kind == 1)
                row->SetHeight(100 * PartsShown());
        }
    }
    void RowsPlaced(int, TPrintTableObjectRows &) override { }
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override
    {
        // The end of data is checked before the record is read, as Current has none to return
        // there. The flag is written for every row each time, because the same row objects serve
        // record after record and would otherwise stay skipped.
        const bool skip = kind == 1 && !IsEndOfData() && Current().Value(u"SKIP"_s) == u"1"_s;
        for (int r = 0; r < rows.GetRowCount(); ++r)
            rows.GetRow(r)->Skip = skip;
    }
    // Besides setting the limit this logs each attempt, so a test can follow the search for the
    // largest piece that fits.
    void SetSplitLimit(int, int count) override
    {
        SplitLimit = count;
        Tried << count;
    }
    void ClearSplitLimit(int) override { SplitLimit = 0; }
    // 1 means the record can't be divided. Otherwise the result counts the parts not yet printed,
    // so a record of 5 with 3 done gives 2.
    int GetSplitCount(int) override
    {
        if (IsEndOfData() || Current().Value(u"WHOLE"_s) == u"1"_s)
            return 1;
        return PartCount() - PartsDone;
    }
    bool IsEndOfData() override { return Cursor >= Records.Count(); }
    bool HasData() override { return Records.Count() > 0; }
    void NextRecord() override
    {
        // Stays on the record while the limit leaves something over. With 5 parts and a limit of
        // 3, PartsDone becomes 3; the next call without a limit goes to the following record. A
        // limit that covers exactly the rest moves on as well.
        if (SplitLimit > 0 && PartsDone + SplitLimit < PartCount()) {
            PartsDone += SplitLimit; // the rest prints on the next page
        } else {
            ++Cursor;
            PartsDone = 0;
        }
        // A limit holds for one step only; the next record or remainder starts without one.
        SplitLimit = 0;
    }
    // Packs both counters into one number: record 2 with 3 parts done gives 203. This needs fewer
    // than 100 parts done, or the parts would run into the record index. Split limit and column
    // page are not part of the position.
    qint64 SaveDataPosition() override { return Cursor * 100 + PartsDone; }
    void RestoreDataPosition(qint64 position) override
    {
        Cursor = int(position / 100);
        PartsDone = int(position % 100);
    }
    int GetColumnPage() override { return ColumnPage; }
    void SetColumnPage(int index) override { ColumnPage = index; }

    TZubRecords Records;
    int Cursor = 0;
    int PartsDone = 0;
    int SplitLimit = 0;
    int ColumnPage = 0;
    // Every limit tried, in order and over all pages; nothing empties it between records.
    QList<int> Tried;

private:
    // Valid only while the cursor stands on a record, since the result of GetRecord is
    // dereferenced unchecked.
    const TZubRecord &Current() const { return *Records.GetRecord(Cursor); }
    int PartCount() const { return Current().Value(u"PARTS"_s).toInt(); }
    int PartsShown() const
    {
        const int left = PartCount() - PartsDone;
        // A limit of 0 means none. Otherwise the smaller number counts: limit 3 with 2 parts left
        // shows 2.
        return SplitLimit > 0 ? std::min(SplitLimit, left) : left;
    }
};

TPrintColumnInfo TableColumn(double width, bool fixed, bool matrix = false, bool dynamic = false)
{
    TPrintColumnInfo info;
    info.Width = width;
    info.Fixed = fixed;
    info.Matrix = matrix;
    info.DynamicSize = dynamic;
    return info;
}

// --- structure ----------------------------------------------------------------------------

TEST(TableStructure, NewTableHasOneRowPerGroupAndThreeColumns)
{
    TTestTable table(nullptr);
    EXPECT_EQ(table.GetColumnCount(), 3);
    // The groups are headers, data rows and sections, in this order, as their stored branches show
    // further down.
    for (int group = 0; group < 3; ++group) {
        TPrintTableObjectRows *rows = table.GetRowGroup(group);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->GetGroupIndex(), group);
        EXPECT_EQ(rows->GetRowCount(), 1);
        EXPECT_EQ(rows->GetColumnCount(), 3);
        EXPECT_EQ(rows->GetColumnWidth(2), 500);
    }
    EXPECT_FALSE(table.Align->Visible);
    EXPECT_EQ(table.Pos->Position.Height, 2000);
    EXPECT_TRUE(table.Pos->Position.AutoHeightAllowed);
}

TEST(TableStructure, ColumnsChangeInEveryRowOfEveryGroup)
{
    TTestTable table(nullptr);
    // A second header row makes sure the change reaches every row and not just the first of each
    // group.
    table.GetRowGroup(0)->InsertRow(1);
    table.SetColumnInfo(1, TableColumn(123.4, false, true));
    for (int group = 0; group < 3; ++group) {
        TPrintTableObjectRows *rows = table.GetRowGroup(group);
        // The width of 123.4 is kept as 123, without its fraction.
        for (int r = 0; r < rows->GetRowCount(); ++r)
            EXPECT_EQ(rows->GetRow(r)->GetColumnInfo(1), TableColumn(123, false, true));
    }
    // Deleting moves the column to the end and drops it from the count.
    table.GetRowGroup(1)->GetCell(0, 0)->CellText = u"first"_s;
    table.DeleteColumn(0);
    EXPECT_EQ(table.GetColumnCount(), 2);
    // The former column 1 has moved up to index 0 and brought its width along.
    EXPECT_EQ(table.GetColumnWidth(0), 123);
    table.InsertColumn(0);
    EXPECT_EQ(table.GetRowGroup(1)->GetCell(0, 0)->CellText, u"first"_s); // brought back
    // An index outside the columns is ignored; the count stays at the 3 reached by the insertion.
    table.DeleteColumn(5);
    EXPECT_EQ(table.GetColumnCount(), 3);
    table.SetColumnCount(1);
    table.DeleteColumn(0); // the only column stays
    EXPECT_EQ(table.GetColumnCount(), 1);
}

TEST(TableStructure, RowCountZeroThenOneBringsTheOldHeaderRowBack)
{
    TTestTable table(nullptr);
    TPrintTableObjectRows *header = table.GetHeaderRows();
    header->GetRow(0)->SetHeight(77);
    // GetCell takes the column first and then the row, so this is the second column of the first
    // row.
    header->GetCell(1, 0)->Text->FormatString = u"Bezeichnung"_s;
    // Setting the count to 0 hides the row but doesn't destroy it. GetRow no longer returns it,
    // yet height and cell texts come back with the next count of 1.
    header->SetRowCount(0);
    EXPECT_EQ(header->GetRowCount(), 0);
    EXPECT_EQ(header->GetRow(0), nullptr);
    EXPECT_EQ(header->GetColumnCount(), 3); // still read from the kept row
    header->SetRowCount(1);
    ASSERT_NE(header->GetRow(0), nullptr);
    EXPECT_EQ(header->GetRowHeight(0), 77);
    EXPECT_EQ(header->GetCell(1, 0)->Text->FormatString, u"Bezeichnung"_s);
    // The new row pushes the old one to index 1, and deleting the new row brings the old one back
    // to 0 with its height intact.
    header->InsertRow(0);
    EXPECT_EQ(header->GetRowHeight(1), 77);
    header->DeleteRow(0);
    EXPECT_EQ(header->GetRowCount(), 1);
    EXPECT_EQ(header->GetRowHeight(0), 77);
}

TEST(TableStructure, StoredFormRoundTripsGroupsRowsAndCells)
{
    RegisterRunTestClasses();
    // Rows and cells are created by class name on loading, so the product's classes are needed as
    // well as the test table.
    registerPrintClasses();
    RegisterPrintClass<TTestTable>(1);
    const std::unique_ptr<TZubConfigExe> config = OpenProject(NewProjectFile());
    const QString path = u"PRINT\\Objects\\o1"_s;
    {
        TTestTable table(nullptr);
        table.PrintAllRows->Value = true;
        table.SetColumnCount(2);
        table.SetColumnInfo(1, TableColumn(800, false, false, true));
        table.GetHeaderRows()->InsertRow(1);
        table.GetHeaderRows()->GetRow(1)->SetHeight(60);
        table.GetRowGroup(1)->GetCell(0, 0)->Text->FormatString = u"%1"_s;
        // A group without rows must be stored as such, so that loading doesn't bring back the row
        // a new table starts with.
        table.GetRowGroup(2)->SetRowCount(0);
        table.GetHeaderRows()->SetRowCount(2);
        table.SaveToConfig(*config, path);
    }
    // The groups lie in branches of their own. Below them rows and cells use the numbered Objects
    // form, counted from 1: Rows\Objects\o1\Objects\o2 is the second cell of the first data row.
    EXPECT_EQ(config->ReadString(path + u"\\Headers\\ClassName"_s, QString()),
        u"TPrintTableObjectRows"_s);
    EXPECT_EQ(config->ReadString(path + u"\\Rows\\Objects\\o1\\ClassName"_s, QString()),
        u"TPrintTableObjectRow"_s);
    EXPECT_EQ(
        config->ReadString(path + u"\\Rows\\Objects\\o1\\Objects\\o2\\ClassName"_s, QString()),
        u"TPrintTableObjectCell"_s);
    // No row is written for the emptied group, so the read returns its default.
    EXPECT_EQ(
        config->ReadString(path + u"\\Sections\\Objects\\o1\\ClassName"_s, QString()), QString());

    std::unique_ptr<TPrintConfigBaseObject> loaded = CreateUnownedPrintObject(u"TTestTable"_s);
    auto *table = dynamic_cast<TTestTable *>(loaded.get());
    ASSERT_NE(table, nullptr);
    table->LoadFromConfig(*config, path);
    EXPECT_TRUE(table->PrintAllRows->Value);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetColumnInfo(1), TableColumn(800, false, false, true));
    EXPECT_EQ(table->GetHeaderRows()->GetRowCount(), 2);
    EXPECT_EQ(table->GetHeaderRows()->GetRowHeight(1), 60);
    EXPECT_EQ(table->GetRowGroup(1)->GetCell(0, 0)->Text->FormatString, u"%1"_s);
    EXPECT_EQ(table->GetRowGroup(2)->GetRowCount(), 0);
    // Only a row hidden in memory can still tell the column count. Here the hidden row was not
    // stored, so the count falls back to 1.
    EXPECT_EQ(table->GetRowGroup(2)->GetColumnCount(), 1); // no row child left

    // A copy keeps the counts and the cells.
    TTestTable copy(nullptr);
    // The target is a new table with its own default rows and columns, which the assignment has to
    // replace and not add to.
    copy.AssignTable(*table);
    EXPECT_EQ(copy.GetHeaderRows()->GetRowCount(), 2);
    EXPECT_EQ(copy.GetColumnInfo(1), TableColumn(800, false, false, true));
    EXPECT_TRUE(copy.IsEqual(*table));
}

// --- print
// ----------------------------------------------------------------------------------------

class TablePrint : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterRunTestClasses();
        registerPrintClasses();
        engine.BeginDocument();
        layout.SetEngine(&engine);
        layout.SetDataObject(&provider);
        // The layout owns the section, the section the page and the page the table; the fixture
        // keeps plain pointers and deletes none of them.
        page = new TPrintPage(new TPrintSection(&layout));
        table = new TTestTable(page);
        TPrintPosition position;
        position.X = 100;
        position.Y = 100;
        position.Width = 1000;
        // A height of 400 leaves 300 for data below a header of 100. The width of 1000 has room
        // for one column of 800 but not for two. The expected pages of most tests follow from
        // these two numbers.
        position.Height = 400;
        table->Pos->SetPosition(position);
        for (int group = 0; group < 2; ++group) {
            // Header and data cells use the font that comes with the tests, so measured text and
            // the PDF do not depend on the fonts installed.
            for (int c = 0; c < 3; ++c)
                table->GetRowGroup(group)->GetCell(c, 0)->Font->Font.SetName(ShippedFontFamily());
        }
    }

    // Texts of the page written by the table's cells.
    QStringList Cells(int pageNo)
    {
        // Pages count from 1 here, but from 0 in PdfText and in engine.Pages().
        QStringList texts = PageTexts(engine, pageNo);
        texts.removeAll(QString());
        return texts;
    }

    QString PdfText(int pageIndex)
    {
        const QString file = zubtest::NewFolder() + u"/table.pdf"_s;
        // EXPECT is used here because ASSERT returns without a value and can only stand in a void
        // function.
        EXPECT_TRUE(SaveAsPdf(engine, file, u"test"_s));
        QPdfDocument document;
        EXPECT_EQ(document.load(file), QPdfDocument::Error::None);
        // Qt Pdf breaks the extracted lines at will: compared without blanks.
        QString text = document.getAllText(pageIndex).text();
        text.remove(QRegularExpression(u"\\s"_s));
        return text;
    }

    TQKVPEngine engine;
    TTestProvider provider;
    // Declared after engine and provider, which it refers to, so it is destroyed before them.
    TTestLayout layout { nullptr };
    TPrintPage *page = nullptr;
    TTestTable *table = nullptr;
};

TEST_F(TablePrint, FivePartRecord_IsSplitAfterTryingTwoThreeAndFourParts)
{
    // Five parts need 500, but only 300 are free below the header, so the record has to be split.
    table->Add(u"A"_s, 5);
    layout.Print();
    ASSERT_GE(table->Tried.size(), 3);
    // The search counts up until a piece no longer fits: 2 parts take 200, 3 take 300, 4 would
    // take 400. It then goes back to 3. Only the first three attempts are compared, as later pages
    // may add more.
    EXPECT_EQ(table->Tried.mid(0, 3), (QList<int> { 2, 3, 4 }));
    ASSERT_EQ(engine.PageCount(), 2);
    const QString first = Cells(1).join(u'|');
    EXPECT_TRUE(first.contains(u"A part 3"_s)) << first.toStdString();
    EXPECT_FALSE(first.contains(u"A part 4"_s)) << first.toStdString();
    const QString second = Cells(2).join(u'|');
    // The second page repeats the header and continues with the remaining parts 4 and 5.
    EXPECT_TRUE(second.startsWith(u"H0|H1|H2|A part 4\r\nA part 5"_s)) << second.toStdString();
    EXPECT_TRUE(provider.Errors.IsEmpty());
}

TEST_F(TablePrint, MatrixTableSpreadsColumnsOverColumnPagesRepeatingTheRecords)
{
    table->Add(u"A"_s);
    table->Add(u"B"_s);
    table->SetColumnInfo(0, TableColumn(800, false));
    // A single matrix column is enough to spread the table; without one all columns stay side by
    // side.
    table->SetColumnInfo(1, TableColumn(800, false, true));
    table->SetColumnInfo(2, TableColumn(800, false));
    layout.Print();
    ASSERT_EQ(engine.PageCount(), 3);
    // Each column page holds one column of 800 and runs through both records, so the data position
    // must be set back to the first record before the next column page.
    EXPECT_EQ(Cells(1), (QStringList { u"H0"_s, u"A part 1"_s, u"B part 1"_s }));
    EXPECT_EQ(Cells(2), (QStringList { u"H1"_s, u"A-1"_s, u"B-1"_s }));
    EXPECT_EQ(Cells(3), (QStringList { u"H2"_s, u"A-2"_s, u"B-2"_s }));
    // The column page must return to 0, or a later print would start in the middle of the columns.
    EXPECT_EQ(table->ColumnPage, 0);
    EXPECT_FALSE(provider.RunStopped());
}

TEST_F(TablePrint, FixedFirstColumnPrintsBesideEachColumnPage)
{
    table->Add(u"A"_s);
    // Fixed column and one other need 1600 and exceed the width of 1000. Each column page still
    // shows one column beside the fixed one, so the table always gets on.
    table->SetColumnInfo(0, TableColumn(800, true));
    table->SetColumnInfo(1, TableColumn(800, false, true));
    table->SetColumnInfo(2, TableColumn(800, false));
    layout.Print();
    ASSERT_EQ(engine.PageCount(), 2);
    EXPECT_EQ(Cells(1), (QStringList { u"H0"_s, u"H1"_s, u"A part 1"_s, u"A-1"_s }));
    EXPECT_EQ(Cells(2), (QStringList { u"H0"_s, u"H2"_s, u"A part 1"_s, u"A-2"_s }));
    // The shown column follows the fixed one.
    EXPECT_EQ(table->GetRowGroup(1)->GetCell(2, 0)->RuntimePos.X, 800);
}

TEST_F(TablePrint, WithoutMatrixColumnAllColumnsPrintSideBySide)
{
    table->Add(u"A"_s);
    for (int c = 0; c < 3; ++c)
        table->SetColumnInfo(c, TableColumn(800, false));
    layout.Print();
    ASSERT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(Cells(1).size(), 6);
    // The three columns need 2400. The table grows beyond its set width of 1000 and neither wraps
    // nor cuts the columns.
    EXPECT_EQ(table->RuntimePos.Width, 2400);
    EXPECT_EQ(table->GetRowGroup(1)->GetCell(2, 0)->RuntimePos.X, 1600);
}

TEST_F(TablePrint, FirstDynamicColumnTakesAllSpareWidth)
{
    table->Add(u"A"_s);
    // Three columns of 500 leave 500 of the 2000 spare. Column 1 gets all of it and becomes 1000
    // wide; column 2 is dynamic too but stays at 500 and starts at 500 + 1000 = 1500.
    table->Pos->Position.Width = 2000;
    table->SetColumnInfo(1, TableColumn(500, true, false, true));
    table->SetColumnInfo(2, TableColumn(500, true, false, true));
    layout.Print();
    TPrintTableObjectRows *data = table->GetRowGroup(1);
    EXPECT_EQ(data->GetCell(1, 0)->RuntimePos.Width, 1000);
    EXPECT_EQ(data->GetCell(2, 0)->RuntimePos.Width, 500);
    EXPECT_EQ(data->GetCell(2, 0)->RuntimePos.X, 1500);
}

TEST_F(TablePrint, AutomaticRowHeightFollowsTheText)
{
    TPrintTableObjectRow *row = table->GetRowGroup(1)->GetRow(0);
    row->SetHeight(10);
    row->GetCell(0)->CellText = u"Line"_s;
    // No print runs here, so the position is set by hand and the columns are laid out from it; the
    // cells need their widths before a text height can be measured.
    table->RuntimePos = table->Pos->Position;
    table->LayoutColumns(*table->GetRowGroup(1));
    EXPECT_EQ(row->GetHeight(), 10);
    // From here on the height comes from the text each time it is asked for, and the set value of
    // 10 no longer decides.
    row->AutoHeight->Value = true;
    const double one = row->GetHeight();
    EXPECT_GT(one, 10);
    // The highest cell decides for the row: two lines in column 1 outweigh the one line in column
    // 0.
    row->GetCell(1)->CellText = u"One\r\nTwo"_s;
    EXPECT_GT(row->GetHeight(), 1.5 * one);
}

TEST_F(TablePrint, FillerRowsShowFrameAndBackgroundOnly)
{
    table->Add(u"A"_s);
    table->PrintAllRows->Value = true;
    for (int c = 0; c < 3; ++c)
        table->GetRowGroup(1)->GetCell(c, 0)->BackColor->Transparent = false;
    layout.Print();
    ASSERT_EQ(engine.PageCount(), 1);
    // Header 100, the record 100, then two filler rows fill the 400.
    EXPECT_EQ(Cells(1).size(), 6);
    int backgrounds = 0;
    const TVPEPage *first = engine.Pages().Item(0);
    for (int i = 0; i < first->Count(); ++i) {
        if (const auto *box = dynamic_cast<const TVPEBoxObject *>(first->Item(i)))
            backgrounds += box->Transparent == 0 ? 1 : 0;
    }
    // One record and two filler rows with three cells each make 9. The header cells add nothing
    // because only the data cells were given a background.
    EXPECT_EQ(backgrounds, 9);
}

TEST_F(TablePrint, SecondPrintedRecordTakesTheAlternateColour)
{
    table->Add(u"A"_s);
    // The skipped record must not count for the alternation: C is the third record but the second
    // one printed, and so takes the other colour.
    table->Add(u"skipped"_s, 1, true);
    table->Add(u"C"_s);
    for (int c = 0; c < 3; ++c) {
        TPrintTableObjectCell *cell = table->GetRowGroup(1)->GetCell(c, 0);
        cell->BackColor->Transparent = false;
        cell->BackColor->Color = 0xFFFFFF;
        // The last column has no second colour and keeps the first one in every row.
        cell->BackColorSecondRow->IsActive = c != 2;
        cell->BackColorSecondRow->Transparent = false;
        cell->BackColorSecondRow->Color = 0x00FFFF;
    }
    layout.Print();
    EXPECT_EQ(Cells(1),
        (QStringList { u"H0"_s, u"H1"_s, u"H2"_s, u"A part 1"_s, u"A-1"_s, u"A-2"_s, u"C part 1"_s,
            u"C-1"_s, u"C-2"_s }));
    QList<int> colours;
    const TVPEPage *first = engine.Pages().Item(0);
    for (int i = 0; i < first->Count(); ++i) {
        if (const auto *box = dynamic_cast<const TVPEBoxObject *>(first->Item(i)))
            colours << box->BrushColor;
    }
    // The boxes come in the order they were drawn: three for A, then three for C, of which only
    // the first two change colour.
    EXPECT_EQ(colours, (QList<int> { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x00FFFF, 0x00FFFF, 0xFFFFFF }));
}

TEST_F(TablePrint, WithoutDataOnlyTheHeaderPrints)
{
    // The frame is switched on so that its absence below says something: a table without data
    // draws its header texts and nothing else.
    table->Frame->Frame.SetKind(fkContour);
    table->Frame->Frame.SetLineWidth(5);
    layout.Print();
    EXPECT_EQ(Cells(1), (QStringList { u"H0"_s, u"H1"_s, u"H2"_s }));
    EXPECT_EQ(engine.Pages().Item(0)->Count(), 3); // no table frame
    EXPECT_FALSE(table->HasMoreRows());
    EXPECT_TRUE(provider.Errors.IsEmpty());

    table->PrintOnlyIfDataAvailable->Value = true;
    // The second run gets a new engine and provider, so nothing from the first print can turn up
    // in its result.
    TQKVPEngine again;
    again.BeginDocument();
    TTestProvider other;
    layout.SetEngine(&again);
    layout.SetDataObject(&other);
    layout.Print();
    EXPECT_TRUE(PageTexts(again, 1).isEmpty());
}

TEST_F(TablePrint, RecordTallerThanAnyPageEndsTheTableWithTheReport)
{
    table->Add(u"A"_s);
    table->Add(u"B"_s);
    // Nine parts that can't be divided are 900 high, while even an empty page offers 300 below the
    // header.
    table->Add(u"Huge"_s, 9, false, true);
    table->Frame->Frame.SetKind(fkContour);
    layout.Print();
    // Page 1 holds A and B, page 2 only its header: the huge record never fits.
    ASSERT_EQ(engine.PageCount(), 2);
    EXPECT_EQ(Cells(2), (QStringList { u"H0"_s, u"H1"_s, u"H2"_s }));
    ASSERT_EQ(provider.Errors.Count(), 1);
    const QString message = provider.Errors.Items(0).Message;
    EXPECT_TRUE(message.contains(u"Die Tabelle hat nicht genug Platz um die Daten auszugeben"_s))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(u"(Teileliste)"_s)) << message.toStdString();
    const QString text = PdfText(0);
    // PdfText removes all blanks, so "A part 1" reads "Apart1" here.
    EXPECT_TRUE(text.contains(u"Apart1"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"B-2"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Huge"_s)) << text.toStdString();
}

TEST_F(TablePrint, TemporaryColumnsAreRemovedAfterEveryPrint)
{
    table->Add(u"A"_s);
    table->InsertColumn(3);
    // The description is read, changed and written back, so the column keeps the width it was
    // inserted with.
    TPrintColumnInfo temporary = table->GetColumnInfo(3);
    temporary.Temporary = true;
    table->SetColumnInfo(3, temporary);
    layout.Print();
    EXPECT_EQ(table->GetColumnCount(), 3);
    // Header and record with four columns each give 8 texts; the column is dropped only after it
    // has been printed.
    EXPECT_EQ(Cells(1).size(), 8); // the temporary column printed once
}

TEST(TableClasses, RowGroupsRowsAndCellsAreRegistered)
{
    registerPrintClasses();
    for (const QString &name :
        { u"TPrintTableObjectRows"_s, u"TPrintTableObjectRow"_s, u"TPrintTableObjectCell"_s })
        EXPECT_NE(FindPrintClass(name), nullptr) << name.toStdString();
    // The table class itself has no entry; only classes derived from it, like the one above, are
    // registered and created by name.
    EXPECT_EQ(FindPrintClass(u"TPrintTableObject"_s), nullptr);
}

// A cell whose text is suppressed prints its frame and background only.
TEST_F(TablePrint, CellWithSuppressedTextPrintsNoText)
{
    // Without records only the header prints, and the suppressed cell is missing from it while its
    // neighbours keep their texts.
    table->GetRowGroup(0)->GetCell(1, 0)->SuppressText = true;
    layout.Print();
    EXPECT_EQ(Cells(1), (QStringList { u"H0"_s, u"H2"_s }));
}

} // namespace
