/*
 * Sends a document page by page to the printer backend and works out the paper each page prints
 * on. PrintDocument settles the printer, its settings and the default paper first, then starts a
 * job and runs through passes, pages and copies; for each page it asks PrintFormat, which builds
 * on GetPageFormat, and hands the job's painter to OnDrawPage. The resolution members are
 * refreshed from the job at each page start, so drawing code reads the printer's values.
 */
#include "print/zub_print_job.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "print/zub_paper_sizes.h"
#include "print/zub_print_progress.h"
#include "print/zub_printer_backend.h"
#include "ui/zub_translate.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

void TQKPrinterBasicPrint::GetPageFormat(int pageIndex, int defaultPaper, int &paperKind,
    int &orientation, int &width, int &height) const
{
    // A4 upright in tenth-millimetres stands when no handler is set; the paper kind then stays
    // PaperNone and the default paper is not applied.
    paperKind = PaperNone;
    orientation = 1;
    width = 2100;
    height = 2970;
    if (!OnGetPageFormat)
        return;
    OnGetPageFormat(pageIndex, paperKind, orientation, width, height);
    if (paperKind == PaperNone)
        paperKind = defaultPaper == PaperUser ? PaperA4 : defaultPaper;
    // The paper table overrides whatever size the handler gave; only a PaperUser page keeps its
    // own width and height.
    if (paperKind != PaperUser)
        GetPaperSize(paperKind, width, height);
}

TPrintPageFormat TQKPrinterBasicPrint::PrintFormat(int pageIndex, int defaultPaper) const
{
    TPrintPageFormat format;
    GetPageFormat(
        pageIndex, defaultPaper, format.PaperKind, format.Orientation, format.Width, format.Height);
    // Table sizes come upright, so landscape A4 turns from 2100 x 2970 into 2970 x 2100. A
    // PaperUser page already carries its size as meant and is not turned.
    if (format.Orientation == 2 && format.PaperKind != PaperUser)
        std::swap(format.Width, format.Height);
    return format;
}

bool TQKPrinterBasicPrint::PrintDocument(const QString &docName, const QString &progressTitle,
    QString printerName, const std::optional<TPrinterSettings> &settings, bool allPages,
    int fromPage, int toPage, int copies, bool collate, const QString &outputFile)
{
    IPrinterBackend *backend = PrinterBackend();
    if (!backend)
        throw QKException(TranslateW(u"!!Druck kann nicht begonnen werden"_s));
    if (!IsPrinterInstalled(printerName))
        printerName = backend->DefaultPrinterName();
    // settings of another printer (or a Windows driver's) are not used
    const std::optional<TPrinterSettings> used = DevModeMatchesPrinter(printerName, settings)
        ? settings
        : backend->DefaultSettings(printerName);

    std::unique_ptr<IPrintJob> job = backend->StartJob(
        docName.isEmpty() ? u"No Title"_s : docName, printerName, outputFile);
    std::unique_ptr<IPrintProgress> progress = CreatePrintProgress();

    const int count = GetPageCount();
    const int first = allPages ? 0 : std::max(0, fromPage - 1);
    const int last = allPages ? count - 1 : std::min(count - 1, toPage - 1);
    const int pages = std::max(0, last - first + 1);
    // Three collated copies give 3 passes with each page once; uncollated they give 1 pass with
    // each page sent 3 times.
    const int passes = copies > 1 && collate ? copies : 1;
    const int perPage = copies > 1 && !collate ? copies : 1;
    progress->Start(TranslateW(u"!!Drucken..."_s), progressTitle, passes * pages * perPage);
    // a paper of the user's own in the settings prints on A4
    int defaultPaper = used ? used->PaperKind : PaperA4;
    if (defaultPaper == PaperUser)
        defaultPaper = PaperA4;

    for (int pass = 0; pass < passes; ++pass) {
        for (int i = first; i <= last; ++i) {
            for (int copy = 1; copy <= perPage; ++copy) {
                const QString pageOf = QString::number(i + 1);
                const QString lastOf = QString::number(last + 1);
                const QString status = passes > 1 || perPage > 1
                    ? WideFormat(TranslateW(u"!!Seite %s bis %s Kopie %s"_s),
                        { pageOf, lastOf, QString::number(perPage > 1 ? copy : pass + 1) })
                    : WideFormat(TranslateW(u"!!Seite %s bis %s"_s), { pageOf, lastOf });
                // With 4 pages and 3 collated copies, the second page of the third pass is
                // position 4 * 2 + 1 * 1 + 1 = 10 of 12.
                progress->SetPosition(pages * pass + (i - first) * perPage + copy, status);
                // Cancel is asked before StartPage, so the job is never aborted with a page open.
                if (progress->CheckCancel()) {
                    job->Abort();
                    return false;
                }
                QPainter &painter = job->StartPage(PrintFormat(i, defaultPaper));
                ResolutionXValue = job->ResolutionX();
                ResolutionYValue = job->ResolutionY();
                if (OnDrawPage)
                    OnDrawPage(i, painter);
                job->EndPage();
            }
        }
    }
    job->EndJob();
    return true;
}
