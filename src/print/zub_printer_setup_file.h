#pragma once

// Printer setup files: a printer name with its settings, as XML (root
// "VANDREL", element "Printer" with the name, "DevMode_B64" with the
// settings block in Base64), or in an older binary form that is still read.
// The files come from outside: every length is checked, a bad file reads as
// no setup.

#include "print/zub_printer_settings.h"

#include <QString>

#include <optional>

// Replaces the file as a whole; without settings the printer's defaults are
// stored. Raises when the file cannot be written (the old file then stays).
void WriteSetupFile(const QString &printerName, const std::optional<TPrinterSettings> &settings,
    const QString &fileName);
// False (and nothing) when the file does not exist or cannot be read.
bool ReadSetupFile(const QString &fileName, QString &printerName,
    std::optional<TPrinterSettings> &settings);
// The paper code of the file's settings, 9 without.
int GetSetupFilePaper(const QString &fileName);
