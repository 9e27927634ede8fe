// The substitution graph's parts without a catalogue: the picture strips of
// the block heads and material lines, and the layout of blocks and arrows
// from a display model whose sizes the case fixes.

#include "relatedinfo/widgets/zub_subst_anz.h"
#include "relatedinfo/zub_subst_row_icons.h"
#include "relatedinfo/zub_subst_sets.h"

#include "support/zub_test_support.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

QFont TestFont()
{
    static const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(SUBST_TEST_FONT));
    EXPECT_GE(id, 0) << "DejaVu Sans did not load";
    return QFont(u"DejaVu Sans"_s, 9);
}

// A set whose block size the case decides.
TSubstSet *AddSet(TSubstSetList &list, const QString &number, int depth, int width, int height)
{
    TSubstSet *set = list.Add(std::make_unique<TSubstSet>());
    set->SetNr = number;
    set->Depth = depth;
    set->Measure.Measured = true;
    set->Measure.Extent = QRect(0, 0, width, height);
    return set;
}

void FixSize(TSubstSet &set, int width, int height)
{
    set.Measure.Measured = true;
    set.Measure.Extent = QRect(0, 0, width, height);
}

} // namespace

TEST(SubstRowIcons, NamedPicturesWithGapsPluginPicturesWithout)
{
    TIconCalculatorSubstitution calculator;
    calculator.Init({});
    TStueckRowIcons strip;
    calculator.CalcSetIcons(true, true, strip, true);
    ASSERT_EQ(strip.Count(), 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(strip.Icon(i).Picture.width(), 16) << i;
    EXPECT_EQ(strip.GetIconName(0), QByteArray("ImgAnker"));
    EXPECT_EQ(strip.GetIconName(1), QByteArray("ImgShopBasket"));
    EXPECT_EQ(strip.GetIconName(2), QByteArray("ImgRelatedInfo"));
    EXPECT_EQ(strip.Icon(0).Position, 0);
    EXPECT_EQ(strip.Icon(1).Position, 18);
    EXPECT_EQ(strip.Icon(2).Position, 36);
    EXPECT_EQ(strip.Width(), 52);
    EXPECT_EQ(strip.IconAtX(17), -1) << "the gap between two pictures";
    EXPECT_EQ(strip.IconAtX(18), 1);
    EXPECT_EQ(strip.GetIconPluginIndex(1), -1);
    EXPECT_EQ(strip.GetIconName(5), QByteArray());
    EXPECT_EQ(strip.GetIconPluginIndex(5), -1);

    calculator.AddNamedIcon(u"ImgRelatedInfo"_s);
    calculator.AddPluginIcon(QImage(16, 16, QImage::Format_ARGB32), 0);
    calculator.AddPluginIcon(QImage(12, 16, QImage::Format_ARGB32), 1);
    calculator.HandTo(strip);
    ASSERT_EQ(strip.Count(), 3);
    EXPECT_EQ(strip.Icon(1).Position, 16);
    EXPECT_EQ(strip.Icon(2).Position, 32);
    EXPECT_EQ(strip.GetIconPluginIndex(2), 1);
    EXPECT_EQ(strip.IconAtX(40), 2);
    EXPECT_EQ(calculator.ColumnWidth, 16 + 8) << "one flag times the assembly picture";
}

TEST(SubstRowIcons, StripBitmapIsComposedOnceUntilThePicturesChange)
{
    TIconCalculatorSubstitution calculator;
    calculator.Init({});
    TStueckRowIcons strip;
    EXPECT_TRUE(strip.GetBitmap(false, false, Qt::red, Qt::gray).isNull()) << "empty strip";
    calculator.CalcSetIcons(true, false, strip, true);
    const QImage first = strip.GetBitmap(false, false, Qt::red, Qt::gray);
    EXPECT_EQ(first.size(), QSize(34, 16));
    EXPECT_EQ(first.depth(), 24);
    EXPECT_EQ(strip.GetBitmap(false, true, Qt::red, Qt::gray).cacheKey(), first.cacheKey());
    calculator.CalcSetIcons(true, false, strip, false);
    const QImage second = strip.GetBitmap(false, false, Qt::red, Qt::gray);
    EXPECT_NE(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(second.width(), 16);
    // the background shows in the gap
    EXPECT_EQ(first.pixelColor(17, 8), QColor(Qt::gray));
}

TEST(SubstGraph, ColumnIsCentredBesideItsParent)
{
    TestFont();
    TSubstAnker anchor;
    anchor.AnchorSet.IsAnchor = true;
    FixSize(anchor.AnchorSet, 100, 50);
    AddSet(anchor.ForwardSets, u"A"_s, 1, 70, 40);
    AddSet(anchor.ForwardSets, u"B"_s, 1, 90, 60);
    TSubstAnz graph;
    QImage canvas(1, 1, QImage::Format_RGB32);
    graph.Build(anchor, &canvas, true, TestFont());

    const QList<TSubstBlock *> blocks = graph.Blocks();
    ASSERT_EQ(blocks.size(), 3);
    TSubstBlock &parent = *blocks[0];
    EXPECT_EQ(parent.Left, 8) << "only forward sets: the anchor block starts the graph";
    // L = 40 + 60 + 5 + 4 = 109, the column's top 25 - (54 - 2) = -27 and the
    // blocks 2 below it and 5 apart, before the graph moves into view
    EXPECT_EQ(blocks[1]->Top - parent.Top, -25);
    EXPECT_EQ(blocks[2]->Top - parent.Top, 20);
    EXPECT_EQ(blocks[1]->Top, 8);
    for (TSubstBlock *block : { blocks[1], blocks[2] }) {
        EXPECT_EQ(block->Width, 90) << "a column is as wide as its widest set";
        EXPECT_EQ(block->Left, parent.Right() + 45);
    }
    const QList<TSubstArrow *> arrows = graph.Arrows();
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_EQ(arrows[0]->Start, QPoint(parent.Right(), parent.Middle()));
    EXPECT_EQ(arrows[0]->End, QPoint(blocks[1]->Left, blocks[1]->Middle()));
    EXPECT_EQ(graph.GetExtent(), QRect(QPoint(0, 0), QPoint(blocks[2]->Right() + 8, blocks[2]->Bottom() + 8)));
}

TEST(SubstGraph, BackwardSetsLieLeftAndTheirArrowsPointRight)
{
    TSubstAnker anchor;
    anchor.AnchorSet.IsAnchor = true;
    FixSize(anchor.AnchorSet, 100, 50);
    AddSet(anchor.BackwardSets, u"OLD"_s, 1, 80, 50);
    TSubstAnz graph;
    QImage canvas(1, 1, QImage::Format_RGB32);
    graph.Build(anchor, &canvas, true, TestFont());
    const QList<TSubstBlock *> blocks = graph.Blocks();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[1]->Left, 8);
    EXPECT_EQ(blocks[0]->Left, 8 + 80 + 45);
    const TSubstArrow &arrow = *graph.Arrows().front();
    EXPECT_EQ(arrow.Start.x(), blocks[1]->Right());
    EXPECT_EQ(arrow.End.x(), blocks[0]->Left);
}

TEST(SubstGraph, HighlightedMaterialMakesTheWholePathBold)
{
    TSubstAnker anchor;
    anchor.AnchorSet.IsAnchor = true;
    FixSize(anchor.AnchorSet, 100, 50);
    TSubstSet *first = AddSet(anchor.ForwardSets, u"A"_s, 1, 80, 50);
    TSubstSet *second = AddSet(first->NextSets(), u"B"_s, 2, 80, 50);
    TSubstMat *material = second->Materials.Add();
    material->MatNr = u"HI"_s;
    material->Highlighted = true;
    AddSet(anchor.ForwardSets, u"C"_s, 1, 80, 50);
    TSubstAnz graph;
    QImage canvas(1, 1, QImage::Format_RGB32);
    graph.Build(anchor, &canvas, true, TestFont());
    const QList<TSubstArrow *> arrows = graph.Arrows();
    ASSERT_EQ(arrows.size(), 3);
    QStringList bold;
    for (TSubstArrow *arrow : arrows)
        if (arrow->PenWidth == 2)
            bold.append(arrow->Target->SetNr);
    EXPECT_EQ(bold, (QStringList { u"A"_s, u"B"_s }));
}

TEST(SubstGraph, ArrowBetweenMiddlesOnePixelApartIsStraight)
{
    TSubstBlock source;
    source.Top = 0;
    source.Height = 50;
    source.Width = 40;
    TSubstBlock target;
    target.Left = 100;
    target.Top = 0;
    target.Height = 52;
    TSubstArrow arrow;
    arrow.Source = &source;
    arrow.Target = &target;
    arrow.ComputePoints();
    EXPECT_EQ(arrow.End.y(), arrow.Start.y());
    target.Height = 54;
    arrow.ComputePoints();
    EXPECT_EQ(arrow.End.y(), arrow.Start.y() + 2);
}

TEST(SubstGraph, BasketPictureOrdersWithTheLeftButtonOnly)
{
    TIconCalculatorSubstitution calculator;
    calculator.Init({});
    TSubstAnker anchor;
    anchor.AnchorSet.IsAnchor = true;
    TSubstSet *set = anchor.ForwardSets.Add(std::make_unique<TSubstSet>());
    set->Depth = 1;
    set->SetNr = u"NEW"_s;
    set->Orderable = true;
    for (const QString &number : { u"P1"_s, u"P2"_s, u"P3"_s }) {
        TSubstMat *material = set->Materials.Add();
        material->MatNr = number;
        material->StripeText = number;
        material->Orderable = true;
        material->IconCalculator = &calculator;
    }
    TSubstAnz graph;
    QImage canvas(1, 1, QImage::Format_RGB32);
    graph.Build(anchor, &canvas, true, TestFont());
    TSubstBlock *block = graph.Blocks().value(1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->Stripes.size(), 4u) << "the head and three materials";
    const TSubstBlockStripe &head = *block->Stripes.front();
    ASSERT_EQ(head.Pictures.GetIconName(0), QByteArray("ImgShopBasket"));
    // the material lines follow each other 6 apart, below the head
    for (size_t i = 2; i < block->Stripes.size(); ++i)
        EXPECT_EQ(block->Stripes[i]->TextRect.top(),
            block->Stripes[i - 1]->TextRect.top() + block->Stripes[i - 1]->TextRect.height() + 6);

    std::vector<TSubstBlock *> ordered;
    graph.OnBasketClick = [&](TSubstAnz *, TSubstBlock *clicked) { ordered.push_back(clicked); };
    const QPoint basket(head.PictureX + 8, head.PictureRect.top() + 8);
    graph.MouseUp(&canvas, Qt::RightButton, basket.x(), basket.y());
    EXPECT_TRUE(ordered.empty()) << "a right click on the basket does nothing";
    graph.MouseUp(&canvas, Qt::LeftButton, basket.x(), basket.y());
    EXPECT_EQ(ordered, std::vector<TSubstBlock *> { block });

    // the hover marks follow the mouse from stripe to stripe
    std::vector<TSubstAnz *> changes;
    graph.OnChange = [&](TSubstAnz *sender) { changes.push_back(sender); };
    const QPoint second = block->Stripes[2]->TextRect.center();
    graph.MouseMove(&canvas, second.x(), second.y());
    EXPECT_EQ(graph.HoveredObject(), block);
    EXPECT_EQ(block->HoveredStripe, block->Stripes[2].get());
    graph.MouseMove(&canvas, -5, -5);
    EXPECT_EQ(graph.HoveredObject(), nullptr);
    EXPECT_EQ(changes.size(), 2u);

    // painted: the highlighted colour aside, the material lines are in the
    // block's colour
    QImage painted(graph.GetExtent().size(), QImage::Format_RGB32);
    painted.fill(graph.BlockColor());
    graph.PaintAll(&painted);
    EXPECT_NE(painted.pixelColor(block->Left, block->Middle()), graph.BlockColor())
        << "the block's frame";
    // a line below the first two material stripes, none below the last
    const QRgb line = QGuiApplication::palette().color(QPalette::Dark).rgb();
    const auto below = [&](size_t stripe) {
        const QRect text = block->Stripes[stripe]->TextRect;
        return painted.pixel(text.left() + 1, text.bottom() + 4);
    };
    EXPECT_EQ(below(1), line);
    EXPECT_EQ(below(2), line);
    EXPECT_NE(below(3), line);
}
