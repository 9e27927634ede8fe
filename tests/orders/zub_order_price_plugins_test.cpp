// The plug-ins' say on a basket price, against three copies of the
// menus-and-windows test plug-in (plug_ui.c) at the indexes 0, 1 and 2: each
// plug-in in load order may replace the price, later ones seeing what earlier
// ones set, and the basket asks them for every line it prices.

#include "orders/zub_order_rules.h"
#include "orders/zub_simple_basket.h"

#include "plugins/zub_plugin_manager.h"

#include "plugin_ui_support.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

using PricePlugins = UiPluginFixture;

TEST_F(PricePlugins, ChainPluginPrice_EachPluginSeesThePriceBeforeIt)
{
    QString price = u"stale"_s;
    ChainPluginPrice(nullptr, u"A"_s, u"1"_s, price, u"5"_s, u"00001"_s);
    EXPECT_EQ(price, u"5"_s) << "without plug-ins the price stays";

    // A answers 9.99, B leaves the text it is given, C has no price entry
    Arm(0, ZUB_SLOT_CHANGE_ORDER_TEXT, 1);
    SetUtf8(0, ZUB_SLOT_CHANGE_ORDER_TEXT, "9.99");
    Arm(1, ZUB_SLOT_CHANGE_ORDER_TEXT, 2);
    ChainPluginPrice(manager.get(), u"A"_s, u"1"_s, price, u"5"_s, u"00001"_s);
    EXPECT_EQ(price, u"9.99"_s);
    EXPECT_EQ(Argument(0, ZUB_SLOT_CHANGE_ORDER_TEXT), u"A"_s) << "asked with K_VARI";
    // the test plug-in keeps the current text it was handed under slot 17
    EXPECT_EQ(Argument(1, 17), u"9.99"_s) << "B is handed what A set";

    // an empty answer does not replace the price
    Arm(0, ZUB_SLOT_CHANGE_ORDER_TEXT, 0);
    ChainPluginPrice(manager.get(), u"A"_s, u"1"_s, price, u"5"_s, u"00001"_s);
    EXPECT_EQ(price, u"5"_s);
}

TEST_F(PricePlugins, ChainPluginPriceAt_HandsOnThePosition)
{
    QString price;
    ChainPluginPriceAt(manager.get(), u"A"_s, u"1"_s, price, u"5"_s, u"00001"_s, 3);
    EXPECT_EQ(price, u"5"_s) << "no plug-in has the entry";
    Arm(2, ZUB_SLOT_CHANGE_ORDER_TEXT2, 1);
    SetUtf8(2, ZUB_SLOT_CHANGE_ORDER_TEXT2, "8");
    Arm(1, ZUB_SLOT_CHANGE_ORDER_TEXT2, 0);
    ChainPluginPriceAt(manager.get(), u"A"_s, u"1"_s, price, u"5"_s, u"00001"_s, 3);
    EXPECT_EQ(price, u"8"_s) << "B writes nothing: an empty answer keeps the price";
    EXPECT_EQ(IntArgument(2, ZUB_SLOT_CHANGE_ORDER_TEXT2), 3);
}

TEST_F(PricePlugins, Basket_AsksThePluginsForEveryPrice)
{
    TStuecklistenFelderTyp layout;
    auto price = std::make_unique<TStuecklistenFeldTyp>();
    price->SetTypName(BasketItemKind::Mechanik, u"PREISE.P_PREIS"_s);
    layout.Add(std::move(price));
    TSimpleSB basket;
    basket.SetFieldLayout(layout);
    basket.SetPluginManager(manager.get());
    basket.PricesActive = true;
    Arm(0, ZUB_SLOT_CHANGE_ORDER_TEXT, 1);
    SetUtf8(0, ZUB_SLOT_CHANGE_ORDER_TEXT, "9.5");
    Arm(1, ZUB_SLOT_CHANGE_ORDER_TEXT2, 1);
    SetUtf8(1, ZUB_SLOT_CHANGE_ORDER_TEXT2, "4");

    basket.NewEntry();
    TSimpleEntry &line = *basket.NewEntry();
    line.Fixed.Quantity = u"2"_s;
    basket.SetFieldValue(line, u"PREISE.P_PREIS"_s, u"5"_s);
    EXPECT_EQ(line.Fixed.Price, u"9.5"_s) << "a new line is not asked with its position";
    EXPECT_EQ(line.Fixed.Total, u"19"_s);
    EXPECT_EQ(Calls(1, ZUB_SLOT_CHANGE_ORDER_TEXT2), 0);

    line.Stored = true;
    basket.UpdatePrice(line);
    EXPECT_EQ(line.Fixed.Price, u"4"_s);
    EXPECT_EQ(IntArgument(1, ZUB_SLOT_CHANGE_ORDER_TEXT2), 1) << "the line's position";
    EXPECT_EQ(line.Fixed.Total, u"8"_s);

    basket.PricesActive = false;
    const int asked = Calls(0, ZUB_SLOT_CHANGE_ORDER_TEXT);
    basket.UpdatePrice(line);
    EXPECT_EQ(Calls(0, ZUB_SLOT_CHANGE_ORDER_TEXT), asked) << "prices off: nobody is asked";
}

} // namespace
