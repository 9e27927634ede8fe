#pragma once

// The tree-grid view under the program's grids and trees: a QTreeView whose
// rows are selected by the program's own rules (ui/zub_grid_selection.h),
// with HTML cells and their inline pictures, grid lines, a default row height,
// line hints, hiding the selection while unfocused and an update counter.
//
// Rows are counted in two ways. A grid's "rows" are all its items in tree
// order (parents before their children), shown or not: RowCount, IndexOfRow,
// RowOfIndex. The "visible rows" are those the view shows (not hidden, every
// parent expanded), from the top: the selection rules work on them.

#include "ui/zub_grid_cells.h"
#include "ui/zub_grid_selection.h"

#include <QColor>
#include <QHash>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class TQKTreeGridView;

// Base of the program's in-place cell editors. The view calls
// EditorActivated once the editor is in place (after the event that opened
// it has been handled).
class TQKTreeInplaceEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQKTreeInplaceEditor(QWidget *parent = nullptr);
    virtual void EditorActivated() { }
};

// Paints the cells of a TQKTreeGridView and sizes its rows.
class TQKGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TQKGridDelegate(TQKTreeGridView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    // Where the cell's check box is (empty when it has none), in the
    // option's coordinates.
    QRect CheckBoxRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The laid-out HTML of the cell and the point where it is drawn.
    std::shared_ptr<const TQKHtmlCellDocument> LayoutHtmlCell(
        const QStyleOptionViewItem &option, const QModelIndex &index, QPointF &origin) const;
    // The layout of an HTML text in the font, wrapped at the width (< 0: not
    // wrapped). Layouts are kept for the texts drawn again (a repaint, the
    // same icons in many rows) while the named pictures stay the same; at
    // most HtmlLayoutsKept of them.
    std::shared_ptr<const TQKHtmlCellDocument> HtmlLayout(
        const QString &html, const QFont &font, qreal wrapWidth) const;
    static constexpr int HtmlLayoutsKept = 1000;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    TQKTreeGridView *m_view;
    struct THtmlLayout {
        std::shared_ptr<const TQKHtmlCellDocument> Document;
        quint64 PicturesRevision = 0;
    };
    mutable QHash<QString, THtmlLayout> m_htmlLayouts;
};

class TQKTreeGridView : public QTreeView
{
    Q_OBJECT

public:
    explicit TQKTreeGridView(QWidget *parent = nullptr);
    ~TQKTreeGridView() override;

    void setModel(QAbstractItemModel *model) override;
    void setSelectionModel(QItemSelectionModel *selectionModel) override;

    // --- rows
    int RowCount() const;
    QModelIndex IndexOfRow(int row, int column = 0) const;
    // -1 for an invalid index.
    int RowOfIndex(const QModelIndex &index) const;
    // 0 for the top rows, 1 for their children, ...
    int RowLevel(int row) const;
    void SetRowHidden(int row, bool hidden);
    bool IsRowHidden(int row) const;
    // Whether the row or one of its parents is hidden.
    bool IsRowHiddenInTree(int row) const;
    // The columns in the order shown; hidden ones only when included.
    QList<int> ColumnsInOrder(bool includeHidden = false) const;
    int VisibleRowCount() const;
    QModelIndex VisibleRowIndex(int visibleRow) const;
    int VisibleRowOf(const QModelIndex &index) const;
    // Whether the row is among the rows the view currently shows in its
    // area; false outside 0 .. RowCount - 1.
    bool IsRowInView(int row) const;

    // --- selection
    TQKRowSelectionOptions &SelectionOptions();
    bool MultiSelect() const;
    void SetMultiSelect(bool multiSelect);
    // The selection rules, for code that drives them directly.
    TQKRowSelection &RowSelection() { return *m_rowSelection; }
    // The focused row, as a grid row; -1 when none.
    int FocusedRow() const;
    // Clears the selection, then focuses and selects the index's row, makes
    // it the anchor and shows it (its parents expanded).
    void SelectOnly(const QModelIndex &index);
    // Unselected look of the selected rows while the view has no focus.
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);
    // On collapse, the focus leaves rows that disappear for the collapsed row.
    bool MoveFocusOnCollapse() const { return m_moveFocusOnCollapse; }
    void SetMoveFocusOnCollapse(bool move) { m_moveFocusOnCollapse = move; }

    // --- look
    // Rows are this high (a multi-line cell as many times as it has lines);
    // 0: as the style sizes them.
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    // 0: as the style sizes it.
    void SetHeaderHeight(int height);
    int HeaderHeight() const;
    bool ShowHorizontalLines() const { return m_horizontalLines; }
    void SetShowHorizontalLines(bool show);
    bool ShowVerticalLines() const { return m_verticalLines; }
    void SetShowVerticalLines(bool show);
    // The colour of the divider lines; the style's mid colour when not set.
    QColor LinesColor() const;
    void SetLinesColor(const QColor &color);
    // Hovering a cell shows its whole text as a hint.
    bool ShowLineHints() const { return m_showLineHints; }
    void SetShowLineHints(bool show) { m_showLineHints = show; }
    // Check boxes and headers are drawn by the widget's style when on;
    // otherwise in the classic flat look.
    bool UseXPThemes() const { return m_useXPThemes; }
    void SetUseXPThemes(bool use);
    bool ThemesActive() const;

    // A cell is shown as HTML when its text is an HTML text, unless its row
    // says otherwise (GridHtmlRole false).
    bool IsHtmlCell(const QModelIndex &index) const;
    // The index of the inline picture under the point (viewport
    // coordinates) in an HTML cell; -1 elsewhere.
    int PictureIndexAt(const QModelIndex &index, const QPoint &point) const;
    // The point in the cell where its HTML is drawn (viewport coordinates).
    QPoint HtmlCellOrigin(const QModelIndex &index) const;

    // Owner drawing: called after the cell's background is drawn; when it
    // answers true the cell is done, otherwise it is drawn as usual.
    std::function<bool(QPainter &, const QStyleOptionViewItem &, const QModelIndex &)> OnDrawCell;

    // --- updates
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_updateCount > 0; }

    // Where the last mouse button was pressed (viewport coordinates).
    QPoint MouseDownPoint() const { return m_mouseDownPoint; }

    TQKGridDelegate *GridDelegate() const { return m_delegate; }
    QStyleOptionViewItem CellOption(const QModelIndex &index) const;

Q_SIGNALS:
    // The selection changed by a click or a key.
    void AfterSelectionChange();
    void ItemFocused(const QModelIndex &index);

protected:
    // The editor of a cell; null for the delegate's standard editor.
    virtual QWidget *CreateInplaceEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index);
    // Ctrl+C.
    virtual void CopySelection();

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    friend class TQKGridDelegate;
    class TTarget;

    void InvalidateRows();
    void RowsInserted(const QModelIndex &parent, int first, int last);
    void BuildRows() const;
    void BuildVisibleRows() const;
    bool IsOnExpandButton(const QModelIndex &index, const QPoint &point) const;
    void ToggleExpanded(const QModelIndex &index);
    void HandleCollapsed(const QModelIndex &index);
    void EmitSelectionChange(bool changed);

    std::unique_ptr<TTarget> m_target;
    std::unique_ptr<TQKRowSelection> m_rowSelection;
    TQKGridDelegate *m_delegate = nullptr;
    QPersistentModelIndex m_anchor;
    QList<QMetaObject::Connection> m_modelConnections;

    mutable bool m_rowsValid = false;
    mutable std::vector<QModelIndex> m_rows;
    // the row of each of the first m_rowOfCount rows; the others are added
    // when a row is first looked up
    mutable QHash<QModelIndex, int> m_rowOf;
    mutable std::size_t m_rowOfCount = 0;
    mutable bool m_visibleValid = false;
    mutable std::vector<QModelIndex> m_visibleRows;
    mutable QHash<QModelIndex, int> m_visibleRowOf;

    bool m_hideSelection = false;
    bool m_moveFocusOnCollapse = false;
    int m_defaultRowHeight = 0;
    int m_headerHeight = 0;
    bool m_horizontalLines = false;
    bool m_verticalLines = false;
    QColor m_linesColor;
    bool m_showLineHints = false;
    bool m_useXPThemes = true;
    int m_updateCount = 0;
    QPoint m_mouseDownPoint;
    bool m_pressHandled = false;
    // Set whenever the selection model reports a change.
    bool m_selectionTouched = false;
    QMetaObject::Connection m_selectionConnection;
};
