#pragma once

// Text in which a picture can stand in place of a character. In the source
// text a name between two "#" stands for a picture and "##" for one "#". The
// print engine lays such text out with these routines (measure, wrap, turn,
// place in a rectangle); the flyer wraps its values with WrapTextToWidth.
//
// All lengths are device pixels of the painter's device; the painter's
// current font is the font of the text.

#include <QChar>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QPainter;

// One element of a line: a character or a picture.
class TMixedStringGraphicElement
{
public:
    TMixedStringGraphicElement() = default;
    explicit TMixedStringGraphicElement(QChar c)
        : m_char(c)
    {
    }

    void SetChar(QChar c);
    // Keeps a copy of the bitmap and its drawing size.
    void SetPicture(const QImage &bitmap, int width, int height);

    bool IsPicture() const { return m_isPicture; }
    // A character element holding a blank.
    bool IsBlank() const { return !m_isPicture && m_char == u' '; }
    QChar Char() const { return m_char; }
    const QImage &Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    QChar m_char;
    QImage m_bitmap;
    bool m_isPicture = false;
    int m_width = 0;
    int m_height = 0;
};

// One line: a list of elements (copies are deep).
class TMixedStringGraphic
{
public:
    void AddChar(QChar c);
    void AddPicture(const QImage &bitmap, int width, int height);
    void Add(const TMixedStringGraphicElement &element) { m_elements.push_back(element); }
    // Deletes up to count elements from index on.
    void Delete(int index, int count);
    void Clear() { m_elements.clear(); }

    int Count() const { return static_cast<int>(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    const TMixedStringGraphicElement &Item(int index) const { return m_elements.at(index); }
    // The characters of the line, pictures left out.
    QString Text() const;
    // Only blanks or nothing; a picture is never blank.
    bool IsBlank() const;

private:
    std::vector<TMixedStringGraphicElement> m_elements;
};

// A block of lines.
class TMixedStringGraphicList
{
public:
    void Add(const TMixedStringGraphic &line) { m_lines.push_back(line); }
    // A copy of count elements (-1: to the end) of the line from index on, as
    // a new line; indices outside the line are skipped.
    void AddRange(const TMixedStringGraphic &line, int index, int count);
    void Append(const TMixedStringGraphicList &other);
    void Assign(const TMixedStringGraphicList &other) { m_lines = other.m_lines; }
    void Clear() { m_lines.clear(); }

    int Count() const { return static_cast<int>(m_lines.size()); }
    const TMixedStringGraphic &Item(int index) const { return m_lines.at(index); }
    // The lines' texts with CR LF between them.
    QString Text() const;

private:
    std::vector<TMixedStringGraphic> m_lines;
};

// The four corners of a laid-out block: top-left, top-right, bottom-right,
// bottom-left of the unturned block.
using TMixedBlockCorners = std::array<QPointF, 4>;

// Fills the bitmap and its size (in the picture's own units) for a picture
// name.
using TMixedPictureLoader
    = std::function<void(const QString &name, QImage &bitmap, int &width, int &height)>;

// Parses the text into lines (at CR LF). A reference "#name#" becomes a
// picture of the loader's size times |scale| / 10, or nothing without a
// loader; "##" gives "#"; a reference left open drops the rest of its line.
void ParseMixedText(TMixedStringGraphicList &block, const QString &text, qreal scale,
    const TMixedPictureLoader &loader = {});
// The text without its picture references, "##" turned into "#".
QString StripPictureReferences(const QString &text);
// The non-empty names referenced in the text, in order.
void ListPictureReferences(const QString &text, QStringList &list);
// Every "#" doubled, so that the text parses back to itself.
QString DoubleHashSigns(const QString &text);

// The width of the first count elements (-1: all): the characters measured
// in the painter's font, or fixed width x their number when fixed width is not
// 0, plus the widths of the pictures.
qreal MixedLineWidth(
    const QPainter &painter, const TMixedStringGraphic &line, int count, qreal fixedCharWidth);
// The height of a blank, raised to the tallest of the first count pictures.
qreal MixedLineHeight(const QPainter &painter, const TMixedStringGraphic &line, int count);

// Breaks the line into lines narrower than maxWidth, after a blank (which is
// dropped), a comma, a colon or a semicolon. False when a word had to be cut
// because no break position fitted.
bool WrapMixedLine(const QPainter &painter, const TMixedStringGraphic &line,
    TMixedStringGraphicList &output, qreal fixedCharWidth, qreal maxWidth);
// Wraps every line of the block; an empty line stays an empty line, the blank
// lines a wrap produces are dropped but the last. True when the input had a
// non-empty line and no line reported false.
bool WrapMixedLines(const QPainter &painter, const TMixedStringGraphicList &input,
    TMixedStringGraphicList &output, qreal fixedCharWidth, qreal maxWidth);

// The corners of the block's rectangle at (0, 0): the widest line, and the
// lines' heights with the extra gap of the line spacing factor between them.
void MixedBlockBounds(const QPainter &painter, TMixedBlockCorners &corners,
    const TMixedStringGraphicList &block, qreal lineSpacing, qreal fixedCharWidth);

// Turns the point clockwise on the page by angle / 10 degrees about (0, 0).
QPointF RotateMixedPoint(const QPointF &point, int angle);
// Turns the corners clockwise on the page by angle / 10 degrees about (0, 0).
void RotateCorners(TMixedBlockCorners &corners, int angle);
// Shifts the corners so that their bounding box sits in the rectangle:
// horizontally 0 left, 1 right, 2 centred; vertically 0 top, 1 bottom, 2 centred.
void AlignCorners(TMixedBlockCorners &corners, const QRectF &rect, int hAlign, int vAlign);
// The sum over the corners of the square of how far each lies outside.
qreal CornersOverflow(const TMixedBlockCorners &corners, const QRectF &rect);

// The font of a layout: height < 0 is the character height, > 0 the cell
// height (rounded half away from zero), as device pixels of the painter.
// Hinting is off, so that a block measured at one resolution and drawn at
// another keeps its proportions.
QFont MakeMixedTextFont(const QPainter &painter, const QString &faceName, qreal height, bool bold,
    bool italic, bool strikeOut, bool underline);

// Lays the block out in the rectangle: measures it, wraps it when asked (for
// angles other than 0, 90, 180 and 270 degrees, at the width that overflows the
// rectangle least), turns it by the angle (tenths of a degree, clockwise) and
// places it by the alignments. The corners are returned; the wrapped lines
// replace the block. The painter's font is restored at the end.
void LayoutMixedText(TMixedStringGraphicList &block, TMixedBlockCorners &corners, QPainter &painter,
    const QRectF &rect, const QString &faceName, qreal fontHeight, bool bold, bool italic,
    bool strikeOut, bool underline, int angle, qreal fixedCharWidth, bool wrap, qreal lineSpacing,
    int hAlign, int vAlign);

// ---------------------------------------------------------------------------
// Drawing and measuring text blocks

class TQKDrawSimpleOutput;

// How a text block is set: font (height < 0 is the character height, as for
// MakeMixedTextFont), colour, alignment of each line (0 left, 1 right, 2
// centred) and of the block in its rectangle (HAlign 0 left, 1 right, 2
// centred; VAlign 0 top, 1 bottom, 2 centred), angle in tenths of a degree
// clockwise, fixed advance per character (0: proportional), wrapping and the
// line pitch as a multiple of the line height.
struct TMixedTextFormat {
    QString FontName;
    qreal FontHeight = 0;
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;
    QColor Color = Qt::black;
    int LineAlignment = 0;
    int HAlign = 0;
    int VAlign = 0;
    int Angle = 0;
    qreal Pitch = 0;
    bool WordWrap = false;
    qreal LineSpacing = 1.0;
};

// The family and styles of the font with the height (device pixels, < 0 the
// character height).
TMixedTextFormat MixedTextFormatOfFont(const QFont &font, qreal fontHeight);

// Draws the text block laid out in the rectangle (right and bottom are the
// second corner). Pictures named between "#" come from the picture source
// (none: they are dropped). With a clip rectangle the drawing is cut to it
// (intersected with the painter's clipping). With an output list nothing is
// drawn: every text run and picture is recorded there with its position,
// together with the font, colour and clip rectangle.
void DrawMixedText(QPainter &painter, const QRectF &rect, const QString &text,
    const TMixedTextFormat &format, const QRectF *clipRect = nullptr,
    const TMixedPictureLoader &pictureSource = {}, TQKDrawSimpleOutput *output = nullptr);
// The text shown literally (every "#" doubled), without pictures.
void DrawPlainText(QPainter &painter, const QRectF &rect, const QString &text,
    const TMixedTextFormat &format, const QRectF *clipRect = nullptr);
// The text shown literally in the font and colour, from the top of the
// rectangle, unturned, unwrapped, single spaced.
void DrawTextInRect(QPainter &painter, const QString &text, const QRectF &rect, const QFont &font,
    const QColor &color, int lineAlignment, int hAlign);
// The smallest axis-parallel rectangle around the laid-out (and turned)
// block, each side rounded half away from zero; left() and top() are the
// first corner, left() + width() and top() + height() the second. Nothing
// is drawn; colour and line alignment do not change it.
QRect MeasureMixedTextBounds(QPainter &painter, const QRectF &rect, const QString &text,
    const TMixedTextFormat &format, const TMixedPictureLoader &pictureSource = {});
// The same for the text shown literally in the font, at (0, 0), unturned.
QRect MeasureTextBounds(QPainter &painter, const QString &text, const QFont &font);

// The text wrapped to the width in the font, lines joined with CR LF; every
// "#" stays a character.
QString WrapTextToWidth(const QString &text, const QFont &font, qreal width);
