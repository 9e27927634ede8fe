/*
 * Loads the rows and drawings of one assembly and steps through them for printing with a set of
 * cursors. LoadAssembly clears the old data and reads entries and drawings; BuildSheetIndex can
 * then assign the entries to the drawings, after which the assembly is printed sheet by sheet and
 * the entry cursor jumps over entries of other sheets. DrawingFiles runs parallel to Drawings and
 * EntrySheets to Entries, so what is inserted or removed in one has to be repeated in the other.
 * Long entries and footnotes are split into neighbouring list items with adjoining line ranges.
 */
#include "print/zub_print_partslist_provider.h"

#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_print_layout_values.h"

#include "authoring/zub_assembly_graph.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <QFile>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace
{

// Reads back what JoinIndexes writes: the list 0 and 2 is stored as "0,2". An empty line gives an
// empty list, not a list with one empty part.
QStringList SheetList(const QString &line)
{
    return line.split(u',', Qt::SkipEmptyParts);
}

QString JoinIndexes(const QList<int> &indexes)
{
    QStringList parts;
    for (int index : indexes)
        parts.append(QString::number(index));
    return parts.join(u',');
}

bool SameRecord(const TZubRecord &a, const TZubRecord &b)
{
    return a.SameValues(b, nullptr, true, true);
}

} // namespace

// Whole parts are compared, so sheet 1 is not found in "10,11". An entry outside the list lies on
// no sheet; SkipToSheetEntry relies on this for a cursor below zero.
bool TBlattIndexData::IsOnSheet(int entry, int sheet) const
{
    if (entry < 0 || entry >= EntrySheets.size())
        return false;
    return SheetList(EntrySheets.at(entry)).contains(QString::number(sheet));
}

// Copies the whole state except RowCursor, which keeps its own value. Saving and restoring a state
// both go through here, so neither moves the row cursor.
void TPrintDataObjectBaseStkListenData::CopyStateFrom(
    const TPrintDataObjectBaseStkListenData &other)
{
    const qint32 rows = RowCursor;
    *this = other;
    RowCursor = rows;
}

// RowCursor is left out of the comparison, in line with CopyStateFrom, which does not carry it
// over. A state object of another class counts as different.
bool TPrintDataObjectBaseStkListenDataStateObject::IsSameState(
    const TPrintDataObjectDataStateObject &other) const
{
    const auto *state = dynamic_cast<const TPrintDataObjectBaseStkListenDataStateObject *>(&other);
    if (!state)
        return false;
    const TPrintDataObjectBaseStkListenData &a = Data;
    const TPrintDataObjectBaseStkListenData &b = state->Data;
    return a.ColumnPage == b.ColumnPage && a.FootnoteColumnPage == b.FootnoteColumnPage
        && a.Sheet == b.Sheet && a.DrawingCursor == b.DrawingCursor
        && a.EntryCursor == b.EntryCursor && a.AtFirstEntry == b.AtFirstEntry
        && a.FootnoteCursor == b.FootnoteCursor;
}

// --- provider ---------------------------------------------------------------------------------

TPrintDataObjectBaseStkListen::TPrintDataObjectBaseStkListen() = default;

TPrintDataObjectBaseStkListen::~TPrintDataObjectBaseStkListen() = default;

// Casting the address gives null on a mismatch, which is turned into an exception with a
// translated message. Callers can use the reference without a test but have to expect the
// exception.
TZubDbs &TPrintDataObjectBaseStkListen::Database()
{
    auto *database = dynamic_cast<TZubDbs *>(&GetDbs());
    if (!database)
        throw QKException(TranslateW(u"!!Kann kein gültiges ZubDbs-Object ermitteln"_s));
    return *database;
}

// Module and version are filled together or not at all: if either column is missing in the current
// record, both stay empty.
void TPrintDataObjectBaseStkListen::CurrentModule(QString &module, QString &version)
{
    module.clear();
    version.clear();
    const TZubRecord *record = GetCurrentRecord();
    if (record && record->HasField(u"K_VARI"_s) && record->HasField(u"K_VER"_s)) {
        module = record->Value(u"K_VARI"_s);
        version = record->Value(u"K_VER"_s);
    }
}

// The order is binding: the reset drops the old lists and tells the plug-ins about the module
// before anything new is read. A sheet index is not built here, so BuildSheetIndex has to be
// called afterwards when one is wanted.
void TPrintDataObjectBaseStkListen::LoadAssembly(
    const QString &module, const QString &version, bool, const QString &drawingLanguage)
{
    ResetAssembly(module, version);
    LoadEntries(module, version);
    LoadDrawings(module, version, drawingLanguage);
}

// Fills the fields from several sources in turn. All values are cleared first, so a field that no
// source knows ends up empty instead of keeping the value of the last record. The record may be
// null; plug-in fields then stay empty, and columns of the images table are still taken from the
// drawing record.
void TPrintDataObjectBaseStkListen::FillTextFieldsFor(const TZubRecord *record,
    const TZubRecord *drawingRecord, bool measuring,
    const std::vector<TPrintPropertyTextDataField *> &fields, const TLineRangeInfo *lineRange)
{
    for (TPrintPropertyTextDataField *field : fields)
        field->DbValue.Clear();
    FillRecordFields(false, record, fields);
    FillRecordFields(true, record, fields);
    for (TPrintPropertyTextDataField *field : fields) {
        switch (field->ValueTyp) {
        case tdkFunction:
            field->DbValue.SetText(GetPlaceholderValue(field->Value, measuring));
            break;
        case tdkControlFile:
            field->DbValue.SetText(GetControlFileValue(field->Value));
            break;
        case tdkFixedText:
            field->DbValue.SetText(field->GetText(GetLanguageCodeOfNumber(field->UserLanguage)));
            break;
        default:
            break;
        }
    }
    // Plug-in fields and image columns are of the database type too, which the switch above passes
    // over; these two calls supply their values afterwards.
    FillPluginFields(record, drawingRecord, lineRange, false, fields);
    FillImagesFields(drawingRecord, fields);
}

void TPrintDataObjectBaseStkListen::FillTextFields(
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    FillTextFieldsFor(GetCurrentRecord(), GetCurrentDrawingRecord(), false, fields, nullptr);
}

// A page is dropped if its exclusion condition holds, or if its required condition does not. The
// fallback differs so that a key not listed here has no effect: false for the exclusion, true for
// the requirement. The base class has the last word on pages that pass both.
bool TPrintDataObjectBaseStkListen::CheckPageDataFlow(const TPageDataFlowValue &value)
{
    // Unknown or empty keys change nothing.
    const auto holds = [this](const QString &key, bool unknown) {
        if (key == BeginOfModuleEntry)
            return Cursor.AtFirstEntry;
        if (key == EndOfModuleEntry)
            return EntriesDone();
        if (key == BeginOfModuleImages)
            return AtFirstDrawing();
        if (key == EndOfModuleImages)
            return DrawingsDone();
        return unknown;
    };
    if (holds(value.PageDoNotPrintCondition, false))
        return false;
    if (!holds(value.PageDoOnlyPrintCondition, true))
        return false;
    return TPrintDataObjectBase::CheckPageDataFlow(value);
}

// With a sheet index, the count is that of the current sheet. For three drawings, sheets 0 to 2
// have one drawing each, and sheet 3, which takes the entries without a drawing, has none.
int TPrintDataObjectBaseStkListen::GetDrawingCount()
{
    if (SheetIndex)
        return Cursor.Sheet < Drawings.Count() ? 1 : 0;
    return Drawings.Count();
}

std::unique_ptr<TPrintDataObjectDataStateObject> TPrintDataObjectBaseStkListen::NewDataState()
{
    auto state = std::make_unique<TPrintDataObjectBaseStkListenDataStateObject>();
    SaveDataState(*state);
    return state;
}

// Only the cursor data is saved, not the lists. A state therefore fits only as long as entries and
// footnotes keep their places. State objects of another class are ignored without an error.
void TPrintDataObjectBaseStkListen::SaveDataState(TPrintDataObjectDataStateObject &state)
{
    if (auto *own = dynamic_cast<TPrintDataObjectBaseStkListenDataStateObject *>(&state))
        own->Data.CopyStateFrom(Cursor);
}

void TPrintDataObjectBaseStkListen::RestoreDataState(const TPrintDataObjectDataStateObject &state)
{
    if (const auto *own
        = dynamic_cast<const TPrintDataObjectBaseStkListenDataStateObject *>(&state))
        Cursor.CopyStateFrom(own->Data);
}

// --- loading ----------------------------------------------------------------------------------

void TPrintDataObjectBaseStkListen::ResetAssembly(const QString &module, const QString &version)
{
    // The index holds positions in Entries and Drawings, so it has to go together with the lists
    // it refers to.
    SheetIndex.reset();
    Cursor.EntryCursor = 0;
    Cursor.FootnoteCursor = 0;
    Cursor.RowCursor = 0;
    Cursor.DrawingCursor = 0;
    Footnotes.clear();
    Entries.clear();
    Rows.Clear();
    Drawings.Clear();
    DrawingFiles.clear();
    // The plug-ins are told after the lists are empty and before the new rows are read.
    if (TAPIPluginManager *manager = GetApiPluginManager()) {
        for (int index = 0; index < manager->PluginCount(); ++index)
            manager->NotifyPartsListPrintStart(index, module, version);
    }
}

void TPrintDataObjectBaseStkListen::LoadEntries(const QString &module, const QString &version)
{
    TZubDbs &database = Database();
    TZubRecords rows;
    QString level;
    database.ReadModuleRows(level, &rows, UseDisplayFilter, true, module, version);
    // Brings the rows into assembly order first. The user's sort below is stable, so rows with
    // equal sort keys keep this order.
    SortAssemblyRows(rows, database.GetConfig().GetDatabaseVersion());
    // Head rows describe the module itself and are no entries of the list. Going backwards keeps
    // the indexes of the rows still to be checked valid after a deletion.
    for (int i = rows.Count() - 1; i >= 0; --i) {
        if (TZubDbs::IsModuleHeadRecord(*rows.GetRecord(i)))
            rows.Delete(i);
    }
    SortRecords(rows, GetEntrySort());
    RebuildEntries(rows);
}

// Makes new entries for the records, so line ranges from earlier splits are gone and entry
// pointers fetched before are invalid. Rows gets the same records but is not touched by later
// splits.
void TPrintDataObjectBaseStkListen::RebuildEntries(const TZubRecords &records)
{
    Entries.clear();
    for (int i = 0; i < records.Count(); ++i) {
        auto entry = std::make_unique<TPrintPartsListEntry>();
        entry->Record = *records.GetRecord(i);
        Entries.push_back(std::move(entry));
    }
    Rows = records;
}

void TPrintDataObjectBaseStkListen::LoadDrawings(
    const QString &module, const QString &version, const QString &drawingLanguage)
{
    TZubDbs &database = Database();
    Drawings.Clear();
    DrawingFiles.clear();
    database.ReadRecords(Drawings, ZubTable::IMAGES.toString(), { module, version },
        { u"I_TIFFNAME"_s, u"I_VER"_s });
    if (UseDisplayFilter) {
        if (const TZubFilter *filter = database.GetFilter(); filter && filter->IsActive())
            filter->FilterRecords(ZubTable::IMAGES.toString(), Drawings);
    }
    // Sorting has to come before the loop below, because DrawingFiles is matched to Drawings by
    // position. In natural order sheet 2 stands before sheet 10.
    Drawings.SortTyped({ u"I_BLATT"_s }, { SortNatural });
    for (int i = 0; i < Drawings.Count(); ++i) {
        const TZubRecord &drawing = *Drawings.GetRecord(i);
        const QString key = drawing.ValueOrEmpty(u"I_IMAGES"_s);
        const QString poolVersion = drawing.ValueOrEmpty(u"I_PVER"_s);
        QString imageType;
        QString usage;
        QString language;
        QString file;
        try {
            if (FindPoolDrawing(database, key, poolVersion, imageType, usage, language, u"PR"_s,
                    drawingLanguage)
                != 0) {
                // The search fills in image type, usage and language of the drawing it found; the
                // file name and the reading below depend on these values.
                file = GetDrawingTempFileName(
                    database, key, poolVersion, imageType, TempFolder(), language, usage);
                if (database.ReadDrawingDataToFile(key, poolVersion, file, language, usage))
                    AddTempFile(file);
                else {
                    // A failed read may leave a partial file behind; it is deleted here because it
                    // was not registered as a temporary file.
                    QFile::remove(file);
                    file.clear();
                }
            }
        } catch (const QKException &e) {
            // One unreadable drawing does not stop the print: the error becomes a warning and the
            // drawing goes on without a file.
            Errors.AddWarning(e.WideMessage(), nullptr);
            file.clear();
        }
        // Added for failed drawings too, as an empty name; otherwise the names after it would
        // belong to the wrong drawings.
        DrawingFiles.append(file);
    }
}

// Computes the sort keys of all records first, then sorts a list of positions and copies the
// records in that order. Without a sort, without sort fields or with fewer than two records the
// order stays as it is.
void TPrintDataObjectBaseStkListen::SortRecords(TZubRecords &records, TPrintPropertySort *sort)
{
    if (!sort || sort->GetFieldCount() == 0 || records.Count() < 2)
        return;
    const std::vector<TPrintPropertyTextDataField *> fields = sort->FieldPointers();
    std::vector<QStringList> keys(size_t(records.Count()));
    for (int i = 0; i < records.Count(); ++i) {
        // The fields belong to the sort and are reused for all records, so a value left from the
        // previous record would otherwise become part of this key.
        for (TPrintPropertyTextDataField *field : fields)
            field->DbValue.Clear();
        FillRecordFields(true, records.GetRecord(i), fields);
        FillRecordFields(false, records.GetRecord(i), fields);
        for (TPrintPropertyTextDataField *field : fields)
            keys[size_t(i)].append(field->DbValue.Text);
    }
    std::vector<int> order(size_t(records.Count()));
    std::iota(order.begin(), order.end(), 0);
    // Fields are compared from first to last and the first difference decides. Records equal in
    // all fields keep their order, as the sort is stable. All key lists have the same length, one
    // text per field, so the index is valid for both sides.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (qsizetype c = 0; c < keys[size_t(a)].size(); ++c) {
            const int result = CompareNaturalTexts(keys[size_t(a)].at(c), keys[size_t(b)].at(c));
            if (result != 0)
                return result < 0;
        }
        return false;
    });
    TZubRecords sorted;
    for (int index : order)
        sorted.Add(*records.GetRecord(index));
    records = std::move(sorted);
}

// Line ranges are lost in RebuildEntries and EntrySheets is not reordered, so sorting belongs
// before splitting and before BuildSheetIndex.
void TPrintDataObjectBaseStkListen::SortEntries(TPrintPropertySort *sort)
{
    TZubRecords records;
    for (const auto &entry : Entries)
        records.Add(entry->Record);
    SortRecords(records, sort);
    RebuildEntries(records);
}

// Removes the drawing and its file name together to keep both lists aligned; the temporary file
// itself is not deleted here. An index out of range is ignored. Sheet numbers are drawing
// positions, so drawings are to be removed before BuildSheetIndex.
void TPrintDataObjectBaseStkListen::DeleteDrawing(int index)
{
    if (index < 0 || index >= Drawings.Count())
        return;
    Drawings.Delete(index);
    if (index < DrawingFiles.size())
        DrawingFiles.removeAt(index);
}

// --- sheets -----------------------------------------------------------------------------------

QString TPrintDataObjectBaseStkListen::GetEntryFieldText(
    const TZubRecord &record, const QString &field)
{
    // The text the parts list shows for the column.
    TZubDbs &database = Database();
    // Builds a layout with just the wanted column and lets the configuration complete it, so that
    // the database formats the text as for a real parts list. The first text belongs to that
    // column; it is trimmed, as BuildSheetIndex compares it with trimmed texts.
    TZubConfig &config = database.GetConfig();
    TStuecklistenFelder layout;
    auto column = std::make_unique<TStuecklistenFeld>();
    column->SetName(field);
    layout.Add(std::move(column));
    config.CompleteStuecklistenFelder(layout);
    QStringList texts;
    database.GetPartsListRowTexts(texts, config.GetDataBaseSprache(), QString(), &record, nullptr,
        GetApiPluginManager(), true, record.ValueOrEmpty(u"K_VARI"_s),
        record.ValueOrEmpty(u"K_VER"_s), record.ValueOrEmpty(u"K_LFDNR"_s), layout);
    return texts.isEmpty() ? QString() : texts.first().trimmed();
}

void TPrintDataObjectBaseStkListen::BuildSheetIndex(
    bool enabled, int minimumDrawings, const QString &field, bool bySheetIndex)
{
    // Dropped before the conditions are checked, so an early return leaves the provider without
    // sheets and the whole assembly is walked as one list.
    SheetIndex.reset();
    const int drawings = Drawings.Count();
    if (!enabled || field.isEmpty() || drawings < minimumDrawings)
        return;
    auto index = std::make_unique<TBlattIndexData>();
    index->SheetCount = drawings;
    // In this mode the entry names its sheets itself. With three drawings whose I_BLATT is 1, 2
    // and 3, the text "1,3" is stored as "0,2", positions and not sheet names. An empty text puts
    // the entry on all drawings.
    if (bySheetIndex) {
        for (const auto &entry : Entries) {
            const QString text = GetEntryFieldText(entry->Record, field);
            QList<int> sheets;
            if (text.isEmpty()) {
                for (int d = 0; d < drawings; ++d)
                    sheets.append(d);
            } else {
                const QStringList values = text.split(u',');
                for (int d = 0; d < drawings; ++d) {
                    const QString sheet
                        = Drawings.GetRecord(d)->ValueOrEmpty(u"I_BLATT"_s).trimmed();
                    // The second test finds values with blanks after the comma, as in "1, 3".
                    if (values.contains(sheet)
                        || std::any_of(values.begin(), values.end(),
                            [&](const QString &v) { return v.trimmed() == sheet; }))
                        sheets.append(d);
                }
                // An entry that names no existing drawing goes to an extra sheet behind the last
                // drawing: position 3 for three drawings.
                if (sheets.isEmpty())
                    sheets.append(drawings);
            }
            // The positions were added in rising order, so the last is the highest. The extra
            // sheet counts only if an entry needs it: one entry on position 3 raises the count
            // from 3 to 4.
            index->SheetCount = std::max(index->SheetCount, sheets.last() + 1);
            index->EntrySheets.append(JoinIndexes(sheets));
        }
    } else {
        // In this mode the drawings name the entries: a link of kind N whose text equals the field
        // text of an entry puts that entry on the drawing. texts and sheets both follow the order
        // of Entries.
        QStringList texts;
        std::vector<QList<int>> sheets(Entries.size());
        for (const auto &entry : Entries)
            texts.append(GetEntryFieldText(entry->Record, field));
        TZubDbs &database = Database();
        for (int d = 0; d < drawings; ++d) {
            const TZubRecord &drawing = *Drawings.GetRecord(d);
            TZubRecords links;
            database.ReadRecords(links, ZubTable::LINKS.toString(),
                { drawing.ValueOrEmpty(u"I_IMAGES"_s), drawing.ValueOrEmpty(u"I_PVER"_s) },
                { u"L_IMAGES"_s, u"L_VER"_s });
            for (int l = 0; l < links.Count(); ++l) {
                const TZubRecord &link = *links.GetRecord(l);
                if (link.ValueOrEmpty(u"L_ART"_s) != u"N"_s)
                    continue;
                const QString item = link.ValueOrEmpty(u"L_TEXT"_s).trimmed();
                for (qsizetype e = 0; e < texts.size(); ++e) {
                    // Empty link texts are left out, since they would match all entries with an
                    // empty field. The check for the position keeps a drawing with several equal
                    // links from being listed twice.
                    if (!item.isEmpty() && texts.at(e) == item && !sheets[size_t(e)].contains(d))
                        sheets[size_t(e)].append(d);
                }
            }
        }
        // Entries without a link go to the extra sheet behind the drawings. Unlike the other mode,
        // the count below includes this sheet even if no entry is on it.
        for (auto &list : sheets) {
            if (list.isEmpty())
                list.append(drawings);
            index->EntrySheets.append(JoinIndexes(list));
        }
        index->SheetCount = drawings + 1;
    }
    // Set only when complete; if a database read throws on the way, the provider is left without
    // an index and not with half of one.
    SheetIndex = std::move(index);
}

void TPrintDataObjectBaseStkListen::NextSheet()
{
    // Has to come before RestartEntries, which looks for the first entry of the sheet the cursor
    // names.
    ++Cursor.Sheet;
    Cursor.DrawingCursor = 0;
    RestartEntries();
    Cursor.FootnoteCursor = 0;
    // The footnotes are collected again on demand by FootnotesDone, after the plug-ins have been
    // told about the module below.
    Footnotes.clear();
    if (TAPIPluginManager *manager = GetApiPluginManager()) {
        QString module;
        QString version;
        CurrentModule(module, version);
        for (int index = 0; index < manager->PluginCount(); ++index)
            manager->NotifyPrintModule(index, module, UsesSheetIndex(), version);
    }
}

// Checks the real drawings only, so entries that are just on the extra sheet are removed. It runs
// backwards so that a removal does not shift entries still to be checked, and takes the sheet line
// out along with the entry.
void TPrintDataObjectBaseStkListen::DropEntriesWithoutDrawing()
{
    if (!SheetIndex)
        return;
    for (int e = int(Entries.size()) - 1; e >= 0; --e) {
        bool onDrawing = false;
        for (int d = 0; d < Drawings.Count() && !onDrawing; ++d)
            onDrawing = SheetIndex->IsOnSheet(e, d);
        if (!onDrawing) {
            Entries.erase(Entries.begin() + e);
            SheetIndex->EntrySheets.removeAt(e);
        }
    }
}

// --- drawings ---------------------------------------------------------------------------------

bool TPrintDataObjectBaseStkListen::DrawingsDone()
{
    // On a sheet the drawing cursor counts within that sheet, so it is done after one drawing, or
    // at once on the extra sheet.
    return Cursor.DrawingCursor >= GetDrawingCount();
}

QString TPrintDataObjectBaseStkListen::GetCurrentDrawingFile()
{
    if (DrawingsDone())
        return QString();
    // On a sheet the drawing is chosen by the sheet number, as the drawing cursor only tells
    // whether it has been taken. The name can be empty if the drawing could not be loaded.
    const int index = SheetIndex ? Cursor.Sheet : Cursor.DrawingCursor;
    return index >= 0 && index < DrawingFiles.size() ? DrawingFiles.at(index) : QString();
}

const TZubRecord *TPrintDataObjectBaseStkListen::GetCurrentDrawingRecord() const
{
    if (SheetIndex)
        return Cursor.Sheet < Drawings.Count() ? Drawings.GetRecord(Cursor.Sheet) : nullptr;
    if (Drawings.Count() == 0)
        return nullptr;
    // Without sheets this is the record before the cursor, as the drawing object moves the cursor
    // on before it draws. Cursor 0 and 1 both give the first record, cursor 2 the second.
    return Drawings.GetRecord(std::clamp(Cursor.DrawingCursor - 1, 0, Drawings.Count() - 1));
}

// --- entries ----------------------------------------------------------------------------------

void TPrintDataObjectBaseStkListen::RestartEntries()
{
    Cursor.AtFirstEntry = true;
    Cursor.EntryCursor = 0;
    SkipToSheetEntry();
}

// Needs a sheet index; callers test for it first.
bool TPrintDataObjectBaseStkListen::EntryHasSheet(int entry) const
{
    return SheetIndex->IsOnSheet(entry, Cursor.Sheet);
}

// Moves the cursor to the next entry of the current sheet, or behind the last entry if there is
// none. An entry that already belongs to the sheet is kept, so repeated calls do no harm.
void TPrintDataObjectBaseStkListen::SkipToSheetEntry()
{
    if (!SheetIndex)
        return;
    while (Cursor.EntryCursor < int(Entries.size()) && !EntryHasSheet(Cursor.EntryCursor))
        ++Cursor.EntryCursor;
}

bool TPrintDataObjectBaseStkListen::EntriesDone() const
{
    if (!SheetIndex)
        return Cursor.EntryCursor >= int(Entries.size());
    // Looks ahead without moving the cursor: entries may be left in the list while none of them
    // belongs to this sheet.
    for (int e = std::max(0, Cursor.EntryCursor); e < int(Entries.size()); ++e) {
        if (EntryHasSheet(e))
            return false;
    }
    return true;
}

// AtFirstEntry falls with the first step and is raised again by RestartEntries; page conditions
// and the table's HasData read it.
void TPrintDataObjectBaseStkListen::NextEntry()
{
    Cursor.AtFirstEntry = false;
    ++Cursor.EntryCursor;
    SkipToSheetEntry();
}

TPrintPartsListEntry *TPrintDataObjectBaseStkListen::GetCurrentEntry()
{
    // The skip may change the cursor, so SplitEntry and UnsplitEntry read it only after this call.
    SkipToSheetEntry();
    if (EntriesDone() || Cursor.EntryCursor < 0)
        return nullptr;
    return Entries[size_t(Cursor.EntryCursor)].get();
}

void TPrintDataObjectBaseStkListen::SetEntryCursor(int index)
{
    Cursor.EntryCursor = index;
    SkipToSheetEntry();
}

const TZubRecord *TPrintDataObjectBaseStkListen::GetCurrentRow() const
{
    if (Cursor.RowCursor < 0 || Cursor.RowCursor >= Rows.Count())
        return nullptr;
    return Rows.GetRecord(Cursor.RowCursor);
}

// --- entry splitting --------------------------------------------------------------------------

int TPrintDataObjectBaseStkListen::GetEntryLineCount(
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    TPrintPartsListEntry *entry = GetCurrentEntry();
    if (!entry)
        return 1;
    int count = 1;
    TAPIPluginManager *manager = GetApiPluginManager();
    if (manager && IsCompleteKatalogRecord(&entry->Record)
        && IsCompleteKatalogRecord(GetCurrentRecord())) {
        const TZubRecord *drawing = GetCurrentDrawingRecord();
        for (TPrintPropertyTextDataField *field : fields) {
            QString plugin;
            QString name;
            if (field->ValueTyp != tdkDatabase || !SplitPluginFieldName(field->Value, plugin, name))
                continue;
            const QString language = GetLanguageCode(field->Sprache);
            for (int index = 0; index < manager->PluginCount(); ++index) {
                if (!manager->IsPluginVirtualField(index, plugin, name))
                    continue;
                count = std::max(count,
                    manager->GetVirtualFieldLineCount(index, name, language, &entry->Record,
                        ZubTable::KATALOG.toString(), 0, 0, plugin));
                if (drawing)
                    count = std::max(count,
                        manager->GetVirtualFieldLineCount(index, name, language, drawing,
                            ZubTable::IMAGES.toString(), 0, 0, plugin));
            }
        }
    }
    const TLineRangeInfo &range = entry->LineRange;
    if (range.FirstLine > 0)
        count -= range.FirstLine;
    if (range.LastLine >= 0)
        count = range.LastLine - range.FirstLine + 1;
    return count;
}

void TPrintDataObjectBaseStkListen::SplitEntry(int lines)
{
    TPrintPartsListEntry *entry = GetCurrentEntry();
    if (!entry)
        return;
    const size_t at = size_t(Cursor.EntryCursor);
    const qint32 first = entry->LineRange.FirstLine;
    const qint32 last = entry->LineRange.LastLine;
    entry->LineRange.LastLine = first + lines - 1;
    if (at + 1 < Entries.size() && SameRecord(Entries[at + 1]->Record, entry->Record)) {
        Entries[at + 1]->LineRange.FirstLine = first + lines;
        return;
    }
    auto rest = std::make_unique<TPrintPartsListEntry>();
    rest->Record = entry->Record;
    rest->LineRange.FirstLine = first + lines;
    rest->LineRange.LastLine = last;
    Entries.insert(Entries.begin() + qsizetype(at) + 1, std::move(rest));
    // The rest lies on the same sheets as the first part; without this line all later entries
    // would be read with the sheets of their neighbour.
    if (SheetIndex)
        SheetIndex->EntrySheets.insert(
            qsizetype(at) + 1, SheetIndex->EntrySheets.at(qsizetype(at)));
}

// Undoes SplitEntry: the entry takes over the end of the part behind it, which is removed with its
// sheet line. Parts 0 to 2 and 3 to -1 become 0 to -1 again.
void TPrintDataObjectBaseStkListen::UnsplitEntry()
{
    TPrintPartsListEntry *entry = GetCurrentEntry();
    if (!entry)
        return;
    const size_t at = size_t(Cursor.EntryCursor);
    if (at + 1 >= Entries.size() || !SameRecord(Entries[at + 1]->Record, entry->Record))
        return;
    entry->LineRange.LastLine = Entries[at + 1]->LineRange.LastLine;
    Entries.erase(Entries.begin() + qsizetype(at) + 1);
    if (SheetIndex)
        SheetIndex->EntrySheets.removeAt(qsizetype(at) + 1);
}

// --- footnotes --------------------------------------------------------------------------------

int TPrintDataObjectBaseStkListen::GetPluginFootnoteCount(int plugin)
{
    // A missing manager or a plug-in index out of range counts as no footnotes, so AddNextFootnote
    // needs no test of its own.
    TAPIPluginManager *manager = GetApiPluginManager();
    if (!manager || plugin < 0 || plugin >= manager->PluginCount())
        return 0;
    QString module;
    QString version;
    CurrentModule(module, version);
    return manager->GetModulePrintValue(plugin, module, version);
}

// Appends the footnote that follows the last one in the list. If three plug-ins have 2, 0 and 1
// footnotes, the calls add 0/0, 0/1 and 2/0 (plug-in/footnote), then return false. A split does
// not disturb this, as the rest carries the same two indexes.
bool TPrintDataObjectBaseStkListen::AddNextFootnote()
{
    TAPIPluginManager *manager = GetApiPluginManager();
    if (!manager)
        return false;
    int plugin = -1;
    int footnote = 0;
    if (!Footnotes.empty()) {
        plugin = Footnotes.back()->PluginIndex;
        footnote = Footnotes.back()->FootnoteIndex;
    }
    if (plugin >= 0 && footnote < GetPluginFootnoteCount(plugin) - 1) {
        ++footnote;
    } else {
        footnote = 0;
        do {
            ++plugin;
            if (plugin >= manager->PluginCount())
                return false;
        } while (GetPluginFootnoteCount(plugin) <= 0);
    }
    auto entry = std::make_unique<TFootNoteEntry>();
    entry->PluginIndex = plugin;
    entry->FootnoteIndex = footnote;
    Footnotes.push_back(std::move(entry));
    return true;
}

// Fetches footnotes until the cursor points at one or the plug-ins have no more. A cursor below
// zero counts as not done, so callers that index the list test for it themselves.
bool TPrintDataObjectBaseStkListen::FootnotesDone()
{
    while (Cursor.FootnoteCursor >= int(Footnotes.size())) {
        if (!AddNextFootnote())
            return true;
    }
    return false;
}

// A part with a fixed end has its length in its range. With an open end the plug-in is asked for
// the total: of 10 lines, a part starting at 4 has 6 left.
int TPrintDataObjectBaseStkListen::GetFootnoteLineCount()
{
    if (FootnotesDone() || Cursor.FootnoteCursor < 0)
        return 0;
    const TFootNoteEntry &entry = *Footnotes[size_t(Cursor.FootnoteCursor)];
    if (entry.LineRange.LastLine != -1)
        return entry.LineRange.LastLine - entry.LineRange.FirstLine + 1;
    TAPIPluginManager *manager = GetApiPluginManager();
    if (!manager)
        return 0;
    QString module;
    QString version;
    CurrentModule(module, version);
    return manager->GetNotePrintValue(entry.PluginIndex, module, version, entry.FootnoteIndex)
        - entry.LineRange.FirstLine;
}

// Works like SplitEntry, but a part is recognised by plug-in and footnote index instead of the
// record. The reference to the entry stays valid during the insertion, because the list holds
// pointers.
void TPrintDataObjectBaseStkListen::SplitFootnote(int lines)
{
    if (FootnotesDone() || Cursor.FootnoteCursor < 0)
        return;
    const size_t at = size_t(Cursor.FootnoteCursor);
    TFootNoteEntry &entry = *Footnotes[at];
    const qint32 first = entry.LineRange.FirstLine;
    const qint32 last = entry.LineRange.LastLine;
    entry.LineRange.LastLine = first + lines - 1;
    if (at + 1 < Footnotes.size() && Footnotes[at + 1]->PluginIndex == entry.PluginIndex
        && Footnotes[at + 1]->FootnoteIndex == entry.FootnoteIndex) {
        Footnotes[at + 1]->LineRange.FirstLine = first + lines;
        return;
    }
    auto rest = std::make_unique<TFootNoteEntry>();
    rest->PluginIndex = entry.PluginIndex;
    rest->FootnoteIndex = entry.FootnoteIndex;
    rest->LineRange.FirstLine = first + lines;
    rest->LineRange.LastLine = last;
    Footnotes.insert(Footnotes.begin() + qsizetype(at) + 1, std::move(rest));
}

// Joins the current footnote with the part behind it, if both are the same footnote. The end is
// copied before the part is erased, as that destroys it.
void TPrintDataObjectBaseStkListen::UnsplitFootnote()
{
    if (Cursor.FootnoteCursor < 0 || size_t(Cursor.FootnoteCursor) + 1 >= Footnotes.size())
        return;
    const size_t at = size_t(Cursor.FootnoteCursor);
    TFootNoteEntry &entry = *Footnotes[at];
    const TFootNoteEntry &next = *Footnotes[at + 1];
    if (next.PluginIndex != entry.PluginIndex || next.FootnoteIndex != entry.FootnoteIndex)
        return;
    entry.LineRange.LastLine = next.LineRange.LastLine;
    Footnotes.erase(Footnotes.begin() + qsizetype(at) + 1);
}

// --- fields -----------------------------------------------------------------------------------

bool TPrintDataObjectBaseStkListen::IsCompleteKatalogRecord(const TZubRecord *record)
{
    // FillPluginFields and GetEntryLineCount ask plug-ins about an entry only if its record passes
    // this test. A null record fails it.
    return record
        && record->HasFields({ u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s, u"K_LFDNR"_s,
            u"K_MATNR"_s, u"K_MVER"_s });
}

// The record is ignored: the path consists of the current module alone, or is empty if there is
// none.
void TPrintDataObjectBaseStkListen::GetPathOfRecord(TNavigationPath &path, const TZubRecord *)
{
    path.Clear();
    QString module;
    QString version;
    CurrentModule(module, version);
    if (!module.isEmpty())
        path.AddModule(module, version);
}

bool TPrintDataObjectBaseStkListen::FindHigherLevelRecord(TZubRecord &result,
    const TNavigationPath &path, const TPrintConfigDataFromHigherLevel &higherLevel)
{
    result = TZubRecord();
    TZubDbs &database = Database();
    const auto headOf = [&](int entry, TZubRecord &record) {
        const TModuleId &id = path.GetModuleId(entry);
        return database.ReadModuleHeadRecord(record, id.Module, id.Version);
    };
    const int count = path.Count();
    switch (higherLevel.Type) {
    case 0:
        if (const TZubRecord *root = GetRootRecord())
            result = *root;
        break;
    case 1:
        return FindInstallationRecord(result, path);
    // Counts levels upwards from the end of the path: with four entries, EbenenNo 1 gives entry 2.
    // Numbers that would reach entry 0 or go beyond it find nothing.
    case 2: {
        const int k = higherLevel.EbenenNo;
        const int m = count - 1;
        if (k >= 0 && k < m)
            headOf(m - k, result);
        break;
    }
    // Looks for modules whose K_EBENE is the wanted type, leaving out the last path entry, which
    // is the module itself. TypeCorrection then shifts the place along the path: a match at entry
    // 1 with correction 1 reads the head of entry 2. A shifted place outside the path reads
    // nothing.
    case 3:
        for (int n = count - 2; n >= 0; --n) {
            TZubRecord head;
            if (!headOf(n, head) || head.ValueOrEmpty(u"K_EBENE"_s) != higherLevel.TypeName)
                continue;
            const int c = n + higherLevel.TypeCorrection;
            if (c >= 0 && c < count)
                headOf(c, result);
        }
        break;
    default:
        break;
    }
    // A level not found leaves the record empty, which fails this test, so the cases above need no
    // error handling.
    return IsCompleteKatalogRecord(&result);
}

// With two or more path entries, the last but one names the parent and the row in it, and that row
// is read. A single module has no parent, so its own head row stands in. An empty path gives
// false.
bool TPrintDataObjectBaseStkListen::FindInstallationRecord(
    TZubRecord &result, const TNavigationPath &path)
{
    result = TZubRecord();
    TZubDbs &database = Database();
    if (path.Count() >= 2) {
        const TModuleId &parent = path.GetModuleId(path.Count() - 2);
        database.ReadRecord(result, ZubTable::KATALOG.toString(),
            { parent.Module, parent.Version, parent.Row },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
    } else if (path.Count() == 1) {
        const TModuleId &only = path.GetModuleId(0);
        TZubRecords rows;
        QString level;
        database.ReadModuleRows(level, &rows, true, true, only.Module, only.Version);
        for (int i = 0; i < rows.Count(); ++i) {
            if (TZubDbs::IsModuleHeadRecord(*rows.GetRecord(i))) {
                result = *rows.GetRecord(i);
                break;
            }
        }
    }
    return IsCompleteKatalogRecord(&result);
}

void TPrintDataObjectBaseStkListen::FillPluginFields(const TZubRecord *record,
    const TZubRecord *drawingRecord, const TLineRangeInfo *lineRange, bool footnoteMode,
    const std::vector<TPrintPropertyTextDataField *> &fields)
{
    TAPIPluginManager *manager = GetApiPluginManager();
    if (!manager || !IsCompleteKatalogRecord(record)
        || !IsCompleteKatalogRecord(GetCurrentRecord()))
        return;
    const int last = lineRange ? lineRange->LastLine : -1;
    const int first = lineRange ? lineRange->FirstLine : 0;
    const int layoutKind = Layout ? Layout->GetLayoutKind() : 0;
    for (TPrintPropertyTextDataField *field : fields) {
        QString plugin;
        QString name;
        if (field->ValueTyp != tdkDatabase || !SplitPluginFieldName(field->Value, plugin, name))
            continue;
        const QString language = GetLanguageCode(field->Sprache);
        field->DbValue.Clear();
        for (int index = 0; index < manager->PluginCount(); ++index) {
            if (!manager->IsPluginVirtualField(index, plugin, name))
                continue;
            if (footnoteMode) {
                if (FootnotesDone() || Cursor.FootnoteCursor < 0)
                    continue;
                const TFootNoteEntry &note = *Footnotes[size_t(Cursor.FootnoteCursor)];
                // Only the plug-in that owns the current footnote may supply its text; the fields
                // of other plug-ins stay empty in this row.
                if (note.PluginIndex != index)
                    continue;
                QString module;
                QString version;
                CurrentModule(module, version);
                QString text;
                manager->GetNotePrintText(index, name, text, note.LineRange.FirstLine,
                    note.LineRange.LastLine, note.FootnoteIndex,
                    { plugin, language, module, version });
                field->DbValue.SetText(text);
                continue;
            }
            QString value = manager->GetVirtualFieldValue(index, name, last, first, language,
                record, ZubTable::KATALOG.toString(), 0, layoutKind, plugin);
            // The entry's record has priority; the drawing is asked only if the plug-in returned
            // nothing for it.
            if (value.isEmpty() && drawingRecord)
                value = manager->GetVirtualFieldValue(index, name, last, first, language,
                    drawingRecord, ZubTable::IMAGES.toString(), 0, layoutKind, plugin);
            field->DbValue.SetText(value);
        }
    }
}

// Fills the fields that name a column of the images table from the drawing record. Columns missing
// in the record are passed over, so values filled in earlier are kept.
void TPrintDataObjectBaseStkListen::FillImagesFields(
    const TZubRecord *drawingRecord, const std::vector<TPrintPropertyTextDataField *> &fields)
{
    if (!drawingRecord)
        return;
    // Multilingual columns hold a text number: the text in the field's language.
    TZubDbsBase *database = nullptr;
    IRefZubDataBaseDescription dictionary;
    try {
        database = &GetDbs();
        dictionary = database->GetConfig().GetDataBaseDescriptionRef();
    } catch (const QKException &) {
        // Without a configuration the fields are still filled, but multilingual columns then show
        // the stored number instead of the text.
        database = nullptr;
    }
    for (TPrintPropertyTextDataField *field : fields) {
        if (field->ValueTyp != tdkDatabase)
            continue;
        const qsizetype dot = field->Value.indexOf(u'.');
        if (dot < 0 || field->Value.left(dot) != ZubTable::IMAGES)
            continue;
        const QString column = field->Value.mid(dot + 1);
        if (!drawingRecord->HasField(column))
            continue;
        QString text = drawingRecord->Value(column);
        if (database && dictionary
            && dictionary->GetDescription()->IsMultiLanguage(ZubTable::IMAGES.toString(), column)) {
            const QString number = text;
            database->GetFieldText(ZubTable::IMAGES.toString(), column, text, true, number,
                GetLanguageCode(field->Sprache));
        }
        field->DbValue.SetTexts(text, field->Value);
    }
}
