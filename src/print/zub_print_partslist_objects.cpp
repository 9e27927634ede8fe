/*
 * Puts the data of one assembly on printed pages: its drawings, parts-list rows, heading and
 * footnotes. The objects hold no data position of their own; they ask the parts-list provider for
 * the current item, and moving on changes cursors in the provider that other objects using it see
 * as well. For table rows the filters are judged first, then the fields of the rows that remain
 * are filled and resolved to cell text. Without a parts-list provider the tables report the end of
 * their data and the drawing object prints no drawing. The automatic table rebuilds its columns
 * from the configuration whenever a page is prepared.
 */
#include "print/zub_print_partslist_objects.h"

#include "print/zub_print_layout_builders.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_partslist_provider.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// LiesInsideClass compares these texts with ClassName(), so they have to match the class names of
// the sections letter for letter; otherwise CanBeChildOf refuses the objects there.
constexpr QStringView ViewerSection = u"TPrintDataObjectStkListeViewerSection";
constexpr QStringView PartsListTypeSection = u"TPrintStkLstTypSection";

// Gives null when the node has no data object or one of another type, so callers have to test the
// result before using it.
TPrintDataObjectBaseStkListen *PartsListProvider(TPrintConfigBaseObject &node)
{
    return dynamic_cast<TPrintDataObjectBaseStkListen *>(node.DataObject());
}

// Data rows while data remain are pending; otherwise an unset state is exhausted.
void ReportDataState(bool remaining, bool atFirst, int &state, bool &complete, bool &hasData)
{
    // The three values are added to and not set outright: hasData is only raised, complete only
    // lowered, and 1 replaces nothing but 0. A caller can therefore pass in what its base class
    // has already reported; a state of 2 from there stays 2 even when this data is exhausted.
    if (atFirst)
        hasData = true;
    if (remaining) {
        state = 2;
        complete = false;
    } else if (state == 0) {
        state = 1;
    }
}

// Needs the field values to be in place, since the text is put together from them. Rows marked to
// be skipped keep their old cell text. Without a provider the cells are still resolved, with no
// language list and an empty language.
void ResolveRowCells(TPrintTableObjectRows &rows, TPrintDataObjectBase *provider)
{
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            cell->CellText = provider ? cell->Text->ResolveText(
                                 provider->GetPrintLanguages(), provider->GetPrintLanguage())
                                      : cell->Text->ResolveText(nullptr, QString());
        }
    }
}

} // namespace

// The pointers belong to the cells of the rows and are valid only as long as those cells are.
// Skipped rows are passed over, so filters have to be applied before the fields are collected.
std::vector<TPrintPropertyTextDataField *> CellFields(TPrintTableObjectRows &rows, int column)
{
    std::vector<TPrintPropertyTextDataField *> fields;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            if (column >= 0 && c != column)
                continue;
            TPrintPropertyTextData &text = *row->GetCell(c)->Text;
            for (int f = 0; f < text.GetFieldCount(); ++f)
                fields.push_back(text.GetField(f));
        }
    }
    return fields;
}

// Judges all rows, including those skipped before, so a row hidden for one record can come back
// for the next. The operands have to be filled before IsTrue reads them; a filter without fields
// is judged without calling the filler.
void MarkFilteredRows(TPrintTableObjectRows &rows,
    const std::function<void(const std::vector<TPrintPropertyTextDataField *> &)> &fill)
{
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        TPrintPropertyRowFilter &filter = *row->RowFilter;
        std::vector<TPrintPropertyTextDataField *> fields;
        for (int f = 0; f < filter.GetFieldCount(); ++f)
            fields.push_back(filter.GetField(f));
        if (!fields.empty())
            fill(fields);
        row->Skip = !filter.IsTrue();
    }
}

// The search starts at the node itself, so a section passed as the parent counts as lying inside
// its own class. A null node gives false.
bool LiesInsideClass(TPrintConfigBaseObject *node, std::initializer_list<QStringView> classNames)
{
    for (; node; node = node->GetParent()) {
        const QString name = node->ClassName();
        for (QStringView wanted : classNames) {
            if (name == wanted)
                return true;
        }
    }
    return false;
}

// Widths 30, 50 and 20 in a table of 190 give 57, 95 and 38. As columns are rounded one by one,
// their sum can miss the table width: three equal fields in 100 give 33 each, 99 in all. If the
// field widths add up to 0, all columns get 0, which avoids the division by zero.
std::vector<int> ShareColumnWidths(const std::vector<int> &fieldWidths, double tableWidth)
{
    double sum = 0;
    for (int width : fieldWidths)
        sum += width;
    std::vector<int> columns;
    for (int width : fieldWidths)
        columns.push_back(sum > 0 ? int(std::lround(width * tableWidth / sum)) : 0);
    return columns;
}

// --- drawing object ---------------------------------------------------------------------------

TPrintDataObjectBaseStkListen *TPrintViewerDrawingObject::Provider()
{
    return PartsListProvider(*this);
}

bool TPrintViewerDrawingObject::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return LiesInsideClass(parent, { ViewerSection });
}

// Looks at the drawing that is due without moving the cursor, so that Print still finds the same
// one. The page keeps the largest extent, so a smaller drawing does not reduce what another object
// has asked for.
void TPrintViewerDrawingObject::PreparePage()
{
    TPrintDrawingObject::PreparePage();
    TPrintDataObjectBaseStkListen *provider = Provider();
    auto *page = FindAncestor<TPrintPage>();
    if (!provider || !page || provider->DrawingsDone())
        return;
    m_file = provider->GetCurrentDrawingFile();
    page->DrawingExtent = std::max(page->DrawingExtent, GetDrawingExtent(m_file));
}

// Takes one drawing from the provider per call. When all drawings are used up, nothing is drawn
// but the result is still true; false is returned just for an object that is not printable.
bool TPrintViewerDrawingObject::Print()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    if (!IsPrintable())
        return false;
    if (provider && !provider->DrawingsDone()) {
        // The file has to be fetched before NextDrawing, as the provider answers for the drawing
        // at its cursor. GetFileName hands out this stored name from then on.
        m_file = provider->GetCurrentDrawingFile();
        provider->NextDrawing();
        TPrintDrawingObject::Print();
    }
    return true;
}

void TPrintViewerDrawingObject::GetCropSettings(TPrintCropSettings &settings)
{
    // Cleared first, so that the caller gets default settings and no leftovers when there is no
    // provider.
    settings = {};
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        provider->GetCropSettings(settings);
}

bool TPrintViewerDrawingObject::HasMoreDrawings()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return provider && !provider->DrawingsDone();
}

// The base class reports first; ReportDataState then adds the state of the drawings to its values.
void TPrintViewerDrawingObject::GetDataState(int &state, bool &complete, bool &hasData)
{
    TPrintDrawingObject::GetDataState(state, complete, hasData);
    TPrintDataObjectBaseStkListen *provider = Provider();
    if (provider)
        ReportDataState(
            !provider->DrawingsDone(), provider->AtFirstDrawing(), state, complete, hasData);
}

QString TPrintViewerDrawingObject::DisplayName()
{
    return TranslateW(u"!!Baugruppenzeichnung"_s) + u' ' + Name();
}

// --- parts-list table -------------------------------------------------------------------------

TPrintViewerStkLstObject::TPrintViewerStkLstObject(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    NameProperty()->Visible = false;
}

TPrintDataObjectBaseStkListen *TPrintViewerStkLstObject::Provider()
{
    return PartsListProvider(*this);
}

bool TPrintViewerStkLstObject::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return LiesInsideClass(parent, { ViewerSection });
}

QString TPrintViewerStkLstObject::DisplayName()
{
    return TranslateW(u"!!Stückliste"_s);
}

// The range is set to null before any return, so callers may pass it on even when no record was
// found. Header rows get the module's record without a range; any other kind is treated as a data
// row. Record and range of a data row point into the provider's current entry and become invalid
// when that entry is removed or the list is rebuilt.
const TZubRecord *TPrintViewerStkLstObject::RecordFor(int kind, const TLineRangeInfo **range)
{
    *range = nullptr;
    TPrintDataObjectBaseStkListen *provider = Provider();
    if (!provider)
        return nullptr;
    if (kind == HeaderGroup)
        return provider->GetCurrentRecord();
    TPrintPartsListEntry *entry = provider->EntriesDone() ? nullptr : provider->GetCurrentEntry();
    if (!entry)
        return nullptr;
    *range = &entry->LineRange;
    return &entry->Record;
}

// The filler is called even when the record is null, because it clears the fields first; otherwise
// the values of the previous row would be printed again. The range limits plug-in texts to the
// lines of the current part of a split entry.
void TPrintViewerStkLstObject::FillCells(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    if (provider) {
        const TLineRangeInfo *range = nullptr;
        const TZubRecord *record = RecordFor(kind, &range);
        provider->FillTextFieldsFor(
            record, provider->GetCurrentDrawingRecord(), false, CellFields(rows), range);
    }
    // Has to follow the filling, and runs without a provider too, so that the cells get a text in
    // either case.
    ResolveRowCells(rows, provider);
}

// The record is looked up once and shared by the filters of all rows. No line range is passed to
// the filler, so plug-in fields in a filter see their whole text and both parts of a split entry
// are judged on the same values.
void TPrintViewerStkLstObject::ApplyRowFilters(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    const TLineRangeInfo *range = nullptr;
    const TZubRecord *record = RecordFor(kind, &range);
    MarkFilteredRows(rows, [&](const std::vector<TPrintPropertyTextDataField *> &fields) {
        if (provider)
            provider->FillTextFieldsFor(
                record, provider->GetCurrentDrawingRecord(), false, fields, nullptr);
    });
}

bool TPrintViewerStkLstObject::IsEndOfData()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return !provider || provider->EntriesDone();
}

// Tells whether the table still stands before its first step, not whether entries exist: it turns
// false with the first NextRecord and true again when the provider restarts its entries for a
// sheet.
bool TPrintViewerStkLstObject::HasData()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return provider && provider->Cursor.AtFirstEntry;
}

void TPrintViewerStkLstObject::NextRecord()
{
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        provider->NextEntry();
}

// The position is the index of the entry in the provider's list, so it is meaningful only while no
// entries are inserted or removed before it.
qint64 TPrintViewerStkLstObject::SaveDataPosition()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return provider ? provider->GetEntryCursor() : 0;
}

// SetEntryCursor moves on to the next entry of the current sheet if the one at the position does
// not belong to it.
void TPrintViewerStkLstObject::RestoreDataPosition(qint64 position)
{
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        provider->SetEntryCursor(int(position));
}

int TPrintViewerStkLstObject::GetColumnPage()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return provider ? provider->GetColumnPage() : 0;
}

void TPrintViewerStkLstObject::SetColumnPage(int index)
{
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        provider->SetColumnPage(index);
}

// Combines the report of the base table with the state of the entries, in this order, as
// ReportDataState builds on the values it is given.
void TPrintViewerStkLstObject::GetDataState(int &state, bool &complete, bool &hasData)
{
    TPrintTableObject::GetDataState(state, complete, hasData);
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        ReportDataState(
            !provider->EntriesDone(), provider->Cursor.AtFirstEntry, state, complete, hasData);
}

// The caller owns the new field. ValueTyp decides where FillTextFieldsFor takes the value from, so
// it has to fit what is stored in Value: a text here, a column name in MakeColumnField.
std::unique_ptr<TPrintPropertyTextDataField> TPrintViewerStkLstObject::MakeFixedTextField(
    const QString &text)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = tdkFixedText;
    field->Value = text;
    return field;
}

std::unique_ptr<TPrintPropertyTextDataField> TPrintViewerStkLstObject::MakeColumnField(
    const QString &name)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = tdkDatabase;
    field->Value = name;
    return field;
}

// --- automatic table --------------------------------------------------------------------------

TPrintViewerStkLstAutoObject::TPrintViewerStkLstAutoObject(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    BackColor = new TPrintPropertyColor(u"BackColor"_s, this, u"!!Hintergrundfarbe"_s);
    BackColorSecondRow = new TPrintPropertyColorSecondRow(
        u"BackColorSecondRow"_s, this, u"!!Hintergrundfarbe (alternierend)"_s);
    HeaderFont
        = new TPrintPropertyFontHeadline(u"HeaderFont"_s, this, u"!!Schriftart (Überschrift)"_s);
    // Overrides the value set up by the base constructor, so this has to stay in the constructor
    // body.
    PrintAllRows->Value = true;
}

QString TPrintViewerStkLstAutoObject::DisplayName()
{
    return TranslateW(u"!!automatische Stückliste"_s);
}

// The columns have to be built before the base class prepares the page, so that it works with the
// columns of this module. The level comes from the module's record; without one the type is empty,
// and BuildColumns asks for the standard level.
void TPrintViewerStkLstAutoObject::PreparePage()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    const TZubRecord *record = provider ? provider->GetCurrentRecord() : nullptr;
    BuildColumns(record ? record->ValueOrEmpty(u"K_EBENE"_s) : QString());
    TPrintViewerStkLstObject::PreparePage();
}

// The base version is not called, since the row groups are rebuilt anyway. The key of a property
// is part of its stored path, so renaming a key cuts off the values saved under the old one.
void TPrintViewerStkLstAutoObject::LoadFromConfig(TZubConfig &config, const QString &path)
{
    for (int i = 0; i < GetPropertyCount(); ++i) {
        TPrintProperty *property = GetProperty(i);
        if (property->Stored)
            property->LoadFromConfig(config, SubPath(path, property->Key));
    }
}

// ClassName is written in addition to the properties. NotStored() is asked at the time of saving,
// so a property can be left out here although its Stored flag is set.
void TPrintViewerStkLstAutoObject::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(SubPath(path, u"ClassName"_s), ClassName());
    for (int i = 0; i < GetPropertyCount(); ++i) {
        TPrintProperty *property = GetProperty(i);
        if (property->Stored && !property->NotStored())
            property->SaveToConfig(config, SubPath(path, property->Key));
    }
}

// When the configuration is unavailable or has no fitting level, the method returns before
// touching the table, and the columns built last stay in place. The headings use the print
// language of the provider, or the viewer's language when there is none.
void TPrintViewerStkLstAutoObject::BuildColumns(const QString &partsListType)
{
    TStuecklistenDescription description;
    TZubConfig *config = nullptr;
    try {
        config = &Config();
    } catch (const QKException &) {
        return;
    }
    config->GetStuecklistenDescription(description);
    const TEbenenDaten *level = description.GetEbeneOrStandard(partsListType);
    if (!level)
        return;
    TPrintDataObjectBase *provider = DataObject();
    BuildColumnsFrom(*level, provider ? provider->GetPrintLanguage() : config->GetViewerLanguage());
}

void TPrintViewerStkLstAutoObject::BuildColumnsFrom(
    const TStuecklistenFelder &level, const QString &language)
{
    BuildLevelColumns(*this, level, language, BackColor, BackColorSecondRow, HeaderFont);
}

// --- heading ----------------------------------------------------------------------------------

bool TPrintViewerStkLstHeading::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return LiesInsideClass(parent, { ViewerSection });
}

QString TPrintViewerStkLstHeading::DisplayName()
{
    return TranslateW(u"!!Baugruppenüberschrift"_s);
}

bool TPrintViewerStkLstHeading::Print()
{
    if (!IsPrintable())
        return true;
    // Cleared before the lookup, so that a module without a record prints an empty heading and not
    // that of the module before.
    m_text.clear();
    auto *provider = PartsListProvider(*this);
    const TZubRecord *record = provider ? provider->GetCurrentRecord() : nullptr;
    // The header text needs the full catalogue database; with another kind of data source the cast
    // gives null and the text stays empty.
    auto *database = provider ? dynamic_cast<TZubDbs *>(&provider->GetDbs()) : nullptr;
    if (record && database) {
        const QString module = record->ValueOrEmpty(u"K_VARI"_s);
        const QString version = record->ValueOrEmpty(u"K_VER"_s);
        TNavigationPath path;
        path.AddModule(module, version);
        m_text
            = GetModuleHeader(*database, provider->GetVisObject(), nullptr, path, module, version,
                database->GetConfig().GetDataBaseSprache(), provider->GetPrintLanguage(), true);
    }
    return TPrintTextObject::Print();
}

// --- footnote table ---------------------------------------------------------------------------

TPrintFootNodeTable::TPrintFootNodeTable(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    NameProperty()->Visible = false;
}

TPrintDataObjectBaseStkListen *TPrintFootNodeTable::Provider()
{
    return PartsListProvider(*this);
}

// Two conditions have to hold: the parent lies in one of the two section classes, and at least one
// plug-in of the layout offers a fitting field. The plug-in manager is reached through the root of
// the layout, so a parent that is not attached to a layout is refused.
bool TPrintFootNodeTable::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    if (!LiesInsideClass(parent, { PartsListTypeSection, ViewerSection }))
        return false;
    auto *root = dynamic_cast<TPrintConfigBase *>(TPrintPropertyObject::FindLayoutRoot(parent));
    TAPIPluginManager *manager = root ? root->GetPluginManager() : nullptr;
    if (!manager)
        return false;
    const int kind = root->GetLayoutKind();
    for (int index = 0; index < manager->PluginCount(); ++index) {
        const int fields = manager->VirtualFieldCount(index);
        for (int field = 0; field < fields; ++field) {
            // the footnote table asks for its data type 4, from the layout model (flag 0)
            if (manager->IsVirtualFieldAvailable(index, field, kind, 0, 4))
                return true;
        }
    }
    return false;
}

QString TPrintFootNodeTable::DisplayName()
{
    return TranslateW(u"!!Fußnoten"_s);
}

// The order of the two fillings matters. FillTextFields also fills plug-in fields, but from the
// module's record; the second call replaces them with the text of the current footnote. Header
// rows skip it and keep the first values.
void TPrintFootNodeTable::FillCells(int kind, TPrintTableObjectRows &rows)
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    const std::vector<TPrintPropertyTextDataField *> fields = CellFields(rows);
    if (provider) {
        provider->FillTextFields(fields);
        if (kind == DataGroup)
            provider->FillPluginFields(
                provider->GetCurrentRecord(), nullptr, nullptr, true, fields);
    }
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TPrintTableObjectRow *row = rows.GetRow(r);
        if (row->Skip)
            continue;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TPrintTableObjectCell *cell = row->GetCell(c);
            cell->CellText = cell->Text->ResolveText(
                nullptr, provider ? provider->GetPrintLanguage() : QString());
        }
    }
}

// The filters see the values of the module's record, not the text of the current footnote, so they
// give the same answer for all footnotes of a module.
void TPrintFootNodeTable::ApplyRowFilters(int, TPrintTableObjectRows &rows)
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    MarkFilteredRows(rows, [&](const std::vector<TPrintPropertyTextDataField *> &fields) {
        if (provider)
            provider->FillTextFields(fields);
    });
}

// Data rows report the lines left of the current footnote, other rows count as one line. With 10
// lines and a limit of 4, SetSplitLimit leaves 4 in the current record and puts a second one
// behind it, for which this method then gives 6. ClearSplitLimit joins the two again.
int TPrintFootNodeTable::GetSplitCount(int kind)
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return kind == DataGroup && provider ? provider->GetFootnoteLineCount() : 1;
}

void TPrintFootNodeTable::SetSplitLimit(int kind, int lines)
{
    if (TPrintDataObjectBaseStkListen *provider = Provider(); provider && kind == DataGroup)
        provider->SplitFootnote(lines);
}

void TPrintFootNodeTable::ClearSplitLimit(int kind)
{
    if (TPrintDataObjectBaseStkListen *provider = Provider(); provider && kind == DataGroup)
        provider->UnsplitFootnote();
}

// Asking for the end can fetch the next footnote from the plug-ins, so this call may lengthen the
// provider's list.
bool TPrintFootNodeTable::IsEndOfData()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return !provider || provider->FootnotesDone();
}

bool TPrintFootNodeTable::HasData()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return provider && provider->AtFirstFootnote();
}

void TPrintFootNodeTable::NextRecord()
{
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        provider->NextFootnote();
}

qint64 TPrintFootNodeTable::SaveDataPosition()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return provider ? provider->GetFootnoteCursor() : 0;
}

void TPrintFootNodeTable::RestoreDataPosition(qint64 position)
{
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        provider->SetFootnoteCursor(int(position));
}

int TPrintFootNodeTable::GetColumnPage()
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    return provider ? provider->GetFootnoteColumnPage() : 0;
}

void TPrintFootNodeTable::SetColumnPage(int index)
{
    if (TPrintDataObjectBaseStkListen *provider = Provider())
        provider->SetFootnoteColumnPage(index);
}

// Differs from the parts-list table: the base class is not asked, and complete and hasData are
// left as they came in. Open footnotes set the state to 2; otherwise an unset state becomes 1.
void TPrintFootNodeTable::GetDataState(int &state, bool &, bool &)
{
    TPrintDataObjectBaseStkListen *provider = Provider();
    if (provider && !provider->FootnotesDone())
        state = 2;
    else if (state == 0)
        state = 1;
}

void RegisterPartsListObjectClasses()
{
    RegisterPrintClass<TPrintViewerDrawingObject>(1);
    RegisterPrintClass<TPrintViewerStkLstObject>(1);
    RegisterPrintClass<TPrintViewerStkLstAutoObject>(1);
    RegisterPrintClass<TPrintViewerStkLstHeading>(1);
    RegisterPrintClass<TPrintFootNodeTable>(1);
}
