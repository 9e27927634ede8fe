#include "ui/widgets/zub_grid_helpers.h"

#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_tree_grid_view.h"
#include "ui/zub_draw_helpers.h"
#include "ui/zub_grid_model.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/gui/zub_wide_gui.h"

#include <QApplication>
#include <QCommonStyle>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

using namespace Qt::StringLiterals;

namespace
{

// The classic flat look: the "Windows" style where Qt has it, else the
// common style. One for the program, freed with the application.
QStyle *ClassicStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        QStyle *created = QStyleFactory::create(u"Windows"_s);
        if (!created)
            created = new QCommonStyle;
        created->setParent(qApp);
        style = created;
    }
    return style;
}

Qt::Alignment SectionAlignment(const QAbstractItemModel *model, int section)
{
    const QVariant value = model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole);
    const Qt::Alignment alignment = value.isValid() ? Qt::Alignment(value.toInt()) : Qt::AlignLeft;
    return alignment & Qt::AlignHorizontal_Mask;
}

QString BlankLineBreaks(QString text)
{
    return text.replace(CrLf, u" "_s);
}

} // namespace

// ---------------------------------------------------------------------------
// Sizes

void SetRowHeightFromFont(TQKTreeGridView *grid)
{
    const int height = QFontMetrics(grid->font(), grid).height() + 2;
    grid->SetDefaultRowHeight(height);
    if (!grid->header()->isHidden())
        grid->SetHeaderHeight(height);
}

void ScaleGridToScreen(TQKTreeGridView *grid)
{
    const int height = GetRowHeightForFont(grid->font());
    grid->SetDefaultRowHeight(height);
    grid->SetHeaderHeight(height);
    ScaleHeaderSections(grid->header());
}

void ScaleHeaderSections(QHeaderView *header)
{
    const int dpi = header->logicalDpiX();
    for (int section = 0; section < header->count(); ++section)
        header->resizeSection(section, MulDiv(header->sectionSize(section), dpi, 96));
}

void SetRowMultiline(TQKTreeGridView *grid, int row, int lineCount)
{
    const QModelIndex index = grid->IndexOfRow(row);
    if (index.isValid())
        grid->model()->setData(index, lineCount > 1, GridMultiLineRole);
}

void SetGridLineColors(TQKTreeGridView *grid)
{
    const QPalette &palette = grid->palette();
    grid->SetLinesColor(MeanColor(palette.color(QPalette::Button), palette.color(QPalette::Dark)));
}

// ---------------------------------------------------------------------------
// Drawing into cells

void DrawCheckBox(
    TQKTreeGridView *grid, bool checked, bool enabled, const QRect &rect, QPainter &painter)
{
    const int size = CheckBoxSizeForDpi(grid ? grid->logicalDpiX() : 96);
    QImage box(size, size, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);

    QStyleOptionButton option;
    option.rect = QRect(0, 0, size, size);
    option.state = (checked ? QStyle::State_On : QStyle::State_Off)
        | (enabled ? QStyle::State_Enabled : QStyle::State_None);
    option.palette = grid ? grid->palette() : QApplication::palette();

    QStyle *style = ClassicStyle();
    const QWidget *widget = nullptr;
    if (grid && grid->ThemesActive()) {
        style = grid->style();
        widget = grid;
        // On a selected row the box stands on the selection colour.
        const QModelIndex under = grid->indexAt(QPoint(rect.left(), rect.top() + 1));
        if (under.isValid() && grid->selectionModel()
            && grid->selectionModel()->isSelected(under)) {
            const QPalette &palette = grid->palette();
            if (grid->hasFocus())
                box.fill(palette.color(QPalette::Active, QPalette::Highlight));
            else if (grid->HideSelection())
                box.fill(palette.color(QPalette::Base));
            else
                box.fill(palette.color(QPalette::Inactive, QPalette::Highlight));
        }
    }
    {
        QPainter boxPainter(&box);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &boxPainter, widget);
    }

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(CheckBoxPlacement(rect, size).topLeft(), box);
    painter.restore();
}

void DrawCheckBoxCell(TQKTreeGridView *grid, bool checked, QPainter &painter, const QRect &rect)
{
    DrawCheckBox(grid, checked, true, rect, painter);
}

bool DrawBooleanColumnCell(TQKTreeGridView *grid, const QModelIndex &index, QPainter &painter,
    int minimumLevel, int column, const QRect &rect)
{
    if (!grid || !grid->model() || !index.isValid())
        return false;
    if (grid->model()->headerData(column, Qt::Horizontal, GridFieldTypeRole).toInt() != sftBool)
        return false;
    if (grid->RowLevel(grid->RowOfIndex(index)) < minimumLevel)
        return false;
    const QString text = index.siblingAtColumn(column).data(Qt::DisplayRole).toString();
    DrawCheckBoxCell(grid, TextToBool(text), painter, rect);
    return true;
}

void DrawGridHeaderSection(TQKTreeGridView *grid, QHeaderView *header, QPainter &painter,
    bool pressed, const QRect &rect, int section)
{
    if (!header || !header->model())
        return;
    const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
    if (grid && grid->ThemesActive()) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = rect;
        option.section = section;
        option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
        option.text = QFontMetrics(painter.font())
                          .elidedText(text, Qt::ElideRight, std::max(0, rect.width() - 2 * margin));
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        header->style()->drawControl(QStyle::CE_HeaderLabel, &option, &painter, header);
        return;
    }
    const int textHeight = QFontMetrics(painter.font()).height();
    QRect textRect = rect;
    textRect.setTop(rect.top() + (rect.height() - textHeight + 1) / 2);
    const Qt::Alignment alignment = SectionAlignment(header->model(), section);
    const Qt::Alignment horizontal = (alignment & Qt::AlignHCenter) ? Qt::AlignHCenter
        : (alignment & Qt::AlignRight)                              ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
    painter.drawText(textRect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), text);
}

void DrawPictureAndAdvance(
    const QTreeView *tree, QPainter &painter, QRect &rect, const QImage &picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return;
    DrawPictureAdvance(painter, rect, picture, tree && tree->isRightToLeft());
}

void PrepareItemCanvas(const TQKTreeGridView *tree, const QModelIndex &index, QPainter &painter)
{
    QFont font = tree->font();
    const QVariant own = index.data(Qt::FontRole);
    if (own.canConvert<QFont>()) {
        const QFont item = own.value<QFont>();
        font.setBold(item.bold());
        font.setItalic(item.italic());
        font.setUnderline(item.underline());
        font.setStrikeOut(item.strikeOut());
    }
    painter.setFont(font);

    const QPalette &palette = tree->palette();
    const bool selected = tree->selectionModel() && tree->selectionModel()->isSelected(index);
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    if (selected) {
        if (tree->hasFocus()) {
            background = palette.color(QPalette::Active, QPalette::Highlight);
            text = palette.color(QPalette::Active, QPalette::HighlightedText);
        } else if (!tree->HideSelection()) {
            background = palette.color(QPalette::Inactive, QPalette::Highlight);
            text = palette.color(QPalette::Inactive, QPalette::HighlightedText);
        }
    }
    painter.setBrush(background);
    painter.setPen(text);
}

void DrawItemText(QPainter &painter, const QModelIndex &index, const QRect &cellRect,
    const QSize &textSize, QRect &textRect)
{
    textRect = QRect(textRect.left(), cellRect.top() + (cellRect.height() - textSize.height()) / 2,
        textSize.width(), textSize.height());
    QRect background = textRect.adjusted(-1, -1, 1, 1);
    background.setTop(std::max(background.top(), cellRect.top()));
    background.setBottom(std::min(background.bottom(), cellRect.bottom()));
    painter.fillRect(background, painter.brush());

    const bool multiLine = index.data(GridMultiLineRole).toBool();
    QString text = index.data(Qt::DisplayRole).toString();
    int flags = Qt::AlignVCenter;
    if (multiLine)
        text.replace(CrLf, u"\n"_s);
    else
        flags |= Qt::TextSingleLine;
    flags |= painter.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(textRect, flags, text);
}

QColor GetThemedHeaderColor(const TQKTreeGridView *grid)
{
    return grid->style()->standardPalette().color(QPalette::Button);
}

void StyleRowAsHeader(TQKTreeGridView *grid, const QModelIndex &index, int columnCount)
{
    QAbstractItemModel *model = grid->model();
    if (!model || !index.isValid())
        return;
    const int columns = model->columnCount(index.parent());
    grid->BeginUpdate();
    // The grid's own look first.
    for (int column = 0; column < columns; ++column) {
        const QModelIndex cell = index.siblingAtColumn(column);
        model->setData(cell, QVariant(), Qt::BackgroundRole);
        model->setData(cell, QVariant(), Qt::ForegroundRole);
        model->setData(cell, QVariant(), Qt::TextAlignmentRole);
        model->setData(cell, QVariant(), Qt::FontRole);
    }
    if (columnCount > 0) {
        const QColor colour = grid->ThemesActive()
            ? GetThemedHeaderColor(grid)
            : grid->header()->palette().color(QPalette::Button);
        // Every cell takes its section's alignment; the first columnCount
        // cells the header's colours.
        for (int column = 0; column < columns; ++column) {
            const QModelIndex cell = index.siblingAtColumn(column);
            model->setData(cell,
                QVariant::fromValue(SectionAlignment(model, column) | Qt::AlignVCenter),
                Qt::TextAlignmentRole);
            if (column < columnCount) {
                model->setData(cell, colour, Qt::BackgroundRole);
                model->setData(cell, QColor(Qt::black), Qt::ForegroundRole);
            }
        }
    }
    grid->EndUpdate();
}

void UpdateTreeLineHint(
    TQKTreeGridView *tree, QPainter &painter, const QModelIndex &index, int extraWidth)
{
    QFont font = painter.font();
    const QVariant own = index.data(Qt::FontRole);
    if (own.canConvert<QFont>() && own.value<QFont>().bold())
        font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    const int end = tree->visualRect(index).left() + width;
    tree->SetShowLineHints(end + extraWidth + 2 > tree->viewport()->width());
}

// ---------------------------------------------------------------------------
// Texts

QString GetGridCellText(const TQKTreeGridView *grid, int column, int row)
{
    return grid->IndexOfRow(row, column).data(Qt::DisplayRole).toString();
}

void CopyGridCellAtPos(TQKTreeGridView *grid, const QPoint &screenPoint, bool stripHtml)
{
    const QPoint point = grid->viewport()->mapFromGlobal(screenPoint);
    if (!grid->viewport()->rect().contains(point))
        return;
    const QModelIndex index = grid->indexAt(point);
    if (!index.isValid())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    CopyTextToClipboard(stripHtml ? HtmlLabelToText(text, true) : text);
}

QString GridToText(const TQKTreeGridView *grid, int startColumn, const QString &separator,
    const QString &indent, bool stripHtml, bool includeHiddenColumns)
{
    if (!grid->model())
        return QString();
    const QList<int> columns
        = grid->ColumnsInOrder(includeHiddenColumns).mid(std::max(startColumn, 0));
    QStringList values;
    for (int column : columns)
        values.append(
            BlankLineBreaks(grid->model()->headerData(column, Qt::Horizontal).toString()));
    QString text = values.join(separator);

    for (int row = 0; row < grid->RowCount(); ++row) {
        if (grid->IsRowHiddenInTree(row))
            continue;
        values.clear();
        for (int column : columns) {
            const QString cell = GetGridCellText(grid, column, row);
            values.append(BlankLineBreaks(stripHtml ? HtmlLabelToText(cell, true) : cell));
        }
        text += CrLf;
        if (!indent.isEmpty())
            text += indent.repeated(grid->RowLevel(row));
        text += values.join(separator);
    }
    return text;
}

void CopyGridToClipboard(
    const TQKTreeGridView *grid, int startColumn, bool includeHiddenColumns, bool stripHtml)
{
    CopyTextToClipboard(
        GridToText(grid, startColumn, u"\t"_s, QString(), stripHtml, includeHiddenColumns));
}

void GridToStringArray(const TQKTreeGridView *grid, TCustom2DStringArray &table, bool allColumns,
    bool withHeader, bool includeHiddenRows, bool htmlOneLine, const QString &indent,
    bool stripHtml)
{
    table.Clear();
    const QList<int> columns = grid->ColumnsInOrder(allColumns);
    table.SetColCount(int(columns.size()));
    if (!grid->model())
        return;
    if (withHeader) {
        QStringList captions;
        for (int column : columns)
            captions.append(grid->model()->headerData(column, Qt::Horizontal).toString());
        table.AddRow(captions);
    }
    for (int row = 0; row < grid->RowCount(); ++row) {
        if (!includeHiddenRows && grid->IsRowHiddenInTree(row))
            continue;
        QStringList cells;
        for (int column : columns) {
            const QString text = GetGridCellText(grid, column, row);
            cells.append(stripHtml ? HtmlLabelToText(text, htmlOneLine) : text);
        }
        if (!indent.isEmpty() && !columns.isEmpty())
            cells[0] = indent.repeated(grid->RowLevel(row))
                + GetGridCellText(grid, columns.first(), row);
        table.AddRow(cells);
    }
}

bool IsRowInView(const TQKTreeGridView *grid, int row)
{
    return grid->IsRowInView(row);
}

QPoint GetMouseDownPoint(const TQKTreeGridView *grid)
{
    return grid->MouseDownPoint();
}
