/*
 * Defines the parts-list layout: a root that holds sections, and sections that hold page
 * templates. A layout is either loaded from the configuration or built by BuildDefaultLayout. On
 * printing, the root starts the provider's run, picks the one section that fits the type of the
 * current module, has the entries sorted and lets that section print. The section matches entries
 * with drawings, removes what the choices exclude and then repeats its page templates for each
 * sheet. Both share the provider as data object, so the order of these steps matters.
 */
#include "print/runs/zub_print_stk_liste.h"

#include "print/runs/zub_print_stk_liste_data.h"
#include "print/zub_print_layout_builders.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_kinds.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_partslist_objects.h"
#include "print/zub_print_layout_text_data.h"

#include "config/zub_config.h"
#include "model/zub_parts_list_layout.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// The positions belong together and have to be changed together. The area runs from 150 across
// 2550 to 2700, where the identifier (1750 plus 950) ends too. Downwards it runs from 200 to 1900,
// which leaves 50 before the page number at 1950.
constexpr int HeaderX = 150;
constexpr int HeaderY = 120;
constexpr int AreaY = 200;
constexpr int AreaWidth = 2550;
constexpr int AreaHeight = 1700;
constexpr int IdentifierX = 1750;
constexpr int PageNumberY = 1950;
constexpr int PageNumberRight = 2700;

} // namespace

// --- layout root -------------------------------------------------------------------------------

TPrintConfigStkListe::TPrintConfigStkListe(TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    // Font, paper and duplex are hidden and marked as not stored. The font and paper values are
    // set only here, as ResetLayout does not touch them.
    Font->Visible = false;
    Font->Stored = false;
    Font->Font.SetName(GetDefaultPrintFontName());
    Font->Font.SetUseSystemFont(true);
    Font->Font.SetSize(8);
    PageSize->Visible = false;
    PageSize->Stored = false;
    PageSize->PageSize.SetPaperType(5);
    Duplex->Visible = false;
    Duplex->Stored = false;
    ResetLayout();
}

// Brings the layout back to no children, QuerDruck on and a default offset. Constructor, loading
// and default build all pass through here, so none of them adds to sections left from before.
void TPrintConfigStkListe::ResetLayout()
{
    ClearChildren();
    QuerDruck->Value = true;
    POffset->SetOffset(TPrintOffset());
}

void TPrintConfigStkListe::LoadFromConfig(TZubConfig &config, const QString &path)
{
    ResetLayout();
    TPrintConfigBase::LoadFromConfig(config, path);
}

// Reads from the fixed LayoutKey. If nothing is stored there the layout may stay empty, so callers
// test IsEmpty afterwards and build the default.
void TPrintConfigStkListe::LoadLayout(TZubConfig &config)
{
    LoadFromConfig(config, LayoutKey.toString());
}

// Puts the heading and the page number, and on request the catalogue identifier, on a page of the
// default layout. Both default pages call it, so their headers stay alike.
void TPrintConfigStkListe::AddPageHeader(TPrintPage &page, bool withIdentifier)
{
    auto *heading = new TPrintViewerStkLstHeading(&page);
    PlacePageObject(*heading, HeaderX, HeaderY, 1550, 200);
    heading->Font->Font.SetSize(10);
    // Adds one style bit and keeps those the font already has.
    heading->Font->Font.SetStyle(quint8(heading->Font->Font.Style() | 1));

    int numberWidth = PageNumberRight;
    if (withIdentifier) {
        TPrintDataTextObject *identifier = AddDefaultDataText(page, u"!!Katalogkennung"_s,
            { { tdkFunction, u"CD_Kennung"_s } }, [](const QString &language) {
                return TranslateW(u"!!Katalogkennung"_s, language) + u": %1"_s;
            });
        // The heading starts at 150 and is 1550 wide, so it ends at 1700, 50 before the
        // identifier.
        PlacePageObject(*identifier, IdentifierX, HeaderY, 950, 200);
        identifier->Align->SetAlign(2);
        numberWidth = 950;
    }
    // The placeholders follow the order of the functions: %1 is Page and %2 is AllPages, so page 3
    // of 12 reads "Seite 3 von 12" in German. The text is built by a function of the language,
    // because it can be needed in another language than that of the interface.
    TPrintDataTextObject *number = AddDefaultDataText(page, u"!!Seitenzahl"_s,
        { { tdkFunction, u"Page"_s }, { tdkFunction, u"AllPages"_s } },
        [](const QString &language) {
            return TranslateW(u"!!Seite"_s, language) + u" %1 "_s + TranslateW(u"!!von"_s, language)
                + u" %2"_s;
        });
    PlacePageObject(*number, HeaderX, PageNumberY, numberWidth, 100);
}

void TPrintConfigStkListe::BuildDefaultLayout()
{
    ResetLayout();
    // Read while the layout is built, so a later change of the setting has no effect on a layout
    // that already has its pages.
    const bool withIdentifier = Config().ReadBool(u"VIEWER\\MitKennung"_s, false);
    // Being the only section, it is what FindSection returns for whatever parts-list type is
    // printed.
    auto *section = new TPrintDataObjectStkListeViewerSection(this);

    // The drawing page is created before the list page, and this order of the children puts the
    // drawings in front of the entries.
    auto *drawingPage = new TPrintPage(section);
    drawingPage->NameProperty()->Value = TranslateW(u"!!Zeichnung"_s);
    drawingPage->UseDataState->Value = true;
    AddPageHeader(*drawingPage, withIdentifier);
    auto *drawing = new TPrintViewerDrawingObject(drawingPage);
    PlacePageObject(*drawing, HeaderX, AreaY, AreaWidth, AreaHeight);
    drawing->Scale->Value = true;
    drawing->Turn->Value = true;
    drawing->Align->SetAlign(4);

    auto *listPage = new TPrintPage(section);
    listPage->NameProperty()->Value = TranslateW(u"!!Stückliste"_s);
    listPage->UseDataState->Value = true;
    AddPageHeader(*listPage, withIdentifier);
    auto *list = new TPrintViewerStkLstAutoObject(listPage);
    PlacePageObject(*list, HeaderX, AreaY, AreaWidth, AreaHeight);
    // the list ends with its last entry: no page of empty ruled rows after it
    list->PrintAllRows->Value = false;
}

bool TPrintConfigStkListe::AcceptsChildClass(const QString &className)
{
    // This class name is accepted without a lookup. Other names must be registered and must be the
    // parts-list section or derived from it.
    if (className == u"TPrintSection"_s)
        return true;
    return FindPrintClass(className)
        && IsPrintClassOf<TPrintDataObjectStkListeViewerSection>(className);
}

QString TPrintConfigStkListe::ChooseDataField(
    const QStringList &tables, const QString &current, quint32, int dataContext)
{
    // A copy, so that the extra table does not end up in the caller's list. IMAGES is offered only
    // in the parts-list context.
    QStringList offered = tables;
    if (dataContext == pdcPartsListType)
        offered.append(u"IMAGES"_s);
    TVirtualUserTables virtualTables;
    AddPluginChooserTables(*this, dataContext, virtualTables);
    return RunPrintFieldChooser(
        Config(), offered, virtualTables, current, TPrintConfigBaseObject::DefaultDataFieldOptions);
}

void TPrintConfigStkListe::GetPageDataFlowKeys(QStringList &keys)
{
    // Replaces what the caller's list held. Each key needs its branch in GetPageDataFlowText,
    // which returns an empty text for keys it does not know.
    keys = { TPrintDataObjectBaseStkListen::BeginOfModuleEntry.toString(),
        TPrintDataObjectBaseStkListen::EndOfModuleEntry.toString(),
        TPrintDataObjectBaseStkListen::BeginOfModuleImages.toString(),
        TPrintDataObjectBaseStkListen::EndOfModuleImages.toString() };
}

void TPrintConfigStkListe::GetPageDataFlowText(const QString &key, QString &text)
{
    if (key == TPrintDataObjectBaseStkListen::BeginOfModuleEntry)
        text = TranslateW(u"!!Anfang der Stückliste"_s);
    else if (key == TPrintDataObjectBaseStkListen::EndOfModuleEntry)
        text = TranslateW(u"!!Ende der Stückliste"_s);
    else if (key == TPrintDataObjectBaseStkListen::BeginOfModuleImages)
        text = TranslateW(u"!!Anfang der Zeichnungen"_s);
    else if (key == TPrintDataObjectBaseStkListen::EndOfModuleImages)
        text = TranslateW(u"!!Ende der Zeichnungen"_s);
    else
        text.clear();
}

// Finds the section for a type, with the first section as fallback. With sections of the types A
// and B, B gives the second and an unknown C gives the first. If several sections have the same
// type, the last one wins. Without sections the result is null.
TPrintDataObjectStkListeViewerSection *TPrintConfigStkListe::FindSection(
    const QString &partsListType) const
{
    TPrintDataObjectStkListeViewerSection *first = nullptr;
    TPrintDataObjectStkListeViewerSection *found = nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        auto *section = dynamic_cast<TPrintDataObjectStkListeViewerSection *>(GetChild(i));
        if (!section)
            continue;
        if (!first)
            first = section;
        if (section->EbenenTyp->Value == partsListType)
            found = section;
    }
    return found ? found : first;
}

bool TPrintConfigStkListe::Print()
{
    // The root also works without a provider: other children still print, while a section returns
    // at once because it needs one.
    auto *provider = dynamic_cast<TPrintDataObjectBaseStkListen *>(DataObject());
    if (provider)
        provider->StartRun();
    // The type comes from the record that is current after StartRun. Without a record it is empty,
    // and FindSection then looks for a section without a type or takes the first.
    const TZubRecord *head = provider ? provider->GetCurrentRecord() : nullptr;
    TPrintDataObjectStkListeViewerSection *printed
        = FindSection(head ? head->ValueOrEmpty(u"K_EBENE"_s) : QString());
    // Children print in their stored order. Of the parts-list sections only the chosen one prints;
    // the others are skipped. Cancelling is noticed between two children.
    for (int i = 0; i < GetChildCount(); ++i) {
        if (provider && provider->IsCancelled())
            break;
        TPrintConfigBaseObject *child = GetChild(i);
        if (!dynamic_cast<TPrintDataObjectStkListeViewerSection *>(child)) {
            child->Print();
        } else if (child == printed) {
            // Sorting has to come before the section's Print, which works through the entries in
            // the order it finds them.
            if (provider)
                provider->SortEntries(printed->GetEntrySort());
            printed->Print();
        }
    }
    // Skipped after a cancel, since the pass is then incomplete.
    if (provider && !provider->IsCancelled())
        provider->AfterPass(this, Engine());
    return true;
}

// --- parts-list section ------------------------------------------------------------------------

TPrintDataObjectStkListeViewerSection::TPrintDataObjectStkListeViewerSection(
    TPrintConfigBaseObject *owner)
    : TPrintNodeClass(owner)
{
    NameProperty()->Visible = false;
    MainIndexData->Visible = false;
    EbenenTyp = new TPrintPropertyString(u"EbenenTyp"_s, this, u"!!Stücklistentyp"_s);
    const QStringList tables { u"KATALOG"_s, u"MAT"_s, u"PREISE"_s };
    StuecklistenSort = new TPrintPropertySort(
        u"StuecklistenSort"_s, this, u"!!Sortierung der Stücklisteneinträge"_s);
    StuecklistenSort->SetTables(tables);
    StuecklistenSortIntern = new TPrintPropertySort(
        u"StuecklistenSortIntern"_s, this, u"!!Sortierung der Stücklisteneinträge"_s);
    StuecklistenSortIntern->SetTables(tables);
    // The internal sort and the matching below are worked out anew for a run, so they are neither
    // shown to the designer nor stored with the layout.
    StuecklistenSortIntern->Visible = false;
    StuecklistenSortIntern->Stored = false;
    UseImageIndex = new TPrintPropertyUseImageIndex(
        u"UseImageIndex"_s, this, u"!!Abgleich Zeichnung und Stückliste"_s);
    UseImageIndex->Visible = false;
    UseImageIndex->Stored = false;
}

// Gives null if the data object is missing or of another class, so callers have to test the
// result.
TPrintDataObjectStkListe *TPrintDataObjectStkListeViewerSection::Provider()
{
    return dynamic_cast<TPrintDataObjectStkListe *>(DataObject());
}

QString TPrintDataObjectStkListeViewerSection::DisplayName()
{
    return TranslateW(u"!!Stücklistentyp"_s) + u' ' + EbenenTyp->Value;
}

bool TPrintDataObjectStkListeViewerSection::CanBeChildOf(TPrintConfigBaseObject *parent)
{
    return dynamic_cast<TPrintConfigStkListe *>(parent) != nullptr;
}

// Returns the sort set in the layout or, if that has no fields, one made from the sort field
// configured for the module's level. The result is a property of the section and must not be
// deleted. It can be empty if the level has no sort field.
TPrintPropertySort *TPrintDataObjectStkListeViewerSection::GetEntrySort()
{
    if (StuecklistenSort->GetFieldCount() > 0)
        return StuecklistenSort;
    // Cleared first, as the property outlives the call and would otherwise collect one more field
    // with each run.
    StuecklistenSortIntern->Clear();
    TPrintDataObjectStkListe *provider = Provider();
    TStuecklistenDescription description;
    Config().GetStuecklistenDescription(description);
    const TEbenenDaten *level
        = description.GetEbeneOrStandard(provider ? provider->GetModuleEbene() : QString());
    if (level && !level->SortFeld.isEmpty()) {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = tdkDatabase;
        field->Value = level->SortFeld;
        StuecklistenSortIntern->AddField(std::move(field));
    }
    return StuecklistenSortIntern;
}

bool TPrintDataObjectStkListeViewerSection::Print()
{
    TPrintDataObjectStkListe *provider = Provider();
    if (!provider)
        return false;
    // A reference, so the assignments below change the property itself and not a copy. It is reset
    // first so that no matching from an earlier run remains.
    TUseImageIndexValue &matching = UseImageIndex->Value;
    matching = TUseImageIndexValue();
    TStuecklistenDescription description;
    Config().GetStuecklistenDescription(description);
    const TEbenenDaten *level = description.GetEbeneOrStandard(provider->GetModuleEbene());
    bool bySheetIndex = false;
    // A configured sheet index field comes first and serves both cases. Without it, matching by
    // the key field (KATALOG.K_POS if none is set) is used only for the items of the current
    // drawing; a print of all drawings then runs unmatched.
    if (level && (provider->ItemsOfCurrentDrawing || provider->AllDrawings)) {
        if (!level->BlattIndexFeld.isEmpty()) {
            matching = { true, 1, level->BlattIndexFeld };
            bySheetIndex = true;
        } else if (provider->ItemsOfCurrentDrawing) {
            const QString key = level->KeyFeld.isEmpty() ? u"KATALOG.K_POS"_s : level->KeyFeld;
            matching = { true, 2, key };
        }
    }
    // The index must exist before entries are dropped, and entries must be dropped before the
    // drawings are deleted below, because the drawings decide which entries stay.
    provider->BuildSheetIndex(matching.Enabled, 1, matching.Field, bySheetIndex);
    if (matching.Enabled && provider->ItemsOfCurrentDrawing)
        provider->DropEntriesWithoutDrawing();
    // the entries are matched: without drawings only the entries print
    if (!provider->PrintDrawings) {
        // Deletes from the front until none is left, as the count shrinks with each step.
        while (provider->Drawings.Count() > 0)
            provider->DeleteDrawing(0);
    }
    ResetSection();
    // If the provider stands at page 4, the section begins with page 5; after three more pages
    // LastPage becomes 7. If no page is added, LastPage is smaller than FirstPage.
    FirstPage = provider->GetCurrentPage() + 1;
    // The page templates run once for each sheet. A failure ends the section at once and leaves
    // LastPage as it was.
    for (provider->FirstSheet(); !provider->SheetsDone(); provider->NextSheet()) {
        if (!PrintPageTemplates())
            return false;
    }
    LastPage = provider->GetCurrentPage();
    return true;
}

void RegisterPartsListRunClasses()
{
    RegisterPrintClass<TPrintConfigStkListe>(1);
    RegisterPrintClass<TPrintDataObjectStkListeViewerSection>(1);
    RegisterPrintLayoutKind({ 1, TPrintConfigStkListe::StaticClassName.toString(),
        u"!!Stückliste drucken"_s, TPrintConfigStkListe::LayoutKey.toString(),
        [](TZubConfig &config, TPrintConfigBaseObject *parent) {
            // Created without an owner, so the returned pointer alone is responsible for the
            // layout. An empty stored layout is replaced by the default here as well, just as in
            // the print run.
            auto layout = std::make_unique<TPrintConfigStkListe>(nullptr);
            layout->SetParent(parent);
            layout->LoadLayout(config);
            if (layout->IsEmpty())
                layout->BuildDefaultLayout();
            return std::unique_ptr<TPrintConfigBaseObject>(std::move(layout));
        },
        [](TPrintConfigBaseObject &root) {
            // A root of another class is left unchanged.
            if (auto *layout = dynamic_cast<TPrintConfigStkListe *>(&root))
                layout->BuildDefaultLayout();
        } });
}
