/*
 * Prints the two index sections of a catalogue, the table of contents and the keyword index,
 * through a shared table class that steps through entries by a cursor. A section's Print sets the
 * cursor, and for keywords gathers the entries first; the table then fills each data row from the
 * current entry. Once a row is placed, its cells with page numbers are handed to the provider as
 * after-print objects. Those carry a contents index or a page list of their own, because the
 * cursor has moved on when they are filled in. The contents cursor lives in the provider, the
 * keyword cursor in the section.
 */
#include "print/zub_print_catalog_indexes.h"

#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_print_partslist_objects.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "ui/zub_translate.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace
{

// Null when the node's data object is not a catalogue provider; the callers test for that.
TPrintDataObjectCatalog *CatalogOf(TPrintConfigBaseObject &node)
{
    return dynamic_cast<TPrintDataObjectCatalog *>(node.DataObject());
}

// Each cell's text resolved from its fields, as a page index does.
void ResolveCells(TPrintTableObjectRows &rows, const QString &language)
{
    // Skipped rows keep the CellText they had. The fields must hold their values before this runs,
    // since the text is built from them.
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c)
            row->GetCell(c)->CellText = row->GetCell(c)->Text->ResolveText(nullptr, language);
    }
}

// Whether any field of the cell is one of the functions.
bool HasFunction(const TPrintTableObjectCell &cell, std::span<const QStringView> names)
{
    // One matching field is enough: a cell with a fixed text and a page number counts as a page
    // cell.
    for (int f = 0; f < cell.Text->GetFieldCount(); ++f) {
        for (QStringView name : names) {
            if (IsFunctionField(*cell.Text->GetField(f), name))
                return true;
        }
    }
    return false;
}

} // namespace

// --- index tables ------------------------------------------------------------------------------

void TPrintIndexTable::ApplyRowFilters(int kind, TPrintTableObjectRows &rows)
{
    // Only the data group has an entry behind it; rows of other kinds are filtered by the base
    // class.
    if (kind != DataGroup) {
        TPrintTableObject::ApplyRowFilters(kind, rows);
        return;
    }
    // The filter gets its field values from the current entry through this callback, not from a
    // database record.
    MarkFilteredRows(rows, [this](const std::vector<TPrintPropertyTextDataField *> &fields) {
        FillEntryFields(fields);
    });
}

void TPrintIndexTable::FillCells(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectBase *provider = DataObject();
    // Values first, then text. Rows outside the data group have no entry to fill in and only get
    // their text resolved.
    if (kind == DataGroup)
        FillEntryFields(CellFields(rows));
    ResolveCells(rows, provider ? provider->GetPrintLanguage() : QString());
}

// The cell copies serve the index's pages of one run: a whole catalogue's
// index has hundreds.
void TPrintIndexTable::BeginRun()
{
    // Copies left from an earlier run could show a cell as it looked then, so a run starts with
    // none.
    m_cellCopies.clear();
    TPrintTableObject::BeginRun();
}

void TPrintIndexTable::EndRun()
{
    // Drops only the table's own references; after-print objects hold shared pointers and keep the
    // copies they still need.
    m_cellCopies.clear();
    TPrintTableObject::EndRun();
}

std::shared_ptr<TPrintConfigBaseObject> TPrintIndexTable::CellCopy(
    const TPrintTableObjectCell &cell, int row, int column)
{
    // a cell whose text is only fixed texts and the fields filled in after
    // the pass looks the same for every entry: one copy serves them all
    const std::span<const QStringView> deferred = DeferredFunctions();
    // A cell of a fixed text and the Page function can be shared, as nothing in it differs before
    // the fill-in. With a database field beside them it shows the entry's own value, and each
    // entry needs a fresh copy.
    bool same = true;
    for (int f = 0; f < cell.Text->GetFieldCount() && same; ++f) {
        const TPrintPropertyTextDataField &field = *cell.Text->GetField(f);
        same = field.ValueTyp == tdkFixedText || field.ValueTyp == tdkControlFile
            || std::any_of(deferred.begin(), deferred.end(),
                [&](QStringView name) { return IsFunctionField(field, name); });
    }
    if (!same)
        return std::shared_ptr<TPrintConfigBaseObject>(cell.CloneUnowned());
    // A reference into the map, so the copy made below is stored there for the next entry. The
    // column page is part of the key because the same row and column can be another cell on
    // another column page.
    std::shared_ptr<TPrintConfigBaseObject> &copy = m_cellCopies[{ m_columnPage, row, column }];
    if (!copy)
        copy = std::shared_ptr<TPrintConfigBaseObject>(cell.CloneUnowned());
    return copy;
}

// Needs the cursor still on the entry of the placed rows, since DeferCell reads it; moving to the
// next entry first would give the cells the wrong pages.
void TPrintIndexTable::RowsPlaced(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectBase *provider = DataObject();
    if (kind != DataGroup || !provider || EntryDone())
        return;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            // Cleared for each cell before the test, so that a flag set earlier does not hide a
            // cell that has nothing to defer.
            cell->SuppressText = false;
            if (!HasFunction(*cell, DeferredFunctions()))
                continue;
            // The whole cell waits, fixed texts included, because the deferred copy prints all of
            // it.
            cell->SuppressText = true;
            // Position and page go in separately from the copy: a shared copy serves many entries,
            // each at its own place.
            provider->AddAfterPrintObject(
                DeferCell(CellCopy(*cell, r, c), cell->GetPaperRect(), provider->GetCurrentPage()));
        }
    }
}

// --- table of contents ---------------------------------------------------------------------------

TPrintContentsSection::TPrintContentsSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
}

QString TPrintContentsSection::DisplayName()
{
    return TranslateW(u"!!Abschnitt Inhaltsverzeichnis"_s);
}

bool TPrintContentsSection::Print()
{
    TPrintDataObjectCatalog *provider = CatalogOf(*this);
    if (!provider)
        return TPrintSection::Print();
    // Both steps come before the base class prints, so that the table finds the cursor on its
    // first entry whatever was left there before.
    provider->SetContentsCursor(0);
    provider->SkipContentsEntries();
    const bool printed = TPrintSection::Print();
    // whoever walks the contents next starts at the beginning
    provider->SetContentsCursor(0);
    return printed;
}

TPrintContentsTable::TPrintContentsTable(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    NameProperty()->Visible = false;
}

QString TPrintContentsTable::DisplayName()
{
    return TranslateW(u"!!Inhaltsverzeichnis"_s);
}

bool TPrintContentsTable::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return LiesInsideClass(parent, { TPrintContentsSection::StaticClassName });
}

TPrintDataObjectCatalog *TPrintContentsTable::Provider()
{
    return CatalogOf(*this);
}

void TPrintContentsTable::FillEntryFields(const std::vector<TPrintPropertyTextDataField *> &fields)
{
    // Emptied before the early return, so that a row without an entry does not repeat the values
    // of the one before.
    for (TPrintPropertyTextDataField *field : fields)
        field->DbValue.Clear();
    TPrintDataObjectCatalog *provider = Provider();
    if (!provider || provider->ContentsDone())
        return;
    const int cursor = provider->GetContentsCursor();
    const TPrintTOCData *entry = provider->GetContentsEntry(cursor);
    if (entry->IsAssembly()) {
        provider->FillTextFieldsFor(
            provider->AssemblyRecordOf(*entry->Assembly), nullptr, false, fields, nullptr);
    } else if (entry->IsSection()) {
        // a section listed in the contents shows its name in the first
        // database field of the row
        for (TPrintPropertyTextDataField *field : fields) {
            // Only the first database field gets the name. In a row with two of them the second
            // stays empty, as cleared above.
            if (field->ValueTyp == tdkDatabase) {
                field->DbValue.SetText(entry->Section->Name());
                break;
            }
        }
    }
    // Done for assemblies and sections alike. The page filled in here is provisional; the deferred
    // cell makes the same call again after the pass.
    provider->FillContentsFunctions(fields, cursor);
}

// A missing provider counts as the end, so a walk over the entries stops at once.
bool TPrintContentsTable::EntryDone()
{
    TPrintDataObjectCatalog *provider = Provider();
    return !provider || provider->ContentsDone();
}

// Asks about the whole contents and not the cursor, so it stays true after the last entry, when
// EntryDone is true as well.
bool TPrintContentsTable::HasEntries()
{
    TPrintDataObjectCatalog *provider = Provider();
    return provider && provider->Contents.Count() > 0;
}

void TPrintContentsTable::NextEntry()
{
    if (TPrintDataObjectCatalog *provider = Provider())
        provider->NextContentsEntry();
}

int TPrintContentsTable::EntryCursor()
{
    TPrintDataObjectCatalog *provider = Provider();
    return provider ? provider->GetContentsCursor() : 0;
}

void TPrintContentsTable::SetEntryCursor(int cursor)
{
    if (TPrintDataObjectCatalog *provider = Provider())
        provider->SetContentsCursor(cursor);
}

std::span<const QStringView> TPrintContentsTable::DeferredFunctions() const
{
    // the page is known once the pass has printed the entry
    static constexpr QStringView functions[] = { u"Page", u"AllPages" };
    // The span only points at the array, which is static so that it outlives the call.
    return functions;
}

std::unique_ptr<TAfterPrintObject> TPrintContentsTable::DeferCell(
    std::shared_ptr<TPrintConfigBaseObject> cell, const TPrintRect &area, int page)
{
    // The cursor is stored as a number now; by the time of the fill-in it stands elsewhere.
    return std::make_unique<TAfterPrintObjectContentsPage>(
        std::move(cell), EntryCursor(), area, page);
}

// --- keyword index -------------------------------------------------------------------------------

TPrintKeywordIndexSection::TPrintKeywordIndexSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    KeywordField = new TPrintPropertyString(u"StichwortFeld"_s, this, u"!!Feld des Stichworts"_s);
    KeywordField->Value = u"MAT.M_TEXTNR"_s;
}

QString TPrintKeywordIndexSection::DisplayName()
{
    return TranslateW(u"!!Abschnitt Stichwortverzeichnis"_s);
}

// Works in two stages: printed rows are reduced to distinct records with their pages, then the
// records' texts are read in batches and records with the same text merge into one entry. Sorting
// comes last, when all batches are in.
std::vector<TPrintKeywordEntry> TPrintKeywordIndexSection::CollectKeywords(
    TPrintDataObjectCatalog &provider, const QString &field, int batchRows)
{
    const TPrintKeywordRows &rows = provider.KeywordRows;
    if (rows.RowCount() == 0 || field.isEmpty())
        return {};
    // The provider's database must be a TZubDbs: a failed cast to a reference throws, where the
    // pointer cast in CatalogOf gives null.
    auto &database = dynamic_cast<TZubDbs &>(provider.GetDbs());
    TZubConfig &config = database.GetConfig();
    // A layout with the keyword field as its single column, so the first text of each row read is
    // the keyword.
    TStuecklistenFelder layout;
    auto column = std::make_unique<TStuecklistenFeld>();
    column->SetName(field);
    layout.Add(std::move(column));
    config.CompleteStuecklistenFelder(layout);
    // The first print language decides both the language of the texts and the sort order.
    const QString language
        = provider.Languages.isEmpty() ? config.GetDataBaseSprache() : provider.Languages.first();

    // The printed rows are read in batches, each row of a batch once: a
    // whole catalogue prints hundreds of thousands, and only the keywords
    // with their pages are kept.
    const size_t batch = size_t(std::max(1, batchRows));
    // Lives across all batches, while the three containers below describe only the current one:
    // records and pagesOfRecord run in parallel, and recordOfKey gives the index into both.
    std::map<QString, TPrintKeywordEntry> byText;
    std::vector<TZubRecord> records;
    std::vector<std::vector<int>> pagesOfRecord;
    QHash<QString, int> recordOfKey;
    const auto readBatch = [&] {
        BoundJavaHeap();
        QList<TZubDbs::TPartsListTextRow> textRows;
        // These are pointers into records, which must not grow until the texts are read; new
        // records are added only after this function returns.
        for (const TZubRecord &record : records)
            textRows.append({ &record, nullptr });
        QList<QStringList> texts;
        database.GetPartsListRowsTexts(texts, language, QString(), textRows, nullptr, true, layout);
        for (size_t i = 0; i < records.size(); ++i) {
            // A row or column missing from the result gives an empty text through value() and is
            // left out like a blank one.
            const QString text = texts.value(qsizetype(i)).value(0).trimmed();
            if (text.isEmpty())
                continue;
            // Two materials with the same text share an entry. The match is exact, so "Bolt" and
            // "bolt" stay two entries, although the sort ignores case.
            TPrintKeywordEntry &entry = byText[text];
            entry.Text = text;
            // the rows come in the order of their pages mostly: a page the
            // keyword has just had is not noted again
            for (int page : pagesOfRecord[i]) {
                if (entry.Pages.empty() || entry.Pages.back() != page)
                    entry.Pages.push_back(page);
            }
        }
        // All three are emptied together, since the indexes in recordOfKey would otherwise point
        // at records that are gone.
        records.clear();
        pagesOfRecord.clear();
        recordOfKey.clear();
    };
    for (int r = 0; r < rows.RowCount(); ++r) {
        const QStringList cells = rows.GetRow(r);
        // The separator keeps different keys apart: without it "1" and "23" would give the same
        // key as "12" and "3".
        const QString key = cells.at(0) + u'\x1f' + cells.at(1) + u'\x1f' + cells.at(2);
        int index = recordOfKey.value(key, -1);
        if (index < 0) {
            // A full batch is read only when a new record needs room, so repeated rows still join
            // it. With a batch of 1 and the keys A, A, B, both pages of A are noted before B
            // causes the read. A key that returns in a later batch is read again and merges by its
            // text.
            if (records.size() >= batch)
                readBatch();
            index = int(records.size());
            recordOfKey.insert(key, index);
            TZubRecord record;
            record.SetValue(u"K_VARI"_s, cells.at(0));
            record.SetValue(u"K_VER"_s, cells.at(1));
            record.SetValue(u"K_LFDNR"_s, cells.at(2));
            record.SetValue(u"K_MATNR"_s, cells.at(4));
            record.SetValue(u"K_MVER"_s, cells.at(5));
            records.push_back(std::move(record));
            pagesOfRecord.emplace_back();
        }
        // A page that is no number or is negative is not noted, but its record stays, so a keyword
        // can end up with an empty page list.
        bool ok = false;
        const int page = cells.at(TPrintKeywordRows::PageColumn).toInt(&ok);
        // Taken after the record was added, because growing pagesOfRecord could leave an earlier
        // reference dangling.
        std::vector<int> &pages = pagesOfRecord[size_t(index)];
        if (ok && page >= 0 && (pages.empty() || pages.back() != page))
            pages.push_back(page);
    }
    // The loop reads a batch only when the next record needs room, so the last one is still
    // waiting here.
    if (!records.empty())
        readBatch();

    std::vector<TPrintKeywordEntry> keywords;
    keywords.reserve(byText.size());
    for (auto &[text, entry] : byText) {
        // The checks while gathering compare only with the page noted last. Pages 4, 7, 4 are
        // therefore still all there; sorted they are 4, 4, 7, and unique leaves 4, 7.
        std::sort(entry.Pages.begin(), entry.Pages.end());
        entry.Pages.erase(std::unique(entry.Pages.begin(), entry.Pages.end()), entry.Pages.end());
        // the pages of a whole catalogue's keywords are kept while the index
        // prints: without the room they grew into
        entry.Pages.shrink_to_fit();
        keywords.push_back(std::move(entry));
    }
    // Numeric mode puts "Bolt 9" before "Bolt 10". The stable sort keeps texts that compare equal,
    // such as "Bolt" and "bolt", in the order of the map, so the index comes out the same each
    // time.
    QCollator collator { QLocale(language.toLower()) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(keywords.begin(), keywords.end(),
        [&](const TPrintKeywordEntry &a, const TPrintKeywordEntry &b) {
            return collator.compare(a.Text, b.Text) < 0;
        });
    return keywords;
}

bool TPrintKeywordIndexSection::Print()
{
    TPrintDataObjectCatalog *provider = CatalogOf(*this);
    Keywords.clear();
    Cursor = 0;
    if (provider)
        Keywords = CollectKeywords(*provider, KeywordField->Value);
    // Without keywords the base class is not called, so nothing of the section is printed.
    if (Keywords.empty())
        return false;
    // The deferred cells made during this call carry their own page lists, so the keywords can go
    // right after it. Swapping with an empty vector gives the memory back, which clear() need not
    // do.
    const bool printed = TPrintSection::Print();
    // a whole catalogue's keywords: their memory goes before the pages are written
    std::vector<TPrintKeywordEntry>().swap(Keywords);
    Cursor = 0;
    return printed;
}

TPrintKeywordIndexTable::TPrintKeywordIndexTable(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    NameProperty()->Visible = false;
}

QString TPrintKeywordIndexTable::DisplayName()
{
    return TranslateW(u"!!Stichwortverzeichnis"_s);
}

// Outside such a section the table would have no entries, as both keywords and cursor belong to
// the section.
bool TPrintKeywordIndexTable::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return LiesInsideClass(parent, { TPrintKeywordIndexSection::StaticClassName });
}

TPrintKeywordIndexSection *TPrintKeywordIndexTable::Section() const
{
    return FindAncestor<TPrintKeywordIndexSection>();
}

// Null marks the end: with 3 keywords the cursor values 0 to 2 give an entry and 3 gives none. The
// pointer is good only until Print empties Keywords.
const TPrintKeywordEntry *TPrintKeywordIndexTable::Current() const
{
    const TPrintKeywordIndexSection *section = Section();
    if (!section || section->Cursor < 0 || section->Cursor >= int(section->Keywords.size()))
        return nullptr;
    return &section->Keywords[size_t(section->Cursor)];
}

void TPrintKeywordIndexTable::FillEntryFields(
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    const TPrintKeywordEntry *entry = Current();
    TPrintDataObjectBase *provider = DataObject();
    // Fields other than the two index functions are collected and go to the provider in one call.
    std::vector<TPrintPropertyTextDataField *> others;
    for (TPrintPropertyTextDataField *field : fields) {
        field->DbValue.Clear();
        if (IsFunctionField(*field, KeywordFunction))
            field->DbValue.SetText(entry ? entry->Text : QString());
        else if (IsFunctionField(*field, KeywordPagesFunction)) {
            // the pages as far as known now, so that the row is measured as
            // high as the list filled in after the pass
            if (entry && provider)
                field->DbValue.SetText(KeywordPagesText(*provider, entry->Pages));
        } else {
            others.push_back(field);
        }
    }
    if (provider && !others.empty())
        provider->FillTextFields(others);
}

bool TPrintKeywordIndexTable::HasEntries()
{
    const TPrintKeywordIndexSection *section = Section();
    return section && !section->Keywords.empty();
}

// Has no upper bound of its own; Current checks the range and returns null once the cursor is past
// the last keyword.
void TPrintKeywordIndexTable::NextEntry()
{
    if (TPrintKeywordIndexSection *section = Section())
        ++section->Cursor;
}

int TPrintKeywordIndexTable::EntryCursor()
{
    const TPrintKeywordIndexSection *section = Section();
    return section ? section->Cursor : 0;
}

void TPrintKeywordIndexTable::SetEntryCursor(int cursor)
{
    if (TPrintKeywordIndexSection *section = Section())
        section->Cursor = cursor;
}

std::span<const QStringView> TPrintKeywordIndexTable::DeferredFunctions() const
{
    // pages may still move (a deferred page index): their numbers come last
    static constexpr QStringView functions[] = { KeywordPagesFunction };
    return functions;
}

std::unique_ptr<TAfterPrintObject> TPrintKeywordIndexTable::DeferCell(
    std::shared_ptr<TPrintConfigBaseObject> cell, const TPrintRect &area, int page)
{
    // The pages are copied, since the section frees its keywords before the fill-in takes place.
    const TPrintKeywordEntry *entry = Current();
    return std::make_unique<TAfterPrintObjectKeywordPages>(
        std::move(cell), entry ? entry->Pages : std::vector<int>(), area, page);
}

// --- deferred pages ----------------------------------------------------------------------------

TAfterPrintObjectContentsPage::TAfterPrintObjectContentsPage(
    std::shared_ptr<TPrintConfigBaseObject> cell, int contents, const TPrintRect &area, int page)
    : TAfterPrintObjectCell(std::move(cell), area, page)
    , Contents(contents)
{
}

// Keeps the entry's index instead of a page, so the page is looked up only now. This relies on the
// contents keeping their order until then.
void TAfterPrintObjectContentsPage::FillDeferredFields(
    TPrintDataObjectCatalog &provider, const std::vector<TPrintPropertyTextDataField *> &fields)
{
    provider.FillContentsFunctions(fields, Contents);
}

// Takes the pages by value, so sorting leaves the caller's list alone. Pages 6, 2, 6 become 2, 6
// and only then turn into page number texts, so duplicates are judged by page and not by the text
// printed.
QString KeywordPagesText(const TPrintDataObjectBase &provider, std::vector<int> pages)
{
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    QStringList texts;
    for (int page : pages)
        texts << provider.GetPageNumberText(page);
    return texts.join(u", "_s);
}

TAfterPrintObjectKeywordPages::TAfterPrintObjectKeywordPages(
    std::shared_ptr<TPrintConfigBaseObject> cell, std::vector<int> pages, const TPrintRect &area,
    int page)
    : TAfterPrintObjectCell(std::move(cell), area, page)
    , Pages(std::move(pages))
{
}

// The base class follows the page the cell itself stands on; the loop does the same for the pages
// it lists. Their order may break here, which does no harm because KeywordPagesText sorts again.
void TAfterPrintObjectKeywordPages::PageMoved(int from, int to)
{
    TAfterPrintObject::PageMoved(from, to);
    for (int &page : Pages)
        page = TPrintDataObjectBase::RenumberPage(page, from, to);
}

// Other fields keep what the copy was made with. A copy shared by several entries holds one value
// at a time, so it has to be printed before the next entry's pages are filled in.
void TAfterPrintObjectKeywordPages::FillDeferredFields(
    TPrintDataObjectCatalog &provider, const std::vector<TPrintPropertyTextDataField *> &fields)
{
    for (TPrintPropertyTextDataField *field : fields) {
        if (IsFunctionField(*field, KeywordPagesFunction))
            field->DbValue.SetText(KeywordPagesText(provider, Pages));
    }
}

void RegisterCatalogIndexClasses()
{
    RegisterPrintClass<TPrintContentsSection>(1);
    RegisterPrintClass<TPrintContentsTable>(1);
    RegisterPrintClass<TPrintKeywordIndexSection>(1);
    RegisterPrintClass<TPrintKeywordIndexTable>(1);
}
