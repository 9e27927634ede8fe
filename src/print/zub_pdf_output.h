#pragma once

// PDF output of the page engine. The pages are not rendered as pictures:
// every page object goes to a PDF writer as a drawing command (text runs
// with font, position and clipping, pictures as files, lines, boxes), and the
// bookmark tree becomes the file's outline.

#include "print/zub_output_device.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TQKVPBookMark;
class TQKVPEngine;
class TVPEPage;

// The commands a PDF writer takes. Lengths are tenth-millimetres from the
// page's top-left corner, colours 0xRRGGBB, line and frame widths the page
// objects' pen widths (device pixels of a 300 dpi printer). A clip of four
// zeros means no clipping. A picture (a raster file or an SVG drawing) is
// turned by turn degrees clockwise into its rectangle.
class TPdfSink
{
public:
    virtual ~TPdfSink() = default;
    virtual void NewPage(int width, int height) = 0;
    virtual void PrintPicture(const QString &fileName, float left, float top, float right,
        float bottom, float clipLeft, float clipTop, float clipRight, float clipBottom, int turn)
        = 0;
    virtual void PrintBox(bool filled, int fillColor, int frameColor, int frameWidth, int left,
        int top, int right, int bottom) = 0;
    // The run's top-left point; font names: the face first, then its
    // fallbacks; font height < 0 is the character height; escapement in
    // degrees, counter-clockwise.
    virtual void PrintText(float x, float y, float clipLeft, float clipTop, float clipRight,
        float clipBottom, const QStringList &fontNames, float fontHeight, float escapement,
        bool bold, bool italic, bool underline, bool strikeOut, int color, const QString &text)
        = 0;
    virtual void PrintLine(int color, int width, int x1, int y1, int x2, int y2) = 0;
    virtual void AddBookMark(
        const QString &parentKey, const QString &key, const QString &title, int pageIndex)
        = 0;
    // Finishes the file; it is complete afterwards.
    virtual void CloseFile() = 0;
};

// The sink that writes the file (zub_qt_pdf_sink.h); tests record the
// commands instead.
using TPdfSinkFactory = std::function<std::unique_ptr<TPdfSink>(const QString &fileName)>;

// The face and the fonts that stand in for characters it lacks: the
// font-link entries kept for the face (else those of "Microsoft Sans Serif")
// in the registry, each the part after its first comma.
QStringList GetFontLinkList(const QString &faceName);

// Whether a text run hanging from top (font height and escapement as the
// sink takes them) lies wholly above or below its clip, so that nothing of
// it would show; such runs are not written. A cell's long text (a keyword
// index's list of thousands of pages) is laid out in full and clipped to
// the cell: its hidden lines would make the page's drawing megabytes.
// Glyphs and their lines stay within an em above the run's top and three
// ems below it; turned runs and runs without a clip of some height count
// as showing.
bool TextRunIsClippedAway(
    float top, float clipTop, float clipBottom, float fontHeight, float escapement);

// The PDF output device (300 dots per inch).
class TQKPrinterPDF : public TQKPrinterBasic
{
public:
    int ResolutionXValue = 300;
    int ResolutionYValue = 300;
    int ResolutionX() const override { return ResolutionXValue; }
    int ResolutionY() const override { return ResolutionYValue; }

    // Writes the pages the device's owner gives and the bookmarks into the
    // sink; CloseFile in every case. False when the user cancelled (the file
    // then holds the pages written so far, without bookmarks).
    bool WritePdf(TPdfSink &sink, const QString &progressTitle, const TQKVPBookMark &bookMarks,
        const TQKVPEngine &engine);
};

// Writes the engine's document as a PDF file; false when cancelled. Raises
// "Datei kann nicht erstellt werden: <file>" when the file cannot be
// written, and the writer's errors.
bool SaveAsPdf(const TQKVPEngine &engine, const QString &fileName, const QString &progressTitle,
    const TPdfSinkFactory &sinkFactory = {});
