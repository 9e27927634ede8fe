#pragma once

// How page objects draw on the page engine and in a design view.
//
// The engine helpers draw backgrounds, frames and thick lines the same way
// for every page object and give the inner rectangle of an object from its
// frame and alignment margins. All coordinates are tenth-millimetres,
// rounded half away from zero where they reach the engine.
//
// The design painter maps tenth-millimetre layout coordinates onto a canvas
// in pixels, one scale for both axes with the page centred, so that page
// objects draw themselves as outlines with their names and corner handles;
// a design view derives its own painter and answers which objects are
// selected, which show handles and which page side it shows.

#include "print/zub_print_layout_values.h"

#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class TPrintBand;
class TPrintFrame;
class TPrintPageObject;
class TPrintPropertyAlign;
class TPrintPropertyFrame;
class TQKVPEngine;

// --- engine helpers ----------------------------------------------------------------------

// A length as it reaches the engine: rounded half away from zero.
int EngineLength(double value);

// The rectangle less the rounded inner margins of the alignment (when it has
// any) and, for a contour or custom frame, less the four side widths
// (whether or not a side is drawn). Either property may be missing.
void GetInnerRect(const TPrintRect &rect, const TPrintPropertyFrame *frame,
    const TPrintPropertyAlign *align, TPrintRect &inner);
// The background (unless withoutBackground; a Windows colour value) as a
// filled box, then the frame lines of a contour or custom frame.
void DrawFrame(const TPrintFrame &frame, const TPrintRect &rect, TQKVPEngine &engine, int backColor,
    bool withoutBackground);
// A black bar width thick around the ideal line (the larger half below and
// right of it), plus the line itself; end points in any order.
void DrawThickLine(TQKVPEngine &engine, int width, double x1, double y1, double x2, double y2);
// The whole file in standard Base64; text unchanged when the file is missing.
void ReadFileAsBase64(const QString &fileName, QString &text);
// Writes the decoded text into the file (replacing it) when both are given.
// Raises "Base64: Incorrect string format" for a length that is not a
// multiple of 4.
void WriteBase64ToFile(const QString &text, const QString &fileName);

// --- the design painter --------------------------------------------------------------------

class TPrintPainter
{
public:
    virtual ~TPrintPainter() = default;

    // The canvas drawn on (not owned).
    QPainter *Canvas = nullptr;
    // The page in tenth-millimetres.
    double PageWidth = 0;
    double PageHeight = 0;
    // The pixels available for the page.
    int ClientWidth = 10;
    int ClientHeight = 10;

    // Pixel position of the drawing area in the canvas.
    virtual void GetOrigin(QPoint &origin) { origin = QPoint(0, 0); }
    // Space kept free around the page.
    virtual void GetMargin(QSize &margin) { margin = QSize(10, 10); }
    // A selected object is outlined in red.
    virtual bool IsSelected(TPrintPageObject *) { return false; }
    // Corner handles are drawn and hit-tested for the object.
    virtual bool ShowHandles(TPrintPageObject *) { return false; }
    // The view shows a back page.
    virtual bool IsBackPageView() { return true; }
    // A layout offset added to every object before scaling.
    virtual void GetScrollOffset(TPrintPoint &offset) { offset = TPrintPoint(); }

    void SetPageSize(double width, double height);
    void SetClientSize(int width, int height);
    int ToPixels(double length) const;
    // ToPixels, but never 0 (1 for a positive length, else -1).
    int ToPixelsNonZero(double length) const;
    int GetOffsetX();
    int GetOffsetY();
    int XToPixels(double x) { return ToPixels(x) + GetOffsetX(); }
    int YToPixels(double y) { return ToPixels(y) + GetOffsetY(); }
};

// Page objects that draw more than their outline in a design view.
class IPrintDesignDrawing
{
public:
    virtual ~IPrintDesignDrawing() = default;
    virtual void DrawDesign(TPrintPainter &painter) = 0;
};

// The design drawing of a page object: its own (IPrintDesignDrawing), a
// band's outline and its children, or the outline with the translated
// display name.
void DrawDesign(TPrintPageObject &object, TPrintPainter &painter);
// The outline, red when selected, else silver masked, with corner handles
// when the painter shows them.
void DrawDesignFrame(TPrintPageObject &object, TPrintPainter &painter);
// The text in one line centred in the outline, 4.8 mm high on the page.
void DrawDesignCaption(TPrintPageObject &object, TPrintPainter &painter, const QString &text);
// The object's outline in pixels (left, top, right, bottom).
void GetDesignPixelRect(
    TPrintPageObject &object, TPrintPainter &painter, int &left, int &top, int &right, int &bottom);
// 0 on no handle; 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
int HitHandle(TPrintPageObject &object, TPrintPainter &painter, const QPoint &point);
// The resize cursor over a corner handle of an object that shows handles;
// a band asks its children after itself (a later one wins).
void GetDesignCursor(
    TPrintPageObject &object, Qt::CursorShape &cursor, TPrintPainter &painter, const QPoint &point);
