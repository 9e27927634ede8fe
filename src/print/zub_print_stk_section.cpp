/*
 * Walks the catalogue assembly by assembly and sheet by sheet and prints the layout pages that
 * belong to each. The outer section picks a type section for the current assembly; that one has
 * the provider build its sheet index and then runs one of two page loops. How far drawings and
 * entries have come is kept in the provider, which all sections share, so the loops only ask pages
 * for pending data and move the provider on. The control sections work through the same shared
 * state: they change the provider or the layout for what prints after them.
 */
#include "print/zub_print_stk_section.h"

#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_page_index.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "model/zub_parts_list_layout.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// Compared directly with StkPageType->Value, so renumbering a kind changes which pages the loops
// below pick.
enum TStkPageKind : int {
    spkNormal = 0,
    spkDrawing = 1,
    spkPartsList = 2,
    spkStart = 3,
    spkEnd = 4,
    spkMixed = 5,
};

// Null when the node has no data object or one of another kind; callers must test for it.
TPrintDataObjectCatalog *CatalogProvider(TPrintConfigBaseObject &node)
{
    return dynamic_cast<TPrintDataObjectCatalog *>(node.DataObject());
}

// A page whose filter failed at its last print has nothing pending.
bool IsPending(TPrintPage &page)
{
    return !page.Suppressed && page.HasMoreData();
}

void HideSectionProperties(TPrintSection &section, std::initializer_list<TPrintProperty *> hidden)
{
    for (TPrintProperty *property : hidden)
        property->Visible = false;
    (void)section;
}

} // namespace

// --- print order
// ----------------------------------------------------------------------------------

QStringList TPrintPropertyStkSortTyp::OptionTexts() const
{
    // TPrintStkLstTypSection::Print takes the value 1 as the repeating order, which the second
    // text describes, so the order of the texts matters.
    return { u"!!Zeichnungen und Stückliste der Reihe nach"_s,
        u"!!Zeichnungen und Stückliste bei mehreren Blättern wiederholen"_s };
}

// --- parts-list section
// ---------------------------------------------------------------------------

TPrintStkLstSection::TPrintStkLstSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    HideSectionProperties(*this, { POffset, NameProperty() });
    UseImageIndex = new TPrintPropertyUseImageIndex(
        u"UseImageIndex"_s, this, u"!!Abgleich Zeichnung und Stückliste"_s);
}

QString TPrintStkLstSection::DisplayName()
{
    return TranslateW(u"!!Abschnitt für Stücklisten"_s);
}

bool TPrintStkLstSection::AcceptsChildClass(const QString &className)
{
    return IsPrintClassOf<TPrintStkLstTypSection>(className);
}

int TPrintStkLstSection::GetTypeSectionCount() const
{
    return CountChildrenOfClass<TPrintStkLstTypSection>();
}

TPrintStkLstTypSection *TPrintStkLstSection::GetTypeSection(int index) const
{
    return GetChildOfClass<TPrintStkLstTypSection>(index);
}

// The search does not stop at a hit, so a later section replaces an earlier one. With the types A,
// B, A, asking for A gives section 2 and asking for C falls back to section 0.
TPrintStkLstTypSection *TPrintStkLstSection::FindTypeSection(const QString &partsListType) const
{
    TPrintStkLstTypSection *found = nullptr;
    for (int i = 0; i < GetTypeSectionCount(); ++i) {
        if (GetTypeSection(i)->EbenenTyp->Value == partsListType)
            found = GetTypeSection(i);
    }
    return found ? found : GetTypeSection(0);
}

bool TPrintStkLstSection::Print()
{
    TPrintDataObjectBase *base = DataObject();
    // Tested before the page counter is touched, so a section that is filtered out leaves the
    // numbering as it was.
    if (!FilterAllows(base, *Filter))
        return false;
    if (base)
        base->StartPageCounter(PageCounter->Style, PageCounter->Restart, PageCounter->StartValue);
    ResetSection();
    // The number of the page still to come. If page 7 is the current one and nothing gets printed,
    // FirstPage is 8 and LastPage 7, an empty range; without a data object the two are 0 and -1.
    FirstPage = (base ? base->GetCurrentPage() : -1) + 1;
    if (TPrintDataObjectCatalog *provider = CatalogProvider(*this)) {
        while (!provider->AssembliesDone() && !provider->IsCancelled()) {
            // Has to come before the type section prints: only now is the current page plus one
            // the page on which the assembly begins.
            provider->NoteAssemblyPage(
                provider->GetCurrentIndex(), provider->GetCurrentPage() + 1, false);
            if (TPrintStkLstTypSection *type = FindTypeSection(provider->GetCurrentEbene()))
                type->Print();
            // Called even where no type section was found, since otherwise the loop would stay on
            // the same assembly.
            provider->NextAssembly();
        }
        provider->LastPartsListPage = provider->GetCurrentPage();
    }
    LastPage = base ? base->GetCurrentPage() : -1;
    return true;
}

// --- parts-list type section
// ----------------------------------------------------------------------

TPrintStkLstTypSection::TPrintStkLstTypSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    HideSectionProperties(*this, { NameProperty(), MainIndexData, Filter });
    EbenenTyp = new TPrintPropertyString(u"EbenenTyp"_s, this, u"!!Stücklistentyp"_s);
    PrintTyp = new TPrintPropertyStkSortTyp(u"PrintTyp"_s, this, u"!!Druckreihenfolge"_s);
    UseImageIndex = new TPrintPropertyUseImageIndex(
        u"UseImageIndex"_s, this, u"!!Abgleich Zeichnung und Stückliste"_s);
}

QString TPrintStkLstTypSection::DisplayName()
{
    return TranslateW(u"!!Stücklistentyp"_s) + u' ' + EbenenTyp->Value;
}

bool TPrintStkLstTypSection::AcceptsChildClass(const QString &className)
{
    return IsPrintClassOf<TPrintPage>(className)
        || IsPrintClassOf<TPrintPageIndexSection>(className)
        || IsPrintClassOf<TPrintPageNumberConfigSection>(className);
}

bool TPrintStkLstTypSection::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return dynamic_cast<TPrintStkLstSection *>(parent) != nullptr;
}

// The index counts only the TPrintPage children, not all children; IndexOfComponent turns a page
// back into its place among all of them.
TPrintPage *TPrintStkLstTypSection::PageAt(int index) const
{
    return GetChildOfClass<TPrintPage>(index);
}

// The page is not tested for null, so the index must be below CountChildrenOfClass<TPrintPage>().
int TPrintStkLstTypSection::PageKind(int index) const
{
    return PageAt(index)->StkPageType->Value;
}

bool TPrintStkLstTypSection::PrintPage(int index, std::set<TPrintConfigBaseObject *> &printed)
{
    TPrintPage *page = PageAt(index);
    // The place among all children. With the children section S, page 0, section T, page 1,
    // printing page 1 looks at the three before it; S is already in the set from page 0, so only T
    // is printed first.
    const int position = IndexOfComponent(page);
    for (int c = 0; c < position; ++c) {
        TPrintConfigBaseObject *child = GetChild(c);
        if (dynamic_cast<TPrintSection *>(child) && !printed.contains(child)) {
            child->Print();
            printed.insert(child);
        }
    }
    return page->Print();
}

// Chooses the field by which the provider matches drawings with entries. Typ 1 and 2 take the
// field set in the layout, and only 1 treats it as a sheet index; other values take the field from
// the configuration of the current assembly's level.
void TPrintStkLstTypSection::PrepareSheets(TPrintDataObjectCatalog &provider)
{
    const TUseImageIndexValue &value = UseImageIndex->Value;
    if (!value.Enabled) {
        provider.BuildSheetIndex(false, 2, QString(), true);
        return;
    }
    QString field;
    bool bySheetIndex = true;
    if (value.Typ == 1 || value.Typ == 2) {
        field = value.Field;
        bySheetIndex = value.Typ == 1;
    } else {
        TStuecklistenDescription description;
        provider.GetDbs().GetConfig().GetStuecklistenDescription(description);
        // Without a level description the field stays empty and bySheetIndex stays true.
        if (const TEbenenDaten *level
            = description.GetEbeneOrStandard(provider.GetCurrentEbene())) {
            if (!level->BlattIndexFeld.isEmpty()) {
                field = level->BlattIndexFeld;
            } else {
                // Without a sheet index field, the first InLinks field with a name is used
                // instead. If B and C of the fields A, B, C are marked, the loop stops at B.
                bySheetIndex = false;
                for (int i = 0; i < level->Count() && field.isEmpty(); ++i) {
                    if (level->GetFeld(i)->InLinks)
                        field = level->GetFeld(i)->Name();
                }
            }
        }
    }
    provider.BuildSheetIndex(true, 2, field, bySheetIndex);
}

bool TPrintStkLstTypSection::Print()
{
    TPrintDataObjectCatalog *provider = CatalogProvider(*this);
    if (!provider)
        return TPrintSection::Print();
    // Lives for one call, that is for one assembly: a child section is printed once however many
    // sheets and passes there are, and again for the next assembly.
    std::set<TPrintConfigBaseObject *> printed;
    provider->StartPageCounter(PageCounter->Style, PageCounter->Restart, PageCounter->StartValue);
    ResetSection();
    FirstPage = provider->GetCurrentPage() + 1;
    // The sheet index must be built before FirstSheet, and it depends on the current assembly, so
    // it is made anew on each call.
    PrepareSheets(*provider);
    provider->FirstSheet();
    const bool done = PrintTyp->Value == 1 ? PrintRepeating(*provider, printed)
                                           : PrintInSequence(*provider, printed);
    // A cancelled or stopped run leaves here, without the remaining sections and with LastPage not
    // updated.
    if (!done)
        return false;
    // PrintPage only reaches sections that stand before a page it prints. Those after the last
    // such page, or all of them if no page was printed, follow here.
    for (int c = 0; c < GetChildCount(); ++c) {
        TPrintConfigBaseObject *child = GetChild(c);
        if (dynamic_cast<TPrintSection *>(child) && !printed.contains(child)) {
            child->Print();
            printed.insert(child);
        }
    }
    LastPage = provider->GetCurrentPage();
    return true;
}

// Exhausts the pages in layout order on each sheet. With a drawing page that needs three prints
// and a parts-list page that needs two, the sheet comes out as drawing, drawing, drawing, list,
// list.
bool TPrintStkLstTypSection::PrintInSequence(
    TPrintDataObjectCatalog &provider, std::set<TPrintConfigBaseObject *> &printed)
{
    const int pages = CountChildrenOfClass<TPrintPage>();
    for (int sheet = 0; !provider.SheetsDone(); ++sheet) {
        // End pages wait for PrintEndPages, and start pages belong to the first sheet only.
        const auto passed = [&](int j) {
            const int kind = PageKind(j);
            return kind == spkEnd || (kind == spkStart && sheet > 0);
        };
        for (int i = 0; i < pages; ++i) {
            if (provider.IsCancelled())
                return false;
            if (passed(i))
                continue;
            PrintPage(i, printed);
            // After page i, the pages up to and including it are searched for pending data. A
            // successful repeat starts the search again at page 0, since earlier pages come first;
            // a failed one moves on, so that a page that cannot print does not hold the loop.
            for (int j = 0; j <= i;) {
                if (passed(j) || !IsPending(*PageAt(j))) {
                    ++j;
                    continue;
                }
                if (provider.IsCancelled() || provider.RunStopped())
                    return false;
                j = RepeatPage(*PageAt(j)) ? 0 : j + 1;
            }
        }
        provider.NextSheet();
    }
    return PrintEndPages(provider, printed);
}

// Prints a sheet in passes, so that the shorter side accompanies each part of the longer one. With
// one drawing and three pages of entries the result is drawing, list 1, drawing, list 2, drawing,
// list 3: the drawings are used up in pass 0 and therefore restarted before passes 1 and 2.
bool TPrintStkLstTypSection::PrintRepeating(
    TPrintDataObjectCatalog &provider, std::set<TPrintConfigBaseObject *> &printed)
{
    const int pages = CountChildrenOfClass<TPrintPage>();
    for (int sheet = 0; !provider.SheetsDone(); ++sheet) {
        bool drawingsUsedFirst = false;
        bool entriesUsedFirst = false;
        std::pair<int, int> lastPosition = { -1, -1 };
        for (int pass = 0;; ++pass) {
            if (pass > 0) {
                // Only a side finished in pass 0 is rewound. One that needs several passes has to
                // carry on from its cursor, or it would show its first part again and again.
                if (drawingsUsedFirst)
                    provider.RestartDrawings();
                if (entriesUsedFirst)
                    provider.RestartEntries();
            }
            const bool startPages = pass == 0 && sheet == 0;
            for (int i = 0; i < pages; ++i) {
                const int kind = PageKind(i);
                if (kind == spkEnd || (kind == spkStart && !startPages))
                    continue;
                if (provider.IsCancelled())
                    return false;
                PrintPage(i, printed);
                for (int j = 0; j <= i;) {
                    const int back = PageKind(j);
                    // Drawing, parts-list and mixed pages are left out of the repeats within a
                    // pass. What they still have pending waits for the next pass, which is what
                    // makes the two sides alternate.
                    const bool again = back == spkNormal || (back == spkStart && startPages);
                    if (!again || !IsPending(*PageAt(j))) {
                        ++j;
                        continue;
                    }
                    if (provider.IsCancelled() || provider.RunStopped())
                        return false;
                    j = RepeatPage(*PageAt(j)) ? 0 : j + 1;
                }
            }
            // Both start as true so that a layout without pages for one side counts that side as
            // finished and does not wait for it. A mixed page answers for both sides; with several
            // pages for a side, the last one's answer stands.
            bool drawingsUsed = true;
            bool entriesUsed = true;
            for (int i = 0; i < pages; ++i) {
                TPrintPage &page = *PageAt(i);
                const int kind = PageKind(i);
                if (kind == spkDrawing || kind == spkMixed)
                    drawingsUsed = page.Suppressed || !page.HasMoreDrawings();
                if (kind == spkPartsList || kind == spkMixed)
                    entriesUsed = page.Suppressed || !page.HasMoreRows();
            }
            if (pass == 0) {
                drawingsUsedFirst = drawingsUsed;
                entriesUsedFirst = entriesUsed;
            }
            if (drawingsUsed && entriesUsed)
                break;
            // a pass that moved neither side on would be repeated for ever
            const std::pair<int, int> position
                = { provider.GetEntryCursor(), provider.Cursor.DrawingCursor };
            if (position == lastPosition || provider.RunStopped())
                break;
            lastPosition = position;
        }
        provider.NextSheet();
    }
    return PrintEndPages(provider, printed);
}

// Runs once after the last sheet, and also when there were no sheets. Repeats are sought among the
// end pages up to i only, so data still pending on other kinds of page is not picked up here.
bool TPrintStkLstTypSection::PrintEndPages(
    TPrintDataObjectCatalog &provider, std::set<TPrintConfigBaseObject *> &printed)
{
    const int pages = CountChildrenOfClass<TPrintPage>();
    for (int i = 0; i < pages; ++i) {
        if (PageKind(i) != spkEnd)
            continue;
        if (provider.IsCancelled())
            return false;
        PrintPage(i, printed);
        for (int j = 0; j <= i;) {
            if (PageKind(j) != spkEnd || !IsPending(*PageAt(j))) {
                ++j;
                continue;
            }
            if (provider.RunStopped())
                return false;
            j = RepeatPage(*PageAt(j)) ? 0 : j + 1;
        }
    }
    return true;
}

// --- control sections
// -----------------------------------------------------------------------------

TPrintDataControlSection::TPrintDataControlSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    HideSectionProperties(*this, { Font, POffset, PageCounter, Filter, MainIndexData });
    StichWortRewind = new TPrintPropertyBool(
        u"StichWortRewind"_s, this, u"!!Stichwortverzeichnis erneut drucken"_s);
    StichWortReReadAllItems = new TPrintPropertyBool(u"StichWortReReadAllItems"_s, this,
        u"!!Daten für das Stichwortverzeichnis komplett neu ermitteln"_s);
    StichWortSort = new TPrintPropertySort(
        u"StichWortSort"_s, this, u"!!Sortierung des Stichwortverzeichnisses"_s);
    StichWortSort->SetTables({ u"KATALOG"_s, u"MAT"_s, u"PREISE"_s });
    StichWortSort->AllowHigherLevel = true;
    StichWortGrouping = new TPrintPropertyGrouping(
        u"StichWortGrouping"_s, this, u"!!Gruppierung des Stichwortverzeichnisses"_s);
    StichWortGrouping->Sort->SetTables({ u"KATALOG"_s, u"MAT"_s, u"PREISE"_s });
}

QString TPrintDataControlSection::DisplayName()
{
    return TranslateW(u"!!Steuerungsabschnitt"_s) + u' ' + Name();
}

bool TPrintDataControlSection::Print()
{
    TPrintDataObjectCatalog *provider = CatalogProvider(*this);
    // Independent of the rewind below: the rows can be read again while cursor, sort and grouping
    // stay as they are.
    if (provider && StichWortReReadAllItems->Value)
        provider->ReReadKeywordRows();
    if (!StichWortRewind->Value)
        return true;
    // Puts the keyword index back to its first row, so that a following index section prints it
    // from the start.
    if (provider)
        provider->CursorData.KeywordCursor = 0;
    // Looked up without regard to the provider, so the sort and grouping are set even when the
    // data object is not a catalogue.
    if (auto *layout = FindAncestor<TPrintConfig>()) {
        layout->SetRunSort(*StichWortSort);
        layout->SetRunGrouping(*StichWortGrouping);
    }
    return true;
}

TPrintPageNumberConfigSection::TPrintPageNumberConfigSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    // PageCounter is not hidden here, unlike in the other two control sections, because it is the
    // setting this section exists for. There is no Print of its own; the inherited one is used.
    HideSectionProperties(*this, { Font, POffset, MainIndexData, Filter });
}

QString TPrintPageNumberConfigSection::DisplayName()
{
    return TranslateW(u"!!Steuerungsabschnitt Seitennummerierung"_s);
}

TPrintMultiLanguageSection::TPrintMultiLanguageSection(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    HideSectionProperties(*this, { Font, POffset, MainIndexData, PageCounter, Filter });
    MultiLangCount = new TPrintPropertyInteger(u"multilangcount"_s, this, u"!!Anzahl Sprachen"_s);
}

QString TPrintMultiLanguageSection::DisplayName()
{
    return TranslateW(u"!!Steuerungsabschnitt Sprachwiederholungen"_s);
}

// Each language is put in first place in the provider's own list while the pages print. With de,
// en, fr and a count of 2, the first run sees de, en, fr and the second en, en, fr; afterwards de
// is back in front. The result is that of the last run, and false when the count is 0.
bool TPrintMultiLanguageSection::Print()
{
    TPrintDataObjectCatalog *provider = CatalogProvider(*this);
    if (!provider || provider->Languages.isEmpty())
        return false;
    QStringList &languages = provider->Languages;
    const QString remembered = languages.first();
    bool result = false;
    try {
        // A count greater than the number of languages is cut to the list.
        for (int i = 0; i < MultiLangCount->Value && i < languages.size(); ++i) {
            if (i > 0)
                languages[0] = languages.at(i);
            result = TPrintSection::Print();
        }
    } catch (...) {
        // The list belongs to the provider and outlives this section, so the first language must
        // be put back on an exception too, or whatever prints later would use the wrong one.
        languages[0] = remembered;
        throw;
    }
    languages[0] = remembered;
    return result;
}

void RegisterCatalogSectionClasses()
{
    RegisterPrintClass<TPrintStkLstSection>(1);
    RegisterPrintClass<TPrintStkLstTypSection>(1);
    RegisterPrintClass<TPrintDataControlSection>(1);
    RegisterPrintClass<TPrintPageNumberConfigSection>(1);
    RegisterPrintClass<TPrintMultiLanguageSection>(1);
}
