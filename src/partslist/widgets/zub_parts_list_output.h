#pragma once

// The plain spreadsheet export of the parts-list window. It serves until the
// exporter registers its own service: it writes the grid's visible columns
// to a CSV file and hands it to the desktop.

#include "partslist/widgets/zub_parts_list_print.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QAbstractItemModel;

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
