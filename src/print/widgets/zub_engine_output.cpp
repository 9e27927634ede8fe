/*
 * Sends a finished engine document to the output picked for it. OutputEngineDocument asks the
 * installed chooser or, without one, the print dialog, and passes the answer on to the PDF writer
 * or to PrintEngineDocument, which draws page by page while it shows progress and listens for a
 * cancel.
 */
#include "print/widgets/zub_engine_output.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "print/widgets/zub_qt_printer_backend.h"
#include "print/zub_print_job.h"
#include "print/zub_paper_sizes.h"
#include "print/zub_pdf_output.h"
#include "print/zub_print_progress.h"
#include "print/zub_vp_engine.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace
{

TPrintOutputChooser &Chooser()
{
    // One chooser for the whole program, empty until SetPrintOutputChooser fills it; an empty one
    // means the print dialog.
    static TPrintOutputChooser chooser;
    return chooser;
}

TPrintOutputChoice AskOutput(QWidget *window, const QString &title)
{
    TPrintOutputChoice choice;
    if (IsNonInteractive())
        return choice;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    QPrintDialog dialog(printer.get(), window);
    if (dialog.exec() != QDialog::Accepted)
        return choice;
    // A PDF target without a file name is treated as a printer, so PdfFile is not set to an empty
    // name here.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        choice.PdfFile = printer->outputFileName();
    else
        choice.Printer = std::move(printer);
    return choice;
}

} // namespace

void SetPrintOutputChooser(TPrintOutputChooser chooser)
{
    Chooser() = std::move(chooser);
}

bool PrintEngineDocument(QPrinter &printer, const TQKVPEngine &engine)
{
    TQKPrinterBasicPrint device;
    engine.ConnectDevice(device);
    device.ResolutionXValue = printer.resolution();
    device.ResolutionYValue = printer.resolution();
    const int count = engine.PageCount();
    std::unique_ptr<IPrintProgress> progress = CreatePrintProgress();
    progress->Start(TranslateW(u"!!Drucken..."_s), engine.Title, count);
    // Inactive until the first page is started, so a document without pages skips the loop and
    // returns true.
    QPainter painter;
    for (int i = 0; i < count; ++i) {
        progress->SetPosition(i + 1,
            WideFormat(TranslateW(u"!!Seite %s bis %s"_s),
                { QString::number(i + 1), QString::number(count) }));
        if (progress->CheckCancel()) {
            // Before the first page there is no job to abort. A cancel seen at i = 2 comes after
            // two pages have been drawn.
            if (painter.isActive())
                printer.abort();
            return false;
        }
        StartPrinterPage(printer, painter, device.PrintFormat(i, PaperA4));
        engine.DrawPage(device, i, painter);
    }
    if (painter.isActive())
        painter.end();
    return true;
}

bool OutputEngineDocument(QWidget *window, const TQKVPEngine &engine)
{
    TPrintOutputChoice choice
        = Chooser() ? Chooser()(window, engine.Title) : AskOutput(window, engine.Title);
    // A file name takes precedence if a chooser fills in both.
    if (!choice.PdfFile.isEmpty())
        return SaveAsPdf(engine, choice.PdfFile, engine.Title);
    if (choice.Printer)
        return PrintEngineDocument(*choice.Printer, engine);
    return false;
}
