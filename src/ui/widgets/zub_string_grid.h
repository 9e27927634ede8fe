#pragma once

// TQKStringGrid, the program's standard table control (parts lists, search
// results, basket, record grids): a tree-grid view over a TQKGridModel (or
// any other model set by the caller) with several rows selectable, copying
// as tab-separated text, a row hint window that explains the pictures of
// HTML cells, and hint placement and row comparison set by code.

#include "ui/widgets/zub_tree_grid_view.h"
#include "ui/zub_grid_model.h"

#include "foundation/containers/zub_2d_string_array.h"

#include <QFrame>
#include <QHeaderView>
#include <QPointer>

#include <functional>

class QGridLayout;
class QTimer;

// The header of the string grid.
class TQKStringGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TQKStringGridHeader(QWidget *parent = nullptr);
};

// The row hint window: a table of texts (plain or HTML with pictures) in a
// one-pixel black frame. Its width is that of its first column, plus the
// second when any row has a text there.
class TQKStringGridHint : public QFrame
{
    Q_OBJECT

public:
    explicit TQKStringGridHint(QWidget *parent = nullptr);

    void SetCells(const TCustom2DStringArray &cells);
    void Clear();
    const T2DStringArray &Cells() const { return m_cells; }

private:
    QGridLayout *m_layout;
    T2DStringArray m_cells;
};

class TQKStringGrid : public TQKTreeGridView
{
    Q_OBJECT

public:
    explicit TQKStringGrid(QWidget *parent = nullptr);
    ~TQKStringGrid() override;

    // Also restarts the hint timer when rows arrive.
    void setModel(QAbstractItemModel *model) override;

    // The grid's own model (also while another model is shown).
    TQKGridModel *GridModel() const { return m_model; }

    // --- rows and selection
    // The focused row; -1 when none.
    int GetSelectedRow() const;
    // Selects only the row, focuses it and shows it; raises QKException
    // "Row index out of bounds" outside 0 .. RowCount - 1.
    void SelectRow(int index);
    int GetSelectedCount() const;

    // The text of a cell: empty in a hidden column; HTML turned into plain
    // text when asked.
    QString GetCellText(int row, int column, bool stripHtml) const;

    // --- copying to the clipboard
    // Tab-separated lines of the visible columns: the header line when asked,
    // then each row (the selected ones, or all the grid shows) followed by
    // CR LF. A value holding CR LF is enclosed in double quotes, inner quotes
    // doubled.
    void CopySelectedRows(bool withHeader, bool stripHtml);
    void CopyAllRows(bool withHeader, bool stripHtml);
    // The values of one visible column, each followed by CR LF; nothing for
    // a column that is not shown.
    void CopyColumn(int column, bool selectedRowsOnly, bool stripHtml);
    // The focused row's value in a visible column.
    void CopyFocusedCell(int column, bool stripHtml);
    // The texts these put on the clipboard.
    QString SelectedRowsText(bool withHeader, bool stripHtml) const;
    QString AllRowsText(bool withHeader, bool stripHtml) const;
    QString ColumnText(int column, bool selectedRowsOnly, bool stripHtml) const;

    // --- row hints
    // Fills the cells of the hint for a cell and says whether to show it.
    std::function<void(TQKStringGrid &grid, TCustom2DStringArray &cells, int row, int column,
        int pictureIndex, const QPoint &mouse, bool &show)>
        OnGetHintCells;
    // Where the hint goes (viewport coordinates); the row's top and the
    // mouse's position in the cell plus 10 when not set.
    std::function<int(TQKStringGrid &grid, int row, int column, int xOffset)> OnGetHintTop;
    std::function<int(TQKStringGrid &grid, int row, int column, int xOffset)> OnGetHintLeft;

    bool ShowHintWindow() const { return m_showHintWindow; }
    // Switches the row hints on or off; their timer runs only while hints
    // can be shown.
    void SetShowHintWindow(bool on);
    // Whether hints can be shown now: the grid is visible, hints are on, the
    // hint window sits on the grid's parent and the grid has rows.
    bool CanShowHints();
    // Shows the hint for the cell under the point (viewport coordinates), or
    // hides it outside the cells.
    void UpdateHintAt(const QPoint &point);
    // Shows the hint for a cell; the point is the mouse in the viewport.
    void ShowHintForCell(int row, int column, const QPoint &point);
    void HideHint();
    TQKStringGridHint *HintWindow() const { return m_hint; }
    // One step of the hint timer (normally every second).
    void HintTimerStep();
    bool HintTimerActive() const;

    // Replaces the comparison of rows when sorting the grid's model.
    void SetCompareItems(TQKGridCompare compare);

Q_SIGNALS:
    // The mouse moved over the header.
    void HeaderMouseMove(QMouseEvent *event);

protected:
    void CopySelection() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString RowsText(bool selectedOnly, bool withHeader, bool stripHtml) const;
    void UpdateHintTimer();
    void PlaceHint(int row, int column, const QModelIndex &index, const QPoint &point);

    TQKGridModel *m_model;
    QPointer<TQKStringGridHint> m_hint;
    QTimer *m_hintTimer;
    bool m_showHintWindow = false;
    QList<QMetaObject::Connection> m_hintConnections;
};
