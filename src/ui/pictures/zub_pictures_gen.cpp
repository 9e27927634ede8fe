// Build tool: draws the program's picture set and writes it as PNG files with
// a Qt resource collection file that lists them.
//
//   zub_pictures_gen --output <folder>
//
// writes <folder>/pictures/<name>.png (the named pictures, resource prefix
// /zub/pictures), <folder>/logos/<name>.png (the logo pictures, prefix
// /zub/logos) and <folder>/zub_pictures.qrc.
//
// Every named picture is listed once below with its size and its drawing.
// Most are glyphs of the 16 × 16 box of zub_pictures_glyphs.h, scaled to the
// picture's size; the larger pictures draw in their own pixels.

#include "zub_pictures_glyphs.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace pics;

namespace
{

using Draw = std::function<void(QPainter &)>;

// One picture of a set. Icon and Sized fill it by position, so a change in the order of the fields
// must be made there too. The name is a borrowed pointer, here to string literals that live as
// long as the program; it becomes both the file name and the resource alias.
struct Entry {
    const char *name;
    int width;
    int height;
    // Must not be empty: Render calls it without a check, and an empty std::function throws.
    Draw draw;
    // false: draw() paints the 16 × 16 box scaled to the picture;
    // true: draw() paints the picture's own pixels.
    bool native = false;
};

// A square picture of a 16-box glyph. Render derives the factor from the size: 32 gives 2, 12
// gives 0.75.
Entry Icon(const char *name, int size, Draw draw)
{
    return { name, size, size, std::move(draw), false };
}

// Takes the native flag before the drawing, while the struct holds it last. Width and height may
// differ even when the drawing is not native: the glyph then keeps its proportions and is centred
// in the longer direction.
Entry Sized(const char *name, int width, int height, bool native, Draw draw)
{
    return { name, width, height, std::move(draw), native };
}

// A 16-box glyph drawn at a place and scale inside a native picture.
void At(QPainter &p, qreal x, qreal y, qreal scale, const Draw &glyph)
{
    // Save and restore keep a glyph's own changes to the painter from reaching the next drawing;
    // the check box frame of TableFieldStrip, for one, moves the origin and never moves it back.
    p.save();
    // The move comes before the scaling, so x and y count in the caller's pixels and not in scaled
    // units. The glyph then covers 16 × scale pixels from there.
    p.translate(x, y);
    p.scale(scale, scale);
    glyph(p);
    p.restore();
}

// --- larger pictures ------------------------------------------------------

// Import wizard pictures: the source, an arrow, the catalogue database.
void ImportPicture(QPainter &p, const Draw &source)
{
    // The layout fills the 81 × 43 picture: the source takes x 2 to 34, the arrow 35 to 47 and the
    // database 48 to 80. All three are centred on y = 21.5, half the height.
    At(p, 2, 5.5, 2, source);
    Arrow(p, QRectF(35, 14.5, 12, 14), 0, col::Green);
    At(p, 48, 5.5, 2, [](QPainter &q) { Database(q); });
}

// Page layouts: a landscape sheet cut into columns × rows panes.
void ArrangePicture(QPainter &p, int columns, int rows)
{
    // The shadow is the sheet's shape moved 2 pixels right and down in faint black. It has to be
    // painted before the sheet, which covers all of it but the right and lower edges.
    Fill(p, Box(4.5, 4.5, 91.5, 59.5, 2), QColor(0, 0, 0, 40), QColor(0, 0, 0, 0), 0);
    Fill(p, Box(2.5, 2.5, 89.5, 57.5, 2), col::Paper, col::Grey.Dark);
    const qreal gap = 4;
    // The panes share 83 × 51 pixels inside the sheet, less the gaps between them. Two columns are
    // (83 - 4) / 2 = 39.5 wide and start at x = 5.5 and 49, so the last one ends at 88.5, just
    // inside the sheet's edge at 89.5. Both counts must be at least 1, since they are divisors.
    const qreal width = (83 - gap * (columns - 1)) / columns;
    const qreal height = (51 - gap * (rows - 1)) / rows;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const qreal x = 5.5 + c * (width + gap);
            const qreal y = 5.5 + r * (height + gap);
            Fill(p, Box(x, y, x + width, y + height, 1.5), col::Blue.Light, col::Blue.Dark);
            // The mark follows the shorter side, so it fits panes of any shape. The line reaches
            // 1.6 × 0.3 = 0.48 of that side to the left and right of the centre and so stays just
            // within the pane. A 39.5 × 23.5 pane gets a radius of 7.05 and a half line of 11.28.
            const qreal s = qMin(width, height) * 0.3;
            Stroke(p, Circle({ x + width / 2, y + height / 2 }, s), col::Blue.Base, 1.5);
            Line(p, { x + width / 2 - s * 1.6, y + height / 2 },
                { x + width / 2 + s * 1.6, y + height / 2 }, col::Blue.Base, 1);
        }
    }
}

// Draws for a picture of 144 × 96 pixels; page, shadow, fold and title block all derive from the
// page rectangle, so only that differs between the two cases.
void OrientationPicture(QPainter &p, bool landscape)
{
    // Built from two corner points, not from a corner and a size: the landscape page is 113 × 71
    // and the portrait page 55 × 87. Both have their centre at y = 48, the middle of the picture.
    const QRectF page = landscape ? QRectF(QPointF(14.5, 12.5), QPointF(127.5, 83.5))
                                  : QRectF(QPointF(44.5, 4.5), QPointF(99.5, 91.5));
    Fill(p, Box(page.left() + 3, page.top() + 3, page.right() + 3, page.bottom() + 3, 1),
        QColor(0, 0, 0, 40), QColor(0, 0, 0, 0), 0);
    // Length of the folded corner along both page edges. The page outline below leaves this corner
    // out, and the triangle after it fills the inner half, sharing the slanted edge.
    const qreal fold = 14;
    Fill(p,
        Poly({ page.topLeft(), { page.right() - fold, page.top() },
            { page.right(), page.top() + fold }, page.bottomRight(), page.bottomLeft() }),
        col::Paper, col::Grey.Dark, 1);
    Fill(p,
        Poly({ { page.right() - fold, page.top() }, { page.right() - fold, page.top() + fold },
            { page.right(), page.top() + fold } }),
        col::Grey.Light, col::Grey.Dark, 1);
    const QPointF centre = page.center();
    // Taken from the shorter side, so the portrait page gets the smaller circle: 55 × 0.22 = 12.1
    // against 71 × 0.22 = 15.62. The cross lines run to 1.5 times the radius from the centre.
    const qreal r = qMin(page.width(), page.height()) * 0.22;
    Stroke(p, Circle(centre, r), col::Blue.Base, 2);
    Line(p, centre - QPointF(r * 1.5, 0), centre + QPointF(r * 1.5, 0), col::Blue.Light, 1.5);
    Line(p, centre - QPointF(0, r * 1.5), centre + QPointF(0, r * 1.5), col::Blue.Light, 1.5);
    // The title block keeps 4 pixels from the right and lower page edges: 30 - 26 and 14 - 10. On
    // the landscape page it starts at x = 97.5, while the cross ends at 71 + 23.43 = 94.43, so the
    // two do not touch.
    const QRectF title(page.right() - 30, page.bottom() - 14, 26, 10);
    Fill(p, Box(title.left(), title.top(), title.right(), title.bottom()), col::Grey.Light,
        col::Grey.Dark, 1);
}

// The face of imgButton, drawn for exactly 161 × 21 pixels.
void ButtonFace(QPainter &p)
{
    // The half-pixel coordinates put the 1 pixel wide outline on pixel centres. With antialiasing,
    // whole coordinates would spread it over two rows or columns in a paler colour.
    const QPainterPath face = Box(0.5, 0.5, 160.5, 20.5, 3);
    // Both ends have the same x, so the colour changes only from top to bottom.
    QLinearGradient gradient(0, 0, 0, 21);
    gradient.setColorAt(0, QColor(0xFD, 0xFE, 0xFF));
    gradient.setColorAt(0.5, QColor(0xEE, 0xF3, 0xF8));
    gradient.setColorAt(1, QColor(0xD6, 0xE1, 0xEC));
    p.setPen(QPen(QColor(0x8D, 0xA2, 0xB5), 1));
    p.setBrush(gradient);
    p.drawPath(face);
    // A light line on pixel row 1, directly inside the border. It comes after the face, which
    // would otherwise cover it, and stops short of both ends because of the rounded corners.
    Line(p, { 3, 1.5 }, { 158, 1.5 }, col::Paper, 1);
}

// Width and height must repeat the size given in the picture's entry, as the painter is not asked
// for it; a smaller value would leave a transparent rest.
void VerticalGradient(QPainter &p, int width, int height, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, width, height), gradient);
}

// The previous and next buttons, drawn for 33 × 45 pixels.
void ImageStep(QPainter &p, bool next)
{
    // The fourth value of each colour is its opacity, 0x70 being about 44 percent, so whatever
    // lies behind the button shows through.
    Fill(p, Box(0.5, 0.5, 32.5, 44.5, 6), QColor(0x20, 0x2A, 0x33, 0x70), QColor(255, 255, 255, 90),
        1);
    // The two chevrons mirror each other about the middle at x = 16.5: each pair of x values adds
    // up to 33, as 12 and 21 or 22 and 11 do. The tip is at half the height, 22.5. A changed point
    // needs its counterpart changed too.
    QPainterPath chevron;
    if (next) {
        chevron.moveTo(12, 11);
        chevron.lineTo(22, 22.5);
        chevron.lineTo(12, 34);
    } else {
        chevron.moveTo(21, 11);
        chevron.lineTo(11, 22.5);
        chevron.lineTo(21, 34);
    }
    Stroke(p, chevron, col::Paper, 4, Qt::RoundCap);
}

// A map pin in a picture of 10 × 12 pixels, its tip at the lower centre.
void Marker(QPainter &p, const Tone &tone)
{
    // The outline starts at the tip, climbs the left side, goes over the head and comes down the
    // right side to the tip again.
    QPainterPath pin;
    pin.moveTo(5, 11.8);
    pin.cubicTo(3.5, 9, 0.6, 7.5, 0.6, 4.6);
    // The head is a half circle of radius 4.4 around (5, 4.6). It begins at 180 degrees, which is
    // (0.6, 4.6), the end of the curve before it, and the negative sweep leads clockwise over the
    // top to (9.4, 4.6). If the points did not agree, arcTo would join them with a straight line.
    pin.arcTo(QRectF(0.6, 0.2, 8.8, 8.8), 180, -180);
    pin.cubicTo(9.4, 7.5, 6.5, 9, 5, 11.8);
    Shade(p, pin, tone, 0.9);
    // The dot shares the centre of the head's arc; move both together.
    Fill(p, Circle({ 5, 4.6 }, 1.6), col::Paper, col::Paper, 0);
}

// Drawn for 15 × 15 pixels, with the box centred on 7.5. TableFieldStrip uses it as well, moved by
// half a pixel to centre it in a frame of 16.
void CheckBox(QPainter &p, bool checked)
{
    Shade(p, Box(1.5, 1.5, 13.5, 13.5, 1.5), { col::Paper, col::Grey.Light, col::Grey.Dark });
    if (checked) {
        QPainterPath check;
        check.moveTo(4, 7.5);
        check.lineTo(6.5, 10.2);
        check.lineTo(11, 4.5);
        Stroke(p, check, col::Green.Base, 2, Qt::RoundCap);
    }
}

// The field-type icons of table browsers, seven frames of 16 pixels.
void TableFieldStrip(QPainter &p)
{
    // The position in this array is the position in the strip: frame i covers x from 16 × i to 16
    // × i + 16. Reordering the array moves the frames for whoever cuts them out by index.
    const Draw frames[7] = {
        [](QPainter &q) { Text(q, QRectF(0, 0, 16, 16), u"Ab"_s, col::Ink, 9.5); },
        [](QPainter &q) { Text(q, QRectF(0, 0, 16, 16), u"12"_s, col::Blue.Dark, 9.5); },
        [](QPainter &q) { Calendar(q); },
        [](QPainter &q) {
            // Needs no counterpart, as At restores the painter after each frame.
            q.translate(0.5, 0.5);
            CheckBox(q, true);
        },
        [](QPainter &q) { Page(q, col::Blue.Base, true); },
        [](QPainter &q) { Picture(q); },
        [](QPainter &q) { Key(q); },
    };
    // Seven frames make 112 pixels, the width imgTableFieldIcon is listed with. Another frame
    // needs the count here, the array size and that width changed together, or it is cut off.
    for (int i = 0; i < 7; ++i)
        At(p, 16 * i, 0, 1, frames[i]);
}

// Arrow frames of 16 × 17 pixels.
void ArrowStrip(QPainter &p)
{
    // Angles run clockwise from an arrow to the right, as in imgButtonDown with 90 and imgButtonUp
    // with 270. The frames are therefore right, left, up, down, then up-right, down-right,
    // down-left and up-left.
    const qreal angles[8] = { 0, 180, 270, 90, 315, 45, 135, 225 };
    for (int i = 0; i < 8; ++i) {
        // The four straight arrows are larger than the four diagonal ones, and also differ in
        // colour. The rectangle below stays centred on (8, 8) for either size: 14 gives 14 × 9.8
        // from (1, 3.1), 12 gives 12 × 8.4 from (2, 3.8).
        const qreal size = (i < 4) ? 14 : 12;
        // The half pixel centres a frame of 16 in the strip's height of 17. The lambda may refer
        // to the loop's variables because At calls it before returning.
        At(p, 16 * i, 0.5, 1, [&](QPainter &q) {
            Arrow(q, QRectF(8 - size / 2, 8 - size * 0.35, size, size * 0.7), angles[i],
                i < 4 ? col::Blue : col::Green);
        });
    }
    // Frames 8 and 9 are double arrows whose rectangles overlap by 2 pixels, from 7 to 9. The
    // leading arrow is drawn last in both, so it lies on top; that is why the order of the x
    // values is swapped in frame 9.
    At(p, 16 * 8, 0.5, 1, [](QPainter &q) {
        Arrow(q, QRectF(1, 3, 8, 10), 0, col::Blue);
        Arrow(q, QRectF(7, 3, 8, 10), 0, col::Blue);
    });
    At(p, 16 * 9, 0.5, 1, [](QPainter &q) {
        Arrow(q, QRectF(7, 3, 8, 10), 180, col::Blue);
        Arrow(q, QRectF(1, 3, 8, 10), 180, col::Blue);
    });
    // The eleventh and last frame ends at x = 176, within the 178 pixels listed for imgPfeile.
    At(p, 16 * 10, 0.5, 1, [](QPainter &q) { Swap(q, col::Blue); });
}

// --- logos ----------------------------------------------------------------

void Emblem(QPainter &p, const QRectF &rect)
{
    // Maps the 16 × 16 box onto the rectangle, as At does, but with a factor for each direction. A
    // rectangle that is not square would distort the gear; the callers pass sides of 110, 64 and
    // 36.
    p.save();
    p.translate(rect.topLeft());
    p.scale(rect.width() / 16, rect.height() / 16);
    Shade(p, Box(0.5, 0.5, 15.5, 15.5, 3),
        { QColor(0x5A, 0x9B, 0xF0), col::Blue.Dark, col::Blue.Dark.darker(120) }, 0.2);
    Gear(p, { 8, 8 }, 6, { col::Paper, QColor(0xDD, 0xE8, 0xF6), QColor(0xDD, 0xE8, 0xF6) }, 9);
    Nut(p, { 8, 8 }, 2.6);
    p.restore();
}

// Three bars, each 22 percent of the full length shorter than the one above.
void LogoBars(QPainter &p, qreal left, qreal top, qreal height, qreal length)
{
    const QColor colours[3] = { col::Blue.Base, col::Amber.Base, col::Steel.Base };
    // Three bars and the two gaps between them are five equal parts. For the start logo, 66 / 5 =
    // 13.2: the bars start at 72, 98.4 and 124.8, the last ends at 138, and their lengths are 220,
    // 171.6 and 123.2.
    const qreal bar = height / 5;
    for (int i = 0; i < 3; ++i) {
        const qreal y = top + i * bar * 2;
        Fill(p, Box(left, y, left + length * (1 - 0.22 * i), y + bar, bar / 2), colours[i],
            colours[i], 0);
    }
}

// Drawn for exactly 480 × 300 pixels. The background is painted over the whole area first, as
// Render starts with a transparent image.
void StartLogo(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 480, 300), col::Paper);
    // The wavy upper edge runs from the left to the right side, then the path follows the
    // picture's lower corners. It needs no closing line, since a path is filled as if closed.
    QPainterPath wave;
    wave.moveTo(0, 240);
    wave.cubicTo(120, 205, 300, 275, 480, 225);
    wave.lineTo(480, 300);
    wave.lineTo(0, 300);
    QLinearGradient sea(0, 210, 480, 300);
    sea.setColorAt(0, col::Blue.Base);
    sea.setColorAt(1, col::Blue.Dark);
    // Without this the painter would draw an outline around the wave with its current pen.
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawPath(wave);
    // Emblem and bars end at y = 160 and 138, well above the wave.
    Emblem(p, QRectF(60, 50, 110, 110));
    LogoBars(p, 195, 72, 66, 220);
}

// All coordinates are for a picture of 240 × 80; a factor of 0.5 fits the same drawing into 120 ×
// 40. The emblem starts 8 pixels from the left and the longest bar ends 8 pixels from the right,
// at 86 + 146 = 232.
void CompanyLogo(QPainter &p, qreal scale)
{
    p.save();
    p.scale(scale, scale);
    Emblem(p, QRectF(8, 8, 64, 64));
    LogoBars(p, 86, 20, 40, 146);
    p.restore();
}

// A band of 427 × 50 pixels with the emblem at its left end.
void LogoLine(QPainter &p, bool fadeOut)
{
    QLinearGradient band(0, 0, 427, 0);
    band.setColorAt(0, col::Blue.Dark);
    band.setColorAt(0.6, col::Blue.Base);
    // The fading band ends in a blue with opacity 0. It is solid up to 0.6 × 427, about x = 256,
    // and dissolves from there to the right edge.
    band.setColorAt(1, fadeOut ? QColor(0x2F, 0x80, 0xED, 0) : col::Blue.Light);
    p.fillRect(QRectF(0, 0, 427, 50), band);
    Emblem(p, QRectF(7, 7, 36, 36));
    // The thin line fades over the same span as the band, not over its own length. It starts at x
    // = 52, about 12 percent along, so its opacity there is already down from 200 to about 176
    // when fading out.
    QLinearGradient rule(0, 0, 427, 0);
    rule.setColorAt(0, QColor(255, 255, 255, 200));
    rule.setColorAt(1, QColor(255, 255, 255, fadeOut ? 0 : 120));
    // 52 + 375 = 427, so the line reaches the right edge.
    p.fillRect(QRectF(52, 38, 375, 1), rule);
}

// --- the named pictures ---------------------------------------------------

std::vector<Entry> NamedPictures()
{
    using Q = QPainter &;
    // The list only collects sizes and drawings; nothing is painted until WriteSet renders an
    // entry. Names must be unique without regard to case, or WriteSet stops the run.
    std::vector<Entry> e;
    // Twenty pixels wide with a 16-box glyph: the factor is 16 / 16 = 1, and the glyph sits 2
    // pixels in from the left.
    const auto pan = [&e](const char *name, Draw draw) {
        e.push_back(Sized(name, 20, 16, false, std::move(draw)));
    };
    const auto big
        = [&e](const char *name, Draw draw) { e.push_back(Icon(name, 32, std::move(draw))); };
    const auto add
        = [&e](const char *name, Draw draw) { e.push_back(Icon(name, 16, std::move(draw))); };

    // drawings
    add("imgFocus", [](Q p) { Target(p, col::Blue); });
    // Later calls paint over earlier ones, so the base glyph comes first and its badge last, here
    // and in the entries below.
    add("imgHideSelected", [](Q p) {
        SelectionFrame(p, false);
        BadgeEye(p, true);
    });
    add("imgSemiTrans", [](Q p) { Overlap(p); });
    add("img2DView", [](Q p) {
        Shade(p, Box(0.5, 2.5, 15.5, 13.5, 1), col::Blue);
        Text(p, QRectF(0.5, 2.5, 15, 11), u"2D"_s, col::Paper, 8.5);
    });
    add("img3DView", [](Q p) { Cube(p, col::Blue); });
    add("imgPan", [](Q p) { FourArrows(p, true, false); });
    add("imgAnimPlay", [](Q p) { MediaPlay(p, false); });
    add("imgAnimBack", [](Q p) { MediaPlay(p, true); });
    add("imgAnimStop", [](Q p) { MediaStop(p); });
    add("imgAnimPause", [](Q p) { MediaPause(p); });
    pan("imgPanZoomPlus", [](Q p) { Magnifier(p, u'+'); });
    pan("imgPanZoomMinus", [](Q p) { Magnifier(p, u'-'); });
    pan("imgPanMouseZoom", [](Q p) { Magnifier(p, u'|'); });
    // Native, because the frame uses the full width from 0.5 to 19.5, which the centred 16 box of
    // the other pan pictures does not offer.
    e.push_back(Sized("imgPanOriginalSize", 20, 16, true, [](Q p) {
        Stroke(p, Box(0.5, 1.5, 19.5, 14.5, 1.5), col::Blue.Base, 1);
        Text(p, QRectF(0, 0.5, 20, 15), u"1:1"_s, col::Blue.Dark, 9);
    }));
    pan("imgPanExpand", [](Q p) { FourArrows(p, true, true); });
    pan("imgPanCollaps", [](Q p) { FourArrows(p, false, true); });
    add("imgZoomMinus", [](Q p) { Magnifier(p, u'-'); });
    add("imgZoomPlus", [](Q p) { Magnifier(p, u'+'); });
    add("imgShowAllParts", [](Q p) { CornerMarks(p); });
    // Names are used exactly as written, capital Img included: the letter case reaches the file
    // name and the alias, and resource paths are case-sensitive.
    add("ImgDetailWindow", [](Q p) { WindowWithPane(p, Pane::Detail); });
    add("imgDrawingsNextLevel", [](Q p) {
        Drawing(p);
        BadgeArrow(p, 90, col::Green);
    });

    // parts list
    add("imgBauteil", [](Q p) { Nut(p); });
    add("imgBaugruppe", [](Q p) { Gear(p, { 8, 8 }, 7.5, col::Amber); });
    add("imgUpdate", [](Q p) { CircleArrows(p, col::Amber); });
    add("imgDokuNone", [](Q p) { EmptyPage(p); });
    add("ImgDoku", [](Q p) { Page(p, col::Blue.Base); });
    add("ImgBauteilDefault", [](Q p) { Nut(p); });
    add("ImgBaugruppeDefault", [](Q p) { Gear(p, { 8, 8 }, 7.5, col::Amber); });

    // chapter tree
    add("imgFolderClose", [](Q p) { Folder(p, false); });
    add("imgFolderOpen", [](Q p) { Folder(p, true); });
    add("imgBookClose", [](Q p) { Book(p, false, col::Blue); });
    add("imgBookCloseWithLeaf", [](Q p) {
        Book(p, false, col::Blue);
        BadgeLeaf(p);
    });
    add("imgBookOpenWithLeaf", [](Q p) {
        Book(p, true, col::Blue);
        BadgeLeaf(p);
    });
    add("imgBookOpen", [](Q p) { Book(p, true, col::Blue); });
    add("imgRTF", [](Q p) { RichTextPage(p); });
    add("imgBookLeaf", [](Q p) { Page(p, col::Grey.Base); });
    add("imgBookOpenWithLeaf_Alternative", [](Q p) {
        Book(p, true, col::Maroon);
        BadgeLeaf(p);
    });
    add("imgBookOpen_Alternative", [](Q p) { Book(p, true, col::Maroon); });
    add("imgBookCloseWithLeaf_Alternative", [](Q p) {
        Book(p, false, col::Maroon);
        BadgeLeaf(p);
    });
    add("imgBookClose_Alternative", [](Q p) { Book(p, false, col::Maroon); });

    // basket
    add("imgTransferOutgoing", [](Q p) { Tray(p, true); });
    add("imgTransferIncoming", [](Q p) { Tray(p, false); });
    add("imgDefaults", [](Q p) {
        Page(p, col::Blue.Base);
        BadgeStar(p);
    });
    add("imgSelect", [](Q p) { MousePointer(p); });
    add("imgShopBasket", [](Q p) { Cart(p); });
    add("imgMailNew", [](Q p) {
        Envelope(p);
        BadgeStar(p);
    });

    // editing
    add("imgDock", [](Q p) { WindowWithPane(p, Pane::Left); });
    add("imgUndock", [](Q p) { TwoWindows(p, true); });
    add("imgDockRight", [](Q p) { WindowWithPane(p, Pane::Right); });
    add("imgDockBottom", [](Q p) { WindowWithPane(p, Pane::Bottom); });
    add("imgDockFloat", [](Q p) { TwoWindows(p, false); });
    add("imgButtonMaterial", [](Q p) { Carton(p); });
    add("imgAddZeichnung", [](Q p) {
        Drawing(p);
        BadgePlus(p);
    });
    add("imgEdit", [](Q p) { Pencil(p); });
    add("imgNew", [](Q p) {
        Page(p, col::Grey.Base, false);
        BadgeStar(p);
    });
    add("imgExportDatabase", [](Q p) {
        Database(p);
        BadgeArrow(p, 0, col::Green);
    });
    add("imgMemoReadOnly", [](Q p) {
        Note(p);
        BadgeLock(p);
    });
    add("imgColFilterActive", [](Q p) { Funnel(p, true); });
    add("imgColFilterEnabled", [](Q p) { Funnel(p, false); });
    add("imgStruktButton", [](Q p) { Tree(p); });
    add("imgImportDatabase", [](Q p) {
        Database(p);
        BadgeArrow(p, 180, col::Blue);
    });
    add("imgTreeExpand", [](Q p) {
        Tree(p);
        BadgePlus(p);
    });
    add("imgVisible", [](Q p) { Eye(p, false); });
    add("imgRecursion", [](Q p) { Loop(p); });
    add("imgCopyHierarchic", [](Q p) {
        TwoPages(p);
        BadgeTree(p);
    });
    add("imgCopyHierarchicVersion", [](Q p) {
        TwoPages(p);
        BadgeClock(p);
    });
    add("imgReplaceDoc", [](Q p) {
        Page(p, col::Blue.Base);
        BadgeRefresh(p);
    });
    add("imgNotVisible", [](Q p) { Eye(p, true); });
    add("imgHotspotToMaterial", [](Q p) { HotspotToMaterial(p); });
    // At 18 pixels the glyph is enlarged by 1.125, so lines on pixel centres of the 16 box no
    // longer fall on pixel centres here.
    e.push_back(Icon("imgDefaultOrder", 18, [](Q p) {
        Rows(p);
        BadgeRefresh(p);
    }));
    add("imgSubstNone", [](Q p) { Swap(p, col::Grey); });
    add("imgSubstExact", [](Q p) {
        Swap(p, col::Green);
        BadgeEqual(p, col::Green.Dark);
    });
    add("imgSubstExactNone", [](Q p) {
        Swap(p, col::Grey);
        BadgeEqual(p, col::Red.Base);
    });
    add("imgSelectAll", [](Q p) { SelectionFrame(p, true); });
    add("ImgReplace", [](Q p) { ReplaceSquares(p); });

    // multi-use
    add("imgCancel", [](Q p) { Cross(p, col::Red.Base); });
    // Paints nothing, which leaves a fully transparent picture; the file is still written and
    // listed.
    add("imgLeer", [](Q) {});
    add("imgSave", [](Q p) { Disk(p); });
    add("imgError", [](Q p) { ErrorCircle(p); });
    e.push_back(Icon("ImgDB_12", 12, [](Q p) { Database(p); }));
    add("imgDelete", [](Q p) { Trash(p); });
    e.push_back(Icon("imgDelete_12", 12, [](Q p) { Trash(p); }));
    add("imgBrokenLink", [](Q p) { Chain(p, true); });
    // A transparent column one pixel wide and 16 high. It has nothing to scale, so it is native.
    e.push_back(Sized("imgDummyHeight", 1, 16, true, [](Q) {}));
    add("imgPrinter", [](Q p) { Printer(p); });
    add("imgPrintPreview", [](Q p) {
        Page(p, col::Grey.Base);
        BadgeSearch(p);
    });
    add("imgCopy", [](Q p) { TwoPages(p); });
    add("imgToClipboard", [](Q p) {
        Clipboard(p);
        BadgeArrow(p, 90, col::Green);
    });
    add("imgFromClipBoard", [](Q p) {
        Clipboard(p);
        BadgeLeaf(p);
    });
    // One pixel narrower than the box: the factor is 15 / 16 = 0.9375, with half a pixel left
    // above and below.
    e.push_back(Sized("imgLink", 15, 16, false, [](Q p) { Chain(p, false); }));
    add("imgFilter", [](Q p) { Funnel(p, true); });
    add("imgSearch", [](Q p) { Magnifier(p); });
    e.push_back(Icon("imgSearch_12", 12, [](Q p) { Magnifier(p); }));
    e.push_back(Sized("imgTableFieldIcon", 112, 16, true, TableFieldStrip));
    add("imgCloseBtn", [](Q p) { Cross(p, col::Grey.Dark, 1.8, 4.5); });
    e.push_back(Icon("imgPrinter_64", 64, [](Q p) { Printer(p); }));
    e.push_back(Icon("imgInfo_64", 64, [](Q p) { InfoCircle(p, col::Blue); }));
    add("imgCutClipboard", [](Q p) { Scissors(p); });
    add("imgOK", [](Q p) { Check(p, col::Green.Base); });
    add("imgOpen", [](Q p) { Folder(p, true, true); });
    add("imgPreferences", [](Q p) { Sliders(p); });
    add("imgSearchPartsList", [](Q p) {
        Rows(p);
        BadgeSearch(p);
    });
    add("imgSearchQuick", [](Q p) {
        Magnifier(p);
        BadgeLightning(p);
    });
    add("imgSortAscending", [](Q p) { Sort(p, true); });
    add("imgSortDescending", [](Q p) { Sort(p, false); });
    add("imgRefresh", [](Q p) { CircleArrows(p, col::Blue); });
    e.push_back(Sized("imgButton", 161, 21, true, ButtonFace));
    add("imgFolderGlobe", [](Q p) {
        Folder(p, false);
        BadgeGlobe(p);
    });
    // The 4 × 72 appears twice, as the picture's size and as the gradient's; keep the two equal.
    e.push_back(Sized("imgHtmlBackground", 4, 72, true,
        [](Q p) { VerticalGradient(p, 4, 72, QColor(0xDC, 0xE8, 0xF6), col::Paper); }));
    big("imgDownloadGlobe_32", [](Q p) {
        Globe(p);
        BadgeArrow(p, 90, col::Green);
    });
    e.push_back(Sized("imgPanelBackground", 11, 6, true, [](Q p) {
        VerticalGradient(p, 11, 6, QColor(0xF4, 0xF7, 0xFA), QColor(0xDA, 0xE2, 0xEA));
    }));
    add("imgHelp", [](Q p) { HelpCircle(p); });
    add("imgSort", [](Q p) { SortBoth(p); });
    e.push_back(Sized("imgDropDown_9", 9, 7, true, [](Q p) {
        Fill(p, Poly({ { 0.5, 1.5 }, { 8.5, 1.5 }, { 4.5, 6 } }), col::Ink, col::Ink, 0);
    }));
    add("imgPlus", [](Q p) { PlusSign(p, col::Green); });
    add("imgMinus", [](Q p) { MinusSign(p, col::Blue); });
    add("imgMinusRed", [](Q p) { MinusSign(p, col::Red); });
    add("imgPDF", [](Q p) { PdfPage(p); });
    add("imgInfo", [](Q p) { InfoCircle(p, col::Blue); });
    // The 12 in the name agrees with the height; the width is 10, as Marker expects.
    e.push_back(Sized("imgGreenMarker_12", 10, 12, true, [](Q p) { Marker(p, col::Green); }));
    e.push_back(Sized("imgGrayMarker_12", 10, 12, true, [](Q p) { Marker(p, col::Grey); }));
    add("imgMail", [](Q p) { Envelope(p); });
    e.push_back(Sized("imgImagePrevious", 33, 45, true, [](Q p) { ImageStep(p, false); }));
    e.push_back(Sized("imgImageNext", 33, 45, true, [](Q p) { ImageStep(p, true); }));
    add("imgExcel", [](Q p) { ExcelSheet(p); });

    // navigation
    add("imgButtonDown", [](Q p) { Arrow(p, QRectF(1, 1, 14, 14), 90, col::Blue); });
    add("imgParentModul", [](Q p) { ElbowUp(p); });
    add("imgButtonUp", [](Q p) { Arrow(p, QRectF(1, 1, 14, 14), 270, col::Blue); });
    add("imgBackModul", [](Q p) {
        Arrow(p, QRectF(0, 0, 14, 12), 180, col::Blue);
        BadgeGear(p);
    });
    add("imgBack", [](Q p) { Arrow(p, QRectF(1, 1, 14, 14), 180, col::Blue); });
    add("imgForward", [](Q p) { Arrow(p, QRectF(1, 1, 14, 14), 0, col::Blue); });
    add("imgForwardModul", [](Q p) {
        Arrow(p, QRectF(0, 0, 14, 12), 0, col::Blue);
        BadgeGear(p);
    });
    add("imgUebersicht", [](Q p) { Overview(p); });
    add("imgPartlistDown", [](Q p) {
        Rows(p);
        BadgeArrow(p, 90, col::Green);
    });
    add("imgPartlistRight", [](Q p) {
        Rows(p);
        BadgeArrow(p, 0, col::Green);
    });
    add("imgPreview", [](Q p) {
        Page(p, col::Grey.Base);
        BadgeEye(p, false);
    });
    add("imgShowOnlyItemsOnImage", [](Q p) {
        Picture(p);
        BadgeFilter(p);
    });
    add("imgSearchPrevious", [](Q p) {
        Magnifier(p);
        BadgeArrow(p, 180, col::Blue);
    });
    add("imgSearchNext", [](Q p) {
        Magnifier(p);
        BadgeArrow(p, 0, col::Blue);
    });
    add("imgPreviousModule", [](Q p) { MediaSkip(p, false); });
    add("imgNextModule", [](Q p) { MediaSkip(p, true); });
    add("imgShowTree", [](Q p) { WindowWithPane(p, Pane::LeftTree); });
    add("imgShowRelInfoRight", [](Q p) { WindowWithPane(p, Pane::RightInfo); });
    add("imgShowHotSpots", [](Q p) { Hotspots(p); });

    // notes
    add("imgNoteAnlagen", [](Q p) { Paperclip(p); });
    add("imgNoteSend", [](Q p) {
        Note(p);
        BadgeArrow(p, 0, col::Green);
    });
    add("imgNoteSended", [](Q p) {
        Note(p);
        BadgeCheck(p);
    });
    add("imgNotizEdit", [](Q p) {
        Note(p);
        BadgePencil(p);
    });
    add("imgNotiz", [](Q p) { Note(p); });
    add("imgImage", [](Q p) { Picture(p); });

    // related information
    add("imgAnker", [](Q p) { Anchor(p); });
    add("imgHistory", [](Q p) { Clock(p); });
    add("imgSubst", [](Q p) { Swap(p, col::Blue); });
    add("imgRelatedInfo", [](Q p) { InfoCircle(p, col::Purple); });
    add("imgRelatedInfoDrawing", [](Q p) {
        Drawing(p);
        BadgeInfo(p);
    });
    add("imgUsageReverse", [](Q p) { Usage(p, true); });
    add("imgUsage", [](Q p) { Usage(p, false); });
    add("imgHistoryOlder", [](Q p) {
        Clock(p);
        BadgeArrow(p, 180, col::Blue);
    });
    add("imgHistoryNewer", [](Q p) {
        Clock(p);
        BadgeArrow(p, 0, col::Green);
    });
    add("imgHistoryNewerPlus", [](Q p) {
        Clock(p);
        BadgeArrow(p, 0, col::Green);
        CornerPlus(p);
    });
    add("imgHistoryOlderPlus", [](Q p) {
        Clock(p);
        BadgeArrow(p, 180, col::Blue);
        CornerPlus(p);
    });
    add("imgHistoryOlderOr", [](Q p) {
        Clock(p);
        BadgeArrow(p, 180, col::Blue);
        CornerEqual(p);
    });
    add("imgHistoryNewerOr", [](Q p) {
        Clock(p);
        BadgeArrow(p, 0, col::Green);
        CornerEqual(p);
    });

    // data types
    add("imgBoolFalsePoint", [](Q p) { Radio(p, false); });
    add("imgBoolTrue", [](Q p) { Check(p, col::Green.Base, 2.2); });
    add("imgBoolTruePoint", [](Q p) { Radio(p, true); });
    add("imgBoolFalse", [](Q p) { Cross(p, col::Red.Base, 2, 4); });
    e.push_back(Sized("imgBoolTrueCb", 15, 15, true, [](Q p) { CheckBox(p, true); }));
    e.push_back(Sized("imgBoolFalseCb", 15, 15, true, [](Q p) { CheckBox(p, false); }));

    // main tool bar
    big("imgHotspotEdit_32", [](Q p) {
        Hotspots(p);
        BadgePencil(p);
    });
    big("imgPartsCatalogEdit_32", [](Q p) {
        Catalogue(p);
        BadgePencil(p);
    });
    big("imgMaterialEdit_32", [](Q p) {
        Carton(p);
        BadgePencil(p);
    });
    big("imgChapterEdit_32", [](Q p) {
        Book(p, false, col::Blue);
        BadgePencil(p);
    });
    big("imgDocuEdit_32", [](Q p) {
        Page(p, col::Blue.Base);
        BadgePencil(p);
    });
    big("imgPartsCatalog_32", [](Q p) { Catalogue(p); });
    big("imgDocu_32", [](Q p) { Page(p, col::Blue.Base); });
    big("imgEDocu_32", [](Q p) {
        Page(p, col::Grey.Base, false);
        Lightning(p, { 8, 9 }, 0.8);
    });
    big("imgDrawingEdit_32", [](Q p) {
        Drawing(p);
        BadgePencil(p);
    });
    big("imgSearch_32", [](Q p) { Magnifier(p); });
    big("imgStructureEdit_32", [](Q p) {
        Tree(p);
        BadgePencil(p);
    });
    big("imgStructure_32", [](Q p) { Tree(p); });
    big("imgBack_32", [](Q p) { Arrow(p, QRectF(1, 1, 14, 14), 180, col::Blue); });
    big("imgForward_32", [](Q p) { Arrow(p, QRectF(1, 1, 14, 14), 0, col::Blue); });
    big("imgShopBasket_32", [](Q p) { Cart(p); });
    big("imgTableBrowser_32", [](Q p) { Table(p); });

    // import and configuration
    e.push_back(Sized("imgPfeile", 178, 17, true, ArrowStrip));
    big("imgSettings_32", [](Q p) { Gear(p, { 8, 8 }, 7.5, col::Grey); });
    // The inner lambda must hold its own copy of the source drawing: it runs in Render, long after
    // this call's parameter is gone, so a capture by reference would dangle.
    const auto importPicture = [&e](const char *name, Draw source) {
        e.push_back(Sized(name, 81, 43, true, [source](Q p) { ImportPicture(p, source); }));
    };
    importPicture("imgImportDBAll", [](Q p) {
        Database(p);
        BadgePlus(p);
    });
    importPicture("imgImportDocu", [](Q p) { Page(p, col::Blue.Base); });
    importPicture("imgImportFiles", [](Q p) { TwoPages(p); });
    importPicture("imgImportDrawings", [](Q p) { Drawing(p); });
    importPicture("imgImportPrice", [](Q p) { Tag(p); });
    // The counts are captured by value for the same reason. The numbers in the names are columns,
    // then rows: 2_1 is two panes side by side, 1_2 two panes one above the other.
    const auto arrange = [&e](const char *name, int columns, int rows) {
        e.push_back(
            Sized(name, 96, 64, true, [columns, rows](Q p) { ArrangePicture(p, columns, rows); }));
    };
    arrange("imgArrange_1_1", 1, 1);
    arrange("imgArrange_2_1", 2, 1);
    arrange("imgArrange_1_2", 1, 2);
    arrange("imgArrange_2_2", 2, 2);
    e.push_back(
        Sized("imgArrangeLandscape", 144, 96, true, [](Q p) { OrientationPicture(p, true); }));
    e.push_back(
        Sized("imgArrangePortrait", 144, 96, true, [](Q p) { OrientationPicture(p, false); }));
    importPicture("imgImportFilesDrawing", [](Q p) {
        Folder(p, true, true);
        BadgeLeaf(p);
    });

    // installer
    big("imgLocalDrive_32", [](Q p) { DriveBox(p, false); });
    big("imgCDROM_32", [](Q p) { Disc(p); });
    big("imgAcrobat_32", [](Q p) { PdfPage(p); });
    big("imgNetworkDrive_32", [](Q p) { DriveBox(p, true); });
    e.push_back(Icon("imgInstaller_55", 55, [](Q p) {
        Carton(p);
        BadgeArrow(p, 90, col::Green);
    }));

    // electrical documentation
    add("imgEDocu", [](Q p) {
        Page(p, col::Grey.Base, false);
        Lightning(p, { 8, 9 }, 0.8);
    });
    add("ImgArtikelImSchaltplan", [](Q p) {
        Schematic(p);
        BadgeNut(p);
    });
    add("ImgBMK", [](Q p) { Tag(p); });
    add("imgSheet", [](Q p) { Sheet(p); });
    add("imgVisiblePages", [](Q p) {
        TwoPages(p);
        BadgeEye(p, false);
    });
    add("imgResource", [](Q p) { Chip(p); });
    add("imgConnection", [](Q p) { Connection(p); });
    add("imgDestItem", [](Q p) {
        Target(p, col::Red);
        BadgeArrow(p, 180, col::Green);
    });
    add("imgWait", [](Q p) { Hourglass(p); });
    e.push_back(Icon("imgLink_11", 11, [](Q p) { Chain(p, false); }));

    // HTML editor
    add("ImgAlignRight", [](Q p) { Align(p, Qt::AlignRight); });
    add("ImgAlignCenter", [](Q p) { Align(p, Qt::AlignHCenter); });
    add("ImgAlignLeft", [](Q p) { Align(p, Qt::AlignLeft); });
    add("ImgFontItalic", [](Q p) { Letter(p, u"I"_s, true, false, true); });
    add("ImgFontSubscript", [](Q p) { Script(p, false); });
    add("ImgFontUnderline", [](Q p) { Letter(p, u"U"_s, false, true, false); });
    add("ImgFontSuperscript", [](Q p) { Script(p, true); });
    add("ImgLineBreak", [](Q p) { LineBreak(p); });
    add("ImgSelectColor", [](Q p) { Palette(p); });
    add("ImgHyperLink", [](Q p) {
        Globe(p);
        BadgeChain(p);
    });
    add("ImgList", [](Q p) { Bullets(p); });
    add("ImgIdent", [](Q p) { Indent(p); });
    add("ImgFontBold", [](Q p) { Letter(p, u"B"_s, false, false, false); });
    add("ImgFontColor", [](Q p) { FontColour(p); });

    // check-in state
    add("imgCheckin", [](Q p) { Lock(p, false); });
    add("imgCheckout", [](Q p) { Lock(p, true); });

    // HTML export in large type
    big("imgBaugruppe_32", [](Q p) { Gear(p, { 8, 8 }, 7.5, col::Amber); });
    big("imgFolderClose_32", [](Q p) { Folder(p, false); });
    big("imgFolderOpen_32", [](Q p) { Folder(p, true); });
    big("imgFolderGlobe_32", [](Q p) {
        Folder(p, false);
        BadgeGlobe(p);
    });
    big("imgPreview_32", [](Q p) {
        Page(p, col::Grey.Base);
        BadgeEye(p, false);
    });
    big("imgZoomPlus_32", [](Q p) { Magnifier(p, u'+'); });
    big("imgZoomMinus_32", [](Q p) { Magnifier(p, u'-'); });
    // The shorter side sets the factor: 29 / 16 = 1.8125. The glyph is then 29 pixels wide and
    // stands 1.5 pixels in from the left and right.
    e.push_back(Sized("imgParentModul_32", 32, 29, false, [](Q p) { ElbowUp(p); }));
    big("imgBauteil_32", [](Q p) { Nut(p); });
    return e;
}

// The logos are all native and form a set of their own, with a separate folder, resource prefix
// and check for duplicates. Each size must match the fixed coordinates of its drawing function.
std::vector<Entry> LogoPictures()
{
    using Q = QPainter &;
    return {
        Sized("ImageCILogo", 480, 300, true, StartLogo),
        Sized("ImageQKLogo", 240, 80, true, [](Q p) { CompanyLogo(p, 1); }),
        Sized("ImageQKLogoSmall", 120, 40, true, [](Q p) { CompanyLogo(p, 0.5); }),
        Sized("ImageLogoLine", 427, 50, true, [](Q p) { LogoLine(p, false); }),
        Sized("ImageLogoLineFadeOut", 427, 50, true, [](Q p) { LogoLine(p, true); }),
    };
}

// Paints one entry on a transparent image of its exact size; whatever a drawing puts outside that
// area is cut off.
QImage Render(const Entry &entry)
{
    QImage image(entry.width, entry.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawings leave parts of the area untouched, so
    // it has to be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!entry.native) {
        // The shorter side decides, so the whole box fits, and the remaining space is split
        // evenly. For 32 × 32 the factor is 2 with no offset. The move precedes the scaling
        // because the offset is in picture pixels.
        const qreal scale = qMin(entry.width, entry.height) / 16.0;
        painter.translate((entry.width - 16 * scale) / 2, (entry.height - 16 * scale) / 2);
        painter.scale(scale, scale);
    }
    entry.draw(painter);
    // Painting has to be finished before the image is read for the conversion.
    painter.end();
    // Painting used colours multiplied by their opacity; PNG stores them unmultiplied, so the
    // result is handed over in that form.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Renders a set into its folder and appends one line for each picture to the resource list; the
// caller has to have the matching qresource element open. The first failure ends the set with
// false, after a message, and leaves the files written so far in place.
bool WriteSet(
    const QString &root, const QString &folder, const std::vector<Entry> &entries, QTextStream &qrc)
{
    // Creates missing parent folders too, the root included, and also succeeds when the folder is
    // already there.
    if (!QDir().mkpath(root + u'/' + folder)) {
        std::fprintf(stderr, "zub_pictures_gen: cannot create %s/%s\n", qPrintable(root),
            qPrintable(folder));
        return false;
    }
    // Names are compared in upper case because two that differ only in case, such as imgFocus and
    // ImgFocus, would overwrite each other on a file system that ignores case.
    QSet<QString> keys;
    for (const Entry &entry : entries) {
        const QString name = QString::fromLatin1(entry.name);
        if (keys.contains(name.toUpper())) {
            std::fprintf(stderr, "zub_pictures_gen: picture %s listed twice\n", entry.name);
            return false;
        }
        keys.insert(name.toUpper());
        // Relative to the root and with a forward slash, so the same text serves for saving and
        // for the resource list.
        const QString file = folder + u'/' + name + u".png"_s;
        if (!Render(entry).save(root + u'/' + file, "PNG")) {
            std::fprintf(stderr, "zub_pictures_gen: cannot write %s\n", qPrintable(file));
            return false;
        }
        // The path is relative to the .qrc file, which lies in the root. The alias drops the
        // folder, so the picture is found as :/zub/pictures/imgFocus.png and not with pictures
        // twice. Names go into the XML unescaped and so must not contain characters such as & or
        // <.
        qrc << "    <file alias=\"" << name << ".png\">" << file << "</file>\n";
    }
    return true;
}

} // namespace

// Returns 0 on success, 1 when something cannot be written or a name is listed twice, and 2 when
// the output folder is not given.
int main(int argc, char **argv)
{
    // Drawing text needs a GUI application; no display is involved.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created after the variable is set, since the constructor picks the platform plugin, and
    // before any picture is drawn, since fonts depend on it.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Takes the value after the first --output and ignores other arguments. When --output is the
    // last argument it has no value, and the usage text is printed.
    const qsizetype at = args.indexOf(u"--output"_s);
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: zub_pictures_gen --output <folder>\n");
        return 2;
    }
    const QString root = args.at(at + 1);

    // The resource list is gathered in memory and written only after both sets succeed, so a
    // failed run does not replace an existing list.
    QString text;
    QTextStream qrc(&text);
    qrc << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/zub/pictures\">\n";
    if (!WriteSet(root, u"pictures"_s, NamedPictures(), qrc))
        return 1;
    // Closes the element the pictures went into and opens the one for the logos; each WriteSet
    // call must stand between such a pair.
    qrc << "</qresource>\n<qresource prefix=\"/zub/logos\">\n";
    if (!WriteSet(root, u"logos"_s, LogoPictures(), qrc))
        return 1;
    qrc << "</qresource>\n</RCC>\n";
    // The string is read below while the stream still exists, so anything the stream holds back
    // has to be in it by now.
    qrc.flush();

    QFile file(root + u"/zub_pictures.qrc"_s);
    // The size compared is that of the UTF-8 bytes, which is what write counts. A short write or
    // the -1 of an error both fail the comparison.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(text.toUtf8()) != text.toUtf8().size()) {
        std::fprintf(stderr, "zub_pictures_gen: cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
