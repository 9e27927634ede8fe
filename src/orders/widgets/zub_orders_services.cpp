#include "orders/widgets/zub_orders_services.h"

#include "orders/widgets/zub_email_dialogs.h"

#include "orders/zub_order_kinds.h"
#include "orders/zub_order_rules.h"

#include "controls/zub_edit_control.h"
#include "controls/zub_value_edits.h"
#include "search/widgets/zub_search_form_services.h"

#include "catalogue/zub_dbs.h"

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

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
    SetEntryOrderableService([](TZubDbs &database) -> TEntryOrderable {
        // the rule's settings once for the batch, each assembly's level once
        auto levels = std::make_shared<std::map<std::pair<QString, QString>, QString>>();
        return [&database, levels, settings = ReadOrderRuleSettings(database.GetConfig())](
                   const TZubRecord &row, const TZubRecord *material) {
            if (settings.NoOrderLevels.isEmpty())
                return IsOrderable(database, row, material, QString(), true, settings);
            const std::pair<QString, QString> assembly { row.ValueOrEmpty(u"K_VARI"_s),
                row.ValueOrEmpty(u"K_VER"_s) };
            auto known = levels->find(assembly);
            if (known == levels->end()) {
                QString level;
                database.GetModuleEbene(assembly.first, assembly.second, level);
                known = levels->emplace(assembly, level).first;
            }
            return IsOrderable(database, row, material, known->second, true, settings);
        };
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
