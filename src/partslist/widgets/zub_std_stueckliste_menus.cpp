/*
 * Connects menu entries and tool buttons to their handlers once, and works out the state of a
 * context menu afresh each time it is about to open. A right click in the grid stores the clicked
 * point and gathers facts from the frame, the window's flags and the registered services before
 * the menu pops up; the copy and column filter entries read that same point later. Related
 * information goes through one request, keyed by a parts-list row, by the assembly or by the
 * current sheet. Printing ends in one options object handed to the print service. ConnectMenus has
 * to run first, because it creates the menus that the prepare methods and the plugin loading
 * dereference.
 */
#include "partslist/widgets/zub_std_stueckliste.h"

#include "config/zub_config.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_menus.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_image_view.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The window's two context menus, printing, related information and focusing
// a part in the drawing.

void TFormStdStueckListe::ConnectMenus()
{
    // Both menus must exist before the connects below look up their entries by name.
    m_gridMenu = CreateGridMenu(this);
    m_viewerMenu = CreateViewerMenu(this);
    if (QTableView *grid = Frame()->GridListe()) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area Qt reports the point in viewport coordinates, so it is mapped through
        // the viewport. Mapping it through the grid itself would shift the menu by the size of the
        // headers.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &at) {
            PrepareGridMenu(at);
            m_gridMenu->popup(grid->viewport()->mapToGlobal(at));
        });
    }
    // The four flags are all, drawing, section and list. This entry prints the list alone; the two
    // viewer entries below print the current drawing, the second one limited to the visible
    // section.
    connect(MenuItem(*m_gridMenu, u"PrintCurrentList"_s), &QAction::triggered, this,
        [this] { PrintPartsList(false, false, false, true); });
    connect(MenuItem(*m_viewerMenu, u"PrintActiveDrawing"_s), &QAction::triggered, this,
        [this] { PrintPartsList(false, true, false, false); });
    connect(MenuItem(*m_viewerMenu, u"MenuPrintAktuellenAusschnitt"_s), &QAction::triggered, this,
        [this] { PrintPartsList(false, true, true, false); });
    connect(MenuItem(*m_gridMenu, u"AddPartToOrder"_s), &QAction::triggered, this,
        [this] { OrderClick(); });
    connect(MenuItem(*m_viewerMenu, u"MenuItemOrder"_s), &QAction::triggered, this,
        [this] { OrderClick(); });
    // The service is looked up at click time, so one registered after this connect is still found.
    connect(MenuItem(*m_gridMenu, u"miCopyToExcel"_s), &QAction::triggered, this, [this] {
        QTableView *grid = Frame()->GridListe();
        if (!grid || !grid->model() || !PartsListExportService())
            return;
        QList<int> columns;
        // Columns are collected by model index. With five columns and column 2 hidden the list
        // passed on is 0, 1, 3, 4, even if the user has dragged the headers into another order.
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (!grid->isColumnHidden(c))
                columns.append(c);
        }
        PartsListExportService()(*grid->model(), columns, 0, true);
    });
    // Entries wired through this helper are optional: a name for which MenuItem gives null is
    // skipped.
    const auto onItem = [this](QMenu *menu, const QString &name, auto handler) {
        if (QAction *action = MenuItem(*menu, name))
            connect(action, &QAction::triggered, this, handler);
    };
    // ShowRelatedInfo compares its root with this exact text to tell parts-list requests from
    // drawing requests, so the literal here and the one there must stay the same.
    const QString partsRoot = u"DATABASE\\RelatedInfo\\Stueckliste"_s;
    const QString imageRoot = u"DATABASE\\RelatedInfo\\Image"_s;
    onItem(m_gridMenu, u"MenuRelatedInfo"_s,
        [this, partsRoot] { ShowRelatedInfo(QString(), partsRoot, false); });
    // The flag is read when the entry is clicked, not when it is connected, so a later change of
    // NotesIcons takes effect without rewiring.
    onItem(m_gridMenu, u"EditNotiz"_s, [this, partsRoot] {
        if (NotesIcons)
            ShowRelatedInfo(u"\\Notiz"_s, partsRoot, false);
    });
    onItem(m_gridMenu, u"menuVerwendung"_s,
        [this, partsRoot] { ShowRelatedInfo(u"\\Usage"_s, partsRoot, false); });
    onItem(m_viewerMenu, u"MenuRelatedInfoImage"_s,
        [this, imageRoot] { ShowRelatedInfo(QString(), imageRoot, false); });
    onItem(m_viewerMenu, u"MenuItemImageNotes"_s,
        [this, imageRoot] { ShowRelatedInfo(u"\\Notiz"_s, imageRoot, false); });
    onItem(m_gridMenu, u"FocusPartinDrawing"_s, [this] { FocusPartinDrawing(); });
    onItem(m_gridMenu, u"SearchStueli"_s, [this] { Frame()->OpenSearchDialog(); });
    // Works on the cell under the right click, which need not be the current cell. The stored
    // point is relative to the viewport and the frame's functions are given a global one, hence
    // the mapping here and in the entries below that use it.
    onItem(m_gridMenu, u"miGridCopyCellToClipboard"_s, [this] {
        Frame()->CopyCellAt(Frame()->GridListe()->viewport()->mapToGlobal(m_menuPoint));
    });
    onItem(m_gridMenu, u"miGridCopyLineToClipboard"_s,
        [this] { Frame()->CopyRowAt(Frame()->GridListe()->viewport()->mapToGlobal(m_menuPoint)); });
    onItem(m_gridMenu, u"ElMenuItem3"_s, [this] {
        Frame()->CopyColumnAt(Frame()->GridListe()->viewport()->mapToGlobal(m_menuPoint));
    });
    onItem(m_gridMenu, u"miGridCopyPartListToClipboard"_s, [this] { Frame()->CopyAllRows(); });
    onItem(m_viewerMenu, u"menu_Clipboard"_s, [this] {
        if (TQKImgViewer *viewer = Frame()->Viewer())
            viewer->CopyToClipboard();
    });
    onItem(m_gridMenu, u"miColumnFilterActivate"_s, [this] {
        Frame()->OpenColumnFilterAt(Frame()->GridListe()->viewport()->mapToGlobal(m_menuPoint));
    });
    onItem(m_gridMenu, u"miColumnFilterDeActivate"_s, [this] {
        Frame()->RemoveColumnFilterAt(Frame()->GridListe()->viewport()->mapToGlobal(m_menuPoint));
    });
    onItem(m_gridMenu, u"miColumnFilterDeActivateAll"_s, [this] { Frame()->RemoveAllFilters(); });
    onItem(m_gridMenu, u"TransferSize"_s, [this] { TransferColumnWidths(); });
    onItem(m_gridMenu, u"miRefresh"_s, [this] { MarkAllRowIconsPending(); });
    // If the name has no QToolButton in m_controls the cast gives null, and Qt's connect then only
    // warns and makes no connection.
    const auto onButton = [this](const char16_t *name, auto handler) {
        connect(qobject_cast<QToolButton *>(m_controls.value(QString::fromUtf16(name))),
            &QToolButton::clicked, this, handler);
    };
    onButton(u"BtnDokuBG", [this] { ShowAssemblyDocuments(); });
    // The last argument asks for the assembly itself, so this button also works while no row is
    // current; the menu entry with the same root passes false and needs a row.
    onButton(u"btnRelatedInfoPartsList",
        [this, partsRoot] { ShowRelatedInfo(QString(), partsRoot, true); });
    onButton(u"btnRelatedInfoDrawing",
        [this, imageRoot] { ShowRelatedInfo(QString(), imageRoot, false); });
    if (TQKImgViewer *viewer = Frame()->Viewer()) {
        viewer->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            viewer, &QWidget::customContextMenuRequested, this, [this, viewer](const QPoint &at) {
                PrepareViewerMenu();
                m_viewerMenu->popup(viewer->mapToGlobal(at));
            });
    }
    connect(qobject_cast<QToolButton *>(m_controls.value(u"SpeedButtonPrint"_s)),
        &QToolButton::clicked, this, [this] { PrintClick(); });
}

// Must run before the popup: it stores the point for the entries that act on a cell or column, and
// sets the entries' states from the selection as it is now.
void TFormStdStueckListe::PrepareGridMenu(const QPoint &point)
{
    m_menuPoint = point;
    TFormZeichnungStueckliste &frame = *Frame();
    TStdGridMenuFacts facts;
    facts.Multi = frame.HasMultipleSelection();
    facts.HasCurrentRow = frame.CurrentRowIndex() >= 0;
    facts.ListLoaded = PartsListLoaded;
    facts.RelInfoAvailable = RelInfoPartsListAvailable;
    facts.NotesIcons = NotesIcons;
    facts.UsagePageVisible = UsagePageVisible;
    // the order entry takes the state of the frame's order button: on while
    // a selected row may be ordered
    facts.OrderFeature = m_orderingEnabled;
    facts.OrderEnabled = m_orderingEnabled && frame.IsOrderEnabled()
        && frame.OrderableSelectedCount() > 0;
    // Focusing needs a single drawing on show as well as a current row. In the overview the entry
    // is off, even though FocusPartinDrawing itself could leave the overview.
    facts.CanFocusPart = SheetCount() > 0 && !m_overviewShown && facts.HasCurrentRow;
    facts.AnyFilterActive = frame.AnyFilterActive();
    TZubConfig *config = GetConfig();
    // Without a configuration the window counts as not being in authoring mode.
    facts.Authoring = config && config->IsAuthoringMode();
    facts.PrintAllowed = IsPrintAllowed(config);
    facts.PrintService = bool(PartsListPrintService());
    facts.ExportAvailable = bool(PartsListExportService());
    ApplyGridMenuState(*m_gridMenu, facts);
}

// True only for a single drawing that is loaded in the viewer and for which the viewer reports a
// valid rectangle. The viewer menu, the print choices and PrintPartsList share this test, so they
// agree on when a section can be printed.
bool TFormStdStueckListe::SectionVisible() const
{
    TQKImgViewer *viewer = Frame()->Viewer();
    if (SheetCount() == 0 || m_overviewShown || !viewer || !viewer->HasGear())
        return false;
    TVisibleRect rect;
    viewer->GetVisibleRect(rect);
    return rect.Valid;
}

void TFormStdStueckListe::PrepareViewerMenu()
{
    TStdViewerMenuFacts facts;
    facts.HasDrawings = SheetCount() > 0;
    facts.OverviewShown = m_overviewShown;
    facts.SectionVisible = SectionVisible();
    // Taken from the grid's current row; the viewer is not asked whether it shows a mark.
    facts.HintMarked = Frame()->CurrentRowIndex() >= 0;
    facts.OrderFeature = m_orderingEnabled;
    facts.OrderEnabled = m_orderingEnabled && Frame()->IsOrderEnabled()
        && Frame()->OrderableSelectedCount() > 0;
    facts.RelInfoDrawingShown = RelInfoDrawingAvailable && !m_overviewShown;
    facts.DrawingNotes = DrawingNotes;
    facts.PrintAllowed = IsPrintAllowed(GetConfig());
    facts.PrintService = bool(PartsListPrintService());
    ApplyViewerMenuState(*m_viewerMenu, facts);
}

// Returns false and leaves the request as it was if a row is needed but none is current or the
// frame has no data for it; the caller then opens nothing. For the assembly the current row does
// not matter.
bool TFormStdStueckListe::FillPartsListRequest(TRelInfoData &request, bool forAssembly)
{
    TFormZeichnungStueckliste &frame = *Frame();
    const int row = frame.CurrentRowIndex();
    if (row < 0 && !forAssembly)
        return false;
    if (forAssembly) {
        // The assembly is described from its parent's level, so the last step is dropped from a
        // local path and m_path stays as it is. With three steps, Delete(2) leaves the first two;
        // an empty path is skipped because the index would be -1.
        TNavigationPath path;
        path.Assign(&m_path);
        if (!path.IsEmpty())
            path.Delete(path.Count() - 1);
        // The handler may replace the module and version and fill in the other three texts.
        // Without a handler the key names this module and those three stay empty.
        QString module = ModuleNumber, version = ModuleVersion, lfdnr, sach, sver;
        if (OnGetParentEntry)
            OnGetParentEntry(this, module, version, lfdnr, sach, sver);
        request.SetPartsListKey(
            { module, version, lfdnr, sach, sver, m_headMaterial, m_headMaterialVersion }, &path);
    } else {
        const TStueckRow *entry = frame.GetRow(row);
        if (!entry)
            return false;
        request.SetPartsListKey(
            { entry->Value(PartsColumn::KVari), entry->Value(PartsColumn::KVer),
                entry->Value(PartsColumn::KLfdnr), entry->Value(PartsColumn::KSach),
                entry->Value(PartsColumn::KSver), entry->Value(PartsColumn::KMatnr),
                entry->Value(PartsColumn::KMver) },
            &m_path);
    }
    request.SetKey(9, m_rootModule);
    return true;
}

// The page is a suffix such as "\Notiz", or empty when no page is named. Any root other than the
// parts-list one is treated as a drawing request, for which forAssembly has no effect.
void TFormStdStueckListe::ShowRelatedInfo(
    const QString &page, const QString &root, bool forAssembly)
{
    TRelInfoData request;
    request.SetKey(1, page);
    if (root == u"DATABASE\\RelatedInfo\\Stueckliste"_s) {
        if (FillPartsListRequest(request, forAssembly))
            TZubForm::ShowRelatedInfo(&request);
        return;
    }
    // A drawing request needs a real sheet: with three sheets only 0 to 2 pass, and anything else
    // opens nothing.
    if (m_currentSheet < 0 || m_currentSheet >= SheetCount())
        return;
    request.Section = root;
    request.SetPath(&m_path);
    // the drawing's texts follow the nine parts-list texts
    request.SetKey(11, CurrentDrawingNumber());
    request.SetKey(12, CurrentDrawingVersion());
    TZubForm::ShowRelatedInfo(&request);
}

void TFormStdStueckListe::FocusPartinDrawing()
{
    TFormZeichnungStueckliste &frame = *Frame();
    const int row = frame.CurrentRowIndex();
    const TStueckRow *entry = row >= 0 ? frame.GetRow(row) : nullptr;
    if (!entry)
        return;
    // Copied before the sheet changes, so that the selection afterwards does not depend on the row
    // pointer.
    const QString lfdnr = entry->Value(PartsColumn::KLfdnr);
    QList<int> sheets;
    const QString key = frame.GetRowPosition(row);
    // The result is the current sheet if the part is on it or on no sheet, otherwise the last
    // sheet that has it. With sheet 0 shown and the part on 2 and 4, this goes to 4.
    const int sheet = SheetsOfEntry(m_currentSheet, key, sheets, frame.GetRowSheets(row));
    // From the overview the drawing is opened even if the sheet number stays the same.
    if (sheet >= 0 && sheet < SheetCount() && (sheet != m_currentSheet || m_overviewShown)) {
        ShowDrawing(sheet, false);
        SelectEntry(lfdnr, false, false);
    }
    TQKImgViewer *viewer = frame.Viewer();
    // Without a hotspot for the position there is nothing to focus; a sheet change made above
    // stays in place.
    if (!viewer || frame.CountHotspots(key) == 0)
        return;
    // a viewer that can focus does so; others zoom in on the hotspot
    if (viewer->GetCapabilities() & 0x800) {
        viewer->FocusSelected(true);
    } else {
        frame.SetZoom(200);
        frame.CenterSelectedHotspot();
    }
}

int TFormStdStueckListe::LoadPluginMenuItems()
{
    // The leading :: is needed: inside this member the plain name would find the member itself,
    // which takes no arguments.
    return ::LoadPluginMenuItems(*m_gridMenu, GetApiPluginManagerOrNil());
}

void TFormStdStueckListe::PrintClick()
{
    const QList<TPluginPrintFunction> functions = PluginPrintFunctions(ModuleNumber, ModuleVersion);
    // A case that needs no question prints the list straight away and skips the dialog.
    if (PrintListWithoutAsking(SheetCount(), functions)) {
        PrintPartsList(false, false, false, true);
        return;
    }
    const QList<TPrintChoice> choices
        = BuildPrintChoices({ SheetCount(), m_overviewShown, SectionVisible() }, functions);
    // Both lists are built in the order of the choices, so the index the dialog returns can be
    // used on choices directly.
    QStringList texts;
    QList<bool> enabled;
    for (const TPrintChoice &choice : choices) {
        texts.append(choice.Text);
        enabled.append(choice.Enabled);
    }
    const int chosen = ChoiceDialogTranslated(u"!!Was soll gedruckt werden?"_s, texts, enabled);
    // An index outside the choices, such as a negative one, prints nothing.
    if (chosen < 0 || chosen >= choices.size())
        return;
    const TPrintChoice &choice = choices[chosen];
    // A negative Builtin marks a plugin's own print function. It goes to the plugin runner and
    // does not pass through PrintPartsList.
    if (choice.Builtin < 0) {
        if (PluginPrintRunner())
            PluginPrintRunner()(choice.Plugin, ModuleNumber, ModuleVersion);
        return;
    }
    const TPrintKinds kinds = PrintKindsOfChoice(choice.Builtin);
    PrintPartsList(kinds.All, kinds.Drawing, kinds.Section, kinds.List);
}

void TFormStdStueckListe::PrintPartsList(bool all, bool drawing, bool section, bool list)
{
    if (!PartsListPrintService())
        return;
    TPartsListPrintOptions options;
    options.Module = ModuleNumber;
    options.Version = ModuleVersion;
    options.Path.Assign(&m_path);
    options.Window = this;
    // the section only where a drawing shows and the viewer has a visible section
    options.Section = section && SectionVisible();
    // SectionVisible has already made sure that there is a viewer, so it is not checked again.
    // Without a section, Crop keeps its initial value.
    if (options.Section)
        Frame()->Viewer()->GetVisibleRect(options.Crop);
    auto *items = qobject_cast<QToolButton *>(m_controls.value(u"SpeedbuttonShowItemsOnImage"_s));
    options.ItemsOnImage = items && items->isChecked();
    // The conditional binds weaker than ||, so the whole condition decides between sheet and 0.
    // With sheet 3 current, printing the list alone gives 3 if the items button is checked and 0
    // if not; printing all drawings alone gives 0.
    options.Sheet = drawing || (list && options.ItemsOnImage) ? m_currentSheet : 0;
    options.PrintCurrentDrawing = drawing;
    options.PrintAllDrawings = all;
    options.PrintDrawings = drawing || all;
    options.PrintList = list;
    TZubConfig *config = GetConfig();
    options.InterfaceLanguage = config ? config->GetViewerLanguage() : QString();
    options.DatabaseLanguage = DatabaseLanguage();
    PartsListPrintService()(options);
}
