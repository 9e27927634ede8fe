#pragma once

// Printing and exporting the parts-list window: the choices the print button
// offers, the options a choice hands to the print run, and the hooks through
// which the print run and the spreadsheet export are reached. The print run
// is the print folder's; without it the window offers no printing. Without a
// registered export service the plain export of zub_parts_list_output.h
// serves.

#include "model/zub_navigation_path.h"
#include "viewers/widgets/zub_image_view.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QWidget;

// What the print run gets for one print of the parts-list window.
struct TPartsListPrintOptions {
    QString Module;
    QString Version;
    TNavigationPath Path;
    QWidget *Window = nullptr;
    bool Section = false;
    bool ItemsOnImage = false;
    int Sheet = 0;
    bool PrintCurrentDrawing = false;
    bool PrintAllDrawings = false;
    bool PrintDrawings = false;
    bool PrintList = false;
    QString InterfaceLanguage;
    QString DatabaseLanguage;
    // The part of the drawing the viewer shows, for the section's print.
    TVisibleRect Crop;
};

// The print run; the section flag may be cleared by it. None until the
// print folder registers it.
using TPartsListPrintService = std::function<void(TPartsListPrintOptions &options)>;
void SetPartsListPrintService(TPartsListPrintService service);
const TPartsListPrintService &PartsListPrintService();

// The spreadsheet export of a grid's visible columns from the first column,
// with captions; true when a file was written and opened. An empty service
// brings back the plain export.
using TPartsListExportService = std::function<bool(const QAbstractItemModel &model,
    const QList<int> &visibleColumns, int firstColumn, bool withCaptions)>;
void SetPartsListExportService(TPartsListExportService service);
const TPartsListExportService &PartsListExportService();

// A print function a plug-in offers for a module.
struct TPluginPrintFunction {
    int PluginIndex = -1;
    int Number = -1;
    QString Caption;
    bool Enabled = true;
};
// The plug-ins' print functions for module and version (the available ones).
using TPluginPrintFunctionSource
    = std::function<QList<TPluginPrintFunction>(const QString &module, const QString &version)>;
void SetPluginPrintFunctionSource(TPluginPrintFunctionSource source);
QList<TPluginPrintFunction> PluginPrintFunctions(const QString &module, const QString &version);

// Runs a chosen plug-in print function for module and version.
using TPluginPrintRunner = std::function<void(
    const TPluginPrintFunction &function, const QString &module, const QString &version)>;
void SetPluginPrintRunner(TPluginPrintRunner runner);
const TPluginPrintRunner &PluginPrintRunner();

// One entry of the print choice.
struct TPrintChoice {
    QString Text; // untranslated
    bool Enabled = true;
    int Builtin = -1; // 0 to 4, or -1 for a plug-in function
    TPluginPrintFunction Plugin;
};

// What the print choice is built from.
struct TPrintChoiceFacts {
    int SheetCount = 0;
    bool OverviewShown = false;
    bool SectionVisible = false;
};

// The built-in choices (four, five with several sheets), then the plug-ins'.
QList<TPrintChoice> BuildPrintChoices(
    const TPrintChoiceFacts &facts, const QList<TPluginPrintFunction> &plugins);

// True when the print button prints the list without asking: no drawings and
// no enabled plug-in function.
bool PrintListWithoutAsking(int sheetCount, const QList<TPluginPrintFunction> &plugins);

// The flags of a built-in choice: print all drawings, the current drawing,
// its section, the list.
struct TPrintKinds {
    bool All = false;
    bool Drawing = false;
    bool Section = false;
    bool List = false;
};
TPrintKinds PrintKindsOfChoice(int builtin);
