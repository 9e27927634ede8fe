/*
 * Collects the user's choices for a print run and edits a printer's paper settings. The
 * constructor fills the widgets from a request, the modal loop in Run lets the user change them,
 * and Answer reads them back after OK. Paper settings go another way: EditDevMode loads them into
 * a temporary QPrinter, opens Qt's page setup dialog on it and writes the result back. Without a
 * user or after a cancel, Run gives no answer and EditDevMode leaves the settings as they were.
 */
#include "print/widgets/zub_print_dialog.h"

#include "print/zub_paper_sizes.h"
#include "print/zub_printer_backend.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormQKPrintDialog::TFormQKPrintDialog(QWidget *parent, const TPrintDialogRequest &request,
    std::function<void(const QString &)> properties)
    : QDialog(parent)
{
    setObjectName(u"FormQKPrintDialog"_s);
    SetCaptionTranslated(this, u"!!Drucken"_s);
    auto *layout = new QVBoxLayout(this);

    auto *printerBox = Translated(new QGroupBox(this), u"!!Drucker"_s);
    auto *printerRow = new QHBoxLayout(printerBox);
    m_printer = new QComboBox(printerBox);
    m_printer->setObjectName(u"ComboPrinter"_s);
    m_printer->addItems(GetInstalledPrinters());
    const QString start
        = request.PrinterName.isEmpty() ? GetDefaultPrinterName() : request.PrinterName;
    // MatchFixedString compares without regard to case. A name that is not in the list gives -1,
    // and the combo box keeps the first entry, which became current when the list was filled.
    const int index = m_printer->findText(start, Qt::MatchFixedString);
    if (index >= 0)
        m_printer->setCurrentIndex(index);
    m_properties = Translated(new QPushButton(printerBox), u"!!Eigenschaften…"_s);
    m_properties->setObjectName(u"ButtonProperties"_s);
    m_properties->setEnabled(m_printer->count() > 0);
    printerRow->addWidget(m_printer, 1);
    printerRow->addWidget(m_properties);
    layout->addWidget(printerBox);
    // The name is read at the click, so the callback gets the printer chosen by then. The test of
    // properties is needed because calling an empty std::function throws.
    connect(m_properties, &QPushButton::clicked, this, [this, properties] {
        if (properties && m_printer->currentIndex() >= 0)
            properties(m_printer->currentText());
    });

    auto *rangeBox = Translated(new QGroupBox(this), u"!!Druckbereich"_s);
    auto *rangeLayout = new QFormLayout(rangeBox);
    // Sharing one parent makes the two radio buttons exclude each other, so Answer needs to look
    // at only one of them.
    m_all = Translated(new QRadioButton(rangeBox), u"!!Alles"_s);
    m_range = Translated(new QRadioButton(rangeBox), u"!!Seiten"_s);
    m_from = new QSpinBox(rangeBox);
    m_to = new QSpinBox(rangeBox);
    // The range has to be set before the values: a new spin box ends at 99, so page 150 of 200
    // would be cut to 99. A MaxPage of 0 gives the range 1 to 1.
    const int maxPage = std::max(1, request.MaxPage);
    for (QSpinBox *box : { m_from, m_to })
        box->setRange(1, maxPage);
    m_from->setValue(request.FromPage);
    m_to->setValue(request.ToPage);
    (request.AllPages ? m_all : m_range)->setChecked(true);
    auto *pages = new QHBoxLayout;
    pages->addWidget(m_range);
    pages->addWidget(m_from);
    pages->addWidget(m_to);
    rangeLayout->addRow(m_all);
    rangeLayout->addRow(pages);
    layout->addWidget(rangeBox);

    auto *copiesBox = Translated(new QGroupBox(this), u"!!Exemplare"_s);
    auto *copiesLayout = new QFormLayout(copiesBox);
    m_copies = new QSpinBox(copiesBox);
    m_copies->setRange(1, 999);
    m_copies->setValue(std::max(1, request.Copies));
    m_collate = Translated(new QCheckBox(copiesBox), u"!!Sortieren"_s);
    m_collate->setChecked(true);
    m_toFile = Translated(new QCheckBox(copiesBox), u"!!Ausgabe in Datei umleiten"_s);
    copiesLayout->addRow(TranslateW(u"!!Anzahl Exemplare:"_s), m_copies);
    copiesLayout->addRow(m_collate);
    copiesLayout->addRow(m_toFile);
    layout->addWidget(copiesBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // a print into a file needs no printer
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    const auto updateOk = [this, ok] { ok->setEnabled(m_printer->count() > 0 || m_toFile->isChecked()); };
    connect(m_toFile, &QCheckBox::toggled, this, updateOk);
    // toggled reports only changes, so the first state is set here: with no printer listed, OK
    // starts disabled.
    updateOk();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TPrintDialogAnswer TFormQKPrintDialog::Answer() const
{
    TPrintDialogAnswer answer;
    answer.PrinterName = m_printer->currentText();
    answer.AllPages = !m_range->isChecked();
    answer.FromPage = m_from->value();
    // The end never lies before the start: 5 to 3 becomes 5 to 5. Both pages are filled in even
    // when AllPages is set.
    answer.ToPage = std::max(m_from->value(), m_to->value());
    answer.Copies = m_copies->value();
    answer.Collate = m_collate->isChecked();
    answer.PrintToFile = m_toFile->isChecked();
    return answer;
}

std::optional<TPrintDialogAnswer> TWidgetPrintDialogView::Run(QWidget *owner,
    const TPrintDialogRequest &request, const std::function<void(const QString &)> &properties)
{
    if (IsNonInteractive())
        return std::nullopt;
    TFormQKPrintDialog dialog(owner ? owner : GetMainForm(), request, properties);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answer();
}

bool TWidgetPrintDialogView::EditSettings(
    QWidget *owner, const QString &printer, TPrinterSettings &settings)
{
    return EditDevMode(owner, printer, settings);
}

bool EditDevMode(QWidget *owner, const QString &printerName, TPrinterSettings &settings)
{
    if (IsNonInteractive())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    // Width and length are tenths of a millimetre: 2100 by 2970 becomes 210 by 297 mm. The other
    // kinds go through QPageSize::id, which takes Windows paper numbers such as 9 for A4.
    if (settings.PaperKind == PaperUser && settings.PaperWidth > 0 && settings.PaperLength > 0)
        printer.setPageSize(QPageSize(
            QSizeF(settings.PaperWidth / 10.0, settings.PaperLength / 10.0), QPageSize::Millimeter));
    else
        printer.setPageSize(QPageSize(QPageSize::id(settings.PaperKind)));
    printer.setPageOrientation(
        settings.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer, owner ? owner : GetMainForm());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout layout = printer.pageLayout();
    settings.PrinterName = printerName;
    settings.FromWindows = false;
    settings.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    // windowsId is 0 for a size without a Windows number; such a size is stored as PaperUser with
    // its measures. pageSize describes the upright sheet, so landscape does not swap width and
    // length.
    const int code = layout.pageSize().windowsId();
    if (code > 0 && code < PaperUser) {
        settings.PaperKind = code;
    } else {
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        settings.PaperKind = PaperUser;
        settings.PaperWidth = int(size.width() * 10);
        settings.PaperLength = int(size.height() * 10);
    }
    return true;
}
