#pragma once

// A reader of Rich Text Format into a text document: text in the document's
// code page and Unicode, fonts, sizes, colours, bold/italic/underline,
// paragraph alignment and indents, named paragraph styles, page breaks,
// simple tables, PNG and JPEG pictures, and hyperlinks (fields).

#include <QByteArray>
#include <QStringList>

class QTextDocument;

struct TRtfReadResult {
    bool ok = false;
    // The hyperlink targets in the order they were read (the link's text in
    // the document carries its target as anchor).
    QStringList hyperlinks;
    // The font names the document asked for, as written.
    QStringList fontNames;
};

// Replaces the document's content with the RTF text. Not RTF (no "{\rtf"
// at the start): nothing read, ok false.
TRtfReadResult ReadRtf(const QByteArray &rtf, QTextDocument &document);
