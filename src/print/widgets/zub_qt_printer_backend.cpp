/*
 * Prints pages through Qt: the backend object lists the system's printers and hands out print
 * jobs, and a job pairs one QPrinter with one QPainter. A page starts in StartPrinterPage, which
 * sets the layout and then either begins the painter or asks the printer for a new page. Whether
 * the painter is active is what tells the first page from a later one. Ending the painter, in
 * EndJob, Abort or the destructor, closes the document.
 */
#include "print/widgets/zub_qt_printer_backend.h"

#include "foundation/core/zub_exception.h"
#include "print/zub_paper_sizes.h"
#include "ui/zub_translate.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace
{

// Width and Height are tenths of a millimetre. A custom QPageSize is given upright and the layout
// turns it, so a landscape page is transposed first: 2970 by 2100 with Orientation 2 becomes 210 x
// 297 mm, laid out as 297 x 210.
QPageLayout PageLayout(const TPrintPageFormat &format)
{
    const bool landscape = format.Orientation == 2;
    QPageSize size;
    const QPageSize::PageSizeId id = QPageSize::id(format.PaperKind);
    if (format.PaperKind != PaperUser && id != QPageSize::Custom) {
        size = QPageSize(id);
    } else {
        // the page's own size, given in its orientation
        const QSizeF millimetres(format.Width / 10.0, format.Height / 10.0);
        size = QPageSize(landscape ? millimetres.transposed() : millimetres,
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
}

class TQtPrintJob : public IPrintJob
{
public:
    TQtPrintJob(const QString &docName, const QString &printer, const QString &outputFile)
        : m_printer(QPrinter::HighResolution)
    {
        m_printer.setDocName(docName);
        m_printer.setFullPage(true);
        if (!outputFile.isEmpty()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(outputFile);
        } else {
            // Only a job without an output file needs a printer name; with a file the name is
            // ignored.
            if (printer.isEmpty())
                throw QKException(TranslateW(u"!!Druck kann nicht begonnen werden"_s));
            m_printer.setPrinterName(printer);
        }
    }

    ~TQtPrintJob() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    QPainter &StartPage(const TPrintPageFormat &format) override
    {
        StartPrinterPage(m_printer, m_painter, format);
        return m_painter;
    }

    int ResolutionX() const override { return m_printer.resolution(); }
    int ResolutionY() const override { return m_printer.resolution(); }
    // The page is closed by the next StartPage or by the end of the painter.
    void EndPage() override {}

    void EndJob() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    void Abort() override
    {
        // The abort comes before the painter ends, because ending it on a running job would finish
        // the document normally.
        m_printer.abort();
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    // Declared before the painter so that it is destroyed after it; a painter must not outlive its
    // device.
    QPrinter m_printer;
    QPainter m_painter;
};

class TQtPrinterBackend : public IPrinterBackend
{
public:
    QStringList InstalledPrinters() const override
    {
        return QPrinterInfo::availablePrinterNames();
    }

    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }

    std::optional<TPrinterSettings> DefaultSettings(const QString &printer) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        if (info.isNull())
            return std::nullopt;
        TPrinterSettings settings;
        settings.PrinterName = printer;
        const QPageSize page = info.defaultPageSize();
        // The paper kind is a Windows paper number; a page size without one falls back to A4.
        settings.PaperKind = page.isValid() && page.windowsId() > 0 ? page.windowsId() : PaperA4;
        return settings;
    }

    std::unique_ptr<IPrintJob> StartJob(
        const QString &docName, const QString &printer, const QString &outputFile) override
    {
        return std::make_unique<TQtPrintJob>(docName, printer, outputFile);
    }
};

} // namespace

void StartPrinterPage(QPrinter &printer, QPainter &painter, const TPrintPageFormat &format)
{
    printer.setFullPage(true);
    // The layout must be set before begin or newPage, as it takes effect with the page that these
    // start.
    printer.setPageLayout(PageLayout(format));
    if (!painter.isActive()) {
        if (!painter.begin(&printer))
            throw QKException(TranslateW(u"!!Druck kann nicht begonnen werden"_s));
    } else if (!printer.newPage()) {
        throw QKException(
            TranslateW(u"!!Druck kann nicht begonnen werden"_s) + u" (StartPage <= 0)"_s);
    }
}

std::unique_ptr<IPrinterBackend> CreateQtPrinterBackend()
{
    return std::make_unique<TQtPrinterBackend>();
}
