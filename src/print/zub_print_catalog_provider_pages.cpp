// The catalogue provider's answers once the walk is done: the contents and
// their order, the pages and chapters of the assemblies, the keyword rows,
// pages moved or deleted and the page index. The walk itself is in
// zub_print_catalog_provider.cpp.

#include "print/zub_print_catalog_provider.h"

#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_catalog_objects.h"
#include "print/zub_print_layout_logging.h"
#include "print/zub_print_layout_table.h"
#include "print/zub_print_memory.h"
#include "print/zub_print_page_index.h"
#include "print/zub_print_stk_section.h"
#include "print/zub_vp_engine.h"

#include "authoring/zub_assembly_graph.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "config/zub_config.h"
#include "database/java/zub_java_bridge.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_parts_list_layout.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <QDate>
#include <QTemporaryFile>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// The tab keeps the three parts apart: without it "1", "23", "4" and "12", "3", "4" would both
// give the key "1234".
QString Key3(const QString &a, const QString &b, const QString &c)
{
    return a + u'\t' + b + u'\t' + c;
}

} // namespace

// --- contents ------------------------------------------------------------------------------------

void TPrintDataObjectCatalog::SkipContentsEntries()
{
    // Moves the cursor on to the next entry that is to be printed. It stays where it is when the
    // entry there already qualifies, and ends at Contents.Count() when none is left, which
    // ContentsDone() reports.
    while (!ContentsDone()) {
        TPrintTOCData *entry = GetCurrentContentsEntry();
        // A section is never skipped. It has no Assembly, so the first test must stand before the
        // one that dereferences it.
        if (!entry->IsAssembly() || IsEntryPrintable(*entry->Assembly, true))
            break;
        ++CursorData.ContentsCursor;
    }
}

// Steps off the current entry first, so the cursor always advances by at least one, and then
// leaves it on a printable entry or past the end.
void TPrintDataObjectCatalog::NextContentsEntry()
{
    ++CursorData.ContentsCursor;
    SkipContentsEntries();
}

// Returns the memo for one direction and rebuilds both, with the two sorted index lists, when a
// count differs from the one noted. Only the counts are compared: code that exchanges entries
// while both counts stay the same must set m_memoAssemblies or m_memoContents to -1, as
// ReleasePassData does.
std::vector<int> &TPrintDataObjectCatalog::IndexMemo(bool ofContents) const
{
    // every page's header asks for its chapter: found once per entry, kept
    // while the lists stay as they are
    if (m_memoAssemblies != Assemblies.Count() || m_memoContents != Contents.Count()) {
        m_memoAssemblies = Assemblies.Count();
        m_memoContents = Contents.Count();
        // -2 stands for not yet searched, while -1 is a finished search without a match. Keeping
        // them apart stops a failed search from being repeated for each page.
        m_contentsOfAssembly.assign(size_t(m_memoAssemblies), -2);
        m_assemblyOfContents.assign(size_t(m_memoContents), -2);
        // the entries of each list by module: a number each, no key texts
        m_contentsByModule.clear();
        for (int c = 0; c < Contents.Count(); ++c) {
            if (Contents.Get(c)->IsAssembly())
                m_contentsByModule.push_back(c);
        }
        // The indexes were pushed in ascending order and the sort is stable, so entries of the
        // same module and version keep their list order. The searches rely on this to return the
        // first match of the list.
        std::stable_sort(
            m_contentsByModule.begin(), m_contentsByModule.end(), [this](int a, int b) {
                return ModuleBefore(*Contents.Get(a)->Assembly, *Contents.Get(b)->Assembly);
            });
        m_contentsByModule.shrink_to_fit();
        // Every assembly has a place here, so the size is known beforehand; the contents list
        // above leaves out the sections and has to grow entry by entry.
        m_assembliesByModule.resize(size_t(Assemblies.Count()));
        for (int a = 0; a < Assemblies.Count(); ++a)
            m_assembliesByModule[size_t(a)] = a;
        std::stable_sort(m_assembliesByModule.begin(), m_assembliesByModule.end(),
            [this](int a, int b) { return ModuleBefore(*Assemblies.Get(a), *Assemblies.Get(b)); });
    }
    return ofContents ? m_assemblyOfContents : m_contentsOfAssembly;
}

// Gives the contents entry that stands for the assembly, or -1 when the index is outside the list
// or the contents hold no entry with its head row.
int TPrintDataObjectCatalog::ContentsIndexOfAssembly(int assembly) const
{
    const TPrintBaugruppenDaten *entry = Assemblies.Get(assembly);
    if (!entry)
        return -1;
    // The reference points into the memo and is written after the search. That works because
    // FindContentsOfAssembly does not call IndexMemo, which could reassign the vector underneath
    // it. IndexMemo must also come first because it sorts the list that is searched.
    int &known = IndexMemo(false)[size_t(assembly)];
    if (known == -2)
        known = FindContentsOfAssembly(*entry);
    return known;
}

int TPrintDataObjectCatalog::FindContentsOfAssembly(const TPrintBaugruppenDaten &entry) const
{
    // the same head row means the same module and version: only the
    // contents entries of those are compared, in their order
    const auto [from, to] = std::equal_range(
        m_contentsByModule.begin(), m_contentsByModule.end(), -1, [&](int a, int b) {
            // The value searched for is -1, which is no list index and stands for the entry
            // itself. equal_range passes it as the left argument in one half of the search and as
            // the right one in the other, so both sides need the test.
            return ModuleBefore(a < 0 ? entry : *Contents.Get(a)->Assembly,
                b < 0 ? entry : *Contents.Get(b)->Assembly);
        });
    // The first round wants the same installation row and path, the second is content with the
    // same head row. An assembly built in at two places, with contents entries 4 and 9, thus finds
    // 9 for its second place; without the strict round both places would get 4.
    for (bool strict : { true, false }) {
        for (auto c = from; c != to; ++c) {
            if (Contents.Get(*c)->Assembly->IsSame(entry, strict))
                return *c;
        }
    }
    return -1;
}

// The way back from a contents entry to the assembly list. The two indexes differ because the
// contents also hold sections, for which the answer is -1.
int TPrintDataObjectCatalog::AssemblyIndexOfContents(int contents) const
{
    const TPrintTOCData *entry = Contents.Get(contents);
    if (!entry || !entry->IsAssembly())
        return -1;
    int &known = IndexMemo(true)[size_t(contents)];
    if (known == -2)
        known = FindAssemblyOfContents(*entry->Assembly);
    return known;
}

int TPrintDataObjectCatalog::FindAssemblyOfContents(const TPrintBaugruppenDaten &entry) const
{
    // as above, among the assemblies of the same module and version
    const auto [from, to] = std::equal_range(
        m_assembliesByModule.begin(), m_assembliesByModule.end(), -1, [&](int a, int b) {
            return ModuleBefore(
                a < 0 ? entry : *Assemblies.Get(a), b < 0 ? entry : *Assemblies.Get(b));
        });
    // Strict matches come first here too, so that both directions pair the same places of an
    // assembly that occurs more than once.
    for (bool strict : { true, false }) {
        for (auto a = from; a != to; ++a) {
            if (Assemblies.Get(*a)->IsSame(entry, strict))
                return *a;
        }
    }
    return -1;
}

int TPrintDataObjectCatalog::GetEntryCount(bool fromContents) const
{
    return fromContents ? Contents.Count() : Assemblies.Count();
}

// With fromContents a section gives none, just as an index outside the list does, so callers must
// test the result in both cases.
const TPrintBaugruppenDaten *TPrintDataObjectCatalog::GetEntry(int index, bool fromContents) const
{
    if (!fromContents)
        return Assemblies.Get(index);
    const TPrintTOCData *entry = Contents.Get(index);
    return entry ? entry->AsAssembly() : nullptr;
}

int TPrintDataObjectCatalog::GetPathLength(int index, bool fromContents) const
{
    const TPrintBaugruppenDaten *entry = GetEntry(index, fromContents);
    return entry ? entry->Path.Count() : 0;
}

// --- pages and chapters --------------------------------------------------------------------------

void TPrintDataObjectCatalog::NoteAssemblyPage(int index, int page, bool final)
{
    // Counted before it is known whether a row changes. If none does, the answer remembered by
    // GetAssemblyOfPage is merely searched for once more.
    ++m_pagesGeneration;
    // an assembly has one row at most, the one in work mostly the last
    int row = -1;
    for (int r = AssemblyPages.RowCount() - 1; r >= 0 && row < 0; --r) {
        if (AssemblyPages.Assembly(r) == index)
            row = r;
    }
    // A new row has the state -1, so it passes the test below and takes whatever page comes first.
    if (row < 0) {
        AssemblyPages.SetRowCount(AssemblyPages.RowCount() + 1);
        row = AssemblyPages.RowCount() - 1;
    }
    const qint8 state = AssemblyPages.State(row);
    // A provisional page only fills an empty row, and a final one replaces an empty or provisional
    // row but no final one. Noting provisional 12, provisional 15, final 20 and final 21 in turn
    // leaves 12, 12, 20 and 20.
    if (!(state < 0 || (final && state != 1)))
        return;
    AssemblyPages.SetCell(TPrintAssemblyPages::AssemblyColumn, row, QString::number(index));
    AssemblyPages.SetCell(TPrintAssemblyPages::PageColumn, row, QString::number(page));
    AssemblyPages.SetCell(TPrintAssemblyPages::StateColumn, row, final ? u"1"_s : u"0"_s);
    // Only final pages are handed on to the assemblies above; a mere reference ends here.
    if (!final)
        return;
    const TPrintBaugruppenDaten *entry = Assemblies.Get(index);
    if (!entry)
        return;
    // Goes up the path, beginning with the assembly itself as its last element, and hands the page
    // to the levels that are not shown themselves but take their page number from their
    // sub-modules.
    for (int p = entry->Path.Count() - 1; p >= 0; --p) {
        const TModuleId id = entry->Path.GetModuleId(p);
        const QString ebene = ModuleEbene(id.Module, id.Version);
        if (IsModuleShown(id.Module, id.Version, false, false, ebene)
            || !UsesSubModulesForPageNo(id.Module, id.Version, ebene))
            continue;
        // The nearest earlier entry with that module and version is taken as the ancestor. The
        // search ends at it whether or not it still needs a page.
        for (int a = index - 1; a >= 0; --a) {
            const TPrintBaugruppenDaten *ancestor = Assemblies.Get(a);
            if (ancestor->Module() != id.Module || ancestor->Version() != id.Version)
                continue;
            // An ancestor with a final page keeps it, so the first sub-assembly printed decides:
            // with children starting on 12 and then 15 it stays at 12. The call recurses only to a
            // smaller index, so it comes to an end.
            const int ancestorRow = LastPageRow(a);
            if (ancestorRow < 0 || AssemblyPages.State(ancestorRow) != 1)
                NoteAssemblyPage(a, page, true);
            break;
        }
    }
}

// Rows without a page are passed over, so a result of 0 or more promises that Page() is not Empty.
int TPrintDataObjectCatalog::LastPageRow(int index) const
{
    for (int r = AssemblyPages.RowCount() - 1; r >= 0; --r) {
        if (AssemblyPages.Page(r) != TPrintAssemblyPages::Empty
            && AssemblyPages.Assembly(r) == index)
            return r;
    }
    return -1;
}

int TPrintDataObjectCatalog::GetAssemblyPage(int index) const
{
    const int row = LastPageRow(index);
    return row < 0 ? -1 : AssemblyPages.Page(row);
}

// An assembly without a recorded page, or an index outside the list, gives an empty text instead
// of a page number.
QString TPrintDataObjectCatalog::GetAssemblyPageText(int index) const
{
    const int page = GetAssemblyPage(index);
    return page < 0 ? QString() : GetPageNumberText(page);
}

QString TPrintDataObjectCatalog::GetAssemblyAllPagesText(int index) const
{
    const int page = GetAssemblyPage(index);
    return page < 0 ? QString() : GetAllPagesText(page);
}

// Takes the chapter through the contents. An assembly that has no contents entry arrives there as
// -1, for which GetChapter gives an empty text.
QString TPrintDataObjectCatalog::GetAssemblyChapter(int index) const
{
    return Contents.GetChapter(ContentsIndexOfAssembly(index));
}

int TPrintDataObjectCatalog::GetAssemblyOfPage(int page) const
{
    // Pages behind the last parts-list page belong to no assembly, although the nearest start
    // before them would still name one. A negative LastPartsListPage sets no such limit.
    if ((LastPartsListPage >= 0 && LastPartsListPage < page) || AssemblyPages.RowCount() == 0)
        return -1;
    // a page's header and its page index ask for the same page in a row
    if (m_pageAsked.Page == page && m_pageAsked.Generation == m_pagesGeneration
        && m_pageAsked.Rows == AssemblyPages.RowCount())
        return m_pageAsked.Assembly;
    // An answer of -1 is remembered as well. The row count is kept beside the generation because
    // AssemblyPages is public and rows can be added or removed without the generation being
    // counted.
    m_pageAsked = { page, m_pagesGeneration, AssemblyPages.RowCount(), FindAssemblyOfPage(page) };
    return m_pageAsked.Assembly;
}

// Looks for the assembly whose start is nearest at or before the page. The rows are in the order
// in which they were noted, not by page, so all of them are looked at.
int TPrintDataObjectCatalog::FindAssemblyOfPage(int page) const
{
    int choice = -1;
    int choiceDistance = 0;
    bool choiceFinal = false;
    for (int r = 0; r < AssemblyPages.RowCount(); ++r) {
        const qint32 rowPage = AssemblyPages.Page(r);
        // Starts behind the page cannot contain it; leaving them out also keeps every distance at
        // 0 or more.
        if (rowPage == TPrintAssemblyPages::Empty || page < rowPage)
            continue;
        const int distance = page - rowPage;
        const bool final = AssemblyPages.State(r) == 1;
        // A provisional choice gives way to any nearer row and to a final one at the same
        // distance, a final choice only to a nearer final one. For page 14 with the rows final 10,
        // provisional 13 and final 12, the choice is 10, stays 10 and becomes 12.
        const bool replace = choice < 0 || (!choiceFinal && distance < choiceDistance)
            || (!choiceFinal && final && distance == choiceDistance)
            || (choiceFinal && final && distance < choiceDistance);
        if (replace) {
            const qint32 assembly = AssemblyPages.Assembly(r);
            // Empty is a negative number and would read as nothing chosen yet, so a row without an
            // assembly counts as index 0.
            choice = assembly == TPrintAssemblyPages::Empty ? 0 : assembly;
            choiceDistance = distance;
            choiceFinal = final;
        }
    }
    return choice;
}

QString TPrintDataObjectCatalog::GetChapterOfPage(int page) const
{
    // The pages after the parts lists share one chapter number behind the assemblies: with 40
    // assemblies and the last parts-list page 120, page 121 gives "41".
    if (LastPartsListPage >= 0 && LastPartsListPage < page)
        return QString::number(Assemblies.Count() + 1);
    return GetAssemblyChapter(GetAssemblyOfPage(page));
}

void TPrintDataObjectCatalog::FillContentsFunctions(
    const std::vector<TPrintPropertyTextDataField *> &fields, int contents)
{
    // Only these three functions are answered and other fields keep their value. A section's
    // chapter is set to an empty text, so that nothing of an entry filled in before remains.
    for (TPrintPropertyTextDataField *field : fields) {
        if (IsFunctionField(*field, u"Page"))
            field->DbValue.SetText(GetContentsPageText(contents));
        else if (IsFunctionField(*field, u"AllPages"))
            field->DbValue.SetText(GetContentsAllPagesText(contents));
        else if (IsFunctionField(*field, u"Chapters"))
            field->DbValue.SetText(Contents.GetChapter(contents));
    }
}

QString TPrintDataObjectCatalog::GetContentsPageText(int contents) const
{
    const TPrintTOCData *entry = Contents.Get(contents);
    if (!entry)
        return QString();
    // An assembly's page comes from the pages recorded in the pass, which are kept by assembly
    // index, so the contents index has to be translated first. A section carries its pages itself.
    if (entry->IsAssembly())
        return GetAssemblyPageText(AssemblyIndexOfContents(contents));
    return GetPageNumberText(entry->Section->FirstPage);
}

QString TPrintDataObjectCatalog::GetContentsAllPagesText(int contents) const
{
    const TPrintTOCData *entry = Contents.Get(contents);
    if (!entry)
        return QString();
    if (entry->IsAssembly())
        return GetAssemblyAllPagesText(AssemblyIndexOfContents(contents));
    return GetAllPagesText(entry->Section->LastPage);
}

// --- keywords ------------------------------------------------------------------------------------

void TPrintDataObjectCatalog::AddKeywordRow(const TZubRecord &row, int assemblyIndex)
{
    KeywordsChanged = true;
    // Taken before the row is added, the count equals the index the new row will have; it is
    // stored in column 6.
    const int index = KeywordRows.RowCount();
    KeywordRows.AddRow({ row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
        row.ValueOrEmpty(u"K_LFDNR"_s), QString::number(GetCurrentPage()),
        row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s), QString::number(index),
        QString(), QString::number(assemblyIndex) });
    const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
    const QString sver = row.ValueOrEmpty(u"K_SVER"_s);
    // Both fields empty means that the row leads to no sub-assembly, so there is no page to note
    // for one.
    if (sach.isEmpty() && sver.isEmpty())
        return;
    // Every entry of that sub-assembly from the current assembly onwards gets this page as a
    // provisional one, not just the first. NoteAssemblyPage keeps the earliest reference and lets
    // the final page replace it. An assemblyIndex of -1 starts the search at 0.
    for (int a = std::max(assemblyIndex, 0); a < Assemblies.Count(); ++a) {
        const TPrintBaugruppenDaten *entry = Assemblies.Get(a);
        if (entry->Module() == sach && entry->Version() == sver)
            NoteAssemblyPage(a, GetCurrentPage(), false);
    }
}

// Completes the keyword rows with the parts-list rows of all listed assemblies that were not
// printed. It reads the database once for each assembly, so the cost grows with the length of the
// list.
void TPrintDataObjectCatalog::ReReadKeywordRows()
{
    QSet<QString> keys;
    for (int r = 0; r < KeywordRows.RowCount(); ++r)
        keys.insert(
            Key3(KeywordRows.GetCell(0, r), KeywordRows.GetCell(1, r), KeywordRows.GetCell(2, r)));
    for (int a = 0; a < Assemblies.Count(); ++a) {
        const TPrintBaugruppenDaten *entry = Assemblies.Get(a);
        TZubRecords rows;
        QString level;
        Database().ReadModuleRows(level, &rows, true, false, entry->Module(), entry->Version());
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            const QString key = Key3(row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                row.ValueOrEmpty(u"K_LFDNR"_s));
            // The key is known either from a printed row or from an earlier assembly of this loop.
            // An assembly listed twice therefore adds its rows once, under the index of its first
            // entry.
            if (keys.contains(key))
                continue;
            keys.insert(key);
            // The page -1 marks a row that stands on no page: MovePage leaves negative pages
            // alone, and DeletePages does not match them for page ranges from 0 up. The own index
            // in column 6 stays empty.
            KeywordRows.AddRow({ row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                row.ValueOrEmpty(u"K_LFDNR"_s), u"-1"_s, row.ValueOrEmpty(u"K_MATNR"_s),
                row.ValueOrEmpty(u"K_MVER"_s), QString(), QString(), QString::number(a) });
        }
    }
    SortChanged();
}

// --- pages moved or deleted ----------------------------------------------------------------------

void TPrintDataObjectCatalog::DeletePages(
    int first, int last, bool keepPageInfos, TQKVPEngine *engine)
{
    TPrintDataObjectBase::DeletePages(first, last, keepPageInfos, engine);
    ++m_pagesGeneration;
    // One lambda serves both tables because they keep the page in column 3 and offer the same cell
    // functions.
    const auto dropRows = [&](auto &table) {
        // Runs from the end, since deleting a row moves up only the rows behind it, which have
        // been dealt with already.
        for (int r = table.RowCount() - 1; r >= 0; --r) {
            bool ok = false;
            const int page = table.GetCell(3, r).toInt(&ok);
            // An empty page cell converts to 0 with ok false. Without the test on ok, deleting
            // page 0 would also drop the rows that have no page. Both ends of the range are
            // included.
            if (ok && page >= first && page <= last)
                table.DeleteRow(r);
        }
    };
    dropRows(AssemblyPages);
    dropRows(KeywordRows);
}

void TPrintDataObjectCatalog::MovePage(int from, int to, TQKVPEngine *engine)
{
    TPrintDataObjectBase::MovePage(from, to, engine);
    ++m_pagesGeneration;
    const auto renumberRows = [&](auto &table) {
        for (int r = 0; r < table.RowCount(); ++r) {
            bool ok = false;
            const int page = table.GetCell(3, r).toInt(&ok);
            // Empty cells and the -1 of rows that were not printed are no pages and must keep
            // their text through every move.
            if (ok && page >= 0)
                table.SetCell(3, r, QString::number(RenumberPage(page, from, to)));
        }
    };
    renumberRows(AssemblyPages);
    renumberRows(KeywordRows);
    // GetAssemblyOfPage and GetChapterOfPage compare page numbers with this limit, so it has to
    // follow the same renumbering as the rows.
    LastPartsListPage = RenumberPage(LastPartsListPage, from, to);
}

void TPrintDataObjectCatalog::AfterPass(TPrintConfigBaseObject *layout, TQKVPEngine *engine)
{
    if (PendingPageIndex) {
        // Taken out of the member before it runs, so it is executed once only and the member is
        // already empty should Execute set a new one.
        std::unique_ptr<TPageIndexAfterPrintObject> pending = std::move(PendingPageIndex);
        pending->Execute(*this);
    }
    // the assembly levels asked for by the pass are not asked for again
    m_ebeneCache = {};
    // the database has been read: the Java VM's heap shrinks to what it
    // holds before the pages are filled in and written
    BoundJavaHeap(0);
    TPrintDataObjectBaseStkListen::AfterPass(layout, engine);
}

std::unique_ptr<TPrintDataObjectDataStateObject> TPrintDataObjectCatalog::NewDataState()
{
    // Has to be this derived type: SaveDataState and RestoreDataState look for it with a
    // dynamic_cast and pass over the cursors for any other state.
    return std::make_unique<TPrintDataObjectCatalogDataStateObject>();
}

void TPrintDataObjectCatalog::SaveDataState(TPrintDataObjectDataStateObject &state)
{
    TPrintDataObjectBaseStkListen::SaveDataState(state);
    if (auto *catalog = dynamic_cast<TPrintDataObjectCatalogDataStateObject *>(&state))
        catalog->Catalog = CursorData;
}

void TPrintDataObjectCatalog::RestoreDataState(const TPrintDataObjectDataStateObject &state)
{
    TPrintDataObjectBaseStkListen::RestoreDataState(state);
    // A state of another type gives null here, and the cursors then stay where they are while the
    // base class restores its own part.
    if (const auto *catalog = dynamic_cast<const TPrintDataObjectCatalogDataStateObject *>(&state))
        CursorData = catalog->Catalog;
}

// --- page index ----------------------------------------------------------------------------------

bool TPrintDataObjectCatalog::BeginPageIndex()
{
    // With nothing pending the page index may begin at once; otherwise the result of the pending
    // object decides.
    if (!PendingPageIndex)
        return true;
    std::unique_ptr<TPageIndexAfterPrintObject> pending = std::move(PendingPageIndex);
    return pending->Execute(*this);
}

void TPrintDataObjectCatalog::EndPageIndex()
{
    PageIndexEnds.append(GetCurrentPage());
    // SetPageIndexRange lets the last matching end win, which is the largest one only while the
    // list is in ascending order.
    std::sort(PageIndexEnds.begin(), PageIndexEnds.end());
}

// Appends to the range, both ends included, in the order in which the infos are stored. With from
// greater than to nothing is added, which SetPageIndexRange makes use of.
void TPrintDataObjectCatalog::CopyPageInfos(int from, int to)
{
    for (int i = 0; i < PageInfoCount(); ++i) {
        const TPageInfoPlace place = GetPageInfoPlace(i);
        if (place.Page >= from && place.Page <= to)
            PageIndexPages.push_back(place);
    }
}

// Collects the page infos that the next page index lists and puts the cursor at their start. Note
// the order of the parameters: last stands before first.
void TPrintDataObjectCatalog::SetPageIndexRange(int last, int first, bool following)
{
    CursorData.PageIndexCursor = 0;
    PageIndexPages.clear();
    int lo = 0;
    for (int end : std::as_const(PageIndexEnds)) {
        // The range begins behind the newest page index that ended at or before last. With the
        // ends 10, 25 and 40 and last 30, lo becomes 26; with no such end it stays 0.
        if (end <= last)
            lo = end + 1;
    }
    if (!following) {
        CopyPageInfos(lo, last);
        return;
    }
    // The pages from first on are listed before the earlier ones. With an index end at 10, first
    // 15 and last 20, the order is 15 to 20 and then 11 to 14.
    CopyPageInfos(first, last);
    CopyPageInfos(lo, first - 1);
}

const TPrintPageInfo *TPrintDataObjectCatalog::GetCurrentPageInfo() const
{
    const int cursor = CursorData.PageIndexCursor;
    if (cursor < 0 || cursor >= int(PageIndexPages.size()))
        return nullptr;
    const TPageInfoPlace &place = PageIndexPages[size_t(cursor)];
    m_currentPageInfo.Page = place.Page;
    // The range keeps only page and record number; the fields are fetched when asked for. They go
    // into one shared member, so a caller that needs two infos at a time must copy the first.
    m_currentPageInfo.Fields = PageInfoFields(place.Record);
    return &m_currentPageInfo;
}

qint64 TPrintDataObjectCatalog::GetCurrentPageInfoRecord() const
{
    const int cursor = CursorData.PageIndexCursor;
    return cursor >= 0 && cursor < int(PageIndexPages.size())
        ? qint64(PageIndexPages[size_t(cursor)].Record)
        : -1;
}

int TPrintDataObjectCatalog::GetCurrentIndexedPage() const
{
    const int cursor = CursorData.PageIndexCursor;
    return cursor >= 0 && cursor < int(PageIndexPages.size()) ? PageIndexPages[size_t(cursor)].Page
                                                              : -1;
}

// Takes the first info stored for the page. When there is none, info is left untouched and the
// result is false.
bool TPrintDataObjectCatalog::GetPageInfoOfPage(int page, TPrintPageInfo &info) const
{
    for (int i = 0; i < PageInfoCount(); ++i) {
        if (GetPageInfoPlace(i).Page == page) {
            info = GetPageInfo(i);
            return true;
        }
    }
    return false;
}

namespace
{

// Clears the contents entry of this bookmark and, by recursion, of all those below it; the
// bookmarks themselves remain.
void ForgetContentsEntries(TQKVPBookMark &node)
{
    node.SetTocData(nullptr);
    for (int i = 0; i < node.Count(); ++i)
        ForgetContentsEntries(*node.Child(i));
}

} // namespace

void TPrintDataObjectCatalog::ReleasePassData(TQKVPEngine *engine)
{
    // Must come before Contents.Clear(), which frees the entries that the bookmarks point to.
    if (engine)
        ForgetContentsEntries(engine->BookMarks());
    Contents.Clear();
    // The swap with an empty vector gives the storage back, whereas clear() would keep the
    // capacity. The same is done for the other vectors below.
    std::vector<std::shared_ptr<TPrintBaugruppenDaten>>().swap(Assemblies.Items());
    m_records.clear();
    // The entries share the old store, so it goes once the last of them has gone. A fresh one
    // takes its place because the provider expects to have a store.
    m_rowStore = std::make_shared<TPrintRowStore>();
    KeywordRows.Clear();
    AssemblyPages.Clear();
    MatrixData.reset();
    PageIndexEnds.clear();
    std::vector<TPageInfoPlace>().swap(PageIndexPages);
    m_currentPageInfo = {};
    ClearPageInfos();
    m_ebeneCache.clear();
    std::vector<int>().swap(m_contentsOfAssembly);
    std::vector<int>().swap(m_assemblyOfContents);
    // No list has -1 entries, so the next question makes IndexMemo rebuild the vectors emptied
    // here.
    m_memoAssemblies = -1;
    m_memoContents = -1;
    std::vector<int>().swap(m_contentsByModule);
    std::vector<int>().swap(m_assembliesByModule);
    m_pageAsked = {};
    ++m_pagesGeneration;
    // Stands last, so that everything released above is already free when the memory is returned.
    ReturnFreedMemory();
}

// Takes over the object until BeginPageIndex or AfterPass, whichever comes first, runs it. One
// that is still pending is destroyed without having been executed.
void TPrintDataObjectCatalog::SetPendingPageIndex(
    std::unique_ptr<TPageIndexAfterPrintObject> object)
{
    PendingPageIndex = std::move(object);
}
