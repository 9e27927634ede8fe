#include "database/widgets/zub_mysql_driver_dialogs.h"

#include "database/widgets/zub_dialog_mysql_config.h"
#include "database/zub_dbs_mysql.h"

#include "catalogue/zub_dbs_driver_registry.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"

using namespace Qt::StringLiterals;

namespace
{

// The driver's settings once more, then the dialog with them.
std::unique_ptr<TDialogMySQLDACConfig> NewDialog(TZubDbsDataBase &driver)
{
    auto *typed = dynamic_cast<TZubDbsDataBaseMySQLDAC *>(&driver);
    if (!typed)
        throw QKException(u"settings dialog: driver of another kind"_s);
    typed->LoadSettings();
    auto dialog = std::make_unique<TDialogMySQLDACConfig>(typed);
    dialog->LoadSettings();
    return dialog;
}

} // namespace

void RegisterMySQLDriverDialogs()
{
    TZubDbsDriverRegistry::RegisterSettingsDialog(
        ZubDbsKind::MySQL.toString(),
        [](TZubDbsDataBase &driver) {
            if (IsNonInteractive())
                return;
            NewDialog(driver)->ShowModal();
        },
        [](TZubDbsDataBase &driver) -> std::unique_ptr<QObject> { return NewDialog(driver); });
}
