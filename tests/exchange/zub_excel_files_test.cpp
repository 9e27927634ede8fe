// The workbook reader and writer: a workbook laid out as a spreadsheet
// program saves it (tests/exchange/data/parts.xlsx, made by make_xlsx.py)
// and one written by our writer read cell-equal; an XLS workbook
// (parts.xls, made by make_xls.py) through libfreexl; used ranges, the row
// limit and the cell-count error; the grid export into a workbook.

#include "exchange/zub_excel_files.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "ui/zub_grid_model.h"

#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace
{

// Holds reader and writer against one table: PartsSheet is what the fixture workbook must give,
// whole or cut by MaxRows, and what must come back after its cells went through WriteTable into a
// new file. The larger table and the grid export are also judged by reading the written workbook
// again, so those tests need both directions to agree. ExpectCells does the comparing and counts
// the empty row that closes a table as read. The opener set by SetWorkbookOpener outlives the
// exporter, so the export tests set it before ExportGrid and clear it after.
const QString CrLf = u"\r\n"_s;

// The fixture's sheet "Teile" as the reader gives it.
const QList<QStringList> PartsSheet {
    { u"Nummer"_s, u"Benennung"_s, u"Menge"_s },
    { u"4711"_s, u"Schraube M8x20"_s, u"2.5"_s },
    { u"0815"_s, u"Mutter"_s + CrLf + u"M8"_s, u"Größe"_s },
};

// The rows must not be empty, as constFirst() takes the width from the first one. An ASSERT leaves
// only this helper, not the calling test. GetCell takes the column first, the reverse of the
// list's row-then-column indexing.
void ExpectCells(TQKIntExcel &reader, const QList<QStringList> &rows)
{
    ASSERT_EQ(reader.ColCount(), rows.constFirst().size());
    // For the three rows of PartsSheet this wants RowCount() 4, with the row of index 3 empty.
    ASSERT_EQ(reader.RowCount(), rows.size() + 1) << "one empty row ends the table";
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column)
            EXPECT_EQ(reader.GetCell(column, row), rows.at(row).at(column))
                << column << ":" << row;
    }
    EXPECT_TRUE(reader.IsRowEmpty(int(rows.size())));
}

TEST(ExcelColumns, LettersAndAddresses)
{
    // Columns count from 1 and there is no digit for zero: 26 is Z, 27 = 1*26 + 1 is AA, 52 = 1*26
    // + 26 is still AZ, and 53 = 2*26 + 1 is BA.
    EXPECT_EQ(ExcelColumnLetters(1), u"A"_s);
    EXPECT_EQ(ExcelColumnLetters(26), u"Z"_s);
    EXPECT_EQ(ExcelColumnLetters(27), u"AA"_s);
    EXPECT_EQ(ExcelColumnLetters(28), u"AB"_s);
    EXPECT_EQ(ExcelColumnLetters(52), u"AZ"_s);
    EXPECT_EQ(ExcelColumnLetters(53), u"BA"_s);

    // Packs the four bounds into one list, columns before rows, so that a single comparison covers
    // them.
    const auto bounds = [](const QString &address) {
        const TExcelUsedRange r = ParseUsedRangeAddress(address);
        return QList<int> { r.FirstColumn, r.LastColumn, r.FirstRow, r.LastRow };
    };
    EXPECT_EQ(bounds(u"$A$1:$C$3"_s), (QList<int> { 1, 3, 1, 3 }));
    EXPECT_EQ(bounds(u"$B$2:$AB$5001"_s), (QList<int> { 2, 28, 2, 5001 }));
    // An address of rows alone spans columns 1 to 256, one of columns alone spans rows 1 to 65536;
    // these are the sheet limits of the XLS format.
    EXPECT_EQ(bounds(u"2:7"_s), (QList<int> { 1, 256, 2, 7 }));
    EXPECT_EQ(bounds(u"$B:$D"_s), (QList<int> { 2, 4, 1, 65536 }));
    // A single cell, without a colon, gives -1 in all four bounds, so a caller has to test for -1
    // before using them as positions.
    EXPECT_EQ(bounds(u"$A$1"_s), (QList<int> { -1, -1, -1, -1 }));
}

TEST(ExcelReader, SpreadsheetProgramsXlsx_ActiveSheet)
{
    TQKIntExcel reader;
    reader.Open(zubtest::DataFile(u"parts.xlsx"_s));
    EXPECT_TRUE(reader.Messages.isEmpty());
    ExpectCells(reader, PartsSheet);
    // Column 3 and row 9 lie outside the table of 3 columns and 4 rows; such a read gives an empty
    // text instead of raising.
    EXPECT_EQ(reader.GetCell(3, 0), QString());
    EXPECT_EQ(reader.GetCell(0, 9), QString());

    // at most two rows: the first two sheet rows and the empty one
    reader.MaxRows = 2;
    // The reader still holds four rows from the first Open. Finding three now (two plus the empty
    // one) shows that opening again replaces the table.
    reader.Open(zubtest::DataFile(u"parts.xlsx"_s));
    ExpectCells(reader, PartsSheet.mid(0, 2));
}

TEST(ExcelReader, XlsThroughFreexl)
{
    TQKIntExcel reader;
    reader.Open(zubtest::DataFile(u"parts.xls"_s));
    EXPECT_TRUE(reader.Messages.isEmpty());
    // The last row differs from PartsSheet: it has a euro sign, which Latin-1 lacks, so the
    // decoding of the texts is tested as well.
    ExpectCells(reader,
        { { u"Nummer"_s, u"Benennung"_s, u"Menge"_s },
            { u"4711"_s, u"Schraube M8x20"_s, u"2.5"_s },
            { u"0815"_s, u"Größe €"_s, u"3"_s } });
}

TEST(ExcelReader, NamedSheets_CellCountErrorAndFailedCells)
{
    const QString file = zubtest::DataFile(u"parts.xlsx"_s);
    QStringList messages;
    T2DStringArray cells;
    for (const QString &sheet : { u"Einzeln"_s, u"Leer"_s }) {
        try {
            ReadExcelSheet(file, sheet, 0, messages, cells);
            // Reached only when the read came back without raising; without this line such a sheet
            // would pass unnoticed.
            ADD_FAILURE() << "no error for " << sheet.toStdString();
        } catch (const QKException &e) {
            // Just the start and the end of the message are fixed, the end being the file's path;
            // the text between them is left open.
            EXPECT_TRUE(e.WideMessage().startsWith(
                u"Fehler beim ermitteln der Zellenanzahl in Dokument: \r\n"_s))
                << e.WideMessage().toStdString();
            EXPECT_TRUE(e.WideMessage().endsWith(file));
        }
    }
    // an error value gives no text: noted as column:row, the cell stays empty
    ReadExcelSheet(file, u"Fehler"_s, 0, messages, cells);
    // The note counts from 1 and GetCell from 0, so "2:2" is the cell read as GetCell(1, 1) below.
    // The list was also passed to the two failing reads, and nothing of theirs may be in it.
    EXPECT_EQ(messages, QStringList { u"2:2"_s });
    EXPECT_EQ(cells.GetCell(0, 1), u"1"_s);
    EXPECT_EQ(cells.GetCell(1, 1), QString());
    EXPECT_THROW(ReadExcelSheet(file, u"Fehlt"_s, 0, messages, cells), QKException);
}

TEST(ExcelReader, NoWorkbook_Raises)
{
    const QString text = zubtest::ScratchPath(u"no.xlsx"_s);
    // Plain tab-separated text under an .xlsx name: the extension alone must not make Open accept
    // a file.
    zubtest::WriteBytes(text, "Nummer\tMenge\r\n");
    TQKIntExcel reader;
    EXPECT_THROW(reader.Open(text), QKException);
    EXPECT_THROW(reader.Open(zubtest::ScratchPath(u"missing.xlsx"_s)), QKException);
}

TEST(ExcelWriter, OwnWorkbook_ReadsCellEqualToTheSpreadsheetPrograms)
{
    TQKIntExcel reader;
    reader.Open(zubtest::DataFile(u"parts.xlsx"_s));
    T2DStringArray table;
    // Stops before the empty closing row: with RowCount() 4, rows 0 to 2 are copied, just the rows
    // with content.
    for (int row = 0; row + 1 < reader.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < reader.ColCount(); ++column)
            cells.append(reader.GetCell(column, row));
        table.AddRow(cells);
    }
    TQKIntExcel writer;
    const QString file = zubtest::ScratchPath(u"own.xlsx"_s);
    ASSERT_TRUE(writer.WriteTable(file, table));
    TQKIntExcel again;
    again.Open(file);
    // Compared with PartsSheet and not with the copied table, so a misread cell that went into the
    // copy would show up too.
    ExpectCells(again, PartsSheet);
}

TEST(ExcelWriter, TwoBlocks_28Columns_ReadBack)
{
    T2DStringArray table;
    table.SetColCount(28);
    // The sizes go past two edges: 28 columns reach AB, beyond the last single letter, and row
    // index 5000 lies in the second block.
    table.SetRowCount(5001);
    for (int row = 0; row < 5001; ++row) {
        for (int column = 0; column < 28; ++column)
            table.SetCell(column, row, QString::number(row) + u'/' + QString::number(column));
    }
    table.SetCell(3, 7, u"0042"_s); // stays a text, with its zeros
    TQKIntExcel writer;
    // an ".xls" name gets ".xlsx": only XLSX is written
    const QString file = zubtest::ScratchPath(u"big.xls"_s);
    ASSERT_TRUE(writer.WriteTable(file, table));
    // The path passed in is not the path written, so whoever uses the file afterwards has to ask
    // WrittenFileName().
    EXPECT_EQ(writer.WrittenFileName(), zubtest::ScratchPath(u"big.xlsx"_s));
    TQKIntExcel reader;
    T2DStringArray back;
    reader.ReadInto(writer.WrittenFileName(), back);
    ASSERT_EQ(back.ColCount(), 28);
    ASSERT_EQ(back.RowCount(), 5002);
    EXPECT_EQ(back.GetCell(27, 5000), u"5000/27"_s) << "column AB of the second block";
    EXPECT_EQ(back.GetCell(3, 7), u"0042"_s);
    // A sample of 21 rows, 0, 250 and so on up to 5000. Since a cell's text names its own row and
    // column, a shifted or swapped cell is noticed. Row 7 is not in the sample and is checked on
    // its own above.
    for (int row = 0; row < 5001; row += 250) {
        for (int column = 0; column < 28; ++column)
            ASSERT_EQ(back.GetCell(column, row), table.GetCell(column, row));
    }
}

TEST(ExcelWriter, FolderMissing_FalseAndNothingWritten)
{
    T2DStringArray table;
    table.AddRow({ u"a"_s });
    TQKIntExcel writer;
    const QString file = zubtest::ScratchPath(u"nofolder/deeper"_s);
    // A plain file where a folder is needed makes the path impossible to create whatever rights
    // the user has, which missing write permission would not do for root.
    zubtest::WriteBytes(zubtest::ScratchPath(u"nofolder"_s), "a file, not a folder");
    EXPECT_FALSE(writer.WriteTable(file + u"/x.xlsx"_s, table));
    EXPECT_FALSE(writer.WorkbookReady);
}

TEST(ExcelExport, VisibleColumnsFromTheFirst_WithCaptions_OpenedForTheUser)
{
    QStandardItemModel model(3, 4);
    const QStringList captions { u"Pos"_s, u"Nummer"_s, u"Intern"_s, u"Benennung"_s };
    model.setHorizontalHeaderLabels(captions);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            model.setItem(row, column,
                new QStandardItem(captions.at(column) + QString::number(row)));
    }
    // a row of HTML texts: its plain text, or the picture's name
    model.item(2, 1)->setText(u"<html><b>Fett</b> M8</html>"_s);
    model.item(2, 3)->setText(u"<html><img src=\"pic,1,Zeichen.png\"></html>"_s);
    // The mark sits on the item in column 0 alone but counts for the row: the texts in columns 1
    // and 3 are converted, although column 0 itself is not exported.
    model.item(2, 0)->setData(true, GridHtmlRole);

    QString opened;
    // stands in for the desktop's spreadsheet program
    SetWorkbookOpener([&opened](const QString &file) {
        opened = file;
        return true;
    });
    TQKIntExcel exporter;
    // column 2 is hidden; column 0 lies before the first column
    ASSERT_TRUE(exporter.ExportGrid(model, { 0, 1, 3 }, 1, true));
    // The lambda holds a reference to the local variable, so it is removed while that still
    // exists, and later tests do not run into it.
    SetWorkbookOpener({});
    EXPECT_EQ(opened, exporter.WrittenFileName());
    EXPECT_TRUE(opened.endsWith(u".xlsx"_s));

    TQKIntExcel reader;
    reader.Open(opened);
    ExpectCells(reader,
        { { u"Nummer"_s, u"Benennung"_s }, { u"Nummer0"_s, u"Benennung0"_s },
            { u"Nummer1"_s, u"Benennung1"_s }, { u"Fett M8"_s, u"Zeichen.png"_s } });
}

TEST(ExcelExport, OpenerFails_False)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(u"a"_s));
    // stands in for a desktop without a spreadsheet program
    SetWorkbookOpener([](const QString &) { return false; });
    TQKIntExcel exporter;
    // The result covers the opening too, not just the writing: an opener that gives false makes
    // the export false.
    EXPECT_FALSE(exporter.ExportGrid(model, { 0 }, 0, false));
    SetWorkbookOpener({});
}

} // namespace
