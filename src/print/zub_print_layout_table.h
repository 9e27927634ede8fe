#pragma once

// The table page object: a grid of text cells in three row groups, header
// rows printed at the top of every page, data rows printed once per record
// until the page is full or the data ends, and section-reference rows that
// are kept and stored but never printed. The data comes from the concrete
// tables (parts lists, footnotes, page indexes, order lists), which
// implement the data operations.
//
// The group's first data row defines the columns: every cell of a column in
// every row of every group carries the same column settings. A table lays
// out its columns (fixed, dynamic, temporary and variant columns), spreads
// columns that do not fit beside each other over column pages, measures
// rows, breaks pages, splits records that are too tall, pads the page with
// empty rows on request and alternates row colours.
//
// Stored at the table's path P: P\ClassName, its properties, and the three
// groups at P\Headers, P\Rows and P\Sections, each with its rows under
// \Objects\o1, ... and each row with its cells likewise.

#include "print/zub_print_layout_objects.h"

class TPrintTableObject;
class TPrintTableObjectRows;

// The settings of one column as its cells carry them.
struct TPrintColumnInfo {
    double Width = 500;
    bool Matrix = false;
    bool DynamicSize = false;
    bool Fixed = true;
    bool Temporary = false;
    bool OnColumnPage = true;
    bool operator==(const TPrintColumnInfo &) const = default;
};

class TPrintTableObjectCell : public TPrintNodeClass<TPrintTableObjectCell, TPrintTextObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintTableObjectCell";

    explicit TPrintTableObjectCell(TPrintConfigBaseObject *owner);

    // The cell text for the current record.
    QString GetText() override { return CellText; }
    // The display text of the Text property.
    virtual QString GetTextDisplay() { return Text->DisplayText(); }
    // BackColorSecondRow in alternate rows when it is set.
    TPrintPropertyColor *GetBackColor() override;
    // Frame and background, then the text unless frame only or suppressed.
    bool Print() override;
    bool CanBeChildOf(TPrintConfigBaseObject *) override { return false; }

    double GetWidth() const { return Width->Value; }
    TPrintColumnInfo GetColumnInfo() const;
    // The width is rounded to a whole tenth-millimetre.
    void SetColumnInfo(const TPrintColumnInfo &info);
    // All settings of the source but the own column settings.
    void AssignKeepColumn(const TPrintTableObjectCell &source);

    QString CellText;
    // Set by subclasses: the cell prints frame and background only.
    bool SuppressText = false;
    // Set by the table for filler rows.
    bool FrameOnly = false;
    bool AlternateRow = false;
    bool OnColumnPage = true;
    bool TemporaryColumn = false;

    TPrintPropertyDimension *Width;
    TPrintPropertyTextData *Text;
    TPrintPropertyBool *Matrix;
    TPrintPropertyBool *DynamicSize;
    TPrintPropertyBool *Fixed;
    TPrintPropertyColorSecondRow *BackColorSecondRow;
};

class TPrintTableObjectRow : public TPrintNodeClass<TPrintTableObjectRow, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintTableObjectRow";

    explicit TPrintTableObjectRow(TPrintConfigBaseObject *owner);

    bool CanBeChildOf(TPrintConfigBaseObject *) override { return false; }
    // Only the counted cells are stored; the count follows what was loaded.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;

    int GetCellCount() const { return m_cellCount->Value; }
    // Surplus cells stay as children, neither counted, printed nor stored,
    // and come back before new ones are created.
    void SetCellCount(int count);
    TPrintTableObjectCell *GetCell(int index) const;
    double GetCellWidth(int index) const;
    TPrintColumnInfo GetColumnInfo(int index) const;
    void SetColumnInfo(int index, const TPrintColumnInfo &info);
    void ExchangeCells(int a, int b);

    double GetFixedHeight() const { return Height->Value; }
    void SetHeight(double value);
    // With AutoHeight the largest of Height and its cells' text heights.
    double GetHeight();

    // The row is left out for the current record.
    bool Skip = false;

    TPrintPropertyDimension *Height;
    TPrintPropertyRowFilter *RowFilter;
    TPrintPropertyBool *AutoHeight;

private:
    TPrintPropertyInteger *m_cellCount;
};

class TPrintTableObjectRows : public TPrintNodeClass<TPrintTableObjectRows, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintTableObjectRows";

    explicit TPrintTableObjectRows(TPrintConfigBaseObject *owner);

    bool CanBeChildOf(TPrintConfigBaseObject *) override { return false; }
    // The data-field questions of the cells' texts go to the table with the
    // group's index.
    int GetDataContext() override;
    bool AllowsHigherLevelLookup() override;
    quint32 GetAllowedFieldKinds(TPrintProperty *textProperty) override;
    // The rows found there replace the group's rows.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;

    int GetGroupIndex() const { return m_groupIndex->Value; }
    void SetGroupIndex(int index) { m_groupIndex->Value = index; }
    int GetRowCount() const { return m_rowCount->Value; }
    // Surplus rows stay as children and come back before new ones are created.
    void SetRowCount(int count);
    TPrintTableObjectRow *GetRow(int index) const;
    TPrintTableObjectCell *GetCell(int column, int row) const;
    int GetColumnCount() const;
    double GetColumnWidth(int column) const;
    double GetRowHeight(int row) const;
    void SetRowHeight(int row, double height);
    void SetColumnCount(int count);
    void InsertRow(int index);
    void DeleteRow(int index);
    void ExchangeRows(int a, int b);
    void ExchangeColumns(int a, int b);
    // Every row gets the first row's cells and column settings.
    void NormalizeColumns();
    TPrintColumnInfo GetColumnInfo(int column) const;
    void SetColumnInfo(int column, const TPrintColumnInfo &info);
    // Whether every counted row is skipped (false without rows).
    bool AllRowsSkipped() const;

private:
    TPrintTableObject *Table() const;

    TPrintPropertyInteger *m_rowCount;
    TPrintPropertyInteger *m_groupIndex;
};

class TPrintTableObject : public TPrintPageObject
{
public:
    static constexpr QStringView StaticClassName = u"TPrintTableObject";
    static constexpr int HeaderGroup = 0;
    static constexpr int DataGroup = 1;
    static constexpr int SectionGroup = 2;

    explicit TPrintTableObject(TPrintConfigBaseObject *owner);

    QString ClassName() const override { return StaticClassName.toString(); }

    // --- data operations (kind 0 header rows, 1 data rows) --------------------------------
    // The texts of the current record (1) or the run's head data (0) into
    // the rows without skip mark.
    virtual void FillCells(int kind, TPrintTableObjectRows &rows) = 0;
    // After the rows got their places and before they print.
    virtual void RowsPlaced(int kind, TPrintTableObjectRows &rows) = 0;
    // The skip marks for the current record; here all cleared.
    virtual void ApplyRowFilters(int kind, TPrintTableObjectRows &rows);
    virtual void SetSplitLimit(int, int) { }
    virtual void ClearSplitLimit(int) { }
    virtual int GetSplitCount(int) { return 1; }
    virtual bool IsEndOfData() = 0;
    virtual bool HasData() = 0;
    virtual void NextRecord() = 0;
    virtual qint64 SaveDataPosition() = 0;
    virtual void RestoreDataPosition(qint64 position) = 0;
    virtual int GetColumnPage() = 0;
    virtual void SetColumnPage(int index) = 0;
    // Whether a column page follows the given one.
    virtual bool HasMoreColumnPages(int index);
    virtual bool OffersVariantColumns() { return false; }
    virtual int GetOfferedRowGroups() { return 3; }
    virtual int GetGroupDataContext(int) { return GetDataContext(); }
    virtual bool GetGroupDataFlag(int) { return AllowsHigherLevelLookup(); }
    virtual quint32 GetGroupFieldKinds(int group);
    virtual TPrintTableObjectRows &GetDataRows() { return *GetRowGroup(DataGroup); }

    // --- groups and columns --------------------------------------------------------------------
    TPrintTableObjectRows *GetRowGroup(int index) const;
    TPrintTableObjectRows *GetHeaderRows() const { return GetRowGroup(HeaderGroup); }
    int GetColumnCount() const;
    void SetColumnCount(int count);
    double GetColumnWidth(int column) const;
    TPrintColumnInfo GetColumnInfo(int column) const;
    void SetColumnInfo(int column, const TPrintColumnInfo &info);
    void InsertColumn(int index);
    void DeleteColumn(int index);
    void ExchangeColumns(int a, int b);
    void ClearCellTexts(TPrintTableObjectRows &rows);
    // The width of the shown (or all) columns; the object's width when a
    // summed column is a matrix column, at least it with a dynamic one.
    double GetTotalWidth(bool allColumns, double width) const;

    // --- the print -----------------------------------------------------------------------------
    bool Print() override;
    void GetDataState(int &state, bool &complete, bool &hasData) override;
    bool HasMoreRows() override;
    // Records and column pages move it on.
    qint64 DataPosition() override;
    void PageFinished() override;
    void BeginPlacement() override;
    void GetDesignOrigin(TPrintPoint &point) override;
    void GetPrintOrigin(TPrintPoint &point) override;
    void GetDesignBounds(TPrintRect &rect) override;
    void GetPrintBounds(TPrintRect &rect) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    // Properties, then each group's rows and all groups' columns.
    void AssignTable(const TPrintTableObject &source);

    // The steps of the print, usable by the concrete tables.
    void LayoutColumnPages();
    void LayoutColumns(TPrintTableObjectRows &rows);
    double GetRowsHeight(TPrintTableObjectRows &rows);
    void PlaceRows(TPrintTableObjectRows &rows, double y);
    void PrintRows(TPrintTableObjectRows &rows, bool frameOnly, bool alternate);
    void RemoveTemporaryColumns();

    // Set while a print has placed no data row on the current page.
    bool NothingFitted = false;
    // Set once the table's filter said no.
    bool Suppressed = false;

    TPrintPropertyFrame *Frame;
    TPrintPropertyFont *Font;
    TPrintPropertyBool *PrintOnlyIfDataAvailable;
    TPrintPropertyBool *PrintAllRows;

private:
    // The column pages of the packing; with apply the columns' switches.
    int PackColumns(bool apply);
    void SetColumnOnPage(int column, bool on);
    void SaveProperties(TZubConfig &config, const QString &path);
};

// The storage keys of the three row groups.
QString TableRowGroupKey(int index);

// Registers the row groups, rows and cells (the plain table is never stored).
void RegisterTableClasses();
