/*
 * Runs the supplier address import inside a modal window that starts it by itself and closes
 * afterwards. A timer started in the constructor calls RunImport, whose progress callback moves
 * the bar, lets clicks through and passes a cancel request on to the import.
 */
#include "quotation/widgets/zub_import_adr_dwk.h"

#include "quotation/zub_quotation_addresses.h"

#include "ui/zub_error_cascade.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormImportAdrDwk::TFormImportAdrDwk(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormImportAdrDwk"_s);
    SetCaptionTranslated(this, u"!!Import Adressen"_s);
    auto *layout = new QVBoxLayout(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    // An empty range shows a busy bar until the first progress call supplies the real count.
    ProgressBar->setRange(0, 0);
    layout->addWidget(ProgressBar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAbbruch = Translated(new QPushButton(this), u"!!Abbruch"_s);
    btnAbbruch->setObjectName(u"btnAbbruch"_s);
    buttons->addWidget(btnAbbruch);
    layout->addLayout(buttons);
    connect(btnAbbruch, &QPushButton::clicked, this, [this] { CancelClick(); });
    StartTimer = new QTimer(this);
    StartTimer->setSingleShot(true);
    // With interval 0 the timer fires as soon as the event loop runs, hence not before ShowModal.
    StartTimer->setInterval(0);
    connect(StartTimer, &QTimer::timeout, this, [this] { RunImport(); });
    resize(360, 90);
    InitForm();
    StartTimer->start();
}

TFormImportAdrDwk::~TFormImportAdrDwk() = default;

void TFormImportAdrDwk::RunImport()
{
    StartTimer->stop();
    m_cancel = false;
    // Closes the window on every way out of RunImport. The accept is queued, so it runs after this
    // method has returned, and an error message is shown before it.
    struct TCloser {
        TFormImportAdrDwk *Form;
        ~TCloser()
        {
            QMetaObject::invokeMethod(
                Form, [form = Form] { form->accept(); }, Qt::QueuedConnection);
        }
    } closer { this };
    try {
        m_imported = ImportSupplierAddresses(
            *GetSecondDbs(), *GetConfig(), *GetSecondConfig(), [this](int done, int count) {
                // With 3 of 12 addresses done the bar stands at a quarter. Without processEvents a
                // click on the cancel button would not arrive during the import, and m_cancel
                // would stay false.
                ProgressBar->setRange(0, count);
                ProgressBar->setValue(done);
                QApplication::processEvents();
                return !m_cancel;
            });
    } catch (const std::exception &error) {
        // the addresses before the failing one stay
        TQKErrorCascade errors;
        errors.Show(TranslateW(u"!!Import Adressen"_s), &error, QString(), QString(), QString(), 1);
        errors.Clear();
    }
}

void ImportSupplierAddresses(TZubForm *page)
{
    TFormImportAdrDwk window(page);
    window.ShowModal();
}
