/*
 * Drives the host through closing the catalogue and the start-up steps, and repeats this with
 * newly chosen files until a run succeeds, is stopped or the user gives up.
 */
#include "app/zub_project_switch.h"

#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

QString NoValidProjectText()
{
    return TranslateW(
        u"!!Viewer muß beendet werden da keine gültige Konfiguration gewählt wurde"_s);
}

bool OpenOtherProject(IZubProjectSwitchHost &host)
{
    QString fileName;
    if (!host.SelectProjectFile(fileName))
        return false;
    for (;;) {
        host.CloseCatalogue();
        bool ok = host.OpenProject(fileName);
        // Each step runs only when the one before it succeeded.
        if (ok)
            ok = host.InitMainWindow(true);
        if (ok)
            ok = host.CheckProject(false);
        if (ok)
            ok = host.DoAfterOpen(true);
        // A stopped start-up counts as done, so no other file is asked for.
        if (ok || host.IsStartupStopped())
            return true;
        host.CloseStartScreen();
        QString next;
        if (!host.SelectProjectFile(next)) {
            host.ShowErrorOrTrace(NoValidProjectText());
            host.CloseWindow();
            return false;
        }
        fileName = next;
    }
}
