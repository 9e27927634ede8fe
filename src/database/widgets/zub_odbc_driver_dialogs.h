#pragma once

// Makes the windows of the SQL Server and Oracle drivers known: their
// settings dialogs to the database front's registry, the login dialogs as
// the drivers' login prompt (RegisterLoginDialogPrompt). The program calls it once at start-up.

void RegisterOdbcDriverDialogs();
