/*
 * Edits a print table as a half-scale grid between two property inspectors, one for the table and
 * one for the selected cells. The table is the master: an edit goes into it, the grid is drawn
 * anew from it where needed, and DoPropertyChanged tells the host. ComboRowType chooses the group
 * of rows on show, which ChosenRows hands to the other methods. m_busy marks updates made by the
 * code itself, so that the signals they raise are not taken for user input. Grid places count from
 * 1, with 0 for the header, while the table's own indexes count from 0.
 */
#include "print/editor/widgets/zub_print_table_config.h"

#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_property_dlg_color.h"
#include "print/editor/widgets/zub_print_property_dlg_column.h"
#include "print/editor/zub_table_copy_object.h"

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_row_filter.h"
#include "print/zub_print_layout_table.h"

#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace
{

// The one slot for the registered row editor, created on first use so that registration does not
// depend on the order of static initialisation. It is empty until RegisterTableRowEditor fills it,
// hence the test in EditHeader.
TTableRowEditor &RowEditor()
{
    static TTableRowEditor editor;
    return editor;
}

// The heights of the upper and middle panels as the user last left them.
int g_upperHeight = 0;
// Both heights are shared by all panels of the process. Zero means that no height is known, and
// the constructor then leaves the splitter's own division.
int g_middleHeight = 0;

// Grid pixels of a length in tenth-millimetres: half scale.
int HalfScale(double tenthMillimetres)
{
    // Rounds halves away from zero: 45 gives 22.5 and so 23 pixels. Going back by doubling yields
    // 46, so callers compare in pixels before they store a length.
    return int(std::lround(tenthMillimetres / 2));
}

// Indexed by the group number, which is also the group's bit in GetOfferedRowGroups. The texts are
// keys that FillRowTypes passes through TranslateW.
const char16_t *const RowGroupNames[]
    = { u"!!Überschriftenzeilen", u"!!Datenzeilen", u"!!Abschnittsverweise" };

// The turn of a cell's text in tenths of a degree (counter-clockwise).
constexpr int RotationRole = Qt::UserRole + 11;

// The grid's alignment of a cell: its nine positions, and the line wrap.
Qt::Alignment CellAlignment(TPrintTableObjectCell &cell)
{
    // The order follows the stored numbers, with 2 for the centre, not the visual order. A number
    // outside 0 to 2 falls back to left or top.
    static constexpr Qt::Alignment Horizontal[] = { Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter };
    static constexpr Qt::Alignment Vertical[] = { Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter };
    const int horizontal = cell.Align->GetHorzAlign();
    const int vertical = cell.Align->GetVertAlign();
    return Horizontal[horizontal >= 0 && horizontal < 3 ? horizontal : 0]
        | Vertical[vertical >= 0 && vertical < 3 ? vertical : 0];
}

// The cells as they print: aligned, wrapped or cut at the cell's edge, turned.
class TCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Unturned cells go to the base class. For a turned cell the style draws the item with its
    // text removed, and the text is then drawn separately in a coordinate system turned about the
    // cell's centre.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        const int rotation = index.data(RotationRole).toInt();
        if (rotation == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        // the background and the selection as every cell, the text turned
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        painter->save();
        // Set before the painter is turned, so the clip is the upright cell and long turned text
        // cannot run into its neighbours.
        painter->setClipRect(option.rect);
        painter->setFont(item.font);
        painter->setPen(item.palette.color(
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QPointF centre = QRectF(option.rect).center();
        painter->translate(centre);
        // QPainter turns clockwise for positive angles, so the sign is reversed: 900 becomes -90
        // degrees, a quarter turn counter-clockwise.
        painter->rotate(-rotation / 10.0);
        // On a quarter turn the text runs along the cell's height, so the sides change places: a
        // cell of 100 by 18 pixels offers a text area of 18 by 100. Other angles keep the cell's
        // own sides.
        const bool across = rotation == 900 || rotation == 2700;
        const QSizeF size = across ? QSizeF(option.rect.height(), option.rect.width())
                                   : QSizeF(option.rect.size());
        const QRectF area(QPointF(-size.width() / 2, -size.height() / 2), size);
        const int flags = int(item.displayAlignment)
            | (item.features & QStyleOptionViewItem::WrapText ? int(Qt::TextWordWrap) : 0);
        painter->drawText(area, flags, text);
        painter->restore();
    }

protected:
    // The base class takes the wrap setting from the view, the same for the whole grid. Here it is
    // decided per cell by the wrap bit that RebuildGrid puts into the alignment value.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(index.data(Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap))
            option->features &= ~QStyleOptionViewItem::WrapText;
        else
            option->features |= QStyleOptionViewItem::WrapText;
    }
};

} // namespace

// Replaces an editor registered before; an empty function leaves a double click on a row header
// without an editor.
void RegisterTableRowEditor(TTableRowEditor editor)
{
    RowEditor() = std::move(editor);
}

TFormPrintPropertyDlgTableConfig::TFormPrintPropertyDlgTableConfig(QWidget *owner)
    : TPrintPropertyForm(owner)
{
    setObjectName(u"FormPrintPropertyDlgTableConfig"_s);
    setWindowTitle(u"!!Tabelle konfigurieren..."_s);
    m_splitter = new QSplitter(Qt::Vertical, PanelMain);
    MainLayout()->addWidget(m_splitter);

    PanelOben = new QWidget(m_splitter);
    PanelOben->setObjectName(u"PanelOben"_s);
    auto *upper = new QVBoxLayout(PanelOben);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->addWidget(new QLabel(u"!!Eigenschaften der Tabelle"_s, PanelOben));
    PanelMainOptions = new QWidget(PanelOben);
    PanelMainOptions->setObjectName(u"PanelMainOptions"_s);
    new QVBoxLayout(PanelMainOptions);
    PanelMainOptions->layout()->setContentsMargins(0, 0, 0, 0);
    upper->addWidget(PanelMainOptions, 1);

    PanelMitte = new QWidget(m_splitter);
    PanelMitte->setObjectName(u"PanelMitte"_s);
    auto *middle = new QVBoxLayout(PanelMitte);
    middle->setContentsMargins(0, 0, 0, 0);
    auto *counts = new QHBoxLayout;
    counts->addWidget(new QLabel(u"!!Anzahl Zeilen:"_s, PanelMitte));
    EditRowCount = new QSpinBox(PanelMitte);
    EditRowCount->setObjectName(u"EditRowCount"_s);
    // RefreshFromTable lowers the minimum to 0 for groups other than the data rows, which may be
    // empty.
    EditRowCount->setRange(1, 999);
    EditRowCount->setValue(1);
    counts->addWidget(EditRowCount);
    ComboRowType = new QComboBox(PanelMitte);
    ComboRowType->setObjectName(u"ComboRowType"_s);
    counts->addWidget(ComboRowType);
    counts->addWidget(new QLabel(u"!!Anzahl Spalten:"_s, PanelMitte));
    EditColCount = new QSpinBox(PanelMitte);
    EditColCount->setObjectName(u"EditColCount"_s);
    EditColCount->setRange(1, 999);
    EditColCount->setValue(1);
    counts->addWidget(EditColCount);
    counts->addStretch(1);
    middle->addLayout(counts);
    DataGrid = new QTableWidget(PanelMitte);
    DataGrid->setObjectName(u"DataGrid"_s);
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    DataGrid->setTabKeyNavigation(true);
    // The view does not take ownership of a delegate; the grid as its parent frees it.
    DataGrid->setItemDelegate(new TCellDelegate(DataGrid));
    DataGrid->horizontalHeader()->setSectionsMovable(true);
    DataGrid->verticalHeader()->setSectionsMovable(true);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DataGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DataGrid->horizontalHeader()->setDefaultSectionSize(100);
    DataGrid->verticalHeader()->setDefaultSectionSize(18);
    // Lets a row be dragged down to one pixel, which stands for two tenth-millimetres.
    DataGrid->verticalHeader()->setMinimumSectionSize(1);
    DataGrid->horizontalHeader()->setMinimumSectionSize(1);
    DataGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    DataGrid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    DataGrid->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    middle->addWidget(DataGrid, 1);
    PanelNoRows = new QWidget(PanelMitte);
    PanelNoRows->setObjectName(u"PanelNoRows"_s);
    auto *noRows = new QVBoxLayout(PanelNoRows);
    noRows->addWidget(new QLabel(u"!!Keine Zeilen"_s, PanelNoRows), 0, Qt::AlignCenter);
    PanelNoRows->hide();
    middle->addWidget(PanelNoRows, 1);

    PanelUnten = new QWidget(m_splitter);
    PanelUnten->setObjectName(u"PanelUnten"_s);
    auto *lower = new QVBoxLayout(PanelUnten);
    lower->setContentsMargins(0, 0, 0, 0);
    LabelEigenschaftText = new QLabel(u"!!Eigenschaften für Zelle:"_s, PanelUnten);
    LabelEigenschaftText->setObjectName(u"LabelEigenschaftText"_s);
    lower->addWidget(LabelEigenschaftText);
    PanelOptions = new QWidget(PanelUnten);
    PanelOptions->setObjectName(u"PanelOptions"_s);
    new QVBoxLayout(PanelOptions);
    PanelOptions->layout()->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(PanelOptions, 1);

    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(u"PopupMenuGrid"_s);
    QAction *copy = PopupMenuGrid->addAction(u"!!Kopieren"_s);
    copy->setObjectName(u"Kopieren1"_s);
    QAction *cut = PopupMenuGrid->addAction(u"!!Ausschneiden"_s);
    cut->setObjectName(u"Ausschneiden1"_s);
    QAction *paste = PopupMenuGrid->addAction(u"!!Einfügen"_s);
    paste->setObjectName(u"Einfgen1"_s);
    QAction *remove = PopupMenuGrid->addAction(u"!!Löschen"_s);
    remove->setObjectName(u"Lschen1"_s);
    connect(copy, &QAction::triggered, this, [this] { Kopieren1Click(); });
    connect(cut, &QAction::triggered, this, [this] { Ausschneiden1Click(); });
    connect(paste, &QAction::triggered, this, [this] { Einfgen1Click(); });
    connect(remove, &QAction::triggered, this, [this] { Lschen1Click(); });

    // the heights the user left the panels at last time
    if (g_upperHeight > 0 || g_middleHeight > 0) {
        // Only the known heights are replaced, each with at least 10 pixels; the lowest panel
        // keeps its entry in the list.
        QList<int> sizes = m_splitter->sizes();
        if (sizes.size() == 3) {
            if (g_upperHeight > 0)
                sizes[0] = std::max(10, g_upperHeight);
            if (g_middleHeight > 0)
                sizes[1] = std::max(10, g_middleHeight);
            m_splitter->setSizes(sizes);
        }
    }
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_splitter->sizes();
        // A panel collapsed completely is remembered as 0, so the next form opens it at its
        // default height rather than hidden.
        g_upperHeight = sizes.value(0);
        g_middleHeight = sizes.value(1);
    });

    // Either count goes through the table: GridToTable stores both spin boxes and the grid is then
    // rebuilt to match. The m_busy test stops the setValue calls in RefreshFromTable from being
    // written back as edits.
    const auto countChanged = [this] {
        if (m_busy || !m_table)
            return;
        GridToTable();
        RebuildGrid();
        DoPropertyChanged();
    };
    connect(EditRowCount, &QSpinBox::valueChanged, this, countChanged);
    connect(EditColCount, &QSpinBox::valueChanged, this, countChanged);
    // Another group is only another view of the same table, so the host gets no change notice. The
    // cell inspector has to be renewed, because its cells belonged to the group shown before.
    connect(ComboRowType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_busy)
            return;
        RefreshFromTable();
        ShowSelectedCells();
    });
    const auto resized = [this] {
        if (m_busy || !m_table)
            return;
        GridToTable();
        DoPropertyChanged();
    };
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionResized, this, resized);
    // a row dragged to a new height, the only one of its group too, takes it
    connect(DataGrid->verticalHeader(), &QHeaderView::sectionResized, this,
        [this](int row, int, int height) {
            // Row heights are written here because GridToTable stores only column widths. A row of
            // 37 tenth-millimetres shows as 19 pixels; a resize to 19 is ignored and keeps the 37,
            // while a drag to 25 stores 50.
            TPrintTableObjectRows *rows = m_busy || !m_table ? nullptr : ChosenRows();
            if (!rows || row >= rows->GetRowCount() || height == HalfScale(rows->GetRowHeight(row)))
                return;
            rows->SetRowHeight(row, height * 2.0);
            DoPropertyChanged();
        });
    // The signal's positions can be taken as table indexes, because RebuildGrid puts all sections
    // back in their natural order after each move.
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionMoved, this,
        [this](int, int from, int to) {
            if (!m_busy)
                MoveColumn(from + 1, to + 1);
        });
    connect(DataGrid->verticalHeader(), &QHeaderView::sectionMoved, this,
        [this](int, int from, int to) {
            if (!m_busy)
                MoveRow(from + 1, to + 1);
        });
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
        [this](int column) { EditHeader(column + 1, 0); });
    connect(DataGrid->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
        [this](int row) { EditHeader(0, row + 1); });
    connect(DataGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_busy)
            ShowSelectedCells();
    });
    // Column 0 stands for the row header and row 0 for the column header; the corner, where both
    // are 0, gets no menu. The place is stored before the menu opens, because the menu's actions
    // read it when they are triggered.
    const auto popup = [this](QWidget *source, int column, int row, const QPoint &at) {
        if (column == 0 && row == 0)
            return;
        SetPopupPlace(column, row);
        PopupMenuGrid->popup(source->mapToGlobal(at));
    };
    connect(DataGrid, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint &at) {
        const QModelIndex index = DataGrid->indexAt(at);
        if (index.isValid())
            popup(DataGrid->viewport(), index.column() + 1, index.row() + 1, at);
    });
    connect(DataGrid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
        [this, popup](const QPoint &at) {
            const int column = DataGrid->horizontalHeader()->logicalIndexAt(at);
            if (column >= 0)
                popup(DataGrid->horizontalHeader(), column + 1, 0, at);
        });
    connect(DataGrid->verticalHeader(), &QWidget::customContextMenuRequested, this,
        [this, popup](const QPoint &at) {
            const int row = DataGrid->verticalHeader()->logicalIndexAt(at);
            if (row >= 0)
                popup(DataGrid->verticalHeader(), 0, row + 1, at);
        });
    InitForm();
}

TFormPrintPropertyDlgTableConfig::~TFormPrintPropertyDlgTableConfig()
{
    // The inspectors go first, while PanelOptions and PanelMainOptions, which hold their embedded
    // panels, still exist. Either pointer may be null, which delete accepts.
    delete m_cellInspector;
    delete m_tableInspector;
}

// Redraws the grid after a change made in an inspector. m_busy stays set so that restoring the
// selection does not run ShowSelectedCells: that would delete the cell inspector while its own
// callback is still running.
void TFormPrintPropertyDlgTableConfig::ConnectInspector(TFormPrintObjectProperties *inspector)
{
    inspector->OnPropertyChanged = [this](TPrintPropertyForm *) {
        m_busy = true;
        RebuildGrid();
        m_busy = false;
        DoPropertyChanged();
    };
}

void TFormPrintPropertyDlgTableConfig::SetTable(TPrintTableObject *table)
{
    // Set before the calls below, which all reach the table through m_table. With null the group
    // list stays empty, the grid is hidden and no table inspector is created.
    m_table = table;
    FillRowTypes();
    RefreshFromTable();
    delete m_tableInspector;
    m_tableInspector = nullptr;
    if (!table)
        return;
    // Only the inspector's main panel is shown, inside PanelMainOptions. The form itself stays
    // hidden as a child and has to live as long as that panel is used.
    m_tableInspector = new TFormPrintObjectProperties(this);
    m_tableInspector->hide();
    m_tableInspector->SetNode(table);
    m_tableInspector->EmbedInto(PanelMainOptions);
    ConnectInspector(m_tableInspector);
    ShowSelectedCells();
}

// Restores the earlier m_busy instead of clearing it, so it can also run inside a longer update.
// The data rows are preselected when the table offers them; otherwise the first offered group is
// current.
void TFormPrintPropertyDlgTableConfig::FillRowTypes()
{
    const bool busy = m_busy;
    m_busy = true;
    ComboRowType->clear();
    if (m_table) {
        const int offered = m_table->GetOfferedRowGroups();
        for (int group = 0; group < 3; ++group) {
            // One bit per group: a mask of 6 offers groups 1 and 2 but not 0. Group 1 then sits at
            // combo index 0, so the group number is kept as item data and ChosenGroup reads that,
            // not the index.
            if (offered & (1 << group)) {
                ComboRowType->addItem(TranslateW(QString::fromUtf16(RowGroupNames[group])), group);
                if (group == TPrintTableObject::DataGroup)
                    ComboRowType->setCurrentIndex(ComboRowType->count() - 1);
            }
        }
    }
    m_busy = busy;
}

int TFormPrintPropertyDlgTableConfig::ChosenGroup() const
{
    const QVariant group = ComboRowType->currentData();
    // With an empty combo there is no item data, and the data rows are assumed.
    return group.isValid() ? group.toInt() : TPrintTableObject::DataGroup;
}

// Null without a table. A non-null answer therefore also proves that m_table is set, which
// RefreshFromTable, RebuildGrid and GridToTable rely on when they use it without a test of their
// own.
TPrintTableObjectRows *TFormPrintPropertyDlgTableConfig::ChosenRows() const
{
    return m_table ? m_table->GetRowGroup(ChosenGroup()) : nullptr;
}

// Takes places as the grid's headers number them: column 1, row 1 is GetCell(0, 0). A header
// place, with a 0, and a place beyond the group both give null.
TPrintTableObjectCell *TFormPrintPropertyDlgTableConfig::GetGridCell(int column, int row) const
{
    TPrintTableObjectRows *rows = ChosenRows();
    if (!rows || column < 1 || row < 1 || row > rows->GetRowCount()
        || column > rows->GetColumnCount())
        return nullptr;
    return rows->GetCell(column - 1, row - 1);
}

// Brings the table inspector, the spin boxes and the grid in line with the table. It does not
// touch the cell inspector, so callers that may have changed the selected cells call
// ShowSelectedCells afterwards.
void TFormPrintPropertyDlgTableConfig::RefreshFromTable()
{
    m_busy = true;
    if (m_tableInspector)
        m_tableInspector->RefreshView();
    if (TPrintTableObjectRows *rows = ChosenRows()) {
        // The minimum comes before the value: with the minimum still at 1, a group without rows
        // would show a count of 1.
        EditRowCount->setMinimum(ChosenGroup() == TPrintTableObject::DataGroup ? 1 : 0);
        EditRowCount->setValue(rows->GetRowCount());
        EditColCount->setValue(m_table->GetColumnCount());
    }
    RebuildGrid();
    m_busy = false;
}

// Draws the grid from the table and never writes to the table. It is called both with m_busy clear
// and inside a longer update, so it puts the flag back as it found it.
void TFormPrintPropertyDlgTableConfig::RebuildGrid()
{
    const bool busy = m_busy;
    m_busy = true;
    TPrintTableObjectRows *rows = ChosenRows();
    const int rowCount = rows ? rows->GetRowCount() : 0;
    // Taken now, since emptying the grid below also drops the selection.
    const QList<QTableWidgetSelectionRange> selected = DataGrid->selectedRanges();
    // every section back in its own place first: a header dragged in the
    // grid has moved the table itself
    DataGrid->setRowCount(0);
    DataGrid->setColumnCount(0);
    if (rowCount > 0) {
        const int columns = m_table->GetColumnCount();
        DataGrid->setColumnCount(columns);
        DataGrid->setRowCount(rowCount);
        for (int c = 0; c < columns; ++c) {
            DataGrid->setColumnWidth(c, HalfScale(m_table->GetColumnWidth(c)));
            DataGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c + 1)));
        }
        for (int r = 0; r < rowCount; ++r) {
            TPrintTableObjectRow *row = rows->GetRow(r);
            DataGrid->setRowHeight(r, HalfScale(row->GetFixedHeight()));
            // "F": the row has a filter
            const bool filtered = row->RowFilter->GetItemCount() > 0;
            DataGrid->setVerticalHeaderItem(
                r, new QTableWidgetItem(QString::number(r + 1) + (filtered ? u" F"_s : QString())));
            for (int c = 0; c < columns; ++c) {
                TPrintTableObjectCell *cell = rows->GetCell(c, r);
                auto *item = new QTableWidgetItem;
                // A place without a cell still gets an empty item, drawn with the grid's defaults.
                if (cell) {
                    item->setText(cell->GetTextDisplay());
                    const TPrintPropertyColor *back = cell->BackColor;
                    item->setBackground(back && !back->Transparent
                            ? QBrush(ColorOfWindowsValue(back->Color))
                            : QBrush(Qt::white));
                    item->setForeground(ColorOfWindowsValue(cell->Font->Font.Color()));
                    QFont font = cell->Font->Font.Font();
                    // The factor is halved to go with the half-scale grid: size 12 gives 12 *
                    // 1.235 / 2 = 7.41 points. The lower bound of 1 matters because Qt accepts
                    // only point sizes above zero.
                    font.setPointSizeF(std::max(1.0, cell->Font->Font.Size() * 1.235 / 2));
                    item->setFont(font);
                    // The wrap bit travels inside the alignment value, where TCellDelegate reads
                    // it again for both upright and turned text.
                    item->setTextAlignment(Qt::Alignment(int(CellAlignment(*cell))
                        | (cell->WordWrap->Value ? int(Qt::TextWordWrap) : 0)));
                    item->setData(RotationRole, cell->GetRotation());
                }
                DataGrid->setItem(r, c, item);
            }
        }
        // the selection stays where it was, as far as the grid still reaches
        for (const QTableWidgetSelectionRange &range : selected) {
            // With 5 rows left, a selection of rows 3 to 6 (from 0) shrinks to 3 to 4, and one
            // that starts at row 5 is dropped because its top now lies below the bottom.
            const int bottom = std::min(range.bottomRow(), rowCount - 1);
            const int right = std::min(range.rightColumn(), columns - 1);
            if (range.topRow() <= bottom && range.leftColumn() <= right)
                DataGrid->setRangeSelected(
                    QTableWidgetSelectionRange(range.topRow(), range.leftColumn(), bottom, right),
                    true);
        }
        DataGrid->show();
        PanelNoRows->hide();
    } else {
        DataGrid->hide();
        PanelNoRows->show();
    }
    m_busy = busy;
}

// Stores the two counts and the column widths shown in the grid; cell contents and row heights are
// not read from it.
void TFormPrintPropertyDlgTableConfig::GridToTable()
{
    TPrintTableObjectRows *rows = ChosenRows();
    if (!rows)
        return;
    // rows added at the end take the columns' settings
    const int before = rows->GetRowCount();
    // Copied before the counts change, so the new rows get the settings of the columns as they
    // were.
    std::vector<TPrintColumnInfo> columns;
    for (int c = 0; c < m_table->GetColumnCount(); ++c)
        columns.push_back(m_table->GetColumnInfo(c));
    rows->SetRowCount(EditRowCount->value());
    // Growing from 2 to 4 rows sets up rows 2 and 3; when the count stays or shrinks, the loop
    // does not run.
    for (int r = before; r < rows->GetRowCount(); ++r)
        ApplyColumnSettings(*rows->GetRow(r), columns);
    m_table->SetColumnCount(EditColCount->value());
    // the width of a single column changes only through its dialog
    if (DataGrid->columnCount() >= 2) {
        // The grid still has its old columns at this point, so both counts limit the loop: after
        // growing from 3 to 4 columns only the first 3 are compared.
        for (int c = 0; c < DataGrid->columnCount() && c < m_table->GetColumnCount(); ++c) {
            const int shown = DataGrid->columnWidth(c);
            // Compared in pixels so that an untouched width keeps its exact value: 45 shows as 23
            // and is left alone, where storing 23 * 2 would turn it into 46.
            if (shown != HalfScale(m_table->GetColumnWidth(c))) {
                TPrintColumnInfo info = m_table->GetColumnInfo(c);
                info.Width = shown * 2.0;
                m_table->SetColumnInfo(c, info);
            }
        }
    }
}

// Replaces the cell inspector by one for all selected cells and names their places in the caption;
// without cells the lower panel stays empty. It deletes the old inspector at once, so it must not
// be called from that inspector's change notice.
void TFormPrintPropertyDlgTableConfig::ShowSelectedCells()
{
    SetCaptionTranslated(LabelEigenschaftText, u"!!Eigenschaften für Zelle:"_s);
    delete m_cellInspector;
    m_cellInspector = nullptr;
    QList<TPrintConfigBaseObject *> cells;
    QStringList places;
    // Keeps a cell covered by more than one range from being edited and listed twice.
    std::set<std::pair<int, int>> seen;
    for (const QTableWidgetSelectionRange &range : DataGrid->selectedRanges()) {
        for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                TPrintTableObjectCell *cell = GetGridCell(c + 1, r + 1);
                if (!cell || !seen.insert({ r, c }).second)
                    continue;
                cells.append(cell);
                places << u"(%1,%2)"_s.arg(r + 1).arg(c + 1);
            }
        }
    }
    if (cells.isEmpty())
        return;
    m_cellInspector = new TFormPrintObjectProperties(this);
    m_cellInspector->hide();
    m_cellInspector->SetNodes(cells);
    m_cellInspector->EmbedInto(PanelOptions);
    ConnectInspector(m_cellInspector);
    if (cells.size() == 1) {
        // The set holds exactly this one place, counted from 0.
        const auto [row, column] = *seen.begin();
        QString place = TranslateW(u"!!Datenzelle (Zeile: %s, Spalte: %s)"_s);
        // Each pass fills the first placeholder left, the row and then the column: place (1, 2)
        // reads as row 2, column 3. A translation without a placeholder is left as it is.
        for (const int value : { row + 1, column + 1 }) {
            const qsizetype at = place.indexOf(u"%s"_s);
            if (at >= 0)
                place.replace(at, 2, QString::number(value));
        }
        LabelEigenschaftText->setText(LabelEigenschaftText->text() + u' ' + place);
    } else {
        LabelEigenschaftText->setText(LabelEigenschaftText->text() + u' ' + places.join(u' '));
    }
}

// The place has to be stored first, because PlaceKind and CanPaste work from it. Cut and delete
// are shown only for a whole row or column; paste is greyed out unless the clipboard holds the
// same kind.
void TFormPrintPropertyDlgTableConfig::SetPopupPlace(int column, int row)
{
    m_popupColumn = column;
    m_popupRow = row;
    const int kind = PlaceKind();
    const QList<QAction *> actions = PopupMenuGrid->actions();
    for (QAction *action : actions) {
        const QString name = action->objectName();
        if (name == u"Ausschneiden1"_s || name == u"Lschen1"_s)
            action->setVisible(kind != 0);
        else if (name == u"Einfgen1"_s)
            action->setEnabled(CanPaste());
    }
}

// Gives 1 for a row header, 2 for a column header and 0 for a cell. CanPaste compares these
// numbers with the clipboard's Kind, so the two have to keep the same meaning.
int TFormPrintPropertyDlgTableConfig::PlaceKind() const
{
    if (m_popupColumn == 0 && m_popupRow > 0)
        return 1;
    if (m_popupRow == 0 && m_popupColumn > 0)
        return 2;
    return 0;
}

bool TFormPrintPropertyDlgTableConfig::CanPaste() const
{
    const TTableCopyObject &clipboard = TableCopyObject();
    return !clipboard.IsEmpty() && clipboard.Kind() == PlaceKind();
}

void TFormPrintPropertyDlgTableConfig::Kopieren1Click()
{
    TPrintTableObjectRows *rows = ChosenRows();
    if (!rows)
        return;
    TTableCopyObject &clipboard = TableCopyObject();
    switch (PlaceKind()) {
    case 1:
        clipboard.CopyRow(*rows, m_popupRow - 1);
        break;
    case 2:
        clipboard.CopyColumn(*rows, m_popupColumn - 1);
        break;
    default:
        if (TPrintTableObjectCell *cell = GetGridCell(m_popupColumn, m_popupRow))
            clipboard.CopyCell(*cell);
        break;
    }
}

void TFormPrintPropertyDlgTableConfig::Ausschneiden1Click()
{
    // The copy has to come first, as the row or column is gone after the deletion.
    Kopieren1Click();
    Lschen1Click();
}

void TFormPrintPropertyDlgTableConfig::Lschen1Click()
{
    TPrintTableObjectRows *rows = ChosenRows();
    if (!rows)
        return;
    if (PlaceKind() == 2) {
        // the last column stays
        if (m_table->GetColumnCount() <= 1)
            return;
        // A column is removed from the table itself, whereas a row is removed only from the chosen
        // group.
        m_table->DeleteColumn(m_popupColumn - 1);
    } else {
        // Reached for row headers only, since SetPopupPlace hides the delete action for single
        // cells.
        rows->DeleteRow(m_popupRow - 1);
    }
    RefreshFromTable();
    ShowSelectedCells();
    DoPropertyChanged();
}

void TFormPrintPropertyDlgTableConfig::Einfgen1Click()
{
    TPrintTableObjectRows *rows = ChosenRows();
    const TTableCopyObject &clipboard = TableCopyObject();
    if (!rows || clipboard.IsEmpty())
        return;
    // Stays false when the clipboard refuses or the cell no longer exists; then nothing is redrawn
    // and the host hears nothing.
    bool pasted = false;
    switch (PlaceKind()) {
    case 1:
        pasted = clipboard.PasteRow(*rows, m_popupRow - 1);
        break;
    case 2:
        pasted = clipboard.PasteColumn(*m_table, *rows, m_popupColumn - 1);
        break;
    default:
        if (TPrintTableObjectCell *cell = GetGridCell(m_popupColumn, m_popupRow))
            pasted = clipboard.PasteCell(*cell);
        break;
    }
    if (!pasted)
        return;
    RefreshFromTable();
    ShowSelectedCells();
    DoPropertyChanged();
}

// Opens the column dialog when row is 0 and the row editor when column is 0. The column's settings
// are edited in a copy and stored only on acceptance, while the row editor gets the row itself and
// answers whether it changed it.
void TFormPrintPropertyDlgTableConfig::EditHeader(int column, int row)
{
    TPrintTableObjectRows *rows = ChosenRows();
    if (!m_table || !rows)
        return;
    bool changed = false;
    if (row == 0 && column >= 1 && column <= m_table->GetColumnCount()) {
        TPrintColumnInfo info = m_table->GetColumnInfo(column - 1);
        if (TFormDlgColumnProperties::Execute(
                info, m_table->MassSystem(), m_table->OffersVariantColumns())) {
            m_table->SetColumnInfo(column - 1, info);
            changed = true;
        }
    } else if (column == 0 && row >= 1 && row <= rows->GetRowCount()) {
        TPrintTableObjectRow *target = rows->GetRow(row - 1);
        if (RowEditor()
            && RowEditor()(*target, m_table->MassSystem(), rows->AllowsHigherLevelLookup(),
                rows->GetDataContext()))
            changed = true;
    }
    RefreshFromTable();
    if (changed)
        DoPropertyChanged();
}

// Moves by exchanging neighbours, so the columns in between keep their order: A B C D moved from 1
// to 3 becomes B A C D and then B C A D. One direct exchange of the two ends would give C B A D
// instead.
void TFormPrintPropertyDlgTableConfig::MoveColumn(int from, int to)
{
    if (!m_table)
        return;
    const int columns = m_table->GetColumnCount();
    int at = std::clamp(from - 1, 0, columns - 1);
    const int target = std::clamp(to - 1, 0, columns - 1);
    while (at < target) {
        m_table->ExchangeColumns(at, at + 1);
        ++at;
    }
    while (at > target) {
        m_table->ExchangeColumns(at, at - 1);
        --at;
    }
    PostRefresh();
}

void TFormPrintPropertyDlgTableConfig::MoveRow(int from, int to)
{
    TPrintTableObjectRows *rows = ChosenRows();
    if (!rows)
        return;
    const int count = rows->GetRowCount();
    int at = from - 1;
    // Also leaves when the group has no rows, so the clamp below never gets an upper limit under
    // its lower one.
    if (at < 0 || at >= count)
        return;
    const int target = std::clamp(to - 1, 0, count - 1);
    while (at < target) {
        rows->ExchangeRows(at, at + 1);
        ++at;
    }
    while (at > target) {
        rows->ExchangeRows(at, at - 1);
        --at;
    }
    PostRefresh();
}

// Queued, so that the sections are not torn down inside the header's own move signal. With this
// form as context, the call is dropped if the form is destroyed before it runs.
void TFormPrintPropertyDlgTableConfig::PostRefresh()
{
    // the grid is still inside its drag: rebuilt once that is over
    QMetaObject::invokeMethod(
        this,
        [this] {
            RefreshFromTable();
            ShowSelectedCells();
            DoPropertyChanged();
        },
        Qt::QueuedConnection);
}
