#pragma once

// The page objects of parts-list prints: the drawing object that takes the
// module's drawings one by one, the parts-list table whose columns the user
// designs, the automatic table whose columns come from the field layout of
// the module's parts-list level, the assembly heading, and the table of
// the plug-ins' footnotes. They read their data through the cursors of the
// parts-list provider.

#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_table.h"

#include <functional>
#include <vector>

class TLineRangeInfo;
class TPrintDataObjectBaseStkListen;
class TStuecklistenFelder;
class TZubRecord;

// The fields of the texts of the cells of the rows without skip mark: of one
// column, or of every column for -1.
std::vector<TPrintPropertyTextDataField *> CellFields(TPrintTableObjectRows &rows, int column = -1);
// Fills the operands of each row's filter with the filler and marks the rows
// whose filter is false.
void MarkFilteredRows(TPrintTableObjectRows &rows,
    const std::function<void(const std::vector<TPrintPropertyTextDataField *> &)> &fill);

// Whether the node or one of its owners is of one of the class names.
bool LiesInsideClass(TPrintConfigBaseObject *node, std::initializer_list<QStringView> classNames);

// The column widths of fields of the widths in a table of the width: each
// field's share of the table, rounded half away from zero.
std::vector<int> ShareColumnWidths(const std::vector<int> &fieldWidths, double tableWidth);

class TPrintViewerDrawingObject
    : public TPrintNodeClass<TPrintViewerDrawingObject, TPrintDrawingObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintViewerDrawingObject";
    using TPrintNodeClass::TPrintNodeClass;

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    void PreparePage() override;
    bool Print() override;
    QString GetFileName() override { return m_file; }
    // The run's crop record (the visible section of the window's drawing).
    void GetCropSettings(TPrintCropSettings &settings) override;
    bool HasMoreDrawings() override;
    void PageFinished() override { }
    void GetDataState(int &state, bool &complete, bool &hasData) override;
    QString DisplayName() override;

private:
    TPrintDataObjectBaseStkListen *Provider();
    QString m_file;
};

// The parts-list table: a data row per entry of the module.
class TPrintViewerStkLstObject : public TPrintNodeClass<TPrintViewerStkLstObject, TPrintTableObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintViewerStkLstObject";
    explicit TPrintViewerStkLstObject(TPrintConfigBaseObject *owner);

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    QString DisplayName() override;
    bool AllowsHigherLevelLookup() override { return true; }

    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int, TPrintTableObjectRows &) override { }
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    bool IsEndOfData() override;
    bool HasData() override;
    void NextRecord() override;
    qint64 SaveDataPosition() override;
    void RestoreDataPosition(qint64 position) override;
    int GetColumnPage() override;
    void SetColumnPage(int index) override;
    void GetDataState(int &state, bool &complete, bool &hasData) override;

    static std::unique_ptr<TPrintPropertyTextDataField> MakeFixedTextField(const QString &text);
    static std::unique_ptr<TPrintPropertyTextDataField> MakeColumnField(const QString &name);

protected:
    TPrintDataObjectBaseStkListen *Provider();

private:
    // The record of the row kind: the module's head row for headers, the
    // current entry for data rows.
    const TZubRecord *RecordFor(int kind, const TLineRangeInfo **range);
};

// The table whose columns follow the field layout of the module's level.
class TPrintViewerStkLstAutoObject
    : public TPrintNodeClass<TPrintViewerStkLstAutoObject, TPrintViewerStkLstObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintViewerStkLstAutoObject";
    explicit TPrintViewerStkLstAutoObject(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    void PreparePage() override;
    // The row groups are made anew for every page: only the node's own
    // properties are stored.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;

    // The columns of the level of the parts-list type (else the standard level).
    void BuildColumns(const QString &partsListType);
    // The columns of the visible fields of a level's layout.
    void BuildColumnsFrom(const TStuecklistenFelder &level, const QString &language);

    TPrintPropertyColor *BackColor;
    TPrintPropertyColorSecondRow *BackColorSecondRow;
    TPrintPropertyFontHeadline *HeaderFont;
};

class TPrintViewerStkLstHeading
    : public TPrintNodeClass<TPrintViewerStkLstHeading, TPrintTextObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintViewerStkLstHeading";
    using TPrintNodeClass::TPrintNodeClass;

    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    QString DisplayName() override;
    QString GetText() override { return m_text; }
    bool Print() override;

private:
    QString m_text;
};

// The footnotes of the plug-ins: a data record per footnote, split by lines
// across pages.
class TPrintFootNodeTable : public TPrintNodeClass<TPrintFootNodeTable, TPrintTableObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintFootNodeTable";
    explicit TPrintFootNodeTable(TPrintConfigBaseObject *owner);

    // Only in parts-list sections of layouts whose plug-ins offer a
    // footnote field.
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    QString DisplayName() override;
    int GetDataContext() override { return 4; }

    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int, TPrintTableObjectRows &) override { }
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    int GetSplitCount(int kind) override;
    void SetSplitLimit(int kind, int lines) override;
    void ClearSplitLimit(int kind) override;
    bool IsEndOfData() override;
    bool HasData() override;
    void NextRecord() override;
    qint64 SaveDataPosition() override;
    void RestoreDataPosition(qint64 position) override;
    int GetColumnPage() override;
    void SetColumnPage(int index) override;
    void GetDataState(int &state, bool &complete, bool &hasData) override;

private:
    TPrintDataObjectBaseStkListen *Provider();
};

// Registers the parts-list objects and the footnote table.
void RegisterPartsListObjectClasses();
