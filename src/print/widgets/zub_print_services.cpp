/*
 * Plugs the window-based parts into the print code through its setters, so that code can call them
 * without creating them itself. The progress dialog is passed as a factory function, while the
 * printer backend and the output windows are created once, during registration.
 */
#include "print/widgets/zub_print_services.h"

#include "authoring/widgets/zub_select_field_dialog.h"
#include "print/widgets/zub_engine_output_ui.h"
#include "print/widgets/zub_print_progress_dialog.h"
#include "print/widgets/zub_qt_printer_backend.h"
#include "print/zub_engine_routing.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_progress.h"
#include "print/zub_printer_backend.h"

#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_form_utils.h"

void RegisterPrintServices()
{
    SetPrintProgressFactory(&CreatePrintProgressDialog);
    SetPrinterBackend(CreateQtPrinterBackend());
    SetEngineOutputUi(CreateEngineOutputUi());
    registerPrintClasses();
    // The data texts of catalogue layouts choose their fields in the field chooser.
    SetPrintFieldChooser(
        [](TZubConfig &config, const QStringList &tables, const TVirtualUserTables &virtualTables,
            const QString &current, quint32, QString &result) {
            return ShowSelectFieldDialog(config, tables, current, TFieldTypeSet(0xFFFF), true,
                &virtualTables, true, false, result);
        });
    // Layout roots take the plug-in properties of the program window's plug-ins.
    SetPrintPluginManagerSource([]() -> TAPIPluginManager * {
        // The main form is looked up at each call, not at registration. The result is null when
        // there is no main form or it is not a TZubForm.
        auto *form = dynamic_cast<TZubForm *>(GetMainForm());
        return form ? form->GetApiPluginManagerOrNil() : nullptr;
    });
}
