#include "quotation/widgets/zub_edit_order_item_quantity.h"

#include "quotation/zub_order_item_fields.h"
#include "quotation/zub_order_prices.h"
#include "quotation/zub_quotation_currency.h"

#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "orders/zub_order_database.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormEditOrderItemQuantity::TFormEditOrderItemQuantity(QWidget *owner)
    : TOrderForm(owner)
{
    setObjectName(u"FormEditOrderItemQuantity"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new TQKStringGrid(this);
    Grid->setObjectName(u"Grid"_s);
    Grid->SetMultiSelect(false);
    Grid->GridModel()->SetEditable(true);
    Grid->header()->setSectionsClickable(false);
    Grid->header()->setStretchLastSection(false);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    m_delegate = new TOrderItemCellDelegate(Grid);
    Grid->setItemDelegate(m_delegate);
    m_delegate->EditorOf
        = [this](const QModelIndex &index) { return EditorAt(index.row(), index.column()); };
    m_delegate->EditValue = [this](const QModelIndex &index) {
        const int row = index.row();
        const TStuecklistenFeldTyp *field = FieldAt(index.column());
        if (field == nullptr || row < 0 || row >= m_order.Items.Count())
            return QString();
        if (EditorAt(row, index.column()) == TItemCellEditor::Float)
            BeginFloatEdit(row, index.column());
        const TBasketItem &item = *m_order.Items.GetItem(row);
        return item.GetFieldValue(SourceOf(item, *field), field->Verwendungsfeld);
    };
    m_delegate->OnAccept = [this](const QModelIndex &index, const QString &text) {
        if (EditorAt(index.row(), index.column()) == TItemCellEditor::Float)
            AcceptFloat(index.row(), index.column(), text);
        else
            AcceptText(index.row(), index.column(), text);
    };
    Grid->viewport()->installEventFilter(this);
    Grid->installEventFilter(this);
    layout->addWidget(Grid, 1);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(u"PanelBottom"_s);
    auto *bottom = new QHBoxLayout(PanelBottom);
    btnResetItem = Translated(new QPushButton(PanelBottom), u"!!Preis zurücksetzen"_s);
    btnResetItem->setObjectName(u"btnResetItem"_s);
    btnResetItem->hide();
    btnResetItem->setEnabled(false);
    bottom->addWidget(btnResetItem, 0, Qt::AlignTop);
    bottom->addStretch(1);
    auto *sums = new QVBoxLayout;
    PanelTax = new QWidget(PanelBottom);
    PanelTax->setObjectName(u"PanelTax"_s);
    auto *tax = new QGridLayout(PanelTax);
    tax->setContentsMargins(0, 0, 0, 0);
    const auto sumEdit = [](QWidget *parent, const QString &name) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    edtSumWithOutTax = sumEdit(PanelTax, u"edtSumWithOutTax"_s);
    edtSumTax = sumEdit(PanelTax, u"edtSumTax"_s);
    lblSumWithOutTax = Translated(new QLabel(PanelTax), u"!!Summe vor Steuer:"_s);
    lblSumWithOutTax->setObjectName(u"lblSumWithOutTax"_s);
    lblSumTax = Translated(new QLabel(PanelTax), u"!!Steuer:"_s);
    lblSumTax->setObjectName(u"lblSumTax"_s);
    tax->addWidget(lblSumWithOutTax, 0, 0);
    tax->addWidget(edtSumWithOutTax, 0, 1);
    tax->addWidget(lblSumTax, 1, 0);
    tax->addWidget(edtSumTax, 1, 1);
    PanelSum = new QWidget(PanelBottom);
    PanelSum->setObjectName(u"PanelSum"_s);
    auto *sum = new QGridLayout(PanelSum);
    sum->setContentsMargins(0, 0, 0, 0);
    lblSum = Translated(new QLabel(PanelSum), u"!!Summe:"_s);
    lblSum->setObjectName(u"lblSum"_s);
    edtSumWithTax = sumEdit(PanelSum, u"edtSumWithTax"_s);
    sum->addWidget(lblSum, 0, 0);
    sum->addWidget(edtSumWithTax, 0, 1);
    sums->addWidget(PanelTax);
    sums->addWidget(PanelSum);
    bottom->addLayout(sums);
    layout->addWidget(PanelBottom);
    SetShowTax(false);

    connect(btnResetItem, &QPushButton::clicked, this, &TFormEditOrderItemQuantity::ResetItemClick);
    connect(
        Grid, &TQKTreeGridView::ItemFocused, this, &TFormEditOrderItemQuantity::UpdateResetButton);
    connect(Grid, &TQKTreeGridView::AfterSelectionChange, this,
        &TFormEditOrderItemQuantity::UpdateResetButton);
}

TFormEditOrderItemQuantity::~TFormEditOrderItemQuantity() = default;

// --- settings ------------------------------------------------------------------------------

void TFormEditOrderItemQuantity::SetSection(int section)
{
    m_section = section;
    if (m_order.HasData()) {
        BuildColumns();
        FitColumns();
    }
}

void TFormEditOrderItemQuantity::SetShowTax(bool show)
{
    m_showTax = show;
    PanelTax->setVisible(show);
}

void TFormEditOrderItemQuantity::SetFieldKeys(const QString &extendedKey, const QString &plainKey)
{
    m_extendedKey = extendedKey;
    m_plainKey = plainKey;
    ReadItemFields(CatalogueConfig(), extendedKey, plainKey, m_fields);
    if (m_fields.Count() == 0)
        AddDefaultItemFields(CatalogueConfig(), QuotationConfig(), m_fields, m_section);
    if (m_order.HasData()) {
        BuildColumns();
        FitColumns();
    }
}

void TFormEditOrderItemQuantity::SetGridEditing(bool on)
{
    m_gridEditing = on;
    if (!on)
        Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    else
        Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed);
}

// --- the order -------------------------------------------------------------------------------

void TFormEditOrderItemQuantity::LoadOrder(const TOrder &order)
{
    m_order.CopyFrom(QuotationDbs(), order);
    BuildColumns();
    for (int i = 0; i < m_order.Items.Count(); ++i)
        RecalcItem(*m_order.Items.GetItem(i), QString());
    FillRows();
    FitColumns();
    UpdateSums();
}

TBasketItemCalcData &TFormEditOrderItemQuantity::Calc(TBasketItem &item) const
{
    return m_section == QuoteSectionIndex ? item.QuoteCalc : item.OrderCalc;
}

void TFormEditOrderItemQuantity::RecalcItem(TBasketItem &item, const QString &changedField)
{
    if (m_section == QuoteSectionIndex)
        item.QuoteCalc.Recalculate(m_order.QuoteQuantityRounding(),
            m_order.QuoteDiscountTypeCalc() == DiscountOnItemPrice, changedField);
    else
        item.OrderCalc.Recalculate(m_order.OrderQuantityRounding(),
            m_order.OrderDiscountTypeCalc() == DiscountOnItemPrice, changedField);
}

void TFormEditOrderItemQuantity::UpdateSums()
{
    TZubConfig &config = CatalogueConfig();
    const QString currency = Currency();
    const int stage = m_section == QuoteSectionIndex ? QuoteStage : OrderStage;
    edtSumWithOutTax->setText(
        FormatAmountWithCurrency(config, currency, false, m_order.Items.SumTotal(stage)));
    edtSumTax->setText(
        FormatAmountWithCurrency(config, currency, false, m_order.Items.SumTax(stage)));
    edtSumWithTax->setText(
        FormatAmountWithCurrency(config, currency, false, m_order.Items.SumGross(stage)));
}

QString TFormEditOrderItemQuantity::Currency() const
{
    // both sections price the list price times the order's factor, so both
    // are in the currency the order uses
    return m_order.UseWkz();
}

QString TFormEditOrderItemQuantity::SectionKey() const
{
    return (m_section == QuoteSectionIndex ? QuoteSection : OrderSection).toString();
}

bool TFormEditOrderItemQuantity::IsFinalised() const
{
    return m_section == QuoteSectionIndex ? m_order.IsQuoteFinished() : m_order.IsOrderFinished();
}

// --- columns -------------------------------------------------------------------------------

const TStuecklistenFeldTyp *TFormEditOrderItemQuantity::FieldAt(int column) const
{
    if (column < 1 || column > m_fields.Count())
        return nullptr;
    return m_fields.GetItem(column - 1);
}

int TFormEditOrderItemQuantity::ColumnOfField(const QString &source) const
{
    for (int i = 0; i < m_fields.Count(); ++i)
        if (m_fields.GetItem(i)->GetKey(BasketItemKind::Mechanik, false) == source)
            return i + 1;
    return -1;
}

QString TFormEditOrderItemQuantity::SourceOf(
    const TBasketItem &item, const TStuecklistenFeldTyp &field) const
{
    return field.GetKey(item.ItemKind(), false);
}

bool TFormEditOrderItemQuantity::IsCheckBoxField(const TStuecklistenFeldTyp &field) const
{
    const QString column = ItemColumnOf(field.GetKey(BasketItemKind::Mechanik, false));
    if (column.isEmpty())
        return false;
    const TZubDataBaseField *described = m_quotationDictionary.FindField(u"ORDERITEM"_s, column);
    return described != nullptr && described->IsBoolean();
}

void TFormEditOrderItemQuantity::BuildColumns()
{
    btnResetItem->hide();
    const bool readOnly = IsFinalised();
    QuotationConfig().GetDataBaseDescription(m_quotationDictionary);
    TZubConfig &config = CatalogueConfig();
    const QString language = config.GetViewerLanguage();
    const QString currency = Currency();
    TQKGridModel *model = Grid->GridModel();
    model->Clear();
    model->SetColumnCount(0);
    model->AddSection(TranslateW(u"!!Nr."_s), sftText, Qt::AlignRight);
    QList<int> widths { ScaleValue(30) };
    m_checkBoxColumns.assign(size_t(m_fields.Count()) + 1, false);
    const int letter = Grid->fontMetrics().averageCharWidth();
    const QFontMetrics header = Grid->header()->fontMetrics();
    bool editablePrice = false;
    for (int i = 0; i < m_fields.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_fields.GetItem(i);
        const QString source = field.GetKey(BasketItemKind::Mechanik, false);
        QString caption = OrderFieldCaption(field, BasketItemKind::Mechanik, language);
        Qt::Alignment alignment = Qt::AlignLeft;
        if (IsPriceColumn(source)) {
            caption = CaptionWithCurrency(config, source, caption, true, currency);
            alignment = Qt::AlignRight;
            editablePrice = editablePrice || field.Editing;
        }
        const bool checkBox = IsCheckBoxField(field);
        m_checkBoxColumns[size_t(i) + 1] = checkBox;
        model->AddSection(
            caption, checkBox ? sftBool : sftText, checkBox ? Qt::AlignHCenter : alignment);
        // never narrower than its title; the grid scrolls sideways where
        // the columns do not fit
        const int title = header.horizontalAdvance(caption) + ScaleValue(12);
        widths.append(std::max(letter * std::max(field.Breite, 1), title));
    }
    m_columnWidths = widths;
    for (int i = 0; i < widths.size(); ++i) {
        Grid->header()->resizeSection(i, widths.at(i));
        Grid->setColumnHidden(i, i > 0 && !m_fields.GetItem(i - 1)->Visible);
    }
    btnResetItem->setVisible(editablePrice && !readOnly);
    // every sum says its currency, as the sum of all does
    lblSum->setText(LabelWithCurrency(config, TranslateW(u"!!Summe:"_s), currency));
    lblSumWithOutTax->setText(
        LabelWithCurrency(config, TranslateW(u"!!Summe vor Steuer:"_s), currency));
    lblSumTax->setText(LabelWithCurrency(config, TranslateW(u"!!Steuer:"_s), currency));
    btnResetItem->setEnabled(false);
}

void TFormEditOrderItemQuantity::FitColumns()
{
    if (m_fields.Count() == 0)
        return;
    int widest = -1;
    int widestWidth = -1;
    int total = 0;
    for (int column = 0; column <= m_fields.Count() && column < m_columnWidths.size(); ++column) {
        if (Grid->isColumnHidden(column))
            continue;
        total += m_columnWidths.at(column);
        if (column == 0)
            continue;
        const int configured = m_fields.GetItem(column - 1)->Breite;
        if (configured > widestWidth) {
            widest = column;
            widestWidth = configured;
        }
    }
    if (widest < 0)
        widest = 1;
    if (widest >= m_columnWidths.size())
        return;
    // the widest column takes the room left over, and gives none of its own
    const int difference = std::max(0, Grid->viewport()->width() - total - 3);
    Grid->header()->resizeSection(widest, m_columnWidths.at(widest) + difference);
}

void TFormEditOrderItemQuantity::resizeEvent(QResizeEvent *event)
{
    TOrderForm::resizeEvent(event);
    FitColumns();
}

// --- rows ----------------------------------------------------------------------------------

QString TFormEditOrderItemQuantity::CellText(
    const TBasketItem &item, const TStuecklistenFeldTyp &field)
{
    QString language;
    GetDataBaseLanguage(language);
    TVisObject *vis = nullptr;
    try {
        vis = GetVisObject();
    } catch (const QKException &) {
    }
    if (field.AddData)
        return item.GetAddDataText(m_fields, vis, true, language);
    const QString text = item.GetDisplayText(field, vis, true, language);
    const QString source = SourceOf(item, field);
    if (IsPriceColumn(source))
        return CaptionWithCurrency(CatalogueConfig(), source, text, false, Currency());
    return text;
}

void TFormEditOrderItemQuantity::FillRows()
{
    const int selected = Grid->GetSelectedRow();
    TQKGridModel *model = Grid->GridModel();
    model->Clear();
    for (int row = 0; row < m_order.Items.Count(); ++row) {
        model->AddRow({});
        FillRow(row);
    }
    if (selected >= 0 && selected < m_order.Items.Count())
        Grid->SelectRow(selected);
    UpdateResetButton();
}

void TFormEditOrderItemQuantity::FillRow(int row)
{
    TQKGridModel *model = Grid->GridModel();
    TBasketItem &item = *m_order.Items.GetItem(row);
    const QColor editable = Grid->palette().color(QPalette::Base);
    const QColor fixed = Grid->palette().color(QPalette::Button);
    model->setData(model->index(row, 0), QString::number(row + 1));
    model->setData(model->index(row, 0), fixed, Qt::BackgroundRole);
    for (int i = 0; i < m_fields.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_fields.GetItem(i);
        const QModelIndex index = model->index(row, i + 1);
        if (m_checkBoxColumns[size_t(i) + 1]) {
            model->setData(index, QString());
            model->setData(index,
                TextToBool(item.GetFieldValue(SourceOf(item, field), field.Verwendungsfeld)),
                ItemCheckRole);
        } else {
            model->setData(index, CellText(item, field));
        }
        model->setData(index, field.Editing ? editable : fixed, Qt::BackgroundRole);
    }
}

// --- editing -------------------------------------------------------------------------------

TItemCellEditor TFormEditOrderItemQuantity::EditorAt(int row, int column) const
{
    const TStuecklistenFeldTyp *field = FieldAt(column);
    if (!m_gridEditing || field == nullptr || row < 0 || row >= m_order.Items.Count()
        || !field->Editing || m_checkBoxColumns[size_t(column)])
        return TItemCellEditor::None;
    const QString source = SourceOf(*m_order.Items.GetItem(row), *field);
    if (IsPriceColumn(source))
        return TItemCellEditor::Float;
    if (IsItemQuantityField(source))
        return TItemCellEditor::Integer;
    return TItemCellEditor::Text;
}

void TFormEditOrderItemQuantity::AcceptText(int row, int column, const QString &text)
{
    const TStuecklistenFeldTyp *field = FieldAt(column);
    if (field == nullptr || row < 0 || row >= m_order.Items.Count())
        return;
    TBasketItem &item = *m_order.Items.GetItem(row);
    const QString source = SourceOf(item, *field);
    item.SetFieldValue(source, field->Verwendungsfeld, text);
    if (IsItemRecalcField(source))
        RecalcItem(item, source);
    FillRow(row);
    UpdateSums();
}

void TFormEditOrderItemQuantity::BeginFloatEdit(int row, int column)
{
    const TStuecklistenFeldTyp *field = FieldAt(column);
    if (field == nullptr || row < 0 || row >= m_order.Items.Count())
        return;
    const TBasketItem &item = *m_order.Items.GetItem(row);
    m_floatStart = item.GetFieldValue(SourceOf(item, *field), field->Verwendungsfeld);
}

void TFormEditOrderItemQuantity::AcceptFloat(int row, int column, const QString &text)
{
    const TStuecklistenFeldTyp *field = FieldAt(column);
    if (field == nullptr || row < 0 || row >= m_order.Items.Count())
        return;
    TBasketItem &item = *m_order.Items.GetItem(row);
    const QString source = SourceOf(item, *field);
    // two decimals, ties to even as every computed price; the typed text is
    // read as it stands, never through a double
    const QString value = TZubDecimal::Parse(text).ToFixedText(2);
    if (value != TZubDecimal::Parse(m_floatStart).ToFixedText(2) && IsPriceColumn(source)) {
        Calc(item).SetUserPrice(true);
    }
    item.SetFieldValue(source, field->Verwendungsfeld, value);
    if (IsItemRecalcField(source))
        RecalcItem(item, source);
    m_floatStart = value;
    FillRow(row);
    UpdateSums();
    UpdateResetButton();
}

void TFormEditOrderItemQuantity::ToggleCheckBox(int row, int column)
{
    const TStuecklistenFeldTyp *field = FieldAt(column);
    if (!m_gridEditing || field == nullptr || row < 0 || row >= m_order.Items.Count()
        || !field->Editing || !m_checkBoxColumns[size_t(column)])
        return;
    TBasketItem &item = *m_order.Items.GetItem(row);
    const QString source = SourceOf(item, *field);
    const bool on = TextToBool(item.GetFieldValue(source, field->Verwendungsfeld));
    item.SetFieldValue(source, field->Verwendungsfeld, on ? u"0"_s : u"1"_s);
    RecalcItem(item, QString());
    FillRow(row);
    UpdateSums();
}

bool TFormEditOrderItemQuantity::eventFilter(QObject *watched, QEvent *event)
{
    // the form's own resize comes before its layout sizes the grid: the
    // columns fit when the grid's area has its new width
    if (watched == Grid->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = Grid->indexAt(mouse->position().toPoint());
        if (index.isValid() && index.row() == Grid->GetSelectedRow()
            && index.column() < int(m_checkBoxColumns.size())
            && m_checkBoxColumns[size_t(index.column())]) {
            ToggleCheckBox(index.row(), index.column());
            return true;
        }
    } else if (watched == Grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const QModelIndex index = Grid->currentIndex();
        if (index.isValid() && index.column() < int(m_checkBoxColumns.size())
            && m_checkBoxColumns[size_t(index.column())]) {
            ToggleCheckBox(index.row(), index.column());
            return true;
        }
    }
    return TOrderForm::eventFilter(watched, event);
}

void TFormEditOrderItemQuantity::UpdateResetButton()
{
    const int row = Grid->GetSelectedRow();
    btnResetItem->setEnabled(
        row >= 0 && row < m_order.Items.Count() && Calc(*m_order.Items.GetItem(row)).UserPrice());
}

void TFormEditOrderItemQuantity::ResetItemClick()
{
    const int row = Grid->GetSelectedRow();
    if (row < 0 || row >= m_order.Items.Count())
        return;
    TBasketItem &item = *m_order.Items.GetItem(row);
    Calc(item).SetUserPrice(false);
    CalcItemPrices(SectionKey(), m_order, m_order.Factor());
    const TStuecklistenFeldTyp *field = FieldAt(Grid->currentIndex().column());
    RecalcItem(item, field != nullptr ? SourceOf(item, *field) : QString());
    UpdateSums();
    FillRows();
    btnResetItem->setEnabled(false);
}
