#pragma once

// The main window's project commands: opening another project, the reaction
// to every connect and disconnect of the catalogue database, and the update
// entries (menu, command line, end of the after-open work). The window's own
// files call in here.

#include <QStringList>

class TMainWindow;

// Connects the menu items "ProjektOeffnen", "menuHauptauswahl" and
// "Aktualisierung1" and the tool button "SpeedButtonHauptauswahl".
void ConnectProjectCommands(TMainWindow &window);

// Asks for a project file and opens it in the running window.
bool OpenOtherProject(TMainWindow &window);

// After every connect or disconnect of the catalogue database.
void MainWindowDatabaseChanged(TMainWindow &window);

void StartUpdate(TMainWindow &window, int mode);
void CheckForUpdates(TMainWindow &window);
// The command for a command-line switch (the program path first).
void HandleUpdateSwitch(TMainWindow &window, const QStringList &arguments, const QString &name);
