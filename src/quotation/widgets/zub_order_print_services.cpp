#include "quotation/widgets/zub_order_print_services.h"

#include "quotation/widgets/zub_dlg_select_bestell_feld.h"
#include "quotation/zub_field_list_repair.h"
#include "quotation/zub_print_bestell.h"

#include "foundation/core/zub_exception.h"
#include "orders/zub_order_print_service.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "update/zub_config_update.h"

namespace
{

// The basket's order list of the main window, in its preview.
void PrintBasketListOfMainWindow(
    int orderListId, const QString &interfaceLanguage, const QString &databaseLanguage)
{
    try {
        auto *form = dynamic_cast<TZubForm *>(GetMainForm());
        if (!form)
            return;
        TOrderPrintContext context;
        context.Config = form->GetConfig();
        context.Database = form->GetDbs();
        context.PluginManager = form->GetApiPluginManagerOrNil();
        context.ValueFormatter = form->GetVisObject();
        PrintBasketOrderList(
            QString::number(orderListId), interfaceLanguage, databaseLanguage, nullptr, context);
    } catch (const QKException &e) {
        ShowException(e);
    }
}

} // namespace

void RegisterQuotationPrintServices()
{
    RegisterOrderPrintClasses();
    SetOrderFieldChooser(&ChooseBestellFeld);
    SetOrderListPrintRun(&PrintBasketListOfMainWindow);
}

void RegisterQuotationServices()
{
    RegisterQuotationPrintServices();
    // an update that changes table descriptions takes the removed fields out
    // of the configured lists (nothing is renamed there)
    SetFieldListRepairHandler(
        [](TZubConfig &config) { RepairConfiguredFieldLists(config, TFieldRenameList()); });
}
