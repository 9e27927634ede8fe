#include "exchange/zub_excel_files.h"

#include "exchange/zub_workbook_sheets.h"

#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_list.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

TWorkbookOpener &Opener()
{
    static TWorkbookOpener opener;
    return opener;
}

// A column number from up to two letters: first letter - 64, with a second
// one that value * 26 + second letter - 64; -1 without letters.
int ColumnOfLetters(QStringView letters)
{
    if (letters.isEmpty() || !letters.at(0).isLetter())
        return -1;
    int column = letters.at(0).toUpper().unicode() - 64;
    if (letters.size() > 1 && letters.at(1).isLetter())
        column = column * 26 + letters.at(1).toUpper().unicode() - 64;
    return column;
}

int NumberOrMinusOne(QStringView text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : -1;
}

// Shows an error of writing a workbook: the program's own errors as they
// are, others with the file (when named) and their details.
void ReportError(const std::exception &error, const QString &fileName)
{
    if (const auto *own = dynamic_cast<const QKException *>(&error)) {
        NotifyUser(own->WideMessage(), mtError);
        return;
    }
    const QString details = dynamic_cast<const TWorkbookError *>(&error)
        ? static_cast<const TWorkbookError &>(error).Message()
        : QString::fromUtf8(error.what());
    const QString head = fileName.isEmpty()
        ? TranslateW(u"!!Die Funktion wurde abgebrochen!"_s)
        : TranslateW(u"!!Die Funktion wurde abgebrochen oder die Datei \"%s\" ist in Gebrauch!"_s)
              .replace(u"%s"_s, fileName);
    NotifyUser(head + CrLf + TranslateW(u"!!Fehlerdetails"_s) + TranslateW(u":"_s) + u' '
            + details,
        mtError);
}

// The text a grid cell gives in the workbook: that of HTML rows without
// their markup, or else the part of their picture source after the second
// comma (the whole source when it has fewer commas).
QString GridCellText(const QAbstractItemModel &model, int row, int column, bool htmlRow)
{
    const QString text = model.index(row, column).data(Qt::DisplayRole).toString();
    if (!htmlRow)
        return text;
    const QString plain = HtmlToText(text);
    if (!plain.isEmpty())
        return plain;
    return HtmlImageSource(text, 1);
}

} // namespace

QString ExcelColumnLetters(int column)
{
    if (column <= 26)
        return QString(QChar(char16_t(64 + column)));
    return QString(QChar(char16_t(65 + (column - 27) / 26)))
        + QChar(char16_t(65 + (column - 27) % 26));
}

TExcelUsedRange ParseUsedRangeAddress(const QString &address)
{
    TExcelUsedRange range;
    const qsizetype colon = address.indexOf(u':');
    if (colon < 0)
        return range;
    QStringView start = QStringView(address).left(colon);
    QStringView end = QStringView(address).mid(colon + 1);
    if (start.startsWith(u'$'))
        start = start.mid(1);
    if (end.startsWith(u'$'))
        end = end.mid(1);
    const qsizetype startDollar = start.indexOf(u'$');
    const qsizetype endDollar = end.indexOf(u'$');
    bool wholeRows = false;
    if (startDollar >= 0) {
        range.FirstRow = NumberOrMinusOne(start.mid(startDollar + 1));
        range.LastRow = NumberOrMinusOne(endDollar >= 0 ? end.mid(endDollar + 1) : end);
    } else if (NumberOrMinusOne(start) >= 0) {
        wholeRows = true;
        range.FirstRow = NumberOrMinusOne(start);
        range.LastRow = NumberOrMinusOne(end);
        range.FirstColumn = 1;
        range.LastColumn = 256;
    } else {
        range.FirstRow = 1;
        range.LastRow = 65536;
    }
    if (!wholeRows) {
        range.FirstColumn = ColumnOfLetters(startDollar >= 0 ? start.left(startDollar) : start);
        range.LastColumn = ColumnOfLetters(endDollar >= 0 ? end.left(endDollar) : end);
    }
    return range;
}

void ReadExcelSheet(const QString &fileName, const QString &sheetName, int maxRows,
    QStringList &messages, T2DStringArray &cells)
{
    const auto wait = SetScreenCursor(QCursor(Qt::WaitCursor));
    cells.SetColCount(0);
    cells.SetRowCount(0);
    const TSheetContent content = ReadWorkbookSheet(fileName, sheetName);
    const TExcelUsedRange range = ParseUsedRangeAddress(content.UsedAddress);
    const bool bounded = range.FirstColumn >= 0 && range.LastColumn >= 0 && range.FirstRow >= 0
        && range.LastRow >= 0;
    const int columnCount = bounded ? range.LastColumn - range.FirstColumn + 1 : 0;
    int rowCount = bounded ? range.LastRow - range.FirstRow + 1 : 0;
    if (maxRows > 0 && maxRows < rowCount)
        rowCount = maxRows;
    if (columnCount <= 0 || rowCount <= 0)
        throw QKException(
            TranslateW(u"!!Fehler beim ermitteln der Zellenanzahl in Dokument: "_s) + CrLf
            + fileName);
    cells.SetColCount(columnCount);
    cells.SetRowCount(rowCount + 1);
    // the range's first cell is the table's first: a sheet whose used range
    // starts below or right of A1 gives no empty leading rows or columns
    const int lastRow = range.FirstRow + rowCount - 1;
    QList<std::pair<int, int>> failed;
    for (auto it = content.Cells.cbegin(); it != content.Cells.cend(); ++it) {
        const auto [row, column] = it.key();
        if (row < range.FirstRow || row > lastRow || column < range.FirstColumn
            || column > range.LastColumn)
            continue;
        if (it->Failed) {
            failed.append({ row, column });
            continue;
        }
        QString text = it->Text;
        text.remove(u'\r');
        cells.SetCell(column - range.FirstColumn, row - range.FirstRow, text);
    }
    std::sort(failed.begin(), failed.end());
    for (const auto &[row, column] : std::as_const(failed))
        messages.append(QString::number(column - range.FirstColumn + 1) + u':'
            + QString::number(row));
}

void SetWorkbookOpener(TWorkbookOpener opener)
{
    Opener() = std::move(opener);
}

QString WorkbookFileName(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) == 0)
        return fileName;
    const QString base = info.suffix().isEmpty()
        ? fileName
        : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + u".xlsx"_s;
}

// --- TQKIntExcel ---------------------------------------------------------------

int TQKIntExcel::ColCount()
{
    return Cells.ColCount();
}

int TQKIntExcel::RowCount()
{
    return Cells.RowCount();
}

QString TQKIntExcel::GetCell(int column, int row)
{
    if (column < 0 || row < 0 || column >= Cells.ColCount() || row >= Cells.RowCount())
        return QString();
    QString text = Cells.GetCell(column, row);
    text.replace(u'\n', CrLf);
    return text;
}

void TQKIntExcel::Open(const QString &fileName)
{
    Messages.clear();
    ReadExcelSheet(fileName, QString(), MaxRows, Messages, Cells);
}

void TQKIntExcel::ReadInto(const QString &fileName, TCustom2DStringArray &table)
{
    table.Clear();
    table.SetColCount(0);
    Open(fileName);
    if (RowCount() <= 1 || ColCount() < 1)
        return;
    table.SetColCount(ColCount());
    table.SetRowCount(RowCount());
    for (int row = 0; row < RowCount(); ++row) {
        for (int column = 0; column < ColCount(); ++column)
            table.SetCell(column, row, GetCell(column, row));
    }
}

bool TQKIntExcel::WriteTable(const QString &fileName, const TCustom2DStringArray &table)
{
    const QString target = WorkbookFileName(fileName);
    const auto wait = SetScreenCursor(QCursor(Qt::WaitCursor));
    try {
        TWorkbookWriter writer;
        WorkbookReady = true;
        for (int row = 0; row < table.RowCount(); ++row) {
            const QStringList cells = table.GetRow(row);
            for (int column = 0; column < cells.size(); ++column) {
                QString text = cells.at(column);
                text.remove(u'\r');
                writer.SetCellText(column, row, text);
            }
        }
        writer.Save(target);
        m_writtenFileName = target;
        return true;
    } catch (const std::exception &error) {
        WorkbookReady = false;
        ReportError(error, target);
        return false;
    }
}

bool TQKIntExcel::ExportGrid(const QAbstractItemModel &model, const QList<int> &visibleColumns,
    int firstColumn, bool withHeader)
{
    QList<int> columns;
    for (const int column : visibleColumns) {
        if (column >= firstColumn && column < model.columnCount())
            columns.append(column);
    }
    try {
        const auto wait = SetScreenCursor(QCursor(Qt::WaitCursor));
        TWorkbookWriter writer;
        WorkbookReady = true;
        if (withHeader) {
            for (int i = 0; i < columns.size(); ++i)
                writer.SetCellText(
                    i, 0, model.headerData(columns.at(i), Qt::Horizontal).toString());
        }
        const int top = withHeader ? 1 : 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const bool htmlRow = model.index(row, 0).data(GridHtmlRole).toBool();
            for (int i = 0; i < columns.size(); ++i)
                writer.SetCellText(i, row + top, GridCellText(model, row, columns.at(i), htmlRow));
        }
        // a folder of its own (owner-only access) that outlives this call:
        // the spreadsheet program reads the workbook after we return
        QTemporaryDir folder(QDir::tempPath() + u"/zub-export-XXXXXX"_s);
        if (!folder.isValid())
            throw TWorkbookError(folder.errorString());
        folder.setAutoRemove(false);
        const QString fileName = folder.filePath(u"Export.xlsx"_s);
        writer.Save(fileName);
        m_writtenFileName = fileName;
        const bool opened = Opener() ? Opener()(fileName) : OpenDocument(fileName);
        if (!opened)
            throw TWorkbookError(
                TranslateW(u"!!Die Datei konnte nicht geöffnet werden: "_s) + fileName);
        return true;
    } catch (const std::exception &error) {
        WorkbookReady = false;
        ReportError(error, QString());
        return false;
    }
}
