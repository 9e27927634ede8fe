// Row icons, links and columns, virtual fields and properties of print
// layouts, and the hooks of the basket and the orders, against copies of the
// menus-and-windows test plug-in (plug_ui.c).

#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"

#include "plugin_test_support.h"
#include "plugin_ui_support.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

using RowPlugins = UiPluginFixture;

// Fills just the view and the first two values and leaves the rest as the row's defaults. Tests
// that need a row but do not depend on its content use it too.
TPluginRow PartsListRow()
{
    TPluginRow row;
    row.View = u"K"_s;
    row.Values[0] = u"BG-100"_s;
    row.Values[1] = u"01"_s;
    return row;
}

} // namespace

// ---------------------------------------------------------------------------
// Row icons

TEST_F(RowPlugins, Icons_NumberedOverAllPlugins)
{
    // Plug-in 0 takes the global numbers 0 to 2, plug-in 1 has no icons and takes none, and
    // plug-in 2 takes 3 and 4. Global number 4 is therefore 4 - 3 = 1 within plug-in 2.
    Arm(0, ZUB_SLOT_ICON_COUNT, 3);
    Arm(2, ZUB_SLOT_ICON_COUNT, 2);
    EXPECT_EQ(manager->IconCount(), 5);
    int plugin = -1;
    int local = -1;
    ASSERT_TRUE(manager->LocateIcon(4, plugin, local));
    EXPECT_EQ(plugin, 2);
    EXPECT_EQ(local, 1);
    ASSERT_TRUE(manager->LocateIcon(2, plugin, local));
    EXPECT_EQ(plugin, 0);
    EXPECT_EQ(local, 2);
    // Five icons end at number 4, so 5 is the first number nobody owns; a negative number is
    // refused in the same way.
    EXPECT_FALSE(manager->LocateIcon(5, plugin, local));
    EXPECT_FALSE(manager->LocateIcon(-1, plugin, local));

    EXPECT_FALSE(manager->IsIconVisible(4, PartsListRow())) << "no visibility entry";
    Arm(2, ZUB_SLOT_ICON_VISIBLE, -1);
    EXPECT_TRUE(manager->IsIconVisible(4, PartsListRow()));
    EXPECT_EQ(IntArgument(2, ZUB_SLOT_ICON_VISIBLE), 1) << "asked with its local number";
    EXPECT_EQ(Argument(2, ZUB_SLOT_ICON_VISIBLE), u"K"_s);
    EXPECT_FALSE(manager->IsIconVisible(5, PartsListRow()));
    // Still one call: number 5 was turned away before any plug-in was asked.
    EXPECT_EQ(Calls(2, ZUB_SLOT_ICON_VISIBLE), 1);

    // A name joins the plug-in's file name, in capitals and without its ending, to the icon's
    // local number. It does not contain the global number.
    EXPECT_EQ(manager->IconName(4), u"ZUBPLUGUIC|1"_s);
    EXPECT_EQ(manager->IconName(0), u"ZUBPLUGUIA|0"_s);
    EXPECT_EQ(manager->IconName(5), QString());
    EXPECT_EQ(manager->IconByName(u"ZUBPLUGUIC|1"_s), 4);
    EXPECT_EQ(manager->IconByName(QString()), -1);
    // Plug-in B is loaded but has no icons, so even its local number 0 leads nowhere.
    EXPECT_EQ(manager->IconByName(u"ZUBPLUGUIB|0"_s), -1);
}

// The global number depends on which plug-ins come first, the name does not. Icon 1 of plug-in C
// was number 4 in the test above and is 2 + 1 = 3 here, so a stored choice has to use the name.
TEST_F(RowPlugins, IconByName_SurvivesAnotherLoadOrder)
{
    // The fixture has already started a manager on its usual folder; it has to go before Start
    // loads the new one.
    manager.reset();
    form.reset();
    // a plug-in loaded before the others moves their numbers
    Start(MakePluginFolder({
        { u"ZubPlugUi.so"_s, u"ZubPlugUi0.so"_s },
        { u"ZubPlugUi.so"_s, u"ZubPlugUiC.so"_s },
    }));
    // The calls below address plug-ins 0 and 1, so the test stops here if the folder did not load
    // as planned.
    ASSERT_EQ(manager->PluginCount(), 2);
    Arm(0, ZUB_SLOT_ICON_COUNT, 2);
    Arm(1, ZUB_SLOT_ICON_COUNT, 2);
    EXPECT_EQ(manager->IconByName(u"ZUBPLUGUIC|1"_s), 3);
    EXPECT_EQ(manager->IconName(3), u"ZUBPLUGUIC|1"_s);
}

TEST_F(RowPlugins, IconPicture_PngWithReleaseElseBitmap)
{
    Arm(0, ZUB_SLOT_ICON_COUNT, 1);
    Arm(0, ZUB_SLOT_ICON_PNG, 0);
    Arm(0, ZUB_SLOT_ICON_BITMAP, 0);
    SetTexts(0, ZUB_SLOT_ICON_BITMAP, u"als Bild"_s);
    QImage picture;
    QString hint;
    // PNG data need the release entry: without it the bitmap is asked
    ASSERT_TRUE(manager->GetIconPicture(0, picture, PartsListRow(), hint));
    // The size tells the two sources apart: the test plug-in's bitmap is 2 by 2 pixels, its PNG
    // picture 2 by 1.
    EXPECT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(hint, u"als Bild"_s);
    EXPECT_EQ(Calls(0, ZUB_SLOT_ICON_PNG), 0);

    // With the release entry set, the PNG entry is preferred, although the bitmap entry is still
    // there.
    Arm(0, ZUB_SLOT_RELEASE_PICTURE, 0);
    SetTexts(0, ZUB_SLOT_ICON_PNG, u"als PNG"_s);
    ASSERT_TRUE(manager->GetIconPicture(0, picture, PartsListRow(), hint));
    EXPECT_EQ(picture.size(), QSize(2, 1));
    EXPECT_EQ(hint, u"als PNG"_s);
    EXPECT_EQ(Seen(0, ZUB_SLOT_ICON_PNG), 0) << "a row's picture";
    ASSERT_TRUE(manager->GetIconGeneralPicture(0, picture, hint));
    EXPECT_EQ(Seen(0, ZUB_SLOT_ICON_PNG), -1) << "the general picture";
    // The one call dates from the first request; once the PNG could be used, the bitmap was not
    // asked for again.
    EXPECT_EQ(Calls(0, ZUB_SLOT_ICON_BITMAP), 1);
    // Two PNG pictures were fetched, one for the row and one general, and each went back. The
    // bitmap fetched earlier does not count here.
    EXPECT_EQ(Releases(0, ZUB_SLOT_RELEASE_PICTURE), 2) << "each picture released once";
    EXPECT_EQ(Live(0), 0);

    // The single icon has number 0, so 1 is already out of range.
    EXPECT_FALSE(manager->GetIconPicture(1, picture, PartsListRow(), hint));
}

// A place's tool button carries a PNG picture, which only a plug-in that can
// take its pictures back may hand out.
TEST_F(RowPlugins, PlaceToolButton_OnlyWithTheReleaseEntry)
{
    Arm(0, ZUB_SLOT_PLACE_BUTTON, 1);
    SetTexts(0, ZUB_SLOT_PLACE_BUTTON, u"Knopf"_s);
    QImage picture;
    QString caption;
    EXPECT_FALSE(manager->GetPlaceToolButton(u"PARTS_LIST"_s, 0, 0, picture, caption));
    // The host checks for the release entry before it asks, so no picture is handed out that could
    // not be returned.
    EXPECT_EQ(Calls(0, ZUB_SLOT_PLACE_BUTTON), 0);
    EXPECT_TRUE(picture.isNull());

    Arm(0, ZUB_SLOT_RELEASE_PICTURE, 0);
    ASSERT_TRUE(manager->GetPlaceToolButton(u"PARTS_LIST"_s, 0, 0, picture, caption));
    EXPECT_EQ(caption, u"Knopf"_s);
    EXPECT_EQ(picture.size(), QSize(2, 1));
    EXPECT_EQ(Argument(0, ZUB_SLOT_PLACE_BUTTON), u"PARTS_LIST"_s);
    EXPECT_FALSE(manager->GetPlaceToolButton(u"PARTS_LIST"_s, 0, 1, picture, caption));
    // The refused second request produced no picture, so one release settles the whole test.
    EXPECT_EQ(Releases(0, ZUB_SLOT_RELEASE_PICTURE), 1);
    EXPECT_EQ(Live(0), 0);
}

// ---------------------------------------------------------------------------
// Links, hotspots and columns

TEST_F(RowPlugins, RedirectModuleLink_ThroughTheOlderPairWithoutThePathFetch)
{
    QString t1, t2, t3;
    // With no entry set anywhere, the answer is no, and a missing path and an empty text list are
    // accepted.
    EXPECT_FALSE(manager->RedirectModuleLink(u"K"_s, u"K2"_s, nullptr, t1, t2, t3, {}));

    // A: 273 without 274 and 60 with 61; the older pair is used
    Arm(0, ZUB_SLOT_HOTSPOT_HINT_PATH, -1);
    // Check and link count only as a pair. Plug-in A has the newer check but not the newer link,
    // so the host falls back to the older check and the older link, both of which are set.
    Arm(0, ZUB_SLOT_HOTSPOT_HINT, -1);
    Arm(0, ZUB_SLOT_REDIRECT_LINK, -1);
    SetTexts(0, ZUB_SLOT_REDIRECT_LINK, u"ZIEL"_s, u"02"_s);
    // C would answer too, but is not asked
    Arm(2, ZUB_SLOT_HOTSPOT_HINT_PATH, -1);
    Arm(2, ZUB_SLOT_REDIRECT_LINK_PATH, -1);
    TNavigationPath path;
    path.AddModule(u"ROOT"_s, u"01"_s);
    ASSERT_TRUE(manager->RedirectModuleLink(
        u"BG-7"_s, u"01"_s, &path, t1, t2, t3, { u"t3"_s, u"t4"_s, u"t5"_s, u"t6"_s, u"t7"_s }));
    EXPECT_EQ(t1, u"ZIEL"_s);
    EXPECT_EQ(t2, u"02"_s);
    EXPECT_EQ(t3, u"3"_s);
    // The newer check is not even tried when its partner is missing.
    EXPECT_EQ(Calls(0, ZUB_SLOT_HOTSPOT_HINT_PATH), 0);
    EXPECT_EQ(Calls(0, ZUB_SLOT_HOTSPOT_HINT), 1);
    EXPECT_EQ(Argument(0, ZUB_SLOT_HOTSPOT_HINT), u"BG-7"_s);
    EXPECT_EQ(Argument(0, ZUB_SLOT_REDIRECT_LINK), u"t7"_s) << "T7 goes first";
    // The search ends at the first plug-in whose check says yes, so C is never reached although
    // its newer pair is complete.
    EXPECT_EQ(CallsOf(ZUB_SLOT_HOTSPOT_HINT_PATH), (std::vector<int> { 0, 0, 0 }));

    // A's check says no: C's newer pair answers
    Arm(0, ZUB_SLOT_HOTSPOT_HINT, 0);
    SetTexts(2, ZUB_SLOT_REDIRECT_LINK_PATH, u"NEU"_s, u"05"_s);
    ASSERT_TRUE(manager->RedirectModuleLink(u"BG-7"_s, u"01"_s, &path, t1, t2, t3, {}));
    EXPECT_EQ(t1, u"NEU"_s);
    // The count remains from the first redirect: after a no from the check, A's link entry is not
    // called.
    EXPECT_EQ(Calls(0, ZUB_SLOT_REDIRECT_LINK), 1);
}

TEST_F(RowPlugins, HotspotHint_NewerEntryPreferredFirstAnswerWins)
{
    // An answer of 0 passes the question on, and the text set beside it must not reach the caller.
    Arm(0, ZUB_SLOT_HOTSPOT_HINT, 0);
    SetTexts(0, ZUB_SLOT_HOTSPOT_HINT, u"A says no"_s);
    Arm(1, ZUB_SLOT_HOTSPOT_HINT_PATH, -1);
    Arm(1, ZUB_SLOT_HOTSPOT_HINT, -1);
    SetTexts(1, ZUB_SLOT_HOTSPOT_HINT_PATH, u"Baugruppe B"_s);
    Arm(2, ZUB_SLOT_HOTSPOT_HINT, -1);
    QString hint;
    EXPECT_TRUE(manager->GetHotspotHint(u"BG"_s, u"01"_s, nullptr, hint, {}));
    EXPECT_EQ(hint, u"Baugruppe B"_s);
    // B has both entries, and only the newer one is called. Its yes then ends the search before C.
    EXPECT_EQ(Calls(1, ZUB_SLOT_HOTSPOT_HINT), 0);
    EXPECT_EQ(Calls(2, ZUB_SLOT_HOTSPOT_HINT), 0);
}

TEST_F(RowPlugins, Columns_GlobalNumbersAndValues)
{
    // Plug-in A owns global column 0 and B owns 1 and 2, so global column 2 is asked of B as its
    // local column 1.
    Arm(0, ZUB_SLOT_COLUMN_COUNT, 1);
    Arm(1, ZUB_SLOT_COLUMN_COUNT, 2);
    Arm(1, ZUB_SLOT_COLUMN, 0);
    SetTexts(1, ZUB_SLOT_COLUMN, u"LAGER"_s, u"Lagerort"_s);
    EXPECT_EQ(manager->PluginColumnCount(u"KATALOG"_s), 3);
    const TPluginColumn column = manager->GetPluginColumn(u"KATALOG"_s, 2, u"DE"_s);
    EXPECT_TRUE(column.Flag);
    EXPECT_EQ(column.Text1, u"LAGER"_s);
    EXPECT_EQ(column.Text2, u"Lagerort"_s);
    EXPECT_EQ(IntArgument(1, ZUB_SLOT_COLUMN), 1);
    EXPECT_EQ(Argument(1, ZUB_SLOT_COLUMN), u"DE"_s);
    // A lacks the description, 3 is beyond the columns
    EXPECT_FALSE(manager->GetPluginColumn(u"KATALOG"_s, 0, u"DE"_s).Flag);
    // A number beyond the last column gives an empty description and no error.
    EXPECT_TRUE(manager->GetPluginColumn(u"KATALOG"_s, 3, u"DE"_s).Text1.isEmpty());

    // values: the last plug-in answering true; nothing for no record
    Arm(0, ZUB_SLOT_COLUMN_VALUE, -1);
    SetTexts(0, ZUB_SLOT_COLUMN_VALUE, u"A"_s);
    Arm(1, ZUB_SLOT_COLUMN_VALUE, -1);
    SetTexts(1, ZUB_SLOT_COLUMN_VALUE, u"B"_s);
    Arm(2, ZUB_SLOT_COLUMN_VALUE, 0);
    SetTexts(2, ZUB_SLOT_COLUMN_VALUE, u"C"_s);
    TZubRecord record;
    record.SetValue(u"K_SACH"_s, u"4711"_s);
    // Unlike the hotspot hints, this asks all three plug-ins. A and B answer true and C answers
    // false, so the last true answer, B, stands and C's text is dropped.
    EXPECT_EQ(manager->GetPluginColumnValue(u"KEY"_s, u"LAGER"_s, {}, nullptr, &record), u"B"_s);
    EXPECT_EQ(manager->GetPluginColumnValue(u"KEY"_s, u"LAGER"_s, {}, nullptr, nullptr), QString());
    // One call each: the request without a record returned before any plug-in was asked.
    EXPECT_EQ(CallsOf(ZUB_SLOT_COLUMN_VALUE), (std::vector<int> { 1, 1, 1 }));

    // the same for the catalogue reads
    IZubColumnPlugins &columns = *manager;
    // The value goes in filled, to show that the call overwrites what the caller passed.
    QString value = u"stale"_s;
    columns.GetColumnValue(u"KATALOG"_s, u"LAGER"_s, value, u"DE"_s, TNavigationPath(), &record);
    EXPECT_EQ(value, u"B"_s);
    EXPECT_EQ(Argument(2, ZUB_SLOT_COLUMN_VALUE), u"KATALOG"_s);
    columns.GetColumnValue(u"KATALOG"_s, u"LAGER"_s, value, u"DE"_s, TNavigationPath(), nullptr);
    // Without a record the value is cleared, so the B from the call before does not linger.
    EXPECT_EQ(value, QString());
}

// ---------------------------------------------------------------------------
// Virtual fields and properties of print layouts

TEST_F(RowPlugins, VirtualFields_TheLaterPluginWinsAndTheExtendedEntryIsPreferred)
{
    // Two plug-ins announce the same field, SHOP/PREIS. The later one becomes its only owner, so
    // the question for plug-in 0 is answered with no although it announced the field as well.
    for (int plugin : { 0, 2 }) {
        Arm(plugin, ZUB_SLOT_VIRTUAL_FIELD_COUNT, 1);
        Arm(plugin, ZUB_SLOT_VIRTUAL_FIELD_INFO, 0);
        SetTexts(plugin, ZUB_SLOT_VIRTUAL_FIELD_INFO, u"SHOP"_s, u"PREIS"_s);
    }
    EXPECT_FALSE(manager->IsPluginVirtualField(0, u"SHOP"_s, u"PREIS"_s));
    EXPECT_TRUE(manager->IsPluginVirtualField(2, u"SHOP"_s, u"PREIS"_s));
    EXPECT_FALSE(manager->IsPluginVirtualField(2, u"SHOP"_s, u"MENGE"_s));
    // A plug-in number out of range is answered with no, like a field nobody announced.
    EXPECT_FALSE(manager->IsPluginVirtualField(9, u"SHOP"_s, u"PREIS"_s));
    // Four questions were asked so far, yet the one field of plug-in 2 was described just once.
    EXPECT_EQ(Calls(2, ZUB_SLOT_VIRTUAL_FIELD_INFO), 1) << "the map is built once";

    TPluginVirtualField info;
    manager->GetVirtualFieldInfo(2, 0, u"DE"_s, info);
    EXPECT_EQ(info.TableCaption, u"Tabelle"_s);
    info.Table = u"kept"_s;
    manager->GetVirtualFieldInfo(1, 0, u"DE"_s, info);
    EXPECT_EQ(info.Table, u"kept"_s) << "unchanged without the entry";

    TZubRecord record;
    record.SetValue(u"K_SACH"_s, u"4711"_s);
    Arm(2, ZUB_SLOT_VIRTUAL_FIELD_VALUE, 0);
    SetTexts(2, ZUB_SLOT_VIRTUAL_FIELD_VALUE, u"alt"_s);
    EXPECT_EQ(
        manager->GetVirtualFieldValue(2, u"PREIS"_s, -1, 0, {}, &record, u"KATALOG"_s, 1, 1, {}),
        u"alt"_s);
    // From here on the plug-in has both value entries, and the extended one must be taken. The
    // count of the older entry stays at 1 from the call above.
    Arm(2, ZUB_SLOT_VIRTUAL_FIELD_VALUE_EX, 0);
    SetTexts(2, ZUB_SLOT_VIRTUAL_FIELD_VALUE_EX, u"12,50 €"_s);
    EXPECT_EQ(
        manager->GetVirtualFieldValue(2, u"PREIS"_s, -1, 0, {}, &record, u"KATALOG"_s, 1, 1, {}),
        u"12,50 €"_s);
    EXPECT_EQ(IntArgument(2, ZUB_SLOT_VIRTUAL_FIELD_VALUE_EX), -1);
    EXPECT_EQ(Calls(2, ZUB_SLOT_VIRTUAL_FIELD_VALUE), 1);
    EXPECT_EQ(
        manager->GetVirtualFieldValue(2, u"PREIS"_s, -1, 0, {}, nullptr, u"KATALOG"_s, 1, 1, {}),
        QString());
    EXPECT_EQ(Calls(2, ZUB_SLOT_VIRTUAL_FIELD_VALUE_EX), 1) << "no record: not asked";

    Arm(2, ZUB_SLOT_VIRTUAL_FIELD_LINES, 4);
    // One line is the fallback, both without a record and, further down, for a plug-in that lacks
    // the entry. The armed answer of 4 shows that the plug-in was not asked here.
    EXPECT_EQ(
        manager->GetVirtualFieldLineCount(2, u"PREIS"_s, {}, nullptr, u"KATALOG"_s, 1, 1, {}), 1);
    EXPECT_EQ(Calls(2, ZUB_SLOT_VIRTUAL_FIELD_LINES), 0);
    EXPECT_EQ(
        manager->GetVirtualFieldLineCount(2, u"PREIS"_s, {}, &record, u"KATALOG"_s, 1, 1, {}), 4);
    EXPECT_EQ(
        manager->GetVirtualFieldLineCount(0, u"PREIS"_s, {}, &record, u"KATALOG"_s, 1, 1, {}), 1);
}

TEST_F(RowPlugins, PrintProperties_KeysOnceAndEditing)
{
    TZubMemoryConfig config;
    config.WriteValue(u"Farbe"_s, u"rot"_s);
    Arm(1, ZUB_SLOT_EDIT_PROPERTY, 1);
    // The entry is set, but no plug-in has announced ShopLogo yet, so the call ends with 2 before
    // any plug-in is asked and the configuration stays as it was.
    EXPECT_EQ(manager->EditProperty(5, 6, config, u"ShopLogo"_s), 2) << "nobody owns the key";
    EXPECT_EQ(Calls(1, ZUB_SLOT_EDIT_PROPERTY), 0);
    EXPECT_EQ(config.ReadValue(u"Farbe"_s, {}), u"rot"_s);

    for (int plugin : { 0, 1 }) {
        Arm(plugin, ZUB_SLOT_PROPERTY_KEY_COUNT, 2);
        Arm(plugin, ZUB_SLOT_PROPERTY_KEY, 0);
    }
    // Both plug-ins offer Rand. It must appear once, at the place where it came first, so four
    // announced keys give a list of three.
    SetTexts(0, ZUB_SLOT_PROPERTY_KEY, u"ShopLogo"_s, u"Rand"_s);
    SetTexts(1, ZUB_SLOT_PROPERTY_KEY, u"Rand"_s, u"Kopf"_s);
    QStringList keys;
    manager->GetPropertyKeys(keys, u"TPrintConfigBase"_s);
    EXPECT_EQ(keys, (QStringList { u"ShopLogo"_s, u"Rand"_s, u"Kopf"_s }));
    EXPECT_EQ(Argument(1, ZUB_SLOT_PROPERTY_KEY_COUNT), u"TPrintConfigBase"_s);
    EXPECT_TRUE(manager->IsPluginPropertyKey(u"Kopf"_s));
    EXPECT_FALSE(manager->IsPluginPropertyKey(u"Fuss"_s));

    // an answer 1 takes the changed values over; each string goes back once
    SetTexts(1, ZUB_SLOT_EDIT_PROPERTY, u"Farbe"_s, u"grün"_s);
    Arm(1, ZUB_SLOT_RELEASE_TEXT, 0);
    // ShopLogo was announced by plug-in 0, which has no entry for editing; plug-in 1 has one and
    // is handed the key.
    EXPECT_EQ(manager->EditProperty(5, 6, config, u"ShopLogo"_s), 1);
    EXPECT_EQ(config.ReadValue(u"Farbe"_s, {}), u"grün"_s);
    EXPECT_EQ(Argument(1, ZUB_SLOT_EDIT_PROPERTY), u"ShopLogo"_s);
    // The changed values arrive in the plug-in's memory, which is why its release entry was set
    // before the call.
    EXPECT_EQ(Releases(1, ZUB_SLOT_RELEASE_TEXT), 1);
    EXPECT_EQ(Live(1), 0);
}

// ---------------------------------------------------------------------------
// Basket, orders and order fields

TEST_F(RowPlugins, OrderFields_ExtraColumnsInPluginOrder)
{
    // Plug-in 0 supplies two fields, plug-in 1 has the entry but answers zero, and plug-in 2
    // supplies one. The gap must not shift the index kept with each field, so the last one still
    // belongs to plug-in 2.
    Arm(0, ZUB_SLOT_ORDER_FIELD_COUNT, 2);
    Arm(0, ZUB_SLOT_ORDER_FIELD_INFO, 0);
    Arm(0, ZUB_SLOT_ORDER_FIELD_VALUE, 0);
    // The test plug-in adds the local field number to the caption, so A becomes A0 and A1.
    SetTexts(0, ZUB_SLOT_ORDER_FIELD_INFO, u"SHOP"_s, u"A"_s);
    Arm(1, ZUB_SLOT_ORDER_FIELD_COUNT, 0);
    Arm(2, ZUB_SLOT_ORDER_FIELD_COUNT, 1);
    Arm(2, ZUB_SLOT_ORDER_FIELD_INFO, 0);
    Arm(2, ZUB_SLOT_ORDER_FIELD_VALUE, 0);
    SetTexts(2, ZUB_SLOT_ORDER_FIELD_INFO, u"ERP"_s, u"C"_s);

    const QList<TPluginOrderField> fields = CollectPluginOrderFields(manager.get(), u"EN"_s);
    QStringList columns;
    for (const TPluginOrderField &field : fields)
        columns.append(
            u"%1:%2/%3"_s.arg(field.PluginIndex).arg(field.Section, field.ColumnCaption));
    EXPECT_EQ(columns, (QStringList { u"0:SHOP/A0"_s, u"0:SHOP/A1"_s, u"2:ERP/C0"_s }));
    EXPECT_EQ(Argument(2, ZUB_SLOT_ORDER_FIELD_INFO), u"EN"_s);

    TZubRecord row;
    row.SetValue(u"B_MENGE"_s, u"2"_s);
    // The previous row may be empty; here it only matters that one is passed.
    TZubRecord previous;
    // an order file: the row alone; the order list: with the previous row
    EXPECT_EQ(PluginOrderFieldValues(manager.get(), fields, &row, nullptr, false),
        (QStringList { u"A0"_s, u"A1"_s, u"C0"_s }));
    EXPECT_EQ(Seen(2, ZUB_SLOT_ORDER_FIELD_VALUE), 0);
    // The star in each value comes from the test plug-in and shows that the call for the order
    // list reached it. The values come back in the order of the fields collected above.
    EXPECT_EQ(PluginOrderFieldValues(manager.get(), fields, &row, &previous, true),
        (QStringList { u"A0*"_s, u"A1*"_s, u"C0*"_s }));
    EXPECT_EQ(Seen(2, ZUB_SLOT_ORDER_FIELD_VALUE), 1);
}

TEST_F(RowPlugins, OrderTexts_PassThroughThePlugins)
{
    // A empties the text, B puts its own in (8-bit, Windows-1252), C leaves it
    Arm(0, ZUB_SLOT_CHANGE_ORDER_TEXT, 0);
    Arm(1, ZUB_SLOT_CHANGE_ORDER_TEXT, 1);
    // The literal is split because e is a hexadecimal digit: written together, \xdf and e would be
    // read as one longer escape. The bytes F6 and DF are ö and ß in Windows-1252.
    SetUtf8(1, ZUB_SLOT_CHANGE_ORDER_TEXT,
        "Gr\xf6\xdf"
        "e L");
    Arm(2, ZUB_SLOT_CHANGE_ORDER_TEXT, 2);
    // The text goes from plug-in to plug-in: A's empty result leaves Größe M in place, B turns it
    // into Größe L, and C keeps that.
    EXPECT_EQ(PassOrderTextThroughPlugins(manager.get(), u"B_TEXT"_s, {}, u"Größe M"_s, {}),
        u"Größe L"_s);
    EXPECT_EQ(Argument(1, ZUB_SLOT_CHECK_ORDER_TEXTS), u"Größe M"_s)
        << "B is handed the value A left unchanged";
    EXPECT_EQ(Argument(2, ZUB_SLOT_CHECK_ORDER_TEXTS), u"Größe L"_s);

    QString result = u"stale"_s;
    // Asking a single plug-in must replace whatever the result held before.
    manager->ChangeOrderText(u"B_TEXT"_s, {}, result, 1, u"Größe M"_s, {});
    EXPECT_EQ(result, u"Größe L"_s);
    Arm(0, ZUB_SLOT_CHANGE_ORDER_TEXT2, 0);
    manager->ChangeOrderText2(u"B_TEXT"_s, {}, result, 7, 0, u"Größe M"_s, {});
    // This differs from the pass through all plug-ins above, where an empty result leaves the text
    // as it was. Here empty is taken as the answer, and only a missing entry gives the current
    // text back.
    EXPECT_EQ(result, QString()) << "a plug-in writing nothing gives an empty text";
    EXPECT_EQ(IntArgument(0, ZUB_SLOT_CHANGE_ORDER_TEXT2), 7);
    manager->ChangeOrderText2(u"B_TEXT"_s, {}, result, 7, 1, u"Größe M"_s, {});
    EXPECT_EQ(result, u"Größe M"_s) << "without the entry: the current text";
}

TEST_F(RowPlugins, ConfirmOrderAction_AMissingSlotConfirms)
{
    // No plug-in has the entry here, so nobody objects and the action goes ahead.
    EXPECT_TRUE(manager->ConfirmOrderAction(u"order"_s, 1));
    Arm(0, ZUB_SLOT_CONFIRM_ORDER_ACTION, -1);
    Arm(1, ZUB_SLOT_CONFIRM_ORDER_ACTION, 0);
    Arm(2, ZUB_SLOT_CONFIRM_ORDER_ACTION, -1);
    // One no is enough, and it ends the round: A agrees, B refuses, and C is not asked any more.
    EXPECT_FALSE(manager->ConfirmOrderAction(u"order"_s, 3));
    EXPECT_EQ(IntArgument(1, ZUB_SLOT_CONFIRM_ORDER_ACTION), 3);
    EXPECT_EQ(CallsOf(ZUB_SLOT_CONFIRM_ORDER_ACTION), (std::vector<int> { 1, 1, 0 }));
}

TEST_F(RowPlugins, OrderCommand_ReachesTheOrderWindowsHandler_NoneTakesNothing)
{
    // Calls a function exported by the plug-in, which in turn calls the host. The test thus covers
    // the whole way from the plug-in to the handler and the answer back.
    const auto command = [this](int plugin, int code, const char16_t *text) {
        return Export<int32_t (*)(int32_t, const char16_t *)>(*manager, plugin, "UiOrderCommand")(
            code, text);
    };
    // No handler is set yet, and the plug-in gets a plain 0.
    EXPECT_EQ(command(0, 2010, u"x"), 0) << "no order window takes it";
    QList<std::pair<int, QString>> received;
    manager->OnOrderCommand = [&received](TAPIPluginManager *, int code, const QString &text) {
        received.append({ code, text });
        // Refuses just one code, so that both answers can be seen to reach the plug-in, as 1 and
        // as 0.
        return code != 1234;
    };
    EXPECT_EQ(command(1, 2010, u"Datei"), 1);
    EXPECT_EQ(command(2, 1234, nullptr), 0);
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], std::make_pair(2010, u"Datei"_s));
    // A null text from the plug-in reaches the handler as an empty string, so a handler need not
    // deal with null pointers.
    EXPECT_EQ(received[1], std::make_pair(1234, QString()));
    // a failing window answers false to the plug-in, and nothing escapes
    manager->OnOrderCommand = [](TAPIPluginManager *, int, const QString &) -> bool {
        // The plug-in's C code stands between this handler and the test and cannot handle a C++
        // exception, so the manager has to catch it and turn it into a 0.
        throw std::runtime_error("broken");
    };
    EXPECT_EQ(command(0, 3000, u""), 0);
}

TEST_F(RowPlugins, OrderButton_CaptionPictureKindRunAndHiddenOptions)
{
    QString caption;
    EXPECT_FALSE(manager->GetOrderButtonCaption(0, caption));
    Arm(1, ZUB_SLOT_ORDER_BUTTON_CAPTION, 1);
    SetTexts(1, ZUB_SLOT_ORDER_BUTTON_CAPTION, u"An den Shop"_s);
    ASSERT_TRUE(manager->GetOrderButtonCaption(1, caption));
    EXPECT_EQ(caption, u"An den Shop"_s);
    QImage picture;
    Arm(1, ZUB_SLOT_ORDER_BUTTON_PICTURE, 1);
    ASSERT_TRUE(manager->GetOrderButtonPicture(1, picture));
    // The size of 2 by 2 pixels marks the test plug-in's bitmap, so no release entry is needed
    // here.
    EXPECT_EQ(picture.size(), QSize(2, 2));
    Arm(1, ZUB_SLOT_ORDER_BUTTON_KIND, 2);
    EXPECT_EQ(manager->GetOrderButtonKind(1), 2);
    EXPECT_EQ(manager->GetOrderButtonKind(0), 0) << "without the entry: no check";
    Arm(1, ZUB_SLOT_RUN_ORDER_BUTTON, 0);
    manager->RunOrderButton(1, u"7"_s, u"meier"_s);
    EXPECT_EQ(Argument(1, ZUB_SLOT_RUN_ORDER_BUTTON), u"7"_s);
    Arm(2, ZUB_SLOT_ORDER_OPTION_OFF, 507);
    // The plug-in is armed with option 507 and hides that one alone; 506 stays on, and so does 507
    // for a plug-in without the entry.
    EXPECT_TRUE(manager->IsOrderOptionOff(2, 507, false));
    EXPECT_FALSE(manager->IsOrderOptionOff(2, 506, false));
    EXPECT_FALSE(manager->IsOrderOptionOff(0, 507, false));
}

TEST_F(RowPlugins, PluginParam_FirstAnswerRead_FirstTakerKeepsTheValue)
{
    // Just the middle plug-in has these entries, so plug-in 0 has to be passed over both when
    // reading and when writing.
    Arm(1, ZUB_SLOT_GET_PARAM, 0);
    Arm(1, ZUB_SLOT_SET_PARAM, 1);
    SetTexts(1, ZUB_SLOT_GET_PARAM, u"ApiParamExportSilenceFilename"_s, u"a.xml"_s);
    EXPECT_EQ(manager->GetPluginParam(u"ApiParamExportSilenceFilename"_s), u"a.xml"_s);
    // A name nobody knows gives an empty text, and writing to such a name below returns false.
    EXPECT_EQ(manager->GetPluginParam(u"Other"_s), QString());
    EXPECT_TRUE(manager->SetPluginParam(u"ApiParamExportSilenceFilename"_s, u"/tmp/b.xml"_s));
    // Reading the name again shows that the plug-in kept the new value in place of a.xml.
    EXPECT_EQ(manager->GetPluginParam(u"ApiParamExportSilenceFilename"_s), u"/tmp/b.xml"_s);
    EXPECT_FALSE(manager->SetPluginParam(u"Other"_s, u"x"_s));
}

TEST_F(RowPlugins, OrderDetails_TheExtendedEntryOnly)
{
    EXPECT_FALSE(manager->HasOrderDetailsProvider());
    // The older entry is set as well, to show further down that it is not called when the extended
    // one exists.
    Arm(1, ZUB_SLOT_ORDER_DETAILS, -1);
    Arm(1, ZUB_SLOT_ORDER_DETAILS_EX, -1);
    Arm(1, ZUB_SLOT_RELEASE_TEXT, 0);
    SetTexts(1, ZUB_SLOT_ORDER_DETAILS_EX, u"Zeile 1\r\nZeile 2\r\n"_s, u"Notiz"_s);
    // The texts set on the release slot are the change the test plug-in hands back for the record:
    // B_MENGE becomes 5.
    SetTexts(1, ZUB_SLOT_RELEASE_TEXT, u"B_MENGE"_s, u"5"_s);
    EXPECT_TRUE(manager->HasOrderDetailsProvider());

    TZubRecord record;
    record.SetValue(u"B_MENGE"_s, u"1"_s);
    QStringList lines { u"alt"_s, u"Größe"_s };
    QString note;
    ASSERT_TRUE(
        manager->AskOrderDetails(u"MATNR"_s, u"01"_s, &record, lines, note, true, false, {}, {}));
    // The old lines are replaced, not extended, and the line break at the end of the answer does
    // not create a third, empty line.
    EXPECT_EQ(lines, (QStringList { u"Zeile 1"_s, u"Zeile 2"_s }));
    EXPECT_EQ(note, u"Notiz"_s);
    // On the way out each line ends with a carriage return and a line feed, the last one too.
    EXPECT_EQ(Argument(1, ZUB_SLOT_ORDER_DETAILS_EX), u"alt\r\nGröße\r\n"_s);
    EXPECT_EQ(record.Value(u"B_MENGE"_s), u"5"_s) << "the returned change";
    EXPECT_EQ(Calls(1, ZUB_SLOT_ORDER_DETAILS), 0);
    EXPECT_EQ(Releases(1, ZUB_SLOT_RELEASE_TEXT), 1);
    EXPECT_EQ(Live(1), 0);

    // without a record the changes handed back go back to the plug-in unread
    lines = { u"alt"_s };
    ASSERT_TRUE(
        manager->AskOrderDetails(u"MATNR"_s, u"01"_s, nullptr, lines, note, true, false, {}, {}));
    EXPECT_EQ(lines, (QStringList { u"Zeile 1"_s, u"Zeile 2"_s }));
    // The count rises from 1 to 2: the changes are of no use without a record, but their memory
    // still has to go back.
    EXPECT_EQ(Releases(1, ZUB_SLOT_RELEASE_TEXT), 2);
    EXPECT_EQ(Live(1), 0);
}

TEST_F(RowPlugins, ChangeRecord_ChangesOnlyWhenHandedBack)
{
    TZubRecord record;
    record.SetValue(u"B_PREIS"_s, u"10.00"_s);
    // Without the entry the answer is 0 and the record is left alone.
    EXPECT_EQ(manager->ChangeRecord(0, u"BESTELL"_s, record, nullptr), 0);
    Arm(0, ZUB_SLOT_CHANGE_RECORD, 1);
    Arm(0, ZUB_SLOT_RELEASE_TEXT, 0);
    SetTexts(0, ZUB_SLOT_CHANGE_RECORD, u"B_PREIS"_s, u"9.50"_s);
    // An answer other than 0 does not by itself mean that the record changed: the armed 1 hands
    // nothing back, while the 3 below also delivers the new price.
    EXPECT_NE(manager->ChangeRecord(0, u"BESTELL"_s, record, nullptr), 0);
    EXPECT_EQ(record.Value(u"B_PREIS"_s), u"10.00"_s) << "no changes handed back";
    Arm(0, ZUB_SLOT_CHANGE_RECORD, 3);
    // The table name of 500 characters shows that a very long name does not keep the change from
    // arriving.
    manager->ChangeRecord(0, QString(500, u'T'), record, nullptr);
    EXPECT_EQ(record.Value(u"B_PREIS"_s), u"9.50"_s);
    // Two calls were answered, but only the second handed a buffer back, so there is one release.
    EXPECT_EQ(Releases(0, ZUB_SLOT_RELEASE_TEXT), 1);
    EXPECT_EQ(Live(0), 0);
}
