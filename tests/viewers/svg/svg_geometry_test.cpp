// Our geometry of SVG drawings beside librsvg's: the boxes of shapes after
// their transforms, and where the characters of texts stand.
//
// librsvg reports the box of an element's painted outlines (for a text the
// outlines of its glyphs), in the viewport. Our DOM reports character cells
// (advance by ascent plus descent); the test places the test font's glyph
// outlines into those cells and compares the box they make with librsvg's.
// Texts are compared prefix by prefix, so every character's place is checked;
// the two agree to a hundredth of a user unit, the test asks a tenth.
// librsvg's boxes of rotated elements are not the boxes of their outlines,
// so transforms are compared without rotations; rotations and skews are
// checked against the plain matrix product elsewhere.
//
// Both sides use the one font file: librsvg through a font configuration
// that knows only that file, our side through the same file registered with
// the application.

#include "svg_test_support.h"

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRawFont>

using namespace Qt::StringLiterals;

namespace
{

struct Geometry {
    QRectF ink;
    QRectF logical;
};

class SvgGeometry : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString font = QString::fromUtf8(SVG_TEST_FONT);
        ASSERT_GE(QFontDatabase::addApplicationFont(font), 0) << font.toStdString();
        s_rawFont = new QRawFont(font, kSvgMeasureSize, QFont::PreferNoHinting);
        ASSERT_TRUE(s_rawFont->isValid());

        // librsvg finds fonts through fontconfig: a configuration with the
        // one font file in a folder of its own.
        const QString root = zubtest::ScratchDir() + u"/fontconfig"_s;
        ASSERT_TRUE(QDir().mkpath(root + u"/fonts"_s));
        QFile::remove(root + u"/fonts/test.ttf"_s);
        ASSERT_TRUE(QFile::copy(font, root + u"/fonts/test.ttf"_s));
        QFile config(root + u"/fonts.conf"_s);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(u"<?xml version='1.0'?>\n<fontconfig><dir>%1/fonts</dir>"
                     "<cachedir>%1/cache</cachedir></fontconfig>\n"_s.arg(root)
                         .toUtf8());
        s_fontConfig = new QString(config.fileName());
    }

    static void TearDownTestSuite()
    {
        delete s_rawFont;
        delete s_fontConfig;
    }

    // librsvg's geometry of the elements, by id.
    static QHash<QString, Geometry> Rsvg(const QByteArray &svg, const QStringList &ids)
    {
        const QString file = zubtest::ScratchDir() + u"/drawing.svg"_s;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(svg);
        out.close();
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"FONTCONFIG_FILE"_s, *s_fontConfig);
        helper.setProcessEnvironment(environment);
        helper.start(QString::fromUtf8(SVG_RSVG_GEOMETRY), QStringList({ file, u"400"_s, u"300"_s }) + ids);
        EXPECT_TRUE(helper.waitForFinished(-1));
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        QHash<QString, Geometry> result;
        const QStringList lines = QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList f = line.split(u' ');
            EXPECT_EQ(f.size(), 9) << line.toStdString();
            if (f.size() != 9)
                continue;
            result.insert(f[0],
                { QRectF(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble()),
                    QRectF(f[5].toDouble(), f[6].toDouble(), f[7].toDouble(), f[8].toDouble()) });
        }
        return result;
    }

    static QByteArray Svg(const QString &body)
    {
        return (u"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                "width='400' height='300' viewBox='0 0 400 300'>"_s
            + body + u"</svg>"_s)
            .toUtf8();
    }

    static std::shared_ptr<TSvgDom> Dom(const QByteArray &svg)
    {
        return TSvgDom::FromData(svg);
    }

    // The box of the glyph outlines of the text's characters [0, count), set
    // into our cells and mapped into the drawing.
    static QRectF GlyphBox(const TSvgDom &dom, const QDomElement &text, qsizetype count)
    {
        const QList<TSvgCharCell> &cells = dom.TextCells(text);
        const QTransform ctm = dom.Ctm(text);
        const TSvgTextLayoutContext context { &dom.Styles(), dom.LengthContext(text).viewport, {} };
        QRectF box;
        for (qsizetype i = 0; i < count && i < cells.size(); ++i) {
            const TSvgCharCell &cell = cells.at(i);
            const QList<quint32> glyphs = s_rawFont->glyphIndexesForString(QString(cell.character));
            if (glyphs.isEmpty())
                continue;
            const QPainterPath outline = s_rawFont->pathForGlyph(glyphs.first());
            if (outline.isEmpty())
                continue;
            const double scale = SvgFontSize(cell.owner, context) / kSvgMeasureSize;
            QTransform place = QTransform::fromTranslate(cell.cell.left(), cell.cell.top() + s_rawFont->ascent() * scale);
            place.scale(scale, scale);
            box = box.united((place * ctm).map(outline).boundingRect());
        }
        return box;
    }

    static void ExpectClose(const QRectF &ours, const QRectF &theirs, double tolerance, const QString &what)
    {
        EXPECT_NEAR(ours.left(), theirs.left(), tolerance) << what.toStdString();
        EXPECT_NEAR(ours.top(), theirs.top(), tolerance) << what.toStdString();
        EXPECT_NEAR(ours.right(), theirs.right(), tolerance) << what.toStdString();
        EXPECT_NEAR(ours.bottom(), theirs.bottom(), tolerance) << what.toStdString();
    }

    static inline QRawFont *s_rawFont = nullptr;
    static inline QString *s_fontConfig = nullptr;
};

TEST_F(SvgGeometry, EveryCharacterStandsWhereLibrsvgPutsIt)
{
    // Kerned pairs (AV, Wa, To), a blank, a descender and a point.
    const QString text = u"AVAWay To.gj"_s;
    const QString style = u"font-family='DejaVu Sans' font-size='24'"_s;
    QString body = u"<text id='full' x='20' y='60' "_s + style + u'>' + text + u"</text>"_s;
    QStringList ids;
    for (qsizetype k = 1; k <= text.size(); ++k) {
        if (text.at(k - 1) == u' ')
            continue;
        const QString id = u"p%1"_s.arg(k);
        ids.append(id);
        body += u"<text id='%1' x='20' y='60' %2>%3</text>"_s.arg(id, style, text.left(k));
    }
    const QByteArray svg = Svg(body);
    const auto theirs = Rsvg(svg, ids);
    const auto dom = Dom(svg);
    const QDomElement full = dom->ElementById(u"full"_s);
    ASSERT_EQ(dom->TextCells(full).size(), text.size());
    for (const QString &id : ids) {
        ASSERT_TRUE(theirs.contains(id)) << id.toStdString();
        const qsizetype count = id.mid(1).toInt();
        ExpectClose(GlyphBox(*dom, full, count), theirs.value(id).ink, 0.1, id);
    }
    // The cells themselves: each glyph lies inside its cell's height.
    for (const TSvgCharCell &cell : dom->TextCells(full)) {
        EXPECT_NEAR(cell.cell.top(), 60 - s_rawFont->ascent() * 24 / kSvgMeasureSize, 1e-3);
        EXPECT_NEAR(cell.cell.height(), (s_rawFont->ascent() + s_rawFont->descent()) * 24 / kSvgMeasureSize, 1e-3);
    }
}

TEST_F(SvgGeometry, PositionsAnchorsTransformsAndStyleSheetsAgree)
{
    const QString body = uR"(
        <style>.big { font-size: 30px; font-family: 'DejaVu Sans' }</style>
        <g font-family='DejaVu Sans' font-size='18'>
          <text id='lists' x='20 60' y='100'>AB<tspan dx='5' dy='-4'>cd</tspan><tspan x='200'>Ef</tspan></text>
          <text id='middle' x='200' y='150' text-anchor='middle'>Middle</text>
          <text id='end' x='380' y='180' text-anchor='end' font-size='12'>end anchor</text>
          <g transform='translate(100 200) scale(0.5 2)'>
            <text id='scaled' x='10' y='0' transform='translate(20) scale(1.5 1)'>Scaled</text>
          </g>
          <text id='sheet' class='big' x='20' y='260'>Sheet</text>
          <text id='spaces' x='200' y='280'>  two   blanks  </text>
        </g>)"_s;
    const QStringList ids { u"lists"_s, u"middle"_s, u"end"_s, u"scaled"_s, u"sheet"_s, u"spaces"_s };
    const QByteArray svg = Svg(body);
    const auto theirs = Rsvg(svg, ids);
    const auto dom = Dom(svg);
    for (const QString &id : ids) {
        ASSERT_TRUE(theirs.contains(id)) << id.toStdString();
        const QDomElement text = dom->ElementById(id);
        ExpectClose(GlyphBox(*dom, text, dom->TextCells(text).size()), theirs.value(id).ink, 0.1, id);
    }
}

TEST_F(SvgGeometry, ShapeBoxesAfterTheirTransformsAgree)
{
    const QString body = uR"(
        <rect id='rect' x='10' y='20' width='30' height='40' rx='5'/>
        <circle id='circle' cx='100' cy='50' r='25'/>
        <ellipse id='ellipse' cx='200' cy='50' rx='30' ry='10' transform='translate(5 5) scale(1.5)'/>
        <line id='line' x1='10' y1='250' x2='60' y2='290' stroke='black'/>
        <polygon id='polygon' points='300,200 350,210 320,280'/>
        <polyline id='polyline' points='10 100, 40 140 70 100' fill='none' stroke='black'/>
        <path id='curves' d='M 100 100 C 120 60 180 60 200 100 S 260 140 280 100 Q 300 80 320 100 T 360 100'/>
        <path id='relative' d='m150 150 c10-30 50-30 60 0 l-30 40 z'/>
        <path id='arcs' d='M 250 150 A 40 20 30 1 1 300 180 a 10 10 0 0 0 -20 0 h-10 v10 H240 V150z'/>
        <g id='mirrored' transform='matrix(-1 0 0 1 390 0)'>
          <path d='M 10 200 q 20 -40 40 0 z'/><rect x='60' y='220' width='10' height='10'/>
        </g>
        <svg id='nested' x='100' y='200' width='100' height='50' viewBox='0 0 50 50'>
          <rect x='10' y='10' width='20' height='20'/>
        </svg>)"_s;
    const QStringList ids { u"rect"_s, u"circle"_s, u"ellipse"_s, u"line"_s, u"polygon"_s,
        u"polyline"_s, u"curves"_s, u"relative"_s, u"arcs"_s, u"mirrored"_s, u"nested"_s };
    const QByteArray svg = Svg(body);
    const auto theirs = Rsvg(svg, ids);
    const auto dom = Dom(svg);
    for (const QString &id : ids) {
        ASSERT_TRUE(theirs.contains(id)) << id.toStdString();
        const QDomElement element = dom->ElementById(id);
        const std::optional<QRectF> box = dom->BBox(element);
        ASSERT_TRUE(box) << id.toStdString();
        ExpectClose(dom->Ctm(element).mapRect(*box), theirs.value(id).logical, 0.05, id);
    }
}

} // namespace
