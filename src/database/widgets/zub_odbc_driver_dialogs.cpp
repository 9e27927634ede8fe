#include "database/widgets/zub_odbc_driver_dialogs.h"

#include "database/widgets/zub_dialog_mssql_config.h"
#include "database/widgets/zub_dialog_oracle_config.h"
#include "database/widgets/zub_login_prompt_dialog.h"
#include "database/zub_dbs_mssql.h"
#include "database/zub_dbs_oracle.h"

#include "catalogue/zub_dbs_driver_registry.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_interaction.h"

using namespace Qt::StringLiterals;

namespace
{

template <typename TDriver, typename TDialog>
std::unique_ptr<TDialog> NewDialog(TZubDbsDataBase &driver)
{
    auto *typed = dynamic_cast<TDriver *>(&driver);
    if (!typed)
        throw QKException(u"settings dialog: driver of another kind"_s);
    typed->LoadDriverSettings();
    auto dialog = std::make_unique<TDialog>(typed);
    dialog->LoadSettings();
    return dialog;
}

template <typename TDriver, typename TDialog> void RegisterDialog(const QString &kind)
{
    TZubDbsDriverRegistry::RegisterSettingsDialog(
        kind,
        [](TZubDbsDataBase &driver) {
            if (IsNonInteractive())
                return;
            NewDialog<TDriver, TDialog>(driver)->ShowModal();
        },
        [](TZubDbsDataBase &driver) -> std::unique_ptr<QObject> {
            return NewDialog<TDriver, TDialog>(driver);
        });
}

} // namespace

void RegisterOdbcDriverDialogs()
{
    RegisterLoginDialogPrompt();
    RegisterDialog<TZubDbsDatabaseADOMSSQL, TDialogADOMSSQLConfig>(ZubDbsKind::MSSQL.toString());
    RegisterDialog<TZubDbsDatabaseSQLOracleNative, TDialogOracleConfigNative>(
        ZubDbsKind::Oracle.toString());
}
