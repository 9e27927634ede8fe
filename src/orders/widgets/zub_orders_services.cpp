#include "orders/widgets/zub_orders_services.h"

#include "orders/zub_order_rules.h"
#include "search/widgets/zub_search_form_services.h"

void RegisterOrdersServices()
{
    // a found part shows the basket and may be ordered by the same rules as
    // a parts-list row: its level and its order flags
    SetEntryOrderableService(
        [](TZubDbs &database, const TZubRecord &row, const TZubRecord *material) {
            return IsOrderable(database, row, material, QString(), false);
        });
}
