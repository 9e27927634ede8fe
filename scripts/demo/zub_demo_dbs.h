#pragma once

// The database object the generator writes through: the program's own, which
// plugs in the database front; the front creates the configured driver.

#include "catalogue/zub_dbs_exe.h"

using TDemoDbs = TZubDbsExe;
