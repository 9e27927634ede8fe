/*
 * Turns a substitution chain into blocks and arrows, paints them and answers the mouse. Build
 * places the anchor's block, lays out the backward sets to its left and the forward sets to its
 * right, shifts the result into the canvas and thickens the arrows leading to a highlighted
 * material. PaintAll and GetExtent then work on that result. m_objects owns the blocks and arrows;
 * the arrows' ends, m_hovered and m_anchorBlock merely point into it and end with the next Build.
 * Mouse moves update hover marks and report through OnChange, while clicks end in the handlers set
 * from outside.
 */
#include "relatedinfo/widgets/zub_subst_anz.h"

#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_flyer.h"
#include "ui/zub_pictures.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

constexpr int HeadPictureSize = 16;
// Used for measuring, for placing the stripes and for the separator line, so these three have to
// change together.
constexpr int StripeGap = 6;

// Asks for the application palette anew at each call, so a changed theme shows with the next
// painting.
QPalette Palette()
{
    return QGuiApplication::palette();
}

// The highlighted material's text colour.
const QColor HighlightText(0x22, 0x00, 0x00);

} // namespace

// --- stripes -------------------------------------------------------------------------------

bool TSubstBlockStripe::HitTest(int x, int y)
{
    // Besides answering, this stores the result in Hovered. Code that must not change the hover
    // state, such as HasHint and FillHint, compares the rectangles itself.
    const QPoint at(x, y);
    Hovered = TextRect.contains(at) || (!PictureRect.isEmpty() && PictureRect.contains(at));
    return Hovered;
}

void TSubstBlockStripe::Offset(int dx, int dy)
{
    TextRect.translate(dx, dy);
    if (!PictureRect.isEmpty())
        PictureRect.translate(dx, dy);
    PictureX += dx;
}

// --- blocks --------------------------------------------------------------------------------

TSubstBlockStripe *TSubstBlock::StripeAt(int x, int y)
{
    TSubstBlockStripe *found = nullptr;
    // The loop goes on after a hit, and HitTest stands before the check of found, because the call
    // also refreshes the Hovered flag of the remaining stripes. Stopping early would leave an old
    // mark on a stripe the mouse has left.
    for (const auto &stripe : Stripes) {
        if (stripe->HitTest(x, y) && found == nullptr)
            found = stripe.get();
    }
    return found;
}

// Works on coordinates relative to the block, so it has to run before the stripes are moved to the
// block's place. The first material keeps the top FillBlock gave it; each later one follows the
// one above. A stripe at 30 with height 13 ends at 43, so the next starts at 49.
void TSubstBlock::ArrangeStripes()
{
    if (Stripes.empty())
        return;
    TSubstBlockStripe &head = *Stripes.front();
    head.TextRect.moveTop(6);
    head.TextRect.setBottom(head.TextRect.bottom() + 8);
    int bottom = -1;
    for (size_t i = 1; i < Stripes.size(); ++i) {
        TSubstBlockStripe &stripe = *Stripes[i];
        if (i > 1)
            stripe.TextRect.moveTop(bottom + StripeGap);
        bottom = stripe.TextRect.top() + std::max(stripe.TextRect.height(), 0);
    }
    for (const auto &stripe : Stripes) {
        // The picture area can be set once the text tops are final. A stripe without pictures gets
        // an empty rectangle, which the hit tests check for.
        if (stripe->Pictures.Count() > 0)
            stripe->PictureRect = QRect(
                stripe->PictureX, stripe->TextRect.top(), stripe->Pictures.Width(), HeadPictureSize);
        else
            stripe->PictureRect = QRect();
    }
}

void TSubstBlock::Offset(int dx, int dy)
{
    Left += dx;
    Top += dy;
    for (const auto &stripe : Stripes)
        stripe->Offset(dx, dy);
}

// The edges belong to the block. Unlike the test of a stripe, this one changes no state.
bool TSubstBlock::HitTest(int x, int y)
{
    return x >= Left && x <= Right() && y >= Top && y <= Bottom();
}

void TSubstBlock::Paint(QPainter &painter, const TSubstAnz &graph)
{
    const QPalette palette = Palette();
    const QColor fill = graph.BlockColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::SolidLine));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(Left, Top, Width, Height), 2, 2);
    if (Hovered) {
        painter.setPen(QPen(palette.color(QPalette::Shadow), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRect(Left + 1, Top + 1, Width - 2, Height - 2), 2, 2);
    }
    int x = Left + InnerMargin;
    for (const QImage &picture : std::as_const(HeadPictures)) {
        painter.drawImage(QPoint(x, Top + InnerMargin), picture);
        x += picture.width() + 4;
    }
    for (size_t i = 0; i < Stripes.size(); ++i) {
        TSubstBlockStripe &stripe = *Stripes[i];
        // The inner save and restore keep the bold font of a highlighted stripe from reaching the
        // stripes below it.
        painter.save();
        QColor text = stripe.Hovered ? palette.color(QPalette::Link)
                                     : palette.color(QPalette::ButtonText);
        // Set after the hover colour, so a highlighted material keeps its own colour under the
        // mouse.
        if (stripe.Highlighted)
            text = HighlightText;
        if (stripe.Pictures.Count() > 0) {
            const QImage &strip = stripe.Pictures.GetBitmap(false, false, fill, fill);
            if (!strip.isNull())
                painter.drawImage(QPoint(stripe.PictureX, stripe.TextRect.top()), strip);
        }
        painter.setPen(text);
        QFont font = painter.font();
        if (stripe.Highlighted)
            font.setBold(true);
        painter.setFont(font);
        painter.drawText(stripe.TextRect, Qt::AlignLeft | Qt::AlignTop, stripe.Text);
        painter.restore();
        // a line below every material stripe but the last
        if (i > 0 && i + 1 < Stripes.size()) {
            painter.setPen(QPen(palette.color(QPalette::Dark), 1));
            // QRect::bottom() is the last row inside the rectangle, so 1 leads to the edge and 3
            // to the middle of the gap. A stripe at 30 with height 13 has bottom 42; the line lies
            // at 46, halfway between 43 and 49.
            const int y = stripe.TextRect.bottom() + 1 + 3;
            painter.drawLine(stripe.TextRect.left(), y, stripe.TextRect.right(), y);
        }
    }
    painter.restore();
}

// --- arrows --------------------------------------------------------------------------------

void TSubstArrow::ComputePoints()
{
    if (Direction == 0) {
        Start = QPoint(Source->Right(), Source->Middle());
        End = QPoint(Target->Left, Target->Middle());
    } else {
        Start = QPoint(Target->Right(), Target->Middle());
        End = QPoint(Source->Left, Source->Middle());
    }
    // Halving block heights can leave the two middles one pixel apart; the end is then put on the
    // start's height so that the line shows no tiny step.
    if (std::abs(Start.y() - End.y()) < 2)
        End.setY(Start.y());
}

// The picture lies on the horizontal piece beside the target block: after the bend for a forward
// arrow, at the start for a backward one. There the arrows of sibling sets run apart, while near
// the source they share a line. An empty result means there is nothing to hit.
QRect TSubstArrow::PictureRect() const
{
    if (!HasDetails || Picture.isNull())
        return QRect();
    const int height = Picture.height();
    if (Direction == 1)
        return QRect(Start.x() + PictureOffset, Start.y() - height / 2, Picture.width(), height);
    return QRect(
        Start.x() + BendOffset + PictureOffset, End.y() - height / 2, Picture.width(), height);
}

void TSubstArrow::Paint(QPainter &painter, const TSubstAnz &graph)
{
    const QPalette palette = Palette();
    const QColor color = Hovered ? palette.color(QPalette::Highlight) : QColor(Qt::black);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, PenWidth));
    // The bend lies at a fixed distance from the source block in both directions, so the arrows of
    // one source share their vertical line.
    const int bendX = Direction == 0 ? Start.x() + BendOffset : End.x() - BendOffset;
    // The line stops 3 pixels before the end, leaving the tip to the triangle.
    const QPoint points[] = { Start, QPoint(bendX, Start.y()), QPoint(bendX, End.y()),
        QPoint(End.x() - 3, End.y()) };
    painter.drawPolyline(points, 4);

    // the head: a triangle of 50 degrees with its tip at the end
    const double angle = 25.0 * M_PI / 180.0;
    const QPointF tip(End);
    const QPointF upper(End.x() - 10.0 * std::cos(angle), End.y() - 10.0 * std::sin(angle));
    const QPointF lower(End.x() - 10.0 * std::cos(angle), End.y() + 10.0 * std::sin(angle));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(color, 1));
    painter.setBrush(PenWidth > 1 ? color : graph.BlockColor());
    const QPointF head[] = { tip, upper, lower };
    painter.drawPolygon(head, 3);
    if (HasDetails && !Picture.isNull())
        painter.drawImage(PictureRect().topLeft(), Picture);
    painter.restore();
}

void TSubstArrow::Offset(int dx, int dy)
{
    Start += QPoint(dx, dy);
    End += QPoint(dx, dy);
}

bool TSubstArrow::HitTest(int x, int y)
{
    const QRect picture = PictureRect();
    return !picture.isEmpty() && picture.contains(x, y);
}

// --- the graph -----------------------------------------------------------------------------

TSubstAnz::TSubstAnz()
{
    // The calculator FillBlock falls back to when no material of a set brings its own.
    m_headIcons.Init({});
    try {
        GetNamedPng(u"ImgRelatedInfo"_s, m_relatedInfo);
    } catch (const std::exception &) {
        m_relatedInfo = QImage(); // a theme without the picture: arrows show none
    }
}

TSubstAnz::~TSubstAnz() = default;

QColor TSubstAnz::BlockColor() const
{
    return Palette().color(QPalette::Button);
}

QSize TSubstAnz::TextSize(const QString &text) const
{
    // Empty text counts as no line at all, so a set without head text and head pictures gets no
    // head row in MeasureSet.
    if (text.isEmpty())
        return QSize(0, 0);
    const QFontMetrics metrics(m_font);
    return metrics
        .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text)
        .size();
}

// Computes the size of a set's block from its texts, pictures and margins with the font Build has
// stored. The result is kept in the set, so a later call returns it without looking at the texts
// or the font again.
QSize TSubstAnz::MeasureSet(TSubstSet &set) const
{
    if (set.Measure.Measured)
        return set.Measure.Extent.size();
    // the head pictures: anchor, basket, related information
    const bool details = set.HasFieldDetails();
    const int headHeight = set.IsAnchor || details || set.Orderable ? HeadPictureSize : 0;
    int headWidth = set.IsAnchor ? HeadPictureSize : 0;
    // Pictures after the first also cost a gap: anchor, basket and details together take 48 pixels
    // plus two gaps.
    for (bool present : { set.Orderable, details }) {
        if (present)
            headWidth += headWidth > 0 ? TSubstBlock::HeadPictureGap + HeadPictureSize
                                       : HeadPictureSize;
    }
    const QSize head = TextSize(set.HeadText);
    QStringList lines;
    int column = headWidth;
    for (int i = 0; i < set.Materials.Count(); ++i) {
        const TSubstMat &material = *set.Materials.Item(i);
        lines.append(material.StripeText);
        if (material.IconCalculator != nullptr)
            column = std::max(column, material.IconCalculator->ColumnWidth);
    }
    // The lines are measured as one text, which lacks the space between stripes. Two lines of 13
    // pixels give 26, and the gap makes it 32.
    QSize stripes = TextSize(lines.join(u"\r\n"_s));
    if (!lines.isEmpty())
        stripes.setHeight(stripes.height() + StripeGap * (int(lines.size()) - 1));
    const int width = std::max(head.width(), stripes.width()) + TSubstBlock::InnerMargin + column
        + TSubstBlock::PictureGap + TSubstBlock::InnerMargin;
    const int h = std::max(head.height(), headHeight);
    const int height = TSubstBlock::InnerMargin + h + (h > 0 ? TSubstBlock::InnerMargin : 0)
        + stripes.height() + 2 + TSubstBlock::InnerMargin;
    set.Measure.Measured = true;
    set.Measure.Extent = QRect(0, 0, width, height);
    return set.Measure.Extent.size();
}

// The width is that of the widest block in this one column; deeper columns do not count. The
// height gives each set the larger of its own block and its whole subtree. A block of 40 with a
// subtree of 100 and a block of 60 without followers need 160 plus one BlockGap. An empty list
// measures 0 by 0, which ends the recursion.
QSize TSubstAnz::MeasureSetList(TSubstSetList &list) const
{
    if (list.Measure.Measured)
        return list.Measure.Extent.size();
    int width = 0;
    int height = 0;
    for (int i = 0; i < list.Count(); ++i) {
        TSubstSet &set = *list.Item(i);
        const QSize size = MeasureSet(set);
        width = std::max(width, size.width());
        height += std::max(size.height(), MeasureSetList(set.NextSets()).height());
    }
    if (list.Count() > 1)
        height += BlockGap * (list.Count() - 1);
    list.Measure.Measured = true;
    list.Measure.Extent = QRect(0, 0, width, height);
    return list.Measure.Extent.size();
}

// Copies a set into a block and returns whether one of its materials is highlighted. The stripes
// get coordinates relative to the block's corner; position and size of the block are left to the
// caller.
bool TSubstAnz::FillBlock(TSubstBlock &block, TSubstSet &set, int index, bool orderable,
    int direction, bool anchor)
{
    block.SetNr = set.SetNr;
    block.SetVer = set.SetVer;
    block.Direction = direction;
    block.Orderable = orderable;
    block.IsAnchorBlock = anchor;
    block.Index = index;

    TIconCalculatorSubstitution *calculator = &m_headIcons;
    int column = calculator->ColumnWidth;
    // The first material that has a calculator decides for the whole block.
    for (int i = 0; i < set.Materials.Count(); ++i) {
        if (TIconCalculatorSubstitution *own = set.Materials.Item(i)->IconCalculator) {
            calculator = own;
            column = own->ColumnWidth;
            break;
        }
    }
    const bool hasMaterials = set.Materials.Count() > 0;
    TStueckRowIcons headPictures;
    calculator->CalcSetIcons(anchor, orderable, headPictures, set.HasFieldDetails());
    int stripWidth = 0;
    // Without materials the strip stays 0 wide and the head gets no pictures, even if the
    // calculator supplied some.
    if (hasMaterials) {
        stripWidth = headPictures.Width();
        for (int i = 0; i < set.Materials.Count(); ++i)
            stripWidth = std::max(stripWidth, set.Materials.Item(i)->Icons.Width());
    }
    block.PictureStripWidth = stripWidth;

    auto head = std::make_unique<TSubstBlockStripe>();
    head->Kind = 0;
    head->Text = set.HeadText;
    if (hasMaterials) {
        QList<TImagePosRec> icons;
        for (int i = 0; i < headPictures.Count(); ++i)
            icons.append(headPictures.Icon(i));
        head->Pictures.SetIcons(icons);
    }
    // Texts start to the right of the widest picture strip in the block, so pictures of differing
    // width do not push single lines out of the column.
    const int textX = TSubstBlock::PictureGap + TSubstBlock::InnerMargin + stripWidth;
    head->TextRect = QRect(QPoint(textX, TSubstBlock::InnerMargin), TextSize(set.HeadText));
    head->PictureX = TSubstBlock::InnerMargin;
    const int headHeight
        = std::max(head->TextRect.height(), head->Pictures.Count() > 0 ? HeadPictureSize : 0);
    int y = headHeight > 0 ? TSubstBlock::InnerMargin + headHeight + TSubstBlock::InnerMargin
                           : TSubstBlock::InnerMargin;
    // The head has to be stripe 0: ArrangeStripes, Paint, MouseUp and the hint methods treat the
    // first stripe as the head and begin with the materials at index 1.
    block.Stripes.push_back(std::move(head));

    bool highlighted = false;
    const int materialX = std::max(textX, TSubstBlock::InnerMargin + column);
    for (int i = 0; i < set.Materials.Count(); ++i) {
        const TSubstMat &material = *set.Materials.Item(i);
        auto stripe = std::make_unique<TSubstBlockStripe>();
        stripe->Kind = 1;
        stripe->Text = material.StripeText;
        QList<TImagePosRec> icons;
        for (int p = 0; p < material.Icons.Count(); ++p)
            icons.append(material.Icons.Icon(p));
        stripe->Pictures.SetIcons(icons);
        stripe->Details.Assign(material.Details);
        stripe->Highlighted = material.Highlighted;
        stripe->SetNr = material.SetNr;
        stripe->SetVer = material.SetVer;
        stripe->Row = material.Row;
        stripe->MatNr = material.MatNr;
        stripe->MatVer = material.MatVer;
        stripe->MatText = material.MatText;
        stripe->OrderNr = material.OrderNr;
        stripe->Menge = material.Menge;
        stripe->Mengeart = material.Mengeart;
        stripe->Orderable = material.Orderable;
        stripe->ClickHandler = material.ClickHandler;
        stripe->TextRect = QRect(QPoint(materialX, y), TextSize(material.StripeText));
        stripe->PictureX = TSubstBlock::InnerMargin;
        y = stripe->TextRect.top() + stripe->TextRect.height() + StripeGap;
        highlighted = highlighted || material.Highlighted;
        block.Stripes.push_back(std::move(stripe));
    }
    block.ArrangeStripes();
    return highlighted;
}

void TSubstAnz::Build(TSubstAnker &anchor, QImage *canvas, bool orderEnabled, const QFont &font)
{
    // Leaves before anything is cleared, so a call without a canvas keeps the former graph.
    if (canvas == nullptr)
        return;
    ClearObjects(canvas);
    // The font has to be stored before FillBlock and MeasureSet run, as both measure text with it.
    m_font = font;
    auto block = std::make_unique<TSubstBlock>();
    TSubstBlock *anchorBlock = block.get();
    TSubstSet &set = anchor.AnchorSet;
    FillBlock(*anchorBlock, set, 0, orderEnabled && set.Orderable, 0, true);
    const QSize size = MeasureSet(set);
    anchorBlock->Width = size.width();
    anchorBlock->Height = size.height();
    m_objects.push_back(std::move(block));
    m_anchorBlock = anchorBlock;
    if (anchor.BackwardSets.Count() > 0)
        LayoutSetList(anchorBlock, 1, 1, anchor.BackwardSets, orderEnabled);
    if (anchor.ForwardSets.Count() > 0)
        LayoutSetList(anchorBlock, 1, 0, anchor.ForwardSets, orderEnabled);
    // Needs the finished layout, because backward sets extend the graph to the left of the anchor.
    Normalize();
    PropagateBoldArrows();
}

// Places one column of sets beside its parent and calls itself for the sets that follow each of
// them. A direction of 1 grows to the left, 0 to the right, and the whole branch keeps it.
void TSubstAnz::LayoutSetList(
    TSubstBlock *parent, int depth, int direction, TSubstSetList &list, bool orderEnabled)
{
    const QSize measured = MeasureSetList(list);
    const int columnWidth = measured.width();
    const int height = measured.height() + 4;
    const int count = list.Count();
    // The column is placed around the parent's middle. For a single set 40 high, height is 44, top
    // lies 22 above the middle and y 20 above it, so the block is centred on its parent.
    const int top = (parent->Top + parent->Height / 2) - (height / 2 - (count - 1) * BlockGap / 2);
    int y = top + 2;
    for (int i = 0; i < count; ++i) {
        TSubstSet &set = *list.Item(i);
        // A set of another depth gets neither block nor arrow, takes no room in the column, and
        // its followers are not visited from here.
        if (set.Depth != depth)
            continue;
        auto owned = std::make_unique<TSubstBlock>();
        TSubstBlock *block = owned.get();
        const bool highlighted
            = FillBlock(*block, set, i, orderEnabled && set.Orderable, direction, false);
        // Blocks of a column share the width of the widest one, so their edges line up. The height
        // remains their own.
        block->Width = columnWidth;
        block->Height = MeasureSet(set).height();
        block->Left = direction == 1 ? parent->Left - ColumnGap - columnWidth
                                     : parent->Left + parent->Width + ColumnGap;
        const int next = MeasureSetList(set.NextSets()).height();
        // A subtree higher than the block sets the room, and the block is centred in it: with y at
        // 0, a subtree of 100 and a block of 40, the top is 30 and the next set starts at 100 plus
        // BlockGap.
        if (block->Height < next) {
            block->Top = next / 2 + y - block->Height / 2;
            y += next + BlockGap;
        } else {
            block->Top = y;
            y += block->Height + BlockGap;
        }
        block->Details.Assign(set.FieldDetails);
        if (set.FieldDetails.Count() > 0) {
            block->HasDetails = true;
            if (!m_relatedInfo.isNull())
                block->HeadPictures.append(m_relatedInfo);
        }
        // Just the stripes are moved, as Left and Top already hold the final place in the layout;
        // Offset of the block would add them a second time.
        for (const auto &stripe : block->Stripes)
            stripe->Offset(block->Left, block->Top);
        m_objects.push_back(std::move(owned));

        auto arrow = std::make_unique<TSubstArrow>();
        // Plain pointers to blocks owned by m_objects. They stay valid while the vector grows,
        // since it moves the owning pointers and not the blocks.
        arrow->Source = parent;
        arrow->Target = block;
        arrow->Direction = direction;
        // Width 2 is also the mark PropagateBoldArrows looks for, so another width here would
        // break the thick path to the anchor.
        arrow->PenWidth = highlighted ? 2 : 1;
        arrow->Text = set.ArrowText;
        arrow->Details.Assign(set.ArrowDetails);
        // The text decides, not the details: an arrow with text alone still shows its picture and
        // a hint, and one without text has no area to hit.
        arrow->HasDetails = !set.ArrowText.isEmpty();
        arrow->Picture = m_relatedInfo;
        arrow->ComputePoints();
        m_objects.push_back(std::move(arrow));

        if (set.NextSets().Count() > 0)
            LayoutSetList(block, depth + 1, direction, set.NextSets(), orderEnabled);
    }
}

void TSubstAnz::Normalize()
{
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    for (TSubstBlock *block : Blocks()) {
        left = std::min(left, block->Left);
        top = std::min(top, block->Top);
    }
    // Without blocks both values are still the largest int, and adding the margin would overflow.
    if (left == std::numeric_limits<int>::max())
        return;
    // With the leftmost edge at -300, dx is 300 plus Margin and that edge lands at Margin.
    const int dx = std::abs(left) + Margin;
    const int dy = std::abs(top) + Margin;
    for (const auto &object : m_objects) {
        if (dynamic_cast<TSubstBlock *>(object.get()) != nullptr)
            object->Offset(dx, dy);
    }
    // the arrows follow their blocks
    for (TSubstArrow *arrow : Arrows())
        arrow->ComputePoints();
}

// Thickens the path from each highlighted block back to the anchor. In a chain anchor, A, B, C
// with C highlighted, the arrow to C starts thick; the first pass thickens the one to B, the
// second the one to A, and the third changes nothing. It ends because widths are raised and never
// lowered.
void TSubstAnz::PropagateBoldArrows()
{
    const QList<TSubstArrow *> arrows = Arrows();
    bool changed = true;
    while (changed) {
        changed = false;
        for (TSubstArrow *arrow : arrows) {
            if (arrow->PenWidth != 2 || arrow->Source == m_anchorBlock)
                continue;
            TSubstArrow *leading = nullptr;
            // LayoutSetList creates one arrow per placed block, so there is a single arrow to find
            // that leads to the source.
            for (TSubstArrow *candidate : arrows) {
                if (candidate->Target == arrow->Source)
                    leading = candidate;
            }
            if (leading != nullptr && leading->PenWidth != 2) {
                leading->PenWidth = 2;
                changed = true;
            }
        }
    }
}

void TSubstAnz::ClearObjects(QImage *)
{
    // Both pointers refer to objects that are freed here; left as they are, the next mouse move
    // would use a freed block.
    m_hovered = nullptr;
    m_anchorBlock = nullptr;
    m_objects.clear();
}

void TSubstAnz::PaintAll(QImage *canvas)
{
    if (canvas == nullptr || canvas->isNull())
        return;
    QPainter painter(canvas);
    painter.setFont(m_font);
    for (const auto &object : m_objects)
        object->Paint(painter, *this);
}

QRect TSubstAnz::GetExtent() const
{
    // Starting at 0 keeps the origin inside the extent, and an empty graph still yields the
    // margin. Arrows are not counted, as they run between blocks.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    for (TSubstBlock *block : Blocks()) {
        left = std::min(left, block->Left);
        top = std::min(top, block->Top);
        right = std::max(right, block->Right());
        bottom = std::max(bottom, block->Bottom());
    }
    QRect extent;
    extent.setCoords(left, top, right + Margin, bottom + Margin);
    return extent;
}

QList<TSubstBlock *> TSubstAnz::Blocks() const
{
    QList<TSubstBlock *> blocks;
    for (const auto &object : m_objects) {
        if (auto *block = dynamic_cast<TSubstBlock *>(object.get()))
            blocks.append(block);
    }
    return blocks;
}

QList<TSubstArrow *> TSubstAnz::Arrows() const
{
    QList<TSubstArrow *> arrows;
    for (const auto &object : m_objects) {
        if (auto *arrow = dynamic_cast<TSubstArrow *>(object.get()))
            arrows.append(arrow);
    }
    return arrows;
}

// The first hit in the order of creation wins. Blocks answer with their whole area, arrows with
// their picture alone.
TSubstAnzObject *TSubstAnz::ObjectAt(int x, int y) const
{
    for (const auto &object : m_objects) {
        if (object->HitTest(x, y))
            return object.get();
    }
    return nullptr;
}

void TSubstAnz::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TSubstAnz::Unmark(TSubstAnzObject *object)
{
    if (object == nullptr)
        return;
    object->Hovered = false;
    if (auto *block = dynamic_cast<TSubstBlock *>(object)) {
        for (const auto &stripe : block->Stripes)
            stripe->Hovered = false;
        block->HoveredStripe = nullptr;
    }
}

// Keeps at most one object marked and calls Changed when the marked object or the stripe under the
// mouse differs from before. Moves that change neither cause no repaint.
void TSubstAnz::MouseMove(QImage *, int x, int y)
{
    if (!HoverTracking)
        return;
    TSubstAnzObject *object = ObjectAt(x, y);
    if (object == nullptr) {
        if (m_hovered != nullptr) {
            Unmark(m_hovered);
            m_hovered = nullptr;
            Changed();
        }
        return;
    }
    auto *block = dynamic_cast<TSubstBlock *>(object);
    // StripeAt has already renewed the hover flags of the stripes here; HoveredStripe remembers
    // the last one so that a change can be noticed.
    TSubstBlockStripe *stripe = block != nullptr ? block->StripeAt(x, y) : nullptr;
    if (object == m_hovered) {
        if (block != nullptr && stripe != block->HoveredStripe) {
            block->HoveredStripe = stripe;
            Changed();
        }
        return;
    }
    // from nothing, a block needs a stripe under the mouse
    if (m_hovered == nullptr && block != nullptr && stripe == nullptr)
        return;
    // Accepts null, which is the case when nothing was marked. The flags just set on the new block
    // are untouched, as it is a different object.
    Unmark(m_hovered);
    m_hovered = object;
    object->Hovered = true;
    if (block != nullptr)
        block->HoveredStripe = stripe;
    Changed();
}

void TSubstAnz::MouseDown(QImage *, int, int, Qt::MouseButton)
{
    // the page switches the press toggle off: the object only repaints
}

void TSubstAnz::MouseUp(QImage *, Qt::MouseButton button, int x, int y)
{
    // Blocks do not overlap: the first block under the point decides. An
    // event is the last thing done, as its handler may free the graph (an
    // order closes the window that shows it).
    TSubstBlock *block = nullptr;
    for (const auto &object : m_objects) {
        block = dynamic_cast<TSubstBlock *>(object.get());
        if (block != nullptr && block->HitTest(x, y))
            break;
        block = nullptr;
    }
    if (block == nullptr)
        return;
    // Pictures of the materials are tried first and react to any mouse button; the head pictures
    // and the block itself need the left one.
    for (size_t i = 1; i < block->Stripes.size(); ++i) {
        TSubstBlockStripe &stripe = *block->Stripes[i];
        if (stripe.PictureRect.isEmpty() || !stripe.PictureRect.contains(x, y)
            || stripe.Pictures.Count() == 0 || !stripe.ClickHandler)
            continue;
        const int picture = stripe.Pictures.IconAtX(x - stripe.PictureX);
        // A copy, because the stripe that holds the handler goes away if the handler frees the
        // graph.
        const TSubstIconClickHandler handler = stripe.ClickHandler;
        handler(stripe.Pictures.GetIconPluginIndex(picture), QPoint(x, y), stripe.SetNr,
            stripe.SetVer, stripe.Row);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    TSubstBlockStripe &head = *block->Stripes.front();
    QByteArray name;
    if (!head.PictureRect.isEmpty() && head.PictureRect.contains(x, y))
        name = head.Pictures.GetIconName(head.Pictures.IconAtX(x - head.PictureX));
    // Copied for the same reason as the stripe's handler. The anchor picture counts in the anchor
    // block, the basket in any block; a click elsewhere in the anchor block reports the block
    // itself, and elsewhere in other blocks nothing happens.
    std::function<void(TSubstAnz *, TSubstBlock *)> event;
    if (block->IsAnchorBlock && name == "ImgAnker")
        event = OnAnchorClick;
    else if (name == "ImgShopBasket")
        event = OnBasketClick;
    else if (block->IsAnchorBlock)
        event = OnAnchorBlockClick;
    if (event)
        event(this, block);
}

// Details of the block or arrow are enough for a hint anywhere on it. Otherwise the point has to
// lie on a material whose details hold at least one value.
bool TSubstAnz::HasHint(int x, int y) const
{
    TSubstAnzObject *object = ObjectAt(x, y);
    if (object == nullptr)
        return false;
    if (object->HasDetails)
        return true;
    if (auto *block = dynamic_cast<TSubstBlock *>(object)) {
        for (size_t i = 1; i < block->Stripes.size(); ++i) {
            TSubstBlockStripe &stripe = *block->Stripes[i];
            const QPoint at(x, y);
            if ((stripe.TextRect.contains(at)
                    || (!stripe.PictureRect.isEmpty() && stripe.PictureRect.contains(at)))
                && stripe.Details.Count() > 0 && !stripe.Details.AllValuesEmpty())
                return true;
        }
    }
    return false;
}

void TSubstAnz::FillHint(TFlyer &flyer, int x, int y, TVisObject *vis, TZubConfig *,
    const QString &language) const
{
    flyer.Clear();
    TSubstAnzObject *object = ObjectAt(x, y);
    if (object == nullptr)
        return;
    const TDetailObjects *details = nullptr;
    if (auto *block = dynamic_cast<TSubstBlock *>(object)) {
        for (size_t i = 1; i < block->Stripes.size() && details == nullptr; ++i) {
            TSubstBlockStripe &stripe = *block->Stripes[i];
            const QPoint at(x, y);
            if ((stripe.TextRect.contains(at)
                    || (!stripe.PictureRect.isEmpty() && stripe.PictureRect.contains(at)))
                && stripe.Details.Count() > 0)
                details = &stripe.Details;
        }
        // The details of the material under the mouse come first; those of the block serve when no
        // material there has any.
        if (details == nullptr && block->Details.Count() > 0)
            details = &block->Details;
    } else if (object->HasDetails) {
        details = &object->Details;
    }
    if (details == nullptr)
        return;
    const bool arrow = dynamic_cast<TSubstArrow *>(object) != nullptr;
    for (int row = 0; row < details->Count(); ++row) {
        const TDetailObject &detail = *details->Item(row);
        QString caption = detail.Caption;
        if (!caption.contains(u':'))
            caption += u':';
        // Splits at the first dot: "A.B.C" gives table "A" and field "B.C". A key without a dot
        // has no table, so its value is shown as escaped text without asking vis.
        const qsizetype dot = detail.Key.indexOf(u'.');
        const QString table = dot < 0 ? QString() : detail.Key.left(dot);
        const QString field = dot < 0 ? detail.Key : detail.Key.mid(dot + 1);
        QString value = detail.Value.toHtmlEscaped();
        if (vis != nullptr && !table.isEmpty()) {
            const QString html = vis->GetHtmlText(
                table, field, detail.Value, TVisObject::TypeOfField, false, nullptr, language);
            // An empty result for a value that is not empty is passed over, so the escaped raw
            // value remains visible.
            if (!html.isEmpty() || detail.Value.isEmpty())
                value = html;
        }
        QString left = caption.toHtmlEscaped();
        // In the first row of an arrow's hint, the arrow's text replaces the caption.
        if (arrow && row == 0)
            left = object->Text.toHtmlEscaped();
        flyer.SetCell(0, row, left);
        flyer.SetCell(1, row, value);
    }
    // For an arrow that has a text but no details, so that its hint is not empty.
    if (arrow && details->Count() == 0)
        flyer.SetCell(0, 0, object->Text.toHtmlEscaped());
}
