#pragma once

// Spreadsheet workbooks as tables of texts. Reading takes the used range of
// the active worksheet of an XLSX or XLSM workbook (our own reader over the
// zip parts) or of an XLS workbook (through libfreexl); writing makes an XLSX
// workbook whose cells are all formatted as text (through libxlsxwriter).
// Binary XLSB workbooks cannot be read and XLS workbooks cannot be written:
// a table written to an ".xls" name goes to the same name with ".xlsx".

#include "exchange/zub_table_readers.h"

#include "foundation/containers/zub_2d_string_array.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

// The letters of a 1-based column: "A" .. "Z", then "AA" .. "ZZ".
QString ExcelColumnLetters(int column);

// The bounds of a used range given by its absolute address ("$A$1:$C$3",
// whole rows "1:3" or whole columns "$A:$C"), 1-based; -1 where the address
// does not give one (an address without ":" gives none).
struct TExcelUsedRange {
    int FirstColumn = -1;
    int LastColumn = -1;
    int FirstRow = -1;
    int LastRow = -1;
};
TExcelUsedRange ParseUsedRangeAddress(const QString &address);

// Reads the used range of a worksheet (the active one when the name is
// empty) into the cells: the range's first cell is cell (0, 0); at most
// maxRows rows when maxRows > 0; one empty row always ends the table. Cells
// that cannot be read stay empty and are noted in messages as "column:row"
// (column within the range, sheet row). Raises QKException for a file that
// is no workbook, a sheet not found, and a used range of no rows, no columns
// or a single cell.
void ReadExcelSheet(const QString &fileName, const QString &sheetName, int maxRows,
    QStringList &messages, T2DStringArray &cells);

// Opens a written workbook for the user; the desktop's handler unless a
// test stands in for it. An empty opener brings the desktop's back.
using TWorkbookOpener = std::function<bool(const QString &fileName)>;
void SetWorkbookOpener(TWorkbookOpener opener);

class TQKIntExcel : public TQKIntBase
{
public:
    // The columns and rows of Cells (the rows including the empty last one).
    int ColCount() override;
    int RowCount() override;
    // The cell of Cells with every LF as CR LF; empty outside.
    QString GetCell(int column, int row) override;
    // Reads the active worksheet into Cells; Messages is cleared first.
    void Open(const QString &fileName) override;
    // A new workbook with the table, every cell formatted as text, saved as
    // XLSX in one piece (the old file stays when saving fails). Errors are
    // shown to the user and give false.
    bool WriteTable(const QString &fileName, const TCustom2DStringArray &table) override;
    // Cells of the workbook into the table (cleared first).
    void ReadInto(const QString &fileName, TCustom2DStringArray &table) override;

    // Writes the visible columns from the first column on (the model's
    // columns, in the order given), with their captions in row 1 when asked,
    // into a new workbook in a folder of its own and opens it for the user.
    // Rows the model marks as HTML give their plain text, or the part of
    // their picture source after the second comma. False (and the error
    // shown) when it cannot be written or opened.
    bool ExportGrid(const QAbstractItemModel &model, const QList<int> &visibleColumns,
        int firstColumn, bool withHeader);

    // The file WriteTable or ExportGrid wrote last.
    QString WrittenFileName() const { return m_writtenFileName; }

    T2DStringArray Cells;
    bool WorkbookReady = false;

private:
    QString m_writtenFileName;
};

// The name a workbook is written under: ".xlsx" in place of any other
// extension (an ".xls" workbook cannot be written).
QString WorkbookFileName(const QString &fileName);
