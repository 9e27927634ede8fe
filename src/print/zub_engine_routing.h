#pragma once

// Handing the page engine's document to an output: printing without a
// dialog, with the print dialog, on the page printers that particular pages
// must come out of, as a PDF file, or in the preview. What needs a window
// (the preview, the print dialog, file and yes/no questions) goes through
// IEngineOutputUi, which the widgets library registers; without one nothing
// is shown and every question is answered with "cancel".

#include "print/zub_printer_settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TQKVPEngine;

// The answer of the print dialog.
struct TPrintDialogAnswer {
    QString PrinterName;
    bool AllPages = true;
    // Page numbers from 1.
    int FromPage = 1;
    int ToPage = 1;
    int Copies = 1;
    bool Collate = true;
    bool PrintToFile = false;
};

// What the print dialog starts with.
struct TPrintDialogRequest {
    // Empty: the default printer.
    QString PrinterName;
    int MaxPage = 1;
    bool AllPages = true;
    int FromPage = 1;
    int ToPage = 1;
    int Copies = 1;
};

// The user's side of the print dialog: the dialog itself and the editing of
// a printer's settings (the dialog's Properties button).
class IPrintDialogView
{
public:
    virtual ~IPrintDialogView() = default;
    // Shows the dialog; properties(printer) runs when the user presses
    // Properties with that printer chosen. Nothing when cancelled.
    virtual std::optional<TPrintDialogAnswer> Run(QWidget *owner,
        const TPrintDialogRequest &request, const std::function<void(const QString &)> &properties)
        = 0;
    // Edits the settings in place; true when the user confirmed.
    virtual bool EditSettings(QWidget *owner, const QString &printer, TPrinterSettings &settings)
        = 0;
};

// The print dialog with the program's own handling of Properties: only
// settings edited there survive; without a printer named by the caller the
// dialog starts on the printer (and settings) chosen there the last time.
// True on OK; printerName and settings then hold the choice.
bool ShowPrintDialog(IPrintDialogView &view, QWidget *owner, QString &printerName,
    std::optional<TPrinterSettings> &settings, int maxPage, bool &allPages, int &fromPage,
    int &toPage, int &copies, bool &collate, bool &printToFile);
// Forgets the printer and settings chosen last (program end, tests).
void ClearLastPrinter();
QString LastPrinterName();

class IEngineOutputUi
{
public:
    virtual ~IEngineOutputUi() = default;
    // Shows the document's preview modally.
    virtual void ShowPreview(TQKVPEngine &engine, bool takeMainWindowPlacement) = 0;
    // The print dialog's view.
    virtual IPrintDialogView &PrintDialog() = 0;
    // A file to write; empty when cancelled.
    virtual QString AskSaveFile(QWidget *owner, const QString &proposed, const QString &filter,
        const QString &defaultSuffix) = 0;
    virtual bool AskYesNo(QWidget *owner, const QString &text) = 0;
    // The printer setup file dialog; true on OK.
    virtual bool EditPrinterSetupFile(const QString &fileName) = 0;
    // The title of the main window, empty without one.
    virtual QString MainWindowTitle() const = 0;
    // The layout to print with among the names (current offered first); its
    // index, -1 when the user cancelled. Nobody in front of the program
    // keeps the current one.
    virtual int ChooseLayout(QWidget *owner, const QStringList &names, int current)
    {
        Q_UNUSED(owner);
        Q_UNUSED(names);
        return current;
    }
};

// The answers of nobody in front of the program: every question cancelled,
// no file, no choice (the preview is left to the one that derives).
class TCancellingOutputUi : public IEngineOutputUi, public IPrintDialogView
{
public:
    IPrintDialogView &PrintDialog() override { return *this; }
    QString AskSaveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    bool AskYesNo(QWidget *, const QString &) override { return false; }
    bool EditPrinterSetupFile(const QString &) override { return false; }
    QString MainWindowTitle() const override { return QString(); }
    std::optional<TPrintDialogAnswer> Run(QWidget *, const TPrintDialogRequest &,
        const std::function<void(const QString &)> &) override
    {
        return std::nullopt;
    }
    bool EditSettings(QWidget *, const QString &, TPrinterSettings &) override { return false; }
};

void SetEngineOutputUi(std::unique_ptr<IEngineOutputUi> ui);
// The registered one, else one that shows nothing and cancels.
IEngineOutputUi &EngineOutputUi();

// The job name of the document: with the program's title first, made a valid
// file name; " - <number>" follows for a number above 0.
QString GetJobName(const TQKVPEngine &engine, int number, bool withProgramTitle);

// Prints pages fromPage to toPage (from 1; all pages when allPages) on the
// printer; true when every page was sent, false when cancelled.
bool PrintPages(const TQKVPEngine &engine, const QString &printerName, int jobNumber,
    const std::optional<TPrinterSettings> &settings, bool allPages, int fromPage, int toPage,
    int copies, bool collate, const QString &outputFile);
// One job per run of pages with the same page printer.
bool PrintWithPagePrinters(const TQKVPEngine &engine);
// The whole document without a dialog.
bool PrintEngine(const TQKVPEngine &engine);
// With "print to file" the dialog asks for the file, which must be a PDF
// file: Qt's printer output writes PDF and no PostScript.
bool PrintWithDialog(const TQKVPEngine &engine, QWidget *owner);
// Raises unless the file's extension is one the print into a file writes.
void CheckPrintFileName(const QString &fileName);
// Asks whether to use the page printers when there are any.
bool PrintInteractive(const TQKVPEngine &engine, QWidget *owner);
// With an empty name the user is asked for the file; false when cancelled.
bool SaveEngineAsPdf(const TQKVPEngine &engine, QString fileName, QWidget *owner);
void ShowPreview(TQKVPEngine &engine, bool takeMainWindowPlacement);
// What the preview's print and PDF buttons do.
bool PreviewPrintRequest(TQKVPEngine &engine, QWidget *owner, bool isPdf);
