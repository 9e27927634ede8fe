// A quote of the quotation database as order data and as an order list, on
// a real quotation database in H2 beside a copy of the demo catalogue: the
// values of its items, charges, addresses and computed sums, the order kinds
// of the quotation source, and the default quotation layout printed into a
// PDF file that Qt Pdf reads back.
//
// Fixture: customer C with the delivery address CD and the billing address
// CB, dealer D with the address DA; a direct order in the quote stage with
// item M-1 (also B-7 in a second column) at 12.5 and a freight charge of 100
// at 19 percent tax.

#include "quotation/zub_bestell_liste_quote.h"
#include "quotation/zub_order_data.h"
#include "quotation/zub_print_bestell.h"
#include "quotation/zub_print_bestell_objects.h"
#include "quotation/zub_quotation_currency.h"
#include "quotation/zub_quotation_database.h"

#include "model/zub_record.h"
#include "orders/zub_order_items.h"
#include "orders/zub_order_kinds.h"
#include "orders/zub_order_lists.h"
#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_vp_engine.h"

#include "zub_demo_h2.h"
#include "zub_quotation_project.h"

#include <QImage>
#include <QLocale>
#include <QPdfDocument>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// The fixed id of the one order a test stores. StoreOrder writes it and the loads and prints look
// it up, so no test has to read a generated id back. A test that stores twice must empty the order
// tables in between.
const QString OrderId = u"0123456789ABCDEF0123456789ABCDEF"_s;

// Two databases work side by side here: orders, with its configuration quotation, holds the users,
// addresses and the order, while dbs and config of the base belong to the catalogue and supply
// formats, captions and the layout settings. SetUp stores only users and addresses. Each test
// calls StoreOrder itself, because the finish times and the direct flag decide what is read or
// printed.
class QuoteOrderData : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base goes first, because its config is handed to the quotation further down.
        zubtest::TDemoH2Test::SetUp();
        registerPrintClasses();
        RegisterOrderPrintClasses();
        ASSERT_TRUE(m_tmp.isValid());
        // The 2.3 written into the project goes with OrderDatabaseVersion23 below; change both
        // together or the project and its tables disagree.
        ASSERT_TRUE(quotation.OpenConfigFile(
            quotationtest::WriteQuotationProject(m_tmp.path(), u"2.3"_s), true));
        quotation.SetCatalogueConfig(&config);
        // The database gets its configuration before it is connected, and the tables are created
        // only on the checked connection.
        orders.SetConfig(&quotation);
        orders.SetConnected(true);
        ASSERT_TRUE(orders.IsConnected());
        QStringList errors;
        CreateOrderDatabaseTables(orders, OrderDatabaseVersion23, &errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // The short ids C and D are what the addresses name in A_UID and what StoreOrder sets as
        // customer and dealer, so these rows, the addresses and the order must change together.
        Insert(u"USERTAB"_s,
            { { u"U_ID"_s, u"C"_s }, { u"U_CUSTNO"_s, u"K-100"_s }, { u"U_NAME"_s, u"Anna"_s } });
        Insert(u"USERTAB"_s, { { u"U_ID"_s, u"D"_s }, { u"U_CUSTNO"_s, u"H-7"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"CD"_s }, { u"A_UID"_s, u"C"_s }, { u"A_NAME"_s, u"Werk Ulm"_s },
                { u"A_CITY"_s, u"Ulm"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"CB"_s }, { u"A_UID"_s, u"C"_s }, { u"A_NAME"_s, u"Buchhaltung"_s } });
        Insert(u"ADDRESS"_s,
            { { u"A_ID"_s, u"DA"_s }, { u"A_UID"_s, u"D"_s },
                { u"A_NAME"_s, u"Haendler Bonn"_s } });
    }
    void TearDown() override
    {
        // The quotation database is disconnected before the base takes down what it set up.
        orders.SetConnected(false);
        // The default locale belongs to the whole process. A German one left behind would turn the
        // expected "19.0 %" of a later test into "19,0 %".
        QLocale::setDefault(QLocale::c());
        zubtest::TDemoH2Test::TearDown();
    }

    // Builds one record from pairs of field and value and inserts it; fields that are not named
    // are not set in the record.
    void Insert(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &[field, value] : values)
            record.SetValue(field, value);
        orders.InsertRecord(table, record);
    }

    // The order of the fixture; finished as a quote or order when asked.
    void StoreOrder(bool direct, bool quoteFinished, bool orderFinished)
    {
        TOrder order;
        order.InitNew(orders);
        // Set after InitNew, so the fixed id stands whatever InitNew put there.
        order.SetId(OrderId);
        order.SetUserId(u"C"_s);
        order.SetDeliveryId(u"CD"_s);
        order.SetBillingId(u"CB"_s);
        order.SetDealerId(u"D"_s);
        order.SetDealerAddressId(u"DA"_s);
        order.SetDirect(direct);
        order.SetUseWkz(Currency);
        // Kept as a stamp of year, month and day. Read raw it comes back unchanged as
        // MISC.Validity; in the printed quote it must appear as a date.
        order.SetDetail(u"Validity"_s, u"20261231"_s);
        // The finish times decide the order kind: stage 0 needs this one, stage 1 the next. The
        // two dates differ so that a test can tell which of them was shown.
        if (quoteFinished)
            order.SetQuoteFinishTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        if (orderFinished)
            order.SetOrderFinishTime(QDateTime(QDate(2026, 6, 1), QTime(9, 30)));
        auto item = std::make_unique<TBasketItem>();
        item->InitNew(orders);
        item->SetMatNr(u"M-1"_s);
        item->Details.SetValue(u"MAT.M_BESTNR"_s, u"B-7"_s);
        // Marked for both stages, so one stored item serves the tests of the quote and of the
        // order.
        item->SetInQuote(true);
        item->SetInOrder(true);
        // Quote and order keep separate calculations. Both get 12.5 here, but only the quote's
        // gets a tax rate.
        item->QuoteCalc.SetTotalPrice(12.5_dec);
        item->QuoteCalc.SetTax(19);
        item->OrderCalc.SetTotalPrice(12.5_dec);
        order.Items.Add(std::move(item));
        // 100 at 19 percent gives the sums the tests expect: 100 without tax and 100 + 19 = 119 in
        // total.
        order.Charges.AddCharge(u"Fracht"_s, 100, 19);
        // Comes last, since the items and charges have to be in the order when it is written.
        order.InsertWithNextDisplayId(orders);
    }

    // Reads one value by its group and field name, such as POS.MAT.M_MATNR. The position counts
    // from 0, and the second text that GetValue fills is dropped, as the tests compare only the
    // returned one.
    QString Value(TZubOrderData &data, const QString &name, bool formatted = true, int position = 0)
    {
        QString typed;
        return data.GetValue(position, 0, formatted, config, typed, name);
    }

    // The item columns of the quote form.
    void WriteQuoteFields()
    {
        // The columns go into the catalogue's config, not the quotation's, and must be there
        // before the layout is built. The captions are in "de", the language Build asks for.
        TStuecklistenFelder fields;
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"MAT.M_MATNR"_s);
        field->Width = 300;
        field->Caption.SetText(u"de"_s, u"Teil"_s);
        fields.Add(std::move(field));
        if (WithPriceColumn) {
            auto price = std::make_unique<TStuecklistenFeld>();
            price->SetName(u"ORDERITEM.OI_QPRICE"_s);
            price->Width = 200;
            price->Caption.SetText(u"de"_s, u"Preis"_s);
            fields.Add(std::move(price));
        }
        config.WriteStuecklistenFelder(u"QUOTATION\\Quote\\BasketItemFields"_s, fields);
    }

    // The quotation's order list in the stage laid out into the engine.
    void Build(TQKVPEngine &engine, quint8 stage)
    {
        config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
        WriteQuoteFields();
        // The context carries the catalogue's database and formatter; the quotation database goes
        // separately into BuildOrderListDocument as the source of the order.
        TOrderPrintContext context;
        context.Config = &config;
        context.Database = &dbs;
        context.ValueFormatter = &vis;
        BuildOrderListDocument(engine, stage, OrderId, u"de"_s, &orders, context, u"de"_s);
    }

    // Lays the order out, saves it as a PDF and returns the text Qt Pdf finds in it, with a line
    // feed after each page. Tests on this text therefore cover the export as well as the layout,
    // but see nothing of pictures.
    QString Printed(quint8 stage)
    {
        TQKVPEngine engine;
        Build(engine, stage);
        const QString file = m_tmp.path() + u"/quote.pdf"_s;
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion can only stand in a
        // function returning void.
        EXPECT_TRUE(SaveEngineAsPdf(engine, file, nullptr));
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(file), QPdfDocument::Error::None);
        QString text;
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text() + u'\n';
        return text;
    }

    // Declared before orders, which is given its address, so it is destroyed after orders.
    TOrderZubConfig quotation;
    TOrderZubDbs orders;
    QTemporaryDir m_tmp;
    // The currency StoreOrder writes into the order; a change has to come before that call.
    QString Currency = u"EUR"_s;
    // Adds the price as a second column of the quote form; read by WriteQuoteFields, so set it
    // before Build or Printed.
    bool WithPriceColumn = false;
};

TEST_F(QuoteOrderData, Values_OfItemsChargesAddressesAndSums)
{
    StoreOrder(true, false, false);
    TZubOrderData data;
    data.Stage = 0;
    data.Load(OrderId, config, &orders);
    ASSERT_EQ(data.GetPositionCount(), 1);
    ASSERT_EQ(data.GetChargeCount(), 1);
    // a price column is an amount even unformatted
    EXPECT_EQ(Value(data, u"POS.ORDERITEM.OI_QPRICE"_s, false),
        FormatAmountWithCurrency(config, u"EUR"_s, false, 12.5_dec));
    // The first five characters leave out the currency text, so this checks the number alone: 12.5
    // gets two decimals.
    EXPECT_EQ(Value(data, u"POS.ORDERITEM.OI_QPRICE"_s, false).left(5), u"12.50"_s);
    // an item of two columns gives both values, one per line
    EXPECT_EQ(Value(data, u"POS.MAT.M_MATNR|MAT.M_BESTNR"_s), u"M-1\r\nB-7"_s);
    // The only item is at position 0, so 1 is the first position past the end; it must give an
    // empty text, not fail.
    EXPECT_EQ(Value(data, u"POS.MAT.M_MATNR"_s, true, 1), QString()) << "beyond the items";
    EXPECT_EQ(Value(data, u"ADDCHARGES.TEXT"_s), u"Fracht"_s);
    EXPECT_EQ(Value(data, u"ADDCHARGES.TAX"_s), u"19.0 %"_s);
    // raw sums are the plain numbers; shown, an amount in the quote's currency
    EXPECT_EQ(Value(data, u"MISC.AddCharge-Total"_s, false), u"119"_s);
    EXPECT_EQ(Value(data, u"MISC.AddCharge-NoTax"_s, false), u"100"_s);
    EXPECT_EQ(Value(data, u"MISC.AddCharge-Total"_s, true),
        FormatAmountWithCurrency(config, u"EUR"_s, false, 119));
    EXPECT_EQ(Value(data, u"MISC.POS-NO"_s), u"1"_s);
    // Compared with the catalogue's currency, not with the EUR stored in the order.
    EXPECT_EQ(Value(data, u"MISC.CURRENCY"_s), config.GetCurrency());
    EXPECT_EQ(Value(data, u"MISC.Validity"_s, false), u"20261231"_s);
    EXPECT_EQ(Value(data, u"Bill.Name"_s), u"Buchhaltung"_s);
    // K-100 is the number of the user C, while Bill.Name above is the name of the address CB: one
    // group joins values of two records.
    EXPECT_EQ(Value(data, u"Bill.KndID"_s), u"K-100"_s);
    EXPECT_EQ(Value(data, u"Buyer.Name"_s), u"Haendler Bonn"_s);
    EXPECT_EQ(Value(data, u"Supplier.Name"_s), QString()) << "the order has no supplier";
    EXPECT_EQ(Value(data, u"Deliver.Nonsense"_s), QString());

    // the decimal separator of the user's locale
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The data was loaded before the locale changed, so the separator has to be chosen when the
    // value is read, not on loading.
    EXPECT_EQ(Value(data, u"ADDCHARGES.TAX"_s), u"19,0 %"_s);
}

TEST(LocaleAmountText, TheDecimalsOwnDigitsWithTheLocalesSeparators)
{
    // A default-constructed QLocale is a copy of the current default. This test has no fixture to
    // reset it, so it puts the old one back itself.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // beyond the digits of a double, every digit stays
    EXPECT_EQ(LocaleAmountText(TZubDecimal::Parse(u"123456789012345678.125"), 2),
        u"123.456.789.012.345.678,12"_s);
    EXPECT_EQ(LocaleAmountText(TZubDecimal::Parse(u"-1234.5"), 1), u"-1.234,5"_s);
    // Together with .125 giving ,12 above, this pins a tie to the even digit: the 2 stays, the 7
    // goes up to 8. Rounding halves up would have given ,13 above.
    EXPECT_EQ(LocaleAmountText(0.375_dec, 2), u"0,38"_s);
    EXPECT_EQ(LocaleAmountText(TZubDecimal(999), 0), u"999"_s);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(LocaleAmountText(TZubDecimal(1234567), 2), u"1234567.00"_s) << "C has no groups";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(LocaleAmountText(TZubDecimal(1234567), 2), u"1,234,567.00"_s);
    QLocale::setDefault(before);
}

TEST_F(QuoteOrderData, DeliveryAddress_OfADirectOrderIsTheCustomersInTheOrderStage)
{
    for (const bool direct : { true, false }) {
        // Both rounds store the same order id, so the items and the order of the round before are
        // deleted first.
        orders.DeleteAllRecords(u"ORDERITEM"_s);
        orders.DeleteAllRecords(u"ORDERTAB"_s);
        StoreOrder(direct, true, true);
        TZubOrderData data;
        data.Stage = 1;
        data.Load(OrderId, config, &orders);
        EXPECT_EQ(Value(data, u"Deliver.Name"_s), direct ? u"Werk Ulm"_s : u"Haendler Bonn"_s)
            << direct;
    }
}

// In stage 1 the field O_QFTIME shows the order's finish, 1 June 2026, and not the quote's, 4 May.
TEST_F(QuoteOrderData, FinishingDate_OfAFinishedOrderForTheQuoteDate)
{
    StoreOrder(true, true, true);
    TZubOrderData data;
    data.Stage = 1;
    data.Load(OrderId, config, &orders);
    EXPECT_EQ(Value(data, u"MISC.O_QFTIME"_s),
        QLocale().toString(QDate(2026, 6, 1), QLocale::ShortFormat));
}

TEST_F(QuoteOrderData, Groups_OfTheChargesContextAndOfOtherTexts)
{
    StoreOrder(true, false, false);
    WriteQuoteFields();
    TZubOrderData data;
    data.Load(OrderId, config, &orders);
    QStringList groups;
    data.GetGroups(groups, 2);
    EXPECT_EQ(groups, (QStringList { u"ADDCHARGES"_s, u"MISC"_s }));
    // The list still holds the two names of the call before, so the exact comparison also proves
    // that GetGroups replaces its content.
    data.GetGroups(groups, 0);
    EXPECT_EQ(groups,
        (QStringList { u"POS"_s, u"Supplier"_s, u"Buyer"_s, u"Bill"_s, u"Deliver"_s, u"MISC"_s }));
    QStringList fields;
    data.GetFields(u"ADDCHARGES"_s, fields, 0);
    EXPECT_TRUE(fields.isEmpty());
    // A MISC field that is not known gets the caption of the quote number instead of an empty one.
    EXPECT_EQ(data.GetFieldCaption(u"MISC"_s, u"Nonsense"_s, u"de"_s), u"Angebotsnummer"_s);
}

// Name becomes part of the test's name, so it may hold only letters, digits and underscores.
// Expected is -1 where the order has no kind in that stage.
struct TKindCase {
    const char *Name;
    bool QuoteFinished;
    bool OrderFinished;
    quint8 Stage;
    int Expected;
};

class QuoteOrderKinds : public QuoteOrderData, public testing::WithParamInterface<TKindCase>
{
};

TEST_P(QuoteOrderKinds, OrderKind_OfTheStageOnceFinished)
{
    const TKindCase &row = GetParam();
    StoreOrder(true, row.QuoteFinished, row.OrderFinished);
    TPrintConfigBestell root(nullptr, &config);
    // LoadOrder is given no database, so the source has to reach the order through the root it was
    // built with.
    root.Database = &orders;
    TZubBestellListeQuote source(&root);
    source.LoadOrder(OrderId, config, row.Stage, nullptr);
    EXPECT_EQ(source.GetOrderKind(), row.Expected);
    EXPECT_FALSE(source.IsRequest());
}

// The first two rows differ only in the stage: it picks the kind even when both finish times are
// set. The third shows that a finished quote is not yet an order in stage 1.
INSTANTIATE_TEST_SUITE_P(Cases, QuoteOrderKinds,
    testing::Values(TKindCase { "BothFinished_OrderStage", true, true, 1, OrderKindOrder },
        TKindCase { "BothFinished_QuoteStage", true, true, 0, OrderKindQuote },
        TKindCase { "QuoteFinished_OrderStage", true, false, 1, -1 },
        TKindCase { "Unfinished_QuoteStage", false, false, 0, -1 }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(QuoteOrderData, OrderKinds_AreOrderAndQuote)
{
    // Built without a root and without loading an order: the list of kinds depends on neither.
    TZubBestellListeQuote source(nullptr);
    TBestellTypList kinds;
    source.GetOrderKinds(kinds, config);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0]->Nr, OrderKindOrder);
    EXPECT_TRUE(kinds[0]->Checked);
    EXPECT_EQ(kinds[0]->Texte.GetText(u"de"_s), u"Bestellung"_s);
    EXPECT_EQ(kinds[1]->Nr, OrderKindQuote);
    EXPECT_FALSE(kinds[1]->Checked);
}

TEST_F(QuoteOrderData, FinishedQuote_PrintsTheQuoteFormWithChargesAndSums)
{
    StoreOrder(true, true, false);
    const QString text = Printed(0);
    for (const QString &expected : { u"Angebot"_s, u"M-1"_s, u"Fracht"_s,
             u"Positionen vor Steuer:"_s, u"Zusatzkosten vor Steuer:"_s,
             u"Gesamtsumme vor Steuer:"_s, u"Gesamtsumme:"_s, u"Werk Ulm"_s, u"Seite 1 von 1"_s })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_FALSE(text.contains(u"Bestellung"_s)) << "the order form is the other section";
    // the sums once, in the one totals block
    EXPECT_EQ(text.count(u"Gesamtsumme:"_s), 1) << text.toStdString();
    // the values as the user reads them: the validity a date, the charge's tax a percentage
    const QString validity = OrderStampAsDate(u"20261231"_s);
    // If the conversion returned the stamp unchanged, the next two checks would contradict each
    // other; this stops with the real cause.
    ASSERT_NE(validity, u"20261231"_s);
    EXPECT_TRUE(text.contains(validity)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"20261231"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"19.0 %"_s)) << text.toStdString();
}

TEST_F(QuoteOrderData, QuoteInAnotherCurrency_PrintsItsCodeWithTheAmounts)
{
    // With a catalogue in USD the test could not tell the quote's currency from the catalogue's.
    ASSERT_NE(config.GetCurrency(), u"USD"_s);
    Currency = u"USD"_s;
    WithPriceColumn = true;
    StoreOrder(true, true, false);
    const QString text = Printed(0);
    // the position price's column, the charge's amount and the five sums:
    // in the quote's currency, the catalogue's own currency nowhere
    EXPECT_GE(text.count(u"USD"_s), 7) << text.toStdString();
    EXPECT_FALSE(text.contains(config.GetCurrency())) << text.toStdString();
    // The currency may stand behind the price or in the column's caption; either form passes.
    EXPECT_TRUE(text.contains(u"12.50 USD"_s) || text.contains(u"Preis USD"_s))
        << text.toStdString();
}

TEST_F(QuoteOrderData, UnfinishedQuote_PrintsNoKindSection)
{
    StoreOrder(true, false, false);
    const QString text = Printed(0);
    // An unfinished quote has the kind -1, so neither the form's title nor its item may appear.
    EXPECT_FALSE(text.contains(u"Angebot"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"M-1"_s)) << text.toStdString();
}

TEST_F(QuoteOrderData, DealerLogo_PrintsOnlyWhereItsFileIs)
{
    StoreOrder(true, true, false);
    const QString logo = m_tmp.path() + u"/logo.png"_s;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo, "PNG"));
    for (const bool exists : { false, true }) {
        // The path is a setting of the quotation, not of the catalogue. The first round names a
        // file that does not exist and must still lay out, only without a picture.
        quotation.WriteString(
            u"QUOTATION\\Misc\\DealerLogo"_s, exists ? logo : m_tmp.path() + u"/missing.png"_s);
        // A new engine for each round, so that pages of the first are not counted in the second.
        TQKVPEngine engine;
        Build(engine, 0);
        int pictures = 0;
        for (int page = 0; page < engine.PageCount(); ++page) {
            // Pictures are counted among the engine's page objects, since the text read from a PDF
            // would not show them; the cast gives null for any other kind of object.
            const TVPEPage &objects = *engine.Pages().Item(page);
            for (int i = 0; i < objects.Count(); ++i)
                pictures += dynamic_cast<const TVPEPictureObject *>(objects.Item(i)) ? 1 : 0;
        }
        EXPECT_EQ(pictures, exists ? 1 : 0) << exists;
    }
}

} // namespace
