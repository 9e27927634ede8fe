#pragma once

// The device settings of a printer, in the program's own form: the printer
// they belong to, paper code, orientation and, for a paper of the user's own,
// its size. They travel as a small versioned block of bytes (the "settings
// block" of printer setup files). Blocks written by Windows drivers (DEVMODE)
// are read tolerantly for their printer name, orientation and paper, but
// never applied to a printer: a printer with such settings prints with its
// defaults.

#include <QByteArray>
#include <QString>

#include <optional>

class TPrinterSettings
{
public:
    QString PrinterName;
    int PaperKind = 9;
    int Orientation = 1;
    // Tenth-millimetres, for paper 256.
    int PaperWidth = 0;
    int PaperLength = 0;
    // Read from a Windows block: shown, never applied.
    bool FromWindows = false;

    QByteArray ToBlock() const;
    // The program's block or a Windows DEVMODE (8-bit or wide); nothing for
    // a block whose lengths do not fit its data.
    static std::optional<TPrinterSettings> FromBlock(const QByteArray &block);
};
