#include "database/zub_dbs_drivers.h"

#include "database/zub_dbs_h2.h"

#include "catalogue/zub_dbs_driver_registry.h"

void RegisterDatabaseDrivers()
{
    TZubDbsDriverRegistry::RegisterDriver(ZubDbsKind::H2.toString(), &CreateH2Driver);
}
