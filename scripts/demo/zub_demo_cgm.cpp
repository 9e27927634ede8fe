/*
 * Writes one demo sheet as clear-text CGM, a text format of commands ended by semicolons.
 * DemoSheetCgm gives the sheet to a TCgmSheetWriter, whose Write first sorts the shapes by hotspot
 * and then appends the header, the loose shapes and one named object per hotspot to a single
 * string. What is appended later is painted over what came before, so the order of the calls
 * decides what stays visible. Colours, line types and text settings stay in force until the next
 * command changes them, which is why the drawing methods set or restore what they use.
 */
#include "zub_demo_cgm.h"

#include <QPoint>
#include <QRect>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// A clear-text CGM string: single quotes, doubled inside.
QString CgmText(const QString &text)
{
    // Doubling keeps an apostrophe from ending the string early: Bague d'étanchéité becomes 'Bague
    // d''étanchéité'.
    return u'\'' + QString(text).replace(u"'"_s, u"''"_s) + u'\'';
}

// The colour table: 0 white, 1 black, then the parts' steel blue and the
// housing's light grey.
constexpr int PartColour = 2;

// Holds the sheet by reference, so the sheet must outlive the writer. Write appends to m_out
// without clearing it, so a writer serves for one call.
class TCgmSheetWriter
{
public:
    explicit TCgmSheetWriter(const TDemoSheet &sheet)
        : m_sheet(sheet)
    {
    }

    // The sheet counts y downwards from the top, the CGM upwards from the bottom. On a sheet 1000
    // high, y 100 becomes 900.
    QString Point(int x, int y) const { return u"(%1,%2)"_s.arg(x).arg(m_sheet.Height - y); }

    void Shape(const TDemoShape &s)
    {
        const QRect &box = s.Box;
        switch (s.Type) {
        case TDemoShape::Line:
            // The box's corners serve as start and end of the line. Write relies on this: the
            // first corner is the balloon's end, the last one the part's.
            m_out += u"LINE %1 %2;\n"_s.arg(
                Point(box.left(), box.top()), Point(box.right(), box.bottom()));
            break;
        case TDemoShape::Rect:
        case TDemoShape::DashedRect:
            // The edge type goes back to 1 at the end, or the shapes after a dashed frame would be
            // dashed too.
            m_out += u"INTSTYLE empty;\nEDGETYPE %1;\nRECT %2 %3;\nEDGETYPE 1;\n"_s
                         .arg(s.Type == TDemoShape::DashedRect ? 2 : 1)
                         .arg(Point(box.left(), box.top()), Point(box.right(), box.bottom()));
            if (s.Type == TDemoShape::DashedRect)
                m_out
                    += u"CHARHEIGHT 16;\nTEXTALIGN normhoriz normvert;\nTEXT %1 final %2;\n"_s.arg(
                        Point(box.left() + 8, box.top() + 22), CgmText(s.Label));
            break;
        case TDemoShape::Circle:
            // A labelled circle is filled with colour 0, white, to hide the end of the leader
            // drawn beneath it; an unlabelled one stays see-through.
            m_out += u"INTSTYLE %1;\nFILLCOLR 0;\nCIRCLE %2 %3;\n"_s
                         .arg(s.Label.isEmpty() ? u"empty"_s : u"solid"_s,
                             Point(box.center().x(), box.center().y()))
                         .arg(box.width() / 2);
            // The 6 is added before Point flips y, so it lowers the baseline and the number sits
            // in the middle of the balloon.
            if (!s.Label.isEmpty())
                m_out += u"CHARHEIGHT 16;\nTEXTALIGN ctr normvert;\nTEXT %1 final %2;\n"_s.arg(
                    Point(box.center().x(), box.center().y() + 6), CgmText(s.Label));
            break;
        case TDemoShape::Text:
        case TDemoShape::TitleText:
            m_out += u"CHARHEIGHT %1;\nTEXTALIGN normhoriz normvert;\nTEXT %2 final %3;\n"_s
                         .arg(s.Type == TDemoShape::TitleText ? 26 : 16)
                         .arg(Point(box.left(), box.bottom()), CgmText(s.Label));
            break;
        }
    }

    // The part of a position at the end of its leader: one of four outlines
    // (a hexagon nut, a shaft, a washer, a gear wheel) chosen by the
    // position, filled steel blue with a black edge.
    void Part(const QPoint &at, int position)
    {
        m_out += u"INTSTYLE solid;\nFILLCOLR %1;\n"_s.arg(PartColour);
        // The remainder is 0 for even positions and 7 for odd ones: position 4 gives size 18,
        // position 5 gives 35 % 14 = 7 and so 25.
        const int size = 18 + (position * 7) % 14;
        switch (position % 4) {
        case 0: { // hexagon nut with its bore
            QStringList corners;
            // Corners stand 60 degrees apart. With size 18 the first two lie at offsets (18, 0)
            // and (9, 16).
            for (int i = 0; i < 6; ++i) {
                const double angle = i * 3.14159265358979 / 3;
                corners.append(Point(at.x() + int(std::lround(size * std::cos(angle))),
                    at.y() + int(std::lround(size * std::sin(angle)))));
            }
            m_out += u"POLYGON %1;\n"_s.arg(corners.join(u' '));
            m_out += u"FILLCOLR 0;\nCIRCLE %1 %2;\n"_s.arg(Point(at.x(), at.y())).arg(size / 2);
            break;
        }
        case 1: // a shaft with a centre line
            m_out += u"RECT %1 %2;\n"_s.arg(Point(at.x() - 2 * size, at.y() - size / 3),
                Point(at.x() + 2 * size, at.y() + size / 3));
            m_out += u"EDGETYPE 4;\nLINE %1 %2;\nEDGETYPE 1;\n"_s.arg(
                Point(at.x() - 2 * size - 6, at.y()), Point(at.x() + 2 * size + 6, at.y()));
            break;
        case 2: // a washer
            // %1 stands twice and one arg call fills both, so disc and bore share their centre.
            // The white bore must follow the disc to show.
            m_out += u"CIRCLE %1 %2;\nFILLCOLR 0;\nCIRCLE %1 %3;\n"_s.arg(Point(at.x(), at.y()))
                         .arg(size)
                         .arg(size / 2);
            break;
        default: { // a gear wheel of twelve teeth
            QStringList corners;
            for (int i = 0; i < 24; ++i) {
                const double angle = i * 3.14159265358979 / 12;
                // Outer and inner radius alternate, 25 and 19.5 for size 25, so 24 corners make
                // twelve teeth.
                const double radius = i % 2 == 0 ? size : size * 0.78;
                corners.append(Point(at.x() + int(std::lround(radius * std::cos(angle))),
                    at.y() + int(std::lround(radius * std::sin(angle)))));
            }
            m_out += u"POLYGON %1;\n"_s.arg(corners.join(u' '));
            m_out += u"FILLCOLR 0;\nCIRCLE %1 %2;\n"_s.arg(Point(at.x(), at.y())).arg(size / 3);
            break;
        }
        }
    }

    QByteArray Write()
    {
        const TDemoSheet &sheet = m_sheet;
        m_out += u"BEGMF 'demo';\nMFVERSION 4;\nMFDESC 'demo catalogue drawing';\n"_s
                 u"FONTLIST 'Helvetica';\nBEGPIC 'sheet';\n"_s
                 u"LINEWIDTHMODE abs;\nEDGEWIDTHMODE abs;\n"_s;
        // One unit is 25.4 / 300 mm, about 0.0847; 17 digits carry the double through the text
        // without loss.
        m_out += u"SCALEMODE metric, %1;\n"_s.arg(25.4 / 300, 0, 'g', 17);
        m_out += u"VDCEXT (0,0) (%1,%2);\nBACKCOLR 255 255 255;\nBEGPICBODY;\n"_s.arg(sheet.Width)
                     .arg(sheet.Height);
        m_out += u"COLRTABLE %1 176 196 222;\n"_s.arg(PartColour);
        m_out += u"TEXTFONTINDEX 1;\nTEXTCOLR 1;\nEDGEVIS on;\nEDGECOLR 1;\nEDGEWIDTH 1.5;\n"_s
                 u"LINEWIDTH 0.8;\nLINECOLR 1;\n"_s;
        m_out += u"BEGAPS 'drawing' 'layer' STLIST;\nBEGAPSBODY;\n"_s;
        std::vector<bool> drawn(sheet.Shapes.size(), false);
        // what no object holds first, so that the parts are drawn over it
        std::vector<size_t> leaders(sheet.Hotspots.size(), size_t(-1));
        std::vector<std::vector<size_t>> insides(sheet.Hotspots.size());
        for (size_t h = 0; h < sheet.Hotspots.size(); ++h) {
            const TDemoHotspot &hotspot = sheet.Hotspots[h];
            for (size_t i = 0; i < sheet.Shapes.size(); ++i) {
                const TDemoShape &shape = sheet.Shapes[i];
                // A shape goes to the first hotspot that holds its whole box, so none is written
                // twice. Lines are left out here because a leader reaches beyond its balloon.
                if (shape.Type == TDemoShape::Line || !hotspot.Rect.contains(shape.Box) || drawn[i])
                    continue;
                drawn[i] = true;
                insides[h].push_back(i);
                // a balloon's leader is the line just before it, from its middle
                if (hotspot.Art == u"N"_s && shape.Label == hotspot.Text && i > 0
                    && sheet.Shapes[i - 1].Type == TDemoShape::Line
                    && (sheet.Shapes[i - 1].Box.topLeft() - shape.Box.center()).manhattanLength()
                        <= 2) {
                    leaders[h] = i - 1;
                    drawn[i - 1] = true;
                }
            }
        }
        for (size_t i = 0; i < sheet.Shapes.size(); ++i) {
            if (!drawn[i])
                Shape(sheet.Shapes[i]);
        }
        for (size_t h = 0; h < sheet.Hotspots.size(); ++h) {
            const TDemoHotspot &hotspot = sheet.Hotspots[h];
            const QRect &r = hotspot.Rect;
            // The name is quoted twice: CgmText doubles single quotes for the inner string, then
            // double quotes are doubled for the data record around it.
            m_out += u"BEGAPS 'hs%1' 'grobject' STLIST;\nAPSATTR 'name' \"14 1 %2\";\n"_s.arg(h + 1)
                         .arg(CgmText(hotspot.Text).replace(u"\""_s, u"\"\""_s));
            // QRect's right() and bottom() are the last pixels inside, hence the + 1: left 10 and
            // width 40 give right() 49 and an edge at 50.
            m_out += u"APSATTR 'region' \"11 1 1 16 4 %1 %2 %3 %4\";\nBEGAPSBODY;\n"_s.arg(r.left())
                         .arg(sheet.Height - r.top())
                         .arg(r.right() + 1)
                         .arg(sheet.Height - (r.bottom() + 1));
            if (leaders[h] != size_t(-1)) {
                // Part first, then leader, then balloon: the leader lies over the part and the
                // balloon covers the leader's start. A text that is no number gives position 0, a
                // nut.
                const TDemoShape &leader = sheet.Shapes[leaders[h]];
                Part(leader.Box.bottomRight(), hotspot.Text.toInt());
                Shape(leader);
            }
            for (size_t i : insides[h])
                Shape(sheet.Shapes[i]);
            m_out += u"ENDAPS;\n"_s;
        }
        // This first ENDAPS closes the layer opened before the loose shapes; each object has
        // closed itself in the loop.
        m_out += u"ENDAPS;\nENDPIC;\nENDMF;\n"_s;
        return m_out.toUtf8();
    }

private:
    const TDemoSheet &m_sheet;
    QString m_out;
};

} // namespace

QByteArray DemoSheetCgm(const TDemoSheet &sheet)
{
    return TCgmSheetWriter(sheet).Write();
}

QString DemoCgmLinkInfo(const QString &objectName)
{
    return u"XVL1:\rPath="_s + objectName + u"\rValue="_s + objectName;
}
