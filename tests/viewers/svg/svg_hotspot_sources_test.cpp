// The hotspot sources of real SVG files: position texts of a plain drawing
// and of one written by our own SVG writer, in thousandths of user units.

#include "svg_test_support.h"

#include "viewers/svg/zub_svg_hotspot_sources.h"
#include "viewers/zub_hotspot_files.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

struct TFileDrawing {
    std::shared_ptr<TSvgDom> dom;
    std::shared_ptr<ISvgSvgElement> root;
};

TFileDrawing Load(const QString &name)
{
    QFile file(zubtest::DataFile(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    TFileDrawing drawing;
    drawing.dom = TSvgDom::FromDevice(&file);
    drawing.root = std::make_shared<TSvgDocument>(drawing.dom->DocumentObject())->GetRootElement();
    return drawing;
}

double Coordinate(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    // Written without decimals.
    EXPECT_FALSE(text.contains(u'.')) << text.toStdString();
    return value;
}

QStringList Texts(const THotSpotLinksArray &table)
{
    QStringList texts;
    for (int row = 0; row < table.GetRowCount(); ++row)
        texts.append(table.GetText(row));
    return texts;
}

TEST(SvgHotspotSources, PlainDrawingGivesOneSourcePerText)
{
    const TFileDrawing drawing = Load(u"hotspots_plain.svg"_s);
    EXPECT_TRUE(IsPlainSvg(drawing.root));
    THotSpotLinksArray table;
    table.AddSenRow(u"old"_s, u"N"_s, u"1"_s, u"1"_s, u"2"_s, u"2"_s);
    ReadSvgHotspotSources(drawing.root, true, table);

    // Hidden and blank texts give nothing; the text on a path counts as a
    // textPath, after every text.
    EXPECT_EQ(Texts(table), (QStringList { u"12"_s, u"7A"_s, u"99"_s }));
    for (int row = 0; row < table.GetRowCount(); ++row) {
        EXPECT_EQ(table.GetArt(row), u"N"_s);
        EXPECT_TRUE(table.GetTextVer(row).isEmpty());
    }
    // " 12 " at x 100 on the baseline y 50: the box starts at the first
    // character and holds the baseline.
    EXPECT_EQ(table.GetLeft(0), u"100000"_s);
    const double top = Coordinate(table.GetTop(0));
    const double right = Coordinate(table.GetRight(0));
    const double bottom = Coordinate(table.GetBottom(0));
    EXPECT_LT(top, 50000);
    EXPECT_GT(bottom, 50000);
    // Two digits of a 20-unit font, not four characters.
    EXPECT_GT(right, 110000);
    EXPECT_LT(right, 130000);
}

TEST(SvgHotspotSources, OwnWriterGivesOneSourcePerTspan)
{
    const TFileDrawing drawing = Load(u"hotspots_svgmaker.svg"_s);
    ASSERT_FALSE(IsPlainSvg(drawing.root));
    THotSpotLinksArray table;
    ReadSvgHotspotSources(drawing.root, false, table);

    // The three tspans of one text, each once; a text without tspans gives
    // nothing.
    ASSERT_EQ(
        Texts(table), (QStringList { u"1"_s, u"2"_s, u"3"_s, u"44"_s, u"55"_s, u"8"_s, u"9"_s }));
    EXPECT_EQ(table.GetLeft(0), u"50000"_s);
    EXPECT_EQ(table.GetLeft(1), u"150000"_s);
    EXPECT_EQ(table.GetLeft(2), u"250000"_s);

    // "44" and "55" overlap on one line: they share the overlap across.
    EXPECT_EQ(table.GetLeft(3), u"50000"_s);
    EXPECT_EQ(table.GetRight(3), table.GetLeft(4));
    EXPECT_LT(Coordinate(table.GetRight(3)), Coordinate(table.GetRight(4)));
    EXPECT_EQ(table.GetTop(3), table.GetTop(4));

    // "9" stands lower than "8" and overlaps it: they share it up and down.
    EXPECT_EQ(table.GetBottom(5), table.GetTop(6));
    EXPECT_EQ(table.GetLeft(5), u"50000"_s);
    EXPECT_EQ(table.GetLeft(6), u"52000"_s);
}

TEST(SvgHotspotSources, ReadAsPlainEveryTextIsOneSource)
{
    // Read as plain, the own writer's drawing gives one source per text.
    const TFileDrawing drawing = Load(u"hotspots_svgmaker.svg"_s);
    THotSpotLinksArray table;
    ReadSvgHotspotSources(drawing.root, true, table);
    EXPECT_EQ(Texts(table), (QStringList { u"123"_s, u"4455"_s, u"89"_s, u"77"_s }));
    // Without a drawing the table is only emptied.
    ReadSvgHotspotSources(nullptr, true, table);
    EXPECT_EQ(table.GetRowCount(), 0);
}

} // namespace
