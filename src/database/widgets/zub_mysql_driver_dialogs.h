#pragma once

// Makes the settings dialog of the MySQL driver known to the database
// front's registry. The program calls it once at start-up, beside
// RegisterOdbcDriverDialogs.

void RegisterMySQLDriverDialogs();
