#pragma once

// The two context menus of the standard parts-list window (the grid's and the
// drawing's), their states when they open, the plug-in entries of the grid
// menu, the hover hints of the row icons and the print permission.

#include "viewers/zub_print_permission.h"

#include <QString>

class QAction;
class QMenu;
class QObject;
class QWidget;
class TAPIPluginManager;

// The menu's item of that name (nullptr when there is none).
QAction *MenuItem(const QMenu &menu, const QString &name);

// PopupMenu_Grid with its items named as in the form, with pictures.
QMenu *CreateGridMenu(QWidget *owner);
// PopupMenu_Viewer likewise.
QMenu *CreateViewerMenu(QWidget *owner);

// What the grid menu's states depend on when it opens.
struct TStdGridMenuFacts {
    bool Multi = false;
    bool HasCurrentRow = false;
    bool ListLoaded = false;
    bool RelInfoAvailable = false;
    bool NotesIcons = false;
    bool UsagePageVisible = false;
    bool OrderEnabled = false;
    bool OrderFeature = true;
    bool CanFocusPart = false;
    bool FilterActivate = false;
    bool FilterDeactivate = false;
    bool AnyFilterActive = false;
    bool Authoring = false;
    bool PrintAllowed = true;
    bool PrintService = false;
    bool ExportAvailable = false;
};
void ApplyGridMenuState(QMenu &menu, const TStdGridMenuFacts &facts);

// What the drawing menu's states depend on when it opens.
struct TStdViewerMenuFacts {
    bool HasDrawings = false;
    bool OverviewShown = false;
    bool SectionVisible = false;
    bool HintMarked = false;
    bool OrderEnabled = false;
    bool OrderFeature = true;
    bool RelInfoDrawingShown = false;
    bool DrawingNotes = false;
    bool PrintAllowed = true;
    bool PrintService = false;
};
void ApplyViewerMenuState(QMenu &menu, const TStdViewerMenuFacts &facts);

// Replaces the plug-in items of the grid menu by every plug-in's entries for
// the view "PARTS_LIST" (captions translated by their plug-in). The manager
// may be null. Answers the number of items added.
int LoadPluginMenuItems(QMenu &menu, TAPIPluginManager *manager);

// The hover hint of a row icon (translated), empty for icons without one;
// docuText and edocuText are the row's texts of columns 14 and 16.
QString RowIconHint(const QString &icon, const QString &docuText, const QString &edocuText);
