#pragma once

// The layout manager of a page or band: it hands out the free area to
// docked objects (top, bottom, left, right) and to objects whose height
// follows their content, and remembers the lowest edge used so far.

#include "print/zub_print_layout_values.h"

class TPrintLayoutManager
{
public:
    // The part of the page or band that docked objects have not taken yet.
    TPrintRect FreeArea;
    // The lowest bottom edge an object with automatic height may reach.
    double HeightLimit = 0;
    // The lowest bottom edge of the objects placed so far.
    double UsedBottom = 0;

    void Init(double width, double height, double limit);
    // From the top of the position (the free area's top for a docked one)
    // down to the limit.
    double AvailableHeight(const TPrintPosition &position) const;
    // Where the position goes: docked positions take the free area's edge
    // (and with consume, the space); free positions stay.
    void Place(
        const TPrintPosition &position, TPrintPosition &result, bool autoHeight, bool consume);
    void PlaceAndConsume(const TPrintPosition &position, TPrintPosition &result, bool autoHeight)
    {
        Place(position, result, autoHeight, true);
    }
    void PlaceOnly(const TPrintPosition &position, TPrintPosition &result)
    {
        Place(position, result, false, false);
    }
    double GetUsedBottom() const { return UsedBottom; }
};

// The rectangle moved into the bounds; one larger than its bounds ends at
// their right (bottom) edge and is cut at their left (top) edge.
TPrintRect ClampRect(const TPrintRect &rect, const TPrintRect &bounds);
