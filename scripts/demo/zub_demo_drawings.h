#pragma once

// The drawings and documents of the demo catalogue. A sheet is first laid
// out as a list of simple shapes and its hotspots (numbered balloons with
// leader lines around an outline of the assembly, and framed sub-assemblies
// that link to their own parts lists); the same layout is then written as
// SVG text or painted into a PNG or JPEG picture. Hotspots are in drawing
// pixels, the SVG's user units being pixels.

#include "zub_demo_content.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

struct TDemoHotspot {
    QRect Rect;
    QString Art; // "N" a position, "G" an assembly
    QString Text; // the position text, or "number||version" of the assembly
};

struct TDemoShape {
    enum Kind { Line, Rect, DashedRect, Circle, Text, TitleText };
    Kind Type = Line;
    QRect Box; // a line runs from the top left to the bottom right corner
    QString Label;
};

struct TDemoSheet {
    int Width = 1200;
    int Height = 850;
    std::vector<TDemoShape> Shapes;
    std::vector<TDemoHotspot> Hotspots;
};

// The layout of one sheet of an assembly's drawing; deterministic for the
// assembly and sheet.
TDemoSheet LayoutDemoSheet(const TDemoContent &content, const TDemoAssembly &assembly, int sheet);

// The sheet as SVG text (UTF-8).
QByteArray DemoSheetSvg(const TDemoSheet &sheet);
// The sheet painted into a picture file of the format ("PNG" or "JPG");
// raises QKException when the file cannot be written.
void WriteDemoSheetPicture(const TDemoSheet &sheet, const QString &fileName, const char *format);

// The lines of the sheet's hotspot file as the program writes them.
QStringList DemoSheetSenLines(const TDemoSheet &sheet);

// A small PDF document: a title page and one page per paragraph heading.
void WriteDemoPdf(const TDemoDocument &document, const QString &fileName);
// The document in the form its file name's extension names: a PDF file, an
// HTML page (with its picture beside it) or a PNG picture.
void WriteDemoDocument(const TDemoDocument &document, const QString &fileName);
// A copy of the file enciphered with the key, as protected catalogues keep
// their documents.
void WriteEncipheredCopy(const QString &source, const QString &target, const QString &key);
