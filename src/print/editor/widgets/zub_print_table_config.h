#pragma once

// The editor panel of a print table: the table's own properties, a grid
// that shows one row group of the table at half scale (cell texts, row
// heights, column widths) and the properties of the selected cells. Rows
// and columns are resized and moved in the grid, inserted, copied, cut,
// pasted and deleted through the grid's popup menu, and a column's or
// row's settings edited by a double click on its header.

#include "print/editor/widgets/zub_print_property_form.h"

#include <QPoint>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QSplitter;
class QTableWidget;
class TFormPrintObjectProperties;
class TPrintTableObject;
class TPrintTableObjectCell;
class TPrintTableObjectRow;
class TPrintTableObjectRows;

// The dialog of a row's height, automatic height and filter (the row
// properties editor): true when confirmed. Registered by the editor that
// has it; until then a row header's double click edits nothing.
using TTableRowEditor = std::function<bool(
    TPrintTableObjectRow &row, int massSystem, bool higherLevelLookup, int dataContext)>;
void RegisterTableRowEditor(TTableRowEditor editor);

class TFormPrintPropertyDlgTableConfig : public TPrintPropertyForm
{
    Q_OBJECT

public:
    explicit TFormPrintPropertyDlgTableConfig(QWidget *owner = nullptr);
    ~TFormPrintPropertyDlgTableConfig() override;

    QWidget *PanelOben = nullptr;
    QWidget *PanelMainOptions = nullptr;
    QWidget *PanelMitte = nullptr;
    QSpinBox *EditRowCount = nullptr;
    QComboBox *ComboRowType = nullptr;
    QSpinBox *EditColCount = nullptr;
    QTableWidget *DataGrid = nullptr;
    QWidget *PanelNoRows = nullptr;
    QWidget *PanelUnten = nullptr;
    QLabel *LabelEigenschaftText = nullptr;
    QWidget *PanelOptions = nullptr;
    QMenu *PopupMenuGrid = nullptr;

    void SetTable(TPrintTableObject *table);
    TPrintTableObject *Table() const { return m_table; }
    // The row group chosen in the combo (1, the data rows, without a match).
    int ChosenGroup() const;
    TPrintTableObjectRows *ChosenRows() const;
    // The cell of the chosen group at grid column and row (both from 1 past
    // the headers); none outside the table.
    TPrintTableObjectCell *GetGridCell(int column, int row) const;

    void RefreshView() override { RefreshFromTable(); }

    // The inspector of the table and of the selected cells (none without a
    // selection).
    TFormPrintObjectProperties *TableInspector() const { return m_tableInspector; }
    TFormPrintObjectProperties *CellInspector() const { return m_cellInspector; }

    void RefreshFromTable();
    // The counts and the grid's sizes back into the table.
    void GridToTable();
    void ShowSelectedCells();
    // The popup menu's place: 1 a row header, 2 a column header, 0 a cell
    // (grid column and row from 1 past the headers, 0 for a header).
    void SetPopupPlace(int column, int row);
    void Kopieren1Click();
    void Ausschneiden1Click();
    void Lschen1Click();
    void Einfgen1Click();
    // Whether the clipboard holds what the place takes.
    bool CanPaste() const;
    // A header double-clicked: the column's or row's dialog.
    void EditHeader(int column, int row);
    // A header dragged from one place to another (grid indexes from 1).
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to);

private:
    void RebuildGrid();
    void FillRowTypes();
    void ConnectInspector(TFormPrintObjectProperties *inspector);
    void PostRefresh();
    int PlaceKind() const;

    TPrintTableObject *m_table = nullptr;
    bool m_busy = false;
    TFormPrintObjectProperties *m_tableInspector = nullptr;
    TFormPrintObjectProperties *m_cellInspector = nullptr;
    int m_popupColumn = -1;
    int m_popupRow = -1;
    QSplitter *m_splitter = nullptr;
};
