#pragma once

// The workbook files under the spreadsheet reader and writer: the cells of
// one worksheet as the file holds them, read from an XLSX/XLSM workbook (zip
// parts, shared strings, sheet XML) or from an XLS workbook (libfreexl), and
// a new XLSX workbook written cell by cell (libxlsxwriter).

#include <QHash>
#include <QString>

#include <memory>

// One cell of a worksheet: its text, or a value that gives no text (an
// error value, a cell the library could not read).
struct TSheetCell {
    QString Text;
    bool Failed = false;
};

struct TSheetContent {
    // The used range's absolute address ("$A$1:$C$3"; "$A$1" for a single
    // cell; empty for an empty sheet).
    QString UsedAddress;
    // By 1-based (row, column).
    QHash<std::pair<int, int>, TSheetCell> Cells;
};

// Reads the worksheet of the name (the active one when empty) of a workbook,
// told by its content: a zip package is XLSX/XLSM, a compound document XLS.
// Raises QKException for a missing or unreadable file, an XLSB workbook, a
// sheet not found.
TSheetContent ReadWorkbookSheet(const QString &fileName, const QString &sheetName);

// The absolute address of the range from (firstRow, firstColumn) to
// (lastRow, lastColumn), 1-based; a single cell without ":".
QString AbsoluteRangeAddress(int firstRow, int firstColumn, int lastRow, int lastColumn);

// A new XLSX workbook with one worksheet, every cell written formatted as
// text. Save writes the file; errors raise TWorkbookError.
class TWorkbookWriter
{
public:
    TWorkbookWriter();
    ~TWorkbookWriter();
    TWorkbookWriter(const TWorkbookWriter &) = delete;
    TWorkbookWriter &operator=(const TWorkbookWriter &) = delete;

    // 0-based row and column; CR LF and lone CRs become LF.
    void SetCellText(int column, int row, const QString &text);
    // Writes the workbook to the file: through a scratch file, then as a
    // whole in place of the file (the old file stays when that fails).
    void Save(const QString &fileName);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A failure of the workbook library (as opposed to the program's own
// QKException).
class TWorkbookError : public std::exception
{
public:
    explicit TWorkbookError(const QString &message);
    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
