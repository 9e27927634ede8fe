#pragma once

// The choices of the main window's after-open work that need no window: the
// window's bounds per display mode, the connection attempts of the service,
// the root pages of a catalogue without structure, the page shown first,
// the update marks, the keyword values of a command line and the settings
// the window hands a new parts-list page.

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TZubConfig;

// --- display mode ----------------------------------------------------------------
// The window's bounds for the display mode: the normal window keeps its size,
// centred on the work area (left and top not below 0); full screen and kiosk
// take the work area itself.
QRect DisplayModeBounds(int mode, const QRect &window, const QRect &workArea);

// --- connecting the catalogue ----------------------------------------------------
// How long the service keeps trying to connect.
inline constexpr qint64 ServiceConnectWindowMs = 120000;
// One attempt on the desktop. In the service: attempts until one succeeds
// while less than the window has passed on the program's clock (ClockMs),
// the pause between two attempts; a pause that answers false ends the
// attempts (the service is being stopped). True when an attempt succeeded.
bool ConnectWithRetry(bool serviceMode, const std::function<bool()> &attempt,
    const std::function<bool()> &pause, qint64 windowMs = ServiceConnectWindowMs);

// --- root node and root pages ------------------------------------------------------
// DATABASE\Rootknoten\KVARI (default "0") and KVER (default empty).
void ConfiguredRootAssembly(TZubConfig &config, QString &assembly, QString &version);

// One root page of a catalogue shown without structure.
struct TRootPageSpec {
    QString Kind; // "K", "E", "D"
    QString CaptionKey;
    QString DefaultCaption;
    QString PictureFileKey;
    QString PictureName;
    QString Key1;
    QString Key2;
    QString Key3;
};
// The enabled root pages in their order: the catalogue ("K", the root
// assembly given), the schematics ("E", when schematics exist) and the
// documentation ("D"; its keys stay empty: the documentation's root chapter
// is the page's own).
std::vector<TRootPageSpec> RootPageSpecs(TZubConfig &config, const QString &rootAssembly,
    const QString &rootVersion, bool schematicsAvailable);
// VIEWER\MitDoku and DATABASE\Rootknoten\DOKUENABLED (both default on).
bool DocumentationEnabled(TZubConfig &config);

// --- the first page ---------------------------------------------------------------------
// The start page (GetStartPage) once the order page needs ordering and the
// search page the search in the viewer: either missing gives the parts lists.
int EffectiveStartPage(int startPage, bool orderingEnabled, bool searchInViewer);

// --- update marks ------------------------------------------------------------------------
// VIEWER\MitUpdate and the marks' setting of the updates (IsUpdateMarksOn).
bool UpdateMarksShown(TZubConfig &config);

// --- command line -----------------------------------------------------------------------
// The value of the keyword: the rest of the first parameter after the program
// path that begins with "-" or "/" followed by the keyword (case-insensitive);
// empty when there is none.
QString CommandLineKeywordValue(const QStringList &arguments, const QString &keyword);
// The arguments as one text for the plug-ins: each followed by a tab.
QString CommandLineForPlugins(const QStringList &arguments);

// --- a new parts-list page --------------------------------------------------------------
// What a parts-list page ("K") is configured with, read from the settings.
struct TPartsListPageSettings {
    // the page reads the user's own choices (tree shown, list below the
    // drawing) from the user settings itself
    bool ShowTree = true;
    bool NavigationIcons = true;
    bool HideHotspotsButton = false;
    bool ModuleNavigation = false;
    bool ItemsOnImage = false;
    bool ItemsOnImageUser = true;
    bool ItemsOnImageActive = false;
    bool NoteColumn = true;
    bool DrawingNotes = true;
    bool SearchInPartsList = false;
    bool SheetPreview = false;
    bool AutoPreview = true;
    bool ImagesNextLevel = false;
    int PreviewSize = 200;
    bool NavigationIconsOnImage = false;
    bool AlwaysShowDrawing = true;
    bool OrderingAllowed = true;
    bool MultiSelection = false;
    bool OrderIconAsButton = false;
    bool RelInfoIconAsButton = false;
    bool SmallButtons = false;
    bool NoInfoIcon = false;
    bool DocumentBackgroundButton = false;
    bool UpdateMarks = false;
    bool DocumentLinks = true;
    bool SchematicLinks = false;
    QString HeaderLine1;
    QString HeaderLine2;
};
TPartsListPageSettings ReadPartsListPageSettings(
    TZubConfig &config, bool orderingEnabled, bool schematicsAvailable);
