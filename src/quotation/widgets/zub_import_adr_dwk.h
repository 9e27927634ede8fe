#pragma once

// The take-over of the catalogue's recipient order addresses as suppliers of
// a quotation database just set up: a window with a progress bar and a
// cancel button that starts the import as soon as it is shown and closes
// when it is done.

#include "ui/widgets/zub_form.h"

class QProgressBar;
class QPushButton;
class QTimer;

class TFormImportAdrDwk : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormImportAdrDwk(QWidget *owner = nullptr);
    ~TFormImportAdrDwk() override;

    QPushButton *btnAbbruch = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QTimer *StartTimer = nullptr;

    bool Cancelled() const { return m_cancel; }
    // The number of addresses imported by the last run.
    int Imported() const { return m_imported; }

    // The import itself (the timer's step): the recipient addresses of the
    // catalogue configuration into the quotation database (the second
    // configuration and database), then the window closes. Database errors
    // raise; the addresses before stay.
    void RunImport();
    void CancelClick() { m_cancel = true; }

private:
    bool m_cancel = false;
    int m_imported = 0;
};

// Shows the window modally with the page as owner.
void ImportSupplierAddresses(TZubForm *page);
