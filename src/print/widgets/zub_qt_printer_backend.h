#pragma once

// The printers of the system through Qt Print Support (CUPS on Linux). The
// driver's own settings dialog and its settings block do not exist here: a
// printer's settings are the program's own (paper and orientation), and
// printing to a file writes PDF.

#include "print/zub_printer_backend.h"

class QPainter;
class QPrinter;

std::unique_ptr<IPrinterBackend> CreateQtPrinterBackend();

// Starts a page of the format on the printer: the painter begins on the
// first page. Raises when the page cannot be started.
void StartPrinterPage(QPrinter &printer, QPainter &painter, const TPrintPageFormat &format);
