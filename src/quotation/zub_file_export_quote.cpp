/*
 * Turns one finished quote or order into a flat list of named fields, fills them from the order
 * data and writes two text files from that list. Prepare runs the path: default fields, basket
 * rows, the type's own fields, then the values; FillLines reads the result back by section. The
 * order data's stage and finished state choose the default fields, so the order must be loaded
 * before Prepare. The plain-text summary takes another path: it asks the order data directly and
 * leaves the field list alone.
 */
#include "quotation/zub_file_export_quote.h"

#include "quotation/zub_order_data.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_text_files.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// --- TExportFields -------------------------------------------------------------------

TExportField *TExportFields::Item(int index) const
{
    return index >= 0 && index < Count() ? m_fields[size_t(index)].get() : nullptr;
}

// Stores a copy in its own heap object, so pointers from Item and FindByName stay valid while the
// list grows; Clear ends them. Names are not checked here, so a duplicate can enter, and
// FindByName then finds the earlier one.
void TExportFields::Add(const TExportField &field)
{
    m_fields.push_back(std::make_unique<TExportField>(field));
}

TExportField *TExportFields::FindByName(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->Name == name)
            return field.get();
    }
    return nullptr;
}

void TExportFields::AssignFrom(const TExportFields &other)
{
    // Clearing first would empty the source as well when a list is assigned to itself.
    if (&other == this)
        return;
    Clear();
    AppendCopies(other);
}

void TExportFields::AppendCopies(const TExportFields &other)
{
    // The count is taken before the loop: a list appended to itself doubles once instead of
    // growing without end.
    const int count = other.Count();
    for (int i = 0; i < count; ++i)
        Add(*other.Item(i));
}

// The name is the key. An existing field keeps its place in the list, and with it its column in
// the exported line; a new name goes to the end.
void TExportFields::AddOrUpdate(
    int row, int column, bool formatted, const QString &name, int charge)
{
    TExportField *field = FindByName(name);
    if (!field) {
        m_fields.push_back(std::make_unique<TExportField>());
        field = m_fields.back().get();
    }
    *field = TExportField();
    // The reset just before also empties Value and Caption, so a field that is added again has no
    // value until FillValues runs.
    field->Name = name;
    field->Formatted = formatted;
    field->Row = row;
    field->Column = column;
    field->Charge = charge;
}

// --- TFileExportQuoteBase ------------------------------------------------------------

namespace
{

const QString DashLine = QString(73, u'-');

} // namespace

// The order of this list is the column order within an address block of the header line, so
// inserting or moving a name shifts the columns behind it.
const QStringList &QuoteExportAddressFields()
{
    static const QStringList fields = { u"Name"_s, u"Contact"_s, u"Street"_s, u"Zip"_s, u"City"_s,
        u"Country"_s, u"Fax"_s, u"Phone"_s, u"Email"_s, u"AddrId"_s };
    return fields;
}

TFileExportQuoteBase::TFileExportQuoteBase()
    : m_orderData(std::make_unique<TZubOrderData>())
{
}

// Defined here, where TZubOrderData is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TFileExportQuoteBase::~TFileExportQuoteBase() = default;

void TFileExportQuoteBase::AddHeaderField(const QString &name, bool formatted)
{
    m_fields.AddOrUpdate(-1, -1, formatted, name, -1);
}

void TFileExportQuoteBase::AddRowField(
    int row, int column, bool formatted, const QString &name, int charge)
{
    m_fields.AddOrUpdate(row, column, formatted, name, charge);
}

// Stage 0 is a quote and stage 1 an order, so this and IsFinishedOrder are never both true. Both
// are false for an unfinished one, which then gets neither set of default fields.
bool TFileExportQuoteBase::IsFinishedQuote() const
{
    return m_orderData->Stage == 0 && m_orderData->IsQuoteFinished();
}

bool TFileExportQuoteBase::IsFinishedOrder() const
{
    return m_orderData->Stage == 1 && m_orderData->IsOrderFinished();
}

// The quotation database's configuration takes precedence; the catalogue configuration serves only
// when no database is set. With neither, the exception ends the export.
TZubConfig &TFileExportQuoteBase::ValueConfig()
{
    if (m_database)
        return m_database->GetConfig();
    if (!m_config)
        throw QKException(TranslateW(u"!!Kann kein gültiges ZubConfig-Object ermitteln"_s));
    return *m_config;
}

// Names of the header group are resolved by the order data's header lookup. Others are asked for
// with position -1 and charge -1, meaning the value belongs to the order as a whole.
QString TFileExportQuoteBase::FieldValue(const QString &name, bool formatted)
{
    if (name.section(u'.', 0, 0) == TZubOrderData::HeaderGroup)
        return m_orderData->GetHeaderValue(name);
    QString typed;
    return m_orderData->GetValue(-1, -1, formatted, ValueConfig(), typed, name);
}

QString TFileExportQuoteBase::PositionValue(int position, const QString &name, bool formatted)
{
    QString typed;
    return m_orderData->GetValue(position, -1, formatted, ValueConfig(), typed, name);
}

QString TFileExportQuoteBase::ChargeValue(int charge, const QString &name, bool formatted)
{
    QString typed;
    return m_orderData->GetValue(-1, charge, formatted, ValueConfig(), typed, name);
}

QString TFileExportQuoteBase::FieldCaption(const QString &name)
{
    const qsizetype point = name.indexOf(u'.');
    const QString group = point < 0 ? name : name.left(point);
    const QString field = point < 0 ? QString() : name.mid(point + 1);
    // A name that repeats its group, such as Bill.Bill, stands for the group itself and yields the
    // group's caption.
    if (group == field)
        return m_orderData->GetGroupCaption(group);
    if (group == TZubOrderData::HeaderGroup)
        return m_orderData->GetHeaderCaption(name);
    return m_orderData->GetFieldCaption(group, field, GetLanguage());
}

void TFileExportQuoteBase::AddTypeFields(int) { }

void TFileExportQuoteBase::AddAddressFields(const QString &group)
{
    for (const QString &field : QuoteExportAddressFields())
        AddHeaderField(group + u'.' + field, true);
}

// Keeps a column of the header line occupied. The running number is needed because AddOrUpdate
// merges equal names: without it several placeholders would collapse into one field and the later
// columns would move left.
void TFileExportQuoteBase::AddPlaceholder()
{
    AddHeaderField(u"ALL.Dummy"_s + QString::number(m_placeholders++), true);
}

// Starts the list afresh, so it must run before anything else adds fields. Quote and order both
// come to 37 header fields, which keeps shared values in the same column: MISC.O_USEWKZ is the
// 32nd in either case (for an order 2 + 3 + 10 + 10 + 6 placeholders stand before it). A field
// added to one branch needs a counterpart in the other.
void TFileExportQuoteBase::AddDefaultFields()
{
    m_placeholders = 0;
    m_fields.Clear();
    AddHeaderField(u"MISC.O_DISPID"_s, true);
    if (IsFinishedQuote()) {
        AddHeaderField(u"MISC.O_QFTIME"_s, false);
        for (const QString &name :
            { u"Deliver.KndID"_s, u"Deliver.Company"_s, u"Deliver.UserName"_s })
            AddHeaderField(name, true);
        AddAddressFields(u"Bill"_s);
        AddAddressFields(u"Deliver"_s);
        for (const QString &name :
            { u"MISC.DeliveryTerm"_s, u"MISC.NamedPlace"_s, u"MISC.TransportType"_s })
            AddHeaderField(name, true);
        AddHeaderField(u"MISC.Validity"_s, false);
        for (const QString &name :
            { u"MISC.AdditionalComments"_s, u"MISC.O_CUSER"_s, u"MISC.O_USEWKZ"_s })
            AddHeaderField(name, true);
        for (const QString &name : { u"MISC.AddCharge-NoTax"_s, u"MISC.AddCharge-Tax"_s,
                 u"MISC.TOTAL-TAX"_s, u"MISC.AddCharge-Total"_s, u"MISC.TOTAL-PRICE"_s })
            AddHeaderField(name, false);
    } else if (IsFinishedOrder()) {
        AddHeaderField(u"MISC.O_OFTIME"_s, false);
        for (const QString &name : { u"Buyer.KndID"_s, u"Buyer.Company"_s, u"Buyer.UserName"_s })
            AddHeaderField(name, true);
        AddAddressFields(u"Bill"_s);
        AddAddressFields(u"Deliver"_s);
        for (int i = 0; i < 6; ++i)
            AddPlaceholder();
        // the order's prices are the list prices times its factor: they are
        // in the currency it uses, not in the base currency
        AddHeaderField(u"MISC.O_USEWKZ"_s, true);
        for (int i = 0; i < 5; ++i)
            AddPlaceholder();
    }
}

// Names carry position and column to stay unique, as AddOrUpdate would otherwise overwrite the row
// before. Position 2 yields BASKET.2.-1.-1.MISC.O_DISPID and then, for the POS field with index 1,
// BASKET.2.1.-1.POS. followed by the field name. The order in which they are added is the column
// order of the basket line.
void TFileExportQuoteBase::AddBasketRows()
{
    m_orderData->GetFields(TZubOrderData::PosGroup.toString(), m_posFields, 0);
    const int positions = m_orderData->GetPositionCount();
    for (int p = 0; p < positions; ++p) {
        const QString prefix = u"BASKET."_s + QString::number(p) + u'.';
        AddRowField(p, -1, true, prefix + u"-1.-1.MISC.O_DISPID"_s, -1);
        for (int i = 0; i < m_posFields.size(); ++i) {
            AddRowField(
                p, i, true, prefix + QString::number(i) + u".-1.POS."_s + m_posFields[i], -1);
        }
    }
}

// Works over the whole list and recomputes each value, so changes made to values earlier are lost
// when it runs again. Export types other than text and HTML are left unfilled.
void TFileExportQuoteBase::FillValues(int exportType)
{
    if (exportType != QuotePrepareText && exportType != QuotePrepareHtml)
        return;
    for (int i = 0; i < m_fields.Count(); ++i) {
        TExportField &field = *m_fields.Item(i);
        if (exportType == QuotePrepareHtml)
            field.Formatted = true;
        if (field.Row < 0) {
            field.Value = FieldValue(field.Name, field.Formatted);
            field.Caption = FieldCaption(field.Name);
            continue;
        }
        // BASKET.position.column.charge.GROUP.FIELD: a POS field name may hold
        // points itself, so everything after the charge is the value name
        const QStringList parts = field.Name.split(u'.');
        // The shortest complete name has six parts: BASKET, position, column, charge, group and
        // field. Anything shorter keeps its empty value.
        if (parts.size() < 6)
            continue;
        // Text that is not a number counts as -1, the mark for "does not apply".
        const auto number = [](const QString &text) {
            bool ok = false;
            const int value = text.toInt(&ok);
            return ok ? value : -1;
        };
        const int position = number(parts[1]);
        const int column = number(parts[2]);
        const int charge = number(parts[3]);
        // BASKET.2.1.-1.POS.A.B gives position 2, column 1, charge -1 and the value name POS.A.B.
        const QString name = parts.mid(4).join(u'.');
        // The column decides first: with one it is a value of the position; with neither column
        // nor charge it is a value of the whole order, the same in each row; otherwise it belongs
        // to the charge. Only the whole-order case gets a caption here.
        if (column != -1) {
            field.Value = PositionValue(position, name, field.Formatted);
        } else if (charge == -1) {
            field.Value = FieldValue(name, field.Formatted);
            field.Caption = FieldCaption(name);
        } else {
            field.Value = ChargeValue(charge, name, field.Formatted);
        }
    }
}

// The order matters: the default fields clear the list, the type's fields come after them, and
// values can only be filled once the names are there. For other types the list is not cleared, so
// fields already in it remain.
void TFileExportQuoteBase::Prepare(int exportType)
{
    if (exportType == QuotePrepareText || exportType == QuotePrepareHtml) {
        AddDefaultFields();
        AddBasketRows();
    }
    AddTypeFields(exportType);
    FillValues(exportType);
}

// Header values come back as separate entries for the caller to join, while basket entries are
// already joined lines. An unknown section leaves the list empty.
void TFileExportQuoteBase::FillLines(QStringList &list, const QString &section)
{
    list.clear();
    if (section == u"Header"_s) {
        for (int i = 0; i < m_fields.Count(); ++i) {
            if (m_fields.Item(i)->Row < 0)
                list.append(m_fields.Item(i)->Value);
        }
    } else if (section == u"Basket"_s) {
        const int positions = m_orderData->GetPositionCount();
        // The field list is scanned once per position, so values appear in the order they were
        // added. A position without fields still yields an empty line, which keeps line and
        // position in step.
        for (int p = 0; p < positions; ++p) {
            QStringList values;
            for (int i = 0; i < m_fields.Count(); ++i) {
                if (m_fields.Item(i)->Row == p)
                    values.append(m_fields.Item(i)->Value);
            }
            list.append(values.join(m_separator));
        }
    }
}

bool TFileExportQuoteBase::AddOrderExchangeFields(int)
{
    return true;
}

// Deliver.AddrId is normally among the default fields already; adding it again keeps its column
// but empties its value, so the fill afterwards is needed for it as well as for the new field.
bool TFileExportQuoteBase::AddExchangeFields(int exportType)
{
    AddHeaderField(u"MISC.OrderNumber"_s, true);
    AddHeaderField(u"Deliver.AddrId"_s, true);
    FillValues(exportType);
    return true;
}

QString TFileExportQuoteBase::ValueLine(const QString &name)
{
    const QString caption = FieldCaption(name);
    // Lines the values up at column 32 with tab stops of 8. A caption of 5 characters plus colon
    // takes 4 tabs, one of 10 takes 3 and one of 23 takes 1. Longer captions keep one tab, and
    // from 31 characters on their values start further right.
    const int tabs = std::max(3 - int(caption.size() + 1) / 8, 0) + 1;
    return caption + u':' + QString(tabs, u'\t') + FieldValue(name, true);
}

void TFileExportQuoteBase::AddressBlock(QStringList &list, const QString &group)
{
    list.append(DashLine);
    list.append(m_orderData->GetGroupCaption(group));
    list.append(DashLine);
    for (const QString &field : QuoteExportAddressFields()) {
        if (field != u"AddrId"_s)
            list.append(ValueLine(group + u'.' + field));
    }
}

// Captions and cells are both built from the same field list, which keeps the columns matched.
// Each cell, the last included, is followed by a tab.
void TFileExportQuoteBase::ItemTable(QStringList &list)
{
    QStringList fields;
    m_orderData->GetFields(TZubOrderData::PosGroup.toString(), fields, 0);
    QString line;
    for (const QString &field : std::as_const(fields))
        line += FieldCaption(u"POS."_s + field) + u'\t';
    list.append(line);
    list.append(QString());
    const int positions = m_orderData->GetPositionCount();
    for (int p = 0; p < positions; ++p) {
        line.clear();
        for (const QString &field : std::as_const(fields))
            line += PositionValue(p, u"POS."_s + field, true) + u'\t';
        list.append(line);
    }
}

void TFileExportQuoteBase::ChargesTable(QStringList &list)
{
    QStringList fields;
    const QString group = TZubOrderData::ChargesGroup.toString();
    m_orderData->GetFields(group, fields, 2);
    QString line;
    for (const QString &field : std::as_const(fields))
        line += FieldCaption(group + u'.' + field) + u"\t\t"_s;
    list.append(line);
    list.append(QString());
    const int charges = m_orderData->GetChargeCount();
    for (int c = 0; c < charges; ++c) {
        line.clear();
        for (const QString &field : std::as_const(fields))
            line += ChargeValue(c, group + u'.' + field, true) + u"\t\t"_s;
        list.append(line);
    }
    list.append(QString());
}

// The identifier block reads only the catalogue configuration and is skipped without one. When
// neither a quote nor an order is finished, the text ends after the two dash lines, with no title
// between them.
void TFileExportQuoteBase::WriteSummary(QStringList &list)
{
    list.clear();
    // Titles are passed untranslated; the translation happens here.
    const auto section = [&list](const QString &title) {
        list.append(DashLine);
        list.append(TranslateW(title));
        list.append(DashLine);
    };
    const auto values = [&](std::initializer_list<QString> names) {
        for (const QString &name : names)
            list.append(ValueLine(name));
    };
    if (m_config && m_config->ReadBool(u"VIEWER\\MitKennung"_s, false)) {
        QString text
            = TranslateW(u"!!Katalogkennung:"_s) + u'\t' + m_config->GetCatalogIdentifier(false);
        // The extra lines become part of the same list entry, each indented by two tabs, so one
        // entry can span several lines of text.
        for (const QString &line : m_config->ReadStrings(u"VIEWER\\AuxCdIdentifier"_s))
            text += u"\r\n\t\t"_s + line;
        if (!text.trimmed().isEmpty())
            list.append(text);
    }
    list.append(DashLine);
    if (IsFinishedOrder())
        list.append(TranslateW(u"!!Bestellung"_s));
    else if (IsFinishedQuote())
        list.append(TranslateW(u"!!Angebot"_s));
    list.append(DashLine);

    if (IsFinishedQuote()) {
        values({ u"MISC.O_DISPID"_s, u"MISC.O_QFTIME"_s, u"MISC.O_CUSER"_s, u"MISC.O_COMMENT"_s });
        list.append(QString());
        values({ u"Deliver.KndID"_s, u"Deliver.Company"_s, u"Deliver.UserName"_s });
        AddressBlock(list, u"Deliver"_s);
        AddressBlock(list, u"Bill"_s);
        section(u"!!Zusatzinformationen"_s);
        values({ u"MISC.DeliveryTerm"_s, u"MISC.NamedPlace"_s, u"MISC.TransportType"_s,
            u"MISC.Validity"_s, u"MISC.AdditionalComments"_s });
        section(u"!!Warenkorb"_s);
        ItemTable(list);
        section(u"!!Summe"_s);
        values({ u"MISC.O_USEWKZ"_s, u"MISC.ITEMSUM-NoTax"_s });
        section(u"!!Zusatzkosten"_s);
        ChargesTable(list);
        values({ u"MISC.AddCharge-NoTax"_s, u"MISC.AddCharge-Tax"_s });
        list.append(DashLine);
        values({ u"MISC.AddCharge-Total"_s });
        list.append(DashLine);
        values({ u"MISC.TOTAL-TAX"_s });
        list.append(DashLine);
        values({ u"MISC.TOTAL-PRICE"_s });
    } else if (IsFinishedOrder()) {
        values({ u"MISC.O_DISPID"_s, u"MISC.OrderNumber"_s, u"MISC.O_OFTIME"_s, u"MISC.O_CUSER"_s,
            u"MISC.O_COMMENT"_s });
        list.append(QString());
        values({ u"Deliver.KndID"_s, u"Deliver.Company"_s, u"Deliver.UserName"_s });
        AddressBlock(list, u"Deliver"_s);
        AddressBlock(list, u"Bill"_s);
        section(u"!!Warenkorb"_s);
        ItemTable(list);
        section(u"!!Summe"_s);
        values({ u"MISC.O_USEWKZ"_s, u"MISC.O_USELKZ"_s, u"MISC.ITEMSUM-NoTax"_s });
        list.append(DashLine);
        // an order carries no charges: its total is the items' gross sum
        values({ u"MISC.TOTAL-PRICE"_s });
    }
}

// --- TFileExportQuoteTxt -------------------------------------------------------------

TFileExportQuoteTxt::TFileExportQuoteTxt() = default;

// Defined here because the header only declares TUnicodeFileWriter, which unique_ptr must know in
// full to delete.
TFileExportQuoteTxt::~TFileExportQuoteTxt() = default;

// quote7_header.txt gives quote7_basket.txt, and quote7.txt gives quote7_basket.txt too. Only the
// last extension is cut off, so a.b.txt becomes a.b_basket.txt.
QString TFileExportQuoteTxt::BasketFileName(const QString &headerFile)
{
    const QFileInfo info(headerFile);
    QString name = info.completeBaseName();
    name.replace(u"_header"_s, u"_basket"_s);
    if (!name.contains(u"_basket"_s))
        name += u"_basket"_s;
    return info.dir().filePath(name + u".txt"_s);
}

QString TFileExportQuoteTxt::FieldText(const QString &value) const
{
    QString text = value;
    // The pair goes first so that it becomes one blank instead of two.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    // An empty separator must be skipped, since an empty search text matches at every position.
    if (!Separator().isEmpty())
        text.replace(Separator(), u" "_s);
    return text;
}

// The result is always true, so WriteFile does not test it; a failure can only show as an
// exception, which Execute catches.
bool TFileExportQuoteTxt::Open()
{
    m_writer = std::make_unique<TUnicodeFileWriter>(GetFileName(), TextModeAnsi);
    return true;
}

void TFileExportQuoteTxt::Close()
{
    if (m_writer)
        m_writer->Close();
    m_writer.reset();
}

// Writes the values gathered by AddValue and AddNamedValue as one line and starts the next one.
// Without an open writer the gathered values are kept. Execute does not use this route; it writes
// finished lines through WriteFile.
bool TFileExportQuoteTxt::WriteLine()
{
    if (!m_writer)
        return false;
    m_writer->WriteLine(m_values.join(Separator()));
    m_values.clear();
    return true;
}

void TFileExportQuoteTxt::AddNamedValue(const QString &, const QString &value)
{
    m_values.append(FieldText(value));
}

void TFileExportQuoteTxt::AddValue(const QString &value)
{
    m_values.append(FieldText(value));
}

// Opens whatever GetFileName names at that moment, so the name must be set beforehand, and closes
// the file so that the next call can open another.
void TFileExportQuoteTxt::WriteFile(const QStringList &lines)
{
    Open();
    for (const QString &line : lines)
        m_writer->WriteLine(line);
    Close();
}

bool TFileExportQuoteTxt::Execute()
{
    try {
        Prepare(QuotePrepareText);
        // every value is one field: a value never brings a separator or a
        // line break into the file
        for (int i = 0; i < Fields().Count(); ++i)
            Fields().Item(i)->Value = FieldText(Fields().Item(i)->Value);
        QStringList lines;
        FillLines(lines, u"Header"_s);
        // The braces make a list with a single entry: the header file holds one line.
        WriteFile({ lines.join(Separator()) });
        // The name is switched only after the header file is written. It names the basket file
        // from here on, so the caller sets a header name again before another run.
        SetFileName(BasketFileName(GetFileName()));
        FillLines(lines, u"Basket"_s);
        WriteFile(lines);
        return true;
    } catch (const QKException &e) {
        // Releases the writer if the failure came while a file was open. The message goes into the
        // field name list, where the caller finds it.
        Close();
        GetFieldNames().append(e.WideMessage());
        return false;
    } catch (const std::exception &e) {
        Close();
        GetFieldNames().append(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TFileExportQuoteTxt::AddOrderExchangeFields(int exportType)
{
    return AddExchangeFields(exportType);
}
