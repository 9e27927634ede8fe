#pragma once

// The data provider of every print of assemblies with their drawings and
// parts lists (the print of the current parts list and the catalogue print
// derive from it). For one assembly (a module: K_VARI and K_VER) it loads
// the parts-list entries and the drawings, exports each drawing from the
// drawing pool into a file of the run's private folder, and serves the
// page objects through cursors: the next drawing, the next entry, the next
// row of the module, the next footnote of the plug-ins. It can match
// drawings and entries sheet by sheet, decides the page data-flow
// conditions of parts-list layouts, and saves and restores its cursors
// when a page is tried and dropped.

#include "print/zub_print_gear.h"
#include "print/zub_print_layout_provider.h"

#include "model/zub_record.h"

#include <memory>
#include <vector>

class TNavigationPath;
class TPrintConfigDataFromHigherLevel;
class TPrintPropertySort;
class TZubConfig;
class TZubDbs;

// The lines of an entry or footnote printed on one page: from FirstLine to
// LastLine (-1: to the end).
class TLineRangeInfo
{
public:
    qint32 FirstLine = 0;
    qint32 LastLine = -1;
};

class TPrintPartsListEntry
{
public:
    TZubRecord Record;
    TLineRangeInfo LineRange;
};

// One footnote of a plug-in, or a continuation of it.
class TFootNoteEntry
{
public:
    qint32 PluginIndex = 0;
    qint32 FootnoteIndex = 0;
    TLineRangeInfo LineRange;
};
using TFootNoteEntries = std::vector<std::unique_ptr<TFootNoteEntry>>;

// The sheets of every entry when drawings and entries are matched.
class TBlattIndexData
{
public:
    // One line per entry: the comma-separated sheet indexes it prints on.
    QStringList EntrySheets;
    qint32 SheetCount = 0;

    bool IsOnSheet(int entry, int sheet) const;
};

// The cursors a data state saves.
class TPrintDataObjectBaseStkListenData
{
public:
    qint32 ColumnPage = 0;
    qint32 FootnoteColumnPage = 0;
    qint32 Sheet = 0;
    qint32 DrawingCursor = 0;
    qint32 EntryCursor = 0;
    bool AtFirstEntry = true;
    // Walked by the catalogue objects; not part of a saved state.
    qint32 RowCursor = 0;
    qint32 FootnoteCursor = 0;

    // Every cursor but RowCursor.
    void CopyStateFrom(const TPrintDataObjectBaseStkListenData &other);
};

class TPrintDataObjectBaseStkListenDataStateObject : public TPrintDataObjectDataStateObject
{
public:
    TPrintDataObjectBaseStkListenData Data;
    bool IsSameState(const TPrintDataObjectDataStateObject &other) const override;
};

class TPrintDataObjectBaseStkListen : public TPrintDataObjectBase
{
public:
    // The page data-flow keys of parts-list layouts.
    static constexpr QStringView BeginOfModuleEntry = u"BeginOfModuleEntry";
    static constexpr QStringView EndOfModuleEntry = u"EndOfModuleEntry";
    static constexpr QStringView BeginOfModuleImages = u"BeginOfModuleImages";
    static constexpr QStringView EndOfModuleImages = u"EndOfModuleImages";

    TPrintDataObjectBaseStkListen();
    ~TPrintDataObjectBaseStkListen() override;

    // --- what the derived providers answer --------------------------------------------
    // The sort of the module's entries; none for the parts-list order.
    virtual TPrintPropertySort *GetEntrySort() = 0;
    // Loads one module.
    virtual void LoadAssembly(const QString &module, const QString &version, bool hasMatrixTable,
        const QString &drawingLanguage);
    // Fills the database and part-property fields from a KATALOG row (or,
    // with fromHigherLevel, the fields that read a higher-level record).
    virtual void FillRecordFields(bool fromHigherLevel, const TZubRecord *record,
        const std::vector<TPrintPropertyTextDataField *> &fields)
        = 0;
    virtual const TZubRecord *GetRootRecord() = 0;
    // What part of each drawing prints; the whole drawing in the base.
    virtual void GetCropSettings(TPrintCropSettings &settings) { settings = {}; }
    // The head row of the current module.
    virtual const TZubRecord *GetCurrentRecord() = 0;
    // Fills every field for a KATALOG row and a drawing.
    virtual void FillTextFieldsFor(const TZubRecord *record, const TZubRecord *drawingRecord,
        bool measuring, const std::vector<TPrintPropertyTextDataField *> &fields,
        const TLineRangeInfo *lineRange);

    void FillTextFields(const std::vector<TPrintPropertyTextDataField *> &fields) override;
    bool CheckPageDataFlow(const TPageDataFlowValue &value) override;
    int GetDrawingCount() override;
    std::unique_ptr<TPrintDataObjectDataStateObject> NewDataState() override;
    void SaveDataState(TPrintDataObjectDataStateObject &state) override;
    void RestoreDataState(const TPrintDataObjectDataStateObject &state) override;

    // --- loading ----------------------------------------------------------------------
    void ResetAssembly(const QString &module, const QString &version);
    void LoadEntries(const QString &module, const QString &version);
    void LoadDrawings(
        const QString &module, const QString &version, const QString &drawingLanguage);
    // Orders the records by the sort's field texts; nothing without fields.
    void SortRecords(TZubRecords &records, TPrintPropertySort *sort);
    void SortEntries(TPrintPropertySort *sort);
    void DeleteDrawing(int index);

    // --- sheets -------------------------------------------------------------------------
    void BuildSheetIndex(
        bool enabled, int minimumDrawings, const QString &field, bool bySheetIndex);
    bool UsesSheetIndex() const { return SheetIndex != nullptr; }
    int GetSheetCount() const { return SheetIndex ? SheetIndex->SheetCount : 1; }
    void FirstSheet() { Cursor.Sheet = 0; }
    bool SheetsDone() const { return Cursor.Sheet >= GetSheetCount(); }
    void NextSheet();
    void DropEntriesWithoutDrawing();

    // --- drawings -----------------------------------------------------------------------
    void RestartDrawings() { Cursor.DrawingCursor = 0; }
    void NextDrawing() { ++Cursor.DrawingCursor; }
    void PreviousDrawing() { --Cursor.DrawingCursor; }
    bool AtFirstDrawing() const { return Cursor.DrawingCursor == 0; }
    bool DrawingsDone();
    QString GetCurrentDrawingFile();
    const TZubRecord *GetCurrentDrawingRecord() const;

    // --- entries ------------------------------------------------------------------------
    void RestartEntries();
    void SkipToSheetEntry();
    bool EntriesDone() const;
    void NextEntry();
    TPrintPartsListEntry *GetCurrentEntry();
    int GetEntryCursor() const { return Cursor.EntryCursor; }
    void SetEntryCursor(int index);
    int GetColumnPage() const { return Cursor.ColumnPage; }
    void SetColumnPage(int page) { Cursor.ColumnPage = page; }
    int GetFootnoteColumnPage() const { return Cursor.FootnoteColumnPage; }
    void SetFootnoteColumnPage(int page) { Cursor.FootnoteColumnPage = page; }

    // --- module rows ----------------------------------------------------------------------
    bool AtFirstRow() const { return Cursor.RowCursor == 0; }
    bool RowsDone() const { return Cursor.RowCursor >= Rows.Count(); }
    const TZubRecord *GetCurrentRow() const;
    int GetRowCursor() const { return Cursor.RowCursor; }
    void SetRowCursor(int index) { Cursor.RowCursor = index; }
    void NextRow() { ++Cursor.RowCursor; }

    // --- entry splitting ------------------------------------------------------------------
    int GetEntryLineCount(const std::vector<TPrintPropertyTextDataField *> &fields);
    void SplitEntry(int lines);
    void UnsplitEntry();

    // --- footnotes ------------------------------------------------------------------------
    int GetPluginFootnoteCount(int plugin);
    bool AddNextFootnote();
    bool FootnotesDone();
    bool AtFirstFootnote() const { return Cursor.FootnoteCursor < 1; }
    void NextFootnote() { ++Cursor.FootnoteCursor; }
    int GetFootnoteCursor() const { return Cursor.FootnoteCursor; }
    void SetFootnoteCursor(int index) { Cursor.FootnoteCursor = index; }
    int GetFootnoteLineCount();
    void SplitFootnote(int lines);
    void UnsplitFootnote();

    // --- fields -----------------------------------------------------------------------------
    static bool IsCompleteKatalogRecord(const TZubRecord *record);
    // The navigation path of a record of the current data; the base answers
    // the path of the current module.
    virtual void GetPathOfRecord(TNavigationPath &path, const TZubRecord *record);
    // The record a field with a higher-level lookup reads; true only for a
    // complete KATALOG row.
    bool FindHigherLevelRecord(TZubRecord &result, const TNavigationPath &path,
        const TPrintConfigDataFromHigherLevel &higherLevel);
    // The row through which the current module was reached (with one path
    // entry the module's head row).
    bool FindInstallationRecord(TZubRecord &result, const TNavigationPath &path);
    void FillPluginFields(const TZubRecord *record, const TZubRecord *drawingRecord,
        const TLineRangeInfo *lineRange, bool footnoteMode,
        const std::vector<TPrintPropertyTextDataField *> &fields);
    void FillImagesFields(
        const TZubRecord *drawingRecord, const std::vector<TPrintPropertyTextDataField *> &fields);

    TPrintDataObjectBaseStkListenData Cursor;
    std::unique_ptr<TBlattIndexData> SheetIndex;
    TZubRecords Drawings;
    QStringList DrawingFiles;
    std::vector<std::unique_ptr<TPrintPartsListEntry>> Entries;
    bool UseDisplayFilter = false;
    TFootNoteEntries Footnotes;
    TZubRecords Rows;

protected:
    // The catalogue database of the run; raises without one.
    TZubDbs &Database();
    // The module and version of the current record (empty without one).
    void CurrentModule(QString &module, QString &version);
    // The entry's text of a TABLE.FIELD for matching sheets.
    QString GetEntryFieldText(const TZubRecord &record, const QString &field);

private:
    void RebuildEntries(const TZubRecords &records);
    bool EntryHasSheet(int entry) const;
};
