/*
 * Turns one quote or order into texts addressed by names of the form group.field. Load fetches the
 * order and then builds the item layout and the list of value names, which GetGroups and GetFields
 * offer for choice. GetValue takes such a name apart and passes it to the item, charge,
 * miscellaneous or address branch. Stage is shared by these steps: it selects the layout, the
 * items counted and summed, and the delivery address, so it must be set before Load. Address and
 * logo values also need the database given to Load.
 */
#include "quotation/zub_order_data.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_string_utils.h"
#include "orders/zub_order_database.h"
#include "orders/zub_order_items.h"
#include "orders/zub_order_lists.h"
#include "orders/zub_order_records.h"
#include "ui/zub_translate.h"

#include <QDate>
#include <QLocale>

#include <array>

using namespace Qt::StringLiterals;

// Only the first eight characters count: "20240315103000" is read as 15 March 2024. An empty or
// unreadable stamp gives today's date, so the result never shows that the stamp was missing.
QString OrderStampAsDate(const QString &stamp)
{
    QDate date = QDate::fromString(stamp.left(8), u"yyyyMMdd"_s);
    if (!date.isValid())
        date = QDate::currentDate();
    return DisplayDateText(date);
}

namespace
{

struct TAddressGroupRow {
    QStringView Name;
    QStringView Caption;
};

// The order of the rows is fixed: their indexes 0 to 3 are the group numbers that GetAddressValue
// switches on.
constexpr std::array<TAddressGroupRow, 4> AddressGroups = { {
    { u"Supplier", u"!!Lieferant" },
    { u"Buyer", u"!!Händler" },
    { u"Bill", u"!!Rechnungsadresse" },
    { u"Deliver", u"!!Lieferadresse" },
} };

// Where an address field's value comes from: the user record (U_...) or
// the address (A_...).
struct TAddressFieldRow {
    QStringView Name;
    QStringView Caption;
    QStringView Column;
};

// The prefix of the column decides which record GetAddressValue reads, and HasAddress relies on it
// too. The first row also serves as the fallback of IndexOfAddressField.
constexpr std::array<TAddressFieldRow, 14> AddressFields = { {
    { u"KndID", u"!!Kundennummer", u"U_CUSTNO" },
    { u"Name", u"!!Name", u"A_NAME" },
    { u"UserName", u"!!Benutzer", u"U_NAME" },
    { u"Contact", u"!!Kontakt / Abteilung", u"A_CONTACT" },
    { u"Street", u"!!Straße / Postfach", u"A_STREET" },
    { u"Zip", u"!!PLZ", u"A_ZIPCODE" },
    { u"City", u"!!Ort", u"A_CITY" },
    { u"Country", u"!!Country", u"A_COUNTRY" },
    { u"Phone", u"!!Telefon", u"A_PHONE" },
    { u"Fax", u"!!Fax", u"A_FAX" },
    { u"Email", u"!!E-Mail", u"A_EMAIL" },
    { u"Url", u"!!URL", u"U_URL" },
    { u"Company", u"!!Firma", u"U_COMPANY" },
    { u"AddrId", u"!!Kunden-ID", u"A_ADRESSID" },
} };

struct TNameCaption {
    QStringView Name;
    QStringView Caption;
};

// TAddChargesFieldValue
constexpr std::array<TNameCaption, 3> ChargeFields = { {
    { u"TEXT", u"!!Text" },
    { u"AMOUNT", u"!!Betrag" },
    { u"TAX", u"!!Steuer" },
} };

// THeaderFieldValue
constexpr std::array<TNameCaption, 6> HeaderFields = { {
    { u"HEADER-INFO", u"!!Zusatzinformationen" },
    { u"HEADER-TOTALS", u"!!Summen" },
    { u"HEADER-ADDCHARGES", u"!!Zusatzkosten" },
    { u"HEADER-ADRESS", u"!!Adressen" },
    { u"HEADER-BASKET", u"!!Warenkorb" },
    { u"DEALER-LOGO", u"!!Firmenlogo" },
} };

// Tells GetMiscValue where a value comes from: a column of the order, one of its details, the
// delivery term's text, or a calculation.
enum TMiscSource : quint8 { msColumn = 0, msDetail = 1, msDeliveryTerm = 2, msComputed = 3 };

// TMiscFieldValue
struct TMiscFieldRow {
    QStringView Name;
    QStringView Caption;
    quint8 Source;
    bool Amount;
};

// For column and detail rows the name is itself the key passed to the order, so renaming one
// changes what is read. Computed names are compared one by one in GetMiscValue. The first row
// supplies the caption for unknown names.
constexpr std::array<TMiscFieldRow, 32> OrderMiscFields = { {
    { u"O_DISPID", u"!!Angebotsnummer", msColumn, false },
    { u"O_COMMENT", u"!!Kommentar", msColumn, false },
    { u"O_CTIME", u"!!Erstellungsdatum", msColumn, false },
    { u"O_CUSER", u"!!Ersteller", msColumn, false },
    { u"O_QFTIME", u"!!Erstellungsdatum Angebot", msColumn, false },
    { u"O_QFUSER", u"!!Ersteller Angebot", msColumn, false },
    { u"O_OFTIME", u"!!Erstellungsdatum Bestellung", msColumn, false },
    { u"O_OFUSER", u"!!Ersteller Bestellung", msColumn, false },
    { u"O_BASEWKZ", u"!!Basiswährung", msColumn, false },
    { u"O_BASELKZ", u"!!Basis-Länderkennzeichen", msColumn, false },
    { u"O_USEWKZ", u"!!Verwendete Währung", msColumn, false },
    { u"O_USELKZ", u"!!Verwendetes Länderkennzeichen", msColumn, false },
    { u"O_FACTOR", u"!!Umrechnungsfaktor", msColumn, false },
    { u"DeliveryTerm", u"!!Lieferbedingungen:", msDeliveryTerm, false },
    { u"NamedPlace", u"!!Bestimmungsort", msDetail, false },
    { u"PaymentTerm", u"!!Zahlungsbedingungen", msDetail, false },
    { u"Validity", u"!!Angebot gültig bis", msDetail, false },
    { u"TransportType", u"!!Versandart", msDetail, false },
    { u"AdditionalComments", u"!!Zusatzvereinbarungen", msDetail, false },
    { u"DiscountGroup", u"!!Rabatt-Gruppe:", msDetail, false },
    { u"OrderNumber", u"!!Bestellnummer", msDetail, false },
    { u"POS-NO", u"!!Bestellpositionsnummer", msComputed, false },
    { u"ITEMSUM-NoTax", u"!!Zwischensumme Warenkorbeinträge", msComputed, true },
    { u"ITEMSUM-Tax", u"!!Steuer Warenkorbeinträge", msComputed, true },
    { u"ITEMSUM-Total", u"!!Summe Warenkorbeinträge", msComputed, true },
    { u"AddCharge-NoTax", u"!!Zwischensumme Zusatzkosten", msComputed, true },
    { u"AddCharge-Tax", u"!!Steuer Zusatzkosten", msComputed, true },
    { u"AddCharge-Total", u"!!Summe Zusatzkosten", msComputed, true },
    { u"TOTAL-NOTAX", u"!!Summe vor Steuer", msComputed, true },
    { u"TOTAL-TAX", u"!!Steuer", msComputed, true },
    { u"TOTAL-PRICE", u"!!Gesamtsumme", msComputed, true },
    { u"CURRENCY", u"!!Währung", msComputed, false },
} };

// The comparison is exact, including case. The pointer leads into the constant table and so stays
// valid.
const TMiscFieldRow *FindMisc(const QString &name)
{
    for (const TMiscFieldRow &row : OrderMiscFields) {
        if (row.Name == name)
            return &row;
    }
    return nullptr;
}

// An unknown name gets the caption of the first row, not an empty text.
template <size_t N> QString CaptionOf(const std::array<TNameCaption, N> &rows, const QString &name)
{
    for (const TNameCaption &row : rows) {
        if (row.Name == name)
            return TranslateW(row.Caption.toString());
    }
    return TranslateW(rows[0].Caption.toString());
}

// A number with "," or "." as decimal separator; 0 when it is none.
TZubDecimal ReadAmount(const QString &text)
{
    return TZubDecimal::Parse(text);
}

// Matches the complete name only. A name with a third part, or several names joined by "|", is not
// taken for a price and keeps the text the item gave.
bool IsItemPriceColumn(const QString &name)
{
    static const QStringList columns = {
        u"ORDERITEM.OI_QITEMPRICE"_s,
        u"ORDERITEM.OI_QUOIPRICE"_s,
        u"ORDERITEM.OI_QLIMIT"_s,
        u"ORDERITEM.OI_QPRICE"_s,
        u"ORDERITEM.OI_OITEMPRICE"_s,
        u"ORDERITEM.OI_OUOIPRICE"_s,
        u"ORDERITEM.OI_OLIMIT"_s,
        u"ORDERITEM.OI_OPRICE"_s,
    };
    return columns.contains(name);
}

// Merges the layout at the key into the item layout: an entry only when
// none of its names is there yet.
void MergeLayout(TStuecklistenFelderTyp &target, TZubConfig &config, const QString &key, bool old)
{
    // Entries already in the target win over those read here, so the order of the MergeLayout
    // calls sets which layout has precedence.
    TStuecklistenFelderTyp read;
    read.ReadFromConfig(config, key, old, true);
    target.AddMissing(read);
}

// The new form (Ex) of a quote or order list from database version 4.9 when
// it exists, else the old form.
void MergeStageLayout(TStuecklistenFelderTyp &target, TZubConfig &config, const QString &section)
{
    const QString ex = section + u"\\BasketItemFieldsEx"_s;
    // The small tolerance lets a version stored as a floating-point number just under 4.9 still
    // count as 4.9. The choice also sets the flag for the old format, so key and format have to
    // change together.
    const bool newForm = config.GetDatabaseVersion() >= 4.9 - 1e-9 && config.KeyExists(ex);
    MergeLayout(target, config, newForm ? ex : section + u"\\BasketItemFields"_s, !newForm);
}

} // namespace

// An empty order exists from the start, so m_order can be dereferenced before Load has run.
TZubOrderData::TZubOrderData()
    : m_order(std::make_unique<TOrder>())
{
}

TZubOrderData::~TZubOrderData() = default;

// An index outside the table gives an empty string, as in the three getters that follow.
QString TZubOrderData::GetAddressGroupName(int index)
{
    return index >= 0 && index < int(AddressGroups.size())
        ? AddressGroups[size_t(index)].Name.toString()
        : QString();
}

QString TZubOrderData::GetAddressFieldName(int index)
{
    return index >= 0 && index < int(AddressFields.size())
        ? AddressFields[size_t(index)].Name.toString()
        : QString();
}

QString TZubOrderData::GetAddressGroupCaption(int index)
{
    return index >= 0 && index < int(AddressGroups.size())
        ? TranslateW(AddressGroups[size_t(index)].Caption.toString())
        : QString();
}

QString TZubOrderData::GetAddressFieldCaption(int index)
{
    return index >= 0 && index < int(AddressFields.size())
        ? TranslateW(AddressFields[size_t(index)].Caption.toString())
        : QString();
}

// An unknown name yields 0, the index of "KndID", so a caller can't tell it from a real match.
// IndexOfAddressGroup differs and reports -1.
int TZubOrderData::IndexOfAddressField(const QString &name)
{
    int found = 0;
    for (int i = 0; i < int(AddressFields.size()); ++i) {
        if (AddressFields[size_t(i)].Name == name)
            found = i;
    }
    return found;
}

// GetValue and the caption methods use the -1 to tell address groups from the other groups.
int TZubOrderData::IndexOfAddressGroup(const QString &name)
{
    for (int i = 0; i < int(AddressGroups.size()); ++i) {
        if (AddressGroups[size_t(i)].Name == name)
            return i;
    }
    return -1;
}

bool TZubOrderData::IsOrderFinished() const
{
    return m_order && m_order->IsOrderFinished();
}

bool TZubOrderData::IsQuoteFinished() const
{
    return m_order && m_order->IsQuoteFinished();
}

// An entry can have a different key for each kind of item. The non-empty keys are joined in the
// order of the kinds, so "T.A" and "T.B" make "T.A|T.B"; GetItemValue splits the name at the same
// character.
QString TZubOrderData::EntryName(const TStuecklistenFeldTyp &entry)
{
    QStringList names;
    for (int kind = 0; kind < BasketItemKind::Count; ++kind) {
        const QString name = entry.GetKey(kind, true);
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(u'|');
}

// The exact composite name is tried first; only then does the layout's own best match decide,
// which may return null.
const TStuecklistenFeldTyp *TZubOrderData::FindEntry(const QString &name) const
{
    for (int i = 0; i < m_layout.Count(); ++i) {
        if (EntryName(*m_layout.GetItem(i)) == name)
            return m_layout.GetItem(i);
    }
    return m_layout.FindBestMatch(name);
}

// Rebuilds the layout and the value names from nothing. It reads the order's id, its finished
// state and Stage, so a later change to one of these has no effect on the names until this runs
// again.
void TZubOrderData::LoadFieldConfig(TZubConfig &config)
{
    m_valueNames.clear();
    m_layout.Clear();
    const bool simple = config.GetDatabaseVersion() >= 4.9 - 1e-9
        && config.KeyExists(u"DATABASE\\BestellfelderSimple"_s);
    // The general layout is merged first, so its entries take precedence over those of the quote
    // and order layouts.
    MergeLayout(m_layout, config,
        simple ? u"DATABASE\\BestellfelderSimple"_s : u"DATABASE\\Bestellfelder"_s, !simple);
    const QString quote = u"QUOTATION\\Quote"_s;
    const QString order = u"QUOTATION\\Order"_s;
    // Without an order id there is no stage to go by, so both layouts are merged, the quote's
    // before the order's.
    if (m_order->Id().isEmpty()) {
        MergeStageLayout(m_layout, config, quote);
        MergeStageLayout(m_layout, config, order);
    } else if (IsOrderFinished() && Stage == 1) {
        // The order layout needs both a finished order and Stage 1; a finished order viewed at
        // Stage 0 gets the quote layout.
        MergeStageLayout(m_layout, config, order);
    } else {
        MergeStageLayout(m_layout, config, quote);
    }

    // Names are kept once, in the order of their first appearance, which is also the order in
    // which groups and fields are listed later.
    const auto add = [this](QStringView group, const QString &field) {
        const QString name = group.toString() + u'.' + field;
        if (!m_valueNames.contains(name))
            m_valueNames.append(name);
    };
    for (int i = 0; i < m_layout.Count(); ++i)
        add(PosGroup, EntryName(*m_layout.GetItem(i)));
    for (const TNameCaption &charge : ChargeFields)
        add(ChargesGroup, charge.Name.toString());
    // Each of the 4 address groups is paired with each of the 14 fields, which makes 56 names such
    // as "Supplier.City".
    for (const TAddressGroupRow &group : AddressGroups) {
        for (const TAddressFieldRow &field : AddressFields)
            add(group.Name, field.Name.toString());
    }
    for (const TMiscFieldRow &misc : OrderMiscFields)
        add(MiscGroup, misc.Name.toString());
}

void TZubOrderData::Load(const QString &orderId, TZubConfig &config, TZubDbsBase *database)
{
    // The pointer is kept for later address and logo queries, so the database must outlive them.
    // Null is allowed: the order is then cleared and those queries give empty texts.
    m_database = database;
    if (database)
        m_order->LoadById(*database, orderId);
    else
        m_order->Clear();
    // Must follow the loading of the order, because the choice of layouts depends on its id and
    // state.
    LoadFieldConfig(config);
}

namespace
{

// Mode 2 admits the charges and miscellaneous groups; any other mode admits everything except
// charges. The miscellaneous group thus appears in both.
bool GroupQualifies(const QString &group, int mode)
{
    if (mode == 2)
        return group == TZubOrderData::ChargesGroup || group == TZubOrderData::MiscGroup;
    return group != TZubOrderData::ChargesGroup;
}

} // namespace

void TZubOrderData::GetGroups(QStringList &list, int mode) const
{
    list.clear();
    for (const QString &name : m_valueNames) {
        // The group is the part before the first point; further points belong to the field name.
        const QString group = name.section(u'.', 0, 0);
        if (GroupQualifies(group, mode) && !list.contains(group))
            list.append(group);
    }
}

void TZubOrderData::GetFields(const QString &group, QStringList &list, int mode) const
{
    list.clear();
    if (!GroupQualifies(group, mode))
        return;
    // The point is part of the prefix, so a group whose name merely begins with this one is not
    // matched.
    const QString prefix = group + u'.';
    for (const QString &name : m_valueNames) {
        if (name.startsWith(prefix))
            list.append(name.mid(prefix.size()));
    }
}

// The groups are told apart by name alone, whether or not the loaded layout has fields for them;
// an unknown group gives an empty caption.
QString TZubOrderData::GetGroupCaption(const QString &group) const
{
    if (group == PosGroup)
        return TranslateW(u"!!Bestellpositionen"_s);
    if (const int index = IndexOfAddressGroup(group); index >= 0)
        return GetAddressGroupCaption(index);
    if (group == MiscGroup)
        return TranslateW(u"!!sonstige Bestellfelder"_s);
    if (group == ChargesGroup)
        return TranslateW(u"!!Zusatzkosten"_s);
    return QString();
}

QString TZubOrderData::GetHeaderCaption(const QString &name) const
{
    const QString prefix = HeaderGroup.toString() + u'.';
    // The name may come with or without the group prefix. An unknown one gets the caption of
    // "HEADER-INFO", the first header row.
    return CaptionOf(HeaderFields, name.startsWith(prefix) ? name.mid(prefix.size()) : name);
}

// The language applies only to item positions, whose captions come from the layout's multilingual
// texts. The other groups are translated by TranslateW without a language given.
QString TZubOrderData::GetFieldCaption(
    const QString &group, const QString &field, const QString &language) const
{
    if (group == PosGroup) {
        const TStuecklistenFeldTyp *entry = FindEntry(field);
        return entry ? entry->Text.GetText(language) : QString();
    }
    if (group == MiscGroup) {
        const TMiscFieldRow *row = FindMisc(field);
        return TranslateW((row ? row->Caption : OrderMiscFields[0].Caption).toString());
    }
    if (IndexOfAddressGroup(group) >= 0)
        return GetAddressFieldCaption(IndexOfAddressField(field));
    if (group == ChargesGroup)
        return CaptionOf(ChargeFields, field);
    return QString();
}

QString TZubOrderData::GetItemValue(
    const TBasketItem &item, const QString &name, QString &typedName) const
{
    // The typed name is the entry's key for this item's own kind. Without a matching entry it is
    // left untouched, which is why GetValue clears it beforehand.
    if (const TStuecklistenFeldTyp *entry = FindEntry(name))
        typedName = entry->GetKey(item.ItemKind(), true);
    QStringList values;
    // Each alternative is asked of the item in turn. "T.A" asks for field "T.A"; a third part, as
    // in "T.A.X", only sets the flag in the call and its text is not used. A piece without a point
    // is skipped.
    for (const QString &alternative : name.split(u'|')) {
        const QStringList parts = alternative.split(u'.');
        if (parts.size() < 2)
            continue;
        const QString value = item.GetFieldValue(parts[0] + u'.' + parts[1], parts.size() > 2);
        if (!value.isEmpty())
            values.append(value);
    }
    // Should several alternatives yield a value, all of them are kept, one per line.
    return values.join(u"\r\n"_s);
}

QString TZubOrderData::GetValue(int position, int charge, bool formatted, TZubConfig &config,
    QString &typedName, const QString &name)
{
    typedName.clear();
    // Only the first point separates group and field, because item names contain points of their
    // own: after the group, "T.A|T.B" stays whole. A name without a point is a group with an empty
    // field.
    const qsizetype point = name.indexOf(u'.');
    const QString group = point < 0 ? name : name.left(point);
    QString field = point < 0 ? QString() : name.mid(point + 1);
    if (group == PosGroup) {
        // The position counts from 0 among the items of the current stage only, so it has to be
        // translated into an index of the whole item list.
        const int index = m_order->Items.IndexOfNthInStage(Stage, position);
        if (position < 0 || index < 0)
            return QString();
        QString value = GetItemValue(*m_order->Items.GetItem(index), field, typedName);
        // Item prices get their currency whatever the formatted flag says. An empty price text is
        // read as 0 and so appears as a zero amount.
        if (IsItemPriceColumn(field))
            value = FormatAmountWithCurrency(config, m_order->UseWkz(), false, ReadAmount(value));
        return value;
    }
    if (group == ChargesGroup) {
        // Charges are counted from 0 and do not depend on Stage.
        if (charge < 0 || charge >= m_order->Charges.Count())
            return QString();
        const TAdditionalCharge &item = *m_order->Charges.GetItem(charge);
        if (field == u"TEXT"_s)
            return item.Description;
        if (field == u"AMOUNT"_s)
            return FormatAmountWithCurrency(config, m_order->UseWkz(), false, item.Amount);
        if (field == u"TAX"_s)
            return LocaleAmountText(item.Tax, 1) + u" %"_s;
        return QString();
    }
    if (group == MiscGroup) {
        // Either date name stands for the date of the stage reached. The order is tested last and
        // so wins: once it is finished, "O_QFTIME" also returns the order date. If neither is
        // finished, the name stays as asked.
        if (field == u"O_QFTIME"_s || field == u"O_OFTIME"_s) {
            if (IsQuoteFinished())
                field = u"O_QFTIME"_s;
            if (IsOrderFinished())
                field = u"O_OFTIME"_s;
        }
        return GetMiscValue(position, field, formatted, config);
    }
    if (const int index = IndexOfAddressGroup(group); index >= 0)
        return GetAddressValue(index, field);
    return QString();
}

// The position matters only for "POS-NO". Stage determines the item and total sums, while the
// charge sums are the same for both stages.
QString TZubOrderData::GetMiscValue(
    int position, const QString &field, bool formatted, TZubConfig &config)
{
    const TMiscFieldRow *row = FindMisc(field);
    if (!row)
        return QString();
    const int stage = Stage;
    QString value;
    switch (row->Source) {
    case msColumn:
        value = m_order->GetFieldText(field);
        // Only these two stamps are turned into dates here; the creation stamp "O_CTIME" keeps its
        // stored form even when formatted.
        if (formatted && (field == u"O_QFTIME"_s || field == u"O_OFTIME"_s))
            value = OrderStampAsDate(value);
        break;
    case msDetail:
        value = m_order->GetDetail(field);
        if (formatted && field == u"Validity"_s)
            value = OrderStampAsDate(value);
        break;
    case msDeliveryTerm:
        // The detail holds the term's code, which is first exchanged for its text and then
        // translated.
        value = TranslateW(DeliveryTermText(m_order->GetDetail(field)));
        break;
    default: {
        // Positions count from 0 internally and from 1 for the reader: position 0 gives "1". This
        // returns at once, so no currency is added.
        if (field == u"POS-NO"_s)
            return QString::number(position + 1);
        if (field == u"CURRENCY"_s)
            return config.GetCurrency();
        const TAdditionalCharges &charges = m_order->Charges;
        // A new computed row in the table needs its own branch below; without one the amount keeps
        // its initial value and is still returned as a number.
        TZubDecimal amount;
        if (field == u"ITEMSUM-NoTax"_s)
            amount = m_order->Items.SumTotal(stage);
        else if (field == u"ITEMSUM-Tax"_s)
            amount = m_order->Items.SumTax(stage);
        else if (field == u"ITEMSUM-Total"_s)
            amount = m_order->Items.SumGross(stage);
        else if (field == u"AddCharge-NoTax"_s)
            amount = charges.SumTaxed() + charges.SumUntaxed();
        else if (field == u"AddCharge-Tax"_s)
            amount = charges.SumTax();
        else if (field == u"AddCharge-Total"_s)
            amount = charges.SumGross();
        else if (field == u"TOTAL-NOTAX"_s)
            amount = m_order->SumNet(stage);
        else if (field == u"TOTAL-TAX"_s)
            amount = m_order->SumTax(stage);
        else if (field == u"TOTAL-PRICE"_s)
            amount = m_order->SumGross(stage);
        // every computed row is an amount: shown in the order's currency,
        // raw the plain number
        if (!formatted)
            return amount.ToText();
        return FormatAmountWithCurrency(config, m_order->UseWkz(), false, amount);
    }
    }
    if (row->Amount && formatted)
        value = FormatAmountWithCurrency(config, m_order->UseWkz(), false, ReadAmount(value));
    return value;
}

// Picks a pair of user and address ids for the group, loads that user from the database and reads
// one column. The user is loaded anew on each call, so asking for many fields costs as many loads.
QString TZubOrderData::GetAddressValue(int group, const QString &field) const
{
    if (!m_database)
        return QString();
    const TOrder &order = *m_order;
    QString userId;
    QString addressId;
    switch (group) {
    case 0:
        userId = order.SupplierId();
        addressId = order.SupplierAddressId();
        break;
    case 1:
        userId = order.DealerId();
        addressId = order.DealerAddressId();
        break;
    case 2:
        userId = order.UserId();
        addressId = order.BillingId();
        break;
    default:
        // Delivery goes to the user's delivery address when the order is direct or Stage is 0.
        // Otherwise it goes to the dealer, with the same ids as group 1.
        if (order.Direct() || Stage == 0) {
            userId = order.UserId();
            addressId = order.DeliveryId();
        } else {
            userId = order.DealerId();
            addressId = order.DealerAddressId();
        }
        break;
    }
    if (userId.isEmpty())
        return QString();
    TOrderUser user;
    user.LoadById(*m_database, userId);
    // The address has to be found even for fields of the user record: with an unknown address id,
    // "KndID" and "Company" are empty too.
    const TAddress *address = user.Addresses.FindById(addressId);
    if (!address)
        return QString();
    for (const TAddressFieldRow &row : AddressFields) {
        if (row.Name != field)
            continue;
        const QString column = row.Column.toString();
        // "U_CUSTNO" is read from the user, "A_CITY" from the address.
        return column.startsWith(u"U_"_s) ? user.GetRecord().ValueOrEmpty(column)
                                          : address->GetRecord().ValueOrEmpty(column);
    }
    return QString();
}

// Only the contents of the address count, not its id or data of the user record, and blanks count
// as empty. An address with nothing but an id is therefore reported as absent. Up to nine fields
// are queried, each with its own load of the user; the first filled one ends the search.
bool TZubOrderData::HasAddress(int group) const
{
    for (const TAddressFieldRow &row : AddressFields) {
        if (row.Column.startsWith(u"A_") && row.Name != u"AddrId"
            && !GetAddressValue(group, row.Name.toString()).trimmed().isEmpty())
            return true;
    }
    return false;
}

QString TZubOrderData::GetHeaderValue(const QString &name) const
{
    // Unlike GetHeaderCaption, this needs the name with its group prefix. The logo is the only
    // header with a value; the others give an empty text.
    if (name != HeaderGroup.toString() + u".DEALER-LOGO"_s || !m_database)
        return QString();
    // The result is the configured file name, empty by default; whether the file exists is not
    // tested here.
    return m_database->GetConfig().ReadFileName(u"QUOTATION\\Misc\\DealerLogo"_s, QString());
}

int TZubOrderData::GetPositionCount() const
{
    // Counts only the items of the current stage, so positions from 0 to this count less one suit
    // GetValue. Without an order the result is -1, while GetChargeCount gives 0.
    return m_order ? m_order->Items.CountInStage(Stage) : -1;
}

int TZubOrderData::GetChargeCount() const
{
    return m_order ? m_order->Charges.Count() : 0;
}
