#pragma once

// The printed table of contents and the keyword index of catalogue prints.
// The contents section prints its table over the provider's table of
// contents (chapter, the assembly's fields, its first page); the keyword
// index section, standing after the parts lists, gathers the parts-list rows
// the pass printed under their keyword (a field of the row, the material's
// text by default), sorted, each keyword with the pages it stands on. Page
// numbers are filled in after the pass, when every page is in its place, so
// they are those of the printed pages.

#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_table.h"

#include <span>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

// The functions of the keyword index's cells: the keyword and its pages.
inline constexpr QStringView KeywordFunction = u"Keyword";
inline constexpr QStringView KeywordPagesFunction = u"KeywordPages";

// The table of an index section: one data row per entry of the index;
// the cells that print page numbers wait for the end of the pass, when
// every page is in its place (a deferred fill-in each).
class TPrintIndexTable : public TPrintTableObject
{
public:
    using TPrintTableObject::TPrintTableObject;

    void BeginRun() override;
    void EndRun() override;
    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int kind, TPrintTableObjectRows &rows) override;
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    bool IsEndOfData() override { return EntryDone(); }
    bool HasData() override { return HasEntries(); }
    void NextRecord() override { NextEntry(); }
    qint64 SaveDataPosition() override { return EntryCursor(); }
    void RestoreDataPosition(qint64 position) override { SetEntryCursor(int(position)); }
    int GetColumnPage() override { return m_columnPage; }
    void SetColumnPage(int index) override { m_columnPage = index; }

protected:
    // The index's entries and its cursor.
    virtual bool EntryDone() = 0;
    virtual bool HasEntries() = 0;
    virtual void NextEntry() = 0;
    virtual int EntryCursor() = 0;
    virtual void SetEntryCursor(int cursor) = 0;
    // The fields of a data row filled in for the current entry.
    virtual void FillEntryFields(const std::vector<TPrintPropertyTextDataField *> &fields) = 0;
    // The functions whose cells are filled in after the pass.
    virtual std::span<const QStringView> DeferredFunctions() const = 0;
    // The deferred fill-in of such a cell of the current entry.
    virtual std::unique_ptr<TAfterPrintObject> DeferCell(
        std::shared_ptr<TPrintConfigBaseObject> cell, const TPrintRect &area, int page)
        = 0;

private:
    // The copy of the cell (at row and column of the data group) that its
    // deferred fill-in prints: one copy serves every entry of the run where
    // the cell does not show the entry's own fields.
    std::shared_ptr<TPrintConfigBaseObject> CellCopy(
        const TPrintTableObjectCell &cell, int row, int column);

    int m_columnPage = 0;
    // by column page, row and column
    std::map<std::tuple<int, int, int>, std::shared_ptr<TPrintConfigBaseObject>> m_cellCopies;
};

class TPrintContentsSection : public TPrintNodeClass<TPrintContentsSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintContentsSection";

    explicit TPrintContentsSection(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    // From the first entry of the contents; the cursor is left at the start.
    bool Print() override;
};

class TPrintContentsTable : public TPrintNodeClass<TPrintContentsTable, TPrintIndexTable>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintContentsTable";

    explicit TPrintContentsTable(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;

protected:
    bool EntryDone() override;
    bool HasEntries() override;
    void NextEntry() override;
    int EntryCursor() override;
    void SetEntryCursor(int cursor) override;
    void FillEntryFields(const std::vector<TPrintPropertyTextDataField *> &fields) override;
    std::span<const QStringView> DeferredFunctions() const override;
    std::unique_ptr<TAfterPrintObject> DeferCell(std::shared_ptr<TPrintConfigBaseObject> cell,
        const TPrintRect &area, int page) override;

private:
    TPrintDataObjectCatalog *Provider();
};

// One keyword of the index: its text and the pages (from 0, ascending, each
// once) of the rows that carry it.
struct TPrintKeywordEntry {
    QString Text;
    std::vector<int> Pages;
};

class TPrintKeywordIndexSection
    : public TPrintNodeClass<TPrintKeywordIndexSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintKeywordIndexSection";

    explicit TPrintKeywordIndexSection(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    // Gathers the keywords of the rows printed so far, then prints.
    bool Print() override;

    // The rows whose texts are read together: one statement with a value for
    // each of their text numbers. The SQL trace keeps the last hundred
    // statements with their values (and the statement cache the last ones),
    // so larger batches hold tens of megabytes there long after the keywords
    // are read.
    static constexpr int KeywordBatchRows = 100;
    // The keywords of the provider's keyword rows, sorted by their text
    // (letter case ignored); rows without text are left out. The rows'
    // texts are read in batches of that many rows.
    static std::vector<TPrintKeywordEntry> CollectKeywords(TPrintDataObjectCatalog &provider,
        const QString &field, int batchRows = KeywordBatchRows);

    // The field of a row whose text is the keyword ("MAT.M_TEXTNR").
    TPrintPropertyString *KeywordField;
    std::vector<TPrintKeywordEntry> Keywords;
    int Cursor = 0;
};

class TPrintKeywordIndexTable
    : public TPrintNodeClass<TPrintKeywordIndexTable, TPrintIndexTable>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintKeywordIndexTable";

    explicit TPrintKeywordIndexTable(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;

protected:
    bool EntryDone() override { return Current() == nullptr; }
    bool HasEntries() override;
    void NextEntry() override;
    int EntryCursor() override;
    void SetEntryCursor(int cursor) override;
    void FillEntryFields(const std::vector<TPrintPropertyTextDataField *> &fields) override;
    std::span<const QStringView> DeferredFunctions() const override;
    std::unique_ptr<TAfterPrintObject> DeferCell(std::shared_ptr<TPrintConfigBaseObject> cell,
        const TPrintRect &area, int page) override;

private:
    TPrintKeywordIndexSection *Section() const;
    const TPrintKeywordEntry *Current() const;
};

// The deferred fill-in of a contents entry's page (an assembly's or a
// section's).
class TAfterPrintObjectContentsPage : public TAfterPrintObjectCell
{
public:
    TAfterPrintObjectContentsPage(std::shared_ptr<TPrintConfigBaseObject> cell, int contents,
        const TPrintRect &area, int page);

    qint32 Contents = -1;

protected:
    void FillDeferredFields(TPrintDataObjectCatalog &provider,
        const std::vector<TPrintPropertyTextDataField *> &fields) override;
};

// The deferred fill-in of a keyword's pages.
class TAfterPrintObjectKeywordPages : public TAfterPrintObjectCell
{
public:
    TAfterPrintObjectKeywordPages(std::shared_ptr<TPrintConfigBaseObject> cell,
        std::vector<int> pages, const TPrintRect &area, int page);
    void PageMoved(int from, int to) override;

    std::vector<int> Pages;

protected:
    void FillDeferredFields(TPrintDataObjectCatalog &provider,
        const std::vector<TPrintPropertyTextDataField *> &fields) override;
};

// The pages as the index prints them: their numbers, ascending, each once,
// joined by ", ".
QString KeywordPagesText(const TPrintDataObjectBase &provider, std::vector<int> pages);

void RegisterCatalogIndexClasses();
