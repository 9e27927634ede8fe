#pragma once

// The parts-list print through the page engine: the chosen drawings, each on
// a page of its own, then the list as a table of the grid's visible columns,
// every page headed by the assembly; bookmarks lead to the drawings and the
// list. The document goes to a printer or into a PDF file.

#include <functional>

struct TPartsListPrintOptions;
class QTableView;
class TQKVPEngine;

void PrintPartsListWithEngine(TPartsListPrintOptions &options);

// Writes the grid's visible rows and text columns as a table (captions
// first, repeated on every page) from top on; newPage starts a page and
// gives the top of its free area.
void WritePartsListTable(TQKVPEngine &engine, const QTableView &grid, int top,
    const std::function<int()> &newPage);
