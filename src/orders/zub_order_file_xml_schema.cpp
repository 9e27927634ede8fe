/*
 * Builds an order as a nested XML tree through an exporter and hands it out as a file or as text.
 * Attributes go on the root, and an order element below it holds a header with addresses and user
 * fields, then a basket with the items. The order, header and address elements are created by
 * whichever call needs them first and are then shared through member pointers. Their position in
 * the document therefore follows the order of the Write calls, so the header calls have to come
 * before WriteItems if the header is to precede the basket.
 */
#include "orders/zub_order_file_xml_schema.h"

#include "orders/zub_order_address.h"

#include "exchange/zub_file_export_xml.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/io/zub_files.h"
#include "model/zub_aliases.h"
#include "model/zub_parts_list_layout.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace
{

// The element of each address kind and the children of an address, in the
// order of the address fields (with the state the address does not hold).
const char16_t *const AddressElements[]
    = { u"addressRecipient", u"addressSender", u"addressInvoice", u"addressShipping" };

struct TAddressChild {
    const char16_t *Name;
    int Field; // -1: the state, filled with the country
};
// The row order is the order of the elements in the output, so moving a row changes the document's
// structure.
constexpr TAddressChild AddressChildren[] = {
    { u"addrCustId", AdrKndID },
    { u"addrName", AdrName },
    { u"addrName2", AdrName2 },
    { u"addrContact", AdrContact },
    { u"addrStreet", AdrStreet },
    { u"addrZip", AdrZip },
    { u"addrCity", AdrCity },
    { u"addrState", -1 },
    { u"addrCountry", AdrCountry },
    { u"addrPhone", AdrPhone },
    { u"addrFax", AdrFax },
    { u"addrEmail", AdrEmail },
    { u"addrUrl", AdrUrl },
};

// The fields a mechanical item carries in elements of their own.
const QStringList MechanicFixedKeys
    = { u"MAT.M_MATNR"_s, u"MAT.M_VER"_s, u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s };

} // namespace

// GetXMLText yields one character per UTF-8 byte, so the text is first turned back into bytes and
// then decoded. For example, "ü" is the bytes C3 BC and arrives as the two characters "Ã¼"; the
// conversion restores both bytes and fromUtf8 makes them one "ü" again. Without this step every
// non-ASCII character would come out as several.
QString OrderXmlText(const TFileExportXML &exporter)
{
    // the exporter hands its UTF-8 bytes out one character per byte
    return QString::fromUtf8(WideToCp1252(exporter.GetXMLText()));
}

TOrderToFileWriterXMLSchema::TOrderToFileWriterXMLSchema(
    TZubDbs *database, const TZubExportFileSyntaxOrderXMLSchema &syntax, bool toFile)
    : TOrderToFileWriterBase(database)
    , m_syntax(syntax)
{
    // Both exporters are built from the same syntax and used through the same pointer, so no other
    // method has to know whether a file is written.
    if (toFile)
        m_exporter = std::make_unique<TFileExportXML>(syntax);
    else
        m_exporter = std::make_unique<TExportXMLToString>(syntax);
}

TOrderToFileWriterXMLSchema::~TOrderToFileWriterXMLSchema() = default;

// Turns a stored YYYYMMDD text into the hyphenated form: "20250307" becomes "2025-03-07", and
// characters after the eighth are dropped.
QString TOrderToFileWriterXMLSchema::SchemaDate(const QString &stored)
{
    // An empty or short value cannot be cut into year, month and day, so a fixed placeholder keeps
    // the element in date form.
    if (stored.size() < 8)
        return u"2222-02-02"_s;
    return stored.left(4) + u'-' + stored.mid(4, 2) + u'-' + stored.mid(6, 2);
}

// Lets a price through unchanged if it consists only of digits, signs, commas and points, and
// otherwise returns "0.0". "12,50" stays "12,50" with its comma, while "12.50 EUR" becomes "0.0"
// because of the blank and the letters.
QString TOrderToFileWriterXMLSchema::SchemaPrice(const QString &price)
{
    // The loop below would accept an empty text, as it has no character to reject.
    if (price.isEmpty())
        return u"0.0"_s;
    for (const QChar c : price) {
        const char16_t u = c.unicode();
        if (!(u >= u'0' && u <= u'9') && u != u'+' && u != u',' && u != u'-' && u != u'.')
            return u"0.0"_s;
    }
    return price;
}

void TOrderToFileWriterXMLSchema::Open(const QString &fileName)
{
    m_exporter->SetFileName(fileName);
    m_exporter->Open();
}

void TOrderToFileWriterXMLSchema::Close()
{
    m_exporter->Close();
}

void TOrderToFileWriterXMLSchema::WriteProgram()
{
    m_exporter->RootElement()->SetAttribute(u"program"_s, u"Molverant"_s);
}

void TOrderToFileWriterXMLSchema::WriteProgramVersion()
{
    m_exporter->RootElement()->SetAttribute(u"programVersion"_s, GetFileVersionText());
}

void TOrderToFileWriterXMLSchema::WriteSchemaVersion()
{
    m_exporter->RootElement()->SetAttribute(u"qkSchemaVersion"_s, u"1.0"_s);
}

// Creates the order element on the first call and returns the same one afterwards, so header and
// basket end up under one parent.
TXmlExportNode *TOrderToFileWriterXMLSchema::OrderElement()
{
    if (!m_order)
        m_order = m_exporter->AddElement(m_exporter->RootElement(), u"order"_s);
    return m_order;
}

// Asking for the header also creates the order element if that does not exist yet.
TXmlExportNode *TOrderToFileWriterXMLSchema::HeaderElement()
{
    if (!m_orderHeader)
        m_orderHeader = m_exporter->AddElement(OrderElement(), u"orderHeader"_s);
    return m_orderHeader;
}

void TOrderToFileWriterXMLSchema::AddHeaderValue(const QString &name, const QString &value)
{
    m_exporter->AddTextElement(HeaderElement(), name, value);
}

void TOrderToFileWriterXMLSchema::WriteOrderUser()
{
    AddHeaderValue(u"orderUser"_s, Basket.User);
}

void TOrderToFileWriterXMLSchema::WriteOrderType()
{
    AddHeaderValue(u"orderType"_s, GetOrderType());
}

void TOrderToFileWriterXMLSchema::WriteOrderId()
{
    AddHeaderValue(u"orderId"_s, Basket.SatzId);
}

void TOrderToFileWriterXMLSchema::WriteSubject()
{
    AddHeaderValue(u"orderSubject"_s, GetSubject());
}

void TOrderToFileWriterXMLSchema::WriteOrderDate()
{
    AddHeaderValue(u"orderDate"_s, SchemaDate(OrderHeader.ValueOrEmpty(u"B_BDATUM"_s)));
}

// Always writes midnight; no time is read from the order header.
void TOrderToFileWriterXMLSchema::WriteOrderTime()
{
    AddHeaderValue(u"orderTime"_s, u"00:00:00"_s);
}

// Takes the local system date at the moment of the call, not a value of the order.
void TOrderToFileWriterXMLSchema::WriteGenerationDate()
{
    AddHeaderValue(u"orderGenerationDate"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
}

void TOrderToFileWriterXMLSchema::WriteGenerationTime()
{
    AddHeaderValue(u"orderGenerationTime"_s, QTime::currentTime().toString(u"HH:mm:ss"_s));
}

void TOrderToFileWriterXMLSchema::WriteShippingMode()
{
    AddHeaderValue(u"orderShippingMode"_s, GetShippingType());
}

// Reads B_DATUM, while WriteOrderDate reads the similarly named B_BDATUM. An empty field gives
// SchemaDate's placeholder.
void TOrderToFileWriterXMLSchema::WriteShippingDate()
{
    AddHeaderValue(u"orderShippingDate"_s, SchemaDate(OrderHeader.ValueOrEmpty(u"B_DATUM"_s)));
}

void TOrderToFileWriterXMLSchema::WriteAddress(int kind, const TZubBestAdress *address)
{
    // The range check protects the index into AddressElements, so a new address kind also needs an
    // entry in that array.
    if (!address || kind < 0 || kind >= AddressKindCount)
        return;
    // Created only once a usable address arrives and then reused, so all addresses share one
    // parent and an order without any gets no orderAddresses element.
    if (!m_orderAddresses)
        m_orderAddresses = m_exporter->AddElement(HeaderElement(), u"orderAddresses"_s);
    TXmlExportNode *element
        = m_exporter->AddElement(m_orderAddresses, QString::fromUtf16(AddressElements[kind]));
    for (const TAddressChild &child : AddressChildren) {
        const int field = child.Field < 0 ? AdrCountry : child.Field;
        m_exporter->AddTextElement(
            element, QString::fromUtf16(child.Name), address->GetField(field));
    }
}

void TOrderToFileWriterXMLSchema::WriteUserFields(const TStuecklistenFelder &layout)
{
    // Added on every call, even if no field of the layout passes the test below; a second call
    // would add a second element.
    TXmlExportNode *fields = m_exporter->AddElement(HeaderElement(), u"orderUserFields"_s);
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld &entry = *layout.GetFeld(i);
        const QString name = entry.GetFieldName();
        // Layout entries without a field name, or whose field the order header lacks, are left out
        // rather than written empty.
        if (name.isEmpty() || !OrderHeader.HasField(name))
            continue;
        TXmlExportNode *field = m_exporter->AddElement(fields, u"field"_s);
        m_exporter->SetAttribute(field, u"name"_s, entry.GetTableName());
        m_exporter->SetAttribute(field, u"exportName"_s, name);
        m_exporter->AddTextElement(field, u"value"_s, OrderHeader.ValueOrEmpty(name));
    }
}

// Both flags are ignored, as they have no effect on this format.
void TOrderToFileWriterXMLSchema::WriteItems(bool, bool)
{
    TXmlExportNode *basket = m_exporter->AddElement(OrderElement(), u"orderBasket"_s);
    // Guards the access to item 0 below. The currency of the first item stands for the whole
    // basket; an empty basket still gets currency, country and items, with empty texts.
    const bool any = Basket.Count() > 0;
    m_exporter->AddTextElement(
        basket, u"currency"_s, any ? Basket.GetItem(0)->Fixed.Wkz : QString());
    m_exporter->AddTextElement(basket, u"country"_s, any ? u"unknown"_s : QString());
    TXmlExportNode *items = m_exporter->AddElement(basket, u"items"_s);
    for (int i = 0; i < Basket.Count(); ++i)
        WriteItem(items, i);
}

void TOrderToFileWriterXMLSchema::WriteItem(TXmlExportNode *items, int index)
{
    const TSimpleEntry &entry = *Basket.GetItem(index);
    const TSimpleEntryFixedFields &fixed = entry.Fixed;
    // Built per item from ExportFields and kept alive until WriteItemFields has read the
    // configurable values from it.
    const std::unique_ptr<TZubRecordMitZusatz> record = BuildItemRecord(index, ExportFields);
    TXmlExportNode *item = m_exporter->AddElement(items, u"item"_s);
    m_exporter->AddTextElement(item, u"quantity"_s, fixed.Quantity);
    const auto add = [&](TXmlExportNode *parent, const char16_t *name, const QString &value) {
        m_exporter->AddTextElement(parent, QString::fromUtf16(name), value);
    };
    TXmlExportNode *part;
    // Every kind other than Mechanik takes the itemSchema branch.
    if (entry.ItemKind == BasketItemKind::Mechanik) {
        part = m_exporter->AddElement(item, u"itemMechanic"_s);
        add(part, u"partNumber", Basket.GetFieldValue(entry, u"MAT.M_MATNR"_s));
        add(part, u"partVersion", Basket.GetFieldValue(entry, u"MAT.M_VER"_s));
        add(part, u"partDenomination", Basket.GetFieldValue(entry, u"MAT.M_TEXTNR"_s));
        add(part, u"partOrderNumber", Basket.GetFieldValue(entry, u"MAT.M_BESTNR"_s));
        add(part, u"price", SchemaPrice(fixed.Price));
        add(part, u"assemblyNumber", fixed.KVari);
        add(part, u"assemblyNumberVersion", fixed.KVer);
        add(part, u"placeInAssembly", fixed.KLfdNr);
    } else {
        part = m_exporter->AddElement(item, u"itemSchema"_s);
        add(part, u"schemaNumber", fixed.Schema);
        add(part, u"schemaVersion", fixed.SchemaVer);
        add(part, u"denomination", Basket.GetFieldValue(entry, u"EITEMS.EI_DESCRIPTION"_s));
        add(part, u"itemType", fixed.ItemType);
        add(part, u"itemId", fixed.ItemId);
        add(part, u"itemNumber", fixed.PartNo);
        add(part, u"itemVersion", fixed.PartVer);
    }
    if (!fixed.AddData.isEmpty())
        add(part, u"additionalData", fixed.AddData);
    WriteItemFields(part, index, *record);
}

// Writes the configured export fields that have no element of their own in WriteItem. The key
// depends on the item kind and splits at the point: "MAT.M_VER" gives table "MAT" and field
// "M_VER".
void TOrderToFileWriterXMLSchema::WriteItemFields(
    TXmlExportNode *parent, int index, const TZubRecord &record)
{
    const bool mechanic = GetItemKind(index) == BasketItemKind::Mechanik;
    TXmlExportNode *fields = nullptr;
    for (int i = 0; i < ExportFields.Count(); ++i) {
        const TStuecklistenFeldTyp &entry = *ExportFields.GetItem(i);
        const bool usage = mechanic && entry.Verwendungsfeld;
        const QString key = mechanic ? entry.GetKey(BasketItemKind::Mechanik, usage)
                                     : entry.GetKey(BasketItemKind::EDocu, false);
        const QString table = key.section(u'.', 0, 0);
        const QString field = key.section(u'.', 1, 1);
        if (!entry.InExport || field.isEmpty())
            continue;
        // Skips what WriteItem has already written, such as MAT.M_MATNR of a mechanical item.
        // Usage fields are exempt, since they describe the assembly and not the part, even where
        // the key is the same.
        if (!usage
            && (Basket.IsFixedField(key)
                || (mechanic && MechanicFixedKeys.contains(table + u'.' + field))))
            continue;
        // Created with the first field that passes the filters, so an item without extra fields
        // gets no empty fields element.
        if (!fields)
            fields = m_exporter->AddElement(parent, u"fields"_s);
        TXmlExportNode *element = m_exporter->AddElement(fields, u"field"_s);
        m_exporter->SetAttribute(element, u"table"_s, GetTableAlias(table));
        m_exporter->SetAttribute(element, u"name"_s, GetFieldAlias(table, field));
        if (usage) {
            m_exporter->SetAttribute(element, u"isAssemblyData"_s, u"true"_s);
            const QString code = entry.ExtendedBaugruppe.GetCode();
            if (!code.isEmpty())
                m_exporter->SetAttribute(element, u"extendedAssembly"_s, code);
        }
        m_exporter->SetAttribute(element, u"exportName"_s, entry.ExportName);
        // The record is searched by a different key per kind: for mechanical items by what
        // AfterFirstPoint returns for the full key, for others by the second section alone.
        const QString valueKey = mechanic ? AfterFirstPoint(key) : field;
        m_exporter->AddTextElement(element, u"value"_s, record.ValueOrEmpty(valueKey));
    }
}

// The whole document becomes a single list entry, not one per line, and earlier contents of the
// list are lost.
void TOrderToFileWriterXMLSchema::CopyResultTo(QStringList &list)
{
    list.clear();
    list.append(OrderXmlText(*m_exporter));
}

// The separator is unused because the text is already one piece and nothing has to be joined.
void TOrderToFileWriterXMLSchema::GetResultText(const QString &, QString &text)
{
    text = OrderXmlText(*m_exporter);
}
