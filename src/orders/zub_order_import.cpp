/*
 * Turns an order file into a header record and basket lines, for two XML formats with separate
 * importers. A file is first checked and its format detected; these checks leave the format and
 * the loaded configuration source in TQKLoadOrderXml, and its Import later works from them. Both
 * importers follow the same course: create and fill a new header if asked, prepare the basket
 * under the resulting record id, add one entry per line, and save once at the end. The header step
 * must come first because it yields the record id that the basket is then given. The schema format
 * is read through a small DOM built here, the older one through TZubConfigXML.
 */
#include "orders/zub_order_import.h"

#include "orders/zub_order_address.h"
#include "orders/zub_order_kinds.h"
#include "orders/zub_order_rules.h"
#include "orders/zub_simple_basket.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "config/zub_config_dom.h"
#include "config/zub_config_xml.h"
#include "config/zub_locked_file.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace
{

// Both importers read this layout to decide which user fields of a file may reach the header
// record; a field name not found in it is dropped.
const QString UserFieldsLayout = u"DATABASE\\BestellfelderAllgemein"_s;

void ShowError(const QString &text)
{
    NotifyUser(text, mtError);
}

// Works on text the XML parser has already unescaped once: "&amp;amp;" in the file arrives here as
// "&amp;" and leaves as "&".
QString Decode(const QString &text)
{
    return zubconfig::DecodeEntities(text);
}

// Accepts a sign, so "-1" counts as an integer; empty text, a caption or a number beyond 64 bits
// does not.
bool IsInteger(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// Raises when the bytes hold a document type declaration or are not
// well-formed; the root element otherwise (nullptr for no element).
std::unique_ptr<TXmlImportDom::TElement> ParseXml(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    // entities of a document type are never resolved: such documents are refused
    std::unique_ptr<TXmlImportDom::TElement> root;
    // The path from the root to the element being read. The pointers do not own anything: each
    // element belongs to its parent's Children or to root, and stays at its address when those
    // vectors grow.
    std::vector<TXmlImportDom::TElement *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Raised at the declaration itself, before the root element is reached, so no entity
            // declared there can find its way into a text.
            throw QKException(u"The file holds a document type declaration."_s);
        case QXmlStreamReader::StartElement: {
            auto element = std::make_unique<TXmlImportDom::TElement>();
            // This is the local name without a namespace prefix, so "x:order" is found as "order".
            // Attributes below keep their prefix in the name.
            element->Name = reader.name().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element->Attributes.append(
                    { attribute.qualifiedName().toString(), attribute.value().toString() });
            // Taken before the move, since element is null afterwards.
            TXmlImportDom::TElement *raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->Children.push_back(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The reader reports an end only for an element it has started, so the stack is not
            // empty here.
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text can come in several pieces and is joined, also around child elements:
            // "<a>x<b/>y</a>" gives "xy" for a. Whitespace outside the root has no element to go
            // to and is ignored.
            if (!open.empty())
                open.back()->Text += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            // The predefined entities such as "&lt;" arrive as characters and do not end up here.
            throw QKException(u"The file refers to an undeclared entity."_s);
        default:
            break;
        }
    }
    // An error ends the loop like a normal end of the document, so it has to be asked for here;
    // otherwise a truncated file would pass as a partly filled tree.
    if (reader.hasError())
        throw QKException(reader.errorString() + u" (line %1)"_s.arg(reader.lineNumber()));
    return root;
}

QByteArray ReadOrderFileBytes(const QString &fileName)
{
    // When no file object comes back the result is empty bytes, which LoadFromBytes passes over
    // without raising.
    std::unique_ptr<QFile> file = OpenLockedFile(fileName, lfmRead);
    QByteArray bytes = file ? file->readAll() : QByteArray();
    // Removed here so that the mark does not count towards the bytes LoadFromBytes searches for
    // the XML declaration.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}

// A new order header in the database (numbered there) with the values of
// fill; the record id comes back.
void WriteNewOrderHeader(TZubDbs &database, const QString &user, QString &recordId,
    const std::function<void(TZubRecord &)> &fill)
{
    // The record is filled before anything is created, because CreateOrderHeader already needs the
    // shipping method from it; an exception in fill therefore leaves no new header.
    // CreateOrderHeader supplies the id, and the closing update stores the remaining values under
    // it.
    std::unique_ptr<TZubRecord> record = database.NewOrderHeaderRecord(user, QString());
    fill(*record);
    database.CreateOrderHeader(user, record->ValueOrEmpty(u"B_VERSAND"_s), recordId);
    record->SetValue(u"B_SATZID"_s, recordId);
    record->SetValue(u"B_USER"_s, user);
    database.UpdateOrderHeader(*record, user, recordId);
}

void PrepareBasket(TSimpleSB &basket, TZubDbs &database, const QString &user,
    const QString &recordId, bool clearLines)
{
    // The database has to be set before the layout or an order list is loaded. The older format's
    // importer walks through basket.Layout, so the layout must be present when this returns.
    basket.SetDatabase(&database);
    if (!basket.LayoutLoaded)
        basket.LoadFieldLayout();
    // Compares with the list the basket held until now, so it must stay ahead of the two
    // assignments below. A basket that already shows this list of this user is not loaded again
    // and keeps its entries.
    if (!clearLines && (basket.SatzId != recordId || basket.User != user))
        basket.Load(user, recordId); // the current lines stay in the list
    basket.User = user;
    basket.SatzId = recordId;
    if (clearLines)
        basket.ClearEntries();
}

bool UserFieldInLayout(const TStuecklistenFelder &layout, const QString &name)
{
    return layout.IndexOfFieldName(name) >= 0;
}

} // namespace

// --- TXmlImportDom -------------------------------------------------------------------

void TXmlImportDom::LoadFromFile(const QString &fileName)
{
    LoadFromBytes(ReadOrderFileBytes(fileName));
}

void TXmlImportDom::LoadFromBytes(const QByteArray &bytes)
{
    // Returning without an exception leaves a fresh document with no root element, which
    // DetectFormat then reports as an unknown format.
    if (!bytes.left(40).contains("<?xml"))
        return;
    // Assigned only after parsing succeeded; if ParseXml raises, the previous tree remains.
    m_root = ParseXml(bytes);
}

bool TXmlImportDom::HasAttribute(const TElement *element, const QString &name)
{
    if (!element)
        return false;
    for (const auto &attribute : element->Attributes) {
        if (attribute.first == name)
            return true;
    }
    return false;
}

// Looks at direct children and returns the first match. A null element gives null, so calls can be
// chained along a path and tested once at the end. The pointer belongs to the document and is
// valid as long as its tree is.
const TXmlImportDom::TElement *TXmlImportDom::Child(const TElement *element, const QString &name)
{
    if (!element)
        return nullptr;
    for (const auto &child : element->Children) {
        if (child->Name == name)
            return child.get();
    }
    return nullptr;
}

QString TXmlImportDom::GetAttribute(const TElement *element, const QString &name)
{
    if (!element)
        return QString();
    for (const auto &attribute : element->Attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return QString();
}

// Decoding happens here and not while parsing, so TElement::Text still holds the parser's form.
// Code that reads Text directly has to decode it itself.
QString TXmlImportDom::GetText(const TElement *element)
{
    return element ? Decode(element->Text) : QString();
}

QString TXmlImportDom::ChildText(
    const TElement *element, const QString &name, const QString &defaultValue)
{
    // The default stands for a missing element only; an element that exists but is empty gives
    // empty text.
    const TElement *child = Child(element, name);
    return child ? GetText(child) : defaultValue;
}

// --- the older format ------------------------------------------------------------------

bool TOrderImporterZQ5::Import(TZubDbs &database, QString &recordId, bool writeHeader,
    bool clearLines, TZubConfigXML &source, TSimpleSB &basket, const QString &user)
{
    TZubConfig &config = database.GetConfig();
    const QString language = config.GetDataBaseSprache();
    // Every text read through this is entity-decoded, the default included. Values taken from the
    // source by other calls need their own Decode.
    const auto read = [&source](const QString &key, const QString &defaultValue = QString()) {
        return Decode(source.ReadString(key, defaultValue));
    };
    if (writeHeader) {
        WriteNewOrderHeader(database, user, recordId, [&](TZubRecord &record) {
            // The file may give the order kind as a number or as a caption. "2" is stored as it
            // is, a caption is replaced by the number found for it, and a missing element counts
            // as "0".
            QString kind = read(u"Header\\OrderType"_s, u"0"_s);
            if (!IsInteger(kind))
                kind = QString::number(FindOrderKindByCaption(config, kind));
            record.SetValue(u"B_ART"_s, kind);
            record.SetValue(u"B_BETREFF"_s, read(u"Header\\OrderSubject"_s));
            // A text that is not a date is stored as empty, here and for the order date, so the
            // field does not keep what the new record held.
            const QString delivery = read(u"Header\\DeliveryDate"_s);
            record.SetValue(u"B_DATUM"_s, IsDateText(delivery) ? delivery : QString());
            const QString ordered = read(u"Header\\OrderDate"_s);
            record.SetValue(u"B_BDATUM"_s, IsDateText(ordered) ? ordered : QString());

            const bool withEdit
                = config.ReadBool(u"DATABASE\\Bestellung\\BestellVersandMitEdit"_s, false);
            // "-1" marks an order without a listed shipping method and is also the default for a
            // missing element. The free text is then taken from DispatchText, which lies at the
            // top level and not under Header; without it "-1" itself is stored.
            const QString v = read(u"Header\\DispatchMode"_s, u"-1"_s);
            QString versand = v;
            bool unknown = false;
            if (v == u"-1") {
                versand = source.KeyExists(u"DispatchText"_s) ? read(u"DispatchText"_s) : v;
            } else if (IsInteger(v)) {
                // With the edit setting the record holds the method's text, so an index is
                // translated. Without it the index is kept and only checked against the configured
                // methods.
                if (withEdit)
                    versand = ShippingMethodText(config, v, language);
                else
                    unknown = !IsValidShippingIndex(config, v, language) && !v.isEmpty();
            } else {
                // an order without a shipping method has nothing to match
                unknown = !withEdit && !v.isEmpty() && !IsShippingMethodText(config, v, language);
            }
            // This is only a notice: the import goes on and the unmatched value is still stored
            // below.
            if (unknown)
                NotifyUser(TranslateW(u"!!Die Versandart \"%s\" konnte nicht zugeordnet werden!"_s)
                               .replace(u"%s"_s, v),
                    mtWarning);
            record.SetValue(u"B_VERSAND"_s, versand);

            // The position in this table is the field number given to SetField, so reordering it
            // would move values into other address columns. AddressColumnCount must not exceed its
            // twelve entries.
            static const char16_t *const tags[] = { u"KNDID", u"NAME", u"NAME2", u"CONTACT",
                u"STREET", u"ZIP", u"CITY", u"COUNTRY", u"PHONE", u"FAX", u"EMAIL", u"URL" };
            for (const int kind : { AddressKindSender, AddressKindReceiver, AddressKindBilling,
                     AddressKindDelivery }) {
                // Both spellings of the key are accepted, "ADRESS" first. A kind found under
                // neither is skipped, and nothing is saved for it.
                QString key = u"Header\\ADRESS"_s + QString::number(kind);
                if (!source.KeyExists(key))
                    key = u"Header\\ADDRESS"_s + QString::number(kind);
                if (!source.KeyExists(key))
                    continue;
                TZubBestAdress address;
                address.Kind = quint8(kind);
                for (int field = 0; field < AddressColumnCount; ++field)
                    address.SetField(field, read(key + u'\\' + QString::fromUtf16(tags[field])));
                // The address goes through the record being filled, so this has to happen before
                // WriteNewOrderHeader creates and updates the header.
                address.SaveToOrderHeader(&database, &record);
            }

            TStuecklistenFelder layout;
            config.ReadStuecklistenFelder(UserFieldsLayout, layout);
            // User fields are recognised by the start of their key alone; the number after "User"
            // has no influence. The field they fill is named inside, under "Name" or "NAME".
            for (const QString &sub : source.ReadSubKeys(u"Header"_s)) {
                if (!sub.startsWith(u"User"))
                    continue;
                const QString key = u"Header\\"_s + sub;
                QString name = read(key + u"\\Name"_s);
                if (name.isEmpty())
                    name = read(key + u"\\NAME"_s);
                // These were set above from their own elements, partly converted; a raw user field
                // must not replace them.
                if (name == u"B_ART" || name == u"B_BETREFF" || name == u"B_VERSAND")
                    continue;
                const QString value = read(key + u"\\Value"_s);
                // A user field may replace a date set above, but only with a valid one.
                if ((name == u"B_DATUM" || name == u"B_BDATUM") && !IsDateText(value))
                    continue;
                if (!name.isEmpty() && UserFieldInLayout(layout, name))
                    record.SetValue(name, value);
            }
        });
    }

    // Comes after the header because recordId now names the new list. Without a new header it is
    // still the id the caller passed in.
    PrepareBasket(basket, database, user, recordId, clearLines);
    // The Count attribute decides how many positions are read, numbered from 0: a count of 3 reads
    // Pos0 to Pos2. If it is missing no line is added, and the basket is still prepared and saved.
    const int count = source.ReadAttributeInteger(u"Order"_s, u"Count"_s, 0);
    for (int i = 0; i < count; ++i) {
        QString key = u"Order\\Pos"_s + QString::number(i);
        if (!source.KeyExists(key))
            key = u"Order\\POS"_s + QString::number(i);
        TSimpleEntry &entry = *basket.NewEntry();
        // The kind must be known before the fields are read, since both the element name and the
        // basket key of a layout field depend on it. A position without TypInfo counts as
        // "Mechanik".
        entry.ItemKind = ItemKindByName(read(key + u"\\TypInfo"_s, u"Mechanik"_s));
        const int kind = entry.ItemKind;
        // The names and values of the sub keys are used as parallel lists: the same index in both
        // means the same element.
        const QStringList children = source.ReadSubKeys(key);
        const QStringList childValues = source.ReadSubKeyValues(key);
        for (int j = 0; j < basket.Layout.Count(); ++j) {
            const TStuecklistenFeldTyp &field = *basket.Layout.GetItem(j);
            // An empty name means the layout field has no counterpart for this kind of item.
            const QString name = field.GetFieldName(kind);
            if (name.isEmpty())
                continue;
            QString value;
            // A usage field is looked up with a "V" before its name. Failing that, the plain name
            // counts only at the place matching the layout: for j = 3 the sub key with index 4
            // must bear it. An index past the end gives an empty name, which cannot match, so the
            // value stays empty.
            if (field.Verwendungsfeld) {
                if (source.KeyExists(key + u"\\V"_s + name))
                    value = read(key + u"\\V"_s + name);
                else if (children.value(j + 1) == name)
                    value = Decode(childValues.value(j + 1));
            } else {
                value = read(key + u'\\' + name);
            }
            // Also called with an empty value, so a field missing from the file is set to empty in
            // the entry.
            basket.SetFieldValue(entry, field.GetKey(kind, true), value);
        }
        for (const QString &child : children) {
            // Whatever follows the prefix is ignored, and the first such element wins.
            if (child.startsWith(u"ADDDATA_")) {
                basket.SetAddData(entry, read(key + u'\\' + child));
                break;
            }
        }
    }
    basket.Save();
    return true;
}

// --- the schema format --------------------------------------------------------------------

QList<TOrderImporterSchema::TFieldRow> TOrderImporterSchema::ReadFieldList(
    TZubConfig &config, const TXmlImportDom::TElement *element)
{
    // A null element gives an empty list, so callers can pass the result of Child without testing
    // it.
    QList<TFieldRow> rows;
    if (!element)
        return rows;
    for (const auto &child : element->Children) {
        const TXmlImportDom::TElement *field = child.get();
        // A row needs the value element and both attributes; an incomplete one is passed over
        // without a message.
        if (field->Name != u"field" || !TXmlImportDom::HasChild(field, u"value"_s)
            || !TXmlImportDom::HasAttribute(field, u"table"_s)
            || !TXmlImportDom::HasAttribute(field, u"name"_s))
            continue;
        TFieldRow row;
        const QString table = TXmlImportDom::GetAttribute(field, u"table"_s);
        const QString name = TXmlImportDom::GetAttribute(field, u"name"_s);
        row.Value = TXmlImportDom::ChildText(field, u"value"_s);
        // Brought to exactly "true" or "false", so callers can compare directly: "TRUE" becomes
        // "true", a missing attribute "false".
        row.Assembly = TXmlImportDom::GetAttribute(field, u"isAssemblyData"_s)
                           .compare(u"true"_s, Qt::CaseInsensitive)
                == 0
            ? u"true"_s
            : u"false"_s;
        // Names in square brackets are taken as they stand and split at the first dot: "[T]" and
        // "[A.B]" form "[T].[A.B]", which gives table "[T]" and field "[A.B]", brackets kept.
        // Other names are translated to the physical ones by the configuration.
        const QString key = table + u'.' + name;
        if (key.startsWith(u'[') && key.endsWith(u']')) {
            row.Table = key.section(u'.', 0, 0);
            row.Field = key.section(u'.', 1);
        } else {
            row.Table = config.GetPhysicalTableName(table);
            row.Field = config.GetPhysicalFieldName(table, name);
        }
        rows.append(row);
    }
    return rows;
}

bool TOrderImporterSchema::Import(TZubDbs &database, QString &recordId, bool writeHeader,
    bool clearLines, const TXmlImportDom &source, TSimpleSB &basket, const QString &user)
{
    using D = TXmlImportDom;
    TZubConfig &config = database.GetConfig();
    const D::TElement *order = D::Child(source.DocumentElement(), u"order"_s);
    if (writeHeader) {
        const D::TElement *header = D::Child(order, u"orderHeader"_s);
        const D::TElement *addresses = D::Child(header, u"orderAddresses"_s);
        const D::TElement *userFields = D::Child(header, u"orderUserFields"_s);
        // Tested before WriteNewOrderHeader, so returning here creates no header. The elements
        // have to exist but may be empty: each address and each user field inside them is
        // optional.
        if (!order || !header || !addresses || !userFields)
            return false;
        WriteNewOrderHeader(database, user, recordId, [&](TZubRecord &record) {
            record.SetValue(u"B_ART"_s, D::ChildText(header, u"orderType"_s));
            record.SetValue(u"B_BETREFF"_s, D::ChildText(header, u"orderSubject"_s));
            // The schema writes dates with dashes, the record holds them without: "2024-03-05"
            // becomes "20240305". If the result is not a date the field is left as the new record
            // had it.
            const auto date = [&](const QString &element, const QString &field) {
                const QString text = D::ChildText(header, element).remove(u'-');
                if (IsDateText(text))
                    record.SetValue(field, text);
            };
            date(u"orderShippingDate"_s, u"B_DATUM"_s);
            date(u"orderDate"_s, u"B_BDATUM"_s);
            const QString shipping = D::ChildText(header, u"orderShippingMode"_s);
            // The file gives the method as text. One that is not configured for the database
            // language is stored as empty, without a notice.
            record.SetValue(u"B_VERSAND"_s,
                IsShippingMethodText(config, shipping, config.GetDataBaseSprache()) ? shipping
                                                                                    : QString());
            const struct {
                const char16_t *Element;
                int Kind;
            } kinds[] = { { u"addressSender", AddressKindSender },
                { u"addressRecipient", AddressKindReceiver },
                { u"addressInvoice", AddressKindBilling },
                { u"addressShipping", AddressKindDelivery } };
            // As with the older format, the order of these names is the field number for SetField
            // and has to match the address columns.
            static const char16_t *const children[] = { u"addrCustId", u"addrName", u"addrName2",
                u"addrContact", u"addrStreet", u"addrZip", u"addrCity", u"addrCountry",
                u"addrPhone", u"addrFax", u"addrEmail", u"addrUrl" };
            for (const auto &kind : kinds) {
                const D::TElement *element = D::Child(addresses, QString::fromUtf16(kind.Element));
                if (!element)
                    continue;
                TZubBestAdress address;
                address.Kind = quint8(kind.Kind);
                for (int field = 0; field < AddressColumnCount; ++field)
                    address.SetField(
                        field, D::ChildText(element, QString::fromUtf16(children[field])));
                address.SaveToOrderHeader(&database, &record);
            }
            TStuecklistenFelder layout;
            config.ReadStuecklistenFelder(UserFieldsLayout, layout);
            for (const TFieldRow &row : ReadFieldList(config, userFields)) {
                // For the header table, fields set above from their own elements are not
                // overwritten, and a date must be valid as it stands, since dashes are not removed
                // here.
                if (row.Table == u"BEST_H"
                    && (row.Field == u"B_ART" || row.Field == u"B_BETREFF"
                        || row.Field == u"B_VERSAND"
                        || ((row.Field == u"B_DATUM" || row.Field == u"B_BDATUM")
                            && !IsDateText(row.Value))))
                    continue;
                if (UserFieldInLayout(layout, row.Field))
                    record.SetValue(row.Field, row.Value);
            }
        });
    }

    const D::TElement *basketElement = D::Child(order, u"orderBasket"_s);
    const D::TElement *items = D::Child(basketElement, u"items"_s);
    if (!items)
        return false;
    // Reached only when the file has an items element; until then the basket and its lines are
    // left alone.
    PrepareBasket(basket, database, user, recordId, clearLines);
    // The file names one currency for the whole basket, and every entry receives it.
    const QString currency = D::ChildText(basketElement, u"currency"_s);
    for (const auto &child : items->Children) {
        const D::TElement *item = child.get();
        if (item->Name != u"item")
            continue;
        const D::TElement *mechanic = D::Child(item, u"itemMechanic"_s);
        // An item counts as mechanical if it holds both parts. One with neither is skipped before
        // NewEntry, so it leaves no blank line in the basket.
        const D::TElement *schema = mechanic ? nullptr : D::Child(item, u"itemSchema"_s);
        if (!mechanic && !schema)
            continue;
        TSimpleEntry &entry = *basket.NewEntry();
        entry.ItemKind = mechanic ? BasketItemKind::Mechanik : BasketItemKind::EDocu;
        basket.SetQuantity(entry, D::ChildText(item, u"quantity"_s));
        basket.SetCurrency(entry, currency);
        const D::TElement *part = mechanic ? mechanic : schema;
        // A missing element is set as empty text under its key.
        const auto set = [&](const char16_t *element, const QString &key) {
            basket.SetFieldValue(entry, key, D::ChildText(part, QString::fromUtf16(element)));
        };
        if (mechanic) {
            set(u"partNumber", u"MAT.M_MATNR"_s);
            set(u"partVersion", u"MAT.M_VER"_s);
            set(u"partDenomination", u"MAT.M_TEXTNR"_s);
            set(u"partOrderNumber", u"MAT.M_BESTNR"_s);
            set(u"assemblyNumber", u"KATALOG.K_VARI"_s);
            set(u"assemblyNumberVersion", u"KATALOG.K_VER"_s);
            set(u"placeInAssembly", u"KATALOG.K_LFDNR"_s);
        } else {
            set(u"schemaNumber", u"BESTELL.B_SCHEMA"_s);
            set(u"schemaVersion", u"BESTELL.B_SCHEMAVER"_s);
            set(u"itemType", u"BESTELL.B_ITEMTYPE"_s);
            set(u"itemId", u"BESTELL.B_ITEMID"_s);
            set(u"itemNumber", u"BESTELL.B_PARTNO"_s);
            set(u"itemVersion", u"BESTELL.B_PARTVER"_s);
        }
        set(u"price", u"PREISE.P_PREIS"_s);
        basket.SetAddData(entry, D::ChildText(part, u"additionalData"_s));
        // These rows follow the fixed elements above, so when a row has the same key its value is
        // the one set last.
        for (const TFieldRow &row : ReadFieldList(config, D::Child(part, u"fields"_s))) {
            QString key = row.Table + u'.' + row.Field;
            // Assembly data of a mechanical part has its own key: "KATALOG.K_VER" becomes
            // "KATALOG.K_VER.V". For schematic items the flag has no effect.
            if (mechanic && row.Assembly == u"true")
                key += u".V"_s;
            basket.SetFieldValue(entry, key, row.Value);
        }
    }
    basket.Save();
    return true;
}

// --- TQKLoadOrderXml -------------------------------------------------------------------

TQKLoadOrderXml::TQKLoadOrderXml(TZubDbs &database)
    : m_database(database)
{
}

// Defined here because the header only declares TZubConfigXML, and destroying m_source needs the
// complete type.
TQKLoadOrderXml::~TQKLoadOrderXml() = default;

TZubConfigXML &TQKLoadOrderXml::Source()
{
    // Created on first use and then shared by the checks and by Import, so each LoadFile affects
    // what the later steps read.
    if (!m_source)
        m_source = std::make_unique<TZubConfigXML>();
    return *m_source;
}

bool TQKLoadOrderXml::SelectFile(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        ShowError(TranslateW(u"!!Die angegebene Datei existiert nicht!"_s));
        return false;
    }
    // The order matters: CheckFormat sets the Format that CheckVersion looks at, and the version
    // check reads the source that format detection loaded. The first failure stops the chain, so
    // the user sees one message.
    if (!CheckWellFormed(fileName) || !CheckFormat(fileName) || !CheckVersion())
        return false;
    FileName = fileName;
    return true;
}

bool TQKLoadOrderXml::CheckWellFormed(const QString &fileName)
{
    try {
        // checked without resolving anything a document type could declare
        TXmlImportDom().LoadFromBytes(ReadOrderFileBytes(fileName));
        // Loaded only after the parse above raised nothing; the tree from that parse is thrown
        // away.
        Source().LoadFile(fileName);
        return true;
    } catch (const QKException &error) {
        ShowError(TranslateW(u"!!Importdatei lässt sich nicht laden. Möglicherweise enthält die "
                             "Datei kein wohlgeformtes XML-Format. Grund:"_s)
            + u"\r\n"_s + error.WideMessage());
        return false;
    }
}

int TQKLoadOrderXml::DetectFormat(const QString &fileName)
{
    // Loads the file itself, so it can be called without CheckWellFormed, and leaves it in the
    // shared source. The older format is recognised by its two version keys and tried first; the
    // schema format needs three attributes on the root and an order child.
    TZubConfigXML &source = Source();
    source.LoadFile(fileName);
    if (source.Loaded() && source.KeyExists(u"DBVersion"_s) && source.KeyExists(u"CDVersion"_s))
        return OrderFileZQ5;
    TXmlImportDom dom;
    dom.LoadFromFile(fileName);
    const TXmlImportDom::TElement *root = dom.DocumentElement();
    if (!root)
        return OrderFileUnknown;
    if (TXmlImportDom::HasAttribute(root, u"program"_s)
        && TXmlImportDom::HasAttribute(root, u"programVersion"_s)
        && TXmlImportDom::HasAttribute(root, u"qkSchemaVersion"_s)
        && TXmlImportDom::HasChild(root, u"order"_s))
        return OrderFileSchema;
    return OrderFileUnknown;
}

bool TQKLoadOrderXml::CheckFormat(const QString &fileName)
{
    try {
        // An exception while loading is treated like an unrecognised file, so both end in the same
        // message.
        Format = DetectFormat(fileName);
    } catch (const QKException &) {
        Format = OrderFileUnknown;
    }
    if (Format == OrderFileUnknown)
        ShowError(TranslateW(u"!!Unbekanntes Import-Format"_s));
    return Format != OrderFileUnknown;
}

bool TQKLoadOrderXml::CheckVersion()
{
    // The schema format is accepted without comparing database versions.
    if (Format == OrderFileSchema)
        return true;
    if (Format == OrderFileZQ5)
        return CheckDatabaseVersion();
    return false;
}

bool TQKLoadOrderXml::CheckDatabaseVersion()
{
    TZubConfig &config = m_database.GetConfig();
    // Setting this option to true turns the comparison off.
    if (config.ReadBool(u"DATABASE\\Bestellung\\ImpDBCheck"_s, false))
        return true;
    QString fileVersion = Source().ReadString(u"DBVersion"_s, QString());
    const qsizetype comma = fileVersion.indexOf(u',');
    QString compared = fileVersion;
    // The versions are compared as texts, so a decimal comma is first made a point: "5,1" matches
    // a database version of 5.1. "5.10" does not, because the number is written without trailing
    // zeros.
    if (comma >= 0)
        compared[comma] = u'.';
    const double version = config.GetDatabaseVersion();
    if (compared == QString::number(version, 'g', 10))
        return true;
    ShowError(TranslateW(u"!!Falsche Datenbankversion!"_s) + u"\r\n"_s + TranslateW(u"!!Soll:"_s)
        + u' ' + QLocale().toString(version) + u"\r\n"_s + TranslateW(u"!!Ist:"_s) + u' '
        + fileVersion);
    return false;
}

bool TQKLoadOrderXml::Import(TSimpleSB &basket)
{
    bool ok = false;
    // A numeric CurrentRecordId takes precedence; with empty or other text, RecordId keeps its
    // value, for instance from an earlier import.
    const int current = CurrentRecordId.toInt(&ok);
    if (ok)
        RecordId = current;
    bool fresh = true;
    if (RecordId > 0) {
        // Asked only if there is a current list. Cancelling, or having no AskTarget set, ends the
        // import without a message and before anything is written.
        const int answer = AskTarget ? AskTarget() : mrCancel;
        if (answer != mrYes && answer != mrNo)
            return false;
        fresh = answer == mrNo;
    }
    // Passed by reference: an importer that writes a new header replaces it with the new id,
    // otherwise it returns unchanged.
    QString recordId = QString::number(RecordId);
    try {
        if (Format == OrderFileZQ5) {
            // The one flag controls both header and lines: a new list gets the file's header and
            // starts empty, the current list keeps its header and has the lines appended. The data
            // comes from the source loaded during the checks, not from FileName.
            TOrderImporterZQ5::Import(m_database, recordId, fresh, fresh, Source(), basket, User);
        } else if (Format == OrderFileSchema) {
            // The checks keep no tree of a schema file, so it is read again here.
            TXmlImportDom dom;
            dom.LoadFromFile(FileName);
            if (!TOrderImporterSchema::Import(
                    m_database, recordId, fresh, fresh, dom, basket, User)) {
                ShowError(TranslateW(u"!!Beim Import sind Fehler aufgetreten. Möglicherweise ist "
                                     "die Importdatei nicht Schema-konform."_s));
                return false;
            }
        } else {
            return false;
        }
    } catch (const std::exception &error) {
        // QKException carries its message as wide text; other exceptions offer only what() in the
        // local 8-bit encoding.
        const auto *qk = dynamic_cast<const QKException *>(&error);
        ShowError(qk ? qk->WideMessage() : QString::fromLocal8Bit(error.what()));
        return false;
    }
    // Reached only after a successful import, and takes over the id of a newly created list.
    RecordId = recordId.toInt();
    return true;
}
