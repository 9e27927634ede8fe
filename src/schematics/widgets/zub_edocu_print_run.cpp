#include "schematics/widgets/zub_edocu_print_run.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/gui/zub_open_document.h"
#include "schematics/zub_edocu_print.h"
#include "controls/zub_fort_dialog.h"
#include "print/zub_engine_routing.h"
#include "print/zub_vp_engine.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QCursor>

using namespace Qt::StringLiterals;

namespace
{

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

} // namespace

bool PrintEDocu(const QString &title, const QString &schema, const QString &schemaVersion,
    QWidget *ownerForm, const QString &outputFile, const QString &printerSetupFile,
    const QString &mode, int outputKind, bool margin, const QString &sheet, bool allSheets)
{
    TZubDbsBase *database = DatabaseOf(ownerForm);
    if (!database || !database->IsConnected())
        return false;
    TQKVPEngine engine;
    TEDocuEngineOutput pages(engine);
    TEDocuPrintObject print(&pages);
    {
        const auto cursor = SetScreenCursor(QCursor(Qt::WaitCursor));
        if (allSheets)
            print.CollectAll(*database, schema, schemaVersion);
        else
            print.CollectSheet(*database, schema, schemaVersion, sheet);
    }
    pages.BeginDocument(title);
    TFortProgress progress(ownerForm);
    print.SetProgress(&progress);
    if (!print.DrawPages(title, margin))
        return false;
    // the pictures are read while the pages are drawn, before the print
    // object deletes its files
    if (outputKind == 0 && mode == u"PREVIEW"_s) {
        ShowPreview(engine, true);
        return true;
    }
    if (outputKind == 1 && mode == u"PDF"_s)
        return SaveEngineAsPdf(engine, outputFile, ownerForm);
    if (outputKind == 3)
        engine.PrinterName = mode;
    engine.PrinterSetupFile = printerSetupFile;
    return PrintEngine(engine);
}
