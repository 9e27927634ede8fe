// The basket as an order list on a copy of the demo catalogue in H2: the
// values of its order header and lines, and the default order-list layout
// printed into a PDF file that Qt Pdf reads back; the order layout stored
// and loaded again under VIEWER\Print\Bestell.

#include "quotation/zub_bestell_liste_normal.h"
#include "quotation/zub_print_bestell.h"
#include "quotation/zub_print_bestell_objects.h"

#include "catalogue/zub_dbs.h"
#include "model/zub_record.h"
#include "orders/zub_simple_basket.h"
#include "print/zub_engine_routing.h"
#include "print/zub_print_layout_row_filter.h"
#include "print/zub_print_layout_table.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_vp_engine.h"
#include "ui/zub_error_cascade.h"

#include "zub_demo_h2.h"

#include <QPdfDocument>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// The fixture drives one basket order through the database and back out through the print classes.
// SetUp creates its header and keeps the key, SetHeader and AddLines write to that order, and
// Loaded and PrintedText read it again from what is stored. A test therefore writes first and
// loads or prints afterwards, and one that changes the header loads a new source. Printing is
// given no layout: a test that wants its own saves it to config beforehand, otherwise the default
// is used.
class BasketOrderList : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the steps below already use its config and
        // dbs.
        zubtest::TDemoH2Test::SetUp();
        registerPrintClasses();
        RegisterOrderPrintClasses();
        // the catalogue basket's print, not the demo's quotation system
        config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false);
        config.WriteBool(u"USER\\Bestellung\\BestUseGlobal"_s, true);
        // The two basket columns are the ones AddLines fills. They are stored here, ahead of the
        // first basket, because AddLines reads the configured columns through LoadFieldLayout.
        TStuecklistenFelder layout;
        for (const QString &name : { u"MAT.M_MATNR"_s, u"PREISE.P_PREIS"_s }) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            config.CompleteStuecklistenFeld(*field);
            layout.Add(std::move(field));
        }
        config.WriteStuecklistenFelder(u"DATABASE\\Bestellfelder"_s, layout);
        // The key comes back through the last argument. The empty first argument recurs in
        // SetHeader and as basket.User in AddLines, so all of them address the same order.
        dbs.CreateOrderHeader(QString(), u"-1"_s, key);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // order that was never created.
        ASSERT_FALSE(key.isEmpty());
    }

    // Writes header columns of the order list.
    void SetHeader(const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord header;
        // The stored header is read before the columns are overlaid, so columns that are not named
        // keep their values. A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(dbs.ReadOrderHeader(header, QString(), key));
        for (const auto &[column, value] : values)
            header.SetValue(column, value);
        dbs.UpdateOrderHeader(header, QString(), key);
    }

    // One basket line per material with its price.
    // Lines of material and price, each of the quantity at its index (1
    // where none is given).
    void AddLines(const QList<std::pair<QString, QString>> &lines, const QStringList &quantities = {})
    {
        TSimpleSB basket;
        basket.SetDatabase(&dbs);
        basket.SetConfig(&config);
        basket.User = QString();
        basket.SatzId = key;
        basket.LoadFieldLayout();
        for (const auto &[material, price] : lines) {
            // Count is taken before NewEntry and so is the zero-based index of the line about to
            // be added. With quantities 2, 1 and "1,5" the third line finds Count at 2 and gets
            // "1,5"; with an empty list value() falls back to 1.
            const QString quantity = quantities.value(basket.Count(), u"1"_s);
            TSimpleEntry *entry = basket.NewEntry();
            basket.SetFieldValue(*entry, u"MAT.M_MATNR"_s, material);
            basket.SetFieldValue(*entry, u"PREISE.P_PREIS"_s, price);
            // The part number goes into the entry's fixed data as well as into its column, whereas
            // the quantity is set in the fixed data only.
            entry->Fixed.PartNo = material;
            entry->Fixed.Quantity = quantity;
        }
        // Nothing is written to the order until this call; the entries exist only in the local
        // basket before it.
        basket.Save();
    }

    // Shorthand for GetValue with German for both languages. Positions count from 0, and the field
    // name reported through typed is dropped; a test that needs it calls GetValue directly.
    QString Value(TZubBestellListeNormal &source, const QString &name, int position = 0)
    {
        QString typed;
        return source.GetValue(position, 0, name, config, &dbs, u"de"_s, u"de"_s, typed);
    }

    // Reads the order as it is stored at the moment of the call. The source keeps a pointer to the
    // fixture's vis, so it must not outlive the fixture.
    std::unique_ptr<TZubBestellListeNormal> Loaded()
    {
        auto source = std::make_unique<TZubBestellListeNormal>();
        source->ValueFormatter = &vis;
        source->LoadOrder(key, config, 1, &dbs);
        return source;
    }

    // The context only points at the fixture's config, database and formatter, so it is valid no
    // longer than the fixture is.
    TOrderPrintContext Context()
    {
        TOrderPrintContext context;
        context.Config = &config;
        context.Database = &dbs;
        context.ValueFormatter = &vis;
        return context;
    }

    // Returns the text of all pages, one after another with a line break after each, and leaves
    // the page count in pages. The text comes from the saved PDF rather than from the engine, so
    // the tests judge what a reader of the file would find. A second call in the same test writes
    // to the same file name again.
    QString PrintedText(TQKErrorCascade *errors = nullptr)
    {
        TQKVPEngine engine;
        BuildOrderListDocument(engine, 1, key, u"de"_s, nullptr, Context(), u"de"_s, errors);
        const QString file = folder + u"/orderlist.pdf"_s;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a QString.
        EXPECT_TRUE(SaveEngineAsPdf(engine, file, nullptr));
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(file), QPdfDocument::Error::None);
        pages = pdf.pageCount();
        QString text;
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text() + u'\n';
        return text;
    }

    // Key of the order that SetUp creates; the helpers write, load and print under it.
    QString key;
    // Stays 0 until PrintedText has run, then holds the page count of the latest PDF.
    int pages = 0;
};

// One row of the shipping test: Stored goes into the header column B_VERSAND, WithEdit into the
// configuration, and Expected is what MISC.SHIPPING must return. Name becomes part of the test
// name, so it has to be unique and made of letters, digits and underscores.
struct TShippingCase {
    const char *Name;
    const char16_t *Stored;
    bool WithEdit;
    const char16_t *Expected;
};

// SetUp runs again for each row, so each works on a newly created order header.
class BasketShipping : public BasketOrderList, public testing::WithParamInterface<TShippingCase>
{
};

// Without edit the stored value is a one-based index into the configured list: 2 gives
// "Spedition", the second of three entries, and 0 gives an empty text. A number past the end, such
// as 5, comes back unchanged. With edit switched on the value counts as free text, so "2" stays
// "2" although the list has a second entry.
TEST_P(BasketShipping, ShippingText_OfTheConfiguredList)
{
    const TShippingCase &row = GetParam();
    config.WriteStrings(
        u"DATABASE\\Bestellung\\Versandart\\de"_s, { u"Post"_s, u"Spedition"_s, u"Abholung"_s });
    config.WriteBool(u"DATABASE\\Bestellung\\BestellVersandMitEdit"_s, row.WithEdit);
    SetHeader({ { u"B_VERSAND"_s, QString::fromUtf16(row.Stored) } });
    auto source = Loaded();
    EXPECT_EQ(Value(*source, u"MISC.SHIPPING"_s), QString::fromUtf16(row.Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, BasketShipping,
    testing::Values(TShippingCase { "Index2_SecondLine", u"2", false, u"Spedition" },
        TShippingCase { "Index0_Nothing", u"0", false, u"" },
        TShippingCase { "BeyondTheList_AsStored", u"5", false, u"5" },
        TShippingCase { "EditedText_AsStored", u"2", true, u"2" }),
    [](const auto &info) { return std::string(info.param.Name); });

// B_ART selects the kind: 1 is a request and puts its X in MISC.OFFERX, 2 is a quote and puts it
// in MISC.QUOTEX. The fields of the other kinds must be empty, since a form prints them side by
// side as tick boxes would be.
TEST_F(BasketOrderList, OrderKind_FromTheHeader)
{
    SetHeader({ { u"B_ART"_s, u"1"_s } });
    auto source = Loaded();
    EXPECT_EQ(Value(*source, u"MISC.OFFERX"_s), u"X"_s);
    EXPECT_EQ(Value(*source, u"MISC.QUOTEX"_s), QString());
    EXPECT_EQ(Value(*source, u"MISC.ORDERX"_s), QString());
    EXPECT_TRUE(source->IsRequest());
    EXPECT_FALSE(source->IsQuote());
    EXPECT_EQ(source->GetOrderKind(), OrderKindRequest);

    SetHeader({ { u"B_ART"_s, u"2"_s } });
    // The first source was loaded while B_ART was 1, so the changed header is checked on a newly
    // loaded one.
    source = Loaded();
    EXPECT_EQ(Value(*source, u"MISC.OFFERX"_s), QString());
    EXPECT_EQ(Value(*source, u"MISC.QUOTEX"_s), u"X"_s);
    EXPECT_EQ(source->GetOrderKind(), OrderKindQuote);
}

TEST_F(BasketOrderList, LinesAddressesAndTotals)
{
    // The B_ABS columns come back as Buyer fields and the B_EMPF columns as Supplier fields:
    // B_ABS12 is read as Buyer.KndID, B_EMPF6 as Supplier.City, and B_BETREFF as MISC.REF.
    SetHeader({ { u"B_ABS1"_s, u"Vandrel Maschinenbau"_s }, { u"B_ABS12"_s, u"K-4711"_s },
        { u"B_EMPF6"_s, u"Koeln"_s }, { u"B_BETREFF"_s, u"Ersatzteile"_s } });
    // Prices are written with a decimal point and the quantity "1,5" with a comma, and both must
    // be understood. The lines come to 12.5 x 2 = 25, no price at all, and 7.5 x 1.5 = 11.25,
    // which makes a total of 36.25.
    AddLines({ { u"100.150.00"_s, u"12.5"_s }, { u"200.100.00"_s, u"auf Anfrage"_s },
                 { u"300.100.00"_s, u"7.5"_s } },
        { u"2"_s, u"1"_s, u"1,5"_s });
    auto source = Loaded();
    ASSERT_EQ(source->GetPositionCount(), 3);
    EXPECT_EQ(source->GetChargeCount(), 0);
    QString typed;
    EXPECT_EQ(source->GetValue(1, 0, u"POS.MAT.M_MATNR"_s, config, &dbs, u"de"_s, u"de"_s, typed),
        u"200.100.00"_s);
    // The field name handed back has lost its POS. prefix.
    EXPECT_EQ(typed, u"MAT.M_MATNR"_s);
    // Three lines occupy positions 0 to 2, so 3 is the first one outside and must give an empty
    // text.
    EXPECT_EQ(Value(*source, u"POS.MAT.M_MATNR"_s, 3), QString()) << "beyond the lines";
    // The printed position number starts at 1 while the index starts at 0.
    EXPECT_EQ(Value(*source, u"MISC.POS-NO"_s, 0), u"1"_s);
    EXPECT_EQ(Value(*source, u"Buyer.Name"_s), u"Vandrel Maschinenbau"_s);
    EXPECT_EQ(Value(*source, u"Buyer.KndID"_s), u"K-4711"_s);
    EXPECT_EQ(Value(*source, u"Supplier.City"_s), u"Koeln"_s);
    EXPECT_EQ(Value(*source, u"MISC.REF"_s), u"Ersatzteile"_s);
    EXPECT_EQ(Value(*source, u"MISC.CURRENCY"_s), config.GetCurrency());
    // a position's price is its unit price times its quantity; the line
    // whose price is no number has none and does not count in the total
    EXPECT_EQ(Value(*source, u"MISC.PRICE"_s, 0),
        vis.GetPrintText(u"PREISE"_s, u"P_PREIS"_s, u"25.0000"_s, u"de"_s));
    EXPECT_EQ(Value(*source, u"MISC.PRICE"_s, 1), QString());
    // The expected text goes through the same formatter as the printed one, so the test fixes the
    // amount and not how a price is written.
    EXPECT_EQ(Value(*source, u"MISC.TOTAL-PRICE"_s),
        vis.GetPrintText(u"PREISE"_s, u"P_PREIS"_s, u"36.2500"_s, u"de"_s));
    EXPECT_EQ(source->NormalizeFieldName(u"POS.MAT.M_MATNR"_s), u"POS.MAT.M_MATNR"_s);
}

// One source is loaded twice, so LoadFieldConfig has to work out the offered names anew from the
// version now in config: ADD.DATA is absent at 4.8 and present at 4.9.
TEST_F(BasketOrderList, AdditionalData_OfferedFromDatabaseVersion49)
{
    TZubBestellListeNormal source;
    config.SetDatabaseVersion(4.8);
    source.LoadFieldConfig(config);
    EXPECT_FALSE(source.ValueNames().contains(u"ADD.DATA"_s));
    config.SetDatabaseVersion(4.9);
    source.LoadFieldConfig(config);
    EXPECT_TRUE(source.ValueNames().contains(u"ADD.DATA"_s));
    QStringList groups;
    source.GetGroups(groups, 2);
    EXPECT_EQ(groups.first(), u"POS"_s) << "the mode is not looked at";
    EXPECT_TRUE(groups.contains(u"MISC"_s));
}

// The version is set to 4.9 before loading so that the ADD group is among those offered.
TEST_F(BasketOrderList, GroupCaptions_EveryOfferedGroupHasItsOwn)
{
    TZubBestellListeNormal source;
    config.SetDatabaseVersion(4.9);
    source.LoadFieldConfig(config);
    QStringList groups;
    source.GetGroups(groups, 0);
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_TRUE(groups.contains(u"MISC"_s));
    for (const QString &group : std::as_const(groups))
        EXPECT_FALSE(source.GetGroupCaption(group).isEmpty()) << group.toStdString();
    EXPECT_EQ(source.GetGroupCaption(u"POS"_s), u"Bestellpositionen"_s);
    EXPECT_EQ(source.GetGroupCaption(u"ADD"_s), u"Zusatzdaten"_s);
    EXPECT_EQ(source.GetGroupCaption(u"MISC"_s), u"sonstige Bestellfelder"_s);
    // an address kind's group: the kind's caption, not its role
    EXPECT_EQ(source.GetGroupCaption(u"Supplier"_s), u"Empfänger"_s);
    EXPECT_EQ(source.GetGroupCaption(u"Buyer"_s), u"Absender"_s);
    // a group no plug-in names has none
    EXPECT_EQ(source.GetGroupCaption(u"PLUGIN-GROUP"_s), QString());
}

TEST_F(BasketOrderList, DefaultLayout_PrintsTheAddressesLinesPageNumberAndTotal)
{
    // The label "Gesamtsumme:" is expected further down and is printed only with this switch on.
    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, true);
    SetHeader({ { u"B_ABS1"_s, u"Vandrel Maschinenbau"_s }, { u"B_ABS12"_s, u"K-4711"_s },
        { u"B_EMPF1"_s, u"Teilelager Nord"_s }, { u"B_EMPF12"_s, u"E-99"_s } });
    AddLines({ { u"100.150.00"_s, u"12.5"_s }, { u"300.100.00"_s, u"7.5"_s } });
    const QString text = PrintedText();
    EXPECT_EQ(pages, 1);
    for (const QString &expected :
        { u"Besteller:"_s, u"Vandrel Maschinenbau"_s, u"Teilelager Nord"_s, u"100.150.00"_s,
            u"300.100.00"_s, u"Seite 1 von 1"_s, u"Gesamtsumme:"_s, u"KdNr: K-4711"_s })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    // the recipient's customer number has no line of its own
    EXPECT_FALSE(text.contains(u"E-99"_s)) << text.toStdString();
    // the default layout is not stored
    EXPECT_FALSE(config.KeyExists(TPrintConfigBestell::LayoutKey.toString() + u"\\ClassName"_s));
}

TEST_F(BasketOrderList, WithoutTotalPrice_NoTotalColumnAndNoEndBand)
{
    // the demo prints the total; this catalogue does not
    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false);
    AddLines({ { u"100.150.00"_s, u"12.5"_s } });
    const QString text = PrintedText();
    EXPECT_TRUE(text.contains(u"100.150.00"_s));
    EXPECT_FALSE(text.contains(u"Gesamtsumme:"_s)) << text.toStdString();
    // The search is case-sensitive, and "Gesamtsumme:" contains only a lower-case "summe". This
    // check therefore covers a separate text, the heading of the total column.
    EXPECT_FALSE(text.contains(u"Summe"_s)) << text.toStdString();
}

// The positions table's data row prints only where its filter holds.
TEST_F(BasketOrderList, StoredLayout_PositionsRowFollowsItsFilter)
{
    AddLines({ { u"100.150.00"_s, u"12.5"_s } });
    const QString path = TPrintConfigBestell::LayoutKey.toString();
    // Both passes use the same order and the same layout path. The filter reads a = a in the first
    // pass, so the row prints, and a = b in the second, so the material number must be missing.
    for (const bool holds : { true, false }) {
        {
            // The root lives only in this inner block; what PrintedText uses afterwards is the
            // layout saved to config.
            TPrintConfigBestell root(nullptr, &config);
            root.BuildDefault();
            TPrintViewerBestellLstObject *table = nullptr;
            // Searches depth first for the positions table. A std::function is used because the
            // lambda has to call itself, and the test on table ends all levels of the search once
            // it is found.
            const std::function<void(TPrintConfigBaseObject *)> find
                = [&](TPrintConfigBaseObject *node) {
                      for (int i = 0; i < node->GetChildCount() && !table; ++i) {
                          table = dynamic_cast<TPrintViewerBestellLstObject *>(node->GetChild(i));
                          if (!table)
                              find(node->GetChild(i));
                      }
                  };
            find(&root);
            ASSERT_NE(table, nullptr);
            TPrintTableObjectRows &rows = table->GetDataRows();
            ASSERT_GT(rows.GetRowCount(), 0);
            TPrintPropertyRowFilter &filter = *rows.GetRow(0)->RowFilter;
            for (const QString &text : { u"a"_s, holds ? u"a"_s : u"b"_s }) {
                auto field = std::make_unique<TPrintPropertyTextDataField>();
                field->ValueTyp = tdkFixedText;
                field->Value = text;
                filter.InsertItem(filter.GetItemCount(), TPrintRowFilterItem::MakeField(std::move(field)));
                // The count is 1 only after the first operand, so the operator goes in between the
                // two: the filter ends up as field, operator, field.
                if (filter.GetItemCount() == 1)
                    filter.InsertItem(1, TPrintRowFilterItem::MakeOperator(u"="_s));
            }
            root.SaveToConfig(config, path);
        }
        EXPECT_EQ(PrintedText().contains(u"100.150.00"_s), holds) << holds;
    }
}

// The layout is built by hand, saved, checked in the raw configuration, loaded into a second root
// and finally printed.
TEST_F(BasketOrderList, StoredLayout_KeepsItsRegisteredNamesAndPrintsInsteadOfTheDefault)
{
    AddLines({ { u"100.150.00"_s, u"12.5"_s }, { u"300.100.00"_s, u"7.5"_s } });
    const QString path = TPrintConfigBestell::LayoutKey.toString();
    {
        TPrintConfigBestell root(nullptr, &config);
        // CreatePrintObject makes the object from its registered name. Casting a null result is
        // harmless, so the check that follows still catches a name that is not registered.
        auto *section = static_cast<TPrintBestellFormatTypSection *>(
            CreatePrintObject(TPrintBestellFormatTypSection::OrderName.toString(), &root));
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->OrderType->Number, OrderKindOrder);
        auto *request = static_cast<TPrintBestellFormatTypSection *>(
            CreatePrintObject(TPrintBestellFormatTypSection::RequestName.toString(), &root));
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->OrderType->Number, OrderKindRequest);
        // Passing root as the parent makes the page its third child, after the two kind sections;
        // the loaded copy is expected to keep that order.
        auto *page = new TPrintPage(&root);
        auto *band = new TPrintBandBestellPosition(page);
        band->Pos->Position.Placement = ppTop;
        band->Pos->Position.Height = 60;
        root.GetSource()->AddDataText(
            band, 100, 0, 800, 50, u"POS"_s, u"MAT.M_MATNR"_s, 9, 0, false, false);
        root.SaveToConfig(config, path);
    }
    // an order kind of 0 is not written, a request is
    EXPECT_FALSE(config.KeyExists(TPrintConfigBaseObject::ChildPath(path, 0) + u"\\OrderType"_s));
    // The default of -1 cannot be confused with a kind, so a missing key fails the check instead
    // of passing as a stored value.
    EXPECT_EQ(config.ReadInteger(TPrintConfigBaseObject::ChildPath(path, 1) + u"\\OrderType"_s, -1),
        OrderKindRequest);

    TPrintConfigBestell loaded(nullptr, &config);
    loaded.LoadLayout(config);
    ASSERT_EQ(loaded.GetChildCount(), 3);
    EXPECT_EQ(loaded.GetChild(0)->ClassName(), TPrintBestellFormatTypSection::StaticClassName);
    EXPECT_EQ(static_cast<TPrintBestellFormatTypSection *>(loaded.GetChild(1))->OrderType->Number,
        OrderKindRequest);
    EXPECT_EQ(
        loaded.GetChild(2)->GetChild(0)->ClassName(), TPrintBandBestellPosition::StaticClassName);

    // the band prints a line per position; the kind sections print nothing
    // for a list without order kind
    const QString text = PrintedText();
    EXPECT_TRUE(text.contains(u"100.150.00"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"300.100.00"_s)) << text.toStdString();
    // The default layout prints a page number starting with "Seite", so its absence shows that the
    // stored layout took its place.
    EXPECT_FALSE(text.contains(u"Seite"_s)) << text.toStdString();
}

TEST_F(BasketOrderList, PageThatNeverFits_StopsTheRunWithItsName)
{
    AddLines({ { u"100.150.00"_s, u"12.5"_s } });
    {
        TPrintConfigBestell root(nullptr, &config);
        auto *page = new TPrintPage(&root);
        page->NameProperty()->Value = u"Zu gross"_s;
        // the page prints its text, but its band never fits
        TZubBestellListeBase::AddText(page, 100, 100, 500, 50, u"!!Betreff"_s, 9, 0);
        TPrintBand *band = TZubBestellListeBase::AddBand(
            page, u"!!Endbereich"_s, 0, 0, 100, 100, 1, true, 5000, 6000);
        band->BandDataControl->Value = 3;
        root.SaveToConfig(config, TPrintConfigBestell::LayoutKey.toString());
    }
    TQKErrorCascade errors;
    // Only the errors matter here, but the checks inside PrintedText still apply: the stopped run
    // must leave a document that can be saved and read.
    PrintedText(&errors);
    // Exactly one entry is expected, so the run must give up at the first failure and not report
    // the same page repeatedly.
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.AsLines(u"de"_s).join(u' ').contains(u"\"Zu gross\""_s))
        << errors.AsLines(u"de"_s).join(u'|').toStdString();
}

TEST_F(BasketOrderList, PreviewRulers_FollowTheLayoutsUnitSystem)
{
    for (const int system : { 0, 1 }) {
        {
            TPrintConfigBestell root(nullptr, &config);
            root.MassSystemProperty->Value = quint8(system);
            TZubBestellListeBase::AddText(
                new TPrintPage(&root), 100, 100, 500, 50, u"!!Betreff"_s, 9, 0);
            root.SaveToConfig(config, TPrintConfigBestell::LayoutKey.toString());
        }
        // Each pass has an engine of its own, so the ruler setting of the first cannot carry over
        // to the second. The document is built directly, without PrintedText, because the engine's
        // own fields are examined.
        TQKVPEngine engine;
        BuildOrderListDocument(engine, 1, key, u"de"_s, nullptr, Context(), u"de"_s);
        EXPECT_EQ(engine.PreviewRulerInches, system) << system;
        EXPECT_EQ(engine.Title, u"Bestellung"_s);
    }
}

} // namespace
