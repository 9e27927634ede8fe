/*
 * Supplies the main window's parts-list, documentation and schematics pages and enters them in the
 * factory table. The page classes join a ready-made form with the link interface the main window
 * calls, so most methods just hand the call to the form, and a few reorder arguments or translate
 * callbacks. RegisterCatalogPages connects everything: structurePage leads to the CreateStructure
 * functions, which configure a page and put it at the position from the request, while catalogPage
 * makes a page from its kind alone. Order requests take the opposite way, from the parts list
 * through the application events to the main window.
 */
#include "app/widgets/zub_parts_list_page.h"

#include "app/widgets/zub_main_window_services.h"
#include "app/zub_link_commands.h"
#include "documents/widgets/zub_doku_viewer_factory.h"
#include "documents/widgets/zub_links_to_doku.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_tree_view.h"
#include "plugins/zub_plugin_records.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_app_events.h"

using namespace Qt::StringLiterals;

TMainPartsListPage::TMainPartsListPage(QWidget *owner)
    : TFormTreeImageView(owner)
{
}

void TMainPartsListPage::ShowModule(
    const QString &assembly, const QString &version, int sheet, bool allowPreview)
{
    // The class name in front of the call is essential: without it the call would find this
    // override again and recurse without end. The same holds for the other methods here that
    // forward to a base method of the same name and parameters.
    TFormTreeImageView::ShowModule(assembly, version, sheet, allowPreview);
}

bool TMainPartsListPage::SelectMaterial(const QString &material, const QString &version)
{
    return TFormTreeImageView::SelectMaterial(material, version);
}

int TMainPartsListPage::SheetCount()
{
    return TFormTreeImageView::SheetCount();
}

void TMainPartsListPage::ShowSheet(int index)
{
    TFormTreeImageView::ShowSheet(index);
}

bool TMainPartsListPage::SelectRow(const QString &row, bool testOnly)
{
    return TFormTreeImageView::SelectRow(row, testOnly);
}

void TMainPartsListPage::ShowModuleWithPath(const TNavigationPath &path)
{
    TFormTreeImageView::ShowModuleWithPath(path);
}

void TMainPartsListPage::ShowPathTo(
    const TNavigationPath &path, const QString &assembly, const QString &version)
{
    TFormTreeImageView::ShowPathTo(path, assembly, version);
}

void TMainPartsListPage::MarkForReload()
{
    TFormTreeImageView::MarkForReload();
}

void TMainPartsListPage::SetRowMarker(TRowMarker marker)
{
    // An empty marker removes the callback, so the parts list has nothing left to ask. Setting a
    // marker does not recolour the rows from here; RefreshRowMarks does that.
    if (marker) {
        // The lambda holds its own copy of the marker, so the caller's object may go away. The
        // parts list passes assembly, sequence number, version, while the marker expects assembly,
        // version, sequence number: ("A", "10", "2") becomes marker("A", "2", "10").
        PartsList()->OnEntryMarked
            = [marker](bool &marked, const QString &kVari, const QString &kLfdnr,
                  const QString &kVer) { marked = marker(kVari, kVer, kLfdnr); };
    } else {
        PartsList()->OnEntryMarked = nullptr;
    }
}

void TMainPartsListPage::RefreshRowMarks()
{
    // Needed when the marker stays the same but its answers have changed, since nothing else in
    // this class asks for new row colours.
    PartsList()->RefreshRowColours();
}

bool TMainPartsListPage::GetCurrentModule(QString &assembly, QString &version)
{
    return TFormTreeImageView::GetCurrentModule(assembly, version);
}

bool TMainPartsListPage::GetRootModule(QString &assembly, QString &version)
{
    return TFormTreeImageView::GetRootModule(assembly, version);
}

void TMainPartsListPage::RefreshPage()
{
    TFormTreeImageView::RefreshPage();
}

void TMainPartsListPage::SetAutoPreview(bool on)
{
    TFormTreeImageView::SetAutoPreview(on);
}

int TMainPartsListPage::DrawingCount()
{
    return TFormTreeImageView::DrawingCount();
}

bool TMainPartsListPage::IsSheetOverviewShown()
{
    return TFormTreeImageView::IsSheetOverviewShown();
}

bool TMainPartsListPage::HasPrintableSection()
{
    // Without a parts list there is no section to print, so the answer is false.
    return PartsList() != nullptr && PartsList()->SectionVisible();
}

void TMainPartsListPage::Print(bool allSheets, bool drawing, bool partsList, bool visibleSection)
{
    if (PartsList() != nullptr)
        PartsList()->PrintPartsList(allSheets, drawing, visibleSection, partsList);
}

TMainDokuPage::TMainDokuPage(QWidget *owner)
    : TFormStdDoku(owner)
{
}

QStringList TMainDokuPage::GetDocumentLanguages(
    const QString &number, const QString &version, const QStringList &languages)
{
    return TFormStdDoku::GetDocumentLanguages(number, version, languages);
}

bool TMainDokuPage::OpenDocument(const QString &language, const QString &number,
    const QString &version, const QString &furtherKey)
{
    return TFormStdDoku::OpenDocument(language, number, version, furtherKey);
}

void TMainDokuPage::GotoPosition(const QString &position)
{
    TFormStdDoku::GotoPosition(position);
}

void TMainDokuPage::SearchInDocument(const QString &word)
{
    TFormStdDoku::SearchInDocument(word);
}

bool TMainDokuPage::HoldsDocument(const QString &language, const QString &number,
    const QString &version, const TDokuKapitelPosition *position, const TKapitelVerwendung *usage)
{
    // The version moves from third place to last, behind the position and the usage.
    return TFormStdDoku::IsDocumentInTree(language, number, position, usage, version);
}

bool TMainDokuPage::HasChapter(const QString &language, const QString &node, const QString &version)
{
    return TFormStdDoku::HasChapter(language, node, version);
}

void TMainDokuPage::ShowChapter(const QString &language, const QString &node, const QString &version)
{
    TFormStdDoku::ShowChapter(language, node, version);
}

bool TMainDokuPage::HasChapterEntry(const QString &language, const QString &node,
    const QString &version, const QString &sequenceNo)
{
    return TFormStdDoku::HasChapterEntry(language, node, version, sequenceNo);
}

void TMainDokuPage::ShowChapterEntry(const QString &language, const QString &node,
    const QString &version, const QString &sequenceNo)
{
    TFormStdDoku::ShowChapterEntry(language, node, version, sequenceNo);
}

bool TMainDokuPage::GetCurrentChapter(TDocuChapterInfo &chapter)
{
    // The form fills five separate strings; passing the members of the structure lets it write
    // straight into the caller's chapter. The result tells whether the form reported one.
    return TFormStdDoku::GetCurrentChapter(
        chapter.Language, chapter.Node, chapter.Version, chapter.SequenceNo, chapter.Title);
}

void TMainDokuPage::RefreshPage()
{
    TFormStdDoku::RefreshPage();
}

void TMainDokuPage::PrintDocument()
{
    TFormStdDoku::PrintDocument();
}

bool TMainDokuPage::CanPrintDocument()
{
    return TFormStdDoku::CanPrintDocument();
}

TMainSchematicsPage::TMainSchematicsPage(QWidget *owner)
    : TFormEDocuTreeImageView(owner)
{
}

bool TMainSchematicsPage::HasSchematic(const QString &node, const QString &version)
{
    return TFormEDocuTreeImageView::HasSchematic(node, version);
}

void TMainSchematicsPage::ShowSchematic(const QString &node, const QString &version)
{
    TFormEDocuTreeImageView::ShowSchematic(node, version);
}

bool TMainSchematicsPage::HasLoadedNode(const QString &node, const QString &version)
{
    return TFormEDocuTreeImageView::HasLoadedNode(node, version);
}

void TMainSchematicsPage::ShowItem(const QString &item, const QString &version)
{
    TFormEDocuTreeImageView::ShowItem(item, version);
}

// Translates the form's position into three strings. The root gives three empty ones, a node its
// key and version with an empty third, and an entry all three, such as ("E1", "2", "30"). The
// handler can therefore tell a node from an entry by the third string alone.
void TMainSchematicsPage::SetPositionHandler(TPositionHandler handler)
{
    // An empty handler must not be wrapped in the lambda: calling an empty std::function throws
    // std::bad_function_call at the next change of position.
    if (!handler) {
        OnPositionChanged = nullptr;
        return;
    }
    OnPositionChanged = [handler](TFormEDocuTreeImageView *, const TEDocuPosition &position) {
        if (position.IsRoot())
            handler(QString(), QString(), QString());
        else if (position.IsNode())
            handler(position.NodeKey(), position.NodeKeyVer(), QString());
        else
            handler(position.EntryKey(), position.EntryKeyVer(), position.EntryLfdNr());
    };
}

void TMainSchematicsPage::ShowPart(
    const QString &node, const QString &version, const QString &part, const QString &partVersion)
{
    // The one navigation call of this page whose base method has a different name.
    TFormEDocuTreeImageView::GoToPart(node, version, part, partVersion);
}

void TMainSchematicsPage::Print(bool complete)
{
    TFormEDocuTreeImageView::Print(complete);
}

bool TMainSchematicsPage::CanPrint(bool complete)
{
    return TFormEDocuTreeImageView::CanPrint(complete);
}

TZubViewerForm *CreateStructureSchematicsPage(const TCatalogPageRequest &request, QWidget *owner)
{
    auto *page = new TMainSchematicsPage(owner);
    // Empty keys are passed on as they are; the "0" that the parts-list and documentation builders
    // put in for an empty node is not used here. RegisterCatalogPages relies on this when it
    // passes a default request.
    page->SetStartPosition(request.Key1, request.Key2, request.Key3);
    return page;
}

// Can be called again at any time to switch over: it sets the list's own ordering switch and both
// callbacks together, so that they do not disagree. The callbacks capture nothing and so do not
// depend on the lifetime of this page.
void TMainPartsListPage::ConnectOrdering(bool enabled)
{
    TFormStdStueckListe *list = PartsList();
    list->SetOrderingEnabled(enabled);
    if (!enabled) {
        list->OnOrderEntry = nullptr;
        list->OnOrderEntries = nullptr;
        return;
    }
    // the entries go to the main window, which lets the order page take them
    list->OnOrderEntry = [](QObject *sender, const QString &module, bool,
                             const TNavigationPath &, const QString &entry,
                             const QString &version) {
        // The event is looked up when the order is made, not when the callback is set, so the main
        // window may attach its handler later. Without a handler the request is dropped.
        if (const auto &event = ZubAppEvents().OnAddToBasket)
            event(sender, module, 0, 0, entry, version);
    };
    list->OnOrderEntries = [](QObject *sender, TZubRecords &records, bool withHistory,
                               const TNavigationPath &path, int, bool showQuantityDialog) {
        // rows that may not be ordered were left out; nothing left, nothing to do
        if (records.Count() == 0)
            return;
        // The quantity dialogue flag goes before the path here, unlike in the callback's own
        // parameters. Records and path are passed as addresses of the caller's objects, so a
        // handler can rely on them only during the call.
        if (const auto &event = ZubAppEvents().OnAddRecordsToBasket)
            event(sender, &records, withHistory, showQuantityDialog, &path, boCatalog);
    };
}

// Settings, ordering and update marks are applied before the root is set and the first assembly
// shown, so that the first display already finds them in place.
TZubViewerForm *CreateStructurePartsListPage(const TCatalogPageRequest &request, QWidget *owner)
{
    auto *page = new TMainPartsListPage(owner);
    page->LoadSettings(true);
    page->ConnectOrdering(request.PartsList.OrderingAllowed);
    if (page->Tree() != nullptr)
        page->Tree()->SetShowUpdateMarks(request.UpdateMarks);
    // An empty first key stands for the top of the catalogue and becomes "0". The version is left
    // as it came: keys ("", "") give root "0" with an empty version, and ("A", "2") stays as it
    // is.
    const QString root = request.Key1.isEmpty() ? u"0"_s : request.Key1;
    page->SetRoot(root, request.Key2);
    // The root is also the assembly shown first, at sheet index 0 and with the preview not
    // allowed.
    page->ShowModule(root, request.Key2, 0, false);
    return page;
}

TZubViewerForm *CreateStructureDokuPage(const TCatalogPageRequest &request, QWidget *owner)
{
    auto *page = new TMainDokuPage(owner);
    page->SetNotesEnabled(true);
    page->SetShowUpdateMarks(request.UpdateMarks);
    page->SetUseFilter(true);
    page->SetHideEmptyChapters(request.HideEmptyDocuNodes);
    TDokuKapitelPosition start;
    const QString node = request.Key1.isEmpty() ? u"0"_s : request.Key1;
    // The third key decides the kind of start position. With ("N", "1", "") the page starts at the
    // node itself, with ("N", "1", "5") at entry 5 below it. An empty node becomes "0" in both
    // cases.
    if (request.Key3.isEmpty())
        start.SetNode(request.Language, node, request.Key2);
    else
        start.SetEntry(request.Language, node, request.Key2, request.Key3);
    // Comes last, after the filter, update marks and empty-chapter options are set, so that the
    // start position is shown under these options.
    page->ShowPosition(start);
    return page;
}

// Has to run before the main window creates its pages, since pages requested earlier become
// placeholders. It replaces whatever the members it assigns held before, and leaves the search and
// order page factories untouched.
void RegisterCatalogPages()
{
    RegisterStdDokuPage();
    // the document links of an entry open a document in a window of its own
    // when no documentation page shows it
    TFormStdLinksToDoku::SetSingleDocumentOpener(
        [](const QString &fileName, const QString &page, const QString &caption) {
            // The main form is fetched when a link is opened, so it need not exist yet at
            // registration.
            ShowDokuSingleFile(GetMainForm(), fileName, page, caption);
        });
    // a document no documentation page can show opens in a window of its own
    MainWindowFactories().singleDocument = &ShowDokuSingle;
    // an assembly link of a drawing opens the assembly through the "E" link
    // command
    TFormStdStueckListe::SetModuleJump([](const QString &module, const QString &version) {
        LinkToPartsListEntry(false, module, version, QString(), QString());
    });
    TFormTreeImageView::SetModuleSheetLink(
        [](const QString &module, const QString &version, const QString &sheet) {
            LinkToModuleSheet(false, module, version, sheet);
        });
    // a page of the catalogue structure starts at its entry: the parts-list
    // page at its root assembly, the documentation page at its chapter
    MainWindowFactories().structurePage
        = [](const TCatalogPageRequest &request, QWidget *owner) -> TZubViewerForm * {
        switch (request.Kind) {
        case TMainPageKind::PartsList:
            return CreateStructurePartsListPage(request, owner);
        case TMainPageKind::Documentation:
            return CreateStructureDokuPage(request, owner);
        case TMainPageKind::Schematics:
            return CreateStructureSchematicsPage(request, owner);
        default:
            // Null means "not made here". For Search, CreateStructurePage then asks catalogPage,
            // which also returns null, and the placeholder results.
            return nullptr;
        }
    };
    // Makes pages without a request: the parts-list and documentation pages come without the
    // settings, root or start position that the CreateStructure functions give them.
    MainWindowFactories().catalogPage = [](TMainPageKind kind, QWidget *owner) -> TZubViewerForm * {
        switch (kind) {
        case TMainPageKind::PartsList:
            return new TMainPartsListPage(owner);
        case TMainPageKind::Documentation:
            return new TMainDokuPage(owner);
        case TMainPageKind::Schematics:
            // The default request carries the kind PartsList, which does no harm because the
            // schematics builder reads only the three keys, all empty here.
            return CreateStructureSchematicsPage(TCatalogPageRequest(), owner);
        default:
            return nullptr;
        }
    };
}

#include "moc_zub_parts_list_page.cpp"
