// The main window's link commands: receiving (check, queue, one command per
// posted event), the commands of other processes, and the handlers that find
// the page for a target and let it show it.

#include "app/widgets/zub_main_window.h"

#include "app/app_logging.h"
#include "app/widgets/zub_link_pages.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/zub_link_command_server.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/zub_app_events.h"
#include "foundation/core/zub_registry_fault.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

// --- receiving --------------------------------------------------------------------------------

bool TMainWindow::ReceiveLinkCommand(const QString &text, bool checkOnly)
{
    // The command is first run as a pure check, even when it is to be carried out, because the
    // sender wants to know at once whether its target exists. An exception in the check counts as
    // not found and does not reach the sender.
    bool found = false;
    try {
        found = ::RunLinkCommand(*this, text, true);
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "link command check failed:" << GetExceptionMessage(e);
    }
    // Queued whatever the check said, and carried out only from a later event. The sender
    // therefore has its answer before the window starts to change pages.
    if (!checkOnly)
        QueueLinkCommand(text);
    return found;
}

void TMainWindow::QueueLinkCommand(const QString &text)
{
    QString command = text;
    // The pair is replaced first so that one line break gives one tab: "a\r\nb" becomes a, tab, b.
    // Replacing the single characters first would leave two tabs, and with them an empty field.
    command.replace(u"\r\n"_s, u"\t"_s).replace(u'\n', u'\t').replace(u'\r', u'\t');
    // An event is posted only when Append returns true; while commands remain, RunNextLinkCommand
    // posts the next event itself. The event is created with new because Qt takes it over and
    // deletes it after delivery.
    if (m_linkQueue.Append(command))
        QCoreApplication::postEvent(this, new QEvent(LinkMessageType()));
}

// Carries out one command per event. An empty queue is no error, so a surplus event does no harm.
void TMainWindow::RunNextLinkCommand()
{
    QString command;
    // taken out before it runs: a command that fails does not block the queue
    if (!m_linkQueue.TakeFirst(command))
        return;
    try {
        ::RunLinkCommand(*this, command, false);
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "link command failed:" << GetExceptionMessage(e);
    }
    // The next command gets its own event instead of a loop here, so that other events, such as
    // painting and input, have a chance between two commands.
    if (!m_linkQueue.IsEmpty())
        QCoreApplication::postEvent(this, new QEvent(LinkMessageType()));
}

void TMainWindow::StartLinkServer(const QString &socketPath)
{
    // Created once and kept over project switches; as a child of the window it is deleted with it.
    if (m_linkServer == nullptr) {
        m_linkServer = new TLinkCommandServer(
            [this](const QString &text, bool checkOnly) {
                return ReceiveLinkCommand(text, checkOnly);
            },
            this);
    }
    // A failed Listen is only logged, as the window works without commands from outside. The next
    // opening tries again, since IsListening is still false then.
    if (!m_linkServer->IsListening() && !m_linkServer->Listen(socketPath))
        qCInfo(lcApp).noquote() << "no link commands from other processes on" << socketPath;
}

// Fills the program-wide link events with this window's handlers. They are assigned, not added, so
// a repeated call replaces the previous ones. Each handler holds this, so none may be called once
// the window is gone.
void TMainWindow::HookLinkEvents()
{
    SetLinkCommandReceiver(
        [this](const QString &text, bool check) { return ReceiveLinkCommand(text, check); });
    TZubAppEvents &events = ZubAppEvents();
    events.OnCanShowAssembly
        = [this](QObject *, bool &found, const QString &version, const QString &assembly) {
              // The event delivers the version before the assembly, while FindCatalogPage expects
              // them the other way round.
              found = FindCatalogPage(assembly, version, false) >= 0;
          };
    events.OnShowOrder = [this](QObject *, const QString &order) { ShowOrder(false, order); };
    events.OnCanShowSchematic
        = [this](QObject *, bool &found, const QString &node, const QString &version) {
              // With check set to true the page is only asked; nothing is shown, and the empty
              // item fields play no part.
              found = ShowSchematicItem(true, node, version, QString(), QString());
          };
    events.OnShowSchematicItem = [this](QObject *, const QString &node, const QString &itemType,
                                     const QString &itemId, const QString &version) {
        ShowSchematicItem(false, node, version, itemType, itemId);
    };
    events.OnShowPartInSchematic
        = [this](QObject *, const QString &schematic, const QString &version, const QString &part,
              const QString &partVersion) {
              ShowPartInSchematic(schematic, version, part, partVersion);
          };
    // documents
    events.OnShowDocument
        = [this](QObject *, const QString &number, const QString &version, const QString &language,
              const QString &position, const QString &furtherKey) {
              // Uses OpenDocumentOnPage and not ShowDocument, because the event's sender is told
              // whether the document really opened, not just whether a page lists it.
              return OpenDocumentOnPage(language, number, version, position, furtherKey, QString());
          };
    events.OnCanShowDocument = [this](QObject *, bool &found, const TDokuKapitelPosition *position,
                                   const TKapitelVerwendung *usage, const QString &version,
                                   const QString &language, const QString &number) {
        // Cleared first, so that a value the sender left in found cannot pass for an answer when
        // no page holds the document.
        found = false;
        for (const auto &entry : m_pages) {
            auto *page = entry->Kind == u"D"_s ? PageAs<IZubDocuLinkPage>(*entry) : nullptr;
            if (page != nullptr
                && page->HoldsDocument(language, number, version, position, usage)) {
                found = true;
                return;
            }
        }
    };
    // parts-list entries along a path, and at a drawing
    events.OnShowPath = [this](QObject *, const QString &entry, const TNavigationPath *path,
                            const QString &assembly, const QString &version) {
        TNavigationPath way;
        way.Assign(path);
        // Only when both assembly and version are empty does the last module of the path become
        // the target. A single one of them given is used as it stands.
        const bool fromPath = assembly.isEmpty() && version.isEmpty();
        const QString shown = fromPath ? way.GetLastModule() : assembly;
        const QString shownVersion = fromPath ? way.GetLastVersion() : version;
        // This test has to stand before the call: when showing, ShowPathAndRow returns true even
        // if it found no page.
        if (FindCatalogPage(shown, shownVersion, false) < 0)
            return false;
        return ShowPathAndRow(false, shown, shownVersion, entry, way);
    };
    events.OnShowImageEntry = [this](QObject *, const QString &assembly, const QString &entry,
                                  const QString &image, const QString &version) {
        // The null pointer means any version of the drawing will do; an empty text would ask for a
        // drawing whose version is empty.
        if (!ShowAssemblyAtSheet(false, assembly, version, image, nullptr))
            return false;
        if (entry.isEmpty())
            return true;
        // The search prefers root pages, as ShowPartsListEntry does, so the row is selected on the
        // page that was just shown and not on another one containing the same assembly.
        const int index = FindCatalogPage(assembly, version, true);
        return PageAs<IZubCatalogLinkPage>(*m_pages[size_t(index)])->SelectRow(entry, false);
    };
}

// --- catalogue pages ------------------------------------------------------------------------

int TMainWindow::FindCatalogPage(
    const QString &assembly, const QString &version, bool rootFirst) const
{
    // Two empty texts name no assembly, so they are turned away before any page could match them
    // by its own empty keys. One of the two may be empty.
    if (assembly.isEmpty() && version.isEmpty())
        return -1;
    const auto usable = [](const TUserWindowListType &entry) {
        return entry.Kind == u"K"_s && PageAs<IZubCatalogLinkPage>(entry) != nullptr;
    };
    // With rootFirst a page whose own root is the assembly beats an earlier page that merely
    // contains it. If page 0 contains B and page 2 has B as its root, true gives 2 and false gives
    // 0. Without such a root page, the second loop decides in both cases.
    if (rootFirst) {
        for (int i = 0; i < int(m_pages.size()); ++i) {
            const TUserWindowListType &entry = *m_pages[size_t(i)];
            if (usable(entry) && entry.Key1 == assembly && entry.Key2 == version)
                return i;
        }
    }
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const TUserWindowListType &entry = *m_pages[size_t(i)];
        if (usable(entry) && entry.Form->ContainsModule(assembly, version))
            return i;
    }
    return -1;
}

// Returns the position of the drawing among the assembly's sheets, counted from 0 in sorted order,
// not the content of I_BLATT. The value -1 stands for no connection as well as for a drawing not
// found.
int TMainWindow::SheetOfDrawing(const QString &assembly, const QString &version,
    const QString &drawing, const QString *drawingVersion, bool last)
{
    if (Dbs() == nullptr || !Dbs()->IsConnected())
        return -1;
    TZubRecords sheets;
    Dbs()->ReadRecordsByLists(
        sheets, u"IMAGES"_s, { assembly, version }, { u"I_TIFFNAME"_s, u"I_VER"_s });
    for (int i = 0; i < sheets.Count(); ++i) {
        // Records without a sheet field get an empty one, so that every record has the field the
        // sort goes by.
        if (!sheets.GetRecord(i)->HasField(u"I_BLATT"_s))
            sheets.GetRecord(i)->SetValue(u"I_BLATT"_s, QString());
    }
    // The callers hand the position after this sort to ShowModule as the sheet, so the order is
    // part of the result. Natural sorting puts sheet 2 before sheet 10, which plain text order
    // would not.
    sheets.SortTyped({ u"I_BLATT"_s }, { SortNatural });
    int index = -1;
    for (int i = 0; i < sheets.Count(); ++i) {
        const TZubRecord *sheet = sheets.GetRecord(i);
        // A null version matches every version of the drawing, while a pointer to an empty text
        // matches only records without a version.
        if (sheet->ValueOrEmpty(u"I_IMAGES"_s) == drawing
            && (drawingVersion == nullptr || sheet->ValueOrEmpty(u"I_PVER"_s) == *drawingVersion)) {
            index = i;
            // Without last the first hit ends the search, otherwise the loop goes on and keeps the
            // latest. For a drawing at positions 1 and 3 that means 1 or 3.
            if (!last)
                break;
        }
    }
    return index;
}

bool TMainWindow::ShowPartsListEntry(bool check, const QString &assembly, const QString &version,
    const QString &material, const QString &materialVersion, const QString &sheet)
{
    const int index = FindCatalogPage(assembly, version, true);
    if (index < 0)
        return false;
    // Up to here nothing has changed on screen, so a check may end with the answer that a page
    // exists. Whether the material or the sheet exists is not part of it.
    if (check)
        return true;
    ShowPage(TabUserDefined, index);
    auto *page = PageAs<IZubCatalogLinkPage>(*m_pages[size_t(index)]);
    // The assembly has to be shown first, since material and sheet are then looked for in it.
    page->ShowModule(assembly, version, 0, sheet.isEmpty());
    page->SelectMaterial(material, materialVersion);
    if (!sheet.isEmpty()) {
        bool number = false;
        int sheetIndex = sheet.toInt(&number);
        if (!number)
            sheetIndex = -1;
        // A sheet that is no number, or is out of range, is ignored and the assembly stays as
        // shown. With three sheets "0" to "2" are accepted, "3" is not.
        if (sheetIndex >= 0 && sheetIndex < page->SheetCount())
            page->ShowSheet(sheetIndex);
    }
    return true;
}

bool TMainWindow::ShowMaterial(bool check, const QString &material, const QString &version)
{
    // Without a parts-list page no hit could be shown, so the database is not asked at all.
    if (PageCount(u"K"_s) == 0 || Dbs() == nullptr || !Dbs()->IsConnected())
        return false;
    TZubRecords rows;
    Dbs()->ReadRecordsByLists(
        rows, u"KATALOG"_s, { material, version }, { u"K_MATNR"_s, u"K_MVER"_s });
    for (int i = 0; i < rows.Count(); ++i) {
        const QString assembly = rows.GetRecord(i)->ValueOrEmpty(u"K_VARI"_s);
        const QString assemblyVersion = rows.GetRecord(i)->ValueOrEmpty(u"K_VER"_s);
        // A material may stand in many assemblies, some of them not reachable through the open
        // pages. The first row whose assembly a page contains decides; later rows are not looked
        // at.
        if (FindCatalogPage(assembly, assemblyVersion, false) >= 0)
            return ShowPartsListEntry(
                check, assembly, assemblyVersion, material, version, QString());
    }
    return false;
}

bool TMainWindow::ShowDrawing(bool check, const QString &drawing, const QString &version)
{
    if (PageCount(u"K"_s) == 0 || Dbs() == nullptr || !Dbs()->IsConnected())
        return false;
    TZubRecords rows;
    Dbs()->ReadRecordsByLists(
        rows, u"IMAGES"_s, { drawing, version }, { u"I_IMAGES"_s, u"I_PVER"_s });
    for (int i = 0; i < rows.Count(); ++i) {
        const QString assembly = rows.GetRecord(i)->ValueOrEmpty(u"I_TIFFNAME"_s);
        const QString assemblyVersion = rows.GetRecord(i)->ValueOrEmpty(u"I_VER"_s);
        const int index = FindCatalogPage(assembly, assemblyVersion, false);
        if (index < 0)
            continue;
        // The version goes along as a pointer, so it has to match exactly, even when empty. If the
        // drawing appears on several sheets of the assembly, the last one is taken.
        const int sheet = SheetOfDrawing(assembly, assemblyVersion, drawing, &version, true);
        if (sheet < 0)
            continue;
        if (!check) {
            ShowPage(TabUserDefined, index);
            PageAs<IZubCatalogLinkPage>(*m_pages[size_t(index)])
                ->ShowModule(assembly, assemblyVersion, sheet, false);
        }
        // Reached in check mode too, with the page and its sheet left as they were.
        return true;
    }
    return false;
}

bool TMainWindow::ShowAssemblyAtDrawing(bool check, const QString &assembly, const QString &version,
    const QString &drawing, const QString &drawingVersion)
{
    // Passing the address makes the drawing's version binding; callers that accept any version go
    // to ShowAssemblyAtSheet directly with a null pointer.
    return ShowAssemblyAtSheet(check, assembly, version, drawing, &drawingVersion);
}

bool TMainWindow::ShowAssemblyAtSheet(bool check, const QString &assembly, const QString &version,
    const QString &drawing, const QString *drawingVersion)
{
    if (FindCatalogPage(assembly, version, false) < 0)
        return false;
    int sheet = -1;
    // The drawing is optional: if none is given or it is not found, sheet stays -1 and the
    // assembly is still shown at its start. The result speaks only of the assembly.
    if (!drawing.isEmpty() || (drawingVersion != nullptr && !drawingVersion->isEmpty()))
        sheet = SheetOfDrawing(assembly, version, drawing, drawingVersion, false);
    const bool found
        = ShowPartsListEntry(check, assembly, version, QString(), QString(), QString());
    // ShowPartsListEntry has already brought up the page and the assembly; the second ShowModule
    // only moves on to the sheet that was found.
    if (!check && found && sheet >= 0) {
        const int index = FindCatalogPage(assembly, version, true);
        PageAs<IZubCatalogLinkPage>(*m_pages[size_t(index)])
            ->ShowModule(assembly, version, sheet, false);
    }
    return found;
}

bool TMainWindow::ShowEntryAtDrawing(bool check, const QString &assembly, const QString &version,
    const QString &row, const QString &drawing, const QString &drawingVersion)
{
    const bool shown = ShowAssemblyAtDrawing(check, assembly, version, drawing, drawingVersion);
    const int index = FindCatalogPage(assembly, version, true);
    if (index < 0)
        return shown;
    auto *page = PageAs<IZubCatalogLinkPage>(*m_pages[size_t(index)]);
    // The true asks whether the row exists without selecting it. If it does not, the assembly and
    // drawing remain on screen and the result is false.
    const bool hasRow = page->SelectRow(row, true);
    if (check)
        return hasRow;
    ShowPage(TabUserDefined, index);
    page->SelectRow(row, false);
    return hasRow;
}

bool TMainWindow::ShowNavigationPath(bool check, const TNavigationPath &path)
{
    if (path.IsEmpty())
        return false;
    // Only the first module of the path decides which page is used; the deeper ones are left to
    // ShowModuleWithPath, so a check does not vouch for them.
    const TModuleId &first = path.GetModuleId(0);
    const int index = FindCatalogPage(first.Module, first.Version, false);
    if (index < 0)
        return false;
    if (!check) {
        ShowPage(TabUserDefined, index);
        PageAs<IZubCatalogLinkPage>(*m_pages[size_t(index)])->ShowModuleWithPath(path);
    }
    return true;
}

bool TMainWindow::ShowPathAndRow(bool check, const QString &assembly, const QString &version,
    const QString &row, const TNavigationPath &path)
{
    // A check looks only at the target assembly; the path does not matter, because showing can do
    // without it.
    if (check)
        return FindCatalogPage(assembly, version, false) >= 0;
    TNavigationPath rest;
    rest.Assign(&path);
    int chosen = -1;
    // Modules are dropped from the front until one is found on a page. For the path A, B, C with
    // only B on a page, A is removed, then B matches and ShowPathTo receives B, C. The work is
    // done on a copy, so the caller's path stays whole.
    while (chosen < 0 && !rest.IsEmpty()) {
        const TModuleId &first = rest.GetModuleId(0);
        const int index = FindCatalogPage(first.Module, first.Version, false);
        if (index >= 0) {
            ShowPage(TabUserDefined, index);
            PageAs<IZubCatalogLinkPage>(*m_pages[size_t(index)])
                ->ShowPathTo(rest, assembly, version);
            chosen = index;
        }
        // Must come after the last use of first, which refers to the entry being deleted. After a
        // hit the deletion has no effect, since chosen ends the loop.
        rest.Delete(0);
    }
    // No module of the path is on a page, so any page containing the target assembly is taken and
    // the path is given up.
    if (chosen < 0) {
        chosen = FindCatalogPage(assembly, version, false);
        if (chosen >= 0)
            ShowPage(TabUserDefined, chosen);
    }
    if (chosen >= 0) {
        auto *page = PageAs<IZubCatalogLinkPage>(*m_pages[size_t(chosen)]);
        page->ShowModule(assembly, version, 0, true);
        page->SelectRow(row, false);
    }
    return true;
}

bool TMainWindow::RefreshPartsLists(bool check)
{
    bool any = false;
    for (const auto &entry : m_pages) {
        auto *page = entry->Kind == u"K"_s ? PageAs<IZubCatalogLinkPage>(*entry) : nullptr;
        if (page == nullptr)
            continue;
        // One usable parts-list page is enough for a true answer. In check mode the pages are
        // counted but not marked.
        any = true;
        if (!check)
            page->MarkForReload();
    }
    return any;
}

// --- documentation --------------------------------------------------------------------------

QString TMainWindow::DocumentationLanguage()
{
    // Without a configuration the documentation is taken to be in German.
    return Config() != nullptr ? Config()->GetDokuSprache() : u"DE"_s;
}

int TMainWindow::FindDocumentPage(
    const QString &language, const QString &number, const QString &version, QString &openLanguage)
{
    // A given language is the only candidate. An empty one lets all configured documentation
    // languages compete, and without a configuration the list is empty.
    const QStringList languages = !language.isEmpty() ? QStringList { language }
        : Config() != nullptr ? Config()->ReadStrings(u"DATABASE\\Doku\\LANGUAGES"_s)
                              : QStringList();
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const TUserWindowListType &entry = *m_pages[size_t(i)];
        auto *page = entry.Kind == u"D"_s ? PageAs<IZubDocuLinkPage>(entry) : nullptr;
        if (page == nullptr)
            continue;
        const QStringList found = page->GetDocumentLanguages(number, version, languages);
        if (found.isEmpty())
            continue;
        // The requested language wins if the page has it. For an empty request the first one
        // reported is used: from EN, DE it becomes EN. openLanguage is written only on success.
        openLanguage = found.contains(language) ? language : found.front();
        return i;
    }
    return -1;
}

bool TMainWindow::ShowDocument(bool check, const QString &language, const QString &number,
    const QString &version, const QString &position, const QString &furtherKey)
{
    QString openLanguage;
    const int index = FindDocumentPage(language, number, version, openLanguage);
    if (index < 0)
        return false;
    // The outcome of opening is not passed on here: true means that a page has the document.
    // OpenDocumentOnPage is the variant that also reports whether it opened.
    if (!check)
        OpenDocumentAt(index, openLanguage, number, version, position, furtherKey, QString());
    return true;
}

bool TMainWindow::OpenDocumentOnPage(const QString &language, const QString &number,
    const QString &version, const QString &position, const QString &furtherKey,
    const QString &searchText)
{
    QString openLanguage;
    const int index = FindDocumentPage(language, number, version, openLanguage);
    // The search result is tested before the call, as OpenDocumentAt uses the index without
    // checking it.
    return index >= 0
        && OpenDocumentAt(index, openLanguage, number, version, position, furtherKey, searchText);
}

bool TMainWindow::OpenDocumentAt(int index, const QString &language, const QString &number,
    const QString &version, const QString &position, const QString &furtherKey,
    const QString &searchText)
{
    auto *page = PageAs<IZubDocuLinkPage>(*m_pages[size_t(index)]);
    // The document is opened before the page is brought forward, so a failure leaves the user on
    // the current page. Position and search text follow last, because they apply to the opened
    // document.
    if (!page->OpenDocument(language, number, version, furtherKey))
        return false;
    ShowPage(TabUserDefined, index);
    if (!position.isEmpty())
        page->GotoPosition(position);
    if (!searchText.isEmpty())
        page->SearchInDocument(searchText);
    return true;
}

bool TMainWindow::OpenSingleDocument(
    const QString &language, const QString &number, const QString &version, const QString &position)
{
    const auto &open = MainWindowFactories().singleDocument;
    // The window for a single document is supplied from outside through a factory. Where none is
    // registered, the request is logged and answered with false.
    if (!IsRegistered(open, lcApp, "the single document window")) {
        qCDebug(lcApp).noquote() << "no window for the single document" << number << version;
        return false;
    }
    // A missing language becomes the configured documentation language, so the window always gets
    // a definite request.
    const QString shownIn = language.isEmpty() ? DocumentationLanguage() : language;
    return open(this, shownIn, number, version, position);
}

bool TMainWindow::ShowChapter(
    bool check, const QString &language, const QString &node, const QString &version)
{
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const TUserWindowListType &entry = *m_pages[size_t(i)];
        auto *page = entry.Kind == u"D"_s ? PageAs<IZubDocuLinkPage>(entry) : nullptr;
        // Pages of other kinds give a null pointer and are passed over, like documentation pages
        // without this chapter. The first page that has it is used, also when several do.
        if (page == nullptr || !page->HasChapter(language, node, version))
            continue;
        if (!check) {
            ShowPage(TabUserDefined, i);
            page->ShowChapter(language, node, version);
        }
        return true;
    }
    return false;
}

bool TMainWindow::ShowChapterEntry(bool check, const QString &language, const QString &node,
    const QString &version, const QString &sequenceNo)
{
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const TUserWindowListType &entry = *m_pages[size_t(i)];
        auto *page = entry.Kind == u"D"_s ? PageAs<IZubDocuLinkPage>(entry) : nullptr;
        // Goes by the sequence number as well as the chapter, so a page that has the chapter but
        // not this entry is skipped and the search goes on.
        if (page == nullptr || !page->HasChapterEntry(language, node, version, sequenceNo))
            continue;
        if (!check) {
            ShowPage(TabUserDefined, i);
            page->ShowChapterEntry(language, node, version, sequenceNo);
        }
        return true;
    }
    return false;
}

// --- schematics, structure, order --------------------------------------------------------------

bool TMainWindow::ShowSchematic(bool check, const QString &node, const QString &version)
{
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const TUserWindowListType &entry = *m_pages[size_t(i)];
        auto *page = entry.Kind == u"E"_s ? PageAs<IZubSchematicLinkPage>(entry) : nullptr;
        // Asks for the schematic itself, whereas ShowSchematicItem and ShowPartInSchematic ask for
        // a node the page has already loaded.
        if (page == nullptr || !page->HasSchematic(node, version))
            continue;
        if (!check) {
            ShowPage(TabUserDefined, i);
            page->ShowSchematic(node, version);
        }
        return true;
    }
    return false;
}

bool TMainWindow::ShowSchematicItem(bool check, const QString &node, const QString &version,
    const QString &item, const QString &itemVersion)
{
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const TUserWindowListType &entry = *m_pages[size_t(i)];
        auto *page = entry.Kind == u"E"_s ? PageAs<IZubSchematicLinkPage>(entry) : nullptr;
        if (page == nullptr || !page->HasLoadedNode(node, version))
            continue;
        if (!check) {
            ShowPage(TabUserDefined, i);
            page->ShowSchematic(node, version);
            // The node is shown in any case; an item is looked for only if at least one of its two
            // fields is filled. It comes second because it belongs to the schematic just shown.
            if (!item.isEmpty() || !itemVersion.isEmpty())
                page->ShowItem(item, itemVersion);
        }
        return true;
    }
    return false;
}

// Has no check mode: when a page holds the node, it is brought forward at once. The result does
// not tell whether the part was found in it.
bool TMainWindow::ShowPartInSchematic(const QString &schematic, const QString &version,
    const QString &part, const QString &partVersion)
{
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const TUserWindowListType &entry = *m_pages[size_t(i)];
        auto *page = entry.Kind == u"E"_s ? PageAs<IZubSchematicLinkPage>(entry) : nullptr;
        if (page == nullptr || !page->HasLoadedNode(schematic, version))
            continue;
        ShowPage(TabUserDefined, i);
        page->ShowPart(schematic, version, part, partVersion);
        return true;
    }
    return false;
}

bool TMainWindow::ShowStructureNode(bool check, const QString &node, const QString &version)
{
    if (!UsesMainSelection())
        return false;
    // The check ends before the node is looked at, so true says only that this window works with a
    // main selection.
    if (check)
        return true;
    // Qt stacks override cursors, so each one set needs exactly one restore. The catch block does
    // this for an exception and passes it on; otherwise the waiting cursor would stay over the
    // whole program.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ShowStructureLevel(node, version);
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    update();
    ShowPage(TabUserDefined, 0);
    // The history is cleared last, so that anything ShowPage may have noted in it goes too and no
    // way back leads to the previous level.
    ClearHistory();
    return true;
}

bool TMainWindow::ShowOrder(bool check, const QString &orderNumber)
{
    static const QRegularExpression wholeNumber(u"^-?[0-9]+$"_s);
    // The cast gives null both without an order page and for one that does not take links; either
    // way the answer is false.
    auto *page = dynamic_cast<IZubOrderLinkPage *>(m_orderPage);
    // The pattern is stricter than toInt, which would also accept surrounding blanks or a plus
    // sign.
    if (page == nullptr || !wholeNumber.match(orderNumber).hasMatch())
        return false;
    bool number = false;
    const int order = orderNumber.toInt(&number);
    // Digits alone are not enough: 99999999999 fits the pattern but not an int, so number is false
    // and the page is not asked. In check mode the page receives the flag and decides itself what
    // to leave out.
    return number && page->ShowOrder(order, check);
}
