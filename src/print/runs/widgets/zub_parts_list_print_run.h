#pragma once

// The print run of the current parts list: the parts-list window's print
// commands land here. The run loads the layout the user designed (or builds
// the default one), prints the module shown with the window's choices
// through the page engine and shows the preview, from which the user
// prints or writes a PDF file.

#include "print/zub_print_gear.h"

#include <QString>

class TNavigationPath;
class TZubForm;
struct TPartsListPrintOptions;

// What the window's command asks for (meanings as in the provider).
struct TPartsListPrintChoices {
    bool AllDrawings = false;
    bool PrintDrawings = false;
    bool PrintAllDrawings = false;
    bool CurrentDrawingOnly = false;
    qint32 CurrentDrawingIndex = 0;
    bool PrintEntries = false;
    bool ItemsOfCurrentDrawing = false;

    bool operator==(const TPartsListPrintChoices &) const = default;
};

// The choices of one of the window's print commands.
TPartsListPrintChoices PartsListPrintChoices(const TPartsListPrintOptions &options);
// The crop record of the drawings: the visible section for the section
// command, else the whole drawing.
TPrintCropSettings PartsListPrintCrop(const TPartsListPrintOptions &options);

// Prints the module with its window's database, formatter, configuration and
// plug-ins and shows the preview (modal). Errors are raised.
void PrintPartsList(TZubForm &window, const QString &module, const QString &version,
    const TNavigationPath &path, const QString &printLanguage, const QString &dataLanguage,
    const TPartsListPrintChoices &choices, const TPrintCropSettings &crop);

// The parts-list window's print service; errors are shown, not thrown.
void PrintPartsListWithLayout(TPartsListPrintOptions &options);

// Registers the layout classes of the run and makes the run the parts-list
// window's print service.
void RegisterPrintRunServices();
