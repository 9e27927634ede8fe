// The main window at run time: its private messages (refresh the pages, the
// help context), the machine's sleep, the plug-ins' page actions, the print
// and notes menus that follow the form shown, the busy indicator and the
// progress bar, the close with its questions, the F1 key, and the parameters
// and requests plug-ins send.

#include "app/widgets/zub_main_window.h"

#include "print/runs/widgets/zub_catalog_print_run.h"

#include "app/app_logging.h"
#include "app/widgets/zub_filter_bar.h"
#include "app/widgets/zub_help_window.h"
#include "app/widgets/zub_language_select.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/widgets/zub_reset_user_cfg_form.h"
#include "app/widgets/zub_link_pages.h"
#include "app/widgets/zub_start_bild.h"
#include "app/widgets/zub_system_info_form.h"
#include "app/zub_main_window_rules.h"
#include "app/zub_power_events.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "exchange/widgets/zub_price_import_choice.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "foundation/core/zub_exception.h"
#include "print/runs/widgets/zub_catalog_print_run.h"
#include "foundation/core/zub_registry_fault.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "plugins/zub_api_host.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/widgets/zub_notes_archive_commands.h"
#include "relatedinfo/widgets/zub_notes_list_form.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/zub_help_file.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_form_utils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// The help context of the widget or of the first form above it that has one.
bool HasOwnHelp(QWidget *widget)
{
    // Climbs from the widget itself through its parents and stops at the first one that offers
    // help. A null widget, as when nothing has the focus, skips the loop and gives false, so F1
    // then opens the help contents.
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *form = qobject_cast<TQKForm *>(w); form != nullptr && form->HelpContext() != 0)
            return true;
        // A "What's This" text counts as help of its own just like a form's context number other
        // than 0, and it may sit on any widget on the way up, not just on a form.
        if (!w->whatsThis().isEmpty())
            return true;
    }
    return false;
}

} // namespace

QEvent::Type TMainWindow::RefreshPagesMessageType()
{
    return ApiRefreshPagesEvent;
}

QEvent::Type TMainWindow::HelpContextMessageType()
{
    return TZubHelpContextEvent::Type;
}

// Installs the callbacks through which plug-ins and the database reach this window. It needs the
// plug-in manager: without one it returns at once, and neither the request receiver nor the
// catalogue row handler is set. The callbacks capture the window's pointer, so they may run only
// while the window exists.
void TMainWindow::HookRunTimeEvents()
{
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return;
    plugins->OnExecuteForPage = [this](TAPIPluginManager *, int kind, int index,
                                    const QString &action, const QStringList &params) {
        // value(0) gives an empty string for an empty list, so an action sent without parameters
        // needs no length check here.
        return ExecutePageAction(kind, index, action, params.value(0));
    };
    plugins->OnGetAppParam
        = [this](const QString &name, QString &value) { return GetAppParam(name, value); };
    plugins->OnProgressStatusBar
        = [this](TAPIPluginManager *, int position, int max) { ShowProgress(position, max); };
    plugins->OnChangeFilter = [this](TAPIPluginManager *) {
        // the plug-ins' filters changed: reload them with the user's filter
        if (Dbs() != nullptr && Dbs()->GetFilter() != nullptr && Config() != nullptr) {
            // The mark has to come before the call, because DisplayFilterChanged reloads the
            // filter only when it is marked as modified. Without it the plug-ins and forms would
            // be notified while the old filter stayed in place.
            Dbs()->GetFilter()->SetModified(true);
            DisplayFilterChanged();
        }
    };
    SetAppRequestReceiver([this](int request) { return HandleAppRequest(request); });
    // the plug-ins take part in which catalogue rows are read
    if (Dbs() == nullptr)
        return;
    try {
        // The handler leaves skip as it came in for other tables, when no plug-in is loaded and
        // when the plug-ins name no key level. These tests come before the record is fetched, so
        // such rows cost no fetch.
        Dbs()->SetOnFilterRecord(
            [this](IZubDbs &dbs, const QString &table, bool &skip, TZubQueryHandle query) {
                if (table != u"KATALOG"_s || Plugins() == nullptr || Plugins()->PluginCount() == 0)
                    return;
                const QString levelText = Plugins()->GetPluginKeyLevel();
                if (levelText.isEmpty())
                    return;
                TZubRecord row;
                dbs.AbfrageGetRecord(query, row);
                // The incoming skip is handed in as well, so the rule can take an earlier decision
                // into account. Asking the plug-ins is passed as a callback: the rule decides
                // whether to ask and with which key.
                skip = CatalogRowSkipped(skip, levelText, row.ValueOrEmpty(u"K_EBENE"_s),
                    row.ValueOrEmpty(u"K_SACH"_s), row.ValueOrEmpty(u"K_VARI"_s),
                    [this](const QString &key) {
                        return Plugins()->AskPluginsForKey(key, QString());
                    });
            });
    } catch (const std::exception &e) {
        // a database object without its database yet takes no handler
        qCDebug(lcApp).noquote() << "no catalogue row filter:" << GetExceptionMessage(e);
    }
}

// Brings everything that depends on the display filter up to date, in a fixed order: reload the
// filter, tell the plug-ins, tell the forms, then set the filter button. Each later step therefore
// sees the reloaded filter.
void TMainWindow::DisplayFilterChanged()
{
    // The plug-ins and forms notified below may report a filter change themselves and come back
    // here. The flag makes such a nested call return at once instead of starting another round.
    if (m_filterChangeRunning)
        return;
    m_filterChangeRunning = true;
    try {
        TZubFilter *filter = Dbs() != nullptr ? Dbs()->GetFilter() : nullptr;
        if (filter != nullptr && filter->Modified() && Config() != nullptr)
            filter->LoadFromConfig(Config(), Plugins());
        if (Plugins() != nullptr)
            Plugins()->NotifyFilterLoaded();
        TZubForm::NotifyFilterChanged(this);
        UpdateFilterButton();
    } catch (...) {
        // Reset on the error path too. If the flag stayed set after an exception, each later
        // filter change would return at the top and the display would no longer follow the filter.
        m_filterChangeRunning = false;
        throw;
    }
    m_filterChangeRunning = false;
}

// --- messages ---------------------------------------------------------------------------------

void TMainWindow::RefreshPages()
{
    // Picks the pages by the kind noted in their entry, D for documentation and K for catalogue.
    // Other kinds are passed over, and so is a page whose form does not offer the matching
    // interface.
    for (const auto &entry : m_pages) {
        if (entry->Kind == u"D"_s) {
            if (auto *page = PageAs<IZubDocuLinkPage>(*entry))
                page->RefreshPage();
        } else if (entry->Kind == u"K"_s) {
            if (auto *page = PageAs<IZubCatalogLinkPage>(*entry))
                page->RefreshPage();
        }
    }
}

// Closes the database before the machine sleeps and opens it again afterwards. m_closedForSuspend
// links the two halves: it records that the sleep closed the connection, so a database that was
// already closed before the sleep stays closed after it.
void TMainWindow::PowerEvent(int event)
{
    TZubDbsBase *dbs = Dbs();
    if (dbs == nullptr)
        return;
    if (event == PowerQuerySuspend || event == PowerSuspend) {
        // Both suspend events come through here. If the query has already closed the database, the
        // suspend that follows returns at this test and leaves m_closedForSuspend true, so the
        // resume still knows that it has to reconnect.
        if (!dbs->IsConnected())
            return;
        try {
            dbs->SetConnected(false);
            // a database that refused to close is not reopened after the resume
            m_closedForSuspend = !dbs->IsConnected();
        } catch (const std::exception &e) {
            ShowErrorOrTrace(
                TranslateW(u"!!Fehler bei Datenbankverbindung abbauen bei aktivieren Suspend-Modus!"_s)
                + u'\n' + GetExceptionMessage(e));
        }
    } else if (event == PowerResumeSuspend) {
        if (!m_closedForSuspend)
            return;
        // Cleared before the attempt, so a second resume event does not connect again, whether or
        // not this attempt succeeds.
        m_closedForSuspend = false;
        try {
            dbs->SetConnected(true);
        } catch (const std::exception &e) {
            ShowErrorOrTrace(
                TranslateW(u"!!Fehler bei Datenbankverbindung aufbauen nach Suspend-Modus!"_s)
                + u'\n' + GetExceptionMessage(e));
        }
    }
}

void TMainWindow::WatchPowerEvents(const QDBusConnection &bus)
{
    // Deleting the former watcher also ends its connections, so a second call, for example with
    // another bus, does not deliver each event twice. On the first call the pointer may be null,
    // which delete accepts.
    delete m_powerEvents;
    m_powerEvents = new TPowerEvents(bus, this);
    connect(m_powerEvents, &TPowerEvents::Suspending, this, [this] { PowerEvent(PowerSuspend); });
    connect(
        m_powerEvents, &TPowerEvents::Resumed, this, [this] { PowerEvent(PowerResumeSuspend); });
}

// --- page actions -------------------------------------------------------------------------------

bool TMainWindow::ExecutePageAction(
    int kind, int index, const QString &action, const QString &text)
{
    // The result is true for Activate, and for Init when it is aimed at an existing order page.
    // Enable gives false even after it has switched a button, the same answer as an unknown
    // action.
    switch (PageActionOf(action)) {
    case TPageAction::Init:
        if (kind != pakOrder || m_orderPage == nullptr)
            return false;
        if (auto *page = dynamic_cast<IZubOrderLinkPage *>(m_orderPage))
            page->InitPage();
        return true;
    case TPageAction::Activate:
        ShowPage(kind, index);
        return true;
    case TPageAction::Enable: {
        const bool enabled = TextToBool(text);
        // Switches the tool button and its menu entry together, so both ways to a page agree.
        // Either one may be missing.
        const auto set = [enabled](QWidget *button, QAction *item) {
            if (button != nullptr)
                button->setEnabled(enabled);
            if (item != nullptr)
                item->setEnabled(enabled);
        };
        switch (kind) {
        case pakOwnPage:
            // The index is sent by a plug-in and is checked before the cast: a negative number
            // turned into size_t would become a huge position. The other kinds have one fixed
            // button each and ignore the index.
            if (index >= 0 && index < int(m_pages.size()))
                set(m_pages[size_t(index)]->ToolButton, m_pages[size_t(index)]->MenuItem);
            break;
        case pakSearch:
            set(m_btnSuche, MenuItem(u"menuSuche"_s));
            break;
        case pakOrder:
            set(m_btnBestellung, MenuItem(u"menuBestellung"_s));
            break;
        case pakMainSelection:
            set(m_btnHauptauswahl, MenuItem(u"menuHauptauswahl"_s));
            break;
        default:
            break;
        }
        return false;
    }
    case TPageAction::None:
        break;
    }
    return false;
}

// --- the form shown and the menus that follow it ------------------------------------------------

TZubViewerForm *TMainWindow::ShownForm() const
{
    switch (CurrentTab()) {
    case TabSearch:
        return m_searchPage;
    case TabOrder:
        return m_orderPage;
    case TabStartDialog:
        return nullptr;
    default:
        // The index can lie outside the list, for instance when no page is chosen; the result is
        // then null, so callers have to expect no form.
        if (m_currentPage >= 0 && m_currentPage < int(m_pages.size()))
            return m_pages[size_t(m_currentPage)]->Form;
        return nullptr;
    }
}

// Decides what kind of form is in front; the print menu, the print commands and the plug-ins'
// parameters all build on this answer. A new kind of page has to be told apart here first.
TShownForm TMainWindow::ShownFormKind() const
{
    switch (CurrentTab()) {
    case TabSearch:
        return m_searchPage != nullptr ? TShownForm::Search : TShownForm::None;
    case TabOrder:
        if (m_orderPage == nullptr)
            return TShownForm::None;
        // The same order page counts as a quotation when the setting is on. Code that treats both
        // alike has to name both kinds, as UpdatePrintStates and GetAppParam do.
        return Config() != nullptr
                && Config()->ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false)
            ? TShownForm::Quotation
            : TShownForm::Order;
    case TabStartDialog:
        return TShownForm::None;
    default:
        break;
    }
    if (m_currentPage < 0 || m_currentPage >= int(m_pages.size()))
        return TShownForm::None;
    const TUserWindowListType &entry = *m_pages[size_t(m_currentPage)];
    QString kind = entry.Kind;
    if (kind.isEmpty() && entry.Form) {
        // a page added without a structure entry says what it is
        const QString searchKind = entry.Form->SearchKind();
        kind = searchKind == u"Catalog"_s ? u"K"_s
            : searchKind == u"Documentation"_s ? u"D"_s
            : searchKind == u"EDocu"_s      ? u"E"_s
                                            : QString();
    }
    if (kind == u"K"_s)
        return TShownForm::Catalog;
    if (kind == u"D"_s)
        return TShownForm::Documentation;
    if (kind == u"E"_s)
        return TShownForm::Schematics;
    // Whatever is neither K, D nor E ends here, including a page whose entry has no kind and whose
    // form reports an unknown search kind.
    return TShownForm::PluginPage;
}

// Lets the plug-ins overrule the state of one menu entry. It works on top of what the entry shows
// now, so it has to run after the window's own rule has set that entry.
void TMainWindow::ApplyPluginMenuState(const QString &name)
{
    QAction *item = MenuItem(name);
    if (item == nullptr || Plugins() == nullptr)
        return;
    // The present state is handed over as the starting value, so a plug-in that changes one of the
    // three leaves the other two as they were. If no state is given back, the entry is not
    // touched.
    bool visible = item->isVisible();
    bool enabled = item->isEnabled();
    bool checked = item->isChecked();
    if (!Plugins()->GetMenuItemState(name, visible, enabled, checked))
        return;
    item->setVisible(visible);
    // a command this version does not have stays disabled
    item->setEnabled(enabled && !IsCommandNotBuilt(item));
    if (item->isCheckable())
        item->setChecked(checked);
}

// Sets which print entries are visible for the form shown; whether they can be used is decided in
// UpdatePrintStates. That method may hide the complete print again, so it has to run after this
// one to have the last word.
void TMainWindow::UpdatePrintMenu()
{
    if (Config() == nullptr || m_menuMain == nullptr)
        return;
    const TPrintMenuVisibility v = PrintMenuVisibility(ShownFormKind(), *Config());
    const auto show = [this](const QString &name, bool visible) {
        if (QAction *item = MenuItem(name))
            item->setVisible(visible);
    };
    show(u"Menu_AktuelleZeichnung"_s, v.Drawing);
    show(u"MenuPrintAktuellenAusschnitt"_s, v.Section);
    show(u"Menu_AktuelleStckliste"_s, v.PartsList);
    show(u"AktuelleZeichnungundStckliste1"_s, v.DrawingAndPartsList);
    show(u"MenuItemPrintComplete"_s, v.Complete);
    show(u"MenuItemPrintCatalogue"_s, v.Catalogue);
    show(u"MenuItemPrintEDocuPage"_s, v.SchematicPage);
    show(u"MenuItemPrintEDocuComplete"_s, v.SchematicComplete);
    // This entry has no visibility from the rule above; its state changes here only if the
    // plug-ins give one.
    ApplyPluginMenuState(u"Aktualisierung1"_s);
    show(u"MenuItemPrintPdf"_s, v.Document);
    show(u"MenuItemPrintOrder"_s, v.OrderList);
    show(u"MenuItemPrintMain"_s, v.Menu);
}

void TMainWindow::UpdateNotesMenu()
{
    if (Config() == nullptr || m_menuMain == nullptr)
        return;
    const TNotesMenuVisibility v = NotesMenuVisibility(TNotesSettings::Read(*Config()),
        UsesMainSelection(), PageCount(u"K"_s) > 0, PageCount(u"D"_s) > 0);
    const QStringList names
        = { u"MenuItemExportNotes"_s, u"MenuItemImportNotes"_s, u"MenuItemOverviewNotes"_s };
    // Matches the names above by position: a new entry has to be added to both lists at the same
    // place.
    const bool visible[] = { v.Export, v.Import, v.Overview };
    bool any = false;
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = MenuItem(names.at(i));
        if (item == nullptr)
            continue;
        item->setVisible(visible[i]);
        // The plug-ins are asked only while the rule allows the export, and that one test covers
        // all three entries. If export is not allowed, import and overview keep exactly what the
        // rule gave them.
        if (v.Export)
            ApplyPluginMenuState(names.at(i));
        // Reads the entry back instead of using the rule's value, because a plug-in may just have
        // changed it. If all three are hidden, the whole notes menu disappears rather than opening
        // empty.
        any = any || item->isVisible();
    }
    if (QAction *menu = MenuItem(u"MenuNotizen"_s))
        menu->setVisible(any);
}

void TMainWindow::ShowFilterBar(TZubViewerForm *form)
{
    if (m_filterBar == nullptr)
        return;
    TZubFilter *filter = Dbs() != nullptr ? Dbs()->GetFilter() : nullptr;
    const bool connected = Dbs() != nullptr && Dbs()->IsConnected();
    const bool fastSearch = Config() != nullptr
        && Config()->ReadAttributeBool(u"VIEWER\\FastSearch"_s, u"Active"_s, false);
    // A form without its own bar options, or no form at all, gives a null pointer here and counts
    // as options 0.
    const auto *options = dynamic_cast<const IZubPageBarOptions *>(form);
    m_filterBar->Apply(FilterBarVisibility(form != nullptr, options ? options->PageBarOptions() : 0,
        connected, fastSearch, filter != nullptr && filter->CanShowFilter()));
    UpdateFilterButton();
}

void TMainWindow::RunFilterDialog()
{
    // Without an open database no dialog appears; the button is just set back to what the filter
    // really holds.
    if (Dbs() == nullptr || !Dbs()->IsConnected()) {
        UpdateFilterButton();
        return;
    }
    const bool set = EditDisplayFilter(Dbs()->GetFilter(), Config());
    m_filterBar->FilterButton()->setChecked(set);
    UpdateFilterButton();
}

// A missing database or filter counts as nothing set and no filter types, so the button shows a
// defined state before the catalogue is open.
void TMainWindow::UpdateFilterButton()
{
    TZubFilter *filter = Dbs() != nullptr ? Dbs()->GetFilter() : nullptr;
    if (m_filterBar != nullptr)
        m_filterBar->UpdateFilterButton(filter != nullptr && filter->HasSetFilterItems(),
            filter != nullptr && filter->FilterTypCount() > 0);
}

// Enables the print entries by what the shown page can print at this moment. It touches only the
// entries of the current kind; the others keep their last state, since UpdatePrintMenu governs
// whether they are seen.
void TMainWindow::UpdatePrintStates()
{
    if (m_menuMain == nullptr || Config() == nullptr)
        return;
    const auto enable = [this](const QString &name, bool enabled) {
        if (QAction *item = MenuItem(name))
            item->setEnabled(enabled);
    };
    const TUserWindowListType *entry
        = CurrentTab() == TabUserDefined && m_currentPage >= 0 && m_currentPage < int(m_pages.size())
        ? m_pages[size_t(m_currentPage)].get()
        : nullptr;
    switch (ShownFormKind()) {
    case TShownForm::Catalog: {
        auto *page = entry != nullptr ? PageAs<IZubCatalogLinkPage>(*entry) : nullptr;
        // No page counts as no drawing. A single drawing can be printed only while it is itself on
        // show, not the overview of the sheets.
        const int drawings = page != nullptr ? page->DrawingCount() : 0;
        const bool drawing
            = page != nullptr && drawings >= 1 && !page->IsSheetOverviewShown();
        enable(u"Menu_AktuelleZeichnung"_s, drawing);
        enable(u"AktuelleZeichnungundStckliste1"_s, drawing);
        // The order of the test matters: drawing can be true only when there is a page, so the
        // page is not asked through a null pointer.
        enable(u"MenuPrintAktuellenAusschnitt"_s, drawing && page->HasPrintableSection());
        enable(u"MenuItemPrintCatalogue"_s, page != nullptr);
        // This entry is hidden rather than greyed out. With one drawing, a complete print would
        // add nothing to the drawing and parts list entry, so it goes; with two drawings it
        // appears, provided the configuration allows it.
        if (QAction *complete = MenuItem(u"MenuItemPrintComplete"_s))
            complete->setVisible(PrintMenuVisibility(TShownForm::Catalog, *Config()).Complete
                && drawings > 1);
        break;
    }
    case TShownForm::Schematics: {
        auto *page = entry != nullptr ? PageAs<IZubSchematicLinkPage>(*entry) : nullptr;
        // The argument matches the one given to Print: false for the current page, true for the
        // whole document.
        enable(u"MenuItemPrintEDocuPage"_s, page != nullptr && page->CanPrint(false));
        enable(u"MenuItemPrintEDocuComplete"_s, page != nullptr && page->CanPrint(true));
        break;
    }
    case TShownForm::Documentation: {
        auto *page = entry != nullptr ? PageAs<IZubDocuLinkPage>(*entry) : nullptr;
        enable(u"MenuItemPrintPdf"_s, page != nullptr && page->CanPrintDocument());
        break;
    }
    case TShownForm::Order:
    case TShownForm::Quotation:
        enable(u"MenuItemPrintOrder"_s, m_orderPage != nullptr && m_orderPage->HasOrders());
        break;
    default:
        break;
    }
}

// --- busy indicator and progress -----------------------------------------------------------------

void TMainWindow::ShowBusy(bool visible)
{
    if (m_kitLight == nullptr)
        return;
    // The busy indicator and the progress bar exclude each other. A maximum of -1 makes
    // ShowProgress hide the bar and return before it would call back here, so the two methods do
    // not call each other endlessly.
    if (visible)
        ShowProgress(-1, -1);
    m_kitLight->setVisible(visible);
}

void TMainWindow::ShowProgress(int position, int max)
{
    if (m_progressBar == nullptr)
        return;
    // A maximum of 0 or less means that the work is over and takes the bar away; the position is
    // not looked at then.
    if (max <= 0) {
        m_progressBar->hide();
        return;
    }
    ShowBusy(false);
    m_progressBar->setMaximum(max);
    // Limited to the range because QProgressBar ignores values outside it: with a maximum of 10, a
    // position of 12 shows as 10 and -1 as 0. The maximum is set first, otherwise the value would
    // be measured against the previous range.
    m_progressBar->setValue(qBound(0, position, max));
    m_progressBar->show();
    // Paints at once. A long run that does not return to the event loop would otherwise leave the
    // bar standing still.
    m_progressBar->repaint();
}

bool TMainWindow::IsBusyShown() const
{
    // Asks isHidden and not isVisible, because isVisible is also false for as long as the main
    // window itself is not on screen.
    return m_kitLight != nullptr && !m_kitLight->isHidden();
}

bool TMainWindow::IsProgressShown() const
{
    return m_progressBar != nullptr && !m_progressBar->isHidden();
}

// --- closing --------------------------------------------------------------------------------------

bool TMainWindow::AskKeepFilters()
{
    TZubFilter *filter = Dbs() != nullptr ? Dbs()->GetFilter() : nullptr;
    // True means that the filters stay as they are, whether there was nothing to ask or the user
    // wants to keep them. False means that they have been switched off and, given a configuration,
    // saved that way.
    if (filter == nullptr || filter->CanCloseWithoutAsking())
        return true;
    const QString text = TranslateW(u"!!Die Filtereinstellungen wurden geändert und Filter wurden aktiviert."_s)
        + u'\n' + TranslateW(u"!!Möchten Sie den/die aktiven Filter beibehalten?"_s);
    // Only a clear No switches the filters off; any other way of leaving the box keeps them.
    if (AskUser(text, mtInformation, mbYesNo, mbYes) != mrNo)
        return true;
    // The types are switched off before the state is saved; the other way round, the active
    // filters would be stored and come back at the next start.
    for (int i = 0; i < filter->FilterTypCount(); ++i)
        filter->GetFilterTyp(i)->FilterAktiv = false;
    if (Config() != nullptr)
        filter->SaveUserState(*Config(), TZubFilter::UserStateSection.toString());
    return false;
}

void TMainWindow::ShowAbout(bool withTimer)
{
    if (Context().serviceMode) {
        qCInfo(lcApp) << "the About box is not shown: nobody can see it";
        return;
    }
    if (const auto &about = MainWindowFactories().aboutBox;
        IsRegistered(about, lcApp, "the main window's About box"))
        about(this, Config(), withTimer);
}

// Closes in steps. Up to the plug-ins' answer the closing can still be refused, and the event is
// then ignored; from there on nothing is asked that could stop it, so steps that cannot be undone
// belong after that point.
void TMainWindow::closeEvent(QCloseEvent *event)
{
    // A window whose start failed before its controls were made (its
    // project could not be opened) has nothing to ask, keep or close.
    if (m_tmrTime == nullptr) {
        event->accept();
        return;
    }
    // the non-modal windows the main window owns (the print layouts) are
    // closed first: one that holds changes asks, and may keep the program open
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The tests before close() keep ordinary child widgets, hidden windows and modal dialogues
        // out of it. close() gives false when the window refuses, and that ends the closing of the
        // program too.
        if (child->isWindow() && child->isVisible() && !child->isModal() && !child->close()) {
            event->ignore();
            return;
        }
    }
    // 1., 2. the plug-ins may refuse
    m_tmrTime->stop();
    if (Plugins() != nullptr) {
        // Starts as true, so a plug-in has to act only if it objects. On a refusal the timer
        // stopped above is started again, because the window goes on working.
        bool canClose = true;
        Plugins()->AskCloseQuery(true, canClose);
        if (!canClose) {
            m_tmrTime->start();
            event->ignore();
            return;
        }
    }
    // 3.
    if (m_searchPage != nullptr)
        m_searchPage->SetActive(false);
    if (m_orderPage != nullptr)
        m_orderPage->SetActive(false);
    if (auto *prices = qobject_cast<TZubForm *>(m_priceDialog.data()))
        prices->SetActive(false);
    // 4., 5.
    AskKeepFilters();
    if (Dbs() != nullptr && Dbs()->IsConnected()) {
        try {
            Dbs()->SetConnected(false);
        } catch (const std::exception &e) {
            // A database that does not close is only logged; the program still ends.
            qCWarning(lcApp).noquote() << "closing the database failed:" << GetExceptionMessage(e);
        }
    }
    // 6.
    if (Plugins() != nullptr)
        Plugins()->NotifyClosing();
    RemovePluginToolButtons();
    // 7.
    if (Config() != nullptr && Config()->ReadBool(u"VIEWER\\NoShutDown"_s, true))
        ShowAbout(true);
    TZubViewerMainForm::closeEvent(event);
}

// --- menu commands -----------------------------------------------------------------------------

void TMainWindow::ConnectMenuCommands()
{
    // Each of these names is handled by text comparison in RunMenuCommand, so a new command needs
    // its name here and a branch there. The entries connected further down have their own handlers
    // instead.
    const QStringList names = { u"Menu_AktuelleZeichnung"_s, u"MenuPrintAktuellenAusschnitt"_s,
        u"Menu_AktuelleStckliste"_s, u"AktuelleZeichnungundStckliste1"_s,
        u"MenuItemPrintComplete"_s, u"MenuItemPrintCatalogue"_s, u"MenuItemPrintPdf"_s,
        u"MenuItemPrintOrder"_s,
        u"MenuItemPrintEDocuPage"_s, u"MenuItemPrintEDocuComplete"_s, u"Sprache1"_s,
        u"menuAutoPreview"_s, u"Menu_Inhalt"_s, u"Menu_Infober"_s, u"miSystemInfo"_s,
        u"Menu_BestAdrUpdate"_s, u"mnu_Updatereport"_s };
    for (const QString &name : names) {
        if (QAction *item = MenuItem(name))
            connect(item, &QAction::triggered, this, [this, name] { RunMenuCommand(name); });
    }
    // the print layouts with their properties
    if (QAction *item = MenuItem(u"mnu_PrintLayouts"_s))
        connect(item, &QAction::triggered, this, [this] {
            // The factory is looked up at the click, not while connecting, so it may be registered
            // after the menu is set up.
            if (const auto &show = MainWindowFactories().printLayouts)
                show(this);
        });
    // the e-mail settings the order window's e-mail reads
    if (QAction *item = MenuItem(u"EmailOptionen1"_s))
        connect(item, &QAction::triggered, this, [this] {
            if (const auto &show = MainWindowFactories().emailSettings)
                show(this);
        });
    // the overview of every note
    if (QAction *item = MenuItem(u"MenuItemOverviewNotes"_s))
        connect(item, &QAction::triggered, this, [this] { OpenNotesOverview(this); });
    // the notes archive
    if (QAction *item = MenuItem(u"MenuItemExportNotes"_s))
        connect(item, &QAction::triggered, this, [this] { ExportNotesArchive(this); });
    if (QAction *item = MenuItem(u"MenuItemImportNotes"_s))
        connect(item, &QAction::triggered, this, [this] { ImportNotesArchive(this); });
    // the prices: the choice of the displayed prices, and loading a price
    // file, after which the choice follows unless prices have no country
    const auto choosePrices = [this] {
        if (ShowPriceSelection(this, [this] { RefreshPages(); }) == QDialog::Accepted)
            SettingsChanged();
    };
    if (QAction *item = MenuItem(u"mnu_SelectPreise"_s))
        connect(item, &QAction::triggered, this, choosePrices);
    if (QAction *item = MenuItem(u"mnu_ImportPreise"_s))
        connect(item, &QAction::triggered, this, [this, choosePrices] {
            // Uses the price dialog that already exists. If there is none, or it is of another
            // type, the command does nothing.
            auto *prices = qobject_cast<TFormPreisDlg *>(m_priceDialog.data());
            if (prices == nullptr)
                return;
            const bool accepted = prices->ShowModal() == QDialog::Accepted;
            if (accepted && !prices->OldFormat)
                choosePrices();
            // an import in the wizard counts as well, however the dialog closed
            if (accepted || prices->PricesImported) {
                RefreshPages();
                SettingsChanged();
            }
        });
}

void TMainWindow::RunMenuCommand(const QString &name)
{
    const TUserWindowListType *entry
        = CurrentTab() == TabUserDefined && m_currentPage >= 0 && m_currentPage < int(m_pages.size())
        ? m_pages[size_t(m_currentPage)].get()
        : nullptr;
    // The kind has one value, so at most one of the three page pointers below is set. Each print
    // branch also tests its pointer, so a command that does not fit the page shown falls through
    // without effect.
    const TShownForm kind = ShownFormKind();
    auto *catalog = kind == TShownForm::Catalog && entry != nullptr
        ? PageAs<IZubCatalogLinkPage>(*entry)
        : nullptr;
    auto *docu = kind == TShownForm::Documentation && entry != nullptr
        ? PageAs<IZubDocuLinkPage>(*entry)
        : nullptr;
    auto *schematic = kind == TShownForm::Schematics && entry != nullptr
        ? PageAs<IZubSchematicLinkPage>(*entry)
        : nullptr;

    // all sheets, drawing, parts list, visible section
    if (name == u"Menu_AktuelleZeichnung"_s && catalog != nullptr)
        catalog->Print(false, true, false, false);
    else if (name == u"MenuPrintAktuellenAusschnitt"_s && catalog != nullptr)
        catalog->Print(false, true, false, true);
    else if (name == u"Menu_AktuelleStckliste"_s && catalog != nullptr)
        catalog->Print(false, false, true, false);
    else if (name == u"AktuelleZeichnungundStckliste1"_s && catalog != nullptr)
        catalog->Print(false, true, true, false);
    else if (name == u"MenuItemPrintComplete"_s && catalog != nullptr)
        catalog->Print(true, true, true, false);
    else if (name == u"MenuItemPrintCatalogue"_s && catalog != nullptr) {
        // the assembly the tree stands on, with everything below it
        QString module;
        QString version;
        // If the tree names no assembly, the module is emptied, so nothing half filled in reaches
        // the print.
        if (!catalog->GetCurrentModule(module, version))
            module.clear();
        PrintCatalogue(*this, module, version);
    } else if (name == u"MenuItemPrintPdf"_s && docu != nullptr)
        docu->PrintDocument();
    else if (name == u"MenuItemPrintOrder"_s && m_orderPage != nullptr)
        m_orderPage->PrintOrderList();
    else if (name == u"MenuItemPrintEDocuPage"_s && schematic != nullptr)
        schematic->Print(false);
    else if (name == u"MenuItemPrintEDocuComplete"_s && schematic != nullptr)
        schematic->Print(true);
    else if (name == u"menuAutoPreview"_s) {
        QAction *item = MenuItem(name);
        // Qt has already switched a checkable entry when it sends triggered, so this is the new
        // state. It is stored in any case, and passed to the page only if a catalogue is in front.
        const bool on = item->isChecked();
        if (Config() != nullptr)
            Config()->WriteBool(u"USER\\Preview"_s, on);
        if (catalog != nullptr)
            catalog->SetAutoPreview(on);
    } else if (name == u"Sprache1"_s) {
        if (Config() == nullptr)
            return;
        // The documentation language is offered unless it is hidden by setting, and one of the two
        // documentation settings is enough: with MitDoku off and MitDokuLink on it still appears.
        // The fallback values also lead to offering it.
        const bool withDocu = !Config()->ReadBool(u"VIEWER\\HideLanguageSelection\\DocuLanguage"_s, false)
            && (Config()->ReadBool(u"VIEWER\\MitDoku"_s, true)
                || Config()->ReadBool(u"VIEWER\\MitDokuLink"_s, true));
        if (ShowLanguageSwitch(this, withDocu, Config())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // the prices shown follow the new interface language
            if (IsPriceDisplayActive(*Config()))
                ApplyPriceSelection(this);
            SettingsChanged();
            QGuiApplication::restoreOverrideCursor();
        }
    } else if (name == u"Menu_Inhalt"_s) {
        ShowHelpContents();
    } else if (name == u"Menu_Infober"_s) {
        ShowAbout(false);
    } else if (name == u"mnu_Updatereport"_s) {
        // by the update's kind: 0 the report window, 1 the newer one
        const int mode = Config() != nullptr
            ? Config()->ReadInteger(u"BROVAN\\Update\\CryptionMode"_s, 0)
            : 0;
        const auto &report = MainWindowFactories().updateReport;
        // Any kind other than 0 or 1 opens nothing. The second argument is false for 0 and true
        // for 1.
        if ((mode == 0 || mode == 1) && report)
            report(this, mode == 1);
    } else if (name == u"miSystemInfo"_s) {
        ShowSystemInfo(this);
    } else if (name == u"Menu_BestAdrUpdate"_s) {
        ShowUpdateUserCfg(this, [this] { SettingsChanged(); });
    }
}

// --- keys and help -----------------------------------------------------------------------------

void TMainWindow::ShowHelpContents()
{
    // A handler set from outside replaces the whole built-in help, including the message that
    // there is none.
    if (OnHelpContents) {
        OnHelpContents();
        return;
    }
    // the catalogue may have been opened since the help was chosen
    SetHelpFile();
    const QString file = HelpFileInUse();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        qCInfo(lcApp) << "no help file to show";
        ShowInfo(TranslateW(u"!!Für diesen Katalog ist keine Hilfe vorhanden."_s));
        return;
    }
    // A help page is shown in the program's own window, which is created at the first use and then
    // kept for later calls. Any other help file goes to ShowHelpFile, and its failure is reported.
    if (IsHelpPage()) {
        if (m_helpWindow == nullptr)
            m_helpWindow = new TFormHelpWindow(this);
        m_helpWindow->ShowPage(file);
        return;
    }
    if (!ShowHelpFile())
        ShowError(WideFormat(TranslateW(u"!!Datei %s kann nicht geöffnet werden"_s), { file }));
}

void TMainWindow::moveEvent(QMoveEvent *event)
{
    TZubViewerMainForm::moveEvent(event);
    const int monitor = int(QGuiApplication::screens().indexOf(screen()));
    if (monitor == m_monitor)
        return;
    // A negative number means that no monitor has been noted yet. Example: the first move on
    // screen 0 changes -1 to 0 and tells nobody; moving on to screen 1 then reports 1 to the
    // plug-ins.
    const bool first = m_monitor < 0;
    m_monitor = monitor;
    // dialogues appear on the monitor the window moved to
    if (!first && Plugins() != nullptr)
        Plugins()->NotifyMonitorChanged(monitor);
}

void TMainWindow::keyPressEvent(QKeyEvent *event)
{
    // While the start picture is up, Enter and Return continue from it, and F1 opens no help
    // contents because that branch is not reached. All other keys go to the base class.
    if (m_startPicture) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (auto *picture = dynamic_cast<TZubStartBild *>(m_startPicture.get()))
                picture->RequestContinue();
            event->accept();
            return;
        }
    } else if (event->key() == Qt::Key_F1 && !HasOwnHelp(QApplication::focusWidget())) {
        ShowHelpContents();
        event->accept();
        return;
    }
    TZubViewerMainForm::keyPressEvent(event);
}

// --- application parameters and requests ----------------------------------------------------

bool TMainWindow::GetAppParam(const QString &name, QString &value)
{
    // Emptied first, so a name that is not known does not leave the caller's former text behind.
    value.clear();
    const TShownForm kind = ShownFormKind();
    const TUserWindowListType *entry
        = CurrentTab() == TabUserDefined && m_currentPage >= 0 && m_currentPage < int(m_pages.size())
        ? m_pages[size_t(m_currentPage)].get()
        : nullptr;

    if (name == u"ActiveWindow"_s) {
        switch (kind) {
        case TShownForm::Documentation:
            value = u"DocuActive"_s;
            break;
        case TShownForm::Catalog:
            value = u"ZubActive"_s;
            break;
        case TShownForm::Search:
            value = u"SearchActive"_s;
            break;
        case TShownForm::Order:
        case TShownForm::Quotation:
            value = u"BasketActive"_s;
            break;
        case TShownForm::None:
            if (CurrentTab() == TabStartDialog && UsesMainSelection())
                value = u"HauptauswahlActive"_s;
            break;
        default:
            break;
        }
        // This name counts as answered even when the text stayed empty, as for a schematics or
        // plug-in page.
        return true;
    }
    if (name == u"ActiveStructText"_s) {
        const auto &source = MainWindowFactories().mainSelectionText;
        return source ? source(this, value) : false;
    }

    static const QStringList chapterNames = { u"ActiveKapitelText"_s, u"ActiveKapSprache"_s,
        u"ActiveKapNr"_s, u"ActiveKapVer"_s, u"ActiveKapLfdNr"_s };
    if (chapterNames.contains(name)) {
        auto *page = kind == TShownForm::Documentation && entry != nullptr
            ? PageAs<IZubDocuLinkPage>(*entry)
            : nullptr;
        TDocuChapterInfo chapter;
        if (page == nullptr || !page->GetCurrentChapter(chapter))
            return false;
        const QString values[] = { chapter.Title, chapter.Language, chapter.Node, chapter.Version,
            chapter.SequenceNo };
        // The position in the name list picks the value, so both lists have to keep the same
        // order: ActiveKapNr is at 2 and gives the chapter's node.
        value = values[chapterNames.indexOf(name)];
        return true;
    }

    static const QStringList moduleNames = { u"ActiveKatalogKVari"_s, u"ActiveKatalogKVer"_s,
        u"RootKatalogKVari"_s, u"RootKatalogKVer"_s };
    if (moduleNames.contains(name)) {
        if (kind != TShownForm::Catalog || entry == nullptr)
            return false;
        auto *page = PageAs<IZubCatalogLinkPage>(*entry);
        const int which = int(moduleNames.indexOf(name));
        QString assembly;
        QString version;
        // The first two names ask for the current assembly, the last two for the root of the tree.
        // If the page cannot name a current assembly, the answer is still true, with whatever the
        // two texts hold.
        if (which < 2) {
            if (page != nullptr)
                page->GetCurrentModule(assembly, version);
        } else if (page == nullptr || !page->GetRootModule(assembly, version)) {
            // the page's tree starts at the assembly it was made for
            assembly = entry->Key1;
            version = entry->Key2;
        }
        // Even positions are assemblies, odd ones versions. RootKatalogKVer is at 3: not below 2,
        // so the root is taken, and 3 % 2 is 1, so its version is returned.
        value = which % 2 == 0 ? assembly : version;
        return true;
    }

    if (name == u"IsZubService"_s) {
        value = Context().serviceMode ? u"1"_s : u"0"_s;
        // Outside service mode the value is set to 0 and the result is false, so here false does
        // not mean an empty value.
        return Context().serviceMode;
    }
    return false;
}

// Carries out a request sent by its number. True tells the sender that the request is known, even
// if there was nothing to do; an unknown number gives false.
bool TMainWindow::HandleAppRequest(int request)
{
    switch (request) {
    case RequestPriceFile:
        HandleOwnCommandLineLink(u"PRICEFILE:"_s);
        return true;
    case RequestFilterMessage: {
        const QString message = Plugins() != nullptr
            ? Plugins()->GetPluginParam(u"ApiParamFilterErrorMsg"_s)
            : QString();
        if (!message.isEmpty())
            ShowErrorOrTrace(message);
        TZubFilter *filter = Dbs() != nullptr ? Dbs()->GetFilter() : nullptr;
        if (filter != nullptr && Config() != nullptr) {
            // Loads the filter anew whether or not it is marked as modified, unlike
            // DisplayFilterChanged, and it does not notify the plug-ins or forms itself.
            filter->Clear();
            filter->LoadFromConfig(Config(), Plugins());
        }
        return true;
    }
    case RequestSettingsChanged:
        SettingsChanged();
        return true;
    default:
        return false;
    }
}
