/*
 * Holds the one registered printer backend and answers the printer queries through it, with an
 * empty or default result when there is none.
 */
#include "print/zub_printer_backend.h"

#include "foundation/core/zub_registry_fault.h"
#include "print/print_logging.h"
#include "print/zub_paper_sizes.h"

namespace
{

// Created on first use, so registering does not depend on the order in which static objects are
// initialised.
std::unique_ptr<IPrinterBackend> &Backend()
{
    static std::unique_ptr<IPrinterBackend> backend;
    return backend;
}

} // namespace

// Destroys the backend set before; pointers from PrinterBackend must not be kept across this call.
void SetPrinterBackend(std::unique_ptr<IPrinterBackend> backend)
{
    Backend() = std::move(backend);
}

IPrinterBackend *PrinterBackend()
{
    return IsRegistered(Backend(), lcPrint, "printer backend") ? Backend().get() : nullptr;
}

QStringList GetInstalledPrinters()
{
    IPrinterBackend *backend = PrinterBackend();
    return backend ? backend->InstalledPrinters() : QStringList();
}

QString GetDefaultPrinterName()
{
    IPrinterBackend *backend = PrinterBackend();
    return backend ? backend->DefaultPrinterName() : QString();
}

bool IsPrinterInstalled(const QString &name)
{
    return GetInstalledPrinters().contains(name, Qt::CaseInsensitive);
}

int GetPrinterPaper(const QString &name)
{
    IPrinterBackend *backend = PrinterBackend();
    const std::optional<TPrinterSettings> settings
        = backend ? backend->DefaultSettings(name) : std::nullopt;
    return settings ? settings->PaperKind : PaperA4;
}

// Unlike IsPrinterInstalled, this compares case-sensitively, and names that differ only after
// character 30 count as equal.
bool DevModeMatchesPrinter(const QString &name, const std::optional<TPrinterSettings> &settings)
{
    return settings && !settings->FromWindows && settings->PrinterName.left(30) == name.left(30);
}
