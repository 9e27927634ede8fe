#pragma once

// A reader of CGM drawings (ISO 8632) of our own: the binary encoding of
// versions 1 to 4 and the clear-text encoding, for what technical
// illustrations use (the WebCGM and ATA profiles). It reads the metafile and
// picture descriptors, the graphical primitives with their line, edge, fill
// and text attributes, cell arrays, the clip rectangle and the application
// structures (grobject, layer, para, subpara) with their attributes, into a
// list of shapes in VDC coordinates. Only the first picture's shapes are
// kept; the others are counted.
//
// Drawings come from catalogues and from outside: every length and count is
// checked against what is there, an element that cannot be read is skipped
// and counted, and a file that is no CGM at all fails with a reason.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// How line and edge widths are given.
enum class TCgmWidthMode { Abstract = 0, Scaled = 1, Fractional = 2, Millimetres = 3 };

struct TCgmShape {
    enum Kind { Path, Text, Cells };
    Kind Type = Path;
    QPainterPath Outline; // VDC; closed subpaths of filled shapes
    bool Filled = false;
    QColor FillColour;
    int Hatch = 0; // 0 solid; 1-6 the hatch styles
    bool Stroked = false;
    QColor LineColour;
    double LineWidth = 1;
    TCgmWidthMode WidthMode = TCgmWidthMode::Scaled;
    int LineType = 1; // 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot
    // text: the string from the reference point, its height and the
    // character up and base vectors (VDC), alignment and the restricted box
    QString String;
    QPointF At;
    double Height = 0;
    QPointF Up { 0, 1 };
    QPointF Base { 1, 0 };
    int HAlign = 0; // 0 normal, 1 left, 2 centre, 3 right
    int VAlign = 0; // 0 normal, 1 top, 2 cap, 3 half, 4 base, 5 bottom
    QString Font;
    double Expansion = 1;
    QSizeF Box; // restricted text: the box the string must fit; empty none
    // cell array: the cells, and the corners of the first cell (P), of the
    // last (Q) and of the last cell of the first row (R)
    QImage Image;
    QPointF P, Q, R;
    QRectF Clip; // VDC; null without clipping
    int Object = -1; // the innermost application structure, or -1
};

// One application structure (grobject, layer, para, subpara).
struct TCgmObject {
    QString Id;
    QString Type;
    QString Name;
    QString LinkUri;
    std::map<QString, QString> Attributes; // lower-case name: the values joined by "\n"
    int Parent = -1;
    QPainterPath Region; // VDC; empty without a region attribute
    QRectF Bounds; // VDC, of the elements inside (nested structures included)
    QRectF ViewContext; // VDC; null without one
};

struct TCgmPicture {
    QString Name;
    QPointF ExtentFirst { 0, 0 }; // VDC extent: lower left
    QPointF ExtentSecond { 32767, 32767 }; //  and upper right corner
    double MetricFactor = 0; // millimetres per VDC unit; 0 abstract
    QColor Background = Qt::white;
    std::vector<TCgmShape> Shapes;
    std::vector<TCgmObject> Objects;
};

struct TCgmMetafile {
    QString Description;
    int Version = 1;
    bool ClearText = false;
    QStringList Fonts;
    int Pictures = 0;
    TCgmPicture First;
    int Skipped = 0; // elements not read (unknown, or damaged)
    QString Error; // set when the data is no readable CGM
};

// True when the bytes begin like a CGM (BEGIN METAFILE, binary or clear text).
bool IsCgm(const QByteArray &bytes);

TCgmMetafile ReadCgm(const QByteArray &bytes);
