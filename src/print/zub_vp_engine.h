#pragma once

// The page engine: a document of pages held in memory. A print client
// begins a document, sets the drawing state (font, colours, pen, angle,
// alignment) in the public fields, writes text, picture, line and box
// objects page by page in tenth-millimetres, and hands the finished document
// to an output: a printer, the preview or a PDF file. The document is not
// consumed by an output; pages can be reordered, deleted and drawn again.

#include "print/zub_vpe_objects.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class TQKPrinterBasic;

// A printer that pages can be sent to, with its setup file.
class TQKPagePrinter
{
public:
    QString Name;
    QString SetupFile;
};

// A picture cached under a name for inline pictures in texts.
class TNamedGraphicObject
{
public:
    QString Name;
    // The stored PNG; empty: no picture.
    QByteArray Stream;
    // Height and width in tenths of the character height.
    int SizeA = 0;
    int SizeB = 0;
    bool IsPng = false;

    // Name stored, sizes 0; a non-null picture is stored as PNG with the
    // sizes.
    void Assign(const QString &name, const QImage &png, int sizeA, int sizeB);
    // The picture (with its transparency) and the sizes; nothing (sizes 0)
    // without a stored picture. A stored picture that cannot be read is left
    // in the temporary folder as "<digits>.error.png" and gives an empty
    // picture with its sizes.
    void GetAsPng(QImage &png, int &sizeA, int &sizeB) const;
};

class TQKVPEngine
{
public:
    TQKVPEngine();
    ~TQKVPEngine();
    TQKVPEngine(const TQKVPEngine &) = delete;
    TQKVPEngine &operator=(const TQKVPEngine &) = delete;

    // --- drawing state (copied into each object written) -------------------
    int PaperKind = -1;
    int CharPitch = 0;
    int TextAngle = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikeOut = false;
    bool FontUnderline = false;
    int PenWidth = 0; // device pixels
    int CurrentPage = 0;
    QColor BrushColor = Qt::white;
    int PageHeight = 2970;
    int PageWidth = 2100;
    int Orientation = 1;
    QString PrinterName;
    int BoxTransparent = 1;
    QColor PenColor = Qt::black;
    QString FontName;
    int FontSize = 10;
    int LineAlignment = 0;
    QColor FontColor = Qt::black;
    std::vector<TQKPagePrinter> PagePrinters;
    QString PrinterSetupFile;
    int Copies = 1;
    bool UseOutputFile = false;
    bool Collate = false;
    QString OutputFileName;
    QString Title;
    int CurrentPagePrinter = -1;
    // The preview's ruler unit: -1 the locale's, 0 centimetres, 1 inches.
    int PreviewRulerInches = -1;
    void SetPreviewRulerInches(bool value) { PreviewRulerInches = value ? 1 : 0; }

    // --- page printers -------------------------------------------------------
    // Kept unless a printer of that name is defined (exact comparison).
    void AddPagePrinter(const QString &name, const QString &setupFile);
    bool HasPagePrinter(const QString &name) const;
    bool HasPagePrinters() const { return !PagePrinters.empty(); }
    // The current page and every page appended later go to the last printer
    // of that name; an empty or unknown name to the normal printer.
    void SetPagePrinter(const QString &name);
    // Page numbers from 1; empty for a page without page printer.
    void GetPagePrinter(int pageNo, QString &name, QString &setupFile) const;

    TQKVPBookMark &BookMarks() { return m_bookMarks; }
    const TQKVPBookMark &BookMarks() const { return m_bookMarks; }
    TVPEPages &Pages() { return m_pages; }
    const TVPEPages &Pages() const { return m_pages; }

    // --- document ----------------------------------------------------------
    // Empties the picture cache, pages and page printers; no page is added.
    bool Clear();
    // Empties pages and page printers, resets the state and adds page 1;
    // cached pictures and bookmarks stay.
    void BeginDocument();
    void ResetDefaults();
    void ResetFont();
    void SetTitle(const QString &title);
    // The caption of the document's preview.
    QString PreviewCaption() const;
    bool HasPages() const { return m_pages.Count() > 0; }
    int PageCount() const { return m_pages.Count(); }

    // --- page format (the current page and the following ones) -------------
    void SetPaper(int kind);
    void SetOrientation(int value);
    void SetPageWidth(int value);
    void SetPageHeight(int value);
    void NewPage();
    void AppendPage();
    // Page numbers from 1; false for a page that does not exist.
    bool GetPageFormat(int pageNo, int &paper, int &orientation, int &width, int &height) const;
    void SetPageFormat(int pageNo, int paper, int orientation, int width, int height);

    // --- writing (onto CurrentPage; raises without a current page) ---------
    // A -1 edge lies 10 mm beyond the paper's edge.
    int WriteTextWithPictures(int left, int top, int right, int bottom, const QString &text,
        int hAlign, int vAlign, bool wordWrap, double lineSpacing);
    // The text shown literally (every "#" doubled).
    int WriteText(int left, int top, int right, int bottom, const QString &text, int hAlign,
        int vAlign, bool wordWrap, double lineSpacing);
    void WriteBox(int left, int top, int right, int bottom);
    void WriteLine(int x1, int y1, int x2, int y2);
    // Flags (1040 for 1-bit pictures, 16 for others) are not stored; the
    // picture is drawn turned by turn degrees clockwise (the rectangle is the
    // turned picture's).
    void WritePicture(int left, int top, int right, int bottom, const QString &fileName, int flags,
        int turn = 0);

    // --- named pictures ------------------------------------------------------
    // Inline, the picture is sizeB wide and sizeA high in tenths of the
    // character height; an entry of the same name is replaced.
    void AddNamedGraphic(const QString &name, const QImage &png, int sizeA, int sizeB);
    bool HasNamedGraphic(const QString &name) const;
    void ClearNamedGraphics() { m_namedGraphics.clear(); }
    // Both sizes 0 and the bitmap untouched for an unknown name.
    void GetNamedGraphic(const QString &name, QImage &bitmap, int &sizeA, int &sizeB) const;
    // The named pictures as the mixed-text drawing asks for its inline ones.
    TMixedPictureLoader NamedGraphics() const;

    // --- measuring ---------------------------------------------------------
    // The laid-out block as (0, 0, width, height) in tenth-millimetres.
    QRect MeasureTextWithPictures(const QString &text, const QFont &font, double lineSpacing,
        int maxWidth, bool wordWrap, int hAlign, int vAlign, double pitch, int angle) const;
    QRect MeasureText(const QString &text, const QFont &font, double lineSpacing, int maxWidth,
        bool wordWrap, int hAlign, int vAlign, double pitch, int angle) const;

    // --- pages ---------------------------------------------------------------
    // Numbers from 1.
    void ExchangePages(int a, int b);
    // Indexes from 0: the existing pages last down to first.
    void DeletePages(int first, int last);
    void MovePage(int from, int to);
    // Page numbers from 1.
    void OffsetPage(int pageNo, int dx, int dy);
    TVPEPageAttachment *GetPageAtEndObject(int pageNo) const;
    void SetPageAtEndObject(int pageNo, std::unique_ptr<TVPEPageAttachment> object);

    // --- output ------------------------------------------------------------
    // Renders page index (from 0) onto the painter in the device's units;
    // out-of-range indexes draw nothing.
    void DrawPage(const TQKPrinterBasic &device, int index, QPainter &painter) const;
    // Connects the device's callbacks to this document.
    void ConnectDevice(TQKPrinterBasic &device) const;

private:
    TVPEPage &Current();
    TVPEPage *PageByNumber(int pageNo) const;
    void ApplyPageFormat();

    std::vector<std::unique_ptr<TNamedGraphicObject>> m_namedGraphics;
    TQKVPBookMark m_bookMarks;
    TVPEPages m_pages;
};

// Writes the picture file centred in the rectangle with its aspect ratio
// kept; nothing for a file that cannot be read.
void WritePictureFitted(
    TQKVPEngine &engine, int left, int top, int right, int bottom, const QString &fileName);
