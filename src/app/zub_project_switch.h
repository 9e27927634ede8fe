#pragma once

// Opening another project while the program runs: the user chooses a project
// file, the window closes the open catalogue and runs the start-up steps
// again with the new file; when they fail, the user is asked for another
// file, and when the user gives up, the window closes.

#include <QString>

// What the switch asks of the main window, in the order it asks.
class IZubProjectSwitchHost
{
public:
    virtual ~IZubProjectSwitchHost() = default;
    // False when the user cancels.
    virtual bool SelectProjectFile(QString &fileName) = 0;
    // The background off, filter bar and small logo hidden, the order page
    // inactive, the database disconnected, every page removed, the history
    // and the fast search emptied.
    virtual void CloseCatalogue() = 0;
    // The start-up steps: open the project (reading the user configuration),
    // initialise the window with the start dialogue, check the project
    // without start message, the after-open work with the display mode.
    virtual bool OpenProject(const QString &fileName) = 0;
    virtual bool InitMainWindow(bool withStartDialog) = 0;
    virtual bool CheckProject(bool withStartMessage) = 0;
    virtual bool DoAfterOpen(bool withDisplayMode) = 0;
    virtual bool IsStartupStopped() = 0;
    virtual void CloseStartScreen() = 0;
    virtual void ShowErrorOrTrace(const QString &text) = 0;
    virtual void CloseWindow() = 0;
};

// The text shown when no chosen project could be opened.
QString NoValidProjectText();

// The whole switch. True when a project is open afterwards (or the start-up
// was stopped); false when the user cancelled the first choice (nothing
// changed) or gave up after a failure (the window was closed).
bool OpenOtherProject(IZubProjectSwitchHost &host);
