#pragma once

// Printing a document on a printer through the printer backend: per-page
// paper and orientation, page range, copies (collated or not) by sending
// pages again, status texts, and a Cancel that discards the job.

#include "print/zub_output_device.h"
#include "print/zub_printer_backend.h"
#include "print/zub_printer_settings.h"

#include <QString>

#include <optional>

class TQKPrinterBasicPrint : public TQKPrinterBasic
{
public:
    int ResolutionXValue = 300;
    int ResolutionYValue = 300;
    int ResolutionX() const override { return ResolutionXValue; }
    int ResolutionY() const override { return ResolutionYValue; }

    // The page's format for printing: a page without paper takes the default
    // paper (256 becomes A4); the paper table's size for the code whatever
    // the orientation, the page's own size for 256.
    void GetPageFormat(int pageIndex, int defaultPaper, int &paperKind, int &orientation,
        int &width, int &height) const;

    // The format a page prints in: the above, width and height turned for
    // a landscape page of the paper table.
    TPrintPageFormat PrintFormat(int pageIndex, int defaultPaper) const;

    // Prints pages from to (numbers from 1, clamped; all pages when
    // allPages) on the printer (the default printer when it is not
    // installed); settings that belong to the printer give the default
    // paper. True when every page was sent, false when cancelled; raises
    // when printing cannot start.
    bool PrintDocument(const QString &docName, const QString &progressTitle, QString printerName,
        const std::optional<TPrinterSettings> &settings, bool allPages, int fromPage, int toPage,
        int copies, bool collate, const QString &outputFile);
};
