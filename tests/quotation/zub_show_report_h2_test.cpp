// The report on quotes and orders: its four filters on orders of every
// stage, and the dialog offscreen on a real quotation database in H2 beside
// the demo catalogue, its table printed into a PDF file that Qt Pdf reads
// back and its filter kept in the user configuration.

#include "quotation/widgets/zub_show_report.h"
#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_drop_down_tree.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "orders/zub_order_records.h"
#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_simple_printer.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"

#include "zub_quotation_demo_h2.h"
#include "zub_quotation_h2_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace
{

// --- the filters ------------------------------------------------------------------------------

struct TFilterCase {
    // Becomes the last part of the generated test name, so it must be unique among the cases and
    // hold only letters, digits and underscores.
    const char *name;
    // A null QDateTime stands for an order that has no creation time yet.
    QDateTime created;
    // Each flag gives the order the matching finish time; the status cases are told apart by these
    // times alone.
    bool quoteFinal, orderFinal;
    QString user;
    TQuoteReportFilter filter;
    bool passes;
};

// Both days belong to the period. With March 1 to March 31 the cases expect an order of March 31,
// 23:59:59 to pass and one of April 1, 00:00:01 to fail, so the end day counts in full and not
// just up to its midnight.
TQuoteReportFilter Period(QDate from, QDate to)
{
    TQuoteReportFilter filter;
    filter.TimeActive = true;
    filter.From = from;
    filter.To = to;
    return filter;
}

// The cases expect 0 to take orders with an open quote, 1 those with a finished quote even if the
// order is finished too, and 2 only finished orders. With -1 the filter is active but nothing is
// chosen, and the order passes.
TQuoteReportFilter Status(int status)
{
    TQuoteReportFilter filter;
    filter.StatusActive = true;
    filter.Status = status;
    return filter;
}

// The name is compared without regard to case but otherwise exactly: "meier" finds MEIER, "meyer"
// does not.
TQuoteReportFilter User(const QString &name)
{
    TQuoteReportFilter filter;
    filter.UserActive = true;
    filter.User = name;
    return filter;
}

const QDate March1(2026, 3, 1);
const QDate March31(2026, 3, 31);

// Needs no database: the filter is asked about an order that exists only in memory.
class ReportFilter : public testing::TestWithParam<TFilterCase>
{
};

TEST_P(ReportFilter, Passes)
{
    const TFilterCase &row = GetParam();
    TOrder order;
    order.SetCreateTime(row.created);
    order.SetCreateUser(row.user);
    // The finish times lie in April, outside the tested period. The period cases leave both flags
    // off, so only the creation time can decide them.
    if (row.quoteFinal)
        order.SetQuoteFinishTime(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    if (row.orderFinal)
        order.SetOrderFinishTime(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    EXPECT_EQ(row.filter.Passes(order), row.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportFilter,
    testing::Values(
        TFilterCase { "to_day_late_evening_passes", QDateTime(March31, QTime(23, 59, 59)), false,
            false, {}, Period(March1, March31), true },
        TFilterCase { "from_day_passes", QDateTime(March1, QTime(0, 0, 1)), false, false, {},
            Period(March1, March31), true },
        TFilterCase { "day_after_fails", QDateTime(QDate(2026, 4, 1), QTime(0, 0, 1)), false, false,
            {}, Period(March1, March31), false },
        TFilterCase { "day_before_fails", QDateTime(QDate(2026, 2, 28), QTime(23, 0)), false, false,
            {}, Period(March1, March31), false },
        TFilterCase { "basket_without_time_fails_period", QDateTime(), false, false, {},
            Period(March1, March31), false },
        TFilterCase { "status0_open_passes", QDateTime(), false, false, {}, Status(0), true },
        TFilterCase { "status0_final_quote_fails", QDateTime(), true, false, {}, Status(0), false },
        TFilterCase { "status1_final_quote_passes", QDateTime(), true, false, {}, Status(1), true },
        TFilterCase { "status1_final_order_too", QDateTime(), true, true, {}, Status(1), true },
        TFilterCase { "status1_open_fails", QDateTime(), false, false, {}, Status(1), false },
        TFilterCase { "status2_final_order_passes", QDateTime(), true, true, {}, Status(2), true },
        TFilterCase { "status2_final_quote_fails", QDateTime(), true, false, {}, Status(2), false },
        TFilterCase { "status_none_passes", QDateTime(), true, false, {}, Status(-1), true },
        TFilterCase {
            "user_case_ignored", QDateTime(), false, false, u"MEIER"_s, User(u"meier"_s), true },
        TFilterCase {
            "other_user_fails", QDateTime(), false, false, u"MEIER"_s, User(u"meyer"_s), false },
        TFilterCase { "nothing_checked_passes", QDateTime(), true, true, u"X"_s, {}, true }),
    [](const testing::TestParamInfo<TFilterCase> &info) { return std::string(info.param.name); });

// --- the dialog -------------------------------------------------------------------------------

class QuoteReport : public quotationtest::TQuotationH2Test
{
protected:
    void SetUp() override
    {
        quotationtest::TQuotationH2Test::SetUp();
        // A fatal failure in the base only leaves the base's SetUp, so it has to be asked for here
        // before anything is inserted.
        if (HasFatalFailure())
            return;
        registerPrintClasses();
        AttachQuotation(host);
        SetMessageSink(&sink);
        anna = AddCustomer(u"Anna Berg"_s);
        bernd = AddCustomer(u"Bernd Ost"_s);
        // The three orders differ so that each filter cuts elsewhere: March with user meier leaves
        // Pumpe and Ventil, customer Anna leaves Pumpe and Lager, and only Pumpe has a finished
        // quote.
        AddOrder(anna, u"meier"_s, QDate(2026, 3, 10), u"Pumpe"_s, true);
        AddOrder(bernd, u"MEIER"_s, QDate(2026, 3, 31), u"Ventil"_s, false);
        AddOrder(anna, u"schulz"_s, QDate(2026, 4, 1), u"Lager"_s, false);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so its pointer is withdrawn before the fixture is
        // destroyed.
        SetMessageSink(nullptr);
        quotationtest::TQuotationH2Test::TearDown();
    }

    // Returns the new id, which links the orders to the customer and later selects the customer in
    // the dialog.
    QString AddCustomer(const QString &name)
    {
        TOrderUser user;
        user.InitNew(quotationDbs);
        user.SetId(CreateGuidId());
        user.SetType(UserTypeCustomer);
        user.SetName(name);
        user.Insert(quotationDbs, nullptr);
        return user.Id();
    }

    // The quote is inserted first and its fields are set afterwards, so the closing Update is what
    // brings them, the item and the finished state into the database.
    void AddOrder(const QString &customer, const QString &user, QDate created,
        const QString &comment, bool quoteFinal)
    {
        TOrder order;
        InsertQuote(order);
        order.SetUserId(customer);
        order.SetCreateUser(user);
        // The afternoon time matters for Ventil: created on March 31 at 17:30, it is found only if
        // the last day of the period counts beyond midnight.
        order.SetCreateTime(QDateTime(created, QTime(17, 30)));
        order.SetComment(comment);
        order.SetUseWkz(u"EUR"_s);
        AddEntryItem(order, 0, 2).QuoteCalc.SetTotalPrice(40);
        if (quoteFinal)
            order.FinishQuote();
        order.Update(quotationDbs, nullptr);
    }

    // OK with the report's table written into a PDF file in place of the
    // preview; the text of its pages.
    QString PrintWithOk(TFormShowReport &report)
    {
        // Filled from inside the click below, which runs its handlers before it returns. It stays
        // empty if the dialog never gets as far as printing.
        QString text;
        // The ASSERT macros need a function returning void, which this lambda is. A failure leaves
        // only the lambda, and the caller then goes on with the text gathered so far.
        report.RunPrint = [&](TQKSimplePrinter &printer, const T2DStringArray &data) {
            ASSERT_TRUE(printer.BuildPages(data, TQKSimplePrinter::ModePdf, nullptr));
            const QString file = pdfDir.path() + u"/report.pdf"_s;
            ASSERT_TRUE(SaveEngineAsPdf(printer.Engine(), file, nullptr));
            QPdfDocument pdf;
            ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
            for (int i = 0; i < pdf.pageCount(); ++i)
                text += pdf.getAllText(i).text() + u'\n';
        };
        report.QKButtonPanel1->GetButton(btOK)->click();
        return text;
    }

    quotationtest::TSilentSink sink;
    TZubForm host;
    // Each test has its own fixture object and so its own directory, which keeps the fixed file
    // name from clashing.
    QTemporaryDir pdfDir;
    QString anna;
    QString bernd;
};

TEST_F(QuoteReport, PeriodAndUser_PrintTheMatchingRowsAndKeepTheFilter)
{
    {
        // This dialog is destroyed at the end of the block, so the second one below can't take the
        // filter from it and has to read what was stored.
        TFormShowReport report(&host);
        // The boxes are set explicitly, even to off, because a new dialog starts with the stored
        // filter.
        report.gbxCustomer->setChecked(false);
        report.gbxTime->setChecked(true);
        report.edtDateFrom->setDate(QDate(2026, 3, 1));
        report.edtDateBis->setDate(QDate(2026, 3, 31));
        report.gbxCreateUser->setChecked(true);
        report.edtUser->setText(u"Meier"_s);
        const QString text = PrintWithOk(report);
        EXPECT_TRUE(text.contains(u"Bericht über Angebote/Bestellungen"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Pumpe"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Ventil"_s)) << text.toStdString();
        // Lager fails on both counts: it was created on April 1 and by schulz.
        EXPECT_FALSE(text.contains(u"Lager"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Anna Berg"_s)) << text.toStdString();
        // The heading repeats the name as typed, not as stored in the orders, and names only the
        // filters that are checked; hence no status line.
        EXPECT_TRUE(text.contains(u"Angelegt von: Meier"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Zeitraum von "_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"Status:"_s)) << text.toStdString();
        // by display number, with the sums of the quote
        EXPECT_LT(text.indexOf(u"Pumpe"_s), text.indexOf(u"Ventil"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"40.00"_s)) << text.toStdString();
        EXPECT_EQ(report.result(), QDialog::Accepted);
    }
    // the next report starts with the filter of the last one
    TFormShowReport again(&host);
    EXPECT_TRUE(again.gbxTime->isChecked());
    EXPECT_EQ(again.edtDateBis->date(), QDate(2026, 3, 31));
    EXPECT_FALSE(again.gbxCustomer->isChecked());
    EXPECT_TRUE(again.gbxCreateUser->isChecked());
    EXPECT_EQ(again.edtUser->text(), u"Meier"_s);
}

TEST_F(QuoteReport, CustomerAndStatus_ChooseTheRows)
{
    TFormShowReport report(&host);
    // the period reads "von <day> bis <day>" from left to right
    report.show();
    // The layout gives the widgets their final positions only once the dialog is shown and its
    // events are handled.
    QApplication::processEvents();
    EXPECT_LT(report.lblVon->geometry().right(), report.edtDateFrom->geometry().left());
    EXPECT_LT(report.edtDateFrom->geometry().right(), report.lblBis->geometry().left());
    EXPECT_LT(report.lblBis->geometry().right(), report.edtDateBis->geometry().left());
    report.gbxCustomer->setChecked(true);
    report.AddressSelect->SelectUser(anna);
    TZubRecords records;
    report.Collect(records);
    // Pumpe and Lager are Anna's; Ventil belongs to Bernd.
    EXPECT_EQ(records.Count(), 2);
    report.gbxStatus->setChecked(true);
    // The constant serves as the index in the box, so the entries must stand in the order of the
    // status values.
    report.cbxStatus->setCurrentIndex(ReportStatusQuoteFinished);
    // The same list is passed again and one record is expected, not three, so Collect has to start
    // it afresh.
    report.Collect(records);
    // Stops the test here if the list is empty, before the first record is read.
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"O_COMMENT"_s), u"Pumpe"_s);
    EXPECT_TRUE(report.ProgressBar->isHidden());
}

TEST_F(QuoteReport, NoMatch_SaysSoAndStaysOpen)
{
    TFormShowReport report(&host);
    report.gbxCustomer->setChecked(false);
    report.gbxCreateUser->setChecked(true);
    // No order has this user, so the period and status boxes may stay as they were stored.
    report.edtUser->setText(u"nobody"_s);
    bool printed = false;
    report.RunPrint = [&](TQKSimplePrinter &, const T2DStringArray &) { printed = true; };
    report.QKButtonPanel1->GetButton(btOK)->click();
    EXPECT_FALSE(printed);
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_EQ(sink.Texts[0], u"Der gewählte Filter liefert keine Datensätze"_s);
    // The result becomes Accepted only when the dialog is accepted, so this shows that OK did not
    // close it as done.
    EXPECT_NE(report.result(), QDialog::Accepted);
}

} // namespace
