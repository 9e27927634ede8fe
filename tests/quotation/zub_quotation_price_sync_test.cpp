// The catalogue's price choice and price file handed to the quotation
// system's currency settings, through a real quotation project file and a
// real catalogue project file.

#include "quotation/zub_quotation_price_sync.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "quotation/zub_quotation_database.h"

#include "zub_quotation_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QString Land = u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Land"_s;
const QString Wkz = u"QUOTATION\\CurrencyConfig\\SelectedCurrency\\Wkz"_s;

class QuotationPriceSync : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(quotation.OpenConfigFile(
            quotationtest::WriteQuotationProject(m_tmp.path(), u"2.3"_s), true));
        quotationtest::WriteQuotationBaseSettings(quotation);
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, m_tmp.path()));
    }

    QStringList Lands(const char16_t *key)
    {
        TLandCodeRecs list;
        list.LoadFromConfig(quotation, QString::fromUtf16(key));
        QStringList lands;
        for (int i = 0; i < list.Count(); ++i)
            lands.append(list.GetItem(i)->Land + u'/' + list.GetItem(i)->Wkz);
        return lands;
    }

    QTemporaryDir m_tmp;
    TOrderZubConfig quotation;
    TZubConfigExe catalogue;
};

TEST_F(QuotationPriceSync, Selection_WrittenOnlyWhenItChanges)
{
    EXPECT_FALSE(SyncQuotationSelection(quotation, u"DE"_s, u"EUR"_s));
    EXPECT_TRUE(SyncQuotationSelection(quotation, u"CH"_s, u"CHF"_s));
    EXPECT_EQ(quotation.ReadString(Land, QString()), u"CH"_s);
    EXPECT_EQ(quotation.ReadString(Wkz, QString()), u"CHF"_s);
    // the same currency of another country is a change too
    EXPECT_TRUE(SyncQuotationSelection(quotation, u"AT"_s, u"CHF"_s));
}

TEST_F(QuotationPriceSync, Currencies_MergedIntoBothLists_SelectionFollows_UserListsWritten)
{
    TLandCodeRecs user;
    user.AddSimple(u"DE"_s, u"DEM"_s, QString(), u"DE"_s, true);
    user.AddSimple(u"FR"_s, u"EUR"_s, QString(), u"FR"_s, true);
    user.AddSimple(u"AT"_s, u"EUR"_s, QString(), u"DE"_s, true);
    SyncQuotationCurrencies(quotation, catalogue, user);

    // a known country takes the user's currency, a missing one is added
    EXPECT_EQ(Lands(QuotationLandCodesKey), QStringList({ u"DE/DEM"_s, u"FR/EUR"_s, u"AT/EUR"_s }));
    EXPECT_EQ(Lands(QuotationDealerLandCodesKey),
        QStringList({ u"DE/DEM"_s, u"US/USD"_s, u"FR/EUR"_s, u"AT/EUR"_s }));
    TLandCodeRecs base;
    base.LoadFromConfig(quotation, QString::fromUtf16(QuotationLandCodesKey));
    EXPECT_TRUE(base.FindLand(u"FR"_s)->Visible);
    // the selected country keeps its place and takes its new currency
    EXPECT_EQ(quotation.ReadString(Land, QString()), u"DE"_s);
    EXPECT_EQ(quotation.ReadString(Wkz, QString()), u"DEM"_s);
    // the user's distinct currencies and countries
    EXPECT_EQ(catalogue.ReadStrings(u"USER\\Preis\\allwkz"_s), QStringList({ u"DEM"_s, u"EUR"_s }));
    EXPECT_EQ(catalogue.ReadStrings(u"USER\\Preis\\allLand"_s),
        QStringList({ u"DE"_s, u"FR"_s, u"AT"_s }));

    // without a selected country the user's first becomes it
    quotation.WriteString(Land, QString());
    SyncQuotationCurrencies(quotation, catalogue, user);
    EXPECT_EQ(quotation.ReadString(Land, QString()), u"DE"_s);
    EXPECT_EQ(quotation.ReadString(Wkz, QString()), u"DEM"_s);
}

} // namespace
