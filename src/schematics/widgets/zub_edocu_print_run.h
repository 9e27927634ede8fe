#pragma once

// The whole print job of a schematic: collect the sheets, lay them out with
// a progress dialog, then preview, print or write PDF.

#include <QString>

#include <functional>

class QWidget;
class TEDocuPageList;

// Output kinds: 0 preview or print, 1 with the mode text "PDF" a PDF file,
// 3 the printer the mode text names.
bool PrintEDocu(const QString &title, const QString &schema, const QString &schemaVersion,
    QWidget *ownerForm, const QString &outputFile, const QString &printerSetupFile,
    const QString &mode, int outputKind, bool margin, const QString &sheet, bool allSheets);

// The preview seam: shows the pages (modally) instead of the print preview
// dialog; tests and daemon runs set it.
using TEDocuPreviewRunner = std::function<void(const TEDocuPageList &pages)>;
void SetEDocuPreviewRunner(TEDocuPreviewRunner runner);
