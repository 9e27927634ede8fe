#pragma once

// The page index of catalogue prints: a table that lists, one row per page,
// what a range of printed pages stores as page-index data. A page-index
// section prints it over the pages since the previous page index or,
// deferred, over the pages that follow it up to the next page index; a
// deferred index is printed at the end of its range and its pages are moved
// back to where the section stands. Page numbers in the index are filled in
// after the pass, when all pages are in their final place.

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_table.h"

#include <map>
#include <memory>
#include <tuple>

#include <memory>

class TPrintDataObjectCatalog;

class TPrintPageIndexSection : public TPrintNodeClass<TPrintPageIndexSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPageIndexSection";

    explicit TPrintPageIndexSection(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool Print() override;
    // The next page is a right-hand page when its number is odd; the other
    // way round while the sides are swapped.
    bool ActPageIsRight() override;
    // Prints the section over the range, again while its own pages add
    // page-index data.
    bool PrintIndex();

    bool FoundNewPageData = false;
    bool SwapSides = false;
    TPrintPropertyBool *Direction;
};

class TPrintPageIndexTable : public TPrintNodeClass<TPrintPageIndexTable, TPrintTableObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPageIndexTable";

    explicit TPrintPageIndexTable(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    int GetDataContext() override { return 6; }

    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int kind, TPrintTableObjectRows &rows) override;
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    bool IsEndOfData() override;
    bool HasData() override;
    void NextRecord() override;
    qint64 SaveDataPosition() override;
    void RestoreDataPosition(qint64 position) override;
    int GetColumnPage() override;
    void SetColumnPage(int index) override;
    void GetDataState(int &state, bool &complete, bool &hasData) override;
    void BeginRun() override;
    void EndRun() override;

    // N of a field "PageIndex.ColumnN" of kind 0; 0 for every other field.
    static int PageIndexColumn(const TPrintPropertyTextDataField &field);
    // Whether the field is filled in after the pass.
    static bool IsDeferredField(const TPrintPropertyTextDataField &field);

private:
    TPrintDataObjectCatalog *Provider();
    void FillPageIndexFields(const std::vector<TPrintPropertyTextDataField *> &fields);
    // The copy of the placed cell its fill-in prints: one for all rows where
    // the cell holds nothing but fixed texts and fields filled in after the
    // pass (an index of every page has as many rows as the catalogue pages),
    // on every page of the index in the run.
    std::shared_ptr<TPrintConfigBaseObject> CellCopy(
        const TPrintTableObjectCell &cell, int row, int column);

    std::map<std::tuple<int, int, int>, std::shared_ptr<TPrintConfigBaseObject>> m_cellCopies;
};

// A deferred page index: printed when the next page-index section begins
// (or at the start of the pass after all pages), then moved to its place.
class TPageIndexAfterPrintObject
{
public:
    TPageIndexAfterPrintObject(TPrintPageIndexSection *section, int startPage,
        std::unique_ptr<TPrintDataObjectDataStateObject> state);
    virtual ~TPageIndexAfterPrintObject();
    virtual bool Execute(TPrintDataObjectCatalog &provider);

    TPrintPageIndexSection *Section = nullptr;
    qint32 StartPage = 0;
    std::unique_ptr<TPrintDataObjectDataStateObject> State;
};

// The deferred fill-in of the cells of a page-index row that wait for the
// end of the pass: one for the row (an index lists tens of thousands).
class TAfterPrintObjectPageIndexData : public TAfterPrintObject
{
public:
    TAfterPrintObjectPageIndexData(int indexedPage, int page);
    ~TAfterPrintObjectPageIndexData() override;
    void AddCell(std::shared_ptr<TPrintConfigBaseObject> cell, const TPrintRect &area);
    void PageMoved(int from, int to) override;
    void Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine) override;

    // The deferred cells of one row, in their order: a cell copy (shared by
    // the rows that print the same cell) and its area.
    struct TCell {
        std::shared_ptr<TPrintConfigBaseObject> Cell;
        TPrintRect Area;
    };
    std::vector<TCell> Cells;
    // the record of the page info the row was placed with: its values stay
    // where the page has no page info any more (-1 for none)
    qint64 Placed = -1;
    qint32 IndexedPage = -1;

private:
    void FillCell(const TCell &cell, TPrintConfigBaseObject *layout, TQKVPEngine *engine);
};

void RegisterPageIndexClasses();
