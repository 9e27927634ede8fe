/*
 * Hands out the free area of a page or band, one position after the other. Init must come first;
 * each consuming Place of a docked position then shrinks FreeArea and may raise UsedBottom, so the
 * order of the calls decides where docked objects land. ClampRect stands apart and uses no manager
 * state.
 */
#include "print/zub_print_layout_manager.h"

#include <algorithm>

void TPrintLayoutManager::Init(double width, double height, double limit)
{
    FreeArea = MakePrintRect(0, 0, width, height);
    HeightLimit = limit;
    UsedBottom = 0;
}

double TPrintLayoutManager::AvailableHeight(const TPrintPosition &position) const
{
    const double top = position.Placement != ppFree ? FreeArea.Top : position.Y;
    return HeightLimit - top;
}

void TPrintLayoutManager::Place(
    const TPrintPosition &position, TPrintPosition &result, bool autoHeight, bool consume)
{
    TPrintRect &free = FreeArea;
    // With autoHeight a ppTop position may reach past free.Bottom, down to HeightLimit; the other
    // placements do not use this value.
    const double available = autoHeight ? AvailableHeight(position) : free.Bottom - free.Top;
    result = position;
    switch (position.Placement) {
    case ppTop: {
        const double v = std::min(available, result.Height);
        result.X = free.Left;
        result.Y = free.Top;
        // Y is taken before the edge moves: with free.Top 10 and Height 30 the object sits at 10
        // and the next one starts at 40.
        if (consume)
            free.Top += v;
        result.Height = v;
        result.Width = free.Right - free.Left;
        break;
    }
    case ppBottom: {
        const double v = std::min(free.Bottom - free.Top, result.Height);
        result.X = free.Left;
        result.Y = free.Bottom - v;
        if (consume)
            free.Bottom -= v;
        result.Height = v;
        result.Width = free.Right - free.Left;
        break;
    }
    case ppLeft: {
        const double v = std::min(free.Right - free.Left, result.Width);
        result.X = free.Left;
        result.Y = free.Top;
        if (consume)
            free.Left += v;
        result.Width = v;
        result.Height = free.Bottom - free.Top;
        break;
    }
    case ppRight: {
        const double v = std::min(free.Right - free.Left, result.Width);
        result.X = free.Right - v;
        result.Y = free.Top;
        if (consume)
            free.Right -= v;
        result.Width = v;
        result.Height = free.Bottom - free.Top;
        break;
    }
    default:
        break;
    }
    if (consume)
        UsedBottom = std::max(result.Y + result.Height, UsedBottom);
}

TPrintRect ClampRect(const TPrintRect &rect, const TPrintRect &bounds)
{
    TPrintRect result = rect;
    if (result.Left < bounds.Left)
        OffsetPrintRect(result, bounds.Left - result.Left, 0);
    // Left is checked again after this shift because a too wide rectangle leaves on the other
    // side: 5 to 20 in bounds 0 to 10 moves to -5 to 10 and is then cut to 0 to 10.
    if (result.Right > bounds.Right)
        OffsetPrintRect(result, bounds.Right - result.Right, 0);
    if (result.Left < bounds.Left)
        result.Left = bounds.Left;
    if (result.Top < bounds.Top)
        OffsetPrintRect(result, 0, bounds.Top - result.Top);
    if (result.Bottom > bounds.Bottom)
        OffsetPrintRect(result, 0, bounds.Bottom - result.Bottom);
    if (result.Top < bounds.Top)
        result.Top = bounds.Top;
    return result;
}
