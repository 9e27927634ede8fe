#pragma once

// A finished document of the page engine goes to a printer or into a PDF
// file, as the user chooses in the print dialog.

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class TQKVPEngine;

// The user's choice: a printer, or the name of a PDF file; neither when
// they cancelled.
struct TPrintOutputChoice {
    std::unique_ptr<QPrinter> Printer;
    QString PdfFile;
};

// Asks where the document goes. The default shows the print dialog (nothing
// when no dialog may be shown); tests answer in the user's place.
using TPrintOutputChooser
    = std::function<TPrintOutputChoice(QWidget *window, const QString &title)>;
void SetPrintOutputChooser(TPrintOutputChooser chooser);

// Prints the pages onto the printer, each in its own paper size and
// orientation; false when the user cancelled. Raises when the printer
// cannot be opened.
bool PrintEngineDocument(QPrinter &printer, const TQKVPEngine &engine);

// Asks for the output and writes the document there; false when the user
// cancelled. Errors are raised.
bool OutputEngineDocument(QWidget *window, const TQKVPEngine &engine);
