#pragma once

// The printers of the system behind a small interface: the list of installed
// printers, the default printer, a printer's default settings, and print
// jobs of pages each in its own paper size and orientation. The widgets
// library registers the Qt backend (CUPS); tests record what is printed.

#include "print/zub_printer_settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

// The format of one printed page.
struct TPrintPageFormat {
    int PaperKind = 9;
    int Orientation = 1;
    // Tenth-millimetres, in the page's orientation.
    int Width = 2100;
    int Height = 2970;
};

// One print job; pages are started and ended in turn.
class IPrintJob
{
public:
    virtual ~IPrintJob() = default;
    // The painter of the new page, its coordinate 0 the paper's edge; raises
    // when the page cannot be started.
    virtual QPainter &StartPage(const TPrintPageFormat &format) = 0;
    // Device units per inch of the current page.
    virtual int ResolutionX() const = 0;
    virtual int ResolutionY() const = 0;
    virtual void EndPage() = 0;
    // The job complete, or discarded.
    virtual void EndJob() = 0;
    virtual void Abort() = 0;
};

class IPrinterBackend
{
public:
    virtual ~IPrinterBackend() = default;
    virtual QStringList InstalledPrinters() const = 0;
    virtual QString DefaultPrinterName() const = 0;
    // Nothing for a printer that cannot be opened.
    virtual std::optional<TPrinterSettings> DefaultSettings(const QString &printer) const = 0;
    // A job on the printer (with the output file: print to that file as PDF);
    // raises when it cannot start.
    virtual std::unique_ptr<IPrintJob> StartJob(
        const QString &docName, const QString &printer, const QString &outputFile) = 0;
};

void SetPrinterBackend(std::unique_ptr<IPrinterBackend> backend);
// The registered backend; null when none is.
IPrinterBackend *PrinterBackend();

// The printer operations over the registered backend.
QStringList GetInstalledPrinters();
QString GetDefaultPrinterName();
// Case-insensitive.
bool IsPrinterInstalled(const QString &name);
// The paper code of the printer's default settings, 9 without.
int GetPrinterPaper(const QString &name);
// Settings made by the program for that printer (the name compared in its
// first 30 characters); Windows settings never match.
bool DevModeMatchesPrinter(const QString &name, const std::optional<TPrinterSettings> &settings);
