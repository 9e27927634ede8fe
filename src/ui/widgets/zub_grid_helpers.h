#pragma once

// Routines every grid and tree of the program uses on top of
// TQKTreeGridView and TQKStringGrid: row heights and column widths that
// follow the font and the screen's dots per inch, softer grid lines, check
// boxes and Boolean values drawn into cells (by the widget's style, or in the
// classic flat look), header captions, item text and colours for owner-drawn
// trees, a row styled like a header (a group row), line hints, and export of
// grid contents to text, the clipboard or a table of strings.
//
// Rectangles and points are in the viewport's coordinates unless a routine
// says otherwise; rows are grid rows (all items in tree order).

#include "ui/zub_grid_cells.h"

#include <QColor>
#include <QImage>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QHeaderView;
class QPainter;
class QTreeView;
class TCustom2DStringArray;
class TQKTreeGridView;

// ---------------------------------------------------------------------------
// Sizes

// Default row height: the height of "Wg" in the grid's font + 2; the header
// (when shown) gets the same height.
void SetRowHeightFromFont(TQKTreeGridView *grid);
// Row and header height from GetRowHeightForFont; every column width scaled
// from 96 dots per inch to the screen's.
void ScaleGridToScreen(TQKTreeGridView *grid);
// Every section width scaled from 96 dots per inch to the screen's.
void ScaleHeaderSections(QHeaderView *header);
// The row may hold several lines when lineCount is above 1.
void SetRowMultiline(TQKTreeGridView *grid, int row, int lineCount);
// Divider lines in the mean of the button face and button shadow colours.
void SetGridLineColors(TQKTreeGridView *grid);

// ---------------------------------------------------------------------------
// Drawing into cells

// A check box, centred in the rectangle and cut at its right and bottom edges
// when the rectangle is smaller. With themes the widget's style draws it
// (on the selection colour when its row is selected); otherwise the classic
// look.
void DrawCheckBox(
    TQKTreeGridView *grid, bool checked, bool enabled, const QRect &rect, QPainter &painter);
void DrawCheckBoxCell(TQKTreeGridView *grid, bool checked, QPainter &painter, const QRect &rect);
// In a column of Boolean field type, for a row of at least the level: the
// cell's text read as a Boolean, drawn as a check box. False (and nothing
// drawn) otherwise.
bool DrawBooleanColumnCell(TQKTreeGridView *grid, const QModelIndex &index, QPainter &painter,
    int minimumLevel, int column, const QRect &rect);
// The caption of a header section: with themes by the style, left aligned,
// cut with "..." (pressed look when pressed); otherwise centred vertically
// in the section's own alignment. Rectangle in the header's coordinates.
void DrawGridHeaderSection(TQKTreeGridView *grid, QHeaderView *header, QPainter &painter,
    bool pressed, const QRect &rect, int section);
// Draws the picture at the rectangle's top-left corner and moves the
// rectangle past it (+ 2), leftwards in a right-to-left tree. Nothing for a
// missing picture.
void DrawPictureAndAdvance(
    const QTreeView *tree, QPainter &painter, QRect &rect, const QImage &picture);
// The painter's font (the tree's, in the item's style) and colours (brush:
// background, pen: text) for drawing the item.
void PrepareItemCanvas(const TQKTreeGridView *tree, const QModelIndex &index, QPainter &painter);
// Draws the item's text: textRect comes in with the left edge, and leaves
// with the text's size centred vertically in the cell. The text's background
// (one pixel wider, within the cell's height) is filled with the brush.
void DrawItemText(QPainter &painter, const QModelIndex &index, const QRect &cellRect,
    const QSize &textSize, QRect &textRect);
// Gives the row the look of the header (a group row); with columnCount 0
// only resets the row to the grid's normal look.
void StyleRowAsHeader(TQKTreeGridView *grid, const QModelIndex &index, int columnCount);
// Line hints for all items when the item's text (plus extraWidth + 2) runs
// past the view's width, none otherwise.
void UpdateTreeLineHint(
    TQKTreeGridView *tree, QPainter &painter, const QModelIndex &index, int extraWidth);
// The style's button-face colour.
QColor GetThemedHeaderColor(const TQKTreeGridView *grid);

// ---------------------------------------------------------------------------
// Texts

QString GetGridCellText(const TQKTreeGridView *grid, int column, int row);
// The text of the cell under the screen point (HTML turned into one line of
// plain text when asked) to the clipboard; nothing outside the cells.
void CopyGridCellAtPos(TQKTreeGridView *grid, const QPoint &screenPoint, bool stripHtml);
// The header line and, after a CR LF each, the rows the grid shows: the
// columns from startColumn on in the order shown (hidden ones only when
// included), line breaks in values replaced by blanks, each row led by the
// indent repeated as often as its level. No line break at the end.
QString GridToText(const TQKTreeGridView *grid, int startColumn, const QString &separator,
    const QString &indent, bool stripHtml, bool includeHiddenColumns);
// GridToText with tab separators and no indent, to the clipboard.
void CopyGridToClipboard(
    const TQKTreeGridView *grid, int startColumn, bool includeHiddenColumns, bool stripHtml);
// The grid into a table: all columns or the shown ones, a header row when
// asked, every row (hidden ones when included). With stripHtml the cells are
// turned from HTML into text (htmlOneLine: line breaks become blanks). With
// an indent, the first cell is the indent repeated as often as the row's
// level followed by the cell's own text.
void GridToStringArray(const TQKTreeGridView *grid, TCustom2DStringArray &table, bool allColumns,
    bool withHeader, bool includeHiddenRows, bool htmlOneLine, const QString &indent,
    bool stripHtml);
bool IsRowInView(const TQKTreeGridView *grid, int row);
QPoint GetMouseDownPoint(const TQKTreeGridView *grid);
