#pragma once

// The printed table of contents and the keyword index of catalogue prints.
// The contents section prints its table over the provider's table of
// contents (chapter, the assembly's fields, its first page); the keyword
// index section, standing after the parts lists, gathers the parts-list rows
// the pass printed under their keyword (a field of the row, the material's
// text by default), sorted, each keyword with the pages it stands on. Page
// numbers are filled in after the pass, when every page is in its place, so
// they are those of the printed pages.

#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_table.h"

#include <memory>
#include <vector>

class TPrintDataObjectCatalog;

// The functions of the keyword index's cells: the keyword and its pages.
inline constexpr QStringView KeywordFunction = u"Keyword";
inline constexpr QStringView KeywordPagesFunction = u"KeywordPages";

class TPrintContentsSection : public TPrintNodeClass<TPrintContentsSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintContentsSection";

    explicit TPrintContentsSection(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    // From the first entry of the contents; the cursor is left at the start.
    bool Print() override;
};

class TPrintContentsTable : public TPrintNodeClass<TPrintContentsTable, TPrintTableObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintContentsTable";

    explicit TPrintContentsTable(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;

    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int kind, TPrintTableObjectRows &rows) override;
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    bool IsEndOfData() override;
    bool HasData() override;
    void NextRecord() override;
    qint64 SaveDataPosition() override;
    void RestoreDataPosition(qint64 position) override;
    int GetColumnPage() override { return m_columnPage; }
    void SetColumnPage(int index) override { m_columnPage = index; }

private:
    TPrintDataObjectCatalog *Provider();
    void FillEntryFields(const std::vector<TPrintPropertyTextDataField *> &fields);

    int m_columnPage = 0;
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

    // The keywords of the provider's keyword rows, sorted by their text
    // (letter case ignored); rows without text are left out.
    static std::vector<TPrintKeywordEntry> CollectKeywords(
        TPrintDataObjectCatalog &provider, const QString &field);

    // The field of a row whose text is the keyword ("MAT.M_TEXTNR").
    TPrintPropertyString *KeywordField;
    std::vector<TPrintKeywordEntry> Keywords;
    int Cursor = 0;
};

class TPrintKeywordIndexTable
    : public TPrintNodeClass<TPrintKeywordIndexTable, TPrintTableObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintKeywordIndexTable";

    explicit TPrintKeywordIndexTable(TPrintConfigBaseObject *owner);

    QString DisplayName() override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;

    void FillCells(int kind, TPrintTableObjectRows &rows) override;
    void RowsPlaced(int kind, TPrintTableObjectRows &rows) override;
    void ApplyRowFilters(int kind, TPrintTableObjectRows &rows) override;
    bool IsEndOfData() override;
    bool HasData() override;
    void NextRecord() override;
    qint64 SaveDataPosition() override;
    void RestoreDataPosition(qint64 position) override;
    int GetColumnPage() override { return m_columnPage; }
    void SetColumnPage(int index) override { m_columnPage = index; }

private:
    TPrintKeywordIndexSection *Section() const;
    const TPrintKeywordEntry *Current() const;
    void FillKeywordFields(const std::vector<TPrintPropertyTextDataField *> &fields);

    int m_columnPage = 0;
};

// The deferred fill-in of a contents entry's page (an assembly's or a
// section's).
class TAfterPrintObjectContentsPage : public TAfterPrintObject
{
public:
    TAfterPrintObjectContentsPage(
        const TPrintTableObjectCell &cell, int contents, const TPrintRect &area, int page);
    ~TAfterPrintObjectContentsPage() override;
    void Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine) override;

    std::unique_ptr<TPrintConfigBaseObject> Cell;
    qint32 Contents = -1;
    TPrintRect Area;
};

// The deferred fill-in of a keyword's pages.
class TAfterPrintObjectKeywordPages : public TAfterPrintObject
{
public:
    TAfterPrintObjectKeywordPages(const TPrintTableObjectCell &cell, std::vector<int> pages,
        const TPrintRect &area, int page);
    ~TAfterPrintObjectKeywordPages() override;
    void PageMoved(int from, int to) override;
    void Fill(TPrintConfigBaseObject *layout, TQKVPEngine *engine) override;

    std::unique_ptr<TPrintConfigBaseObject> Cell;
    std::vector<int> Pages;
    TPrintRect Area;
};

// The pages as the index prints them: their numbers, ascending, each once,
// joined by ", ".
QString KeywordPagesText(const TPrintDataObjectBase &provider, std::vector<int> pages);

void RegisterCatalogIndexClasses();
