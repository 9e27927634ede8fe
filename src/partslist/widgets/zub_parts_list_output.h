#pragma once

// The plain print run and the plain spreadsheet export of the parts-list
// window. They serve until the print engine and the exporter register their
// own services: the print run puts the drawing sheets as pictures scaled to
// the page and the parts list as a table of the grid's visible columns onto a
// printer; the export writes those columns to a CSV file and hands it to the
// desktop.

#include "partslist/widgets/zub_parts_list_print.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QPrinter;
class QWidget;
class TFormStdStueckListe;

// Where the plain print run prints. The default asks the user with the print
// dialog and gives null (nothing printed) when they cancel or when no dialog
// may be shown; tests give a PDF printer.
using TPartsListPrinterSource = std::function<std::unique_ptr<QPrinter>(QWidget *window)>;
void SetPartsListPrinterSource(TPartsListPrinterSource source);

// What every print run of the parts list takes alike: the header line
// (assembly / version, then the window's heading) and the drawing sheets the
// options ask for. The sheet callback runs while the sheet is shown, with
// whether only the section shown is wanted and the sheet's place in the
// print (0 when only the shown sheet prints); the sheet shown before comes
// back afterwards.
QString PartsListPrintHeader(TFormStdStueckListe &window, const TPartsListPrintOptions &options);
void ForEachPrintedDrawing(TFormStdStueckListe &window, const TPartsListPrintOptions &options,
    const std::function<void(bool section, int sheet)> &take);

// The plain print run (the default print service). Prints nothing without a
// window or printer.
void PrintPartsListPlain(TPartsListPrintOptions &options);

// The texts of a model's columns as CSV (UTF-8 with byte order mark, ";"
// separated, every field quoted, quotes doubled, CR LF line ends); columns
// before firstColumn are left out.
QByteArray PartsListCsv(
    const QAbstractItemModel &model, const QList<int> &columns, int firstColumn, bool withCaptions);

// How a written file is opened; the default is the desktop's handler.
using TPartsListFileOpener = std::function<bool(const QUrl &file)>;
void SetPartsListFileOpener(TPartsListFileOpener opener);

// The plain export (the default export service): writes the CSV into a new
// private folder below the temporary folder and opens it. False when the file
// could not be written or opened.
bool ExportPartsListPlain(
    const QAbstractItemModel &model, const QList<int> &columns, int firstColumn, bool withCaptions);
