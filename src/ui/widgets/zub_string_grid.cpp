/*
 * Shows a model's rows in a grid, copies them to the clipboard as tab-separated lines, and pops up
 * a hint window for the cell under the mouse. The copy methods share text builders that leave out
 * hidden rows and columns. For hints, a one-second timer finds the cell under the cursor and asks
 * the OnGetHintCells handler for the contents; once a hint is visible, mouse moves update it
 * directly. Showing, hiding, model changes and the hint switch all start or stop that timer
 * through one test, CanShowHints or the lack of visibility. The record of the last hinted cell is
 * shared by all grids.
 */
#include "ui/widgets/zub_string_grid.h"

#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_grid_cells.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/gui/zub_wide_gui.h"

#include <QAbstractTextDocumentLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The cell that showed the last hint, one for all grids.
struct THintCell {
    int row = -1;
    int column = -1;
    int picture = -1;
    bool valid = false;

    // A cell that isn't valid equals nothing, not even itself, so the initial record never passes
    // for a cell already hinted.
    bool operator==(const THintCell &other) const
    {
        return valid && other.valid && row == other.row && column == other.column
            && picture == other.picture;
    }
};

THintCell &LastHintCell()
{
    static THintCell cell;
    return cell;
}

// A value for the clipboard: enclosed in double quotes (inner ones doubled)
// when it holds a line break.
QString QuoteValue(const QString &value)
{
    // Quotes alone don't cause quoting; only CrLf does. The value a"b, CrLf, c becomes "a""b,
    // CrLf, c" with the outer quotes included, which a spreadsheet reads as one cell.
    if (!value.contains(CrLf))
        return value;
    QString quoted = value;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// An HTML text of the hint window, drawn with its pictures.
class THintHtmlCell : public QWidget
{
public:
    // The QWidget base is built first, so font() already answers the font taken over from the
    // parent when the document is made.
    THintHtmlCell(const QString &html, QWidget *parent)
        : QWidget(parent)
        , m_document(html, font())
    {
    }

    QSize sizeHint() const override
    {
        // Rounded up, because cutting 40.2 to 40 would leave the text less room than it needs and
        // could wrap or clip it.
        return QSize(
            int(std::ceil(m_document.idealWidth())), int(std::ceil(m_document.size().height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, Qt::black);
        m_document.documentLayout()->draw(&painter, context);
    }

private:
    TQKHtmlCellDocument m_document;
};

} // namespace

// ---------------------------------------------------------------------------
// TQKStringGridHeader

TQKStringGridHeader::TQKStringGridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // Without tracking, Qt sends moves only while a button is held, and the grid's HeaderMouseMove
    // signal would stay silent on plain hovering.
    setMouseTracking(true);
}

// ---------------------------------------------------------------------------
// TQKStringGridHint

TQKStringGridHint::TQKStringGridHint(QWidget *parent)
    : QFrame(parent)
    , m_layout(new QGridLayout(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    setPalette(colours);
    setAutoFillBackground(true);
    m_layout->setContentsMargins(3, 2, 3, 2);
    m_layout->setHorizontalSpacing(6);
    m_layout->setVerticalSpacing(1);
    // Ties the window's size to the layout's size hint, so it follows the cells and can't be
    // resized otherwise.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    resize(0, 0);
    hide();
}

void TQKStringGridHint::Clear()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // takeAt hands over the layout item, and deleting that item does not delete its widget.
        // Both have to go, the widget first, because it is reached through the item.
        delete item->widget();
        delete item;
    }
    m_cells.SetRowCount(0);
    m_cells.SetColCount(0);
    resize(0, 0);
}

void TQKStringGridHint::SetCells(const TCustom2DStringArray &cells)
{
    // Has to come first: the widgets of the previous hint would otherwise stay in the layout
    // beneath the new ones.
    Clear();
    m_cells.Assign(&cells);
    // Only cells with text take room: the second column is as wide as 0 when
    // no row has a text there.
    for (int row = 0; row < cells.RowCount(); ++row) {
        for (int column = 0; column < cells.ColCount(); ++column) {
            // GetCell takes the column first, while addWidget below takes the row first.
            const QString text = cells.GetCell(column, row);
            if (text.isEmpty())
                continue;
            QWidget *cell = nullptr;
            if (IsHtmlText(text)) {
                cell = new THintHtmlCell(text, this);
            } else {
                auto *label = new QLabel(text, this);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                QPalette colours = label->palette();
                colours.setColor(QPalette::WindowText, Qt::black);
                label->setPalette(colours);
                cell = label;
            }
            m_layout->addWidget(cell, row, column, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    adjustSize();
}

// ---------------------------------------------------------------------------
// TQKStringGrid

TQKStringGrid::TQKStringGrid(QWidget *parent)
    : TQKTreeGridView(parent)
    , m_model(new TQKGridModel(this))
    , m_hint(new TQKStringGridHint(nullptr))
    , m_hintTimer(new QTimer(this))
{
    // The header is set before its viewport gets the event filter, as eventFilter recognises the
    // header's events by comparing with header()->viewport(). The hint starts without a parent;
    // CanShowHints gives it one later, when the grid itself has a parent.
    auto *gridHeader = new TQKStringGridHeader(this);
    setHeader(gridHeader);
    gridHeader->viewport()->installEventFilter(this);
    setModel(m_model);
    SetMultiSelect(true);

    m_hintTimer->setInterval(1000);
    connect(m_hintTimer, &QTimer::timeout, this, &TQKStringGrid::HintTimerStep);
}

TQKStringGrid::~TQKStringGrid()
{
    m_hintTimer->stop();
    // The hint is parented to the grid's parent and not to the grid, so destroying the grid would
    // not take it along.
    delete m_hint.data();
}

void TQKStringGrid::setModel(QAbstractItemModel *model)
{
    // Connections to the former model are cut first; otherwise its row changes would go on driving
    // the hint timer after the grid has moved to another model.
    for (const QMetaObject::Connection &connection : std::as_const(m_hintConnections))
        disconnect(connection);
    m_hintConnections.clear();
    TQKTreeGridView::setModel(model);
    if (!model)
        return;
    const auto update = [this] { UpdateHintTimer(); };
    m_hintConnections << connect(model, &QAbstractItemModel::rowsInserted, this, update)
                      << connect(model, &QAbstractItemModel::rowsRemoved, this, update)
                      << connect(model, &QAbstractItemModel::modelReset, this, update);
}

int TQKStringGrid::GetSelectedRow() const
{
    // This is the focused row, which need not match the selection: with several rows selected it
    // answers just one, and GetSelectedCount can differ from what it suggests.
    return FocusedRow();
}

void TQKStringGrid::SelectRow(int index)
{
    if (index < 0 || index >= RowCount())
        throw QKException(u"Row index out of bounds"_s);
    SelectOnly(IndexOfRow(index));
}

int TQKStringGrid::GetSelectedCount() const
{
    // selectedRows lists only rows selected across all their columns, so a row with a few selected
    // cells is not counted.
    return selectionModel() ? int(selectionModel()->selectedRows().size()) : 0;
}

QString TQKStringGrid::GetCellText(int row, int column, bool stripHtml) const
{
    if (column < 0 || !model() || column >= model()->columnCount(rootIndex())
        || isColumnHidden(column))
        return QString();
    const QString text = IndexOfRow(row, column).data(Qt::DisplayRole).toString();
    return stripHtml ? HtmlLabelToText(text, false) : text;
}

// Builds one line per visible row, with the values in the order ColumnsInOrder gives, joined by
// tabs. Two rows with a header come out as captions, CrLf, row, CrLf, row, CrLf.
QString TQKStringGrid::RowsText(bool selectedOnly, bool withHeader, bool stripHtml) const
{
    const QList<int> columns = ColumnsInOrder();
    QStringList lines;
    for (int row = 0; row < RowCount(); ++row) {
        if (IsRowHiddenInTree(row))
            continue;
        if (selectedOnly && !(selectionModel() && selectionModel()->isSelected(IndexOfRow(row))))
            continue;
        QStringList values;
        for (int column : columns)
            values.append(QuoteValue(GetCellText(row, column, stripHtml)));
        lines.append(values.join(u'\t'));
    }

    QString text;
    if (withHeader) {
        QStringList captions;
        for (int column : columns)
            captions.append(QuoteValue(model()->headerData(column, Qt::Horizontal).toString()));
        text = captions.join(u'\t');
        // With no rows the captions stand alone without a line end; with rows, the last line does
        // end in CrLf.
        if (!lines.isEmpty())
            text += CrLf;
    }
    for (const QString &line : std::as_const(lines))
        text += line + CrLf;
    return text;
}

QString TQKStringGrid::SelectedRowsText(bool withHeader, bool stripHtml) const
{
    return RowsText(true, withHeader, stripHtml);
}

QString TQKStringGrid::AllRowsText(bool withHeader, bool stripHtml) const
{
    return RowsText(false, withHeader, stripHtml);
}

QString TQKStringGrid::ColumnText(int column, bool selectedRowsOnly, bool stripHtml) const
{
    if (column < 0 || column >= header()->count() || isColumnHidden(column))
        return QString();
    QString text;
    for (int row = 0; row < RowCount(); ++row) {
        if (IsRowHiddenInTree(row))
            continue;
        if (selectedRowsOnly
            && !(selectionModel() && selectionModel()->isSelected(IndexOfRow(row))))
            continue;
        // Each value gets its own line, with CrLf after the last one too; no caption is written.
        text += QuoteValue(GetCellText(row, column, stripHtml)) + CrLf;
    }
    return text;
}

void TQKStringGrid::CopySelectedRows(bool withHeader, bool stripHtml)
{
    CopyTextToClipboard(SelectedRowsText(withHeader, stripHtml));
}

void TQKStringGrid::CopyAllRows(bool withHeader, bool stripHtml)
{
    CopyTextToClipboard(AllRowsText(withHeader, stripHtml));
}

void TQKStringGrid::CopyColumn(int column, bool selectedRowsOnly, bool stripHtml)
{
    // ColumnText would answer an empty text for such a column, and copying that would wipe the
    // clipboard. Returning here leaves its content alone.
    if (column < 0 || column >= header()->count() || isColumnHidden(column))
        return;
    CopyTextToClipboard(ColumnText(column, selectedRowsOnly, stripHtml));
}

void TQKStringGrid::CopyFocusedCell(int column, bool stripHtml)
{
    const int row = GetSelectedRow();
    if (row < 0 || column < 0 || column >= header()->count() || isColumnHidden(column))
        return;
    CopyTextToClipboard(QuoteValue(GetCellText(row, column, stripHtml)));
}

void TQKStringGrid::CopySelection()
{
    CopySelectedRows(false, true);
}

void TQKStringGrid::SetCompareItems(TQKGridCompare compare)
{
    m_model->SetCompare(std::move(compare));
}

// ---------------------------------------------------------------------------
// Row hints

void TQKStringGrid::SetShowHintWindow(bool on)
{
    m_showHintWindow = on;
    // mouseMoveEvent needs moves without a pressed button to follow the cursor. Tracking is left
    // on when hints are switched off again.
    if (on)
        setMouseTracking(true);
    if (!on)
        HideHint();
    UpdateHintTimer();
}

// More than a query: the first call made once the grid has a parent also moves the hint into that
// parent. As a sibling of the grid, the hint can reach past the grid's edges. An empty grid
// answers false, which is why the model's row signals call UpdateHintTimer.
bool TQKStringGrid::CanShowHints()
{
    if (m_hint && !m_hint->parentWidget() && parentWidget()) {
        m_hint->setParent(parentWidget());
        m_hint->hide();
    }
    return isVisible() && m_showHintWindow && m_hint && m_hint->parentWidget() && RowCount() > 0;
}

void TQKStringGrid::UpdateHintTimer()
{
    if (CanShowHints()) {
        // start() on a running timer begins the interval anew, so rows arriving faster than once a
        // second would keep putting the hint off without this check.
        if (!m_hintTimer->isActive())
            m_hintTimer->start();
    } else {
        m_hintTimer->stop();
    }
}

bool TQKStringGrid::HintTimerActive() const
{
    return m_hintTimer->isActive();
}

void TQKStringGrid::HintTimerStep()
{
    // Stopped for the length of the step, so the timer can't fire again into a handler that
    // processes events. It restarts only if hints are still possible afterwards.
    m_hintTimer->stop();
    try {
        if (!CanShowHints())
            return;
        UpdateHintAt(viewport()->mapFromGlobal(GetCursorPosSafe()));
        if (CanShowHints())
            m_hintTimer->start();
    } catch (const std::exception &e) {
        // After a failure the timer stays off until UpdateHintTimer runs again, for instance when
        // the model's rows change or the grid is shown again. The exception must not travel on
        // into Qt's event loop.
        qCDebug(lcUiWidgets) << "row hint timer stopped:" << GetExceptionMessage(e);
        m_hintTimer->stop();
    }
}

void TQKStringGrid::HideHint()
{
    if (m_hint) {
        m_hint->hide();
        m_hint->Clear();
    }
}

void TQKStringGrid::UpdateHintAt(const QPoint &point)
{
    // The timer reports the cursor wherever it is on the screen; outside the viewport it counts as
    // no cell, which hides the hint.
    const QModelIndex index = viewport()->rect().contains(point) ? indexAt(point) : QModelIndex();
    if (!index.isValid())
        HideHint();
    else
        ShowHintForCell(RowOfIndex(index), index.column(), point);
    UpdateMainForm();
}

void TQKStringGrid::ShowHintForCell(int row, int column, const QPoint &point)
{
    if (!OnGetHintCells || !m_hint || row < 0 || row >= RowCount() || column < 0
        || column >= header()->count())
        return;
    try {
        const QModelIndex index = IndexOfRow(row, column);
        THintCell current { row, column, PictureIndexAt(index, point), true };
        THintCell &last = LastHintCell();
        // The same cell keeps its visible hint without another call of the handler. The picture
        // index is part of the comparison, so moving to another picture inside one cell asks for a
        // new hint.
        if (m_hint->isVisible() && current == last)
            return;
        HideHint();
        // Copied before the shared record is overwritten through the reference, since the
        // comparison further down needs the earlier cell.
        const THintCell previous = last;
        last = current;

        T2DStringArray cells;
        bool show = false;
        // The handler fills the cells and must set show to true; it starts as false, so a handler
        // that does nothing leaves the hint hidden.
        OnGetHintCells(*this, cells, row, column, current.picture, point, show);
        if (!show)
            return;
        m_hint->SetCells(cells);
        if (!(current == previous))
            PlaceHint(row, column, index, point);
        m_hint->show();
        m_hint->raise();
    } catch (const std::exception &e) {
        qCDebug(lcUiWidgets) << "row hint failed:" << GetExceptionMessage(e);
        HideHint();
    }
}

void TQKStringGrid::PlaceHint(int row, int column, const QModelIndex &index, const QPoint &point)
{
    const QRect cell = visualRect(index);
    // In an HTML cell the hint follows the mouse sideways; in other cells it stays at the column's
    // start. For a cell and column starting at 120 with the mouse at 150, the offset is 30 and the
    // default left is 120 + 30 + 10 = 160; a plain cell gives 130.
    const int xOffset = IsHtmlCell(index) ? std::max(0, point.x() - cell.left()) : 0;
    const int top = OnGetHintTop ? OnGetHintTop(*this, row, column, xOffset) : cell.top();
    const int left = OnGetHintLeft ? OnGetHintLeft(*this, row, column, xOffset)
                                   : columnViewportPosition(column) + xOffset + 10;
    QWidget *parent = m_hint->parentWidget();
    // Left and top are in viewport coordinates, also when OnGetHintLeft or OnGetHintTop supplies
    // them, and are converted here for the hint's parent.
    m_hint->move(parent ? viewport()->mapTo(parent, QPoint(left, top))
                        : viewport()->mapToGlobal(QPoint(left, top)));
}

void TQKStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    TQKTreeGridView::mouseMoveEvent(event);
    // Moves only update a hint that is already open. The first one waits for the timer, so passing
    // quickly over the grid opens nothing.
    if (m_hint && m_hint->isVisible())
        UpdateHintAt(event->position().toPoint());
}

void TQKStringGrid::showEvent(QShowEvent *event)
{
    TQKTreeGridView::showEvent(event);
    UpdateHintTimer();
}

void TQKStringGrid::hideEvent(QHideEvent *event)
{
    TQKTreeGridView::hideEvent(event);
    // The hint is a child of the grid's parent and would stay on screen when only the grid is
    // hidden.
    HideHint();
    m_hintTimer->stop();
}

bool TQKStringGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The event belongs to Qt and lives only while it is delivered, so receivers must use it
    // directly and not through a queued connection. It then goes on to the base filter, so the
    // signal doesn't consume it.
    if (watched == header()->viewport() && event->type() == QEvent::MouseMove)
        Q_EMIT HeaderMouseMove(static_cast<QMouseEvent *>(event));
    return TQKTreeGridView::eventFilter(watched, event);
}

#include "moc_zub_string_grid.cpp"
