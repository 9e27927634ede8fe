/*
 * Shows the items of one quote or order in a grid and lets the user edit, delete and copy them or
 * open further information on a part. The form works on its own copy, m_order, and a grid row
 * number is at the same time the index into m_order.Items. BuildColumns turns the configured
 * fields into columns and has to run before FillRows, which writes one cell per column. New parts
 * pass through m_collector for their field values and through AddItem, while edits and deletions
 * are written to the quotation database and followed by a refill.
 */
#include "quotation/widgets/zub_order_items_form.h"

#include "quotation/widgets/zub_order_item_cells.h"
#include "quotation/zub_order_item_fields.h"
#include "quotation/zub_order_prices.h"
#include "quotation/zub_quotation_selects.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "orders/widgets/zub_button_hint.h"
#include "orders/widgets/zub_std_dlg_menge.h"
#include "orders/zub_order_fields.h"
#include "orders/zub_order_database.h"
#include "relatedinfo/zub_related_info_registry.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QString UsagePageKey = u"DATABASE\\RelatedInfo\\Stueckliste\\Usage"_s;

// An ORDERITEM check-box column with the same caption in every language.
std::unique_ptr<TStuecklistenFeldTyp> CheckColumn(
    const QString &column, const QString &caption, const QStringList &languages)
{
    auto entry = std::make_unique<TStuecklistenFeldTyp>();
    // Each item kind gets the same column, so the check box is found whichever kind of item the
    // row holds.
    for (int kind = 0; kind < BasketItemKind::Count; ++kind)
        entry->SetTypName(kind, u"ORDERITEM."_s + column);
    for (const QString &language : languages)
        entry->Text.SetText(language, caption);
    entry->StdText = false;
    entry->StdBreite = false;
    entry->Breite = 5;
    return entry;
}

} // namespace

TFormOrderItems::TFormOrderItems(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormOrderItems"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    const auto button
        = [this, buttons](const QString &name, const QString &text, const QString &picture) {
              auto *result
                  = Translated(new QPushButton(GetNamedIcon(picture), QString(), this), text);
              result->setObjectName(name);
              buttons->addWidget(result);
              return result;
          };
    btnAddItem = button(u"btnAddItem"_s, u"!!Hinzufügen"_s, u"ImgNew"_s);
    btnEditItem = button(u"btnEditItem"_s, u"!!Bearbeiten"_s, u"ImgEdit"_s);
    btnDeleteItem = button(u"btnDeleteItem"_s, u"!!Löschen"_s, u"ImgDelete"_s);
    btnImportBasket = button(u"btnImportBasket"_s, u"!!Import..."_s, u"ImgTransferIncoming"_s);
    btnExportBasket = button(u"btnExportBasket"_s, u"!!Export..."_s, u"ImgTransferOutgoing"_s);
    // adding by hand, import and export of a basket have no command here:
    // parts come from the catalogue, quotes are exported from the page
    for (QPushButton *unused : { btnAddItem, btnImportBasket, btnExportBasket })
        unused->setVisible(false);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    GridBestelliste = new TQKStringGrid(this);
    GridBestelliste->setObjectName(u"GridBestelliste"_s);
    GridBestelliste->SetMultiSelect(true);
    // The header takes no clicks, so it cannot be used to sort. The rows have to stay in the order
    // of m_order.Items, because the selected row number is used as an index into that list.
    GridBestelliste->header()->setSectionsClickable(false);
    GridBestelliste->header()->setStretchLastSection(false);
    // The grid opens no in-place editor by itself; a double click goes to EditItemClick and its
    // dialog instead.
    GridBestelliste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridBestelliste->setContextMenuPolicy(Qt::CustomContextMenu);
    m_delegate = new TOrderItemCellDelegate(GridBestelliste);
    GridBestelliste->setItemDelegate(m_delegate);
    layout->addWidget(GridBestelliste, 1);
    // the sum of the line totals, under the grid
    PanelTotal = new QWidget(this);
    PanelTotal->setObjectName(u"Pan_gesamt"_s);
    auto *totals = new QHBoxLayout(PanelTotal);
    totals->setContentsMargins(4, 2, 4, 2);
    totals->addStretch(1);
    lbSummeText = Translated(new QLabel(PanelTotal), u"!!Gesamtsumme:"_s);
    lbSummeText->setObjectName(u"Lb_summetxt"_s);
    lbSumme = new QLabel(PanelTotal);
    lbSumme->setObjectName(u"lb_gSumme"_s);
    totals->addWidget(lbSummeText);
    totals->addWidget(lbSumme);
    PanelTotal->hide();
    layout->addWidget(PanelTotal);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(u"PopupGrid"_s);
    menuZusatzinformationen = PopupGrid->addAction(
        GetNamedIcon(u"ImgRelatedInfo"_s), TranslateW(u"!!Zusatzinformationen"_s));
    menuZusatzinformationen->setObjectName(u"menuZusatzinformationen"_s);
    menuVerwendung
        = PopupGrid->addAction(GetNamedIcon(u"ImgUsage"_s), TranslateW(u"!!Verwendung"_s));
    menuVerwendung->setObjectName(u"menuVerwendung"_s);
    menuClipboard
        = PopupGrid->addMenu(GetNamedIcon(u"ImgToClipboard"_s), TranslateW(u"!!Kopieren"_s));
    menuClipboard->setObjectName(u"menuClipboard"_s);
    QAction *cell = Translated(menuClipboard->addAction(u"!!Zelle"_s), u"!!Zelle"_s);
    cell->setObjectName(u"menuCell"_s);
    QAction *row = Translated(menuClipboard->addAction(u"!!Zeile"_s), u"!!Zeile"_s);
    row->setObjectName(u"menuRow"_s);
    QAction *column = Translated(menuClipboard->addAction(u"!!Spalte"_s), u"!!Spalte"_s);
    column->setObjectName(u"menuColumn"_s);
    QAction *all = Translated(menuClipboard->addAction(u"!!Alles"_s), u"!!Alles"_s);
    all->setObjectName(u"menuAll"_s);

    connect(btnEditItem, &QPushButton::clicked, this, &TFormOrderItems::EditItemClick);
    connect(btnDeleteItem, &QPushButton::clicked, this, &TFormOrderItems::DeleteItemClick);
    connect(GridBestelliste, &QAbstractItemView::doubleClicked, this, [this] {
        // The button's state stands for the whole condition, so a double click does nothing on a
        // finished quote or without a selected item.
        if (btnEditItem->isEnabled())
            EditItemClick();
    });
    connect(GridBestelliste, &QWidget::customContextMenuRequested, this,
        &TFormOrderItems::PreparePopup);
    connect(GridBestelliste, &TQKTreeGridView::AfterSelectionChange, this,
        &TFormOrderItems::UpdateButtons);
    connect(menuZusatzinformationen, &QAction::triggered, this,
        [this] { ShowRelatedInfoOfItem(false); });
    connect(menuVerwendung, &QAction::triggered, this, [this] { ShowRelatedInfoOfItem(true); });
    connect(cell, &QAction::triggered, this, &TFormOrderItems::CopyCell);
    connect(row, &QAction::triggered, this, &TFormOrderItems::CopyRows);
    connect(column, &QAction::triggered, this, &TFormOrderItems::CopyColumn);
    connect(all, &QAction::triggered, this, &TFormOrderItems::CopyAll);
    // Cleared when all controls exist. Until then DoIdle leaves the grid and the buttons alone.
    m_creating = false;
    UpdateButtons();
}

TFormOrderItems::~TFormOrderItems() = default;

bool TFormOrderItems::HasQuotationDatabase()
{
    // A QKException while looking up the database counts as having none, so callers can ask
    // without a handler of their own.
    try {
        TZubDbsBase *database = GetSecondDbs();
        return database != nullptr && database->IsConnected();
    } catch (const QKException &) {
        return false;
    }
}

// --- columns -------------------------------------------------------------------------------

void TFormOrderItems::BuildColumns()
{
    // Rebuilds both field lists and then the grid's sections from them. m_gridFields describes the
    // visible columns, m_itemFields the values that are collected and stored for a new item. The
    // rows are gone afterwards and have to be filled again.
    TZubConfig &config = *GetConfig();
    TZubConfig &quotation = QuotationConfig();
    // The small tolerance lets a version pass that is meant as 4.9 but is held as a slightly
    // smaller floating-point number, such as 4.8999999995.
    if (config.GetDatabaseVersion() >= 4.9 - 1e-9
        && config.KeyExists(u"DATABASE\\BestellfelderSimple"_s))
        m_gridFields.ReadFromConfig(config, u"DATABASE\\BestellfelderSimple"_s, false, true);
    else
        m_gridFields.ReadFromConfig(config, u"DATABASE\\Bestellfelder"_s, true, true);
    MarkItemFieldsMultilingual(config, quotation, m_gridFields);

    // Copied before the two check-box columns go into m_gridFields, so m_itemFields holds only
    // fields with values. An index from one list must therefore not be used on the other: the
    // field at 0 here ends up at 2 in the grid list.
    m_itemFields.Assign(&m_gridFields);
    const std::pair<QStringView, int> sections[] = { { OrderSection, 1 }, { QuoteSection, 0 } };
    for (const auto &[section, index] : sections) {
        TStuecklistenFelderTyp list;
        const QString key = section.toString();
        ReadItemFields(
            config, key + u"\\BasketItemFieldsEx"_s, key + u"\\BasketItemFields"_s, list);
        // The default fields step in only where the configuration gives no list for this section;
        // index tells them whether the order (1) or the quote (0) is meant.
        if (list.Count() == 0)
            AddDefaultItemFields(config, quotation, list, index);
        m_itemFields.AddMissing(list);
    }
    // Marked a second time, because the fields added from the two sections were not in the list at
    // the first marking.
    MarkItemFieldsMultilingual(config, quotation, m_itemFields);

    const QStringList languages = config.GetViewerLanguages(false);
    // Both are inserted at the front, so Q ends up at index 0 and O at index 1. BuildColumns and
    // FillRows test for an index below 2, and DialogFields removes the first two entries, so this
    // order and number must stay the same in all of them.
    m_gridFields.Insert(0, CheckColumn(u"OI_ISORDER"_s, u"O"_s, languages));
    m_gridFields.Insert(0, CheckColumn(u"OI_ISQUOTE"_s, u"Q"_s, languages));

    const QString language = config.GetViewerLanguage();
    TQKGridModel *model = GridBestelliste->GridModel();
    model->Clear();
    // The old sections have to go first, since AddSection appends and this method runs again with
    // each change of the settings.
    model->SetColumnCount(0);
    model->AddSection(TranslateW(u"!!Nr."_s), sftText, Qt::AlignRight);
    // The list gets one width per section in the order of the sections, beginning with the row
    // number, because the loop at the end matches them by position.
    QList<int> widths { ScaleValue(30) };
    m_quantityIndex = -1;
    m_priceIndex = -1;
    if (ShowPrice) {
        m_quantityIndex = m_gridFields.IndexOfQuantityField();
        m_priceIndex = m_gridFields.IndexOfPriceField();
    }
    // Both indices stay -1 while ShowPrice is off, so this is true only when prices are wanted and
    // both fields are configured.
    m_quantityAndPrice = m_quantityIndex >= 0 && m_priceIndex >= 0;
    // the list price says its currency whenever prices are shown without it
    const int listPrice = m_gridFields.IndexOfPriceField();
    const bool priceCurrency = IsPriceDisplayActive(config) && !config.IsPriceWithCurrency();
    const int letter = GridBestelliste->fontMetrics().averageCharWidth();
    const QFontMetrics header = GridBestelliste->header()->fontMetrics();
    for (int i = 0; i < m_gridFields.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_gridFields.GetItem(i);
        // the check-box columns say what they tick ("Q", "O") as every column does
        QString caption = OrderFieldCaption(field, BasketItemKind::Mechanik, language);
        if (i == listPrice && priceCurrency)
            caption += u" "_s + config.GetCurrency();
        model->AddSection(
            caption, i < 2 ? sftBool : sftText, i < 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        // never narrower than its title, so that every column says what it
        // holds; the grid scrolls sideways where they do not fit
        const int title = caption.isEmpty() ? 0 : header.horizontalAdvance(caption) + ScaleValue(12);
        // The configured width counts characters. With a letter width of 7, a field of 10
        // characters needs 70; a title 85 wide plus a margin of 12 needs 97, so the column gets
        // 97.
        widths.append(std::max(letter * std::max(field.Breite, 1), title));
    }
    // with prices and quantities a line total behind the fields, as the
    // basket of the standard order window shows it, and the sum below
    m_totalColumn = -1;
    // Looked up apart from m_quantityIndex, which is -1 without ShowPrice; the total column
    // depends on the configuration alone.
    const int quantity = m_gridFields.IndexOfQuantityField();
    if (listPrice >= 0 && quantity >= 0 && IsPriceDisplayActive(config)
        && config.ReadBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false)) {
        const TTotalColumn total = ReadTotalColumn(config, language);
        QString caption = total.Caption;
        if (caption.isEmpty())
            caption = TranslateW(u"!!Summe"_s);
        if (priceCurrency)
            caption += u" "_s + config.GetCurrency();
        m_totalColumn = model->AddSection(caption, sftText, Qt::AlignRight);
        const int title = header.horizontalAdvance(caption) + ScaleValue(12);
        // A configured width of 0 or less counts as 12 characters, and here too the title sets the
        // minimum.
        widths.append(
            std::max(letter * std::max(total.Width > 0 ? total.Width : 12, 1), title));
    }
    for (int i = 0; i < widths.size(); ++i) {
        GridBestelliste->header()->resizeSection(i, widths.at(i));
        // Section i shows field i - 1, because section 0 is the row number. With five fields the
        // sections 1 to 5 follow the Visible flag of fields 0 to 4, while the row number and a
        // total in section 6 are not hidden.
        GridBestelliste->setColumnHidden(
            i, i > 0 && i <= m_gridFields.Count() && !m_gridFields.GetItem(i - 1)->Visible);
    }
    // Both are indices into m_gridFields including its check-box entries, which fits the value
    // list that LineTotal reads with the same fields.
    m_lineTotalQuantity = quantity;
    m_lineTotalPrice = listPrice;
    PanelTotal->setVisible(m_totalColumn >= 0);
}

// Works on the field values rather than the cell texts and returns a plain number without price
// formatting, so that FillRows can add it up. A price of 12.50 and a quantity of 3 give 37.5.
QString TFormOrderItems::LineTotal(const TBasketItem &item) const
{
    if (m_totalColumn < 0)
        return QString();
    QStringList values;
    GetOrderFieldValues(item, m_gridFields, values);
    TZubDecimal price;
    TZubDecimal quantity;
    // An index outside the list yields an empty string instead of failing. If one of the two is no
    // number, the line has no total rather than a total of zero.
    if (!TZubDecimal::TryParse(values.value(m_lineTotalPrice), price)
        || !TZubDecimal::TryParse(values.value(m_lineTotalQuantity), quantity))
        return QString();
    return (price * quantity).ToText();
}

// Formats a plain number as the price field P_PREIS is shown. If the formatting yields nothing or
// throws a QKException, the number itself is returned, so a price does not vanish from the grid.
QString TFormOrderItems::PriceText(const QString &value)
{
    if (value.isEmpty())
        return QString();
    try {
        const QString text = GetVisObject()->GetPriceText(u"PREISE"_s, u"P_PREIS"_s, value);
        return text.isEmpty() ? value : text;
    } catch (const QKException &) {
        return value;
    }
}

void TFormOrderItems::FillRows()
{
    // Read before the model is cleared, because the selection is lost with the rows. It is
    // restored below, limited to the last remaining row.
    const int selected = GridBestelliste->GetSelectedRow();
    TQKGridModel *model = GridBestelliste->GridModel();
    model->Clear();
    QString language;
    GetDataBaseLanguage(language);
    TVisObject *vis = nullptr;
    // A failure here does not end the filling; vis stays null and the item texts are requested
    // with that.
    try {
        vis = GetVisObject();
    } catch (const QKException &) {
    }
    TZubDecimal sum;
    for (int row = 0; row < m_order.Items.Count(); ++row) {
        const TBasketItem &item = *m_order.Items.GetItem(row);
        QStringList cells { QString::number(row + 1) };
        for (int i = 0; i < m_gridFields.Count(); ++i) {
            const TStuecklistenFeldTyp &field = *m_gridFields.GetItem(i);
            // The two check-box cells hold no text. Their state is set under ItemCheckRole once
            // the row exists, and that role makes the delegate draw a box.
            if (i < 2)
                cells += QString();
            else if (field.AddData)
                cells += item.GetAddDataText(m_itemFields, vis, true, language);
            else
                cells += HtmlWrap(HtmlUnwrap(item.GetDisplayText(field, vis, true, language)));
        }
        if (m_totalColumn >= 0) {
            // The sum is built from the unformatted total. The result of PriceText may contain a
            // currency or separators and would be no dependable input for Parse.
            const QString total = LineTotal(item);
            cells += PriceText(total);
            if (!total.isEmpty())
                sum += TZubDecimal::Parse(total);
        }
        const QModelIndex index = model->AddRow(cells);
        // Model column 1 is the quote box and column 2 the order box, one further right than in
        // m_gridFields because of the row number.
        model->setData(model->index(index.row(), 1), item.IsInQuote(), ItemCheckRole);
        model->setData(model->index(index.row(), 2), item.IsInOrder(), ItemCheckRole);
        model->setData(index, true, GridHtmlRole);
    }
    if (m_order.Items.Count() > 0 && selected >= 0)
        GridBestelliste->SelectRow(std::min(selected, m_order.Items.Count() - 1));
    // A sum of zero leaves the label empty, which is also the case when no line had a total.
    lbSumme->setText(!sum.IsZero() ? PriceText(sum.ToText()) : QString());
    UpdateButtons();
}

// --- the order -------------------------------------------------------------------------------

void TFormOrderItems::ShowOrder(const TOrder *order)
{
    // Null means that no order is shown. FillRows is not called on this path, so the sum and the
    // buttons are brought up to date by hand.
    if (order == nullptr) {
        m_order.Clear();
        GridBestelliste->GridModel()->Clear();
        lbSumme->clear();
        UpdateButtons();
        return;
    }
    // The form keeps a copy; later edits and deletions change m_order and the database, not the
    // object passed in.
    m_order.CopyFrom(QuotationDbs(), *order);
    InitCollector();
    FillRows();
}

void TFormOrderItems::LoadOrderById(const QString &id)
{
    m_order.Clear();
    m_order.LoadById(QuotationDbs(), id);
    FillRows();
}

void TFormOrderItems::SaveOrder()
{
    // Writes first and then fills the rows again, since the edited item has changed in memory but
    // its cells still show the former texts.
    m_order.Update(QuotationDbs(), nullptr);
    FillRows();
}

// Prepares m_collector with the catalogue database, its language and the country and currency
// selected in the quotation configuration. AddCatalogItem and AddSchematicItem read through it, so
// it has to be called before them and again when one of these values changes.
void TFormOrderItems::InitCollector()
{
    TZubConfig &quotation = QuotationConfig();
    QString language;
    GetDataBaseLanguage(language);
    m_collector.Init(GetDbs(), language, QString(),
        quotation.ReadString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s, QString()),
        quotation.ReadString(u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s, QString()));
}

// --- adding --------------------------------------------------------------------------------

QString TFormOrderItems::QuantityText(const QStringList &values, const QString &quantity) const
{
    // The quantity is 1 unless something better is found. A given "3" yields "3", a given "abc"
    // keeps "1", and an empty text or "0" falls back to the quantity among the collected values.
    // With Menge1 set, the result is 1 whatever was given.
    QString text = u"1"_s;
    // GetConfig cannot be called on a const form, hence the cast; the configuration is only read
    // here.
    auto *self = const_cast<TFormOrderItems *>(this);
    if (self->GetConfig()->ReadBool(u"DATABASE\\Bestellung\\Menge1"_s, false))
        return text;
    const int index = m_itemFields.IndexOfQuantityField();
    if (index < 0)
        return text;
    TZubDecimal number;
    if (!quantity.isEmpty() && quantity != u"0") {
        // a given quantity that is no number keeps 1
        if (TZubDecimal::TryParse(quantity, number))
            text = quantity.trimmed();
    } else if (index < values.size() && TZubDecimal::TryParse(values.at(index), number)) {
        text = number.ToText();
    }
    return text;
}

void TFormOrderItems::DialogFields(TStuecklistenFelderTyp &fields) const
{
    fields.Assign(&m_gridFields);
    // the two check-box columns are no order details
    if (fields.Count() >= 2) {
        // After the first deletion the second check-box column has moved to index 0, so the same
        // index is deleted twice. The count test covers a list that has not been built yet.
        fields.Delete(0);
        fields.Delete(0);
    }
}

bool TFormOrderItems::AskOrderDetails(TBasketItem &item, const QString &quantity, bool manual)
{
    TStuecklistenFelderTyp fields;
    DialogFields(fields);
    // A callback replaces the dialog completely, and its result counts as the user's answer: false
    // means cancelled.
    if (OnAskOrderDetails)
        return OnAskOrderDetails(fields, item, quantity, manual);
    return EditOrderItemOrderData(this, fields, item, manual, !manual, quantity);
}

bool TFormOrderItems::AddItem(int kind, const QStringList &values, const QStringList &addValues,
    bool ask, const QString &quantity, const std::function<void(TBasketItem &)> &setKeys,
    int existing)
{
    const QString text = QuantityText(values, quantity);
    // A part that is already in the order gets no second row. IncreaseQuantity takes over, and the
    // collected values and setKeys are not used.
    if (existing >= 0)
        return IncreaseQuantity(existing, text, ask);
    // The item belongs to this pointer until it is added to the order, so a cancelled dialog
    // discards it and leaves the order as it was.
    auto item = std::make_unique<TBasketItem>();
    item->InitNew(QuotationDbs());
    item->SetItemKind(kind);
    // Called before AddItem returns, which is why the callers' lambdas may capture their arguments
    // by reference.
    setKeys(*item);
    item->SetOrderId(m_order.Id());
    SetOrderFieldValues(*item, m_itemFields, values, text, &addValues);
    // Parse gets no unreadable text here, because QuantityText returns either "1" or a text that
    // has already been parsed successfully.
    item->QuoteCalc.SetQuantity(TZubDecimal::Parse(text));
    item->QuoteCalc.SetUserQuantity(item->QuoteCalc.Quantity());
    if (ask && !AskOrderDetails(*item, text, true))
        return false;
    // Set again because the dialog may have changed the quantity since the first assignment.
    item->QuoteCalc.SetUserQuantity(item->QuoteCalc.Quantity());
    m_order.Items.Add(std::move(item));
    FillRows();
    // FillRows restores the former selection, so the new item, which is the last one, has to be
    // selected after it.
    GridBestelliste->SelectRow(m_order.Items.Count() - 1);
    UpdateButtons();
    return true;
}

bool TFormOrderItems::AddCatalogItem(const QString &kVari, const QString &kVer, bool ask,
    const QString &quantity, const QString &mVer, const QString &matNr, const QString &kLfdNr)
{
    // A finished quote takes no more items. The caller gets the same false as for a cancelled
    // dialog.
    if (m_order.IsQuoteFinished())
        return false;
    QStringList values;
    QStringList addValues;
    m_collector.CollectCatalogItem(
        m_itemFields, values, mVer, matNr, kLfdNr, kVer, kVari, addValues);
    // Searched with the same five keys that the lambda stores on a new item. A key added in one
    // place has to be added in the other, or repeated parts are no longer recognised.
    const int existing = m_order.Items.IndexOfAssemblyItem(kVari, kVer, kLfdNr, matNr, mVer);
    return AddItem(
        BasketItemKind::Mechanik, values, addValues, ask, quantity,
        [&](TBasketItem &item) {
            item.SetKVari(kVari);
            item.SetKVer(kVer);
            item.SetKLfdNr(kLfdNr);
            item.SetMatNr(matNr);
            item.SetMVer(mVer);
        },
        existing);
}

bool TFormOrderItems::AddSchematicItem(const QString &schema, const QString &schemaVer, bool ask,
    const QString &quantity, const QString &partVer, const QString &partNo, const QString &itemId,
    const QString &itemType)
{
    if (m_order.IsQuoteFinished())
        return false;
    QStringList values;
    QStringList addValues;
    m_collector.CollectSchematicItem(
        m_itemFields, values, partVer, partNo, itemId, itemType, schemaVer, schema, addValues);
    // The six keys here match those set in the lambda. The item gets the kind EDocu, so
    // PreparePopup leaves the related information and usage entries disabled for it.
    const int existing
        = m_order.Items.IndexOfSchematicItem(schema, schemaVer, itemType, itemId, partNo, partVer);
    return AddItem(
        BasketItemKind::EDocu, values, addValues, ask, quantity,
        [&](TBasketItem &item) {
            item.SetSchema(schema);
            item.SetSchemaVer(schemaVer);
            item.SetItemType(itemType);
            item.SetItemId(itemId);
            item.SetPartNo(partNo);
            item.SetPartVer(partVer);
        },
        existing);
}

// Asks for the details of an existing item, with the raised quantity as the suggestion. The result
// stays in memory; EditItemClick writes it through SaveOrder.
bool TFormOrderItems::IncreaseQuantity(int row, const QString &added, bool ask)
{
    if (row < 0 || row >= m_order.Items.Count())
        return false;
    TBasketItem &item = *m_order.Items.GetItem(row);
    QStringList values;
    GetOrderFieldValues(item, m_gridFields, values);
    const int index = m_gridFields.IndexOfQuantityField();
    // Without a quantity field the present quantity counts as 1.
    QString current = index >= 0 ? values.at(index) : u"1"_s;
    TZubDecimal now;
    TZubDecimal more;
    QString quantity = current;
    // Both texts have to be numbers: 2 and 3 suggest 5. Otherwise the present text is suggested
    // unchanged.
    if (TZubDecimal::TryParse(current, now) && TZubDecimal::TryParse(added, more))
        quantity = (now + more).ToText();
    if (!ask)
        return true;
    if (!AskOrderDetails(item, quantity, false))
        return false;
    // the confirmed quantity is the quote's as entered, with its position
    // price; an item-price discount is already in the unit price
    item.QuoteCalc.SetUserQuantity(item.QuoteCalc.Quantity());
    item.QuoteCalc.Recalculate(m_order.QuoteQuantityRounding(),
        m_order.QuoteDiscountTypeCalc() == DiscountOnItemPrice, u"ORDERITEM.OI_QQUANTU"_s);
    return true;
}

// --- commands ------------------------------------------------------------------------------

void TFormOrderItems::EditItemClick()
{
    // Editing is an increase by "0": an item with quantity 4 opens its dialog with 4. A cancelled
    // dialog returns false and nothing is saved.
    const int row = GridBestelliste->GetSelectedRow();
    // what the user confirmed is saved at once, as deleting is
    if (row >= 0 && IncreaseQuantity(row, u"0"_s, true))
        SaveOrder();
}

void TFormOrderItems::DeleteItemClick()
{
    const int row = GridBestelliste->GetSelectedRow();
    if (row < 0 || row >= m_order.Items.Count())
        return;
    // The item leaves the list first, because Update writes the order as it stands in memory.
    m_order.Items.Delete(row);
    m_order.Update(QuotationDbs(), nullptr);
    // the same row number stays selected, or the new last row
    FillRows();
}

void TFormOrderItems::UpdateButtons()
{
    // An empty id means that no order is loaded.
    const bool loaded = !m_order.Id().isEmpty();
    btnAddItem->setEnabled(loaded);
    btnImportBasket->setEnabled(loaded);
    btnExportBasket->setEnabled(loaded);
    const int row = GridBestelliste->GetSelectedRow();
    // EditItemClick and DeleteItemClick do not ask for a finished quote themselves; they rely on
    // their buttons being disabled by this condition.
    const bool selected = row >= 0 && row < m_order.Items.Count() && !m_order.IsQuoteFinished();
    btnEditItem->setEnabled(selected);
    btnDeleteItem->setEnabled(selected);
    // The finished quote takes precedence as the reason, since choosing an item would not enable
    // the buttons then.
    const QString why = m_order.IsQuoteFinished() ? u"!!Das Angebot ist abgeschlossen"_s
                                                  : u"!!Wählen Sie zuerst eine Position aus"_s;
    SetDisabledReason(btnEditItem, why);
    SetDisabledReason(btnDeleteItem, why);
}

void TFormOrderItems::UpdateMenuVisibility()
{
    TZubConfig &config = *GetConfig();
    const QString section = RelatedInfoSection::PartsList.toString();
    // The first entry depends on the pages of the parts list section as a whole, the second on the
    // usage page alone, so one can be shown without the other.
    menuZusatzinformationen->setVisible(HasVisibleRelatedInfoPage(config, section, {}));
    menuVerwendung->setVisible(IsRelatedInfoPageVisible(config, section, UsagePageKey, {}));
}

void TFormOrderItems::PreparePopup(const QPoint &point)
{
    // Kept for CopyCell and CopyColumn, which run after the menu was used, when the mouse is no
    // longer over the cell. The point is in the viewport's coordinates.
    m_popupPoint = point;
    // Right of the last column this is -1, which CopyColumn takes as nothing to copy.
    m_popupColumn = GridBestelliste->columnAt(point.x());
    const int row = GridBestelliste->GetSelectedRow();
    // Related information is looked up in the catalogue table, so an item of another kind leaves
    // both entries disabled.
    const bool catalogueItem = row >= 0 && row < m_order.Items.Count()
        && m_order.Items.GetItem(row)->ItemKind() == BasketItemKind::Mechanik;
    UpdateMenuVisibility();
    menuZusatzinformationen->setEnabled(catalogueItem);
    menuVerwendung->setEnabled(catalogueItem);
    // With a hidden form the entries are still prepared, but no menu opens.
    if (isVisible())
        PopupGrid->popup(GridBestelliste->viewport()->mapToGlobal(point));
}

void TFormOrderItems::ShowRelatedInfoOfItem(bool usage)
{
    const int row = GridBestelliste->GetSelectedRow();
    if (row < 0 || row >= m_order.Items.Count())
        return;
    const TBasketItem &item = *m_order.Items.GetItem(row);
    if (item.ItemKind() != BasketItemKind::Mechanik)
        return;
    TZubRecord found;
    // The item gives only the three keys used for the search, while the request also needs fields
    // such as K_SACH and K_MATNR from the catalogue record. If the record is not found, nothing is
    // shown.
    if (!GetDbs()->ReadRecord(found, ZubTable::KATALOG.toString(),
            { item.KVari(), item.KVer(), item.KLfdNr() },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }))
        return;
    TRelInfoData request;
    // The additional key is set for the usage command alone; the general command leaves the
    // request without it.
    if (usage)
        request.SetKey(1, RelatedInfoSection::PartsList.toString() + u"\\Usage"_s);
    request.SetPartsListKey({ found.ValueOrEmpty(u"K_VARI"_s), found.ValueOrEmpty(u"K_VER"_s),
                                found.ValueOrEmpty(u"K_LFDNR"_s), found.ValueOrEmpty(u"K_SACH"_s),
                                found.ValueOrEmpty(u"K_SVER"_s), found.ValueOrEmpty(u"K_MATNR"_s),
                                found.ValueOrEmpty(u"K_MVER"_s) },
        nullptr);
    ShowRelatedInfo(&request);
}

void TFormOrderItems::CopyCell()
{
    // Takes the cell under the menu's point, not the selected one. The cells contain HTML, so the
    // markup is removed before copying.
    const QModelIndex index = GridBestelliste->indexAt(m_popupPoint);
    if (index.isValid())
        CopyTextToClipboard(HtmlToText(index.data().toString()));
}

void TFormOrderItems::CopyRows()
{
    GridBestelliste->CopySelectedRows(true, true);
}

void TFormOrderItems::CopyColumn()
{
    if (m_popupColumn >= 0)
        GridBestelliste->CopyColumn(m_popupColumn, false, true);
}

void TFormOrderItems::CopyAll()
{
    GridBestelliste->CopyAllRows(true, true);
}

// --- notifications -------------------------------------------------------------------------

void TFormOrderItems::FitLastColumn()
{
    // Widens the last visible column until the grid is filled; hidden columns count neither for
    // the sum nor as the last one.
    int last = -1;
    int total = 0;
    for (int column = 0; column < GridBestelliste->GridModel()->ColumnCount(); ++column) {
        if (GridBestelliste->isColumnHidden(column))
            continue;
        last = column;
        total += GridBestelliste->header()->sectionSize(column);
    }
    if (last < 0)
        return;
    // With a viewport of 800 and columns of 650 together, the last one grows by 151. The next call
    // then finds 801 and a rest of 0, so repeated calls change nothing. Columns that are too wide
    // give a negative rest and keep their widths.
    const int rest = GridBestelliste->viewport()->width() - total + 1;
    if (rest > 0)
        GridBestelliste->header()->resizeSection(
            last, GridBestelliste->header()->sectionSize(last) + rest);
}

void TFormOrderItems::DoIdle(bool &done)
{
    TZubForm::DoIdle(done);
    // An inactive form is skipped, so fitting and button states wait until it is active again.
    if (!IsActive() || m_creating)
        return;
    FitLastColumn();
    UpdateButtons();
}

void TFormOrderItems::SettingsChanged()
{
    // The columns come first, because FillRows creates its cells from the field list and the total
    // column set there.
    BuildColumns();
    FillRows();
}

void TFormOrderItems::DatabaseStateChanged()
{
    // (a quotation database whose tables are not created yet holds no order)
    if (!HasQuotationDatabase() || !QuotationDbs().TableExists(QuotationTable::Orders))
        return;
    // Reached only with a connected database that has the orders table. The former order is
    // dropped and a new one is started from the present database, and the collector is set up
    // again to match.
    m_order.Clear();
    m_order.InitNew(QuotationDbs());
    InitCollector();
    UpdateMenuVisibility();
}
