#pragma once

// The screen device of the print preview and the scale of its rulers.

#include "print/zub_output_device.h"

#include <QList>

class TQKPrinterBasicPreview : public TQKPrinterBasic
{
public:
    // The screen's pixels per inch.
    TQKPrinterBasicPreview(int screenResolutionX, int screenResolutionY)
        : ScreenResolutionX(screenResolutionX)
        , ScreenResolutionY(screenResolutionY)
    {
    }

    int ScreenResolutionX;
    int ScreenResolutionY;
    // Per cent.
    int Zoom = 100;

    bool IsPreview() const override { return true; }
    int ResolutionX() const override { return ScreenResolutionX * Zoom / 100; }
    int ResolutionY() const override { return ScreenResolutionY * Zoom / 100; }
};

// The preview's zoom steps: 25 per cent below 100, 50 from there on.
int PreviewZoomIn(int zoom);
int PreviewZoomOut(int zoom);
inline constexpr int PreviewMinZoom = 25;
inline constexpr int PreviewMaxZoom = 400;

// One tick of a ruler: its pixel position in the visible ruler, its length
// and the whole centimetres or inches written beside it (-1 none).
struct TRulerTick {
    int Position = 0;
    int Length = 0;
    int Number = -1;
};

// The ticks of a ruler (millimetres, or tenths of an inch) from the scroll
// position on, as far as the visible length; formDpi is the window's pixels
// per inch.
QList<TRulerTick> PreviewRulerTicks(const TQKPrinterBasic &device, bool vertical, bool inches,
    int visibleLength, int scrollPosition, int formDpi);
