/*
 * Runs the database registrations in a fixed order, drivers before their dialogs and the H2 jar
 * last, and has to be called before the Java VM is started.
 */
#include "database/widgets/zub_database_services.h"

#include "database/widgets/zub_dialog_h2_config.h"
#include "database/widgets/zub_login_prompt_dialog.h"
#include "database/widgets/zub_mysql_driver_dialogs.h"
#include "database/widgets/zub_odbc_driver_dialogs.h"
#include "database/zub_dbs_drivers.h"
#include "database/zub_h2_tools.h"

void RegisterDatabaseServices()
{
    RegisterDatabaseDrivers();
    RegisterLoginDialogPrompt();
    RegisterOdbcDriverDialogs();
    RegisterMySQLDriverDialogs();
    RegisterH2DriverDialog();
    // before the Java VM starts
    RegisterH2Jar();
}
