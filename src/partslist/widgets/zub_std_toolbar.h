#pragma once

// The tool bar of the standard parts-list window as data: which buttons and
// separators show and are enabled for a given window state, and their order
// from left to right. The window applies the result to its real buttons.

#include <QHash>
#include <QString>
#include <QStringList>

// What the tool bar's states are derived from.
struct TStdToolbarFacts {
    bool Connected = true;
    QString Module;
    QString Version;
    int SheetCount = 0;
    int CurrentSheet = 0;
    bool OverviewShown = false;
    bool NextLevelShown = false;
    bool SheetsOverviewAvailable = false;
    bool NextLevelSwitch = false;
    bool ItemsOnImagePermission = false;
    bool ItemsOnImageViewPermission = false;
    // the current sheet (or, with the overview strip, some sheet) has a 3D and a 2D variant
    bool Has3DAnd2D = false;
    bool HotspotSwitch = false;
    bool DrawingAreaShown = true;
    bool RelInfoPartsListAvailable = false;
    bool RelInfoDrawingAvailable = false;
    bool DokuLinksOn = false;
    bool HasDokuLinks = false;
    bool DokuAsButton = false;
    bool PrintAllowed = true;
    bool NavigationButtons = true; // overview (root) and level up
    bool ModuleNavigation = false; // a handler for OnModuleNavigate exists
    bool CanModuleBack = false;
    bool CanModuleForward = false;
    bool TreeToggle = false; // a handler for OnTreeToggled exists
    bool RelInfoRightToggle = false; // a handler for OnRelInfoRightToggled exists
    bool HasDrawings() const { return SheetCount > 0; }
};

// Visible and enabled states by control name; names not listed are hidden
// (visible) or enabled (enabled).
struct TStdToolbarState {
    QHash<QString, bool> Visible;
    QHash<QString, bool> Enabled;
    // Left positions of all controls; the shown ones in this order make the bar.
    QHash<QString, int> Left;

    bool IsVisible(const QString &name) const { return Visible.value(name, false); }
    bool IsEnabled(const QString &name) const { return Enabled.value(name, true); }
    // The shown controls ordered by their left positions (ties by form order).
    QStringList ShownOrder() const;
};

// The tool bar's controls in form order (buttons and separators).
const QStringList &StdToolbarControls();

// Visibility, enabled states and the left-to-right layout for the facts.
TStdToolbarState ComputeStdToolbar(const TStdToolbarFacts &facts);
