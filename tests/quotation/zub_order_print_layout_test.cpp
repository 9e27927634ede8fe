// The order layout model without a database: the root's settings and the
// children it takes, where the order objects may be placed, the column
// builder of the basket table, the page data flow of order lists and the
// provider's date placeholders.

#include "quotation/zub_bestell_liste_normal.h"
#include "quotation/zub_bestell_liste_quote.h"
#include "quotation/zub_print_bestell.h"
#include "quotation/zub_print_bestell_objects.h"

#include "config/zub_config.h"
#include "model/zub_parts_list_layout.h"
#include "orders/zub_order_fields.h"
#include "print/zub_print_layout_registry.h"
#include "orders/zub_order_kinds.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_values.h"

#include "zub_quotation_project.h"

#include <QDate>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// The fixture opens a catalogue project in a temporary directory, and the tests build layout trees
// in memory on its config. Most switches under DATABASE\Bestellung are read when a layout is built
// or its source chosen, so a test writes them first and then constructs the root, calls SetConfig
// or calls BuildDefault. The results are checked by walking the tree with FindNamed and XOf, and
// no order is loaded or printed.
class OrderLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        registerPrintClasses();
        RegisterOrderPrintClasses();
        ASSERT_TRUE(m_tmp.isValid());
        // The project is placed in the temporary directory, so what the tests write to config does
        // not reach the next test.
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(config, m_tmp.path()));
    }

    // A basket column of the configured width.
    static std::unique_ptr<TStuecklistenFeldTyp> Column(
        const QString &name, int width, bool visible = true)
    {
        auto column = std::make_unique<TStuecklistenFeldTyp>();
        column->SetTypName(BasketItemKind::Mechanik, name);
        column->Breite = width;
        // The standard width is turned off so that the given width is the one the column builder
        // works with.
        column->StdBreite = false;
        column->Visible = visible;
        return column;
    }

    TZubConfigExe config;

private:
    // Removes the directory with the project when the fixture is destroyed.
    QTemporaryDir m_tmp;
};

TEST_F(OrderLayout, Root_IsALandscapeOrderLayoutWithoutMargins)
{
    TPrintConfigBestell root(nullptr, &config);
    EXPECT_EQ(root.GetLayoutKind(), 2);
    // Both flags have to be false, since one that is true makes the whole expression true.
    EXPECT_FALSE(root.Font->Visible || root.Font->Stored);
    EXPECT_FALSE(root.PageSize->Stored);
    EXPECT_FALSE(root.Duplex->Visible);
    EXPECT_EQ(root.PageSize->PageSize.GetPaperType(), 5);
    EXPECT_EQ(root.Font->Font.Size(), 8);
    ASSERT_NE(dynamic_cast<TZubBestellListeNormal *>(root.GetSource()), nullptr);

    // The page is attached to root through its constructor. Together with the orientation and the
    // offset it gives ResetLayout three changes to take back: the root must be empty, landscape
    // and without offset again.
    new TPrintPage(&root);
    root.QuerDruck->Value = false;
    root.POffset->Offset.BackX = 150;
    root.ResetLayout();
    EXPECT_TRUE(root.IsEmpty());
    EXPECT_TRUE(root.QuerDruck->Value);
    EXPECT_EQ(root.POffset->Offset.BackX, 0);

    QStringList keys;
    root.GetPageDataFlowKeys(keys);
    EXPECT_EQ(keys, (QStringList { u"BeginOfOrderList"_s, u"EndOfOrderList"_s }));
    QString caption;
    root.GetPageDataFlowText(u"EndOfOrderList"_s, caption);
    EXPECT_EQ(caption, u"Ende der Bestell-Liste"_s);
    // This key does not belong to order lists. The variable still holds the caption of the
    // previous call, so the function must clear it and not simply leave it alone.
    root.GetPageDataFlowText(u"BeginOfModuleEntry"_s, caption);
    EXPECT_TRUE(caption.isEmpty());

    config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
    // The root already has a source for the catalogue basket. Setting the config again makes it
    // choose anew, and with QuotationSystem on it gets the quotation source.
    root.SetConfig(&config);
    EXPECT_NE(dynamic_cast<TZubBestellListeQuote *>(root.GetSource()), nullptr);
    // Without a config there is no source to choose, and the result is null.
    EXPECT_EQ(CreateBestellListe(nullptr, &root), nullptr);
}

// The root takes pages and sections, including the kind sections under each of their registered
// names. Tables, texts and bands are refused at this level; a band, for example, belongs on a
// page.
TEST_F(OrderLayout, Root_TakesPagesSectionsAndKindSectionsOnly)
{
    TPrintConfigBestell root(nullptr, &config);
    for (const QString &name : { u"TPrintPage"_s, u"TPrintSection"_s, u"TPrintQuoteTypSection"_s,
             u"TPrintOrderTypSection"_s, u"TPrintRequestTypSection"_s,
             u"TPrintBestellFormatTypSection"_s })
        EXPECT_TRUE(root.AcceptsChildClass(name)) << name.toStdString();
    for (const QString &name : { u"TPrintViewerBestellLstObject"_s, u"TPrintDataTextObject"_s,
             u"TPrintBand"_s, u"TPrintDeviceList"_s })
        EXPECT_FALSE(root.AcceptsChildClass(name)) << name.toStdString();
}

TEST_F(OrderLayout, ObjectsBelongInOrderLayouts_LogoAndChargesInQuotationOnes)
{
    TPrintConfigBestell root(nullptr, &config);
    auto *page = new TPrintPage(&root);
    auto *band = new TPrintBand(page);
    // The counterpart is a page in a section under a root of the general layout class. Since the
    // page itself is of the same type as the one above, the answer has to depend on the root the
    // parent hangs from.
    TPrintConfigBase other(nullptr);
    auto *otherPage = new TPrintPage(new TPrintSection(&other));

    // The objects tested here have no parent and are never inserted; CanBeChildOf is only asked
    // about a possible place.
    TPrintViewerBestellLstObject positions(nullptr);
    EXPECT_TRUE(positions.CanBeChildOf(band));
    EXPECT_FALSE(positions.CanBeChildOf(otherPage));
    TPrintBandBestellPosition positionBand(nullptr);
    EXPECT_TRUE(positionBand.CanBeChildOf(page));
    EXPECT_FALSE(positionBand.CanBeChildOf(otherPage));

    TPrintViewerBestellQuoteAddCharges charges(nullptr);
    TPrintQuoteIconObject logo(nullptr);
    EXPECT_FALSE(charges.CanBeChildOf(band));
    EXPECT_FALSE(logo.CanBeChildOf(band));
    // The objects and the band are the same as before, so the changed answers come from the
    // setting alone, which is looked up when CanBeChildOf is called.
    config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
    EXPECT_TRUE(charges.CanBeChildOf(band));
    EXPECT_TRUE(logo.CanBeChildOf(band));
    // The quotation setting is not enough by itself: the parent must also be part of an order
    // layout.
    EXPECT_FALSE(charges.CanBeChildOf(otherPage));
    EXPECT_EQ(charges.GetDataContext(), 2);
}

// The total column takes 200 of the table's 2600, which leaves 2400 to be shared in proportion to
// the configured widths 333 and 667. That gives 799.2 and 1600.8, each cut to a whole number, 799
// and 1600. The hidden column gets no place, and its 500 does not enter the sum.
TEST_F(OrderLayout, BasketColumns_ShareTheTableBesideTheTotalColumn)
{
    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, true);
    TStuecklistenFelderTyp layout;
    layout.Add(Column(u"MAT.M_MATNR"_s, 333));
    layout.Add(Column(u"MAT.M_BESTNR"_s, 667));
    layout.Add(Column(u"MAT.M_STATUS"_s, 500, false));
    TPrintViewerBestellLstObject table(nullptr);
    table.Pos->Position.Width = 2600;
    table.Font->Font.SetSize(12);
    int last = 0;
    int others = 0;
    // The last two arguments are results: the width of the total column and the sum of the other
    // columns. The sum is 2399 and not 2400, because the fractions cut off are not handed out
    // again.
    TZubBestellListeNormal::BuildBasketColumns(
        table, layout, u"MISC.PRICE"_s, config, last, others);
    ASSERT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetColumnWidth(0), 799);
    EXPECT_EQ(table.GetColumnWidth(1), 1600);
    EXPECT_EQ(table.GetColumnWidth(2), 200);
    EXPECT_EQ(last, 200);
    EXPECT_EQ(others, 2399);
    // Row heights follow the table's font: 75 at size 12, and 50 at size 8 further down.
    EXPECT_EQ(table.GetHeaderRows()->GetRowHeight(0), 75);
    EXPECT_EQ(table.GetDataRows().GetRowCount(), 1);
    EXPECT_EQ(table.GetDataRows().GetRowHeight(0), 75);
    // GetCell takes the column first and the row second.
    TPrintTableObjectCell &body = *table.GetDataRows().GetCell(0, 0);
    ASSERT_EQ(body.Text->GetFieldCount(), 1);
    EXPECT_EQ(body.Text->GetField(0)->Value, u"POS.MAT.M_MATNR"_s);
    EXPECT_EQ(table.GetDataRows().GetCell(2, 0)->Text->GetField(0)->Value, u"MISC.PRICE"_s);
    EXPECT_TRUE(body.Frame->Frame.Bottom.Drawn);
    EXPECT_FALSE(body.Frame->Frame.Top.Drawn);

    // without the total column the columns take the whole table; a column
    // with additional data makes a second body row
    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false);
    // Only the second column, M_BESTNR, gets additional data, so the new row has content in that
    // column alone.
    layout.GetItem(1)->AddData = true;
    table.Font->Font.SetSize(8);
    // The same table is filled again, so the builder must drop the earlier columns and rows. The
    // whole 2600 is now shared, and the first column gets 2600 x 333 / 1000 = 865.8, cut to 865.
    TZubBestellListeNormal::BuildBasketColumns(
        table, layout, u"MISC.PRICE"_s, config, last, others);
    ASSERT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetColumnWidth(0), 865);
    EXPECT_EQ(table.GetHeaderRows()->GetRowHeight(0), 50);
    ASSERT_EQ(table.GetDataRows().GetRowCount(), 2);
    // With a second body row the first no longer closes the entry, so its bottom line disappears.
    EXPECT_FALSE(table.GetDataRows().GetCell(0, 0)->Frame->Frame.Bottom.Drawn);
    EXPECT_EQ(table.GetDataRows().GetCell(1, 1)->Text->GetField(0)->Value, u"ADD.DATA"_s);
    EXPECT_EQ(table.GetDataRows().GetCell(0, 1)->Text->GetFieldCount(), 0);
}

// One row of the page flow test: Not names the condition under which the page is left out, Only
// the one it needs in order to print, and an empty text sets no condition.
struct TFlowCase {
    const char *Name;
    const char16_t *Not;
    const char16_t *Only;
    int Position; // of 2 positions
    bool Prints;
};

class OrderPageFlow : public OrderLayout, public testing::WithParamInterface<TFlowCase>
{
};

// Only the position cursor decides between begin and end, so the provider is tested with an
// unsaved basket and without printing.
TEST_P(OrderPageFlow, PageDataFlow_OfTheOrderList)
{
    const TFlowCase &row = GetParam();
    TPrintConfigBestell root(nullptr, &config);
    TPrintDataObjectBestell provider(config, &root);
    auto *source = dynamic_cast<TZubBestellListeNormal *>(provider.GetSource());
    ASSERT_NE(source, nullptr);
    // Two empty entries are enough, since only their number counts. The cursor can then stand at 0
    // for the beginning, at 1 in between and at 2 when both positions are done.
    source->Basket().NewEntry();
    source->Basket().NewEntry();
    provider.SetPositionCursor(row.Position);
    TPageDataFlowValue value;
    value.PageDoNotPrintCondition = QString::fromUtf16(row.Not);
    value.PageDoOnlyPrintCondition = QString::fromUtf16(row.Only);
    EXPECT_EQ(provider.CheckPageDataFlow(value), row.Prints);
}

// Position 1 of 2 is neither beginning nor end, so a Not condition lets the page print there and
// an Only condition holds it back. The last row uses keys that are not among those of an order
// list; they are ignored, even as an Only condition.
INSTANTIATE_TEST_SUITE_P(Cases, OrderPageFlow,
    testing::Values(TFlowCase { "NotAtBegin_AtTheFirst", u"BeginOfOrderList", u"", 0, false },
        TFlowCase { "NotAtBegin_Later", u"BeginOfOrderList", u"", 1, true },
        TFlowCase { "NotAtEnd_AllDone", u"EndOfOrderList", u"", 2, false },
        TFlowCase { "NotAtEnd_Remaining", u"EndOfOrderList", u"", 1, true },
        TFlowCase { "OnlyAtBegin_Later", u"", u"BeginOfOrderList", 1, false },
        TFlowCase { "OnlyAtBegin_AtTheFirst", u"", u"BeginOfOrderList", 0, true },
        TFlowCase { "OnlyAtEnd_Remaining", u"", u"EndOfOrderList", 1, false },
        TFlowCase { "OnlyAtEnd_AllDone", u"", u"EndOfOrderList", 2, true },
        TFlowCase { "OtherKeys_Print", u"BeginOfModuleEntry", u"EndOfModuleImages", 0, true }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(OrderLayout, Placeholders_OfTheDate)
{
    TPrintConfigBestell root(nullptr, &config);
    TPrintDataObjectBestell provider(config, &root);
    const QDate today = QDate::currentDate();
    // The short year is padded to two digits: 2007 % 100 is 7 and has to appear as "07".
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateYearShort"_s, false),
        QString::number(today.year() % 100).rightJustified(2, u'0'));
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateDay2Digits"_s, false),
        QString::asprintf("%02d", today.day()));
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateMonth2Digits"_s, false),
        QString::asprintf("%02d", today.month()));
    // Unlike the two-digit form above, the plain day has no leading zero: the fifth gives "5" here
    // and "05" there.
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateDay"_s, false), QString::number(today.day()));
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateYear"_s, false), QString::number(today.year()));
    // With the second argument true the page numbers come back as the fixed text "1000", although
    // this provider has no printed pages.
    EXPECT_EQ(provider.GetPlaceholderValue(u"Page"_s, true), u"1000"_s);
    EXPECT_EQ(provider.GetPlaceholderValue(u"AllPages"_s, true), u"1000"_s);
    EXPECT_EQ(provider.GetPlaceholderValue(u"Chapters"_s, false), QString());
    EXPECT_EQ(
        provider.GetPlaceholderValue(u"CD_Kennung"_s, false), config.GetCatalogIdentifier(false));
}

// The first node of the name below the node, depth first.
TPrintPropertyObject *FindNamed(TPrintConfigBaseObject *node, const QString &name)
{
    // The starting node itself is not compared, only what lies below it. Each child is checked
    // before its own children, so a match higher up in a branch wins over one inside it.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TPrintConfigBaseObject *child = node->GetChild(i);
        if (auto *named = dynamic_cast<TPrintPropertyObject *>(child);
            named && named->Name() == name)
            return named;
        if (TPrintPropertyObject *found = FindNamed(child, name))
            return found;
    }
    // Null means that no node has the name; the tests also use it to show that a block was not
    // built.
    return nullptr;
}

// A dynamic_cast of null gives null, so the result of FindNamed can be passed in unchecked. A node
// that is missing or has no position gives -1, which fails the comparison without a crash.
double XOf(TPrintPropertyObject *node)
{
    auto *object = dynamic_cast<TPrintPageObject *>(node);
    return object ? object->Pos->Position.X : -1;
}

// The address blocks stand 600 apart, at 100, 700 and 1300. With the billing address alone it
// takes the place at 700; once the delivery address is switched on as well, that one moves in at
// 700 and billing goes on to 1300.
TEST_F(OrderLayout, BasketDefault_AddressBlocksAndEndBandByTheOrderSettings)
{
    config.WriteBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, true);
    TPrintConfigBestell root(nullptr, &config);
    root.BuildDefault();
    ASSERT_EQ(root.GetChildCount(), 1);
    EXPECT_NE(dynamic_cast<TPrintPage *>(root.GetChild(0)), nullptr);
    EXPECT_EQ(XOf(FindNamed(&root, u"Besteller:"_s)), 100);
    EXPECT_EQ(XOf(FindNamed(&root, u"Rechnungsadresse:"_s)), 700);
    EXPECT_EQ(FindNamed(&root, u"Lieferadresse:"_s), nullptr);
    EXPECT_EQ(FindNamed(&root, u"Endbereich"_s), nullptr);

    config.WriteBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, true);
    config.WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, true);
    TStuecklistenFelder columns;
    for (const QString &name : { u"MAT.M_MATNR"_s, u"MAT.M_BESTNR"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        field->StdWidth = false;
        field->Width = 300;
        columns.Add(std::move(field));
    }
    config.WriteStuecklistenFelder(u"DATABASE\\Bestellfelder"_s, columns);
    // The default is built a second time on the same root and must replace the first result, which
    // is why the root still has a single child.
    root.BuildDefault();
    ASSERT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(XOf(FindNamed(&root, u"Lieferadresse:"_s)), 700);
    EXPECT_EQ(XOf(FindNamed(&root, u"Rechnungsadresse:"_s)), 1300);
    auto *end = dynamic_cast<TPrintBand *>(FindNamed(&root, u"Endbereich"_s));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->BandDataControl->Value, 3);
    // The two configured columns share 2400 beside the total column of 200. From the left edge at
    // 100 the total column therefore starts at 2500, and a label 500 wide that ends there begins
    // at 2000.
    EXPECT_EQ(XOf(FindNamed(end, u"Gesamtsumme:"_s)), 100 + 2400 - 500)
        << "beside the total column at the table's right";
    auto *page = dynamic_cast<TPrintDataTextObject *>(FindNamed(&root, u"Seite"_s));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->HasPageFields());
}

// The recipient block of the basket layout at the right: its lines from the
// top, each with its font size and weight.
TEST_F(OrderLayout, BasketDefault_RecipientBlockLines)
{
    // No address settings are written here, so the block is checked as the plain default builds
    // it.
    TPrintConfigBestell root(nullptr, &config);
    root.BuildDefault();
    struct TLine {
        double Y;
        int Size;
        bool Bold;
    };
    QList<TLine> lines;
    // The lines are recognised only by their left edge at 1900, so another text placed at that X
    // would be counted as well. The search goes through all levels, whatever band or page holds
    // the text.
    const std::function<void(TPrintConfigBaseObject *)> collect = [&](TPrintConfigBaseObject *node) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TPrintConfigBaseObject *child = node->GetChild(i);
            if (auto *text = dynamic_cast<TPrintDataTextObject *>(child);
                text && text->Pos->Position.X == 1900)
                lines.append({ text->Pos->Position.Y, text->Font->Font.Size(),
                    (text->Font->Font.Style() & 1) != 0 });
            collect(child);
        }
    };
    collect(&root);
    // The tree is walked in the order of its children, which need not be the order on paper, so
    // the lines are sorted by height before they are compared.
    std::sort(lines.begin(), lines.end(), [](const TLine &a, const TLine &b) { return a.Y < b.Y; });
    // The lines follow each other in steps of 50, except for the 55 between the second and the
    // third, where the size drops from 11 to 10. The fifth line is bold again at the smaller size.
    const QList<TLine> expected { { 270, 11, true }, { 320, 11, true }, { 375, 10, false },
        { 425, 10, false }, { 475, 10, true }, { 525, 10, false }, { 575, 10, false },
        { 625, 10, false } };
    // Has to be fatal, because the loop indexes both lists with the length of the expected one.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].Y, expected[i].Y) << i;
        EXPECT_EQ(lines[i].Size, expected[i].Size) << i;
        EXPECT_EQ(lines[i].Bold, expected[i].Bold) << i;
    }
}

TEST_F(OrderLayout, QuotationDefault_AQuoteAndAnOrderSection)
{
    // Written before the root is constructed, so that the root starts with the quotation source
    // and BuildDefault makes the two forms instead of the basket page.
    config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
    TPrintConfigBestell root(nullptr, &config);
    root.BuildDefault();
    ASSERT_EQ(root.GetChildCount(), 2);
    auto *quote = dynamic_cast<TPrintBestellFormatTypSection *>(root.GetChild(0));
    auto *order = dynamic_cast<TPrintBestellFormatTypSection *>(root.GetChild(1));
    ASSERT_NE(quote, nullptr);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(quote->OrderType->Number, OrderKindQuote);
    EXPECT_EQ(order->OrderType->Number, OrderKindOrder);
    EXPECT_NE(FindNamed(quote, u"Angebot"_s), nullptr);
    EXPECT_NE(FindNamed(order, u"Bestellung"_s), nullptr);
    // Each heading must be in its own section only; a quote that also carried the order's heading
    // would print both.
    EXPECT_EQ(FindNamed(quote, u"Bestellung"_s), nullptr);
    // The orderer's block is at 2200 in this form, against 100 in the basket layout.
    EXPECT_EQ(XOf(FindNamed(quote, u"Besteller:"_s)), 2200);
    EXPECT_EQ(order->CountChildrenOfClass<TPrintPage>(), 1);
    EXPECT_FALSE(order->MainIndexData->Visible);

    // the bands of each form's print area, from the top, with their heights
    for (TPrintConfigBaseObject *form : { static_cast<TPrintConfigBaseObject *>(quote),
             static_cast<TPrintConfigBaseObject *>(order) }) {
        auto *area = dynamic_cast<TPrintBand *>(FindNamed(form, u"Druckbereich"_s));
        ASSERT_NE(area, nullptr);
        QStringList bands;
        // Only direct children of the print area are listed, in tree order, and those that are not
        // bands are passed over. Each entry joins name and height, so "Detail 100" is the band
        // Detail with a height of 100, and a changed order shows up as well as a changed height.
        for (int i = 0; i < area->GetChildCount(); ++i) {
            if (auto *band = dynamic_cast<TPrintBand *>(area->GetChild(i)))
                bands.append(band->Name() + u' ' + QString::number(band->Pos->Position.Height));
        }
        EXPECT_EQ(bands,
            (QStringList { u"Kopfbereich 100"_s, u"Abstandhalter 100"_s, u"Detail 100"_s,
                u"Abstandhalter 50"_s, u"Zusatzkosten 100"_s, u"Endbereich 100"_s }));
    }
}

TEST_F(OrderLayout, OrderTypeProperty_OffersTheSourcesOrderKinds)
{
    TPrintConfigBestell root(nullptr, &config);
    auto *section = new TPrintBestellFormatTypSection(&root);
    TPrintPropertyOrderType &kind = *section->OrderType;
    QStringList options;
    kind.GetOptions(options);
    // The expected kinds are taken from the source itself, so the test does not depend on how many
    // there are or on their captions.
    TBestellTypList kinds;
    root.GetSource()->GetOrderKinds(kinds, config);
    ASSERT_EQ(options.size(), int(kinds.size()));
    // Option 1 is used below, so at least two kinds are needed.
    ASSERT_GE(kinds.size(), 2u);
    // SetOption takes the index in the option list, not the number of the kind; the number is then
    // taken from the entry at that index.
    kind.SetOption(1);
    EXPECT_EQ(kind.Number, kinds[1]->Nr);
    EXPECT_EQ(kind.DisplayText(), options[1]);
    // An index past the end of the list resets the number to 0 and does not keep the previous
    // choice.
    kind.SetOption(99);
    EXPECT_EQ(kind.Number, 0);
    // outside an order layout only the number shows
    TPrintPropertyOrderType alone(u"OrderType"_s, nullptr, u"!!Bestellungsart"_s);
    alone.Number = 2;
    // The list still holds the options read earlier, so GetOptions must empty it even when it has
    // nothing to offer.
    alone.GetOptions(options);
    EXPECT_TRUE(options.isEmpty());
    EXPECT_EQ(alone.DisplayText(), u"2"_s);
    EXPECT_TRUE(kind.IsEqual(*section->OrderType));
    // The two properties differ in their number, 0 after the failed choice against 2.
    EXPECT_FALSE(kind.IsEqual(alone));
}

// The quote form has its own column list under QUOTATION\Quote\BasketItemFields, separate from the
// Bestellfelder list that the basket layout uses.
TEST_F(OrderLayout, QuotationDefault_TablesOfPositionsAndCharges)
{
    config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, true);
    TStuecklistenFelder fields;
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"MAT.M_MATNR"_s);
    field->Width = 300;
    fields.Add(std::move(field));
    config.WriteStuecklistenFelder(u"QUOTATION\\Quote\\BasketItemFields"_s, fields);
    TPrintConfigBestell root(nullptr, &config);
    root.BuildDefault();
    // The quote section is the first child of the quotation default and the order section the
    // second.
    TPrintConfigBaseObject *quote = root.GetChild(0);
    auto *detail = dynamic_cast<TPrintBand *>(FindNamed(quote, u"Detail"_s));
    ASSERT_NE(detail, nullptr);
    // Asks for the first table of the class directly inside the Detail band; null would mean that
    // the default has put none there.
    auto *positions = detail->GetChildOfClass<TPrintViewerBestellLstObject>(0);
    ASSERT_NE(positions, nullptr);
    // Keeps the table from printing when there are no positions to show.
    EXPECT_TRUE(positions->PrintOnlyIfDataAvailable->Value);
    ASSERT_EQ(positions->GetColumnCount(), 1);
    TPrintTableObjectCell &head = *positions->GetHeaderRows()->GetCell(0, 0);
    EXPECT_EQ(head.Frame->Frame.Kind, fkContour);
    EXPECT_EQ(head.Align->Margins.X, 10);
    EXPECT_EQ(head.Align->Margins.Height, 10);
    EXPECT_TRUE(head.WordWrap->Value);
    // The lowest bit of the font style stands for bold, as in the check of the recipient block.
    EXPECT_EQ(head.Font->Font.Style() & 1, 1);
    EXPECT_EQ(
        positions->GetDataRows().GetCell(0, 0)->Text->GetField(0)->Value, u"POS.MAT.M_MATNR"_s);
    // The single column is configured with 300 but gets the full table width of 2600, because
    // there is no other column to share it with.
    EXPECT_EQ(positions->GetColumnWidth(0), 2600);

    auto *charges = dynamic_cast<TPrintBand *>(FindNamed(quote, u"Zusatzkosten"_s));
    ASSERT_NE(charges, nullptr);
    EXPECT_EQ(charges->BandDataControl->Value, 3);
    auto *table = charges->GetChildOfClass<TPrintViewerBestellQuoteAddCharges>(0);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetColumnWidth(0), 500);
    EXPECT_EQ(table->GetColumnWidth(2), 200);
    // Column 1 of the first body row holds the amount of the charge; its field belongs to the
    // ADDCHARGES group and not to the positions.
    EXPECT_EQ(table->GetDataRows().GetCell(1, 0)->Text->GetField(0)->Value, u"ADDCHARGES.AMOUNT"_s);
    EXPECT_EQ(table->GetDataRows().GetCell(1, 0)->Align->Margins.X, 0) << "body cells have none";
}

} // namespace
