#pragma once

// Adds an outline (the bookmarks a PDF reader shows beside the pages) to a
// finished PDF file by an incremental update: new outline objects and a new
// catalogue that names them are appended, with a cross-reference section
// that points back to the file's own. The file's bytes before stay as they
// are.

#include "print/zub_print_text_pool.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

class QIODevice;

// One bookmark: its key, the key of its parent ("" for the top level), its
// title and the index (from 0) of its page.
struct TPdfOutlineEntry {
    QString ParentKey;
    QString Key;
    QString Title;
    int PageIndex = 0;
};

// The bookmarks of a document as they come, kept compactly until the
// outline is written: a whole catalogue has tens of thousands. Each entry is
// the numbers of its keys (each key kept once, so that a parent's key is the
// parent's own), its title (shared with the caller's) and its page index.
class TPdfOutlineEntries
{
public:
    void Add(const QString &parentKey, const QString &key, const QString &title, int pageIndex);
    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    TPdfOutlineEntry At(int index) const;
    // Empties the list, its memory freed.
    void Clear();

private:
    friend void AppendPdfOutline(QIODevice &file, TPdfOutlineEntries &entries);
    struct TEntry {
        quint32 ParentKey = 0;
        quint32 Key = 0;
        qint32 PageIndex = 0;
        QString Title;
    };
    // in blocks: a long list grows without copying itself
    std::deque<TEntry> m_entries;
    TPrintTextPool m_keys;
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
// The update is written in pieces as it is made. The entries' texts may be
// indexed again meanwhile, hence not const.
void AppendPdfOutline(QIODevice &file, TPdfOutlineEntries &entries);
void AppendPdfOutline(QIODevice &file, const std::vector<TPdfOutlineEntry> &entries);
