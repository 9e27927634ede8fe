/*
 * Works out and stores the prices, quantities and free details of one order line. Each item owns
 * one record, and its two calculators both refer to that record, so the quote and order columns
 * sit side by side in the same row. Numbers are parsed from the record's texts on each read and
 * written back as text, with nothing cached in between. A change is stored first, then Recalculate
 * derives the other columns from it. Grid code goes through GetFieldValue and SetFieldValue, which
 * send a column name to the record, a calculator or the details.
 */
#include "orders/zub_order_items.h"

#include "orders/zub_order_database.h"
#include "orders/zub_order_fields.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_vis_object.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/text/zub_display_format.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

const QString DetailsField = u"OI_DETAILS"_s;
// Reading and writing have to use the same separator, or stored details would no longer split the
// way they were joined.
const QString DetailSeparator = u"\t"_s;

// The parts before and after the first point; the whole name as table
// without one.
void SplitTableAndField(const QString &name, QString &table, QString &field)
{
    const qsizetype point = name.indexOf(u'.');
    table = point < 0 ? name : name.left(point);
    field = point < 0 ? QString() : name.mid(point + 1);
}

} // namespace

// --- the calculator ------------------------------------------------------------------

TBasketItemCalcData::TBasketItemCalcData(TZubRecord &values, int side)
    : m_values(values)
    , m_side(side)
{
}

// Any side other than QuoteSide picks the order column.
QString TBasketItemCalcData::Column(const char16_t *quote, const char16_t *order) const
{
    return QString::fromUtf16(m_side == QuoteSide ? quote : order);
}

TZubDecimal TBasketItemCalcData::Number(const QString &column) const
{
    return TZubDecimal::Parse(m_values.ValueOrEmpty(column));
}

void TBasketItemCalcData::SetNumber(const QString &column, const TZubDecimal &value)
{
    m_values.SetValue(column, value.ToText());
}

// Recalculate works out a total only while this flag is set and stores 0 otherwise.
bool TBasketItemCalcData::InStage() const
{
    return TextToBool(m_values.ValueOrEmpty(Column(u"OI_ISQUOTE", u"OI_ISORDER")));
}

TZubDecimal TBasketItemCalcData::ItemPrice() const
{
    return Number(Column(u"OI_QITEMPRICE", u"OI_OITEMPRICE"));
}

void TBasketItemCalcData::SetItemPrice(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QITEMPRICE", u"OI_OITEMPRICE"), value);
}

// The price of one whole pack. Recalculate keeps it and the item price in step when either is the
// changed field.
TZubDecimal TBasketItemCalcData::PackagePrice() const
{
    return Number(Column(u"OI_QUOIPRICE", u"OI_OUOIPRICE"));
}

void TBasketItemCalcData::SetPackagePrice(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QUOIPRICE", u"OI_OUOIPRICE"), value);
}

// A percentage: TBasket::SumTax multiplies it by the total and divides by 100.
TZubDecimal TBasketItemCalcData::Tax() const
{
    return Number(Column(u"OI_QITEMTAX", u"OI_OITEMTAX"));
}

void TBasketItemCalcData::SetTax(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QITEMTAX", u"OI_OITEMTAX"), value);
}

// A text that is no whole number gives 0, and Recalculate takes 0 or less as having no pack size,
// so quantities and prices pass over one to one. A stored 3000000000 comes out as -1294967296
// after the cut to 32 bits and is treated the same way.
int TBasketItemCalcData::PackSize() const
{
    bool ok = false;
    const qint64 size
        = m_values.ValueOrEmpty(Column(u"OI_QPACKSIZE", u"OI_OPACKSIZE")).trimmed().toLongLong(&ok);
    // the low 32 bits, as the stored form always had it
    return ok ? int(quint32(quint64(size) & 0xffffffffu)) : 0;
}

void TBasketItemCalcData::SetPackSize(int value)
{
    m_values.SetValue(Column(u"OI_QPACKSIZE", u"OI_OPACKSIZE"), QString::number(value));
}

TZubDecimal TBasketItemCalcData::UserQuantity() const
{
    return Number(Column(u"OI_QQUANTU", u"OI_OQUANTU"));
}

void TBasketItemCalcData::SetUserQuantity(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QQUANTU", u"OI_OQUANTU"), value);
}

TZubDecimal TBasketItemCalcData::Quantity() const
{
    return Number(Column(u"OI_QQUANT", u"OI_OQUANT"));
}

void TBasketItemCalcData::SetQuantity(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QQUANT", u"OI_OQUANT"), value);
}

// Tells an empty column from a stored 0, which Quantity() alone can't show. TOrder::FinishOrder
// relies on this to fill in only quantities nobody has set.
bool TBasketItemCalcData::HasQuantity() const
{
    return !m_values.ValueOrEmpty(Column(u"OI_QQUANT", u"OI_OQUANT")).isEmpty();
}

TZubDecimal TBasketItemCalcData::PackageQuantity() const
{
    return Number(Column(u"OI_QQUANTUOI", u"OI_OQUANTUOI"));
}

void TBasketItemCalcData::SetPackageQuantity(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QQUANTUOI", u"OI_OQUANTUOI"), value);
}

TZubDecimal TBasketItemCalcData::Discount() const
{
    return Number(Column(u"OI_QDISCOUNT", u"OI_ODISCOUNT"));
}

void TBasketItemCalcData::SetDiscount(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QDISCOUNT", u"OI_ODISCOUNT"), value);
}

TZubDecimal TBasketItemCalcData::Limit() const
{
    return Number(Column(u"OI_QLIMIT", u"OI_OLIMIT"));
}

void TBasketItemCalcData::SetLimit(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QLIMIT", u"OI_OLIMIT"), value);
}

TZubDecimal TBasketItemCalcData::TotalPrice() const
{
    return Number(Column(u"OI_QPRICE", u"OI_OPRICE"));
}

void TBasketItemCalcData::SetTotalPrice(const TZubDecimal &value)
{
    SetNumber(Column(u"OI_QPRICE", u"OI_OPRICE"), value);
}

bool TBasketItemCalcData::UserPrice() const
{
    return TextToBool(m_values.ValueOrEmpty(Column(u"OI_QUPRICE", u"OI_OUPRICE")));
}

void TBasketItemCalcData::SetUserPrice(bool value)
{
    m_values.SetBoolValue(Column(u"OI_QUPRICE", u"OI_OUPRICE"), value);
}

// Source and target may be different sides, because each calculator picks its own column names.
// Package price, package quantity, pack size, tax and the user-price flag are not copied here.
void TBasketItemCalcData::CopyFrom(const TBasketItemCalcData &other)
{
    SetItemPrice(other.ItemPrice());
    SetDiscount(other.Discount());
    SetLimit(other.Limit());
    SetTotalPrice(other.TotalPrice());
    // std::pair turns the literals into pointers, which gives both entries one type although the
    // literals differ in length.
    for (const auto &[quote, order] :
        { std::pair { u"OI_QQUANTU", u"OI_OQUANTU" }, std::pair { u"OI_QQUANT", u"OI_OQUANT" } }) {
        // Copied as text rather than through Number and SetNumber, so an empty quantity stays
        // empty and HasQuantity keeps its answer.
        m_values.SetValue(
            Column(quote, order), other.m_values.ValueOrEmpty(other.Column(quote, order)));
    }
}

// Expects the changed value to be in the record already, since everything is read from there. The
// order of the steps matters: the counterpart comes first, because it may set the user quantity
// from which the effective quantity is taken, and the total needs that effective quantity. A
// changed field that matches no case skips the first step, but quantity and total are still worked
// out.
void TBasketItemCalcData::Recalculate(
    bool packRounding, bool noDiscount, const QString &changedField)
{
    const int packSize = PackSize();
    QString table;
    QString field;
    SplitTableAndField(changedField, table, field);
    // Either side's name is accepted, yet the values read and written are those of this
    // calculator's own side.
    const auto is = [&field](const char16_t *quote, const char16_t *order) {
        return field == QStringView(quote) || field == QStringView(order);
    };
    // 1. the counterpart of what the user changed, on either side's name
    if (changedField.isEmpty()) {
        const bool packageQuantityEmpty
            = m_values.ValueOrEmpty(Column(u"OI_QQUANTUOI", u"OI_OQUANTUOI")).isEmpty();
        SetPackageQuantity(
            packageQuantityEmpty && packSize > 0 ? UserQuantity() / packSize : UserQuantity());
    } else if (table == OrderItemTable) {
        // One branch at most runs, so a derived value never triggers the way back. With a pack
        // size of 10, 25 pieces give 2.5 packs, 3 packs give 30 pieces, and a pack price of 20
        // gives an item price of 2.
        if (is(u"OI_QQUANTU", u"OI_OQUANTU"))
            SetPackageQuantity(packSize > 0 ? UserQuantity() / packSize : UserQuantity());
        else if (is(u"OI_QQUANTUOI", u"OI_OQUANTUOI"))
            SetUserQuantity(packSize > 0 ? PackageQuantity() * packSize : PackageQuantity());
        else if (is(u"OI_QITEMPRICE", u"OI_OITEMPRICE"))
            SetPackagePrice(packSize > 0 ? ItemPrice() * packSize : ItemPrice());
        else if (is(u"OI_QUOIPRICE", u"OI_OUOIPRICE"))
            SetItemPrice(packSize > 0 ? PackagePrice() / packSize : PackagePrice());
    }
    // 2. the effective quantity, in whole packs when asked
    if (packRounding && packSize >= 2) {
        // With a pack size of 10 and 23 pieces entered, 2.3 is rounded up to 3 packs and the
        // effective quantity becomes 30. The user quantity stays 23, so a later call starts again
        // from what was entered. The package quantity from the first step is overwritten with the
        // whole number.
        const TZubDecimal packages = (UserQuantity() / packSize).Ceil();
        SetQuantity(packages * packSize);
        SetPackageQuantity(packages);
    } else {
        SetQuantity(UserQuantity());
    }
    // 3. to 5. the total of the stage
    if (!InStage()) {
        // The quantities above are already stored, so an item outside the stage keeps them up to
        // date and just adds nothing to the sums.
        SetTotalPrice(0);
        return;
    }
    // whole packages cost their package price each: the unit price of a
    // package price is its share, cut at the last decimal, and multiplying
    // it back would move the position off the package price's cent
    const TZubDecimal quantity = Quantity();
    // Looked at as text because an empty package price has to fall back to the item price, while a
    // stored 0 is a price and gives a total of 0.
    const QString packagePriceText
        = m_values.ValueOrEmpty(Column(u"OI_QUOIPRICE", u"OI_OUOIPRICE"));
    TZubDecimal total;
    // The pack size test has to stay first, as it keeps the division from running with 0. At 10
    // per pack of 3, 6 pieces are 2 whole packs and cost exactly 20, where 6 times the cut 3.33...
    // would fall short. 7 pieces are no whole number of packs and use the item price.
    if (packSize >= 1 && !packagePriceText.trimmed().isEmpty()
        && (quantity / packSize).IsWhole())
        total = quantity / packSize * PackagePrice();
    else
        total = quantity * ItemPrice();
    // A discount of -10 gives the factor 0.9 and turns 200 into 180; one of 5 gives 1.05 and turns
    // it into 210. The limit is compared with the total still in the record, so this has to come
    // before SetTotalPrice.
    if (TotalPrice() > Limit() && !noDiscount)
        total *= Discount() / 100 + 1;
    SetTotalPrice(total);
}

// --- the item ------------------------------------------------------------------------

TBasketItem::TBasketItem()
    : QuoteCalc(m_record, TBasketItemCalcData::QuoteSide)
    , OrderCalc(m_record, TBasketItemCalcData::OrderSide)
{
    SetTableName(OrderItemTable);
}

// Replaces the details with what the blob column holds; the price and quantity columns are not
// involved.
void TBasketItem::ReadDetails(TZubDbsBase &database)
{
    QString text;
    GetBlobText(database, DetailsField, text);
    Details.FromText(DetailSeparator, text);
}

void TBasketItem::WriteDetails(TZubDbsBase &database)
{
    SetBlobText(database, DetailsField, Details.ToText(DetailSeparator));
}

void TBasketItem::LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    TZubOrderBaseDatenSatz::LoadFromRecord(database, record, remember);
    ReadDetails(database);
}

void TBasketItem::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    // The row has to be loaded first, as the loop below rewrites values it finds in the record.
    TZubOrderBaseDatenSatz::LoadByKey(database, keyValues);
    // the stored texts in the program's own number form
    for (TBasketItemCalcData *calc : { &QuoteCalc, &OrderCalc }) {
        // Each setter stores what its getter has just parsed, which changes the notation and not
        // the amount. Package price, package quantity, tax and pack size are not rewritten by this
        // loop.
        calc->SetItemPrice(calc->ItemPrice());
        calc->SetUserQuantity(calc->UserQuantity());
        calc->SetQuantity(calc->Quantity());
        calc->SetDiscount(calc->Discount());
        calc->SetLimit(calc->Limit());
        calc->SetTotalPrice(calc->TotalPrice());
    }
}

// Row and details are two separate writes with no transaction opened here. A caller that needs
// both or neither has to supply one, as TBasket::SaveToDatabase does.
void TBasketItem::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    TZubOrderBaseDatenSatz::Insert(database, errorLines);
    WriteDetails(database);
}

void TBasketItem::Update(TZubDbsBase &database, QStringList *errorSink)
{
    TZubOrderBaseDatenSatz::Update(database, errorSink);
    WriteDetails(database);
}

// The calculators copy after Assign, so their prices and quantities are the last values written to
// those columns.
void TBasketItem::CopyFrom(TZubDbsBase &database, const TBasketItem &other)
{
    Assign(&database, other);
    Details.Assign(&other.Details);
    QuoteCalc.CopyFrom(other.QuoteCalc);
    OrderCalc.CopyFrom(other.OrderCalc);
}

int TBasketItem::ItemKind() const
{
    return ItemKindByName(m_record.ValueOrEmpty(u"OI_TYPE"_s));
}

void TBasketItem::SetItemKind(int kind)
{
    SetFieldValueOf(u"OI_TYPE"_s, ItemKindName(kind));
}

bool TBasketItem::IsInQuote() const
{
    return QuoteCalc.InStage();
}

bool TBasketItem::IsInOrder() const
{
    return OrderCalc.InStage();
}

// Changes the flag alone. The stored total keeps its value until QuoteCalc.Recalculate runs.
void TBasketItem::SetInQuote(bool value)
{
    m_record.SetBoolValue(u"OI_ISQUOTE"_s, value);
}

// As with the quote flag, the order total stays as it was until OrderCalc.Recalculate runs.
void TBasketItem::SetInOrder(bool value)
{
    m_record.SetBoolValue(u"OI_ISORDER"_s, value);
}

bool TBasketItem::IsManualItem() const
{
    switch (ItemKind()) {
    case BasketItemKind::Mechanik:
        return m_record.ValueOrEmpty(u"OI_KVARI"_s).isEmpty()
            && m_record.ValueOrEmpty(u"OI_KVER"_s).isEmpty()
            && m_record.ValueOrEmpty(u"OI_KLFDNR"_s).isEmpty();
    case BasketItemKind::EDocu:
        return false;
    default:
        throw QKException(u"Not implemented"_s);
    }
}

void TBasketItem::GetDetailValue(int index, QString &value) const
{
    // Leaves value as the caller passed it, so a variable reused in a loop keeps its previous
    // content.
    if (index < 0 || index >= DetailCount())
        return;
    QString key;
    Details.GetPair(index, key, value);
}

// Part keys and quantities have columns of their own in the record and are taken from there under
// their catalogue names. Whatever has no such column is looked up in the details under its full
// name. SetFieldValue has to keep the same mapping, or a value written under a name would not be
// read back under it.
QString TBasketItem::GetFieldValue(const QString &name, bool usage) const
{
    QString table;
    QString field;
    SplitTableAndField(name, table, field);
    if (table == OrderItemTable)
        return m_record.Value(field);
    if (table == ZubTable::KATALOG) {
        if (field == u"K_VARI")
            return m_record.ValueOrEmpty(u"OI_KVARI"_s);
        if (field == u"K_VER")
            return m_record.ValueOrEmpty(u"OI_KVER"_s);
        if (field == u"K_LFDNR")
            return m_record.ValueOrEmpty(u"OI_KLFDNR"_s);
        // The quantity shown under a catalogue name is the effective one of the quote side, also
        // for an item that is in the order.
        if (field == u"K_MENGE")
            return QuoteCalc.Quantity().ToText();
    } else if (table == ZubTable::MAT && !usage) {
        if (field == u"M_MATNR")
            return m_record.ValueOrEmpty(u"OI_MATNR"_s);
        if (field == u"M_VER")
            return m_record.ValueOrEmpty(u"OI_MVER"_s);
    } else if (table == ZubTable::EPARTLINK && field == u"EP_QUANT") {
        return QuoteCalc.Quantity().ToText();
    }
    // A usage column T.F is kept under the key T.F.V, so it can stand beside the plain value of
    // the same field.
    return Details.GetValueDef(usage ? name + u".V"_s : name);
}

void TBasketItem::SetFieldValue(const QString &name, bool usage, const QString &value)
{
    QString table;
    QString field;
    SplitTableAndField(name, table, field);
    if (table == OrderItemTable) {
        CheckField(field);
        m_record.SetValue(field, value);
        return;
    }
    if (table == ZubTable::KATALOG
        && (field == u"K_VARI" || field == u"K_VER" || field == u"K_LFDNR")) {
        // Dropping the first two characters turns K_VARI into VARI and so into OI_KVARI; the other
        // two keys follow the same pattern. A new key fits here only if its names do too.
        m_record.SetValue(u"OI_K"_s + field.mid(2), value);
        return;
    }
    if ((table == ZubTable::KATALOG && field == u"K_MENGE")
        || (table == ZubTable::EPARTLINK && field == u"EP_QUANT")) {
        // Sets the effective quantity only. The entered quantity and the total stay as they are
        // until the caller sets or recalculates them.
        QuoteCalc.SetQuantity(TZubDecimal::Parse(value));
        return;
    }
    if (table == ZubTable::MAT && !usage && (field == u"M_MATNR" || field == u"M_VER")) {
        m_record.SetValue(field == u"M_MATNR" ? u"OI_MATNR"_s : u"OI_MVER"_s, value);
        return;
    }
    Details.SetValue(usage ? name + u".V"_s : name, value);
}

QString TBasketItem::GetDisplayText(const TStuecklistenFeldTyp &column, TVisObject *formatter,
    bool visual, const QString &language) const
{
    const int kind = ItemKind();
    const QString key = column.GetKey(kind, false);
    QString table;
    QString field;
    SplitTableAndField(key, table, field);
    const QString value = GetFieldValue(key, column.Verwendungsfeld);
    // Prices are handled before the formatter is considered and get two decimals with or without
    // visual. What visual changes is the notation, through DisplayAmountText.
    if (IsPriceColumn(key)) {
        const TZubDecimal amount = TZubDecimal::Parse(value);
        return visual ? DisplayAmountText(amount, 2) : amount.ToFixedText(2);
    }
    if (visual && table != OrderItemTable && formatter != nullptr)
        return formatter->GetHtmlText(
            table, field, value, TVisObject::TypeOfField, true, nullptr, language);
    return value;
}

QString TBasketItem::GetAddDataText(const TStuecklistenFelderTyp &columns, TVisObject *formatter,
    bool html, const QString &language) const
{
    const int kind = ItemKind();
    if (!columns.AddDataInfos.HasKind(kind))
        return QString();
    QStringList parts;
    for (const QString &name : columns.AddDataInfos.GetKindFields(kind)) {
        QString value = GetFieldValue(name, false);
        QString table;
        QString field;
        SplitTableAndField(name, table, field);
        if (html && table != OrderItemTable && formatter != nullptr)
            value = formatter->GetHtmlText(
                table, field, value, TVisObject::TypeOfField, false, nullptr, language);
        // Tested after formatting, so a value whose HTML turns out empty leaves no blank line
        // either.
        if (!value.isEmpty())
            parts += value;
    }
    if (!html)
        return parts.join(u"\r\n"_s);
    return u"<html>"_s + parts.join(u"<br>"_s) + u"</html>"_s;
}

// --- columns -------------------------------------------------------------------------------

bool IsPriceColumn(const QString &name)
{
    // Tax, discount and quantity columns are not listed, so GetDisplayText returns their stored
    // text unchanged. A new price column has to be added for both sides.
    static const QStringList Prices { u"OI_QITEMPRICE"_s, u"OI_QUOIPRICE"_s, u"OI_QLIMIT"_s,
        u"OI_QPRICE"_s, u"OI_OITEMPRICE"_s, u"OI_OUOIPRICE"_s, u"OI_OLIMIT"_s, u"OI_OPRICE"_s };
    QString table;
    QString field;
    SplitTableAndField(name, table, field);
    return table == OrderItemTable && Prices.contains(field);
}

// Gives one value per column in column order, the layout SetOrderFieldValues expects back.
void GetOrderFieldValues(
    const TBasketItem &item, const TStuecklistenFelderTyp &columns, QStringList &values)
{
    values.clear();
    const int kind = item.ItemKind();
    for (int i = 0; i < columns.Count(); ++i) {
        const TStuecklistenFeldTyp &column = *columns.GetItem(i);
        values += item.GetFieldValue(column.GetKey(kind, false), column.Verwendungsfeld);
    }
}

void SetOrderFieldValues(TBasketItem &item, const TStuecklistenFelderTyp &columns,
    const QStringList &values, const QString &quantityText, const QStringList *addDataValues)
{
    // Read once before the loop, so a column that writes OI_TYPE can't switch the keys of the
    // columns after it.
    const int kind = item.ItemKind();
    for (int i = 0; i < columns.Count(); ++i) {
        const TStuecklistenFeldTyp &column = *columns.GetItem(i);
        item.SetFieldValue(column.GetKey(kind, false), column.Verwendungsfeld, values.at(i));
    }
    if (addDataValues && columns.AddDataInfos.HasKind(kind)) {
        const QStringList &names = columns.AddDataInfos.GetKindFields(kind);
        // Stops at the shorter list: surplus values are ignored, and fields without a value keep
        // what they had.
        for (qsizetype i = 0; i < names.size() && i < addDataValues->size(); ++i)
            item.SetFieldValue(names.at(i), false, addDataValues->at(i));
    }
    if (columns.IndexOfQuantityField() >= 0) {
        TZubDecimal quantity;
        // By the time a bad text raises, the columns and the additional data have already been set
        // on the item.
        if (!TZubDecimal::TryParse(quantityText, quantity))
            throw QKException(u"'%1' is not a valid floating point value"_s.arg(quantityText));
        // Comes after the columns, so this quantity wins over one set through a quantity column
        // above. The total is not recalculated here.
        item.QuoteCalc.SetQuantity(quantity);
        item.QuoteCalc.SetUserQuantity(item.QuoteCalc.Quantity());
    }
}
