/*
 * Walks a catalogue's module tree from its root into the list of assemblies to print and the table
 * of contents, then serves the current assembly's rows, matrix, drawings and field texts to the
 * layout. StartRun builds both lists through BuildAssemblyList and loads the first printable
 * assembly; NextAssembly moves the shared cursor on and loads the next. List entries hold indexes
 * into a TPrintRowStore that they keep alive together, so the row texts lie in a spool and are
 * read back when asked for. Keyword rows are spooled in the same way, with their page numbers kept
 * in memory because these change later. Cells that show another assembly's page or chapter are
 * kept as clones and filled afterwards through TAfterPrintObjectCell.
 */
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
#include "foundation/text/zub_display_format.h"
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

QString ViewerLanguageOf(TPrintConfigBaseObject &node)
{
    // An exception from the configuration becomes an empty language, so a missing setting does not
    // stop the caller from resolving its text.
    try {
        return node.Config().GetViewerLanguage();
    } catch (const QKException &) {
        return QString();
    }
}

// --- state ---------------------------------------------------------------------------------------

bool TPrintDataObjectCatalogDataStateObject::IsSameState(
    const TPrintDataObjectDataStateObject &other) const
{
    // A state of another type fails the cast and counts as different, so the catalogue part is
    // compared only between two catalogue states.
    const auto *state = dynamic_cast<const TPrintDataObjectCatalogDataStateObject *>(&other);
    return state && TPrintDataObjectBaseStkListenDataStateObject::IsSameState(other)
        && Catalog == state->Catalog;
}

// --- assemblies ----------------------------------------------------------------------------------

bool ModuleBefore(const TPrintBaugruppenDaten &a, const TPrintBaugruppenDaten &b)
{
    // Module decides first and version only between equal modules. ShareAssemblyEntries sorts and
    // searches with this same order; its binary search would miss entries if the two ever
    // differed.
    if (const int order = a.Module().compare(b.Module()); order != 0)
        return order < 0;
    return a.Version() < b.Version();
}

// Writes the entry's rows to the store and keeps only their indexes, plus module and version as
// direct members because these are compared often. The store must not be null. Path has to be set
// before this call, or the texts cannot be taken over from it below.
void TPrintBaugruppenDaten::SetRows(std::shared_ptr<TPrintRowStore> store,
    const TZubRecord &assembly, const TZubRecord &installation)
{
    m_store = std::move(store);
    m_assembly = m_store->Add(assembly);
    // The test is on the address, not the content: a caller passing the same object twice gets one
    // stored row and two equal indexes. MoveRowsTo recognises such entries by those equal indexes.
    m_installation = &installation == &assembly ? m_assembly : m_store->Add(installation);
    m_module = assembly.ValueOrEmpty(u"K_VARI"_s);
    m_version = assembly.ValueOrEmpty(u"K_VER"_s);
    // the path's own texts where they are the same: each kept once
    if (!Path.IsEmpty()) {
        // The last key of the path is the module itself. The texts are equal when they are
        // assigned, so the entry's value stays the same.
        const TModuleId last = Path.GetModuleId(Path.Count() - 1);
        if (last.Module == m_module)
            m_module = last.Module;
        if (last.Version == m_version)
            m_version = last.Version;
    }
}

QString TPrintBaugruppenDaten::AssemblyValue(const QString &name) const
{
    // An entry without a store answers with an empty text, just as a row without the field does.
    // Otherwise the value may have to be read from the spool.
    return m_store ? m_store->Value(m_assembly, name) : QString();
}

TZubRecord TPrintBaugruppenDaten::AssemblyRecord() const
{
    // Builds a new record on each call. Code that needs a pointer that can be traced back to its
    // entry goes through AssemblyRecordOf instead.
    return m_store ? m_store->Record(m_assembly) : TZubRecord();
}

TZubRecord TPrintBaugruppenDaten::InstallationRecord() const
{
    return m_store ? m_store->Record(m_installation) : TZubRecord();
}

void TPrintBaugruppenDaten::Assign(const TPrintBaugruppenDaten &other)
{
    // Only the indexes are copied and the store is shared, so no row is written a second time and
    // the copy keeps the store alive by itself.
    m_store = other.m_store;
    m_assembly = other.m_assembly;
    m_installation = other.m_installation;
    m_module = other.m_module;
    m_version = other.m_version;
    Path = other.Path;
    Chapter = other.Chapter;
}

bool TPrintBaugruppenDaten::IsTwin(const TPrintBaugruppenDaten &other) const
{
    // The chapter and the path are compared first because they are in memory; the strict
    // comparison comes last, as it may read up to four rows from the stores.
    return Chapter == other.Chapter && Path.SameAs(other.Path) && IsSame(other, true);
}

void TPrintBaugruppenDaten::MoveRowsTo(const std::shared_ptr<TPrintRowStore> &store)
{
    if (!m_store || m_store == store)
        return;
    // The assembly row is read out before SetRows, which replaces the store and both indexes;
    // afterwards the old indexes would point into the wrong store. The installation row is
    // likewise read as an argument, before SetRows starts.
    const TZubRecord assembly = AssemblyRecord();
    if (m_installation == m_assembly)
        SetRows(store, assembly, assembly);
    else
        SetRows(store, assembly, InstallationRecord());
}

// Without strict, two entries are the same when their assembly rows agree. With strict, the rows
// through which they are installed and the modules on their paths must agree too, which tells two
// uses of one module apart.
bool TPrintBaugruppenDaten::IsSame(const TPrintBaugruppenDaten &other, bool strict) const
{
    // an entry without rows has no fields, which match any row
    if (!m_store || !other.m_store)
        return !strict || Path.SameModules(other.Path);
    // both rows hold K_VARI and K_VER: different ones decide at once
    if (m_module != other.m_module || m_version != other.m_version)
        return false;
    if (!m_store->SameValues(m_assembly, *other.m_store, other.m_assembly))
        return false;
    return !strict
        || (m_store->SameValues(m_installation, *other.m_store, other.m_installation)
            && Path.SameModules(other.Path));
}

bool TPrintBaugruppenDaten::PathStartsWith(const TPrintBaugruppenDaten &other) const
{
    return Path.StartsWith(other.Path);
}

TPrintBaugruppenDaten *TPrintBaugruppenDatenList::Add(std::unique_ptr<TPrintBaugruppenDaten> item)
{
    // The list keeps ownership. The returned pointer stays valid while the list grows, since it
    // points to the entry and not to its slot in the vector.
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

TPrintBaugruppenDaten *TPrintBaugruppenDatenList::Get(int index) const
{
    // An index outside the list gives null instead of failing; GetCurrentAssembly relies on this
    // once the cursor has run past the last entry.
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

std::shared_ptr<const TPrintBaugruppenDaten> TPrintBaugruppenDatenList::Share(int index) const
{
    // The caller becomes a co-owner, so a contents entry still has its assembly after the assembly
    // list has been cleared.
    return index >= 0 && index < Count() ? m_items[size_t(index)] : nullptr;
}

void TPrintBaugruppenDatenList::CopyFrom(const TPrintBaugruppenDatenList &other)
{
    // Copying a list onto itself must stop here, because Clear would empty the source before the
    // loop reads it.
    if (this == &other)
        return;
    Clear();
    for (const auto &item : other.m_items) {
        auto copy = std::make_unique<TPrintBaugruppenDaten>();
        copy->Assign(*item);
        Add(std::move(copy));
    }
}

TPrintTOCData *TPrintTOCDataList::Add(std::unique_ptr<TPrintTOCData> item)
{
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

TPrintTOCData *TPrintTOCDataList::Insert(int index, std::unique_ptr<TPrintTOCData> item)
{
    // An index past the end appends and a negative one inserts at the front: with 4 entries, 9
    // becomes 4 and -2 becomes 0.
    index = std::clamp(index, 0, Count());
    return m_items.insert(m_items.begin() + index, std::move(item))->get();
}

TPrintTOCData *TPrintTOCDataList::Get(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

void TPrintTOCDataList::AddAssemblies(const TPrintBaugruppenDatenList &list)
{
    for (int i = 0; i < list.Count(); ++i) {
        auto entry = std::make_unique<TPrintTOCData>();
        // Contents and assembly list refer to the same object here, not to a copy, so the rows and
        // the chapter exist once.
        entry->Assembly = list.Share(i);
        Add(std::move(entry));
    }
}

QString TPrintTOCDataList::GetChapter(int index) const
{
    const TPrintTOCData *entry = Get(index);
    // Entries for layout sections have no assembly and therefore no chapter; they answer with an
    // empty text like an index outside the list.
    return entry && entry->IsAssembly() ? entry->Assembly->Chapter : QString();
}

// --- keyword rows and catalogue rows kept compactly ---------------------------------------------

namespace
{

// The page of a page cell's text, or none for any other text.
std::optional<qint32> PageNumber(const QString &text)
{
    bool ok = false;
    const int page = text.toInt(&ok);
    // The number must turn back into exactly the same text. "12" gives page 12, but "012" parses
    // to 12 and prints as "12", so it counts as text and keeps its leading zero. The smallest
    // 32-bit number is refused too and stays text.
    if (ok && page != std::numeric_limits<qint32>::min() && QString::number(page) == text)
        return page;
    return std::nullopt;
}

} // namespace

TPrintKeywordRows::TPrintKeywordRows() = default;

TPrintKeywordRows::~TPrintKeywordRows() = default;

// The spool is made with the first row. Short rows are filled up with empty cells and long ones
// cut to ColumnCount, because Read expects exactly that many texts in a record.
quint32 TPrintKeywordRows::Write(const QStringList &values)
{
    if (!m_spool)
        m_spool = std::make_unique<TPrintSpool>(
            GetTempDir() + u"/zub_keywords.XXXXXX"_s, u"Stichwortspeicher nicht lesbar"_s);
    // each cell as its length and its UTF-8 bytes
    QStringList cells = values.mid(0, ColumnCount);
    while (cells.size() < ColumnCount)
        cells.append(QString());
    QByteArray record;
    AppendTextsRecord(record, cells);
    return m_spool->Append(record);
}

QStringList TPrintKeywordRows::Read(const TRow &row) const
{
    // The row read last is kept, so asking for its cells one after the other costs one read. A
    // changed row is appended at a new place, which makes the kept one miss.
    if (qint64(row.Place) != m_readPlace) {
        const QByteArray record = m_spool ? m_spool->Read(row.Place) : QByteArray();
        QStringList values;
        if (!ReadTextsRecord(record, 0, ColumnCount, values))
            throw QKException(u"Stichwortspeicher nicht lesbar"_s);
        // The kept row is replaced only after the record could be decoded, so a failed read leaves
        // the earlier row and its place matching each other.
        m_readValues = std::move(values);
        m_readPlace = row.Place;
    }
    return m_readValues;
}

QString TPrintKeywordRows::GetCell(int column, int row) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount)
        return QString();
    const TRow &entry = m_rows[size_t(row)];
    // The page in memory goes before the one in the spool. After SetCell has changed page 7 to 9,
    // the spooled record still says 7 and only this check returns 9.
    if (column == PageColumn && entry.Page != NoPage)
        return QString::number(entry.Page);
    return Read(entry).at(column);
}

QStringList TPrintKeywordRows::GetRow(int row) const
{
    if (row < 0 || row >= RowCount())
        return QStringList();
    const TRow &entry = m_rows[size_t(row)];
    QStringList values = Read(entry);
    // The page from memory replaces the spooled one here too, so a row that SetCell writes again
    // carries its current page.
    if (entry.Page != NoPage)
        values[PageColumn] = QString::number(entry.Page);
    return values;
}

void TPrintKeywordRows::SetCell(int column, int row, const QString &text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount)
        return;
    TRow &entry = m_rows[size_t(row)];
    if (column == PageColumn) {
        // A plain page number changes only the number in memory and writes nothing. Any other
        // text, such as "12a" or an empty one, falls through and is spooled as part of the row.
        if (const std::optional<qint32> page = PageNumber(text)) {
            entry.Page = *page;
            return;
        }
    }
    // the row is written again with the new text
    QStringList values = GetRow(row);
    values[column] = text;
    // Text in the page column must reset Page to NoPage, or GetCell would go on returning the old
    // number instead of the text. A change in another column keeps the page. The earlier record
    // stays in the spool without a row pointing to it.
    entry = TRow { Write(values), column == PageColumn ? NoPage : entry.Page };
}

void TPrintKeywordRows::AddRow(const QStringList &values)
{
    // A list too short to have a page column yields an empty text here and thus NoPage.
    const std::optional<qint32> page = PageNumber(values.value(PageColumn));
    m_rows.push_back(TRow { Write(values), page.value_or(NoPage) });
}

void TPrintKeywordRows::DeleteRow(int row)
{
    // Only the row's entry in memory goes; its record remains in the spool until Clear drops the
    // whole spool.
    if (row >= 0 && row < RowCount())
        m_rows.erase(m_rows.begin() + row);
}

void TPrintKeywordRows::Clear()
{
    std::deque<TRow>().swap(m_rows);
    m_spool.reset();
    // The kept row must be forgotten along with the spool: a new spool can hand out the same place
    // again, and Read would then answer with the old values.
    m_readPlace = -1;
    m_readValues.clear();
}

void TPrintAssemblyPages::SetRowCount(int count)
{
    // A negative count is taken as 0. A smaller count cuts rows off at the end, a larger one adds
    // rows with their default values.
    m_rows.resize(size_t(std::max(count, 0)));
}

QString TPrintAssemblyPages::GetCell(int column, int row) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    const TRow &entry = m_rows[size_t(row)];
    const auto text
        = [](qint32 number) { return number == Empty ? QString() : QString::number(number); };
    switch (column) {
    case AssemblyColumn:
        return text(entry.Assembly);
    case PageColumn:
        return text(entry.Page);
    case StateColumn:
        // A negative state means that none is set and is shown as an empty cell.
        return entry.State < 0 ? QString() : QString::number(entry.State);
    default:
        return QString();
    }
}

void TPrintAssemblyPages::SetCell(int column, int row, const QString &text)
{
    if (row < 0 || row >= RowCount())
        return;
    TRow &entry = m_rows[size_t(row)];
    // Text that is not a plain number, the empty one included, becomes Empty, so writing "" clears
    // a cell and GetCell returns "" again.
    const qint32 number = PageNumber(text).value_or(Empty);
    switch (column) {
    case AssemblyColumn:
        entry.Assembly = number;
        break;
    case PageColumn:
        entry.Page = number;
        break;
    case StateColumn:
        // Only 0 and 1 are kept as states. "2" is stored as -1 and reads back as an empty text.
        entry.State = number == 0 || number == 1 ? qint8(number) : qint8(-1);
        break;
    default:
        break;
    }
}

void TPrintAssemblyPages::DeleteRow(int row)
{
    if (row >= 0 && row < RowCount())
        m_rows.erase(m_rows.begin() + row);
}

void TPrintAssemblyPages::Clear()
{
    // Swapping with an empty vector gives the memory back, which clear alone need not do.
    std::vector<TRow>().swap(m_rows);
}

namespace
{
const QString RowsUnreadable = u"Baugruppenspeicher nicht lesbar"_s;
} // namespace

TPrintRowStore::TPrintRowStore() = default;

TPrintRowStore::TPrintRowStore(std::unique_ptr<QIODevice> device)
    : m_spool(std::make_unique<TPrintSpool>(std::move(device), RowsUnreadable))
{
}

TPrintRowStore::~TPrintRowStore() = default;

// Rows with the same field names in the same order share one layout, so a spooled row carries a
// small number instead of its names. A name not seen before or another order adds a layout; one
// already known is found by its joined names.
quint32 TPrintRowStore::LayoutOf(const TZubRecord &row)
{
    QStringList names;
    names.reserve(row.FieldCount());
    for (int f = 0; f < row.FieldCount(); ++f)
        names.append(row.GetField(f)->Name());
    const QString key = names.join(u'\n');
    auto found = m_layoutOfNames.constFind(key);
    if (found != m_layoutOfNames.constEnd())
        return *found;
    TLayout layout;
    // Names keeps the field order, by which spooled values are matched to their fields, while
    // Index serves the search by name.
    layout.Names = names;
    // the first of equal names, as a record finds it
    for (int f = int(names.size()) - 1; f >= 0; --f)
        layout.Index.insert(names.at(f), f);
    m_layouts.push_back(std::move(layout));
    const quint32 index = quint32(m_layouts.size() - 1);
    m_layoutOfNames.insert(key, index);
    return index;
}

// Returns the row's place in the spool, which is the index that entries keep. It means something
// only together with this store and only until Clear.
quint32 TPrintRowStore::Add(const TZubRecord &row)
{
    if (!m_spool)
        m_spool = std::make_unique<TPrintSpool>(
            GetTempDir() + u"/zub_rows.XXXXXX"_s, RowsUnreadable);
    // the layout, then each value as its length and its UTF-8 bytes
    const quint32 layout = LayoutOf(row);
    QStringList values;
    values.reserve(row.FieldCount());
    for (int f = 0; f < row.FieldCount(); ++f)
        values.append(row.GetField(f)->Value());
    // The layout number goes in front as its raw four bytes. Read copies them back and decodes the
    // texts from the offset right behind them.
    QByteArray record(reinterpret_cast<const char *>(&layout), sizeof layout);
    AppendTextsRecord(record, values);
    return m_spool->Append(record);
}

// Keeps the last KeptRows rows in a ring and takes the oldest slot for a new one. The returned
// reference is good only until its slot is used again, so code that needs two rows at once has to
// copy.
const TPrintRowStore::TReadRow &TPrintRowStore::Read(quint32 row) const
{
    for (const TReadRow &kept : m_read) {
        if (kept.Place == qint64(row))
            return kept;
    }
    const QByteArray record = m_spool ? m_spool->Read(row) : QByteArray();
    TReadRow &read = m_read[m_nextRead];
    m_nextRead = (m_nextRead + 1) % KeptRows;
    // The slot is marked invalid before it is filled. If decoding throws halfway, its mixed values
    // cannot be found by a later search for the old or the new place.
    read.Place = -1;
    quint32 layout = 0;
    if (record.size() < qsizetype(sizeof layout))
        throw QKException(RowsUnreadable);
    std::memcpy(&layout, record.constData(), sizeof layout);
    // The layout number is checked before it is used as an index; the order of the two conditions
    // matters, because the second one already reaches into m_layouts.
    if (layout >= m_layouts.size()
        || !ReadTextsRecord(record, sizeof layout, m_layouts[layout].Names.size(), read.Values))
        throw QKException(RowsUnreadable);
    read.Layout = layout;
    read.Place = row;
    return read;
}

QString TPrintRowStore::Value(quint32 row, const QString &name) const
{
    const TReadRow &read = Read(row);
    const TLayout &layout = m_layouts[read.Layout];
    // A name the layout does not have gives an empty text, so callers cannot tell a missing field
    // from an empty one here.
    auto found = layout.Index.constFind(FoldFieldName(name));
    return found == layout.Index.constEnd() ? QString() : read.Values.at(*found);
}

TZubRecord TPrintRowStore::Record(quint32 row) const
{
    TZubRecord record;
    const TReadRow &read = Read(row);
    const TLayout &layout = m_layouts[read.Layout];
    for (int f = 0; f < int(layout.Names.size()); ++f)
        record.SetValue(layout.Names.at(f), read.Values.at(f));
    return record;
}

bool TPrintRowStore::SameValues(quint32 row, const TPrintRowStore &otherStore, quint32 other) const
{
    // copies: reading the other row may take the place of this one
    const TReadRow mine = Read(row);
    const TReadRow theirs = otherStore.Read(other);
    const TLayout &layout = m_layouts[mine.Layout];
    const TLayout &otherLayout = otherStore.m_layouts[theirs.Layout];
    // a field missing on either side is left out, and so is the time stamp
    for (int f = 0; f < int(layout.Names.size()); ++f) {
        const QString &name = layout.Names.at(f);
        if (name == TimeStampField)
            continue;
        // Rows of the same layout are compared position by position without a search. Between
        // different layouts the name finds the counterpart: rows with A=1, B=2 and A=1, C=3 are
        // the same, since only A is on both sides.
        const int counterpart = &layout == &otherLayout ? f : otherLayout.Index.value(name, -1);
        if (counterpart < 0)
            continue;
        if (mine.Values.at(f) != theirs.Values.at(counterpart))
            return false;
    }
    return true;
}

void TPrintRowStore::Squeeze()
{
    // Gives back the spare room of the layout list; BuildAssemblyList calls this once the walk has
    // added its rows.
    m_layouts.shrink_to_fit();
}

void TPrintRowStore::Clear()
{
    std::vector<TLayout>().swap(m_layouts);
    m_layoutOfNames.clear();
    // With the spool gone, row indexes handed out earlier are void. The kept rows are reset as
    // well, because a new spool can use the same places for other rows.
    m_spool.reset();
    m_read = {};
    m_nextRead = 0;
}

// --- the deferred assembly page ------------------------------------------------------------------

TAfterPrintObjectCell::TAfterPrintObjectCell(
    std::shared_ptr<TPrintConfigBaseObject> cell, const TPrintRect &area, int page)
    : TAfterPrintObject(page)
    , Cell(std::move(cell))
    , Area(area)
{
}

TAfterPrintObjectCell::~TAfterPrintObjectCell() = default;

// Prints the kept cell on its page once the values it waited for are known. The order matters:
// select the page, hang the cell under the layout, fill the deferred fields, resolve the text and
// print it in the stored area.
void TAfterPrintObjectCell::Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine)
{
    // A stored object that is not a table cell is left out without printing anything.
    auto *cell = dynamic_cast<TPrintTableObjectCell *>(Cell.get());
    if (!cell)
        return;
    TPrintDataObjectBase::SelectEnginePage(Page, engine);
    // The clone has no owner, so it gets the layout as its parent before its text is resolved.
    cell->SetParent(layout);
    auto *provider
        = dynamic_cast<TPrintDataObjectCatalog *>(layout ? layout->DataObject() : nullptr);
    TPrintPropertyTextData &text = *cell->Text;
    // Has to come before ResolveText, which builds the text from the field values set here.
    // Without a catalogue provider the fields keep the values they had when the cell was cloned.
    if (provider)
        FillDeferredFields(*provider, text.FieldPointers());
    const QString language = layout ? ViewerLanguageOf(*layout) : QString();
    const QString resolved
        = text.ResolveText(provider ? provider->GetPrintLanguages() : nullptr, language);
    PrintTextInRect(*cell, resolved, Area, true);
}

// Stores a clone and the index of the assembly the cell refers to, so that later printing does not
// depend on what happens to the table's own cell in the meantime.
TAfterPrintObjectBaugruppenPage::TAfterPrintObjectBaugruppenPage(
    const TPrintTableObjectCell &cell, int assemblyIndex, const TPrintRect &area, int page)
    : TAfterPrintObjectCell(
        std::shared_ptr<TPrintConfigBaseObject>(cell.CloneUnowned()), area, page)
    , AssemblyIndex(assemblyIndex)
{
}

void TAfterPrintObjectBaugruppenPage::FillDeferredFields(
    TPrintDataObjectCatalog &provider, const std::vector<TPrintPropertyTextDataField *> &fields)
{
    // Only these three function fields are set; the cell's other fields keep what they held when
    // it was cloned.
    for (TPrintPropertyTextDataField *field : fields) {
        if (IsFunctionField(*field, u"Page"))
            field->DbValue.SetText(provider.GetAssemblyPageText(AssemblyIndex));
        else if (IsFunctionField(*field, u"AllPages"))
            field->DbValue.SetText(provider.GetAssemblyAllPagesText(AssemblyIndex));
        else if (IsFunctionField(*field, u"Chapters"))
            field->DbValue.SetText(provider.GetAssemblyChapter(AssemblyIndex));
    }
}

// --- provider
// --------------------------------------------------------------------------------------

TPrintDataObjectCatalog::TPrintDataObjectCatalog() = default;

TPrintDataObjectCatalog::~TPrintDataObjectCatalog() = default;

TPrintConfig *TPrintDataObjectCatalog::CatalogLayout() const
{
    // Gives null for a layout of another type. The walk and the filters then use their defaults,
    // which show each module and do not repeat assemblies.
    return dynamic_cast<TPrintConfig *>(Layout);
}

TPrintPropertySort *TPrintDataObjectCatalog::GetEntrySort()
{
    TPrintConfig *layout = CatalogLayout();
    return layout ? layout->StuecklistenSort : nullptr;
}

// Fills either the fields of the record itself or those taken from a higher level, depending on
// fromHigherLevel; fields of the other kind are skipped, so a text mixing both needs two calls.
void TPrintDataObjectCatalog::FillRecordFields(bool fromHigherLevel, const TZubRecord *record,
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    // the fields of one source record at a time, as the parts list shows them
    const auto fillFrom
        = [&](const TZubRecord &row, const std::vector<TPrintPropertyTextDataField *> &wanted) {
              TStuecklistenFelder layout;
              std::vector<TPrintPropertyTextDataField *> filled;
              for (TPrintPropertyTextDataField *field : wanted) {
                  // Values starting with a bracket, fields that are no database fields and tables
                  // other than the three below are left untouched.
                  if (field->ValueTyp != tdkDatabase || field->Value.startsWith(u'['))
                      continue;
                  const QString table = field->Value.section(u'.', 0, 0);
                  if (table != u"KATALOG"_s && table != u"MAT"_s && table != u"PREISE"_s)
                      continue;
                  auto column = std::make_unique<TStuecklistenFeld>();
                  column->SetName(field->Value);
                  if (!field->Sprache.isEmpty())
                      column->Language = GetLanguageCode(field->Sprache);
                  layout.Add(std::move(column));
                  // Grows in step with the column layout, so text i of the result belongs to field
                  // i. Adding to one without the other would shift the texts to the wrong fields.
                  filled.push_back(field);
              }
              if (filled.empty())
                  return;
              TZubDbs &database = Database();
              TZubConfig &config = database.GetConfig();
              config.CompleteStuecklistenFelder(layout);
              QStringList texts;
              const QString language
                  = Languages.isEmpty() ? config.GetDataBaseSprache() : Languages.first();
              database.GetPartsListRowTexts(texts, language, QString(), &row, nullptr,
                  GetApiPluginManager(), true, row.ValueOrEmpty(u"K_VARI"_s),
                  row.ValueOrEmpty(u"K_VER"_s), row.ValueOrEmpty(u"K_LFDNR"_s), layout);
              // If fewer texts than fields come back, the remaining fields are set to empty and do
              // not keep the text of an earlier record.
              for (size_t i = 0; i < filled.size(); ++i)
                  filled[i]->DbValue.SetTexts(
                      qsizetype(i) < texts.size() ? texts.at(qsizetype(i)).trimmed() : QString(),
                      filled[i]->Value);
          };

    if (!fromHigherLevel) {
        std::vector<TPrintPropertyTextDataField *> own;
        for (TPrintPropertyTextDataField *field : fields) {
            if (!field->HigherLevel.AusRootKnoten)
                own.push_back(field);
        }
        // A complete catalogue record is formatted as the parts list does it. Any other record,
        // for instance one with a few fields only, hands over its raw values, and fields it lacks
        // stay as they are.
        if (record && IsCompleteKatalogRecord(record))
            fillFrom(*record, own);
        else if (record) {
            for (TPrintPropertyTextDataField *field : own) {
                const QString column = field->Value.section(u'.', 1);
                if (field->ValueTyp == tdkDatabase && record->HasField(column))
                    field->DbValue.SetTexts(record->Value(column), field->Value);
            }
        }
        return;
    }
    TNavigationPath path;
    GetPathOfRecord(path, record, false);
    for (TPrintPropertyTextDataField *field : fields) {
        if (!field->HigherLevel.AusRootKnoten)
            continue;
        TZubRecord higher;
        // Each field can name a different higher level, so the records are searched and filled one
        // field at a time. A field whose record is not found keeps its value.
        if (FindHigherLevelRecord(higher, path, field->HigherLevel))
            fillFrom(higher, { field });
    }
}

const TZubRecord *TPrintDataObjectCatalog::GetCurrentRecord()
{
    // The pointer comes from the small record cache, which lets EntryOfRecord find its entry
    // again. With the cursor past the list the root record is returned, which can be null.
    if (TPrintBaugruppenDaten *entry = GetCurrentAssembly())
        return AssemblyRecordOf(*entry);
    return RootRecord.get();
}

QString TPrintDataObjectCatalog::GetPrintLanguage()
{
    return Languages.isEmpty() ? TPrintDataObjectBase::GetPrintLanguage() : Languages.first();
}

// Accepts a language code or a 1-based position in Languages. With EN and FR, "2" gives FR, "5" is
// limited to the last and gives FR, and "0" gives DE. An unknown code is treated like "1" and
// gives EN.
QString TPrintDataObjectCatalog::GetLanguageCode(const QString &spec)
{
    bool isNumber = false;
    const int number = spec.toInt(&isNumber);
    if (!isNumber) {
        bool known = false;
        try {
            known = Database().GetConfig().GetAllLanguages().contains(spec, Qt::CaseInsensitive);
        } catch (const QKException &) {
            // If the list of languages cannot be read, the code counts as unknown and the first
            // print language is used.
            known = false;
        }
        if (known)
            return spec;
        return GetLanguageCode(u"1"_s);
    }
    if (Languages.isEmpty() || number < 1)
        return u"DE"_s;
    return Languages.at(std::min(qsizetype(number), Languages.size()) - 1);
}

QString TPrintDataObjectCatalog::GetPluginFieldValue(const QString &table, const QString &field)
{
    TAPIPluginManager *manager = GetApiPluginManager();
    if (!manager)
        return QString();
    QString result;
    for (int n = 0; n < manager->PluginCount(); ++n) {
        // The loop goes on after a hit, so when several plugins offer the field, the last of them
        // determines the result.
        if (!manager->IsPluginVirtualField(n, table, field))
            continue;
        result = manager->GetVirtualFieldValue(
            n, field, -1, 0, QString(), GetCurrentRecord(), u"KATALOG"_s, 0, 0, QString());
        // The drawing record is asked only if the catalogue record gave no text.
        if (result.isEmpty())
            result = manager->GetVirtualFieldValue(n, field, -1, 0, QString(),
                GetCurrentDrawingRecord(), u"IMAGES"_s, 0, 0, QString());
    }
    return result;
}

// While measuring, page, page count and chapter give a fixed four-digit text, so the width does
// not depend on numbers that may not be settled yet. An unknown name gives an empty text.
QString TPrintDataObjectCatalog::GetPlaceholderValue(const QString &name, bool measuring)
{
    const int page = GetCurrentPage();
    if (name == u"Page"_s)
        return measuring ? u"1000"_s : GetPageNumberText(page);
    if (name == u"AllPages"_s)
        return measuring ? u"1000"_s : GetAllPagesText(page);
    if (name == u"Chapters"_s)
        return measuring ? u"1000"_s : GetChapterOfPage(page);
    const QDate today = QDate::currentDate();
    if (name == u"Date"_s)
        return DisplayDateText(today);
    if (name == u"DateDay"_s)
        return QString::number(today.day());
    if (name == u"DateMonth"_s)
        return QString::number(today.month());
    if (name == u"DateYear"_s)
        return QString::number(today.year());
    if (name == u"DateDay2Digits"_s)
        return QString::number(today.day()).rightJustified(2, u'0');
    if (name == u"DateMonth2Digits"_s)
        return QString::number(today.month()).rightJustified(2, u'0');
    // Filled to four digits before the last two are cut out: 2031 gives "31", and 987 becomes
    // "0987" and gives "87".
    if (name == u"DateYearShort"_s)
        return QString::number(today.year()).rightJustified(4, u'0').mid(2, 2);
    if (name == u"Time"_s)
        return DisplayTimeText(QTime::currentTime());
    if (name == u"CD_Kennung"_s || name == u"CD_KennungLang"_s) {
        try {
            return Database().GetConfig().GetCatalogIdentifier(name == u"CD_KennungLang"_s);
        } catch (const QKException &) {
            return QString();
        }
    }
    return QString();
}

void TPrintDataObjectCatalog::GetPathOfRecord(TNavigationPath &path, const TZubRecord *record)
{
    // A record that belongs to no listed entry gets the path of the current assembly; if there is
    // no such assembly either, the path stays empty.
    if (GetPathOfRecord(path, record, false) < 0)
        if (TPrintBaugruppenDaten *entry = GetCurrentAssembly())
            path = entry->Path.ToNavigationPath();
}

// Finds the entry by the identity of the record, not by its content: only a record still kept by
// AssemblyRecordOf is recognised, and a copy of it gives -1. The path is emptied in any case. The
// result is the position in the contents or in the assembly list.
int TPrintDataObjectCatalog::GetPathOfRecord(
    TNavigationPath &path, const TZubRecord *record, bool fromContents)
{
    path.Clear();
    const TPrintBaugruppenDaten *owner = EntryOfRecord(record);
    if (!owner)
        return -1;
    const int count = GetEntryCount(fromContents);
    for (int i = 0; i < count; ++i) {
        const TPrintBaugruppenDaten *entry = GetEntry(i, fromContents);
        if (entry == owner) {
            path = entry->Path.ToNavigationPath();
            return i;
        }
    }
    return -1;
}

// --- the walk ------------------------------------------------------------------------------------

QString TPrintDataObjectCatalog::ModuleEbene(const QString &module, const QString &version)
{
    // The tab keeps the two parts apart: module "A1" with version "2" and module "A" with version
    // "12" would otherwise share the key "A12".
    const QString key = module + u'\t' + version;
    auto found = m_ebeneCache.constFind(key);
    if (found != m_ebeneCache.constEnd())
        return *found;
    QString level;
    Database().GetModuleEbene(module, version, level);
    // the levels asked for again are mostly those of the paths' upper keys:
    // a whole catalogue's modules are not all kept
    if (m_ebeneCache.size() >= KeptEbenen)
        m_ebeneCache = {};
    m_ebeneCache.insert(key, level);
    return level;
}

bool TPrintDataObjectCatalog::HasDrawing(const QString &module, const QString &version)
{
    TZubDbs &database = Database();
    TZubRecords drawings;
    database.ReadRecords(drawings, ZubTable::IMAGES.toString(), { module, version },
        { u"I_TIFFNAME"_s, u"I_VER"_s });
    // Drawings hidden by an active filter do not count, so a module with only filtered drawings is
    // treated as having none.
    if (const TZubFilter *filter = database.GetFilter(); filter && filter->IsActive())
        filter->FilterRecords(ZubTable::IMAGES.toString(), drawings);
    return drawings.Count() > 0;
}

bool TPrintDataObjectCatalog::HasPartsListRow(const QString &module, const QString &version)
{
    QString level;
    return Database().ReadModuleRows(level, nullptr, true, false, module, version) > 0;
}

// Tells whether a rule applies to the module: by its level, by the lack of a drawing or by the
// lack of parts-list rows. Only the last two read the database. An unknown function does not
// match, so it hides nothing.
bool TPrintDataObjectCatalog::ModuleMatches(const TPrintPropertyModuleFilterListElement &rule,
    const QString &module, const QString &version, const QString &ebene)
{
    switch (rule.FilterFunction) {
    case 0:
        return ebene == rule.Value;
    case 1:
        return !HasDrawing(module, version);
    case 2:
        return !HasPartsListRow(module, version);
    default:
        return false;
    }
}

// One matching rule is enough to hide. With forChildren the question is whether the module's
// children may appear, otherwise whether the module itself may; with forDirectory the rule's
// exceptions for the contents count as well.
bool TPrintDataObjectCatalog::IsModuleShown(const QString &module, const QString &version,
    bool forDirectory, bool forChildren, const QString &ebene)
{
    TPrintConfig *layout = CatalogLayout();
    if (!layout)
        return true;
    TPrintPropertyModuleFilterList &rules = *layout->NichtAufzuloesendeTypen;
    bool shown = true;
    for (int i = 0; i < rules.GetRuleCount() && shown; ++i) {
        const TPrintPropertyModuleFilterListElement &rule = *rules.GetRule(i);
        // The flags are tested first because they cost nothing; HasShownChildren may read whole
        // subtrees. ModuleMatches below runs only for rules that apply at all.
        const bool applies = (forChildren ? rule.HideChilds : rule.HideModule)
            && !(forDirectory && rule.ShowInDirectory)
            && !(forDirectory && rule.ShowInDirectoryIfValidChilds && !rule.HideChilds
                && HasShownChildren(module, version));
        if (applies && ModuleMatches(rule, module, version, ebene))
            shown = false;
    }
    return shown;
}

bool TPrintDataObjectCatalog::HasShownChildren(const QString &module, const QString &version)
{
    // Starts with an empty set for each question, so the answer for one module does not depend on
    // modules visited for another.
    QSet<QString> visited;
    return HasShownChildrenIn(module, version, visited);
}

bool TPrintDataObjectCatalog::HasShownChildrenIn(
    const QString &module, const QString &version, QSet<QString> &visited)
{
    TZubRecords rows;
    QString level;
    Database().ReadModuleRows(level, &rows, true, false, module, version);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
        const QString sver = row.ValueOrEmpty(u"K_SVER"_s);
        if (sach.isEmpty() && sver.isEmpty())
            continue;
        const QString ebene = ModuleEbene(sach, sver);
        // Asks without forDirectory. This matters: with it, a rule could call HasShownChildren
        // again from here with a new visited set, and a module containing itself would recurse
        // without end.
        if (IsModuleShown(sach, sver, false, false, ebene))
            return true;
        const QString key = sach + u'\t' + sver;
        if (visited.contains(key))
            continue;
        // Marked before going down, so a loop such as A in B in A ends at the second visit.
        visited.insert(key);
        // Goes deeper only where the child lets its own children appear; a shown module below a
        // closed one does not count.
        if (IsModuleShown(sach, sver, false, true, ebene)
            && HasShownChildrenIn(sach, sver, visited))
            return true;
    }
    return false;
}

bool TPrintDataObjectCatalog::UsesSubModulesForPageNo(
    const QString &module, const QString &version, const QString &ebene)
{
    TPrintConfig *layout = CatalogLayout();
    if (!layout)
        return true;
    TPrintPropertyModuleFilterList &rules = *layout->NichtAufzuloesendeTypen;
    bool result = true;
    for (int i = 0; i < rules.GetRuleCount() && result; ++i) {
        const TPrintPropertyModuleFilterListElement &rule = *rules.GetRule(i);
        // A matching rule that allows sub-modules does not end the search, so a later matching
        // rule can still forbid them. Without a match the answer is true.
        if (ModuleMatches(rule, module, version, ebene))
            result = rule.UseSubModulesForPageNo;
    }
    return result;
}

// An entry is printed only if its module is shown and no module above it on the path hides its
// children.
bool TPrintDataObjectCatalog::IsEntryPrintable(
    const TPrintBaugruppenDaten &entry, bool forDirectory)
{
    if (!IsModuleShown(entry.Module(), entry.Version(), forDirectory, false,
            entry.AssemblyValue(u"K_EBENE"_s)))
        return false;
    const int last = entry.Path.Count() - 1;
    for (int i = 0; i < last; ++i) {
        const TModuleId id = entry.Path.GetModuleId(i);
        // The last key is the module itself. For a path P, A, M, last is 2, so P and A are checked
        // and only A, the direct parent, gets the exceptions for the contents.
        const bool directParent = i == last - 1;
        if (!IsModuleShown(id.Module, id.Version, directParent && forDirectory, true,
                ModuleEbene(id.Module, id.Version)))
            return false;
    }
    return true;
}

// Walks depth first and adds a module before its children, so the list follows the structure. The
// chapters list holds one counter per open level and is shared by the whole recursion; each call
// must leave it as long as it found it.
void TPrintDataObjectCatalog::WalkModule(TPrintBaugruppenDatenList &target, const QString &module,
    const QString &version, bool repeat, QList<int> &chapters, TPrintPropertySort *sort,
    const TPrintEntryPath &parent, const TZubRecord *installation)
{
    if (IsCancelled())
        return;
    // Without repetition the first place found wins, and the subtree is not walked again either.
    if (!repeat) {
        for (int i = 0; i < target.Count(); ++i) {
            if (target.Get(i)->Module() == module && target.Get(i)->Version() == version)
                return;
        }
    }
    // A module already on its own path would be entered without end, so it is cut off here even
    // when repetition is allowed.
    if (parent.Contains(module, version))
        return;

    TZubDbs &database = Database();
    TZubRecords rows;
    QString level;
    database.ReadModuleRows(level, &rows, UseDisplayFilter, true, module, version);
    SortAssemblyRows(rows, database.GetConfig().GetDatabaseVersion());

    // the parent's key gets the row through which this one is entered
    const TPrintEntryPath path = parent.Extended(
        module, version, installation ? installation->ValueOrEmpty(u"K_LFDNR"_s) : QString());

    QStringList numbers;
    for (int number : std::as_const(chapters))
        numbers.append(QString::number(number));
    // The counters 2, 1 and 3 give the chapter "2.1.3"; at the start of the walk there are none
    // and the chapter is empty.
    const QString chapter = numbers.join(u'.');
    // the catalogue's root ("0" without a version) only holds the product
    // lines: it is no chapter of its own, its rows are walked
    const bool catalogueRoot = module == u"0"_s && version.isEmpty();
    bool hasHead = catalogueRoot;
    for (int i = 0; i < rows.Count() && !catalogueRoot; ++i) {
        const TZubRecord &record = *rows.GetRecord(i);
        if (!TZubDbs::IsModuleHeadRecord(record))
            continue;
        hasHead = true;
        auto entry = std::make_unique<TPrintBaugruppenDaten>();
        entry->Path = path;
        // The start module has no row through which it was entered, so its head record serves as
        // the installation row as well.
        entry->SetRows(m_rowStore, record, installation ? *installation : record);
        entry->Chapter = chapter;
        target.Add(std::move(entry));
    }
    // A module with rows but no head record gets a minimal head with an empty level, so that it
    // still has an entry. A module without any rows gets none.
    if (!hasHead && rows.Count() > 0) {
        TZubRecord head;
        head.SetValue(u"K_VARI"_s, module);
        head.SetValue(u"K_VER"_s, version);
        head.SetValue(u"K_EBENE"_s, QString());
        head.SetValue(u"K_LFDNR"_s, QString());
        auto entry = std::make_unique<TPrintBaugruppenDaten>();
        entry->Path = path;
        entry->SetRows(m_rowStore, head, head);
        entry->Chapter = chapter;
        target.Add(std::move(entry));
    }

    TZubRecords children;
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &record = *rows.GetRecord(i);
        if (TZubDbs::IsModuleHeadRecord(record))
            continue;
        // Rows naming neither a module nor a version lead nowhere and are not walked.
        if (!record.ValueOrEmpty(u"K_SACH"_s).isEmpty()
            || !record.ValueOrEmpty(u"K_SVER"_s).isEmpty())
            children.Add(record);
    }
    SortRecords(children, sort);

    // A module hidden in the contents opens no level; its children count on in the parent's. With
    // the counter at 2, a shown module becomes 3 and its first child 3.1, while the first child of
    // a hidden module becomes 3 itself.
    const bool newLevel = chapters.isEmpty() || IsModuleShown(module, version, true, false, level);
    if (newLevel)
        chapters.append(0);
    for (int i = 0; i < children.Count() && !RunStopped(); ++i) {
        const TZubRecord &child = *children.GetRecord(i);
        const QString sach = child.ValueOrEmpty(u"K_SACH"_s);
        const QString sver = child.ValueOrEmpty(u"K_SVER"_s);
        if (IsModuleShown(sach, sver, true, false, ModuleEbene(sach, sver)))
            ++chapters.last();
        WalkModule(target, sach, sver, repeat, chapters, sort, path, &child);
    }
    // Removes only the level this call opened, so the caller's counter is the last one again.
    if (newLevel)
        chapters.removeLast();
}

void TPrintDataObjectCatalog::SortAssemblyList(
    TPrintBaugruppenDatenList &list, TPrintPropertySort *sort)
{
    if (!sort || sort->GetFieldCount() == 0)
        return;
    // the installation rows carry their position through the sort
    TZubRecords rows;
    for (int i = 0; i < list.Count(); ++i) {
        TZubRecord row = list.Get(i)->InstallationRecord();
        // The position travels along as a helper field: if A, B, C are sorted to C, A, B, the rows
        // carry 2, 0, 1 and the entries are fetched in that order. The field exists only in these
        // copies.
        row.SetValue(u"##IDX"_s, QString::number(i));
        rows.Add(row);
    }
    SortRecords(rows, sort);
    std::vector<std::shared_ptr<TPrintBaugruppenDaten>> sorted;
    for (int i = 0; i < rows.Count(); ++i)
        sorted.push_back(list.Items()[size_t(rows.GetRecord(i)->Value(u"##IDX"_s).toInt())]);
    // The entries change places but stay the same objects, so owners elsewhere are not affected.
    list.Items() = std::move(sorted);
}

// Puts sections that belong in the index around the assemblies already in Contents: Cover, Parts
// list, Keywords become Cover, the assemblies, Keywords. It therefore has to run after the
// assemblies were added.
void TPrintDataObjectCatalog::AddSectionEntries()
{
    TPrintConfig *layout = CatalogLayout();
    if (!layout)
        return;
    int front = 0;
    bool afterPartsList = false;
    for (int i = 0; i < layout->GetChildCount(); ++i) {
        auto *section = dynamic_cast<TPrintSection *>(layout->GetChild(i));
        if (!section)
            continue;
        const bool partsList = dynamic_cast<TPrintStkLstSection *>(section) != nullptr;
        if (section->MainIndexData->SectionIsInIndex) {
            auto entry = std::make_unique<TPrintTOCData>();
            entry->Section = section;
            // The counter keeps the front sections in layout order; inserting each at 0 would
            // reverse them.
            if (afterPartsList)
                Contents.Add(std::move(entry));
            else
                Contents.Insert(front++, std::move(entry));
        }
        // Set only after the section's own entry was placed, so the parts-list section itself
        // still stands before the assemblies.
        if (partsList)
            afterPartsList = true;
    }
}

void TPrintDataObjectCatalog::SkipAssemblies()
{
    // Stays where it is if the current entry is printable, and stops past the end if none is left.
    while (!AssembliesDone() && !IsEntryPrintable(*GetCurrentAssembly(), false))
        ++CursorData.AssemblyCursor;
}

void TPrintDataObjectCatalog::BuildAssemblyList()
{
    // entries of an earlier list keep the store they were made with
    m_rowStore = std::make_shared<TPrintRowStore>();
    // The kept records belong to the entries of the list that is cleared next.
    m_records.clear();
    m_memoAssemblies = -1;
    CursorData.AssemblyCursor = 0;
    Assemblies.Clear();
    Contents.Clear();
    TPrintConfig *layout = CatalogLayout();
    const bool repeat = layout && layout->RepeatBaugruppen->Value;
    TPrintPropertySort *sort = layout ? layout->BaugruppenSort : nullptr;
    {
        QList<int> chapters;
        WalkModule(Assemblies, RootModule, RootVersion, repeat, chapters, sort, {}, nullptr);
    }
    // The walk has already sorted the children within each module. Only when the structure need
    // not be kept is the whole list sorted again as one.
    if (layout && !layout->BaugruppenSortStruct->Value)
        SortAssemblyList(Assemblies, sort);
    const bool repeatInContents = !layout || layout->RepeatBaugruppenInInhalt->Value;
    // With the same order and the same repetition a second walk would give the same list, so the
    // contents take over the assembly entries directly.
    if (!layout || (layout->InhaltSort->SameAsBaugruppe && repeat == repeatInContents)) {
        Contents.AddAssemblies(Assemblies);
    } else {
        TPrintBaugruppenDatenList list;
        TPrintPropertySort *contentsSort
            = layout->InhaltSort->SameAsBaugruppe ? sort : layout->InhaltSort->SortObject.get();
        QList<int> chapters;
        // the contents' rows go to a store of their own first: an entry the
        // assembly list has as well is taken from there, and only the others
        // keep theirs
        std::shared_ptr<TPrintRowStore> mainStore
            = std::exchange(m_rowStore, std::make_shared<TPrintRowStore>());
        WalkModule(
            list, RootModule, RootVersion, repeatInContents, chapters, contentsSort, {}, nullptr);
        // The main store is put back before the entries are shared, because ShareAssemblyEntries
        // moves the remaining rows into m_rowStore. The temporary store lives on through the
        // entries that still use it.
        std::swap(m_rowStore, mainStore);
        if (!layout->InhaltSort->SameAsBaugruppe && !layout->InhaltSort->SortWithStruct)
            SortAssemblyList(list, contentsSort);
        else if (layout->InhaltSort->SameAsBaugruppe && !layout->BaugruppenSortStruct->Value)
            SortAssemblyList(list, contentsSort);
        // Must happen before the list goes into Contents, which takes its own shared pointers and
        // would otherwise keep the duplicates.
        ShareAssemblyEntries(list);
        Contents.AddAssemblies(list);
    }
    AddSectionEntries();
    m_rowStore->Squeeze();
    Assemblies.Items().shrink_to_fit();
    // the lists were sorted since the walk asked
    m_memoAssemblies = -1;
    SkipAssemblies();
}

void TPrintDataObjectCatalog::ShareAssemblyEntries(TPrintBaugruppenDatenList &list)
{
    std::vector<int> byModule(size_t(Assemblies.Count()));
    for (int a = 0; a < Assemblies.Count(); ++a)
        byModule[size_t(a)] = a;
    // Stable, so that entries with equal module and version stay in print order and the first
    // matching one is taken below.
    std::stable_sort(byModule.begin(), byModule.end(),
        [this](int a, int b) { return ModuleBefore(*Assemblies.Get(a), *Assemblies.Get(b)); });
    for (std::shared_ptr<TPrintBaugruppenDaten> &item : list.Items()) {
        const auto [from, to]
            = std::equal_range(byModule.begin(), byModule.end(), -1, [&](int a, int b) {
                  // The value -1 stands for the entry looked for; real indexes start at 0. This
                  // lets one comparison serve for list positions and for an item that is not in
                  // the assembly list.
                  return ModuleBefore(
                      a < 0 ? *item : *Assemblies.Get(a), b < 0 ? *item : *Assemblies.Get(b));
              });
        std::shared_ptr<TPrintBaugruppenDaten> twin;
        for (auto a = from; a != to && !twin; ++a) {
            const std::shared_ptr<TPrintBaugruppenDaten> &candidate
                = Assemblies.Items()[size_t(*a)];
            if (candidate->IsTwin(*item))
                twin = candidate;
        }
        // With a twin the contents use the assembly's own entry and the duplicate goes. Other
        // entries copy their rows to the main store, so nothing holds on to the temporary one
        // after the loop.
        if (twin)
            item = twin;
        else
            item->MoveRowsTo(m_rowStore);
    }
}

void TPrintDataObjectCatalog::StartRun()
{
    SetProgress(TranslateW(u"!!Inhaltsverzeichnis wird erstellt"_s), 0, -1);
    BuildAssemblyList();
    // A cancelled walk can leave the lists incomplete, so nothing is loaded from them.
    if (IsCancelled())
        return;
    CursorData.ContentsCursor = 0;
    SkipAssemblies();
    SkipContentsEntries();
    if (!AssembliesDone())
        LoadAssembly(GetCurrentModule(), GetCurrentVersion(), HasMatrixTable(GetCurrentEbene()),
            DrawingLanguage);
    RootRecord.reset();
    auto root = std::make_unique<TZubRecord>();
    // Looks for the row in which the root stands as its own part, with the same module and version
    // in both key pairs. Without it there is no root record and no root drawing is prepared.
    if (Database().ReadRecord(*root, u"KATALOG"_s,
            { RootModule, RootVersion, RootModule, RootVersion },
            { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s })) {
        RootRecord = std::move(root);
        PrepareRootDrawing();
    }
}

void TPrintDataObjectCatalog::PrepareRootDrawing()
{
    RootDrawingFile.clear();
    TZubDbs &database = Database();
    TZubRecords drawings;
    database.ReadRecords(drawings, ZubTable::IMAGES.toString(), { RootModule, RootVersion },
        { u"I_TIFFNAME"_s, u"I_VER"_s });
    // The filter applies here only if the display filter is switched on for the print run.
    if (UseDisplayFilter) {
        if (const TZubFilter *filter = database.GetFilter(); filter && filter->IsActive())
            filter->FilterRecords(ZubTable::IMAGES.toString(), drawings);
    }
    if (drawings.Count() == 0)
        return;
    // Sorted naturally, so sheet 2 comes before sheet 10; the first sheet is the one used.
    drawings.SortTyped({ u"I_BLATT"_s }, { SortNatural });
    const TZubRecord &first = *drawings.GetRecord(0);
    const QString key = first.ValueOrEmpty(u"I_IMAGES"_s);
    const QString poolVersion = first.ValueOrEmpty(u"I_PVER"_s);
    QString imageType;
    QString usage;
    QString language;
    try {
        if (FindPoolDrawing(
                database, key, poolVersion, imageType, usage, language, u"PR"_s, DrawingLanguage)
            == 0)
            return;
        const QString file = GetDrawingTempFileName(
            database, key, poolVersion, imageType, TempFolder(), language, usage);
        if (database.ReadDrawingDataToFile(key, poolVersion, file, language, usage)) {
            // Only a file that was written is registered as temporary and published. A failed one
            // is deleted at once below, because it is not on that list.
            AddTempFile(file);
            RootDrawingFile = file;
        } else {
            QFile::remove(file);
        }
    } catch (const QKException &e) {
        // A root drawing that cannot be read is reported as a warning, and the run goes on without
        // it.
        Errors.AddWarning(e.WideMessage(), nullptr);
    }
}

namespace
{

// The Java VM's heap above which a collection gives the room back.
constexpr qint64 JavaHeapBound = qint64(96) << 20;

} // namespace

void BoundJavaHeap(qint64 bound)
{
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
    qint64 maxBytes = 0;
    try {
        GetJavaMemoryInfo(freeBytes, totalBytes, maxBytes);
        // Compares the heap's total size, not the used part. The default bound of 96 shifted left
        // by 20 is 100663296 bytes, that is 96 MiB.
        if (totalBytes > bound)
            CollectJavaGarbage();
    } catch (const QKException &e) {
        // A failure here is only logged, since printing can go on with a larger heap.
        qCWarning(lcPrintLayout).noquote() << "Java heap not collected:" << e.WideMessage();
    }
}

void BoundJavaHeap()
{
    BoundJavaHeap(JavaHeapBound);
    // the reads' native buffers are freed as well
    static TFreedMemoryReturner freed;
    // The returner is static, so one object serves the calls of the whole process and can keep its
    // state between them.
    freed.Tick();
}

void TPrintDataObjectCatalog::LoadAssembly(const QString &module, const QString &version,
    bool hasMatrixTable, const QString &drawingLanguage)
{
    // Has to be dropped first: BuildMatrix returns at once when a matrix exists and would keep the
    // one of the previous assembly.
    MatrixData.reset();
    BoundJavaHeap();
    SetProgress(TranslateW(u"!!Drucke Baugruppe"_s) + u' ' + module, CursorData.AssemblyCursor,
        Assemblies.Count());
    if (IsCancelled())
        return;
    DrawingLanguage = drawingLanguage;
    ResetAssembly(module, version);
    // Comes before BuildMatrix, which replaces the entries loaded here with the rows of the
    // matrix.
    LoadEntries(module, version);
    if (hasMatrixTable)
        BuildMatrix();
    // With a variant matrix the drawings are those of its first variant, otherwise those of the
    // module itself.
    if (MatrixData && MatrixData->GetVariantCount() > 0) {
        const TZubRecord *variant = MatrixData->GetVariant(0);
        LoadDrawings(
            variant->ValueOrEmpty(u"K_VARI"_s), variant->ValueOrEmpty(u"K_VER"_s), DrawingLanguage);
    } else {
        LoadDrawings(module, version, DrawingLanguage);
    }
}

void TPrintDataObjectCatalog::BuildMatrix()
{
    if (MatrixData)
        return;
    QString module;
    QString version;
    CurrentModule(module, version);
    // If no module has been set for the loaded assembly, the one under the cursor is used.
    if (module.isEmpty()) {
        module = GetCurrentModule();
        version = GetCurrentVersion();
    }
    MatrixData = std::make_unique<TPrintMatrixData>();
    MatrixData->Load(Database(), module, version);
    TZubRecords &rows = MatrixData->Rows;
    for (int i = 0; i < rows.Count(); ++i)
        rows.GetRecord(i)->SetValue(u"##NR"_s, QString::number(i));
    // The rows were numbered before this copy, so each sorted row can be found again in the matrix
    // by its number.
    TZubRecords sorted = rows;
    SortRecords(sorted, GetEntrySort());
    // the matrix rows follow the sorted entries
    for (int target = 0; target < sorted.Count(); ++target) {
        // Example: the rows 0, 1, 2 are to become 2, 0, 1. The first step swaps places 0 and 2,
        // giving 2, 1, 0; the second swaps 1 and 2, giving 2, 0, 1. The search starts at target
        // because the places before it are final.
        const QString number = sorted.GetRecord(target)->Value(u"##NR"_s);
        int current = target;
        while (current < rows.Count() && rows.GetRecord(current)->Value(u"##NR"_s) != number)
            ++current;
        if (current < rows.Count() && current != target)
            MatrixData->ExchangeRows(target, current);
    }
    // The helper numbers go before the rows are copied into entries, or they would show up there
    // as a field.
    for (int i = 0; i < rows.Count(); ++i)
        rows.GetRecord(i)->DeleteField(u"##NR"_s);
    Entries.clear();
    for (int i = 0; i < rows.Count(); ++i) {
        auto entry = std::make_unique<TPrintPartsListEntry>();
        entry->Record = *rows.GetRecord(i);
        Entries.push_back(std::move(entry));
    }
    Rows = rows;
}

void TPrintDataObjectCatalog::NextAssembly()
{
    ++CursorData.AssemblyCursor;
    SkipAssemblies();
    // Past the last assembly nothing is loaded and the data of the previous one stays in place, so
    // callers have to ask AssembliesDone.
    if (!AssembliesDone())
        LoadAssembly(GetCurrentModule(), GetCurrentVersion(), HasMatrixTable(GetCurrentEbene()),
            DrawingLanguage);
}

TPrintBaugruppenDaten *TPrintDataObjectCatalog::GetCurrentAssembly() const
{
    return Assemblies.Get(CursorData.AssemblyCursor);
}

// Keeps a few records so that repeated questions return the same pointer, which EntryOfRecord
// needs. The pointer is good until its record has been pushed out by newer ones or the list is
// built anew.
const TZubRecord *TPrintDataObjectCatalog::AssemblyRecordOf(
    const TPrintBaugruppenDaten &entry) const
{
    const auto valid = [&](const TRecordOfEntry &kept) {
        // The address alone is not enough, because a new entry can lie where a deleted one was.
        // The record counts if its entry is still alive, or if the entry asked for has no shared
        // owner at all.
        return kept.Entry == &entry && (!kept.Alive.expired() || entry.weak_from_this().expired());
    };
    auto found = std::find_if(m_records.begin(), m_records.end(), valid);
    if (found == m_records.end()) {
        if (m_records.size() >= KeptRecords)
            m_records.pop_back();
        m_records.push_back({ &entry, entry.weak_from_this(),
            std::make_unique<TZubRecord>(entry.AssemblyRecord()) });
        found = m_records.end() - 1;
    }
    // the one asked last goes first, the one asked longest ago goes
    std::rotate(m_records.begin(), found, found + 1);
    return m_records.front().Record.get();
}

const TPrintBaugruppenDaten *TPrintDataObjectCatalog::EntryOfRecord(const TZubRecord *record) const
{
    for (const TRecordOfEntry &kept : m_records) {
        // Compares pointers, so an equal copy of a record finds no entry, and null finds none
        // either.
        if (record && kept.Record.get() == record)
            return kept.Entry;
    }
    return nullptr;
}

QString TPrintDataObjectCatalog::GetCurrentModule() const
{
    const TPrintBaugruppenDaten *entry = GetCurrentAssembly();
    return entry ? entry->Module() : QString();
}

QString TPrintDataObjectCatalog::GetCurrentVersion() const
{
    const TPrintBaugruppenDaten *entry = GetCurrentAssembly();
    return entry ? entry->Version() : QString();
}

QString TPrintDataObjectCatalog::GetCurrentEbene() const
{
    const TPrintBaugruppenDaten *entry = GetCurrentAssembly();
    return entry ? entry->AssemblyValue(u"K_EBENE"_s) : QString();
}

// Returns the first match at or after from, otherwise the last one before it, and -1 without a
// match. With matches at 2, 5 and 9, from 4 gives 5 and from 10 gives 9.
int TPrintDataObjectCatalog::FindAssembly(
    const QString &module, const QString &version, int from) const
{
    int result = -1;
    for (int i = 0; i < Assemblies.Count(); ++i) {
        const TPrintBaugruppenDaten *entry = Assemblies.Get(i);
        if (entry->Module() != module || entry->Version() != version)
            continue;
        result = i;
        if (i >= from)
            break;
    }
    return result;
}

bool TPrintDataObjectCatalog::HasMatrixTable(const QString &ebene)
{
    TPrintConfig *layout = CatalogLayout();
    if (!layout)
        return false;
    // The first parts-list section decides. The level selects its type section, and only a matrix
    // column somewhere below that one makes LoadAssembly build the matrix.
    auto *section = layout->GetChildOfClass<TPrintStkLstSection>(0);
    TPrintConfigBaseObject *type = section ? section->FindTypeSection(ebene) : nullptr;
    return type && HasMatrixColumnBelow(*type);
}
