#pragma once

// The report on the quotes and orders of the quotation database: the rows of
// ORDERTAB chosen by their creation period, customer, status and creating
// user, printed as a simple table (display number, user, customer, the days
// the quote and the order were finished, comment and the sums). The filter
// is kept per user in the user configuration.

#include "ui/widgets/zub_form.h"

#include <QDate>
#include <QString>

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class T2DStringArray;
class TFormAddressSelect;
class TOrder;
class TQKButtonPanel;
class TQKSimplePrinter;
class TZubRecords;

// The report's status choices.
inline constexpr int ReportStatusBasket = 0;
inline constexpr int ReportStatusQuoteFinished = 1;
inline constexpr int ReportStatusOrderFinished = 2;

// The four filters; one that is not active passes every order.
struct TQuoteReportFilter {
    bool TimeActive = false;
    QDate From;
    QDate To;
    bool CustomerActive = false;
    QString CustomerId;
    bool StatusActive = false;
    int Status = -1;
    bool UserActive = false;
    QString User;

    // Period (both days included, the time of day ignored), customer,
    // status, creating user (case ignored), in that order.
    bool Passes(const TOrder &order) const;
};

class TFormShowReport : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormShowReport(QWidget *owner = nullptr);
    ~TFormShowReport() override;

    // The filter the controls show.
    TQuoteReportFilter Filter() const;
    void LoadFilterSettings();
    void SaveFilterSettings();
    // The matching rows of ORDERTAB.
    void Collect(TZubRecords &records);
    // The table of the records, sorted by display number: a header row and
    // one row per record.
    void BuildTable(TZubRecords &records, T2DStringArray &data, QStringList &titles);
    // Checked boxes with their values, separated by "; ".
    QString FilterDescription() const;
    // False (after the message) when no record matched.
    bool PrintReport(TZubRecords &records);

    void ClickOk();
    void ClickCancel();

    // The printing of the table; the program's printer unless a test stands
    // in for it.
    std::function<void(TQKSimplePrinter &printer, const T2DStringArray &data)> RunPrint;

    QGroupBox *gbxTime = nullptr;
    QLabel *lblVon = nullptr;
    QDateEdit *edtDateFrom = nullptr;
    QLabel *lblBis = nullptr;
    QDateEdit *edtDateBis = nullptr;
    QGroupBox *gbxCustomer = nullptr;
    TFormAddressSelect *AddressSelect = nullptr;
    QGroupBox *gbxStatus = nullptr;
    QComboBox *cbxStatus = nullptr;
    QGroupBox *gbxCreateUser = nullptr;
    QLineEdit *edtUser = nullptr;
    TQKButtonPanel *QKButtonPanel1 = nullptr;
    QProgressBar *ProgressBar = nullptr;
};

// The report dialog, modal, with the quotation page as owner.
void ShowQuoteReport(TZubForm *page);
