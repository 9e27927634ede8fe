/*
 * Decides itself what a mouse press or release selects, then passes the event to QTreeView with
 * selection switched off, so the two never compete. A press is either used up by the expand
 * button, carried out at once through ClickItem, or parked in the m_pending fields for
 * mouseReleaseEvent to finish. ClickItem is the one place that moves m_anchor, and SelectRange
 * reads it as the fixed end of a Shift range. Keys take a simpler path: the selection is cleared
 * where needed and QTreeView does the rest.
 */
#include "controls/zub_qk_tree_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

TQKTreeView::TQKTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

bool TQKTreeView::IsOnExpandButton(const QModelIndex &index, const QPoint &point) const
{
    // An item without children has no button, so a press in its indentation counts as a press on
    // the item.
    if (!index.isValid() || !model()->hasChildren(index))
        return false;
    // The indentation belongs to column 0, whichever column the index came from.
    const QModelIndex first = index.siblingAtColumn(0);
    const QRect item = visualRect(first);
    // Top-level items get a button only while the root is decorated.
    if (!rootIsDecorated() && !first.parent().isValid())
        return false;
    // the button stands in the indentation just left of the item's own part
    const int right = isRightToLeft() ? item.right() + indentation() : item.left();
    const int left = isRightToLeft() ? item.right() : item.left() - indentation();
    // Left to right, with the item starting at x = 40 and an indentation of 20, x from 20 to 39
    // hits the button; 40 already belongs to the item.
    return point.x() >= left && point.x() < right && point.y() >= item.top()
        && point.y() <= item.bottom();
}

void TQKTreeView::keyPressEvent(QKeyEvent *event)
{
    // Other modifiers, such as the keypad one, are masked out, so arrow keys that carry it still
    // count as plain.
    const Qt::KeyboardModifiers held
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Tab:
        clearSelection();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With Shift, Ctrl or Alt held the selection stays as it is for QTreeView to extend or
        // keep.
        if (held == Qt::NoModifier)
            clearSelection();
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

template <typename Handler> void TQKTreeView::WithoutSelection(Handler handler)
{
    // The real mode has to come back afterwards, because ClickItem and the press handler read
    // selectionMode() to tell single from multiple selection.
    const SelectionMode mode = selectionMode();
    setSelectionMode(QAbstractItemView::NoSelection);
    handler();
    setSelectionMode(mode);
}

// Walks the visible rows with indexBelow, so children of collapsed items are not selected. Without
// a valid anchor both ends are the clicked item and only its row is selected. The result replaces
// the earlier selection.
void TQKTreeView::SelectRange(const QModelIndex &from, const QModelIndex &to)
{
    // walk in display order between the two items, whichever comes first
    QModelIndex start = from.isValid() ? from.siblingAtColumn(0) : to.siblingAtColumn(0);
    QModelIndex end = to.siblingAtColumn(0);
    if (visualRect(start).top() > visualRect(end).top())
        std::swap(start, end);
    QItemSelection range;
    for (QModelIndex i = start; i.isValid(); i = indexBelow(i)) {
        // Each row is added across all its columns, counted under its own parent.
        range.select(i, i.siblingAtColumn(model()->columnCount(i.parent()) - 1));
        if (i == end)
            break;
    }
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

// Applies one completed click. Only a click without Ctrl and Shift moves the anchor in multiple
// selection: after a plain click on row 2 and a Ctrl click on row 5, a Shift click on row 7
// selects rows 2 to 7.
void TQKTreeView::ClickItem(const QModelIndex &index, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool multi = selectionMode() == QAbstractItemView::ExtendedSelection
        || selectionMode() == QAbstractItemView::MultiSelection;
    QItemSelectionModel *selection = selectionModel();
    const auto rows = QItemSelectionModel::Rows;
    if (!multi) {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | rows);
        m_anchor = index;
        return;
    }
    if (shift) {
        SelectRange(m_anchor, index);
        // NoUpdate moves the focus without disturbing the range just selected.
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (ctrl)
            return;
    } else if (ctrl) {
        selection->setCurrentIndex(index, QItemSelectionModel::Toggle | rows);
    } else {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | rows);
    }
    if (!ctrl && !shift)
        m_anchor = index;
}

void TQKTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    QModelIndex index = indexAt(point);
    // A disabled item is treated like empty space.
    if (index.isValid() && !(model()->flags(index) & Qt::ItemIsEnabled))
        index = QModelIndex();
    const bool multi = selectionMode() == QAbstractItemView::ExtendedSelection
        || selectionMode() == QAbstractItemView::MultiSelection;
    // Drops a click left over from a press whose release did not arrive here.
    m_pendingClick = false;

    if (event->button() == Qt::LeftButton && index.isValid() && IsOnExpandButton(index, point)) {
        // the expand button opens or closes the item and leaves the selection alone
        if (isExpanded(index)) {
            collapse(index);
        } else {
            expand(index);
            scrollTo(index);
        }
        // Returning before the inherited handler keeps it from acting on the same press again.
        return;
    }

    if (event->button() == Qt::LeftButton) {
        const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
        if (!index.isValid()) {
            if (multi)
                clearSelection();
            // Empty space also takes the focus away, while in single selection the selected item
            // stays.
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        } else if (!selectionModel()->isSelected(index) || ctrl || !multi) {
            ClickItem(index, event->modifiers());
        } else {
            // a press on a selected item keeps the selection for a drag; the
            // release decides
            m_pendingClick = true;
            m_pendingItem = index;
            m_pendingModifiers = event->modifiers();
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    } else if (event->button() == Qt::RightButton) {
        if (index.isValid()) {
            if (multi && selectionModel()->isSelected(index)
                && selectionModel()->selectedRows().count() >= 2)
                selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            else
                ClickItem(index, Qt::NoModifier);
        }
    }
    // The inherited handler still has to see the press, as it records where a drag may begin.
    WithoutSelection([this, event] { QTreeView::mousePressEvent(event); });
}

void TQKTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // This runs before the inherited release handler, which resets the state that tells a drag
    // from a click.
    if (m_pendingClick) {
        m_pendingClick = false;
        const QModelIndex index = indexAt(event->position().toPoint());
        // a press and release on the same selected item without a drag
        // selects it alone (or the range, with Shift)
        if (m_pendingItem.isValid() && index.isValid()
            && index.siblingAtColumn(0) == QModelIndex(m_pendingItem).siblingAtColumn(0)
            && state() != QAbstractItemView::DraggingState)
            ClickItem(index, m_pendingModifiers);
        m_pendingItem = QPersistentModelIndex();
    }
    WithoutSelection([this, event] { QTreeView::mouseReleaseEvent(event); });
}

#include "moc_zub_qk_tree_view.cpp"
