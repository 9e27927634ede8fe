#pragma once

// Makes the database drivers of this folder known to the database front's
// registry. The program calls it once at start-up, before the first database
// is opened; calling it again changes nothing.

void RegisterDatabaseDrivers();
