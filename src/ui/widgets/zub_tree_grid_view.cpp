/*
 * Shows a tree model as a grid of rows whose selection follows rules of its own instead of Qt's.
 * Mouse and key events become calls on m_rowSelection, which acts on the view through TTarget, and
 * a reported change goes out as AfterSelectionChange. Rows are numbered twice: over the whole
 * tree, and over the rows that are open and not hidden, which is the numbering the selection works
 * with. Both lists are caches behind a valid flag, dropped on changes and rebuilt at the next
 * query. TQKGridDelegate paints and measures the cells, and its HTML layout also serves the hit
 * tests.
 */
#include "ui/widgets/zub_tree_grid_view.h"

#include "ui/zub_grid_cells.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_pictures.h"

#include "foundation/text/zub_html_snippets.h"
#include "foundation/gui/zub_wide_gui.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Only Shift, Ctrl and Alt get through; other modifiers, such as Meta or the keypad flag, are
// dropped and cannot influence the selection.
TQKGridModifiers Modifiers(Qt::KeyboardModifiers modifiers)
{
    TQKGridModifiers result;
    if (modifiers & Qt::ShiftModifier)
        result |= TQKGridModifier::Shift;
    if (modifiers & Qt::ControlModifier)
        result |= TQKGridModifier::Ctrl;
    if (modifiers & Qt::AltModifier)
        result |= TQKGridModifier::Alt;
    return result;
}

// The role is read from the index passed in, so a model has to answer it for each column. Without
// an answer the variant is invalid, toBool gives false, and the cell counts as single-line.
bool IsMultiLineRow(const QModelIndex &index)
{
    return index.data(GridMultiLineRole).toBool();
}

QStyle *StyleOf(const QStyleOptionViewItem &option)
{
    // An option may come without a widget; the application's style then stands in, so callers can
    // use the result without a null check.
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

// ---------------------------------------------------------------------------
// TQKTreeInplaceEditor

TQKTreeInplaceEditor::TQKTreeInplaceEditor(QWidget *parent)
    : QLineEdit(parent)
{
    // Without a frame the whole cell height is left for the text, which counts at small row
    // heights.
    setFrame(false);
}

// ---------------------------------------------------------------------------
// The selection target: the view's selection model, current index and anchor

class TQKTreeGridView::TTarget : public IQKRowSelectionTarget
{
public:
    // Stores the reference and nothing more: the view creates its target while its own members are
    // still being initialised, so the view must not be called from here.
    explicit TTarget(TQKTreeGridView &view)
        : m_view(view)
    {
    }

    // Row numbers in this class are visible-row numbers: rows below a closed parent and hidden
    // rows have none.
    int RowCount() const override { return m_view.VisibleRowCount(); }

    bool IsRowEnabled(int row) const override
    {
        // A row out of range yields an invalid index, whose flags are empty, so it counts as
        // disabled.
        return m_view.VisibleRowIndex(row).flags().testFlag(Qt::ItemIsEnabled);
    }

    bool IsRowSelected(int row) const override
    {
        const QItemSelectionModel *selection = m_view.selectionModel();
        return selection && selection->isSelected(m_view.VisibleRowIndex(row));
    }

    void SetRowSelected(int row, bool selected) override
    {
        if (QItemSelectionModel *selection = m_view.selectionModel()) {
            // The Rows flag widens column 0 to the whole row. SelectedCount depends on this,
            // because selectedRows reports just those rows in which every column is selected.
            selection->select(m_view.VisibleRowIndex(row),
                (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                    | QItemSelectionModel::Rows);
        }
    }

    void SelectRange(int first, int last) override
    {
        QItemSelectionModel *selection = m_view.selectionModel();
        if (!selection)
            return;
        // The ends may come in either order, as when a range is extended upwards from its anchor;
        // both ends are included.
        if (first > last)
            std::swap(first, last);
        // Runs of siblings become one range each.
        QItemSelection ranges;
        QModelIndex runStart;
        QModelIndex runEnd;
        // Adds the current run to the ranges. Before the first row runStart is still invalid, so
        // the first call adds nothing.
        const auto flush = [&] {
            if (runStart.isValid())
                ranges.select(runStart, runEnd);
        };
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_view.VisibleRowIndex(row);
            // A selection range can span only siblings with consecutive row numbers. For A, its
            // children A1 and A2, then B, the loop yields three ranges: A, A1 to A2, and B. A
            // hidden sibling also ends the run: after row 3 comes row 5, so hidden row 4 is not
            // selected along with them.
            if (runEnd.isValid() && index.parent() == runEnd.parent()
                && index.row() == runEnd.row() + 1) {
                runEnd = index;
                continue;
            }
            flush();
            runStart = index;
            runEnd = index;
        }
        // The loop flushes only when a run breaks, so the last run is still open here.
        flush();
        // One select call for all ranges means one change signal instead of one per row. What was
        // selected before stays selected.
        selection->select(ranges, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void ClearSelection() override
    {
        if (QItemSelectionModel *selection = m_view.selectionModel())
            selection->clearSelection();
    }

    int SelectedCount() const override
    {
        const QItemSelectionModel *selection = m_view.selectionModel();
        return selection ? int(selection->selectedRows().size()) : 0;
    }

    // Gives -1 when there is no current index, or when it lies in a closed or hidden part of the
    // tree.
    int FocusedRow() const override { return m_view.VisibleRowOf(m_view.currentIndex()); }

    void SetFocusedRow(int row) override
    {
        if (QItemSelectionModel *selection = m_view.selectionModel()) {
            // NoUpdate moves the focus without touching the selection, which is changed only by
            // the other methods. A negative row removes the focus.
            selection->setCurrentIndex(row >= 0 ? m_view.VisibleRowIndex(row) : QModelIndex(),
                QItemSelectionModel::NoUpdate);
        }
    }

    int AnchorRow() const override { return m_view.VisibleRowOf(m_view.m_anchor); }

    // The anchor is kept as an index, not as a number: opening a row above it shifts its visible
    // number, and AnchorRow looks the number up afresh each time. A row out of range clears the
    // anchor.
    void SetAnchorRow(int row) override { m_view.m_anchor = m_view.VisibleRowIndex(row); }

private:
    TQKTreeGridView &m_view;
};

// ---------------------------------------------------------------------------
// TQKGridDelegate

TQKGridDelegate::TQKGridDelegate(TQKTreeGridView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

void TQKGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the drawing option loses the flag; the selection model keeps its rows, so the highlight
    // returns with the focus.
    if (m_view->HideSelection() && !m_view->hasFocus())
        option->state &= ~QStyle::State_Selected;
    // The program's line break is CR LF: several lines in a multi-line row,
    // blanks in the others.
    if (option->text.contains(u'\n')) {
        option->text.replace(u"\r\n"_s, u"\n"_s);
        option->text.replace(
            u'\n', IsMultiLineRow(index) ? QChar(QChar::LineSeparator) : QChar(u' '));
    }
}

// Returns the laid-out document for a text, from the cache if possible. A wrapWidth of -1, as the
// callers pass it for single-line cells, means that lines are not wrapped.
std::shared_ptr<const TQKHtmlCellDocument> TQKGridDelegate::HtmlLayout(
    const QString &html, const QFont &font, qreal wrapWidth) const
{
    // The same text lays out differently in another font or width, so both belong to the key; the
    // control character keeps the three parts apart.
    const QString key = font.key() + u'\x1f' + QString::number(wrapWidth) + u'\x1f' + html;
    const quint64 revision = NamedPictureList().Revision();
    // An entry laid out under another picture revision is not used; the insert below replaces it
    // under the same key.
    const auto kept = m_htmlLayouts.constFind(key);
    if (kept != m_htmlLayouts.constEnd() && kept->PicturesRevision == revision)
        return kept->Document;
    auto document = std::make_shared<TQKHtmlCellDocument>(html, font, wrapWidth);
    // laid out now, with the pictures as they are now
    document->size();
    // A full cache is emptied as a whole instead of tracking which entries are old. Documents
    // still in use survive, since their users hold a shared pointer.
    if (m_htmlLayouts.size() >= HtmlLayoutsKept)
        m_htmlLayouts.clear();
    // The revision is read again after the layout: should laying out the text change it, the entry
    // carries the new value and still matches at the next call.
    m_htmlLayouts.insert(key, THtmlLayout { document, NamedPictureList().Revision() });
    return document;
}

// Gives the document and the place where its top left corner is painted. Painting and the picture
// hit test both go through here, so a click is measured against the position that was drawn. Takes
// the raw option, because it runs initStyleOption itself.
std::shared_ptr<const TQKHtmlCellDocument> TQKGridDelegate::LayoutHtmlCell(
    const QStyleOptionViewItem &option, const QModelIndex &index, QPointF &origin) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect textRect
        = StyleOf(opt)->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const QString html = index.data(Qt::DisplayRole).toString();
    const std::shared_ptr<const TQKHtmlCellDocument> document
        = HtmlLayout(html, opt.font, IsMultiLineRow(index) ? textRect.width() : -1);
    const qreal height = document->size().height();
    // Centres the text vertically, but never starts above the text area. With an area 20 high, a
    // document of 14 starts 3 below the top; one of 30 starts at the top and loses its lower end,
    // not its first line.
    origin = QPointF(
        textRect.left(), textRect.top() + std::max(0.0, (textRect.height() - height) / 2));
    return document;
}

// Takes one of three routes: the owner's OnDrawCell, the HTML document, or the standard painting.
// The vertical line comes last and is drawn after each of them.
void TQKGridDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    bool drawn = false;
    if (m_view->OnDrawCell) {
        // The owner draws on the cell's background.
        QStyleOptionViewItem background = opt;
        background.text.clear();
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        painter->save();
        StyleOf(opt)->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, opt.widget);
        painter->restore();
        // The return value decides: true means the cell is finished, false lets the usual painting
        // follow on top of the background.
        drawn = m_view->OnDrawCell(*painter, opt, index);
    }
    if (drawn) {
        // drawn by the owner
    } else if (m_view->IsHtmlCell(index)) {
        // With the text emptied, the style draws the rest of the cell, such as background, check
        // box and icon; the document then supplies the text.
        QStyleOptionViewItem background = opt;
        background.text.clear();
        StyleOf(opt)->drawControl(QStyle::CE_ItemViewItem, &background, painter, opt.widget);
        QPointF origin;
        const std::shared_ptr<const TQKHtmlCellDocument> document
            = LayoutHtmlCell(option, index, origin);
        const QRect textRect
            = StyleOf(opt)->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        painter->save();
        // Keeps the document inside the text area. IntersectClip narrows the clip that is already
        // set instead of replacing it, so nothing spills outside the part being repainted.
        painter->setClipRect(textRect, Qt::IntersectClip);
        painter->translate(origin);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = opt.palette;
        const QPalette::ColorGroup group
            = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        // The document takes its default text colour from the palette's Text entry, so the
        // highlight colour has to be put there for a selected row.
        context.palette.setColor(QPalette::Text,
            opt.palette.color(group,
                (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        document->documentLayout()->draw(painter, context);
        painter->restore();
        // a text wider than its cell ends in an ellipsis, not cut off
        if (origin.x() + document->idealWidth() > textRect.right() + 1) {
            // QRect::right() is the last pixel inside, hence the + 1. For an area from 10 with
            // width 100, right() is 109 and the edge is 110: a text of 100 just fits, one of 101
            // gets the dots.
            const QString dots(QChar(0x2026));
            const QFontMetrics metrics(opt.font);
            const int width = metrics.horizontalAdvance(dots) + 4;
            const QRect mark(textRect.right() + 1 - width, int(origin.y()), width,
                std::min(textRect.bottom() + 1 - int(origin.y()), metrics.height() + 2));
            painter->save();
            // The document has already been drawn here, so this strip is first filled with the
            // row's background; otherwise the dots would stand on top of letters.
            painter->fillRect(mark,
                opt.palette.brush(group,
                    (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Base));
            painter->setPen(context.palette.color(QPalette::Text));
            painter->setFont(opt.font);
            painter->drawText(mark, Qt::AlignRight | Qt::AlignTop, dots);
            painter->restore();
        }
    } else {
        // Gets the untouched option, not opt: the base class calls initStyleOption itself, and
        // that call applies this delegate's changes.
        QStyledItemDelegate::paint(painter, option, index);
    }
    if (m_view->ShowVerticalLines()) {
        painter->save();
        painter->setPen(m_view->LinesColor());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
}

QSize TQKGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int rowHeight = m_view->DefaultRowHeight();
    // The tree view asks for a row's height with an option of negative width
    // and takes only the height: a row of the default height needs none of
    // its texts measured (laying out each cell's HTML is the costly part).
    if (rowHeight > 0 && option.rect.width() < 0 && !IsMultiLineRow(index))
        return QSize(0, rowHeight);
    // Reached for column widths, for multi-line rows and when no default row height is set.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const bool html = m_view->IsHtmlCell(index);
    int htmlHeight = 0;
    if (html) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Measured without wrapping, so the width asked for is that of the longest line.
        const std::shared_ptr<const TQKHtmlCellDocument> document
            = HtmlLayout(index.data(Qt::DisplayRole).toString(), opt.font, -1);
        const int margin
            = StyleOf(opt)->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, opt.widget) + 1;
        // The document knows nothing of the space the style leaves at both sides of a text. With
        // an ideal width of 80.3 and a margin of 3 the column needs 81 + 6 = 87.
        size.setWidth(int(std::ceil(document->idealWidth())) + 2 * margin);
        htmlHeight = int(std::ceil(document->size().height())) + 2;
        size.setHeight(std::max(size.height(), htmlHeight));
    }
    // A default row height replaces the measured one; only multi-line rows may grow beyond it. At
    // 20, a plain text with two line breaks gets 3 * 20 = 60, and an HTML text measured at 34 gets
    // 34. Without a default height the measured height stands.
    if (rowHeight > 0) {
        int height = rowHeight;
        if (IsMultiLineRow(index)) {
            if (html) {
                height = std::max(rowHeight, htmlHeight);
            } else {
                const QString text = index.data(Qt::DisplayRole).toString();
                height = rowHeight * int(text.count(u'\n') + 1);
            }
        }
        size.setHeight(height);
    }
    return size;
}

QWidget *TQKGridDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view may supply an editor of its own; null means that the standard editor for the value
    // is used.
    QWidget *editor = m_view->CreateInplaceEditor(parent, option, index);
    if (!editor)
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The editor learns that it is active once it is in place.
    QPointer<QWidget> guarded(editor);
    // The queued call runs only after control is back in the event loop, when the view has placed
    // the editor. By then the editor may be deleted, in which case the guarded pointer is null and
    // the cast yields null. Standard editors fail the cast and are left alone.
    QMetaObject::invokeMethod(
        m_view,
        [guarded] {
            if (auto *inplace = qobject_cast<TQKTreeInplaceEditor *>(guarded.data()))
                inplace->EditorActivated();
        },
        Qt::QueuedConnection);
    return editor;
}

// Gives an empty rectangle for a cell without a check box; it contains no point, so
// mousePressEvent needs no case of its own.
QRect TQKGridDelegate::CheckBoxRect(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator))
        return QRect();
    return StyleOf(opt)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
}

// ---------------------------------------------------------------------------
// TQKTreeGridView

TQKTreeGridView::TQKTreeGridView(QWidget *parent)
    : QTreeView(parent)
    , m_target(std::make_unique<TTarget>(*this))
    , m_rowSelection(std::make_unique<TQKRowSelection>(*m_target))
{
    // The view is the delegate's parent and thereby deletes it; setItemDelegate does not take
    // ownership.
    m_delegate = new TQKGridDelegate(this);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    // Opening a row changes which rows are visible, but not the numbering over the whole tree, so
    // m_rows stays valid.
    connect(this, &QTreeView::expanded, this, [this] { m_visibleValid = false; });
    connect(this, &QTreeView::collapsed, this, &TQKTreeGridView::HandleCollapsed);
}

// Defaulted here and not in the header, because the unique pointer needs the complete TTarget,
// which is defined only in this file.
TQKTreeGridView::~TQKTreeGridView() = default;

void TQKTreeGridView::setModel(QAbstractItemModel *model)
{
    // The previous model may live on. Its signals must not reach the row lists any more, as
    // RowsInserted would judge its rows against the new model.
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QTreeView::setModel(model);
    // Comes before the null check, so that indexes of the old model are dropped even when no new
    // model follows.
    InvalidateRows();
    if (!model)
        return;
    const auto invalidate = [this] { InvalidateRows(); };
    // Insertions have a handler of their own that can extend the list; the other structural
    // changes discard both lists.
    m_modelConnections << connect(model, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &parent, int first, int last) {
            RowsInserted(parent, first, last);
        }) << connect(model, &QAbstractItemModel::rowsRemoved, this, invalidate)
                       << connect(model, &QAbstractItemModel::rowsMoved, this, invalidate)
                       << connect(model, &QAbstractItemModel::modelReset, this, invalidate)
                       << connect(model, &QAbstractItemModel::layoutChanged, this, invalidate);
}

// Also runs when a model is set, since the base class then installs a new selection model; the
// connection therefore has to move along.
void TQKTreeGridView::setSelectionModel(QItemSelectionModel *selectionModel)
{
    disconnect(m_selectionConnection);
    QTreeView::setSelectionModel(selectionModel);
    if (selectionModel) {
        // keyPressEvent reads this flag to learn whether the standard handling changed the
        // selection.
        m_selectionConnection = connect(selectionModel, &QItemSelectionModel::selectionChanged,
            this, [this] { m_selectionTouched = true; });
    }
}

// Only lowers the flags. The walk waits for the next query, so a series of changes costs one
// rebuild.
void TQKTreeGridView::InvalidateRows()
{
    m_rowsValid = false;
    m_visibleValid = false;
}

void TQKTreeGridView::RowsInserted(const QModelIndex &parent, int first, int last)
{
    // A list that grows at its end, as a result list does hit by hit, extends
    // the row list instead of walking the whole tree again: rows appended to
    // the top level without children of their own come last in the walk.
    const QAbstractItemModel *source = model();
    // Appending needs a list that is complete up to now; a stale one has to be rebuilt anyway.
    // With five top-level rows and two more added, last is 6 and the count 7, so the new rows are
    // the final ones and may go to the end.
    if (m_rowsValid && source && parent == rootIndex() && last == source->rowCount(parent) - 1) {
        bool leaves = true;
        for (int row = first; row <= last && leaves; ++row)
            leaves = !source->hasChildren(source->index(row, 0, parent));
        if (leaves) {
            // m_rowOf is not touched here: RowOfIndex adds the new rows at its next call.
            for (int row = first; row <= last; ++row)
                m_rows.push_back(source->index(row, 0, parent));
            m_visibleValid = false;
            return;
        }
    }
    InvalidateRows();
}

// Lists all rows of the tree, closed and hidden ones included. Const, as queries trigger it; the
// lists are mutable caches.
void TQKTreeGridView::BuildRows() const
{
    if (m_rowsValid)
        return;
    m_rows.clear();
    // The map and its counter are reset together: the counter says how many entries of m_rows the
    // map already holds.
    m_rowOf.clear();
    m_rowOfCount = 0;
    const QAbstractItemModel *source = model();
    if (source) {
        // Each row comes directly before its children. A with children A1 and A2, followed by B,
        // gives the numbers 0, 1, 2 and 3, whether A is open or not.
        const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            const int count = source->rowCount(parent);
            for (int row = 0; row < count; ++row) {
                const QModelIndex index = source->index(row, 0, parent);
                m_rows.push_back(index);
                walk(index);
            }
        };
        walk(rootIndex());
    }
    m_rowsValid = true;
}

void TQKTreeGridView::BuildVisibleRows() const
{
    if (m_visibleValid)
        return;
    m_visibleRows.clear();
    m_visibleRowOf.clear();
    const QAbstractItemModel *source = model();
    if (source) {
        const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            const int count = source->rowCount(parent);
            for (int row = 0; row < count; ++row) {
                // Skipping a hidden row also skips everything below it, since the walk does not
                // descend into it.
                if (isRowHidden(row, parent))
                    continue;
                const QModelIndex index = source->index(row, 0, parent);
                m_visibleRowOf.insert(index, int(m_visibleRows.size()));
                m_visibleRows.push_back(index);
                // Only open rows are entered. With A closed, A is 0 and B is 1 here, while B is
                // row 3 in the list of all rows; the two numbers must not be mixed.
                if (isExpanded(index))
                    walk(index);
            }
        };
        walk(rootIndex());
    }
    m_visibleValid = true;
}

int TQKTreeGridView::RowCount() const
{
    BuildRows();
    return int(m_rows.size());
}

// Takes a number from the list of all rows. A number out of range gives an invalid index, which
// the callers check for instead of testing the range themselves.
QModelIndex TQKTreeGridView::IndexOfRow(int row, int column) const
{
    BuildRows();
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return QModelIndex();
    const QModelIndex index = m_rows[std::size_t(row)];
    return column == 0 ? index : index.siblingAtColumn(column);
}

int TQKTreeGridView::RowOfIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    BuildRows();
    // Fills the map on demand and continues where the last call stopped: after 1000 mapped rows
    // and 3 appended ones, only the 3 are added. A list that grows row by row is thus not mapped
    // anew each time.
    for (; m_rowOfCount < m_rows.size(); ++m_rowOfCount)
        m_rowOf.insert(m_rows[m_rowOfCount], int(m_rowOfCount));
    // The map holds column 0 only, so an index of another column is first moved there. An index
    // not in the list gives -1.
    return m_rowOf.value(index.siblingAtColumn(0), -1);
}

// Counts the parents up to the view's root: 0 for a top-level row, 1 for its children. A row out
// of range also gives 0.
int TQKTreeGridView::RowLevel(int row) const
{
    int level = 0;
    for (QModelIndex index = IndexOfRow(row).parent(); index.isValid() && index != rootIndex();
         index = index.parent())
        ++level;
    return level;
}

void TQKTreeGridView::SetRowHidden(int row, bool hidden)
{
    const QModelIndex index = IndexOfRow(row);
    if (!index.isValid())
        return;
    // The base class wants the position below the parent, not the flat number. Only the visible
    // list becomes stale, as hidden rows keep their number in the list of all rows.
    setRowHidden(index.row(), index.parent(), hidden);
    m_visibleValid = false;
}

// Looks at the row's own flag only: a child of a hidden row is not reported as hidden here, but
// IsRowHiddenInTree reports it.
bool TQKTreeGridView::IsRowHidden(int row) const
{
    const QModelIndex index = IndexOfRow(row);
    return index.isValid() && isRowHidden(index.row(), index.parent());
}

// Closed parents do not count as hiding; VisibleRowOf covers both cases.
bool TQKTreeGridView::IsRowHiddenInTree(int row) const
{
    for (QModelIndex index = IndexOfRow(row); index.isValid() && index != rootIndex();
         index = index.parent()) {
        if (isRowHidden(index.row(), index.parent()))
            return true;
    }
    return false;
}

// Gives logical column numbers in the order in which they appear on screen, which differs once
// columns have been moved.
QList<int> TQKTreeGridView::ColumnsInOrder(bool includeHidden) const
{
    QList<int> columns;
    const QHeaderView *sections = header();
    for (int visual = 0; visual < sections->count(); ++visual) {
        const int logical = sections->logicalIndex(visual);
        if (logical >= 0 && (includeHidden || !sections->isSectionHidden(logical)))
            columns.append(logical);
    }
    return columns;
}

int TQKTreeGridView::VisibleRowCount() const
{
    BuildVisibleRows();
    return int(m_visibleRows.size());
}

QModelIndex TQKTreeGridView::VisibleRowIndex(int visibleRow) const
{
    BuildVisibleRows();
    if (visibleRow < 0 || std::size_t(visibleRow) >= m_visibleRows.size())
        return QModelIndex();
    return m_visibleRows[std::size_t(visibleRow)];
}

// Accepts an index of any column. Gives -1 for a row that is hidden or lies below a closed or
// hidden one.
int TQKTreeGridView::VisibleRowOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    BuildVisibleRows();
    return m_visibleRowOf.value(index.siblingAtColumn(0), -1);
}

// Expects a number from the list of all rows. A row that is only partly inside the viewport counts
// as in view.
bool TQKTreeGridView::IsRowInView(int row) const
{
    const QModelIndex index = IndexOfRow(row);
    if (!index.isValid() || VisibleRowOf(index) < 0)
        return false;
    const QRect rect = visualRect(index);
    return rect.isValid() && rect.intersects(viewport()->rect());
}

// Hands out the live options, so changes act at once. MultiSelect is better changed through
// SetMultiSelect, which also adjusts the selection mode and the present selection.
TQKRowSelectionOptions &TQKTreeGridView::SelectionOptions()
{
    return m_rowSelection->Options();
}

bool TQKTreeGridView::MultiSelect() const
{
    return m_rowSelection->Options().MultiSelect;
}

void TQKTreeGridView::SetMultiSelect(bool multiSelect)
{
    m_rowSelection->Options().MultiSelect = multiSelect;
    // The mode matters even though selectionCommand answers NoUpdate: the base class's selectAll,
    // reached by Ctrl+A, does nothing in single selection.
    setSelectionMode(
        multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!multiSelect && selectionModel() && selectionModel()->selectedRows().size() > 1) {
        // Only the focused row may stay selected.
        const QModelIndex current = currentIndex();
        // The focused row is kept only if it was selected; otherwise nothing stays selected.
        const bool keep = current.isValid() && selectionModel()->isSelected(current);
        selectionModel()->clearSelection();
        if (keep)
            selectionModel()->select(
                current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Counts over all rows, unlike TTarget::FocusedRow, which counts the visible ones.
int TQKTreeGridView::FocusedRow() const
{
    return RowOfIndex(currentIndex());
}

// Makes the row the only selected one, with focus and anchor on it. Does not emit
// AfterSelectionChange, so a caller that needs the signal has to see to it; ItemFocused still
// follows if the current index changes.
void TQKTreeGridView::SelectOnly(const QModelIndex &index)
{
    const QModelIndex row = index.siblingAtColumn(0);
    if (!row.isValid() || !selectionModel())
        return;
    // All parents are opened first, so that the row has a visible number and can be scrolled to.
    for (QModelIndex parent = row.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    m_visibleValid = false;
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_anchor = row;
    scrollTo(row);
}

void TQKTreeGridView::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    viewport()->update();
}

void TQKTreeGridView::SetDefaultRowHeight(int height)
{
    // 0 stands for no default height: the delegate then uses the measured heights. Negative values
    // become 0.
    m_defaultRowHeight = std::max(height, 0);
    scheduleDelayedItemsLayout();
}

void TQKTreeGridView::SetHeaderHeight(int height)
{
    m_headerHeight = std::max(height, 0);
    if (m_headerHeight > 0) {
        header()->setFixedHeight(m_headerHeight);
    } else {
        // A fixed height sets both the minimum and the maximum, so both have to be released to
        // return to the natural height.
        header()->setMinimumHeight(0);
        header()->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    updateGeometries();
}

int TQKTreeGridView::HeaderHeight() const
{
    if (header()->isHidden())
        return 0;
    return m_headerHeight > 0 ? m_headerHeight : header()->sizeHint().height();
}

void TQKTreeGridView::SetShowHorizontalLines(bool show)
{
    m_horizontalLines = show;
    viewport()->update();
}

void TQKTreeGridView::SetShowVerticalLines(bool show)
{
    m_verticalLines = show;
    viewport()->update();
}

QColor TQKTreeGridView::LinesColor() const
{
    // Without a colour of its own the view follows the palette, also when that changes later.
    return m_linesColor.isValid() ? m_linesColor : palette().color(QPalette::Mid);
}

void TQKTreeGridView::SetLinesColor(const QColor &color)
{
    m_linesColor = color;
    viewport()->update();
}

void TQKTreeGridView::SetUseXPThemes(bool use)
{
    m_useXPThemes = use;
    viewport()->update();
    header()->viewport()->update();
}

bool TQKTreeGridView::ThemesActive() const
{
    return m_useXPThemes && style() != nullptr;
}

// The role can only rule HTML out. If it is missing or true, the text itself still decides, so a
// plain text in an HTML column is drawn as plain text.
bool TQKTreeGridView::IsHtmlCell(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    const QVariant html = index.data(GridHtmlRole);
    if (html.isValid() && !html.toBool())
        return false;
    return IsHtmlText(index.data(Qt::DisplayRole).toString());
}

// Builds the option for a cell outside of painting, for hit tests and positions; its rectangle is
// in viewport coordinates, as mouse positions are.
QStyleOptionViewItem TQKTreeGridView::CellOption(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return option;
}

int TQKTreeGridView::PictureIndexAt(const QModelIndex &index, const QPoint &point) const
{
    if (!IsHtmlCell(index))
        return -1;
    QPointF origin;
    const std::shared_ptr<const TQKHtmlCellDocument> document
        = m_delegate->LayoutHtmlCell(CellOption(index), index, origin);
    // Converts the viewport point to document coordinates. Points above or to the left of the text
    // hit no picture.
    const QPointF local = QPointF(point) - origin;
    if (local.x() < 0 || local.y() < 0)
        return -1;
    return document->PictureIndexAt(local);
}

QPoint TQKTreeGridView::HtmlCellOrigin(const QModelIndex &index) const
{
    QPointF origin;
    m_delegate->LayoutHtmlCell(CellOption(index), index, origin);
    return origin.toPoint();
}

void TQKTreeGridView::BeginUpdate()
{
    // Calls may be nested: only the outermost BeginUpdate stops the painting, and only its
    // matching EndUpdate resumes it.
    if (m_updateCount++ == 0)
        setUpdatesEnabled(false);
}

void TQKTreeGridView::EndUpdate()
{
    // A surplus EndUpdate is ignored; a count below zero would make the next BeginUpdate leave
    // painting switched on.
    if (m_updateCount > 0 && --m_updateCount == 0) {
        setUpdatesEnabled(true);
        viewport()->update();
    }
}

QWidget *TQKTreeGridView::CreateInplaceEditor(
    QWidget *, const QStyleOptionViewItem &, const QModelIndex &)
{
    // Null makes the delegate's createEditor fall back to the standard editor; a derived view
    // overrides this to supply its own.
    return nullptr;
}

// Copies the text of the current cell alone, however many rows are selected. Without a current
// cell the clipboard stays as it is.
void TQKTreeGridView::CopySelection()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        CopyTextToClipboard(current.data(Qt::DisplayRole).toString());
}

void TQKTreeGridView::EmitSelectionChange(bool changed)
{
    if (changed)
        Q_EMIT AfterSelectionChange();
}

bool TQKTreeGridView::IsOnExpandButton(const QModelIndex &index, const QPoint &point) const
{
    const QModelIndex item = index.siblingAtColumn(0);
    if (!item.isValid() || !model()->hasChildren(item))
        return false;
    // Top-level rows show no button unless the root is decorated, though they may have children.
    if (!rootIsDecorated() && item.parent() == rootIndex())
        return false;
    const QRect rect = visualRect(item);
    if (!rect.isValid())
        return false;
    // The item's rectangle begins after its indentation, so the button is the one indentation step
    // before it. With left at 40 and an indentation of 20 it covers 20 to 39; from right to left
    // it lies on the other side.
    const QRect button = isRightToLeft()
        ? QRect(rect.right() + 1, rect.top(), indentation(), rect.height())
        : QRect(rect.left() - indentation(), rect.top(), indentation(), rect.height());
    return button.contains(point);
}

void TQKTreeGridView::ToggleExpanded(const QModelIndex &index)
{
    if (isExpanded(index)) {
        collapse(index);
        return;
    }
    expand(index);
    m_visibleValid = false;
    // The children come into view, the row itself stays in view.
    const int children = model()->rowCount(index);
    // The order counts: first the last child is brought into view, then the row itself. If both do
    // not fit, the second call wins and the row stays visible.
    if (children > 0)
        scrollTo(model()->index(children - 1, 0, index));
    scrollTo(index);
}

void TQKTreeGridView::HandleCollapsed(const QModelIndex &index)
{
    m_visibleValid = false;
    if (!m_moveFocusOnCollapse)
        return;
    bool inside = false;
    // Searches the parents of the current index for the closed row. If the focus is on that row
    // itself or elsewhere in the tree, nothing changes.
    for (QModelIndex parent = currentIndex().parent(); parent.isValid(); parent = parent.parent()) {
        if (parent == index.siblingAtColumn(0)) {
            inside = true;
            break;
        }
    }
    if (!inside || !selectionModel())
        return;
    // The focus would otherwise remain on a row that is no longer visible and has no visible
    // number. Focus, selection and anchor move together to the closed row.
    selectionModel()->setCurrentIndex(index.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        index.siblingAtColumn(0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_anchor = index.siblingAtColumn(0);
    Q_EMIT AfterSelectionChange();
}

bool TQKTreeGridView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Tab leaves the view before keyPressEvent would see it.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The selection hears of the Tab with NoMove, as no row is the target; the base class
            // then moves the focus as usual.
            m_visibleValid = false;
            EmitSelectionChange(m_rowSelection->KeyDown(
                TQKGridKey::Tab, Modifiers(key->modifiers()), TQKRowSelection::NoMove));
        }
    }
    return QTreeView::event(event);
}

void TQKTreeGridView::mousePressEvent(QMouseEvent *event)
{
    // The visible list is rebuilt for each press, because hiding a row through the base class's
    // own setRowHidden sends no signal that would drop it.
    m_visibleValid = false;
    m_pressHandled = false;
    const QPoint pos = event->position().toPoint();
    m_mouseDownPoint = pos;
    if (event->button() == Qt::LeftButton && !hasFocus() && (focusPolicy() & Qt::ClickFocus))
        setFocus(Qt::MouseFocusReason);

    TQKGridButton button;
    switch (event->button()) {
    case Qt::LeftButton:
        button = TQKGridButton::Left;
        break;
    case Qt::RightButton:
        button = TQKGridButton::Right;
        break;
    case Qt::MiddleButton:
        button = TQKGridButton::Middle;
        break;
    default:
        // Further mouse buttons take no part in the selection rules and go straight to the
        // standard handling.
        QTreeView::mousePressEvent(event);
        return;
    }

    const QModelIndex index = indexAt(pos);
    if (index.isValid() && IsOnExpandButton(index, pos) && button == TQKGridButton::Left) {
        // The view handles the button itself, so the press changes no selection. m_pressHandled
        // makes mouseReleaseEvent swallow the matching release, which the base class would
        // otherwise get without its press.
        ToggleExpanded(index.siblingAtColumn(0));
        m_pressHandled = true;
        event->accept();
        return;
    }

    TQKGridHit hit;
    // A press on the empty area gives row -1, which is passed on as it is.
    hit.Row = VisibleRowOf(index);
    if (index.isValid())
        hit.OnCheckBox = m_delegate->CheckBoxRect(CellOption(index), index).contains(pos);
    EmitSelectionChange(m_rowSelection->MouseDown(button, Modifiers(event->modifiers()), hit));

    // The standard handling (dragging, check boxes, editing) leaves the
    // selection alone (selectionCommand) but moves the current index to the
    // clicked cell; the focus stays where the rules put it.
    const QPersistentModelIndex focus = currentIndex();
    QTreeView::mousePressEvent(event);
    // Compares rows, not cells: moving to another column of the focused row is accepted. After a
    // click on a check box the current index stays where the standard handling put it.
    if (!hit.OnCheckBox && RowOfIndex(currentIndex()) != RowOfIndex(focus) && selectionModel())
        selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
}

void TQKTreeGridView::mouseReleaseEvent(QMouseEvent *event)
{
    m_visibleValid = false;
    // Called for every release, also one whose press was used up by the expand button.
    EmitSelectionChange(m_rowSelection->MouseUp());
    if (m_pressHandled) {
        m_pressHandled = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TQKTreeGridView::mouseMoveEvent(QMouseEvent *event)
{
    // No selecting by dragging over rows; dragging rows away is the
    // standard handling's.
    if (event->buttons() != Qt::NoButton && !dragEnabled()) {
        // Ends the event before the base class can turn the movement into a selection. Moves
        // without a button still pass, and so do all moves when dragging is enabled.
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void TQKTreeGridView::keyPressEvent(QKeyEvent *event)
{
    m_visibleValid = false;
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    const TQKGridModifiers modifiers = Modifiers(event->modifiers());

    // Keys that stay Other are still reported to the selection below. The action is only used for
    // the six keys that set it.
    TQKGridKey key = TQKGridKey::Other;
    CursorAction action = MoveDown;
    switch (event->key()) {
    case Qt::Key_Up:
        key = TQKGridKey::Up;
        action = MoveUp;
        break;
    case Qt::Key_Down:
        key = TQKGridKey::Down;
        action = MoveDown;
        break;
    case Qt::Key_PageUp:
        key = TQKGridKey::PageUp;
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        key = TQKGridKey::PageDown;
        action = MovePageDown;
        break;
    case Qt::Key_Home:
        key = TQKGridKey::Home;
        action = MoveHome;
        break;
    case Qt::Key_End:
        key = TQKGridKey::End;
        action = MoveEnd;
        break;
    default:
        break;
    }

    int newFocus = TQKRowSelection::NoMove;
    bool baseChanged = false;
    if (key != TQKGridKey::Other) {
        // Only computes the target, without moving there; the selection rules decide what happens
        // to focus and selection.
        const QModelIndex next = moveCursor(action, event->modifiers());
        if (VisibleRowOf(next) >= 0)
            newFocus = VisibleRowOf(next);
        event->accept();
    } else if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        && currentIndex().isValid()
        && (model()->hasChildren(currentIndex().siblingAtColumn(0))
            || currentIndex().parent() != rootIndex())) {
        // In a tree: open and close rows, go to the parent and the first child.
        const QModelIndex current = currentIndex().siblingAtColumn(0);
        // Swaps the two arrows in a right-to-left layout, so that "right" always means deeper into
        // the tree.
        const bool right = (event->key() == Qt::Key_Right) != isRightToLeft();
        // The first press opens a closed row, the next one goes to its first child. In the other
        // direction an open row is closed first, and the next press goes to its parent.
        if (right && model()->hasChildren(current)) {
            if (!isExpanded(current))
                expand(current);
            else
                newFocus = VisibleRowOf(model()->index(0, 0, current));
        } else if (!right && isExpanded(current)) {
            collapse(current);
        } else if (!right && current.parent() != rootIndex()) {
            newFocus = VisibleRowOf(current.parent());
        }
        // Opening or closing changed the visible rows, so numbers looked up from here on need a
        // new list.
        m_visibleValid = false;
        event->accept();
    } else {
        // Other keys (Ctrl+A, typing a row's first letters) as the standard
        // handling does them.
        m_selectionTouched = false;
        // The flag is cleared directly before the call and read directly after it, so it shows
        // only what this key press changed.
        QTreeView::keyPressEvent(event);
        baseChanged = m_selectionTouched;
    }
    // A target without a visible number, such as a hidden first child, comes back as -1 and counts
    // as no move.
    if (newFocus < 0)
        newFocus = TQKRowSelection::NoMove;
    // KeyDown must stand first: with baseChanged in front, the short-circuit would skip the call
    // and the selection would not learn of the key.
    const bool changed = m_rowSelection->KeyDown(key, modifiers, newFocus) || baseChanged;
    if (currentIndex().isValid() && newFocus != TQKRowSelection::NoMove)
        scrollTo(currentIndex());
    EmitSelectionChange(changed);
}

bool TQKTreeGridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_showLineHints) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        QString text = index.data(Qt::DisplayRole).toString();
        // The hint shows plain text, so an HTML cell's text is converted first. Over the empty
        // area the text is empty and an open hint is hidden.
        if (IsHtmlText(text))
            text = HtmlLabelToText(text, false);
        if (index.isValid() && !text.isEmpty())
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        else
            QToolTip::hideText();
        // Ends the event here, so the base class does not show the model's own tool tip in
        // addition.
        return true;
    }
    return QTreeView::viewportEvent(event);
}

void TQKTreeGridView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    // With HideSelection the focus changes the look of every selected row, not only the current
    // one, so the whole viewport is repainted.
    if (m_hideSelection)
        viewport()->update();
}

void TQKTreeGridView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    if (m_hideSelection)
        viewport()->update();
}

void TQKTreeGridView::startDrag(Qt::DropActions supportedActions)
{
    // The button may have been released before the drag begins; no drag is started then.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    // The rows are dragged: all of them stay selected.
    m_rowSelection->CancelPending();
    QTreeView::startDrag(supportedActions);
}

void TQKTreeGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // Follows every change of the current index, including those made by the program with
    // NoUpdate. The index is invalid when the focus is removed.
    Q_EMIT ItemFocused(current);
}

QItemSelectionModel::SelectionFlags TQKTreeGridView::selectionCommand(
    const QModelIndex &, const QEvent *) const
{
    // The selection follows the program's rules only.
    return QItemSelectionModel::NoUpdate;
}

void TQKTreeGridView::drawRow(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (m_horizontalLines) {
        painter->save();
        painter->setPen(LinesColor());
        // Runs to the edge of the viewport, so the line continues past the last column. Drawn
        // after the row, or the cell backgrounds would cover it.
        painter->drawLine(
            option.rect.left(), option.rect.bottom(), viewport()->width(), option.rect.bottom());
        painter->restore();
    }
}

#include "moc_zub_tree_grid_view.cpp"
