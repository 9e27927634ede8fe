/*
 * Sends a document to a printer, a PDF file or the preview, and decides which printer and settings
 * apply. The printing routes end in PrintPages, which connects the engine to a fresh device and
 * runs it; saving as PDF goes through SaveAsPdf instead. Questions to the user go through the
 * registered interface, which is a silent, cancelling one until SetEngineOutputUi replaces it. A
 * second piece of shared state is the printer last chosen in the print dialog, used when the
 * caller names none. A false result means the user cancelled or the output did not complete.
 */
#include "print/zub_engine_routing.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "print/print_logging.h"
#include "print/zub_pdf_output.h"
#include "print/zub_print_job.h"
#include "print/zub_printer_backend.h"
#include "print/zub_printer_setup_file.h"
#include "print/zub_vp_engine.h"
#include "ui/zub_translate.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Without a registered user interface: nothing shown, every question
// cancelled.
class TSilentOutputUi : public TCancellingOutputUi
{
public:
    void ShowPreview(TQKVPEngine &engine, bool) override
    {
        qCInfo(lcPrint) << "no preview window for" << engine.Title;
    }
};

// The pointer is never null: it starts with the silent interface, and SetEngineOutputUi puts that
// back when given null. Callers can therefore dereference it unchecked.
std::unique_ptr<IEngineOutputUi> &Ui()
{
    static std::unique_ptr<IEngineOutputUi> ui = std::make_unique<TSilentOutputUi>();
    return ui;
}

// The printer chosen last in the print dialog with the settings then edited.
struct TLastPrinter {
    QString Name;
    std::optional<TPrinterSettings> Settings;
};

TLastPrinter &Last()
{
    static TLastPrinter last;
    return last;
}

// The result holds a value in every case, if need be a blank set with just the printer's name;
// ShowPrintDialog relies on this when it dereferences it.
std::optional<TPrinterSettings> DefaultSettingsOf(const QString &printer)
{
    if (IPrinterBackend *backend = PrinterBackend())
        if (auto settings = backend->DefaultSettings(printer))
            return settings;
    TPrinterSettings settings;
    settings.PrinterName = printer;
    return settings;
}

// The main window's title without a trailing " - <existing file>".
QString ProgramTitle()
{
    QString title = Ui()->MainWindowTitle();
    if (title.isEmpty())
        return QGuiApplication::applicationDisplayName();
    const qsizetype dash = title.lastIndexOf(u" - "_s);
    // The 3 skips the separator. In "Zub - /tmp/a.txt" it is found at 3 and the text from 6 on is
    // tested; if that file exists, "Zub" remains. A title that merely contains a dash is left
    // alone.
    if (dash >= 0 && QFileInfo::exists(title.mid(dash + 3)))
        title.truncate(dash);
    return title;
}

} // namespace

void SetEngineOutputUi(std::unique_ptr<IEngineOutputUi> ui)
{
    Ui() = ui ? std::move(ui) : std::make_unique<TSilentOutputUi>();
}

IEngineOutputUi &EngineOutputUi()
{
    return *Ui();
}

// --- the print dialog ------------------------------------------------------------------

bool ShowPrintDialog(IPrintDialogView &view, QWidget *owner, QString &printerName,
    std::optional<TPrinterSettings> &settings, int maxPage, bool &allPages, int &fromPage,
    int &toPage, int &copies, bool &collate, bool &printToFile)
{
    const bool named = !printerName.isEmpty();
    // Without a named printer the caller's settings are ignored too, since name and settings must
    // come from the same source.
    std::optional<TPrinterSettings> dialogSettings = named ? settings : Last().Settings;
    TPrintDialogRequest request;
    request.PrinterName = named ? printerName : Last().Name;
    request.MaxPage = maxPage;
    request.AllPages = allPages;
    request.FromPage = fromPage;
    request.ToPage = toPage;
    request.Copies = copies;
    // May run several times while the dialog is open. dialogSettings is captured by reference, so
    // a second press continues from the first edit as long as the printer is the same.
    const auto properties = [&](const QString &printer) {
        if (!DevModeMatchesPrinter(printer, dialogSettings))
            dialogSettings = DefaultSettingsOf(printer);
        // Edits a copy, so that cancelling the settings does not leave half-made changes behind.
        TPrinterSettings edited = *dialogSettings;
        if (view.EditSettings(owner, printer, edited))
            dialogSettings = edited;
    };
    const std::optional<TPrintDialogAnswer> answer = view.Run(owner, request, properties);
    // On cancel the caller's variables and the remembered printer stay untouched.
    if (!answer)
        return false;
    printerName = answer->PrinterName;
    allPages = answer->AllPages;
    fromPage = answer->FromPage;
    toPage = answer->ToPage;
    copies = answer->Copies;
    collate = answer->Collate;
    printToFile = answer->PrintToFile;
    // only settings edited through Properties for the chosen printer survive
    settings = DevModeMatchesPrinter(printerName, dialogSettings) ? dialogSettings
                                                                  : DefaultSettingsOf(printerName);
    // A printer named by the caller does not replace the remembered one, even if the user then
    // picks another.
    if (!named) {
        Last().Name = printerName;
        Last().Settings = settings;
    }
    return true;
}

void ClearLastPrinter()
{
    Last() = TLastPrinter();
}

QString LastPrinterName()
{
    return Last().Name;
}

// --- routing -----------------------------------------------------------------------------

QString GetJobName(const TQKVPEngine &engine, int number, bool withProgramTitle)
{
    QString name;
    if (withProgramTitle)
        name = ProgramTitle() + u" - "_s;
    // The number is added after the name was made valid. A title "Rechnung" with number 2 and no
    // program title gives "Rechnung - 2"; the callers pass -1 for a job without a number.
    name = MakeValidFileName(name + engine.Title);
    if (number > 0)
        name += u" - "_s + QString::number(number);
    return name;
}

bool PrintPages(const TQKVPEngine &engine, const QString &printerName, int jobNumber,
    const std::optional<TPrinterSettings> &settings, bool allPages, int fromPage, int toPage,
    int copies, bool collate, const QString &outputFile)
{
    TQKPrinterBasicPrint device;
    // The device has to be connected to the engine before it prints, as that is how it gets the
    // document.
    engine.ConnectDevice(device);
    // Passes the job name twice, with and without the program's title, and raises a copy count
    // below 1 to 1.
    return device.PrintDocument(GetJobName(engine, jobNumber, true),
        GetJobName(engine, jobNumber, false), printerName, settings, allPages, fromPage, toPage,
        std::max(1, copies), collate, outputFile);
}

bool PrintWithPagePrinters(const TQKVPEngine &engine)
{
    const int count = engine.PageCount();
    int run = 0;
    for (int first = 1; first <= count;) {
        QString name;
        QString setupFile;
        engine.GetPagePrinter(first, name, setupFile);
        int last = first;
        // Extends the run while the next page has the same printer name. For the printers A, A, B
        // the first job covers pages 1 to 2 and the second page 3. The setup file is that of the
        // run's first page.
        for (; last < count; ++last) {
            QString nextName;
            QString nextFile;
            engine.GetPagePrinter(last + 1, nextName, nextFile);
            if (nextName != name)
                break;
        }
        // Pages without a printer of their own use the document's setup file.
        if (name.isEmpty())
            setupFile = engine.PrinterSetupFile;
        QString printer;
        std::optional<TPrinterSettings> settings;
        if (!setupFile.isEmpty())
            ReadSetupFile(setupFile, printer, settings);
        // The jobs are numbered from 1. When one returns false the remaining runs are dropped, but
        // earlier jobs have already been handed over.
        if (!PrintPages(engine, printer, ++run, settings, false, first, last, 1, false, QString()))
            return false;
        first = last + 1;
    }
    return true;
}

bool PrintEngine(const TQKVPEngine &engine)
{
    // Page printers apply only when the output does not go to a file.
    if (engine.HasPagePrinters() && !engine.UseOutputFile && engine.OutputFileName.isEmpty())
        return PrintWithPagePrinters(engine);
    QString printer;
    std::optional<TPrinterSettings> settings;
    // An installed printer named by the engine comes first and is used without stored settings;
    // then the setup file supplies both. If neither applies, the printer name stays empty.
    if (!engine.PrinterName.isEmpty() && IsPrinterInstalled(engine.PrinterName))
        printer = engine.PrinterName;
    else if (!engine.PrinterSetupFile.isEmpty() && QFileInfo::exists(engine.PrinterSetupFile))
        ReadSetupFile(engine.PrinterSetupFile, printer, settings);
    return PrintPages(engine, printer, -1, settings, true, 0, 0, std::max(1, engine.Copies),
        engine.Collate, engine.OutputFileName);
}

bool PrintWithDialog(const TQKVPEngine &engine, QWidget *owner)
{
    QString printer;
    std::optional<TPrinterSettings> settings;
    if (!engine.PrinterSetupFile.isEmpty() && QFileInfo::exists(engine.PrinterSetupFile))
        ReadSetupFile(engine.PrinterSetupFile, printer, settings);
    bool allPages = true;
    int fromPage = 1;
    // Kept at 1 or more so that the range is valid for a document without pages.
    int toPage = std::max(1, engine.PageCount());
    int copies = 1;
    bool collate = true;
    bool printToFile = false;
    if (!ShowPrintDialog(Ui()->PrintDialog(), owner, printer, settings, engine.PageCount(),
            allPages, fromPage, toPage, copies, collate, printToFile))
        return false;
    // Stays empty unless printing to a file was chosen, and an empty target means output to the
    // printer.
    QString target;
    if (printToFile) {
        target = Ui()->AskSaveFile(owner, MakeValidFileName(engine.Title + u".pdf"_s),
            TranslateW(u"!!PDF-Dateien (*.pdf)|*.pdf"_s), u"PDF"_s);
        if (target.isEmpty())
            return false;
        // Checked before printing starts, so a wrong extension raises without any output.
        CheckPrintFileName(target);
    }
    return PrintPages(
        engine, printer, -1, settings, allPages, fromPage, toPage, copies, collate, target);
}

void CheckPrintFileName(const QString &fileName)
{
    // the printer output of this platform writes PDF only, no PostScript
    if (QFileInfo(fileName).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) != 0)
        throw QKException(
            TranslateW(u"!!Die Ausgabe in eine Datei schreibt PDF. Bitte geben Sie einen "
                       u"Dateinamen mit der Endung \".pdf\" an."_s));
}

bool PrintInteractive(const TQKVPEngine &engine, QWidget *owner)
{
    // Answering no leads to the normal dialog and does not cancel. With the silent interface both
    // questions are declined and the result is false.
    if (engine.HasPagePrinters()
        && Ui()->AskYesNo(owner,
            TranslateW(u"!!Es wurden für den Ausdruck spezielle Drucker definiert. Soll mit "
                       u"diesen gedruckt werden?"_s)))
        return PrintWithPagePrinters(engine);
    return PrintWithDialog(engine, owner);
}

bool SaveEngineAsPdf(const TQKVPEngine &engine, QString fileName, QWidget *owner)
{
    if (fileName.isEmpty()) {
        fileName = Ui()->AskSaveFile(owner, MakeValidFileName(engine.Title + u".pdf"_s),
            TranslateW(u"!!PDF-Dateien (*.pdf)|*.pdf"_s), u"PDF"_s);
        if (fileName.isEmpty())
            return false;
    }
    return SaveAsPdf(engine, fileName,
        TranslateW(u"!!Erzeuge"_s) + u' ' + QFileInfo(fileName).fileName());
}

void ShowPreview(TQKVPEngine &engine, bool takeMainWindowPlacement)
{
    Ui()->ShowPreview(engine, takeMainWindowPlacement);
}

bool PreviewPrintRequest(TQKVPEngine &engine, QWidget *owner, bool isPdf)
{
    // The empty file name makes SaveEngineAsPdf ask for one.
    return isPdf ? SaveEngineAsPdf(engine, QString(), owner) : PrintInteractive(engine, owner);
}
