/*
 * Lays a tree view out as a table of cells and paints the cells in two stages. Painting enters at
 * DrawCellByRoutine through OnDrawCell, passes DrawGridCell, which fetches the text, and ends in
 * DrawGridCellText, which has PrepareGridCellText work out colours, font and rectangles before it
 * draws. Texts and columns live in the base grid's model. Row heights are kept here and reach the
 * view through the delegate's size hint, so a changed height needs a new layout to show.
 */
#include "controls/zub_adv_string_grid.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_grid_cells.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Columns searched when mapping visible column numbers.
constexpr int MaxMappedColumns = 512;

int Limit(int value, int minimum, int maximum)
{
    // The minimum is applied first, so a maximum below it wins: 30 with limits 50 and 40 gives 40.
    value = std::max(value, minimum);
    if (maximum > 0)
        value = std::min(value, maximum);
    return value;
}

// CR LF line breaks as the painter reads them.
QString PainterLines(const QString &text)
{
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s);
    return lines;
}

} // namespace

// Row heights of the grid's own; everything else as the string grid does it.
class TQKAdvGridDelegate : public TQKGridDelegate
{
public:
    explicit TQKAdvGridDelegate(TQKAdvStringGrid *grid)
        : TQKGridDelegate(grid)
        , m_grid(grid)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = TQKGridDelegate::sizeHint(option, index);
        // A result of 0 means that neither the row nor the grid has a height set; the base class's
        // hint then stays.
        const int height = m_grid->RowHeight(index.row());
        if (height > 0)
            size.setHeight(height);
        return size;
    }

private:
    TQKAdvStringGrid *m_grid;
};

TQKAdvStringGrid::TQKAdvStringGrid(QWidget *parent)
    : TQKStringGrid(parent)
{
    setItemDelegate(new TQKAdvGridDelegate(this));
    setHeaderHidden(true);
    // With uniform heights the view would size all rows alike and ignore the height of each row.
    setUniformRowHeights(false);
    SetMultiSelect(false);
    m_defaultRowHeight = GetRowHeightForFont(font());
    OnDrawCell
        = [this](QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) {
              return DrawCellByRoutine(painter, option, index);
          };
    SetColCount(5);
    SetRowCount(5);
}

int TQKAdvStringGrid::ColCount() const
{
    return GridModel()->ColumnCount();
}

void TQKAdvStringGrid::SetColCount(int count)
{
    GridModel()->SetColumnCount(std::max(count, 0));
}

int TQKAdvStringGrid::RowCount() const
{
    return GridModel()->rowCount();
}

// Rows come and go at the end, so the remaining rows keep their texts and heights. Going from 5 to
// 3 removes rows 3 and 4 with their stored heights; rows added later start at 0, the mark for the
// default height.
void TQKAdvStringGrid::SetRowCount(int count)
{
    count = std::max(count, 0);
    TQKGridModel *model = GridModel();
    const int current = model->rowCount();
    if (count > current) {
        for (int row = current; row < count; ++row)
            model->AddRow(QStringList());
    } else if (count < current) {
        model->removeRows(count, current - count);
    }
    m_rowHeights.resize(std::size_t(count), 0);
    RowsChanged();
}

// Reading outside the grid gives an empty string, whereas SetCell throws there.
QString TQKAdvStringGrid::Cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= ColCount() || row >= RowCount())
        return QString();
    return GridModel()->index(row, column).data(Qt::DisplayRole).toString();
}

void TQKAdvStringGrid::SetCell(int column, int row, const QString &text)
{
    if (column < 0 || row < 0 || column >= ColCount() || row >= RowCount())
        throw QKException(u"Grid index out of range"_s);
    GridModel()->SetText(GridModel()->index(row, column), text);
}

void TQKAdvStringGrid::SetFixedRows(int count)
{
    m_fixedRows = std::max(count, 0);
    viewport()->update();
}

void TQKAdvStringGrid::SetFixedCols(int count)
{
    m_fixedCols = std::max(count, 0);
    viewport()->update();
}

int TQKAdvStringGrid::Row() const
{
    return FocusedRow();
}

int TQKAdvStringGrid::Col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void TQKAdvStringGrid::HideColumn(int column)
{
    setColumnHidden(column, true);
}

void TQKAdvStringGrid::UnHideColumn(int column)
{
    setColumnHidden(column, false);
}

// A number outside the grid counts as not hidden. RealColumnIndex meets such numbers because it
// scans up to 512 columns whatever the grid's size.
bool TQKAdvStringGrid::IsHiddenColumn(int column) const
{
    return column >= 0 && column < ColCount() && isColumnHidden(column);
}

int TQKAdvStringGrid::NumHiddenColumns() const
{
    int count = 0;
    for (int column = 0; column < ColCount(); ++column) {
        if (isColumnHidden(column))
            ++count;
    }
    return count;
}

int TQKAdvStringGrid::ColWidth(int column) const
{
    return header()->sectionSize(column);
}

void TQKAdvStringGrid::SetColWidth(int column, int width)
{
    header()->resizeSection(column, std::max(width, 0));
}

// The size check covers rows that m_rowHeights has no entry for; they get the default height too.
int TQKAdvStringGrid::RowHeight(int row) const
{
    if (row >= 0 && std::size_t(row) < m_rowHeights.size() && m_rowHeights[std::size_t(row)] > 0)
        return m_rowHeights[std::size_t(row)];
    return m_defaultRowHeight;
}

// Rows outside the grid are ignored. A height of 0 or less is stored as 0, which puts the row back
// to the default height.
void TQKAdvStringGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    if (m_rowHeights.size() < std::size_t(RowCount()))
        m_rowHeights.resize(std::size_t(RowCount()), 0);
    m_rowHeights[std::size_t(row)] = std::max(height, 0);
    RowsChanged();
}

void TQKAdvStringGrid::SetDefaultGridRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 0);
    RowsChanged();
}

// The layout asks the delegate for the row heights again. It is skipped inside a batch;
// AutoSizeGridCells runs it itself once its batch is over.
void TQKAdvStringGrid::RowsChanged()
{
    if (!IsUpdating())
        doItemsLayout();
}

// An invalid colour means not set, so setting a default-constructed QColor brings the palette's
// colour back. The other colour getters work the same way.
QColor TQKAdvStringGrid::Color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Base);
}

QColor TQKAdvStringGrid::FixedColor() const
{
    return m_fixedColor.isValid() ? m_fixedColor : palette().color(QPalette::Button);
}

// QFont has no invalid value that could mean not set, hence the separate flag.
QFont TQKAdvStringGrid::FixedFont() const
{
    return m_hasFixedFont ? m_fixedFont : font();
}

QFont TQKAdvStringGrid::ActiveCellFont() const
{
    return m_hasActiveFont ? m_activeFont : font();
}

QColor TQKAdvStringGrid::SelectionColor() const
{
    return m_selectionColor.isValid() ? m_selectionColor : palette().color(QPalette::Highlight);
}

QColor TQKAdvStringGrid::SelectionTextColor() const
{
    return m_selectionTextColor.isValid() ? m_selectionTextColor
                                          : palette().color(QPalette::HighlightedText);
}

// Reduces the model's Qt alignment to the code the drawing routines take. Right is tested before
// centre; anything else, and a column outside the grid, gives 0.
int TQKAdvStringGrid::ColumnAlignment(int column) const
{
    if (column < 0 || column >= ColCount())
        return 0;
    const Qt::Alignment alignment = GridModel()->Section(column).Alignment;
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

bool TQKAdvStringGrid::DrawCellByRoutine(
    QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int row = RowOfIndex(index);
    const int column = index.column();
    TGridDrawState state;
    if (option.state & QStyle::State_Selected)
        state |= gdSelected;
    if (option.state & QStyle::State_HasFocus)
        state |= gdFocused;
    if (row < m_fixedRows || column < m_fixedCols)
        state |= gdFixed;
    // The picture is asked for at each paint and not kept, so the pointer has to stay valid only
    // until the cell is drawn.
    const QImage *picture = OnGetCellPicture ? OnGetCellPicture(column, row) : nullptr;
    DrawGridCell(this, painter, column, row, option.rect, state, ColumnAlignment(column), picture);
    return true;
}

// ---------------------------------------------------------------------------

void ClearGridRows(TQKAdvStringGrid &grid)
{
    grid.BeginUpdate();
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColCount(); ++column)
            grid.SetCell(column, row, QString());
    }
    // The first normal row was emptied above, so it can stay. A grid that had only fixed rows
    // gains a new empty row here.
    grid.SetRowCount(grid.FixedRows() + 1);
    grid.EndUpdate();
}

bool PrepareGridCellText(QWidget *gridWidget, const QString &text, int column, int row,
    const QRect &rect, TGridDrawState state, int alignment, const QImage *picture,
    TGridCellPaint &paint)
{
    auto *grid = qobject_cast<TQKAdvStringGrid *>(gridWidget);
    if (!grid)
        return false;
    paint = TGridCellPaint();
    // A cell of 100 by 20 at 0,0 gives x 2 to 97 and y 1 to 17. The second adjustment below leaves
    // x 4 to 95 and y 2 to 16, that is 92 by 15. The 8 and 5 pixels lost equal the grid's default
    // cell margins, so change these insets and the margins together.
    QRect inner = rect.adjusted(2, 1, -2, -2);
    const bool normal = row >= grid->FixedRows() && column >= grid->FixedCols();
    const bool active = grid->ActiveCellShow && row == grid->Row() && column == grid->Col();
    paint.Font = !normal ? grid->FixedFont() : active ? grid->ActiveCellFont() : grid->font();
    paint.TextColor = grid->palette().color(normal ? QPalette::Text : QPalette::ButtonText);
    paint.Brush = normal ? grid->Color() : grid->FixedColor();

    // Both glyphs have to be set before either is shown. SortColumn is compared with a real column
    // number, not a visible one.
    if (row < grid->FixedRows() && column == grid->SortColumn && grid->SortShow
        && !grid->SortUpGlyph.isNull() && !grid->SortDownGlyph.isNull())
        paint.Glyph = grid->SortDirection != sdAscending ? grid->SortUpGlyph : grid->SortDownGlyph;

    if (normal) {
        const TGridBanding &bands = grid->Bands;
        // The bands start at the first normal row. With one fixed row and lengths 2 and 1, rows 1
        // and 2 are primary, row 3 is secondary and row 4 is primary again. The test for a
        // positive period prevents a division by zero.
        const int period = bands.PrimaryLength + bands.SecondaryLength;
        if (bands.Active && period > 0) {
            const int offset = (row - grid->FixedRows()) % period;
            paint.Brush = offset < bands.PrimaryLength ? bands.PrimaryColor : bands.SecondaryColor;
        }
        // Selection colours replace the banding, and OnGetCellColor is not called for this row. In
        // other rows the handler receives the band colour as its brush.
        if (row == grid->Row() && grid->RowSelect) {
            paint.Brush = grid->SelectionColor();
            paint.TextColor = grid->SelectionTextColor();
        } else if (grid->OnGetCellColor) {
            QBrush brush(paint.Brush);
            grid->OnGetCellColor(*grid, row, column, state, brush, paint.Font, paint.TextColor);
            // Just the colour is kept; a pattern set by the handler has no effect.
            paint.Brush = brush.color();
        }
    }

    // Taken before inner shrinks again, because the fill of a fixed cell reaches further out than
    // its text.
    paint.FillRect = normal ? rect : inner;
    inner.adjust(2, 1, -2, -1);
    // The glyph takes its room from the right: one 10 pixels wide moves the right edge from 95 to
    // 85 and is placed at 86.
    if (!paint.Glyph.isNull())
        inner.setRight(inner.right() - paint.Glyph.width());

    paint.Flags = Qt::AlignTop;
    if (alignment == 1)
        paint.Flags |= Qt::AlignRight;
    else if (alignment == 2)
        paint.Flags |= Qt::AlignHCenter;
    else
        paint.Flags |= Qt::AlignLeft;

    if (picture && !picture->isNull()) {
        // The picture is centred vertically: 9 pixels high in a space of 15, it starts 3 pixels
        // down. A taller one starts above the space and is cut by the clip in DrawGridCellText.
        const QSize size = picture->deviceIndependentSize().toSize();
        paint.PictureRect
            = QRect(QPoint(inner.left(), inner.top() + (inner.height() - size.height()) / 2), size);
        inner.setLeft(inner.left() + size.width());
    }
    paint.TextRect = inner;
    // The font is final only here, since OnGetCellColor may have changed it; measuring earlier
    // could shorten the text to the wrong width.
    const QFontMetricsF metrics(paint.Font);
    paint.Text = TruncateLinesWithEllipsis(
        text, [&metrics](const QString &line) { return metrics.horizontalAdvance(line); },
        inner.width());
    paint.GlyphPos = QPoint(inner.right() + 1, inner.top() + 4);
    return true;
}

void DrawGridCellText(QWidget *grid, QPainter &painter, const QString &text, int column, int row,
    const QRect &rect, TGridDrawState state, int alignment, const QImage *picture)
{
    TGridCellPaint paint;
    if (!PrepareGridCellText(grid, text, column, row, rect, state, alignment, picture, paint))
        return;
    painter.save();
    // Intersecting keeps a clip the painter already has, so a partial repaint stays within its
    // area.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(paint.FillRect, paint.Brush);
    if (picture && !paint.PictureRect.isEmpty())
        painter.drawImage(paint.PictureRect, *picture);
    painter.setFont(paint.Font);
    painter.setPen(paint.TextColor);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Line breaks are converted only after the lines have been shortened.
    painter.drawText(paint.TextRect, paint.Flags, PainterLines(paint.Text));
    if (!paint.Glyph.isNull())
        painter.drawImage(paint.GlyphPos, paint.Glyph);
    painter.restore();
}

void DrawGridCell(QWidget *grid, QPainter &painter, int column, int row, const QRect &rect,
    TGridDrawState state, int alignment, const QImage *picture)
{
    auto *advanced = qobject_cast<TQKAdvStringGrid *>(grid);
    if (!advanced)
        return;
    DrawGridCellText(grid, painter, advanced->Cell(column, row), column, row, QRect(rect), state,
        alignment, picture);
}

// With column 1 hidden, the visible numbers 0, 1 and 2 give 0, 2 and 3. A number past the last
// visible column lands past the grid's end: with 5 columns, one of them hidden, 4 gives 5.
int RealColumnIndex(const TQKAdvStringGrid &grid, int visibleIndex)
{
    if (visibleIndex >= MaxMappedColumns || grid.NumHiddenColumns() == 0)
        return visibleIndex;
    int shown = 0;
    for (int column = 0; column < MaxMappedColumns; ++column) {
        if (grid.IsHiddenColumn(column))
            continue;
        if (shown == visibleIndex)
            return column;
        ++shown;
    }
    return 0;
}

// Each cell can only raise the size its column and row already have, so the largest need met
// remains at the end.
void AutoSizeGridCells(TQKAdvStringGrid &grid, bool fromZero, int extraWidth, int extraHeight)
{
    grid.BeginUpdate();
    const int firstColumn = fromZero ? 0 : grid.FixedCols();
    const int firstRow = fromZero ? 0 : grid.FixedRows();
    const QSize margins = grid.CellMargins();
    for (int visible = firstColumn; visible < grid.VisibleColCount(); ++visible) {
        const int column = RealColumnIndex(grid, visible);
        for (int row = firstRow; row < grid.RowCount(); ++row) {
            const bool fixed = row < grid.FixedRows() || column < grid.FixedCols();
            const bool active = grid.ActiveCellShow && row == grid.Row() && column == grid.Col();
            const QFont font = fixed ? grid.FixedFont()
                : active             ? grid.ActiveCellFont()
                                     : grid.font();
            // The huge rectangle does not confine the text, and without a wrap flag lines break
            // only at the text's own breaks.
            const QSize size
                = QFontMetrics(font)
                      .boundingRect(QRect(0, 0, 0x7FFF, 0x7FFF), Qt::AlignLeft | Qt::AlignTop,
                          PainterLines(grid.Cell(column, row)))
                      .size();
            // The limits bound the wanted size, not the present one. A text of 60 with margin 8
            // wants 68; a maximum of 50 cuts that to 50, and a column already 64 wide stays at 64.
            const int width = Limit(size.width() + margins.width() + extraWidth,
                grid.MinAutoSizeWidth, grid.MaxAutoSizeWidth);
            const int height = Limit(size.height() + margins.height() + extraHeight,
                grid.MinAutoSizeHeight, grid.MaxAutoSizeHeight);
            if (grid.ColWidth(column) < width)
                grid.SetColWidth(column, width);
            if (grid.RowHeight(row) < height)
                grid.SetRowHeight(row, height);
        }
    }
    grid.EndUpdate();
    // SetRowHeight skipped the layout during the batch, so the new heights take effect here in one
    // pass.
    grid.doItemsLayout();
}

#include "moc_zub_adv_string_grid.cpp"
