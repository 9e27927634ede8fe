/*
 * Runs the quotation and order system as a page with its own database beside the catalogue: a grid
 * of orders above, the items of the current basket below, and a button row and menu that act on
 * the selected order. A change of selection loads that order, hands it to the item grid and sets
 * the buttons from its state. Catalogue parts come in through the Add methods, which first settle
 * on a basket, then change the item grid's working copy and save it. Print and export pass a
 * confirmation that can make the quote or order final before any output runs. A thin host page at
 * the end embeds this page and forwards the program's order calls to it.
 */
#include "quotation/widgets/zub_quotation_page.h"

#include "quotation/widgets/zub_export_basket.h"
#include "quotation/zub_quotation_price_sync.h"

#include "exchange/widgets/zub_price_import_choice.h"

#include "quotation/widgets/zub_import_adr_dwk.h"
#include "quotation/widgets/zub_order_items_form.h"
#include "quotation/widgets/zub_order_wizard.h"
#include "quotation/widgets/zub_quotation_grids.h"
#include "quotation/widgets/zub_quotation_settings.h"
#include "quotation/widgets/zub_quote_wizard.h"
#include "quotation/widgets/zub_show_report.h"
#include "quotation/zub_order_data.h"
#include "quotation/zub_print_bestell.h"
#include "quotation/zub_quotation_database.h"
#include "quotation/zub_quotation_selects.h"

#include "relatedinfo/widgets/zub_related_info_history.h"

#include "authoring/widgets/zub_record_grid.h"
#include "model/zub_catalogue_schema.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "orders/zub_order_lists.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"
#include "orders/widgets/zub_button_hint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Kept with its "!!" mark and translated where it is used, so the message follows the interface
// language in force at that moment.
const QString NoDatabaseText = u"!!Keine Angebotsdatenbank vorhanden!"_s;

// Every program form below the component, depth first; the component itself
// is not visited.
void ForEachOwnedForm(QObject *component, const std::function<void(TZubForm &)> &visit)
{
    // The list is copied before the walk, so a visit that adds children to this component does not
    // disturb the loop.
    const QObjectList children = component->children();
    for (QObject *child : children) {
        // A form that is found is visited and then searched as well, so forms nested in other
        // forms are reached, the outer one first.
        if (auto *form = qobject_cast<TZubForm *>(child))
            visit(*form);
        ForEachOwnedForm(child, visit);
    }
}

// A valid create time is this page's sign that a quote has been created from the basket. It
// decides on print and export, on the quote command and on whether there is anything to finalise.
bool HasCreateTime(const TOrder &order)
{
    return order.CreateTime().isValid();
}

} // namespace

// ---------------------------------------------------------------------------
// TFormQuotation

namespace
{

// The quotation's currency settings as the catalogue's price dialogs reach
// them: the configuration of the page's quotation database.
class TQuotationPriceSync : public IQuotationPriceSettings
{
public:
    // Keeps a plain reference to the page, so the object must be deregistered before its page
    // goes; the page's destructor does that.
    explicit TQuotationPriceSync(TFormQuotation &page)
        : m_page(page)
    {
    }

    // The message about new conversion rates appears only when SyncQuotationSelection returns
    // true. With no quotation configuration, or with a false result, the method ends silently.
    void SyncSelection(const QString &country, const QString &currency) override
    {
        TZubConfig *quotation = m_page.GetOtherConfig();
        if (quotation == nullptr || !SyncQuotationSelection(*quotation, country, currency))
            return;
        ShowInfo(
            TranslateW(u"!!Es wurde die Grundeinstellungen in der Preiskonfiguration geändert."_s)
            + u"\r\n"_s
            + TranslateW(
                u"!!Bitte legen Sie die Währungsumrechnungen im Angebotssystem neu fest"_s));
    }

    // Needs both configurations; when either is null the call does nothing.
    void SyncCurrencies(const TLandCodeRecs &countries) override
    {
        TZubConfig *quotation = m_page.GetOtherConfig();
        TZubConfig *catalogue = m_page.GetConfig();
        if (quotation != nullptr && catalogue != nullptr)
            SyncQuotationCurrencies(*quotation, *catalogue, countries);
    }

private:
    TFormQuotation &m_page;
};

} // namespace

// The order of the steps matters. The database callbacks are set before the window exists, the
// grids need the panels that BuildWindow makes, and the connection state is applied once both
// grids are in place.
TFormQuotation::TFormQuotation(QWidget *owner)
    : TFormOtherDBMain(owner)
    , m_config(std::make_unique<TOrderZubConfig>())
    , m_dbs(std::make_unique<TOrderZubDbs>())
{
    setObjectName(u"FormQuotation"_s);
    setWindowTitle(TranslateW(u"Angebotssystem"_s));
    ConfigKeyPath = u"USER\\Quotation\\QuotationQKK"_s;
    SyncEntries = QuotationSyncEntries();
    RequiredVersion = OrderDatabaseVersion23;

    // The position in this list is the answer: EnsureBasket takes 0 as a new basket, 1 as picking
    // an existing one and any other value as cancelled. Reordering the two texts means changing
    // the switch there too.
    AskBasketKind = [] {
        return ChoiceDialogTranslated(u"!!Wie soll der Warenkorb erzeugt werden?"_s,
            { u"!!Neuen Warenkorb anlegen"_s, u"!!Warenkorb auswählen"_s });
    };
    // An empty id from here makes EnsureBasket give up without adding anything.
    ChooseBasket = [this] {
        TFormSelectOrder dialog(this);
        dialog.ShowModal();
        return dialog.ChosenId();
    };
    // Printing draws on two databases: the context carries the configuration and database of the
    // catalogue, while m_dbs is the quotation database that holds the order.
    RunPrint = [this](quint8 stage, const QString &orderId) {
        TOrderPrintContext context;
        context.Config = GetConfig();
        context.Database = GetDbs();
        context.PluginManager = GetApiPluginManagerOrNil();
        try {
            context.ValueFormatter = GetVisObject();
        } catch (const QKException &) {
            // the amounts are then written without the display object
        }
        QString dataLanguage;
        GetDataBaseLanguage(dataLanguage);
        PrintOrderList(
            stage, orderId, GetConfig()->GetViewerLanguage(), m_dbs.get(), context, dataLanguage);
    };

    // 1., 2.
    m_config->SetCatalogueConfig(GetConfig());
    OpenRemembered();
    // 3., 4.
    m_noBasketChosen = true;
    m_dbs->SetConfig(m_config.get());
    // Passes a reported row change on to the program forms below the page. A null key list is
    // turned into an empty one, so the forms need no null check for it.
    m_dbs->SetOnChange([this](quint8 kind, const QString &table, const QStringList *keyValues,
                           const QStringList *, const TZubRecord *record) {
        const QStringList keys = keyValues ? *keyValues : QStringList();
        const auto notify = [&](TZubForm &form) {
            form.DatabaseNotification(kind, table, m_dbs.get(), keys, record);
        };
        ForEachOwnedForm(this, notify);
        // Once a host has embedded the main panel it is no longer a child of the page, and the
        // walk above misses what sits in it, the item grid included. While it is still a child, a
        // second walk would notify the same forms twice.
        if (MainPanel()->parent() != this)
            ForEachOwnedForm(MainPanel(), notify);
    });
    // The guarded pointer turns a call after the page's end into nothing. ConnectionChanged asks
    // the database itself for its state, so the argument is not needed.
    m_dbs->SetOnConnect([page = QPointer<TFormQuotation>(this)](IZubDbs &) {
        if (page)
            page->ConnectionChanged();
    });

    BuildWindow();
    // 5.
    Orders = new TFormOrders(this);
    Orders->EmbedInto(PanelOrders);
    Orders->OnSelectionChanged = [this](QObject *) { SelectionChanged(); };
    // New and Delete in the grid run the same handlers as the buttons, so the question before a
    // delete is asked either way.
    Orders->Grid->OnNew = [this](QObject *) { NewClick(); };
    Orders->Grid->OnDelete = [this](QObject *) { DeleteClick(); };
    Orders->Grid->OnEdit = nullptr;
    // 6. the item grid sits in the main panel, which moves into the host's
    // page: it is told its quotation database directly
    Items = new TFormOrderItems(this);
    Items->SetSecondConfig(m_config.get());
    Items->SetSecondDbs(m_dbs.get());
    PanelContend->layout()->addWidget(Items);

    // OpenRemembered ran before the connect callback was set, so a connection it opened has not
    // been reported to the page. This call brings grids, menu and buttons in line with whatever
    // state there is now.
    ConnectionChanged();
    UpdateButtons(nullptr);
    // 7.
    InitForm();
    m_priceSync = std::make_unique<TQuotationPriceSync>(*this);
    SetQuotationPriceSettings(m_priceSync.get());
}

// References from outside go first (price settings, database callbacks), then the grids, the
// connection, the menu and the panel. With the callbacks cleared, the disconnect further down
// cannot call ConnectionChanged on a page whose grids are already gone.
TFormQuotation::~TFormQuotation()
{
    // Another page may have registered its own object in the meantime; that registration is left
    // in place.
    if (QuotationPriceSettingsRegistered() == m_priceSync.get())
        SetQuotationPriceSettings(nullptr);
    m_dbs->SetOnConnect({});
    m_dbs->SetOnChange({});
    // A selection event sent while the grid is being destroyed would otherwise reach
    // SelectionChanged, which uses both grids.
    Orders->OnSelectionChanged = nullptr;
    // the grids go before the panels that hold them
    delete Orders;
    Orders = nullptr;
    delete Items;
    Items = nullptr;
    if (m_dbs->IsConnected()) {
        try {
            m_dbs->SetConnected(false);
        } catch (const QKException &) {
            // closing at the end; nothing is left to save
        }
    }
    // The menu belongs to the menu bar and may have gone with it. The guarded pointer is then null
    // and the delete does nothing.
    delete MenuQuotation.data();
    // the main panel sits in the host's page
    if (MainPanel()->parent() != this)
        delete MainPanel();
}

// Builds two halves in a vertical splitter, both with stretch 1, so that they share extra height
// equally. PanelOrders and PanelContend stay empty here; the constructor puts the grids into them
// afterwards.
void TFormQuotation::BuildWindow()
{
    auto *layout = new QVBoxLayout(MainPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Vertical, MainPanel());
    Splitter->setObjectName(u"Splitter"_s);
    layout->addWidget(Splitter);

    auto *upper = new QWidget(Splitter);
    upper->setObjectName(u"PanelTop"_s);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(4, 4, 4, 4);
    lblOrders = Translated(new QLabel(upper), u"!!bestehende Angebote/Bestellungen"_s);
    lblOrders->setObjectName(u"lblOrders"_s);
    upperLayout->addWidget(lblOrders);
    upperLayout->addWidget(BuildButtonRow(upper));
    PanelOrders = new QWidget(upper);
    PanelOrders->setObjectName(u"PanelOrders"_s);
    upperLayout->addWidget(PanelOrders, 1);

    auto *lower = new QWidget(Splitter);
    lower->setObjectName(u"PanelBottom"_s);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(4, 4, 4, 4);
    lblBasket = Translated(new QLabel(lower), u"!!aktueller Warenkorb"_s);
    lblBasket->setObjectName(u"lblBasket"_s);
    lowerLayout->addWidget(lblBasket);
    PanelContend = new QWidget(lower);
    PanelContend->setObjectName(u"PanelContend"_s);
    // The constructor adds the item grid through PanelContend->layout(), so the panel must have
    // its layout by then.
    auto *contend = new QVBoxLayout(PanelContend);
    contend->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(PanelContend, 1);
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 1);
}

QWidget *TFormQuotation::BuildButtonRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"PanelButtons"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString &name, const QString &text, const QString &picture) {
        auto *result = Translated(new QPushButton(GetNamedIcon(picture), QString(), row), text);
        result->setObjectName(name);
        layout->addWidget(result);
        return result;
    };
    // a button whose click opens its menu of two entries
    const auto menuButton = [&](const QString &name, const QString &text, const QString &picture,
                                const QString &quoteName, const QString &orderName, QAction *&quote,
                                QAction *&order) {
        // quote and order are output references: the two actions made below end up in the page's
        // own members, which lets UpdateButtons switch the entries one by one.
        auto *result = new QToolButton(row);
        result->setObjectName(name);
        Translated(result, text);
        result->setIcon(GetNamedIcon(picture));
        result->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        result->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(result);
        menu->setObjectName(name + u"Menu"_s);
        quote = Translated(menu->addAction(u"!!Angebot"_s), u"!!Angebot"_s);
        quote->setObjectName(quoteName);
        order = Translated(menu->addAction(u"!!Bestellung"_s), u"!!Bestellung"_s);
        order->setObjectName(orderName);
        result->setMenu(menu);
        layout->addWidget(result);
        return result;
    };
    btnNew = button(u"btnNew"_s, u"!!Neu"_s, u"ImgNew"_s);
    btnCreate = menuButton(u"btnCreate"_s, u"!!Erzeuge"_s, u"ImgNew"_s, u"menuCreateQuote"_s,
        u"menuCreateOrder"_s, menuCreateQuote, menuCreateOrder);
    btnSettings = button(u"btnSettings"_s, u"!!Einstellungen"_s, u"ImgPreferences"_s);
    btnEditOrder = menuButton(u"btnEditOrder"_s, u"!!Bearbeiten"_s, u"ImgEdit"_s,
        u"menuEditQuote"_s, u"menuEditOrder"_s, menuEditQuote, menuEditOrder);
    btnDeleteOrder = button(u"btnDeleteOrder"_s, u"!!Löschen"_s, u"ImgDelete"_s);
    btnCopyOrder = button(u"btnCopyOrder"_s, u"!!Kopieren"_s, u"ImgCopy"_s);
    btnPrint = menuButton(u"btnPrint"_s, u"!!Drucken"_s, u"ImgPrinter"_s, u"MenuPrintQuote"_s,
        u"MenuPrintOrder"_s, MenuPrintQuote, MenuPrintOrder);
    btnExport = menuButton(u"btnExport"_s, u"!!Exportieren"_s, u"ImgExportDatabase"_s,
        u"MenuExportQuote"_s, u"MenuExportOrder"_s, MenuExportQuote, MenuExportOrder);
    layout->addStretch(1);

    connect(btnNew, &QPushButton::clicked, this, &TFormQuotation::NewClick);
    connect(btnSettings, &QPushButton::clicked, this, &TFormQuotation::SettingsClick);
    connect(btnDeleteOrder, &QPushButton::clicked, this, &TFormQuotation::DeleteClick);
    connect(btnCopyOrder, &QPushButton::clicked, this, &TFormQuotation::CopyClick);
    // Create and Edit share one handler per kind, because the dialog loads the selected order in
    // both cases. The two menus differ in when UpdateButtons enables their entries.
    connect(menuCreateQuote, &QAction::triggered, this, &TFormQuotation::CreateQuoteClick);
    connect(menuEditQuote, &QAction::triggered, this, &TFormQuotation::CreateQuoteClick);
    connect(menuCreateOrder, &QAction::triggered, this, &TFormQuotation::CreateOrderClick);
    connect(menuEditOrder, &QAction::triggered, this, &TFormQuotation::CreateOrderClick);
    connect(MenuPrintQuote, &QAction::triggered, this, [this] { PrintClick(QuotationKindQuote); });
    connect(MenuPrintOrder, &QAction::triggered, this, [this] { PrintClick(QuotationKindOrder); });
    connect(
        MenuExportQuote, &QAction::triggered, this, [this] { ExportClick(QuotationKindQuote); });
    connect(
        MenuExportOrder, &QAction::triggered, this, [this] { ExportClick(QuotationKindOrder); });
    return row;
}

bool TFormQuotation::IsConnected() const
{
    return m_dbs->IsConnected();
}

// The quotation's own configuration, in contrast to GetConfig, which gives the catalogue's. The
// page keeps ownership.
TZubConfig *TFormQuotation::GetOtherConfig()
{
    return m_config.get();
}

TZubDbsBase *TFormQuotation::GetOtherDbs()
{
    return m_dbs.get();
}

QString TFormQuotation::GetOlderVersionText()
{
    return TranslateW(u"!!Die Angebotsdatenbank liegt in einer älteren Version vor."_s);
}

void TFormQuotation::AfterFirstConnect()
{
    // Any answer other than Yes leaves the address import out.
    if (AskUser(TranslateW(u"!!Lieferantenadressen aus CD übernehmen?"_s), mtInformation,
            { mbYes, mbNo }, mbNo)
        != MsgDlgButtonResult(mbYes))
        return;
    TFormImportAdrDwk import(this);
    import.ShowModal();
}

void TFormQuotation::ConvertRecord(const QString &table, TZubRecord &record)
{
    FillPackageQuantities(table, record);
}

// The base class goes first. The buttons are then set as if no row were selected, until the next
// selection change sets them from a real order.
void TFormQuotation::DatabaseChanged(TZubDbsBase *database, bool flag)
{
    TFormOtherDBMain::DatabaseChanged(database, flag);
    MainPanel()->setEnabled(IsConnected());
    UpdateButtons(nullptr);
}

// Runs from the database callback, from the constructor and from ConnectClick, possibly before the
// window or the menu exists; the checks for Items, btnNew and MenuConnect cover that. The state is
// read afresh each time, so a repeated call sets the same result again.
void TFormQuotation::ConnectionChanged()
{
    const bool connected = IsConnected();
    if (Items) {
        if (connected)
            Items->BuildColumns();
        else
            Items->ShowOrder(nullptr);
    }
    // Forms hear of a disconnect in any case, but of a connect only when the orders table exists.
    // A grid told earlier would query a table that is not there yet.
    if (!connected || m_dbs->TableExists(QuotationTable::Orders)) {
        const auto notify = [](TZubForm &form) { form.DatabaseStateChanged(); };
        ForEachOwnedForm(this, notify);
        if (MainPanel()->parent() != this)
            ForEachOwnedForm(MainPanel(), notify);
    }
    UpdateMenuEntries();
    if (btnNew) {
        // A connect turns on just New and Settings, the two commands that need no order; the other
        // six wait until UpdateButtons sees a selection. A disconnect turns off all eight.
        if (connected) {
            btnNew->setEnabled(true);
            btnSettings->setEnabled(true);
        } else {
            for (QWidget *control : QList<QWidget *> { btnNew, btnCreate, btnSettings, btnEditOrder,
                     btnDeleteOrder, btnCopyOrder, btnPrint, btnExport })
                control->setEnabled(false);
        }
        UpdateButtonHints();
    }
}

// The Connect entry stays enabled in both states, because its caption and its action switch
// direction with the connection. Settings and Reports need a database that is connected and
// configured.
void TFormQuotation::UpdateMenuEntries()
{
    if (!MenuConnect)
        return;
    const bool connected = IsConnected();
    SetCaptionTranslated(
        MenuConnect, connected ? u"!!Datenbank trennen"_s : u"!!Datenbank verbinden"_s);
    MenuSettings->setEnabled(connected && IsConfigured());
    MenuReports->setEnabled(connected && IsConfigured());
}

// The order belongs to the orders grid, which loads the same object again on the next
// GetCurrentOrder, so the pointer is used at once and not kept here. Null, for no selected row,
// clears the item grid and turns off the commands that need an order.
void TFormQuotation::SelectionChanged()
{
    TOrder *order = Orders->GetCurrentOrder();
    Items->ShowOrder(order);
    UpdateButtons(order);
}

void TFormQuotation::ShowSelectedOrder()
{
    SelectionChanged();
}

bool TFormQuotation::HasSelection()
{
    return Orders->HasSelectedRow();
}

// Works from two marks of the order, its create time and its finishing user. A fresh basket with
// neither has both Create entries on and Edit off. With a create time alone, Create offers the
// order, Edit offers the quote, and print and export are on. With a finishing user, Create is off
// and both Edit entries are on.
void TFormQuotation::UpdateButtons(const TOrder *order)
{
    const bool selected = order != nullptr;
    btnCreate->setEnabled(selected);
    btnEditOrder->setEnabled(selected);
    btnDeleteOrder->setEnabled(selected);
    btnCopyOrder->setEnabled(selected);
    const bool quoted = selected && HasCreateTime(*order);
    btnPrint->setEnabled(quoted);
    // the export follows the print
    const bool exportOn = quoted;
    btnExport->setEnabled(exportOn);
    MenuExportQuote->setEnabled(exportOn);
    MenuExportOrder->setEnabled(exportOn);
    if (!selected) {
        // A finished order may have left the caption at "Eigenschaften", so it is set back here.
        SetCaptionTranslated(btnEditOrder, u"!!Bearbeiten"_s);
        UpdateButtonHints();
        return;
    }
    const bool orderCommand = order->OrderFinishUser().isEmpty();
    const bool quoteCommand = !HasCreateTime(*order) && orderCommand;
    menuCreateOrder->setEnabled(orderCommand);
    menuCreateQuote->setEnabled(quoteCommand);
    menuEditOrder->setEnabled(!orderCommand);
    menuEditQuote->setEnabled(!quoteCommand);
    btnCreate->setEnabled(orderCommand || quoteCommand);
    btnEditOrder->setEnabled(menuEditOrder->isEnabled() || menuEditQuote->isEnabled());
    if (order->IsOrderFinished()) {
        SetCaptionTranslated(btnEditOrder, u"!!Eigenschaften"_s);
    } else {
        SetCaptionTranslated(btnEditOrder, u"!!Bearbeiten"_s);
        btnEditOrder->setEnabled(!quoteCommand);
    }
    UpdateButtonHints();
}

// Gives all eight buttons their text whatever their present state. Without a connection
// noSelection is the same text as noDatabase, so the user is told the first missing step and not a
// later one. Orders can still be null when ConnectionChanged calls this early, hence the check.
void TFormQuotation::UpdateButtonHints()
{
    // a button that cannot act says what is missing; one that can says nothing
    const bool connected = IsConnected();
    const bool selected = connected && Orders != nullptr && Orders->HasSelectedRow();
    const auto hint = &SetDisabledReason;
    const QString noDatabase
        = u"!!Keine Angebotsdatenbank verbunden (Angebot-/Bestellsystem > Datenbank verbinden)"_s;
    const QString noSelection
        = connected ? u"!!Wählen Sie zuerst oben ein Angebot oder eine Bestellung aus"_s : noDatabase;
    hint(btnNew, noDatabase);
    hint(btnSettings, noDatabase);
    hint(btnDeleteOrder, noSelection);
    hint(btnCopyOrder, noSelection);
    // With a row selected, Create is off exactly when the order has a finishing user, so the hint
    // names the finished order.
    hint(btnCreate,
        selected ? u"!!Die Bestellung ist abgeschlossen"_s : noSelection);
    // With a row selected, a missing create time is what holds back Edit, Print and Export, which
    // is why the three share one hint.
    hint(btnEditOrder, selected ? u"!!Erst ein Angebot erzeugen (Erzeuge > Angebot)"_s : noSelection);
    hint(btnPrint, selected ? u"!!Erst ein Angebot erzeugen (Erzeuge > Angebot)"_s : noSelection);
    hint(btnExport, selected ? u"!!Erst ein Angebot erzeugen (Erzeuge > Angebot)"_s : noSelection);
}

// Exports the kind held in m_orderKind, so SetOrderKind has to run first. False stands for a
// missing database or configuration as well as for a failure that was already reported.
bool TFormQuotation::RunExport(TOrder &order)
{
    TZubDbsBase *quotation = GetOtherDbs();
    TZubConfig *catalogue = GetConfig();
    if (quotation == nullptr || catalogue == nullptr)
        return false;
    // an export that fails (a type this version does not write, a file
    // that cannot be written) is reported, not thrown through the click
    try {
        return ExportQuotation(this, order, m_orderKind, *quotation, *catalogue);
    } catch (const QKException &e) {
        ShowException(e);
        return false;
    }
}

// --- baskets --------------------------------------------------------------------------------

QString TFormQuotation::NewBasket()
{
    // Just creates the row; the caller selects it and, when parts are to go in, makes it the
    // basket with UseAsBasket. The id is a new GUID, separate from the display number that the
    // insert assigns.
    TOrder order;
    order.InitNew(*m_dbs);
    order.SetId(CreateGuidId());
    order.SetCreateUser(GetCurrentUserName(false));
    // the number and the row in one transaction, the next number when
    // another program took this one meanwhile
    order.InsertWithNextDisplayId(*m_dbs);
    return order.Id();
}

void TFormQuotation::NewClick()
{
    if (!IsConnected())
        return;
    const QString id = NewBasket();
    QApplication::processEvents();
    Orders->SelectOrder(id);
    // A basket made by hand counts as chosen, so the next part can go into it without the question
    // in EnsureBasket.
    m_noBasketChosen = false;
}

void TFormQuotation::UseAsBasket(const QString &orderId)
{
    Items->LoadOrderById(orderId);
    Items->InitCollector();
}

// The Add methods pass through here before they touch the item grid. The question is skipped once
// a basket has been settled on and the selected order is no finished quote. For example, the first
// part asks and sets m_noBasketChosen to false, the second goes into the selected basket unasked,
// and selecting a final quote brings the question back.
bool TFormQuotation::EnsureBasket()
{
    bool result = EnsureConfigured(&TOrderDBHelper::Create, TranslateW(NoDatabaseText));
    if (!IsConnected())
        return result;
    TOrder *selected = Orders->GetCurrentOrder();
    if (!m_noBasketChosen && selected != nullptr && !selected->IsQuoteFinished())
        return result;
    // An unset AskBasketKind counts as -1 and ends in the default branch like any answer other
    // than 0 and 1: no basket is created and the caller adds nothing.
    switch (AskBasketKind ? AskBasketKind() : -1) {
    case 0: {
        const QString id = NewBasket();
        QApplication::processEvents();
        Orders->SelectOrder(id);
        UseAsBasket(id);
        m_noBasketChosen = false;
        return true;
    }
    case 1: {
        const QString id = ChooseBasket ? ChooseBasket() : QString();
        // m_noBasketChosen stays as it was, so the next part meets the same question again.
        if (id.isEmpty())
            return false;
        QApplication::processEvents();
        Orders->SelectOrder(id);
        UseAsBasket(id);
        m_noBasketChosen = false;
        return true;
    }
    default:
        return false;
    }
}

bool TFormQuotation::AddEntry(const QString &kVari, const QString &kVer, bool historyChoice,
    bool showDialog, const QString &quantity, const QString &mVer, const QString &matNr,
    const QString &kLfdNr)
{
    // From here on only the item grid's working copy changes; nothing is saved. This lets
    // AddRecords add many parts and save once, while AddEntryAndSave serves the single part.
    if (!EnsureBasket())
        return false;
    QString number = matNr;
    QString version = mVer;
    // The catalogue row is read only when number and version are both missing; a caller that gives
    // one of them keeps its values as they are. When no row is found, both go on empty.
    if (number.isEmpty() && version.isEmpty()) {
        TZubRecord row;
        if (GetDbs()->ReadRecord(row, ZubTable::KATALOG.toString(), { kVari, kVer, kLfdNr },
                { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })) {
            number = row.ValueOrEmpty(u"K_MATNR"_s);
            version = row.ValueOrEmpty(u"K_MVER"_s);
        }
    }
    if (historyChoice) {
        // a part with newer parts: the user chooses which go into the basket
        TZubRecords records;
        // Each chosen record brings its own keys, number, version and quantity, which take the
        // place of the arguments. Any result other than mrOk falls through to the plain add of the
        // original part at the end.
        if (SelectSuccessorsForEntry(this, kVari, kVer, kLfdNr, number, version, quantity, records)
            == mrOk) {
            for (int i = 0; i < records.Count(); ++i) {
                const TZubRecord &record = *records.GetRecord(i);
                if (!Items->AddCatalogItem(record.ValueOrEmpty(u"K_VARI"_s),
                        record.ValueOrEmpty(u"K_VER"_s), showDialog,
                        record.ValueOrEmpty(u"K_MENGE"_s), record.ValueOrEmpty(u"K_MVER"_s),
                        record.ValueOrEmpty(u"K_MATNR"_s), record.ValueOrEmpty(u"K_LFDNR"_s)))
                    return false;
            }
            // OK with an empty list returns false, so the callers do not save.
            return records.Count() > 0;
        }
    }
    return Items->AddCatalogItem(kVari, kVer, showDialog, quantity, version, number, kLfdNr);
}

bool TFormQuotation::AddEntryAndSave(const QString &kVari, const QString &kVer, bool historyChoice,
    bool showDialog, const QString &quantity, const QString &mVer, const QString &matNr,
    const QString &kLfdNr)
{
    if (!AddEntry(kVari, kVer, historyChoice, showDialog, quantity, mVer, matNr, kLfdNr))
        return false;
    Items->SaveOrder();
    return true;
}

bool TFormQuotation::AddSchematicEntry(const QString &schema, const QString &schemaVer, bool ask,
    const QString &quantity, const QString &partVer, const QString &partNo, const QString &itemId,
    const QString &itemType)
{
    // Unlike AddEntry this saves by itself; a refused basket or a refused item returns before the
    // save.
    if (!EnsureBasket())
        return false;
    if (!Items->AddSchematicItem(
            schema, schemaVer, ask, quantity, partVer, partNo, itemId, itemType))
        return false;
    Items->SaveOrder();
    return true;
}

// Adds the parts through AddEntry without a quantity dialog and stops at the first one that fails.
// The save after the loop writes the basket once instead of once per record.
bool TFormQuotation::AddRecords(TZubRecords *records, bool historyChoice)
{
    if (records == nullptr || records->Count() == 0)
        return false;
    bool result = false;
    TWaitCursor wait;
    for (int i = 0; i < records->Count(); ++i) {
        // A copy, so the fields read from the catalogue below do not turn up in the caller's list.
        TZubRecord record = *records->GetRecord(i);
        if (record.HasField(u"K_VARI"_s)) {
            const QString kVari = record.ValueOrEmpty(u"K_VARI"_s);
            const QString kVer = record.ValueOrEmpty(u"K_VER"_s);
            const QString kLfdNr = record.ValueOrEmpty(u"K_LFDNR"_s);
            // Tests whether the fields exist, not whether they hold a value. A record with both
            // fields present but empty is not read here, but AddEntry then looks the row up by the
            // same keys.
            if (!record.HasField(u"K_MATNR"_s) || !record.HasField(u"K_MVER"_s))
                GetDbs()->ReadRecord(record, ZubTable::KATALOG.toString(), { kVari, kVer, kLfdNr },
                    { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
            QString quantity = record.ValueOrEmpty(u"K_MENGE"_s);
            // An empty quantity is passed on as "0", the same value the host page uses for a
            // single part.
            if (quantity.isEmpty())
                quantity = u"0"_s;
            result = AddEntry(kVari, kVer, historyChoice, false, quantity,
                record.ValueOrEmpty(u"K_MVER"_s), record.ValueOrEmpty(u"K_MATNR"_s), kLfdNr);
        }
        if (!result)
            break;
    }
    if (result)
        Items->SaveOrder();
    return result;
}

// --- finalising, print and export ------------------------------------------------------------

bool TFormQuotation::ConfirmFinalising(TOrder *order, int kind, const QString &message)
{
    if (order == nullptr)
        return false;
    const bool quoted = HasCreateTime(*order);
    bool yes = false;
    const QString question = message + u"\r\n"_s + TranslateW(u"!!Wollen Sie fortfahren?"_s);
    // The user is asked only when something would become final. Take the quote kind: with a create
    // time and not yet finished, the question appears. If it is already finished, or has no create
    // time, the answer is yes without a question and nothing is changed below. A kind that is
    // neither quote nor order leaves the answer at no.
    if (kind == QuotationKindQuote)
        yes = !(quoted && !order->IsQuoteFinished()) || AskUserYesNo(question);
    else if (kind == QuotationKindOrder)
        yes = !(quoted && !order->IsOrderFinished()) || AskUserYesNo(question);
    if (yes) {
        bool changed = false;
        if (kind == QuotationKindQuote && quoted && !order->IsQuoteFinished()) {
            order->FinishQuote();
            changed = true;
        } else if (kind == QuotationKindOrder && quoted && !order->IsOrderFinished()) {
            order->FinishOrder();
            changed = true;
        }
        // The item grid holds its own copy of the order. Without the reload it would go on working
        // with the state from before the finish.
        if (changed) {
            order->Update(*m_dbs, nullptr);
            Items->LoadOrderById(order->Id());
        }
    }
    UpdateButtons(order);
    return yes;
}

// Reads the order again from the quotation database by its id, not from the object passed in, with
// m_orderKind as the stage. Address 3 is the delivery address and 2 the billing address; when both
// are present there is no question and the result is true.
bool TFormQuotation::ConfirmEmptyAddresses(const TOrder &order)
{
    // the addresses as the print shows them for the stage
    TZubOrderData data;
    data.Stage = quint8(m_orderKind);
    data.Load(order.Id(), *GetConfig(), m_dbs.get());
    const bool delivery = data.HasAddress(3);
    const bool billing = data.HasAddress(2);
    if (delivery && billing)
        return true;
    QString text;
    if (!delivery && !billing)
        text = TranslateW(u"!!Die Lieferadresse und die Rechnungsadresse sind leer."_s);
    else if (!billing)
        text = TranslateW(u"!!Die Rechnungsadresse ist leer."_s);
    else
        text = TranslateW(u"!!Die Lieferadresse ist leer."_s);
    return AskUserYesNo(text + u"\r\n"_s + TranslateW(u"!!Trotzdem drucken?"_s));
}

// The kind has to be set before PrintFromMenu, which takes no argument and works from m_orderKind.
void TFormQuotation::PrintClick(int kind)
{
    SetOrderKind(kind);
    PrintFromMenu();
}

// The host page's PrintOrderList comes in here as well, without picking a kind, and then the
// m_orderKind set last applies. The address question stands before the finalising because a finish
// is stored at once: a No to the addresses leaves the order open.
void TFormQuotation::PrintFromMenu()
{
    TOrder *order = Orders->GetCurrentOrder();
    if (order == nullptr)
        return;
    if (!ConfirmEmptyAddresses(*order))
        return;
    if (!ConfirmFinalising(order, m_orderKind,
            TranslateW(u"!!Der Ausdruck schließt das Angebot oder die Bestellung endgültig ab."_s)))
        return;
    if (RunPrint)
        RunPrint(quint8(m_orderKind), order->Id());
}

void TFormQuotation::ExportClick(int kind)
{
    SetOrderKind(kind);
    TOrder *order = Orders->GetCurrentOrder();
    if (order == nullptr)
        return;
    // ConfirmFinalising stores the finish before RunExport starts, so the finish does not depend
    // on how the export ends.
    if (!ConfirmFinalising(order, m_orderKind,
            TranslateW(
                u"!!Der Datenexport schließt das Angebot oder die Bestellung endgültig ab."_s)))
        return;
    RunExport(*order);
}

// --- the other commands ---------------------------------------------------------------------

void TFormQuotation::EditWithDialog(int kind)
{
    TOrder *order = Orders->GetCurrentOrder();
    if (order == nullptr)
        return;
    if (kind == QuotationKindQuote) {
        TFormQuote dialog(this);
        dialog.LoadOrder(*order);
        dialog.ShowModal();
    } else {
        TFormOrder dialog(this);
        dialog.LoadOrder(*order);
        dialog.ShowModal();
    }
    // The dialog may have stored changes, so the order is loaded again and the item grid and
    // buttons are set from it, whichever way the dialog was closed.
    ShowSelectedOrder();
}

void TFormQuotation::CreateQuoteClick()
{
    EditWithDialog(QuotationKindQuote);
}

void TFormQuotation::CreateOrderClick()
{
    EditWithDialog(QuotationKindOrder);
}

void TFormQuotation::DeleteClick()
{
    TOrder *order = Orders->GetCurrentOrder();
    if (order == nullptr)
        return;
    // Either finish is enough for the question that names a final quote or order; an open basket
    // gets the milder text.
    const bool final = order->IsQuoteFinished() || order->IsOrderFinished();
    if (!AskUserYesNo(TranslateW(final
                ? u"!!Möchten Sie ein endgültiges Angebot oder eine Bestellung löschen?"_s
                : u"!!Möchten Sie den aktuellen Warenkorb löschen?"_s)))
        return;
    // Copied before the delete, because order points to the grid's own object, whose content may
    // change when the grid is told of the deletion.
    const QString id = order->Id();
    order->Delete(*m_dbs);
    // The item grid may be working on another order than the deleted one; it is cleared only when
    // the ids match.
    if (Items->WorkingCopy().Id() == id)
        Items->ShowOrder(nullptr);
    UpdateButtons(nullptr);
}

void TFormQuotation::CopyClick()
{
    TOrder *order = Orders->GetCurrentOrder();
    if (order == nullptr)
        return;
    QString newId;
    // The call fills newId, and selecting that id moves the page to the copy. m_noBasketChosen is
    // not touched, so a copy made here does not by itself count as the chosen basket.
    order->CreateFollowUp(*m_dbs, newId);
    QApplication::processEvents();
    Orders->SelectOrder(newId);
}

void TFormQuotation::SettingsClick()
{
    ShowQuotationSettings(this);
}

void TFormQuotation::ReportsClick()
{
    ShowQuoteReport(this);
}

// One command for both directions, chosen by the present state. ConnectionChanged is called
// directly at the end, so grids, menu and buttons match the real state even when the connect did
// not succeed.
void TFormQuotation::ConnectClick()
{
    if (IsConnected())
        StartUnconfigured();
    else
        Connect(&TOrderDBHelper::Create);
    // the page is worked on exactly while its database is connected
    MainPanel()->setEnabled(IsConnected());
    ConnectionChanged();
}

// --- menu and activation ----------------------------------------------------------------------

void TFormQuotation::BuildMenu(QMenuBar *menu)
{
    // Without a menu bar, or with the menu already built, nothing happens, so a second call does
    // not add the menu twice.
    if (menu == nullptr || MenuQuotation != nullptr)
        return;
    // marked captions, translated as the main window's own menus are, so
    // that they follow a change of the interface language
    MenuQuotation = new QMenu(u"!!Angebot-/Bestellsystem"_s, menu);
    MenuQuotation->setObjectName(u"MenuQuotation"_s);
    MenuQuotation->menuAction()->setObjectName(u"MenuQuotationSystem"_s);
    // The menu goes in front of the last top-level entry: in a bar with File, View and Help it
    // lands between View and Help. An empty bar simply gets it as its first entry.
    const QList<QAction *> topLevel = menu->actions();
    if (topLevel.isEmpty())
        menu->addMenu(MenuQuotation);
    else
        menu->insertMenu(topLevel.last(), MenuQuotation);
    MenuConnect = Translated(MenuQuotation->addAction(u"!!Datenbank verbinden"_s), u"!!Datenbank verbinden"_s);
    MenuConnect->setObjectName(u"MenuQuotationConnect"_s);
    MenuSettings = Translated(MenuQuotation->addAction(u"!!Einstellungen"_s), u"!!Einstellungen"_s);
    MenuSettings->setObjectName(u"MenuQuotationSettings"_s);
    MenuReports = Translated(MenuQuotation->addAction(u"!!Berichte"_s), u"!!Berichte"_s);
    MenuReports->setObjectName(u"MenuQuotationReports"_s);
    connect(MenuConnect, &QAction::triggered, this, &TFormQuotation::ConnectClick);
    connect(MenuSettings, &QAction::triggered, this, &TFormQuotation::SettingsClick);
    connect(MenuReports, &QAction::triggered, this, &TFormQuotation::ReportsClick);
    // Covers a menu built after the page was activated. One built earlier starts disabled and is
    // switched on by SetActive.
    MenuQuotation->menuAction()->setEnabled(IsActive());
    TranslateComponent(MenuQuotation);
    UpdateMenuEntries();
}

// Leaving the page disables the menu and ends there. Entering it goes on to ask for a configured
// quotation database and then sets the panel and the menu entries from the result.
void TFormQuotation::SetActive(bool active)
{
    TFormOtherDBMain::SetActive(active);
    if (MenuQuotation)
        MenuQuotation->menuAction()->setEnabled(active);
    if (!active)
        return;
    EnsureConfigured(&TOrderDBHelper::Create, TranslateW(NoDatabaseText));
    MainPanel()->setEnabled(IsConfigured());
    UpdateMenuEntries();
}

// ---------------------------------------------------------------------------
// TFormStdQuotation

TFormStdQuotation::TFormStdQuotation(QWidget *owner)
    : TFormBestell(owner)
{
    setObjectName(u"FormStdQuotation"_s);
    // The page object stays a child of this form while its main panel moves into this form's
    // panel. From then on the panel's parent is no longer the hosted page, which is the case its
    // notification walks and its destructor check for.
    m_quotation = new TFormQuotation(this);
    m_quotation->EmbedInto(MainPanel());
}

TFormStdQuotation::~TFormStdQuotation()
{
    // the hosted page's panel sits in this page's panel
    delete m_quotation;
    m_quotation = nullptr;
}

void TFormStdQuotation::AddMenuEntries(QMenuBar *menu)
{
    m_quotation->BuildMenu(menu);
}

// True when the page has to be on screen before the part is added, either because the basket
// question is due or because no row is selected. The three arguments play no part in that.
bool TFormStdQuotation::ShowOnAdd(const QString &, const QString &, const QString &)
{
    // the basket question shows on the page
    return m_quotation->NeedsBasketChoice() || !m_quotation->HasSelection();
}

// A single part is added with the choice of successors and the dialog switched on, and with "0" as
// the quantity. Number and version are passed empty, so TFormQuotation::AddEntry looks them up in
// the catalogue row given by assembly, assemblyVersion and entry.
bool TFormStdQuotation::AddEntry(const QString &assembly, int value1, int value2,
    const QString &entry, const QString &assemblyVersion)
{
    Q_UNUSED(value1);
    Q_UNUSED(value2);
    return m_quotation->AddEntryAndSave(
        assembly, assemblyVersion, true, true, u"0"_s, QString(), QString(), entry);
}

bool TFormStdQuotation::AddRecords(TZubRecords *records, bool withHistory, bool showQuantityDialog,
    const TNavigationPath *path, int origin)
{
    // The dialog flag has no effect here, because TFormQuotation::AddRecords adds its records
    // without a dialog.
    Q_UNUSED(showQuantityDialog);
    Q_UNUSED(path);
    Q_UNUSED(origin);
    return m_quotation->AddRecords(records, withHistory);
}

// The two methods take their arguments in a different order: quantity moves to the front, version
// comes before number and itemId before itemType. All of them are QString, so a swapped pair would
// still compile.
bool TFormStdQuotation::AddSchematicPart(const QString &schematic, const QString &schematicVersion,
    const QString &itemType, const QString &itemId, const QString &partNumber,
    const QString &partVersion, const QString &quantity)
{
    return m_quotation->AddSchematicEntry(
        schematic, schematicVersion, true, quantity, partVersion, partNumber, itemId, itemType);
}

// True means that a row is selected, not that the database holds orders.
bool TFormStdQuotation::HasOrders()
{
    return m_quotation->HasSelection();
}

void TFormStdQuotation::PrintOrderList()
{
    m_quotation->PrintFromMenu();
}

// The hosted page is not activated by the program itself, so the state is passed on here; its menu
// and database check depend on it.
void TFormStdQuotation::SetActive(bool active)
{
    TFormBestell::SetActive(active);
    m_quotation->SetActive(active);
}

// This page keeps no second database or configuration of its own; this method and the two after it
// answer with those of the hosted page.
TZubDbsBase *TFormStdQuotation::GetSecondDbs()
{
    return m_quotation->GetSecondDbs();
}

IZubFormConfig *TFormStdQuotation::GetSecondConfigObject()
{
    return m_quotation->GetSecondConfigObject();
}

bool TFormStdQuotation::HasSecondDbs()
{
    return m_quotation->HasSecondDbs();
}
