#pragma once

// The places of the running program a user reaches from the main window:
// every page, window and dialog the journeys open, each with the way there
// and back. Journeys that look at the whole program (the language journeys
// collect every text shown) walk this one list; a journey that reaches a new
// window adds its place to the list in zub_journey_places.cpp.

#include "zub_journey_helpers.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace zubtest
{

// What a place shows: the window (the main window for a page, the dialog for
// a dialog while it is open), looked at while it is shown.
using TPlaceVisit = std::function<void(QWidget &shown)>;

struct TJourneyPlace {
    // Says which place it is in a failure.
    QString Name;
    // Opens the place from the main window as the user does, calls visit for
    // what it shows and closes again what it opened; failures through
    // gtest's ADD_FAILURE.
    std::function<void(TMainWindow &window, const TPlaceVisit &visit)> Visit;
    // Whether every column of the place's grids must show its whole title
    // (the order and quotation places so far).
    bool ColumnTitles = false;
};

// Every place, in the order a user would walk them.
const std::vector<TJourneyPlace> &JourneyPlaces();

// Clicks a menu entry (its object name) through the menu bar with the mouse,
// from the top-level menu down to the entry, as the user does.
void ClickMenuEntry(TMainWindow &window, const QString &entryName);

} // namespace zubtest
