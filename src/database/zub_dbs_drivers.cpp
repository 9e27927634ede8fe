/*
 * Fills the driver registry with one factory per database kind; Oracle alone also brings an
 * availability check, and its environment is prepared just before it is registered.
 */
#include "database/zub_dbs_drivers.h"

#include "database/zub_dbs_h2.h"
#include "database/zub_dbs_mysql.h"
#include "database/zub_dbs_mssql.h"
#include "database/zub_dbs_oracle.h"

#include "catalogue/zub_dbs_driver_registry.h"

void RegisterDatabaseDrivers()
{
    TZubDbsDriverRegistry::RegisterDriver(ZubDbsKind::H2.toString(), &CreateH2Driver);
    TZubDbsDriverRegistry::RegisterDriver(ZubDbsKind::MySQL.toString(), &CreateMySQLDriver);
    TZubDbsDriverRegistry::RegisterDriver(ZubDbsKind::MSSQL.toString(), &CreateMSSQLDriver);
    PrepareOracleEnvironment();
    TZubDbsDriverRegistry::RegisterDriver(
        ZubDbsKind::Oracle.toString(), &CreateOracleDriver, &IsOracleClientAvailable);
}
