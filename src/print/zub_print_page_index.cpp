/*
 * Prints a page index whose rows come from the catalogue provider's list of index pages. The
 * section either prints the index in place or hands the provider a deferred object, which prints
 * it later and moves its pages to where the section stood. The table walks the list with a cursor
 * kept in the provider and holds back cells that depend on page numbers. For these it queues
 * fill-ins, which write the text onto the finished page. The section's two flags steer this:
 * FoundNewPageData asks for another print, and SwapSides corrects left and right for pages that
 * will be moved.
 */
#include "print/zub_print_page_index.h"

#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_partslist_objects.h"
#include "print/zub_vp_engine.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// A run of a page index that keeps adding page data (its own pages store
// some each time) ends after this many prints.
constexpr int MaxIndexPrints = 10;

} // namespace

// --- section -------------------------------------------------------------------------------------

TPrintPageIndexSection::TPrintPageIndexSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    Direction
        = new TPrintPropertyBool(u"Direction"_s, this, u"!!Verzeichnis für die folgenden Seiten"_s);
}

QString TPrintPageIndexSection::DisplayName()
{
    return TranslateW(u"!!Abschnitt Seitenverzeichnis"_s);
}

// Current page 0 gives 1, which is odd, so the result is true; current page 1 gives 2 and false.
// Without a provider the page counts as -1, which gives 0 and false. SwapSides inverts each of
// these.
bool TPrintPageIndexSection::ActPageIsRight()
{
    TPrintDataObjectBase *provider = DataObject();
    const int next = (provider ? provider->GetCurrentPage() : -1) + 1;
    const bool odd = next % 2 != 0;
    return SwapSides ? !odd : odd;
}

bool TPrintPageIndexSection::Print()
{
    auto *provider = dynamic_cast<TPrintDataObjectCatalog *>(DataObject());
    if (!provider)
        return TPrintSection::Print();
    // A refusal by the provider counts as success with nothing printed, and EndPageIndex is then
    // not called.
    if (!provider->BeginPageIndex())
        return true;
    bool result = true;
    if (Direction->Value) {
        // The data state is saved here so that the deferred run can start from the data as it
        // stood at the section's place. The start page is the one after the current page.
        auto state = provider->NewDataState();
        provider->SaveDataState(*state);
        provider->SetPendingPageIndex(std::make_unique<TPageIndexAfterPrintObject>(
            this, provider->GetCurrentPage() + 1, std::move(state)));
    } else {
        result = PrintIndex();
    }
    provider->EndPageIndex();
    return result;
}

// Prints the index, and prints it again while doing so turns up new page data. Here a is the page
// before the index and c the last page of the previous print. With a = 4 and a first print ending
// on page 6, the second round deletes pages 5 and 6, goes back to 4 and prints anew.
bool TPrintPageIndexSection::PrintIndex()
{
    auto *provider = dynamic_cast<TPrintDataObjectCatalog *>(DataObject());
    if (!provider)
        return TPrintSection::Print();
    const int a = provider->GetCurrentPage();
    int c = a;
    int known = provider->PageInfoCount();
    // only data of pages not listed before makes the index print again
    provider->SetPageInfoHandler([this, &known](TPrintDataObjectBase *source) {
        if (source->PageInfoCount() > known)
            FoundNewPageData = true;
        known = source->PageInfoCount();
    });
    bool result = false;
    try {
        for (int round = 0; round < MaxIndexPrints; ++round) {
            if (round > 0 && c > a)
                provider->DeletePages(a + 1, c, true, Engine());
            provider->SetCurrentPage(a);
            provider->SetPageIndexRange(c, a + 1, Direction->Value);
            // Cleared after the deletion and the new range, so that only what the print itself
            // adds can ask for another round.
            FoundNewPageData = false;
            result = TPrintSection::Print();
            // A round without new data ends the loop, as does a cancelled print. When the limit of
            // rounds is reached, the last print stays as it is.
            if (!FoundNewPageData || provider->IsCancelled())
                break;
            c = provider->GetCurrentPage();
        }
    } catch (...) {
        provider->SetPageInfoHandler({});
        throw;
    }
    FoundNewPageData = false;
    provider->SetPageInfoHandler({});
    return result;
}

// --- deferred index ------------------------------------------------------------------------------

TPageIndexAfterPrintObject::TPageIndexAfterPrintObject(TPrintPageIndexSection *section,
    int startPage, std::unique_ptr<TPrintDataObjectDataStateObject> state)
    : Section(section)
    , StartPage(startPage)
    , State(std::move(state))
{
}

TPageIndexAfterPrintObject::~TPageIndexAfterPrintObject() = default;

// Prints the index from the saved data state behind the pages that exist by now, then moves its
// pages to StartPage. The present data state is kept aside first and put back at the end, so the
// print goes on from where it was.
bool TPageIndexAfterPrintObject::Execute(TPrintDataObjectCatalog &provider)
{
    if (!Section)
        return true;
    // The sides are chosen while printing but must suit the place the pages move to. With current
    // page 10 the index starts on page 11; for a StartPage of 4 the one is odd and the other even,
    // so the sides are swapped.
    if ((provider.GetCurrentPage() + 1) % 2 != StartPage % 2)
        Section->SwapSides = true;
    const auto present = provider.NewDataState();
    provider.SaveDataState(*present);
    if (State)
        provider.RestoreDataState(*State);
    // Taken after the saved state is restored; the printed pages are counted from here.
    const int p = provider.GetCurrentPage();
    Section->PrintIndex();
    TQKVPEngine *engine = Section->Engine();
    // An odd number of index pages gets one more page, so three become four. Pages behind an
    // inserted even number keep their left or right side.
    if ((provider.GetCurrentPage() - p) % 2 != 0 && engine && engine->HasPages()
        && provider.GetCurrentPage() >= 0) {
        engine->NewPage();
        provider.SetCurrentPage(provider.GetCurrentPage() + 1);
    }
    const int printed = provider.GetCurrentPage() - p;
    // With p = 10, StartPage = 4 and two pages, page 11 goes to 4 and then page 12 to 5, which
    // keeps their order.
    for (int k = 0; k < printed; ++k)
        provider.MovePage(p + k + 1, StartPage + k, engine);
    // Reset so that a later print of the section goes by its real page numbers again.
    Section->SwapSides = false;
    provider.RestoreDataState(*present);
    return true;
}

// --- table ---------------------------------------------------------------------------------------

TPrintPageIndexTable::TPrintPageIndexTable(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    NameProperty()->Visible = false;
}

QString TPrintPageIndexTable::DisplayName()
{
    return TranslateW(u"!!Seitenverzeichnis"_s);
}

bool TPrintPageIndexTable::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return LiesInsideClass(parent, { TPrintPageIndexSection::StaticClassName });
}

TPrintDataObjectCatalog *TPrintPageIndexTable::Provider()
{
    return dynamic_cast<TPrintDataObjectCatalog *>(DataObject());
}

// The column number counts from 1, and 0 means that the field is no page-index column.
// "PageIndex.Column3" gives 3; a number below 1, or a rest that is not a number, gives 0.
int TPrintPageIndexTable::PageIndexColumn(const TPrintPropertyTextDataField &field)
{
    static const QString prefix = u"PageIndex.Column"_s;
    if (field.ValueTyp != tdkDatabase || !field.Value.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = field.Value.mid(prefix.size()).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

void TPrintPageIndexTable::FillPageIndexFields(
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    TPrintDataObjectCatalog *provider = Provider();
    // Cleared first, so a column the current page info does not have prints empty and not with the
    // previous record's text.
    for (TPrintPropertyTextDataField *field : fields)
        field->DbValue.Clear();
    const TPrintPageInfo *info = provider ? provider->GetCurrentPageInfo() : nullptr;
    std::vector<TPrintPropertyTextDataField *> others;
    for (TPrintPropertyTextDataField *field : fields) {
        const int n = PageIndexColumn(*field);
        if (n == 0) {
            others.push_back(field);
        } else if (info && info->GetFieldCount() >= n) {
            // Column n is field n - 1 of the info: with two fields stored, Column2 reads field 1
            // and Column3 stays empty.
            const TPrintPageInfoField &value = info->GetField(n - 1);
            field->DbValue.SetTexts(value.Text, value.SourceField);
        }
    }
    if (provider && !others.empty())
        provider->FillTextFields(others);
}

void TPrintPageIndexTable::ApplyRowFilters(int, TPrintTableObjectRows &rows)
{
    MarkFilteredRows(rows, [this](const std::vector<TPrintPropertyTextDataField *> &fields) {
        FillPageIndexFields(fields);
    });
}

void TPrintPageIndexTable::FillCells(int, TPrintTableObjectRows &rows)
{
    TPrintDataObjectCatalog *provider = Provider();
    // The fields of all cells are filled before any text is resolved, since ResolveText below
    // works from these values.
    FillPageIndexFields(CellFields(rows));
    const QString language = provider ? provider->GetPrintLanguage() : QString();
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c)
            row->GetCell(c)->CellText = row->GetCell(c)->Text->ResolveText(nullptr, language);
    }
}

// Holds back the text of cells that depend on page numbers and queues a copy of each, with its
// place on the paper, for TAfterPrintObjectPageIndexData to print later. A row with such cells
// gets one fill-in; other rows get none.
void TPrintPageIndexTable::RowsPlaced(int, TPrintTableObjectRows &rows)
{
    TPrintDataObjectCatalog *provider = Provider();
    std::unique_ptr<TAfterPrintObjectPageIndexData> fillIn;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            // Cleared for each placement, because the cell may still be marked from an earlier
            // one.
            cell->SuppressText = false;
            bool deferred = false;
            // One deferred field is enough to hold back the whole cell, as its text is printed in
            // one piece.
            for (int f = 0; f < cell->Text->GetFieldCount() && !deferred; ++f)
                deferred = IsDeferredField(*cell->Text->GetField(f));
            // Without a provider nothing could fill the cell in later, so its text is not
            // suppressed.
            if (!deferred || !provider)
                continue;
            cell->SuppressText = true;
            if (!fillIn) {
                fillIn = std::make_unique<TAfterPrintObjectPageIndexData>(
                    provider->GetCurrentIndexedPage(), provider->GetCurrentPage());
                // the page-index fields were filled in from the current info
                fillIn->Placed = provider->GetCurrentPageInfoRecord();
            }
            fillIn->AddCell(CellCopy(*cell, r, c), cell->GetPaperRect());
        }
        if (fillIn) {
            fillIn->Cells.shrink_to_fit();
            // The move leaves fillIn empty, so the next row starts a fill-in of its own.
            provider->AddAfterPrintObject(std::move(fillIn));
        }
    }
}

bool TPrintPageIndexTable::IsDeferredField(const TPrintPropertyTextDataField &field)
{
    return PageIndexColumn(field) > 0 || IsFunctionField(field, u"Page")
        || IsFunctionField(field, u"AllPages");
}

// Gives the copy a fill-in keeps. If the fields are all fixed text, control files or deferred
// ones, the copy holds nothing of the current record, so one copy per column page, row and column
// serves all records. Any other field carries the record's value, and the cell then needs a fresh
// copy each time.
std::shared_ptr<TPrintConfigBaseObject> TPrintPageIndexTable::CellCopy(
    const TPrintTableObjectCell &cell, int row, int column)
{
    bool same = true;
    for (int f = 0; f < cell.Text->GetFieldCount() && same; ++f) {
        const TPrintPropertyTextDataField &field = *cell.Text->GetField(f);
        same = field.ValueTyp == tdkFixedText || field.ValueTyp == tdkControlFile
            || IsDeferredField(field);
    }
    if (!same)
        return std::shared_ptr<TPrintConfigBaseObject>(cell.CloneUnowned());
    std::shared_ptr<TPrintConfigBaseObject> &copy = m_cellCopies[{ GetColumnPage(), row, column }];
    if (!copy)
        copy = std::shared_ptr<TPrintConfigBaseObject>(cell.CloneUnowned());
    return copy;
}

// The cell copies serve the index's pages of one run: a whole catalogue's
// index has hundreds.
void TPrintPageIndexTable::BeginRun()
{
    m_cellCopies.clear();
    TPrintTableObject::BeginRun();
}

void TPrintPageIndexTable::EndRun()
{
    // Drops only the table's own references; fill-ins still waiting share ownership of their
    // copies and keep them alive.
    m_cellCopies.clear();
    TPrintTableObject::EndRun();
}

bool TPrintPageIndexTable::IsEndOfData()
{
    // A missing provider counts as the end of the data, so no caller waits for records that cannot
    // come.
    TPrintDataObjectCatalog *provider = Provider();
    return !provider
        || provider->CursorData.PageIndexCursor >= int(provider->PageIndexPages.size());
}

bool TPrintPageIndexTable::HasData()
{
    TPrintDataObjectCatalog *provider = Provider();
    return provider && provider->CursorData.PageIndexCursor == 0;
}

void TPrintPageIndexTable::NextRecord()
{
    if (TPrintDataObjectCatalog *provider = Provider())
        ++provider->CursorData.PageIndexCursor;
}

qint64 TPrintPageIndexTable::SaveDataPosition()
{
    TPrintDataObjectCatalog *provider = Provider();
    return provider ? provider->CursorData.PageIndexCursor : 0;
}

void TPrintPageIndexTable::RestoreDataPosition(qint64 position)
{
    if (TPrintDataObjectCatalog *provider = Provider())
        provider->CursorData.PageIndexCursor = int(position);
}

int TPrintPageIndexTable::GetColumnPage()
{
    TPrintDataObjectCatalog *provider = Provider();
    return provider ? provider->CursorData.PageIndexSubPosition : 0;
}

void TPrintPageIndexTable::SetColumnPage(int index)
{
    if (TPrintDataObjectCatalog *provider = Provider())
        provider->CursorData.PageIndexSubPosition = index;
}

// The cursor overrules the base class: while entries are left, the state is 2 and not complete. At
// the end a state of 0 becomes 1 and other states stay; hasData is left as the base class set it.
void TPrintPageIndexTable::GetDataState(int &state, bool &complete, bool &hasData)
{
    TPrintTableObject::GetDataState(state, complete, hasData);
    if (!IsEndOfData()) {
        state = 2;
        complete = false;
    } else if (state == 0) {
        state = 1;
    }
}

// --- deferred cell -------------------------------------------------------------------------------

TAfterPrintObjectPageIndexData::TAfterPrintObjectPageIndexData(int indexedPage, int page)
    : TAfterPrintObject(page)
    , IndexedPage(indexedPage)
{
}

TAfterPrintObjectPageIndexData::~TAfterPrintObjectPageIndexData() = default;

void TAfterPrintObjectPageIndexData::AddCell(
    std::shared_ptr<TPrintConfigBaseObject> cell, const TPrintRect &area)
{
    Cells.push_back(TCell { std::move(cell), area });
}

void TAfterPrintObjectPageIndexData::PageMoved(int from, int to)
{
    TAfterPrintObject::PageMoved(from, to);
    // The page the row tells about moves too when a deferred index is put in before it. Without
    // this the fill-in would look up the number of another page.
    IndexedPage = TPrintDataObjectBase::RenumberPage(IndexedPage, from, to);
}

void TAfterPrintObjectPageIndexData::Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine)
{
    for (const TCell &cell : Cells)
        FillCell(cell, layout, engine);
}

// Completes one held-back cell on the page where it was placed. The copy may be shared with other
// rows, so its deferred fields are set anew here before the text is resolved.
void TAfterPrintObjectPageIndexData::FillCell(
    const TCell &entry, TPrintConfigBaseObject *layout, TQKVPEngine *engine)
{
    auto *cell = dynamic_cast<TPrintTableObjectCell *>(entry.Cell.get());
    if (!cell)
        return;
    TPrintDataObjectBase::SelectEnginePage(Page, engine);
    // The parent comes first: the copy was made without an owner and is now tied to the layout it
    // prints for.
    cell->SetParent(layout);
    auto *provider
        = dynamic_cast<TPrintDataObjectCatalog *>(layout ? layout->DataObject() : nullptr);
    TPrintPropertyTextData &text = *cell->Text;
    if (provider) {
        // Placed is the record of the page info that was current when the row was placed; a
        // negative value means there was none and gives an empty list.
        const QList<TPrintPageInfoField> placed
            = Placed >= 0 ? provider->PageInfoFields(quint32(Placed)) : QList<TPrintPageInfoField>();
        for (TPrintPropertyTextDataField *field : text.FieldPointers()) {
            if (IsFunctionField(*field, u"AllPages")) {
                field->DbValue.SetText(provider->GetAllPagesText(Page));
            } else if (IsFunctionField(*field, u"Page")) {
                // Page is the page the cell stands on, not the one its row lists, which is
                // IndexedPage.
                field->DbValue.SetText(provider->GetPageNumberText(Page));
            } else if (const int n = TPrintPageIndexTable::PageIndexColumn(*field); n > 0) {
                // The values from the time of placement come first, as a fallback. If the provider
                // still has an info for the indexed page with enough fields, its refreshed values
                // replace them below. The Clear matters for a shared copy, which would otherwise
                // keep another row's text.
                if (n <= placed.size())
                    field->DbValue.SetTexts(placed.at(n - 1).Text, placed.at(n - 1).SourceField);
                else
                    field->DbValue.Clear();
                // Refreshed before the info is read, so that the column shows page numbers as they
                // are now.
                provider->RefreshPageInfoPageNumbers(IndexedPage);
                TPrintPageInfo info;
                if (provider->GetPageInfoOfPage(IndexedPage, info) && info.GetFieldCount() >= n)
                    field->DbValue.SetTexts(
                        info.GetField(n - 1).Text, info.GetField(n - 1).SourceField);
            }
        }
    }
    const QString language = layout ? ViewerLanguageOf(*layout) : QString();
    PrintTextInRect(*cell,
        text.ResolveText(provider ? provider->GetPrintLanguages() : nullptr, language), entry.Area,
        true);
}

void RegisterPageIndexClasses()
{
    RegisterPrintClass<TPrintPageIndexSection>(1);
    RegisterPrintClass<TPrintPageIndexTable>(1);
}
