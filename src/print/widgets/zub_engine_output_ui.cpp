/*
 * Gives the page engine its windows as widgets. CreateEngineOutputUi hands out one object whose
 * methods open a window or ask a question and return the answer; between calls it keeps the print
 * dialog's view and the last save folder.
 */
#include "print/widgets/zub_engine_output_ui.h"

#include "foundation/core/zub_exception.h"
#include "print/print_logging.h"
#include "print/widgets/zub_preview_form.h"
#include "print/widgets/zub_print_dialog.h"
#include "print/widgets/zub_print_layout_choice_dialog.h"
#include "print/widgets/zub_select_printer.h"
#include "print/zub_vp_engine.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace
{

class TWidgetOutputUi : public IEngineOutputUi
{
public:
    void ShowPreview(TQKVPEngine &engine, bool takeMainWindowPlacement) override
    {
        // exec would wait for a user who is not there, so a log entry is written instead.
        if (IsNonInteractive()) {
            qCInfo(lcPrint) << "preview not shown without a user:" << engine.Title;
            return;
        }
        QWidget *main = GetMainForm();
        TFormQKZubPreview preview(engine, main);
        // The state follows the geometry, so a maximised main window gives a maximised preview.
        if (takeMainWindowPlacement && main) {
            preview.setGeometry(main->geometry());
            preview.setWindowState(main->windowState());
        }
        // The handler holds the engine by reference. That works because exec returns only when the
        // preview is closed, and the preview itself ends with this call.
        preview.OnPrint = [&engine](TFormQKZubPreview &sender, bool isPdf) {
            // a printer or file that cannot be written is reported, not
            // thrown through the button's click
            try {
                PreviewPrintRequest(engine, &sender, isPdf);
            } catch (const QKException &e) {
                ShowException(e);
            }
        };
        preview.exec();
    }

    IPrintDialogView &PrintDialog() override { return m_dialog; }

    QString AskSaveFile(QWidget *owner, const QString &proposed, const QString &filter,
        const QString &defaultSuffix) override
    {
        // Goes into the dialog as the proposal and comes back as the chosen name.
        QString file = proposed;
        // the user's documents folder first, then the folder last saved in
        QString folder = m_lastFolder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            : m_lastFolder;
        // An absolute proposal brings its own folder: /data/list.pdf clears the start folder,
        // list.pdf keeps it.
        if (QFileInfo(proposed).isAbsolute())
            folder.clear();
        if (!SaveFileDialog(owner, defaultSuffix, filter, 1, folder,
                TranslateW(u"!!Speichern"_s), file, ofOverwritePrompt))
            return QString();
        // Reached only after a confirmed dialog, so a cancel leaves the remembered folder alone.
        // It lasts as long as this object.
        m_lastFolder = QFileInfo(file).absolutePath();
        return file;
    }

    // The leading :: picks the free function; without it the name would find this two-argument
    // method. Any answer but yes counts as no.
    bool AskYesNo(QWidget *, const QString &text) override { return ::AskYesNo(text) == mrYes; }

    bool EditPrinterSetupFile(const QString &fileName) override
    {
        return TFormQKPrinterSetupFileDlg::EditPrinterSetupFile(fileName) == QDialog::Accepted;
    }

    QString MainWindowTitle() const override
    {
        QWidget *main = GetMainForm();
        return main ? main->windowTitle() : QString();
    }

    int ChooseLayout(QWidget *owner, const QStringList &names, int current) override
    {
        return TFormPrintLayoutChoice::Ask(owner, names, current);
    }

private:
    // A member because PrintDialog hands out a reference, which is valid only as long as this
    // object lives.
    TWidgetPrintDialogView m_dialog;
    QString m_lastFolder;
};

} // namespace

std::unique_ptr<IEngineOutputUi> CreateEngineOutputUi()
{
    return std::make_unique<TWidgetOutputUi>();
}
