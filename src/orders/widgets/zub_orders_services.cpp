#include "orders/widgets/zub_orders_services.h"

#include "orders/widgets/zub_email_dialogs.h"

#include "orders/zub_order_kinds.h"
#include "orders/zub_order_rules.h"

#include "controls/zub_edit_control.h"
#include "controls/zub_value_edits.h"
#include "search/widgets/zub_search_form_services.h"

namespace
{

// The order kinds of the project for the kind selector of order headers.
void LoadConfiguredOrderKinds(TZubConfig &config, std::vector<TQKOrderKindItem> &kinds)
{
    TBestellTypen configured;
    configured.Load(config);
    for (int i = 0; i < configured.Count(); ++i) {
        const TBestellTyp &kind = *configured.GetItem(i);
        kinds.push_back({ kind.Nr, kind.Checked, kind.Texte });
    }
}

} // namespace

void RegisterOrdersServices()
{
    // a found part shows the basket and may be ordered by the same rules as
    // a parts-list row: its level and its order flags
    SetEntryOrderableService(
        [](TZubDbs &database, const TZubRecord &row, const TZubRecord *material) {
            return IsOrderable(database, row, material, QString(), false);
        });
    // the order header's kind selector offers the configured order kinds
    TQKEditControlServices editServices = EditControlServices();
    editServices.LoadOrderKinds = LoadConfiguredOrderKinds;
    SetEditControlServices(editServices);
    // the e-mail's setup, preview and send window
    static TEmailDialogs emailDialogs;
    SetEmailDialogs(&emailDialogs);
    // the attachments that an ended run handed to the desktop's mail client
    RemoveStaleMailFolders();
}
