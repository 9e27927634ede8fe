#include "schematics/widgets/zub_edocu_print_run.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/gui/zub_open_document.h"
#include "schematics/zub_edocu_print.h"
#include "controls/zub_fort_dialog.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QCursor>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace
{

TEDocuPreviewRunner &PreviewRunner()
{
    static TEDocuPreviewRunner runner;
    return runner;
}

// The progress of the page layout in the program's progress dialog.
class TFortProgress : public IEDocuPrintProgress
{
public:
    explicit TFortProgress(QWidget *owner)
        : m_dialog(owner)
    {
    }
    void Start(const QString &title, int max) override
    {
        m_dialog.SetCaption(TranslateW(u"!!Bitte warten Daten werden geladen!"_s));
        m_dialog.Start(title, true, true, true);
        m_dialog.SetMax(max);
    }
    void SetPosition(int position, const QString &text) override
    {
        m_dialog.SetPosition(position);
        m_dialog.SetText(text);
    }
    bool Cancelled() override { return m_dialog.CheckCancel(); }

private:
    TQKFortDLG m_dialog;
};

TZubDbsBase *DatabaseOf(QWidget *ownerForm)
{
    for (QObject *object = ownerForm; object; object = object->parent())
        if (auto *form = qobject_cast<TZubForm *>(object))
            return form->GetDbs();
    return nullptr;
}

void PrintPages(const TEDocuPageList &pages, const QString &printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(pages.Title());
    pages.Paint(printer);
}

} // namespace

void SetEDocuPreviewRunner(TEDocuPreviewRunner runner)
{
    PreviewRunner() = std::move(runner);
}

bool PrintEDocu(const QString &title, const QString &schema, const QString &schemaVersion,
    QWidget *ownerForm, const QString &outputFile, const QString &printerSetupFile,
    const QString &mode, int outputKind, bool margin, const QString &sheet, bool allSheets)
{
    Q_UNUSED(printerSetupFile);
    TZubDbsBase *database = DatabaseOf(ownerForm);
    if (!database || !database->IsConnected())
        return false;
    TEDocuPageList pages;
    bool drawn = false;
    {
        const auto cursor = SetScreenCursor(QCursor(Qt::WaitCursor));
        TEDocuPrintObject print(&pages);
        if (allSheets)
            print.CollectAll(*database, schema, schemaVersion);
        else
            print.CollectSheet(*database, schema, schemaVersion, sheet);
        pages.BeginDocument(title);
        TFortProgress progress(ownerForm);
        print.SetProgress(&progress);
        drawn = print.DrawPages(title, margin);
        if (!drawn)
            return false;
        // the pictures are read while painting, before the print object
        // deletes its files
        if (outputKind == 0 && mode == u"PREVIEW"_s) {
            if (const TEDocuPreviewRunner &runner = PreviewRunner()) {
                runner(pages);
            } else {
                QPrintPreviewDialog preview(ownerForm);
                if (QWidget *window = ownerForm ? ownerForm->window() : nullptr)
                    preview.setGeometry(window->geometry());
                QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                    [&pages](QPrinter *printer) { pages.Paint(*printer); });
                preview.exec();
            }
        } else if (outputKind == 1 && mode == u"PDF"_s) {
            QString file = outputFile;
            if (file.isEmpty())
                file = QFileDialog::getSaveFileName(ownerForm, TranslateW(u"!!Speichern"_s),
                    QString(), TranslateW(u"!!PDF-Dateien (*.pdf)"_s));
            if (file.isEmpty())
                return false;
            pages.WritePdf(file);
        } else {
            PrintPages(pages, outputKind == 3 ? mode : QString());
        }
    }
    return drawn;
}
