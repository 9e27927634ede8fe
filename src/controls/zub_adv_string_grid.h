#pragma once

// The advanced string grid: the program's string grid laid out as a table of
// cells addressed by column and row, whose first rows and columns are fixed
// (header cells drawn in the button face), with hidden columns, banded rows,
// a sort column with its glyphs, per-cell colours through an event, and
// column widths and row heights of its own. The routines below clear it,
// draw a cell the program's way (banding, selection, sort glyph, a picture,
// texts shortened with "..."), map visible column numbers to real ones and
// grow columns and rows to fit their texts. The print row property dialog
// shows its filter grid in it.
//
// Column numbers are the model's columns ("real" columns) unless a routine
// says it takes a visible number (counting only the columns not hidden).

#include "ui/widgets/zub_string_grid.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

// The drawing state of a cell.
enum TGridDrawStateFlag {
    gdSelected = 0x1,
    gdFocused = 0x2,
    gdFixed = 0x4,
};
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

enum TSortDirection { sdAscending, sdDescending };

// Alternating row colours of the normal rows: PrimaryLength rows in the
// primary colour, then SecondaryLength rows in the secondary colour.
struct TGridBanding {
    bool Active = false;
    QColor PrimaryColor = QColor(Qt::white);
    QColor SecondaryColor = QColor(0xF0, 0xF0, 0xF0);
    int PrimaryLength = 1;
    int SecondaryLength = 1;
};

class TQKAdvStringGrid;

// The grid asks it for the colours of a normal cell; brush, font and text
// colour come in as the drawing would use them.
using TGridCellColorEvent = std::function<void(TQKAdvStringGrid &grid, int row, int column,
    TGridDrawState state, QBrush &brush, QFont &font, QColor &textColor)>;

class TQKAdvStringGrid : public TQKStringGrid
{
    Q_OBJECT

public:
    explicit TQKAdvStringGrid(QWidget *parent = nullptr);

    // --- size and cells
    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    // New rows are empty; rows beyond the count go.
    void SetRowCount(int count);
    QString Cell(int column, int row) const;
    // Raises QKException "Grid index out of range" outside the grid.
    void SetCell(int column, int row, const QString &text);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    // The focused cell; -1 when there is none.
    int Row() const;
    int Col() const;

    // --- hidden columns
    void HideColumn(int column);
    void UnHideColumn(int column);
    bool IsHiddenColumn(int column) const;
    int NumHiddenColumns() const;
    // The columns not hidden.
    int VisibleColCount() const { return ColCount() - NumHiddenColumns(); }

    // --- sizes
    int ColWidth(int column) const;
    void SetColWidth(int column, int width);
    // Rows without a height of their own are DefaultRowHeight high.
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int DefaultGridRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultGridRowHeight(int height);
    // What autosizing adds to a text's size (the room the drawing keeps
    // around it).
    QSize CellMargins() const { return m_cellMargins; }
    void SetCellMargins(const QSize &margins) { m_cellMargins = margins; }
    // Limits of autosizing; a maximum of 0 means no limit.
    int MinAutoSizeWidth = 0;
    int MaxAutoSizeWidth = 0;
    int MinAutoSizeHeight = 0;
    int MaxAutoSizeHeight = 0;

    // --- look
    // The colour of normal cells; the palette's base when not set.
    QColor Color() const;
    void SetColor(const QColor &color)
    {
        m_color = color;
        viewport()->update();
    }
    // The colour of fixed cells; the palette's button face when not set.
    QColor FixedColor() const;
    void SetFixedColor(const QColor &color)
    {
        m_fixedColor = color;
        viewport()->update();
    }
    // The font of fixed cells; the grid's font when not set.
    QFont FixedFont() const;
    void SetFixedFont(const QFont &font)
    {
        m_fixedFont = font;
        m_hasFixedFont = true;
    }
    // The font of the focused cell while ActiveCellShow is on.
    bool ActiveCellShow = false;
    QFont ActiveCellFont() const;
    void SetActiveCellFont(const QFont &font)
    {
        m_activeFont = font;
        m_hasActiveFont = true;
    }
    // The focused row in the selection colours when whole rows are selected.
    bool RowSelect = true;
    QColor SelectionColor() const;
    void SetSelectionColor(const QColor &color) { m_selectionColor = color; }
    QColor SelectionTextColor() const;
    void SetSelectionTextColor(const QColor &color) { m_selectionTextColor = color; }
    TGridBanding Bands;
    TGridCellColorEvent OnGetCellColor;

    // --- sorting
    int SortColumn = -1;
    TSortDirection SortDirection = sdAscending;
    bool SortShow = false;
    QImage SortUpGlyph;
    QImage SortDownGlyph;

    // --- drawing
    // The alignment code of a column's texts: 0 left, 1 right, 2 centred.
    int ColumnAlignment(int column) const;
    // A picture drawn at the left of the cell (null: none).
    std::function<const QImage *(int column, int row)> OnGetCellPicture;

private:
    friend class TQKAdvGridDelegate;
    bool DrawCellByRoutine(
        QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void RowsChanged();

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_defaultRowHeight = 0;
    std::vector<int> m_rowHeights;
    QSize m_cellMargins = QSize(8, 5);
    QColor m_color;
    QColor m_fixedColor;
    QFont m_fixedFont;
    bool m_hasFixedFont = false;
    QFont m_activeFont;
    bool m_hasActiveFont = false;
    QColor m_selectionColor;
    QColor m_selectionTextColor;
};

// ---------------------------------------------------------------------------
// Routines

// Empties every cell of every non-fixed row, then leaves the fixed rows and
// one empty row.
void ClearGridRows(TQKAdvStringGrid &grid);

// What DrawGridCellText paints, worked out first.
struct TGridCellPaint {
    QColor Brush;
    QColor TextColor;
    QFont Font;
    // Filled with the brush: the inner rectangle for fixed cells, the whole
    // cell for normal ones.
    QRect FillRect;
    // Where the text goes (after the picture).
    QRect TextRect;
    // The text with every line shortened to the text rectangle.
    QString Text;
    int Flags = 0;
    QRect PictureRect;
    // The sort glyph (null for none) and its top-left corner.
    QImage Glyph;
    QPoint GlyphPos;
};

// Works out the cell's painting; false unless grid is an advanced string grid.
bool PrepareGridCellText(QWidget *grid, const QString &text, int column, int row, const QRect &rect,
    TGridDrawState state, int alignment, const QImage *picture, TGridCellPaint &paint);
// Draws one cell: alignment 0 left, 1 right, 2 centred; picture may be null.
// Does nothing unless grid is an advanced string grid.
void DrawGridCellText(QWidget *grid, QPainter &painter, const QString &text, int column, int row,
    const QRect &rect, TGridDrawState state, int alignment, const QImage *picture);
// DrawGridCellText with the cell's own text.
void DrawGridCell(QWidget *grid, QPainter &painter, int column, int row, const QRect &rect,
    TGridDrawState state, int alignment, const QImage *picture);

// For a visible number below 512 on a grid with hidden columns: the first
// real column that is not hidden and has exactly that many columns not
// hidden before it (0 when none does); otherwise the number itself.
int RealColumnIndex(const TQKAdvStringGrid &grid, int visibleIndex);

// Grows column widths and row heights to fit the texts (plus the cell
// margins and the extras), from column and row 0 when fromZero, else from
// the first normal ones, within the grid's autosize limits; never shrinks.
void AutoSizeGridCells(TQKAdvStringGrid &grid, bool fromZero, int extraWidth, int extraHeight);
