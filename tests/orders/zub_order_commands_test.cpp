// The order window's commands on the demo catalogue in a real H2 database,
// driven from the real menus-and-windows test plug-in: the command codes the
// plug-in hands to the window through the host's order command, the silent
// export and the basket data exchanged through the plug-in's parameters, the
// plug-ins' permission, hidden controls and order channels, the import of
// order files, the print without an order print, and the default addresses
// dialog.

#include "orders/widgets/zub_address_book.h"
#include "orders/widgets/zub_address_dialog.h"
#include "orders/widgets/zub_best_adr_bar.h"
#include "orders/widgets/zub_bstd_adr_optionen.h"
#include "orders/widgets/zub_order_command_panel.h"
#include "orders/widgets/zub_order_import_question.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/widgets/zub_std_bestell.h"

#include "zub_basket_test_support.h"

#include "catalogue/zub_dbs.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"
#include "ui/widgets/zub_string_grid.h"
#include "orders/zub_email.h"
#include "orders/zub_order_print_service.h"
#include "orders/zub_order_rules.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace baskettest;
using namespace Qt::StringLiterals;

namespace
{

// A complete address of the kind, with an e-mail address.
TZubBestAdress CommandAddress(int kind, const QString &name)
{
    // The kinds share one e-mail address, and the e-mail test finds it again as the receiver of
    // the mail.
    TZubBestAdress address;
    address.Kind = quint8(kind);
    address.SetField(AdrKndID, u"K-1"_s);
    address.SetField(AdrName, name);
    address.SetField(AdrName2, name + u" Einkauf"_s);
    address.SetField(AdrStreet, u"Werkstrasse 5"_s);
    address.SetField(AdrZip, u"50667"_s);
    address.SetField(AdrCity, u"Koeln"_s);
    address.SetField(AdrEmail, u"einkauf@vandrel.example"_s);
    return address;
}

// The e-mail windows: a stand-in for the mail server (the send window) and
// for the user's look at the preview, which only count.
class TCountingEmailDialogs : public IQKEmailDialogs
{
public:
    bool Setup(TQKEmail &) override { return true; }
    bool Preview(TQKEmail &email) override
    {
        // Counts the call and copies what the tests look at, so they can still read it when the
        // mail itself is gone. Returning true stands for a user who accepts.
        ++previews;
        attachments = email.EmailFiles;
        subject = email.HdrBetreff;
        receiver = email.HdrTo;
        return true;
    }
    bool SendWindow(TQKEmail &) override
    {
        // Keeps nothing but the count. The attachments, subject and receiver a test sees were
        // recorded by Preview.
        ++sent;
        return true;
    }
    int previews = 0;
    int sent = 0;
    QStringList attachments;
    QString subject;
    QString receiver;
};

// The user's look at the program's notices: each text kept, answered OK.
class TNoticeRecorder : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        // The answer mrOk returns at once, so code that shows a notice runs on without waiting for
        // anyone.
        texts += text;
        return mrOk;
    }
    QStringList texts;
};

// Starts each test with three plug-ins, one order list with the id 1 and one line in it. Tests for
// a second list therefore expect the id 2.
class OrderCommands : public TDemoWithPlugins
{
protected:
    void SetUp() override
    {
        TDemoWithPlugins::SetUp();
        user = GetCurrentUserName(false);
        // The part comes from the catalogue itself, so the tests take material number and version
        // from its row and write no literal ones.
        const std::optional<TDemoPart> found = FindDemoPart(dbs, true, false);
        ASSERT_TRUE(found) << "the demo catalogue has no orderable part";
        part = *found;
        // order columns by material number and version, so that a plug-in's
        // record finds the line by them
        TStuecklistenFelder layout;
        for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_VER"_s, u"KATALOG.K_MENGE"_s }) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            config.CompleteStuecklistenFeld(*field);
            layout.Add(std::move(field));
        }
        // The columns must be stored before the page is built and the line added, as the basket
        // tests match the line by M_MATNR and M_VER.
        config.WriteStuecklistenFelder(u"DATABASE\\Bestellfelder"_s, layout);
        // The defaults have to exist before NewOrderList, because a new list takes its addresses
        // from them.
        for (int kind : { AddressKindReceiver, AddressKindSender })
            CommandAddress(kind, kind == AddressKindSender ? u"Vandrel"_s : u"Ersatzteilvertrieb"_s)
                .SaveNumbered(config, DefaultAddressPrefix(kind));
        page = std::make_unique<TFormStdBestell>(owner.get());
        page->EmbedInto(owner.get());
        page->SetActive(true);
        page->NewOrderList();
        ASSERT_TRUE(page->AddToBasket(part.Row.ValueOrEmpty(u"K_VARI"_s),
            part.Row.ValueOrEmpty(u"K_VER"_s), boCatalog, nullptr, true, false, u"2"_s, QString(),
            QString(), part.Row.ValueOrEmpty(u"K_LFDNR"_s)));
        ASSERT_EQ(page->BasketTab()->Model().Count(), 1);
    }
    // The e-mail dialogs and the print function refer to locals of a test that has already ended,
    // so both are taken off first. The page goes before the base class tears down what the page
    // works on.
    void TearDown() override
    {
        SetEmailDialogs(nullptr);
        SetOrderListPrintRun({});
        page.reset();
        ResetInteractionMode();
        TDemoWithPlugins::TearDown();
    }

    // The plug-in hands the code to the order window: 1 taken, 0 not, -1
    // when the host gave it no order command.
    int OrderCommand(int plugin, int code)
    {
        // Looks the function up in the plug-in by name and calls it, so the code takes the whole
        // way from the plug-in through the host to the page.
        return Export<int32_t (*)(int32_t, const char16_t *)>(plugin, "UiOrderCommand")(code, u"");
    }
    // The plug-in's one named parameter.
    void SetPluginParam(int plugin, const QString &name, const QString &value)
    {
        // Arms the reading and the writing of the parameter together, since the window reads the
        // value and for some codes writes one back. ParamValue shows what the plug-in holds
        // afterwards.
        Arm(plugin, ZUB_SLOT_GET_PARAM, 0);
        Arm(plugin, ZUB_SLOT_SET_PARAM, 1);
        SetTexts(plugin, ZUB_SLOT_GET_PARAM, name, value);
    }
    int IntArgument(int plugin, int slot)
    {
        return Export<int32_t (*)(int32_t)>(plugin, "UiIntArgument")(slot);
    }
    QString ParamValue(int plugin)
    {
        return WideTextOf(Export<const char16_t *(*)()>(plugin, "UiParamValue")());
    }
    // Reads the headers from the database and not from the page. The true asks for headers and the
    // empty id for every list of the user.
    TZubRecords Headers()
    {
        TZubRecords headers;
        dbs.ReadOrders(headers, true, QString(), user);
        return headers;
    }
    // A file that cannot be opened reads as empty text, so a check for its contents fails like one
    // on a wrong file.
    static QString ReadText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString user;
    TDemoPart part;
    std::unique_ptr<TFormStdBestell> page;
};

// --- command codes --------------------------------------------------------------------------

TEST_F(OrderCommands, Code2010_WritesTheFileAndHandsItsNameBackThroughTheParameter)
{
    const QString material = part.Row.ValueOrEmpty(u"K_MATNR"_s);
    // an empty parameter: a new file of the exporter's choosing
    SetPluginParam(0, u"ApiParamExportSilenceFilename"_s, QString());
    EXPECT_EQ(OrderCommand(0, 2010), 1);
    const QString chosen = ParamValue(0);
    // Must hold before the next checks, which use the name as a path.
    ASSERT_FALSE(chosen.isEmpty()) << "the written file's name comes back";
    EXPECT_TRUE(QFileInfo::exists(chosen)) << chosen.toStdString();
    EXPECT_TRUE(ReadText(chosen).contains(material));
    // The exporter chose the place of this file, so the test removes it itself.
    QFile::remove(chosen);

    // a named CSV file is written there, and its name comes back
    const QString named = QDir(zubtest::NewFolder()).filePath(u"bestellung.csv"_s);
    SetPluginParam(0, u"ApiParamExportSilenceFilename"_s, named);
    EXPECT_EQ(OrderCommand(0, 2010), 1);
    EXPECT_EQ(ParamValue(0), named);
    EXPECT_TRUE(ReadText(named).contains(material));

    // another plug-in sends the code as well; unknown codes are not taken
    EXPECT_EQ(OrderCommand(2, 1234), 0);
}

TEST_F(OrderCommands, Code2010_ARefusingPluginLeavesNoFileAndAnEmptyName)
{
    // The parameter starts with a name in it. That it is empty afterwards shows that the window
    // cleared it and did not just leave it alone.
    SetPluginParam(0, u"ApiParamExportSilenceFilename"_s, u"old.xml"_s);
    Arm(1, 9, 0); // refuses every action
    // The code counts as taken even though the export was refused. The sender learns of the
    // refusal only from the empty name.
    EXPECT_EQ(OrderCommand(0, 2010), 1);
    EXPECT_EQ(ParamValue(0), QString());
    // Plug-in 0 sent the command and plug-in 1 was asked, so the permission does not rest with the
    // sender alone.
    EXPECT_EQ(IntArgument(1, 9), 3) << "asked for the export";
}

TEST_F(OrderCommands, Code3010_DeletesTheCurrentListWithoutAQuestion)
{
    // A second list gives the page something to fall back on: list 2 is deleted and list 1 becomes
    // the current one.
    page->NewOrderList();
    ASSERT_EQ(Headers().Count(), 2);
    ASSERT_EQ(page->CurrentId(), u"2"_s);
    // a question would wait for the user, who is not there
    SetNonInteractive(false);
    EXPECT_EQ(OrderCommand(1, 3010), 1);
    ASSERT_EQ(Headers().Count(), 1);
    EXPECT_EQ(Headers().GetRecord(0)->ValueOrEmpty(u"B_SATZID"_s), u"1"_s);
    EXPECT_EQ(page->CurrentId(), u"1"_s);
}

TEST_F(OrderCommands, WithoutTheOrderPage_TheCodeIsNotTaken)
{
    page.reset();
    // The result is 0 and not -1: the host still offers its order command, but there is no page
    // left to take the code.
    EXPECT_EQ(OrderCommand(0, 3000), 0);
}

// --- basket data ----------------------------------------------------------------------------

struct TBasketDataCase {
    // The placeholders are needed because the cases are built before the demo catalogue is open;
    // the test puts the part's real values in.
    const char *Name;
    // %m the line's material number, %v its version
    QString Text;
    bool Updated;
};

class OrderBasketData : public OrderCommands, public testing::WithParamInterface<TBasketDataCase>
{
};

TEST_P(OrderBasketData, Code6000_UpdatesTheMatchingLineOnly)
{
    QString text = GetParam().Text;
    text.replace(u"%m"_s, part.Row.ValueOrEmpty(u"K_MATNR"_s))
        .replace(u"%v"_s, part.Row.ValueOrEmpty(u"K_MVER"_s));
    SetPluginParam(0, u"ApiParamImportBasketData"_s, text);
    // The command reports 1 in each case, even for an empty text or one that matches no line.
    // Whether something was updated shows only on the line itself.
    EXPECT_EQ(OrderCommand(0, 6000), 1);
    EXPECT_EQ(page->BasketTab()->Model().GetItem(0)->Fixed.UpdatedFromPlugin, GetParam().Updated);
    // A record without a matching line is dropped and does not become a new line.
    EXPECT_EQ(page->BasketTab()->Model().Count(), 1);
}

// In NoMatchingLine the version is right and the material number is not, so one matching field is
// not enough. The order of the pairs does not matter, nor does a missing bar at the end, and a
// piece without an equals sign is passed over.
INSTANTIATE_TEST_SUITE_P(Pairs, OrderBasketData,
    testing::Values(TBasketDataCase { "MaterialAndVersion", u"M_MATNR=%m|M_VER=%v|"_s, true },
        TBasketDataCase { "NoMatchingLine", u"M_MATNR=%m-X|M_VER=%v|"_s, false },
        TBasketDataCase { "LastPairWithoutBar", u"M_VER=%v|M_MATNR=%m"_s, true },
        TBasketDataCase { "PairWithoutEquals", u"%m|M_MATNR=%m-X|"_s, false },
        TBasketDataCase { "Empty", QString(), false }),
    [](const testing::TestParamInfo<TBasketDataCase> &info) { return info.param.Name; });

// --- e-mail ---------------------------------------------------------------------------------

TEST_F(OrderCommands, Email_ARefusingPluginSendsNothing_AnAllowingOneSends)
{
    // The object is never handed to the page, so its settings can reach the page's own mail only
    // through config.
    TQKEmail settings(&config);
    settings.SetSystemName(u"SMTP"_s);
    settings.SetSetupDone(true);
    TCountingEmailDialogs dialogs;
    SetEmailDialogs(&dialogs);
    // Confirms that the question before sending is switched on, otherwise the first half would not
    // show that the refusal comes before it.
    ASSERT_TRUE(config.ReadBool(u"DATABASE\\Bestellung\\BestellConfirm"_s, true));
    // the user would say yes: the plug-in's refusal comes first
    SetNonInteractive(false);
    Arm(1, 9, 0);
    // The command is taken although nothing goes out. The plug-in is told the action and the id of
    // the current list.
    EXPECT_EQ(OrderCommand(0, 4000), 1);
    EXPECT_EQ(dialogs.previews + dialogs.sent, 0);
    EXPECT_EQ(IntArgument(1, 9), 1) << "asked for sending";
    EXPECT_EQ(Argument(1, 9), page->CurrentId());

    // allowed, and without the question: the mail with its order file
    Arm(1, 9, 1);
    config.WriteBool(u"DATABASE\\Bestellung\\BestellConfirm"_s, false);
    // Called directly for its result, which tells that the mail was sent; the command code would
    // give 1 for a refusal too.
    EXPECT_TRUE(page->SendOrderByEmail());
    EXPECT_EQ(dialogs.sent, 1);
    EXPECT_EQ(dialogs.receiver, u"einkauf@vandrel.example"_s);
    EXPECT_TRUE(dialogs.subject.endsWith(u"automatisch erzeugt"_s))
        << dialogs.subject.toStdString();
    ASSERT_EQ(dialogs.attachments.size(), 1);
    // The attachment is a file made for this one mail and deleted after sending. Its path is known
    // here because Preview kept a copy.
    EXPECT_FALSE(QFileInfo::exists(dialogs.attachments.first())) << "the attachment is gone";
}

// --- what plug-ins hide and their channels ---------------------------------------------------

TEST_F(OrderCommands, HiddenControls_FollowThePlugins_ResetShowsThemAgain)
{
    // Each plug-in names one control to hide, and the page must combine the answers of two of
    // them. An answer of 0 hides nothing.
    Arm(0, 14, 507); // the basket tab
    Arm(2, 14, 303); // the export command
    // Selecting the current list again makes the page ask the plug-ins, which gave no such answers
    // when SetUp built it.
    page->SelectOrderList(page->CurrentId().toInt());
    QTabWidget *tabs = page->BestPages();
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(page->TabWarenkorb())));
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(page->TabAdressen())));
    EXPECT_FALSE(page->Command(u"pnlExportOrderList"_s)->isVisible());
    EXPECT_TRUE(page->Command(u"pnlEMailOrderList"_s)->isVisible());
    // Tells by number whether a plug-in hid the control; 506 was named by none of them.
    EXPECT_TRUE(page->HiddenByPlugin(507));
    EXPECT_FALSE(page->HiddenByPlugin(506));

    // the plug-ins hide nothing any more: the reset shows everything again
    Arm(0, 14, 0);
    Arm(2, 14, 0);
    page->ResetPage();
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(page->TabWarenkorb())));
    EXPECT_TRUE(page->Command(u"pnlExportOrderList"_s)->isVisible());
    EXPECT_FALSE(page->HiddenByPlugin(507));
}

TEST_F(OrderCommands, Channel_OfferedCaptionAndPicture_RunWithTheListThenBuiltAgain)
{
    // Plug-in 1 offers a channel with a caption, accepts being run and asks for no check
    // beforehand.
    Arm(1, 11, 1);
    SetTexts(1, 11, u"An den Shop"_s);
    Arm(1, 12, 0);
    Arm(1, 13, 0);
    // The page was built before the channel was offered; selecting the list builds the channel
    // entries anew.
    page->SelectOrderList(page->CurrentId().toInt());
    ASSERT_EQ(page->ChannelEntries().size(), 1);
    QToolButton *entry = page->ChannelEntries().first();
    EXPECT_EQ(entry->text(), u"An den Shop"_s);
    // The entry carries the index of its plug-in, which leads a click back to the right one. As
    // long as the plug-in gives no picture the entry shows the built-in ImgLink.
    EXPECT_EQ(entry->property("pluginIndex").toInt(), 1);
    EXPECT_EQ(entry->property("picture").toString(), u"ImgLink"_s);
    EXPECT_TRUE(entry->isEnabled());

    // The channel runs within the click, so the calls can be checked right after it, without
    // waiting.
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(Calls(1, 12), 1);
    EXPECT_EQ(Argument(1, 12), page->CurrentId());
    // the entries are built again once the run is over, now with the picture
    Arm(1, 156, 1);
    SetTexts(1, 11, u"Zum Shop"_s);
    // The entries are rebuilt later, from the event loop, so the test waits for a different button
    // and not just for one button. That delay is also why the caption and picture set after the
    // click still take effect.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return page->ChannelEntries().size() == 1 && page->ChannelEntries().first() != entry;
    }));
    EXPECT_EQ(page->ChannelEntries().first()->text(), u"Zum Shop"_s);
    EXPECT_EQ(page->ChannelEntries().first()->property("picture").toString(), u"fromPlugin::1"_s);
}

TEST_F(OrderCommands, Channel_ACheckThatFails_RunsNothing)
{
    Arm(1, 11, 1);
    SetTexts(1, 11, u"An den Shop"_s);
    Arm(1, 12, 0);
    Arm(1, 13, 2); // mandatory fields with e-mail
    page->SelectOrderList(page->CurrentId().toInt());
    ASSERT_EQ(page->ChannelEntries().size(), 1);
    // Empties the e-mail address in the list's current sender only; the stored default keeps its
    // own.
    page->AddressBar()->GetCurrentAddress(AddressKindSender)->SetField(AdrEmail, QString());
    // Runs the channel without its button. The failed check stops it before the plug-in is called,
    // so the count stays 0.
    page->RunPluginChannel(1);
    EXPECT_EQ(Calls(1, 12), 0);
    // without a check the same list runs
    Arm(1, 13, 0);
    // The address is still incomplete. Only the check was switched off, which shows that the
    // check, not the address, had stopped the run.
    page->RunPluginChannel(1);
    EXPECT_EQ(Calls(1, 12), 1);
}

// --- print ----------------------------------------------------------------------------------

TEST_F(OrderCommands, Print_WithoutTheOrderPrintNothingRuns_WithItTheListInItsLanguages)
{
    // An empty function stands for a program without the order print. The command is still taken.
    SetOrderListPrintRun({});
    EXPECT_EQ(OrderCommand(0, 3050), 1) << "says that printing is not available";

    // a stand-in for the order print that the quotation system registers
    QList<std::tuple<int, QString, QString>> runs;
    // The function holds runs by reference, which ends with the test; TearDown takes it off again.
    SetOrderListPrintRun([&runs](int id, const QString &ui, const QString &data) {
        runs.append({ id, ui, data });
    });
    EXPECT_EQ(OrderCommand(0, 3050), 1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(std::get<0>(runs.first()), page->CurrentId().toInt());
    // The print gets two languages, first that of the user interface and then that of the data.
    EXPECT_EQ(std::get<1>(runs.first()), config.GetViewerLanguage());
    EXPECT_EQ(std::get<2>(runs.first()), config.GetDataBaseSprache());

    // a plug-in that refuses printing stops it
    Arm(2, 9, 0);
    page->PrintIfAllowed();
    // The list still holds the one run from before, so the refused print added none.
    EXPECT_EQ(runs.size(), 1);
    EXPECT_EQ(IntArgument(2, 9), 2);
}

// --- import ---------------------------------------------------------------------------------

TEST_F(OrderCommands, Import_OnlyXmlFilesInAnyCase_IntoANewList)
{
    const QString folder = zubtest::NewFolder();
    QString written;
    // The mixed case in the extension is deliberate: this very file is imported further down and
    // must be accepted.
    ASSERT_TRUE(page->ExportOrderToFile(QDir(folder).filePath(u"order.Xml"_s), written));
    // The copy has the same valid content, so its refusal can only come from the extension.
    ASSERT_TRUE(QFile::copy(written, QDir(folder).filePath(u"order.txt"_s)));

    EXPECT_FALSE(page->ImportFile(QDir(folder).filePath(u"order.txt"_s)));
    EXPECT_EQ(Headers().Count(), 1) << "another extension is ignored";
    // a file the loader refuses imports nothing
    const QString broken = QDir(folder).filePath(u"broken.xml"_s);
    {
        // The scope closes the file, and so writes out its text, before the import reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Nr;Menge\n4711;2\n");
    }
    EXPECT_FALSE(page->ImportFile(broken));
    EXPECT_EQ(Headers().Count(), 1);

    // Collects the notices of the import, so a message that nobody expects appears in the failure
    // text and does not stop the test.
    TNoticeRecorder notices;
    SetMessageSink(&notices);
    SetNonInteractive(false);
    // Has to be set up before ImportFile, which does not return until the question is answered.
    // Choosing the new basket is what makes the import create list 2 and leave list 1 alone.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *question = qobject_cast<TFormLoadOrderQuestionForm *>(shown);
        ASSERT_NE(question, nullptr);
        QTest::mouseClick(question->NewBasketButton, Qt::LeftButton);
    });
    ASSERT_TRUE(page->ImportFile(written));
    // The recorder is a local of this test, so it is taken off before it ends.
    SetMessageSink(nullptr);
    EXPECT_TRUE(notices.texts.isEmpty()) << "a list without a shipping method imports quietly: "
                                         << notices.texts.join(u'\n').toStdString();
    EXPECT_EQ(Headers().Count(), 2);
    EXPECT_EQ(page->CurrentId(), u"2"_s) << "the imported list is shown";
    ASSERT_EQ(page->BasketTab()->Model().Count(), 1);
    EXPECT_EQ(page->BasketTab()->Model().GetFieldValueByName(
                  *page->BasketTab()->Model().GetItem(0), u"MAT"_s, u"M_MATNR"_s),
        part.Row.ValueOrEmpty(u"K_MATNR"_s));
}

// --- the order window itself ---------------------------------------------------------------

TEST_F(OrderCommands, Embedding_HandsEveryPluginTheWindowHandle)
{
    // Armed before the page is made, because the handle is handed over while the page is being
    // embedded.
    for (int plugin = 0; plugin < 3; ++plugin)
        Arm(plugin, 24, 1);
    // the main window has its native window by then
    owner->winId();
    TFormStdBestell second(owner.get());
    second.EmbedInto(owner.get());
    for (int plugin = 0; plugin < 3; ++plugin) {
        EXPECT_EQ(Calls(plugin, 24), 1) << plugin;
        EXPECT_EQ(Seen(plugin, 24), 1) << "a window's handle, not none";
    }
}

TEST_F(OrderCommands, AWriteFailingHalfway_LeavesTheListAsItWas)
{
    const QString id = page->CurrentId();
    TZubRecords before;
    // With false and an id this reads the lines of that list and not the headers.
    dbs.ReadOrders(before, false, id, user);
    ASSERT_EQ(before.Count(), 1);
    // a stand-in for a database that fails at the header, after the lines
    // were deleted
    dbs.SetOnChange([](quint8 kind, const QString &table, const QStringList *, const QStringList *,
                        const TZubRecord *) {
        // Raises just before the header is deleted. By then the lines are gone within the
        // transaction, so only a rollback can bring them back.
        if (kind == ZubChangeKind::BeforeDelete && table == u"BEST_H")
            throw QKException(u"the header cannot be deleted"_s);
    });
    // The hook is called only while change events are enabled, and it is switched off again before
    // the checks read the tables.
    dbs.SetChangeEventsEnabled(true);
    EXPECT_THROW(page->DeleteOrderList(), QKException);
    dbs.SetChangeEventsEnabled(false);
    dbs.SetOnChange({});
    TZubRecords after;
    dbs.ReadOrders(after, false, id, user);
    EXPECT_EQ(after.Count(), 1) << "the lines come back with the rollback";
    EXPECT_EQ(Headers().Count(), 1);
    // Level 0 means the failed delete left no transaction open, in which later writes would
    // otherwise end up.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(OrderCommands, PickLink_TheBookHidesItsDefaultColumn)
{
    TBstAdressBar *sender = page->AddressBar()->Panel(AddressKindSender);
    ASSERT_NE(sender, nullptr);
    sender->Book().AddCopy(CommandAddress(AddressKindSender, u"Vandrel Werk Sued"_s));
    // The pick dialog has to open for the handler to see it, which takes the interactive mode.
    SetNonInteractive(false);
    // Starts as false, so the test also fails if no dialog comes up at all.
    bool hidden = false;
    zubtest::WhenModalShown([&hidden](QWidget *shown) {
        auto *book = qobject_cast<TFormBestAdrGrid *>(shown);
        ASSERT_NE(book, nullptr);
        hidden = book->GridAdr->isColumnHidden(TFormBestAdrGrid::ColumnDefault);
        // Cancelling ends the modal dialog, and only then does PickAddress return.
        QTest::mouseClick(book->Buttons->GetButton(btAbbrechen), Qt::LeftButton);
    });
    sender->PickAddress();
    EXPECT_TRUE(hidden) << "the pick dialog chooses, it does not set the default";
}

TEST(OrderCommandLink, UnderlinedWithTheHandWhileTheMouseIsOver)
{
    TOrderCommandLink link;
    link.setText(u"Exportieren"_s);
    // The events are made by hand and sendEvent delivers them at once, so the test needs neither a
    // visible window nor a real mouse.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.Hovered());
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.font().underline());
    EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);
}

// --- the default addresses dialog -----------------------------------------------------------

class AddressOptions : public zubtest::TDemoH2Test
{
protected:
    // Provides only the owner form. The tests build the dialog or the page themselves, because
    // their settings must be in config first.
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        owner = std::make_unique<TPluginOwnerForm>();
        demo.Attach(*owner);
    }
    // The page is embedded in the owner and so goes before it; for tests without a page the reset
    // does nothing.
    void TearDown() override
    {
        page.reset();
        owner.reset();
        ResetInteractionMode();
        TDemoH2Test::TearDown();
    }
    // Judges the whole address page by its company field, which is disabled when the page is
    // locked.
    static bool Locked(TFormBestAdress *page) { return !page->Edit_E_Firma1->isEnabled(); }

    std::unique_ptr<TPluginOwnerForm> owner;
    std::unique_ptr<TFormStdBestell> page;
};

TEST_F(AddressOptions, WithoutDeliveryAndBilling_ReceiverAndSenderAddressPagesOnly)
{
    // the demo ships both; a project without them
    config.WriteBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, false);
    config.WriteBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, false);
    TFormBstdAdrOptionen dialog(owner.get());
    // Builds the pages from the settings, so these must be written before it. A kind that is
    // switched off gets no page and its pointer stays null.
    dialog.Prepare();
    EXPECT_EQ(dialog.ShownPageCount(), 2);
    EXPECT_TRUE(dialog.PageShown(dialog.TabSheetE));
    EXPECT_TRUE(dialog.PageShown(dialog.TabSheetA));
    EXPECT_NE(dialog.ReceiverPage, nullptr);
    EXPECT_NE(dialog.SenderPage, nullptr);
    // A kind is shown either as an address page or as a grid with its address book. Here both are
    // pages, so the grids are null.
    EXPECT_EQ(dialog.ReceiverGrid, nullptr);
    EXPECT_EQ(dialog.SenderGrid, nullptr);
    EXPECT_EQ(dialog.DeliveryPage, nullptr);
    EXPECT_EQ(dialog.BillingPage, nullptr);
    EXPECT_EQ(dialog.AdrPageControl->currentWidget(), dialog.TabSheetE);
}

TEST_F(AddressOptions, EmptyDeliveryDefault_IsATickedLockedCopyOfTheSender_UntickedItUnlocks)
{
    config.WriteBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, true);
    config.WriteBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, true);
    TFormBstdAdrOptionen dialog(owner.get());
    // Set before Prepare, which decides by these addresses whether a box starts ticked. The
    // delivery address is left empty on purpose.
    dialog.SenderDefault.Assign(CommandAddress(AddressKindSender, u"Vandrel"_s));
    dialog.BillingDefault.Assign(CommandAddress(AddressKindBilling, u"Buchhaltung"_s));
    dialog.Prepare();
    EXPECT_EQ(dialog.ShownPageCount(), 4);
    ASSERT_NE(dialog.DeliveryPage, nullptr);
    EXPECT_TRUE(dialog.cb_L_wieE->isChecked());
    EXPECT_TRUE(Locked(dialog.DeliveryPage));
    EXPECT_EQ(dialog.DeliveryPage->Edit_E_Firma1->text(), u"Vandrel"_s);
    EXPECT_FALSE(dialog.cb_R_wieE->isChecked()) << "a billing address of its own";
    EXPECT_FALSE(Locked(dialog.BillingPage));

    // ticked, the billing page takes the sender's; unticked it keeps it, open
    dialog.cb_R_wieE->setChecked(true);
    EXPECT_EQ(dialog.BillingPage->Edit_E_Firma1->text(), u"Vandrel"_s);
    EXPECT_TRUE(Locked(dialog.BillingPage));
    // Unticking only unlocks the fields. The sender's company stays in them, and the earlier
    // Buchhaltung does not come back.
    dialog.cb_R_wieE->setChecked(false);
    EXPECT_FALSE(Locked(dialog.BillingPage));
    EXPECT_EQ(dialog.BillingPage->Edit_E_Firma1->text(), u"Vandrel"_s);
    // Accepting writes the pages back into the default addresses. Delivery began empty and now
    // holds the sender's values as an address of its own.
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(dialog.DeliveryDefault.GetField(AdrName), u"Vandrel"_s);
    EXPECT_EQ(dialog.BillingDefault.GetField(AdrName), u"Vandrel"_s);
}

TEST_F(AddressOptions, ReceiverBook_AnotherDefaultConfirmed_IsTheDefaultOfNewOrders)
{
    // Makes the receiver a book with several addresses, so the dialog shows a grid for it. The
    // sender has no such setting here and keeps its address page.
    config.WriteBool(u"DATABASE\\Bestellung\\EmpfMultiAdress"_s, true);
    {
        TBestAdressRecords book;
        book.AddCopy(CommandAddress(AddressKindReceiver, u"Ersatzteilvertrieb Nord"_s));
        book.AddCopy(CommandAddress(AddressKindReceiver, u"Ersatzteilvertrieb Sued"_s));
        book.Save(config, AddressBookKey(AddressKindReceiver));
        // Stores the first entry as the default too, which is how the grid comes to mark row 0.
        book.Items(0)->SaveNumbered(config, DefaultAddressPrefix(AddressKindReceiver));
    }
    // Built here and not in SetUp, so that it finds the book, the default and the setting already
    // stored.
    page = std::make_unique<TFormStdBestell>(owner.get());
    page->EmbedInto(owner.get());
    page->SetActive(true);
    SetNonInteractive(false);
    int rows = 0;
    // Runs while ShowAddressOptions waits in the dialog. The row count goes out through rows,
    // which stays 0 if no dialog appears.
    zubtest::WhenModalShown([&rows](QWidget *shown) {
        auto *dialog = qobject_cast<TFormBstdAdrOptionen *>(shown);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->ReceiverGrid, nullptr) << "the receiver page is the book";
        rows = dialog->ReceiverGrid->RowCount();
        EXPECT_EQ(dialog->ReceiverGrid->DefaultRow(), 0);
        // DefineDefault works on the selected row, so the selection has to come first. Row 1 is
        // the second address of the book.
        dialog->ReceiverGrid->SelectRow(1);
        dialog->ReceiverGrid->DefineDefault();
        // the sender's default is an address page
        ASSERT_NE(dialog->SenderPage, nullptr);
        TypeInto(dialog->SenderPage->Edit_E_Firma1, u"Vandrel Werk Nord"_s);
        QTest::mouseClick(dialog->Buttons->GetButton(btOK), Qt::LeftButton);
    });
    // True because the dialog was closed with OK; the new defaults are in the address bar when it
    // returns.
    ASSERT_TRUE(page->ShowAddressOptions());
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(page->AddressBar()->GetDefaultAddress(AddressKindReceiver)->GetField(AdrName),
        u"Ersatzteilvertrieb Sued"_s);
    EXPECT_EQ(page->AddressBar()->GetDefaultAddress(AddressKindSender)->GetField(AdrName),
        u"Vandrel Werk Nord"_s);

    // the next new order list starts with it
    page->NewOrderList();
    TZubRecord header;
    // Reads the header back from the database, so the new default has reached the stored order and
    // not just the page.
    ASSERT_TRUE(dbs.ReadOrderHeader(header, GetCurrentUserName(false), page->CurrentId()));
    EXPECT_EQ(header.ValueOrEmpty(u"B_EMPF1"_s), u"Ersatzteilvertrieb Sued"_s);
}

} // namespace
