/*
 * Turns a prepared order into text lines or into the older XML. The CSV writer sends each finished
 * line through WriteOrderLine, which collects it in Lines and, for a file, also hands it to the
 * exporter; its item table is built completely in memory before the first row goes out. The XML
 * writer adds nodes to the tree of its exporter, with order data below a shared Header element and
 * items below Order. Both take item values from BuildItemRecord and skip columns whose InExport is
 * off. NamingMode selects the column captions in one and the element names in the other.
 */
#include "orders/zub_order_file_writers.h"

#include "foundation/text/zub_string_list.h"

#include "orders/zub_order_address.h"
#include "orders/zub_order_kinds.h"
#include "orders/zub_order_rules.h"
#include "orders/zub_order_file_xml_schema.h"

#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "exchange/zub_export_config.h"
#include "exchange/zub_file_export_xml.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_aliases.h"
#include "model/zub_field_types.h"
#include "model/zub_parts_list_layout.h"
#include "ui/zub_translate.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

struct TAddressLabel {
    const char16_t *English;
};
// Indexed by address kind, so the order must stay recipient, sender, invoice, delivery, and a new
// kind needs a label here. Used only without Localize.
constexpr TAddressLabel AddressLabels[]
    = { { u"Recipient:" }, { u"Sender:" }, { u"Invoice recipient:" }, { u"Delivery address:" } };

// The address children of the older XML, in the order of the address fields.
const char16_t *const AddressTags[] = { u"KNDID", u"NAME", u"NAME2", u"CONTACT", u"STREET", u"ZIP",
    u"CITY", u"COUNTRY", u"PHONE", u"FAX", u"EMAIL", u"URL" };

// Judges a column by its catalogue-part name only. Besides the fixed price field, any field whose
// type is price counts, but that test needs a VisObject; without one only PREISE.P_PREIS is
// recognised.
bool IsPriceType(TVisObject *vis, const TStuecklistenFeldTyp &field)
{
    const int kind = BasketItemKind::Mechanik;
    if (field.IsPriceField(kind))
        return true;
    return vis
        && vis->GetFieldType(field.GetTableName(kind), field.GetFieldName(kind)) == FeldTyp::Preis;
}

} // namespace

// --- CSV -----------------------------------------------------------------------------------

TOrderToFileWriterCSV::TOrderToFileWriterCSV(
    TZubDbs *database, const TZubExportFileSyntaxCSV &syntax, bool toFile)
    : TOrderToFileWriterBase(database)
    , m_syntax(syntax)
    , m_exporter(std::make_unique<TFileExportCSV>(syntax))
{
    ToFile = toFile;
}

TOrderToFileWriterCSV::~TOrderToFileWriterCSV() = default;

// Unlike the base method this looks up the caption even when Localize is off. A header without
// B_ART gives an empty line in WriteOrderType.
QString TOrderToFileWriterCSV::GetOrderType()
{
    if (!OrderHeader.HasField(u"B_ART"_s))
        return QString();
    QString caption;
    GetOrderKindCaption(Config(), OrderHeader.ValueOrEmpty(u"B_ART"_s), Language, caption);
    return caption;
}

void TOrderToFileWriterCSV::Open(const QString &fileName)
{
    if (!ToFile)
        return;
    m_exporter->SetFileName(fileName);
    m_exporter->Open();
}

void TOrderToFileWriterCSV::Close()
{
    if (ToFile)
        m_exporter->Close();
}

// Every line of the CSV output passes here. The exporter gets the whole line as a single value
// because WriteTable has already joined the cells with the delimiter. Lines is filled in both
// modes, so the result text is also available after writing a file.
void TOrderToFileWriterCSV::WriteOrderLine(const QString &text)
{
    if (ToFile) {
        m_exporter->AddValue(text);
        m_exporter->WriteLine();
    }
    Lines.append(text);
}

// The English text brings its own colon and blank, while the translated one gets them here:
// "Order: " is used as given, "!!Bestellung" is translated and followed by ": ".
QString TOrderToFileWriterCSV::Label(const QString &english, const QString &german)
{
    return Localize ? TranslateW(german, Language) + u": "_s : english;
}

void TOrderToFileWriterCSV::WriteCatalogueIdentification()
{
    // The identification may contain CR LF and further lines, so this single entry of Lines can
    // span several physical lines.
    WriteOrderLine(u"CD-Version : \t"_s + GetCatalogueIdentification());
}

void TOrderToFileWriterCSV::WriteOrderType()
{
    WriteOrderLine(GetOrderType());
}

void TOrderToFileWriterCSV::WriteOrderId()
{
    WriteOrderLine(Label(u"Order: "_s, u"!!Bestellung"_s) + Basket.SatzId);
}

void TOrderToFileWriterCSV::WriteOrderDate()
{
    WriteOrderLine(Label(u"Order date: "_s, u"!!Bestelldatum"_s) + GetOrderDate());
}

void TOrderToFileWriterCSV::WriteShippingDate()
{
    WriteOrderLine(Label(u"Delivery date: "_s, u"!!Lieferdatum"_s) + GetShippingDate());
}

void TOrderToFileWriterCSV::WriteSubject()
{
    WriteOrderLine(Label(u"Reference: "_s, u"!!Betrifft"_s) + GetSubject());
}

void TOrderToFileWriterCSV::WriteShippingMode()
{
    WriteOrderLine(Label(u"Shipping mode: "_s, u"!!Versandart"_s) + GetShippingType());
}

void TOrderToFileWriterCSV::WriteTotal(const QString &text)
{
    WriteEmptyLine();
    // This translation key already ends with a colon, so only a blank is added and Label is not
    // used.
    const QString label
        = Localize ? TranslateW(u"!!Gesamtsumme:"_s, Language) + u' ' : u"Total sum: "_s;
    WriteOrderLine(label + FormatPrice(text));
}

// Empty address fields still produce their line, which gives a block a fixed height: the heading
// and ten lines, plus the customer number line for a sender, so 11 entries or 12. A reader that
// counts lines depends on this.
void TOrderToFileWriterCSV::WriteAddress(int kind, const TZubBestAdress *address)
{
    if (!address || kind < 0 || kind >= AddressKindCount)
        return;
    WriteOrderLine(Localize ? AddressKindCaption(kind, false, Language) + u':'
                            : QString::fromUtf16(AddressLabels[kind].English));
    if (kind == AddressKindSender) {
        const QString label
            = Localize ? u' ' + TranslateW(u"!!KdNr"_s, Language) + u": "_s : u" CustNo: "_s;
        WriteOrderLine(label + address->GetField(AdrKndID));
    }
    const auto field = [address](int index) { return address->GetField(index); };
    WriteOrderLine(u' ' + field(AdrName));
    WriteOrderLine(u' ' + field(AdrName2));
    WriteOrderLine(u' ' + field(AdrContact));
    WriteOrderLine(u' ' + field(AdrStreet));
    WriteOrderLine(u' ' + field(AdrZip) + u' ' + field(AdrCity));
    WriteOrderLine(u' ' + field(AdrCountry));
    WriteOrderLine(u" Tel: "_s + field(AdrPhone));
    WriteOrderLine(u" Fax: "_s + field(AdrFax));
    WriteOrderLine(u" E-Mail: "_s + field(AdrEmail));
    WriteOrderLine(u" URL: "_s + field(AdrUrl));
}

void TOrderToFileWriterCSV::WriteUserFields(const TStuecklistenFelder &layout)
{
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld &entry = *layout.GetFeld(i);
        const QString name = entry.GetFieldName();
        // Left out are layout entries without a field name, fields the loaded header does not
        // have, and those that IsOrderHeaderField recognises. A field that is present but empty is
        // still written with its caption.
        if (name.isEmpty() || !OrderHeader.HasField(name) || IsOrderHeaderField(entry))
            continue;
        QString value = OrderHeader.ValueOrEmpty(name);
        if (Localize && VisObject)
            value = VisObject->GetDisplayText(u"BEST_H"_s, name, value, Language);
        QString caption = entry.Caption.GetTextWithFallback(Language);
        // The layout's own caption comes first; the configured caption of the BEST_H field is only
        // the fallback.
        if (caption.isEmpty())
            caption = Config().GetFieldCaption(u"BEST_H"_s, name, Language);
        WriteOrderLine(caption + u": "_s + value);
    }
}

QString TOrderToFileWriterCSV::PriceCaption(const QString &caption)
{
    return caption + u' ' + Config().GetCurrency();
}

// Picks the caption by NamingMode, with price columns handled apart because they may carry the
// currency. A mode not listed, or one that yields no text, ends at the database names, so a column
// with any field name in either kind does not stay without a caption.
QString TOrderToFileWriterCSV::ColumnCaption(const TStuecklistenFeldTyp &field)
{
    const int kind = BasketItemKind::Mechanik;
    const QString table = field.GetTableName(kind);
    const QString name = field.GetFieldName(kind);
    QString dbNames = name;
    const QString schematic = field.GetFieldName(BasketItemKind::EDocu);
    // Both names are shown when a column has a catalogue and a schematic field. KATALOG.K_MENGE
    // with EPARTLINK.EP_QUANT gives "K_MENGE", CR LF, "EP_QUANT", which WriteTable spreads over
    // two header rows.
    if (!schematic.isEmpty())
        dbNames = name.isEmpty() ? schematic : name + CrLf + schematic;
    QString caption;
    if (IsPriceType(VisObject, field)) {
        if (NamingMode == ExportNamesUserDefined)
            caption = field.ExportName;
        else if (NamingMode == ExportNamesAliases)
            caption = GetFieldAlias(table, name);
        else {
            caption = FieldCaption(field);
            if (Config().IsPriceWithCurrency())
                caption = PriceCaption(caption);
        }
    } else {
        switch (NamingMode) {
        case ExportNamesImport:
        case ExportNamesCaption:
            caption = FieldCaption(field);
            break;
        case ExportNamesDB:
            caption = dbNames;
            break;
        case ExportNamesUserDefined:
            caption = field.ExportName;
            break;
        case ExportNamesAliases:
            caption = GetFieldAlias(table, name);
            break;
        default:
            break;
        }
    }
    return caption.isEmpty() ? dbNames : caption;
}

QString TOrderToFileWriterCSV::CellText(
    const TStuecklistenFeldTyp &field, int kind, const TZubRecordMitZusatz &record)
{
    // Must form the name exactly as BuildItemRecord does, suffix included, or the lookup finds
    // nothing. A catalogue-part usage column on KATALOG.K_MENGE with the standard source is found
    // under "K_MENGE.V", while the type and display lookups below use the plain "K_MENGE".
    const QString key = field.GetKey(kind, true);
    QString value = record.ValueOrEmpty(AfterFirstPoint(key));
    if (Localize && VisObject) {
        const QString table = field.GetTableName(kind);
        const QString name = field.GetFieldName(kind);
        if (VisObject->GetFieldType(table, name) == FeldTyp::Preis) {
            const QString price = VisObject->GetPriceText(u"PREISE"_s, u"P_PREIS"_s, value);
            value = price.isEmpty() ? value : price;
        } else {
            value = VisObject->GetDisplayText(table, name, value, Language);
        }
    }
    // Appended after the value has been localised, so the additional data stays as stored. The
    // line break makes WriteTable place it in a row below the value.
    const QString addData = record.Zusatz.trimmed();
    if (field.AddData && !addData.isEmpty())
        value += CrLf + addData;
    return value;
}

// Works in three passes: collect the cells of all items, spread multi-line cells over physical
// rows, then pad and write. An empty basket yields the caption rows alone, or nothing when
// captions are off.
void TOrderToFileWriterCSV::WriteTable(const QStringList &captions, bool withCaptions,
    bool alignCaptions, bool trailingDelimiter, bool withTotal)
{
    QList<QStringList> rows;
    for (int i = 0; i < Basket.Count(); ++i) {
        const std::unique_ptr<TZubRecordMitZusatz> record = BuildItemRecord(i, ExportFields);
        const int kind = GetItemKind(i);
        QStringList cells;
        for (int f = 0; f < ExportFields.Count(); ++f) {
            if (ExportFields.GetItem(f)->InExport)
                cells.append(CellText(*ExportFields.GetItem(f), kind, *record));
        }
        if (withTotal)
            cells.append(FormatPrice(GetEntryTotal(i)));
        // Captions and cells are gathered separately, so both must use the same InExport test and
        // the same withTotal. As no line has been written yet, a mismatch raises before any part
        // of the table reaches Lines or the file.
        if (cells.size() != captions.size())
            throw QKException(u"TOrderToFileWriterCSV.WritelnBestellListeNeu: Wrong Data"_s);
        rows.append(cells);
    }

    // cells with several lines spread over as many physical rows
    const auto split = [](const QStringList &cells) {
        // The tallest cell sets the number of rows, and shorter cells are filled with empty text.
        // The cells "a" and "b", CR LF, "c" become the rows ("a", "b") and ("", "c"), so every
        // physical row keeps the full number of columns.
        QList<QStringList> physical;
        QList<QStringList> parts;
        qsizetype height = 1;
        for (const QString &cell : cells) {
            parts.append(cell.split(CrLf));
            height = std::max(height, parts.last().size());
        }
        for (qsizetype line = 0; line < height; ++line) {
            QStringList row;
            for (const QStringList &part : std::as_const(parts))
                row.append(part.value(line));
            physical.append(row);
        }
        return physical;
    };
    QList<QStringList> header = withCaptions ? split(captions) : QList<QStringList>();
    QList<QStringList> body;
    for (const QStringList &row : std::as_const(rows))
        body.append(split(row));

    if (AlignColumns) {
        // One width per caption is enough because each row was checked against that count.
        // Measuring comes after the split, so a cell counts with its longest line and not with its
        // whole text: cells of 2 and 4 characters give the width 4.
        QList<qsizetype> widths(captions.size(), 0);
        const auto measure = [&widths](const QList<QStringList> &block) {
            for (const QStringList &row : block) {
                for (qsizetype c = 0; c < row.size(); ++c)
                    widths[c] = std::max(widths[c], row.at(c).size());
            }
        };
        // Without alignCaptions the header neither widens the columns nor is padded, and only the
        // body lines up.
        if (alignCaptions)
            measure(header);
        measure(body);
        const auto pad = [&widths](QList<QStringList> &block) {
            for (QStringList &row : block) {
                for (qsizetype c = 0; c < row.size(); ++c)
                    row[c] = row.at(c).leftJustified(widths[c], u' ');
            }
        };
        if (alignCaptions)
            pad(header);
        pad(body);
    }
    const QString delimiter = m_syntax.ColumnDelimiter;
    // Header rows go first. The trailing delimiter closes each physical row, so with ";" two cells
    // come out as "a;b;" with it and as "a;b" without it.
    for (const QList<QStringList> *block : { &header, &body }) {
        for (const QStringList &row : *block)
            WriteOrderLine(row.join(delimiter) + (trailingDelimiter ? delimiter : QString()));
    }
}

void TOrderToFileWriterCSV::WriteItems(bool noHeader, bool withHeaderLine)
{
    // Depends on the price display alone, not on an exported price column, so a total column can
    // appear without one. WriteTable gets the same flag, which keeps captions and cells equal in
    // number.
    const bool withTotal = PricesShown();
    QStringList captions;
    for (int f = 0; f < ExportFields.Count(); ++f) {
        if (ExportFields.GetItem(f)->InExport)
            captions.append(ColumnCaption(*ExportFields.GetItem(f)));
    }
    if (withTotal) {
        QString caption = ReadTotalColumn(Config(), Language).Caption;
        if (Config().IsPriceWithCurrency())
            caption = PriceCaption(caption);
        captions.append(caption);
    }
    WriteTable(captions, withHeaderLine, true, true, withTotal);
    // From here on come the lines that belong to the whole order, the plug-ins' header fields and
    // the total sum; noHeader stops after the table.
    if (noHeader)
        return;
    QStringList names;
    QStringList values;
    CollectPluginHeaderFields(names, values, false);
    for (qsizetype i = 0; i < names.size(); ++i)
        WriteOrderLine(names.at(i) + u": "_s + values.at(i));
    if (withTotal)
        WriteTotal(Basket.GetTotal());
}

// A fixed table form that ignores NamingMode and the currency setting. Captions come from the
// columns, else from the catalogue-part field name, and price and total captions always carry the
// currency. It always writes the caption row, leaves captions out of the alignment, ends rows
// without a delimiter, and adds neither plug-in fields nor a total line.
void TOrderToFileWriterCSV::WriteItemsCompatible()
{
    const bool withTotal = PricesShown();
    QStringList captions;
    for (int f = 0; f < ExportFields.Count(); ++f) {
        const TStuecklistenFeldTyp &field = *ExportFields.GetItem(f);
        if (!field.InExport)
            continue;
        QString caption = FieldCaption(field);
        if (caption.isEmpty())
            caption = field.GetFieldName(BasketItemKind::Mechanik);
        captions.append(IsPriceType(VisObject, field) ? PriceCaption(caption) : caption);
    }
    if (withTotal) {
        captions.append(PriceCaption(ReadTotalColumn(Config(), Language).Caption));
    }
    WriteTable(captions, true, false, false, withTotal);
}

// The separator goes between the entries of Lines, not after the last one. An entry that holds
// line breaks itself keeps them.
void TOrderToFileWriterCSV::GetResultText(const QString &separator, QString &text)
{
    text = Lines.join(separator);
}

// --- older XML --------------------------------------------------------------------------------

TOrderToFileWriterXML::TOrderToFileWriterXML(
    TZubDbs *database, const TZubExportFileSyntaxXML &syntax, bool toFile)
    : TOrderToFileWriterBase(database)
    , m_syntax(syntax)
{
    ToFile = toFile;
    // The kind of exporter is settled here for the writer's lifetime. ToFile is set again by the
    // Prepare methods, but that does not exchange the exporter, so both calls should get the same
    // value.
    if (toFile)
        m_exporter = std::make_unique<TFileExportXML>(syntax);
    else
        m_exporter = std::make_unique<TExportXMLToString>(syntax);
}

TOrderToFileWriterXML::~TOrderToFileWriterXML() = default;

void TOrderToFileWriterXML::Open(const QString &fileName)
{
    m_exporter->SetFileName(fileName);
    m_exporter->Open();
}

void TOrderToFileWriterXML::Close()
{
    m_exporter->Close();
}

// Created on first use and then shared by every header value, address and user field. Its place
// below the root is therefore decided by the first of these calls, and an order without any of
// them gets no Header.
TXmlExportNode *TOrderToFileWriterXML::HeaderElement()
{
    if (!m_header)
        m_header = m_exporter->AddElement(m_exporter->RootElement(), u"Header"_s);
    return m_header;
}

void TOrderToFileWriterXML::AddHeaderValue(const QString &name, const QString &value)
{
    m_exporter->AddTextElement(HeaderElement(), name, value);
}

void TOrderToFileWriterXML::WriteDatabaseVersion()
{
    m_exporter->AddTextElement(m_exporter->RootElement(), u"DBVersion"_s, GetDatabaseVersionText());
}

void TOrderToFileWriterXML::WriteCatalogueIdentification()
{
    m_exporter->AddTextElement(
        m_exporter->RootElement(), u"CDVersion"_s, GetCatalogueIdentification());
}

void TOrderToFileWriterXML::WriteOrderUser()
{
    m_exporter->AddTextElement(m_exporter->RootElement(), u"OrderUser"_s, Basket.User);
}

void TOrderToFileWriterXML::WriteOrderType()
{
    AddHeaderValue(u"OrderType"_s, GetOrderType());
}

void TOrderToFileWriterXML::WriteOrderId()
{
    AddHeaderValue(u"OrderNo"_s, Basket.SatzId);
}

void TOrderToFileWriterXML::WriteOrderDate()
{
    AddHeaderValue(u"OrderDate"_s, GetOrderDate());
}

void TOrderToFileWriterXML::WriteShippingDate()
{
    AddHeaderValue(u"DeliveryDate"_s, GetShippingDate());
}

void TOrderToFileWriterXML::WriteSubject()
{
    AddHeaderValue(u"OrderSubject"_s, GetSubject());
}

void TOrderToFileWriterXML::WriteShippingMode()
{
    AddHeaderValue(u"DispatchMode"_s, GetShippingType());
}

void TOrderToFileWriterXML::WriteAddress(int kind, const TZubBestAdress *address)
{
    if (!address || kind < 0 || kind >= AddressKindCount)
        return;
    TXmlExportNode *element
        = m_exporter->AddElement(HeaderElement(), u"ADRESS"_s + QString::number(kind));
    // The type attribute is the caption in the writer's language whatever Localize says; the
    // number in the element name identifies the kind independently of the language.
    m_exporter->SetAttribute(element, u"type"_s, AddressKindCaption(kind, false, Language));
    // The field index also selects the tag, so AddressTags must have an entry for every address
    // column, in the same order. Empty fields are written as well.
    for (int field = 0; field < AddressColumnCount; ++field)
        m_exporter->AddTextElement(
            element, QString::fromUtf16(AddressTags[field]), address->GetField(field));
}

void TOrderToFileWriterXML::WriteUserFields(const TStuecklistenFelder &layout)
{
    for (int i = 0; i < layout.Count(); ++i) {
        // Added before the field is checked, so the number always equals the position in the
        // layout: if the second of three fields is missing from the header, User1 stays empty and
        // the third is still User2. Name and value are the stored ones, without caption or display
        // form.
        TXmlExportNode *user
            = m_exporter->AddElement(HeaderElement(), u"User"_s + QString::number(i));
        const QString name = layout.GetFeld(i)->GetFieldName();
        if (name.isEmpty() || !OrderHeader.HasField(name))
            continue;
        m_exporter->AddTextElement(user, u"Name"_s, name);
        m_exporter->AddTextElement(user, u"Value"_s, OrderHeader.ValueOrEmpty(name));
    }
}

// Derives an element name from NamingMode. For a usage column the "V" in front separates it from a
// plain column on the same field: K_MENGE gives "VK_MENGE" with database names. The import caption
// and the user-defined name are taken without that mark. Modes without a case, such as aliases,
// and empty captions end at the database name.
QString TOrderToFileWriterXML::TagForField(
    const TStuecklistenFeldTyp &field, int kind, bool usage) const
{
    const QString name = field.GetFieldName(kind);
    const QString usagePrefix = usage ? u"V"_s : QString();
    QString tag;
    switch (NamingMode) {
    case ExportNamesImport:
        tag = FieldCaption(field);
        break;
    case ExportNamesCaption:
        tag = FieldCaption(field);
        if (usage && !tag.isEmpty())
            tag.prepend(u'V');
        break;
    case ExportNamesDB:
        tag = usagePrefix + name;
        break;
    case ExportNamesUserDefined:
        tag = field.ExportName;
        break;
    default:
        break;
    }
    if (tag.isEmpty())
        tag = usagePrefix + name;
    static const QRegularExpression startsWithLetter(u"^[a-zA-Z][a-zA-Z0-9\\-\\_]*"_s);
    // A name that does not begin with a letter from a to z in either case, such as a caption
    // starting with a digit, is replaced by the plain field name without the usage mark.
    return startsWithLetter.match(tag).hasMatch() ? tag : name;
}

// Both flags are ignored, so plug-in fields are always written, and the total whenever prices are
// shown. Positions count from zero: three items give Count 3 and the elements Pos0 to Pos2.
// TypInfo holds the untranslated kind name, which tells a reader which fields to expect.
void TOrderToFileWriterXML::WriteItems(bool, bool)
{
    TXmlExportNode *order = m_exporter->AddElement(m_exporter->RootElement(), u"Order"_s);
    m_exporter->SetAttribute(order, u"Count"_s, QString::number(Basket.Count()));
    for (int i = 0; i < Basket.Count(); ++i) {
        const std::unique_ptr<TZubRecordMitZusatz> record = BuildItemRecord(i, ExportFields);
        const int kind = GetItemKind(i);
        TXmlExportNode *position = m_exporter->AddElement(order, u"Pos"_s + QString::number(i));
        m_exporter->AddTextElement(position, u"TypInfo"_s, ItemKindName(kind));
        for (int f = 0; f < ExportFields.Count(); ++f) {
            const TStuecklistenFeldTyp &field = *ExportFields.GetItem(f);
            if (!field.InExport)
                continue;
            const QString valueName = AfterFirstPoint(field.GetKey(kind, true));
            // The column has no field for this kind, so the element is left out. Positions of
            // different kinds may thus have different children, whereas the CSV table keeps a cell
            // for every column.
            if (valueName.isEmpty())
                continue;
            // Matches GetKey, which adds the usage suffix for catalogue parts only; for other
            // kinds the column is named like a plain one.
            const bool usage = field.Verwendungsfeld && kind == BasketItemKind::Mechanik;
            const QString tag = TagForField(field, kind, usage);
            m_exporter->AddTextElement(position, tag, record->ValueOrEmpty(valueName));
            // Written for each column with AddData, even when the item has no additional data. The
            // text is the same for all such columns of one position, and only the tag differs.
            if (field.AddData)
                m_exporter->AddTextElement(
                    position, MakeTagName(u"ADDDATA_"_s + tag), record->Zusatz.trimmed());
        }
    }
    QStringList names;
    QStringList values;
    CollectPluginHeaderFields(names, values, false);
    for (qsizetype i = 0; i < names.size(); ++i)
        m_exporter->AddTextElement(m_exporter->RootElement(), names.at(i), values.at(i));
    if (PricesShown())
        WriteTotal(Basket.GetTotal());
}

void TOrderToFileWriterXML::WriteTotal(const QString &text)
{
    m_exporter->AddTextElement(m_exporter->RootElement(), u"TotalSum"_s, FormatPrice(text));
}

// The list receives the whole document as a single entry and not line by line; earlier content is
// dropped.
void TOrderToFileWriterXML::CopyResultTo(QStringList &list)
{
    list.clear();
    list.append(OrderXmlText(*m_exporter));
}

// The separator has no use here, as the document is one text.
void TOrderToFileWriterXML::GetResultText(const QString &, QString &text)
{
    text = OrderXmlText(*m_exporter);
}
