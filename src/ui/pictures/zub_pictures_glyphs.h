#pragma once

// The drawing vocabulary of the program's icon set. Glyphs draw into a box of
// 16 × 16 units (pixel cells 0..15; one-unit lines sit on .5 to stay crisp at
// 16 pixels); badges draw into its bottom-right quarter over a white halo.
// The generator scales the box to each picture's size.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <initializer_list>

namespace pics
{

// One palette for the whole set: a colour, its light and its dark shade.
struct Tone {
    QColor Light;
    QColor Base;
    QColor Dark;
};

namespace col
{
extern const QColor Ink;
extern const QColor Paper;
extern const Tone Blue;
extern const Tone Green;
extern const Tone Red;
extern const Tone Amber;
extern const Tone Grey;
extern const Tone Steel;
extern const Tone Purple;
extern const Tone Brown;
extern const Tone Maroon;
extern const Tone Note;
} // namespace col

// --- shapes ---------------------------------------------------------------
QPainterPath Poly(std::initializer_list<QPointF> points);
QPainterPath Box(qreal left, qreal top, qreal right, qreal bottom, qreal radius = 0);
QPainterPath Circle(QPointF centre, qreal radius);
// Fills with a top-to-bottom gradient from light to base and outlines in dark.
void Shade(QPainter &p, const QPainterPath &path, const Tone &tone, qreal width = 1);
void Fill(
    QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &line, qreal width = 1);
void Stroke(QPainter &p, const QPainterPath &path, const QColor &line, qreal width = 1,
    Qt::PenCapStyle cap = Qt::RoundCap);
void Line(QPainter &p, QPointF a, QPointF b, const QColor &line, qreal width = 1,
    Qt::PenCapStyle cap = Qt::FlatCap);
// Text centred in the rectangle (DejaVu Sans unless serif).
void Text(QPainter &p, const QRectF &rect, const QString &text, const QColor &colour,
    qreal pixelSize, bool bold = true, bool italic = false, bool serif = false);
// A filled arrow pointing right inside the rectangle, turned by the angle
// (degrees clockwise: 90 down, 180 left, 270 up) around the rectangle's centre.
void Arrow(QPainter &p, const QRectF &rect, qreal angle, const Tone &tone);
// An arc of the circle with an arrow head at its end; angles in degrees
// counter-clockwise from three o'clock, a negative sweep runs clockwise.
void ArcArrow(QPainter &p, QPointF centre, qreal radius, qreal start, qreal sweep, const Tone &tone,
    qreal width, qreal head);

// --- glyphs (16 × 16) ------------------------------------------------------
void Page(QPainter &p, const QColor &lines = col::Grey.Base, bool withLines = true);
void PageAt(QPainter &p, const QRectF &rect, const QColor &lines, bool withLines);
void EmptyPage(QPainter &p);
void RichTextPage(QPainter &p);
void PdfPage(QPainter &p);
void ExcelSheet(QPainter &p);
void TwoPages(QPainter &p);
void Drawing(QPainter &p);
void Sheet(QPainter &p);
void Picture(QPainter &p);
void Folder(QPainter &p, bool open, bool withPage = false);
void Book(QPainter &p, bool open, const Tone &cover);
void Catalogue(QPainter &p);
void Nut(QPainter &p, QPointF centre = { 8, 8 }, qreal radius = 7);
void Gear(QPainter &p, QPointF centre, qreal radius, const Tone &tone, int teeth = 8);
void Cube(QPainter &p, const Tone &tone);
void Carton(QPainter &p);
void Database(QPainter &p);
void Disk(QPainter &p);
void Printer(QPainter &p);
void Magnifier(QPainter &p, QChar sign = QChar());
void Envelope(QPainter &p);
void Cart(QPainter &p);
void Globe(QPainter &p);
void Eye(QPainter &p, bool crossed);
void Chain(QPainter &p, bool broken);
void Clipboard(QPainter &p);
void Scissors(QPainter &p);
void Funnel(QPainter &p, bool active);
void Sort(QPainter &p, bool ascending);
void SortBoth(QPainter &p);
void Pencil(QPainter &p);
void Note(QPainter &p);
void Paperclip(QPainter &p);
void Anchor(QPainter &p);
void Clock(QPainter &p);
void Swap(QPainter &p, const Tone &tone);
void Tree(QPainter &p);
void Rows(QPainter &p);
void Table(QPainter &p);
void Window(QPainter &p);
enum class Pane { None, Left, Right, Bottom, LeftTree, RightInfo, Detail };
void WindowWithPane(QPainter &p, Pane pane);
void TwoWindows(QPainter &p, bool undock);
void Sliders(QPainter &p);
void Cross(QPainter &p, const QColor &colour, qreal width = 2.5, qreal inset = 3.5);
void Check(QPainter &p, const QColor &colour, qreal width = 2.5);
void PlusSign(QPainter &p, const Tone &tone);
void MinusSign(QPainter &p, const Tone &tone);
void InfoCircle(QPainter &p, const Tone &tone);
void HelpCircle(QPainter &p);
void ErrorCircle(QPainter &p);
void Trash(QPainter &p);
void CircleArrows(QPainter &p, const Tone &tone);
void Loop(QPainter &p);
void Target(QPainter &p, const Tone &tone);
void Hotspots(QPainter &p);
void FourArrows(QPainter &p, bool outward, bool diagonal);
void MediaPlay(QPainter &p, bool backward);
void MediaStop(QPainter &p);
void MediaPause(QPainter &p);
void MediaSkip(QPainter &p, bool forward);
void CornerMarks(QPainter &p);
void SelectionFrame(QPainter &p, bool filled);
void Overlap(QPainter &p);
void MousePointer(QPainter &p);
void Tray(QPainter &p, bool outgoing);
void ElbowUp(QPainter &p);
void Overview(QPainter &p);
void Hourglass(QPainter &p);
void Lightning(QPainter &p, QPointF centre, qreal scale);
void Chip(QPainter &p);
void Tag(QPainter &p);
void Connection(QPainter &p);
void Schematic(QPainter &p);
void DriveBox(QPainter &p, bool network);
void Disc(QPainter &p);
void Lock(QPainter &p, bool open);
void Radio(QPainter &p, bool on);
void Align(QPainter &p, Qt::Alignment alignment);
void Letter(QPainter &p, const QString &text, bool italic, bool underline, bool serif);
void Script(QPainter &p, bool super);
void LineBreak(QPainter &p);
void Palette(QPainter &p);
void Bullets(QPainter &p);
void Indent(QPainter &p);
void FontColour(QPainter &p);
void Usage(QPainter &p, bool reverse);
void HotspotToMaterial(QPainter &p);
void ReplaceSquares(QPainter &p);
void Calendar(QPainter &p);
void Key(QPainter &p);

// --- badges (bottom-right quarter) ----------------------------------------
void BadgePlus(QPainter &p);
void BadgeMinus(QPainter &p);
void BadgeCheck(QPainter &p);
void BadgeCross(QPainter &p);
void BadgeStar(QPainter &p);
void BadgePencil(QPainter &p);
// angle as for Arrow (0 right, 90 down, 180 left, 270 up)
void BadgeArrow(QPainter &p, qreal angle, const Tone &tone);
void BadgeGlobe(QPainter &p);
void BadgeLock(QPainter &p);
void BadgeEye(QPainter &p, bool crossed);
void BadgeFilter(QPainter &p);
void BadgeSearch(QPainter &p);
void BadgeLightning(QPainter &p);
void BadgeLeaf(QPainter &p);
void BadgeRefresh(QPainter &p);
void BadgeClock(QPainter &p);
void BadgeTree(QPainter &p);
void BadgeGear(QPainter &p);
void BadgeNut(QPainter &p);
void BadgeInfo(QPainter &p);
void BadgeEqual(QPainter &p, const QColor &colour);
void BadgeChain(QPainter &p);
// Small marks in the top-right corner, beside a bottom-right badge.
void CornerPlus(QPainter &p);
void CornerEqual(QPainter &p);

} // namespace pics
