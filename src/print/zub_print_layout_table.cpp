/*
 * Builds and prints a table made of three row groups (headers, data rows, sections) whose rows
 * hold cells. Column attributes such as width are kept in the cells of all rows, so column changes
 * run through all three groups, and the data group answers for the whole table. Rows and cells are
 * counted separately from the child nodes: lowering a count leaves the surplus children in place
 * but out of use. A print packs the columns into column pages, fills and measures a group, places
 * it and then prints it, record after record until the height is used up. What is left is reported
 * through HasMoreRows and DataPosition, so that the page template can print again.
 */
#include "print/zub_print_layout_table.h"

#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_text_data.h"

#include "config/zub_config.h"
#include "ui/zub_translate.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// A hidden count that copies with the node but is never stored.
TPrintPropertyInteger *HiddenCount(TPrintConfigBaseObject *owner, const QString &key)
{
    auto *count = new TPrintPropertyInteger(key, owner, QString());
    count->Visible = false;
    // Not stored because loading derives the count from the children that were read.
    count->Stored = false;
    return count;
}

// Writes the node's class name and stored properties (no children).
void SaveNodeProperties(TPrintConfigBaseObject &node, TZubConfig &config, const QString &path)
{
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"ClassName"_s), node.ClassName());
    for (int i = 0; i < node.GetPropertyCount(); ++i) {
        TPrintProperty *property = node.GetProperty(i);
        // A property that reports NotStored writes no entry, even though its kind is storable.
        if (property->Stored && !property->NotStored())
            property->SaveToConfig(config, TPrintConfigBaseObject::SubPath(path, property->Key));
    }
}

// Moves the child at from to to by exchanging neighbours.
void MoveChild(TPrintConfigBaseObject &node, int from, int to)
{
    // Exchanging neighbours keeps the order of the other children. Moving A from 0 to 2 in A B C
    // gives B A C and then B C A; a single exchange of 0 and 2 would give C B A.
    while (from < to) {
        node.ExchangeChildren(from, from + 1);
        ++from;
    }
    while (from > to) {
        node.ExchangeChildren(from, from - 1);
        --from;
    }
}

} // namespace

// The config key of a row group. Loading and saving both build their paths with it, so a changed
// key would no longer find the groups of layouts already saved. An index other than the header or
// data group gives the sections key.
QString TableRowGroupKey(int index)
{
    switch (index) {
    case TPrintTableObject::HeaderGroup:
        return u"Headers"_s;
    case TPrintTableObject::DataGroup:
        return u"Rows"_s;
    default:
        return u"Sections"_s;
    }
}

// --- cell ------------------------------------------------------------------------------------

TPrintTableObjectCell::TPrintTableObjectCell(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    // Width, Matrix, DynamicSize and Fixed describe the column rather than the single cell. They
    // are hidden here because a change in one cell would put it out of step with the other rows;
    // the table's SetColumnInfo writes them to all groups.
    Width = new TPrintPropertyDimension(u"Width"_s, this, u"!!Weite"_s);
    Width->Value = 500;
    Width->Default = 500;
    Width->Visible = false;
    Text = new TPrintPropertyTextData(u"Text"_s, this, u"!!Text"_s);
    Text->SetTables({ u"KATALOG"_s, u"MAT"_s, u"PREISE"_s });
    Matrix = new TPrintPropertyBool(u"Matrix"_s, this, u"!!Spalte für Variantenstückliste"_s);
    Matrix->Visible = false;
    DynamicSize
        = new TPrintPropertyBool(u"DynamicSize"_s, this, u"!!Spalte dynamisch vergrößern"_s);
    DynamicSize->Visible = false;
    Fixed = new TPrintPropertyBool(u"Fixed"_s, this, u"!!Fixe Spalte"_s);
    // Columns are fixed unless told otherwise, and PackColumns repeats fixed columns on each
    // column page. A table is therefore spread over column pages only after columns have been made
    // not fixed.
    Fixed->Value = true;
    Fixed->Default = true;
    Fixed->Visible = false;
    BackColorSecondRow = new TPrintPropertyColorSecondRow(
        u"BackColorSecondRow"_s, this, u"!!Hintergrundfarbe (alternierend)"_s);
    // The cell's place comes from the table: LayoutColumns sets X and width, PlaceRows sets Y and
    // height. A position entered by hand would be overwritten.
    Pos->Visible = false;
    PrintOnPages->Visible = false;
    Filter->Visible = false;
    NameProperty()->Visible = false;
    NameProperty()->Stored = false;
}

// AlternateRow is set by PrintRows just around the cell's Print, so outside a print the normal
// background colour is returned.
TPrintPropertyColor *TPrintTableObjectCell::GetBackColor()
{
    if (AlternateRow && BackColorSecondRow->IsActive)
        return BackColorSecondRow;
    return BackColor;
}

// PrintRows sets FrameOnly for the rows that fill up an area without data; it takes the same way
// into PrintTextIn as SuppressText. The paper rectangle has to be laid out by PlaceRows before.
bool TPrintTableObjectCell::Print()
{
    PrintTextIn(CellText, GetPaperRect(), FrameOnly || SuppressText, true);
    return true;
}

// Collects the column attributes, including the two run-time flags that are not properties:
// whether the column is temporary and whether it belongs to the current column page.
TPrintColumnInfo TPrintTableObjectCell::GetColumnInfo() const
{
    TPrintColumnInfo info;
    info.Width = Width->Value;
    info.Matrix = Matrix->Value;
    info.DynamicSize = DynamicSize->Value;
    info.Fixed = Fixed->Value;
    info.Temporary = TemporaryColumn;
    info.OnColumnPage = OnColumnPage;
    return info;
}

void TPrintTableObjectCell::SetColumnInfo(const TPrintColumnInfo &info)
{
    Width->Value = EngineLength(info.Width);
    Matrix->Value = info.Matrix;
    DynamicSize->Value = info.DynamicSize;
    Fixed->Value = info.Fixed;
    TemporaryColumn = info.Temporary;
    OnColumnPage = info.OnColumnPage;
}

// Copies the properties of another cell but keeps the column of this one. The column values are
// read before the copy because AssignProperties overwrites them, and written back afterwards.
void TPrintTableObjectCell::AssignKeepColumn(const TPrintTableObjectCell &source)
{
    const TPrintColumnInfo own = GetColumnInfo();
    AssignProperties(source);
    SetColumnInfo(own);
}

// --- row -------------------------------------------------------------------------------------

TPrintTableObjectRow::TPrintTableObjectRow(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    // The number of cells in use. It may be smaller than the number of children, so loops over
    // cells have to end at GetCellCount and not at GetChildCount.
    m_cellCount = HiddenCount(this, u"CellCount"_s);
    Height = new TPrintPropertyDimension(u"Height"_s, this, u"!!Höhe"_s);
    Height->Value = 100;
    Height->Default = 100;
    RowFilter = new TPrintPropertyRowFilter(u"RowFilter"_s, this, u"!!Zeilenfilter"_s);
    AutoHeight = new TPrintPropertyBool(u"AutoHeight"_s, this, u"!!Höhe automatisch anpassen"_s);
    AutoHeight->Value = true;
    AutoHeight->Default = true;
}

void TPrintTableObjectRow::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // The old cells go first, otherwise they would be counted together with the loaded ones.
    ClearChildren();
    TPrintConfigBaseObject::LoadFromConfig(config, path);
    m_cellCount->Value = CountChildrenOfClass<TPrintTableObjectCell>();
}

void TPrintTableObjectRow::SaveToConfig(TZubConfig &config, const QString &path)
{
    SaveNodeProperties(*this, config, path);
    // Saves the counted cells alone; surplus children from a reduced column count are gone after
    // the next load.
    for (int i = 0; i < GetCellCount(); ++i)
        GetChild(i)->SaveToConfig(config, ChildPath(path, i));
}

// Creates the cells that are missing but deletes none. Going from 5 to 3 leaves five children with
// three in use, and going back to 5 brings the old two back with their contents. A negative count
// is taken as 0.
void TPrintTableObjectRow::SetCellCount(int count)
{
    count = std::max(count, 0);
    while (GetChildCount() < count)
        new TPrintTableObjectCell(this);
    m_cellCount->Value = count;
}

// The limit is the count in use, so a surplus child gives null although it exists.
TPrintTableObjectCell *TPrintTableObjectRow::GetCell(int index) const
{
    if (index < 0 || index >= GetCellCount())
        return nullptr;
    return dynamic_cast<TPrintTableObjectCell *>(GetChild(index));
}

double TPrintTableObjectRow::GetCellWidth(int index) const
{
    const TPrintTableObjectCell *cell = GetCell(index);
    // 500 is also the default width of a new cell.
    return cell ? cell->GetWidth() : 500;
}

TPrintColumnInfo TPrintTableObjectRow::GetColumnInfo(int index) const
{
    const TPrintTableObjectCell *cell = GetCell(index);
    return cell ? cell->GetColumnInfo() : TPrintColumnInfo();
}

void TPrintTableObjectRow::SetColumnInfo(int index, const TPrintColumnInfo &info)
{
    if (TPrintTableObjectCell *cell = GetCell(index))
        cell->SetColumnInfo(info);
}

void TPrintTableObjectRow::ExchangeCells(int a, int b)
{
    if (a >= 0 && b >= 0 && a < GetCellCount() && b < GetCellCount())
        ExchangeChildren(a, b);
}

void TPrintTableObjectRow::SetHeight(double value)
{
    Height->Value = EngineLength(value);
}

// The set height is the minimum; with automatic height the tallest cell text can raise it. A
// height of 100 with texts of 80 and 140 gives 140. The table's layout methods call LayoutColumns
// first, so that the texts are measured in their final widths.
double TPrintTableObjectRow::GetHeight()
{
    double height = Height->Value;
    if (!AutoHeight->Value)
        return height;
    for (int i = 0; i < GetCellCount(); ++i)
        height = std::max(height, GetCell(i)->GetTextHeight());
    return height;
}

// --- row group ---------------------------------------------------------------------------------

TPrintTableObjectRows::TPrintTableObjectRows(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    m_rowCount = HiddenCount(this, u"RowCount"_s);
    m_groupIndex = HiddenCount(this, u"GroupIndex"_s);
}

TPrintTableObject *TPrintTableObjectRows::Table() const
{
    return dynamic_cast<TPrintTableObject *>(GetParent());
}

// A group does not know its own data: the table decides by group index, as it does for the
// higher-level lookup and the allowed field kinds below. A group outside a table falls back to the
// base class.
int TPrintTableObjectRows::GetDataContext()
{
    TPrintTableObject *table = Table();
    return table ? table->GetGroupDataContext(GetGroupIndex())
                 : TPrintConfigBaseObject::GetDataContext();
}

bool TPrintTableObjectRows::AllowsHigherLevelLookup()
{
    TPrintTableObject *table = Table();
    return table ? table->GetGroupDataFlag(GetGroupIndex())
                 : TPrintConfigBaseObject::AllowsHigherLevelLookup();
}

quint32 TPrintTableObjectRows::GetAllowedFieldKinds(TPrintProperty *textProperty)
{
    TPrintTableObject *table = Table();
    return table ? table->GetGroupFieldKinds(GetGroupIndex())
                 : TPrintConfigBaseObject::GetAllowedFieldKinds(textProperty);
}

void TPrintTableObjectRows::LoadFromConfig(TZubConfig &config, const QString &path)
{
    ClearChildren();
    TPrintConfigBaseObject::LoadFromConfig(config, path);
    m_rowCount->Value = CountChildrenOfClass<TPrintTableObjectRow>();
}

void TPrintTableObjectRows::SaveToConfig(TZubConfig &config, const QString &path)
{
    SaveNodeProperties(*this, config, path);
    for (int i = 0; i < GetRowCount(); ++i)
        GetChild(i)->SaveToConfig(config, ChildPath(path, i));
}

// Adds missing rows and keeps surplus ones, like SetCellCount does for cells, then gives all
// counted rows the same number of cells.
void TPrintTableObjectRows::SetRowCount(int count)
{
    count = std::max(count, 0);
    // Read before rows are added: in an empty group the first new row would answer with its 0
    // cells, whereas now the answer is 1.
    const int columns = GetColumnCount();
    while (GetChildCount() < count)
        new TPrintTableObjectRow(this);
    m_rowCount->Value = count;
    for (int i = 0; i < count; ++i)
        GetRow(i)->SetCellCount(columns);
}

TPrintTableObjectRow *TPrintTableObjectRows::GetRow(int index) const
{
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    return dynamic_cast<TPrintTableObjectRow *>(GetChild(index));
}

TPrintTableObjectCell *TPrintTableObjectRows::GetCell(int column, int row) const
{
    const TPrintTableObjectRow *line = GetRow(row);
    return line ? line->GetCell(column) : nullptr;
}

// Asks the first child and not the first counted row, so a group whose row count is 0 still
// remembers its columns. Without a row child the answer is 1.
int TPrintTableObjectRows::GetColumnCount() const
{
    const auto *first = dynamic_cast<const TPrintTableObjectRow *>(GetChild(0));
    return first ? first->GetCellCount() : 1;
}

double TPrintTableObjectRows::GetColumnWidth(int column) const
{
    const auto *first = dynamic_cast<const TPrintTableObjectRow *>(GetChild(0));
    return first ? first->GetCellWidth(column) : 500;
}

// The set height, without the growth through automatic height; the print uses the row's GetHeight
// instead.
double TPrintTableObjectRows::GetRowHeight(int row) const
{
    const TPrintTableObjectRow *line = GetRow(row);
    return line ? line->GetFixedHeight() : 0;
}

void TPrintTableObjectRows::SetRowHeight(int row, double height)
{
    if (TPrintTableObjectRow *line = GetRow(row))
        line->SetHeight(height);
}

void TPrintTableObjectRows::SetColumnCount(int count)
{
    for (int i = 0; i < GetRowCount(); ++i)
        GetRow(i)->SetCellCount(count);
    // The first row child answers the column questions even while no row is counted.
    if (GetRowCount() == 0) {
        if (auto *first = dynamic_cast<TPrintTableObjectRow *>(GetChild(0)))
            first->SetCellCount(count);
    }
}

// Takes the new row at the end and moves it up, with the index limited to the valid range.
// Inserting at 1 into 3 rows uses child 3 and exchanges it with 2 and then 1. If a surplus child
// follows the counted rows, that one comes back into use.
void TPrintTableObjectRows::InsertRow(int index)
{
    // Remembered first because a row inserted at 0 becomes the one that answers for the column
    // count.
    const int columns = GetColumnCount();
    SetColumnCount(columns);
    const int last = GetRowCount();
    SetRowCount(last + 1);
    MoveChild(*this, last, std::clamp(index, 0, last));
    SetColumnCount(columns);
}

// Moves the row behind the other counted rows and lowers the count; the child itself stays. The
// last row may go too, and as it remains child 0 the group still knows its columns.
void TPrintTableObjectRows::DeleteRow(int index)
{
    const int count = GetRowCount();
    if (index < 0 || index >= count)
        return;
    MoveChild(*this, index, count - 1);
    m_rowCount->Value = count - 1;
}

void TPrintTableObjectRows::ExchangeRows(int a, int b)
{
    if (a >= 0 && b >= 0 && a < GetRowCount() && b < GetRowCount())
        ExchangeChildren(a, b);
}

void TPrintTableObjectRows::ExchangeColumns(int a, int b)
{
    for (int i = 0; i < GetRowCount(); ++i)
        GetRow(i)->ExchangeCells(a, b);
}

// Makes the rows agree by writing the column values of the first row to all counted rows, after
// giving them equal cell counts.
void TPrintTableObjectRows::NormalizeColumns()
{
    const int columns = GetColumnCount();
    SetColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        SetColumnInfo(c, GetColumnInfo(c));
}

TPrintColumnInfo TPrintTableObjectRows::GetColumnInfo(int column) const
{
    const auto *first = dynamic_cast<const TPrintTableObjectRow *>(GetChild(0));
    return first ? first->GetColumnInfo(column) : TPrintColumnInfo();
}

void TPrintTableObjectRows::SetColumnInfo(int column, const TPrintColumnInfo &info)
{
    for (int i = 0; i < GetRowCount(); ++i)
        GetRow(i)->SetColumnInfo(column, info);
}

// An empty group counts as not skipped. Print relies on this: after a true answer it uses row 0
// without checking that it exists.
bool TPrintTableObjectRows::AllRowsSkipped() const
{
    if (GetRowCount() == 0)
        return false;
    for (int i = 0; i < GetRowCount(); ++i) {
        if (!GetRow(i)->Skip)
            return false;
    }
    return true;
}

// --- table: structure --------------------------------------------------------------------------

TPrintTableObject::TPrintTableObject(TPrintConfigBaseObject *owner)
    : TPrintPageObject(owner)
{
    // The order of creation matters: GetRowGroup finds a group by its position among the children,
    // and the group index set here has to match it. The groups need their row before
    // SetColumnCount(3) below can give them cells.
    for (int group = 0; group < 3; ++group) {
        auto *rows = new TPrintTableObjectRows(this);
        rows->SetGroupIndex(group);
        rows->SetRowCount(1);
    }
    Frame = new TPrintPropertyFrame(u"Frame"_s, this, u"!!Rahmen"_s);
    Font = new TPrintPropertyFont(u"Font"_s, this, u"!!Schriftart"_s);
    PrintOnlyIfDataAvailable = new TPrintPropertyBool(
        u"PrintOnlyIfDataAvailable"_s, this, u"!!Nur drucken falls Daten anliegen"_s);
    PrintAllRows = new TPrintPropertyBool(
        u"PrintAllRows"_s, this, u"!!Druckbereich mit leeren Zeilen auffüllen"_s);
    SetColumnCount(3);
    Align->Visible = false;
    Pos->Position.Height = 2000;
    Pos->Position.AutoHeightAllowed = true;
    NameProperty()->Visible = false;
}

TPrintTableObjectRows *TPrintTableObject::GetRowGroup(int index) const
{
    return GetChildOfClass<TPrintTableObjectRows>(index);
}

// The data group speaks for the whole table, so code that changes columns has to change all three
// groups alike.
int TPrintTableObject::GetColumnCount() const
{
    const TPrintTableObjectRows *data = GetRowGroup(DataGroup);
    return data ? data->GetColumnCount() : 1;
}

void TPrintTableObject::SetColumnCount(int count)
{
    for (int group = 0; group < 3; ++group) {
        if (TPrintTableObjectRows *rows = GetRowGroup(group))
            rows->SetColumnCount(count);
    }
}

double TPrintTableObject::GetColumnWidth(int column) const
{
    const TPrintTableObjectRows *data = GetRowGroup(DataGroup);
    return data ? data->GetColumnWidth(column) : 500;
}

TPrintColumnInfo TPrintTableObject::GetColumnInfo(int column) const
{
    const TPrintTableObjectRows *data = GetRowGroup(DataGroup);
    return data ? data->GetColumnInfo(column) : TPrintColumnInfo();
}

void TPrintTableObject::SetColumnInfo(int column, const TPrintColumnInfo &info)
{
    for (int group = 0; group < 3; ++group) {
        if (TPrintTableObjectRows *rows = GetRowGroup(group))
            rows->SetColumnInfo(column, info);
    }
}

// Adds a column at the end and moves it to its place by exchanging neighbours. Inserting at 1 into
// 3 columns exchanges 3 with 2 and 2 with 1. An index beyond the end leaves the new column last, a
// negative one puts it first.
void TPrintTableObject::InsertColumn(int index)
{
    const int last = GetColumnCount();
    SetColumnCount(last + 1);
    for (int column = last; column > std::max(index, 0); --column)
        ExchangeColumns(column, column - 1);
}

// Moves the column to the end and then takes it out of the count. The last remaining column cannot
// be deleted.
void TPrintTableObject::DeleteColumn(int index)
{
    const int count = GetColumnCount();
    if (index < 0 || index >= count || count <= 1)
        return;
    for (int column = index; column < count - 1; ++column)
        ExchangeColumns(column, column + 1);
    SetColumnCount(count - 1);
}

void TPrintTableObject::ExchangeColumns(int a, int b)
{
    for (int group = 0; group < 3; ++group) {
        if (TPrintTableObjectRows *rows = GetRowGroup(group))
            rows->ExchangeColumns(a, b);
    }
}

void TPrintTableObject::ClearCellTexts(TPrintTableObjectRows &rows)
{
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        for (int c = 0; c < row->GetCellCount(); ++c)
            row->GetCell(c)->CellText.clear();
    }
}

// The width the table takes up, either for all columns or for those on the current column page.
// Three columns of 500 in a width of 1800 give 1500, with a dynamic column 1800; in a width of
// 1200 the dynamic table still needs 1500. A matrix column overrides both and gives exactly the
// width passed in.
double TPrintTableObject::GetTotalWidth(bool allColumns, double width) const
{
    double sum = 0;
    bool dynamic = false;
    bool matrix = false;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const TPrintColumnInfo info = GetColumnInfo(column);
        if (!allColumns && !info.OnColumnPage)
            continue;
        sum += info.Width;
        dynamic = dynamic || info.DynamicSize;
        matrix = matrix || info.Matrix;
    }
    if (matrix)
        return width;
    if (dynamic)
        return std::max(sum, width);
    return sum;
}

// The base shows all rows. Clearing Skip is needed because the layout and print loops leave out
// rows that still carry it from an earlier pass.
void TPrintTableObject::ApplyRowFilters(int, TPrintTableObjectRows &rows)
{
    for (int r = 0; r < rows.GetRowCount(); ++r)
        rows.GetRow(r)->Skip = false;
}

quint32 TPrintTableObject::GetGroupFieldKinds(int)
{
    return LayoutRootFieldKinds(this);
}

void TPrintTableObject::AssignTable(const TPrintTableObject &source)
{
    Assign(source);
}

// --- table: store ------------------------------------------------------------------------------

void TPrintTableObject::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // The table does not clear its children as rows and groups do: the three groups made by the
    // constructor stay and are loaded in place.
    for (int i = 0; i < GetPropertyCount(); ++i) {
        TPrintProperty *property = GetProperty(i);
        if (property->Stored)
            property->LoadFromConfig(config, SubPath(path, property->Key));
    }
    for (int group = 0; group < 3; ++group)
        GetRowGroup(group)->LoadFromConfig(config, SubPath(path, TableRowGroupKey(group)));
    TPrintTableObjectRows *data = GetRowGroup(DataGroup);
    // A stored table without data rows gets one, so that there is a row to fill and to ask about
    // columns.
    if (data->GetRowCount() == 0)
        data->SetRowCount(1);
    // Brings headers and sections to the column count of the data group, which may differ in the
    // config.
    SetColumnCount(std::max(1, data->GetColumnCount()));
}

void TPrintTableObject::SaveToConfig(TZubConfig &config, const QString &path)
{
    SaveNodeProperties(*this, config, path);
    for (int group = 0; group < 3; ++group)
        GetRowGroup(group)->SaveToConfig(config, SubPath(path, TableRowGroupKey(group)));
}

// --- table: layout -----------------------------------------------------------------------------

void TPrintTableObject::SetColumnOnPage(int column, bool on)
{
    for (int group = 0; group < 3; ++group) {
        // Every row and cell child, also those not counted at the moment.
        TPrintTableObjectRows *rows = GetRowGroup(group);
        for (int r = 0; r < rows->GetChildCount(); ++r) {
            TPrintConfigBaseObject *row = rows->GetChild(r);
            if (auto *cell = dynamic_cast<TPrintTableObjectCell *>(row->GetChild(column)))
                cell->OnColumnPage = on;
        }
    }
}

// Distributes the columns over column pages and returns the index of the last page. Fixed columns
// take their width on each page; the others fill the rest in order. With 1500 available, one fixed
// and three other columns of 500, the second still fits (500 + 500 + 500), the third opens page 1,
// and the result is 1. With apply set, the cells are also marked for the current column page.
int TPrintTableObject::PackColumns(bool apply)
{
    double fixed = 0;
    const int columns = GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        const TPrintColumnInfo info = GetColumnInfo(column);
        if (info.Fixed)
            fixed += info.Width;
    }
    const double avail = RuntimePos.Width;
    const int current = apply ? GetColumnPage() : 0;
    int page = 0;
    double run = 0;
    for (int column = 0; column < columns; ++column) {
        const TPrintColumnInfo info = GetColumnInfo(column);
        if (apply)
            SetColumnOnPage(column, true);
        if (info.Fixed)
            continue;
        if (apply)
            SetColumnOnPage(column, false);
        // The first column of a page is accepted even if it is too wide; otherwise it would never
        // find a page.
        if (run == 0 || avail >= info.Width + run + fixed) {
            run += info.Width;
        } else {
            ++page;
            run = info.Width;
        }
        if (apply && page == current)
            SetColumnOnPage(column, true);
    }
    return page;
}

void TPrintTableObject::LayoutColumnPages()
{
    PackColumns(true);
}

// Counts without apply, so the marks of the page being printed stay as they are.
bool TPrintTableObject::HasMoreColumnPages(int index)
{
    return index < PackColumns(false);
}

// Sets X and width of the cells in the rows that are not skipped. In a table 2000 wide with three
// shown columns of 500, a dynamic first column grows to 1000 and the others start at 1000 and
// 1500. It must run after the column pages are marked, since the shown widths decide what is
// spare.
void TPrintTableObject::LayoutColumns(TPrintTableObjectRows &rows)
{
    const TPrintRect own = GetPrintRectRelative();
    double shown = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const TPrintColumnInfo info = GetColumnInfo(column);
        if (info.OnColumnPage)
            shown += info.Width;
    }
    const double initialSpare = std::max(own.Right - own.Left - shown, 0.0);
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        double spare = initialSpare;
        double x = 0;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            double w = cell->GetWidth();
            if (cell->DynamicSize->Value && spare > 0) {
                w += spare;
                // The first dynamic column on the page takes all the spare width. One that is not
                // on the page leaves it for the next.
                if (cell->OnColumnPage)
                    spare = 0;
            }
            // Both positions are set because the cells have to be measured with these widths
            // before PlaceRows calls their BeginPlacement.
            cell->Pos->Position.X = x;
            cell->Pos->Position.Width = w;
            cell->RuntimePos.X = x;
            cell->RuntimePos.Width = w;
            if (cell->OnColumnPage)
                x += w;
        }
    }
}

double TPrintTableObject::GetRowsHeight(TPrintTableObjectRows &rows)
{
    // The widths come first because the height of an automatic row depends on them.
    LayoutColumns(rows);
    double height = 0;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (!row->Skip)
            height += row->GetHeight();
    }
    return height;
}

// Stacks the rows from y downwards, relative to the table. Skipped rows take no height, and cells
// off the current column page are not placed.
void TPrintTableObject::PlaceRows(TPrintTableObjectRows &rows, double y)
{
    LayoutColumns(rows);
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        const double h = row->GetHeight();
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            if (!cell->OnColumnPage)
                continue;
            cell->Pos->Position.Y = y;
            cell->Pos->Position.Height = h;
            cell->BeginPlacement();
        }
        y += h;
    }
}

// Prints rows that PlaceRows has placed before. The two flags are reset after each cell so that
// they do not affect a later print or the background colour asked for elsewhere.
void TPrintTableObject::PrintRows(TPrintTableObjectRows &rows, bool frameOnly, bool alternate)
{
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            if (!cell->OnColumnPage)
                continue;
            cell->FrameOnly = frameOnly;
            cell->AlternateRow = alternate;
            cell->Print();
            cell->FrameOnly = false;
            cell->AlternateRow = false;
        }
    }
}

void TPrintTableObject::RemoveTemporaryColumns()
{
    // Runs from the back because DeleteColumn moves the following columns down by one; going
    // forwards would skip the neighbour of a deleted column.
    for (int column = GetColumnCount() - 1; column >= 0; --column) {
        if (GetColumnInfo(column).Temporary)
            DeleteColumn(column);
    }
}

// --- table: the print --------------------------------------------------------------------------

void TPrintTableObject::BeginPlacement()
{
    TPrintPageObject::BeginPlacement();
    // Must follow the base call, since GetTotalWidth takes the RuntimePos.Width it leaves behind
    // as the available width.
    RuntimePos.Width = GetTotalWidth(false, RuntimePos.Width);
}

void TPrintTableObject::GetDesignOrigin(TPrintPoint &point)
{
    const TPrintRect rect = GetDesignRect();
    point = MakePrintPoint(rect.Left, rect.Top);
}

void TPrintTableObject::GetPrintOrigin(TPrintPoint &point)
{
    const TPrintRect rect = GetPrintRect(false);
    point = MakePrintPoint(rect.Left, rect.Top);
}

void TPrintTableObject::GetDesignBounds(TPrintRect &rect)
{
    rect = GetDesignRect();
}

void TPrintTableObject::GetPrintBounds(TPrintRect &rect)
{
    rect = GetPrintRect(true);
}

// Prints the part of the table that fits on this page: the header, then records until the data or
// the height runs out, then the frame. The return value is true in all cases; whether something is
// left is told by HasMoreRows.
bool TPrintTableObject::Print()
{
    NothingFitted = false;
    const bool printable = IsPrintable();
    TPrintDataObjectBase *provider = DataObject();
    if (!FilterAllows(provider, *Filter))
        Suppressed = true;
    // Kept for the column pages: the next one has to start again at the record this one started
    // with.
    const qint64 position = SaveDataPosition();

    if (printable && !(IsEndOfData() && PrintOnlyIfDataAvailable->Value)) {
        BeginPlacement();
        // Assumed until a data or fill row has been placed; a header alone does not count.
        NothingFitted = true;
        bool overflow = false;
        LayoutColumnPages();
        TPrintRect rect = GetPaperRect();
        double used = 0;
        double avail = rect.Bottom - rect.Top;
        double minimum = 0;
        const bool autoHeight = RuntimePos.AutoHeight;
        TPrintLayoutManager *manager = FindLayoutManager();
        if (autoHeight) {
            // With automatic height the final height is not known yet, so the limits come from the
            // height range instead of the rectangle.
            minimum = RuntimePos.HeightMin;
            avail = RuntimePos.HeightMax;
        }
        if (manager)
            avail = std::min(avail, manager->AvailableHeight(RuntimePos));

        if (avail < minimum) {
            if (autoHeight)
                RuntimePos.Height = 0;
            // Too little room here is no failure: with NothingFitted false, HasMoreRows can still
            // ask for another page.
            NothingFitted = false;
            SkipPage();
        } else {
            TPrintTableObjectRows &header = *GetRowGroup(HeaderGroup);
            ApplyRowFilters(0, header);
            FillCells(0, header);
            const double headerHeight = GetRowsHeight(header);
            if (headerHeight > avail) {
                overflow = true;
            } else {
                PlaceRows(header, used);
                RowsPlaced(0, header);
                PrintRows(header, false, false);
                used += headerHeight;
            }

            int count = 0;
            // Ends at the end of the data, when the area is filled up, or when a record does not
            // fit. A record that does not fit stays the current one, because NextRecord is called
            // after printing.
            while (!overflow) {
                bool filling = false;
                if (IsEndOfData()) {
                    if (!PrintAllRows->Value)
                        break;
                    filling = true;
                }
                TPrintTableObjectRows &data = GetDataRows();
                ApplyRowFilters(1, data);
                if (filling) {
                    ClearCellTexts(data);
                    // Fill rows need some height, so the first row is shown when the last record
                    // had skipped all of them.
                    if (data.AllRowsSkipped())
                        data.GetRow(0)->Skip = false;
                    // Rows without height would never use up the space, and the loop would not
                    // end.
                    if (GetRowsHeight(data) <= 0)
                        break;
                } else {
                    FillCells(1, data);
                }
                const double h = GetRowsHeight(data);
                if (avail >= used + h) {
                    PlaceRows(data, used);
                    if (!filling)
                        RowsPlaced(1, data);
                    // Odd counts get the alternating colour: the first printed record is 0 and
                    // normal, the second is 1 and alternate.
                    PrintRows(data, filling, count % 2 == 1);
                    // Records whose rows are all skipped do not count, so the colours still
                    // alternate between the visible ones.
                    if (!data.AllRowsSkipped())
                        ++count;
                    used += h;
                    if (!filling)
                        NextRecord();
                    NothingFitted = false;
                    continue;
                }
                // A record too high for the remaining space may be divided into parts; fill rows
                // are not.
                const int parts = filling ? 1 : GetSplitCount(1);
                if (parts > 1) {
                    int low = 0;
                    int high = parts;
                    // Halves the range to find the largest number of parts that fits. low is known
                    // to fit (0 at first), high is known not to. With 5 parts of which 2 fit: 2
                    // fits, 3 does not, and the search ends with low 2. The cells are filled anew
                    // for each try because their height depends on the limit.
                    while (high - low > 1) {
                        const int middle = low + std::max(1, (high - low) / 2);
                        SetSplitLimit(1, middle);
                        ApplyRowFilters(1, data);
                        FillCells(1, data);
                        if (avail >= used + GetRowsHeight(data))
                            low = middle;
                        else
                            high = middle;
                    }
                    if (low > 0) {
                        // The last try may have been one that did not fit, so the limit is set
                        // again; the next pass of the loop fills the rows with it and prints them.
                        SetSplitLimit(1, low);
                        continue;
                    }
                    // Not even one part fits, so the limit of the search must not stay behind for
                    // the next attempt.
                    ClearSplitLimit(1);
                }
                overflow = true;
            }

            if (!NothingFitted) {
                // The frame encloses the rows actually printed, not the whole area reserved for
                // the table.
                rect.Bottom = rect.Top + used;
                DrawFrame(Frame->Frame, rect, *Engine(), 0, true);
                const int page = GetColumnPage();
                // While columns remain, the data go back to the start position so that the same
                // records appear with the next columns. After the last column page the data stay
                // where they are and the column pages start again at 0.
                if (HasMoreColumnPages(page)) {
                    SetColumnPage(page + 1);
                    RestoreDataPosition(position);
                } else {
                    SetColumnPage(0);
                }
            }
            if (autoHeight)
                RuntimePos.Height = used;
            if (NothingFitted) {
                const quint8 placement = RuntimePos.Placement;
                // A free or top-placed table that has less than half of its maximum height left is
                // given another page before it counts as not fitting. With a maximum of 2000, 900
                // left means another try and 1000 left means the warning, if data remain.
                if ((placement == ppFree || placement == ppTop) && autoHeight && manager
                    && manager->AvailableHeight(RuntimePos) < RuntimePos.HeightMax / 2)
                    NothingFitted = false;
                if (NothingFitted && !IsEndOfData() && provider) {
                    const QString text
                        = TranslateW(
                              u"!!Die Tabelle hat nicht genug Platz um die Daten auszugeben"_s)
                        + u" ("_s + TranslateW(DisplayName()) + u')';
                    provider->SetProgressText(text);
                    // The progress line passes: the run's list keeps the message.
                    provider->Errors.AddWarning(text);
                }
            }
        }
        CommitPlacement();
    }
    RemoveTemporaryColumns();
    return true;
}

// Adds the table's own answer to that of the base: remaining records give state 2 and incomplete,
// while at the end of the data a state of 0 becomes 1 and a higher one is kept.
void TPrintTableObject::GetDataState(int &state, bool &complete, bool &hasData)
{
    TPrintPageObject::GetDataState(state, complete, hasData);
    if (HasData())
        hasData = true;
    if (!IsEndOfData()) {
        state = 2;
        complete = false;
    } else if (state == 0) {
        state = 1;
    }
}

bool TPrintTableObject::HasMoreRows()
{
    // NothingFitted stops the repeats: a record that found no room would find none on the next
    // page either, and the template would print for ever.
    return !IsEndOfData() && !NothingFitted && !Suppressed;
}

qint64 TPrintTableObject::DataPosition()
{
    // The same records on the next column page count as progress.
    return SaveDataPosition() * 1024 + GetColumnPage();
}

void TPrintTableObject::PageFinished()
{
    TPrintPageObject::PageFinished();
    RemoveTemporaryColumns();
}

void RegisterTableClasses()
{
    RegisterPrintClass<TPrintTableObjectRows>(1);
    RegisterPrintClass<TPrintTableObjectRow>(1);
    RegisterPrintClass<TPrintTableObjectCell>(1);
}
