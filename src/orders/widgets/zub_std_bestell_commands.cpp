// The order window's commands on the current order list: print, export,
// import, e-mail and the default addresses, the plug-ins' order channels and
// hidden controls, and the command codes plug-ins hand to the window.

#include "orders/widgets/zub_std_bestell.h"

#include "orders/widgets/zub_best_adr_bar.h"
#include "orders/widgets/zub_bstd_adr_optionen.h"
#include "orders/widgets/zub_order_command_panel.h"
#include "orders/widgets/zub_order_import_question.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/orders_logging.h"
#include "orders/zub_basket_export.h"
#include "orders/zub_order_export.h"
#include "orders/zub_order_import.h"
#include "orders/zub_order_kinds.h"
#include "orders/zub_order_print_service.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Plug-in actions on an order list.
constexpr int ActionSend = 1;
constexpr int ActionPrint = 2;
constexpr int ActionExport = 3;

// Command codes of the plug-ins.
enum : int {
    CodeExportWithDialog = 2000,
    CodeExportSilently = 2010,
    CodeReloadBasket = 3000,
    CodeDeleteWithoutQuestion = 3010,
    CodePrint = 3050,
    CodeSendByEmail = 4000,
    CodeImportWithDialog = 5000,
    CodeImportBasketData = 6000,
};

const QString ParamExportFile = u"ApiParamExportSilenceFilename"_s;
const QString ParamBasketData = u"ApiParamImportBasketData"_s;

// The ids by which plug-ins hide controls of the window.
constexpr int ControlIds[]
    = { 200, 201, 203, 300, 301, 302, 303, 304, 305, 306, 500, 501, 502, 503, 504, 506, 507 };

// The commands 300 to 306.
QString CommandNameOfId(int id)
{
    // One name per id, in id order: id 303 gives index 3, pnlExportOrderList. The range test below
    // must match the length of this table, so a new command needs a new name here and a new upper
    // bound there.
    static const QStringView names[]
        = { u"pnlNewOrderList", u"pnlDeleteOrderList", u"pnlPrintOrderList", u"pnlExportOrderList",
              u"pnlEMailOrderList", u"pnlImportOrderList", u"pnlPreferencesOrderList" };
    return id >= 300 && id <= 306 ? names[id - 300].toString() : QString();
}

// The address kinds 501 to 504: recipient, sender, delivery, billing.
int AddressKindOfId(int id)
{
    switch (id) {
    case 501:
        return AddressKindReceiver;
    case 502:
        return AddressKindSender;
    case 503:
        return AddressKindDelivery;
    case 504:
        return AddressKindBilling;
    default:
        // The kinds count from 0, so "no address kind" has to be negative; callers test for kind
        // >= 0.
        return -1;
    }
}

// Runs a command; its errors reach the user.
template <class Fn> void RunCommand(Fn &&command)
{
    // Only exceptions derived from std::exception end here; any other type passes on to the
    // caller. After a caught one the command is simply over, and the steps it had already done
    // stay done.
    try {
        command();
    } catch (const std::exception &e) {
        ShowException(e);
    }
}

// The plug-in parameter text as one record of field/value pairs: each pair
// ends with "|", the name stands before its first "="; a last pair without
// "|" is taken as it is.
TZubRecord BasketDataRecord(const QString &text)
{
    TZubRecord record;
    // "A=1|B=x=y" is read in two rounds: the first bar cuts off "A=1" and leaves "B=x=y"; the
    // second round finds no bar, takes the whole rest and empties it, which ends the loop. An
    // empty text gives a record without fields.
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype bar = rest.indexOf(u'|');
        const QString pair = bar < 0 ? rest : rest.left(bar);
        rest = bar < 0 ? QString() : rest.mid(bar + 1);
        // Only the first "=" separates, so a value may contain more of them: "B=x=y" gives the
        // field B with the value "x=y". A bar cannot be part of a value.
        const qsizetype equals = pair.indexOf(u'=');
        const QString name = equals < 0 ? pair : pair.left(equals);
        // Pairs without a name are dropped, such as the empty one between two bars or "=5". A pair
        // without "=" is stored with its whole text as both name and value.
        if (!name.isEmpty())
            record.SetValue(name, equals < 0 ? pair : pair.mid(equals + 1));
    }
    return record;
}

} // namespace

// --- the command group ----------------------------------------------------------------------

void TFormStdBestell::ConnectCommands()
{
    // Ties a command's action to its work. The work is copied into the connection because the
    // parameter is gone once this helper returns, and it runs through RunCommand so that its
    // errors are shown instead of leaving the slot.
    const auto on = [this](const QString &name, auto command) {
        connect(Command(name), &QAction::triggered, this,
            [command] { RunCommand([&command] { command(); }); });
    };
    on(u"pnlNewOrderList"_s, [this] { NewOrderList(); });
    on(u"pnlDeleteOrderList"_s, [this] { DeleteOrderListClick(); });
    on(u"pnlPrintOrderList"_s, [this] { PrintIfAllowed(); });
    on(u"pnlExportOrderList"_s, [this] {
        QString written;
        ExportOrder(false, QString(), written);
    });
    on(u"pnlImportOrderList"_s, [this] { ImportWithDialog(); });
    on(u"pnlEMailOrderList"_s, [this] { SendOrderByEmail(); });
    on(u"pnlPreferencesOrderList"_s, [this] { ShowAddressOptions(); });
}

// --- print ----------------------------------------------------------------------------------

void TFormStdBestell::PrintIfAllowed()
{
    // The plug-ins are asked before anything is saved. PrintOrderList itself does not ask them, so
    // a caller that goes there directly prints without this question.
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins != nullptr && !plugins->ConfirmOrderAction(CurrentId(), ActionPrint))
        return;
    PrintOrderList();
}

void TFormStdBestell::PrintOrderList()
{
    SetHelpContext(5010);
    if (CurrentId().isEmpty())
        return;
    // The header is saved before the mandatory check here, so the user's entries are stored even
    // when the check then stops the print. Export and e-mail do it the other way round.
    SaveCurrentHeader();
    if (!CheckMandatory(false))
        return;
    const TOrderListPrintRun &run = OrderListPrintRun();
    // The print run is optional. When none is set, the user gets a message, and the header saved
    // above stays saved.
    if (!run) {
        ShowInfo(TranslateW(u"!!Das Drucken von Bestellungen ist in dieser Programmversion nicht "
                            "verfügbar."_s));
        return;
    }
    TZubConfig *config = GetConfig();
    run(CurrentId().toInt(), config->GetViewerLanguage(), config->GetDataBaseSprache());
}

// --- export ---------------------------------------------------------------------------------

QString TFormStdBestell::ExportUser() const
{
    return m_user.isEmpty() ? GetCurrentUserName(false) : m_user;
}

void TFormStdBestell::FillExportData(TExportOrderData &data)
{
    // The addresses go over as pointers, not as copies. They must stay valid until the exporter is
    // done with the data, and each of them may be null.
    data.Recipient = m_addressBar->GetCurrentAddress(AddressKindReceiver);
    data.Sender = m_addressBar->GetCurrentAddress(AddressKindSender);
    data.Shipping = m_addressBar->GetCurrentAddress(AddressKindDelivery);
    data.Invoice = m_addressBar->GetCurrentAddress(AddressKindBilling);
    data.SetUserFields(m_headerFields);
}

bool TFormStdBestell::ExportOrder(bool silent, const QString &fileName, QString &writtenFile)
{
    // Cleared before the first check, so a refused export hands back an empty name and not what
    // the caller had in the variable.
    writtenFile.clear();
    const QString id = CurrentId();
    if (id.isEmpty() || !CheckMandatory(false))
        return false;
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins != nullptr && !plugins->ConfirmOrderAction(id, ActionExport))
        return false;
    // Saved only after the checks and the plug-ins have agreed, so a refusal returns before the
    // header is stored. It comes before the export, which finds the order by its id.
    SaveCurrentHeader();
    TExportOrderData data;
    FillExportData(data);
    TShopBasketExporter exporter;
    exporter.Init(Database(), plugins, GetVisObject());
    if (silent) {
        // The silent way leaves the exporter's two callbacks unset, so neither the save dialog nor
        // the message below can come up from here.
        writtenFile = exporter.ExportToFile(id, m_user, data, fileName);
        qCDebug(lcOrders) << "order list" << id << "exported to" << writtenFile;
        return true;
    }
    // The exporter calls this when it needs a file name; an empty result stands for a cancelled
    // dialog. Capturing the window is fine because the exporter is local and ends with this
    // method.
    exporter.AskFileName = [this](const QString &filter, int filterIndex) {
        QString chosen;
        if (!SaveFileDialog(this, u"xml"_s, filter, filterIndex, QString(),
                TranslateW(u"!!Exportieren"_s), chosen, ofOverwritePrompt | ofPathMustExist))
            return QString();
        return chosen;
    };
    exporter.Inform = [](const QString &text) { ShowInfo(text); };
    return exporter.ExportWithDialog(id, m_user, data);
}

bool TFormStdBestell::ExportOrderToFile(const QString &fileName, QString &writtenFile)
{
    return ExportOrder(true, fileName, writtenFile);
}

void TFormStdBestell::ExportSilently()
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr)
        return;
    const QString fileName = plugins->GetPluginParam(ParamExportFile);
    // Stays empty when ExportOrder refuses, and the parameter is then overwritten with that empty
    // name. If the export throws, the parameter is not written at all.
    QString written;
    ExportOrder(true, fileName, written);
    // the plug-in reads back the file that was written (empty: none)
    plugins->SetPluginParam(ParamExportFile, written);
}

// --- e-mail ---------------------------------------------------------------------------------

bool TFormStdBestell::GetCheckedOrder(QString &id, QString &user)
{
    // Both results are filled before the checks, so they carry values after a refusal too; only
    // the return value tells whether the order may be used.
    id = CurrentId();
    user = m_user;
    if (id.isEmpty() || !CheckMandatory(true))
        return false;
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins != nullptr && !plugins->ConfirmOrderAction(id, ActionSend))
        return false;
    SaveCurrentHeader();
    return true;
}

bool TFormStdBestell::SendOrderByEmail()
{
    const QString id = CurrentId();
    if (id.isEmpty() || !CheckMandatory(true))
        return false;
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins != nullptr && !plugins->ConfirmOrderAction(id, ActionSend))
        return false;
    // The last question before sending, asked unless the setting turns it off. It stands before
    // the save, so an answer other than Yes leaves the header unsaved.
    TZubConfig &config = *GetConfig();
    if (config.ReadBool(u"DATABASE\\Bestellung\\BestellConfirm"_s, true)
        && MessageBoxEx(TranslateW(u"!!Soll die E-Mail gesendet werden?"_s), mtConfirmation,
               mbYesNo, this, mbYes)
            != mrYes)
        return false;
    SaveCurrentHeader();
    TExportOrderData data;
    FillExportData(data);
    // the subject names the order kind as the user sees it
    TZubRecord header;
    // Stays empty when the header cannot be read; the mail is still sent, with nothing in place of
    // the kind. The header is read after the save above, so a kind changed just now in the editors
    // is the one looked up.
    QString kind;
    if (Database()->ReadOrderHeader(header, m_user, id))
        GetOrderKindCaption(
            config, header.ValueOrEmpty(u"B_ART"_s), config.GetViewerLanguage(), kind);
    // The kind's caption takes the place of "%s": with the caption "Anfrage" the untranslated text
    // becomes "Anfrage automatisch erzeugt".
    const QString subject = TranslateW(u"!!%s automatisch erzeugt"_s).replace(u"%s"_s, kind);
    // Either address may be missing; its e-mail address is then passed as an empty text.
    const TZubBestAdress *receiver = data.Recipient;
    const TZubBestAdress *sender = data.Sender;
    TShopBasketExporter exporter;
    exporter.Init(Database(), plugins, GetVisObject());
    return exporter.SendByEmail(id, m_user, subject,
        receiver != nullptr ? receiver->GetField(AdrEmail) : QString(),
        sender != nullptr ? sender->GetField(AdrEmail) : QString(), data);
}

// --- import ---------------------------------------------------------------------------------

void TFormStdBestell::ImportWithDialog()
{
    // The import can end on another order list, so the shown header is stored first. It stays
    // stored when the dialog is cancelled.
    SaveCurrentHeader();
    QString fileName;
    if (!OpenFileDialog(this, u"xml"_s, TranslateW(u"!!XML-Datei (*.xml)|*.xml"_s), QString(),
            TranslateW(u"!!Importieren"_s), fileName, ofFileMustExist | ofPathMustExist))
        return;
    ImportFile(fileName);
}

bool TFormStdBestell::ImportFile(const QString &fileName)
{
    // Only the part after the last dot counts: "a.b.Xml" is accepted, "a.xml.bak" is refused
    // before the file is touched.
    if (QFileInfo(fileName).suffix().toUpper() != u"XML")
        return false;
    TQKLoadOrderXml loader(*Database());
    loader.User = m_user;
    loader.CurrentRecordId = CurrentId();
    // The loader asks through this callback which list takes the lines.
    loader.AskTarget = [this] { return TFormLoadOrderQuestionForm::AskOrCancel(this); };
    if (!loader.SelectFile(fileName))
        return false;
    // the lines go into the model of the list they are imported to
    m_basket->SaveBasket();
    // The import works directly on the basket's model, so the basket had to be saved before. After
    // a failed import the basket is loaded again, because the model may no longer match the shown
    // list.
    if (!loader.Import(m_basket->Model())) {
        ReloadBasket();
        return false;
    }
    // The target can differ from the list shown before, so the choice is refilled and set to the
    // id the loader ended with.
    SelectOrderList(loader.RecordId);
    return true;
}

void TFormStdBestell::ImportBasketData()
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr)
        return;
    TZubRecords records;
    // The whole parameter makes exactly one record, so one call changes at most what a single
    // record describes.
    records.Add(BasketDataRecord(plugins->GetPluginParam(ParamBasketData)));
    m_basket->UpdateFromRecords(records);
    m_basket->SaveBasket();
}

// --- the default addresses ------------------------------------------------------------------

bool TFormStdBestell::ShowAddressOptions()
{
    // The dialog can be asked for before the page was ever activated; the address bar has to be
    // loaded before its books are copied.
    if (!m_loaded)
        LoadPage();
    TFormBstdAdrOptionen dialog(this);
    // The dialog works on copies, so cancelling it leaves the address bar as it was. Where the bar
    // has no book or no default for a kind, the dialog's own object is left unchanged.
    const auto copyIn = [this](int kind, TBestAdressRecords &book, TZubBestAdress &address) {
        if (const TBestAdressRecords *own = m_addressBar->GetAddressBook(kind))
            book.Assign(*own);
        if (const TZubBestAdress *own = m_addressBar->GetDefaultAddress(kind))
            address.Assign(*own);
    };
    copyIn(AddressKindReceiver, dialog.ReceiverBook, dialog.ReceiverDefault);
    copyIn(AddressKindSender, dialog.SenderBook, dialog.SenderDefault);
    // Read once and used again after the dialog: delivery and billing are taken back only if they
    // were handed in.
    const bool delivery = m_addressBar->IsPanelVisible(AddressKindDelivery);
    const bool billing = m_addressBar->IsPanelVisible(AddressKindBilling);
    if (delivery)
        copyIn(AddressKindDelivery, dialog.DeliveryList, dialog.DeliveryDefault);
    if (billing)
        copyIn(AddressKindBilling, dialog.BillingList, dialog.BillingDefault);
    dialog.ReceiverMode = m_addressBar->GetPanelMode(AddressKindReceiver);
    dialog.SenderMode = m_addressBar->GetPanelMode(AddressKindSender);
    dialog.Prepare();
    // Without a user the dialog counts as cancelled: it is logged as such and nothing is taken
    // over.
    if (IsNonInteractive()) {
        LogNonInteractive(dialog.windowTitle(), QString(), mrCancel);
        return false;
    }
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    // Only the recipient and sender books come back from the dialog. For delivery and billing the
    // default address alone is taken over.
    m_addressBar->SetAddressBook(AddressKindReceiver, dialog.ReceiverBook);
    m_addressBar->SetAddressBook(AddressKindSender, dialog.SenderBook);
    const auto takeDefault = [this](int kind, const TZubBestAdress &address) {
        if (TZubBestAdress *own = m_addressBar->GetDefaultAddress(kind)) {
            own->Assign(address);
            // Set after the assignment, so the address keeps the kind of its place in the bar
            // whatever kind the dialog's address carried.
            own->Kind = quint8(kind);
        }
    };
    takeDefault(AddressKindReceiver, dialog.ReceiverDefault);
    takeDefault(AddressKindSender, dialog.SenderDefault);
    if (delivery)
        takeDefault(AddressKindDelivery, dialog.DeliveryDefault);
    if (billing)
        takeDefault(AddressKindBilling, dialog.BillingDefault);
    TZubConfig *config = GetConfig();
    // Groups both saves into one update of the configuration. Every BeginUpdate needs its
    // EndUpdate, so the error path closes the update too before it passes the exception on.
    config->BeginUpdate();
    try {
        m_addressBar->SaveSettings();
        m_addressBar->SaveDefaults();
    } catch (...) {
        config->EndUpdate();
        throw;
    }
    config->EndUpdate();
    // The panels still show the old defaults until they are refreshed; a kind without a panel is
    // skipped.
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        if (TBstAdressBar *panel = m_addressBar->Panel(kind))
            panel->Refresh();
    }
    return true;
}

// --- what plug-ins hide ---------------------------------------------------------------------

QWidget *TFormStdBestell::ControlOfId(int id) const
{
    switch (id) {
    case 200:
        return m_basket->BitBtnBearbeiten();
    case 201:
        return m_basket->BitBtnEintragLoeschen();
    case 203:
        return m_basket->BitBtnNeuPosition();
    case 500:
        return m_bestellangaben;
    case 506:
        return m_tabAdressen;
    case 507:
        return m_tabWarenkorb;
    default:
        break;
    }
    // The ids 300 to 306 lead to the command's button, 501 to 504 to the address frame; what is
    // left is unknown and gives null.
    if (const QString name = CommandNameOfId(id); !name.isEmpty())
        return CommandButton(name);
    if (const int kind = AddressKindOfId(id); kind >= 0)
        return m_addressBar->Frame(kind);
    return nullptr;
}

void TFormStdBestell::SetControlVisible(int id, bool visible)
{
    // The order of the branches matters: ControlOfId also knows tabs, frames and buttons, so these
    // must be caught before the last branch, which would change the widget itself instead of its
    // tab, panel or action.
    if (id == 506 || id == 507) {
        // a tab: its tab hides (the addresses tab also needs an order list)
        QWidget *tab = id == 506 ? m_tabAdressen : m_tabWarenkorb;
        // Showing is only a request for the addresses tab: id 506 with visible true still hides it
        // while the user has no order list. Id 507 follows the flag alone.
        m_bestPages->setTabVisible(
            m_bestPages->indexOf(tab), visible && (id == 507 || HasOrderLists()));
    } else if (const int kind = AddressKindOfId(id); kind >= 0) {
        m_addressBar->SetPanelVisible(kind, visible);
    } else if (const QString name = CommandNameOfId(id); !name.isEmpty()) {
        // Changes the action, not the button that ControlOfId returns for the same id.
        Command(name)->setVisible(visible);
    } else if (QWidget *control = ControlOfId(id)) {
        control->setVisible(visible);
    }
}

void TFormStdBestell::ApplyControlVisibility()
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr)
        return;
    for (int id : ControlIds) {
        bool hide = false;
        // One plug-in is enough to hide a control; the search stops at the first that does.
        for (int i = 0; i < plugins->PluginCount() && !hide; ++i)
            hide = plugins->IsOrderOptionOff(i, id, false);
        // a control no plug-in hides keeps its visibility
        if (!hide)
            continue;
        // Ids are only added here, so HiddenByPlugin stays true for them on later calls, whatever
        // the plug-ins answer then.
        m_pluginHidden.insert(id);
        SetControlVisible(id, false);
    }
}

// --- the plug-ins' order channels -----------------------------------------------------------

QList<QToolButton *> TFormStdBestell::ChannelEntries() const
{
    return m_channelEntries;
}

void TFormStdBestell::UpdateChannelEntry(QToolButton *entry, int pluginIndex)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    QString caption;
    // A plug-in that gives no caption now leaves the entry with its last text and icon.
    if (plugins == nullptr || !plugins->GetOrderButtonCaption(pluginIndex, caption))
        return;
    entry->defaultAction()->setText(caption);
    QImage picture;
    if (plugins->GetOrderButtonPicture(pluginIndex, picture) && !picture.isNull()) {
        entry->defaultAction()->setIcon(QIcon(QPixmap::fromImage(picture)));
        entry->setProperty("picture", QString(u"fromPlugin::"_s + QString::number(pluginIndex)));
    } else {
        // Without a usable picture from the plug-in the link icon is taken, or the hyperlink icon
        // when that one is missing. The property names "ImgLink" in both cases.
        QIcon link = OrderCommandIcon(u"ImgLink"_s);
        if (link.isNull())
            link = OrderCommandIcon(u"ImgHyperLink"_s);
        entry->defaultAction()->setIcon(link);
        entry->setProperty("picture", u"ImgLink"_s);
    }
}

// Appends without looking for existing entries, so the list must be empty on entry; otherwise each
// channel would appear twice.
void TFormStdBestell::BuildChannelEntries()
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr)
        return;
    auto *group = qobject_cast<QVBoxLayout *>(m_btnGroup->layout());
    // The channels follow the e-mail command. If that button were not in the layout, indexOf would
    // give -1 and the channels would start at position 0.
    int at = group->indexOf(CommandButton(u"pnlEMailOrderList"_s)) + 1;
    for (int i = 0; i < plugins->PluginCount(); ++i) {
        QString caption;
        if (!plugins->GetOrderButtonCaption(i, caption))
            continue;
        auto *action = new QAction(caption, m_btnGroup);
        action->setObjectName(u"pnlPluginChannel"_s + QString::number(i));
        auto *entry = new TOrderCommandLink(m_btnGroup);
        entry->setObjectName(action->objectName());
        entry->setDefaultAction(action);
        // Position and plug-in index can differ: if plug-ins 0 and 2 offer a channel and 1 does
        // not, the second entry carries index 2. Later updates therefore read this property.
        entry->setProperty("pluginIndex", i);
        group->insertWidget(at++, entry);
        m_channelEntries.append(entry);
        UpdateChannelEntry(entry, i);
        connect(action, &QAction::triggered, this,
            [this, i] { RunCommand([this, i] { RunPluginChannel(i); }); });
    }
}

void TFormStdBestell::ClearChannelEntries()
{
    // The objects are deleted only when the event loop gets to it, so the entries are hidden at
    // once; otherwise old and new ones would stand side by side for a moment.
    for (QToolButton *entry : std::as_const(m_channelEntries)) {
        entry->hide();
        entry->defaultAction()->deleteLater();
        entry->deleteLater();
    }
    m_channelEntries.clear();
}

void TFormStdBestell::ShowPluginChannels()
{
    ApplyControlVisibility();
    // Entries are built only while there are none. After that each selection just refreshes their
    // text and picture, so a plug-in that starts to offer a channel later appears with the next
    // full rebuild.
    if (m_channelEntries.isEmpty()) {
        BuildChannelEntries();
    } else {
        for (QToolButton *entry : std::as_const(m_channelEntries))
            UpdateChannelEntry(entry, entry->property("pluginIndex").toInt());
    }
    // Comes last because newly built actions start out enabled, and without an order list they
    // must not be.
    EnablePluginChannels(HasOrderLists());
}

void TFormStdBestell::EnablePluginChannels(bool enabled)
{
    for (QToolButton *entry : std::as_const(m_channelEntries))
        entry->defaultAction()->setEnabled(enabled);
}

void TFormStdBestell::RunPluginChannel(int pluginIndex)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr || CurrentId().isEmpty())
        return;
    // Kind 1 asks for the mandatory check without e-mail, kind 2 for the one with e-mail; any
    // other kind runs unchecked.
    const int check = plugins->GetOrderButtonKind(pluginIndex);
    if ((check == 1 || check == 2) && !CheckMandatory(check == 2))
        return;
    // The plug-in gets just id and user, so the header must be stored before it runs. If the run
    // throws, the rebuild below is not queued and the entries stay.
    SaveCurrentHeader();
    plugins->RunOrderButton(pluginIndex, CurrentId(), m_user);
    // the channels are built again once the run is over
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Runs from the event loop, after the clicked action's handler has returned, so the
            // action is not replaced while it is still in use. If the window is destroyed first,
            // the call is dropped.
            ClearChannelEntries();
            BuildChannelEntries();
            EnablePluginChannels(HasOrderLists());
        },
        Qt::QueuedConnection);
}

// --- command codes --------------------------------------------------------------------------

bool TFormStdBestell::ExecuteOrderCommand(int code, const QString &text)
{
    Q_UNUSED(text); // handed on with the code; no command reads it
    // Plug-ins may send a code before the page was first shown. This load stands outside
    // RunCommand, so its errors go to the caller and are not shown here.
    if (!m_loaded)
        LoadPage();
    bool known = true;
    RunCommand([&] {
        switch (code) {
        case CodeExportWithDialog: {
            QString written;
            ExportOrder(false, QString(), written);
            break;
        }
        case CodeExportSilently:
            ExportSilently();
            break;
        case CodeReloadBasket:
            ReloadBasket();
            break;
        case CodeDeleteWithoutQuestion:
            DeleteOrderList();
            break;
        case CodePrint:
            PrintIfAllowed();
            break;
        case CodeSendByEmail:
            SendOrderByEmail();
            break;
        case CodeImportWithDialog:
            ImportWithDialog();
            break;
        case CodeImportBasketData:
            ImportBasketData();
            break;
        default:
            known = false;
            break;
        }
    });
    // Tells only whether the code is known. A command that was refused, cancelled or ended with a
    // shown error still gives true.
    return known;
}
