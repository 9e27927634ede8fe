// The order field values of a catalogue entry collected from a copy of the
// demo catalogue in H2: the material and price rows of the caller's material, the price row in the
// quotation's currency through the display filter, the caller's material
// number, multilingual texts, and schematic items without rows.

#include "quotation/zub_basket_data_collector.h"

#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "orders/zub_order_fields.h"

#include "zub_demo_h2.h"

using namespace Qt::StringLiterals;

namespace
{

class BasketDataCollector : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        zubtest::TDemoH2Test::SetUp();
        // an entry of the demo catalogue whose material has a euro price
        TZubRecords prices;
        dbs.ReadRecords(prices, u"PREISE"_s, { u"EUR"_s, u"DE"_s }, { u"P_WKZ"_s, u"P_IDKEY"_s });
        for (int i = 0; i < prices.Count() && row.FieldCount() == 0; ++i) {
            TZubRecords rows;
            dbs.ReadRecords(rows, u"KATALOG"_s, { prices.GetRecord(i)->ValueOrEmpty(u"P_MATNR"_s) },
                { u"K_MATNR"_s });
            if (rows.Count() > 0) {
                row = *rows.GetRecord(0);
                price = prices.GetRecord(i)->ValueOrEmpty(u"P_PREIS"_s);
            }
        }
        ASSERT_GT(row.FieldCount(), 0);
        for (int i = 0; i < prices.Count() && otherMatNr.isEmpty(); ++i) {
            if (prices.GetRecord(i)->ValueOrEmpty(u"P_MATNR"_s) != row.ValueOrEmpty(u"K_MATNR"_s)) {
                otherMatNr = prices.GetRecord(i)->ValueOrEmpty(u"P_MATNR"_s);
                otherPrice = prices.GetRecord(i)->ValueOrEmpty(u"P_PREIS"_s);
            }
        }
        ASSERT_FALSE(otherMatNr.isEmpty());
        collector.Init(&dbs, u"DE"_s, u"?"_s, u"DE"_s, u"EUR"_s);
    }

    void AddField(const QString &catalogueName, bool multilingual = false,
        const QString &schematicName = QString())
    {
        auto field = std::make_unique<TStuecklistenFeldTyp>();
        field->SetTypName(BasketItemKind::Mechanik, catalogueName);
        field->Names.SetMultiLang(BasketItemKind::Mechanik, multilingual);
        field->SetTypName(BasketItemKind::EDocu, schematicName);
        fields.Add(std::move(field));
    }

    void Collect(const QString &matNr)
    {
        addValues.clear();
        collector.CollectCatalogItem(fields, values, row.ValueOrEmpty(u"K_MVER"_s), matNr,
            row.ValueOrEmpty(u"K_LFDNR"_s), row.ValueOrEmpty(u"K_VER"_s),
            row.ValueOrEmpty(u"K_VARI"_s), addValues);
    }

    TZubRecord row;
    QString price;
    QString otherMatNr;
    QString otherPrice;
    TZubBasketDataCollector collector;
    TStuecklistenFelderTyp fields;
    QStringList values;
    QStringList addValues;
};

TEST_F(BasketDataCollector, CatalogItem_ValuesOfEveryTable)
{
    AddField(u"KATALOG.K_LFDNR"_s);
    AddField(u"MAT.M_BESTNR"_s);
    AddField(u"PREISE.P_PREIS"_s);
    AddField(u"MAT.M_TEXTNR"_s, true);
    AddField(u"NOSUCH.FIELD"_s);
    const QString matNr = row.ValueOrEmpty(u"K_MATNR"_s);
    Collect(matNr);
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values[0], row.ValueOrEmpty(u"K_LFDNR"_s));
    EXPECT_FALSE(values[1].isEmpty());
    EXPECT_EQ(values[2], price);
    // the text of the text number in the collector's language
    QString text;
    dbs.GetText(u"MAT.M_TEXTNR"_s, u"DE"_s, text, true, matNr);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(values[3], text);
    EXPECT_TRUE(values[4].isEmpty()); // no rule reads that table
}

TEST_F(BasketDataCollector, CatalogItem_CallersMaterialNumberWins)
{
    AddField(u"KATALOG.K_MATNR"_s);
    AddField(u"MAT.M_VER"_s);
    AddField(u"MAT.M_BESTNR"_s);
    Collect(u"QX-OTHER"_s);
    EXPECT_EQ(values[0], u"QX-OTHER"_s);
    EXPECT_EQ(values[1], row.ValueOrEmpty(u"K_MVER"_s));
    // the caller's material has no row: its fields say so
    EXPECT_EQ(values[2], u"?"_s);
}

TEST_F(BasketDataCollector, CatalogItem_MaterialAndPriceOfTheGivenMaterial)
{
    // the material row the caller names serves the material and the price
    // columns; the parts-list row's own material is not read again
    AddField(u"MAT.M_MATNR"_s);
    AddField(u"MAT.M_BESTNR"_s);
    AddField(u"PREISE.P_PREIS"_s);
    AddField(u"PREISE.P_MATNR"_s);
    Collect(otherMatNr);
    TZubRecord other;
    ASSERT_TRUE(dbs.ReadRecord(other, u"MAT"_s, { otherMatNr, row.ValueOrEmpty(u"K_MVER"_s) },
        { u"M_MATNR"_s, u"M_VER"_s }));
    EXPECT_EQ(values[0], otherMatNr);
    EXPECT_EQ(values[1], other.ValueOrEmpty(u"M_BESTNR"_s));
    EXPECT_EQ(values[2], otherPrice);
    EXPECT_EQ(values[3], otherMatNr);
}

TEST_F(BasketDataCollector, DisplayFilterHidingAllPrices_GivesTheNotFoundText)
{
    TZubFilter *filter = dbs.GetFilter();
    ASSERT_NE(filter, nullptr);
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"Land"_s;
    typ->Art = 1; // compared as text
    typ->FilterAktiv = true;
    typ->FilterValue = { u"ZZ"_s };
    auto item = std::make_unique<TZubFilterItem>();
    item->Tabelle = u"PREISE"_s;
    item->Von = u"P_IDKEY"_s;
    typ->Items.Add(std::move(item));
    filter->AddFilterTyp(std::move(typ));
    filter->SetEnabled(true);
    ASSERT_TRUE(filter->IsActive());

    AddField(u"PREISE.P_PREIS"_s);
    AddField(u"PREISE.P_WKZ"_s);
    AddField(u"MAT.M_BESTNR"_s);
    Collect(row.ValueOrEmpty(u"K_MATNR"_s));
    EXPECT_EQ(values[0], u"?"_s);
    EXPECT_EQ(values[1], u"?"_s);
    EXPECT_NE(values[2], u"?"_s);
}

TEST_F(BasketDataCollector, SchematicItemWithoutRows_StaysEmptyOrNotFound)
{
    AddField(QString(), false, u"[EDOCU_ORDER_FIELDS].[SBV_PLAN_TITLE]"_s);
    AddField(QString(), false, u"EPARTS.EP_PARTNO"_s);
    AddField(QString(), false, u"PREISE.P_PREIS"_s);
    collector.CollectSchematicItem(
        fields, values, u"1"_s, u"NOPART"_s, u"NOITEM"_s, u"X"_s, u"1"_s, u"NOSCHEMA"_s, addValues);
    ASSERT_EQ(values.size(), 3);
    EXPECT_TRUE(values[0].isEmpty());
    EXPECT_EQ(values[1], u"?"_s);
    EXPECT_EQ(values[2], u"?"_s);
}

} // namespace
