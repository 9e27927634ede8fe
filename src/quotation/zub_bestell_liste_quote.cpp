/*
 * Serves one record of the quotation database as an order list and builds the default print layout
 * for its two kinds, quote and order. LoadOrder fills the shared order data for one stage, and the
 * kind, logo and value queries then answer from that data, so it has to run before them.
 * BuildDefaultLayout needs no loaded order: it makes one section per kind and lets AddForm fill
 * each with addresses, terms, positions, charges and totals. The layout is bound to field names
 * such as POS.…, ADDCHARGES.… or an address group's fields, not to values. Table cells are built
 * in a fixed order: place the table, create its rows and columns, style each cell, then bind its
 * field.
 */
#include "quotation/zub_bestell_liste_quote.h"

#include "quotation/zub_print_bestell.h"
#include "quotation/zub_print_bestell_objects.h"

#include "config/zub_config.h"
#include "model/zub_parts_list_layout.h"
#include "orders/zub_order_items.h"
#include "orders/zub_order_kinds.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_table.h"
#include "ui/zub_translate.h"

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// A contour cell; a header cell shows the caption in bold.
void ContourCell(TPrintTableObjectCell &cell, const TZubMultiSprache *caption)
{
    // Style a cell before binding anything to it: the text is cleared here and a header's
    // alignment is set to 0, so a field, currency suffix or other alignment applied earlier would
    // be lost. Callers therefore add theirs afterwards.
    cell.Frame->Frame.SetKind(fkContour);
    cell.Frame->Frame.SetLineWidth(1);
    cell.Text->Clear();
    if (caption) {
        cell.Align->SetAlign(0);
        cell.Align->SetMargins(10, 10, 10, 10);
        cell.WordWrap->Value = true;
        // Or-ing in bit 1 adds bold and keeps whatever other style bits the cell's font already
        // has.
        cell.Font->Font.SetStyle(quint8(cell.Font->Font.Style() | 1));
        cell.Text->FormatStringMulti = *caption;
    } else {
        cell.Text->UserLanguage = 0;
    }
}

// Header and data rows are separate row sets, so the width goes to the column's cell in both;
// setting one alone would let captions and values drift apart. The rows and columns must exist
// already, which is why PrepareRows comes first.
void SetColumnWidth(TPrintTableObject &table, int column, int width)
{
    for (TPrintTableObjectRows *rows : { table.GetHeaderRows(), &table.GetDataRows() }) {
        for (int r = 0; r < rows->GetRowCount(); ++r)
            rows->GetCell(column, r)->Width->Value = width;
    }
}

// One row per group, each as high as 50 per 8 points of the table's font.
void PrepareRows(TPrintTableObject &table, int columns)
{
    table.SetColumnCount(0);
    table.SetColumnCount(columns);
    table.GetHeaderRows()->SetRowCount(1);
    table.GetDataRows().SetRowCount(1);
    // The font size counts by its magnitude, so a negative size gives the same height as a
    // positive one. Size 8 gives 50, size 9 gives 56.25 and so 56, size 12 gives 75.
    const int height = int(std::lround(50.0 * std::abs(table.Font->Font.Size()) / 8.0));
    table.GetHeaderRows()->GetRow(0)->SetHeight(height);
    table.GetDataRows().GetRow(0)->SetHeight(height);
}

// Works on a copy of the position and writes it back through SetPosition, so members not named
// here keep their values. BuildFieldListColumns divides the width set here among its columns, so a
// table must be placed before its columns are built.
void PlaceTable(TPrintPageObject &table)
{
    TPrintPosition position = table.Pos->Position;
    position.X = 100;
    position.Y = 0;
    position.Width = 2600;
    position.Height = 100;
    position.Placement = ppFree;
    position.AutoHeight = true;
    position.HeightMin = 200;
    position.HeightMax = 3000;
    table.Pos->SetPosition(position);
}

// The quote's amounts are in the order's currency (the catalogue's current
// currency, MISC.CURRENCY, is the basket's).
const QString OrderCurrencyField = u"MISC.O_USEWKZ"_s;

} // namespace

// The owner is kept as a plain pointer and never deleted here; it must stay alive for as long as
// LoadOrder may be called.
TZubBestellListeQuote::TZubBestellListeQuote(TPrintConfigBestell *owner)
    : m_owner(owner)
{
}

TZubBestellListeQuote::~TZubBestellListeQuote() = default;

// The database passed in is ignored; the one of the owning layout root is used, or null when there
// is no owner.
void TZubBestellListeQuote::LoadOrder(
    const QString &key, TZubConfig &config, quint8 stage, TZubDbsBase *)
{
    // The stage is set before loading, so that Load already sees the stage it is loading for.
    m_data.Stage = stage;
    m_data.Load(key, config, m_owner ? m_owner->Database : nullptr);
}

// A record has a kind only when it is finished in the stage it was loaded for: stage 0 gives the
// quote, stage 1 the order, anything else -1. A finished quote loaded with stage 1 whose order is
// not finished gives -1. The stage tests exclude each other, so the second check cannot overwrite
// a kind set by the first.
int TZubBestellListeQuote::GetOrderKind()
{
    int kind = -1;
    if (m_data.IsQuoteFinished() && m_data.Stage == 0)
        kind = OrderKindQuote;
    if (m_data.IsOrderFinished() && m_data.Stage == 1)
        kind = OrderKindOrder;
    return kind;
}

// Replaces the list's content with the two kinds, the order first and preselected. The list takes
// ownership of both entries.
void TZubBestellListeQuote::GetOrderKinds(TBestellTypList &list, TZubConfig &config)
{
    list.clear();
    auto order = std::make_unique<TBestellTyp>();
    order->Nr = OrderKindOrder;
    order->Checked = true;
    order->Texte = ViewerLanguageTranslations(config, u"!!Bestellung"_s);
    list.push_back(std::move(order));
    auto quote = std::make_unique<TBestellTyp>();
    quote->Nr = OrderKindQuote;
    quote->Texte = ViewerLanguageTranslations(config, u"!!Angebot"_s);
    list.push_back(std::move(quote));
}

// The logo comes from the loaded header, so all three arguments go unused and the answer depends
// on the last LoadOrder.
QString TZubBestellListeQuote::GetLogoFile(const QString &, TZubConfig &, TZubDbsBase *)
{
    return m_data.GetHeaderValue(u"HEADER.DEALER-LOGO"_s);
}

// The database and both languages are not used: the loaded order data answers alone, and typedName
// is handed through for it to fill.
QString TZubBestellListeQuote::GetValue(int position, int charge, const QString &name,
    TZubConfig &config, TZubDbsBase *, const QString &, const QString &, QString &typedName)
{
    return m_data.GetValue(position, charge, true, config, typedName, name);
}

// --- the default layout -------------------------------------------------------------------------

void TZubBestellListeQuote::BuildFieldListColumns(TPrintTableObject &table,
    const TStuecklistenFelder &fields, const QString &totalField, TZubConfig &config)
{
    // Holds pointers into the caller's field list, which must not change while the columns are
    // built. Hidden fields are left out here, so they take no share of the width and a hidden
    // total field does not suppress the sum column.
    std::vector<const TStuecklistenFeld *> visible;
    double widthSum = 0;
    bool hasTotal = false;
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld *field = fields.GetFeld(i);
        if (!field->Visible)
            continue;
        visible.push_back(field);
        widthSum += field->Width;
        hasTotal = hasTotal || field->Name() == totalField;
    }
    // The extra sum column needs the setting, which is off by default, and no visible column that
    // already shows the total field.
    const bool total = config.ReadBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false) && !hasTotal;
    const double space = table.Pos->Position.Width - (total ? 200 : 0);
    PrepareRows(table, int(visible.size()) + (total ? 1 : 0));
    for (size_t c = 0; c < visible.size(); ++c) {
        const TStuecklistenFeld &field = *visible[c];
        TPrintTableObjectCell &head = *table.GetHeaderRows()->GetCell(int(c), 0);
        ContourCell(head, &field.Caption);
        if (IsPriceColumn(field.Name()))
            AddCurrencySuffix(*head.Text, config, OrderCurrencyField);
        TPrintTableObjectCell &body = *table.GetDataRows().GetCell(int(c), 0);
        ContourCell(body, nullptr);
        // the value clear of the frame, amounts to the right
        body.Align->SetAlign(IsPriceColumn(field.Name()) ? 5 : 3);
        body.Align->SetMargins(10, 0, 10, 0);
        AddDatabaseTextField(*body.Text, u"POS."_s + GetHigherLevelFieldName(field));
        // Each column gets its share of the space, rounded down. With widths 100 and 300 in a 2600
        // wide table with a sum column, the space is 2400 and the columns become 600 and 1800. If
        // all widths are 0 the space is split evenly, which also avoids dividing by zero.
        SetColumnWidth(table, int(c),
            widthSum > 0 ? int(field.Width * space / widthSum)
                         : int(space / double(visible.size())));
    }
    if (total) {
        const int c = int(visible.size());
        const TZubMultiSprache caption = ViewerLanguageTranslations(config, u"!!Summe"_s);
        TPrintTableObjectCell &head = *table.GetHeaderRows()->GetCell(c, 0);
        ContourCell(head, &caption);
        AddCurrencySuffix(*head.Text, config, OrderCurrencyField);
        // Set after ContourCell, which gives header cells alignment 0.
        head.Align->SetAlign(2);
        TPrintTableObjectCell &body = *table.GetDataRows().GetCell(c, 0);
        ContourCell(body, nullptr);
        body.Align->SetAlign(2);
        // For the order form this binds POS.ORDERITEM.OI_OPRICE, for the quote form
        // POS.ORDERITEM.OI_QPRICE.
        AddDatabaseTextField(*body.Text, u"POS."_s + totalField);
        SetColumnWidth(table, c, 200);
    }
}

// The widths are absolute, 900 in all, and do not follow the table's width as the position columns
// do.
void TZubBestellListeQuote::BuildChargeColumns(TPrintTableObject &table, TZubConfig &config)
{
    struct TColumn {
        QStringView Caption;
        QStringView Field;
        int Width;
    };
    const TColumn columns[] = {
        { u"!!Text", u"ADDCHARGES.TEXT", 500 },
        { u"!!Betrag", u"ADDCHARGES.AMOUNT", 200 },
        { u"!!Steuer", u"ADDCHARGES.TAX", 200 },
    };
    // The count 3 here and in the loop must match the entries of the array above; a further column
    // needs all of them changed.
    PrepareRows(table, 3);
    for (int c = 0; c < 3; ++c) {
        const TZubMultiSprache caption
            = ViewerLanguageTranslations(config, columns[c].Caption.toString());
        TPrintTableObjectCell &head = *table.GetHeaderRows()->GetCell(c, 0);
        ContourCell(head, &caption);
        if (columns[c].Field == u"ADDCHARGES.AMOUNT")
            AddCurrencySuffix(*head.Text, config, OrderCurrencyField);
        TPrintTableObjectCell &body = *table.GetDataRows().GetCell(c, 0);
        ContourCell(body, nullptr);
        AddDatabaseTextField(*body.Text, columns[c].Field.toString());
        SetColumnWidth(table, c, columns[c].Width);
    }
}

void TZubBestellListeQuote::AddAddressBlock(
    TPrintConfigBaseObject *band, const QString &group, const QString &label, double x)
{
    // The label stands at 300 and the lines follow from 370 in steps of 50, so the block ends at
    // 870.
    AddText(band, x, 300, 550, 50, label, 9, 4);
    struct TLine {
        QStringView Field;
        double Y;
        QStringView Label;
    };
    const TLine lines[] = {
        { u"KndID", 370, {} },
        { u"Name", 420, {} },
        { u"UserName", 470, {} },
        { u"Contact", 520, {} },
        { u"Street", 570, {} },
        { u"Zip", 620, {} },
        { u"Country", 670, {} },
        { u"Phone", 720, u"!!Tel:" },
        { u"Fax", 770, u"!!Fax:" },
        { u"Email", 820, u"!!E-Mail:" },
    };
    for (const TLine &line : lines) {
        TPrintDataTextObject *text = AddDataText(
            band, x, line.Y, 550, 50, group, line.Field.toString(), 9, 0, false, true);
        text->Align->SetAlign(6);
        if (line.Field == u"KndID") {
            // The customer number is printed for the delivery address alone. In the other blocks
            // the line's object stays in place with its text cleared, so the lines below keep
            // their positions.
            text->Font->Font.SetStyle(1);
            if (group == u"Deliver"_s)
                SetLabelSuffix(*text, u"!!KdNr:"_s);
            else
                text->Text->Clear();
        } else if (line.Field == u"Zip") {
            // Postcode and city share one line: the postcode was bound first and fills %1, the
            // city added next fills %2.
            text->Text->FormatString = u"%1 %2"_s;
            AddDatabaseTextField(*text->Text, group + u".City"_s);
        } else if (!line.Label.isEmpty()) {
            SetLabelSuffix(*text, line.Label.toString());
        }
    }
}

void TZubBestellListeQuote::AddTermsBlock(TPrintConfigBaseObject *band, bool order)
{
    struct TTerm {
        QStringView Label;
        QStringView Value;
    };
    // the quote by its number and the day it was made, valid until its day;
    // the order by the number the user typed and the day it was placed
    std::vector<TTerm> terms;
    if (order)
        terms = { { u"!!Bestellnummer:", u"OrderNumber" }, { u"!!Angebotsnummer:", u"O_DISPID" },
            { u"!!Datum:", u"O_OFTIME" } };
    else
        terms = { { u"!!Angebotsnummer:", u"O_DISPID" }, { u"!!Datum:", u"O_QFTIME" } };
    // These terms are common to both forms and go between the leading numbers and dates and the
    // quote's validity.
    terms.insert(terms.end(),
        { { u"!!Lieferbedingungen:", u"DeliveryTerm" }, { u"!!Bestimmungsort:", u"NamedPlace" },
            { u"!!Versandart:", u"TransportType" },
            { u"!!Zahlungsbedingungen:", u"PaymentTerm" } });
    if (!order)
        terms.push_back({ u"!!Angebot gültig bis:", u"Validity" });
    const QString misc = TZubOrderData::MiscGroup.toString();
    double y = 330;
    for (const TTerm &term : terms) {
        // wide enough for the longest label in one line ("Zahlungsbedingungen:")
        AddText(band, 1300, y, 450, 50, term.Label.toString(), 9, 1)->Align->SetAlign(3);
        AddDataText(band, 1750, y, 400, 50, misc, term.Value.toString(), 9, 0, false, false)
            ->Align->SetAlign(3);
        y += 50;
    }
    // Both forms reach this point after seven lines (3 + 4 for an order, 2 + 4 + 1 for a quote),
    // so the heading stands at 330 + 7 * 50 = 680 and its text at 730 to 880. An eighth term would
    // push both down by 50.
    AddText(band, 1300, y, 450, 50, u"!!Zusatzvereinbarungen:"_s, 9, 1)->Align->SetAlign(3);
    AddDataText(band, 1300, y + 50, 850, 150, misc, u"AdditionalComments"_s, 9, 0, false, false)
        ->Align->SetAlign(0);
}

// Builds one complete page for either kind; the flag picks the title, the terms, the field list,
// the line total and the sums. New objects are given their parent on construction and are not
// deleted here.
void TZubBestellListeQuote::AddForm(TPrintConfigBaseObject *section, TZubConfig &config, bool order)
{
    auto *page = new TPrintPage(section);
    page->UseDataState->Value = false;
    // the form is laid out across the page: the buyer's address and the
    // logo stand at 2200 to 2750 and the tables are 2600 wide
    page->QuerDruck->Value = true;
    TPrintBand *area = AddBand(page, u"!!Druckbereich"_s, 0, 0, 100, 1900, 1, false, 0, 1920);
    TPrintBand *head = AddBand(area, u"!!Kopfbereich"_s, 0, 0, 100, 100, 1, true, 0, 2100);
    head->BandDataControl->Value = 2;
    AddText(head, 100, 100, 1300, 90, order ? u"!!Bestellung"_s : u"!!Angebot"_s, 18, 0);
    AddAddressBlock(head, u"Deliver"_s, u"!!Lieferadresse:"_s, 100);
    AddAddressBlock(head, u"Bill"_s, u"!!Rechnungsadresse:"_s, 700);
    AddAddressBlock(head, u"Buyer"_s, u"!!Besteller:"_s, 2200);
    auto *logo = new TPrintQuoteIconObject(head);
    logo->Scale->Value = true;
    TPrintPosition position = logo->Pos->Position;
    // The logo spans 2300 to 2700 across and ends at 300 down, just where the buyer's block
    // begins.
    position.X = 2300;
    position.Y = 100;
    position.Width = 400;
    position.Height = 200;
    logo->Pos->SetPosition(position);
    logo->Align->SetAlign(2);
    AddTermsBlock(head, order);
    AddPageNumber(page);
    AddBand(area, u"!!Abstandhalter"_s, 0, 0, 100, 100, 1, false, 0, 100);

    TPrintBand *detail = AddBand(area, u"!!Detail"_s, 0, 0, 100, 100, 1, true, 0, 2100);
    auto *positions = new TPrintViewerBestellLstObject(detail);
    PlaceTable(*positions);
    positions->PrintOnlyIfDataAvailable->Value = true;
    TStuecklistenFelder fields;
    // Each kind has its own list of position columns; when that yields no fields, the general
    // order fields stand in.
    config.ReadStuecklistenFelder(
        order ? u"QUOTATION\\Order\\BasketItemFields"_s : u"QUOTATION\\Quote\\BasketItemFields"_s,
        fields);
    if (fields.Count() == 0)
        config.ReadStuecklistenFelder(u"DATABASE\\Bestellfelder"_s, fields);
    // the line total of the stage printed: a list that shows it needs no sum column
    BuildFieldListColumns(*positions, fields,
        order ? u"ORDERITEM.OI_OPRICE"_s : u"ORDERITEM.OI_QPRICE"_s, config);

    AddBand(area, u"!!Abstandhalter"_s, 0, 0, 100, 50, 1, false, 0, 100);
    TPrintBand *charges = AddBand(area, u"!!Zusatzkosten"_s, 0, 0, 100, 100, 1, true, 200, 2100);
    charges->BandDataControl->Value = 3;
    auto *chargeTable = new TPrintViewerBestellQuoteAddCharges(charges);
    PlaceTable(*chargeTable);
    chargeTable->PrintOnlyIfDataAvailable->Value = true;
    // Built for both kinds, though an order has no charges; the table is set to print only if data
    // is available.
    BuildChargeColumns(*chargeTable, config);

    TPrintBand *end = AddBand(area, u"!!Endbereich"_s, 0, 0, 100, 100, 1, true, 200, 2100);
    end->BandDataControl->Value = 3;
    // one totals block below the tables: a quote's items and charges before
    // their sum, an order's items alone (an order has no charges)
    struct TSum {
        QStringView Label;
        QStringView Value;
    };
    std::vector<TSum> sums;
    // A quote gets five sum lines, from 50 to 250, an order the last three, from 50 to 150.
    if (!order)
        sums = { { u"!!Positionen vor Steuer:", u"ITEMSUM-NoTax" },
            { u"!!Zusatzkosten vor Steuer:", u"AddCharge-NoTax" } };
    sums.insert(sums.end(),
        { { u"!!Gesamtsumme vor Steuer:", u"TOTAL-NOTAX" }, { u"!!Steuer:", u"TOTAL-TAX" },
            { u"!!Gesamtsumme:", u"TOTAL-PRICE" } });
    const QString misc = TZubOrderData::MiscGroup.toString();
    double y = 50;
    for (const TSum &line : sums) {
        // the amount 300 wide for its currency code, at the tables' right edge
        AddText(end, 1800, y, 550, 50, line.Label.toString(), 9, 1)->Align->SetAlign(5);
        TPrintDataTextObject *sum = AddDataText(
            end, 2350, y, 300, 50, misc, line.Value.toString(), 9, 1, false, false);
        sum->Align->SetAlign(5);
        // the amount and its currency ("%1 %2") unless the amount carries it
        if (!config.IsPriceWithCurrency())
            AddDatabaseTextField(*sum->Text, OrderCurrencyField);
        y += 50;
    }
}

// Each section carries the same kind number that GetOrderKind returns for a finished record; its
// -1 for an unfinished one equals neither.
void TZubBestellListeQuote::BuildDefaultLayout(TPrintConfigBestell &root)
{
    TZubConfig &config = root.Config();
    LoadFieldConfig(config);
    auto *quote = new TPrintBestellFormatTypSection(&root);
    quote->OrderType->Number = OrderKindQuote;
    AddForm(quote, config, false);
    auto *order = new TPrintBestellFormatTypSection(&root);
    order->OrderType->Number = OrderKindOrder;
    AddForm(order, config, true);
}
