#pragma once

// Adds an outline (the bookmarks a PDF reader shows beside the pages) to a
// finished PDF file by an incremental update: new outline objects and a new
// catalogue that names them are appended, with a cross-reference section
// that points back to the file's own. The file's bytes before stay as they
// are.

#include <QByteArray>

class QIODevice;
#include <QString>

#include <vector>

// One bookmark: its key, the key of its parent ("" for the top level), its
// title and the index (from 0) of its page.
struct TPdfOutlineEntry {
    QString ParentKey;
    QString Key;
    QString Title;
    int PageIndex = 0;
};

// Appends the outline to the PDF. An entry whose parent key was not given
// hangs under its nearest given ancestor (keys are paths: ";0;2" lies below
// ";0"), else at the top level; entries for pages the file does not have are
// left out. Nothing for no entries. Raises QKException when the file's
// structure cannot be read (a classic cross-reference table is expected).
void AppendPdfOutline(QByteArray &pdf, const std::vector<TPdfOutlineEntry> &entries);
// The same on a file opened for reading and writing: only the file's end,
// its cross-reference table and the objects of its catalogue and page tree
// are read, so the file is never held whole; the update is appended.
void AppendPdfOutline(QIODevice &file, const std::vector<TPdfOutlineEntry> &entries);
