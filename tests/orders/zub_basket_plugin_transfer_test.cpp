// The basket hands its lines to the plug-ins as records (the fixed fields,
// then the column values of each line), against two copies of the hooks test
// plug-in (plug_hooks.c), which append their tags to a field named NAME: what
// they change in these records stays with them.

#include "orders/zub_simple_basket.h"

#include "model/zub_record.h"

#include "plugin_test_support.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

class BasketTransfer : public ManagerFixture
{
protected:
    void SetUp() override
    {
        Start(MakePluginFolder({ { u"ZubPlugHooks.so"_s, u"ZubPlugHooksA.so"_s },
            { u"ZubPlugHooks.so"_s, u"ZubPlugHooksB.so"_s } }));
        ASSERT_EQ(manager->PluginCount(), 2);
        for (int i = 0; i < 2; ++i)
            Export<void (*)(const char16_t *)>(*manager, i, "HooksSetTag")(i == 0 ? u"A" : u"B");
    }
    int RecordHookCalls(int plugin)
    {
        return Export<int32_t (*)(int32_t)>(*manager, plugin, "HooksCalls")(ZUB_SLOT_RECORD_HOOK);
    }
};

TEST_F(BasketTransfer, RefreshWithPlugins_HandsEveryLineTwiceAndKeepsItsValues)
{
    TStuecklistenFelderTyp layout;
    auto column = std::make_unique<TStuecklistenFeldTyp>();
    // a column whose key is the field the test plug-ins change
    column->SetTypName(BasketItemKind::Mechanik, u"NAME"_s);
    layout.Add(std::move(column));
    TSimpleSB basket;
    basket.SetFieldLayout(layout);
    basket.SetPluginManager(manager.get());
    for (const QString &name : { u"Welle"_s, u"Lager"_s })
        basket.SetFieldValue(*basket.NewEntry(), u"NAME"_s, name);

    basket.RefreshWithPlugins();
    // a fixed-field record and a column record per line, to both plug-ins
    // (neither answers true)
    EXPECT_EQ(RecordHookCalls(0), 4);
    EXPECT_EQ(RecordHookCalls(1), 4);
    EXPECT_EQ(basket.GetFieldValue(*basket.GetItem(0), u"NAME"_s), u"Welle"_s);
    EXPECT_EQ(basket.GetFieldValue(*basket.GetItem(1), u"NAME"_s), u"Lager"_s);

    // the same record through the hook directly comes back changed
    TZubRecord record;
    basket.EntryToRecord(*basket.GetItem(1), record);
    manager->CallRecordHook(u"ApiTransferEntryRecForSimpleBasket"_s, &record);
    EXPECT_EQ(record.Value(u"NAME"_s), u"LagerAB"_s);
}

} // namespace
