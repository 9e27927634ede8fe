// The quotation main page offscreen on a copy of the demo catalogue in H2
// with a real quotation database beside it: a catalogue entry ordered into a
// new basket, the quote made in the quote wizard, finalised by printing and
// printed into a PDF file that Qt Pdf reads back; the display numbers, the
// copy of an order, the additions that add nothing, the connect and
// disconnect entry, and the button states of each stage of an order.

#include "quotation/widgets/zub_quotation_page.h"
#include "quotation/widgets/zub_quotation_grids.h"
#include "quotation/widgets/zub_quote_wizard.h"
#include "quotation/widgets/zub_order_items_form.h"
#include "quotation/zub_print_bestell.h"
#include "quotation/zub_quotation_database.h"

#include "foundation/system/zub_general.h"
#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_vp_engine.h"
#include "ui/zub_interaction.h"

#include "zub_quotation_demo_h2.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace
{

// The user's answers to the page's questions: yes or no, counted.
class TAnswers : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        return MsgDlgButtonResult(Yes ? mbYes : mbNo);
    }
    bool Yes = true;
    QStringList Texts;
};

class QuotationPage : public quotationtest::TQuotationH2Test
{
protected:
    void SetUp() override
    {
        quotationtest::TQuotationH2Test::SetUp();
        if (HasFatalFailure())
            return;
        registerPrintClasses();
        RegisterOrderPrintClasses();
        // the page works on the quotation database through a connection of
        // its own, which H2 gives one holder at a time
        quotationDbs.SetConnected(false);
        SetMessageSink(&answers);
        demo.Attach(host);
        config.WriteFileName(u"USER\\Quotation\\QuotationQKK"_s, quotation.GetConfigFileName());
        config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
        // the item column of the quote form
        TStuecklistenFelder fields;
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"MAT.M_MATNR"_s);
        field->Width = 300;
        field->Caption.SetText(u"de"_s, u"Teil"_s);
        fields.Add(std::move(field));
        config.WriteStuecklistenFelder(u"QUOTATION\\Quote\\BasketItemFields"_s, fields);
        page = std::make_unique<TFormQuotation>(&host);
        Prepare(*page);
    }

    // A page as the dealer left it, connected; the user's answers and the
    // printer stood in for.
    void Prepare(TFormQuotation &target)
    {
        ASSERT_TRUE(target.IsConfigured());
        // the project fits the catalogue, as the creation wizard leaves it
        AlignSeparateDictionary(config, *target.QuotationConfig(), QuotationSyncEntries());
        quotationtest::WriteQuotationBaseSettings(*target.QuotationConfig());
        target.AskBasketKind = [this] {
            ++basketQuestions;
            return 0;
        };
        target.RunPrint = [this, &target](quint8 stage, const QString &orderId) {
            // in place of the preview: the same document into a file
            TQKVPEngine engine;
            TOrderPrintContext context;
            context.Config = &config;
            context.Database = &dbs;
            context.ValueFormatter = &vis;
            BuildOrderListDocument(
                engine, stage, orderId, u"de"_s, target.QuotationDbs(), context, u"de"_s);
            printedPdf = pdfDir.path() + u"/print"_s + QString::number(++prints) + u".pdf"_s;
            ASSERT_TRUE(SaveEngineAsPdf(engine, printedPdf, nullptr));
        };
        target.DatabaseChanged(&dbs, true);
        ASSERT_TRUE(target.QuotationDbs()->IsConnected());
    }

    void TearDown() override
    {
        page.reset();
        SetMessageSink(nullptr);
        quotationtest::TQuotationH2Test::TearDown();
    }

    bool AddFirstEntry()
    {
        const TZubRecord &entry = entries.at(0);
        return page->AddEntryAndSave(entry.ValueOrEmpty(u"K_VARI"_s),
            entry.ValueOrEmpty(u"K_VER"_s), false, false, u"2"_s, QString(), QString(),
            entry.ValueOrEmpty(u"K_LFDNR"_s));
    }

    TZubDbsBase &Q() { return *page->QuotationDbs(); }

    std::unique_ptr<TOrder> Stored(const QString &id)
    {
        auto order = std::make_unique<TOrder>();
        order->LoadById(Q(), id);
        return order;
    }

    QString SelectedId()
    {
        TOrder *order = page->Orders->GetCurrentOrder();
        return order ? order->Id() : QString();
    }

    static QString PdfText(const QString &file)
    {
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(file), QPdfDocument::Error::None);
        QString text;
        for (int i = 0; i < pdf.pageCount(); ++i)
            text += pdf.getAllText(i).text() + u'\n';
        return text;
    }

    // The quote wizard, once it shows, saves as the user's "Start" does.
    static void SaveQuoteWhenShown()
    {
        QTimer::singleShot(0, qApp, [] {
            auto *wizard = qobject_cast<TFormQuote *>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr) << "the quote wizard did not show";
            wizard->StartClick();
        });
    }

    TAnswers answers;
    TZubForm host;
    std::unique_ptr<TFormQuotation> page;
    QTemporaryDir pdfDir;
    QString printedPdf;
    int prints = 0;
    int basketQuestions = 0;
};

TEST_F(QuotationPage, AddEntry_NewBasketQuotedPrinted_FinalisesAndPrintsTheQuote)
{
    ASSERT_TRUE(AddFirstEntry());
    EXPECT_EQ(basketQuestions, 1);
    EXPECT_FALSE(page->NeedsBasketChoice());
    TZubRecords rows;
    Q().ReadAllRecords(rows, u"ORDERTAB"_s);
    ASSERT_EQ(rows.Count(), 1);
    const QString id = rows.GetRecord(0)->Value(u"O_ID"_s);
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"O_DISPID"_s), u"000001"_s);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"O_CUSER"_s), GetCurrentUserName(false));
    ASSERT_EQ(Stored(id)->Items.Count(), 1);
    const QString material = entries.at(0).ValueOrEmpty(u"K_MATNR"_s);
    EXPECT_EQ(Stored(id)->Items.GetItem(0)->MatNr(), material);

    // the next addition goes into the same basket without asking
    const TZubRecord &second = entries.at(1);
    ASSERT_TRUE(
        page->AddEntryAndSave(second.ValueOrEmpty(u"K_VARI"_s), second.ValueOrEmpty(u"K_VER"_s),
            false, false, u"1"_s, QString(), QString(), second.ValueOrEmpty(u"K_LFDNR"_s)));
    EXPECT_EQ(basketQuestions, 1);
    EXPECT_EQ(Stored(id)->Items.Count(), 2);

    // a basket is not printed: no quote yet
    QApplication::processEvents();
    ASSERT_EQ(SelectedId(), id);
    page->SelectionChanged();
    EXPECT_FALSE(page->btnPrint->isEnabled());
    EXPECT_TRUE(page->menuCreateQuote->isEnabled());
    EXPECT_FALSE(page->menuEditQuote->isEnabled());

    // the quote wizard saves the quote
    SaveQuoteWhenShown();
    page->menuCreateQuote->trigger();
    ASSERT_TRUE(Stored(id)->CreateTime().isValid()) << "the wizard did not save the quote";
    EXPECT_TRUE(page->btnPrint->isEnabled());
    // the export follows the print
    EXPECT_TRUE(page->btnExport->isEnabled());

    // "no" to the finalising question prints nothing
    answers.Yes = false;
    page->MenuPrintQuote->trigger();
    EXPECT_EQ(prints, 0);
    EXPECT_FALSE(Stored(id)->IsQuoteFinished());

    // "yes" prints without the addresses the quote lacks, finalises the
    // quote, then prints it
    answers.Yes = true;
    answers.Texts.clear();
    page->MenuPrintQuote->trigger();
    ASSERT_EQ(answers.Texts.size(), 2);
    EXPECT_TRUE(answers.Texts[0].startsWith(
        u"Die Lieferadresse und die Rechnungsadresse sind leer."_s)) << answers.Texts[0].toStdString();
    EXPECT_TRUE(answers.Texts[1].startsWith(
        u"Der Ausdruck schließt das Angebot oder die Bestellung endgültig ab."_s));
    ASSERT_EQ(prints, 1);
    const std::unique_ptr<TOrder> finished = Stored(id);
    EXPECT_TRUE(finished->IsQuoteFinished());
    EXPECT_EQ(finished->QuoteFinishUser(), GetCurrentUserName(false));
    EXPECT_FALSE(finished->IsOrderFinished());
    const QString text = PdfText(printedPdf);
    EXPECT_TRUE(text.contains(material)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"000001"_s)) << text.toStdString();

    // a final quote prints at once, after the question on its addresses
    answers.Texts.clear();
    page->MenuPrintQuote->trigger();
    EXPECT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(prints, 2);

    // the order of a final quote asks, then finalises the order
    answers.Texts.clear();
    page->MenuPrintOrder->trigger();
    EXPECT_EQ(answers.Texts.size(), 2);
    EXPECT_EQ(prints, 3);
    EXPECT_TRUE(Stored(id)->IsOrderFinished());
    EXPECT_EQ(Stored(id)->OrderFinishUser(), GetCurrentUserName(false));
    EXPECT_EQ(page->btnEditOrder->text(), u"Eigenschaften"_s);
    EXPECT_FALSE(page->menuCreateOrder->isEnabled());
    EXPECT_TRUE(page->menuEditOrder->isEnabled());

    // a final quote is no basket: the next addition asks again
    ASSERT_TRUE(AddFirstEntry());
    EXPECT_EQ(basketQuestions, 2);
    EXPECT_EQ(Q().GetRecordCount(u"ORDERTAB"_s), 2);
}

TEST_F(QuotationPage, NextDisplayNumber_FollowsTheLargest_AlsoAfterLowerOnesWereDeleted)
{
    for (const QString &number : { u"000005"_s, u"000041"_s }) {
        TZubRecord row;
        row.SetValue(u"O_ID"_s, CreateGuidId());
        row.SetValue(u"O_DISPID"_s, number);
        Q().InsertRecord(u"ORDERTAB"_s, row);
    }
    Q().DeleteWhere(u"ORDERTAB"_s, { u"O_DISPID"_s }, { u"000005"_s });
    const QString id = page->NewBasket();
    EXPECT_EQ(Stored(id)->DispId(), u"000042"_s);
}

TEST_F(QuotationPage, Copy_IsANewBasketBasedOnTheFinalOrder)
{
    TOrder source;
    source.InitNew(Q());
    source.SetId(CreateGuidId());
    auto item = std::make_unique<TBasketItem>();
    item->InitNew(Q());
    item->SetMatNr(entries.at(0).ValueOrEmpty(u"K_MATNR"_s));
    item->QuoteCalc.SetQuantity(3);
    source.Items.Add(std::move(item));
    source.InsertWithNextDisplayId(Q());
    source.SetCreateTime(QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    source.FinishQuote();
    source.FinishOrder();
    source.Update(Q(), nullptr);
    page->Orders->Refresh();
    page->Orders->SelectOrder(source.Id());
    ASSERT_EQ(SelectedId(), source.Id());

    QTest::mouseClick(page->btnCopyOrder, Qt::LeftButton);
    TZubRecords rows;
    Q().ReadRecords(rows, u"ORDERTAB"_s, { source.Id() }, { u"O_BASEID"_s });
    ASSERT_EQ(rows.Count(), 1);
    const std::unique_ptr<TOrder> copy = Stored(rows.GetRecord(0)->Value(u"O_ID"_s));
    EXPECT_NE(copy->Id(), source.Id());
    EXPECT_EQ(copy->DispId(), u"000002"_s);
    EXPECT_EQ(copy->CreateUser(), GetCurrentUserName(false));
    EXPECT_FALSE(copy->CreateTime().isValid());
    EXPECT_FALSE(copy->IsQuoteFinished());
    EXPECT_FALSE(copy->IsOrderFinished());
    EXPECT_TRUE(copy->QuoteFinishUser().isEmpty());
    EXPECT_TRUE(copy->OrderFinishUser().isEmpty());
    EXPECT_EQ(copy->Items.Count(), 1);
}

TEST_F(QuotationPage, Delete_AsksByStage_AndTakesTheItemsAlong)
{
    ASSERT_TRUE(AddFirstEntry());
    QApplication::processEvents();
    const QString id = SelectedId();
    ASSERT_FALSE(id.isEmpty());
    answers.Texts.clear();
    answers.Yes = false;
    QTest::mouseClick(page->btnDeleteOrder, Qt::LeftButton);
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(answers.Texts[0], u"Möchten Sie den aktuellen Warenkorb löschen?"_s);
    EXPECT_EQ(Q().GetRecordCount(u"ORDERTAB"_s), 1);

    // a final quote asks the other question
    TOrder order;
    order.LoadById(Q(), id);
    order.SetCreateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    order.FinishQuote();
    order.Update(Q(), nullptr);
    answers.Yes = true;
    QTest::mouseClick(page->btnDeleteOrder, Qt::LeftButton);
    ASSERT_EQ(answers.Texts.size(), 2);
    EXPECT_EQ(
        answers.Texts[1], u"Möchten Sie ein endgültiges Angebot oder eine Bestellung löschen?"_s);
    EXPECT_EQ(Q().GetRecordCount(u"ORDERTAB"_s), 0);
    EXPECT_EQ(Q().GetRecordCount(u"ORDERITEM"_s), 0);
    EXPECT_EQ(page->Items->WorkingCopy().Items.Count(), 0);
}

TEST_F(QuotationPage, ConvertRecord_FillsTheQuantityInPackagesWhereItIsMissing)
{
    TZubRecord item;
    item.SetValue(u"OI_QQUANT"_s, u"10"_s);
    item.SetValue(u"OI_QPACKSIZE"_s, u"4"_s);
    item.SetValue(u"OI_QQUANTUOI"_s, QString());
    item.SetValue(u"OI_OQUANT"_s, u"6"_s);
    item.SetValue(u"OI_OPACKSIZE"_s, u"0"_s);
    TZubRecord kept = item;
    kept.SetValue(u"OI_QQUANTUOI"_s, u"7"_s);
    TZubRecord other = item;
    page->ConvertRecord(u"ORDERITEM"_s, item);
    page->ConvertRecord(u"ORDERITEM"_s, kept);
    page->ConvertRecord(u"ORDERTAB"_s, other);
    EXPECT_EQ(item.ValueOrEmpty(u"OI_QQUANTUOI"_s), u"2.5"_s);
    // no package size: nothing to divide by
    EXPECT_EQ(item.ValueOrEmpty(u"OI_OQUANTUOI"_s), QString());
    EXPECT_EQ(kept.ValueOrEmpty(u"OI_QQUANTUOI"_s), u"7"_s);
    EXPECT_EQ(other.ValueOrEmpty(u"OI_QQUANTUOI"_s), QString());
}

TEST_F(QuotationPage, AddRecords_FirstWithoutAssembly_AddsNothingAndAsksNothing)
{
    TZubRecords records;
    auto noAssembly = std::make_unique<TZubRecord>();
    noAssembly->SetValue(u"K_MATNR"_s, u"M-1"_s);
    records.Add(std::move(noAssembly));
    records.Add(std::make_unique<TZubRecord>(entries.at(0)));
    EXPECT_FALSE(page->AddRecords(&records, false));
    EXPECT_EQ(basketQuestions, 0);
    EXPECT_EQ(Q().GetRecordCount(u"ORDERTAB"_s), 0);

    // after a successful record one without assembly is passed over
    TZubRecords later;
    later.Add(std::make_unique<TZubRecord>(entries.at(0)));
    later.Add(std::make_unique<TZubRecord>());
    EXPECT_TRUE(page->AddRecords(&later, false));
    EXPECT_EQ(Q().GetRecordCount(u"ORDERITEM"_s), 1);
}

// A part ordered from a schematic is in the quotation database at once, not
// only in the grid until a later edit saves the order.
TEST_F(QuotationPage, AddSchematicEntry_WritesThePartToTheQuotationDatabase)
{
    const QString material = entries.at(0).ValueOrEmpty(u"K_MATNR"_s);
    ASSERT_TRUE(page->AddSchematicEntry(
        u"PLAN-1"_s, u"1"_s, false, u"2"_s, QString(), material, u"K7"_s, u"1"_s));
    TZubRecords rows;
    Q().ReadAllRecords(rows, u"ORDERTAB"_s);
    ASSERT_EQ(rows.Count(), 1);
    const std::unique_ptr<TOrder> stored = Stored(rows.GetRecord(0)->Value(u"O_ID"_s));
    ASSERT_EQ(stored->Items.Count(), 1);
    EXPECT_EQ(stored->Items.GetItem(0)->Schema(), u"PLAN-1"_s);
    EXPECT_EQ(stored->Items.GetItem(0)->SchemaVer(), u"1"_s);
}

TEST_F(QuotationPage, BasketQuestionCancelled_AddsNothing)
{
    page->AskBasketKind = [] { return -1; };
    EXPECT_FALSE(AddFirstEntry());
    EXPECT_EQ(Q().GetRecordCount(u"ORDERTAB"_s), 0);
}

TEST_F(QuotationPage, ConnectEntry_FollowsTheConnection)
{
    QMenuBar bar;
    bar.addMenu(u"Datei"_s);
    bar.addMenu(u"Hilfe"_s);
    page->BuildMenu(&bar);
    const QList<QAction *> topLevel = bar.actions();
    ASSERT_EQ(topLevel.size(), 3);
    EXPECT_EQ(topLevel[1], page->MenuQuotation->menuAction());
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank trennen"_s);
    EXPECT_TRUE(page->MenuSettings->isEnabled());
    EXPECT_TRUE(page->MenuReports->isEnabled());
    // closed with the catalogue: still configured, but nothing to set up
    page->QuotationDbs()->SetConnected(false);
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank verbinden"_s);
    EXPECT_FALSE(page->MenuSettings->isEnabled());
    EXPECT_FALSE(page->MenuReports->isEnabled());
    page->QuotationDbs()->SetConnected(true);
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank trennen"_s);

    page->MenuConnect->trigger();
    EXPECT_FALSE(page->QuotationDbs()->IsConnected());
    EXPECT_FALSE(page->IsConfigured());
    EXPECT_EQ(page->MenuConnect->text(), u"Datenbank verbinden"_s);
    EXPECT_FALSE(page->MenuSettings->isEnabled());
    EXPECT_FALSE(page->MenuReports->isEnabled());
    EXPECT_FALSE(page->btnNew->isEnabled());

    // unconfigured, an addition asks for a database; "no" adds nothing
    answers.Yes = false;
    answers.Texts.clear();
    EXPECT_FALSE(AddFirstEntry());
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_TRUE(answers.Texts[0].startsWith(u"Keine Angebotsdatenbank vorhanden!"_s));
    EXPECT_EQ(basketQuestions, 0);
}

TEST_F(QuotationPage, OrderPage_HostsThePageAndPassesItsOperationsOn)
{
    page.reset();
    auto orderPage = std::make_unique<TFormStdQuotation>(&host);
    TFormQuotation *hosted = orderPage->Quotation();
    ASSERT_NE(hosted, nullptr);
    Prepare(*hosted);
    EXPECT_EQ(orderPage->GetSecondDbs(), hosted->QuotationDbs());
    EXPECT_EQ(orderPage->GetSecondConfigObject(), hosted->GetSecondConfigObject());
    EXPECT_TRUE(orderPage->HasSecondDbs());
    EXPECT_EQ(hosted->MainPanel()->parentWidget(), orderPage->MainPanel());
    EXPECT_TRUE(orderPage->ShowOnAdd(QString(), QString(), QString()));
    EXPECT_FALSE(orderPage->HasOrders());

    QMenuBar bar;
    bar.addMenu(u"Hilfe"_s);
    orderPage->AddMenuEntries(&bar);
    ASSERT_EQ(bar.actions().size(), 2);
    orderPage->SetActive(true);
    EXPECT_TRUE(hosted->MenuQuotation->menuAction()->isEnabled());
    orderPage->SetActive(false);
    EXPECT_FALSE(hosted->MenuQuotation->menuAction()->isEnabled());

    // an entry of the parts list, with the order-details dialog confirmed
    int details = 0;
    hosted->Items->OnAskOrderDetails
        = [&details](const TStuecklistenFelderTyp &, TBasketItem &, const QString &, bool) {
              ++details;
              return true;
          };
    const TZubRecord &entry = entries.at(0);
    ASSERT_TRUE(orderPage->AddEntry(entry.ValueOrEmpty(u"K_VARI"_s), 0, 0,
        entry.ValueOrEmpty(u"K_LFDNR"_s), entry.ValueOrEmpty(u"K_VER"_s)));
    EXPECT_EQ(details, 1);
    TZubDbsBase &quotations = *hosted->QuotationDbs();
    EXPECT_EQ(quotations.GetRecordCount(u"ORDERITEM"_s), 1);
    QApplication::processEvents();
    EXPECT_TRUE(orderPage->HasOrders());
    EXPECT_FALSE(orderPage->ShowOnAdd(QString(), QString(), QString()));
    TZubRecords records;
    records.Add(std::make_unique<TZubRecord>(entries.at(1)));
    EXPECT_TRUE(orderPage->AddRecords(&records, false, false, nullptr, 0));
    EXPECT_EQ(quotations.GetRecordCount(u"ORDERITEM"_s), 2);

    // the main window's print of the current order list prints the quote
    TOrder *order = hosted->Orders->GetCurrentOrder();
    ASSERT_NE(order, nullptr);
    order->SetCreateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    order->Update(quotations, nullptr);
    orderPage->PrintOrderList();
    EXPECT_EQ(prints, 1);
    TOrder stored;
    stored.LoadById(quotations, order->Id());
    EXPECT_TRUE(stored.IsQuoteFinished());
    // the grids inside the hosted panel hear of a new connection too
    EXPECT_FALSE(hosted->Items->WorkingCopy().Id().isEmpty());
    hosted->ConnectionChanged();
    EXPECT_TRUE(hosted->Items->WorkingCopy().Id().isEmpty());

    orderPage.reset();
}

// --- the buttons of each stage of an order --------------------------------------------------

struct TButtonCase {
    const char *name;
    bool created, quoteFinal, orderFinal;
    bool print, createQuote, editQuote, createOrder, editOrder;
    const char16_t *editCaption;
    bool edit;
};

class QuotationPageButtons : public QuotationPage, public testing::WithParamInterface<TButtonCase>
{
};

TEST_P(QuotationPageButtons, FollowTheOrder)
{
    const TButtonCase &row = GetParam();
    TOrder order;
    order.InitNew(Q());
    if (row.created)
        order.SetCreateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    if (row.quoteFinal)
        order.FinishQuote();
    if (row.orderFinal)
        order.FinishOrder();
    page->UpdateButtons(&order);
    EXPECT_TRUE(page->btnDeleteOrder->isEnabled());
    EXPECT_TRUE(page->btnCopyOrder->isEnabled());
    EXPECT_EQ(page->btnPrint->isEnabled(), row.print);
    // the export follows the print
    EXPECT_EQ(page->btnExport->isEnabled(), row.print);
    EXPECT_EQ(page->MenuExportQuote->isEnabled(), row.print);
    EXPECT_EQ(page->menuCreateQuote->isEnabled(), row.createQuote);
    EXPECT_EQ(page->menuEditQuote->isEnabled(), row.editQuote);
    EXPECT_EQ(page->menuCreateOrder->isEnabled(), row.createOrder);
    EXPECT_EQ(page->menuEditOrder->isEnabled(), row.editOrder);
    EXPECT_EQ(page->btnCreate->isEnabled(), row.createQuote || row.createOrder);
    EXPECT_EQ(page->btnEditOrder->text(), QString::fromUtf16(row.editCaption));
    EXPECT_EQ(page->btnEditOrder->isEnabled(), row.edit);

    page->UpdateButtons(nullptr);
    for (QWidget *button : QList<QWidget *> { page->btnCreate, page->btnEditOrder,
             page->btnDeleteOrder, page->btnCopyOrder, page->btnPrint, page->btnExport })
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stages, QuotationPageButtons,
    testing::Values(
        // created, quote final, order final | print, quote, edit quote, order,
        // edit order | caption, edit enabled
        TButtonCase {
            "basket", false, false, false, false, true, false, true, false, u"Bearbeiten", false },
        TButtonCase {
            "quote", true, false, false, true, false, true, true, false, u"Bearbeiten", true },
        TButtonCase {
            "final_quote", true, true, false, true, false, true, true, false, u"Bearbeiten", true },
        TButtonCase { "final_order", true, true, true, true, false, true, false, true,
            u"Eigenschaften", true }),
    [](const testing::TestParamInfo<TButtonCase> &info) { return std::string(info.param.name); });

} // namespace
