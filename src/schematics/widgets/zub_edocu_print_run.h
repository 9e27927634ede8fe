#pragma once

// The whole print job of a schematic: collect the sheets, lay them out with
// a progress dialog, then preview, print or write PDF.

#include <QString>

class QWidget;

// Output kinds: 0 preview (mode text "PREVIEW") or print, 1 with the mode
// text "PDF" a PDF file (asked for without a name), 3 the printer the mode
// text names. Printing without a named (installed) printer takes the
// printer setup file's, else the default printer.
bool PrintEDocu(const QString &title, const QString &schema, const QString &schemaVersion,
    QWidget *ownerForm, const QString &outputFile, const QString &printerSetupFile,
    const QString &mode, int outputKind, bool margin, const QString &sheet, bool allSheets);
