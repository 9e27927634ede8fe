/*
 * Holds an order together with its items, additional charges and addresses, and loads, saves,
 * copies and totals them as one unit. The order row is written first, then the items as rows of
 * their own, while details, charges and addresses go into blob columns of the order row. Saving
 * runs in nested transactions, from the display number down to the items, so a failure at any
 * level is passed up and undoes the whole. Sums are taken from the totals stored in the items, so
 * these have to be recalculated beforehand. Finishing a quote or an order changes only the object
 * in memory until it is saved.
 */
#include "orders/zub_order_lists.h"

#include "orders/orders_logging.h"
#include "orders/zub_order_database.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"
#include "ui/zub_translate.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace
{

const QString Tab = u"\t"_s;

QString TwoDecimals(const TZubDecimal &value)
{
    return value.ToFixedText(2);
}

} // namespace

// --- the items -------------------------------------------------------------------------

TBasketItem *TBasket::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

// Takes ownership. The returned pointer survives further additions, because the vector moves only
// the owning pointers and not the items.
TBasketItem *TBasket::Add(std::unique_ptr<TBasketItem> item)
{
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

// Destroys the item, so pointers to it become invalid, and the items behind it move down by one
// index.
void TBasket::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_items.erase(m_items.begin() + index);
}

int TBasket::CountInStage(int stage) const
{
    if (stage != QuoteStage && stage != OrderStage)
        return 0;
    return int(std::count_if(m_items.begin(), m_items.end(), [stage](const auto &item) {
        return stage == QuoteStage ? item->IsInQuote() : item->IsInOrder();
    }));
}

// Turns a row number of a list filtered by stage into an index of the whole basket. n counts from
// 0.
int TBasket::IndexOfNthInStage(int stage, int n) const
{
    if (stage != QuoteStage && stage != OrderStage)
        return -1;
    for (int i = 0; i < Count(); ++i) {
        const TBasketItem &item = *m_items[size_t(i)];
        // n is counted down only for items in the stage, because the right side of && is skipped
        // for the others. With items in, out, in and n = 1, the first lowers n to 0, the second is
        // passed over and the result is index 2. A negative n never meets 0 and ends in -1.
        if ((stage == QuoteStage ? item.IsInQuote() : item.IsInOrder()) && n-- == 0)
            return i;
    }
    return -1;
}

int TBasket::IndexOfAssemblyItem(const QString &kVari, const QString &kVer, const QString &kLfdNr,
    const QString &matNr, const QString &mVer) const
{
    // Names and values are matched by position, so both lists have to be changed together. The
    // first matching item wins when a part occurs twice.
    const QStringList names { u"OI_KVARI"_s, u"OI_KVER"_s, u"OI_KLFDNR"_s, u"OI_MATNR"_s,
        u"OI_MVER"_s };
    const QStringList values { kVari, kVer, kLfdNr, matNr, mVer };
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->GetRecord().ValuesEqual(names, values))
            return i;
    }
    return -1;
}

int TBasket::IndexOfSchematicItem(const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, const QString &partNo,
    const QString &partVer) const
{
    const QStringList names { u"OI_SCHEMA"_s, u"OI_SCHEMAVER"_s, u"OI_ITEMTYPE"_s, u"OI_ITEMID"_s,
        u"OI_PARTNO"_s, u"OI_PARTVER"_s };
    const QStringList values { schema, schemaVer, itemType, itemId, partNo, partVer };
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->GetRecord().ValuesEqual(names, values))
            return i;
    }
    return -1;
}

void TBasket::Assign(TZubDbsBase &database, const TBasket &other)
{
    // Without this test, Clear would empty the source before anything was copied.
    if (&other == this)
        return;
    Clear();
    for (const auto &item : other.m_items) {
        // Each copy is built new and then filled, because an item's calculators refer to the
        // record of the item they were constructed with.
        auto copy = std::make_unique<TBasketItem>();
        copy->CopyFrom(database, *item);
        Add(std::move(copy));
    }
}

void TBasket::SetOrderId(const QString &id)
{
    for (const auto &item : m_items)
        item->SetOrderId(id);
}

void TBasket::SetAllInQuote(bool value)
{
    for (const auto &item : m_items)
        item->SetInQuote(value);
}

void TBasket::SetAllInOrder(bool value)
{
    for (const auto &item : m_items)
        item->SetInOrder(value);
}

// Adds the rows behind whatever the basket already holds; nothing is cleared here.
void TBasket::LoadFromDatabase(TZubDbsBase &database, const QString &orderId)
{
    TZubRecords rows;
    database.ReadRecords(rows, OrderItemTable, { orderId }, { u"OI_OID"_s });
    // The running numbers are texts, and plain text order would put 10 before 2.
    rows.SortTyped({ u"OI_LFDNR"_s }, { quint8(SortNatural) });
    for (int i = 0; i < rows.Count(); ++i) {
        auto item = std::make_unique<TBasketItem>();
        item->LoadFromRecord(database, *rows.GetRecord(i), true);
        Add(std::move(item));
    }
}

// Replaces the stored items as a whole instead of comparing them, so items deleted from the basket
// vanish from the table too. The transaction keeps the old rows if an insert fails. When an order
// is being saved it lies inside the order's own transaction, so the database object has to cope
// with nesting.
void TBasket::SaveToDatabase(TZubDbsBase &database, const QString &orderId)
{
    database.StartTransaction();
    try {
        database.DeleteWhere(OrderItemTable, { u"OI_OID"_s }, { orderId });
        for (int i = 0; i < Count(); ++i) {
            TBasketItem &item = *m_items[size_t(i)];
            item.SetOrderId(orderId);
            // Numbers are given afresh from 1, so the basket's order is what LoadFromDatabase
            // restores. After the second of three items is deleted, the remaining two are stored
            // as 1 and 2.
            item.SetLfdNr(QString::number(i + 1));
            item.Insert(database, nullptr);
        }
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

// Every stage other than QuoteStage reads the order side.
const TBasketItemCalcData &TBasket::Calc(const TBasketItem &item, int stage) const
{
    return stage == QuoteStage ? item.QuoteCalc : item.OrderCalc;
}

// Adds the stored totals without recalculating. An item outside the stage counts as 0 once
// Recalculate has run on it, since the stage flag is not looked at here.
TZubDecimal TBasket::SumTotal(int stage) const
{
    return std::accumulate(m_items.begin(), m_items.end(), TZubDecimal(),
        [&](const TZubDecimal &sum, const auto &item) { return sum + Calc(*item, stage).TotalPrice(); });
}

TZubDecimal TBasket::SumTax(int stage) const
{
    return std::accumulate(m_items.begin(), m_items.end(), TZubDecimal(), [&](const TZubDecimal &sum, const auto &item) {
        const TBasketItemCalcData &calc = Calc(*item, stage);
        // A total of 200 with 19 percent gives 38. The division comes last, so any cut at the last
        // decimal happens once, after the multiplication.
        return sum + calc.TotalPrice() * calc.Tax() / 100;
    });
}

TZubDecimal TBasket::SumGross(int stage) const
{
    return SumTotal(stage) + SumTax(stage);
}

// --- additional charges ------------------------------------------------------------------

TAdditionalCharge *TAdditionalCharges::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

// Takes ownership; the returned pointer stays valid until the charge is deleted or the list is
// cleared.
TAdditionalCharge *TAdditionalCharges::Add(std::unique_ptr<TAdditionalCharge> charge)
{
    m_items.push_back(std::move(charge));
    return m_items.back().get();
}

void TAdditionalCharges::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_items.erase(m_items.begin() + index);
}

TAdditionalCharge *TAdditionalCharges::AddCharge(
    const QString &description, const TZubDecimal &amount, const TZubDecimal &tax)
{
    auto charge = std::make_unique<TAdditionalCharge>();
    charge->Description = description;
    charge->Amount = amount;
    charge->Tax = tax;
    return Add(std::move(charge));
}

TAdditionalCharge *TAdditionalCharges::AddChargeFromText(
    const QString &description, const QString &amount, const QString &tax)
{
    return AddCharge(description, TZubDecimal::Parse(amount), TZubDecimal::Parse(tax));
}

void TAdditionalCharges::Assign(const TAdditionalCharges &other)
{
    // Clear would otherwise destroy the charges about to be copied.
    if (&other == this)
        return;
    Clear();
    for (const auto &charge : other.m_items)
        Add(std::make_unique<TAdditionalCharge>(*charge));
}

bool TAdditionalCharges::Contains(const QString &description) const
{
    return std::any_of(m_items.begin(), m_items.end(),
        [&](const auto &charge) { return charge->Description == description; });
}

// Writes three entries per charge, each followed by the separator, such as Description=Freight,
// Amount=12.50 and Tax=19.00. LoadFromText counts the entries in threes, so the description must
// not contain the separator.
QString TAdditionalCharges::SaveToText(const QString &separator) const
{
    // always with "." so that the text reads back the same under any locale
    QString text;
    for (const auto &charge : m_items) {
        text += u"Description="_s + charge->Description + separator;
        // Only two decimals are kept, so an amount with more comes back rounded from a saved
        // order.
        text += u"Amount="_s + TwoDecimals(charge->Amount) + separator;
        text += u"Tax="_s + TwoDecimals(charge->Tax) + separator;
    }
    return text;
}

// Replaces the current charges with those read from the text.
void TAdditionalCharges::LoadFromText(const QString &separator, const QString &text)
{
    Clear();
    QStringList parts;
    SplitString(parts, text, separator);
    // Only complete groups of three are read. The empty rest that may follow the last separator is
    // ignored: with seven parts, the groups at 0 and 3 are taken and the loop stops at 6.
    for (qsizetype start = 0; start + 3 <= parts.size(); start += 3) {
        const QStringList group = parts.mid(start, 3);
        // Entries are found by name, so their order within a group doesn't matter. The split is at
        // the first equals sign, which lets a description contain further ones. A missing name
        // gives an empty text.
        const auto value = [&group](QStringView name) {
            for (const QString &entry : group) {
                const qsizetype equals = entry.indexOf(u'=');
                if (equals >= 0 && QStringView(entry).left(equals) == name)
                    return entry.mid(equals + 1);
            }
            return QString();
        };
        AddChargeFromText(value(u"Description"), value(u"Amount"), value(u"Tax"));
    }
}

void TAdditionalCharges::ReadFromConfig(TZubConfig &config, const QString &key)
{
    Clear();
    // The count decides how many sub keys are read, numbered from 0. One that is missing still
    // gives a charge, with an empty description and zero values.
    const int count = config.ReadAttributeInteger(key, u"Count"_s, 0);
    for (int i = 0; i < count; ++i) {
        const QString charge = key + u"\\AdditionalCharge"_s + QString::number(i);
        AddCharge(config.ReadString(charge + u"\\Description"_s, QString()),
            TZubDecimal::FromDouble(config.ReadFloat(charge + u"\\Amount"_s, 0)),
            TZubDecimal::FromDouble(config.ReadFloat(charge + u"\\Tax"_s, 0)));
    }
}

void TAdditionalCharges::WriteToConfig(TZubConfig &config, const QString &key) const
{
    zubconfig::InUpdate(config, [&] {
        // Deleting the key first removes the sub keys of a longer list written earlier; the
        // numbered writes below would only overwrite the first ones.
        config.DeleteKey(key);
        config.WriteAttributeInteger(key, u"Count"_s, Count());
        for (int i = 0; i < Count(); ++i) {
            const TAdditionalCharge &charge = *m_items[size_t(i)];
            const QString sub = key + u"\\AdditionalCharge"_s + QString::number(i);
            config.WriteString(sub + u"\\Description"_s, charge.Description);
            // Stored as floating point, unlike in SaveToText, and turned back with FromDouble when
            // read.
            config.WriteFloat(sub + u"\\Amount"_s, charge.Amount.ToDouble());
            config.WriteFloat(sub + u"\\Tax"_s, charge.Tax.ToDouble());
        }
    });
}

TZubDecimal TAdditionalCharges::SumTaxed() const
{
    return std::accumulate(m_items.begin(), m_items.end(), TZubDecimal(),
        [](const TZubDecimal &sum, const auto &c) { return c->Tax > 0 ? sum + c->Amount : sum; });
}

TZubDecimal TAdditionalCharges::SumUntaxed() const
{
    return std::accumulate(m_items.begin(), m_items.end(), TZubDecimal(),
        [](const TZubDecimal &sum, const auto &c) { return c->Tax == 0 ? sum + c->Amount : sum; });
}

// With 100 at 19 percent and 50 at 0 percent, the taxed sum is 100, the untaxed 50 and the net sum
// 150. The tax is 19 and the gross sum 119 + 50 = 169.
TZubDecimal TAdditionalCharges::SumNet() const
{
    return SumTaxed() + SumUntaxed();
}

TZubDecimal TAdditionalCharges::SumTax() const
{
    return std::accumulate(m_items.begin(), m_items.end(), TZubDecimal(), [](const TZubDecimal &sum, const auto &c) {
        return c->Tax > 0 ? sum + c->Tax * c->Amount / 100 : sum;
    });
}

TZubDecimal TAdditionalCharges::SumGross() const
{
    return std::accumulate(m_items.begin(), m_items.end(), TZubDecimal(),
        [](const TZubDecimal &sum, const auto &c) { return sum + (c->Tax / 100 + 1) * c->Amount; });
}

// --- display numbers -----------------------------------------------------------------------

QString NextOrderDisplayId(TZubDbsBase &database)
{
    // Compares the numbers here rather than as stored texts. Ids that are no whole number are
    // skipped, so 000041, A7 and 12 lead to 000042, and an empty table leads to 000001. The number
    // is not reserved by this, which is why InsertWithNextDisplayId checks it again after
    // inserting.
    TZubRecords rows;
    database.ReadAllRecords(rows, OrderTable);
    qint64 largest = 0;
    for (int i = 0; i < rows.Count(); ++i) {
        bool ok = false;
        const qint64 id = rows.GetRecord(i)->ValueOrEmpty(u"O_DISPID"_s).trimmed().toLongLong(&ok);
        if (ok)
            largest = std::max(largest, id);
    }
    // Six digits are a minimum width: after 999999 comes 1000000, uncut.
    return u"%1"_s.arg(largest + 1, 6, 10, QChar(u'0'));
}

// --- orders ---------------------------------------------------------------------------------

TOrder::TOrder()
{
    SetTableName(OrderTable);
    // The kinds have to be in place before addresses are loaded or saved, because AddressKeys
    // builds each configuration key from them.
    ReceiverAddress.Kind = AddressKindReceiver;
    BillingAddress.Kind = AddressKindBilling;
    DeliveryAddress.Kind = AddressKindDelivery;
    SenderAddress.Kind = AddressKindSender;
}

void TOrder::Clear()
{
    Items.Clear();
    TZubOrderBaseDatenSatz::Clear();
}

void TOrder::DeleteReferences(TZubDbsBase &database)
{
    database.DeleteWhere(OrderItemTable, { u"OI_OID"_s }, { Id() });
}

void TOrder::UpdateReferences(TZubDbsBase &database)
{
    // An order that was never loaded has no old id, so there are no rows to move, and constFirst
    // below needs a list that isn't empty.
    if (!IsKeyModified() || KeyValuesAtLoad().isEmpty())
        return;
    TZubRecord moved;
    moved.SetValue(u"OI_OID"_s, Id());
    // Moves all items from the id the order was loaded with to its present id, in one update that
    // sets just this column.
    database.UpdateRecord(
        OrderItemTable, { u"OI_OID"_s }, nullptr, moved, { KeyValuesAtLoad().constFirst() });
}

// Shared by clearing, reading and writing, so that the three agree on the addresses and their
// keys. The pointers lead into this order and must not outlive it.
std::array<std::pair<TZubBestAdress *, QString>, 4> TOrder::AddressKeys()
{
    const auto key = [](const TZubBestAdress &address) {
        return u"BestellAdressen"_s + AddressKindKey(address.Kind);
    };
    return { { { &ReceiverAddress, key(ReceiverAddress) }, { &SenderAddress, key(SenderAddress) },
        { &BillingAddress, key(BillingAddress) }, { &DeliveryAddress, key(DeliveryAddress) } } };
}

void TOrder::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    TZubOrderBaseDatenSatz::LoadByKey(database, keyValues);
    // Emptied before the test for a missing row, so a load that finds nothing leaves no details,
    // charges or addresses of the previous order behind.
    Details.Clear();
    Charges.Clear();
    for (const auto &[address, key] : AddressKeys())
        address->Clear();
    // a missing row leaves a new order: it has nothing more to read
    if (keyValues.isEmpty() || KeyValuesAtLoad() != keyValues)
        return;
    Items.LoadFromDatabase(database, keyValues.constFirst());
    QString text;
    GetBlobText(database, u"O_DETAILS"_s, text);
    Details.FromText(Tab, text);
    GetBlobText(database, u"O_ADDITION"_s, text);
    Charges.LoadFromText(Tab, text);
    ReadAddresses(database);
}

// The addresses are a whole configuration file kept in a blob, so they take the way through a
// temporary file.
void TOrder::ReadAddresses(TZubDbsBase &database)
{
    const QString fileName = MakeTempFileName(u"tmp"_s);
    // Declared before the configuration object below, hence run after that object is destroyed,
    // and it covers each of the early returns.
    const auto removeFile = qScopeGuard([&] { QFile::remove(fileName); });
    // A missing or empty blob is normal for an order without addresses and leaves them cleared.
    if (!database.ReadBlobToFile(OrderTable, KeyNames(), fileName, u"O_ADRDATA"_s, GetKeyValues())
        || QFileInfo(fileName).size() == 0)
        return;
    TZubConfigExe file;
    if (!file.OpenConfigFile(fileName, false)) {
        // An unreadable blob costs only the addresses; the rest of the order stays loaded.
        qCWarning(lcOrders) << "the addresses of order" << Id() << "could not be read";
        return;
    }
    for (const auto &[address, key] : AddressKeys())
        address->LoadFromConfig(file, key);
}

void TOrder::WriteAddresses(TZubDbsBase &database)
{
    const QString fileName = MakeTempFileName(u"tmp"_s);
    const auto removeFile = qScopeGuard([&] { QFile::remove(fileName); });
    {
        // The inner block ends the life of the configuration object before WriteBlobFromFile reads
        // the file.
        TZubConfigExe file;
        file.OpenConfigFile(fileName, true);
        zubconfig::InUpdate(file, [&] {
            for (const auto &[address, key] : AddressKeys())
                address->SaveToConfig(file, key);
        });
    }
    database.WriteBlobFromFile(
        OrderTable, KeyNames(), nullptr, fileName, u"O_ADRDATA"_s, GetKeyValues());
}

// Needs the order row to exist, because the blobs are written into it by its key. Insert and
// Update therefore call it after the row and inside their transaction.
void TOrder::SaveParts(TZubDbsBase &database)
{
    Items.SaveToDatabase(database, Id());
    SetBlobText(database, u"O_DETAILS"_s, Details.ToText(Tab));
    SetBlobText(database, u"O_ADDITION"_s, Charges.SaveToText(Tab));
    WriteAddresses(database);
}

// Row, items and blobs are stored together or not at all. The exception is passed on after the
// rollback, so that an outer transaction such as that of InsertWithNextDisplayId is rolled back
// too.
void TOrder::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    database.StartTransaction();
    try {
        TZubOrderBaseDatenSatz::Insert(database, errorLines);
        SaveParts(database);
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

void TOrder::Update(TZubDbsBase &database, QStringList *errorSink)
{
    database.StartTransaction();
    try {
        TZubOrderBaseDatenSatz::Update(database, errorSink);
        SaveParts(database);
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

// Takes a number, inserts, and only then checks whether it is still unique, so no lock on the
// order table is needed here. Each attempt works the number out afresh.
void TOrder::InsertWithNextDisplayId(TZubDbsBase &database)
{
    for (int attempt = 1; attempt <= DisplayIdAttempts; ++attempt) {
        database.StartTransaction();
        try {
            SetDispId(NextOrderDisplayId(database));
            Insert(database, nullptr);
            // another program sharing the database took the number meanwhile
            TZubRecords same;
            database.ReadRecords(same, OrderTable, { DispId() }, { u"O_DISPID"_s });
            // The row just inserted is one of the matches, so only a second one means that the
            // number is shared.
            if (same.Count() > 1) {
                // Takes this order's own row and items back as well, so the next attempt can
                // insert them again under the same id.
                database.Rollback();
                qCDebug(lcOrders) << "order number" << DispId()
                                  << "taken meanwhile, trying the next";
                continue;
            }
            database.Commit();
            return;
        } catch (...) {
            database.Rollback();
            throw;
        }
    }
    throw QKException(TranslateW(u"!!Keine freie Bestellnummer gefunden"_s));
}

void TOrder::CopyFrom(TZubDbsBase &database, const TOrder &other)
{
    // Copying an order onto itself has nothing to do, and the parts below need not each cope with
    // it.
    if (&other == this)
        return;
    Assign(&database, other);
    Details.Assign(&other.Details);
    Items.Assign(database, other.Items);
    Charges.Assign(other.Charges);
    ReceiverAddress.Assign(other.ReceiverAddress);
    BillingAddress.Assign(other.BillingAddress);
    DeliveryAddress.Assign(other.DeliveryAddress);
    SenderAddress.Assign(other.SenderAddress);
}

// Stores a copy of this order as a new one that points back to it through the base id. This order
// itself is not changed.
void TOrder::CreateFollowUp(TZubDbsBase &database, QString &newId)
{
    TOrder followUp;
    followUp.InitNew(database);
    // The setters below have to come after the copy, which would otherwise overwrite them with
    // this order's values.
    followUp.CopyFrom(database, *this);
    followUp.SetSavePage(0);
    // SetId also hands the new id to the copied items, so they have to be in the basket by now.
    followUp.SetId(CreateGuidId());
    followUp.SetCreateTime(QDateTime());
    followUp.SetCreateUser(GetCurrentUserName(false));
    followUp.SetQuoteFinishUser(QString());
    followUp.SetQuoteFinishTime(QDateTime());
    followUp.SetOrderFinishUser(QString());
    followUp.SetOrderFinishTime(QDateTime());
    followUp.SetBaseId(Id());
    for (int i = 0; i < followUp.Items.Count(); ++i) {
        // Prices and quantities are carried over, but each item starts outside both stages and has
        // to be chosen again.
        followUp.Items.GetItem(i)->SetInQuote(false);
        followUp.Items.GetItem(i)->SetInOrder(false);
    }
    followUp.InsertWithNextDisplayId(database);
    newId = followUp.Id();
}

void TOrder::FinishQuote()
{
    SetQuoteFinishUser(GetCurrentUserName(false));
    SetQuoteFinishTime(ClockNow());
    for (int i = 0; i < Items.Count(); ++i) {
        TBasketItem &item = *Items.GetItem(i);
        // The order side starts from the quoted quantities, replacing any it had. Prices, totals
        // and the stage flags are not touched.
        item.OrderCalc.SetUserQuantity(item.QuoteCalc.UserQuantity());
        item.OrderCalc.SetQuantity(item.QuoteCalc.Quantity());
    }
}

void TOrder::FinishOrder()
{
    // Asked before the finish user and time are written below. Finishing again only renews those
    // two and leaves the items alone.
    if (!IsOrderFinished()) {
        for (int i = 0; i < Items.Count(); ++i) {
            TBasketItem &item = *Items.GetItem(i);
            // Only an empty quantity is filled from the quote, so one changed since FinishQuote,
            // even to 0, is kept.
            if (!item.OrderCalc.HasQuantity()) {
                item.OrderCalc.SetQuantity(item.QuoteCalc.Quantity());
                item.OrderCalc.SetUserQuantity(item.QuoteCalc.UserQuantity());
            }
            // Puts every item into the order, whether or not it was in the quote.
            item.SetInOrder(true);
        }
    }
    SetOrderFinishUser(GetCurrentUserName(false));
    SetOrderFinishTime(ClockNow());
}

TZubDecimal TOrder::SumNet(int stage) const
{
    // The additional charges belong to the quote stage only. With items of 100 and charges of 20
    // the quote comes to 120 and the order to 100; tax and gross sums follow the same rule.
    return Items.SumTotal(stage) + (stage == QuoteStage ? Charges.SumNet() : TZubDecimal());
}

TZubDecimal TOrder::SumTax(int stage) const
{
    return Items.SumTax(stage) + (stage == QuoteStage ? Charges.SumTax() : TZubDecimal());
}

TZubDecimal TOrder::SumGross(int stage) const
{
    return Items.SumGross(stage) + (stage == QuoteStage ? Charges.SumGross() : TZubDecimal());
}

QString TOrder::GetDetail(const QString &key) const
{
    return Details.GetValueDef(key);
}

void TOrder::SetDetail(const QString &key, const QString &value)
{
    // An empty value removes the key, so cleared details don't pile up as empty entries in the
    // saved text.
    if (value.isEmpty())
        Details.Remove(key);
    else
        Details.SetValue(key, value);
}

void TOrder::SetId(const QString &value)
{
    SetFieldValueOf(u"O_ID"_s, value);
    // The items carry the order's id in their own records and have to follow a change at once.
    Items.SetOrderId(value);
}

QDateTime TOrder::DateTimeField(QStringView field) const
{
    // The null QDateTime is handed over as the fallback value.
    return ParseDateTimeText(FieldText(field), QDateTime());
}

bool TOrder::Direct() const
{
    return TextToBool(FieldText(u"O_DIRECT"));
}

TZubDecimal TOrder::Factor() const
{
    return TZubDecimal::Parse(FieldText(u"O_FACTOR"));
}

void TOrder::SetFactor(const TZubDecimal &value)
{
    SetFieldValueOf(u"O_FACTOR"_s, value.ToText());
}

int TOrder::QuoteDiscountTypeCalc() const
{
    return DiscountTypeCalcFromText(FieldText(u"O_QDTYPCAL"));
}

void TOrder::SetQuoteDiscountTypeCalc(int type)
{
    SetFieldValueOf(u"O_QDTYPCAL"_s, DiscountTypeCalcText(type));
}

int TOrder::OrderDiscountTypeCalc() const
{
    return DiscountTypeCalcFromText(FieldText(u"O_ORTYPCAL"));
}

void TOrder::SetOrderDiscountTypeCalc(int type)
{
    SetFieldValueOf(u"O_ORTYPCAL"_s, DiscountTypeCalcText(type));
}

bool TOrder::QuoteQuantityRounding() const
{
    return TextToBool(FieldText(u"O_QQUANTR"));
}

void TOrder::SetQuoteQuantityRounding(bool value)
{
    // Written as the text 1 or 0, which the getter reads back through TextToBool.
    SetFieldValueOf(u"O_QQUANTR"_s, value ? u"1"_s : u"0"_s);
}

bool TOrder::OrderQuantityRounding() const
{
    return TextToBool(FieldText(u"O_OQUANTR"));
}

void TOrder::SetOrderQuantityRounding(bool value)
{
    SetFieldValueOf(u"O_OQUANTR"_s, value ? u"1"_s : u"0"_s);
}
