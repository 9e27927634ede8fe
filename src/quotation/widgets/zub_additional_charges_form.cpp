/*
 * Edits a list of additional charges, each with a description, amount and tax rate, in a
 * three-column grid with read-only sums below. m_charges is the data and the grid only a formatted
 * picture of it: the delegate hands each committed edit to AcceptDescription or AcceptNumber,
 * which change the charge and rebuild the rows through FillRows. The same list can be loaded from
 * and saved to the default charges of the second configuration, or be assigned by a caller that
 * also sets currency and factor. Amounts in m_charges are held already multiplied by m_factor, so
 * whatever fills the list has to keep to that.
 */
#include "quotation/widgets/zub_additional_charges_form.h"

#include "quotation/widgets/zub_money_edit.h"
#include "quotation/zub_quotation_currency.h"

#include "config/zub_config.h"
#include "config/zub_config_scratch.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// One key for reading, writing and comparing: LoadData, SaveData, StoredState and
// AddDefaultCharges have to agree on it.
const QString DefaultChargesKey = u"QUOTATION\\AdditionalCharges"_s;

} // namespace

// The description in a line edit, amount and tax in a floating-point edit
// that starts with the stored number.
class TFormAdditionalCharges::TChargeDelegate : public QStyledItemDelegate
{
public:
    // The page is also the Qt parent, so it deletes the delegate and m_page stays valid as long as
    // the delegate is in use.
    explicit TChargeDelegate(TFormAdditionalCharges *page)
        : QStyledItemDelegate(page)
        , m_page(page)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        if (index.column() == ColumnDescription)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *editor = new TZubMoneyEdit(
            m_page->GridCharges->horizontalHeaderItem(index.column())->text(), parent);
        editor->setObjectName(u"FloatEditor"_s);
        editor->SetMinDecimals(2);
        // Negative figures are out of range in both columns; the tax is a percentage and ends at
        // 100.
        editor->SetRange(0, index.column() == ColumnAmount ? TZubDecimal(2147483647) : 100);
        return editor;
    }

    // The cell text is formatted and may carry the currency, so a number is taken from the charge
    // itself instead of being parsed back. The description's editor is no TZubMoneyEdit and gets
    // the cell text the usual way, as does a row without a charge.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *number = qobject_cast<TZubMoneyEdit *>(editor);
        const int row = index.row();
        if (number == nullptr || row >= m_page->Charges().Count()) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        const TAdditionalCharge &charge = *m_page->Charges().GetItem(row);
        number->SetValue(index.column() == ColumnAmount ? charge.Amount
                : index.column() == ColumnTax           ? charge.Tax
                                                        : TZubDecimal());
    }

    // The model is left alone: the page stores the value in m_charges and FillRows then writes the
    // cells, so text, sums and buttons follow from the one list.
    void setModelData(
        QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        TZubDecimal value;
        if (auto *number = qobject_cast<TZubMoneyEdit *>(editor)) {
            // a figure that does not fit is refused and the charge keeps its own
            if (number->AcceptValue(value))
                m_page->AcceptNumber(index.row(), index.column(), value);
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            m_page->AcceptDescription(index.row(), line->text());
        }
    }

private:
    TFormAdditionalCharges *m_page;
};

TFormAdditionalCharges::TFormAdditionalCharges(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormAdditionalCharges"_s);
    SetTitle(TranslateW(u"!!Zusatzkosten"_s));
    setWindowTitle(Title());
    auto *layout = new QVBoxLayout(this);

    GridCharges = new QTableWidget(0, 3, this);
    GridCharges->setObjectName(u"GridCharges"_s);
    GridCharges->verticalHeader()->setVisible(false);
    GridCharges->horizontalHeader()->setSectionResizeMode(ColumnDescription, QHeaderView::Stretch);
    GridCharges->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCharges->setSelectionMode(QAbstractItemView::SingleSelection);
    GridCharges->setEditTriggers(QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    GridCharges->setItemDelegate(new TChargeDelegate(this));
    layout->addWidget(GridCharges, 1);

    auto *bottom = new QHBoxLayout;
    auto *buttons = new QVBoxLayout;
    btnNew = Translated(new QPushButton(this), u"!!Neu"_s);
    btnNew->setObjectName(u"btnNew"_s);
    btnDelete = Translated(new QPushButton(this), u"!!Löschen"_s);
    btnDelete->setObjectName(u"btnDelete"_s);
    btnDefault = Translated(new QPushButton(this), u"!!Default"_s);
    btnDefault->setObjectName(u"btnDefault"_s);
    buttons->addWidget(btnNew);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    bottom->addStretch(1);

    auto *sums = new QGridLayout;
    // Takes the member pointers by reference, as it creates the widgets they will point to. The
    // labels stay without text until UpdateCaptions, which therefore has to run after all four
    // calls.
    const auto addSum = [&](int row, QLabel *&label, QLineEdit *&edit, const QString &name) {
        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        label->setBuddy(edit);
        sums->addWidget(label, row, 0);
        sums->addWidget(edit, row, 1);
    };
    addSum(0, lblSumTaxable, edtSumTaxable, u"edtSumTaxable"_s);
    addSum(1, lblSumTax, edtSumTax, u"edtSumTax"_s);
    addSum(2, lblSumNotTaxable, edtSumNotTaxable, u"edtSumNotTaxable"_s);
    addSum(3, lblTotal, edtTotal, u"edtTotal"_s);
    bottom->addLayout(sums);
    layout->addLayout(bottom);

    connect(btnNew, &QPushButton::clicked, this, &TFormAdditionalCharges::NewCharge);
    connect(btnDelete, &QPushButton::clicked, this, &TFormAdditionalCharges::DeleteCharge);
    connect(btnDefault, &QPushButton::clicked, this, &TFormAdditionalCharges::AddDefaultCharges);
    connect(GridCharges, &QTableWidget::itemSelectionChanged, this,
        &TFormAdditionalCharges::UpdateButtons);
    UpdateCaptions();
    UpdateButtons();
}

TFormAdditionalCharges::~TFormAdditionalCharges() = default;

// Also runs when no configuration can be reached; the resulting QKException is answered with the
// plain number, so the grid and sums still fill.
QString TFormAdditionalCharges::Amount(const TZubDecimal &value)
{
    try {
        return FormatAmountWithCurrency(*GetConfig(), ShownCurrency(), false, value);
    } catch (const QKException &) {
        return DisplayAmountText(value, 2);
    }
}

// A currency set through SetCurrency wins. Otherwise the quotation configuration's selected
// currency is read, and the result is empty when there is no such configuration or reading it
// throws.
QString TFormAdditionalCharges::ShownCurrency()
{
    if (!m_currency.isEmpty())
        return m_currency;
    // the dealer's default charges (the settings window) are in the base
    // currency: a quote takes them over times its factor
    try {
        if (TZubConfig *quotation = GetSecondConfig())
            return quotation->ReadString(
                u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, QString());
    } catch (const QKException &) {
    }
    return QString();
}

// The constructor calls this possibly before a configuration exists; each caption then falls back
// to its translation without currency. LoadData and SetCurrency call it again to bring the
// currency in.
void TFormAdditionalCharges::UpdateCaptions()
{
    // the captions follow the currency once a configuration is reachable
    const auto label = [this](const QString &text) {
        const QString translated = TranslateW(text);
        try {
            return LabelWithCurrency(*GetConfig(), translated, ShownCurrency());
        } catch (const QKException &) {
            return translated;
        }
    };
    GridCharges->setHorizontalHeaderLabels(
        { TranslateW(u"!!Beschreibung"_s), label(u"!!Betrag"_s), TranslateW(u"!!Steuer (%)"_s) });
    lblSumTaxable->setText(label(u"!!Zusatzkosten (steuerpflichtig):"_s));
    lblSumTax->setText(label(u"!!Steuer:"_s));
    lblSumNotTaxable->setText(label(u"!!Zusatzkosten (nicht steuerpflichtig):"_s));
    lblTotal->setText(label(u"!!Summe:"_s));
}

void TFormAdditionalCharges::SetCurrency(const QString &currency)
{
    m_currency = currency;
    UpdateCaptions();
    FillRows();
}

// Takes the old factor out of each amount before applying the new one: 50 at factor 2 becomes 3 *
// (50 / 2) = 75 at factor 3. Tax rates are percentages and stay as they are.
void TFormAdditionalCharges::SetFactor(const TZubDecimal &factor)
{
    // A zero factor counts as 1 here, which keeps the division below from dividing by zero.
    const TZubDecimal old = m_factor.IsZero() ? TZubDecimal(1) : m_factor;
    for (int i = 0; i < m_charges.Count(); ++i) {
        TAdditionalCharge &charge = *m_charges.GetItem(i);
        charge.Amount = factor * (charge.Amount / old);
    }
    m_factor = factor;
    FillRows();
}

// The amounts are taken over unscaled, so they must already include the current m_factor; the next
// SetFactor divides by it.
void TFormAdditionalCharges::AssignCharges(const TAdditionalCharges &charges)
{
    m_charges.Assign(charges);
    FillRows();
}

void TFormAdditionalCharges::LoadData()
{
    m_charges.ReadFromConfig(*GetSecondConfig(), DefaultChargesKey);
    // Taken right after reading, so SaveData compares against what the writer makes of the
    // unedited charges.
    m_shownState = StoredState();
    UpdateCaptions();
    FillRows();
}

// Runs the real writer on a scratch configuration, so two states are equal exactly when saving
// them would store the same thing.
QByteArray TFormAdditionalCharges::StoredState() const
{
    return StoredByWriter(
        [this](TZubConfig &scratch) { m_charges.WriteToConfig(scratch, DefaultChargesKey); });
}

void TFormAdditionalCharges::SaveData()
{
    // charges the user did not change stay as they are stored
    const QByteArray state = StoredState();
    if (state == m_shownState)
        return;
    m_charges.WriteToConfig(*GetSecondConfig(), DefaultChargesKey);
    m_shownState = state;
}

void TFormAdditionalCharges::FillRows()
{
    {
        // m_filling is true only while the cells are set and is restored at the end of the block,
        // even if an exception leaves it.
        QScopedValueRollback filling(m_filling, true);
        GridCharges->setRowCount(m_charges.Count());
        for (int row = 0; row < m_charges.Count(); ++row) {
            const TAdditionalCharge &charge = *m_charges.GetItem(row);
            const QStringList texts { charge.Description, Amount(charge.Amount),
                DisplayNumberText(charge.Tax) };
            for (int column = 0; column < texts.size(); ++column) {
                auto *item = new QTableWidgetItem(texts.at(column));
                if (column != ColumnDescription)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                GridCharges->setItem(row, column, item);
            }
        }
    }
    UpdateSums();
    UpdateButtons();
}

// Summed from the exact charges, not from the rounded texts in the grid.
void TFormAdditionalCharges::UpdateSums()
{
    edtSumTaxable->setText(Amount(m_charges.SumTaxed()));
    edtSumTax->setText(Amount(m_charges.SumTax()));
    edtSumNotTaxable->setText(Amount(m_charges.SumUntaxed()));
    edtTotal->setText(Amount(m_charges.SumGross()));
}

void TFormAdditionalCharges::UpdateButtons()
{
    const int row = GridCharges->currentRow();
    // The current row can outlive the selection, so both are checked before deleting is offered.
    btnDelete->setEnabled(row >= 0 && row < m_charges.Count()
        && !GridCharges->selectionModel()->selectedRows().isEmpty());
}

// FillRows has to come first, since the new row's item must exist before it can be selected and
// opened for editing. The charge is expected at the end of the list.
void TFormAdditionalCharges::NewCharge()
{
    m_charges.AddCharge(TranslateW(u"!!Neu"_s), 0, 0);
    FillRows();
    const int last = m_charges.Count() - 1;
    GridCharges->setCurrentCell(last, ColumnDescription);
    GridCharges->selectRow(last);
    GridCharges->editItem(GridCharges->item(last, ColumnDescription));
    SetModified(true);
}

void TFormAdditionalCharges::DeleteCharge()
{
    const int row = GridCharges->currentRow();
    if (row < 0 || row >= m_charges.Count())
        return;
    m_charges.Delete(row);
    FillRows();
    // Selects the charge that moved up into the gap, or the new last one: of three charges,
    // deleting row 2 selects row 1, deleting row 0 selects row 0 again.
    if (m_charges.Count() > 0)
        GridCharges->selectRow(std::min(row, m_charges.Count() - 1));
    UpdateButtons();
    SetModified(true);
}

// Adds to the charges present without replacing them. A default whose description is already in
// the list is skipped, so pressing the button twice adds nothing new and an edited amount
// survives.
void TFormAdditionalCharges::AddDefaultCharges()
{
    TAdditionalCharges defaults;
    defaults.ReadFromConfig(*GetSecondConfig(), DefaultChargesKey);
    for (int i = 0; i < defaults.Count(); ++i) {
        const TAdditionalCharge &charge = *defaults.GetItem(i);
        // Defaults are stored without the factor, so it is applied here: 10 at factor 1.5 is added
        // as 15. Contains sees the charges added in earlier rounds too, so of two defaults with
        // the same description only the first gets in.
        if (!m_charges.Contains(charge.Description))
            m_charges.AddCharge(charge.Description, charge.Amount * m_factor, charge.Tax);
    }
    FillRows();
    SetModified(true);
}

void TFormAdditionalCharges::AcceptDescription(int row, const QString &text)
{
    if (row < 0 || row >= m_charges.Count())
        return;
    m_charges.GetItem(row)->Description = text;
    FillRows();
    SetModified(true);
}

// The value is stored as typed, so an amount is understood in the shown currency with m_factor
// included. Any column other than amount and tax returns before the rows are rebuilt or the form
// is marked as modified.
void TFormAdditionalCharges::AcceptNumber(int row, int column, const TZubDecimal &value)
{
    if (row < 0 || row >= m_charges.Count())
        return;
    TAdditionalCharge &charge = *m_charges.GetItem(row);
    if (column == ColumnAmount)
        charge.Amount = value;
    else if (column == ColumnTax)
        charge.Tax = value;
    else
        return;
    FillRows();
    SetModified(true);
}
