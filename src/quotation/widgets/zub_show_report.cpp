/*
 * Lets the user filter the rows of the order table and prints the matches as a nine-column table.
 * The constructor builds the controls and ends by loading the stored filter, and from then on the
 * controls hold the filter state. ClickOk drives the run: it saves the filter, Collect reads the
 * order rows and keeps those that Passes accepts, and PrintReport turns them into a table through
 * BuildTable and hands it to RunPrint. The dialog closes with Accepted only when PrintReport
 * returns true, so a filter without matches can be changed and tried again.
 */
#include "quotation/widgets/zub_show_report.h"

#include "quotation/widgets/zub_address_select.h"
#include "quotation/widgets/zub_drop_down_tree.h"
#include "quotation/zub_quotation_config_batch.h"
#include "quotation/zub_quotation_currency.h"
#include "quotation/zub_quotation_selects.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "database/zub_dbs_block_reader.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_display_format.h"
#include "model/zub_record.h"
#include "orders/zub_order_lists.h"
#include "orders/zub_order_records.h"
#include "print/zub_simple_printer.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The loading and the saving of the filter share these paths. A changed path makes the stored
// filters unreachable, and the dialog then starts with the defaults.
const QString KeyTime = u"USER\\Quotation\\Reports\\Filter\\Time"_s;
const QString KeyCustomer = u"USER\\Quotation\\Reports\\Filter\\Customer"_s;
const QString KeyStatus = u"USER\\Quotation\\Reports\\Filter\\Status"_s;
const QString KeyCreateUser = u"USER\\Quotation\\Reports\\Filter\\CreateUser"_s;

// Qt disables the contents of a checkable group box while it is unchecked, so the box serves both
// as the switch of one filter and as the lock on its input. FilterDescription reuses the
// translated title.
QGroupBox *CheckBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QGroupBox(TranslateW(caption), parent);
    box->setObjectName(name);
    box->setCheckable(true);
    box->setChecked(false);
    return box;
}

// An order whose quote or order was never finished has an invalid stamp and shows "-" in its
// column.
QString DayOf(const QDateTime &stamp)
{
    return stamp.isValid() ? DisplayDateText(stamp.date()) : u"-"_s;
}

} // namespace

// The active filters are combined with "and", and the first one that fails rejects the order.
bool TQuoteReportFilter::Passes(const TOrder &order) const
{
    if (TimeActive) {
        // Only the day is compared. With a period from 1 to 3 May, an order created on 3 May at
        // 23:50 still passes. An order without a valid creation time fails whenever the period is
        // active.
        const QDate day = order.CreateTime().date();
        if (!day.isValid() || day < From || day > To)
            return false;
    }
    if (CustomerActive && order.UserId() != CustomerId)
        return false;
    if (StatusActive) {
        // The basket status means that neither stage is finished, while the quote status looks at
        // the quote alone, so a quote that was also ordered still passes it. Any other value, such
        // as -1 for no selection, passes every order.
        switch (Status) {
        case ReportStatusBasket:
            if (order.IsQuoteFinished() || order.IsOrderFinished())
                return false;
            break;
        case ReportStatusQuoteFinished:
            if (!order.IsQuoteFinished())
                return false;
            break;
        case ReportStatusOrderFinished:
            if (!order.IsOrderFinished())
                return false;
            break;
        default:
            break;
        }
    }
    if (UserActive && order.CreateUser().toUpper() != User.toUpper())
        return false;
    return true;
}

TFormShowReport::TFormShowReport(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormShowReport"_s);
    SetCaptionTranslated(this, u"!!Bericht über Angebote/Bestellungen"_s);
    auto *layout = new QVBoxLayout(this);

    gbxTime = CheckBox(u"gbxTime"_s, u"!!Zeitraum"_s, this);
    auto *time = new QHBoxLayout(gbxTime);
    lblVon = Translated(new QLabel(gbxTime), u"!!von"_s);
    lblVon->setObjectName(u"lblVon"_s);
    edtDateFrom = new QDateEdit(gbxTime);
    edtDateFrom->setObjectName(u"edtDateFrom"_s);
    edtDateFrom->setCalendarPopup(true);
    lblBis = Translated(new QLabel(gbxTime), u"!!bis"_s);
    lblBis->setObjectName(u"lblBis"_s);
    edtDateBis = new QDateEdit(gbxTime);
    edtDateBis->setObjectName(u"edtDateBis"_s);
    edtDateBis->setCalendarPopup(true);
    time->addWidget(lblVon);
    time->addWidget(edtDateFrom, 1);
    time->addWidget(lblBis);
    time->addWidget(edtDateBis, 1);
    layout->addWidget(gbxTime);

    // the customer list of an address chooser of customers
    gbxCustomer = CheckBox(u"gbxCustomer"_s, u"!!Kunde"_s, this);
    auto *customer = new QVBoxLayout(gbxCustomer);
    // The chooser form itself stays hidden, and only its customer list is shown. Adding the list
    // to the layout makes gbxCustomer its parent, while the form remains alive as a child of this
    // dialog to answer for the selected customer.
    AddressSelect = new TFormAddressSelect(this);
    AddressSelect->hide();
    customer->addWidget(AddressSelect->cbxCustomer);
    gbxCustomer->setChecked(true);
    layout->addWidget(gbxCustomer);

    gbxStatus = CheckBox(u"gbxStatus"_s, u"!!Status"_s, this);
    auto *status = new QVBoxLayout(gbxStatus);
    cbxStatus = new QComboBox(gbxStatus);
    cbxStatus->setObjectName(u"cbxStatus"_s);
    status->addWidget(cbxStatus);
    layout->addWidget(gbxStatus);

    gbxCreateUser = CheckBox(u"gbxCreateUser"_s, u"!!Angelegt von"_s, this);
    auto *user = new QVBoxLayout(gbxCreateUser);
    edtUser = new QLineEdit(gbxCreateUser);
    edtUser->setObjectName(u"edtUser"_s);
    user->addWidget(edtUser);
    layout->addWidget(gbxCreateUser);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->hide();
    layout->addWidget(ProgressBar);
    QKButtonPanel1 = new TQKButtonPanel(this);
    QKButtonPanel1->setObjectName(u"QKButtonPanel1"_s);
    QKButtonPanel1->SetButtonsVisible({ btOK, btAbbrechen });
    QKButtonPanel1->SetOnClickOk([this](QObject *) { ClickOk(); });
    QKButtonPanel1->SetOnClickAbbrechen([this](QObject *) { ClickCancel(); });
    layout->addWidget(QKButtonPanel1);

    // Set in the constructor so that it can be replaced before PrintReport runs. The preview gets
    // this dialog as its last argument.
    RunPrint = [this](TQKSimplePrinter &printer, const T2DStringArray &data) {
        printer.Execute(data, TQKSimplePrinter::ModePreview, this);
    };

    AddressSelect->SetUserType(UserTypeCustomer);
    // The position of an entry is its status value: the order here must match ReportStatusBasket
    // (0), ReportStatusQuoteFinished (1) and ReportStatusOrderFinished (2), because Filter takes
    // the current index as the status.
    for (const QString &item :
        { u"!!Warenkorb angelegt"_s, u"!!Angebot abgeschossen"_s, u"!!Bestellung abgeschlossen"_s })
        cbxStatus->addItem(TranslateW(item));
    resize(420, 360);
    InitForm();
    // Comes last because a combo box can only select an entry it already has. The stored state
    // also replaces the checks set while building, including the one on gbxCustomer.
    LoadFilterSettings();
}

TFormShowReport::~TFormShowReport() = default;

// The values of unchecked filters are copied too, so that SaveFilterSettings keeps them for the
// next time the box is checked.
TQuoteReportFilter TFormShowReport::Filter() const
{
    TQuoteReportFilter filter;
    filter.TimeActive = gbxTime->isChecked();
    filter.From = edtDateFrom->date();
    filter.To = edtDateBis->date();
    filter.CustomerActive = gbxCustomer->isChecked();
    filter.CustomerId = AddressSelect->SelectedUserId();
    filter.StatusActive = gbxStatus->isChecked();
    filter.Status = cbxStatus->currentIndex();
    filter.UserActive = gbxCreateUser->isChecked();
    filter.User = edtUser->text();
    return filter;
}

// Without stored settings every filter is off and no status is selected (-1).
void TFormShowReport::LoadFilterSettings()
{
    TZubConfig &config = *GetConfig();
    gbxTime->setChecked(config.ReadAttributeBool(KeyTime, u"Active"_s, false));
    edtDateFrom->setDate(config.ReadAttributeDate(KeyTime, u"Von"_s));
    edtDateBis->setDate(config.ReadAttributeDate(KeyTime, u"Bis"_s));
    gbxCustomer->setChecked(config.ReadAttributeBool(KeyCustomer, u"Active"_s, false));
    AddressSelect->SelectUser(config.ReadAttribute(KeyCustomer, u"Id"_s));
    gbxStatus->setChecked(config.ReadAttributeBool(KeyStatus, u"Active"_s, false));
    cbxStatus->setCurrentIndex(config.ReadAttributeInteger(KeyStatus, u"Id"_s, -1));
    gbxCreateUser->setChecked(config.ReadAttributeBool(KeyCreateUser, u"Active"_s, false));
    edtUser->setText(config.ReadAttribute(KeyCreateUser, u"Name"_s));
}

void TFormShowReport::SaveFilterSettings()
{
    TZubConfig &config = *GetConfig();
    // Lives until the function returns, so that all the writes below fall within one batch.
    TQuotationConfigBatch batch(config);
    const TQuoteReportFilter filter = Filter();
    config.WriteAttributeBool(KeyTime, u"Active"_s, filter.TimeActive);
    config.WriteAttributeDate(KeyTime, u"Von"_s, filter.From);
    config.WriteAttributeDate(KeyTime, u"Bis"_s, filter.To);
    config.WriteAttributeBool(KeyCustomer, u"Active"_s, filter.CustomerActive);
    config.WriteAttribute(KeyCustomer, u"Id"_s, filter.CustomerId);
    config.WriteAttributeBool(KeyStatus, u"Active"_s, filter.StatusActive);
    config.WriteAttributeInteger(KeyStatus, u"Id"_s, filter.Status);
    config.WriteAttributeBool(KeyCreateUser, u"Active"_s, filter.UserActive);
    config.WriteAttribute(KeyCreateUser, u"Name"_s, filter.User);
}

// Earlier contents of the records are dropped. The filter is read once before the loop, so a
// change in the controls during the run has no effect on it.
void TFormShowReport::Collect(TZubRecords &records)
{
    records.Clear();
    TZubDbsBase &database = *GetSecondDbs();
    const TQuoteReportFilter filter = Filter();
    // The lower limit of 1 matters for an empty table: a Qt progress bar with the range 0 to 0
    // shows an endless busy display.
    ProgressBar->setRange(0, std::max(database.GetRecordCount(QuotationTable::Orders), 1));
    ProgressBar->setValue(0);
    ProgressBar->show();
    // Lets the bar appear before the reading occupies the thread.
    QApplication::processEvents();
    try {
        TZubDbsBlockReader reader;
        TZubRecord row;
        if (reader.Open(database, QuotationTable::Orders)) {
            while (reader.Next(row)) {
                TOrder order;
                order.LoadFromRecord(database, row, false);
                // The row is copied because the next pass of the loop reads into the same
                // variable.
                if (filter.Passes(order))
                    records.Add(std::make_unique<TZubRecord>(row));
                // Counts the rows read, not the matches, in keeping with the range set from the
                // record count.
                ProgressBar->setValue(ProgressBar->value() + 1);
                QApplication::processEvents();
            }
        }
    } catch (...) {
        // The bar must not stay visible after a failed run. The exception goes on to ClickOk,
        // which reports it.
        ProgressBar->hide();
        throw;
    }
    ProgressBar->hide();
}

// Sorts pointers, so the order within the records stays as it was. Each order is loaded again by
// its O_ID, and its customer is looked up for the name; a customer without a record leaves that
// cell empty.
void TFormShowReport::BuildTable(TZubRecords &records, T2DStringArray &data, QStringList &titles)
{
    TZubDbsBase &database = *GetSecondDbs();
    TZubConfig &config = *GetSecondConfig();
    std::vector<const TZubRecord *> sorted;
    for (int i = 0; i < records.Count(); ++i)
        sorted.push_back(records.GetRecord(i));
    // Display numbers are compared as text, so "10" comes before "9". Equal numbers keep the order
    // in which they were collected.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TZubRecord *a, const TZubRecord *b) {
        return a->ValueOrEmpty(u"O_DISPID"_s) < b->ValueOrEmpty(u"O_DISPID"_s);
    });
    data.Clear();
    // The number of columns must agree with the cells of each row, the titles below and the widths
    // in PrintReport.
    data.SetColCount(9);
    QString currency;
    for (const TZubRecord *record : sorted) {
        TOrder order;
        order.LoadById(database, record->ValueOrEmpty(u"O_ID"_s));
        TZubRecord customer;
        database.ReadRecord(customer, QuotationTable::Users, { order.UserId() }, { u"U_ID"_s });
        currency = order.UseWkz();
        data.AddRow({ order.DispId(), order.CreateUser(), customer.ValueOrEmpty(u"U_NAME"_s),
            DayOf(order.QuoteFinishTime()), DayOf(order.OrderFinishTime()), order.Comment(),
            FormatAmountWithCurrency(config, currency, false, order.SumNet(QuoteStage)),
            FormatAmountWithCurrency(config, currency, false, order.SumGross(QuoteStage)),
            // a copy that was never ordered has no order sum
            order.IsOrderFinished()
                ? FormatAmountWithCurrency(config, currency, false, order.SumGross(OrderStage))
                : QString() });
    }
    // Prefix shared by the last two titles, which untranslated begin with "Summe Angebot" and
    // "Summe Bestellung".
    const QString sum = TranslateW(u"!!Summe"_s) + u' ';
    titles = { TranslateW(u"!!ID"_s), TranslateW(u"!!User"_s), TranslateW(u"!!Kunde"_s),
        TranslateW(u"!!Angebot vom"_s), TranslateW(u"!!Bestellung vom"_s),
        TranslateW(u"!!Kommentar"_s),
        LabelWithCurrency(config, TranslateW(u"!!Zw.Summe"_s), currency),
        LabelWithCurrency(config, sum + TranslateW(u"!!Angebot"_s), currency),
        LabelWithCurrency(config, sum + TranslateW(u"!!Bestellung"_s), currency) };
}

// Becomes the footer of the printout. With customer and user checked, the untranslated text has
// the form "Kunde: X; Angelegt von: Y"; with no box checked it is empty.
QString TFormShowReport::FilterDescription() const
{
    QStringList parts;
    if (gbxTime->isChecked())
        parts += gbxTime->title() + u' ' + lblVon->text() + u' ' + edtDateFrom->text() + u' '
            + lblBis->text() + u' ' + edtDateBis->text() + u' ';
    if (gbxCustomer->isChecked())
        parts += gbxCustomer->title() + u": "_s + AddressSelect->UserText();
    if (gbxStatus->isChecked())
        parts += gbxStatus->title() + u": "_s + cbxStatus->currentText();
    if (gbxCreateUser->isChecked())
        parts += gbxCreateUser->title() + u": "_s + edtUser->text();
    return parts.join(u"; "_s);
}

// A false result tells ClickOk to leave the dialog open.
bool TFormShowReport::PrintReport(TZubRecords &records)
{
    if (records.Count() == 0) {
        NotifyUser(TranslateW(u"!!Der gewählte Filter liefert keine Datensätze"_s), mtError);
        return false;
    }
    T2DStringArray data;
    QStringList titles;
    BuildTable(records, data, titles);
    // the widths in characters (scaled to the page), the amounts
    // right-aligned under centred headers
    const QList<int> widths { 6, 12, 12, 10, 10, 32, 9, 8, 9 };
    TQKSimplePrinter printer;
    printer.Orientation = 1;
    printer.Title = windowTitle();
    printer.FooterText = FilterDescription();
    printer.SetColumnCount(int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        printer.SetColumnTitle(i, titles[i]);
        printer.SetColumnWidth(i, widths[i]);
        // Columns 0 to 5 hold texts and days, 6 to 8 the sums. A column inserted before the sums
        // moves this limit.
        printer.SetCellAlignment(i, i < 6 ? 0 : 1);
        printer.SetHeaderAlignment(i, i < 6 ? 0 : 2);
    }
    // Calling an empty std::function would throw, so without a printer function the step is left
    // out and the report still counts as printed.
    if (RunPrint)
        RunPrint(printer, data);
    return true;
}

// The filter is saved before the search, so it is kept even when nothing matches or the reading
// fails. A QKException becomes a message and leaves the dialog open; other exceptions pass
// through.
void TFormShowReport::ClickOk()
{
    SaveFilterSettings();
    TZubRecords records;
    bool printed = false;
    try {
        Collect(records);
        printed = PrintReport(records);
    } catch (const QKException &e) {
        NotifyUser(e.WideMessage(), mtError);
    }
    if (printed)
        done(Accepted);
}

// Changes to the filter are discarded, since only ClickOk saves them.
void TFormShowReport::ClickCancel()
{
    done(Rejected);
}

void ShowQuoteReport(TZubForm *page)
{
    TFormShowReport report(page);
    report.ShowModal();
}
